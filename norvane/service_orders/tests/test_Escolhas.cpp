// The service picker, the not-registered service dialog over a small test caller and the panel of
// open service orders, offscreen on a real database.
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

#include "ServicoDeTeste.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/service_orders/UEscolheServico.h"
#include "norvane/service_orders/UPainelOS.h"
#include "norvane/service_orders/UServicoNaoCadastrado.h"
#include "norvane/service_orders/U_RotinasServico.h"
#include "platform/data/Decimal.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Form.h"

using plat::DialogKind;
using plat::DialogResult;

namespace {

// Seeds two active types and four services for the tests of the picker, the not-registered dialog
// and the panel. The first two take their results from global variables, so a test sets the
// globals, runs the form, lets pending events finish and then reads the globals.
class EscolhaServico : public TesteDeServico {
 protected:
  void SetUp() override {
    // The base has to run first, because the inserts below need its database.
    TesteDeServico::SetUp();
    Banco().execute("INSERT INTO TIPO (CDTIPO, DESCRICAO, ATIVO) VALUES (1, 'MECANICA', 'S')");
    Banco().execute("INSERT INTO TIPO (CDTIPO, DESCRICAO, ATIVO) VALUES (2, 'ELETRICA', 'S')");
    // Two descriptions begin with PARA and belong to different types. By description PARAFUSAR
    // RODA (2) comes before PARALAMA REPARO (3), so the same search finds 2 without a filter and 3
    // with the filter on type 2.
    const std::tuple<int, const char*, int, const char*> s[] = {
        {1, "TROCA DE OLEO", 1, "80.00"}, {2, "PARAFUSAR RODA", 1, "15.00"}, {3, "PARALAMA REPARO", 2, "120.00"},
        {4, "ALINHAMENTO", 1, "60.00"}};
    for (auto [cd, d, t, v] : s)
      Banco().execute("INSERT INTO SERVICO (CDSERVICO, DESCRICAO, CDTIPO, VALOR) VALUES (:C, :D, :T, :V)",
                      {{"C", cd}, {"D", d}, {"T", t}, {"V", v}});
    // Globals outlive a test, so a code left by an earlier one must not decide where the picker
    // opens.
    CdServicoAtual = 0;
  }
};

}  // namespace

TEST_F(EscolhaServico, PosicionaBuscaFiltraEEscolhe) {
  CdServicoAtual = 3;
  // The test does not delete the form: after the OK and the pending events it is gone, as the last
  // check shows.
  auto* f = new TFrmEscolheServico(&Banco());
  // The form is not shown here, so its activation is called by hand; it moves the list to
  // CdServicoAtual.
  f->FormActivate();
  EXPECT_EQ(f->Tb_Servico.FieldByName(QStringLiteral("CDSERVICO")).AsInteger(), 3);
  // "para": the first description, in description order, that begins with PARA.
  f->EDIT_BUSCA->setText(QStringLiteral("para"));
  // The search ignores case and moves the list to the match.
  f->EDIT_BUSCAKeyPress();
  EXPECT_EQ(f->Tb_Servico.FieldByName(QStringLiteral("CDSERVICO")).AsInteger(), 2);
  // With the filter on type 2 only its services are found.
  f->Lkp_FILTRO->setKeyValue(plat::Value(2));
  // Setting the key from code is not a user's choice, so the handler that applies the filter is
  // called as well.
  f->Lkp_FILTROCloseUp();
  f->EDIT_BUSCAKeyPress();
  EXPECT_EQ(f->Tb_Servico.FieldByName(QStringLiteral("CDSERVICO")).AsInteger(), 3);
  // PARAFUSAR RODA exists, but it is of type 1 and the filter on type 2 hides it.
  f->EDIT_BUSCA->setText(QStringLiteral("PARAFUSAR"));
  dialogos->expectWarning();
  f->EDIT_BUSCAKeyPress();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Serviço Não Encontrado"));
  // A code that is not a whole number finds nothing, without an error.
  f->EDIT_CODIGO->setText(QStringLiteral("1A"));
  dialogos->expectWarning();
  f->EDIT_CODIGOKeyPress();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Serviço Não Encontrado"));
  // The type column is not sorted.
  dialogos->expectWarning();
  f->GRIDTitleButtonClick(QStringLiteral("desctipo"));
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Não é possível ordenar por esta Coluna!"));
  // An empty key lifts the filter; service 4 is of type 1 and could not be found otherwise.
  f->Lkp_FILTRO->setKeyValue(plat::Value());
  f->Lkp_FILTROCloseUp();
  f->EDIT_CODIGO->setText(QStringLiteral("4"));
  f->EDIT_CODIGOKeyPress();
  // isVisibleTo asks whether the button would show if the form did; isVisible would be false for
  // any child of a form not shown.
  EXPECT_FALSE(f->bt_InserirNaoCadastrado->isVisibleTo(f));
  f->bt_salvarClick();
  Processa();
  // The answer is read from the globals after the form has gone.
  EXPECT_EQ(CdServicoEscolhido, 4);
  EXPECT_EQ(CdTipoServicoEscolhido, 1);
  EXPECT_EQ(DescServicoEscolhido, QStringLiteral("ALINHAMENTO"));
  EXPECT_EQ(ValorServicoEscolhido, plat::Decimal::fromString("60"));
  EXPECT_EQ(Formulario(QStringLiteral("TFrmEscolheServico")), nullptr);
}

