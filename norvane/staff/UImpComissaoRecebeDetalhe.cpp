/*
 * Builds the detailed printout of one receipt row by filling a TImpressaoComissao and handing it
 * to the shared sheet builder. Linha supplies the block of label and value lines from its current
 * row, so the caller must have it on the wanted row. Partes supplies the table and is walked from
 * first to last.
 */
#include "norvane/staff/UImpComissaoRecebeDetalhe.h"

#include "norvane/staff/UImpComissaoServico.h"
#include "platform/data/ClientDataSet.h"

const QString RelatorioImpComissaoRecebeDetalhe = QStringLiteral("TFrmImpComissaoRecebeDetalhe");

plat::LayoutDocument MontaImpComissaoRecebeDetalhe(const QString& Empresa, plat::ClientDataSet& Linha,
                                                   plat::ClientDataSet& Partes, const QDateTime& Momento) {
  using F = TFormatoColunaImpressa;
  // The empty title and zero width don't matter here, because TextoDoCampoImpresso reads just
  // Campo and Formato.
  auto campo = [&](const char* c, F formato) {
    return TextoDoCampoImpresso(Linha, {QString(), QString::fromLatin1(c), 0, formato});
  };
  TImpressaoComissao p;
  p.Titulo = QStringLiteral("IMPRESSÃO DE COMISSÃO DETALHADA");
  p.Bloco = {{QStringLiteral("DESCRIÇÃO:"), campo("DESCRICAO", F::Texto)},
             {QStringLiteral("DATA:"), campo("DTSERVICO", F::Texto)},
             {QStringLiteral("VALOR RECEBTO:"), campo("VALSERVICO", F::Valor)},
             {QStringLiteral("VAL COMISSÃO:"), campo("VALCOMISSAO", F::Valor)}};
  p.Colunas = {{QStringLiteral("FUNCIONÁRIO"), QStringLiteral("NOME"), 80, F::Texto},
               {QStringLiteral("FUNÇÃO"), QStringLiteral("FUNCAO"), 50, F::Texto},
               {QStringLiteral("VALOR COMISSÃO"), QStringLiteral("VALOR"), 35, F::Valor},
               {QStringLiteral("PAGO"), QStringLiteral("PAGO"), 15, F::Texto}};
  return MontaImpressaoComissao(RelatorioImpComissaoRecebeDetalhe, Empresa, p, Partes, Momento);
}
