-- Products, stock, orders, cash entries and titles: the columns the shell and registers use.

create table produtos (
  id_produto serial primary key,
  codigo_produto varchar(20),
  descricao varchar(150),
  aplicacao text,
  codigo_original char(20),
  codigo_grupo1 integer,
  codigo_grupo2 integer,
  codigo_grupo3 integer,
  ncm varchar(11),
  tabela_sit_tributaria char(3),
  cclasstrib varchar(8),
  tabela_icm integer,
  tabela_red_base_calc integer,
  unidade_entrada integer,
  multiplo_entrada integer,
  unidade_saida integer,
  descricao_reduzida char(20),
  local_estoque char(11),
  codigo_reduzido varchar(7),
  paga_comissao varchar(3),
  peso_liquido numeric(15,4),
  peso_bruto numeric(15,4),
  largura numeric(15,4),
  altura numeric(15,4),
  comprimento numeric(15,4),
  gera_nf varchar(3),
  cod_ant varchar(20),
  diametro varchar(25),
  tabela_clas_fiscal integer
);
create index produtos_codigo_produto_idx on produtos (codigo_produto);
create index produtos_descricao_idx on produtos (descricao);
create index produtos_ncm_idx on produtos (ncm);
create index produtos_grupo1_idx on produtos (codigo_grupo1);
create index produtos_grupo2_idx on produtos (codigo_grupo2);
create index produtos_grupo3_idx on produtos (codigo_grupo3);

-- One stock row per product and brand.
create table estoque (
  codigo integer not null,
  codigo_marca integer not null,
  estoque numeric(15,4),
  est_deposito numeric(15,4),
  estoque_oferta numeric(15,4),
  preco_custo numeric(15,4),
  custo_medio numeric(15,4),
  preco_varejo numeric(15,4),
  preco_atacado numeric(15,4),
  markup_varejo numeric(9,4),
  markup_atacado numeric(9,4),
  desconto_varejo numeric(9,4),
  desconto_atacado numeric(9,4),
  qtde_desconto numeric(15,4),
  atualizadoc date,
  atualizadov date,
  atualizadoa date,
  est_minimo numeric(15,4),
  ponto_reposicao numeric(15,4),
  data_ultima_compra date,
  qtd_comprada numeric(15,4),
  preco_compra numeric(15,4),
  codigo_fornec_ult_compra integer,
  codigo_fabrica char(20),
  disposicao varchar(11),
  origem varchar(1),
  tipo_produto varchar(20),
  tributa_ipi varchar(3),
  id_anp integer,
  ativo varchar(3),
  preco_site numeric(15,4),
  markup_site numeric(9,4),
  desconto_site numeric(9,4),
  desconto_varejo_max numeric(9,4),
  desconto_atacado_max numeric(9,4),
  atualizados date,
  atualizado_site date,
  st_especial varchar(3),
  situ_trib_especial varchar(3),
  comprar varchar(3),
  site varchar(3),
  validade integer,
  data_cadastro date,
  codigo_barra char(13),
  primary key (codigo, codigo_marca)
);
create index estoque_codigo_marca_idx on estoque (codigo_marca);
create index estoque_disposicao_idx on estoque (disposicao);

create table produtos_codigo_barras (
  id_produto_codigo_barra serial primary key,
  id_produto integer,
  id_marca integer,
  codigo_barras varchar(20)
);
create index produtos_codigo_barras_codigo_idx on produtos_codigo_barras (codigo_barras);
create index produtos_codigo_barras_produto_idx on produtos_codigo_barras (id_produto, id_marca);

create table produtos_imagem (
  id_produto_imagem serial primary key,
  id_produto integer not null,
  imagem varchar(255)
);
create index produtos_imagem_produto_idx on produtos_imagem (id_produto);

create table estoque_movimentacao (
  id_estoque_movimentacao serial primary key,
  id_produto integer,
  codigo_marca integer,
  qtde numeric(15,4),
  preco_liquido numeric(15,4),
  tipo_dcto varchar(2),
  num_documento varchar(15),
  data date,
  hora time,
  codigo_movimento_estoque varchar(4),
  preco numeric(15,4),
  preco_custo numeric(15,4),
  desconto numeric(15,4),
  frete numeric(15,4),
  frete_ipi numeric(15,4),
  seguro numeric(15,4),
  desp_acessorias numeric(15,4),
  ipi numeric(15,4),
  subst_tributaria numeric(15,4),
  codigo_fornecedor integer,
  codigo_cliente integer,
  id_usuario integer,
  preco_custo_anterior numeric(15,4),
  custo_medio_anterior numeric(15,4),
  preco_varejo_anterior numeric(15,4),
  preco_atacado_anterior numeric(15,4),
  preco_site_anterior numeric(15,4),
  markup_varejo_anterior numeric(9,4),
  markup_atacado_anterior numeric(9,4),
  codigo_situacao_trib char(4),
  tipo_venda varchar(1),
  situacao varchar(1),
  pedido_devolucao integer,
  analise varchar(3),
  id_garantia integer,
  id_ordem_compra integer,
  -- the incoming invoice a "NF" row posted, so undoing it touches only its own rows
  id_nf_entrada integer,
  -- what a hand correction really changed on hand (new − old): a cut from a negative quantity is
  -- booked as an entry, and the history's balances follow this instead of the code
  variacao_estoque numeric(15,4),
  cod_ant varchar(40)
);
create index estoque_movimentacao_nf_entrada_idx on estoque_movimentacao (id_nf_entrada);
create index estoque_movimentacao_documento_idx on estoque_movimentacao (num_documento, tipo_dcto);
create index estoque_movimentacao_produto_idx on estoque_movimentacao (id_produto, codigo_marca);

