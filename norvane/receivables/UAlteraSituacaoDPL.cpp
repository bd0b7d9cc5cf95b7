/*
 * Changes the situation, its date and the expense totals of one duplicate, taken from the current
 * row of the list window. The constructor copies that row into labels and keeps its key and both
 * expense amounts. GravarClick checks the input, packs old and new values into a
 * TAlteracaoSituacao and passes it to AlteraSituacaoDuplicata over the connection of the list. The
 * result decides whether the dialog stays open. The list is held by reference and must outlive the
 * dialog.
 */
#include "norvane/receivables/UAlteraSituacaoDPL.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/receivables/URelDuplicatas.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "norvane/receivables/U_SituacaoDuplicatas.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/Dialogs.h"

namespace {

// Places a caption with a framed, empty value label below it and returns that label for the caller
// to fill. Each pair takes two grid rows, linha and linha + 1, so the callers use rows 0, 2 and 4.
QLabel* Mostra(QWidget* pai, QGridLayout* g, int linha, int coluna, const QString& rotulo) {
  g->addWidget(new QLabel(rotulo, pai), linha, coluna);
  auto* valor = new QLabel(pai);
  valor->setFrameShape(QFrame::StyledPanel);
  g->addWidget(valor, linha + 1, coluna);
  return valor;
}

}  // namespace

TFrmAlteraSituacaoDPL::TFrmAlteraSituacaoDPL(TFrmRelDuplicatas& Lista, QWidget* parent)
    : plat::Form(parent), lista_(Lista) {
  setCaption(QStringLiteral("ALTERAÇÃO DE SITUAÇÃO DE DUPLICATA/DESPESAS"));
  plat::ClientDataSet& d = Lista.Tb_Duplicatas;
  // The key and both expenses are read once, here. A later move of the list cursor therefore does
  // not change which duplicate is stored or what its previous amounts were.
  cdDuplicata_ = d.FieldByName("CDDUPLICATADAFATURA").AsInteger();
  d0_ = d.FieldByName("DESPCARTORIO").AsDecimal();
  o0_ = d.FieldByName("OUTRASDESPAS").AsDecimal();

  auto* raiz = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  Lb_Titulo = Mostra(this, g, 0, 0, QStringLiteral("TITULO Nº"));
  Lb_Vencimento = Mostra(this, g, 0, 1, QStringLiteral("VENCIMENTO"));
  Lb_Valor = Mostra(this, g, 0, 2, QStringLiteral("VALOR"));
  Lb_Falta = Mostra(this, g, 0, 3, QStringLiteral("FALTA"));
  Lb_SituacaoAtual = Mostra(this, g, 2, 0, QStringLiteral("SITUAÇÃO ATUAL"));
  Lb_DataAtual = Mostra(this, g, 2, 1, QStringLiteral("DATA"));
  Lb_DespCartorio = Mostra(this, g, 2, 2, QStringLiteral("DESP. CARTORIO"));
  Lb_OutrasDesp = Mostra(this, g, 2, 3, QStringLiteral("OUTRAS DESP."));
  Lb_CpfCnpj = Mostra(this, g, 4, 0, QStringLiteral("CPF/CNPJ"));
  Lb_Nome = Mostra(this, g, 4, 1, QStringLiteral("NOME"));
  raiz->addLayout(g);
  // A null date gives an empty label instead of a formatted invalid date.
  const auto data = [](const plat::Field& f) { return f.IsNull() ? QString() : f.AsValue().asDate().toString("dd/MM/yyyy"); };
  Lb_Titulo->setText(d.FieldByName("NUMDUPLICATA").AsString());
  Lb_Vencimento->setText(data(d.FieldByName("DTVENCIMENTO")));
  Lb_Valor->setText(Valor2(d.FieldByName("VALOR").AsDecimal()));
  Lb_Falta->setText(Valor2(d.FieldByName("FALTA").AsDecimal()));
  Lb_SituacaoAtual->setText(d.FieldByName("SITUACAO").AsString());
  Lb_DataAtual->setText(data(d.FieldByName("DTSITUACAO")));
  Lb_DespCartorio->setText(Valor2(d0_));
  Lb_OutrasDesp->setText(Valor2(o0_));
  Lb_CpfCnpj->setText(d.FieldByName("CPF_CNPJ").AsString());
  Lb_Nome->setText(d.FieldByName("NOME").AsString());

  auto* entrada = new QGridLayout;
  entrada->addWidget(new QLabel(QStringLiteral("DATA SITUAÇÃO"), this), 0, 0);
  DT_Situacao = new plat::DBDateEdit(this);
  entrada->addWidget(DT_Situacao, 1, 0);
  entrada->addWidget(new QLabel(QStringLiteral("NOVA SITUAÇÃO"), this), 0, 1);
  Lkp_NovaSituacao = new QComboBox(this);
  // Entry 0 is a blank that stands for no choice. The loop starts at 1 to skip the first entry of
  // the list's own combo, and the item data carries the situation code.
  Lkp_NovaSituacao->addItem(QString(), QVariant());
  for (int i = 1; i < Lista.Lkp_Situacao->count(); ++i)
    Lkp_NovaSituacao->addItem(Lista.Lkp_Situacao->itemText(i), Lista.Lkp_Situacao->itemData(i));
  entrada->addWidget(Lkp_NovaSituacao, 1, 1);
  auto* despesas = new QGroupBox(QStringLiteral("DESPESAS TOTAIS"), this);
  auto* gd = new QGridLayout(despesas);
  gd->addWidget(new QLabel(QStringLiteral("CARTORARIAS"), despesas), 0, 0);
  Edit_Cartorarias = new plat::DBCurrencyEdit(despesas);
  Edit_Cartorarias->setZeroWhenEmpty(true);
  // The fields start with the amounts already registered because the user edits totals, not
  // additions. To add 15,00 to an existing 10,00 the user types 25,00.
  Edit_Cartorarias->setValue(d0_);
  gd->addWidget(Edit_Cartorarias, 1, 0);
  gd->addWidget(new QLabel(QStringLiteral("OUTRAS"), despesas), 0, 1);
  Edit_Outras = new plat::DBCurrencyEdit(despesas);
  Edit_Outras->setZeroWhenEmpty(true);
  Edit_Outras->setValue(o0_);
  gd->addWidget(Edit_Outras, 1, 1);
  entrada->addWidget(despesas, 2, 0, 1, 2);
  raiz->addLayout(entrada);
  auto* botoes = new QHBoxLayout;
  Bt_Gravar = new QPushButton(QStringLiteral("GRAVAR"), this);
  Bt_Cancelar = new QPushButton(QStringLiteral("CANCELAR"), this);
  botoes->addStretch(1);
  botoes->addWidget(Bt_Gravar);
  botoes->addWidget(Bt_Cancelar);
  raiz->addLayout(botoes);
  connect(Bt_Gravar, &QPushButton::clicked, this, [this] { GravarClick(); });
  connect(Bt_Cancelar, &QPushButton::clicked, this, [this] { close(); });
  AplicaSkin(this);
}

