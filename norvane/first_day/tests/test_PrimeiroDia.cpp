// A shop's first day, through the real windows: the program starts on an empty folder, the owner
// creates the master user and logs in, registers the company and what the counter needs, opens the
// cash day, sells, receives, invoices, buys and closes the day, and the next start finds it all.
// Every step goes through the menu and the forms with keys and mouse clicks, as at the shop; the
// database is only read, to check stock, money rows and the cash day to the cent after each step.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QCheckBox>

#include "DiaDeTeste.h"
#include "norvane/core/UCadEmpresa.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_PastaPrograma.h"
#include "norvane/invoicing/UCadMunicipio.h"
#include "norvane/receivables/UAbreCaixa.h"
#include "norvane/receivables/UCadConta.h"
#include "norvane/receivables/UEscolheNotasRec.h"
#include "norvane/receivables/URecebimento.h"
#include "norvane/sales/UFastImportarProduto.h"
#include "norvane/sales/UFastVenda.h"
#include "norvane/sales/UGravarEncerrar.h"
#include "norvane/sales/UImportarCliente.h"
#include "norvane/sales/UPainelDocumentos.h"
#include "norvane/sales/UPainelPagamento.h"
#include "norvane/sales/UPainelPedido.h"
#include "norvane/sales/UPedidoVenda.h"
#include "norvane/customers_products/UEscolheProduto.h"
#include "norvane/sales/UPagoTroco.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/DBLookupCombo.h"
#include "norvane/invoicing/UConfNFE.h"
#include "norvane/purchasing/UCadApagar.h"
#include "norvane/purchasing/UEntProduto.h"
#include "norvane/purchasing/UPagaContasAPagar.h"
#include "norvane/purchasing/UFrmListaComparativa.h"
#include "norvane/purchasing/UGera_aPagar.h"
#include "norvane/service_orders/UEscolheServico.h"
#include "norvane/service_orders/UOrdemServico.h"
#include "norvane/invoicing/UNotaFiscalEditavel.h"
#include "norvane/invoicing/UEscolhaPedidosNota.h"
#include "norvane/invoicing/UNotaFiscalEditavelEscolhePedidos.h"
#include "norvane/invoicing/UNotaFiscalEditavel_EnviaNFE.h"
#include "norvane/nfe_services/NfxNFe.h"
#include "norvane/nfe_services/NfxNFeDANFERave.h"
#include "norvane/nfe_services/NfxNFeEnderecos.h"
#include "norvane/nfe_services/ProtocoloDaNota.h"
#include "norvane/nfe_services/tests/support/CertificadosDeTeste.h"
#include "norvane/nfe_services/tests/support/ComponenteDeTeste.h"
#include "norvane/nfe_services/tests/support/PastasDeTeste.h"
#include "norvane/nfe_services/tests/support/PdfDeTeste.h"
#include "norvane/nfe_services/tests/support/ServidorSefaz.h"
#include <QButtonGroup>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>

namespace dia {

// ---- The first start ------------------------------------------------------------------------------

void TDiaDaLoja::PrimeiraPartida() {
  // The result depends on what the folder holds: on the empty folder the database is made and the
  // answer is BancoCriado, while the same call in Reinicio on the used folder must answer Pronta.
  ASSERT_EQ(PreparaPastaDoPrograma(), TPreparoPasta::BancoCriado);
  // pasta_ is joined to file names with no separator in between, here and in ConfiguraNFe, so it
  // has to end with one.
  ASSERT_TRUE(QFileInfo::exists(pasta_ + QStringLiteral("NORVANE.FDB")));
  // Leaves the main window open and the master logged in. Menu needs that window, so every later
  // step of the day depends on this call.
  ASSERT_NO_FATAL_FAILURE(Inicia(true));
  EXPECT_EQ(NomeUsuarioLogado, QStringLiteral("DONO"));
  // One user row shows that the first start made the master and nobody else.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM USUARIO"), 1);
}

// ---- The company and its city -----------------------------------------------------------------

void TDiaDaLoja::Empresa() {
  // The city, when the database does not bring it.
  if (Conta("SELECT COUNT(*) FROM MUNICIPIO WHERE CODMUNICIPIO = '3509502'") == 0) {
    // This branch runs only on a database without the city. Both ways leave a row that the
    // company's and the customer's city combos find by the text CAMPINAS.
    ASSERT_NO_FATAL_FAILURE(Menu(QStringLiteral("Cadastro_Entrada_Nota_Cidade")));
    auto* m = Janela<TFrmCadMunicipio>(QStringLiteral("TFrmCadMunicipio"));
    ASSERT_TRUE(m);
    Tecla(Qt::Key_F4, Qt::NoModifier, m);
    // The register may enter its editing state after the key has returned, so the event loop runs
    // until it does. Typing before that would reach fields that are not open for a new row.
    ASSERT_TRUE(Espera([m] { return m->Editando(); }));
    ASSERT_NO_FATAL_FAILURE(Digita(m->Edit_Nome, QStringLiteral("campinas")));
    ASSERT_NO_FATAL_FAILURE(Escolhe(m->LKP_ESTADO, QStringLiteral("SÃO PAULO")));
    ASSERT_NO_FATAL_FAILURE(Digita(m->Edit_CodMunicipio, QStringLiteral("3509502")));
    // With no widget given the key goes to the control with the focus, here the code box typed
    // into last. Editando going false is the sign that the row was accepted; a refused save would
    // leave the window editing.
    Tecla(Qt::Key_F7);
    ASSERT_FALSE(m->Editando());
    ASSERT_NO_FATAL_FAILURE(Fecha(m));
    // The state was chosen by its name and is stored as its code, 35, and the name typed in small
    // letters is stored in capitals. Later reads compare with the stored form, not with the typed
    // one.
    ASSERT_EQ(Conta("SELECT COUNT(*) FROM MUNICIPIO WHERE NOMEMUNICIPIO = 'CAMPINAS' AND CODUF = '35' "
                    "AND CODMUNICIPIO = '3509502'"),
              1);
  }
  // Conta also serves to read a single number, here an id. MIN settles on one row should the code
  // be registered twice, and the company's CDMUNIC is compared with it after the save.
  const std::int64_t cidade = Conta("SELECT MIN(CDMUNIC) FROM MUNICIPIO WHERE CODMUNICIPIO = '3509502'");

  ASSERT_NO_FATAL_FAILURE(Menu(QStringLiteral("Manutencao_da_Empresa")));
  auto* e = Janela<TFrmCadEmpresa>(QStringLiteral("TFrmCadEmpresa"));
  ASSERT_TRUE(e);
  // The city is picked from a combo further down, so the window must have its table of cities
  // before the fields are filled.
  ASSERT_TRUE(e->TemTabelaDeMunicipios());
  // F5 alters the row the window shows, where F4 in the other registers starts a new one. The
  // company is therefore changed in place.
  Tecla(Qt::Key_F5, Qt::NoModifier, e);
  ASSERT_TRUE(e->Editando());
  ASSERT_NO_FATAL_FAILURE(Digita(e->EDIT_RAZAOSOCIAL, QStringLiteral("mercearia boa vista ltda")));
  ASSERT_NO_FATAL_FAILURE(Digita(e->EDIT_NOMEFANTASIA, QStringLiteral("mercearia boa vista")));
  // Only the digits are typed; the punctuation is added on the way to the database, so
  // 11222333000181 is read back as 11.222.333/0001-81.
  ASSERT_NO_FATAL_FAILURE(Digita(e->EDIT_CNPJ, QStringLiteral("11222333000181")));
  ASSERT_NO_FATAL_FAILURE(Digita(e->EDIT_INSCESTADUAL, QStringLiteral("111222333444")));
  ASSERT_NO_FATAL_FAILURE(Escolhe(e->CBox_CRT, QStringLiteral("REGIME NORMAL")));
  ASSERT_NO_FATAL_FAILURE(Digita(e->EDIT_TELEFONE, QStringLiteral("1933334444")));
  ASSERT_NO_FATAL_FAILURE(Digita(e->EDIT_ENDERECO, QStringLiteral("rua das flores")));
  ASSERT_NO_FATAL_FAILURE(Digita(e->EDIT_NUMERO, QStringLiteral("100")));
  ASSERT_NO_FATAL_FAILURE(Digita(e->EDIT_BAIRRO, QStringLiteral("centro")));
  ASSERT_NO_FATAL_FAILURE(Escolhe(e->EDIT_UF, QStringLiteral("SP")));
  ASSERT_NO_FATAL_FAILURE(Escolhe(e->Lkp_Cidade, QStringLiteral("CAMPINAS")));
  ASSERT_NO_FATAL_FAILURE(Digita(e->EDIT_CEP, QStringLiteral("13010000")));
  Tecla(Qt::Key_F7);
  ASSERT_FALSE(e->Editando());
  ASSERT_NO_FATAL_FAILURE(Fecha(e));
  // The columns are read by position below, so a column added in the middle of this list shifts
  // the indexes of those after it.
  auto r = Banco().queryOne("SELECT RAZAOSOCIAL, CNPJ, UF, CDMUNIC, CIDADE, CEP, CRT_NFE FROM EMPRESA");
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)[0].asString(), QStringLiteral("MERCEARIA BOA VISTA LTDA"));
  EXPECT_EQ((*r)[1].asString(), QStringLiteral("11.222.333/0001-81"));
  EXPECT_EQ((*r)[2].asString(), QStringLiteral("SP"));
  EXPECT_EQ((*r)[3].asInt(), cidade);
  EXPECT_EQ((*r)[4].asString(), QStringLiteral("CAMPINAS"));
  // The combo line REGIME NORMAL is stored as the number 3, the code the NF-e uses for that
  // regime.
  EXPECT_EQ((*r)[6].asInt(), 3);
}

// ---- A family, the tax rows a product needs, two products --------------------------------------

void TDiaDaLoja::Produtos() {
  // The family comes first because the product's Lkp_Familia can only choose a line that exists.
  // It is typed in small letters and chosen later as ALIMENTOS, the form in which it is stored.
  ASSERT_NO_FATAL_FAILURE(Registra(QStringLiteral("Cadastro_de_Familia"), QStringLiteral("TFrmCadFamilia"),
                                   {{QStringLiteral("Edit_Descricao"), QStringLiteral("alimentos")}}));
  ASSERT_EQ(Conta("SELECT COUNT(*) FROM FAMILIA WHERE DESCRICAO = 'ALIMENTOS'"), 1);
  // The tax rows, when the database does not bring them: taxed in full at 18 %, no IPI.
  if (Conta("SELECT COUNT(*) FROM SITTRIBUTARIA WHERE STRIBUTARIA = '000'") == 0) {
    // Each tax row is registered only when the query above it finds none, so the step works both
    // on a database that brings its tax tables and on one that has them empty.
    ASSERT_NO_FATAL_FAILURE(Registra(QStringLiteral("Cadastro_de_Situacao_Tributaria"),
                                     QStringLiteral("TFrmCadSituacaoTributaria"),
                                     {{QStringLiteral("Edit_Descricao"), QStringLiteral("tributada integralmente")},
                                      {QStringLiteral("Edit_SitTributaria"), QStringLiteral("000")}}));
  }
  if (Conta("SELECT COUNT(*) FROM ICMS WHERE SUBSTITUIDO = 'T' AND PERCENTUAL = 18") == 0) {
    // The situation TRIBUTADO chosen in the combo is stored as T in SUBSTITUIDO, the value the
    // query above and the one for the description below both look for.
    ASSERT_NO_FATAL_FAILURE(Registra(QStringLiteral("Cadastro_de_ICMS"), QStringLiteral("TFrmCadICMS"),
                                     {{QStringLiteral("Edit_Descricao"), QStringLiteral("tributado 18%")},
                                      {QStringLiteral("Edit_Percentual"), QStringLiteral("18")},
                                      {QStringLiteral("Cbox_Situacao"), QStringLiteral("TRIBUTADO")}}));
  }
  if (Conta("SELECT COUNT(*) FROM IPI WHERE PERCENTUAL = 0") == 0) {
    ASSERT_NO_FATAL_FAILURE(Registra(QStringLiteral("Cadastro_de_IPI"), QStringLiteral("TFrmCadIPI"),
                                     {{QStringLiteral("Edit_Descricao"), QStringLiteral("ipi zero")},
                                      {QStringLiteral("Edit_Percentual"), QStringLiteral("0")}}));
  }
  // The descriptions are read back because a row brought by the database may be worded differently
  // from the one typed above. The product's combos are chosen by text, so they need the wording
  // that is really there; ORDER BY with FIRST 1 gives the same row on each run.
  const QString st = Le("SELECT FIRST 1 DESCRICAO FROM SITTRIBUTARIA WHERE STRIBUTARIA = '000' ORDER BY 1").asString();
  const QString icms =
      Le("SELECT FIRST 1 DESCRICAO FROM ICMS WHERE SUBSTITUIDO = 'T' AND PERCENTUAL = 18 ORDER BY 1").asString();
  const QString ipi = Le("SELECT FIRST 1 DESCRICAO FROM IPI WHERE PERCENTUAL = 0 ORDER BY 1").asString();

  // The values are kept as the text typed at the keyboard, with a decimal comma in the prices. An
  // empty Barra means that the product has no bar code and that its box is left untouched.
  struct TProduto {
    const char* Descricao;
    const char* Barra;
    const char* Estoque;
    const char* Custo;
    const char* Venda;
  };
  // The later amounts rest on these figures: the counter sale is 2 x 7,50 + 8,90 = 23,90 and the
  // order is 4 x 7,50 + 2 x 8,90 = 47,80 before its discount. A change of price, stock or bar code
  // here has to be followed through all the steps below.
  const TProduto produtos[] = {{"arroz tipo 1 5kg", "7891234567895", "20", "5", "7,50"},
                               {"feijão carioca 1kg", "", "10", "6", "8,90"}};
  // One window serves both products. It stays open between them, and each turn of the loop starts
  // a new row with F4 and ends it with F7.
  ASSERT_NO_FATAL_FAILURE(Menu(QStringLiteral("Cadastro_de_Produto")));
  auto* f = Janela<TFrmCadastroBase>(QStringLiteral("TFrmCadProduto"));
  ASSERT_TRUE(f);
  for (const TProduto& p : produtos) {
    // F4 is sent to whatever has the focus, so the focus must be inside this window before the key
    // is pressed; after the first save it may have moved.
    ASSERT_NO_FATAL_FAILURE(Foca(f));
    Tecla(Qt::Key_F4);
    ASSERT_TRUE(f->Editando());
    // The description goes through fromUtf8 because of the accent in feijão; the numbers are plain
    // ASCII, for which fromLatin1 is enough. Both ICMS combos receive the same row, the one taxed
    // at 18 %.
    std::vector<TCampo> campos = {{QStringLiteral("EDIT_DESCRICAO"), QString::fromUtf8(p.Descricao)},
                                  {QStringLiteral("EDIT_UNIDADE"), QStringLiteral("un")},
                                  {QStringLiteral("EDIT_NCM"), QStringLiteral("10063021")},
                                  {QStringLiteral("Lkp_Familia"), QStringLiteral("ALIMENTOS")},
                                  {QStringLiteral("Lkp_ICMS"), icms},
                                  {QStringLiteral("Lkp_ICMSFora"), icms},
                                  {QStringLiteral("Lkp_IPI"), ipi},
                                  {QStringLiteral("Lkp_SitTributaria"), st},
                                  {QStringLiteral("EDIT_ESTOQUEPREVISTO"), QString::fromLatin1(p.Estoque)},
                                  {QStringLiteral("EDIT_PRECOCUSTO"), QString::fromLatin1(p.Custo)},
                                  {QStringLiteral("EDIT_PRECOVENDA"), QString::fromLatin1(p.Venda)}};
    // Rice alone has a code, which is why the quick sale can scan the rice but has to find the
    // beans by their description.
    if (*p.Barra) campos.push_back({QStringLiteral("EDIT_CODIGOBARRA"), QString::fromLatin1(p.Barra)});
    ASSERT_NO_FATAL_FAILURE(Preenche(f, campos));
    Tecla(Qt::Key_F7);
    // A save that is refused leaves the form editing. The fatal check stops here with the
    // product's name, before the next F4 is pressed on a half-filled row.
    ASSERT_FALSE(f->Editando()) << p.Descricao;
  }
  ASSERT_NO_FATAL_FAILURE(Fecha(f));
  // The row is sought in capitals although the description was typed in small letters, and the
  // price typed as 7,50 must come back as 7.50.
  auto arroz = Banco().queryOne("SELECT CDPRODUTO, ESTOQUEPREVISTO, PRECOVENDA, PRECOCUSTO, CDFAMILIA, CODIGOBARRA "
                                "FROM PRODUTO WHERE DESCRICAO = 'ARROZ TIPO 1 5KG'");
  ASSERT_TRUE(arroz);
  Arroz = int((*arroz)[0].asInt());
  EXPECT_EQ((*arroz)[1].asDecimal(), Dec("20"));
  EXPECT_EQ((*arroz)[2].asDecimal(), Dec("7.50"));
  EXPECT_EQ((*arroz)[3].asDecimal(), Dec("5"));
  EXPECT_FALSE((*arroz)[4].isNull());
  EXPECT_EQ((*arroz)[5].asString(), QStringLiteral("7891234567895"));
  // The id itself is read through Conta. It is kept in the fixture because orders, stock checks
  // and invoices address the product by it, and a value of zero would make all of those checks
  // meaningless.
  Feijao = int(Conta("SELECT CDPRODUTO FROM PRODUTO WHERE DESCRICAO = 'FEIJÃO CARIOCA 1KG'"));
  ASSERT_GT(Feijao, 0);
  EXPECT_EQ(Valor("SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = :P", {{"P", Feijao}}), Dec("10"));
}

