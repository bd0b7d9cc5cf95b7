// The NF-e component's settings: values after construction, setter rules, the folder of each kind
// of file, the saving of request and answer files, and the certificate taken from the store.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "norvane/nfe_services/CertificadoA1.h"
#include "norvane/nfe_services/ENfxNFeException.h"
#include "norvane/nfe_services/NfxNFeConfiguracao.h"
#include "support/CertificadosDeTeste.h"

using namespace nfe;
using nfe::test::Certificados;
namespace fs = std::filesystem;

namespace {

// Runs f and hands back the message of the ENfxNFeException it raises. The fixed text returned
// otherwise matches no expected message, so a call that wrongly succeeds fails the comparison and
// shows why. An exception of another type is not caught here and fails the whole test.
template <class F>
std::string erro(F&& f) {
  try {
    f();
  } catch (const ENfxNFeException& e) {
    return e.what();
  }
  return "(nada levantado)";
}

// A settings object whose certificate store is the test folder.
class ComCertificados : public ::testing::Test {
 protected:
  // No serial is set here: each test picks its certificate with SetNumeroSerie, and LookupRefusals
  // counts on starting without one.
  void SetUp() override {
    cfg.Certificados().Repositorio = Certificados().pastaPfx;
    cfg.Certificados().SetSenha(Certificados().senha);
  }
  TConfiguracoes cfg;
};

// A settings object writing under a fresh folder, with the clock on 10/03/2015.
class Pastas : public ComCertificados {
 protected:
  void SetUp() override {
    // This override hides the inherited SetUp, so without the explicit call the store and its
    // password would stay unset and the CNPJ levels could not be built.
    ComCertificados::SetUp();
    base = nfe::test::PastaTemporaria("pastas");
    DefinirRelogio([] { return DataHora(2015, 3, 10, 9, 30); });
  }
  // The clock is set through a free function and outlives cfg, so it must be cleared here or later
  // tests would run on the date of this one. TearDown also runs after a failed assertion, which
  // keeps the folder from staying behind.
  void TearDown() override {
    DefinirRelogio({});
    fs::remove_all(base);
  }
  std::string base;
};

}  // namespace

TEST(NfxNFeConfiguracao, ValuesAfterConstruction) {
  TConfiguracoes cfg;
  EXPECT_EQ("Configuracoes", cfg.Name());
  EXPECT_EQ("GeralConf", cfg.Geral().Name());
  EXPECT_EQ("WebServicesConf", cfg.WebServices().Name());
  EXPECT_EQ("CertificadosConf", cfg.Certificados().Name());
  EXPECT_EQ("ArquivosConf", cfg.Arquivos().Name());
  // Compares addresses, not values: the folders are built from the certificate and from the
  // general settings too, so this section must point back to the very object that holds it.
  EXPECT_EQ(&cfg, &cfg.Arquivos().Owner());

  const TGeralConf& g = cfg.Geral();
  EXPECT_EQ(teNormal, g.FormaEmissao());
  EXPECT_EQ(1, g.FormaEmissaoCodigo());
  EXPECT_FALSE(g.Salvar);
  EXPECT_TRUE(g.AtualizarXMLCancelado);
  EXPECT_EQ("", g.PathSchemas);
  EXPECT_TRUE(g.ExibirErroSchema);
  EXPECT_EQ("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.", g.FormatoAlerta());
  EXPECT_TRUE(g.RetirarAcentos);
  EXPECT_EQ(moNFe, g.ModeloDF());
  EXPECT_EQ(55, g.ModeloDFCodigo());
  EXPECT_EQ(ve200, g.VersaoDF);
  EXPECT_EQ("", g.IdToken);
  EXPECT_TRUE(g.Token().Vazio());
  EXPECT_FALSE(g.ValidarDigest);

  const TWebServicesConf& w = cfg.WebServices();
  EXPECT_FALSE(w.Visualizar);
  EXPECT_EQ("SP", w.UF());
  EXPECT_EQ(35, w.UFCodigo());
  EXPECT_EQ(taHomologacao, w.Ambiente());
  EXPECT_EQ(2, w.AmbienteCodigo());
  EXPECT_EQ("", w.ProxyHost);
  EXPECT_TRUE(w.ProxyPass().Vazio());
  EXPECT_EQ(0u, w.AguardarConsultaRet);
  EXPECT_EQ(5, w.Tentativas());
  EXPECT_EQ(0u, w.IntervaloTentativas());
  EXPECT_FALSE(w.AjustaAguardaConsultaRet);
  EXPECT_FALSE(w.Salvar);

  // With no serial set these getters answer with empty values. Once a serial is given they load
  // the certificate, and can raise, as LookupRefusals shows for SubjectName.
  TCertificadosConf& c = cfg.Certificados();
  EXPECT_EQ("", c.NumeroSerie());
  EXPECT_EQ(0, c.DataVenc());
  EXPECT_EQ("", c.SubjectName());
  EXPECT_EQ("", c.CNPJ());

  const TArquivosConf& a = cfg.Arquivos();
  for (bool b : {a.Salvar, a.PastaMensal, a.AdicionarLiteral, a.EmissaoPathNFe, a.SalvarCCeCanEvento, a.SepararPorCNPJ,
                 a.SepararPorModelo, a.SalvarApenasNFeProcessadas})
    EXPECT_FALSE(b);
  // An empty path is a meaningful default: PastaNFe then builds on PathSalvar, as
  // EachKindHasItsBaseAndLiteral shows.
  for (const std::string* p : {&a.PathNFe, &a.PathCan, &a.PathInu, &a.PathDPEC, &a.PathCCe, &a.PathMDe, &a.PathEvento})
    EXPECT_EQ("", *p);
}

