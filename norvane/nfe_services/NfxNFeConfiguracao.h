#pragma once
// The settings of the NF-e component: document model and layout version, emission form, the
// state and environment of the tax authority's services, the proxy, the retry policy of the
// result query, the client certificate and the folders where request, answer, note and event
// files are written. The invoice forms copy their stored settings into it before each use;
// nothing here reads the database.
//
// Paths use "/" as the separator. The PIN, the proxy password and the consumer-note security
// code are TSegredo values: they live in memory only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "norvane/nfe_model/DataHoraNFe.h"
#include "norvane/nfe_model/dfeConversao.h"
#include "norvane/nfe_services/Segredo.h"

namespace nfe {

class TCertificadoA1;
class TConfiguracoes;

// The alert pattern a new setting holds, and the one read back for an unusable pattern.
inline constexpr std::string_view kFormatoAlertaPadrao = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";

// One part of the settings, named and reaching its siblings through the settings that own it.
class TSubConfiguracao {
 public:
  TSubConfiguracao(TConfiguracoes& dono, std::string nome) : dono_(dono), nome_(std::move(nome)) {}
  TSubConfiguracao(const TSubConfiguracao&) = delete;
  TSubConfiguracao& operator=(const TSubConfiguracao&) = delete;
  const std::string& Name() const { return nome_; }
  TConfiguracoes& Owner() const { return dono_; }

 protected:
  TConfiguracoes& dono_;

 private:
  std::string nome_;
};

class TGeralConf : public TSubConfiguracao {
 public:
  explicit TGeralConf(TConfiguracoes& dono) : TSubConfiguracao(dono, "GeralConf") {}

  TdfeTipoEmissao FormaEmissao() const { return formaEmissao_; }
  void SetFormaEmissao(TdfeTipoEmissao v);
  int FormaEmissaoCodigo() const { return formaEmissaoCodigo_; }
  bool Salvar = false;
  bool AtualizarXMLCancelado = true;
  // The stored folder, or the program folder when it is blank; trimmed and ending in "/".
  std::string PathSalvar() const;
  void SetPathSalvar(std::string_view v) { pathSalvar_ = v; }
  std::string PathSchemas;
  bool ExibirErroSchema = true;
  // The stored pattern, or the default one when it is empty or holds none of the placeholders.
  std::string FormatoAlerta() const;
  void SetFormatoAlerta(std::string_view v) { formatoAlerta_ = v; }
  bool RetirarAcentos = true;
  TdfeModeloDF ModeloDF() const { return modeloDF_; }
  void SetModeloDF(TdfeModeloDF v);
  int ModeloDFCodigo() const { return modeloDFCodigo_; }
  TdfeVersaoDF VersaoDF = ve200;
  std::string IdToken;
  const TSegredo& Token() const { return token_; }
  void SetToken(std::string_view v) { token_.Definir(v); }
  bool ValidarDigest = false;

  // Writes one request or answer file: the folder of `NomeArquivo` when it names one, else
  // `Pasta`, else PathSalvar; the folder is made when missing; the marker "<-><->" is removed and
  // the lines end in CR LF. Raises ENfxNFeException "Erro ao salvar ." plus the reason.
  bool SalvarArquivo(const std::string& NomeArquivo, const std::string& Conteudo, const std::string& Pasta = {}) const;

 private:
  TdfeTipoEmissao formaEmissao_ = teNormal;
  int formaEmissaoCodigo_ = 1;
  std::string pathSalvar_;
  std::string formatoAlerta_{kFormatoAlertaPadrao};
  TdfeModeloDF modeloDF_ = moNFe;
  int modeloDFCodigo_ = 55;
  TSegredo token_;
};

class TWebServicesConf : public TSubConfiguracao {
 public:
  explicit TWebServicesConf(TConfiguracoes& dono) : TSubConfiguracao(dono, "WebServicesConf") {}

  bool Visualizar = false;
  const std::string& UF() const { return uf_; }
  // The letters of one of the 27 states, exactly (capitals); anything else raises
  // ENfxNFeException "UF inválida" and changes nothing.
  void SetUF(std::string_view v);
  int UFCodigo() const { return ufCodigo_; }
  TdfeTipoAmbiente Ambiente() const { return ambiente_; }
  void SetAmbiente(TdfeTipoAmbiente v);
  int AmbienteCodigo() const { return ambienteCodigo_; }
  std::string ProxyHost, ProxyPort, ProxyUser;
  const TSegredo& ProxyPass() const { return proxyPass_; }
  void SetProxyPass(std::string_view v) { proxyPass_.Definir(v); }
  unsigned AguardarConsultaRet = 0;  // milliseconds
  int Tentativas() const { return tentativas_; }
  // Values above 0 are stored; anything else stores 5.
  void SetTentativas(int v) { tentativas_ = v > 0 ? v : 5; }
  unsigned IntervaloTentativas() const { return intervaloTentativas_; }
  // 1 to 999 store 1000; other values (0 included) are stored as they are.
  void SetIntervaloTentativas(unsigned v) { intervaloTentativas_ = (v >= 1 && v <= 999) ? 1000 : v; }
  bool AjustaAguardaConsultaRet = false;
  bool Salvar = false;

