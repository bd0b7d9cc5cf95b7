/*
 * Shows the notes of one bill in a window and prints the same list. MostraNotasDaFatura reuses the
 * window held in the global pointer or creates it, then clears the list, sets PCDFATURA, loads the
 * notes and fills the heading. AbreLista keeps the formatted rows in notas_, and the grid, the
 * details action and the report all work from that copy. Closing the window empties the list, and
 * the destructor clears the global pointer.
 */
#include "norvane/receivables/URecebimentoMostraNotasFat.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "norvane/receivables/UEscolheNotasRec.h"
#include "norvane/receivables/U_Recebimento.h"
#include "platform/db/Connection.h"
#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"
#include "platform/print/LayoutOutput.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"

TFrmRecebimentoMostraNotasFat* FrmRecebimentoMostraNotasFat = nullptr;

namespace {
const plat::LayoutFont kNegrito{QStringLiteral("Arial"), 9, true};
const plat::LayoutFont kTexto{QStringLiteral("Arial"), 9};
// Columns of the printed list, in millimetres from the left margin.
const double kColunas[] = {0, 25, 50, 75, 105, 130};
}  // namespace

TFrmRecebimentoMostraNotasFat::TFrmRecebimentoMostraNotasFat(plat::Connection& Conexao, QWidget* parent)
    : plat::Form(parent), conexao_(Conexao) {
  // The constructor registers the window itself, which is why MostraNotasDaFatura can drop the
  // result of new and read the pointer afterwards.
  FrmRecebimentoMostraNotasFat = this;
  setObjectName(QStringLiteral("FrmRecebimentoMostraNotasFat"));
  setCaption(QStringLiteral("Notas Faturadas"));
  setDefaultCloseAction(plat::CloseAction::Free);
  auto* raiz = new QVBoxLayout(this);
  raiz->addWidget(new QLabel(QStringLiteral("Notas da Fatura"), this));
  auto* cab = new QGridLayout;
  // The label pointer is taken by reference, so the call both creates the label and stores it in
  // the form's member.
  auto rotulo = [&](QLabel*& l, const char* Nome, int Linha, int Coluna) {
    l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(Nome));
    cab->addWidget(l, Linha, Coluna);
  };
  rotulo(Lb_Duplicata, "Lb_Duplicata", 0, 0);
  rotulo(Lb_Valor, "Lb_Valor", 0, 1);
  rotulo(Lb_Vencimento, "Lb_Vencimento", 0, 2);
  rotulo(Lb_Cliente, "Lb_Cliente", 1, 0);
  raiz->addLayout(cab);
  Grid_Notas = new QTableWidget(0, 6, this);
  Grid_Notas->setObjectName(QStringLiteral("Grid_Notas"));
  Grid_Notas->setHorizontalHeaderLabels({"Nº PEDIDO", "Nº O.S.", "Nº CUPOM", "DATA", "HORA", "VALOR"});
  Grid_Notas->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid_Notas->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid_Notas->setToolTip(QStringLiteral("Para verificar detalhes do Pedido, clique com o Botão Direito do Mouse"));
  Grid_Notas->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* popup = new QMenu(this);
  VerificarDetalhes = popup->addAction(QStringLiteral("Verificar Detalhes do Pedido/OS"));
  connect(Grid_Notas, &QWidget::customContextMenuRequested, this,
          [this, popup](const QPoint& p) { popup->popup(Grid_Notas->mapToGlobal(p)); });
  connect(VerificarDetalhes, &QAction::triggered, this, &TFrmRecebimentoMostraNotasFat::VerificarDetalhesClick);
  raiz->addWidget(Grid_Notas);
  Lb_Imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
  Lb_Imprimir->setObjectName(QStringLiteral("Lb_Imprimir"));
  Lb_Imprimir->setFlat(true);
  connect(Lb_Imprimir, &QPushButton::clicked, this, &TFrmRecebimentoMostraNotasFat::ImprimirClick);
  raiz->addWidget(Lb_Imprimir);
  // Nothing is loaded yet; AbreLista enables the action only when the bill has notes.
  VerificarDetalhes->setEnabled(false);
}

TFrmRecebimentoMostraNotasFat::~TFrmRecebimentoMostraNotasFat() {
  // A second window may have taken over the pointer since; only the window it still refers to may
  // clear it.
  if (FrmRecebimentoMostraNotasFat == this) FrmRecebimentoMostraNotasFat = nullptr;
}

