/*
 * Builds the registration card of one supplier from its database record and shows it in a modal
 * print preview. The record is read by code, its values are paired with their labels, and the
 * shared card builder does the layout. Only the building step queries the database; the preview
 * works on the finished document.
 */
#include "norvane/purchasing/UImpFichaCadFornecedor.h"

#include <QPrintPreviewDialog>

#include "norvane/core/U_FichaCadastral.h"
#include "platform/db/Connection.h"
#include "platform/print/LayoutOutput.h"
#include "platform/ui/Modal.h"

plat::LayoutDocument TFrmImpFichaCadFornecedor::MontaFicha(plat::Connection& Conexao, int CdFornecedor) {
  const auto f = Conexao.queryOne("SELECT * FROM FORNECEDOR WHERE CDFORNECEDOR = :PCDFORNECEDOR",
                                  {{"PCDFORNECEDOR", CdFornecedor}});
  // An unknown code ends here with the empty card, so the code below can rely on a record being
  // present.
  if (!f) return FichaCadastralVazia();
  const QString empresa = Conexao.scalar("SELECT FIRST 1 NOMEFANTASIA FROM EMPRESA").asString();
  auto valor = [&f](const char* c) { return (*f)[c].asString(); };
  // A null date becomes an invalid QDate, which prints as an empty text further down, so asDate is
  // not called on a null value.
  const QDate cadastro = (*f)["DTCADASTRO"].isNull() ? QDate() : (*f)["DTCADASTRO"].asDate();
  return MontaFichaCadastral(
      empresa, QStringLiteral("Ficha de Fornecedor"),
      {
          {QStringLiteral("Nome:"), valor("NOME")},
          {QStringLiteral("CNPJ / CPF:"), valor("CPF_CNPJ")},
          {QStringLiteral("IE / RG:"), valor("IE_RG")},
          {QStringLiteral("Endereço:"), valor("ENDERECO")},
          {QStringLiteral("Bairro:"), valor("BAIRRO")},
          {QStringLiteral("Cidade:"), valor("CIDADE")},
          {QStringLiteral("CEP:"), CepDaFicha(valor("CEP"))},
          {QStringLiteral("UF:"), valor("UF")},
          {QStringLiteral("Fone:"), TelefoneDaFicha(valor("FONE"))},
          {QStringLiteral("Email:"), valor("EMAIL")},
          {QStringLiteral("Data Cadastro.:"), cadastro.isValid() ? cadastro.toString(QStringLiteral("dd/MM/yyyy")) : QString()},
      });
}

void TFrmImpFichaCadFornecedor::Visualiza(plat::Connection& Conexao, int CdFornecedor, QWidget* Pai) {
  // The document is a local declared before the dialog and so outlives it.
  const plat::LayoutDocument ficha = MontaFicha(Conexao, CdFornecedor);
  QPrintPreviewDialog* previa = plat::LayoutOutput::createPreview(ficha, Pai, QStringLiteral("Ficha Cadastral de Cliente"));
  plat::ShowModal(previa);
  // ShowModal returns once the preview is closed; the dialog is then deleted here, as this
  // function owns it even when Pai is given.
  delete previa;
}
