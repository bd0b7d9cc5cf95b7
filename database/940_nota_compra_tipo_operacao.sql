-- The operation type of a purchase invoice, which the operation-type register's delete check reads
-- (NOTACOMPRA.CDTIPOOP), where the invoice table lacks it.
EXECUTE PROCEDURE ADICIONA_COLUNA_AUSENTE ('NOTACOMPRA', 'CDTIPOOP', 'SMALLINT');
