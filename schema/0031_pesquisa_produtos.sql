-- The indexes of the product look-up's word-anywhere filters (trigrams) and of the point of sale's
-- code reading (the barcode as the screen compares it: left-padded to 18 digits, and right-padded
-- to the 6 digits of a scale label's key). The expressions are written as the searches write them,
-- so the server can use them.

create extension if not exists pg_trgm;

create index produtos_descricao_trgm_idx on produtos using gin ((coalesce(descricao, '')) gin_trgm_ops);
create index produtos_descricao_aplicacao_trgm_idx on produtos
  using gin ((coalesce(descricao, '') || coalesce(aplicacao, '')) gin_trgm_ops);
create index produtos_codigo_produto_trgm_idx on produtos using gin (codigo_produto gin_trgm_ops);
create index produtos_codigo_original_trgm_idx on produtos using gin ((codigo_original::text) gin_trgm_ops);
create index produtos_codigo_barras_trgm_idx on produtos_codigo_barras using gin (codigo_barras gin_trgm_ops);
create index fornec_itens_estoque_trgm_idx on fornec_itens_estoque using gin ((codigo_prod_fornec::text) gin_trgm_ops);
create index estoque_disposicao_trgm_idx on estoque using gin (disposicao gin_trgm_ops);

create index produtos_codigo_barras_lpad_idx on produtos_codigo_barras (lpad(codigo_barras, 18, '0'));
create index produtos_codigo_barras_rpad_idx on produtos_codigo_barras (rpad(codigo_barras, 6, '0'));

