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
-- system writes on purpose, so the trigger PRODUTO_EM_DOCUMENTO checks these tables instead when a
-- product is deleted or its code changed:
--   ITENSPEDIDOVENDA.CDPRODUTO   a typed-in line of the quick sale stores 0 (PRODUTONAOCAD 'S')
--   ITENSNOTASAIDA.CDPRODUTO     a service line (PROD_OU_SERV 'S') stores the service's code
-- Left as they are, with no tie to the product:
--   ITENSFATURA, ITENSFATURATEMP the bill's lines carry service codes as well and the scratch table
--                                is refilled on every bill
--   TEMP_ITENSAPAGADOS           a scratch log of deleted lines, emptied when its document is saved
--   HISTORICOPRODUTO1..10        the product's own stock history, not a document
--   CONJUGADO                    the product's own pairings, kept by the product register
--
-- A shop database may already hold lines whose product was deleted before this script. Such rows
-- are left untouched (they are stored documents); a foreign key is added only when its table holds
-- no such row, so the script never fails on them. The trigger checks the service order lines too,
-- so a shop whose old lines kept that key away still has its deletes refused.

CREATE EXCEPTION PRODUTO_EM_DOCUMENTO 'O produto está em documentos gravados e não pode ser apagado nem mudar de código.';

-- The invoice lines are looked up by product at every product delete.
CREATE INDEX IDX_ITENSNOTASAIDA_PRODUTO ON ITENSNOTASAIDA (CDPRODUTO);

SET TERM ^ ;
-- Deleting a product, or changing its code, is refused while a sales order line, a product line of
-- an invoice or a service order line names it. An update that keeps the code (stock, prices...) is
-- not checked.
CREATE TRIGGER PRODUTO_EM_DOCUMENTO FOR PRODUTO
ACTIVE BEFORE UPDATE OR DELETE POSITION 10
AS
BEGIN
  IF (UPDATING) THEN
    IF (NEW.CDPRODUTO = OLD.CDPRODUTO) THEN
      EXIT;
  IF (EXISTS (SELECT 1 FROM ITENSPEDIDOVENDA WHERE CDPRODUTO = OLD.CDPRODUTO)
      OR EXISTS (SELECT 1 FROM ITENSNOTASAIDA
                 WHERE CDPRODUTO = OLD.CDPRODUTO AND PROD_OU_SERV IS DISTINCT FROM 'S')
      OR EXISTS (SELECT 1 FROM ITENSORDEMSERVICO WHERE CDPRODUTO = OLD.CDPRODUTO)) THEN
    EXCEPTION PRODUTO_EM_DOCUMENTO;
END^

-- The foreign keys, where no line already names a deleted product.
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM PONTFORMA T WHERE T.CDPRODUTO IS NOT NULL
                  AND NOT EXISTS (SELECT 1 FROM PRODUTO P WHERE P.CDPRODUTO = T.CDPRODUTO))) THEN
    EXECUTE STATEMENT 'ALTER TABLE PONTFORMA ADD CONSTRAINT FK_PONTFORMA_PRODUTO FOREIGN KEY (CDPRODUTO) '
      || 'REFERENCES PRODUTO (CDPRODUTO) ON DELETE NO ACTION ON UPDATE NO ACTION';
  IF (NOT EXISTS (SELECT 1 FROM ITENSORDEMSERVICO T WHERE T.CDPRODUTO IS NOT NULL
                  AND NOT EXISTS (SELECT 1 FROM PRODUTO P WHERE P.CDPRODUTO = T.CDPRODUTO))) THEN
    EXECUTE STATEMENT 'ALTER TABLE ITENSORDEMSERVICO ADD CONSTRAINT FK_ITENSORDEMSERVICO_PRODUTO '
      || 'FOREIGN KEY (CDPRODUTO) REFERENCES PRODUTO (CDPRODUTO) ON DELETE NO ACTION ON UPDATE NO ACTION';
END^
SET TERM ; ^
