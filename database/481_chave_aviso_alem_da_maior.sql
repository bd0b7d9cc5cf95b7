-- A notice key never falls behind the largest key present: notices stored with keys of their own
-- (older databases, imports) are passed over at once, so the keys still continue from the largest
-- one, as the notices always did. Every key still comes from the sequence, so two workstations
-- never take the same one.
CREATE DESCENDING INDEX IDX_AVISO_CDAVISO_DESC ON AVISO (CDAVISO);

SET TERM ^ ;
ALTER PROCEDURE INCREMENTA_AVISO
RETURNS (CODIGO INTEGER)
AS
  DECLARE VARIABLE MAIOR INTEGER;
BEGIN
  MAIOR = (SELECT COALESCE(MAX(CDAVISO), 0) FROM AVISO);
  CODIGO = GEN_ID(GEN_AVISO_ID, 1);
  IF (CODIGO <= MAIOR) THEN
    CODIGO = GEN_ID(GEN_AVISO_ID, MAIOR - CODIGO + 1);
  WHILE (EXISTS (SELECT 1 FROM AVISO WHERE CDAVISO = :CODIGO)) DO
    CODIGO = GEN_ID(GEN_AVISO_ID, 1);
END^
SET TERM ; ^
