#include "norvane/nfe_services/NfxNFeWebServices.h"

#include "norvane/nfe_model/TNFe.h"
#include "norvane/nfe_model/NfxUtil.h"
#include "norvane/nfe_model/TextoNFe.h"
#include "norvane/nfe_model/dfeAuxiliar.h"
#include "norvane/nfe_services/ComponenteNFe.h"
#include "norvane/nfe_services/ProtocoloDaNota.h"

namespace nfe {

TWebServices::TWebServices(TComponenteNFe& componente)
    : StatusServico(componente),
      Recepcao(componente),
      RetRecepcao(componente),
      Recibo(componente),
      Consulta(componente),
      Inutilizacao(componente),
      ConsultaCadastro(componente),
      EnvDPEC(componente),
      ConsultaDPEC(componente),
      EnvEvento(componente),
      ConsNFeDest(componente),
      DownloadNFe(componente),
      AdministrarCSCNFCe(componente),
      DistribuicaoDFe(componente),
      EnvioWebService(componente),
      componente_(componente) {}

// After a send or a result query whose outcome is unknown: each note is asked for by its key. A
// note the authority holds takes its protocol; the others stay pending, with their number and
// their signed XML, to be queried or sent again as they are.
bool TWebServices::recuperarPorConsulta(const std::string& erro) {
  TNotasDoLote& notas = componente_.NotasFiscais();
  for (int i = 0; i < notas.Count(); ++i) {
    TNotaDoLote& nota = notas.Items(i);
    if (nota.Confirmada) continue;
    nota.Pendente = true;
    nota.Mensagem = "Envio sem resposta: " + erro;
    Consulta.NFeChave = ChaveDaNota(nota);
    try {
      Consulta.Processar();
    } catch (const ENfxNFeException&) {
      continue;  // the situation stays unknown
    }
    if (nota.Pendente) nota.Mensagem = "Envio sem resposta: " + erro + "\r\nSituação consultada: " + Consulta.xMotivo;
  }
  bool algumaConfirmada = false;
  for (int i = 0; i < notas.Count(); ++i) algumaConfirmada = algumaConfirmada || notas.Items(i).Confirmada;
  if (algumaConfirmada) return true;
  falharEnvio(Recepcao, NotasNaoConfirmadas(notas));
}

void TWebServices::falharEnvio(TWebServicesBase& servico, const std::string& texto) {
  TNotasDoLote& notas = componente_.NotasFiscais();
  for (int i = 0; i < notas.Count(); ++i) {
    if (!notas.Items(i).Pendente) continue;
    const std::string naoConfirmadas = NotasNaoConfirmadas(notas);
    servico.GerarLog("ERRO: " + naoConfirmadas, false);
    throw ENfxNFeSemResposta(naoConfirmadas);
  }
  servico.GerarErro(texto);
}

// A note refused as a duplicate (204, 539) was received before: its situation by its key brings the
// protocol the authority holds. A duplicate with another key (539) names the key of the note it
// holds; that note is queried and reported, for this note's XML is not the one authorised.
void TWebServices::resolverDuplicidades() {
  TNotasDoLote& notas = componente_.NotasFiscais();
  for (int i = 0; i < notas.Count(); ++i) {
    TNotaDoLote& nota = notas.Items(i);
    const int status = nota.NFe().procNFe.cStat;
    if (nota.Confirmada || !StatusDuplicidade(status)) continue;
    const std::string motivo = nota.Mensagem;
    std::string chave = ChaveDaNota(nota);
    if (status == 539) {
      const std::string citada = SomenteDigitos(TrechoEntre(motivo, "[chNFe:", "]"));
      if (citada.size() != 44) continue;
      chave = citada;
    }
    Consulta.NFeChave = chave;
    try {
      Consulta.Processar();
    } catch (const ENfxNFeException& e) {
      // The authority holds a note with this key, but which one and in what situation is not
      // known: the note stays pending, to be queried again on the next try.
      nota.Pendente = true;
      nota.Mensagem = motivo + "\r\nSituação desconhecida, consulta sem resposta: " + e.what();
      continue;
    }
    if (status == 539) {
      nota.Mensagem = motivo;
      if (StatusAutorizado(Consulta.cStat))
        nota.Mensagem += "\r\nNF-e autorizada com a chave " + chave + ", protocolo " + Consulta.Protocolo;
    }
  }
}

bool TWebServices::Envia(const std::string& lote, bool sincrono) {
  TNotasDoLote& notas = componente_.NotasFiscais();
  Recepcao.Lote = lote;
  Recepcao.Sincrono = sincrono;
  bool ok = false;
  try {
    ok = Recepcao.Processar();
  } catch (const ENfxNFeSemResposta& e) {
    return recuperarPorConsulta(e.what());
  }
  if (Recepcao.RespostaSincrona()) {
    // The protocol of a synchronous answer has been handed to its note.
    if (!ok) {
      resolverDuplicidades();
      for (int i = 0; i < notas.Count(); ++i)
        if (notas.Items(i).Confirmada) return true;
      falharEnvio(Recepcao, Recepcao.Mensagem);
    }
    return true;
  }
  // Received for processing (also a synchronous send the layout answers asynchronously): the
  // result is queried, for no note is authorised yet.
  if (!ok) Recepcao.GerarErro(Recepcao.Mensagem);

  RetRecepcao.Recibo = std::string(Aparar(Recepcao.Recibo));
  try {
    ok = RetRecepcao.Processar();
  } catch (const ENfxNFeSemResposta& e) {
    return recuperarPorConsulta(e.what());
  }
  if (RetRecepcao.RetConsReciNFe->cStat == 104) {
    resolverDuplicidades();
    ok = false;
    for (int i = 0; i < notas.Count(); ++i) ok = ok || notas.Items(i).Confirmada;
    const std::string naoConfirmadas = NotasNaoConfirmadas(notas);
    if (!naoConfirmadas.empty()) RetRecepcao.Mensagem = naoConfirmadas;
  }
  if (!ok) falharEnvio(RetRecepcao, RetRecepcao.Mensagem);
  return true;
}

void TWebServices::InutilizarNumeracao(const std::string& CNPJ, const std::string& justificativa, int ano, int modelo,
                                       int serie, int numeroInicial, int numeroFinal) {
  const std::string digitos = SomenteDigitos(CNPJ);
  if (!CNPJValido(digitos)) throw ENfxNFeException("CNPJ: " + digitos + ", inválido.");
  Inutilizacao.CNPJ = digitos;
  Inutilizacao.Modelo = modelo;
  Inutilizacao.Serie = serie;
  Inutilizacao.Ano = ano;
  Inutilizacao.NumeroInicial = numeroInicial;
  Inutilizacao.NumeroFinal = numeroFinal;
  Inutilizacao.DefinirJustificativa(justificativa);
  if (!Inutilizacao.Processar()) Inutilizacao.GerarErro(Inutilizacao.Mensagem);
}

}  // namespace nfe