// Validates, stores and closes. It returns true only for Gravado; a false result can leave the
// dialog open or closed, depending on the reason.
bool TFrmAlteraSituacaoDPL::GravarClick() {
  // Index 0 is the blank entry and -1 means no selection, so both count as an empty situation.
  if (DT_Situacao->isBlank() || !DT_Situacao->date().isValid() || Lkp_NovaSituacao->currentIndex() <= 0) {
    plat::ShowInformation(QStringLiteral("Campos Vazios! [DATA SITUAÇÃO,SITUAÇAO]"));
    DT_Situacao->setFocus();
    return false;
  }
  // Turns an empty or negative amount into zero and writes it back, so the field shows what is
  // sent. For example, -5,00 becomes 0,00 and 12,50 passes unchanged.
  const auto naoNegativo = [](plat::DBCurrencyEdit* e) {
    plat::Decimal v = e->value().value_or(plat::Decimal());
    if (v.sign() <= 0) {
      v = plat::Decimal();
      e->setValue(v);
    }
    return v;
  };
  TAlteracaoSituacao a;
  a.CdDuplicata = cdDuplicata_;
  a.CdSituacao = Lkp_NovaSituacao->currentData().toInt();
  a.DataSituacao = DT_Situacao->date();
  // The previous amounts travel with the new ones so that the change can be worked out: from 10,00
  // to 25,00 the increase is 15,00.
  a.DespCartorioAnterior = d0_;
  a.OutrasDespAnterior = o0_;
  a.DespCartorio = naoNegativo(Edit_Cartorarias);
  a.OutrasDesp = naoNegativo(Edit_Outras);
  const TResultadoSituacao r = AlteraSituacaoDuplicata(lista_.Conexao(), a);
  // Without the expense account the dialog stays with what was typed; otherwise it closes and the
  // list shows the row as stored.
  if (r == TResultadoSituacao::SemContaDespesa) return false;
  // The dialog closes for every result other than SemContaDespesa, even when nothing was stored.
  close();
  return r == TResultadoSituacao::Gravado;
}

// Esc leaves without storing anything, as the CANCELAR button does.
void TFrmAlteraSituacaoDPL::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  }
}
