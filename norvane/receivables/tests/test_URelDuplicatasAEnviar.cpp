// The duplicates window over a real database: boletos printed from a wallet's counter (a preview
// closed unprinted leaves the duplicate to print, another workstation's print is not overwritten),
// a reprint as the duplicate was printed whatever wallet is selected, the remittance of banks 237
// and 001 written as one unit into the folder of NORVANE.INI (the file number of 237 taken with it,
// a cancelled save or a write error leaving everything as it was, the day's second file), the
// duplicates the bank cannot take named and left out, marking sent and returning to print, the
// single duplicate without registration handed to its print window, and the list printout.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/tests/CadastroDeTeste.h"
#include "norvane/invoicing/UImpDplCarteira.h"
#include "norvane/receivables/UGeraArqRemessa.h"
#include "norvane/receivables/URelDuplicatasAEnviar.h"
#include "norvane/receivables/U_CobrancaBancaria.h"
#include "norvane/receivables/tests/ImpressaoDeTeste.h"
#include "platform/boleto/gbBancos.h"
#include "platform/boleto/gbTitulo.h"
#include "platform/db/Connection.h"
#include "platform/db/Record.h"
#include "platform/print/LayoutOutput.h"
#include "platform/sys/Clock.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::DialogKind;
using plat::DialogResult;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

const QDate Hoje(2027, 3, 5);

QString at(const QByteArray& linha, int inicio, int tamanho) { return QString::fromLatin1(linha.mid(inicio - 1, tamanho)); }

// The records of a remittance file, each checked to end with CR LF at its length.
QList<QByteArray> Registros(const QString& Arquivo, int Tamanho) {
  QFile f(Arquivo);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Arquivo.toStdString();
  const QByteArray tudo = f.readAll();
  QList<QByteArray> out;
  EXPECT_EQ(tudo.size() % (Tamanho + 2), 0);
  for (int i = 0; i + Tamanho + 2 <= tudo.size(); i += Tamanho + 2) {
    EXPECT_EQ(tudo.mid(i + Tamanho, 2), QByteArray("\r\n"));
    out << tudo.mid(i, Tamanho);
  }
  return out;
}

struct DuplicatasAEnviar : TTesteDeCadastro<TFrmRelDuplicatasAEnviar> {
  QByteArray homeAnterior;
  QString pasta;  // the program folder and, under it, the remittance folder
  std::vector<QString> visualizados;  // nosso números of the boletos previewed
  std::function<bool(int)> imprimiu = [](int) { return true; };  // the user's answer per preview

