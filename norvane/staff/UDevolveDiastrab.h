#pragma once
// "Devolver Dias" ("Manutenção de Dias Trabalhados"): gives days worked back to an employee, never
// above 30 in the month (checked on what is stored, in the same statement). The window of
// TFrmDiastrab with the other action.
#include "norvane/staff/UDiastrab.h"

class TFrmDevolveDiastrab : public TFrmDiastrab {
  Q_OBJECT
 public:
  explicit TFrmDevolveDiastrab(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
};
