/*
 * Builds the search bar and turns what was typed in it into search parameters. The chosen mode is
 * not stored: Modo() reads it from the combo's index each time, and the visible inputs and the
 * checks both follow from it. Choosing an entry runs cmb_filtroCloseUp, which shows that mode's
 * inputs and empties them. Parametros() then either returns the values or tells the user what is
 * missing and returns nothing.
 */
#include "norvane/staff/UBuscaServicosEfetuados.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

TBuscaServicosEfetuados::TBuscaServicosEfetuados(plat::DataSource* Servicos, plat::DBDateEdit* DataInicial,
                                                 plat::DBDateEdit* DataFinal, QWidget* parent)
    : QWidget(parent), Edit_DataInicial(DataInicial), Edit_DataFinal(DataFinal) {
  setObjectName(QStringLiteral("BuscaServicosEfetuados"));
  auto* linha = new QHBoxLayout(this);
  linha->setContentsMargins(0, 0, 0, 0);
  cmb_filtro = new QComboBox(this);
  cmb_filtro->setObjectName(QStringLiteral("cmb_filtro"));
  // The order of the entries is the contract with Modo(): index 0 is the order number, 1 the
  // service, 2 the dates.
  cmb_filtro->addItems({QStringLiteral("LOCALIZAR POR Nº ORDEM SERVIÇO"), QStringLiteral("FILTRA POR SERVIÇO"),
                        QStringLiteral("FILTRA POR DATAS")});
  Edit_NumBusca = new QLineEdit(this);
  Edit_NumBusca->setObjectName(QStringLiteral("Edit_NumBusca"));
  Edit_NumBusca->setPlaceholderText(QStringLiteral("Nº Ordem Serviço"));
  // Only the digits of a whole number reach the search.
  Edit_NumBusca->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), Edit_NumBusca));
  Edit_DescricaoBusca = new QLineEdit(this);
  Edit_DescricaoBusca->setObjectName(QStringLiteral("Edit_DescricaoBusca"));
  Edit_DescricaoBusca->setPlaceholderText(QStringLiteral("ESCOLHA O SERVIÇO"));
  // textEdited fires for typing but not for setText, so writing the capitals back does not call
  // this again. Text already in capitals is left alone, since setText would move the cursor to the
  // end.
  connect(Edit_DescricaoBusca, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (t != t.toUpper()) Edit_DescricaoBusca->setText(t.toUpper());
  });
  lkp_BuscaServico = new plat::DBLookupCombo(this);
  lkp_BuscaServico->setObjectName(QStringLiteral("lkp_BuscaServico"));
  lkp_BuscaServico->setLookup(Servicos, QStringLiteral("CDSERVICO"), QStringLiteral("DESCRICAO"));
  lb_Consulta = new QLabel(QStringLiteral("Escolher Consulta"), this);
  linha->addWidget(lb_Consulta);
  linha->addWidget(cmb_filtro);
  linha->addWidget(Edit_NumBusca);
  linha->addWidget(Edit_DescricaoBusca);
  linha->addWidget(lkp_BuscaServico);
  linha->addWidget(new QLabel(QStringLiteral("DATA INICIAL"), this));
  // The date edits come from the caller; adding them to this layout makes them children of this
  // widget.
  linha->addWidget(Edit_DataInicial);
  linha->addWidget(new QLabel(QStringLiteral("DATA FINAL"), this));
  linha->addWidget(Edit_DataFinal);
  // The opening state is set by hand: activated fires only on a user's choice, so nothing is
  // emptied here and dates already in the edits stay.
  cmb_filtro->setCurrentIndex(2);
  MostraModo(TModoBuscaComissao::Data);
  // activated also fires when the same entry is chosen again, so that empties the mode's inputs
  // too.
  connect(cmb_filtro, qOverload<int>(&QComboBox::activated), this, [this] { cmb_filtroCloseUp(); });
  connect(lkp_BuscaServico, qOverload<int>(&QComboBox::activated), this, [this] { lkp_BuscaServicoCloseUp(); });
}

TModoBuscaComissao TBuscaServicosEfetuados::Modo() const {
  switch (cmb_filtro->currentIndex()) {
    case 0:
      return TModoBuscaComissao::NumOS;
    case 1:
      return TModoBuscaComissao::Servico;
    // Any other index, including -1 for no selection, counts as the date search.
    default:
      return TModoBuscaComissao::Data;
  }
}

