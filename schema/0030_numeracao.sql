-- The numbering of fiscal documents: one counter row per model and series, taken under its row lock
-- for as long as the transaction that gives the number out lasts, so a number costs the same with ten
-- used numbers as with a million and two workstations never get the same one.

-- The highest number given out of each model ('55' NF-e, '65' NFC-e, 'RPS' service invoices) and series.
create table numeracao_documentos (
  modelo varchar(4) not null,
  serie integer not null,
  ultimo integer not null,
  primary key (modelo, serie)
);

-- Numbers apart from the counter's run: voided at the tax authority ('INUTILIZADA', never given out; those
-- ahead of the counter are stepped over) and numbers given back ('LIBERADA', given out again first).
create table numeracao_documentos_numeros (
  modelo varchar(4) not null,
  serie integer not null,
  numero integer not null,
  situacao varchar(20) not null,
  data_hora timestamp default current_timestamp,
  primary key (modelo, serie, numero)
);

-- The number each outgoing invoice was given: an invoice keeps it through every attempt to send it.
create table nf_saida_numeracao (
  id_nf_saida integer primary key,
  modelo varchar(2) not null,
  serie integer not null,
  nnf integer not null,
  data_hora timestamp default current_timestamp
);
create unique index nf_saida_numeracao_numero_idx on nf_saida_numeracao (modelo, serie, nnf);
