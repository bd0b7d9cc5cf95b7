/*
 * Turns the value, count and term of a receipt's invoice into payable instalments, shown in a grid
 * where due dates and values can still be changed. Bt_GerarClick checks the invoice fields, clears
 * the old rows through Bt_ApagarClick and appends the new ones to the dataset that Parcelas()
 * picks. The flag frete_ switches dataset, invoice fields, accounts and texts between supplier and
 * carrier. The datasets belong to the receipt form, so it must outlive this one.
 */
#include "norvane/purchasing/UGera_aPagar.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/purchasing/UEntProduto.h"
#include "norvane/purchasing/URegrasEntrada.h"
#include "norvane/purchasing/U_CadastrosCompras.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

TFrmGera_aPagar::TFrmGera_aPagar(TFrmEntProduto& Entrada, QWidget* parent) : TFrmGera_aPagar(Entrada, false, parent) {}

// frete_ is set in the initialiser list because Monta, called last, already picks datasets,
// columns and texts by it.
TFrmGera_aPagar::TFrmGera_aPagar(TFrmEntProduto& Entrada, bool Frete, QWidget* parent)
    : plat::Form(parent), entrada_(Entrada), frete_(Frete) {
  setObjectName(Frete ? QStringLiteral("FrmGera_aPagarFrete") : QStringLiteral("FrmGera_aPagar"));
  setCaption(Frete ? QStringLiteral("Gera Contas a Pagar do Frete") : QStringLiteral("Gera Contas a Pagar"));
  setKeyPreview(true);
  setEnterMovesFocus(true);
  resize(640, 480);
  Monta();
}

// The BeforeInsert handler put in by Monta captures this form while the dataset lives on in the
// receipt, so the former handler goes back before the form dies. A cost centre still being edited
// is posted into the receipt's settings.
TFrmGera_aPagar::~TFrmGera_aPagar() {
  Parcelas().BeforeInsert = antesDeInserir_;
  if (entrada_.Tb_Configuracao.Active() && EstaEditando(entrada_.Tb_Configuracao)) entrada_.Tb_Configuracao.Post();
}

plat::ClientDataSet& TFrmGera_aPagar::Parcelas() const { return frete_ ? entrada_.Tb_APagar_Frete : entrada_.Tb_APagar; }

// Builds the settings column for an account: NUMCONTA becomes NUMCONTA_ENTNOTA for the invoice and
// NUMCONTA_FRETENOTA for the freight.
QString TFrmGera_aPagar::Conta(const char* Coluna) const {
  return QString::fromLatin1(Coluna) + (frete_ ? QStringLiteral("_FRETENOTA") : QStringLiteral("_ENTNOTA"));
}

