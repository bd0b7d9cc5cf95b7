/*
 * Gets Sintegra lines into ArquivoSintegra and shapes invoice and freight values into the fields
 * those lines need. A text from MontaRegistro50 or MontaRegistro54 goes to GravaLinhaSintegra,
 * which drops a refused one. While a TGravacaoSintegra lives, accepted lines gather in the shared
 * buffer and Descarrega writes them in blocks; with none alive, each line goes straight to the
 * file. NovoArquivoSintegra is read as each line is accepted, so the caller must set it before
 * record 10 and clear it after.
 */
#include "norvane/invoicing/UnitSintegra.h"

#include <QFileInfo>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_Globais.h"
#include "norvane/invoicing/USintegraLayout.h"
#include "platform/sys/Latin1File.h"

bool NovoArquivoSintegra = false;
QDate DataInicialSintegra;
QDate DataFinalSintegra;
int Registros50Gerados = 0;
int Registros54Gerados = 0;

namespace {

// The lines of the run not yet in the file.
struct Pendentes {
  bool Ativa = false;
  bool Novo = false;  // the file is recreated with them
  QString Texto;
};
// One buffer for the whole program, reset by both the constructor and the destructor of
// TGravacaoSintegra, so two runs must not overlap.
Pendentes pendentes;

// 1 << 22 is 4,194,304 characters; at 126 plus CR LF a line takes 128, so a block holds 32,768
// lines.
constexpr int kBlocoSintegra = 1 << 22;  // characters kept before they are written

}  // namespace

bool GravaLinhaSintegra(const QString& Linha) {
  if (Linha.startsWith(u'-') || Linha.size() != TamanhoRegistroSintegra) return false;
  if (pendentes.Ativa) {
    // Lines kept before a recreation would be overwritten with the old file, so they are dropped
    // here and only the new line stays.
    if (NovoArquivoSintegra) {
      pendentes.Texto.clear();
      pendentes.Novo = true;
    }
    pendentes.Texto += Linha;
    pendentes.Texto += QLatin1String("\r\n");
    if (pendentes.Texto.size() >= kBlocoSintegra) TGravacaoSintegra::Descarrega();
    return true;
  }
  const QString texto = Linha + QStringLiteral("\r\n");
  if (NovoArquivoSintegra || !QFileInfo::exists(ArquivoSintegra))
    plat::WriteLatin1File(ArquivoSintegra, texto);
  else
    plat::AppendLatin1File(ArquivoSintegra, texto);
  return true;
}

TGravacaoSintegra::TGravacaoSintegra() {
  pendentes = Pendentes();
  pendentes.Ativa = true;
}

TGravacaoSintegra::~TGravacaoSintegra() {
  // An exception leaving a destructor would end the program, so a failed last write stops here.
  try {
    Descarrega();
  } catch (...) {
    // The run has already reported the file it could not write.
  }
  pendentes = Pendentes();
}

void TGravacaoSintegra::Descarrega() {
  if (!pendentes.Ativa || (pendentes.Texto.isEmpty() && !pendentes.Novo)) return;
  // Text and flag are taken out before the write: if it throws, the destructor finds nothing
  // pending and does not try the same lines again.
  const QString texto = std::move(pendentes.Texto);
  pendentes.Texto.clear();
  const bool novo = pendentes.Novo;
  pendentes.Novo = false;
  if (novo || !QFileInfo::exists(ArquivoSintegra))
    plat::WriteLatin1File(ArquivoSintegra, texto);
  else
    plat::AppendLatin1File(ArquivoSintegra, texto);
}

QString SoDigitos(const QString& Texto) { return SoNumeros(Texto); }

