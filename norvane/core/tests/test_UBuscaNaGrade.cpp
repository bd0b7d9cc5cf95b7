// The grid search: the filter and readable texts it builds, and the title-click search, the lookup
// search and the column chooser on a grid of rows held in memory, driven through their dialogs.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UDigitaBusca.h"
#include "norvane/core/UEscolheCampoConsulta.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Panel.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::SqlType;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

// ---- The texts, as plain builders -------------------------------------------------------------

struct CasoFiltro {
  // The lambda at the end of the suite turns this into part of the test name, so it must be
  // unique, not empty, and made of letters and digits: googletest refuses blanks and accents
  // there.
  const char* nome;
  const char* campo;
  // The title as the grid shows it. The star is dropped from the readable text but a blank before
  // it stays, so "NOME *" gives "( NOME  = JOA )" with two blanks, while "NOME*" gives one.
  const char* titulo;
  // True builds a like condition and puts quotes around the value; false builds an equality or a
  // range with the value copied as it is, so dates and letters must arrive already quoted.
  bool texto;
  const char* valor;
  const char* valor2;
  bool intervalo;
  // The filter and readable text already in force. When they are not empty the old filter goes in
  // front of the new condition, joined by "and", but the old text goes after the new one, joined
  // by "E".
  const char* filtroAtual;
  const char* textoAtual;
  const char* filtro;
  const char* legivel;
};

// The plain TEST further down shares this name without a clash, because the parameterized cases
// are registered under the prefix Casos/.
class TextosDaBusca : public ::testing::TestWithParam<CasoFiltro> {};

TEST_P(TextosDaBusca, FiltroELegivelComoOSistemaEscreve) {
  const CasoFiltro& c = GetParam();
  const TFiltroBusca f =
      MontaFiltroBusca(QString::fromUtf8(c.campo), QString::fromUtf8(c.titulo), c.texto, QString::fromUtf8(c.valor),
                       QString::fromUtf8(c.valor2), c.intervalo, QString::fromUtf8(c.filtroAtual),
                       QString::fromUtf8(c.textoAtual));
  EXPECT_EQ(f.Filtro, QString::fromUtf8(c.filtro));
  EXPECT_EQ(f.Texto, QString::fromUtf8(c.legivel));
}

// Texts are compared to the last blank, including the one that closes the date range filter. For
// "10%OFF%" the filter keeps both percent signs and the readable text loses both, which gives
// 10OFF.
INSTANTIATE_TEST_SUITE_P(
    Casos, TextosDaBusca,
    ::testing::Values(
        CasoFiltro{"TextoComLike", "NOME", "NOME *", true, "JOA%", "", false, "", "", "( NOME like 'JOA%' )",
                   "( NOME  = JOA )"},
        CasoFiltro{"AspasDobradas", "NOME", "NOME *", true, "D'AVILA%", "", false, "", "",
                   "( NOME like 'D''AVILA%' )", "( NOME  = D'AVILA )"},
        CasoFiltro{"PorcentoDigitadoSaiDoLegivel", "NOME", "NOME*", true, "10%OFF%", "", false, "", "",
                   "( NOME like '10%OFF%' )", "( NOME = 10OFF )"},
        CasoFiltro{"IntervaloDeDatas", "DATA", "DATA *", false, "'01/02/2024'", "'05/02/2024'", true, "", "",
                   "(( DATA >=  '01/02/2024' ) and ( DATA <=  '05/02/2024' )) ",
                   "( DATA  >= '01/02/2024' ) E ( DATA  <= '05/02/2024' )"},
        CasoFiltro{"InteiroSemAspas", "CODIGO", "CÓDIGO *", false, "15", "", false, "", "", "( CODIGO =  15 )",
                   "( CÓDIGO  = 15 )"},
        CasoFiltro{"LetraEntreAspasEIgualdade", "ATIVO", "ATIVO *", false, "'S'", "", false, "", "",
                   "( ATIVO =  'S' )", "( ATIVO  = 'S' )"},
        CasoFiltro{"ValorComVirgula", "LIMITE", "LIMITE *", false, "250,50", "", false, "", "",
                   "( LIMITE =  250,50 )", "( LIMITE  = 250,50 )"},
        CasoFiltro{"MantemFiltroAnterior", "CODIGO", "CÓDIGO *", false, "3", "", false, "( NOME like 'JOA%' )",
                   "( NOME  = JOA )", "( NOME like 'JOA%' ) and ( CODIGO =  3 )", "( CÓDIGO  = 3 ) E ( NOME  = JOA )"},
        CasoFiltro{"UmaDataSo", "DATA", "DATA *", false, "'01/02/2024'", "", false, "", "",
                   "( DATA =  '01/02/2024' )", "( DATA  = '01/02/2024' )"}),
    [](const ::testing::TestParamInfo<CasoFiltro>& i) { return std::string(i.param.nome); });