// ---- The customer ---------------------------------------------------------------------------------

void TDiaDaLoja::Cliente() {
  // The customer registered here is the one picked in the orders, the receipt, the invoices and
  // the service order.
  ASSERT_NO_FATAL_FAILURE(Menu(QStringLiteral("Cadastro_de_Clientes")));
  auto* f = Janela<TFrmCadastroBase>(QStringLiteral("TFrmCadCliente"));
  ASSERT_TRUE(f);
  ASSERT_NO_FATAL_FAILURE(Foca(f));
  Tecla(Qt::Key_F4, Qt::NoModifier, f);
  ASSERT_TRUE(f->Editando());
  // The type is chosen by its line FÍSICA and stored as F. The CPF is typed as digits and stored
  // with its punctuation, 529.982.247-25, the form in which Reinicio looks for it. The credit
  // limit of 500 lies well above the 8,90 later sold on account.
  ASSERT_NO_FATAL_FAILURE(Preenche(f, {{QStringLiteral("Lkp_Tipo"), QStringLiteral("FÍSICA")},
                                       {QStringLiteral("Edit_NOME"), QStringLiteral("josé da silva")},
                                       {QStringLiteral("Edit_CPF"), QStringLiteral("52998224725")},
                                       {QStringLiteral("Edit_Endereco"), QStringLiteral("avenida brasil")},
                                       {QStringLiteral("Edit_Numero"), QStringLiteral("200")},
                                       {QStringLiteral("Edit_Bairro"), QStringLiteral("jardim")},
                                       {QStringLiteral("EDIT_UF"), QStringLiteral("SP")},
                                       {QStringLiteral("Lkp_Cidade"), QStringLiteral("CAMPINAS")},
                                       {QStringLiteral("Edit_CEP"), QStringLiteral("13020000")},
                                       {QStringLiteral("Edit_LimiteCredito"), QStringLiteral("500")}}));
  Tecla(Qt::Key_F7);
  ASSERT_FALSE(f->Editando());
  // Found again by the name as a cashier types it, without its accent: the register's search box,
  // and Enter.
  auto* busca = Filho<QLineEdit>(f, QStringLiteral("Edit_NOME_busca"));
  ASSERT_TRUE(busca);
  // The search box sits on a tab, and a control on a hidden tab can take neither a click nor the
  // keyboard, so its tab is brought forward first.
  ASSERT_NO_FATAL_FAILURE(MostraAba(busca));
  ASSERT_NO_FATAL_FAILURE(Digita(busca, QStringLiteral("jose da")));
  Tecla(Qt::Key_Return, Qt::NoModifier, busca);
  // The search may finish after the key returns, hence the wait of up to five seconds. Active is
  // asked first, so the count is taken only from an open table; exactly one record means that the
  // search narrowed the list to this customer.
  ASSERT_TRUE(Espera([f] { return f->TbCadastro().Active() && f->TbCadastro().RecordCount() == 1; }))
      << "the customer was not found by \"jose da\"";
  EXPECT_EQ(f->TbCadastro().FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("JOSÉ DA SILVA"));
  ASSERT_NO_FATAL_FAILURE(Fecha(f));
  // There is no WHERE because the day registers a single customer; the checks of name and CPF
  // below would show it if another row were read.
  auto c = Banco().queryOne("SELECT CDCLIENTE, NOME, CPF_CNPJ, TIPO, LIMITECREDITO, CDMUNIC FROM CLIENTE");
  ASSERT_TRUE(c);
  // The id is kept for the later steps, which compare it with the customer that the pickers
  // brought into orders and invoices.
  ClienteJose = int((*c)[0].asInt());
  EXPECT_EQ((*c)[1].asString(), QStringLiteral("JOSÉ DA SILVA"));
  EXPECT_EQ((*c)[2].asString(), QStringLiteral("529.982.247-25"));
  EXPECT_EQ((*c)[3].asString(), QStringLiteral("F"));
  EXPECT_EQ((*c)[4].asDecimal(), Dec("500"));
  EXPECT_FALSE((*c)[5].isNull());
}

// ---- The accounts and payment forms ---------------------------------------------------------------

void TDiaDaLoja::FormasDePagamento() {
  // The bank account a card is posted to, when the chart of accounts has none.
  if (Conta("SELECT COUNT(*) FROM CONTA") == 0) {
    // This register is worked with its own buttons instead of F4 and F7, and its state is asked
    // through Inserindo, not Editando.
    ASSERT_NO_FATAL_FAILURE(Menu(QStringLiteral("Cadastro_de_Contas")));
    auto* c = Janela<TFrmCadConta>(QStringLiteral("TFrmCadConta"));
    ASSERT_TRUE(c);
    ASSERT_NO_FATAL_FAILURE(Clica(c->BT_INSERIR));
    ASSERT_NO_FATAL_FAILURE(Digita(c->EDIT_NOME, QStringLiteral("banco conta movimento")));
    ASSERT_NO_FATAL_FAILURE(Clica(c->RB_Ambos));
    ASSERT_NO_FATAL_FAILURE(Clica(c->BT_GRAVAR));
    ASSERT_FALSE(c->Inserindo());
    ASSERT_NO_FATAL_FAILURE(Fecha(c));
    // The table was empty on entry to this branch, so exactly one row proves that the save stored
    // the account once.
    ASSERT_EQ(Conta("SELECT COUNT(*) FROM CONTA"), 1);
  }
  // The name is read from the table whether the account was brought by the database or just typed,
  // because the card forms below choose the account by its text.
  const QString conta = Le("SELECT FIRST 1 NOME FROM CONTA ORDER BY NUMCONTA").asString();
  // Cash is form 1; on account, credit card, and cash with card for a split payment.
  struct TForma {
    const char* Descricao;
    const char* Tipo;
    bool Troco;
  };
  // The order counts: on an empty table the first form saved gets code 1, and the check at the end
  // of this step requires that code to be cash. The types set how a sale is paid: D for cash, N
  // for on account, C for card, and DC for part cash and part card.
  const TForma formas[] = {{"dinheiro", "D", true},
                           {"a prazo", "N", false},
                           {"cartão de crédito", "C", false},
                           {"dinheiro e cartão", "DC", false}};
  for (const TForma& f : formas) {
    const QString tipo = QString::fromLatin1(f.Tipo);
    // The whole type is compared, so an existing C does not stand in for DC. A type that the
    // database already has is skipped, and no second form of it is made.
    if (Conta("SELECT COUNT(*) FROM FORMAPAG WHERE TIPO = :T", {{"T", tipo}}) > 0) continue;
    std::vector<TCampo> campos = {{QStringLiteral("EDIT_FORMAPAG"), QString::fromUtf8(f.Descricao)},
                                  {QStringLiteral("EDIT_TIPO"), tipo}};
    // Both C and DC contain the letter, so both card forms receive the account their card money is
    // posted to; cash and on account leave that combo alone.
    if (tipo.contains(QLatin1Char('C'))) campos.push_back({QStringLiteral("LKP_tipo1"), conta});
    ASSERT_NO_FATAL_FAILURE(Menu(QStringLiteral("Cadastro_de_Forma_de_Pgto")));
    auto* r = Janela<TFrmCadastroBase>(QStringLiteral("TFrmCadFormaPag"));
    ASSERT_TRUE(r);
    Tecla(Qt::Key_F4, Qt::NoModifier, r);
    ASSERT_TRUE(r->Editando());
    ASSERT_NO_FATAL_FAILURE(Preenche(r, campos));
    // Change is allowed for the cash form only. The quick sale depends on it, since it is paid
    // with 50,00 against a total of 23,90.
    if (f.Troco) { ASSERT_NO_FATAL_FAILURE(Clica(Filho<QWidget>(r, QStringLiteral("CB_PermiteTroco")))); }
    Tecla(Qt::Key_F7);
    ASSERT_FALSE(r->Editando()) << f.Descricao;
    ASSERT_NO_FATAL_FAILURE(Fecha(r));
  }
  // Code 1 has to be cash however the rows came about, brought by the database or typed above.
  EXPECT_EQ(Le("SELECT TIPO FROM FORMAPAG WHERE CDFORMAPAG = 1").asString(), QStringLiteral("D"));
}

// ---- The cash day ---------------------------------------------------------------------------------

void TDiaDaLoja::AbreCaixa() {
  // The dialog is modal, so the menu click below does not return until it closes. What is to be
  // done inside has to be queued beforehand; the script runs it when a window of this class
  // appears.
  modais->then<TFrmAbreCaixa>([this](TFrmAbreCaixa* c) {
    // The day's date, Enter, and the day starts.
    if (!c->edit_data->date().isValid()) { ASSERT_NO_FATAL_FAILURE(Digita(c->edit_data, QStringLiteral("17122026"))); }
    // Whether the window proposed the date or it was typed, the day must be this one. The closing,
    // the payment date and the cash book are all checked against 17 December 2026.
    ASSERT_EQ(c->edit_data->date(), QDate(2026, 12, 17));
    Tecla(Qt::Key_Return, Qt::NoModifier, c->edit_data);
    // Enter on the date may already have created the day. The button is clicked only when no row
    // exists yet, so both ways end with one row and no second day.
    if (Conta("SELECT COUNT(*) FROM CAIXADIARIO") == 0) { ASSERT_NO_FATAL_FAILURE(Clica(c->Bt_criar)); }
    // LANCADO holds N while the day is open and turns to S when FechaCaixa closes it.
    ASSERT_EQ(Conta("SELECT COUNT(*) FROM CAIXADIARIO WHERE DATA = '2026-12-17' AND LANCADO = 'N'"), 1);
    // Closes the dialog and so lets the menu click that opened it return.
    Tecla(Qt::Key_Escape, Qt::NoModifier, c);
  });
  ASSERT_NO_FATAL_FAILURE(Menu(QStringLiteral("Abertura_Fechamento_Diario")));
  // Nothing left on the script shows that the dialog really came up. Without this check, a menu
  // item that opened nothing would pass unnoticed.
  ASSERT_EQ(modais->pending(), 0);
}

// ---- The quick sale -------------------------------------------------------------------------------

