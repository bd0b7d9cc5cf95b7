/*
 * Prints product labels from report projects, chosen by type, and works out instalments for the
 * large ones. The index of CB_Tipo drives everything: it selects the entry in kProjetos, enables
 * the price panel and decides what the calculation writes into the memo. Bt_CalcularClick leaves
 * its results in Parcelas, ValorTotal and ValorParcela, and ImprimeEtiqueta later reads the first
 * two, so a printed instalment label reflects the last calculation and not later edits in the
 * boxes. The form stays open after printing.
 */
#include "norvane/customers_products/UDetalhesEtiquetasNovas.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/UDetalhesEtiquetas.h"
#include "norvane/customers_products/U_EtiquetasProduto.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Panel.h"

const char* const TiposEtiquetaNova[8] = {"PEQUENA (3x1)",    "MEDIA (2X1)",     "GRANDE (1x1)", "-------------------------",
                                          "GRANDE( PARCELA)", "GRANDE( CODIGO)", "",             ""};

namespace {
// These values are positions in TiposEtiquetaNova and in kProjetos, so the three lists must keep
// the same order. The two blank entries at the end of the texts have no value here and no project.
enum { kPequena, kMedia, kGrande, kSeparador, kParcela, kCodigo };

// The project of each line: file, report, labels of a row.
struct TProjetoDoTipo {
  const char* Arquivo;
  const char* Relatorio;
  int PorLinha;
};
// The separator keeps an entry with null names so that the later indexes still match; bt_okClick
// stops on it.
const TProjetoDoTipo kProjetos[] = {
    {"FrmDetalhesEtiqueta13.rav", "FrmDetalhesEtiqueta13", 3},
    {"FrmDetalhesEtiqueta12.rav", "FrmDetalhesEtiqueta12", 2},
    {"FrmDetalhesEtiqueta11.rav", "FrmDetalhesEtiqueta11", 1},
    {nullptr, nullptr, 0},
    {"FrmDetalhesEtiqueta11_Parcela.rav", "FrmDetalhesEtiqueta11_Parcela", 1},
    {"FrmDetalhesEtiqueta11_Codigo.rav", "FrmDetalhesEtiqueta11_Codigo", 1},
};

// The instalment as the memo shows it ("##,#0.00").
QString TextoParcela(const plat::Decimal& v) { return plat::FormatValue(plat::Value(v), QStringLiteral("#,##0.00")); }
}  // namespace