// With no keys the condition compares with 0 instead of being left out, because an empty condition
// would let all rows through. The lookup condition puts outer parentheses around its OR list; the
// product filter does not.
TEST(TextosDaBusca, ChavesDoLookupEDoProduto) {
  EXPECT_EQ(CondicaoChavesLookup("CDBANCO", {}), "( CDBANCO = 0 )");
  EXPECT_EQ(CondicaoChavesLookup("CDBANCO", {"1", "4"}), "( ( CDBANCO = '1' ) OR ( CDBANCO = '4' ) )");
  EXPECT_EQ(FiltroProdutosPorChave({"5"}), "( CDPRODUTO = '5' )");
  EXPECT_EQ(FiltroProdutosPorChave({"5", "9"}), "( CDPRODUTO = '5' ) OR ( CDPRODUTO = '9' )");
  // Only the star goes. The blank that remains is the reason for the double blank in the readable
  // texts.
  EXPECT_EQ(TituloSemMarca("NOME *"), "NOME ");
  EXPECT_TRUE(BuscaPorTexto(SqlType::VarChar, 40));
  // A text type alone is not enough: with size 1 the field is searched by equality, as ATIVO is in
  // the grid tests below.
  EXPECT_FALSE(BuscaPorTexto(SqlType::Char, 1));
  EXPECT_FALSE(BuscaPorTexto(SqlType::Integer, 4));
}

// ---- The search on a grid -----------------------------------------------------------------------

namespace {

// A grid of six people with a bank shown by lookup; every column searchable except the code.
struct Grade : ::testing::Test {
  // Declared before ds because the lookup field of ds keeps pointing at it; members are destroyed
  // in reverse order, so the rows go first.
  plat::ClientDataSet bancos;
  plat::ClientDataSet ds;
  plat::DataSource* fonte = nullptr;
  plat::DBGrid* grade = nullptr;
  plat::Panel* painel = nullptr;
  QString coluna;  // the form's active search column
  // Passed to the search both as base filter and as base text, so ending a search must leave the
  // filter and the panel caption empty.
  QString base;    // a register's empty base filter and text
  // NOME is the text searched in the bank list; the key is called CDBANCO both in that list and in
  // the rows.
  TCampoLookup lookupBanco{"NOME", "CDBANCO", "CDBANCO"};

