-- The time clock's sheet: one row per employee and day with the six punches (entry and exit of up
-- to three periods) and a justification written by the attendance report.
--
-- One row per employee and day, whoever writes it (the clock, the report filling the days without
-- a row): the unique key below refuses a second one, so two workstations writing the same day
-- store it once.

CREATE TABLE FOLHAPONTO (
  CDFOLHAPONTO   INTEGER NOT NULL,
  CDFUNC         INTEGER NOT NULL,
  DATA           DATE NOT NULL,
  DIA            VARCHAR(10),
  ENTRADA1       TIME,
  SAIDA1         TIME,
  ENTRADA2       TIME,
  SAIDA2         TIME,
  ENTRADA3       TIME,
  SAIDA3         TIME,
  JUSTIFICATIVA  VARCHAR(60),
  CONSTRAINT PK_FOLHAPONTO PRIMARY KEY (CDFOLHAPONTO),
  CONSTRAINT UQ_FOLHAPONTO_FUNC_DATA UNIQUE (CDFUNC, DATA),
  CONSTRAINT FK_FOLHAPONTO_FUNCIONARIO FOREIGN KEY (CDFUNC) REFERENCES FUNCIONARIO (CDFUNC)
    ON DELETE CASCADE
);

-- The key of a new row, run just before the insert. The generator never hands out a key twice, so
-- two terminals punching at once get different keys; a key already taken is skipped.
CREATE SEQUENCE GEN_FOLHAPONTO;

SET TERM ^ ;
CREATE PROCEDURE INCREMENTA_FOLHAPONTO
RETURNS (CODIGO INTEGER)
AS
BEGIN
  CODIGO = GEN_ID(GEN_FOLHAPONTO, 1);
  WHILE (EXISTS (SELECT 1 FROM FOLHAPONTO WHERE CDFOLHAPONTO = :CODIGO)) DO
    CODIGO = GEN_ID(GEN_FOLHAPONTO, 1);
END^
SET TERM ; ^
