/*
 * Edits the instalments of a master payable directly in the document of the entry window, and
 * writes nothing to the database itself. Inserting or altering fills the fields and passes Edita
 * the index being worked on; saving reads that index back, checks the fields and replaces or
 * appends the instalment. Saving and deleting then tell the entry window which instalment is
 * current and redraw the list. The entry window is held by reference, so it must outlive this
 * dialog.
 */
#include "norvane/purchasing/UCadDuplicatasAPagar.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/purchasing/UInserirAPagarAvulsoMaster.h"
#include "norvane/purchasing/UPainelContasAPagar.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/Dialogs.h"

TFrmCadDuplicatasAPagar::TFrmCadDuplicatasAPagar(TFrmInserirAPagarAvulsoMaster& Master, bool Alteracao, QWidget* parent)
    : TFrmDialogoItensAPagar(QStringLiteral("Inserção de Contas a Pagar"),
                             Alteracao ? QStringLiteral("ALTERAÇÃO DE DUPLICATAS A PAGAR")
                                       : QStringLiteral("INSERÇÃO DE DUPLICATAS A PAGAR"),
                             QStringLiteral("Duplicatas Inseridas"),
                             {QStringLiteral("Nº DPL"), QStringLiteral("DT VENCIMENTO"), QStringLiteral("VALOR"),
                              QStringLiteral("RECURSO")},
                             QString(), parent),
      master_(Master),
      alteracao_(Alteracao) {
  setObjectName(QStringLiteral("FrmCadDuplicatasAPagar"));
  const TAPagarMaster& d = Master.Documento;
  Lb_Fornecedor = new QLabel(TFrmInserirAPagarAvulsoMaster::NomeNaLista(Master.Fornecedores, d.CdFornecedor), this);
  Lb_Descricao = new QLabel(d.Descricao, this);
  Lb_ValorTotal = new QLabel(FormataValor(d.Total(), 2), this);
  Edit_Valor = new QLineEdit(Pn_Campos);
  Edit_NumDpl = new QLineEdit(Pn_Campos);
  Edit_NumDpl->setMaxLength(TamanhoNumDocumento);
  Dt_Vencimento = new plat::DBDateEdit(Pn_Campos);
  Lkp_Recurso = new QComboBox(Pn_Campos);
  TFrmInserirAPagarAvulsoMaster::PreencheCombo(Lkp_Recurso, Master.Recursos);
  Cabecalho->addRow(QStringLiteral("FORNECEDOR"), Lb_Fornecedor);
  Cabecalho->addRow(QStringLiteral("DESCRIÇÃO"), Lb_Descricao);
  Cabecalho->addRow(QStringLiteral("VALOR TOTAL"), Lb_ValorTotal);
  Campos->addRow(QStringLiteral("VALOR  *"), Edit_Valor);
  Campos->addRow(QStringLiteral("Nº DPL *"), Edit_NumDpl);
  Campos->addRow(QStringLiteral("DATA VENCIMENTO *"), Dt_Vencimento);
  Campos->addRow(QStringLiteral("RECURSO *"), Lkp_Recurso);
  // The list is filled before a row is chosen below, because the current cell can only be set on a
  // row that exists.
  Mostra();
  Edita(false);
  if (Alteracao) {
    LayoutAlteracao();
    // The row must be selected before AlterarClick, which takes the instalment to load from the
    // grid's current row. If that instalment is paid, AlterarClick warns and the fields stay
    // closed.
    Grid->setCurrentCell(Master.ParcelaAtual(), 0);
    AlterarClick();
  }
  AplicaSkin(this);
}

TFrmCadDuplicatasAPagar::~TFrmCadDuplicatasAPagar() = default;

// Rebuilds the whole list from the document, so it has to be called after each change to the
// instalments. The credit account is stored as a code and shown by its name in the entry window's
// list of accounts.
void TFrmCadDuplicatasAPagar::Mostra() {
  std::vector<QStringList> linhas;
  for (const TParcelaMaster& p : master_.Documento.Parcelas)
    linhas.push_back({p.NumDocumento, p.Vencimento.toString(QStringLiteral("dd/MM/yyyy")), FormataValor(p.Valor, 2),
                      TFrmInserirAPagarAvulsoMaster::NomeNaLista(master_.Recursos, p.NumContaCred)});
  MostraItens(linhas, master_.Documento.TotalItens());
}

