-- The product look-up's words (`produtos_palavras`, `produtos_vocabulario` and its pairs of characters): kept by the
-- triggers on `produtos` below, and made again here for the products stored before them or changed while they were off.

-- The words of a product's two searched texts: the description, and the description followed by the application.
create or replace function produtos_palavras_de(descricao varchar, aplicacao text) returns setof text
language sql immutable parallel safe as $f$
  select distinct w.palavra
  from unnest(string_to_array(coalesce(descricao, ''), ' ')
              || string_to_array(coalesce(descricao, '') || coalesce(aplicacao, ''), ' ')) w(palavra)
  where w.palavra <> ''
$f$;

-- The words of the vocabulary a LIKE pattern matches: given two characters in a row the pattern holds, the words holding
-- those two; otherwise (the trigram index serves the pattern) the query planned with the pattern each time, since in a
-- statement prepared once (the search as the user types) a LIKE on a parameter is planned blind and reads every word.
drop function if exists produtos_vocabulario_contendo(text);
create or replace function produtos_vocabulario_contendo(padrao text, par_padrao text) returns setof text
language plpgsql stable rows 10 set search_path = public, pg_temp as $f$
begin
  if length(par_padrao) = 2 then
    return query select v.palavra from produtos_vocabulario_pares v where v.par = par_padrao and v.palavra like padrao;
  else
    return query execute 'select palavra from produtos_vocabulario where palavra like $1' using padrao;
  end if;
end
$f$;

-- Each two characters in a row of a word, once.
create or replace function produtos_vocabulario_pares_de(palavra text) returns setof text
language sql immutable parallel safe as $f$
  select distinct substr(palavra, i, 2) from generate_series(1, length(palavra) - 1) i
$f$;

create or replace function produtos_palavras_mantem() returns trigger
language plpgsql set search_path = public, pg_temp as $f$
declare
  ids integer[];
begin
  if tg_op = 'TRUNCATE' then
    delete from produtos_palavras;
    return null;
  elsif tg_op = 'DELETE' then
    delete from produtos_palavras pp using velhos o where pp.id_produto = o.id_produto;
    return null;
  elsif tg_op = 'INSERT' then
    select array_agg(n.id_produto) into ids from novos n;
  else
    -- only the products whose texts changed (or that took another's id)
    select array_agg(n.id_produto) into ids from novos n
      where not exists (select 1 from velhos o where o.id_produto = n.id_produto and o.descricao is not distinct from n.descricao
                          and o.aplicacao is not distinct from n.aplicacao);
    delete from produtos_palavras pp using velhos o
      where pp.id_produto = o.id_produto
        and (o.id_produto = any (ids) or not exists (select 1 from novos n where n.id_produto = o.id_produto));
  end if;
  if ids is null then
    return null;
  end if;
  -- in one order, so two stations adding the same new words cannot wait on each other; the pairs of the words this
  -- statement added (a word another station added comes with its pairs)
  with novas as (
    insert into produtos_vocabulario (palavra)
      select distinct w.palavra from novos n cross join produtos_palavras_de(n.descricao, n.aplicacao) w(palavra)
      where n.id_produto = any (ids)
      order by 1 on conflict do nothing
      returning palavra)
  insert into produtos_vocabulario_pares (par, palavra)
    select x.par, n.palavra from novas n cross join produtos_vocabulario_pares_de(n.palavra) x(par)
    order by 1, 2 on conflict do nothing;
  insert into produtos_palavras (palavra, descricao, id_produto)
    select w.palavra, n.descricao, n.id_produto from novos n cross join produtos_palavras_de(n.descricao, n.aplicacao) w(palavra)
    where n.id_produto = any (ids);
  return null;
end
$f$;

create or replace trigger produtos_palavras_insere after insert on produtos referencing new table as novos
  for each statement execute function produtos_palavras_mantem();
create or replace trigger produtos_palavras_altera after update on produtos referencing old table as velhos new table as novos
  for each statement execute function produtos_palavras_mantem();
create or replace trigger produtos_palavras_apaga after delete on produtos referencing old table as velhos
  for each statement execute function produtos_palavras_mantem();
create or replace trigger produtos_palavras_esvazia after truncate on produtos
  for each statement execute function produtos_palavras_mantem();

-- What the triggers did not keep (the products stored before them): the rows of products gone or described
-- otherwise, then the words of every product that has none.
delete from produtos_palavras pp where not exists (
  select 1 from produtos p where p.id_produto = pp.id_produto and p.descricao is not distinct from pp.descricao);
create temporary table produtos_sem_palavras on commit drop as
  select p.id_produto, p.descricao, p.aplicacao from produtos p
  where not exists (select 1 from produtos_palavras pp where pp.id_produto = p.id_produto);
insert into produtos_vocabulario (palavra)
  select distinct w.palavra from produtos_sem_palavras n cross join produtos_palavras_de(n.descricao, n.aplicacao) w(palavra)
  order by 1 on conflict do nothing;
insert into produtos_palavras (palavra, descricao, id_produto)
  select w.palavra, n.descricao, n.id_produto from produtos_sem_palavras n
  cross join produtos_palavras_de(n.descricao, n.aplicacao) w(palavra)
  order by 1, 2, 3;
-- the pairs of the words that have none (those of one character have none to have)
insert into produtos_vocabulario_pares (par, palavra)
  select x.par, v.palavra from produtos_vocabulario v cross join produtos_vocabulario_pares_de(v.palavra) x(par)
  where length(v.palavra) > 1 and not exists (select 1 from produtos_vocabulario_pares p where p.palavra = v.palavra)
  order by 1, 2 on conflict do nothing;
