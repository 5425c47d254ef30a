-- The service invoices (NFS-e) with their tax codes, service-list items, NBS codes, messages and tax profiles.
-- Amounts and rates are numeric: the taxes are computed in decimal.

create table nf_servico (
  id_nf_servico serial primary key,
  id_os integer,
  id_cliente integer,
  descricao text,
  id_codigo_trib_mun integer,
  id_item_lista_servico integer,
  natureza_operacao varchar(60),
  regime_tributacao varchar(40),
  total_servicos numeric(15,2),
  deducoes numeric(15,2),
  desconto_cond numeric(15,2),
  desconto_incond numeric(15,2),
  inss numeric(15,2),
  ir numeric(15,2),
  pis numeric(15,2),
  cofins numeric(15,2),
  csll numeric(15,2),
  ppis numeric(9,4),
  pcofins numeric(9,4),
  pcsll numeric(9,4),
  pinss numeric(9,4),
  pir numeric(9,4),
  issqn numeric(15,2),
  aliquota numeric(9,4),
  nfse_substituida varchar(15),
  status varchar(20),
  rps integer,
  numero varchar(15),
  chave varchar(50),
  data_emissao timestamp,
  cliente_nome varchar(40),
  cliente_identificacao varchar(4),
  cliente_documento varchar(17),
  cliente_inscricao_municipal varchar(20),
  cliente_inscricao_estadual varchar(30),
  cliente_endereco varchar(40),
  cliente_numero varchar(10),
  cliente_complemento varchar(20),
  cliente_bairro varchar(40),
  cliente_cep varchar(8),
  cliente_cidade varchar(40),
  cliente_uf varchar(2),
  cliente_cod_mun_ibge varchar(7),
  id_msg_nfse integer,
  obs varchar(255),
  tipo varchar(40),
  incentivador varchar(3),
  id_condicao_pagamento integer,
  id_modalidade_pagamento integer,
  id_trib_nfse integer,
  ref_cst varchar(5),
  ref_cclasstrib varchar(6),
  ref_nbs varchar(12),
  outras_retencoes numeric(15,2),
  iss_retido varchar(20),
  valor_iss_retido numeric(15,2),
  -- While "EM TRANSMISSAO": the station whose DPS went to the authority, and since when.
  transmissao_estacao varchar(60),
  transmissao_inicio timestamp
);
create index nf_servico_os_idx on nf_servico (id_os);
create index nf_servico_emissao_idx on nf_servico (data_emissao);
-- An RPS number belongs to one note only (the adjustment rows take theirs out of use).
create unique index nf_servico_rps_unico on nf_servico (rps);

create table codigo_trib_mun (
  id_codigo_trib_mun serial primary key,
  codigo varchar(20),
  descricao varchar(80),
  aliq_issqn numeric(9,4),
  imp_municipal numeric(9,4),
  imp_estadual numeric(9,4),
  imp_federal numeric(9,4),
  dia_vcto varchar(2),
  delay_vcto integer,
  codigo_nacional varchar(20)
);
create unique index codigo_trib_mun_codigo_unico on codigo_trib_mun (codigo);

create table item_lista_servico (
  id_lista_item_servico serial primary key,
  codigo varchar(10),
  descricao varchar(250),
  cod_ant varchar(20)
);
create unique index item_lista_servico_codigo_unico on item_lista_servico (codigo);

create table msg_nfse (
  id_msg_nfse serial primary key,
  nome varchar(40),
  mensagem text
);

create table nbs (
  id_nbs serial primary key,
  codigo varchar(12),
  descricao varchar(150)
);

create table trib_nfse (
  id_trib_nfse serial primary key,
  nome varchar(40),
  irpj numeric(9,4),
  csll numeric(9,4),
  pis numeric(9,4),
  cofins numeric(9,4),
  issqn numeric(9,4),
  inss numeric(9,4),
  irpj_retem varchar(3),
  csll_retem varchar(3),
  pis_retem varchar(3),
  cofins_retem varchar(3),
  inss_retem varchar(3),
  issqn_retem varchar(15)
);

-- The RPS number drawn for a note, kept until the authority answered for it: a note whose outcome is unknown is
-- sent again under the same number, after asking; a refused one ('SIM' in `enviada`) draws a new number.
-- `id_dps` is the identifier the DPS went to the authority under, fixed at the first send; `protocolo` the receipt
-- of the batch a town that answers later took it in, asked about before anything is sent again.
create table nf_servico_numeracao (
  id_nf_servico integer primary key,
  rps integer not null,
  enviada varchar(3) not null default 'NAO',
  id_dps varchar(45),
  protocolo varchar(60)
);
create unique index nf_servico_numeracao_rps_unico on nf_servico_numeracao (rps);

-- An authorisation the authority gave whose nf_servico row is not written yet: written first, in its own
-- transaction, so a failure of the row's write loses nothing; the routine writes the row from it and deletes it.
create table nf_servico_autorizacoes_pendentes (
  id_nf_servico integer primary key,
  rps integer not null,
  numero varchar(15) not null,
  chave varchar(50),
  data_emissao timestamp
);

-- The receivables of a service invoice: each title number once per note, however often its recording is run.
create unique index contas_receber_nf_servico_titulo_unico on contas_receber (id_nf_servico, titulo)
  where id_nf_servico is not null;
