-- The words of each product's texts (the description, and the description followed by the application, split
-- at the blanks), each beside the description and the product, so the search as the user types finds the
-- first rows of a word in the description's order by reading only that word's rows; and every word once, to
-- find the words a typed one lies in. `schema/data/0006_pesquisa_palavras.sql` keeps them by triggers.
create table produtos_palavras (
  palavra text not null,
  descricao varchar(150),
  id_produto integer not null
);
create index produtos_palavras_ordem_idx on produtos_palavras (palavra, descricao, id_produto);
create index produtos_palavras_produto_idx on produtos_palavras (id_produto);

create table produtos_vocabulario (
  palavra text not null,
  primary key (palavra)
);
create index produtos_vocabulario_trgm_idx on produtos_vocabulario using gin (palavra gin_trgm_ops);
