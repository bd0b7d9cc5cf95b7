/*
 * Builds the insurer form on top of the order window's own data source and then mostly steps
 * aside: the bound edits and check boxes write to the row of Tb_PedidoVenda by themselves. The two
 * combo boxes are not data-aware, so Combo() loads them once and copies each later choice back.
 * Nothing here posts the row; closing the form just leaves the edits pending in it. The form holds
 * a reference to the order window, which therefore has to outlive it.
 */
#include "norvane/service_orders/UOrdemServico_DadosSeguradora.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/service_orders/UOrdemServico.h"
#include "norvane/service_orders/UUImpOrdemServicoDadosSeguradora.h"
#include "norvane/service_orders/U_ImpressaoOS.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataSource.h"

namespace {

// The photos of the checklist: column, caption.
const std::pair<const char*, const char*> kFotos[] = {
    {"DSEG_FT_ENT_CHASSI", "CHASSI:"}, {"DSEG_FT_ENT_VIDRO", "VIDRO:"},   {"DSEG_FT_ENT_SINISTRO", "SINISTRO:"},
    {"DSEG_FT_ENT_PANORAM", "PANORÂM.:"}, {"DSEG_FT_ENT_OUTRAS", "OUTROS:"}, {"DSEG_FT_SAI_CHASSI", "CHASSI:"},
    {"DSEG_FT_SAI_VIDRO", "VIDRO:"},   {"DSEG_FT_SAI_MARCAN", "MARCA N.:"}, {"DSEG_FT_SAI_TROCA", "TROCA:"},
    {"DSEG_FT_SAI_OUTRAS", "OUTROS:"}};

}  // namespace

