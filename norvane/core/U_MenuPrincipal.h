#pragma once
// The main menu: its submenus and commands (name, caption, Tag, shortcut, the window each opens and
// how), the building of MainMenu1 from them, and the commands themselves, which open their
// windows through the form factory in one of a few patterns:
//   L  listed window: created when its form variable is empty, numbered and listed in "&Janela";
//      an open one is only shown again.  LM: the same, shown modally.
//   W  window created when its variable is empty and shown; not numbered, not listed.
//   M  dialog created when its variable is empty and shown modally.
//   P  panel: created when its variable is empty, restored to normal size and shown.
//   D  sales document: a new window on every click, with the salesman login, the refusal of users
//      without an employee and the running numbers per document kind.
//   R  return document.  N  invoice window.  X  a command of its own.
// A window that this version does not have (its class not registered) gives one information box.
//
// Item names are the keys of the menu rights: every item and submenu carries its name as the
// QAction's object name and its Tag in the action's "Tag" property.
#include <QHash>
#include <QString>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;
class TFrmPrincipal;

enum class TModoAbertura { L, LM, W, M, P, D, R, N, X, Nenhum };

struct TSubmenu {
  const char* Pai;      // name of the menu that holds it
  const char* Nome;     // component name
  const char* Caption;
  int Tag;
};

struct TComandoMenu {
  const char* Submenu;  // name of the menu that holds it (a top-level menu or a submenu)
  const char* Caption;
  const char* Item;     // component name: the key of the menu rights
  int Tag;              // 1: an item of the compact edition
  const char* Classe;   // the window it opens
  TModoAbertura Modo;
  const char* Atalho;   // key sequence ("Ctrl+F1"), empty when none
  const char* Metodo;   // the window's mode method (sales documents), empty when none
  bool Oculto = false;  // hidden entry
};

// The top-level menus and submenus, parents first, in menu order.
const std::vector<TSubmenu>& SubmenusDoMenuPrincipal();
// Every command, in menu order.
const std::vector<TComandoMenu>& ComandosDoMenuPrincipal();
// The command of an item name; nullptr when none.
const TComandoMenu* ComandoDoMenu(const QString& Item);
// Where the menu opens the window of a class, its captions from the menu bar down ("Cadastros »
// Estoque » IPI"); empty when no command opens it.
QString CaminhoNoMenu(const QString& Classe);
// What a lookup says when its register (the window of the class) has no row: "O cadastro de IPI
// está vazio. Cadastre em Cadastros » Estoque » IPI."
QString AvisoCadastroVazio(const QString& Cadastro, const QString& Classe);

// Fills the menu bar: the top-level menus, submenus and commands (each command's action runs
// Executa with the item name). Returns every action by name (submenus by their menu action).
// The window list "&Janela" is not among them: the main window adds it.
QHash<QString, QAction*> MontaMenuPrincipal(QMenuBar* Barra, TFrmPrincipal* Principal);

// The menu commands of the main window.
class TComandosMenu {
 public:
  explicit TComandosMenu(TFrmPrincipal& Principal) : p_(Principal) {}

  // Runs the command of the item (its pattern, modes and mode method); Metodo, when given, is
  // called in place of the command's own mode method (a panel listing the open documents).
  void Executa(const QString& Item, const char* Metodo = nullptr);

 private:
  bool Disponivel(const char* Classe);
  // The form variable, or a new window when it is empty; nullptr (after the box) when this version
  // has no such window.
  QWidget* AbreOuAvisa(const char* Classe);
  void MostraFilha(QWidget* Form, bool Maximizada = false);
  void FechaRecusado(QWidget* Form);
  void AbreListada(const TComandoMenu& c, bool Modal);
  void AbreJanela(const TComandoMenu& c);
  void AbreDialogo(const TComandoMenu& c);
  void AbrePainel(const TComandoMenu& c);
  void AbreDocumento(const TComandoMenu& c);
  void AbreDevolucao(const TComandoMenu& c);
  void AbreNota(const TComandoMenu& c);
  void ComandoProprio(const TComandoMenu& c);
  void LoginVendedor(QWidget* Documento);
  void VarianteOrcamento(QWidget* Documento, const QString& Classe);
  void MinimizaPainel(const char* Classe);

  TFrmPrincipal& p_;
};

// Helpers that the commands and the windows share.
// The tab of a page of a tab control: hides (removes) it or renames it; false when the form has no
// page of that name.
bool RemoveAba(QWidget* Form, const QString& Pagina);
bool RenomeiaAba(QWidget* Form, const QString& Pagina, const QString& Caption);
