-- The log the online store's own synchronisation program writes: one row per attempt at a record.
-- The program reads it only; `id` is the record's key as text (a product's id for "PRODUTO").
create table logs_sincronizacao (
  id_log serial primary key,
  id varchar(40),
  tipo varchar(30),
  data timestamp,
  status varchar(30),
  erro text
);
create index logs_sincronizacao_registro_idx on logs_sincronizacao (id, tipo, data);
create index logs_sincronizacao_data_idx on logs_sincronizacao (data);
