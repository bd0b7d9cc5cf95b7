/*
 * Filters a client dataset in memory from a click on a grid title and shows the condition on a
 * panel. A search first checks the column's title, then asks for a value in a modal dialog, builds
 * the filter text and its readable twin, applies both and records the active column; only then
 * does it look at whether rows are left and try the product fallbacks. A second click on the
 * active column puts the base filter back. The dialogs return their results through the globals
 * below, so these are read once the dialog has closed.
 */
#include "norvane/core/UBuscaNaGrade.h"

#include <QRegularExpression>

#include <QLabel>
#include <QListWidget>
#include <QPointer>

#include "norvane/core/UDigitaBusca.h"
#include "norvane/core/UEscolheCampoConsulta.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/FilterExpression.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Panel.h"

// One set serves every form, so a value here belongs to the latest dialog only; what a form must
// remember between clicks is in the variables it passes by reference.
QString ValorBusca;
QString ValorBusca2;
bool BuscaIntervalo = false;
bool MantemFiltro = false;
int OpcaoConsultaEscolhida = 0;
int ProdutoSimilarEscolhido = 0;
QString TextoFiltroProdutoEscolhido;

const QString MensagemColunaNaoPesquisavel = QStringLiteral("Não é possivel localizar por este dado!") + QChar(13) +
                                             QChar(13) + QStringLiteral("Escolha um campo marcado com [*]");
const QString MensagemDadoNaoEncontrado = QStringLiteral("Dado Não Encontrado");
const QString MensagemColunaNaoOrdenavel = QStringLiteral("Não é possível ordenar por esta Coluna!");

namespace {

// Field name that turns on the product fallbacks; it is compared exactly, letter case included.
const QString kNumOriginal = QStringLiteral("NUMORIGINAL");

// Switches the filter off, sets it and switches it on again. A search compares texts as the
// database's searches do, letter case and accents aside ("jose%" finds "JOSÉ").
void Filtra(plat::ClientDataSet& DataSet, const QString& Filtro) {
  // The case option belongs to the dataset and stays on after the search, because the paths that
  // restore the base filter change only the text.
  DataSet.SetFiltered(false);
  DataSet.SetFilterCaseInsensitive(true);
  DataSet.SetFilter(Filtro);
  DataSet.SetFiltered(true);
}

// Without a grid the field name stands in for the title.
QString TituloDaColuna(plat::DataGrid* Grade, const QString& Campo) {
  return Grade ? TituloSemMarca(Grade->columnTitle(Campo)) : Campo;
}

// "( TITULO = VALOR )": a condition in readable words.
QString Legivel(const QString& Titulo, const char* Operador, const QString& Valor) {
  return QStringLiteral("( ") + Titulo + QLatin1String(Operador) + Valor + QStringLiteral(" )");
}

// A new condition joined to the filter in force: the filter after it, its readable text before.
void JuntaAoFiltroAtual(TFiltroBusca& Busca, const QString& FiltroAtual, const QString& TextoAtual) {
  // With no filter in force the condition stands alone and TextoAtual is dropped, so the readable
  // text gets no dangling " E ".
  if (FiltroAtual.isEmpty()) return;
  Busca.Filtro = FiltroAtual + QStringLiteral(" and ") + Busca.Filtro;
  Busca.Texto = Busca.Texto + QStringLiteral(" E ") + TextoAtual;
}

// The similar-numbers picker for a number that no product carries: loaded with the value and the
// filter; when it offers rows and the user picks one, the grid shows that product.
void EscolheSimilar(plat::ClientDataSet& DataSet, const QString& Valor, const QString& Filtro) {
  // The picker is created and filled by name, so this file does not depend on its class. A picker
  // that could not be created, a missing dataset and an empty one all end in the same warning.
  const QString classe = QStringLiteral("TFrmEscolheSimilaridade");
  QPointer<QWidget> picker = CriaFormulario(classe);
  plat::ClientDataSet* similares = nullptr;
  if (picker) {
    ChamaMetodo(picker, "CarregaSimilares", {Valor, Filtro, QStringLiteral("Num")});
    similares = DataSetPublicado(picker, QStringLiteral("Tb_similaridade"));
  }
  if (!similares || similares->IsEmpty()) {
    if (picker) picker->close();
    plat::ShowWarning(MensagemDadoNaoEncontrado);
    return;
  }
  // Cleared before the picker opens, so leaving it without a choice reads as 0 and not as the
  // product of an earlier search; the grid then stays empty under its filter.
  ProdutoSimilarEscolhido = 0;
  plat::ShowModal(picker);
  if (ProdutoSimilarEscolhido != 0)
    Filtra(DataSet, QStringLiteral("( CDPRODUTO = ") + QString::number(ProdutoSimilarEscolhido) + QStringLiteral(" )"));
}

// What follows a search that left the grid empty: for the original number, the products whose
// grid part number starts with the value, then the similar numbers; otherwise the warning.
void SemResultado(plat::ClientDataSet& DataSet, bool NumOriginal, const QString& Valor, const QString& FiltroSimilar) {
  // Must run after the filter is applied, since the empty dataset is what starts the fallbacks.
  if (!DataSet.IsEmpty()) return;
  if (!NumOriginal) {
    plat::ShowWarning(MensagemDadoNaoEncontrado);
    return;
  }
  if (plat::Connection* conn = DataSet.GetConnection()) {
    // Only enabled products count, and DISTINCT gives one key for a product with several matching
    // grid rows. A text value already ends in "%", and the second one added here matches the same
    // rows.
    const std::vector<plat::Record> linhas = conn->query(
        "SELECT DISTINCT P.CDPRODUTO FROM PRODUTO P LEFT JOIN PRODUTOGRADE G ON G.CDPRODUTO = P.CDPRODUTO "
        "WHERE G.NUMORIGINAL LIKE :PNUMORIGINAL AND P.HABILITADO = 'S'",
        {{"PNUMORIGINAL", Valor + QLatin1Char('%')}});
    if (!linhas.empty()) {
      std::vector<QString> chaves;
      for (const plat::Record& r : linhas) chaves.push_back(r[0].asString());
      // Replaces the filter that found nothing instead of joining it, as that condition would
      // exclude these products again.
      Filtra(DataSet, FiltroProdutosPorChave(chaves));
    }
  }
  // Checked again because the dataset can still be empty in three cases: no connection, no part
  // number found, or products found that are not among its rows.
  if (DataSet.IsEmpty()) EscolheSimilar(DataSet, Valor, FiltroSimilar);
}

// The value dialog for a column; true when a value was typed (ValorBusca not empty).
bool DigitaBusca(const QString& Titulo, const plat::Field& Campo) {
  // The result is judged by ValorBusca alone, so the dialog has to leave it empty when the user
  // gives up.
  auto* dialogo = new TFrmDigitaBusca;
  dialogo->PreparaBusca(Titulo, Campo.DataType(), Campo.Size());
  plat::ShowModal(dialogo);
  return !ValorBusca.isEmpty();
}

}  // namespace

