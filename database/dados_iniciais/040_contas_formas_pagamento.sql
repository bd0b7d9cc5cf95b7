-- A small chart of accounts and the payment forms the documents rely on.
--
-- Accounts (level 1): the cash drawer and a bank account, both showing their balance in the cash
-- book (each with its credit account of the same number), and the accounts the automatic postings
-- find by their fixed-account code (TIPO): DI cash, CH cheques, CT cards, NT sales on account,
-- RE receipts, VD the day's sales, JU interest received, DE discounts given, JD the counterpart of
-- interest and discounts, AP supplier payments, JP interest paid, DC notary expenses, FP wages,
-- VA wage advances. DEBCRED: 'C' credits only, 'D' debits only, 'A' both.
--
-- Payment forms (NUMERO, their place in the choice lists, follows the key on a new database):
-- 1 cash, the form every new document starts with; 2 on account; 3 cheque; 4 credit card;
-- 5 cash and card, the combined form a split payment takes (and the form every order records
-- when the orders keep the customer's stated form apart); 6 debit card; 7 PIX and 8 bank slip, the
-- bank-account forms (no kind letter) whose receipts the cash-day closing posts into the bank.
-- Cash goes to the cash drawer, cards, PIX and slips to the bank.
--
-- An account is added only when the shop has none with the same name (capitals and accents
-- aside) nor, for a coded one, one with the same code; a form only when the shop has none with the
-- same name nor, for the cash, on-account and cheque forms, one of the same single kind. The
-- shop's rows are left as they are and the keys continue after its own.

SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE PROCEDURE C (NOME VARCHAR(40), DEBCRED CHAR(1), CODIGO CHAR(2), SALDO CHAR(1), CHEQUES CHAR(1))
  AS
    DECLARE NUMERO INTEGER;
  BEGIN
    IF (EXISTS (SELECT 1 FROM CONTA
                WHERE CAST(TRIM(NOME) AS VARCHAR(40) CHARACTER SET ISO8859_1) COLLATE PT_BR = :NOME
                   OR (:CODIGO IS NOT NULL AND TIPO = :CODIGO))) THEN
      EXIT;
    NUMERO = (SELECT COALESCE(MAX(NUMCONTA), 0) + 1 FROM CONTA);
    INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED, TIPO, TIPOCUSTO, MOSTRASALDO, EMISSAOCHEQUE, CONTASECUNDARIA, FILIAL)
    VALUES (:NUMERO, :NOME, :DEBCRED, :CODIGO, 'N', :SALDO, :CHEQUES, 'N', 'N');
    IF (SALDO = 'S' AND NOT EXISTS (SELECT 1 FROM CONTA_CREDITO WHERE NUMCONTACRED = :NUMERO)) THEN
      INSERT INTO CONTA_CREDITO (NUMCONTACRED, NOME, ATIVO) VALUES (:NUMERO, :NOME, 'S');
  END
BEGIN
  EXECUTE PROCEDURE C('CAIXA', 'A', 'DI', 'S', 'N');
  EXECUTE PROCEDURE C('BANCO CONTA MOVIMENTO', 'A', NULL, 'S', 'S');
  EXECUTE PROCEDURE C('CHEQUES A RECEBER', 'A', 'CH', 'N', 'N');
  EXECUTE PROCEDURE C('CARTÕES A RECEBER', 'A', 'CT', 'N', 'N');
  EXECUTE PROCEDURE C('VENDAS EM NOTA', 'A', 'NT', 'N', 'N');
  EXECUTE PROCEDURE C('RECEBIMENTOS', 'C', 'RE', 'N', 'N');
  EXECUTE PROCEDURE C('VENDAS DO DIA', 'C', 'VD', 'N', 'N');
  EXECUTE PROCEDURE C('JUROS RECEBIDOS', 'C', 'JU', 'N', 'N');
  EXECUTE PROCEDURE C('DESCONTOS CONCEDIDOS', 'D', 'DE', 'N', 'N');
  EXECUTE PROCEDURE C('JUROS E DESCONTOS (CONTRAPARTIDA)', 'A', 'JD', 'N', 'N');
  EXECUTE PROCEDURE C('PAGAMENTO DE FORNECEDORES', 'D', 'AP', 'N', 'N');
  EXECUTE PROCEDURE C('JUROS PAGOS', 'D', 'JP', 'N', 'N');
  EXECUTE PROCEDURE C('DESPESAS DE CARTÓRIO', 'D', 'DC', 'N', 'N');
  EXECUTE PROCEDURE C('ORDENADOS E SALÁRIOS', 'D', 'FP', 'N', 'N');
  EXECUTE PROCEDURE C('ADIANTAMENTO SALARIAL', 'D', 'VA', 'N', 'N');
  EXECUTE PROCEDURE C('DESPESAS GERAIS', 'D', NULL, 'N', 'N');
