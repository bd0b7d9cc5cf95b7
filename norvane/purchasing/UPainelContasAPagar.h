#pragma once
// The accounts panel of the simple payable dialogs: "CENTRO DE CUSTO" with three-level accounts
// (Escolhe_Contas_ContasAPagar) and "RECURSO" with credit accounts (Usa_recurso_lancar_caixa); the
// panel is hidden when neither is shown. It writes the accounts of a new instalment, the 'AP'
// account in one-level mode.
#include <QWidget>

class QComboBox;
struct TNovoAPagar;

namespace plat {
class Connection;
}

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
