-- Invoicing: numbers handed out to invoices and voided numbers, referenced documents, and the
-- warranty and return records supplier invoices are built from.

-- Every number given to an NF-e (model 55) or NFC-e (65): reserved for an invoice, or voided.
-- The unique index is what keeps two workstations from issuing the same number.
create table nf_saida_numeros (
  id_nf_saida_numero serial primary key,
  modelo varchar(2) not null,
  nnf integer not null,
  id_nf_saida integer,
  situacao varchar(20),
  data_hora timestamp default current_timestamp
);
create unique index nf_saida_numeros_modelo_nnf_idx on nf_saida_numeros (modelo, nnf);
create index nf_saida_numeros_nf_idx on nf_saida_numeros (id_nf_saida);

create table nf_saida_referenciadas (
  id_nf_saida_referenciada serial primary key,
  id_nf_saida integer,
  chave varchar(44)
);
create index nf_saida_referenciadas_nf_idx on nf_saida_referenciadas (id_nf_saida);

create table garantias (
  id_garantia serial primary key,
  id_fornecedor integer,
  id_transportadora integer,
  frete varchar(50),
  obs text,
  comprador varchar(40),
  situacao varchar(20),
  tipo varchar(20),
  data date,
  previsao_recebimento date,
  hora time,
  data_recebimento date,
  total numeric(15,2)
);
