-- The product picker searches a code by its beginning, as text ("12" finds 12, 120 to 129,
-- 1200 ...). An index on the code written as text serves that search; the condition must use the
-- same expression (the code joined to an empty text) for the engine to take it. The reference
-- number, also searched by its beginning, gets the index the description and the original number
-- already have.
CREATE INDEX IDX_PRODUTO_CODIGO_TEXTO ON PRODUTO COMPUTED BY (CDPRODUTO || '');
CREATE INDEX IDX_PRODUTO_NUMREFERENCIA ON PRODUTO (NUMREFERENCIA);
