-- The receipt window finds open notes by the beginning of their order or service-order number,
-- open duplicates by the beginning of theirs, and customers by the beginning of their code. An
-- index serves each search; a number held as an integer is indexed as text (the number joined to
-- an empty text), the same expression the search uses.
CREATE INDEX IDX_NOTA_PEDIDO_TEXTO ON NOTA COMPUTED BY (CDPEDIDOVENDA || '');
CREATE INDEX IDX_NOTA_NUMEROOS ON NOTA (NUMEROOS);
CREATE INDEX IDX_DUPLICATADAFATURA_NUMERO ON DUPLICATADAFATURA (NUMDUPLICATA);
CREATE INDEX IDX_CLIENTE_CODIGO_TEXTO ON CLIENTE COMPUTED BY (CDCLIENTE || '');
