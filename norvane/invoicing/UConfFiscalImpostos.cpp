/*
 * Builds the settings window for sale CFOPs and tax rates on three tabs, over the dataset
 * Tb_Configuracao that comes from the base class together with the helpers Grupo, Edit and Check.
 * The constructor does nearly all the work: it binds each control to a column by name, then sets
 * the starting state. The "?" buttons lead through MostraAjuda to TextoAjudaFiscal, with ajuda_
 * remembering which subject is on show. Verifica hands the three rates and their edits to the
 * shared rate check.
 */
#include "norvane/invoicing/UConfFiscalImpostos.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/invoicing/URotinasFiscais.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/TabCaptions.h"

REGISTRA_FORMULARIO(TFrmConfFiscalImpostos);

// Subjects are matched exactly, case included. An unknown one gives a null string, so MostraAjuda
// would open the panel with no text. The menu hint is added only to the two subjects that depend
// on the table of states.
QString TextoAjudaFiscal(const QString& Assunto) {
  const QString menu = QStringLiteral("Cadastre os Estados e o MVA no menu Cadastros -> Notas Fiscais (Entrada/Saida).");
  if (Assunto == QLatin1String("ISS")) return QStringLiteral("Alíquota do ISS.");
  if (Assunto == QLatin1String("MVAUNICO"))
    return QStringLiteral("Cálclulo de impostos com MVA único para todos os estados.\nDigite o MVA.");
  if (Assunto == QLatin1String("MVATABELA"))
    return QStringLiteral("Cálclulo de impostos usa mais de um MVA, de acordo com cada Estrado.\n") + menu;
  if (Assunto == QLatin1String("ST"))
    return QStringLiteral("Emissão de Nota Fiscal de saída com substituição tributária ou diferença de aliquota.\n") + menu;
  return {};
}

