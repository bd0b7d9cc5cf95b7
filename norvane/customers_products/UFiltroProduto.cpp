/*
 * Lets the user build a product filter from terms joined by E or OU, keeping two texts in step: a
 * readable one for the screen and a parameterised condition for queries. Choosing a kind points
 * the value list at its lookup table, MontarClick appends a term, and Conector appends the link to
 * the next one. Enabling and disabling the controls enforces that alternation. OKClick copies both
 * texts to the shared result variables and sets FiltroProdutoDefinido to 1. A condition can be
 * used either with bound parameters or, through TextoFiltro, with its values written in.
 */
#include "norvane/customers_products/UFiltroProduto.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/data/FilterExpression.h"
#include "platform/db/Statement.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

// These outlive the dialog, which frees itself on closing. The condition is meaningful only when
// FiltroProdutoDefinido is 1: opening the dialog resets the flag but leaves an earlier condition
// in place.
TCondicaoParametrizada FiltroProdutoEscolhido;
int FiltroProdutoDefinido = 0;

REGISTRA_FORMULARIO(TFrmFiltro_produto);

namespace {
const QString kSemTermo = QStringLiteral("Escolha a consulta e o dado para a montagem do filtro!");
const QString kParametro = QStringLiteral("PFILTROPRODUTO");

// A value written into a filter expression as the filter language reads it.
QString ValorNoFiltro(const plat::Value& v) {
  using K = plat::Value::Kind;
  // Numbers go in bare, as in 7, while dates and remaining kinds pass through QuotedFilterValue. A
  // null becomes the word NULL, unquoted.
  switch (v.kind()) {
    case K::Null: return QStringLiteral("NULL");
    case K::Int:
    case K::Decimal:
    case K::Double: return v.asString();
    case K::Date: return plat::QuotedFilterValue(v.asDate());
    default: return plat::QuotedFilterValue(v.asString());
  }
}
}  // namespace

// The position in this table is the kind's index everywhere: in the combo, in the listas arrays
// and in fontes_. A kind added or moved here needs the same change in both arrays and in the bound
// of ListaDoTipo.
const std::vector<TTipoTermoFiltro>& TiposTermoFiltro() {
  static const std::vector<TTipoTermoFiltro> t = {
      {"GRUPO", "GRUPON1", "CDGRUPO1", "(CDGRUPO1 = ", "(GRUPO = "},
      {"SUBGRUPO", "GRUPON2", "CDGRUPO2", "(CDGRUPO2 = ", "(SUBGRUPO = "},
      {"SUBGRUPO N2", "GRUPON3", "CDGRUPO3", "(CDGRUPO3 = ", "(SUBGRUPO N2 = "},
      {"FAMÍLIA", "FAMILIA", "CDFAMILIA", "(CDFAMILIA = ", "(FAMILIA = "},
      {"APLICAÇÃO", "APLICACAO", "CDAPLICACAO", "(CDAPLICACAO = ", "(APLICAÇÃO = "},
  };
  return t;
}

void TCondicaoParametrizada::Limpa() {
  Texto.clear();
  Parametros.clear();
}

// Copies Texto piece by piece, swapping each :name for its value. With parameters 7 and 12,
// "(CDGRUPO1 = :PFILTROPRODUTO1) AND  (CDFAMILIA = :PFILTROPRODUTO2)" becomes "(CDGRUPO1 = 7) AND
// (CDFAMILIA = 12)". Inserted values are not scanned again, so a colon inside one is harmless to
// the substitution.
QString TCondicaoParametrizada::TextoFiltro() const {
  // The pattern takes the longest name, so :PFILTROPRODUTO10 is not mistaken for :PFILTROPRODUTO1
  // followed by a zero.
  static const QRegularExpression nome(QStringLiteral(":([A-Za-z_][A-Za-z0-9_$]*)"));
  QString out;
  qsizetype desde = 0;
  for (auto it = nome.globalMatch(Texto); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out += Texto.mid(desde, m.capturedStart() - desde);
    QString valor = m.captured(0);  // a name without a value stays as it is
    // Names match without regard to case, and the loop does not stop at a match, so the last of
    // two equal names wins.
    for (const plat::Param& p : Parametros)
      if (QString::fromStdString(p.name).compare(m.captured(1), Qt::CaseInsensitive) == 0) valor = ValorNoFiltro(p.value);
    out += valor;
    desde = m.capturedEnd();
  }
  out += Texto.mid(desde);
  return out;
}

