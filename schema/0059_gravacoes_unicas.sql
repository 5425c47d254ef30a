-- Each repeatable save's own identifier, written in the save's transaction with what it made (an order
-- number): a save whose answer to COMMIT was lost is looked up here before it may run again.
create table gravacoes_unicas (
  id_gravacao varchar(36) primary key,
  resultado text,
  gravado timestamp default current_timestamp
);
