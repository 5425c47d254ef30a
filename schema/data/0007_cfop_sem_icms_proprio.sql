-- The CFOP whose goods carry no ICMS of the company's own: goods whose ICMS was retained earlier by
-- substitution and its refund, goods leaving the country or sent to be exported (immune), and the documents
-- of an operation already on a cash-desk receipt. A row is changed only while it is still as the reference
-- data inserted it: a row the shop has edited in any column keeps what the shop gave it.
update movimentoestoque m
set tributaicm = 'NAO'
from cfop c
where c.code = m.codigo
  and (m.codigo in ('5405', '6404', '5603', '6603', '5501', '5502', '5504', '5505', '6501', '6502', '6504', '6505',
                    '5929', '6929')
       or (c.direction = 'saida' and c.scope = 'exterior'))
  and m.descricao = left(c.description, 70) and m.tipodoc = 'NF' and m.tributaicm = 'SIM' and m.tributaipi = 'SIM'
  and m.estoque = 'SIM' and m.informaqtd = 'SIM' and m.informapreco = 'SIM' and m.informacusto = 'NAO'
  and m.informaforn = 'NAO' and m.alteracustom = 'NAO' and m.implantacao = 'NAO' and m.trib_icms_subs_trib = 'NAO'
  and m.trib_piscofins = 'SIM';
