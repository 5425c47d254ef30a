-- Commission per product, removed with the product by the bulk deletion.
create table comissao_produto (
  id_comissao_produto serial primary key,
  id_produto integer,
  comissao numeric(9,4)
);
create index comissao_produto_produto_idx on comissao_produto (id_produto);
