// The save step, the navigation buttons, the editing test and the colouring of forms, on a real
// database and real widgets.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <functional>

#include "PrincipalDeTeste.h"
#include "norvane/core/U_Cores.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/ui/Colors.h"
#include "platform/ui/testing/ScriptedDialogs.h"

namespace {

using plat::test::ScriptedDialogs;
using teste::TFrmCadastroTeste;

// The reason text expected whenever a primary key is already taken. Three tests share it: the
// table of refusal reasons, the retaken key and the form driven by typing.
const QString MotivoChaveRepetida =
    QStringLiteral("Já existe um registro com este código ou com este valor, que não pode se repetir.");

// The warning's first line (the reason), and what the database said below it.
QString PrimeiraLinha(const QString& aviso) { return aviso.section(QChar(13), 0, 0); }
// Everything after the first carriage return, including later ones, since section() without an end
// runs to the last field. It is empty when the warning has one line only, and that is what the
// isEmpty() checks detect.
QString TextoDoBanco(const QString& aviso) { return aviso.section(QChar(13), 1); }
// Builds the complete first line of a warning: the general failure message, one space, then the
// reason. Compare it with PrimeiraLinha() of the box, or with the whole text when nothing may
// follow the reason.
QString Primeira(const QString& motivo) { return MensagemFalhaGravacao + QLatin1Char(' ') + motivo; }

// Two tables of the test's own: groups and the items that reference them.
void CriaTabelas(plat::Connection& c) {
  // Groups are created before items because the item table references them. Later tests depend on
  // the sizes and keys chosen here: DESCRICAO holds 30 characters, and the groups are 1, 2 and 3.
  c.executeRaw("CREATE TABLE TESTE_GRUPO (CDGRUPO INTEGER NOT NULL PRIMARY KEY, DESCRICAO VARCHAR(30))");
  c.executeRaw(
      "CREATE TABLE TESTE_ITEM (CDITEM INTEGER NOT NULL PRIMARY KEY, DESCRICAO VARCHAR(30), "
      "CDGRUPO INTEGER REFERENCES TESTE_GRUPO (CDGRUPO))");
  for (int i = 1; i <= 3; ++i)
    c.execute("INSERT INTO TESTE_GRUPO (CDGRUPO, DESCRICAO) VALUES (:C, :D)",
              {{"C", i}, {"D", QStringLiteral("GRUPO %1").arg(i)}});
  // The single item points at group 2. That makes group 2 the one the database refuses to delete,
  // while groups 1 and 3 can go freely; the tests that delete rows count on this.
  c.execute("INSERT INTO TESTE_ITEM (CDITEM, DESCRICAO, CDGRUPO) VALUES (1, 'ITEM', 2)");
}

// Gives every test its own database with the two tables filled, and an open dataset over the
// groups. Tests change rows through grupos and then look through banco at what was really stored,
// so a change that is merely cached is never mistaken for a saved one.
class RotinasCadastro : public ::testing::Test {
 protected:
  // The order matters: the tables have to exist before grupos opens on them. The globals are reset
  // here and again in TearDown, so a test neither inherits state from the one before nor leaves
  // any behind.
  void SetUp() override {
    teste::ReiniciaGlobais();
    CriaTabelas(*banco);
    grupos.SetTable(QStringLiteral("TESTE_GRUPO"), QStringLiteral("CDGRUPO"));
    grupos.Open();
  }
  void TearDown() override {
    grupos.Close();
    teste::ReiniciaGlobais();
  }
  // Runs a query that yields a single number, straight on the database and not on the dataset's
  // cached rows.
  std::int64_t Linhas(const char* sql) { return banco->scalar(sql).asInt(); }

  // banco must stay declared before grupos: grupos is built with the address of its connection,
  // and members are destroyed in reverse order, so the dataset goes before the database it uses.
  plat::test::TestDatabase banco;
  plat::ClientDataSet grupos{&banco.connection(), QStringLiteral("Tb_Grupo")};
};

TEST_F(RotinasCadastro, EstaEditandoSoEmEdicaoOuInsercao) {
  // Never opened, so this covers a closed dataset. Together with the null pointer and the open
  // dataset in browse state, it gives the three situations that must answer false without raising
  // anything.
  plat::ClientDataSet fechado(&banco.connection());
  EXPECT_FALSE(EstaEditando(fechado));
  EXPECT_FALSE(EstaEditando(nullptr));
  EXPECT_FALSE(EstaEditando(grupos));
  grupos.Edit();
  EXPECT_TRUE(EstaEditando(grupos));
  grupos.Cancel();
  grupos.Insert();
  EXPECT_TRUE(EstaEditando(&grupos));
  grupos.Cancel();
  EXPECT_FALSE(EstaEditando(grupos));
}

TEST_F(RotinasCadastro, SemAlteracoesNadaEEnviadoNemMostrado) {
  ScriptedDialogs dialogos;
  EXPECT_TRUE(GravaAlteracoes(grupos));
  EXPECT_EQ(dialogos.count(), 0);
}

TEST_F(RotinasCadastro, GravaALinhaAindaEmEdicao) {
  ScriptedDialogs dialogos;
  grupos.Locate(QStringLiteral("CDGRUPO"), 1);
  grupos.Edit();
  grupos.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("ALTERADO"));
  // Post is not called before this, so the save itself has to post the row still being edited. The
  // Browse state and the zero change count afterwards show that it did, and that nothing remained
  // pending.
  EXPECT_TRUE(GravaAlteracoes(grupos));
  EXPECT_EQ(grupos.State(), plat::DataSetState::Browse);
  EXPECT_EQ(grupos.ChangeCount(), 0);
  EXPECT_EQ(banco->scalar("SELECT DESCRICAO FROM TESTE_GRUPO WHERE CDGRUPO = 1").asString(), QStringLiteral("ALTERADO"));
  EXPECT_EQ(dialogos.count(), 0);
}

