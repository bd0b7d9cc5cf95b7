/*
 * Builds the form for one term of the inventory book and previews it from the count record that
 * the inventory form holds. The four book boxes are bound to the caller's Tb_Inventario through
 * one data source, so typing changes that record and not a copy. The date box is bound to nothing,
 * and its value goes only into the preview. The inventory form is kept as a plain pointer and read
 * again on printing and on closing, so it must outlive this form.
 */
#include "norvane/customers_products/UTermoAbertura.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/UImpAbertura.h"
#include "norvane/customers_products/UImpInventario.h"
#include "norvane/customers_products/UInventario.h"
#include "platform/data/Field.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataSource.h"

const QString TituloTermoAbertura = QStringLiteral("T E R M O    D E   A B E R T U R A");
const QString TituloTermoEncerramento = QStringLiteral(" T E R M O   D E   E N C E R R A M E N T O ");

TFrmTermoAbertura::TFrmTermoAbertura(TFrmInventario* Inventario, const QString& Titulo, QWidget* parent)
    : plat::Form(parent), inventario_(Inventario) {
  setObjectName(QStringLiteral("FrmTermoAbertura"));
  setCaption(QStringLiteral("Termo"));
  setKeyPreview(true);
  setEnterMovesFocus(true);
  auto* raiz = new QVBoxLayout(this);
  Lb_Titulo = new QLabel(Titulo, this);
  Lb_Titulo->setObjectName(QStringLiteral("Lb_Titulo"));
  Lb_Titulo->setAlignment(Qt::AlignCenter);
  raiz->addWidget(Lb_Titulo);
  // Inventario is used here without a check, so it must not be null.
  auto* fonte = new plat::DataSource(&Inventario->Tb_Inventario, this);
  auto caixa = [this, fonte](const char* nome, const char* campo) {
    auto* e = new plat::DBEdit(this);
    e->setObjectName(QString::fromLatin1(nome));
    e->setDataSource(fonte);
    e->setDataField(QString::fromLatin1(campo));
    return e;
  };
  Edit_NumLivro = caixa("Edit_NumLivro", "NUMLIVRO");
  Edit_QuantFolhas = caixa("Edit_QuantFolhas", "QUANTFOLHAS");
  Edit_PaginaInicial = caixa("Edit_PaginaInicial", "PAGINAINICIAL");
  Edit_PaginaFinal = caixa("Edit_PaginaFinal", "PAGINAFINAL");
  auto* g = new QGridLayout;
  g->addWidget(new QLabel(QStringLiteral("LIVRO Nº."), this), 0, 0);
  g->addWidget(Edit_NumLivro, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Contem este livro "), this), 1, 0);
  g->addWidget(Edit_QuantFolhas, 1, 1);
  g->addWidget(new QLabel(QStringLiteral("folhas eletronicamente numeradas de "), this), 1, 2);
  g->addWidget(Edit_PaginaInicial, 1, 3);
  g->addWidget(new QLabel(QStringLiteral("a"), this), 1, 4);
  g->addWidget(Edit_PaginaFinal, 1, 5);
  g->addWidget(new QLabel(QStringLiteral("e servira para o lancamento das operações do estabelecimento do contribuinte"),
                          this),
               2, 0, 1, 6);
  g->addWidget(new QLabel(QStringLiteral("abaixo especificado:"), this), 3, 0, 1, 6);
  g->addWidget(new QLabel(QStringLiteral("DATA:"), this), 4, 0);
  Edit_Data = new plat::DBDateEdit(this);
  Edit_Data->setObjectName(QStringLiteral("Edit_Data"));
  // Today is only a starting value: the user may change or clear it, and it is not saved with the
  // record.
  Edit_Data->setDate(plat::Clock::Date());
  g->addWidget(Edit_Data, 4, 1);
  raiz->addLayout(g);
  Bt_Imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
  Bt_Imprimir->setObjectName(QStringLiteral("Bt_Imprimir"));
  connect(Bt_Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
  raiz->addWidget(Bt_Imprimir);
  AplicaSkin(this);
}

TFrmTermoAbertura::~TFrmTermoAbertura() {
  for (QObject* c : children())
    if (c->isWidgetType()) delete c;
}

void TFrmTermoAbertura::ImprimirClick() {
  plat::ClientDataSet& inv = inventario_->Tb_Inventario;
  auto campo = [&inv](const char* c) { return inv.FieldByName(QString::fromLatin1(c)).AsString(); };
  TDadosTermoInventario t;
  // The title comes from the label, so the same form and print code serve both the opening and the
  // closing term.
  t.Titulo = Lb_Titulo->text();
  t.NumLivro = campo("NUMLIVRO");
  t.QuantFolhas = campo("QUANTFOLHAS");
  t.PaginaInicial = campo("PAGINAINICIAL");
  t.PaginaFinal = campo("PAGINAFINAL");
  // A cleared box is passed on as a null QDate.
  t.Data = Edit_Data->isBlank() ? QDate() : Edit_Data->date();
  // simplified() trims the ends and reduces each run of spaces to one for the preview's caption:
  // "T E R M O    D E   A B E R T U R A" becomes "T E R M O D E A B E R T U R A". The term itself
  // keeps the wide spacing.
  MostraImpressao(TFrmImpAbertura::Monta(inventario_->Conexao(), t), Lb_Titulo->text().simplified(), false,
                            this);
}

void TFrmTermoAbertura::formKeyDown(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  close();
}

void TFrmTermoAbertura::formClose(plat::CloseAction& Action) {
  plat::ClientDataSet& inv = inventario_->Tb_Inventario;
  // The post must come before GravaAlteracoes, so that an edit still open in a box is part of what
  // gets saved. Post is skipped when the table is not in an edit state, but the save runs either
  // way, for changes posted earlier.
  if (EstaEditando(inv)) inv.Post();
  GravaAlteracoes(inv);
  // Hiding leaves the object alive after closing, so its parent or creator still has to free it.
  Action = plat::CloseAction::Hide;
}
