#pragma once
// "Entrada de Comissão por Recebimento" (TFrmGeraComissaoReceb): the receipt base rows of a period
// (neither a service nor a sales order), an amount received typed with its date and description,
// "Gerar Comissão" giving every commissioned employee (not dismissed, with a job function, in an
// active commission group) a share of the group's rate, and the printouts of the list
// (TFrmImpComissaoRecebeTodos) and of the current row's shares (TFrmImpComissaoRecebeDetalhe).
// VALCOMISSAO is the exact sum of the shares. Closing the window with an unsaved row or unsaved
// shares asks first.
#include "norvane/staff/UEntradaComissao.h"

class QPushButton;

namespace plat {
class DBCurrencyEdit;
class DBEdit;
}  // namespace plat

class TFrmGeraComissaoReceb : public TFrmEntradaComissao {
  Q_OBJECT
 public:
  explicit TFrmGeraComissaoReceb(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  QPushButton* Imp_comissao;  // "I&mprimir Detalhes"
  plat::DBDateEdit* edit_data;
  plat::DBEdit* Edit_Descricao;
  plat::DBCurrencyEdit* Edit_TotRecebimento;
  plat::DBCurrencyEdit* Edit_TotComissao;
  QPushButton* bt_salvar;  // "Gerar Comissão"
  QAction* RemoverTodosFuncionarios1;

 public slots:
  void LocalizarClick() override;
  void ImprimirClick() override;
  void Imp_comissaoClick();
  void AdicionarClick() override;
  void GravarClick() override;
  void edit_dataExit();
  void bt_salvarClick();
  void RemoverFuncClick();
  void RemoverTodosFuncionarios1Click();
  void PMenu_ComissaoPopupReceb();

  // Every unpaid share of the row removed, its VALOR taken off VALCOMISSAO.
  void RemoveComissoesNaoPagas();
  // One share of the employee for the row, VALCOMISSAO grown by it.
  void GeraComissaoFuncionario(int CdFunc, const plat::Decimal& Valor);

 protected:
  void AbreTabelasAuxiliares() override;
};
