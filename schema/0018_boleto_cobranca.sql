-- Boleto collection: the log of remittance and return files, what each processed return file
-- applied (so that its undo reverses exactly that), and the per-bank counters of boleto numbers
-- and remittance file sequences.

create table boletos_log (
  id_boleto_log serial primary key,
  data date,
  usuario varchar(40),
  hora time,
  tipo varchar(10),
  obs text,
  status varchar(20),
  arquivo text,
  nome_arquivo varchar(60),
  -- SHA-256 of a return file's content: a file is recognised by it, whatever its name
  hash_arquivo varchar(64),
  -- the bank account of a remittance file
  id_banco integer,
  sequencia integer
);
create index boletos_log_data_idx on boletos_log (data);
create unique index boletos_log_hash_idx on boletos_log (hash_arquivo);

-- One row per title a processed return file changed, with the values before and after.
create table boletos_retorno_aplicado (
  id_boleto_retorno_aplicado serial primary key,
  id_boleto_log integer not null,
  id_contas_receber integer not null,
  boleto_antes varchar(20),
  valor_pago_antes numeric(15,2),
  data_pagamento_antes date,
  data_liquidacao_antes date,
  boleto_depois varchar(20),
  valor_pago_depois numeric(15,2),
  data_pagamento_depois date,
  data_liquidacao_depois date,
  -- the cash entry the settlement wrote, if any
  id_caixa integer
);
create index boletos_retorno_aplicado_log_idx on boletos_retorno_aplicado (id_boleto_log);

-- The last boleto number and remittance sequence given per bank account; taken under the row's lock.
create table boletos_contadores (
  id_banco integer primary key,
  ultimo_nosso_numero bigint,
  ultima_remessa integer
);
