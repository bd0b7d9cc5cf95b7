// The goods receipt driven offscreen over a real database: a receipt saved whole (supplier's last
// purchase, invoice, lines, grid rows, payables) in one transaction, a failure injected on the
// payables that leaves nothing and a retry that saves all, the total tolerance of one unit, lines
// left incomplete kept red and refused by name, the only line deleting the invoice, a grid line
// losing its rows, the Sintegra maintenance, two windows with their own state, an invoice changed
// at another workstation, the invoice delete refused by the database, and the list's total.
#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

#include "platform/ui/DBNavigator.h"
#include "platform/ui/Panel.h"
#include <gtest/gtest.h>

#include "norvane/purchasing/UGera_aPagar.h"
#include "norvane/purchasing/tests/EntradaDeTeste.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::DialogKind;
using plat::DialogResult;
using plat::test::ScriptedDialogs;

namespace {

// Adds nothing to its base, which supplies the window f, the database and the typing helpers. The
// derived name gives these tests a suite of their own, and each test runs on a fresh fixture
// object.
class EntProduto : public TTesteDeEntrada {};

// A new database keeps the prices on entry: the save says where the stock is applied.
const QString kLista = QStringLiteral(
    "Foi criado uma Lista Comparativa dos produtos alterados !\r\rO estoque dos produtos desta nota só muda (os "
    "preços ficam como estão) quando a lista é aplicada em Movimentações » Estoque » Lista Comparativa.");

// The typed total has to agree with the lines: 10 × 10.00, 5 × 3.00 and 10 × 1.00 give 125.00, the
// amount passed to novaNota. Changing a quantity or price here means changing that total too, or
// the save is refused.
TEST_F(EntProduto, GravaNotaLinhasGradeEParcelasEmUmaTransacao) {
  abreEntrada();
  novaNota("4512", "125.00");
  linha(10, "10", "10.00");
  linha(11, "5", "3.00");
  // A grid line: the split gives its quantity.
  f->NovaLinha();
  escolhe(12, true);
  item("VALORUNITARIO").SetAsDecimal(D("1.00"));
  item("CDSITTRIBUTARIA").SetAsInteger(1);
  f->Tb_ItensNotaCompra.Post();
  // The split is made for the current line, so this comes after choosing product 12 and before
  // anything walks the grid rows.
  f->CriaGradeDaLinha();
  plat::ClientDataSet& g = f->Tb_ItensNotaCompraGrade;
  ASSERT_EQ(g.RecordCount(), 2);
  // 5 in each of the two rows adds up to the 10 set on the line below. The save compares the two
  // sums and refuses a difference.
  for (g.First(); !g.Eof(); g.Next()) {
    g.Edit();
    g.FieldByName(QStringLiteral("QUANTIDADE")).SetAsDecimal(D("5"));
    g.Post();
  }
  f->Tb_ItensNotaCompra.Edit();
  item("QUANT").SetAsDecimal(D("10"));
  // The quantity is written straight to the field, so the test asks for the recalculation itself
  // before reading the invoice's product total.
  f->AtualizaTotaisItem(QStringLiteral("VALORUNITARIO"));
  EXPECT_EQ(nota("VALORTOTALPRODUTOS").AsDecimal(), D("125.00"));
  // The payables are generated once the products are in. They stay in the window's dataset, as the
  // zero count of stored lines two checks further on shows for the receipt.
  ASSERT_TRUE(geraParcelas<TFrmGera_aPagar>(1));
  EXPECT_EQ(f->Tb_APagar.RecordCount(), 1);
  EXPECT_EQ(linhasGravadas(), 0);  // nothing stored while the receipt is typed
  ScriptedDialogs caixas;
  // The answer is queued before the click, because the message appears while GravarClick is still
  // running.
  caixas.expect(DialogKind::Confirmation, DialogResult::Ok);
  f->GravarClick();
  EXPECT_EQ(caixas.last().text, kLista);
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(conta("NOTACOMPRA"), 1);
  EXPECT_EQ(linhasGravadas(), 3);
  EXPECT_EQ(conta("ITENSNOTACOMPRAGRADE"), 2);
  EXPECT_EQ(conta("APAGAR"), 1);
  // The supplier's record is written by the same save. The failure test reads this column too and
  // expects it to be still null.
  EXPECT_EQ(db->scalar("SELECT ULT_DTCOMPRA FROM FORNECEDOR WHERE CDFORNECEDOR = 1").asDate(), QDate(2026, 3, 10));
  EXPECT_EQ(db->scalar("SELECT UF FROM NOTACOMPRA").asString(), QStringLiteral("SP"));
  // Lines numbered in order, costed, going to the comparison list; no stock moved.
  const auto linhas = db->query("SELECT NUMITEM, LISTA_COMPARATIVA, CORRIGIDO, PCUSTO_REAL, VALORTOTAL FROM ITENSNOTACOMPRA "
                                "ORDER BY NUMITEM");
  ASSERT_EQ(linhas.size(), 3u);
  // Ordered by NUMITEM, row i must carry number i + 1, so a gap or a repeated number fails here.
  // CORRIGIDO stays N because the list has not been applied yet.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(linhas[i]["NUMITEM"].asInt(), i + 1);
    EXPECT_EQ(linhas[i]["LISTA_COMPARATIVA"].asString(), QStringLiteral("S"));
    EXPECT_EQ(linhas[i]["CORRIGIDO"].asString(), QStringLiteral("N"));
    EXPECT_GT(linhas[i]["PCUSTO_REAL"].asDecimal(), plat::Decimal());
  }
  EXPECT_EQ(linhas[0]["VALORTOTAL"].asDecimal(), D("100.00"));
  EXPECT_EQ(db->scalar("SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = 10").asDecimal(), D("5"));
}

