-- The order lists show the newest orders first (ORDER BY CDPEDIDOVENDA DESC): a descending index on
-- the number lets the engine hand their first screen over without sorting every order listed.
CREATE DESCENDING INDEX IDX_PEDIDOVENDA_NUMERO_DESC ON PEDIDOVENDA (CDPEDIDOVENDA);
