-- What the registers say exists once, kept by the database: two workstations adding the same thing at
-- the same moment get one row and one message. Rows already stored that repeat a key are listed by the
-- structure update and the key waits until they are corrected.

-- A tax classification by its NCM (an empty one may repeat).
create unique index classificacao_fiscal_ncm_unico on classificacao_fiscal (classificacao) where classificacao <> '';