create table pedidos (
  -- the default is taken as soon as a new order starts, so its number is known at once
  num_pedido serial primary key,
  data_pedido date,
  codigo_vendedor integer,
  codigo_cliente integer,
  codigo_cond_pag integer,
  codigo_modalidade integer,
  situacao char(12),
  valor_frete numeric(15,2),
  total_bruto numeric(15,2),
  total_liquido numeric(15,2),
  origem varchar(15),
  tipo_venda varchar(17),
  hora_pedido time,
  codigo_transportadora integer,
  data_entrega date,
  hora_entrega time,
  codigo_representante integer,
  codigo_frete integer,
  -- wide enough for the notes the bulk product deletion appends
  mensagem varchar(2000),
  codigo_entrega integer,
  desconto_produtos numeric(15,2),
  perc_desconto numeric(9,4),
  desconto numeric(15,2),
  agrupador integer,
  obra_encerrada varchar(3),
  tipo_entrega varchar(10),
  id_usuario integer,
  ipi numeric(15,2),
  st numeric(15,2),
  mensagem_interna varchar(120),
  contagem integer,
  cod_ant varchar(20),
  liberacao_master varchar(80)
);
create index pedidos_codigo_cliente_idx on pedidos (codigo_cliente);
create index pedidos_codigo_vendedor_idx on pedidos (codigo_vendedor);
create index pedidos_data_pedido_idx on pedidos (data_pedido);
create index pedidos_situacao_idx on pedidos (situacao, origem);

create table itens_pedido (
  num_pedido integer not null,
  item_pedido integer,
  quantidade_devolvida numeric(15,4),
  id_produto integer,
  codigo_marca integer,
  quantidade numeric(15,4),
  preco numeric(15,4),
  desconto numeric(15,4),
  total numeric(15,2),
  quantidade_entregue numeric(15,4),
  preco_original numeric(15,4),
  ipi numeric(15,2),
  st numeric(15,2),
  inf_adicionais varchar(70)
);
create index itens_pedido_num_pedido_idx on itens_pedido (num_pedido);

-- Sales returns: the returned value of an order.
create table pedido_devolucao (
  num_pedido integer,
  total numeric(15,2),
  sequencia integer,
  data date,
  modalidade_reembolso integer,
  usuario integer,
  obs varchar(150),
  situacao varchar(20),
  tipo_nfe varchar(10),
  chave_nfe varchar(44),
  -- what this return wrote, so that its undo takes back only its own rows
  id_cliente_credito_compra integer,
  id_garantia integer,
  -- the order's freight when this return took the whole order back (and its freight to 0)
  valor_frete numeric(15,2)
);
create index pedido_devolucao_num_pedido_idx on pedido_devolucao (num_pedido);

create table caixa (
  id_caixa serial primary key,
  tipo_registro varchar(20),
  data date,
  total numeric(15,2),
  num_pedido integer,
  id_contas_receber integer,
  id_usuario integer,
  hora varchar(8),
  hora_abertura time,
  hora_fechamento time,
  num_caixa integer,
  id_cliente integer,
  total_recebido numeric(15,2),
  troco numeric(15,2),
  operacao varchar(1),
  obs varchar(255),
  -- the payment modality the change was given in
  id_modalidade_troco integer,
  id_fornecedor integer,
  id_planocontadespesa varchar(6),
  cod_ant varchar(20)
);
create index caixa_data_idx on caixa (data);
create index caixa_data_num_caixa_idx on caixa (data, num_caixa);
create index caixa_usuario_idx on caixa (id_usuario);
create index caixa_num_pedido_idx on caixa (num_pedido);

create table caixa_modalidades (
  id_caixa_modalidades serial primary key,
  id_caixa integer,
  valor numeric(15,2),
  id_modalidade_pagamento integer,
  id_prazo_pagamento integer,
  tef_nsu varchar(40),
  tef_autorizacao varchar(40),
  tef_cnpj varchar(18),
  tef_bandeira varchar(40),
  tef_comprovante text,
  tef_comprovante_cli text
);
create index caixa_modalidades_caixa_idx on caixa_modalidades (id_caixa);

