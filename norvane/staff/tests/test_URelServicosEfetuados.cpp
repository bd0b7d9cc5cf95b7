// The service and commission reports and the employee commission groups, offscreen over a real
// database: every kind of row by number and by period, the shares of the current row, the
// summary per employee under each paid filter and for one employee, the details with their
// totals and the description prefix, the printouts (and the empty ones that do nothing); the
// group register's three decimals, its empty active flag, its date and its use check; and the
// menu opening every commission window.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/staff/UBuscaServicosEfetuados.h"
#include "norvane/staff/UCadComissaoFuncionario.h"
#include "norvane/staff/UCadFuncionario.h"
#include "norvane/staff/URelServicosEfetuados.h"
#include "norvane/staff/URelServicosEfetuadosFuncionario.h"
#include "norvane/staff/tests/ComissoesDeTeste.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::DialogKind;
using plat::DialogResult;
using plat::test::ScriptedDialogs;

namespace {

// Rows of the three kinds in March, one in February; shares of ANA and BRUNO, paid and not.
template <class T>
class TesteDeRelatorio : public TTesteDeComissoes<T> {
 protected:
  // Fills the fixture's database before a test opens its form. The expected totals of both report
  // suites are sums over these rows, so changing one amount here changes figures in several tests.
  void SetUp() override {
    TTesteDeComissoes<T>::SetUp();
    // The four March rows add up to 1525.00 in services (80 + 400 + 45 + 1000) and 57.50 in
    // commission (8 + 10 + 4.50 + 35), the totals expected for the whole month.
    this->base(1, 'S', 12, QDate(2026, 3, 2), "TROCA DE OLEO", "80.00", "8.00");
    this->base(2, 'V', 12, QDate(2026, 3, 3), "VENDA PEDIDO Nº 12", "400.00", "10.00");
    this->base(3, 'S', 121, QDate(2026, 3, 4), "ALINHAMENTO", "45.00", "4.50");
    this->base(4, 'R', {}, QDate(2026, 3, 5), "RECEBIMENTO MARCO", "1000.00", "35.00");
    // February row: it must stay out of the March figures, and it is what a search over February
    // alone finds.
    this->base(5, 'S', 7, QDate(2026, 2, 5), "TROCA DE FILTRO", "30.00", "3.00");
    // The shares of a row add up to its commission: 4 + 4 = 8.00 for row 1, 15 + 20 = 35.00 for
    // row 4. A share with "S" counts as paid and one without it as still to pay, which is what the
    // paid filter separates.
    this->parte(1, 1, 1, "4.00");
    this->parte(2, 1, 2, "4.00", "S");
    this->parte(3, 2, 1, "10.00", "S");
    this->parte(4, 3, 1, "4.50");
    this->parte(5, 4, 1, "15.00");
    this->parte(6, 4, 2, "20.00");
    this->parte(7, 5, 1, "3.00");
  }
};

class RelServicosEfetuados : public TesteDeRelatorio<TFrmRelServicosEfetuados> {};

// Walks one form through three searches in a row, by period, by order number and by service
// description, so later steps depend on the filter state left by earlier ones.
TEST_F(RelServicosEfetuados, TodosOsTiposPorPeriodoEPorNumero) {
  abre();
  EXPECT_EQ(f->lb_tit->text(), QStringLiteral("SERVIÇOS EFETUADOS"));
  // No LocalizarClick comes before these checks: the form already shows the month's rows when it
  // opens. The February row is left out.
  EXPECT_EQ(f->Tb_servicosEfetuados.RecordCount(), 4);  // services, sales and receipts of March
  EXPECT_EQ(f->lb_TotalServico->text(), QStringLiteral("TOTAL SERVIÇOS: R$ 1.525,00"));
  EXPECT_EQ(f->lb_TotalComissao->text(), QStringLiteral("TOTAL COMISSÃO: R$ 57,50"));
  // Moving to the receipt must bring its own shares into Tb_ComissaoServico: ANA with 15.00 and
  // BRUNO with 20.00, ANA first.
  ASSERT_TRUE(f->Tb_servicosEfetuados.Locate("CDSERVICOEFETUADO", 4));
  EXPECT_EQ(f->Tb_ComissaoServico.RecordCount(), 2);
  EXPECT_EQ(f->Tb_ComissaoServico.FieldByName("NOME").AsString(), "ANA");
  // The index is set from code, so the handler of the closing list is called by hand. Changing the
  // filter must close the dataset, so that rows of the old filter are not left showing under the
  // new one.
  f->Busca->cmb_filtro->setCurrentIndex(0);
  f->Busca->cmb_filtroCloseUp();
  EXPECT_FALSE(f->Tb_servicosEfetuados.Active());
  f->Busca->Edit_NumBusca->setText(QStringLiteral("12"));
  f->LocalizarClick();
  // The service and the sales row of order 12, and order 121.
  EXPECT_EQ(f->Tb_servicosEfetuados.RecordCount(), 3);
  EXPECT_EQ(f->Tb_servicosEfetuados.FieldByName("NUMORDEMSERVICO").AsInteger(), 12);
  // 80 + 400 + 45 = 525.00, since order 121 also matches the typed 12. The printout below adds the
  // commissions of the same three rows: 8 + 10 + 4.50 = 22.50.
  EXPECT_EQ(f->lb_TotalServico->text(), QStringLiteral("TOTAL SERVIÇOS: R$ 525,00"));
  f->ImprimirClick();
  ASSERT_TRUE(visto);
  EXPECT_EQ(relatorio, "TFrmimpRelServicosEfetuados");
  const QString t = textoVisto();
  // The text is gathered from the rendered report, so this checks the heading, the filter line, a
  // sales row and both totals together. On failure the whole text is printed beside the missing
  // piece.
  for (const char* s : {"Data 10/03/2026 NORVANE - OFICINA TESTE", "RELATÓRIO DE COMISSÕES DE SERVIÇOS", "Nº O.S.: 12",
                        "ORD. SERV.", "VENDA PEDIDO Nº 12", "TOTAL SERVIÇO:", "R$ 525,00", "R$ 22,50"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
  // By service: its description in the period.
  f->Busca->cmb_filtro->setCurrentIndex(1);
  f->Busca->cmb_filtroCloseUp();
  escolhe(f->Busca->lkp_BuscaServico, QStringLiteral("TROCA DE OLEO"));
  // The range is widened to take in February, where TROCA DE FILTRO lies. Finding a single row
  // therefore shows that the chosen service restricts the search, not the dates.
  f->Edit_DataInicial->setDate(QDate(2026, 1, 1));
  f->Edit_DataFinal->setDate(QDate(2026, 3, 31));
  f->LocalizarClick();
  EXPECT_EQ(f->Tb_servicosEfetuados.RecordCount(), 1);
  f->ImprimirClick();
  EXPECT_TRUE(textoVisto().contains(QStringLiteral("Serviço: TROCA DE OLEO")));
  // A description that matches nothing leaves the report empty. Printing must then answer with an
  // information box, which has to be expected before the click that raises it.
  f->Busca->Edit_DescricaoBusca->setText(QStringLiteral("NADA"));
  f->LocalizarClick();
  ScriptedDialogs d;
  d.expectInformation();
  f->ImprimirClick();
  EXPECT_EQ(d.last().text, QStringLiteral("Não existem dados para impressão !!!"));
}

class RelServicosFuncionario : public TesteDeRelatorio<TFrmRelServicosEfetuadosFuncionario> {
 protected:
  // Renders the summary as one string such as "ANA:23.50 BRUNO:20.00", so a single comparison
  // covers names, totals, order and the absence of further lines. It ends on the first row again,
  // because the loop leaves the dataset past its end.
  QString resumo() {
    QStringList l;
    plat::ClientDataSet& r = f->TB_ServicoEfetuadosFuncionario;
    for (r.First(); !r.Eof(); r.Next())
      l << r.FieldByName("NOME").AsString() + QLatin1Char(':') +
               QString::fromStdString(r.FieldByName("TOTAL").AsDecimal().toFixed(2));
    r.First();
    return l.join(QLatin1Char(' '));
  }
  // Sets both dates and the paid filter first and searches last, so that one search sees all
  // three. The employee chosen in the combo is left as it was.
  void periodo(const QDate& i, const QDate& fim, const char* Comissoes) {
    f->Edit_DataInicial->setDate(i);
    f->Edit_DataFinal->setDate(fim);
    f->cmb_Comissoes->setCurrentText(QString::fromLatin1(Comissoes));
    f->LocalizarClick();
  }
};

// Runs the same shares through the three paid filters, then through the employee filter, and
// checks that the printout follows the last search.
TEST_F(RelServicosFuncionario, ResumoPorFiltroDePagamentoEFuncionario) {
  abre();
  EXPECT_EQ(f->lb_tit->text(), QStringLiteral("COMISSÕES DE FUNCIONÁRIOS"));
  // The form opens on unpaid commissions with today, 10 March, as the start date, so the test sets
  // its own period before it compares totals.
  EXPECT_EQ(f->cmb_Comissoes->currentText(), "A PAGAR");
  EXPECT_EQ(f->Edit_DataInicial->date(), QDate(2026, 3, 10));
  periodo(QDate(2026, 3, 1), QDate(2026, 3, 31), "A PAGAR");
  // Unpaid shares in March: ANA has 4.00 + 4.50 + 15.00 = 23.50 and BRUNO 20.00. The paid ones,
  // 10.00 and 4.00, appear under "PAGAS", and "TODAS" gives the two sums together.
  EXPECT_EQ(resumo(), "ANA:23.50 BRUNO:20.00");
  EXPECT_EQ(f->lb_TotalComissoes->text(), QStringLiteral("TOTAL COMISSÕES: R$ 43,50"));
  periodo(QDate(2026, 3, 1), QDate(2026, 3, 31), "PAGAS");
  EXPECT_EQ(resumo(), "ANA:10.00 BRUNO:4.00");
  periodo(QDate(2026, 3, 1), QDate(2026, 3, 31), "TODAS");
  EXPECT_EQ(resumo(), "ANA:33.50 BRUNO:24.00");
  // An employee without shares in the period has no line; one employee chosen stands alone.
  periodo(QDate(2026, 2, 1), QDate(2026, 2, 28), "TODAS");
  EXPECT_EQ(resumo(), "ANA:3.00");
  escolhe(f->lkp_FUNCIONARIO, QStringLiteral("BRUNO"));
  periodo(QDate(2026, 3, 1), QDate(2026, 3, 31), "TODAS");
  EXPECT_EQ(resumo(), "BRUNO:24.00");
  EXPECT_EQ(f->lb_TotalComissoes->text(), QStringLiteral("TOTAL COMISSÕES: R$ 24,00"));
  // Going back to index 0 and running the close-up handler removes the employee filter, so the
  // next search lists both again.
  f->lkp_FUNCIONARIO->setCurrentIndex(0);
  f->lkp_FUNCIONARIOCloseUp();
  f->LocalizarClick();
  EXPECT_EQ(resumo(), "ANA:33.50 BRUNO:24.00");
  f->ImprimirClick();
  ASSERT_TRUE(visto);
  EXPECT_EQ(relatorio, "TFrmimpRelServicosFuncionarios");
  const QString t = textoVisto();
  for (const char* s : {"RELATÓRIO DE COMISSÕES POR FUNCIONARIO", "DE 01/03/2026 A 31/03/2026", "FUNCIONARIO TOTAL",
                        "ANA 33,50", "BRUNO 24,00", "TOTAL COMISSÃO:", "R$ 57,50"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
  // The caption of the printed total depends on the paid filter: "TOTAL A PAGAR" here, "TOTAL
  // COMISSÃO:" for all commissions above.
  f->cmb_Comissoes->setCurrentText(QStringLiteral("A PAGAR"));
  f->LocalizarClick();
  f->ImprimirClick();
  EXPECT_TRUE(textoVisto().contains(QStringLiteral("TOTAL A PAGAR")));
  ScriptedDialogs d;
  // A null date must stop the search with a message that asks for both dates.
  f->Edit_DataInicial->setDate(QDate());
  d.expectInformation();
  f->LocalizarClick();
  EXPECT_EQ(d.last().text, QStringLiteral("Escolha a data inicial e a data final dos serviços."));
}

// The details follow the current line of the summary, here ANA's. The typed prefix narrows the
// listed rows while the totals keep covering the whole period.
TEST_F(RelServicosFuncionario, DetalhesComFiltroQueNaoMudaOsTotais) {
  abre();
  periodo(QDate(2026, 3, 1), QDate(2026, 3, 31), "TODAS");
  ASSERT_EQ(f->TB_ServicoEfetuadosFuncionario.FieldByName("NOME").AsString(), "ANA");
  EXPECT_EQ(f->Tb_Detalhes.RecordCount(), 4);
  EXPECT_EQ(f->Tb_Detalhes.FieldByName("DTSERVICO").AsDate(), QDate(2026, 3, 2));  // by date
  // ANA has a share in all four March rows, so the service total is the full 1525.00, while the
  // commission total is hers alone: 4 + 10 + 4.50 + 15 = 33.50. The quantity is 3 although four
  // rows are listed, so it is not a row count.
  EXPECT_EQ(f->lb_TotServico->text(), QStringLiteral("R$ 1.525,00"));
  EXPECT_EQ(f->lb_TotComissao->text(), QStringLiteral("R$ 33,50"));
  EXPECT_EQ(f->lb_Quantidade->text(), "3");
  // Of ANA's March rows only TROCA DE OLEO starts with this prefix. The commission total stays at
  // 33.50 instead of falling to the 4.00 of that row.
  f->Edit_ItemServico->setText(QStringLiteral("TROCA"));
  f->FiltraDetalhes();
  EXPECT_EQ(f->Tb_Detalhes.RecordCount(), 1);
  EXPECT_EQ(f->lb_TotComissao->text(), QStringLiteral("R$ 33,50"));
  // A quote in the prefix is searched as typed.
  f->Edit_ItemServico->setText(QStringLiteral("D'A"));
  f->bt_PesquisarISClick();
  EXPECT_EQ(f->Tb_Detalhes.RecordCount(), 0);
  {
    ScriptedDialogs nenhuma;  // an empty detail print does nothing and shows nothing
    // Clears what an earlier print may have left, so that the check after the click can tell that
    // no new report was shown.
    visto.reset();
    f->imprimirDetalhesClick();
    EXPECT_FALSE(visto);
    EXPECT_EQ(nenhuma.count(), 0);
  }
  // With an empty prefix the four rows come back, and the printout below again has rows to show.
  f->Edit_ItemServico->clear();
  f->FiltraDetalhes();
  EXPECT_EQ(f->Tb_Detalhes.RecordCount(), 4);
  f->imprimirDetalhesClick();
  ASSERT_TRUE(visto);
  EXPECT_EQ(relatorio, "TFrmimpRelServicosFuncDetalhes");
  const QString t = textoVisto();
  for (const char* s : {"RELATÓRIO DE SERVIÇOS POR FUNCIONARIO", "DE 01/03/2026 A 31/03/2026", "FUNCIONARIO: ANA",
                        "NUMERO DATA DESCRIÇÃO QUANT VLR TOTAL VLR COMISSÃO PAGO", "12 02/03/2026 TROCA DE OLEO 1 80,00 4,00 N",
                        "TOTAIS:", "3 R$ 1.525,00 R$ 33,50"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
  // Empty summary: Imprimir does nothing.
  periodo(QDate(2025, 1, 1), QDate(2025, 1, 31), "TODAS");
  // No dialog is queued: both print buttons must return quietly when the period has no employee
  // line.
  ScriptedDialogs nenhuma;
  visto.reset();
  f->ImprimirClick();
  f->imprimirDetalhesClick();
  EXPECT_FALSE(visto);
}

class CadComissaoFuncionario : public TTesteDeComissoes<TFrmCadComissaoFuncionario> {};

// Takes one group through insertion, saving and deletion, and alters another that employees use.
// Saved values are read back by SQL, so the checks see the database and not the form's dataset.
TEST_F(CadComissaoFuncionario, TresDecimaisAtivoVazioDataDeHojeEUso) {
  abre(true);
  EXPECT_EQ(f->caption(), QStringLiteral("Manutenção de Comissão de Funcionários"));
  f->AdicionarClick();
  // The code and today's date are filled in as soon as the record is added, before anything is
  // typed or saved.
  EXPECT_EQ(f->Tb_Comissaofuncionario.FieldByName("CDCOMISSAO").AsInteger(), 5);
  EXPECT_EQ(f->Tb_Comissaofuncionario.FieldByName("DATA").AsDate(), QDate(2026, 3, 10));
  f->Tb_Comissaofuncionario.FieldByName("DESCRICAO").SetAsString(QStringLiteral("GRUPO C"));
  f->Tb_Comissaofuncionario.FieldByName("PORCENTAGEM").SetAsDecimal(Dec("1.125"));
  f->GravarClick();
  // The third decimal must survive the save, and a flag nobody filled in must be stored as NULL,
  // not as "S" or "N".
  const auto r = db->queryOne("SELECT PORCENTAGEM, ATIVO FROM COMISSAOFUNCIONARIO WHERE CDCOMISSAO = 5");
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)[0].asDecimal(), Dec("1.125"));
  EXPECT_TRUE((*r)[1].isNull());
  // Altering moves the start date to today.
  plat::Clock::set(QDate(2026, 3, 12), QTime(8, 0));
  // The clock has just moved two days on, so the new date in the database can only come from
  // altering the group, not from its creation.
  ASSERT_TRUE(f->Tb_Comissaofuncionario.Locate("CDCOMISSAO", 1));
  f->AlterarClick();
  f->GravarClick();
  EXPECT_EQ(db->scalar("SELECT DATA FROM COMISSAOFUNCIONARIO WHERE CDCOMISSAO = 1").asDate(), QDate(2026, 3, 12));
  // A group that employees carry is not deleted.
  ScriptedDialogs d;
  // The answers are queued in the order the boxes appear: the question first, then the refusal
  // once it is answered Yes.
  d.expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
  f->DeletarClick();
  const QString recusa = d.last().text;
  // Three employees carry group 1 and the message names one of them. Any of the three is accepted,
  // so the test does not depend on the order in which they are found.
  EXPECT_TRUE(recusa == QStringLiteral("IMPOSSIVEL APAGAR! o Funcionario ANA\r\r Está vinculado a esta Comissão !") ||
              recusa == QStringLiteral("IMPOSSIVEL APAGAR! o Funcionario DIEGO\r\r Está vinculado a esta Comissão !") ||
              recusa == QStringLiteral("IMPOSSIVEL APAGAR! o Funcionario HUGO\r\r Está vinculado a esta Comissão !"))
      << recusa.toStdString();
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM COMISSAOFUNCIONARIO WHERE CDCOMISSAO = 1"), 1);
  // The group added above has no employee, so the confirmation is the one box expected and the row
  // goes away.
  ASSERT_TRUE(f->Tb_Comissaofuncionario.Locate("CDCOMISSAO", 5));
  d.expect(DialogKind::Confirmation, DialogResult::Yes);
  f->DeletarClick();
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM COMISSAOFUNCIONARIO WHERE CDCOMISSAO = 5"), 0);
}

// Adds a group from the context action of the employee form's combo: the group form opens modally,
// saves and closes, and the combo must then offer the new group.
TEST_F(CadComissaoFuncionario, CadastroDeFuncionarioAcrescentaGrupoPeloMenuDoCampo) {
  conectaPrincipal();
  QPointer<TFrmCadFuncionario> cad = new TFrmCadFuncionario(&principal->DB_Norvane);
  principal->MostraFilha(cad);
  QAction* cadastrar = cad->Lkp_Comissao->findChild<QAction*>(QStringLiteral("Cadastrar_TFrmCadComissaoFuncionario"));
  ASSERT_TRUE(cadastrar);
  plat::test::ModalScript modais;
  // The script is registered before the action is triggered, because the modal form holds up
  // trigger() until it closes. It must already be in insertion when it opens.
  modais.then<TFrmCadComissaoFuncionario>([](TFrmCadComissaoFuncionario* r) {
    EXPECT_FALSE(r->isMdiChild());
    ASSERT_TRUE(r->Editando());
    r->Tb_Comissaofuncionario.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("BALCAO"));
    // Typed with a decimal comma as a user would, and looked for below as 0.75 in the database.
    r->Tb_Comissaofuncionario.FieldByName(QStringLiteral("PORCENTAGEM")).SetAsString(QStringLiteral("0,75"));
    r->Tb_Comissaofuncionario.FieldByName(QStringLiteral("ATIVO")).SetAsString(QStringLiteral("S"));
    r->GravarClick();
    r->close();
  });
  cadastrar->trigger();
  // Nothing pending proves that the modal form really opened; otherwise the checks inside the
  // script would be skipped without a failure.
  EXPECT_EQ(modais.pending(), 0);
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM COMISSAOFUNCIONARIO WHERE DESCRICAO = 'BALCAO' AND PORCENTAGEM = 0.75"), 1);
  EXPECT_GE(cad->Lkp_Comissao->findText(QStringLiteral("BALCAO")), 0);
  cad->close();
  Libera();
}

class MenuDeComissoes : public TTesteDeComissoes<TFrmCadComissaoFuncionario> {};

// Pairs menu items with form classes and checks that each item opens its window as an MDI child of
// exactly that class.
TEST_F(MenuDeComissoes, MenuAbreCadaJanelaDeComissao) {
  this->conectaPrincipal();
  for (auto [item, classe] :
       {std::pair{"Movimentacao_Func_Entrada_Comissao_Servicos", "TFrmGeraComissao"},
        std::pair{"Movimentacao_Func_Entrada_Comissao_Venda", "TFrmGeraComissaoVenda"},
        std::pair{"Movimentacao_Func_Entrada_Comissao_Pgto", "TFrmGeraComissaoReceb"},
        std::pair{"Cadastro_de_Comissao_Funcionarios", "TFrmCadComissaoFuncionario"},
        std::pair{"Relatorio_Servicos_Efetuados", "TFrmRelServicosEfetuados"},
        std::pair{"Relatorio_Funcionario_Servicos_Efetuados", "TFrmRelServicosEfetuadosFuncionario"}}) {
    SCOPED_TRACE(classe);
    ASSERT_TRUE(FormularioDisponivel(QString::fromLatin1(classe)));
    principal->ExecutaMenu(QString::fromLatin1(item));
    // The guarded pointer turns null once the window is destroyed, which the last check of the
    // loop uses to show that closing a window also frees it.
    QPointer<QWidget> w = Formulario(QString::fromLatin1(classe));
    ASSERT_TRUE(w);
    EXPECT_EQ(QString::fromLatin1(w->metaObject()->className()), QString::fromLatin1(classe));
    auto* form = qobject_cast<plat::Form*>(w.data());
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isMdiChild());
    form->close();
    Libera();
    EXPECT_FALSE(w);
  }
}

}  // namespace
