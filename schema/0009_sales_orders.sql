-- Outgoing invoices as the counter reads them, and the service orders that hold a sales order.
-- Their own areas widen these tables when they land.

create table nf_saida (
  id_nf_saida serial primary key,
  num_pedido integer,
  modelo varchar(2),
  pos_autorizacao_pendente boolean default false,
  chave varchar(44),
  vfrete numeric(15,2),
  id_modalidade_pagamento integer,
  id_condicao_pagamento integer,
  id_transportadora integer,
  id_usuario integer,
  demi date,
  tpnf varchar(10),
  indpres varchar(60),
  modfrete varchar(60),
  qvol integer,
  nvol varchar(20),
  esp varchar(30),
  marca varchar(30),
  tipo_faturamento varchar(20),
  finnfe varchar(20),
  data_duplicata date,
  natop varchar(60),
  pesob numeric(15,3),
  pesol numeric(15,3),
  uf_veiculo varchar(2),
  placa varchar(8),
  infcpl text,
  id_mensagem_especial integer,
  serie varchar(3),
  num_pedido_devolucao integer,
  cpfcnpj varchar(18),
  verproc varchar(20),
  dsaient date,
  hsaient time,
  tpemis varchar(1),
  procemi varchar(1),
  tpimp varchar(1),
  tpamb varchar(1),
  indpag varchar(1),
  indfinal integer,
  cst_diferenciado varchar(3),
  diferimento varchar(3),
  vseg numeric(15,2),
  voutro numeric(15,2),
  vprod numeric(15,2),
  vdesc numeric(15,2),
  vnf numeric(15,2),
  vbc numeric(15,2),
  vicms numeric(15,2),
  vbcst numeric(15,2),
  vst numeric(15,2),
  vipi numeric(15,2),
  vipidevol numeric(15,2),
  vpis numeric(15,2),
  vcofins numeric(15,2),
  vfcpufdest numeric(15,2),
  vicmsufdest numeric(15,2),
  vicmsufremet numeric(15,2),
  vtottrib numeric(15,2),
  ref_vbcibscbs numeric(15,2),
  ref_gibsuftot_vibsuf numeric(15,6),
  ref_gibsmuntot_vibsmun numeric(15,6),
  ref_gibsmuntot_vcbs numeric(15,6),
  troco numeric(15,2),
  vii numeric(15,2)
);
create index nf_saida_num_pedido_idx on nf_saida (num_pedido);

create table nf_saida_pedidos (
  id_nf_saida integer,
  num_pedido integer,
  -- the order the links were made in
  id_nf_saida_pedidos serial
);
create index nf_saida_pedidos_num_pedido_idx on nf_saida_pedidos (num_pedido);

create table nf_saida_envios (
  id_nf_saida_envio serial primary key,
  id_nf_saida integer,
  status varchar(100),
  nnf integer,
  chave varchar(44),
  xml text,
  -- wider than the authority's three digits: the sandbox's own code 1037 is kept here too
  cstat varchar(4),
  data date,
  hora time,
  id_usuario integer,
  obs text
);
create index nf_saida_envios_nf_idx on nf_saida_envios (id_nf_saida);

create table os (
  id_os serial primary key,
  num_pedido_pecas integer,
  num_pedido_consumo integer,
  situacao varchar(20),
  id_cliente integer,
  id_veiculo integer,
  id_seguradora integer,
  id_os_status integer,
  id_mens_garantia integer,
  ocorrencia text,
  laudo_tecnico text,
  observacao text,
  data_os date,
  previsao_entrega date,
  data_fechamento date,
  numero_controle varchar(20),
  id_vendedor integer,
  id_condicao_pagto integer,
  id_modalidadepag integer,
  kilometragem integer,
  bruto numeric(15,2),
  desconto numeric(9,4),
  liquido numeric(15,2),
  total_pecas numeric(15,2),
  desconto_produto numeric(15,2),
  liquido_geral numeric(15,2),
  cod_ant varchar(20)
);
create index os_num_pedido_pecas_idx on os (num_pedido_pecas);
create index os_num_pedido_consumo_idx on os (num_pedido_consumo);
create index os_veiculo_idx on os (id_veiculo);
create index os_seguradora_idx on os (id_seguradora);
create index os_status_idx on os (id_os_status);
create index os_mens_garantia_idx on os (id_mens_garantia);

create table nf_saida_modalidades (
  id_nf_saida_modalidade serial primary key,
  id_nf_saida integer,
  id_modalidade integer,
  valor numeric(15,2),
  tef_nsu varchar(40),
  tef_autorizacao varchar(40),
  tef_cnpj varchar(18),
  tef_bandeira varchar(40)
);
create index nf_saida_modalidades_nf_idx on nf_saida_modalidades (id_nf_saida);

create table nf_saida_faturas (
  id_nf_saida_fatura serial primary key,
  id_nf_saida integer,
  ndup varchar(60),
  dvenc date,
  vdup numeric(15,2)
);
create index nf_saida_faturas_nf_idx on nf_saida_faturas (id_nf_saida);

create table nf_saida_devolucao (
  id_nf_saida_devolucao serial primary key,
  id_nf_saida integer,
  chave varchar(44),
  percentual numeric(9,4),
  id_nf_saida_itens integer
);
create index nf_saida_devolucao_nf_idx on nf_saida_devolucao (id_nf_saida);


create table msg_nota_fiscal (
  codigo serial primary key,
  nome varchar(60),
  mensagem text
);
