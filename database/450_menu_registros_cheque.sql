-- The main-menu items of the return-reason and group-interest registers (Cadastros > Financeiro)
-- in the catalogue of the menu rights, in the finance area of the side-bar profiles.
INSERT INTO PERMITEACESSO (MENU, VISIVEL, GRUPO, GRUPO1, GRUPO2, GRUPO3) VALUES ('CadastrodeAlinea', 'S', 'FI',NULL,NULL,NULL);
INSERT INTO PERMITEACESSO (MENU, VISIVEL, GRUPO, GRUPO1, GRUPO2, GRUPO3) VALUES ('CadastrodeJuros1', 'S', 'FI',NULL,NULL,NULL);