QString TBuscaServicosEfetuados::TextoDoModo(TModoBuscaComissao Modo) {
  switch (Modo) {
    case TModoBuscaComissao::NumOS:
      return QStringLiteral("NUM OS");
    case TModoBuscaComissao::Servico:
      return QStringLiteral("SERVIÇO");
    case TModoBuscaComissao::Data:
      break;
  }
  return QStringLiteral("DATA");
}

void TBuscaServicosEfetuados::MostraModo(TModoBuscaComissao Modo) {
  Edit_NumBusca->setVisible(Modo == TModoBuscaComissao::NumOS);
  Edit_DescricaoBusca->setVisible(Modo == TModoBuscaComissao::Servico);
  lkp_BuscaServico->setVisible(Modo == TModoBuscaComissao::Servico);
  Edit_DataInicial->setVisible(Modo != TModoBuscaComissao::NumOS);
  Edit_DataFinal->setVisible(Modo != TModoBuscaComissao::NumOS);
}

// Hides the inputs of every mode; it is MostraModo that brings back those of the chosen one.
void TBuscaServicosEfetuados::cmb_filtroDropDown() {
  for (QWidget* w : {static_cast<QWidget*>(Edit_NumBusca), static_cast<QWidget*>(Edit_DescricaoBusca),
                     static_cast<QWidget*>(lkp_BuscaServico), static_cast<QWidget*>(Edit_DataInicial),
                     static_cast<QWidget*>(Edit_DataFinal)})
    w->hide();
}

void TBuscaServicosEfetuados::cmb_filtroCloseUp() {
  const TModoBuscaComissao modo = Modo();
  MostraModo(modo);
  if (modo == TModoBuscaComissao::NumOS) {
    // An unset std::function throws when called, hence the test. This branch returns before the
    // dates are emptied, so they keep their values behind the hidden edits.
    if (AoEscolherNumero) AoEscolherNumero();
    Edit_NumBusca->clear();
    Edit_NumBusca->setFocus();
    return;
  }
  Edit_DataInicial->setDate(QDate());
  Edit_DataFinal->setDate(QDate());
  if (modo == TModoBuscaComissao::Servico) {
    Edit_DescricaoBusca->clear();
    lkp_BuscaServico->setKeyValue(plat::Value());
    Edit_DescricaoBusca->setFocus();
  } else {
    Edit_DataInicial->setFocus();
  }
}

// The search goes by description, not by service key, so the list's choice counts only once copied
// into the edit that Parametros() reads.
void TBuscaServicosEfetuados::lkp_BuscaServicoCloseUp() { Edit_DescricaoBusca->setText(lkp_BuscaServico->currentText()); }

std::optional<TParametrosBusca> TBuscaServicosEfetuados::Parametros() const {
  TParametrosBusca p;
  // One missing or invalid end is enough to make the period unusable. The order number search
  // ignores this result.
  const bool semDatas = Edit_DataInicial->isBlank() || Edit_DataFinal->isBlank() || !Edit_DataInicial->date().isValid() ||
                        !Edit_DataFinal->date().isValid();
  switch (Modo()) {
    case TModoBuscaComissao::NumOS:
      p.Numero = Edit_NumBusca->text().trimmed();
      if (p.Numero.isEmpty()) {
        plat::ShowInformation(QStringLiteral("Digite o Nº da Ordem de Serviço"));
        return std::nullopt;
      }
      // Only the number is filled in; the period keeps its default values.
      return p;
    case TModoBuscaComissao::Servico:
      if (Edit_DescricaoBusca->text().isEmpty() || semDatas) {
        plat::ShowInformation(QStringLiteral("Escolha o Serviço, a Data Inicial e Data Final"));
        return std::nullopt;
      }
      p.Descricao = Edit_DescricaoBusca->text();
      break;
    case TModoBuscaComissao::Data:
      if (semDatas) {
        plat::ShowInformation(QStringLiteral("Escolha a Data Inicial e Data Final"));
        return std::nullopt;
      }
      break;
  }
  p.Inicio = Edit_DataInicial->date();
  p.Fim = Edit_DataFinal->date();
  return p;
}

// Needs the focus on this very edit, so a form can offer the same key to several edit and list
// pairs in turn: a pair that does not match returns false and leaves the key unhandled.
bool AbreListaComCtrlEspaco(plat::FormKey& Key, QWidget* Edit, QComboBox* Lista) {
  if (!Edit || !Lista || !Key.ctrl() || Key.key != Qt::Key_Space || QApplication::focusWidget() != Edit) return false;
  Key.handled = true;
  Lista->showPopup();
  return true;
}
