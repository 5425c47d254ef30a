/*
 * Lets an outgoing invoice be edited without an open transaction, and writes or undoes the result
 * in short ones. When editing begins, the row's version and a JSON copy are read; cancelling
 * either restores that copy or deletes a new invoice, and saving runs the caller's writes after a
 * lock and fresh checks. That version ties these paths together, since each hands it to
 * travaDocumento before touching an existing invoice. EdicoesPendentes keeps typed values beside
 * the datasets so that a transaction can fail or run twice. The volume and item functions check
 * typed values first and answer with a message instead of throwing.
 */
#include "invoicing/telas/EdicaoNfSaida.h"

#include "invoicing/telas/AcoesNfSaida.h"
#include "invoicing/telas/RegrasNfSaida.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "shell/Gravacao.h"
#include "shell/Valores.h"

namespace kiv::invoicing::telas {

using platform::db::Params;

namespace {

// The tables "Cancelar" puts back; the screen writes them at once while an invoice is edited.
const char* const kSatelites[] = {"nf_saida_pedidos", "nf_saida_devolucao", "nf_saida_referenciadas"};

Params id(int idNfSaida)
{
    return Params {{QStringLiteral("id"), idNfSaida}};
}

} // namespace

// PostgreSQL's xmin names the transaction that wrote the current row version, so an update from
// anywhere, this screen included, changes it. A version read before one's own committed write is
// therefore stale afterwards.
QString versaoNfSaida(platform::db::Connection& conn, int idNfSaida)
{
    return conn.selectValue(QStringLiteral("select xmin::text from nf_saida where id_nf_saida = :id"), id(idNfSaida)).toString();
}

CopiaNfSaida CopiaNfSaida::le(platform::db::Connection& conn, int idNfSaida)
{
    CopiaNfSaida c;
    c.m_id = idNfSaida;
    // The whole row goes into one JSON text, so no column list has to be kept here. An invoice
    // that is not there leaves the text empty, which restaura takes as nothing to put back.
    c.m_nota = conn.selectValue(QStringLiteral("select to_jsonb(n)::text from nf_saida n where id_nf_saida = :id"), id(idNfSaida))
                   .toString();
    for (const char* t : kSatelites) {
        const QString tabela = QLatin1String(t);
        // jsonb_agg over no rows gives null; the '[]' in its place lets restaura insert nothing
        // while its delete still clears rows added during editing.
        c.m_satelites.append({tabela, conn.selectValue(QStringLiteral("select coalesce(jsonb_agg(to_jsonb(t)), '[]')::text from %1 t"
                                                                      " where id_nf_saida = :id")
                                                           .arg(tabela),
                                                       id(idNfSaida))
                                          .toString()});
    }
    return c;
}

void CopiaNfSaida::restaura(platform::db::Connection& conn, const QString& versao) const
{
    if (m_id == 0 || m_nota.isEmpty())
        return;
    // The lock comes first, so a version mismatch throws before any table is touched. Linked
    // tables and invoice row then go back together or not at all.
    shell::gravaEmTransacao(conn, [&] {
        (void)shell::travaDocumento(conn, QStringLiteral("nf_saida"), QStringLiteral("id_nf_saida"), m_id, versao);
        // Rows are replaced, not merged. If the copy holds A and B and the table now holds B and
        // C, the delete removes B and C and the insert brings back A and B; without the delete, B
        // would be inserted a second time.
        for (const auto& [tabela, linhas] : m_satelites) {
            Params p = id(m_id);
            p.add(QStringLiteral("linhas")) = linhas;
            conn.execSql(QStringLiteral("delete from %1 where id_nf_saida = :id").arg(tabela), id(m_id));
            conn.execSql(QStringLiteral("insert into %1 select * from jsonb_populate_recordset(null::%1, cast(:linhas as jsonb))")
                             .arg(tabela),
                         p);
        }
        // Every column but the key, by the catalogue's names.
        const QString colunas = conn.selectValue(QStringLiteral("select string_agg(format('%I = r.%I', a.attname, a.attname), ', ')"
                                                                " from pg_attribute a where a.attrelid = 'nf_saida'::regclass"
                                                                " and a.attnum > 0 and not a.attisdropped and a.attname <> 'id_nf_saida'"))
                                      .toString();
        Params p = id(m_id);
        p.add(QStringLiteral("nota")) = m_nota;
        conn.execSql(QStringLiteral("update nf_saida n set ") + colunas
                         + QStringLiteral(" from jsonb_populate_record(null::nf_saida, cast(:nota as jsonb)) r where n.id_nf_saida = :id"),
                     p);
    });
}

void descartaNfSaidaNova(platform::db::Connection& conn, int idNfSaida, const QString& versao)
{
    if (idNfSaida == 0)
        return;
    // Begun but never written (no order was taken yet): nothing to take away.
    if (conn.selectValue(QStringLiteral("select 1 from nf_saida where id_nf_saida = :id"), id(idNfSaida)).isNull())
        return;
    shell::gravaEmTransacao(conn, [&] {
        (void)shell::travaDocumento(conn, QStringLiteral("nf_saida"), QStringLiteral("id_nf_saida"), idNfSaida, versao);
        // Looked up after the lock, inside the same transaction as the delete. One row in
        // nf_saida_envios is enough to refuse, with the same exception as a changed invoice, and
        // the throw leaves before excluiNfSaida.
        if (!conn.selectValue(QStringLiteral("select 1 from nf_saida_envios where id_nf_saida = :id limit 1"), id(idNfSaida)).isNull())
            throw shell::RegistroAlterado();
        excluiNfSaida(conn, idNfSaida);
    });
}

void EdicoesPendentes::guarda(platform::db::Dataset& ds)
{
    if (!ds.isActive() || !ds.isEditing())
        return;
    Linha l;
    l.ds = &ds;
    l.nova = ds.state() == platform::db::DatasetState::Insert;
    // Only writable data fields are kept, because volta later assigns each of them back with
    // setValue.
    for (platform::db::Field* f : ds.fields())
        if (f->kind() == platform::db::FieldKind::Data && !f->isReadOnly())
            l.valores.append({f->fieldName(), f->value()});
    m_linhas.append(std::move(l));
}

// The refresh drops whatever a rolled back post left in the dataset, so it must come before append
// or edit. A row that was new needs a fresh append, as the database never kept it.
void EdicoesPendentes::volta(const Linha& l)
{
    // The rows as the database holds them, then what was typed over them again.
    l.ds->refresh();
    if (l.nova)
        l.ds->append();
    else
        l.ds->edit();
    for (const auto& [nome, valor] : l.valores) {
        platform::db::Field& f = l.ds->fieldByName(nome);
        const QVariant atual = f.value();
        // Only fields that differ are set. Nullness is compared on its own because QVariant
        // equality need not tell a null from an empty text or a zero.
        if (atual.isNull() != valor.isNull() || atual != valor)
            f.setValue(valor);
    }
}

// On the first run the rows are still being edited and are posted as they stand; on a repeated run
// those already posted pass through volta first. Rows are posted in the order guarda took them,
// and the list is kept for further runs.
void EdicoesPendentes::posta()
{
    for (const Linha& l : m_linhas) {
        if (!l.ds->isEditing())
            volta(l);
        l.ds->post();
    }
}

void EdicoesPendentes::restaura()
{
    for (const Linha& l : m_linhas)
        if (!l.ds->isEditing())
            volta(l);
}

void gravaNfSaida(platform::db::Connection& conn, int idNfSaida, const QString& versao, const std::function<void()>& escreve)
{
    shell::gravaEmTransacao(conn, [&] {
        // An invoice with id 0 has no row to lock or check yet. For the others the lock precedes
        // both refusals, so what they read belongs to the version the user was editing.
        if (idNfSaida > 0) {
            (void)shell::travaDocumento(conn, QStringLiteral("nf_saida"), QStringLiteral("id_nf_saida"), idNfSaida, versao);
            // Authorised at another workstation while this one edited.
            if (const auto r = recusaModificarNfSaida(conn, idNfSaida))
                throw shell::GravacaoRecusada(*r);
            // An order that another window linked to its own invoice meanwhile.
            if (const auto r = recusaPedidosEmOutraNota(conn, idNfSaida))
                throw shell::GravacaoRecusada(*r);
        }
        // The transaction may be run a second time after a serialisation failure, so this callback
        // has to be repeatable, as EdicoesPendentes::posta is.
        escreve();
    });
}

std::optional<QString> recusaVolumesNfSaida(platform::db::Connection& conn, const VolumesNfSaida& v)
{
    using shell::TipoValor;
    // The count has a fixed precision without decimals, so 2.5 volumes is refused; the weights
    // below take theirs from the column.
    if (v.qvol)
        if (auto m = shell::checaValor(TipoValor::QuantidadeContada, QStringLiteral("Qtde Volumes"), *v.qvol, std::nullopt,
                                       shell::Precisao {9, 0}))
            return m;
    struct Peso {
        const std::optional<platform::Decimal>& valor;
        const char* coluna;
        const char* rotulo;
    };
    for (const Peso& p : {Peso {v.pesol, "pesol", "Peso Liquido"}, Peso {v.pesob, "pesob", "Peso Bruto"}}) {
        if (!p.valor)
            continue;
        if (auto m = shell::checaValor(TipoValor::QuantidadeContada, QString::fromLatin1(p.rotulo), *p.valor, std::nullopt,
                                       shell::precisaoColuna(conn, QStringLiteral("nf_saida"), QString::fromLatin1(p.coluna))))
            return m;
    }
    return std::nullopt;
}

// Works in two passes: the loop checks each text and collects assignments and parameters, and only
// then does a single update run. A refusal on the third column thus leaves the first two unwritten
// as well.
std::optional<QString> gravaItemNfTextos(platform::db::Connection& conn, int idNfSaidaItens,
                                         const QList<std::pair<QString, QString>>& textos)
{
    QStringList sets;
    Params p {{QStringLiteral("id"), idNfSaidaItens}};
    int n = 0;
    for (const auto& [coluna, texto] : textos) {
        // The catalogue both proves that the column exists and tells whether its text must be read
        // as a number.
        const QString tipo = conn.selectValue(QStringLiteral("select data_type from information_schema.columns where"
                                                             " table_schema = current_schema() and table_name = 'nf_saida_itens'"
                                                             " and column_name = :c"),
                                              Params {{QStringLiteral("c"), coluna}})
                                 .toString();
        if (tipo.isEmpty())
            return QStringLiteral("Coluna inexistente: ") + coluna;
        const QString nome = QStringLiteral("v%1").arg(n++);
        // Blank text leaves this invalid, so the column is set to null rather than to zero or an
        // empty text.
        QVariant valor;
        if (!texto.trimmed().isEmpty()) {
            if (tipo == QLatin1String("numeric")) {
                // The item's values are amounts, quantities and rates of the layout: none is negative.
                const shell::ValorLido v = shell::leValor(shell::TipoValor::Valor, coluna, texto, std::nullopt,
                                                          shell::precisaoColuna(conn, QStringLiteral("nf_saida_itens"), coluna));
                if (!v.ok())
                    return v.mensagem;
                valor = v.valor->toString();
            } else {
                valor = texto.trimmed();
            }
        }
        // The column name becomes part of the statement and is quoted, while the value travels as
        // a parameter: two columns a and b give "a" = :v0, "b" = :v1.
        sets << conn.quoteIdentifier(coluna) + QStringLiteral(" = :") + nome;
        p.add(nome) = valor;
    }
    // With no columns the update would have an empty set list, which is not valid SQL.
    if (sets.isEmpty())
        return std::nullopt;
    shell::gravaEmTransacao(conn, [&] {
        conn.execSql(QStringLiteral("update nf_saida_itens set ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" where id_nf_saida_itens = :id"),
                     p);
    });
    return std::nullopt;
}

} // namespace kiv::invoicing::telas
