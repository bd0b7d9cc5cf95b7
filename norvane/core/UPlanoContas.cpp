/*
 * Builds the tree from three chained datasets and turns a node's position back into an account,
 * since the nodes themselves carry only the name. LocalizaContaDoNo resets the shared walk
 * variables, reopens the accounts and lets LocalizaNoArvoreContas count rows until the counter
 * equals the wanted index. The answer is right only if the tree was filled under the same
 * IncluindoConta and from the same rows in the same order. The walk's state is global, so one
 * search must end before another starts.
 */
#include "norvane/core/UPlanoContas.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "platform/data/Field.h"

bool IncluindoConta = false;
int IndiceNoProcurado = 0;
int ContadorNos = 0;
int NivelEncontrado = 0;
int ContaEncontrada = 0;
bool NoEncontrado = false;

namespace {

plat::ClientDataSet* DataSetDoNivel(TContasBusca& c, int Nivel) {
  switch (Nivel) {
    case 0: return &c.tb_contaBus;
    case 1: return &c.tb_subContaBus;
    case 2: return &c.tb_subSubcontaBUs;
    default: return nullptr;
  }
}

// Expects ContadorNos to hold the index of the row being tested already; the results are written
// only on a match.
bool Encontrou(int Nivel, int Conta) {
  if (ContadorNos != IndiceNoProcurado) return false;
  NivelEncontrado = Nivel;
  ContaEncontrada = Conta;
  NoEncontrado = true;
  return true;
}

// The new parameter value selects other rows only when the query is opened again, hence the close
// first.
void Reabre(plat::ClientDataSet& ds, const QString& parametro, int numero) {
  ds.Close();
  ds.SetParam(parametro, plat::Value(static_cast<long long>(numero)));
  ds.Open();
}

int Numero(const plat::ClientDataSet& ds, const char* campo) {
  return ds.FieldByName(QString::fromLatin1(campo)).AsInteger();
}

}  // namespace

TContasBusca::TContasBusca(plat::Connection* Conexao)
    : tb_contaBus(Conexao, QStringLiteral("tb_contaBus")),
      tb_subContaBus(Conexao, QStringLiteral("tb_subContaBus")),
      tb_subSubcontaBUs(Conexao, QStringLiteral("tb_subSubcontaBUs")) {
  tb_contaBus.SetCommandText(QStringLiteral("SELECT NUMCONTA, NOME FROM CONTA ORDER BY NOME"));
  tb_subContaBus.SetCommandText(
      QStringLiteral("SELECT SUBNUMCONTA, NOME FROM SUBCONTA WHERE NUMCONTA = :PNUMCONTA ORDER BY NOME"));
  tb_subSubcontaBUs.SetCommandText(QStringLiteral(
      "SELECT SUBSUBNUMCONTA, NOME FROM SUBSUBCONTA WHERE SUBNUMCONTA = :PSUBNUMCONTA ORDER BY NOME"));
  // Both handlers keep a pointer to this object, so it must stay where it was built; the class
  // forbids copying for that to hold.
  tb_contaBus.AfterScroll = [this](plat::ClientDataSet&) { tb_contaBusAfterScroll(); };
  tb_subContaBus.AfterScroll = [this](plat::ClientDataSet&) { tb_subContaBusAfterScroll(); };
}

void TContasBusca::tb_contaBusAfterScroll() {
  // Without a current account there is no number to read, so the sub-accounts dataset is left as
  // it was.
  if (tb_contaBus.IsEmpty()) return;
  Reabre(tb_subContaBus, QStringLiteral("PNUMCONTA"), Numero(tb_contaBus, "NUMCONTA"));
}

void TContasBusca::tb_subContaBusAfterScroll() {
  if (tb_subContaBus.IsEmpty()) return;
  Reabre(tb_subSubcontaBUs, QStringLiteral("PSUBNUMCONTA"), Numero(tb_subContaBus, "SUBNUMCONTA"));
}

void PreencheArvoreContas(TContasBusca& c, QTreeWidget* Arvore) {
  Arvore->clear();
  c.tb_contaBus.Close();
  c.tb_contaBus.Open();
  for (c.tb_contaBus.First(); !c.tb_contaBus.Eof(); c.tb_contaBus.Next()) {
    auto* conta = new QTreeWidgetItem(Arvore, {c.tb_contaBus.FieldByName(QStringLiteral("NOME")).AsString()});
    // No reload is written here: moving tb_contaBus has already run its AfterScroll, which
    // reopened the sub-accounts for this account. The third level follows the second in the same
    // way.
    if (!NivelTemContas(c, 1)) continue;
    for (c.tb_subContaBus.First(); !c.tb_subContaBus.Eof(); c.tb_subContaBus.Next()) {
      auto* sub = new QTreeWidgetItem(conta, {c.tb_subContaBus.FieldByName(QStringLiteral("NOME")).AsString()});
      if (IncluindoConta || !NivelTemContas(c, 2)) continue;
      for (c.tb_subSubcontaBUs.First(); !c.tb_subSubcontaBUs.Eof(); c.tb_subSubcontaBUs.Next())
        new QTreeWidgetItem(sub, {c.tb_subSubcontaBUs.FieldByName(QStringLiteral("NOME")).AsString()});
    }
  }
}

