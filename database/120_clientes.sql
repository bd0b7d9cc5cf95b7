-- Customers as start-up and the billing notices read them, and the customers' billing terms.
-- The customer register adds its other columns to CLIENTE.

CREATE TABLE CLIENTE (
  CDCLIENTE      INTEGER NOT NULL,
  NOME           VARCHAR(80),
  -- "ATIVO", "SUSPENSO" or "INATIVO" (set at start-up after the configured days without movement)
  SITUACAO       VARCHAR(10),
  -- day of the customer's last movement
  DTULTIMOMOV    DATE,
  -- purchases on account not yet billed
  VALORAFATURAR  NUMERIC(15,2),
  CDLOCAL        INTEGER,
  CONSTRAINT PK_CLIENTE PRIMARY KEY (CDCLIENTE)
);
CREATE INDEX IDX_CLIENTE_DTULTIMOMOV ON CLIENTE (DTULTIMOMOV);
CREATE INDEX IDX_CLIENTE_NOME ON CLIENTE (NOME);

-- Billing terms: a day of the month (PRAZO), a weekday in capitals (SEMANAL, "SEGUNDA-FEIRA") or
-- the end of the month (FINALMES 'S').
CREATE TABLE PRAZOS (
  CDPRAZO    SMALLINT NOT NULL,
  DESCRICAO  VARCHAR(50),
  PRAZO      SMALLINT,
  SEMANAL    VARCHAR(18),
  FINALMES   CHAR(1),
  CONSTRAINT PK_PRAZOS PRIMARY KEY (CDPRAZO)
);

-- The billing terms of each customer.
CREATE TABLE PRAZOCLI (
  CDCLIENTE  INTEGER,
  CDPRAZO    SMALLINT
);
CREATE INDEX IDX_PRAZOCLI_CDCLIENTE ON PRAZOCLI (CDCLIENTE);
CREATE INDEX IDX_PRAZOCLI_CDPRAZO ON PRAZOCLI (CDPRAZO);
