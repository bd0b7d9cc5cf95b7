/*
 * Describes bank 001's remittance as a set of record builders and hands them to
 * MontaArquivoRemessa, which returns the file's bytes. Each builder joins shared pieces (the
 * control fields, the account) with its own fields and passes the table to MontaRegistro, which
 * refuses a gap or an overlap. The headers take the company from the title they receive, the
 * segments describe one title, and the trailers are filled from the totals of the run. A change in
 * the width of a shared piece therefore moves the fields after it in several records.
 */
#include "platform/boleto/gbRemessaCNAB240.h"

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
const QString kBanco = QStringLiteral("001");

// Field values are texts; MontaRegistro adds the leading zeros.
QString n(qint64 v) { return QString::number(v); }

// The assignor's inscription: 1 a person, 2 a company.
QString tipoInscricao(const TgbPessoa& p) { return p.TipoInscricao == tiPessoaFisica ? "1" : "2"; }

// Agreement (9), the collection product 0014, the wallet (2), its variation (3) and two blanks.
QString convenio(const TgbTitulo& t) {
  // The parts fill the 20 positions of the field exactly: agreement 1234567 with wallet 17 gives
  // "001234567", "0014", "17", "000" and two blanks. rightJustified pads but does not shorten, so
  // the agreement must have at most 9 digits and the wallet at most 2; the field is alphanumeric
  // and would cut the excess at its end without a refusal.
  return SoDigitos(t.Cedente.NumeroConvenio).rightJustified(9, '0') + QStringLiteral("0014") +
         SoDigitos(t.Carteira).rightJustified(2, '0') + QStringLiteral("000  ");
}

// The assignor's agency and account with their digits, five fields from `inicio`.
std::vector<CampoRegistro> conta(const TgbTitulo& t, int inicio) {
  // The five fields take 20 positions (5 + 1 + 12 + 1 + 1), so the field after them starts at
  // `inicio` + 20: 53 leads to 73, 54 to 74 and 18 to 38.
  const auto& c = t.Cedente.ContaBancaria;
  return {
      {inicio, 5, N, SoDigitos(c.CodigoAgencia), "agência"},
      {inicio + 5, 1, A, c.DigitoAgencia, "dígito da agência"},
      {inicio + 6, 12, N, SoDigitos(c.NumeroConta), "conta"},
      {inicio + 18, 1, A, c.DigitoConta, "dígito da conta"},
      {inicio + 19, 1, A, "", "dígito da agência e conta"},
  };
}

// The first fields of every record of the lot: bank, lot, record kind.
std::vector<CampoRegistro> controle(const char* lote, const char* tipo) {
  // These fill positions 1 to 8, so a record's own fields start at 9. The lot "1" is written
  // "0001"; the file's header and trailer use "0000" and "9999" instead of a lot number.
  return {{1, 3, N, kBanco, "banco"}, {4, 4, N, lote, "lote"}, {8, 1, N, tipo, "tipo de registro"}};
}

// Joins the parts in the order given, without sorting them; MontaRegistro needs them in position
// order.
std::vector<CampoRegistro> junta(std::initializer_list<std::vector<CampoRegistro>> partes) {
  std::vector<CampoRegistro> v;
  for (const auto& p : partes) v.insert(v.end(), p.begin(), p.end());
  return v;
}

// Reads only the assignor and the wallet from the title, so the file carries the agreement and
// account of that one title. Date and time come from the same `data`. An 11-digit inscription gets
// three zeros in front to fill its 14 positions.
QByteArray headerArquivo(const TgbTitulo& t, int numeroArquivo, const QDateTime& data) {
  return MontaRegistro(240, junta({controle("0000", "0"), std::vector<CampoRegistro>({
      {9, 9, A, "", "brancos"},
      {18, 1, N, tipoInscricao(t.Cedente), "tipo de inscrição da empresa"},
      {19, 14, N, SoDigitos(t.Cedente.NumeroCPFCGC), "inscrição da empresa"},
      {33, 20, A, convenio(t), "convênio"},
  }), conta(t, 53), std::vector<CampoRegistro>({
      {73, 30, A, t.Cedente.Nome, "nome da empresa"},
      {103, 30, A, "BANCO DO BRASIL S.A.", "nome do banco"},
      {133, 10, A, "", "brancos"},
      {143, 1, N, "1", "remessa"},
      {144, 8, N, DataRemessa(data.date(), true), "data da geração"},
      {152, 6, N, data.time().toString("HHmmss"), "hora da geração"},
      {158, 6, N, n(numeroArquivo), "número do arquivo"},
      {164, 3, N, "083", "versão do layout do arquivo"},
      {167, 5, N, "", "densidade"},
      {172, 20, A, "", "reservado ao banco"},
      {192, 20, A, "", "reservado à empresa"},
      {212, 29, A, "", "brancos"},
  })}));
}

