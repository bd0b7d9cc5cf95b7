// The company register on the main window of a database of its own: one company only, the save's
// checks in their order, the municipalities of the chosen state, the logo, the technical editors
// of Ctrl+F9 and Ctrl+F10, and the company data still there for the rest of the system.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

#include "AcessoDeTeste.h"
#include "TeclasDeTeste.h"
#include "norvane/core/UCadEmpresa.h"
#include "norvane/core/UConfiguraAcessoForms.h"
#include "norvane/core/UPermiteAcessoSistema.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"

using plat::DialogKind;
using plat::DialogResult;

namespace {

class Empresa : public teste::TesteDeAcesso {
 protected:
  void TearDown() override {
    if (f) {
      if (f->Editando()) f->tb_empresa.Cancel();
      delete f.data();
    }
    TesteDeAcesso::TearDown();
  }
  void Municipios() {
    // The states come with the template (CODUF 35 SP, 41 PR); the municipalities are the test's.
    Banco().execute("INSERT INTO MUNICIPIO (CDMUNIC, NOMEMUNICIPIO, NOMEUF, CODUF) VALUES (1, 'SAO PAULO', 'SAO PAULO', '35')");
    Banco().execute("INSERT INTO MUNICIPIO (CDMUNIC, NOMEMUNICIPIO, NOMEUF, CODUF) VALUES (2, 'CAMPINAS', 'SAO PAULO', '35')");
    Banco().execute("INSERT INTO MUNICIPIO (CDMUNIC, NOMEMUNICIPIO, NOMEUF, CODUF) VALUES (3, 'CURITIBA', 'PARANA', '41')");
  }
  TFrmCadEmpresa* Abre() {
    f = new TFrmCadEmpresa();
    principal->MostraFilha(f);
    return f;
  }
  // The main window active and the register opened by its menu item, as the user opens it.
  void AbrePeloMenu(TFrmPrincipal& p) {
    p.show();
    p.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    p.ExecutaMenu(QStringLiteral("Manutencao_da_Empresa"));
    f = qobject_cast<TFrmCadEmpresa*>(Formulario(QStringLiteral("TFrmCadEmpresa")));
    ASSERT_TRUE(f);
    QApplication::processEvents();
  }
  // A record that passes every check but the ones a case changes.
  void Preenche() {
    plat::ClientDataSet& e = f->tb_empresa;
    e.FieldByName(QStringLiteral("RAZAOSOCIAL")).SetAsString(QStringLiteral("AUTO PECAS SUL LTDA"));
    e.FieldByName(QStringLiteral("CNPJ")).SetAsString(QStringLiteral("11.222.333/0001-81"));
    e.FieldByName(QStringLiteral("ENDERECO")).SetAsString(QStringLiteral("RUA DAS FLORES"));
    e.FieldByName(QStringLiteral("BAIRRO")).SetAsString(QStringLiteral("CENTRO"));
    e.FieldByName(QStringLiteral("UF")).SetAsString(QStringLiteral("SP"));
    e.FieldByName(QStringLiteral("CIDADE")).SetAsString(QStringLiteral("SAO PAULO"));
    e.FieldByName(QStringLiteral("CEP")).SetAsString(QStringLiteral("01310100"));
  }
  QString Coluna(const char* c) { return Banco().scalar(std::string("SELECT ") + c + " FROM EMPRESA").asString(); }
  QPointer<TFrmCadEmpresa> f;
};

TEST_F(Empresa, UmaSoEmpresaInsercaoEDelecaoRecusadas) {
  TFrmPrincipal& p = Inicia();
  Banco().executeRaw("DROP TABLE MUNICIPIO");  // a database without the municipality register
  Abre();
  EXPECT_EQ(f->caption(), QStringLiteral("Manutenção da Empresa"));
  EXPECT_EQ(&f->tb_empresa, &p.tb_empresa);  // the main window's own record
  EXPECT_FALSE(f->Painel_Dados->isEnabled());
  dialogos->expectWarning();
  f->AdicionarClick();
  EXPECT_FALSE(f->Editando());
  dialogos->expectWarning();
  f->DeletarClick();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM EMPRESA"), 1);
  // A database without the company: the first one takes key 1 and today's date.
  f->tb_empresa.Close();
  Banco().execute("DELETE FROM EMPRESA");
  f->tb_empresa.Open();
  dialogos->expectError();
  f->AlterarClick();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("O Banco de Dados está vazio !!!"));
  f->AdicionarClick();
  EXPECT_TRUE(f->Editando());
  EXPECT_EQ(f->tb_empresa.FieldByName(QStringLiteral("CDEMPRESA")).AsInteger(), 1);
  EXPECT_EQ(f->tb_empresa.FieldByName(QStringLiteral("DATACADASTRO")).AsDate(), QDate(2026, 12, 14));
  Preenche();
  f->GravarClick();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM EMPRESA"), 1);
}

