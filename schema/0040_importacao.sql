-- The old system's codes kept on the rows its import brought over (`cod_ant`), by which a later
-- routine or a second run finds them: indexed, because every imported row looks its references up by them.
create index clientes_cod_ant_idx on clientes (cod_ant);
create index fornecedores_cod_ant_idx on fornecedores (cod_ant);
create index produtos_cod_ant_idx on produtos (cod_ant);
create index pedidos_cod_ant_idx on pedidos (cod_ant);
create index vendedores_cod_ant_idx on vendedores (cod_ant);
create index contas_receber_cod_ant_idx on contas_receber (cod_ant);
create index contas_pagar_cod_ant_idx on contas_pagar (cod_ant);
create index estoque_movimentacao_cod_ant_idx on estoque_movimentacao (cod_ant);
create index caixa_cod_ant_idx on caixa (cod_ant);
create index os_cod_ant_idx on os (cod_ant);