TFrmConfFiscalImpostos::TFrmConfFiscalImpostos(plat::Connection* Conexao, QWidget* parent)
    : TFrmConfiguracaoNotaBase(Conexao, QStringLiteral("FrmConfFiscalImpostos"), parent) {
  setCaption(QStringLiteral("Configurações Fiscal / Impostos"));
  PageControl1 = new plat::PageControl(this);
  // The tabs go to position 0, above what the base constructor has already laid out. The cast
  // relies on the base having installed a QVBoxLayout.
  layout()->removeWidget(PageControl1);
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, PageControl1);
  QWidget* abas[3];
  const char* titulos[] = {"CFOP/Impostos  ", "MVA", "Substituição Tributária"};
  for (int i = 0; i < 3; ++i) {
    abas[i] = new QWidget;
    new QVBoxLayout(abas[i]);
    PageControl1->addTab(abas[i], QString::fromUtf8(titulos[i]));
  }
  plat::BoldWhiteTabCaptions(PageControl1);
  // The lambda keeps only the pointer to the subject, so callers must pass string literals, which
  // live as long as the program. The subject also names the button: "ISS" gives BT_Ajuda_ISS.
  auto ajuda = [this](QFormLayout* g, const char* assunto) {
    auto* b = new QPushButton(QStringLiteral("?"), g->parentWidget());
    b->setObjectName(QStringLiteral("BT_Ajuda_") + QString::fromLatin1(assunto));
    connect(b, &QPushButton::clicked, this, [this, assunto] { MostraAjuda(QString::fromLatin1(assunto)); });
    g->addRow(b);
  };
  QFormLayout* juridica = Grupo(QStringLiteral("VENDA P. JURÍDICA"), abas[0]);
  Edit(juridica, "Edit_CfopVendaDentro", QStringLiteral("Dentro Estado"), "CFOP_VENDA_DENTRO");
  Edit(juridica, "Edit_CfopVendaFora", QStringLiteral("Fora Estado"), "CFOP_VENDA_FORA");
  QFormLayout* fisica = Grupo(QStringLiteral("VENDA P. FÍSICA"), abas[0]);
  Edit(fisica, "Edit_CfopVendaPFisicaDentro", QStringLiteral("Dentro Estado"), "CFOP_VENDA_PFISICA_DENTRO");
  Edit(fisica, "Edit_CfopVendaPFisica", QStringLiteral("Fora Estado"), "CFOP_VENDA_PFISICA");
  Edit_ICMSVendaPFisica = Edit(fisica, "Edit_ICMSVendaPFisica", QStringLiteral("ICMS"), "ICMS_VENDA_PFISICA", false);
  QFormLayout* iss = Grupo(QStringLiteral("IMPOSTO DE SOBRE SERVIÇOS"), abas[0]);
  Edit_ValorIss = Edit(iss, "Edit_ValorIss", QStringLiteral("% do ISS"), "VALOR_ISS", false);
  ajuda(iss, "ISS");
  QFormLayout* impostos = Grupo(QStringLiteral("IMPOSTOS"), abas[0]);
  Edit_ICMSEstado = Edit(impostos, "Edit_ICMSEstado", QStringLiteral("ICMS ESTADO"), "ICMS_ESTADO", false);
  QFormLayout* mva = Grupo(QStringLiteral("CONFIGURAÇÃO DE MVA"), abas[1]);
  Edit_MVAUnico = Edit(mva, "Edit_MVAUnico", QStringLiteral("% MVA Único"), "MVAUNICO", false);
  ajuda(mva, "MVAUNICO");
  CK_UsaTabelaMVA = Check(mva, "CK_UsaTabelaMVA", QStringLiteral("Usa tabela de MVA (MVA diferentes)"), "USA_TABELA_MVA_ENTRDA");
  ajuda(mva, "MVATABELA");
  // QAbstractButton::clicked comes from the user's click and not from a value loaded into the box,
  // hence the direct call at the end of the constructor, which sets the first state of the single
  // MVA edit.
  connect(CK_UsaTabelaMVA, &QAbstractButton::clicked, this, &TFrmConfFiscalImpostos::CK_UsaTabelaMVAClick);
  QFormLayout* st = Grupo(QStringLiteral("EMISSÃO DE NOTA COM S.T."), abas[2]);
  CK_UsaSubstTrib = Check(st, "CK_UsaSubstTrib",
                          QStringLiteral("Usa Substituição Tributária e Diferença de Alíquota na Nota Fiscal de Saída"),
                          "USA_SUBSTTRIB_NOTASAIDA");
  ajuda(st, "ST");
  Painel_Ajuda = new QWidget(this);
  Painel_Ajuda->setObjectName(QStringLiteral("Painel_Ajuda"));
  auto* pa = new QVBoxLayout(Painel_Ajuda);
  pa->addWidget(new QLabel(QStringLiteral("AJUDA"), Painel_Ajuda));
  Lb_Ajuda = new QLabel(Painel_Ajuda);
  pa->addWidget(Lb_Ajuda);
  auto* fechar = new QPushButton(QStringLiteral("FECHAR"), Painel_Ajuda);
  fechar->setObjectName(QStringLiteral("BT_FecharAjuda"));
  fechar->setStyleSheet(QStringLiteral("QPushButton:hover { color: red; }"));
  connect(fechar, &QPushButton::clicked, this, &TFrmConfFiscalImpostos::FecharAjudaClick);
  pa->addWidget(fechar);
  // Position 1 puts the help right under the tabs, so it stays in view whichever tab is open.
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, Painel_Ajuda);
  Painel_Ajuda->hide();
  PageControl1->setActivePageIndex(0);
  CK_UsaTabelaMVAClick();
}

void TFrmConfFiscalImpostos::MostraAjuda(const QString& Assunto) {
  // isVisibleTo asks whether the panel would show once the form does. With "ISS" on show, a second
  // "ISS" click closes it, while "MVATABELA" only swaps the text.
  if (Painel_Ajuda->isVisibleTo(this) && ajuda_ == Assunto) {
    FecharAjudaClick();
    return;
  }
  ajuda_ = Assunto;
  Lb_Ajuda->setText(TextoAjudaFiscal(Assunto));
  Painel_Ajuda->show();
}

void TFrmConfFiscalImpostos::FecharAjudaClick() {
  Painel_Ajuda->hide();
  // Forgetting the subject keeps ajuda_ in step with the hidden panel.
  ajuda_.clear();
}

void TFrmConfFiscalImpostos::CK_UsaTabelaMVAClick() {
  // The decision is read from the dataset field, not from the box: "S" disables the edit, while
  // "N", empty or null leaves it enabled.
  Edit_MVAUnico->setEnabled(Tb_Configuracao.FieldByName(QStringLiteral("USA_TABELA_MVA_ENTRDA")).AsString() != QLatin1String("S"));
}

// Each column name is paired with the edit that shows it, and the result of TaxasValidas is passed
// on unchanged.
bool TFrmConfFiscalImpostos::Verifica() {
  return TaxasValidas(Tb_Configuracao,
                      {{"VALOR_ISS", Edit_ValorIss}, {"ICMS_VENDA_PFISICA", Edit_ICMSVendaPFisica}, {"ICMS_ESTADO", Edit_ICMSEstado}});
}
