-- An authorisation the authority gave whose mdfe_envios row is not written yet. It is written in the send's own
-- transaction, with the number it spends, so a failure of the row's write loses neither; the issuing routine
-- writes the row from it afterwards and deletes it.
create table mdfe_autorizacoes_pendentes (
  id_mdfe integer primary key,
  numero integer not null,
  chave varchar(44) not null,
  xml text,
  id_usuario integer,
  data date,
  hora time
);
