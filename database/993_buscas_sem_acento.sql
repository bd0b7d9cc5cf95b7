-- Names and descriptions are searched without regard to case or accents: "pao" finds
-- "PÃO DE FORMA INTEGRAL", "JOSE" finds "JOSÉ", as cashiers type them. The searched columns take
-- the Brazilian collation of the database's character set (PT_BR of ISO8859_1), which compares
-- letters without case and accents; the columns' own indexes are rebuilt in it, so a search by the
-- beginning of the text (STARTING WITH, LIKE 'text%') is still served by them. Sorting by these
-- columns follows the same rule ("JOSÉ" beside "JOSE").
--
-- Firebird 3 changes a column's collation only by giving it a domain that carries one: a domain
-- BUSCA_<n> (VARCHAR(n) COLLATE PT_BR) for each length in use, and each column takes the domain of
-- its own length, keeping its values, its NOT NULL and its default. A column missing from the
-- database, or already compared this way, is left alone, so the script may run again.
SET TERM ^ ;

-- Each column in the domain of its length (the domain made when it is the first of that length);
-- its index is rebuilt in the new collation.
EXECUTE BLOCK
AS
  DECLARE VARIABLE TABELA VARCHAR(31);
  DECLARE VARIABLE COLUNA VARCHAR(31);
  DECLARE VARIABLE TAMANHO INTEGER;
  DECLARE VARIABLE PT_BR INTEGER;
BEGIN
  SELECT RDB$COLLATION_ID FROM RDB$COLLATIONS C JOIN RDB$CHARACTER_SETS S
    ON S.RDB$CHARACTER_SET_ID = C.RDB$CHARACTER_SET_ID
    WHERE C.RDB$COLLATION_NAME = 'PT_BR' AND S.RDB$CHARACTER_SET_NAME = 'ISO8859_1' INTO :PT_BR;
  FOR SELECT L.T, L.C, F.RDB$CHARACTER_LENGTH
      FROM (SELECT 'PRODUTO' T, 'DESCRICAO' C FROM RDB$DATABASE
            UNION ALL SELECT 'CLIENTE', 'NOME' FROM RDB$DATABASE
            UNION ALL SELECT 'CLIENTE', 'NOMEFANTASIA' FROM RDB$DATABASE
            UNION ALL SELECT 'CLIENTE', 'APELIDO' FROM RDB$DATABASE
            UNION ALL SELECT 'FORNECEDOR', 'NOME' FROM RDB$DATABASE
            UNION ALL SELECT 'FORNECEDOR', 'RAZAOSOCIAL' FROM RDB$DATABASE
            UNION ALL SELECT 'TRANSPORTADORA', 'NOME' FROM RDB$DATABASE
            UNION ALL SELECT 'SERVICO', 'DESCRICAO' FROM RDB$DATABASE
            UNION ALL SELECT 'FUNCIONARIO', 'NOME' FROM RDB$DATABASE) L
      JOIN RDB$RELATION_FIELDS R ON TRIM(R.RDB$RELATION_NAME) = L.T AND TRIM(R.RDB$FIELD_NAME) = L.C
      JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE
      WHERE F.RDB$FIELD_TYPE = 37 AND COALESCE(R.RDB$COLLATION_ID, F.RDB$COLLATION_ID, 0) <> :PT_BR
      INTO :TABELA, :COLUNA, :TAMANHO
  DO
  BEGIN
    IF (NOT EXISTS (SELECT 1 FROM RDB$FIELDS D WHERE TRIM(D.RDB$FIELD_NAME) = 'BUSCA_' || :TAMANHO)) THEN
      EXECUTE STATEMENT 'CREATE DOMAIN BUSCA_' || :TAMANHO || ' AS VARCHAR(' || :TAMANHO || ') COLLATE PT_BR';
    EXECUTE STATEMENT 'ALTER TABLE ' || TRIM(:TABELA) || ' ALTER ' || TRIM(:COLUNA) || ' TYPE BUSCA_' || :TAMANHO;
  END
END^

SET TERM ; ^
