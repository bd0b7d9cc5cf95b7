/*
 * Turns wallet, account and duplicate rows into boleto titles, hands out nosso números and file
 * numbers, and records what was printed or sent. ImprimeBoletoDuplicata checks a trial title,
 * reserves the counter, builds and checks the final title, previews it and then marks the row. The
 * number stored there is what TituloDaRemessa later strips of its digit and what GravaRemessa
 * compares to detect a changed row. Concurrent workstations are held apart by conditional updates
 * and row locks.
 */
#include "norvane/receivables/U_CobrancaBancaria.h"

#include <QDir>
#include <QFile>

#include "norvane/core/U_Documentos.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Record.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/boleto/BoletoError.h"
#include "platform/boleto/gbCobranca.h"
#include "platform/boleto/gbRemessaComum.h"

namespace {

QString texto(const plat::Record& r, const char* coluna) { return r[coluna].asString(); }
QString textoAparado(const plat::Record& r, const char* coluna) { return r[coluna].asString().trimmed(); }
// A null column gives an empty string, so an unset code stays blank in the title instead of
// becoming a digit.
QString numero(const plat::Record& r, const char* coluna) {
  return r[coluna].isNull() ? QString() : QString::number(r[coluna].asInt());
}

}  // namespace

QString AvancaNossoNumero(const QString& Contador) {
  const QString c = Contador.trimmed();
  bool ok = !c.isEmpty();
  for (QChar ch : c) ok = ok && ch >= '0' && ch <= '9';
  if (!ok) throw CobrancaError(QStringLiteral("Nosso número da carteira vazio ou com caracteres que não são dígitos: \"%1\"").arg(Contador));
  // Decimal addition on the digits themselves: a counter of any width.
  QString r = c;
  // Trailing nines turn to 0 as the carry moves left: in 1299 two nines become 0 and the 2 becomes
  // 3, giving 1300. When every digit was a nine, i ends at -1 and a 1 is prepended.
  int i = int(r.size()) - 1;
  while (i >= 0 && r[i] == '9') r[i--] = '0';
  if (i < 0)
    r.prepend('1');
  else
    r[i] = QChar(r[i].unicode() + 1);
  return r;
}

std::optional<QString> NossoNumeroSemDigito(const QString& Armazenado) {
  const QString v = Armazenado.trimmed();
  // The two lengths are 11 or 17 characters plus one check digit; 17 arises, for instance, from a
  // 7-character NUMEROCONVENIO followed by a 10-digit counter. TituloDaRemessa turns the empty
  // result of any other length into a refusal.
  if (v.size() == 12 || v.size() == 18) return v.left(v.size() - 1);
  return std::nullopt;
}

// NumeroConvenio is the one field taken from the wallet. CodigoCedente gets the account row's
// CODIGOCEDENTE, which remittances keep and TituloDoBoleto replaces.
void PreencheCedente(gb::TgbTitulo& T, const plat::Record& Ced, const plat::Record& Cart) {
  auto& c = T.Cedente;
  c.NumeroConvenio = textoAparado(Cart, "NUMEROCONVENIO");
  c.ContaBancaria.Banco.setCodigo(numero(Ced, "CODIGOBANCO"));
  c.ContaBancaria.CodigoAgencia = numero(Ced, "CODIGOAGENCIA");
  c.ContaBancaria.DigitoAgencia = numero(Ced, "DIGITOAGENCIA");
  c.ContaBancaria.NumeroConta = textoAparado(Ced, "NUMCONTA");
  c.ContaBancaria.DigitoConta = textoAparado(Ced, "DIGITOCONTA");
  c.ContaBancaria.NomeCliente = texto(Ced, "NOMECLIENTECONTA");
  c.CodigoCedente = textoAparado(Ced, "CODIGOCEDENTE");
  c.Nome = texto(Ced, "NOME");
  c.NumeroCPFCGC = texto(Ced, "CPFCNPJ");
  c.Endereco.Rua = texto(Ced, "RUA");
  c.Endereco.Numero = texto(Ced, "NUMERO");
  c.Endereco.Complemento = texto(Ced, "COMPLEMENTO");
  c.Endereco.Bairro = texto(Ced, "BAIRRO");
  c.Endereco.Cidade = texto(Ced, "CIDADE");
  c.Endereco.EMail = texto(Ced, "EMAIL");
  c.Endereco.Estado = texto(Ced, "ESTADO").left(2);
  c.Endereco.CEP = texto(Ced, "CEP").left(8);
  c.TipoInscricao = textoAparado(Ced, "TIPO") == QLatin1String("F") ? gb::tiPessoaFisica : gb::tiPessoaJuridica;
}