void TFrmGera_aPagar::Monta() {
  plat::ClientDataSet& n = entrada_.Tb_NotaCompra;
  // The defaults below are written into the invoice row, so it has to be in edit; a row already
  // being edited keeps its pending changes.
  if (!EstaEditando(n)) n.Edit();
  auto* l = new QVBoxLayout(this);
  Lb_Titulo = new QLabel(frete_ ? QStringLiteral("Geração de Contas a Pagar para Frete") : QStringLiteral("Geração de Contas a Pagar"),
                         this);
  Lb_Titulo->setObjectName(QStringLiteral("Lb_Titulo"));
  l->addWidget(Lb_Titulo);
  auto* f = new QFormLayout;
  auto texto = [this, f](const char* nome, const QString& rotulo, const QString& valor, bool soLeitura) {
    auto* e = new QLineEdit(valor, this);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(soLeitura);
    f->addRow(rotulo, e);
    return e;
  };
  auto campo = [this, f](const char* nome, const QString& rotulo, const QString& coluna) {
    auto* e = new plat::DBEdit(this);
    e->setObjectName(QString::fromLatin1(nome));
    e->setDataSource(entrada_.DtsCadastro);
    e->setDataField(coluna);
    f->addRow(rotulo, e);
    return e;
  };
  // The party of the instalments and, for a first generation, the defaults of the invoice.
  plat::ClientDataSet& partes = frete_ ? entrada_.Tb_Transportadora : entrada_.Tb_Fornecedor;
  const QString chaveParte = frete_ ? QStringLiteral("CDTRANSPORTADORA") : QStringLiteral("CDFORNECEDOR");
  // Locate also moves the party's dataset to the right row, on which the reads of NOME and PRAZO
  // depend. When the party is not found the name stays empty and the term of the invoice is left
  // as it is.
  const bool achou = partes.Locate(chaveParte, n.FieldByName(chaveParte).AsValue());
  const QString nomeParte = achou ? partes.FieldByName(QStringLiteral("NOME")).AsString() : QString();
  const QString numNota = n.FieldByName(QStringLiteral("NUMNOTA")).AsString();
  QString descricao;
  // No instalments means a first generation, so defaults overwrite the invoice fields; once
  // instalments exist the fields keep the figures they hold. The invoice's count gets no default
  // here, while the freight starts with 1.
  if (Parcelas().IsEmpty()) {
    if (frete_) {
      if (achou) n.FieldByName(QStringLiteral("PRAZOTRANSP")).SetValue(partes.FieldByName(QStringLiteral("PRAZO")).AsValue());
      n.FieldByName(QStringLiteral("QUANTPARCELAS_TRANSP")).SetAsInteger(1);
      descricao = QStringLiteral("PGTO FRETE NF ") + numNota;
    } else {
      n.FieldByName(QStringLiteral("DESCRICAO_APAGAR"))
          .SetAsString((QStringLiteral("PGTO NF ") + numNota + QStringLiteral(" - ") +
                        n.FieldByName(QStringLiteral("DTEMISSAO")).AsString())
                           .left(60));
      n.FieldByName(QStringLiteral("VALAPAGAR")).SetValue(n.FieldByName(QStringLiteral("VALORTOTALNOTA")).AsValue());
      if (achou) n.FieldByName(QStringLiteral("PRAZOFORN")).SetValue(partes.FieldByName(QStringLiteral("PRAZO")).AsValue());
    }
  } else if (frete_) {
    Parcelas().First();
    descricao = Parcelas().FieldByName(QStringLiteral("DESCRICAO")).AsString();
  }
  if (!frete_) descricao = n.FieldByName(QStringLiteral("DESCRICAO_APAGAR")).AsString();
  Edit_NumDoc = texto("Edit_NumDoc", frete_ ? QStringLiteral("Nº DOCUM.") : QStringLiteral("Nº DOCUM"), numNota, true);
  Edit_DataEmissao = texto("Edit_DataEmissao", QStringLiteral("DATA EMISSÃO"), n.FieldByName(QStringLiteral("DTEMISSAO")).AsString(), true);
  Edit_Parte = texto("Edit_Parte", frete_ ? QStringLiteral("TRANSPORTADORA") : QStringLiteral("FORNECEDOR"), nomeParte, true);
  Edit_Descricao = texto("Edit_Descricao", QStringLiteral("DESCRIÇÃO"), descricao, false);
  Edit_Descricao->setMaxLength(60);
  Edit_QuantParcelas = campo("Edit_QuantParcelas", QStringLiteral("QUANT PARCELAS"), CampoNota("QUANTPARCELAS", "QUANTPARCELAS_TRANSP"));
  Edit_Prazo = campo("Edit_Prazo", frete_ ? QStringLiteral("PRAZO TRANSPORT.") : QStringLiteral("PRAZO FORNECEDOR"),
                     CampoNota("PRAZOFORN", "PRAZOTRANSP"));
  Edit_ValorTotal = campo("Edit_ValorTotal", QStringLiteral("VALOR TOTAL"), CampoNota("VALAPAGAR", "VALORFRETE"));
  l->addLayout(f);

  // The accounts of the instalments, shown where the shop chooses them.
  auto* contas = new QGroupBox(QStringLiteral(" Laçamento de Fretes de Notas de Entrada "), this);
  contas->setObjectName(QStringLiteral("Painel_Contas"));
  Painel_Contas = contas;
  auto* fc = new QFormLayout(contas);
  auto conta = [this, fc, contas](const char* nome, const QString& rotulo, const char* coluna) {
    auto* e = new QLineEdit(entrada_.Configuracao(Conta(coluna)).asString(), contas);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    e->setToolTip(QStringLiteral("As contas são alteradas na configuração financeira."));
    fc->addRow(rotulo, e);
    return e;
  };
  Edit_Conta = conta("Edit_Conta", QStringLiteral("CONTA"), "NUMCONTA");
  Edit_Nivel2 = conta("Edit_Nivel2", QStringLiteral("NÍVEL 2"), "SUBNUMCONTA");
  Edit_Nivel3 = conta("Edit_Nivel3", QStringLiteral("NÍVEL 3"), "SUBSUBNUMCONTA");
  centros_ = std::make_unique<plat::ClientDataSet>(entrada_.Tb_Configuracao.GetConnection(), QStringLiteral("Tb_CentroCusto"));
  centros_->SetCommandText(QStringLiteral("SELECT CDCENTRODECUSTO, DESCRICAO FROM CENTRODECUSTO ORDER BY DESCRICAO"));
  centros_->Open();
  // Despite its name this source is over the settings: the combo writes the chosen centre into the
  // CDCENTROCUSTO column built by Conta, while centros_ merely feeds the list.
  fonteCentros_ = new plat::DataSource(&entrada_.Tb_Configuracao, this);
  Lkp_CentroCusto = new plat::DBLookupCombo(contas);
  Lkp_CentroCusto->setObjectName(QStringLiteral("Lkp_CentroCusto"));
  Lkp_CentroCusto->setDataSource(fonteCentros_);
  Lkp_CentroCusto->setDataField(Conta("CDCENTROCUSTO"));
  Lkp_CentroCusto->setLookup(new plat::DataSource(centros_.get(), this), QStringLiteral("CDCENTRODECUSTO"),
                             QStringLiteral("DESCRICAO"));
  fc->addRow(QStringLiteral("CENTRO DE CUSTO"), Lkp_CentroCusto);
  // Hiding the panel does not switch the accounts off: Bt_GerarClick copies them from the settings
  // either way.
  contas->setVisible(ChaveLigada(QStringLiteral("Escolhe_Contas_ContasAPagar")));
  l->addWidget(contas);
  // The choice stays in the receipt's copy of the settings, for this receipt only.
  connect(Lkp_CentroCusto, &QComboBox::activated, this, [this] {
    // Post comes first so the settings hold the new centre when Bt_GerarClick reads it. Generating
    // again replaces the rows, so due dates and values changed by hand in the grid are lost, and a
    // paid instalment stops it.
    if (EstaEditando(entrada_.Tb_Configuracao)) entrada_.Tb_Configuracao.Post();
    if (!Parcelas().IsEmpty()) Bt_GerarClick();
  });

  fonteParcelas_ = new plat::DataSource(&Parcelas(), this);
  Grid_Parcelas = new plat::StandardDBGrid(this);
  Grid_Parcelas->setObjectName(QStringLiteral("Grid_Parcelas"));
  Grid_Parcelas->setDataSource(fonteParcelas_);
  Grid_Parcelas->setColumns({{QStringLiteral("NUMPARCELA"), 6, QStringLiteral("PARCELA")},
                             {QStringLiteral("NUMDOCUMENTO"), 10, QStringLiteral("Nº DOC")},
                             {QStringLiteral("NOMEFORNECEDOR"), 30, frete_ ? QStringLiteral("TRANSPORTADORA") : QStringLiteral("FORNECEDOR")},
                             {QStringLiteral("DTVENCIMENTO"), 10, QStringLiteral("DATA VECTO")},
                             {QStringLiteral("VALOR"), 12, QStringLiteral("VALOR")}});
  Grid_Parcelas->setCellEditing(true);
  for (const char* c : {"NUMPARCELA", "NUMDOCUMENTO", "NOMEFORNECEDOR"}) Grid_Parcelas->setCellReadOnly(QString::fromLatin1(c));
  Grid_Parcelas->setCellKeyFilter([](const QString& campo, QString& texto) {
    return campo == QStringLiteral("DTVENCIMENTO") || TeclaNumericaCompra(texto);
  });
  l->addWidget(Grid_Parcelas, 1);
  // Only the generation adds instalments.
  antesDeInserir_ = Parcelas().BeforeInsert;
  Parcelas().BeforeInsert = [this](plat::ClientDataSet& d) {
    // Abort stops an insert that comes from elsewhere, such as the grid, while gerando_ is off.
    if (!gerando_) throw plat::Abort();
    if (antesDeInserir_) antesDeInserir_(d);
  };
  auto* botoes = new QHBoxLayout;
  Bt_Gerar = new QPushButton(QStringLiteral("&Gerar"), this);
  Bt_Gerar->setObjectName(QStringLiteral("Bt_Gerar"));
  Bt_Apagar = new QPushButton(QStringLiteral("&Apagar"), this);
  Bt_Apagar->setObjectName(QStringLiteral("Bt_Apagar"));
  Bt_OK = new QPushButton(QStringLiteral("&OK"), this);
  Bt_OK->setObjectName(QStringLiteral("Bt_OK"));
  botoes->addWidget(Bt_Gerar);
  botoes->addWidget(Bt_Apagar);
  botoes->addStretch(1);
  botoes->addWidget(Bt_OK);
  l->addLayout(botoes);
  connect(Bt_Gerar, &QPushButton::clicked, this, [this] { Bt_GerarClick(); });
  connect(Bt_Apagar, &QPushButton::clicked, this, [this] { Bt_ApagarClick(); });
  connect(Bt_OK, &QPushButton::clicked, this, [this] { Bt_OKClick(); });
}

