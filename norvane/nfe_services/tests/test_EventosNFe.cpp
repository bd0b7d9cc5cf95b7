// The event batch and its answers: the event Id, the receiving authority, the detail of each type,
// the alerts of the writer, and the reading of batch answers and stored processed events.
#include <gtest/gtest.h>

#include "norvane/nfe_model/dfeAuxiliar.h"
#include "norvane/nfe_services/dfeEnvEventoNFe.h"
#include "norvane/nfe_services/dfeRetEnvEventoNFe.h"

using namespace nfe;

namespace {

// Builds a key with a correct check digit for the given state and drops the three letters in front
// of it. The other parts are constant, so two calls with the same state return the same key, and
// tests can call it again to write the expected text.
std::string chaveValida(int uf = 35) {
  std::string chave;
  EXPECT_TRUE(GerarChaveAcesso(chave, uf, 12345678, "11222333000181", DataHora(2015, 3, 10), 1, 123, 1, 55));
  return chave.substr(3);  // the 44 digits
}

// Looks for a fragment in the alerts the writer collected. It is false for an empty list.
bool temAlerta(const TGerador& g, const std::string& trecho) {
  for (const std::string& a : g.ListaDeAlertas)
    if (a.find(trecho) != std::string::npos) return true;
  return false;
}

// Neither the authority nor the Id is filled in: MontarXml works them out from the key, the type
// and the sequence. The CNPJ is punctuated on purpose for the tests, which expect bare digits in
// the XML. The reference points into the batch, so a test can read the finished Id from it
// afterwards.
TInfEvento& novoEvento(TEventoNFe& lote, TdfeTpEvento tipo, const std::string& chave) {
  TInfEvento& e = lote.evento.Add().infEvento;
  e.tpAmb = taHomologacao;
  e.CNPJ = "11.222.333/0001-81";
  e.chNFe = chave;
  e.dhEvento = DataHora(2015, 3, 10, 14, 5, 0);
  e.tpEvento = tipo;
  e.nSeqEvento = 1;
  return e;
}

}  // namespace

TEST(EventosNFe, CorrectionLetterIdAndDetail) {
  TEventoNFe lote;
  lote.idLote = 42;
  lote.Versao = "1.00";
  TInfEvento& e = novoEvento(lote, teCCe, chaveValida());
  e.nSeqEvento = 3;
  e.detEvento.xCorrecao = "Endereço de entrega: Rua das Flores, 10";
  e.detEvento.AtribuirCondUso("");
  EXPECT_TRUE(lote.MontarXml()) << (lote.Gerador.ListaDeAlertas.empty() ? "" : lote.Gerador.ListaDeAlertas[0]);
  // The Id exists only after MontarXml. The sequence 3 is padded to 03 in the Id, while nSeqEvento
  // in the XML stays 3.
  EXPECT_EQ("ID110110" + chaveValida() + "03", e.Id);
  EXPECT_EQ(54u, e.Id.size());
  const std::string& x = lote.Gerador.ArquivoFormatoXML;
  // Position 0 means the text starts with the batch element, with no XML declaration before it.
  // The date gains the offset -03:00, which the event's date and time did not hold.
  EXPECT_EQ(0u, x.find("<envEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><idLote>42</idLote>"
                       "<evento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><infEvento Id=\"" + e.Id +
                       "\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>" + chaveValida() +
                       "</chNFe><dhEvento>2015-03-10T14:05:00-03:00</dhEvento><tpEvento>110110</tpEvento>"
                       "<nSeqEvento>3</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
                       "<descEvento>Carta de Correcao</descEvento>"))
      << x;
  EXPECT_NE(std::string::npos, x.find("<xCondUso>A Carta de Correcao e disciplinada pelo paragrafo 1o-A"));
}

