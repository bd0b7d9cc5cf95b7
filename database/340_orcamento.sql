-- Quotes: a priced proposal for a customer, with its lines of registered or typed products. A quote
-- moves no stock and no money; it lives until its validity date passes, it is deleted or it becomes
-- a sales order. The service-order quote writes the same two tables: its headers carry
-- ORCAMENTO_DE_OS 'S' and its service lines have CDPRODUTO null and CDSERVICO set; the columns
-- marked "service-order quote" are written by it alone. Money NUMERIC(15,2); flags CHAR(1) 'S'/'N'.

CREATE TABLE ORCAMENTO (
  CDORCAMENTO              INTEGER NOT NULL,
  DATA                     DATE,
  HORA                     TIME,
  -- last day on which the quote is listed: DATA + CONFIGURACAO.VALIDADEORCAMENTO when started
  DATAVALIDADE             DATE,
  -- registered customer, null for a typed name; NOMECLIENTE as the customer box shows it
  CDCLIENTE                INTEGER,
  NOMECLIENTE              VARCHAR(60),
  CDFUNC                   INTEGER,
  CDFORMAPAG               INTEGER,
  CDPRAZO                  INTEGER,
  -- totals: lines after their discounts, general discount, amount to pay, gross, line discounts
  VALORTOTAL               NUMERIC(15,2),
  DESCONTO                 NUMERIC(15,2),
  VALORCDESC               NUMERIC(15,2),
  VALORTOTALPRODUTOS       NUMERIC(15,2),
  DESCONTOPRODUTOS         NUMERIC(15,2),
  PORCENTAGEM_DESCONTO     DOUBLE PRECISION,
  -- first letter the general discount ('V'), second the line discounts: 'V' amount, 'P' percent
  TIPOS_DESCONTOS_PC_VL    CHAR(2),
  QUANTIDADEITENS          INTEGER,
  OBSERVACAOIMPRESSAO      VARCHAR(200),
  PESOTOTALBRUTO           NUMERIC(15,2),
  PESOTOTALLIQ             NUMERIC(15,2),
  NUMREFERENCIA            VARCHAR(20),
  -- not written by the sales quote
  VALOREMDINHEIRO          NUMERIC(15,2),
  VALOREMCHEQUE            NUMERIC(15,2),
  VALOREMCARTAO            NUMERIC(15,2),
  VALOREMNOTA              NUMERIC(15,2),
  -- service-order quote
  ORCAMENTO_DE_OS          CHAR(1),
  PLACA                    VARCHAR(8),
  AUTORIZADOPOR            VARCHAR(50),
  VALORTERCEIROS           NUMERIC(15,2),
  VALORCDESCPRODUTOS       NUMERIC(15,2),
  VALORCDESCSERVICOS       NUMERIC(15,2),
  VALORTOTALSOPRODUTOS     NUMERIC(15,2),
  VALORTOTALSOSERVICOS     NUMERIC(15,2),
  DESCONTOSERVICOS         NUMERIC(15,2),
  CPF_CNPJ                 VARCHAR(18),
  FROTA                    VARCHAR(15),
  DATAENTRADA              DATE,
  MOTORISTA                VARCHAR(35),
  CONSTRAINT PK_ORCAMENTO PRIMARY KEY (CDORCAMENTO)
);
-- The lists show the quotes still valid, newest first; the searches go by the beginning of the
-- customer's name and by the reference number; the panel of a salesman shows his own quotes.
CREATE INDEX IDX_ORCAMENTO_DATAVALIDADE ON ORCAMENTO (DATAVALIDADE);
CREATE DESCENDING INDEX IDX_ORCAMENTO_DATA ON ORCAMENTO (DATA);
CREATE INDEX IDX_ORCAMENTO_NOMECLIENTE ON ORCAMENTO (NOMECLIENTE);
CREATE INDEX IDX_ORCAMENTO_NUMREFERENCIA ON ORCAMENTO (NUMREFERENCIA);
CREATE INDEX IDX_ORCAMENTO_CDFUNC ON ORCAMENTO (CDFUNC);

