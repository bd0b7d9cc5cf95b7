// The time clock's rules: the suggested punch as a table of cases (the day's first punch by the
// time of day, the last filled period, a night period ending on yesterday's row), which punches
// stay open, the hours of a day and of a list, and on a real database the punch in one unit (a
// punch never written twice, two connections at once), the days without a row filled once, and
// the master's corrections refused when the clock punched meanwhile.
#include <gtest/gtest.h>

#include <QTime>
#include <thread>

#include "norvane/staff/UPontoEletronico.h"
#include "platform/data/Decimal.h"
#include "platform/db/testing/TestDatabase.h"

using plat::Decimal;

namespace {

// A null pointer or an empty string gives a null QTime, which stands for "not punched" throughout
// these tables. Malformed text also gives an invalid QTime, so a typo in a case would pass as a
// missing punch.
QTime T(const char* t) { return t && *t ? QTime::fromString(QString::fromLatin1(t), QStringLiteral("HH:mm")) : QTime(); }
QDate D(const char* t) { return QDate::fromString(QString::fromLatin1(t), QStringLiteral("dd/MM/yyyy")); }
Decimal Dec(const char* t) { return Decimal::fromString(t); }

// Entrada and Saida pair up by index, and a null pair is an unused period. HorasDia starts on
// Sunday: index 0 expects 0 hours, Monday to Friday 8 and index 6, Saturday, 4.
TExpediente Comercial() {
  TExpediente e;
  e.Existe = true;
  e.Entrada = {T("08:00"), T("13:30"), QTime()};
  e.Saida = {T("12:00"), T("18:00"), QTime()};
  e.HorasDia = {Dec("0"), Dec("8"), Dec("8"), Dec("8"), Dec("8"), Dec("8"), Dec("4")};
  return e;
}

// The exit is earlier than the entry because the shift crosses midnight: the 06:00 exit falls on
// the calendar day after the 22:00 entry, so it can belong to yesterday's row.
TExpediente Noturno() {
  TExpediente e;
  e.Existe = true;
  e.Entrada = {T("22:00"), QTime(), QTime()};
  e.Saida = {T("06:00"), QTime(), QTime()};
  e.HorasDia.fill(Dec("8"));
  return e;
}

// Punches in column order of the codes: E1 E2 E3 S1 S2 S3.
TFolhaPonto Folha(std::array<const char*, 6> p, const QDate& data = D("02/03/2026")) {
  TFolhaPonto f;
  f.Data = data;
  // The day name is derived from the date here, so the default date, a Monday, gives "SEGUNDA". A
  // test that needs another name overwrites Dia afterwards.
  f.Dia = DiaFolhaPonto(data);
  // Cases may list fewer than six punches: the array elements left out are null pointers, which T
  // turns into null times.
  for (int i = 0; i < 6; ++i) f.Ponto[i] = T(p[i]);
  return f;
}

TEST(UPontoEletronicoRegras, DiaDaFolhaSemAParteFeira) {
  EXPECT_EQ(DiaFolhaPonto(D("02/03/2026")), "SEGUNDA");
  EXPECT_EQ(DiaFolhaPonto(D("03/03/2026")), "TERÇA");
  EXPECT_EQ(DiaFolhaPonto(D("07/03/2026")), "SÁBADO");
  EXPECT_EQ(DiaFolhaPonto(D("08/03/2026")), "DOMINGO");
  // Codes 0 to 2 are the entries and 3 to 5 the exits, so the period is code % 3 + 1: code 4 is
  // exit 2. Code -1 is also what the suggestion returns when no punch is left, and it must give an
  // empty column name.
  EXPECT_EQ(ColunaDoPonto(0), "ENTRADA1");
  EXPECT_EQ(ColunaDoPonto(3), "SAIDA1");
  EXPECT_EQ(ColunaDoPonto(5), "SAIDA3");
  EXPECT_TRUE(ColunaDoPonto(-1).isEmpty());
  EXPECT_EQ(NomeDoPonto(4), "Saída 2");
}

TEST(UPontoEletronicoRegras, SugestaoPorCaso) {
  struct Caso {
    const char* nome;
    // The schedule matters mainly for the day's first punch: 12:30 is past exit 1 (12:00) but
    // before exit 2 (18:00), so entry 2, code 1, is suggested. At 19:00 each exit has passed and
    // the answer falls back to code 0. Once today has punches, the next one follows from the last
    // filled period.
    TExpediente exp;
    std::array<const char*, 6> hoje;
    bool temOntem;
    std::array<const char*, 6> ontem;
    const char* hora;
    int codigo;
    // True when the suggested punch belongs on yesterday's row. With 22:02 open on that row and
    // nothing punched today, 06:01 gives code 3 there. If today already holds 00:10, the same exit
    // is suggested on today's row instead.
    bool vespera;
  } casos[] = {
      {"primeira do dia antes da saida 1", Comercial(), {}, false, {}, "07:50", 0, false},
      {"primeira do dia entre as saidas", Comercial(), {}, false, {}, "12:30", 1, false},
      {"primeira do dia depois de tudo", Comercial(), {}, false, {}, "19:00", 0, false},
      {"entrada 1 feita", Comercial(), {"07:55"}, false, {}, "11:58", 3, false},
      {"primeiro periodo feito", Comercial(), {"07:55", "", "", "12:01"}, false, {}, "13:25", 1, false},
      {"entrada 2 feita", Comercial(), {"07:55", "13:30", "", "12:01"}, false, {}, "17:00", 4, false},
      {"dois periodos feitos", Comercial(), {"07:55", "13:30", "", "12:01", "18:00"}, false, {}, "19:00", 2, false},
      {"entrada 3 feita", Comercial(), {"07:55", "13:30", "19:00", "12:01", "18:00"}, false, {}, "20:00", 5, false},
      {"seis feitos", Comercial(), {"07:55", "13:30", "19:00", "12:01", "18:00", "20:00"}, false, {}, "21:00", -1,
       false},
      {"terceiro periodo no expediente",
       [] {
         // With a third period in the schedule, 18:30 is past exit 2 (18:00) and before exit 3
         // (22:00), so the first punch of the day becomes entry 3 rather than falling back to
         // entry 1.
         TExpediente e = Comercial();
         e.Entrada[2] = T("19:00");
         e.Saida[2] = T("22:00");
         return e;
       }(),
       {}, false, {}, "18:30", 2, false},
      {"noite: saida na vespera", Noturno(), {}, true, {"22:02"}, "06:01", 3, true},
      {"noite: vespera fechada", Noturno(), {}, true, {"22:02", "", "", "05:59"}, "21:55", 0, false},
      {"noite: sem vespera", Noturno(), {}, false, {}, "05:50", 0, false},
      {"noite: hoje ja tem ponto", Noturno(), {"00:10"}, true, {"22:02"}, "06:00", 3, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const TFolhaPonto hoje = Folha(c.hoje);
    const TFolhaPonto ontem = Folha(c.ontem, D("01/03/2026"));
    // A null pointer means yesterday has no row at all, which differs from a row without punches.
    // The ontem built above is passed only when the case says that the row exists.
    const TSugestaoPonto s = SUGEREPERIODO(c.exp, hoje, c.temOntem ? &ontem : nullptr, T(c.hora));
    EXPECT_EQ(s.Codigo, c.codigo);
    EXPECT_EQ(s.NaVespera, c.vespera);
  }
}

TEST(UPontoEletronicoRegras, PontosFeitosEOsAnterioresFicamFechados) {
  auto h = PontosHabilitados(Folha({}));
  for (bool b : h) EXPECT_TRUE(b);
  h = PontosHabilitados(Folha({"07:55", "", "", "12:01"}));
  EXPECT_FALSE(h[0]);
  EXPECT_FALSE(h[3]);
  // Codes are not in the order of the day, which runs 0, 3, 1, 4, 2, 5. Closing codes 0 and 3
  // therefore ends the first period and leaves both later ones open.
  EXPECT_TRUE(h[1] && h[4] && h[2] && h[5]);
  h = PontosHabilitados(Folha({"07:55", "13:30", "19:00", "12:01", "18:00"}));
  EXPECT_TRUE(h[5]);
  for (int c : {0, 1, 2, 3, 4}) EXPECT_FALSE(h[c]) << c;
  // Once "Saída 3" is recorded it is closed too: no punch is written twice.
  h = PontosHabilitados(Folha({"07:55", "13:30", "19:00", "12:01", "18:00", "20:00"}));
  for (bool b : h) EXPECT_FALSE(b);
}

TEST(UPontoEletronicoHoras, HorasPorCaso) {
  struct Caso {
    const char* nome;
    std::array<const char*, 6> p;
    const char* dia;
    // Extra is Total minus Expediente and goes negative when hours are missing: 7.83 - 8.00 =
    // -0.17. A period with an entry but no exit adds nothing to Total, so that Monday shows -8.00.
    const char *total, *exped, *extra;
  } casos[] = {
      {"segunda com uma hora a mais", {"08:00", "13:00", "", "12:00", "18:00"}, "SEGUNDA", "9.00", "8.00", "1.00"},
      {"so a entrada 1", {"08:00"}, "SEGUNDA", "0.00", "8.00", "-8.00"},
      {"dia sem nome conhecido", {"08:00", "", "", "12:00"}, "FERIADO", "4.00", "0.00", "4.00"},
      {"sabado", {"08:00", "", "", "12:00"}, "SÁBADO", "4.00", "4.00", "0.00"},
      {"periodo pela meia-noite", {"22:00", "", "", "06:00"}, "SEGUNDA", "8.00", "8.00", "0.00"},
      // 7 h 50 min = 7.8333 h: two decimals.
      {"minutos quebrados", {"08:00", "", "", "15:50"}, "SEGUNDA", "7.83", "8.00", "-0.17"},
      // 20 min = 0.3333 h, 10 min = 0.1667 h.
      {"meio centesimo para cima", {"08:00", "", "", "08:10"}, "DOMINGO", "0.17", "0.00", "0.17"},
  };
  const TExpediente e = Comercial();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TFolhaPonto f = Folha(c.p);
    // Expected hours are looked up by this name, not by the date, which stays a Monday in each
    // case. An unknown name such as "FERIADO" expects 0 hours, so the whole time worked counts as
    // extra.
    f.Dia = QString::fromUtf8(c.dia);
    const THorasPonto h = HorasDaFolha(e, f);
    EXPECT_EQ(h.Total, Dec(c.total)) << h.Total.toString();
    EXPECT_EQ(h.Expediente, Dec(c.exped)) << h.Expediente.toString();
    EXPECT_EQ(h.Extra, Dec(c.extra)) << h.Extra.toString();
  }
  EXPECT_EQ(HorasDeSegundos(30), Dec("0.01"));  // 0.00833 h
  // 17 / 3600 = 0.0047 h rounds down, while 18 / 3600 = 0.005 h rounds up. Together they fix the
  // rounding at half up on the second decimal.
  EXPECT_EQ(HorasDeSegundos(17), Dec("0.00"));
  EXPECT_EQ(HorasDeSegundos(18), Dec("0.01"));  // exactly half a hundredth
}

TEST(UPontoEletronicoHoras, SomasArredondamUmaVezSobreOsSegundos) {
  // Three days of 10 minutes: 0.17 each on the rows, 0.50 in the sum (not 0.51).
  std::vector<TFolhaPonto> v;
  for (const char* d : {"01/03/2026", "08/03/2026", "15/03/2026"}) v.push_back(Folha({"08:00", "", "", "08:10"}, D(d)));
  // The seconds are added first, 3 x 600 = 1800, and converted to hours once. A total can
  // therefore differ by a hundredth from the sum of the rounded rows.
  const THorasPonto t = TotaisDaFolha(Comercial(), v);
  EXPECT_EQ(t.Total, Dec("0.50"));
  EXPECT_EQ(t.Expediente, Dec("0.00"));  // Sundays
  EXPECT_EQ(t.Extra, Dec("0.50"));
}

// ---- On a real database -----------------------------------------------------------------------

class UPontoEletronicoBanco : public ::testing::Test {
 protected:
  plat::test::TestDatabase db;
  void SetUp() override {
    db->execute("INSERT INTO FUNCAO (CDFUNCAO, FUNCAO, SALARIO, TIPO) VALUES (1, 'MECANICO', 1000, 'ME')");
    // Only Monday's hours and two periods are filled in, so tests on this schedule can rely on
    // index 1 of HorasDia and on the first two entry and exit pairs.
    db->execute(
        "INSERT INTO EXPEDIENTE (CDEXPEDIENTE, DESCRICAO, ENTRADA1, SAIDA1, ENTRADA2, SAIDA2, CHSEGUNDA, CHTOTAL) "
        "VALUES (1, 'COMERCIAL', '08:00', '12:00', '13:30', '18:00', 8, 8)");
    for (int f = 1; f <= 2; ++f)
      db->execute("INSERT INTO FUNCIONARIO (CDFUNC, CDFUNCAO, NOME, DTADMISSAO, CDEXPEDIENTE) "
                  "VALUES (:F, 1, :N, '2025-01-01', 1)",
                  {{"F", f}, {"N", f == 1 ? "ANA" : "BRUNO"}});
  }
  int linhas(int f) {
    return int(db->scalar("SELECT COUNT(*) FROM FOLHAPONTO WHERE CDFUNC = :F", {{"F", f}}).asInt());
  }
};

TEST_F(UPontoEletronicoBanco, PontoCriaALinhaDoDiaEGravaUmaVezSo) {
  const TExpediente e = LeExpedienteDoFuncionario(*db, 1);
  ASSERT_TRUE(e.Existe);
  EXPECT_EQ(e.Saida[1], T("18:00"));
  EXPECT_EQ(e.HorasDia[1], Dec("8"));
  // Reading does not create the day's row: it stays absent until the first punch below inserts it.
  EXPECT_FALSE(LeFolhaPonto(*db, 1, D("02/03/2026")));

  EXPECT_EQ(RegistraPonto(*db, 1, D("02/03/2026"), 0, T("07:50")), TResultadoPonto::Registrado);
  std::optional<TFolhaPonto> f = LeFolhaPonto(*db, 1, D("02/03/2026"));
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Dia, "SEGUNDA");
  EXPECT_EQ(f->Ponto[0], T("07:50"));
  EXPECT_GT(f->CdFolhaPonto, 0);

