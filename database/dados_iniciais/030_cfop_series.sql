-- The shop's CFOP table, taken from the official catalogue that the CFOP register imports from
-- (IMPORTACFOP), so that goods receipts and invoices find their codes on a new database; and the
-- usual invoice series. TIPO: 'D' returns, 'F' billing-only operations, 'E' the other entries
-- (codes 1, 2 and 3...), 'S' the other exits (5, 6 and 7...); ISENTO 'N' until the shop marks an
-- exempt operation. A code or series the shop already has (a code also when typed with a dot) is
-- left as it is; the keys continue after the shop's own.

SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE CHAVE INTEGER;
  DECLARE CODIGO INTEGER;
  DECLARE DESCRICAO VARCHAR(80);
BEGIN
  CHAVE = (SELECT COALESCE(MAX(CDCFOP), 0) FROM CFOP);
  FOR SELECT CODIGO, DESCRICAO FROM IMPORTACFOP ORDER BY CODIGO INTO :CODIGO, :DESCRICAO DO
    IF (NOT EXISTS (SELECT 1 FROM CFOP WHERE REPLACE(TRIM(CFOP), '.', '') = CAST(:CODIGO AS VARCHAR(6)))) THEN
    BEGIN
      CHAVE = CHAVE + 1;
      INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO, TIPO, ISENTO)
      VALUES (:CHAVE, :CODIGO, :DESCRICAO,
              CASE WHEN :DESCRICAO STARTING WITH 'DEVOLUÇÃO' THEN 'D'
                   WHEN :DESCRICAO CONTAINING 'FATURAMENTO' THEN 'F'
                   WHEN :CODIGO < 4000 THEN 'E'
                   ELSE 'S' END,
              'N');
    END
END^

EXECUTE BLOCK AS
  DECLARE PROCEDURE S (SERIE VARCHAR(2), DESCRICAO VARCHAR(30))
  AS
  BEGIN
    IF (NOT EXISTS (SELECT 1 FROM SERIE WHERE UPPER(TRIM(SERIE)) = :SERIE)) THEN
      INSERT INTO SERIE (CDSERIE, SERIE, DESCRICAO)
      VALUES ((SELECT COALESCE(MAX(CDSERIE), 0) + 1 FROM SERIE), :SERIE, :DESCRICAO);
  END
  DECLARE FALTA BIGINT;
BEGIN
  EXECUTE PROCEDURE S('1', 'SÉRIE 1');
  EXECUTE PROCEDURE S('U', 'SÉRIE ÚNICA');
  -- the register's keys come after the rows above
  FALTA = (SELECT COALESCE(MAX(CDSERIE), 0) FROM SERIE) - GEN_ID(GEN_SERIE, 0);
  IF (FALTA > 0) THEN FALTA = GEN_ID(GEN_SERIE, FALTA);
END^
SET TERM ; ^