  void SetUp() override {
    plat::Clock::set(Hoje, QTime(9, 30));
    homeAnterior = qgetenv("NORVANE_HOME");
    pasta = QString::fromStdString(db.folder().string()) + '/';
    qputenv("NORVANE_HOME", pasta.toUtf8());
    QDir(pasta).mkpath("REMESSA");
    plat::IniFile(pasta + "NORVANE.INI").writeString("BOLETO", "ENDERECO", pasta + "REMESSA");
    db->execute("UPDATE CONFIGURACAO SET NUMSEQARQREMESSA_BRADESCO = 7");
    db->execute(
        "INSERT INTO CEDENTEDUPLICATA (CDCEDENTE, CODIGOCEDENTE, CODIGOBANCO, CODIGOAGENCIA, DIGITOAGENCIA, NUMCONTA,"
        " DIGITOCONTA, DESCRICAO, NOME, CPFCNPJ, TIPO, RUA, NUMERO, BAIRRO, CIDADE, ESTADO, CEP) VALUES"
        " (1, '4567890', 237, 1234, 5, '12345', '6', 'BRADESCO', 'COMERCIO TRES IRMAOS LTDA', '12.345.678/0001-95', 'J',"
        " 'RUA DAS FLORES', '10', 'CENTRO', 'SAO PAULO', 'SP', '01310-100')");
    db->execute(
        "INSERT INTO CEDENTEDUPLICATA (CDCEDENTE, CODIGOCEDENTE, CODIGOBANCO, CODIGOAGENCIA, DIGITOAGENCIA, NUMCONTA,"
        " DIGITOCONTA, DESCRICAO, NOME, CPFCNPJ, TIPO, ESTADO, CEP) VALUES"
        " (2, '123456', 1, 1234, 5, '123456', '7', 'BANCO DO BRASIL', 'COMERCIO TRES IRMAOS LTDA', '12.345.678/0001-95',"
        " 'J', 'SP', '01310-100')");
    db->execute(
        "INSERT INTO CEDENTEDUPLICATA (CDCEDENTE, CODIGOBANCO, CODIGOAGENCIA, NUMCONTA, DESCRICAO) VALUES"
        " (3, 341, 1234, '55555', 'OUTRO BANCO')");
    carteira(1, 9, "00000000098", "");
    carteira(2, 17, "0000000098", "1234567");
    db->execute(
        "INSERT INTO CLIENTE (CDCLIENTE, NOME, TIPO, ENDERECO, ENDER_NUMERO, BAIRRO, CIDADE, ESTADO, CEP, CPF_CNPJ)"
        " VALUES (1, 'JOSE DA SILVA', 'F', 'RUA A', '12', 'CENTRO', 'SAO PAULO', 'SP', '01310100', '123.456.789-09')");
    db->execute(
        "INSERT INTO CLIENTE (CDCLIENTE, NOME, TIPO, ENDERECO, CIDADE, ESTADO, CEP, CPF_CNPJ)"
        " VALUES (2, 'MERCADO BOM PRECO LTDA', 'J', 'AV B', 'CAMPINAS', 'SP', '13010000', '11.222.333/0001-81')");
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, TIPO, CPF_CNPJ) VALUES (3, 'SEM DOCUMENTO', NULL, '')");
    duplicata(1, 1, "1001-1", "150.00", Hoje.addDays(30));
    duplicata(2, 2, "1002-1", "230.50", Hoje.addDays(40));
    duplicata(3, 1, "1003-1", "99.99", Hoje.addDays(50));
    duplicata(4, 3, "1004-1", "10.00", Hoje.addDays(60));
    plat::LayoutOutput::setPrintedPreviewHandler([this](const plat::LayoutDocument&, const QString&) {
      visualizados.push_back(QString());
      return imprimiu(int(visualizados.size()));
    });
    IniciaPrincipal();
  }
  void TearDown() override {
    plat::LayoutOutput::setPrintedPreviewHandler({});
    TTesteDeCadastro::TearDown();
    qputenv("NORVANE_HOME", homeAnterior);
    plat::Clock::reset();
  }
  void carteira(int cd, int numero, const char* contador, const char* convenio) {
    db->execute(
        "INSERT INTO CARTEIRADUPLICATA (CDCARTEIRA, NUMERO, DESCRICAO, NOSSONUMERO, NUMEROCONVENIO, PORCENTMORAJUROS,"
        " DIASPROTESTO, CODPROTESTO, INSTRUCOES, DIASABATIMENTO, DIASDESCONTO, DIASBAIXA) VALUES"
        " (:C, :N, :D, :NN, :CV, 3, 5, 1, 'NAO RECEBER APOS 30 DIAS', 0, 0, 0)",
        {{"C", cd}, {"N", numero}, {"D", QString("CARTEIRA %1").arg(numero)}, {"NN", contador}, {"CV", convenio}});
  }
  void duplicata(int cd, int cliente, const char* numero, const char* valor, const QDate& venc) {
    db->execute("INSERT INTO FATURA (CDFATURA, NUMERO, DTMONTAGEM, VALOR, CDCLIENTE, CARTEIRA) VALUES (:C, :C, :M, :V, :CL, 'N')",
                {{"C", cd}, {"M", Hoje.addDays(-2)}, {"V", plat::Decimal::fromString(valor)}, {"CL", cliente}});
    db->execute(
        "INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, VALOR, FALTA, DTVENCIMENTO, PAGO)"
        " VALUES (:C, :C, :N, :V, :V, :D, 'N')",
        {{"C", cd}, {"N", numero}, {"V", plat::Decimal::fromString(valor)}, {"D", venc}});
  }
  plat::Record dup(int cd) { return *db->queryOne("SELECT * FROM DUPLICATADAFATURA WHERE CDDUPLICATADAFATURA = :C", {{"C", cd}}); }
  QString contador(int cd) {
    return db->scalar("SELECT NOSSONUMERO FROM CARTEIRADUPLICATA WHERE CDCARTEIRA = :C", {{"C", cd}}).asString();
  }
  int numeroRemessa() { return int(db->scalar("SELECT NUMSEQARQREMESSA_BRADESCO FROM CONFIGURACAO").asInt()); }
  void escolhe(int cedente, int carteira) {
    ASSERT_TRUE(f->EscolheCedente(cedente));
    ASSERT_TRUE(f->EscolheCarteira(carteira));
  }
  void marca(plat::ClientDataSet& lista, std::initializer_list<int> chaves) {
    for (int c : chaves) {
      ASSERT_TRUE(lista.Locate("CDDUPLICATADAFATURA", std::vector<plat::Value>{plat::Value(c)})) << c;
      f->MarcaAtual(lista, true);
    }
  }
  // Prints the marked duplicates of the to-print tab, answering the confirmation.
  void imprimeMarcadas(ScriptedDialogs& caixas) {
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
    f->ImprimirDuplicatasBancoClick();
  }
  void imprime(std::initializer_list<int> chaves) {
    marca(f->Tb_AImprimir, chaves);
    ScriptedDialogs caixas;
    imprimeMarcadas(caixas);
  }
  // Opens the remittance dialog from a tab and presses "&Gerar Remessa" (with `antes` first).
  void geraRemessa(int Tag, const std::function<void(TFrmGeraArqRemessa*)>& antes = {}) {
    ModalScript modais;
    modais.then<TFrmGeraArqRemessa>([&](TFrmGeraArqRemessa* d) {
      EXPECT_EQ(d->tag(), Tag);
      if (antes) antes(d);
      d->GerarRemessaClick();
    });
    if (Tag == 1)
      f->GERARREMESA1Click();
    else
      f->GeraRemessaAba3Click();
  }
};

// Stands in for the duplicate printout's window: records what it was given.
class Janela : public QWidget {
  Q_OBJECT
 public:
  Q_INVOKABLE void ImprimeDuplicata() { impressos.push_back(DadosDuplicata); }
  std::vector<TDadosDuplicata> impressos;
};

}  // namespace