  // The same punch again: refused, the first time kept.
  EXPECT_EQ(RegistraPonto(*db, 1, D("02/03/2026"), 0, T("07:55")), TResultadoPonto::JaRegistrado);
  // A different punch on the same day goes into the existing row, so the employee still has one
  // row afterwards and the first entry is untouched.
  EXPECT_EQ(RegistraPonto(*db, 1, D("02/03/2026"), 3, T("12:00")), TResultadoPonto::Registrado);
  f = LeFolhaPonto(*db, 1, D("02/03/2026"));
  EXPECT_EQ(f->Ponto[0], T("07:50"));
  EXPECT_EQ(f->Ponto[3], T("12:00"));
  EXPECT_EQ(linhas(1), 1);

  // "Saída 3" is not punched twice either.
  EXPECT_EQ(RegistraPonto(*db, 1, D("02/03/2026"), 5, T("20:00")), TResultadoPonto::Registrado);
  EXPECT_EQ(RegistraPonto(*db, 1, D("02/03/2026"), 5, T("20:05")), TResultadoPonto::JaRegistrado);
  EXPECT_EQ(LeFolhaPonto(*db, 1, D("02/03/2026"))->Ponto[5], T("20:00"));
}

TEST_F(UPontoEletronicoBanco, UmaLinhaPorFuncionarioEDiaPeloBanco) {
  db->execute("INSERT INTO FOLHAPONTO (CDFOLHAPONTO, CDFUNC, DATA) VALUES (100, 1, '2026-03-02')");
  // The second insert uses a new key, 101, so what fails is the repeated employee and date, not
  // the primary key.
  EXPECT_ANY_THROW(db->execute("INSERT INTO FOLHAPONTO (CDFOLHAPONTO, CDFUNC, DATA) VALUES (101, 1, '2026-03-02')"));
  // The generator skips a key already taken.
  db->execute("ALTER SEQUENCE GEN_FOLHAPONTO RESTART WITH 99");
  EXPECT_EQ(RegistraPonto(*db, 1, D("03/03/2026"), 0, T("08:00")), TResultadoPonto::Registrado);
  // The sequence runs into key 100, which is taken, and must move on. Key 101 is still free
  // because the insert that used it failed.
  EXPECT_EQ(LeFolhaPonto(*db, 1, D("03/03/2026"))->CdFolhaPonto, 101);
}

