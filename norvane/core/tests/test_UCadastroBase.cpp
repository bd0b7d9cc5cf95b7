// What the register form offers beyond the plain register: the save that keeps a refused row in
// edit, required controls other than edits, the empty-text rule of masked edits, the key of a new
// row taken inside the saving transaction (two workstations adding at once), and a saved row at
// its place in the register's order.
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include <QPointer>

#include "CadastroDeTeste.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/customers_products/UCadFamilia.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBNavigator.h"
#include "platform/db/Transaction.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::test::ScriptedDialogs;

namespace {

// A group register whose save keeps the row when the database refuses it (the group names are
// unique), with a required drop-down list beside the name.
class TFrmGrupoTeste : public TFrmCadastroBase {
 public:
  explicit TFrmGrupoTeste(plat::Connection* Conexao) : TFrmCadastroBase(Conexao) {
    setCaption(QStringLiteral("Manutenção de Grupo de Produto"));
    TConfiguracaoCadastro c;
    c.Tabela = QStringLiteral("GRUPON1");
    c.ColunaOrdem = QStringLiteral("DESCRICAO");
    c.ColunaChave = QStringLiteral("CDGRUPO1");
    c.TextoObrigatorios = QStringLiteral("Campos marcados com *");
    c.MensagemRecusaGravacao = QStringLiteral("Verifique se Já Existe esse Grupo Cadastrado");
    Configura(c);
    AdicionaEditChave(QStringLiteral("CÓDIGO"));
    Nome = AdicionaEdit(QStringLiteral("Edit_Nome"), QStringLiteral("NOME DO GRUPO"), QStringLiteral("DESCRICAO"), 50, true);
    Tipo = new QComboBox;
    Tipo->addItems({QString(), QStringLiteral("A"), QStringLiteral("B")});
    AdicionaControle(QStringLiteral("TIPO"), Tipo, true);
    FormCreate();
  }
  plat::DBEdit* Nome;
  QComboBox* Tipo;
};

struct CadastroBase : TTesteDeCadastro<TFrmGrupoTeste> {
  void SetUp() override {
    db->execute("INSERT INTO GRUPON1 (CDGRUPO1, DESCRICAO) VALUES (1, 'FERRAMENTAS')");
    IniciaPrincipal();
  }
};

// The family register: the register pattern with the standard save (a refusal drops the row).
struct CadastroFamilia : TTesteDeCadastro<TFrmCadFamilia> {
  void SetUp() override {
    db->execute("INSERT INTO FAMILIA (CDFAMILIA, DESCRICAO) VALUES (1, 'BROCAS')");
    db->execute("INSERT INTO FAMILIA (CDFAMILIA, DESCRICAO) VALUES (2, 'DISCOS')");
    IniciaPrincipal();
  }
  // The register of another workstation: its own attachment on the same database.
  TFrmCadFamilia* AbreOutraEstacao(plat::Connection& Conexao) {
    auto* g = new TFrmCadFamilia(&Conexao);
    principal->MostraFilha(g);
    return g;
  }
  // Adds a row through the register's buttons, the name put in its field.
  static void Adiciona(TFrmCadFamilia* Form, const QString& Nome) {
    Form->AdicionarClick();
    Form->TbCadastro().FieldByName(QStringLiteral("DESCRICAO")).SetAsString(Nome);
  }
  QString Familia(int Codigo) {
    return db->scalar("SELECT DESCRICAO FROM FAMILIA WHERE CDFAMILIA = :C", {{"C", Codigo}}).asString();
  }
  std::vector<QString> OrdemDaGrade() {
    std::vector<QString> out;
    plat::ClientDataSet& t = f->TbCadastro();
    for (int linha = 0; linha < t.DisplayRowCount(); ++linha)
      out.push_back(t.DisplayTextAt(linha, t.FieldByName(QStringLiteral("DESCRICAO")).Index()));
    return out;
  }
};

}  // namespace

