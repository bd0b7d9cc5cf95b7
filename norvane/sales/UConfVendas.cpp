/*
 * Edits the sales settings, which live in two places: columns of the CONFIGURACAO row and named
 * switches in CONFIGUSA. Most check boxes and texts are bound to the main form's shared dataset,
 * while numbers, radios and the two relationship boxes are plain controls that are loaded and
 * written by hand. MontaTela builds the controls once, and each showing puts the row in edit and
 * reloads the numbers. Saving checks the numbers, fills the row and writes row, letters and
 * switches in one transaction. Closing any other way drops the pending edits, and the form is
 * hidden, not destroyed.
 */
#include "norvane/sales/UConfVendas.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/sales/U_TelasVenda.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Decimal.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/PageControl.h"

REGISTRA_FORMULARIO(TFrmConfVendas);

namespace {

const char* const Q_NOMEFUNC = "SELECT LOGIN FROM USUARIO WHERE CDFUNC = :PCDFUNC";
// Sets four columns together and has no WHERE, so it applies to the whole table, which this form
// treats as a single row. A caller must supply all four letters, even one it does not mean to
// change.
const char* const Q_ATUALIZA_DESCONTO_VP_ITEM_NORVANE =
    "UPDATE CONFIGURACAO SET DESCONTO_VP_ITEM_NORVANE = :PVP, DESCONTO_VP_ITEM_ORC = :PORCVP, "
    "DESCONTO_OS_GERAL_PRODUTOS = :PDESCOS, ESTOQUE_DISPONIVEL_MEDIO = :PESTOQUE";
// Updates and never inserts: a switch takes effect only if CONFIGUSA already has a row with its
// NOMECAMPO.
const char* const q_atualizaConfigusa = "UPDATE CONFIGUSA SET VER = :pver WHERE NOMECAMPO = :pnomecampo";

const QString kSim = QStringLiteral("S");
const QString kNao = QStringLiteral("N");

QVBoxLayout* NovaCaixa(QVBoxLayout* Tab, QWidget* Pai, const QString& Titulo) {
  auto* g = new QGroupBox(Titulo, Pai);
  auto* l = new QVBoxLayout(g);
  Tab->addWidget(g);
  return l;
}

// A missing column reads as an empty string, which matches no letter, so the radio pair falls to
// its default side instead of failing.
QString Letra(const plat::ClientDataSet& ds, const char* coluna) {
  const plat::Field* f = ds.FindField(QString::fromLatin1(coluna));
  return f ? f->AsString().trimmed() : QString();
}

}  // namespace

TFrmConfVendas::TFrmConfVendas(QWidget* parent) : plat::Form(parent) {
  setObjectName(QStringLiteral("FrmConfVendas"));
  setDefaultCloseAction(plat::CloseAction::Hide);
  // The controls must exist before LeRadios sets them and before the extra-fields group below is
  // shown or hidden.
  MontaTela();
  // Opening: the radios from the stored letters, the switches, the extra fields, the first tab.
  LeRadios();
  const QString campos = FrmPrincipal->LeConfigUsa(QStringLiteral("Ordem_Servico_PnGeral"));
  // The group is hidden only by an explicit other value such as 'N'. An empty setting counts as
  // yes.
  gb_CamposExtra->setVisible(campos.isEmpty() || campos.trimmed() == kSim);
  PageControl1->setActivePage(TabSheet_Descontos);
  AplicaSkin(this);
}

TFrmConfVendas::~TFrmConfVendas() { EsvaziaVariavelDoFormulario(this); }

// This is the main form's own dataset, not a copy. What is changed here is shared with its other
// users, which is why closing has to cancel whatever was not saved.
plat::ClientDataSet& TFrmConfVendas::Config() const { return FrmPrincipal->Tb_Configuracao; }
plat::Connection& TFrmConfVendas::Conexao() const { return FrmPrincipal->DB_Norvane; }

