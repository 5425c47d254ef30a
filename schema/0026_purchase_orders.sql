-- Purchase orders: the suppliers a quotation went to, supplier billing terms and company delivery addresses.

create table ordem_compra_fornecedor (
  id_ordem_compra integer not null,
  id_fornecedor integer not null
);
create index ordem_compra_fornecedor_ordem_idx on ordem_compra_fornecedor (id_ordem_compra);

create table condicaopag_fornec (
  codigo serial primary key,
  descricao varchar(30) not null,
  desconto double precision not null default 0,
  ativo varchar(3) not null default 'SIM'
);

create table empresa_endereco (
  id_empresa_endereco serial primary key,
  razaosocial varchar(65),
  endereco varchar(60),
  numero varchar(10),
  complemento varchar(30),
  cidade varchar(40),
  uf char(2),
  telefone1 varchar(15),
  email varchar(60)
);
