-- Who may log in and what each may see and authorise: the user groups, the users, the menu rights
-- of each group, the catalogue of the menu items that take part in the rights, the actions a
-- supervisor may authorise and who may authorise each, and the history of the authorisations.

CREATE TABLE GRUPO (
  CDGRUPO    INTEGER NOT NULL,
  DESCRICAO  VARCHAR(50),
  CONSTRAINT PK_GRUPO PRIMARY KEY (CDGRUPO)
);

-- The passwords are salted hashes written with their scheme and parameters
-- ("pbkdf2-sha256$<iterations>$<salt>$<key>"), never the typed text.
CREATE TABLE USUARIO (
  CDUSUARIO         INTEGER NOT NULL,
  CDGRUPO           INTEGER,
  NOME              VARCHAR(50),
  -- in capitals; a user is found by its login alone and then its password is checked
  LOGIN             VARCHAR(10),
  SENHA             VARCHAR(128),
  MASTER            CHAR(1),
  HABILITADO        CHAR(1),
  SETOR             VARCHAR(30),
  VERAVISO          CHAR(1),
  -- the employee the user acts as (the salesman of its documents); empty when none
  CDFUNC            INTEGER,
  CDSKIN            SMALLINT,
  -- the personal supervisor password and whether it is active
  SUPERSENHA        VARCHAR(128),
  ATIVASUPERSENHA   CHAR(1),
  ACESSAPDV         CHAR(1),
  ACESSAFINANCEIRO  CHAR(1),
  CONSTRAINT PK_USUARIO PRIMARY KEY (CDUSUARIO),
  CONSTRAINT FK_USUARIO_GRUPO FOREIGN KEY (CDGRUPO) REFERENCES GRUPO (CDGRUPO)
);
CREATE INDEX IDX_USUARIO_LOGIN ON USUARIO (LOGIN);

-- The menu rights: one row per group and main-menu item (the item's component name). A group's
-- rows stay when the group is deleted.
CREATE TABLE CONFIGACESSO (
  CDGRUPO  INTEGER NOT NULL,
  MENU     VARCHAR(100) NOT NULL,
  VISIVEL  CHAR(1),
  CONSTRAINT PK_CONFIGACESSO PRIMARY KEY (CDGRUPO, MENU)
);

-- The menu items that take part in the rights (VISIVEL 'S') and the work areas each belongs to:
-- "VE" sales, "ES" stock, "FI" finance, "FU" staff, "GE" management; "TD" in GRUPO: every area.
CREATE TABLE PERMITEACESSO (
  MENU     VARCHAR(100) NOT NULL,
  VISIVEL  CHAR(1),
  GRUPO    CHAR(2),
  GRUPO1   CHAR(2),
  GRUPO2   CHAR(2),
  GRUPO3   CHAR(2),
  CONSTRAINT PK_PERMITEACESSO PRIMARY KEY (MENU)
);

-- The operations that need a supervisor's authorisation.
CREATE TABLE ACAOSUPERSENHA (
  CDACAO        INTEGER NOT NULL,
  ACAO          VARCHAR(100),
  -- 'S': offered in the user register
  ATIVO         CHAR(1),
  MODULO        VARCHAR(200),
  FORMS_USADOS  VARCHAR(150),
  CONSTRAINT PK_ACAOSUPERSENHA PRIMARY KEY (CDACAO)
);

-- Which actions each user may authorise with its supervisor password (PERMITE 'S').
CREATE TABLE USUARIOSUPERSENHA (
  CDUSUARIO  INTEGER NOT NULL,
  CDACAO     INTEGER NOT NULL,
  PERMITE    CHAR(1),
  CONSTRAINT PK_USUARIOSUPERSENHA PRIMARY KEY (CDUSUARIO, CDACAO),
  CONSTRAINT FK_USUARIOSUPERSENHA_USUARIO FOREIGN KEY (CDUSUARIO) REFERENCES USUARIO (CDUSUARIO)
    ON DELETE CASCADE
);

-- Every authorisation given through the supervisor gate: who authorised (not the working user),
-- when, the action and the caller's description of the case. The rows stay when the user goes.
CREATE TABLE HISTORICOACESSO (
  CDHISTORICOACESSO  INTEGER NOT NULL,
  CDUSUARIO          INTEGER,
  DATA               TIMESTAMP,
  ACAO               VARCHAR(150),
  OBS                VARCHAR(200),
  APAGAR             CHAR(1),
  CONSTRAINT PK_HISTORICOACESSO PRIMARY KEY (CDHISTORICOACESSO)
);
CREATE INDEX IDX_HISTORICOACESSO_DATA ON HISTORICOACESSO (DATA);

CREATE GENERATOR GEN_HISTORICOACESSO_ID;

-- The key of a history row is given by the database on insert.
SET TERM ^ ;
CREATE TRIGGER HISTORICOACESSO_BI FOR HISTORICOACESSO
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.CDHISTORICOACESSO IS NULL) THEN
    NEW.CDHISTORICOACESSO = GEN_ID(GEN_HISTORICOACESSO_ID, 1);
END^

SET TERM ; ^
