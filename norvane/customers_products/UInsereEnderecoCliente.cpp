/*
 * Edits one of the two addresses kept in the customer register's address row, choosing the columns
 * by adding a suffix to each name. The constructor binds the fields and puts the row in edit;
 * Bt_SalvarClick checks it, posts it and sets the customer's flag to "S", while Bt_RemoverClick
 * empties it and sets the flag to "N". Every way out ends in formClose, which cancels what was not
 * posted.
 */
#include "norvane/customers_products/UInsereEnderecoCliente.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/UCadCliente.h"
#include "norvane/customers_products/UInsereLinhasCliente.h"
#include "platform/data/FilterExpression.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Panel.h"

// The register must be open before the dialog is built and stay open while it lives, because its
// two datasets are held by reference.
TFrmInsereEnderecoCliente::TFrmInsereEnderecoCliente(const QString& Sufixo, const QString& Flag, const QString& Cabecalho,
                                                     const QString& TextoSalvar, const QString& AvisoObrigatorios,
                                                     QWidget* parent)
    : plat::Form(parent),
      endereco_(CadastroClienteAberto()->Tb_Endereco),
      cliente_(CadastroClienteAberto()->Tb_Cliente),
      sufixo_(Sufixo),
      flag_(Flag),
      aviso_(AvisoObrigatorios) {
  setCaption(QStringLiteral("Manutenção de  Endereço"));
  setKeyPreview(true);
  setDefaultCloseAction(plat::CloseAction::Free);
  resize(520, 380);
  TFrmCadCliente* cad = CadastroClienteAberto();
  auto* fonte = new plat::DataSource(&endereco_, this);
  auto* raiz = new QVBoxLayout(this);
  raiz->addWidget(new QLabel(Cabecalho, this));
  Painel_Dados = new plat::Panel(this);
  Painel_Dados->setObjectName(QStringLiteral("Painel_Dados"));
  auto* linhas = new QFormLayout(Painel_Dados);
  // Builds one bound edit and its row in the form. With the suffix "ENV", the column "CEP" becomes
  // "CEPENV". Labels are read as UTF-8 because some, such as "Nº *", are not plain ASCII.
  auto edit = [&](const char* nome, const char* rotulo, const char* col, const QString& mascara, int largura) {
    auto* e = new plat::DBEdit(Painel_Dados);
    e->setObjectName(QString::fromLatin1(nome));
    e->setDataSource(fonte);
    e->setDataField(campo(col));
    e->setCharCase(plat::CharCase::Upper);
    // A mask takes the place of the length limit, so largura has no effect on the masked fields,
    // such as the 8 given for the CEP.
    if (mascara.isEmpty()) e->setMaxLength(largura); else e->setEditMask(mascara);
    linhas->addRow(QString::fromUtf8(rotulo), e);
    return e;
  };
  Edit_CNPJ = edit("Edit_CNPJ", "CPF/CNPJ *", "CNPJ", QStringLiteral("99.999.999/9999-99;1;_"), 18);
  Edit_IES = edit("Edit_IES", "IES", "IES", QStringLiteral("999.999.999.999;1;_"), 20);
  Edit_Endereco = edit("Edit_Endereco", "LOGRADOURO *", "ENDERECO", QString(), 70);
  Edit_Numero = edit("Edit_Numero", "Nº *", "ENDER_NUMERO", QString(), 10);
  Edit_Bairro = edit("Edit_Bairro", "BAIRRO *", "BAIRRO", QString(), 50);
  Lkp_Cidade = new plat::DBLookupCombo(Painel_Dados);
  Lkp_Cidade->setObjectName(QStringLiteral("Lkp_Cidade"));
  Lkp_Cidade->setDataSource(fonte);
  Lkp_Cidade->setDataField(campo("CDMUNIC"));
  // The combo stores the municipality's code; its name goes to the CIDADE column when the address
  // is saved.
  Lkp_Cidade->setLookup(cad->Dts_Munic, QStringLiteral("CDMUNIC"), QStringLiteral("NOMEMUNICIPIO"));
  linhas->addRow(QStringLiteral("CIDADE *"), Lkp_Cidade);
  Edit_UF = new plat::DBLookupCombo(Painel_Dados);
  Edit_UF->setObjectName(QStringLiteral("Edit_UF"));
  Edit_UF->setDataSource(fonte);
  Edit_UF->setDataField(campo("ESTADO"));
  Edit_UF->setLookup(new plat::DataSource(&cad->Tb_ListaUF, this), QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
  linhas->addRow(QStringLiteral("UF *"), Edit_UF);
  Edit_CEP = edit("Edit_CEP", "CEP", "CEP", QStringLiteral("99999-999;0;_"), 8);
  raiz->addWidget(Painel_Dados, 1);
  // Must come before the connects, which use the button pointers filled in here.
  RodapeDialogoCliente(this, raiz, Bt_Salvar, QStringLiteral("Bt_Salvar"), TextoSalvar, Bt_Remover, Bt_Sair);
  connect(Bt_Salvar, &QPushButton::clicked, this, [this] { Bt_SalvarClick(); });
  connect(Bt_Remover, &QPushButton::clicked, this, [this] { Bt_RemoverClick(); });
  // activated fires when the user picks an item, not when the combo changes from code.
  connect(Edit_UF, &QComboBox::activated, this, [this] { Edit_UFExit(); });

  // The row of the customer, started when it has none; an address not in use starts empty with the
  // customer's document.
  endereco_.Edit();
  if (cliente_.FieldByName(flag_).AsString() != QLatin1String("S")) {
    EsvaziaEndereco();
    // Posting the emptied row and editing it again sets the point that a later Cancel returns to:
    // leaving without saving drops the copied document and the typed text, but the emptying stays.
    endereco_.Post();
    endereco_.Edit();
    endereco_.FieldByName(campo("CNPJ")).SetAsString(cliente_.FieldByName(QStringLiteral("CPF_CNPJ")).AsString());
  }
}

// Needs the row in edit state and leaves the posting to the caller.
void TFrmInsereEnderecoCliente::EsvaziaEndereco() {
  for (const char* c : {"ENDERECO", "CIDADE", "ESTADO", "CEP", "CNPJ", "IES", "BAIRRO"}) endereco_.FieldByName(campo(c)).Clear();
}

// The fields are children of the panel, so disabling it disables them all at once.
void TFrmInsereEnderecoCliente::ModoConsulta() {
  resize(width(), 293);
  Painel_Dados->setEnabled(false);
}

void TFrmInsereEnderecoCliente::Edit_UFExit() {
  CadastroClienteAberto()->RestringeMunicipios(endereco_.FieldByName(campo("ESTADO")).AsString());
}

// Blanks count as empty. The city is checked by the text shown, since that text is what gets
// stored. IES and CEP may stay empty, and a refused save leaves the dialog open with the typed
// values.
void TFrmInsereEnderecoCliente::Bt_SalvarClick() {
  auto vazio = [this](const char* c) { return endereco_.FieldByName(campo(c)).AsString().trimmed().isEmpty(); };
  if (vazio("ENDERECO") || vazio("ENDER_NUMERO") || vazio("BAIRRO") || Lkp_Cidade->currentText().trimmed().isEmpty() ||
      vazio("ESTADO") || vazio("CNPJ")) {
    plat::ShowInformation(aviso_);  // one button (the dialog service has no single Yes)
    return;
  }
  // The customer's dataset is left in edit with the new flag; just the address is posted here.
  if (!EstaEditando(cliente_)) cliente_.Edit();
  cliente_.FieldByName(flag_).SetAsString(QStringLiteral("S"));
  endereco_.FieldByName(campo("CIDADE")).SetAsString(Lkp_Cidade->currentText());
  // Must come before close(), because formClose cancels an address still in edit.
  endereco_.Post();
  close();
}

// The row is emptied, not deleted, because the customer's other address lives in the same row.
void TFrmInsereEnderecoCliente::Bt_RemoverClick() {
  if (!EstaEditando(endereco_)) endereco_.Edit();
  EsvaziaEndereco();
  endereco_.Post();
  if (!EstaEditando(cliente_)) cliente_.Edit();
  cliente_.FieldByName(flag_).SetAsString(QStringLiteral("N"));
  close();
}

// Esc closes without posting, so it discards the changes through formClose.
void TFrmInsereEnderecoCliente::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  close();
}

// After a save or a removal the row is already posted and nothing is cancelled here.
void TFrmInsereEnderecoCliente::formClose(plat::CloseAction& Action) {
  // What is still unposted in the address is dropped.
  if (EstaEditando(endereco_)) endereco_.Cancel();
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
