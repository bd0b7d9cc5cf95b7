/*
 * Turns the rows of an employee list into a printable document and previews it. The table in
 * Impressao describes the title, columns and total labels of a list;
 * MontaImpressaoListaFuncionario picks the entry by list number, lays the columns out, writes one
 * line per row through Texto and then asks the database for the total. The only state kept between
 * calls is that table, built on first use. The row dataset belongs to the caller, and printing
 * moves its cursor.
 */
#include "norvane/staff/UImpListasFuncionario.h"

#include <vector>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"

namespace {

using plat::Decimal;

// The kind decides how Texto formats a cell and on which side it is aligned: Dinheiro, Inteiro and
// Percentual go to the right, the others to the left.
enum class TTipo { Texto, Data, Dinheiro, Inteiro, Percentual, Linha };

struct TColuna {
  const char* Titulo;
  const char* Campo;  // empty for the blank line to write on
  double Largura;     // millimetres
  TTipo Tipo;
};

struct TImpressao {
  const char* Nome;
  const char* Titulo;
  std::vector<TColuna> Colunas;
  const char* RotuloTotal;          // empty: no summary
  const char* RotuloTotalServicos;  // lists 9 and 10
  // True prints the total after "R$ " with two decimals; false prints it without currency or
  // decimals, as list 3 does for its count of transport vouchers.
  bool TotalEmReais;
};

const TColuna kFuncionario{"FUNCIONÁRIO", "NOME", 62, TTipo::Texto};
const TColuna kFuncao{"FUNÇÃO", "FUNCAO", 38, TTipo::Texto};
const TColuna kEntrada{"DATA ENTRADA", "DTADMISSAO", 24, TTipo::Data};
const TColuna kSalario{"SALÁRIO", "SALARIO", 24, TTipo::Dinheiro};

// The six shared columns take 162 mm and the payment date adds 20, so the paid list is 182 mm
// wide. The table asks with true for list 9 and with false for list 10.
const std::vector<TColuna> ColunasComissao(bool Pagas) {
  std::vector<TColuna> c = {{"Nº ORDEM SERV", "NUMORDEMSERVICO", 28, TTipo::Inteiro},
                            {"DT SERVIÇO", "DTSERVICO", 20, TTipo::Data},
                            {"DESCRIÇÃO", "DESCRICAO", 48, TTipo::Texto},
                            {"% COMISSÃO", "PORCENTAGEM", 20, TTipo::Percentual},
                            {"VAL SERVIÇO", "VALSERVICO", 22, TTipo::Dinheiro},
                            {"VAL COMISSÃO", "VALOR", 24, TTipo::Dinheiro}};
  if (Pagas) c.push_back({"DT PGTO", "DTPGTO", 20, TTipo::Data});
  return c;
}

// The position in the table is the list number, so the blank first entry has to stay and the order
// matters. A number outside the table makes at() throw; a negative one does too, because it turns
// into a huge size_t.
const TImpressao& Impressao(int Lista) {
  static const std::vector<TImpressao> todas = {
      {"", "", {}, "", "", false},
      {"TFrmImpFuncDebito", "DÉBITO DOS FUNCIONARIOS", {kFuncionario, kFuncao, kSalario, {"DÉBITO", "DEBITO", 24, TTipo::Dinheiro}},
       "TOTAL DÉBITO", "", true},
      {"TFrmImpFuncSalario", "RELATÓRIO DE SALÁRIO DE FUNCIONÁRIOS",
       {kFuncionario, kFuncao, kEntrada, kSalario, {"NOVO SALÁRIO", "", 30, TTipo::Linha}}, "TOTAL SALÁRIO", "", true},
      {"TFrmImpFuncVtransp", "RELATÓRIO DE VALES TRANSPORTES POR FUNCIONÁRIO",
       {kFuncionario, kFuncao, {"QUANTIDADE", "QUANTVALETRANS", 22, TTipo::Inteiro}, {"NOVA QUANTIDADE", "", 34, TTipo::Linha}},
       "TOTAL VALES", "", false},
      {"TFrmImpFuncSalFam", "RELATÓRIO DE SALÁRIO FAMILIA  POR FUNCIONÁRIO",
       {kFuncionario, kFuncao, kEntrada, {"QUANTIDADE", "QUANTSALFAM", 22, TTipo::Inteiro}}, "", "", false},
      {"TFrmImpFuncRegistrado", "RELATÓRIO DE  FUNCIONÁRIOS REGISTRADOS ",
       {kFuncionario, kFuncao, kEntrada, {"DATA REGISTRO", "DTREGISTRO", 30, TTipo::Data}}, "", "", false},
      {"TFrmImpFuncNRegistrado", "RELATÓRIO DE  FUNCIONÁRIOS NÃO REGISTRADOS ", {kFuncionario, kFuncao, kEntrada}, "", "",
       false},
      {"TFrmImpFuncFerias", "RELATÓRIO DE FÉRIAS VENCIDAS",
       {kFuncionario, kFuncao, kSalario, {"ULTIMA FÉRIAS", "DTINICIOFERIAS", 24, TTipo::Data},
        {"DATA FÉRIAS", "DTVENCFERIAS", 24, TTipo::Data}},
       "TOTAL FÉRIAS VENCIDAS", "", true},
      {"Tfrm_Impvalesefetuados", "VALES DOS FUNCIONARIOS",
       {kFuncionario, {"DATA VALE", "DTVALE", 22, TTipo::Data}, {"VALOR VALE", "VALOR", 24, TTipo::Dinheiro},
        {"VALOR DESCONTADO", "VALDESCONTADO", 36, TTipo::Dinheiro}, {"VALOR ATUAL", "VALORATUAL", 24, TTipo::Dinheiro}},
       "TOTAL VALOR ATUAL", "", true},
      {"TFrmImpFuncTotComissao", "TOTAL DE COMISSÕES PAGAS", ColunasComissao(true), "TOTAL DE COMISSÕES PAGAS:",
       "TOTAL DE SERVIÇOS PAGOS:", true},
      {"TFrmImpFuncTotComissaoAPagar", "TOTAL DE COMISSÕES À PAGAR", ColunasComissao(false),
       "TOTAL DE COMISSÕES À PAGAR:", "TOTAL DE SERVIÇOS À PAGAR:", true},
  };
  return todas.at(std::size_t(Lista));
}

QString Texto(plat::ClientDataSet& Linhas, const TColuna& c) {
  // A Linha column has an empty Campo, so it must return before the field lookup. The 34 mm column
  // gets a longer rule to write on than the 30 mm one.
  if (c.Tipo == TTipo::Linha) return QString::fromUtf8(c.Titulo) == QStringLiteral("NOVO SALÁRIO") ? QStringLiteral("_______________")
                                                                                                  : QStringLiteral("_________________");
  const plat::Field& f = Linhas.FieldByName(QString::fromLatin1(c.Campo));
  // A null prints as a blank cell, not as a zero.
  if (f.IsNull()) return {};
  switch (c.Tipo) {
    case TTipo::Data: return f.AsDate().toString(QStringLiteral("dd/MM/yyyy"));
    case TTipo::Dinheiro: return FormataValor(f.AsDecimal(), 2);
    case TTipo::Percentual: return FormataValor(f.AsDecimal(), 3);
    case TTipo::Inteiro: return QString::number(f.AsLargeInt());
    default: return f.AsString();
  }
}

QString Data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

}  // namespace

