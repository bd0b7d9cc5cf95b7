// The catalogue, tax and customer registers driven offscreen over a real database, one table of
// cases across them: the window's caption, the key of a new row (the largest plus one), the
// required-fields warning, a new row saved, a row altered, the delete refused while a product or a
// customer uses the row (naming it), an unused row deleted, and each window opened by its menu
// entry. Then the registers' own rules: the ICMS rate rule, the group and CFOP saves that keep a
// refused row, the CFOP catalogue, the term's single option, the billing place's branch and bank.
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "norvane/core/tests/CadastroDeTeste.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/UCadAplicacao.h"
#include "norvane/customers_products/UCadAtivComercial.h"
#include "norvane/customers_products/UCadCFOP.h"
#include "norvane/customers_products/UCadDesconto.h"
#include "norvane/customers_products/UCadFamilia.h"
#include "norvane/customers_products/UCadGrupoN2.h"
#include "norvane/customers_products/UCadGrupoN3.h"
#include "norvane/customers_products/UCadGrupoProduto.h"
#include "norvane/customers_products/UCadICMS.h"
#include "norvane/customers_products/UCadIPI.h"
#include "norvane/customers_products/UCadLocalCobranca.h"
#include "norvane/customers_products/UCadPrazo.h"
#include "norvane/customers_products/UCadSituacaoTributaria.h"
#include "norvane/customers_products/UCadTipoCliente.h"
#include "norvane/customers_products/U_CadastrosAuxiliares.h"
#include "norvane/receivables/UCadBanco.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::DialogKind;
using plat::DialogResult;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

// The message boxes break their lines with a carriage return alone, with no line feed.
const QString CR = QString(QChar(13));

// Picks a line of a list as the user does (the list closes on it).
void Escolhe(QComboBox* Lista, int Linha) {
  // setCurrentIndex alone does not emit activated, which Qt keeps for a user's choice, so the
  // signal is sent by hand for the code that listens to it.
  Lista->setCurrentIndex(Linha);
  emit Lista->activated(Linha);
}
// Types into a field of the form, found by its name.
void DigitaEm(QWidget* Form, const char* Campo, const char* Texto) {
  // The name is the widget's object name. If it is not found, the ASSERT leaves only this helper
  // and prints the name; the test goes on and fails at its later checks.
  auto* e = Form->findChild<QWidget*>(QString::fromLatin1(Campo));
  ASSERT_NE(e, nullptr) << Campo;
  e->setFocus();
  QTest::keyClicks(e, QString::fromUtf8(Texto));
}

// One register as the shared test sees it. Casos fills the members by position, so a member added
// or moved here means a change in each entry there. The text pointers are not owned; they point to
// string literals.
struct CasoCadastro {
  const char* Classe;
  const char* Menu;  // the menu entry that opens it
  // Builds the window on the connection it is given, without showing it; abreCaso does the rest.
  std::function<TFrmCadastroBase*(plat::Connection*)> Cria;
  const char* Legenda;
  const char* Tabela;
  const char* Chave;
  // The key must be 7: the test expects 8 for the next row and looks for both numbers.
  const char* Semente;  // the row of key 7
  // Object name of the field that must have the focus on a new row. The alteration retypes it too,
  // so it has to be a DBEdit.
  const char* PrimeiroCampo;
  // Has two uses. A text with "marcados" means that the warning must list the empty fields by
  // name; any other text is expected in the warning's brackets as it stands.
  const char* TextoObrigatorios;
  // Fills the required fields of a new row.
  std::function<void(TFrmCadastroBase*)> Preenche;
  // The first field retyped for the alteration, and how the stored row reads afterwards.
  const char* Alteracao;
  // SQL placed after "key = 7 AND". What is typed in lower case is compared in upper case, as the
  // registers store it: "cambio" becomes 'CAMBIO'.
  const char* CondicaoAlterada;
  // Who comes to use the row of key 7 ("PARAFUSO" or "JOSE"), and the refusal of its delete.
  std::vector<const char*> Uso;
  // Only the beginning of the warning is compared with this, so the window may add more after it.
  QString Recusa;
};

