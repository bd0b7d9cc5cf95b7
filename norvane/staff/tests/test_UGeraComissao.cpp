// The service and sales commission entry driven offscreen over a real database: the amounts and
// splits as tables over the plain functions; the number-prefix search; a new row typed with its
// mechanics (nothing stored before Gravar), the re-split on adding and removing, the question when
// the shares do not add up, the chooser's offer, the refusals of a row with a paid share; a save
// refused at its third share (nothing stored, retried whole), a payroll close between Alterar and
// Gravar, a key taken by another workstation meanwhile; the printout; and the sales window.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include "norvane/staff/UComissoes.h"
#include "norvane/staff/UGeraComissao.h"
#include "norvane/staff/UGeraComissaoVenda.h"
#include "norvane/staff/URegrasComissao.h"
#include "norvane/staff/tests/ComissoesDeTeste.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::DialogKind;
using plat::DialogResult;
using plat::test::ScriptedDialogs;

namespace {

TEST(RegrasComissao, ValoresDaLinhaComArredondamentoAoCentavo) {
  struct {
    const char *Quant, *Preco, *Servico;
  } quantidades[] = {{"1", "80.00", "80.00"}, {"3", "33.335", "100.01"}, {"2.5", "10.01", "25.03"}, {"0", "45", "0"}};
  for (const auto& c : quantidades)
    EXPECT_EQ(ValorServicoDaQuantidade(Dec(c.Quant), Dec(c.Preco)), Dec(c.Servico)) << c.Quant << " x " << c.Preco;
  struct {
    const char* Servico;
    int N;
    const char* PorFunc;
  } porFuncionario[] = {{"1000.00", 2, "500.00"}, {"100.00", 3, "33.33"}, {"0.05", 2, "0.03"}, {"80.00", 0, "80.00"}};
  for (const auto& c : porFuncionario)
    EXPECT_EQ(ValorServicoPorFuncionario(Dec(c.Servico), c.N), Dec(c.PorFunc)) << c.Servico << " / " << c.N;
  struct {
    const char *Taxa, *Recebido, *Parte;
  } grupos[] = {{"1.5", "2000.00", "30.00"}, {"2", "2000.00", "40.00"}, {"1.125", "333.33", "3.75"}, {"0.5", "0.01", "0.00"}};
  for (const auto& c : grupos) EXPECT_EQ(ParteDoGrupo(Dec(c.Taxa), Dec(c.Recebido)), Dec(c.Parte)) << c.Taxa;
  // The shares of an equal split come from the commission rows' rule: 100,00 in three is 99,99.
  EXPECT_EQ(DivideComissao(Dec("100.00"), 3).front(), Dec("33.33"));
  EXPECT_EQ(ValorComissao(Dec("1000.00"), Dec("2.5")), Dec("25.00"));
  EXPECT_EQ(DescricaoComissaoRecebimento(QDate(2026, 3, 9)), QStringLiteral("COMISSÃO PELO RECEBIMENTO - Março"));
}

TEST(RegrasComissao, FiltrosEPeriodosDosRelatorios) {
  EXPECT_EQ(FiltroDescricaoDetalhes(QStringLiteral("D'AVILA")), QStringLiteral("DESCRICAO like 'D''AVILA%'"));
  EXPECT_TRUE(FiltroDescricaoDetalhes(QString()).isEmpty());
  EXPECT_EQ(FiltroPagoDoTexto(QStringLiteral("TODAS")), TFiltroPago::Todas);
  EXPECT_EQ(FiltroPagoDoTexto(QStringLiteral("PAGAS")), TFiltroPago::Pagas);
  EXPECT_EQ(FiltroPagoDoTexto(QStringLiteral("A PAGAR")), TFiltroPago::APagar);
  EXPECT_EQ(TituloTotalDoFiltro(TFiltroPago::Todas), QStringLiteral("TOTAL"));
  EXPECT_EQ(TituloTotalDoFiltro(TFiltroPago::APagar), QStringLiteral("TOTAL A PAGAR"));
  EXPECT_EQ(TituloTotalDoFiltro(TFiltroPago::Pagas), QStringLiteral("TOTAL PAGO"));
  // Every value of the searches is a parameter.
  for (auto m : {TModoBuscaComissao::NumOS, TModoBuscaComissao::Servico, TModoBuscaComissao::Data})
    EXPECT_FALSE(SqlBuscaServicosEfetuados(TTipoServicoEfetuado::Servico, m).contains(QLatin1Char('\'')));
}

template <class T>
class TesteDeEntrada : public TTesteDeComissoes<T> {
 protected:
  using TTesteDeComissoes<T>::db;
  using TTesteDeComissoes<T>::f;
  void escolheFuncionario(int CdFunc) {
    plat::DBLookupCombo* l = f->LKP_Func;
    const QString nome = db->scalar("SELECT NOME FROM FUNCIONARIO WHERE CDFUNC = :C", {{"C", CdFunc}}).asString();
    const int i = l->findText(nome);
    ASSERT_GE(i, 0) << nome.toStdString();
    l->setCurrentIndex(i);
    emit l->activated(i);
  }
  QStringList oferecidos() {
    QStringList l;
    for (int i = 0; i < f->LKP_Func->count(); ++i)
      if (!f->LKP_Func->itemText(i).isEmpty()) l << f->LKP_Func->itemText(i);
    return l;
  }
  plat::Field& campo(const char* Nome) { return f->Tb_servicosEfetuados.FieldByName(QString::fromLatin1(Nome)); }
  std::vector<Decimal> valoresDasPartes() {
    std::vector<Decimal> v;
    plat::ClientDataSet& p = f->Tb_ComissaoServico;
    for (p.First(); !p.Eof(); p.Next()) v.push_back(p.FieldByName(QStringLiteral("VALOR")).AsDecimal());
    return v;
  }
};

class GeraComissao : public TesteDeEntrada<TFrmGeraComissao> {
 protected:
  void SetUp() override {
    TesteDeEntrada::SetUp();
    base(1, 'S', 12, QDate(2026, 3, 2), "TROCA DE OLEO", "80.00", "8.00");
    base(2, 'S', 120, QDate(2026, 3, 3), "ALINHAMENTO", "45.00", "4.50");
    base(3, 'S', 1205, QDate(2026, 1, 3), "ALINHAMENTO", "45.00", "4.50");
    base(4, 'S', 3, QDate(2026, 3, 4), "TROCA DE OLEO", "80.00", "8.00");
    base(5, 'V', 12, QDate(2026, 3, 4), "VENDA PEDIDO Nº 12", "500.00", "12.50");
    parte(1, 1, 1, "8.00");
    parte(2, 4, 1, "4.00", "S");
    parte(3, 4, 2, "4.00");
  }
  // A new row of the service "TROCA DE OLEO" (80,00 at 10 %) for order 77.
  void novaLinha() {
    tecla(Qt::Key_F4);
    ASSERT_TRUE(f->Editando());
    campo("NUMORDEMSERVICO").SetAsInteger(77);
    escolhe(f->LKP_SERVICO, QStringLiteral("TROCA DE OLEO"));
  }
  // Gravar that the database refuses: the one warning, the row still in edit, the base rows and
  // shares as they were (five and three).
  // Returns the reason given after the shared text on the first line.
  QString gravaRecusada(int cdOrdem) {
    ScriptedDialogs d;
    d.expectWarning();
    f->GravarClick();
    EXPECT_EQ(d.count(), 1);
    if (d.count() != 1) return QString();
    EXPECT_TRUE(d.last().text.startsWith(MensagemFalhaGravacao)) << d.last().text.toStdString();
    EXPECT_TRUE(f->Editando());
    EXPECT_EQ(quantos("SELECT COUNT(*) FROM SERVICOSEFETUADOS WHERE NUMORDEMSERVICO = " + std::to_string(cdOrdem)), 0);
    EXPECT_EQ(quantos("SELECT COUNT(*) FROM SERVICOSEFETUADOS"), 5);
    EXPECT_EQ(quantos("SELECT COUNT(*) FROM COMISSAOSERVICOEFETUADO"), 3);
    return d.last().text.section(QChar(13), 0, 0).mid(MensagemFalhaGravacao.size()).trimmed();
  }
};

TEST_F(GeraComissao, AbreNoMesEBuscaPeloComecoDoNumero) {
  abre(true);
  EXPECT_EQ(f->caption(), QStringLiteral("Entrada de Comissão de Serviços"));
  EXPECT_EQ(f->lb_tit->text(), QStringLiteral("ENTRADA DE COMISSÃO DE SERVIÇOS"));
  EXPECT_EQ(f->Edit_DataInicial->date(), QDate(2026, 3, 1));
  // The tab captions in bold white.
  EXPECT_TRUE(f->PageControl->tabBar()->font().bold());
  EXPECT_EQ(f->PageControl->tabBar()->tabTextColor(0), QColor(Qt::white));
  EXPECT_EQ(f->PageControl->tabBar()->tabTextColor(1), QColor(Qt::white));
  EXPECT_EQ(f->Tb_servicosEfetuados.RecordCount(), 3);  // the service rows of March only
  EXPECT_EQ(f->lb_TotalServico->text(), QStringLiteral("TOTAL SERVIÇOS: R$ 205,00"));
  EXPECT_EQ(f->lb_TotalComissao->text(), QStringLiteral("TOTAL COMISSÃO: R$ 20,50"));
  f->Busca->cmb_filtro->setCurrentIndex(0);
  f->Busca->cmb_filtroCloseUp();
  EXPECT_TRUE(f->Busca->Edit_NumBusca->isVisibleTo(f));
  {
    ScriptedDialogs d;
    d.expectInformation();
    f->LocalizarClick();
    EXPECT_EQ(d.last().text, QStringLiteral("Digite o Nº da Ordem de Serviço"));
  }
  // Only digits can be typed into the number.
  f->Busca->Edit_NumBusca->setFocus();
  QTest::keyClicks(f->Busca->Edit_NumBusca, "1x2");
  EXPECT_EQ(f->Busca->Edit_NumBusca->text(), "12");
  f->LocalizarClick();
  EXPECT_EQ(f->Tb_servicosEfetuados.RecordCount(), 3);  // 12, 120 and 1205; not the sale of order 12
  EXPECT_EQ(f->Tb_servicosEfetuados.FieldByName("NUMORDEMSERVICO").AsInteger(), 12);
  EXPECT_EQ(f->lb_TotalServico->text(), QStringLiteral("TOTAL SERVIÇOS: R$ 170,00"));
  EXPECT_EQ(f->lb_TotalComissao->text(), QStringLiteral("TOTAL COMISSÃO: R$ 17,00"));
  EXPECT_EQ(f->Tb_ComissaoServico.RecordCount(), 1);
  // By service in a period.
  f->Busca->cmb_filtro->setCurrentIndex(1);
  f->Busca->cmb_filtroCloseUp();
  escolhe(f->Busca->lkp_BuscaServico, QStringLiteral("ALINHAMENTO"));
  EXPECT_EQ(f->Busca->Edit_DescricaoBusca->text(), "ALINHAMENTO");
  {
    ScriptedDialogs d;
    d.expectInformation();
    f->LocalizarClick();
    EXPECT_EQ(d.last().text, QStringLiteral("Escolha o Serviço, a Data Inicial e Data Final"));
  }
  f->Edit_DataInicial->setDate(QDate(2026, 1, 1));
  f->Edit_DataFinal->setDate(QDate(2026, 3, 31));
  f->LocalizarClick();
  EXPECT_EQ(f->Tb_servicosEfetuados.RecordCount(), 2);
  EXPECT_EQ(f->lb_TotalServico->text(), QStringLiteral("TOTAL SERVIÇOS: R$ 90,00"));
}

TEST_F(GeraComissao, LinhaNovaSoSeGravaNoGravarEComTodasAsPartes) {
  abre(true);
  novaLinha();
  EXPECT_EQ(campo("DESCRICAO").AsString(), "TROCA DE OLEO");
  EXPECT_EQ(campo("CDTIPO").AsInteger(), 1);
  EXPECT_EQ(campo("VALSERVICO").AsDecimal(), Dec("80"));
  EXPECT_EQ(campo("VALCOMISSAO").AsDecimal(), Dec("8"));
  EXPECT_EQ(campo("DTSERVICO").AsDate(), QDate(2026, 3, 10));
  EXPECT_EQ(f->Edit_TotServico->text(), QStringLiteral("R$ 80,00"));
  EXPECT_EQ(f->Edit_TotComissao->text(), QStringLiteral("R$ 8,00"));
  escolheFuncionario(1);
  escolheFuncionario(2);
  EXPECT_EQ(valoresDasPartes(), (std::vector<Decimal>{Dec("4"), Dec("4")}));
  // Nothing reaches the database before Gravar: no base row, no share.
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM SERVICOSEFETUADOS WHERE NUMORDEMSERVICO = 77"), 0);
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM COMISSAOSERVICOEFETUADO"), 3);
  f->GravarClick();
  EXPECT_FALSE(f->Editando());
  const int cd = int(db->scalar("SELECT CDSERVICOEFETUADO FROM SERVICOSEFETUADOS WHERE NUMORDEMSERVICO = 77").asInt());
  EXPECT_EQ(cd, 6);
  EXPECT_EQ(partesDe(cd), "1:4.00:N 2:4.00:N");
  EXPECT_EQ(db->scalar("SELECT VALORSERVICOFUNC FROM SERVICOSEFETUADOS WHERE CDSERVICOEFETUADO = 6").asDecimal(), Dec("40"));
  // The employees' unpaid commission follows the save.
  EXPECT_EQ(totComissao(1), Dec("12"));
  EXPECT_EQ(totComissao(2), Dec("8"));
  EXPECT_EQ(f->lb_TotalServico->text(), QStringLiteral("TOTAL SERVIÇOS: R$ 285,00"));
}

TEST_F(GeraComissao, CancelarOuFecharComSimNaoDeixaNada) {
  abre(true);
  novaLinha();
  escolheFuncionario(1);
  f->CancelarClick();
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM SERVICOSEFETUADOS"), 5);
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM COMISSAOSERVICOEFETUADO"), 3);
  EXPECT_EQ(f->Tb_servicosEfetuados.RecordCount(), 3);
  novaLinha();
  escolheFuncionario(2);
  {
    ScriptedDialogs d;
    d.expect(DialogKind::Information, DialogResult::No);
    f->close();
    Libera();
    ASSERT_TRUE(f);
    EXPECT_EQ(d.last().text, PerguntaCancelaAlteracoes);
    EXPECT_TRUE(f->Editando());
    d.expect(DialogKind::Information, DialogResult::Yes);
    f->close();
    Libera();
  }
  EXPECT_FALSE(f);
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM SERVICOSEFETUADOS"), 5);
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM COMISSAOSERVICOEFETUADO"), 3);
}

TEST_F(GeraComissao, ReparteAoIncluirERemoverEPerguntaQuandoNaoFecha) {
  base(7, 'S', 40, QDate(2026, 3, 5), "REVISAO ELETRICA", "900.00", "90.00");
  parte(7, 7, 1, "45.00");
  parte(8, 7, 2, "45.00");
  abre(true);
  ASSERT_TRUE(f->Tb_servicosEfetuados.Locate("CDSERVICOEFETUADO", 7));
  f->AlterarClick();
  ASSERT_TRUE(f->Alterando());
  EXPECT_EQ(oferecidos(), QStringList{QStringLiteral("CARLOS")});  // the mechanics not yet sharing
  escolheFuncionario(3);
  EXPECT_EQ(valoresDasPartes(), (std::vector<Decimal>{Dec("30"), Dec("30"), Dec("30")}));
  EXPECT_TRUE(oferecidos().isEmpty());
  {
    ScriptedDialogs d;
    d.expect(DialogKind::Confirmation, DialogResult::Yes);
    f->Tb_ComissaoServico.Last();
    f->RemoverFuncClick();
    EXPECT_EQ(d.last().text, QStringLiteral("Deseja realmente remover este funcionário ???"));
  }
  EXPECT_EQ(valoresDasPartes(), (std::vector<Decimal>{Dec("45"), Dec("45")}));
  // 100,00 in three shares: 33,33, 33,33 and the last 33,34, adding up to the commission, so the
  // save asks nothing.
  campo("VALSERVICO").SetAsDecimal(Dec("1000"));
  campo("CDTIPO").SetAsInteger(2);
  f->Edit_TotServicoExit();
  EXPECT_EQ(campo("VALCOMISSAO").AsDecimal(), Dec("25"));
  campo("CDTIPO").SetAsInteger(1);
  f->Lkp_TipoExit();
  EXPECT_EQ(campo("VALCOMISSAO").AsDecimal(), Dec("100"));
  escolheFuncionario(3);
  EXPECT_EQ(valoresDasPartes(), (std::vector<Decimal>{Dec("33.33"), Dec("33.33"), Dec("33.34")}));
  EXPECT_TRUE(f->ConfereTotalComissao());
  f->GravarClick();
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(partesDe(7), "1:33.33:N 2:33.33:N 3:33.34:N");
  EXPECT_EQ(db->scalar("SELECT VALCOMISSAO FROM SERVICOSEFETUADOS WHERE CDSERVICOEFETUADO = 7").asDecimal(), Dec("100"));
  EXPECT_EQ(db->scalar("SELECT VALORSERVICOFUNC FROM SERVICOSEFETUADOS WHERE CDSERVICOEFETUADO = 7").asDecimal(),
            Dec("333.33"));
  EXPECT_EQ(totComissao(3), Dec("33.34"));
}

TEST_F(GeraComissao, EscolhaDeMecanicosERecusas) {
  abre(true);
  novaLinha();
  // Mechanics only: not dismissed, of function type 'ME'.
  EXPECT_EQ(oferecidos(), (QStringList{QStringLiteral("ANA"), QStringLiteral("BRUNO"), QStringLiteral("CARLOS")}));
  campo("VALSERVICO").SetAsInteger(0);
  {
    ScriptedDialogs d;
    d.expectInformation();
    escolheFuncionario(1);
    EXPECT_EQ(d.last().text, QStringLiteral("Escolha o serviço e valor primeiramnete !!!"));
  }
  EXPECT_TRUE(f->Tb_ComissaoServico.IsEmpty());
  {
    ScriptedDialogs d;
    d.expectWarning();
    f->Edit_TotServicoExit();
    EXPECT_EQ(d.last().text, QStringLiteral("O valor do total do serviço tem que ser maior que 0 (ZERO) !!!"));
    campo("DESCRICAO").SetAsString(QString());
    d.expectInformation();
    f->Edit_TotServicoExit();
    EXPECT_EQ(d.last().text, QStringLiteral("Escolha o Serviço e o Tipo primeiramnete !!!"));
    // Gravar without the number, the service or a mechanic.
    d.expectWarning();
    f->GravarClick();
    EXPECT_EQ(d.last().text, QStringLiteral("Preencha os campos! (( O Numero Ordem Serviço, a Escolha do Servico ou a Escolha do Funcionarios))"));
  }
  // A description typed equal to a registered service fills its code and price, the type stays.
  campo("CDTIPO").SetAsInteger(3);
  campo("DESCRICAO").SetAsString(QStringLiteral("ALINHAMENTO"));
  f->EDIT_DESCRICAOExit();
  EXPECT_EQ(campo("CDSERVICO").AsInteger(), 2);
  EXPECT_EQ(campo("VALSERVICO").AsDecimal(), Dec("45"));
  EXPECT_EQ(campo("CDTIPO").AsInteger(), 3);
  EXPECT_EQ(campo("VALCOMISSAO").AsDecimal(), Dec("9"));
  campo("QUANTIDADE").SetAsInteger(3);
  f->edit_quantExit();
  EXPECT_EQ(campo("VALSERVICO").AsDecimal(), Dec("135"));
  EXPECT_EQ(campo("VALCOMISSAO").AsDecimal(), Dec("27"));
  // Choosing the service from the list takes its type too.
  escolhe(f->LKP_SERVICO, QStringLiteral("TROCA DE OLEO"));
  EXPECT_EQ(campo("CDTIPO").AsInteger(), 1);
  EXPECT_EQ(campo("VALSERVICO").AsDecimal(), Dec("240"));
  f->CancelarClick();

  // A row with one paid share can be neither altered nor deleted.
  ASSERT_TRUE(f->Tb_servicosEfetuados.Locate("CDSERVICOEFETUADO", 4));
  ScriptedDialogs d;
  d.expectError();
  f->AlterarClick();
  EXPECT_EQ(d.last().text, QStringLiteral("Impossivel Alterar! Esta Comissão já foi paga a um funcionário !!!"));
  EXPECT_FALSE(f->Editando());
  d.expectError();
  f->DeletarClick();
  EXPECT_EQ(d.last().text, QStringLiteral("Impossivel Apagar! Esta Comissão já foi paga a um funcionário !!!"));
  EXPECT_EQ(partesDe(4), "1:4.00:S 2:4.00:N");
  // A row with its shares is deleted whole.
  ASSERT_TRUE(f->Tb_servicosEfetuados.Locate("CDSERVICOEFETUADO", 1));
  d.expect(DialogKind::Confirmation, DialogResult::No);
  f->DeletarClick();
  EXPECT_EQ(d.last().text, "Deseja realmente deletar o registro ???");
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM SERVICOSEFETUADOS WHERE CDSERVICOEFETUADO = 1"), 1);
  d.expect(DialogKind::Confirmation, DialogResult::Yes);
  f->DeletarClick();
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM SERVICOSEFETUADOS WHERE CDSERVICOEFETUADO = 1"), 0);
  EXPECT_EQ(partesDe(1), "");
  EXPECT_EQ(totComissao(1), Dec("0"));
  EXPECT_EQ(f->Tb_servicosEfetuados.RecordCount(), 2);
}

TEST_F(GeraComissao, GravacaoRecusadaNaTerceiraParteNaoGuardaNadaEGravaDepoisInteira) {
  // The database refuses a share of CARLOS while the mark is there.
  db->executeRaw("CREATE TABLE TESTE_RECUSA (X INTEGER)");
  db->executeRaw("CREATE EXCEPTION E_TESTE_RECUSA 'recusada'");
  db->executeRaw(
      "CREATE TRIGGER TESTE_RECUSA_PARTE FOR COMISSAOSERVICOEFETUADO BEFORE INSERT AS BEGIN "
      "IF (NEW.CDFUNC = 3 AND EXISTS (SELECT 1 FROM TESTE_RECUSA)) THEN EXCEPTION E_TESTE_RECUSA; END");
  db->execute("INSERT INTO TESTE_RECUSA (X) VALUES (1)");
  abre(true);
  novaLinha();
  for (int cd : {1, 2, 3}) escolheFuncionario(cd);
  campo("VALSERVICO").SetAsDecimal(Dec("90"));
  f->Edit_TotServicoExit();
  gravaRecusada(77);
  EXPECT_EQ(totComissao(1), Dec("8"));
  EXPECT_EQ(f->Tb_ComissaoServico.RecordCount(), 3);
  EXPECT_EQ(campo("NUMORDEMSERVICO").AsInteger(), 77);
  db->execute("DELETE FROM TESTE_RECUSA");
  f->GravarClick();
  EXPECT_FALSE(f->Editando());
  const int cd = int(db->scalar("SELECT CDSERVICOEFETUADO FROM SERVICOSEFETUADOS WHERE NUMORDEMSERVICO = 77").asInt());
  EXPECT_EQ(partesDe(cd), "1:3.00:N 2:3.00:N 3:3.00:N");
}

TEST_F(GeraComissao, TextoForaDoLatin1ENumeroQueNaoENumero) {
  abre(true);
  novaLinha();
  escolheFuncionario(1);
  // A number that is no whole number in range: a clear message, the row keeps what it had.
  {
    ScriptedDialogs d;
    f->Edit_Numero->setFocus();
    f->Edit_Numero->selectAll();
    QTest::keyClicks(f->Edit_Numero, "99999999999");
    d.expectError();
    f->EDIT_DESCRICAO->setFocus();
    EXPECT_EQ(d.count(), 1);
    EXPECT_EQ(campo("NUMORDEMSERVICO").AsInteger(), 77);
    EXPECT_EQ(campo("DESCRICAO").AsString(), "TROCA DE OLEO");
  }
  // A character the database cannot hold: the warning once, nothing stored, still in edit.
  campo("DESCRICAO").SetAsString(QStringLiteral("TROCA \u2603"));
  const QString motivo = gravaRecusada(77);
  EXPECT_TRUE(motivo.startsWith(QStringLiteral("Um texto"))) << motivo.toStdString();
  EXPECT_TRUE(motivo.endsWith(
      QStringLiteral("tem caractere que o Banco de Dados não aceita (somente os caracteres do Latin-1).")))
      << motivo.toStdString();
  campo("DESCRICAO").SetAsString(QStringLiteral("TROCA DE ÓLEO"));
  f->GravarClick();
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM SERVICOSEFETUADOS WHERE NUMORDEMSERVICO = 77"), 1);
}

TEST_F(GeraComissao, QuantidadeValorOuDataQueNaoServemTemMensagemEAsLinhasFicam) {
  abre(true);
  novaLinha();
  escolheFuncionario(1);
  const auto digita = [&](QWidget* w, const char* texto) {
    ScriptedDialogs d;
    w->setFocus();
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, QString::fromUtf8(texto));
    d.expectError();
    f->EDIT_DESCRICAO->setFocus();
    EXPECT_EQ(d.count(), 1) << texto;
    if (d.count() == 1) {
      EXPECT_TRUE(d.last().text.contains(QString::fromUtf8(texto), Qt::CaseInsensitive)) << d.last().text.toStdString();
    }
    // The row keeps what it had, the typed text stays in the edit for correction.
    EXPECT_TRUE(f->Editando());
    EXPECT_EQ(campo("DTSERVICO").AsDate(), QDate(2026, 3, 10));
    EXPECT_EQ(campo("VALSERVICO").AsDecimal(), Dec("80"));
  };
  digita(f->edit_quant, "2x");
  // The value edit takes no letters at all: what it holds stays a number.
  {
    ScriptedDialogs d;
    f->Edit_TotServico->setFocus();
    QTest::keyClick(f->Edit_TotServico, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f->Edit_TotServico, "abc");
    f->EDIT_DESCRICAO->setFocus();
    EXPECT_EQ(d.count(), 0);
    EXPECT_EQ(campo("VALSERVICO").AsDecimal(), Dec("80"));
  }
  digita(f->Edit_Data, "31/02/2026");
  EXPECT_EQ(partesDe(1), "1:8.00:N");
  f->GravarClick();
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(db->scalar("SELECT VALSERVICO FROM SERVICOSEFETUADOS WHERE NUMORDEMSERVICO = 77").asDecimal(), Dec("80"));
}

