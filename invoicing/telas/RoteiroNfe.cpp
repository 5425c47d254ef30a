/*
 * Takes an invoice through building, checking, loading, sending and the after-step by calling the
 * invoicing functions over one connection. The three building methods run under comAvisosRetidos
 * and answer with an invoice id, where 0 means refused; that id is what the loading and sending
 * steps are given. prepara joins confere and carrega for callers that need nothing between them.
 * An authorisation leaves a pending mark in the database, and both concluiAutorizada and
 * retomaPendentes work from that mark, so the step can be resumed by another instance. Errors of
 * the database pass through as exceptions.
 */
#include "invoicing/telas/RoteiroNfe.h"

#include "platform/db/SaveMark.h"

#include "invoicing/CarregaNfe.h"
#include "invoicing/GeraNfSaida.h"
#include "invoicing/NumeracaoNf.h"
#include "invoicing/ValidaNfSaida.h"
#include "invoicing/telas/AcoesNfSaida.h"
#include "finance/liquidacao/LancamentosCaixa.h"
#include "invoicing/transmissao/RegistroEnvios.h"
#include "platform/db/Connection.h"
#include "platform/db/RowValues.h"
#include "platform/db/Transaction.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kiv::invoicing::telas {

namespace {

// The orders' numbers as the builder takes them: the warranty of a supplier invoice, else the linked orders.
QStringList listaDaOrigem(const RoteiroNfe::Origem& o)
{
    // A supplier invoice gives exactly one number. Linked orders keep their sequence, which
    // matters because prepara checks the first one; with no orders the list is empty.
    QStringList lista;
    if (o.tipoFaturamento != QLatin1String("CLIENTE"))
        lista << QString::number(o.numPedidoDevolucao);
    else
        for (int n : o.pedidos)
            lista << QString::number(n);
    return lista;
}

// The notices of a build, held while its transaction is open and shown once it has ended.
class AvisosRetidos final : public AvisosFaturamento {
public:
    void alerta(const QString& titulo, const QString& mensagem) override { m_avisos.push_back({titulo, mensagem, true}); }
    void mensagem(const QString& texto) override { m_avisos.push_back({{}, texto, false}); }
    void entrega(AvisosFaturamento& destino)
    {
        // The list is emptied before the first notice is shown, so a notice arriving during the
        // delivery cannot disturb the loop and a second delivery repeats nothing.
        const auto avisos = std::exchange(m_avisos, {});
        for (const Aviso& a : avisos) {
            if (a.alerta)
                destino.alerta(a.titulo, a.texto);
            else
                destino.mensagem(a.texto);
        }
    }

private:
    struct Aviso {
        QString titulo, texto;
        bool alerta = false;
    };
    std::vector<Aviso> m_avisos;
};

// Runs `corpo` (which opens and ends its own transaction) with the notices held, then shows them, also when it
// throws.
template <typename Corpo>
int comAvisosRetidos(AvisosFaturamento& destino, Corpo&& corpo)
{
    // Local to the call, so the notices of one build cannot turn up in the next.
    AvisosRetidos retidos;
    int r = 0;
    try {
        r = corpo(static_cast<AvisosFaturamento&>(retidos));
    } catch (...) {
        // By now unwinding has destroyed the guards inside `corpo`, so its transaction has ended
        // before a notice can wait for the user. The exception then goes on to the caller.
        retidos.entrega(destino);
        throw;
    }
    retidos.entrega(destino);
    return r;
}

// The sale's entry in register 1 today with its one payment row (the order's total, modality and condition), for an
// order invoiced without passing the cash desk.
void lancaCaixaDoPedido(platform::db::Connection& conn, finance::liquidacao::LancamentosCaixa& caixa,
                        const platform::db::PgResult& pedido, int idUsuario)
{
    // Reads the first row by position, in the column order of the select in geraNfce: order,
    // customer, net total, modality, payment condition. The caller must have made sure that there
    // is a row, and a change to that select has to be made here too.
    const auto campo = [&pedido](int c) { return platform::db::cellTextOrNull(pedido, 0, c); };
    finance::liquidacao::LancamentoCaixa l;
    l.tipoRegistro = QStringLiteral("VENDA");
    l.numCaixa = 1;
    l.numPedido = campo(0);
    l.idCliente = campo(1);
    l.dataDoServidor = true;
    l.idUsuario = idUsuario;
    l.total = campo(2);
    // The sale is entered as received in full, and the single payment row carries the same amount,
    // so the entry and its payments add up.
    l.totalRecebido = campo(2);
    l.operacao = QStringLiteral("+");
    l.pagamentos.append({campo(3), campo(2), campo(4)});
    (void)caixa.lanca(conn, l);
}

} // namespace