TEST_F(RotinasCadastro, ApagarRegistroComRelacionamentoAvisaEDevolveOsRegistros) {
  ScriptedDialogs dialogos;
  // The answer is scripted before the save, because the box opens inside GravaAlteracoes and has
  // to find its reply waiting.
  dialogos.expectWarning();
  ASSERT_TRUE(grupos.Locate(QStringLiteral("CDGRUPO"), 2));
  // The delete stays in the dataset's cache: the count drops to 2 at once, while the database
  // still has 3 rows. The refusal comes only at the save, when the reference from item 1 to group
  // 2 is checked.
  grupos.Delete();
  EXPECT_EQ(grupos.RecordCount(), 2);
  EXPECT_FALSE(GravaAlteracoes(grupos));
  // The warning: the reason on the first line, the database's own text below it, no line feed.
  ASSERT_EQ(dialogos.count(), 1);
  const plat::test::ShownBox& aviso = dialogos.last();
  EXPECT_EQ(aviso.kind, plat::DialogKind::Warning);
  EXPECT_EQ(aviso.buttons, plat::DialogButtons::Ok);
  EXPECT_EQ(PrimeiraLinha(aviso.text),
            QStringLiteral("Não foi possível completar a operação! Você está tentando remover ou alterar um registro "
                           "que possui relacionamentos com outros registros no Banco de Dados. Por favor, remova todos "
                           "os relacionamentos, antes de tentar novamente!"));
  EXPECT_FALSE(TextoDoBanco(aviso.text).isEmpty()) << aviso.text.toStdString();
  EXPECT_FALSE(aviso.text.contains('\n'));
  // The deleted row is back, nothing is cached, and the database is unchanged.
  EXPECT_EQ(grupos.RecordCount(), 3);
  EXPECT_TRUE(grupos.Locate(QStringLiteral("CDGRUPO"), 2));
  EXPECT_EQ(grupos.ChangeCount(), 0);
  EXPECT_EQ(grupos.State(), plat::DataSetState::Browse);
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TESTE_GRUPO"), 3);
}

TEST_F(RotinasCadastro, TresInclusoesComAChaveDaSegundaRepetidaNaoGravamNenhuma) {
  ScriptedDialogs dialogos;
  dialogos.expectWarning();
  const int chaves[] = {10, 1, 11};  // 1 already exists
  for (int chave : chaves) {
    grupos.Append();
    grupos.FieldByName(QStringLiteral("CDGRUPO")).SetAsInteger(chave);
    grupos.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("NOVO"));
    grupos.Post();
  }
  // The 3 loaded rows plus 3 appended ones. Key 1 is accepted by Post although it is a duplicate,
  // as only the database refuses it. After the failed save, keys 10 and 11 must be gone as well,
  // although neither is at fault, and the count returns to 3.
  EXPECT_EQ(grupos.RecordCount(), 6);
  EXPECT_FALSE(GravaAlteracoes(grupos));
  EXPECT_EQ(grupos.RecordCount(), 3);
  EXPECT_FALSE(grupos.Locate(QStringLiteral("CDGRUPO"), 10));
  EXPECT_FALSE(grupos.Locate(QStringLiteral("CDGRUPO"), 11));
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TESTE_GRUPO"), 3);
}