TEST_F(CadastroFamilia, DuasEstacoesIncluindoAoMesmoTempoGravamCadaUmaComSuaChave) {
  plat::Connection outra = plat::Connection::attach(db.options());
  abre();
  QPointer<TFrmCadFamilia> g = AbreOutraEstacao(outra);
  ScriptedDialogs caixas;  // no box at all
  // both workstations propose key 3
  Adiciona(f, QStringLiteral("FRESAS"));
  Adiciona(g, QStringLiteral("SERRAS"));
  EXPECT_EQ(f->TbCadastro().FieldByName(QStringLiteral("CDFAMILIA")).AsInteger(), 3);
  EXPECT_EQ(g->TbCadastro().FieldByName(QStringLiteral("CDFAMILIA")).AsInteger(), 3);
  f->GravarClick();
  g->GravarClick();
  EXPECT_EQ(caixas.count(), 0);
  EXPECT_EQ(Familia(3), QStringLiteral("FRESAS"));
  EXPECT_EQ(Familia(4), QStringLiteral("SERRAS"));
  // each register shows the key it stored
  EXPECT_EQ(f->TbCadastro().FieldByName(QStringLiteral("CDFAMILIA")).AsInteger(), 3);
  EXPECT_EQ(g->TbCadastro().FieldByName(QStringLiteral("CDFAMILIA")).AsInteger(), 4);
  EXPECT_FALSE(g->Editando());
  delete g.data();
  outra.close();
}

TEST_F(CadastroFamilia, ChaveGravadaPorOutraEstacaoDuranteAGravacaoLevaAProxima) {
  abre();
  // Another workstation inserts key 3 and holds its transaction open a moment: the save here
  // reads 2 as the largest key, waits on that key, is refused when the other commits, and takes 4.
  std::promise<void> inseriu;
  std::thread outraEstacao([&, opcoes = db.options()] {
    plat::Connection outra = plat::Connection::attach(opcoes);
    {
      plat::TransactionScope unidade(outra);
      outra.execute("INSERT INTO FAMILIA (CDFAMILIA, DESCRICAO) VALUES (3, 'ALHEIA')");
      inseriu.set_value();
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      unidade.commit();
    }
    outra.close();
  });
  inseriu.get_future().wait();
  Adiciona(f, QStringLiteral("FRESAS"));
  ScriptedDialogs caixas;
  f->GravarClick();
  outraEstacao.join();
  EXPECT_EQ(caixas.count(), 0);
  EXPECT_EQ(Familia(3), QStringLiteral("ALHEIA"));
  EXPECT_EQ(Familia(4), QStringLiteral("FRESAS"));
  EXPECT_EQ(f->TbCadastro().FieldByName(QStringLiteral("CDFAMILIA")).AsInteger(), 4);
  EXPECT_FALSE(f->Editando());
}

TEST_F(CadastroFamilia, LinhaGravadaApareceNoSeuLugarDaOrdem) {
  abre();
  EXPECT_EQ(OrdemDaGrade(), (std::vector<QString>{"BROCAS", "DISCOS"}));
  f->TbCadastro().Last();
  tecla(Qt::Key_F4);
  digita("chaves");
  tecla(Qt::Key_F7);
  EXPECT_EQ(OrdemDaGrade(), (std::vector<QString>{"BROCAS", "CHAVES", "DISCOS"}));
  EXPECT_EQ(f->TbCadastro().FieldByName(QStringLiteral("DESCRICAO")).AsString(), QStringLiteral("CHAVES"));
  EXPECT_EQ(f->TbCadastro().RecNo(), 2);  // the grid's current row is the one saved
  tecla(Qt::Key_F4);
  digita("alicates");
  tecla(Qt::Key_F7);
  EXPECT_EQ(OrdemDaGrade(), (std::vector<QString>{"ALICATES", "BROCAS", "CHAVES", "DISCOS"}));
  // an altered name moves the row to its new place
  f->TbCadastro().First();
  tecla(Qt::Key_F5);
  f->Edit_Descricao->selectAll();
  digita("tesouras");
  tecla(Qt::Key_F7);
  EXPECT_EQ(OrdemDaGrade(), (std::vector<QString>{"BROCAS", "CHAVES", "DISCOS", "TESOURAS"}));
  EXPECT_EQ(f->TbCadastro().RecNo(), 4);
}

