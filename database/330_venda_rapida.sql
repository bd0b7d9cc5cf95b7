-- The quick counter sale: its shared reminders and the settings it reads. A quick sale is stored
-- as an ordinary sales order (PEDIDOVENDA, ITENSPEDIDOVENDA), closed when it is saved.

-- Reminders of the counter: they belong to no sale and no customer; every quick-sale window shows
-- the same list. LEMBRETE is kept in capitals; CONCLUIDO 'S' done, 'N' open.
CREATE TABLE LEMBRETE_PEDIDO (
  CDLEMBRETE   INTEGER NOT NULL,
  DATA         DATE,
  HORA         TIME,
  LEMBRETE     VARCHAR(300),
  CONCLUIDO    CHAR(1),
  CDUSUARIO    SMALLINT,
  CONSTRAINT PK_LEMBRETE_PEDIDO PRIMARY KEY (CDLEMBRETE)
);

CREATE SEQUENCE GEN_LEMBRETE_PEDIDO;

SET TERM ^ ;
CREATE PROCEDURE INCREMENTA_LEMBRETEPEDIDO
RETURNS (CODIGO INTEGER)
AS
BEGIN
  CODIGO = GEN_ID(GEN_LEMBRETE_PEDIDO, 1);
  WHILE (EXISTS (SELECT 1 FROM LEMBRETE_PEDIDO WHERE CDLEMBRETE = :CODIGO)) DO
    CODIGO = GEN_ID(GEN_LEMBRETE_PEDIDO, 1);
END^
SET TERM ; ^

-- Settings of the quick sale (CONFIGURACAO, one row):
--   USA_CLIENTE_VENDA_RAPIDA     'N': a sale starts without a customer, in the code box
--   N_DIGITOS_CODIGO_BALANCA     digits of a scale label's prefix and product code (0: no labels)
--   DESCONTO_VALOR_PORCENT       'V': the general discount is typed as an amount, else a percentage
--   DESCONTO_ITEM_VALOR_PORCENT  the same for line discounts
--   LIMITE_DESC_PORCENT          the general discount's limit in percent (0 with the value 0: none)
--   LIMITE_DESC_VALOR            the general discount's limit as an amount
--   PEDIDOFAST_PEDETROCO         'S' or empty: the paid amount and change are asked at the save
--   OBRIGA_CADASTRAR_CHEQUE      'S': a cheque sale needs its cheques before it is confirmed
--   IMP_NOTA_DEBITOS_APOS_VENDA  'S': an on-account sale offers the customer's debit statement
--   IMP_NOTA_PROMISSORIA         'S': an on-account sale prints its promissory note
-- A column that another script of the schema added already is left as it is.
SET TERM ^ ;
EXECUTE BLOCK
AS
  DECLARE VARIABLE COLUNA VARCHAR(31);
  DECLARE VARIABLE TIPO VARCHAR(20);
BEGIN
  FOR SELECT C, T FROM (
        SELECT 'USA_CLIENTE_VENDA_RAPIDA' AS C, 'CHAR(1)' AS T FROM RDB$DATABASE
        UNION ALL SELECT 'N_DIGITOS_CODIGO_BALANCA', 'SMALLINT' FROM RDB$DATABASE
        UNION ALL SELECT 'DESCONTO_VALOR_PORCENT', 'CHAR(1)' FROM RDB$DATABASE
        UNION ALL SELECT 'DESCONTO_ITEM_VALOR_PORCENT', 'CHAR(1)' FROM RDB$DATABASE
        UNION ALL SELECT 'LIMITE_DESC_PORCENT', 'NUMERIC(15,2)' FROM RDB$DATABASE
        UNION ALL SELECT 'LIMITE_DESC_VALOR', 'NUMERIC(15,2)' FROM RDB$DATABASE
        UNION ALL SELECT 'PEDIDOFAST_PEDETROCO', 'CHAR(1)' FROM RDB$DATABASE
        UNION ALL SELECT 'OBRIGA_CADASTRAR_CHEQUE', 'CHAR(1)' FROM RDB$DATABASE
        UNION ALL SELECT 'IMP_NOTA_DEBITOS_APOS_VENDA', 'CHAR(1)' FROM RDB$DATABASE
        UNION ALL SELECT 'IMP_NOTA_PROMISSORIA', 'CHAR(1)' FROM RDB$DATABASE) INTO :COLUNA, :TIPO
  DO
    IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                    WHERE RDB$RELATION_NAME = 'CONFIGURACAO' AND TRIM(RDB$FIELD_NAME) = :COLUNA)) THEN
      EXECUTE STATEMENT 'ALTER TABLE CONFIGURACAO ADD ' || :COLUNA || ' ' || :TIPO;
END^
SET TERM ; ^