END^

EXECUTE BLOCK AS
  DECLARE PROCEDURE F (DESCRICAO VARCHAR(20), TIPO VARCHAR(3), CONTA VARCHAR(40), TROCO CHAR(1), BOLETO CHAR(1))
  AS
    DECLARE CHAVE INTEGER;
  BEGIN
    IF (EXISTS (SELECT 1 FROM FORMAPAG
                WHERE CAST(TRIM(DESCRICAO) AS VARCHAR(20) CHARACTER SET ISO8859_1) COLLATE PT_BR = :DESCRICAO
                   OR (:TIPO IN ('D', 'N', 'X') AND TRIM(TIPO) = :TIPO))) THEN
      EXIT;
    CHAVE = (SELECT COALESCE(MAX(CDFORMAPAG), 0) + 1 FROM FORMAPAG);
    INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO, NUMERO, CDCONTA_LANCA, PERMITETROCO, EHBOLETO)
    VALUES (:CHAVE, :DESCRICAO, :TIPO, (SELECT COALESCE(MAX(NUMERO), 0) + 1 FROM FORMAPAG),
            (SELECT FIRST 1 NUMCONTA FROM CONTA
             WHERE CAST(TRIM(NOME) AS VARCHAR(40) CHARACTER SET ISO8859_1) COLLATE PT_BR = :CONTA
             ORDER BY NUMCONTA),
            :TROCO, :BOLETO);
  END
  DECLARE FALTA BIGINT;
BEGIN
  EXECUTE PROCEDURE F('DINHEIRO', 'D', 'CAIXA', 'S', 'N');
  EXECUTE PROCEDURE F('A PRAZO', 'N', NULL, 'N', 'N');
  EXECUTE PROCEDURE F('CHEQUE', 'X', 'CAIXA', 'N', 'N');
  EXECUTE PROCEDURE F('CARTÃO DE CRÉDITO', 'C', 'BANCO CONTA MOVIMENTO', 'N', 'N');
  EXECUTE PROCEDURE F('DINHEIRO E CARTÃO', 'DC', 'BANCO CONTA MOVIMENTO', 'N', 'N');
  EXECUTE PROCEDURE F('CARTÃO DE DÉBITO', 'C', 'BANCO CONTA MOVIMENTO', 'N', 'N');
  EXECUTE PROCEDURE F('PIX', NULL, 'BANCO CONTA MOVIMENTO', 'N', 'N');
  EXECUTE PROCEDURE F('BOLETO BANCÁRIO', NULL, 'BANCO CONTA MOVIMENTO', 'N', 'S');
  -- the register's keys come after the rows above
  FALTA = (SELECT COALESCE(MAX(CDFORMAPAG), 0) FROM FORMAPAG) - GEN_ID(GEN_FORMAPAG, 0);
  IF (FALTA > 0) THEN FALTA = GEN_ID(GEN_FORMAPAG, FALTA);
END^
SET TERM ; ^
