// What the register form offers beyond the plain register: the save that keeps a refused row in
// edit, required controls other than edits, and the empty-text rule of masked edits.
#include <QComboBox>
#include <gtest/gtest.h>

#include "CadastroDeTeste.h"
#include "norvane/core/UCadastroBase.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBNavigator.h"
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

}  // namespace

TEST_F(CadastroBase, OsObrigatoriosSaoTestadosNaOrdemEOControleDeListaConta) {
  abre();
  EXPECT_EQ(f->CamposObrigatorios(), (std::vector<QWidget*>{f->Nome, f->Tipo}));
  EXPECT_EQ(f->PrimeiroCampo(), f->Nome);
  tecla(Qt::Key_F4);
  digita("pecas");
  ScriptedDialogs caixas;
  caixas.expectWarning();
  tecla(Qt::Key_F7);  // the list is still empty
  EXPECT_EQ(caixas.last().text, "Preencha os campos! (Campos marcados com *)");
  EXPECT_TRUE(f->Editando());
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
