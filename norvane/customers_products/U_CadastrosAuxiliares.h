#pragma once
// What the small registers of the product catalogue, the tax tables and the customer
// classifications share: the usage check of a catalogue row against the products, that of a
// customer classification against the customers, the rates shown with their "%" sign, and the
// ICMS rate rule of the rate register.
#include <QString>

#include "norvane/core/UCadastroBase.h"
#include "platform/data/Decimal.h"

namespace plat {
class DataSource;
class DBLookupCombo;
class Field;
}

// A register over a product classification or tax table: rows by their order column, the key the
// largest plus one, the required-fields text "Campos marcados com *", and a delete refused while a
// product points at the row through ColunaProduto ("IMPOSSIVEL APAGAR! o Produto ", its
// description, two carriage returns and Sufixo).
TConfiguracaoCadastro ConfiguracaoCatalogoProduto(const QString& Tabela, const QString& ColunaChave,
                                                 const QString& ColunaOrdem, const QString& ColunaProduto,
                                                 const QString& Sufixo);

// A register over a customer classification: a delete refused while a customer points at the row
// (ConsultaUso gives the customer's NOME; the refusal is Prefixo, the name, Separador and Sufixo).
TConfiguracaoCadastro ConfiguracaoClassificacaoCliente(const QString& Tabela, const QString& ColunaChave,
                                                      const QString& ColunaOrdem, const QString& ConsultaUso,
                                                      const QString& Prefixo, const QString& Separador,
                                                      const QString& Sufixo);

// A drop-down list of a field of the register's row over a fixed list (PreencheListaFixa: CODIGO
// stored, DESCRICAO shown).
plat::DBLookupCombo* ListaDoCampo(QWidget* Dono, const QString& Nome, plat::DataSource* Registro, const QString& Campo,
                                  plat::DataSource* Lista);

// The prefix of the refusals that name a customer.
extern const QString PrefixoRecusaCliente;

// Shows a percentage with up to two decimals and a "%" sign (17 → "17%", 0,4 → "0,4%").
void MostraComPercentual(plat::Field& Campo);

// The situations of an ICMS rate, with their letters, in the order the register offers them.
extern const QString SituacaoTributado;  // "T"

// The ICMS rate rule: a taxed rate ('T') of exactly 0 becomes 17 (Mensagem
// "PRODUTOS TRIBUTARIOS NAO PODE TER PERCENTUAL NULO"); a rate of another situation that is not
// 0 becomes 0 ("ESTA SITUAÇÃO TRIBUTARIA SÓ ACEITA PORCENTAGEM = 0"). The percentage is judged as
// typed: 0,4 % taxed is kept, 0,4 % exempt is set to 0. Otherwise Mensagem is empty and the
// percentage stays.
struct TRegraICMS {
  plat::Decimal Percentual;
  QString Mensagem;
};
TRegraICMS RegraPercentualICMS(const QString& Situacao, const plat::Decimal& Percentual);
