/*
 * Lays out and reads back fixed-width record lines from tables of fields. The tables are built
 * once and shared; both public formatting functions pass views of the values to one routine, which
 * starts from a blank line and writes each field at its position by its kind. The first field that
 * breaks the rule of its kind ends the work with a text starting with '-', so callers test that
 * character before they use the line. Reading goes the other way: the line's first characters pick
 * the table, whose positions cut the fields out, while record 90 has its own branch.
 */
#include "norvane/invoicing/USintegraLayout.h"

#include <QVarLengthArray>
#include <algorithm>

#include "norvane/core/U_Biblioteca.h"

namespace {

using T = TipoCampoSintegra;

// In each table the fields join without gap or overlap from position 1 to 126: in record 10, CNPJ
// takes 14 from 3 and IE starts at 17. A changed width therefore moves the positions after it. The
// order of the fields is also the order in which callers pass the values.
std::vector<LayoutSintegra> MontaLayouts() {
  return {
      {"10",
       {{"Tipo", 1, 2, T::Fixo, "10"},
        {"CNPJ", 3, 14, T::Numero},
        {"IE", 17, 14, T::Texto},
        {"RazaoSocial", 31, 35, T::Texto},
        {"Municipio", 66, 30, T::Texto},
        {"UF", 96, 2, T::Texto},
        {"Fax", 98, 10, T::Numero},
        {"DataInicial", 108, 8, T::Data},
        {"DataFinal", 116, 8, T::Data},
        {"Convenio", 124, 1, T::Texto},
        {"Natureza", 125, 1, T::Texto},
        {"Finalidade", 126, 1, T::Texto}}},
      {"11",
       {{"Tipo", 1, 2, T::Fixo, "11"},
        {"Logradouro", 3, 34, T::Texto},
        {"Numero", 37, 5, T::Numero},
        {"Complemento", 42, 22, T::Texto},
        {"Bairro", 64, 15, T::Texto},
        {"CEP", 79, 8, T::Numero},
        {"Contato", 87, 28, T::Texto},
        {"Telefone", 115, 12, T::Numero}}},
      {"50",
       {{"Tipo", 1, 2, T::Fixo, "50"},
        {"CNPJ", 3, 14, T::Numero},
        {"IE", 17, 14, T::IE},
        {"Data", 31, 8, T::Data},
        {"UF", 39, 2, T::Texto},
        {"Modelo", 41, 2, T::Numero},
        {"Serie", 43, 3, T::Digitos},
        {"Numero", 46, 6, T::Final},
        {"CFOP", 52, 4, T::Numero},
        {"Emitente", 56, 1, T::Texto},
        {"ValorTotal", 57, 13, T::Decimal},
        {"BaseICMS", 70, 13, T::Decimal},
        {"ValorICMS", 83, 13, T::Decimal},
        {"Isenta", 96, 13, T::Decimal},
        {"Outras", 109, 13, T::Decimal},
        {"Aliquota", 122, 4, T::Decimal},
        {"Situacao", 126, 1, T::Texto}}},
      {"54",
       {{"Tipo", 1, 2, T::Fixo, "54"},
        {"CNPJ", 3, 14, T::Numero},
        {"Modelo", 17, 2, T::Numero},
        {"Serie", 19, 3, T::Digitos},
        {"Numero", 22, 6, T::Final},
        {"CFOP", 28, 4, T::Numero},
        {"CST", 32, 3, T::Numero},
        {"Item", 35, 3, T::Numero},
        {"Codigo", 38, 14, T::Numero},
        {"Quantidade", 52, 11, T::Decimal},
        {"Valor", 63, 12, T::Decimal},
        {"DescontoDespesa", 75, 12, T::Decimal},
        {"BaseICMS", 87, 12, T::Decimal},
        {"BaseST", 99, 12, T::Decimal},
        {"IPI", 111, 12, T::Decimal},
        {"Aliquota", 123, 4, T::Decimal}}},
      {"60M",
       {{"Tipo", 1, 3, T::Fixo, "60M"},
        {"Data", 4, 8, T::Data},
        {"NumeroSerie", 12, 20, T::Texto},
        {"NumeroOrdem", 32, 3, T::Numero},
        {"Modelo", 35, 2, T::Texto},
        {"COOInicial", 37, 6, T::Numero},
        {"COOFinal", 43, 6, T::Numero},
        {"ContadorZ", 49, 6, T::Numero},
        {"ContadorReinicio", 55, 3, T::Numero},
        {"VendaBruta", 58, 16, T::Valor},
        {"GrandeTotal", 74, 16, T::Valor},
        {"Brancos", 90, 37, T::Brancos}}},
      {"60A",
       {{"Tipo", 1, 3, T::Fixo, "60A"},
        {"Data", 4, 8, T::Data},
        {"NumeroSerie", 12, 20, T::Texto},
        {"Situacao", 32, 4, T::Texto},
        {"Valor", 36, 12, T::Valor},
        {"Brancos", 48, 79, T::Brancos}}},
      {"60R",
       {{"Tipo", 1, 3, T::Fixo, "60R"},
        {"MesAno", 4, 6, T::MesAno},
        {"Codigo", 10, 14, T::Texto},
        {"Quantidade", 24, 13, T::Valor},
        {"ValorBruto", 37, 16, T::Valor},
        {"BaseICMS", 53, 16, T::Valor},
        {"Situacao", 69, 4, T::Texto},
        {"Brancos", 73, 54, T::Brancos}}},
      {"70",
       {{"Tipo", 1, 2, T::Fixo, "70"},
        {"CNPJ", 3, 14, T::Numero},
        {"IE", 17, 14, T::Texto},
        {"Data", 31, 8, T::Data},
        {"UF", 39, 2, T::Texto},
        {"Modelo", 41, 2, T::Numero},
        {"Serie", 43, 1, T::Texto},
        {"SubSerie", 44, 2, T::Texto},
        // A freight document past 999999 keeps its last six digits, as the invoices of 50 and 54.
        {"Numero", 46, 6, T::Final},
        {"CFOP", 52, 4, T::Numero},
        {"ValorTotal", 56, 13, T::Valor},
        {"BaseICMS", 69, 14, T::Valor},
        {"ValorICMS", 83, 14, T::Valor},
        {"Isenta", 97, 14, T::Valor},
        {"Outras", 111, 14, T::Valor},
        {"CifFob", 125, 1, T::Numero},
        {"Situacao", 126, 1, T::Texto}}},
      {"74",
       {{"Tipo", 1, 2, T::Fixo, "74"},
        {"Data", 3, 8, T::Data},
        {"Codigo", 11, 14, T::Texto},
        {"Quantidade", 25, 13, T::Valor},
        {"Valor", 38, 13, T::Valor},
        {"Posse", 51, 1, T::Texto},
        {"CNPJPossuidor", 52, 14, T::Numero},
        {"IEPossuidor", 66, 14, T::Texto},
        {"UF", 80, 2, T::Texto},
        {"Brancos", 82, 45, T::Brancos}}},
      {"75",
       {{"Tipo", 1, 2, T::Fixo, "75"},
        {"DataInicial", 3, 8, T::Data},
        {"DataFinal", 11, 8, T::Data},
        {"Codigo", 19, 14, T::Texto},
        {"NCM", 33, 8, T::Texto},
        {"Descricao", 41, 53, T::Texto},
        {"Unidade", 94, 6, T::Texto},
        {"AliquotaIPI", 100, 5, T::Valor},
        {"AliquotaICMS", 105, 4, T::Valor},
        {"ReducaoBase", 109, 5, T::Valor},
        {"BaseST", 114, 13, T::Valor}}},
  };
}

QString Erro(const LayoutSintegra& Layout, const CampoSintegra& Campo, const QString& Motivo) {
  return QStringLiteral("-Registro %1, campo %2: %3")
      .arg(QLatin1String(Layout.Registro), QLatin1String(Campo.Nome), Motivo);
}

// Accepts ASCII digits only, where QChar::isDigit would also take those of other scripts; the
// arithmetic with '0' in the date reader relies on it.
inline bool Digito(QChar c) { return c >= u'0' && c <= u'9'; }

// An empty text passes too, so the callers check the length first.
bool SoDigitosNoTexto(QStringView Texto) {
  for (QChar c : Texto)
    if (!Digito(c)) return false;
  return true;
}

int ContaDigitos(QStringView Texto) {
  int n = 0;
  for (QChar c : Texto) n += Digito(c);
  return n;
}

// Writes into `Destino` (Tamanho characters) a date text "DD/MM/YYYY" (or "MM/YYYY" for the
// month) in the layout's order; false when it does not read as such.
bool DataDoLayout(QStringView Texto, bool SoMes, QChar* Destino) {
  // "05/03/2024" becomes 20240305 and, with SoMes, "03/2024" becomes 032024. The size is tested
  // before the separators are indexed, so a short or empty text gives false without being read
  // past its end.
  const QStringView t = Texto.trimmed();
  auto dois = [](QStringView d, int& v) {
    if (d.size() != 2 || !Digito(d[0]) || !Digito(d[1])) return false;
    v = (d[0].unicode() - '0') * 10 + (d[1].unicode() - '0');
    return true;
  };
  int dia = 1, mes = 0;
  if (SoMes) {
    if (t.size() != 7 || t[2] != u'/' || !dois(t.left(2), mes) || !SoDigitosNoTexto(t.mid(3))) return false;
    if (mes < 1 || mes > 12) return false;
    std::copy(t.begin(), t.begin() + 2, Destino);
    std::copy(t.begin() + 3, t.end(), Destino + 2);
    return true;
  }
  if (t.size() != 10 || t[2] != u'/' || t[5] != u'/' || !dois(t.left(2), dia) || !dois(t.mid(3, 2), mes) ||
      !SoDigitosNoTexto(t.mid(6)))
    return false;
  if (dia < 1 || dia > 31 || mes < 1 || mes > 12) return false;
  std::copy(t.begin() + 6, t.end(), Destino);
  std::copy(t.begin() + 3, t.begin() + 5, Destino + 4);
  std::copy(t.begin(), t.begin() + 2, Destino + 6);
  return true;
}

// Writes the digits of the text right-aligned in the field with zeros on the left (the last
// Tamanho digits when Corta); false when they do not fit.
bool DigitosADireita(QStringView Texto, QChar* Destino, int Tamanho, bool Corta) {
  // Works from the end of both text and field and skips what is not a digit, so "12.345-6" gives
  // 123456.
  QChar* p = Destino + Tamanho;
  for (auto it = Texto.rbegin(); it != Texto.rend(); ++it) {
    if (!Digito(*it)) continue;
    // The field is full and this is the first digit without a place. In a width of 6, "1234567"
    // keeps 234567 with Corta and is refused without it, while "0001234" passes because only a
    // zero is left over.
    if (p == Destino) {
      if (Corta) break;
      // Zeros on the left beyond the width carry nothing; any other digit would be lost.
      for (auto resto = it; resto != Texto.rend(); ++resto)
        if (Digito(*resto) && *resto != u'0') return false;
      break;
    }
    *--p = *it;
  }
  // A text without digits leaves p at the end, so the whole field becomes zeros.
  std::fill(Destino, p, u'0');
  return true;
}

}  // namespace

