/*
 * Edits the rules that grant loyalty points and shows just the inputs that suit the event of the
 * current rule. LKP_EVENTOChange switches the two sale panels and is called after construction,
 * scrolling, adding and a change in the event list. GravarClick runs its own checks, then
 * VerificaFormaPontuacao, and reaches the base save when they pass. The product is not typed but
 * set by btn_escolheProdutoClick from the picker's answer.
 */
#include "norvane/customers_products/UCadFormaPontuacao.h"
#include "norvane/customers_products/U_ContratoEscolheProduto.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_Pontuacao.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/U_Fidelidade.h"
#include "platform/data/Decimal.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PageControl.h"

REGISTRA_FORMULARIO(TFrmCadFormaPontuacao);

// These texts are declared extern in the header, which lets other units use them although they are
// const.
const QString MensagemFormaPontuacaoUnica =
    QStringLiteral("Para os eventos de Cadastro, Indicação, Atualização e Quitação só é permitido") + QChar(13) +
    QStringLiteral("uma única Forma de Pontuação habilitada!");
const QString MensagemQuantidadeMinima =
    QStringLiteral("Para o evento de Venda de Produtos a QUANTIDADE deve ser de pelo menos 1!");
const QString MensagemValorMinimo = QStringLiteral("Para o evento de Venda o VALOR deve ser de pelo menos 1!");

