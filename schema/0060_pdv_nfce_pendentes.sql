-- A point-of-sale sale saved while its NFC-e was still to be made: written in the sale's transaction, removed
-- once the invoice row exists; what a killed program left is offered at the station's next start.
create table pdv_nfce_pendentes (
  num_pedido integer primary key,
  documento varchar(20),
  estacao varchar(60),
  id_usuario integer,
  gravado timestamp default current_timestamp
);
