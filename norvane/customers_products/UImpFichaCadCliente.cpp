/*
 * Builds a customer's record sheet from one CLIENTE row and shows it in a modal preview.
 * MontaFicha reads the data and formats it to text before the drawing functions are set up, so
 * these work on captured copies and not on the query result. Visualiza wraps it with the preview
 * and owns the dialog for the length of the call.
 */
#include "norvane/customers_products/UImpFichaCadCliente.h"

#include <QPrintPreviewDialog>

#include "norvane/core/U_Biblioteca.h"
#include "platform/db/Connection.h"
#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"
#include "platform/print/LayoutOutput.h"
#include "platform/ui/Modal.h"

namespace {

const plat::LayoutFont kRotuloFicha{QStringLiteral("Arial"), 10, true};
const plat::LayoutFont kValorFicha{QStringLiteral("Arial"), 10};
constexpr double kAlturaLinha = 7.0;
constexpr double kInicioValor = 38.0;
constexpr double kAlturaObs = 70.0;

// The postal code kept as its eight digits, shown 99999-999.
QString CepDaFicha(const QString& Cep) {
  // "01310100" becomes "01310-100". Text of another length, or with a non-digit in it, comes back
  // unchanged, so a code already typed with its hyphen is not split again.
  return Cep.size() == 8 && EhNumerico(Cep) ? Cep.left(5) + QLatin1Char('-') + Cep.mid(5) : Cep;
}

}  // namespace

plat::LayoutDocument TFrmImpFichaCadCliente::MontaFicha(plat::Connection& Conexao, int CdCliente, const QString& Fone) {
  const auto c = Conexao.queryOne(
      "SELECT NOME, CPF_CNPJ, IE, ENDERECO, BAIRRO, CIDADE, CEP, ESTADO, EMAIL, DTCADASTRO, OBS FROM CLIENTE "
      "WHERE CDCLIENTE = :PCDCLIENTE",
      {{"PCDCLIENTE", CdCliente}});
  plat::BandedReport ficha(plat::PageSetup::a4().withMargins(15, 12, 15, 12));
  // Returns before the company is read, with a document that carries just the page setup.
  if (!c) return plat::LayoutDocument(ficha.setup());
  const QString empresa = Conexao.scalar("SELECT FIRST 1 NOMEFANTASIA FROM EMPRESA").asString();
  auto texto = [&c](const char* coluna) { return (*c)[coluna].isNull() ? QString() : (*c)[coluna].asString(); };
  const QDate cadastro = (*c)["DTCADASTRO"].isNull() ? QDate() : (*c)["DTCADASTRO"].asDate();
  // Only a number of at least 10 characters, all digits, goes through FormataTelefone below; a
  // shorter one, or one typed with punctuation, prints as it was given, trimmed.
  const QString fone = Fone.trimmed();
  const std::vector<std::pair<QString, QString>> campos = {
      {QStringLiteral("Nome:"), texto("NOME")},
      {QStringLiteral("CNPJ / CPF:"), texto("CPF_CNPJ")},
      {QStringLiteral("IE / RG:"), texto("IE")},
      {QStringLiteral("Endereço:"), texto("ENDERECO")},
      {QStringLiteral("Bairro:"), texto("BAIRRO")},
      {QStringLiteral("Cidade:"), texto("CIDADE")},
      {QStringLiteral("CEP:"), CepDaFicha(texto("CEP"))},
      {QStringLiteral("UF:"), texto("ESTADO")},
      {QStringLiteral("Fone:"), fone.size() >= 10 && EhNumerico(fone) ? FormataTelefone(fone) : fone},
      {QStringLiteral("Email:"), texto("EMAIL")},
      {QStringLiteral("Data Cadastro.:"), cadastro.isValid() ? cadastro.toString(QStringLiteral("dd/MM/yyyy")) : QString()},
  };
  const QString obs = texto("OBS");

  ficha.pageHeader.heightMm = 12;
  ficha.pageHeader.draw = [empresa](plat::LayoutCanvas& p, const plat::BandInfo& b) {
    p.text({0, 6}, empresa, kRotuloFicha.sized(12));
    p.horizontalLine(0, b.widthMm, 10);
  };
  // With the 11 fields this is 22 + 7 * 11 + 70 = 169 mm. The height follows the number of fields,
  // so adding one needs no change here.
  ficha.title.heightMm = 22 + kAlturaLinha * double(campos.size()) + kAlturaObs;
  ficha.title.draw = [campos, obs](plat::LayoutCanvas& p, const plat::BandInfo& b) {
    p.text({b.widthMm / 2, 8}, QStringLiteral("Ficha do Cliente"), kRotuloFicha.sized(14), plat::HAlign::Center);
    double y = 20;
    for (const auto& [rotulo, valor] : campos) {
      p.text({0, y}, rotulo, kRotuloFicha);
      p.text({kInicioValor, y}, valor, kValorFicha);
      y += kAlturaLinha;
    }
    // The notes, as many lines as they take within their area.
    p.text({0, y}, QStringLiteral("Obs:"), kRotuloFicha);
    // After the 11 fields y is 20 + 77 = 97, so the notes box runs from 93 to 163 mm, inside the
    // 169 mm band. Wrapping is needed because OBS is free text that can be wider than the line.
    plat::TextOptions quebra;
    quebra.wrap = true;
    p.textBox(QRectF(kInicioValor, y - 4, b.widthMm - kInicioValor, kAlturaObs), obs, kValorFicha, quebra);
  };
  return ficha.build();
}

void TFrmImpFichaCadCliente::Visualiza(plat::Connection& Conexao, int CdCliente, const QString& Fone, QWidget* Pai) {
  // A local that lives until the function ends, so the document is still there while the modal
  // preview runs.
  const plat::LayoutDocument ficha = MontaFicha(Conexao, CdCliente, Fone);
  QPrintPreviewDialog* previa = plat::LayoutOutput::createPreview(ficha, Pai, QStringLiteral("Ficha Cadastral de Cliente"));
  plat::ShowModal(previa);
  // Deleted here even when Pai is its parent, so that repeated previews do not pile up under a
  // long-lived window.
  delete previa;
}