// Checks the whole set before the first deletion, so a refusal leaves the instalments complete.
// Bt_GerarClick relies on the result: false stops it before it has added anything. An empty set
// passes and gives true.
bool TFrmGera_aPagar::Bt_ApagarClick() {
  plat::ClientDataSet& p = Parcelas();
  Grid_Parcelas->closeCellEditor();
  if (EstaEditando(p)) p.Post();
  // A paid instalment keeps the set: the payment would be lost with it.
  for (p.First(); !p.Eof(); p.Next()) {
    if (p.FieldByName(QStringLiteral("PAGO")).AsString() == QStringLiteral("S")) {
      plat::ShowWarning(QStringLiteral("A parcela ") + p.FieldByName(QStringLiteral("NUMDOCUMENTO")).AsString() +
                        QStringLiteral(" já está paga! Estorne o pagamento antes de gerar as parcelas novamente."));
      return false;
    }
  }
  // No Next here: deleting makes the following row current, so advancing too would skip rows. With
  // three rows, Delete runs three times and Eof ends the loop.
  for (p.First(); !p.Eof();) p.Delete();
  return true;
}

// Order matters: the input is checked before Bt_ApagarClick runs, so a missing count, term or
// total never costs the user the existing instalments. False means nothing was generated.
bool TFrmGera_aPagar::Bt_GerarClick() {
  plat::ClientDataSet& n = entrada_.Tb_NotaCompra;
  if (!EstaEditando(n)) n.Edit();
  const plat::Field& quant = n.FieldByName(CampoNota("QUANTPARCELAS", "QUANTPARCELAS_TRANSP"));
  const plat::Field& valor = n.FieldByName(CampoNota("VALAPAGAR", "VALORFRETE"));
  const plat::Field& prazo = n.FieldByName(CampoNota("PRAZOFORN", "PRAZOTRANSP"));
  // Count and value must be above zero, but the term just has to be filled: 0 days is accepted, a
  // blank is not.
  if (quant.AsInteger() <= 0 || valor.AsDecimal() <= 0 || prazo.IsNull()) {
    plat::ShowInformation(QStringLiteral("Preencha corretamente os campos QUANTIDADE PARCELAS, PRAZO e VALOR TOTAL!"));
    return false;
  }
  if (!Bt_ApagarClick()) return false;
  if (!frete_) n.FieldByName(QStringLiteral("DESCRICAO_APAGAR")).SetAsString(Edit_Descricao->text().left(60));
  // Count, total and term are copied to locals because the field references follow the row through
  // the Post and Edit below. That pair fixes the typed figures in the invoice row and leaves it
  // open for further editing.
  const int quantas = quant.AsInteger();
  const plat::Decimal total = valor.AsDecimal();
  const int dias = prazo.AsInteger();
  n.Post();
  n.Edit();
  const QString numNota = n.FieldByName(QStringLiteral("NUMNOTA")).AsString();
  const std::vector<TParcelaEntrada> parcelas = ParcelasDaEntrada(
      quantas, total, n.FieldByName(QStringLiteral("DTEMISSAO")).AsDate(), dias, numNota, Edit_Descricao->text());
  const QString chaveParte = frete_ ? QStringLiteral("CDTRANSPORTADORA") : QStringLiteral("CDFORNECEDOR");
  plat::ClientDataSet& p = Parcelas();
  gerando_ = true;
  for (const TParcelaEntrada& x : parcelas) {
    p.Append();
    auto set = [&p](const char* c, const plat::Value& v) { p.FieldByName(QString::fromLatin1(c)).SetValue(v); };
    set("CDAPAGAR", ChaveDoProcedimento(*entrada_.Tb_NotaCompra.GetConnection(), QStringLiteral("INCREMENTA_APAGAR")));
    set("CDNOTACOMPRA", n.FieldByName(QStringLiteral("CDNOTACOMPRA")).AsValue());
    // An instalment carries one party key: a freight row gets CDTRANSPORTADORA and CDFORNECEDOR is
    // not set here, and the reverse for an invoice row.
    p.FieldByName(chaveParte).SetValue(n.FieldByName(chaveParte).AsValue());
    set("DTVENCIMENTO", x.Vencimento);
    set("VALOR", x.Valor);
    set("NUMDOCUMENTO", x.NumDocumento.left(10));
    set("NOMEFORNECEDOR", Edit_Parte->text());
    set("DESCRICAO", x.Descricao);
    set("NUMPARCELA", x.Numero);
    set("FRETE", frete_ ? QStringLiteral("S") : QStringLiteral("N"));
    set("PAGO", QStringLiteral("N"));
    set("VALORJUROS", plat::Decimal());
    set("VALORDESCONTO", plat::Decimal());
    set("VALORPAGO", plat::Decimal());
    // The payable's columns have the bare names and Conta adds the suffix for the setting, so
    // SUBNUMCONTA of a freight row is filled from SUBNUMCONTA_FRETENOTA.
    for (const char* c : {"NUMCONTA", "SUBNUMCONTA", "SUBSUBNUMCONTA"}) set(c, entrada_.Configuracao(Conta(c)));
    set("CDCENTRODECUSTO", entrada_.Configuracao(Conta("CDCENTROCUSTO")));
    p.Post();
  }
  gerando_ = false;
  p.First();
  return true;
}

