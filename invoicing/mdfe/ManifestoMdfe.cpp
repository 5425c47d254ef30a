/*
 * Edits a manifest's own row, its NF-e keys and its route, and lets none of them change once a
 * send or an outcome of that manifest is on record. Each change to an existing manifest runs
 * inside one shell::gravaEmTransacao: shell::travaDocumento locks the mdfe row, temDesfecho then
 * looks for sends and outcomes, and the writes come last. Input that can be judged without the
 * database is refused before the transaction opens. A refusal comes back as a Resposta with feito
 * false and the text to show; a finished change has feito true and no text.
 */
#include "invoicing/mdfe/ManifestoMdfe.h"

#include "fiscal/base/DFeUtil.h"
#include "platform/db/Connection.h"
#include "shell/Gravacao.h"

#include <optional>

namespace kiv::invoicing::mdfe {

using platform::db::Params;
using platform::db::PgResult;
using platform::db::Repeat;

namespace {

// Table and key column handed to travaDocumento. The keys and the route have no lock of their own
// here: the manifest's row stands for its lists too.
const QString kTabela = QStringLiteral("mdfe");
const QString kChave = QStringLiteral("id_mdfe");

Resposta mensagem(const QString& t)
{
    return Resposta { false, t, false };
}
Resposta alerta(const QString& t)
{
    return Resposta { false, t, true };
}

// Any outcome at the authority, an authorisation still to be written, or a send
// whose outcome is not known yet (the authority may hold what went): the manifest
// is no longer in preparation.
bool temDesfecho(Connection& conn, int idMdfe)
{
    // One row from any of the three tables is enough, hence the limit over the whole union; null
    // means that none of them names the manifest. The status is not read, so a CANCELADA row
    // blocks an edit just as an AUTORIZADA one does.
    return !conn.selectValue(QStringLiteral("select 1 from mdfe_envios where id_mdfe = :id union all"
                                            " select 1 from mdfe_autorizacoes_pendentes where "
                                            "id_mdfe = :id union all select 1 from mdfe_transmissoes"
                                            " where id_mdfe = :id limit 1"),
                    Params { { QStringLiteral("id"), idMdfe } })
                .isNull();
}

// Locks the manifest for an edit of its lists; the refusal of an authorised
// one, or nothing.
std::optional<Resposta> travaEmPreparo(Connection& conn, int idMdfe, const QString& versao = {})
{
    (void)shell::travaDocumento(conn, kTabela, kChave, idMdfe, versao);
    // Asked only once the row is locked. EmissaoMdfe records a send under the same lock, so a
    // check made before it could be out of date by the time the edit is written.
    if (temDesfecho(conn, idMdfe))
        return alerta(QStringLiteral("Esse MDF-e não é possivel editar"));
    return std::nullopt;
}

} // namespace

const QStringList& ufsMdfe()
{
    // Built at the first call and kept, so the reference stays valid. The 27 entries are upper
    // case and compared exactly: callers trim and upper-case before they ask.
    static const QStringList u { "AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA", "PB", "PE",
        "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO" };
    return u;
}

int novoManifesto(Connection& conn)
{
    return shell::gravaEmTransacao(conn, [&] {
        // The inner select has no table of its own, so it gives one row even when empresa is
        // empty; both states are then null. A company state stored as ' rs ' starts the manifest
        // as RS to RS.
        return conn
            .selectValue(QStringLiteral("insert into mdfe (ufini, uffim) select e.uf, e.uf from (select"
                                        " (select upper(trim(uf)) from empresa limit 1) as uf) e returning "
                                        "id_mdfe"))
            .toInt();
    });
}

Resposta gravaManifesto(Connection& conn, const DadosManifesto& m)
{
    // ' sp ' becomes 'SP' here, and that form is both checked and stored. With both states wrong
    // the answer names the start, which is tested first.
    const QString ini = m.ufini.trimmed().toUpper();
    const QString fim = m.uffim.trimmed().toUpper();
    if (!ufsMdfe().contains(ini))
        return alerta(QStringLiteral("UF Ini inválida"));
    if (!ufsMdfe().contains(fim))
        return alerta(QStringLiteral("UF Fim inválida"));
    return shell::gravaEmTransacao(conn, [&]() -> Resposta {
        // The version the window read goes along with the lock, so a stale copy is stopped before
        // the checks below. Those checks all precede the update: a refusal has nothing to undo.
        if (auto recusa = travaEmPreparo(conn, m.id, m.versao))
            return *recusa;
        // 0 means no vehicle and skips the look. Any other id must still exist, since it may have
        // been deleted after the window listed it.
        if (m.idVeiculo != 0
            && conn.selectValue(QStringLiteral("select 1 from mdfe_veiculos where id_mdfe_veiculo = :v"),
                       Params { { QStringLiteral("v"), m.idVeiculo } })
                   .isNull())
            return alerta(QStringLiteral("Veículo não encontrado"));
        if (m.idCondutor != 0
            && conn.selectValue(QStringLiteral("select 1 from mdfe_condutores where "
                                               "id_mdfe_condutor = :c"),
                       Params { { QStringLiteral("c"), m.idCondutor } })
                   .isNull())
            return alerta(QStringLiteral("Condutor não encontrado"));
        // nullif stores the 0 of "none" as null: idVeiculo 0 leaves id_mdfe_veiculo null, while 5
        // is stored as 5.
        conn.execSql(QStringLiteral("update mdfe set ufini = :ini, uffim = :fim, "
                                    "id_mdfe_veiculo = nullif(:v, 0),"
                                    " id_mdfe_condutor = nullif(:c, 0) where id_mdfe = :id"),
            Params { { QStringLiteral("ini"), ini }, { QStringLiteral("fim"), fim }, { QStringLiteral("v"), m.idVeiculo },
                { QStringLiteral("c"), m.idCondutor }, { QStringLiteral("id"), m.id } });
        return Resposta { true, {}, false };
    });
}

// Judges the key exactly as given, so the caller trims and upper-cases it first, as adicionaChave
// does. A malformed key is answered with a message, a well-formed key of another model with an
// alert.
std::optional<Resposta> recusaChaveNFe(const QString& chave)
{
    // The 44 characters of a key whose check digit, state, month and issuer hold: anything else is no NF-e.
    if (chave.size() != 44 || !fiscal::ValidarChaveAcesso(chave))
        return mensagem(QStringLiteral("Chave inválida"));
    // Read only after the key has passed as valid, so the model comes from a full 44-character
    // key. A valid key of model 65 stops here.
    if (fiscal::ExtrairModeloChaveAcesso(chave) != QLatin1String("55"))
        return alerta(QStringLiteral("Somente notas modelo 55 podem ser adicionadas"));
    return std::nullopt;
}

Resposta adicionaChave(Connection& conn, int idMdfe, const QString& chave)
{
    const QString c = chave.trimmed().toUpper();
    if (auto recusa = recusaChaveNFe(c))
        return *recusa;
    return shell::gravaEmTransacao(conn, [&]() -> Resposta {
        if (auto recusa = travaEmPreparo(conn, idMdfe))
            return *recusa;
        const Params p { { QStringLiteral("id"), idMdfe }, { QStringLiteral("chave"), c } };
        // Runs under the manifest's lock, so two stations adding the same key to one manifest take
        // turns. Only this manifest is searched: the key may already be in another.
        if (!conn.selectValue(QStringLiteral("select 1 from mdfe_nfe where id_mdfe "
                                             "= :id and chave = :chave"),
                     p)
                 .isNull())
            return mensagem(QStringLiteral("Chave já utilizada"));
        // Left joins keep the sent invoice's row when its order or client is missing; those
        // columns are then null. The pattern guards the cast: up to nine digits always fit an
        // integer, and a code such as '43.149' becomes null instead of failing the query. Of
        // several sends with the key, the one with the lowest id is taken.
        const PgResult nf = conn.exec(QStringLiteral("select coalesce(n.modelo, ''), case when "
                                                     "trim(c.codigo_municipio_ibge) ~ '^[0-9]{1,9}$'"
                                                     " then trim(c.codigo_municipio_ibge)::integer end, c.cidade, "
                                                     "n.pesol, n.vnf"
                                                     " from nf_saida_envios as ne left join nf_saida as n on "
                                                     "n.id_nf_saida = ne.id_nf_saida"
                                                     " left join pedidos as p on n.num_pedido = p.num_pedido"
                                                     " left join clientes as c on p.codigo_cliente = c.id_cliente"
                                                     " where ne.chave = :chave order by ne.id_nf_saida_envio limit 1"),
            Params { { QStringLiteral("chave"), c } }, Repeat::IfSafe);
        // A null model reads as '' and is refused too. A key absent from nf_saida_envios skips
        // this test and rests on the model in the key itself, already checked.
        if (nf.rows() > 0 && nf.text(0, 0) != QLatin1String("55"))
            return alerta(QStringLiteral("Somente notas modelo 55 podem ser adicionadas"));
        const bool achou = nf.rows() > 0;
        // A key with no outgoing invoice here is still added, without municipality, weight or
        // value. Each missing value goes as an empty QVariant, not as 0 or an empty text, and the
        // casts give the text parameters their column types.
        conn.execSql(QStringLiteral("insert into mdfe_nfe (id_mdfe, chave, cod_mun_ibge, "
                                    "municipio, qcarga, vcarga)"
                                    " values (:id, :chave, cast(:mun as integer), :cidade, "
                                    "cast(:q as numeric), cast(:v as numeric))"),
            Params { { QStringLiteral("id"), idMdfe }, { QStringLiteral("chave"), c },
                { QStringLiteral("mun"), achou && !nf.isNull(0, 1) ? QVariant(nf.text(0, 1)) : QVariant() },
                { QStringLiteral("cidade"), achou && !nf.isNull(0, 2) ? QVariant(nf.text(0, 2)) : QVariant() },
                { QStringLiteral("q"), achou && !nf.isNull(0, 3) ? QVariant(nf.text(0, 3)) : QVariant() },
                { QStringLiteral("v"), achou && !nf.isNull(0, 4) ? QVariant(nf.text(0, 4)) : QVariant() } });
        return Resposta { true, {}, false };
    });
}

Resposta removeChave(Connection& conn, int idMdfe, int idMdfeNfe)
{
    return shell::gravaEmTransacao(conn, [&]() -> Resposta {
        if (auto recusa = travaEmPreparo(conn, idMdfe))
            return *recusa;
        // Both ids must match, because only idMdfe was locked and checked: a row of another
        // manifest is left alone. The answer is also "done" when the row was already gone.
        conn.execSql(QStringLiteral("delete from mdfe_nfe where id_mdfe_nfe = :n and id_mdfe = :id"),
            Params { { QStringLiteral("n"), idMdfeNfe }, { QStringLiteral("id"), idMdfe } });
        return Resposta { true, {}, false };
    });
}

Resposta adicionaPercurso(Connection& conn, int idMdfe, const QString& uf)
{
    const QString u = uf.trimmed().toUpper();
    // The route goes into the manifest as typed: a text that is no state would
    // only be refused by the authority.
    if (!ufsMdfe().contains(u))
        return mensagem(QStringLiteral("UF inválida"));
    return shell::gravaEmTransacao(conn, [&]() -> Resposta {
        if (auto recusa = travaEmPreparo(conn, idMdfe))
            return *recusa;
        conn.execSql(QStringLiteral("insert into mdfe_percurso (id_mdfe, uf) values (:id, :uf)"),
            Params { { QStringLiteral("id"), idMdfe }, { QStringLiteral("uf"), u } });
        return Resposta { true, {}, false };
    });
}

Resposta removePercurso(Connection& conn, int idMdfe, int idMdfePercurso)
{
    return shell::gravaEmTransacao(conn, [&]() -> Resposta {
        if (auto recusa = travaEmPreparo(conn, idMdfe))
            return *recusa;
        // The manifest's id is part of the condition for the same reason as in removeChave.
        conn.execSql(QStringLiteral("delete from mdfe_percurso where "
                                    "id_mdfe_percurso = :p and id_mdfe = :id"),
            Params { { QStringLiteral("p"), idMdfePercurso }, { QStringLiteral("id"), idMdfe } });
        return Resposta { true, {}, false };
    });
}

// Calls the lock and temDesfecho directly rather than through travaEmPreparo, because its refusal
// has another text and is a message, not an alert.
Resposta excluiManifesto(Connection& conn, int idMdfe, const QString& versao)
{
    return shell::gravaEmTransacao(conn, [&]() -> Resposta {
        (void)shell::travaDocumento(conn, kTabela, kChave, idMdfe, versao);
        // Every status the issuing writes is an outcome the authority holds: such a
        // manifest stays.
        if (temDesfecho(conn, idMdfe))
            return mensagem(QStringLiteral("MDF não pode ser deletado"));
        const Params id { { QStringLiteral("id"), idMdfe } };
        // The lists go before the row they refer to. All three deletes share the transaction, so a
        // manifest is not left without its lists by a failure halfway. The vehicle and driver
        // records stay.
        conn.execSql(QStringLiteral("delete from mdfe_nfe where id_mdfe = :id"), id);
        conn.execSql(QStringLiteral("delete from mdfe_percurso where id_mdfe = :id"), id);
        conn.execSql(QStringLiteral("delete from mdfe where id_mdfe = :id"), id);
        return Resposta { true, {}, false };
    });
}

} // namespace kiv::invoicing::mdfe
