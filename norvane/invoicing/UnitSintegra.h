#pragma once
// The Sintegra file's shared routines and globals: the one writer of its lines, the digits of a
// text, the builders of the invoice records 50 and 54, and the record-60A situation of a fiscal
// printer's totalizer. The file's path is the main window's ArquivoSintegra.
#include "norvane/core/U_Globais.h"
#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/data/Decimal.h"

// While true, the writer recreates the file; true only while record 10 is written.
extern bool NovoArquivoSintegra;
// The period of the run, both days included.
extern QDate DataInicialSintegra;
extern QDate DataFinalSintegra;
// Lines of record 50 and of record 54 written; each reset by its own step only.
extern int Registros50Gerados;
extern int Registros54Gerados;
// SintegraInventarioAutomatico and SintegraInventarioGerado, which the stock count sets and reads,
// live with the program's globals (U_Globais).

// Appends the line and CR LF to ArquivoSintegra in Latin-1; the file is created anew when missing
// or while NovoArquivoSintegra holds. A line beginning with '-' (a refused record) or of any length
// other than 126 is not written: false. A file that cannot be written throws plat::SysError.
bool GravaLinhaSintegra(const QString& Linha);

// While a run holds one, the writer keeps the lines and writes them to the file in blocks (with
// Descarrega: at the end of each step and before a refused line is shown, and when the run ends),
// so that a file of a hundred thousand lines is not opened for each one. What the run wrote is in
// the file when the object goes, also after a failure; nothing stays open.
class TGravacaoSintegra {
 public:
  TGravacaoSintegra();
  ~TGravacaoSintegra();  // writes what is pending; an error of the file is not raised here
  TGravacaoSintegra(const TGravacaoSintegra&) = delete;
  TGravacaoSintegra& operator=(const TGravacaoSintegra&) = delete;
  // Writes the lines kept so far (the file recreated when record 10 is among them). Throws
  // plat::SysError when the file cannot be written. Nothing to do outside a run.
  static void Descarrega();
};

// The characters '0' to '9' of the text, in order.
QString SoDigitos(const QString& Texto);

// The record-60A situation of a totalizer code: "Can-T" "CANC", "DT" "DESC", "F1" "F   ", "I1"
// "I   ", "N1" "N   ", "01T0700" "0700", "01T1200" "1200", "01T1700" "1700", "01T0500" "ISS ";
// any other code unchanged.
QString ConverteSitTributaria(const QString& Codigo);

// Record 50. Data is "DD/MM/YYYY"; the amounts are "0.00" texts and the rate "17.00" (a sign
// refuses the record); the number keeps its last six digits; an IE without digits is "ISENTO".
// Gives the 126-character line or a text beginning with '-' naming the field.
QString MontaRegistro50(const QString& CNPJ, const QString& IE, const QString& Data, const QString& UF,
                        const QString& Modelo, const QString& Serie, const QString& Numero, const QString& CFOP,
                        const QString& Emitente, const QString& ValorTotal, const QString& BaseICMS,
                        const QString& ValorICMS, const QString& Isenta, const QString& Outras,
                        const QString& Aliquota, const QString& Situacao);

// Record 54, every field the digits of its argument (amounts as for record 50, the quantity a
// "0.000" text), the number its last six digits.
QString MontaRegistro54(const QString& CNPJ, const QString& Modelo, const QString& Serie, const QString& Numero,
                        const QString& CFOP, const QString& CST, const QString& Item, const QString& Codigo,
                        const QString& Quantidade, const QString& Valor, const QString& DescontoDespesa,
                        const QString& BaseICMS, const QString& BaseST, const QString& IPI,
                        const QString& Aliquota);

// An amount as the formatted records take it: FormataValor with the decimals, without the comma,
// zeros on the left to the width; a minus sign is kept, so that the field refuses it.
QString ValorCampoSintegra(int Tamanho, const plat::Decimal& Valor, int Decimais = 2);

// A freight document received (a SINTEGRAFRETE row), the source of record 70.
struct FreteSintegra {
  QString CNPJ, IE;
  QDate DataEmissao;
  QString UF, Modelo, Serie, SubSerie, Numero, CFOP;
  plat::Decimal ValorTotalNF, BaseCalculoICMS, ValorICMS, ValorIsento, ValorOutros;
  QString CifFob, Situacao;
};
// The fields of its record 70 in the layout's order: the CNPJ's 14 digits, the IE without dots or
// "ISENTO" when empty, the date "DD/MM/YYYY", the codes padded, the amounts in cents. The Sintegra
// file and the freight window lay the same fields out.
QStringList CamposRegistro70(const FreteSintegra& Frete);
