#pragma once
// The element writer of every NF-e document and request message: groups are opened and closed,
// elements are written by kind, and every problem of a value (missing, too short, too long,
// malformed) becomes one alert line instead of stopping the writing. The XML is produced as text,
// optionally with the TXT form of the note beside it.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "norvane/nfe_model/TextoNFe.h"
#include "platform/data/Decimal.h"

namespace nfe {

// Kind of an element value; the tag reader reads with the same kinds. The order is kept.
enum TTipoCampo {
  tcTexto,
  tcInteiro,
  tcData,
  tcDataHora,
  tcEspecial,
  tcDecimal2,
  tcDecimal3,
  tcDecimal4,
  tcDecimal10,
  tcHora,
  tcDecimal6,
  tcDataDigitos,
  tcHoraDigitos,
  tcDataBR
};

// A value of any scalar type handed to the writer: a text, an integer, a floating-point number
// (also a date-time: days since 30/12/1899 with the time as fraction) or an exact decimal.
class TValorCampo {
 public:
  TValorCampo(const std::string& v) : v_(v) {}  // NOLINT: values convert implicitly
  TValorCampo(std::string&& v) : v_(std::move(v)) {}  // NOLINT
  TValorCampo(const char* v) : v_(std::string(v)) {}  // NOLINT
  TValorCampo(std::string_view v) : v_(std::string(v)) {}  // NOLINT
  TValorCampo(int v) : v_(static_cast<std::int64_t>(v)) {}  // NOLINT
  TValorCampo(long v) : v_(static_cast<std::int64_t>(v)) {}  // NOLINT
  TValorCampo(long long v) : v_(static_cast<std::int64_t>(v)) {}  // NOLINT
  TValorCampo(double v) : v_(v) {}  // NOLINT
  TValorCampo(const plat::Decimal& v) : v_(v) {}  // NOLINT

  // The value in its plain text form (the form shown between brackets in alerts).
  std::string Texto() const;
  // The value read as an integer (texts are read as numbers; 0 when unreadable).
  std::int64_t Inteiro() const;
  // The value as an exact decimal (doubles are rounded to `casas` places, half away from zero).
  plat::Decimal Decimal(int casas) const;
  // The value as a date-time number.
  double DataHora() const;

 private:
  std::variant<std::string, std::int64_t, double, plat::Decimal> v_;
};

// Options of the element writer, with the values a new writer gets.
struct TGeradorOpcoes {
  bool SomenteValidar = false;
  bool IdentarXML = false;
  int TamanhoIdentacao = 3;
  bool RetirarEspacos = true;
  bool RetirarAcentos = true;
  bool SuprimirDecimais = false;
  bool TagVaziaNoFormatoResumido = true;
  std::string FormatoAlerta = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";

 private:
  friend class TGerador;
  int NivelIdentacao = 0;
};

class TGerador {
 public:
  std::string ArquivoFormatoXML;
  std::string ArquivoFormatoTXT;
  std::vector<std::string> LayoutArquivoTXT;  // empty: no TXT work at all
  std::vector<std::string> ListaDeAlertas;
  std::string IDNivel;
  TGeradorOpcoes Opcoes;

  // Lists of tags ("|entry|entry|"): kept out of the alert path, and written one level out.
  std::string TagsForaDoCaminho;
  std::string TagsRecuadas;

  // Writes one element. Occurrence 1 is required, 0 optional.
  void EscreverCampo(TTipoCampo Tipo, std::string_view ID, std::string_view TAG, int min, int max,
                     int ocorrencia, const TValorCampo& valor, std::string_view descricao = {});
  // Opens TAG, or closes it when it begins with "/"; TAG may carry attributes, and a TAG ending
  // in "/" is a self-closing element.
  void AbrirFecharGrupo(std::string_view TAG, std::string_view ID = {}, bool Identar = true);
  void AnotarAlerta(std::string_view ID, std::string_view TAG, std::string_view descricao,
                    std::string_view alerta);
  void EscreverCNPJouCPF(std::string_view IDCNPJ, std::string_view IDCPF, std::string_view valor,
                         int codigoPais = 1058);
  // Appends ready XML unchanged.
  void AcrescentarTexto(std::string_view texto);
  // Saves the XML (or the TXT) followed by CR LF; a file error throws std::runtime_error.
  bool GravarEmArquivo(const std::string& caminho, bool TXT = false) const;

  // The TXT side, driven by the layout lines.
  void AbrirRegistroTXT(std::string_view ID);
  void PreencherCampoTXT(std::string_view tag, std::string_view valor);
  void ConcluirTXT(std::string_view Id);

  // The chain of open groups shown in alerts as %TAGNIVEL%.
  const std::string& CaminhoDeTags() const { return caminhoDeTags_; }

 private:
  std::string caminhoDeTags_;
  std::string recuo() const;
};

// A value given as plain text made XML text: the five XML characters escaped, nothing else changed.
std::string EscaparTextoXml(std::string_view texto);

// The alert texts the writer records.
inline constexpr std::string_view kAlertaNenhumValor = "Nenhum valor informado";
inline constexpr std::string_view kAlertaMenorMinimo = "Tamanho menor que o mínimo permitido";
inline constexpr std::string_view kAlertaMaiorMaximo = "Tamanho maior que o máximo permitido";
inline constexpr std::string_view kAlertaConteudoInvalido = "Conteúdo inválido";

}  // namespace nfe