// Binds by name, so the dataset's command must already contain Texto, with its placeholders, when
// this is called.
void TCondicaoParametrizada::AplicaParametros(plat::ClientDataSet& Consulta) const {
  for (const plat::Param& p : Parametros) Consulta.ParamByName(QString::fromStdString(p.name)) = p.value;
}

void TCondicaoParametrizada::AplicaParametros(plat::Statement& Consulta) const { Consulta.set(Parametros); }

TFrmFiltro_produto::TFrmFiltro_produto(plat::Connection* Conexao, QWidget* parent) : plat::Form(parent) {
  plat::Connection* conn = Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr);
  setObjectName(QStringLiteral("Frm_Filtro_produto"));
  setCaption(QStringLiteral("Filtro de Produtos"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);

  auto* raiz = new QVBoxLayout(this);
  Lb_Titulo = new QLabel(QStringLiteral("Cria Filtro Produtos"), this);
  QFont negrito = Lb_Titulo->font();
  negrito.setBold(true);
  negrito.setPointSize(negrito.pointSize() + 2);
  Lb_Titulo->setFont(negrito);
  raiz->addWidget(Lb_Titulo);

  auto* campos = new QGridLayout;
  campos->addWidget(new QLabel(QStringLiteral("CONSULTA"), this), 0, 0);
  campos->addWidget(new QLabel(QStringLiteral("DADO"), this), 0, 1);
  CB_CONSULTA = new QComboBox(this);
  CB_CONSULTA->setObjectName(QStringLiteral("CB_CONSULTA"));
  for (const TTipoTermoFiltro& t : TiposTermoFiltro()) CB_CONSULTA->addItem(QString::fromUtf8(t.Item));
  campos->addWidget(CB_CONSULTA, 1, 0);
  LKP_DADO = new plat::DBLookupCombo(this);
  LKP_DADO->setObjectName(QStringLiteral("LKP_DADO"));
  LKP_DADO->setMinimumWidth(260);
  campos->addWidget(LKP_DADO, 1, 1);
  Bt_Montar = new QPushButton(QStringLiteral("MONTAR"), this);
  Bt_Montar->setObjectName(QStringLiteral("Bt_Montar"));
  campos->addWidget(Bt_Montar, 1, 2);
  raiz->addLayout(campos);

  auto* conectores = new QHBoxLayout;
  Bt_E = new QPushButton(QStringLiteral("E"), this);
  Bt_E->setObjectName(QStringLiteral("Bt_E"));
  Bt_OU = new QPushButton(QStringLiteral("OU"), this);
  Bt_OU->setObjectName(QStringLiteral("Bt_OU"));
  Bt_LimpaFiltro = new QPushButton(QStringLiteral("LIMPA FILTRO"), this);
  Bt_LimpaFiltro->setObjectName(QStringLiteral("Bt_LimpaFiltro"));
  conectores->addWidget(Bt_E);
  conectores->addWidget(Bt_OU);
  conectores->addStretch(1);
  conectores->addWidget(Bt_LimpaFiltro);
  raiz->addLayout(conectores);

  Edit_Filtro = new QLineEdit(this);
  Edit_Filtro->setObjectName(QStringLiteral("Edit_Filtro"));
  Edit_Filtro->setReadOnly(true);
  Edit_Filtro->setFocusPolicy(Qt::NoFocus);
  Edit_Filtro->setMinimumWidth(520);
  raiz->addWidget(Edit_Filtro);
  Bt_OK = new QPushButton(QStringLiteral("OK"), this);
  Bt_OK->setObjectName(QStringLiteral("Bt_OK"));
  raiz->addWidget(Bt_OK, 0, Qt::AlignRight);

  // The five lookup lists, each the whole table by description.
  plat::ClientDataSet* listas[] = {&Tb_Grupo, &Tb_SubGrupo, &Tb_SubGrupoN2, &Tb_Familia, &Tb_Aplicacao};
  // The same index links the kind, its dataset and its source, so fontes_ must be filled in this
  // order for CB_CONSULTAChange to find the right one.
  for (size_t i = 0; i < TiposTermoFiltro().size(); ++i) {
    listas[i]->SetConnection(conn);
    listas[i]->SetName(QStringLiteral("Tb_") + QString::fromLatin1(TiposTermoFiltro()[i].Tabela));
    listas[i]->SetTable(QString::fromLatin1(TiposTermoFiltro()[i].Tabela), QStringLiteral("DESCRICAO"));
    listas[i]->Open();
    fontes_.push_back(new plat::DataSource(listas[i], this));
  }

  // The activated signal comes from the user's choice, not from setCurrentIndex, so the resets in
  // EstadoInicial and MontarClick do not call back into the handler.
  connect(CB_CONSULTA, &QComboBox::activated, this, [this](int i) { CB_CONSULTAChange(i); });
  connect(LKP_DADO, &QComboBox::activated, this, [this](int) {
    if (!LKP_DADO->keyValue().isNull()) Bt_Montar->setFocus();
  });
  connect(Bt_Montar, &QPushButton::clicked, this, [this] { MontarClick(); });
  connect(Bt_E, &QPushButton::clicked, this, [this] { EClick(); });
  connect(Bt_OU, &QPushButton::clicked, this, [this] { OUClick(); });
  connect(Bt_LimpaFiltro, &QPushButton::clicked, this, [this] { LimpaFiltroClick(); });
  connect(Bt_OK, &QPushButton::clicked, this, [this] { OKClick(); });

  // Cleared on opening, so leaving with Esc reads as no filter defined; only OKClick sets it
  // again.
  FiltroProdutoDefinido = 0;
  EstadoInicial();
  AplicaSkin(this);
  PintaComCorDoTema({this}, QStringLiteral("CLARO"));
}