// Turns a window class into the function stored in Cria. It fits a class that derives from
// TFrmCadastroBase and can be built from a connection alone.
template <class F>
std::function<TFrmCadastroBase*(plat::Connection*)> Fabrica() {
  return [](plat::Connection* c) { return new F(c); };
}

// Enough for the registers whose only required field is the description.
void SoDescricao(TFrmCadastroBase* f) { DigitaEm(f, "Edit_Descricao", "novo"); }

// The product registers put two carriage returns before the suffix, which brings its own leading
// space.
QString RecusaProduto(const char* Sufixo) {
  return QStringLiteral("IMPOSSIVEL APAGAR! o Produto PARAFUSO") + CR + CR + QString::fromUtf8(Sufixo);
}
// The customer registers put one carriage return and no leading space. The commercial activity
// register follows neither form, so its entry writes the text out.
QString RecusaCliente(const char* Sufixo) {
  return QStringLiteral("Impossível apagar! O Cliente JOSE") + CR + QString::fromUtf8(Sufixo);
}

// The fourteen registers under test. Each entry seeds key 7, and its Uso rows make a product or a
// customer point to that key, so that the delete has a reason to be refused. The discount is typed
// with a decimal comma, "7,5", and looked for as 7.5; the CFOP entry expects the general save
// failure text, since there the database refuses.
std::vector<CasoCadastro> Casos() {
  return {
      {"TFrmCadAplicacao", "Cadastro_de_Aplicacao", Fabrica<TFrmCadAplicacao>(), "Manutenção de Aplicação do Produto",
       "APLICACAO", "CDAPLICACAO", "INSERT INTO APLICACAO (CDAPLICACAO, DESCRICAO) VALUES (7, 'MOTOR')", "Edit_Descricao", "Campos marcados com *",
       SoDescricao, "cambio", "DESCRICAO = 'CAMBIO'",
       {"INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, CDAPLICACAO) VALUES (1, 'PARAFUSO', 7)"},
       RecusaProduto(" Está vinculado a esta Aplicação !")},
      {"TFrmCadFamilia", "Cadastro_de_Familia", Fabrica<TFrmCadFamilia>(), "Manutenção de Família de Produto", "FAMILIA",
       "CDFAMILIA", "INSERT INTO FAMILIA (CDFAMILIA, DESCRICAO) VALUES (7, 'FERRAGENS')", "Edit_Descricao", "Campos marcados com *", SoDescricao,
       "metais", "DESCRICAO = 'METAIS'", {"INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, CDFAMILIA) VALUES (1, 'PARAFUSO', 7)"},
       RecusaProduto(" Está vinculado a esta Família !")},
      {"TFrmCadGrupoN1", "Cadastro_de_Grupo", Fabrica<TFrmCadGrupoN1>(), "Manutenção de Grupo de Produto", "GRUPON1",
       "CDGRUPO1", "INSERT INTO GRUPON1 (CDGRUPO1, DESCRICAO) VALUES (7, 'PECAS')", "Edit_Descricao", "Campos marcados com *", SoDescricao,
       "acessorios", "DESCRICAO = 'ACESSORIOS'",
       {"INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, CDGRUPO1) VALUES (1, 'PARAFUSO', 7)"},
       RecusaProduto(" Está vinculado a este Grupo!")},
      {"TFrmCadGrupoN2", "Cadastro_de_Sub_GrupoN1", Fabrica<TFrmCadGrupoN2>(), "Manutenção de Sub-Grupo de Produtos",
       "GRUPON2", "CDGRUPO2", "INSERT INTO GRUPON2 (CDGRUPO2, DESCRICAO) VALUES (7, 'FIXACAO')", "Edit_Descricao", "Campos marcados com *",
       SoDescricao, "vedacao", "DESCRICAO = 'VEDACAO'",
       {"INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, CDGRUPO2) VALUES (1, 'PARAFUSO', 7)"},
       RecusaProduto(" Está vinculado a este sub-grupoN2 !")},
      {"TFrmCadGrupoN3", "Cadastro_de_Sub_GrupoN2", Fabrica<TFrmCadGrupoN3>(), "Manutenção de Sub-Grupo N2 de Produtos",
       "GRUPON3", "CDGRUPO3", "INSERT INTO GRUPON3 (CDGRUPO3, DESCRICAO) VALUES (7, 'ACO')", "Edit_Descricao", "Campos marcados com *",
       SoDescricao, "inox", "DESCRICAO = 'INOX'",
       {"INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, CDGRUPO3) VALUES (1, 'PARAFUSO', 7)"},
       RecusaProduto(" Está vinculado a este sub-grupoN3 !")},
      {"TFrmCadICMS", "Cadastro_de_ICMS", Fabrica<TFrmCadICMS>(), "Manutenção de ICMS do Produto", "ICMS", "CDICMS",
       "INSERT INTO ICMS (CDICMS, DESCRICAO, PERCENTUAL, SUBSTITUIDO) VALUES (7, 'ICMS 12', 12, 'T')", "Edit_Descricao", "Campos marcados com *",
       [](TFrmCadastroBase* f) {
         // A rate needs its situation besides description and percentage, and that is a list, not
         // a text field.
         DigitaEm(f, "Edit_Descricao", "icms 18");
         DigitaEm(f, "Edit_Percentual", "18");
         {
           // The cast is sound because this entry's Cria builds a TFrmCadICMS.
           auto* s = static_cast<TFrmCadICMS*>(f)->Cbox_Situacao;
           Escolhe(s, s->findText("TRIBUTADO"));
         }
       },
       "interno", "DESCRICAO = 'INTERNO'",
       // a rate used only for other states is refused as well
       {"INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, CDICMSFORA) VALUES (1, 'PARAFUSO', 7)"},
       RecusaProduto(" Está vinculado a este ICMS !")},
      {"TFrmCadIPI", "Cadastro_de_IPI", Fabrica<TFrmCadIPI>(), "Manutenção de IPI do Produto", "IPI", "CDIPI",
       "INSERT INTO IPI (CDIPI, DESCRICAO, PERCENTUAL) VALUES (7, 'IPI 5', 5)", "Edit_Descricao", "Campos marcados com *",
       [](TFrmCadastroBase* f) {
         DigitaEm(f, "Edit_Descricao", "ipi 10");
         DigitaEm(f, "Edit_Percentual", "10");
       },
       "ipi cinco", "DESCRICAO = 'IPI CINCO'", {"INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, CDIPI) VALUES (1, 'PARAFUSO', 7)"},
       RecusaProduto(" Está vinculado a este IPI !")},
      {"TFrmCadSituacaoTributaria", "Cadastro_de_Situacao_Tributaria", Fabrica<TFrmCadSituacaoTributaria>(),
       "Manutenção de Situação Tributaria", "SITTRIBUTARIA", "CDSITTRIBUTARIA",
       "INSERT INTO SITTRIBUTARIA (CDSITTRIBUTARIA, STRIBUTARIA, DESCRICAO) VALUES (7, '000', 'TRIBUTADA')", "Edit_Descricao", "Campos marcados com *",
       [](TFrmCadastroBase* f) {
         // The new row gets 040, a code other than the seeded 000.
         DigitaEm(f, "Edit_Descricao", "isenta");
         DigitaEm(f, "Edit_SitTributaria", "040");
       },
       "integral", "DESCRICAO = 'INTEGRAL'",
       {"INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, CDSITTRIBUTARIA) VALUES (1, 'PARAFUSO', 7)"},
       RecusaProduto(" Está vinculado a esta Situação Tributaria!")},
      {"TFrmCadTipoCliente", "Cadastro_de_Tipo_de_Cliente", Fabrica<TFrmCadTipoCliente>(), "Manutenção de Tipos de Clientes",
       "TIPOCLIENTE", "CDTIPO", "INSERT INTO TIPOCLIENTE (CDTIPO, DESCRICAO) VALUES (7, 'VAREJO')", "Edit_Descricao", "Campos marcados com *",
       SoDescricao, "atacado", "DESCRICAO = 'ATACADO'",
       {"INSERT INTO CLIENTE (CDCLIENTE, NOME, TIPO, CDTIPO) VALUES (1, 'JOSE', 'F', 7)"},
       RecusaCliente("está vinculado a este Tipo!")},
      {"TFrmCadDesconto", "Cadastro_de_Desconto", Fabrica<TFrmCadDesconto>(), "Manutenção de Descontos", "DESCONTO",
       "CDDESCONTO", "INSERT INTO DESCONTO (CDDESCONTO, TXDESCONTO) VALUES (7, 5)", "Edit_Taxa", "Preencha campos com *",
       [](TFrmCadastroBase* f) { DigitaEm(f, "Edit_Taxa", "10"); }, "7,5", "TXDESCONTO = 7.5",
       {"INSERT INTO CLIENTE (CDCLIENTE, NOME, TIPO, CDDESCONTO) VALUES (1, 'JOSE', 'F', 7)"},
       RecusaCliente("está vinculado a esta Taxa de Desconto!")},
      {"TFrmCadLocalCobranca", "Cadastro_de_Local_de_Cobranca", Fabrica<TFrmCadLocalCobranca>(),
       "Manutenção de Local de Cobrança", "LOCALCOBRANCA", "CDLOCALCOBRANCA",
       "INSERT INTO LOCALCOBRANCA (CDLOCALCOBRANCA, CIDADE, AGENCIA) VALUES (7, 'LONDRINA', '12345')", "Edit_Cidade",
       "Preencha campos com *",
       [](TFrmCadastroBase* f) {
         // The seeded row already has both city and branch; a new one needs both typed before it
         // can be saved.
         DigitaEm(f, "Edit_Cidade", "maringa");
         DigitaEm(f, "Edit_Agencia", "04321");
       },
       "cambe", "CIDADE = 'CAMBE'",
       {"INSERT INTO CLIENTE (CDCLIENTE, NOME, TIPO, CDLOCALCOBRANCA) VALUES (1, 'JOSE', 'F', 7)"},
       RecusaCliente("está vinculado a este Local de Cobrança!")},
      {"TFrmCadAtivComercial", "Cadastro_de_Atividade_Comercial", Fabrica<TFrmCadAtivComercial>(),
       "Manutenção de Atividade Comercial", "ATIVIDADECOMERCIAL", "CDATIVIDADECOMERCIAL",
       "INSERT INTO ATIVIDADECOMERCIAL (CDATIVIDADECOMERCIAL, DESCRICAO) VALUES (7, 'COMERCIO')", "Edit_Descricao", "Campos marcados com *", SoDescricao,
       "industria", "DESCRICAO = 'INDUSTRIA'",
       {"INSERT INTO CLIENTE (CDCLIENTE, NOME, TIPO, CDATIVIDADECOMERCIAL) VALUES (1, 'JOSE', 'F', 7)"},
       QStringLiteral("IMPOSSIVEL APAGAR! O Cliente JOSE") + CR + CR + QStringLiteral(" Está vinculado a esta Atividade Comercial !")},
      {"TFrmCadPrazo", "Cadastro_de_Prazo", Fabrica<TFrmCadPrazo>(), "Manutenção de Prazos", "PRAZOS", "CDPRAZO",
       "INSERT INTO PRAZOS (CDPRAZO, DESCRICAO, PRAZO, FINALMES) VALUES (7, '30 DIAS', 10, 'N')", "Edit_Descricao", "Descrição e Dia do Mês ou da Semana",
       [](TFrmCadastroBase* f) {
         DigitaEm(f, "Edit_Descricao", "quinzena");
         // Index 15 of the day list, picked through Escolhe so that the window sees a user's
         // choice. The altered row is checked for PRAZO = 10 as well: retyping the description
         // must not touch the seeded day.
         Escolhe(static_cast<TFrmCadPrazo*>(f)->Cbox_mes, 15);
       },
       "dia dez", "DESCRICAO = 'DIA DEZ' AND PRAZO = 10",
       {"INSERT INTO CLIENTE (CDCLIENTE, NOME, TIPO) VALUES (1, 'JOSE', 'F')",
        "INSERT INTO PRAZOCLI (CDCLIENTE, CDPRAZO) VALUES (1, 7)"},
       RecusaCliente("está vinculado a este Prazo!")},
      // No purchase invoice table in this database: a code that a product uses is refused by
      // the database's key, through the save's warning.
      {"TFrmCadCFOP", "Cadastro_de_CFOP", Fabrica<TFrmCadCFOP>(), "Manutenção do CFOP", "CFOP", "CDCFOP",
       "INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO, TIPO, ISENTO) VALUES (7, '5102', 'VENDA', 'S', 'N')", "Edit_CFOP", "Campos marcados com *",
       [](TFrmCadastroBase* f) { DigitaEm(f, "Edit_CFOP", "5405"); }, "5101", "CFOP = '5101'",
       {"INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, CDCFOPFORA) VALUES (1, 'PARAFUSO', 7)"}, MensagemFalhaGravacao},
  };
}

