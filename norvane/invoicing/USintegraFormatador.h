#pragma once
// The formatter of the Sintegra records of one run: Inicia_SIntegra opens the run, each RegistroNN
// gives the record's line (or a text beginning with '-' that names the record and the field) and
// counts what it formatted, Registro90 closes the count, Finaliza_SIntegra ends the run. The object
// lives for one run, so a run that stops half way leaves nothing open for the next one.
#include <QMap>
#include <QString>

class TSintegraFormatador {
 public:
  void Inicia_SIntegra();
  void Finaliza_SIntegra();
  bool Iniciado() const { return Iniciado_; }

  QString Registro10(const QString& CNPJ, const QString& IE, const QString& RazaoSocial, const QString& Municipio,
                     const QString& UF, const QString& Fax, const QString& DataInicial, const QString& DataFinal,
                     const QString& Convenio, const QString& Natureza, const QString& Finalidade);
  QString Registro11(const QString& Logradouro, const QString& Numero, const QString& Complemento,
                     const QString& Bairro, const QString& CEP, const QString& Contato, const QString& Telefone);
  QString Registro60M(const QString& Data, const QString& NumeroSerie, const QString& NumeroOrdem,
                      const QString& Modelo, const QString& COOInicial, const QString& COOFinal,
                      const QString& ContadorZ, const QString& ContadorReinicio, const QString& VendaBruta,
                      const QString& GrandeTotal, const QString& Brancos);
  QString Registro60A(const QString& Data, const QString& NumeroSerie, const QString& Situacao,
                      const QString& Valor, const QString& Brancos);
  QString Registro60R(const QString& MesAno, const QString& Codigo, const QString& Quantidade,
                      const QString& ValorBruto, const QString& BaseICMS, const QString& Situacao,
                      const QString& Brancos);
  QString Registro70(const QString& CNPJ, const QString& IE, const QString& Data, const QString& UF,
                     const QString& Modelo, const QString& Serie, const QString& SubSerie, const QString& Numero,
                     const QString& CFOP, const QString& ValorTotal, const QString& BaseICMS,
                     const QString& ValorICMS, const QString& Isenta, const QString& Outras,
                     const QString& CifFob, const QString& Situacao);
  QString Registro74(const QString& Data, const QString& Codigo, const QString& Quantidade, const QString& Valor,
                     const QString& Posse, const QString& CNPJPossuidor, const QString& IEPossuidor,
                     const QString& UF, const QString& Brancos);
  QString Registro75(const QString& DataInicial, const QString& DataFinal, const QString& Codigo,
                     const QString& NCM, const QString& Descricao, const QString& Unidade,
                     const QString& AliquotaIPI, const QString& AliquotaICMS, const QString& ReducaoBase,
                     const QString& BaseST);
  // "90", the CNPJ and IE of record 10, then type + 8-digit count pairs from position 31 for every
  // type formatted in this run other than 10 and 11, in ascending type order, "99" with the total of
  // lines (10, 11 and this 90 included), blanks, and "1" at 126. The argument is always 0.
  QString Registro90(int Reservado);

  // Lines formatted in this run by record type ("10", "60", ...).
  const QMap<QString, int>& Contagem() const { return Contagem_; }

 private:
  QString Formata(const char* Registro, const QStringList& Valores);
  bool Iniciado_ = false;
  QString CNPJIE_;  // positions 3-30 of record 10
  QMap<QString, int> Contagem_;
};
