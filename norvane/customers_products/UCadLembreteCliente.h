#pragma once
// The reminders about customers ("Manutenção de Lembretes do Cliente") over LEMBRETE_CLIENTE: a
// dated text, about a customer or about none. The list shows today's reminders, or those of a
// period; the register pattern keeps them (F4 adds, F5 alters, no F6: the grid's popup "APAGAR
// ESTE AVISO" deletes). A normal resizable tool window centred on the screen; after a login it is
// shown only when there is a reminder for today. Keys come from the reminders' generator.
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"

class QAction;
class QPushButton;

namespace plat {
class DBDateEdit;
class DBEdit;
class DBLookupCombo;
}  // namespace plat

extern const QString MensagemLembreteIncompleto;  // "[Data] ou [Lembre] Não Foram Escolhidos!"

class TFrmCadLembreteCliente : public TFrmCadastroBase, public TListaDeAbertura {
  Q_OBJECT
 public:
  explicit TFrmCadLembreteCliente(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_Lembrete;
  plat::ClientDataSet& Tb_Cliente;
  plat::DataSource* Dts_Lembrete;
  plat::DBDateEdit* Edit_Inicial;
  plat::DBDateEdit* Edit_Final;
  QPushButton* Bt_Ok;
  plat::DBGrid*& Grid_Lembrete;
  QAction* APAGARESTEAVISO1;
  plat::DBLookupCombo* LKP_NOME;
  plat::DBDateEdit* Edit_Data;
  plat::DBEdit* Edit_Lembrete;

  bool ListaVazia() const override { return Tb_Lembrete.IsEmpty(); }

 public slots:
  void AlterarClick() override;
  void DeletarClick() override;
  void GravarClick() override;
  void Bt_OkClick();
  void APAGARESTEAVISO1Click();

 protected:
  void AbreTabelasAuxiliares() override;
  void PageControlChanging(bool& AllowChange) override;
  void formKeyDown(plat::FormKey& Key) override;
};
