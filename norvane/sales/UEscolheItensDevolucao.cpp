/*
 * Lists the closed sales orders with no return recorded and turns their lines into lines of the
 * return that the calling screen keeps in memory. The constructor hands the base a set of names,
 * queries and columns, builds the controls, opens the order list and lets the base pick the
 * starting tab. From there the base drives the moves and calls back here for the refusal rules,
 * the value of a line and the taking of the order. The global CdPedidoDevolucao ties the openings
 * together: while it is zero the list can be searched, and once set a new opening lists that order
 * only.
 */
#include "norvane/sales/UEscolheItensDevolucao.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_Globais.h"
#include "norvane/receivables/U_CaixaDiario.h"
#include "norvane/sales/UDevolucao.h"
#include "norvane/sales/UImportarCliente.h"
#include "norvane/sales/U_Devolucao.h"
#include "norvane/sales/U_TelasVenda.h"
#include "platform/data/Decimal.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"

namespace {

using plat::Decimal;

// The WHERE is left open at its end so that AbreLista can add conditions with AND. DTDEMISSAO is
// tested in the join, not in the WHERE: an order sold by someone since dismissed stays in the
// list, with NOMEFUNC null.
const char* const kPedidos =
    "SELECT P.CDPEDIDOVENDA, P.CDCLIENTE, P.NOMECLIENTE, P.VALORTOTAL, P.DESCONTO, P.VALORCDESC, "
    "P.VALORTOTALPRODSEMPMIN, P.VELHO, P.JAIMPRESSONOTA, P.JAIMPRESSONOTAGRANDE, P.QUANTIDADEITENS, P.DATA, P.HORA, "
    "F.NOME AS NOMEFUNC, FP.DESCRICAO AS FORMAPAG FROM PEDIDOVENDA P "
    "LEFT JOIN FUNCIONARIO F ON F.CDFUNC = P.CDFUNC AND F.DTDEMISSAO IS NULL "
    "LEFT JOIN FORMAPAG FP ON FP.CDFORMAPAG = P.CDFORMAPAG "
    "WHERE P.EFETIVADO = 'S' AND P.DEVOLVIDO IS NULL";
// Only lines with a quantity above zero are offered, so the quantity handed on to
// ValorUnitarioDevolvido is positive. PRODUTO is joined for the two minimum price columns that
// IncluiItemNaDevolucao reads.
const char* const kItens =
    "SELECT I.CDITEMPEDIDOVENDA, I.CDPRODUTO, I.CDPRODUTOGRADE, I.NUMORIGINAL, I.DESCRICAO, I.VALORUNITARIO, "
    "I.QUANTIDADE, I.DEVOLVIDOS, I.VALORTOTAL, I.DESCONTO, I.VALORCDESC, PR.PRECOMINIMO, PR.PRECOMINIMOHBL "
    "FROM ITENSPEDIDOVENDA I JOIN PRODUTO PR ON PR.CDPRODUTO = I.CDPRODUTO "
    "WHERE I.CDPEDIDOVENDA = :PCDPEDIDOVENDA AND I.QUANTIDADE > 0 ORDER BY I.CDITEMPEDIDOVENDA";

plat::Field& F(const plat::ClientDataSet& ds, const char* nome) { return ds.FieldByName(QString::fromLatin1(nome)); }
Decimal D(const plat::ClientDataSet& ds, const char* nome) { return F(ds, nome).AsDecimal(); }
// Trimmed, so a flag column that comes padded with spaces still compares equal to "S" or "O".
QString T(const plat::ClientDataSet& ds, const char* nome) { return F(ds, nome).AsString().trimmed(); }

// The values are given by position and must follow the field order of TEscolhaDevolucao.
// CDITEMPEDIDOVENDA appears twice because the line's key has the same name among the offered lines
// and among the return's lines. The closing false asks the reason before the order is taken, so a
// cancelled reason leaves the return without an order.
TEscolhaDevolucao Escolha() {
  return {"FrmEscolheItensDevolucao", QStringLiteral("Pedidos"), "Tb_PedidoVenda", "Tb_ItensPedidoVenda", kItens,
          "PCDPEDIDOVENDA", "CDPEDIDOVENDA", "CDITEMPEDIDOVENDA", "CDITEMPEDIDOVENDA", QStringLiteral("Consulta"),
          QStringLiteral("Itens"), QStringLiteral("CLIENTE"), "edit_BuscaCliente", 60, 9, "Grid_Pedidos",
          {{QStringLiteral("CDPEDIDOVENDA"), 8, QStringLiteral("Nº")},
           {QStringLiteral("NOMECLIENTE"), 35, QStringLiteral("NOME DO CLIENTE")},
           {QStringLiteral("NOMEFUNC"), 20, QStringLiteral("FUNCIONÁRIO")},
           {QStringLiteral("FORMAPAG"), 15, QStringLiteral("FORMA PAG.")},
           {QStringLiteral("VALORTOTAL"), 12, QStringLiteral("VL. TOTAL")},
           {QStringLiteral("DESCONTO"), 10, QStringLiteral("DESC.")},
           {QStringLiteral("VALORCDESC"), 12, QStringLiteral("VL. C/ DESC.")},
           {QStringLiteral("QUANTIDADEITENS"), 6, QStringLiteral("ITENS")},
           {QStringLiteral("DATA"), 10, QStringLiteral("DATA")},
           {QStringLiteral("HORA"), 8, QStringLiteral("HORA")}},
          {{QStringLiteral("NUMORIGINAL"), 12, QStringLiteral("Nº ORIG.")},
           {QStringLiteral("DESCRICAO"), 35, QStringLiteral("DESCRIÇÃO")},
           {QStringLiteral("VALORUNITARIO"), 12, QStringLiteral("VL. UNIT.")},
           {QStringLiteral("QUANTIDADE"), 10, QStringLiteral("QUANT.")},
           {QStringLiteral("DEVOLVIDOS"), 10, QStringLiteral("DEVOLVIDOS")},
           {QStringLiteral("VALORTOTAL"), 12, QStringLiteral("VL. TOTAL")},
           {QStringLiteral("DESCONTO"), 10, QStringLiteral("DESC.")},
           {QStringLiteral("VALORCDESC"), 12, QStringLiteral("VL. C/ DESC.")}},
          false};
}

}  // namespace

