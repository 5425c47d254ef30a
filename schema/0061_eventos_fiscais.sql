-- The authority's answer to an event of an authorised service invoice or manifest (its cancellation, a manifest's
-- closing), as the station that sent or asked for it received it: written with the document's change of state, in
-- its transaction, and never changed after. An NF-e's events are rows of nf_saida_envios with their answer's XML.
create table eventos_fiscais (
  id_evento_fiscal serial primary key,
  -- 'NFSE' (id_documento an nf_servico) or 'MDFE' (an mdfe)
  documento varchar(4) not null,
  id_documento integer not null,
  -- 'CANCELAMENTO' or 'ENCERRAMENTO'
  evento varchar(12) not null,
  chave varchar(50) not null,
  protocolo varchar(60),
  cstat varchar(4),
  xml text not null,
  data timestamp default current_timestamp
);
create index eventos_fiscais_documento_idx on eventos_fiscais (documento, id_documento);
