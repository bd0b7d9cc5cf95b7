-- The cash days. One row per business date (the date is the key, so a second row for a date is
-- refused); LANCADO 'N' while the day is open, 'S' once closed. Every money document takes the
-- open day's date.
CREATE TABLE CAIXADIARIO (
  DATA                  DATE NOT NULL,
  LANCADO               CHAR(1) DEFAULT 'N',
  VALOREMDINHEIRO       NUMERIC(15,2) DEFAULT 0,
  VALOREMNOTA           NUMERIC(15,2) DEFAULT 0,
  VALOREMCHEQUE_AVISTA  NUMERIC(15,2) DEFAULT 0,
  VALOREMCHEQUE_APRAZO  NUMERIC(15,2) DEFAULT 0,
  VALOREMCARTAO_AVISTA  NUMERIC(15,2) DEFAULT 0,
  VALOREMCARTAO_APRAZO  NUMERIC(15,2) DEFAULT 0,
  RECEBIMENTO           NUMERIC(15,2) DEFAULT 0,
  VENDADODIA            NUMERIC(15,2) DEFAULT 0,
  VALORDEVOLVIDO        NUMERIC(15,2) DEFAULT 0,
  JUROS                 NUMERIC(15,2) DEFAULT 0,
  DESCONTO              NUMERIC(15,2) DEFAULT 0,
  CONSTRAINT PK_CAIXADIARIO PRIMARY KEY (DATA)
);

-- At most one open day. The index holds one entry for the open row and none for the others (a
-- unique index takes any number of nulls), so a second open row is refused even when two
-- workstations insert their days at the same moment, each unaware of the other's.
CREATE UNIQUE INDEX UNQ_CAIXADIARIO_ABERTO ON CAIXADIARIO
  COMPUTED BY (IIF(LANCADO = 'N', 'N', NULL));
