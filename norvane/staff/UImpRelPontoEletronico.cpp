/*
 * Prints an employee's attendance sheet: one line per day with six punches and the hours worked
 * out from them, then a line of sums. The hours of a day come from HorasDaFolha and the sums from
 * TotaisDaFolha, both given the same schedule, so this code only arranges and formats.
 * ImprimePontoEletronico reads the clock once and previews the finished document.
 */
#include "norvane/staff/UImpRelPontoEletronico.h"

#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"

namespace {

const QString kNome = QStringLiteral("TFrmImpRelPontoEletronico");
// Ponto holds the three entries first and then the three exits, while the printed columns
// alternate them: SAÍDA 1, the second punch column, takes Ponto[3] and ENTRADA 2 takes Ponto[1].
constexpr int kOrdem[6] = {0, 3, 1, 4, 2, 5};

// An invalid time prints blank; midnight is a valid time and prints as 00:00.
QString Hora(const QTime& t) { return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QString(); }

}  // namespace

plat::LayoutDocument MontaImpressaoPontoEletronico(plat::Connection& Conexao, const QString& Funcionario,
                                                   const TExpediente& Expediente,
                                                   const std::vector<TFolhaPonto>& Folhas, const QDateTime& Momento) {
  TFolhaRelatorio f(kNome);
  const QString empresa = Conexao.scalar("SELECT FIRST 1 NOMEFANTASIA FROM EMPRESA").asString();
  const plat::LayoutFont normal = TFolhaRelatorio::Fonte(7);
  const plat::LayoutFont negrito = TFolhaRelatorio::Fonte(7, true);
  const char* const titulos[12] = {"DIA",     "DATA",  "ENTRADA 1", "SAÍDA 1", "ENTRADA 2", "SAÍDA 2",
                                   "ENTRADA 3", "SAÍDA 3", "TOTAL",     "EXPED",   "EXTR/FALT", "JUSTIFICATIVA"};
  // Widths and titles are matched by position, so both arrays must change together. The widths add
  // up to 190 mm.
  const double larguras[12] = {15, 15, 16, 16, 16, 16, 16, 16, 11, 11, 16, 26};
  std::vector<TColunaFolha> col;
  double x = 0;
  for (int i = 0; i < 12; ++i) {
    // Columns 8 to 10 hold the hours and are right-aligned, so that their figures line up with the
    // sums below.
    col.push_back({x, larguras[i] - 1, i >= 8 && i <= 10 ? plat::HAlign::Right : plat::HAlign::Left});
    x += larguras[i];
  }
  f.Cabecalho = [&](TFolhaRelatorio& p) {
    p.Linha({{{0, p.Largura() - 60}, QStringLiteral("NORVANE  -  ") + empresa},
             {{p.Largura() - 60, 30}, QStringLiteral("Data ") + Momento.date().toString(QStringLiteral("dd/MM/yyyy"))},
             {{p.Largura() - 30, 30, plat::HAlign::Right},
              QStringLiteral("Hora ") + Momento.time().toString(QStringLiteral("HH:mm:ss"))}},
            negrito, 6);
    p.Regua();
    p.Centro(QStringLiteral("RELATÓRIO DE PONTO ELETRÔNICO"), TFolhaRelatorio::Fonte(11, true), 8);
    p.Linha({{{0, p.Largura()}, QStringLiteral("FUNCIONÁRIO: ") + Funcionario}}, negrito, 6);
    std::vector<std::pair<TColunaFolha, QString>> t;
    for (int i = 0; i < 12; ++i) t.push_back({col[i], QString::fromUtf8(titulos[i])});
    p.Linha(t, negrito, 5);
    p.Regua();
  };
  for (const TFolhaPonto& r : Folhas) {
    const THorasPonto h = HorasDaFolha(Expediente, r);
    std::vector<std::pair<TColunaFolha, QString>> t = {{col[0], r.Dia},
                                                       {col[1], r.Data.toString(QStringLiteral("dd/MM/yyyy"))}};
    for (int i = 0; i < 6; ++i) t.push_back({col[2 + i], Hora(r.Ponto[kOrdem[i]])});
    t.push_back({col[8], Valor2(h.Total)});
    t.push_back({col[9], Valor2(h.Expediente)});
    t.push_back({col[10], Valor2(h.Extra)});
    t.push_back({col[11], r.Justificativa});
    f.Linha(t, normal, 5);
  }
  // The sums are computed from the day sheets again, not from the formatted cells above.
  const THorasPonto s = TotaisDaFolha(Expediente, Folhas);
  f.Regua();
  // The label spans the first eight columns, 126 mm, and ends where the column of total hours
  // begins.
  f.Linha({{{0, col[8].X}, QStringLiteral("TOTAL")},
           {col[8], Valor2(s.Total)},
           {col[9], Valor2(s.Expediente)},
           {col[10], Valor2(s.Extra)}},
          negrito, 6);
  return std::move(f.Documento());
}

void ImprimePontoEletronico(plat::Connection& Conexao, const QString& Funcionario, const TExpediente& Expediente,
                            const std::vector<TFolhaPonto>& Folhas, QWidget* Pai) {
  const plat::LayoutDocument d = MontaImpressaoPontoEletronico(Conexao, Funcionario, Expediente, Folhas, plat::Clock::Now());
  MostraRelatorioFinanceiro(kNome, d, Pai);
}
