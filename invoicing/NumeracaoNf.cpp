#include "invoicing/NumeracaoNf.h"

#include "invoicing/Arredondamento.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <QRandomGenerator>
#include <optional>

namespace kiv::invoicing {

using platform::db::Params;
using platform::db::Repeat;

namespace {

// Advisory-lock keys of the numbering, one per model.
constexpr qint64 kTravaNumeracao = 0x4b49564e46000000LL;

QList<int> numerosUsados(Connection& conn, const QString& modelo, int inicial)
{
    const auto r = conn.exec(QStringLiteral("select nnf from ("
                                            " select e.nnf from nf_saida_envios e join nf_saida n on n.id_nf_saida = e.id_nf_saida"
                                            "  where n.modelo = :modelo and e.nnf is not null and e.nnf >= :inicial"
                                            " union"
                                            " select nnf from nf_saida_numeros where modelo = :modelo and nnf >= :inicial"
                                            ") u order by nnf desc limit 50"),
                             Params {{QStringLiteral("modelo"), modelo}, {QStringLiteral("inicial"), inicial}}, Repeat::IfSafe);
    QList<int> lista;
    for (int i = 0; i < r.rows(); ++i)
        lista << r.text(i, 0).toInt();
    return lista;
}

int numeroInicial(Connection& conn, const QString& modelo)
{
    const QVariant v = conn.selectValue(modelo == QLatin1String("55")
                                            ? QStringLiteral("select coalesce(nfe_inicial, 0) from empresa limit 1")
                                            : QStringLiteral("select coalesce(nfce_inicial, 0) from empresa limit 1"));
    return v.isNull() ? 0 : v.toInt();
}

int proximoDoModelo(Connection& conn, const QString& modelo)
{
    const int inicial = numeroInicial(conn, modelo);
    return proximoNumeroDosUsados(numerosUsados(conn, modelo, inicial), inicial);
}

void travaModelo(Connection& conn, const QString& modelo)
{
    (void)conn.exec(QStringLiteral("select pg_advisory_xact_lock(:chave)"),
                    Params {{QStringLiteral("chave"), kTravaNumeracao + modelo.toInt()}}, Repeat::Never);
}

} // namespace

QString modeloDoTipo(const QString& tipo)
{
    return tipo == QLatin1String("NFE") ? QStringLiteral("55") : QStringLiteral("65");
}

int proximoNumeroDosUsados(const QList<int>& usados, int inicial)
{
    if (usados.isEmpty())
        return inicial + 1;
    int atual = usados.first();
    for (int i = 1; i < usados.size(); ++i) {
        if (atual != usados.at(i) + 1)
            return usados.at(i) + 1;
        atual = usados.at(i);
    }
    return usados.first() + 1;
}

int proximo_numero_nf(Connection& conn, const QString& tipo)
{
    return proximoDoModelo(conn, modeloDoTipo(tipo));
}

int reservaNumeroNf(Connection& conn, int idNfSaida, const QString& tipo)
{
    const QString modelo = modeloDoTipo(tipo);
    std::optional<platform::db::Transaction> propria;
    if (!conn.inTransaction())
        propria.emplace(conn);
    travaModelo(conn, modelo);
    // A number reserved for an invoice deleted before it was ever sent goes back to the pool.
    conn.execSql(QStringLiteral("delete from nf_saida_numeros r where r.modelo = :modelo and r.situacao = 'RESERVADA'"
                                " and not exists (select 1 from nf_saida n where n.id_nf_saida = r.id_nf_saida)"
                                " and not exists (select 1 from nf_saida_envios e where e.id_nf_saida = r.id_nf_saida)"),
                 Params {{QStringLiteral("modelo"), modelo}});
    const Params id {{QStringLiteral("id"), idNfSaida}, {QStringLiteral("modelo"), modelo}};
    const Params soId {{QStringLiteral("id"), idNfSaida}};
    // The number of an earlier transmission stands: that document may have been authorised.
    QVariant ja = conn.selectValue(QStringLiteral("select nnf from nf_saida_envios where id_nf_saida = :id and nnf is not null"
                                                  " order by id_nf_saida_envio limit 1"),
                                   soId);
    if (ja.isNull())
        ja = conn.selectValue(QStringLiteral("select nnf from nf_saida_numeros where id_nf_saida = :id and modelo = :modelo"
                                             " and situacao = 'RESERVADA' order by id_nf_saida_numero limit 1"),
                              id);
    int numero = 0;
    if (!ja.isNull()) {
        numero = ja.toInt();
        conn.execSql(QStringLiteral("insert into nf_saida_numeros (modelo, nnf, id_nf_saida, situacao)"
                                    " select cast(:modelo as varchar(2)), cast(:nnf as integer), cast(:id as integer), 'RESERVADA' where not exists"
                                    " (select 1 from nf_saida_numeros where modelo = :modelo and nnf = :nnf)"),
                     Params {{QStringLiteral("modelo"), modelo}, {QStringLiteral("nnf"), numero}, {QStringLiteral("id"), idNfSaida}});
    } else {
        numero = proximoDoModelo(conn, modelo);
        conn.execSql(QStringLiteral("insert into nf_saida_numeros (modelo, nnf, id_nf_saida, situacao)"
                                    " values (:modelo, :nnf, :id, 'RESERVADA')"),
                     Params {{QStringLiteral("modelo"), modelo}, {QStringLiteral("nnf"), numero}, {QStringLiteral("id"), idNfSaida}});
    }
    if (propria)
        propria->commit();
    return numero;
}

void registraNumerosInutilizados(Connection& conn, const QString& tipo, int inicial, int final)
{
    const QString modelo = modeloDoTipo(tipo);
    std::optional<platform::db::Transaction> propria;
    if (!conn.inTransaction())
        propria.emplace(conn);
    travaModelo(conn, modelo);
    conn.execSql(QStringLiteral("insert into nf_saida_numeros (modelo, nnf, situacao)"
                                " select cast(:modelo as varchar(2)), g, 'INUTILIZADA'"
                                " from generate_series(cast(:inicial as integer), cast(:final as integer)) g"
                                " where not exists (select 1 from nf_saida_numeros where modelo = :modelo and nnf = g)"),
                 Params {{QStringLiteral("modelo"), modelo}, {QStringLiteral("inicial"), inicial}, {QStringLiteral("final"), final}});
    if (propria)
        propria->commit();
}

QList<Parcela> calculaParcelas(int id, const Decimal& vnf, const QDate& base, int parcelas, const Decimal& percPrimeira,
                               int diasPrimeira, int diasDemais)
{
    QList<Parcela> lista;
    if (parcelas < 1)
        return lista;
    QDate venc = base.addDays(diasPrimeira);
    const Decimal f = centavos(percPrimeira / Decimal(100) * vnf);
    lista.append({QStringLiteral("%1-1").arg(id), venc, f});
    if (parcelas > 1) {
        const Decimal g = centavos((vnf - f) / Decimal(parcelas - 1));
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
    if (!conn.inTransaction())
        propria.emplace(conn);
    const auto n = conn.exec(QStringLiteral("select n.tipo_faturamento, n.modelo, coalesce(n.vnf, 0), n.data_duplicata,"
                                            " c.parcelas, c.percprimparc, c.diasprimparc, c.diasdemaisparc"
                                            " from nf_saida n left join condicaopag c on c.codigo = n.id_condicao_pagamento"
                                            " where n.id_nf_saida = :id"),
                             id, Repeat::Never);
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
    if (falha.contains(QLatin1String("Duplicidade")))
        return QStringLiteral("Duplicidade de nota, incremente a numeração e tente re-emitir a NF.");
    if (falha.contains(QLatin1String("12175")) || falha.contains(QLatin1String("12186")))
        return QStringLiteral("Falha ao assinar, verifique configurações de SSL.");
    if (falha.contains(QLatin1String("12002")) || falha.contains(QLatin1String("12007")))
        return QStringLiteral("Falha na conexão com a sefaz verifique sua internet.");
    return falha;
}

int codigoNumericoAleatorio(int nNF)
{
    int codigo = 0;
    do
        codigo = int(QRandomGenerator::system()->bounded(10000000, 100000000));
    while (codigo == nNF);
    return codigo;
}

} // namespace kiv::invoicing
