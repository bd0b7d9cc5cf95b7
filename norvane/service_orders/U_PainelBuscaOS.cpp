/*
 * Makes the box whose row layout CampoDeBusca later fills through Grupo->layout().
 */
#include "norvane/service_orders/U_PainelBuscaOS.h"

QGroupBox* GrupoDeBusca(const QString& Titulo, QWidget* Pai) {
  auto* g = new QGroupBox(Titulo, Pai);
  new QHBoxLayout(g);
  return g;
}
