-- A return belongs to the cash day it was saved on. When the sale's own day was already closed,
-- the return keeps what it took off that day's figures: the order's amount to pay (VENDAMENOS, the
-- sale dated DATAVENDA) and its note's value (NOTAMENOS, the note of the day DATANOTA). The closed
-- day's totals add them back, so it recomputes to what it closed with, and the return's own day
-- (DATACAIXA) takes them off its own. Empty for a return of a sale of the open day, which the
-- order's re-save posts on that day.
ALTER TABLE DEVOLUCAO
  ADD DATACAIXA   DATE,
  ADD DATAVENDA   DATE,
  ADD VENDAMENOS  NUMERIC(15,2),
  ADD DATANOTA    DATE,
  ADD NOTAMENOS   NUMERIC(15,2);
CREATE INDEX IDX_DEVOLUCAO_DATACAIXA ON DEVOLUCAO (DATACAIXA);
CREATE INDEX IDX_DEVOLUCAO_DATAVENDA ON DEVOLUCAO (DATAVENDA);
CREATE INDEX IDX_DEVOLUCAO_DATANOTA ON DEVOLUCAO (DATANOTA);