// Removes each "*" in the title, not just the one at the end.
QString TituloSemMarca(const QString& Titulo) {
  QString t = Titulo;
  t.remove(QLatin1Char('*'));
  return t;
}

// The length decides for Char and VarChar: a VarChar of 40 is searched with "like", a Char of 1
// with "=". A text blob is searched with "like" at whatever size.
bool BuscaPorTexto(plat::SqlType Tipo, int Tamanho) {
  using T = plat::SqlType;
  if (Tipo == T::TextBlob) return true;
  return (Tipo == T::Char || Tipo == T::VarChar) && Tamanho > 1;
}

// CampoTexto wins over Intervalo, so a text column never gives an interval. Example: field
// CDGRUPO, title "GRUPO*", value 15, with "( ATIVO = 'S' )" in force and "( ATIVO = S )" as its
// text, gives the filter "( ATIVO = 'S' ) and ( CDGRUPO =  15 )" and the readable "( GRUPO = 15 )
// E ( ATIVO = S )".
TFiltroBusca MontaFiltroBusca(const QString& Campo, const QString& Titulo, bool CampoTexto, const QString& Valor,
                              const QString& Valor2, bool Intervalo, const QString& FiltroAtual,
                              const QString& TextoAtual) {
  const QString t = TituloSemMarca(Titulo);
  QString v = Valor, v2 = Valor2;
  // The "%" goes from the readable copies only; the filter below uses Valor and Valor2 untouched.
  v.remove(QLatin1Char('%'));
  v2.remove(QLatin1Char('%'));
  TFiltroBusca f;
  if (CampoTexto) {
    f.Filtro = QStringLiteral("( ") + Campo + QStringLiteral(" like ") + plat::QuotedFilterValue(Valor) + QStringLiteral(" )");
    f.Texto = Legivel(t, " = ", v);
  } else if (Intervalo) {
    // Both ends belong to the interval. They go in unquoted because the caller passes them in
    // filter form; quoting them here would double the quotes.
    f.Filtro = QStringLiteral("(( ") + Campo + QStringLiteral(" >= ") + QStringLiteral(" ") + Valor +
               QStringLiteral(" ) and ( ") + Campo + QStringLiteral(" <= ") + QStringLiteral(" ") + Valor2 +
               QStringLiteral(" )) ");
    f.Texto = Legivel(t, " >= ", v) + QStringLiteral(" E ") + Legivel(t, " <= ", v2);
  } else {
    f.Filtro = QStringLiteral("( ") + Campo + QStringLiteral(" = ") + QStringLiteral(" ") + Valor + QStringLiteral(" )");
    f.Texto = Legivel(t, " = ", v);
  }
  JuntaAoFiltroAtual(f, FiltroAtual, TextoAtual);
  return f;
}

