-- Employees and their job functions: the salesman of the sales documents, the mechanic of the
-- service orders, payroll, commissions and the shortcut bar of the main window (shown to a
-- salesman still employed). Required values are checked by the registers: the user register
-- inserts employees with only the code and the name.

CREATE TABLE FUNCAO (
  CDFUNCAO  SMALLINT NOT NULL,
  FUNCAO    VARCHAR(25),
  SALARIO   NUMERIC(15,2),
  -- 'VE' salesman, 'ME' mechanic, 'OU' others
  TIPO      CHAR(2),
  CONSTRAINT PK_FUNCAO PRIMARY KEY (CDFUNCAO)
);

CREATE TABLE FUNCIONARIO (
  CDFUNC                INTEGER NOT NULL,
  CDFUNCAO              INTEGER,
  NOME                  VARCHAR(50),
  APELIDO               VARCHAR(30),
  ENDERECO              VARCHAR(60),
  BAIRRO                VARCHAR(25),
  CIDADE                VARCHAR(35),
  UF                    VARCHAR(2),
  CEP                   VARCHAR(8),
  FONE                  VARCHAR(10),
  CELULAR               VARCHAR(10),
  EMAIL                 VARCHAR(40),
  NUMCNH                VARCHAR(12),
  CPF                   VARCHAR(11),
  RG                    VARCHAR(12),
  UF_RG                 VARCHAR(2),
  CARTEIRAPROFISSIONAL  VARCHAR(13),
  SERIECARTEIRA         VARCHAR(8),
  DTNASCIMENTO          DATE,
  DTADMISSAO            DATE,
  DTREGISTRO            DATE,
  -- empty while the employee works here
  DTDEMISSAO            DATE,
  -- 'AS' salaried, 'CO' on commission, 'AC' both
  TIPOFUNC              CHAR(2),
  QUANTSALFAM           SMALLINT,
  QUANTVALETRANS        SMALLINT,
  VALORVALE             NUMERIC(15,2),
  VALORVALETRANS        NUMERIC(15,2),
  QUANTSALCARTEIRA      NUMERIC(15,3),
  CDCOMISSAO            SMALLINT,
  DEBITO                NUMERIC(15,2),
  TOTCOMISSAO           NUMERIC(15,2),
  COMISSAOAPAGAR        NUMERIC(15,2),
  DTULTIMOPGTOCOMISSAO  DATE,
  DIASTRAB              NUMERIC(15,0),
  ENTRAFOLHA            CHAR(1),
  PAGO                  CHAR(1),
  MONTAVALE             CHAR(1),
  DTINICIOFERIAS        DATE,
  DTVENCFERIAS          DATE,
  DTINICIO13            DATE,
  CDEXPEDIENTE          INTEGER,
  CONSTRAINT PK_FUNCIONARIO PRIMARY KEY (CDFUNC)
);
CREATE INDEX IDX_FUNCIONARIO_CDFUNCAO ON FUNCIONARIO (CDFUNCAO);
