#pragma once
// The frame every remittance file has, whatever its layout: the header records once, the records of
// each title numbered in sequence, the trailer records made from what was counted, every record
// ended by CR LF. Each layout gives only its records; this routine lays them out.
#include <QByteArray>
#include <QDateTime>
#include <functional>
#include <vector>

#include "platform/data/Decimal.h"

namespace gb {

class TgbTitulo;

// What the trailers of a file count.
struct TTotaisRemessa {
  int Registros = 0;  // the records written before the trailer being made
  int Detalhes = 0;   // the titles' records
  int Titulos = 0;
  plat::Decimal Valor;  // the titles' total
};

struct TLayoutRemessa {
  int Tamanho = 0;  // characters of a record
  // The titles' records number on from the headers (one sequence over the file) instead of from 1.
  bool SequenciaDesdeOsCabecalhos = false;
  // From the first title (the assignor's data), the file number and the date of the file.
  std::vector<std::function<QByteArray(const TgbTitulo&, int numeroArquivo, const QDateTime&)>> Cabecalhos;
  // The records of one title, in their order, each with its sequence number.
  std::vector<std::function<QByteArray(const TgbTitulo&, int sequencial)>> Detalhe;
  std::vector<std::function<QByteArray(const TTotaisRemessa&)>> Trailers;
};

// The file's bytes; a list without titles is refused, a refusal while making a title's records
// names the title.
QByteArray MontaArquivoRemessa(const TLayoutRemessa& layout, const std::vector<TgbTitulo>& titulos, int numeroArquivo,
                               const QDateTime& data);

}  // namespace gb
