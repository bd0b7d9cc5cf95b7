#include "norvane/invoicing/UMontaNFe.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QStringList>

#include "norvane/core/U_Globais.h"
#include "norvane/invoicing/UNotaFiscalSaida.h"
#include "norvane/invoicing/USenhaNFe.h"
#include "norvane/nfe_model/TNFe.h"
#include "norvane/nfe_model/dfeAuxiliar.h"
#include "norvane/nfe_services/NfxNFe.h"
#include "norvane/nfe_services/NfxNFeDANFEClass.h"
#include "norvane/nfe_services/NfxNFeEnderecos.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/sys/ProgramFolder.h"

using plat::Record;
using plat::Value;

namespace {

std::string T(const QString& s) { return s.toStdString(); }
std::string T(const Value& v) { return v.asString().trimmed().toStdString(); }

nfe::TDateTime Data(const QDate& d) { return d.isValid() ? nfe::DataHora(d.year(), d.month(), d.day()) : 0; }
nfe::TDateTime DataHora(const QDateTime& d) {
  return d.isValid() ? nfe::DataHora(d.date().year(), d.date().month(), d.date().day(), d.time().hour(),
                                     d.time().minute(), d.time().second())
                     : 0;
}

Decimal Cent(const Decimal& v) { return Centavos(v); }
// R / 100 x V, to the cent.
Decimal Parte(const Decimal& R, const Decimal& V) { return Cent(R * V * Decimal::fromString("0.01")); }

// Digits only, as an integer; `nome` names the field in the refusal.
int Numero(const QString& texto, const QString& nome, bool vazioEhZero = false) {
  const QString t = texto.trimmed();
  if (t.isEmpty() && vazioEhZero) return 0;
  bool ok = false;
  const int n = t.toInt(&ok);
  if (!ok || n < 0) throw ENFeRecusada(nome + QStringLiteral(" não numérico: \"") + t + QStringLiteral("\"."));
  return n;
}

// A CEP with or without its hyphen; anything else is refused.
int Cep(const QString& texto, const QString& nome) {
  QString t = texto.trimmed();
  t.remove(QLatin1Char('-'));
  t.remove(QLatin1Char('.'));
  if (t.isEmpty()) return 0;
  return Numero(t, nome);
}

// An address in Brazil from a row's ENDERECO, BAIRRO and CEP columns (their labels begin with
// `prefixo`) and the given ones.
void Endereco(nfe::TEndereco& a, const Record& r, const std::string& prefixo, const char* numero, const char* cidade,
              int municipio, const QString& uf, const QString& nomeCep) {
  a.xLgr = T(r[prefixo + "ENDERECO"]);
  a.nro = T(r[prefixo + numero]);
  // An address with no number (a register that keeps none, as the suppliers') goes out as "S/N",
  // as every document writes it; the layout wants a number there.
  if (a.nro.empty() && !a.xLgr.empty()) a.nro = "S/N";
  a.xCpl.clear();
  a.xBairro = T(r[prefixo + "BAIRRO"]);
  a.cMun = municipio;
  a.xMun = T(r[prefixo + cidade]);
  a.UF = T(uf);
  a.CEP = Cep(r[prefixo + "CEP"].asString(), nomeCep);
  a.cPais = 1058;
  a.xPais = "BRASIL";
}

bool UmDe(const QString& c, std::initializer_list<const char*> lista) {
  for (const char* k : lista)
    if (c == QLatin1String(k)) return true;
  return false;
}
// An origin (0 to 8) followed by an ICMS CST of the normal regime.
bool EhCodigoCST(const QString& c) {
  return c.size() == 3 && c[0] >= u'0' && c[0] <= u'8' &&
         UmDe(c.mid(1), {"00", "10", "20", "30", "40", "41", "50", "51", "60", "70", "90"});
}
bool EhCSOSN(const QString& c) { return UmDe(c, {"101", "102", "103", "201", "202", "203", "300", "400", "500", "900"}); }

// A line's tax situation read apart, by the company's regime: the goods' origin, and whether its
// code fits the regime (a CSOSN of the Simples Nacional, an origin + CST of the normal regime;
// "300", "400" and "500" read either way). A CST carries the origin as its first digit; a CSOSN
// does not: its goods' origin is the one the product's tax situation keeps (ORIGEM), else the first
// digit of the product's situation when that is an origin + CST, else national (0). Origin empty:
// none of the layout's 0 to 8.
struct TSituacaoDaLinha {
  QString Origem;
  bool Valida = false;      // a CST or a CSOSN at all
  bool DoRegime = false;    // the kind the company's regime takes
};
TSituacaoDaLinha SituacaoDaLinha(const QString& codigo, bool simples, const QString& origemProduto,
                                 const QString& sitProduto) {
  TSituacaoDaLinha s;
  const bool cst = EhCodigoCST(codigo), csosn = EhCSOSN(codigo);
  s.Valida = cst || csosn;
  s.DoRegime = simples ? csosn : cst;
  QString origem = codigo.left(1);
  if (simples && csosn) {
    const QString o = origemProduto.trimmed();
    const QString sp = sitProduto.trimmed();
    origem = !o.isEmpty() ? o : EhCodigoCST(sp) ? sp.left(1) : QStringLiteral("0");
  }
  if (origem.size() == 1 && origem[0] >= u'0' && origem[0] <= u'8') s.Origem = origem;
  return s;
}


// The texts of the note against the sizes the layout allows, before anything is signed. A text
// that names or places someone or something (a party's name and address, the nature of the
// operation, a product's code, description and unit) is refused naming its box and its limit: cut,
// it would say something else. The free texts (the volumes' species, mark and numbering, the
// additional data) keep what fits. Limits of layout 3.10.
class TTamanhosDaNota {
 public:
  // A text of `minimo` to `maximo` characters (minimo 0: may be empty).
  void Texto(const std::string& valor, const QString& campo, int minimo, int maximo) {
    const int n = int(QString::fromStdString(valor).size());
    if (n > maximo)
      falhas_ << campo + QStringLiteral(": %1 caracteres, a NF-e aceita até %2").arg(n).arg(maximo);
    else if (n < minimo)
      falhas_ << campo + (n == 0 ? QStringLiteral(": vazio, a NF-e exige ao menos %1 caractere(s)").arg(minimo)
                                 : QStringLiteral(": %1 caractere(s), a NF-e exige ao menos %2").arg(n).arg(minimo));
  }
  // A telephone: 6 to 14 digits, or none.
  void Fone(const std::string& digitos, const QString& campo) {
    const int n = int(digitos.size());
    if (n != 0 && (n < 6 || n > 14))
      falhas_ << campo + QStringLiteral(": %1 dígitos, a NF-e aceita de 6 a 14").arg(n);
  }
  // A free text cut to what the layout allows.
  static void Corta(std::string& valor, int maximo) {
    const QString t = QString::fromStdString(valor);
    if (t.size() > maximo) valor = t.left(maximo).trimmed().toStdString();
  }
  void Falha(const QString& texto) { falhas_ << texto; }
  void Confere() const {
    if (falhas_.isEmpty()) return;
    throw ENFeRecusada(QStringLiteral("A NF-e não foi gerada: corrija na nota ou no cadastro\r- ") +
                       falhas_.join(QStringLiteral("\r- ")));
  }