TEST_F(DuplicatasAEnviar, ThreeBoletosFromTheCounterAt98) {
  abre(true);
  EXPECT_EQ(f->caption(), "Duplicatas / Boletos Bancários");
  EXPECT_EQ(f->Tb_AImprimir.RecordCount(), 4);
  EXPECT_EQ(f->Tb_Impressos.RecordCount(), 0);
  {
    ScriptedDialogs caixas;
    caixas.expectWarning();
    f->ImprimirDuplicatasBancoClick();
    EXPECT_EQ(caixas.last().text, "Preencha o Banco e a Carteira ");
  }
  escolhe(1, 1);
  EXPECT_EQ(f->Edit_NossoNumero->text(), "00000000098");
  marca(f->Tb_AImprimir, {1, 2, 3});
  {
    ScriptedDialogs caixas;
    imprimeMarcadas(caixas);
    EXPECT_EQ(caixas.shown().front().text, "Deseja Imprimir as Duplicatas Marcadas?");
  }
  EXPECT_EQ(visualizados.size(), 3u);
  const char* numeros[] = {"00000000098", "00000000099", "00000000100"};
  for (int cd = 1; cd <= 3; ++cd) {
    const plat::Record r = dup(cd);
    EXPECT_EQ(r["IMPRESSO"].asString(), "S");
    EXPECT_EQ(r["NOSSONUMERO"].asString(), QString(numeros[cd - 1]) + gb::DigitoNossoNumero237("09", numeros[cd - 1]));
    EXPECT_EQ(r["CDCARTEIRA"].asInt(), 1);
    EXPECT_EQ(r["CDCEDENTE"].asInt(), 1);
  }
  EXPECT_EQ(contador(1), "00000000101");
  EXPECT_EQ(f->Edit_NossoNumero->text(), "00000000101");
  EXPECT_EQ(f->Tb_AImprimir.RecordCount(), 1);
  EXPECT_EQ(f->Tb_Impressos.RecordCount(), 3);
}

TEST_F(DuplicatasAEnviar, PreviewClosedUnprintedLeavesTheDuplicateToPrint) {
  imprimiu = [](int n) { return n != 2; };
  abre();
  escolhe(1, 1);
  imprime({1, 2, 3});
  EXPECT_EQ(dup(1)["IMPRESSO"].asString(), "S");
  EXPECT_TRUE(dup(2)["IMPRESSO"].isNull());
  EXPECT_TRUE(dup(2)["NOSSONUMERO"].isNull());
  // The number shown on the closed preview is not used again.
  EXPECT_TRUE(dup(3)["NOSSONUMERO"].asString().startsWith("00000000100"));
  EXPECT_EQ(contador(1), "00000000101");
  EXPECT_EQ(f->Tb_AImprimir.RecordCount(), 2);
}

TEST_F(DuplicatasAEnviar, RefusalsNameTheDuplicateAndWriteNothing) {
  abre();
  // A bank the boleto layer does not know.
  escolhe(3, 1);
  marca(f->Tb_AImprimir, {1});
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
    f->ImprimirDuplicatasBancoClick();
    EXPECT_EQ(caixas.last().text, "Duplicata 1001-1: Banco 341 não suportado");
  }
  EXPECT_TRUE(visualizados.empty());
  EXPECT_TRUE(dup(1)["IMPRESSO"].isNull());
  EXPECT_EQ(contador(1), "00000000098");
  // A counter of the wrong width for the bank, and an empty one.
  for (const char* ruim : {"0000000098", ""}) {
    db->execute("UPDATE CARTEIRADUPLICATA SET NOSSONUMERO = :N WHERE CDCARTEIRA = 1", {{"N", ruim}});
    escolhe(1, 1);
    marca(f->Tb_AImprimir, {1});
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
    f->ImprimirDuplicatasBancoClick();
    EXPECT_TRUE(caixas.last().text.startsWith("Duplicata 1001-1")) << caixas.last().text.toStdString();
    EXPECT_TRUE(dup(1)["IMPRESSO"].isNull());
    EXPECT_EQ(contador(1), ruim);
  }
  EXPECT_TRUE(visualizados.empty());
}

TEST_F(DuplicatasAEnviar, PrintedElsewhereDuringThePreviewIsNotOverwritten) {
  plat::Connection outra = plat::Connection::attach(db.options());
  imprimiu = [&](int) {
    outra.execute("UPDATE DUPLICATADAFATURA SET IMPRESSO = 'S', NOSSONUMERO = '00000000500P' WHERE CDDUPLICATADAFATURA = 1");
    return true;
  };
  abre();
  escolhe(1, 1);
  marca(f->Tb_AImprimir, {1});
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
    f->ImprimirDuplicatasBancoClick();
    EXPECT_TRUE(caixas.last().text.contains("1001-1"));
  }
  EXPECT_EQ(dup(1)["NOSSONUMERO"].asString(), "00000000500P");
  EXPECT_EQ(contador(1), "00000000099");
}

TEST_F(DuplicatasAEnviar, ReprintShowsTheBoletoAsPrintedUnderAnotherSelectedWallet) {
  std::vector<plat::LayoutDocument> docs;
  plat::LayoutOutput::setPrintedPreviewHandler([&](const plat::LayoutDocument& d, const QString&) {
    docs.push_back(d);
    return true;
  });
  abre();
  escolhe(1, 1);
  imprime({1});
  const QString gravado = dup(1)["NOSSONUMERO"].asString();
  escolhe(2, 2);
  marca(f->Tb_Impressos, {1});
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
    f->Reimprimir1Click();
    EXPECT_EQ(caixas.last().text, "Deseja Reimprimir as Duplicatas Marcadas?");
  }
  ASSERT_EQ(docs.size(), 2u);
  const QString texto = impressao_teste::TextoDoPdf(docs[1]);
  EXPECT_TRUE(texto.contains("237-2"));
  EXPECT_TRUE(texto.contains("09/" + gravado.left(11) + "-" + gravado.right(1))) << texto.toStdString();
  EXPECT_TRUE(texto.contains("PAGÁVEL PREFERENCIALMENTE NAS AGENCIAS BRADESCO"));
  EXPECT_EQ(impressao_teste::TextoDoPdf(docs[0]), texto);
  EXPECT_EQ(dup(1)["NOSSONUMERO"].asString(), gravado);
  EXPECT_EQ(contador(1), "00000000099");
  EXPECT_EQ(contador(2), "0000000098");
}

