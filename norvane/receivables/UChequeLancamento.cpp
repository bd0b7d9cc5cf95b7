/*
 * Feeds the shared list-and-post form with what is particular to cheques. The form's constructor
 * takes a finished configuration: two queries with the same columns, one by due date and one by
 * receipt date, the key and number fields, the column sets and the texts. Once the base is built
 * from it, the form runs a first search, and CriaDialogo supplies the cheque version of the
 * posting dialog.
 */
#include "norvane/receivables/UChequeLancamento.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/receivables/UChequeLancarcaixa.h"

namespace {

REGISTRA_FORMULARIO(TFrmChequeLancamento);

// Uncleared cheques of the period with their situation's name.
QString SqlCheques(const char* Data) {
  // One arg() fills both %1 marks, so the period and the order use the same date column. The left
  // join keeps cheques whose situation code has no match.
  return QStringLiteral(
             " SELECT c.*, S.DESCRICAO AS SITUACAO FROM  CHEQUE c LEFT JOIN SITUACAOCHEQUE S ON S.CDSITUACAO ="
             " C.CDSITUACAO WHERE  C.%1 BETWEEN :PDTINICIAL AND :PDTFINAL AND C.COMPENSADO = 'N' ORDER BY C.%1")
      .arg(QLatin1String(Data));
}

TConfiguracaoItensALancar ConfiguracaoCheques() {
  TConfiguracaoItensALancar c;
  c.Tipo = TTipoItemCaixa::Cheque;
  c.Caption = QStringLiteral("CHEQUES A LANÇAR");
  c.SqlVencimento = SqlCheques("DATAVENCIMENTO");
  c.SqlRecebimento = SqlCheques("DATARECEBIMENTO");
  c.CampoChave = QStringLiteral("CDCHEQUE");
  c.CampoNumero = QStringLiteral("NUMERO");
  c.ColunasDialogo = {{QStringLiteral("DATAVENCIMENTO"), 10, QStringLiteral("DT VENC")},
                      {QStringLiteral("DATARECEBIMENTO"), 10, QStringLiteral("DT REC")},
                      {QStringLiteral("NUMERO"), 8, QStringLiteral("N.CHEQUE")},
                      {QStringLiteral("CONTA"), 8, QStringLiteral("CONTA")},
                      {QStringLiteral("AGENCIA"), 8, QStringLiteral("AGENCIA")},
                      {QStringLiteral("VALOR"), 12, QStringLiteral("VALOR")},
                      {QStringLiteral("PORTADOR"), 25, QStringLiteral("PORTADOR")},
                      {QStringLiteral("EMITENTE"), 25, QStringLiteral("EMITENTE")}};
  // Copied before SITUACAO is added, so the dialog has eight columns and the list nine.
  c.Colunas = c.ColunasDialogo;
  c.Colunas.push_back({QStringLiteral("SITUACAO"), 15, QStringLiteral("SITUAÇÃO")});
  c.SalvaMarcasTodos = true;
  c.PermiteApagar = true;
  c.TextoLancar = QStringLiteral("Lançar Cheques Selecionados");
  c.TituloDialogo = QStringLiteral("LANÇAR CHEQUES NO CAIXA");
  c.EscolheTipoSaida = true;
  return c;
}

}  // namespace

TFrmChequeLancamento::TFrmChequeLancamento(plat::Connection* Conexao, QWidget* parent)
    : TFrmItensALancar(ConfiguracaoCheques(), Conexao, parent) {
  setObjectName(QStringLiteral("FrmChequeLancamento"));
  LocalizarClick();
}

// The new dialog receives this form as its list.
TFrmLancarItensCaixa* TFrmChequeLancamento::CriaDialogo() { return new TFrmChequeLancarcaixa(*this); }
