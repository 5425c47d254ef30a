/*
 * Keeps a journal of PIX charges and approved cards and deals with the PIX provider, so that money
 * received can be traced to a sale or reported as having none. A charge is journaled before it is
 * requested, then marked paid or cancelled, and recording a sale attaches its payments by their
 * identifiers. Rows left open or paid are picked up by liquidaPagamentos, which asks the provider,
 * the TEF and the sale tables what became of them. Each change of the journal goes through
 * escreve, and an advisory lock per sale keeps two stations from handling the same open charge.
 */
#include "sales/caixa/DiarioPagamentos.h"

#include "payments/pix/TZUDaPSP.h"
#include "payments/pix/TZUDaPixEndPoint.h"
#include "sales/caixa/BancoCaixa.h"
#include "sales/caixa/RegistroCaixa.h"

#include <QUuid>

namespace kiv::sales::caixa {

using namespace detalhe;
using payments::pix::TZUDaPIXStatusCobranca;

namespace {

// Every change of the journal is one of these statements, written here and nowhere else.
enum class Registro { CobrancaPix, PagamentoPix, CancelamentoPix, CartaoAprovado, CartaoDesfeito, Venda, SemVenda, Desfeita, PixSemVenda };

// The caller passes the data of the row and the switch adds the states, which is why p is taken by
// value. The placeholder names in the calls below must match those in the statements. The number
// of rows touched is returned but not used by the callers here, so an update that finds no row
// passes silently.
qint64 escreve(Connection& conn, Registro r, Params p)
{
    QString sql;
    switch (r) {
    case Registro::CobrancaPix:
    case Registro::CartaoAprovado:
        sql = QStringLiteral("insert into diario_pagamentos (tipo, txid, id_pix, id_modalidade, valor, valor_pago, origem,"
                             " identificador, num_pedido, num_caixa, id_usuario, situacao, nsu, autorizacao, rede, atualizado)"
                             " values (:tipo, :t, :p, :m, :v, :vp, :o, :i, :n, :c, :u, :s, :nsu, :aut, :rede, current_timestamp)");
        break;
    // Matched by txid alone, so a row already marked cancelled becomes paid too when a payment
    // turns up for it.
    case Registro::PagamentoPix:
        // A row a sale already holds keeps its state.
        sql = QStringLiteral("update diario_pagamentos set situacao = case when situacao = :venda then situacao else :paga end,"
                             " end_to_end = :e, valor_pago = :v, atualizado = current_timestamp where txid = :t");
        p.add(QStringLiteral("venda")) = QVariant(kPixVenda);
        p.add(QStringLiteral("paga")) = QVariant(kPixPaga);
        break;
    // Touches only a row still open: a cancellation that arrives after the payment leaves the paid
    // row as it is.
    case Registro::CancelamentoPix:
        sql = QStringLiteral("update diario_pagamentos set situacao = :s, atualizado = current_timestamp"
                             " where txid = :t and situacao = :a");
        p.add(QStringLiteral("s")) = QVariant(kPixCancelada);
        p.add(QStringLiteral("a")) = QVariant(kPixAtiva);
        break;
    // A card has no txid, so it is found by NSU and network, the latter compared without case or
    // outer blanks. A row already attached to a sale is outside the listed states and stays
    // untouched.
    case Registro::CartaoDesfeito:
        sql = QStringLiteral("update diario_pagamentos set situacao = :s, atualizado = current_timestamp, obs = 'Desfeito antes da venda'"
                             " where tipo = :tipo and nsu = :nsu and upper(trim(coalesce(rede, ''))) = upper(trim(:rede))"
                             " and situacao in (:paga, :semvenda)");
        p.add(QStringLiteral("s")) = QVariant(kPixCancelada);
        p.add(QStringLiteral("tipo")) = QVariant(kDiarioCartao);
        p.add(QStringLiteral("paga")) = QVariant(kPixPaga);
        p.add(QStringLiteral("semvenda")) = QVariant(kPixSemVenda);
        break;
    // One statement serves both kinds: :e is the end-to-end id for a PIX and the NSU for a card. A
    // PIX is attached whatever its state, a card only while paid or without sale, so a row with
    // the same NSU and network that already belongs to a sale is not moved to this one. The order
    // number already in the row is kept.
    case Registro::Venda:
        sql = QStringLiteral("update diario_pagamentos set situacao = :s, id_caixa = :c, num_pedido = coalesce(num_pedido, :n),"
                             " atualizado = current_timestamp where (tipo = :pix and end_to_end = :e)"
                             " or (tipo = :cartao and nsu = :e and upper(trim(coalesce(rede, ''))) = upper(trim(:rede))"
                             " and situacao in (:paga, :semvenda))");
        p.add(QStringLiteral("s")) = QVariant(kPixVenda);
        p.add(QStringLiteral("pix")) = QVariant(kDiarioPix);
        p.add(QStringLiteral("cartao")) = QVariant(kDiarioCartao);
        p.add(QStringLiteral("paga")) = QVariant(kPixPaga);
        p.add(QStringLiteral("semvenda")) = QVariant(kPixSemVenda);
        break;
    // Only a paid row can become one without sale; if the sale was attached first, this changes
    // nothing.
    case Registro::PixSemVenda:
        sql = QStringLiteral("update diario_pagamentos set situacao = :s, atualizado = current_timestamp, obs = :obs"
                             " where tipo = :tipo and end_to_end = :e and situacao = :paga");
        p.add(QStringLiteral("s")) = QVariant(kPixSemVenda);
        p.add(QStringLiteral("tipo")) = QVariant(kDiarioPix);
        p.add(QStringLiteral("paga")) = QVariant(kPixPaga);
        break;
    // Both act on a row by its id, whatever its state, and differ only in the state written.
    case Registro::SemVenda:
    case Registro::Desfeita:
        sql = QStringLiteral("update diario_pagamentos set situacao = :s, atualizado = current_timestamp, obs = :obs"
                             " where id_diario_pagamento = :id");
        p.add(QStringLiteral("s")) = QVariant(r == Registro::SemVenda ? kPixSemVenda : kPixCancelada);
        break;
    }
    return executa(conn, sql, p);
}

} // namespace

// Shares the insert with the cards, so the card columns are sent as nulls; zero numbers and empty
// texts also become nulls through iv and tv. valor_pago stays null until a payment is reported.
void registraCobrancaPix(Connection& conn, const QString& txid, int idPix, const Decimal& valor, const ContextoPix& contexto)
{
    escreve(conn, Registro::CobrancaPix,
            {{QStringLiteral("tipo"), kDiarioPix}, {QStringLiteral("t"), txid}, {QStringLiteral("p"), iv(idPix)},
             {QStringLiteral("m"), QVariant()}, {QStringLiteral("v"), QVariant::fromValue(valor)}, {QStringLiteral("vp"), QVariant()},
             {QStringLiteral("o"), tv(contexto.origem)}, {QStringLiteral("i"), tv(contexto.identificador)},
             {QStringLiteral("n"), iv(contexto.numPedido)}, {QStringLiteral("c"), iv(contexto.numCaixa)},
             {QStringLiteral("u"), iv(contexto.idUsuario)}, {QStringLiteral("s"), kPixAtiva}, {QStringLiteral("nsu"), QVariant()},
             {QStringLiteral("aut"), QVariant()}, {QStringLiteral("rede"), QVariant()}});
}

// An approved card is money already taken, so its row starts as paid with valor_pago equal to
// valor, and has no open state as a PIX charge has.
void registraCartaoAprovado(Connection& conn, const CartaoAprovado& cartao, const ContextoPagamento& contexto)
{
    int numCaixa = contexto.numCaixa;
    // The point of sale charges before its sale has an order: the register is the operator's open one.
    if (numCaixa == 0 && contexto.idUsuario > 0)
        if (const auto aberto = caixaAberto(conn, contexto.idUsuario))
            numCaixa = aberto->numCaixa;
    escreve(conn, Registro::CartaoAprovado,
            {{QStringLiteral("tipo"), kDiarioCartao}, {QStringLiteral("t"), QVariant()}, {QStringLiteral("p"), QVariant()},
             {QStringLiteral("m"), iv(cartao.idModalidade)}, {QStringLiteral("v"), QVariant::fromValue(cartao.valor)},
             {QStringLiteral("vp"), QVariant::fromValue(cartao.valor)}, {QStringLiteral("o"), tv(contexto.origem)},
             {QStringLiteral("i"), tv(contexto.identificador)}, {QStringLiteral("n"), iv(contexto.numPedido)},
             {QStringLiteral("c"), iv(numCaixa)}, {QStringLiteral("u"), iv(contexto.idUsuario)}, {QStringLiteral("s"), kPixPaga},
             {QStringLiteral("nsu"), tv(cartao.nsu)}, {QStringLiteral("aut"), tv(cartao.autorizacao)},
             {QStringLiteral("rede"), tv(cartao.rede.trimmed())}});
}

void registraCartaoDesfeito(Connection& conn, const QString& nsu, const QString& rede)
{
    escreve(conn, Registro::CartaoDesfeito, {{QStringLiteral("nsu"), nsu}, {QStringLiteral("rede"), rede}});
}

void registraPagamentoPix(Connection& conn, const QString& txid, const QString& endToEnd, const Decimal& valorPago)
{
    escreve(conn, Registro::PagamentoPix,
            {{QStringLiteral("e"), endToEnd}, {QStringLiteral("v"), QVariant::fromValue(valorPago)}, {QStringLiteral("t"), txid}});
}

void registraCancelamentoPix(Connection& conn, const QString& txid)
{
    escreve(conn, Registro::CancelamentoPix, {{QStringLiteral("t"), txid}});
}

// Marks a received PIX by its end-to-end id with the reason, cut to 250 characters.
void registraPixSemVenda(Connection& conn, const QString& endToEnd, const QString& motivo)
{
    escreve(conn, Registro::PixSemVenda, {{QStringLiteral("e"), endToEnd.trimmed()}, {QStringLiteral("obs"), motivo.left(250)}});
}

// Ties a payment to its recorded sale. For a PIX, nsu carries the end-to-end id and rede plays no
// part. A line without an identifier, such as one paid in cash, has nothing to attach and is left
// alone.
void anexaPagamento(Connection& conn, const QString& nsu, const QString& rede, int idCaixa, int numPedido)
{
    if (nsu.trimmed().isEmpty())
        return;
    escreve(conn, Registro::Venda,
            {{QStringLiteral("c"), idCaixa}, {QStringLiteral("n"), iv(numPedido)}, {QStringLiteral("e"), nsu.trimmed()},
             {QStringLiteral("rede"), rede}});
}

// Joins title and detail as "title: detail", or uses whichever is there; with neither, a general
// text is returned, so a refusal is never shown empty. The callers read it right after the refused
// call, before they send another request.
QString problemaPix(payments::pix::TZUDaPSP& psp)
{
    auto& p = psp.epCob().Problema();
    QString t = p.text("title").trimmed();
    const QString d = p.text("detail").trimmed();
    if (!d.isEmpty())
        t += (t.isEmpty() ? QString() : QStringLiteral(": ")) + d;
    return t.isEmpty() ? QStringLiteral("O provedor PIX recusou o pedido") : t;
}

// Returns the refusal or an empty text. The message quotes what was typed; without that, the value
// is written with a decimal comma.
QString confereValorPix(const Decimal& valor, const QString& comoDigitado)
{
    const QString v = comoDigitado.trimmed().isEmpty() ? valor.toString(u',') : comoDigitado.trimmed();
    if (valor.sign() <= 0)
        return QStringLiteral("O valor \"%1\" não pode ser cobrado em PIX: informe um valor maior que zero.").arg(v);
    // Rounding must change nothing: 10.50 passes, 10.005 does not. The amount is refused rather
    // than rounded, so the customer is not charged a value other than the one entered.
    if (valor != valor.round(2))
        return QStringLiteral("O valor \"%1\" não pode ser cobrado em PIX: informe no máximo duas casas decimais.").arg(v);
    if (valor > kMaiorValorPix)
        return QStringLiteral("O valor \"%1\" não pode ser cobrado em PIX: o limite de uma cobrança é R$ 9.999.999.999,99.")
            .arg(v);
    return {};
}

namespace {

// The cash desk's sale is its order; the point of sale's, the sale kept for its operator.
QString chaveVendaPix(const ContextoPix& venda)
{
    // The letter keeps orders and users apart: order 7 gives "|p7" and user 7 without an order
    // gives "|u7" after the same origin. identificador is not part of the key.
    return venda.origem.trimmed()
           + (venda.numPedido > 0 ? QStringLiteral("|p%1").arg(venda.numPedido) : QStringLiteral("|u%1").arg(venda.idUsuario));
}

} // namespace

// Does not wait: false means that another connection holds this sale. The lock belongs to the
// session and is counted, so each success needs its own liberaVendaPix with the same origin, order
// and user.
bool tomaVendaPix(Connection& conn, const ContextoPix& venda)
{
    return conn.selectValue(QStringLiteral("select pg_try_advisory_lock(hashtext('pix.venda'), hashtext(:k))::int"),
                            {{QStringLiteral("k"), chaveVendaPix(venda)}})
               .toInt()
        == 1;
}

void liberaVendaPix(Connection& conn, const ContextoPix& venda)
{
    (void)conn.selectValue(QStringLiteral("select pg_advisory_unlock(hashtext('pix.venda'), hashtext(:k))"),
                           {{QStringLiteral("k"), chaveVendaPix(venda)}});
}

// Lists the charges still open for one sale, oldest first. With an order number the charges of all
// users count, since the order identifies the sale; without one, rows with no order are taken and
// the user decides.
QList<CobrancaAberta> cobrancasAbertasDaVenda(Connection& conn, const ContextoPix& venda)
{
    QList<CobrancaAberta> r;
    for (const Linha& l : linhas(conn,
                                 QStringLiteral("select txid, id_pix from diario_pagamentos where tipo = :tipo and situacao = :a"
                                                " and coalesce(origem, '') = :o and coalesce(num_pedido, 0) = :n"
                                                " and (:n > 0 or id_usuario = :u) order by id_diario_pagamento"),
                                 {{QStringLiteral("tipo"), kDiarioPix},
                                  {QStringLiteral("a"), kPixAtiva},
                                  {QStringLiteral("o"), venda.origem.trimmed()},
                                  {QStringLiteral("n"), venda.numPedido},
                                  {QStringLiteral("u"), venda.idUsuario}}))
        r << CobrancaAberta{rowText(l, "txid"), rowInt(l, "id_pix")};
    return r;
}

// Id128 writes the UUID as 32 hexadecimal digits without braces or hyphens, as a PIX txid allows
// only letters and digits, 26 to 35 of them for an immediate charge.
QString novoTxidPix()
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

// Turns the provider's answer into one state. The branches that set only erro leave estado at its
// starting value, and exceptions end in Erro, so the caller gets a result in each case.
ConsultaPix consultaCobrancaPix(payments::pix::TZUDaPSP& psp, const QString& txid)
{
    ConsultaPix c;
    try {
        auto& cob = psp.epCob();
        if (!cob.ConsultarCobrancaImediata(txid, 0)) {
            c.erro = problemaPix(psp);
            // Only a 404 says that the charge does not exist; other failures say nothing about it,
            // and the charge may still be payable.
            if (cob.UltimoStatusHttp() == 404)
                c.estado = EstadoCobrancaPix::Inexistente;
            return c;
        }
        const QString dela = cob.CobCompleta.text("txId").trimmed();
        // An answer about another charge must not settle this one. An answer without a txid is
        // accepted.
        if (!dela.isEmpty() && dela != txid.trimmed()) {
            c.erro = QStringLiteral("O provedor respondeu pela cobrança %1, não pela %2").arg(dela, txid);
            return c;
        }
        const int status = cob.CobCompleta.ordinal("status");
        const auto& pagos = cob.CobCompleta.array("pix");
        // A payment in the list counts even when the status does not say concluded. The reverse
        // also holds: a concluded charge without a list is paid, but with an empty endToEnd. Of
        // several payments the first is taken.
        if (status == static_cast<int>(TZUDaPIXStatusCobranca::stcCONCLUIDA) || pagos.Count() > 0) {
            c.estado = EstadoCobrancaPix::Paga;
            if (pagos.Count() > 0) {
                c.endToEnd = pagos[0].text("endToEndId").trimmed();
                c.valorPago = pagos[0].amount("valor");
            }
        } else if (status == static_cast<int>(TZUDaPIXStatusCobranca::stcATIVA)) {
            c.estado = EstadoCobrancaPix::Ativa;
            c.copiaECola = cob.CobCompleta.text("pixCopiaECola").trimmed();
            c.location = cob.CobCompleta.text("location").trimmed();
            // The address of the charge may come at the top level or inside "loc"; the second is
            // read only when the first is empty.
            if (c.location.isEmpty())
                c.location = cob.CobCompleta.object("loc").text("location").trimmed();
        } else if (status == static_cast<int>(TZUDaPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR)
                   || status == static_cast<int>(TZUDaPIXStatusCobranca::stcREMOVIDA_PELO_PSP)) {
            c.estado = EstadoCobrancaPix::Removida;
        } else {
            c.erro = QStringLiteral("Situação da cobrança não informada pelo provedor");
        }
    } catch (const std::exception& e) {
        // Set again here because the exception may come after a state was already assigned, and a
        // half-read answer must not pass for a settled one.
        c.estado = EstadoCobrancaPix::Erro;
        c.erro = mensagemDe(e);
    }
    return c;
}

// Ends in one of three ways: created, refused, or uncertain when nobody can tell whether the
// provider has the charge. valor and contexto serve the check and the journal here; the request
// goes out with what psp already holds. jaNoDiario is for sending the same txid again, which must
// not add a second row.
CriacaoPix criaCobrancaPix(Connection& conn, payments::pix::TZUDaPSP& psp, const QString& txid, int idPix, const Decimal& valor,
                           const ContextoPix& contexto, bool jaNoDiario)
{
    CriacaoPix r;
    r.erro = confereValorPix(valor, {});
    if (!r.erro.isEmpty()) {
        // Refused before the journal is touched, so an invalid amount leaves no row behind.
        r.desfecho = DesfechoCriacaoPix::Recusada;
        return r;
    }
    // In the journal before the request: whatever becomes of the answer, the txid is asked about later.
    if (!jaNoDiario)
        registraCobrancaPix(conn, txid, idPix, valor, contexto);
    auto& cob = psp.epCob();
    // Stays 0 unless the provider itself refused; an exception or an answer about another txid
    // therefore skips the query below and ends as uncertain.
    int http = 0;
    try {
        if (cob.CriarCobrancaImediata(txid)) {
            const QString dela = cob.CobGerada.text("txId").trimmed();
            if (dela.isEmpty() || dela == txid) {
                r.desfecho = DesfechoCriacaoPix::Criada;
                r.copiaECola = cob.CobGerada.text("pixCopiaECola").trimmed();
                r.location = cob.CobGerada.text("location").trimmed();
                return r;
            }
            r.erro = QStringLiteral("O provedor respondeu pela cobrança %1, não pela %2").arg(dela, txid);
        } else {
            r.erro = problemaPix(psp);
            http = cob.UltimoStatusHttp();
        }
    } catch (const std::exception& e) {
        r.erro = mensagemDe(e);
    }
    // A refusal the provider answered (4xx) may be "already there" of a resend: the query says which.
    if (http >= 400 && http < 500) {
        r.consulta = consultaCobrancaPix(psp, txid);
        switch (r.consulta.estado) {
        // Both states prove that the charge exists, so an earlier attempt did reach the provider.
        // For a paid one copiaECola and location are empty, as the query fills them only for an
        // active charge.
        case EstadoCobrancaPix::Ativa:
        case EstadoCobrancaPix::Paga:
            r.desfecho = DesfechoCriacaoPix::Criada;
            r.copiaECola = r.consulta.copiaECola;
            r.location = r.consulta.location;
            return r;
        case EstadoCobrancaPix::Inexistente:
        case EstadoCobrancaPix::Removida:
            // The provider has no payable charge under this txid, so the row is closed and later
            // settlements do not ask about it again.
            registraCancelamentoPix(conn, txid);
            r.desfecho = DesfechoCriacaoPix::Recusada;
            return r;
        case EstadoCobrancaPix::Erro: break;
        }
    }
    // The row stays open in the journal; liquidaPagamentos finds out later what happened to the
    // charge.
    r.desfecho = DesfechoCriacaoPix::Incerta;
    return r;
}

// erro is written only on failure; on success it keeps what the caller had in it.
bool removeCobrancaPix(payments::pix::TZUDaPSP& psp, const QString& txid, QString& erro)
{
    try {
        auto& cob = psp.epCob();
        // Cleared first so that the revision carries the new status and no field left from an
        // earlier one.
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

// Leaves the charge in a state that can no longer change under the caller, or returns Erro. Only
// an active charge needs removing; the other states are returned as found.
ConsultaPix encerraCobrancaPix(payments::pix::TZUDaPSP& psp, const QString& txid)
{
    ConsultaPix c = consultaCobrancaPix(psp, txid);
    if (c.estado != EstadoCobrancaPix::Ativa)
        return c;
    QString erro;
    if (removeCobrancaPix(psp, txid, erro)) {
        c.estado = EstadoCobrancaPix::Removida;
        return c;
    }
    // The customer may pay between the first query and the removal. The removal is then refused,
    // and this second query reports the payment instead of losing it.
    c = consultaCobrancaPix(psp, txid);
    // Still active or unknown: the caller gets the removal's reason, not the text of the second
    // query, and must treat the charge as open.
    if (c.estado == EstadoCobrancaPix::Ativa || c.estado == EstadoCobrancaPix::Erro) {
        c.estado = EstadoCobrancaPix::Erro;
        c.erro = erro;
    }
    return c;
}

namespace {

// The sale row that holds a payment line (PIX by its end-to-end id, a card by its NSU and network), or
// whether a point-of-sale sale still kept for the operator holds it.
int vendaDoPagamento(Connection& conn, const QString& nsu, const QString& rede, bool cartao, bool& guardadaNoPdv)
{
    // Reset first, since the early return for a recorded sale leaves it alone. A return of 0 means
    // no recorded sale, and the flag then tells whether a kept one holds the payment.
    guardadaNoPdv = false;
    const Params p {{QStringLiteral("e"), nsu}, {QStringLiteral("r"), rede}};
    // tef_nsu holds the end-to-end id for a PIX line, so both kinds search the same column. A card
    // also needs its network to match, because an NSU by itself may repeat between networks.
    const auto id = conn.selectValue(cartao ? QStringLiteral("select id_caixa from caixa_modalidades where tef_nsu = :e"
                                                             " and upper(trim(coalesce(tef_bandeira, ''))) = upper(trim(:r)) limit 1")
                                            : QStringLiteral("select id_caixa from caixa_modalidades where tef_nsu = :e limit 1"),
                                     p);
    if (!id.isNull())
        return id.toInt();
    // A card must be a line of the kept sale marked as approved; a PIX id is simply sought
    // anywhere in the stored text.
    guardadaNoPdv = !conn.selectValue(cartao ? QStringLiteral("select 1 from pdv_venda_aberta v,"
                                                              " json_array_elements(coalesce(v.conteudo::json -> 'linhas', '[]'::json)) l"
                                                              " where l ->> 'nsu' = :e and l ->> 'ok_tef' = 'SIM'"
                                                              " and upper(trim(coalesce(l ->> 'bandeira', ''))) = upper(trim(:r)) limit 1")
                                             : QStringLiteral("select 1 from pdv_venda_aberta where strpos(conteudo, :e) > 0 limit 1"),
                                      p)
                         .isNull();
    return 0;
}

// The hold on a row's sale for the time its settlement takes (only an open charge needs it).
struct VendaTomada {
    // Members are initialised in the order of their declaration, not of this list: venda has to
    // stay declared before tomada, which uses it to take the lock. When no lock is needed, tomada
    // is true and soltar false, so the caller goes on and nothing is released.
    VendaTomada(Connection& c, bool precisa, ContextoPix v) : conn(c), venda(std::move(v)), tomada(!precisa || tomaVendaPix(c, venda)),
        soltar(precisa && tomada) {}
    // Releases on every way out of the loop turn, including continue and exceptions, but only a
    // lock taken here.
    ~VendaTomada()
    {
        if (soltar)
            liberaVendaPix(conn, venda);
    }
    // A copy would release the same lock a second time.
    VendaTomada(const VendaTomada&) = delete;
    VendaTomada& operator=(const VendaTomada&) = delete;
    Connection& conn;
    const ContextoPix venda;
    const bool tomada;
    const bool soltar;
};

} // namespace

// Settles the journal rows of one user and reports the result: attached, cancelled, received
// without a sale, or failed. A row that fails keeps its state and is tried again at the next call,
// and the loop goes on with the others.
LiquidacaoPix liquidaPagamentos(Connection& conn, int idUsuario,
                                const std::function<payments::pix::TZUDaPSP*(int idPix)>& provedor,
                                const std::function<std::optional<bool>(const QString& nsu, const QString& rede)>& cartaoNoTef)
{
    LiquidacaoPix r;
    const auto abertas = linhas(conn, QStringLiteral("select id_diario_pagamento, tipo, txid, id_pix, valor, situacao, end_to_end,"
                                                     " valor_pago, num_pedido, nsu, rede, origem, identificador"
                                                     " from diario_pagamentos"
                                                     " where situacao in (:a, :p) and id_usuario = :u order by id_diario_pagamento"),
                                {{QStringLiteral("a"), kPixAtiva}, {QStringLiteral("p"), kPixPaga}, {QStringLiteral("u"), idUsuario}});
    for (const Linha& l : abertas) {
        const int id = rowInt(l, "id_diario_pagamento");
        if (rowText(l, "tipo") == kDiarioCartao) {
            const QString nsu = rowText(l, "nsu");
            const QString rede = rowText(l, "rede");
            const Decimal valor = rowDecimal(l, "valor");
            bool noPdv = false;
            // The recorded sale is looked for before the TEF is asked: a card that has its sale is
            // only attached, whatever the TEF holds.
            if (const int idCaixa = vendaDoPagamento(conn, nsu, rede, true, noPdv); idCaixa > 0) {
                anexaPagamento(conn, nsu, rede, idCaixa, rowInt(l, "num_pedido"));
                ++r.anexadas;
                continue;
            }
            if (noPdv)
                continue;   // recording the kept sale attaches it
            // Three answers: none when the TEF cannot be asked, true when it still holds the
            // approval, false when it was undone. Without an answer the row stays paid and is only
            // reported.
            const std::optional<bool> guardado = cartaoNoTef ? cartaoNoTef(nsu, rede) : std::nullopt;
            if (!guardado) {
                r.falhas << QStringLiteral("Cartão %1 NSU %2: TEF não iniciado").arg(rede, nsu);
            } else if (*guardado) {
                escreve(conn, Registro::SemVenda,
                        {{QStringLiteral("id"), id}, {QStringLiteral("obs"), QStringLiteral("Cartão aprovado sem venda gravada, não desfeito")}});
                r.semVenda << QStringLiteral("Cartão %1 NSU %2 de R$ %3 aprovado sem venda gravada e não desfeito pelo TEF")
                                  .arg(rede, nsu, valor.format(u"#,##0.00"));
            } else {
                escreve(conn, Registro::Desfeita,
                        {{QStringLiteral("id"), id}, {QStringLiteral("obs"), QStringLiteral("Desfeito pelo TEF: nenhuma venda gravada")}});
                ++r.canceladas;
            }
            continue;
        }
        const QString txid = rowText(l, "txid");
        QString endToEnd = rowText(l, "end_to_end");
        Decimal pago = rowDecimal(l, "valor_pago");
        // Shown or still being sent by another station: that station settles it.
        const VendaTomada venda(conn, rowText(l, "situacao") == kPixAtiva,
                                ContextoPix{rowText(l, "origem"), rowText(l, "identificador"), rowInt(l, "num_pedido"), 0, idUsuario});
        if (!venda.tomada)
            continue;
        if (rowText(l, "situacao") == kPixAtiva) {
            payments::pix::TZUDaPSP* psp = nullptr;
            try {
                // A missing account or an exception from provedor costs only this row; the charge
                // stays open.
                psp = provedor ? provedor(rowInt(l, "id_pix")) : nullptr;
            } catch (const std::exception& e) {
                r.falhas << QStringLiteral("%1: %2").arg(txid, mensagemDe(e));
                continue;
            }
            if (!psp) {
                r.falhas << QStringLiteral("%1: conta PIX não configurada").arg(txid);
                continue;
            }
            // An open charge is closed at the provider and not just queried, so it cannot be paid
            // after its row is settled.
            const ConsultaPix c = encerraCobrancaPix(*psp, txid);
            // Removed, or never created: the request that was to create it did not.
            if (c.estado == EstadoCobrancaPix::Removida || c.estado == EstadoCobrancaPix::Inexistente) {
                registraCancelamentoPix(conn, txid);
                ++r.canceladas;
                continue;
            }
            if (c.estado == EstadoCobrancaPix::Erro) {
                r.falhas << QStringLiteral("%1: %2").arg(txid, c.erro);
                continue;
            }
            // Only a paid charge gets this far. The payment is journaled before the sale is looked
            // for, because anexaPagamento finds the row by the end_to_end written here.
            endToEnd = c.endToEnd;
            pago = c.valorPago;
            registraPagamentoPix(conn, txid, endToEnd, pago);
        }
        bool noPdv = false;
        // A paid charge may come without its id. It is not searched then, since an empty text
        // would be found in any kept sale, and it goes on as received without a sale.
        const int idCaixa = endToEnd.isEmpty() ? 0 : vendaDoPagamento(conn, endToEnd, QString(), false, noPdv);
        if (idCaixa > 0) {
            anexaPagamento(conn, endToEnd, QString(), idCaixa, rowInt(l, "num_pedido"));
            ++r.anexadas;
        } else if (!noPdv) {
            escreve(conn, Registro::SemVenda, {{QStringLiteral("id"), id}, {QStringLiteral("obs"), QStringLiteral("Recebido sem venda gravada")}});
            r.semVenda << QStringLiteral("PIX %1 de R$ %2 recebido sem venda gravada (txid %3)")
                              .arg(endToEnd, pago.format(u"#,##0.00"), txid);
        }
        // A sale kept at the point of sale stays PAGA: recording it attaches the payment.
    }
    return r;
}

// Lists the day's PIX charges in the order they were created; cards are left out. numCaixa 0 takes
// all registers. The left joins keep a charge whose account or user is no longer found, with that
// name empty.
QList<LinhaDiarioPix> diarioPix(Connection& conn, const QDate& data, int numCaixa)
{
    QList<LinhaDiarioPix> out;
    const auto ls = linhas(conn,
                           QStringLiteral("select c.txid, to_char(c.criado, 'HH24:MI:SS') as hora, c.valor, c.num_pedido,"
                                          " c.situacao, c.end_to_end, p.nome as conta, u.nome as usuario"
                                          " from diario_pagamentos c left join pix p on p.id_pix = c.id_pix"
                                          " left join usuarios u on u.idusuario = c.id_usuario"
                                          " where c.tipo = :tipo and c.data = :d and (:n = 0 or c.num_caixa = :n)"
                                          " order by c.criado, c.id_diario_pagamento"),
                           {{QStringLiteral("tipo"), kDiarioPix}, {QStringLiteral("d"), data}, {QStringLiteral("n"), numCaixa}});
    for (const Linha& l : ls) {
        LinhaDiarioPix d;
        d.txid = rowText(l, "txid");
        d.hora = rowText(l, "hora");
        d.valor = rowDecimal(l, "valor");
        d.numPedido = rowInt(l, "num_pedido");
        d.situacao = rowText(l, "situacao");
        d.endToEnd = rowText(l, "end_to_end");
        d.conta = rowText(l, "conta");
        d.usuario = rowText(l, "usuario");
        out << d;
    }
    return out;
}

} // namespace kiv::sales::caixa
