#pragma once
// The supplier's NF-e file as the goods receipt imports it: read through the NF-e reader into the
// values the receipt takes (header, totals, carrier name and one item per det), and the search of
// the products of its items. A file is refused, with a message naming why, when it is not
// well-formed or is cut short, is no NF-e (no infNFe, an event, a model other than 55), or is
// addressed to another company.
#include <QDate>
#include <QString>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/data/Decimal.h"

namespace plat {
class Connection;
}

// A file the receipt does not import; what() is the message shown (UTF-8).
class ENFeEntradaRecusada : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  QString Mensagem() const { return QString::fromUtf8(what()); }
};

struct TItemNFeEntrada {
  int Posicao = 0;  // of the det element, from 0
  QString cEAN, cProd, xProd, uCom, CFOP;
  QString CST;      // the two digits of the ICMS situation; empty for the Simples codes
  plat::Decimal qCom, vUnCom, pICMS, pIPI;
  int nItemPed = 0;
};

struct TNFeEntrada {
  QString Chave;  // the 44 digits of the access key
  QString nNF;
  QString CNPJEmitente, CNPJDestinatario;  // digits
  int cUF = 0;
  QDate Emissao, Entrada;  // dEmi / dhEmi, dSaiEnt / dhSaiEnt
  plat::Decimal vNF, vOutro, vDesc, vFrete, vBC, vICMS, vBCST, vST;
  bool TemVNF = false, TemVIPI = false;
  QString NomeTransportadora;
  std::vector<TItemNFeEntrada> Itens;
};

// Reads the file's text; throws ENFeEntradaRecusada.
TNFeEntrada LeNFeEntrada(const std::string& Texto);
// The same, and refuses a note addressed to another company than the CNPJ given (digits or masked;
// an empty one checks nothing).
TNFeEntrada LeNFeEntrada(const std::string& Texto, const QString& CNPJEmpresa);

// The product of an item: its cEAN looked up in PRODUTO.NUMORIGINAL and then in
// PRODUTOGRADE.NUMORIGINAL; an empty cEAN or "SEM GTIN" is never looked up, cProd is tried instead.
struct TProdutoNFeEntrada {
  int CdProduto = 0;  // 0: not found
  bool DaGrade = false;
  int CdGrade = 0;
  QString NumOriginal;  // the number it was found by
};
TProdutoNFeEntrada ProcuraProdutoNFe(plat::Connection& Conexao, const TItemNFeEntrada& Item);