 private:
  QStringList falhas_;
};

void ConfereTamanhos(nfe::TNFe& NFe) {
  TTamanhosDaNota t;
  t.Texto(NFe.Ide.natOp, QStringLiteral("NATUREZA DE OPERAÇÃO"), 1, 60);
  const nfe::TEmit& e = NFe.Emit;
  const QString empresa = QStringLiteral(" (cadastro da empresa)");
  t.Texto(e.xNome, QStringLiteral("RAZÃO SOCIAL") + empresa, 2, 60);
  t.Texto(e.xFant, QStringLiteral("NOME FANTASIA") + empresa, 0, 60);
  t.Texto(e.EnderEmit.xLgr, QStringLiteral("ENDEREÇO") + empresa, 2, 60);
  t.Texto(e.EnderEmit.nro, QStringLiteral("NÚMERO") + empresa, 1, 60);
  t.Texto(e.EnderEmit.xCpl, QStringLiteral("COMPLEMENTO") + empresa, 0, 60);
  t.Texto(e.EnderEmit.xBairro, QStringLiteral("BAIRRO") + empresa, 2, 60);
  t.Texto(e.EnderEmit.xMun, QStringLiteral("CIDADE") + empresa, 2, 60);
  t.Fone(e.EnderEmit.fone, QStringLiteral("TELEFONE") + empresa);
  const nfe::TDest& d = NFe.Dest;
  const QString destinatario = QStringLiteral(" (aba Destinatário)");
  t.Texto(d.xNome, QStringLiteral("NOME / RAZÃO SOCIAL") + destinatario, 2, 60);
  t.Texto(d.EnderDest.xLgr, QStringLiteral("ENDEREÇO") + destinatario, 2, 60);
  t.Texto(d.EnderDest.nro, QStringLiteral("NÚMERO") + destinatario, 1, 60);
  t.Texto(d.EnderDest.xBairro, QStringLiteral("BAIRRO") + destinatario, 2, 60);
  t.Texto(d.EnderDest.xMun, QStringLiteral("MUNICÍPIO") + destinatario, 2, 60);
  t.Fone(d.EnderDest.fone, QStringLiteral("FONE") + destinatario);
  for (int i = 0; i < NFe.Det.Count(); ++i) {
    const nfe::TProd& p = NFe.Det[i].Prod;
    const QString item = QStringLiteral(" do item %1 (aba Itens)").arg(i + 1);
    t.Texto(p.cProd, QStringLiteral("CÓDIGO") + item, 1, 60);
    t.Texto(p.xProd, QStringLiteral("DESCRIÇÃO") + item, 1, 120);
    t.Texto(p.uCom, QStringLiteral("UNID") + item, 1, 6);
    if (p.qCom.sign() <= 0) t.Falha(QStringLiteral("QUANT") + item + QStringLiteral(": deve ser maior que zero"));
    if (p.vUnCom.sign() < 0) t.Falha(QStringLiteral("VAL UNIT.") + item + QStringLiteral(": não pode ser negativo"));
  }
  const nfe::TTransporta& tr = NFe.Transp.Transporta;
  const QString transportadora = QStringLiteral(" da transportadora (aba Transportadora)");
  t.Texto(tr.xNome, QStringLiteral("NOME") + transportadora, tr.xNome.empty() ? 0 : 2, 60);
  t.Texto(tr.xEnder, QStringLiteral("ENDEREÇO") + transportadora, 0, 60);
  t.Texto(tr.xMun, QStringLiteral("MUNICÍPIO") + transportadora, 0, 60);
  // The vehicle's plate as the layout writes it (letters and digits, without the hyphen), with
  // the state of the plate.
  nfe::TveicTransp& veiculo = NFe.Transp.veicTransp;
  QString placa = QString::fromStdString(veiculo.placa).toUpper();
  placa.remove(QRegularExpression(QStringLiteral("[^A-Z0-9]")));
  veiculo.placa = placa.toStdString();
  if (!placa.isEmpty()) {
    static const QRegularExpression formato(
        QStringLiteral("^([A-Z]{2,3}[0-9]{4}|[A-Z]{3,4}[0-9]{3}|[A-Z0-9]{7})$"));
    if (!formato.match(placa).hasMatch())
      t.Falha(QStringLiteral("PLACA (aba Transportadora): \"") + placa +
              QStringLiteral("\" não é uma placa de veículo (ex.: ABC1234 ou ABC1D23)"));
    if (veiculo.UF.empty()) t.Falha(QStringLiteral("UF PLACA (aba Transportadora): vazia, a NF-e exige o estado da placa"));
  }
  t.Confere();
  for (int i = 0; i < NFe.Transp.Vol.Count(); ++i) {
    nfe::TVolCollectionItem& v = NFe.Transp.Vol[i];
    TTamanhosDaNota::Corta(v.esp, 60);
    TTamanhosDaNota::Corta(v.marca, 60);
    TTamanhosDaNota::Corta(v.nVol, 60);
  }
  TTamanhosDaNota::Corta(NFe.InfAdic.infCpl, 5000);
}

}  // namespace

