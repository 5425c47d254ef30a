-- The workshop's registers: customers' vehicles with their parts, technicians, insurers, service-order
-- statuses, warranty texts, checklist items and the links of services to their commission tables.

create table veiculos (
  id_veiculo serial primary key,
  placa varchar(7),
  modelo varchar(20),
  ano varchar(9),
  cor varchar(12),
  chassi varchar(17),
  combustivel varchar(15),
  potencia varchar(5),
  fabricante varchar(13),
  ativo varchar(3),
  id_cliente integer
);
-- A plate is one vehicle's, whichever workstation saves it.
create unique index veiculos_placa_unica on veiculos (placa);
create index veiculos_cliente_idx on veiculos (id_cliente);

create table veiculos_pecas (
  id_veiculo_peca serial primary key,
  id_veiculo integer,
  id_produto integer,
  id_marca integer,
  codigo varchar(20),
  descricao varchar(250),
  marca varchar(20)
);
create index veiculos_pecas_veiculo_idx on veiculos_pecas (id_veiculo);

create table tecnicos (
  codigo serial primary key,
  nome varchar(40),
  cep varchar(8),
  endereco varchar(40),
  numero varchar(6),
  complemento varchar(10),
  bairro varchar(30),
  cidade varchar(30),
  uf varchar(2),
  telefone varchar(12),
  celular varchar(12),
  cpf varchar(11),
  tabela_comissao varchar(10),
  email varchar(40),
  admissao date,
  aniversario varchar(5),
  data_cadastro date,
  observacao text,
  ativo varchar(3),
  cod_ant varchar(20)
);

create table seguradoras (
  id_seguradora serial primary key,
  nome varchar(50),
  ativo varchar(3)
);

-- `ordem` is the order of the service-order screen's list.
create table os_status (
  id_os_status serial primary key,
  descricao varchar(14),
  ativo varchar(3),
  ordem integer
);

create table servicos_checklist (
  id_servico_checklist serial primary key,
  nome varchar(40),
  ativo varchar(3)
);

create table checklist_entrada (
  id_checklist_entrada serial primary key,
  nome varchar(40),
  ativo varchar(3)
);

-- A service may be linked to the same table more than once.
create table comissao_servico (
  id_comissao_servico serial primary key,
  id_servico integer,
  id_comissao_serv integer
);
create index comissao_servico_servico_idx on comissao_servico (id_servico);