// Expects a title fresh from NovoTitulo: the rebate, discount and write-off fields and the payment
// place are assigned only when the wallet supplies them, so values of an earlier title would stay.
void PreencheTitulo(gb::TgbTitulo& T, const plat::Record& L, const plat::Record& Cart, const QString& Instrucao,
                    const QDate& Hoje) {
  using plat::Decimal;
  using plat::Rounding;
  // 1-2: instructions emptied, the drawee's address.
  T.Instrucoes.clear();
  const QString numeroEnd = textoAparado(L, "ENDER_NUMERO");
  T.Sacado.Endereco.Rua = texto(L, "ENDERECO").trimmed() + (numeroEnd.isEmpty() ? QString() : ", " + numeroEnd);
  T.Sacado.Endereco.Bairro = texto(L, "BAIRRO");
  T.Sacado.Endereco.CEP = texto(L, "CEP").left(8);
  T.Sacado.Endereco.Cidade = texto(L, "CIDADE");
  T.Sacado.Endereco.Estado = texto(L, "ESTADO").left(2);
  T.Sacado.Nome = texto(L, "NOME");
  // 3: kind and document.
  const QString tipo = textoAparado(L, "TIPO");
  const QString doc = texto(L, "CPF_CNPJ");
  if (tipo == QLatin1String("F")) {
    T.Sacado.TipoInscricao = gb::tiPessoaFisica;
    T.Sacado.NumeroCPFCGC = TiraMascaraCPF(doc);
  } else if (tipo == QLatin1String("J")) {
    T.Sacado.TipoInscricao = gb::tiPessoaJuridica;
    T.Sacado.NumeroCPFCGC = TiraMascaraCNPJ(doc);
  } else if (doc.size() == 11 || doc.size() == 14) {
    // With TIPO neither F nor J, the length of the document as stored decides: 11 characters give
    // tiPessoaFisica, 14 tiPessoaJuridica. Any other length leaves the drawee without a number.
    T.Sacado.TipoInscricao = doc.size() == 11 ? gb::tiPessoaFisica : gb::tiPessoaJuridica;
    T.Sacado.NumeroCPFCGC = doc;
  } else {
    T.Sacado.TipoInscricao = gb::tiOutro;
    T.Sacado.NumeroCPFCGC.clear();
  }
  // 4-5: numbers, value and dates.
  T.NumeroDocumento = T.SeuNumero = textoAparado(L, "NUMDUPLICATA");
  // The divisors below combine percent and, for daily amounts, a 30-day month: 100 x 30 = 3000.
  // With VALOR 1000.00 and a monthly rate of 3, the interest is 3000 / 3000 = 1.0000 per day.
  const Decimal valor = L["VALOR"].asDecimal();
  T.ValorDocumento = valor;
  const QDate venc = L["DTVENCIMENTO"].asDate();
  T.DataMoraJuros = venc.addDays(1);
  T.DataVencimento = venc;
  T.DataDocumento = Hoje;
  // 6: interest per day of delay for the monthly rate, four decimals.
  T.ValorMoraJuros = (valor * Cart["PORCENTMORAJUROS"].asDecimal()).divide(Decimal(3000), 4, Rounding::HalfAwayFromZero);
  // 7: protest.
  T.CodProtesto = numero(Cart, "CODPROTESTO");
  T.DiasProtesto = numero(Cart, "DIASPROTESTO");
  // 8-10: rebate, discount and write-off, counted from today. The wallet's discount rate is monthly:
  // the title offers its thirtieth part of the value per day of early payment up to the discount
  // date, and says so on the boleto and in the file.
  if (const auto dias = Cart["DIASABATIMENTO"].asInt(); dias > 0) {
    T.DataAbatimento = Hoje.addDays(dias);
    T.ValorAbatimento = (valor * Cart["PORCETABATIMENTO"].asDecimal()).divide(Decimal(100), 2, Rounding::HalfAwayFromZero);
  }
  if (const auto dias = Cart["DIASDESCONTO"].asInt(); dias > 0) {
    T.DataDesconto = Hoje.addDays(dias);
    T.ValorDesconto = (valor * Cart["PORCENTDESCONTO"].asDecimal()).divide(Decimal(3000), 2, Rounding::HalfAwayFromZero);
    T.DescontoPorDia = true;
  }
  if (const auto dias = Cart["DIASBAIXA"].asInt(); dias > 0) T.DataBaixa = Hoje.addDays(dias);
  // 11-13: the instruction line, the payment place, the wallet.
  T.Instrucoes << Instrucao;
  if (const QString local = textoAparado(Cart, "LOCALPAGAMENTO"); !local.isEmpty()) T.LocalPagamento = local;
  T.Carteira = numero(Cart, "NUMERO");
}