TEST_F(DuplicatasAEnviar, RemittanceOf237IsOneUnitWithItsFileNumber) {
  abre();
  escolhe(1, 1);
  imprime({1, 2, 3});
  f->MarcarTodos(f->Tb_Impressos, true);
  const QString esperado = pasta + "REMESSA/CB050301.REM";
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    geraRemessa(1, [&](TFrmGeraArqRemessa* d) {
      EXPECT_EQ(d->Edit_NomeArquivo->text(), esperado);
      EXPECT_EQ(d->Layout(), gb::laCNAB400);
    });
    EXPECT_EQ(caixas.last().text,
              " Remessa Gerada com Sucesso 3 Boletos gerados \r\r Abra o sistema do banco para enviar a remessa gerada!");
  }
  EXPECT_EQ(numeroRemessa(), 8);
  const auto l = Registros(esperado, 400);
  ASSERT_EQ(l.size(), 5);
  EXPECT_EQ(at(l[0], 1, 19), "01REMESSA01COBRANCA");
  EXPECT_EQ(at(l[0], 109, 9), "MX0000007");
  EXPECT_EQ(at(l[0], 95, 6), "050327");
  const char* docs[] = {"00012345678909", "00011222333000181", "00012345678909"};
  for (int i = 0; i < 3; ++i) {
    const QByteArray& r = l[i + 1];
    const plat::Record d = dup(i + 1);
    EXPECT_EQ(at(r, 1, 1), "1");
    EXPECT_EQ(at(r, 71, 12), d["NOSSONUMERO"].asString());
    EXPECT_EQ(at(r, 121, 6), d["DTVENCIMENTO"].asDate().toString("ddMMyy"));
    EXPECT_EQ(at(r, 127, 13).toLongLong(), d["VALOR"].asDecimal().unscaled(2, plat::Rounding::HalfAwayFromZero));
    EXPECT_EQ(at(r, 221, 14), QString(docs[i]).right(14));
    EXPECT_EQ(at(r, 395, 6), QString::number(i + 2).rightJustified(6, '0'));
    EXPECT_EQ(d["ENVIADO"].asString(), "S");
  }
  EXPECT_EQ(at(l[4], 1, 1), "9");
  EXPECT_EQ(f->Tb_Impressos.RecordCount(), 0);
  // The day's second file takes the next sequence; the sent tab sends again, deliberately, as a
  // file of its own with the next number (every file its own number).
  f->LocalizarEnviadosClick();
  EXPECT_EQ(f->Tb_Enviados.RecordCount(), 0);
  f->DT_VencInicial->setDate(Hoje);
  f->DT_VencFinal->setDate(Hoje.addDays(60));
  f->LocalizarEnviadosClick();
  ASSERT_EQ(f->Tb_Enviados.RecordCount(), 3);
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    geraRemessa(2, [&](TFrmGeraArqRemessa* d) { EXPECT_EQ(d->Edit_NomeArquivo->text(), pasta + "REMESSA/CB050302.REM"); });
  }
  EXPECT_EQ(numeroRemessa(), 9);
  EXPECT_EQ(at(Registros(pasta + "REMESSA/CB050302.REM", 400)[0], 109, 9), "MX0000008");
  EXPECT_EQ(Registros(pasta + "REMESSA/CB050302.REM", 400).size(), 5);
}

TEST_F(DuplicatasAEnviar, CancelledSaveAndWriteErrorLeaveEverythingAsItWas) {
  abre();
  escolhe(1, 1);
  imprime({1, 2});
  f->MarcarTodos(f->Tb_Impressos, true);
  {
    ScriptedDialogs caixas;
    geraRemessa(1, [](TFrmGeraArqRemessa* d) {
      d->Edit_NomeArquivo->clear();
      d->EscolheArquivo = [](const QString& proposto) {
        EXPECT_EQ(proposto, "Remessa.txt");
        return QString();
      };
    });
    EXPECT_EQ(caixas.count(), 0);
  }
  // A file that cannot be written: nothing sent, the number not taken. (The list was read again
  // when the dialog closed, so its marks are new.)
  f->MarcarTodos(f->Tb_Impressos, true);
  {
    ScriptedDialogs caixas;
    caixas.expectError();
    geraRemessa(1, [&](TFrmGeraArqRemessa* d) { d->Edit_NomeArquivo->setText(pasta + "NAO_EXISTE/CB050301.REM"); });
  }
  EXPECT_EQ(numeroRemessa(), 7);
  for (int cd : {1, 2}) {
    EXPECT_EQ(dup(cd)["IMPRESSO"].asString(), "S");
    EXPECT_TRUE(dup(cd)["ENVIADO"].isNull());
  }
  EXPECT_TRUE(QDir(pasta + "REMESSA").entryList(QDir::Files).isEmpty());
  EXPECT_EQ(f->Tb_Impressos.RecordCount(), 2);
}

