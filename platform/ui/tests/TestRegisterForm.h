#pragma once
// A small register form over a real table, the way the program's registers are built: a
// "Consulta " tab with the grid of every row, a "Cadastro " tab with the bound fields and the
// toolbar, the key legend in the status bar. The tests drive it; the screenshot test shows it.
#include <memory>

#include "platform/data/ClientDataSet.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "platform/ui/StatusBar.h"

namespace plat::test {

// The tables of the test form, made in an empty database of the test's own: GRUPO (3 rows) and FAMILIA
// (3 rows, one per group; FAMILIA.CDGRUPO references GRUPO).
void CreateFamilyTables(Connection& conn);

class TestRegisterForm : public Form {
  Q_OBJECT
 public:
  explicit TestRegisterForm(Connection& conn, QWidget* parent = nullptr);

  // The data sources are members declared after their datasets, so they go first.
  ClientDataSet Tb_Familia;
  ClientDataSet Tb_Grupo;
  DataSource Dts_Familia{&Tb_Familia};
  DataSource Dts_Grupo{&Tb_Grupo};

  PageControl* PageControl1;
  QWidget* TabSheet_Consulta;
  QWidget* TabSheet_MANUTENCAO;
  Panel* Painel_Consulta1;
  DBGrid* Grid;
  Panel* Painel_Dados;
  DBEdit* EDIT_CDFAMILIA;
  DBEdit* EDIT_DESCRICAO;
  DBEdit* EDIT_CPF;
  DBEdit* EDIT_PLACA;
  DBLookupCombo* COMBO_GRUPO;
  DBDateEdit* EDIT_DTCADASTRO;
  DBCurrencyEdit* EDIT_LIMITE;
  DBCheckBox* CHECK_ATIVO;
  DBMemo* MEMO_OBS;
  DBNavigator* wwDBNavigator1;
  StatusBar* StatusBar1;

  // Saves: post and apply; on a refusal the cached changes are dropped and the warning shown.
  bool saved = false;
  QStringList titleClicks;
  int doubleClicks = 0;

 protected:
  void formKeyDown(FormKey& key) override;
  void formKeyPress(FormKey& key) override;
  void formClose(CloseAction& action) override;

 private:
  void browsing();
  void editingState();
  void AdicionarClick();
  void AlterarClick();
  void GravarClick();
  void CancelarClick();
};

}  // namespace plat::test