// The members set here are references to the base's own members, under this screen's names. Those
// bound to pointers, such as Grid_Pedidos, follow the base's pointer and are usable once
// MontaGrades has filled it.
TFrmEscolheItensDevolucao::TFrmEscolheItensDevolucao(TFrmDevolucao* Devolucao, QWidget* parent)
    : TFrmEscolheItensDevolucaoBase(Escolha(), Devolucao->Conexao(), Devolucao->Tb_ItensDevolucao, parent),
      Tb_PedidoVenda(Tb_Lista),
      Tb_ItensPedidoVenda(Tb_Itens),
      TabSheet_Consulta(TabSheet_Lista),
      lb_BuscaCliente(lb_Busca),
      edit_BuscaCliente(edit_Busca),
      Grid_Pedidos(Grid_Lista),
      dev_(Devolucao) {
  // The handler writes to two labels that MontaTela creates, so the list may only be opened after
  // MontaTela has run.
  Tb_PedidoVenda.AfterScroll = [this](plat::ClientDataSet&) {
    lb_cliente->setText(QStringLiteral("CLIENTE: ") + T(Tb_PedidoVenda, "NOMECLIENTE"));
    lb_vendedor->setText(QStringLiteral("VENDEDOR: ") + T(Tb_PedidoVenda, "NOMEFUNC"));
  };
  MontaTela();
  // The return that has its order lists only that one.
  if (CdPedidoDevolucao != 0)
    AbreLista(QStringLiteral(" AND P.CDPEDIDOVENDA = :PNUMERO"), {{"PNUMERO", CdPedidoDevolucao}});
  else
    AbreLista(QString(), {});
  // Comes last: it needs the button made by MontaTela and, for a partial return that has its
  // order, the open list to read the lines from. It also calls TotalDevolucao, which is pure
  // virtual in the base and so cannot be called from the base's constructor.
  Inicia(CdPedidoDevolucao != 0);
}

// Coluna is joined into the statement, since a column name cannot be a parameter: pass literals
// only.
QString TFrmEscolheItensDevolucao::Config(const char* Coluna) {
  return Conexao().scalar(std::string("SELECT ") + Coluna + " FROM CONFIGURACAO ROWS 1").asString().trimmed();
}

bool TFrmEscolheItensDevolucao::TotalDevolucao() const { return dev_->TotalDevolucao(); }
void TFrmEscolheItensDevolucao::Totaliza() { dev_->TotalizaDevolucao(); }