TEST_F(GeraComissao, FolhaFechadaEntreAlterarEGravarRecusaAGravacao) {
  abre(true);
  ASSERT_TRUE(f->Tb_servicosEfetuados.Locate("CDSERVICOEFETUADO", 1));
  f->AlterarClick();
  ASSERT_TRUE(f->Editando());
  escolheFuncionario(2);
  // Another workstation closes a payroll that pays ANA's share meanwhile.
  plat::Connection outra = plat::Connection::attach(db.options());
  outra.execute("UPDATE COMISSAOSERVICOEFETUADO SET PAGO = 'S', DTPGTO = '2026-03-10' WHERE CDSERVICOEFETUADO = 1");
  ScriptedDialogs d;
  d.expectError();
  f->GravarClick();
  EXPECT_EQ(d.count(), 1);
  EXPECT_EQ(d.last().text, QStringLiteral("Impossivel Alterar! Esta Comissão já foi paga a um funcionário !!!"));
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(partesDe(1), "1:8.00:S");
  // The window shows the row as it stands now.
  EXPECT_EQ(f->Tb_ComissaoServico.RecordCount(), 1);
  EXPECT_EQ(f->Tb_ComissaoServico.FieldByName("PAGO").AsString(), "S");
}

TEST_F(GeraComissao, ChaveTomadaPorOutraEstacaoLevaAProxima) {
  abre(true);
  novaLinha();
  EXPECT_EQ(campo("CDSERVICOEFETUADO").AsInteger(), 6);
  escolheFuncionario(1);
  // Another workstation stores a base row with the key proposed here.
  plat::Connection outra = plat::Connection::attach(db.options());
  outra.execute("INSERT INTO SERVICOSEFETUADOS (CDSERVICOEFETUADO, DESCRICAO, CDSERVICO, NUMORDEMSERVICO, DTSERVICO, "
                "VALSERVICO, VALCOMISSAO) VALUES (6, 'OUTRA ESTACAO', 1, 99, '2026-03-10', 10, 1)");
  f->GravarClick();
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(db->scalar("SELECT CDSERVICOEFETUADO FROM SERVICOSEFETUADOS WHERE NUMORDEMSERVICO = 77").asInt(), 7);
  EXPECT_EQ(partesDe(7), "1:8.00:N");
  EXPECT_EQ(partesDe(6), "");
}

