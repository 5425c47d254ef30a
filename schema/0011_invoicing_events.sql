-- What the transmission of outgoing invoices, their events and the after-authorisation step read and write
-- besides the invoice tables: voided number ranges, the settlements and groupings of titles, warranties,
-- and the service invoices whose RPS number and checks live with invoicing.

-- Ranges of numbers the tax authority voided; numbering never offers them again.
create table nf_saida_inutilizacoes (
  id_nf_saida_inutilizacao serial primary key,
  modelo varchar(2),
  serie integer,
  ano integer,
  numero_inicial integer,
  numero_final integer,
  protocolo varchar(20),
  justificativa text,
  data date,
  hora time,
  id_usuario integer
);
create index nf_saida_inutilizacoes_modelo_idx on nf_saida_inutilizacoes (modelo, serie);

create table contas_receber_liquidacao (
  id_contas_receber_liquidacao serial primary key,
  id_contas_receber integer,
  data date,
  valor numeric(15,2),
  id_modalidade integer
);
create index contas_receber_liquidacao_titulo_idx on contas_receber_liquidacao (id_contas_receber);

create table contas_receber_agrupador (
  id_contas_receber_agrupador serial primary key,
  data date
);

create table codigo_trib_mun (
  id_codigo_trib_mun serial primary key,
  codigo varchar(20),
  descricao varchar(80),
  aliq_issqn numeric(9,4)
);

create table item_lista_servico (
  id_lista_item_servico serial primary key,
  codigo varchar(10),
  descricao varchar(250),
  cod_ant varchar(20)
);

create table nf_servico (
  id_nf_servico serial primary key,
  rps integer,
  descricao text,
  total_servicos numeric(15,2),
  id_codigo_trib_mun integer,
  natureza_operacao varchar(60),
  id_item_lista_servico integer,
  id_os integer,
  numero varchar(15),
  status varchar(20)
);
create index nf_servico_rps_idx on nf_servico (rps);
create index nf_servico_os_idx on nf_servico (id_os);
