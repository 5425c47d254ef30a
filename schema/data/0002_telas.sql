-- The search and look-up grids' columns for a new database. A screen key the shop has set up
-- already (any row of its own) is left alone.

insert into telas (tela, tabela, campo, campo_exibicao, largura, posicao, mascara, ok)
select 'CLIENTES', 'CLIENTES', c.campo, c.titulo, c.largura, c.posicao, c.mascara, 'SIM'
from (values
  ('id_cliente', 'Código', 7, 1, ''),
  ('nome', 'Nome/ Razão Social', 35, 2, ''),
  ('fantasia', 'Fantasia', 20, 3, ''),
  ('cpf', 'Cpf', 14, 4, ''),
  ('cgc', 'Cnpj', 18, 5, ''),
  ('telefone1', 'Fone 1', 14, 6, ''),
  ('endereco', 'Endereço', 30, 7, ''),
  ('numero', 'Nº', 6, 8, ''),
  ('bairro', 'Bairro', 20, 9, ''),
  ('cidade', 'Cidade', 20, 10, ''),
  ('uf', 'UF', 4, 11, '')
) as c (campo, titulo, largura, posicao, mascara)
where not exists (select 1 from telas t where t.tabela = 'CLIENTES');

insert into telas (tela, tabela, campo, campo_exibicao, largura, posicao, mascara, ok)
select 'CLIENTES_CONSULTA', 'CLIENTES_CONSULTA', c.campo, c.titulo, c.largura, c.posicao, c.mascara, 'SIM'
from (values
  ('id_cliente', 'Código', 7, 1, ''),
  ('nome', 'Nome/ Razão Social', 35, 2, ''),
  ('fantasia', 'Fantasia', 20, 3, ''),
  ('cpf', 'Cpf', 14, 4, ''),
  ('cgc', 'Cnpj', 18, 5, ''),
  ('telefone1', 'Fone 1', 14, 6, ''),
  ('cidade', 'Cidade', 20, 7, ''),
  ('uf', 'UF', 4, 8, '')
) as c (campo, titulo, largura, posicao, mascara)
where not exists (select 1 from telas t where t.tabela = 'CLIENTES_CONSULTA');

insert into telas (tela, tabela, campo, campo_exibicao, largura, posicao, mascara, ok)
select 'VENDEDORES', 'VENDEDORES', c.campo, c.titulo, c.largura, c.posicao, c.mascara, 'SIM'
from (values
  ('codigo', 'Código', 7, 1, ''),
  ('nome', 'Nome', 30, 2, ''),
  ('telefone', 'Telefone', 14, 3, ''),
  ('celular', 'Celular', 14, 4, ''),
  ('cidade', 'Cidade', 20, 5, ''),
  ('uf', 'UF', 4, 6, '')
) as c (campo, titulo, largura, posicao, mascara)
where not exists (select 1 from telas t where t.tabela = 'VENDEDORES');

insert into telas (tela, tabela, campo, campo_exibicao, largura, posicao, mascara, ok)
select 'REPRESENTACOES', 'REPRESENTACOES', c.campo, c.titulo, c.largura, c.posicao, c.mascara, 'SIM'
from (values
  ('codigo', 'Código', 7, 1, ''),
  ('razao_social', 'Razão Social', 30, 2, ''),
  ('telefone1', 'Telefone', 14, 3, ''),
  ('cidade', 'Cidade', 20, 4, ''),
  ('uf', 'UF', 4, 5, '')
) as c (campo, titulo, largura, posicao, mascara)
where not exists (select 1 from telas t where t.tabela = 'REPRESENTACOES');

insert into telas (tela, tabela, campo, campo_exibicao, largura, posicao, mascara, ok)
select 'TRANSPORTADORAS', 'TRANSPORTADORAS', c.campo, c.titulo, c.largura, c.posicao, c.mascara, 'SIM'
from (values
  ('razao_social', 'Razão Social', 30, 1, ''),
  ('nome_fantasia', 'Fantasia', 20, 2, ''),
  ('telefone1', 'Telefone', 14, 3, ''),
  ('cidade', 'Cidade', 20, 4, ''),
  ('uf', 'UF', 4, 5, '')
) as c (campo, titulo, largura, posicao, mascara)
where not exists (select 1 from telas t where t.tabela = 'TRANSPORTADORAS');

insert into telas (tela, tabela, campo, campo_exibicao, largura, posicao, mascara, ok)
select 'FORNECEDORES', 'FORNECEDORES', c.campo, c.titulo, c.largura, c.posicao, c.mascara, 'SIM'
from (values
  ('codigo', 'Código', 7, 1, ''),
  ('razao_social', 'Razão Social', 30, 2, ''),
  ('fantasia', 'Fantasia', 20, 3, ''),
  ('cgc', 'Cnpj', 18, 4, ''),
  ('telefone1', 'Telefone', 14, 5, ''),
  ('cidade', 'Cidade', 20, 6, ''),
  ('uf', 'UF', 4, 7, '')
) as c (campo, titulo, largura, posicao, mascara)
where not exists (select 1 from telas t where t.tabela = 'FORNECEDORES');

-- The product look-up: the order entry, telephone sales and service orders ("PRODUTOS_VENDA"),
-- the product register's search ("PRODUTOS"). Without rows the look-up shows no column at all.
insert into telas (tela, tabela, campo, campo_exibicao, largura, posicao, mascara, ok)
select 'PRODUTOS_VENDA', 'PRODUTOS_VENDA', c.campo, c.titulo, c.largura, c.posicao, c.mascara, 'SIM'
from (values
  ('codigo_produto', 'Código', 10, 1, ''),
  ('descricao', 'Descrição', 36, 2, ''),
  ('marca', 'Marca', 12, 3, ''),
  ('unidade_saida', 'Un.', 4, 4, ''),
  ('estoque', 'Estoque', 8, 5, ''),
  ('preco_varejo', 'Pr Varejo', 10, 6, '#,##0.00'),
  ('preco_atacado', 'Pr Atacado', 10, 7, '#,##0.00'),
  ('codigo_original', 'Código Original', 14, 8, ''),
  ('disposicao', 'Disposição', 10, 9, '')
) as c (campo, titulo, largura, posicao, mascara)
where not exists (select 1 from telas t where t.tabela = 'PRODUTOS_VENDA');

insert into telas (tela, tabela, campo, campo_exibicao, largura, posicao, mascara, ok)
select 'PRODUTOS', 'PRODUTOS', c.campo, c.titulo, c.largura, c.posicao, c.mascara, 'SIM'
from (values
  ('codigo_produto', 'Código', 10, 1, ''),
  ('descricao', 'Descrição', 36, 2, ''),
  ('marca', 'Marca', 12, 3, ''),
  ('estoque', 'Estoque', 8, 4, ''),
  ('preco_custo', 'Pr Custo', 10, 5, '#,##0.00'),
  ('preco_varejo', 'Pr Varejo', 10, 6, '#,##0.00'),
  ('preco_atacado', 'Pr Atacado', 10, 7, '#,##0.00'),
  ('codigo_original', 'Código Original', 14, 8, '')
) as c (campo, titulo, largura, posicao, mascara)
where not exists (select 1 from telas t where t.tabela = 'PRODUTOS');
