-- The sale in progress at a point of sale, one row per operator: its items and its payment lines
-- with the charges already approved, so a sale interrupted by a crash is offered back and an
-- approved card charge is never lost. The row goes in the same transaction that saves the sale.
-- A kept sale has an identifier of its own (the save's mark) and belongs to the station that holds it:
-- taking it up elsewhere moves it, and a save at the station that lost it is refused.
create table pdv_venda_aberta (
  id_usuario integer primary key,
  conteudo text,
  atualizado timestamp default current_timestamp,
  id_venda varchar(36),
  estacao varchar(60)
);
