// The quick sale's cheque dialog: see UCadChequeFast.h.
#include "norvane/sales/UCadChequeFast.h"

#include <QLineEdit>
#include <QPushButton>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/receivables/U_CaixaDiario.h"
#include "norvane/sales/UFastVenda.h"
#include "platform/db/Connection.h"

REGISTRA_FORMULARIO(TFrmCadChequeFast);

// The quick sale's side of the cheque dialog.
class TChamadorChequeFast : public TChamadorCheque {
 public:
  // The accessors below go through here and dereference the result, so the quick sale's window
  // must exist whenever the dialog uses its caller.
  TFrmFastVenda& v() { return *FrmFastVenda(); }
  plat::Connection& ConexaoCheques() override { return v().Conexao(); }
  plat::ClientDataSet& Tb_Cheque() override { return v().Tb_Cheque; }
  plat::ClientDataSet& Tb_PedidoVenda() override { return v().Tb_PedidoVenda; }
  plat::ClientDataSet& tb_Banco() override { return v().tb_Banco; }
  QString NomeCliente() override { return v().EDIT_CLIENTE->text(); }
  // Gives an empty text when the customer dataset is closed, has no row or lacks the column.
  QString CpfCnpjCliente() override {
    auto& c = v().TB_CLIENTE;
    if (!c.Active() || c.IsEmpty()) return {};
    const plat::Field* f = c.FindField(QStringLiteral("CPF_CNPJ"));
    return f ? f->AsString().trimmed() : QString();
  }
  std::optional<QDate> DataCaixaAberto() override { return CaixaAberto(v().Conexao()); }
};

TFrmCadChequeFast::TFrmCadChequeFast(QWidget* parent)
    : TFrmCadChequeFast(std::make_unique<TChamadorChequeFast>(), parent) {}

// The base is initialised before the members, so it takes its reference first and the pointer is
// moved afterwards. The move leaves the object at the same address.
TFrmCadChequeFast::TFrmCadChequeFast(std::unique_ptr<TChamadorChequeFast> Chamador, QWidget* parent)
    : TFrmCadCheque2(*Chamador, VarianteChequePedido(), parent), chamador_(std::move(Chamador)) {
  setObjectName(QStringLiteral("FrmCadChequeFast"));
}

// Defined here because the header only declares TChamadorChequeFast, and unique_ptr needs the full
// type to delete it.
TFrmCadChequeFast::~TFrmCadChequeFast() = default;

void TFrmCadChequeFast::formCloseQuery(bool& CanClose) {
  // Opened from the change dialog: closing finishes the cheques first.
  TFrmFastVenda* v = FrmFastVenda();
  // encerrando_ stops a second run if BT_ENCERRARClick itself closes the dialog and so comes back
  // here.
  if (v && v->ChequesPeloTroco && !encerrando_ && BT_ENCERRAR->isEnabled()) {
    encerrando_ = true;
    BT_ENCERRARClick();
    encerrando_ = false;
  }
  TFrmCadCheque2::formCloseQuery(CanClose);
}
