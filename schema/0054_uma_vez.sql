-- More of what exists once, kept by the database beside the check the save runs under its lock.

-- The titles of an outgoing invoice: each number once per invoice, so the step after its
-- authorisation, run again at another workstation, cannot make a second set.
create unique index contas_receber_nf_titulo_unico on contas_receber (id_nf_saida, titulo)
  where id_nf_saida is not null;
