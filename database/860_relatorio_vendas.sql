-- The totals of the sales report (RELSOMAOSPEDIDO, a work table private to each connection) per
-- salesman ('F': one row per FUNCIONARIO.NOME) or per payment form ('P': one row per
-- FORMAPAG.DESCRICAO) over the documents the report lists: the closed sales orders of the period
-- that were not returned in full and the closed service orders of the period, each with its
-- VALORCDESC. The rows this connection wrote before are replaced.
SET TERM ^ ;
CREATE PROCEDURE PROC_RELSOMAOSPEDIDO (PNOMETABELA CHAR(1), PDTINICIAL DATE, PDTFINAL DATE)
AS
  DECLARE VARIABLE VDESCRICAO VARCHAR(60);
  DECLARE VARIABLE VVALOR NUMERIC(15,2);
  DECLARE VARIABLE VN INTEGER = 0;
BEGIN
  DELETE FROM RELSOMAOSPEDIDO;
  -- The documents are summed per key first (salesman or payment form), and the few sums then take
  -- their names: one look-up per key instead of one per document.
  FOR SELECT IIF(:PNOMETABELA = 'F', F.NOME, FP.DESCRICAO) AS DESCRICAO, SUM(S.VALOR)
        FROM (SELECT IIF(:PNOMETABELA = 'F', P.CDFUNC, P.CDFORMAPAG) AS CHAVE, SUM(P.VALORCDESC) AS VALOR
                FROM PEDIDOVENDA P
               WHERE P.DATA BETWEEN :PDTINICIAL AND :PDTFINAL AND P.EFETIVADO = 'S'
                 AND (P.DEVOLVIDO IS NULL OR P.DEVOLVIDO <> 'S')
               GROUP BY 1
              UNION ALL
              SELECT IIF(:PNOMETABELA = 'F', O.CDFUNC, O.CDFORMAPAG), SUM(O.VALORCDESC)
                FROM ORDEMSERVICO O
               WHERE O.DATA BETWEEN :PDTINICIAL AND :PDTFINAL AND O.EFETIVADO = 'S'
               GROUP BY 1) S
        LEFT JOIN FUNCIONARIO F ON :PNOMETABELA = 'F' AND F.CDFUNC = S.CHAVE
        LEFT JOIN FORMAPAG FP ON :PNOMETABELA <> 'F' AND FP.CDFORMAPAG = S.CHAVE
       GROUP BY 1
      INTO :VDESCRICAO, :VVALOR
  DO
  BEGIN
    VN = VN + 1;
    INSERT INTO RELSOMAOSPEDIDO (CDRELSOMAOSPEDIDO, DESCRICAO, VALOR)
    VALUES (:VN, :VDESCRICAO, COALESCE(:VVALOR, 0));
  END
END^
SET TERM ; ^