  void SetUp() override {
    bancos.AddFieldDef("CDBANCO", SqlType::Integer);
    bancos.AddFieldDef("NOME", SqlType::VarChar, 40);
    bancos.CreateDataSet();
    for (auto [c, n] : {std::pair{1, "BRADESCO"}, {2, "ITAU"}, {4, "CAIXA"}}) {
      bancos.Append();
      bancos.FieldByName("CDBANCO").SetAsInteger(c);
      bancos.FieldByName("NOME").SetAsString(n);
      bancos.Post();
    }
    bancos.MergeChangeLog();

    // The field types lead to different editors in the value dialog: a whole number, a text, a
    // list of letters, a date and an amount.
    ds.AddFieldDef("CODIGO", SqlType::Integer);
    ds.AddFieldDef("NOME", SqlType::VarChar, 40);
    ds.AddFieldDef("ATIVO", SqlType::Char, 1);
    ds.AddFieldDef("DATA", SqlType::Date);
    ds.AddFieldDef("LIMITE", SqlType::Decimal, 0, 2);
    ds.AddFieldDef("CDBANCO", SqlType::Integer);
    // BANCO has no value of its own: it shows the NOME of the bank whose key is in CDBANCO.
    // Filtering and sorting by bank therefore have to go through CDBANCO.
    ds.AddLookupField("BANCO", "CDBANCO", &bancos, "CDBANCO", "NOME", SqlType::VarChar, 40);
    ds.CreateDataSet();
    struct P {
      int codigo;
      const char *nome, *ativo, *data, *limite;
      int banco;
    };
    // The values are chosen to tell results apart: D'AVILA and DAVI differ by the quote, JOAO and
    // JOANA share a prefix and the limit 250,50 but not the letter, and codes 1, 15 and 16 show
    // that a search for 15 takes the whole number.
    for (const P& p : {P{1, "MARIA", "S", "01/02/2024", "100,00", 1}, P{2, "JOAO", "N", "03/02/2024", "250,50", 2},
                       P{3, "D'AVILA", "S", "05/02/2024", "0,00", 1}, P{4, "JOANA", "S", "06/02/2024", "250,50", 4},
                       P{15, "DAVI", "N", "10/01/2024", "99,99", 2}, P{16, "ANTONIO", "S", "31/01/2024", "7,00", 4}}) {
      ds.Append();
      ds.FieldByName("CODIGO").SetAsInteger(p.codigo);
      ds.FieldByName("NOME").SetAsString(p.nome);
      ds.FieldByName("ATIVO").SetAsString(p.ativo);
      // Dates are read day first: "05/02/2024" is 5 February, the upper end of the range searched
      // below.
      ds.FieldByName("DATA").SetAsString(p.data);
      ds.FieldByName("LIMITE").SetAsString(p.limite);
      ds.FieldByName("CDBANCO").SetAsInteger(p.banco);
      ds.Post();
    }
    ds.MergeChangeLog();
    ds.First();

    fonte = new plat::DataSource(&ds);
    grade = new plat::DBGrid;
    grade->setDataSource(fonte);
    // Field name and title differ on purpose for the code: the filter must say CODIGO and the
    // readable text CÓDIGO. A title without the star is refused by the search.
    grade->setColumns({{"CODIGO", 6, "CÓDIGO"},
                       {"NOME", 30, "NOME *"},
                       {"ATIVO", 3, "ATIVO *"},
                       {"DATA", 10, "DATA *"},
                       {"LIMITE", 10, "LIMITE *"},
                       {"BANCO", 20, "BANCO *"}});
    painel = new plat::Panel;
    // The form's title-click handler: the lookup column to the lookup search, the others plain.
    QObject::connect(grade, &plat::DataGrid::titleClicked, grade, [this](const QString& campo) { clica(campo); });
    // This flag is global and keeps its value from one test to the next, so a test that kept a
    // filter could otherwise change the following one.
    MantemFiltro = false;
  }
  void TearDown() override {
    // The grid uses the data source and the source uses ds, so they are deleted in that order; ds
    // itself goes later, with the fixture.
    delete grade;
    delete painel;
    delete fonte;
  }

