-- The banks by COMPE code and the origins of goods, from bancos.tsv and origem-mercadoria.tsv. Only
-- what is missing is inserted. (The temporary table of bancos.tsv is named "bancos" like the shop's
-- bank accounts: it is named with its schema here, and the accounts are not touched.)
insert into bancos_compe (compe, ispb, nome_reduzido, nome, cnpj)
select b.compe, nullif(b.ispb, ''), b.short_name, b.long_name, nullif(b.cnpj, '')
from pg_temp.bancos b
where not exists (select 1 from bancos_compe x where x.compe = b.compe);

insert into origens_mercadoria (codigo, descricao)
select o.code, o.description
from pg_temp.origem_mercadoria o
where not exists (select 1 from origens_mercadoria x where x.codigo = o.code);
