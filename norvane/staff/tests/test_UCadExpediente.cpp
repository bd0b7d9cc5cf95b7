// The working-hours register driven offscreen over a real database: the required description,
// times refused when they are not times, the weekly hours summed again at the save (a day value
// saved with F7 before its field is left), the empty-register messages, and working hours held by
// an employee kept by the database.
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "norvane/purchasing/tests/CadastroDeCompras.h"

#include "norvane/staff/UCadExpediente.h"
#include "platform/data/Decimal.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::test::ScriptedDialogs;

namespace {

class CadExpediente : public TTesteDeCompras<TFrmCadExpediente> {
 protected:
  plat::Field& campo(const char* nome) { return f->Tb_Expediente.FieldByName(QString::fromLatin1(nome)); }
  int conta() { return int(db->scalar("SELECT COUNT(*) FROM EXPEDIENTE").asInt()); }
};

TEST_F(CadExpediente, VazioAvisaAoAlterarEAoDeletar) {
  abreRegistro();
  EXPECT_EQ(f->caption(), "Manutenção de Expediente");
  ScriptedDialogs caixas;
  caixas.expectError();
  f->AlterarClick();
  EXPECT_EQ(caixas.last().text, "Banco de dados vazio!");
  caixas.expectError();
  f->DeletarClick();
  EXPECT_EQ(caixas.last().text, "O Banco de Dados está vazio!");
}

TEST_F(CadExpediente, DescricaoObrigatoriaHorasValidadasETotalSomadoNaGravacao) {
  abreRegistro();
  f->AdicionarClick();
  EXPECT_EQ(campo("CDEXPEDIENTE").AsInteger(), 1);
  {
    ScriptedDialogs caixas;
    caixas.expectWarning();
    f->GravarClick();
    EXPECT_EQ(caixas.last().text, "Preencha os campos! (Descrição)");
  }
  campo("DESCRICAO").SetAsString(QStringLiteral("COMERCIAL"));
  campo("ENTRADA1").SetAsTime(QTime(8, 0));
  campo("SAIDA1").SetAsTime(QTime(12, 0));
  // A time that is not a time stays on the screen and is refused at the save.
  f->Edit_Horario[2]->setFocus();
  digita("25:00");
  {
    ScriptedDialogs caixas;
    caixas.expectWarning();
    f->GravarClick();
    EXPECT_EQ(caixas.last().text, "Horário inválido: 25:00");
    EXPECT_EQ(QApplication::focusWidget(), f->Edit_Horario[2]);
    // Leaving the field, the edit itself refuses it too.
    caixas.expectError();
    f->Edit_Horario[3]->setFocus();
    QApplication::processEvents();
  }
  EXPECT_EQ(conta(), 0);
  f->Edit_Horario[2]->clear();
  // The day values set without leaving their fields: the save sums them.
  campo("CHSEGUNDA").SetValue(plat::Decimal::fromString("8"));
  campo("CHSABADO").SetValue(plat::Decimal::fromString("4.5"));
  f->GravarClick();
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(db->scalar("SELECT CHTOTAL FROM EXPEDIENTE WHERE CDEXPEDIENTE = 1").asDecimal(),
            plat::Decimal::fromString("12.5"));
  EXPECT_EQ(db->scalar("SELECT SAIDA1 FROM EXPEDIENTE WHERE CDEXPEDIENTE = 1").asTime(), QTime(12, 0));
}

TEST_F(CadExpediente, ExpedienteDeUmFuncionarioNaoEApagado) {
  db->execute("INSERT INTO EXPEDIENTE (CDEXPEDIENTE, DESCRICAO) VALUES (1, 'COMERCIAL')");
  db->execute("INSERT INTO FUNCAO (CDFUNCAO, FUNCAO, SALARIO, TIPO) VALUES (1, 'MECANICO', 1000, 'ME')");
  db->execute("INSERT INTO FUNCIONARIO (CDFUNC, CDFUNCAO, NOME, DTADMISSAO, CDEXPEDIENTE) "
              "VALUES (1, 1, 'ANA', '2025-01-01', 1)");
  abreRegistro();
  ScriptedDialogs caixas;
  caixas.answer(plat::DialogResult::Yes);
  caixas.expectWarning();
  f->DeletarClick();
  EXPECT_EQ(conta(), 1);
}

}  // namespace
