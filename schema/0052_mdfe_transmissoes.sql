-- What a station sent or is sending to the tax authority for a manifest and has no outcome for yet: the
-- manifest ('ENVIO', with the number and key fixed before its first send and the signed XML that went) or one of
-- its events (the event's code). Written before the send, under the manifest's row lock, and deleted with the
-- outcome; a row left behind (no answer came) is asked about at the authority before anything is sent again.
create table mdfe_transmissoes (
  id_mdfe integer not null,
  operacao varchar(10) not null,
  numero integer,
  chave varchar(44) not null,
  xml text,
  estacao varchar(80),
  id_usuario integer,
  inicio timestamp default current_timestamp,
  primary key (id_mdfe, operacao)
);