QString ReservaNossoNumero(plat::Connection& Conexao, int CdCarteira) {
  // Outside a unit the reservation is a unit of its own, run again when another workstation holds
  // the wallet row at the same moment.
  if (!Conexao.inTransaction()) {
    QString tomado;
    // The inner call must find a transaction open, or it would come back into this branch. tomado
    // is overwritten when the unit runs again, so the caller gets the number of the run that was
    // kept.
    plat::retryOnUpdateConflict(Conexao, 5, [&](plat::Connection& c) { tomado = ReservaNossoNumero(c, CdCarteira); });
    return tomado;
  }
  for (int tentativa = 0; tentativa < 50; ++tentativa) {
    const auto linha = Conexao.queryOne("SELECT NOSSONUMERO FROM CARTEIRADUPLICATA WHERE CDCARTEIRA = :C", {{"C", CdCarteira}});
    if (!linha) throw CobrancaError(QStringLiteral("Carteira %1 não encontrada").arg(CdCarteira));
    // Kept untrimmed because the UPDATE compares it with the column as stored; only the returned
    // value is trimmed.
    const QString lido = (*linha)["NOSSONUMERO"].asString();
    const QString proximo = AvancaNossoNumero(lido);
    const auto r = Conexao.execute(
        "UPDATE CARTEIRADUPLICATA SET NOSSONUMERO = :NOVO WHERE CDCARTEIRA = :C AND NOSSONUMERO = :LIDO",
        {{"NOVO", proximo}, {"C", CdCarteira}, {"LIDO", lido}});
    // One affected row proves that the counter was still lido when it was updated. Zero means it
    // moved in between, so the loop reads it again, fifty tries at the most.
    if (r.rowsAffected == 1) return lido.trimmed();
  }
  throw CobrancaError(QStringLiteral("Não foi possível reservar o nosso número da carteira %1").arg(CdCarteira));
}

int PegaNumeroSeqArquivoRemessaBradesco(plat::Connection& Conexao) {
  // The update locks the settings row first: a second workstation waits and then reads the new value.
  const auto r = Conexao.execute(
      "UPDATE CONFIGURACAO SET NUMSEQARQREMESSA_BRADESCO = COALESCE(NUMSEQARQREMESSA_BRADESCO, 1) + 1 "
      "WHERE CDCONFIGURACAO = (SELECT MIN(CDCONFIGURACAO) FROM CONFIGURACAO) RETURNING NUMSEQARQREMESSA_BRADESCO");
  if (r.outputs.empty()) throw CobrancaError(QStringLiteral("Configuração não encontrada"));
  // RETURNING gives the value after the increment, so one less is the number to use. An empty
  // column counts as 1: 2 is stored and 1 returned.
  return int(r.outputs[0].asInt()) - 1;
}

