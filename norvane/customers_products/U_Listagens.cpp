/*
 * Turns dataset rows into printable listings and gives listing windows helpers for product
 * filters, typed periods, export copies and total labels. A listing is first built as a complete
 * document from a description and a dataset, then handed over separately to a preview, the printer
 * or a replacement destination. That destination is shared by the whole process, so setting it
 * affects every later output. Code that walks a caller's dataset does so under a guard that puts
 * its current row back.
 */
#include "norvane/customers_products/U_Listagens.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/customers_products/UFiltroProduto.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"
#include "platform/data/Field.h"
#include "platform/db/Connection.h"
#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"
#include "platform/print/LayoutOutput.h"
#include "platform/print/PrintError.h"
#include "platform/print/RowSource.h"
#include "platform/sys/Clock.h"

namespace {

// Holds the replacement output in a function-local static, created on first use. While it is
// empty, documents go to the preview or the printer.
TDestinoImpressao& Destino() {
  static TDestinoImpressao destino;
  return destino;
}

const plat::LayoutFont kFonte{QStringLiteral("Arial"), 8};
const plat::LayoutFont kNegrito{QStringLiteral("Arial"), 8, true};

// The current row of a dataset, kept while its rows are walked.
class TPercorre {
 public:
  // The bookmark is taken before any movement, and bound controls stay disabled during the walk so
  // they don't follow each row.
  explicit TPercorre(plat::ClientDataSet& ds) : ds_(ds), marca_(ds.GetBookmark()) { ds_.DisableControls(); }
  ~TPercorre() {
    // Runs on exceptions too. The row is restored before controls are enabled again; a bookmark
    // that is no longer valid is skipped.
    if (ds_.BookmarkValid(marca_)) ds_.GotoBookmark(marca_);
    ds_.EnableControls();
  }

 private:
  plat::ClientDataSet& ds_;
  plat::ClientDataSet::Bookmark marca_;
};

}  // namespace

void DefineDestinoImpressao(TDestinoImpressao D) { Destino() = std::move(D); }

// A set destination replaces both preview and printing. Pai matters only to the preview.
void MostraImpressao(const plat::LayoutDocument& Documento, const QString& Caption, bool Direta, QWidget* Pai) {
  if (Destino()) {
    Destino()(Caption, Documento, Direta);
    return;
  }
  if (!Direta) {
    plat::LayoutOutput::preview(Documento, Pai, Caption);
    return;
  }
  // A print failure ends in a message here, so the caller gets no sign of it.
  try {
    plat::LayoutOutput::print(Documento);
  } catch (const plat::PrintError& e) {
    plat::ShowError(QString::fromUtf8(e.what()));
  }
}

plat::LayoutDocument MontaRelatorioListagem(const TRelatorioListagem& R, plat::ClientDataSet& Linhas) {
  QStringList campos;
  // A column without a field still gets its heading and width, leaving blank cells, but asks the
  // dataset for nothing.
  for (const auto& c : R.Colunas)
    if (!c.Campo.isEmpty()) campos << c.Campo;
  plat::TableRows linhas(campos);
  // A closed dataset gives a listing without detail rows instead of an error.
  if (Linhas.Active()) {
    TPercorre guarda(Linhas);
    for (Linhas.First(); !Linhas.Eof(); Linhas.Next()) {
      QVariantList v;
      // Rows carry the display text, so each field's own formatting reaches the paper.
      for (const QString& c : campos) v << Linhas.FieldByName(c).DisplayText();
      linhas.addRow(v);
    }
  }
  const QString data = plat::Clock::Date().toString(QStringLiteral("dd/MM/yyyy"));
  const QString hora = plat::Clock::Time().toString(QStringLiteral("hh:mm:ss"));
  const std::vector<TColunaListagem> colunas = R.Colunas;
  const bool regrado = R.Regrado;
  const plat::LayoutFont fonte = kFonte.sized(R.TamanhoFonte), negrito = kNegrito.sized(R.TamanhoFonte);

  plat::BandedReport r(
      plat::PageSetup::a4(R.Paisagem ? plat::Orientation::Landscape : plat::Orientation::Portrait)
          .withMargins(10, 10, 10, 10));
  // The rows are passed by address, so linhas has to outlive the build() call at the end.
  r.setRows(&linhas);
  r.pageHeader.heightMm = 6;
  r.pageHeader.draw = [data, hora](plat::LayoutCanvas& p, const plat::BandInfo& b) {
    p.text({0, 4}, QStringLiteral("Data ") + data + QStringLiteral("   Hora ") + hora, kFonte);
    p.variableText({b.widthMm, 4}, QStringLiteral("Página {page}"), kFonte, plat::HAlign::Right);
  };
  // The band grows 5 mm per subtitle. With two, it is 24 mm high and the lines sit at 16 and 21.
  r.title.heightMm = 14 + 5.0 * double(R.Subtitulos.size());
  r.title.draw = [R](plat::LayoutCanvas& p, const plat::BandInfo& b) {
    p.text({b.widthMm / 2, 5}, R.Empresa, kNegrito.sized(11), plat::HAlign::Center);
    p.text({b.widthMm / 2, 11}, R.Titulo, kNegrito.sized(11), plat::HAlign::Center);
    double y = 16;
    for (const QString& s : R.Subtitulos) {
      p.text({0, y}, s, kFonte);
      y += 5;
    }
  };
  r.columnHeader.heightMm = 6;
  r.columnHeader.draw = [colunas, negrito](plat::LayoutCanvas& p, const plat::BandInfo& b) {
    double x = 0;
    for (const auto& c : colunas) {
      // Text keeps 1 mm from the column edge: a column starting at 30 with width 20 puts left text
      // at 31 and right-aligned text at 49. The detail band uses the same sums, which keeps
      // headings and values aligned.
      p.text({c.Direita ? x + c.Largura - 1 : x + 1, 4}, c.Titulo, negrito,
             c.Direita ? plat::HAlign::Right : plat::HAlign::Left);
      x += c.Largura;
    }
    p.horizontalLine(0, b.widthMm, 5.5);
  };
  r.detail.heightMm = 5;
  r.detail.draw = [colunas, regrado, fonte](plat::LayoutCanvas& p, const plat::BandInfo& b) {
    double x = 0;
    for (const auto& c : colunas) {
      if (!c.Campo.isEmpty())
        p.text({c.Direita ? x + c.Largura - 1 : x + 1, 3.6}, b.value(c.Campo).toString(), fonte,
               c.Direita ? plat::HAlign::Right : plat::HAlign::Left);
      if (regrado) p.verticalLine(x, 0, 5);
      x += c.Largura;
    }
    if (regrado) {
      // The loop draws only left edges; x now stands at the right edge of the last column.
      p.verticalLine(x, 0, 5);
      p.horizontalLine(0, x, 5);
    }
  };
  if (!R.Fechamento.isEmpty()) {
    const QString fechamento = R.Fechamento;
    r.summary.heightMm = 10;
    r.summary.draw = [fechamento](plat::LayoutCanvas& p, const plat::BandInfo& b) {
      p.horizontalLine(0, b.widthMm, 1);
      p.text({0, 6}, fechamento, kNegrito);
    };
  }
  return r.build();
}