// The dataset members are references: the first to the base's own dataset, the others to those
// NovoDataSet returns. They are bound here because a reference cannot be set later.
TFrmCadFormaPontuacao::TFrmCadFormaPontuacao(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent),
      Tb_FormaPontuacao(TbCadastro()),
      Tb_Evento(NovoDataSet(QStringLiteral("Tb_Evento"))),
      Tb_PRODUTO(NovoDataSet(QStringLiteral("Tb_PRODUTO"))),
      Q_VerificaFormaPontuacao(NovoDataSet(QStringLiteral("Q_VerificaFormaPontuacao"))),
      Tb_ListaHabilitado(NovoDataSet(QStringLiteral("Tb_ListaHabilitado"))),
      Tb_ListaFormaPagamento(NovoDataSet(QStringLiteral("Tb_ListaFormaPagamento"))),
      Dts_FormaPontuacao(DtsCadastro) {
  setObjectName(QStringLiteral("FrmCadFormaPontuacao"));
  setCaption(QStringLiteral("Cadastro de Forma de Pontuacao"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("PONTFORMA");
  // Ordering by the key lists the rules by code, not by description.
  c.ColunaOrdem = QStringLiteral("CDPONTFORMA");
  c.ColunaChave = QStringLiteral("CDPONTFORMA");
  c.ProcedimentoChave = QStringLiteral("INCREMENTA_PONTFORMA");
  c.TextoObrigatorios = QStringLiteral("Campos marcados com *");
  Configura(c);

  // Here the event and product lists just receive their SQL; AbreTabelasAuxiliares opens them.
  Tb_Evento.SetCommandText(QStringLiteral("SELECT CDPONTEVENTO, DESCRICAO FROM PONTEVENTO ORDER BY CDPONTEVENTO"));
  Tb_PRODUTO.SetCommandText(QStringLiteral(
      "SELECT CDPRODUTO, DESCRICAO, NUMORIGINAL, PRECOVENDA, REDUCAO_BICMS, HABILITAGRADE FROM PRODUTO ORDER BY DESCRICAO"));
  // Excluding the rule's own code lets an enabled rule be saved again. With rule 7 as the one
  // enabled rule of event 2, saving 7 finds no row, while enabling rule 9 for event 2 finds 7 and
  // is refused.
  Q_VerificaFormaPontuacao.SetCommandText(QStringLiteral(
      "SELECT CDPONTFORMA FROM PONTFORMA WHERE CDPONTEVENTO = :PCDPONTEVENTO AND HABILITADO = 'S' "
      "AND CDPONTFORMA <> :PCDPONTFORMA"));
  PreencheListaHabilitado(Tb_ListaHabilitado);
  // The letter is the value kept in FORMAPAGAMENTO; the text beside it is what the list displays.
  PreencheListaFixa(Tb_ListaFormaPagamento, {{QStringLiteral("T"), QStringLiteral("QUALQUER FORMA DE PAGAMENTO")},
                                             {QStringLiteral("D"), QStringLiteral("DINHEIRO (A VISTA)")},
                                             {QStringLiteral("N"), QStringLiteral("NOTA (A PRAZO)")},
                                             {QStringLiteral("C"), QStringLiteral("CARTÃO")},
                                             {QStringLiteral("X"), QStringLiteral("CHEQUE")}});

  Edit_Codigo = AdicionaEditChave(QStringLiteral("CÓDIGO"));
  Edit_Descricao = AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("DESCRIÇÃO DA FORMA DE PONTUAÇÃO"),
                                QStringLiteral("DESCRICAO"), 60, true);
  Edit_Pontuacao = AdicionaEdit(QStringLiteral("Edit_Pontuacao"), QStringLiteral("PONTUAÇÃO"),
                                QStringLiteral("PONTUACAO"), 10, false);
  Edit_Validade = NovaDataDoCadastro(QStringLiteral("Edit_Validade"), DtsCadastro, QStringLiteral("VALIDADE"));
  AdicionaControle(QStringLiteral("VALIDADE"), Edit_Validade, false, 12);
  LKP_EVENTO = NovaListaDoCadastro(QStringLiteral("LKP_EVENTO"), DtsCadastro, QStringLiteral("CDPONTEVENTO"),
                         NovaFonte(Tb_Evento), QStringLiteral("CDPONTEVENTO"), QStringLiteral("DESCRICAO"));
  LKP_EVENTO->setToolTip(QStringLiteral("Escolha o Evento"));
  AdicionaControle(QStringLiteral("EVENTO"), LKP_EVENTO, false, 30);
  Edit_DiasUtil = AdicionaEdit(QStringLiteral("Edit_DiasUtil"), QStringLiteral("DIAS PARA UTIL."),
                               QStringLiteral("DIASUTILPONT"), 6, false);
  Edit_DiasUtil->setToolTip(QStringLiteral("Quantidade de dias que o Cliente pode utilizar uma pontuação adquirida."));
  Cbx_Habilitado = NovaListaDoCadastro(QStringLiteral("Cbx_Habilitado"), DtsCadastro, QStringLiteral("HABILITADO"),
                             NovaFonte(Tb_ListaHabilitado), QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
  AdicionaControle(QStringLiteral("HABILITADO"), Cbx_Habilitado, false, 8);

  // Sale of products: the quantity per grant and the product, chosen in the picker.
  Gb_VendaProdutos = new QGroupBox(QStringLiteral("VENDA DE PRODUTOS"));
  Gb_VendaProdutos->setObjectName(QStringLiteral("Gb_VendaProdutos"));
  auto* vp = new QHBoxLayout(Gb_VendaProdutos);
  vp->addWidget(new QLabel(QStringLiteral("QUANTIDADE")));
  // An input nested in a group box is bound to the data source and field by hand, since
  // AdicionaEdit is used here for inputs placed directly on the form.
  Edit_Quantidade = new plat::DBEdit(Gb_VendaProdutos);
  Edit_Quantidade->setObjectName(QStringLiteral("Edit_Quantidade"));
  Edit_Quantidade->setDataSource(DtsCadastro);
  Edit_Quantidade->setDataField(QStringLiteral("QUANTIDADE"));
  vp->addWidget(Edit_Quantidade);
  vp->addWidget(new QLabel(QStringLiteral("PRODUTO")));
  LKP_PRODUTO = NovaListaDoCadastro(QStringLiteral("LKP_PRODUTO"), DtsCadastro, QStringLiteral("CDPRODUTO"),
                          NovaFonte(Tb_PRODUTO), QStringLiteral("CDPRODUTO"), QStringLiteral("DESCRICAO"));
  LKP_PRODUTO->setToolTip(QStringLiteral("Escolha o Produto"));
  LKP_PRODUTO->setEnabled(false);  // the product comes from the picker
  vp->addWidget(LKP_PRODUTO, 1);
  btn_escolheProduto = new QPushButton(QStringLiteral("..."), Gb_VendaProdutos);
  btn_escolheProduto->setObjectName(QStringLiteral("btn_escolheProduto"));
  vp->addWidget(btn_escolheProduto);
  // The caption is empty because the group box already shows its own title.
  AdicionaControle(QString(), Gb_VendaProdutos, false);

  // Sale by value: the amount per grant and the payment form it counts.
  Gb_Venda = new QGroupBox(QStringLiteral("VENDA"));
  Gb_Venda->setObjectName(QStringLiteral("Gb_Venda"));
  auto* v = new QHBoxLayout(Gb_Venda);
  v->addWidget(new QLabel(QStringLiteral("VALOR")));
  Edit_Valor = new plat::DBEdit(Gb_Venda);
  Edit_Valor->setObjectName(QStringLiteral("Edit_Valor"));
  Edit_Valor->setDataSource(DtsCadastro);
  Edit_Valor->setDataField(QStringLiteral("VALOR"));
  v->addWidget(Edit_Valor);
  v->addWidget(new QLabel(QStringLiteral("FORMA DE PAGAMENTO")));
  Cbx_FormaPagamento = NovaListaDoCadastro(QStringLiteral("Cbx_FormaPagamento"), DtsCadastro,
                                 QStringLiteral("FORMAPAGAMENTO"), NovaFonte(Tb_ListaFormaPagamento),
                                 QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
  v->addWidget(Cbx_FormaPagamento, 1);
  AdicionaControle(QString(), Gb_Venda, false);
  DefinePrimeiroCampo(Edit_Pontuacao);

  Grid->setColumns({{QStringLiteral("DESCRICAO"), 40, QStringLiteral("DESCRIÇÃO DA FORMA DE PONTUAÇÃO")},
                    {QStringLiteral("HABILITADO"), 10, QStringLiteral("HABILITADO")},
                    {QStringLiteral("VALIDADE"), 12, QStringLiteral("VALIDADE")},
                    {QStringLiteral("PONTUACAO"), 10, QStringLiteral("PONTUAÇÃO")},
                    {QStringLiteral("DIASUTILPONT"), 10, QStringLiteral("PRAZO UTIL.")}});

  connect(btn_escolheProduto, &QPushButton::clicked, this, [this] { btn_escolheProdutoClick(); });
  // Connected before FormCreate, so the slot may run while the rules are not open yet; its test of
  // Active() covers that case.
  connect(LKP_EVENTO, &QComboBox::currentIndexChanged, this, [this] { LKP_EVENTOChange(); });
  FormCreate();
  // Sets the panels for the starting row even if the event list emitted no index change.
  LKP_EVENTOChange();
}

// The query for a second enabled rule is not opened here, since its parameters depend on the rule
// being saved.
void TFrmCadFormaPontuacao::AbreTabelasAuxiliares() {
  Tb_Evento.Open();
  Tb_PRODUTO.Open();
}

void TFrmCadFormaPontuacao::TbCadastroAfterScroll() {
  TFrmCadastroBase::TbCadastroAfterScroll();
  // The new current row may have another event, so the panels are set again after the base has
  // done its part.
  LKP_EVENTOChange();
}

void TFrmCadFormaPontuacao::LKP_EVENTOChange() {
  // The event is read from the dataset, not from the list. A closed dataset gives 0, which matches
  // neither sale event, so both panels are hidden.
  const int evento = Tb_FormaPontuacao.Active() ? Tb_FormaPontuacao.FieldByName(QStringLiteral("CDPONTEVENTO")).AsInteger() : 0;
  Gb_VendaProdutos->setVisible(evento == EventoProduto);
  Gb_Venda->setVisible(evento == EventoValor);
  // Focus advances just when the user was in the event list; changes caused by scrolling or by
  // code leave the focus where it is.
  if (LKP_EVENTO->hasFocus()) focusNextChild();
}

void TFrmCadFormaPontuacao::AdicionarClick() {
  TFrmCadastroBase::AdicionarClick();
  // A new rule starts with this event, one of those that admit a single enabled rule. The base
  // call must come first, as the value belongs to the row it adds.
  Tb_FormaPontuacao.FieldByName(QStringLiteral("CDPONTEVENTO")).SetAsInteger(EventoAtivacao);
  // Called directly so that the panels follow the event just set without depending on a signal
  // from the list.
  LKP_EVENTOChange();
  if (isMdiChild()) Edit_Pontuacao->setFocus();
}

void TFrmCadFormaPontuacao::AlterarClick() {
  TFrmCadastroBase::AlterarClick();
  // Focus moves just if the base call really left the row in edit.
  if (Editando()) Edit_Descricao->setFocus();
}

// Replaces the base deletion altogether: the base method is not called.
void TFrmCadFormaPontuacao::DeletarClick() { DeletaRegistroFidelidade(Tb_FormaPontuacao); }

bool TFrmCadFormaPontuacao::VerificaFormaPontuacao() {
  const int evento = Tb_FormaPontuacao.FieldByName(QStringLiteral("CDPONTEVENTO")).AsInteger();
  // The comparison relies on the four single-rule events having consecutive numbers. Event 5, for
  // example, returns true here without a query.
  if (evento < EventoAtivacao || evento > EventoQuitacao) return true;
  if (Tb_FormaPontuacao.FieldByName(QStringLiteral("HABILITADO")).AsString() != QLatin1String("S")) return true;
  // Closed before the parameters change, so that Open runs the query afresh with the values of
  // this rule.
  Q_VerificaFormaPontuacao.Close();
  Q_VerificaFormaPontuacao.ParamByName(QStringLiteral("PCDPONTEVENTO")) = evento;
  Q_VerificaFormaPontuacao.ParamByName(QStringLiteral("PCDPONTFORMA")) =
      Tb_FormaPontuacao.FieldByName(QStringLiteral("CDPONTFORMA")).AsInteger();
  Q_VerificaFormaPontuacao.Open();
  // The answer is kept before Close, because the rows are gone afterwards.
  const bool livre = Q_VerificaFormaPontuacao.IsEmpty();
  Q_VerificaFormaPontuacao.Close();
  return livre;
}

// The checks run from the cheapest to the one that queries the database, and each failure returns
// before the base save, leaving the row in edit.
void TFrmCadFormaPontuacao::GravarClick() {
  if (!Editando()) return;
  if (ControleVazio(Edit_Descricao)) {
    // The main form may be absent, in which case no notice appears; the return below stops the
    // save either way.
    if (FrmPrincipal) FrmPrincipal->AvisoCamposObrigatorios(Configuracao().TextoObrigatorios);
    return;
  }
  const auto campo = [this](const char* nome) -> plat::Field& {
    return Tb_FormaPontuacao.FieldByName(QString::fromLatin1(nome));
  };
  // The grants divide by the quantity and the amount, each taken whole: below 1 they cannot.
  const int evento = campo("CDPONTEVENTO").AsInteger();
  QString recusa;
  // One refusal is shown at a time, the missing points first. Under event 5 a quantity of 0.5 or
  // null is refused and 1 passes; event 6 applies the same limit to the amount. Other events need
  // just the points.
  if (campo("PONTUACAO").IsNull())
    recusa = MensagemPontuacaoVazia;
  else if (evento == EventoProduto && (campo("QUANTIDADE").IsNull() || campo("QUANTIDADE").AsDecimal() < plat::Decimal(1)))
    recusa = MensagemQuantidadeMinima;
  else if (evento == EventoValor && (campo("VALOR").IsNull() || campo("VALOR").AsDecimal() < plat::Decimal(1)))
    recusa = MensagemValorMinimo;
  if (!recusa.isEmpty()) {
    plat::ShowWarning(recusa);
    return;
  }
  if (!VerificaFormaPontuacao()) {
    plat::ShowWarning(MensagemFormaPontuacaoUnica);
    return;
  }
  TFrmCadastroBase::GravarClick();
}

void TFrmCadFormaPontuacao::btn_escolheProdutoClick() {
  const int escolhido = EscolheProdutoPeloSeletor();
  // Zero means nothing was chosen, so the current product stays and the row is not put into edit.
  if (escolhido == 0) return;
  // The field can be set just in an editing row. Choosing a product while browsing therefore
  // starts an edit, which still has to be saved.
  if (!Editando()) Tb_FormaPontuacao.Edit();
  Tb_FormaPontuacao.FieldByName(QStringLiteral("CDPRODUTO")).SetAsInteger(escolhido);
}
