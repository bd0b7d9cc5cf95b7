/*
 * Builds a three-tab window that lists active employees and pays the 13th salary or the vacations
 * of the one under the cursor. Every step works on the current record of Q_Funcionarios: scrolling
 * it refills names, salaries and dates, and a payment takes its employee and period dates from it.
 * A 13th payment needs a calculation first, which enables the pay button, while the vacation
 * amount is ready in valorFerias_ as soon as an employee is current. The handlers only gather and
 * check the input; Paga13 and PagaFerias do the writing. After either payment attempt the list is
 * read again, so the screen shows the stored dates.
 */
#include "norvane/staff/UPgFerias13.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_MotivoRecusa.h"
#include "norvane/core/U_Principal.h"
#include "norvane/staff/UFuncionarios.h"
#include "norvane/staff/U_EntradaDecimal.h"
#include "norvane/receivables/U_TravaCaixa.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"

using plat::Decimal;

REGISTRA_FORMULARIO(TFrmPgFerias13);

namespace {
// Reads the text as Latin-1, so it suits plain ASCII names only; accented captions go through
// QStringLiteral or fromUtf8.
QString F(const char* t) { return QString::fromLatin1(t); }
// An absent date becomes an empty text, which leaves its label blank.
QString Dt(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
}  // namespace

// Without a connection of its own the form uses the main window's, and with neither it gets null.
// conexao_ is taken from the dataset, which works because Q_Funcionarios is declared before it and
// so is initialized first.
TFrmPgFerias13::TFrmPgFerias13(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Q_Funcionarios(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr), F("Q_Funcionarios")),
      conexao_(Q_Funcionarios.GetConnection()) {
  setObjectName(F("FrmPgFerias13"));
  setCaption(QStringLiteral("Pagamento - 13º e Férias"));
  setKeyPreview(true);
  setDefaultCloseAction(plat::CloseAction::Free);
  // The LEFT JOIN keeps employees who have no function; their FUNCAO and SALARIO come back null.
  // CDFUNC breaks ties between equal names, so the navigation order stays fixed.
  Q_Funcionarios.SetCommandText(F(
      "SELECT F.CDFUNC, F.NOME, FC.FUNCAO, FC.SALARIO, F.DEBITO, F.DTREGISTRO, F.DTADMISSAO, F.DTINICIO13, "
      "F.DTINICIOFERIAS, F.DTVENCFERIAS FROM FUNCIONARIO F LEFT JOIN FUNCAO FC ON FC.CDFUNCAO = F.CDFUNCAO "
      "WHERE F.DTDEMISSAO IS NULL ORDER BY F.NOME, F.CDFUNC"));
  auto* raiz = new QVBoxLayout(this);
  PageControl = new plat::PageControl(this);
  raiz->addWidget(PageControl);
  TabSheet_Consulta = new QWidget;
  TabSheet_13 = new QWidget;
  TabSheet_Ferias = new QWidget;
  PageControl->addTab(TabSheet_Consulta, QStringLiteral("Consulta "));
  PageControl->addTab(TabSheet_13, QStringLiteral("Pagamento 13º "));
  PageControl->addTab(TabSheet_Ferias, QStringLiteral("Pagamento Férias "));
  auto* consulta = new QVBoxLayout(TabSheet_Consulta);
  Grid_Funcionarios = new plat::DBGrid(TabSheet_Consulta);
  Grid_Funcionarios->setDataSource(new plat::DataSource(&Q_Funcionarios, this));
  Grid_Funcionarios->setColumns({{F("NOME"), 30, QStringLiteral("NOME")}, {F("FUNCAO"), 18, QStringLiteral("FUNÇÃO")},
                                 {F("SALARIO"), 10, QStringLiteral("SALÁRIO")}, {F("DEBITO"), 10, QStringLiteral("DÉBITO")},
                                 {F("DTVENCFERIAS"), 10, QStringLiteral("VENCTO FÉRIAS")}});
  Grid_Funcionarios->setContextMenuPolicy(Qt::ActionsContextMenu);
  Pagar_13 = new QAction(QStringLiteral("Pagar 13º Funcionário"), this);
  Pagar_Ferias = new QAction(QStringLiteral("Pagar Ferias Funcionário"), this);
  Grid_Funcionarios->addActions({Pagar_13, Pagar_Ferias});
  // The menu actions only change tabs; the payment itself is made by the button on the tab
  // reached.
  connect(Pagar_13, &QAction::triggered, this, [this] { PageControl->setActivePage(TabSheet_13); });
  connect(Pagar_Ferias, &QAction::triggered, this, [this] { PageControl->setActivePage(TabSheet_Ferias); });
  consulta->addWidget(Grid_Funcionarios);

  // Builds the button row shared by both payment tabs. The pay button comes back through the
  // reference parameter, so Bt_Pagar13 and Bt_PagarFerias exist only after this runs and their
  // clicks must be connected afterwards.
  auto barra = [this](QWidget* aba, QVBoxLayout* l, QPushButton*& pagar, const QString& texto) {
    auto* b = new QHBoxLayout;
    pagar = new QPushButton(texto, aba);
    b->addWidget(pagar);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), aba);
    b->addWidget(cancelar);
    connect(cancelar, &QPushButton::clicked, this, [this] { PageControl->setActivePage(TabSheet_Consulta); });
    // Each pair holds the caption and the word that Navega compares; the second stays without
    // accents because F reads Latin-1.
    for (auto [t, a] : {std::pair{"Primeiro", "Primeiro"}, std::pair{"Anterior", "Anterior"},
                        std::pair{"Próximo", "Proximo"}, std::pair{"Último", "Ultimo"}}) {
      auto* n = new QPushButton(QString::fromUtf8(t), aba);
      // Copied into the lambda, since the loop variable is gone by the time the button is clicked.
      const QString acao = F(a);
      connect(n, &QPushButton::clicked, this, [this, acao] { Navega(acao); });
      b->addWidget(n);
    }
    auto* sair = new QPushButton(QStringLiteral("Sair"), aba);
    connect(sair, &QPushButton::clicked, this, [this] { close(); });
    b->addWidget(sair);
    l->addLayout(b);
  };
  auto* d13 = new QVBoxLayout(TabSheet_13);
  auto* f13 = new QFormLayout;
  lb_Nome13 = new QLabel(TabSheet_13);
  Edit_Salario13 = new QLineEdit(TabSheet_13);
  PontoViraVirgula(Edit_Salario13);
  Edit_DataPagamento = new QLineEdit(TabSheet_13);
  // The mask fixes the separators, so the field's text always has the slashes that the dd/MM/yyyy
  // parsing expects.
  Edit_DataPagamento->setInputMask(QStringLiteral("99/99/9999;_"));
  lb_Valor13 = new QLabel(TabSheet_13);
  lb_Meses = new QLabel(TabSheet_13);
  lb_Dias = new QLabel(TabSheet_13);
  Edit_TotalAPagar = new QLineEdit(TabSheet_13);
  PontoViraVirgula(Edit_TotalAPagar);
  lb_UltimoPagamento13 = new QLabel(TabSheet_13);
  Bt_Calcular13 = new QPushButton(QStringLiteral("Calcular"), TabSheet_13);
  f13->addRow(QStringLiteral("NOME FUNCIONARIO"), lb_Nome13);
  f13->addRow(QStringLiteral("SALÁRIO"), Edit_Salario13);
  f13->addRow(QStringLiteral("REFERENTE A DATA"), Edit_DataPagamento);
  f13->addRow(QString(), Bt_Calcular13);
  f13->addRow(QStringLiteral("VALOR 13º"), lb_Valor13);
  // The months label takes the caption column and the days label the field column, so the row
  // reads as one phrase, such as "3 MES(es) e 12 DIA(s)".
  f13->addRow(lb_Meses, lb_Dias);
  f13->addRow(QStringLiteral("TOTAL A PAGAR"), Edit_TotalAPagar);
  f13->addRow(QStringLiteral("ÚLTIMO PAGAMENTO EFETUADO DIA:"), lb_UltimoPagamento13);
  d13->addLayout(f13);
  barra(TabSheet_13, d13, Bt_Pagar13, QStringLiteral("Pagar 13º"));
  connect(Bt_Calcular13, &QPushButton::clicked, this, [this] { Bt_Calcular13Click(); });
  connect(Bt_Pagar13, &QPushButton::clicked, this, [this] { Bt_Pagar13Click(); });

  auto* dF = new QVBoxLayout(TabSheet_Ferias);
  auto* fF = new QFormLayout;
  lb_NomeFerias = new QLabel(TabSheet_Ferias);
  Edit_SalarioFerias = new QLineEdit(TabSheet_Ferias);
  PontoViraVirgula(Edit_SalarioFerias);
  lb_VencimentoFerias = new QLabel(TabSheet_Ferias);
  lb_ValorFerias = new QLabel(TabSheet_Ferias);
  Bt_CalcularFerias = new QPushButton(QStringLiteral("Calcular"), TabSheet_Ferias);
  fF->addRow(QStringLiteral("NOME DO FUNCIONÁRIO"), lb_NomeFerias);
  fF->addRow(QStringLiteral("SALÁRIO"), Edit_SalarioFerias);
  fF->addRow(QStringLiteral("VENCIMENTO DAS FÉRIAS DIA:"), lb_VencimentoFerias);
  fF->addRow(QStringLiteral("VALOR DO PAGAMENTO:"), lb_ValorFerias);
  fF->addRow(QString(), Bt_CalcularFerias);
  dF->addLayout(fF);
  barra(TabSheet_Ferias, dF, Bt_PagarFerias, QStringLiteral("Pagar Férias"));
  connect(Bt_CalcularFerias, &QPushButton::clicked, this, [this] { Bt_CalcularFeriasClick(); });
  connect(Bt_PagarFerias, &QPushButton::clicked, this, [this] { Bt_PagarFeriasClick(); });
  // Entering the 13th tab drops the earlier calculation, so one made for another employee can't be
  // paid after a new choice in the grid. It is connected after the fields are built because
  // Limpa13 writes to them.
  connect(PageControl, &QTabWidget::currentChanged, this, [this](int) {
    if (PageControl->activePage() == TabSheet_13) Limpa13();
  });

  // The handler is set before opening, and the direct call below covers an empty list, where both
  // pay actions must end up disabled.
  Q_Funcionarios.AfterScroll = [this](plat::ClientDataSet&) { MudaFuncionario(); };
  Q_Funcionarios.Open();
  MudaFuncionario();
  Limpa13();
  AplicaSkin(this);
  PageControl->setActivePage(TabSheet_Consulta);
}