struct CasoGravacao {
  const char* caso;
  const char* campo;
  const char* valor;
  DialogKind tipo;
  const char* texto;
};

TEST_F(Empresa, VerificacoesDaGravacaoNaOrdem) {
  Inicia();
  Banco().executeRaw("DROP TABLE MUNICIPIO");  // a database without the municipality register
  Abre();
  const CasoGravacao casos[] = {
      {"cnpj incompleto", "CNPJ", "11.222.333/000 -8", DialogKind::Warning, "Digite o CNPJ completo"},
      {"cnpj curto e invalido", "CNPJ", "11.222.333/0001", DialogKind::Warning, "Digite o CNPJ completo"},
      {"cnpj invalido", "CNPJ", "11.222.333/0001-82", DialogKind::Error, "CNPJ INVÁLIDO"},
      {"sem razao social", "RAZAOSOCIAL", "", DialogKind::Warning, "Preencha os campos! (Razão Social)"},
      {"sem bairro", "BAIRRO", "", DialogKind::Warning, "Preencha os campos! (Bairro)"},
      {"sem uf", "UF", "", DialogKind::Warning, "Preencha os campos! (UF)"},
      {"cep com 7 digitos", "CEP", "0131010", DialogKind::Warning, "Digite o CEP completo"},
  };
  for (const CasoGravacao& c : casos) {
    SCOPED_TRACE(c.caso);
    f->AlterarClick();
    Preenche();
    f->tb_empresa.FieldByName(QString::fromLatin1(c.campo)).SetAsString(QString::fromLatin1(c.valor));
    dialogos->expect(c.tipo, DialogResult::Ok);
    f->GravarClick();
    EXPECT_EQ(dialogos->last().text, QString::fromUtf8(c.texto));
    EXPECT_TRUE(f->Editando());  // the record stays in edit with its values
    f->CancelarClick();
  }
  EXPECT_EQ(Coluna("RAZAOSOCIAL"), QStringLiteral("EMPRESA"));
  f->AlterarClick();
  Preenche();
  f->GravarClick();
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(Coluna("CNPJ"), QStringLiteral("11.222.333/0001-81"));  // with its punctuation
  EXPECT_EQ(Coluna("CEP"), QStringLiteral("01310100"));            // the 8 digits
  EXPECT_EQ(Coluna("CIDADE"), QStringLiteral("SAO PAULO"));         // typed: no municipality tables here
  EXPECT_FALSE(f->TemTabelaDeMunicipios());
}

// Only the empty fields are named, in the form's order, and the first of them takes the focus.
TEST_F(Empresa, AvisoNomeiaSoOsCamposVaziosEFocaOPrimeiro) {
  TFrmPrincipal& p = Inicia();
  Municipios();
  AbrePeloMenu(p);
  if (HasFatalFailure()) return;
  const struct {
    const char* caso;
    std::vector<const char*> vazios;
    const char* texto;
    QWidget* foco;
  } casos[] = {
      {"endereco e bairro", {"ENDERECO", "BAIRRO"}, "Preencha os campos! (Logradouro, Bairro)", f->EDIT_ENDERECO},
      {"cidade", {"CDMUNIC"}, "Preencha os campos! (Cidade)", f->Lkp_Cidade},
      {"razao social e uf", {"UF", "RAZAOSOCIAL"}, "Preencha os campos! (Razão Social, UF)", f->EDIT_RAZAOSOCIAL},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    f->AlterarClick();
    Preenche();
    f->tb_empresa.FieldByName(QStringLiteral("CDMUNIC")).SetAsInteger(1);
    for (const char* campo : c.vazios) f->tb_empresa.FieldByName(QString::fromLatin1(campo)).Clear();
    dialogos->expectWarning();
    f->GravarClick();
    EXPECT_EQ(dialogos->last().text, QString::fromUtf8(c.texto));
    EXPECT_TRUE(f->Editando());
    EXPECT_EQ(QApplication::focusWidget(), c.foco);
    f->CancelarClick();
  }
}