// The inscription has 15 positions here against 14 in the file header, which puts the agreement,
// account and name one position further on. The two messages are the first two instructions of the
// title received, blank where there is none.
QByteArray headerLote(const TgbTitulo& t, int numeroArquivo, const QDateTime& data) {
  return MontaRegistro(240, junta({controle("1", "1"), std::vector<CampoRegistro>({
      {9, 1, A, "R", "operação"},
      {10, 2, N, "01", "serviço"},
      {12, 2, A, "", "brancos"},
      {14, 3, N, "042", "versão do layout do lote"},
      {17, 1, A, "", "branco"},
      {18, 1, N, tipoInscricao(t.Cedente), "tipo de inscrição da empresa"},
      {19, 15, N, SoDigitos(t.Cedente.NumeroCPFCGC), "inscrição da empresa"},
      {34, 20, A, convenio(t), "convênio"},
  }), conta(t, 54), std::vector<CampoRegistro>({
      {74, 30, A, t.Cedente.Nome, "nome da empresa"},
      {104, 40, A, t.Instrucoes.isEmpty() ? QString() : t.Instrucoes.first(), "mensagem 1"},
      {144, 40, A, t.Instrucoes.size() > 1 ? t.Instrucoes.at(1) : QString(), "mensagem 2"},
      {184, 8, N, n(numeroArquivo), "número da remessa"},
      {192, 8, N, DataRemessa(data.date(), true), "data da gravação"},
      {200, 8, N, "", "data do crédito"},
      {208, 33, A, "", "brancos"},
  })}));
}

