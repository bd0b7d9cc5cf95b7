#include "norvane/invoicing/UCadTipoServicoISS.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/invoicing/URotinasFiscais.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Panel.h"

REGISTRA_FORMULARIO(TFrmCadTipoServicoISS);

TFrmCadTipoServicoISS::TFrmCadTipoServicoISS(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_CadTipoServicoISS(TbCadastro()) {
  setObjectName(QStringLiteral("FrmCadTipoServicoISS"));
  setCaption(QStringLiteral("Cadastro Tipo de Serviço"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("TIPO_SERVICOISS");
  c.ColunaOrdem = QStringLiteral("DESCRICAO");
  c.ColunaChave = QStringLiteral("CDTIPOSERVICOISS");
  c.TextoObrigatorios = QStringLiteral("O nome não pode ser vazio!");
  Configura(c);
  AdicionaEditChave(QStringLiteral("CODIGO"));
  Edit_Descricao = AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("DESCRICAO"), 50, true);
  Edit_Porcentagem = AdicionaEdit(QStringLiteral("Edit_Porcentagem"), QStringLiteral("PORCENTAGEM"),
                                  QStringLiteral("PROCENTAGEMIISS"), 8, false, QString(), false);
  Grid->setColumns({{QStringLiteral("CDTIPOSERVICOISS"), 8, QStringLiteral("CODIGO")},
                    {QStringLiteral("DESCRICAO"), 40, QStringLiteral("DESCRICAO")},
                    {QStringLiteral("PROCENTAGEMIISS"), 12, QStringLiteral("PROCENTAGEM")}});
  Edit_Busca = new QLineEdit(TabSheet_Consulta);
  Edit_Busca->setObjectName(QStringLiteral("Edit_Busca"));
  Edit_Busca->setPlaceholderText(QStringLiteral("BUSCA POR NOME"));
  if (auto* l = qobject_cast<QVBoxLayout*>(TabSheet_Consulta->layout())) {
    l->insertWidget(0, new QLabel(QStringLiteral("BUSCA POR NOME"), TabSheet_Consulta));
    l->insertWidget(1, Edit_Busca);
  }
  connect(Edit_Busca, &QLineEdit::textChanged, this, &TFrmCadTipoServicoISS::Edit_BuscaChange);
  Edit_Busca->installEventFilter(this);
  FormCreate();
}

void TFrmCadTipoServicoISS::Edit_BuscaChange(const QString& Texto) {
  if (Texto.isEmpty() || Tb_CadTipoServicoISS.IsEmpty()) return;
  Tb_CadTipoServicoISS.Locate(QStringLiteral("DESCRICAO"), plat::Value(Texto), plat::loCaseInsensitive | plat::loPartialKey);
}

void TFrmCadTipoServicoISS::GravarClick() {
  if (Editando() && !TaxasValidas(Tb_CadTipoServicoISS, {{"PROCENTAGEMIISS", Edit_Porcentagem}})) return;
  TFrmCadastroBase::GravarClick();
}

bool TFrmCadTipoServicoISS::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Objeto == Edit_Busca && Evento->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(Evento);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      Grid->setFocus();
      return true;
    }
    if (k->key() == Qt::Key_Escape) {
      if (plat::AskYesNo(QStringLiteral("Deseja Realmente Sair ?"))) close();
      return true;
    }
  }
  return TFrmCadastroBase::eventFilter(Objeto, Evento);
}
