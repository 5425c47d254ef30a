-- The journal of the steps a receivable title's boleto takes at its bank's API: registration,
-- change of due date or value, write-off and cancellation. A step is written, with the station and
-- the time and the numbers it sends, before the request goes out; the bank's answer (or what the
-- bank's query of the title showed) closes it once. A step left open (no answer, a failed query)
-- is asked about at the bank before anything is sent again. One routine writes it
-- (finance/receber BoletoBanco).
create table boletos_envios (
  id_boleto_envio serial primary key,
  id_contas_receber integer not null,
  id_banco integer,
  nosso_numero varchar(20),
  -- INCLUI_BOLETO, ALTERA_BOLETO, BAIXA_BOLETO, CANCELAR_BOLETO
  operacao varchar(30),
  -- the title's boleto status before the step
  boleto_antes varchar(20),
  -- the due date and value the step sends
  vencimento date,
  valor numeric(15,2),
  estacao varchar(60),
  inicio timestamp default current_timestamp,
  fim timestamp,
  -- EM PROCESSAMENTO while open; then ACEITO, REJEITADO, BAIXADO, ALTERADO, NAO ENVIADO or ALTERADO A MAO
  situacao varchar(20),
  http integer,
  mensagem text,
  -- the bank's data of a registration
  linha_digitavel varchar(60),
  codigo_barras varchar(60),
  id_no_banco varchar(60),
  -- SIM when the outcome came from the bank's query of the title
  consultado varchar(3)
);
create unique index boletos_envios_aberto_idx on boletos_envios (id_contas_receber) where fim is null;
create index boletos_envios_titulo_idx on boletos_envios (id_contas_receber);
