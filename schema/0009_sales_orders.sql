-- Outgoing invoices as the counter reads them, and the service orders that hold a sales order.
-- Their own areas widen these tables when they land.

create table nf_saida (
  id_nf_saida serial primary key,
  num_pedido integer,
  modelo varchar(2),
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
  vnf numeric(15,2)
);
create index nf_saida_num_pedido_idx on nf_saida (num_pedido);

create table nf_saida_pedidos (
  id_nf_saida integer,
  num_pedido integer
);
create index nf_saida_pedidos_num_pedido_idx on nf_saida_pedidos (num_pedido);

create table nf_saida_envios (
  id_nf_saida_envio serial primary key,
  id_nf_saida integer,
  status varchar(20),
  nnf integer
);
create index nf_saida_envios_nf_idx on nf_saida_envios (id_nf_saida);

create table os (
  id_os serial primary key,
  num_pedido_pecas integer,
  num_pedido_consumo integer
);
create index os_num_pedido_pecas_idx on os (num_pedido_pecas);
create index os_num_pedido_consumo_idx on os (num_pedido_consumo);

create table nf_saida_modalidades (
  id_nf_saida_modalidade serial primary key,
  id_nf_saida integer
);
create index nf_saida_modalidades_nf_idx on nf_saida_modalidades (id_nf_saida);

create table nf_saida_faturas (
  id_nf_saida_fatura serial primary key,
  id_nf_saida integer
);
create index nf_saida_faturas_nf_idx on nf_saida_faturas (id_nf_saida);

create table nf_saida_devolucao (
  id_nf_saida_devolucao serial primary key,
  id_nf_saida integer
);
create index nf_saida_devolucao_nf_idx on nf_saida_devolucao (id_nf_saida);


create table msg_nota_fiscal (
  codigo serial primary key,
  nome varchar(60),
  mensagem text
);
