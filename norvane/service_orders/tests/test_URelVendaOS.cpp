// The service-order report on a real database: the condition of the search as a plain function,
// the dates with and without an employee, the numbers with the employee ignored, the refusals of
// an incomplete range and of a number that is not whole, an order without a form of payment in the
// grand total and in no totals line, the order after a title click, the two kinds of range that
// exclude each other, and both printouts read back with pdftotext.
#include <QTabBar>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "ServicoDeTeste.h"
#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/tests/ImpressaoQt.h"
#include "norvane/service_orders/UImpRelVendaOS.h"
#include "norvane/service_orders/UImpRelVendaOSFormaPag.h"
#include "norvane/service_orders/URelVendaOS.h"
#include "norvane/service_orders/U_RelVendaOS.h"
#include "platform/print/LayoutOutput.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/PageControl.h"

namespace {

class RelVendaOS : public TesteDeServico {
 protected:
  void SetUp() override {
    TesteDeServico::SetUp();
    Banco().execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME) VALUES (11, 'ANA')");
    Banco().execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME) VALUES (12, 'BRUNO')");
    Banco().execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME, DTDEMISSAO) VALUES (13, 'CARLOS', '2026-01-10')");
    Banco().execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (1, 'DINHEIRO', 'D')");
    Banco().execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (2, 'CARTAO', 'C')");
    Banco().execute("INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (1, 'JOAO')");
    Banco().execute("INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (2, 'MARIA')");
    Ordem(201, QDate(2026, 12, 14), 11, 1, 1, "100", "S");
    Ordem(202, QDate(2026, 12, 14), 12, 2, 2, "50", "N");
    Ordem(203, QDate(2026, 12, 14), 11, 0, 2, "25", nullptr);  // no form of payment
    Ordem(204, QDate(2026, 12, 10), 12, 1, 1, "10", "S");
    Ordem(205, QDate(2026, 12, 1), 11, 2, 1, "5", "S");
  }
  void Ordem(int Cd, const QDate& Data, int Func, int Forma, int Cliente, const char* Valor, const char* Efetivado) {
    Banco().execute(
        "INSERT INTO ORDEMSERVICO (CDORDEMSERVICO, DATA, CDFUNC, CDFORMAPAGDITO, CDCLIENTE, VALORCDESC, EFETIVADO)"
        " VALUES (:C, :D, :F, :P, :K, :V, :E)",
        {{"C", Cd},
         {"D", Data},
         {"F", Func},
         {"P", Forma ? plat::Value(Forma) : plat::Value()},
         {"K", Cliente},
         {"V", Valor},
         {"E", Efetivado ? plat::Value(Efetivado) : plat::Value()}});
  }
  static std::vector<int> Numeros(plat::ClientDataSet& ds) {
    std::vector<int> r;
    for (ds.First(); !ds.Eof(); ds.Next()) r.push_back(ds.FieldByName(QStringLiteral("NUMOS")).AsInteger());
    return r;
  }
  static QStringList Totais(plat::ClientDataSet& ds) {
    QStringList r;
    for (ds.First(); !ds.Eof(); ds.Next())
      r << ds.FieldByName(QStringLiteral("DESCRICAO")).AsString() + '=' + ds.FieldByName(QStringLiteral("SUM")).DisplayText();
    return r;
  }
  static void Funcionario(TFrmRelVendaOS& f, int Cd) {
    f.edit_funcionario->setCurrentIndex(f.edit_funcionario->findData(Cd));
  }
  QString TextoDoPdf(const plat::LayoutDocument& Doc) {
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("relatorio.pdf"));
    plat::LayoutOutput::writePdf(Doc, pdf);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }
};

}  // namespace

