-- Settings of the sales order's prices and discounts (CONFIGURACAO, one row), written by the
-- sales settings window:
--   VERSAO_CALCULA_PRODUTO        '2': version 2 of the line calculation, else version 1
--   PERMITE_DESCONTO_CLIENTE_CAD  'S': the customer's discount class is version 2's default line discount
--   DESC_GERAL_PED_TODOS_ITENS    'S': the general discount percentage applies to the whole subtotal
--   LIMITE_PORCENT_DESC_CLI_CAD   general-discount limit in percent for a customer with a class rate
--   VALOR_ACERTINHO_MENOS         amount by which the general discount may exceed its limit
-- A column that another script of the schema added already is left as it is.
SET TERM ^ ;
EXECUTE BLOCK
AS
  DECLARE VARIABLE COLUNA VARCHAR(31);
  DECLARE VARIABLE TIPO VARCHAR(20);
BEGIN
  FOR SELECT C, T FROM (
        SELECT 'VERSAO_CALCULA_PRODUTO' AS C, 'CHAR(1)' AS T FROM RDB$DATABASE
        UNION ALL SELECT 'PERMITE_DESCONTO_CLIENTE_CAD', 'CHAR(1)' FROM RDB$DATABASE
        UNION ALL SELECT 'DESC_GERAL_PED_TODOS_ITENS', 'CHAR(1)' FROM RDB$DATABASE
        UNION ALL SELECT 'LIMITE_PORCENT_DESC_CLI_CAD', 'NUMERIC(15,2)' FROM RDB$DATABASE
        UNION ALL SELECT 'VALOR_ACERTINHO_MENOS', 'NUMERIC(15,2)' FROM RDB$DATABASE) INTO :COLUNA, :TIPO
  DO
    IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                    WHERE RDB$RELATION_NAME = 'CONFIGURACAO' AND TRIM(RDB$FIELD_NAME) = :COLUNA)) THEN
      EXECUTE STATEMENT 'ALTER TABLE CONFIGURACAO ADD ' || :COLUNA || ' ' || :TIPO;
END^
SET TERM ; ^