QString NomeArquivoRemessa(const QString& Pasta, int CodigoBanco, const QDate& Dia,
                           const std::function<bool(const QString&)>& Existe) {
  const QString diaMes = Dia.toString("ddMM");
  for (int seq = 1; seq < 100; ++seq) {
    const QString s = QString::number(seq).rightJustified(2, '0');
    // On 5 March the first name is CB050301.REM for bank 237 and CBR0503.01 for any other.
    const QString nome = QDir(Pasta).filePath(CodigoBanco == 237 ? "CB" + diaMes + s + ".REM" : "CBR" + diaMes + "." + s);
    // Without an Existe function, sequence 01 is returned unchecked. The name is only proposed:
    // nothing is created or held here.
    if (!Existe || !Existe(nome)) return nome;
  }
  throw CobrancaError(QStringLiteral("Mais de 99 arquivos remessa no dia %1").arg(Dia.toString("dd/MM/yyyy")));
}

// Onde is joined into the text unchanged, so values belong in named parameters that the caller
// binds. The inner join drops a duplicate without its bill; the left joins keep one whose customer
// or wallet is missing, with those columns null. The columns cover what PreencheTitulo and
// TituloDaRemessa read.
QString SqlDuplicatasCobranca(const QString& Onde) {
  return QStringLiteral(
             "SELECT D.NUMDUPLICATA, D.VALOR, D.DTVENCIMENTO, F.DTMONTAGEM, C.NOME, C.TIPO, D.IMPRESSO, D.ENVIADO,"
             " D.NOSSONUMERO, CD.NUMERO AS NUMEROCARTEIRA, F.VALOR AS VALORFATURA, F.NUMERO AS NUMEROFATURA, F.CARTEIRA,"
             " D.CDDUPLICATADAFATURA, D.CDCARTEIRA, D.CDCEDENTE, D.FALTA, C.ENDERECO, C.ENDER_NUMERO, C.BAIRRO,"
             " C.CIDADE, C.ESTADO, C.CEP, C.CPF_CNPJ"
             " FROM DUPLICATADAFATURA D"
             " JOIN FATURA F ON F.CDFATURA = D.CDFATURA"
             " LEFT JOIN CLIENTE C ON C.CDCLIENTE = F.CDCLIENTE"
             " LEFT JOIN CARTEIRADUPLICATA CD ON CD.CDCARTEIRA = D.CDCARTEIRA"
             " WHERE ") +
         Onde + QStringLiteral(" ORDER BY D.NUMDUPLICATA, F.DTMONTAGEM");
}

gb::TgbTitulo NovoTitulo() {
  gb::TgbTitulo t;
  t.TipoOcorrencia = gb::toRemessaRegistrar;
  t.AceiteDocumento = gb::adNao;
  t.EspecieDocumento = gb::edDuplicataMercantil;
  t.EmissaoBoleto = gb::ebClienteEmite;
  t.LocalPagamento = QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO");
  return t;
}

gb::TgbTitulo TituloDoBoleto(const plat::Record& Linha, const plat::Record& Cedente, const plat::Record& Carteira,
                             const QString& NossoNumero, const QString& Instrucao, const QDate& Hoje) {
  gb::TgbTitulo t = NovoTitulo();
  t.NossoNumero = NossoNumero;
  PreencheCedente(t, Cedente, Carteira);
  PreencheTitulo(t, Linha, Carteira, Instrucao, Hoje);
  // Must follow PreencheCedente, which puts CODIGOCEDENTE here; the boleto carries the account
  // number and its digit instead.
  t.Cedente.CodigoCedente = textoAparado(Cedente, "NUMCONTA");
  t.Cedente.DigitoCodigoCedente = textoAparado(Cedente, "DIGITOCONTA");
  // Set after PreencheTitulo, so for bank 237 it wins over the wallet's own LOCALPAGAMENTO.
  if (Cedente["CODIGOBANCO"].asInt() == 237) t.LocalPagamento = QStringLiteral("PAGÁVEL PREFERENCIALMENTE NAS AGENCIAS BRADESCO");
  return t;
}

gb::TgbTitulo TituloDaRemessa(const plat::Record& Linha, const plat::Record& Cedente, const plat::Record& Carteira,
                              const QString& Instrucao, const QDate& Hoje) {
  const QString armazenado = texto(Linha, "NOSSONUMERO");
  // The remittance repeats the number stored at printing, less its digit. It is not rebuilt from
  // the wallet's counter, which has moved on since.
  const auto semDigito = NossoNumeroSemDigito(armazenado);
  if (!semDigito)
    throw CobrancaError(QStringLiteral("Duplicata %1: nosso número \"%2\" sem 12 nem 18 caracteres; não vai para a remessa")
                            .arg(textoAparado(Linha, "NUMDUPLICATA"), armazenado.trimmed()));
  gb::TgbTitulo t = NovoTitulo();
  PreencheCedente(t, Cedente, Carteira);
  PreencheTitulo(t, Linha, Carteira, Instrucao, Hoje);
  t.NossoNumero = *semDigito;
  return t;
}

