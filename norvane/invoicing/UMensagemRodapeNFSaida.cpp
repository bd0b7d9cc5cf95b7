/*
 * Sets up a register form over MENSAGEMNFSAIDA and leaves the record handling to the base class.
 * The constructor describes the table and its key, adds the edits and the combo, then calls
 * FormCreate. One TIPONFSAIDA dataset feeds both the grid's description column and the combo, and
 * AbreTabelasAuxiliares opens it. MontaNFe reads the saved lines as the note's footer when its LEI
 * switch is S.
 */
#include "norvane/invoicing/UMensagemRodapeNFSaida.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"

REGISTRA_FORMULARIO(TFrmMensagemRodapeNFSaida);

TFrmMensagemRodapeNFSaida::TFrmMensagemRodapeNFSaida(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent),
      Tb_Mensagem(TbCadastro()),
      TB_TipoNFSaida(NovoDataSet(QStringLiteral("TB_TipoNFSaida"))) {
  setObjectName(QStringLiteral("FrmMensagemRodapeNFSaida"));
  setCaption(QStringLiteral("Manutenção de Mensagem Nota Fiscal Saìda"));
  TB_TipoNFSaida.SetCommandText(QStringLiteral("SELECT CDTIPONFSAIDA, DESCRICAO FROM TIPONFSAIDA ORDER BY DESCRICAO"));
  // Tiposaida is a lookup, not a column of the table: the row's CDTIPONFSAIDA is matched in
  // TB_TipoNFSaida and its DESCRICAO shown, so the grid gives a name while the table keeps the
  // code.
  Tb_Mensagem.AddLookupField(QStringLiteral("Tiposaida"), QStringLiteral("CDTIPONFSAIDA"), &TB_TipoNFSaida,
                             QStringLiteral("CDTIPONFSAIDA"), QStringLiteral("DESCRICAO"), plat::SqlType::VarChar, 30);
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("MENSAGEMNFSAIDA");
  c.ColunaOrdem = QStringLiteral("CDMSG");
  // MontaNFe reads one message per calculation type, the lowest CDMSG: of messages 4 and 9 for one
  // type, 4 is used.
  c.ColunaChave = QStringLiteral("CDMSG");
  c.TextoObrigatorios = QStringLiteral(" Campos marcados com [ * ] !");
  Configura(c);
  AdicionaEditChave(QStringLiteral("CÓDIGO "));
  Edit_Linha1 = AdicionaEdit(QStringLiteral("Edit_Linha1"), QStringLiteral("MENSAGEM"), QStringLiteral("LINHA1"), 80, true);
  Edit_Linha2 = AdicionaEdit(QStringLiteral("Edit_Linha2"), QString(), QStringLiteral("LINHA2"), 80, false);
  Edit_Linha3 = AdicionaEdit(QStringLiteral("Edit_Linha3"), QString(), QStringLiteral("LINHA3"), 80, false);
  Lkp_TipoSaida = new plat::DBLookupCombo(this);
  Lkp_TipoSaida->setObjectName(QStringLiteral("Lkp_TipoSaida"));
  Lkp_TipoSaida->setToolTip(QStringLiteral("Escolha o Tipo de Cálculo "));
  Lkp_TipoSaida->setDataSource(DtsCadastro);
  Lkp_TipoSaida->setDataField(QStringLiteral("CDTIPONFSAIDA"));
  Lkp_TipoSaida->setLookup(NovaFonte(TB_TipoNFSaida), QStringLiteral("CDTIPONFSAIDA"), QStringLiteral("DESCRICAO"));
  AdicionaControle(QStringLiteral("TIPO DE CÁLCULO NF SAÍDA"), Lkp_TipoSaida, false, 30);
  Grid->setColumns({{QStringLiteral("Tiposaida"), 30, QStringLiteral("TIPO DE CÀLCULO")},
                    {QStringLiteral("LINHA1"), 60, QStringLiteral("TEXTO")}});
  FormCreate();
}

void TFrmMensagemRodapeNFSaida::AbreTabelasAuxiliares() { TB_TipoNFSaida.Open(); }
