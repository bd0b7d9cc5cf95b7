// The Sintegra record formatter: every layout table covers the 126 positions, each record laid out
// against golden lines written from the published layout, the fields read back by the layout
// reader, and the refused values (too wide, negative, bad date) named in a '-' text.
#include <gtest/gtest.h>

#include "norvane/invoicing/USintegraFormatador.h"
#include "norvane/invoicing/USintegraLayout.h"

namespace {

// Stands for the blanks that fill out a text field: "SÃO PAULO" has 9 characters in a field of 30,
// so B(21) follows it.
QString B(int n) { return QString(n, u' '); }

TEST(USintegraLayoutTabelas, CadaRegistroCobreAs126PosicoesSemBuraco) {
  for (const LayoutSintegra& l : LayoutsSintegra()) {
    // Positions count from 1, and each field has to begin where the one before it ended, so a gap
    // and an overlap both fail.
    int proxima = 1;
    for (const CampoSintegra& c : l.Campos) {
      EXPECT_EQ(c.Posicao, proxima) << l.Registro << " " << c.Nome;
      EXPECT_GT(c.Tamanho, 0) << l.Registro << " " << c.Nome;
      // The constant text has to fill its field exactly. qstrlen counts bytes, which equals
      // positions as long as the constant is plain ASCII.
      if (c.Tipo == TipoCampoSintegra::Fixo) EXPECT_EQ(int(qstrlen(c.Fixo)), c.Tamanho) << l.Registro;
      // Continues from the position the table declares, not from a running sum, so one misplaced
      // field does not make all the later ones fail.
      proxima = c.Posicao + c.Tamanho;
    }
    // After the last field proxima is one past the end, 127 for a record of 126 positions.
    EXPECT_EQ(proxima, TamanhoRegistroSintegra + 1) << l.Registro;
  }
}

class USintegraFormatadorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The formatter refuses records until this call. Record 10 comes next because Registro90
    // repeats its CNPJ and IE, so the test of record 90 depends on the values given here.
    f.Inicia_SIntegra();
    r10 = f.Registro10("12.345.678/0001-90", "123456789012", "MERCEARIA SÃO JOÃO LTDA", "SÃO PAULO", "SP",
                       "(11)3333-4444", "01/11/2026", "30/11/2026", "3", "3", "1");
  }
  TSintegraFormatador f;
  QString r10;
};

TEST_F(USintegraFormatadorTest, Registro10E11NasPosicoesDoLayout) {
  // The punctuation of the CNPJ and the phone is dropped, the 12-digit IE is left-aligned in 14
  // positions, and 01/11/2026 becomes 20261101.
  const QString esperado10 = QStringLiteral("10") + "12345678000190" + "123456789012  " +
                             "MERCEARIA SÃO JOÃO LTDA" + B(12) + "SÃO PAULO" + B(21) + "SP" + "1133334444" +
                             "20261101" + "20261130" + "3" + "3" + "1";
  EXPECT_EQ(r10, esperado10);
  EXPECT_EQ(CampoDaLinhaSintegra(r10, "DataInicial"), "20261101");
  EXPECT_EQ(CampoDaLinhaSintegra(r10, "Finalidade"), "1");

  const QString r11 = f.Registro11("RUA DAS FLORES", "120", "SALA 2", "CENTRO", "01234-567", "JOSÉ",
                                   "(11)3333-4444");
  // Numbers are zero-filled on the left and texts blank-filled on the right: "120" becomes 00120.
  // The phone that took 10 positions in record 10 takes 12 here, so it gains two zeros.
  const QString esperado11 = QStringLiteral("11") + "RUA DAS FLORES" + B(20) + "00120" + "SALA 2" + B(16) +
                             "CENTRO" + B(9) + "01234567" + "JOSÉ" + B(24) + "001133334444";
  EXPECT_EQ(r11, esperado11);
  EXPECT_EQ(CampoDaLinhaSintegra(r11, "CEP"), "01234567");
}

