/*
 * Sets up the vehicle register wholly in its constructor: a settings record tells the base
 * register which table, key, order and in-use query to work with, then the edits and grid columns
 * are added. Tb_veiculosRom is only a reference to the base form's own dataset, so both names
 * reach the same rows.
 */
#include "norvane/sales/UCadVeiculoRomaneio.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"

REGISTRA_FORMULARIO(TFrmCadVeiculoRomaneio);

TFrmCadVeiculoRomaneio::TFrmCadVeiculoRomaneio(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_veiculosRom(TbCadastro()) {
  setObjectName(QStringLiteral("FrmCadVeiculoRomaneio"));
  setCaption(QStringLiteral("Cadastro de Veículos"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("VEICULOROMANEIO");
  c.ColunaOrdem = QStringLiteral("PLACA");
  c.ColunaChave = QStringLiteral("CDVEICULO");
  c.ProcedimentoChave = QStringLiteral("INCREMENTA_VEICULOROMANEIO");
  c.TextoObrigatorios = QStringLiteral("Campos marcados com *");
  // One row is enough to refuse a deletion. The lowest manifest number found goes between prefix
  // and suffix, so manifest 57 gives "Veículo usado no Romaneio Nº 57 !".
  c.ConsultaUso = QStringLiteral("SELECT FIRST 1 CDROMANEIO FROM ROMANEIO WHERE CDVEICULO = :CDVEICULO ORDER BY CDROMANEIO");
  c.ParametroUso = QStringLiteral("CDVEICULO");
  c.CampoNomeUso = QStringLiteral("CDROMANEIO");
  c.PrefixoRecusa = QStringLiteral("Impossível apagar! Veículo usado no Romaneio Nº ");
  c.SufixoRecusa = QStringLiteral(" !");
  Configura(c);
  AdicionaEditChave(QStringLiteral("CÓDIGO"));
  // The mask forces capitals and demands three letters and four digits; its "1" keeps the dash in
  // the stored text, as in ABC-1234.
  EDIT_PLACA = AdicionaEdit(QStringLiteral("EDIT_PLACA"), QStringLiteral("PLACA"), QStringLiteral("PLACA"), 10, true,
                            QStringLiteral(">LLL-0000;1;_"));
  EDIT_BANCO = AdicionaEdit(QStringLiteral("EDIT_BANCO"), QStringLiteral("MODELO"), QStringLiteral("MODELO"), 20, true);
  Edit_Motorista =
      AdicionaEdit(QStringLiteral("Edit_Motorista"), QStringLiteral("MOTORISTA"), QStringLiteral("MOTORISTA"), 50, false);
  // The 9s make the digits optional, so the year may stay blank.
  Edit_Ano = AdicionaEdit(QStringLiteral("Edit_Ano"), QStringLiteral("ANO"), QStringLiteral("ANO"), 6, false,
                          QStringLiteral("9999;0;_"), false);
  DefinePrimeiroCampo(EDIT_BANCO);
  Grid->setColumns({{QStringLiteral("PLACA"), 10, QStringLiteral("PLACA")},
                    {QStringLiteral("MODELO"), 20, QStringLiteral("MODELO")},
                    {QStringLiteral("ANO"), 6, QStringLiteral("ANO")},
                    {QStringLiteral("MOTORISTA"), 40, QStringLiteral("MOTORISTA")}});
  FormCreate();
}
