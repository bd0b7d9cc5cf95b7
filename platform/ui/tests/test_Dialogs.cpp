/*
 * Checks the message and input box functions by putting a scripted service in their place: a test
 * queues answers on a ScriptedDialogs, calls the free functions, then reads back the boxes it
 * recorded. The script must exist before the first box is asked for, because it becomes the
 * current dialog service on construction and gives the place back when destroyed. Three tests
 * provoke a script mismatch and catch the resulting failure.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/ui/Dialogs.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using namespace plat;
using plat::test::ScriptedDialogs;

TEST(Dialogs, ScriptAnswersInOrderAndRecordsKindTextCaptionAndButtons) {
  ScriptedDialogs dialogs;
  // answer() adds a fourth entry and does not alter the warning before it: ShowWarning still
  // returns Ok, and the error box takes the Retry.
  dialogs.expect(DialogKind::Confirmation, DialogResult::Yes)
      .expect(DialogKind::Information, DialogResult::No)
      .expectWarning()
      .answer(DialogResult::Retry);
  EXPECT_EQ(ShowConfirmation("Deseja realmente deletar o registro ???"), DialogResult::Yes);
  EXPECT_FALSE(AskYesNo("Os dados estão sendo alterados no momento !\rDeseja realmente cancelar as alterações feitas ?",
                        DialogKind::Information));
  EXPECT_EQ(ShowWarning("Dado Não Encontrado"), DialogResult::Ok);
  EXPECT_EQ(ShowError("Falha", DialogButtons::RetryCancel, "Impressora"), DialogResult::Retry);

  // Fatal on purpose, since the indexes 0 to 3 below need four recorded boxes.
  ASSERT_EQ(dialogs.count(), 4);
  const auto& s = dialogs.shown();
  EXPECT_EQ(s[0].kind, DialogKind::Confirmation);
  EXPECT_EQ(s[0].buttons, DialogButtons::YesNo);
  EXPECT_EQ(s[0].caption, "Confirmação");
  EXPECT_EQ(s[1].kind, DialogKind::Information);
  EXPECT_EQ(s[1].text, QStringLiteral("Os dados estão sendo alterados no momento !\rDeseja realmente cancelar as alterações feitas ?"));
  EXPECT_EQ(s[1].caption, "Informação");
  EXPECT_EQ(s[2].caption, "Aviso");
  EXPECT_EQ(s[2].buttons, DialogButtons::Ok);
  EXPECT_EQ(s[3].kind, DialogKind::Error);
  EXPECT_EQ(s[3].caption, "Impressora");
  EXPECT_EQ(s[3].buttons, DialogButtons::RetryCancel);
  EXPECT_EQ(dialogs.pending(), 0);
}

TEST(Dialogs, InputBoxesTypeOrCancel) {
  ScriptedDialogs dialogs;
  // A nullopt entry plays the user cancelling, which the input function passes on as nullopt
  // rather than as an empty string.
  dialogs.type(QStringLiteral("1234")).type(std::nullopt);
  EXPECT_EQ(InputPassword("Senha", "Digite a senha do supervisor"), std::optional<QString>("1234"));
  EXPECT_EQ(InputText("Busca", "Código"), std::nullopt);
  EXPECT_TRUE(dialogs.shown()[0].isInput);
  EXPECT_TRUE(dialogs.shown()[0].password);
  EXPECT_FALSE(dialogs.shown()[1].password);
  EXPECT_EQ(dialogs.shown()[1].caption, "Busca");
  EXPECT_EQ(dialogs.shown()[1].text, QStringLiteral("Código"));
}

TEST(Dialogs, UnexpectedBoxFailsTheTestAndGetsItsLastButton) {
  // The macro accepts exactly one failure, so the inner comparison has to pass: the unscripted box
  // still returns No, the last button of a Yes/No pair.
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedDialogs dialogs;
        EXPECT_EQ(ShowConfirmation("Deseja sair do Sistema Norvane ERP?"), DialogResult::No);
      },
      "unexpected confirmation box");
}

TEST(Dialogs, BoxOfAnotherKindThanScriptedFails) {
  // The mismatched box must also use up the warning entry, otherwise a second failure about a box
  // never shown would break the count of one.
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedDialogs dialogs;
        dialogs.expectWarning();
        ShowError("O Banco de Dados está vazio !!!");
      },
      "expected a warning box, shown a error box");
}

TEST(Dialogs, ScriptedBoxThatNeverCameFails) {
  // Nothing is called after expectWarning(), so the report comes from the destructor; the script
  // therefore has to live inside the block.
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedDialogs dialogs;
        dialogs.expectWarning();
      },
      "never shown");
}

TEST(Dialogs, ScriptPutsThePreviousServiceBack) {
  // Starting from null lets the last line prove that the outer script restored what it found.
  DialogService* before = SetDialogService(nullptr);
  {
    ScriptedDialogs outer;
    {
      ScriptedDialogs inner;
      EXPECT_EQ(&Dialogs(), &inner);
    }
    EXPECT_EQ(&Dialogs(), &outer);
  }
  EXPECT_EQ(SetDialogService(before), nullptr);
}

TEST(Dialogs, CarriageReturnBecomesALineBreakOnScreenOnly) {
  EXPECT_EQ(DisplayLines("Não foi possível completar a operação!\rVocê"), "Não foi possível completar a operação!\nVocê");
  // A \r\n pair makes one break and a lone \r makes one too, so both halves end up with two.
  EXPECT_EQ(DisplayLines("a\r\n\r\nb\r\rc"), "a\n\nb\n\nc");
}