// The widgets are deleted here, while Q_Funcionarios still exists: the grid shows that dataset,
// and the base class would delete its children only after the members are gone. The list of
// children is copied first because each delete changes the original.
TFrmPgFerias13::~TFrmPgFerias13() {
  Q_Funcionarios.AfterScroll = nullptr;
  const QObjectList filhos = children();
  for (QObject* c : filhos)
    if (c->isWidgetType()) delete c;
}

// Fills both payment tabs from the current record and replaces any salary typed for the former
// one. The 13th calculation is not cleared here; Navega and the tab change do that. With no record
// it only disables the two actions.
void TFrmPgFerias13::MudaFuncionario() {
  const bool vazio = !Q_Funcionarios.Active() || Q_Funcionarios.IsEmpty();
  Pagar_13->setEnabled(!vazio);
  Pagar_Ferias->setEnabled(!vazio);
  if (vazio) return;
  const Decimal salario = Q_Funcionarios.FieldByName(F("SALARIO")).AsDecimal();
  // The number of salaries comes from the configuration row with the lowest code and is read at
  // each change of employee, so a new setting counts without reopening the window.
  const Decimal quant =
      conexao_->scalar("SELECT FIRST 1 QUANTSALFERIAS FROM CONFIGURACAO ORDER BY CDCONFIGURACAO").asDecimal();
  valorFerias_ = ValorFerias(quant, salario);
  lb_ValorFerias->setText(QStringLiteral("R$ ") + FormataValor(valorFerias_, 2).trimmed());
  Edit_Salario13->setText(FormataValor(salario, 2).trimmed());
  Edit_SalarioFerias->setText(FormataValor(salario, 2).trimmed());
  const QString nome = Q_Funcionarios.FieldByName(F("NOME")).AsString();
  lb_Nome13->setText(nome);
  lb_NomeFerias->setText(nome);
  lb_UltimoPagamento13->setText(Dt(Q_Funcionarios.FieldByName(F("DTINICIO13")).AsDate()));
  lb_VencimentoFerias->setText(Dt(Q_Funcionarios.FieldByName(F("DTVENCFERIAS")).AsDate()));
}