TEST(NfxNFeConfiguracao, CodedSettersKeepTheirCodes) {
  TConfiguracoes cfg;
  const std::pair<TdfeTipoEmissao, int> formas[] = {{teNormal, 1}, {teContingencia, 2}, {teSCAN, 3}, {teDPEC, 4},
                                                     {teFSDA, 5},   {teSVCAN, 6},        {teSVCRS, 7}, {teSVCSP, 8},
                                                     {teOffLine, 9}};
  for (const auto& [forma, codigo] : formas) {
    cfg.Geral().SetFormaEmissao(forma);
    EXPECT_EQ(forma, cfg.Geral().FormaEmissao());
    EXPECT_EQ(codigo, cfg.Geral().FormaEmissaoCodigo());
  }
  // A new object already has model 55 and environment 2, so the other value is set first; the way
  // back then proves a real change.
  cfg.Geral().SetModeloDF(moNFCe);
  EXPECT_EQ(65, cfg.Geral().ModeloDFCodigo());
  cfg.Geral().SetModeloDF(moNFe);
  EXPECT_EQ(55, cfg.Geral().ModeloDFCodigo());
  cfg.WebServices().SetAmbiente(taProducao);
  EXPECT_EQ(1, cfg.WebServices().AmbienteCodigo());
  cfg.WebServices().SetAmbiente(taHomologacao);
  EXPECT_EQ(2, cfg.WebServices().AmbienteCodigo());
}

TEST(NfxNFeConfiguracao, StateLettersMustBeExact) {
  TConfiguracoes cfg;
  // All 27 states with their numeric codes. The setter has to update letters and code together, so
  // both are read back after each call.
  const std::pair<const char*, int> estados[] = {
      {"AC", 12}, {"AL", 27}, {"AP", 16}, {"AM", 13}, {"BA", 29}, {"CE", 23}, {"DF", 53}, {"ES", 32}, {"GO", 52},
      {"MA", 21}, {"MT", 51}, {"MS", 50}, {"MG", 31}, {"PA", 15}, {"PB", 25}, {"PR", 41}, {"PE", 26}, {"PI", 22},
      {"RJ", 33}, {"RN", 24}, {"RS", 43}, {"RO", 11}, {"RR", 14}, {"SC", 42}, {"SP", 35}, {"SE", 28}, {"TO", 17}};
  for (const auto& [uf, codigo] : estados) {
    cfg.WebServices().SetUF(uf);
    EXPECT_EQ(uf, cfg.WebServices().UF());
    EXPECT_EQ(codigo, cfg.WebServices().UFCodigo());
  }
  // RS/43 differs both from the initial SP/35 and from TO/17, the last pair of the loop, so a
  // refused call that reset the state or half changed it would show.
  cfg.WebServices().SetUF("RS");
  // Case, blanks and length all count: unlike SetNumeroSerie, this setter neither trims nor
  // capitalises, so " SP" is refused, not read as SP.
  for (const char* errada : {"sp", "Rs", "EX", "", " SP", "SPX", "XX"}) {
    EXPECT_EQ("UF inválida", erro([&] { cfg.WebServices().SetUF(errada); })) << errada;
    EXPECT_EQ("RS", cfg.WebServices().UF()) << "a refused state changes nothing";
    EXPECT_EQ(43, cfg.WebServices().UFCodigo());
  }
}