TEST_F(DuplicatasAEnviar, RemittanceOf001InCnab240LeavesOutWhatTheBankCannotTake) {
  abre();
  escolhe(2, 2);
  imprime({1, 2, 3, 4});
  EXPECT_EQ(dup(1)["NOSSONUMERO"].asString().size(), 18);
  // A stored number of the wrong length and a payer without kind or document are named and left out.
  db->execute("UPDATE DUPLICATADAFATURA SET NOSSONUMERO = '1234567' WHERE CDDUPLICATADAFATURA = 3");
  f->AbreImpressos();
  f->MarcarTodos(f->Tb_Impressos, true);
  const QString esperado = pasta + "REMESSA/CBR0503.01";
  {
    ScriptedDialogs caixas;
    caixas.expectWarning().expectWarning().expectInformation();
    geraRemessa(1, [&](TFrmGeraArqRemessa* d) {
      EXPECT_EQ(d->Edit_NomeArquivo->text(), esperado);
      EXPECT_EQ(d->Layout(), gb::laCNAB240);
    });
    EXPECT_TRUE(caixas.shown()[0].text.startsWith("Duplicata 1003-1")) << caixas.shown()[0].text.toStdString();
    EXPECT_TRUE(caixas.shown()[1].text.startsWith("Duplicata 1004-1")) << caixas.shown()[1].text.toStdString();
    EXPECT_TRUE(caixas.last().text.contains(" 2 Boletos gerados"));
  }
  EXPECT_EQ(numeroRemessa(), 7);  // bank 237's counter is not bank 001's
  const auto l = Registros(esperado, 240);
  ASSERT_EQ(l.size(), 8);  // file and lot headers, P and Q of two titles, lot and file trailers
  EXPECT_EQ(at(l[0], 1, 8), "00100000");
  EXPECT_EQ(at(l[0], 158, 6), "000001");
  EXPECT_EQ(at(l[1], 184, 8), "00000001");
  for (int i = 0; i < 2; ++i) {
    const plat::Record d = dup(i + 1);
    EXPECT_EQ(at(l[2 + 2 * i], 14, 1), "P");
    EXPECT_EQ(at(l[2 + 2 * i], 38, 17), d["NOSSONUMERO"].asString().left(17));
    EXPECT_EQ(at(l[2 + 2 * i], 78, 8), d["DTVENCIMENTO"].asDate().toString("ddMMyyyy"));
    EXPECT_EQ(at(l[3 + 2 * i], 14, 1), "Q");
    EXPECT_EQ(d["ENVIADO"].asString(), "S");
  }
  EXPECT_EQ(at(l[7], 1, 8), "00199999");
  EXPECT_TRUE(dup(3)["ENVIADO"].isNull());
  EXPECT_TRUE(dup(4)["ENVIADO"].isNull());
  // The next file of bank 001 takes the next number: the account's own counter grows.
  db->execute("UPDATE DUPLICATADAFATURA SET NOSSONUMERO = :N WHERE CDDUPLICATADAFATURA = 3",
              {{"N", dup(1)["NOSSONUMERO"].asString().left(16) + "70"}});
  db->execute("UPDATE CLIENTE SET TIPO = 'F', CPF_CNPJ = '123.456.789-09', CEP = '01310100' WHERE CDCLIENTE = 3");
  f->AbreImpressos();
  f->MarcarTodos(f->Tb_Impressos, true);
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    geraRemessa(1, [&](TFrmGeraArqRemessa* d) { EXPECT_EQ(d->Edit_NomeArquivo->text(), pasta + "REMESSA/CBR0503.02"); });
  }
  const auto segundo = Registros(pasta + "REMESSA/CBR0503.02", 240);
  ASSERT_EQ(segundo.size(), 8);
  EXPECT_EQ(at(segundo[0], 158, 6), "000002");
  EXPECT_EQ(at(segundo[1], 184, 8), "00000002");
  EXPECT_EQ(db->scalar("SELECT NUMSEQARQREMESSA FROM CEDENTEDUPLICATA WHERE CDCEDENTE = 2").asInt(), 3);
}

// The file is named and laid out for the bank of the titles it carries, whatever is selected at
// the top: titles printed under 237 sent while the 001 account is selected give "CB" + day + month
// + "01.REM" in CNAB400, the day's second file of 237 the next sequence of that pattern, and a
// file of 001 the same day its own first name.
TEST_F(DuplicatasAEnviar, RemittanceNameAndLayoutComeFromTheTitlesBank) {
  abre();
  escolhe(1, 1);
  imprime({1, 2});
  escolhe(2, 2);
  imprime({3});
  // Sends the duplicate, checking the name and layout the dialog proposes.
  const auto envia = [&](int Cd, const QString& Nome, gb::TgbLayoutArquivo Layout) {
    marca(f->Tb_Impressos, {Cd});
    ScriptedDialogs caixas;
    caixas.expectInformation();
    geraRemessa(1, [&](TFrmGeraArqRemessa* d) {
      EXPECT_EQ(d->Edit_NomeArquivo->text(), pasta + "REMESSA/" + Nome);
      EXPECT_EQ(d->Layout(), Layout);
    });
  };
  envia(1, "CB050301.REM", gb::laCNAB400);
  const auto primeiro = Registros(pasta + "REMESSA/CB050301.REM", 400);
  ASSERT_EQ(primeiro.size(), 3);
  EXPECT_EQ(at(primeiro[1], 71, 12), dup(1)["NOSSONUMERO"].asString());
  EXPECT_EQ(numeroRemessa(), 8);
  envia(2, "CB050302.REM", gb::laCNAB400);
  EXPECT_EQ(Registros(pasta + "REMESSA/CB050302.REM", 400).size(), 3);
  escolhe(1, 1);
  envia(3, "CBR0503.01", gb::laCNAB240);
  EXPECT_EQ(Registros(pasta + "REMESSA/CBR0503.01", 240).size(), 6);
  EXPECT_EQ(QDir(pasta + "REMESSA").entryList(QDir::Files).size(), 3);
}

