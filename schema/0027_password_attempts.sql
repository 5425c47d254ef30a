-- Failed password checks per key (a user, the administrator, the special password): the wait they earned
-- holds on every workstation.

create table tentativas_senha (
  chave varchar(40) primary key,
  falhas integer not null default 0,
  ultima_falha timestamp
);