TFrmOrdemServico_DadosSeguradora::TFrmOrdemServico_DadosSeguradora(TFrmOrdemServico& Ordem, QWidget* parent)
    : plat::Form(parent), ordem_(Ordem) {
  setObjectName(QStringLiteral("FrmOrdemServico_DadosSeguradora"));
  setCaption(QStringLiteral("OS - Dados Seguradora"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  plat::DataSource* fonte = Ordem.Dts_PedidoVenda;
  auto* raiz = new QVBoxLayout(this);
  auto* grade = new QGridLayout;
  int linha = 0, coluna = 0;
  // Both helpers share linha and coluna by reference, so the order of the calls decides where a
  // field lands. Each takes two cells, label and control, and after three pairs coluna reaches 6
  // and wraps. For example, Edit_Km is the fourth call and goes to row 1, columns 0 and 1.
  auto edit = [&](const char* Campo, const char* Rotulo) {
    auto* e = new plat::DBEdit(this);
    e->setObjectName(QString::fromLatin1(Campo));
    e->setDataSource(fonte);
    e->setDataField(QString::fromLatin1(Campo));
    grade->addWidget(new QLabel(QString::fromUtf8(Rotulo), this), linha, coluna);
    grade->addWidget(e, linha, coluna + 1);
    coluna += 2;
    if (coluna >= 6) coluna = 0, ++linha;
    return e;
  };
  auto combo = [&](const char* Campo, const char* Rotulo, const QStringList& Itens) {
    auto* c = new QComboBox(this);
    c->setObjectName(QString::fromLatin1(Campo));
    // The blank entry at index 0 stands for a column with no value; Combo() also falls back to it.
    c->addItem(QString());
    c->addItems(Itens);
    grade->addWidget(new QLabel(QString::fromUtf8(Rotulo), this), linha, coluna);
    grade->addWidget(c, linha, coluna + 1);
    coluna += 2;
    if (coluna >= 6) coluna = 0, ++linha;
    // The items have to be in the box before this call, because Combo() looks the stored text up
    // among them.
    Combo(c, Campo);
    return c;
  };
  // These two labels are plain text read once here, so they do not follow later changes to the
  // row.
  Lb_Numero = new QLabel(QStringLiteral("Nº OS: ") + Ordem.Tb_PedidoVenda.FieldByName(QStringLiteral("CDORDEMSERVICO")).AsString(), this);
  Lb_Datas = new QLabel(QStringLiteral("Data Entrada: ") +
                            Ordem.Tb_PedidoVenda.FieldByName(QStringLiteral("DATAENTRADA")).AsString() +
                            QStringLiteral("   Data Saída: ") +
                            Ordem.Tb_PedidoVenda.FieldByName(QStringLiteral("DATASAIDA")).AsString(),
                        this);
  raiz->addWidget(Lb_Numero);
  raiz->addWidget(Lb_Datas);
  Edit_Veiculo = edit("DSEG_VEICULO", "Veículo:");
  Edit_Placa = edit("PLACA", "Placa:");
  Edit_Cor = edit("DSEG_COR", "Cor:");
  Edit_Km = edit("DSEG_KM", "Km");
  Cb_Combustivel = combo("DSEG_COMBUSTIVEL", "Combustível", {QStringLiteral("E"), QStringLiteral("1/4"), QStringLiteral("1/2"),
                                                              QStringLiteral("3/4"), QStringLiteral("F")});
  Edit_Chassi = edit("DSEG_CHASSI", "CHASSI");
  Cb_TipoVeiculo = combo("DSEG_TIPOVEICULO", "Tipo Veíc.:", {QStringLiteral("PARTICULAR"), QStringLiteral("SEGURADORA")});
  Edit_Segurado = edit("DSEG_SEGURADO", "Segurado/Particular:");
  Edit_Cpf = edit("DSEG_CPF", "CPF");
  Edit_Condutor = edit("DSEG_CONDUTOR", "Condutor:");
  Edit_Endereco = edit("DSEG_ENDERECO", "Endereço:");
  Edit_Cep = edit("DSEG_CEP", "CEP");
  Edit_Fone = edit("DSEG_FONE", "Fone");
  Edit_HEntrada = edit("DSEG_HENTRADA", "Hs. Entrada:");
  Edit_HSaida = edit("DSEG_HSAIDA", "Hs. Saída:");
  Edit_HInicio = edit("DSEG_HINICIO", "Horário Inicialização:");
  Edit_HFim = edit("DSEG_HFIM", "Horário Finalização:");
  Edit_Obs = edit("OBSERVACAOIMPRESSAO", "OBS:");
  raiz->addLayout(grade);
  // The photo checklist: reference, taken, sent.
  auto* fotos = new QGridLayout;
  fotos->addWidget(new QLabel(QStringLiteral(":: ENTRADA ..................."), this), 0, 0);
  fotos->addWidget(new QLabel(QStringLiteral(":: SAÍDA ..................."), this), 0, 4);
  int i = 0;
  // Entries 0 to 4 fill the entry half from column 0, the rest the exit half from column 4; row 0
  // holds the headings. Entry 7, DSEG_FT_SAI_MARCAN, gets row 1 + 7 % 5 = 3. Reordering kFotos or
  // adding to its first half moves photos under the wrong heading.
  for (const auto& [campo, rotulo] : kFotos) {
    const int c = i < 5 ? 0 : 4;
    const int l = 1 + i % 5;
    fotos->addWidget(new QLabel(QString::fromUtf8(rotulo), this), l, c);
    auto* e = new plat::DBEdit(this);
    e->setObjectName(QString::fromLatin1(campo));
    e->setDataSource(fonte);
    e->setDataField(QString::fromLatin1(campo));
    fotos->addWidget(e, l, c + 1);
    int k = 2;
    for (const char* sufixo : {"OK", "ENV"}) {
      auto* b = new plat::DBCheckBox(QString::fromLatin1(sufixo) == QLatin1String("OK") ? QStringLiteral("OK")
                                                                                        : QStringLiteral("ENVIADO"),
                                     this);
      // The check box columns are named after the photo column plus the suffix, as in
      // DSEG_FT_ENT_CHASSIOK and DSEG_FT_ENT_CHASSIENV. With k starting at 2 they sit right after
      // the caption and the edit.
      const QString nome = QString::fromLatin1(campo) + QString::fromLatin1(sufixo);
      b->setObjectName(nome);
      b->setDataSource(fonte);
      b->setDataField(nome);
      b->setValues(QStringLiteral("S"), QStringLiteral("N"));
      fotos->addWidget(b, l, c + k++);
    }
    ++i;
  }
  raiz->addLayout(fotos);
  auto* botoes = new QHBoxLayout;
  Bt_Ok = new QPushButton(QStringLiteral("Ok"), this);
  Bt_Imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
  botoes->addWidget(Bt_Ok);
  botoes->addWidget(Bt_Imprimir);
  raiz->addLayout(botoes);
  connect(Bt_Ok, &QPushButton::clicked, this, &TFrmOrdemServico_DadosSeguradora::Bt_OkClick);
  connect(Bt_Imprimir, &QPushButton::clicked, this, &TFrmOrdemServico_DadosSeguradora::Bt_ImprimirClick);
  // Focus events go to the edit and not to the form, so the form has to filter them to notice the
  // driver field being entered.
  Edit_Condutor->installEventFilter(this);
}

// Gives a plain combo box the load and write-back that the bound controls have built in.
void TFrmOrdemServico_DadosSeguradora::Combo(QComboBox* Caixa, const char* Campo) {
  plat::ClientDataSet& ds = ordem_.Tb_PedidoVenda;
  const QString nome = QString::fromLatin1(Campo);
  const int i = Caixa->findText(ds.FieldByName(nome).AsString().trimmed());
  // The index is set before the signal is connected, so showing the stored value neither changes
  // the row nor puts it in edit mode. "1/2" selects index 3, after the blank, "E" and "1/4". A
  // text outside the list shows as blank but stays in the row until the user picks something.
  Caixa->setCurrentIndex(i < 0 ? 0 : i);
  connect(Caixa, &QComboBox::currentTextChanged, this, [&ds, nome](const QString& Texto) {
    // Only a row at rest needs Edit(); one already being edited or inserted takes the value as it
    // is.
    if (ds.State() == plat::DataSetState::Browse) ds.Edit();
    ds.FieldByName(nome).SetAsString(Texto);
  });
}

bool TFrmOrdemServico_DadosSeguradora::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Objeto == Edit_Condutor && Evento->type() == QEvent::FocusIn) Edit_CondutorEnter();
  // The event is passed on after the copy, so the edit still gets its normal focus handling.
  return plat::Form::eventFilter(Objeto, Evento);
}