TFrmFiltro_produto::~TFrmFiltro_produto() {
  // The lookup combo and the sources go before the lists they show.
  delete LKP_DADO;
  // Deleting a source also removes it from its Qt parent, so the base class does not delete it a
  // second time.
  for (plat::DataSource* f : fontes_) delete f;
}

QString TFrmFiltro_produto::TextoAtual() const { return legivel_; }

plat::ClientDataSet* TFrmFiltro_produto::ListaDoTipo(int Indice) {
  plat::ClientDataSet* listas[] = {&Tb_Grupo, &Tb_SubGrupo, &Tb_SubGrupoN2, &Tb_Familia, &Tb_Aplicacao};
  return Indice >= 0 && Indice < 5 ? listas[Indice] : nullptr;
}

// Returns to an empty condition with no kind chosen, and with E and OU disabled because there is
// no term to link yet. The lookup datasets stay open, and the shared result variables are not
// touched.
void TFrmFiltro_produto::EstadoInicial() {
  legivel_.clear();
  condicao_.Limpa();
  conectorCondicao_.clear();
  conectorLegivel_.clear();
  Edit_Filtro->clear();
  tipo_ = -1;
  CB_CONSULTA->setCurrentIndex(-1);
  LKP_DADO->setLookup(nullptr, QString(), QString());
  CB_CONSULTA->setEnabled(true);
  LKP_DADO->setEnabled(true);
  Bt_E->setEnabled(false);
  Bt_OU->setEnabled(false);
}

// An index of -1, meaning nothing selected, is ignored and keeps the previous kind.
void TFrmFiltro_produto::CB_CONSULTAChange(int Indice) {
  if (Indice < 0 || size_t(Indice) >= TiposTermoFiltro().size()) return;
  tipo_ = Indice;
  LKP_DADO->setLookup(fontes_[size_t(Indice)], QString::fromLatin1(TiposTermoFiltro()[size_t(Indice)].Chave),
                      QStringLiteral("DESCRICAO"));
  LKP_DADO->setCurrentIndex(0);  // the empty line: no value yet
}