TEST(NfxNFeConfiguracao, RetryPolicy) {
  TConfiguracoes cfg;
  auto& w = cfg.WebServices();
  // Pairs of value given and value kept. Anything from 1 to 999 is raised to 1000, but 0 stays 0
  // and is not lifted to the minimum; 1500 passes unchanged.
  const std::pair<unsigned, unsigned> intervalos[] = {{1, 1000}, {999, 1000}, {0, 0}, {1000, 1000}, {1500, 1500}};
  for (const auto& [dado, guardado] : intervalos) {
    w.SetIntervaloTentativas(dado);
    EXPECT_EQ(guardado, w.IntervaloTentativas()) << dado;
  }
  // Zero and negative counts give 5, the initial value; 1 is the smallest count kept as given.
  const std::pair<int, int> tentativas[] = {{0, 5}, {-3, 5}, {1, 1}, {12, 12}};
  for (const auto& [dado, guardado] : tentativas) {
    w.SetTentativas(dado);
    EXPECT_EQ(guardado, w.Tentativas()) << dado;
  }
}

TEST(NfxNFeConfiguracao, AlertPatternFallsBackToTheDefault) {
  TConfiguracoes cfg;
  // A pattern is kept when it holds %MSG% or %DESCRICAO%, in capitals; either one is enough. "sem
  // marcadores" comes after an accepted pattern, so reading the default shows that the previous
  // one was dropped, not kept.
  const std::pair<const char*, const char*> casos[] = {
      {"%MSG%", "%MSG%"},
      {"Campo %TAG%: %MSG%", "Campo %TAG%: %MSG%"},
      {"%DESCRICAO%", "%DESCRICAO%"},
      {"sem marcadores", "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%."},
      {"", "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%."},
      {"%msg%", "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%."}};
  for (const auto& [dado, lido] : casos) {
    cfg.Geral().SetFormatoAlerta(dado);
    EXPECT_EQ(lido, cfg.Geral().FormatoAlerta()) << dado;
  }
}

TEST(NfxNFeConfiguracao, SerialNumberLosesBlanksAndGainsCapitals) {
  TConfiguracoes cfg;
  // Blanks go from the middle as well as the ends: " 0a 1b " becomes "0A1B". Tabs and line ends
  // count as blanks too, which suits a serial pasted from elsewhere.
  cfg.Certificados().SetNumeroSerie(" 0a 1b ");
  EXPECT_EQ("0A1B", cfg.Certificados().NumeroSerie());
  cfg.Certificados().SetNumeroSerie("\t5a5a5a01\n");
  EXPECT_EQ("5A5A5A01", cfg.Certificados().NumeroSerie());
}

