-- The PIX charges journaled before the electronic payments had one journal: each one copied once.
insert into diario_pagamentos (tipo, txid, id_pix, valor, origem, identificador, num_pedido, num_caixa, id_usuario,
  data, criado, situacao, end_to_end, valor_pago, id_caixa, atualizado, obs)
select 'PIX', p.txid, p.id_pix, p.valor, p.origem, p.identificador, p.num_pedido, p.num_caixa, p.id_usuario,
  p.data, p.criado, p.situacao, p.end_to_end, p.valor_pago, p.id_caixa, p.atualizado, p.obs
from pix_cobranca p
where p.txid is not null and not exists (select 1 from diario_pagamentos d where d.txid = p.txid);