void TDiaDaLoja::VendaRapida() {
  ASSERT_NO_FATAL_FAILURE(Menu(QStringLiteral("Pre_Venda_Rapida")));
  auto* v = Janela<TFrmFastVenda>(QStringLiteral("TFrmFastVenda"));
  ASSERT_TRUE(v);
  // The window starts a sale by itself on opening, so no key is needed before the first product.
  ASSERT_TRUE(v->VendaEmAndamento);
  // Two bags by their bar code, as the scanner sends it.
  const QString codigo = QStringLiteral("7891234567895");
  // The number before the star is the quantity: 2* followed by the code makes one line of two
  // bags, which the stock check at the end confirms with 20 - 2 = 18.
  ASSERT_NO_FATAL_FAILURE(Digita(v->EDIT_NUMORIGINAL, QStringLiteral("2*") + codigo));
  Tecla(Qt::Key_Return);
  ASSERT_EQ(v->Tb_ItensPedidoVenda.RecordCount(), 1) << "the code " << codigo.toStdString() << " found no product";
  // The beans picked by their description.
  modais->then<TFrmFastImportarProduto>([](TFrmFastImportarProduto* p) {
    // The picker moves its focus to the grid once it has lines, so the focus is the sign that
    // Enter will choose a product. The picker's own focus widget is asked, which does not depend
    // on the application having an active window.
    ASSERT_TRUE(Espera([p] { return p->focusWidget() == p->Grid_RelacaoProd; })) << "the picker listed nothing";
    Tecla(Qt::Key_Return, Qt::NoModifier, p->Grid_RelacaoProd);
  });
  // FEIJ stops before the accented letter and is still enough to find the beans, whose full
  // description then replaces it in the box.
  ASSERT_NO_FATAL_FAILURE(Digita(v->EDIT_DESCRICAO, QStringLiteral("FEIJ")));
  Tecla(Qt::Key_Return);
  // On failure the message gives the text left in the box and the control with the focus, which
  // tells a search that did not open the picker from a key that went elsewhere.
  ASSERT_EQ(modais->pending(), 0) << v->EDIT_DESCRICAO->text().toStdString() << " foco "
                                  << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "-");
  EXPECT_EQ(v->EDIT_DESCRICAO->text(), QStringLiteral("FEIJÃO CARIOCA 1KG"));
  // Quantity 1 and the price as they come: Enter through them adds the line.
  for (int i = 0; i < 3 && v->Tb_ItensPedidoVenda.RecordCount() < 2; ++i) Tecla(Qt::Key_Return);
  ASSERT_EQ(v->Tb_ItensPedidoVenda.RecordCount(), 2);
  // The id is read while the sale is still on the screen, because the database checks after the
  // window is closed need it.
  const int venda = v->Tb_PedidoVenda.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsInteger();
  // 2 x 7,50 + 1 x 8,90 = 23,90, already in the order's row before the sale is closed.
  EXPECT_EQ(Valor("SELECT VALORCDESC FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", venda}}), Dec("23.90"));
  // F7: cash, 50,00 handed over, 26,10 of change.
  modais->then<TFrmPagoTroco>([](TFrmPagoTroco* t) {
    ASSERT_NO_FATAL_FAILURE(Digita(t->EDIT_DINHEIROPAGO, QStringLiteral("50")));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(t->EDIT_TROCO->text(), QStringLiteral("R$ 26,10"));
    Tecla(Qt::Key_Return);
  });
  // The combo may already stand on cash, in which case it is left as it is.
  if (!v->edit_formapag->currentText().startsWith(QStringLiteral("DINHEIRO"))) {
    ASSERT_NO_FATAL_FAILURE(Escolhe(v->edit_formapag, QStringLiteral("DINHEIRO")));
  }
  // The answer must be queued before F7, because the question comes up while that key is still
  // being handled.
  dialogos->expect(plat::DialogKind::Warning, plat::DialogResult::No);  // no printout
  Tecla(Qt::Key_F7, Qt::NoModifier, v->EDIT_NUMORIGINAL);
  // A sale refused for some reason would say so in a dialog, so the last dialog's text goes into
  // the failure message; the count is checked first because there may have been none.
  ASSERT_EQ(modais->pending(), 0) << (dialogos->count() ? dialogos->last().text.toStdString() : std::string());
  ASSERT_FALSE(v->VendaEmAndamento);
  // The id goes into the fixture only now that the sale is closed. NotaFiscalPendente later makes
  // the invoice of this sale.
  VendaBalcao = venda;
  ASSERT_NO_FATAL_FAILURE(Fecha(v));
  const plat::Params p{{"P", venda}};
  EXPECT_EQ(Le("SELECT EFETIVADO FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", p).asString(), QStringLiteral("S"));
  EXPECT_EQ(Valor("SELECT VALOREMDINHEIRO FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", p), Dec("23.90"));
  EXPECT_EQ(Valor("SELECT VALOREMTROCO FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", p), Dec("26.10"));
  // The receipt is reached from the order, which carries its CDRECEBIMENTO. It holds the 23,90
  // sold, not the 50,00 handed over.
  EXPECT_EQ(Valor("SELECT R.VALORTOTAL FROM RECEBIMENTO R JOIN PEDIDOVENDA V ON V.CDRECEBIMENTO = R.CDRECEBIMENTO "
                  "WHERE V.CDPEDIDOVENDA = :P",
                  p),
            Dec("23.90"));
  // This sum runs over the whole table and is followed through the day: 23,90 here, 45,41 after
  // the order, 50,41 after the receipt and 67,91 after the service order.
  EXPECT_EQ(Valor("SELECT SUM(VALOR) FROM DINHEIRO"), Dec("23.90"));
  EXPECT_EQ(Estoque(Arroz), Dec("18"));
  EXPECT_EQ(Estoque(Feijao), Dec("9"));
}

// ---- The sales order ------------------------------------------------------------------------------

void TDiaDaLoja::EscolheProdutoNoPicker(const QString& descricao) {
  // The description is captured by copy because this function only queues the work. The handler
  // runs later, when the caller opens the picker, and by then a temporary string passed in would
  // be gone.
  modais->then<TFrmEscolheProduto>([descricao](TFrmEscolheProduto* p) {
    // The search has to be set to the description before the text is typed; the option is
    // recognised by the beginning of its text.
    for (QRadioButton* r : p->ItensBusca)
      if (r->text().startsWith(QStringLiteral("DESCRI"))) { ASSERT_NO_FATAL_FAILURE(Clica(r)); }
    ASSERT_NO_FATAL_FAILURE(Digita(p->EDIT_BUSCA, descricao));
    Tecla(Qt::Key_Return);
    // An active but empty table means that the search found nothing, so both conditions are
    // required before a line is chosen.
    ASSERT_TRUE(Espera([p] { return p->Tb_Produto.Active() && !p->Tb_Produto.IsEmpty(); })) << "nothing listed";
    QWidget* foco = p->focusWidget();
    // In the search box Enter searches again, while in the list it chooses. The focus must have
    // left the box, or the last key would never close the picker.
    ASSERT_TRUE(foco && foco != p->EDIT_BUSCA) << "the list did not take the focus";
    Tecla(Qt::Key_Return, Qt::NoModifier, foco);
  });
}

// Queues the answer only; the caller has to open the picker afterwards. The first line is right
// because the day has one customer.
void TDiaDaLoja::EscolheClienteNoPicker() {
  modais->then<TFrmImportarCliente>([](TFrmImportarCliente* c) {
    ASSERT_TRUE(Espera([c] { return c->TB_CLIENTE.Active() && !c->TB_CLIENTE.IsEmpty(); })) << "no customer listed";
    ASSERT_NO_FATAL_FAILURE(Clica(c->Grid_Clientes));
    Tecla(Qt::Key_Return);
  });
}

// The window is handed back through a reference because the ASSERT macros return without a value
// and so need a void function. They leave only the function they stand in, which is why callers
// wrap each step in ASSERT_NO_FATAL_FAILURE.
void TDiaDaLoja::NovoPedido(TFrmPedidoVenda*& f) {
  ASSERT_NO_FATAL_FAILURE(Menu(QStringLiteral("Pre_Venda")));
  f = Janela<TFrmPedidoVenda>(QStringLiteral("TFrmPedidoVenda"));
  ASSERT_TRUE(f);
  // A new order opens ready for editing, so no F4 is pressed here.
  ASSERT_TRUE(f->Editando);
  // The customer from the picker.
  ASSERT_NO_FATAL_FAILURE(EscolheClienteNoPicker());
  // Enter on the typed name opens the picker, whose answer was queued just before; the order then
  // carries the id of the customer chosen.
  ASSERT_NO_FATAL_FAILURE(Digita(f->EDIT_CLIENTE, QStringLiteral("JOSÉ")));
  Tecla(Qt::Key_Return);
  ASSERT_EQ(modais->pending(), 0);
  EXPECT_EQ(f->ClienteAtual, ClienteJose);
}

// Adds one line to an order that is being edited, and may be called again for the next one. The
// product arrives through the picker with its own price; only the quantity is typed.
void TDiaDaLoja::LinhaDoPedido(TFrmPedidoVenda* f, const QString& descricao, const QString& quantidade) {
  const int linhas = f->Tb_ItensPedidoVenda.RecordCount();
  // "Inserir Produto", the picker, and the quantity typed in the line's cell.
  ASSERT_NO_FATAL_FAILURE(EscolheProdutoNoPicker(descricao));
  ASSERT_NO_FATAL_FAILURE(Clica(f->bt_INSERIR));
  ASSERT_EQ(modais->pending(), 0) << modais->shown().join(' ').toStdString();
  // Compared with the count taken before, so the check holds for the first line and for the later
  // ones.
  ASSERT_EQ(f->Tb_ItensPedidoVenda.RecordCount(), linhas + 1);
  // Closing the picker may leave the order's window inactive. It is activated again so that the
  // quantity reaches the grid; the next check makes sure of the focus before anything is typed.
  ASSERT_NO_FATAL_FAILURE(Ativa(f));
  ASSERT_EQ(QApplication::focusWidget(), f->Grid_RelacaoProd);
  Escreve(f->Grid_RelacaoProd, quantidade);
  Tecla(Qt::Key_Return);
}

void TDiaDaLoja::PedidoComDesconto() {
  TFrmPedidoVenda* f = nullptr;
  ASSERT_NO_FATAL_FAILURE(NovoPedido(f));
  // The order already has its row and number when the window opens. The id is kept because the
  // panel, the invoice and the restart look the order up by it.
  Pedido = f->Tb_PedidoVenda.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsInteger();
  const plat::Params p{{"P", Pedido}};
  ASSERT_NO_FATAL_FAILURE(LinhaDoPedido(f, QStringLiteral("ARROZ"), QStringLiteral("4")));
  EXPECT_EQ(Valor("SELECT SUM(QUANTIDADE) FROM ITENSPEDIDOVENDA WHERE CDPEDIDOVENDA = :P", p), Dec("4"));
  // 2 packs of beans.
  ASSERT_NO_FATAL_FAILURE(LinhaDoPedido(f, QStringLiteral("FEIJ"), QStringLiteral("2")));
  ASSERT_EQ(f->Tb_ItensPedidoVenda.RecordCount(), 2);
  EXPECT_EQ(Valor("SELECT SUM(QUANTIDADE) FROM ITENSPEDIDOVENDA WHERE CDPEDIDOVENDA = :P", p), Dec("6"));
  // The stock that sales take moves as soon as a line is entered, before the order is saved: rice
  // 18 - 4 = 14 and beans 9 - 2 = 7.
  EXPECT_EQ(Estoque(Arroz), Dec("14"));
  EXPECT_EQ(Estoque(Feijao), Dec("7"));
  // 4 x 7,50 + 2 x 8,90 = 30,00 + 17,80 = 47,80. VALORTOTAL is the amount before the discount,
  // VALORCDESC the amount after it.
  EXPECT_EQ(Valor("SELECT VALORTOTAL FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", p), Dec("47.80"));
  // 10 % off: 43,02 to pay.
  ASSERT_NO_FATAL_FAILURE(Digita(f->EDIT_PORCENTAGEM, QStringLiteral("10")));
  Tecla(Qt::Key_Return);
  EXPECT_EQ(Valor("SELECT VALORCDESC FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", p), Dec("43.02"));
  // Half in cash, half by credit card in 2 instalments.
  ASSERT_NO_FATAL_FAILURE(Escolhe(f->LKP_FORMAPAG, QStringLiteral("DINHEIRO E CART")));
  // Only the cash part is typed. The panel gives the rest to the card, 43,02 - 21,51 = 21,51,
  // which is checked once the instalments have been entered.
  ASSERT_NO_FATAL_FAILURE(Digita(f->PainelPagamento->ed_Dinheiro, QStringLiteral("21,51")));
  Tecla(Qt::Key_Return);
  ASSERT_NO_FATAL_FAILURE(Digita(f->PainelPagamento->ed_NumParcelas, QStringLiteral("2")));
  Tecla(Qt::Key_Return);
  EXPECT_EQ(f->PainelPagamento->ed_Cartao->text(), QStringLiteral("21,51"));
  // F9: saved as a pre-sale.
  modais->then<TFrmGravarEncerrar>([](TFrmGravarEncerrar* g) { ASSERT_NO_FATAL_FAILURE(Clica(g->bt_Gravar)); });
  Tecla(Qt::Key_F9, Qt::NoModifier, f->EDIT_CLIENTE);
  ASSERT_EQ(modais->pending(), 0) << (dialogos->count() ? dialogos->last().text.toStdString() : std::string());
  // Only S means closed, so the check accepts whatever other value an open order carries.
  EXPECT_NE(Le("SELECT EFETIVADO FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", p).asString(), QStringLiteral("S"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM RECEBIMENTO R JOIN PEDIDOVENDA V ON V.CDRECEBIMENTO = R.CDRECEBIMENTO "
                  "WHERE V.CDPEDIDOVENDA = :P",
                  p),
            0);

  // Found again in the open pre-sales panel (F1) and closed with F9, "Encerrar".
  ASSERT_NO_FATAL_FAILURE(Fecha(f));
  // F1 is answered by the main window, which must be the active one again after the order's window
  // has closed.
  ASSERT_NO_FATAL_FAILURE(Ativa(principal.get()));
  Tecla(Qt::Key_F1, Qt::NoModifier, principal.get());
  auto* painel = Janela<TFrmPainelPedido>(QStringLiteral("TFrmPainelPedido"));
  ASSERT_TRUE(painel);
  QPushButton* botao = nullptr;
  // The panel has one button for each open pre-sale, so the order is found by the number read from
  // the button's text and not by its place. The pointer stays null when none matches.
  for (QPushButton* b : painel->Botoes)
    if (NumeroDoBotao(b->text()) == Pedido) botao = b;
  ASSERT_TRUE(botao) << "the pre-sale is not on the panel";
  ASSERT_NO_FATAL_FAILURE(Clica(botao));
  auto* aberto = Janela<TFrmPedidoVenda>(QStringLiteral("TFrmPedidoVenda"));
  ASSERT_TRUE(aberto);
  // The button must bring back this same order; the rest of the step would otherwise close another
  // one.
  ASSERT_EQ(aberto->Tb_PedidoVenda.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsInteger(), Pedido);
  // The saved pre-sale shown: F5 alters it.
  if (!aberto->Editando) {
    ASSERT_NO_FATAL_FAILURE(Foca(aberto));
    Tecla(Qt::Key_F5);
  }
  ASSERT_TRUE(aberto->Editando);
  // The same dialog as before is now answered with its other button, which closes the order and
  // creates its receipt and money rows.
  modais->then<TFrmGravarEncerrar>([](TFrmGravarEncerrar* g) { ASSERT_NO_FATAL_FAILURE(Clica(g->bt_Encerrar)); });
  Tecla(Qt::Key_F9, Qt::NoModifier, aberto->EDIT_CLIENTE);
  ASSERT_EQ(modais->pending(), 0) << (dialogos->count() ? dialogos->last().text.toStdString() : std::string());
  EXPECT_EQ(Le("SELECT EFETIVADO FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", p).asString(), QStringLiteral("S"));
  EXPECT_FALSE(Impressos.isEmpty()) << "the closed order was not printed";
  // The money: 21,51 in cash, 21,51 by card in 2 instalments that sum to it.
  EXPECT_EQ(Valor("SELECT R.VALORTOTAL FROM RECEBIMENTO R JOIN PEDIDOVENDA V ON V.CDRECEBIMENTO = R.CDRECEBIMENTO "
                  "WHERE V.CDPEDIDOVENDA = :P",
                  p),
            Dec("43.02"));
  // Cash and card parts hang on the same receipt as the order, hence the joins on CDRECEBIMENTO.
  // DINHEIRO has only the cash half, not the 43,02 of the receipt.
  EXPECT_EQ(Valor("SELECT SUM(D.VALOR) FROM DINHEIRO D JOIN PEDIDOVENDA V ON V.CDRECEBIMENTO = D.CDRECEBIMENTO "
                  "WHERE V.CDPEDIDOVENDA = :P",
                  p),
            Dec("21.51"));
  EXPECT_EQ(Valor("SELECT SUM(C.VALORTOTAL) FROM PAGAMENTOSACARTAO C JOIN PEDIDOVENDA V "
                  "ON V.CDRECEBIMENTO = C.CDRECEBIMENTO WHERE V.CDPEDIDOVENDA = :P",
                  p),
            Dec("21.51"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PARCELASCARTAO PC JOIN PAGAMENTOSACARTAO C ON C.CDPAGAMENTOACARTAO = "
                  "PC.CDPAGAMENTOACARTAO JOIN PEDIDOVENDA V ON V.CDRECEBIMENTO = C.CDRECEBIMENTO WHERE V.CDPEDIDOVENDA = :P",
                  p),
            2);
  // 21,51 does not divide evenly by two, so the two instalments must differ by a cent; their sum
  // shows that no cent is lost or added.
  EXPECT_EQ(Valor("SELECT SUM(PC.VALOR) FROM PARCELASCARTAO PC JOIN PAGAMENTOSACARTAO C ON C.CDPAGAMENTOACARTAO = "
                    "PC.CDPAGAMENTOACARTAO JOIN PEDIDOVENDA V ON V.CDRECEBIMENTO = C.CDRECEBIMENTO "
                    "WHERE V.CDPEDIDOVENDA = :P",
                    p),
              Dec("21.51"));
  // 23,90 of the counter sale + 21,51 of this order = 45,41. The card half stays out of the cash.
  EXPECT_EQ(Valor("SELECT SUM(VALOR) FROM DINHEIRO"), Dec("45.41"));
  // The same figures as when the lines were entered: saving, reopening and closing the order must
  // not take the goods a second time.
  EXPECT_EQ(Estoque(Arroz), Dec("14"));
  EXPECT_EQ(Estoque(Feijao), Dec("7"));
  ASSERT_NO_FATAL_FAILURE(Fecha(aberto));
}

