#include "norvane/purchasing/UImpFichaCadFornecedor.h"

#include <QPrintPreviewDialog>

#include "norvane/core/U_Biblioteca.h"
#include "platform/db/Connection.h"
#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"
#include "platform/print/LayoutOutput.h"
#include "platform/ui/Modal.h"

namespace {

const plat::LayoutFont kRotulo{QStringLiteral("Arial"), 10, true};
const plat::LayoutFont kValor{QStringLiteral("Arial"), 10};
constexpr double kLinhaMm = 7.0;
constexpr double kColunaValorMm = 38.0;

QString Cep(const QString& Digitos) { return Digitos.size() == 8 ? Digitos.left(5) + QLatin1Char('-') + Digitos.mid(5) : Digitos; }

}  // namespace

plat::LayoutDocument TFrmImpFichaCadFornecedor::MontaFicha(plat::Connection& Conexao, int CdFornecedor) {
  const auto f = Conexao.queryOne("SELECT * FROM FORNECEDOR WHERE CDFORNECEDOR = :PCDFORNECEDOR",
                                  {{"PCDFORNECEDOR", CdFornecedor}});
  plat::BandedReport relatorio(plat::PageSetup::a4().withMargins(15, 12, 15, 12));
  if (!f) return plat::LayoutDocument(relatorio.setup());
  const QString empresa = Conexao.scalar("SELECT FIRST 1 NOMEFANTASIA FROM EMPRESA").asString();
  auto valor = [&f](const char* c) { return (*f)[c].asString(); };
  const QDate cadastro = (*f)["DTCADASTRO"].isNull() ? QDate() : (*f)["DTCADASTRO"].asDate();
  const QString fone = valor("FONE");
  const std::vector<std::pair<QString, QString>> linhas = {
      {QStringLiteral("Nome:"), valor("NOME")},
      {QStringLiteral("CNPJ / CPF:"), valor("CPF_CNPJ")},
      {QStringLiteral("IE / RG:"), valor("IE_RG")},
      {QStringLiteral("Endereço:"), valor("ENDERECO")},
      {QStringLiteral("Bairro:"), valor("BAIRRO")},
      {QStringLiteral("Cidade:"), valor("CIDADE")},
      {QStringLiteral("CEP:"), Cep(valor("CEP"))},
      {QStringLiteral("UF:"), valor("UF")},
      {QStringLiteral("Fone:"), fone.size() >= 10 && EhNumerico(fone) ? FormataTelefone(fone) : fone},
      {QStringLiteral("Email:"), valor("EMAIL")},
      {QStringLiteral("Data Cadastro.:"), cadastro.isValid() ? cadastro.toString(QStringLiteral("dd/MM/yyyy")) : QString()},
  };

  relatorio.pageHeader.heightMm = 12;
  relatorio.pageHeader.draw = [empresa](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.text({0, 6}, empresa, kRotulo.sized(12));
    c.horizontalLine(0, b.widthMm, 10);
  };
  relatorio.title.heightMm = 16 + kLinhaMm * double(linhas.size()) + 60;
  relatorio.title.draw = [linhas](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.text({b.widthMm / 2, 8}, QStringLiteral("Ficha de Fornecedor"), kRotulo.sized(14), plat::HAlign::Center);
    double y = 20;
    for (const auto& [rotulo, texto] : linhas) {
      c.text({0, y}, rotulo, kRotulo);
      c.text({kColunaValorMm, y}, texto, kValor);
      y += kLinhaMm;
    }
    // The remarks are written by hand.
    y += 4;
    c.text({0, y}, QStringLiteral("Obs.:"), kRotulo);
    for (int i = 0; i < 5; ++i) c.horizontalLine(12, b.widthMm, y + 1 + i * 9.0);
  };
  return relatorio.build();
}

void TFrmImpFichaCadFornecedor::Visualiza(plat::Connection& Conexao, int CdFornecedor, QWidget* Pai) {
  const plat::LayoutDocument ficha = MontaFicha(Conexao, CdFornecedor);
  QPrintPreviewDialog* previa = plat::LayoutOutput::createPreview(ficha, Pai, QStringLiteral("Ficha Cadastral de Cliente"));
  plat::ShowModal(previa);
  delete previa;
}
