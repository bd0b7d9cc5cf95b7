/*
 * Sets up the fiscal operation code register on the generic register base: the constructor passes
 * the table, the refusal texts, the controls and the grid columns as configuration, and FormCreate
 * then starts the form. AbreTabelasAuxiliares loads the two fixed lists and the catalogue combo.
 * Picking a catalogue line during an edit copies its code and description into the current row.
 * The saving itself stays in the base class; the override here only decides where the cursor goes
 * afterwards.
 */
#include "norvane/customers_products/UCadCFOP.h"

#include <QComboBox>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/U_CadastrosAuxiliares.h"
#include "norvane/purchasing/U_CadastrosCompras.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"

REGISTRA_FORMULARIO(TFrmCadCFOP);

const QString MensagemCFOPJaCadastrado = QStringLiteral("Este CFOP já está cadastrado no Banco de Dados!!!");

// Tb_CFOP is the base class's own data set under another name, so a change made through either
// reaches the same row.
TFrmCadCFOP::TFrmCadCFOP(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent),
      Tb_CFOP(TbCadastro()),
      Dts_CFOP(DtsCadastro),
      Tb_IMPORTACFOP(NovoDataSet(QStringLiteral("Tb_IMPORTACFOP"))),
      Tb_Tipos(NovoDataSet(QStringLiteral("Tb_Tipos"))),
      Tb_SimNao(NovoDataSet(QStringLiteral("Tb_SimNao"))) {
  setObjectName(QStringLiteral("FrmCadCFOP"));
  setCaption(QStringLiteral("Manutenção do CFOP"));
  Tb_IMPORTACFOP.SetCommandText(QStringLiteral("select * from IMPORTACFOP order by CODIGO"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("CFOP");
  c.ColunaOrdem = QStringLiteral("CFOP");
  c.ColunaChave = QStringLiteral("CDCFOP");
  c.TextoObrigatorios = QStringLiteral("Campos marcados com *");
  c.MensagemRecusaGravacao = MensagemCFOPJaCadastrado;
  // The purchase invoices name the code by its key; without them (no purchasing in this database)
  // only the database's keys guard the codes.
  if (TabelaExiste(*this->Conexao(), QStringLiteral("NOTACOMPRA"))) {
    c.ConsultaUso = QStringLiteral("SELECT NUMNOTA FROM NOTACOMPRA WHERE CDCFOP = :CDCFOP");
    c.ParametroUso = QStringLiteral("CDCFOP");
    c.CampoParametroUso = QStringLiteral("CDCFOP");
    c.CampoNomeUso = QStringLiteral("NUMNOTA");
    c.PrefixoRecusa = QStringLiteral("IMPOSSIVEL APAGAR! a nota nº ");
    c.SeparadorRecusa = QString(2, QChar(13));
    c.SufixoRecusa = QStringLiteral(" Está vinculada a este CFOP!");
  }
  Configura(c);

  Edit_CFOP = AdicionaEdit(QStringLiteral("Edit_CFOP"), QStringLiteral("CFOP"), QStringLiteral("CFOP"), 6, true);
  Edit_Descricao = AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("DESCRICAO"), 80, false);
  Cbox_Tipo = ListaDoCampo(this, QStringLiteral("Cbox_Tipo"), DtsCadastro, QStringLiteral("TIPO"), NovaFonte(Tb_Tipos));
  AdicionaControle(QStringLiteral("TIPO"), Cbox_Tipo, false, 15);
  Cbox_Isento = ListaDoCampo(this, QStringLiteral("Cbox_Isento"), DtsCadastro, QStringLiteral("ISENTO"), NovaFonte(Tb_SimNao));
  AdicionaControle(QStringLiteral("ISENTO"), Cbox_Isento, false, 8);
  lkp_importacfop = new QComboBox(this);
  lkp_importacfop->setObjectName(QStringLiteral("lkp_importacfop"));
  lkp_importacfop->setToolTip(QStringLiteral("Click aqui para ver CFOP existentes"));
  AdicionaControle(QStringLiteral("Importação de CFOP"), lkp_importacfop, false, 60);
  // activated comes only from a choice made by the user, so refilling the combo in
  // AbreTabelasAuxiliares does not start a copy into the row.
  connect(lkp_importacfop, QOverload<int>::of(&QComboBox::activated), this, [this](int) { lkp_importacfopCloseUp(); });
  Grid->setColumns({{QStringLiteral("CFOP"), 8, QStringLiteral("CFOP *")},
                    {QStringLiteral("DESCRICAO"), 50, QStringLiteral("DESCRIÇÃO *")},
                    {QStringLiteral("TIPO"), 6, QStringLiteral("TIPO *")},
                    {QStringLiteral("ISENTO"), 6, QStringLiteral("ISENTO *"), true}});
  // Comes last because AbreTabelasAuxiliares uses lkp_importacfop and the list data sets, which
  // have to exist before the lists are loaded.
  FormCreate();
}

void TFrmCadCFOP::AbreTabelasAuxiliares() {
  PreencheListaFixa(Tb_Tipos, {{QStringLiteral("E"), QStringLiteral("ENTRADA")},
                               {QStringLiteral("S"), QStringLiteral("SAIDA")},
                               {QStringLiteral("F"), QStringLiteral("FATURAMENTO")},
                               {QStringLiteral("D"), QStringLiteral("DEVOLUÇÃO")}});
  PreencheListaFixa(Tb_SimNao, {{QStringLiteral("S"), QStringLiteral("SIM")}, {QStringLiteral("N"), QStringLiteral("NÃO")}});
  Tb_IMPORTACFOP.Close();
  Tb_IMPORTACFOP.Open();
  // Clearing first keeps a second load from doubling the lines. The blank line then holds index 0,
  // which lkp_importacfopCloseUp takes as no choice.
  lkp_importacfop->clear();
  lkp_importacfop->addItem(QString());
  for (Tb_IMPORTACFOP.First(); !Tb_IMPORTACFOP.Eof(); Tb_IMPORTACFOP.Next()) {
    const QString codigo = Tb_IMPORTACFOP.FieldByName(QStringLiteral("CODIGO")).AsString();
    // The code also travels as item data, so the text need not be parsed: 5102 with description
    // VENDA shows "5102 - VENDA" and carries "5102".
    lkp_importacfop->addItem(codigo + QStringLiteral(" - ") + Tb_IMPORTACFOP.FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                             codigo);
  }
}

void TFrmCadCFOP::lkp_importacfopCloseUp() {
  const int i = lkp_importacfop->currentIndex();
  // Covers both the blank line (0) and no selection (-1); outside an edit there is no row to write
  // to.
  if (i <= 0 || !Editando()) return;
  const QString codigo = lkp_importacfop->itemData(i).toString();
  // Locate also moves the catalogue to the chosen row, which is where DESCRICAO is read from.
  if (Tb_IMPORTACFOP.Locate(QStringLiteral("CODIGO"), codigo.toInt())) {
    Tb_CFOP.FieldByName(QStringLiteral("CFOP")).SetAsString(codigo);
    Tb_CFOP.FieldByName(QStringLiteral("DESCRICAO")).SetValue(Tb_IMPORTACFOP.FieldByName(QStringLiteral("DESCRICAO")).AsValue());
  }
  // Back on the blank line, the same catalogue entry can be picked again; setting the index by
  // code does not emit activated.
  lkp_importacfop->setCurrentIndex(0);
}

void TFrmCadCFOP::GravarClick() {
  TFrmCadastroBase::GravarClick();
  // A refused code stays in edit: the cursor goes back to it for the correction.
  if (Editando() && !ControleVazio(Edit_CFOP)) Edit_CFOP->setFocus();
}
