-- Users, rights, supervisor releases, logs, settings and the company record.

create table usuarios (
  idusuario serial primary key,
  nome varchar(15) not null,
  -- salted hash of the upper-cased password, never the password itself
  senha varchar(255),
  dtalteracao timestamp,
  alteradopor varchar(15),
  operador_caixa varchar(3),
  ativo varchar(3) default 'SIM',
  ordem_preferencial_impressao varchar(40),
  atudemcaixa varchar(10),
  digital text
);
create index usuarios_nome_idx on usuarios (nome);

create table programas (
  codigo varchar(5) primary key,
  descricao varchar(30)
);

create table acesso (
  usuarioid integer not null,
  programa varchar(5) not null,
  acesso varchar(3),
  inclui varchar(3),
  altera varchar(3),
  exclui varchar(3),
  master varchar(3),
  -- one row per user and program code
  primary key (usuarioid, programa)
);

create table liberacao_master (
  id_liberacao_master serial primary key,
  tipo varchar(20),
  chave varchar(20),
  liberado varchar(3),
  msg varchar(250)
);
create index liberacao_master_liberado_idx on liberacao_master (liberado);

create table logs (
  id_log serial primary key,
  data date,
  hora time,
  usuario varchar(40),
  tabela varchar(30),
  descricao varchar(250),
  motivo varchar(100),
  tipo varchar(40)
);
create index logs_data_idx on logs (data);
create index logs_tabela_idx on logs (tabela);

create table configuracao (
  id_configuracao serial primary key,
  chave varchar(40),
  valor varchar(40),
  permite varchar(250),
  descricao varchar(250),
  codigo varchar(10)
);
create index configuracao_codigo_idx on configuracao (codigo);

-- The version whose structure was last applied (one row).
create table liberacao (
  versao varchar(40)
);

create table notificacoes (
  id_notificacao serial primary key,
  data date,
  hora time,
  remetente varchar(250),
  destinatario varchar(40),
  mensagem varchar(200),
  id_usuario integer,
  lido varchar(3)
);
create index notificacoes_id_usuario_idx on notificacoes (id_usuario);

-- The company record (one row).
create table empresa (
  razaosocial varchar(65),
  fantasia varchar(65),
  cnpj varchar(14),
  inscmun varchar(20),
  cep varchar(9),
  endereco varchar(40),
  numero varchar(6),
  complemento varchar(15),
  bairro varchar(30),
  cidade varchar(30),
  uf char(2),
  id_municipio_ibge integer,
  telefone1 varchar(15),
  logo bytea,
  regime_icms varchar(1),
  regime_fed varchar(20),
  destaca_ipi_nota varchar(3),
  dias_pedido_caixa integer default 0,
  caminho_anexo varchar(250),
  codigoclientedefault integer,
  taxa varchar(3),
  taxa_id_produto integer,
  comprovante_apos_venda varchar(10),
  tele_marketing varchar(10),
  mascara_valor_entrada varchar(20),
  gera_devolucao_caixa varchar(3),
  email varchar(60),
  ordem_preferencial_impressao varchar(40),
  mascara_qtd varchar(20),
  autonumera varchar(3),
  vendedor_padrao varchar(10),
  indica_frete varchar(3),
  modalidade_pagamento_default integer,
  condicao_pagamento_default integer,
  email_contador varchar(100),
  exige_transportadora varchar(3),
  vende_sem_estoque varchar(10),
  exige_condicao varchar(3),
  exige_modalidade_pgto varchar(3),
  titulo_barra_venda varchar(10),
  dias_tolerancia_liquidacao_titulo integer,
  liquidacao_gera_caixa varchar(3),
  limite_barra_venda varchar(10),
  numitensorcam integer,
  tipo_desconto_produto varchar(3),
  permite_mesmo_produto varchar(3),
  tipo_titulo_default integer,
  cr_tipo_titulo integer,
  cr_localizacao integer,
  cr_operacao_cobranca integer,
  impressao_padrao varchar(10),
  fatura_sem_caixa varchar(3),
  data_base_duplicata varchar(10),
  distribuidor varchar(3),
  -- "VARIAVEL": prices stay and markups follow a cost change on the stock sheet
  markup_varejo varchar(20),
  -- length new barcodes are padded to with leading zeros; empty: none
  zero_balanca varchar(3),
  inscest varchar(20),
  markup_atacado varchar(20),
  markup_site varchar(20),
  -- "AGRUPADO": one telephone-sales register for every user
  tipo_fechamento varchar(10),
  dias_tele_vendas integer,
  cpf varchar(11),
  id_uf_ibge varchar(2),
  aliqicms numeric(9,4),
  frete_compoe_nf varchar(3),
  seguro_compoe varchar(3),
  despesa_compoe_nf varchar(3),
  id_produto_os integer,
  nfe_inicial integer,
  nfce_inicial integer,
  -- last RPS number used before the system
  nfse_inicial integer,
  -- the cash desk's settings
  vende_sem_nota varchar(3),
  altera_modalidade_caixa varchar(3),
  caixa_verifica_pedido varchar(3),
  codigo_modalidade_avista integer,
  codigo_modalidade_aprazo integer,
  geratitapgvenda varchar(3),
  imprimi_comp_cartao varchar(3),
  -- "COMPLETO", "SIMPLES" or "NAO": the closing report's list of orders that never reached the register
  consiste_vendas_caixa varchar(10),
  -- "SIM": the change left in the registers is the next day's opening change
  saldo_automatico_troco varchar(3),
  -- "EMITENTE": card instalments with the issuer's interest
  juros_cartao varchar(15),
  -- incoming invoices: conference first, payables, prices set on saving or by the cost analysis
  confere_entrada_nf varchar(3),
  atualiza_cp_entrada varchar(10),
  tipo_entrada varchar(10),
  -- "NAO": the tax is credited and leaves the unit cost
  icms_entrada varchar(3),
  ipi_entrada varchar(3),
  st_entrada varchar(3),
  piscofins_entrada varchar(3),
  aliqpispasep numeric(9,4),
  aliqcofins numeric(9,4),
  cp_localizacao integer,
  cp_operacao_cobranca integer,
  cp_tipo_titulo integer,
  planocontadespesa varchar(6),
  -- the key the configuration tool saves the row by
  id_empresa serial primary key,
  telefone2 varchar(15),
  fax varchar(15),
  site varchar(50),
  contato varchar(20),
  datacad date,
  codigo_siafi varchar(5),
  aliqirpj numeric(9,4),
  aliqcsll numeric(9,4),
  aliqinss numeric(9,4),
  aliq_simples numeric(9,4),
  aliq_issqn numeric(9,4),
  substituta_tributaria varchar(3),
  cnae varchar(7),
  provedor_nfse varchar(40),
  -- "SIM" marks a database for tests and training: only there may the NFS-e sandbox pretend an authorisation.
  nfse_base_teste varchar(3),
  nfse_reg_esp_trib varchar(30),
  ordem_pref_cad varchar(20),
  gera_devolucao_faturamento varchar(3),
  data_limite_defasado date,
  dias_limite_defasado integer,
  numcopiaorc integer,
  numlinavcorc integer,
  imprime_frete varchar(3),
  seporclojdep varchar(10),
  numitensnf integer,
  versao_nfe varchar(10),
  caminho_xml varchar(250),
  modelo_ecf varchar(40),
  mdfe_inicial integer,
  nfe_caminho_ler varchar(250),
  nfe_caminho_salvar varchar(250),
  nfe_caminho_certificado varchar(255),
  -- the certificate's and the mail account's passwords, in the protected form (site key)
  nfe_senha_certificado varchar(255),
  nfe_serial_certificado varchar(50),
  nfe_ufws varchar(2),
  cor_pago varchar(10),
  cor_vencido varchar(10),
  relatorio_cr_totaliza_operacao_cobranca varchar(3),
  emtrecpgcaixa varchar(3),
  imprime_os_cp varchar(3),
  saldo_permite_dev_dinheiro varchar(3),
  consiste_caixa_orcamento varchar(3),
  consiste_estoque_caixa varchar(3),
  abre_caixa_anterior varchar(3),
  inf_titulos_vencidos varchar(3),
  consiste_liquidacoes_caixa varchar(3),
  somaipicusto varchar(3),
  gera_caixa_os varchar(10),
  skin varchar(30),
  smtp varchar(200),
  smtp_porta varchar(10),
  smtp_usuario varchar(200),
  smtp_senha varchar(255),
  smtp_email varchar(200),
  perc_taxa numeric(9,4),
  cod_ant varchar(20)
);

