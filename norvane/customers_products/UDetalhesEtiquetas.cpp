/*
 * Prints text labels for the product on the current row of a list owned by the caller. bt_okClick
 * checks the typed quantity, stores it in quantidade_ and picks the size; the three size methods
 * all lead to Imprime, which sets up the page, optionally asks for printer settings, writes the
 * labels and sends the job. The form closes after that, even when printing was cancelled or
 * failed.
 */
#include "norvane/customers_products/UDetalhesEtiquetas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/data/ClientDataSet.h"
#include "platform/print/PrintError.h"
#include "platform/print/PrinterSetupDialog.h"
#include "platform/print/TextPrintJob.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"

// Compares the number with its truncated value: 12 equals its whole part and gives "12", while
// 12.5 differs from 12 and gives "12,5" with a decimal comma.
QString TextoEstoqueEtiqueta(const plat::Decimal& Estoque) {
  const plat::Decimal inteiro = Estoque.rounded(0, plat::Rounding::Truncate);
  if (inteiro == Estoque) return QString::number(inteiro.toInt64());
  return QString::fromStdString(Estoque.toString()).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Keeps a reference to the list, not a copy, so Produto must outlive the form and stay on the
// product until the labels are written.
TFrmDetalhesEtiquetas::TFrmDetalhesEtiquetas(plat::ClientDataSet& Produto, QWidget* parent)
    : plat::Form(parent), produto_(Produto) {
  setObjectName(QStringLiteral("FrmDetalhesEtiquetas"));
  setCaption(QStringLiteral("Detalhes da Etiqueta"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  auto* raiz = new QVBoxLayout(this);
  auto* campos = new QFormLayout;
  Edit_Estoque = new QLineEdit(this);
  Edit_Estoque->setObjectName(QStringLiteral("Edit_Estoque"));
  campos->addRow(QStringLiteral("ESTOQUE:"), Edit_Estoque);
  CB_Tipo = new QComboBox(this);
  CB_Tipo->setObjectName(QStringLiteral("CB_Tipo"));
  CB_Tipo->addItems({QStringLiteral("PEQUENA"), QStringLiteral("MÉDIA"), QStringLiteral("GRANDE")});
  campos->addRow(QStringLiteral("TIPO:"), CB_Tipo);
  raiz->addLayout(campos);
  CB_Visualiza = new QCheckBox(QStringLiteral("Visualizar Impressão"), this);
  CB_Visualiza->setChecked(true);
  CB_ConfiguracaoImp = new QCheckBox(QStringLiteral("Chamar Configuração da Impressora"), this);
  raiz->addWidget(CB_Visualiza);
  raiz->addWidget(CB_ConfiguracaoImp);
  // Creates both buttons and sets the two pointers, so it has to come before the connections
  // below.
  BotoesEtiqueta(this, raiz, bt_ok, bt_cancelar);
  connect(bt_ok, &QPushButton::clicked, this, [this] { bt_okClick(); });
  connect(bt_cancelar, &QPushButton::clicked, this, [this] { bt_cancelarClick(); });
  // With no product row the box stays empty, which bt_okClick refuses as no stock.
  if (produto_.Active() && !produto_.IsEmpty())
    Edit_Estoque->setText(TextoEstoqueEtiqueta(produto_.FieldByName(QStringLiteral("ESTOQUEPREVISTO")).AsDecimal()));
  AplicaSkin(this);
}

TFrmDetalhesEtiquetas::~TFrmDetalhesEtiquetas() = default;

void TFrmDetalhesEtiquetas::bt_okClick() {
  bool numero = false;
  const int quantidade = Edit_Estoque->text().trimmed().toInt(&numero);
  // A stock that is not a whole number has nothing to print either.
  if (!numero || quantidade < 1) {
    plat::ShowInformation(QStringLiteral("Não existe estoque para impressão"));
    return;
  }
  quantidade_ = quantidade;
  switch (CB_Tipo->currentIndex()) {
    case 0: EtiquetaPequena(); break;
    case 1: EtiquetaMedia(); break;
    case 2: EtiquetaGrande(); break;
    default: break;
  }
  close();
}

void TFrmDetalhesEtiquetas::bt_cancelarClick() { close(); }

void TFrmDetalhesEtiquetas::EtiquetaPequena() { Imprime(TTamanhoEtiquetaTexto::Pequena); }
void TFrmDetalhesEtiquetas::EtiquetaMedia() { Imprime(TTamanhoEtiquetaTexto::Media); }
void TFrmDetalhesEtiquetas::EtiquetaGrande() { Imprime(TTamanhoEtiquetaTexto::Grande); }

void TFrmDetalhesEtiquetas::Imprime(TTamanhoEtiquetaTexto Tamanho) {
  plat::TextPageSettings pagina;
  // 66 lines at 6 per inch make a page 11 inches long; changing one of the two changes the length.
  pagina.lines = 66;
  pagina.columns = 85;
  pagina.linesPerInch = 6;
  pagina.model = plat::PrinterModel::Grafico;
  pagina.title = QStringLiteral("Etiquetas");
  plat::TextPrintJob job(pagina);
  job.setPreview(CB_Visualiza->isChecked());
  if (CB_ConfiguracaoImp->isChecked()) {
    auto* configuracao = new plat::PrinterSetupDialog(QString(), this, pagina.title);
    const int resposta = plat::ShowModal(configuracao);
    // The settings must reach the job before the dialog is deleted and before the job is closed.
    // Cancelling leaves before a label is written.
    if (resposta == QDialog::Accepted) configuracao->applyTo(job);
    delete configuracao;
    if (resposta != QDialog::Accepted) {
      plat::ShowInformation(QStringLiteral("Cancelado pelo usuário..."));
      return;
    }
  }
  EscreveEtiquetasTexto(job.document(), Tamanho, DadosEtiqueta(produto_), quantidade_);
  // The quantity has gone into the document, so it is not carried over to another call of a size
  // method.
  quantidade_ = 0;
  // An error raised while the job is sent is shown here and does not escape into Qt's event
  // handling.
  try {
    job.close(this);
  } catch (const plat::PrintError& e) {
    plat::ShowError(e.message());
  }
}

void TFrmDetalhesEtiquetas::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  close();
}

void TFrmDetalhesEtiquetas::formClose(plat::CloseAction& Action) { Action = plat::CloseAction::Free; }
