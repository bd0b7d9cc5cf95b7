#pragma once
// What the printer settings, the backup and the update check give the main window, registered at
// program start (the program links the business library whole):
// - the window "TFrmConfImpressora" (on the main window's CONFIGURACAO row) in the form factory,
//   for the menu's "Impressoras" ("TFrmconfBkup" registers itself in UBackup, beside the form);
// - the start-up's update check, over the shared install folder of the main window's GERAL row;
// - the start-up's automatic backup, over that row and the database of DB_Norvane.
// Nothing to call: including this header is not needed either.