// gtest names the case by its register.
void PrintTo(const CasoCadastro& c, std::ostream* os) { *os << c.Classe; }

// Runs its tests once for each entry of Casos. The window is held as TFrmCadastroBase, so the
// tests reach it through what the registers share.
class CadastrosAuxiliares : public TTesteDeCadastro<TFrmCadastroBase>, public ::testing::WithParamInterface<CasoCadastro> {
 protected:
  // Starts only the main window. The register waits for abreCaso, because the test has to insert
  // its seed row first.
  void SetUp() override { IniciaPrincipal(); }
  void abreCaso() {
    f = GetParam().Cria(&db.connection());
    // Follows the steps of a window opened in the program: registered with the main window, shown
    // as its child and made the active one. The keys sent later rely on that, and the events are
    // processed so that the activation has taken effect.
    principal->RegistraJanela(f);
    principal->MostraFilha(f);
    principal->AreaJanelas()->setActiveSubWindow(f->mdiFrame());
    QApplication::processEvents();
  }
  long long conta(const QString& Onde = QString()) {
    const CasoCadastro& c = GetParam();
    // An empty Onde counts the whole table; otherwise it becomes the WHERE condition. Table and
    // condition come from the cases here, never from typed input.
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1%2")
                            .arg(QString::fromLatin1(c.Tabela), Onde.isEmpty() ? QString() : " WHERE " + Onde);
    return db->scalar(sql.toStdString()).asInt();
  }
};

}  // namespace

