/*
 * Edits the apportionment rows of one instalment held in the master window's document, in memory
 * only. InserirClick and AlterarClick open the fields on a row index; GravarClick reads that index
 * back through ItemEditado and writes the row, and DeletarClick removes one. Both then call
 * Mostra, which rebuilds the grid and the total. The rows are reached through Parcela, so the
 * master window must outlive this dialog and keep the same current instalment while it is open.
 */
#include "norvane/purchasing/URateioDuplicatasApagar.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/purchasing/UInserirAPagarAvulsoMaster.h"
#include "norvane/purchasing/UPainelContasAPagar.h"
#include "platform/ui/Dialogs.h"

namespace {

using TMaster = TFrmInserirAPagarAvulsoMaster;

}  // namespace

TFrmRateioDuplicatasApagar::TFrmRateioDuplicatasApagar(TFrmInserirAPagarAvulsoMaster& Master, bool Alteracao,
                                                       QWidget* parent)
    : TFrmDialogoItensAPagar(QStringLiteral("Rateio de Contas"),
                             Alteracao ? QStringLiteral("ALTERAÇÃO DE RATEIO") : QStringLiteral("RATEIO DE DUPLICATAS"),
                             QStringLiteral("   Rateio da Conta a Pagar"),
                             {QStringLiteral("EMPRESA DEBITADA"), QStringLiteral("DEPARTAMENTO"), QStringLiteral("NATUREZA"),
                              QStringLiteral("CUSTO ESPECIFICO"), QStringLiteral("VALOR")},
                             QString(), parent),
      master_(Master),
      alteracao_(Alteracao) {
  setObjectName(QStringLiteral("FrmRateioDuplicatasApagar"));
  const TAPagarMaster& d = Master.Documento;
  const TParcelaMaster& p = Parcela();
  Lb_Fornecedor = new QLabel(TMaster::NomeNaLista(Master.Fornecedores, d.CdFornecedor), this);
  Lb_Descricao = new QLabel(d.Descricao, this);
  Lb_ValorDpl = new QLabel(FormataValor(p.Valor, 2), this);
  Lb_Vencimento = new QLabel(p.Vencimento.toString(QStringLiteral("dd/MM/yyyy")), this);
  Edit_Valor = new QLineEdit(Pn_Campos);
  const auto combo = [&](QComboBox*& c, const TMaster::TLista& l) {
    c = new QComboBox(Pn_Campos);
    TMaster::PreencheCombo(c, l);
  };
  combo(Lkp_EmpDebitada, Master.Contas);
  combo(Lkp_CustoEspecifico, Master.Centros);
  combo(Lkp_Departamento, Master.SubContas);
  combo(Lkp_Natureza, Master.SubSubContas);
  Edit_Obs = new QLineEdit(Pn_Campos);
  Edit_Obs->setMaxLength(40);
  Cabecalho->addRow(QStringLiteral("FORNECEDOR"), Lb_Fornecedor);
  Cabecalho->addRow(QStringLiteral("DESCRIÇÃO"), Lb_Descricao);
  Cabecalho->addRow(QStringLiteral("VALOR DPL"), Lb_ValorDpl);
  Cabecalho->addRow(QStringLiteral("DATA VENCIMENTO"), Lb_Vencimento);
  Campos->addRow(QStringLiteral("VALOR  *"), Edit_Valor);
  Campos->addRow(QStringLiteral("EMPRESA DEBITADA *"), Lkp_EmpDebitada);
  Campos->addRow(QStringLiteral("CUSTO ESPECIFICO"), Lkp_CustoEspecifico);
  Campos->addRow(QStringLiteral("DEPARTAMENTO"), Lkp_Departamento);
  Campos->addRow(QStringLiteral("NATUREZA"), Lkp_Natureza);
  Campos->addRow(QStringLiteral("OBS"), Edit_Obs);
  Mostra();
  Edita(false);
  // Alteration opens straight on the master's current row. The grid and the combos must be filled
  // by now, since AlterarClick reads the selected row and chooses items by number. Called from a
  // constructor, it resolves to this class's version even if a derived class overrides it.
  if (Alteracao) {
    LayoutAlteracao();
    Grid->setCurrentCell(Master.RateioAtual(), 0);
    AlterarClick();
  }
  AplicaSkin(this);
}

TFrmRateioDuplicatasApagar::~TFrmRateioDuplicatasApagar() = default;

// Looks the instalment up on each call and returns it by reference, so edits go straight into the
// master's document despite the const. An index of -1 would become a huge size_t, which at()
// rejects.
TParcelaMaster& TFrmRateioDuplicatasApagar::Parcela() const {
  return master_.Documento.Parcelas.at(size_t(master_.ParcelaAtual()));
}

