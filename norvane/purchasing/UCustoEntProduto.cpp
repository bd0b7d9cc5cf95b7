/*
 * Connects the goods-receipt window to the invoice cost rules. Costing a line reads the header and
 * the current line into plain structures, runs the calculation on them and writes the results back
 * to the datasets; the fiscal cost update gathers product, quantity and real cost from the lines
 * and hands them on. Both hooks are set by a static initializer. Warnings already shown are
 * remembered per window in a map, and a zero-delay timer drops that state, so several calculations
 * in one user action share it.
 */
#include "norvane/purchasing/UCustoEntProduto.h"

#include <QTimer>
#include <map>

#include "norvane/purchasing/UCustoNotaCompra.h"
#include "norvane/purchasing/UEntProduto.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Dialogs.h"

namespace {

const QString kSim = QStringLiteral("S");

struct TExecucaoJanela {
  TExecucaoCusto Execucao;
  bool Mostrando = false;  // a warning box is open (its own event loop runs inside the run)
  bool FimPendente = false;  // the run's end came while the box was open
};

std::map<const QObject*, TExecucaoJanela>& Execucoes() {
  static std::map<const QObject*, TExecucaoJanela> m;
  return m;
}

// Ends the run by erasing its state, so the next costing may warn again. While a box is open the
// erase is put off: the calculation on the stack still holds a reference to this entry, and the
// box's event loop can fire the timer in the middle of it.
void FimDaExecucao(const QObject* Janela) {
  auto it = Execucoes().find(Janela);
  if (it == Execucoes().end()) return;
  if (it->second.Mostrando) {
    // The box's own loop: the run goes on once the box is closed.
    it->second.FimPendente = true;
    return;
  }
  Execucoes().erase(it);
}

// Returns the window's run, creating it when there is none. The reference stays valid while other
// windows are added, because std::map does not move its elements.
TExecucaoCusto& ExecucaoDa(TFrmEntProduto& f) {
  auto it = Execucoes().find(&f);
  if (it != Execucoes().end()) return it->second.Execucao;
  it = Execucoes().emplace(&f, TExecucaoJanela{}).first;
  TExecucaoJanela& j = it->second;
  const QObject* chave = &f;
  j.Execucao.ModoSintegra = f.ModoSintegra();
  j.Execucao.ProcuraMva = ProcuraMvaNoBanco(*f.Tb_ItensNotaCompra.GetConnection());
  j.Execucao.Aviso = [chave](const QString& Texto) {
    auto a = Execucoes().find(chave);
    if (a != Execucoes().end()) a->second.Mostrando = true;
    plat::ShowWarning(Texto);
    // Looked up again after the box: its event loop may have erased the entry, for instance when
    // the window was destroyed.
    a = Execucoes().find(chave);
    if (a == Execucoes().end()) return;
    a->second.Mostrando = false;
    if (a->second.FimPendente) {
      a->second.FimPendente = false;
      QTimer::singleShot(0, const_cast<QObject*>(chave), [chave] { FimDaExecucao(chave); });
    }
  };
  QObject::connect(&f, &QObject::destroyed, [chave] { Execucoes().erase(chave); });
  QTimer::singleShot(0, &f, [chave] { FimDaExecucao(chave); });
  return j.Execucao;
}

QString Letras(const TFrmEntProduto& f, const char* c) { return f.Configuracao(QString::fromLatin1(c)).asString().trimmed(); }
plat::Decimal Numero(const TFrmEntProduto& f, const char* c) { return f.Configuracao(QString::fromLatin1(c)).asDecimal(); }

// The window's own copy of the settings row.
TConfigCustoEntrada ConfigDa(const TFrmEntProduto& f) {
  TConfigCustoEntrada c;
  c.MontanteOuPCusto = Letras(f, "MONTANTE_OU_PCUSTO");
  c.MargemLucro = Numero(f, "MARGEM_LUCRO");
  c.MargemLucroPMin = Numero(f, "MARGEM_LUCROPMIN");
  c.MargemImposto = Numero(f, "MARGEM_IMPOSTO");
  c.MargemDespOperac = Numero(f, "MARGEM_DESPOPERAC");
  c.UsaMargemIndividual = Letras(f, "USA_MARGEM_LUCRO_INDIVID_PROD") == kSim;
  c.UsaTabelaMva = Letras(f, "USA_TABELA_MVA_ENTRDA") == kSim;
  c.MvaUnico = Numero(f, "MVAUNICO");
  c.ChavePrecoCusto = f.Configuracao(QStringLiteral("CRIPTOGRAFIA_PRECOCUSTO")).asString();
  return c;
}

void CustoDaLinha(TFrmEntProduto& f) {
  plat::ClientDataSet& itens = f.Tb_ItensNotaCompra;
  if (!itens.Active() || itens.IsEmpty()) return;
  // A line already applied is read-only outside the Sintegra maintenance.
  if (!f.ModoSintegra() && itens.FieldByName(QStringLiteral("CORRIGIDO")).AsString().trimmed() == kSim) return;
  const plat::Field* sit = itens.FindField(QStringLiteral("SITTRIB"));
  TNotaCompraCusto nota;
  LeCabecalhoNotaCompra(f.Tb_NotaCompra, nota);
  // The structure holds the current line alone, at index 0, while its shares are worked out from
  // the totals stored in the header.
  nota.Linhas.push_back(LeLinhaNotaCompra(itens, sit ? sit->AsString() : QString()));
  if (!LinhaCompleta(nota.Linhas[0])) return;
  LeMargensProduto(*f.Tb_ItensNotaCompra.GetConnection(), nota.Linhas[0]);
  CalculaCustosItem(nota, 0, ConfigDa(f), ExecucaoDa(f));
  // A line already being edited stays in edit for whoever opened it; otherwise the edit is opened
  // and posted here.
  const bool editava = itens.State() != plat::DataSetState::Browse;
  if (!editava) itens.Edit();
  GravaResultadosLinhaNotaCompra(itens, nota.Linhas[0]);
  if (!editava) itens.Post();
  plat::ClientDataSet& cab = f.Tb_NotaCompra;
  if (plat::Field* mva = cab.FindField(QStringLiteral("MVA"))) {
    const plat::Decimal v = nota.Mva.rounded(CasasDinheiro, ArredondamentoCusto);
    // Compared after rounding, so an unchanged MVA does not put the header in edit. A changed one
    // is set here but not posted.
    if (mva->IsNull() || mva->AsDecimal() != v) {
      if (cab.State() == plat::DataSetState::Browse) cab.Edit();
      mva->SetAsDecimal(v);
    }
  }
}

void CustoFiscalDaNota(TFrmEntProduto& f) {
  plat::ClientDataSet& itens = f.Tb_ItensNotaCompra;
  std::vector<TLinhaCustoFiscal> linhas;
  if (itens.Active() && !itens.IsEmpty()) {
    // A pending edit is posted before the walk moves the cursor; the bookmark brings the cursor
    // back.
    if (itens.State() != plat::DataSetState::Browse) itens.Post();
    const auto marca = itens.GetBookmark();
    for (itens.First(); !itens.Eof(); itens.Next())
      if (!itens.FieldByName(QStringLiteral("CDPRODUTO")).IsNull())
        linhas.push_back({itens.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger(),
                          itens.FieldByName(QStringLiteral("QUANT")).AsDecimal(),
                          itens.FieldByName(QStringLiteral("PCUSTO_REAL")).AsDecimal()});
    itens.GotoBookmark(marca);
  }
  const bool agrupar = f.Tb_NotaCompra.Active() && !f.Tb_NotaCompra.IsEmpty() &&
                       f.Tb_NotaCompra.FieldByName(QStringLiteral("AGRUPAR_PRODUTO")).AsString().trimmed() == kSim;
  AtualizarPCustoFiscal(*f.Tb_ItensNotaCompra.GetConnection(), agrupar, linhas);
}

[[maybe_unused]] const bool instalado = [] {
  InstalaCustosNaEntrada();
  return true;
}();

}  // namespace

void InstalaCustosNaEntrada() {
  TFrmEntProduto::CalculaCustosItem() = CustoDaLinha;
  TFrmEntProduto::AtualizaPrecoCustoFiscal() = CustoFiscalDaNota;
}

void EncerraExecucaoCustos(const TFrmEntProduto& Janela) { Execucoes().erase(&Janela); }