// The true reason on the first line, whatever refused the save; the database's text below it.
TEST_F(RotinasCadastro, OAvisoDizEmUmaLinhaPropriaPorQueOBancoRecusou) {
  // One way to make the database refuse a save: altera leaves a pending change in the dataset, and
  // motivo is the reason the warning must then give.
  struct Caso {
    const char* nome;
    std::function<void(plat::ClientDataSet&)> altera;
    QString motivo;
  };
  // Returns a function that appends one group when called later. The key and text are captured by
  // value because the parameters of this outer call no longer exist by the time the loop runs the
  // function.
  auto inclui = [](int chave, const QString& descricao) {
    return [chave, descricao](plat::ClientDataSet& g) {
      g.Append();
      g.FieldByName(QStringLiteral("CDGRUPO")).SetAsInteger(chave);
      g.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(descricao);
      g.Post();
    };
  };
  // Each case breaks exactly one rule: key 1 is taken, 31 letters are one more than the 30
  // DESCRICAO holds, U+20AC (the euro sign) is outside Latin-1, and group 2 is referenced by item
  // 1. Keys 20 and 21 are free, so only the text can be the cause there.
  const Caso casos[] = {
      {"chave repetida", inclui(1, QStringLiteral("DE NOVO")), MotivoChaveRepetida},
      {"texto longo", inclui(20, QString(31, QLatin1Char('A'))),
       QStringLiteral("O texto do campo DESCRICAO é mais longo do que o campo permite (30 caracteres).")},
      {"fora do Latin-1", inclui(21, QStringLiteral("GRUPO \u20AC")),
       QStringLiteral("Um texto do campo DESCRICAO tem caractere que o Banco de Dados não aceita (somente os caracteres "
                      "do Latin-1).")},
      {"relacionamento",
       [](plat::ClientDataSet& g) {
         g.Locate(QStringLiteral("CDGRUPO"), 2);
         g.Delete();
       },
       QStringLiteral("Você está tentando remover ou alterar um registro que possui relacionamentos com outros "
                      "registros no Banco de Dados. Por favor, remova todos os relacionamentos, antes de tentar "
                      "novamente!")},
  };
  // The cases run one after another on the same grupos. That works only because a refused save
  // puts the rows back, which the last two checks confirm before the next case starts. The dialogs
  // are new in each turn, so last() belongs to the current case.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ScriptedDialogs dialogos;
    dialogos.expectWarning();
    c.altera(grupos);
    EXPECT_FALSE(GravaAlteracoes(grupos));
    EXPECT_EQ(PrimeiraLinha(dialogos.last().text), Primeira(c.motivo));
    EXPECT_FALSE(TextoDoBanco(dialogos.last().text).isEmpty()) << dialogos.last().text.toStdString();
    EXPECT_EQ(grupos.ChangeCount(), 0);
    EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TESTE_GRUPO"), 3);
  }
}

// Two workstations on the same row: the second save is refused, says so, and shows the first one's.
TEST_F(RotinasCadastro, RegistroAlteradoEmOutraEstacaoEhLidoDeNovoEOAvisoDizPorQue) {
  plat::Connection outra = plat::Connection::attach(banco.options());
  plat::ClientDataSet daOutra(&outra, QStringLiteral("Tb_Grupo"));
  daOutra.SetTable(QStringLiteral("TESTE_GRUPO"), QStringLiteral("CDGRUPO"));
  // Must open before the first save below. The second dataset then holds the old name, GRUPO 1,
  // and its later save meets a row that has changed underneath it. Opened after that save, it
  // would load FERRAGENS and there would be no conflict.
  daOutra.Open();
  // here: the name of group 1 changed and saved
  grupos.Locate(QStringLiteral("CDGRUPO"), 1);
  grupos.Edit();
  grupos.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("FERRAGENS"));
  ASSERT_TRUE(GravaAlteracoes(grupos));
  // there: the same row, still showing the old name, changed too
  ScriptedDialogs dialogos;
  dialogos.expectWarning();
  daOutra.Locate(QStringLiteral("CDGRUPO"), 1);
  daOutra.Edit();
  daOutra.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("FERRAMENTAS"));
  EXPECT_FALSE(GravaAlteracoes(daOutra));
  // The whole text is compared here, not just its first line: this refusal carries no database
  // text below the reason.
  EXPECT_EQ(dialogos.last().text, Primeira(QStringLiteral("Registro não encontrado ou alterado por outro usuário")));
  // read again: the other workstation's name, on the same row, nothing pending
  EXPECT_EQ(daOutra.FieldByName(QStringLiteral("CDGRUPO")).AsInteger(), 1);
  EXPECT_EQ(daOutra.FieldByName(QStringLiteral("DESCRICAO")).AsString(), QStringLiteral("FERRAGENS"));
  EXPECT_EQ(daOutra.ChangeCount(), 0);
  EXPECT_EQ(banco->scalar("SELECT DESCRICAO FROM TESTE_GRUPO WHERE CDGRUPO = 1").asString(), QStringLiteral("FERRAGENS"));
  // The dataset is closed before the connection it reads through.
  daOutra.Close();
  outra.close();
}