// With no keys the term "= 0" takes the place of an empty condition, so the grid shows no rows,
// provided that none has key 0. The outer parentheses hold the OR terms together when the result
// is joined to another filter with "and".
QString CondicaoChavesLookup(const QString& CamposChave, const std::vector<QString>& Chaves) {
  QString termos;
  if (Chaves.empty()) {
    termos = CamposChave + QStringLiteral(" = 0");
  } else {
    for (const QString& chave : Chaves) {
      if (!termos.isEmpty()) termos += QStringLiteral(" OR ");
      termos += QStringLiteral("( ") + CamposChave + QStringLiteral(" = ") + plat::QuotedFilterValue(chave) + QStringLiteral(" )");
    }
  }
  return QStringLiteral("( ") + termos + QStringLiteral(" )");
}

// An empty list gives an empty text, which restricts nothing, so SemResultado calls this only when
// it has at least one key.
QString FiltroProdutosPorChave(const std::vector<QString>& Chaves) {
  QString filtro;
  for (const QString& chave : Chaves) {
    if (!filtro.isEmpty()) filtro += QStringLiteral(" OR ");
    filtro += QStringLiteral("( CDPRODUTO = ") + plat::QuotedFilterValue(chave) + QStringLiteral(" )");
  }
  return filtro;
}

// A null widget or one of another kind gives an empty text, and the setter below ignores it, so a
// form without a panel can still search.
QString LegendaDoPainel(const QWidget* Painel) {
  if (auto* p = qobject_cast<const plat::Panel*>(Painel)) return p->caption();
  if (auto* l = qobject_cast<const QLabel*>(Painel)) return l->text();
  return QString();
}

void DefineLegendaDoPainel(QWidget* Painel, const QString& Texto) {
  if (auto* p = qobject_cast<plat::Panel*>(Painel))
    p->setCaption(Texto);
  else if (auto* l = qobject_cast<QLabel*>(Painel))
    l->setText(Texto);
}

// The title alone decides and the dataset is not consulted: "NOME*" is accepted, "NOME" is
// refused, and so is any column when there is no grid.
bool ColunaPesquisavel(const QString& Campo, plat::ClientDataSet&, plat::DataGrid* Grade) {
  const QString titulo = Grade ? Grade->columnTitle(Campo) : QString();
  if (!titulo.isEmpty() && titulo.endsWith(QLatin1Char('*'))) return true;
  plat::ShowWarning(MensagemColunaNaoPesquisavel);
  return false;
}

void OrdenaPorColuna(const QString& Campo, plat::ClientDataSet& DataSet) {
  // Campo may list several fields, as in "CDGRUPO;NOME". Each is checked before the order is
  // touched, so one unsuitable name leaves the present order whole.
  for (const QString& nome : Campo.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const plat::Field* f = DataSet.FindField(nome.trimmed());
    if (!f) return;  // a name the dataset does not have: nothing to sort by
    if (f->IsCalculated() || f->IsLookup()) {
      plat::ShowWarning(MensagemColunaNaoOrdenavel);
      return;
    }
  }
  try {
    DataSet.SetIndexFieldNames(Campo);
  } catch (const plat::DataSetError&) {
    // any other refusal leaves the order as it was
  }
}