// The terms of the title are worked out before the table, because code, date and amount of the
// same term sit in separate fields and have to agree.
QByteArray segmentoP(const TgbTitulo& t, int registro) {
  // Decided on the cents sent: a code of interest or discount never goes with a value of zero.
  const bool juros = t.TemJuros();
  // Also false without a valid discount date; code 0 then goes with a zero date and a zero amount.
  // A discount of 0.004 counts as none, since it would be sent as 0 cents.
  const bool desconto = t.TemDesconto();
  // Discount code: 3 an amount per calendar day of early payment, 1 a fixed amount, both up to the date.
  const QString codDesconto = !desconto ? QStringLiteral("0") : t.DescontoPorDia ? QStringLiteral("3") : QStringLiteral("1");
  // An empty or non-numeric text converts to 0, which means no protest: code 3 and zero days. With
  // 5 days the code is the first digit of CodProtesto, or 1 if it has no digits. More than 99 days
  // is refused by the two-digit field.
  const int diasProtesto = t.DiasProtesto.toInt();
  const QString codProtesto = diasProtesto > 0 ? (SoDigitos(t.CodProtesto).isEmpty() ? "1" : SoDigitos(t.CodProtesto).left(1)) : "3";
  // Days from the due date to the write-off: due on 10/03 and written off on 09/04 gives 30. The
  // limits keep the number within three digits and without a minus sign, which a numeric field
  // would refuse; an earlier write-off gives 0, as does a missing date.
  const qint64 diasBaixa = t.DataBaixa.isValid() && t.DataVencimento.isValid()
                               ? std::clamp<qint64>(t.DataVencimento.daysTo(t.DataBaixa), 0, 999) : 0;
  // An empty value becomes zeros in a numeric field and blanks in an alphanumeric one, so the type
  // matters even for unused fields. Amounts go in cents: 1234.56 is sent as 123456, zero-filled to
  // 15. In the chained choices of movement and kind the last code is the default, so a new enum
  // value would be sent as "01" or "02" until it gets its own branch.
  return MontaRegistro(240, junta({controle("1", "3"), std::vector<CampoRegistro>({
      {9, 5, N, n(registro), "número do registro no lote"},
      {14, 1, A, "P", "segmento"},
      {15, 1, A, "", "branco"},
      {16, 2, N, t.TipoOcorrencia == toRemessaBaixar ? "02" : t.TipoOcorrencia == toRemessaAlterarVencimento ? "06"
                 : t.TipoOcorrencia == toRemessaConcederAbatimento ? "04" : "01", "movimento"},
  }), conta(t, 18), std::vector<CampoRegistro>({
      {38, 20, A, NossoNumeroDoBanco(t), "nosso número"},
      {58, 1, N, "1", "carteira"},
      {59, 1, N, "1", "cadastramento"},
      {60, 1, A, "1", "tipo de documento"},
      {61, 1, N, t.EmissaoBoleto == ebClienteEmite ? "2" : "1", "emissão do boleto"},
      {62, 1, A, t.EmissaoBoleto == ebClienteEmite ? "2" : "1", "distribuição do boleto"},
      {63, 15, A, t.NumeroDocumento, "número do documento"},
      {78, 8, N, DataRemessa(t.DataVencimento, true), "vencimento"},
      {86, 15, N, CentavosRemessa(t.ValorDocumento), "valor do título"},
      {101, 5, N, "", "agência cobradora"},
      {106, 1, A, "", "dígito da agência cobradora"},
      {107, 2, N, t.EspecieDocumento == edDuplicataServico ? "04" : t.EspecieDocumento == edNotaPromissoria ? "12"
                  : t.EspecieDocumento == edRecibo ? "17" : t.EspecieDocumento == edOutro ? "99" : "02", "espécie"},
      {109, 1, A, t.AceiteDocumento == adSim ? "A" : "N", "aceite"},
      {110, 8, N, DataRemessa(t.DataDocumento, true), "emissão"},
      {118, 1, N, juros ? "1" : "3", "código dos juros"},
      {119, 8, N, juros ? DataRemessa(t.DataMoraJuros, true) : QString(), "data dos juros"},
      {127, 15, N, juros ? CentavosRemessa(t.ValorMoraJuros) : QString(), "juros por dia"},
      {142, 1, N, codDesconto, "código do desconto"},
      {143, 8, N, desconto ? DataRemessa(t.DataDesconto, true) : QString(), "data do desconto"},
      {151, 15, N, desconto ? CentavosRemessa(t.ValorDesconto) : QString(), "valor do desconto"},
      {166, 15, N, "", "valor do IOF"},
      {181, 15, N, CentavosRemessa(t.ValorAbatimento), "valor do abatimento"},
      {196, 25, A, t.SeuNumero, "uso da empresa"},
      {221, 1, N, codProtesto, "código do protesto"},
      {222, 2, N, diasProtesto > 0 ? n(diasProtesto) : QString(), "dias para protesto"},
      {224, 1, N, t.DataBaixa.isValid() ? "1" : "2", "código da baixa"},
      {225, 3, N, n(diasBaixa), "dias para baixa"},
      {228, 2, N, "09", "moeda"},
      {230, 10, N, "", "contrato"},
      {240, 1, A, "", "branco"},
  })}));
}

