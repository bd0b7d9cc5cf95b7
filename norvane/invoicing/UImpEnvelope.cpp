/*
 * Looks up a customer, settles which address applies and writes its texts at the lines and columns
 * configured for the envelope type. The configuration rows drive the printing: a text is written
 * once for each row that names it, and not at all without one. The caller owns the document,
 * normally created with the page settings given here.
 */
#include "norvane/invoicing/UImpEnvelope.h"

#include <map>

#include "platform/db/Connection.h"

plat::TextPageSettings ConfiguracaoEnvelope() {
  plat::TextPageSettings s;
  s.lines = 66;
  s.columns = 140;
  s.defaultPitch = plat::Pitch::Cpi12;
  s.title = QStringLiteral("IMPRESSÃO DE NOTAS FISCAIS");
  return s;
}

void ImprimeEnvelope(plat::Connection& Conexao, int CdCliente, const QString& Tipo, plat::TextDocument& Documento) {
  const auto cliente = Conexao.queryOne(
      "SELECT NOME, ENDERECO, ENDER_NUMERO, BAIRRO, CEP, CIDADE, ESTADO, TEMENDENVIO FROM CLIENTE WHERE CDCLIENTE = :C",
      {{"C", CdCliente}});
  // An unknown customer leaves the document untouched.
  if (!cliente) return;
  QString nome = (*cliente)[0].asString(), endereco = (*cliente)[1].asString(), numero = (*cliente)[2].asString(),
          bairro = (*cliente)[3].asString(), cep = (*cliente)[4].asString(), cidade = (*cliente)[5].asString(),
          estado = (*cliente)[6].asString();
  if ((*cliente)[7].asString().trimmed() == QLatin1String("S")) {
    // The delivery address; without its row the customer's own address stands.
    if (const auto e = Conexao.queryOne("SELECT FIRST 1 ENDERECOENV, ENDER_NUMEROENV, BAIRROENV, CEPENV, CIDADEENV, "
                                        "ESTADOENV FROM ENDERECO WHERE CDCLIENTE = :C",
                                        {{"C", CdCliente}})) {
      // The six address fields are replaced together, so the two addresses are never mixed; the
      // name remains the customer's.
      endereco = (*e)[0].asString();
      numero = (*e)[1].asString();
      bairro = (*e)[2].asString();
      cep = (*e)[3].asString();
      cidade = (*e)[4].asString();
      estado = (*e)[5].asString();
    }
  }
  // The keys must equal the trimmed DESCRICAO of the configuration rows, letter for letter.
  const std::map<QString, std::pair<QString, plat::TextStyle>> textos = {
      {QStringLiteral("NOME"), {nome, {plat::Pitch::Cpi10, true}}},
      {QStringLiteral("ENDERECO"), {endereco + QStringLiteral(",  ") + numero, {plat::Pitch::Cpi10}}},
      {QStringLiteral("BAIRRO"), {QStringLiteral("BAIRRO:  ") + bairro, {plat::Pitch::Cpi10}}},
      {QStringLiteral("MUNICIPIO UF"), {cidade + QStringLiteral(" - ") + estado, {plat::Pitch::Cpi10}}},
      {QStringLiteral("CEP"), {QStringLiteral("CEP: ") + cep, {plat::Pitch::Cpi10}}}};
  for (const plat::Record& r : Conexao.query("SELECT DESCRICAO, LINHA, COLUNA FROM CONFIGNOTAFISCAL WHERE TIPO = :T "
                                             "AND IMPRIME = 'S' ORDER BY CDCONFNOTA",
                                             {{"T", Tipo}})) {
    const auto t = textos.find(r[0].asString().trimmed());
    // A row describing some other field is passed over.
    if (t == textos.end()) continue;
    Documento.write(int(r[1].asInt()), int(r[2].asInt()), t->second.first, t->second.second);
  }
}
