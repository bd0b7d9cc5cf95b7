/*
 * Maintains the payment forms in FORMAPAG on top of the shared register form, and holds the rules
 * that a form's description, type letters and posting account must meet together. The constructor
 * configures the base, links the list of accounts to both a lookup field and a combo, and builds
 * the controls. On saving, GravarClick passes the current values to ConfereFormaPag and turns its
 * answer into a message or a save. The rules themselves touch neither the screen nor the database.
 */
#include "norvane/receivables/UCadFormaPag.h"

#include <QHBoxLayout>
#include <QLabel>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Panel.h"

REGISTRA_FORMULARIO(TFrmCadFormaPag);

// Returns the first rule broken, so the order decides which message the user sees: description,
// then account, then letters. For example, "CZ" without an account gives FaltaConta, and only once
// an account is chosen does it give TipoInvalido. "DX" passes without an account, "DC" needs one,
// and an empty type passes only with one. The comparison is case-sensitive, so a lower-case "d" is
// invalid.
TRecusaFormaPag ConfereFormaPag(const QString& Descricao, const QString& Tipo, bool TemConta) {
  if (Descricao.isEmpty()) return TRecusaFormaPag::DescricaoVazia;
  if (Tipo.contains(QLatin1Char('C')) && !TemConta) return TRecusaFormaPag::FaltaConta;
  if (Tipo.isEmpty() && !TemConta) return TRecusaFormaPag::FaltaConta;
  // Each letter by itself: repeated letters pass, anything else (a blank included) does not.
  for (QChar letra : Tipo)
    if (!QStringLiteral("DXNC").contains(letra)) return TRecusaFormaPag::TipoInvalido;
  return TRecusaFormaPag::Nenhuma;
}

