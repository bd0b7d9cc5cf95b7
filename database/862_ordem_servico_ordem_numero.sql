-- The service-order print list shows the newest orders first (ORDER BY CDORDEMSERVICO DESC): a
-- descending index on the number lets the engine hand its first screen over without sorting every
-- order listed.
CREATE DESCENDING INDEX IDX_ORDEMSERVICO_NUMERO_DESC ON ORDEMSERVICO (CDORDEMSERVICO);
