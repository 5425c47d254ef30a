#include "sales/NotaPedido.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace kiv::sales {

using platform::db::Params;
using platform::db::Repeat;

namespace {

QString valor(Connection& c, const QString& sql, const QList<std::pair<QString, QVariant>>& params)
{
    Params p;
    for (const auto& [n, v] : params)
        p.add(n).setValue(v);
    const auto r = c.exec(sql, p, Repeat::IfSafe);
    return r.rows() > 0 && !r.isNull(0, 0) ? r.text(0, 0).trimmed() : QString();
}

Decimal dec(const QString& s) { return Decimal::tryParse(s).value_or(Decimal()); }

} // namespace

PreparoNfe preparaNfe(Connection& conn, int numPedido, int idUsuario, const QDate& hoje, const QString& marcaVolume)
{
    PreparoNfe r;
    const QList<std::pair<QString, QVariant>> n = {{QStringLiteral("n"), numPedido}};
    if (valor(conn, QStringLiteral("select m.nfe_balcao from pedidos p join modalidadepag m on m.codigo = p.codigo_modalidade"
                                   " where p.num_pedido = :n"),
              n)
        != QLatin1String("SIM")) {
        r.abreNfSaida = true;
        return r;
    }
    const int erros = valor(conn, QStringLiteral("select count(*) from nf_saida_envios where status = 'ERRO'"), {}).toInt();
    if (erros > 3) {
        r.recusa = Recusa {QStringLiteral("Alerta"),
                           QStringLiteral("Existem %1 notas com erro, corrija os erros antes de continuar").arg(erros), {}};
        return r;
    }
    if (valor(conn, QStringLiteral("select situacao from pedidos where num_pedido = :n"), n) != QLatin1String("ATENDIDO")) {
        r.recusa = Recusa {QStringLiteral("Alerta"), QStringLiteral("Somente pedidos atendidos podem gerar NFe"), {}};
        return r;
    }
    if (valor(conn, QStringLiteral("select fatura_sem_caixa from empresa limit 1"), {}) == QLatin1String("NAO")
        && valor(conn, QStringLiteral("select 1 from caixa c left join usuarios u on u.idusuario = c.id_usuario"
                                      " where c.data = :hoje and c.hora_abertura is not null and c.hora_fechamento is null"
                                      " limit 1"),
                 {{QStringLiteral("hoje"), hoje}})
               .isEmpty()) {
        r.recusa = Recusa {QStringLiteral("Alerta"), QStringLiteral("É preciso abrir o caixa antes de fazer uma NFe"), {}};
        return r;
    }
    const QString anterior =
        valor(conn, QStringLiteral("select id_nf_saida from nf_saida where num_pedido = :n order by id_nf_saida limit 1"), n);
    if (!anterior.isEmpty()) {
        const QString status = valor(conn,
                                     QStringLiteral("select status from nf_saida_envios where id_nf_saida = :id"
                                                    " and status in ('AUTORIZADA', 'CANCELADA', 'CARTA CORREÇÃO')"
                                                    " order by id_nf_saida_envio desc limit 1"),
                                     {{QStringLiteral("id"), anterior.toInt()}});
        if (!status.isEmpty()) {
            r.recusa = Recusa {QStringLiteral("Alerta"), QStringLiteral("Nota já transmitida. Status: ") + status, {}};
            return r;
        }
        r.tentativa = anterior.toInt();
    }
    Params p;
    p.add(QStringLiteral("n")).setValue(numPedido);
    const auto pedido = conn.exec(
        QStringLiteral("select p.valor_frete, p.codigo_modalidade, p.codigo_cond_pag, p.codigo_transportadora, p.data_pedido,"
                       " e.data_base_duplicata, e.uf, c.uf,"
                       " (select sum(pr.peso_bruto) from itens_pedido i join produtos pr on pr.id_produto = i.id_produto"
                       "  where i.num_pedido = p.num_pedido),"
                       " (select sum(pr.peso_liquido) from itens_pedido i join produtos pr on pr.id_produto = i.id_produto"
                       "  where i.num_pedido = p.num_pedido)"
                       " from pedidos p left join clientes c on c.id_cliente = p.codigo_cliente"
                       " left join (select * from empresa limit 1) e on true where p.num_pedido = :n"),
        p, Repeat::IfSafe);
    auto t = [&pedido](int c) { return pedido.isNull(0, c) ? QString() : pedido.text(0, c).trimmed(); };
    NotaSaidaPedido& nota = r.nota;
    nota.num_pedido = numPedido;
    nota.vfrete = dec(t(0));
    nota.id_modalidade_pagamento = t(1).toInt();
    nota.id_condicao_pagamento = t(2).toInt();
    nota.id_transportadora = t(3).toInt();
    nota.id_usuario = idUsuario;
    nota.demi = hoje;
    nota.modfrete = nota.id_transportadora == 0 ? QStringLiteral("Sem ocorrência de transporte")
                                                : QStringLiteral("Frete por conta do remetente");
    nota.marca = marcaVolume;
    nota.data_duplicata = t(5) == QLatin1String("PEDIDO") ? QDate::fromString(t(4), Qt::ISODate) : hoje;
    nota.natop = t(6) == t(7) ? QStringLiteral("5102") : QStringLiteral("6102");
    nota.pesob = dec(t(8));
    nota.pesol = dec(t(9));
    return r;
}

void apagaTentativaNfe(Connection& conn, int idNfSaida)
{
    platform::db::Transaction tx(conn);
    for (const char* tabela : {"nf_saida_envios", "nf_saida_itens", "nf_saida_modalidades", "nf_saida_faturas",
                               "nf_saida_devolucao", "nf_saida_pedidos", "nf_saida"}) {
        Params p;
        p.add(QStringLiteral("id")).setValue(idNfSaida);
        conn.execSql(QStringLiteral("delete from %1 where id_nf_saida = :id").arg(QString::fromLatin1(tabela)), p);
    }
    tx.commit();
}

} // namespace kiv::sales
