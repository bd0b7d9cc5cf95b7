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
-- A database that already has rows of its own (an upgraded shop) gets a base row only where it
-- has nothing of that kind, never one beside its own:
-- - an account, when the shop has none with the same name (capitals and accents aside) nor one in
--   the same role: a coded account by its code (the cash account also by the shop's cash form
--   posting to one); the bank account, any account that issues cheques,
--   carries a bank account number or agency, or takes the postings of the shop's card, PIX or slip
--   forms; the general expenses, any account of debits only without a code;
-- - a payment form, when the shop had, before this script, none with the same name nor one of the
--   same kind: cash (D), on account (N), cheque (X), card (C, credit and debit alike), cash and
--   card (DC), bank slip (EHBOLETO), and PIX, a bank-account form without a kind letter.
-- A form posts to the shop's account of its role: cash and cheques to the cash account (code DI,
-- else the account the shop's cash form posts to), cards, PIX and slips to the bank account.
-- The shop's rows are left as they are and the keys continue after its own.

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
    -- the cash account is also the account the shop's cash form posts to; the roles without a code
    IF (CODIGO = 'DI' AND EXISTS (SELECT 1 FROM FORMAPAG F JOIN CONTA K ON K.NUMCONTA = F.CDCONTA_LANCA
                                  WHERE TRIM(F.TIPO) = 'D')) THEN
      EXIT;
    IF (CODIGO IS NULL AND CHEQUES = 'S' AND EXISTS (
          SELECT 1 FROM CONTA K
          WHERE K.EMISSAOCHEQUE = 'S' OR TRIM(COALESCE(K.NUMCONTABANCO, '')) <> ''
             OR TRIM(COALESCE(K.AGENCIA, '')) <> ''
             OR EXISTS (SELECT 1 FROM FORMAPAG F WHERE F.CDCONTA_LANCA = K.NUMCONTA
                        AND (TRIM(COALESCE(F.TIPO, '')) IN ('', 'C', 'DC') OR F.EHBOLETO = 'S')))) THEN
      EXIT;
    IF (CODIGO IS NULL AND DEBCRED = 'D' AND EXISTS (
          SELECT 1 FROM CONTA K WHERE K.DEBCRED = 'D' AND TRIM(COALESCE(K.TIPO, '')) = '')) THEN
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

-- ESPECIE: the form's kind as above ('PIX' and 'BOLETO' for the two bank-account forms); DA_LOJA the
-- kinds the shop had before any form was added, so the base forms of one kind (the two cards) are
-- not taken for the shop's. CONTA: 'CAIXA' or 'BANCO', the role of the account it posts to.
EXECUTE BLOCK AS
  DECLARE PROCEDURE F (DESCRICAO VARCHAR(20), ESPECIE VARCHAR(6), TIPO VARCHAR(3), CONTA VARCHAR(6), TROCO CHAR(1),
                       BOLETO CHAR(1), DA_LOJA VARCHAR(200))
  AS
    DECLARE CHAVE INTEGER;
    DECLARE NUMCONTA SMALLINT;
  BEGIN
    IF (DA_LOJA CONTAINING '|' || ESPECIE || '|' OR EXISTS (SELECT 1 FROM FORMAPAG
          WHERE CAST(TRIM(DESCRICAO) AS VARCHAR(20) CHARACTER SET ISO8859_1) COLLATE PT_BR = :DESCRICAO)) THEN
      EXIT;
    IF (CONTA = 'CAIXA') THEN
    BEGIN
      NUMCONTA = (SELECT FIRST 1 NUMCONTA FROM CONTA WHERE TIPO = 'DI' ORDER BY NUMCONTA);
      IF (NUMCONTA IS NULL) THEN
        NUMCONTA = (SELECT FIRST 1 F.CDCONTA_LANCA FROM FORMAPAG F JOIN CONTA K ON K.NUMCONTA = F.CDCONTA_LANCA
                    WHERE TRIM(F.TIPO) = 'D' ORDER BY F.CDFORMAPAG);
    END
    ELSE IF (CONTA = 'BANCO') THEN
      NUMCONTA = (SELECT FIRST 1 K.NUMCONTA FROM CONTA K
                  WHERE K.EMISSAOCHEQUE = 'S' OR TRIM(COALESCE(K.NUMCONTABANCO, '')) <> ''
                     OR TRIM(COALESCE(K.AGENCIA, '')) <> ''
                     OR CAST(TRIM(K.NOME) AS VARCHAR(40) CHARACTER SET ISO8859_1) COLLATE PT_BR = 'BANCO CONTA MOVIMENTO'
                     OR EXISTS (SELECT 1 FROM FORMAPAG G WHERE G.CDCONTA_LANCA = K.NUMCONTA
                                AND (TRIM(COALESCE(G.TIPO, '')) IN ('', 'C', 'DC') OR G.EHBOLETO = 'S'))
                  ORDER BY K.NUMCONTA);
    CHAVE = (SELECT COALESCE(MAX(CDFORMAPAG), 0) + 1 FROM FORMAPAG);
    INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO, NUMERO, CDCONTA_LANCA, PERMITETROCO, EHBOLETO)
    VALUES (:CHAVE, :DESCRICAO, :TIPO, (SELECT COALESCE(MAX(NUMERO), 0) + 1 FROM FORMAPAG), :NUMCONTA,
            :TROCO, :BOLETO);
  END
  DECLARE DA_LOJA VARCHAR(200);
  DECLARE FALTA BIGINT;
BEGIN
  -- the kinds of the shop's forms, before any is added: "|D|C|PIX|"
  DA_LOJA = '|' || COALESCE((SELECT LIST(DISTINCT CASE WHEN EHBOLETO = 'S' THEN 'BOLETO'
                                                       WHEN TRIM(COALESCE(TIPO, '')) = '' THEN 'PIX'
                                                       ELSE TRIM(TIPO) END, '|')
                             FROM FORMAPAG), '') || '|';
  EXECUTE PROCEDURE F('DINHEIRO', 'D', 'D', 'CAIXA', 'S', 'N', :DA_LOJA);
  EXECUTE PROCEDURE F('A PRAZO', 'N', 'N', NULL, 'N', 'N', :DA_LOJA);
  EXECUTE PROCEDURE F('CHEQUE', 'X', 'X', 'CAIXA', 'N', 'N', :DA_LOJA);
  EXECUTE PROCEDURE F('CARTÃO DE CRÉDITO', 'C', 'C', 'BANCO', 'N', 'N', :DA_LOJA);
  EXECUTE PROCEDURE F('DINHEIRO E CARTÃO', 'DC', 'DC', 'BANCO', 'N', 'N', :DA_LOJA);
  EXECUTE PROCEDURE F('CARTÃO DE DÉBITO', 'C', 'C', 'BANCO', 'N', 'N', :DA_LOJA);
  EXECUTE PROCEDURE F('PIX', 'PIX', NULL, 'BANCO', 'N', 'N', :DA_LOJA);
  EXECUTE PROCEDURE F('BOLETO BANCÁRIO', 'BOLETO', NULL, 'BANCO', 'N', 'S', :DA_LOJA);
  -- the register's keys come after the rows above
  FALTA = (SELECT COALESCE(MAX(CDFORMAPAG), 0) FROM FORMAPAG) - GEN_ID(GEN_FORMAPAG, 0);
  IF (FALTA > 0) THEN FALTA = GEN_ID(GEN_FORMAPAG, FALTA);
END^
SET TERM ; ^
