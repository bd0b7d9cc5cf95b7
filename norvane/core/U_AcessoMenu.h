#pragma once
// The main menu as the access control sees it: the items of MainMenu1 walked depth first, five
// levels deep, in menu order, each known by its component name (the key of the rights); the menu
// rights and the side-bar profiles applied to it; the full set of rights a group receives the
// first time it is saved; the catalogue of the items that take part in the rights; and the test
// the windows repeat before doing what a menu item guards.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QAction;
class QMenuBar;
class TFrmPrincipal;

namespace plat {
class Connection;
}

// How deep the walks go: the top items are level 1; items below the fifth level keep their state.
inline constexpr int NiveisDoMenu = 5;

// One item met by a walk.
struct TItemDoMenu {
  QAction* Item = nullptr;
  QString Nome;   // the component name
  int Nivel = 1;  // 1 for the top items
  int Tag = 0;
};

// Every item of the menu bar except separators, depth first, five levels deep, in menu order.
// `Janelas` is the window list's top item: with `PulaJanelas` it is left out together with its
// sub-items; otherwise only its sub-items are left out (the window items live and die with their
// windows and never take rights). `Entra` decides whether the walk goes into an item's sub-items
// (every item when empty).
std::vector<TItemDoMenu> ItensDoMenu(QMenuBar* Menu, QAction* Janelas, bool PulaJanelas,
                                     const std::function<bool(const TItemDoMenu&)>& Entra = {});

// Shows or hides every item of the walk (the window list's sub-items excepted) by `Visivel`, then
// makes the window list visible, whatever its rights.
void AplicaVisibilidadeDoMenu(QMenuBar* Menu, QAction* Janelas, const std::function<bool(const QString& Nome)>& Visivel);

// The main window's menu items that take part in the rights (PERMITEACESSO rows with VISIVEL 'S'),
// in walk order, the window list left out; and their names.
std::vector<TItemDoMenu> ItensDoCatalogoNoMenu(TFrmPrincipal& Principal, plat::Connection& Conexao);
QStringList ItensComDireitos(TFrmPrincipal& Principal, plat::Connection& Conexao);

// The rights seeding of a group: when the group has no CONFIGACESSO row, one row with VISIVEL 'S'
// for every item of ItensComDireitos, all inserted in one transaction. A group that has rows is left
// alone. Returns the rows inserted.
int SemeiaDireitosDoGrupo(TFrmPrincipal& Principal, plat::Connection& Conexao, int CdGrupo);

// The side-bar profile (TFrmPrincipal.AplicaPerfilMenu with the reload of its two datasets): the area
// code "VE", "ES", "FI", "FU", "GE", or empty for "Todos". With no catalogue row for the area the menu
// keeps its state; otherwise an item is visible exactly when it is among the area's catalogue rows
// and the logged group's right for it is 'S'. The window list stays visible. No notices run.
void AplicaPerfilMenu(TFrmPrincipal& Principal, const QString& Area);
// Hands AplicaPerfilMenu to the main window's side bar (done at program start).
void RegistraPerfisDoMenu();

// True when the menu item is reachable as the rights and profiles left it: the item and every menu
// that holds it are visible. An item the menu does not have is not reachable. A window reachable
// without its menu item (the shortcut bar, a panel) asks this before it does the item's work.
bool ItemDeMenuLiberado(const QString& Nome);
bool ItemDeMenuLiberado(TFrmPrincipal& Principal, const QString& Nome);
