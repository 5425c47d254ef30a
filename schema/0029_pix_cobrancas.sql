-- Every PIX charge the cash desk and the point of sale create, from before its code is shown until it
-- is settled: cancelled at the provider, held by a recorded sale, or paid with no sale (for the
-- operator). The next start settles the rows left open by a stop.
create table pix_cobranca (
  id_pix_cobranca serial primary key,
  txid varchar(35),
  id_pix integer,
  valor numeric(15,2),
  origem varchar(10),
  identificador varchar(60),
  num_pedido integer,
  num_caixa integer,
  id_usuario integer,
  data date default current_date,
  criado timestamp default current_timestamp,
  situacao varchar(20),
  end_to_end varchar(35),
  valor_pago numeric(15,2),
  id_caixa integer,
  atualizado timestamp,
  obs varchar(250)
);
create unique index pix_cobranca_txid_idx on pix_cobranca (txid);
create index pix_cobranca_situacao_idx on pix_cobranca (situacao);
create index pix_cobranca_data_idx on pix_cobranca (data, num_caixa);
