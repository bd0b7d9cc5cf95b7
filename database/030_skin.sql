-- Colour themes. Colours are texts of 9 characters in the notation of the form library: a colour
-- name (clWhite) or a number, hexadecimal with a leading '$', in blue-green-red order.

CREATE TABLE SKIN (
  CDSKIN                SMALLINT NOT NULL,
  TEMA                  VARCHAR(15),
  ESCURO                VARCHAR(9),
  CLARO                 VARCHAR(9),
  MEDIO                 VARCHAR(9),
  TITULOGRID            VARCHAR(9),
  TEXTOGRID             VARCHAR(9),
  LINHA_ATIVA_GRID      VARCHAR(9),
  LINHA_ALTERNADA_GRID  VARCHAR(9),
  LABELS                VARCHAR(9),
  CONSTRAINT PK_SKIN PRIMARY KEY (CDSKIN)
);

-- The theme of the start-up: steel blue forms, pale blue panels and grids.
INSERT INTO SKIN (CDSKIN, TEMA, ESCURO, CLARO, MEDIO, TITULOGRID, TEXTOGRID, LINHA_ATIVA_GRID,
  LINHA_ALTERNADA_GRID, LABELS)
VALUES (1, 'AZUL', '$00B48246', '$00FAF0E6', '$00DEC4B0', 'clWhite', 'clBlack', '$00FFE5CC',
  '$00FCF6F0', 'clNavy');
