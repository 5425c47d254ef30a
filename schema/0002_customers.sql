-- Customers and their satellite records, with the reference tables of their credit page.

create sequence clientes_id_cliente_seq;
create table clientes (
  -- taken from the sequence when a new record starts, so its satellites carry it too
  id_cliente integer default nextval('clientes_id_cliente_seq') not null primary key,
  tipo_cliente varchar(9),
  nome varchar(65),
  fantasia varchar(20),
  mala_direta varchar(3),
  cep char(9),
  endereco varchar(40),
  numero varchar(6),
  complemento varchar(10),
  bairro varchar(30),
  cidade varchar(30),
  uf char(2),
  codigo_municipio_ibge varchar(15),
  referencia varchar(120),
  preco_padrao varchar(7),
  cgc char(18),
  indicador_ie varchar(20),
  inscricao char(16),
  suframa varchar(10),
  insc_municipal varchar(20),
  data_nascimento date,
  cpf char(14),
  identidade char(12),
  data_emissao date,
  emissor varchar(6),
  cnh varchar(15),
  telefone1 char(14),
  telefone2 char(14),
  celular char(14),
  representante integer,
  vendedor integer,
  segmento integer,
  frete varchar(12),
  transportadora integer,
  optante_simples varchar(3),
  mva varchar(3),
  subs_tributario varchar(3),
  dest_desc_nfe varchar(3),
  consumidor_final varchar(3),
  issqn_retido varchar(3),
  id_trib_nfse integer,
  id_mensagem_nfse integer,
  ativo varchar(3),
  data_cadastro date,
  observacao text,
  login varchar(80),
  -- the store password, kept in a reversible protected form
  senha varchar(255),
  site varchar(3),
  atualizado_site date,
  email varchar(40),
  cod_ant varchar(10),
  frete_default numeric(15,2),
  data_agendamento date,
  hora_agendamento time,
  data_ult_historico date,
  data_ult_pedido date
);
create index clientes_nome_idx on clientes (nome);
create index clientes_cpf_idx on clientes (cpf);
create index clientes_cgc_idx on clientes (cgc);
create index clientes_vendedor_idx on clientes (vendedor);
create index clientes_representante_idx on clientes (representante);

-- one row per customer
create table clientes_valor_credito (
  id_cliente integer primary key,
  status integer,
  limite numeric(15,2),
  num_max_dias integer,
  localizacao integer,
  id_operacao_cobranca integer,
  cobra_despesa_bancaria varchar(3),
  prazo_inatividade integer,
  desconto_produto numeric(9,4),
  desconto_servico numeric(9,4),
  condicao1 integer,
  condicao2 integer,
  condicao3 integer,
  valor_compra1 numeric(15,2),
  valor_compra2 numeric(15,2),
  valor_compra3 numeric(15,2)
);

-- one row per customer
create table clientes_cobranca (
  id_cliente integer primary key,
  cep char(9),
  endereco varchar(40),
  numero varchar(6),
  complemento varchar(10),
  bairro varchar(30),
  cidade varchar(30),
  uf char(2),
  telefone1 char(13),
  telefone2 char(13),
  fax char(13),
  id_municipio_ibge integer
);

create sequence clientes_condicao_id_cliente_condicao_seq;
create table clientes_condicao (
  id_cliente_condicao integer default nextval('clientes_condicao_id_cliente_condicao_seq') not null primary key,
  id_cliente integer,
  id_condicao integer,
  valori numeric(15,2),
  valorf numeric(15,2)
);
create index clientes_condicao_cliente_idx on clientes_condicao (id_cliente);

