/*
 * Holds the variables through which the product picker and its callers exchange inputs and
 * answers, and runs the picker for a plain choice. The results are shared by the whole program, so
 * a caller must copy what it needs before another choice overwrites them.
 */
#include "norvane/customers_products/U_ContratoEscolheProduto.h"

#include <QPointer>
#include <QWidget>

#include "norvane/core/U_FabricaFormularios.h"
#include "platform/ui/Modal.h"

int ModoEntradaProduto = 0;
int CdProdutoAtual = 0;
int LinhaEstoqueMedio = 0;
int PermiteEstoqueMedio = 0;
int TipoEstoqueVendaDefinido = 0;
bool GradePelaVendaRapida = false;

int CdProdutoEscolhido = 0;
QString DescProdutoEscolhido;
QString NumOriginalProdutoEscolhido;
plat::Decimal PrecoVendaProdutoEscolhido;
plat::Decimal PrecoCustoProdutoEscolhido;
plat::Decimal PrecoCustoMedioProdutoEscolhido;
plat::Decimal PrecoMinimoProdutoEscolhido;
plat::Decimal PrecoCompradoProdutoEscolhido;
plat::Decimal EstoqueProdutoEscolhido;
plat::Decimal EstMedioProdutoEscolhido;
QString LocalizacaoProdutoEscolhido;
QString UnidadeProdutoEscolhido;
QString AgrupamentoProdutoEscolhido;
QString ImobilizadoProdutoEscolhido;
QString UsoEConsumoProdutoEscolhido;
plat::Decimal PesoBrutoProdutoEscolhido;
plat::Decimal PesoLiqProdutoEscolhido;
int CdGradeEscolhida = 0;
QString GradeProdutoEscolhido;
QString NumOriginalGradeEscolhida;

// A result added to this contract must also be reset here, or its old value would survive a
// cancel.
void LimpaResultadoEscolhaProduto() {
  CdProdutoEscolhido = 0;
  CdGradeEscolhida = 0;
  ProdutoSimilarEscolhido = 0;
  for (QString* texto : {&DescProdutoEscolhido, &NumOriginalProdutoEscolhido, &LocalizacaoProdutoEscolhido,
                         &UnidadeProdutoEscolhido, &AgrupamentoProdutoEscolhido, &ImobilizadoProdutoEscolhido,
                         &UsoEConsumoProdutoEscolhido, &GradeProdutoEscolhido, &NumOriginalGradeEscolhida})
    texto->clear();
  for (plat::Decimal* valor : {&PrecoVendaProdutoEscolhido, &PrecoCustoProdutoEscolhido, &PrecoCustoMedioProdutoEscolhido,
                               &PrecoMinimoProdutoEscolhido, &PrecoCompradoProdutoEscolhido, &EstoqueProdutoEscolhido,
                               &EstMedioProdutoEscolhido, &PesoBrutoProdutoEscolhido, &PesoLiqProdutoEscolhido})
    *valor = plat::Decimal();
}

void IniciaEscolhaProduto() {
  LimpaResultadoEscolhaProduto();
  // The other input switches are left alone, because callers set them before the dialog is
  // created.
  ModoEntradaProduto = 0;
}

int EscolheProdutoPeloSeletor() {
  const QString classe = QStringLiteral("TFrmEscolheProduto");
  // The QPointer turns null if the widget is destroyed, so it never dangles after the dialog frees
  // itself.
  QPointer<QWidget> picker = Formulario(classe);
  if (!picker) picker = CriaFormulario(classe);
  if (!picker) {
    AvisaFormularioIndisponivel(classe);
    return 0;
  }
  // A dialog that already exists does not go through its creation reset again. Without this line,
  // cancelling it could return the product of an earlier choice.
  CdProdutoEscolhido = 0;
  plat::ShowModal(picker);
  // The answer is read from the global, since the picker may no longer exist here.
  return CdProdutoEscolhido;
}
