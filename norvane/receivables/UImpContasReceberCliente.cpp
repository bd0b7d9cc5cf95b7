/*
 * Lays out the receivables summary, one line per customer and a block of totals at the end, from
 * data the caller has already gathered. The class owns that data and the print time, so repeated
 * calls to Documento start from the same input. Nothing is calculated here apart from column
 * positions.
 */
#include "norvane/receivables/UImpContasReceberCliente.h"

#include "norvane/receivables/U_ImpressaoFinanceiro.h"

TFrmImpContasReceberCliente::TFrmImpContasReceberCliente(TDadosContasReceber Dados, QDateTime Impressao)
    : dados_(std::move(Dados)), impressao_(std::move(Impressao)) {}

plat::LayoutDocument TFrmImpContasReceberCliente::Documento() const {
  TFolhaRelatorio f(QStringLiteral("Contas a Receber"));
  const plat::LayoutFont normal = TFolhaRelatorio::Fonte(8);
  const plat::LayoutFont negrito = TFolhaRelatorio::Fonte(8, true);
  const double w = f.Largura();
  const double valor = 24;
  // Amount columns are counted back from the right edge, for i from 0 to 4. With w = 190, column 0
  // starts at 70 and column 4 at 166, each 23 wide. The name then runs from 18 to 68, which leaves
  // 2 mm before the first amount.
  auto coluna = [&](int i) { return TColunaFolha{w - valor * (5 - i), valor - 1, plat::HAlign::Right}; };
  const TColunaFolha codigo{0, 16, plat::HAlign::Center}, nome{18, w - 5 * valor - 20};
  f.Cabecalho = [&](TFolhaRelatorio& p) {
    p.DataTituloHora(dados_.TituloPagina, impressao_);
    p.Centro(QStringLiteral("RELATÓRIO DE CONTAS A RECEBER"), TFolhaRelatorio::Fonte(10, true), 7);
    p.Linha({{codigo, QStringLiteral("CÓDIGO")},
             {nome, QStringLiteral("CLIENTE")},
             {coluna(0), QStringLiteral("PEDIDOS")},
             {coluna(1), QStringLiteral("DUPLICATAS")},
             {coluna(2), QStringLiteral("CHEQUES")},
             {coluna(3), QStringLiteral("CARTÕES")},
             {coluna(4), QStringLiteral("TOTAL")}},
            negrito);
    p.Regua();
  };
  for (const TClienteReceber& c : dados_.Clientes)
    f.Linha({{codigo, QString::number(c.CDCLIENTE)},
             {nome, c.NOME},
             {coluna(0), Valor2(c.Pedido)},
             {coluna(1), Valor2(c.Duplicatas)},
             {coluna(2), Valor2(c.Cheque)},
             {coluna(3), Valor2(c.Cartao)},
             {coluna(4), Valor2(c.Debito)}},
            normal, 4.5);
  // The totals come from the input and are not added up from the rows above. TotalDebito is
  // already text and is printed unchanged, while the other four go through Valor2.
  f.Regua();
  f.Linha({{coluna(0), QStringLiteral("PEDIDOS")},
           {coluna(1), QStringLiteral("DUPLICATAS")},
           {coluna(2), QStringLiteral("CHEQUES")},
           {coluna(3), QStringLiteral(" CARTÕES")},
           {coluna(4), QStringLiteral("TOTAL DÉBITO")}},
          negrito);
  f.Linha({{coluna(0), Valor2(dados_.TOTAL_PEDIDO)},
           {coluna(1), Valor2(dados_.TOTAL_DUPLICATA)},
           {coluna(2), Valor2(dados_.TOTAL_CHEQUE)},
           {coluna(3), Valor2(dados_.TOTAL_CARTAO)},
           {coluna(4), dados_.TotalDebito}},
          negrito);
  return std::move(f.Documento());
}

void TFrmImpContasReceberCliente::Preview() const {
  MostraRelatorioFinanceiro(QStringLiteral("TFrmImpContasReceberCliente"), Documento());
}