// Sells one pack of beans on account. The order brings no cash and leaves an open note of 8,90 for
// RecebimentoParcial to receive.
void TDiaDaLoja::PedidoAPrazo() {
  TFrmPedidoVenda* f = nullptr;
  ASSERT_NO_FATAL_FAILURE(NovoPedido(f));
  PedidoNota = f->Tb_PedidoVenda.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsInteger();
  const plat::Params p{{"P", PedidoNota}};
  ASSERT_NO_FATAL_FAILURE(LinhaDoPedido(f, QStringLiteral("FEIJ"), QStringLiteral("1")));
  ASSERT_NO_FATAL_FAILURE(Escolhe(f->LKP_FORMAPAG, QStringLiteral("A PRAZO")));
  modais->then<TFrmGravarEncerrar>([](TFrmGravarEncerrar* g) { ASSERT_NO_FATAL_FAILURE(Clica(g->bt_Encerrar)); });
  Tecla(Qt::Key_F9, Qt::NoModifier, f->EDIT_CLIENTE);
  ASSERT_EQ(modais->pending(), 0) << (dialogos->count() ? dialogos->last().text.toStdString() : std::string());
  EXPECT_EQ(Le("SELECT EFETIVADO FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", p).asString(), QStringLiteral("S"));
  // The debt is a row of NOTA tied to the order. With a single line and no discount it equals the
  // price of the pack, 8,90.
  EXPECT_EQ(Valor("SELECT SUM(VALOR) FROM NOTA WHERE CDPEDIDOVENDA = :P", p), Dec("8.90"));
  // Beans 7 - 1 = 6, while the cash below stays at 45,41 because nothing was paid.
  EXPECT_EQ(Estoque(Feijao), Dec("6"));
  EXPECT_EQ(Valor("SELECT SUM(VALOR) FROM DINHEIRO"), Dec("45.41"));
  ASSERT_NO_FATAL_FAILURE(Fecha(f));
}

// ---- A receipt of part of the open note ----------------------------------------------------------

void TDiaDaLoja::RecebimentoParcial() {
  ASSERT_NO_FATAL_FAILURE(Menu(QStringLiteral("Movimentacao_Cliente_Recebimento")));
  auto* r = Janela<TFrmRecebimento>(QStringLiteral("TFrmRecebimento"));
  ASSERT_TRUE(r);
  // The customer by name, F10 for the notes, all of them marked.
  ASSERT_NO_FATAL_FAILURE(Digita(r->Edit_Nome, QStringLiteral("JOS")));
  Tecla(Qt::Key_Return);
  ASSERT_TRUE(Espera([r] { return r->Grid_Clientes->rowCount() > 0; })) << "the customer was not listed";
  // The grid is a scroll area whose cells belong to its viewport, so the click has to go there to
  // select the customer's line.
  ASSERT_NO_FATAL_FAILURE(Clica(r->Grid_Clientes->viewport()));
  Tecla(Qt::Key_F10);
  // The chooser is reached through its global pointer and not through the modal script. The
  // pointer may still be null, so it is checked before the window is asked whether it is visible.
  ASSERT_TRUE(Espera([] { return FrmEscolheNotasRec != nullptr && FrmEscolheNotasRec->isVisible(); }))
      << "the note chooser did not open";
  TFrmEscolheNotasRec* e = FrmEscolheNotasRec;
  // Only the sale on account leaves a note; the sales in cash and by card must not appear here.
  ASSERT_EQ(e->Grid_Notas->rowCount(), 1);
  ASSERT_NO_FATAL_FAILURE(Clica(e->CB_TodasNotas));
  ASSERT_NO_FATAL_FAILURE(Clica(e->Bt_Salvar));
  // The payment panel is enabled once the chosen notes have arrived. Typing an amount before that
  // would go into a disabled box.
  ASSERT_TRUE(Espera([r] { return r->Panel_Pagamento->isEnabled(); })) << "the note did not reach the payment";
  EXPECT_EQ(r->Edit_TotalAPagar->text(), QStringLiteral("8,90"));
  // 5,00 of it in cash.
  ASSERT_NO_FATAL_FAILURE(Escolhe(r->Combo_FormaPag, QStringLiteral("DINHEIRO")));
  ASSERT_NO_FATAL_FAILURE(Digita(r->Edit_ValorPagamento, QStringLiteral("5,00")));
  // The answers are queued in the order in which the questions come up: the notice of what is paid
  // first, then the question about the receipt.
  dialogos->expectInformation();                                              // what is paid
  dialogos->expect(plat::DialogKind::Confirmation, plat::DialogResult::No);  // no receipt printed
  ASSERT_NO_FATAL_FAILURE(Clica(r->bt_pagar));
  ASSERT_EQ(dialogos->pending(), 0) << (dialogos->count() ? dialogos->last().text.toStdString() : std::string());
  // 8,90 - 5,00 = 3,90 still owed, and the cash grows from 45,41 to 50,41. FALTA carries what is
  // left, while VALOR keeps the original amount, as Reinicio checks.
  EXPECT_EQ(Valor("SELECT FALTA FROM NOTA WHERE CDPEDIDOVENDA = :P", {{"P", PedidoNota}}), Dec("3.90"));
  EXPECT_EQ(Valor("SELECT SUM(VALOR) FROM DINHEIRO"), Dec("50.41"));
  ASSERT_NO_FATAL_FAILURE(Fecha(r));
}

// ---- The NF-e settings, and the invoice of the closed order ------------------------------------

void TDiaDaLoja::ConfiguraNFe() {
  // The shop's A1 certificate installed in the program's certificate folder, and the NF-e schemas
  // the program ships beside it.
  const nfe::test::CertificadosDeTeste& certificados = nfe::test::Certificados();
  // A link is made and not a copy. It fails when the name already exists in the folder, so this
  // step can run only once on a program folder.
  ASSERT_TRUE(QFile::link(QString::fromStdString(nfe::test::PastaDoBuild() + "/norvane/app/Schemas"),
                          pasta_ + QStringLiteral("Schemas")));
  // Everything is captured by reference, which holds because the handler runs inside the menu
  // click below, before this function returns.
  modais->then<TFrmConfNFE>([&](TFrmConfNFE* c) {
    // This box ends up as S in CONFIGURACAO and not in CONFIGNFE, where the other settings of the
    // window are stored.
    ASSERT_NO_FATAL_FAILURE(Clica(Filho<QWidget>(c, QStringLiteral("Ck_UsaNFe"))));
    ASSERT_NO_FATAL_FAILURE(MostraAba(c->Edt_SenhaCertificado));
    // The path is typed while the file does not exist yet; the file is put there further down,
    // between the two clicks on the choice button.
    ASSERT_NO_FATAL_FAILURE(Digita(Filho<QWidget>(c, QStringLiteral("Edt_CERTIFICADO_CAMINHO")),
                                   pasta_ + QStringLiteral("Certificados/loja.pfx")));
    ASSERT_NO_FATAL_FAILURE(Digita(c->Edt_SenhaCertificado, QString::fromStdString(certificados.senha)));
    // The serial's "...": with no certificate in the program's certificate folder yet, the window
    // says where the file goes; once it is there, the choice lists it and Enter takes it.
    auto* escolhe = Filho<QWidget>(c, QStringLiteral("Bt_EscolheCertificado"));
    dialogos->expectWarning();
    // The first click finds no certificate and must only warn. The same button is clicked again
    // after the file has been copied, which tests both answers.
    ASSERT_NO_FATAL_FAILURE(Clica(escolhe));
    ASSERT_EQ(dialogos->pending(), 0);
    EXPECT_TRUE(dialogos->last().text.contains(pasta_ + QStringLiteral("Certificados"))) << dialogos->last().text.toStdString();
    ASSERT_TRUE(QDir().mkpath(pasta_ + QStringLiteral("Certificados")));
    // QFile::copy needs the target folder to exist and does not overwrite a file, so the folder is
    // made first and a false result stops the step.
    ASSERT_TRUE(QFile::copy(QString::fromStdString(certificados.empresa.p12), pasta_ + QStringLiteral("Certificados/loja.pfx")));
    // This window opens from inside the settings window. It is queued without a class, so the
    // handler takes the next modal whatever its type, and finds the list by its object name.
    modais->then([](QWidget* escolha) {
      auto* lista = Filho<QListWidget>(escolha, QStringLiteral("Lista_Certificados"));
      ASSERT_TRUE(lista);
      ASSERT_EQ(lista->count(), 1);
      ASSERT_NO_FATAL_FAILURE(Ativa(lista));
      // The middle of the list would fall below its only line, so the click goes to the middle of
      // the line's own rectangle, which is given in the viewport's coordinates.
      QTest::mouseClick(lista->viewport(), Qt::LeftButton, Qt::NoModifier, lista->visualItemRect(lista->item(0)).center());
      Tecla(Qt::Key_Return, Qt::NoModifier, lista);
    });
    ASSERT_NO_FATAL_FAILURE(Clica(escolhe));
    ASSERT_EQ(modais->pending(), 0);
    // Choosing the file fills in the certificate's serial number, which is what gets stored and
    // compared after the save.
    EXPECT_EQ(c->Edt_NumSerie->text(), QString::fromStdString(certificados.empresa.serial));
    // The group's button ids start at 0 and the stored codes at 1: button 0 is saved as
    // FROMA_EMISSAO 1, and button 1 of the environment as HAMBIERNTE_ENVIO 2, the test
    // environment.
    QAbstractButton* normal = c->Rg_FormaEmissao->button(0);
    ASSERT_NO_FATAL_FAILURE(MostraAba(normal));
    ASSERT_NO_FATAL_FAILURE(Clica(normal));
    QAbstractButton* homologacao = c->Rg_Ambiente->button(1);
    ASSERT_EQ(homologacao->text(), QStringLiteral("HOMOLOGAÇÃO"));
    ASSERT_NO_FATAL_FAILURE(MostraAba(homologacao));
    ASSERT_NO_FATAL_FAILURE(Clica(homologacao));
    // The first save with a password defines the shop's NF-e password, typed twice.
    dialogos->type(QStringLiteral("boavista2026")).type(QStringLiteral("boavista2026"));
    ASSERT_NO_FATAL_FAILURE(Clica(c->Bt_Salvar));
  });
  ASSERT_NO_FATAL_FAILURE(Menu(QStringLiteral("Configuracao_Nota_Fiscal_Saida_NFE")));
  // The prompts and the save all happen within the menu click, so the row can be read from the
  // database as soon as the script is empty.
  ASSERT_EQ(modais->pending(), 0) << (dialogos->count() ? dialogos->last().text.toStdString() : std::string());
  auto c = Banco().queryOne("SELECT CERTIFICADO_NUMSERIE, CERTIFICADO_SENHA, FROMA_EMISSAO, HAMBIERNTE_ENVIO "
                            "FROM CONFIGNFE WHERE CDCONF = 1");
  ASSERT_TRUE(c);
  EXPECT_EQ((*c)[0].asString(), QString::fromStdString(certificados.empresa.serial));
  // The password is stored ciphered, never as typed.
  EXPECT_FALSE((*c)[1].asString().isEmpty());
  EXPECT_NE((*c)[1].asString(), QString::fromStdString(certificados.senha));
  EXPECT_EQ((*c)[2].asInt(), 1);
  EXPECT_EQ((*c)[3].asInt(), 2);
  EXPECT_EQ(Le("SELECT USANFE FROM CONFIGURACAO").asString(), QStringLiteral("S"));
}