QString recusaNovaNfce(platform::db::Connection& conn, int numPedido)
{
    const QList<transmissao::DocumentoNota> docs = transmissao::RegistroEnvios(conn).documentosDoPedido(numPedido, {});
    // Authorised is tested first because such a document also passes the "not cancelled" test
    // below and would get the wrong text. One cancelled and one authorised document give "já
    // transmitida"; only cancelled ones, or none at all, leave the order free.
    if (std::any_of(docs.begin(), docs.end(),
                    [](const transmissao::DocumentoNota& d) { return d.estado == transmissao::EstadoDocumento::Autorizado; }))
        return QStringLiteral("NFCe já transmitida");
    if (std::any_of(docs.begin(), docs.end(),
                    [](const transmissao::DocumentoNota& d) { return d.estado != transmissao::EstadoDocumento::Cancelado; }))
        return QStringLiteral("Este pedido já teve uma tentativa de transmissão, selecione-o no grid e retransmita ou exclua");
    return {};
}

RoteiroNfe::RoteiroNfe(platform::db::Connection& conn, AvisosFaturamento& avisos, Ambiente ambiente)
    : m_conn(conn), m_avisos(avisos), m_ambiente(std::move(ambiente))
{
}

int RoteiroNfe::reconstroi(const Origem& origem, bool recalcula)
{
    return comAvisosRetidos(m_avisos, [&](AvisosFaturamento& avisos) {
        // The items dropped, made again and taxed, with the instalments, stand or go together.
        platform::db::Savepoint reconstrucao(m_conn);
        // Without `recalcula` the existing items are not dropped first and the values are not
        // computed again, but the item creation and the instalments below still run.
        if (recalcula)
            apagaItensNota(m_conn, origem.idNfSaida);
        (void)criaItensDaNota(m_conn, origem.idNfSaida, origem.tipoFaturamento, origem.numPedidoDevolucao, origem.pedidos);
        // Starts as the invoice on the screen and is replaced by the builder's answer; the checks
        // and instalments below use whichever id stands here.
        int id = origem.idNfSaida;
        if (recalcula) {
            PedidoFaturamento p;
            p.pedidos = listaDaOrigem(origem);
            p.tipo = QStringLiteral("NFE");
            p.tipoFaturamento = origem.tipoCombo;
            p.idUsuario = m_ambiente.idUsuario;
            p.hoje = m_ambiente.hoje;
            id = gera_nf_saida_pedido(m_conn, p, m_ambiente.configuracao, origem.telas, avisos);
        }
        if (id <= 0) {
            // A refusal by the builder also undoes the deletion of the items, so the invoice keeps
            // the ones it had.
            reconstrucao.rollback();
            return 0;
        }
        // Instalments are dated from the invoice's base date: without one they cannot be made.
        if (m_conn.selectValue(QStringLiteral("select (n.data_duplicata is null and coalesce(c.parcelas, 0) >= 1)::int from nf_saida n"
                                              " left join condicaopag c on c.codigo = n.id_condicao_pagamento"
                                              " where n.id_nf_saida = :id and trim(n.tipo_faturamento) = 'CLIENTE'"
                                              " and trim(n.modelo) = '55'"),
                               {{QStringLiteral("id"), id}})
                .toInt()
            == 1) {
            // The query gives 1 for a customer's model 55 invoice with no base date and at least
            // one instalment: 3 instalments and no date are refused, 0 instalments pass. An
            // invoice of another kind returns no row, which reads as 0 and passes as well.
            reconstrucao.rollback();
            avisos.alerta(QStringLiteral("Alerta"), QStringLiteral("O campo Data base para duplicatas é obrigatório."));
            return 0;
        }
        gera_faturas_nf_saida(m_conn, id);
        reconstrucao.commit();
        return id;
    });
}

int RoteiroNfe::geraDosPedidos(const PedidoFaturamento& pedido, const EntradasTela& telas)
{
    // No transaction is opened here; the builder brings its own, and holding the notices keeps
    // them from being shown inside it.
    return comAvisosRetidos(m_avisos, [&](AvisosFaturamento& avisos) {
        return gera_nf_saida_pedido(m_conn, pedido, m_ambiente.configuracao, telas, avisos);
    });
}