TEST(NfxNFeConfiguracao, SaveFolderDefaultsToTheProgramFolder) {
  TConfiguracoes cfg;
  const std::string casa = nfe::test::PastaTemporaria("casa_conf");
  // The variable is set after cfg was built and still takes effect, so the default folder is
  // worked out when PathSalvar is read, not at construction.
  setenv("NORVANE_HOME", casa.c_str(), 1);
  EXPECT_EQ(casa + "/", cfg.Geral().PathSalvar());
  // A path made only of blanks counts as no path and brings the program folder back.
  cfg.Geral().SetPathSalvar("   ");
  EXPECT_EQ(casa + "/", cfg.Geral().PathSalvar());
  // The environment belongs to the whole process, so the variable is removed before it can reach
  // other tests.
  unsetenv("NORVANE_HOME");
  // The trailing blank is trimmed before the separator is added, giving "/x/y/"; a path that
  // already ends in the separator gets no second one.
  cfg.Geral().SetPathSalvar("/x/y ");
  EXPECT_EQ("/x/y/", cfg.Geral().PathSalvar());
  cfg.Geral().SetPathSalvar("/x/y/");
  EXPECT_EQ("/x/y/", cfg.Geral().PathSalvar());
  fs::remove_all(casa);
}

TEST_F(Pastas, SavedFilesGoToTheirFolderAsCrLfLinesWithoutTheMarker) {
  cfg.Geral().SetPathSalvar(base + "/salvar");
  // The name's own folder wins; it is made when missing.
  EXPECT_TRUE(cfg.Geral().SalvarArquivo(base + "/propria/sub/123-env-lot.xml", "<a>\n<b/><-><-></a>\n", base + "/outra"));
  // Both "<->" markers vanish without leaving a break, and each "\n" becomes "\r\n". The text
  // already ended in a line break, so no extra one is added.
  EXPECT_EQ("<a>\r\n<b/></a>\r\n", nfe::test::LerTexto(base + "/propria/sub/123-env-lot.xml"));
  // Then the folder given, then PathSalvar.
  EXPECT_TRUE(cfg.Geral().SalvarArquivo("ped-sta.xml", "x\r\ny\rz", base + "/dada"));
  // Three kinds of line end in one text: "\r\n" stays a single break, the lone "\r" becomes one,
  // and the last line, given without a break, gains it.
  EXPECT_EQ("x\r\ny\r\nz\r\n", nfe::test::LerTexto(base + "/dada/ped-sta.xml"));
  EXPECT_TRUE(cfg.Geral().SalvarArquivo("sta.xml", "primeiro"));
  EXPECT_TRUE(cfg.Geral().SalvarArquivo("sta.xml", "JOSÉ"));
  EXPECT_EQ("JOSÉ\r\n", nfe::test::LerTexto(base + "/salvar/sta.xml")) << "replaced, UTF-8, no byte-order mark";
  // Empty text has no lines, so the file stays at zero bytes and gets no closing line break.
  EXPECT_TRUE(cfg.Geral().SalvarArquivo("vazio.xml", ""));
  EXPECT_EQ("", nfe::test::LerTexto(base + "/salvar/vazio.xml"));
}

TEST_F(Pastas, FailedSaveRaisesWithTheReason) {
  // An ordinary file stands where a parent folder is needed, so creating "sub" under it fails
  // whatever rights the test runs with; a folder without write permission would not stop an
  // administrator.
  nfe::test::GravarTexto(base + "/arquivo", "um arquivo onde devia haver uma pasta");
  const std::string e = erro([&] { cfg.Geral().SalvarArquivo("x.xml", "<a/>", base + "/arquivo/sub"); });
  EXPECT_EQ(0u, e.find("Erro ao salvar .")) << e;
  EXPECT_GT(e.size(), std::string("Erro ao salvar .").size()) << "the reason follows";
}

TEST_F(Pastas, NoteFolderWithAllOptions) {
  cfg.Certificados().SetNumeroSerie(Certificados().empresa.serial);
  auto& a = cfg.Arquivos();
  a.PathNFe = base + "/NFE";
  a.SepararPorCNPJ = a.SepararPorModelo = a.PastaMensal = a.AdicionarLiteral = true;
  // The levels come in a fixed order: base, CNPJ of the certificate, model, year and month,
  // literal. The month comes from the date passed in.
  const std::string esperado = base + "/NFE/11222333000181/NFe/201503/NFe";
  EXPECT_EQ(esperado, a.PastaNFe(DataHora(2015, 3, 20)));
  // Asking for a folder also creates it, parents included, so callers can write there at once.
  EXPECT_TRUE(fs::is_directory(esperado));
  // 0 means today; the model of NFC-e names its own folder.
  cfg.Geral().SetModeloDF(moNFCe);
  DefinirRelogio([] { return DataHora(2026, 12, 1); });
  // Only the model level turns into NFCe; the closing literal stays NFe, since it names the kind
  // of file. The month now follows the replaced clock.
  EXPECT_EQ(base + "/NFE/11222333000181/NFCe/202612/NFe", a.PastaNFe(0));
}