-- Branch databases offered at login.
create table empresa_bd (
  id_empresa_bd serial primary key,
  filial varchar(40),
  ip varchar(80),
  usuario varchar(40),
  -- enciphered at rest by its writer
  senha varchar(255),
  banco varchar(40),
  porta integer
);

create table filiais (
  id_filial integer primary key,
  filial varchar(40)
);

-- Columns of the look-up and list grids, per screen key.
create table telas (
  id_tela serial primary key,
  tela varchar(20),
  tabela varchar(20),
  campo varchar(30),
  campo_exibicao varchar(20),
  largura integer,
  posicao integer,
  mascara varchar(20),
  ok varchar(3)
);
create index telas_tabela_idx on telas (tabela, posicao);

-- Scheduled FTP exports.
create table atualizacao_ftp (
  id_atualizacao_ftp serial primary key,
  data_criacao date,
  repeticao varchar(20),
  hora time,
  comando text,
  arquivo varchar(80),
  servidor varchar(80),
  porta varchar(4),
  usuario varchar(80),
  -- enciphered at rest
  senha varchar(255),
  passive boolean,
  data_ult_atualizacao date,
  hora_ult_atualizacao time,
  preview varchar(3),
  comando_validacao text,
  ativo varchar(3),
  -- a scheduled send under way: the file kept in the agent's folder, its name on the server, its size, and the
  -- day and hour of the run; cleared once the server holds it whole, so a lost reply never sends it twice
  envio_arquivo varchar(120),
  envio_nome varchar(120),
  envio_tamanho bigint,
  envio_data date,
  envio_hora time
);

create table cep (
  cep varchar(10),
  endereco varchar(100),
  bairro varchar(60),
  cidade varchar(60),
  uf char(2)
);
create index cep_cep_idx on cep (cep);

create table uf_ibge (
  id_uf_ibge serial primary key,
  uf varchar(40),
  sigla char(2),
  codigo varchar(3)
);
create index uf_ibge_sigla_idx on uf_ibge (sigla);

create table municipio_ibge (
  id_municipio_ibge serial primary key,
  id_uf_ibge integer,
  municipio varchar(60),
  codigo varchar(7)
);
create index municipio_ibge_uf_idx on municipio_ibge (id_uf_ibge, municipio);
