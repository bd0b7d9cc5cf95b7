// The component first: its event records have a member whose name Qt takes as a keyword.
#include "norvane/nfe_services/NfxNFe.h"
#include "norvane/nfe_services/NfxDANFeEventoRaveRetrato.h"

#include <algorithm>
#include <vector>

#include "norvane/nfe_model/NfxDFeUtil.h"
#include "norvane/nfe_services/NfxDANFeCBRave.h"
#include "norvane/nfe_services/NfxNFeUtil.h"
#include "platform/print/TextMetrics.h"

namespace nfe {

namespace {

constexpr double kLinha = 5.8;  // height of a row of boxes

// The conditions of use, the correction text and the sentences of the title.
plat::LayoutFont FonteDoTexto(TEventoRave& d) { return d.Fonte(10); }

const TInfEvento& Evento(TEventoRave& d) { return d.Evento().infEvento; }

bool CartaDeCorrecao(TEventoRave& d) { return Evento(d).tpEvento == teCCe; }

void MarcarPagina(TEventoRave& d) {
  if (Evento(d).tpAmb != taHomologacao) return;
  if (CartaDeCorrecao(d))
    d.MarcaDeHomologacao({d.L + 10, d.B - 15}, 45);
  else
    d.MarcaDeHomologacao({d.L + 5, d.B - 15}, 30);
}

// The footer closes the page and the next page begins with the homologation mark.
void ContinuarNaProximaPagina(TEventoRave& d) {
  d.RodapeDaImpressao();
  d.Documento().newPage();
  MarcarPagina(d);
}

// A section heading `linhas` lines below y. A section that would reach into the footer (its
// heading and `altura` millimetres under it) opens the next page instead.
double AbrirSecao(TEventoRave& d, const QString& titulo, double y, double linhas, double altura) {
  if (y + linhas * d.AlturaDaLinha(d.FonteDados()) + 2 + altura > d.LimiteDoConteudo()) {
    ContinuarNaProximaPagina(d);
    return d.Secao(titulo, 10, 1);
  }
  return d.Secao(titulo, y, linhas);
}

double Nota(TEventoRave& d, double y, double linhas) {
  const TInfEvento& e = Evento(d);
  const QString ch = Q(e.chNFe);
  y = AbrirSecao(d, QStringLiteral("NOTA FISCAL ELETRÔNICA - NF-e"), y, linhas, 2 * kLinha);
  y = d.LinhaComCodigoDeBarras(y,
                               {{QStringLiteral("MODELO"), 12, ch.mid(20, 2), alDireita},
                                {QStringLiteral("SÉRIE"), 12, ch.mid(22, 3), alDireita},
                                {QStringLiteral("NÚMERO"), 43, ch.mid(25, 9), alDireita},
                                {QStringLiteral("MÊS/ANO DA EMISSÃO"), 43, ch.mid(4, 2) + "/" + ch.mid(2, 2), alDireita}},
                               e.chNFe);
  const QString chave = d.Courier() ? Q(DFeUtil::SoAlgarismos(e.chNFe)) : Q(NotaUtil::FormatarChaveAcesso(e.chNFe));
  // The key is printed whole: a face too wide for its box prints it smaller.
  const double tamanho = d.TamanhoDados;
  while (d.TamanhoDados > 6 && plat::TextMetrics::widthMm(chave, d.FonteDados()) > 109.8 - 2) d.TamanhoDados -= 0.5;
  y = d.LinhaDeCaixas(10, y, {{QStringLiteral("CHAVE DE ACESSO"), 109.8, chave, alDireita}});
  d.TamanhoDados = tamanho;
  return y;
}

double DadosDoEvento(TEventoRave& d, double y, double linhas) {
  const TInfEvento& e = Evento(d);
  const TRetInfEvento& r = d.Evento().retEvento;
  // The values that the event model refuses are asked for before anything of the section is drawn.
  const QString orgao = QString::number(e.CodigoOrgao());
  const QString codigo = Q(e.CodigoDoTipo());
  const QString descricao = Q(e.DescricaoDoTipo());
  const bool justificativa = !CartaDeCorrecao(d);
  y = AbrirSecao(d, Q(e.TituloDoTipo()), y, linhas, (justificativa ? 4 : 3) * kLinha);
  y = d.LinhaDeCaixas(10, y,
                      {{QStringLiteral("ORGÃO"), 12, orgao, alEsquerda},
                       {QStringLiteral("AMBIENTE"), 132, TextoDoAmbiente(e.tpAmb), alEsquerda},
                       {QStringLiteral("DATA E HORÁRIO DO EVENTO"), 46, DataHoraTexto(e.dhEvento), alDireita}});
  y = d.LinhaDeCaixas(10, y,
                      {{QStringLiteral("EVENTO"), 18, codigo, alDireita},
                       {QStringLiteral("DESCRIÇÃO DO EVENTO"), 110, descricao, alEsquerda},
                       {QStringLiteral("SEQUÊNCIA DO EVENTO"), 32, QString::number(e.nSeqEvento), alDireita},
                       {QStringLiteral("VERSÃO DO EVENTO"), 30, Q(e.VersaoDoEvento()), alDireita}});
  y = d.LinhaDeCaixas(10, y,
                      {{QStringLiteral("STATUS"), 110, TextoDoStatus(r.cStat, r.xMotivo), alEsquerda},
                       {QStringLiteral("PROTOCOLO"), 38, Q(r.nProt), alEsquerda},
                       {QStringLiteral("DATA E HORÁRIO DO REGISTRO"), 42, DataHoraTexto(r.dhRegEvento), alDireita}});
  if (justificativa)
    y = d.LinhaDeCaixas(10, y, {{QStringLiteral("JUSTIFICATIVA"), 190, Q(e.detEvento.xJust), alEsquerda}});
  return y;
}

double Participante(TEventoRave& d, double y, double linhas, const QString& titulo, const std::string& xNome, const QString& documento,
                    const TEndereco& endereco, const std::string& IE) {
  y = AbrirSecao(d, titulo, y, linhas, 3 * kLinha);
  y = d.LinhaDeCaixas(10, y,
                      {{QStringLiteral("NOME / RAZÃO SOCIAL"), 148, Q(xNome), alEsquerda},
                       {QStringLiteral("CNPJ / CPF"), 42, documento, alDireita}});
  y = d.LinhaDeCaixas(10, y,
                      {{QStringLiteral("ENDEREÇO"), 98, Q(endereco.xLgr), alEsquerda},
                       {QStringLiteral("BAIRRO"), 70, Q(endereco.xBairro), alEsquerda},
                       {QStringLiteral("CEP"), 22, Q(DFeUtil::MascaraCEP(DFeUtil::IntZerosAEsquerda(endereco.CEP, 8))),
                        alDireita}});
  return d.LinhaDeCaixas(10, y,
                         {{QStringLiteral("MUNICÍPIO"), 88, Q(endereco.xMun), alEsquerda},
                          {QStringLiteral("FONE/FAX"), 49, Q(DFeUtil::MascaraTelefone(endereco.fone)), alEsquerda},
                          {QStringLiteral("ESTADO"), 11, Q(endereco.UF), alEsquerda},
                          {QStringLiteral("INSCRIÇÃO ESTADUAL"), 42, Q(IE), alEsquerda}});
}

// The note's emitter is printed when it is the event's author, the note's recipient when the note
// is the event's note.
bool ImprimeEmitente(TEventoRave& d) {
  const TNFe* n = d.Nota();
  const std::string autor = DFeUtil::SoAlgarismos(Evento(d).CNPJ);
  return n && !autor.empty() && DFeUtil::SoAlgarismos(n->Emit.CNPJCPF) == autor;
}

bool ImprimeDestinatario(TEventoRave& d) {
  const TNFe* n = d.Nota();
  if (!n) return false;
  const QString id = Q(n->infNFe.ID);
  const QString chave = Q(Evento(d).chNFe);
  return !chave.isEmpty() && (id == chave || id.toUpper().remove(QStringLiteral("NFE")) == chave);
}

double Participantes(TEventoRave& d, double y, double linhas) {
  const TNFe* n = d.Nota();
  if (ImprimeEmitente(d))
    y = Participante(d, y, linhas, QStringLiteral("EMITENTE"), n->Emit.xNome, Q(DFeUtil::MascaraCNPJ(n->Emit.CNPJCPF)),
                     n->Emit.EnderEmit, n->Emit.IE);
  if (ImprimeDestinatario(d))
    y = Participante(d, y, linhas, QStringLiteral("DESTINATÁRIO / REMETENTE"), n->Dest.xNome,
                     CnpjOuCpf(n->Dest.CNPJCPF), n->Dest.EnderDest, n->Dest.IE);
  return y;
}

constexpr double kAlturaDasCondicoes = 40;

// The conditions of use in their 190 x 40 frame: a line break after "com:" and after every ";",
// at most 8 lines.
double CondicoesDeUso(TEventoRave& d, double y, double linhas) {
  const plat::LayoutFont f = FonteDoTexto(d);
  QString texto = Q(Evento(d).detEvento.xCondUso);
  texto.replace(QStringLiteral("com: I"), QStringLiteral("com:\n I"));
  texto.replace(QLatin1Char(';'), QStringLiteral(";\n"));
  const QStringList linhasDoTexto = plat::TextMetrics::wrap(texto, f, 176).mid(0, 8);
  y = AbrirSecao(d, QStringLiteral("CONDIÇÕES DE USO"), y, linhas, kAlturaDasCondicoes);
  plat::LayoutCanvas c = d.Pagina();
  c.rect(QRectF(10, y, 190, kAlturaDasCondicoes), d.Caneta());
  c.textLines({12, y + 1}, linhasDoTexto, f, 176);
  return y + kAlturaDasCondicoes;
}

// The correction text with a line break for every ";", wrapped into the frame's width.
QStringList LinhasDaCorrecao(TEventoRave& d) {
  QString texto = Q(Evento(d).detEvento.xCorrecao);
  texto.replace(QLatin1Char(';'), QLatin1Char('\n'));
  return plat::TextMetrics::wrap(texto, FonteDoTexto(d), 176);
}

// What the correction frame must hold on the page where it begins: up to three of its lines.
double AlturaMinimaDaCorrecao(TEventoRave& d, const QStringList& linhas) {
  return std::min<double>(std::max<double>(linhas.size(), 1), 3) * d.AlturaDaLinha(FonteDoTexto(d)) + 2;
}

// The correction in a frame down to the footer; a text longer than the frame goes on in a frame of
// the next page.
void Correcao(TEventoRave& d, double y, double linhasAcima) {
  const plat::LayoutFont f = FonteDoTexto(d);
  const double lh = d.AlturaDaLinha(f);
  QStringList linhas = LinhasDaCorrecao(d);
  y = AbrirSecao(d, QStringLiteral("CORREÇÃO"), y, linhasAcima, AlturaMinimaDaCorrecao(d, linhas));
  for (;;) {
    const double fundo = d.LimiteDoConteudo();
    plat::LayoutCanvas c = d.Pagina();
    c.rect(QRectF(10, y, 190, fundo - y), d.Caneta());
    const int cabem = std::max(1, int((fundo - y - 2) / lh));
    c.textLines({12, y + 1}, linhas.mid(0, cabem), f, 176);
    linhas = linhas.mid(cabem);
    if (linhas.isEmpty()) break;
    ContinuarNaProximaPagina(d);
    y = d.Secao(QStringLiteral("CORREÇÃO"), 10, 1);
  }
}

// Lines of the data font above each section heading: three, or fewer (down to one and a half) when
// that keeps all the sections of the event on its page.
double LinhasEntreSecoes(TEventoRave& d, double y, const std::vector<double>& alturas) {
  double conteudo = 0;
  for (double a : alturas) conteudo += a + 2;
  const double folga = d.LimiteDoConteudo() - y - conteudo;
  const double porSecao = folga / (alturas.size() * d.AlturaDaLinha(d.FonteDados()));
  return std::clamp(porSecao, 1.5, 3.0);
}

}  // namespace

void DesenharEvento(TEventoRave& d) {
  MarcarPagina(d);
  double y = d.CaixaDeTitulo(Q(Evento(d).TituloDoTipo()),
                             QStringLiteral("Não possui valor fiscal, simples representação do evento indicado abaixo."));
  const bool carta = CartaDeCorrecao(d);
  std::vector<double> alturas = {2 * kLinha, (carta ? 3 : 4) * kLinha};
  if (ImprimeEmitente(d)) alturas.push_back(3 * kLinha);
  if (ImprimeDestinatario(d)) alturas.push_back(3 * kLinha);
  if (carta) {
    alturas.push_back(kAlturaDasCondicoes);
    alturas.push_back(AlturaMinimaDaCorrecao(d, LinhasDaCorrecao(d)));
  }
  const double linhas = LinhasEntreSecoes(d, y, alturas);
  y = Nota(d, y, linhas);
  y = DadosDoEvento(d, y, linhas);
  y = Participantes(d, y, linhas);
  if (carta) Correcao(d, CondicoesDeUso(d, y, linhas), linhas);
  d.RodapeDaImpressao();
}

}  // namespace nfe
