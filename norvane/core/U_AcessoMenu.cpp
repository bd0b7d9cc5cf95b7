/*
 * Walks the main menu into a flat list of items and uses that list to apply, seed and test the
 * access rights. Both the visibility rules and the reachability test rely on the walk putting an
 * item before its sub-items. The catalogue table says which items take part, and a group's own
 * table says which of them it may see. The side bar reaches the profile code through a callback
 * registered during static initialisation.
 */
#include "norvane/core/U_AcessoMenu.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace {

// The side bar's profiles apply themselves through the main window's services.
const bool PerfisRegistrados = [] {
  RegistraPerfisDoMenu();
  return true;
}();

// Recursive part of the walk, from the second level down. An item is recorded before Entra is
// asked, so an item that Entra refuses is still listed and only its sub-items are missing.
void Percorre(QMenu* Menu, int Nivel, std::vector<TItemDoMenu>& Itens,
              const std::function<bool(const TItemDoMenu&)>& Entra) {
  if (!Menu || Nivel > NiveisDoMenu) return;
  for (QAction* a : Menu->actions()) {
    if (a->isSeparator()) continue;
    TItemDoMenu item{a, a->objectName(), Nivel, a->property("Tag").toInt()};
    Itens.push_back(item);
    if (a->menu() && (!Entra || Entra(item))) Percorre(a->menu(), Nivel + 1, Itens, Entra);
  }
}

}  // namespace

std::vector<TItemDoMenu> ItensDoMenu(QMenuBar* Menu, QAction* Janelas, bool PulaJanelas,
                                     const std::function<bool(const TItemDoMenu&)>& Entra) {
  std::vector<TItemDoMenu> itens;
  if (!Menu) return itens;
  for (QAction* a : Menu->actions()) {
    if (a->isSeparator()) continue;
    TItemDoMenu item{a, a->objectName(), 1, a->property("Tag").toInt()};
    // The window list never reaches the recursion: its top item is listed or not by PulaJanelas,
    // and its sub-items are skipped in both cases.
    if (a == Janelas) {
      if (!PulaJanelas) itens.push_back(item);
      continue;
    }
    itens.push_back(item);
    if (a->menu() && (!Entra || Entra(item))) Percorre(a->menu(), 2, itens, Entra);
  }
  return itens;
}

void AplicaVisibilidadeDoMenu(QMenuBar* Menu, QAction* Janelas, const std::function<bool(const QString& Nome)>& Visivel) {
  // Each item is decided by its own name alone; a menu is not hidden or shown because of what its
  // sub-items got.
  for (const TItemDoMenu& i : ItensDoMenu(Menu, Janelas, false)) i.Item->setVisible(Visivel(i.Nome));
  if (Janelas) Janelas->setVisible(true);
}

std::vector<TItemDoMenu> ItensDoCatalogoNoMenu(TFrmPrincipal& Principal, plat::Connection& Conexao) {
  QSet<QString> catalogo;
  for (const plat::Record& r : Conexao.query("SELECT MENU FROM PERMITEACESSO WHERE VISIVEL = 'S'"))
    catalogo.insert(r[0].asString());
  std::vector<TItemDoMenu> itens;
  QAction* janelas = Principal.Janelas1 ? Principal.Janelas1->menuAction() : nullptr;
  // The result follows the menu, not the table: a catalogue name with no menu item is dropped, and
  // an item name found twice in the menu appears twice.
  for (const TItemDoMenu& i : ItensDoMenu(Principal.MainMenu1, janelas, true))
    if (catalogo.contains(i.Nome)) itens.push_back(i);
  return itens;
}

QStringList ItensComDireitos(TFrmPrincipal& Principal, plat::Connection& Conexao) {
  QStringList nomes;
  for (const TItemDoMenu& i : ItensDoCatalogoNoMenu(Principal, Conexao)) nomes << i.Nome;
  return nomes;
}

int SemeiaDireitosDoGrupo(TFrmPrincipal& Principal, plat::Connection& Conexao, int CdGrupo) {
  // A single existing row, whatever its VISIVEL, is enough to leave the group as it is, so rights
  // already withdrawn are not given back.
  if (!Conexao.scalar("SELECT FIRST 1 1 FROM CONFIGACESSO WHERE CDGRUPO = :PCDGRUPO", {{"PCDGRUPO", CdGrupo}}).isNull())
    return 0;
  const QStringList nomes = ItensComDireitos(Principal, Conexao);
  if (nomes.isEmpty()) return 0;
  plat::TransactionScope unidade(Conexao);
  plat::Statement insere =
      Conexao.prepare("INSERT INTO CONFIGACESSO (CDGRUPO, MENU, VISIVEL) VALUES (:PCDGRUPO, :PMENU, 'S')");
  int inseridos = 0;
  QSet<QString> feitos;  // an item the menu holds twice gets one row
  for (const QString& nome : nomes) {
    if (feitos.contains(nome)) continue;
    feitos.insert(nome);
    insere.set("PCDGRUPO", CdGrupo).set("PMENU", nome).execute();
    ++inseridos;
  }
  unidade.commit();
  return inseridos;
}

