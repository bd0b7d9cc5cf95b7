#pragma once
// The record sheet of a register (a supplier's, an employee's): one A4 page with the company's
// trade name in the page header, the title centred, one labelled value a line and an empty
// "Obs.:" area for handwriting; and the forms of the values such a sheet shows.
#include <QString>
#include <utility>
#include <vector>

#include "platform/print/LayoutDocument.h"

// The sheet; Linhas are the labels ("Nome:") with their values, in order.
plat::LayoutDocument MontaFichaCadastral(const QString& Empresa, const QString& Titulo,
                                         const std::vector<std::pair<QString, QString>>& Linhas);
// An empty sheet (nothing to print: no page).
plat::LayoutDocument FichaCadastralVazia();

// A postcode of eight digits as "99999-999"; any other text as it is.
QString CepDaFicha(const QString& Digitos);
// A telephone of ten digits or more as FormataTelefone gives it; any other text as it is.
QString TelefoneDaFicha(const QString& Fone);