void AbreNivelConta(TContasBusca& c, int Nivel, int Numero) {
  if (Nivel == 1) Reabre(c.tb_subContaBus, QStringLiteral("PNUMCONTA"), Numero);
  if (Nivel == 2) Reabre(c.tb_subSubcontaBUs, QStringLiteral("PSUBNUMCONTA"), Numero);
}

bool NivelTemContas(TContasBusca& c, int Nivel) {
  if (Nivel != 1 && Nivel != 2) return false;
  // The check above leaves only levels 1 and 2, for which DataSetDoNivel does not return null.
  const plat::ClientDataSet* ds = DataSetDoNivel(c, Nivel);
  return ds->Active() && !ds->IsEmpty();
}

bool AvancaNivelConta(TContasBusca& c, int Nivel) {
  plat::ClientDataSet* ds = DataSetDoNivel(c, Nivel);
  if (!ds || !ds->Active()) return false;
  ds->Next();
  return !ds->Eof();
}

// Numbers the rows in pre-order as PreencheArvoreContas numbers the nodes: the account the accounts
// dataset stands on, its sub-accounts with theirs, then the accounts that follow. Each level runs
// through its rows in a loop; a level below is entered from each row of the level above.
bool LocalizaNoArvoreContas(TContasBusca& c, int Nivel, int /*Numero*/) {
  switch (Nivel) {
    case 0:
      if (!c.tb_contaBus.Active() || c.tb_contaBus.IsEmpty()) return false;
      for (;;) {
        const int conta = Numero(c.tb_contaBus, "NUMCONTA");
        if (Encontrou(0, conta)) return true;
        AbreNivelConta(c, 1, conta);
        if (LocalizaNoArvoreContas(c, 1, conta)) return true;
        if (!AvancaNivelConta(c, 0)) return false;
        // The first account has index 0, so level 0 counts after moving on, while the lower levels
        // count before testing. With accounts A and B, where A holds A1 (holding A1a) and A2, the
        // counter gives A 0, A1 1, A1a 2, A2 3 and B 4. Changing either place would shift every
        // later index.
        ++ContadorNos;
      }
    case 1:
      if (!NivelTemContas(c, 1)) return false;
      for (;;) {
        ++ContadorNos;
        const int sub = Numero(c.tb_subContaBus, "SUBNUMCONTA");
        if (Encontrou(1, sub)) return true;
        if (!IncluindoConta) {
          AbreNivelConta(c, 2, sub);
          if (LocalizaNoArvoreContas(c, 2, sub)) return true;
        }
        if (!AvancaNivelConta(c, 1)) return false;
      }
    case 2:
      if (!NivelTemContas(c, 2)) return false;
      for (;;) {
        ++ContadorNos;
        if (Encontrou(2, Numero(c.tb_subSubcontaBUs, "SUBSUBNUMCONTA"))) return true;
        if (!AvancaNivelConta(c, 2)) return false;
      }
    default: return false;
  }
}

// Climbs from the node to its root, adding at each step the full size of the earlier siblings and
// one for the parent. With roots A (children A1 and A2) and B, A2 gives 1 for A1 plus 1 for A, so
// 2; B gives 3, the size of A.
int IndiceDoNo(const QTreeWidgetItem* No) {
  if (!No) return -1;
  int indice = 0;
  const QTreeWidgetItem* atual = No;
  // Every node before this one in pre-order: the earlier siblings with all they hold, and the parents.
  auto tamanho = [](const QTreeWidgetItem* it, auto&& self) -> int {
    int n = 1;
    for (int i = 0; i < it->childCount(); ++i) n += self(it->child(i), self);
    return n;
  };
  while (atual) {
    const QTreeWidgetItem* pai = atual->parent();
    // A root has no parent item, so its position comes from the tree widget.
    const int pos = pai ? pai->indexOfChild(const_cast<QTreeWidgetItem*>(atual))
                        : atual->treeWidget()->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(atual));
    for (int i = 0; i < pos; ++i) {
      const QTreeWidgetItem* irmao = pai ? pai->child(i) : atual->treeWidget()->topLevelItem(i);
      indice += tamanho(irmao, tamanho);
    }
    if (pai) ++indice;
    atual = pai;
  }
  return indice;
}

bool LocalizaContaDoNo(TContasBusca& c, int Indice, bool Incluindo) {
  NoEncontrado = false;
  IncluindoConta = Incluindo;
  IndiceNoProcurado = Indice;
  ContadorNos = 0;
  // Level 0 is also a valid result, so only NoEncontrado tells a failed search from a found
  // account.
  NivelEncontrado = 0;
  ContaEncontrada = 0;
  c.tb_contaBus.Close();
  c.tb_contaBus.Open();
  // An index of -1, as IndiceDoNo gives for no node, or one past the last row never equals the
  // counter; the whole chart is then walked and the search fails.
  LocalizaNoArvoreContas(c, 0, 0);
  return NoEncontrado;
}
