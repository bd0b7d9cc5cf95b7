#pragma once
// The NF-e of an outgoing invoice: the settings copied into the NF-e component (ConfiguraNFe) and
// the document built from the invoice as stored, its lines valued by the invoice's computation
// (MontaNFe). The items carry the line values of CalculaTotais (ICMS, ST, the IPI group of every
// line with IPI; a line of CST 60 only the retained ST the layout has for it), and every figure of
// the note's totals is the sum of what its items carry; anything the document cannot carry
// truthfully is refused before anything is built, naming what is wrong.
#include <QString>
#include <memory>
#include <stdexcept>

#include "norvane/invoicing/UCalculoNotaFiscal.h"

namespace nfe {
class TNFe;
class TNfxNFe;
}  // namespace nfe
namespace plat {
class Connection;
class Statement;
}

// A refusal of the build: the text for the user. ChaveReferenciada: the referenced key of a
// return is missing or fails its check digit (the window asks it again).
class ENFeRecusada : public std::runtime_error {
 public:
  explicit ENFeRecusada(const QString& Texto, bool ChaveReferenciada = false)
      : std::runtime_error(Texto.toStdString()), Mensagem(Texto), ChaveReferenciada(ChaveReferenciada) {}
  QString Mensagem;
  bool ChaveReferenciada;
};

// The settings of CONFIGNFE and the company's state copied into the component (and its DANFE
// printer when one is linked): folders, certificate, emission form, environment, proxy. The
// passwords are opened only into the component's secrets. The digest of every protocol is
// checked against the note's signature. Raises ENFeRecusada without a settings row, and for an
// emission form of 0 or none. Pasta: the folder of the NF-e files (empty: PastaNFE, else the
// program folder + "NFE").
void ConfiguraNFe(plat::Connection& Conexao, nfe::TNfxNFe& NfxNFe, const QString& Pasta = {});

// The component's "no address" refusal ("URL não disponível para o estado solicitado.") tells the
// shop nothing it can act on: the text of an NF-e failure for the user, that refusal followed by
// what to configure and where (the company's state, the emission form and the environment of the
// NF-e settings window); any other failure as it is.
QString TextoFalhaNFe(const std::exception& Falha, const nfe::TNfxNFe& NfxNFe);
// Raises ENFeRecusada with that text when the component has no address for sending notes with
// its settings (nothing is claimed or sent then).
void VerificaEnderecoNFe(const nfe::TNfxNFe& NfxNFe);

// The two reads of the document (the invoice with the company, the NF-e settings and the codes;
// its product lines), prepared once on a connection and run again for each build: a window that
// builds its notes keeps them for its life, so the statements are compiled once.
class TLeiturasNFe {
 public:
  explicit TLeiturasNFe(plat::Connection& Conexao);
  ~TLeiturasNFe();
  TLeiturasNFe(const TLeiturasNFe&) = delete;
  TLeiturasNFe& operator=(const TLeiturasNFe&) = delete;
  plat::Connection& Conexao;
  std::unique_ptr<plat::Statement> Nota;
  std::unique_ptr<plat::Statement> Linhas;
};

// The invoice's NF-e as its key would be: fills NFe (a new note of the component) from the stored
// invoice CdNotaSaida, its product lines and the line values `Totais` (CalculaTotais of the same
// lines). ChaveReferenciada: the access key of the note a return refers to (asked by the window).
// Raises ENFeRecusada for a number or CEP that is not numeric, a missing CODUF or CODMUNICIPIO, an
// invalid tax situation or one that does not fit the company's regime (naming the item), an
// invoice without product lines, SCAN emission, a number another transmitted note holds, and a
// return without a valid referenced key.
// Leituras: the prepared reads to use (none: prepared for this build only).
void MontaNFe(plat::Connection& Conexao, int CdNotaSaida, const TTotaisNota& Totais, TFonteFiscal& Fonte,
              const TConfigFiscal& Config, nfe::TNFe& NFe, const QString& ChaveReferenciada = {},
              TLeiturasNFe* Leituras = nullptr);
