-- The shop's telephone book. Telephone numbers are kept as their digits, without the mask.

CREATE TABLE AGENDA (
  CDAGENDA       INTEGER NOT NULL,
  NOME           VARCHAR(50),
  TELEFONE       VARCHAR(10),
  TELEFONE1      VARCHAR(10),
  CELULAR        VARCHAR(10),
  PESSOACONTATO  VARCHAR(20),
  OBS            VARCHAR(60),
  CONSTRAINT PK_AGENDA PRIMARY KEY (CDAGENDA)
);
CREATE INDEX IDX_AGENDA_NOME ON AGENDA (NOME);

-- The key of a new entry, run just before the insert. The generator never hands out a key twice,
-- so two workstations adding at once get different keys; a key already taken is skipped.
CREATE SEQUENCE GEN_AGENDA;

SET TERM ^ ;
CREATE PROCEDURE INCREMENTA_AGENDA
RETURNS (CODIGO INTEGER)
AS
BEGIN
  CODIGO = GEN_ID(GEN_AGENDA, 1);
  WHILE (EXISTS (SELECT 1 FROM AGENDA WHERE CDAGENDA = :CODIGO)) DO
    CODIGO = GEN_ID(GEN_AGENDA, 1);
END^
SET TERM ; ^
