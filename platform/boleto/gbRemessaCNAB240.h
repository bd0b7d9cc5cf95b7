#pragma once
// Remittance of bank 001 in the federation's CNAB240: file header, lot header, segments P and Q per
// title, lot trailer (record count, titles and their total) and file trailer (lots and records).
#include <QByteArray>
#include <QDateTime>
#include <vector>

namespace gb {

class TgbTitulo;

QByteArray RemessaCNAB240Banco001(const std::vector<TgbTitulo>& titulos, int numeroArquivo, const QDateTime& data);

}  // namespace gb