TEST_F(Pastas, EachKindHasItsBaseAndLiteral) {
  cfg.Geral().SetPathSalvar(base + "/geral");
  auto& a = cfg.Arquivos();
  a.AdicionarLiteral = true;
  // PathNFe is still empty, so the base is PathSalvar.
  EXPECT_EQ(base + "/geral/NFe", a.PastaNFe()) << "PathSalvar ends in the separator";
  a.PathCan = base + "/can";
  // The trailing blank must not end up in the folder name; the expected path below is without it.
  a.PathCCe = base + "/cce ";
  a.PathDPEC = base + "/dpec";
  a.PathInu = base + "/inu";
  EXPECT_EQ(base + "/can/Can", a.PastaCancelamento());
  EXPECT_EQ(base + "/cce/CCe", a.PastaCCe());
  EXPECT_EQ(base + "/dpec/DPEC", a.PastaDPEC());
  EXPECT_EQ(base + "/inu/Inu", a.PastaInutilizacao());
  // The comparison is case-sensitive: "/inu" above gained "/Inu", while "/Inu" is left alone.
  a.PathInu = base + "/Inu";
  EXPECT_EQ(base + "/Inu", a.PastaInutilizacao()) << "a path that already ends in the literal gets no second one";
  a.AdicionarLiteral = false;
  // Setting a path creates nothing on disk; a folder appears only when its Pasta method is called,
  // and none is called for this one.
  a.PathMDe = base + "/nunca";
  // The comma operator assigns the path first and then yields the folder, so the new base is in
  // place when the method runs.
  EXPECT_EQ(base + "/inu", (a.PathInu = base + "/inu", a.PastaInutilizacao()));
  EXPECT_FALSE(fs::exists(base + "/nunca"));
}

TEST_F(Pastas, EventFoldersBySubtype) {
  auto& a = cfg.Arquivos();
  a.PathEvento = base + "/Evento";
  a.AdicionarLiteral = true;
  // Six event types have a subfolder of their own, while teEPECNFe stays in the base. The base
  // already ends in "Evento", and that name appears only once in each result.
  const std::pair<TdfeTpEvento, const char*> tipos[] = {{teCCe, "/Evento/CCe"},
                                                       {teCancelamento, "/Evento/Cancelamento"},
                                                       {teManifDestConfirmacao, "/Evento/Confirmacao"},
                                                       {teManifDestCiencia, "/Evento/Ciencia"},
                                                       {teManifDestDesconhecimento, "/Evento/Desconhecimento"},
                                                       {teManifDestOperNaoRealizada, "/Evento/NaoRealizada"},
                                                       {teEPECNFe, "/Evento"}};
  for (const auto& [tipo, sufixo] : tipos) EXPECT_EQ(base + sufixo, a.PastaEvento(tipo)) << sufixo;
}

TEST_F(Pastas, MonthFolderOnlyWhenThePathLacksIt) {
  auto& a = cfg.Arquivos();
  a.PastaMensal = true;
  // The month is looked for anywhere in the path, not just as the last level: "201503" inside
  // "arquivo-201503" is enough to leave the month folder out.
  a.PathCan = base + "/arquivo-201503/can";
  EXPECT_EQ(base + "/arquivo-201503/can", a.PastaCancelamento()) << "today is March 2015";
  a.PathCan = base + "/can";
  EXPECT_EQ(base + "/can/201503", a.PastaCancelamento());
  EXPECT_EQ(base + "/can/201503", (a.PathNFe = base + "/can", a.PastaNFe(DataHora(2015, 3, 31))));
  // PathNFe is still base/can from the line above. The clock says March 2015, yet the date passed
  // in decides, giving 201412.
  EXPECT_EQ(base + "/can/201412", a.PastaNFe(DataHora(2014, 12, 31))) << "a note follows its own date";
}