  // The same coluna goes into each call and is updated by it. That is how a second click on the
  // active title is told from a new search.
  void clica(const QString& campo) {
    if (campo == "BANCO")
      BuscaNaGradeLookup(ds, bancos, campo, lookupBanco, coluna, base, base, painel, grade);
    else
      BuscaNaGrade(ds, campo, coluna, base, base, painel, grade);
  }
  // Types a text into the value dialog and presses Enter.
  static ModalScript::Driver digita(const char* texto) {
    // The driver runs later, when the dialog opens, and holds only the pointer, so the text must
    // still exist then; string literals do.
    return [texto](QWidget* w) {
      auto* d = qobject_cast<TFrmDigitaBusca*>(w);
      ASSERT_TRUE(d);
      ASSERT_EQ(d->Editor(), TFrmDigitaBusca::TEditor::Texto);
      QTest::keyClicks(d->Edit_string, texto);
      QTest::keyClick(d->Edit_string, Qt::Key_Return);
    };
  }
  // Chooses a line of the column chooser with Enter.
  static ModalScript::Driver escolhe(int linha) {
    return [linha](QWidget* w) {
      auto* l = qobject_cast<TFrmEscolheCampoConsulta*>(w);
      ASSERT_TRUE(l);
      l->ListBox1->setCurrentRow(linha);
      QTest::keyClick(l->ListBox1, Qt::Key_Return);
    };
  }
  // Chooses the line of a one-letter field's list (and, with Mantem, keeps the filter in force).
  static ModalScript::Driver letra(int linha, bool Mantem = false) {
    return [linha, Mantem](QWidget* w) {
      auto* d = qobject_cast<TFrmDigitaBusca*>(w);
      ASSERT_TRUE(d);
      ASSERT_EQ(d->Editor(), TFrmDigitaBusca::TEditor::Booleano);
      if (Mantem) d->RDB_MANTEMFILTRO->setChecked(true);
      // The two radio buttons exclude each other, and a dialog that nobody touched must start with
      // the new filter.
      EXPECT_EQ(d->RDB_NOVOFILTRO->isChecked(), !Mantem);
      d->EDIT_BOOLEAN->setCurrentIndex(linha);
      EXPECT_TRUE(d->ConfirmaBusca());
    };
  }
  // Returns the names the filter lets through, in index order. It leaves the cursor past the last
  // row, so go back to a row before reading a field after it.
  std::vector<QString> nomes() {
    std::vector<QString> out;
    for (ds.First(); !ds.Eof(); ds.Next()) out.push_back(ds.FieldByName("NOME").AsString());
    return out;
  }
};

}  // namespace

// The typed "joa" becomes the prefix JOA% in the filter, while the caption shows JOA. Sorting puts
// JOANA before JOAO, the reverse of the order in which they were entered.
TEST_F(Grade, TituloDeTextoFiltraPorPrefixoMostraOLegivelEOrdena) {
  ModalScript modais;
  modais.then(digita("joa"));
  clica("NOME");
  EXPECT_EQ(ds.Filter(), "( NOME like 'JOA%' )");
  EXPECT_TRUE(ds.Filtered());
  EXPECT_EQ(painel->caption(), "( NOME  = JOA )");
  EXPECT_EQ(coluna, "NOME");
  EXPECT_EQ(ds.IndexFieldNames(), "NOME");
  EXPECT_EQ(nomes(), (std::vector<QString>{"JOANA", "JOAO"}));
}

// The first click leaves NOME in coluna; the second finds the same column active, so it restores
// the base and clears coluna instead of asking for a value.
TEST_F(Grade, OMesmoTituloDeNovoTiraABuscaEEsvaziaOTextoDoFiltroDeProduto) {
  ModalScript modais;
  modais.then(digita("joa"));
  clica("NOME");
  // A product filter text set elsewhere: ending the search must empty it too, although this grid
  // holds no products.
  TextoFiltroProdutoEscolhido = "(GRUPO =  PEÇAS)";
  clica("NOME");  // no dialog this time
  EXPECT_EQ(ds.Filter(), "");
  EXPECT_EQ(ds.RecordCount(), 6);
  EXPECT_TRUE(coluna.isEmpty());
  EXPECT_EQ(painel->caption(), "");
  EXPECT_EQ(TextoFiltroProdutoEscolhido, "");
  EXPECT_EQ(modais.pending(), 0);
}

// The quote is doubled in the filter, where a single one would end the string early, but shown
// once in the caption. DAVI must stay out, since it has no quote after the D.
TEST_F(Grade, UmaAspaNoValorProcuraONome) {
  ModalScript modais;
  modais.then(digita("d'av"));
  clica("NOME");
  EXPECT_EQ(ds.Filter(), "( NOME like 'D''AV%' )");
  EXPECT_EQ(painel->caption(), "( NOME  = D'AV )");
  EXPECT_EQ(nomes(), std::vector<QString>{"D'AVILA"});
}