// What the authority's answers carry of the window's signed note: its key and digest, and the
// receipt number of its batch.
std::vector<std::pair<std::string, std::string>> DaNota(TFrmNotaFiscalEditavel* w) {
  // The window's component holds one note, hence item 0. Its key and digest exist only once it has
  // been built and signed, so this may be called only after the send window has opened. The
  // prepared answers carry the names in braces, which these values replace.
  nfe::NotaFiscal& nf = w->NfxNFe().NotasFiscais().Items(0);
  return {{"{CHAVE}", nfe::ChaveDaNota(nf)}, {"{DIGEST}", nf.NFe().signature.DigestValue}, {"{NREC}", "351000012345678"}};
}

// Works only for a closed order of two lines, since it requires two items on the invoice. The
// counter sale and the discounted order both have rice and beans. The id of the new note goes
// straight into the fixture field that the caller passes.
void TDiaDaLoja::NotaDoPedido(TFrmNotaFiscalEditavel*& w, int pedido, const char* total, int& nota) {
  ASSERT_NO_FATAL_FAILURE(Menu(QStringLiteral("Nota_Fiscal_Pedido_a_Vista")));
  w = Janela<TFrmNotaFiscalEditavel>(QStringLiteral("TFrmNotaFiscalEditavel"));
  ASSERT_TRUE(w);
  // The machine reaches the authority's addresses at its peer on 127.0.0.1, whose certificate
  // comes from the test CA; the DANFE goes to a PDF file in the NF-e folder, from the report
  // project the program ships.
  nfe::NotaUtil::DefinirArquivoEnderecos(nfe::test::ArquivoEnderecosDoProjeto());
  // These settings belong to the component of this window. Each invoice opens its own window, so
  // they are set again every time and before anything is sent.
  w->NfxNFe().Conexao.ConectarA = sefaz->ConectarA();
  w->NfxNFe().Conexao.CertificadosAC = nfe::test::ServidorSefaz::ArquivoAC();
  // The limit must stay shorter than the delay given to the late answers in NotaFiscalPendente;
  // with a longer one the note would not be left pending.
  w->NfxNFe().Conexao.TempoLimite = 1500;
  w->NfxNFeDANFERave->RavFile = nfe::test::ProjetoDANFE();
  w->NfxNFeDANFERave->MostrarPreview = false;
  w->DANFEEmPDF = true;
  ASSERT_TRUE(w->Bt_NFe->isVisible()) << "the NF-e button is hidden";
  // The note has its row and number from the moment the window opens, so it can be checked in the
  // database before it is sent.
  nota = w->Tb_NotaSaida.FieldByName(QStringLiteral("CDNOTASAIDA")).AsInteger();
  ASSERT_GT(nota, 0);
  // The addressee: the customer's name, Ctrl+Space and the list's line.
  modais->then([](QWidget* lista) {
    auto* grade = Filho<QAbstractItemView>(lista, QStringLiteral("Grid_Lista"));
    ASSERT_TRUE(grade);
    ASSERT_NO_FATAL_FAILURE(Clica(grade->viewport()));
    Tecla(Qt::Key_Return, Qt::NoModifier, grade);
  });
  auto* nome = Filho<QWidget>(w, QStringLiteral("EDIT_NOME"));
  ASSERT_NO_FATAL_FAILURE(MostraAba(nome));
  // The beginning of the name is enough for the list that Ctrl+Space opens. Choosing its line
  // fills in the customer's id and the rest of the addressee, checked below by the state.
  ASSERT_NO_FATAL_FAILURE(Digita(nome, QStringLiteral("JOS")));
  Tecla(Qt::Key_Space, Qt::ControlModifier);
  ASSERT_EQ(modais->pending(), 0);
  EXPECT_EQ(w->Tb_NotaSaida.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger(), ClienteJose);
  EXPECT_EQ(w->Tb_NotaSaida.FieldByName(QStringLiteral("UF")).AsString(), QStringLiteral("SP"));
  // F8: the closed orders, the order found by its number and marked.
  modais->then<TFrmNotaFiscalEditavelEscolhePedidos>([pedido, total](TFrmNotaFiscalEditavelEscolhePedidos* e) {
    ASSERT_NO_FATAL_FAILURE(Clica(e->radNumPedido));
    ASSERT_NO_FATAL_FAILURE(Digita(e->Edit_Numero_Cosnulta, QString::number(pedido)));
    Tecla(Qt::Key_Return);
    ASSERT_EQ(e->Escolha().Tb_Pedido.RecordCount(), 1);
    ASSERT_EQ(QApplication::focusWidget(), e->Grid_Pedido);
    ASSERT_NO_FATAL_FAILURE(Clica(e->Cqbox_marcar));
    // The total is passed with a point, as Dec reads it, and the window shows a comma, so 43.02 is
    // turned into 43,02 for this comparison.
    EXPECT_EQ(e->Lb_Total->text(), QString::fromLatin1(total).replace(QLatin1Char('.'), QLatin1Char(',')));
    ASSERT_NO_FATAL_FAILURE(Clica(e->bt_salvar));
  });
  // F8 goes to the control with the focus, which must be inside the invoice window for the list of
  // orders to open.
  ASSERT_NO_FATAL_FAILURE(Foca(w));
  Tecla(Qt::Key_F8);
  ASSERT_EQ(modais->pending(), 0) << (dialogos->count() ? dialogos->last().text.toStdString() : std::string());
  // Both the lines and the total must have come over from the order; the total is the one after
  // the discount, 43,02 for the order of 47,80.
  ASSERT_EQ(w->Tb_ItensNota.RecordCount(), 2);
  EXPECT_EQ(Valor("SELECT VALORTOTALNOTA FROM NOTASAIDA WHERE CDNOTASAIDA = :N", {{"N", nota}}), Dec(total));
}

void TDiaDaLoja::NaturezaECfop(TFrmNotaFiscalEditavel* w) {
  // The nature of the operation, and the CFOP of the header for every line (the question Yes).
  ASSERT_NO_FATAL_FAILURE(Preenche(w, {{QStringLiteral("EDIT_NATUREZA"), QStringLiteral("venda de mercadoria")}}));
  ASSERT_NO_FATAL_FAILURE(CfopDaNota(w));
}

void TDiaDaLoja::CfopDaNota(TFrmNotaFiscalEditavel* w) {
  // Choosing the CFOP brings up the question whether it applies to every line, so the Yes has to
  // be waiting before the choice is made.
  dialogos->expect(plat::DialogKind::Warning, plat::DialogResult::Yes);
  ASSERT_NO_FATAL_FAILURE(Escolhe(w->Cb_CFOP, QStringLiteral("5102")));
  ASSERT_EQ(dialogos->pending(), 0);
  // The answer Yes is checked on each item and not only on the header, because the send is refused
  // for items without a CFOP.
  for (w->Tb_ItensNota.First(); !w->Tb_ItensNota.Eof(); w->Tb_ItensNota.Next())
    EXPECT_EQ(w->Tb_ItensNota.FieldByName(QStringLiteral("CFOP_ITEM")).AsString(), QStringLiteral("5102"));
}

void TDiaDaLoja::NotaFiscalDoPedido() {
  TFrmNotaFiscalEditavel* w = nullptr;
  // The order closed with a discount, so the note must come to 43,02 and not to the 47,80 of its
  // lines.
  ASSERT_NO_FATAL_FAILURE(NotaDoPedido(w, Pedido, "43.02", NotaSaida));
  const plat::Params n{{"N", NotaSaida}};
  // "NF-E" before the nature of the operation and the CFOP are filled: each refusal names the box.
  dialogos->expectWarning();
  // With both boxes empty only the nature of the operation is named. Once it is filled, the same
  // button complains of the CFOP, so the refusals come one at a time.
  ASSERT_NO_FATAL_FAILURE(Clica(w->Bt_NFe));
  ASSERT_EQ(dialogos->pending(), 0);
  EXPECT_TRUE(dialogos->last().text.contains(QStringLiteral("NATUREZA DE OPERAÇÃO"))) << dialogos->last().text.toStdString();
  ASSERT_NO_FATAL_FAILURE(Preenche(w, {{QStringLiteral("EDIT_NATUREZA"), QStringLiteral("venda de mercadoria")}}));
  dialogos->expectWarning();
  ASSERT_NO_FATAL_FAILURE(Clica(w->Bt_NFe));
  ASSERT_EQ(dialogos->pending(), 0);
  EXPECT_TRUE(dialogos->last().text.contains(QStringLiteral("\"Escolha o CFOP\""))) << dialogos->last().text.toStdString();
  // The message must name the two items that lack the CFOP, numbered from 1.
  EXPECT_TRUE(dialogos->last().text.contains(QStringLiteral("itens 1, 2"))) << dialogos->last().text.toStdString();
  // G is the state of a note that has been built and stored. A refused one must not reach it.
  EXPECT_NE(Le("SELECT SITUACAONFE FROM NOTASAIDA WHERE CDNOTASAIDA = :N", n).asString(), QStringLiteral("G"));
  ASSERT_NO_FATAL_FAILURE(CfopDaNota(w));
  // "NF-E": the note built, signed and stored; "Enviar Nota Fiscal" sends it, the authority
  // answers the batch received and then authorised; the DANFE is written, and the stock question
  // answered Yes and the note confirmed printed: the order is marked invoiced and the fiscal stock
  // takes the goods (the stock sales take moved with the order already).
  std::string pdf;
  // ESTOQUE is the fiscal stock, apart from the ESTOQUEPREVISTO that Estoque reads. The day does
  // not set it, so its value is taken here and the check after the invoice is made on the
  // difference.
  const plat::Decimal fiscalArroz = Valor("SELECT ESTOQUE FROM PRODUTO WHERE CDPRODUTO = :P", {{"P", Arroz}});
  const plat::Decimal fiscalFeijao = Valor("SELECT ESTOQUE FROM PRODUTO WHERE CDPRODUTO = :P", {{"P", Feijao}});
  // The handler runs inside the click on the NF-e button below, so it may use this function's
  // variables by reference. It also leaves the name of the PDF in pdf for the checks that follow.
  modais->then<TFrmNotaFiscalEditavel_EnviaNFE>([&](TFrmNotaFiscalEditavel_EnviaNFE* a) {
    EXPECT_EQ(Le("SELECT SITUACAONFE FROM NOTASAIDA WHERE CDNOTASAIDA = :N", n).asString(), QStringLiteral("G"));
    const auto trocas = DaNota(w);
    // The answers are given out in the order in which they are queued, so they must follow the
    // order of the requests: first the batch is sent, then its result is asked for.
    sefaz->Responder(nfe::test::Resposta("lote-recebido.xml", trocas));
    sefaz->Responder(nfe::test::Resposta("lote-autorizado.xml", trocas));
    // Both questions come up during the one click on send. An unanswered or extra question would
    // show in the check of pending dialogs after the window closes.
    dialogos->expect(plat::DialogKind::Confirmation, plat::DialogResult::Yes);  // "Efetuar Baixa de Produtos?"
    dialogos->expect(plat::DialogKind::Information, plat::DialogResult::Yes);   // printed?
    ASSERT_NO_FATAL_FAILURE(Clica(a->Bt_EnviarNFE));
    EXPECT_TRUE(a->MemoResp->toPlainText().contains(QStringLiteral("135150000000101"))) << a->MemoResp->toPlainText().toStdString();
    // The printout reads the stored note again into the component.
    pdf = w->NfxNFeDANFERave->NomeArquivoPDF(w->NfxNFe().NotasFiscais().Items(0).NFe());
    Tecla(Qt::Key_Escape, Qt::NoModifier, a);
    // Escape may or may not have closed the window; when it is still there its own button is used,
    // since the outer click cannot return while it is open.
    if (a->isVisible()) {
      ASSERT_NO_FATAL_FAILURE(Clica(a->bt_sair));
    }
  });
  ASSERT_NO_FATAL_FAILURE(Clica(w->Bt_NFe));
  ASSERT_EQ(modais->pending(), 0) << (dialogos->count() ? dialogos->last().text.toStdString() : std::string());
  ASSERT_EQ(dialogos->pending(), 0);
  auto r = Banco().queryOne("SELECT SITUACAONFE, PROTOCOLOENVIONFE, CHAVEACESSONFE, XMLNFE, VALORTOTALNOTA, CDCLIENTE "
                            "FROM NOTASAIDA WHERE CDNOTASAIDA = :N",
                            n);
  ASSERT_TRUE(r);
  // The state goes from G, built and stored, to A, authorised; E, seen in the pending invoice,
  // means sent without a known outcome.
  EXPECT_EQ((*r)[0].asString(), QStringLiteral("A"));
  EXPECT_EQ((*r)[1].asString(), QStringLiteral("135150000000101"));
  // The key as the note's id carries it: "NFe" and the 44 digits.
  ChaveNFe = (*r)[2].asString().right(44);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{44}$")).match(ChaveNFe).hasMatch()) << ChaveNFe.toStdString();
  EXPECT_EQ(ChaveNFe, QString::fromStdString(nfe::ChaveDaNota(w->NfxNFe().NotasFiscais().Items(0))));
  // nfeProc is the element that holds the signed note together with its protocol; its presence
  // shows that the authorised document was stored and not just the note as it was sent.
  EXPECT_TRUE((*r)[3].asString().contains(QStringLiteral("<nfeProc"))) << "the authorised XML is not stored";
  EXPECT_EQ((*r)[4].asDecimal(), Dec("43.02"));
  EXPECT_EQ((*r)[5].asInt(), ClienteJose);
  // The order belongs to the note now, invoiced; the fiscal stock took 4 and 2.
  EXPECT_EQ(Conta("SELECT CDNOTASAIDA FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", Pedido}}), NotaSaida);
  EXPECT_EQ(Le("SELECT JAIMPRESSONOTAGRANDE FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", Pedido}}).asString(),
            QStringLiteral("S"));
  EXPECT_EQ(Le("SELECT BAIXADO_PROD FROM NOTASAIDA WHERE CDNOTASAIDA = :N", n).asString(), QStringLiteral("S"));
  // Only the fiscal stock falls with the invoice, by the quantities of this order: 4 bags of rice
  // and 2 packs of beans.
  EXPECT_EQ(Valor("SELECT ESTOQUE FROM PRODUTO WHERE CDPRODUTO = :P", {{"P", Arroz}}), fiscalArroz - Dec("4"));
  EXPECT_EQ(Valor("SELECT ESTOQUE FROM PRODUTO WHERE CDPRODUTO = :P", {{"P", Feijao}}), fiscalFeijao - Dec("2"));
  // The DANFE: a PDF with the key and the protocol.
  ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(pdf))) << pdf;
  // The printed key may be broken into groups of digits, so all white space is removed before the
  // 44 digits are looked for in one piece.
  const QString texto = nfe::test::TextoDoPdf(pdf).simplified().remove(QLatin1Char(' '));
  EXPECT_TRUE(texto.contains(ChaveNFe)) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QStringLiteral("135150000000101")));
  // The stock is what the orders left.
  EXPECT_EQ(Estoque(Arroz), Dec("14"));
  EXPECT_EQ(Estoque(Feijao), Dec("6"));
  ASSERT_NO_FATAL_FAILURE(Fecha(w));
}

