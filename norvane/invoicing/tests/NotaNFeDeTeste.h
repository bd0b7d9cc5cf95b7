#pragma once
// The shop and the invoice of the NF-e tests and benchmarks: the company in São Paulo with its
// municipality codes, the counter at 500 with NF-e on, the CFOP 5102 and the customer; and the
// addressee's boxes of an invoice to that customer in Campinas, as the window fills them; and the
// NF-e settings row of the test certificate.
#include "norvane/invoicing/UNotaFiscalSaida.h"
#include "norvane/invoicing/USenhaNFe.h"
#include "norvane/nfe_services/tests/support/CertificadosDeTeste.h"
#include "platform/db/Connection.h"

namespace nota_teste {

inline void PreparaEmpresaNFe(plat::Connection& c) {
  c.execute("UPDATE EMPRESA SET UF = 'SP', CNPJ = '11.222.333/0001-81', RAZAOSOCIAL = 'EMPRESA TESTE LTDA', "
            "INSCRICAOESTADUAL = '111222333444', CRT_NFE = 3, ENDERECO = 'RUA A', NUMERO = '10', BAIRRO = 'CENTRO', "
            "CDMUNIC = 1, CIDADE = 'SAO PAULO', CEP = '01001000', TELEFONE = '(11) 3333-4444'");
  c.execute("INSERT INTO MUNICIPIO (CDMUNIC, NOMEMUNICIPIO, CODMUNICIPIO) VALUES (1, 'SAO PAULO', '3550308')");
  c.execute("INSERT INTO MUNICIPIO (CDMUNIC, NOMEMUNICIPIO, CODMUNICIPIO) VALUES (2, 'CAMPINAS', '3509502')");
  c.execute("UPDATE CONFIGURACAO SET NUMNOTAFISCAL = 500, USANFE = 'S'");
  c.execute("INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO) VALUES (1, '5102', 'VENDA')");
  c.execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, TIPO) VALUES (1, 'CLIENTE UM', 'J')");
}

// The addressee of a new invoice: the customer 1 (person type `Tipo`, state registration `IE`).
inline void PreencheDestinatario(TNotaFiscalSaida& n, const char* Tipo = "J", const char* IE = "111222333444") {
  auto campo = [&](const char* c) -> plat::Field& { return n.Tb_NotaSaida.FieldByName(QString::fromLatin1(c)); };
  campo("CDCLIENTE").SetAsInteger(1);
  campo("NOME").SetAsString(QStringLiteral("CLIENTE UM"));
  campo("CNPJ").SetAsString(QStringLiteral("22.333.444/0001-81"));
  campo("ENDERECO").SetAsString(QStringLiteral("AV B"));
  campo("ENDER_NUMERO").SetAsString(QStringLiteral("20"));
  campo("BAIRRO").SetAsString(QStringLiteral("JARDIM"));
  campo("CEP").SetAsString(QStringLiteral("13010000"));
  campo("CDMUNIC").SetAsInteger(2);
  campo("MUNICIPIO").SetAsString(QStringLiteral("CAMPINAS"));
  campo("UF").SetAsString(QStringLiteral("SP"));
  campo("TIPOCLIENTE").SetAsString(QString::fromLatin1(Tipo));
  campo("IE").SetAsString(QString::fromLatin1(IE));
  campo("NATUREZA").SetAsString(QStringLiteral("VENDA"));
  campo("FORMAPAG").SetAsInteger(0);
}

// The NF-e settings: the test certificate, its password ciphered with the key file ArquivoChave,
// the portrait DANFE, normal emission, the answers kept and the test environment.
inline void PreparaConfigNFe(plat::Connection& c, const QString& ArquivoChave) {
  c.execute("INSERT INTO CONFIGNFE (CDCONF, CERTIFICADO_SENHA, CERTIFICADO_NUMSERIE, TIPO_DANFE, FROMA_EMISSAO, "
            "SALVA_ARQ_RESP, HAMBIERNTE_ENVIO) VALUES (1, :S, :N, 1, 1, 'S', 2)",
            {{"S", CifraSenhaNFe(QString::fromStdString(nfe::test::Certificados().senha),
                                 QStringLiteral("CERTIFICADO_SENHA"), ArquivoChave)},
             {"N", QString::fromStdString(nfe::test::Certificados().empresa.serial)}});
}

}  // namespace nota_teste