// Both ends belong to the range: 1 February brings MARIA, 5 February brings D'AVILA, and JOANA on
// the 6th stays out.
TEST_F(Grade, IntervaloDeDatasComAsDuasDatasEntreAspas) {
  ModalScript modais;
  modais.then<TFrmDigitaBusca>([](TFrmDigitaBusca* d) {
    EXPECT_EQ(d->Editor(), TFrmDigitaBusca::TEditor::Data);
    EXPECT_TRUE(d->RDB_UMDADO->isChecked());  // BuscaNaGrade starts with one date
    EXPECT_FALSE(d->EDIT_DATA_FINAL->isVisible());
    d->RDB_INTERVALO->setChecked(true);
    EXPECT_TRUE(BuscaIntervalo);
    EXPECT_EQ(d->Lb1->text(), "INICIAL");
    EXPECT_EQ(d->Lb2->text(), "FINAL");
    EXPECT_TRUE(d->EDIT_DATA_FINAL->isVisible());
    d->EDIT_DATA->setDate(QDate(2024, 2, 1));
    EXPECT_FALSE(d->ConfirmaBusca());  // the final date is still empty: Enter does nothing
    d->EDIT_DATA_FINAL->setDate(QDate(2024, 2, 5));
    QTest::keyClick(d->EDIT_DATA_FINAL, Qt::Key_Return);
  });
  BuscaIntervalo = true;  // left over from another search
  clica("DATA");
  EXPECT_EQ(ds.Filter(), "(( DATA >=  '01/02/2024' ) and ( DATA <=  '05/02/2024' )) ");
  EXPECT_EQ(painel->caption(), "( DATA  >= '01/02/2024' ) E ( DATA  <= '05/02/2024' )");
  EXPECT_EQ(nomes(), (std::vector<QString>{"MARIA", "JOAO", "D'AVILA"}));
}

// Three searches in a row on the same grid. None asks to keep the filter, so each replaces the one
// before it.
TEST_F(Grade, InteiroLetraEValorSaoIgualdades) {
  ModalScript modais;
  modais.then<TFrmDigitaBusca>([](TFrmDigitaBusca* d) {
    EXPECT_EQ(d->lb_titulo->text(), "BUSCA POR  CÓDIGO ");
    EXPECT_TRUE(d->Lb_OBSINTEIRO->isVisible());
    EXPECT_EQ(d->Lb_OBSINTEIRO->text(), "     OBS: DIGITE TODO O NÚMERO");
    QTest::keyClicks(d->Edit_Inteiro, "15");
    QTest::keyClick(d->Edit_Inteiro, Qt::Key_Return);
  });
  // SetUp shows CODIGO without the star, which the search would refuse, so the columns are set
  // again with it marked.
  grade->setColumns({{"CODIGO", 6, "CÓDIGO *"}, {"ATIVO", 3, "ATIVO *"}, {"LIMITE", 10, "LIMITE *"}});
  clica("CODIGO");
  EXPECT_EQ(ds.Filter(), "( CODIGO =  15 )");
  EXPECT_EQ(nomes(), std::vector<QString>{"DAVI"});

  modais.then<TFrmDigitaBusca>([](TFrmDigitaBusca* d) {
    EXPECT_EQ(d->Editor(), TFrmDigitaBusca::TEditor::Booleano);
    QStringList linhas;
    for (int i = 0; i < d->EDIT_BOOLEAN->count(); ++i) linhas << d->EDIT_BOOLEAN->itemText(i);
    EXPECT_EQ(linhas, QStringList({"S", "N", "--------------------", "C", "D"}));
    EXPECT_FALSE(d->ConfirmaBusca());  // nothing chosen yet
    d->EDIT_BOOLEAN->setCurrentIndex(1);
    EXPECT_TRUE(d->ConfirmaBusca());
  });
  clica("ATIVO");
  EXPECT_EQ(ds.Filter(), "( ATIVO =  'N' )");
  EXPECT_EQ(ds.RecordCount(), 2);

  modais.then<TFrmDigitaBusca>([](TFrmDigitaBusca* d) {
    EXPECT_EQ(d->Editor(), TFrmDigitaBusca::TEditor::Valor);
    // The number is given with a point, but the filter must write it with a comma and two
    // decimals, 250,50.
    d->edit_valor->setValue(plat::Decimal::fromString("250.5"));
    EXPECT_TRUE(d->ConfirmaBusca());
  });
  clica("LIMITE");
  EXPECT_EQ(ds.Filter(), "( LIMITE =  250,50 )");
  EXPECT_EQ(nomes(), (std::vector<QString>{"JOAO", "JOANA"}));  // sorted by the limit, then as read
}