void AplicaPerfilMenu(TFrmPrincipal& Principal, const QString& Area) {
  // 1. The catalogue rows of the profile.
  plat::ClientDataSet& perfil = Principal.T_PermiteAcesso;
  perfil.Close();
  if (Area.isEmpty()) {
    perfil.SetCommandText(QStringLiteral("SELECT MENU, VISIVEL FROM PERMITEACESSO"));
  } else {
    // Rows with GRUPO 'TD' belong to every area. That code is looked for in GRUPO only, not in
    // GRUPO1 to GRUPO3.
    perfil.SetCommandText(QStringLiteral(
        "SELECT MENU, VISIVEL FROM PERMITEACESSO WHERE GRUPO = :PAREA OR GRUPO1 = :PAREA OR GRUPO2 = :PAREA "
        "OR GRUPO3 = :PAREA OR GRUPO = 'TD'"));
    perfil.ParamByName(QStringLiteral("PAREA")) = Area;
  }
  perfil.Open();
  // 2. The rights of the logged group.
  plat::ClientDataSet& direitos = Principal.t_ConfigAcesso;
  direitos.Close();
  direitos.SetCommandText(QStringLiteral("SELECT MENU, VISIVEL FROM CONFIGACESSO WHERE CDGRUPO = :GRUPOUSUARIO"));
  direitos.ParamByName(QStringLiteral("GRUPOUSUARIO")) = CdGrupoLogado;
  direitos.Open();
  // 3. The menu.
  if (perfil.IsEmpty()) return;
  QSet<QString> doPerfil;
  for (perfil.First(); !perfil.Eof(); perfil.Next()) doPerfil.insert(perfil.FieldByName(QStringLiteral("MENU")).AsString());
  // Keyed by item name; if a group has two rows for the same item, the one read last wins.
  QHash<QString, QString> visivel;
  for (direitos.First(); !direitos.Eof(); direitos.Next())
    visivel.insert(direitos.FieldByName(QStringLiteral("MENU")).AsString(),
                   direitos.FieldByName(QStringLiteral("VISIVEL")).AsString());
  // The loops above left both datasets at the end; they go back to their first row for whoever
  // uses them next.
  perfil.First();
  direitos.First();
  AplicaVisibilidadeDoMenu(Principal.MainMenu1, Principal.Janelas1 ? Principal.Janelas1->menuAction() : nullptr,
                           [&](const QString& nome) {
                             // An item without a rights row yields an empty value here, which is
                             // not 'S', so it is hidden.
                             return doPerfil.contains(nome) && visivel.value(nome) == QLatin1String("S");
                           });
}

void RegistraPerfisDoMenu() {
  // FrmPrincipal is looked up when the profile is applied, not now, so registering before the main
  // window exists is fine; with no window the call does nothing.
  ServicosPrincipal().AplicaPerfil = [](const QString& Area) {
    if (FrmPrincipal) AplicaPerfilMenu(*FrmPrincipal, Area);
  };
}

bool ItemDeMenuLiberado(const QString& Nome) { return FrmPrincipal && ItemDeMenuLiberado(*FrmPrincipal, Nome); }

bool ItemDeMenuLiberado(TFrmPrincipal& Principal, const QString& Nome) {
  if (!Principal.MainMenu1) return false;
  QAction* janelas = Principal.Janelas1 ? Principal.Janelas1->menuAction() : nullptr;
  // The item and the chain of menus above it, found by the walk.
  std::vector<QAction*> cadeia(NiveisDoMenu + 1, nullptr);
  for (const TItemDoMenu& i : ItensDoMenu(Principal.MainMenu1, janelas, true)) {
    // Since the walk lists parents first, slots 1 to Nivel hold the item and its ancestors when it
    // is met. For an item on level 3, slots 1, 2 and 3 are tested; slots 4 and 5 may still hold
    // items of an earlier branch and are not read.
    cadeia[i.Nivel] = i.Item;
    // With repeated names the first item in menu order decides.
    if (i.Nome != Nome) continue;
    for (int n = 1; n <= i.Nivel; ++n)
      if (!cadeia[n] || !cadeia[n]->isVisible()) return false;
    return true;
  }
  return false;
}