// Discards the calculation but keeps name and salary, which belong to the employee. Disabling the
// button forces a new calculation before the next payment.
void TFrmPgFerias13::Limpa13() {
  Edit_DataPagamento->clear();
  lb_Valor13->clear();
  lb_Meses->clear();
  lb_Dias->clear();
  Edit_TotalAPagar->clear();
  Bt_Pagar13->setEnabled(false);
}

// Serves the buttons of both tabs. An unknown word moves nothing, yet the calculation is still
// cleared, as it must be whenever the employee may have changed.
void TFrmPgFerias13::Navega(const QString& Acao) {
  if (Acao == F("Primeiro")) Q_Funcionarios.First();
  if (Acao == F("Anterior")) Q_Funcionarios.Prior();
  if (Acao == F("Proximo")) Q_Funcionarios.Next();
  if (Acao == F("Ultimo")) Q_Funcionarios.Last();
  Limpa13();
}

// The code is saved before the refresh, which may move the cursor, and is then used to return to
// the same employee.
void TFrmPgFerias13::Rele() {
  const int cd = Q_Funcionarios.FieldByName(F("CDFUNC")).AsInteger();
  Q_Funcionarios.Refresh();
  Q_Funcionarios.Locate(F("CDFUNC"), cd);
  MudaFuncionario();
}