void TDiaDaLoja::NotaFiscalPendente() {
  TFrmNotaFiscalEditavel* w = nullptr;
  // The counter sale has no invoice yet and is closed, so it can be chosen like the order before
  // it.
  ASSERT_NO_FATAL_FAILURE(NotaDoPedido(w, VendaBalcao, "23.90", NotaPendente));
  ASSERT_NO_FATAL_FAILURE(NaturezaECfop(w));
  const plat::Params n{{"N", NotaPendente}};
  // Reads the database afresh on each call, so the same lambda shows E after the first send and A
  // at the end.
  auto situacao = [&] { return Le("SELECT SITUACAONFE FROM NOTASAIDA WHERE CDNOTASAIDA = :N", n).asString(); };
  modais->then<TFrmNotaFiscalEditavel_EnviaNFE>([&](TFrmNotaFiscalEditavel_EnviaNFE* a) {
    const auto trocas = DaNota(w);
    // The batch is taken; the query of the batch and the query of the note get no answer in time.
    sefaz->Responder(nfe::test::Resposta("lote-recebido.xml", trocas));
    // The last two arguments are the HTTP status and the delay. The answer itself is an
    // authorisation, but it comes after the component's time limit, so the program must treat the
    // outcome as unknown and not as refused.
    sefaz->Responder(nfe::test::Resposta("lote-autorizado.xml", trocas), 200, 3);
    sefaz->Responder(nfe::test::Resposta("situacao-autorizada.xml", trocas), 200, 3);
    dialogos->expectWarning();
    // The one click sends the batch and then tries both queries, using up the three answers queued
    // above.
    ASSERT_NO_FATAL_FAILURE(Clica(a->Bt_EnviarNFE));
    ASSERT_EQ(dialogos->pending(), 0);
    EXPECT_TRUE(dialogos->last().text.contains(QStringLiteral("sem resposta"))) << dialogos->last().text.toStdString();
    // Pending: sent, its outcome unknown, nothing of an authorisation stored.
    EXPECT_EQ(situacao(), QStringLiteral("E"));
    EXPECT_TRUE(Le("SELECT PROTOCOLOENVIONFE FROM NOTASAIDA WHERE CDNOTASAIDA = :N", n).isNull());
    // The next send asks the authority about the note before anything else: authorised, the
    // authorisation adopted and nothing sent again.
    const std::size_t antes = sefaz->Requisicoes().size();
    sefaz->Responder(nfe::test::Resposta("situacao-autorizada.xml", trocas));
    // The questions about stock and printing belong to the authorisation, whichever way it was
    // learnt, so they are expected now and not after the first click.
    dialogos->expect(plat::DialogKind::Confirmation, plat::DialogResult::Yes);  // "Efetuar Baixa de Produtos?"
    dialogos->expect(plat::DialogKind::Information, plat::DialogResult::Yes);   // printed?
    ASSERT_NO_FATAL_FAILURE(Clica(a->Bt_EnviarNFE));
    const auto pedidos = sefaz->Requisicoes();
    // Exactly one more request, and it is the query of the note's situation: the batch was not
    // sent again, which would have risked a second submission of the same invoice.
    ASSERT_EQ(pedidos.size(), antes + 1);
    EXPECT_NE(pedidos.back().corpo.find("consSitNFe"), std::string::npos);
    Tecla(Qt::Key_Escape, Qt::NoModifier, a);
    if (a->isVisible()) {
      ASSERT_NO_FATAL_FAILURE(Clica(a->bt_sair));
    }
  });
  ASSERT_NO_FATAL_FAILURE(Clica(w->Bt_NFe));
  ASSERT_EQ(modais->pending(), 0) << (dialogos->count() ? dialogos->last().text.toStdString() : std::string());
  ASSERT_EQ(dialogos->pending(), 0) << (dialogos->count() ? dialogos->last().text.toStdString() : std::string());
  EXPECT_EQ(situacao(), QStringLiteral("A"));
  // This protocol differs from the 135150000000101 of the batch answer, so it shows that the
  // stored authorisation came from the answer to the situation query.
  EXPECT_EQ(Le("SELECT PROTOCOLOENVIONFE FROM NOTASAIDA WHERE CDNOTASAIDA = :N", n).asString(),
            QStringLiteral("135150000000777"));
  EXPECT_EQ(Conta("SELECT CDNOTASAIDA FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", VendaBalcao}}), NotaPendente);
  EXPECT_EQ(Le("SELECT JAIMPRESSONOTAGRANDE FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", VendaBalcao}}).asString(),
            QStringLiteral("S"));
  ASSERT_NO_FATAL_FAILURE(Fecha(w));
}

// ---- A service order ----------------------------------------------------------------------------

void TDiaDaLoja::OrdemDeServico() {
  // The service is registered at 10,00, which together with one bag of rice at 7,50 gives the
  // 17,50 of the order.
  ASSERT_NO_FATAL_FAILURE(Registra(QStringLiteral("Cadastro_de_Servicos"), QStringLiteral("TFrmCadServico"),
                                   {{QStringLiteral("Edit_Descricao"), QStringLiteral("entrega em domicílio")},
                                    {QStringLiteral("Edit_Valor"), QStringLiteral("10")}}));
  ASSERT_EQ(Valor("SELECT VALOR FROM SERVICO WHERE DESCRICAO = 'ENTREGA EM DOMICÍLIO'"), Dec("10"));

  ASSERT_NO_FATAL_FAILURE(Menu(QStringLiteral("Ordem_de_Servico")));
  auto* o = Janela<TFrmOrdemServico>(QStringLiteral("TFrmOrdemServico"));
  ASSERT_TRUE(o);
  ASSERT_TRUE(o->Editando);
  // In this window Tb_PedidoVenda is the table of service orders: its key is CDORDEMSERVICO, and
  // the rows are read back from ORDEMSERVICO.
  Ordem = o->Tb_PedidoVenda.FieldByName(QStringLiteral("CDORDEMSERVICO")).AsInteger();
  ASSERT_GT(Ordem, 0);
  const plat::Params p{{"O", Ordem}};
  // The customer from the picker.
  ASSERT_NO_FATAL_FAILURE(EscolheClienteNoPicker());
  ASSERT_NO_FATAL_FAILURE(Digita(o->EDIT_CLIENTE, QStringLiteral("JOSÉ")));
  Tecla(Qt::Key_Return);
  ASSERT_EQ(modais->pending(), 0) << modais->shown().join(' ').toStdString();
  EXPECT_EQ(o->Tb_PedidoVenda.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger(), ClienteJose);
  // A bag of rice delivered, and the delivery.
  ASSERT_NO_FATAL_FAILURE(EscolheProdutoNoPicker(QStringLiteral("ARROZ")));
  // No quantity is typed after the product, so the line stays at one bag.
  ASSERT_NO_FATAL_FAILURE(Clica(o->bt_InserirProduto));
  ASSERT_EQ(modais->pending(), 0) << modais->shown().join(' ').toStdString();
  ASSERT_EQ(o->Tb_ItensPedidoVenda.RecordCount(), 1);
  // As in a sales order, the stock moves when the line is entered: 14 - 1 = 13. Closing the order
  // must not move it again.
  EXPECT_EQ(Estoque(Arroz), Dec("13"));
  modais->then<TFrmEscolheServico>([](TFrmEscolheServico* e) {
    // the service's name typed without its accent finds ENTREGA EM DOMICÍLIO
    ASSERT_NO_FATAL_FAILURE(Digita(e->EDIT_BUSCA, QStringLiteral("entrega em domicilio")));
    Tecla(Qt::Key_Return);
    ASSERT_TRUE(Espera([e] { return e->Tb_Servico.Active() && !e->Tb_Servico.IsEmpty(); })) << "nothing listed";
    EXPECT_EQ(e->Tb_Servico.FieldByName(QStringLiteral("DESCRICAO")).AsString(), QStringLiteral("ENTREGA EM DOMICÍLIO"));
    // Enter has to reach the grid, and the focus may be on the grid itself or on a control inside
    // it. If the search found nothing, the focus would still be in the search box.
    ASSERT_TRUE(e->GRID->hasFocus() || e->GRID->isAncestorOf(QApplication::focusWidget()))
        << "not found: the search kept the focus";
    ASSERT_NO_FATAL_FAILURE(Clica(e->GRID->viewport()));
    Tecla(Qt::Key_Return);
  });
  ASSERT_NO_FATAL_FAILURE(Clica(o->bt_InserirServico));
  ASSERT_EQ(modais->pending(), 0) << modais->shown().join(' ').toStdString();
  ASSERT_EQ(o->tb_ServicosPedidoVenda.RecordCount(), 1);
  // Done today, paid in cash: F9 closes it.
  ASSERT_NO_FATAL_FAILURE(Digita(o->EDIT_DATASAIDA, QStringLiteral("17122026")));
  ASSERT_NO_FATAL_FAILURE(Escolhe(o->LKP_FORMAPAG, QStringLiteral("DINHEIRO")));
  // Here F9 asks a plain confirmation, not the save-or-close dialog of the sales order, so the
  // answer goes to dialogos instead of the modal script.
  dialogos->expect(plat::DialogKind::Confirmation, plat::DialogResult::Yes);
  Tecla(Qt::Key_F9, Qt::NoModifier, o->EDIT_CLIENTE);
  ASSERT_EQ(modais->pending(), 0) << (dialogos->count() ? dialogos->last().text.toStdString() : std::string());
  ASSERT_EQ(dialogos->pending(), 0) << (dialogos->count() ? dialogos->last().text.toStdString() : std::string());
  EXPECT_FALSE(o->Editando);
  auto r = Banco().queryOne("SELECT EFETIVADO, VALORCDESC, VALORTOTALSOPRODUTOS, VALORTOTALSOSERVICOS, CDRECEBIMENTO "
                            "FROM ORDEMSERVICO WHERE CDORDEMSERVICO = :O",
                            p);
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)[0].asString(), QStringLiteral("S"));
  // Goods 7,50 + services 10,00 = 17,50; the two partial totals are kept apart in the row and
  // checked below.
  EXPECT_EQ((*r)[1].asDecimal(), Dec("17.50"));
  EXPECT_EQ((*r)[2].asDecimal(), Dec("7.50"));
  EXPECT_EQ((*r)[3].asDecimal(), Dec("10"));
  // The money in the day's cash: 50,41 before, 17,50 now.
  EXPECT_EQ(Valor("SELECT SUM(D.VALOR) FROM DINHEIRO D WHERE D.CDRECEBIMENTO = :R", {{"R", (*r)[4]}}), Dec("17.50"));
  EXPECT_EQ(Valor("SELECT SUM(VALOR) FROM DINHEIRO"), Dec("67.91"));
  EXPECT_EQ(Estoque(Arroz), Dec("13"));
  EXPECT_EQ(Estoque(Feijao), Dec("6"));
  ASSERT_NO_FATAL_FAILURE(Fecha(o));
}

// ---- Goods received from a supplier ----------------------------------------------------------