TFrmDetalhesEtiquetasNovas::TFrmDetalhesEtiquetasNovas(plat::DataSource* Produto, QWidget* parent)
    : plat::Form(parent), produto_(Produto) {
  setObjectName(QStringLiteral("FrmDetalhesEtiquetasNovas"));
  setCaption(QStringLiteral("Detalhes da Etiqueta"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  auto* raiz = new QVBoxLayout(this);
  Lb_Descricao = new QLabel(this);
  Lb_Descricao->setObjectName(QStringLiteral("Lb_Descricao"));
  Lb_Estoque = new QLabel(this);
  Lb_Estoque->setObjectName(QStringLiteral("Lb_Estoque"));
  raiz->addWidget(Lb_Descricao);
  raiz->addWidget(Lb_Estoque);
  auto* campos = new QFormLayout;
  CB_Tipo = new QComboBox(this);
  CB_Tipo->setObjectName(QStringLiteral("CB_Tipo"));
  for (const char* t : TiposEtiquetaNova) CB_Tipo->addItem(QString::fromLatin1(t));
  campos->addRow(QStringLiteral("TIPO:"), CB_Tipo);
  Edit_Quant = new QLineEdit(this);
  Edit_Quant->setObjectName(QStringLiteral("Edit_Quant"));
  campos->addRow(QStringLiteral("QUANT.:"), Edit_Quant);
  raiz->addLayout(campos);
  Panel_Grande = new plat::Panel(this);
  Panel_Grande->setObjectName(QStringLiteral("Panel_Grande"));
  auto* grande = new QFormLayout(Panel_Grande);
  EDIT_VALORTOTAL = new QLineEdit(Panel_Grande);
  EDIT_VALORTOTAL->setObjectName(QStringLiteral("EDIT_VALORTOTAL"));
  Edit_Juros = new QLineEdit(Panel_Grande);
  Edit_Juros->setObjectName(QStringLiteral("Edit_Juros"));
  Edit_Parcelas = new QLineEdit(Panel_Grande);
  Edit_Parcelas->setObjectName(QStringLiteral("Edit_Parcelas"));
  Edit_Obs = new QPlainTextEdit(Panel_Grande);
  Edit_Obs->setObjectName(QStringLiteral("Edit_Obs"));
  Bt_Calcular = new QPushButton(QStringLiteral("&Calcular Juros"), Panel_Grande);
  grande->addRow(QStringLiteral("VALOR:"), EDIT_VALORTOTAL);
  grande->addRow(QStringLiteral("JUROS:"), Edit_Juros);
  grande->addRow(QStringLiteral("PARCELAS:"), Edit_Parcelas);
  grande->addRow(Bt_Calcular);
  grande->addRow(QStringLiteral("FORMAS DE PAGAMENTO"), Edit_Obs);
  raiz->addWidget(Panel_Grande);
  BotoesEtiqueta(this, raiz, bt_ok, bt_cancelar);
  // Qt emits activated when the user picks an entry, not when the code changes the index, which is
  // why CB_TipoCloseUp is also called directly.
  connect(CB_Tipo, &QComboBox::activated, this, [this] { CB_TipoCloseUp(); });
  connect(Bt_Calcular, &QPushButton::clicked, this, [this] { Bt_CalcularClick(); });
  connect(bt_ok, &QPushButton::clicked, this, [this] { bt_okClick(); });
  connect(bt_cancelar, &QPushButton::clicked, this, [this] { bt_cancelarClick(); });
  // Keeps description and stock in step with the picker's current row. The price box is filled
  // once, in this constructor, and does not follow.
  if (produto_) connect(produto_, &plat::DataSource::notified, this, [this] { AtualizaProduto(); });
  AplicaSkin(this);
  // 1. The value of the picker's product; the type rule once.
  AtualizaProduto();
  const plat::ClientDataSet* ds = produto_ ? produto_->dataSet() : nullptr;
  if (ds && ds->Active() && !ds->IsEmpty())
    EDIT_VALORTOTAL->setText(QStringLiteral("R$ ") +
                             plat::FormatValue(ds->FieldByName(QStringLiteral("PRECOVENDA")).AsValue(), QStringLiteral("#,##0.00")));
  CB_TipoCloseUp();
}

TFrmDetalhesEtiquetasNovas::~TFrmDetalhesEtiquetasNovas() = default;

void TFrmDetalhesEtiquetasNovas::AtualizaProduto() {
  const plat::ClientDataSet* ds = produto_ ? produto_->dataSet() : nullptr;
  const bool linha = ds && ds->Active() && !ds->IsEmpty();
  Lb_Descricao->setText(linha ? ds->FieldByName(QStringLiteral("DESCRICAO")).AsString() : QString());
  Lb_Estoque->setText(QStringLiteral("ESTOQUE: ") +
                      (linha ? TextoEstoqueEtiqueta(ds->FieldByName(QStringLiteral("ESTOQUEPREVISTO")).AsDecimal()) : QString()));
}

void TFrmDetalhesEtiquetasNovas::CB_TipoCloseUp() {
  const int tipo = CB_Tipo->currentIndex();
  // The separator is no type: the index goes back to 0 and the method calls itself once to apply
  // the rules of that entry, since setting the index does not trigger it.
  if (tipo == kSeparador) {
    plat::ShowInformation(QStringLiteral("Escolha uma opção!"));
    CB_Tipo->setCurrentIndex(0);
    CB_TipoCloseUp();
    return;
  }
  // Just the large label and the instalment label use the price fields. The memo can be typed in
  // for the large label alone; for the instalment label Bt_CalcularClick fills it.
  const bool painel = tipo == kGrande || tipo == kParcela;
  Panel_Grande->setEnabled(painel);
  for (QWidget* w : std::initializer_list<QWidget*>{EDIT_VALORTOTAL, Edit_Juros, Edit_Parcelas}) w->setEnabled(painel);
  Edit_Obs->setEnabled(tipo == kGrande);
  PintaComCorDoTema({Panel_Grande}, painel ? QStringLiteral("CLARO") : QStringLiteral("MEDIO"));
}

// Removes the currency prefix that the constructor puts before the price, so "R$ 1.234,56" is
// parsed as "1.234,56". Text that cannot be read gives a default Decimal and no message.
plat::Decimal TFrmDetalhesEtiquetasNovas::Valor(const QLineEdit* Edit) const {
  QString t = Edit->text().trimmed();
  if (t.startsWith(QStringLiteral("R$"))) t = t.mid(2).trimmed();
  return plat::Decimal::parseBr(t.toStdString()).value_or(plat::Decimal());
}

void TFrmDetalhesEtiquetasNovas::Bt_CalcularClick() {
  bool numero = false;
  const int n = Edit_Parcelas->text().trimmed().toInt(&numero);
  // No instalment below one: a negative count would give a negative instalment.
  if (!numero || n < 1) {
    plat::ShowInformation(QStringLiteral("Digite a quantidade de parcelas!"));
    Edit_Parcelas->setFocus();
    return;
  }
  const plat::Decimal valor = Valor(EDIT_VALORTOTAL);
  const plat::Decimal juros = Valor(Edit_Juros);
  Parcelas = n;
  // Simple interest per instalment on the full value: 100 at 2 percent in 3 instalments gives 100
  // * 3 * 2 / 100 = 6, so the total is 106.00. Rounding to cents comes after the addition.
  ValorTotal = (valor + (valor * n * juros).divide(100, 8, plat::Rounding::HalfAwayFromZero))
                   .rounded(2, plat::Rounding::HalfAwayFromZero);
  // Each instalment is rounded by itself, so their sum can miss the total by cents: 106.00 in 3
  // gives 35.33, and three of those make 105.99.
  ValorParcela = ValorTotal.divide(n, 2, plat::Rounding::HalfAwayFromZero);
  const QString parcela = TextoParcela(ValorParcela);
  const QString vezes = QString::number(n) + QStringLiteral(" X R$") + parcela;
  // The large label lists the same instalments for four ways of paying, while the instalment label
  // gets the bare amount. Both texts reach the report as "obs".
  if (CB_Tipo->currentIndex() == kGrande)
    Edit_Obs->setPlainText(QStringList({QStringLiteral("Cartão:  ") + vezes, QStringLiteral("Cheque: ") + vezes,
                                        QStringLiteral("Boleto:   ") + vezes, QStringLiteral("Carnê:   ") + vezes})
                               .join(QStringLiteral("\r\n")));
  else if (CB_Tipo->currentIndex() == kParcela)
    Edit_Obs->setPlainText(parcela);
}

void TFrmDetalhesEtiquetasNovas::bt_okClick() {
  bool numero = false;
  const int q = Edit_Quant->text().trimmed().toInt(&numero);
  if (!numero || q <= 0) {
    plat::ShowInformation(QStringLiteral("Você deve escolher a quantidade de etiquetas à ser impressa!"));
    Edit_Quant->setFocus();
    return;
  }
  const int tipo = CB_Tipo->currentIndex();
  // Stops without a message when nothing is selected, on the blank entries beyond the table and on
  // the separator.
  if (tipo < 0 || tipo >= int(std::size(kProjetos)) || !kProjetos[tipo].Arquivo) return;
  const TProjetoDoTipo& p = kProjetos[tipo];
  // With one label per row, the quantity is the number of copies and the memo is passed along. For
  // two or three per row, CopiasDaLinha derives the copies from quantity and row size, and the
  // memo is left out.
  const bool grande = p.PorLinha == 1;
  ImprimeEtiqueta(grande ? q : CopiasDaLinha(q, p.PorLinha), grande ? Edit_Obs->toPlainText() : QString(),
                  QString::fromLatin1(p.Arquivo), QString::fromLatin1(p.Relatorio), tipo == kParcela);
}

bool TFrmDetalhesEtiquetasNovas::ImprimeEtiqueta(int Copias, const QString& Obs, const QString& Arquivo,
                                                 const QString& Relatorio, bool ComParcelas) {
  // Never from a closed picker: its list is gone with it.
  const plat::ClientDataSet* ds = produto_ ? produto_->dataSet() : nullptr;
  if (!ds || !ds->Active() || ds->IsEmpty()) return false;
  // Found by report name because the row size is not a parameter; a name not in the table counts
  // as one label per row.
  int porLinha = 1;
  for (const TProjetoDoTipo& p : kProjetos)
    if (p.Relatorio && Relatorio == QLatin1String(p.Relatorio)) porLinha = p.PorLinha;
  // The report gets the same product once per label of a row: three equal records for
  // FrmDetalhesEtiqueta13, one for the large labels.
  const std::vector<TDadosEtiqueta> linhas(size_t(porLinha), DadosEtiqueta(*ds));
  std::vector<std::pair<QString, QString>> parametros = {{QStringLiteral("obs"), Obs}};
  if (ComParcelas) {
    parametros.emplace_back(QStringLiteral("ValorTotal"), TextoParcela(ValorTotal));
    // A negative count is printed as 1; Bt_CalcularClick itself stores nothing below 1.
    parametros.emplace_back(QStringLiteral("Parcela"), QString::number(Parcelas < 0 ? 1 : Parcelas));
  }
  return ImprimeEtiquetas(Arquivo, Relatorio, QStringLiteral("RvDs_ProdutoEtiquetaNova"), linhas, Copias, parametros,
                          QStringLiteral("Etiquetas"));
}

void TFrmDetalhesEtiquetasNovas::bt_cancelarClick() { close(); }

void TFrmDetalhesEtiquetasNovas::formClose(plat::CloseAction& Action) { Action = plat::CloseAction::Free; }
