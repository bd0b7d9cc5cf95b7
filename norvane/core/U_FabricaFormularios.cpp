/*
 * Keeps one process-wide table from a window's class name to the function that builds it and a
 * guarded pointer to its current window. Registration fills in the creator, CriaFormulario runs it
 * and records the result, and Formulario reads the pointer back. ChamaMetodo and the dataset and
 * tag functions let an opener work with a window through Qt's meta-object system and properties,
 * without its C++ class. The table has no lock, so its users must share one thread.
 */
#include "norvane/core/U_FabricaFormularios.h"

#include <QHash>
#include <QMetaMethod>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

namespace {

struct TRegistro {
  TCriaFormulario Cria;
  // QPointer turns null when the widget is destroyed, so a freed window is not handed out as the
  // current one.
  QPointer<QWidget> Variavel;
};

// Built on first use: registrations run during static initialisation, in any order.
QHash<QString, TRegistro>& Registros() {
  static QHash<QString, TRegistro> r;
  return r;
}

// The result points into a per-thread buffer that the next call on the same thread overwrites, so
// it must be used at once. "Tb_Orcamento" gives "DataSet_Tb_Orcamento".
const char* PropriedadeDataSet(const QString& Nome) {
  static thread_local QByteArray nome;
  nome = "DataSet_" + Nome.toUtf8();
  return nome.constData();
}

}  // namespace

TListaDeAbertura::~TListaDeAbertura() = default;

TRegistroFormulario::TRegistroFormulario(const char* Classe, TCriaFormulario Cria) {
  RegistraFormulario(QString::fromLatin1(Classe), std::move(Cria));
}

void RegistraFormulario(const QString& Classe, TCriaFormulario Cria) {
  // A class that is already known gets only a new creator; its current window stays recorded.
  TRegistro& r = Registros()[Classe];
  r.Cria = std::move(Cria);
}

void RemoveRegistroFormulario(const QString& Classe) { Registros().remove(Classe); }

TCriaFormulario CriadorDoFormulario(const QString& Classe) {
  auto it = Registros().constFind(Classe);
  return it != Registros().constEnd() ? it->Cria : TCriaFormulario();
}

bool FormularioDisponivel(const QString& Classe) {
  auto it = Registros().constFind(Classe);
  // An entry can exist without a creator, because DefineFormulario adds one for a class that was
  // not registered.
  return it != Registros().constEnd() && it->Cria;
}

QStringList FormulariosRegistrados() {
  QStringList out;
  for (auto it = Registros().cbegin(); it != Registros().cend(); ++it)
    if (it->Cria) out << it.key();
  out.sort();
  return out;
}

QWidget* CriaFormulario(const QString& Classe) {
  auto it = Registros().find(Classe);
  if (it == Registros().end() || !it->Cria) return nullptr;
  QWidget* form = it->Cria();
  if (form) Registros()[Classe].Variavel = form;  // the creator may have registered more
  return form;
}

QWidget* Formulario(const QString& Classe) {
  auto it = Registros().constFind(Classe);
  return it == Registros().constEnd() ? nullptr : it->Variavel.data();
}

void DefineFormulario(const QString& Classe, QWidget* Form) { Registros()[Classe].Variavel = Form; }

QString TextoFormularioIndisponivel() {
  return QStringLiteral("Esta janela não está disponível nesta versão do Norvane ERP.");
}

void AvisaFormularioIndisponivel(const QString&) { plat::ShowInformation(TextoFormularioIndisponivel()); }

bool ChamaMetodo(QWidget* Form, const char* Metodo, const QVariantList& Argumentos) {
  if (!Form) return false;
  const QMetaObject* mo = Form->metaObject();
  const QByteArray nome(Metodo);
  // Counting down tries a derived class's methods before the inherited ones. Among overloads with
  // the same number of parameters, the first whose arguments all convert is called.
  for (int i = mo->methodCount() - 1; i >= 0; --i) {
    const QMetaMethod m = mo->method(i);
    if (m.name() != nome || m.parameterCount() != Argumentos.size()) continue;
    if (m.methodType() != QMetaMethod::Slot && m.methodType() != QMetaMethod::Method) continue;
    QVariantList valores = Argumentos;
    QGenericArgument args[3];
    bool convertidos = true;
    for (int a = 0; a < valores.size() && a < 3; ++a) {
      if (!valores[a].convert(m.parameterMetaType(a))) {
        convertidos = false;
        break;
      }
      // args holds bare pointers into valores, so that copy must live until invoke returns; the
      // direct connection runs the method before then.
      args[a] = QGenericArgument(m.parameterTypeName(a).constData(), valores[a].constData());
    }
    if (!convertidos || valores.size() > 3) continue;
    return m.invoke(Form, Qt::DirectConnection, args[0], args[1], args[2]);
  }
  return false;
}

void PublicaDataSet(QWidget* Form, const QString& Nome, plat::ClientDataSet* DataSet) {
  Form->setProperty(PropriedadeDataSet(Nome), QVariant::fromValue<void*>(DataSet));
}

plat::ClientDataSet* DataSetPublicado(QWidget* Form, const QString& Nome) {
  if (!Form) return nullptr;
  return static_cast<plat::ClientDataSet*>(Form->property(PropriedadeDataSet(Nome)).value<void*>());
}

int TagDoFormulario(const QWidget* Form) {
  if (!Form) return 0;
  if (auto* f = qobject_cast<const plat::Form*>(Form)) return f->tag();
  return Form->property("Tag").toInt();
}

void DefineTagDoFormulario(QWidget* Form, int Tag) {
  if (!Form) return;
  if (auto* f = qobject_cast<plat::Form*>(Form))
    f->setTag(Tag);
  else
    Form->setProperty("Tag", Tag);
}