// One row's life, in an order that matters: key 8 is created while key 7 is the largest, 7 is
// altered and then put in use, and 8 stays unused so that it can be deleted at the end.
TEST_P(CadastrosAuxiliares, IncluiAlteraRecusaEApaga) {
  const CasoCadastro& c = GetParam();
  // Inserted before the window opens, so that its first reading finds exactly one row.
  db->execute(c.Semente);
  abreCaso();
  EXPECT_EQ(f->caption(), QString::fromUtf8(c.Legenda));
  EXPECT_EQ(f->TbCadastro().RecordCount(), 1);

  // A new row: the largest key plus one, the focus on the first field.
  tecla(Qt::Key_F4);
  EXPECT_EQ(f->PageControl->activePage(), f->TabSheet_MANUTENCAO);
  // The largest key is the seeded 7, so the new row is 8.
  EXPECT_EQ(f->TbCadastro().FieldByName(QString::fromLatin1(c.Chave)).AsInteger(), 8);
  ASSERT_TRUE(QApplication::focusWidget());
  EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.PrimeiroCampo));
  {
    // F7 on the empty row must warn and leave the window in edit, where the same row is then
    // filled and saved.
    ScriptedDialogs caixas;
    caixas.expectWarning();
    tecla(Qt::Key_F7);
    // A register whose text only points at the marks names its empty fields instead.
    const QString texto = QString::fromUtf8(c.TextoObrigatorios);
    // The term register, for example, must say "Preencha os campos! (Descrição e Dia do Mês ou da
    // Semana)". For the others with "marcados" only the form is checked: something stands between
    // the brackets, without the word and without an asterisk.
    if (texto.contains(QStringLiteral("marcados"))) {
      EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Preencha os campos! ("))) << caixas.last().text.toStdString();
      EXPECT_GT(caixas.last().text.size(), QStringLiteral("Preencha os campos! ()").size());
      EXPECT_FALSE(caixas.last().text.contains(QStringLiteral("marcados")));
      EXPECT_FALSE(caixas.last().text.contains(QStringLiteral("*")));
    } else {
      EXPECT_EQ(caixas.last().text, "Preencha os campos! (" + texto + ")");
    }
  }
  EXPECT_TRUE(f->Editando());
  c.Preenche(f);
  tecla(Qt::Key_F7);
  EXPECT_FALSE(f->Editando());
  // Counted in the database, not in the window, so it proves that the row was really stored.
  EXPECT_EQ(conta(QString::fromLatin1(c.Chave) + " = 8"), 1);

  // The row of key 7 altered through its first field.
  ASSERT_TRUE(f->TbCadastro().Locate(QString::fromLatin1(c.Chave), 7));
  // F5 puts the located row into edit; without that the retyped text would have no row to go to.
  tecla(Qt::Key_F5);
  ASSERT_TRUE(f->Editando());
  auto* primeiro = f->findChild<plat::DBEdit*>(QString::fromLatin1(c.PrimeiroCampo));
  ASSERT_TRUE(primeiro);
  primeiro->setFocus();
  // Selecting the old text makes the typing replace it; otherwise "cambio" would be added to
  // "MOTOR".
  primeiro->selectAll();
  QTest::keyClicks(primeiro, QString::fromUtf8(c.Alteracao));
  tecla(Qt::Key_F7);
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(conta(QString::fromLatin1(c.Chave) + " = 7 AND " + c.CondicaoAlterada), 1);

  // In use: the delete is refused with the register's text and the row stays.
  for (const char* uso : c.Uso) db->execute(uso);
  ASSERT_TRUE(f->TbCadastro().Locate(QString::fromLatin1(c.Chave), 7));
  {
    ScriptedDialogs caixas;
    // Two boxes are expected: the question, answered Yes, and then the refusal. The count is
    // asserted before the last one is read as the refusal.
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
    tecla(Qt::Key_F6);
    ASSERT_EQ(caixas.shown().size(), 2u);
    EXPECT_TRUE(caixas.last().text.startsWith(c.Recusa)) << caixas.last().text.toStdString();
  }
  // The refusal must hold in the database as well as on the screen.
  EXPECT_EQ(conta(QString::fromLatin1(c.Chave) + " = 7"), 1);

  // Unused: deleted.
  if (!f->TbCadastro().Locate(QString::fromLatin1(c.Chave), 8)) {
    f->TbCadastro().Close();  // a refused delete read the rows again
    f->TbCadastro().Open();
  }
  ASSERT_TRUE(f->TbCadastro().Locate(QString::fromLatin1(c.Chave), 8));
  {
    ScriptedDialogs caixas;
    // No warning is expected this time: the question is the only box for a row that nothing uses.
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
    tecla(Qt::Key_F6);
  }
  EXPECT_EQ(conta(QString::fromLatin1(c.Chave) + " = 8"), 0);
}

TEST_P(CadastrosAuxiliares, OMenuAbreOCadastro) {
  const CasoCadastro& c = GetParam();
  // The menu opens its windows on the main window's own connection, so that is attached to the
  // test database first.
  principal->DB_Norvane = plat::Connection::attach(db.options());
  principal->ExecutaMenu(c.Menu);
  QPointer<QWidget> aberto = Formulario(QString::fromLatin1(c.Classe));
  ASSERT_TRUE(aberto);
  // The class name comes from the object itself, so a menu entry that opened another register
  // would be noticed.
  EXPECT_EQ(QString::fromLatin1(aberto->metaObject()->className()), QString::fromLatin1(c.Classe));
  // Deleted directly rather than closed, so the window is gone before the fixture is taken down.
  delete aberto.data();
}

// Skips the four letters "TFrm", so the IPI case is called CadIPI. gtest wants these names unique
// and made of letters, digits and underscores, so a class can appear only once in Casos.
INSTANTIATE_TEST_SUITE_P(Registros, CadastrosAuxiliares, ::testing::ValuesIn(Casos()),
                         [](const ::testing::TestParamInfo<CasoCadastro>& i) { return std::string(i.param.Classe + 4); });