// A document over two datasets: both stored or neither; one warning.
TEST_F(RotinasCadastro, DocumentoEmDoisDataSetsGravaTudoOuNada) {
  plat::ClientDataSet itens(&banco.connection(), QStringLiteral("Tb_Item"));
  itens.SetTable(QStringLiteral("TESTE_ITEM"), QStringLiteral("CDITEM"));
  itens.Open();
  // Leaves one new group, always number 4, and one new item pending in the two datasets. It can be
  // called a second time with the same keys only because the refused save drops both pending rows.
  auto novoGrupoEItem = [&](int item, int grupoDoItem) {
    grupos.Append();
    grupos.FieldByName(QStringLiteral("CDGRUPO")).SetAsInteger(4);
    grupos.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("NOVO"));
    grupos.Post();
    itens.Append();
    itens.FieldByName(QStringLiteral("CDITEM")).SetAsInteger(item);
    itens.FieldByName(QStringLiteral("CDGRUPO")).SetAsInteger(grupoDoItem);
    itens.Post();
  };
  {
    // The inner block ends the life of these scripted dialogs before the second set is made, so
    // the warning of the refused save is not counted in the save that must show none.
    ScriptedDialogs dialogos;
    dialogos.expectWarning();
    novoGrupoEItem(2, 99);  // the item points at a group that does not exist
    EXPECT_FALSE(GravaAlteracoes(banco.connection(), {&grupos, &itens}));
    EXPECT_EQ(dialogos.count(), 1);
    EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TESTE_GRUPO WHERE CDGRUPO = 4"), 0);  // the first is undone too
    EXPECT_EQ(grupos.ChangeCount(), 0);
    EXPECT_EQ(itens.ChangeCount(), 0);
  }
  ScriptedDialogs nenhum;
  novoGrupoEItem(2, 4);
  // Item 2 refers to group 4, which exists only as part of this same save, so the group's dataset
  // is listed ahead of the item's.
  EXPECT_TRUE(GravaAlteracoes(banco.connection(), {&grupos, &itens}));
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TESTE_ITEM WHERE CDITEM = 2 AND CDGRUPO = 4"), 1);
  EXPECT_EQ(nenhum.count(), 0);
}

// The keys of new rows are read inside the saving transaction; a key another workstation stored
// between the reading and the insert makes the save read the next one and apply again, once.
TEST_F(RotinasCadastro, ChaveTomadaPorOutraEstacaoFazLerAProximaUmaVez) {
  // Describes one run of the key reading: the keys handed out in turn, whether the save must
  // succeed, and how many readings it may take. Groups 1 to 3 are taken, so {3, 4} fails once and
  // stores 4, {5} stores at once, and {1, 2} is refused after the second reading.
  struct Caso {
    const char* nome;
    std::vector<int> chaves;  // the key each reading gives
    bool grava;
    int leituras;
  };
  const Caso casos[] = {
      {"a segunda leitura dá uma livre", {3, 4}, true, 2},
      {"livre já na primeira", {5}, true, 1},
      {"as duas tomadas: recusa", {1, 2}, false, 2},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ScriptedDialogs dialogos;
    if (!c.grava) dialogos.expectWarning();
    // The row is posted without a key. The callback passed to the save fills it in, so the key is
    // chosen as late as possible.
    grupos.Append();
    grupos.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("NOVO"));
    grupos.Post();
    int leituras = 0;
    const bool gravou = GravaAlteracoes(banco.connection(), {&grupos}, [&] {
      EXPECT_TRUE(banco->inTransaction());  // read inside the saving transaction
      // The index stops at the last key. With {3, 4} the readings give 3, then 4, and a third
      // would give 4 again, so an extra reading shows up as a wrong count below and not as an
      // exception from at().
      const int chave = c.chaves.at(std::min<std::size_t>(leituras++, c.chaves.size() - 1));
      // Edits whatever row is current, so the cursor has to be on the new row each time the
      // callback runs, including the second reading after a refused insert.
      grupos.Edit();
      grupos.FieldByName(QStringLiteral("CDGRUPO")).SetAsInteger(chave);
      grupos.Post();
    });
    EXPECT_EQ(gravou, c.grava);
    EXPECT_EQ(leituras, c.leituras);
    if (c.grava)
      EXPECT_EQ(Linhas(("SELECT COUNT(*) FROM TESTE_GRUPO WHERE DESCRICAO = 'NOVO' AND CDGRUPO = " +
                        std::to_string(c.chaves.back())).c_str()), 1);
    else
      EXPECT_EQ(PrimeiraLinha(dialogos.last().text), Primeira(MotivoChaveRepetida));
    // Removes the row a successful case stored, then reopens the dataset to reload the three
    // original groups. Otherwise key 4 of the first case would still be there for the following
    // ones.
    banco->execute("DELETE FROM TESTE_GRUPO WHERE DESCRICAO = 'NOVO'");
    grupos.Close();
    grupos.Open();
  }
}

// ---- NavegaRegistro -------------------------------------------------------------------------------

struct Botoes {
  // Plain widgets are enough, as the tests only look at the enabled flag. A new QWidget starts
  // enabled, so a test that needs another starting state must set it.
  QWidget primeiro, anterior, proximo, ultimo;
  void todos(bool e) {
    for (QWidget* w : {&primeiro, &anterior, &proximo, &ultimo}) w->setEnabled(e);
  }
  // "1111": first, prior, next, last enabled.
  QString estados() const {
    QString s;
    for (const QWidget* w : {&primeiro, &anterior, &proximo, &ultimo}) s += w->isEnabled() ? '1' : '0';
    return s;
  }
};