// Carries the drawee of the same title. The inscription and the CEP are checked on the way, so a
// bad one stops the record with a refusal that names the title.
QByteArray segmentoQ(const TgbTitulo& t, int registro) {
  // CepSacado returns exactly 8 digits, so the split is complete: "12345678" gives "12345" and the
  // suffix "678".
  const QString cep = CepSacado(t);
  return MontaRegistro(240, junta({controle("1", "3"), std::vector<CampoRegistro>({
      {9, 5, N, n(registro), "número do registro no lote"},
      {14, 1, A, "Q", "segmento"},
      {15, 1, A, "", "branco"},
      {16, 2, N, "01", "movimento"},
      {18, 1, N, t.Sacado.TipoInscricao == tiPessoaFisica ? "1" : "2", "tipo de inscrição do pagador"},
      {19, 15, N, InscricaoSacado(t), "inscrição do pagador"},
      {34, 40, A, t.Sacado.Nome, "nome do pagador"},
      {74, 40, A, t.Sacado.Endereco.Rua, "endereço do pagador"},
      {114, 15, A, t.Sacado.Endereco.Bairro, "bairro do pagador"},
      {129, 5, N, cep.left(5), "CEP"},
      {134, 3, N, cep.mid(5), "sufixo do CEP"},
      {137, 15, A, t.Sacado.Endereco.Cidade, "cidade do pagador"},
      {152, 2, A, t.Sacado.Endereco.Estado, "UF do pagador"},
      {154, 1, N, "0", "tipo de inscrição do avalista"},
      {155, 15, N, "", "inscrição do avalista"},
      {170, 40, A, "", "nome do avalista"},
      {210, 3, N, "", "banco correspondente"},
      {213, 20, A, "", "nosso número no correspondente"},
      {233, 8, A, "", "brancos"},
  })}));
}

// Only simple collection is filled, with the number of titles and their total in cents; the
// linked, pledged and discounted kinds stay at zero. `registros` must already include the lot's
// header and this trailer.
QByteArray trailerLote(int registros, int titulos, const plat::Decimal& total) {
  return MontaRegistro(240, junta({controle("1", "5"), std::vector<CampoRegistro>({
      {9, 9, A, "", "brancos"},
      {18, 6, N, n(registros), "registros do lote"},
      {24, 6, N, n(titulos), "títulos em cobrança simples"},
      {30, 17, N, CentavosRemessa(total), "valor em cobrança simples"},
      {47, 6, N, "", "títulos em cobrança vinculada"},
      {53, 17, N, "", "valor em cobrança vinculada"},
      {70, 6, N, "", "títulos em cobrança caucionada"},
      {76, 17, N, "", "valor em cobrança caucionada"},
      {93, 6, N, "", "títulos em cobrança descontada"},
      {99, 17, N, "", "valor em cobrança descontada"},
      {116, 8, A, "", "aviso de lançamento"},
      {124, 117, A, "", "brancos"},
  })}));
}

// `registros` must already count this record, which the caller adds because the totals are taken
// before it is written.
QByteArray trailerArquivo(int lotes, int registros) {
  return MontaRegistro(240, junta({controle("9999", "9"), std::vector<CampoRegistro>({
      {9, 9, A, "", "brancos"},
      {18, 6, N, n(lotes), "lotes do arquivo"},
      {24, 6, N, n(registros), "registros do arquivo"},
      {30, 6, N, "", "contas para conciliação"},
      {36, 205, A, "", "brancos"},
  })}));
}

}  // namespace

// The order inside each list is the order in the file: file header before lot header, P before Q
// for a title, lot trailer before file trailer.
QByteArray RemessaCNAB240Banco001(const std::vector<TgbTitulo>& titulos, int numeroArquivo, const QDateTime& data) {
  // One lot: its records are numbered from 1 and counted with the lot's own header and trailer; the
  // file's trailer counts every record of the file, itself included.
  TLayoutRemessa layout;
  layout.Tamanho = 240;
  layout.Cabecalhos = {headerArquivo, headerLote};
  layout.Detalhe = {segmentoP, segmentoQ};
  // Two titles give four segments: the lot trailer says 4 + 2 = 6 records. Before the file trailer
  // there are 7 (two headers, four segments, the lot trailer), so it says 8.
  layout.Trailers = {
      [](const TTotaisRemessa& t) { return trailerLote(t.Detalhes + 2, t.Titulos, t.Valor); },
      [](const TTotaisRemessa& t) { return trailerArquivo(1, t.Registros + 1); },
  };
  return MontaArquivoRemessa(layout, titulos, numeroArquivo, data);
}

}  // namespace gb
