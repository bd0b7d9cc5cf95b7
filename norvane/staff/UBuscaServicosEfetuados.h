#pragma once
// The search of the base rows of services done that the service commission entry and the report
// "Serviços Efetuados" share: the chooser "Escolher Consulta" with "LOCALIZAR POR Nº ORDEM
// SERVIÇO" (the order number's first digits: only a whole number can be typed), "FILTRA POR
// SERVIÇO" (a service's description in a period: typed in capitals or copied from the service
// list) and "FILTRA POR DATAS" (a period), each showing its own inputs, and the check of what the
// chosen mode needs, with its message.
#include <QWidget>
#include <functional>
#include <optional>

#include "norvane/staff/URegrasComissao.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace plat {
struct FormKey;
class DataSource;
class DBDateEdit;
class DBLookupCombo;
}  // namespace plat

class TBuscaServicosEfetuados : public QWidget {
  Q_OBJECT
 public:
  // Servicos: the services list (CDSERVICO, DESCRICAO); the date edits are the window's own.
  TBuscaServicosEfetuados(plat::DataSource* Servicos, plat::DBDateEdit* DataInicial, plat::DBDateEdit* DataFinal,
                          QWidget* parent = nullptr);

  QLabel* lb_Consulta;  // "Escolher Consulta"
  QComboBox* cmb_filtro;
  QLineEdit* Edit_NumBusca;
  QLineEdit* Edit_DescricaoBusca;
  plat::DBLookupCombo* lkp_BuscaServico;
  plat::DBDateEdit* Edit_DataInicial;
  plat::DBDateEdit* Edit_DataFinal;

  // Run when "LOCALIZAR POR Nº ORDEM SERVIÇO" is chosen (the window empties its lists).
  std::function<void()> AoEscolherNumero;

  TModoBuscaComissao Modo() const;
  // The values of the chosen mode; nullopt after the mode's information box when one is missing.
  std::optional<TParametrosBusca> Parametros() const;
  // "NUM OS", "SERVIÇO" or "DATA": the search kind the printouts take.
  static QString TextoDoModo(TModoBuscaComissao Modo);

 public slots:
  void cmb_filtroDropDown();
  void cmb_filtroCloseUp();
  void lkp_BuscaServicoCloseUp();
  // Shows the inputs of a mode without emptying them (the window's opening).
  void MostraModo(TModoBuscaComissao Modo);
};

// Ctrl+Space typed in a description edit opens its service list; true (the key handled) when so.
bool AbreListaComCtrlEspaco(plat::FormKey& Key, QWidget* Edit, QComboBox* Lista);