// Where the cursor stands before the action: the row (1..3) and how it got there.
enum class Posicao { PrimeiraPorFirst, PrimeiraPorFalhaAtras, Meio, UltimaPorPasso, UltimaPorLast, UltimaPorFalhaFrente };

// Puts the cursor on a row by a chosen route. The row number alone does not settle which buttons
// are on: the begin and end flags depend on how the row was reached, so the same row 3 appears
// here by three routes.
void Posiciona(plat::ClientDataSet& ds, Posicao p) {
  switch (p) {
    case Posicao::PrimeiraPorFirst: ds.First(); break;
    // From row 2 the first Prior lands on row 1, and the second finds nothing before it, which
    // sets the begin flag.
    case Posicao::PrimeiraPorFalhaAtras: ds.SetRecNo(2); ds.Prior(); ds.Prior(); break;
    case Posicao::Meio: ds.First(); ds.Next(); break;
    case Posicao::UltimaPorPasso: ds.First(); ds.Next(); ds.Next(); break;
    case Posicao::UltimaPorLast: ds.Last(); break;
    // Goes from row 3 to 2 and back to 3; the last Next then fails, so the cursor stays on row 3
    // with the end flag set. UltimaPorPasso stops one step earlier, on the same row without the
    // flag.
    case Posicao::UltimaPorFalhaFrente: ds.Last(); ds.Prior(); ds.Next(); ds.Next(); break;
  }
}

// One row of the navigation table: the action's text, the starting position, the row number
// expected afterwards (counted from 1) and the buttons in the notation of Botoes::estados().
struct CasoNavegacao {
  const char* acao;
  Posicao posicao;
  int linhaDepois;
  const char* botoes;
};

// Takes the database and the three groups from RotinasCadastro. Each row of the table runs as a
// separate test with a fresh fixture, so no cursor position carries over.
class Navegacao : public RotinasCadastro, public ::testing::WithParamInterface<CasoNavegacao> {};

TEST_P(Navegacao, MoveEAjustaOsBotoes) {
  const CasoNavegacao& c = GetParam();
  Botoes b;
  // All four start disabled. A 1 in the result therefore proves that the action switched that
  // button on, and "0000" proves that an unknown action touched none of them.
  b.todos(false);
  Posiciona(grupos, c.posicao);
  NavegaRegistro(&b.primeiro, &b.anterior, &b.proximo, &b.ultimo, QString::fromLatin1(c.acao), grupos);
  EXPECT_EQ(grupos.RecNo(), c.linhaDepois);
  EXPECT_EQ(b.estados(), QString::fromLatin1(c.botoes));
}

// The cases that are easiest to break are those on the last row. Proximo from row 2 reaches row 3
// and still gives "1111", because the end flag is set only by a step that fails; the next Proximo
// stays on row 3 and gives "1100". Scroll moves nothing and shows the same difference between
// UltimaPorPasso and UltimaPorLast.
INSTANTIATE_TEST_SUITE_P(
    TabelaDaNavegacao, Navegacao,
    ::testing::Values(
        // Primeiro: to the first row unless begin-of-data is set; first and prior off.
        CasoNavegacao{"Primeiro", Posicao::Meio, 1, "0011"},
        CasoNavegacao{"Primeiro", Posicao::PrimeiraPorFirst, 1, "0011"},
        CasoNavegacao{"Primeiro", Posicao::UltimaPorLast, 1, "0011"},
        // Anterior: one back; begin-of-data now set turns first and prior off.
        CasoNavegacao{"Anterior", Posicao::UltimaPorLast, 2, "1111"},
        CasoNavegacao{"Anterior", Posicao::Meio, 1, "1111"},
        CasoNavegacao{"Anterior", Posicao::PrimeiraPorFirst, 1, "0011"},
        CasoNavegacao{"Anterior", Posicao::PrimeiraPorFalhaAtras, 1, "0011"},
        // Proximo: a step that lands on the last row leaves next and last on.
        CasoNavegacao{"Proximo", Posicao::PrimeiraPorFirst, 2, "1111"},
        CasoNavegacao{"Proximo", Posicao::Meio, 3, "1111"},
        CasoNavegacao{"Proximo", Posicao::UltimaPorPasso, 3, "1100"},
        CasoNavegacao{"Proximo", Posicao::UltimaPorLast, 3, "1100"},
        // Ultimo: to the last row; next and last off.
        CasoNavegacao{"Ultimo", Posicao::Meio, 3, "1100"},
        CasoNavegacao{"Ultimo", Posicao::UltimaPorLast, 3, "1100"},
        // Scroll: the flags as they stand.
        CasoNavegacao{"Scroll", Posicao::PrimeiraPorFirst, 1, "0011"},
        CasoNavegacao{"Scroll", Posicao::PrimeiraPorFalhaAtras, 1, "0011"},
        CasoNavegacao{"Scroll", Posicao::Meio, 2, "1111"},
        CasoNavegacao{"Scroll", Posicao::UltimaPorPasso, 3, "1111"},
        CasoNavegacao{"Scroll", Posicao::UltimaPorLast, 3, "1100"},
        CasoNavegacao{"Scroll", Posicao::UltimaPorFalhaFrente, 3, "1100"},
        // Another text, or the right text in other letters, does nothing.
        CasoNavegacao{"proximo", Posicao::Meio, 2, "0000"},
        CasoNavegacao{"ULTIMO", Posicao::Meio, 2, "0000"},
        CasoNavegacao{"", Posicao::Meio, 2, "0000"}));

