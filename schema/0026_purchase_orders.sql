-- Purchase orders: the suppliers a quotation went to and the supplier billing terms.

create table ordem_compra_fornecedor (
  id_ordem_compra integer not null,
  id_fornecedor integer not null
);
create index ordem_compra_fornecedor_ordem_idx on ordem_compra_fornecedor (id_ordem_compra);

create table condicaopag_fornec (
  codigo serial primary key,
  descricao varchar(30) not null,
  desconto numeric(9,4) not null default 0,
  ativo varchar(3) not null default 'SIM'
);

