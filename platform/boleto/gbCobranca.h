#pragma once
// The collection object of bank billing: a list of title copies written as one remittance file in the
// bank's layout (237: CNAB400; 001: the federation's CNAB240), with the file's name, number, date,
// layout and movement kind. The whole file is built before anything is written: a bank without
// support, an empty list, a title the layout cannot carry are refused with no file touched.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/boleto/gbTitulo.h"

namespace gb {

enum TgbLayoutArquivo { laCNAB240, laCNAB400, laOutro };
enum TgbTipoMovimento { tmRemessa, tmRetorno, tmRemessaTeste, tmRetornoTeste };

class TgbCobranca {
 public:
  TgbCobranca();  // file number 1, layout CNAB240, remittance

  int NumeroArquivo = 1;
  TgbLayoutArquivo LayoutArquivo = laCNAB240;
  TgbTipoMovimento TipoMovimento = tmRemessa;
  QDateTime DataArquivo;
  QString NomeArquivo;

  // Adds a copy of the title: later changes of the title do not reach the list.
  void AdicionarTitulo(const TgbTitulo& titulo) { titulos_.push_back(titulo); }
  void LimparTitulos() { titulos_.clear(); }
  const std::vector<TgbTitulo>& Titulos() const { return titulos_; }

  // The layout the file is written in: the only one a bank offers (237 CNAB400, 001 CNAB240).
  TgbLayoutArquivo LayoutDoBanco() const;
  // The remittance's bytes (records of 240 or 400 characters, each ended by CR LF).
  QByteArray ConteudoRemessa() const;
  // Builds and writes the file to NomeArquivo; a write error is reported and the file removed.
  void GerarRemessa();
  // Lines describing the file: name, number, date, layout, movement kind and the titles.
  QStringList Descricao() const;

 private:
  std::vector<TgbTitulo> titulos_;
};

QString NomeLayout(TgbLayoutArquivo layout);

}  // namespace gb