// Builds every page through the small helpers below, which also register the controls that loading
// and saving walk through later. To add a bound check box or text, one helper call is enough; a
// number needs one call too, since Numeros drives its load, check and save. A new radio pair must
// also be handled in LeRadios and bt_salvarClick.
void TFrmConfVendas::MontaTela() {
  setCaption(QStringLiteral("Configurações de Vendas"));
  setKeyPreview(true);
  auto* raiz = new QVBoxLayout(this);
  PageControl1 = new plat::PageControl(this);
  raiz->addWidget(PageControl1, 1);
  plat::DataSource* fonte = FrmPrincipal->dts_Configuracao;
  auto caixa = [&](QVBoxLayout* l, QWidget* pai, const QString& texto, const char* coluna) {
    auto* c = new plat::DBCheckBox(texto, pai);
    c->setObjectName(QStringLiteral("cb_") + QLatin1String(coluna));
    c->setValues(kSim, kNao);
    c->setDataSource(fonte);
    c->setDataField(QString::fromLatin1(coluna));
    l->addWidget(c);
    // Recorded so that Caixa() can find the box by its column.
    caixas_.push_back({c, QString::fromLatin1(coluna)});
    return c;
  };
  // The edit is not bound to the dataset. LeNumeros fills it, ConfereNumeros checks it and the
  // save converts it, all by way of its entry in Numeros. A maximo of -1 means no upper limit, and
  // inteiro selects both the accepted pattern and the stored type.
  auto numero = [&](QVBoxLayout* l, QWidget* pai, const QString& texto, const char* coluna, bool inteiro,
                    int maximo = -1, const QString& nota = QString()) {
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(texto, pai));
    auto* e = NovaCaixaTexto(pai, (QStringLiteral("edit_") + QLatin1String(coluna)).toLatin1().constData(), 18);
    linha->addWidget(e);
    if (!nota.isEmpty()) linha->addWidget(new QLabel(nota, pai));
    linha->addStretch(1);
    l->addLayout(linha);
    Numeros.push_back({e, QString::fromLatin1(coluna), texto, inteiro, maximo});
    return e;
  };
  // Unlike the numbers, this edit is bound to its column, so it needs no loading or saving code of
  // its own. An empty rotulo leaves out the label.
  auto texto = [&](QVBoxLayout* l, QWidget* pai, const QString& rotulo, const char* coluna, int maximo,
                   const QString& nota = QString()) {
    auto* linha = new QHBoxLayout;
    if (!rotulo.isEmpty()) linha->addWidget(new QLabel(rotulo, pai));
    auto* e = new plat::DBEdit(pai);
    e->setObjectName(QStringLiteral("edit_") + QLatin1String(coluna));
    e->setMaxLength(maximo);
    e->setDataSource(fonte);
    e->setDataField(QString::fromLatin1(coluna));
    linha->addWidget(e, 1);
    if (!nota.isEmpty()) linha->addWidget(new QLabel(nota, pai));
    l->addLayout(linha);
    return e;
  };
  auto radios = [&](QVBoxLayout* l, QWidget* pai, const QString& a, const QString& b) {
    // Qt makes radio buttons exclusive among those with the same parent. Each pair therefore gets
    // its own widget; placed directly on the page, the pairs of one tab would switch each other
    // off.
    auto* g = new QWidget(pai);
    auto* h = new QHBoxLayout(g);
    auto* r1 = new QRadioButton(a, g);
    auto* r2 = new QRadioButton(b, g);
    h->addWidget(r1);
    h->addWidget(r2);
    l->addWidget(g);
    return std::pair{r1, r2};
  };
  auto ajuda = [&](QVBoxLayout* l, QWidget* pai, const QString& textoAjuda) {
    auto* b = new QToolButton(pai);
    b->setText(QStringLiteral("?"));
    l->addWidget(b, 0, Qt::AlignRight);
    // The help text is captured by value, because the click comes long after this helper has
    // returned.
    connect(b, &QToolButton::clicked, this, [this, b, textoAjuda] { MostraAjuda(b, textoAjuda); });
  };
  // Takes the member pointer by reference and fills it, so the member can be used as parent in the
  // statements that follow the call.
  auto aba = [&](QWidget*& tab, const char* nome, const QString& titulo) {
    tab = new QWidget;
    tab->setObjectName(QString::fromLatin1(nome));
    auto* l = new QVBoxLayout(tab);
    PageControl1->addTab(tab, titulo);
    return l;
  };

  // Suporte (offered to the support login only; placed first when offered).
  QVBoxLayout* sup = aba(TabSheet_Suporte, "TabSheet_Suporte", QStringLiteral("Suporte"));
  texto(NovaCaixa(sup, TabSheet_Suporte, QStringLiteral("CÁLCULO")), TabSheet_Suporte,
        QStringLiteral("Versão do Cálculo de Produto"), "VERSAO_CALCULA_PRODUTO", 1);
  std::tie(rb_EstoqueDisponivel, rb_EstoqueMedio) =
      radios(NovaCaixa(sup, TabSheet_Suporte, QStringLiteral("ESTOQUE UTILIZADO")), TabSheet_Suporte,
             QStringLiteral("Disponível"), QStringLiteral("Médio"));
  sup->addStretch(1);
  // Only the tab is taken out; the page and its radios live on. LeRadios can set them even when
  // the tab is not offered, and showEvent puts the same page back for the support login.
  PageControl1->removeTab(PageControl1->indexOf(TabSheet_Suporte));

  // Descontos.
  QVBoxLayout* desc = aba(TabSheet_Descontos, "TabSheet_Descontos", QStringLiteral("Descontos"));
  QVBoxLayout* cli = NovaCaixa(desc, TabSheet_Descontos, QStringLiteral("CLIENTES"));
  caixa(cli, TabSheet_Descontos, QStringLiteral("Permitir desconto para cliente cadastrado"), "PERMITE_DESCONTO_CLIENTE_CAD");
  ajuda(cli, TabSheet_Descontos, QStringLiteral("Escolha deve ser utilizado o desconto habilitado no cadastro de cada cliente."));
  QVBoxLayout* lim = NovaCaixa(desc, TabSheet_Descontos, QStringLiteral("LIMITES DE DESCONTO NO PEDIDO"));
  numero(lim, TabSheet_Descontos, QStringLiteral("% geral para cliente com desconto"), "LIMITE_PORCENT_DESC_CLI_CAD", false);
  ajuda(lim, TabSheet_Descontos,
        QStringLiteral("Digite a porcentagem de desconto permitida, para clientes que ja possuem desconto habilitado no cadastro."));
  numero(lim, TabSheet_Descontos, QStringLiteral("% geral para cliente sem desconto"), "LIMITE_PORCENT_DESC_CLI_NAO", false);
  ajuda(lim, TabSheet_Descontos,
        QStringLiteral("Digite a porcentagem de desconto permitida, para clientes que Não possuem desconto habilitado no cadastro."));
  numero(lim, TabSheet_Descontos, QStringLiteral("Valor de acerto geral"), "VALOR_ACERTINHO_MENOS", false);
  ajuda(lim, TabSheet_Descontos,
        QStringLiteral("Digite o valor a mais que o desconto pode variar, acima das procentagens configuradas."));
  lim->addWidget(new QLabel(QStringLiteral("Desconto geral válido para:"), TabSheet_Descontos));
  std::tie(rb_TodosProdutos, rb_SemPrecoMinimo) =
      radios(lim, TabSheet_Descontos, QStringLiteral("Todos os Produtos"), QStringLiteral("Produtos sem Preço Minimo"));
  QVBoxLayout* os = NovaCaixa(desc, TabSheet_Descontos, QStringLiteral("LIMITES DE DESCONTO NA OS"));
  numero(os, TabSheet_Descontos, QStringLiteral("% geral na OS"), "LIMITE_DESC_PORCENT", false);
  ajuda(os, TabSheet_Descontos, QStringLiteral("Digite a porcentagem de desconto máxima permitida, para a Ordem de Serviço."));
  numero(os, TabSheet_Descontos, QStringLiteral("Valor de acerto geral"), "LIMITE_DESC_VALOR", false);
  ajuda(os, TabSheet_Descontos,
        QStringLiteral("Digite o valor a mais que o desconto pode variar, acima da procentagem configurada."));
  os->addWidget(new QLabel(QStringLiteral("Desconto geral válido para:"), TabSheet_Descontos));
  std::tie(rb_OSProdutosServicos, rb_OSSoProdutos) =
      radios(os, TabSheet_Descontos, QStringLiteral("Produtos e Serviços"), QStringLiteral("Só Produtos"));
  std::tie(rb_ItemValor, rb_ItemPorcentagem) =
      radios(NovaCaixa(desc, TabSheet_Descontos, QStringLiteral("TIPO DE DESCONTO SOBRE O ITEM NO PEDIDO")),
             TabSheet_Descontos, QStringLiteral("Valor"), QStringLiteral("Porcentagem"));
  std::tie(rb_OrcValor, rb_OrcPorcentagem) =
      radios(NovaCaixa(desc, TabSheet_Descontos, QStringLiteral("TIPO DE DESCONTO SOBRE O ITEM NO ORÇAMENTO")),
             TabSheet_Descontos, QStringLiteral("Valor"), QStringLiteral("Porcentagem"));

  // Prazos.
  QVBoxLayout* prazosAba = aba(TabSheet_Prazos, "TabSheet_Prazos", QStringLiteral("Prazos"));
  QVBoxLayout* prazos = NovaCaixa(prazosAba, TabSheet_Prazos, QStringLiteral("PRAZOS"));
  numero(prazos, TabSheet_Prazos, QStringLiteral("Validade do Orçamento (dias)"), "VALIDADEORCAMENTO", true);
  texto(prazos, TabSheet_Prazos, QStringLiteral("Condição de Pagamento"), "CONDICAOPAGAMENTO", 25);
  numero(prazos, TabSheet_Prazos, QStringLiteral("Prazo de Devolução (dias)"), "PRAZODEVOLUCAO", true);
  numero(prazos, TabSheet_Prazos, QStringLiteral("Aviso de Pedido Aberto (dias)"), "DIAS_AVISO_PEDIDO_ABERTO", true);
  numero(prazos, TabSheet_Prazos, QStringLiteral("Prazo Vencimento Pedido e O.S."), "PRAZOVENCPEDIDOOS", true);
  ajuda(prazos, TabSheet_Prazos, QStringLiteral("Prazos em dias contados a partir da data do documento."));

  // Restrições.
  QVBoxLayout* rest = aba(TabSheet_Restricoes, "TabSheet_Restricoes", QStringLiteral("Restrições"));
  QVBoxLayout* acesso = NovaCaixa(rest, TabSheet_Restricoes, QStringLiteral("ACESSO"));
  caixa(acesso, TabSheet_Restricoes, QStringLiteral("&Solicitar senha para acessar vendas"), "SOLICITA_SENHA_VENDAS");
  ajuda(acesso, TabSheet_Restricoes, QStringLiteral("Pede o login do vendedor antes de abrir um documento de venda."));
  QVBoxLayout* super = NovaCaixa(rest, TabSheet_Restricoes, QStringLiteral("SUPER SENHA"));
  cb_UsaBloqSuperSenha =
      caixa(super, TabSheet_Restricoes, QStringLiteral("Ativar Bloqueios por SUPER SENHA no sistema"), "USABLOQ_SUPERSENHA");
  // Bound to OLHA_LIMITE_CLIENTE, the same column as cb_OlhaLimite on the Controle tab: both boxes
  // show and change one setting.
  cb_OlhaLimiteVendaRapida = caixa(super, TabSheet_Restricoes,
                                   QStringLiteral("Verificar Restrições do Cliente na Venda Rápida"), "OLHA_LIMITE_CLIENTE");
  super->addWidget(new QLabel(QStringLiteral("(Limite Créd., Suspensão, Atraso Pgto.)"), TabSheet_Restricoes));
  ajuda(super, TabSheet_Restricoes,
        QStringLiteral("Ativo em: Vendas (Bloqueios de Clientes), Devolução de Mercadorias, Estorno de Faturamento e Funções de Caixa."));

  // Cupom.
  QVBoxLayout* cupomAba = aba(TabSheet_Cupom, "TabSheet_Cupom", QStringLiteral("Cupom"));
  QVBoxLayout* cupom = NovaCaixa(cupomAba, TabSheet_Cupom, QStringLiteral("CUPOM"));
  caixa(cupom, TabSheet_Cupom, QStringLiteral("&Imprimir Cupom Fiscal de Serviço"), "USA_CUPOM_SERVICO");
  ajuda(cupom, TabSheet_Cupom, QStringLiteral("Guardado para a emissão do cupom fiscal de serviço."));

  // Controle.
  QVBoxLayout* ctl = aba(TabSheet_Controle, "TabSheet_Controle", QStringLiteral("Controle"));
  QVBoxLayout* ped = NovaCaixa(ctl, TabSheet_Controle, QStringLiteral("PEDIDO"));
  caixa(ped, TabSheet_Controle, QStringLiteral("&Permitir alteração do preço do item na venda"), "PRECO_ITEMPV_LIBERADO");
  caixa(ped, TabSheet_Controle, QStringLiteral("Desbloquear estoque negativo"), "DEIXAR_BAIXAR_ESTOQUE_NEGATIVO");
  QVBoxLayout* fat = NovaCaixa(ctl, TabSheet_Controle, QStringLiteral("FATURAMENTO"));
  caixa(fat, TabSheet_Controle, QStringLiteral("&Gerar automaticamente fatura do cliente após a venda"), "GERAFATURA_APOSPEDIDO");
  caixa(fat, TabSheet_Controle, QStringLiteral("&Imprime Nota Promissória do cliente após a venda"), "IMP_NOTA_PROMISSORIA");
  caixa(fat, TabSheet_Controle, QStringLiteral("&Numero Fatura igual pedido"), "NUM_FATURA_IGUAL_PEDIDO");
  caixa(NovaCaixa(ctl, TabSheet_Controle, QStringLiteral("COMISSÃO DE VENDEDOR")), TabSheet_Controle,
        QStringLiteral("Exibir comissão de vendedor no pedido"), "USA_COMISSAO_VENDEDOR_PV");
  QVBoxLayout* vr = NovaCaixa(ctl, TabSheet_Controle, QStringLiteral("VENDA RÁPIDA"));
  caixa(vr, TabSheet_Controle, QStringLiteral("Informar cliente na venda"), "USA_CLIENTE_VENDA_RAPIDA");
  cb_OlhaLimite = caixa(vr, TabSheet_Controle, QStringLiteral("Verificar Restrições do Cliente"), "OLHA_LIMITE_CLIENTE");
  vr->addWidget(new QLabel(QStringLiteral("(Limite Créd., Suspensão, Atraso Pgto.)"), TabSheet_Controle));
  caixa(vr, TabSheet_Controle, QStringLiteral("Obrigar Cadastro de Cheque"), "OBRIGA_CADASTRAR_CHEQUE");
  numero(vr, TabSheet_Controle, QStringLiteral("Nº de Dígitos na Leitura de Código Barras Maior"), "N_DIGITOS_CODIGO_LEITORA", true);
  numero(vr, TabSheet_Controle, QStringLiteral("Nº de Dígitos na Leitura de Código Barras Menor"), "N_DIGITOS_CODIGO_LEITORA2", true);
  numero(vr, TabSheet_Controle, QStringLiteral("Nº de Dígitos do Codigo Cadastrado na Balança"), "N_DIGITOS_CODIGO_BALANCA", true);
  caixa(vr, TabSheet_Controle, QStringLiteral("Mostra Tela de Troco"), "PEDIDOFAST_PEDETROCO");
  caixa(vr, TabSheet_Controle, QStringLiteral("Imprime Nota de Débitos do cliente após venda"), "IMP_NOTA_DEBITOS_APOS_VENDA");

  // Cliente.
  QVBoxLayout* cl = aba(TabSheet_Cliente, "TabSheet_Cliente", QStringLiteral("Cliente"));
  QVBoxLayout* clp = NovaCaixa(cl, TabSheet_Cliente, QStringLiteral("PRAZOS "));
  numero(clp, TabSheet_Cliente, QStringLiteral("Quantidade de dias Atraso Fatura"), "CLIENTEPRAZOPGTO", true);
  numero(clp, TabSheet_Cliente, QStringLiteral("Quantidade de dias Atraso Pedido"), "CLIENTEPRAZOPEDIDO", true);
  numero(clp, TabSheet_Cliente, QStringLiteral("Quantidade de dias prazo fatura"), "CLIENTEDIASPRAZOPGTO", true);
  numero(NovaCaixa(cl, TabSheet_Cliente, QStringLiteral("LIMITE DE CRÉDITO")), TabSheet_Cliente,
         QStringLiteral("Valor Máximo do Limite de Crédito"), "CLIENTELIMITECREDITO", false);
  caixa(NovaCaixa(cl, TabSheet_Cliente, QStringLiteral("CADASTRO OBRIGATORIO")), TabSheet_Cliente,
        QStringLiteral("Permite CPF/CNPJ vazio"), "PERMITECPFCNPJZERADO");
  caixa(NovaCaixa(cl, TabSheet_Cliente, QStringLiteral("CLIENTE COM CHEQUES DEVOLVIDOS")), TabSheet_Cliente,
        QStringLiteral("Não Permite Efetuar Vendas"), "BLOQCLIENTECHDEVOLV");
  numero(NovaCaixa(cl, TabSheet_Cliente, QStringLiteral("INATIVAÇÃO DE CLIENTE")), TabSheet_Cliente,
         QStringLiteral("Quant. dias sem comprar para Inativar Cliente"), "QNTDIASBLOQCLIENTEINATIVO", true);
  QVBoxLayout* rel = NovaCaixa(cl, TabSheet_Cliente, QStringLiteral("RELACIONAMENTO COM CLIENTE"));
  // Plain check boxes, because their values are switches in CONFIGUSA and not columns of the bound
  // row. LeRadios loads them and bt_salvarClick writes them.
  cb_Relacionamento = new QCheckBox(QStringLiteral("Usa Relacionamento com Cliente"), TabSheet_Cliente);
  cb_RelacionamentoOS = new QCheckBox(QStringLiteral("Usa Relacionamento com Cliente na Ordem de Serviço"), TabSheet_Cliente);
  rel->addWidget(cb_Relacionamento);
  rel->addWidget(cb_RelacionamentoOS);
  rel->addWidget(new QLabel(QStringLiteral("Imagem do cartão"), TabSheet_Cliente));
  lb_Imagem = new QLabel(TabSheet_Cliente);
  lb_Imagem->setObjectName(QStringLiteral("lb_Imagem"));
  // Keeps the proportion named in the button's hint: 200 * 622 / 1985 is about 62.7, so 63 high.
  // Because contents are scaled, a picture of other proportions is stretched to fit.
  lb_Imagem->setFixedSize(200, 63);
  lb_Imagem->setScaledContents(true);
  rel->addWidget(lb_Imagem);
  auto* imagem = NovoBotao(TabSheet_Cliente, "bt_Imagem", QStringLiteral("IMAGEM"));
  imagem->setToolTip(QStringLiteral("Imagem da frente e do verso do cartão. Na proporção de 1985 x 622."));
  rel->addWidget(imagem);
  connect(imagem, &QPushButton::clicked, this, [this] {
    const QString arquivo = QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("Bitmaps (*.bmp)"));
    QFile f(arquivo);
    // A cancelled file dialog returns an empty name. In that case, or when the file cannot be
    // opened, the current image stays.
    if (arquivo.isEmpty() || !f.open(QIODevice::ReadOnly)) return;
    const QByteArray dados = f.readAll();
    // The file's bytes go into the row unchanged and reach the database only with Salvar; leaving
    // the screen another way discards them. The row is already in edit, since showEvent put it
    // there.
    Config().FieldByName(QStringLiteral("IMAGEMCARTAO")).SetValue(plat::Value(dados));
    QPixmap p;
    p.loadFromData(dados);
    lb_Imagem->setPixmap(p);
  });

  // Consulta.
  QVBoxLayout* consAba = aba(TabSheet_Consulta, "TabSheet_Consulta", QStringLiteral("Consulta"));
  QVBoxLayout* cons = NovaCaixa(consAba, TabSheet_Consulta, QStringLiteral("PRIMEIRA OPÇÃO DE CONSULTA"));
  // These three share the page as parent, so exactly one group forms here. The choice is stored as
  // two switches, for number and code; description is the case where neither is 'S'.
  rb_NumOriginal = new QRadioButton(QStringLiteral("Nº ORIGINAL"), TabSheet_Consulta);
  rb_Codigo = new QRadioButton(QStringLiteral("CÓDIGO"), TabSheet_Consulta);
  rb_Descricao = new QRadioButton(QStringLiteral("DESCRIÇÃO"), TabSheet_Consulta);
  for (QRadioButton* r : {rb_NumOriginal, rb_Codigo, rb_Descricao}) cons->addWidget(r);

  // OS.
  QVBoxLayout* osl = aba(TabSheet_OS, "TabSheet_OS", QStringLiteral("OS"));
  QVBoxLayout* msg = NovaCaixa(osl, TabSheet_OS, QStringLiteral("MENSAGEM"));
  msg->addWidget(new QLabel(QStringLiteral("MENSAGEM RECIBO DA ORDEM DE SERVIÇO"), TabSheet_OS));
  auto* memo = new plat::DBMemo(TabSheet_OS);
  memo->setObjectName(QStringLiteral("memo_MENSG_RECBO_ENTRG_OS"));
  memo->setDataSource(fonte);
  memo->setDataField(QStringLiteral("MENSG_RECBO_ENTRG_OS"));
  msg->addWidget(memo);
  msg->addWidget(new QLabel(QStringLiteral("(Limite de 300 caracteres)"), TabSheet_OS));
  // The 500 is the maximum that ConfereNumeros enforces: 500 passes and 501 is refused. The note
  // beside the box only tells the user.
  numero(NovaCaixa(osl, TabSheet_OS, QStringLiteral("LIMITE PEDIDOS OS")), TabSheet_OS,
         QStringLiteral("LIMITE VISUALIZAÇÃO DE PEDIDOS EM OS EM ABERTO"), "LIMITE_BOTOES_PN_PEDIDO_OS", true, 500,
         QStringLiteral("(Valor maximo 500)"));
  auto* extra = new QGroupBox(QStringLiteral("CAMPOS EXTRA"), TabSheet_OS);
  gb_CamposExtra = extra;
  auto* extraL = new QVBoxLayout(extra);
  osl->addWidget(extra);
  texto(extraL, extra, QString(), "CAMPOEXTRAOS1", 16, QStringLiteral("(Máximo 16 caracteres)"));
  texto(extraL, extra, QString(), "CAMPOEXTRAOS2", 16, QStringLiteral("(Máximo 16 caracteres)"));
  texto(NovaCaixa(osl, TabSheet_OS, QStringLiteral("TÍTULO DO RECIBO ENTREGA")), TabSheet_OS, QString(), "RECIBOOSTITULO",
        40, QStringLiteral("(Ex.: RECIBO DE ENTREGA)"));

  // The links between the tabs (not on Suporte): "<< ANTERIOR" off on the first, "PRÓXIMO >>" on the last.
  const std::vector<QWidget*> ordem = {TabSheet_Descontos, TabSheet_Prazos,  TabSheet_Restricoes,
                                       TabSheet_Cupom,     TabSheet_Controle, TabSheet_Cliente,
                                       TabSheet_Consulta,  TabSheet_OS};
  // The links point to page pointers and not to tab indexes, because inserting Suporte at position
  // 0 moves every index by one. The list above has to follow the order in which the tabs were
  // added, or the links would jump around.
  for (size_t i = 0; i < ordem.size(); ++i) {
    auto* links = new QHBoxLayout;
    auto* ant = NovoBotao(ordem[i], "lb_Anterior", QStringLiteral("<< ANTERIOR"));
    auto* prox = NovoBotao(ordem[i], "lb_Proximo", QStringLiteral("PRÓXIMO >>"));
    ant->setFlat(true);
    prox->setFlat(true);
    ant->setEnabled(i > 0);
    // With eight pages, i = 7 gives 8 < 8, so the last page has its forward link off; i = 0 turns
    // off the back link in the line above.
    prox->setEnabled(i + 1 < ordem.size());
    links->addWidget(ant);
    links->addStretch(1);
    links->addWidget(prox);
    if (auto* l = qobject_cast<QVBoxLayout*>(ordem[i]->layout())) {
      l->addStretch(1);
      l->addLayout(links);
    }
    // The target page is copied into the lambda, since both i and ordem are gone by the time of a
    // click.
    if (i > 0) connect(ant, &QPushButton::clicked, this, [this, p = ordem[i - 1]] { PageControl1->setActivePage(p); });
    if (i + 1 < ordem.size())
      connect(prox, &QPushButton::clicked, this, [this, p = ordem[i + 1]] { PageControl1->setActivePage(p); });
  }

  // The help panel.
  pn_Ajuda = new QFrame(this);
  pn_Ajuda->setObjectName(QStringLiteral("pn_Ajuda"));
  pn_Ajuda->setFrameShape(QFrame::Box);
  auto* aj = new QVBoxLayout(pn_Ajuda);
  aj->addWidget(new QLabel(QStringLiteral("AJUDA"), pn_Ajuda));
  lb_Ajuda = new QLabel(pn_Ajuda);
  lb_Ajuda->setWordWrap(true);
  aj->addWidget(lb_Ajuda);
  lb_Fechar = new plat::LinkLabel(QStringLiteral("FECHAR"), pn_Ajuda);
  lb_Fechar->setObjectName(QStringLiteral("lb_Fechar"));
  connect(lb_Fechar, &plat::LinkLabel::clicked, pn_Ajuda, &QWidget::hide);
  aj->addWidget(lb_Fechar);
  // The width is fixed so that the wrapped text decides only the height when MostraAjuda resizes
  // the panel.
  pn_Ajuda->setFixedWidth(260);
  pn_Ajuda->hide();

  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  bt_salvar = NovoBotao(this, "bt_salvar", QStringLiteral("Salvar"));
  bt_cancel = NovoBotao(this, "bt_cancel", QStringLiteral("Cancelar"));
  botoes->addWidget(bt_salvar);
  botoes->addWidget(bt_cancel);
  raiz->addLayout(botoes);
  connect(bt_salvar, &QPushButton::clicked, this, [this] { bt_salvarClick(); });
  connect(bt_cancel, &QPushButton::clicked, this, [this] { bt_cancelClick(); });
  // The two customer checks follow the supervisor switch.
  auto segue = [this] {
    const bool on = cb_UsaBloqSuperSenha->isChecked();
    cb_OlhaLimiteVendaRapida->setEnabled(on);
    cb_OlhaLimite->setEnabled(on);
  };
  // The signal comes only when the switch changes, so showEvent sets the same two boxes again for
  // the state found on opening.
  connect(cb_UsaBloqSuperSenha, &QCheckBox::toggled, this, segue);
}

