-- The shop's company prefix of the EAN-13 bar codes the product register generates ("Gerar"): the
-- seven digits that come before the item number of five digits and the check digit. Empty until
-- the shop enters it.
SET TERM ^ ;
EXECUTE BLOCK
AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                  WHERE RDB$RELATION_NAME = 'CONFIGURACAO' AND TRIM(RDB$FIELD_NAME) = 'PREFIXO_EAN13')) THEN
    EXECUTE STATEMENT 'ALTER TABLE CONFIGURACAO ADD PREFIXO_EAN13 VARCHAR(7)';
END^
SET TERM ; ^
