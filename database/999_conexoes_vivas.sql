-- The connections that have stock moved for typed lines not yet stored (ESTOQUEPENDENTE). Such a
-- connection writes its row here and keeps it locked, in a transaction it holds open, for as long as
-- it has such moves; the server ends that transaction with the connection, however the connection
-- ends. Another workstation that finds moves of a connection asks whether it is alive by trying to
-- remove its row without waiting: a lock conflict means the connection is alive and its lines are
-- still being typed; a row removed (or none) means the connection is gone, and its moves are given
-- back. Any database user can ask this, where the server's monitoring tables show an ordinary user
-- only its own connections.
CREATE TABLE CONEXAOVIVA (
  CONEXAO BIGINT NOT NULL,
  ESTACAO VARCHAR(60),
  MOMENTO TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_CONEXAOVIVA PRIMARY KEY (CONEXAO)
);