TEST_F(RotinasCadastro, UmaLinhaOuNenhumaNaoMoveNemMudaBotoes) {
  // The item goes first: it references group 2, and the delete of the groups would be refused
  // while it exists.
  banco->execute("DELETE FROM TESTE_ITEM");
  banco->execute("DELETE FROM TESTE_GRUPO WHERE CDGRUPO <> 1");
  plat::ClientDataSet uma(&banco.connection());
  uma.SetTable(QStringLiteral("TESTE_GRUPO"));
  uma.Open();
  Botoes b;
  // Makes the pattern "0111", which no action in the navigation table produces. If it is still
  // there after a call, the buttons were really left alone and not set to a value that happens to
  // match.
  b.primeiro.setEnabled(false);
  b.ultimo.setEnabled(true);
  for (const char* acao : {"Ultimo", "Primeiro", "Proximo", "Anterior", "Scroll"}) {
    NavegaRegistro(&b.primeiro, &b.anterior, &b.proximo, &b.ultimo, QString::fromLatin1(acao), uma);
    EXPECT_EQ(uma.RecNo(), 1);
    EXPECT_EQ(b.estados(), QStringLiteral("0111")) << acao;
  }
  // Now the table is empty. The same buttons are used again, still at "0111", so an empty dataset
  // must leave them as they are too.
  banco->execute("DELETE FROM TESTE_GRUPO");
  plat::ClientDataSet nenhuma(&banco.connection());
  nenhuma.SetTable(QStringLiteral("TESTE_GRUPO"));
  nenhuma.Open();
  NavegaRegistro(&b.primeiro, &b.anterior, &b.proximo, &b.ultimo, QStringLiteral("Primeiro"), nenhuma);
  EXPECT_EQ(b.estados(), QStringLiteral("0111"));
}

TEST_F(RotinasCadastro, DuasLinhasProximoDuasVezes) {
  // Leaves groups 1 and 2, the smallest set in which the buttons work. The first Proximo lands on
  // row 2 with all buttons on; the second cannot move and only then turns next and last off.
  banco->execute("DELETE FROM TESTE_GRUPO WHERE CDGRUPO = 3");  // not referenced
  plat::ClientDataSet duas(&banco.connection());
  duas.SetTable(QStringLiteral("TESTE_GRUPO"), QStringLiteral("CDGRUPO"));
  duas.Open();
  Botoes b;
  NavegaRegistro(&b.primeiro, &b.anterior, &b.proximo, &b.ultimo, QStringLiteral("Primeiro"), duas);
  EXPECT_EQ(b.estados(), QStringLiteral("0011"));
  NavegaRegistro(&b.primeiro, &b.anterior, &b.proximo, &b.ultimo, QStringLiteral("Proximo"), duas);
  EXPECT_EQ(duas.RecNo(), 2);
  EXPECT_EQ(b.estados(), QStringLiteral("1111"));
  NavegaRegistro(&b.primeiro, &b.anterior, &b.proximo, &b.ultimo, QStringLiteral("Proximo"), duas);
  EXPECT_EQ(duas.RecNo(), 2);
  EXPECT_EQ(b.estados(), QStringLiteral("1100"));
}

// ---- The register form driven as a user would --------------------------------------------------

