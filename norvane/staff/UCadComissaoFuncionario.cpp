/*
 * Sets up the product commission register for employee groups by handing it another table, key,
 * usage query and refusal message; the behaviour stays in the base class.
 */
#include "norvane/staff/UCadComissaoFuncionario.h"

#include "norvane/core/U_FabricaFormularios.h"

REGISTRA_FORMULARIO(TFrmCadComissaoFuncionario);

// Both members are aliases of the base's dataset and source, which the base has already built.
TFrmCadComissaoFuncionario::TFrmCadComissaoFuncionario(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadComissaoProduto({QStringLiteral("FrmCadComissaoFuncionario"), QStringLiteral("Manutenção de Comissão de Funcionários"),
                              QStringLiteral("COMISSAOFUNCIONARIO"), QStringLiteral("CDCOMISSAO"),
                              QStringLiteral("SELECT NOME FROM FUNCIONARIO WHERE CDCOMISSAO = :CODIGO"),
                              QStringLiteral("NOME"), QStringLiteral("IMPOSSIVEL APAGAR! o Funcionario ")},
                             Conexao, parent),
      Tb_Comissaofuncionario(Tb_ComissaoProduto),
      Dts_Comissaofuncionario(Dts_ComissaoProduto) {}
