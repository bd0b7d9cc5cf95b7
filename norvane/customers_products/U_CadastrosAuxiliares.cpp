/*
 * Supplies the parts that small register forms have in common: a configuration with a usage check
 * before deletion, a bound drop-down list, a percentage display and the ICMS rate rule. The
 * configurations only describe what to query and what to say; they run no query themselves. Apart
 * from its constant texts the code keeps no state, so the calls may come in any order.
 */
#include "norvane/customers_products/U_CadastrosAuxiliares.h"

#include "platform/data/Field.h"
#include "platform/ui/DBLookupCombo.h"

const QString PrefixoRecusaCliente = QStringLiteral("Impossível apagar! O Cliente ");
const QString SituacaoTributado = QStringLiteral("T");

namespace {
// The part every one of these registers shares: its table, order, key, the required-fields text
// and a usage check naming the first dependent row.
TConfiguracaoCadastro ConfiguracaoComUso(const QString& Tabela, const QString& ColunaChave, const QString& ColunaOrdem,
                                         const QString& ConsultaUso, const QString& CampoNome, const QString& Prefixo,
                                         const QString& Separador, const QString& Sufixo) {
  // All eight parameters are QString, so the compiler accepts swapped arguments; the key column
  // comes before the order column.
  TConfiguracaoCadastro c;
  c.Tabela = Tabela;
  c.ColunaOrdem = ColunaOrdem;
  c.ColunaChave = ColunaChave;
  c.TextoObrigatorios = QStringLiteral("Campos marcados com *");
  c.ConsultaUso = ConsultaUso;
  c.CampoNomeUso = CampoNome;
  c.PrefixoRecusa = Prefixo;
  c.SeparadorRecusa = Separador;
  c.SufixoRecusa = Sufixo;
  return c;
}
}  // namespace

TConfiguracaoCadastro ConfiguracaoCatalogoProduto(const QString& Tabela, const QString& ColunaChave,
                                                 const QString& ColunaOrdem, const QString& ColunaProduto,
                                                 const QString& Sufixo) {
  // A column name cannot be a query parameter, so arg() puts ColunaProduto into the text as it
  // stands, while :CODIGO stays open for the row's key. Ordering by CDPRODUTO makes the refusal
  // name the product with the lowest code.
  return ConfiguracaoComUso(
      Tabela, ColunaChave, ColunaOrdem,
      QStringLiteral("SELECT DESCRICAO FROM PRODUTO WHERE %1 = :CODIGO ORDER BY CDPRODUTO").arg(ColunaProduto),
      QStringLiteral("DESCRICAO"), QStringLiteral("IMPOSSIVEL APAGAR! o Produto "), QString(2, QChar(13)), Sufixo);
}

TConfiguracaoCadastro ConfiguracaoClassificacaoCliente(const QString& Tabela, const QString& ColunaChave,
                                                      const QString& ColunaOrdem, const QString& ConsultaUso,
                                                      const QString& Prefixo, const QString& Separador,
                                                      const QString& Sufixo) {
  return ConfiguracaoComUso(Tabela, ColunaChave, ColunaOrdem, ConsultaUso, QStringLiteral("NOME"), Prefixo, Separador,
                            Sufixo);
}

plat::DBLookupCombo* ListaDoCampo(QWidget* Dono, const QString& Nome, plat::DataSource* Registro, const QString& Campo,
                                  plat::DataSource* Lista) {
  // Registro receives the chosen code and Lista only supplies the choices, so Lista must have the
  // columns CODIGO and DESCRICAO.
  auto* l = new plat::DBLookupCombo(Dono);
  l->setObjectName(Nome);
  l->setDataSource(Registro);
  l->setDataField(Campo);
  l->setLookup(Lista, QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
  return l;
}

void MostraComPercentual(plat::Field& Campo) {
  // Only the displayed text changes, not the stored value. A null rate shows as empty, which keeps
  // it apart from a real zero, shown as "0%".
  Campo.OnGetText = [](const plat::Field& f) {
    if (f.IsNull()) return QString();
    return plat::FormatValue(f.AsValue(), QStringLiteral(",0.##")) + QStringLiteral("%");
  };
}

TRegraICMS RegraPercentualICMS(const QString& Situacao, const plat::Decimal& Percentual) {
  // The comparison is exact: "t" or an empty situation counts as not taxed. With "T", 12 is
  // returned unchanged and 0 comes back as 17; with another letter, 5 comes back as 0. The caller
  // has to apply the returned rate and show the message.
  if (Situacao == SituacaoTributado) {
    if (Percentual.isZero())
      return {plat::Decimal::fromString("17"), QStringLiteral("PRODUTOS TRIBUTARIOS NAO PODE TER PERCENTUAL NULO")};
  } else if (!Percentual.isZero()) {
    return {plat::Decimal(), QStringLiteral("ESTA SITUAÇÃO TRIBUTARIA SÓ ACEITA PORCENTAGEM = 0")};
  }
  return {Percentual, QString()};
}