void ConfereTitulo(const gb::TgbTitulo& Titulo, bool ParaRemessa) {
  try {
    // The results are dropped: the calls are made for the BoletoError they throw when the title's
    // data will not do.
    Titulo.DigitoNossoNumero();
    Titulo.CodigoBarras();
    if (ParaRemessa) {
      gb::InscricaoSacado(Titulo);
      gb::CepSacado(Titulo);
    }
  } catch (const gb::BoletoError& e) {
    const QString nome = QStringLiteral("Duplicata %1").arg(Titulo.SeuNumero);
    // A message that opens with the boleto layer's own name for the title has that part replaced,
    // so the duplicate is named once; any other message is kept whole after a colon.
    throw CobrancaError(e.message().startsWith(gb::NomeDoTitulo(Titulo))
                            ? nome + e.message().mid(gb::NomeDoTitulo(Titulo).size())
                            : nome + QStringLiteral(": ") + e.message());
  }
}

TResultadoBoleto ImprimeBoletoDuplicata(plat::Connection& Conexao, const plat::Record& Linha, const plat::Record& Cedente,
                                        const plat::Record& Carteira, const QString& Instrucao, const QDate& Hoje,
                                        const std::function<bool(const gb::TgbTitulo&)>& Visualiza,
                                        QString* NossoNumeroGravado) {
  const int cdCarteira = Carteira["CDCARTEIRA"].asInt();
  const QString convenio = textoAparado(Carteira, "NUMEROCONVENIO");
  const QString numDuplicata = textoAparado(Linha, "NUMDUPLICATA");
  // The title checked with the counter as it stands: a title the bank cannot take costs no number.
  const auto atual = Conexao.queryOne("SELECT NOSSONUMERO FROM CARTEIRADUPLICATA WHERE CDCARTEIRA = :C", {{"C", cdCarteira}});
  if (!atual) throw CobrancaError(QStringLiteral("Carteira %1 não encontrada").arg(cdCarteira));
  try {
    // Run only for its refusal of an empty or non-digit counter, which is thrown again with the
    // duplicate's number in front; the advanced value is discarded.
    AvancaNossoNumero((*atual)["NOSSONUMERO"].asString());
  } catch (const CobrancaError& e) {
    throw CobrancaError(QStringLiteral("Duplicata %1: %2").arg(numDuplicata, e.Mensagem()));
  }
  ConfereTitulo(TituloDoBoleto(Linha, Cedente, Carteira, convenio + (*atual)["NOSSONUMERO"].asString().trimmed(),
                               Instrucao, Hoje),
                false);
  // The number may differ from the one read above, since another workstation can take that one in
  // between; hence the title is built and checked a second time.
  const QString contador = ReservaNossoNumero(Conexao, cdCarteira);
  const gb::TgbTitulo titulo = TituloDoBoleto(Linha, Cedente, Carteira, convenio + contador, Instrucao, Hoje);
  ConfereTitulo(titulo, false);
  if (!Visualiza(titulo)) return TResultadoBoleto::NaoImpresso;
  const QString gravado = titulo.NossoNumero + titulo.DigitoNossoNumero();
  const auto r = Conexao.execute(
      "UPDATE DUPLICATADAFATURA SET IMPRESSO = 'S', NOSSONUMERO = :NN, CDCARTEIRA = :CART, CDCEDENTE = :CED"
      " WHERE CDDUPLICATADAFATURA = :C AND COALESCE(IMPRESSO, 'N') <> 'S'",
      {{"NN", gravado}, {"CART", cdCarteira}, {"CED", Cedente["CDCEDENTE"]}, {"C", Linha["CDDUPLICATADAFATURA"]}});
  // The row may be marked elsewhere while the preview is open. Nothing is changed here then, and
  // the boleto just printed carries a number other than the stored one.
  if (r.rowsAffected != 1) return TResultadoBoleto::JaImpresso;
  if (NossoNumeroGravado) *NossoNumeroGravado = gravado;
  return TResultadoBoleto::Impresso;
}

