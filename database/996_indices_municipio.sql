-- The municipalities are looked up by their official code (the NF-e, the base data's check for a
-- town the shop already has) and listed by state (the company and customer lookups join ESTADO by
-- CODUF).
CREATE INDEX IDX_MUNICIPIO_CODMUNICIPIO ON MUNICIPIO (CODMUNICIPIO);
CREATE INDEX IDX_MUNICIPIO_CODUF ON MUNICIPIO (CODUF);