void TFrmRateioDuplicatasApagar::Mostra() {
  const TParcelaMaster& p = Parcela();
  std::vector<QStringList> linhas;
  // The cells follow the column titles given in the constructor, where the cost centre comes
  // fourth, not the order of the fields on the form.
  for (const TRateioDpl& r : p.Rateios)
    linhas.push_back({TMaster::NomeNaLista(master_.Contas, r.CdEmpDebitada),
                      TMaster::NomeNaLista(master_.SubContas, r.CdDepartamento),
                      TMaster::NomeNaLista(master_.SubSubContas, r.CdNatureza),
                      TMaster::NomeNaLista(master_.Centros, r.CdCustoEspecifico), FormataValor(r.ValorLancamento, 2)});
  MostraItens(linhas, p.TotalItensDpl());
}

bool TFrmRateioDuplicatasApagar::InserirClick() {
  Edit_Valor->clear();
  for (QComboBox* c : {Lkp_EmpDebitada, Lkp_CustoEspecifico, Lkp_Departamento, Lkp_Natureza}) c->setCurrentIndex(-1);
  Edit_Obs->clear();
  // The index one past the last row stands for a new one: with 3 rows the fields open on index 3,
  // and GravarClick appends because 3 is not below the size.
  Edita(true, int(Parcela().Rateios.size()));
  Edit_Valor->setFocus();
  return true;
}

bool TFrmRateioDuplicatasApagar::AlterarClick() {
  const auto& rateios = Parcela().Rateios;
  const int i = LinhaAtual(int(rateios.size()));
  if (i < 0) {
    plat::ShowError(QStringLiteral("Não existe dados para Alterar!"));
    return false;
  }
  const TRateioDpl& r = rateios[size_t(i)];
  Edit_Valor->setText(FormataValor(r.ValorLancamento, 2));
  EscolheNaLista(Lkp_EmpDebitada, r.CdEmpDebitada);
  EscolheNaLista(Lkp_CustoEspecifico, r.CdCustoEspecifico);
  EscolheNaLista(Lkp_Departamento, r.CdDepartamento);
  EscolheNaLista(Lkp_Natureza, r.CdNatureza);
  Edit_Obs->setText(r.Obs);
  Edita(true, i);
  return true;
}

bool TFrmRateioDuplicatasApagar::GravarClick() {
  const int editando = ItemEditado();
  if (editando < 0) return false;
  const auto valor = LeValorDigitado(Edit_Valor);
  // Only the value and the debited company are required. An unreadable text, an empty field (read
  // as 0) and a negative amount are all refused, with the fields left open.
  if (!valor || valor->sign() <= 0 || Lkp_EmpDebitada->currentIndex() < 0) {
    plat::ShowInformation(MensagemCamposMaster());
    return false;
  }
  auto& rateios = Parcela().Rateios;
  // Starts from the stored row when altering, so that any member without a field on the form keeps
  // its value.
  TRateioDpl r = editando < int(rateios.size()) ? rateios[size_t(editando)] : TRateioDpl();
  r.ValorLancamento = *valor;
  r.CdEmpDebitada = EscolhaDaLista(Lkp_EmpDebitada);
  r.CdCustoEspecifico = EscolhaDaLista(Lkp_CustoEspecifico);
  r.CdDepartamento = EscolhaDaLista(Lkp_Departamento);
  r.CdNatureza = EscolhaDaLista(Lkp_Natureza);
  r.Obs = Edit_Obs->text();
  if (editando < int(rateios.size()))
    rateios[size_t(editando)] = r;
  else
    rateios.push_back(r);
  Edita(false);
  Mostra();
  return true;
}

bool TFrmRateioDuplicatasApagar::DeletarClick() {
  auto& rateios = Parcela().Rateios;
  const int i = LinhaAtual(int(rateios.size()));
  if (i < 0) return false;
  if (!plat::AskYesNo(QStringLiteral("Deseja Realmente Apagar Este Registro?"), plat::DialogKind::Warning)) return false;
  rateios.erase(rateios.begin() + i);
  Mostra();
  return true;
}

bool TFrmRateioDuplicatasApagar::SairClick() {
  const TParcelaMaster& p = Parcela();
  // The totals are compared only outside alteration mode, and only when there are rows: an
  // instalment with no apportionment may be left as it is.
  if (!alteracao_ && !p.Rateios.empty() && !TotaisConferem(p.Valor, p.TotalItensDpl())) {
    plat::ShowInformation(MensagemTotalRateios());
    return false;
  }
  close();
  return true;
}
