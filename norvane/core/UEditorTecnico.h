#pragma once
// What the two technical editors share - the menu-item catalogue (PERMITEACESSO) and the feature
// switches (CONFIGUSA), opened from the company register while its record is being altered. They
// are registers of the common pattern on their table with these differences: no key column and no
// search (Ctrl+B and the column titles do nothing), no usage check before a delete, no window-list
// item, no colour scheme at creation; F5 and a double click show "Cadastro " and alter the row, and
// altering an empty list gives "Banco de dados vazio!"; the "Consulta " tab has a third button
// "Gravar" (GravarConsultaClick); the grid's popup menu has "Apagar tudo", which deletes every row
// of the table with one statement after "DESEJA APAGAR A CONFIGURAÇÃO TODA " is answered Yes.
#include <QString>

#include "norvane/core/UCadastroBase.h"

class QAction;
class QMenu;

class TFrmEditorTecnico : public TFrmCadastroBase {
  Q_OBJECT
 public:
  plat::NavButton* GravarConsulta;  // "Gravar" of the "Consulta " tab
  QMenu* PopupMenu1;
  QAction* Apagartudo1;

 public slots:
  void AlterarClick() override;
  void GridTitleButtonClick(const QString& Campo) override;
  // "Apagar tudo"; true when the rows were deleted.
  virtual bool Apagartudo1Click();
  // "Gravar" of the "Consulta " tab.
  virtual void GravarConsultaClick() = 0;

 protected:
  TFrmEditorTecnico(plat::Connection* Conexao, QWidget* parent);
  // Opens the list, disables the data panel and shows "Consulta " (without the colour scheme).
  void AbreEditor();
  // The table's rows read again.
  void RecarregaLista();
  // The heading above the tabs.
  void MostraTitulo(const QString& Titulo);
  void formKeyDown(plat::FormKey& Key) override;
};