void TFrmEscolheItensDevolucao::MontaTela() {
  // The lines tab: the order's customer and salesman above the lines, the moves and Sair below.
  MontaGrades();
  auto* cab = new QHBoxLayout;
  lb_cliente = new QLabel(TabSheet_Itens);
  lb_cliente->setObjectName(QStringLiteral("lb_cliente"));
  lb_vendedor = new QLabel(TabSheet_Itens);
  lb_vendedor->setObjectName(QStringLiteral("lb_vendedor"));
  cab->addWidget(lb_cliente, 1);
  cab->addWidget(lb_vendedor, 1);
  // Position 0 puts the names above the grid that MontaGrades has already added to this layout.
  abaItens_->insertLayout(0, cab);
  QHBoxLayout* nav = Navegacao(TabSheet_Itens, Tb_ItensPedidoVenda);
  Sair = NovoBotao(TabSheet_Itens, "Sair", QStringLiteral("Sair"));
  nav->addWidget(Sair);
  abaItens_->addLayout(nav);
  raiz_->addWidget(MontaBotaoDevolver());
  connect(Sair, &QPushButton::clicked, this, [this] { close(); });
  // Changing the tab runs the refusal rules of the current order.
  PageControl1->setChangingHandler([this](bool& pode) {
    // Only leaving the list tab is checked; going back to it is free.
    if (PageControl1->activePage() != TabSheet_Consulta) return;
    pode = !Tb_PedidoVenda.IsEmpty() && PodeDevolverPedido();
    // Scrolling the list does not reload the lines, so they are read here for the order that is
    // current now.
    if (pode) AbreItens();
  });
}

void TFrmEscolheItensDevolucao::AbreLista(const QString& Condicao, const plat::Params& Parametros) {
  QString sql = QString::fromLatin1(kPedidos) + Condicao;
  plat::Params p = Parametros;
  // Not older than the return period before the open cash day; with no open day, no limit.
  if (const auto dia = CaixaAberto(Conexao())) {
    // The limit counts from the open cash day, not from today: with the 31st open and a period of
    // 10, orders dated from the 21st on are listed. A setting that is not a number becomes 0,
    // which leaves only orders from the cash day on.
    const int prazo = Config("PRAZODEVOLUCAO").toInt();
    sql += QStringLiteral(" AND P.DATA >= :PDATALIMITE");
    p.push_back({"PDATALIMITE", dia->addDays(-prazo)});
  }
  AbreConsulta(sql + QStringLiteral(" ORDER BY P.CDPEDIDOVENDA DESC"), p);
}

// Matches the start of the name only: "SILVA" finds "SILVA JOSE" but not "JOSE SILVA".
void TFrmEscolheItensDevolucao::BuscaCliente() {
  Busca(edit_BuscaCliente, edit_numero, [this](const QString& texto) {
    AbreLista(QStringLiteral(" AND P.NOMECLIENTE STARTING WITH :PNOME"), {{"PNOME", texto}});
    return true;
  });
}

// Only fills the box; the list is searched when Enter is pressed in it. A result of zero or less
// leaves the typed text as it was.
void TFrmEscolheItensDevolucao::EscolheCliente() {
  const QString digitado = edit_BuscaCliente->text();
  if (EscolheClienteImportar(digitado, false, false, &Conexao()) > 0) edit_BuscaCliente->setText(NomeClienteEscolhido);
}

void TFrmEscolheItensDevolucao::BuscaNumero() {
  Busca(edit_numero, edit_BuscaCliente, [this](const QString& texto) {
    // Only digits make an order number: any other text searches nothing.
    bool ok = true;
    // Checked character by character because toLongLong alone would also accept a sign, as in
    // "-5".
    for (QChar c : texto) ok = ok && c.isDigit();
    const qlonglong numero = ok ? texto.toLongLong(&ok) : 0;
    // The key goes on as an int, so a number above its maximum is refused instead of being
    // narrowed into another order's key. Returning false keeps the present list and the focus.
    if (!ok || numero > 2147483647LL) return false;
    AbreLista(QStringLiteral(" AND P.CDPEDIDOVENDA = :PNUMERO"), {{"PNUMERO", int(numero)}});
    return true;
  });
}

bool TFrmEscolheItensDevolucao::PodeDevolverPedido() {
  if (Tb_PedidoVenda.IsEmpty()) return false;
  // The payment situation is asked for at each call, while the two print flags are those the list
  // had when it was opened.
  const TSituacaoPagamento s = SituacaoPagamentoPedido(Conexao(), int(F(Tb_PedidoVenda, "CDPEDIDOVENDA").AsInteger()));
  const QStringList recusas = RecusasDevolucao(s, T(Tb_PedidoVenda, "JAIMPRESSONOTA") == QLatin1String("S"),
                                               T(Tb_PedidoVenda, "JAIMPRESSONOTAGRANDE") == QLatin1String("S"));
  for (const QString& r : recusas) plat::ShowInformation(r);
  return recusas.isEmpty();
}

