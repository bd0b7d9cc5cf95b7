#pragma once
// "Configurações de Vendas": the sales settings. The screen edits the main window's settings row
// (CONFIGURACAO) and four feature switches (CONFIGUSA); it is created once and hidden when closed.
// "Salvar" stores the row, the four radio letters (Q_ATUALIZA_DESCONTO_VP_ITEM_NORVANE) and the
// switches (q_atualizaConfigusa, the code switch first) in ONE transaction: a failure shows the
// save warning, stores nothing and the screen stays open with what was typed. A number that does
// not parse, a negative day count or limit, or a panel limit above 500 is refused naming its field,
// before anything is written. The Suporte tab is offered only to the login "SUPORTE".
#include <QString>
#include <vector>

#include "platform/ui/Form.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace plat {
class ClientDataSet;
class Connection;
class LinkLabel;
class DBCheckBox;
class PageControl;
}  // namespace plat

// One number of the screen: a plain edit over a column of the settings row.
struct TCampoNumeroConfVendas {
  QLineEdit* Edit = nullptr;
  QString Coluna;
  QString Rotulo;      // the control's caption, named in the refusal
  bool Inteiro = true;
  int Maximo = -1;     // -1: no upper bound
};

class TFrmConfVendas : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmConfVendas(QWidget* parent = nullptr);
  ~TFrmConfVendas() override;

  plat::PageControl* PageControl1;
  QWidget* TabSheet_Suporte;
  QWidget* TabSheet_Descontos;
  QWidget* TabSheet_Prazos;
  QWidget* TabSheet_Restricoes;
  QWidget* TabSheet_Cupom;
  QWidget* TabSheet_Controle;
  QWidget* TabSheet_Cliente;
  QWidget* TabSheet_Consulta;
  QWidget* TabSheet_OS;
  // Radios of the four letters and of the general discount.
  QRadioButton* rb_ItemValor;
  QRadioButton* rb_ItemPorcentagem;
  QRadioButton* rb_OrcValor;
  QRadioButton* rb_OrcPorcentagem;
  QRadioButton* rb_OSProdutosServicos;
  QRadioButton* rb_OSSoProdutos;
  QRadioButton* rb_EstoqueDisponivel;
  QRadioButton* rb_EstoqueMedio;
  QRadioButton* rb_TodosProdutos;
  QRadioButton* rb_SemPrecoMinimo;
  // First search of the product picker.
  QRadioButton* rb_NumOriginal;
  QRadioButton* rb_Codigo;
  QRadioButton* rb_Descricao;
  // The relationship switches (plain boxes).
  QCheckBox* cb_Relacionamento;
  QCheckBox* cb_RelacionamentoOS;
  plat::DBCheckBox* cb_UsaBloqSuperSenha;
  plat::DBCheckBox* cb_OlhaLimiteVendaRapida;  // "Verificar Restrições do Cliente na Venda Rápida"
  plat::DBCheckBox* cb_OlhaLimite;             // "Verificar Restrições do Cliente"
  QWidget* gb_CamposExtra;                     // "CAMPOS EXTRA"
  QFrame* pn_Ajuda;
  QLabel* lb_Ajuda;
  plat::LinkLabel* lb_Fechar;  // "FECHAR": hides the help panel, red under the mouse
  QLabel* lb_Imagem;
  QPushButton* bt_salvar;
  QPushButton* bt_cancel;
  std::vector<TCampoNumeroConfVendas> Numeros;

  // The number edit of a column (nullptr when none).
  QLineEdit* Numero(const QString& Coluna) const;
  // The bound box of a column (the first, for a column with two).
  plat::DBCheckBox* Caixa(const QString& Coluna) const;
  bool SuporteOferecido() const;

 public slots:
  bool bt_salvarClick();
  void bt_cancelClick();

 protected:
  void showEvent(QShowEvent* e) override;
  void formKeyDown(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void MontaTela();
  void LeRadios();
  void LeNumeros();
  bool ConfereNumeros();
  void MostraAjuda(QWidget* Icone, const QString& Texto);
  plat::ClientDataSet& Config() const;
  plat::Connection& Conexao() const;
  QString LoginLogado() const;
  bool suporte_ = false;
  std::vector<std::pair<plat::DBCheckBox*, QString>> caixas_;
};