// Each title goes to the bank under the account and wallet its boleto was printed with, whatever is
// selected now; a selection printed under two accounts is refused, naming them, with nothing sent.
TEST_F(DuplicatasAEnviar, RemittanceTakesTheWalletOfThePrintAndRefusesTwoAccounts) {
  abre();
  escolhe(2, 2);
  imprime({1, 2});
  const QString nn1 = dup(1)["NOSSONUMERO"].asString();
  // Another wallet (and its agreement) selected now: the file still says wallet 17, agreement 1234567.
  escolhe(2, 1);
  f->MarcarTodos(f->Tb_Impressos, true);
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    geraRemessa(1);
  }
  const auto l = Registros(pasta + "REMESSA/CBR0503.01", 240);
  ASSERT_EQ(l.size(), 8);
  EXPECT_EQ(at(l[0], 33, 20), "001234567001417000  ");
  EXPECT_EQ(at(l[2], 38, 17), nn1.left(17));
  EXPECT_EQ(at(l[2], 38, 20).trimmed(), nn1.left(17));
  EXPECT_EQ(dup(1)["ENVIADO"].asString(), "S");
  // Duplicate 3 printed under account 1 (237), duplicate 4's payer mended and printed under 2 (001).
  db->execute("UPDATE CLIENTE SET TIPO = 'F', CPF_CNPJ = '123.456.789-09', CEP = '01310100' WHERE CDCLIENTE = 3");
  escolhe(1, 1);
  imprime({3});
  escolhe(2, 2);
  imprime({4});
  f->AbreImpressos();
  ASSERT_EQ(f->Tb_Impressos.RecordCount(), 2);
  f->MarcarTodos(f->Tb_Impressos, true);
  {
    ScriptedDialogs caixas;
    caixas.expectWarning();
    geraRemessa(1);
    EXPECT_TRUE(caixas.last().text.startsWith("As duplicatas marcadas foram impressas com mais de um banco ou carteira"))
        << caixas.last().text.toStdString();
    EXPECT_TRUE(caixas.last().text.contains("1003-1"));
    EXPECT_TRUE(caixas.last().text.contains("1004-1"));
  }
  EXPECT_TRUE(dup(3)["ENVIADO"].isNull());
  EXPECT_TRUE(dup(4)["ENVIADO"].isNull());
  EXPECT_EQ(numeroRemessa(), 7);
  EXPECT_EQ(QDir(pasta + "REMESSA").entryList(QDir::Files).size(), 1);
}

// Two workstations with the same printed list: the one that sends second finds a duplicate no longer
// as it read it; nothing is written, its list is read again. The sent tab's resend still works.
TEST_F(DuplicatasAEnviar, DuplicateSentElsewhereStopsTheRemittanceAndTheListIsReadAgain) {
  abre();
  escolhe(1, 1);
  imprime({1, 2, 3});
  f->MarcarTodos(f->Tb_Impressos, true);
  // The other workstation sends duplicate 2 through its own connection and its own remittance.
  {
    plat::Connection outra = plat::Connection::attach(db.options());
    const plat::Record ced = *outra.queryOne("SELECT * FROM CEDENTEDUPLICATA WHERE CDCEDENTE = 1");
    const plat::Record cart = *outra.queryOne("SELECT * FROM CARTEIRADUPLICATA WHERE CDCARTEIRA = 1");
    const plat::Record linha =
        *outra.queryOne(SqlDuplicatasCobranca(QStringLiteral("D.CDDUPLICATADAFATURA = 2")).toStdString());
    gb::TgbCobranca cob;
    cob.DataArquivo = QDateTime(Hoje, QTime(9, 0));
    cob.NomeArquivo = pasta + "OUTRA.REM";
    cob.AdicionarTitulo(TituloDaRemessa(linha, ced, cart, QString(), Hoje));
    GravaRemessa(outra, cob, {{2, "1002-1", linha["NOSSONUMERO"].asString()}}, 1, 237, false);
  }
  EXPECT_EQ(numeroRemessa(), 8);
  {
    ScriptedDialogs caixas;
    caixas.expectWarning();
    geraRemessa(1);
    EXPECT_EQ(caixas.last().text, MensagemRemessaDesatualizada("1002-1"));
  }
  EXPECT_EQ(numeroRemessa(), 8);
  EXPECT_TRUE(dup(1)["ENVIADO"].isNull());
  EXPECT_TRUE(dup(3)["ENVIADO"].isNull());
  EXPECT_FALSE(QFile::exists(pasta + "REMESSA/CB050301.REM"));
  EXPECT_EQ(f->Tb_Impressos.RecordCount(), 2);
  // The same race inside the unit: a stale duplicate handed to the remittance stops it whole.
  {
    plat::Connection outra = plat::Connection::attach(db.options());
    gb::TgbCobranca cob;
    cob.DataArquivo = QDateTime(Hoje, QTime(9, 5));
    cob.NomeArquivo = pasta + "DE-NOVO.REM";
    const plat::Record ced = *outra.queryOne("SELECT * FROM CEDENTEDUPLICATA WHERE CDCEDENTE = 1");
    const plat::Record cart = *outra.queryOne("SELECT * FROM CARTEIRADUPLICATA WHERE CDCARTEIRA = 1");
    for (int cd : {1, 2})
      cob.AdicionarTitulo(TituloDaRemessa(
          *outra.queryOne(SqlDuplicatasCobranca(QString("D.CDDUPLICATADAFATURA = %1").arg(cd)).toStdString()), ced, cart,
          QString(), Hoje));
    EXPECT_THROW(GravaRemessa(outra, cob,
                              {{1, "1001-1", dup(1)["NOSSONUMERO"].asString()}, {2, "1002-1", dup(2)["NOSSONUMERO"].asString()}},
                              1, 237, false),
                 ERemessaDesatualizada);
    EXPECT_FALSE(QFile::exists(pasta + "DE-NOVO.REM"));
  }
  EXPECT_EQ(numeroRemessa(), 8);
  EXPECT_TRUE(dup(1)["ENVIADO"].isNull());
  // The rest goes as read; the sent tab then resends deliberately.
  f->MarcarTodos(f->Tb_Impressos, true);
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    geraRemessa(1);
    EXPECT_TRUE(caixas.last().text.contains(" 2 Boletos gerados"));
  }
  f->DT_VencInicial->setDate(Hoje);
  f->DT_VencFinal->setDate(Hoje.addDays(60));
  f->LocalizarEnviadosClick();
  ASSERT_EQ(f->Tb_Enviados.RecordCount(), 3);
  f->MarcarTodos(f->Tb_Enviados, true);
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    geraRemessa(2);
    EXPECT_TRUE(caixas.last().text.contains(" 3 Boletos gerados"));
  }
  EXPECT_EQ(Registros(pasta + "REMESSA/CB050302.REM", 400).size(), 5);
}