TEST_F(EscolhaServico, ListaVaziaCodigoAntigoBotaoNaoCadastradoEFechamento) {
  // A stale code opens on the first service by code; OK on an empty filtered list chooses nothing.
  CdServicoAtual = 99;
  auto* f = new TFrmEscolheServico(&Banco());
  f->FormActivate();
  // By code the first is 1; by description it would have been ALINHAMENTO, code 4.
  EXPECT_EQ(f->Tb_Servico.FieldByName(QStringLiteral("CDSERVICO")).AsInteger(), 1);
  // No service has type 9, so the list becomes empty and there is no current row to take.
  f->Tb_Servico.SetFilter(QStringLiteral("CDTIPO = '9'"));
  f->Tb_Servico.SetFiltered(true);
  f->bt_salvarClick();
  Processa();
  // 0 means nothing chosen, and the other three globals are emptied with it.
  EXPECT_EQ(CdServicoEscolhido, 0);
  EXPECT_EQ(CdTipoServicoEscolhido, 0);
  EXPECT_TRUE(DescServicoEscolhido.isEmpty());
  EXPECT_TRUE(ValorServicoEscolhido.isZero());
  // The not-registered button only when the caller asks for it; it answers -1.
  MostraInserirNaoCadastrado = true;
  // The flag has to be set before the form is created, since the button is decided by then.
  f = new TFrmEscolheServico(&Banco());
  EXPECT_TRUE(f->bt_InserirNaoCadastrado->isVisibleTo(f));
  f->bt_InserirNaoCadastradoClick();
  Processa();
  // -1 tells the caller that the user wants a service outside the register, as opposed to 0 for no
  // choice.
  EXPECT_EQ(CdServicoEscolhido, -1);
  // The form lowers the flag itself, so the next caller does not get the button unasked.
  EXPECT_FALSE(MostraInserirNaoCadastrado);
  // Closed by its frame: the globals stay as the creation cleared them.
  QPointer<TFrmEscolheServico> g = new TFrmEscolheServico(&Banco());
  g->show();
  g->close();
  Processa();
  EXPECT_FALSE(g);
  // The global held -1 from the step before; 0 shows that creating the picker cleared it and
  // closing it wrote nothing.
  EXPECT_EQ(CdServicoEscolhido, 0);
}