// Checks both sides of the transaction: the tables hold nothing after the failure, while the
// window keeps what was typed, so the second click needs no retyping.
TEST_F(EntProduto, FalhaNasParcelasNaoGravaNadaEARepeticaoGravaTudo) {
  abreEntrada();
  novaNota("77", "100.00");
  linha(10, "10", "10.00");
  ASSERT_TRUE(geraParcelas<TFrmGera_aPagar>(1));
  // The exception is created first because the trigger names it. A BEFORE INSERT trigger on APAGAR
  // lets the window's own checks pass and makes the database itself refuse the payable.
  db->executeRaw("CREATE EXCEPTION E_TESTE_APAGAR 'parcela recusada pelo teste'");
  db->executeRaw("CREATE TRIGGER T_TESTE_APAGAR FOR APAGAR BEFORE INSERT AS BEGIN EXCEPTION E_TESTE_APAGAR; END");
  {
    // The block ends this script before the one for the retry is created, so each click has its
    // own expected dialogs.
    ScriptedDialogs caixas;
    caixas.expectWarning();
    f->GravarClick();
    // The database's own text must reach the user, so the check looks for it inside the warning
    // and does not compare the whole message.
    EXPECT_NE(caixas.last().text.indexOf(QStringLiteral("parcela recusada pelo teste")), -1) << caixas.last().text.toStdString();
  }
  EXPECT_TRUE(f->Editando());
  for (const char* t : {"NOTACOMPRA", "ITENSNOTACOMPRA", "APAGAR"}) EXPECT_EQ(conta(t), 0) << t;
  // Null again shows that the supplier's date did not survive the failed save either.
  EXPECT_TRUE(db->scalar("SELECT ULT_DTCOMPRA FROM FORNECEDOR WHERE CDFORNECEDOR = 1").isNull());
  // The rows in memory must outlive the rollback. If the save emptied them or marked them as
  // stored, the retry would leave out lines or payables.
  EXPECT_EQ(f->Tb_ItensNotaCompra.RecordCount(), 1);
  EXPECT_EQ(f->Tb_APagar.RecordCount(), 1);
  db->executeRaw("DROP TRIGGER T_TESTE_APAGAR");
  ScriptedDialogs caixas;
  caixas.expect(DialogKind::Confirmation, DialogResult::Ok);
  f->GravarClick();
  EXPECT_FALSE(f->Editando());
  // One row in each table shows that the retry stored the receipt once, with no leftovers from the
  // first attempt.
  EXPECT_EQ(conta("NOTACOMPRA"), 1);
  EXPECT_EQ(conta("ITENSNOTACOMPRA"), 1);
  EXPECT_EQ(conta("APAGAR"), 1);
}