// A CEP without its 8 digits is refused at the remittance naming the customer; the others go.
TEST_F(DuplicatasAEnviar, ShortCepIsRefusedNamingTheCustomer) {
  db->execute("UPDATE CLIENTE SET CEP = '01310' WHERE CDCLIENTE = 2");
  abre();
  escolhe(1, 1);
  imprime({1, 2});
  f->MarcarTodos(f->Tb_Impressos, true);
  {
    ScriptedDialogs caixas;
    caixas.expectWarning().expectInformation();
    geraRemessa(1);
    EXPECT_EQ(caixas.shown()[0].text,
              QString::fromUtf8("Duplicata 1002-1: CEP do pagador MERCADO BOM PRECO LTDA sem 8 dígitos (\"01310\")"));
    EXPECT_TRUE(caixas.last().text.contains(" 1 Boletos gerados"));
  }
  const auto l = Registros(pasta + "REMESSA/CB050301.REM", 400);
  ASSERT_EQ(l.size(), 3);
  EXPECT_EQ(at(l[1], 327, 8), "01310100");
  EXPECT_TRUE(dup(2)["ENVIADO"].isNull());
}

// The wallet's discount in a file read back: a rate per month gives its thirtieth part per day of
// early payment, in the per-day field, and the boleto says "POR DIA".
TEST_F(DuplicatasAEnviar, WalletDiscountGoesAsADailyAmountInFileAndBoleto) {
  db->execute("UPDATE CARTEIRADUPLICATA SET DIASDESCONTO = 5, PORCENTDESCONTO = 6");
  abre();
  escolhe(2, 2);
  std::vector<QString> textos;
  plat::LayoutOutput::setPrintedPreviewHandler([&](const plat::LayoutDocument& doc, const QString&) {
    textos.push_back(doc.pageTexts(0).join('\n'));
    return true;
  });
  imprime({1});
  ASSERT_EQ(textos.size(), 1u);
  // 150,00 x 6 % / 30 = 0,30 a day up to 10/03/2027.
  EXPECT_TRUE(textos[0].contains(QString::fromUtf8("ATÉ 10/03/2027 CONCEDER DESCONTO DE R$ 0,30 POR DIA")))
      << textos[0].toStdString();
  f->MarcarTodos(f->Tb_Impressos, true);
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    geraRemessa(1);
  }
  const auto l = Registros(pasta + "REMESSA/CBR0503.01", 240);
  ASSERT_EQ(l.size(), 6);
  EXPECT_EQ(at(l[2], 142, 1), "3");
  EXPECT_EQ(at(l[2], 143, 8), "10032027");
  EXPECT_EQ(at(l[2], 151, 15), "000000000000030");
  // Interest of 3 % a month: 0,15 a day, code 1.
  EXPECT_EQ(at(l[2], 118, 1), "1");
  EXPECT_EQ(at(l[2], 127, 15), "000000000000015");
}

