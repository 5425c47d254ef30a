-- One live service invoice per service order, beside the check "Gravar" and "Copia" run under the order's lock.
-- Cancelled notes do not count, nor do the "AJUSTE" rows (no order, no status), a note with no status (as the
-- order's look-up counts them) or one of order 0 (a note of no order). A database that already holds two live
-- notes of one order keeps them and gets this key once they are sorted out: the structure update lists them.
create unique index nf_servico_os_viva_unica on nf_servico (id_os) where status <> 'CANCELADA' and id_os <> '0';
