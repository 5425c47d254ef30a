-- Cost analysis of incoming invoices: the cost and average cost a stock row had before an
-- analysis changed them, one row per invoice, product and brand, written in the row's own
-- transaction, so that an analysis run again after a partial failure starts from them.
create table analise_custo_itens (
  id_analise_custo_item serial primary key,
  id_nf_entrada integer not null,
  id_produto integer not null,
  codigo_marca integer not null,
  preco_custo_anterior numeric(15,4),
  custo_medio_anterior numeric(15,4),
  preco_custo numeric(15,4),
  custo_medio numeric(15,4),
  data date,
  hora time
);
create unique index analise_custo_itens_chave_idx on analise_custo_itens (id_nf_entrada, id_produto, codigo_marca);
