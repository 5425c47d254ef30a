-- What the business says exists once, kept by the database: two workstations saving the same thing
-- at the same moment get one row and one message, never two rows. Rows already stored that repeat a
-- key are listed by the structure update and the key waits until they are corrected.

-- An incoming invoice by supplier, model, series and number (a declined supplier is stored as 0 and
-- names nobody), and by its access key as read from the XML.
create unique index nf_entrada_numero_unico on nf_entrada (id_fornecedor, mod, serie, numero_nf)
  where id_fornecedor <> '0';
create unique index nf_entrada_chave_unica on nf_entrada (chave) where chave <> '';

-- A return's sequence within its order.
create unique index pedido_devolucao_sequencia_unica on pedido_devolucao (num_pedido, sequencia);

-- One live voucher per return (an undone return's voucher is marked deleted and a new save makes another).
create unique index vale_devolucao_unico on vale (num_pedido_devolucao, sequencia) where deletado = 'NAO';

-- A boleto's "nosso número" within its bank account (which holds the agreement).
create unique index contas_receber_nosso_numero_unico on contas_receber (id_banco, numero_no_banco)
  where numero_no_banco <> '';

-- A payable title entered by hand: one live title per supplier, type and number (a deleted one may
-- repeat it). An incoming invoice's titles: each number once per invoice.
create unique index contas_pagar_titulo_unico on contas_pagar (id_fornecedor, codigo_tipo_titulo, titulo)
  where status = 'NORMAL' and id_nf_entrada is null;
create unique index contas_pagar_nf_titulo_unico on contas_pagar (id_nf_entrada, titulo) where status = 'NORMAL';
