/*
 * Turns the values of a record into its 126-character line through the shared layout tables, and
 * keeps what the closing record needs. The values go from the record methods through one common
 * step, which lays them out and adds one to the count of the line's type. Record 10 leaves the
 * CNPJ and IE it wrote, and record 90 builds its line from those and the counts. A run therefore
 * opens with Inicia_SIntegra, formats record 10 before 90, and asks for 90 after the other
 * records. A text starting with '-' is a refusal, which is neither counted nor remembered.
 */
#include "norvane/invoicing/USintegraFormatador.h"

#include "norvane/invoicing/USintegraLayout.h"

// Clears what a previous run left, since a remaining count would end up in the totals of record
// 90.
void TSintegraFormatador::Inicia_SIntegra() {
  Iniciado_ = true;
  CNPJIE_.clear();
  Contagem_.clear();
}

// Also empties the counts, so Contagem() has to be read before this call.
void TSintegraFormatador::Finaliza_SIntegra() {
  Iniciado_ = false;
  CNPJIE_.clear();
  Contagem_.clear();
}

// The values have to follow the order of the layout's fields, without the record type. The layout
// pointer is used unchecked, so Registro must be a name that the tables contain.
QString TSintegraFormatador::Formata(const char* Registro, const QStringList& Valores) {
  if (!Iniciado_) return QStringLiteral("-Registro %1: Sintegra não iniciado").arg(QLatin1String(Registro));
  const QString linha = FormataRegistroSintegra(*LayoutRegistroSintegra(QLatin1String(Registro)), Valores);
  // Counting by the first two characters puts 60M, 60A and 60R together under "60".
  if (!linha.startsWith(u'-')) ++Contagem_[linha.left(2)];
  return linha;
}

QString TSintegraFormatador::Registro10(const QString& CNPJ, const QString& IE, const QString& RazaoSocial,
                                        const QString& Municipio, const QString& UF, const QString& Fax,
                                        const QString& DataInicial, const QString& DataFinal,
                                        const QString& Convenio, const QString& Natureza,
                                        const QString& Finalidade) {
  const QString linha = Formata("10", {CNPJ, IE, RazaoSocial, Municipio, UF, Fax, DataInicial, DataFinal, Convenio,
                                       Natureza, Finalidade});
  // Index 2 and length 28 are positions 3 to 30, the 14 of the CNPJ and the 14 of the IE as laid
  // out, so record 90 repeats them with the same padding.
  if (!linha.startsWith(u'-')) CNPJIE_ = linha.mid(2, 28);
  return linha;
}

QString TSintegraFormatador::Registro11(const QString& Logradouro, const QString& Numero,
                                        const QString& Complemento, const QString& Bairro, const QString& CEP,
                                        const QString& Contato, const QString& Telefone) {
  return Formata("11", {Logradouro, Numero, Complemento, Bairro, CEP, Contato, Telefone});
}

QString TSintegraFormatador::Registro60M(const QString& Data, const QString& NumeroSerie,
                                         const QString& NumeroOrdem, const QString& Modelo,
                                         const QString& COOInicial, const QString& COOFinal,
                                         const QString& ContadorZ, const QString& ContadorReinicio,
                                         const QString& VendaBruta, const QString& GrandeTotal,
                                         const QString& Brancos) {
  return Formata("60M", {Data, NumeroSerie, NumeroOrdem, Modelo, COOInicial, COOFinal, ContadorZ, ContadorReinicio,
                         VendaBruta, GrandeTotal, Brancos});
}

QString TSintegraFormatador::Registro60A(const QString& Data, const QString& NumeroSerie, const QString& Situacao,
                                         const QString& Valor, const QString& Brancos) {
  return Formata("60A", {Data, NumeroSerie, Situacao, Valor, Brancos});
}

QString TSintegraFormatador::Registro60R(const QString& MesAno, const QString& Codigo, const QString& Quantidade,
                                         const QString& ValorBruto, const QString& BaseICMS,
                                         const QString& Situacao, const QString& Brancos) {
  return Formata("60R", {MesAno, Codigo, Quantidade, ValorBruto, BaseICMS, Situacao, Brancos});
}

QString TSintegraFormatador::Registro70(const QString& CNPJ, const QString& IE, const QString& Data,
                                        const QString& UF, const QString& Modelo, const QString& Serie,
                                        const QString& SubSerie, const QString& Numero, const QString& CFOP,
                                        const QString& ValorTotal, const QString& BaseICMS,
                                        const QString& ValorICMS, const QString& Isenta, const QString& Outras,
                                        const QString& CifFob, const QString& Situacao) {
  return Formata("70", {CNPJ, IE, Data, UF, Modelo, Serie, SubSerie, Numero, CFOP, ValorTotal, BaseICMS, ValorICMS,
                        Isenta, Outras, CifFob, Situacao});
}

QString TSintegraFormatador::Registro74(const QString& Data, const QString& Codigo, const QString& Quantidade,
                                        const QString& Valor, const QString& Posse, const QString& CNPJPossuidor,
                                        const QString& IEPossuidor, const QString& UF, const QString& Brancos) {
  return Formata("74", {Data, Codigo, Quantidade, Valor, Posse, CNPJPossuidor, IEPossuidor, UF, Brancos});
}

QString TSintegraFormatador::Registro75(const QString& DataInicial, const QString& DataFinal,
                                        const QString& Codigo, const QString& NCM, const QString& Descricao,
                                        const QString& Unidade, const QString& AliquotaIPI,
                                        const QString& AliquotaICMS, const QString& ReducaoBase,
                                        const QString& BaseST) {
  return Formata("75", {DataInicial, DataFinal, Codigo, NCM, Descricao, Unidade, AliquotaIPI, AliquotaICMS,
                        ReducaoBase, BaseST});
}

QString TSintegraFormatador::Registro90(int /*Reservado*/) {
  if (!Iniciado_) return QStringLiteral("-Registro 90: Sintegra não iniciado");
  if (CNPJIE_.isEmpty()) return QStringLiteral("-Registro 90: registro 10 não gerado");
  QString linha = QStringLiteral("90") + CNPJIE_;
  int total = 1;  // this record 90
  // QMap walks its keys in ascending order. With one 10, one 11, two 60 and three 75 the pairs are
  // 6000000002 and 7500000003, and the total is 1+1+1+2+3 = 8, written as 9900000008.
  for (auto it = Contagem_.cbegin(); it != Contagem_.cend(); ++it) {
    total += it.value();
    if (it.key() == QLatin1String("10") || it.key() == QLatin1String("11")) continue;
    linha += it.key() + QString::number(it.value()).rightJustified(8, u'0');
  }
  linha += QStringLiteral("99") + QString::number(total).rightJustified(8, u'0');
  // Up to 125 characters may be used, because position 126 belongs to the final "1". The 30 of
  // type, CNPJ and IE leave room for nine pairs of ten, the 99 pair included.
  if (linha.size() > TamanhoRegistroSintegra - 1)
    return QStringLiteral("-Registro 90: tipos demais para um registro");
  linha = linha.leftJustified(TamanhoRegistroSintegra - 1, u' ') + u'1';
  // Counted only after the loop, so the line has no pair for 90 itself; the 1 that total starts
  // with stands for it.
  ++Contagem_[QStringLiteral("90")];
  return linha;
}
