/*
 * Turns the rows of a cheque dataset into a printable report. LeChequesImpressao copies the rows
 * into plain structures, and TFrmChequeImp lays out those copies, so the report no longer depends
 * on the dataset once they are taken. Subtitle, total, company name and print time come ready from
 * the caller.
 */
#include "norvane/receivables/UChequeImp.h"

#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "platform/data/ClientDataSet.h"

// An inactive list gives an empty result. The bookmark taken before the loop brings the cursor
// back afterwards, since the walk ends past the last row.
std::vector<TLinhaChequeImp> LeChequesImpressao(plat::ClientDataSet& Lista) {
  std::vector<TLinhaChequeImp> linhas;
  if (!Lista.Active()) return linhas;
  const plat::ClientDataSet::Bookmark b = Lista.GetBookmark();
  auto t = [&](const char* c) { return Lista.FieldByName(QString::fromLatin1(c)).AsString(); };
  // The values are matched to TLinhaChequeImp by position, so their order here must follow the
  // order of its members; many are QString, and a swap between those would still compile.
  for (Lista.First(); !Lista.Eof(); Lista.Next())
    linhas.push_back({Lista.FieldByName(QStringLiteral("DATAVENCIMENTO")).AsDate(),
                      Lista.FieldByName(QStringLiteral("DATARECEBIMENTO")).AsDate(), t("NUMERO"), t("BANCO"),
                      Lista.FieldByName(QStringLiteral("VALOR")).AsDecimal(), t("EMITENTE"), t("PORTADOR"),
                      t("SITUACAO"), t("ALINEA"), t("CPFCNPJEMITENTE")});
  Lista.GotoBookmark(b);
  return linhas;
}

TFrmChequeImp::TFrmChequeImp(std::vector<TLinhaChequeImp> Linhas, QString SubTitulo, QString Total, QString RazaoSocial,
                             QDateTime Impressao)
    : linhas_(std::move(Linhas)),
      subtitulo_(std::move(SubTitulo)),
      total_(std::move(Total)),
      razao_(std::move(RazaoSocial)),
      impressao_(std::move(Impressao)) {}

// Builds a new document on each call from the stored copies, without changing them.
plat::LayoutDocument TFrmChequeImp::Documento() const {
  TFolhaRelatorio f(QStringLiteral("Relatório de Cheques"));
  const plat::LayoutFont normal = TFolhaRelatorio::Fonte(6.5);
  const plat::LayoutFont negrito = TFolhaRelatorio::Fonte(6.5, true);
  // Each column is given as start and width, shared by headings and rows so that they stay
  // aligned. A start is the previous start plus its width: 40 + 22 puts valor at 62, and the last
  // column ends at 167 + 23 = 190. Widening one means moving those after it.
  const TColunaFolha venc{0, 14}, rec{14, 14}, num{28, 12}, banco{40, 22}, valor{62, 18, plat::HAlign::Right},
      emitente{82, 30}, port{112, 30}, sit{142, 18}, ali{160, 7}, cpf{167, 23};
  const QString d = QStringLiteral("dd/MM/yyyy");
  // The heading is set before the first row is added. It captures local variables by reference, so
  // it is valid only while this method runs.
  f.Cabecalho = [&](TFolhaRelatorio& p) {
    p.Linha({{{0, 60}, impressao_.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))},
             {{60, p.Largura() - 60, plat::HAlign::Right}, razao_}},
            TFolhaRelatorio::Fonte(8), 5);
    p.Centro(QStringLiteral("RELATÓRIO DE CHEQUES"), TFolhaRelatorio::Fonte(11, true), 7);
    p.Centro(subtitulo_, TFolhaRelatorio::Fonte(8), 5);
    p.Linha({{venc, QStringLiteral("VENCIMENTO")},
             {rec, QStringLiteral("RECEBIMENTO")},
             {num, QStringLiteral("N. CHEQUE")},
             {banco, QStringLiteral("BANCO")},
             {valor, QStringLiteral("VALOR")},
             {emitente, QStringLiteral("EMITENTE")},
             {port, QStringLiteral("PORTADOR")},
             {sit, QStringLiteral("SITUACAO")},
             {ali, QStringLiteral("ALINEA")},
             {cpf, QStringLiteral("CPF/CNPJ")}},
            negrito);
    p.Regua();
  };
  for (const TLinhaChequeImp& l : linhas_)
    f.Linha({{venc, l.DATAVENCIMENTO.toString(d)},
             {rec, l.DATARECEBIMENTO.toString(d)},
             {num, l.NUMERO},
             {banco, l.BANCO},
             {valor, Valor2(l.VALOR)},
             {emitente, l.EMITENTE},
             {port, l.PORTADOR},
             {sit, l.SITUACAO},
             {ali, l.ALINEA},
             {cpf, l.CPFCNPJEMITENTE}},
            normal, 4.5);
  f.Regua();
  // The total is the text received by the constructor, not a sum of the rows printed above.
  f.Valor(QStringLiteral("TOTAL CHEQUES"), total_, TFolhaRelatorio::Fonte(9, true));
  return std::move(f.Documento());
}

void TFrmChequeImp::Preview() const { MostraRelatorioFinanceiro(QStringLiteral("TFrmChequeImp"), Documento()); }
