/*
 * Lets the user set invoice models, the series and the default brand, kind and additional data,
 * each edit bound to a CONFIGURACAO column by the base class, which loads and saves the row.
 */
#include "norvane/invoicing/UConfNotaFiscalModelo.h"

#include <QFormLayout>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/invoicing/URotinasFiscais.h"
#include "platform/ui/DBEdit.h"

REGISTRA_FORMULARIO(TFrmConfNotaFiscalModelo);

TFrmConfNotaFiscalModelo::TFrmConfNotaFiscalModelo(plat::Connection* Conexao, QWidget* parent)
    : TFrmConfiguracaoNotaBase(Conexao, QStringLiteral("FrmConfNotaFiscalModelo"), parent) {
  Edit_ModeloNota = Edit(Grupo(QStringLiteral("NOTA FISCAL ENTRADA")), "Edit_ModeloNota", QStringLiteral("MODELO NOTA FISCAL"),
                         "MODELO_NOTA");
  QFormLayout* saida = Grupo(QStringLiteral("NOTA FISCAL SAIDA"));
  Edit(saida, "Edit_ModeloNotaSaida", QStringLiteral("MODELO NOTA FISCAL"), "MODELO_NOTASAIDA");
  Edit(saida, "Edit_SerieNotaSaida", QStringLiteral("SERIE"), "SERIE_NOTASAIDA");
  QFormLayout* padrao = Grupo(QStringLiteral("DADOS PRADRÃO NOTA SAIDA"));
  Edit(padrao, "Edit_Marca", QStringLiteral("MARCA"), "NFSAIDA_MARCA");
  Edit(padrao, "Edit_Especie", QStringLiteral("ESPÉCIE"), "NFSAIDA_ESPECIE");
  Edit(padrao, "Edit_DadosAdd", QStringLiteral("DADOS ADD"), "NFSAIDA_DADOSADD");
}

// SalvarClick of the base runs this before any write, and false keeps the dialog open; only the
// incoming model is checked, so the outgoing fields can be left blank.
bool TFrmConfNotaFiscalModelo::Verifica() { return ObrigatoriosPreenchidos(QStringLiteral("Modelo Nota"), {Edit_ModeloNota}); }
