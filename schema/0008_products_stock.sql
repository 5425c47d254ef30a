-- Products and stock: supplier item codes, similar items, custom fields, and the purchasing,
-- invoice, return, count and inventory lines that name a product (a product merge repoints them).

-- The supplier's own code for a stock row; one row per product, brand, supplier and code.
create table fornec_itens_estoque (
  codigo integer,
  codigo_marca integer not null,
  codigo_fornecedor integer not null,
  codigo_prod_fornec char(20)
);
create unique index fornec_itens_estoque_chave_idx on fornec_itens_estoque
  (codigo, codigo_marca, codigo_fornecedor, codigo_prod_fornec);
create index fornec_itens_estoque_codigo_idx on fornec_itens_estoque (codigo_prod_fornec);

-- Similar items of a stock row: a registered product and brand, or a code that is not registered.
create table convert_itens_estoque (
  id_convert_itens_estoque serial primary key,
  id_produto integer not null,
  id_marca integer not null,
  codigo_produto varchar(20),
  id_produto_conversao integer,
  id_marca_conversao integer
);
create index convert_itens_estoque_produto_idx on convert_itens_estoque (id_produto, id_marca);
create index convert_itens_estoque_conversao_idx on convert_itens_estoque
  (id_produto_conversao, id_marca_conversao);

create table campos_personalizado (
  id_campo_personalizado serial primary key,
  tabela varchar(25),
  campo varchar(25),
  tamanho integer,
  mascara varchar(25)
);

create table produto_campo_personalizado (
  id_produto_campo_personalizado serial primary key,
  id_campo_personalizado integer not null,
  id_produto integer not null,
  valor varchar(25)
);
create index produto_campo_personalizado_produto_idx on produto_campo_personalizado (id_produto);

-- Incoming invoices and their items (the latest purchase of a stock row).
create table nf_entrada (
  id_nf_entrada serial primary key,
  data_emissao date,
  status varchar(15),
  id_fornecedor integer,
  numero_nf integer,
  serie varchar(3),
  mod varchar(2),
  -- "NFe" and the access key as read from the XML; empty for a typed invoice
  chave varchar(255),
  -- an imported XML: "SIM" when its signer chains to a trusted authority, "NAO" when it was imported
  -- without one configured; empty for a typed invoice
  xml_verificado varchar(3),
  data_saida date,
  hora_saida time,
  natop varchar(40),
  tipo_entrada varchar(25),
  cod_uf_ibge integer,
  cod_mun_ibge integer,
  indpag varchar(1),
  tiponf varchar(1),
  tpimp varchar(1),
  tpemis varchar(1),
  cdv varchar(1),
  tpamb varchar(1),
  finnfe varchar(1),
  procemi varchar(1),
  verproc varchar(20),
  vbc numeric(15,2),
  vicms numeric(15,2),
  vbcst numeric(15,2),
  vst numeric(15,2),
  vprod numeric(15,2),
  vfrete numeric(15,2),
  vseg numeric(15,2),
  voutro numeric(15,2),
  vdesc numeric(15,2),
  vii numeric(15,2),
  vipi numeric(15,2),
  vpis numeric(15,2),
  vcofins numeric(15,2),
  vnf numeric(15,2),
  frete_nota varchar(3),
  modfrete varchar(1),
  transportadora integer,
  qvol integer,
  esp varchar(20),
  nvol varchar(20),
  pesol numeric(15,3),
  pesob numeric(15,3),
  nlacres numeric(15,0),
  nfat integer,
  vorig numeric(15,2),
  vliq numeric(15,2),
  ie varchar(15),
  fone varchar(15),
  marca varchar(20),
  difal varchar(10),
  xml text,
  id_ordem_compra integer,
  id_garantia integer,
  analise varchar(3),
  data_analise date,
  hora_analise time,
  atualizada varchar(3),
  id_conferencia integer,
  data_conferencia date,
  hora_conferencia time,
  id_guardador integer,
  guardado varchar(3),
  id_filial integer
);
create index nf_entrada_numero_idx on nf_entrada (numero_nf, serie);
create index nf_entrada_fornecedor_idx on nf_entrada (id_fornecedor);

