/*
 * Stores the transmission rows of outgoing invoices in nf_saida_envios and works out from them the
 * state of an invoice's document. Whole rows travel as LinhaEnvio: lerLinha fills it from a query
 * and bindLinha sends it back for both insert and update. Questions of state go another way,
 * through one aggregate query over an invoice's rows that lerDocumento turns into a DocumentoNota.
 * Nothing is cached and no transaction is opened or committed here, so a group of writes is only
 * as atomic as the caller makes it.
 */
#include "invoicing/transmissao/RegistroEnvios.h"

#include "platform/db/Connection.h"

#include "platform/db/Query.h"

#include <algorithm>

namespace kiv::invoicing::transmissao {

using platform::db::Query;

namespace {

// Reads the query's current record without moving it. A NULL nnf stays an empty optional and a
// NULL hora an invalid QTime, which bindLinha turns back into NULL, so reading a row and writing
// it again keeps both.
LinhaEnvio lerLinha(const Query& q)
{
    LinhaEnvio l;
    l.id = q.fieldByName(QStringLiteral("id_nf_saida_envio")).asInteger();
    l.idNfSaida = q.fieldByName(QStringLiteral("id_nf_saida")).asInteger();
    if (!q.fieldByName(QStringLiteral("nnf")).isNull())
        l.nnf = q.fieldByName(QStringLiteral("nnf")).asInteger();
    l.chave = q.fieldByName(QStringLiteral("chave")).asString();
    l.xml = q.fieldByName(QStringLiteral("xml")).asString();
    l.status = q.fieldByName(QStringLiteral("status")).asString();
    l.cstat = q.fieldByName(QStringLiteral("cstat")).asString();
    l.data = q.fieldByName(QStringLiteral("data")).asDate();
    if (!q.fieldByName(QStringLiteral("hora")).isNull())
        l.hora = q.fieldByName(QStringLiteral("hora")).value().toTime();
    l.idUsuario = q.fieldByName(QStringLiteral("id_usuario")).asInteger();
    l.obs = q.fieldByName(QStringLiteral("obs")).asString();
    return l;
}

// Empty text and invalid dates or times are written as NULL, so a LinhaEnvio cannot store an empty
// string as such.
QVariant ouNulo(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }
QVariant ouNulo(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }
QVariant ouNulo(const QTime& t) { return t.isValid() ? QVariant(t) : QVariant(); }

// Binds the nine columns that insere and atualiza have in common; each caller binds its own id
// parameter. A new column has to be added here, in lerLinha and in both SQL texts, or atualiza
// would lose or miss it.
void bindLinha(Query& q, const LinhaEnvio& l)
{
    // Tested as an optional, not as a number: a present 0 is written as 0. For id_usuario below, 0
    // itself means no user and becomes NULL.
    q.setParam(QStringLiteral("nnf"), l.nnf ? QVariant(*l.nnf) : QVariant());
    q.setParam(QStringLiteral("chave"), ouNulo(l.chave));
    q.setParam(QStringLiteral("xml"), ouNulo(l.xml));
    q.setParam(QStringLiteral("status"), ouNulo(l.status));
    q.setParam(QStringLiteral("cstat"), ouNulo(l.cstat));
    q.setParam(QStringLiteral("data"), ouNulo(l.data));
    q.setParam(QStringLiteral("hora"), ouNulo(l.hora));
    q.setParam(QStringLiteral("id_usuario"), l.idUsuario ? QVariant(l.idUsuario) : QVariant());
    q.setParam(QStringLiteral("obs"), ouNulo(l.obs));
}

} // namespace

DataHora dataHoraServidor(platform::db::Connection& conn)
{
    // Both values come from one statement, so they cannot fall on two sides of midnight.
    // PostgreSQL gives the transaction's start time for both, and localtime(0) has no fraction of
    // a second.
    Query q(conn, QStringLiteral("select current_date as data_sys, localtime(0) as hora_sys"));
    q.open();
    return {q.fieldByName(QStringLiteral("data_sys")).asDate(),
            q.fieldByName(QStringLiteral("hora_sys")).value().toTime()};
}

QList<LinhaEnvio> RegistroEnvios::linhas(int idNfSaida) const
{
    // The order by id is what makes primeira return the earliest row; without it the database may
    // return the rows in another order.
    Query q(m_conn, QStringLiteral("select * from nf_saida_envios where id_nf_saida= :id order by id_nf_saida_envio"));
    q.setParam(QStringLiteral("id"), idNfSaida);
    q.open();
    QList<LinhaEnvio> r;
    for (q.first(); !q.eof(); q.next())
        r << lerLinha(q);
    return r;
}

std::optional<LinhaEnvio> RegistroEnvios::primeira(int idNfSaida) const
{
    const QList<LinhaEnvio> l = linhas(idNfSaida);
    if (l.isEmpty())
        return std::nullopt;
    return l.first();
}

int RegistroEnvios::inserePreEnvio(int idNfSaida, const QString& chave, int nnf)
{
    // The fields not set here (xml, cstat, date, time, user) go in as NULL. Status "ERRO" makes
    // documento() report Tentado until an outcome is written, so a stop during the send still
    // leaves a trace of the attempt.
    LinhaEnvio l;
    l.idNfSaida = idNfSaida;
    l.chave = chave;
    l.nnf = nnf;
    l.status = QString::fromUtf8(kStatusErro);
    return insere(l);
}

// The id in the given row is ignored, as the database assigns the new one. The statement is opened
// like a select because "returning" hands that id back as a result row.
int RegistroEnvios::insere(const LinhaEnvio& l)
{
    Query q(m_conn, QStringLiteral(
                        "insert into nf_saida_envios (id_nf_saida, nnf, chave, xml, status, cstat, data, hora, id_usuario,"
                        " obs) values (:id_nf_saida, :nnf, :chave, :xml, :status, :cstat, :data, :hora, :id_usuario, :obs)"
                        " returning id_nf_saida_envio"));
    q.setParam(QStringLiteral("id_nf_saida"), l.idNfSaida ? QVariant(l.idNfSaida) : QVariant());
    bindLinha(q, l);
    q.open();
    return q.fieldByName(QStringLiteral("id_nf_saida_envio")).asInteger();
}

// Blank fields overwrite what is stored: a LinhaEnvio built from scratch would set its unset
// columns to NULL. Start from a row read by primeira or linhas and change what is needed. The
// idNfSaida of the given row is not written.
void RegistroEnvios::atualiza(const LinhaEnvio& l)
{
    Query q(m_conn, QStringLiteral("update nf_saida_envios set nnf= :nnf, chave= :chave, xml= :xml, status= :status,"
                                   " cstat= :cstat, data= :data, hora= :hora, id_usuario= :id_usuario, obs= :obs"
                                   " where id_nf_saida_envio= :id"));
    q.setParam(QStringLiteral("id"), l.id);
    bindLinha(q, l);
    q.execSql();
}

bool RegistroEnvios::numeroAutorizado(int idNfSaida, const QString& modelo, int nnf) const
{
    // The join is there for the model, which the transmission row does not hold. An invoice with
    // no model recorded matches whichever model is asked for.
    Query q(m_conn, QStringLiteral("select 1 from nf_saida_envios as e join nf_saida as n on n.id_nf_saida=e.id_nf_saida"
                                   " where e.id_nf_saida= :id and e.nnf= :nnf and e.status= :status"
                                   " and (n.modelo= :modelo or n.modelo is null)"));
    q.setParam(QStringLiteral("id"), idNfSaida);
    q.setParam(QStringLiteral("nnf"), nnf);
    q.setParam(QStringLiteral("status"), QString::fromUtf8(kStatusAutorizada));
    q.setParam(QStringLiteral("modelo"), modelo);
    q.open();
    return !q.isEmpty();
}

namespace {

// One row per invoice: every row of it weighed at once, so no order of writing hides an outcome. An adjustment's
// row is a spent number, not a sent document.
const char* const kSqlDocumentos =
    "select nf.id_nf_saida, nf.modelo,"
    " bool_or(trim(ne.status) = :cancelada) as cancelada,"
    " bool_or(trim(ne.status) in (:autorizada, :carta)) as autorizada,"
    " bool_or(trim(ne.status) = :denegada) as denegada,"
    " bool_or(coalesce(trim(ne.chave), '') not in ('', 'AJUSTE') or trim(ne.status) = :erro) as tentada,"
    " (array_agg(ne.chave order by (trim(ne.status) in (:autorizada, :denegada, :cancelada)) desc,"
    "  ne.id_nf_saida_envio desc) filter (where coalesce(trim(ne.chave), '') not in ('', 'AJUSTE')))[1] as chave,"
    " (array_agg(ne.nnf order by ne.id_nf_saida_envio desc) filter (where ne.nnf is not null))[1] as nnf"
    " from nf_saida nf left join nf_saida_envios ne on ne.id_nf_saida = nf.id_nf_saida where ";

// Fills the status parameters of kSqlDocumentos, so each query built on that text needs this call
// before it is opened. fromUtf8 matters for the correction letter's status, which has accented
// letters.
void bindStatus(Query& q)
{
    q.setParam(QStringLiteral("cancelada"), QString::fromUtf8(kStatusCancelada));
    q.setParam(QStringLiteral("autorizada"), QString::fromUtf8(kStatusAutorizada));
    q.setParam(QStringLiteral("carta"), QString::fromUtf8(kStatusCartaCorrecao));
    q.setParam(QStringLiteral("denegada"), QString::fromUtf8(kStatusDenegada));
    q.setParam(QStringLiteral("erro"), QString::fromUtf8(kStatusErro));
}

DocumentoNota lerDocumento(const Query& q)
{
    DocumentoNota d;
    d.idNfSaida = q.fieldByName(QStringLiteral("id_nf_saida")).asInteger();
    d.modelo = q.fieldByName(QStringLiteral("modelo")).asString().trimmed();
    d.chave = q.fieldByName(QStringLiteral("chave")).asString().trimmed();
    if (!q.fieldByName(QStringLiteral("nnf")).isNull())
        d.nnf = q.fieldByName(QStringLiteral("nnf")).asInteger();
    const auto sim = [&q](const char* campo) { return q.fieldByName(QString::fromLatin1(campo)).value().toBool(); };
    // The first flag that is set wins, so the order is the rule: an invoice with both cancelada
    // and autorizada set is Cancelado, and one with autorizada and tentada set is Autorizado. With
    // no flag set it is SemEnvio.
    d.estado = sim("cancelada")    ? EstadoDocumento::Cancelado
               : sim("autorizada") ? EstadoDocumento::Autorizado
               : sim("denegada")   ? EstadoDocumento::Denegado
               : sim("tentada")    ? EstadoDocumento::Tentado
                                   : EstadoDocumento::SemEnvio;
    return d;
}

} // namespace

DocumentoNota RegistroEnvios::documento(int idNfSaida) const
{
    Query q(m_conn, QString::fromLatin1(kSqlDocumentos) + QStringLiteral("nf.id_nf_saida = :id group by nf.id_nf_saida, nf.modelo"));
    bindStatus(q);
    q.setParam(QStringLiteral("id"), idNfSaida);
    q.open();
    // The left join gives a row even to an invoice that has no transmission rows, so an empty
    // result means that the invoice itself does not exist. It is answered as SemEnvio with the id
    // asked for, not as an error.
    if (q.isEmpty()) {
        DocumentoNota d;
        d.idNfSaida = idNfSaida;
        return d;
    }
    return lerDocumento(q);
}

QList<DocumentoNota> RegistroEnvios::documentosDoPedido(int numPedido, const QString& modelo) const
{
    // The link table is tested with exists rather than joined, so an invoice that is both the
    // order's own and linked to it is listed once and its transmission rows are not multiplied
    // within the aggregates. When a model is given, invoices with a NULL model drop out, unlike in
    // numeroAutorizado.
    Query q(m_conn, QString::fromLatin1(kSqlDocumentos)
                        + QStringLiteral("(nf.num_pedido = :pedido or exists (select 1 from nf_saida_pedidos np"
                                         " where np.id_nf_saida = nf.id_nf_saida and np.num_pedido = :pedido))"
                                         " and (cast(:modelo as text) = '' or nf.modelo = cast(:modelo as text))"
                                         " group by nf.id_nf_saida, nf.modelo order by nf.id_nf_saida"));
    bindStatus(q);
    q.setParam(QStringLiteral("pedido"), numPedido);
    q.setParam(QStringLiteral("modelo"), modelo);
    q.open();
    QList<DocumentoNota> r;
    for (q.first(); !q.eof(); q.next())
        r << lerDocumento(q);
    return r;
}

bool RegistroEnvios::pedidoAutorizado(int numPedido, const QString& modelo) const
{
    // Judged by the final state of each document, not by single rows: an order with one cancelled
    // and one authorised invoice gives true, and with the cancelled one alone gives false.
    const QList<DocumentoNota> docs = documentosDoPedido(numPedido, modelo);
    return std::any_of(docs.begin(), docs.end(),
                       [](const DocumentoNota& d) { return d.estado == EstadoDocumento::Autorizado; });
}

bool RegistroEnvios::temDesfecho(int idNfSaida) const
{
    // The coalesce keeps rows with a NULL key in the count, as NULL <> 'AJUSTE' is not true in
    // SQL. Adjustment rows are left out because their number never went to the authority.
    Query q(m_conn, QStringLiteral("select 1 from nf_saida_envios where id_nf_saida= :id and status in (:a, :d)"
                                   " and coalesce(chave, '') <> 'AJUSTE'"));
    q.setParam(QStringLiteral("id"), idNfSaida);
    q.setParam(QStringLiteral("a"), QString::fromUtf8(kStatusAutorizada));
    q.setParam(QStringLiteral("d"), QString::fromUtf8(kStatusDenegada));
    q.open();
    return !q.isEmpty();
}

void RegistroEnvios::insereNumero(int idNfSaida, int nnf)
{
    // Status and key stay NULL, so documento() reports SemEnvio but still returns the number.
    m_conn.execSql(QStringLiteral("insert into nf_saida_envios (id_nf_saida, nnf) values (:id, :nnf)"),
                   {{QStringLiteral("id"), idNfSaida}, {QStringLiteral("nnf"), nnf}});
}

void RegistroEnvios::insereNumeroSeNovo(int idNfSaida, int nnf)
{
    // What stops the insert is having a row at all, whatever its number: if the invoice has a row
    // with number 10, a call with 11 writes nothing and 10 stays.
    m_conn.execSql(QStringLiteral("insert into nf_saida_envios (id_nf_saida, nnf) select :id, :nnf"
                                  " where not exists (select 1 from nf_saida_envios where id_nf_saida = :id)"),
                   {{QStringLiteral("id"), idNfSaida}, {QStringLiteral("nnf"), nnf}});
}

void RegistroEnvios::insereAjuste(int idNfSaida, int nnf)
{
    // The word 'AJUSTE' in the key column is the mark that temDesfecho filters on and that
    // kSqlDocumentos skips when it picks the key, so the three texts must agree.
    m_conn.execSql(QStringLiteral("insert into nf_saida_envios (id_nf_saida, nnf, chave, status) values (:id, :nnf, 'AJUSTE',"
                                  " 'AUTORIZADA')"),
                   {{QStringLiteral("id"), idNfSaida}, {QStringLiteral("nnf"), nnf}});
}

// Unlike atualiza, this can move the row to another invoice, as id_nf_saida is set too. The cstat,
// date, time, user and obs columns keep their earlier values, and an unknown idEnvio changes
// nothing and raises nothing.
void RegistroEnvios::registraAutorizacao(int idEnvio, int idNfSaida, int nnf, const QString& chave, const QString& xml)
{
    m_conn.execSql(QStringLiteral("update nf_saida_envios set id_nf_saida = :id, nnf = :nnf, chave = :chave,"
                                  " status = 'AUTORIZADA', xml = :xml where id_nf_saida_envio = :envio"),
                   {{QStringLiteral("id"), idNfSaida}, {QStringLiteral("nnf"), nnf}, {QStringLiteral("chave"), chave},
                    {QStringLiteral("xml"), xml}, {QStringLiteral("envio"), idEnvio}});
}

// Goes by the row's id alone and does not look at its status; choosing the right row is up to the
// caller.
void RegistroEnvios::apaga(int idEnvio)
{
    m_conn.execSql(QStringLiteral("delete from nf_saida_envios where id_nf_saida_envio= :id"), {{QStringLiteral("id"), idEnvio}});
}

} // namespace kiv::invoicing::transmissao
