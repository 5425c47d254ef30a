-- The NF-e a manifest carries, the states of its route and its outcomes at the tax authority.

create table mdfe_nfe (
  id_mdfe_nfe serial primary key,
  id_mdfe integer not null,
  chave varchar(44),
  cod_mun_ibge integer,
  municipio varchar(80),
  qcarga numeric(15,4),
  vcarga numeric(15,2)
);
create index mdfe_nfe_mdfe_idx on mdfe_nfe (id_mdfe);

-- Its order is the route's order.
create table mdfe_percurso (
  id_mdfe_percurso serial primary key,
  id_mdfe integer not null,
  uf varchar(2)
);
create index mdfe_percurso_mdfe_idx on mdfe_percurso (id_mdfe);

-- 'AUTORIZADA' (with the number, turned 'CANCELADA' by a cancellation) or 'FINALIZADA'; written only by
-- the manifest's issuing routine.
create table mdfe_envios (
  id_mdfe_envio serial primary key,
  id_mdfe integer not null,
  numero integer,
  status varchar(10),
  chave varchar(44),
  data date,
  hora time,
  xml text,
  id_usuario integer
);
create index mdfe_envios_mdfe_idx on mdfe_envios (id_mdfe);