void TFrmEscolheItensDevolucao::TomaDocumento() {
  // The first order taken stays: EscolheItem calls this after each line, and from the second line
  // on nothing changes.
  if (CdPedidoDevolucao != 0) return;
  CdPedidoDevolucao = int(F(Tb_PedidoVenda, "CDPEDIDOVENDA").AsInteger());
  NomeClienteEscolhido = T(Tb_PedidoVenda, "NOMECLIENTE");
  dev_->CdPedidoVenda = CdPedidoDevolucao;
  dev_->CdCliente = int(F(Tb_PedidoVenda, "CDCLIENTE").AsInteger());
  dev_->NomeCliente = F(Tb_PedidoVenda, "NOMECLIENTE").AsString();
  // Only "O" in VELHO gives 'M'; any other value, an empty one included, gives 'D'.
  dev_->TipoEstoque = T(Tb_PedidoVenda, "VELHO") == QLatin1String("O") ? QLatin1Char('M') : QLatin1Char('D');
}

// Works on the current line of Tb_ItensPedidoVenda and the current order of Tb_PedidoVenda, so the
// caller must have both in position.
void TFrmEscolheItensDevolucao::IncluiItemNaDevolucao(const QString& Motivo) {
  const plat::ClientDataSet& l = Tb_ItensPedidoVenda;
  plat::ClientDataSet& d = dev_->Tb_ItensDevolucao;
  TPedidoRateio pedido{D(Tb_PedidoVenda, "DESCONTO"), D(Tb_PedidoVenda, "VALORTOTAL"),
                       D(Tb_PedidoVenda, "VALORTOTALPRODSEMPMIN")};
  TLinhaRateio linha{D(l, "VALORCDESC"), D(l, "QUANTIDADE"),
                     T(l, "PRECOMINIMOHBL") == QLatin1String("S") && !D(l, "PRECOMINIMO").isZero()};
  const Decimal unitario = ValorUnitarioDevolvido(pedido, linha, Config("DESC_GERAL_PED_TODOS_ITENS") == QLatin1String("S"));
  d.Append();
  F(d, "CDITEMDEVOLUCAO").SetAsInteger(NovaChaveItemDevolucao(Conexao()));
  F(d, "CDITEMPEDIDOVENDA").SetValue(F(l, "CDITEMPEDIDOVENDA").AsValue());
  F(d, "CDPRODUTO").SetValue(F(l, "CDPRODUTO").AsValue());
  F(d, "CDPRODUTOGRADE").SetValue(F(l, "CDPRODUTOGRADE").AsValue());
  F(d, "DESCRICAO").SetValue(F(l, "DESCRICAO").AsValue());
  F(d, "NUMORIGINAL").SetValue(F(l, "NUMORIGINAL").AsValue());
  F(d, "MOTIVO").SetAsString(Motivo);
  F(d, "QUANTIDADE").SetAsDecimal(linha.QUANTIDADE);
  // Both quantities start equal. QUANTIDADE may be edited on the return screen, while this one
  // records what the line came in with.
  F(d, "QUANTANTERIOR").SetAsDecimal(linha.QUANTIDADE);
  F(d, "VALORUNITCDESC").SetAsDecimal(unitario);
  // Worked out from the quantity and the unit value above, not copied from the order line's own
  // VALORCDESC.
  F(d, "VALORCDESC").SetAsDecimal(ValorDevolvido(linha.QUANTIDADE, unitario));
  d.Post();
}

void TFrmEscolheItensDevolucao::DepoisDeIncluirItem() {
  // The order's count shown goes down by one (display only).
  if (Tb_PedidoVenda.State() == plat::DataSetState::Browse && !Tb_PedidoVenda.IsEmpty()) {
    Tb_PedidoVenda.Edit();
    // Stops at zero: a count of 1 becomes 0, and a count of 0 stays 0.
    F(Tb_PedidoVenda, "QUANTIDADEITENS").SetAsInteger(std::max<qlonglong>(0, F(Tb_PedidoVenda, "QUANTIDADEITENS").AsInteger() - 1));
    Tb_PedidoVenda.Post();
    // Folds the edit into the loaded data, so that the lowered count is not left as a pending
    // change to the order.
    Tb_PedidoVenda.MergeChangeLog();
  }
}

void TFrmEscolheItensDevolucao::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape() || Key.key == Qt::Key_F9) {
    Key.handled = true;
    close();
  } else {
    // Enter acts by where the focus is; a key that TeclaEnter does not take stays unhandled.
    TeclaEnter(Key, QApplication::focusWidget());
  }
}
