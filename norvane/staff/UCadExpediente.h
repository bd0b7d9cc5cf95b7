#pragma once
// The working-hours patterns ("Manutenção de Expediente") that employees are bound to: up to three
// periods (entry and exit) and the hours expected on each weekday, with their weekly sum. The list
// shows below it the current pattern's periods and day hours. Working hours still held by an
// employee are not deleted (the database refuses it).
#include <array>

#include "norvane/core/UCadastroBase.h"

namespace plat {
class DBCurrencyEdit;
class DBGrid;
}  // namespace plat

class TFrmCadExpediente : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadExpediente(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_Expediente;
  plat::DBEdit* Edit_Descricao;
  // ENTRADA1, SAIDA1, ENTRADA2, SAIDA2, ENTRADA3, SAIDA3.
  std::array<plat::DBEdit*, 6> Edit_Horario;
  // CHDOMINGO ... CHSABADO.
  std::array<plat::DBCurrencyEdit*, 7> Edit_HorasDia;
  plat::DBCurrencyEdit* Edit_CargaHoraria;  // CHTOTAL, read-only
  plat::DBGrid* Grid_Detalhe;

  // CHTOTAL := the sum of the seven day values (while editing).
  void SomaCargaHoraria();

 public slots:
  void AlterarClick() override;
  void DeletarClick() override;
  void GravarClick() override;

 protected:
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;
};