void TDiaDaLoja::LinhaDaEntrada(TFrmEntProduto* f, const QString& descricao, const QString& quantidade,
                                const QString& unitario) {
  // The grid must have the focus on the first column of an empty line when this is called.
  // Bt_InserirProdutos gives that for the first product, and the last Enter of each call gives it
  // for the next.
  plat::DataGrid* g = f->Grid_Itens_Nota;
  const int linhas = f->Tb_ItensNotaCompra.RecordCount();
  // Space on the line's first column: the product picker.
  ASSERT_NO_FATAL_FAILURE(EscolheProdutoNoPicker(descricao));
  ASSERT_EQ(QApplication::focusWidget(), g);
  Tecla(Qt::Key_Space, Qt::NoModifier, g);
  ASSERT_EQ(modais->pending(), 0) << modais->shown().join(' ').toStdString();
  // The picker may close without choosing, so the product on the line is checked before the rest
  // is typed.
  ASSERT_FALSE(f->Tb_ItensNotaCompra.FieldByName(QStringLiteral("CDPRODUTO")).IsNull()) << "no product on the line";
  // The tax situation of the line.
  ASSERT_NO_FATAL_FAILURE(Escolhe(f->Lkp_SitTribItem, QStringLiteral("000")));
  // Back in the grid, Enter through the columns to QUANT, the quantity, Enter, the unit price,
  // Enter, and Enter on the ICMS opens the next line.
  ASSERT_NO_FATAL_FAILURE(Clica(g->viewport()));
  // The column is found by its field name, not by a fixed number. A missing field gives -1, and
  // then the loop does not run and the check after it fails.
  const int quant = int(g->columnFields().indexOf(QStringLiteral("QUANT")));
  // The click on the viewport lands on whatever cell lies in the middle, so the row is kept and
  // the column put back to the first one, from which Enter walks to QUANT.
  g->setCurrentIndex(g->model()->index(g->currentIndex().row(), 0));
  // Enter may skip columns, so the loop watches the column reached and not the number of presses;
  // twelve is the limit if it never gets there.
  for (int i = 0; i < 12 && g->currentIndex().column() < quant; ++i) Tecla(Qt::Key_Return, Qt::NoModifier, g);
  ASSERT_EQ(g->currentIndex().column(), quant);
  // The first key typed on a cell opens its editor, which takes the rest.
  auto digitaNaCelula = [](const QString& texto) {
    // The focus is asked for again at each character: the first one goes to the grid and the
    // others to the editor that it opened.
    for (QChar c : texto) Escreve(QApplication::focusWidget(), QString(c));
  };
  digitaNaCelula(quantidade);
  Tecla(Qt::Key_Return);
  digitaNaCelula(unitario);
  Tecla(Qt::Key_Return);
  Tecla(Qt::Key_Return);
  ASSERT_GE(f->Tb_ItensNotaCompra.RecordCount(), linhas);
}

void TDiaDaLoja::EntradaDeMercadorias() {
  // The supplier's type is chosen by JUR, which is enough to pick its line and stops before the
  // accented letter. The supplier is then found on the receipt by the name CEREALISTA.
  ASSERT_NO_FATAL_FAILURE(Registra(QStringLiteral("Cadastro_de_Fornecedores"), QStringLiteral("TFrmCadFornecedor"),
                                   {{QStringLiteral("Lkp_Tipo"), QStringLiteral("JUR")},
                                    {QStringLiteral("Edit_RazaoSocial"), QStringLiteral("distribuidora cerealista ltda")},
                                    {QStringLiteral("Edit_Nome"), QStringLiteral("cerealista")},
                                    {QStringLiteral("Edit_CPF_CNPJ"), QStringLiteral("22333444000181")},
                                    {QStringLiteral("Edit_IE_RG"), QStringLiteral("222333444555")},
                                    {QStringLiteral("Edit_Endereco"), QStringLiteral("rodovia dos cereais")},
                                    {QStringLiteral("Edit_Bairro"), QStringLiteral("distrito industrial")},
                                    {QStringLiteral("Edit_Cidade"), QStringLiteral("campinas")},
                                    {QStringLiteral("EDIT_UF"), QStringLiteral("SP")}}));
  Fornecedor = int(Conta("SELECT MIN(CDFORNECEDOR) FROM FORNECEDOR WHERE NOME = 'CEREALISTA'"));
  ASSERT_GT(Fornecedor, 0);

  ASSERT_NO_FATAL_FAILURE(Menu(QStringLiteral("Movimentacao_Estoque_Entrada_de_Produtos")));
  auto* f = Janela<TFrmEntProduto>(QStringLiteral("TFrmEntProduto"));
  ASSERT_TRUE(f);
  ASSERT_NO_FATAL_FAILURE(Foca(f));
  Tecla(Qt::Key_F4);
  ASSERT_TRUE(f->Editando());
  // The invoice total is typed by hand and must agree with the lines entered below: 10 x 5,00 + 5
  // x 6,01 = 50,00 + 30,05 = 80,05.
  ASSERT_NO_FATAL_FAILURE(Preenche(f, {{QStringLiteral("Edit_NumNota"), QStringLiteral("4521")},
                                       {QStringLiteral("Lkp_Serie"), QStringLiteral("1")},
                                       {QStringLiteral("Lkp_Fornecedor"), QStringLiteral("CEREALISTA")},
                                       {QStringLiteral("Lkp_Cfop"), QStringLiteral("1102")},
                                       {QStringLiteral("Edit_DtEmissao"), QStringLiteral("16122026")},
                                       {QStringLiteral("Edit_DtEntrada"), QStringLiteral("17122026")},
                                       {QStringLiteral("Edit_DebitoIcms"), QStringLiteral("0")},
                                       {QStringLiteral("Edit_ValorTotal"), QStringLiteral("80,05")}}));
  // The lines: 10 bags of rice at 5,00 and 5 packs of beans at 6,01.
  ASSERT_NO_FATAL_FAILURE(Clica(f->Bt_InserirProdutos));
  ASSERT_NO_FATAL_FAILURE(LinhaDaEntrada(f, QStringLiteral("ARROZ"), QStringLiteral("10"), QStringLiteral("5")));
  ASSERT_NO_FATAL_FAILURE(LinhaDaEntrada(f, QStringLiteral("FEIJ"), QStringLiteral("5"), QStringLiteral("6,01")));
  EXPECT_EQ(f->Lb_TotalProdutos->text(), QStringLiteral("TOTAL PRODUTOS: 80,05"));
  // The payable: two instalments 30 days apart, generated in its dialog.
  modais->then<TFrmGera_aPagar>([](TFrmGera_aPagar* a) {
    ASSERT_NO_FATAL_FAILURE(Digita(a->Edit_QuantParcelas, QStringLiteral("2")));
    ASSERT_NO_FATAL_FAILURE(Digita(a->Edit_Prazo, QStringLiteral("30")));
    ASSERT_NO_FATAL_FAILURE(Clica(a->Bt_Gerar));
    ASSERT_NO_FATAL_FAILURE(Clica(a->Bt_OK));
  });
  ASSERT_NO_FATAL_FAILURE(Clica(f->Bt_GerarAPagar));
  ASSERT_EQ(modais->pending(), 0) << (dialogos->count() ? dialogos->last().text.toStdString() : std::string());
  // F7 saves it; the lines wait in the price comparison list.
  ASSERT_NO_FATAL_FAILURE(Foca(f));
  dialogos->expect(plat::DialogKind::Confirmation, plat::DialogResult::Ok);
  Tecla(Qt::Key_F7);
  ASSERT_EQ(dialogos->pending(), 0) << (dialogos->count() ? dialogos->last().text.toStdString() : std::string());
  ASSERT_FALSE(f->Editando()) << (dialogos->count() ? dialogos->last().text.toStdString() : std::string());
  auto n = Banco().queryOne("SELECT CDNOTACOMPRA, VALORTOTALNOTA, CDSERIE, CDCFOP FROM NOTACOMPRA WHERE NUMNOTA = '4521'");
  ASSERT_TRUE(n);
  NotaCompra = int((*n)[0].asInt());
  EXPECT_EQ((*n)[1].asDecimal(), Dec("80.05"));
  // Series and CFOP are chosen by their text but stored as ids, so the expected values are looked
  // up by the same text.
  EXPECT_EQ((*n)[2].asInt(), Conta("SELECT CDSERIE FROM SERIE WHERE SERIE = '1'"));
  EXPECT_EQ((*n)[3].asInt(), Conta("SELECT MIN(CDCFOP) FROM CFOP WHERE CFOP = '1102'"));
  const plat::Params c{{"C", NotaCompra}};
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSNOTACOMPRA WHERE CDNOTACOMPRA = :C", c), 2);
  // 80,05 in two: 40,02 and the 40,03 left on the last.
  auto parcelas = Banco().query("SELECT VALOR, DTVENCIMENTO FROM APAGAR WHERE CDNOTACOMPRA = :C ORDER BY DTVENCIMENTO", c);
  ASSERT_EQ(parcelas.size(), 2u);
  EXPECT_EQ(parcelas[0][0].asDecimal(), Dec("40.02"));
  EXPECT_EQ(parcelas[1][0].asDecimal(), Dec("40.03"));
  ASSERT_NO_FATAL_FAILURE(Fecha(f));
  // Saving moved no stock.
  EXPECT_EQ(Estoque(Arroz), Dec("13"));
  EXPECT_EQ(Estoque(Feijao), Dec("6"));

  // The price comparison list: the invoice, Enter to its lines, and "Atualizar Produtos".
  ASSERT_NO_FATAL_FAILURE(Menu(QStringLiteral("Movimentacao_Estoque_Lista_Comparativa")));
  auto* l = Janela<TFrmListaComparativa>(QStringLiteral("TFrmListaComparativa"));
  ASSERT_TRUE(l);
  // Only invoices not yet applied are listed, and the day has received just this one.
  ASSERT_TRUE(Espera([l] { return l->Tb_NotasCompra.Active() && l->Tb_NotasCompra.RecordCount() == 1; }))
      << "the invoice is not listed";
  ASSERT_NO_FATAL_FAILURE(Clica(l->Grid_Notas->viewport()));
  Tecla(Qt::Key_Return, Qt::NoModifier, l->Grid_Notas);
  ASSERT_EQ(l->PageControl->activePage(), l->TabSheet_Produtos);
  ASSERT_EQ(l->Tb_itens.RecordCount(), 2);
  // The list proposes new sale prices from the cost; the shop keeps its own, typed in the
  // "PREÇO VENDA" column (Enter, Enter reach it; Enter there goes to the next line).
  ASSERT_NO_FATAL_FAILURE(Clica(l->Grid_Itens->viewport()));
  plat::DataGrid* g = l->Grid_Itens;
  const int preco = int(g->columnFields().indexOf(QStringLiteral("PRECOVENDA_NOVO")));
  // The row order of the list is not assumed: the product of the current row is read from the
  // table before its price is typed.
  for (int linha = 0; linha < 2; ++linha) {
    const QString precoDaLoja =
        l->Tb_itens.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger() == Arroz ? QStringLiteral("7,50") : QStringLiteral("8,90");
    Tecla(Qt::Key_Home, Qt::NoModifier, g);
    // The column is approached with Enter from the first one; the limit of three keeps a changed
    // layout from looping, and the check after it reports it.
    for (int i = 0; i < 3 && g->currentIndex().column() != preco; ++i) Tecla(Qt::Key_Return, Qt::NoModifier, g);
    ASSERT_EQ(g->currentIndex().column(), preco);
    // As in the goods receipt, the first character opens the cell's editor and the rest go to the
    // control that then has the focus.
    for (QChar ch : precoDaLoja) Escreve(QApplication::focusWidget(), QString(ch));
    Tecla(Qt::Key_Return);
  }
  // Each line ticked in its CORRIGIDO box: End, Space.
  Tecla(Qt::Key_Home, Qt::ControlModifier, g);
  for (int linha = 0; linha < 2; ++linha) {
    // Ctrl+Home has put the cursor on the first line, so Down is pressed only before the second.
    if (linha > 0) Tecla(Qt::Key_Down, Qt::NoModifier, g);
    Tecla(Qt::Key_End, Qt::NoModifier, g);
    Tecla(Qt::Key_Space, Qt::NoModifier, g);
  }
  // The confirmation comes before the notice; both must be waiting, because they appear during the
  // click on the button below.
  dialogos->expect(plat::DialogKind::Confirmation, plat::DialogResult::Yes);
  dialogos->expectInformation();  // every line applied: the invoice leaves the list
  ASSERT_NO_FATAL_FAILURE(Clica(l->BitBtn1));
  ASSERT_EQ(dialogos->pending(), 0) << (dialogos->count() ? dialogos->last().text.toStdString() : std::string());
  // The invoice is marked as applied only with both lines ticked, and this mark is checked again
  // after the restart.
  EXPECT_EQ(Le("SELECT CORRIGIDO FROM NOTACOMPRA WHERE CDNOTACOMPRA = :C", c).asString(), QStringLiteral("S"));
  ASSERT_NO_FATAL_FAILURE(Fecha(l));
  // 13 + 10 bags of rice, 6 + 5 packs of beans; the prices as they were.
  EXPECT_EQ(Estoque(Arroz), Dec("23"));
  EXPECT_EQ(Estoque(Feijao), Dec("11"));
  // The prices are checked because applying the lines writes them to the products too; the
  // proposed ones must not have replaced those that were typed.
  EXPECT_EQ(Valor("SELECT PRECOVENDA FROM PRODUTO WHERE CDPRODUTO = :P", {{"P", Arroz}}), Dec("7.50"));
  EXPECT_EQ(Valor("SELECT PRECOVENDA FROM PRODUTO WHERE CDPRODUTO = :P", {{"P", Feijao}}), Dec("8.90"));
}

