/*
 * Builds the printed list of duplicates in two layouts that differ in their columns and paper
 * direction. Both Documento methods pass their texts and a column list to Pagina, which fills the
 * part they share, and then hand the page with the caller's dataset to DocumentoContasReceber. The
 * totals arrive as finished texts and are not added up from the rows, so the caller must take them
 * from the same selection as the dataset.
 */
#include "norvane/receivables/UImpContasReceberDuplicatas.h"

#include "norvane/receivables/U_ContasReceberLista.h"

namespace {

// Takes the column list by value and moves it into the page, so the shared column constants below
// are copied into each list and stay intact.
TPaginaContasReceber Pagina(const TTextosImpDuplicatas& t, std::vector<TColunaImpressaoReceber> Colunas) {
  TPaginaContasReceber p;
  p.Empresa = t.RazaoSocial;
  p.Titulo = QStringLiteral("RELATÓRIO DE CONTAS A RECEBER - DUPLICATAS");
  // Both lines are handed over even when Datas is empty, so Filtro keeps the second place.
  p.Cabecalho = {t.Datas, t.Filtro};
  p.Colunas = std::move(Colunas);
  p.Resumo = {{QStringLiteral("TOTAL A VENCER:   R$"), t.TotalAVencer},
              {QStringLiteral("TOTAL VENCIDO:  R$"), t.TotalVencido},
              {QStringLiteral("TOTAL DUPLICATAS:  R$"), t.TotalDuplicatas}};
  p.Impressao = t.Impressao;
  return p;
}

// Columns common to both layouts: dataset field, caption, width, and a flag set here for the two
// amounts only. A change of width here shifts both reports.
const TColunaImpressaoReceber Vencimento{QStringLiteral("DTVENCIMENTO"), QStringLiteral("VENCIMENTO"), 18};
const TColunaImpressaoReceber Numero{QStringLiteral("NUMDUPLICATA"), QStringLiteral("NUMERO"), 20};
const TColunaImpressaoReceber Codigo{QStringLiteral("CDCLIENTE"), QStringLiteral("CÓDIGO"), 13};
const TColunaImpressaoReceber Valor{QStringLiteral("VALOR"), QStringLiteral("VALOR"), 18, true};
const TColunaImpressaoReceber Falta{QStringLiteral("FALTA"), QStringLiteral("FALTA"), 18, true};

}  // namespace

plat::LayoutDocument TFrmImpContasReceberDuplicatas::Documento(plat::ClientDataSet& Duplicatas,
                                                               const TTextosImpDuplicatas& Textos) {
  return DocumentoContasReceber(
      Duplicatas, Pagina(Textos, {Vencimento, Numero, Codigo, {QStringLiteral("NOME"), QStringLiteral("CLIENTE"), 60},
                                  Valor, Falta, {QStringLiteral("DTULTPGTO"), QStringLiteral("DATA PAG."), 18}}));
}

plat::LayoutDocument TFrmImpContasReceberDuplicatasComEndereco::Documento(plat::ClientDataSet& Duplicatas,
                                                                          const TTextosImpDuplicatas& Textos) {
  TPaginaContasReceber p =
      Pagina(Textos, {Vencimento, Numero, Codigo, {QStringLiteral("NOME"), QStringLiteral("CLIENTE"), 50}, Valor, Falta,
                      {QStringLiteral("ENDERECO"), QStringLiteral("ENEDEREÇO"), 45},
                      {QStringLiteral("BAIRRO"), QStringLiteral("BAIRRO"), 25},
                      {QStringLiteral("FONECLIENTE"), QStringLiteral("FONE"), 22},
                      {QStringLiteral("OBS"), QStringLiteral("OBS."), 30}});
  // The ten widths add up to 259, against 165 for the seven of the plain layout, hence the
  // landscape page.
  p.Paisagem = true;
  return DocumentoContasReceber(Duplicatas, p);
}