// The products are 100.00 in each case, and the limit itself is accepted: 101.00 and 99.00 pass,
// 101.01 and 98.99 do not. In the last case 111.00 is 11.00 away from the products but equals
// 100.00 plus 10.00 of freight.
TEST_F(EntProduto, ToleranciaDeUmaUnidadeNoTotalDaNota) {
  const struct {
    const char *total, *frete;
    bool aceita;
  } casos[] = {
      {"101.00", "0", true},    // products 100.00: exactly 1.00 above
      {"99.00", "0", true},     // exactly 1.00 below
      {"101.01", "0", false},   // 1.01
      {"98.99", "0", false},
      {"111.00", "10.00", true},  // matches with the freight
  };
  abreEntrada();
  // The same window serves all the cases, so each round must end out of editing, by a save or by a
  // cancel, before the next novaNota.
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.total) + " + " + c.frete);
    novaNota("1", c.total);
    cabecalho("VALORFRETE", D(c.frete));
    linha(10, "10", "10.00");
    ScriptedDialogs caixas;
    if (c.aceita) {
      caixas.expect(DialogKind::Confirmation, DialogResult::Ok);
      f->GravarClick();
      EXPECT_FALSE(f->Editando());
      // The stored invoice is removed because the refused rounds count zero invoices and each
      // round uses number 1 again. The list is then reloaded to match the table.
      db->execute("DELETE FROM NOTACOMPRA");
      f->CarregaLista();
    } else {
      caixas.expectError();
      f->GravarClick();
      EXPECT_TRUE(f->Editando());
      // Character 13, the carriage return, separates the lines of the message, so the expected
      // text is built with it and not with a newline.
      const QChar r(13);
      // The total is shown with a decimal comma, 101.01 as 101,01. Both refused cases have no
      // freight, which is why the two typed amounts read the same 100,00.
      EXPECT_EQ(caixas.last().text,
                QStringLiteral("O Valor Total da Nota está diferente dos valores digitados!") + r +
                    QStringLiteral("Confira os Valores e os produtos digitados!") + r + r + QStringLiteral("Valor Total da Nota R$ ") +
                    QString::fromLatin1(c.total).replace('.', ',') + r +
                    QStringLiteral("Valor Digitado com frete  R$ 100,00") + r +
                    QStringLiteral("Valor Digitado sem frete  R$ 100,00"));
      EXPECT_EQ(conta("NOTACOMPRA"), 0);
      // Nothing was stored, so cancelling is enough to leave the window ready for the next case.
      f->CancelarClick();
    }
  }
}