// Reads the notes of the bill in PCDFATURA, so that field must be set first. The previous rows are
// dropped, and each note is stored already formatted as text, with grid row i showing notas_[i].
void TFrmRecebimentoMostraNotasFat::AbreLista() {
  notas_.clear();
  for (const auto& r : conexao_.query(
           "SELECT CDPEDIDOVENDA, CDORDEMSERVICO, NUMEROOS, NUMNOTA, DTNOTA, HORA, VALOR FROM NOTA"
           " WHERE CDFATURA = :PCDFATURA ORDER BY DTNOTA, CDPEDIDOVENDA, CDORDEMSERVICO",
           {{"PCDFATURA", PCDFATURA}})) {
    Nota n;
    n.CdPedidoVenda = int(r[0].asInt());
    n.CdOrdemServico = int(r[1].asInt());
    n.NumeroOS = r[2].asString();
    n.NumNota = r[3].asString();
    // A null date or time becomes an empty cell instead of being formatted.
    n.Data = r[4].isNull() ? QString() : r[4].asDate().toString("dd/MM/yyyy");
    n.Hora = r[5].isNull() ? QString() : r[5].asTime().toString("hh:mm:ss");
    n.Valor = QString::fromStdString(r[6].asDecimal().toBr(2));
    notas_.push_back(n);
  }
  Grid_Notas->setRowCount(int(notas_.size()));
  for (int i = 0; i < int(notas_.size()); ++i) {
    const Nota& n = notas_[std::size_t(i)];
    // An order number of 0 means the note has no order to show, so the cell stays blank; 152 would
    // appear as "152".
    const QStringList t{n.CdPedidoVenda ? QString::number(n.CdPedidoVenda) : QString(), n.NumeroOS, n.NumNota, n.Data,
                        n.Hora, n.Valor};
    for (int c = 0; c < t.size(); ++c) Grid_Notas->setItem(i, c, new QTableWidgetItem(t[c]));
  }
  if (!notas_.empty()) Grid_Notas->selectRow(0);
  // Set even when the query found no rows: ListaAberta tells that the list was loaded, not that it
  // has notes.
  aberta_ = true;
  VerificarDetalhes->setEnabled(!notas_.empty());
}

// Returns the window to its unloaded state. The heading texts and PCDFATURA are left as they were,
// so the caller replaces them when it opens another bill.
void TFrmRecebimentoMostraNotasFat::FechaLista() {
  notas_.clear();
  Grid_Notas->setRowCount(0);
  aberta_ = false;
  VerificarDetalhes->setEnabled(false);
}

// The texts are kept as well as shown, because MontaRelatorio prints them from the members and not
// from the labels.
void TFrmRecebimentoMostraNotasFat::DefineTextos(const QString& Duplicata, const QString& Valor,
                                                 const QString& Vencimento, const QString& Cliente) {
  duplicata_ = Duplicata;
  valor_ = Valor;
  vencimento_ = Vencimento;
  cliente_ = Cliente;
  Lb_Duplicata->setText(Duplicata);
  Lb_Valor->setText(Valor);
  Lb_Vencimento->setText(Vencimento);
  Lb_Cliente->setText(Cliente);
}

