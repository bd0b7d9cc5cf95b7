// The distribution answer read in a unit that includes Qt first, as the windows of the program do:
// the event's issuer group (emit) comes through under a member name that Qt's emit keyword does not
// swallow.
#include <QObject>

#include <gtest/gtest.h>

#include "norvane/nfe_services/DocumentoZip.h"
#include "norvane/nfe_services/dfeRetDistDFeInt.h"

using namespace nfe;

TEST(dfeRetDistDFeInt, EmitenteDoEventoComQtIncluido) {
  const std::string ns = " xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
  // The CNPJ in infEvento and the one in the emit group differ on purpose: a reader that took the
  // outer one for the issuer would fail the comparison below.
  const std::string evento =
      "<procEventoNFe versao=\"1.00\"" + ns + "><evento versao=\"1.00\"><infEvento Id=\"ID610600"
      "35150340718263000155550010000001231123456782" "01\"><cOrgao>91</cOrgao><tpAmb>2</tpAmb>"
      "<CNPJ>40718263000155</CNPJ><chNFe>35150340718263000155550010000001231123456782</chNFe>"
      "<dhEvento>2015-03-10T10:00:00-03:00</dhEvento><tpEvento>610600</tpEvento><nSeqEvento>1</nSeqEvento>"
      "<verEvento>1.00</verEvento><detEvento versao=\"1.00\"><descEvento>CT-e Autorizado</descEvento>"
      "<CTe><chCTe>35150311222333000181570010000000011000000015</chCTe><modal>01</modal>"
      "<nProt>135150000000001</nProt></CTe><emit><CNPJ>11222333000181</CNPJ><IE>110042490114</IE>"
      "<xNome>TRANSPORTADORA TESTE</xNome></emit></detEvento></infEvento></evento></procEventoNFe>";
  TRetDistDFeInt dist;
  // The event travels as it does in a real answer, packed inside a docZip whose schema attribute
  // names its kind, so the test covers unpacking as well as reading.
  dist.Leitor.Arquivo = "<retDistDFeInt versao=\"1.00\"" + ns + "><cStat>138</cStat><loteDistDFeInt>"
                        "<docZip NSU=\"000000000000007\" schema=\"procEventoNFe_v1.00.xsd\">" +
                        CompactarDocumento(evento) + "</docZip></loteDistDFeInt></retDistDFeInt>";
  ASSERT_TRUE(dist.InterpretarXml());
  // Asserted, not merely expected, because docZip[0] is read on the next line.
  ASSERT_EQ(1, dist.docZip.Count());
  const TprocEvento_DetEvento& det = dist.docZip[0].procEventoNFe.detEvento;
  EXPECT_EQ("CT-e Autorizado", det.descEvento);
  EXPECT_EQ("35150311222333000181570010000000011000000015", det.CTe.chCTe);
  // The XML tag is still emit; only the C++ member is called emitente. Qt defines emit as an empty
  // macro, so a member of that name would vanish from the source wherever Qt is included first.
  EXPECT_EQ("11222333000181", det.emitente.CNPJ);
  EXPECT_EQ("110042490114", det.emitente.IE);
  EXPECT_EQ("TRANSPORTADORA TESTE", det.emitente.xNome);
}