-- A line of a quote. The program deletes a quote by its header row alone: its lines go with it.
CREATE TABLE ITENSORCAMENTO (
  CDITEMORCAMENTO          INTEGER NOT NULL,
  CDORCAMENTO              INTEGER,
  -- registered product; null on a typed line and on a service line
  CDPRODUTO                INTEGER,
  DESCRICAO                VARCHAR(50),
  NUMORIGINAL              VARCHAR(18),
  QUANTIDADE               NUMERIC(15,2),
  VALORUNITARIO            NUMERIC(15,2),
  VALORTOTAL               NUMERIC(15,2),
  -- amount, or percentage of VALORTOTAL by the quote's second discount letter
  DESCONTO                 NUMERIC(15,2),
  DESCONTOUNIT             NUMERIC(15,2),
  VALORCDESC               NUMERIC(15,2),
  VALORUNITARIOCDESC       NUMERIC(15,2),
  -- at the last save: the quantity, or the product's ESTOQUEPREVISTO when that was smaller
  ESTOQUEDISPONIVEL        NUMERIC(15,2),
  CADASTRADO               CHAR(1),
  TENTARDESCONTOMAIOR      CHAR(1),
  ACEITODESCONTOMAIOR      CHAR(1),
  PESOUNITARIOBRUTO        NUMERIC(15,2),
  PESOUNITARIOLIQ          NUMERIC(15,2),
  -- service-order quote
  CDSERVICO                INTEGER,
  CDTIPO                   INTEGER,
  QUANTANTERIOR            NUMERIC(15,2),
  TIPOESTOQUE              CHAR(1),
  CDFUNC                   INTEGER,
  CONSTRAINT PK_ITENSORCAMENTO PRIMARY KEY (CDITEMORCAMENTO),
  CONSTRAINT FK_ITENSORCAMENTO_ORCAMENTO FOREIGN KEY (CDORCAMENTO)
    REFERENCES ORCAMENTO (CDORCAMENTO) ON DELETE CASCADE
);
CREATE INDEX IDX_ITENSORCAMENTO_PRODUTO ON ITENSORCAMENTO (CDPRODUTO);

-- Keys of new quotes and lines; a key already taken is skipped.
CREATE SEQUENCE GEN_ORCAMENTO;
CREATE SEQUENCE GEN_ITENSORCAMENTO;

SET TERM ^ ;
CREATE PROCEDURE INCREMENTA_ORCAMENTO
RETURNS (CODIGO INTEGER)
AS
BEGIN
  CODIGO = GEN_ID(GEN_ORCAMENTO, 1);
  WHILE (EXISTS (SELECT 1 FROM ORCAMENTO WHERE CDORCAMENTO = :CODIGO)) DO
    CODIGO = GEN_ID(GEN_ORCAMENTO, 1);
END^

CREATE PROCEDURE INCREMENTA_ITENSORCAMENTO
RETURNS (CODIGO INTEGER)
AS
BEGIN
  CODIGO = GEN_ID(GEN_ITENSORCAMENTO, 1);
  WHILE (EXISTS (SELECT 1 FROM ITENSORCAMENTO WHERE CDITEMORCAMENTO = :CODIGO)) DO
    CODIGO = GEN_ID(GEN_ITENSORCAMENTO, 1);
END^
SET TERM ; ^

-- Settings of the quote (CONFIGURACAO, one row), written by the sales settings window:
--   VALIDADEORCAMENTO      days a new quote stays valid
--   DESCONTO_VP_ITEM_ORC   'P': the quote's line discounts are percentages, else amounts
-- A column that another script of the schema added already is left as it is.
SET TERM ^ ;
EXECUTE BLOCK
AS
  DECLARE VARIABLE COLUNA VARCHAR(31);
  DECLARE VARIABLE TIPO VARCHAR(20);
BEGIN
  FOR SELECT C, T FROM (
        SELECT 'VALIDADEORCAMENTO' AS C, 'INTEGER' AS T FROM RDB$DATABASE
        UNION ALL SELECT 'DESCONTO_VP_ITEM_ORC', 'CHAR(1)' FROM RDB$DATABASE) INTO :COLUNA, :TIPO
  DO
    IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                    WHERE RDB$RELATION_NAME = 'CONFIGURACAO' AND TRIM(RDB$FIELD_NAME) = :COLUNA)) THEN
      EXECUTE STATEMENT 'ALTER TABLE CONFIGURACAO ADD ' || :COLUNA || ' ' || :TIPO;
END^
SET TERM ; ^
