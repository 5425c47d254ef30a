-- The lines of the sale in progress at a point of sale, one row per line in the sale's order, so that a
-- scan writes its own line and not the whole sale again; the sale's header and its payment lines stay in
-- pdv_venda_aberta. Both go in the transaction that saves the sale.
create table pdv_venda_aberta_itens (
  id_usuario integer not null,
  posicao integer not null,
  conteudo text,
  primary key (id_usuario, posicao)
);