create table contas_receber (
  id_contas_receber serial primary key,
  id_cliente integer,
  num_pedido integer,
  titulo varchar(17),
  valor numeric(15,2),
  data_pagamento date,
  status varchar(15),
  despesa_bancaria numeric(15,2),
  valor_pago numeric(15,2),
  data_emissao date,
  data_vencimento date,
  localizacao integer,
  codigo_tipo_titulo integer,
  operacao_cobranca integer,
  boleto varchar(20),
  obs varchar(250),
  id_os varchar(15),
  id_nf_saida integer,
  impresso varchar(3),
  boleto_dcto varchar(20),
  numero_no_banco varchar(20),
  id_banco integer,
  id_contas_receber_agrupador integer,
  data_liquidacao date,
  desconto_titulo numeric(15,2),
  juros numeric(15,2),
  multa numeric(15,2),
  credito numeric(15,2),
  obs_boleto varchar(250),
  remessa varchar(30),
  chq_banco varchar(3),
  chq_agencia varchar(5),
  chq_conta varchar(17),
  chq_numero varchar(10),
  chq_cpfcnpj varchar(17),
  chq_emitente varchar(40),
  chq_endereco varchar(40),
  chq_complemento varchar(20),
  chq_cidade varchar(40),
  chq_uf varchar(2),
  chq_cep varchar(9),
  chq_fone varchar(11),
  chq_status varchar(10),
  cod_ant varchar(40),
  id_nf_servico integer
);
create index contas_receber_nf_saida_idx on contas_receber (id_nf_saida);
create index contas_receber_cliente_idx on contas_receber (id_cliente);
create index contas_receber_num_pedido_idx on contas_receber (num_pedido);
create index contas_receber_titulo_idx on contas_receber (titulo);

create table contas_pagar (
  id_contas_pagar serial primary key,
  titulo varchar(20),
  id_fornecedor integer,
  codigo_tipo_titulo integer,
  ordem_compra integer,
  data_emissao date,
  data_vencimento date,
  data_pagamento date,
  data_liquidacao date,
  data_digitacao date,
  valor numeric(15,2),
  valor_pago numeric(15,2),
  desconto_titulo numeric(15,2),
  juros numeric(15,2),
  multa numeric(15,2),
  localizacao integer,
  operacao_cobranca integer,
  documento varchar(17),
  planocontadespesa varchar(6),
  id_filial integer,
  status varchar(30),
  numero_banco varchar(20),
  id_banco_pagamento integer,
  impresso varchar(3),
  obs varchar(255),
  id_nf_entrada integer,
  cod_ant varchar(20)
);
create index contas_pagar_titulo_idx on contas_pagar (titulo);

-- Vouchers: the security code printed on each; used once num_pedido_utilizado is set.
create table vale (
  num_vale serial primary key,
  codigo_seguranca varchar(10),
  sequencia integer,
  valor numeric(15,2),
  data date,
  num_pedido_utilizado integer,
  data_utilizado date,
  obs varchar(255),
  num_pedido_devolucao integer,
  tipo varchar(15),
  deletado varchar(3),
  id_motivo_devolucao integer
);
create index vale_num_pedido_utilizado_idx on vale (num_pedido_utilizado);
create index vale_num_pedido_devolucao_idx on vale (num_pedido_devolucao);
create index vale_codigo_seguranca_idx on vale (codigo_seguranca);

-- The labour items a service order charges.
create table servicos (
  codigo serial primary key,
  descricao varchar(50),
  preco numeric(15,2),
  horas integer,
  minutos integer,
  custo numeric(15,2),
  data_cadastro date,
  tipo varchar(9),
  ativo varchar(3),
  cod_ant varchar(10),
  id_grupos_servicos integer
);
create index servicos_grupo_idx on servicos (id_grupos_servicos);

create table mdfe_condutores (
  id_mdfe_condutor serial primary key,
  nome varchar(80),
  cpf varchar(14)
);

-- Tare and capacities as wide as the manifest takes them (whole kg and m3).
create table mdfe_veiculos (
  id_mdfe_veiculo serial primary key,
  placa varchar(10),
  renavan varchar(11),
  tara numeric(6,0),
  capkg numeric(6,0),
  capm3 numeric(3,0),
  tprod varchar(2),
  tpcar varchar(2),
  uf varchar(2)
);

create table mdfe (
  id_mdfe serial primary key,
  cuf varchar(2),
  tpamb varchar(1),
  tpemit varchar(2),
  cdv varchar(1),
  modal varchar(1),
  data date,
  hora time,
  ufini varchar(2),
  uffim varchar(2),
  id_mdfe_veiculo integer,
  id_mdfe_condutor integer
);