// One panel serves all the help buttons. Clicking the button whose text is already showing closes
// it, while another button replaces the text and moves the panel. The texts are what tells the
// buttons apart, so two equal texts would act as one.
void TFrmConfVendas::MostraAjuda(QWidget* Icone, const QString& Texto) {
  if (pn_Ajuda->isVisible() && lb_Ajuda->text() == Texto) {
    pn_Ajuda->hide();
    return;
  }
  lb_Ajuda->setText(Texto);
  // The panel stands outside any layout: it takes the height its text needs.
  pn_Ajuda->adjustSize();
  const QPoint p = Icone->mapTo(this, QPoint(0, Icone->height()));
  // Lines up the panel's right edge with the icon's, just below it. An icon 20 wide at x = 400
  // puts the 260-wide panel at 400 - 260 + 20 = 160; at x = 100 the result is -140, so it is held
  // at 0.
  pn_Ajuda->move(std::max(0, p.x() - pn_Ajuda->width() + Icone->width()), p.y());
  pn_Ajuda->show();
  // The panel has to be raised because it overlaps the tab control, a sibling in the same form.
  pn_Ajuda->raise();
}

// Each pair tests for one letter and takes the other radio for anything else, so an empty or
// unknown value still leaves one radio checked. For instance, only 'M' selects the average stock;
// 'D' and an empty column both select the available one.
void TFrmConfVendas::LeRadios() {
  const plat::ClientDataSet& c = Config();
  (Letra(c, "DESCONTO_VP_ITEM_NORVANE") == QLatin1String("V") ? rb_ItemValor : rb_ItemPorcentagem)->setChecked(true);
  (Letra(c, "DESCONTO_VP_ITEM_ORC") == QLatin1String("V") ? rb_OrcValor : rb_OrcPorcentagem)->setChecked(true);
  (Letra(c, "DESCONTO_OS_GERAL_PRODUTOS") == QLatin1String("P") ? rb_OSSoProdutos : rb_OSProdutosServicos)->setChecked(true);
  (Letra(c, "ESTOQUE_DISPONIVEL_MEDIO") == QLatin1String("M") ? rb_EstoqueMedio : rb_EstoqueDisponivel)->setChecked(true);
  (Letra(c, "DESC_GERAL_PED_TODOS_ITENS") == kSim ? rb_TodosProdutos : rb_SemPrecoMinimo)->setChecked(true);
  // The order sets the precedence: description is the default, the number switch overrides it and
  // the code switch overrides both. If both switches hold 'S', code wins.
  rb_Descricao->setChecked(true);
  if (FrmPrincipal->LeConfigUsa(QStringLiteral("Escolhe_Produto_Num_original_Primeiro")).trimmed() == kSim)
    rb_NumOriginal->setChecked(true);
  if (FrmPrincipal->LeConfigUsa(QStringLiteral("Escolhe_Produto_CODIGO_Primeiro")).trimmed() == kSim) rb_Codigo->setChecked(true);
  cb_Relacionamento->setChecked(FrmPrincipal->LeConfigUsa(QStringLiteral("Usa_Relacionamento_Cliente")).trimmed() == kSim);
  cb_RelacionamentoOS->setChecked(FrmPrincipal->LeConfigUsa(QStringLiteral("Usa_Relacionamento_Cliente_na_OS")).trimmed() == kSim);
}

