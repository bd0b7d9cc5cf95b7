-- The stock moved for the lines of a document being typed (a sales order, a service order) that
-- its save has not stored yet. A line takes its goods from stock the moment it is typed, in a unit
-- of its own; the document's lines are stored only when it is saved. Each such move writes one row
-- here in the same unit, with the document, the workstation and the connection that made it; the
-- save that stores the lines (or the deletion that gives their stock back) removes its rows in its
-- own unit. Rows whose connection is gone (a program killed, a power cut, a session closed) are the
-- moves of lines that were never stored: the program gives them back once, and removes them with
-- the same unit.
CREATE TABLE ESTOQUEPENDENTE (
  CDESTOQUEPENDENTE INTEGER NOT NULL,
  TIPODOCUMENTO VARCHAR(2) NOT NULL,
  CDDOCUMENTO INTEGER NOT NULL,
  ESTACAO VARCHAR(60),
  CONEXAO BIGINT NOT NULL,
  CDPRODUTO INTEGER NOT NULL,
  CDPRODUTOGRADE INTEGER,
  ESTOQUEMEDIO CHAR(1) DEFAULT 'N' NOT NULL,
  QUANTIDADE NUMERIC(15,8) NOT NULL,
  MOMENTO TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_ESTOQUEPENDENTE PRIMARY KEY (CDESTOQUEPENDENTE)
);

CREATE SEQUENCE GEN_ESTOQUEPENDENTE;

CREATE INDEX IDX_ESTOQUEPENDENTE_DOCUMENTO ON ESTOQUEPENDENTE (TIPODOCUMENTO, CDDOCUMENTO);
CREATE INDEX IDX_ESTOQUEPENDENTE_ESTACAO ON ESTOQUEPENDENTE (ESTACAO);
