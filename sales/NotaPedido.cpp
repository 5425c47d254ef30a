/*
 * Takes an attended order to its electronic invoice in two stages. preparaNfe only reads: it
 * refuses, points to the other invoice screen, or returns a filled row, with the id of any earlier
 * attempt that apagaTentativaNfe can delete. geraNfePedido then checks the order again under a row
 * lock, writes the cash entry and the invoice in one transaction, and after the commit builds,
 * transmits and prints the boletos. The stages share only the NotaSaidaPedido the caller carries
 * across, so the database may have changed between them.
 */
#include "sales/NotaPedido.h"

#include "finance/liquidacao/LancamentosCaixa.h"

#include <stdexcept>

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/db/RowValues.h"

namespace kiv::sales {

using platform::db::Params;
using platform::db::Repeat;
using platform::db::decimalOfText;

namespace {

// Returns the first column of the first row, trimmed. No row, a null and a blank all come back as
// an empty string, so callers can't tell them apart; toInt on that gives 0.
QString valor(Connection& c, const QString& sql, const QList<std::pair<QString, QVariant>>& params)
{
    Params p;
    for (const auto& [n, v] : params)
        p.add(n).setValue(v);
    const auto r = c.exec(sql, p, Repeat::IfSafe);
    return r.rows() > 0 && !r.isNull(0, 0) ? r.text(0, 0).trimmed() : QString();
}

} // namespace

// The first check that fails decides the answer, so their order matters. The counter test leads,
// so an order meant for the invoice screen is not held up by the error, status or cash checks.
// Nothing is written, so the call can be repeated.
PreparoNfe preparaNfe(Connection& conn, int numPedido, int idUsuario, const QDate& hoje, const QString& marcaVolume)
{
    PreparoNfe r;
    const QList<std::pair<QString, QVariant>> n = {{QStringLiteral("n"), numPedido}};
    // With the inner join, an unknown order or one without a matching modality yields empty text,
    // and so also goes to the invoice screen instead of being refused.
    if (valor(conn, QStringLiteral("select m.nfe_balcao from pedidos p join modalidadepag m on m.codigo = p.codigo_modalidade"
                                   " where p.num_pedido = :n"),
              n)
        != QLatin1String("SIM")) {
        r.abreNfSaida = true;
        return r;
    }
    const int erros = valor(conn, QStringLiteral("select count(*) from nf_saida_envios where status = 'ERRO'"), {}).toInt();
    // The count covers the whole table, not just this order: three failed transmissions still
    // pass, a fourth blocks every order that gets this far.
    if (erros > 3) {
        r.recusa = Recusa {QStringLiteral("Alerta"),
                           QStringLiteral("Existem %1 notas com erro, corrija os erros antes de continuar").arg(erros), {}};
        return r;
    }
    if (valor(conn, QStringLiteral("select situacao from pedidos where num_pedido = :n"), n) != QLatin1String("ATENDIDO")) {
        r.recusa = Recusa {QStringLiteral("Alerta"), QStringLiteral("Somente pedidos atendidos podem gerar NFe"), {}};
        return r;
    }
    // Only the exact value NAO demands an open cash register; a null or a missing company row
    // skips the test. A register of any user will do, as long as it is dated `hoje` and not yet
    // closed.
    if (valor(conn, QStringLiteral("select fatura_sem_caixa from empresa limit 1"), {}) == QLatin1String("NAO")
        && valor(conn, QStringLiteral("select 1 from caixa c left join usuarios u on u.idusuario = c.id_usuario"
                                      " where c.data = :hoje and c.hora_abertura is not null and c.hora_fechamento is null"
                                      " limit 1"),
                 {{QStringLiteral("hoje"), hoje}})
               .isEmpty()) {
        r.recusa = Recusa {QStringLiteral("Alerta"), QStringLiteral("É preciso abrir o caixa antes de fazer uma NFe"), {}};
        return r;
    }
    // Only the invoice with the lowest id is examined. If it was not transmitted, its id goes out
    // in `tentativa` and the new row is still filled in; deleting the old one is left to the
    // caller.
    const QString anterior =
        valor(conn, QStringLiteral("select id_nf_saida from nf_saida where num_pedido = :n order by id_nf_saida limit 1"), n);
    if (!anterior.isEmpty()) {
        // The status filter comes before the ordering, so a later failure can't hide an earlier
        // success: AUTORIZADA followed by ERRO still reads as AUTORIZADA.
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
    // The columns have no aliases and are read by position below, so a change to the select list
    // must shift the indexes given to `t`. Joining the company `on true` attaches its single row
    // without a key, and the left join keeps the order when there is no company row.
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
    // Null becomes empty text, which toInt turns into 0; that is how an order without a carrier
    // ends with id_transportadora 0.
    auto t = [&pedido](int c) { return pedido.isNull(0, c) ? QString() : pedido.text(0, c).trimmed(); };
    NotaSaidaPedido& nota = r.nota;
    nota.num_pedido = numPedido;
    nota.vfrete = decimalOfText(t(0));
    nota.id_modalidade_pagamento = t(1).toInt();
    nota.id_condicao_pagamento = t(2).toInt();
    nota.id_transportadora = t(3).toInt();
    nota.id_usuario = idUsuario;
    nota.demi = hoje;
    // Both texts must match entries of modalidadesFrete word for word, as the dialog offers that
    // list.
    nota.modfrete = nota.id_transportadora == 0 ? QStringLiteral("Sem ocorrência de transporte")
                                                : QStringLiteral("Frete por conta do remetente");
    nota.marca = marcaVolume;
    // Instalments count from the order date only when the company setting is PEDIDO; any other
    // value, null included, counts from `hoje`.
    nota.data_duplicata = t(5) == QLatin1String("PEDIDO") ? QDate::fromString(t(4), Qt::ISODate) : hoje;
    // Compares the company's uf with the client's: equal gives 5102, different gives 6102. Two
    // blanks count as equal, while one blank counts as different.
    nota.natop = t(6) == t(7) ? QStringLiteral("5102") : QStringLiteral("6102");
    nota.pesob = decimalOfText(t(8));
    nota.pesol = decimalOfText(t(9));
    return r;
}

// The invoice's status is not examined here, so pass only an id that preparaNfe offered in
// `tentativa`. The commit comes after the last delete, so an exception midway never reaches it.
void apagaTentativaNfe(Connection& conn, int idNfSaida)
{
    platform::db::Transaction tx(conn);
    // nf_saida comes last because the other tables carry its id. The names are spliced into the
    // SQL since a table name can't be a bound parameter; they come only from this fixed list.
    for (const char* tabela : {"nf_saida_envios", "nf_saida_itens", "nf_saida_modalidades", "nf_saida_faturas",
                               "nf_saida_devolucao", "nf_saida_pedidos", "nf_saida"}) {
        Params p;
        p.add(QStringLiteral("id")).setValue(idNfSaida);
        conn.execSql(QStringLiteral("delete from %1 where id_nf_saida = :id").arg(QString::fromLatin1(tabela)), p);
    }
    tx.commit();
}

// No value means there is no authorised invoice, while an empty string means there is one whose
// key is null or blank. The condition on e.status discards invoices without a transmission,
// despite the left join. With several matches the lowest invoice id wins.
std::optional<QString> chaveNotaAutorizada(Connection& conn, int numPedido)
{
    Params p;
    p.add(QStringLiteral("n")).setValue(numPedido);
    const auto r = conn.exec(QStringLiteral("select n.chave from nf_saida n left join nf_saida_envios e on e.id_nf_saida = n.id_nf_saida"
                                            " where n.num_pedido = :n and e.status = 'AUTORIZADA' and n.modelo = '55'"
                                            " order by n.id_nf_saida limit 1"),
                             p, Repeat::IfSafe);
    if (r.rows() == 0)
        return std::nullopt;
    return r.isNull(0, 0) ? QString() : r.text(0, 0).trimmed();
}

// The invoice row holds the text itself, and the default of NotaSaidaPedido::indpres is one of
// these entries, so a change of wording must be made in both places.
QStringList indicadoresPresenca()
{
    return {QStringLiteral("Não se aplica"), QStringLiteral("Operação presencial"),
            QStringLiteral("Operação não presencial, pela Internet"),
            QStringLiteral("Operação não presencial, Teleatendimento"),
            QStringLiteral("NFC-e em operação com entrega a domicílio"),
            QStringLiteral("Operação presencial, fora do estabelecimento"),
            QStringLiteral("Operação não presencial, outros")};
}

// preparaNfe writes two of these texts into modfrete, so rewording an entry here must be matched
// there and in semTransporte.
QStringList modalidadesFrete()
{
    return {QStringLiteral("Frete por conta do remetente"), QStringLiteral("Frete por conta do destinatário"),
            QStringLiteral("Frete por conta de terceiros"), QStringLiteral("Transporte próprio p/conta do Remetente"),
            QStringLiteral("Transporte próprio p/conta do Destinatário"), semTransporte};
}

// Uses the same test for an open register as preparaNfe, so a register left open on an earlier day
// is not listed. The left join keeps a register whose user row is gone.
QList<CaixaAberto> caixasAbertos(Connection& conn, const QDate& hoje)
{
    Params p;
    p.add(QStringLiteral("hoje")).setValue(hoje);
    const auto r = conn.exec(QStringLiteral("select c.id_caixa, c.num_caixa, c.id_usuario, u.nome, c.data from caixa c"
                                            " left join usuarios u on u.idusuario = c.id_usuario"
                                            " where c.data = :hoje and c.hora_abertura is not null"
                                            " and c.hora_fechamento is null order by c.id_caixa"),
                             p, Repeat::IfSafe);
    QList<CaixaAberto> lista;
    for (int i = 0; i < r.rows(); ++i)
        lista.append({r.text(i, 0).toInt(), r.text(i, 1).toInt(), r.text(i, 2).toInt(), r.text(i, 3).trimmed(),
                      QDate::fromString(r.text(i, 4), Qt::ISODate)});
    return lista;
}

namespace {

// An invoice of the order other than `idNfSaida` (0: none yet), by its number or its link: refused as the
// look-up refuses it, or as being prepared at another workstation.
std::optional<Recusa> outraNotaDoPedido(Connection& conn, int numPedido, int idNfSaida)
{
    Params p;
    p.add(QStringLiteral("n")).setValue(numPedido);
    p.add(QStringLiteral("id")).setValue(idNfSaida);
    // An invoice belongs to the order by its own num_pedido or through a link row, so an order
    // grouped into another order's invoice is found too. One with no transmission comes back with
    // an empty status.
    const auto r = conn.exec(QStringLiteral("select coalesce((select trim(e.status) from nf_saida_envios e where e.id_nf_saida = n.id_nf_saida"
                                            " order by e.id_nf_saida_envio desc limit 1), '') from nf_saida n"
                                            " where n.id_nf_saida <> :id and (n.num_pedido = :n or exists (select 1 from"
                                            " nf_saida_pedidos l where l.id_nf_saida = n.id_nf_saida and l.num_pedido = :n))"
                                            " order by n.id_nf_saida"),
                             p, Repeat::Never);
    if (r.rows() == 0)
        return std::nullopt;
    // All rows are searched for a transmitted invoice before the weaker message is used, so an
    // untransmitted invoice earlier in the list can't mask a transmitted one.
    for (int i = 0; i < r.rows(); ++i) {
        const QString status = r.text(i, 0);
        // The accented status needs QStringLiteral: QLatin1String would read its UTF-8 bytes as
        // separate Latin-1 characters and never match.
        if (status == QLatin1String("AUTORIZADA") || status == QLatin1String("CANCELADA") || status == QStringLiteral("CARTA CORREÇÃO"))
            return Recusa {QStringLiteral("Alerta"), QStringLiteral("Nota já transmitida. Status: ") + status, {}};
    }
    return Recusa {QStringLiteral("Alerta"), QStringLiteral("Pedido está em outra preparação de nota"), {}};
}

} // namespace

// `nota` is both input and output: its id_nf_saida is read again after gravaNota. When
// authorisation fails, the caller can call again with the same object, and the id keeps the
// order's own invoice from being taken for another one. A result with neither `recusa` nor
// `autorizada` means the rows were stored but the invoice is not authorised.
GeracaoNfe geraNfePedido(Connection& conn, NotaSaidaPedido& nota, const std::optional<CaixaAberto>& caixa,
                         finance::liquidacao::LancamentosCaixa* lancamentos,
                         int idUsuario, const QTime& agora, FaturamentoPedidos& faturamento, EmissorBoletos& boletos)
{
    GeracaoNfe g;
    const QList<std::pair<QString, QVariant>> n = {{QStringLiteral("n"), nota.num_pedido}};
    const bool pedeCaixa = valor(conn, QStringLiteral("select fatura_sem_caixa from empresa limit 1"), {}) == QLatin1String("NAO");
    // Tested before the transaction opens; it also guarantees that `caixa` holds a value wherever
    // it is dereferenced below.
    if (pedeCaixa && !caixa) {
        g.recusa = Recusa {QStringLiteral("Alerta"), QStringLiteral("Selecione um caixa"), {}};
        return g;
    }
    {
        // The cash entry, the invoice row and its links stand or fall together.
        platform::db::Transaction tx(conn);
        // Under the order's row lock, so a recovery of the order on another workstation waits for
        // this entry or is seen here as done.
        if (valor(conn, QStringLiteral("select situacao from pedidos where num_pedido = :n for update"), n)
            != QLatin1String("ATENDIDO")) {
            g.recusa = Recusa {QStringLiteral("Alerta"), QStringLiteral("Somente pedidos atendidos podem gerar NFe"), {}};
            // Leaves with the transaction uncommitted; nothing has been written yet.
            return g;
        }
        // The look-up's test again: another workstation's invoice of the order made since this one looked.
        if ((g.recusa = outraNotaDoPedido(conn, nota.num_pedido, nota.id_nf_saida)))
            return g;
        // An order that already has a cash entry gets no other, so trying again after a failed
        // transmission does not book the sale twice.
        if (pedeCaixa && valor(conn, QStringLiteral("select 1 from caixa where num_pedido = :n limit 1"), n).isEmpty()) {
            // A null `lancamentos` is accepted as long as no entry is needed. The throw comes
            // before the first write.
            if (!lancamentos)
                throw std::logic_error("the cash register's rows were not handed to the NF-e dialog");
            const auto pedido = conn.exec(QStringLiteral("select codigo_cliente, total_liquido, codigo_modalidade, codigo_cond_pag"
                                                         " from pedidos where num_pedido = :n"),
                                          {{QStringLiteral("n"), nota.num_pedido}}, Repeat::IfSafe);
            if (pedido.rows() > 0) {
                const auto campo = [&pedido](int c) { return platform::db::cellTextOrNull(pedido, 0, c); };
                finance::liquidacao::LancamentoCaixa l;
                l.tipoRegistro = QStringLiteral("VENDA");
                l.hora = agora.toString(QStringLiteral("HH:mm:ss"));
                l.numCaixa = caixa->num_caixa;
                l.data = caixa->data;
                l.numPedido = nota.num_pedido;
                l.idCliente = campo(0);
                l.idUsuario = idUsuario;
                // The sale is booked as received in full with a single payment: total,
                // totalRecebido and the payment amount are all total_liquido.
                l.total = campo(1);
                l.totalRecebido = campo(1);
                l.operacao = QStringLiteral("+");
                l.pagamentos.append({campo(2), campo(1), campo(3)});
                (void)lancamentos->lanca(conn, l);
            }
        }
        faturamento.gravaNota(conn, nota);
        tx.commit();
    }
    // From here on the transaction is closed, so an error in the build or the transmission leaves
    // the cash entry and the invoice row stored, ready for another call.
    const int gerada = faturamento.geraNfSaidaPedido({QString::number(nota.num_pedido)}, QStringLiteral("NFE"),
                                                     QStringLiteral("CLIENTE"), QString());
    const int nnf = faturamento.carregaNfeNfSaida(nota.id_nf_saida);
    faturamento.registraEnvio(nota.id_nf_saida, nnf);
    faturamento.transmiteNfe();
    // The outcome of the transmission is read back from the table, since the call to transmiteNfe
    // yields nothing that is used here.
    const QString status = valor(conn, QStringLiteral("select status from nf_saida_envios where id_nf_saida = :id"
                                                      " order by id_nf_saida_envio limit 1"),
                                 {{QStringLiteral("id"), gerada}});
    if (gerada == 0 || status != QLatin1String("AUTORIZADA"))
        return g;
    // `autorizada` is set only after the last boleto, so an exception in this loop reaches the
    // caller instead of a result, although the invoice is already authorised.
    for (const int id : faturamento.titulosAbertos()) {
        boletos.geraBoleto(id, false);
        boletos.imprime(true);
    }
    g.autorizada = true;
    return g;
}

} // namespace kiv::sales