// JO% lets JOAO and JOANA through; adding ATIVO = 'S' leaves only JOANA, because JOAO has N. The
// new condition stands last in the filter and first in the caption.
TEST_F(Grade, ManterFiltroAnteriorJuntaACondicaoNova) {
  ModalScript modais;
  modais.then(digita("jo"));
  clica("NOME");
  modais.then(letra(0, true));
  clica("ATIVO");
  EXPECT_EQ(ds.Filter(), "( NOME like 'JO%' ) and ( ATIVO =  'S' )");
  EXPECT_EQ(painel->caption(), "( ATIVO  = 'S' ) E ( NOME  = JO )");
  EXPECT_EQ(nomes(), std::vector<QString>{"JOANA"});
  EXPECT_EQ(coluna, "ATIVO");
}

// The mirror of the test above: with the new filter option left on, the condition on NOME is
// dropped from both the filter and the caption.
TEST_F(Grade, ANovaBuscaSemManterRecomecaDaBase) {
  ModalScript modais;
  modais.then(digita("jo"));
  clica("NOME");
  modais.then(letra(1));
  clica("ATIVO");
  EXPECT_EQ(ds.Filter(), "( ATIVO =  'N' )");
  EXPECT_EQ(painel->caption(), "( ATIVO  = 'N' )");
}

// A cancelled dialog leaves the value empty, so no filter is set and coluna stays empty; the next
// click on the title asks again. The sort by the clicked column happens all the same.
TEST_F(Grade, EscNoDialogoNaoFiltraMasOrdena) {
  ModalScript modais;
  modais.then([](QWidget* w) { QTest::keyClick(static_cast<TFrmDigitaBusca*>(w)->Edit_string, Qt::Key_Escape); });
  clica("NOME");
  EXPECT_TRUE(ValorBusca.isEmpty());
  EXPECT_EQ(ds.Filter(), "");
  EXPECT_TRUE(coluna.isEmpty());
  EXPECT_EQ(ds.IndexFieldNames(), "NOME");
}

// The refusal must come before the sort, so the index is checked as well as the filter.
TEST_F(Grade, ColunaSemAsteriscoAvisaENaoMexeEmNada) {
  ScriptedDialogs caixas;
  caixas.expectWarning();
  clica("CODIGO");
  EXPECT_EQ(caixas.last().text, "Não é possivel localizar por este dado!\r\rEscolha um campo marcado com [*]");
  EXPECT_EQ(ds.IndexFieldNames(), "");
  EXPECT_EQ(ds.Filter(), "");
}

// The filter stays in force with no rows, and coluna already names NOME, which is what lets the
// next click count as ending the search.
TEST_F(Grade, NadaEncontradoAvisaEDeixaAGradeVazia) {
  ModalScript modais;
  modais.then(digita("zzz"));
  ScriptedDialogs caixas;
  caixas.expectWarning();
  clica("NOME");
  EXPECT_EQ(caixas.last().text, "Dado Não Encontrado");
  EXPECT_EQ(ds.RecordCount(), 0);
  EXPECT_EQ(coluna, "NOME");  // clicking the title again brings the rows back
}

// The typed text is searched in the bank list: BRA finds only BRADESCO, key 1, and the rows are
// then filtered by that key. The caption keeps the typed text, not the key.
TEST_F(Grade, ColunaDeLookupProcuraNaListaEFiltraPelasChaves) {
  ModalScript modais;
  modais.then(digita("bra"));
  clica("BANCO");
  EXPECT_EQ(ds.Filter(), "( ( CDBANCO = '1' ) )");
  EXPECT_EQ(painel->caption(), "( BANCO  = BRA )");
  // The filter used on the bank list must be taken off again, or the lookup column would lose the
  // names of the other banks.
  EXPECT_FALSE(bancos.Filtered());
  // Rows are sorted by the key behind the lookup column, since sorting by the lookup column itself
  // is refused.
  EXPECT_EQ(ds.IndexFieldNames(), "CDBANCO");
  EXPECT_EQ(nomes(), (std::vector<QString>{"MARIA", "D'AVILA"}));
  // the lookup column still shows every bank
  ds.First();
  EXPECT_EQ(ds.FieldByName("BANCO").AsString(), "BRADESCO");
  clica("BANCO");
  EXPECT_EQ(ds.RecordCount(), 6);
}

