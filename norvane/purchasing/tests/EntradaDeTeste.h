#pragma once
// A goods receipt window under test: the registers a receipt names (supplier, series, CFOP, tax
// situations, products with a grid product, carriers, the company), the window opened as the menu
// opens it, and the steps of typing a receipt (header, a line through the picker's answers, the
// line update, the save answered).
#include <QString>

#include "norvane/core/U_Globais.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/U_ContratoEscolheProduto.h"
#include "norvane/purchasing/UEntProduto.h"
#include "norvane/purchasing/tests/CadastroDeCompras.h"
#include "platform/sys/Clock.h"
#include "platform/ui/testing/ScriptedDialogs.h"

class TTesteDeEntrada : public TTesteDeCompras<TFrmEntProduto> {
 protected:
  static plat::Decimal D(const char* t) { return plat::Decimal::fromString(t); }

  void SetUp() override {
    TTesteDeCompras::SetUp();
    EntradaModoSintegra = 0;
    db->executeRaw("UPDATE EMPRESA SET CNPJ = '99.888.777/0001-66', NOMEFANTASIA = 'LOJA TESTE'");
    db->execute("UPDATE CONFIGURACAO SET ICMS_ESTADO = 18, MONTANTE_OU_PCUSTO = 'C', MARGEM_LUCRO = 30, "
                "MARGEM_LUCROPMIN = 10, MVAUNICO = 40, USA_TABELA_MVA_ENTRDA = 'N'");
    db->execute("INSERT INTO FORNECEDOR (CDFORNECEDOR, NOME, UF, CPF_CNPJ, PRAZO) VALUES "
                "(1, 'ACME PECAS', 'SP', '11.222.333/0001-81', 30)");
    db->execute("INSERT INTO FORNECEDOR (CDFORNECEDOR, NOME, UF, CPF_CNPJ, PRAZO) VALUES "
                "(2, 'BETA DISTRIBUIDORA', 'PR', '22333444000190', 15)");
    db->execute("INSERT INTO SERIE (CDSERIE, SERIE, DESCRICAO) VALUES (1, '', 'UNICA')");
    db->execute("INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO) VALUES (1, '1102', 'COMPRA')");
    db->execute("INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO) VALUES (2, '5102', 'VENDA')");
    db->execute("INSERT INTO SITTRIBUTARIA (CDSITTRIBUTARIA, STRIBUTARIA, DESCRICAO) VALUES (1, '000', 'TRIBUTADA')");
    db->execute("INSERT INTO SITTRIBUTARIA (CDSITTRIBUTARIA, STRIBUTARIA, DESCRICAO) VALUES (2, '010', 'ST')");
    db->execute("INSERT INTO SITTRIBUTARIA (CDSITTRIBUTARIA, STRIBUTARIA, DESCRICAO) VALUES (3, '060', 'ST COBRADO')");
    produto(10, "PARAFUSO SEXTAVADO", "7891000100103", "10.00");
    produto(11, "PORCA M8", "7891000100110", "2.00");
    produto(12, "CAMISETA", "CAM-01", "20.00", "S");
    db->execute("INSERT INTO PRODUTOGRADE (CDGRADE, CDPRODUTO, NUMORIGINAL, TIPO) VALUES (1, 12, '7890000000017', 'P')");
    db->execute("INSERT INTO PRODUTOGRADE (CDGRADE, CDPRODUTO, NUMORIGINAL, TIPO) VALUES (2, 12, '7890000000024', 'M')");
    db->execute("INSERT INTO TRANSPORTADORA (CDTRANSPORTADORA, NOME, PRAZO) VALUES (1, 'RAPIDO SUL TRANSPORTES', 10)");
    db->execute("INSERT INTO TRANSPORTADORA (CDTRANSPORTADORA, NOME, PRAZO) VALUES (2, 'EXPRESSO', 5)");
  }
  void produto(int cd, const char* descricao, const char* numOriginal, const char* custo, const char* grade = "N") {
    db->execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, UNIDADE, PRECOCUSTO, PRECOCUSTOMEDIO, PRECOVENDA, "
                "PRECOMINIMO, ESTOQUEPREVISTO, ESTMEDIO, HABILITAGRADE) VALUES (:C, :D, :N, 'UN', :P, :P, :V, :P, 5, 0, :G)",
                {{"C", cd}, {"D", descricao}, {"N", numOriginal}, {"P", D(custo)}, {"V", D(custo) * 2}, {"G", grade}});
  }
  // The window as the menu's "Entrada de Produtos" opens it (Sintegra: the maintenance command).
  void abreEntrada(bool Sintegra = false) {
    EntradaModoSintegra = Sintegra ? 1 : 0;
    abreRegistro();
    EntradaModoSintegra = 0;
  }
  plat::Field& nota(const char* c) { return f->Tb_NotaCompra.FieldByName(QString::fromLatin1(c)); }
  // A header value typed while the receipt is edited (the header may be posted into the cache).
  void cabecalho(const char* c, const plat::Value& v) {
    if (!EstaEditando(f->Tb_NotaCompra)) f->Tb_NotaCompra.Edit();
    nota(c).SetValue(v);
  }
  plat::Field& item(const char* c) { return f->Tb_ItensNotaCompra.FieldByName(QString::fromLatin1(c)); }
  // A new receipt with its header typed; its lines started.
  void novaNota(const char* numero, const char* total, int fornecedor = 1) {
    f->AdicionarClick();
    nota("NUMNOTA").SetAsString(QString::fromLatin1(numero));
    nota("CDSERIE").SetAsInteger(1);
    nota("CDFORNECEDOR").SetAsInteger(fornecedor);
    f->Lkp_FornecedorChange();
    nota("CDCFOP").SetAsInteger(1);
    nota("DTEMISSAO").SetAsDate(QDate(2026, 3, 10));
    nota("DTENTRADANOTA").SetAsDate(plat::Clock::Date());
    nota("VALORTOTALNOTA").SetAsDecimal(D(total));
    nota("DEBITOICMS").SetAsDecimal(D("0"));
    f->Bt_InserirProdutosClick();
  }
  // The picker's answer for a product, taken into the current line.
  void escolhe(int cd, bool grade = false) {
    const std::optional<plat::Record> p = db->queryOne(
        "SELECT DESCRICAO, NUMORIGINAL, UNIDADE, PRECOCUSTO, PRECOCUSTOMEDIO, PRECOVENDA, PRECOMINIMO, ESTOQUEPREVISTO, "
        "ESTMEDIO FROM PRODUTO WHERE CDPRODUTO = :C",
        {{"C", cd}});
    CdProdutoEscolhido = cd;
    DescProdutoEscolhido = (*p)["DESCRICAO"].asString();
    NumOriginalProdutoEscolhido = (*p)["NUMORIGINAL"].asString();
    UnidadeProdutoEscolhido = (*p)["UNIDADE"].asString();
    PrecoCustoProdutoEscolhido = (*p)["PRECOCUSTO"].asDecimal();
    PrecoCustoMedioProdutoEscolhido = (*p)["PRECOCUSTOMEDIO"].asDecimal();
    PrecoVendaProdutoEscolhido = (*p)["PRECOVENDA"].asDecimal();
    PrecoMinimoProdutoEscolhido = (*p)["PRECOMINIMO"].asDecimal();
    EstoqueProdutoEscolhido = (*p)["ESTOQUEPREVISTO"].asDecimal();
    EstMedioProdutoEscolhido = (*p)["ESTMEDIO"].asDecimal();
    PrecoCompradoProdutoEscolhido = plat::Decimal();
    LocalizacaoProdutoEscolhido = QStringLiteral("A1");
    CdGradeEscolhida = grade ? 1 : 0;
    f->PreencheLinhaComProdutoEscolhido();
  }
  // A line of the product with its quantity, unit price, rates and tax situation, updated as the
  // user leaves the ICMS column... of VALOR UNIT.
  void linha(int cd, const char* quant, const char* unitario, int sit = 1, const char* icms = "0", const char* ipi = "0") {
    if (!EstaEditando(f->Tb_ItensNotaCompra)) f->NovaLinha();
    escolhe(cd);
    if (quant) item("QUANT").SetAsDecimal(D(quant));
    if (unitario) item("VALORUNITARIO").SetAsDecimal(D(unitario));
    if (sit) item("CDSITTRIBUTARIA").SetAsInteger(sit);
    item("ICMS").SetAsDecimal(D(icms));
    item("IPI").SetAsDecimal(D(ipi));
    f->AtualizaTotaisItem(QStringLiteral("VALORUNITARIO"));
    if (EstaEditando(f->Tb_ItensNotaCompra)) f->Tb_ItensNotaCompra.Post();
  }
  // The invoice's instalments generated in its payables dialog: n every Prazo days.
  template <class TDialogo>
  bool geraParcelas(int n, int Prazo = 30) {
    TDialogo d(*f);
    const bool frete = d.objectName() == QStringLiteral("FrmGera_aPagarFrete");
    cabecalho(frete ? "QUANTPARCELAS_TRANSP" : "QUANTPARCELAS", n);
    cabecalho(frete ? "PRAZOTRANSP" : "PRAZOFORN", Prazo);
    return d.Bt_GerarClick();
  }
  long long linhasGravadas() { return conta("ITENSNOTACOMPRA"); }
};