void ConfiguraNFe(plat::Connection& Conexao, nfe::TNfxNFe& NfxNFe, const QString& Pasta) {
  const std::optional<Record> cfg = Conexao.queryOne("SELECT * FROM CONFIGNFE WHERE CDCONF = 1");
  if (!cfg) throw ENFeRecusada(QStringLiteral("Configure a NF-e antes de emitir (Configurações, NF-E)."));
  const Record& c = *cfg;
  const std::optional<Record> emp = Conexao.queryOne("SELECT FIRST 1 UF, EMAIL FROM EMPRESA ORDER BY CDEMPRESA");
  nfe::TConfiguracoes& conf = NfxNFe.Configuracoes();
  const QString folder = !Pasta.isEmpty()      ? Pasta
                         : !::PastaNFE.isEmpty() ? ::PastaNFE
                                                 : plat::ProgramFile(QStringLiteral("NFE"));
  const std::string pasta = T(folder);
  conf.Geral().SetPathSalvar(pasta);
  conf.Arquivos().PathNFe = conf.Arquivos().PathCan = conf.Arquivos().PathInu = conf.Arquivos().PathDPEC = pasta;
  conf.Arquivos().PastaMensal = true;
  conf.Arquivos().Salvar = true;
  conf.Certificados().SetSenha(
      DecifraSenhaNFe(Conexao, c["CERTIFICADO_SENHA"].asString(), QStringLiteral("CERTIFICADO_SENHA")).Usar());
  conf.Certificados().SetNumeroSerie(T(c["CERTIFICADO_NUMSERIE"]));
  bool ok = false;
  if (nfe::TNfxNFeDANFEClass* danfe = NfxNFe.DANFE()) {
    const nfe::TdfeTipoImpressao tipo = nfe::CodigoParaTipoImpressao(ok, std::to_string(c["TIPO_DANFE"].asInt(1)));
    danfe->TipoDANFE = ok ? tipo : nfe::tiRetrato;
    danfe->Logo = T(c["LOGOMARCA_CAMINHO"]);
    danfe->SetPathPDF(pasta);
    if (emp) danfe->Site = T((*emp)["EMAIL"]);
  }
  const int forma = int(c["FROMA_EMISSAO"].asInt(0));
  const nfe::TdfeTipoEmissao tipoEmissao = nfe::CodigoParaTipoEmissao(ok, std::to_string(forma));
  if (forma <= 0 || !ok)
    throw ENFeRecusada(QStringLiteral("Escolha a forma de emissão da NF-e nas configurações (Geral, FORMA DE EMISSÃO)."));
  conf.Geral().SetFormaEmissao(tipoEmissao);
  conf.Geral().Salvar = c["SALVA_ARQ_RESP"].asString() == QLatin1String("S");
  if (!c["SALVA_ARQ_RESP_CAMINHO"].asString().trimmed().isEmpty())
    conf.Geral().SetPathSalvar(T(c["SALVA_ARQ_RESP_CAMINHO"]));
  // The signed note is written there before it leaves: a new program folder has no NF-e folder
  // yet, and without it the first note would be claimed for sending and never sent.
  QDir().mkpath(QString::fromStdString(conf.Geral().PathSalvar()));
  conf.Geral().SetModeloDF(nfe::moNFe);
  conf.Geral().VersaoDF = nfe::ve310;
  // Every protocol must be the protocol of the note as it was signed.
  conf.Geral().ValidarDigest = true;
  if (emp && !(*emp)["UF"].asString().trimmed().isEmpty()) conf.WebServices().SetUF(T((*emp)["UF"]));
  const nfe::TdfeTipoAmbiente amb =
      nfe::CodigoParaTipoAmbiente(ok, std::to_string(c["HAMBIERNTE_ENVIO"].asInt(2)));
  conf.WebServices().SetAmbiente(ok ? amb : nfe::taHomologacao);
  conf.WebServices().Visualizar = c["VISUALIZAR_IMAGEM"].asString() == QLatin1String("S");
  conf.WebServices().ProxyHost = T(c["PROXY_HOST"]);
  conf.WebServices().ProxyPort = c["PROXY_PORTA"].isNull() ? std::string() : std::to_string(c["PROXY_PORTA"].asInt());
  conf.WebServices().ProxyUser = T(c["PROXY_USUARIO"]);
  conf.WebServices().SetProxyPass(
      DecifraSenhaNFe(Conexao, c["PROXY_SENHA"].asString(), QStringLiteral("PROXY_SENHA")).Usar());
}

QString TextoFalhaNFe(const std::exception& Falha, const nfe::TNfxNFe& NfxNFe) {
  const QString texto = QString::fromUtf8(Falha.what());
  if (texto != QString::fromUtf8(nfe::NotaUtil::kUrlNaoDisponivel)) return texto;
  const QString uf = QString::fromStdString(NfxNFe.Configuracoes().WebServices().UF());
  return texto + QStringLiteral("\rA autoridade não tem endereço para o estado ") + uf +
         QStringLiteral(" com a forma de emissão e o ambiente escolhidos. Confira o estado (UF) no cadastro da "
                        "empresa e, na janela \"Configuração de NFE\" (menu Configurações, Nota Fiscal de Saída, "
                        "NF-E), a FORMA DE EMISSÃO na aba Geral e o AMBIENTE DE ENVIO na aba WebService.");
}

void VerificaEnderecoNFe(const nfe::TNfxNFe& NfxNFe) {
  const nfe::TGeralConf& g = NfxNFe.Configuracoes().Geral();
  const nfe::TWebServicesConf& ws = NfxNFe.Configuracoes().WebServices();
  try {
    nfe::NotaUtil::EnderecoDoServico(ws.UFCodigo(), ws.AmbienteCodigo(), g.FormaEmissaoCodigo(),
                                     NfxNFe.WebServices.Recepcao.UsaAutorizacao() ? nfe::svAutorizacao : nfe::svRecepcao,
                                     g.ModeloDF(), g.VersaoDF);
  } catch (const nfe::ENfxNFeException& e) {
    throw ENFeRecusada(TextoFalhaNFe(e, NfxNFe));
  }
}

