-- Suppliers, representatives, sellers, carriers, brands, units, product groups, banks and commission tables.

create table fornecedores (
  codigo serial primary key,
  tipo_fornecedor varchar(8),
  ativo varchar(3),
  data_cadastro date,
  razao_social varchar(65),
  fantasia varchar(65),
  cgc char(14),
  inscricao char(20),
  cpf char(11),
  identidade varchar(12),
  emissor varchar(6),
  data_emissao date,
  cep char(8),
  endereco varchar(40),
  numero char(6),
  complemento char(10),
  bairro varchar(30),
  cidade varchar(30),
  uf char(2),
  codigo_municipio_ibge varchar(15),
  codmunibge varchar(7),
  telefone1 varchar(12),
  telefone2 char(12),
  fax char(12),
  email varchar(40),
  site varchar(40),
  contribuinte varchar(3),
  optante_simples varchar(3),
  plano_de_contas char(5),
  compra_minima numeric(15,2),
  lista_precos char(4),
  observacao text,
  cod_ant varchar(20),
  mva varchar(3)
);
create index fornecedores_razao_social_idx on fornecedores (razao_social);
create index fornecedores_cgc_idx on fornecedores (cgc);
create index fornecedores_cpf_idx on fornecedores (cpf);

create table fornecedores_contatos (
  codigo serial primary key,
  codigo_fornecedores integer not null,
  nome varchar(25),
  cargo varchar(15),
  telefone1 char(12),
  telefone2 char(12),
  email varchar(40),
  setor varchar(50)
);
create index fornecedores_contatos_fornecedor_idx on fornecedores_contatos (codigo_fornecedores);

create table fornecedores_marcas (
  id_fornecedores_marcas serial primary key,
  id_fornecedores integer not null,
  id_marcas integer not null,
  id_grupos integer not null
);
create index fornecedores_marcas_fornecedor_idx on fornecedores_marcas (id_fornecedores, id_grupos);
create index fornecedores_marcas_marca_idx on fornecedores_marcas (id_marcas);

create table representacoes (
  codigo serial primary key,
  razao_social varchar(40),
  tipo varchar(8),
  cep char(8),
  endereco varchar(40),
  numero char(6),
  complemento char(10),
  bairro varchar(30),
  cidade varchar(30),
  uf char(2),
  cgc char(14),
  inscricao char(20),
  cpf varchar(14),
  rg varchar(12),
  telefone1 char(12),
  telefone2 char(12),
  fax char(12),
  email varchar(40),
  site char(40),
  data_cadastro date,
  observacao text,
  banco varchar(3),
  agencia varchar(6),
  conta varchar(13),
  tabela_comissao integer,
  perc_pago_faturamento numeric(9,4),
  perc_pago_liquidacao numeric(9,4),
  ativo varchar(3),
  perm_desc_itens varchar(3),
  perm_desc_pedido varchar(3),
  cod_ant varchar(20)
);
create index representacoes_razao_social_idx on representacoes (razao_social);

create table representacoes_contatos (
  codigo serial primary key,
  codigo_representacoes integer,
  nome varchar(25),
  telefone1 char(12),
  telefone2 char(12),
  email varchar(40)
);
create index representacoes_contatos_representacao_idx on representacoes_contatos (codigo_representacoes);

create table vendedores (
  codigo serial primary key,
  nome varchar(40),
  nome_de_usuario integer,
  cep char(8),
  endereco varchar(40),
  numero char(6),
  complemento char(10),
  bairro varchar(30),
  cidade varchar(30),
  uf char(2),
  cpf char(11),
  cgc char(14),
  telefone char(12),
  celular char(12),
  email varchar(40),
  cad_cliente varchar(3),
  cad_produto varchar(3),
  interno varchar(3),
  banco char(3),
  agencia char(6),
  conta char(13),
  admissao date,
  aniversario char(5),
  data_cadastro date,
  observacao text,
  tabela_comissao integer,
  tabela_comissao_serv integer,
  perc_pago_faturamento numeric(9,4),
  perc_pago_liquidacao numeric(9,4),
  ativo varchar(3),
  perm_desc_itens varchar(3),
  perm_desc_pedido varchar(3),
  origem varchar(15),
  cod_ant varchar(20)
);
create index vendedores_nome_idx on vendedores (nome);
create index vendedores_nome_de_usuario_idx on vendedores (nome_de_usuario);

create table transportadoras (
  codigo serial primary key,
  razao_social varchar(40),
  nome_fantasia varchar(40),
  cep char(8),
  endereco varchar(40),
  numero char(6),
  complemento char(10),
  bairro varchar(30),
  cidade varchar(30),
  uf char(2),
  cgc char(14),
  inscricao char(20),
  telefone1 char(12),
  telefone2 char(12),
  fax char(12),
  email varchar(40),
  email_contato varchar(40),
  site varchar(40),
  contato varchar(30),
  transporte varchar(3),
  placa varchar(7),
  taxa_minima numeric(15,2),
  obs_nota varchar(40),
  observacao text,
  data_cadastro date,
  ativo varchar(3),
  cod_ant varchar(20)
);
create index transportadoras_razao_social_idx on transportadoras (razao_social);
create index transportadoras_cgc_idx on transportadoras (cgc);