int LayoutSintegra::CamposComValor() const {
  int n = 0;
  for (const CampoSintegra& c : Campos)
    if (c.Tipo != TipoCampoSintegra::Fixo) ++n;
  return n;
}

// Built on the first call and kept until the program ends, so pointers into the tables stay valid.
const std::vector<LayoutSintegra>& LayoutsSintegra() {
  static const std::vector<LayoutSintegra> layouts = MontaLayouts();
  return layouts;
}

// Compares the full name: "60" alone gives nullptr, since the tables hold 60M, 60A and 60R.
const LayoutSintegra* LayoutRegistroSintegra(const QString& Registro) {
  for (const LayoutSintegra& l : LayoutsSintegra())
    if (Registro == QLatin1String(l.Registro)) return &l;
  return nullptr;
}

namespace {

QString Formata(const LayoutSintegra& Layout, const QStringView* Valores, int Quantos) {
  // The loop below takes values by a running index without a bounds check, so the count has to
  // match first.
  if (Quantos != Layout.CamposComValor())
    return QStringLiteral("-Registro %1: %2 campos informados, %3 esperados")
        .arg(QLatin1String(Layout.Registro))
        .arg(Quantos)
        .arg(Layout.CamposComValor());
  // Starting from blanks pads short texts and filler fields without further work.
  QString linha(TamanhoRegistroSintegra, u' ');
  QChar* const base = linha.data();
  int i = 0;
  for (const CampoSintegra& c : Layout.Campos) {
    QChar* const destino = base + c.Posicao - 1;
    if (c.Tipo == TipoCampoSintegra::Fixo) {
      for (int k = 0; k < c.Tamanho; ++k) destino[k] = QLatin1Char(c.Fixo[k]);
      continue;
    }
    const QStringView v = Valores[i++];
    switch (c.Tipo) {
      case TipoCampoSintegra::Numero:
        // The second test also refuses extra zeros on the left, which DigitosADireita would let
        // pass: the seven digits of "0001234" do not fit a width of 6, so no digit of a code is
        // dropped.
        if (!DigitosADireita(v, destino, c.Tamanho, false) || ContaDigitos(v) > c.Tamanho)
          return Erro(Layout, c, QStringLiteral("\"%1\" maior que %2 posições").arg(v).arg(c.Tamanho));
        break;
      case TipoCampoSintegra::Final:
        DigitosADireita(v, destino, c.Tamanho, true);
        break;
      case TipoCampoSintegra::Valor:
      case TipoCampoSintegra::Decimal: {
        const QStringView t = v.trimmed();
        // Gives the sign its own message; the character test below would refuse it as well. With
        // neither test the digit copy would skip the sign and write -5.00 as 5.00.
        if (t.contains(u'-')) return Erro(Layout, c, QStringLiteral("valor negativo \"%1\"").arg(v));
        bool ok = true;
        int pontos = 0;
        // A Decimal may hold one point, and the counter is reached only for a point in such a
        // field. The point is then dropped, so the scale comes from the decimals given: "1234.50"
        // in a width of 13 is written 0000000123450. A comma is refused.
        for (QChar ch : t)
          if (!Digito(ch) && !(c.Tipo == TipoCampoSintegra::Decimal && ch == u'.' && ++pontos == 1)) ok = false;
        if (!ok) return Erro(Layout, c, QStringLiteral("valor inválido \"%1\"").arg(v));
        if (!DigitosADireita(t, destino, c.Tamanho, false))
          return Erro(Layout, c, QStringLiteral("\"%1\" maior que %2 posições").arg(v).arg(c.Tamanho));
        break;
      }
      case TipoCampoSintegra::Texto: {
        const int n = std::min<int>(int(v.size()), c.Tamanho);
        std::copy(v.begin(), v.begin() + n, destino);
        break;
      }
      case TipoCampoSintegra::Digitos:
      case TipoCampoSintegra::IE: {
        QChar* p = destino;
        for (QChar ch : v)
          if (Digito(ch) && p != destino + c.Tamanho) *p++ = ch;
        // Needs a field of at least six positions; the one field of kind IE in the tables has 14.
        if (p == destino && c.Tipo == TipoCampoSintegra::IE) {
          static const char16_t isento[] = u"ISENTO";
          std::copy(isento, isento + 6, destino);
        }
        break;
      }
      case TipoCampoSintegra::Data:
      case TipoCampoSintegra::MesAno:
        if (!DataDoLayout(v, c.Tipo == TipoCampoSintegra::MesAno, destino))
          return Erro(Layout, c, QStringLiteral("data inválida \"%1\"").arg(v));
        break;
      case TipoCampoSintegra::Brancos:
      case TipoCampoSintegra::Fixo:
        break;
    }
  }
  return linha;
}

}  // namespace