bool TFrmCadDuplicatasAPagar::InserirClick() {
  const TAPagarMaster& d = master_.Documento;
  Edit_Valor->clear();
  // The header's document number is the proposal of every instalment.
  Edit_NumDpl->setText(d.NumDocumento);
  Dt_Vencimento->setDate(QDate());
  Lkp_Recurso->setCurrentIndex(-1);
  // An index equal to the number of instalments marks a new one. With three stored (0 to 2) the
  // index is 3, which GravarClick recognises as past the end and appends.
  Edita(true, int(d.Parcelas.size()));
  Edit_Valor->setFocus();
  return true;
}

bool TFrmCadDuplicatasAPagar::AlterarClick() {
  const auto& parcelas = master_.Documento.Parcelas;
  const int i = LinhaAtual(int(parcelas.size()));
  if (i < 0) {
    plat::ShowError(QStringLiteral("Não existe dados para Alterar!"));
    return false;
  }
  const TParcelaMaster& p = parcelas[size_t(i)];
  // A paid instalment cannot be altered; the check comes before any field is filled, so a refusal
  // leaves the fields as they were.
  if (p.Pago) {
    plat::ShowWarning(MensagemParcelaAPagarPaga(p.NumDocumento, QStringLiteral("alterada")));
    return false;
  }
  Edit_Valor->setText(FormataValor(p.Valor, 2));
  Edit_NumDpl->setText(p.NumDocumento);
  Dt_Vencimento->setDate(p.Vencimento);
  EscolheNaLista(Lkp_Recurso, p.NumContaCred);
  Edita(true, i);
  return true;
}

bool TFrmCadDuplicatasAPagar::GravarClick() {
  const int editando = ItemEditado();
  // A negative index means that no insertion or alteration is open, so there is nothing to save.
  if (editando < 0) return false;
  const auto valor = LeValorDigitado(Edit_Valor);
  // A blank date becomes a null QDate, which the isValid test below refuses along with the other
  // missing fields.
  const QDate venc = Dt_Vencimento->isBlank() ? QDate() : Dt_Vencimento->date();
  // The value is tested for presence before its sign is read, since unreadable input gives no
  // value at all. Zero and negative amounts are refused too.
  if (!valor || valor->sign() <= 0 || Edit_NumDpl->text().trimmed().isEmpty() || !venc.isValid() ||
      Lkp_Recurso->currentIndex() < 0) {
    plat::ShowInformation(MensagemCamposMaster());
    return false;
  }
  auto& parcelas = master_.Documento.Parcelas;
  // Altering starts from a copy of the stored instalment, so what this dialog does not show, such
  // as the paid state and who entered it, survives the save.
  TParcelaMaster p = editando < int(parcelas.size()) ? parcelas[size_t(editando)] : TParcelaMaster();
  // Only a new instalment is stamped with the logged-in user; an alteration keeps the user who
  // first entered it. Without a logged-in user the default stays.
  if (editando >= int(parcelas.size()) && CdUsuarioLogado > 0) p.CdUsuarioCad = CdUsuarioLogado;
  p.Valor = *valor;
  p.NumDocumento = Edit_NumDpl->text();
  p.Vencimento = venc;
  p.NumContaCred = EscolhaDaLista(Lkp_Recurso);
  if (editando < int(parcelas.size()))
    parcelas[size_t(editando)] = p;
  else
    parcelas.push_back(p);
  master_.EscolheParcela(editando);
  Edita(false);
  Mostra();
  return true;
}

bool TFrmCadDuplicatasAPagar::DeletarClick() {
  auto& parcelas = master_.Documento.Parcelas;
  const int i = LinhaAtual(int(parcelas.size()));
  if (i < 0) return false;
  if (parcelas[size_t(i)].Pago) {
    plat::ShowWarning(MensagemParcelaAPagarPaga(parcelas[size_t(i)].NumDocumento, QStringLiteral("apagada")));
    return false;
  }
  if (!plat::AskYesNo(QStringLiteral("Deseja Realmente Apagar Este Registro?"), plat::DialogKind::Warning)) return false;
  parcelas.erase(parcelas.begin() + i);
  // The selection stays on the same position, or moves to the new last row. Deleting index 2 of
  // three gives min(2, 1) = 1; deleting the only instalment gives -1, no row.
  master_.EscolheParcela(std::min(i, int(parcelas.size()) - 1));
  Mostra();
  return true;
}

bool TFrmCadDuplicatasAPagar::SairClick() {
  const TAPagarMaster& d = master_.Documento;
  // The total is enforced only when inserting, and only once there are instalments: an empty list
  // may be left, and an alteration closes without the comparison.
  if (!alteracao_ && !d.Parcelas.empty() && !TotaisConferem(d.Total(), d.TotalItens())) {
    plat::ShowInformation(MensagemTotalDuplicatas());
    return false;
  }
  close();
  return true;
}