// Fills the unbound edits from the row. A null or missing column gives an empty box, which the
// save turns back into null, so "not set" stays distinct from 0.
void TFrmConfVendas::LeNumeros() {
  for (const TCampoNumeroConfVendas& n : Numeros) {
    const plat::Field* f = Config().FindField(n.Coluna);
    if (!f || f->IsNull()) {
      n.Edit->clear();
      continue;
    }
    // Decimals are shown with a comma, so a stored 12.5 appears as "12,5". The check and the save
    // turn the comma back into a point.
    n.Edit->setText(n.Inteiro ? QString::number(f->AsInteger())
                              : QString::fromStdString(f->AsDecimal().toString()).replace(QLatin1Char('.'), QLatin1Char(',')));
  }
}

QString TFrmConfVendas::LoginLogado() const {
  const plat::Value v = Conexao().scalar(Q_NOMEFUNC, {{"PCDFUNC", CdFuncLogado}});
  return v.isNull() ? QString() : v.asString().trimmed();
}

// Returns what the last showing found out, so the save follows the same decision that showed or
// hid the Suporte tab.
bool TFrmConfVendas::SuporteOferecido() const { return suporte_; }

void TFrmConfVendas::showEvent(QShowEvent* e) {
  plat::Form::showEvent(e);
  // Each showing: the row in edit, the numbers from it, the Suporte tab for the support login only.
  plat::ClientDataSet& c = Config();
  // A bound control needs the row in edit. The state is tested first so that a row already being
  // edited is left as it is.
  if (c.State() == plat::DataSetState::Browse) c.Edit();
  // Reloading on each showing removes numbers typed and then abandoned the last time, as the
  // hidden form keeps its controls.
  LeNumeros();
  const QByteArray imagem = c.FieldByName(QStringLiteral("IMAGEMCARTAO")).AsBytes();
  QPixmap p;
  if (!imagem.isEmpty() && p.loadFromData(imagem)) lb_Imagem->setPixmap(p);
  suporte_ = LoginLogado() == QLatin1String("SUPORTE");
  // The index is negative while the tab is out. Testing it keeps repeated showings from inserting
  // the page twice or removing it when it is not there.
  const int i = PageControl1->indexOf(TabSheet_Suporte);
  if (suporte_ && i < 0) PageControl1->insertTab(0, TabSheet_Suporte, QStringLiteral("Suporte"));
  if (!suporte_ && i >= 0) PageControl1->removeTab(i);
  const bool on = cb_UsaBloqSuperSenha->isChecked();
  cb_OlhaLimiteVendaRapida->setEnabled(on);
  cb_OlhaLimite->setEnabled(on);
  PageControl1->setActivePage(TabSheet_Descontos);
}