TEST_F(EntProduto, LinhaIncompletaFicaVermelhaERecusaAGravacaoLinhaSemProdutoSai) {
  abreEntrada();
  // 100.00 is what the complete line alone comes to, so the total check has no reason to refuse
  // and the refusal below is about the line without quantity.
  novaNota("12", "100.00");
  linha(10, "10", "10.00");
  linha(11, nullptr, "3.00");  // no quantity
  ASSERT_EQ(f->Tb_ItensNotaCompra.RecordCount(), 2);
  // A line left without a product goes when posted.
  f->NovaLinha();
  // The line has no product when it is posted, so it disappears without a message and the count
  // stays at 2.
  f->Tb_ItensNotaCompra.Post();
  EXPECT_EQ(f->Tb_ItensNotaCompra.RecordCount(), 2);
  f->TotalizarNotaClick();
  EXPECT_EQ(f->Tb_ItensNotaCompra.RecordCount(), 2);  // kept by the costing
  // The column is looked up by field name, so the check still holds if the grid's columns are
  // rearranged.
  const int coluna = f->Grid_Itens_Nota->tableModel()->columnOfField(QStringLiteral("QUANT"));
  // Grid rows count from 0, so row 1 is the second line, the one lacking its quantity.
  EXPECT_EQ(f->Grid_Itens_Nota->model()->index(1, coluna).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
  // The incomplete lines are reported counting from 1, so grid row 1 comes back as 2. The warning
  // shows the same number to the user.
  EXPECT_EQ(f->ItensIncompletos(), std::vector<int>({2}));
  ScriptedDialogs caixas;
  caixas.expectWarning();
  f->GravarClick();
  EXPECT_NE(caixas.last().text.indexOf(QStringLiteral("Os itens 2 ")), -1) << caixas.last().text.toStdString();
  EXPECT_TRUE(f->Editando());
  EXPECT_EQ(conta("NOTACOMPRA"), 0);
  // The refused save must not drop the incomplete line as it does one without a product, or the
  // user would lose what was typed.
  EXPECT_EQ(f->Tb_ItensNotaCompra.RecordCount(), 2);
}

TEST_F(EntProduto, CamposObrigatoriosEApagarAUnicaLinhaApagaANota) {
  abreEntrada();
  novaNota("31", "100.00");
  linha(10, "10", "10.00");
  // An empty Value makes the field null, which leaves the invoice without one of its required
  // fields.
  cabecalho("UF", plat::Value());
  {
    ScriptedDialogs caixas;
    caixas.expectWarning();
    f->GravarClick();
    // The message does not name the field. It is UF that caused it, as the same receipt is saved
    // once UF is filled again.
    EXPECT_EQ(caixas.last().text, QStringLiteral("Preencha os campos! ( Campos marcados com [ * ] !)"));
  }
  cabecalho("UF", QStringLiteral("SP"));
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Ok);
    f->GravarClick();
  }
  ASSERT_EQ(conta("NOTACOMPRA"), 1);
  f->CarregaLista();
  // The saved invoice is opened again from the list, so the delete works on stored rows and not on
  // a receipt still being typed.
  f->AlterarClick();
  ScriptedDialogs caixas;
  // The two questions come in this order, a warning about the line and then the confirmation for
  // the invoice. Both need a Yes for anything to be deleted.
  caixas.expect(DialogKind::Warning, DialogResult::Yes).expect(DialogKind::Confirmation, DialogResult::Yes);
  f->Apagar_esta_EntradaClick();
  const QChar r(13);
  EXPECT_EQ(caixas.shown()[0].text, QStringLiteral("Se Apagar esta Entrada a NOTA tambem será apagada") + r + r +
                                        QStringLiteral("Deseja Apagar esta entrada ?"));
  EXPECT_EQ(caixas.shown()[1].text, QStringLiteral("Deseja realmente deletar esta Nota ???"));
  // With its only line gone the invoice goes as well, so the window has nothing left to edit.
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(conta("NOTACOMPRA"), 0);
  EXPECT_EQ(conta("ITENSNOTACOMPRA"), 0);
}