TEST_F(CadastroBase, OsObrigatoriosSaoTestadosNaOrdemEOControleDeListaConta) {
  abre();
  EXPECT_EQ(f->CamposObrigatorios(), (std::vector<QWidget*>{f->Nome, f->Tipo}));
  EXPECT_EQ(f->PrimeiroCampo(), f->Nome);
  tecla(Qt::Key_F4);
  digita("pecas");
  ScriptedDialogs caixas;
  caixas.expectWarning();
  tecla(Qt::Key_F7);  // the list is still empty
  // The refusal names the empty field and puts the focus there.
  EXPECT_EQ(caixas.last().text, "Preencha os campos! (TIPO)");
  EXPECT_EQ(QApplication::focusWidget(), f->Tipo);
  EXPECT_TRUE(f->Editando());
  // Both empty: both named, in their order.
  f->Nome->setFocus();
  QTest::keyClick(f->Nome, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(f->Nome, Qt::Key_Delete);
  caixas.expectWarning();
  tecla(Qt::Key_F7);
  EXPECT_EQ(caixas.last().text, "Preencha os campos! (NOME DO GRUPO, TIPO)");
}

TEST_F(CadastroBase, GravacaoRecusadaQueMantemOValorDigitadoEmEdicao) {
  abre();
  tecla(Qt::Key_F4);
  digita("ferramentas");
  f->Tipo->setCurrentIndex(1);
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    tecla(Qt::Key_F7);
    EXPECT_EQ(caixas.last().text, "Verifique se Já Existe esse Grupo Cadastrado");
  }
  EXPECT_TRUE(f->Editando());
  EXPECT_TRUE(f->Gravar->isEnabled());
  EXPECT_FALSE(f->Inserir->isEnabled());
  EXPECT_EQ(f->TbCadastro().FieldByName("DESCRICAO").AsString(), "FERRAMENTAS");
  EXPECT_EQ(f->TbCadastro().RecordCount(), 2);
  // Corrected and saved again.
  f->Nome->selectAll();
  digita("ferramentas eletricas");
  tecla(Qt::Key_F7);
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(db->scalar("SELECT DESCRICAO FROM GRUPON1 WHERE CDGRUPO1 = 2").asString(), "FERRAMENTAS ELETRICAS");
}

TEST_F(CadastroBase, CancelarDepoisDaRecusaTiraALinhaDaGrade) {
  abre();
  tecla(Qt::Key_F4);
  digita("ferramentas");
  f->Tipo->setCurrentIndex(2);
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    tecla(Qt::Key_F7);
  }
  tecla(Qt::Key_F8);
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(f->TbCadastro().RecordCount(), 1);
  EXPECT_EQ(f->TbCadastro().ChangeCount(), 0);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM GRUPON1").asInt(), 1);
}

TEST(ControleVazio, TextoVazioEMascaraSemNadaDigitado) {
  plat::DBEdit simples;
  EXPECT_TRUE(ControleVazio(&simples));
  simples.setText(" ");
  EXPECT_FALSE(ControleVazio(&simples));  // a blank is a text
  plat::DBEdit fone;
  fone.setEditMask("(99)9999-9999;0;_");
  EXPECT_TRUE(ControleVazio(&fone));
  fone.setValue("41");
  EXPECT_FALSE(ControleVazio(&fone));
  QComboBox lista;
  EXPECT_TRUE(ControleVazio(&lista));
  lista.addItem("S");
  EXPECT_FALSE(ControleVazio(&lista));
  EXPECT_TRUE(ControleVazio(nullptr));
}
