#pragma once
// The form factory: every window that the main menu (or another window) opens by its class name
// ("TFrmCadCliente") is registered here by the unit that builds it, and the factory keeps each
// class's form variable (the window created last, empty once it is gone).
//
// A unit registers its window once, at program start:
//
//   REGISTRA_FORMULARIO(TFrmCadFamilia);                    // created with `new TFrmCadFamilia()`
//   static const TRegistroFormulario registro("TFrmX", [] { return new TFrmX(FrmPrincipal); });
//
// (the program links the business library whole, so these static registrations are kept; a test
// that needs a window registers it itself with RegistraFormulario).
//
// What a window offers to its opener, by the window's own names (nothing else is needed):
// - mode methods and handlers that the menu calls (AbrePedidoVenda, ModoEncerrados, InserirClick,
//   AdicionarClick, AlterarClick, CriaNota ...) are Qt slots or Q_INVOKABLE methods, called with
//   ChamaMetodo; CriaNota has the signature (int Numero, int CdFatura, const QString& TipoEstoque);
// - datasets that the opener reopens (Tb_Orcamento, Tb_PedidoVenda) are published with
//   PublicaDataSet at creation;
// - controls that the opener changes (BT_INSERIR, lb_tit, TabSheet_Consulta ...) carry their name
//   as their Qt object name;
// - a window whose list must have rows to be worth showing (the billing notices, the birthdays,
//   the reminders of the day) derives from TListaDeAbertura as well;
// - a window's number and opening outcome is its Tag (plat::Form::tag, or the "Tag" property of
//   another widget).
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>

namespace plat {
class ClientDataSet;
}

using TCriaFormulario = std::function<QWidget*()>;

// Registers (or replaces) the creator of a window class.
void RegistraFormulario(const QString& Classe, TCriaFormulario Cria);
// Forgets a class (tests).
void RemoveRegistroFormulario(const QString& Classe);
// The creator registered for a class; empty when none (a test that stands in for a window puts
// the real one back afterwards).
TCriaFormulario CriadorDoFormulario(const QString& Classe);
bool FormularioDisponivel(const QString& Classe);
QStringList FormulariosRegistrados();

// Creates a new window of the class and makes it the class's form variable; nullptr when the class
// is not registered. The window has no parent: its opener shows it as a child window or a dialog.
QWidget* CriaFormulario(const QString& Classe);

// The form variable of the class: the window created last, or nullptr once it was freed.
QWidget* Formulario(const QString& Classe);
template <class T>
T* Formulario(const QString& Classe) {
  return qobject_cast<T*>(Formulario(Classe));
}
// Sets or clears the form variable (a window that a caller creates without the factory, or one
// that empties its variable when it closes before it is freed).
void DefineFormulario(const QString& Classe, QWidget* Form);

// The information box for a window that this version does not have.
void AvisaFormularioIndisponivel(const QString& Classe);
// The text of that box.
QString TextoFormularioIndisponivel();

// Calls a slot or Q_INVOKABLE method of the window by name (with up to three arguments); false
// when the window has no such method.
bool ChamaMetodo(QWidget* Form, const char* Metodo, const QVariantList& Argumentos = {});

// Publishes one of the window's datasets under its name, for the openers that reopen it.
void PublicaDataSet(QWidget* Form, const QString& Nome, plat::ClientDataSet* DataSet);
// The dataset published under that name; nullptr when none.
plat::ClientDataSet* DataSetPublicado(QWidget* Form, const QString& Nome);

// A window's number (the window list) and opening outcome.
int TagDoFormulario(const QWidget* Form);
void DefineTagDoFormulario(QWidget* Form, int Tag);

// A window created with its list already open; GeraAvisosDiarios shows it only when the list has
// rows.
class TListaDeAbertura {
 public:
  virtual ~TListaDeAbertura();
  virtual bool ListaVazia() const = 0;
};

// A registration made at program start.
class TRegistroFormulario {
 public:
  TRegistroFormulario(const char* Classe, TCriaFormulario Cria);
};

#define REGISTRA_FORMULARIO(Classe) \
  static const TRegistroFormulario RegistroFormulario_##Classe(#Classe, [] { return new Classe(); })