TEST_F(RotinasCadastro, FormularioDeCadastroDigitadoGravadoENavegado) {
  // Made before the form, so that any box the form opens is caught by the script from the start.
  // No answer is queued until the duplicate key further down.
  ScriptedDialogs dialogos;
  TFrmCadastroTeste form(banco.connection(), QStringLiteral("TESTE_GRUPO"), QStringLiteral("CDGRUPO"),
                         QStringLiteral("DESCRICAO"), QStringLiteral("Manutenção de Grupos"));
  form.show();
  ASSERT_EQ(form.Tb_Dados.RecordCount(), 3);
  // The buttons follow the cursor from the first row.
  EXPECT_FALSE(form.Primeiro->isEnabled());
  EXPECT_TRUE(form.Proximo->isEnabled());
  // Every row through the buttons, then back to the first.
  for (int linha = 2; linha <= 3; ++linha) {
    form.Proximo->click();
    EXPECT_EQ(form.Tb_Dados.RecNo(), linha);
  }
  // The loop ended on row 3 by a step that succeeded, which leaves the last button on. This
  // further click fails to move, sets the end flag and so turns it off.
  form.Proximo->click();
  EXPECT_FALSE(form.Ultimo->isEnabled());
  form.Primeiro->click();
  EXPECT_EQ(form.Tb_Dados.RecNo(), 1);
  EXPECT_FALSE(form.Anterior->isEnabled());

  // Typing into the bound edit, then saving.
  form.PageControl1->setActivePage(form.TabSheet_Manutencao);
  form.EDIT_DESCRICAO->setFocus();
  form.EDIT_DESCRICAO->selectAll();
  // Typed in small letters over the selected old name, yet the database is expected to hold
  // FERRAGENS: the text becomes capitals somewhere between the edit and the stored row.
  QTest::keyClicks(form.EDIT_DESCRICAO, QStringLiteral("ferragens"));
  EXPECT_TRUE(EstaEditando(form.Tb_Dados));
  form.Gravar->click();
  EXPECT_TRUE(form.UltimaGravacao);
  EXPECT_EQ(banco->scalar("SELECT DESCRICAO FROM TESTE_GRUPO WHERE CDGRUPO = 1").asString(), QStringLiteral("FERRAGENS"));

  // A key typed over another row's key: the apply fails, the rows are back as they were.
  dialogos.expectWarning();
  form.EDIT_CHAVE->setFocus();
  form.EDIT_CHAVE->selectAll();
  // Replaces key 1 by 2, which group 2 already has. After the refusal the current row must be
  // group 1 again with its saved name, and the edit must show 1, so what was typed does not linger
  // on the screen.
  QTest::keyClicks(form.EDIT_CHAVE, QStringLiteral("2"));
  form.Gravar->click();
  EXPECT_FALSE(form.UltimaGravacao);
  EXPECT_EQ(PrimeiraLinha(dialogos.last().text), Primeira(MotivoChaveRepetida));
  EXPECT_EQ(form.Tb_Dados.FieldByName(QStringLiteral("CDGRUPO")).AsInteger(), 1);
  EXPECT_EQ(form.Tb_Dados.FieldByName(QStringLiteral("DESCRICAO")).AsString(), QStringLiteral("FERRAGENS"));
  EXPECT_EQ(form.EDIT_CHAVE->text(), QStringLiteral("1"));
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TESTE_GRUPO WHERE CDGRUPO = 2"), 1);
}

// ---- Colours -------------------------------------------------------------------------------------

struct CasoCor {
  const char* texto;
  unsigned bgr;
};

class Cores : public ::testing::TestWithParam<CasoCor> {};

TEST_P(Cores, TextoDaCor) {
  EXPECT_EQ(plat::BgrFromColor(TextoParaCor(QString::fromLatin1(GetParam().texto))), GetParam().bgr) << GetParam().texto;
}

// Covers the accepted forms: names in any mix of capitals, hexadecimal after a dollar sign with or
// without leading zeros, plain decimal (16777215 is 0xFFFFFF) and spaces around the text.
INSTANTIATE_TEST_SUITE_P(NomesENumeros, Cores,
                         ::testing::Values(CasoCor{"clSkyBlue", 0xF0CAA6}, CasoCor{"clNavy", 0x800000},
                                           CasoCor{"clTeal", 0x808000}, CasoCor{"clMoneyGreen", 0xC0DCC0},
                                           CasoCor{"clWhite", 0xFFFFFF}, CasoCor{"clBlack", 0x000000},
                                           CasoCor{"clskyblue", 0xF0CAA6}, CasoCor{"CLRED", 0x0000FF},
                                           CasoCor{"$00B48246", 0xB48246}, CasoCor{"$FFEFE0", 0xFFEFE0},
                                           CasoCor{"$cb8b64", 0xCB8B64}, CasoCor{"16777215", 0xFFFFFF},
                                           CasoCor{"255", 0x0000FF}, CasoCor{"0", 0}, CasoCor{" clNavy ", 0x800000}));

TEST(CoresInvalidas, TextoQueNaoECorLevantaErro) {
  // Each text misses an accepted form: no known name, no digits at all, letters that are not
  // hexadecimal, hexadecimal without the dollar sign, an unknown name with the right prefix, and a
  // negative number.
  for (const char* t : {"azul", "", "$", "$XYZ", "12a", "clAzul", "-1"})
    EXPECT_THROW(TextoParaCor(QString::fromLatin1(t)), EConversaoCor) << t;
}

TEST(CoresInvalidas, NomesDosPartsEstaoNaTabela) {
  const QStringList nomes = NomesDeCores();
  for (const char* n : {"clEnq", "clTeal", "clSkyBlue", "clWhite", "clNavy", "clMoneyGreen", "clBlack"}) {
    if (qstrcmp(n, "clEnq") == 0) continue;  // not a colour: a word of the documents' texts
    EXPECT_TRUE(nomes.contains(QString::fromLatin1(n))) << n;
  }
}