void TFrmOrdemServico_DadosSeguradora::Edit_CondutorEnter() {
  plat::ClientDataSet& ds = ordem_.Tb_PedidoVenda;
  const QString segurado = ds.FieldByName(QStringLiteral("DSEG_SEGURADO")).AsString().trimmed();
  // A driver already filled in is never overwritten, and with no insured name there is nothing to
  // copy.
  if (!ds.FieldByName(QStringLiteral("DSEG_CONDUTOR")).AsString().trimmed().isEmpty() || segurado.isEmpty()) return;
  if (ds.State() == plat::DataSetState::Browse) ds.Edit();
  ds.FieldByName(QStringLiteral("DSEG_CONDUTOR")).SetAsString(segurado);
  // The text is selected so that typing another driver's name replaces the suggestion at once.
  Edit_Condutor->setText(segurado);
  Edit_Condutor->selectAll();
}

// Enter moves forward and Escape moves back through the controls; Escape on the vehicle edit, the
// first field, closes the form. Marking the key as handled tells the platform that the form has
// used it.
void TFrmOrdemServico_DadosSeguradora::formKeyDown(plat::FormKey& Key) {
  if (Key.isEnter()) {
    selectNext(focusWidget(), true);
    Key.handled = true;
  } else if (Key.isEscape()) {
    if (focusWidget() == Edit_Veiculo)
      close();
    else
      selectNext(focusWidget(), false);
    Key.handled = true;
  }
}

void TFrmOrdemServico_DadosSeguradora::Bt_OkClick() { close(); }

void TFrmOrdemServico_DadosSeguradora::Bt_ImprimirClick() {
  // The report object is a temporary and is gone once Imprime returns. It is given the order
  // window's live dataset rather than an order number.
  TFrmUImpOrdemServicoDadosSeguradora(ordem_.Conexao(), ordem_.Tb_PedidoVenda).Imprime();
}
