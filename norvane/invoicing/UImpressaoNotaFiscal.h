#pragma once
// The paper invoice on the dot-matrix form: every value at the line and column of its position in
// CONFIGNOTAFISCAL ('NG' rows for the goods invoice, 'NS' rows for the services invoice). These are
// plain routines that write one whole invoice on a text document, so the invoice window's print,
// the reprint and the bill's invoices print the same way.
//
// Columns count in 10-cpi characters of a 136-column page; a text is printed at 5 (expanded), 10,
// 12 or 20 (compressed) characters per inch, and a right-aligned text ends at its position's
// column, measured in its own pitch. A key with no row, or whose IMPRIME is not 'S', prints nothing.
// A page takes ItensPorPagina + 1 product lines (ItensServicoPorPagina + 1 service lines): the
// printed forms are set up for that count.
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/data/Decimal.h"
#include "platform/db/Value.h"

class TNotaFiscalSaida;
namespace plat {
class Connection;
class TextDocument;
struct TextPageSettings;
}  // namespace plat

// The positions of one document kind, by their key.
class TPosicoesNota {
 public:
  struct Posicao {
    int Linha = 0;
    int Coluna = 0;
    bool Imprime = false;
  };
  static TPosicoesNota Le(plat::Connection& Conexao, const QString& Tipo);
  void Define(const QString& Chave, int Linha, int Coluna, bool Imprime = true);
  // The position of a key that is printed; nullopt when missing or not printed.
  std::optional<Posicao> Impressa(const QString& Chave) const;
  // The row of a key, printed or not.
  std::optional<Posicao> Linha(const QString& Chave) const;

 private:
  QHash<QString, Posicao> posicoes_;
};

// One line of the invoice as it is printed.
struct TLinhaNotaImpressa {
  QString Codigo;     // NUMORIGINAL
  QString Descricao;
  QString NCM;        // the product's
  QString Situacao;   // SITTRIBUTARIA
  QString Unidade;
  QString CFOP;       // the line's CFOP text
  plat::Decimal Quant, ValorUnit, ValorTotal, ICMS, IPI, ValIPI;
};

// One invoice as the printouts read it: its row, its lines, the settings and the positions.
struct TNotaParaImpressao {
  QHash<QString, plat::Value> Campos;  // the NOTASAIDA row, by column
  QString CFOPCabecalho;               // the header CFOP's text
  std::vector<TLinhaNotaImpressa> Produtos;
  std::vector<TLinhaNotaImpressa> Servicos;
  int ItensPorPagina = 0;              // QUANT_ITENS_IMP_NF (999 with NF-e)
  int ItensServicoPorPagina = 0;       // QUANT_ITENS_IMP_NF_SERVICO
  plat::Decimal AliquotaISS;           // CONFIGURACAO.VALOR_ISS
  QStringList MensagemLei;             // the footer message of the invoice's calculation type
  bool FaturaAutomatica = false;       // a bill's invoices leave the form's own numbers alone
  TPosicoesNota PosicoesProdutos;      // 'NG'
  TPosicoesNota PosicoesServicos;      // 'NS'

  QString Texto(const QString& Campo) const;
  plat::Decimal Valor(const QString& Campo) const;
  // The additional data, one text per line.
  QStringList DadosAdicionais() const;
};

// The invoice of the datasets (the row as typed, its lines in order) with its settings and positions.
TNotaParaImpressao LeNotaParaImpressao(TNotaFiscalSaida& Nota, plat::Connection& Conexao);

// The refusal of a page setting of 0 or below (naming the setting), empty when the printout can run.
// SoServicos: only the services invoice is printed.
QString ConfereItensPorPagina(const TNotaParaImpressao& Nota, bool SoServicos);

// One printout in progress: the page number, the page count and whether a page break happened.
class TImpressaoNotaFiscal {
 public:
  TImpressaoNotaFiscal(plat::TextDocument& Documento, const TNotaParaImpressao& Nota);

  // The goods invoice ('NG', 72-line pages) and the services invoice ('NS', 36-line pages), whole,
  // from the document's current page on.
  void ImprimeNotaProdutos();
  void ImprimeNotaServicos();
  // The foot of a goods page that continues: totals struck out with "XXXXXXX".
  void FechaPaginaProdutos();
  // The service lines that fit on a goods page that continues.
  void ImprimeServicosDaPagina();
  // The foot of a services page that continues.
  void FechaPaginaServicos();

  int Pagina = 1;
  int TotalPaginas = 1;
  bool PaginaContinuada = false;

 private:
  void escreve(const TPosicoesNota& P, const QString& Chave, int Desvio, const QString& Texto, int Pitch,
               bool Negrito = false);
  void escreveDireita(const TPosicoesNota& P, const QString& Chave, int Desvio, const QString& Texto, int Pitch,
                      bool Negrito = false);
  void cabecalhoProdutos();
  void linhaProduto(int Linha, const TLinhaNotaImpressa& Item);
  void linhaServico(const TPosicoesNota& P, int Linha, const TLinhaNotaImpressa& Item);
  void descontoProdutos();
  void descontoServicos(const TPosicoesNota& P);
  void fechamento(bool Final);
  void cabecalhoServicos();
  void novaPagina();

  plat::TextDocument& doc_;
  const TNotaParaImpressao& nota_;
  std::size_t produto_ = 0;
  std::size_t servico_ = 0;
};

// The page of each printout: 72 lines for goods, 36 for services, 136 columns at 10 cpi.
plat::TextPageSettings PaginaNotaProdutos();
plat::TextPageSettings PaginaNotaServicos();

// One whole invoice on the document (the routines above, from a fresh print state).
void ImprimeNotaProdutos(plat::TextDocument& Documento, const TNotaParaImpressao& Nota);
void ImprimeNotaServicos(plat::TextDocument& Documento, const TNotaParaImpressao& Nota);