// Returns nullptr for a column that has no number box, so callers must test the result.
QLineEdit* TFrmConfVendas::Numero(const QString& Coluna) const {
  for (const TCampoNumeroConfVendas& n : Numeros)
    if (n.Coluna == Coluna) return n.Edit;
  return nullptr;
}

// Returns the first box registered for the column. For OLHA_LIMITE_CLIENTE, which has two, that is
// the one on the Restrições tab, because that page is built earlier.
plat::DBCheckBox* TFrmConfVendas::Caixa(const QString& Coluna) const {
  for (const auto& [c, coluna] : caixas_)
    if (coluna == Coluna) return c;
  return nullptr;
}

// Goes through the boxes in the order they were built and stops at the first bad one, with a
// warning and the focus on it. Empty boxes pass. Nothing is changed in the row, so a refusal
// leaves no half-written state.
bool TFrmConfVendas::ConfereNumeros() {
  static const QRegularExpression inteiro(QStringLiteral("^-?\\d+$"));
  static const QRegularExpression decimal(QStringLiteral("^-?\\d+([.,]\\d+)?$"));
  for (const TCampoNumeroConfVendas& n : Numeros) {
    const QString t = n.Edit->text().trimmed();
    if (t.isEmpty()) continue;
    // The pattern decides before any conversion. "12,5" and "12.5" both pass as decimals but not
    // as integers, and "1.234,5" is refused because just one separator is allowed.
    const bool forma = (n.Inteiro ? inteiro : decimal).match(t).hasMatch();
    const auto v = forma ? plat::Decimal::parse(QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toStdString())
                         : std::optional<plat::Decimal>();
    QString recusa;
    // The null test must come first, since the later branches read *v. Integers are limited to
    // 2147483647, the largest signed 32-bit value. Because the size is tested on the absolute
    // value, -5 gets the negative-value text, but a huge negative integer gets the invalid-number
    // one.
    if (!v || (n.Inteiro && v->abs() > plat::Decimal(2147483647)))
      recusa = QStringLiteral("O valor de \"%1\" não é um número válido!").arg(n.Rotulo);
    else if (v->sign() < 0)
      recusa = QStringLiteral("O valor de \"%1\" não pode ser negativo!").arg(n.Rotulo);
    else if (n.Maximo >= 0 && *v > plat::Decimal(n.Maximo))
      recusa = QStringLiteral("O valor de \"%1\" não pode passar de %2!").arg(n.Rotulo).arg(n.Maximo);
    if (!recusa.isEmpty()) {
      plat::ShowWarning(recusa);
      n.Edit->setFocus();
      return false;
    }
  }
  return true;
}