// No bank matches, so the key list is empty and the condition becomes CDBANCO = 0. No row here has
// that key, and the empty grid brings the usual warning.
TEST_F(Grade, LookupSemLinhaDaListaDaChaveZeroEAvisa) {
  ModalScript modais;
  modais.then(digita("nenhum"));
  ScriptedDialogs caixas;
  caixas.expectWarning();
  clica("BANCO");
  EXPECT_EQ(ds.Filter(), "( CDBANCO = 0 )");
  EXPECT_EQ(ds.RecordCount(), 0);
  EXPECT_EQ(caixas.last().text, "Dado Não Encontrado");
}

// Only one warning is expected for the two calls: the lookup column is refused with a message, the
// unknown name without one.
TEST_F(Grade, OrdenarPorColunaDeLookupERecusado) {
  ScriptedDialogs caixas;
  caixas.expectWarning();
  OrdenaPorColuna("BANCO", ds);
  EXPECT_EQ(caixas.last().text, "Não é possível ordenar por esta Coluna!");
  OrdenaPorColuna("NAO_EXISTE", ds);  // ignored silently
  EXPECT_EQ(ds.IndexFieldNames(), "");
}

// The chooser also lists CÓDIGO, which cannot be searched, and shows titles without the star. Esc
// is reported as option -1.
TEST_F(Grade, EscolheColunaListaTodasAsColunasEEscNaoMudaNada) {
  ModalScript modais;
  modais.then<TFrmEscolheCampoConsulta>([](TFrmEscolheCampoConsulta* l) {
    EXPECT_EQ(l->caption(), "Escolha a Consulta");
    QStringList linhas;
    for (int i = 0; i < l->ListBox1->count(); ++i) linhas << l->ListBox1->item(i)->text();
    EXPECT_EQ(linhas, QStringList({"MOSTRAR TODOS", QString(45, '-'), "CÓDIGO", "NOME ", "ATIVO ", "DATA ", "LIMITE ",
                                   "BANCO "}));
    QTest::keyClick(l->ListBox1, Qt::Key_Escape);
  });
  EscolheColunaBusca(grade, coluna);
  EXPECT_EQ(OpcaoConsultaEscolhida, -1);
  EXPECT_TRUE(coluna.isEmpty());
  EXPECT_EQ(ds.Filter(), "");
}

TEST_F(Grade, EscolheColunaEscolhidaAgeComoOCliqueNoTitulo) {
  ModalScript modais;
  modais.then(escolhe(3));
  modais.then(digita("ma"));
  EscolheColunaBusca(grade, coluna);
  EXPECT_EQ(ds.Filter(), "( NOME like 'MA%' )");
  EXPECT_EQ(coluna, "NOME");
}

TEST_F(Grade, MostrarTodosComPrimeiraColunaNaoPesquisavelAvisaEMudaAColunaAtiva) {
  ModalScript modais;
  modais.then(digita("jo"));
  clica("NOME");
  modais.then(escolhe(0));
  {
    // The block limits the scripted answers to this one warning; the searches after it should show
    // no message.
    ScriptedDialogs caixas;
    caixas.expectWarning();
    EscolheColunaBusca(grade, coluna);
    EXPECT_EQ(caixas.last().text, MensagemColunaNaoPesquisavel);
  }
  EXPECT_EQ(ds.Filter(), "( NOME like 'JO%' )");  // the filter in force stays
  EXPECT_EQ(coluna, "CODIGO");
  // A later click on NOME starts a new search instead of ending the old one.
  modais.then(digita("ma"));
  clica("NOME");
  EXPECT_EQ(ds.Filter(), "( NOME like 'MA%' )");
}