TEST_F(DuplicatasAEnviar, MarkSentAndReturnToPrintKeepTheNumber) {
  abre();
  escolhe(1, 1);
  imprime({1});
  marca(f->Tb_AImprimir, {2, 3});
  // Never printed, they have no boleto: the question names them; No leaves them to print.
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expect(DialogKind::Confirmation, DialogResult::No);
    f->MarcarcomoEnviadaClick();
    EXPECT_EQ(caixas.shown()[0].text, "Deseja marca como Enviada as duplucatas marcadas?");
    EXPECT_TRUE(caixas.last().text.startsWith(QString::fromUtf8("A(s) duplicata(s) 1002-1, 1003-1 não tem boleto")))
        << caixas.last().text.toStdString();
  }
  EXPECT_TRUE(dup(2)["ENVIADO"].isNull());
  EXPECT_EQ(f->Tb_AImprimir.RecordCount(), 3);
  marca(f->Tb_AImprimir, {2});
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expect(DialogKind::Confirmation, DialogResult::Yes);
    f->MarcarcomoEnviadaClick();
    EXPECT_EQ(caixas.count(), 2);
  }
  EXPECT_EQ(dup(2)["ENVIADO"].asString(), "S");
  EXPECT_EQ(dup(2)["IMPRESSO"].asString(), "S");
  EXPECT_TRUE(dup(2)["NOSSONUMERO"].isNull());
  const QString gravado = dup(1)["NOSSONUMERO"].asString();
  marca(f->Tb_Impressos, {1});
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
    f->EstornarparaaimprimirAba2Click();
    EXPECT_EQ(caixas.last().text, "Deseja Estornar para as duplicatas marcadas?");
  }
  EXPECT_EQ(dup(1)["IMPRESSO"].asString(), "N");
  EXPECT_EQ(dup(1)["ENVIADO"].asString(), "N");
  EXPECT_EQ(dup(1)["NOSSONUMERO"].asString(), gravado);
  EXPECT_EQ(f->Tb_AImprimir.RecordCount(), 3);
  // Printed again it gets a new number.
  imprime({1});
  EXPECT_EQ(dup(1)["NOSSONUMERO"].asString().left(11), "00000000099");
}

TEST_F(DuplicatasAEnviar, SingleDuplicateGoesToItsPrintWindow) {
  abre();
  ASSERT_TRUE(f->Tb_AImprimir.Locate("CDDUPLICATADAFATURA", std::vector<plat::Value>{plat::Value(1)}));
  // Without the print window in the program: the factory's message.
  const TCriaFormulario real = CriadorDoFormulario("TFrm_ImpDplCarteira");
  RemoveRegistroFormulario("TFrm_ImpDplCarteira");
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    f->ImprimirDuplicatasCarteiraClick();
    EXPECT_EQ(caixas.last().text, TextoFormularioIndisponivel());
  }
  QPointer<Janela> janela;
  RegistraFormulario("TFrm_ImpDplCarteira", [&] { return janela = new Janela; });
  f->ImprimirDuplicatasCarteiraClick();
  f->ImprimirDuplicatasCarteiraClick();
  RemoveRegistroFormulario("TFrm_ImpDplCarteira");
  if (real) RegistraFormulario("TFrm_ImpDplCarteira", real);
  ASSERT_TRUE(janela);
  ASSERT_EQ(janela->impressos.size(), 2u);  // one window, kept for the next call
  const TDadosDuplicata& d = janela->impressos[0];
  EXPECT_EQ(d.Sacado, "JOSE DA SILVA");
  EXPECT_EQ(d.Endereco, "RUA A, 12");
  EXPECT_EQ(d.Bairro, "CENTRO");
  EXPECT_EQ(d.Cidade, "SAO PAULO");
  EXPECT_EQ(d.Estado, "SP");
  EXPECT_EQ(d.CpfCnpj, "123.456.789-09");
  EXPECT_EQ(d.ValorDaFatura, plat::Decimal(150));
  EXPECT_EQ(d.NumeroDaFatura, "1");
  EXPECT_EQ(d.ValorDaDuplicata, plat::Decimal(150));
  EXPECT_EQ(d.NumeroDaDuplicata, "1001-1");
  EXPECT_EQ(d.Emissao, "03/03/2027");
  EXPECT_EQ(d.Vencimento, "04/04/2027");
  EXPECT_TRUE(janela->property("VisualizaImpressao").toBool());
  EXPECT_TRUE(dup(1)["IMPRESSO"].isNull());
  delete janela.data();
}

TEST_F(DuplicatasAEnviar, ListPrintoutAndEmptyListMessages) {
  impressao_teste::VisualizadorDeTeste visor;
  db->execute("UPDATE EMPRESA SET RAZAOSOCIAL = 'COMERCIO TRES IRMAOS LTDA'");
  abre();
  f->ImprimirClick();
  ASSERT_EQ(visor.Mostrados.size(), 1u);
  const QString texto = impressao_teste::TextoDoPdf(visor.Mostrados[0].Documento);
  for (const char* t : {"RELATÓRIO DE DUPLICATAS A ENVIAR BANCO", "TITULO N.", "NOME DO CLIENTE", "EMISSAO", "VALOR DOC",
                        "VALOR TIT", "VENCIMENTO", "CARTEIRA", "1001-1", "MERCADO BOM PRECO LTDA", "230,50", "14/04/2027",
                        "COMERCIO TRES IRMAOS LTDA"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
  db->execute("UPDATE DUPLICATADAFATURA SET IMPRESSO = 'S'");
  f->AbreAImprimir();
  ScriptedDialogs caixas;
  caixas.expectInformation().expectInformation();
  f->ImprimirClick();
  EXPECT_EQ(caixas.shown()[0].text, "Não é possivel Imprimir. Verifique os dados Selecionados !!");
  f->ExportarClick();
  EXPECT_EQ(caixas.last().text, "Não Existe Itens para Exportar!");
}

#include "test_URelDuplicatasAEnviar.moc"
