/*
 * Derives what an event's type and key imply: authority code, type code, description, title and
 * the default conditions of use. One table links each listed type to its two texts. What the
 * message cannot do without raises EventoException when missing, while the printout title falls
 * back to a neutral text.
 */
#include "norvane/nfe_services/dfeEventoNFe.h"

#include "norvane/nfe_model/TextoNFe.h"
#include "norvane/nfe_model/dfeAuxiliar.h"

namespace nfe {

// The adjacent literals join into one string, so the trailing space of each piece matters: without
// it two words would run together in xCondUso.
const char* const kCondicaoDeUsoCCe =
    "A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 de dezembro de "
    "1970 e pode ser utilizada para regularizacao de erro ocorrido na emissao de documento fiscal, desde que o "
    "erro nao esteja relacionado com: I - as variaveis que determinam o valor do imposto tais como: base de "
    "calculo, aliquota, diferenca de preco, quantidade, valor da operacao ou da prestacao; II - a correcao de "
    "dados cadastrais que implique mudanca do remetente ou do destinatario; III - a data de emissao ou de saida.";

namespace {

// descricao is the text written to the message as descEvento; titulo is used only for the printed
// title.
struct TipoEvento {
  TdfeTpEvento tipo;
  const char* descricao;
  const char* titulo;
};

// A new event type needs a row here as well as a code from TpEventoParaCodigo, or DescricaoDoTipo
// raises while the batch is being written.
constexpr TipoEvento kTipos[] = {
    {teCCe, "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
    {teCancelamento, "Cancelamento", "CANCELAMENTO DE NF-e"},
    {teManifDestConfirmacao, "Confirmacao da Operacao", "CONFIRMAÇÃO DA OPERAÇÃO"},
    {teManifDestCiencia, "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO"},
    {teManifDestDesconhecimento, "Desconhecimento da Operacao", "DESCONHECIMENTO DA OPERAÇÃO"},
    {teManifDestOperNaoRealizada, "Operação nao Realizada", "OPERAÇÃO NÃO REALIZADA"},
    {teEncerramento, "Encerramento", "ENCERRAMENTO"},
    {teEPEC, "EPEC", "EPEC"},
    {teInclusaoCondutor, "Inclusao Condutor", "INCLUSAO CONDUTOR"},
    {teMultiModal, "Registro Multimodal", "REGISTRO MULTIMODAL"},
    {teRegistroPassagem, "Registro de Passagem", "REGISTRO DE PASSAGEM"},
    {teRegistroPassagemBRId, "Registro de Passagem BRId", "REGISTRO DE PASSAGEM BRId"},
    {teEPECNFe, "EPEC", "EPEC"},
    {teRegistroCTe, "CT-e Autorizado para NF-e", "CT-e Autorizado para NF-e"},
    {teRegistroPassagemNFeCancelado, "Registro de Passagem para NF-e Cancelado",
     "Registro de Passagem para NF-e Cancelado"},
    {teRegistroPassagemNFeRFID, "Registro de Passagem para NF-e RFID", "Registro de Passagem para NF-e RFID"},
    {teCTeCancelado, "CT-e Cancelado", "CT-e Cancelado"},
    {teMDFeCancelado, "MDF-e Cancelado", "MDF-e Cancelado"},
    {teVistoriaSuframa, "Vistoria Suframa", "Vistoria Suframa"},
};

// Returns a pointer into the static table, or null for a type without a row; both callers test for
// it.
const TipoEvento* tipoDe(TdfeTpEvento t) {
  for (const TipoEvento& e : kTipos)
    if (e.tipo == t) return &e;
  return nullptr;
}

}  // namespace

void TDetEvento::AtribuirCondUso(const std::string& texto) {
  // The trimmed copy only decides whether the text is blank; a text with content is stored as
  // given, outer blanks included.
  xCondUso = Aparar(texto).empty() ? std::string(kCondicaoDeUsoCCe) : texto;
}

// Reads the first two characters as a decimal number: "35" gives 3, then 3 * 10 + 5 = 35. Any
// other character resets the result to 0, so a key stored with a prefix such as "NFe" raises, as
// an empty one does. cOrgao, when set, wins without a look at the key.
int TInfEvento::CodigoOrgao() const {
  if (cOrgao != 0) return cOrgao;
  const std::string inicio = chNFe.substr(0, 2);
  int codigo = 0;
  for (char c : inicio) {
    if (c < '0' || c > '9') {
      codigo = 0;
      break;
    }
    codigo = codigo * 10 + (c - '0');
  }
  if (codigo == 0) throw EventoException("Campo cOrgao não informado");
  return codigo;
}

std::string TInfEvento::CodigoDoTipo() const {
  const std::string codigo = TpEventoParaCodigo(tpEvento);
  if (codigo.empty()) throw EventoException("Tipo do Evento não Implementado!");
  return codigo;
}

std::string TInfEvento::DescricaoDoTipo() const {
  const TipoEvento* e = tipoDe(tpEvento);
  if (!e) throw EventoException("Descrição do Evento não Implementado!");
  return e->descricao;
}

std::string TInfEvento::TituloDoTipo() const {
  const TipoEvento* e = tipoDe(tpEvento);
  return e ? e->titulo : "Não Definido";
}

// The offset lookup receives the moment as well as the state, so the result can depend on the
// date.
std::string DataHoraComFusoDoOrgao(TDateTime dataHora, int codigoOrgao) {
  return DataHoraXml(dataHora) + FusoHorarioDaUF(SiglaDoCodigoUF(codigoOrgao), dataHora);
}

}  // namespace nfe