TEST_F(GeraComissao, ImpressaoComTitulosSelecaoETotais) {
  abre(true);
  f->ImprimirClick();
  ASSERT_TRUE(visto);
  EXPECT_EQ(relatorio, "TFrmImpComissaoServico");
  const QString t = textoVisto();
  for (const char* s : {"NORVANE - OFICINA TESTE", "Data 10/03/2026", "RELATÓRIO DE COMISSÕES DE SERVIÇOS",
                        "Inicio: 01/03/2026 Fim: 10/03/2026", "ORD. SERV.", "VAL SERVIÇO", "VAL COMISSÃO", "TROCA DE OLEO",
                        "ALINHAMENTO", "TOTAL SERVIÇO:", "R$ 205,00", "TOTAL COMISSÃO:", "R$ 20,50"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
  EXPECT_FALSE(t.contains(QStringLiteral("Serviço:")));
  // By number: the number, no dates.
  f->Busca->cmb_filtro->setCurrentIndex(0);
  f->Busca->cmb_filtroCloseUp();
  f->Busca->Edit_NumBusca->setText(QStringLiteral("3"));
  f->LocalizarClick();
  f->ImprimirClick();
  const QString n = textoVisto();
  EXPECT_TRUE(n.contains(QStringLiteral("Nº O.S.: 3"))) << n.toStdString();
  EXPECT_FALSE(n.contains(QStringLiteral("Inicio:")));
  // An empty list prints nothing.
  f->Busca->Edit_NumBusca->setText(QStringLiteral("999"));
  f->LocalizarClick();
  ScriptedDialogs d;
  d.expectInformation();
  f->ImprimirClick();
  EXPECT_EQ(d.last().text, QStringLiteral("Não existem dados para impressão !!!"));
}

// ---- Sales

class GeraComissaoVenda : public TesteDeEntrada<TFrmGeraComissaoVenda> {
 protected:
  void SetUp() override {
    TesteDeEntrada::SetUp();
    // A manifest's row: the order number in both; one paid share.
    base(1, 'V', 31, QDate(2026, 3, 6), "VENDA PEDIDO Nº 31", "400.00", "10.00");
    parte(1, 1, 5, "10.00", "S");
    base(2, 'S', 31, QDate(2026, 3, 6), "TROCA DE OLEO", "80.00", "8.00");
  }
};

TEST_F(GeraComissaoVenda, VendaDigitadaMostraSeuNumeroEReparteEntreVendedores) {
  abre(true);
  EXPECT_EQ(f->caption(), QStringLiteral("Entrada de Comissão de Vendas"));
  EXPECT_EQ(f->lb_tit->text(), QStringLiteral("ENTRADA DE COMISSÃO DE VENDAS"));
  EXPECT_EQ(f->Grid->columnTitle("NUMPEDIDO"), QStringLiteral("Nº PEDIDO"));
  EXPECT_EQ(f->Tb_servicosEfetuados.RecordCount(), 1);
  EXPECT_EQ(f->lb_TotalServico->text(), "TOTAL VENDAS: R$ 400,00");
  tecla(Qt::Key_F4);
  EXPECT_EQ(oferecidos(), (QStringList{QStringLiteral("EVA"), QStringLiteral("FABIO"), QStringLiteral("IVO")}));
  {
    ScriptedDialogs d;
    d.expectInformation();
    escolheFuncionario(5);
    EXPECT_EQ(d.last().text, "Digite o valor primeiramnete !!!");
  }
  campo("CDPEDIDOVENDA").SetAsInteger(4321);
  campo("DESCRICAO").SetAsString(QStringLiteral("venda balcao"));
  campo("CDTIPO").SetAsInteger(2);
  campo("VALSERVICO").SetAsDecimal(Dec("1000"));
  f->Edit_TotServicoExit();
  EXPECT_EQ(campo("VALCOMISSAO").AsDecimal(), Dec("25"));
  escolheFuncionario(5);
  escolheFuncionario(6);
  EXPECT_EQ(valoresDasPartes(), (std::vector<Decimal>{Dec("12.50"), Dec("12.50")}));
  f->GravarClick();
  EXPECT_FALSE(f->Editando());
  const auto r = db->queryOne("SELECT CDSERVICOEFETUADO, DESCRICAO, NUMORDEMSERVICO, VALORSERVICOFUNC FROM SERVICOSEFETUADOS "
                              "WHERE CDPEDIDOVENDA = 4321");
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)[1].asString(), "VENDA BALCAO");
  EXPECT_TRUE((*r)[2].isNull());  // the typed number stays in CDPEDIDOVENDA only
  EXPECT_EQ((*r)[3].asDecimal(), Dec("500"));
  EXPECT_EQ(partesDe(int((*r)[0].asInt())), "5:12.50:N 6:12.50:N");
  // The list shows the typed order number, and the manifest's row its own.
  ASSERT_TRUE(f->Tb_servicosEfetuados.Locate("CDPEDIDOVENDA", 4321));
  EXPECT_EQ(f->Tb_servicosEfetuados.FieldByName("NUMPEDIDO").AsInteger(), 4321);
  ASSERT_TRUE(f->Tb_servicosEfetuados.Locate("CDSERVICOEFETUADO", 1));
  EXPECT_EQ(f->Tb_servicosEfetuados.FieldByName("NUMPEDIDO").AsInteger(), 31);
  f->ImprimirClick();
  const QString t = textoVisto();
  for (const char* s : {"RELATÓRIO DE COMISSÕES DE VENDAS", "Nº PEDIDO", "VALOR VENDA", "4321", "VENDA BALCAO",
                        "TOTAL VENDAS:", "R$ 1.400,00", "R$ 35,00"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
  // The manifest's row with a paid share is closed here.
  ScriptedDialogs d;
  d.expectError();
  f->AlterarClick();
  EXPECT_EQ(d.last().text, QStringLiteral("Impossivel Alterar! Esta Comissão já foi paga a um funcionário !!!"));
  d.expectError();
  f->DeletarClick();
  EXPECT_EQ(d.last().text, QStringLiteral("Impossivel Apagar! Esta Comissão já foi paga a um funcionário !!!"));
}

TEST_F(GeraComissaoVenda, PeriodoSemVendasETituloQueBusca) {
  abre(true);
  f->Edit_DataInicial->setDate(QDate(2026, 2, 1));
  f->Edit_DataFinal->setDate(QDate(2026, 2, 28));
  f->LocalizarClick();
  EXPECT_TRUE(f->Tb_servicosEfetuados.IsEmpty());
  EXPECT_EQ(f->lb_TotalServico->text(), "TOTAL VENDAS: R$ 0,00");
  EXPECT_EQ(f->lb_TotalComissao->text(), QStringLiteral("TOTAL COMISSÃO: R$ 0,00"));
  ScriptedDialogs d;
  d.expectInformation();
  f->ImprimirClick();
  EXPECT_EQ(d.last().text, QStringLiteral("Não existem dados para impressão !!!"));
  f->Edit_DataInicial->setDate(QDate());
  d.expectInformation();
  f->LocalizarClick();
  EXPECT_EQ(d.last().text, "Escolha A Data Inicial e Data Final");
  EXPECT_EQ(f->Grid->columnTitle("DESCRICAO"), QStringLiteral("DESCRIÇÃO  *"));
}

}  // namespace