void OrdenaPelaConsulta(const QString& Campo, plat::ClientDataSet& DataSet) {
  const plat::Field* f = DataSet.FindField(Campo.trimmed());
  if (!f || !DataSet.Active()) return;
  if (f->IsCalculated() || f->IsLookup()) {
    plat::ShowWarning(MensagemColunaNaoOrdenavel);
    return;
  }
  // The last ORDER BY outside parentheses is the list's own.
  const QString sql = DataSet.CommandText();
  // Counting parentheses skips the ORDER BY of a subquery, which is met at depth 1 or more. The
  // match wants the two words with one blank between them; at stays -1 when the statement has no
  // order of its own.
  int depth = 0, at = -1;
  for (int i = 0; i < sql.size(); ++i) {
    const QChar c = sql.at(i);
    if (c == QLatin1Char('(')) ++depth;
    else if (c == QLatin1Char(')')) --depth;
    else if (depth == 0 && sql.mid(i, 8).compare(QLatin1String("ORDER BY"), Qt::CaseInsensitive) == 0) at = i;
  }
  QString base = at >= 0 ? sql.left(at).trimmed() : sql.trimmed();
  QString ordem = at >= 0 ? sql.mid(at + 8).trimmed() : QString();
  // A column's order asked before gives way to the new one.
  static const QRegularExpression antes(QStringLiteral("^\\d+\\s*,\\s*"));
  // Drops the leading position put there by an earlier click, so positions do not pile up: "2,
  // NOME" becomes "NOME", and a click on the first column then gives "ORDER BY 1, NOME".
  ordem.remove(antes);
  // Index counts from 0 and SQL positions from 1. This holds only while the dataset's fields are
  // in the order of the select list.
  const QString posicao = QString::number(f->Index() + 1);
  // Keeps the same position from being named twice: the second column over "ORDER BY 2" gives "2"
  // again, not "2, 2".
  if (ordem == posicao) ordem.clear();
  // An in-memory order would rearrange the rows and hide the one asked of the database.
  DataSet.SetIndexFieldNames(QString());
  DataSet.SetCommandText(base + QStringLiteral(" ORDER BY ") + posicao + (ordem.isEmpty() ? QString() : QStringLiteral(", ") + ordem));
  DataSet.Close();
  DataSet.Open();
}

// ColunaBuscaAtiva works as the switch: equal to Campo it ends the search, otherwise a new one
// starts. The column is put in order in both cases, even after a dialog left with Esc.
void BuscaNaGrade(plat::ClientDataSet& DataSet, const QString& Campo, QString& ColunaBuscaAtiva, QString& FiltroBase,
                  QString& TextoBase, QWidget* Painel, plat::DataGrid* Grade,
                  const std::function<void(const QString&)>& Ordena) {
  if (!ColunaPesquisavel(Campo, DataSet, Grade)) return;
  if (ColunaBuscaAtiva == Campo) {
    // The active column again: the search ends.
    DataSet.SetFilter(FiltroBase);
    DataSet.SetFiltered(true);
    ColunaBuscaAtiva.clear();
    DefineLegendaDoPainel(Painel, TextoBase);
    TextoFiltroProdutoEscolhido = TextoBase;
  } else {
    // Reset so that an interval chosen in an earlier search does not carry over to this column.
    BuscaIntervalo = false;
    if (DigitaBusca(TituloDaColuna(Grade, Campo), DataSet.FieldByName(Campo))) {
      // With "( NOME like 'JOA%' )" in force, a search for group 15 keeps both conditions when
      // MantemFiltro is on; when it is off, it starts from the base filter and the name condition
      // goes. Ending the search removes both either way.
      if (MantemFiltro)
        AplicaFiltroBusca(DataSet, Campo, ValorBusca, ValorBusca2, DataSet.Filter(), LegendaDoPainel(Painel),
                          ColunaBuscaAtiva, Painel, Grade, BuscaIntervalo);
      else
        AplicaFiltroBusca(DataSet, Campo, ValorBusca, ValorBusca2, FiltroBase, TextoBase, ColunaBuscaAtiva, Painel,
                          Grade, BuscaIntervalo);
    }
  }
  if (Ordena)
    Ordena(Campo);
  else
    OrdenaPorColuna(Campo, DataSet);
}

void AplicaFiltroBusca(plat::ClientDataSet& DataSet, const QString& Campo, const QString& Valor,
                       const QString& Valor2, const QString& FiltroAtual, const QString& TextoAtual,
                       QString& ColunaBuscaAtiva, QWidget* Painel, plat::DataGrid* Grade, bool Intervalo) {
  const plat::Field* f = DataSet.FindField(Campo);
  // A field the dataset does not have counts as not being text and gets an equality.
  const bool texto = f && BuscaPorTexto(f->DataType(), f->Size());
  const TFiltroBusca busca =
      MontaFiltroBusca(Campo, TituloDaColuna(Grade, Campo), texto, Valor, Valor2, Intervalo, FiltroAtual, TextoAtual);
  Filtra(DataSet, busca.Filtro);
  DefineLegendaDoPainel(Painel, busca.Texto);
  // Set even when no row matches, and before the fallbacks open their windows, so the next click
  // on this title restores the base filter.
  ColunaBuscaAtiva = Campo;
  SemResultado(DataSet, Campo == kNumOriginal, Valor, busca.Filtro);
}

