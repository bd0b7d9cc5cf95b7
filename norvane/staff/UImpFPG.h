#pragma once
// The payroll list ("FOLHA DE PAGAMENTO FUNCIONARIOS", Letter, portrait): the employees of the open
// payroll (active, entering it, paid or not) by name with their figures, and at the end the three
// totals as the payroll window shows them ("R$ " included).
#include <QDateTime>
#include <QString>
#include <vector>

#include "norvane/staff/UFolhaPagamento.h"
#include "platform/print/LayoutDocument.h"

class QWidget;

struct TTotaisImpressosFolha {
  QString TotalFolha, TotalDescontos, Diferenca;
};

class TFrmImpFPG {
 public:
  static plat::LayoutDocument Monta(const std::vector<TLinhaFolha>& Linhas, const TTotaisImpressosFolha& Totais,
                                    const QDateTime& Agora);
  // Previews the list.
  static void Visualiza(const std::vector<TLinhaFolha>& Linhas, const TTotaisImpressosFolha& Totais,
                        QWidget* Pai = nullptr);
  // Reads the rows and previews the list; with no row: "Não é Possivel Imprimir !" and nothing
  // printed (false).
  static bool Imprime(plat::Connection& Conexao, const QDate& Folha, const TTotaisImpressosFolha& Totais,
                      QWidget* Pai = nullptr);
};
