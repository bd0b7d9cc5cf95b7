// The delivery vehicle register driven offscreen on a real database: a vehicle added with its key
// from the key procedure and the plate stored with its dash, the required model, the delete of a
// vehicle a manifest uses refused with the manifest's number, and the menu item opening it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/sales/UCadVeiculoRomaneio.h"
#include "JanelaComPrincipal.h"
#include "platform/ui/testing/ScriptedDialogs.h"

namespace {

using plat::DialogKind;
using plat::DialogResult;

struct UCadVeiculoRomaneioTeste : teste_entregas::JanelaComPrincipal {
};

TEST_F(UCadVeiculoRomaneioTeste, IncluiExigeModeloERecusaApagarVeiculoUsado) {
  TFrmCadVeiculoRomaneio f(&db.connection());
  f.AdicionarClick();
  f.Tb_veiculosRom.FieldByName(QStringLiteral("PLACA")).SetAsString(QStringLiteral("ABC-1234"));
  dialogos.expect(DialogKind::Warning, DialogResult::Ok);
  f.GravarClick();
  EXPECT_TRUE(dialogos.last().text == QStringLiteral("Preencha os campos! (MODELO)"));
  EXPECT_TRUE(f.Editando());
  f.Tb_veiculosRom.FieldByName(QStringLiteral("MODELO")).SetAsString(QStringLiteral("BAU"));
  f.GravarClick();
  EXPECT_FALSE(f.Editando());
  EXPECT_EQ(conta("SELECT COUNT(*) FROM VEICULOROMANEIO WHERE CDVEICULO = 1 AND PLACA = 'ABC-1234'"), 1);

  db->execute("INSERT INTO ROMANEIO (CDROMANEIO, DTMONTAGEM, CDVEICULO) VALUES (7, CURRENT_DATE, 1)");
  dialogos.expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
  f.DeletarClick();
  EXPECT_EQ(dialogos.last().text, QStringLiteral("Impossível apagar! Veículo usado no Romaneio Nº 7 !"));
  EXPECT_EQ(conta("SELECT COUNT(*) FROM VEICULOROMANEIO"), 1);
  db->execute("DELETE FROM ROMANEIO");
  dialogos.expect(DialogKind::Confirmation, DialogResult::Yes);
  f.DeletarClick();
  EXPECT_EQ(conta("SELECT COUNT(*) FROM VEICULOROMANEIO"), 0);
}

TEST_F(UCadVeiculoRomaneioTeste, OMenuAbreOsVeiculos) { MenuAbre("Cadastro_Romaneio_Veiculos", "TFrmCadVeiculoRomaneio"); }

}  // namespace