TEST_F(EntProduto, LinhaDeGradeQueDeixaDeSerPerdeSuasLinhasDeGradeAoGravar) {
  abreEntrada();
  novaNota("40", "100.00");
  f->NovaLinha();
  escolhe(12, true);
  // The line's quantity is set before the split here, so the rows can be made to disagree with it:
  // 4 + 5 = 9 against 10.
  item("QUANT").SetAsDecimal(D("10"));
  item("VALORUNITARIO").SetAsDecimal(D("10"));
  item("CDSITTRIBUTARIA").SetAsInteger(1);
  f->AtualizaTotaisItem(QStringLiteral("VALORUNITARIO"));
  f->CriaGradeDaLinha();
  EXPECT_EQ(f->Tb_ItensNotaCompraGrade.RecordCount(), 2);
  // Split 4 + 5 of 10: the save refuses naming the line; 4 + 6 would do, but the line stops being
  // a grid line instead.
  plat::ClientDataSet& g = f->Tb_ItensNotaCompraGrade;
  g.First();
  g.Edit();
  g.FieldByName(QStringLiteral("QUANTIDADE")).SetAsDecimal(D("4"));
  g.Post();
  g.Next();
  g.Edit();
  g.FieldByName(QStringLiteral("QUANTIDADE")).SetAsDecimal(D("5"));
  g.Post();
  {
    ScriptedDialogs caixas;
    // The mismatch is reported as information, not as a warning or an error. The script expects
    // that kind of dialog.
    caixas.expect(DialogKind::Information, DialogResult::Ok);
    f->GravarClick();
    EXPECT_TRUE(caixas.last().text.startsWith(
        QStringLiteral("A Quantidade de itens na Grade deve ser igual a quantidade de itens na Nota!")));
  }
  f->Tb_ItensNotaCompra.Edit();
  // Turning HABILITAGRADE to N takes the line out of the grid check, so the sum of 9 no longer
  // stops the save.
  item("HABILITAGRADE").SetAsString(QStringLiteral("N"));
  f->Tb_ItensNotaCompra.Post();
  ScriptedDialogs caixas;
  caixas.expect(DialogKind::Confirmation, DialogResult::Ok);
  f->GravarClick();
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(conta("ITENSNOTACOMPRA"), 1);
  // The two rows made by the split must not be stored for a line that is no longer a grid line, or
  // they would be left describing nothing.
  EXPECT_EQ(conta("ITENSNOTACOMPRAGRADE"), 0);
}

// The invoice and its line are inserted already applied, with CORRIGIDO S on both. The normal
// window leaves such an invoice out and the Sintegra mode lists it.
TEST_F(EntProduto, ModoSintegraListaAplicadasEditaAplicadasELinhasForaDaLista) {
  db->execute("INSERT INTO NOTACOMPRA (CDNOTACOMPRA, NUMNOTA, CDFORNECEDOR, CDCFOP, CDSERIE, UF, DTEMISSAO, "
              "DTENTRADANOTA, VALORTOTALNOTA, VALORTOTALPRODUTOS, DEBITOICMS, CORRIGIDO) VALUES "
              "(900, '900', 1, 1, 1, 'SP', :D, :D, 20, 20, 0, 'S')",
              {{"D", plat::Clock::Date()}});
  db->execute("INSERT INTO ITENSNOTACOMPRA (CDITENSNOTACOMPRA, CDNOTACOMPRA, CDPRODUTO, NUMITEM, QUANT, VALORUNITARIO, "
              "VALORTOTAL, CDSITTRIBUTARIA, CORRIGIDO, LISTA_COMPARATIVA) VALUES (900, 900, 10, 1, 2, 10, 20, 1, 'S', 'S')");
  abreEntrada();
  EXPECT_EQ(f->Tb_NotaCompra.RecordCount(), 0);  // applied: out of the normal list
  f->close();
  // The mode is given when the window is opened, so the normal window is closed and released
  // before the other is created.
  Libera();
  abreEntrada(true);
  EXPECT_TRUE(f->ModoSintegra());
  // isHidden tells whether the control itself was hidden, whatever the state of its parents, so it
  // suits a window driven offscreen.
  EXPECT_FALSE(f->Painel_Sintegra->isHidden());
  EXPECT_TRUE(f->Deletar->isHidden());
  EXPECT_FALSE(f->Bt_AtualizarPCusto->isHidden());
  ASSERT_EQ(f->Tb_NotaCompra.RecordCount(), 1);
  f->AdicionarClick();  // no new receipt in this mode
  EXPECT_FALSE(f->Editando());
  f->AlterarClick();
  ASSERT_EQ(f->Tb_ItensNotaCompra.RecordCount(), 1);
  f->Tb_ItensNotaCompra.Edit();  // an applied line stays editable here
  item("ICMS").SetAsDecimal(D("12"));
  f->Tb_ItensNotaCompra.Post();
  f->NovaLinha();
  // A line added in this mode starts with N and stays out of the comparison list, whereas the
  // lines of a normal receipt are stored with S.
  EXPECT_EQ(item("LISTA_COMPARATIVA").AsString(), QStringLiteral("N"));
  // The trial line is dropped so that the save has just the edited one, and the query at the end
  // finds a single row.
  f->Tb_ItensNotaCompra.Cancel();
  // Nothing is queued here, and the count after the save must stay at zero.
  ScriptedDialogs caixas;
  f->GravarClick();  // no list message in this mode
  EXPECT_EQ(caixas.count(), 0);
  EXPECT_EQ(db->scalar("SELECT ICMS FROM ITENSNOTACOMPRA").asDecimal(), D("12"));
}