TFrmCadFormaPag::TFrmCadFormaPag(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent),
      Tb_FormaPag(TbCadastro()),
      Dts_FormaPag(DtsCadastro),
      TB_CONTA_Movimento(NovoDataSet(QStringLiteral("TB_CONTA_Movimento"))) {
  setObjectName(QStringLiteral("FrmCadFormaPag"));
  setCaption(QStringLiteral("Cadastro de Forma de Pagamento"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("FORMAPAG");
  c.ColunaOrdem = QStringLiteral("DESCRICAO");
  c.ColunaChave = QStringLiteral("CDFORMAPAG");
  c.ProcedimentoChave = QStringLiteral("INCREMENTA_FORMAPAG");
  c.TextoObrigatorios = QStringLiteral("Campos marcados com *");
  c.ConsultaUso = QStringLiteral("SELECT CDFORMAPAG FROM PEDIDOVENDA WHERE CDFORMAPAG = :cdformapag");
  // Has to name the same parameter as the query in ConsultaUso above.
  c.ParametroUso = QStringLiteral("cdformapag");
  c.CampoNomeUso.clear();
  c.PrefixoRecusa = QStringLiteral("Impossível apagar! Existe algum pagamento cadastrado nessa forma de pagamento!");
  c.PerguntaDelecao = QStringLiteral("Deseja realmente deletar o registro ?");
  Configura(c);

  // The level-1 accounts, and the account's name beside each form.
  TB_CONTA_Movimento.SetCommandText(
      QStringLiteral("SELECT NUMCONTA, NOME, NOME || '  (' || NUMCONTA || ')' AS NOMENUMERO FROM CONTA ORDER BY NOME"));
  Dts_Conta_Movimento = NovaFonte(TB_CONTA_Movimento);
  // Matches CDCONTA_LANCA with NUMCONTA and yields NOME. With an account 12 named VENDAS, a form
  // holding 12 gets VENDAS in contaLanca, while the combo below shows "VENDAS  (12)" from
  // NOMENUMERO.
  Tb_FormaPag.AddLookupField(QStringLiteral("contaLanca"), QStringLiteral("CDCONTA_LANCA"), &TB_CONTA_Movimento,
                             QStringLiteral("NUMCONTA"), QStringLiteral("NOME"), plat::SqlType::VarChar, 40);

  Edit_Codigo = AdicionaEditChave(QStringLiteral("CÓDIGO"));
  EDIT_FORMAPAG = AdicionaEdit(QStringLiteral("EDIT_FORMAPAG"), QStringLiteral("DESCRIÇÃO DA FORMA DE PAGAMENTO"),
                               QStringLiteral("DESCRICAO"), 20, true);
  // Marked required, though an empty TIPO is a bank-account form: the save tests it by its rules.
  EDIT_TIPO = new plat::DBEdit;
  EDIT_TIPO->setObjectName(QStringLiteral("EDIT_TIPO"));
  EDIT_TIPO->setDataSource(DtsCadastro);
  EDIT_TIPO->setDataField(QStringLiteral("TIPO"));
  // ConfereFormaPag knows only capital letters; typing "dc" gives "DC", which it accepts.
  EDIT_TIPO->setCharCase(plat::CharCase::Upper);
  // Three letters at most, so one form can combine three of the four types, such as DXN, but not
  // all four. ConfereFormaPag does not check the length itself.
  EDIT_TIPO->setMaxLength(3);
  EDIT_TIPO->setToolTip(QStringLiteral(
      "Combine as letras dos tipos para dividir o pagamento de um documento: dinheiro + cartão = DC, "
      "dinheiro + cheque = DX, dinheiro + nota = DN, cheque + cartão = XC (até três letras); deixe vazio para "
      "uma conta bancária"));
  AdicionaControle(QStringLiteral("TIPO DA FORMA DE PAGAMENTO *"), EDIT_TIPO, false, 3);
  // The letters and how they combine, on the screen: a split payment (half cash, half card) needs a
  // form of two letters.
  Lb_Tipos = new QLabel(QStringLiteral("D = DINHEIRO, X = CHEQUE, N = NOTA, C = CARTÃO. Para dividir o pagamento, "
                                       "combine as letras: DC = DINHEIRO + CARTÃO, DX = DINHEIRO + CHEQUE, "
                                       "DN = DINHEIRO + NOTA"));
  Lb_Tipos->setWordWrap(true);
  Lb_Tipos->setObjectName(QStringLiteral("Lb_Tipos"));
  Lb_Tipos->setStyleSheet(QStringLiteral("color: gray"));
  AdicionaControle(QString(), Lb_Tipos, false);

  FormaPag_Panel_LancaCaixa = new plat::Panel;
  FormaPag_Panel_LancaCaixa->setObjectName(QStringLiteral("FormaPag_Panel_LancaCaixa"));
  // The label and the combo live inside this panel, so the single setVisible at the end of the
  // constructor shows or hides both.
  auto* linha = new QHBoxLayout(FormaPag_Panel_LancaCaixa);
  linha->setContentsMargins(0, 0, 0, 0);
  linha->addWidget(new QLabel(QStringLiteral("CONTA DE LANÇAMENTO CAIXA"), FormaPag_Panel_LancaCaixa));
  LKP_tipo1 = new plat::DBLookupCombo(FormaPag_Panel_LancaCaixa);
  LKP_tipo1->setObjectName(QStringLiteral("LKP_tipo1"));
  LKP_tipo1->setToolTip(QStringLiteral("Escolha a Conta de Lançamento"));
  LKP_tipo1->setDataSource(DtsCadastro);
  LKP_tipo1->setDataField(QStringLiteral("CDCONTA_LANCA"));
  LKP_tipo1->setLookup(Dts_Conta_Movimento, QStringLiteral("NUMCONTA"), QStringLiteral("NOMENUMERO"));
  // Clearing must be possible because a form made only of D, X or N letters is valid without an
  // account.
  LKP_tipo1->setAllowClear(true);
  linha->addWidget(LKP_tipo1, 1);
  AdicionaControle(QString(), FormaPag_Panel_LancaCaixa, false);

  EDIT_NUMERO = AdicionaEdit(QStringLiteral("EDIT_NUMERO"), QStringLiteral("ORDENAÇÃO NO PEDIDO"),
                             QStringLiteral("NUMERO"), 5, false);
  CB_EhBoleto = new plat::DBCheckBox(QStringLiteral("FORMA DE PAGAMENTO DO FATURAMENTO"));
  CB_EhBoleto->setObjectName(QStringLiteral("CB_EhBoleto"));
  CB_EhBoleto->setDataSource(DtsCadastro);
  CB_EhBoleto->setDataField(QStringLiteral("EHBOLETO"));
  AdicionaControle(QString(), CB_EhBoleto, false);
  CB_PermiteTroco = new plat::DBCheckBox(QStringLiteral("PERMITE TROCO"));
  CB_PermiteTroco->setObjectName(QStringLiteral("CB_PermiteTroco"));
  CB_PermiteTroco->setDataSource(DtsCadastro);
  CB_PermiteTroco->setDataField(QStringLiteral("PERMITETROCO"));
  AdicionaControle(QString(), CB_PermiteTroco, false);

  plat::GridColumn troco{QStringLiteral("PERMITETROCO"), 8, QStringLiteral("PERMITE TROCO *")};
  // The flag is set on a named column first, because the entries in the list below give only
  // field, width and title.
  troco.checkBox = true;
  Grid->setColumns({{QStringLiteral("DESCRICAO"), 20, QStringLiteral("DESCRIÇÃO DA FORMA DE PAGAMENTO *")},
                    {QStringLiteral("TIPO"), 6, QStringLiteral("TIPO DA FORMA DE PAGAMENTO *")},
                    troco,
                    {QStringLiteral("NUMERO"), 6, QStringLiteral("ORDENAÇÃO")}});
  FormCreate();
  // The panel appears only when the setting reads exactly "S"; without a main form it stays
  // hidden, and the null test keeps the setting from being read through a null pointer. Hiding
  // changes the display alone: GravarClick still takes the account from LKP_tipo1.
  const bool painel = FrmPrincipal && FrmPrincipal->LeConfigUsa(QStringLiteral("FormaPag_Panel_LancaCaixa")) == QLatin1String("S");
  FormaPag_Panel_LancaCaixa->setVisible(painel);
}

// Opens only the account list, which serves both the contaLanca lookup field and the LKP_tipo1
// combo.
void TFrmCadFormaPag::AbreTabelasAuxiliares() {
  // The list of the lookup first: the forms' account names are read from it.
  TB_CONTA_Movimento.Open();
}

// Checks the record before anything is written. Each refusal returns ahead of GravaCadastro and
// EstadoNavegacao, so the user's input stays in place to be corrected.
void TFrmCadFormaPag::GravarClick() {
  plat::Field& tipo = Tb_FormaPag.FieldByName(QStringLiteral("TIPO"));
  // The account counts as present when the combo is not empty, hence the negation. The switch
  // names every result ConfereFormaPag can return; a new one needs its own case here, or it would
  // fall through to the save.
  switch (ConfereFormaPag(Tb_FormaPag.FieldByName(QStringLiteral("DESCRICAO")).AsString(), tipo.AsString(),
                          !ControleVazio(LKP_tipo1))) {
    case TRecusaFormaPag::DescricaoVazia:
      // Without a main form no message is shown, but the save is still stopped.
      if (FrmPrincipal) FrmPrincipal->AvisoCamposObrigatorios(Configuracao().TextoObrigatorios);
      return;
    case TRecusaFormaPag::FaltaConta:
      plat::ShowWarning(QStringLiteral("Escolha a Conta de Lançamento"));
      return;
    case TRecusaFormaPag::TipoInvalido:
      plat::ShowError(QStringLiteral("Tipo de Forma de Pagamento inválido!"));
      return;
    case TRecusaFormaPag::Nenhuma:
      break;
  }
  // A bank-account form has no letters: stored as NULL, which every reader takes as empty.
  if (tipo.AsString().isEmpty() && !tipo.IsNull()) tipo.Clear();
  // Comes after the type has been cleared, so that the NULL is part of what is saved.
  GravaCadastro();
  EstadoNavegacao();
}
