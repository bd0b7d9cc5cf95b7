-- Invoice numbers up to 999,999,999, the widest number an NF-e carries: NOTASAIDA.NUMNOTA grows
-- from six to nine characters, and the invoice number the sales orders and service orders are
-- marked with (NUMNOTAGRANDE) to ten, the numbers already stored kept as they are. An invoice number is
-- compared as a number ("0500" and "500" are one number, 1000000 comes after 999999): the index on
-- its value serves the look-ups by number, and the next-number procedure skips a number that an
-- invoice holds in any writing.

SET TERM ^ ;
-- Widens a text column to LARGURA characters; a column already as wide is left as it is.
EXECUTE BLOCK AS
  DECLARE TABELA VARCHAR(31);
  DECLARE COLUNA VARCHAR(31);
  DECLARE LARGURA INTEGER;
BEGIN
  FOR SELECT T, C, L FROM (SELECT 'NOTASAIDA' AS T, 'NUMNOTA' AS C, 9 AS L FROM RDB$DATABASE
                           UNION ALL SELECT 'PEDIDOVENDA', 'NUMNOTAGRANDE', 10 FROM RDB$DATABASE
                           UNION ALL SELECT 'ORDEMSERVICO', 'NUMNOTAGRANDE', 10 FROM RDB$DATABASE)
      INTO :TABELA, :COLUNA, :LARGURA DO
    IF (EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE
                WHERE R.RDB$RELATION_NAME = :TABELA AND R.RDB$FIELD_NAME = :COLUNA
                  AND F.RDB$CHARACTER_LENGTH < :LARGURA)) THEN
      EXECUTE STATEMENT 'ALTER TABLE ' || TABELA || ' ALTER COLUMN ' || COLUNA || ' TYPE VARCHAR(' || LARGURA || ')';
END^
SET TERM ; ^

CREATE INDEX IDX_NOTASAIDA_NUMERO ON NOTASAIDA
  COMPUTED BY (CASE WHEN TRIM(NUMNOTA) SIMILAR TO '[0-9]+' THEN CAST(TRIM(NUMNOTA) AS BIGINT) END);

SET TERM ^ ;
-- The next invoice number from the counter, taken in the caller's transaction: the update locks
-- the settings row, so a second workstation waits until this one's invoice is stored (or undone)
-- and then takes the next number. A number an invoice already holds (the counter was set back by
-- hand), in any writing of it, is skipped, and the counter is left on the number after the one
-- given.
CREATE OR ALTER PROCEDURE PROXIMO_NUMNOTAFISCAL
RETURNS (NUMERO INTEGER)
AS
BEGIN
  UPDATE CONFIGURACAO SET NUMNOTAFISCAL = COALESCE(NUMNOTAFISCAL, 1) + 1
    RETURNING OLD.NUMNOTAFISCAL INTO :NUMERO;
  NUMERO = COALESCE(NUMERO, 1);
  WHILE (EXISTS (SELECT 1 FROM NOTASAIDA
                 WHERE (CASE WHEN TRIM(NUMNOTA) SIMILAR TO '[0-9]+' THEN CAST(TRIM(NUMNOTA) AS BIGINT) END)
                       = :NUMERO)) DO
  BEGIN
    NUMERO = NUMERO + 1;
    UPDATE CONFIGURACAO SET NUMNOTAFISCAL = :NUMERO + 1;
  END
END^
SET TERM ; ^