// Here the first column is NOME, which is also the active one, so its click ends the search and
// all six rows return.
TEST_F(Grade, MostrarTodosTiraABuscaQuandoAPrimeiraColunaEPesquisavel) {
  grade->setColumns({{"NOME", 30, "NOME *"}, {"ATIVO", 3, "ATIVO *"}});
  ModalScript modais;
  modais.then(digita("jo"));
  clica("NOME");
  modais.then(escolhe(0));
  EscolheColunaBusca(grade, coluna);
  EXPECT_EQ(ds.Filter(), "");
  EXPECT_EQ(ds.RecordCount(), 6);
  EXPECT_TRUE(coluna.isEmpty());
}

TEST_F(Grade, OSeparadorNaoFazNada) {
  ModalScript modais;
  modais.then(escolhe(1));
  EscolheColunaBusca(grade, coluna);
  EXPECT_EQ(OpcaoConsultaEscolhida, 1);
  EXPECT_EQ(modais.pending(), 0);
  EXPECT_TRUE(coluna.isEmpty());
}

// The dialog used without a grid. Unlike the grid search, nothing resets BuscaIntervalo here, so
// the range set before creating the dialog holds.
TEST(DigitaBusca, SozinhoPedeUmIntervaloDeDatas) {
  ModalScript modais;
  modais.then<TFrmDigitaBusca>([](TFrmDigitaBusca* d) {
    EXPECT_EQ(d->caption(), "Busca");
    EXPECT_EQ(d->lb_titulo->text(), "BUSCA POR  DATAS");
    EXPECT_TRUE(d->RDB_INTERVALO->isChecked());
    d->EDIT_DATA->setDate(QDate(2024, 3, 1));
    d->EDIT_DATA_FINAL->setDate(QDate(2024, 3, 31));
    QTest::keyClick(d->EDIT_DATA, Qt::Key_Return);
  });
  BuscaIntervalo = true;
  auto* d = new TFrmDigitaBusca;
  d->PreparaBusca("DATAS", SqlType::Date, 4);
  plat::ShowModal(d);
  // Values come back with the quotes already in place and the day first, ready to be copied into a
  // filter as they are.
  EXPECT_EQ(ValorBusca, "'01/03/2024'");
  EXPECT_EQ(ValorBusca2, "'31/03/2024'");
}

TEST(DigitaBusca, EscEsvaziaOsDoisValores) {
  ValorBusca = "x";
  ValorBusca2 = "y";
  ModalScript modais;
  modais.then([](QWidget* w) {
    EXPECT_TRUE(ValorBusca.isEmpty());  // PreparaBusca empties them
    // Setting a value again inside the dialog shows that the emptiness checked at the end comes
    // from Esc and not from PreparaBusca.
    ValorBusca = "z";
    QTest::keyClick(static_cast<TFrmDigitaBusca*>(w)->EDIT_DATA, Qt::Key_Escape);
  });
  auto* d = new TFrmDigitaBusca;
  d->PreparaBusca("DATAS", SqlType::Date, 4);
  plat::ShowModal(d);
  EXPECT_TRUE(ValorBusca.isEmpty());
  EXPECT_TRUE(ValorBusca2.isEmpty());
}

// A type that cannot be typed, such as a blob, has no editor. Confirming is still accepted, and
// the empty value tells the caller that there is nothing to search.
TEST(DigitaBusca, TipoSemEditorFechaComValorVazio) {
  ModalScript modais;
  modais.then<TFrmDigitaBusca>([](TFrmDigitaBusca* d) {
    EXPECT_EQ(d->Editor(), TFrmDigitaBusca::TEditor::Nenhum);
    EXPECT_TRUE(d->ConfirmaBusca());
  });
  auto* d = new TFrmDigitaBusca;
  d->PreparaBusca("FOTO", SqlType::Blob, 0);
  plat::ShowModal(d);
  EXPECT_TRUE(ValorBusca.isEmpty());
}

// Creating the dialog is enough to clear the global flag, without showing it. After that the two
// radio buttons write the flag as they change.
TEST(DigitaBusca, ManterFiltroComecaDesligadoACadaDialogo) {
  MantemFiltro = true;
  TFrmDigitaBusca d;
  EXPECT_FALSE(MantemFiltro);
  d.RDB_MANTEMFILTRO->setChecked(true);
  EXPECT_TRUE(MantemFiltro);
  d.RDB_NOVOFILTRO->setChecked(true);
  EXPECT_FALSE(MantemFiltro);
}
