#pragma once
// The amounts of the Sintegra invoice records: one record 50 per tax group and one record 54 per
// item of a purchase or outgoing invoice, from the invoice as read from the database. Pure
// functions: the Sintegra form reads the invoices of the period and writes the lines these give.
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/data/Decimal.h"

struct ItemNotaCompraSintegra {
  plat::Decimal ICMS;  // rate
  plat::Decimal IPI;   // rate
  int NumItem = 0;
  int CdProduto = 0;
  plat::Decimal Quant;
  plat::Decimal ValorTotal;
  plat::Decimal ReducaoBICMS;  // the product's ICMS base reduction (%)
  QString CFOP;
  QString STributaria;
};

struct NotaCompraSintegra {
  QString NumNota;
  QDate DtEntradaNota;
  QString UF;
  QString CPF_CNPJ;  // the supplier's
  QString IE_RG;
  QString Serie;
  QString CFOP;
  bool CFOPIsento = false;
  plat::Decimal ValorFrete;
  bool FreteIncluso = false;
  plat::Decimal OutrasDespesas, Desconto, ValorTotalProdutos, ValorICMSSub, BaseICMSSub, ValorIPI;
  std::vector<ItemNotaCompraSintegra> Itens;
};

struct ItemNotaSaidaSintegra {
  plat::Decimal ICMS;
  plat::Decimal IPI;
  QString SitTributaria;
  int NumItem = 0;
  int CdProduto = 0;  // the service code on a service line
  plat::Decimal Quant;
  plat::Decimal ValorTotal;
  QString ProdOuServ;  // "P" or "S"
  QString CFOP;
  bool CFOPIsento = false;
  plat::Decimal ReducaoBICMS;
};

struct NotaSaidaSintegra {
  QString NumNota;
  QDate DtEmissao;
  QString UF;
  QString CNPJ;
  QString IE;
  QString Situacao;  // "N" normal, "S" cancelled
  QString CFOP;
  plat::Decimal ValorFrete, OutrasDespesas, Desconto, DescontoServ, ValorTotalProdutos, ValorTotalServicos,
      ValorICMSSubst, BaseCalcICMSSubst, ValorIPI;
  std::vector<ItemNotaSaidaSintegra> Itens;
};

// The amount as the records hold it: kept at 4 decimals (halves to the even neighbour), then
// written with `Decimais` decimals (halves away from zero) as the "0.00" pattern does.
QString ValorRegistroSintegra(const plat::Decimal& Valor, int Decimais = 2);

// The records 50 of a purchase invoice, one per ICMS rate of its items in ascending rate; none for
// an invoice without items. 'P' when the supplier's CPF/CNPJ digits are the company's CNPJ digits.
// A refused line is returned as its '-' text.
QStringList Registros50NotaCompra(const NotaCompraSintegra& Nota, const QString& CNPJEmpresa,
                                  const QString& Modelo);
// The records 50 of an outgoing invoice, one per (rate, item CFOP, exempt, product or service)
// group in ascending order; one with zeros and the invoice's CFOP when it has no items.
QStringList Registros50NotaSaida(const NotaSaidaSintegra& Nota, const QString& Modelo, const QString& Serie);
// The records 54 of a purchase invoice, one per item in the order given.
QStringList Registros54NotaCompra(const NotaCompraSintegra& Nota, const QString& Modelo);
// The records 54 of an outgoing invoice, one per item (service lines included).
QStringList Registros54NotaSaida(const NotaSaidaSintegra& Nota, const QString& Modelo, const QString& Serie);