// Adds a current theme to the fixture, the AZUL row of SKIN. Only the dataset's address is handed
// over, so tema has to outlive every AplicaSkin call; as a member it also outlasts the base
// TearDown, which resets the globals.
class Skin : public RotinasCadastro {
 protected:
  void SetUp() override {
    // The base step comes first, since it resets the globals; the theme is set only after that,
    // once its row is loaded.
    RotinasCadastro::SetUp();
    tema.SetCommandText(QStringLiteral("SELECT * FROM SKIN WHERE TEMA = 'AZUL'"));
    tema.Open();
    DefineTemaAtual(&tema);
  }
  plat::ClientDataSet tema{&banco.connection(), QStringLiteral("tb_Skin")};
};

TEST_F(Skin, DoisTiposDeGradeColoridosCadaUmASuaManeira) {
  plat::Form form;
  auto* g1 = new plat::DBGrid(&form);
  auto* g2 = new plat::DBGrid(&form);
  auto* padrao = new plat::StandardDBGrid(&form);
  auto* painel = new plat::Panel(&form);
  auto* nav = new plat::DBNavigator(&form);
  plat::NavButton* botao = nav->addButton(plat::NavAction::First, QStringLiteral("Primeiro"), QStringLiteral("Primeiro"));
  auto* abas = new plat::PageControl(&form);
  abas->addTab(new QWidget, QStringLiteral("Consulta "));
  abas->addTab(new QWidget, QStringLiteral("Cadastro "));
  AplicaSkin(&form);

  // The three shades expected from the AZUL row: the dark one on the form and the grid titles, the
  // light one on the grids and the panel, the middle one on the navigator.
  const QColor escuro = plat::ColorFromBgr(0xB48246), claro = plat::ColorFromBgr(0xFAF0E6),
               medio = plat::ColorFromBgr(0xDEC4B0);
  EXPECT_EQ(plat::WindowColor(&form), escuro);
  for (plat::DBGrid* g : {g1, g2}) {
    EXPECT_EQ(g->backgroundColor(), claro);
    EXPECT_EQ(g->titleColor(), escuro);
    EXPECT_EQ(g->titleFontColor(), QColor(Qt::white));
    EXPECT_EQ(g->fontColor(), QColor(Qt::black));
    EXPECT_EQ(g->lineColor(), plat::ColorFromBgr(0xF0CAA6));
    EXPECT_EQ(g->fixedLineColor(), plat::ColorFromBgr(0x800000));
    EXPECT_EQ(g->highlightColor(), plat::ColorFromBgr(0xFFEFE0));
    EXPECT_EQ(g->shadowColor(), plat::ColorFromBgr(0xCB8B64));
  }
  // The plain grid takes the title colour as its background.
  EXPECT_EQ(padrao->backgroundColor(), QColor(Qt::white));
  EXPECT_EQ(padrao->titleColor(), escuro);
  EXPECT_EQ(padrao->fontColor(), QColor(Qt::black));
  EXPECT_NE(padrao->backgroundColor(), g1->backgroundColor());
  EXPECT_EQ(plat::WindowColor(painel), claro);
  EXPECT_EQ(plat::WindowColor(nav), medio);
  (void)botao;
  EXPECT_TRUE(abas->tabBar()->font().bold());
  EXPECT_TRUE(abas->isPageHighlighted(0));
  EXPECT_TRUE(abas->isPageHighlighted(1));
}

TEST_F(Skin, FormularioDentroDoFormularioFicaParaEle) {
  plat::Form externo;
  // A form inside another is a boundary: skinning the outer one colours its own grid but not the
  // grid of the inner form, which keeps its colours until AplicaSkin is called for that form.
  auto* interno = new plat::Form(&externo);
  auto* gradeInterna = new plat::DBGrid(interno);
  auto* gradeExterna = new plat::DBGrid(&externo);
  AplicaSkin(&externo);
  EXPECT_EQ(gradeExterna->backgroundColor(), plat::ColorFromBgr(0xFAF0E6));
  EXPECT_NE(gradeInterna->backgroundColor(), plat::ColorFromBgr(0xFAF0E6));
}

TEST_F(Skin, CorInvalidaNoTemaLevantaErro) {
  banco->execute("UPDATE SKIN SET CLARO = 'rosado' WHERE TEMA = 'AZUL'");
  // The update goes straight to the database, so the open dataset still holds the old colour.
  // Reopening it loads "rosado"; the theme need not be set again, because it is the same dataset.
  tema.Close();
  tema.Open();
  plat::Form form;
  new plat::DBGrid(&form);
  EXPECT_THROW(AplicaSkin(&form), EConversaoCor);
}

TEST_F(Skin, SemTemaNadaMuda) {
  // Takes away the theme that SetUp defined. The grid's colour is read before AplicaSkin, so the
  // check does not depend on what the default colour is.
  DefineTemaAtual(nullptr);
  plat::Form form;
  auto* g = new plat::DBGrid(&form);
  const QColor antes = g->backgroundColor();
  AplicaSkin(&form);
  EXPECT_EQ(g->backgroundColor(), antes);
}

}  // namespace