TEST(EventosNFe, ReceivingAuthorityFromTheKey) {
  TEventoNFe lote;
  lote.Versao = "1.00";
  // The key begins with 29, and that must become cOrgao although nothing else in the event names
  // this state.
  TInfEvento& e = novoEvento(lote, teCancelamento, chaveValida(29));
  e.detEvento.nProt = "129150000012345";
  e.detEvento.xJust = "Cancelamento por erro no pedido";
  EXPECT_TRUE(lote.MontarXml());
  EXPECT_NE(std::string::npos, lote.Gerador.ArquivoFormatoXML.find("<cOrgao>29</cOrgao>"));
  EXPECT_NE(std::string::npos, lote.Gerador.ArquivoFormatoXML.find("<dhEvento>2015-03-10T14:05:00-03:00</dhEvento>"));

  TEventoNFe semOrgao;
  // An empty key leaves nothing to take the authority from. That is an exception and not an alert,
  // so no XML comes out for the caller to send.
  novoEvento(semOrgao, teCancelamento, "");
  try {
    semOrgao.MontarXml();
    ADD_FAILURE() << "no exception";
  } catch (const EventoException& ex) {
    EXPECT_STREQ("Campo cOrgao não informado", ex.what());
  }
}

TEST(EventosNFe, CancellationWritesProtocolAndJustificationOnly) {
  TEventoNFe lote;
  lote.Versao = "1.00";
  TInfEvento& e = novoEvento(lote, teCancelamento, chaveValida());
  e.detEvento.nProt = "135150000012345";
  e.detEvento.xJust = "Justificativa c";  // 15 characters
  // Filled in although the type is a cancellation: the type alone decides which details are
  // written, and leftovers of another type stay out.
  e.detEvento.xCorrecao = "nunca escrito aqui";
  EXPECT_TRUE(lote.MontarXml());
  const std::string& x = lote.Gerador.ArquivoFormatoXML;
  EXPECT_NE(std::string::npos, x.find("<descEvento>Cancelamento</descEvento><nProt>135150000012345</nProt>"
                                      "<xJust>Justificativa c</xJust></detEvento>"));
  EXPECT_EQ(std::string::npos, x.find("xCorrecao"));

  TEventoNFe curta;
  curta.Versao = "1.00";
  TInfEvento& c = novoEvento(curta, teCancelamento, chaveValida());
  c.detEvento.nProt = "135150000012345";
  // These are 14 characters, one fewer than the 15 accepted above. Falling below the minimum makes
  // MontarXml return false and leaves an alert naming the field, without an exception.
  c.detEvento.xJust = "Catorze letras";
  EXPECT_FALSE(curta.MontarXml());
  EXPECT_TRUE(temAlerta(curta.Gerador, "xJust"));
}

TEST(EventosNFe, KeyWithABlankAndAuthorOfThirteenDigits) {
  TEventoNFe lote;
  lote.Versao = "1.00";
  std::string chave = chaveValida();
  // The blank makes the key 45 characters long. The Id is built from the digits alone and comes
  // out right, yet chNFe is written as it was given, so the result is false.
  chave.insert(10, " ");
  TInfEvento& e = novoEvento(lote, teManifDestCiencia, chave);
  e.CNPJ = "1122233300018";
  EXPECT_FALSE(lote.MontarXml());
  EXPECT_EQ("ID210210" + chaveValida() + "01", e.Id);
  const std::string& x = lote.Gerador.ArquivoFormatoXML;
  EXPECT_NE(std::string::npos, x.find("<chNFe>" + chave + "</chNFe>"));
  EXPECT_EQ(std::string::npos, x.find("<CNPJ>"));
  EXPECT_EQ(std::string::npos, x.find("<CPF>"));

  TEventoNFe autor13;
  autor13.Versao = "1.00";
  // The same author with a good key gives true. The false result above therefore comes from the
  // key, and an author of 13 digits simply yields neither a CNPJ nor a CPF element.
  novoEvento(autor13, teManifDestCiencia, chaveValida()).CNPJ = "1122233300018";
  EXPECT_TRUE(autor13.MontarXml());
}

TEST(EventosNFe, TypeWithoutCodeIsRefused) {
  TInfEvento e;
  // A value outside the enumeration. Code and description throw, since an event cannot be built
  // without them, while the title, meant for display, falls back to a text.
  e.tpEvento = static_cast<TdfeTpEvento>(99);
  EXPECT_THROW(e.CodigoDoTipo(), EventoException);
  EXPECT_THROW(e.DescricaoDoTipo(), EventoException);
  EXPECT_EQ("Não Definido", e.TituloDoTipo());
  e.tpEvento = teCancelamento;
  EXPECT_EQ("CANCELAMENTO DE NF-e", e.TituloDoTipo());
}

