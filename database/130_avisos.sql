-- Billing notices: a customer with purchases on account whose billing term falls on a day gets a
-- notice for that day. The main window runs INSEREAVISO once for every day since the last run.

CREATE TABLE AVISO (
  CDAVISO      INTEGER NOT NULL,
  CDCLIENTE    INTEGER,
  CDPRAZO      SMALLINT,
  DTFATURA     DATE,
  VALOR        NUMERIC(15,2),
  FALTA        NUMERIC(15,2),
  -- the bill that took the notice
  CDFATURA     INTEGER,
  MONTAFATURA  CHAR(1),
  MONTADO      CHAR(1),
  CDLOCAL      INTEGER,
  CONSTRAINT PK_AVISO PRIMARY KEY (CDAVISO)
);
CREATE INDEX IDX_AVISO_CLIENTE_DATA ON AVISO (CDCLIENTE, DTFATURA);
CREATE INDEX IDX_AVISO_DTFATURA ON AVISO (DTFATURA);

-- The notices of one day. PPRAZO is the day of the month, PSEMANAL its weekday in capitals,
-- PFINALMES 'S' on the last day of the month (else 'X').
-- A customer is due when one of its terms names that day of the month, that weekday, or the end of
-- the month on the month's last day; on the last day the terms of days the month does not have
-- (a 31 in a 30-day month) are due as well. The notice carries the amount on account still to bill
-- (CLIENTE.VALORAFATURAR) as VALOR and FALTA; customers with nothing to bill get none. A customer
-- gets at most one notice a day (its lowest due term), so running a day twice, or from two
-- workstations, adds nothing. Keys continue from the largest one, as the notices typed by hand do.
SET TERM ^ ;
CREATE PROCEDURE INSEREAVISO (
  PPRAZO     SMALLINT,
  PSEMANAL   VARCHAR(18),
  PDTFATURA  DATE,
  PFINALMES  CHAR(1))
AS
  DECLARE VARIABLE VCDCLIENTE INTEGER;
  DECLARE VARIABLE VCDPRAZO SMALLINT;
  DECLARE VARIABLE VVALOR NUMERIC(15,2);
  DECLARE VARIABLE VCDLOCAL INTEGER;
  DECLARE VARIABLE VCDAVISO INTEGER;
BEGIN
  FOR SELECT C.CDCLIENTE, MIN(PC.CDPRAZO), C.VALORAFATURAR, C.CDLOCAL
        FROM PRAZOCLI PC
        JOIN PRAZOS P ON P.CDPRAZO = PC.CDPRAZO
        JOIN CLIENTE C ON C.CDCLIENTE = PC.CDCLIENTE
       WHERE COALESCE(C.VALORAFATURAR, 0) > 0
         AND ((P.PRAZO = :PPRAZO)
              OR (:PFINALMES = 'S' AND P.PRAZO > :PPRAZO AND P.PRAZO <= 31)
              OR (UPPER(TRIM(P.SEMANAL)) = UPPER(TRIM(:PSEMANAL)))
              OR (P.FINALMES = 'S' AND :PFINALMES = 'S'))
         AND NOT EXISTS (SELECT 1 FROM AVISO A
                          WHERE A.CDCLIENTE = C.CDCLIENTE AND A.DTFATURA = :PDTFATURA)
       GROUP BY C.CDCLIENTE, C.VALORAFATURAR, C.CDLOCAL
        INTO :VCDCLIENTE, :VCDPRAZO, :VVALOR, :VCDLOCAL
  DO
  BEGIN
    SELECT COALESCE(MAX(CDAVISO), 0) + 1 FROM AVISO INTO :VCDAVISO;
    INSERT INTO AVISO (CDAVISO, CDCLIENTE, CDPRAZO, DTFATURA, VALOR, FALTA, CDFATURA,
                       MONTAFATURA, MONTADO, CDLOCAL)
    VALUES (:VCDAVISO, :VCDCLIENTE, :VCDPRAZO, :PDTFATURA, :VVALOR, :VVALOR, NULL,
            'N', 'N', :VCDLOCAL);
  END
END^
SET TERM ; ^