TEST_F(Empresa, MunicipiosDaUFEscolhidaECidadeCopiada) {
  Inicia();
  Municipios();
  Abre();
  ASSERT_TRUE(f->TemTabelaDeMunicipios());
  EXPECT_EQ(f->Q_Municipios.RecordCount(), 3);
  f->AlterarClick();
  Preenche();
  f->EDIT_UFExit();
  EXPECT_EQ(f->Q_Municipios.RecordCount(), 2);
  EXPECT_EQ(f->Q_Municipios.FieldByName(QStringLiteral("NOMEMUNICIPIO")).AsString(), QStringLiteral("CAMPINAS"));  // by name
  f->tb_empresa.FieldByName(QStringLiteral("CDMUNIC")).SetAsInteger(2);
  f->tb_empresa.FieldByName(QStringLiteral("CIDADE")).SetAsString(QStringLiteral("OUTRA"));
  f->GravarClick();
  EXPECT_EQ(Coluna("CIDADE"), QStringLiteral("CAMPINAS"));  // the chosen municipality's name
  EXPECT_EQ(Coluna("CDMUNIC"), QStringLiteral("2"));
  f->AlterarClick();
  f->tb_empresa.FieldByName(QStringLiteral("UF")).Clear();
  f->EDIT_UFExit();
  EXPECT_EQ(f->Q_Municipios.RecordCount(), 3);
  f->CancelarClick();
}

TEST_F(Empresa, LogoGuardadoComAEmpresa) {
  Inicia();
  Banco().executeRaw("DROP TABLE MUNICIPIO");  // a database without the municipality register
  Abre();
  QTemporaryDir pasta;
  const QString arquivo = pasta.filePath(QStringLiteral("logo.bmp"));
  QImage img(8, 6, QImage::Format_RGB32);
  img.fill(Qt::red);
  ASSERT_TRUE(img.save(arquivo, "BMP"));
  f->AlterarClick();
  Preenche();
  EXPECT_FALSE(f->CarregaImagem(pasta.filePath(QStringLiteral("nada.bmp"))));
  ASSERT_TRUE(f->CarregaImagem(arquivo));
  f->GravarClick();
  QImage lida;
  ASSERT_TRUE(lida.loadFromData(Banco().scalar("SELECT FOTO FROM EMPRESA").asBytes()));
  EXPECT_EQ(lida.size(), QSize(8, 6));
}

TEST_F(Empresa, EditoresTecnicosSoDuranteAAlteracaoUmaJanelaPorVez) {
  TFrmPrincipal& p = Inicia();
  // The editors come from the form factory (their units are linked in by these references).
  ASSERT_TRUE(TFrmPermissaoAcessoSistema::staticMetaObject.className());
  ASSERT_TRUE(TFrmConfiguraAcessoForms::staticMetaObject.className());
  Abre();
  auto janelas = [&](const char* classe) {
    int n = 0;
    for (QMdiSubWindow* s : p.AreaJanelas()->subWindowList())
      if (s->widget() && QLatin1String(s->widget()->metaObject()->className()) == QLatin1String(classe)) ++n;
    return n;
  };
  QTest::keyClick(f, Qt::Key_F9, Qt::ControlModifier);
  QTest::keyClick(f, Qt::Key_F10, Qt::ControlModifier);
  EXPECT_EQ(janelas("TFrmPermissaoAcessoSistema"), 0);
  EXPECT_EQ(janelas("TFrmConfiguraAcessoForms"), 0);
  f->AlterarClick();
  QTest::keyClick(f, Qt::Key_F9, Qt::ControlModifier);
  QTest::keyClick(f, Qt::Key_F9, Qt::ControlModifier);
  QTest::keyClick(f, Qt::Key_F10, Qt::ControlModifier);
  EXPECT_EQ(janelas("TFrmPermissaoAcessoSistema"), 2);
  EXPECT_EQ(janelas("TFrmConfiguraAcessoForms"), 1);
  EXPECT_TRUE(p.ItensJanela().isEmpty());  // not numbered in the window list
  f->CancelarClick();
  for (QMdiSubWindow* s : p.AreaJanelas()->subWindowList())
    if (s->widget() != f) delete s;
}

