#pragma once
// The account pickers of the chart: a chain of three modal windows (account, sub-account,
// sub-sub-account) that list only the accounts accepting the caller's kind of entry and answer in
// the EscolhaConta globals; the space bar goes down a level, "&OK" chooses the selected row,
// "&Remover" chooses nothing at this level, "&Sair" steps back one level. A confirmed choice or
// removal at any level closes the whole chain.
//
// Callers (the cash-book grids, the credit-account cash book, the financial settings, the payables
// forms) go through EscolheConta, which runs the calling protocol and the rule that turns the
// answer into the entry's three accounts, and AplicaContasEscolhidas, which puts them on a row.
#include <QString>
#include <optional>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace plat {
class Connection;
class DBGrid;
class DataSource;
class Panel;
}  // namespace plat

// ---- The EscolhaConta globals --------------------------------------------------------------------
extern QString DebCredEscolha;        // in: 'C' credit entry, 'D' debit entry
extern int ContaAtualEscolha;         // in: the entry's accounts now (0 when none)
extern int SubContaAtualEscolha;
extern int SubSubContaAtualEscolha;
extern bool ContaFoiEscolhida;        // in/out: true when a choice or a removal was confirmed
extern int ContaEscolhida;            // out: the chosen numbers, 0 for a level not chosen
extern int SubContaEscolhida;
extern int SubSubContaEscolhida;
extern QString NomeContaEscolha;      // the first 15 characters of the names, for the headers
extern QString NomeSubContaEscolha;

// The three accounts of an entry; 0 for a level without one.
struct TContasLancamento {
  int Conta = 0;
  int SubConta = 0;
  int SubSubConta = 0;
  bool operator==(const TContasLancamento&) const = default;
};

// The caller's rule over the answer: all three numbers 1 or more give the three; account and
// sub-account give those two; an account below 1 removes all three; otherwise the account alone.
TContasLancamento ContasDaEscolha(int Conta, int SubConta, int SubSubConta);

// The calling protocol: the globals set from the entry, the level-1 window created when none is
// open (located on the entry's account when LocalizaAtual), shown modally. nullopt when the user
// left without a choice (the entry stays as it was); otherwise the entry's new accounts.
std::optional<TContasLancamento> EscolheConta(plat::Connection& Conexao, const QString& DebCred,
                                              const TContasLancamento& Atual, bool LocalizaAtual = false);

// Puts the accounts on the current row (edit mode; a level of 0 is stored as null).
void AplicaContasEscolhidas(plat::ClientDataSet& DataSet, const TContasLancamento& Contas,
                            const QString& CampoConta = QStringLiteral("NUMCONTA"),
                            const QString& CampoSubConta = QStringLiteral("SUBNUMCONTA"),
                            const QString& CampoSubSubConta = QStringLiteral("SUBSUBNUMCONTA"));

// What the three picker windows share: the list of the level, the search, the buttons, space to
// go down, double click for "&OK", and freeing themselves on close with their form variable.
class TFrmEscolheContaBase : public plat::Form {
  Q_OBJECT
 public:
  plat::ClientDataSet Tb_Conta;
  plat::DataSource* Ds_Conta;
  plat::DBGrid* Grid_Conta;
  QLabel* Lb_Escolha;
  QLabel* Lb_Busca;
  QLineEdit* Edit_Busca;
  QPushButton* Bt_OK;
  QPushButton* Bt_Remover;
  QPushButton* Bt_Sair;
  plat::Panel* Pn_Cabecalho;  // the names of the levels above
  QLabel* Lb_Cabecalho;

  void Bt_OKClick();
  void Bt_RemoverClick();
  void Bt_SairClick();
  // Selects the first row whose name begins with the text, letter case ignored.
  void Edit_BuscaChange(const QString& Texto);
  // Space in the grid.
  void EspacoNaGrade();
  // The number of the selected row at this level (0 when none).
  int NumeroAtual() const;
  plat::Connection* Conexao() const { return conexao_; }

 protected:
  TFrmEscolheContaBase(plat::Connection* Conexao, const QString& Classe, const QString& Campo, QWidget* parent);
  ~TFrmEscolheContaBase() override;
  // Opens the list of the level with the parameters of the level.
  void AbreLista(const QString& Sql, const QString& TituloNumero, const QString& Escolha);
  virtual void Escolhe() = 0;
  virtual void Remove() = 0;
  // The window of the level below, its list opened; nullptr at the last level.
  virtual TFrmEscolheContaBase* CriaNivelAbaixo() { return nullptr; }
  virtual void PreparaDescida() {}
  void formClose(plat::CloseAction& Action) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

 private:
  plat::Connection* conexao_;
  QString classe_;
  QString campo_;
};
