-- The search as the user types reads the first rows of the order it shows (description or code, then the
-- product), from where the text typed so far found its first row, and stops there.
create index produtos_descricao_ordem_idx on produtos (descricao, id_produto);
create index produtos_codigo_produto_ordem_idx on produtos (codigo_produto, id_produto);
