/*
 * Gives out document numbers per model and series, takes them back and records voided ones; it
 * also builds an invoice's instalments and rewords transmission errors. numeracao_documentos holds
 * the last number given, numeracao_documentos_numeros the exceptions: numbers given back
 * (LIBERADA) or voided (INUTILIZADA). A reservation prefers a number given back and otherwise
 * moves the counter, whose row stays locked until the transaction ends, so workstations wait for
 * each other there. The public writing routines join the caller's transaction or open their own.
 * reservaNumeroNf ties a number to an invoice and looks for one it already has before reserving.
 */
#include "invoicing/NumeracaoNf.h"

#include "invoicing/Arredondamento.h"
#include "fiscal/base/ssl/FalhaCertificado.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <QRandomGenerator>
#include <optional>

namespace kiv::invoicing {

using platform::db::Params;
using platform::db::Repeat;

namespace {

const QString kLiberada = QStringLiteral("LIBERADA");
const QString kInutilizada = QStringLiteral("INUTILIZADA");

// A text series as a number: its digits, else the default series (an adjustment row has none).
const char* const kSerieNf =
    "case when btrim(coalesce(%1, '')) ~ '^[0-9]{1,9}$' then cast(btrim(%1) as integer) else 1 end";

// The highest number a model and series used before its counter existed, read once per counter. An invoice's
// numbers are on its transmission rows and its record of numbering; the numbers given before series were
// counted apart are taken for every series of their model.
QString numerosJaUsados(const QString& modelo)
{
    // RPS numbers come from nf_servico and are not told apart by series; those below the initial
    // number do not count.
    if (modelo == QLatin1String("RPS"))
        return QStringLiteral("select coalesce(max(rps), 0) from nf_servico where rps >= :inicial");
    // PostgreSQL's greatest passes over nulls, so a source without rows does no harm and the
    // closing 0 covers a model with no numbers at all: 120, null and 95 give 120. Voided numbers
    // of nf_saida_numeros are left out, because one far ahead would otherwise drag the counter up
    // to it.
    return QStringLiteral("select greatest("
                          " (select max(e.nnf) from nf_saida_envios e join nf_saida n on n.id_nf_saida = e.id_nf_saida"
                          "  where n.modelo = :modelo and %1 = :serie),"
                          " (select max(nnf) from nf_saida_numeracao where modelo = :modelo and serie = :serie),"
                          " (select max(nnf) from nf_saida_numeros where modelo = :modelo"
                          "  and coalesce(situacao, '') <> 'INUTILIZADA'), 0)")
        .arg(QString::fromLatin1(kSerieNf).arg(QStringLiteral("n.serie")));
}

int numeroInicial(Connection& conn, const QString& modelo)
{
    const QVariant v = conn.selectValue(modelo == QLatin1String("55")
                                            ? QStringLiteral("select coalesce(nfe_inicial, 0) from empresa limit 1")
                                            : QStringLiteral("select coalesce(nfce_inicial, 0) from empresa limit 1"));
    // A null initial number reads as 0, so a series without used numbers starts at 1.
    return v.isNull() ? 0 : v.toInt();
}

Params chave(const QString& modelo, int serie, int inicial)
{
    return Params {{QStringLiteral("modelo"), modelo}, {QStringLiteral("serie"), serie}, {QStringLiteral("inicial"), inicial}};
}

// The counter of a model and series that has none yet, from the numbers used so far, with the voided
// numbers ahead of it in the small table.
void criaContador(Connection& conn, const QString& modelo, int serie, int inicial)
{
    const Params p = chave(modelo, serie, inicial);
    // Two workstations may create the same counter at once; the conflict clause lets the later one
    // keep the row already made. The initial number is not stored as the counter's value, since a
    // reservation applies it each time.
    conn.execSql(QStringLiteral("insert into numeracao_documentos (modelo, serie, ultimo) select cast(:modelo as varchar), :serie, (")
                     + numerosJaUsados(modelo) + QStringLiteral(") on conflict do nothing"),
                 p);
    if (modelo == QLatin1String("RPS"))
        return;
    // Ranges are spread into single numbers, and those above the counter are kept, as the counter
    // only moves up: with ultimo at 100, a voided range from 98 to 103 adds 101, 102 and 103. This
    // needs the counter row inserted just before, whose ultimo it compares with.
    conn.execSql(QStringLiteral("insert into numeracao_documentos_numeros (modelo, serie, numero, situacao)"
                                " select distinct cast(:modelo as varchar), :serie, v.numero, 'INUTILIZADA' from ("
                                "  select g as numero from nf_saida_inutilizacoes i,"
                                "   generate_series(i.numero_inicial, i.numero_final) g"
                                "   where i.modelo = :modelo and i.serie = :serie"
                                "  union select nnf from nf_saida_numeros where modelo = :modelo and situacao = 'INUTILIZADA'"
                                " ) v, numeracao_documentos c where c.modelo = :modelo and c.serie = :serie and v.numero > c.ultimo"
                                " on conflict do nothing"),
                 p);
}

// Numbers given out of a model and series in the caller's transaction (or one of its own).
class TransacaoNumeracao {
public:
    // Inside the caller's transaction nothing is opened and commit does nothing, so the rows
    // written and the locks taken last until the caller ends it.
    explicit TransacaoNumeracao(Connection& conn)
    {
        if (!conn.inTransaction())
            m_propria.emplace(conn);
    }
    void commit()
    {
        if (m_propria)
            m_propria->commit();
    }

private:
    // Empty while the caller's transaction is the one in use.
    std::optional<platform::db::Transaction> m_propria;
};

} // namespace

int serieNumeracao(const QString& serie)
{
    const QString s = serie.trimmed();
    // The same rule as kSerieNf has in SQL, so the two must change together: one to nine digits,
    // which fit an int, else series 1. The text 001 gives 1, 12 gives 12, and A1 or an empty text
    // gives 1.
    bool ok = !s.isEmpty() && s.size() <= 9;
    for (const QChar c : s)
        ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    return ok ? s.toInt() : 1;
}

QString modeloDoTipo(const QString& tipo)
{
    // A type other than NFE counts as model 65, with no error for an unknown text.
    return tipo == QLatin1String("NFE") ? QStringLiteral("55") : QStringLiteral("65");
}

// Shows the number a reservation would pick, without locking, creating a counter or writing.
// Another workstation may take that number first, so a document must get its number from
// reservaNumero.
int proximoNumero(Connection& conn, const QString& modelo, int serie, int inicial)
{
    // A number given back wins; else the answer is the first from base on that is not voided. With
    // k voided numbers at or above base, k + 1 candidates must include a free one: ultimo 100 with
    // 101, 102 and 110 voided gives base 101, candidates 101 to 104 and the answer 103. Without a
    // counter, the numbers used so far stand in for ultimo.
    const auto r = conn.exec(
        QStringLiteral("with c as (select greatest(coalesce((select ultimo from numeracao_documentos"
                       "  where modelo = :modelo and serie = :serie), (")
            + numerosJaUsados(modelo)
            + QStringLiteral(")), :inicial) + 1 as base)"
                             " select coalesce("
                             " (select numero from numeracao_documentos_numeros where modelo = :modelo and serie = :serie"
                             "  and situacao = 'LIBERADA' and numero > :inicial order by numero limit 1),"
                             " (select min(g) from c, generate_series(c.base, c.base + cast((select count(*)"
                             "   from numeracao_documentos_numeros v where v.modelo = :modelo and v.serie = :serie"
                             "   and v.situacao = 'INUTILIZADA' and v.numero >= c.base) as integer)) g"
                             "  where not exists (select 1 from numeracao_documentos_numeros v where v.modelo = :modelo"
                             "   and v.serie = :serie and v.situacao = 'INUTILIZADA' and v.numero = g)))"),
        chave(modelo, serie, inicial), Repeat::IfSafe);
    return r.text(0, 0).toInt();
}

int reservaNumero(Connection& conn, const QString& modelo, int serie, int inicial)
{
    TransacaoNumeracao t(conn);
    const Params p = chave(modelo, serie, inicial);
    // One statement: a number given back when there is one (a workstation that holds it is stepped over),
    // else the counter's next, which locks the counter row until the transaction ends.
    static const QString kReserva = QStringLiteral(
        "with livre as (delete from numeracao_documentos_numeros l where (l.modelo, l.serie, l.numero) = ("
        "  select modelo, serie, numero from numeracao_documentos_numeros where modelo = :modelo and serie = :serie"
        "  and situacao = 'LIBERADA' and numero > :inicial order by numero limit 1 for update skip locked)"
        "  returning l.numero),"
        " contador as (update numeracao_documentos c set ultimo = greatest(c.ultimo, :inicial) + 1"
        "  where c.modelo = :modelo and c.serie = :serie and not exists (select 1 from livre) returning c.ultimo)"
        " select (select numero from livre), (select ultimo from contador),"
        " exists (select 1 from contador, numeracao_documentos_numeros v where v.modelo = :modelo and v.serie = :serie"
        "  and v.numero = contador.ultimo and v.situacao = 'INUTILIZADA')");
    // A pass either yields a number, creates the missing counter or steps over one voided number.
    // With ultimo at 100 and 101 voided, the first pass moves the counter to 101 and the second
    // returns 102. The statement changes data, hence Repeat::Never.
    for (int tentativa = 0;; ++tentativa) {
        const auto r = conn.exec(kReserva, p, Repeat::Never);
        // The row of the number given back was deleted by the statement, so it is not handed out
        // twice, and the counter has not moved.
        if (!r.isNull(0, 0)) {
            t.commit();
            return r.text(0, 0).toInt();
        }
        // Neither a number given back nor a counter value means the counter row does not exist. It
        // is created once; if it is still absent on a later pass, the error ends what would be an
        // endless loop.
        if (r.isNull(0, 1)) {
            if (tentativa > 0)
                throw platform::db::DbError(QStringLiteral("Numeração %1 série %2 sem contador").arg(modelo).arg(serie));
            criaContador(conn, modelo, serie, inicial);
            continue;
        }
        // PostgreSQL writes a true boolean as the letter t; another value means the counter's
        // number is not voided and can be used.
        if (r.text(0, 2) != QLatin1String("t")) {
            t.commit();
            return r.text(0, 1).toInt();
        }
        // a voided number: the counter steps over it
    }
}

void registraInutilizados(Connection& conn, const QString& modelo, int serie, int inicial, int final)
{
    TransacaoNumeracao t(conn);
    // A number waiting as given back turns voided here, so a reservation no longer picks it. The
    // counter stays where it is: voided numbers ahead of it are stepped over when it reaches them.
    // Recording the same range again does no harm, it only renews data_hora.
    conn.execSql(QStringLiteral("insert into numeracao_documentos_numeros (modelo, serie, numero, situacao)"
                                " select cast(:modelo as varchar), :serie, g, 'INUTILIZADA' from generate_series(cast(:inicial as integer),"
                                " cast(:final as integer)) g"
                                " on conflict (modelo, serie, numero) do update set situacao = 'INUTILIZADA',"
                                " data_hora = current_timestamp"),
                 Params {{QStringLiteral("modelo"), modelo}, {QStringLiteral("serie"), serie},
                         {QStringLiteral("inicial"), inicial}, {QStringLiteral("final"), final}});
    t.commit();
}

Liberacao liberaNumero(Connection& conn, const QString& modelo, int serie, int numero)
{
    TransacaoNumeracao t(conn);
    const Params p {{QStringLiteral("modelo"), modelo}, {QStringLiteral("serie"), serie}, {QStringLiteral("numero"), numero}};
    // The counter row is locked first, as a reservation locks it, so the number cannot be given out meanwhile.
    const QVariant ultimo = conn.selectValue(QStringLiteral("select ultimo from numeracao_documentos"
                                                            " where modelo = :modelo and serie = :serie for update"),
                                             p);
    Liberacao r = Liberacao::Liberado;
    const QVariant situacao = conn.selectValue(QStringLiteral("select situacao from numeracao_documentos_numeros"
                                                              " where modelo = :modelo and serie = :serie and numero = :numero"),
                                               p);
    // The order of the tests matters. No counter, a number above its last or one below 1 means it
    // was not given out: with ultimo at 100, 101 gives NaoDado. The exception table then answers
    // for voided and already free numbers. The look for a document comes last, and for invoices it
    // joins nf_saida, so a numbering record whose invoice no longer exists does not count as use.
    if (ultimo.isNull() || numero > ultimo.toInt() || numero <= 0)
        r = Liberacao::NaoDado;
    else if (situacao.toString() == kInutilizada)
        r = Liberacao::Inutilizado;
    else if (situacao.toString() == kLiberada)
        r = Liberacao::JaLivre;
    else if (modelo != QLatin1String("RPS")
             && !conn.selectValue(
                        QStringLiteral("select 1 where exists (select 1 from nf_saida_numeracao r join nf_saida n"
                                       "  on n.id_nf_saida = r.id_nf_saida where r.modelo = :modelo and r.serie = :serie"
                                       "  and r.nnf = :numero)"
                                       " or exists (select 1 from nf_saida_envios e join nf_saida n on n.id_nf_saida = e.id_nf_saida"
                                       "  where n.modelo = :modelo and e.nnf = :numero and %1 = :serie)")
                            .arg(QString::fromLatin1(kSerieNf).arg(QStringLiteral("n.serie"))),
                        p)
                     .isNull())
        r = Liberacao::EmUso;
    else if (modelo == QLatin1String("RPS")
             && !conn.selectValue(QStringLiteral("select 1 from nf_servico where rps = :numero limit 1"), p).isNull())
        r = Liberacao::EmUso;
    if (r == Liberacao::Liberado) {
        // the invoice that held it is gone: its record goes with the number
        conn.execSql(QStringLiteral("delete from nf_saida_numeracao where modelo = :modelo and serie = :serie and nnf = :numero"), p);
        // The insert has no conflict clause: voided and already free numbers were sorted out
        // above, so no such row stands in its way.
        conn.execSql(QStringLiteral("insert into numeracao_documentos_numeros (modelo, serie, numero, situacao)"
                                    " values (:modelo, :serie, :numero, 'LIBERADA')"),
                     p);
    }
    // Refusals come through here too, so a transaction opened by this routine ends and lets go of
    // the counter row.
    t.commit();
    return r;
}

int proximo_numero_nf(Connection& conn, const QString& tipo, int serie)
{
    const QString modelo = modeloDoTipo(tipo);
    return proximoNumero(conn, modelo, serie, numeroInicial(conn, modelo));
}

int reservaNumeroNf(Connection& conn, int idNfSaida, const QString& tipo)
{
    const QString modelo = modeloDoTipo(tipo);
    TransacaoNumeracao t(conn);
    const Params id {{QStringLiteral("id"), idNfSaida}, {QStringLiteral("modelo"), modelo}};
    // The transmissions are searched without regard to the model, the numbering record with it. An
    // invoice already transmitted therefore keeps its first transmission's number whichever type
    // is asked for.
    const auto r = conn.exec(
        QStringLiteral("select (select nnf from nf_saida_envios where id_nf_saida = :id and nnf is not null"
                       "  order by id_nf_saida_envio limit 1),"
                       " (select nnf from nf_saida_numeracao where id_nf_saida = :id and modelo = :modelo),"
                       " (select serie from nf_saida where id_nf_saida = :id),"
                       " (select coalesce(%1, 0) from empresa limit 1)")
            .arg(modelo == QLatin1String("55") ? QStringLiteral("nfe_inicial") : QStringLiteral("nfce_inicial")),
        id, Repeat::Never);
    const int serie = serieNumeracao(r.text(0, 2));
    const int inicial = r.text(0, 3).toInt();
    const auto numeroDaNota = [&](int nnf) {
        return Params {{QStringLiteral("id"), idNfSaida}, {QStringLiteral("modelo"), modelo},
                       {QStringLiteral("serie"), serie}, {QStringLiteral("nnf"), nnf}};
    };
    int numero = 0;
    if (!r.isNull(0, 0)) {
        // The number of an earlier transmission stands: that document may have been authorised. The counter
        // is brought past it when it was numbered elsewhere.
        numero = r.text(0, 0).toInt();
        conn.execSql(QStringLiteral("insert into nf_saida_numeracao (id_nf_saida, modelo, serie, nnf)"
                                    " values (:id, :modelo, :serie, :nnf) on conflict do nothing"),
                     numeroDaNota(numero));
        // The counter only moves up: with ultimo at 100, a transmitted 90 changes nothing, while
        // 120 sets it to 120 and makes 121 its next. Where no counter exists nothing is updated;
        // one created later finds the number through numerosJaUsados.
        conn.execSql(QStringLiteral("update numeracao_documentos set ultimo = :nnf where modelo = :modelo and serie = :serie"
                                    " and ultimo < :nnf"),
                     numeroDaNota(numero));
    } else if (!r.isNull(0, 1)) {
        // A number reserved earlier and not yet transmitted is used again, so a repeated attempt
        // leaves no gap.
        numero = r.text(0, 1).toInt();
    } else {
        numero = reservaNumero(conn, modelo, serie, inicial);
        // Reservation and record share one transaction, so a rollback undoes both and the number
        // is not lost.
        conn.execSql(QStringLiteral("insert into nf_saida_numeracao (id_nf_saida, modelo, serie, nnf)"
                                    " values (:id, :modelo, :serie, :nnf)"),
                     numeroDaNota(numero));
    }
    t.commit();
    return numero;
}

void registraNumerosInutilizados(Connection& conn, const QString& tipo, int serie, int inicial, int final)
{
    registraInutilizados(conn, modeloDoTipo(tipo), serie, inicial, final);
}

QList<Parcela> calculaParcelas(int id, const Decimal& vnf, const QDate& base, int parcelas, const Decimal& percPrimeira,
                               int diasPrimeira, int diasDemais)
{
    QList<Parcela> lista;
    // A payment condition that is absent reads as 0 instalments and gives an empty list.
    if (parcelas < 1)
        return lista;
    // Each due date builds on the one before: with 28 days for the first and 14 for the others,
    // four instalments fall 28, 42, 56 and 70 days after the base.
    QDate venc = base.addDays(diasPrimeira);
    const Decimal f = centavos(percPrimeira / Decimal(100) * vnf);
    lista.append({QStringLiteral("%1-1").arg(id), venc, f});
    if (parcelas > 1) {
        const Decimal g = centavos((vnf - f) / Decimal(parcelas - 1));
        // Equal shares rarely add up to the cent, so the second instalment takes the difference.
        // For 100.00 in four with 30 percent first, f is 30.00 and g is 23.33; these make 99.99,
        // resto is 0.01, and the instalments are 30.00, 23.34, 23.33 and 23.33.
        const Decimal resto = centavos(vnf - centavos(f + Decimal(parcelas - 1) * g));
        for (int i = 2; i <= parcelas; ++i) {
            venc = venc.addDays(diasDemais);
            lista.append({QStringLiteral("%1-%2").arg(id).arg(i), venc, i == 2 ? g + resto : g});
        }
    }
    return lista;
}

void gera_faturas_nf_saida(Connection& conn, int idNfSaida)
{
    const Params id {{QStringLiteral("id"), idNfSaida}};
    std::optional<platform::db::Transaction> propria;
    // The delete and the inserts below must stand or fall together, so a transaction is opened
    // when the caller has none.
    if (!conn.inTransaction())
        propria.emplace(conn);
    // The left join keeps an invoice without a payment condition in the result; its instalment
    // columns are then null and read as 0.
    const auto n = conn.exec(QStringLiteral("select n.tipo_faturamento, n.modelo, coalesce(n.vnf, 0), n.data_duplicata,"
                                            " c.parcelas, c.percprimparc, c.diasprimparc, c.diasdemaisparc"
                                            " from nf_saida n left join condicaopag c on c.codigo = n.id_condicao_pagamento"
                                            " where n.id_nf_saida = :id"),
                             id, Repeat::Never);
    // The old instalments go before the type is looked at, so a repeated call replaces them, and
    // an invoice that is not, or no longer, a CLIENTE one of model 55 ends up with none.
    conn.execSql(QStringLiteral("delete from nf_saida_faturas where id_nf_saida = :id"), id);
    if (n.rows() > 0 && n.text(0, 0).trimmed() == QLatin1String("CLIENTE") && n.text(0, 1).trimmed() == QLatin1String("55")) {
        const auto dec = [&n](int c) { return n.isNull(0, c) ? Decimal() : Decimal::parse(n.text(0, c)); };
        const QList<Parcela> parcelas =
            calculaParcelas(idNfSaida, dec(2), QDate::fromString(n.text(0, 3), Qt::ISODate), n.text(0, 4).toInt(), dec(5),
                            n.text(0, 6).toInt(), n.text(0, 7).toInt());
        for (const Parcela& p : parcelas) {
            Params v {{QStringLiteral("id"), idNfSaida}, {QStringLiteral("ndup"), p.ndup}, {QStringLiteral("dvenc"), p.dvenc}};
            v.add(QStringLiteral("vdup")).setAsDecimal(p.vdup);
            conn.execSql(QStringLiteral("insert into nf_saida_faturas (id_nf_saida, ndup, dvenc, vdup) values (:id, :ndup, :dvenc, :vdup)"),
                         v);
        }
    }
    if (propria)
        propria->commit();
}

QString traduz_erro_sefaz(const QString& falha)
{
    // The first match decides the wording, so a certificate failure wins over the codes below.
    // Matches are case-sensitive and may sit anywhere in the text; a text that matches nothing
    // goes back unchanged, so no detail is lost.
    if (const QString certificado = fiscal::TextoFalhaCertificado(falha); !certificado.isEmpty())
        return certificado;
    if (falha.contains(QLatin1String("Duplicidade")))
        return QStringLiteral("Duplicidade de nota, incremente a numeração e tente re-emitir a NF.");
    if (falha.contains(QLatin1String("12175")) || falha.contains(QLatin1String("12186")))
        return QStringLiteral("Falha ao assinar, verifique configurações de SSL.");
    if (falha.contains(QLatin1String("12002")) || falha.contains(QLatin1String("12007")))
        return QStringLiteral("Falha na conexão com a sefaz verifique sua internet.");
    if (falha.contains(QLatin1String("Connection Time Out")))
        return QStringLiteral("A Sefaz não respondeu no tempo de espera da conexão.");
    return falha;
}

int codigoNumericoAleatorio(int nNF)
{
    int codigo = 0;
    // The upper bound is excluded, so the code runs from 10000000 to 99999999 and has eight digits
    // without a leading zero. It is drawn again when it equals nNF, so the two always differ.
    do
        codigo = int(QRandomGenerator::system()->bounded(10000000, 100000000));
    while (codigo == nNF);
    return codigo;
}

} // namespace kiv::invoicing
