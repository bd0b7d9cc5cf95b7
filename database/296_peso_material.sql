-- The weight per unit of a technical sheet's material: the production listings weigh the discs
-- and accessories that a set of orders consumes.
SET TERM ^ ;
EXECUTE BLOCK
AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                  WHERE RDB$RELATION_NAME = 'PRODUTOALMAX' AND TRIM(RDB$FIELD_NAME) = 'PESOUNIT')) THEN
    EXECUTE STATEMENT 'ALTER TABLE PRODUTOALMAX ADD PESOUNIT NUMERIC(15,4)';
END^
SET TERM ; ^
