-- The shop's key of the NF-e settings passwords (CONFIGNFE's certificate, proxy and e-mail
-- passwords), kept where every workstation reaches it. CHAVE is the key wrapped with AES-256-GCM
-- under a key derived (PBKDF2-HMAC-SHA256 over SAL, base64, with ITERACOES) from the shop's NF-e
-- password, which is stored nowhere; VERIFICADOR (an HMAC of a fixed text under the key) tells a
-- workstation whether the key it holds is the shop's. One row, CDCHAVE 1.
CREATE TABLE CHAVENFE (
  CDCHAVE      SMALLINT NOT NULL,
  SAL          VARCHAR(64) NOT NULL,
  ITERACOES    INTEGER NOT NULL,
  CHAVE        VARCHAR(200) NOT NULL,
  VERIFICADOR  VARCHAR(64) NOT NULL,
  CONSTRAINT PK_CHAVENFE PRIMARY KEY (CDCHAVE)
);