TEST(RelVendaOSCondicao, ConstroiACondicaoDaFaixa) {
  const QDate d1(2026, 12, 1), d2(2026, 12, 14);
  const struct {
    const char* Caso;
    TFaixaRelVendaOS Faixa;
    TTipoFaixaOS Tipo;
    const char* Where;
    int Campo;
  } casos[] = {
      {"datas", {d1, d2, "", "", 0}, TTipoFaixaOS::Datas, "O.DATA BETWEEN :PINICIO AND :PFIM", -1},
      {"datas e funcionario", {d1, d2, "", "", 7}, TTipoFaixaOS::Datas,
       "O.DATA BETWEEN :PINICIO AND :PFIM AND O.CDFUNC = :PCDFUNC", -1},
      {"datas valem sobre numeros", {d1, d2, "1", "9", 7}, TTipoFaixaOS::Datas,
       "O.DATA BETWEEN :PINICIO AND :PFIM AND O.CDFUNC = :PCDFUNC", -1},
      {"numeros sem funcionario", {QDate(), QDate(), " 3 ", "8", 7}, TTipoFaixaOS::Numeros,
       "O.CDORDEMSERVICO BETWEEN :PNUMINICIAL AND :PNUMFINAL", -1},
      {"so uma data", {d1, QDate(), "", "", 0}, TTipoFaixaOS::Incompleta, "", -1},
      {"so um numero", {QDate(), QDate(), "3", "", 0}, TTipoFaixaOS::Incompleta, "", -1},
      {"nada", {}, TTipoFaixaOS::Incompleta, "", -1},
      {"letra no inicial", {QDate(), QDate(), "12a", "20", 0}, TTipoFaixaOS::NumeroInvalido, "", 0},
      {"fracao no final", {QDate(), QDate(), "12", "2,5", 0}, TTipoFaixaOS::NumeroInvalido, "", 1},
      {"fora do latin-1", {QDate(), QDate(), "12", "✓", 0}, TTipoFaixaOS::NumeroInvalido, "", 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    const TCondicaoRelVendaOS r = CondicaoRelVendaOS(c.Faixa);
    EXPECT_EQ(r.Tipo, c.Tipo);
    EXPECT_EQ(r.Where, QString::fromLatin1(c.Where));
    EXPECT_EQ(r.CampoInvalido, c.Campo);
  }
  const TCondicaoRelVendaOS n = CondicaoRelVendaOS({QDate(), QDate(), " 3 ", "8", 7});
  ASSERT_EQ(n.Parametros.size(), 2u);
  EXPECT_EQ(n.Parametros[0].second.asInt(), 3);
  EXPECT_EQ(n.Parametros[1].second.asInt(), 8);
  // The three queries share the one condition.
  for (const QString& sql : {SqlListaRelVendaOS(n), SqlTotaisFormaPagRelVendaOS(n), SqlTotalGeralRelVendaOS(n)})
    EXPECT_TRUE(sql.contains(QStringLiteral("WHERE O.CDORDEMSERVICO BETWEEN :PNUMINICIAL AND :PNUMFINAL"))) << sql.toStdString();
}

TEST_F(RelVendaOS, AberturaHojeSemFormaDePagamentoSoNoTotalGeral) {
  TFrmRelVendaOS f(&Banco());
  EXPECT_EQ(f.EDIT_DTinicio->date(), QDate(2026, 12, 14));
  EXPECT_EQ(f.Edit_Dtfinal->date(), QDate(2026, 12, 14));
  EXPECT_EQ(Numeros(f.TB_OS), (std::vector<int>{201, 202, 203}));
  EXPECT_EQ(f.LB_TOTGERAL->text(), QStringLiteral("R$ 175,00"));
  EXPECT_EQ(Totais(f.TB_CONSULTAVenFP), (QStringList{QStringLiteral("CARTAO=50,00"), QStringLiteral("DINHEIRO=100,00")}));
  // The order without a form of payment is listed, whatever its state.
  ASSERT_TRUE(f.TB_OS.Locate(QStringLiteral("NUMOS"), 203));
  EXPECT_TRUE(f.TB_OS.FieldByName(QStringLiteral("DESCRICAO")).IsNull());
  EXPECT_EQ(f.TB_OS.FieldByName(QStringLiteral("CLIENTE")).AsString(), QStringLiteral("MARIA"));
  EXPECT_EQ(f.TB_OS.FieldByName(QStringLiteral("VENDEDOR")).AsString(), QStringLiteral("ANA"));
  EXPECT_EQ(f.TB_OS.FieldByName(QStringLiteral("TIPO")).AsString(), QStringLiteral("OS"));
  // The employees offered: those not dismissed, by name.
  QStringList nomes;
  for (int i = 0; i < f.edit_funcionario->count(); ++i) nomes << f.edit_funcionario->itemText(i);
  EXPECT_EQ(nomes, (QStringList{QString(), QStringLiteral("ANA"), QStringLiteral("BRUNO")}));
  EXPECT_EQ(f.PageControl1->tabText(0), QStringLiteral("      VENDAS      "));
  EXPECT_EQ(f.PageControl1->tabText(1), QStringLiteral("      TOTALIZAR      "));
  EXPECT_EQ(f.PageControl1->tabBar()->tabTextColor(1), QColor(Qt::white));  // over the skin's colours
  EXPECT_EQ(dialogos->count(), 0);
}

TEST_F(RelVendaOS, PesquisasPorDatasENumeros) {
  TFrmRelVendaOS f(&Banco());
  const struct {
    const char* Caso;
    QDate Inicio, Fim;
    const char *NumInicial, *NumFinal;
    int Func;
    std::vector<int> Esperadas;
    const char* Total;
    QStringList Formas;
  } casos[] = {
      {"datas com funcionario", {2026, 12, 10}, {2026, 12, 14}, "", "", 12, {204, 202}, "R$ 60,00",
       {"CARTAO=50,00", "DINHEIRO=10,00"}},
      {"datas sem funcionario", {2026, 12, 1}, {2026, 12, 10}, "", "", 0, {205, 204}, "R$ 15,00",
       {"CARTAO=5,00", "DINHEIRO=10,00"}},
      {"numeros ignoram o funcionario", QDate(), QDate(), "202", "204", 11, {204, 202, 203}, "R$ 85,00",
       {"CARTAO=50,00", "DINHEIRO=10,00"}},
      {"datas invertidas", {2026, 12, 14}, {2026, 12, 1}, "", "", 0, {}, "R$ 0,00", {}},
      {"numeros invertidos", QDate(), QDate(), "204", "202", 0, {}, "R$ 0,00", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    f.EDIT_DTinicio->setDate(c.Inicio);
    f.Edit_Dtfinal->setDate(c.Fim);
    f.Edit_N_inicial->setText(QString::fromLatin1(c.NumInicial));
    f.Edit_N_Final->setText(QString::fromLatin1(c.NumFinal));
    Funcionario(f, c.Func);
    EXPECT_TRUE(f.PesquisarClick());
    EXPECT_EQ(Numeros(f.TB_OS), c.Esperadas);
    EXPECT_EQ(f.LB_TOTGERAL->text(), QString::fromLatin1(c.Total));
    EXPECT_EQ(Totais(f.TB_CONSULTAVenFP), c.Formas);
  }
  EXPECT_EQ(dialogos->count(), 0);
}

TEST_F(RelVendaOS, RecusasDaFaixa) {
  TFrmRelVendaOS f(&Banco());
  f.show();
  const std::vector<int> antes = Numeros(f.TB_OS);
  // Incomplete range.
  f.EDIT_DTinicio->setDate(QDate());
  f.Edit_N_inicial->setText(QStringLiteral("201"));
  dialogos->expectInformation();
  EXPECT_FALSE(f.PesquisarClick());
  EXPECT_EQ(dialogos->last().text,
            QStringLiteral(" Digite as Datas [Inicial,Final] ou os Númemros da OS [Nº Inical,Nº Final] !"));
  // A number that is not whole: its own message, the focus on the field, the lists untouched.
  for (auto [inicial, final, campo] : {std::tuple{"12a", "300", 0}, std::tuple{"200", "3.5", 1}}) {
    SCOPED_TRACE(inicial);
    f.Edit_N_inicial->setText(QString::fromLatin1(inicial));
    f.Edit_N_Final->setText(QString::fromLatin1(final));
    dialogos->expectWarning();
    EXPECT_FALSE(f.PesquisarClick());
    EXPECT_EQ(dialogos->last().text, QStringLiteral("Deve ser digitado um número inteiro!"));
    EXPECT_EQ(f.focusWidget(), campo == 0 ? f.Edit_N_inicial : f.Edit_N_Final);
    EXPECT_EQ(Numeros(f.TB_OS), antes);
  }
}

TEST_F(RelVendaOS, UmTipoDeFaixaDeCadaVez) {
  TFrmRelVendaOS f(&Banco());
  f.Edit_N_inicial->setText(QStringLiteral("1"));
  f.Edit_N_Final->setText(QStringLiteral("9"));
  QFocusEvent entra(QEvent::FocusIn);
  QApplication::sendEvent(f.Edit_Dtfinal, &entra);
  EXPECT_TRUE(f.Edit_N_inicial->text().isEmpty());
  EXPECT_TRUE(f.Edit_N_Final->text().isEmpty());
  EXPECT_TRUE(f.EDIT_DTinicio->date().isValid());
  f.Edit_N_Final->setText(QStringLiteral("9"));
  QApplication::sendEvent(f.Edit_N_Final, &entra);
  EXPECT_FALSE(f.EDIT_DTinicio->date().isValid());
  EXPECT_FALSE(f.Edit_Dtfinal->date().isValid());
  EXPECT_EQ(f.Edit_N_Final->text(), QStringLiteral("9"));
}

TEST_F(RelVendaOS, OrdemPeloTituloDaColuna) {
  TFrmRelVendaOS f(&Banco());
  f.gridVendasTitleClick(QStringLiteral("VALORCDESC"));
  EXPECT_EQ(Numeros(f.TB_OS), (std::vector<int>{203, 202, 201}));
  // A name looked up by a key orders by the key.
  f.gridVendasTitleClick(QStringLiteral("CLIENTE"));
  EXPECT_EQ(f.TB_OS.IndexFieldNames(), QStringLiteral("CDCLIENTE"));
  EXPECT_EQ(Numeros(f.TB_OS).front(), 201);
  f.gridVendasTitleClick(QStringLiteral("NUMOS"));
  EXPECT_EQ(Numeros(f.TB_OS), (std::vector<int>{201, 202, 203}));
  EXPECT_EQ(dialogos->count(), 0);
  // A calculated column cannot order a list.
  plat::ClientDataSet lista;
  lista.AddFieldDef(QStringLiteral("NUMOS"), plat::SqlType::Integer);
  lista.AddCalculatedField(QStringLiteral("DOBRO"), plat::SqlType::Integer);
  lista.CreateDataSet();
  dialogos->expectWarning();
  EXPECT_FALSE(OrdenaListaRelVendaOS(lista, QStringLiteral("DOBRO")));
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Não é possível ordenar por esta Coluna!"));
}

TEST_F(RelVendaOS, ImpressoesEmPdf) {
  Banco().execute("UPDATE EMPRESA SET NOMEFANTASIA = 'OFICINA MODELO'");
  TFrmRelVendaOS f(&Banco());
  f.EDIT_DTinicio->setDate(QDate());
  f.Edit_Dtfinal->setDate(QDate());
  f.Edit_N_inicial->setText(QStringLiteral("201"));
  f.Edit_N_Final->setText(QStringLiteral("205"));
  ASSERT_TRUE(f.PesquisarClick());
  std::vector<plat::LayoutDocument> vistos;
  plat::LayoutOutput::setPreviewHandler(
      [&vistos](const plat::LayoutDocument& d, const QString&) { vistos.push_back(d); });
  f.ImprimirVendas1Click();
  f.ImprimirTotais1Click();
  plat::LayoutOutput::setPreviewHandler({});
  ASSERT_EQ(vistos.size(), 2u);
  const QString vendas = TextoDoPdf(vistos[0]);
  for (const char* t : {"OFICINA MODELO", "RELATÓRIO DE OS EFEUTADAS", "DATA INICIAL:", "DATA FINAL:",
                        "Nº OS INICIAL: 201", "Nº OS FINAL: 205", "N. 0S", "VENDEDOR", "FORMA PGTO", "JOAO",
                        "MARIA", "BRUNO", "TOTAL GERAL", "R$ 190,00", "14/12/2026", "09:05"})
    EXPECT_TRUE(vendas.contains(QString::fromUtf8(t))) << t << "\n" << vendas.toStdString();
  EXPECT_TRUE(vendas.contains(QRegularExpression(QStringLiteral("14/12/2026 +203 +MARIA +25,00 +ANA"))))
      << vendas.toStdString();
  const QString formas = TextoDoPdf(vistos[1]);
  for (const char* t : {"RELATÓRIO DE OS EFETUADAS - POR FORMA DE PAGAMENTO", "Nº OS INICIAL: 201",
                        "Nº OS FINAL: 205", "FORMA PAGAMENTO", "VALOR TOTAL", "TOTAL GERAL", "R$ 190,00"})
    EXPECT_TRUE(formas.contains(QString::fromUtf8(t))) << t << "\n" << formas.toStdString();
  // One line per form of payment.
  EXPECT_TRUE(formas.contains(QRegularExpression(QStringLiteral("CARTAO +55,00"))));
  EXPECT_TRUE(formas.contains(QRegularExpression(QStringLiteral("DINHEIRO +110,00"))));
  // An empty list prints nothing.
  f.Edit_N_inicial->setText(QStringLiteral("900"));
  f.Edit_N_Final->setText(QStringLiteral("901"));
  ASSERT_TRUE(f.PesquisarClick());
  plat::LayoutOutput::setPreviewHandler(
      [&vistos](const plat::LayoutDocument& d, const QString&) { vistos.push_back(d); });
  f.ImprimirVendas1Click();
  f.ImprimirTotais1Click();
  plat::LayoutOutput::setPreviewHandler({});
  EXPECT_EQ(vistos.size(), 2u);
}

TEST_F(RelVendaOS, EscFechaAJanela) {
  auto* f = new TFrmRelVendaOS(&Banco());
  f->show();
  QPointer<TFrmRelVendaOS> vivo(f);
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  EXPECT_TRUE(f->previewKey(&esc, f->Edit_N_inicial));
  Processa();
  EXPECT_FALSE(vivo);
}