QString ConverteSitTributaria(const QString& Codigo) {
  // Results are four characters wide, blanks included; the comparison is exact, so "f1" is not
  // found and comes back as it is.
  static const std::pair<const char*, const char*> tabela[] = {
      {"Can-T", "CANC"},    {"DT", "DESC"},       {"F1", "F   "},       {"I1", "I   "},      {"N1", "N   "},
      {"01T0700", "0700"}, {"01T1200", "1200"}, {"01T1700", "1700"}, {"01T0500", "ISS "},
  };
  for (const auto& [de, para] : tabela)
    if (Codigo == QLatin1String(de)) return QLatin1String(para);
  return Codigo;
}

// The record's layout takes each argument as the invoice gives it: the digits of the codes, the
// last six digits of the number, the amounts of the "0.00" pattern without their point.
QString MontaRegistro50(const QString& CNPJ, const QString& IE, const QString& Data, const QString& UF,
                        const QString& Modelo, const QString& Serie, const QString& Numero, const QString& CFOP,
                        const QString& Emitente, const QString& ValorTotal, const QString& BaseICMS,
                        const QString& ValorICMS, const QString& Isenta, const QString& Outras,
                        const QString& Aliquota, const QString& Situacao) {
  // Looked up on the first call and kept; the pointer is followed unchecked, so layout "50" must
  // exist.
  static const LayoutSintegra& layout = *LayoutRegistroSintegra(QStringLiteral("50"));
  return FormataRegistroSintegra(layout, {CNPJ, IE, Data, UF, Modelo, Serie, Numero, CFOP, Emitente, ValorTotal,
                                          BaseICMS, ValorICMS, Isenta, Outras, Aliquota, Situacao});
}

QString MontaRegistro54(const QString& CNPJ, const QString& Modelo, const QString& Serie, const QString& Numero,
                        const QString& CFOP, const QString& CST, const QString& Item, const QString& Codigo,
                        const QString& Quantidade, const QString& Valor, const QString& DescontoDespesa,
                        const QString& BaseICMS, const QString& BaseST, const QString& IPI,
                        const QString& Aliquota) {
  static const LayoutSintegra& layout = *LayoutRegistroSintegra(QStringLiteral("54"));
  return FormataRegistroSintegra(layout, {CNPJ, Modelo, Serie, Numero, CFOP, CST, Item, Codigo, Quantidade, Valor,
                                          DescontoDespesa, BaseICMS, BaseST, IPI, Aliquota});
}

QString ValorCampoSintegra(int Tamanho, const plat::Decimal& Valor, int Decimais) {
  // 12.5 at width 13 goes from "12,50" to "1250" to "0000000001250"; trimming comes before the
  // zeros so that blanks do not use up the width.
  return ZerosAEsquerda(Tamanho, RemoveCaractere(FormataValor(Valor, Decimais), u',').trimmed());
}

QStringList CamposRegistro70(const FreteSintegra& f) {
  // "ISENTO" stays at six characters here, while a real IE is filled with blanks to 14.
  const QString ie =
      f.IE.trimmed().isEmpty() ? QStringLiteral("ISENTO") : EspacosADireita(14, RemoveCaractere(f.IE.trimmed(), u'.'));
  // The fields are matched by position, so their order must follow the layout. The invoice total
  // is 13 wide and the other amounts 14.
  return {ZerosAEsquerda(14, SoNumeros(f.CNPJ)),
          ie,
          f.DataEmissao.toString(QStringLiteral("dd/MM/yyyy")),
          f.UF,
          ZerosAEsquerda(2, f.Modelo.trimmed()),
          ZerosAEsquerda(1, f.Serie.trimmed()),
          EspacosADireita(2, f.SubSerie.trimmed()),
          ZerosAEsquerda(6, f.Numero.trimmed()),
          ZerosAEsquerda(4, f.CFOP.trimmed()),
          ValorCampoSintegra(13, f.ValorTotalNF),
          ValorCampoSintegra(14, f.BaseCalculoICMS),
          ValorCampoSintegra(14, f.ValorICMS),
          ValorCampoSintegra(14, f.ValorIsento),
          ValorCampoSintegra(14, f.ValorOutros),
          f.CifFob,
          f.Situacao};
}