namespace {

// The service document as the dialog sees it: its service lines, its types and its grid's width.
class TChamadorDeTeste : public QWidget, public TChamadorServicoNaoCadastrado {
 public:
  // Both datasets live in memory: the fields are defined first, then CreateDataSet opens the set,
  // and after that rows can be added. One type, code 1, is enough for the lines the tests make.
  explicit TChamadorDeTeste(int Colunas) : colunas_(Colunas) {
    Linhas.SetName(QStringLiteral("tb_ServicosPedidoVenda"));
    Linhas.AddFieldDef(QStringLiteral("DESCRICAO"), plat::SqlType::VarChar, 50);
    Linhas.AddFieldDef(QStringLiteral("CDTIPO"), plat::SqlType::SmallInt);
    for (const char* c : {"VALORUNITARIO", "VALORTOTAL", "DESCONTO", "VALORCDESC"})
      Linhas.AddFieldDef(QString::fromLatin1(c), plat::SqlType::Decimal, 15, 2);
    Linhas.AddFieldDef(QStringLiteral("QUANTIDADE"), plat::SqlType::Decimal, 15, 3);
    Linhas.CreateDataSet();
    Tipos.AddFieldDef(QStringLiteral("CDTIPO"), plat::SqlType::SmallInt);
    Tipos.AddFieldDef(QStringLiteral("DESCRICAO"), plat::SqlType::VarChar, 50);
    Tipos.CreateDataSet();
    Tipos.Append();
    Tipos.FieldByName(QStringLiteral("CDTIPO")).SetAsInteger(1);
    Tipos.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("MECANICA"));
    Tipos.Post();
    fonte_ = new plat::DataSource(&Linhas, this);
    tipos_ = new plat::DataSource(&Tipos, this);
  }
  plat::DataSource* FonteServicos() override { return fonte_; }
  plat::DataSource* FonteTiposServico() override { return tipos_; }
  // The dialog decides by this count whether to show its discount boxes: with 7 they take part,
  // with 6 they are hidden.
  int ColunasGradeServicos() const override { return colunas_; }
  // Public, so that a test can append a line before the dialog opens and look at it afterwards.
  plat::ClientDataSet Linhas, Tipos;

 private:
  int colunas_;
  plat::DataSource* fonte_;
  plat::DataSource* tipos_;
};

// Fills the line being inserted, so Append has to come first. A null text clears the field, while
// "" stores an empty text. The type is set to 1 here, and a case without a type clears it
// afterwards.
void Preenche(plat::ClientDataSet& l, const char* d, const char* valor, const char* qtd, const char* desc) {
  auto poe = [&l](const char* c, const char* v) {
    if (v) l.FieldByName(QString::fromLatin1(c)).SetAsString(QString::fromUtf8(v));
    else l.FieldByName(QString::fromLatin1(c)).Clear();
  };
  poe("DESCRICAO", d);
  l.FieldByName(QStringLiteral("CDTIPO")).SetAsInteger(1);
  poe("VALORUNITARIO", valor);
  poe("QUANTIDADE", qtd);
  poe("DESCONTO", desc);
}

}  // namespace

