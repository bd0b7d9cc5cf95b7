/*
 * Reads the XML of an electronic invoice into a plain structure for goods receipt and finds the
 * registered product for an item. Reading first puts the text through a chain of checks, each of
 * which throws a refusal with a message for the user, and copies values only after all have
 * passed. The product search is a separate step that the caller runs for each item, and it is the
 * only part that uses the database.
 */
#include "norvane/purchasing/UImportaNFeEntrada.h"

#include <libxml/parser.h>

#include <memory>

#include "norvane/core/U_Documentos.h"
#include "norvane/nfe_model/DataHoraNFe.h"
#include "norvane/nfe_model/TNFeR.h"
#include "norvane/nfe_model/dfeConversao.h"
#include "platform/db/Connection.h"

namespace {

// Marked as never returning, so the checks below need no return or else after a refusal.
[[noreturn]] void Recusa(const QString& Motivo) { throw ENFeEntradaRecusada(Motivo.toStdString()); }

QString Q(const std::string& s) { return QString::fromStdString(s).trimmed(); }

// Drops the time of day; a null date and time becomes a null QDate.
QDate DataDaNFe(nfe::TDateTime v) {
  const nfe::TDataHoraPartes p = nfe::DecodificarDataHora(v);
  return p.Nula() ? QDate() : QDate(p.ano, p.mes, p.dia);
}

// Keeps only digits so that masked and plain numbers compare equal: "12.345/0001" becomes
// "123450001".
QString Digitos(const QString& t) {
  QString d;
  for (QChar c : t)
    if (c.isDigit()) d += c;
  return d;
}

// libxml2's refusal of a text that is not well-formed XML (empty when it is).
QString ErroDeXml(const std::string& Texto) {
  xmlParserCtxtPtr ctx = xmlNewParserCtxt();
  if (!ctx) return QStringLiteral("sem memória para ler o arquivo");
  // Network access is off, and the library prints no errors itself, since the message is fetched
  // from the context below. The tree is built only to test the text and is freed again.
  xmlDocPtr doc = xmlCtxtReadMemory(ctx, Texto.data(), int(Texto.size()), "nfe.xml", nullptr,
                                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  QString erro;
  if (!doc) {
    const xmlError* e = xmlCtxtGetLastError(ctx);
    // The message belongs to the context, so it is copied into a QString before the context is
    // freed.
    erro = e && e->message ? QString::fromUtf8(e->message).trimmed() : QStringLiteral("documento inválido");
    if (e) erro += QStringLiteral(" (linha %1)").arg(e->line);
  }
  xmlFreeDoc(doc);
  xmlFreeParserCtxt(ctx);
  return erro;
}

}  // namespace

// Without a company number the check of the recipient is skipped.
TNFeEntrada LeNFeEntrada(const std::string& Texto) { return LeNFeEntrada(Texto, QString()); }

TNFeEntrada LeNFeEntrada(const std::string& Texto, const QString& CNPJEmpresa) {
  const QString erroXml = ErroDeXml(Texto);
  if (!erroXml.isEmpty())
    Recusa(QStringLiteral("O arquivo não é um XML válido e não foi importado:\r") + erroXml);
  // Two spellings are sought because the tag may carry a namespace prefix.
  if (Texto.find("<infNFe") == std::string::npos && Texto.find(":infNFe") == std::string::npos)
    Recusa(QStringLiteral("O arquivo não é uma NF-e (não tem o grupo infNFe) e não foi importado."));
  nfe::TNFe nota;
  nfe::TNFeR leitor(nota);
  leitor.Leitor.Arquivo = Texto;
  // Reader errors are turned into the same refusal as the other checks, so a caller handles one
  // exception type for them.
  try {
    leitor.InterpretarXml();
  } catch (const nfe::ELeitorException& e) {
    Recusa(QStringLiteral("O arquivo da NF-e não pôde ser lido e não foi importado:\r") + QString::fromUtf8(e.what()));
  }
  if (nota.Ide.modelo != 55)
    Recusa(QStringLiteral("O arquivo não é uma NF-e de modelo 55 (modelo %1) e não foi importado.").arg(nota.Ide.modelo));

  TNFeEntrada n;
  // The Id attribute starts with the letters "NFe"; taking the digits leaves the access key alone.
  n.Chave = Digitos(Q(nota.infNFe.ID));
  n.nNF = nota.Ide.nNF > 0 ? QString::number(nota.Ide.nNF) : QString();
  n.CNPJEmitente = Digitos(Q(nota.Emit.CNPJCPF));
  n.CNPJDestinatario = Digitos(Q(nota.Dest.CNPJCPF));
  const QString empresa = Digitos(CNPJEmpresa);
  if (!empresa.isEmpty() && n.CNPJDestinatario != empresa)
    Recusa(QStringLiteral("Esta NF-e é destinada a outra empresa (CNPJ %1) e não foi importada.")
               .arg(MascaraCNPJ(n.CNPJDestinatario)));
  n.cUF = nota.Ide.cUF;
  n.Emissao = DataDaNFe(nota.Ide.dEmi);
  n.Entrada = DataDaNFe(nota.Ide.dSaiEnt);
  const nfe::TICMSTot& t = nota.Total.ICMSTot;
  n.vNF = t.vNF;
  n.vOutro = t.vOutro;
  n.vDesc = t.vDesc;
  n.vFrete = t.vFrete;
  n.vBC = t.vBC;
  n.vICMS = t.vICMS;
  n.vBCST = t.vBCST;
  n.vST = t.vST;
  // A numeric total cannot tell a missing tag from a zero, so the text itself is searched. The
  // flag for vIPI is set wherever the tag occurs, in an item or in the totals.
  n.TemVNF = Texto.find("<vNF>") != std::string::npos || Texto.find(":vNF>") != std::string::npos;
  n.TemVIPI = Texto.find("<vIPI>") != std::string::npos || Texto.find(":vIPI>") != std::string::npos;
  n.NomeTransportadora = Q(nota.Transp.Transporta.xNome);
  for (int i = 0; i < nota.Det.Count(); ++i) {
    const nfe::TDetCollectionItem& d = nota.Det[i];
    TItemNFeEntrada it;
    it.Posicao = i;
    it.cEAN = Q(d.Prod.cEAN);
    it.cProd = Q(d.Prod.cProd);
    it.xProd = Q(d.Prod.xProd);
    it.uCom = Q(d.Prod.uCom);
    it.CFOP = Q(d.Prod.CFOP);
    it.qCom = d.Prod.qCom;
    it.vUnCom = d.Prod.vUnCom;
    it.pICMS = d.Imposto.ICMS.pICMS;
    it.pIPI = d.Imposto.IPI.pIPI;
    it.nItemPed = d.Prod.nItemPed;
    // CST is filled only when the item carries no CSOSN, the code used under Simples Nacional;
    // otherwise it keeps its initial value. At most two characters are kept.
    if (d.Imposto.ICMS.CSOSN == nfe::csosnVazio)
      it.CST = QString::fromStdString(nfe::CSTIcmsParaCodigo(nfe::TNFeR::CSTLido(d.Imposto.ICMS))).left(2);
    n.Itens.push_back(it);
  }
  return n;
}

// Searches products first and grades second, and stops at the first match. When neither matches,
// the result still carries the number searched for; with no number at all it is returned
// untouched.
TProdutoNFeEntrada ProcuraProdutoNFe(plat::Connection& Conexao, const TItemNFeEntrada& Item) {
  TProdutoNFeEntrada r;
  // "SEM GTIN" is the standard filler for goods without a barcode. An item with cEAN "sem gtin"
  // and cProd "A-17" is therefore searched as "A-17".
  const bool semGtin = Item.cEAN.isEmpty() || Item.cEAN.compare(QStringLiteral("SEM GTIN"), Qt::CaseInsensitive) == 0;
  const QString numero = semGtin ? Item.cProd : Item.cEAN;
  if (numero.isEmpty()) return r;
  r.NumOriginal = numero;
  // If several products share the number, the lowest code wins, so repeated imports pick the same
  // one.
  const plat::Value produto = Conexao.scalar(
      "SELECT FIRST 1 CDPRODUTO FROM PRODUTO WHERE NUMORIGINAL = :N ORDER BY CDPRODUTO", {{"N", numero}});
  if (!produto.isNull()) {
    r.CdProduto = int(produto.asInt());
    return r;
  }
  // Grades without a product are left out, so a match always gives both codes.
  const std::optional<plat::Record> grade = Conexao.queryOne(
      "SELECT FIRST 1 CDGRADE, CDPRODUTO FROM PRODUTOGRADE WHERE NUMORIGINAL = :N AND CDPRODUTO IS NOT NULL "
      "ORDER BY CDGRADE",
      {{"N", numero}});
  if (grade) {
    r.CdProduto = int((*grade)["CDPRODUTO"].asInt());
    r.CdGrade = int((*grade)["CDGRADE"].asInt());
    r.DaGrade = true;
  }
  return r;
}
