-- The journal of the cash desk's and the point of sale's electronic payments: each approved card
-- line until a saved sale holds it, and each PIX charge from before its code is shown until it is
-- settled. One routine writes it (sales/caixa DiarioPagamentos); the next start settles the rows a
-- stop left open. The PIX rows of pix_cobranca are copied in by data/0004_diario_pagamentos.sql.
create table diario_pagamentos (
  id_diario_pagamento serial primary key,
  tipo varchar(10),
  txid varchar(35),
  id_pix integer,
  id_modalidade integer,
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
  nsu varchar(40),
  autorizacao varchar(40),
  rede varchar(60),
  valor_pago numeric(15,2),
  id_caixa integer,
  atualizado timestamp,
  obs varchar(250)
);
create unique index diario_pagamentos_txid_idx on diario_pagamentos (txid);
create index diario_pagamentos_situacao_idx on diario_pagamentos (situacao, id_usuario);
create index diario_pagamentos_data_idx on diario_pagamentos (data, num_caixa);
create index diario_pagamentos_nsu_idx on diario_pagamentos (nsu);
create index diario_pagamentos_end_to_end_idx on diario_pagamentos (end_to_end);
