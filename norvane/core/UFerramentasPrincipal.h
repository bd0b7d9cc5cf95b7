#pragma once
// What the printer settings, the backup and the update check give the main window, registered at
// program start (the program links the business library whole):
// - the windows "TFrmConfImpressora" (on the main window's CONFIGURACAO row) and "TFrmconfBkup"
//   (on its connection) in the form factory, for the menu's "Impressoras" and "Configuração de
//   Backup";
// - the start-up's update check, over the shared install folder of the main window's GERAL row;
// - the start-up's automatic backup, over that row and the database of DB_Norvane.
// Nothing to call: including this header is not needed either.