// Leaving without instalments is allowed after a confirmation; answering no returns before the
// invoice is posted.
void TFrmGera_aPagar::Bt_OKClick() {
  Grid_Parcelas->closeCellEditor();
  plat::ClientDataSet& p = Parcelas();
  if (EstaEditando(p)) p.Post();
  if (p.IsEmpty()) {
    const QChar r(13);
    const QString pergunta = (frete_ ? QStringLiteral("Não foi gerado Conta a Pagar do Frete!")
                                     : QStringLiteral("Não foi gerado Conta a Pagar!")) +
                             r + r + QStringLiteral("Deseja realmente sair ?");
    if (!plat::AskYesNo(pergunta)) return;
  }
  plat::ClientDataSet& n = entrada_.Tb_NotaCompra;
  // With no instalments the typed description is not written to the invoice.
  if (!frete_ && EstaEditando(n) && !p.IsEmpty())
    n.FieldByName(QStringLiteral("DESCRICAO_APAGAR")).SetAsString(Edit_Descricao->text().left(60));
  if (EstaEditando(n)) n.Post();
  close();
}

void TFrmGera_aPagar::formKeyDown(plat::FormKey& Key) {
  // Escape closes at once, skipping the question and the Post of Bt_OKClick.
  if (Key.isEscape()) {
    Key.handled = true;
    close();
    return;
  }
  // Enter inside the grid stores the typed cell and reopens the row; marking the key handled keeps
  // it from also moving the focus. An empty set has no row to reopen.
  if (Key.isEnter() && Grid_Parcelas->hasFocusInGrid()) {
    Key.handled = true;
    Grid_Parcelas->closeCellEditor();
    plat::ClientDataSet& p = Parcelas();
    if (EstaEditando(p)) p.Post();
    if (!p.IsEmpty()) p.Edit();
  }
}
