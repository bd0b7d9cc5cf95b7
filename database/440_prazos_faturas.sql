-- Payment terms, bills and their duplicates, with the columns the sales and receipts read and
-- write; the registers and the bill assembly that own them add their own columns.

-- The rows named 'A VISTA' (cash) and 'A FATURAR' (to be billed later) are looked up by name.
-- VALORMIN: the smallest document value the terms are offered for; DIAS: days per instalment.
CREATE TABLE PRAZOSPGTO (
  CDPRAZO        INTEGER NOT NULL,
  DESCRICAO      VARCHAR(40),
  VALORMIN       NUMERIC(15,2),
  QUANTPARCELAS  SMALLINT,
  DIAS           SMALLINT,
  CONSTRAINT PK_PRAZOSPGTO PRIMARY KEY (CDPRAZO)
);
CREATE INDEX IDX_PRAZOSPGTO_PARCELAS ON PRAZOSPGTO (QUANTPARCELAS);
CREATE INDEX IDX_PRAZOSPGTO_DESCRICAO ON PRAZOSPGTO (DESCRICAO);

-- FALTA: the open amount; SAI 'S' an outgoing bill; FORMAPAG_PEDIDO: the payment form's name
-- written by the bill assembly; CDROMANEIO: the delivery manifest, null when on none; ACAO: the
-- choose mark.
CREATE TABLE FATURA (
  CDFATURA           INTEGER NOT NULL,
  NUMERO             INTEGER,
  DTMONTAGEM         DATE,
  VALOR              NUMERIC(15,2),
  FALTA              NUMERIC(15,2),
  CDCLIENTE          INTEGER,
  SAI                CHAR(1),
  FORMAPAG_PEDIDO    VARCHAR(20),
  CDROMANEIO         INTEGER,
  ACAO               CHAR(1),
  ENTREGUE_ROMANEIO  CHAR(1),
  CONSTRAINT PK_FATURA PRIMARY KEY (CDFATURA)
);
CREATE INDEX IDX_FATURA_CLIENTE ON FATURA (CDCLIENTE);
CREATE INDEX IDX_FATURA_ROMANEIO ON FATURA (CDROMANEIO);

-- An instalment of a bill, settled by receipts like a receivable note. ACAO: the work mark 'N',
-- 'S', 'I'; DPL_PEDIDO_A_VISTA 'S': a duplicate of a sale paid at sight.
CREATE TABLE DUPLICATADAFATURA (
  CDDUPLICATADAFATURA  INTEGER NOT NULL,
  CDFATURA             INTEGER,
  NUMDUPLICATA         VARCHAR(15),
  VALOR                NUMERIC(15,2),
  DTVENCIMENTO         DATE,
  FALTA                NUMERIC(15,2),
  PAGO                 CHAR(1),
  ACAO                 CHAR(1),
  ULTPGTO              NUMERIC(15,2),
  DTULTPGTO            DATE,
  DTULTPGTO1           DATE,
  JUROS                NUMERIC(15,2),
  JUROSANT             NUMERIC(15,2),
  DTCALCJUROS          DATE,
  JUROSTOTALPAGO       NUMERIC(15,2),
  DESPCARTORIO         NUMERIC(15,2),
  OUTRASDESPAS         NUMERIC(15,2),
  DPL_PEDIDO_A_VISTA   CHAR(1),
  CONSTRAINT PK_DUPLICATADAFATURA PRIMARY KEY (CDDUPLICATADAFATURA)
);
CREATE INDEX IDX_DUPLICATADAFATURA_FATURA ON DUPLICATADAFATURA (CDFATURA);
CREATE INDEX IDX_DUPLICATADAFATURA_VENC ON DUPLICATADAFATURA (DTVENCIMENTO);