TEST_F(Pastas, CertificateWithoutCnpjGivesAnEmptyLevel) {
  cfg.Certificados().SetNumeroSerie(Certificados().semCnpj.serial);
  auto& a = cfg.Arquivos();
  a.SepararPorCNPJ = true;
  a.PathCan = base + "/can";
  // The CNPJ level is added even when empty, which leaves a trailing separator. The next level
  // then follows it directly, giving "can/NFe" and not "can//NFe".
  EXPECT_EQ(base + "/can/", a.PastaCancelamento());
  a.SepararPorModelo = true;
  EXPECT_EQ(base + "/can/NFe", a.PastaCancelamento());
}

TEST_F(ComCertificados, CertificateIsLoadedBySerialAndHeld) {
  auto& c = cfg.Certificados();
  c.SetNumeroSerie(Certificados().empresa.serial);
  auto primeiro = c.CarregarCertificado();
  // Stops the test here when nothing was loaded, because the next line dereferences the result.
  ASSERT_TRUE(primeiro);
  EXPECT_EQ(Certificados().empresa.serial, primeiro->NumeroSerie());
  // Equal handles mean the same object came back, not a second load with the same contents.
  EXPECT_EQ(primeiro, c.CarregarCertificado()) << "held after the first load";
  EXPECT_EQ("11222333000181", c.CNPJ());
  EXPECT_NE(std::string::npos, c.SubjectName().find("EMPRESA TESTE LTDA"));
  EXPECT_EQ(primeiro->DataVenc(), c.DataVenc());
}

TEST_F(ComCertificados, ReadOnlyValuesLoadTheCertificateLazily) {
  auto& c = cfg.Certificados();
  c.SetNumeroSerie(Certificados().vencido.serial);
  // 44197 is 01/01/2021 as a count of days from 30/12/1899. The tolerance of one day absorbs the
  // time of day and the time zone.
  EXPECT_NEAR(44197.0, c.DataVenc(), 1.0) << "expired on 01/01/2021, still loaded";
  EXPECT_EQ("11222333000181", c.CNPJ());
}

TEST_F(ComCertificados, AnotherSerialGivesAnotherCertificatesValues) {
  auto& c = cfg.Certificados();
  c.SetNumeroSerie(Certificados().empresa.serial);
  EXPECT_EQ("11222333000181", c.CNPJ());
  // Changing the serial must make the held certificate useless: every value read from here on has
  // to come from the new one.
  c.SetNumeroSerie(Certificados().legado.serial);
  EXPECT_EQ("44555666000172", c.CNPJ());
  EXPECT_EQ(Certificados().legado.serial, c.CarregarCertificado()->NumeroSerie());
  EXPECT_NE(std::string::npos, c.SubjectName().find("LOJA ANTIGA ME"));
  // And back: the held certificate of another serial is not handed out.
  c.SetNumeroSerie(Certificados().empresa.serial);
  EXPECT_EQ(Certificados().empresa.serial, c.CarregarCertificado()->NumeroSerie());
  // The previous certificate had a CNPJ, so an empty answer proves that the old value does not
  // linger.
  c.SetNumeroSerie(Certificados().semCnpj.serial);
  EXPECT_EQ("", c.CNPJ()) << "a certificate without the CNPJ";
}