TEST_F(EscolhaServico, ServicoNaoCadastradoRecusasEGravacao) {
  TChamadorDeTeste chamador(7);
  // The dialog takes no argument and finds its document through this global, which must be set
  // before the dialog is created.
  FrmOSChamador = &chamador;
  struct Caso {
    const char* nome;
    const char* descricao;
    bool tipo;
    const char* valor;
    const char* qtd;
    const char* desconto;
    const char* aviso;
  };
  // Each case breaks one rule. In the last, 1,5 x 10 = 15,00 and the discount is also 15, so equal
  // is already too much.
  const Caso casos[] = {
      {"sem descricao", "", true, "10", "1", "0", "A descrição do serviço não pode ficar vazia!"},
      {"sem tipo", "X", false, "10", "1", "0", "O tipo do serviço não pode ficar vazio!"},
      {"valor vazio", "X", true, nullptr, "1", "0", "O valor do serviço não pode ser menor ou igual a zero!"},
      {"quantidade vazia", "X", true, "10", nullptr, "0", "A quantidade do serviço não pode ser menor ou igual a zero!"},
      {"desconto negativo", "X", true, "10", "1", "-1", "O desconto do serviço não pode ser menor que zero!"},
      {"desconto igual ao total", "X", true, "10", "1,5", "15", "O desconto não pode ser maior ou igual ao valor do serviço!"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ServicoNaoCadastradoGravado = false;
    chamador.Linhas.Append();
    Preenche(chamador.Linhas, c.descricao, c.valor, c.qtd, c.desconto);
    if (!c.tipo) chamador.Linhas.FieldByName(QStringLiteral("CDTIPO")).Clear();
    // The guarded pointer turns null when the dialog is destroyed, which tells a dialog still open
    // after a refusal from one that has closed.
    QPointer<TFrmServicoNaoCadastrado> d = new TFrmServicoNaoCadastrado();
    dialogos->expectWarning();
    d->bt_OKClick();
    EXPECT_EQ(dialogos->last().text, QString::fromUtf8(c.aviso));
    EXPECT_TRUE(d);
    EXPECT_FALSE(ServicoNaoCadastradoGravado);
    // A refusal does not post: the line stays in insertion for the user to correct.
    EXPECT_EQ(chamador.Linhas.State(), plat::DataSetState::Insert);
    // The two refusals about the discount also put the field back to zero.
    if (QString::fromUtf8(c.aviso).contains(QStringLiteral("desconto"))) {
      EXPECT_TRUE(chamador.Linhas.FieldByName(QStringLiteral("DESCONTO")).AsDecimal().isZero());
    }
    // Closed by its frame: the line goes.
    d->close();
    Processa();
    EXPECT_FALSE(d);
    EXPECT_EQ(chamador.Linhas.RecordCount(), 0);
  }
  // 1,5 x 10,00 less 2,00: 15,00 and 13,00; posted only on OK; quantity 0,5 passes.
  chamador.Linhas.Append();
  Preenche(chamador.Linhas, "SOLDA", "10", "1,5", "2");
  auto* d = new TFrmServicoNaoCadastrado();
  d->bt_OKClick();
  Processa();
  EXPECT_TRUE(ServicoNaoCadastradoGravado);
  EXPECT_EQ(chamador.Linhas.RecordCount(), 1);
  EXPECT_EQ(chamador.Linhas.FieldByName(QStringLiteral("VALORTOTAL")).AsDecimal(), plat::Decimal::fromString("15"));
  EXPECT_EQ(chamador.Linhas.FieldByName(QStringLiteral("VALORCDESC")).AsDecimal(), plat::Decimal::fromString("13"));
  chamador.Linhas.Append();
  // Half a unit gives 5,00: a quantity below 1 is valid as long as it is above zero.
  Preenche(chamador.Linhas, "MEIA", "10", "0,5", "0");
  d = new TFrmServicoNaoCadastrado();
  d->bt_OKClick();
  Processa();
  // The line posted before is still there, so the two saves add up to 2.
  EXPECT_EQ(chamador.Linhas.RecordCount(), 2);
  // A grid of 6 columns: no discount boxes.
  TChamadorDeTeste estreito(6);
  FrmOSChamador = &estreito;
  estreito.Linhas.Append();
  auto* e = new TFrmServicoNaoCadastrado();
  // The form is really shown here, because isVisible is false for the children of a hidden window
  // and the next check would prove nothing.
  e->show();
  e->FormActivate();
  EXPECT_FALSE(e->Edit_Desconto->isVisible());
  EXPECT_EQ(e->height(), 273);
  // The exit button discards the line being inserted, as closing by the frame does.
  e->bt_SairClick();
  Processa();
  EXPECT_EQ(estreito.Linhas.RecordCount(), 0);
  // The callers are local objects, so the global must not keep pointing to one after the test.
  FrmOSChamador = nullptr;
}

TEST_F(EscolhaServico, PainelDeOrdensAbertas) {
  // The real creator is kept and registered again at the end, since the registration outlasts this
  // test.
  const TCriaFormulario real = CriadorDoFormulario(QStringLiteral("TFrmOrdemServico"));
  RegistraFormulario(QStringLiteral("TFrmOrdemServico"), [] { return new TOrdemServicoDeTeste(); });
  for (int i = 1; i <= 12; ++i)
    Banco().execute("INSERT INTO ORDEMSERVICO (CDORDEMSERVICO, EFETIVADO) VALUES (:C, 'N')", {{"C", i}});
  // This order is already settled (EFETIVADO 'S'), so it must not get a button.
  Banco().execute("INSERT INTO ORDEMSERVICO (CDORDEMSERVICO, EFETIVADO) VALUES (13, 'S')");
  Configura("LIMITE_BOTOES_PN_PEDIDO_OS", "10");
  principal->Ordens_de_Servico_em_AbertoClick();
  auto* p = Formulario<TFrmPainelOS>(QStringLiteral("TFrmPainelOS"));
  ASSERT_NE(p, nullptr);
  p->FormActivate();
  p->FormActivate();  // a second activation: still one button per order
  ASSERT_EQ(p->Botoes.size(), 10u);
  // The children of the area are counted too: the buttons of the first activation must be
  // destroyed, not just dropped from the list.
  EXPECT_EQ(p->Area->findChildren<QPushButton*>().size(), 10);
  EXPECT_EQ(p->Botoes[0]->text(), QStringLiteral("Criar Nova Ordem de Serviço"));
  EXPECT_EQ(p->Botoes[1]->text(), QStringLiteral("Consultar Ordens de Serviço Abertas"));
  // The limit of 10 includes the two fixed buttons, leaving 8 orders, newest first: index 2 is
  // order 12 and index 9 is order 5.
  EXPECT_EQ(TFrmPainelOS::OrdemDoBotao(p->Botoes[2]), 12);
  EXPECT_EQ(TFrmPainelOS::OrdemDoBotao(p->Botoes[9]), 5);
  // Buttons stand 35 apart below a margin of 10: the tenth starts at 35 x 9 + 10 = 325.
  EXPECT_EQ(p->Botoes[9]->geometry(), QRect(10, 35 * 9 + 10, 233, 25));
  EXPECT_TRUE(PainelOSExibido);
  // A button opens its order; once open, the same button brings that window forward.
  TOrdemServicoDeTeste::Criadas = 0;
  p->AbreOSDoBotao(p->Botoes[2]);
  EXPECT_EQ(TOrdemServicoDeTeste::Criadas, 1);
  // The global is back at 0 once the window is open, so the panel leaves no order number behind
  // for the next one.
  EXPECT_EQ(PainelOSAberto, 0);
  p->AbreOSDoBotao(p->Botoes[2]);
  EXPECT_EQ(TOrdemServicoDeTeste::Criadas, 1);
  // The consult button opens a new window in the list of open orders.
  TOrdemServicoDeTeste::Abertas = 0;
  p->bt_ConsultarOSClick();
  EXPECT_EQ(TOrdemServicoDeTeste::Abertas, 1);
  // Limit 2: only the fixed buttons; a limit above 500 counts as 500.
  Configura("LIMITE_BOTOES_PN_PEDIDO_OS", "2");
  p->FormActivate();
  EXPECT_EQ(p->Botoes.size(), 2u);
  Configura("LIMITE_BOTOES_PN_PEDIDO_OS", "900");
  p->FormActivate();
  // All 12 open orders fit, and with the two fixed buttons that makes 14; order 13 is still left
  // out.
  EXPECT_EQ(p->Botoes.size(), 14u);
  p->close();
  Processa();
  EXPECT_FALSE(PainelOSExibido);
  RegistraFormulario(QStringLiteral("TFrmOrdemServico"), real);
}

// The number is printed even with the four switches off. An empty part leaves no dash behind, and
// long parts are cut: the third text to 18 characters and the customer to 20, so CLIENTE COM NOME
// MUITO LONGO ends at MUI.
TEST(LegendaBotaoOS, PecasPresentesSeparadasPorTraco) {
  TLegendaBotaoOS todas{true, true, true, true};
  EXPECT_EQ(LegendaBotaoOS(1520, QStringLiteral("XYZ9876"), QString(), QStringLiteral("JOSE DA SILVA"), QString(), todas),
            QStringLiteral("1520 - XYZ9876 - JOSE DA SILVA"));
  EXPECT_EQ(LegendaBotaoOS(7, QStringLiteral("AAA"), QStringLiteral("F1"), QStringLiteral("M"), QStringLiteral("C"), {}),
            QStringLiteral("7"));
  EXPECT_EQ(LegendaBotaoOS(8, QString(), QStringLiteral("1234567890123456789XX"), QString(),
                           QStringLiteral("CLIENTE COM NOME MUITO LONGO"), todas),
            QStringLiteral("8 - 123456789012345678 - CLIENTE COM NOME MUI"));
}
