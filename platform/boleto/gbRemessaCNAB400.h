#pragma once
// Remittance of bank 237 in CNAB400: the header (0), one transaction record (1) per title and the
// trailer (9), every record of 400 characters with its sequence number at 395-400.
#include <QByteArray>
#include <QDateTime>
#include <vector>

namespace gb {

class TgbTitulo;

QByteArray RemessaCNAB400Banco237(const std::vector<TgbTitulo>& titulos, int numeroArquivo, const QDateTime& data);

}  // namespace gb