create table marca (
  codigo serial primary key,
  marca char(40),
  ativo varchar(3)
);
create index marca_marca_idx on marca (marca);

create table unidadeprod (
  codigo serial primary key,
  descricao varchar(25),
  abreviatura char(2)
);

create table nivel_grupo1 (
  codigo_grupo1 serial primary key,
  grupo1 varchar(40),
  venda_sem_estoque varchar(3),
  cod_ant varchar(20)
);

create table nivel_grupo2 (
  codigo_grupo2 serial primary key,
  grupo2 varchar(40),
  codigo_grupo1 integer,
  cod_ant varchar(20)
);
create index nivel_grupo2_grupo1_idx on nivel_grupo2 (codigo_grupo1);

create table nivel_grupo3 (
  codigo_grupo3 serial primary key,
  grupo3 varchar(40),
  codigo_grupo2 integer,
  cod_ant varchar(20)
);
create index nivel_grupo3_grupo2_idx on nivel_grupo3 (codigo_grupo2);

create table bancos (
  codigo serial primary key,
  banco varchar(40),
  nome_agencia varchar(40),
  contato varchar(40),
  agencia varchar(10),
  conta varchar(20),
  -- boleto issuing: beneficiary, options and the bank's API; api_clientsecret, api_keyuser and
  -- api_senhacertificado hold the protected form
  tipo varchar(30),
  local varchar(75),
  cedente varchar(15),
  agencia_digito varchar(2),
  conta_digito varchar(2),
  agencia_conta_digito varchar(2),
  convenio varchar(20),
  modalidade varchar(10),
  operacao varchar(10),
  carteira varchar(5),
  especie_dcto varchar(10),
  tipo_dcto varchar(20),
  tipo_distribuicao varchar(30),
  resp_emissao varchar(30),
  carac_titulo varchar(30),
  tipo_carteira varchar(30),
  multa numeric(9,4),
  juros numeric(9,4),
  dias_protesto integer,
  dias_negativacao integer,
  tipo_boleto varchar(10),
  ambiente varchar(15),
  api_clientid varchar(250),
  api_clientsecret varchar(500),
  api_keyuser varchar(500),
  api_scope varchar(250),
  api_ssllib varchar(20),
  api_arquivopencrt varchar(250),
  api_arquivokey varchar(250),
  api_senhacertificado varchar(500),
  api_segredoaplicacao varchar(500),
  api_versaodf varchar(10),
  api_http varchar(3),
  -- the bank account register: the bank's code ("Cod. Bco."; codigo is the account's key), address,
  -- contact's role, limit and balance, acceptance, CIP, instructions and former code
  cod_banco varchar(4),
  endereco varchar(40),
  contato_cargo varchar(40),
  limite numeric(15,2),
  saldo numeric(15,2),
  aceite varchar(3),
  cip varchar(10),
  instrucao1 varchar(75),
  instrucao2 varchar(75),
  cod_ant varchar(10)
);

create table planocontadespesa (
  codigo char(5) primary key,
  descricao char(30),
  desp_proc_mov_caixa varchar(3),
  desp_proc_extra_caixa varchar(3),
  desp_proc_contas_pagar varchar(3),
  tipo_despesa varchar(8),
  cod_ant varchar(20)
);

create table comissao_prod (
  id_comissao_prod serial primary key,
  descricao varchar(30),
  data_cadastro date,
  desconto numeric(9,4),
  comissao_compartilhada numeric(9,4)
);

create table comissao_prod_faixas (
  id_comissao_faixa serial primary key,
  id_comissao_prod integer,
  valor1 numeric(15,2),
  valor2 numeric(15,2),
  comissao1 numeric(9,4),
  comissao2 numeric(9,4),
  comissao3 numeric(9,4),
  desconto1 numeric(9,4),
  desconto2 numeric(9,4),
  desconto3 numeric(9,4)
);
create index comissao_prod_faixas_prod_idx on comissao_prod_faixas (id_comissao_prod);

create table comissao_serv (
  id_comissao_serv serial primary key,
  descricao varchar(30),
  data_cadastro date,
  desconto numeric(9,4)
);

create table comissao_serv_faixas (
  id_comissao_serv_faixas serial primary key,
  id_comissao_serv integer,
  valor1 numeric(15,2),
  valor2 numeric(15,2),
  comissao1 numeric(9,4),
  comissao2 numeric(9,4),
  comissao3 numeric(9,4),
  desconto1 numeric(9,4),
  desconto2 numeric(9,4),
  desconto3 numeric(9,4)
);
create index comissao_serv_faixas_serv_idx on comissao_serv_faixas (id_comissao_serv);
