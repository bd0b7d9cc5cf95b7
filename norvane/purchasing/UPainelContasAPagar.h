#pragma once
// The accounts panel of the simple payable dialogs: the chart levels with the account picker and
// "CENTRO DE CUSTO" with three-level accounts (Escolhe_Contas_ContasAPagar), "RECURSO" with credit
// accounts (Usa_recurso_lancar_caixa); the panel is hidden when none is shown. It writes the
// accounts of an instalment, the 'AP' account in one-level mode. Beside it, the small pieces the
// payables windows share: amounts typed, the credit-account lists, the totals panel of the lists.
#include <QWidget>
#include <optional>

#include "norvane/receivables/U_EscolhaConta.h"
#include "platform/data/Decimal.h"

class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct TNovoAPagar;
struct TTotaisAPagar;
struct TDadosImpContasaPagar;

namespace plat {
class Connection;
class DBDateEdit;
}

// An amount typed into a field: empty is 0; a text that is not an amount gives nothing; two decimals.
std::optional<plat::Decimal> LeValorDigitado(const QLineEdit* Campo);

// The active credit accounts ("RECURSO") by number, each with its number as the item's data; none
// chosen.
void PreencheListaRecursos(plat::Connection& Conexao, QComboBox* Lista);
// A combo's chosen number, or nothing.
std::optional<int> EscolhaDaLista(const QComboBox* Lista);
// Chooses the item of the number (none when nothing or not listed).
void EscolheNaLista(QComboBox* Lista, std::optional<int> Numero);

// The start of a payables list's search bar: "PAGO" with its choices ("NÃO" chosen), "DATA INICIAL" and
// "DATA FINAL", added to the layout (which the caller goes on filling).
void FiltroPeriodoAPagar(QWidget* Pai, QBoxLayout* Filtro, const QStringList& OpcoesPago, QComboBox*& Pago,
                         plat::DBDateEdit*& Inicial, plat::DBDateEdit*& Final);
// The bottom panel of a payables list: "TOTAL VENCIDO", "TOTAL A VENCER" and "TOTAL QUITADO" with
// their values, added to the layout (which the caller may go on filling).
void RodapeTotaisAPagar(QWidget* Pai, QBoxLayout* Rodape, QLabel*& Vencido, QLabel*& AVencer, QLabel*& Quitado);
// The totals shown with two decimals.
void MostraTotaisAPagar(const TTotaisAPagar& Totais, QLabel* Vencido, QLabel* AVencer, QLabel* Quitado);
// What the payables report receives from a list: its period and the three totals shown.
TDadosImpContasaPagar DadosImpressaoDaLista(const plat::DBDateEdit* Inicial, const plat::DBDateEdit* Final,
                                            const QLabel* Vencido, const QLabel* AVencer, const QLabel* Quitado);
// A list's period set to the current month.
void PeriodoDoMesCorrente(plat::DBDateEdit* Inicial, plat::DBDateEdit* Final);

class TPainelContasAPagar : public QWidget {
 public:
  TPainelContasAPagar(plat::Connection& Conexao, QWidget* parent);

  QLabel* Lb_Contas;            // "CONTA" » "NÍVEL 2" » "NÍVEL 3": the names of the chosen levels
  QPushButton* SpeedButton1;    // ". . .": the account picker
  QComboBox* Lkp_CentroDeCusto;
  QComboBox* Lkp_Recurso;
  bool TresNiveis() const { return tresNiveis_; }
  bool UsaRecurso() const { return usaRecurso_; }
  // The 'AP' account, looked up once when the panel is made (0 when no account carries it).
  int ContaAP() const { return contaAP_; }

  // Cost centre and credit account as chosen (NULL when none), the levels chosen in the picker
  // (a level not chosen NULL), and the 'AP' account in one-level mode when the row has no account.
  void EscreveContas(TNovoAPagar& Novo) const;
  // Nothing chosen.
  void Limpa();
  // The accounts of a stored row shown and handed to the picker; no choice made yet.
  void Carrega(const TNovoAPagar& Linha);
  // ". . .": the account picker on the debit accounts, placed on the row's account; true when a
  // choice (or a removal) was made.
  bool SpeedButton1Click();
  // Whether the picker gave a choice since the row was loaded.
  bool ContaFoiEscolhida() const { return escolha_.has_value(); }

 private:
  void MostraContas(const TContasLancamento& Contas);
  plat::Connection& conexao_;
  bool tresNiveis_ = false, usaRecurso_ = false;
  int contaAP_ = 0;
  TContasLancamento atual_;
  std::optional<TContasLancamento> escolha_;
};
