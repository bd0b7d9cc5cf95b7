-- The next remittance file number of an assignor account of a bank other than 237 (empty: 1): each
-- bank's files carry their own growing number. A script of its own, so that a database made before it
-- gets the column at its next upgrade.
EXECUTE PROCEDURE ADICIONA_COLUNA_AUSENTE ('CEDENTEDUPLICATA', 'NUMSEQARQREMESSA', 'INTEGER');