// The first Edit is allowed because the line is not applied yet. Once CORRIGIDO S is posted, the
// next Edit is stopped by an Abort. The Sintegra mode lets the same edit through.
TEST_F(EntProduto, LinhaAplicadaSomenteLeituraNoModoNormal) {
  abreEntrada();
  novaNota("5", "20.00");
  linha(10, "2", "10.00");
  f->Tb_ItensNotaCompra.Edit();
  item("CORRIGIDO").SetAsString(QStringLiteral("S"));
  f->Tb_ItensNotaCompra.Post();
  EXPECT_THROW(f->Tb_ItensNotaCompra.Edit(), plat::Abort);
}

TEST_F(EntProduto, DuasJanelasCadaUmaComSeuEstado) {
  abreEntrada();
  // Keeps the first window under a name of its own while the second is open. The pointer turns
  // null if that window is destroyed.
  QPointer<TFrmEntProduto> primeira = f;
  novaNota("1", "100.00");
  linha(10, "10", "10.00");
  // Both windows share one connection, so anything kept apart between them has to live in the
  // windows.
  auto* segunda = new TFrmEntProduto(&db.connection());
  principal->RegistraJanela(segunda);
  principal->MostraFilha(segunda);
  EXPECT_FALSE(segunda->Editando());
  EXPECT_TRUE(primeira->Editando());
  EXPECT_TRUE(segunda->Tb_ItensNotaCompra.IsEmpty());
  // The payables are generated with two windows open and must land in the one that asked for them,
  // not in the last one created.
  ASSERT_TRUE(geraParcelas<TFrmGera_aPagar>(1));
  EXPECT_EQ(primeira->Tb_APagar.RecordCount(), 1);
  EXPECT_EQ(segunda->Tb_APagar.RecordCount(), 0);
  ScriptedDialogs caixas;
  caixas.expect(DialogKind::Confirmation, DialogResult::Ok);
  primeira->GravarClick();
  // The second window sees the saved invoice after reloading its list, since it keeps its own copy
  // of the rows.
  segunda->CarregaLista();
  EXPECT_EQ(segunda->Tb_NotaCompra.RecordCount(), 1);
  delete segunda;
}