TEST_F(UPontoEletronicoBanco, DemitidoESemExpedienteSaoReconhecidos) {
  EXPECT_FALSE(FuncionarioDemitido(*db, 1));
  db->execute("UPDATE FUNCIONARIO SET DTDEMISSAO = '2026-02-01', CDEXPEDIENTE = NULL WHERE CDFUNC = 2");
  EXPECT_TRUE(FuncionarioDemitido(*db, 2));
  // A missing schedule is reported through Existe and not by an exception, so callers must look at
  // that flag before using the times.
  EXPECT_FALSE(LeExpedienteDoFuncionario(*db, 2).Existe);
}

TEST_F(UPontoEletronicoBanco, DoisTerminaisAoMesmoTempo) {
  // Different employees: both recorded, distinct keys. The same employee and punch: one stored,
  // the other told.
  for (bool mesmo : {false, true}) {
    SCOPED_TRACE(mesmo ? "mesmo funcionario" : "funcionarios diferentes");
    // Each pass has its own date, so the counts by date below do not include rows left by the
    // previous pass.
    const QDate dia = mesmo ? D("05/03/2026") : D("04/03/2026");
    // Each thread writes only its own slot, and the slots are read after both joins, so no lock is
    // needed.
    TResultadoPonto r[2];
    std::thread t[2];
    for (int i = 0; i < 2; ++i)
      t[i] = std::thread([&, i] {
        // Each thread attaches its own connection, so the two punches meet in the database as they
        // would from two terminals.
        plat::Connection c = plat::Connection::attach(db.options());
        r[i] = RegistraPonto(c, mesmo ? 1 : i + 1, dia, 0, i == 0 ? T("07:58") : T("07:59"));
      });
    for (auto& x : t) x.join();
    // Either thread may win, so the results are counted instead of expecting a given one to be
    // first.
    const int gravados = int(r[0] == TResultadoPonto::Registrado) + int(r[1] == TResultadoPonto::Registrado);
    EXPECT_EQ(gravados, mesmo ? 1 : 2);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM FOLHAPONTO WHERE DATA = :D", {{"D", dia}}).asInt(), mesmo ? 1 : 2);
    EXPECT_EQ(db->scalar("SELECT COUNT(DISTINCT CDFOLHAPONTO) FROM FOLHAPONTO WHERE DATA = :D", {{"D", dia}}).asInt(),
              mesmo ? 1 : 2);
  }
}

