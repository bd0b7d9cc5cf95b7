#pragma once
// The chart of accounts as a tree: accounts (CONTA), their sub-accounts (SUBCONTA) and theirs
// (SUBSUBCONTA), each level by name. The registers and pickers of the cash book show it in a tree
// view and, when the user picks a node, find the level and number of the account behind it by
// walking the same three datasets in the same order and counting nodes.
//
// The three datasets are the main window's (TContasBusca): moving the accounts reloads the
// sub-accounts of the account now current, moving the sub-accounts reloads their sub-sub-accounts.
//
// How a caller finds the account of the selected node (LocalizaContaDoNo does it all):
//   1. NoEncontrado := false, IncluindoConta := true while adding an account (else false),
//      IndiceNoProcurado := the node's index in display order (IndiceDoNo), ContadorNos := 0,
//      NivelEncontrado := 0, ContaEncontrada := 0;
//   2. close and reopen tb_contaBus;
//   3. LocalizaNoArvoreContas(0, 0);
//   4. read NivelEncontrado and ContaEncontrada.
#include "platform/data/ClientDataSet.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace plat {
class Connection;
}

// True while a new account is being added in the account registers: the tree and the walk then
// leave out the third level (a new account hangs under an account or a sub-account only).
extern bool IncluindoConta;
extern int IndiceNoProcurado;  // the index (from 0, in display order) of the node wanted
extern int ContadorNos;        // the node counter of the walk
extern int NivelEncontrado;    // result: 0 account, 1 sub-account, 2 sub-sub-account
extern int ContaEncontrada;    // result: NUMCONTA, SUBNUMCONTA or SUBSUBNUMCONTA of the node found
extern bool NoEncontrado;      // set by the walk when it found the node

// The main window's datasets of the chart, chained as described above.
class TContasBusca {
 public:
  explicit TContasBusca(plat::Connection* Conexao);
  TContasBusca(const TContasBusca&) = delete;
  TContasBusca& operator=(const TContasBusca&) = delete;

  plat::ClientDataSet tb_contaBus;        // every CONTA by NOME
  plat::ClientDataSet tb_subContaBus;     // SUBCONTA of :PNUMCONTA by NOME
  plat::ClientDataSet tb_subSubcontaBUs;  // SUBSUBCONTA of :PSUBNUMCONTA by NOME

  void tb_contaBusAfterScroll();
  void tb_subContaBusAfterScroll();
};

// Rebuilds the tree from the database: each account a root node, its sub-accounts its children,
// theirs (unless IncluindoConta) its grandchildren, all by name.
void PreencheArvoreContas(TContasBusca& Contas, QTreeWidget* Arvore);

// The walk from the node at level Nivel on which the datasets stand; callers start it with (0, 0)
// and read NivelEncontrado and ContaEncontrada. True when the node was found. The datasets are left
// where the walk stopped.
bool LocalizaNoArvoreContas(TContasBusca& Contas, int Nivel, int Numero);
// Level 1 reloads the sub-accounts of account Numero; level 2 the sub-sub-accounts of sub-account
// Numero; other levels do nothing.
void AbreNivelConta(TContasBusca& Contas, int Nivel, int Numero);
// The dataset of level 1 or 2 is open and has rows; false for other levels.
bool NivelTemContas(TContasBusca& Contas, int Nivel);
// Moves the dataset of level 0, 1 or 2 to its next row; true when it did not pass its last row.
bool AvancaNivelConta(TContasBusca& Contas, int Nivel);

// The index of a node in display order (pre-order from the first root, from 0); -1 for none.
int IndiceDoNo(const QTreeWidgetItem* No);
// Steps 1 to 3 above for the node of index Indice; true when a node was found (the results are in
// NivelEncontrado and ContaEncontrada, 0 and 0 when none).
bool LocalizaContaDoNo(TContasBusca& Contas, int Indice, bool Incluindo);