TEST_F(EntProduto, NotaAlteradaEmOutraEstacaoAvisaERele) {
  abreEntrada();
  novaNota("8", "100.00");
  linha(10, "10", "10.00");
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Ok);
    f->GravarClick();
  }
  f->CarregaLista();
  f->AlterarClick();
  cabecalho("OUTRASDESPESAS", D("1"));
  // A separate connection to the same database plays the other workstation, so its change does not
  // pass through the window's datasets.
  plat::Connection outra = plat::Connection::attach(db.options());
  // The change touches the column edited in the window, 0.50 here against 1 there, so the last
  // check tells which value remained.
  outra.execute("UPDATE NOTACOMPRA SET OUTRASDESPESAS = 0.50");
  ScriptedDialogs caixas;
  caixas.expectWarning();
  f->GravarClick();
  EXPECT_NE(caixas.last().text.indexOf(QStringLiteral("outro usuário")), -1) << caixas.last().text.toStdString();
  // Unlike the other refused saves, this one ends the editing: the typed 1 is given up and the
  // stored 0.50 is read again.
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(nota("OUTRASDESPESAS").AsDecimal(), D("0.50"));
}

TEST_F(EntProduto, NotaAplicadaNaoEApagadaEOTotalDaLista) {
  for (int i = 1; i <= 2; ++i)
    db->execute("INSERT INTO NOTACOMPRA (CDNOTACOMPRA, NUMNOTA, CDFORNECEDOR, DTENTRADANOTA, VALORTOTALNOTA, CORRIGIDO) "
                "VALUES (:C, :N, 1, :D, :V, 'N')",
                {{"C", i}, {"N", QString::number(i)}, {"D", plat::Clock::Date()}, {"V", D(i == 1 ? "10.50" : "1000.00")}});
  // Invoice 1 has an applied line while its own CORRIGIDO is still N, so it stays in the list and
  // can be chosen for deletion.
  db->execute("INSERT INTO ITENSNOTACOMPRA (CDITENSNOTACOMPRA, CDNOTACOMPRA, CDPRODUTO, CORRIGIDO) VALUES (1, 1, 10, 'S')");
  abreEntrada();
  // 10.50 + 1000.00 = 1010.50, shown with a point for thousands and a comma for decimals.
  EXPECT_EQ(f->Lb_Total->text(), QStringLiteral("TOTAL: R$ 1.010,50"));
  ASSERT_TRUE(f->Tb_NotaCompra.Locate(QStringLiteral("CDNOTACOMPRA"), 1));
  ScriptedDialogs caixas;
  // The user's Yes is followed by the refusal, so two dialogs are queued and the count afterwards
  // must still be 2.
  caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
  f->DeletarClick();
  EXPECT_NE(caixas.last().text.indexOf(QStringLiteral("aplicada ao estoque")), -1) << caixas.last().text.toStdString();
  EXPECT_EQ(conta("NOTACOMPRA"), 2);
  // An empty period date refuses the reload.
  f->Data_Inicial->setDate(f->Data_Inicial->minimumDate());
  caixas.expectInformation();
  f->CarregaLista();
  EXPECT_EQ(caixas.last().text, QStringLiteral("Digite as Datas Inicial e Final."));
}

TEST_F(EntProduto, NumeroJaLancadoPergunta) {
  db->execute("INSERT INTO NOTACOMPRA (CDNOTACOMPRA, NUMNOTA, CDFORNECEDOR) VALUES (50, '123', 2)");
  abreEntrada();
  f->AdicionarClick();
  // The stored invoice belongs to supplier 2 and the test picks no supplier in the new receipt, so
  // the number is what finds it.
  EXPECT_TRUE(f->NotaJaLancada(QStringLiteral("123")));
  EXPECT_FALSE(f->NotaJaLancada(QStringLiteral("124")));
  nota("NUMNOTA").SetAsString(QStringLiteral("123"));
  ScriptedDialogs caixas;
  caixas.expect(DialogKind::Warning, DialogResult::No);
  // The exit handler is called directly, as no focus moves between controls in this test.
  f->Edit_NumNotaExit();
  EXPECT_EQ(caixas.last().text, QStringLiteral("Está nota já foi lançada. Deseja Continuar ?"));
  f->CancelarClick();
}

}  // namespace