TEST(EventosNFe, BatchAnswerWithTwoEventAnswers) {
  TRetEventoNFe r;
  r.Leitor.Arquivo =
      "<retEnvEvento versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><idLote>42</idLote><tpAmb>2</tpAmb>"
      "<verAplic>SP_EVENTOS_PL_100</verAplic><cOrgao>35</cOrgao><cStat>128</cStat>"
      "<xMotivo>Lote de Evento Processado</xMotivo>"
      "<retEvento versao=\"1.00\"><infEvento Id=\"ID135150000000001\"><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
      "<cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado a NF-e</xMotivo>"
      "<chNFe>1</chNFe><tpEvento>110111</tpEvento><xEvento>Cancelamento</xEvento><nSeqEvento>1</nSeqEvento>"
      "<dhRegEvento>2015-03-10T14:06:00-03:00</dhRegEvento><nProt>135150000000001</nProt></infEvento></retEvento>"
      "<retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><cStat>573</cStat>"
      "<xMotivo>Rejeicao: Duplicidade de Evento &amp; outro</xMotivo><chNFe>2</chNFe><tpEvento>110110</tpEvento>"
      "<chNFePend>9</chNFePend></infEvento></retEvento></retEnvEvento>";
  ASSERT_TRUE(r.InterpretarXml());
  EXPECT_EQ(42u, r.idLote);
  EXPECT_EQ(128, r.cStat);
  ASSERT_EQ(2, r.retEvento.Count());
  const TRetInfEvento& a = r.retEvento[0].RetInfEvento;
  EXPECT_EQ(135, a.cStat);
  EXPECT_EQ("135150000000001", a.nProt);
  EXPECT_EQ(teCancelamento, a.tpEvento);
  EXPECT_EQ(DataHora(2015, 3, 10, 14, 6, 0), a.dhRegEvento);
  // The answer keeps its own fragment of the XML, starting at its infEvento. The second answer has
  // no Id and no protocol and must still be read, with its entity unescaped to a plain "&".
  EXPECT_EQ(0u, a.XML.find("<infEvento Id=\"ID135150000000001\">"));
  const TRetInfEvento& b = r.retEvento[1].RetInfEvento;
  EXPECT_EQ(573, b.cStat);
  EXPECT_EQ("Rejeicao: Duplicidade de Evento & outro", b.xMotivo);
  EXPECT_EQ(std::vector<std::string>{"9"}, b.chNFePend);
}

TEST(EventosNFe, StoredProcessedEventFillsTheEventAndOneAnswer) {
  TRetEventoNFe r;
  r.Leitor.Arquivo =
      "<procEventoNFe versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><evento versao=\"1.00\">"
      "<infEvento Id=\"ID1101113515\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ>"
      "<chNFe>3515</chNFe><dhEvento>2015-03-10T14:05:00-03:00</dhEvento><tpEvento>110111</tpEvento>"
      "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
      "<descEvento>Cancelamento</descEvento><nProt>135150000012345</nProt><xJust>Justificativa de teste</xJust>"
      "</detEvento></infEvento></evento><retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><cStat>135</cStat>"
      "<xMotivo>Evento registrado</xMotivo><nProt>135150000099999</nProt></infEvento></retEvento></procEventoNFe>";
  ASSERT_TRUE(r.InterpretarXml());
  EXPECT_EQ("ID1101113515", r.infEvento.Id);
  EXPECT_EQ(teCancelamento, r.infEvento.tpEvento);
  EXPECT_EQ("Justificativa de teste", r.infEvento.detEvento.xJust);
  // The stored cancellation has no conditions of use; the field holds the standard text
  // nevertheless, so its presence does not show that the event was a correction letter.
  EXPECT_EQ(kCondicaoDeUsoCCe, r.infEvento.detEvento.xCondUso);
  ASSERT_EQ(1, r.retEvento.Count());
  EXPECT_EQ("135150000099999", r.retEvento[0].RetInfEvento.nProt);

  // A document with another root is reported by the false result, not by an exception.
  TRetEventoNFe vazio;
  vazio.Leitor.Arquivo = "<outraCoisa/>";
  EXPECT_FALSE(vazio.InterpretarXml());
}
