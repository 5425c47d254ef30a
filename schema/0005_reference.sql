-- Small reference tables, payment modalities, card operators and payment conditions.

create table movimentoestoque (
  codigo char(4) primary key,
  descricao varchar(70),
  tipodoc char(2),
  tributaicm varchar(3),
  tributaipi varchar(3),
  estoque varchar(3),
  informaqtd varchar(3),
  informapreco varchar(3),
  informacusto varchar(3),
  informaforn varchar(3),
  alteracustom varchar(3),
  implantacao varchar(3),
  trib_icms_subs_trib char(7),
  trib_piscofins varchar(3)
);

create table motivodevolucao (
  codigo serial primary key,
  descricao char(20),
  retorna varchar(3)
);

create table tipostitulo (
  codigo serial primary key,
  descricao char(25),
  soma_credito varchar(3),
  gera_boleto varchar(3),
  ativo varchar(3),
  cod_ant varchar(20)
);

-- Fine and daily interest (one row).
create table despesafinanc (
  multa numeric(9,4),
  juros numeric(9,4)
);

create table frete (
  codigo serial primary key,
  descricao varchar(15),
  valor numeric(15,2)
);

-- The three lines of the default closing message of an order (one row).
create table msgfechaorc (
  codigo serial primary key,
  descricao1 varchar(40),
  descricao2 varchar(40),
  descricao3 varchar(40)
);

create table grupos_servicos (
  id_grupos_servicos serial primary key,
  descricao varchar(15),
  ativo varchar(3),
  cod_ant varchar(20)
);

create table tipo_historico (
  id_tipo_historico serial primary key,
  tipo varchar(40),
  ativo varchar(3),
  dias_avanco integer
);

create table modalidadepag (
  codigo serial primary key,
  descricao char(20),
  operacao char(3),
  caixa varchar(3),
  cheque varchar(3),
  estoque varchar(3),
  titulos varchar(3),
  pagacomissao varchar(3),
  emite_rec_vinculado varchar(3),
  permite_desc varchar(3),
  controla_recebiveis varchar(3),
  desc_normal numeric(9,4),
  desc_especial numeric(9,4),
  id_operacao_cobranca integer,
  id_tipo_titulo integer,
  id_localizacao_titulo integer,
  cod_ant varchar(10),
  tipo_modalidade varchar(10),
  ativo varchar(3),
  minimo numeric(15,2),
  tef varchar(10),
  nfe_balcao varchar(3)
);

create table cartao_credito (
  id_cartao_credito serial primary key,
  cartao varchar(20),
  id_cliente integer,
  aceita_parc1 varchar(3),
  aceita_parc2 varchar(3),
  aceita_parc3 varchar(3),
  aceita_parc4 varchar(3),
  aceita_parc5 varchar(3),
  aceita_parc6 varchar(3),
  aceita_parc7 varchar(3),
  aceita_parc8 varchar(3),
  aceita_parc9 varchar(3),
  aceita_parc10 varchar(3),
  aceita_parc11 varchar(3),
  aceita_parc12 varchar(3),
  taxa1 numeric(9,4),
  taxa2 numeric(9,4),
  taxa3 numeric(9,4),
  taxa4 numeric(9,4),
  taxa5 numeric(9,4),
  taxa6 numeric(9,4),
  taxa7 numeric(9,4),
  taxa8 numeric(9,4),
  taxa9 numeric(9,4),
  taxa10 numeric(9,4),
  taxa11 numeric(9,4),
  taxa12 numeric(9,4),
  parcela_minima numeric(15,2),
  cod_ant varchar(20)
);

create table condicaopag (
  codigo serial primary key,
  descricao char(30),
  parcelas numeric,
  percprimparc numeric(9,4),
  diasprimparc numeric,
  percdemaisparc numeric(9,4),
  diasdemaisparc numeric,
  desconto numeric(9,4),
  acrescimo numeric(9,4),
  cobranca char(20),
  perm_desconto varchar(3),
  cod_ant varchar(10),
  ativo varchar(3)
);

-- Warranty texts of service orders, listed by the reports menu.
create table msggarantiaos (
  id_msggarantiaos serial primary key,
  nome varchar(30),
  mensagem varchar(500),
  ativo varchar(3),
  cod_ant varchar(20)
);

-- Refund modalities of goods returns, listed by the reports menu.
create table modalidade_reembolco (
  codigo serial primary key,
  descricao varchar(40),
  lanca_credito varchar(3),
  modelo_impressao varchar(12),
  libera_master varchar(3)
);