RoteiroNfe::GeracaoNfce RoteiroNfe::geraNfce(const PedidoFaturamento& pedido, const EntradasTela& telas,
                                              finance::liquidacao::LancamentosCaixa* caixaProprio)
{
    GeracaoNfce g;
    // Only the first order is locked, checked and entered in the cash register. An empty list
    // reads as order 0.
    const int numPedido = pedido.pedidos.value(0).toInt();
    // An answer to the commit that was lost is asked about at once: the invoice that was made is handed back.
    platform::db::SaveMark marca;
    g.idNfSaida = comAvisosRetidos(m_avisos, [&](AvisosFaturamento& avisos) {
        return platform::db::saveOnce(m_conn, marca, [&] {
                   platform::db::Transaction t(m_conn);
                   // The order's row locked first: a second workstation waits here, then finds what the first wrote.
                   const auto ordem = m_conn.exec(QStringLiteral("select num_pedido, codigo_cliente, total_liquido, codigo_modalidade,"
                                                                 " codigo_cond_pag from pedidos where num_pedido = :p for update"),
                                                  {{QStringLiteral("p"), numPedido}}, platform::db::Repeat::Never);
                   // Asked after the lock is held, since an answer obtained before it could
                   // already be out of date. On a refusal the transaction is left uncommitted and
                   // the text travels back in `g`.
                   g.recusa = recusaNovaNfce(m_conn, numPedido);
                   if (!g.recusa.isEmpty())
                       return;
                   // An entry already in the cash register means the sale was counted there, and a
                   // second one would count it twice. A null `caixaProprio` leaves the register
                   // alone, and the row test protects the positional reads in lancaCaixaDoPedido.
                   if (caixaProprio && ordem.rows() > 0
                       && m_conn.selectValue(QStringLiteral("select 1 from caixa where num_pedido = :p limit 1"),
                                             {{QStringLiteral("p"), numPedido}})
                              .isNull())
                       lancaCaixaDoPedido(m_conn, *caixaProprio, ordem, pedido.idUsuario);
                   const int id = gera_nf_saida_pedido(m_conn, pedido, m_ambiente.configuracao, telas, avisos);
                   if (id <= 0)
                       return;   // the guard takes the cash entry back with the rest
                   // The mark is written in the same transaction as the invoice, so it can be
                   // found only if the commit took effect. It carries the id as text, which is
                   // turned back into a number below.
                   marca.write(m_conn, QString::number(id));
                   t.commit();
               })
            .toInt();
    });
    return g;
}

bool RoteiroNfe::confere(int numPedido, const QString& tipo, const QString& tipoCombo, const QStringList& chavesDevolucao,
                         const std::function<void(const QString& titulo, const QString& texto)>& alerta)
{
    return valida_nf_saida(m_conn, numPedido, tipo, tipoCombo, chavesDevolucao, alerta).ok;
}

CargaNfe RoteiroNfe::carrega(int idNfSaida, fiscal::nfe::TZUDaNFe& componente)
{
    // The notices go straight to the screen's receiver here, as this method opens no transaction
    // that would have to end first.
    CargaNfe carga = carregaNfeNoComponente(m_conn, idNfSaida, m_ambiente.configuracao, componente, m_avisos);
    // A document that could not be filled is never offered for sending, nor given a transmission row.
    if (carga.carregada)
        transmissao::RegistroEnvios(m_conn).insereNumeroSeNovo(idNfSaida, carga.nNF);
    return carga;
}

void RoteiroNfe::transmite(const Envio& envio)
{
    // An id of 0, as a refused build returns it, sends nothing. Calling an empty std::function
    // would throw, hence the first test.
    if (m_ambiente.transmissao && envio.idNfSaida > 0)
        m_ambiente.transmissao(envio);
}

QList<int> RoteiroNfe::titulosAbertos(int idNfSaida)
{
    QList<int> ids;
    // A null paid amount counts as nothing paid, while a title paid in part is left out. The ids
    // come in ascending order.
    const auto r = m_conn.exec(QStringLiteral("select id_contas_receber from contas_receber where id_nf_saida = :id"
                                              " and coalesce(valor_pago, 0) = 0 order by id_contas_receber"),
                               {{QStringLiteral("id"), idNfSaida}}, platform::db::Repeat::IfSafe);
    for (int i = 0; i < r.rows(); ++i)
        ids << r.text(i, 0).toInt();
    return ids;
}

bool RoteiroNfe::prepara(const Origem& origem, int idNfSaida, const QStringList& chavesDevolucao,
                         fiscal::nfe::TZUDaNFe& componente,
                         const std::function<void(const QString& titulo, const QString& texto)>& alerta)
{
    // The checks go by order number and the loading by invoice id. With orders 120 and 121 the
    // checks get 120; with none they get 0.
    const QStringList lista = listaDaOrigem(origem);
    // The checks come first because loading also records the document's number for transmission,
    // which a refused invoice must not get.
    if (!confere(lista.value(0).toInt(), QStringLiteral("NFE"), origem.tipoCombo, chavesDevolucao, alerta))
        return false;
    return carrega(idNfSaida, componente).carregada;
}

void RoteiroNfe::registraAutorizacaoRecuperada(int idEnvio, int idNfSaida, int nnf, const QString& chave, const QString& xml)
{
    // If the authorisation were stored without its pending mark, concluiAutorizada would find
    // nothing to do and the receivables would not be made; the shared transaction rules that out.
    platform::db::Transaction t(m_conn);
    registraAutorizacao(m_conn, idEnvio, idNfSaida, nnf, chave, xml);
    transmissao::marcaPosAutorizacao(m_conn, idNfSaida);
    t.commit();
}

bool RoteiroNfe::concluiAutorizada(int idNfSaida)
{
    // Without the pending mark the step is not started, so asking again for an invoice already
    // concluded does no work twice.
    if (!transmissao::posAutorizacaoPendente(m_conn, idNfSaida))
        return false;
    return transmissao::executaPosAutorizacao(m_conn, idNfSaida, m_ambiente.posAutorizacao);
}

QStringList RoteiroNfe::retomaPendentes()
{
    return transmissao::retomaPosAutorizacao(m_conn, m_ambiente.posAutorizacao);
}

} // namespace kiv::invoicing::telas