TEST_F(USintegraFormatadorTest, Registros60MAeRNasPosicoesDoLayout) {
  const QString m = f.Registro60M("05/11/2026", "BE0123456789", "001", "2D", "1500", "1620", "45", "2",
                                  "0000000000123456", "0000000987654321", "");
  EXPECT_EQ(m, QStringLiteral("60M") + "20261105" + "BE0123456789" + B(8) + "001" + "2D" + "001500" + "001620" +
                   "000045" + "002" + "0000000000123456" + "0000000987654321" + B(37));
  const QString a = f.Registro60A("05/11/2026", "BE0123456789", "1700", "000000010050", "");
  EXPECT_EQ(a, QStringLiteral("60A") + "20261105" + "BE0123456789" + B(8) + "1700" + "000000010050" + B(79));
  // The period keeps the month first, 11/2026 giving 112026, unlike full dates, which are written
  // year first.
  const QString r = f.Registro60R("11/2026", "00000000000077", "0000000002500", "0000000000001050",
                                  "0000000000001050", "1700", "");
  EXPECT_EQ(r, QStringLiteral("60R") + "112026" + "00000000000077" + "0000000002500" + "0000000000001050" +
                   "0000000000001050" + "1700" + B(54));
  EXPECT_EQ(CampoDaLinhaSintegra(r, "MesAno"), "112026");
  EXPECT_EQ(CampoDaLinhaSintegra(a, "Situacao"), "1700");
}

TEST_F(USintegraFormatadorTest, Registros70_74e75NasPosicoesDoLayout) {
  const QString r70 = f.Registro70("11222333000144", "ISENTO", "03/11/2026", "MG", "08", "U", "", "004512", "2353",
                                   "0000000015000", "00000000015000", "00000000001800", "00000000000000",
                                   "00000000000000", "1", "N");
  EXPECT_EQ(r70, QStringLiteral("70") + "11222333000144" + "ISENTO" + B(8) + "20261103" + "MG" + "08" + "U" +
                     B(2) + "004512" + "2353" + "0000000015000" + "00000000015000" + "00000000001800" +
                     "00000000000000" + "00000000000000" + "1" + "N");
  // Three empty values are passed, and the kind of field decides the filler: the empty CNPJ
  // becomes 14 zeros, the empty IE 14 blanks.
  const QString r74 = f.Registro74("30/11/2026", "00000000000077", "0000000012500", "0000000003125", "1", "", "",
                                   "SP", "");
  EXPECT_EQ(r74, QStringLiteral("74") + "20261130" + "00000000000077" + "0000000012500" + "0000000003125" + "1" +
                     "00000000000000" + B(14) + "SP" + B(45));
  const QString r75 = f.Registro75("01/11/2026", "30/11/2026", "00000000000077", "22021000", "ÁGUA MINERAL 500ML",
                                   "UN", "00000", "1700", "00000", "0000000000000");
  EXPECT_EQ(r75, QStringLiteral("75") + "20261101" + "20261130" + "00000000000077" + "22021000" +
                     "ÁGUA MINERAL 500ML" + B(35) + "UN" + B(4) + "00000" + "1700" + "00000" + "0000000000000");
  // The reader returns a text field with its filling blanks, hence trimmed().
  EXPECT_EQ(CampoDaLinhaSintegra(r75, "Descricao").trimmed(), "ÁGUA MINERAL 500ML");
}

