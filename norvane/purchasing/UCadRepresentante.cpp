/*
 * Builds the maintenance window of the REPRESENTANTE table on the shared register base. The
 * constructor fills one configuration with the table, order, key and delete check, hands it to
 * Configura, then adds the edit controls and the grid columns and ends with FormCreate. Inserting
 * runs the base's step first and then dates the new record.
 */
#include "norvane/purchasing/UCadRepresentante.h"

#include <QDate>

#include "norvane/core/U_FabricaFormularios.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/EditMask.h"
#include "platform/ui/Panel.h"

REGISTRA_FORMULARIO(TFrmCadRepresentante);

TFrmCadRepresentante::TFrmCadRepresentante(plat::Connection* Conexao, QWidget* parent) : TFrmCadastroBase(Conexao, parent) {
  setObjectName(QStringLiteral("FrmCadRepresentante"));
  setCaption(QStringLiteral("Manutenção do Cadastro de Representante"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("REPRESENTANTE");
  c.ColunaOrdem = QStringLiteral("NOME");
  c.ColunaChave = QStringLiteral("CDREPRESENTANTE");
  c.ProcedimentoChave = QStringLiteral("INCREMENTA_REPRESENTANTE");
  c.TextoObrigatorios = QStringLiteral("Nome");
  // The refusal names no supplier: the query gives an empty text for the first one found.
  c.ConsultaUso = QStringLiteral(
      "SELECT FIRST 1 CAST('' AS VARCHAR(1)) AS NADA FROM FORNECEDOR WHERE CDREPRESENTANTE = :CODIGO");
  // Repeats the alias NADA that the query gives its only column; the two must be renamed together.
  c.CampoNomeUso = QStringLiteral("NADA");
  c.PrefixoRecusa = QStringLiteral("Impossível apagar! Existe fornecedor com este representante!");
  Configura(c);
  AdicionaEditChave(QStringLiteral("CÓDIGO"));
  AdicionaEdit(QStringLiteral("Edit_Nome"), QStringLiteral("NOME"), QStringLiteral("NOME"), 50, true);
  AdicionaEdit(QStringLiteral("Edit_Fone"), QStringLiteral("TELEFONE"), QStringLiteral("FONE"), 20, false,
               plat::PhoneMask(false));
  AdicionaEdit(QStringLiteral("Edit_Cel"), QStringLiteral("CELULAR"), QStringLiteral("CEL"), 20, false,
               plat::PhoneMask(false));
  // The date control is created and bound to its field by hand, because AdicionaControle receives
  // only a caption and a finished control.
  auto* data = new plat::DBDateEdit(Painel_Dados);
  data->setObjectName(QStringLiteral("Edit_DtInicio"));
  data->setDataSource(DtsCadastro);
  data->setDataField(QStringLiteral("DTINICIO"));
  AdicionaControle(QStringLiteral("DATA CADASTRO"), data, false);
  Grid->setColumns({{QStringLiteral("NOME"), 40, QStringLiteral("NOME")},
                    {QStringLiteral("FONE"), 14, QStringLiteral("TELEFONE")},
                    {QStringLiteral("CEL"), 14, QStringLiteral("CELULAR")},
                    {QStringLiteral("DTINICIO"), 10, QStringLiteral("DATA CADASTRO")}});
  FormCreate();
}

void TFrmCadRepresentante::AdicionarClick() {
  TFrmCadastroBase::AdicionarClick();
  // Written after the base's insert so that today's date lands in the new record and not in the
  // one that was current before it.
  TbCadastro().FieldByName(QStringLiteral("DTINICIO")).SetAsDate(QDate::currentDate());
}
