-- The central database's data commands that ran here, each known by the SHA-256 of its text: a command
-- recorded here never runs again, whichever program or workstation runs the update.
create table comandos_central_aplicados (
  hash varchar(64) primary key,
  comando text not null,
  aplicado_em timestamp not null
);
