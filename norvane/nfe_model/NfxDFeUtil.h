#pragma once
// Class functions of the NF-e documents: masks of printed documents, dates, decimal-comma numbers,
// blank tests, XML text of a justification and the foreign-trade number checks. Called on the class.
#include <string>
#include <string_view>

#include "norvane/nfe_model/DataHoraNFe.h"
#include "norvane/nfe_model/NfxUtil.h"
#include "platform/data/Decimal.h"

namespace nfe {

class DFeUtil {
 public:
  DFeUtil() = delete;

  // Blanks collapsed, the XML characters escaped, the accents of the common letters removed.
  static std::string TextoParaXml(std::string_view texto);
  static std::string SoAlgarismos(std::string_view texto);

  // Cut to the width, then left-padded with the character.
  static std::string CompletarEsquerda(std::string_view texto, int tamanho, char caractere);
  static std::string ZerosAEsquerda(std::string_view texto, int tamanho);
  static std::string IntZerosAEsquerda(long long valor, int tamanho);

  // Positions are 1-based byte offsets; 0 when not found.
  static std::size_t PosicaoAPartirDe(std::string_view procurado, std::string_view texto, std::size_t inicio = 1);
  static std::size_t UltimaPosicao(std::string_view procurado, std::string_view texto);

  template <class T>
  static T EscolheVariante(bool condicao, const T& seVerdadeiro, const T& seFalso) {
    return condicao ? seVerdadeiro : seFalso;
  }

  // A number written with "," or "." as the decimal separator (no thousands separator); throws
  // plat::DecimalError when the text is not such a number.
  static plat::Decimal TextoParaValor(std::string_view texto);
  static plat::Decimal TextoParaValorDef(std::string_view texto, const plat::Decimal& padrao);
  // The number by a pattern of "0", "#", "." and "," ("#,##0.00"), with "," as the decimal separator
  // and "." between thousands; rounded half away from zero to the pattern's decimals.
  static std::string FormatarValor(std::string_view mascara, const plat::Decimal& valor);

  // Masks of printed documents; only the digits of the input count.
  static std::string MascaraCNPJ(std::string_view texto);
  static std::string MascaraCPF(std::string_view texto);
  static std::string MascaraCEP(std::string_view texto);
  static std::string MascaraTelefone(std::string_view texto);
  static std::string MascaraNumeroNota(std::string_view texto);

  // "2015-03-10"; empty for a zero date.
  static std::string DataParaXml(TDateTime data);
  // "2015-03-10" to the short date "10/03/2015"; empty for a zero or unreadable date.
  static std::string DataXmlParaTexto(std::string_view texto);
  static bool DataNula(TDateTime data) { return data == 0; }
  static bool DataPreenchida(TDateTime data) { return data != 0; }
  static bool TextoEmBranco(std::string_view texto);
  static bool TextoPreenchido(std::string_view texto) { return !TextoEmBranco(texto); }
  // Upper case, accented letters to their accented capitals; "Y" for "ý", "ÿ" and "Ý".
  static std::string MaiusculasComAcentos(std::string_view texto);
  static std::string SemAcentos(std::string_view texto) { return MaiusculasComAcentos(texto); }
  // The folder of the running program (NORVANE_HOME when set), ending in the separator "/".
  static std::string PastaDoPrograma();

  // The folder and file routines of NfxUtil, also reachable through the class.
  static std::string ComBarraFinal(std::string_view caminho) { return nfe::ComBarraFinal(caminho); }
  static bool PastaTemArquivos(const std::string& mascara) { return nfe::PastaTemArquivos(mascara); }
  static void GravarTextoEmArquivo(const std::string& arquivo, std::string_view texto, bool acrescentar = false,
                                   bool quebrarLinha = true) {
    nfe::GravarTextoEmArquivo(arquivo, texto, acrescentar, quebrarLinha);
  }
  static std::string TrechoEntre(std::string_view texto, std::string_view inicio, std::string_view fim) {
    return nfe::TrechoEntre(texto, inicio, fim);
  }

  // Check digit by modulus 11 with weights from `pesoInicial` rising to `pesoMaximo`, then back to 2.
  static std::string Modulo11(std::string_view digitos, int pesoInicial = 2, int pesoMaximo = 9);
  // Foreign-trade numbers; the year checks read the current year from the clock (Agora()).
  static bool NumeroDIValido(std::string_view numero);
  static bool NumeroREValido(std::string_view numero);
  static bool NumeroDrawbackValido(std::string_view numero);
  static bool NumeroRECOPIValido(std::string_view numero);
  static bool NVEValido(std::string_view) { return true; }
};

}  // namespace nfe
