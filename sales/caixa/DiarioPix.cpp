/*
 * Keeps the state of PIX charges in pix_cobranca and settles, against the provider and the
 * recorded sales, those left open. A charge enters as ATIVA; a payment makes it PAGA, a removal
 * CANCELADA, and a sale that holds it VENDA. The provider calls turn failures into a ConsultaPix
 * or an error text, so the settlement loop can go on to the next charge. The settlement first
 * brings an ATIVA row to a known outcome, then looks for the sale that holds the payment by its
 * end-to-end id. The PSP object carries the last answer and problem record between calls, so each
 * must be read before the next request on it.
 */
#include "sales/caixa/DiarioPix.h"

#include "payments/pix/TZUDaPSP.h"
#include "payments/pix/TZUDaPixEndPoint.h"
#include "sales/caixa/BancoCaixa.h"

namespace kiv::sales::caixa {

using namespace detalhe;
using payments::pix::TZUDaPIXStatusCobranca;

// The row starts ATIVA without end-to-end id or paid amount; registraPagamentoPix fills both by
// txid later, so the txid must be the one the provider knows the charge by.
void registraCobrancaPix(Connection& conn, const QString& txid, int idPix, const Decimal& valor, const ContextoPix& contexto)
{
    executa(conn,
            QStringLiteral("insert into pix_cobranca (txid, id_pix, valor, origem, identificador, num_pedido, num_caixa,"
                           " id_usuario, situacao, atualizado) values (:t, :p, :v, :o, :i, :n, :c, :u, :s, current_timestamp)"),
            {{QStringLiteral("t"), txid}, {QStringLiteral("p"), iv(idPix)}, {QStringLiteral("v"), dv(valor)},
             {QStringLiteral("o"), tv(contexto.origem)}, {QStringLiteral("i"), tv(contexto.identificador)},
             {QStringLiteral("n"), iv(contexto.numPedido)}, {QStringLiteral("c"), iv(contexto.numCaixa)},
             {QStringLiteral("u"), iv(contexto.idUsuario)}, {QStringLiteral("s"), kPixAtiva}});
}

// Payment data is written whatever the state, but only VENDA survives as state: a CANCELADA row
// that turns out to be paid becomes PAGA and is picked up by the next settlement.
void registraPagamentoPix(Connection& conn, const QString& txid, const QString& endToEnd, const Decimal& valorPago)
{
    // A row a sale already holds keeps its state.
    executa(conn,
            QStringLiteral("update pix_cobranca set situacao = case when situacao = :venda then situacao else :paga end,"
                           " end_to_end = :e, valor_pago = :v, atualizado = current_timestamp where txid = :t"),
            {{QStringLiteral("venda"), kPixVenda}, {QStringLiteral("paga"), kPixPaga}, {QStringLiteral("e"), endToEnd},
             {QStringLiteral("v"), dv(valorPago)}, {QStringLiteral("t"), txid}});
}

// Only an ATIVA row changes, so a cancel that arrives after the payment was journaled leaves PAGA
// or VENDA untouched, and repeating it does nothing.
void registraCancelamentoPix(Connection& conn, const QString& txid)
{
    executa(conn,
            QStringLiteral("update pix_cobranca set situacao = :s, atualizado = current_timestamp"
                           " where txid = :t and situacao = :a"),
            {{QStringLiteral("s"), kPixCancelada}, {QStringLiteral("t"), txid}, {QStringLiteral("a"), kPixAtiva}});
}

// The match is by end-to-end id, not txid, because that is what the sale's payment line carries.
// An order number already in the row wins over the one passed in. An id that matches no row
// updates nothing and raises no error here.
void anexaPagamentoPix(Connection& conn, const QString& endToEnd, int idCaixa, int numPedido)
{
    // Without this, a blank id would match every row whose end_to_end is an empty string and give
    // them all to one sale.
    if (endToEnd.trimmed().isEmpty())
        return;
    executa(conn,
            QStringLiteral("update pix_cobranca set situacao = :s, id_caixa = :c, num_pedido = coalesce(num_pedido, :n),"
                           " atualizado = current_timestamp where end_to_end = :e"),
            {{QStringLiteral("s"), kPixVenda}, {QStringLiteral("c"), idCaixa}, {QStringLiteral("n"), iv(numPedido)},
             {QStringLiteral("e"), endToEnd.trimmed()}});
}

// Joins title and detail with a colon: "Pedido inválido" and "valor ausente" give "Pedido
// inválido: valor ausente", while a detail alone stands without the colon. Call it right after the
// failed request, since it reads the endpoint's current problem record.
QString problemaPix(payments::pix::TZUDaPSP& psp)
{
    auto& p = psp.epCob().Problema();
    QString t = p.text("title").trimmed();
    const QString d = p.text("detail").trimmed();
    if (!d.isEmpty())
        t += (t.isEmpty() ? QString() : QStringLiteral(": ")) + d;
    return t.isEmpty() ? QStringLiteral("O provedor PIX recusou o pedido") : t;
}

// The result starts as Erro and leaves that state only when the answer proves another one, so
// every early return or unrecognised status reads as an error with its reason.
ConsultaPix consultaCobrancaPix(payments::pix::TZUDaPSP& psp, const QString& txid)
{
    ConsultaPix c;
    try {
        auto& cob = psp.epCob();
        if (!cob.ConsultarCobrancaImediata(txid, 0)) {
            c.erro = problemaPix(psp);
            return c;
        }
        const int status = cob.CobCompleta.ordinal("status");
        const auto& pagos = cob.CobCompleta.array("pix");
        // A listed payment counts as paid even when the status is not CONCLUIDA; this test comes
        // first so that a charge with money received is never reported as active or removed.
        if (status == static_cast<int>(TZUDaPIXStatusCobranca::stcCONCLUIDA) || pagos.Count() > 0) {
            c.estado = EstadoCobrancaPix::Paga;
            // A concluded charge without listed payments is still Paga, but with an empty
            // endToEnd, which callers must handle. When there are several payments, only the first
            // is taken.
            if (pagos.Count() > 0) {
                c.endToEnd = pagos[0].text("endToEndId").trimmed();
                c.valorPago = pagos[0].amount("valor");
            }
        } else if (status == static_cast<int>(TZUDaPIXStatusCobranca::stcATIVA)) {
            c.estado = EstadoCobrancaPix::Ativa;
        } else if (status == static_cast<int>(TZUDaPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR)
                   || status == static_cast<int>(TZUDaPIXStatusCobranca::stcREMOVIDA_PELO_PSP)) {
            c.estado = EstadoCobrancaPix::Removida;
        } else {
            c.erro = QStringLiteral("Situação da cobrança não informada pelo provedor");
        }
    } catch (const std::exception& e) {
        // The state may already be Paga when reading the payment raises; resetting it keeps a
        // half-read payment from being journaled.
        c.estado = EstadoCobrancaPix::Erro;
        c.erro = mensagemDe(e);
    }
    return c;
}

bool removeCobrancaPix(payments::pix::TZUDaPSP& psp, const QString& txid, QString& erro)
{
    try {
        auto& cob = psp.epCob();
        // CobRevisada lives in the endpoint across calls; clearing it keeps fields of an earlier
        // revision out of this request, which should carry only the status.
        cob.CobRevisada.Clear();
        cob.CobRevisada.setOrdinal("status", static_cast<int>(TZUDaPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR));
        if (cob.RevisarCobrancaImediata(txid))
            return true;
        erro = problemaPix(psp);
    } catch (const std::exception& e) {
        erro = mensagemDe(e);
    }
    return false;
}

namespace {

// The sale row that holds a payment: a cash row with its end-to-end id, or a point-of-sale sale still
// kept for the operator.
int vendaDoPagamento(Connection& conn, const QString& endToEnd, bool& guardadaNoPdv)
{
    // Returns the id_caixa of the holding cash row, or 0. With 0, guardadaNoPdv tells a sale still
    // waiting at the point of sale from no sale at all; it is found by searching the stored
    // content for the id as plain text.
    guardadaNoPdv = false;
    const auto id = conn.selectValue(QStringLiteral("select id_caixa from caixa_modalidades where tef_nsu = :e limit 1"),
                                     {{QStringLiteral("e"), endToEnd}});
    if (!id.isNull())
        return id.toInt();
    guardadaNoPdv = !conn.selectValue(QStringLiteral("select 1 from pdv_venda_aberta where strpos(conteudo, :e) > 0 limit 1"),
                                      {{QStringLiteral("e"), endToEnd}})
                         .isNull();
    return 0;
}

} // namespace

// ATIVA rows go to the provider first; PAGA rows skip that and use the payment already journaled.
// Rows that end in falhas keep their state, so a later run selects them again.
LiquidacaoPix liquidaCobrancasPix(Connection& conn, int idUsuario,
                                  const std::function<payments::pix::TZUDaPSP*(int idPix)>& provedor)
{
    LiquidacaoPix r;
    const auto abertas = linhas(conn, QStringLiteral("select txid, id_pix, valor, situacao, end_to_end, valor_pago, num_pedido"
                                                     " from pix_cobranca where situacao in (:a, :p) and id_usuario = :u"
                                                     " order by id_pix_cobranca"),
                                {{QStringLiteral("a"), kPixAtiva}, {QStringLiteral("p"), kPixPaga}, {QStringLiteral("u"), idUsuario}});
    for (const Linha& l : abertas) {
        const QString txid = campo(l, "txid");
        QString endToEnd = campo(l, "end_to_end");
        Decimal pago = num(l, "valor_pago");
        if (campo(l, "situacao") == kPixAtiva) {
            payments::pix::TZUDaPSP* psp = nullptr;
            // Only the account lookup needs a try here: the query and the removal already turn
            // their exceptions into results. One misconfigured account thus costs its own charges
            // and not the rest of the run.
            try {
                psp = provedor ? provedor(inteiro(campo(l, "id_pix"))) : nullptr;
            } catch (const std::exception& e) {
                r.falhas << QStringLiteral("%1: %2").arg(txid, mensagemDe(e));
                continue;
            }
            if (!psp) {
                r.falhas << QStringLiteral("%1: conta PIX não configurada").arg(txid);
                continue;
            }
            ConsultaPix c = consultaCobrancaPix(*psp, txid);
            if (c.estado == EstadoCobrancaPix::Ativa) {
                QString erro;
                if (removeCobrancaPix(*psp, txid, erro)) {
                    registraCancelamentoPix(conn, txid);
                    ++r.canceladas;
                    continue;
                }
                // Refused: it may have been paid in between.
                c = consultaCobrancaPix(*psp, txid);
                // Only a payment explains the refusal well enough to go on; with any other answer
                // the row stays ATIVA and the refusal's reason is reported, not the second
                // query's.
                if (c.estado != EstadoCobrancaPix::Paga) {
                    r.falhas << QStringLiteral("%1: %2").arg(txid, erro);
                    continue;
                }
            }
            if (c.estado == EstadoCobrancaPix::Removida) {
                registraCancelamentoPix(conn, txid);
                ++r.canceladas;
                continue;
            }
            if (c.estado == EstadoCobrancaPix::Erro) {
                r.falhas << QStringLiteral("%1: %2").arg(txid, c.erro);
                continue;
            }
            // Only Paga reaches this point. The payment is journaled before a sale is looked for,
            // because anexaPagamentoPix finds the row by the end_to_end written here.
            endToEnd = c.endToEnd;
            pago = c.valorPago;
            registraPagamentoPix(conn, txid, endToEnd, pago);
        }
        bool noPdv = false;
        // An empty id must not reach the search: strpos finds an empty string in any text, so
        // whatever sale is kept at the point of sale would seem to hold this payment.
        const int idCaixa = endToEnd.isEmpty() ? 0 : vendaDoPagamento(conn, endToEnd, noPdv);
        if (idCaixa > 0) {
            anexaPagamentoPix(conn, endToEnd, idCaixa, inteiro(campo(l, "num_pedido")));
            ++r.anexadas;
        } else if (!noPdv) {
            // Updated by txid, since the end-to-end id may be empty here. SEM VENDA is outside the
            // states selected above, so the operator is told of this payment in one run only.
            executa(conn,
                    QStringLiteral("update pix_cobranca set situacao = :s, atualizado = current_timestamp,"
                                   " obs = 'Recebido sem venda gravada' where txid = :t"),
                    {{QStringLiteral("s"), kPixSemVenda}, {QStringLiteral("t"), txid}});
            r.semVenda << QStringLiteral("PIX %1 de R$ %2 recebido sem venda gravada (txid %3)")
                              .arg(endToEnd, pago.format(u"#,##0.00"), txid);
        }
        // A sale kept at the point of sale stays PAGA: recording it attaches the payment.
    }
    return r;
}

// numCaixa 0 lists all registers of the day. The left joins keep a charge in the list, with no
// account or user name, when its pix or usuarios row is missing; charges created at the same
// instant follow their id.
QList<LinhaDiarioPix> diarioPix(Connection& conn, const QDate& data, int numCaixa)
{
    QList<LinhaDiarioPix> out;
    const auto ls = linhas(conn,
                           QStringLiteral("select c.txid, to_char(c.criado, 'HH24:MI:SS') as hora, c.valor, c.num_pedido,"
                                          " c.situacao, c.end_to_end, p.nome as conta, u.nome as usuario"
                                          " from pix_cobranca c left join pix p on p.id_pix = c.id_pix"
                                          " left join usuarios u on u.idusuario = c.id_usuario"
                                          " where c.data = :d and (:n = 0 or c.num_caixa = :n) order by c.criado, c.id_pix_cobranca"),
                           {{QStringLiteral("d"), data}, {QStringLiteral("n"), numCaixa}});
    for (const Linha& l : ls) {
        LinhaDiarioPix d;
        d.txid = campo(l, "txid");
        d.hora = campo(l, "hora");
        d.valor = num(l, "valor");
        d.numPedido = inteiro(campo(l, "num_pedido"));
        d.situacao = campo(l, "situacao");
        d.endToEnd = campo(l, "end_to_end");
        d.conta = campo(l, "conta");
        d.usuario = campo(l, "usuario");
        out << d;
    }
    return out;
}

} // namespace kiv::sales::caixa
