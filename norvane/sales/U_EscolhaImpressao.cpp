/*
 * Turns an order printer letter into a printout and runs it. The ticket and the text printout work
 * straight from the order's datasets, while the full page and the two rolls get plain structures
 * read beforehand: the order, the company and a set of labels joined from the order, the
 * customer's row and the print header. That header, CabecalhoImpressao, is shared state read while
 * the labels are built, so it must be filled before printing starts.
 */
#include "norvane/sales/U_EscolhaImpressao.h"

#include "norvane/core/U_Globais.h"
#include "norvane/sales/UImpPedidoVendaGeral.h"
#include "norvane/sales/UImpPedidoVendaMicroQRepGeral.h"
#include "norvane/sales/UImpPedidoVendaMiniGeral.h"
#include "norvane/sales/UImpPedidoVendaMiniGraficaGeral.h"
#include "norvane/sales/UImpPedidoVendaQRepGeral.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"

// Spaces and case are ignored, so " g " gives the 80-millimetre roll; an empty or unknown letter
// ends in the text printout.
TImpressaoPedido ImpressaoDaLetra(const QString& Letra) {
  const QString l = Letra.trimmed().toUpper();
  if (l == QLatin1String("I")) return TImpressaoPedido::Ticket;
  if (l == QLatin1String("G")) return TImpressaoPedido::Rolo80;
  if (l == QLatin1String("C")) return TImpressaoPedido::Rolo58;
  if (l == QLatin1String("J")) return TImpressaoPedido::PaginaInteira;
  return TImpressaoPedido::Texto;
}

// Order code 0 and a customer that is not found both give empty fields, so the printout goes on
// with blank labels. The columns are read by position and must keep the order of the SELECT.
TClienteImpressao LeClienteImpressao(plat::Connection& Conexao, int CdCliente) {
  TClienteImpressao c;
  if (CdCliente == 0) return c;
  const auto r = Conexao.queryOne("SELECT ENDERECO, BAIRRO, CPF_CNPJ, IE, CIDADE FROM CLIENTE WHERE CDCLIENTE = :P",
                                  {{"P", CdCliente}});
  if (!r) return c;
  c.Endereco = (*r)[0].asString();
  c.Bairro = (*r)[1].asString();
  c.CpfCnpj = (*r)[2].asString();
  c.IE = (*r)[3].asString();
  c.Cidade = (*r)[4].asString();
  return c;
}

TLabelsPedido LabelsPaginaInteira(const TPedidoImpressao& P, const TClienteImpressao& C, bool ComPesos) {
  TLabelsPedido l;
  l.Data = P.Data;
  l.Lab_cdcliente = P.CdCliente != 0 ? QString::number(P.CdCliente) : QString();
  l.Lab_nomecliente = P.NomeCliente;
  if (!P.NomeDependente.isEmpty()) l.Lab_nomecliente += QStringLiteral(" - ") + P.NomeDependente;
  l.Lab_nomeFantasia = CabecalhoImpressao.NomeFantasia;
  l.Lab_Fone = CabecalhoImpressao.Fone;
  l.Lab_endereco = C.Endereco;
  l.Lab_Bairro = C.Bairro;
  l.Lab_CPF_CNPJ = C.CpfCnpj;
  l.Lab_IE = C.IE;
  l.Lab_Cidade = C.Cidade;
  l.Lb_Observacao = P.Observacao;
  // One weight other than 0 is enough to print both: gross 12 and net 0 still shows the two
  // figures ahead of the observation.
  if (ComPesos && !(P.PesoTotalBruto.isZero() && P.PesoTotalLiq.isZero()))
    l.Lb_Observacao = QStringLiteral("PESO TOTAL BRUTO: ") + TextoDecimal(P.PesoTotalBruto) + QStringLiteral("Kg, ") +
                      QStringLiteral("PESO TOTAL LÍQUIDO: ") + TextoDecimal(P.PesoTotalLiq) + QStringLiteral("Kg. ") +
                      P.Observacao;
  return l;
}

// Unlike on the full page, the dependant has a label of its own here instead of being appended to
// the customer's name.
TLabelsPedido LabelsRolo(const TPedidoImpressao& P, const TClienteImpressao& C) {
  TLabelsPedido l;
  l.Data = P.Data;
  l.Lab_nomecliente = P.NomeCliente;
  l.Lab_nomeDEPENDENTE = P.NomeDependente;
  l.Lab_Fone = CabecalhoImpressao.Fone;
  l.Lab_endereco = C.Endereco;
  l.Lab_Bairro = C.Bairro;
  l.Lab_CPF_CNPJ = C.CpfCnpj;
  l.Lab_Cidade = C.Cidade;
  return l;
}

// Conexao and Pedido are dereferenced without a check, so the caller must set both.
std::optional<TImpressaoPedido> ImprimePedidoPelaLetra(const QString& Letra, const TPedidoParaImprimir& X) {
  plat::Connection& c = *X.Conexao;
  const TImpressaoPedido tipo = ImpressaoDaLetra(Letra);
  switch (tipo) {
    case TImpressaoPedido::Ticket: {
      TFrmImpPedidoVendaMiniGeral f(c);
      f.Forma = X.Forma;
      f.ImprimePedidoMini(*X.Pedido, *X.Itens);
      return tipo;
    }
    case TImpressaoPedido::Texto: {
      // Typed lines alone are enough to print; NaoCad is asked whether it is empty only once it is
      // known to be open.
      const bool semLinhas = (!X.Itens || X.Itens->IsEmpty()) && (!X.NaoCad || !X.NaoCad->Active() || X.NaoCad->IsEmpty());
      if (semLinhas) return std::nullopt;
      TFrmImpPedidoVendaGeral f(c);
      f.Forma = X.Forma;
      f.Visualizar = X.VisualizaTexto;
      f.ImprimePedido(*X.Pedido, *X.Itens, X.NaoCad);
      return tipo;
    }
    // The remaining layouts share the reading of order, customer and company below.
    default:
      break;
  }
  const TPedidoImpressao p = LePedidoImpressao(c, *X.Pedido, X.Itens, nullptr, X.Forma);
  const TClienteImpressao cliente = LeClienteImpressao(c, p.CdCliente);
  const TEmpresaImpressao empresa = LeEmpresaImpressao(c);
  if (tipo == TImpressaoPedido::PaginaInteira) {
    TFrmImpPedidoVendaQRepGeral::Mostra(p, empresa, LabelsPaginaInteira(p, cliente, X.ObservacaoComPesos));
  } else if (tipo == TImpressaoPedido::Rolo80) {
    TLabelsPedido l = LabelsRolo(p, cliente);
    // An unset QDate is invalid, so the order's own date stays unless the caller gave one.
    if (X.DataRolo80.isValid()) l.Data = X.DataRolo80;
    TFrmImpPedidoVendaMiniGraficaGeral::Imprime(p, empresa, l);
  } else {
    TFrmImpPedidoVendaMicroQRepGeral::Imprime(p, empresa, LabelsRolo(p, cliente));
  }
  return tipo;
}
