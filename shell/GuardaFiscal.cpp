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

-- After each written or deleted row (so no trigger of the login's that runs later can change what it checked),
-- and before a truncate. An authorised document's own columns stay as the authority left them: its state, key,
-- number, XML and answer code, its amounts and its items. Only the roads its events take pass: an NF-e's
-- cancellation as a row of its own that carries the authorised key and a cancellation's answer code, an NFS-e's or
-- MDF-e's authorised row turned "CANCELADA" with nothing else changed, the MDF-e's closing row; and a column left
-- empty may be filled once (the XML of a row written before the document came back).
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
begin
  if current_user = 'kiv_dono' or exists (select 1 from pg_roles r where r.rolname = current_user and r.rolsuper) then
    return null;
  end if;
  if tg_op = 'TRUNCATE' then
    recusa := true;
  elsif insere then
    -- (a row's fields are read only on the tables that have them)
    if tg_table_name = 'nf_saida_envios' then
      if btrim(coalesce(new.status, '')) = 'CANCELADA' then
        -- the cancellation of an authorised document: its key and the authority's answer to the event
        recusa := coalesce(btrim(new.cstat), '') not in ('101', '135', '151', '155')
                  or not exists (select 1 from only public.nf_saida_envios e where e.id_nf_saida = new.id_nf_saida
                                   and btrim(coalesce(e.status, '')) = 'AUTORIZADA'
                                   and coalesce(btrim(e.chave), '') not in ('', 'AJUSTE')
                                   and btrim(e.chave) = btrim(coalesce(new.chave, '')));
      end if;
    elsif tg_table_name = 'nf_saida_itens' then
      recusa := exists (select 1 from only public.nf_saida_envios e where e.id_nf_saida = new.id_nf_saida
                          and btrim(coalesce(e.status, '')) = 'AUTORIZADA');
    elsif tg_table_name in ('nf_servico', 'mdfe_envios') then
      -- a cancellation turns the authorised row
      recusa := btrim(coalesce(new.status, '')) = 'CANCELADA';
    end if;
  elsif tg_table_name = 'nf_saida_envios' then
    -- the authority's answer, the cancellation and the correction letter (rows of their own)
    if btrim(coalesce(old.status, '')) in ('AUTORIZADA', 'CANCELADA', 'CARTA CORREÇÃO') then
      recusa := apaga or new.status is distinct from old.status or new.nnf is distinct from old.nnf
                or new.id_nf_saida is distinct from old.id_nf_saida
                or (coalesce(btrim(old.chave::text), '') <> '' and new.chave::text is distinct from old.chave::text)
                or (coalesce(old.xml, '') <> '' and new.xml is distinct from old.xml)
                or (coalesce(btrim(old.cstat), '') <> '' and new.cstat is distinct from old.cstat);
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
                  or exists (select 1 from unnest(totais_nfe) c where velho -> c is distinct from novo -> c);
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
                    and not (btrim(old.status) = 'AUTORIZADA' and btrim(coalesce(new.status, '')) = 'CANCELADA'));
      recusa := recusa or (not apaga and (coalesce(btrim(old.numero::text), '') <> '' and new.numero::text is distinct from old.numero::text));
      recusa := recusa or (not apaga and (coalesce(btrim(old.chave::text), '') <> '' and new.chave::text is distinct from old.chave::text));
      recusa := recusa or (not apaga and (coalesce(btrim(old.rps::text), '') <> '' and new.rps::text is distinct from old.rps::text));
      recusa := recusa or (not apaga and exists (select 1 from unnest(valores_nfse) c where velho -> c is distinct from novo -> c));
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
                    and not (btrim(old.status) = 'AUTORIZADA' and btrim(coalesce(new.status, '')) = 'CANCELADA'));
      recusa := recusa or (not apaga and (coalesce(btrim(old.chave::text), '') <> '' and new.chave::text is distinct from old.chave::text));
      recusa := recusa or (not apaga and (coalesce(btrim(old.numero::text), '') <> '' and new.numero::text is distinct from old.numero::text));
      recusa := recusa or (not apaga and coalesce(old.xml, '') <> '' and new.xml is distinct from old.xml);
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

void preparaGuardaFiscal(platform::db::Connection& c)
{
    const QString dono = QString::fromLatin1(kPapelDono);
    c.execSql(QStringLiteral("set role %1").arg(dono));
    try {
        c.execSql(QString::fromUtf8(kFuncoesGuarda));
    } catch (...) {
        c.execSql(QStringLiteral("reset role"));
        throw;
    }
    c.execSql(QStringLiteral("reset role"));
    for (const char* tabela : kTabelasGuardaFiscal) {
        const QString nome = QString::fromLatin1(tabela);
        if (c.selectValue(QStringLiteral("select pg_catalog.to_regclass(:t)::pg_catalog.text"),
                          {{QStringLiteral("t"), QString(QStringLiteral("public.") + nome)}})
                .isNull())
            continue;
        c.execSql(QStringLiteral("create or replace trigger kiv_guarda_fiscal after insert or update or delete on public.%1"
                                 " for each row execute function kiv_direitos.guarda_fiscal()")
                      .arg(nome));
        c.execSql(QStringLiteral("create or replace trigger kiv_guarda_fiscal_truncate before truncate on public.%1"
                                 " for each statement execute function kiv_direitos.guarda_fiscal()")
                      .arg(nome));
        c.execSql(QStringLiteral("alter table public.%1 enable trigger kiv_guarda_fiscal").arg(nome));
        c.execSql(QStringLiteral("alter table public.%1 enable trigger kiv_guarda_fiscal_truncate").arg(nome));
        c.execSql(QStringLiteral("insert into kiv_direitos.tabelas_guardadas (tabela) values (:t) on conflict do nothing"),
                  {{QStringLiteral("t"), nome}});
    }
    c.execSql(QStringLiteral("drop event trigger if exists kiv_guarda_fiscal"));
    c.execSql(QStringLiteral("create event trigger kiv_guarda_fiscal on ddl_command_end"
                             " execute function kiv_direitos.confere_guarda_fiscal()"));
}

} // namespace kiv::shell
