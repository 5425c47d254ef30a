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

-- The product look-up as the order entry and the counter open it.
insert into telas (tela, tabela, campo, campo_exibicao, largura, posicao, mascara, ok)
select 'PRODUTOS_VENDA', 'PRODUTOS_VENDA', c.campo, c.titulo, c.largura, c.posicao, c.mascara, 'SIM'
from (values
  ('codigo_produto', 'Código', 10, 1, ''),
  ('descricao', 'Descrição', 40, 2, ''),
  ('marca', 'Marca', 12, 3, ''),
  ('unidade_saida', 'Un.', 4, 4, ''),
  ('estoque', 'Estoque', 9, 5, '#,##0.###'),
  ('preco_varejo', 'Preço Varejo', 13, 6, '#,##0.00'),
  ('preco_atacado', 'Preço Atacado', 14, 7, '#,##0.00'),
  ('disposicao', 'Disposição', 11, 8, '')
) as c (campo, titulo, largura, posicao, mascara)
where not exists (select 1 from telas t where t.tabela = 'PRODUTOS_VENDA');

-- The product look-ups of purchasing (purchase orders, incoming invoices).
insert into telas (tela, tabela, campo, campo_exibicao, largura, posicao, mascara, ok)
select 'PRODUTOS_COMPRA', 'PRODUTOS_COMPRA', c.campo, c.titulo, c.largura, c.posicao, c.mascara, 'SIM'
from (values
  ('codigo_produto', 'Código', 10, 1, ''),
  ('descricao', 'Descrição', 34, 2, ''),
  ('marca', 'Marca', 12, 3, ''),
  ('unidade_entrada', 'Un.', 4, 4, ''),
  ('estoque', 'Estoque', 9, 5, '#,##0.###'),
  ('est_minimo', 'Est. Mínimo', 12, 6, '#,##0.###'),
  ('preco_custo', 'Preço Custo', 13, 7, '#,##0.00'),
  ('preco_varejo', 'Preço Varejo', 13, 8, '#,##0.00'),
  ('data_ultima_compra', 'Últ. Compra', 12, 9, ''),
  ('fornecedor', 'Últ. Fornecedor', 18, 10, '')
) as c (campo, titulo, largura, posicao, mascara)
where not exists (select 1 from telas t where t.tabela = 'PRODUTOS_COMPRA');

-- The product register's search page and the look-up opened from the register.
insert into telas (tela, tabela, campo, campo_exibicao, largura, posicao, mascara, ok)
select 'PRODUTOS', 'PRODUTOS', c.campo, c.titulo, c.largura, c.posicao, c.mascara, 'SIM'
from (values
  ('codigo_produto', 'Código', 10, 1, ''),
  ('descricao', 'Descrição', 40, 2, ''),
  ('marca', 'Marca', 12, 3, ''),
  ('estoque', 'Estoque', 9, 4, '#,##0.###'),
  ('preco_custo', 'Preço Custo', 13, 5, '#,##0.00'),
  ('preco_varejo', 'Preço Varejo', 13, 6, '#,##0.00'),
  ('preco_atacado', 'Preço Atacado', 14, 7, '#,##0.00')
) as c (campo, titulo, largura, posicao, mascara)
where not exists (select 1 from telas t where t.tabela = 'PRODUTOS');

-- The order entry's "Grade" page; this grid takes `largura` in pixels.
insert into telas (tela, tabela, campo, campo_exibicao, largura, posicao, mascara, ok)
select 'ATENDIMENTO_GRADE', 'ATENDIMENTO_GRADE', c.campo, c.titulo, c.largura, c.posicao, c.mascara, 'SIM'
from (values
  ('num_pedido', 'Pedido', 70, 1, ''),
  ('data_pedido', 'Data', 90, 2, ''),
  ('hora_pedido', 'Hora', 70, 3, ''),
  ('cliente', 'Cliente', 250, 4, ''),
  ('vendedor', 'Vendedor', 140, 5, ''),
  ('tipo_venda', 'Tipo', 110, 6, ''),
  ('situacao', 'Situação', 110, 7, ''),
  ('origem', 'Origem', 100, 8, ''),
  ('total_liquido', 'Total', 100, 9, '#,##0.00')
) as c (campo, titulo, largura, posicao, mascara)
where not exists (select 1 from telas t where t.tabela = 'ATENDIMENTO_GRADE');

-- The price maintenance list; this grid takes `largura` in pixels.
insert into telas (tela, tabela, campo, campo_exibicao, largura, posicao, mascara, ok)
select 'MANUTENCAO_PRECOS', 'MANUTENCAO_PRECOS', c.campo, c.titulo, c.largura, c.posicao, c.mascara, 'SIM'
from (values
  ('codigo_produto', 'Código', 90, 1, ''),
  ('descricao', 'Descrição', 220, 2, ''),
  ('marca', 'Marca', 100, 3, ''),
  ('estoque', 'Estoque', 70, 4, '#,##0.###'),
  ('preco_custo', 'Preço Custo', 85, 5, '#,##0.00'),
  ('markup_varejo', 'Markup Varejo', 100, 6, '#,##0.000'),
  ('preco_varejo', 'Preço Varejo', 85, 7, '#,##0.00'),
  ('desconto_varejo', 'Desc. Varejo', 90, 8, '0.00'),
  ('preco_varejo_liquido', 'Líq. Varejo', 85, 9, '#,##0.00'),
  ('markup_atacado', 'Markup Atacado', 100, 10, '#,##0.000'),
  ('preco_atacado', 'Preço Atacado', 85, 11, '#,##0.00'),
  ('desconto_atacado', 'Desc. Atacado', 90, 12, '0.00'),
  ('preco_atacado_liquido', 'Líq. Atacado', 85, 13, '#,##0.00'),
  ('disposicao', 'Disposição', 80, 14, '')
) as c (campo, titulo, largura, posicao, mascara)
where not exists (select 1 from telas t where t.tabela = 'MANUTENCAO_PRECOS');

-- The products to buy of the replenishment window; an empty mask takes the company's.
insert into telas (tela, tabela, campo, campo_exibicao, largura, posicao, mascara, ok)
select 'OC_GERACAO_PRODUTO', 'OC_GERACAO_PRODUTO', c.campo, c.titulo, c.largura, c.posicao, c.mascara, 'SIM'
from (values
  ('codigo_produto', 'Código', 10, 1, ''),
  ('descricao', 'Descrição', 28, 2, ''),
  ('marca', 'Marca', 10, 3, ''),
  ('unidade_entrada', 'Un.', 4, 4, ''),
  ('estoque', 'Estoque', 9, 5, ''),
  ('estoque_minimo', 'Est. Mínimo', 12, 6, ''),
  ('em_compra', 'Em Compra', 11, 7, ''),
  ('qtde', 'Movimento', 11, 8, ''),
  ('sugerida', 'Sugerida', 10, 9, ''),
  ('repor', 'Repor', 8, 10, ''),
  ('preco_custo', 'Preço Custo', 12, 11, ''),
  ('custo_total', 'Custo Total', 12, 12, ''),
  ('data_ult_compra', 'Últ. Compra', 12, 13, ''),
  ('fornecedor_ult_compra', 'Últ. Fornecedor', 16, 14, '')
) as c (campo, titulo, largura, posicao, mascara)
where not exists (select 1 from telas t where t.tabela = 'OC_GERACAO_PRODUTO');
