-- Fiscal classification (NCM) and the tax reference tables.

create table classificacao_fiscal (
  codigo serial primary key,
  classificacao char(11),
  descricao varchar(80),
  aliquota_importacao numeric(9,4) default 0,
  mod_det_bc_st varchar(1),
  cest varchar(7),
  imposto_federal numeric(9,4),
  imposto_importado numeric(9,4),
  imposto_estadual numeric(9,4),
  imposto_municipal numeric(9,4),
  diferimento varchar(3),
  entrada_aliq_ipi numeric(9,4),
  entrada_aliq_pis numeric(9,4),
  entrada_aliq_cofins numeric(9,4),
  entrada_cst_ipi varchar(2),
  entrada_cst_pis varchar(2),
  entrada_cst_cofins varchar(2),
  saida_aliq_ipi numeric(9,4),
  saida_aliq_pis numeric(9,4),
  saida_aliq_cofins numeric(9,4),
  saida_cst_ipi varchar(2),
  saida_cst_pis varchar(2),
  saida_cst_cofins varchar(2)
);
create index classificacao_fiscal_classificacao_idx on classificacao_fiscal (classificacao);

create table classificacao_fiscal_uf (
  id_classificacao_fiscal_uf serial primary key,
  classificacao_fiscal integer,
  uf varchar(2),
  saida_original numeric(9,4),
  saida_12 numeric(9,4),
  saida_7 numeric(9,4),
  saida_4 numeric(9,4),
  saida_perc_simples numeric(9,4)
);
create index classificacao_fiscal_uf_classificacao_idx on classificacao_fiscal_uf (classificacao_fiscal, uf);

create table icminterno (
  codigo serial primary key,
  descricao varchar(20),
  aliquota numeric(9,4),
  p_red_base numeric(9,4),
  p_diferido numeric(9,4),
  cst_diferido varchar(3),
  mensagem_diferido varchar(100),
  uf_diferido varchar(2),
  aplica_sn varchar(3),
  p_icms_diferido numeric(9,4)
);

create table icmexterno (
  uforigem char(2) not null,
  ufdestino char(2) not null,
  substtributario varchar(3),
  incentivo varchar(3),
  aliquota_interna numeric(9,4),
  -- one row per ordered pair of states
  primary key (uforigem, ufdestino)
);

create table icmexterno_origem (
  codigo serial primary key,
  uforigem varchar(2),
  ufdestino varchar(2),
  origem varchar(1),
  aliquota numeric(9,4)
);
create index icmexterno_origem_ufs_idx on icmexterno_origem (origem, ufdestino, uforigem);

create table reducao (
  codigo serial primary key,
  descricao varchar(20),
  rd_ent_no_estado numeric(9,4),
  rd_ent_fr_estado numeric(9,4),
  rd_sai_no_estado numeric(9,4),
  rd_sai_fr_estado numeric(9,4),
  mensagem varchar(60)
);

create table codsituacaotrib (
  codigo char(4) primary key,
  descricao varchar(90),
  simples varchar(3),
  icms varchar(3),
  st varchar(3),
  conversao_normal varchar(4),
  conversao_simples varchar(4)
);

-- Tax-reform classification codes.
create table cclasstribs (
  cclasstrib varchar(8) primary key,
  descricao varchar(250),
  ibs numeric(9,4),
  cbs numeric(9,4),
  predibs numeric(9,4),
  predcbs numeric(9,4),
  gtribregular varchar(3),
  gcredpresoper varchar(3),
  gmonopadrao varchar(3),
  gmonoreten varchar(3),
  gmonoret varchar(3),
  gmonodif varchar(3),
  gestornocred varchar(3),
  pis numeric(9,4)
);

-- Fuel product codes.
create table anp (
  id_anp serial primary key,
  codigo varchar(9),
  descricao varchar(40),
  obs text
);
