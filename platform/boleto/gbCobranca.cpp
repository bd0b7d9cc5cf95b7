/*
 * Collects copies of titles and turns them into one remittance file for a single bank. The bank
 * shared by the titles, not the LayoutArquivo field, decides which layout is written. GerarRemessa
 * gets all the bytes from ConteudoRemessa before it opens a file, so a refused title or movement
 * leaves the disk as it was.
 */
#include "platform/boleto/gbCobranca.h"

#include <QSaveFile>

#include "platform/boleto/BoletoError.h"
#include "platform/boleto/gbBancos.h"
#include "platform/boleto/gbRemessaCNAB240.h"
#include "platform/boleto/gbRemessaCNAB400.h"

namespace gb {

namespace {

// The first title sets the bank and every other must match it. The empty list is refused first
// because front() needs an element.
QString bancoDaLista(const std::vector<TgbTitulo>& titulos) {
  if (titulos.empty()) throw BoletoError(QStringLiteral("Nenhum título para a remessa"));
  const QString banco = titulos.front().Cedente.ContaBancaria.Banco.Codigo();
  ExigeBancoSuportado(banco);
  for (const TgbTitulo& t : titulos)
    if (t.Cedente.ContaBancaria.Banco.Codigo() != banco)
      throw BoletoError(QStringLiteral("Títulos de bancos diferentes na mesma remessa (%1 e %2)")
                            .arg(banco, t.Cedente.ContaBancaria.Banco.Codigo()));
  return banco;
}

QString nomeMovimento(TgbTipoMovimento m) {
  switch (m) {
    case tmRemessa: return QStringLiteral("Remessa");
    case tmRetorno: return QStringLiteral("Retorno");
    case tmRemessaTeste: return QStringLiteral("Remessa de teste");
    case tmRetornoTeste: return QStringLiteral("Retorno de teste");
  }
  // Reached only by a value outside the enum.
  return {};
}

}  // namespace

QString NomeLayout(TgbLayoutArquivo layout) {
  switch (layout) {
    case laCNAB240: return QStringLiteral("CNAB240");
    case laCNAB400: return QStringLiteral("CNAB400");
    case laOutro: return QStringLiteral("Outro");
  }
  return {};
}

TgbCobranca::TgbCobranca() = default;

TgbLayoutArquivo TgbCobranca::LayoutDoBanco() const {
  // Relies on bancoDaLista letting only 237 and 001 through; a third bank needs a case here and in
  // ConteudoRemessa. Throws for an empty or mixed list.
  return bancoDaLista(titulos_) == QLatin1String("237") ? laCNAB400 : laCNAB240;
}

QByteArray TgbCobranca::ConteudoRemessa() const {
  // The movement is checked before the titles, so a return movement is refused even with an empty
  // list.
  if (TipoMovimento != tmRemessa && TipoMovimento != tmRemessaTeste)
    throw BoletoError(QStringLiteral("Movimento %1 não gera remessa").arg(nomeMovimento(TipoMovimento)));
  const QString banco = bancoDaLista(titulos_);
  // Without a valid date the moment of the call is used, so two calls can give different bytes.
  const QDateTime data = DataArquivo.isValid() ? DataArquivo : QDateTime::currentDateTime();
  if (banco == QLatin1String("237")) return RemessaCNAB400Banco237(titulos_, NumeroArquivo, data);
  return RemessaCNAB240Banco001(titulos_, NumeroArquivo, data);
}

void TgbCobranca::GerarRemessa() {
  const QByteArray conteudo = ConteudoRemessa();
  if (NomeArquivo.trimmed().isEmpty()) throw BoletoError(QStringLiteral("Nome do arquivo remessa não informado"));
  // The file appears only complete: written beside its name and renamed at the end.
  QSaveFile arquivo(NomeArquivo);
  // The conditions run in order and stop at the first failure. Only commit() puts the file under
  // its final name; without it QSaveFile discards the temporary file and an earlier file of that
  // name remains.
  if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(conteudo) != conteudo.size() || !arquivo.commit())
    throw BoletoError(QStringLiteral("Não foi possível gravar o arquivo remessa %1: %2").arg(NomeArquivo, arquivo.errorString()));
}

QStringList TgbCobranca::Descricao() const {
  QStringList linhas;
  // With titles present the layout line comes from their bank, so a mixed list or unsupported bank
  // throws here too. LayoutArquivo is shown only while the list is empty.
  linhas << QStringLiteral("Arquivo: %1").arg(NomeArquivo)
         << QStringLiteral("Número: %1").arg(NumeroArquivo)
         << QStringLiteral("Data: %1").arg((DataArquivo.isValid() ? DataArquivo : QDateTime::currentDateTime()).toString("dd/MM/yyyy hh:mm:ss"))
         << QStringLiteral("Layout: %1").arg(titulos_.empty() ? NomeLayout(LayoutArquivo) : NomeLayout(LayoutDoBanco()))
         << QStringLiteral("Movimento: %1").arg(nomeMovimento(TipoMovimento))
         << QStringLiteral("Títulos: %1").arg(titulos_.size());
  // The five texts go in through one arg() call, which replaces them in a single pass: a "%1"
  // inside a payer's name stays as it is.
  for (const TgbTitulo& t : titulos_)
    linhas << QStringLiteral("  %1  %2  %3  %4  %5")
                  .arg(t.SeuNumero, t.NossoNumero, t.DataVencimento.toString("dd/MM/yyyy"),
                       QString::fromStdString(t.ValorDocumento.toBr(2)), t.Sacado.Nome);
  return linhas;
}

}  // namespace gb
