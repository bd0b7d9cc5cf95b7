#pragma once
// The register of billing terms ("Manutenção de Prazos") over PRAZOS, rows by day of the month: a
// description and exactly one of three options, a day of the month (1 to 31), a weekday or the end
// of the month. Choosing one option clears the other two. A term that a customer has cannot be
// deleted (the refusal names the first such customer).
#include "norvane/core/UCadastroBase.h"

class QComboBox;

namespace plat {
class DBCheckBox;
class DBEdit;
}

class TFrmCadPrazo : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadPrazo(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_Prazo;
  plat::DataSource* Dts_Prazo;
  plat::DBEdit* Edit_Codigo;
  plat::DBEdit* Edit_Descricao;
  QComboBox* Cbox_mes;     // "DIA DO MÊS": an empty line, then "1" to "31"
  QComboBox* Cbox_Semana;  // "DIA DA SEMANA": an empty line, then the weekdays
  plat::DBCheckBox* CBox_FimMes;  // "FINAL DE MÊS"

 public slots:
  void Cbox_mesCloseUp();
  void Cbox_SemanaCloseUp();
  void CBox_FimMesClick();
  void GravarClick() override;

 private:
  // The two lists show the current row's day and weekday.
  void MostraOpcoes();
  bool escrevendo_ = false;
};