// Returns true once everything is stored and the screen is closed. On false the screen stays open
// with the user's entries, either after a refused number or after a failed write.
bool TFrmConfVendas::bt_salvarClick() {
  // Bad numbers are refused before anything is written.
  if (!ConfereNumeros()) return false;
  plat::ClientDataSet& c = Config();
  if (c.State() == plat::DataSetState::Browse) c.Edit();
  // 1. The general discount's radios and the numbers into the row.
  c.FieldByName(QStringLiteral("DESC_GERAL_PED_TODOS_ITENS")).SetAsString(rb_TodosProdutos->isChecked() ? kSim : kNao);
  for (const TCampoNumeroConfVendas& n : Numeros) {
    plat::Field* f = c.FindField(n.Coluna);
    // A column that the dataset does not have is passed over, as LeNumeros does when it leaves
    // such a box empty.
    if (!f) continue;
    const QString t = n.Edit->text().trimmed();
    // Relies on ConfereNumeros having accepted the text: the integer conversion has no error check
    // here, and "12,5" becomes 12.5 by the same comma replacement. An empty box is stored as null.
    const plat::Value v = t.isEmpty() ? plat::Value()
                                      : n.Inteiro ? plat::Value(t.toLongLong())
                                                  : plat::Value(plat::Decimal::fromString(QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toStdString()));
    // Equal values are not written again, so a field the user left alone is not touched.
    if (!(f->AsValue() == v)) f->SetValue(v);
  }
  // 3. The four letters; the stock kind only from the support account.
  const QString pvp = rb_ItemValor->isChecked() ? QStringLiteral("V") : QStringLiteral("P");
  const QString porcvp = rb_OrcValor->isChecked() ? QStringLiteral("V") : QStringLiteral("P");
  const QString pdescos = rb_OSSoProdutos->isChecked() ? QStringLiteral("P") : QStringLiteral("G");
  // The UPDATE sets all four columns, so a value is needed even when the Suporte tab is not
  // offered. In that case the stored letter is read and written back unchanged.
  const QString pestoque = SuporteOferecido() ? (rb_EstoqueMedio->isChecked() ? QStringLiteral("M") : QStringLiteral("D"))
                                              : Conexao().scalar("SELECT ESTOQUE_DISPONIVEL_MEDIO FROM CONFIGURACAO").asString();
  // 4-5. The switches, the code switch first.
  const QString codigo = rb_Codigo->isChecked() ? kSim : kNao;
  // The radios are exclusive, so at most one of these two switches is 'S'; with description chosen
  // both are 'N'. Writing both each time clears the earlier choice.
  const QString original = rb_NumOriginal->isChecked() ? kSim : kNao;
  const std::pair<const char*, QString> chaves[] = {
      {"Escolhe_Produto_CODIGO_Primeiro", codigo},
      {"Escolhe_Produto_Num_original_Primeiro", original},
      {"Usa_Relacionamento_Cliente", cb_Relacionamento->isChecked() ? kSim : kNao},
      {"Usa_Relacionamento_Cliente_na_OS", cb_RelacionamentoOS->isChecked() ? kSim : kNao}};
  // 2-5 in one transaction: the row, the letters and the switches, or nothing.
  const bool gravado = GravaDataSetsEmUmaTransacao(Conexao(), {&c}, [&](plat::Connection& x) {
    // The letters and switches are not part of the row's pending edits, so they are written by
    // statements on the connection handed in, inside the same transaction as the row.
    x.execute(Q_ATUALIZA_DESCONTO_VP_ITEM_NORVANE, {{"PVP", pvp}, {"PORCVP", porcvp}, {"PDESCOS", pdescos}, {"PESTOQUE", pestoque}});
    for (const auto& [nome, ver] : chaves) x.execute(q_atualizaConfigusa, {{"pver", ver}, {"pnomecampo", QString::fromLatin1(nome)}});
  });
  if (!gravado) {
    // After a failure the row goes back into edit if needed, so the bound controls keep working
    // and the user can correct and try again.
    if (c.State() == plat::DataSetState::Browse) c.Edit();
    return false;
  }
  // 6. Every later reader sees the new values; the screen closes.
  c.Close();
  c.Open();
  FrmPrincipal->tb_configusa.Close();
  FrmPrincipal->tb_configusa.Open();
  // Comes after the datasets are reopened: formClose then finds the row in browse state with
  // nothing pending, and its discarding has no effect on what was just saved.
  close();
  return true;
}

// Discards nothing itself; close() leads to formClose, where the edits are dropped. Esc and the
// window's own close button end the same way.
void TFrmConfVendas::bt_cancelClick() { close(); }

void TFrmConfVendas::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    bt_cancelClick();
  }
}

void TFrmConfVendas::formClose(plat::CloseAction& Action) {
  // Any way out but a save discards the row's edits.
  plat::ClientDataSet& c = Config();
  // Cancel ends the edit in progress and CancelUpdates then drops changes posted to the dataset
  // but not yet written. The state is asked only of an active dataset.
  if (c.Active() && c.State() != plat::DataSetState::Browse) c.Cancel();
  if (c.Active()) c.CancelUpdates();
  pn_Ajuda->hide();
  // Hiding keeps the form and its controls alive for the next showing, when showEvent prepares the
  // row and the numbers again.
  Action = plat::CloseAction::Hide;
}
