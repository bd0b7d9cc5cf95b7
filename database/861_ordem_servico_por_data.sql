-- The service orders are found by their date (the sales report and its totals per salesman or
-- payment form read a period's closed service orders). Nothing is added when an index on the date
-- is there already.
SET TERM ^ ;
EXECUTE BLOCK
AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME
                  WHERE I.RDB$RELATION_NAME = 'ORDEMSERVICO' AND TRIM(S.RDB$FIELD_NAME) = 'DATA'
                    AND S.RDB$FIELD_POSITION = 0)) THEN
    EXECUTE STATEMENT 'CREATE INDEX IDX_ORDEMSERVICO_DATA ON ORDEMSERVICO (DATA)';
END^
SET TERM ; ^
