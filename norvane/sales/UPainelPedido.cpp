/*
 * Lists the sales orders still open and opens one of them, or a new one, in an order window. The
 * overrides give the base panel its query, caption, colour and active flag, and find a window that
 * already shows a number. Order number and stock mode reach a new window through the globals
 * PainelPedidoAberto and PedidoEstoqueMedio, which are set just before Pre_VendaClick and reset
 * after it.
 */
#include "norvane/sales/UPainelPedido.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/sales/UPedidoVenda.h"
#include "platform/db/Connection.h"

static const TRegistroFormulario RegistroPainelPedido("TFrmPainelPedido", [] { return new TFrmPainelPedido(); });

TFrmPainelPedido::TFrmPainelPedido(plat::Connection* Conexao, QWidget* parent) : TFrmPainelDocumentos(Conexao, parent) {
  setObjectName(QStringLiteral("FrmPainelPedido"));
  setCaption(QStringLiteral("Pedidos em Aberto"));
}

QString TFrmPainelPedido::LegendaNovo() const { return QStringLiteral("Criar Nova Pré-Venda"); }
QColor TFrmPainelPedido::CorDosBotoes() const { return QColor(53, 97, 151); }
bool& TFrmPainelPedido::Ativo() const { return PainelPedidoAtivo; }

QString TFrmPainelPedido::ComandoDaLista() const {
  // A master user gets no CDFUNC condition, and so no PCDFUNC parameter to bind. In SQL a null
  // EFETIVADO fails the <> test, so such an order is left out.
  return QStringLiteral("SELECT CDPEDIDOVENDA, NOMECLIENTE FROM PEDIDOVENDA WHERE EFETIVADO <> 'S'%1 "
                        "ORDER BY CDPEDIDOVENDA DESC")
      .arg(UsuarioMaster == QLatin1String("S") ? QString() : QStringLiteral(" AND CDFUNC = :PCDFUNC"));
}

QWidget* TFrmPainelPedido::JanelaDoDocumento(int Numero) const {
  if (!FrmPrincipal || !FrmPrincipal->AreaJanelas()) return nullptr;
  // The walk goes on to the end, so the last matching window wins.
  QWidget* achada = nullptr;
  for (QMdiSubWindow* s : FrmPrincipal->AreaJanelas()->subWindowList()) {
    auto* p = qobject_cast<TFrmPedidoVenda*>(s->widget());
    if (p && p->Tb_PedidoVenda.Active() && !p->Tb_PedidoVenda.IsEmpty() &&
        p->Tb_PedidoVenda.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsInteger() == Numero)
      achada = p;
  }
  return achada;
}

void TFrmPainelPedido::AbreNovaJanela(int Numero) {
  PainelPedidoAberto = Numero;
  // An order of the average stock opens in its mode.
  const bool medio = Q_Documentos.GetConnection() &&
                     Q_Documentos.GetConnection()
                             ->scalar("SELECT VELHO FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P", {{"P", Numero}})
                             .asString()
                             .trimmed() == QLatin1String("O");
  if (medio) PedidoEstoqueMedio = true;
  if (FrmPrincipal) FrmPrincipal->Pre_VendaClick();
  if (medio) PedidoEstoqueMedio = false;
  PainelPedidoAberto = 0;
}

void TFrmPainelPedido::CriaNovoDocumento() {
  // Number 0 asks AbrePedidoVenda for a new order.
  PainelPedidoAberto = 0;
  if (FrmPrincipal) FrmPrincipal->Pre_VendaClick();
  Minimiza();
}