TEST_F(USintegraFormatadorTest, Registro90ContaOsTiposEmOrdemComOTotal) {
  // The returned lines are ignored from here on: what matters is that each accepted call adds to
  // the formatter's count.
  f.Registro11("RUA", "1", "", "CENTRO", "01234567", "ANA", "1133334444");
  for (int i = 0; i < 3; ++i) f.Registro75("01/11/2026", "30/11/2026", "1", "", "X", "UN", "0", "0", "0", "0");
  f.Registro60M("05/11/2026", "S", "001", "2D", "1", "2", "3", "1", "100", "200", "");
  f.Registro60A("05/11/2026", "S", "1700", "100", "");
  f.Registro60A("05/11/2026", "S", "F   ", "0", "");
  // A refused record is not counted.
  EXPECT_TRUE(f.Registro60A("05/11/2026", "S", "1700", "-1", "").startsWith(u'-'));
  const QString r90 = f.Registro90(0);
  // Type 60 counts 60M and 60A together, 1 + 2 = 3, and type 75 has 3. The total under 99 also
  // takes in records 10 and 11, which get no entry of their own, and record 90 itself: 1 + 1 + 3 +
  // 3 + 1 = 9.
  const QString esperado = QStringLiteral("90") + "12345678000190" + "123456789012  " + "6000000003" +
                           "7500000003" + "9900000009" + B(65) + "1";
  EXPECT_EQ(r90, esperado);
  const auto campos = LeRegistroSintegra(r90);
  QStringList tipos;
  // TipoTotalizado occurs once per totalled type, so the whole list of fields is walked and the
  // matches are gathered in line order.
  for (const auto& c : campos)
    if (c.first == "TipoTotalizado") tipos << c.second;
  EXPECT_EQ(tipos, QStringList({"60", "75", "99"}));
  EXPECT_EQ(CampoDaLinhaSintegra(r90, "Quantidade90"), "1");
}

TEST(USintegraFormatadorCiclo, ForaDeUmaExecucaoNadaEFormatado) {
  TSintegraFormatador f;
  // Before Inicia_SIntegra even a record with acceptable values comes back as a '-' text.
  EXPECT_TRUE(f.Registro11("RUA", "1", "", "B", "1", "C", "1").startsWith(u'-'));
  f.Inicia_SIntegra();
  EXPECT_TRUE(f.Registro90(0).startsWith(u'-'));  // no record 10 yet
  f.Registro10("1", "ISENTO", "A", "B", "SP", "", "01/11/2026", "30/11/2026", "3", "3", "1");
  f.Finaliza_SIntegra();
  EXPECT_FALSE(f.Iniciado());
  EXPECT_TRUE(f.Contagem().isEmpty());
  // Finaliza_SIntegra ends the run, so record 90 is refused again although a record 10 was given
  // before it.
  EXPECT_TRUE(f.Registro90(0).startsWith(u'-'));
}

// One refusal case. Valores follows the order of the layout and leaves out the fixed record type;
// Campo is the field the message has to name.
struct CasoRecusado {
  const char* Registro;
  QStringList Valores;
  const char* Campo;
};

TEST(USintegraLayoutRecusa, ValorLargoNegativoOuDataInvalidaDaoTextoComHifen) {
  // Each row has one bad value among acceptable ones, so the field named is unambiguous. The
  // widths are exceeded by a single digit: 14 digits for a quantity of 13, 15 for a CNPJ of 14, 5
  // for a rate of 4. The others are negative amounts, a date in another form, month 13 and a
  // decimal comma.
  const CasoRecusado casos[] = {
      {"60R", {"11/2026", "1", "-0000000002500", "0", "0", "1700", ""}, "Quantidade"},
      {"60R", {"11/2026", "1", "12345678901234", "0", "0", "1700", ""}, "Quantidade"},
      {"74", {"30/11/2026", "1", "1", "-100", "1", "", "", "SP", ""}, "Valor"},
      {"75", {"01/11/2026", "30/11/2026", "1", "", "X", "UN", "0", "12345", "0", "0"}, "AliquotaICMS"},
      {"10", {"123456789012345", "", "A", "B", "SP", "", "01/11/2026", "30/11/2026", "3", "3", "1"}, "CNPJ"},
      {"75", {"2026-11-01", "30/11/2026", "1", "", "X", "UN", "0", "0", "0", "0"}, "DataInicial"},
      {"60R", {"13/2026", "1", "0", "0", "0", "1700", ""}, "MesAno"},
      {"70", {"1", "ISENTO", "03/11/2026", "MG", "8", "U", "", "1", "2353", "1,00", "0", "0", "0", "0", "1", "N"},
       "ValorTotal"},
  };
  for (const CasoRecusado& c : casos) {
    const QString linha = FormataRegistroSintegra(*LayoutRegistroSintegra(c.Registro), c.Valores);
    // Only the start of the text is compared; the wording of the reason after the field name is
    // left free.
    EXPECT_TRUE(linha.startsWith(QStringLiteral("-Registro %1, campo %2").arg(c.Registro, c.Campo))) << linha.toStdString();
  }
}

