#pragma once
// "Manutenção de Avisos": the billing notices still to be billed (no bill, more than 1 still open),
// by billing day. Notices are added and altered here as in every register, marked for deletion
// (F5 or a double click; the marks stay in the window until a delete applies them) and deleted one
// at a time or all the marked ones. Keys come from the notices' sequence, which the daily
// generation uses too. A sizeable tool window, created once, listed in the window list; also shown
// after the daily generation when there are notices to show.
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"

class QAction;

namespace plat {
class DBCurrencyEdit;
class DBDateEdit;
class DBLookupCombo;
}  // namespace plat

class TFrmCadAviso : public TFrmCadastroBase, public TListaDeAbertura {
  Q_OBJECT
 public:
  explicit TFrmCadAviso(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_Aviso;
  plat::ClientDataSet& Tb_Cliente;
  plat::ClientDataSet& Tb_Prazo;
  plat::DBLookupCombo* LKP_NOME;
  plat::DBLookupCombo* LKP_PRAZO;
  plat::DBCurrencyEdit* EDIT_VALOR;
  plat::DBDateEdit* DTP_DATA;
  plat::DBCurrencyEdit* EDIT_FALTA;
  QAction* APAGARESTEAVISO1;
  QAction* APAGARAVISOSMARCADOS1;

  bool ListaVazia() const override;

 public slots:
  void AlterarClick() override;
  void GravarClick() override;
  void GridDblClick() override;
  // "APAGAR AVISOS MARCADOS": every marked notice goes, then the list is read again.
  void APAGARAVISOSMARCADOS1Click();
  // F5 and the double click: the current notice's mark on or off (in the window only).
  void MarcaAviso();

 protected:
  void AbreTabelasAuxiliares() override;
  void formKeyDown(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;
};
