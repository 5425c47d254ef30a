-- The service order's lines: its labour, the work events that time each line, and its photographs.
-- The order's own row is `os` (with the orders it links to sales), defined with the sales orders.

create table os_servicos (
  id_os_servico serial primary key,
  id_os integer,
  item_os integer,
  id_servico integer,
  descricao varchar(50),
  lado varchar(4),
  quantidade integer,
  preco numeric(15,2),
  box varchar(2),
  id_tecnico integer,
  status varchar(10)
);
create index os_servicos_os_idx on os_servicos (id_os);
create index os_servicos_servico_idx on os_servicos (id_servico);
create index os_servicos_tecnico_idx on os_servicos (id_tecnico);

-- A stored event always names its line's key: events typed for a line not yet stored get it on save.
create table os_eventos (
  id_os_evento serial primary key,
  id_os_servico integer,
  item_os integer,
  evento varchar(20),
  data date,
  horas time
);
create index os_eventos_servico_idx on os_eventos (id_os_servico);

create table os_imagens (
  id_os_imagem serial primary key,
  id_os integer,
  imagem text,
  img bytea
);
create index os_imagens_os_idx on os_imagens (id_os);

-- A claim number is one order's per customer, whichever workstation saves it; an empty one repeats.
create unique index os_numero_controle_unico on os (id_cliente, numero_controle)
  where numero_controle is not null and numero_controle <> '';
create index os_cliente_idx on os (id_cliente);
create index os_data_fechamento_idx on os (data_fechamento);
