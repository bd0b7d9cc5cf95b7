-- The origin of the goods (0 national, 1 imported directly, 2 foreign bought in the country, up to
-- 8) kept beside the tax situation's code: a code of the normal regime carries it as its first
-- digit (origin + ICMS CST), a CSOSN of the Simples Nacional does not (its three digits are the
-- CSOSN alone), so a CSOSN row says its goods' origin here. Empty: national goods for a CSOSN, the
-- first digit for a CST.
ALTER TABLE SITTRIBUTARIA ADD ORIGEM CHAR(1);