TLeiturasNFe::TLeiturasNFe(plat::Connection& Conexao_)
    : Conexao(Conexao_),
      // One read of what the document takes from the invoice, the company (the first one), the
      // NF-e settings, the state and municipality codes, another transmitted note of the same
      // number and the footer switch.
      Nota(std::make_unique<plat::Statement>(Conexao.prepare(
      "SELECT N.NUMNOTA, N.CHAVEACESSONFE, N.NATUREZA, N.FORMAPAG, N.DTEMISSAO, N.DTSAIDAENTRADA, N.HSAIDA, "
      "N.SAIDAENTRADA, N.UF, N.TIPOCLIENTE, N.CNPJ, N.NOME, N.ENDERECO, N.ENDER_NUMERO, N.BAIRRO, N.MUNICIPIO, N.CEP, "
      "N.FONE, N.IE, N.CDCLIENTE, N.FIXARTIPOCALCULO, N.CDTIPONFSAIDA, N.BASECALCICMS, N.VALORICMS, "
      "N.BASECALCICMSSUBST, N.VALORICMSSUBST, N.VALORFRETE, N.VALORSEGURO, N.VALORIPI, N.OUTRASDESPESAS, "
      "N.VALORTOTALNOTA, N.VALORTOTALSERVICOS, N.FRETEPORCONTATRANSP, N.NOMETRANSP, N.IETRANSP, N.ENDERECOTRANSP, "
      "N.MUNICIPIOTRANSP, N.UFTRANSP2, N.PLACATRANSP, N.UFTRANSP1, N.QUANTTRANSP, N.ESPECIETRANSP, N.MARCATRANSP, "
      "N.NUMEROTRANSP, N.PESOLIQUIDOTRANSP, N.PESOBRUTOTRANSP, N.FATURA, N.CDFATURA, N.DADOSADICIONAIS, "
      "(SELECT CODMUNICIPIO FROM MUNICIPIO WHERE CDMUNIC = N.CDMUNIC) AS N_CODMUNICIPIO, N.CDMUNIC AS N_CDMUNIC, "
      "(SELECT FIRST 1 O.CDNOTASAIDA FROM NOTASAIDA O WHERE " + NumeroDaNotaSql("O.NUMNOTA") + " = " +
      NumeroDaNotaSql("N.NUMNOTA") + " AND O.CDNOTASAIDA <> N.CDNOTASAIDA "
      " AND O.SITUACAONFE IN ('E', 'A', 'D', 'C')) AS OCUPADA, "
      "E.CDEMPRESA AS E_CDEMPRESA, E.CNPJ AS E_CNPJ, E.RAZAOSOCIAL AS E_RAZAOSOCIAL, E.NOMEFANTASIA AS E_NOMEFANTASIA, "
      "E.INSCRICAOESTADUAL AS E_INSCRICAOESTADUAL, E.CRT_NFE AS E_CRT_NFE, E.ENDERECO AS E_ENDERECO, "
      "E.NUMERO AS E_NUMERO, E.COMPLEMENTO AS E_COMPLEMENTO, E.BAIRRO AS E_BAIRRO, E.CIDADE AS E_CIDADE, "
      "E.UF AS E_UF, E.CEP AS E_CEP, E.TELEFONE AS E_TELEFONE, E.CDMUNIC AS E_CDMUNIC, "
      "(SELECT CODMUNICIPIO FROM MUNICIPIO WHERE CDMUNIC = E.CDMUNIC) AS E_CODMUNICIPIO, "
      "(SELECT FIRST 1 CODUF FROM ESTADO WHERE SIGLA = TRIM(E.UF) ORDER BY CDESTADO) AS E_CODUF, "
      "G.CDCONF AS G_CDCONF, G.FROMA_EMISSAO, G.TIPO_DANFE, G.HAMBIERNTE_ENVIO, G.DH_CONTINGENCIA, "
      "G.JUSTIFICATIVA_CONTINGENCIA, "
      "(SELECT FIRST 1 IMPRIME FROM CONFIGNOTAFISCAL WHERE TIPO = 'NG' AND DESCRICAO = 'LEI' ORDER BY CDCONFNOTA) AS LEI "
      "FROM NOTASAIDA N "
      "LEFT JOIN (SELECT FIRST 1 * FROM EMPRESA ORDER BY CDEMPRESA) E ON 1 = 1 "
      "LEFT JOIN CONFIGNFE G ON G.CDCONF = 1 "
      "WHERE N.CDNOTASAIDA = :C"))),
      // The product lines with their products' PIS and COFINS rates, their CFOP codes and the
      // origin of the goods their products' tax situations give.
      Linhas(std::make_unique<plat::Statement>(Conexao.prepare(
      "SELECT I.NUMORIGINAL, I.CDPRODUTO, I.DESCRICAO, I.NCM, I.UNIDADE, I.QUANT, I.VALORUNIT, I.SITTRIBUTARIA, "
      "I.ICMS, I.IPI, I.REDUCAOBASEICMS, P.ALIQUOTAPIS, P.ALIQUOTACOFINS, C.CFOP AS CFOPTEXTO, "
      "S.ORIGEM AS ORIGEMPRODUTO, S.STRIBUTARIA AS SITPRODUTO FROM ITENSNOTASAIDA I "
      "LEFT JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO LEFT JOIN CFOP C ON C.CDCFOP = I.CDCFOP "
      "LEFT JOIN SITTRIBUTARIA S ON S.CDSITTRIBUTARIA = P.CDSITTRIBUTARIA "
      "WHERE I.CDNOTASAIDA = :C AND I.PROD_OU_SERV = 'P' ORDER BY I.NUMITEM, I.CDITENSNOTASAIDA"))) {}

TLeiturasNFe::~TLeiturasNFe() = default;

