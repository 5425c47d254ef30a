-- The counters of the document numbering, for a database numbered before they existed: each model and
-- series starts after the highest number it used (numbers given before series were counted apart count
-- for every series of their model), voided numbers ahead of a counter stay out, and each invoice keeps
-- the number it was given. Only what is missing is added.
insert into numeracao_documentos (modelo, serie, ultimo)
select s.modelo, s.serie, greatest(
    (select max(e.nnf) from nf_saida_envios e join nf_saida n on n.id_nf_saida = e.id_nf_saida
      where n.modelo = s.modelo
      and case when btrim(coalesce(n.serie, '')) ~ '^[0-9]{1,9}$' then cast(btrim(n.serie) as integer) else 1 end = s.serie),
    (select max(r.nnf) from nf_saida_numeros r where r.modelo = s.modelo and coalesce(r.situacao, '') <> 'INUTILIZADA'),
    0)
from (select distinct n.modelo,
        case when btrim(coalesce(n.serie, '')) ~ '^[0-9]{1,9}$' then cast(btrim(n.serie) as integer) else 1 end as serie
      from nf_saida n where n.modelo in ('55', '65')
      union select i.modelo, i.serie from nf_saida_inutilizacoes i
      where i.modelo in ('55', '65') and i.serie is not null) s
on conflict do nothing;

insert into nf_saida_numeracao (id_nf_saida, modelo, serie, nnf)
select r.id_nf_saida, r.modelo,
    case when btrim(coalesce(n.serie, '')) ~ '^[0-9]{1,9}$' then cast(btrim(n.serie) as integer) else 1 end, r.nnf
from nf_saida_numeros r join nf_saida n on n.id_nf_saida = r.id_nf_saida and n.modelo = r.modelo
where r.situacao = 'RESERVADA'
order by r.id_nf_saida_numero
on conflict do nothing;

insert into numeracao_documentos_numeros (modelo, serie, numero, situacao)
select distinct c.modelo, c.serie, v.numero, 'INUTILIZADA'
from numeracao_documentos c
join lateral (select g as numero from nf_saida_inutilizacoes i, generate_series(i.numero_inicial, i.numero_final) g
              where i.modelo = c.modelo and i.serie = c.serie
              union select r.nnf from nf_saida_numeros r where r.modelo = c.modelo and r.situacao = 'INUTILIZADA') v
  on v.numero > c.ultimo
where c.modelo in ('55', '65')
on conflict do nothing;
