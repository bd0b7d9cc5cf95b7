/*
 * Stateless helpers for the purchasing registers: a call works on the connection, dataset, text or
 * widgets it is given, and nothing is kept between calls. The key, switch and document routines
 * are small pipelines, where one overload or check feeds the next and absence comes back as empty
 * text. The field builders follow one pattern: create the control, name it, bind it to a data
 * source and column, and put it in the form layout, with Linha making the label where there is
 * one. The main window is reached through FrmPrincipal, which may be null.
 */
#include "norvane/purchasing/U_CadastrosCompras.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_Documentos.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"

namespace {

// Alphabetical, and PreencheListaEstados passes the codes on in this order.
const char* const kEstados[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                                "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

// The line of a field: its label (kept for the registers that rename it) and the control.
QLabel* Linha(QWidget* Pai, QFormLayout* Linhas, const char* Nome, const QString& Rotulo, QWidget* Controle) {
  // The label's object name derives from the control's: a control named "Nome" gets the label
  // "Lb_Nome", so renaming a control also changes the name its label is found by.
  auto* l = new QLabel(Rotulo, Pai);
  l->setObjectName(QStringLiteral("Lb_") + QString::fromLatin1(Nome));
  Linhas->addRow(l, Controle);
  return l;
}

}  // namespace

// The name is spliced into the SQL text because a procedure name cannot be bound as a parameter,
// so it has to be a plain identifier. No inputs are passed.
plat::Statement PreparaChaveDoProcedimento(plat::Connection& Conexao, const QString& Procedimento) {
  return Conexao.prepare(QStringLiteral("EXECUTE PROCEDURE %1").arg(Procedimento).toStdString());
}

// Each call runs the procedure again, so a caller that needs the same key twice must keep the
// result.
int ChaveDoProcedimento(plat::Statement& Procedimento, const char* Saida) {
  return int(Procedimento.execute().outputs[Saida].asInt());
}

int ChaveDoProcedimento(plat::Connection& Conexao, const QString& Procedimento, const char* Saida) {
  plat::Statement p = PreparaChaveDoProcedimento(Conexao, Procedimento);
  return ChaveDoProcedimento(p, Saida);
}

// With no main window the answer is empty text, the same as for a missing row.
QString ValorDaChave(const QString& NomeCampo) { return FrmPrincipal ? FrmPrincipal->LeConfigUsa(NomeCampo) : QString(); }

// The comparison is exact, so "s", an empty value or a missing main window all read as off.
bool ChaveLigada(const QString& NomeCampo) { return ValorDaChave(NomeCampo) == QLatin1String("S"); }

// The table is tested first because opening a query on a missing table would fail. Only the first
// row is read, so the ORDER BY of Consulta decides which use is reported. Campo should be a column
// that matching rows fill in, since empty text also means that no row was found.
QString PrimeiroUso(plat::Connection& Conexao, const QString& Tabela, const QString& Consulta, const plat::Value& Codigo,
                    const QString& Campo) {
  if (!TabelaExiste(Conexao, Tabela)) return {};
  plat::ClientDataSet uso(&Conexao, QStringLiteral("Q_CONSULTA"));
  uso.SetCommandText(Consulta);
  uso.ParamByName(QStringLiteral("CODIGO")) = Codigo;
  uso.Open();
  return uso.IsEmpty() ? QString() : uso.FieldByName(Campo).AsString();
}

// The order of the tests matters: "123.456.78_-01" is Incompleto because of the underscore, before
// any check digit is looked at. TamanhoMinimo decides whether bare digits are accepted: with 14, a
// CPF typed as 11 digits is already incomplete.
TResultadoDocumento VerificaDocumento(const QString& Texto, bool Fisica, int TamanhoMinimo) {
  if (TemEspaco(Texto, Texto.size()) || Texto.contains(QLatin1Char('_')) || Texto.size() < TamanhoMinimo)
    return TResultadoDocumento::Incompleto;
  const int digitos = Fisica ? 11 : 14;
  // Length alone cannot tell bare digits from a mask: a masked CPF has 14 characters, as many as
  // an unmasked CNPJ. Hence the text must also equal its own digits.
  const bool soDigitos = Texto.size() == digitos && EhNumerico(Texto) && SoNumeros(Texto) == Texto;
  const QString numero = soDigitos ? Texto : (Fisica ? TiraMascaraCPF(Texto) : TiraMascaraCNPJ(Texto));
  const bool valido = Fisica ? ValidaCPF(numero) : ValidaCNPJ(numero);
  return valido ? TResultadoDocumento::Valido : TResultadoDocumento::Invalido;
}

QString DocumentoComMascara(const QString& Texto, bool Fisica) {
  const int digitos = Fisica ? 11 : 14;
  // Text that is already masked fails the digit test and comes back unchanged, so a second call
  // does no harm. "12345678901" as a CPF becomes "123.456.789-01".
  if (Texto.size() != digitos || SoNumeros(Texto) != Texto) return Texto;
  if (!Fisica) return MascaraCNPJ(Texto);
  return Texto.left(3) + QLatin1Char('.') + Texto.mid(3, 3) + QLatin1Char('.') + Texto.mid(6, 3) + QLatin1Char('-') +
         Texto.mid(9, 2);
}

void PreencheListaTipoPessoa(plat::ClientDataSet& Lista) {
  PreencheListaFixa(Lista, {{QStringLiteral("F"), QStringLiteral("FÍSICA")}, {QStringLiteral("J"), QStringLiteral("JURÍDICA")}});
}

void PreencheListaEstados(plat::ClientDataSet& Lista) {
  std::vector<std::pair<QString, QString>> ufs;
  for (const char* uf : kEstados) ufs.emplace_back(QString::fromLatin1(uf), QString::fromLatin1(uf));
  PreencheListaFixa(Lista, ufs);
}

// A Largura of zero or less sets no length limit. Typed text is forced to upper case. Pai owns the
// control, so the returned pointer must not be deleted by the caller.
plat::DBEdit* CampoTexto(QWidget* Pai, QFormLayout* Linhas, plat::DataSource* Fonte, const char* Nome,
                         const QString& Rotulo, const char* Campo, int Largura, QLabel** RotuloCriado) {
  auto* e = new plat::DBEdit(Pai);
  e->setObjectName(QString::fromLatin1(Nome));
  e->setDataSource(Fonte);
  e->setDataField(QString::fromLatin1(Campo));
  e->setCharCase(plat::CharCase::Upper);
  if (Largura > 0) e->setMaxLength(Largura);
  QLabel* l = Linha(Pai, Linhas, Nome, Rotulo, e);
  if (RotuloCriado) *RotuloCriado = l;
  return e;
}

// Two sources meet here: Fonte and Campo tie the combo to the row being edited, while Lista, Chave
// and Mostra describe the choices offered.
plat::DBLookupCombo* CampoLista(QWidget* Pai, QFormLayout* Linhas, plat::DataSource* Fonte, const char* Nome,
                                const QString& Rotulo, const char* Campo, plat::DataSource* Lista, const QString& Chave,
                                const QString& Mostra, QLabel** RotuloCriado) {
  auto* c = new plat::DBLookupCombo(Pai);
  c->setObjectName(QString::fromLatin1(Nome));
  c->setDataSource(Fonte);
  c->setDataField(QString::fromLatin1(Campo));
  c->setLookup(Lista, Chave, Mostra);
  QLabel* l = Linha(Pai, Linhas, Nome, Rotulo, c);
  if (RotuloCriado) *RotuloCriado = l;
  return c;
}

plat::DBDateEdit* CampoData(QWidget* Pai, QFormLayout* Linhas, plat::DataSource* Fonte, const char* Nome,
                            const QString& Rotulo, const char* Campo) {
  auto* d = new plat::DBDateEdit(Pai);
  d->setObjectName(QString::fromLatin1(Nome));
  d->setDataSource(Fonte);
  d->setDataField(QString::fromLatin1(Campo));
  Linha(Pai, Linhas, Nome, Rotulo, d);
  return d;
}

// The text belongs to the check box itself, so Linha is not used: the box spans the row and no
// "Lb_" label exists to look up.
plat::DBCheckBox* CampoMarca(QWidget* Pai, QFormLayout* Linhas, plat::DataSource* Fonte, const char* Nome,
                             const QString& Texto, const char* Campo) {
  auto* c = new plat::DBCheckBox(Texto, Pai);
  c->setObjectName(QString::fromLatin1(Nome));
  c->setDataSource(Fonte);
  c->setDataField(QString::fromLatin1(Campo));
  Linhas->addRow(c);
  return c;
}

plat::DBCurrencyEdit* CampoValor(QWidget* Pai, QFormLayout* Linhas, plat::DataSource* Fonte, const char* Nome,
                                 const QString& Rotulo, const char* Campo) {
  auto* v = new plat::DBCurrencyEdit(Pai);
  v->setObjectName(QString::fromLatin1(Nome));
  v->setDataSource(Fonte);
  v->setDataField(QString::fromLatin1(Campo));
  Linha(Pai, Linhas, Nome, Rotulo, v);
  return v;
}

// The layout returned is the one inside the box. Pass it as Linhas to the builders that follow, or
// their fields land on the page outside the group.
QFormLayout* Grupo(QWidget* Pai, QFormLayout* Linhas, const char* Nome, const QString& Titulo, QWidget** Criado) {
  auto* g = new QGroupBox(Titulo, Pai);
  g->setObjectName(QString::fromLatin1(Nome));
  auto* dentro = new QFormLayout(g);
  Linhas->addRow(g);
  if (Criado) *Criado = g;
  return dentro;
}

QPushButton* Botao(QWidget* Pai, QLayout* Linha, const char* Nome, const QString& Texto) {
  auto* b = new QPushButton(Texto, Pai);
  b->setObjectName(QString::fromLatin1(Nome));
  Linha->addWidget(b);
  return b;
}

// The handler keeps a raw pointer to Lista and lives as long as Lookup, so the dataset must
// outlive the combo. A false result from the dialog leaves the list as it was. Each call adds
// another entry to the menu.
void MenuCadastrar(plat::DBLookupCombo* Lookup, const QString& Texto, const QString& Classe, plat::ClientDataSet& Lista) {
  auto* acao = new QAction(Texto, Lookup);
  acao->setObjectName(QStringLiteral("Cadastrar_") + Classe);
  Lookup->setContextMenuPolicy(Qt::ActionsContextMenu);
  Lookup->addAction(acao);
  plat::ClientDataSet* lista = &Lista;
  QObject::connect(acao, &QAction::triggered, Lookup, [Classe, lista] {
    if (!InsereRegistroPorDialogo(Classe)) return;
    // What the register added is offered at once.
    lista->Close();
    lista->Open();
  });
}

// An open window is reused as it stands; only a new one is handed to the main window. Both paths
// end in show and raise, so without a main window the form still appears, on its own.
QWidget* MostraJanelaMaximizada(const QString& Classe) {
  QWidget* w = Formulario(Classe);
  if (!w) {
    w = CriaFormulario(Classe);
    if (!w) {
      AvisaFormularioIndisponivel(Classe);
      return nullptr;
    }
    if (FrmPrincipal) FrmPrincipal->MostraFilha(w, true);
  }
  w->show();
  w->raise();
  return w;
}

// Only a text that is exactly "." is converted, in place; a longer "1.5" is refused because of its
// point. Empty text passes. The test looks at the key's characters, not at whether the cell as a
// whole is a number.
bool TeclaNumericaCompra(QString& Texto) {
  if (Texto == QStringLiteral(".")) Texto = QStringLiteral(",");
  for (QChar ch : Texto)
    if (!ch.isDigit() && ch != QLatin1Char(',')) return false;
  return true;
}
