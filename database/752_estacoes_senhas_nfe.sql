-- Which workstation opens each stored NF-e settings password (CONFIGNFE's CERTIFICADO_SENHA,
-- PROXY_SENHA, EMAIL_SENHA): written when a workstation stores or opens it, with the verifier of the
-- key it is ciphered under (as CHAVENFE.VERIFICADOR). A workstation that cannot open a password is
-- told which one can; that one moves it to the shop's key when it first opens the settings under it.
CREATE TABLE ESTACAOSENHANFE (
  COLUNA       VARCHAR(31) NOT NULL,
  ESTACAO      VARCHAR(255) NOT NULL,
  VERIFICADOR  VARCHAR(64) NOT NULL,
  CONSTRAINT PK_ESTACAOSENHANFE PRIMARY KEY (COLUNA)
);