void TDiaDaLoja::PagaParcela() {
  ASSERT_NO_FATAL_FAILURE(Menu(QStringLiteral("Movimentacao_Fincanceira_Contas_a_Pagar")));
  auto* a = Janela<TFrmCadApagar>(QStringLiteral("TFrmCadApagar"));
  ASSERT_TRUE(a);
  // The open instalments due up to the end of February, by due date.
  ASSERT_NO_FATAL_FAILURE(Digita(a->Dt_Final, QStringLiteral("28022027")));
  ASSERT_NO_FATAL_FAILURE(Clica(a->Bt_Localizar));
  ASSERT_EQ(a->Tb_Apagar.RecordCount(), 2) << (dialogos->count() ? dialogos->last().text.toStdString() : std::string());
  a->Tb_Apagar.First();
  // The instalment of 40,02 must be the first record, because the menu below is opened on row 0 of
  // the grid.
  ASSERT_EQ(a->Tb_Apagar.FieldByName(QStringLiteral("VALOR")).AsDecimal(), Dec("40.02"));
  // The list's menu on the first one, "Quitar Esta Duplicata", and "Quitar" in its dialog.
  modais->then<TFrmPagaContasAPagar>([this](TFrmPagaContasAPagar* d) {
    EXPECT_EQ(d->Lb_ValorPago->text(), QStringLiteral("40,02"));
    dialogos->expectInformation();
    ASSERT_NO_FATAL_FAILURE(Clica(d->BT_GERAR));
    EXPECT_TRUE(d->Pago);
  });
  ASSERT_NO_FATAL_FAILURE(Clica(a->Grid->viewport()));
  // The popup works on the line it was opened on, so it is opened on the first row, the same
  // record that was just checked.
  ASSERT_NO_FATAL_FAILURE(MenuDaLista(a->Grid, a->Grid->model()->index(0, 0), a->PopupMenu1));
  ASSERT_TRUE(a->QuitarEstaDuplicata1->isEnabled());
  // The item is reached by arrow keys until it is the active one, whatever its place in the menu;
  // nine presses are the limit.
  for (int i = 0; i < 9 && a->PopupMenu1->activeAction() != a->QuitarEstaDuplicata1; ++i)
    QTest::keyClick(a->PopupMenu1, Qt::Key_Down);
  ASSERT_EQ(a->PopupMenu1->activeAction(), a->QuitarEstaDuplicata1);
  QTest::keyClick(a->PopupMenu1, Qt::Key_Return);
  // The dialog may come up only after the key has been handled, so the event loop runs until the
  // script has been used.
  ASSERT_TRUE(Espera([this] { return modais->pending() == 0; })) << "the payment dialog did not open";
  ASSERT_EQ(dialogos->pending(), 0) << (dialogos->count() ? dialogos->last().text.toStdString() : std::string());
  ASSERT_NO_FATAL_FAILURE(Fecha(a));
  const plat::Params c{{"C", NotaCompra}};
  auto parcelas = Banco().query("SELECT PAGO, VALORPAGO, DTPGTO FROM APAGAR WHERE CDNOTACOMPRA = :C ORDER BY DTVENCIMENTO", c);
  ASSERT_EQ(parcelas.size(), 2u);
  EXPECT_EQ(parcelas[0][0].asString(), QStringLiteral("S"));
  EXPECT_EQ(parcelas[0][1].asDecimal(), Dec("40.02"));
  // The payment is dated with the day of the open cash.
  EXPECT_EQ(parcelas[0][2].asDate(), QDate(2026, 12, 17));
  EXPECT_NE(parcelas[1][0].asString(), QStringLiteral("S"));
  // The payment is posted to the cash book.
  EXPECT_GE(Conta("SELECT COUNT(*) FROM MOVIMENTO WHERE DTMOVIMENTO = '2026-12-17' AND VALOR = 40.02"), 1);
}

// ---- The day closed, and the next start ----------------------------------------------------------

void TDiaDaLoja::FechaCaixa() {
  // The menu item that opened the day also closes it, so the same dialog class is answered here
  // with other steps.
  modais->then<TFrmAbreCaixa>([this](TFrmAbreCaixa* c) {
    ASSERT_TRUE(Espera([c] { return c->Tb_caixa.Active() && !c->Tb_caixa.IsEmpty(); })) << "the open day is not listed";
    // The list's current record must be the day to close, because the menu is opened on the grid's
    // current line.
    ASSERT_TRUE(c->Tb_caixa.Locate(QStringLiteral("DATA"), plat::Value(QDate(2026, 12, 17))));
    // The list's menu (a right click on the day) and "Encerrar Este Caixa".
    ASSERT_NO_FATAL_FAILURE(Ativa(c));
    ASSERT_NO_FATAL_FAILURE(MenuDaLista(c->Grid_caixa, c->Grid_caixa->currentIndex(), c->PopupMenu1));
    ASSERT_TRUE(c->EncerrarEsteCaixa1->isEnabled());
    // All the messages of the closing are queued in the order in which they appear, before the
    // menu item is chosen, since they follow one another without a pause for the test.
    dialogos->expect(plat::DialogKind::Information, plat::DialogResult::Yes);  // close the day?
    // With the cash posting switched off the closing says so before the backup reminder.
    const bool lanca = Le("SELECT FIRST 1 VER FROM CONFIGUSA WHERE NOMECAMPO = 'Abre_caixa_Lanca_em_Movimento'")
                           .asString() == QLatin1String("S");
    if (!lanca) dialogos->expectInformation();
    dialogos->expectInformation();  // the backup reminder
    for (int i = 0; i < 4 && c->PopupMenu1->activeAction() != c->EncerrarEsteCaixa1; ++i)
      QTest::keyClick(c->PopupMenu1, Qt::Key_Down);
    ASSERT_EQ(c->PopupMenu1->activeAction(), c->EncerrarEsteCaixa1);
    QTest::keyClick(c->PopupMenu1, Qt::Key_Return);
    // The menu's action may run after the key returns, so both the closed row and the last message
    // are waited for.
    ASSERT_TRUE(Espera([this] { return Conta("SELECT COUNT(*) FROM CAIXADIARIO WHERE LANCADO = 'S'") == 1; }))
        << "the day was not closed";
    ASSERT_TRUE(Espera([&] { return dialogos->pending() == 0; })) << "the closing's messages did not come";
    // With the posting switched off, the notice about the cash book is the last but one message
    // and the backup reminder the last.
    if (!lanca) { EXPECT_TRUE(dialogos->shown()[dialogos->shown().size() - 2].text.contains(QStringLiteral("Livro Caixa"))); }
    EXPECT_TRUE(dialogos->last().text.contains(QStringLiteral("backup")));
    Tecla(Qt::Key_Escape, Qt::NoModifier, c);
  });
  ASSERT_NO_FATAL_FAILURE(Menu(QStringLiteral("Abertura_Fechamento_Diario")));
  ASSERT_EQ(modais->pending(), 0);
  // Checked here straight after the closing, and again at the end of Reinicio on the restarted
  // program.
  ConfereCaixaDoDia();
}

void TDiaDaLoja::ConfereCaixaDoDia() {
  auto d = Banco().queryOne(
      "SELECT LANCADO, VALOREMDINHEIRO, VENDADODIA, VALOREMNOTA, RECEBIMENTO FROM CAIXADIARIO "
      "WHERE DATA = '2026-12-17'");
  ASSERT_TRUE(d);
  EXPECT_EQ((*d)[0].asString(), QStringLiteral("S"));
  // Cash: the counter's 23,90, the order's 21,51, the 5,00 received and the service order's 17,50
  // (7,50 of rice and 10,00 of delivery); sales: 23,90, 43,02, 8,90 on account and 17,50. The
  // invoice moves no money, and the supplier's instalment is paid through the cash book, not the
  // counter's cash.
  EXPECT_EQ((*d)[1].asDecimal(), Dec("67.91"));
  EXPECT_EQ((*d)[2].asDecimal(), Dec("93.32"));
  // The full value of the note given that day, not the 3,90 still owed after the receipt.
  EXPECT_EQ((*d)[3].asDecimal(), Dec("8.90"));
  EXPECT_EQ((*d)[4].asDecimal(), Dec("5.00"));
}

void TDiaDaLoja::Reinicio() {
  // The main window must be closed before the folder is prepared again, as it would be between two
  // real starts.
  ASSERT_NO_FATAL_FAILURE(Encerra());
  ASSERT_EQ(PreparaPastaDoPrograma(), TPreparoPasta::Pronta);
  // Not the first start any more: the login uses the master already in the database.
  ASSERT_NO_FATAL_FAILURE(Inicia(false));
  EXPECT_EQ(Le("SELECT RAZAOSOCIAL FROM EMPRESA").asString(), QStringLiteral("MERCEARIA BOA VISTA LTDA"));
  // Still two products, so the goods receipt added stock to the existing ones and created no
  // others.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PRODUTO"), 2);
  EXPECT_EQ(Estoque(Arroz), Dec("23"));
  EXPECT_EQ(Estoque(Feijao), Dec("11"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM CLIENTE WHERE CPF_CNPJ = '529.982.247-25'"), 1);
  // The counter sale, the discounted order and the order on account. The service order is kept in
  // ORDEMSERVICO and is not counted here.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PEDIDOVENDA WHERE EFETIVADO = 'S'"), 3);
  // VALOR keeps the 8,90 of the sale, while FALTA below has gone down to 3,90 with the 5,00
  // received.
  EXPECT_EQ(Valor("SELECT SUM(VALOR) FROM NOTA WHERE CDCLIENTE = :C", {{"C", ClienteJose}}), Dec("8.90"));
  EXPECT_EQ(Valor("SELECT SUM(FALTA) FROM NOTA WHERE CDCLIENTE = :C", {{"C", ClienteJose}}), Dec("3.90"));
  EXPECT_EQ(Valor("SELECT SUM(VALOR) FROM DINHEIRO"), Dec("67.91"));
  // The service order: closed, for the customer, 17,50 in cash.
  auto os = Banco().queryOne("SELECT EFETIVADO, CDCLIENTE, VALORCDESC, VALOREMDINHEIRO FROM ORDEMSERVICO "
                             "WHERE CDORDEMSERVICO = :O",
                             {{"O", Ordem}});
  ASSERT_TRUE(os);
  EXPECT_EQ((*os)[0].asString(), QStringLiteral("S"));
  EXPECT_EQ((*os)[1].asInt(), ClienteJose);
  EXPECT_EQ((*os)[2].asDecimal(), Dec("17.50"));
  EXPECT_EQ((*os)[3].asDecimal(), Dec("17.50"));
  // The goods receipt: applied, its payable in two instalments.
  EXPECT_EQ(Le("SELECT CORRIGIDO FROM NOTACOMPRA WHERE CDNOTACOMPRA = :C", {{"C", NotaCompra}}).asString(),
            QStringLiteral("S"));
  EXPECT_EQ(Valor("SELECT SUM(VALOR) FROM APAGAR WHERE CDNOTACOMPRA = :C", {{"C", NotaCompra}}), Dec("80.05"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM APAGAR WHERE CDNOTACOMPRA = :C", {{"C", NotaCompra}}), 2);
  // Only the first instalment was paid, so the paid sum is 40,02 of the 80,05.
  EXPECT_EQ(Valor("SELECT SUM(VALORPAGO) FROM APAGAR WHERE CDNOTACOMPRA = :C AND PAGO = 'S'", {{"C", NotaCompra}}),
            Dec("40.02"));
  // The invoices, each authorised with its protocol for its order: the one sent and authorised,
  // and the one left pending and settled by the next query.
  struct TNotaDoDia {
    int Nota, Pedido;
    const char* Protocolo;
    const char* Total;
  };
  for (const TNotaDoDia& t : {TNotaDoDia{NotaSaida, Pedido, "135150000000101", "43.02"},
                              TNotaDoDia{NotaPendente, VendaBalcao, "135150000000777", "23.90"}}) {
    auto nota = Banco().queryOne("SELECT SITUACAONFE, PROTOCOLOENVIONFE, CHAVEACESSONFE, VALORTOTALNOTA FROM NOTASAIDA "
                                 "WHERE CDNOTASAIDA = :N",
                                 {{"N", t.Nota}});
    ASSERT_TRUE(nota);
    EXPECT_EQ((*nota)[0].asString(), QStringLiteral("A"));
    EXPECT_EQ((*nota)[1].asString(), QString::fromLatin1(t.Protocolo));
    // NFe and the 44 digits of the key make 47 characters.
    EXPECT_EQ((*nota)[2].asString().size(), 47);
    EXPECT_EQ((*nota)[3].asDecimal(), Dec(t.Total));
    EXPECT_EQ(Conta("SELECT CDNOTASAIDA FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", t.Pedido}}), t.Nota);
  }
  // ChaveNFe was cut to its 44 digits, so it is compared with the end of the stored value.
  EXPECT_TRUE(Le("SELECT CHAVEACESSONFE FROM NOTASAIDA WHERE CDNOTASAIDA = :N", {{"N", NotaSaida}}).asString().endsWith(ChaveNFe));
  // The pending invoice was settled, so no note may still stand as sent without an outcome.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM NOTASAIDA WHERE SITUACAONFE = 'E'"), 0);
  ConfereCaixaDoDia();
}

namespace {

// One test and not one per step, because googletest builds a new fixture for each TEST_F, and the
// steps share the database, the main window and the ids in the fields. The stock also runs through
// them: rice 20, 18, 14, 13, 23 and beans 10, 9, 7, 6, 11, so a step moved or left out changes the
// figures expected by those after it.
TEST_F(TDiaDaLoja, UmDiaInteiroPelasJanelas) {
  // ASSERT_NO_FATAL_FAILURE ends the day at the first step that broke fatally. A failed EXPECT
  // inside a step is reported, and the day goes on.
  ASSERT_NO_FATAL_FAILURE(PrimeiraPartida());
  ASSERT_NO_FATAL_FAILURE(Empresa());
  ASSERT_NO_FATAL_FAILURE(Produtos());
  ASSERT_NO_FATAL_FAILURE(Cliente());
  // Has to come before the sales, which choose their payment form by its text.
  ASSERT_NO_FATAL_FAILURE(FormasDePagamento());
  ASSERT_NO_FATAL_FAILURE(AbreCaixa());
  ASSERT_NO_FATAL_FAILURE(VendaRapida());
  ASSERT_NO_FATAL_FAILURE(PedidoComDesconto());
  // Leaves the one open note that RecebimentoParcial pays in part.
  ASSERT_NO_FATAL_FAILURE(PedidoAPrazo());
  ASSERT_NO_FATAL_FAILURE(RecebimentoParcial());
  // Has to come before the two invoices: it switches the NF-e on and installs the certificate they
  // are signed with.
  ASSERT_NO_FATAL_FAILURE(ConfiguraNFe());
  ASSERT_NO_FATAL_FAILURE(NotaFiscalDoPedido());
  ASSERT_NO_FATAL_FAILURE(NotaFiscalPendente());
  ASSERT_NO_FATAL_FAILURE(OrdemDeServico());
  // Creates the payable of two instalments from which PagaParcela pays the first.
  ASSERT_NO_FATAL_FAILURE(EntradaDeMercadorias());
  ASSERT_NO_FATAL_FAILURE(PagaParcela());
  ASSERT_NO_FATAL_FAILURE(FechaCaixa());
  ASSERT_NO_FATAL_FAILURE(Reinicio());
}

}  // namespace
}  // namespace dia
