-- The receivables offered for billing: goods receivables (of sales orders and of the goods of
-- service orders) that are not paid, of every customer and bill; the bill's picker narrows them to
-- its customer and to those free or already in its bill.
CREATE OR ALTER VIEW NOTAS_A_FATURAR (CDPEDIDOVENDA, CDORDEMSERVICO, CDNOTA, CDCLIENTE, CDFATURA, PAGO, VALOR,
                                      DTNOTA, NUMNOTA, MONTA, VALORTOTALBRUTO, DESCONTOGERAL, TERCEIRO, CDPRAZO,
                                      NUMEROOS)
AS
SELECT N.CDPEDIDOVENDA, N.CDORDEMSERVICO, N.CDNOTA, N.CDCLIENTE, N.CDFATURA, N.PAGO, N.VALOR, N.DTNOTA,
       N.NUMNOTA, N.MONTA, N.VALORTOTALBRUTO, N.DESCONTOGERAL, N.TERCEIRO, N.CDPRAZO, N.NUMEROOS
  FROM NOTA N
 WHERE COALESCE(N.PROD_OU_SERV, 'P') = 'P'
   AND COALESCE(N.PAGO, 'N') <> 'S';