void MontaNFe(plat::Connection& Conexao, int CdNotaSaida, const TTotaisNota& Totais, TFonteFiscal& Fonte,
              const TConfigFiscal& Config, nfe::TNFe& NFe, const QString& ChaveReferenciada,
              TLeiturasNFe* Leituras) {
  // The invoice's row with the company and the settings, then its lines (see TLeiturasNFe).
  std::unique_ptr<TLeiturasNFe> proprias;
  if (!Leituras) {
    proprias = std::make_unique<TLeiturasNFe>(Conexao);
    Leituras = proprias.get();
  }
  std::optional<Record> notaOpc;
  {
    Leituras->Nota->set("C", CdNotaSaida);
    plat::ResultSet rs = Leituras->Nota->open();
    if (rs.next()) notaOpc.emplace(rs.columnsPtr(), rs.takeValues());
  }
  if (!notaOpc) throw ENFeRecusada(QStringLiteral("Nota fiscal não encontrada."));
  const Record& n = *notaOpc;
  if (n["E_CDEMPRESA"].isNull()) throw ENFeRecusada(QStringLiteral("Cadastre a empresa antes de emitir NF-e."));
  const Record& e = n;
  if (n["G_CDCONF"].isNull()) throw ENFeRecusada(QStringLiteral("Configure a NF-e antes de emitir (Configurações, NF-E)."));
  const Record& cfg = n;

  // ---- what is refused before anything is built
  const int nNF = Numero(n["NUMNOTA"].asString(), QStringLiteral("Número da nota"));
  const QString numero = n["NUMNOTA"].asString().trimmed();
  if (!n["OCUPADA"].isNull())
    throw ENFeRecusada(QStringLiteral("O número ") + numero +
                       QStringLiteral(" já pertence a outra NF-e transmitida: esta nota não pode ser emitida com ele."));
  const int forma = int(cfg["FROMA_EMISSAO"].asInt(0));
  if (forma <= 0)
    throw ENFeRecusada(QStringLiteral("Escolha a forma de emissão da NF-e nas configurações (Geral, FORMA DE EMISSÃO)."));
  if (forma == 3)
    throw ENFeRecusada(QStringLiteral("A emissão em SCAN exige série de 900 a 999: escolha outra forma de emissão."));
  const QString ufEmpresa = e["E_UF"].asString().trimmed();
  const Value codUF = e["E_CODUF"];
  if (codUF.isNull() || codUF.asString().trimmed().isEmpty())
    throw ENFeRecusada(QStringLiteral("Estado da empresa sem CODUF no cadastro de estados: ") + ufEmpresa);
  auto codMunicipio = [&](const Value& cd, const Value& v, const QString& de) {
    if (cd.isNull() || v.isNull() || v.asString().trimmed().isEmpty())
      throw ENFeRecusada(QStringLiteral("Município ") + de + QStringLiteral(" sem CODMUNICIPIO no cadastro de municípios."));
    return Numero(v.asString(), QStringLiteral("CODMUNICIPIO"));
  };
  const int munEmpresa = codMunicipio(e["E_CDMUNIC"], e["E_CODMUNICIPIO"], QStringLiteral("da empresa"));
  const int munDest = codMunicipio(n["N_CDMUNIC"], n["N_CODMUNICIPIO"], QStringLiteral("do destinatário"));
  const bool simples = e["E_CRT_NFE"].asString().trimmed() == QLatin1String("1");
  const QString natureza = n["NATUREZA"].asString().trimmed();
  const bool devolucao = natureza.toUpper().contains(QStringLiteral("DEVOLUÇÃO"));
  const std::string chaveRef = nfe::SomenteDigitos(T(ChaveReferenciada));
  if (devolucao && (chaveRef.size() != 44 || !nfe::ChaveAcessoValida(chaveRef)))
    throw ENFeRecusada(QStringLiteral("Chave de acesso da NF-e devolvida inválida: confira os 44 dígitos."), true);

  Leituras->Linhas->set("C", CdNotaSaida);
  const std::vector<Record> linhas = Leituras->Linhas->fetchAll();
  if (linhas.empty()) throw ENFeRecusada(QStringLiteral("A NF-e precisa de ao menos um produto: esta nota só tem serviços."));
  if (linhas.size() != Totais.Produtos.size())
    throw ENFeRecusada(QStringLiteral("Os valores das linhas não correspondem à nota gravada: calcule a nota novamente."));
  // The nature of the operation and each line's CFOP are the user's to fill: named as the invoice
  // window shows them, before anything is built.
  if (natureza.isEmpty())
    throw ENFeRecusada(QStringLiteral("Preencha a NATUREZA DE OPERAÇÃO da nota (ex.: VENDA DE MERCADORIA)."));
  QStringList semCfop;
  for (std::size_t i = 0; i < linhas.size(); ++i)
    if (linhas[i]["CFOPTEXTO"].asString().trimmed().isEmpty()) semCfop << QString::number(i + 1);
  if (!semCfop.isEmpty())
    throw ENFeRecusada(QStringLiteral("Escolha o CFOP da nota em \"Escolha o CFOP\" (vale para todos os itens) ou o de "
                                      "cada produto: falta nos itens ") +
                       semCfop.join(QStringLiteral(", ")) + QStringLiteral("."));
  // Every tax situation is checked against the layout's lists before the first item is filled:
  // the goods' origin (0 to 8) and the CST of the normal regime, or the CSOSN of the Simples.
  std::vector<QString> origens;
  for (std::size_t i = 0; i < linhas.size(); ++i) {
    const QString c = linhas[i]["SITTRIBUTARIA"].asString().trimmed();
    const QString item = QString::number(i + 1) + QStringLiteral(" (") + linhas[i]["DESCRICAO"].asString().trimmed() +
                         QStringLiteral(")");
    const TSituacaoDaLinha sit =
        SituacaoDaLinha(c, simples, linhas[i]["ORIGEMPRODUTO"].asString(), linhas[i]["SITPRODUTO"].asString());
    if (!sit.Valida)
      throw ENFeRecusada(QStringLiteral("Situação tributária inválida no item ") + item + QStringLiteral(": \"") + c +
                         QStringLiteral("\"."));
    if (!sit.DoRegime)
      throw ENFeRecusada(QStringLiteral("A situação tributária \"") + c + QStringLiteral("\" do item ") + item +
                         (simples ? QStringLiteral(" não é um CSOSN do Simples Nacional.")
                                  : QStringLiteral(" é do Simples Nacional, e a empresa não é do Simples.")));
    if (sit.Origem.isEmpty())
      throw ENFeRecusada(QStringLiteral("Origem da mercadoria inválida no item ") + item +
                         QStringLiteral(" (de 0 a 8): confira a ORIGEM da situação tributária do produto."));
    origens.push_back(sit.Origem);
  }

  bool ok = false;
  // ---- ide
  nfe::TIde& ide = NFe.Ide;
  ide.cUF = Numero(codUF.asString(), QStringLiteral("CODUF"));
  // The random code is drawn once, by the writer, on the first build; later builds take it from
  // the key stored for the invoice, so the key never changes.
  const std::string chaveGuardada = nfe::SomenteDigitos(T(n["CHAVEACESSONFE"]));
  ide.cNF = chaveGuardada.size() == 44 ? nfe::CodigoNumericoDaChave(chaveGuardada, 3.10) : 0;
  if (ide.cNF == 0 && chaveGuardada.size() == 44) ide.cNF = -2;
  ide.natOp = T(natureza);
  ide.indPag = nfe::CodigoParaIndicadorPagamento(ok, std::to_string(n["FORMAPAG"].asInt(0)));
  if (!ok) ide.indPag = nfe::ipOutras;
  ide.modelo = 55;
  ide.serie = 0;
  ide.nNF = nNF;
  ide.dEmi = Data(n["DTEMISSAO"].asDate());
  ide.dSaiEnt = Data(n["DTSAIDAENTRADA"].asDate());
  ide.hSaiEnt = DataHora(n["HSAIDA"].asDateTime());
  ide.tpNF = n["SAIDAENTRADA"].asString() == QLatin1String("E") ? nfe::tnEntrada : nfe::tnSaida;
  const QString ufDest = n["UF"].asString().trimmed();
  ide.idDest = ufEmpresa != ufDest ? nfe::doInterestadual : nfe::doInterna;
  ide.cMunFG = munEmpresa;
  const QString tipoCliente = n["TIPOCLIENTE"].asString().trimmed();
  ide.indFinal = tipoCliente == QLatin1String("F") ? nfe::cfConsumidorFinal : nfe::cfNao;
  ide.indPres = nfe::pcPresencial;
  const nfe::TdfeTipoImpressao tpImp = nfe::CodigoParaTipoImpressao(ok, std::to_string(cfg["TIPO_DANFE"].asInt(1)));
  ide.tpImp = ok ? tpImp : nfe::tiRetrato;
  ide.tpEmis = nfe::CodigoParaTipoEmissao(ok, std::to_string(forma));
  const nfe::TdfeTipoAmbiente amb = nfe::CodigoParaTipoAmbiente(ok, std::to_string(cfg["HAMBIERNTE_ENVIO"].asInt(2)));
  ide.tpAmb = ok ? amb : nfe::taHomologacao;
  ide.procEmi = nfe::peAplicativoContribuinte;
  ide.verProc = "04.2015";
  if (forma != 1) {
    ide.dhCont = DataHora(cfg["DH_CONTINGENCIA"].asDateTime());
    ide.xJust = T(cfg["JUSTIFICATIVA_CONTINGENCIA"]);
  }
  ide.finNFe = devolucao ? nfe::fnDevolucao : nfe::fnNormal;
  if (devolucao) ide.NFref.Add().refNFe = chaveRef;

  // ---- emit
  nfe::TEmit& emi = NFe.Emit;
  emi.CNPJCPF = nfe::SomenteDigitos(T(e["E_CNPJ"]));
  emi.xNome = T(e["E_RAZAOSOCIAL"]);
  emi.xFant = T(e["E_NOMEFANTASIA"]);
  emi.IE = T(e["E_INSCRICAOESTADUAL"]);
  const nfe::TdfeCRT crt = nfe::CodigoParaCRT(ok, T(e["E_CRT_NFE"]));
  emi.CRT = ok ? crt : nfe::crtRegimeNormal;
  Endereco(emi.EnderEmit, e, "E_", "NUMERO", "CIDADE", munEmpresa, ufEmpresa, QStringLiteral("CEP da empresa"));
  emi.EnderEmit.xCpl = T(e["E_COMPLEMENTO"]);
  emi.EnderEmit.fone = nfe::SomenteDigitos(T(e["E_TELEFONE"]));

  // ---- dest
  nfe::TDest& dest = NFe.Dest;
  dest.CNPJCPF = nfe::SomenteDigitos(T(n["CNPJ"]));
  dest.xNome = T(n["NOME"]);
  Endereco(dest.EnderDest, n, "", "ENDER_NUMERO", "MUNICIPIO", munDest, ufDest, QStringLiteral("CEP do destinatário"));
  dest.EnderDest.fone = nfe::SomenteDigitos(T(n["FONE"]));
  const QString ie = n["IE"].asString().trimmed();
  if (tipoCliente == QLatin1String("F")) {
    dest.indIEDest = nfe::inNaoContribuinte;
    dest.IE.clear();
  } else if (tipoCliente == QLatin1String("J") && (ie.isEmpty() || ie.toUpper() == QLatin1String("ISENTO"))) {
    dest.indIEDest = nfe::inIsento;
    dest.IE.clear();
  } else {
    dest.indIEDest = nfe::inContribuinte;
    dest.IE = T(ie);
  }

  // ---- det
  TNotaFiscal nf;
  nf.UF = ufDest;
  nf.NOME = n["NOME"].asString();
  if (!n["CDCLIENTE"].isNull()) nf.CDCLIENTE = int(n["CDCLIENTE"].asInt());
  nf.FIXARTIPOCALCULO = n["FIXARTIPOCALCULO"].asString();
  nf.CDTIPONFSAIDA = int(n["CDTIPONFSAIDA"].asInt(1));
  TAvisosCalculo avisos;
  bool calculouST = false;
  Decimal mva, icmsDestino;
  Decimal credito, taxaCredito, somaPIS, somaCOFINS, somaProd, somaDesc;
  Decimal somaBC, somaICMS, somaBCST, somaST, somaIPI, somaFrete, somaSeg, somaOutro;
  for (std::size_t i = 0; i < linhas.size(); ++i) {
    const Record& l = linhas[i];
    const TValoresLinhaProduto& v = Totais.Produtos[i];
    nfe::TDetCollectionItem& det = NFe.Det.Add();
    nfe::TProd& p = det.Prod;
    p.nItem = int(i + 1);
    p.cProd = T(l["NUMORIGINAL"]);
    if (p.cProd.empty()) p.cProd = std::to_string(l["CDPRODUTO"].asInt());
    p.xProd = T(l["DESCRICAO"]);
    p.NCM = nfe::SomenteDigitos(T(l["NCM"]));
    p.CFOP = T(l["CFOPTEXTO"]);
    p.uCom = p.uTrib = T(l["UNIDADE"]);
    p.qCom = p.qTrib = l["QUANT"].asDecimal();
    p.vUnCom = p.vUnTrib = l["VALORUNIT"].asDecimal();
    p.vProd = v.VALORTOTAL;
    p.vDesc = v.DESCONTO;
    // The freight, insurance and other expenses of the invoice, each line its share.
    p.vFrete = v.FRETE;
    p.vSeg = v.SEGURO;
    p.vOutro = v.OUTRAS;
    somaProd += v.VALORTOTAL;
    somaDesc += v.DESCONTO;
    somaFrete += v.FRETE;
    somaSeg += v.SEGURO;
    somaOutro += v.OUTRAS;

    const QString c = l["SITTRIBUTARIA"].asString().trimmed();
    const Decimal R = l["ICMS"].asDecimal();
    const Decimal V = v.VALORTOTAL;
    nfe::TICMS& icms = det.Imposto.ICMS;
    bool origemOk = false;
    icms.orig = nfe::CodigoParaOrigemMercadoria(origemOk, T(origens[i]));
    auto proprio = [&] {
      icms.modBC = nfe::dbiValorOperacao;
      icms.vBC = v.BASEICMS;
      icms.pICMS = v.BASEICMS.isZero() ? Decimal() : R;
      icms.vICMS = v.VALORICMS;
    };
    auto st = [&] {
      if (!calculouST) {
        icmsDestino = BuscaICMSEstado(nf, Fonte, avisos);
        mva = BuscaMVA(nf, Config, Fonte, avisos);
        calculouST = true;
      }
      icms.modBCST = nfe::dbisMargemValorAgregado;
      icms.pMVAST = mva;
      icms.pICMSST = icmsDestino;
      icms.vBCST = Totais.CDTIPONFSAIDA == 3 ? Decimal() : v.BASEICMSST;
      icms.vICMSST = v.VALORICMSST;
    };
    if (!simples) {
      const QString cst = c.mid(1);
      icms.CST = nfe::CodigoParaCSTIcms(ok, T(cst));
      if (cst == QLatin1String("00")) {
        icms.modBC = nfe::dbiPrecoTabelado;
        icms.vBC = v.BASEICMS;
        icms.pICMS = R;
        icms.vICMS = v.VALORICMS;
      } else if (cst == QLatin1String("20")) {
        proprio();
        icms.pRedBC = l["REDUCAOBASEICMS"].asDecimal();
      } else if (cst == QLatin1String("10") || cst == QLatin1String("90")) {
        proprio();
        st();
      } else if (cst == QLatin1String("70")) {
        proprio();
        icms.pRedBC = l["REDUCAOBASEICMS"].asDecimal();
        st();
      } else if (cst == QLatin1String("30")) {
        st();
      } else if (cst == QLatin1String("60")) {
        icms.vBCSTRet = V;
        icms.vICMSSTRet = Parte(R, V);
      }
    } else {
      icms.CST = nfe::cstICMSSN;
      icms.CSOSN = nfe::CodigoParaCSOSNIcms(ok, T(c));
      if (c == QLatin1String("101") || c == QLatin1String("201")) {
        icms.pCredSN = R;
        icms.vCredICMSSN = Parte(R, V);
        credito += icms.vCredICMSSN;
        taxaCredito = R;
      }
      if (c == QLatin1String("201") || c == QLatin1String("202") || c == QLatin1String("203") ||
          c == QLatin1String("900"))
        st();
      if (c == QLatin1String("900")) proprio();
      if (c == QLatin1String("500")) {
        icms.vBCSTRet = V;
        icms.vICMSSTRet = Parte(R, V);
      }
    }

    // IPI: a line with IPI sends its group, taxed on the line's value at the line's rate, as the
    // invoice valued it.
    if (v.VALIPI.sign() > 0) {
      nfe::TIPI& ipi = det.Imposto.IPI;
      ipi.CST = nfe::ipi50;
      ipi.cEnq = "999";
      ipi.vBC = V;
      ipi.pIPI = l["IPI"].asDecimal();
      ipi.vIPI = v.VALIPI;
    }

    // What the item carries makes the note's totals.
    somaBC += icms.vBC;
    somaICMS += icms.vICMS;
    somaBCST += icms.vBCST;
    somaST += icms.vICMSST;
    somaIPI += det.Imposto.IPI.vIPI;

    // PIS and COFINS at the product's rate, on the line's value.
    nfe::TPIS& pis = det.Imposto.PIS;
    nfe::TCOFINS& cofins = det.Imposto.COFINS;
    if (simples) {
      pis.CST = nfe::pis99;
      cofins.CST = nfe::cof99;
    } else {
      const Decimal rp = l["ALIQUOTAPIS"].asDecimal(), rc = l["ALIQUOTACOFINS"].asDecimal();
      if (rp.sign() > 0) {
        pis.CST = nfe::pis01;
        pis.vBC = V;
        pis.pPIS = rp;
        pis.vPIS = Parte(rp, V);
        somaPIS += pis.vPIS;
      } else {
        pis.CST = nfe::pis06;
      }
      if (rc.sign() > 0) {
        cofins.CST = nfe::cof01;
        cofins.vBC = V;
        cofins.pCOFINS = rc;
        cofins.vCOFINS = Parte(rc, V);
        somaCOFINS += cofins.vCOFINS;
      } else {
        cofins.CST = nfe::cof06;
      }
    }
  }

  // ---- total: every figure is the sum of what the items above carry (a line of goods whose ICMS
  // was withheld earlier carries no own ICMS, so it adds nothing to vBC and vICMS), and vNF is
  // made of them as the authority adds it up. Services are not items of the NF-e.
  nfe::TICMSTot& tot = NFe.Total.ICMSTot;
  tot.vBC = somaBC;
  tot.vICMS = somaICMS;
  tot.vBCST = somaBCST;
  tot.vST = somaST;
  tot.vProd = somaProd;
  tot.vFrete = somaFrete;
  tot.vSeg = somaSeg;
  tot.vDesc = somaDesc;
  tot.vII = Decimal();
  tot.vIPI = somaIPI;
  tot.vPIS = somaPIS;
  tot.vCOFINS = somaCOFINS;
  tot.vOutro = somaOutro;
  tot.vNF = tot.vProd - tot.vDesc + tot.vST + tot.vFrete + tot.vSeg + tot.vOutro + tot.vII + tot.vIPI;

  // ---- transp
  QString frete = n["FRETEPORCONTATRANSP"].asString().trimmed();
  if (frete != QLatin1String("0") && frete != QLatin1String("1")) frete = QStringLiteral("0");
  NFe.Transp.modFrete = nfe::CodigoParaModalidadeFrete(ok, T(frete));
  NFe.Transp.Transporta.xNome = T(n["NOMETRANSP"]);
  NFe.Transp.Transporta.IE = T(n["IETRANSP"]);
  NFe.Transp.Transporta.xEnder = T(n["ENDERECOTRANSP"]);
  NFe.Transp.Transporta.xMun = T(n["MUNICIPIOTRANSP"]);
  NFe.Transp.Transporta.UF = T(n["UFTRANSP2"]);
  NFe.Transp.veicTransp.placa = T(n["PLACATRANSP"]);
  NFe.Transp.veicTransp.UF = T(n["UFTRANSP1"]);
  nfe::TVolCollectionItem& vol = NFe.Transp.Vol.Add();
  vol.qVol = int(n["QUANTTRANSP"].asDecimal().toInt64());
  vol.esp = T(n["ESPECIETRANSP"]);
  vol.marca = T(n["MARCATRANSP"]);
  vol.nVol = T(n["NUMEROTRANSP"]);
  vol.pesoL = n["PESOLIQUIDOTRANSP"].asDecimal();
  vol.pesoB = n["PESOBRUTOTRANSP"].asDecimal();

  // ---- cobr
  if (!n["FATURA"].asString().trimmed().isEmpty() && n["CDFATURA"].asInt(0) > 0) {
    if (auto f = Conexao.queryOne("SELECT NUMERO, VALORTOTALBRUTOPROD, DESCONTOGERALPROD, VALOR FROM FATURA "
                                  "WHERE CDFATURA = :C",
                                  {{"C", n["CDFATURA"]}})) {
      NFe.Cobr.Fat.nFat = T((*f)[0]);
      NFe.Cobr.Fat.vOrig = (*f)[1].asDecimal();
      NFe.Cobr.Fat.vDesc = (*f)[2].asDecimal();
      NFe.Cobr.Fat.vLiq = (*f)[3].asDecimal();
      // In the order of their letters: "n/Z" before "n/AA".
      for (const Record& d : Conexao.query("SELECT NUMDUPLICATA, DTVENCIMENTO, VALOR FROM DUPLICATADAFATURA "
                                           "WHERE CDFATURA = :C ORDER BY CHAR_LENGTH(TRIM(NUMDUPLICATA)), NUMDUPLICATA, CDDUPLICATADAFATURA",
                                           {{"C", n["CDFATURA"]}})) {
        nfe::TDupCollectionItem& dup = NFe.Cobr.Dup.Add();
        dup.nDup = T(d[0]);
        dup.dVenc = Data(d[1].asDate());
        dup.vDup = d[2].asDecimal();
      }
    }
  }

  // ---- infAdic: the first three lines of the additional data, then the footer message (with the
  // Simples credit sentence) or lines 4 to 6.
  const QString dados = n["DADOSADICIONAIS"].asString();
  const QStringList memo =
      dados.isEmpty() ? QStringList() : dados.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  QString infCpl;
  for (int i = 0; i < 3 && i < memo.size(); ++i) infCpl += memo[i] + QStringLiteral(";");
  QString rodape;
  if (n["LEI"].asString() == QLatin1String("S")) {
    if (auto m = Conexao.queryOne("SELECT FIRST 1 LINHA1, LINHA2, LINHA3 FROM MENSAGEMNFSAIDA WHERE CDTIPONFSAIDA = :T "
                                  "ORDER BY CDMSG",
                                  {{"T", nf.CDTIPONFSAIDA}}))
      rodape = (*m)[0].asString() + QStringLiteral(";") + (*m)[1].asString() + QStringLiteral(";") +
               (*m)[2].asString() + QStringLiteral(";");
    if (credito.sign() > 0)
      rodape += QStringLiteral("PERMITE O APROVEITAMENTO DO CRÉDITO DE ICMS NO VALOR DE R$ ") +
                QString::fromStdString(credito.toBr(2)) + QStringLiteral(";") +
                QStringLiteral("CORRESPONDENTE À ALÍQUOTA DE ") + QString::fromStdString(taxaCredito.toBr(2)) +
                QStringLiteral("%, NOS TERMOS DO ART. 23 DA LEI COMPLEMENTAR Nº 123, DE 2006");
  }
  if (!rodape.isEmpty())
    infCpl += rodape;
  else
    for (int i = 3; i < 6 && i < memo.size(); ++i) infCpl += memo[i] + QStringLiteral(";");
  NFe.InfAdic.infCpl = T(infCpl);

  // Every typed text within the layout's sizes before the note is validated and signed.
  ConfereTamanhos(NFe);
}