TEST_F(ComCertificados, LookupRefusals) {
  auto& c = cfg.Certificados();
  EXPECT_EQ("Número de Série do Certificado Digital não especificado !", erro([&] { c.CarregarCertificado(); }));
  // Blanks are stripped by the setter, so this equals no serial at all and gets the "não
  // especificado" message, not the "não encontrado" one.
  c.SetNumeroSerie("   ");
  EXPECT_EQ("Número de Série do Certificado Digital não especificado !", erro([&] { c.CarregarCertificado(); }));
  c.SetNumeroSerie("DEADBEEF");
  EXPECT_EQ("Certificado Digital não encontrado!", erro([&] { c.CarregarCertificado(); }));
  // A getter that loads on demand passes the lookup error on; it does not hide it behind an empty
  // string.
  EXPECT_EQ("Certificado Digital não encontrado!", erro([&] { c.SubjectName(); }));
  // The certificate of another PIN is not found with this one, and the PIN shows nowhere.
  c.SetNumeroSerie(Certificados().outraSenha.serial);
  c.SetSenha("senha-errada-7788");
  const std::string e = erro([&] { c.CarregarCertificado(); });
  EXPECT_EQ("Certificado Digital não encontrado!", e);
  c.SetSenha(Certificados().senhaOutra);
  // The same serial now succeeds, so the earlier refusal was not remembered: the store is searched
  // again with the new password.
  EXPECT_EQ(Certificados().outraSenha.serial, c.CarregarCertificado()->NumeroSerie());
}

TEST_F(ComCertificados, StoreMayBeOneFile) {
  auto& c = cfg.Certificados();
  // Repositorio accepts the path of a single certificate file as well as a folder. Only that file
  // is searched then, so the company's serial, found in the folder by other tests, is refused
  // below.
  c.Repositorio = Certificados().legado.p12;
  c.SetNumeroSerie(Certificados().legado.serial);
  EXPECT_EQ("44555666000172", c.CNPJ());
  c.SetNumeroSerie(Certificados().empresa.serial);
  EXPECT_EQ("Certificado Digital não encontrado!", erro([&] { c.CarregarCertificado(); }));
}

TEST_F(ComCertificados, BlankStoreMeansTheFolderBesideTheProgram) {
  const std::string casa = nfe::test::PastaTemporaria("casa_cert");
  setenv("NORVANE_HOME", casa.c_str(), 1);
  auto& c = cfg.Certificados();
  c.Repositorio = "";
  EXPECT_EQ(casa + "/Certificados/", c.PastaDoRepositorio());
  fs::create_directories(casa + "/Certificados");
  // The file name carries no serial; the certificate is found by the serial inside it.
  fs::copy_file(Certificados().empresa.p12, casa + "/Certificados/empresa.pfx");
  c.SetNumeroSerie(Certificados().empresa.serial);
  EXPECT_EQ("11222333000181", c.CNPJ());
  unsetenv("NORVANE_HOME");
  fs::remove_all(casa);
}

TEST_F(ComCertificados, ChoiceSetsTheSerialOfTheChosenCertificate) {
  auto& c = cfg.Certificados();
  EXPECT_EQ("", c.EscolherCertificado()) << "no window: nothing chosen";
  std::string titulo, texto;
  size_t oferecidos = 0;
  // The callback stands in for the selection window: it receives the title, the prompt and the
  // certificates on offer, and returns the index of the chosen one, or -1 for none.
  c.Escolha = [&](const std::string& t, const std::string& x, const auto& lista) {
    titulo = t;
    texto = x;
    oferecidos = lista.size();
    for (size_t i = 0; i < lista.size(); ++i)
      if (lista[i]->NumeroSerie() == Certificados().legado.serial) return static_cast<int>(i);
    return -1;
  };
  EXPECT_EQ(Certificados().legado.serial, c.EscolherCertificado());
  EXPECT_EQ("Certificado(s) Digital(is) disponível(is)", titulo);
  EXPECT_EQ("Selecione o Certificado Digital para uso no aplicativo", texto);
  // The four that open with the fixture's password: empresa, vencido, legado and semCnpj. The
  // expired one is offered too, while outraSenha needs its own password.
  EXPECT_EQ(4u, oferecidos);
  // Nothing here calls SetNumeroSerie: the choice itself stored the serial, and the getters load
  // from it.
  EXPECT_NE(std::string::npos, c.SubjectName().find("LOJA ANTIGA ME"));
  EXPECT_GT(c.DataVenc(), 0);
  c.Escolha = [](const auto&, const auto&, const auto&) { return -1; };
  // On cancel the method returns the serial already set. The first call of the test gave an empty
  // string because none was set yet.
  EXPECT_EQ(Certificados().legado.serial, c.EscolherCertificado()) << "cancelled: the serial stays";
}
