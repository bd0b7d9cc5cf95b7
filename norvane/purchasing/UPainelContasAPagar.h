#pragma once
// The accounts panel of the simple payable dialogs: "CENTRO DE CUSTO" with three-level accounts
// (Escolhe_Contas_ContasAPagar) and "RECURSO" with credit accounts (Usa_recurso_lancar_caixa); the
// panel is hidden when neither is shown. It writes the accounts of a new instalment, the 'AP'
// account in one-level mode.
#include <QWidget>
#include <optional>

#include "platform/data/Decimal.h"

class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
struct TNovoAPagar;
struct TTotaisAPagar;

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

// The bottom panel of a payables list: "TOTAL VENCIDO", "TOTAL A VENCER" and "TOTAL QUITADO" with
// their values, added to the layout (which the caller may go on filling).
void RodapeTotaisAPagar(QWidget* Pai, QBoxLayout* Rodape, QLabel*& Vencido, QLabel*& AVencer, QLabel*& Quitado);
// The totals shown with two decimals.
void MostraTotaisAPagar(const TTotaisAPagar& Totais, QLabel* Vencido, QLabel* AVencer, QLabel* Quitado);
// A list's period set to the current month.
void PeriodoDoMesCorrente(plat::DBDateEdit* Inicial, plat::DBDateEdit* Final);

class TPainelContasAPagar : public QWidget {
 public:
  TPainelContasAPagar(plat::Connection& Conexao, QWidget* parent);

  QComboBox* Lkp_CentroDeCusto;
  QComboBox* Lkp_Recurso;
  bool TresNiveis() const { return tresNiveis_; }
  bool UsaRecurso() const { return usaRecurso_; }
  // The 'AP' account, looked up once when the panel is made (0 when no account carries it).
  int ContaAP() const { return contaAP_; }

  // Cost centre and credit account as chosen (NULL when none), and the 'AP' account in one-level mode.
  void EscreveContas(TNovoAPagar& Novo) const;
  // Nothing chosen.
  void Limpa();

 private:
  bool tresNiveis_ = false, usaRecurso_ = false;
  int contaAP_ = 0;
};
