/*
 * Splits one freight among invoices typed into an in-memory table. Bt_CalcularClick posts the row
 * being typed, collects the totals in row order, lets DivideFreteEntreNotas work out the shares
 * and writes them back in that same order. The AfterPost handler removes rows that cannot take
 * part, and removendo_ silences it during the form's own deletes and posts. formKeyDown makes
 * Enter walk through the cells and open the next row.
 */
#include "norvane/purchasing/UDivideFreteNota.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/purchasing/URegrasEntrada.h"
#include "norvane/purchasing/U_CadastrosCompras.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"

TFrmDivideFreteNota::TFrmDivideFreteNota(QWidget* parent) : plat::Form(parent), Tb_Notas(nullptr, QStringLiteral("Tb_Notas")) {
  setObjectName(QStringLiteral("FrmDivideFreteNota"));
  setCaption(QStringLiteral("Divisão de Fretes por Nota"));
  resize(480, 380);
  setKeyPreview(true);
  Tb_Notas.AddFieldDef(QStringLiteral("NUMNOTA"), plat::SqlType::VarChar, 6);
  Tb_Notas.AddFieldDef(QStringLiteral("VALORTOTALNOTA"), plat::SqlType::Decimal, 15, 2);
  Tb_Notas.AddFieldDef(QStringLiteral("VALORFRETE"), plat::SqlType::Decimal, 15, 2);
  Tb_Notas.AddFieldDef(QStringLiteral("CDNOTACOMPRA"), plat::SqlType::Integer);
  Tb_Notas.CreateDataSet();
  Tb_Notas.OnNewRecord = [](plat::ClientDataSet& d) { d.FieldByName(QStringLiteral("CDNOTACOMPRA")).SetAsInteger(1); };
  // A row without a number, or with a total of 0 or less, goes when posted.
  Tb_Notas.AfterPost = [this](plat::ClientDataSet& d) {
    // Bt_CalcularClick raises this flag too while it writes the shares: a delete from here would
    // shift the rows under its loop.
    if (removendo_) return;
    if (d.FieldByName(QStringLiteral("NUMNOTA")).AsString().trimmed().isEmpty() ||
        d.FieldByName(QStringLiteral("VALORTOTALNOTA")).AsDecimal() <= 0) {
      removendo_ = true;
      d.Delete();
      removendo_ = false;
    }
  };
  auto* l = new QVBoxLayout(this);
  fonte_ = new plat::DataSource(&Tb_Notas, this);
  Grid_Notas = new plat::StandardDBGrid(this);
  Grid_Notas->setObjectName(QStringLiteral("Grid_Notas"));
  Grid_Notas->setDataSource(fonte_);
  Grid_Notas->setColumns({{QStringLiteral("NUMNOTA"), 8, QStringLiteral("Nº NOTA")},
                          {QStringLiteral("VALORTOTALNOTA"), 12, QStringLiteral("VALOR NOTA")},
                          {QStringLiteral("VALORFRETE"), 12, QStringLiteral("VALOR FRETE")}});
  Grid_Notas->setCellEditing(true);
  Grid_Notas->setCellReadOnly(QStringLiteral("VALORFRETE"));
  // Only the total is filtered; the invoice number accepts whatever is typed.
  Grid_Notas->setCellKeyFilter([](const QString& campo, QString& texto) {
    return campo != QStringLiteral("VALORTOTALNOTA") || TeclaNumericaCompra(texto);
  });
  l->addWidget(Grid_Notas, 1);
  auto* f = new QFormLayout;
  Edit_ValorFrete = new QLineEdit(this);
  Edit_ValorFrete->setObjectName(QStringLiteral("Edit_ValorFrete"));
  f->addRow(QStringLiteral("VALOR TOTAL DO FRETE"), Edit_ValorFrete);
  Bt_Calcular = new QPushButton(QStringLiteral(" &Calcular"), this);
  Bt_Calcular->setObjectName(QStringLiteral("Bt_Calcular"));
  f->addRow(Bt_Calcular);
  l->addLayout(f);
  connect(Bt_Calcular, &QPushButton::clicked, this, [this] { Bt_CalcularClick(); });
}

TFrmDivideFreteNota::~TFrmDivideFreteNota() = default;

void TFrmDivideFreteNota::Bt_CalcularClick() {
  // The cell editor is closed before the post so that its text reaches the row. The post may then
  // remove that row through AfterPost, which has to happen before the totals are collected.
  Grid_Notas->closeCellEditor();
  if (EstaEditando(Tb_Notas)) Tb_Notas.Post();
  const plat::Decimal frete = TextoParaValor(Edit_ValorFrete->text());
  std::vector<plat::Decimal> valores;
  for (Tb_Notas.First(); !Tb_Notas.Eof(); Tb_Notas.Next())
    valores.push_back(Tb_Notas.FieldByName(QStringLiteral("VALORTOTALNOTA")).AsDecimal());
  // The shares are matched by position: partes[0] goes to the first row, partes[1] to the second.
  // Both loops therefore have to meet the same rows in the same order, and partes needs as many
  // entries as valores.
  const std::vector<plat::Decimal> partes = DivideFreteEntreNotas(valores, frete);
  std::size_t i = 0;
  removendo_ = true;
  for (Tb_Notas.First(); !Tb_Notas.Eof(); Tb_Notas.Next()) {
    Tb_Notas.Edit();
    Tb_Notas.FieldByName(QStringLiteral("VALORFRETE")).SetAsDecimal(partes[i++]);
    Tb_Notas.Post();
  }
  removendo_ = false;
  Tb_Notas.First();
}

void TFrmDivideFreteNota::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
    return;
  }
  if (Key.isEnter() && !Key.ctrl() && Grid_Notas->hasFocusInGrid()) {
    Key.handled = true;
    Grid_Notas->closeCellEditor();
    const int coluna = Grid_Notas->currentIndex().column();
    // From the number Enter goes on to the total; from column 1 or 2 it finishes the row and
    // starts another. Posting before Append lets AfterPost drop an incomplete row first. The row
    // index is held at 0 or above in case the data set reports no displayed row.
    if (coluna >= 1) {
      if (EstaEditando(Tb_Notas)) Tb_Notas.Post();
      Tb_Notas.Append();
      Grid_Notas->setCurrentIndex(Grid_Notas->model()->index(std::max(0, Tb_Notas.DisplayCurrentRow()), 0));
    } else {
      Grid_Notas->moveToNextColumn();
    }
    Grid_Notas->setFocus();
  }
}
