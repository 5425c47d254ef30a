-- Incoming invoices: the instalments of a supplier invoice.
create table nf_entrada_faturas (
  id_nf_entrada_fatura serial primary key,
  id_nf_entrada integer,
  ndup varchar(20),
  dvenc date,
  vdup numeric(15,2)
);
create index nf_entrada_faturas_nf_idx on nf_entrada_faturas (id_nf_entrada);
