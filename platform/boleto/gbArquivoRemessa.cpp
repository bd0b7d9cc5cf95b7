/*
 * Builds a whole remittance file in memory by running the layout's record makers in order:
 * headers, each title's records, trailers. One set of totals runs through the loops and feeds both
 * the sequence numbers and the trailers, so each count is raised only after its records are made.
 */
#include "platform/boleto/gbArquivoRemessa.h"

#include "platform/boleto/BoletoError.h"
#include "platform/boleto/gbRemessaComum.h"
#include "platform/boleto/gbTitulo.h"

namespace gb {

namespace {
const QByteArray kFimDeRegistro("\r\n");
}  // namespace

QByteArray MontaArquivoRemessa(const TLayoutRemessa& layout, const std::vector<TgbTitulo>& titulos, int numeroArquivo,
                               const QDateTime& data) {
  if (titulos.empty()) throw BoletoError(QStringLiteral("Nenhum título para a remessa"));
  const std::size_t registros =
      layout.Cabecalhos.size() + titulos.size() * layout.Detalhe.size() + layout.Trailers.size();
  QByteArray out;
  // Two headers, three titles of two records and two trailers of 240 characters reserve 10 * 242 =
  // 2420 bytes.
  out.reserve(qsizetype(registros) * (layout.Tamanho + kFimDeRegistro.size()));
  TTotaisRemessa totais;
  for (const auto& cabecalho : layout.Cabecalhos) {
    out += cabecalho(titulos.front(), numeroArquivo, data) + kFimDeRegistro;
    ++totais.Registros;
  }
  // Fixed before the titles: after one header the first detail record is number 2, or 1 when the
  // layout counts from the titles.
  const int inicio = layout.SequenciaDesdeOsCabecalhos ? totais.Registros : 0;
  for (const TgbTitulo& t : titulos) {
    // The title's records are made inside the callback so that a refusal there can name the title.
    out += RegistrosDoTitulo(t, [&] {
      QByteArray registrosDoTitulo;
      for (std::size_t i = 0; i < layout.Detalhe.size(); ++i)
        registrosDoTitulo += layout.Detalhe[i](t, inicio + totais.Detalhes + int(i) + 1) + kFimDeRegistro;
      return registrosDoTitulo;
    });
    totais.Detalhes += int(layout.Detalhe.size());
    totais.Registros += int(layout.Detalhe.size());
    ++totais.Titulos;
    totais.Valor += t.ValorDocumento;
  }
  for (const auto& trailer : layout.Trailers) {
    out += trailer(totais) + kFimDeRegistro;
    ++totais.Registros;
  }
  return out;
}

}  // namespace gb
