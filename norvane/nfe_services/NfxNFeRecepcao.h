#pragma once
// The authorisation of notes: the batch send (TNFeRecepcao), the batch result with its waits,
// repeated queries and the hand-out of each protocol to its note (TNFeRetRecepcao), and the single
// receipt query (TNFeRecibo).
#include <memory>
#include <string>

#include "norvane/nfe_services/NfxNFeWebServicesBase.h"
#include "norvane/nfe_services/dfeRetConsReciNFe.h"
#include "norvane/nfe_services/dfeRetConsSitNFe.h"
#include "norvane/nfe_services/dfeRetEnvNFe.h"

namespace nfe {

class TNotasDoLote;

class TNFeRecepcao : public TWebServicesBase {
 public:
  explicit TNFeRecepcao(TComponenteNFe& componente);
  std::string NomeDaClasse() const override { return "TNFeRecepcao"; }

  std::string Lote;
  bool Sincrono = false;
  std::string Recibo;
  std::string versao;
  TdfeTipoAmbiente tpAmb = taProducao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  TDateTime dhRecbto = 0;
  int TMed = 0;
  // The protocol of a synchronous answer (its cStat is 0 when none came).
  int cStatProtocolo = 0;
  std::string chNFe;

  // The answer is read as a synchronous one (layout 3.10 or consumer note, with Sincrono).
  bool RespostaSincrona() const;

  // The largest data message sent (characters).
  static constexpr std::size_t kTamanhoMaximo = 512000;

 protected:
  void EscolherEndereco() override;
  void EscolherServicoEAcao() override;
  void MontarDadosMsg() override;
  bool LerRetorno() override;
  std::string TextoDoLog() override;
  std::string PrefixoDeArquivo() override;
  void EncerrarServico() override;

 private:
  std::unique_ptr<TretEnvNFe> retEnviNFe_;
  std::unique_ptr<TRetConsSitNFe> retConsSitNFe_;
  bool lida_ = false;  // the answer of this call has been read
};

// The steps the batch result and the receipt query share.
class TNFeConsultaRecibo : public TWebServicesBase {
 public:
  using TWebServicesBase::TWebServicesBase;

  std::string Recibo;
  std::string versao;
  TdfeTipoAmbiente tpAmb = taProducao;
  std::string verAplic;
  int cStat = 0;
  int cUF = 0;
  std::string xMotivo;
  int cMsg = 0;
  std::string xMsg;
  // The answer of the last query; kept after the call.
  std::unique_ptr<TRetConsReciNFe> RetConsReciNFe = std::make_unique<TRetConsReciNFe>();

 protected:
  void EscolherEndereco() override;
  void EscolherServicoEAcao() override;
  void MontarDadosMsg() override;
  bool LerRetorno() override;
  virtual bool Sucesso() const = 0;
};

class TNFeRetRecepcao : public TNFeConsultaRecibo {
 public:
  explicit TNFeRetRecepcao(TComponenteNFe& componente);
  std::string NomeDaClasse() const override { return "TNFeRetRecepcao"; }

  // The key, protocol and status of the first protocol of a processed batch.
  std::string ChaveNFe;
  std::string Protocolo;

  // Waits, queries until the batch has been processed (at most Tentativas + 1 queries), then hands
  // each protocol to its note. True when at least one note of the list was authorised.
  bool Processar() override;
  bool DistribuirProtocolos();

 protected:
  bool Sucesso() const override { return cStat == 105; }
  std::string TextoDoLog() override;
  std::string PrefixoDeArquivo() override;
  void EncerrarServico() override;
};

class TNFeRecibo : public TNFeConsultaRecibo {
 public:
  explicit TNFeRecibo(TComponenteNFe& componente);
  std::string NomeDaClasse() const override { return "TNFeRecibo"; }

 protected:
  bool Sucesso() const override { return cStat == 104; }
  std::string TextoDoLog() override;
};

// "Nota(s) não confirmadas:" and a line per note of the list that is not confirmed; empty when all are.
std::string NotasNaoConfirmadas(TNotasDoLote& notas);

}  // namespace nfe