// Fills what both payments share. The caller must have checked that the list isn't empty, and adds
// the amount and the dates it read, against which the payment is checked when written.
TPagamentoAnual TFrmPgFerias13::Pagamento() const {
  TPagamentoAnual p;
  p.CdFunc = Q_Funcionarios.FieldByName(F("CDFUNC")).AsInteger();
  p.Nome = Q_Funcionarios.FieldByName(F("NOME")).AsString();
  p.Hoje = plat::Clock::Date();
  return p;
}

void TFrmPgFerias13::Bt_Calcular13Click() {
  if (Q_Funcionarios.IsEmpty()) return;
  // A blank or half-filled mask, or an impossible day such as 31/02, gives an invalid date and
  // stops here.
  const QDate data = QDate::fromString(Edit_DataPagamento->text(), QStringLiteral("dd/MM/yyyy"));
  if (!data.isValid()) {
    plat::ShowInformation(QStringLiteral("Digite a Data do Pagamento!"));
    return;
  }
  const QDate inicio = Q_Funcionarios.FieldByName(F("DTINICIO13")).AsDate();
  // An empty text means the period is accepted; otherwise the text is the reason shown to the
  // user.
  const QString recusa = ConfereCalculo13(inicio, data);
  if (!recusa.isEmpty()) {
    plat::ShowInformation(recusa);
    return;
  }
  // Uses the salary in the field, which the user may have changed, and not the one in the record.
  const TCalculo13 c = Calcula13(TextoParaValor(Edit_Salario13->text()), inicio, data);
  lb_Valor13->setText(FormataValor(c.Valor, 2).trimmed());
  Edit_TotalAPagar->setText(FormataValor(c.Valor, 2).trimmed());
  lb_Meses->setText(QString::number(c.Meses) + QStringLiteral(" MES(es) "));
  lb_Dias->setText(QStringLiteral("e ") + QString::number(c.Dias) + QStringLiteral(" DIA(s)"));
  // This is the one place that enables the pay button.
  Bt_Pagar13->setEnabled(true);
}