-- one row per customer
create table clientes_credito (
  id_cliente integer primary key,
  empresa varchar(35),
  data_admissao date,
  cep_empresa char(9),
  endereco_empresa varchar(40),
  numero_empresa varchar(6),
  complemento_empresa varchar(10),
  bairro_empresa varchar(30),
  cidade_empresa varchar(30),
  uf_empresa char(2),
  telefone_empresa char(13),
  ramal_empresa varchar(5),
  cargo_empresa varchar(25),
  profissao_empresa varchar(25),
  salario_empresa numeric(15,2),
  carteira_empresa varchar(10),
  serie_empresa varchar(5),
  nome_conjuge varchar(40),
  data_nascimento_conjuge date,
  cpf_conjuge char(14),
  identidade_conjuge char(12),
  emissor_conjuge varchar(6),
  data_emissao_conjuge date,
  empresa_conjuge varchar(35),
  data_admissao_conjuge date,
  cep_conjuge char(9),
  endereco_conjuge varchar(40),
  numero_conjuge varchar(6),
  complemento_conjuge varchar(10),
  bairro_conjuge varchar(30),
  cidade_conjuge varchar(30),
  uf_conjuge char(2),
  telefone_conjuge char(13),
  ramal_conjuge varchar(5),
  cargo_conjuge varchar(25),
  salario_conjuge numeric(15,2),
  nome_pai varchar(40),
  nome_mae varchar(40),
  estado_civil char(10),
  sexo char(1),
  referencia1 varchar(35),
  telefone_r1 char(13),
  ramal_r1 varchar(5),
  conceito_r1 char(10),
  referencia2 varchar(35),
  telefone_r2 char(13),
  ramal_r2 varchar(5),
  conceito_r2 char(10),
  referenciap1 varchar(35),
  telefonep1 char(13),
  ramalp1 varchar(5),
  referenciap2 varchar(35),
  telefonep2 char(13),
  ramalp2 varchar(5),
  banco char(4),
  nome_banco varchar(15),
  agencia char(6),
  conta varchar(12),
  tipo_conta varchar(15),
  tempo_conta integer
);

create table clientes_entrega (
  id_cliente_entrega serial primary key,
  id_cliente integer,
  cep varchar(8),
  endereco varchar(40),
  numero varchar(6),
  complemento varchar(10),
  bairro varchar(30),
  cidade varchar(30),
  uf char(2),
  telefone1 varchar(12),
  telefone2 varchar(12),
  fax varchar(12),
  codigo_municipio_ibge varchar(15),
  referencia varchar(80)
);
create index clientes_entrega_cliente_idx on clientes_entrega (id_cliente);

create table clientes_contatos (
  id_clientes_contatos serial primary key,
  id_cliente integer,
  nome varchar(25),
  cargo varchar(15),
  telefone varchar(13),
  email varchar(40),
  setor varchar(10),
  data_nascimento date
);
create index clientes_contatos_cliente_idx on clientes_contatos (id_cliente);

create table clientes_autorizados (
  id_cliente_autorizado serial primary key,
  id_cliente integer,
  nome varchar(60),
  rg varchar(10),
  cpf varchar(14)
);
create index clientes_autorizados_cliente_idx on clientes_autorizados (id_cliente);

create table clientes_credito_compra (
  id_cliente_credito_compra serial primary key,
  id_cliente integer,
  data date,
  data_utilizacao date,
  valor numeric(15,2),
  descricao varchar(100),
  exclusao varchar(100)
);
create index clientes_credito_compra_cliente_idx on clientes_credito_compra (id_cliente);

create table clientes_historico_credito (
  id_cliente_historico_credito serial primary key,
  id_cliente integer,
  id_usuario integer,
  data date,
  hora time,
  valor numeric(15,2),
  observacao varchar(250)
);
create index clientes_historico_credito_cliente_idx on clientes_historico_credito (id_cliente);

create table clientes_anexo (
  id_cliente_anexo serial primary key,
  id_cliente integer,
  nome varchar(40),
  documento varchar(255),
  data date,
  id_usuario integer
);
create index clientes_anexo_cliente_idx on clientes_anexo (id_cliente);

create table statuscliente (
  codigo serial primary key,
  descricao char(10),
  venda varchar(3),
  cor varchar(10)
);

create table segmercado (
  codigo serial primary key,
  descricao char(20),
  permite_desc varchar(3),
  cod_ant varchar(20)
);

create table localizatitulo (
  codigo serial primary key,
  descricao varchar(15),
  dias integer,
  ativo varchar(3),
  cod_ant varchar(20)
);

create table operacaocobranca (
  codigo serial primary key,
  descricao varchar(15),
  ativo varchar(3),
  cod_ant varchar(20)
);

-- Contact history of the telemarketing screens; deleted with its customer.
create table clientes_telemarketing (
  id_clientes_telemarketing serial primary key,
  id_cliente integer,
  data date,
  hora time,
  historico varchar(250),
  tipo varchar(20),
  id_vendedor integer,
  id_tipo_historico integer
);
create index clientes_telemarketing_cliente_idx on clientes_telemarketing (id_cliente);
