/*
 * Supplies the quotes for the shared panel of open documents: the query, the colours, the search
 * for a window already showing a quote, and the opening of new ones. Opening goes through the main
 * window's click handlers, which take no arguments, so the request travels in the globals
 * PainelOrcamentoAberto and NovoOrcamentoPainel. Each is set just before the handler runs and
 * reset right after.
 */
#include "norvane/sales/UPainelOrcamento.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/sales/UOrcamento.h"
#include "platform/db/Connection.h"

// Built without arguments, so the panel falls back on the main window's connection.
static const TRegistroFormulario RegistroPainelOrcamento("TFrmPainelOrcamento",
                                                          [] { return new TFrmPainelOrcamento(); });

TFrmPainelOrcamento::TFrmPainelOrcamento(plat::Connection* Conexao, QWidget* parent)
    : TFrmPainelDocumentos(Conexao, parent) {
  setObjectName(QStringLiteral("FrmPainelOrcamento"));
  setCaption(QStringLiteral("Orçamentos em Aberto"));
}

QString TFrmPainelOrcamento::LegendaNovo() const { return QStringLiteral("Criar Novo Orçamento"); }
QColor TFrmPainelOrcamento::CorDosBotoes() const { return QColor(0, 98, 98); }
bool& TFrmPainelOrcamento::Ativo() const { return PainelOrcamentoAtivo; }

// The owner condition is added only for users who are not masters. Since :PCDFUNC is then missing
// from a master's command, the base class simply does not bind it.
QString TFrmPainelOrcamento::ComandoDaLista() const {
  return QStringLiteral("SELECT CDORCAMENTO, NOMECLIENTE FROM ORCAMENTO WHERE DATAVALIDADE >= :PHOJE%1 "
                        "ORDER BY DATA DESC, CDORCAMENTO DESC")
      .arg(UsuarioMaster == QLatin1String("S") ? QString() : QStringLiteral(" AND CDFUNC = :PCDFUNC"));
}

// Adds up both neighbours: if each shows 270 wide, this panel moves 540 to the left. A panel that
// is absent or hidden adds 0.
int TFrmPainelOrcamento::Recuo() const {
  return LarguraSeVisivel(Formulario(QStringLiteral("TFrmPainelOS"))) +
         LarguraSeVisivel(Formulario(QStringLiteral("TFrmPainelPedido")));
}

// The dataset must be open, hold a row and have the field before its number is compared. The loop
// does not stop at a match, so with two windows on the same quote the later one in the list is
// returned.
QWidget* TFrmPainelOrcamento::JanelaDoDocumento(int Numero) const {
  if (!FrmPrincipal || !FrmPrincipal->AreaJanelas()) return nullptr;
  QWidget* achada = nullptr;
  for (QMdiSubWindow* s : FrmPrincipal->AreaJanelas()->subWindowList()) {
    QWidget* w = s->widget();
    if (!w) continue;
    // A quote window of either kind, by the quote it shows.
    plat::ClientDataSet* ds = DataSetPublicado(w, QStringLiteral("Tb_Orcamento"));
    if (ds && ds->Active() && !ds->IsEmpty() && ds->FindField(QStringLiteral("CDORCAMENTO")) &&
        ds->FieldByName(QStringLiteral("CDORCAMENTO")).AsInteger() == Numero)
      achada = w;
  }
  return achada;
}

void TFrmPainelOrcamento::AbreNovaJanela(int Numero) {
  PainelOrcamentoAberto = Numero;
  // The quote itself decides which window opens; without a connection it is treated as an ordinary
  // quote.
  const bool deOS = Q_Documentos.GetConnection() &&
                    Q_Documentos.GetConnection()
                            ->scalar("SELECT ORCAMENTO_DE_OS FROM ORCAMENTO WHERE CDORCAMENTO = :P", {{"P", Numero}})
                            .asString()
                            .trimmed() == QLatin1String("S");
  if (FrmPrincipal) {
    if (deOS)
      FrmPrincipal->OrcamentoOSClick();
    else
      FrmPrincipal->OrcamentoClick();
  }
  PainelOrcamentoAberto = 0;
}

// With no quote to look at yet, the kind of window comes from the Orcamento_de_OS setting. The
// panel is minimised only after the handler returns.
void TFrmPainelOrcamento::CriaNovoDocumento() {
  NovoOrcamentoPainel = true;
  if (FrmPrincipal) {
    if (FrmPrincipal->LeConfigUsa(QStringLiteral("Orcamento_de_OS")) == QLatin1String("S"))
      FrmPrincipal->OrcamentoOSClick();
    else
      FrmPrincipal->OrcamentoClick();
  }
  NovoOrcamentoPainel = false;
  Minimiza();
}
