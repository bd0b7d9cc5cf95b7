-- The rows of stored documents and records that name a product keep the product from being
-- deleted (and its code from being changed): the product register deletes a product without a
-- usage check of its own and relies on the database refusing one that other rows still use.
--
-- Where the product column always names a PRODUTO row (or is empty), a foreign key does it:
--   PONTFORMA.CDPRODUTO          a points rule for one product (empty: a rule of no product)
--   ITENSORDEMSERVICO.CDPRODUTO  a service order's product line (empty: a service line)
-- The keys are ON DELETE NO ACTION and ON UPDATE NO ACTION, like the keys of the product's own
-- price, kit and sheet lines: a product that stored documents name keeps its code, the documents
-- are not rewritten.
--
-- Where the column also carries codes that are not products, a foreign key would refuse rows the
-- system writes on purpose, so the trigger PRODUTO_EM_DOCUMENTO below checks these tables instead
-- when a product is deleted or its code changed:
--   ITENSPEDIDOVENDA.CDPRODUTO   a typed-in line of the quick sale stores 0 (PRODUTONAOCAD 'S')
--   ITENSNOTASAIDA.CDPRODUTO     a service line (PROD_OU_SERV 'S') stores the service's code
-- Left as they are, with no tie to the product:
--   ITENSFATURA, ITENSFATURATEMP the bill's lines carry PROD_OU_SERV as well (service codes) and the
--                                scratch table is refilled on every bill
--   TEMP_ITENSAPAGADOS           a scratch log of deleted lines, emptied when its document is saved
--   HISTORICOPRODUTO1..10        the product's own stock history, not a document; a key there would
--                                refuse deleting a product whose stock was merely adjusted
--   CONJUGADO                    the product's own pairings, kept by the product register
--
-- A shop database may already hold lines whose product was deleted before this script. Such rows
-- are left untouched (nothing is deleted or emptied: they are stored documents); a foreign key is
-- added only when its table holds no such row, so the script never fails on them. The trigger
-- checks by product code, so old orphans do not disturb it, and it checks the service order lines
-- too, so a shop whose old lines kept that key away still has its deletes refused.
--
-- The scripts run in number order, so on a new database the document tables are created after this
-- script: the trigger finds its tables at run time, and a DDL trigger adds the service order key when
-- ITENSORDEMSERVICO is created.

CREATE EXCEPTION PRODUTO_EM_DOCUMENTO 'O produto está em documentos gravados e não pode ser apagado nem mudar de código.';

SET TERM ^ ;
-- Adds the foreign key NOME on TABELA.CDPRODUTO when the table and the column exist, the key does
-- not, and every code stored there names a product (schema scripts only: the names are literals of
-- this script). NOVA 'S': the table is being created in this transaction, holds no row and cannot
-- be read yet.
CREATE PROCEDURE LIGA_TABELA_AO_PRODUTO (TABELA VARCHAR(31), NOME VARCHAR(31), NOVA CHAR(1))
AS
  DECLARE VARIABLE ORFA INTEGER;
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                  WHERE RDB$RELATION_NAME = :TABELA AND RDB$FIELD_NAME = 'CDPRODUTO')) THEN
    EXIT;
  IF (EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = :NOME)) THEN
    EXIT;
  ORFA = NULL;
  IF (NOVA IS DISTINCT FROM 'S') THEN
    EXECUTE STATEMENT 'SELECT FIRST 1 1 FROM ' || TABELA || ' T WHERE T.CDPRODUTO IS NOT NULL AND NOT EXISTS '
      || '(SELECT 1 FROM PRODUTO P WHERE P.CDPRODUTO = T.CDPRODUTO)' INTO :ORFA;
  IF (ORFA IS NOT NULL) THEN
    EXIT;
  EXECUTE STATEMENT 'ALTER TABLE ' || TABELA || ' ADD CONSTRAINT ' || NOME || ' FOREIGN KEY (CDPRODUTO) '
    || 'REFERENCES PRODUTO (CDPRODUTO) ON DELETE NO ACTION ON UPDATE NO ACTION';
END^

-- A new database creates the service order lines after this script: their key comes with them.
CREATE TRIGGER PRODUTO_LIGA_TABELA_NOVA
ACTIVE AFTER CREATE TABLE POSITION 0
AS
BEGIN
  IF (RDB$GET_CONTEXT('DDL_TRIGGER', 'OBJECT_NAME') = 'ITENSORDEMSERVICO') THEN
    EXECUTE PROCEDURE LIGA_TABELA_AO_PRODUTO ('ITENSORDEMSERVICO', 'FK_ITENSORDEMSERVICO_PRODUTO', 'S');
END^

-- Deleting a product, or changing its code, is refused while a sales order line, a product line of
-- an invoice or a service order line names it. The service order lines are checked here as well:
-- in a shop database whose lines already held deleted products the key above was not added. An
-- update that keeps the code (stock, prices...) is not checked.
CREATE TRIGGER PRODUTO_EM_DOCUMENTO FOR PRODUTO
ACTIVE BEFORE UPDATE OR DELETE POSITION 10
AS
  DECLARE VARIABLE TABELA VARCHAR(31);
  DECLARE VARIABLE ACHOU INTEGER;
BEGIN
  IF (UPDATING) THEN
    IF (NEW.CDPRODUTO = OLD.CDPRODUTO) THEN
      EXIT;
  FOR SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS
      WHERE RDB$RELATION_NAME IN ('ITENSPEDIDOVENDA', 'ITENSNOTASAIDA', 'ITENSORDEMSERVICO')
      INTO :TABELA
  DO BEGIN
    ACHOU = NULL;
    EXECUTE STATEMENT ('SELECT FIRST 1 1 FROM ' || TABELA || ' WHERE CDPRODUTO = ?'
                       || IIF(TABELA = 'ITENSNOTASAIDA', ' AND PROD_OU_SERV IS DISTINCT FROM ''S''', ''))
      (OLD.CDPRODUTO) INTO :ACHOU;
    IF (ACHOU IS NOT NULL) THEN
      EXCEPTION PRODUTO_EM_DOCUMENTO;
  END
END^
SET TERM ; ^

-- A shop database that has these tables already.
EXECUTE PROCEDURE LIGA_TABELA_AO_PRODUTO ('PONTFORMA', 'FK_PONTFORMA_PRODUTO', 'N');
EXECUTE PROCEDURE LIGA_TABELA_AO_PRODUTO ('ITENSORDEMSERVICO', 'FK_ITENSORDEMSERVICO_PRODUTO', 'N');
