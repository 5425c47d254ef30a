-- The site key the protected values of this database are under: its id only (one row), never the key,
-- which stays in a file on each workstation and on the server agent.
create table chave_site (
  id_chave_site integer primary key,
  chave varchar(16) not null,
  data_hora timestamp default current_timestamp
);