// The range check comes before the table lookup, so a number out of range gives an empty string
// here instead of an exception.
QString ImpressaoDaLista(int Lista) {
  return Lista >= 1 && Lista < QuantidadeListasFuncionario ? QString::fromLatin1(Impressao(Lista).Nome) : QString();
}

plat::LayoutDocument MontaImpressaoListaFuncionario(plat::Connection& Conexao, int Lista, plat::ClientDataSet& Linhas,
                                                    const TFiltroListaFuncionario& Filtro, const QDateTime& Momento) {
  const TImpressao& imp = Impressao(Lista);
  TFolhaRelatorio f(ImpressaoDaLista(Lista));
  const QString empresa = Conexao.scalar("SELECT FIRST 1 NOMEFANTASIA FROM EMPRESA").asString();
  const plat::LayoutFont normal = TFolhaRelatorio::Fonte(8);
  const plat::LayoutFont negrito = TFolhaRelatorio::Fonte(8, true);
  // The columns side by side from the left edge.
  std::vector<TColunaFolha> posicoes;
  double x = 0;
  for (const TColuna& c : imp.Colunas) {
    const bool direita = c.Tipo == TTipo::Dinheiro || c.Tipo == TTipo::Inteiro || c.Tipo == TTipo::Percentual;
    // One millimetre of each width stays free as a gap. In list 1 the columns start at 0, 62, 100
    // and 124 mm, and the name may use 61 mm of its 62.
    posicoes.push_back({x, c.Largura - 1, direita ? plat::HAlign::Right : plat::HAlign::Left});
    x += c.Largura;
  }
  // The header captures the locals by reference, so it may run only while this function is active.
  f.Cabecalho = [&](TFolhaRelatorio& p) {
    p.Linha({{{0, p.Largura() - 60}, QStringLiteral("NORVANE  -  ") + empresa},
             {{p.Largura() - 60, 30}, QStringLiteral("Data ") + Data(Momento.date())},
             {{p.Largura() - 30, 30, plat::HAlign::Right}, QStringLiteral("Hora ") + Momento.time().toString(QStringLiteral("HH:mm:ss"))}},
            negrito, 6);
    p.Regua();
    p.Centro(QString::fromUtf8(imp.Titulo), TFolhaRelatorio::Fonte(11, true), 8);
    // Lists 9 and 10 are about one employee, named in the header; only list 9 is also bound to a
    // period.
    if (Lista == 9 || Lista == 10) {
      QString linha = QStringLiteral("FUNCIONÁRIO: ") + Filtro.NomeFuncionario;
      if (Lista == 9)
        linha += QStringLiteral("      PERÍODO: ") + Data(Filtro.Inicio) + QStringLiteral("  À   ") + Data(Filtro.Fim);
      p.Linha({{{0, p.Largura()}, linha}}, negrito, 6);
    }
    std::vector<std::pair<TColunaFolha, QString>> titulos;
    for (std::size_t i = 0; i < imp.Colunas.size(); ++i) titulos.push_back({posicoes[i], QString::fromUtf8(imp.Colunas[i].Titulo)});
    p.Linha(titulos, negrito, 6);
    p.Regua();
  };
  for (Linhas.First(); !Linhas.Eof(); Linhas.Next()) {
    std::vector<std::pair<TColunaFolha, QString>> textos;
    for (std::size_t i = 0; i < imp.Colunas.size(); ++i) textos.push_back({posicoes[i], Texto(Linhas, imp.Colunas[i])});
    f.Linha(textos, normal, 5);
  }
  // The caller's dataset is left on its first row, wherever the cursor was before.
  Linhas.First();
  // Lists 4, 5 and 6 have no total label, so they run no totals query and print no summary.
  if (*imp.RotuloTotal) {
    // The total is taken for the date of the same Momento that the header prints, so a printout
    // made around midnight can't show one day and add up another.
    const QDate hoje = Momento.date();
    const auto t = Conexao.queryOne(SqlTotalListaFuncionario(Lista).toStdString(), ParametrosListaFuncionario(Lista, Filtro, hoje));
    const Decimal total = t ? (*t)["TOTAL"].asDecimal() : Decimal();
    f.Regua();
    if (*imp.RotuloTotalServicos)
      f.Valor(QString::fromUtf8(imp.RotuloTotalServicos), QStringLiteral("R$ ") + FormataValor((*t)["TOTALSERVICOS"].asDecimal(), 2),
              negrito);
    f.Valor(QString::fromUtf8(imp.RotuloTotal),
            imp.TotalEmReais ? QStringLiteral("R$ ") + FormataValor(total, 2) : FormataValor(total, 0), negrito);
  }
  return std::move(f.Documento());
}

void ImprimeListaFuncionario(plat::Connection& Conexao, int Lista, plat::ClientDataSet& Linhas,
                             const TFiltroListaFuncionario& Filtro, QWidget* Pai) {
  const plat::LayoutDocument d = MontaImpressaoListaFuncionario(Conexao, Lista, Linhas, Filtro, plat::Clock::Now());
  MostraRelatorioFinanceiro(ImpressaoDaLista(Lista), d, Pai);
}