int TomaNumeroArquivoRemessa(plat::Connection& Conexao, int CdCedente, int CodigoBanco) {
  if (CodigoBanco == 237) return PegaNumeroSeqArquivoRemessaBradesco(Conexao);
  // Every other bank: the account's own counter, taken by an update that locks the account row, so
  // a second workstation waits and then reads the new value.
  const auto r = Conexao.execute(
      "UPDATE CEDENTEDUPLICATA SET NUMSEQARQREMESSA = COALESCE(NUMSEQARQREMESSA, 1) + 1 WHERE CDCEDENTE = :C "
      "RETURNING NUMSEQARQREMESSA",
      {{"C", CdCedente}});
  if (r.outputs.empty() || r.outputs[0].isNull())
    throw CobrancaError(QStringLiteral("Banco (cedente) %1 não encontrado").arg(CdCedente));
  return int(r.outputs[0].asInt()) - 1;
}

QString MensagemRemessaDesatualizada(const QString& NumDuplicata) {
  return QStringLiteral("A duplicata %1 foi alterada em outra estação (enviada, estornada ou impressa de novo) "
                        "depois de listada.\rNenhuma remessa foi gerada; a lista foi lida de novo: confira e gere "
                        "a remessa outra vez.")
      .arg(NumDuplicata);
}

// Cobranca must arrive with its titles and NomeArquivo set: only NumeroArquivo is assigned here,
// anew on each attempt.
void GravaRemessa(plat::Connection& Conexao, gb::TgbCobranca& Cobranca, const std::vector<TDuplicataRemessa>& Duplicatas,
                  int CdCedente, int CodigoBanco, bool Reenvio) {
  // The duplicate is marked only while it is as the list showed it: printed with the same nosso
  // número and not yet sent (from the sent list: still sent, for a deliberate resend).
  const char* const marca =
      Reenvio ? "UPDATE DUPLICATADAFATURA SET ENVIADO = 'S' WHERE CDDUPLICATADAFATURA = :C AND ENVIADO = 'S'"
                " AND IMPRESSO = 'S' AND NOSSONUMERO = :NN"
              : "UPDATE DUPLICATADAFATURA SET ENVIADO = 'S' WHERE CDDUPLICATADAFATURA = :C AND IMPRESSO = 'S'"
                " AND COALESCE(ENVIADO, 'N') <> 'S' AND NOSSONUMERO = :NN";
  for (int tentativa = 1;; ++tentativa) {
    bool escrito = false;
    try {
      plat::TransactionScope unidade(Conexao);
      // The counter's row is locked first: two remittances of the account run one after the other.
      Cobranca.NumeroArquivo = TomaNumeroArquivoRemessa(Conexao, CdCedente, CodigoBanco);
      // For a resend the update leaves ENVIADO at S, yet its row count still proves that the
      // duplicate is sent and printed with the number listed.
      plat::Statement st = Conexao.prepare(marca);
      for (const TDuplicataRemessa& d : Duplicatas)
        if (st.set("C", d.CdDuplicata).set("NN", d.NossoNumero).execute().rowsAffected != 1)
          throw ERemessaDesatualizada(d.NumDuplicata);
      Cobranca.GerarRemessa();
      // The file is written last because a rollback does not undo it. A DbError after this point
      // comes from the commit, and the handler then deletes the file.
      escrito = true;
      unidade.commit();
      return;
    } catch (const plat::DbError& e) {
      // unidade is already destroyed when this handler runs, so inTransaction below reports only a
      // transaction of the caller's, and within one the conflict is passed up instead of retried.
      // ERemessaDesatualizada is no DbError and goes straight to the caller, without another
      // attempt.
      if (escrito) QFile::remove(Cobranca.NomeArquivo);
      // Another workstation held a row of the unit: run it again, against what it committed.
      if (e.isUpdateConflict() && !escrito && tentativa < 5 && !Conexao.inTransaction()) continue;
      throw;
    }
  }
}
