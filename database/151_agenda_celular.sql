-- The telephone book keeps the 11 digits of a mobile (area code and nine digits) as well as the
-- 10 of a fixed line.

ALTER TABLE AGENDA ALTER COLUMN TELEFONE TYPE VARCHAR(11);
ALTER TABLE AGENDA ALTER COLUMN TELEFONE1 TYPE VARCHAR(11);
ALTER TABLE AGENDA ALTER COLUMN CELULAR TYPE VARCHAR(11);