void BuscaNaGradeLookup(plat::ClientDataSet& DataSet, plat::ClientDataSet& DataSetLookup, const QString& Campo,
                        const TCampoLookup& Lookup, QString& ColunaBuscaAtiva, QString& FiltroBase,
                        QString& TextoBase, QWidget* Painel, plat::DataGrid* Grade) {
  if (!ColunaPesquisavel(Campo, DataSet, Grade)) return;
  if (ColunaBuscaAtiva == Campo) {
    // Unlike the ordinary search, ending this one returns without sorting the rows.
    DataSetLookup.SetFiltered(false);
    DataSet.SetFilter(FiltroBase);
    DataSet.SetFiltered(true);
    ColunaBuscaAtiva.clear();
    DefineLegendaDoPainel(Painel, TextoBase);
    TextoFiltroProdutoEscolhido = TextoBase;
    return;
  }
  if (DigitaBusca(TituloDaColuna(Grade, Campo), DataSet.FieldByName(Campo))) {
    if (MantemFiltro)
      AplicaFiltroBuscaLookup(DataSet, DataSetLookup, Lookup, Campo, ValorBusca, DataSet.Filter(),
                              LegendaDoPainel(Painel), ColunaBuscaAtiva, Painel, Grade);
    else
      AplicaFiltroBuscaLookup(DataSet, DataSetLookup, Lookup, Campo, ValorBusca, FiltroBase, TextoBase,
                              ColunaBuscaAtiva, Painel, Grade);
  }
  // OrdenaPorColuna refuses a lookup field, so the rows are sorted by the key behind it: they come
  // in key order, not in the order of the names shown.
  OrdenaPorColuna(Lookup.CamposChave, DataSet);
}

void AplicaFiltroBuscaLookup(plat::ClientDataSet& DataSet, plat::ClientDataSet& DataSetLookup,
                             const TCampoLookup& Lookup, const QString& Campo, const QString& Valor,
                             const QString& FiltroAtual, const QString& TextoAtual, QString& ColunaBuscaAtiva,
                             QWidget* Painel, plat::DataGrid* Grade) {
  // The lookup rows whose shown value is like the value, and their keys.
  Filtra(DataSetLookup, QStringLiteral("( ") + Lookup.CampoResultado + QStringLiteral(" like ") +
                            plat::QuotedFilterValue(Valor) + QStringLiteral(" )"));
  std::vector<QString> chaves;
  // Keeps controls bound to the lookup dataset from following the walk through its rows.
  DataSetLookup.DisableControls();
  for (DataSetLookup.First(); !DataSetLookup.Eof(); DataSetLookup.Next())
    chaves.push_back(DataSetLookup.FieldByName(Lookup.CamposChaveLookup).AsString());
  DataSetLookup.EnableControls();
  QString v = Valor;
  v.remove(QLatin1Char('%'));
  TFiltroBusca busca{CondicaoChavesLookup(Lookup.CamposChave, chaves), Legivel(TituloDaColuna(Grade, Campo), " = ", v)};
  JuntaAoFiltroAtual(busca, FiltroAtual, TextoAtual);
  // Only after the keys are collected, and before the grid is filtered, so the lookup has all its
  // rows again when the grid shows its values.
  DataSetLookup.SetFiltered(false);
  Filtra(DataSet, busca.Filtro);
  DefineLegendaDoPainel(Painel, busca.Texto);
  ColunaBuscaAtiva = Campo;
  // The field shown decides on the fallbacks here, not the grid's column name, and the
  // similar-numbers picker gets no filter.
  SemResultado(DataSet, Lookup.CampoResultado == kNumOriginal, Valor, QString());
}

void EscolheColunaBusca(plat::DataGrid* Grade, QString& ColunaBuscaAtiva) {
  if (!Grade) return;
  const QStringList campos = Grade->columnFields();
  auto* lista = new TFrmEscolheCampoConsulta;
  lista->ListBox1->addItem(QStringLiteral("MOSTRAR TODOS"));
  lista->ListBox1->addItem(QString(45, QLatin1Char('-')));
  for (const QString& campo : campos) lista->ListBox1->addItem(TituloSemMarca(Grade->columnTitle(campo)));
  // Preset to -1, so a list closed without a choice does nothing.
  OpcaoConsultaEscolhida = -1;
  plat::ShowModal(lista);
  const int opcao = OpcaoConsultaEscolhida;
  if (opcao == 0) {
    if (campos.isEmpty()) return;
    // The first column becomes the active one, so its title click ends the search in force.
    ColunaBuscaAtiva = campos.first();
    Grade->clickTitle(campos.first());
  } else if (opcao >= 2 && opcao - 2 < campos.size()) {
    Grade->clickTitle(campos.at(opcao - 2));
  }
}