create table nf_entrada_itens (
  id_nf_entrada_itens serial primary key,
  id_nf_entrada integer,
  id_produto integer,
  id_marca integer,
  vuncom numeric(15,4),
  cfop varchar(4),
  qtrib numeric(15,4),
  vbcst numeric(15,2),
  picmsst numeric(9,4),
  pst numeric(9,4),
  vbcstret numeric(15,2),
  vicmssret numeric(15,2),
  codigo_prod_fornec varchar(60),
  descricao_original varchar(250),
  cean varchar(14),
  ceantrib varchar(14),
  ncm varchar(8),
  cest varchar(9),
  ucom varchar(10),
  utrib varchar(6),
  qcom numeric(15,4),
  vuntrib numeric(21,10),
  vprod numeric(15,2),
  qtde_real numeric(15,4),
  valor_real numeric(21,10),
  qtde_conferida numeric(15,4),
  vfrete numeric(15,2),
  vseg numeric(15,2),
  voutro numeric(15,2),
  vdesc numeric(15,2),
  indtot varchar(3),
  orig varchar(1),
  cst varchar(3),
  csosn varchar(3),
  modbc varchar(2),
  modbcst varchar(2),
  vbc numeric(15,2),
  picms numeric(9,4),
  vicms numeric(15,2),
  pmvast numeric(9,4),
  vicmsst numeric(15,2),
  pcredsn numeric(9,4),
  vcredicmss numeric(15,2),
  cenq varchar(3),
  i_cst varchar(2),
  i_vbc numeric(15,2),
  i_pipi numeric(9,4),
  i_vipi numeric(15,2),
  p_cst varchar(2),
  p_vbc numeric(15,2),
  p_ppis numeric(9,4),
  p_vpis numeric(15,2),
  c_cst varchar(2),
  c_vbc numeric(15,2),
  c_pcofins numeric(9,4),
  c_vcofins numeric(15,2),
  difal numeric(15,2),
  acumulador varchar(7)
);
create index nf_entrada_itens_nf_idx on nf_entrada_itens (id_nf_entrada);
create index nf_entrada_itens_produto_idx on nf_entrada_itens (id_produto, id_marca);

create table nf_saida_itens (
  id_nf_saida_itens serial primary key,
  id_nf_saida integer,
  id_produto integer,
  id_marca integer,
  orig varchar(1),
  ncm varchar(11),
  inf_adicionais text,
  qcom numeric(15,4),
  qtrib numeric(15,4),
  ucom varchar(6),
  utrib varchar(6),
  indtot varchar(1),
  cean varchar(14),
  ceantrib varchar(14),
  cprodanp integer,
  descanp varchar(95),
  ufcons varchar(2),
  pdevol numeric(9,4),
  vuncom numeric(21,10),
  vuntrib numeric(21,10),
  vdesc numeric(15,2),
  vprod numeric(15,2),
  predbc numeric(9,4),
  cst varchar(3),
  cfop varchar(4),
  cest varchar(9),
  vfrete numeric(15,2),
  vseg numeric(15,2),
  voutro numeric(15,2),
  modbc varchar(1),
  modbcst varchar(1),
  pcredsn numeric(9,4),
  vcredicmss numeric(15,2),
  vbc numeric(15,2),
  picms numeric(9,4),
  vicms numeric(15,2),
  pdif numeric(9,4),
  vicmsdif numeric(15,2),
  vicmsop numeric(15,2),
  predbcefet numeric(9,4),
  vbcefet numeric(15,2),
  picmsefet numeric(9,4),
  vicmsefet numeric(15,2),
  vbcstret numeric(15,2),
  pst numeric(9,4),
  vicmsstret numeric(15,2),
  pmvast numeric(9,4),
  vbcst numeric(15,2),
  picmsst numeric(9,4),
  vicmsst numeric(15,2),
  i_cst varchar(2),
  i_pipi numeric(9,4),
  i_vbc numeric(15,2),
  i_vipi numeric(15,2),
  vipidevol numeric(15,2),
  p_cst varchar(2),
  c_cst varchar(2),
  p_ppis numeric(9,4),
  p_vbc numeric(15,2),
  p_vpis numeric(15,2),
  c_pcofins numeric(9,4),
  c_vbc numeric(15,2),
  c_vcofins numeric(15,2),
  vbcufdest numeric(15,2),
  pfcpufdest numeric(9,4),
  vfcpufdest numeric(15,2),
  picmsufdest numeric(9,4),
  picmsinter numeric(9,4),
  picmsinterpart numeric(9,4),
  vicmsufdest numeric(15,2),
  vicmsufremet numeric(15,2),
  vtottrib numeric(15,2),
  ref_cst varchar(3),
  ref_cclasstrib varchar(8),
  ref_vbc numeric(15,2),
  ref_ibs_uf_predaliq numeric(9,4),
  ref_pibsuf numeric(9,4),
  ref_ibs_uf_paliqefet numeric(9,4),
  ref_vibsuf numeric(15,6),
  ref_ibs_mun_predaliq numeric(9,4),
  ref_pibsmun numeric(9,4),
  ref_ibs_mun_paliqefet numeric(9,4),
  ref_vibsmun numeric(15,6),
  ref_cbs_predaliq numeric(9,4),
  ref_pcbs numeric(9,4),
  ref_cbs_paliqefet numeric(9,4),
  ref_vcbs numeric(15,6)
);
create index nf_saida_itens_nf_idx on nf_saida_itens (id_nf_saida);
create index nf_saida_itens_produto_idx on nf_saida_itens (id_produto, id_marca);

