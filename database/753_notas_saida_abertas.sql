-- The invoices a workstation's invoice window has made and holds open: each new invoice is noted
-- with the connection that made it, in the unit that takes its number. When that connection is
-- gone (the program ended or died) and the invoice is still empty (no line, no customer, no total,
-- nothing printed, signed or sent, no bill and no order), the next start removes it and gives its
-- number back, so a crash leaves no gap to void with the authority. No foreign key: a row whose
-- invoice was discarded meanwhile is only dropped.
CREATE TABLE NOTASAIDAABERTA (
  CDNOTASAIDA  INTEGER NOT NULL,
  CONEXAO      BIGINT NOT NULL,
  CONSTRAINT PK_NOTASAIDAABERTA PRIMARY KEY (CDNOTASAIDA)
);
