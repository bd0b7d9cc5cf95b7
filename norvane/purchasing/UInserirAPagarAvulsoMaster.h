#pragma once
// "Inserir Contas a Pagar": a master payable (paying company, supplier, goods and services values,
// document number, history) with its instalments and each instalment's apportionment, all held in
// the window and stored together by "Gravar" once the instalments agree with the document and every
// instalment with its apportionment within 0.30. Deletions in the grids wait for that save too; a
// paid instalment is shown but not changed.
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "norvane/purchasing/UContasPagar.h"
#include "platform/ui/Form.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;

namespace plat {
class Connection;
}

class TFrmInserirAPagarAvulsoMaster : public plat::Form {
  Q_OBJECT
 public:
  // Inserindo: opened for a new payable (InserindoAPagarMaster).
  TFrmInserirAPagarAvulsoMaster(plat::Connection& Conexao, bool Inserindo, QWidget* parent = nullptr);
  ~TFrmInserirAPagarAvulsoMaster() override;

  plat::Connection& Conexao() const { return conexao_; }

  // The lists the window and its dialogs choose from: (code, name) in the order shown.
  using TLista = std::vector<std::pair<int, QString>>;
  TLista Empresas, Fornecedores, CpfCnpj, TiposIss, Recursos, Contas, SubContas, SubSubContas, Centros;
  // The name of a code in a list (empty when none).
  static QString NomeNaLista(const TLista& Lista, std::optional<int> Codigo);
  // A combo filled from a list, nothing chosen.
  static void PreencheCombo(QComboBox* Combo, const TLista& Lista);

  // The payable being edited, and as it was read (nothing for a new one).
  TAPagarMaster Documento;
  std::optional<TAPagarMaster> Lido;
  // Set for a window opened for a new payable; the instalment and apportionment dialogs set
  // AlterandoItemAPagar while they are shown in their alteration layout.
  bool InserindoAPagarMaster = false;
  bool AlterandoItemAPagar = false;

  QLabel* Lb_Codigo;              // "CÓDIGO:"
  QComboBox* Lkp_Empresa;         // "EMPRESA:" *
  QLineEdit* Edit_ValorProdutos;  // "VALOR PRODUTOS"
  QLineEdit* Edit_ValorServicos;  // "VALOR SERVIÇOS"
  QLabel* Lb_Total;               // "TOTAL" *
  QLineEdit* Edit_NumDocumento;   // "Nº DOCUMENTO"
  QLineEdit* Edit_Historico;      // "HISTÓRICO"
  QComboBox* Lkp_Fornecedor;      // "FORNECEDOR" * by name
  QComboBox* Lkp_CpfCnpj;         // "CPF/CNPJ", the same supplier by its document
  QComboBox* Lkp_TipoServicoIss;  // "TIPO SERVIÇO (ISS)"
  QPushButton* Bt_InserirDuplicatas;
  QTableWidget* Grid_Duplicatas;  // "Duplicatas a Pagar"
  QLabel* Lb_TotalItens;
  QTableWidget* Grid_Rateio;      // "Rateio de Duplicatas"
  QLabel* Lb_TotalRateio;
  QPushButton* Bt_Novo;
  QPushButton* Bt_Alterar;
  QPushButton* Bt_Deletar;
  QPushButton* Bt_Gravar;
  QPushButton* Bt_Cancelar;
  QPushButton* Bt_Sair;
  QMenu* Menu_Duplicatas;
  QAction* ApagarDuplicata;    // "Apagar Este Registro"
  QAction* AlterarDuplicata;   // "Alterar este Registro"
  QAction* InserirRateio;      // "Inserir Rateio"
  QMenu* Menu_Rateio;
  QAction* ApagarRateio;       // "Apagar Este Registro"
  QAction* AlterarRateio;      // "Alterar Este Registro"

  // Reads the payable of that code into the window (false when it is gone).
  bool AbreAPagarMaster(int CdAPagarMaster);
  // "Novo": a new payable, in edit.
  void InserirClick();
  // "Alterar": the payable read into edit; false (after the message) when there is none.
  bool AlterarClick();
  // "Deletar": the payable with its instalments and apportionment, after the question.
  bool DeletarClick();
  // "Gravar": false when refused or not stored (its message shown).
  bool GravarClick();
  void CancelarClick();
  bool Editando() const { return editando_; }

  // The header's fields read into the payable (false, after the message, when an amount is not
  // a number or is negative).
  bool LeCabecalho();
  // TOTAL, TOTALITENS and the current instalment's TOTALITENSDPL shown again.
  void CalculaTotal();
  void SomaDuplicatas();
  void SomaRateios();
  // The instalment current in the grid (its index), or -1.
  int ParcelaAtual() const { return parcelaAtual_; }
  void EscolheParcela(int Indice);
  // The apportionment row current in its grid (its index), or -1.
  int RateioAtual() const;
  // Both grids shown again from the payable.
  void MostraDuplicatas();

  // "Inserir Duplicatas" (and the space bar in the instalment grid).
  bool InserirDuplicatasClick();
  void ApagarDuplicataClick();
  void AlterarDuplicataClick();
  void InserirRateioClick();
  void ApagarRateioClick();
  void AlterarRateioClick();
  // The refusal of a paid instalment's change (true when the current one is paid).
  bool RecusaParcelaPaga();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formCloseQuery(bool& CanClose) override;

 private:
  void Habilita(bool Editando);
  void MostraCabecalho();
  void MostraRateios();
  void Limpa();
  plat::Connection& conexao_;
  bool editando_ = false;
  int parcelaAtual_ = -1;
};