TEST_F(Empresa, FecharPerguntaDuranteAAlteracaoEDeixaOsDadosAbertos) {
  TFrmPrincipal& p = Inicia();
  Abre();
  f->AlterarClick();
  f->tb_empresa.FieldByName(QStringLiteral("NOMEFANTASIA")).SetAsString(QStringLiteral("NAO GRAVAR"));
  dialogos->expect(DialogKind::Information, DialogResult::No);
  f->close();
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->Editando());
  dialogos->expect(DialogKind::Information, DialogResult::Yes);
  f->close();
  teste::Processa();
  EXPECT_FALSE(f);
  ASSERT_TRUE(p.tb_empresa.Active());
  EXPECT_EQ(p.tb_empresa.FieldByName(QStringLiteral("RAZAOSOCIAL")).AsString(), QStringLiteral("EMPRESA"));
  EXPECT_EQ(p.tb_empresa.FieldByName(QStringLiteral("NOMEFANTASIA")).AsString(), QStringLiteral("EMPRESA"));
}

}  // namespace

namespace {

// A key as the keyboard sends it: to the control that has the focus, or to the active window
// itself when nothing in it has the focus.
void TeclaNoFoco(int Tecla, Qt::KeyboardModifiers Modificadores = {}) {
  QWidget* foco = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
  ASSERT_TRUE(foco) << "no active window";
  PressionaTecla(foco, Tecla, Modificadores);
}

TEST_F(Empresa, TeclasDoCadastroAbertoPeloMenuEChavesQueNaoAceitamDigitacao) {
  TFrmPrincipal& p = Inicia();
  Banco().executeRaw("DROP TABLE MUNICIPIO");  // a database without the municipality register
  AbrePeloMenu(p);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(f->isMdiChild());
  // Browsing: no field can take the focus, the keys of the status bar still work.
  dialogos->expectWarning();
  TeclaNoFoco(Qt::Key_F4);  // one company only
  dialogos->expectWarning();
  TeclaNoFoco(Qt::Key_F6);  // never deleted
  TeclaNoFoco(Qt::Key_F5);
  ASSERT_TRUE(f->Editando());
  EXPECT_EQ(QApplication::focusWidget(), f->EDIT_RAZAOSOCIAL);
  Preenche();
  // "CÓDIGO" and "DATA DE CADASTRO" are never editable: typing into them changes nothing.
  const QString data = Coluna("DATACADASTRO");
  EXPECT_TRUE(f->EDIT_CODIGO->isReadOnly());
  EXPECT_TRUE(f->EDIT_DATACADASTRO->isReadOnly());
  f->EDIT_CODIGO->setFocus();
  QTest::keyClick(f->EDIT_CODIGO, Qt::Key_End);
  QTest::keyClicks(f->EDIT_CODIGO, "9");
  f->EDIT_DATACADASTRO->setFocus();
  QTest::keyClick(f->EDIT_DATACADASTRO, Qt::Key_Home);
  QTest::keyClicks(f->EDIT_DATACADASTRO, "01012020");
  // A mobile's 11 digits are kept whole, with the punctuation.
  f->EDIT_CELULAR->setFocus();
  QTest::keyClicks(f->EDIT_CELULAR, "11987654321");
  EXPECT_EQ(f->EDIT_CELULAR->displayText(), QStringLiteral("(11)98765-4321"));
  TeclaNoFoco(Qt::Key_F7);
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(Coluna("CDEMPRESA"), QStringLiteral("1"));
  EXPECT_EQ(Coluna("DATACADASTRO"), data);
  EXPECT_EQ(Coluna("CELULAR"), QStringLiteral("(11)98765-4321"));
  // Saved, back to browsing: F5 alters again, F8 cancels, Esc closes.
  TeclaNoFoco(Qt::Key_F5);
  EXPECT_TRUE(f->Editando());
  EXPECT_TRUE(f->EDIT_CODIGO->isReadOnly());
  EXPECT_EQ(f->EDIT_CELULAR->displayText(), QStringLiteral("(11)98765-4321"));
  TeclaNoFoco(Qt::Key_F8);
  EXPECT_FALSE(f->Editando());
  TeclaNoFoco(Qt::Key_Escape);
  teste::Processa();
  EXPECT_FALSE(f);
}

}  // namespace
