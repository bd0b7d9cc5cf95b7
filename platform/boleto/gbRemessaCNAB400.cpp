/*
 * Describes bank 237's remittance as one header, one transaction per title and one trailer, and
 * lets MontaArquivoRemessa run the builders over the titles. Each builder is a complete table of
 * 400 positions checked by MontaRegistro. The header takes the company from the title it receives,
 * while a transaction repeats the wallet, agency and account of its own title. The sequence number
 * at the end of each record ties the three kinds together, so the numbering set up in the layout
 * must agree with the fixed 1 of the header.
 */
#include "platform/boleto/gbRemessaCNAB400.h"

#include "platform/boleto/gbArquivoRemessa.h"
#include "platform/boleto/gbBancos.h"
#include "platform/boleto/gbCodigoBarras.h"
#include "platform/boleto/gbRegistro.h"
#include "platform/boleto/gbRemessaComum.h"
#include "platform/boleto/gbTitulo.h"

namespace gb {

namespace {

constexpr TipoCampo N = TipoCampo::Numerico;
constexpr TipoCampo A = TipoCampo::Alfa;

QString seq(int n) { return QString::number(n); }

// Dates have a two-digit year in this layout, hence `false` and six positions. The sequence is
// fixed at 1 because this is the first record of the file.
QByteArray header(const TgbTitulo& t, int numeroArquivo, const QDateTime& data) {
  return MontaRegistro(400, {
      {1, 1, N, "0", "identificação do registro"},
      {2, 1, N, "1", "identificação do arquivo"},
      {3, 7, A, "REMESSA", "literal remessa"},
      {10, 2, N, "01", "código do serviço"},
      {12, 15, A, "COBRANCA", "literal serviço"},
      {27, 20, N, SoDigitos(t.Cedente.CodigoCedente), "código da empresa"},
      {47, 30, A, t.Cedente.Nome, "nome da empresa"},
      {77, 3, N, "237", "número do banco"},
      {80, 15, A, "BRADESCO", "nome do banco"},
      {95, 6, N, DataRemessa(data.date(), false), "data da gravação"},
      {101, 8, A, "", "brancos"},
      {109, 2, A, "MX", "identificação do sistema"},
      {111, 7, N, seq(numeroArquivo), "número da remessa"},
      {118, 277, A, "", "brancos"},
      {395, 6, N, seq(1), "sequencial do registro"},
  });
}

// Everything of one title goes into this single record. Values used twice or needing a check are
// prepared first; a drawee with a bad inscription or CEP is refused before the table is built.
QByteArray transacao(const TgbTitulo& t, int sequencial) {
  const auto& conta = t.Cedente.ContaBancaria;
  const QString carteira = CarteiraDoBanco(t);
  // Kept with the wallet in variables because the check digit at 82 must belong to the same wallet
  // and number that are sent in the record.
  const QString numero = NossoNumeroDoBanco(t);
  // The parts add up to the field's 17 digits (1 + 3 + 5 + 7 + 1): wallet 09, agency 1234, account
  // 56789 and digit 0 give "0", "009", "01234", "0056789", "0". A part longer than its share makes
  // the whole too long, and the numeric field refuses it instead of cutting it.
  const QString empresa = QStringLiteral("0") + carteira.rightJustified(3, '0') +
                          SoDigitos(conta.CodigoAgencia).rightJustified(5, '0') +
                          SoDigitos(conta.NumeroConta).rightJustified(7, '0') +
                          SoDigitos(conta.DigitoConta).left(1).rightJustified(1, '0');
  // Empty or non-numeric text converts to 0, so both instructions are "00"; with "5" they are "06"
  // and "05".
  const bool protesta = t.DiasProtesto.toInt() > 0;
  const bool pessoaFisica = t.Sacado.TipoInscricao == tiPessoaFisica;
  const QString inscricao = InscricaoSacado(t);
  const QString cep = CepSacado(t);
  // A discount per day of early payment goes in the daily field; a fixed one in the value up to the
  // date. Either way the date limits it; nothing of it when its value rounds to 0,00.
  const bool desconto = t.TemDesconto();
  // At most one of the two amounts is filled: 5.00 per day puts 500 at 83 and zeros at 180, a
  // fixed 5.00 the reverse.
  const bool porDia = desconto && t.DescontoPorDia;
  // The kind codes are this layout's own: a service duplicate is "12" here and "04" in the CNAB240
  // of bank 001, where "12" is a promissory note, so the two lists cannot be shared. Without a
  // discount an invalid date is passed on purpose, which DataRemessa turns into six zeros. Only
  // the first instruction is sent, cut at 60 characters.
  return MontaRegistro(400, {
      {1, 1, N, "1", "identificação do registro"},
      {2, 5, N, "", "agência de débito"},
      {7, 1, N, "", "dígito da agência de débito"},
      {8, 5, N, "", "razão da conta"},
      {13, 7, N, "", "conta de débito"},
      {20, 1, N, "", "dígito da conta de débito"},
      {21, 17, N, empresa, "identificação da empresa"},
      {38, 25, A, t.SeuNumero, "controle do participante"},
      {63, 3, N, "", "banco do débito"},
      {66, 1, N, "0", "multa"},
      {67, 4, N, "", "percentual da multa"},
      {71, 11, N, numero, "nosso número"},
      {82, 1, A, DigitoNossoNumero237(carteira, numero), "dígito do nosso número"},
      {83, 10, N, porDia ? CentavosRemessa(t.ValorDesconto) : QString(), "desconto por dia"},
      {93, 1, N, t.EmissaoBoleto == ebClienteEmite ? "2" : "1", "emissão do boleto"},
      {94, 1, A, "N", "débito automático"},
      {95, 10, A, "", "operação no banco"},
      {105, 1, A, "", "rateio"},
      {106, 1, N, "2", "aviso de débito"},
      {107, 2, A, "", "brancos"},
      {109, 2, N, t.TipoOcorrencia == toRemessaBaixar ? "02" : t.TipoOcorrencia == toRemessaAlterarVencimento ? "06"
                  : t.TipoOcorrencia == toRemessaConcederAbatimento ? "04" : "01", "ocorrência"},
      {111, 10, A, t.NumeroDocumento, "número do documento"},
      {121, 6, N, DataRemessa(t.DataVencimento, false), "vencimento"},
      {127, 13, N, CentavosRemessa(t.ValorDocumento), "valor do título"},
      {140, 3, N, "", "banco cobrador"},
      {143, 5, N, "", "agência depositária"},
      {148, 2, N, t.EspecieDocumento == edDuplicataServico ? "12" : t.EspecieDocumento == edNotaPromissoria ? "02"
                  : t.EspecieDocumento == edRecibo ? "05" : t.EspecieDocumento == edOutro ? "99" : "01", "espécie"},
      {150, 1, A, t.AceiteDocumento == adSim ? "A" : "N", "aceite"},
      {151, 6, N, DataRemessa(t.DataDocumento, false), "emissão"},
      {157, 2, N, protesta ? "06" : "00", "primeira instrução"},
      {159, 2, N, protesta ? t.DiasProtesto.trimmed() : "00", "segunda instrução"},
      {161, 13, N, t.TemJuros() ? CentavosRemessa(t.ValorMoraJuros) : QString(), "mora por dia"},
      {174, 6, N, DataRemessa(desconto ? t.DataDesconto : QDate(), false), "data limite do desconto"},
      {180, 13, N, desconto && !porDia ? CentavosRemessa(t.ValorDesconto) : QString(), "valor do desconto"},
      {193, 13, N, "", "valor do IOF"},
      {206, 13, N, CentavosRemessa(t.ValorAbatimento), "valor do abatimento"},
      {219, 2, N, pessoaFisica ? "01" : "02", "tipo de inscrição do pagador"},
      {221, 14, N, inscricao, "inscrição do pagador"},
      {235, 40, A, t.Sacado.Nome, "nome do pagador"},
      {275, 40, A, t.Sacado.Endereco.Rua, "endereço do pagador"},
      {315, 12, A, "", "primeira mensagem"},
      {327, 8, N, cep, "CEP do pagador"},
      {335, 60, A, t.Instrucoes.isEmpty() ? QString() : t.Instrucoes.first(), "segunda mensagem"},
      {395, 6, N, seq(sequencial), "sequencial do registro"},
  });
}

// The blanks at 2 to 394 keep the sequence number in the same last six positions as in the other
// records.
QByteArray trailer(int sequencial) {
  return MontaRegistro(400, {
      {1, 1, N, "9", "identificação do registro"},
      {2, 393, A, "", "brancos"},
      {395, 6, N, seq(sequencial), "sequencial do registro"},
  });
}

}  // namespace

QByteArray RemessaCNAB400Banco237(const std::vector<TgbTitulo>& titulos, int numeroArquivo, const QDateTime& data) {
  // One sequence over the file: the header is 1, the trailer the last.
  TLayoutRemessa layout;
  layout.Tamanho = 400;
  // Makes the count start at the header, so the first title is record 2; the header's own number
  // is written by its builder.
  layout.SequenciaDesdeOsCabecalhos = true;
  layout.Cabecalhos = {header};
  layout.Detalhe = {transacao};
  // The total counts the records before the trailer: with three titles these are 4, the titles are
  // numbered 2 to 4 and the trailer 5.
  layout.Trailers = {[](const TTotaisRemessa& t) { return trailer(t.Registros + 1); }};
  return MontaArquivoRemessa(layout, titulos, numeroArquivo, data);
}

}  // namespace gb
