#pragma once
// The fixed 126-character records of the Sintegra magnetic file (Convênio ICMS 57/95) as tables of
// fields: position, width, kind and padding. One formatter lays any record out from the values of
// its fields in the table's order, and one reader takes the fields back out of a line.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <initializer_list>
#include <vector>

// Length of every record line.
inline constexpr int TamanhoRegistroSintegra = 126;

enum class TipoCampoSintegra {
  Fixo,     // constant text of the layout (the record type), no value passed
  Numero,   // a code: the digits of the value, zeros on the left; more digits than the width refuse
  Valor,    // an amount already in cents/thousandths: digits only, zeros on the left; a sign refuses
  Texto,    // letters: blanks on the right, an overlong text cut to the width
  Data,     // "DD/MM/YYYY" written as YYYYMMDD
  MesAno,   // "MM/YYYY" written as MMYYYY
  Brancos,  // filler: blanks; the value passed (normally empty) is ignored
  // The program's own invoice records (50, 54) take their arguments as the invoice gives them:
  Decimal,  // an amount of the "0.00" (or "0.000") pattern: the digits without the point, zeros
            // on the left; a sign refuses, as does any other character or a digit beyond the width
  Digitos,  // the digits of the value, blanks on the right, cut to the width
  Final,    // the last digits of the value that fit the width, zeros on the left
  IE        // the digits of the value, blanks on the right; "ISENTO" when it has none
};

struct CampoSintegra {
  const char* Nome;
  int Posicao;  // from 1
  int Tamanho;
  TipoCampoSintegra Tipo;
  const char* Fixo = "";  // text of a Fixo field
};

struct LayoutSintegra {
  const char* Registro;  // "10", "11", "50", "54", "60M", "60A", "60R", "70", "74", "75"
  std::vector<CampoSintegra> Campos;
  // The fields that take a value (all but Fixo), in order.
  int CamposComValor() const;
};

// The layout of a record; nullptr for an unknown name. Record 90 has no fixed table (its pairs of
// type and count vary) and is built by the formatter itself.
const LayoutSintegra* LayoutRegistroSintegra(const QString& Registro);
// Every fixed layout, for the tests that check the tables.
const std::vector<LayoutSintegra>& LayoutsSintegra();

// The record laid out from its values (one per field with a value, in order), always 126
// characters; or a text beginning with '-' that names the record and the field refused.
QString FormataRegistroSintegra(const LayoutSintegra& Layout, const QStringList& Valores);
// The same from views of the values (no copy of them is made).
QString FormataRegistroSintegra(const LayoutSintegra& Layout, std::initializer_list<QStringView> Valores);

// The name of the record a line holds ("60M" for a line starting "60M"...); empty when unknown.
QString RegistroDaLinhaSintegra(const QString& Linha);
// The fields of a line back out by its layout, in order, as (name, text as it stands in the line);
// record 90 gives "CNPJ", "IE", one ("Tipo", "Total") pair per counted type and "Quantidade90".
// Empty for an unknown record.
QList<QPair<QString, QString>> LeRegistroSintegra(const QString& Linha);
// One field of a line by name (the first of that name); empty when absent.
QString CampoDaLinhaSintegra(const QString& Linha, const QString& Nome);