// Origem and Destino must be different datasets, because Destino is closed and its structure
// cleared before Origem is read.
void CopiaLinhasParaExportacao(plat::ClientDataSet& Origem, const QStringList& Campos, plat::ClientDataSet& Destino,
                               const std::function<QString(const QString&)>& Titulo) {
  Destino.Close();
  Destino.ClearFieldDefs();
  for (const QString& c : Campos) {
    const plat::Field& f = Origem.FieldByName(c);
    Destino.AddFieldDef(f.FieldName(), f.DataType(), f.Size(), f.Scale());
  }
  Destino.CreateDataSet();
  for (const QString& c : Campos) {
    plat::Field& f = Destino.FieldByName(c);
    const QString t = Titulo ? Titulo(c) : QString();
    // An empty or absent title falls back to the field name.
    f.SetDisplayLabel(t.isEmpty() ? c : t);
    f.SetDisplayFormat(Origem.FieldByName(c).DisplayFormat());
  }
  {
    TPercorre guarda(Origem);
    for (Origem.First(); !Origem.Eof(); Origem.Next()) {
      Destino.Append();
      for (const QString& c : Campos) Destino.FieldByName(c).SetValue(Origem.FieldByName(c).AsValue());
      Destino.Post();
    }
  }
  // Folds the appended rows into the base data, so the copy doesn't start with pending changes.
  Destino.MergeChangeLog();
  Destino.First();
}

// The dialog leaves its result in globals, read after it closes. On false, Filtro, Texto, the list
// and the panel stay untouched.
bool EscolheFiltroProduto(plat::Connection& Conexao, plat::ClientDataSet& Lista, QString& Filtro, QString& Texto,
                          QWidget* Painel) {
  plat::ShowModal(new TFrmFiltro_produto(&Conexao));
  if (FiltroProdutoDefinido != 1) return false;
  Filtro = FiltroProdutoEscolhido.TextoFiltro();
  Texto = TextoFiltroProdutoEscolhido;
  AplicaFiltroProdutoNaLista(Lista, Filtro);
  if (Painel) DefineLegendaDoPainel(Painel, Texto);
  return true;
}

void AplicaFiltroProdutoNaLista(plat::ClientDataSet& Lista, const QString& Filtro) {
  // Nothing is remembered for a closed list; the filter has to be applied again after opening.
  if (!Lista.Active()) return;
  Lista.SetFilter(Filtro);
  Lista.SetFiltered(!Filtro.isEmpty());
}

// Slashes left by a date mask don't count as input, so "  /  /    " is empty.
bool DataVaziaNaEdicao(const QLineEdit* e) { return QString(e->text()).remove(QLatin1Char('/')).trimmed().isEmpty(); }

QDate DataDaEdicao(const QLineEdit* e) { return QDate::fromString(e->text().trimmed(), QStringLiteral("dd/MM/yyyy")); }

// Inicio and Fim are assigned before validation, so use them only after true. Equal dates pass as
// a one-day period.
bool LePeriodo(const QLineEdit* De, const QLineEdit* Ate, const QString& MensagemFaltando, QDate& Inicio, QDate& Fim) {
  if (DataVaziaNaEdicao(De) || DataVaziaNaEdicao(Ate)) {
    plat::ShowWarning(MensagemFaltando);
    return false;
  }
  Inicio = DataDaEdicao(De);
  Fim = DataDaEdicao(Ate);
  if (!Inicio.isValid() || !Fim.isValid()) {
    plat::ShowWarning(QStringLiteral("Data inválida!"));
    return false;
  }
  if (Inicio > Fim) {
    plat::ShowWarning(QStringLiteral("A data inicial é maior que a data final!"));
    return false;
  }
  return true;
}

// Both labels belong to Pai. The returned one starts blank for the caller to fill, and can be
// found by its object name.
QLabel* NovoTotal(QBoxLayout* Layout, QWidget* Pai, const char* Rotulo, const char* Nome) {
  Layout->addWidget(new QLabel(QString::fromUtf8(Rotulo), Pai));
  auto* l = new QLabel(Pai);
  l->setObjectName(QString::fromLatin1(Nome));
  Layout->addWidget(l);
  return l;
}
