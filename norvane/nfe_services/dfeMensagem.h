#pragma once
// Pieces every request and answer message of the web services shares: the root element with the
// NF-e namespace and the version, the environment element, the reading of the common fields.
#include <string>
#include <string_view>

#include "norvane/nfe_model/TGerador.h"
#include "norvane/nfe_model/TLeitor.h"
#include "norvane/nfe_model/dfeConversao.h"

namespace nfe {

// The start tag text of a message's root: "nome xmlns=\"<NF-e namespace>\" versao=\"<versao>\"",
// or with versao first when `versaoPrimeiro`.
std::string RaizDaMensagem(std::string_view nome, std::string_view versao, bool versaoPrimeiro = false);

// The environment element (tcTexto, 1-1, required, "Identificação do Ambiente") with its code.
void EscreverTpAmb(TGerador& gerador, std::string_view id, TdfeTipoAmbiente tpAmb);

// True when the writer recorded no alert.
inline bool SemAlertas(const TGerador& gerador) { return gerador.ListaDeAlertas.empty(); }

// The text with every reference undone once, left to right: an "&amp;lt;" gives "&lt;", never "<".
// The named accented letters ("&atilde;") are always undone; the XML references and numeric
// character references only with `referenciasXml`.
std::string DesfazerReferencias(std::string_view texto, bool referenciasXml = true);

// Readers over the current group of a tag reader. A text element is unescaped once.
std::string LerTexto(const TLeitor& leitor, std::string_view tag);
int LerInteiro(const TLeitor& leitor, std::string_view tag);
double LerDataHora(const TLeitor& leitor, std::string_view tag);
double LerData(const TLeitor& leitor, std::string_view tag);
plat::Decimal LerDecimal(const TLeitor& leitor, std::string_view tag);
TdfeTipoAmbiente LerTpAmb(const TLeitor& leitor);

// The versao attribute of the whole text (the root's), read before any group is cut.
std::string VersaoDoDocumento(TLeitor& leitor);

}  // namespace nfe