void TFrmPgFerias13::Bt_Pagar13Click() {
  if (Q_Funcionarios.IsEmpty()) return;
  if (Edit_TotalAPagar->text().trimmed().isEmpty()) {
    plat::ShowInformation(QStringLiteral("Recalcule o valor de pagamento !"));
    return;
  }
  // The amount paid is what the field holds now, so a total corrected by hand replaces the
  // calculated one.
  const std::optional<Decimal> valor = LeTotalAPagar(Edit_TotalAPagar->text());
  if (!valor) {
    plat::ShowInformation(MensagemTotalAPagarInvalido);
    return;
  }
  TPagamentoAnual p = Pagamento();
  // The stored date as this screen read it: if another workstation has paid meanwhile, it no
  // longer matches and the result is the "already paid" warning.
  p.Lido = Q_Funcionarios.FieldByName(F("DTINICIO13")).AsDate();
  p.Data = QDate::fromString(Edit_DataPagamento->text(), QStringLiteral("dd/MM/yyyy"));
  p.Valor = *valor;
  // The date field stays editable after the calculation, so the period is checked again with its
  // present text.
  const QString recusa = ConfereCalculo13(p.Lido, p.Data);
  if (!recusa.isEmpty()) {
    plat::ShowInformation(recusa);
    return;
  }
  try {
    if (Paga13(*conexao_, p) == TResultadoPagamentoAnual::Pago)
      plat::ShowInformation(QStringLiteral("Pagamento DE 13º Efetuado !"));
    else
      plat::ShowWarning(MensagemJaPagoOutraEstacao);
  } catch (const TCaixaFechado& e) {
    plat::ShowWarning(QString::fromStdString(e.what()));
  } catch (const plat::DbError& e) {
    plat::ShowWarning(TextoFalhaGravacao(e));
  }
  // Done after success and failure alike: the stored start date may have changed, so the next
  // payment has to start from a new calculation.
  Bt_Pagar13->setEnabled(false);
  Rele();
}

// Typing a salary changes nothing until this runs; it then updates the label and valorFerias_
// together, so the amount shown is the amount paid.
void TFrmPgFerias13::Bt_CalcularFeriasClick() {
  const Decimal quant =
      conexao_->scalar("SELECT FIRST 1 QUANTSALFERIAS FROM CONFIGURACAO ORDER BY CDCONFIGURACAO").asDecimal();
  valorFerias_ = ValorFerias(quant, TextoParaValor(Edit_SalarioFerias->text()));
  lb_ValorFerias->setText(QStringLiteral("R$ ") + FormataValor(valorFerias_, 2).trimmed());
}

void TFrmPgFerias13::Bt_PagarFeriasClick() {
  if (Q_Funcionarios.IsEmpty()) return;
  const QDate vencimento = Q_Funcionarios.FieldByName(F("DTVENCFERIAS")).AsDate();
  if (!vencimento.isValid()) {
    plat::ShowInformation(MensagemSemVencimentoFerias);
    return;
  }
  // Only an early payment asks for confirmation: with a due date of 10/05, the 9th asks and the
  // 10th goes straight on.
  if (plat::Clock::Date() < vencimento &&
      !plat::AskYesNo(QStringLiteral("Deseja Realmente Pagar as Férias que irão vencer dia ") + Dt(vencimento) +
                      QStringLiteral("?")))
    return;
  TPagamentoAnual p = Pagamento();
  p.Lido = vencimento;
  // Vacations carry two dates as read, the due date and the start of the period, both taken from
  // the record on screen.
  p.LidoInicio = Q_Funcionarios.FieldByName(F("DTINICIOFERIAS")).AsDate();
  p.Valor = valorFerias_;
  try {
    if (PagaFerias(*conexao_, p) == TResultadoPagamentoAnual::Pago)
      plat::ShowInformation(QStringLiteral("Pagamento de Férias Efetuado !"));
    else
      plat::ShowWarning(MensagemJaPagoOutraEstacao);
  } catch (const TCaixaFechado& e) {
    plat::ShowWarning(QString::fromStdString(e.what()));
  } catch (const plat::DbError& e) {
    plat::ShowWarning(TextoFalhaGravacao(e));
  }
  Rele();
}

// Escape closes the window from any field, which relies on the key preview set in the constructor;
// marking the key as handled ends its processing here.
void TFrmPgFerias13::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  close();
}

void TFrmPgFerias13::formClose(plat::CloseAction& Action) {
  // The handler is removed before closing, so the closing dataset can't call back into
  // MudaFuncionario.
  Q_Funcionarios.AfterScroll = nullptr;
  Q_Funcionarios.Close();
  if (FrmPrincipal) FrmPrincipal->RemoveItemJanela(caption());
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
