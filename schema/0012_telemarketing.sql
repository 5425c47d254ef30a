-- Day counters of the telephone sales, taken under a row lock so two workstations never get the
-- same number: "CAIXA" numbers the day's registers across all users, "CONTAGEM" numbers the
-- telephone orders of a register date.
create table contador_diario (
  nome varchar(20) not null,
  data date not null,
  ultimo integer not null default 0,
  primary key (nome, data)
);
