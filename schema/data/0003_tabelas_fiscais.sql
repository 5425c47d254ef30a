-- The public tax tables a new database needs before its first product, sale or incoming invoice:
-- the ICMS situation codes and the CSOSN, the CFOP, the commercial units and the NCM. Only what is
-- missing is inserted; a row the shop has changed is left as it is.

-- "icms": the code has the ICMS computed on the item; "st": the ST amount is computed for it.
insert into codsituacaotrib (codigo, descricao, simples, icms, st)
select c.code, upper(c.description), 'NAO',
       case when c.code in ('00', '02', '10', '15', '20', '70', '90') then 'SIM' else 'NAO' end,
       case when c.code in ('10', '30', '70') then 'SIM' else 'NAO' end
from cst_icms c
where not exists (select 1 from codsituacaotrib x where x.codigo = c.code);

insert into codsituacaotrib (codigo, descricao, simples, icms, st)
select c.code, upper(c.description), 'SIM',
       case when c.code = '900' then 'SIM' else 'NAO' end,
       case when c.code in ('201', '202', '203') then 'SIM' else 'NAO' end
from csosn c
where not exists (select 1 from codsituacaotrib x where x.codigo = c.code);

-- A CFOP starts as a plain movement: it posts stock, asks quantity and price, and taxes what the
-- item's own codes tax; an entry asks the supplier, and a purchase also sets the average cost.
insert into movimentoestoque (codigo, descricao, tipodoc, tributaicm, tributaipi, estoque, informaqtd,
                              informapreco, informacusto, informaforn, alteracustom, implantacao,
                              trib_icms_subs_trib, trib_piscofins)
select c.code, left(c.description, 70), 'NF', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM', 'NAO',
       case when c.direction = 'entrada' then 'SIM' else 'NAO' end,
       case when c.direction = 'entrada' and c.description like 'Compra%' then 'SIM' else 'NAO' end,
       'NAO', 'NAO', 'SIM'
from cfop c
where not exists (select 1 from movimentoestoque x where x.codigo = c.code);

-- The register keeps a two-letter abbreviation: the units (and the synonyms of longer codes) that
-- fit it, each once.
insert into unidadeprod (descricao, abreviatura)
select left(coalesce(a.description, u.description), 25), u.code
from unidades u
left join unidades a on a.code = u.alias_of
where char_length(u.code) <= 2
  and (u.alias_of = '' or char_length(u.alias_of) > 2)
  and not exists (select 1 from unidadeprod x where x.abreviatura = u.code);

-- The eight-digit codes an invoice takes. A leaf that reads only "- Outros" starts its label with the
-- nearest heading above it that says what the goods are.
create temporary table ncm_rotulo on commit drop as
with recursive limpo as (
  select n.code, n.parent,
         btrim(regexp_replace(regexp_replace(n.description, '<[^>]*>', '', 'g'), '^[-–\s]+', '')) as texto
  from ncm n
), base as (
  select l.code, l.texto, l.texto as assunto
  from limpo l
  where l.parent = ''
  union all
  select l.code, l.texto,
         case when l.texto ~* '^outr[oa]s?[.:]?$' then b.assunto else l.texto end
  from limpo l
  join base b on b.code = l.parent
)
select l.code, l.texto, coalesce(b.assunto, '') as acima
from limpo l
left join base b on b.code = l.parent;

insert into classificacao_fiscal (classificacao, descricao, aliquota_importacao, imposto_federal,
                                  imposto_importado, imposto_estadual, imposto_municipal, diferimento,
                                  saida_aliq_ipi, saida_cst_ipi)
select f.code,
       left(case
              when f.texto ~* '^outr[oa]s?[.:]?$' and f.acima <> '' then rtrim(f.acima, ':') || ' - ' || f.texto
              else f.texto
            end, 80),
       0, 0, 0, 0, 0, 'NAO', 0, '53'
from ncm_rotulo f
where char_length(f.code) = 8
  and not exists (select 1 from classificacao_fiscal x where x.classificacao = f.code);

-- The output PIS and COFINS follow the company's federal regime, once it is known; a classification
-- the shop has set keeps its own.
update classificacao_fiscal c
set saida_aliq_pis = r.pis, saida_aliq_cofins = r.cofins, saida_cst_pis = r.cst, saida_cst_cofins = r.cst
from (select e.regime_fed,
             case e.regime_fed when 'SIMPLES' then 0 when 'LUCRO PRESUMIDO' then 0.65 else 1.65 end as pis,
             case e.regime_fed when 'SIMPLES' then 0 when 'LUCRO PRESUMIDO' then 3.0 else 7.6 end as cofins,
             case e.regime_fed when 'SIMPLES' then '49' else '01' end as cst
      from (select regime_fed from empresa
            where regime_fed in ('SIMPLES', 'LUCRO PRESUMIDO', 'LUCRO GERAL')
            order by id_empresa limit 1) e) r
where c.saida_cst_pis is null and c.saida_cst_cofins is null
  and c.saida_aliq_pis is null and c.saida_aliq_cofins is null;

-- Every classification has a row for each destination state of the interstate table.
insert into classificacao_fiscal_uf (classificacao_fiscal, uf)
select c.codigo, d.ufdestino
from classificacao_fiscal c
cross join (select distinct ufdestino from icmexterno) d
where not exists (select 1 from classificacao_fiscal_uf u
                  where u.classificacao_fiscal = c.codigo and u.uf = d.ufdestino);
