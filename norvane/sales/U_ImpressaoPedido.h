#pragma once
// What the order printouts share: the order as they print it (header, registered lines, typed
// lines, the salesman's and payment form's names), the company row, the printout switches, the
// payment pairs of the report layouts, the customer's open debts for the debit statement, the
// delivery label's parameters, and where a finished printout goes (the printer, the preview, or a
// destination a caller puts in their place).
//
// The builders of each printout (UImpPedidoVenda*) take these records and give a text page or a
// layout document; they never touch a printer or the database.
#include <QDate>
#include <QHash>
#include <QImage>
#include <QString>
#include <QTime>
#include <array>
#include <functional>
#include <vector>

#include "platform/data/Decimal.h"

#include "platform/print/LayoutDocument.h"
#include "platform/print/TextDocument.h"

namespace plat {
class ClientDataSet;
class Connection;
class LayoutCanvas;
class TextDocument;
}  // namespace plat

// ---- The order as printed --------------------------------------------------------------------------

struct TLinhaImpressao {
  bool Cadastrado = true;  // a registered line (ITENSPEDIDOVENDA) or a typed one (ITENSPVNAOCAD)
  int CdProduto = 0;
  QString NumOriginal;
  QString Descricao;
  QString Quantidade;      // the field's own text ("2", "1,5")
  plat::Decimal QuantidadeValor;
  QString Localizacao;
  QString Unidade;
  QString Marca;
  QString QuantidadeEmb;
  plat::Decimal ValorUnitario;
  plat::Decimal DescontoUnit;
  plat::Decimal ValorUnitarioCDesc;
  plat::Decimal ValorTotal;
  plat::Decimal ValorCDesc;
};

// One instalment of the order's payment as printed: a card instalment (PARCELASCARTAO of the
// order's receipt) or a note left on account (NOTA of the order), number Numero of De.
struct TParcelaImpressao {
  QString Tipo;  // "CARTÃO DE CRÉDITO", "CARTÃO DE DÉBITO", "NOTA"
  int Numero = 0, De = 0;
  QDate Vencimento;
  plat::Decimal Valor;
};
// The instalments stored for an order: the card instalments of its receipt, then its notes.
std::vector<TParcelaImpressao> LeParcelasImpressao(plat::Connection& Conexao, int CdRecebimento, int CdPedidoVenda);
// "CARTÃO DE CRÉDITO 1/2  VENC. 17/01/2027  R$ 29,95".
QString TextoParcela(const TParcelaImpressao& Parcela);
// The kind and number of an instalment ("NOTA 1/2") in at most Largura characters: the kind is cut
// to make room, the number is kept (Largura below 0: whole).
QString LegendaParcela(const TParcelaImpressao& Parcela, int Largura = -1);
// An instalment on a line of Largura characters of a text printout: its kind and number, its due
// date and, ending at the last column, its amount ("1.234,56"). Only the kind is cut; the date and
// the amount are always whole.
QString LinhaParcela(const TParcelaImpressao& Parcela, int Largura);

struct TPedidoImpressao {
  int CdPedidoVenda = 0;
  int CdCliente = 0;
  QString NomeCliente;  // PEDIDOVENDA.NOMECLIENTE
  QDate Data;
  QTime Hora;
  QString Placa;
  QString NomeDependente;
  QString NomeFunc;  // the salesman's name
  QString FormaPag;  // the payment form's description
  QString Observacao;
  plat::Decimal ValorTotal, ValorTotalProdutos, Desconto, DescontoProdutos, DescontoTotal, ValorCDesc;
  plat::Decimal ValorEmDinheiro, ValorEmCheque, ValorEmCartao, ValorEmNota, ValorEmTroco;
  plat::Decimal PesoTotalBruto, PesoTotalLiq;
  std::vector<TLinhaImpressao> Itens;
  std::vector<TLinhaImpressao> NaoCadastrados;
  std::vector<TParcelaImpressao> Parcelas;  // card instalments first, then the notes, by due date
};

// Which column names the payment form whose description is printed: the sales order looks it up
// by CDFORMAPAGDITO, the reprint screen by CDFORMAPAG.
enum class TFormaPagImpressa { CdFormaPag, CdFormaPagDito };

// The order of the current row of Pedido with the rows of Itens (registered lines, in their order)
// and of NaoCad (typed lines; may be missing). The names of the salesman and the payment form, the
// unit of a registered line that does not carry it (a line added since the lines were read) and the
// instalments stored for the order are looked up on the connection.
TPedidoImpressao LePedidoImpressao(plat::Connection& Conexao, plat::ClientDataSet& Pedido, plat::ClientDataSet* Itens,
                                   plat::ClientDataSet* NaoCad, TFormaPagImpressa Forma);

// The company row.
struct TEmpresaImpressao {
  QString NomeFantasia, Telefone, Fax, RazaoSocial, Cnpj, Cidade;
  QImage Foto;
};
TEmpresaImpressao LeEmpresaImpressao(plat::Connection& Conexao);

// The switches of the text printout.
struct TOpcoesImpressaoPedido {
  bool UsaPlaca = false;            // CONFIGUSA Pedido_Venda_UsaPlaca 'S'
  bool TituloCompleto = false;      // CONFIGUSA Imprime_Pedido_Titulo_Completo 'S'
  bool QuelaMoti = false;           // the client-specific variant QUELA_MOTI
};
// As the main window holds them (all off without one).
TOpcoesImpressaoPedido LeOpcoesImpressaoPedido();

