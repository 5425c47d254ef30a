-- The shop's own SQL reports, written by support staff and run through the read-only login.
create table relatorio_personalizados (
  id_relatorio_personalizados serial primary key,
  nome varchar(60),
  sql text
);

-- The shop's own Python scripts, with the layout of the values they ask for.
create table python (
  id_python serial primary key,
  nome varchar(40),
  layout text,
  codigo text
);