// Builds the report from notas_ and the stored heading texts; only the company name is queried
// here. The paper therefore matches the list on the screen, even if NOTA has changed since
// AbreLista read it.
plat::LayoutDocument TFrmRecebimentoMostraNotasFat::MontaRelatorio() const {
  plat::BandedReport r(plat::PageSetup::a4().withMargins(15, 12, 15, 12));
  const QString razao = conexao_.scalar("SELECT FIRST 1 RAZAOSOCIAL FROM EMPRESA").asString();
  // The clock is read once and captured by value, so the time and the date printed in the header
  // come from the same instant.
  const QDateTime agora = plat::Clock::Now();
  r.pageHeader.heightMm = 14;
  r.pageHeader.draw = [razao, agora](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.text({0, 5}, QStringLiteral("Horário ") + agora.time().toString("hh:mm:ss"), kTexto);
    c.text({b.widthMm / 2, 6}, razao, kNegrito.sized(14), plat::HAlign::Center);
    c.text({b.widthMm, 5}, QStringLiteral("Data de Impressão ") + agora.date().toString("dd/MM/yyyy"), kTexto,
           plat::HAlign::Right);
    c.horizontalLine(0, b.widthMm, 11);
  };
  r.title.heightMm = 20;
  // The title reads the heading members through this when it is drawn, so DefineTextos must have
  // run before the report is built.
  r.title.draw = [this](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.text({b.widthMm / 2, 5}, QStringLiteral("Relatorio de Notas da Duplicata"), kNegrito.sized(12),
           plat::HAlign::Center);
    c.text({0, 11}, QStringLiteral("Duplicata Nº ") + duplicata_, kNegrito);
    c.text({0, 17},
           QStringLiteral("Cliente: ") + cliente_ + QStringLiteral("     Valor: ") + valor_ +
               QStringLiteral("     Vencimento: ") + vencimento_,
           kTexto);
  };
  r.columnHeader.heightMm = 7;
  r.columnHeader.draw = [](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    const QStringList t{"Nº PEDIDO", "Nº OS", "Nº CUPON", "DATA", "HORA", "VALOR"};
    // Headings and detail cells take their position from the same kColunas entry, which keeps them
    // aligned: index 3, "DATA", starts 75 mm from the left margin in both. A new column needs an
    // entry there too.
    for (int i = 0; i < t.size(); ++i) c.text({kColunas[i], 4}, t[i], kNegrito);
    c.horizontalLine(0, b.widthMm, 6);
  };
  // These field names are the keys that the detail band looks up, so they must match campos below;
  // the values in addRow follow the same order.
  plat::TableRows linhas({"PEDIDO", "OS", "CUPOM", "DATA", "HORA", "VALOR"});
  for (const Nota& n : notas_)
    linhas.addRow({n.CdPedidoVenda ? QString::number(n.CdPedidoVenda) : QString(), n.NumeroOS, n.NumNota, n.Data,
                    n.Hora, n.Valor});
  // The report is given the address of a local table, which must stay alive until build has run.
  r.setRows(&linhas);
  r.detail.heightMm = 5;
  r.detail.draw = [](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    const char* campos[] = {"PEDIDO", "OS", "CUPOM", "DATA", "HORA", "VALOR"};
    for (int i = 0; i < 6; ++i) c.text({kColunas[i], 4}, b.value(campos[i]).toString(), kTexto);
  };
  return r.build();
}

void TFrmRecebimentoMostraNotasFat::ImprimirClick() {
  // An empty list is refused here, before any report or preview is made.
  if (notas_.empty()) {
    plat::ShowInformation(QStringLiteral("Não existe dados para impressão!"));
    return;
  }
  const plat::LayoutDocument doc = MontaRelatorio();
  QPrintPreviewDialog* previa =
      plat::LayoutOutput::createPreview(doc, this, QStringLiteral("Relatorio de Notas da Duplicata"));
  plat::ShowModal(previa);
  // The preview is deleted as soon as it closes; as a child of this form it would otherwise stay
  // until the form itself is destroyed.
  delete previa;
}

void TFrmRecebimentoMostraNotasFat::VerificarDetalhesClick() {
  const int l = Grid_Notas->currentRow();
  // Covers a click with no list loaded or no current row, where l is -1 and would index outside
  // notas_.
  if (!aberta_ || l < 0 || l >= int(notas_.size())) return;
  // Both keys of the row are passed on, since a note can come from an order or from a service
  // order.
  VerificaDetalhesPedidoOS(notas_[std::size_t(l)].CdPedidoVenda, notas_[std::size_t(l)].CdOrdemServico);
}

void TFrmRecebimentoMostraNotasFat::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  }
}

// Overrides whatever close action was proposed: the list is emptied and the form is released.
void TFrmRecebimentoMostraNotasFat::formClose(plat::CloseAction& Action) {
  FechaLista();
  Action = plat::CloseAction::Free;
}

// An existing window is switched to the new bill rather than opened twice; it keeps the connection
// it was created with, and Conexao is used only for a new one. PCDFATURA has to be set between
// FechaLista and AbreLista, because AbreLista queries by it.
void MostraNotasDaFatura(plat::Connection& Conexao, const TItemRecebimento& Duplicata, bool Modal) {
  if (!FrmRecebimentoMostraNotasFat) new TFrmRecebimentoMostraNotasFat(Conexao);
  TFrmRecebimentoMostraNotasFat* f = FrmRecebimentoMostraNotasFat;
  f->FechaLista();
  f->PCDFATURA = Duplicata.CdFatura;
  f->AbreLista();
  f->DefineTextos(Duplicata.NumDuplicata, QString::fromStdString(Duplicata.Valor.toBr(2)),
                  Duplicata.DtVencimento.toString("dd/MM/yyyy"), Duplicata.NomeCliente);
  if (Modal)
    plat::ShowModal(f);
  else
    f->show();
}