TEST_F(UPontoEletronicoBanco, DiasSemLinhaGanhamUmaVez) {
  struct Caso {
    const char *nome, *ini, *fim;
    std::vector<const char*> existentes;
    // Both ends of the range count, less the days that already have a row: 1 to 10 March is 10
    // days, minus 1 gives 9. 28 February to 2 March 2028 is 4 because of the 29th.
    int inseridas;
  } casos[] = {
      {"so o dia 3 tem linha", "01/03/2026", "10/03/2026", {"03/03/2026"}, 9},
      {"fevereiro bissexto", "28/02/2028", "02/03/2028", {}, 4},
      {"virada de ano", "30/12/2026", "02/01/2027", {"31/12/2026"}, 3},
      {"final antes do inicial", "10/03/2026", "01/03/2026", {}, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    db->execute("DELETE FROM FOLHAPONTO");
    for (const char* d : c.existentes) RegistraPonto(*db, 1, D(d), 0, T("08:00"));
    EXPECT_EQ(PreencheDiasSemFolha(*db, 1, D(c.ini), D(c.fim)), c.inseridas);
    // A reversed range inserts nothing, and the size formula below does not hold for it: 10 to 1
    // March would give -9 + 1 = -8 rows.
    if (D(c.fim) < D(c.ini)) {
      EXPECT_EQ(linhas(1), 0);
      continue;
    }
    const std::vector<TFolhaPonto> v = LeFolhasDoPeriodo(*db, 1, D(c.ini), D(c.fim));
    ASSERT_EQ(qint64(v.size()), D(c.ini).daysTo(D(c.fim)) + 1);
    for (std::size_t i = 0; i < v.size(); ++i) {
      // Row i must be the initial date plus i days, which proves ascending order, no gap and no
      // repeated day in one check.
      EXPECT_EQ(v[i].Data, D(c.ini).addDays(qint64(i)));
      EXPECT_EQ(v[i].Dia, DiaFolhaPonto(v[i].Data));
    }
    // Again: nothing more.
    EXPECT_EQ(PreencheDiasSemFolha(*db, 1, D(c.ini), D(c.fim)), 0);
  }
}

TEST_F(UPontoEletronicoBanco, PreenchimentoEPontoAoMesmoTempoDeixamUmaLinhaPorDia) {
  // The two threads compete for 1 to 20 April. Whichever reaches a day first creates its row, and
  // the other must use or skip it. An exception leaving either thread would end the whole test
  // program.
  std::thread relogio([&] {
    plat::Connection c = plat::Connection::attach(db.options());
    for (int d = 1; d <= 20; ++d) RegistraPonto(c, 1, QDate(2026, 4, d), 0, T("08:00"));
  });
  std::thread relatorio([&] {
    plat::Connection c = plat::Connection::attach(db.options());
    PreencheDiasSemFolha(c, 1, QDate(2026, 4, 1), QDate(2026, 4, 30));
  });
  relogio.join();
  relatorio.join();
  EXPECT_EQ(linhas(1), 30);
  // Thirty rows alone would not show a lost punch. This count proves that the filling neither
  // blocked nor blanked any of the twenty entries.
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM FOLHAPONTO WHERE ENTRADA1 IS NOT NULL").asInt(), 20);
}

TEST_F(UPontoEletronicoBanco, CorrecaoDoMestreSalvaOuRecusaQuandoORelogioBateuAntes) {
  PreencheDiasSemFolha(*db, 1, D("02/03/2026"), D("03/03/2026"));
  std::vector<TFolhaPonto> v = LeFolhasDoPeriodo(*db, 1, D("02/03/2026"), D("03/03/2026"));
  ASSERT_EQ(v.size(), 2u);
  // A correction carries the row as it was read beside the edited copy, Nova. The stored row must
  // still match the first for the second to be written.
  TCorrecaoFolha c{v[0], v[0]};
  c.Nova.Ponto[0] = T("08:00");
  c.Nova.Ponto[3] = T("12:00");
  c.Nova.Justificativa = QStringLiteral("ESQUECEU O DEDO");
  EXPECT_EQ(SalvaCorrecoesFolha(*db, {c}), TResultadoCorrecao::Salvo);
  std::optional<TFolhaPonto> f = LeFolhaPonto(*db, 1, D("02/03/2026"));
  EXPECT_EQ(f->Ponto[3], T("12:00"));
  EXPECT_EQ(f->Justificativa, "ESQUECEU O DEDO");

  // The clock punches the second day after it was read: the correction is refused whole.
  RegistraPonto(*db, 1, D("03/03/2026"), 0, T("07:45"));
  // This correction starts from the row just read again, so it is valid by itself. The next one
  // starts from v[1], read before the clock's punch, and is the stale one.
  TCorrecaoFolha a{*f, *f};
  a.Nova.Justificativa = QStringLiteral("OUTRA");
  TCorrecaoFolha b{v[1], v[1]};
  b.Nova.Ponto[0] = T("09:00");
  EXPECT_EQ(SalvaCorrecoesFolha(*db, {a, b}), TResultadoCorrecao::Conflito);
  // The valid correction must not be stored either: one conflict refuses the whole list, so the
  // earlier justification stays.
  EXPECT_EQ(LeFolhaPonto(*db, 1, D("02/03/2026"))->Justificativa, "ESQUECEU O DEDO");
  EXPECT_EQ(LeFolhaPonto(*db, 1, D("03/03/2026"))->Ponto[0], T("07:45"));
}

}  // namespace

namespace {

TEST(UPontoEletronicoRegras, HoraDigitadaSoAceitaHoras) {
  struct Caso {
    const char* texto;
    bool aceita;
    // Two kinds of empty are kept apart: a blank field or an untouched "__:__" mask is accepted
    // and gives a null time, meaning no punch, while text that is not a time gives no value at
    // all.
    QTime hora;
  } casos[] = {
      {"08:05", true, QTime(8, 5)},   {"8:05", true, QTime(8, 5)},  {"23:59:30", true, QTime(23, 59, 30)},
      {"", true, QTime()},            {"__:__", true, QTime()},     {"  ", true, QTime()},
      {"25:00", false, {}},           {"12:61", false, {}},         {"ab", false, {}},
      {"1200", false, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    const std::optional<QTime> h = HoraDigitada(QString::fromLatin1(c.texto));
    // This has to stop the test on a mismatch, since the comparison below runs only when a value
    // came back. Two null times compare equal, so the blank cases pass there too.
    ASSERT_EQ(h.has_value(), c.aceita);
    if (h) EXPECT_EQ(*h, c.hora);
  }
}

}  // namespace