 private:
  std::string uf_ = "SP";
  int ufCodigo_ = 35;
  TdfeTipoAmbiente ambiente_ = taHomologacao;
  int ambienteCodigo_ = 2;
  TSegredo proxyPass_;
  int tentativas_ = 5;
  unsigned intervaloTentativas_ = 0;
};

// The certificate choice: shown with its title, text and the certificates of the store; returns
// the index chosen, or -1 when nothing was chosen. The settings form of the invoicing provides
// the window.
using TEscolhaDeCertificado = std::function<int(const std::string& titulo, const std::string& texto,
                                                const std::vector<std::shared_ptr<const TCertificadoA1>>& lista)>;

class TCertificadosConf : public TSubConfiguracao {
 public:
  explicit TCertificadosConf(TConfiguracoes& dono) : TSubConfiguracao(dono, "CertificadosConf") {}

  // Without blanks, in capitals, trimmed (setting and reading alike).
  std::string NumeroSerie() const;
  void SetNumeroSerie(std::string_view v);
  // Expiry, subject and CNPJ of the certificate of NumeroSerie, loading it on first read; 0 or
  // empty while NumeroSerie is empty.
  TDateTime DataVenc();
  std::string SubjectName();
  std::string CNPJ();
  // PIN of the PKCS#12 files.
  const TSegredo& Senha() const { return senha_; }
  void SetSenha(std::string_view v) { senha_.Definir(v); }
  // The user's certificate store: a PKCS#12 file or a folder of them; blank means the folder
  // "Certificados/" beside the program.
  std::string Repositorio;
  std::string PastaDoRepositorio() const;
  // The window of the certificate choice.
  TEscolhaDeCertificado Escolha;

  // The certificate of NumeroSerie from the store (held after the first load). Raises
  // ENfxNFeException "Número de Série do Certificado Digital não especificado !" for an empty
  // serial and "Certificado Digital não encontrado!" when the store has no such certificate.
  std::shared_ptr<const TCertificadoA1> CarregarCertificado();
  // Offers the certificates of the store through Escolha with the title "Certificado(s)
  // Digital(is) disponível(is)" and the text "Selecione o Certificado Digital para uso no
  // aplicativo"; a chosen certificate becomes NumeroSerie (with its expiry and subject). Returns
  // NumeroSerie.
  std::string EscolherCertificado();

 private:
  void tomar(std::shared_ptr<const TCertificadoA1> c);
  std::string numeroSerie_;
  TDateTime dataVenc_ = 0;
  std::string subjectName_, cnpj_;
  TSegredo senha_;
  std::shared_ptr<const TCertificadoA1> certificado_;
};

class TArquivosConf : public TSubConfiguracao {
 public:
  explicit TArquivosConf(TConfiguracoes& dono) : TSubConfiguracao(dono, "ArquivosConf") {}

  bool Salvar = false;
  bool PastaMensal = false;
  bool AdicionarLiteral = false;
  bool EmissaoPathNFe = false;
  bool SalvarCCeCanEvento = false;
  bool SepararPorCNPJ = false;
  bool SepararPorModelo = false;
  bool SalvarApenasNFeProcessadas = false;
  std::string PathNFe, PathCan, PathInu, PathDPEC, PathCCe, PathMDe, PathEvento;

  // The folder of each kind of file, made when missing (no final "/"). A note's month folder
  // follows `Data` (0: today); every other kind follows today.
  std::string PastaNFe(TDateTime Data = 0) const;
  std::string PastaCancelamento() const;
  std::string PastaCCe() const;
  std::string PastaDPEC() const;
  std::string PastaInutilizacao() const;
  std::string PastaEvento(TdfeTpEvento Tipo) const;

 private:
  std::string pasta(const std::string& base, TDateTime data, std::string_view literal,
                    std::string_view tipoEvento = {}) const;
};

class TConfiguracoes {
 public:
  TConfiguracoes();
  ~TConfiguracoes();
  TConfiguracoes(const TConfiguracoes&) = delete;
  TConfiguracoes& operator=(const TConfiguracoes&) = delete;
  std::string Name() const { return "Configuracoes"; }

  TGeralConf& Geral() const { return *geral_; }
  TWebServicesConf& WebServices() const { return *webServices_; }
  TCertificadosConf& Certificados() const { return *certificados_; }
  TArquivosConf& Arquivos() const { return *arquivos_; }

 private:
  std::unique_ptr<TGeralConf> geral_;
  std::unique_ptr<TWebServicesConf> webServices_;
  std::unique_ptr<TCertificadosConf> certificados_;
  std::unique_ptr<TArquivosConf> arquivos_;
};

}  // namespace nfe