create table ordem_compra (
  id_ordem_compra serial primary key,
  id_fornecedor integer,
  data date,
  previsao date,
  situacao varchar(20),
  tipo varchar(20),
  comprador varchar(40),
  condicao varchar(20),
  codigo_cond_pag_fornec integer,
  id_transportadora integer,
  id_empresa_endereco integer,
  desconto numeric(9,4),
  frete numeric(15,2),
  -- purchase prices carry up to four places (the shop's mask may show three): so do the totals
  total_bruto numeric(15,4),
  desconto_produtos numeric(15,4),
  total_liquido numeric(15,4),
  obs text,
  menagem varchar(200),
  hora time,
  data_recebimento date,
  num_dcto varchar(9),
  versao integer not null default 0
);

create table itens_ordem_compra (
  id_itens_ordem_compra serial primary key,
  id_ordem_compra integer,
  id_produto integer,
  codigo_marca integer,
  quantidade numeric(15,4),
  quantidade_recebida numeric(15,4),
  sequencia integer,
  quantidade_sugerida numeric(15,4),
  preco numeric(15,4),
  desconto numeric(9,4),
  total numeric(15,4)
);
create index itens_ordem_compra_ordem_idx on itens_ordem_compra (id_ordem_compra);
create index itens_ordem_compra_produto_idx on itens_ordem_compra (id_produto, codigo_marca);

create table itens_garantia (
  id_itens_garantia serial primary key,
  id_garantia integer,
  id_produto integer,
  codigo_marca integer,
  sequencia integer,
  quantidade numeric(15,4),
  preco numeric(15,4),
  perc numeric(9,4),
  chave varchar(44),
  qtde_recebida numeric(15,4),
  motivo varchar(60),
  num_nfe varchar(9),
  serie varchar(3),
  emissao varchar(5),
  cfop varchar(4),
  total numeric(15,2)
);
create index itens_garantia_produto_idx on itens_garantia (id_produto, codigo_marca);

create table itens_pedido_devolucao (
  id_itens_pedido_devolucao serial primary key,
  num_pedido integer,
  sequencia integer,
  id_produto integer,
  codigo_marca integer,
  qtd_devolvida numeric(15,4),
  preco_unitario numeric(15,4),
  motivo_devolucao integer,
  id_estoque_movimentacao integer
);
create index itens_pedido_devolucao_pedido_idx on itens_pedido_devolucao (num_pedido);
create index itens_pedido_devolucao_produto_idx on itens_pedido_devolucao (id_produto, codigo_marca);

-- Stock count documents: one row per stock row of a count.
create table levantamento_estoque (
  id_levantamento_estoque serial primary key,
  codigo integer,
  id_produto integer,
  id_marca integer,
  codigo_produto varchar(20),
  descricao varchar(40),
  marca varchar(20),
  local varchar(20),
  unidade varchar(3),
  estoque numeric(15,4),
  minimo numeric(15,4),
  qtd numeric(15,4),
  atualizado varchar(3)
);
create index levantamento_estoque_codigo_idx on levantamento_estoque (codigo);
create index levantamento_estoque_produto_idx on levantamento_estoque (id_produto, id_marca);

-- Fiscal inventory snapshots, by product code.
create table inventario (
  id_inventario serial primary key,
  codigo_produto varchar(20),
  descricao varchar(30),
  marca varchar(20),
  unidade char(2),
  qtd numeric(15,4),
  custo_medio numeric(15,4),
  data_geracao date,
  classificacao_fiscal varchar(11),
  data_referencia date
);
create index inventario_referencia_idx on inventario (data_referencia);
create index inventario_codigo_produto_idx on inventario (codigo_produto);

-- Products to be counted at the telephone-sales cash closing.
create table caixa_produtos (
  id_caixa_produtos serial primary key,
  num_caixa integer,
  data date,
  id_produto integer,
  id_marca integer,
  qtde numeric(15,4)
);
create index caixa_produtos_produto_idx on caixa_produtos (id_produto, id_marca);