// The text page of the order printer: 33 lines by 99 columns at 6 lines per inch, 12 characters per
// inch, Epson, accents transliterated, titled "IMPRESSÃO DE PEDIDOS" (the order printout and the
// return's credit voucher).
plat::TextPageSettings PaginaTextoPedido();

// The money picture of every printout.
inline const QString MascaraValor = QStringLiteral("##,#0.00");
QString FormataMascara(const plat::Decimal& Valor);
// A quantity or weight as its field shows it: decimal comma, no trailing zeros ("12,5", "11").
QString TextoDecimal(const plat::Decimal& Valor);
// A line's quantity followed by its unit ("3 MT"; the quantity alone when the line has no unit).
QString QuantidadeComUnidade(const QString& Quantidade, const QString& Unidade);

// ---- Report layouts ---------------------------------------------------------------------------------

// The labels a caller sets on a layout (only those the layout has are printed).
struct TLabelsPedido {
  QString Lab_cdcliente, Lab_nomecliente, Lab_nomeFantasia, Lab_nomeDEPENDENTE, Lab_endereco, Lab_Bairro,
      Lab_Cidade, Lab_CPF_CNPJ, Lab_IE, Lab_Fone, Lb_Observacao;
  QDate Data;  // the date the layout prints (the order's, or the one shown on the calling form)
};

// One caption/value pair of the payment lines.
struct TParFormaPagamento {
  QString Legenda;
  QString Valor;
};
using TFormasPagamentoImpressas = std::array<TParFormaPagamento, 4>;

// The payment pairs: the amounts in the order cash, cheque, on account, card, each one other than
// 0 in the next free pair as "R$ " and the masked amount; the pairs left are empty. Four pairs, so
// an order paid in all four kinds prints them all. Rolo: the captions of the roll layouts.
TFormasPagamentoImpressas PreencheFormasPagamento(const plat::Decimal& Dinheiro, const plat::Decimal& Cheque,
                                                  const plat::Decimal& APrazo, const plat::Decimal& Cartao, bool Rolo);

// A text on one line of a box, vertically centred (the labels of the layouts).
void CaixaDeTexto(plat::LayoutCanvas& Canvas, double X, double Y, double W, double H, const QString& Texto,
                  const plat::LayoutFont& Fonte, plat::HAlign Alinhamento = plat::HAlign::Left);

// ---- Where a printout goes -----------------------------------------------------------------------

enum class TSaidaImpressao { Previa, Impressora };

// A text printout: previewed (the user prints from the preview) or printed at once on the printer
// found for Impressora (a name or part of it; empty or not found: the default printer).
using TDestinoTexto = std::function<void(const plat::TextDocument&, TSaidaImpressao, const QString& Impressora)>;
// A layout: previewed modally with its caption or printed at once on the default printer.
using TDestinoLayout = std::function<void(const plat::LayoutDocument&, TSaidaImpressao, const QString& Legenda)>;

// Replaces where the order printouts go (a test reads them); an empty function restores the printer.
void DefineDestinoTexto(TDestinoTexto Destino);
void DefineDestinoLayout(TDestinoLayout Destino);
void EnviaTexto(const plat::TextDocument& Doc, TSaidaImpressao Saida, const QString& Impressora);
void EnviaLayout(const plat::LayoutDocument& Doc, TSaidaImpressao Saida, const QString& Legenda);

// ---- The customer's debts ---------------------------------------------------------------------------

struct TDebitoPedido {
  QDate Data;
  QTime Hora;
  QString Numero;  // the order number, or the service order's number
  plat::Decimal Falta;
  QString Dependente;
};
struct TDebitoDuplicata {
  QDate Vencimento;
  QString Numero;
  plat::Decimal Valor;
  plat::Decimal Falta;
};
struct TDebitosCliente {
  std::vector<TDebitoPedido> Pedidos;
  std::vector<TDebitoDuplicata> Duplicatas;
  plat::Decimal TotalPedidos;
  plat::Decimal TotalDuplicatas;
};
// The open debts of one customer, for the debit statement of every window that prints it: the
// receivable notes not paid, with something due and on no bill (of sales orders, with the order's
// dependant, and of service orders, with the service order's number), by date and time; the
// duplicates of the customer's bills not paid and not marked as paid at sale, by due date and
// number; and the two sums still owed (on the notes without a bill, and on those duplicates).
TDebitosCliente SelecionaDebitosCliente(plat::Connection& Conexao, int CdCliente);

// ---- Delivery label ---------------------------------------------------------------------------------

// The report project of the delivery label, in the program's report folder.
inline const QString ArquivoEtiquetaEntrega = QStringLiteral("FrmEtiquetaClienteEntrega11.rav");

// The six parameters of the delivery label of an order (NUMPEDIDO, CLIENTE, ENDERECO, REFERENCIA,
// TELEFONE, APELIDO) from the customer's row and phones.
QHash<QString, QString> ParametrosEtiquetaEntrega(plat::Connection& Conexao, int CdCliente, int NumPedido,
                                                  const QString& NomeCliente);
// Runs the label's project with those parameters and prints it (through EnviaLayout). Throws
// plat::PrintError (with the path) when the project is missing.
void ImprimeEtiquetaEntrega(const QHash<QString, QString>& Parametros);