TEST(USintegraLayoutNumero, Registro70PassadoDe999999GuardaOsSeisUltimosDigitosComo50e54) {
  struct Caso {
    const char* numero;
    const char* gravado;
  };
  // The cases sit on both sides of the six-digit limit: 999999 is kept whole, 1000000 becomes
  // 000000, 123456789 becomes 456789, and 4512 is zero-filled.
  for (const Caso& c : {Caso{"999999", "999999"}, Caso{"1000000", "000000"}, Caso{"123456789", "456789"},
                        Caso{"4512", "004512"}}) {
    const QStringList valores = {"11222333000144", "ISENTO", "03/11/2026", "MG", "08", "U", "", c.numero, "2353",
                                 "0000000015000", "00000000015000", "00000000001800", "0", "0", "1", "N"};
    const QString r70 = FormataRegistroSintegra(*LayoutRegistroSintegra("70"), valores);
    // Stops here if the line was refused, since a '-' text has no fields to read.
    ASSERT_EQ(r70.size(), TamanhoRegistroSintegra) << r70.toStdString();
    EXPECT_EQ(CampoDaLinhaSintegra(r70, "Numero"), QLatin1String(c.gravado)) << c.numero;
    QStringList nota = {"11222333000144", "ISENTO", "03/11/2026", "MG", "55", "1", c.numero, "5102", "P",
                        "150.00", "150.00", "18.00", "0", "0", "12.00", "N"};
    const QString r50 = FormataRegistroSintegra(*LayoutRegistroSintegra("50"), nota);
    ASSERT_EQ(r50.size(), TamanhoRegistroSintegra) << r50.toStdString();
    // Both records must shorten the number alike, so the same invoice number reads the same in
    // records 50 and 70.
    EXPECT_EQ(CampoDaLinhaSintegra(r50, "Numero"), CampoDaLinhaSintegra(r70, "Numero")) << c.numero;
  }
}

TEST(USintegraLayoutRecusa, TextoLongoECortadoEZerosAEsquerdaDemaisNaoRecusam) {
  const QString descricao(70, u'D');
  // The description of 70 characters is cut to its 53 positions. BaseST is given more digits than
  // its 13 positions, but the surplus is leading zeros and the value 12 fits, so nothing is lost
  // and the record is accepted.
  const QString linha = FormataRegistroSintegra(
      *LayoutRegistroSintegra("75"),
      {"01/11/2026", "30/11/2026", "1", "", descricao, "UN", "0", "0", "0", "00000000000000012"});
  ASSERT_EQ(linha.size(), TamanhoRegistroSintegra);
  EXPECT_EQ(CampoDaLinhaSintegra(linha, "Descricao"), QString(53, u'D'));
  EXPECT_EQ(CampoDaLinhaSintegra(linha, "BaseST"), "0000000000012");
  EXPECT_EQ(CampoDaLinhaSintegra(linha, "Codigo"), "1" + B(13));
}

TEST(USintegraLayoutLeitura, LinhaDesconhecidaNaoTemCampos) {
  // The line has the full 126 positions, so it is the type 99 that is unknown; 99 appears only as
  // a total inside record 90. A type 60 line is likewise identified by its third character.
  EXPECT_TRUE(LeRegistroSintegra("99" + B(124)).isEmpty());
  EXPECT_TRUE(RegistroDaLinhaSintegra("60X").isEmpty());
  EXPECT_EQ(RegistroDaLinhaSintegra("60A"), "60A");
}

}  // namespace