QString FormataRegistroSintegra(const LayoutSintegra& Layout, const QStringList& Valores) {
  // Twenty places cover the 16 values of the longest tables, so these need no heap. The views
  // point into Valores, which outlives the call.
  QVarLengthArray<QStringView, 20> vistas;
  for (const QString& v : Valores) vistas.append(v);
  return Formata(Layout, vistas.data(), int(vistas.size()));
}

QString FormataRegistroSintegra(const LayoutSintegra& Layout, std::initializer_list<QStringView> Valores) {
  return Formata(Layout, Valores.begin(), int(Valores.size()));
}

// Record 60 needs the third character to tell its kinds apart, and 90 is answered by hand because
// it has no table. A refusal text gives an empty name.
QString RegistroDaLinhaSintegra(const QString& Linha) {
  const QString tipo = Linha.left(2);
  if (tipo == QLatin1String("90")) return tipo;
  if (tipo == QLatin1String("60")) {
    const QString r = Linha.left(3);
    return LayoutRegistroSintegra(r) ? r : QString();
  }
  return LayoutRegistroSintegra(tipo) ? tipo : QString();
}

QList<QPair<QString, QString>> LeRegistroSintegra(const QString& Linha) {
  QList<QPair<QString, QString>> campos;
  const QString registro = RegistroDaLinhaSintegra(Linha);
  if (registro.isEmpty()) return campos;
  if (registro == QLatin1String("90")) {
    campos.append({QStringLiteral("Tipo"), Linha.mid(0, 2)});
    campos.append({QStringLiteral("CNPJ"), Linha.mid(2, 14)});
    campos.append({QStringLiteral("IE"), Linha.mid(16, 14)});
    // Pairs of ten from position 31: the last start that fits is p = 110, which makes nine pairs
    // at most, the 99 total among them. The first blank type ends the list.
    for (int p = 30; p + 10 <= 125; p += 10) {
      const QString tipo = Linha.mid(p, 2);
      if (tipo.trimmed().isEmpty()) break;
      campos.append({QStringLiteral("TipoTotalizado"), tipo});
      campos.append({QStringLiteral("Total"), Linha.mid(p + 2, 8)});
    }
    campos.append({QStringLiteral("Quantidade90"), Linha.mid(125, 1)});
    return campos;
  }
  // The pointer cannot be null here: the name was found in the same tables, and 90 has returned
  // above. The texts keep their padding.
  for (const CampoSintegra& c : LayoutRegistroSintegra(registro)->Campos)
    campos.append({QLatin1String(c.Nome), Linha.mid(c.Posicao - 1, c.Tamanho)});
  return campos;
}

// Splits the whole line on each call, so LeRegistroSintegra suits a caller that wants several
// fields. In record 90 the pair names repeat, and only the first pair can be reached this way.
QString CampoDaLinhaSintegra(const QString& Linha, const QString& Nome) {
  for (const auto& c : LeRegistroSintegra(Linha))
    if (c.first == Nome) return c.second;
  return {};
}
