#pragma once
// The title object of bank billing: the assignor (the company and its bank account), the drawee,
// the amounts, dates and instructions of one boleto, with its nosso-número digit, bar code and
// digitable line for the assignor's bank. The bank rules live in the bank units (gbBancos).
#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/data/Decimal.h"

class QWidget;

namespace gb {

enum TgbTipoOcorrencia { toRemessaRegistrar, toRemessaBaixar, toRemessaAlterarVencimento, toRemessaConcederAbatimento };
enum TgbAceiteDocumento { adSim, adNao };
enum TgbEspecieDocumento { edDuplicataMercantil, edDuplicataServico, edNotaPromissoria, edRecibo, edOutro };
enum TgbEmissaoBoleto { ebBancoEmite, ebClienteEmite };
enum TgbTipoInscricao { tiPessoaFisica, tiPessoaJuridica, tiOutro };

// A bank by its three-digit code: a shorter code is left-padded with zeros ("237"); "000" is no bank.
class TgbBanco {
 public:
  void setCodigo(const QString& codigo);
  QString Codigo() const { return codigo_; }
  QString Nome() const;  // the name printed on the boleto and in file headers
 private:
  QString codigo_ = QStringLiteral("000");
};

struct TgbEndereco {
  QString Rua, Numero, Complemento, Bairro, Cidade, Estado, CEP, EMail;
};

struct TgbContaBancaria {
  TgbBanco Banco;
  QString CodigoAgencia, DigitoAgencia, NumeroConta, DigitoConta, NomeCliente;
};

struct TgbPessoa {
  QString Nome;
  QString NumeroCPFCGC;
  TgbTipoInscricao TipoInscricao = tiOutro;
  TgbEndereco Endereco;
};

struct TgbCedente : TgbPessoa {
  QString CodigoCedente, DigitoCodigoCedente, NumeroConvenio;
  TgbContaBancaria ContaBancaria;
};

class TgbTitulo {
 public:
  TgbTitulo();  // the creation defaults: register occurrence, no acceptance, commercial duplicate

  TgbCedente Cedente;
  TgbPessoa Sacado;
  TgbTipoOcorrencia TipoOcorrencia = toRemessaRegistrar;
  TgbAceiteDocumento AceiteDocumento = adNao;
  TgbEspecieDocumento EspecieDocumento = edDuplicataMercantil;
  TgbEmissaoBoleto EmissaoBoleto = ebClienteEmite;
  QString NossoNumero, Carteira, SeuNumero, NumeroDocumento;
  QString LocalPagamento;
  QString CodProtesto, DiasProtesto;
  QStringList Instrucoes;
  plat::Decimal ValorDocumento, ValorMoraJuros, ValorDesconto, ValorAbatimento;
  QDate DataDocumento, DataVencimento, DataMoraJuros, DataDesconto, DataAbatimento, DataBaixa;
  // ValorDesconto is an amount per day of early payment up to DataDesconto (false: one fixed
  // amount for a payment up to DataDesconto).
  bool DescontoPorDia = false;

  // Interest and discount exist as the bank receives them: the value at the cent is above zero
  // (and the discount has its date). A daily interest that rounds to 0,00 is no interest.
  bool TemJuros() const;
  bool TemDesconto() const;

  // The nosso número's check digit for the assignor's bank; "Banco nnn não suportado" otherwise.
  QString DigitoNossoNumero() const;
  // The 25-digit free field, the 44-digit bar code and the digitable line.
  QString CampoLivre() const;
  QString CodigoBarras() const;
  QString LinhaDigitavel() const;
};

// Throws "Banco nnn não suportado" unless the boleto layer knows the bank.
void ExigeBancoSuportado(const QString& codigoBanco);

}  // namespace gb
