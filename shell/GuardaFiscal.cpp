/*
 * Installs a guard inside the database over issued fiscal documents and records the events that
 * guard later asks for. One trigger function serves all the watched tables: it branches on table
 * name and operation, calls helpers that look for an authorised row and read the event's XML, and
 * raises error 23514 to undo a refused statement. A second function, run after structure changes,
 * checks that the triggers are still there. Both sides meet in eventos_fiscais: an event is
 * checked as it is recorded, and its presence then lets the NFS-e or MDF-e change state.
 */
#include "shell/GuardaFiscal.h"

#include "platform/db/Connection.h"
#include "shell/DireitosServidor.h"
#include "shell/PapelPrograma.h"

namespace kiv::shell {

namespace {

// Made as the owner role. The row guard runs with the rights of whoever changes the row; the owner
// role and a superuser pass before it reads anything (a superuser never runs what the login left in
// its tables).
const char* const kFuncoesGuarda = R"sql(
create table if not exists kiv_direitos.tabelas_guardadas (
  tabela text primary key
);

-- Whether an event's answer, as the authority sends it (an NF-e's or MDF-e's procEvento, the older cancellation's
-- retCancNFe), confirms the event on this key: an infEvento (or infCanc) of the key with the answer's code, a protocol
-- and the event's type. Only digits reach the expression.
create or replace function kiv_direitos.evento_confirmado(xml_resposta text, chave text, cstat text, tipo text,
                                                         codigos text[]) returns boolean
language plpgsql immutable set search_path = pg_catalog, pg_temp as $f$
declare
  doc xml;
begin
  if coalesce(chave, '') !~ '^[0-9]{44}$' or coalesce(cstat, '') !~ '^[0-9]{3}$' or coalesce(tipo, '') !~ '^[0-9]{6}$'
     or not (cstat = any (codigos)) then
    return false;
  end if;
  begin
    doc := xmlparse(document regexp_replace(coalesce(xml_resposta, ''), '^\s*<\?xml[^>]*\?>', ''));
  exception when others then
    return false;
  end;
  return coalesce(array_length(xpath(format(
    '//*[local-name()="infEvento" or local-name()="infCanc"]'
    '[normalize-space(*[local-name()="chNFe" or local-name()="chMDFe"])="%s"][normalize-space(*[local-name()="cStat"])="%s"]'
    '[normalize-space(*[local-name()="nProt"])!=""]'
    '[normalize-space(*[local-name()="tpEvento"])="%s" or (local-name()="infCanc" and "%s"="110111")]',
    chave, cstat, tipo, tipo), doc), 1), 0) > 0;
end
$f$;

-- Whether a row of an NF-e's transmissions (new, or changed in its state, key, answer or XML) is refused: once the
-- document is authorised the only rows after it are its cancellations and correction letters, each with the
-- authority's answer on the authorised key; neither comes before the authorisation.
create or replace function kiv_direitos.envio_nfe_recusado(id_nota integer, id_envio integer, status text, chave text,
                                                          cstat text, xml_resposta text) returns boolean
language plpgsql stable set search_path = pg_catalog, pg_temp as $f$
declare
  autorizada text;
  id_autorizada integer;
  estado text := btrim(coalesce(status, ''));
begin
  if id_nota is null then
    return estado in ('CANCELADA', 'CARTA CORREÇÃO');
  end if;
  select btrim(e.chave), e.id_nf_saida_envio into autorizada, id_autorizada from only public.nf_saida_envios e
   where e.id_nf_saida = id_nota and e.id_nf_saida_envio is distinct from id_envio
     and btrim(coalesce(e.status, '')) = 'AUTORIZADA' and coalesce(btrim(e.chave), '') not in ('', 'AJUSTE')
   order by e.id_nf_saida_envio limit 1;
  if estado = 'AUTORIZADA' then
    return autorizada is not null;
  end if;
  -- (the tries written before the authorisation stay as they were)
  if autorizada is not null and id_envio is not null and id_autorizada > id_envio then
    return estado in ('CANCELADA', 'CARTA CORREÇÃO');
  end if;
  if estado not in ('CANCELADA', 'CARTA CORREÇÃO') then
    return autorizada is not null;
  end if;
  if autorizada is null or btrim(coalesce(chave, '')) <> autorizada then
    return true;
  end if;
  return not kiv_direitos.evento_confirmado(xml_resposta, autorizada, btrim(coalesce(cstat, '')),
    case when estado = 'CANCELADA' then '110111' else '110110' end,
    case when estado = 'CANCELADA' then array['101', '135', '151', '155'] else array['135', '136'] end);
end
$f$;

-- Whether a service invoice's or manifest's event may be recorded: the document is authorised (a manifest not
-- closed, for its closing) under this key, and the answer is there. A manifest's answer is checked as the NF-e's.
create or replace function kiv_direitos.evento_recusado(ev_documento text, ev_id integer, ev_evento text, ev_chave text,
                                                       ev_cstat text, ev_xml text) returns boolean
language plpgsql stable set search_path = pg_catalog, pg_temp as $f$
declare
  chave text;
begin
  if coalesce(btrim(ev_xml), '') = '' or coalesce(btrim(ev_chave), '') = '' then
    return true;
  end if;
  if ev_documento = 'NFSE' and ev_evento = 'CANCELAMENTO' then
    select coalesce(nullif(btrim(n.chave), ''), btrim(n.numero)) into chave from only public.nf_servico n
     where n.id_nf_servico = ev_id and btrim(coalesce(n.status, '')) = 'AUTORIZADA';
    return chave is null or chave <> btrim(ev_chave);
  elsif ev_documento = 'MDFE' and ev_evento in ('CANCELAMENTO', 'ENCERRAMENTO') then
    select btrim(e.chave) into chave from only public.mdfe_envios e
     where e.id_mdfe = ev_id and btrim(coalesce(e.status, '')) = 'AUTORIZADA'
       and coalesce(btrim(e.chave), '') <> '' order by e.id_mdfe_envio limit 1;
    if chave is null or chave <> btrim(ev_chave) or exists (select 1 from only public.mdfe_envios e
         where e.id_mdfe = ev_id and btrim(coalesce(e.status, '')) in ('CANCELADA', 'FINALIZADA')) then
      return true;
    end if;
    return not kiv_direitos.evento_confirmado(ev_xml, chave, btrim(coalesce(ev_cstat, '')),
      case when ev_evento = 'CANCELAMENTO' then '110111' else '110112' end, array['135', '136']);
  end if;
  return true;
end
$f$;

-- Whether the document holds its recorded event (the trigger of eventos_fiscais let in only sound ones)
-- (plpgsql: made before the structure has the table too)
create or replace function kiv_direitos.tem_evento(p_documento text, p_id integer, p_evento text) returns boolean
language plpgsql stable set search_path = pg_catalog, pg_temp as $f$
begin
  return exists (select 1 from only public.eventos_fiscais e where e.documento = p_documento and e.id_documento = p_id
                   and e.evento = p_evento);
end
$f$;

-- After each written or deleted row (so no trigger of the login's that runs later can change what it checked),
-- and before a truncate. An authorised document stays as the authority left it: its state, key, number, XML and
-- answer code, its dates, parties, amounts and items. Only the roads its events take pass, each with the
-- authority's answer stored: an NF-e's cancellation or correction letter as a row of its own; an NFS-e's or
-- MDF-e's authorised row turned "CANCELADA", and the MDF-e's closing row, once the event's answer is recorded in
-- eventos_fiscais; and a column left empty may be filled once (the XML of a row written before the document came
-- back).
create or replace function kiv_direitos.guarda_fiscal() returns trigger
language plpgsql set search_path = pg_catalog, pg_temp as $f$
declare
  recusa boolean := false;
  apaga boolean := tg_op = 'DELETE';
  insere boolean := tg_op = 'INSERT';
  emitido boolean;
  velho jsonb;
  novo jsonb;
  -- an NF-e's totals, an NFS-e's amounts and rates
  totais_nfe constant text[] := array['vbc', 'vicms', 'vbcst', 'vst', 'vprod', 'vfrete', 'vseg', 'vdesc', 'vii', 'vipi',
    'vipidevol', 'vpis', 'vcofins', 'voutro', 'vnf', 'vtottrib', 'vfcpufdest', 'vicmsufdest', 'vicmsufremet'];
  valores_nfse constant text[] := array['total_servicos', 'deducoes', 'desconto_cond', 'desconto_incond', 'inss', 'ir',
    'pis', 'cofins', 'csll', 'ppis', 'pcofins', 'pcsll', 'pinss', 'pir', 'issqn', 'aliquota', 'outras_retencoes',
    'valor_iss_retido', 'iss_retido'];
  -- what the program still writes on an authorised document's header: its own bookkeeping, not the authority's
  livres_nfe constant text[] := array['pos_autorizacao_pendente', 'num_pedido', 'num_pedido_devolucao', 'data_duplicata',
    'tipo_faturamento', 'id_usuario'];
  livres_nfse constant text[] := array['status', 'transmissao_estacao', 'transmissao_inicio'];
begin
  if current_user = 'kiv_dono' or exists (select 1 from pg_roles r where r.rolname = current_user and r.rolsuper) then
    return null;
  end if;
  if tg_op = 'TRUNCATE' then
    recusa := true;
  elsif tg_table_name = 'eventos_fiscais' then
    recusa := not insere or kiv_direitos.evento_recusado(new.documento, new.id_documento, new.evento, new.chave,
                                                              new.cstat, new.xml);
  elsif insere then
    -- (a row's fields are read only on the tables that have them)
    if tg_table_name = 'nf_saida_envios' then
      recusa := kiv_direitos.envio_nfe_recusado(new.id_nf_saida, new.id_nf_saida_envio, new.status, new.chave, new.cstat,
                                                new.xml);
    elsif tg_table_name = 'nf_saida_itens' then
      recusa := exists (select 1 from only public.nf_saida_envios e where e.id_nf_saida = new.id_nf_saida
                          and btrim(coalesce(e.status, '')) = 'AUTORIZADA');
    elsif tg_table_name = 'nf_servico' then
      -- authorised only by the authority's answer to its transmission, cancelled by its event
      recusa := btrim(coalesce(new.status, '')) in ('AUTORIZADA', 'CANCELADA');
    elsif tg_table_name = 'mdfe_envios' then
      -- one authorisation; its cancellation turns that row; the closing follows with its event's answer
      recusa := btrim(coalesce(new.status, '')) = 'CANCELADA'
                or (btrim(coalesce(new.status, '')) = 'AUTORIZADA' and exists (select 1 from only public.mdfe_envios e
                      where e.id_mdfe = new.id_mdfe and e.id_mdfe_envio <> new.id_mdfe_envio
                        and btrim(coalesce(e.status, '')) in ('AUTORIZADA', 'CANCELADA', 'FINALIZADA')))
                or (btrim(coalesce(new.status, '')) = 'FINALIZADA'
                    and not kiv_direitos.tem_evento('MDFE', new.id_mdfe, 'ENCERRAMENTO'));
    end if;
  elsif tg_table_name = 'nf_saida_envios' then
    -- the authority's answer, the cancellation and the correction letter (rows of their own)
    if btrim(coalesce(old.status, '')) in ('AUTORIZADA', 'CANCELADA', 'CARTA CORREÇÃO') then
      recusa := apaga or new.status is distinct from old.status or new.nnf is distinct from old.nnf
                or new.id_nf_saida is distinct from old.id_nf_saida
                or (coalesce(btrim(old.chave::text), '') <> '' and new.chave::text is distinct from old.chave::text)
                or (coalesce(old.xml, '') <> '' and new.xml is distinct from old.xml)
                or (coalesce(btrim(old.cstat), '') <> '' and new.cstat is distinct from old.cstat);
    elsif not apaga and (new.status, new.chave, new.cstat, new.xml, new.id_nf_saida)
                        is distinct from (old.status, old.chave, old.cstat, old.xml, old.id_nf_saida) then
      recusa := kiv_direitos.envio_nfe_recusado(new.id_nf_saida, new.id_nf_saida_envio, new.status, new.chave,
                                                new.cstat, new.xml);
    end if;
  elsif tg_table_name like 'nf\_saida%' then
    select exists (select 1 from only public.nf_saida_envios e where e.id_nf_saida = old.id_nf_saida
                     and btrim(coalesce(e.status, '')) = 'AUTORIZADA') into emitido;
    if emitido then
      recusa := apaga or new.id_nf_saida is distinct from old.id_nf_saida;
      if not recusa and tg_table_name = 'nf_saida' then
        velho := to_jsonb(old);
        novo := to_jsonb(new);
        recusa := new.modelo is distinct from old.modelo or (coalesce(btrim(old.chave::text), '') <> '' and new.chave::text is distinct from old.chave::text)
                  or exists (select 1 from unnest(totais_nfe) c where velho -> c is distinct from novo -> c)
                  or (velho - livres_nfe - 'chave') is distinct from (novo - livres_nfe - 'chave');
      elsif not recusa and tg_table_name = 'nf_saida_itens' then
        recusa := to_jsonb(new) is distinct from to_jsonb(old);
      elsif not recusa and tg_table_name = 'nf_saida_numeracao' then
        recusa := new.nnf is distinct from old.nnf or new.modelo is distinct from old.modelo
                  or new.serie is distinct from old.serie;
      elsif not recusa and tg_table_name = 'nf_saida_numeros' then
        recusa := new.nnf is distinct from old.nnf or new.modelo is distinct from old.modelo;
      end if;
    end if;
  elsif tg_table_name = 'nf_servico' then
    if btrim(coalesce(old.status, '')) in ('AUTORIZADA', 'CANCELADA') then
      velho := to_jsonb(old);
      novo := to_jsonb(new);
      recusa := apaga or new.id_nf_servico is distinct from old.id_nf_servico
                or (new.status is distinct from old.status
                    and not (btrim(old.status) = 'AUTORIZADA' and btrim(coalesce(new.status, '')) = 'CANCELADA'
                             and kiv_direitos.tem_evento('NFSE', old.id_nf_servico, 'CANCELAMENTO')));
      recusa := recusa or (not apaga and (coalesce(btrim(old.numero::text), '') <> '' and new.numero::text is distinct from old.numero::text));
      recusa := recusa or (not apaga and (coalesce(btrim(old.chave::text), '') <> '' and new.chave::text is distinct from old.chave::text));
      recusa := recusa or (not apaga and (coalesce(btrim(old.rps::text), '') <> '' and new.rps::text is distinct from old.rps::text));
      recusa := recusa or (not apaga and exists (select 1 from unnest(valores_nfse) c where velho -> c is distinct from novo -> c));
      -- the taker, the services and their description, the dates: every column but the transmission's bookkeeping
      -- (the key and number filled once, as above)
      recusa := recusa or (not apaga and (velho - livres_nfse - 'chave' - 'numero') is distinct from (novo - livres_nfse - 'chave' - 'numero'));
    elsif not apaga and btrim(coalesce(new.status, '')) = 'CANCELADA' and btrim(coalesce(old.status, '')) <> 'CANCELADA' then
      -- a note never authorised is not cancelled at the town
      recusa := true;
    end if;
  elsif tg_table_name = 'nf_servico_numeracao' then
    select exists (select 1 from only public.nf_servico n where n.id_nf_servico = old.id_nf_servico
                     and btrim(coalesce(n.status, '')) in ('AUTORIZADA', 'CANCELADA')) into emitido;
    if emitido then
      recusa := apaga or new.id_nf_servico is distinct from old.id_nf_servico or new.rps is distinct from old.rps;
    end if;
  elsif tg_table_name = 'mdfe_envios' then
    -- the closing is a row of its own; the cancellation turns the authorised row
    if btrim(coalesce(old.status, '')) in ('AUTORIZADA', 'CANCELADA', 'FINALIZADA') then
      recusa := apaga or new.id_mdfe is distinct from old.id_mdfe
                or (new.status is distinct from old.status
                    and not (btrim(old.status) = 'AUTORIZADA' and btrim(coalesce(new.status, '')) = 'CANCELADA'
                             and kiv_direitos.tem_evento('MDFE', old.id_mdfe, 'CANCELAMENTO')));
      recusa := recusa or (not apaga and (coalesce(btrim(old.chave::text), '') <> '' and new.chave::text is distinct from old.chave::text));
      recusa := recusa or (not apaga and (coalesce(btrim(old.numero::text), '') <> '' and new.numero::text is distinct from old.numero::text));
      recusa := recusa or (not apaga and coalesce(old.xml, '') <> '' and new.xml is distinct from old.xml);
    elsif not apaga and btrim(coalesce(new.status, '')) in ('CANCELADA', 'FINALIZADA') then
      recusa := true;
    elsif not apaga and btrim(coalesce(new.status, '')) = 'AUTORIZADA' then
      recusa := exists (select 1 from only public.mdfe_envios e where e.id_mdfe = new.id_mdfe
                          and e.id_mdfe_envio <> new.id_mdfe_envio
                          and btrim(coalesce(e.status, '')) in ('AUTORIZADA', 'CANCELADA', 'FINALIZADA'));
    end if;
  elsif tg_table_name in ('mdfe', 'mdfe_nfe', 'mdfe_percurso') then
    select exists (select 1 from only public.mdfe_envios e where e.id_mdfe = old.id_mdfe
                     and btrim(coalesce(e.status, '')) in ('AUTORIZADA', 'CANCELADA', 'FINALIZADA')) into emitido;
    if emitido then
      recusa := apaga or new.id_mdfe is distinct from old.id_mdfe;
    end if;
  end if;
  if recusa then
    raise exception using errcode = '23514', constraint = 'documento_fiscal_autorizado', table = tg_table_name,
      message = 'documento fiscal autorizado: só o cancelamento, a carta de correção e o encerramento o alteram';
  end if;
  return null;
end
$f$;

-- At the end of every statement that changes the structure: each guarded table is there with its two
-- triggers enabled, else the statement is undone. The owner role and a superuser pass.
create or replace function kiv_direitos.confere_guarda_fiscal() returns event_trigger
language plpgsql set search_path = pg_catalog, pg_temp as $f$
declare
  t text;
  tabela regclass;
begin
  if current_user = 'kiv_dono' or exists (select 1 from pg_roles r where r.rolname = current_user and r.rolsuper) then
    return;
  end if;
  for t in select g.tabela from kiv_direitos.tabelas_guardadas g loop
    tabela := to_regclass('public.' || quote_ident(t));
    if tabela is null or (select count(*) from pg_trigger tr where tr.tgrelid = tabela
                           and tr.tgfoid = 'kiv_direitos.guarda_fiscal()'::regprocedure
                           and tr.tgenabled in ('O', 'A')) < 2 then
      raise exception using errcode = '42501',
        message = format('a guarda dos documentos fiscais da tabela %s não pode ser retirada', t);
    end if;
  end loop;
end
$f$;
)sql";

} // namespace

// The steps build on each other: a trigger needs its function to exist, and a table is listed in
// tabelas_guardadas only after both its triggers are on. Each step can be repeated, through "if
// not exists", "or replace", "on conflict do nothing" or a drop first, so a later run picks up
// tables created since and puts changed function text in force.
void preparaGuardaFiscal(platform::db::Connection& c)
{
    // The guard's functions spell the exempt role as the literal kiv_dono, so kPapelDono has to
    // hold that same name; with another one the owner role would lose its exemption.
    const QString dono = QString::fromLatin1(kPapelDono);
    // What is created under this role belongs to it, and PostgreSQL lets only a function's owner
    // or a superuser replace it. A login without this role's rights can therefore fire the guard
    // but not rewrite it.
    c.execSql(QStringLiteral("set role %1").arg(dono));
    try {
        // The text must be read as UTF-8. As Latin-1 the accented letters of "CARTA CORREÇÃO"
        // would each become two characters, the state would match no case and every correction
        // letter on an authorised note would be refused. plpgsql looks up the tables in a body
        // only when it runs, so the functions can be made before those tables exist.
        c.execSql(QString::fromUtf8(kFuncoesGuarda));
    } catch (...) {
        c.execSql(QStringLiteral("reset role"));
        throw;
    }
    // The rest needs the caller's own role again: PostgreSQL lets only a superuser create an event
    // trigger, and the owner role is not given the tables of the public schema here.
    c.execSql(QStringLiteral("reset role"));
    // A name in this list gets the triggers, but its rules come from the branches of
    // guarda_fiscal. A new name starting with nf_saida falls into the general branch, which needs
    // an id_nf_saida column and, once the note is authorised, refuses deletes and a changed
    // id_nf_saida. A name that fits no branch has only its truncate refused.
    for (const char* tabela : kTabelasGuardaFiscal) {
        // Names must be plain lower case. The DDL below pastes them unquoted, so PostgreSQL would
        // fold "MDFE" to mdfe and put the triggers there, while confere_guarda_fiscal looks up the
        // stored name through quote_ident as "MDFE", finds no table and refuses every structure
        // change by a role that is not exempt.
        const QString nome = QString::fromLatin1(tabela);
        // to_regclass answers null for a missing table instead of raising an error, so an
        // incomplete structure does not stop the loop. The table also stays out of
        // tabelas_guardadas: if it were listed already, even the statement that creates it would
        // be refused, since a new table has no triggers yet.
        if (c.selectValue(QStringLiteral("select pg_catalog.to_regclass(:t)::pg_catalog.text"),
                          {{QStringLiteral("t"), QString(QStringLiteral("public.") + nome)}})
                .isNull())
            continue;
        // The result of an after trigger is ignored, so the guard refuses only by raising, which
        // undoes the whole statement, its other rows included. Example: a new "CANCELADA" row in
        // nf_saida_envios goes through envio_nfe_recusado to evento_confirmado, which wants type
        // 110111 and one of the codes 101, 135, 151 and 155. With the authorised key, cstat 135
        // and an XML that agrees and has a protocol, the row stays; with cstat 136 it is refused,
        // as 136 counts only for a correction letter.
        c.execSql(QStringLiteral("create or replace trigger kiv_guarda_fiscal after insert or update or delete on public.%1"
                                 " for each row execute function kiv_direitos.guarda_fiscal()")
                      .arg(nome));
        // Row triggers do not fire on a truncate, and PostgreSQL allows only statement level for
        // one. With no row to look at, guarda_fiscal refuses it outright, even on a table without
        // a single authorised document; the exempt roles pass because their check comes first.
        c.execSql(QStringLiteral("create or replace trigger kiv_guarda_fiscal_truncate before truncate on public.%1"
                                 " for each statement execute function kiv_direitos.guarda_fiscal()")
                      .arg(nome));
        // confere_guarda_fiscal counts only triggers whose tgenabled is O or A and wants two per
        // table. Enabling sets O, so a trigger that was switched off counts again after this run;
        // with one left off the count would be 1 and other roles' structure changes would be
        // blocked.
        c.execSql(QStringLiteral("alter table public.%1 enable trigger kiv_guarda_fiscal").arg(nome));
        c.execSql(QStringLiteral("alter table public.%1 enable trigger kiv_guarda_fiscal_truncate").arg(nome));
        // From here on, each structure change by a role that is not exempt depends on this table's
        // triggers. Nothing in this function takes a name out again: if an exempt role drops or
        // renames the table, other roles' structure changes are refused until the table is back or
        // its row here is deleted.
        c.execSql(QStringLiteral("insert into kiv_direitos.tabelas_guardadas (tabela) values (:t) on conflict do nothing"),
                  {{QStringLiteral("t"), nome}});
    }
    // PostgreSQL has no "create or replace" for event triggers, so the old one goes first.
    // Commands on event triggers do not fire event triggers, so neither this drop nor the creation
    // below is checked by the guard itself.
    c.execSql(QStringLiteral("drop event trigger if exists kiv_guarda_fiscal"));
    // ddl_command_end comes after the command's work but before its commit: the catalogue already
    // shows the change, and the exception undoes it. A login's "drop table mdfe" makes to_regclass
    // null, and disabling all triggers of mdfe leaves a count of 0, below 2; both end in error
    // 42501. It covers the whole database, so unrelated structure changes run the same check.
    c.execSql(QStringLiteral("create event trigger kiv_guarda_fiscal on ddl_command_end"
                             " execute function kiv_direitos.confere_guarda_fiscal()"));
}

// The trigger on eventos_fiscais judges the record as it is written. To close manifest 7, "MDFE",
// 7 and "ENCERRAMENTO" need an authorised mdfe_envios row with the same key, no "CANCELADA" or
// "FINALIZADA" row, code 135 or 136, and an XML confirming type 110112. Only then does tem_evento
// find the event and let the "FINALIZADA" row in; written the other way round, that row is
// refused. A stored event can be updated or deleted only by an exempt role.
void registraEventoFiscal(platform::db::Connection& c, const QString& documento, int idDocumento, const QString& evento,
                          const RespostaEvento& r)
{
    // trimmed() drops line breaks and tabs too, while the guard's btrim drops only spaces: "135"
    // followed by a line break would otherwise fail its three-digit test. The XML is passed on
    // untouched, and an empty key or XML is refused. For "NFSE" the key is compared with the
    // note's chave or, when that is empty, its numero, so a note numbered 1234 without a key needs
    // "1234" here.
    c.execSql(QStringLiteral("insert into eventos_fiscais (documento, id_documento, evento, chave, protocolo, cstat, xml)"
                             " values (:d, :id, :e, :chave, :p, :cstat, :xml)"),
              {{QStringLiteral("d"), documento},
               {QStringLiteral("id"), idDocumento},
               {QStringLiteral("e"), evento},
               {QStringLiteral("chave"), r.chave.trimmed()},
               {QStringLiteral("p"), r.protocolo.trimmed()},
               {QStringLiteral("cstat"), r.cstat.trimmed()},
               {QStringLiteral("xml"), r.xml}});
}

} // namespace kiv::shell