// Appends one term to both texts. For GRUPO, with a row of key 7 described as TINTAS, legivel_
// gains "(GRUPO =  TINTAS)", while Texto gains "(CDGRUPO1 = :PFILTROPRODUTO1)" and 7 goes into
// Parametros.
void TFrmFiltro_produto::MontarClick() {
  const plat::Value chave = LKP_DADO->keyValue();
  if (tipo_ < 0 || chave.isNull()) {
    plat::ShowInformation(kSemTermo);
    return;
  }
  const TTipoTermoFiltro& t = TiposTermoFiltro()[size_t(tipo_)];
  // Numbering by the current count keeps names unique, because parameters are only added until
  // Limpa empties the whole list.
  const std::string parametro = (kParametro + QString::number(condicao_.Parametros.size() + 1)).toStdString();
  legivel_ += QString::fromUtf8(t.PrefixoLegivel) + QLatin1Char(' ') + LKP_DADO->currentText() + QLatin1Char(')');
  condicao_.Texto += QString::fromLatin1(t.PrefixoCondicao) + QLatin1Char(':') + QString::fromStdString(parametro) +
                     QLatin1Char(')');
  condicao_.Parametros.push_back({parametro, chave});
  // The texts now end in a term, so no connector is left for OKClick to cut off.
  conectorCondicao_.clear();
  conectorLegivel_.clear();
  Edit_Filtro->setText(legivel_);
  Bt_E->setEnabled(true);
  Bt_OU->setEnabled(true);
  // A second term must wait for a connector: the kind and value lists stay disabled until Conector
  // enables them. MONTAR remains enabled, but with tipo_ at -1 it only shows the message.
  tipo_ = -1;
  CB_CONSULTA->setCurrentIndex(-1);
  CB_CONSULTA->setEnabled(false);
  LKP_DADO->setLookup(nullptr, QString(), QString());
  LKP_DADO->setEnabled(false);
  Bt_E->setFocus();
}

// Remembers both forms of the connector so OKClick can remove exactly what was added. E and OU are
// disabled at once, which prevents two connectors in a row.
void TFrmFiltro_produto::Conector(const char* Legivel, const char* Condicao) {
  conectorLegivel_ = QString::fromLatin1(Legivel);
  conectorCondicao_ = QString::fromLatin1(Condicao);
  legivel_ += conectorLegivel_;
  condicao_.Texto += conectorCondicao_;
  Edit_Filtro->setText(legivel_);
  Bt_E->setEnabled(false);
  Bt_OU->setEnabled(false);
  CB_CONSULTA->setEnabled(true);
  LKP_DADO->setEnabled(true);
  CB_CONSULTA->setFocus();
}

// Terms are joined flat, without enclosing parentheses, so the precedence of AND over OR is left
// to whatever evaluates the condition.
void TFrmFiltro_produto::EClick() { Conector(" E ", " AND  "); }

void TFrmFiltro_produto::OUClick() { Conector(" OU ", " OR  "); }

void TFrmFiltro_produto::LimpaFiltroClick() { EstadoInicial(); }

void TFrmFiltro_produto::OKClick() {
  // A condition that ends with a connector is not a condition: the dangling connector is dropped.
  if (!conectorCondicao_.isEmpty()) {
    // The two forms differ in length, so each text is cut by its own: after E, six characters come
    // off the condition and three off the readable text.
    condicao_.Texto.chop(conectorCondicao_.size());
    legivel_.chop(conectorLegivel_.size());
    conectorCondicao_.clear();
    conectorLegivel_.clear();
  }
  // Pressing OK with no terms is accepted too: the result is then an empty condition with the flag
  // at 1, which a caller can tell apart from Esc.
  FiltroProdutoEscolhido = condicao_;
  TextoFiltroProdutoEscolhido = legivel_;
  FiltroProdutoDefinido = 1;
  close();
}

void TFrmFiltro_produto::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
    return;
  }
  // Enter on the kind list chooses it, then moves on as every Enter does; Enter on the value goes
  // to "MONTAR".
  if (Key.isEnter() && focusWidget() == CB_CONSULTA) {
    // With nothing selected the index is -1 and the handler ignores it. The key is left unhandled
    // so the usual Enter movement still follows.
    CB_CONSULTAChange(CB_CONSULTA->currentIndex());
  } else if (Key.isEnter() && focusWidget() == LKP_DADO) {
    // Marked as handled so the usual Enter movement does not shift the focus again after it lands
    // on MONTAR.
    Key.handled = true;
    Bt_Montar->setFocus();
  }
}

void TFrmFiltro_produto::formClose(plat::CloseAction& Action) {
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
