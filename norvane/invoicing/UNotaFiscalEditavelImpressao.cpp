/*
 * Carries one print of the open invoice from the questions before it to the commit after it.
 * ImprimeNotaDaJanela reads the invoice into a print record and asks its questions, then a setting
 * picks one of two ways: a text job, which must first pass the page limits and the printer setup,
 * or a report preview. Both ways end in ConcluiImpressao, whose answer decides whether the invoice
 * window closes; an earlier stop returns false and leaves that step undone. ImprimeNota wraps this
 * for a helper object that frees itself afterwards.
 */
#include "norvane/invoicing/UNotaFiscalEditavelImpressao.h"

#include "norvane/core/U_Globais.h"
#include "norvane/core/UConfigImpressora.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/invoicing/UImpressaoNotaFiscal.h"
#include "norvane/invoicing/UNotaFiscalEditavel.h"
#include "norvane/invoicing/UNotaFiscalSaida.h"
#include "norvane/invoicing/UimpNotaFiscal_QReport.h"
#include "platform/db/Connection.h"
#include "platform/print/PrintError.h"
#include "platform/print/PrinterSetupDialog.h"
#include "platform/print/TextPrintJob.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"

REGISTRA_FORMULARIO(TFrmNotaFiscalEditavelImpressao);

const QString PerguntaCfopCupons = QStringLiteral(
    "Nota Fiscal com CFOP: [5929] ou [6929].\rOs Cupons Fiscais devem ser emitidos antes da impressão da "
    "Nota!\r\rDeseja continuar?");
const QString PerguntaDadosCorretos = QStringLiteral("Todos os dados estão digitados corretamente?");

namespace {

// The dialog is deleted by hand after the modal call, because its choices must reach the job while
// it still exists. A cancel leaves the job as it was.
bool ConfiguraPeloDialogo(plat::TextPrintJob& Job, QWidget* Pai) {
  auto* configuracao = new plat::PrinterSetupDialog(ImpressoraDoDocumento(QStringLiteral("NFSAIDA")), Pai,
                                                    Job.document().settings().title);
  const int resposta = plat::ShowModal(configuracao);
  const bool ok = resposta == QDialog::Accepted;
  if (ok) configuracao->applyTo(Job);
  delete configuracao;
  return ok;
}

// A static inside the function is built at the first call, so DefineConfiguraImpressora does not
// depend on the order in which other units build their globals.
TFrmNotaFiscalEditavelImpressao::TConfiguraImpressora& Configura() {
  static TFrmNotaFiscalEditavelImpressao::TConfiguraImpressora c;
  return c;
}

// Coluna is pasted into the SQL text and must be a fixed column name, as the literals passed below
// are.
QString Config(plat::Connection& C, const char* Coluna) {
  return C.scalar(std::string("SELECT ") + Coluna + " FROM CONFIGURACAO").asString().trimmed();
}

}  // namespace

TFrmNotaFiscalEditavelImpressao::TFrmNotaFiscalEditavelImpressao(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmNotaFiscalEditavelImpressao"));
}

void TFrmNotaFiscalEditavelImpressao::DefineConfiguraImpressora(TConfiguraImpressora C) { Configura() = std::move(C); }

void TFrmNotaFiscalEditavelImpressao::ImprimeNota() {
  if (TFrmNotaFiscalEditavel* j = FrmNotaFiscalEditavel()) ImprimeNotaDaJanela(*j);
  // Freed through the event loop because this method is still running on the object; this happens
  // without an invoice window too.
  deleteLater();
}

bool TFrmNotaFiscalEditavelImpressao::ImprimeNotaDaJanela(TFrmNotaFiscalEditavel& Janela) {
  TNotaFiscalSaida& nota = Janela.Nota();
  if (!nota.Tb_NotaSaida.Active() || nota.Tb_NotaSaida.IsEmpty()) return false;
  plat::Connection& c = Janela.Conexao();
  TNotaParaImpressao dados = LeNotaParaImpressao(nota, c);
  if ((dados.CFOPCabecalho == QLatin1String("5929") || dados.CFOPCabecalho == QLatin1String("6929")) &&
      !plat::AskYesNo(PerguntaCfopCupons, plat::DialogKind::Warning))
    return false;
  if (ModoNotaDoMenu && !plat::AskYesNo(PerguntaDadosCorretos)) return false;
  // Only "N" leads to the preview; an empty setting takes the text printout.
  if (Config(c, "IMP_NOTAFISCAL_MATRICIAL") != QLatin1String("N")) {
    // The services page needs both a service on the invoice and the setting "S"; with no services
    // the products page is used whatever the setting says.
    const bool soServicos = !dados.Servicos.empty() && Config(c, "IMPRIME_NF_SOMENTE_SERVICO") == QLatin1String("S");
    const QString recusa = ConfereItensPorPagina(dados, soServicos);
    if (!recusa.isEmpty()) {
      plat::ShowWarning(recusa);
      return false;
    }
    plat::TextPrintJob job(soServicos ? PaginaNotaServicos() : PaginaNotaProdutos());
    job.setPrinter(ImpressoraDoDocumento(QStringLiteral("NFSAIDA")));
    const bool confirmada = Configura() ? Configura()(job, &Janela) : ConfiguraPeloDialogo(job, &Janela);
    if (!confirmada) return false;
    if (soServicos)
      ImprimeNotaServicos(job.document(), dados);
    else
      ImprimeNotaProdutos(job.document(), dados);
    try {
      job.close(&Janela);
    } catch (const plat::PrintError& e) {
      // Nothing reached the printer: nothing is confirmed.
      plat::ShowWarning(QStringLiteral("A Nota Fiscal não foi impressa: ") + QString::fromUtf8(e.what()));
      return false;
    }
  } else {
    TFrmimpNotaFiscal_QReport(dados, c).Visualiza(&Janela);
  }
  const bool fecha = nota.ConcluiImpressao();
  Janela.AtualizaBloqueio();
  if (fecha) Janela.close();
  return true;
}
