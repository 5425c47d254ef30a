/*
 * Finishes an authorised invoice: settles its receivable titles, issues their bank slips and
 * e-mails the document. finaliza_nfe_autorizada drives it all. For a customer invoice with
 * instalments it links the order's titles or makes new ones in one transaction, commits, and then
 * lets emiteBoletos number each title and write its PDF. The PDF paths gather in m_anexos, which
 * enviaEmail attaches when a bank was chosen. The order matters: titles must be committed before a
 * bank is asked to register them, and slips must exist before the e-mail leaves. Paid titles or an
 * invalid bank stop the run before the e-mail.
 */
#include "invoicing/transmissao/FinalizaNFe.h"

#include "finance/cobranca/NumeracaoBoletos.h"
#include "finance/receber/TitulosReceber.h"

#include "invoicing/transmissao/RegistroEnvios.h"
#include "invoicing/transmissao/ServicosNotaSaida.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <memory>

namespace kiv::invoicing::transmissao {

using platform::db::Query;

namespace {

// One instalment of the invoice. The amount stays a variant, so it is handed to the new title just
// as the database gave it.
struct Fatura {
    QString ndup;
    QDate dvenc;
    QVariant vdup;
};

struct Empresa {
    QString fantasia;
    QVariant tipoTitulo;
    QString dataBaseDuplicata;
};

// Without a company row the fields stay empty, which also means that due dates are not taken from
// the order.
Empresa empresa(platform::db::Connection& conn)
{
    Query q(conn, QStringLiteral("select fantasia, tipo_titulo_default, data_base_duplicata from empresa limit 1"));
    q.open();
    if (q.isEmpty())
        return {};
    return {q.fieldByName(QStringLiteral("fantasia")).asString().trimmed(),
            q.fieldByName(QStringLiteral("tipo_titulo_default")).value(),
            q.fieldByName(QStringLiteral("data_base_duplicata")).asString().trimmed()};
}

// Ordered by id because the position in this list becomes the instalment number in the title's
// name.
QList<Fatura> faturas(platform::db::Connection& conn, int idNfSaida)
{
    Query q(conn, QStringLiteral("select * from nf_saida_faturas where id_nf_saida= :id order by id_nf_saida_fatura"));
    q.setParam(QStringLiteral("id"), idNfSaida);
    q.open();
    QList<Fatura> r;
    for (q.first(); !q.eof(); q.next())
        r << Fatura {q.fieldByName(QStringLiteral("ndup")).asString().trimmed(),
                     q.fieldByName(QStringLiteral("dvenc")).asDate(), q.fieldByName(QStringLiteral("vdup")).value()};
    return r;
}

// Runs a query with a single parameter and collects its first column. No rows give an empty list,
// which several callers use as a test of existence.
QList<int> inteiros(platform::db::Connection& conn, const QString& sql, const QString& param, const QVariant& valor)
{
    Query q(conn, sql);
    q.setParam(param, valor);
    q.open();
    QList<int> r;
    for (q.first(); !q.eof(); q.next())
        r << q.field(0).asInteger();
    return r;
}

// The width is a minimum: 7 becomes "07" and 123 stays "123". tresCasas does the same with three
// digits, so 7 becomes "007".
QString duasCasas(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
QString tresCasas(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

// The titles' writes belong together; inside the caller's transaction they join it.
std::unique_ptr<platform::db::Transaction> transacaoPropria(platform::db::Connection& conn)
{
    return conn.inTransaction() ? nullptr : std::make_unique<platform::db::Transaction>(conn);
}

} // namespace

FinalizaNFe::FinalizaNFe(platform::db::Connection& conn, EmissorDFe& emissor, BoletosNota* boletos,
                         ConfiguracaoFinaliza config, InteracaoFinaliza interacao)
    : m_conn(conn), m_emissor(emissor), m_boletos(boletos), m_config(std::move(config)), m_ui(std::move(interacao))
{
}

// Guards criaTitulos against a second run. It is asked after the invoice's row is locked, so the
// answer cannot change because of another run that takes the same lock.
bool FinalizaNFe::titulosDaNota(int idNfSaida)
{
    return !inteiros(m_conn, QStringLiteral("select id_contas_receber from contas_receber where id_nf_saida= :id"),
                     QStringLiteral("id"), idNfSaida)
                .isEmpty();
}

// Makes one title per instalment, for the customer of the given order. It does not look for
// existing titles, so the caller must do so first, and it relies on the caller's transaction to
// keep the inserts together.
void FinalizaNFe::criaTitulos(int idNfSaida, const QString& nnf, int numPedido)
{
    Query cli(m_conn, QStringLiteral("select c.id_cliente, cc.localizacao, cc.id_operacao_cobranca from clientes as c"
                                     " left join pedidos as p on p.codigo_cliente= c.id_cliente"
                                     " left join clientes_valor_credito as cc on c.id_cliente=cc.id_cliente"
                                     " where num_pedido= :id"));
    cli.setParam(QStringLiteral("id"), numPedido);
    cli.open();
    // Only the first row is read. When the order finds no customer, the client, location and
    // collection operation are passed as nulls.
    const auto valor = [&cli](const char* nome) {
        return cli.isEmpty() ? QVariant() : cli.fieldByName(QString::fromLatin1(nome)).value();
    };
    const Empresa e = empresa(m_conn);
    const QList<Fatura> fs = faturas(m_conn, idNfSaida);
    for (int n = 1; n <= fs.size(); ++n) {
        const Fatura& f = fs[n - 1];
        finance::receber::TituloNota t;
        t.idNfSaida = idNfSaida;
        t.idCliente = valor("id_cliente");
        t.tipoTitulo = e.tipoTitulo;
        // For invoice 123 the second instalment is titled "NF-123-002", while its slip document
        // below is "123-02".
        t.titulo = QStringLiteral("NF-") + nnf + QLatin1Char('-') + tresCasas(n);
        t.localizacao = valor("localizacao");
        t.operacaoCobranca = valor("id_operacao_cobranca");
        // An instalment without a valid due date gives the title a null date.
        t.vencimento = f.dvenc.isValid() ? QVariant(f.dvenc) : QVariant();
        t.valor = f.vdup;
        t.boletoDcto = nnf + QLatin1Char('-') + duasCasas(n);
        finance::receber::insereTituloNota(m_conn, t);
    }
}

// A customer invoice with instalments goes through titles, slips and e-mail; any other goes
// straight to the e-mail. It can be run again for the same invoice: titles are linked again or
// left alone, not doubled.
void FinalizaNFe::finaliza_nfe_autorizada(int idNfSaida, const QString& cobranca)
{
    // Paths from an earlier run are dropped, so another invoice's slips are not attached to this
    // e-mail.
    m_anexos.clear();
    Query aut(m_conn, QStringLiteral("select * from nf_saida_envios where id_nf_saida= :id and status= :status"
                                     " order by id_nf_saida_envio"));
    aut.setParam(QStringLiteral("id"), idNfSaida);
    aut.setParam(QStringLiteral("status"), QString::fromUtf8(kStatusAutorizada));
    aut.open();
    if (aut.isEmpty()) {
        if (m_ui.alerta)
            m_ui.alerta(QStringLiteral("Alerta"), QStringLiteral("Nota não autorizada"));
        return;
    }
    // Taken from the oldest authorised row; this number goes into the titles, the PDF names and
    // the e-mail subject.
    const QString nnf = aut.fieldByName(QStringLiteral("nnf")).asString();

    Query nf(m_conn, QStringLiteral("select n.tipo_faturamento, n.num_pedido, n.num_pedido_devolucao,"
                                    " n.id_condicao_pagamento, p.codigo_cond_pag from nf_saida as n"
                                    " left join pedidos as p on p.num_pedido=n.num_pedido where id_nf_saida= :id"));
    nf.setParam(QStringLiteral("id"), idNfSaida);
    nf.open();
    if (nf.isEmpty())
        return;
    const QString tipoFaturamento = nf.fieldByName(QStringLiteral("tipo_faturamento")).asString().trimmed();
    const int numPedido = nf.fieldByName(QStringLiteral("num_pedido")).asInteger();
    const int numPedidoDevolucao = nf.fieldByName(QStringLiteral("num_pedido_devolucao")).asInteger();
    const QVariant condPedido = nf.fieldByName(QStringLiteral("codigo_cond_pag")).value();
    const QVariant condNota = nf.fieldByName(QStringLiteral("id_condicao_pagamento")).value();

    const QList<Fatura> fs = faturas(m_conn, idNfSaida);
    const QList<int> pedidos = inteiros(m_conn, QStringLiteral("select num_pedido from nf_saida_pedidos where"
                                                               " id_nf_saida= :id order by num_pedido"),
                                        QStringLiteral("id"), idNfSaida);
    bool bancoEscolhido = false;
    if (tipoFaturamento == QLatin1String("CLIENTE") && !fs.isEmpty()) {
        auto tx = transacaoPropria(m_conn);
        // The invoice's row locked before its titles are looked at: a second run (another workstation's
        // login, "2° Via") waits here and then finds the titles this one made.
        (void)m_conn.selectValue(QStringLiteral("select id_nf_saida from nf_saida where id_nf_saida= :id for update"),
                                 platform::db::Params {{QStringLiteral("id"), idNfSaida}});
        // Both conditions must be known: two nulls do not count as equal, and the titles then take
        // the route that replaces them.
        const bool mesmaCondicao = !condPedido.isNull() && !condNota.isNull() && condPedido.toInt() == condNota.toInt();
        // With one order at most and the same payment condition, the titles made with the order
        // still fit, so they are linked to the invoice instead of being replaced.
        if (pedidos.size() <= 1 && mesmaCondicao) {
            // The invoice's order list comes first; the order number on the invoice's own row is
            // used only when that list is empty.
            const int pedido = pedidos.isEmpty() ? numPedido : pedidos.first();
            const QList<int> titulos = inteiros(m_conn, QStringLiteral("select id_contas_receber from contas_receber"
                                                                       " where num_pedido= :num_pedido"
                                                                       " order by id_contas_receber"),
                                                QStringLiteral("num_pedido"), pedido);
            if (!titulos.isEmpty()) {
                const bool vencimentoDoPedido = empresa(m_conn).dataBaseDuplicata == QLatin1String("PEDIDO");
                for (int n = 1; n <= titulos.size(); ++n) {
                    // Instalments are matched by name, built from the invoice's id and not its
                    // number: for id 57 the second title looks for "57-2", without padding.
                    const QString ndup = QString::number(idNfSaida) + QLatin1Char('-') + QString::number(n);
                    const auto f = std::find_if(fs.begin(), fs.end(), [&](const Fatura& x) { return x.ndup == ndup; });
                    // The title is given the instalment's due date unless the company dates titles
                    // by the order. Without a match or a valid date, no new date is passed.
                    const bool muda = !vencimentoDoPedido && f != fs.end() && f->dvenc.isValid();
                    finance::receber::ligaTituloNota(m_conn, titulos[n - 1], idNfSaida, nnf + QLatin1Char('-') + duasCasas(n),
                                                     muda ? std::optional<QDate>(f->dvenc) : std::nullopt);
                }
            } else if (!titulosDaNota(idNfSaida)) {
                criaTitulos(idNfSaida, nnf, pedido);
            }
        } else {
            // Titles with a payment keep it: their settlements are never deleted to make room for the invoice's.
            for (int pedido : pedidos) {
                // Either sign is enough: an amount paid on the title or a settlement row pointing
                // to it.
                const bool pago = !inteiros(m_conn, QStringLiteral(
                                                        "select cr.id_contas_receber from contas_receber as cr where"
                                                        " cr.num_pedido= :num_pedido and (cr.valor_pago > 0 or exists"
                                                        " (select 1 from contas_receber_liquidacao as l where"
                                                        " l.id_contas_receber=cr.id_contas_receber))"),
                                               QStringLiteral("num_pedido"), pedido)
                                       .isEmpty();
                // Every order is checked before the first write, so leaving here changes no title.
                // The run ends without slips or e-mail.
                if (pago) {
                    if (m_ui.alerta)
                        m_ui.alerta(QStringLiteral("Alerta"),
                                    QStringLiteral("Existem títulos ja pagos no contas a receber, os títulos não serão "
                                                   "recriados."));
                    return;
                }
            }
            // Run again, the invoice already has its titles: they are not made twice.
            if (!titulosDaNota(idNfSaida))
                criaTitulos(idNfSaida, nnf, pedidos.isEmpty() ? numPedido : pedidos.last());
            // The orders' own titles go only after the invoice's exist, within the same
            // transaction, so a failure between the two steps cannot leave the sale without
            // titles.
            for (int pedido : pedidos)
                finance::receber::apagaTitulosPedidoForaDaNota(m_conn, pedido, idNfSaida);
        }
        // Committed before the slips: numeraTitulo can then use a transaction of its own, and
        // emiteBoletos does not turn down an API bank. When the caller owns the transaction, it
        // stays open.
        if (tx)
            tx->commit();
        // Other collection values skip the slips and go on to the e-mail.
        if (cobranca == QLatin1String("BOLETO") || cobranca == QLatin1String("BOLETO_TELA"))
            if (!emiteBoletos(idNfSaida, nnf, cobranca, bancoEscolhido))
                return;
    }
    enviaEmail(nnf, tipoFaturamento, numPedido, numPedidoDevolucao, bancoEscolhido);
}

void FinalizaNFe::numeraTitulo(int idContasReceber, int idBanco)
{
    // Numbered and committed before the bank is asked; the bank's number is its own count, taken under its
    // counter's lock, so two workstations never share one. A title already numbered at this bank keeps its
    // number (and an acceptance), so a run after a lost reply sends the same registration again.
    auto tx = transacaoPropria(m_conn);
    finance::cobranca::numeraTituloNoBanco(m_conn, idContasReceber, idBanco);
    if (tx)
        tx->commit();
}

// False means only that no valid bank was found, and it stops the caller before the e-mail. No
// titles, a declined question or an open transaction with an API bank return true, so the e-mail
// still goes, without slips.
bool FinalizaNFe::emiteBoletos(int idNfSaida, const QString& nnf, const QString& cobranca, bool& bancoEscolhido)
{
    const QList<int> titulos = inteiros(m_conn, QStringLiteral("select id_contas_receber from contas_receber where"
                                                               " id_nf_saida= :id order by id_contas_receber"),
                                        QStringLiteral("id"), idNfSaida);
    if (titulos.isEmpty() || !m_ui.pergunta
        || !m_ui.pergunta(QStringLiteral("Alerta"), QStringLiteral("Deseja gerar e anexar os boletos ao email")))
        return true;
    QString banco;
    // Finds the bank's code by its name in the table; 0 means not found.
    const auto achaBanco = [this](const QString& b) {
        Query q(m_conn, QStringLiteral("select * from bancos where banco= :banco"));
        q.setParam(QStringLiteral("banco"), b);
        q.open();
        return q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("codigo")).asInteger();
    };
    // A bank set in the local configuration is used without asking; if it is not in the table the
    // run stops instead of falling back to the picker.
    if (!m_config.bancoPadrao.trimmed().isEmpty()) {
        banco = m_config.bancoPadrao.trimmed();
        if (!achaBanco(banco)) {
            if (m_ui.alerta)
                m_ui.alerta(QStringLiteral("Alerta"), QStringLiteral("Banco padrão nas configurações locais inválido"));
            return false;
        }
    } else {
        const std::optional<QString> b = m_ui.escolheBanco ? m_ui.escolheBanco() : std::nullopt;
        // A cancelled picker is looked up as "-", so it normally ends in the invalid-bank alert
        // below.
        banco = b ? *b : QStringLiteral("-");
    }
    const int idBanco = achaBanco(banco);
    if (!idBanco) {
        if (m_ui.alerta)
            m_ui.alerta(QStringLiteral("Alerta"), QStringLiteral("Banco inválido para geração do boleto"));
        return false;
    }
    bancoEscolhido = true;
    // The folder name is appended directly, so the configured path must end with a separator.
    QDir().mkpath(m_config.caminhoDfe + QStringLiteral("boletos"));
    Query tipo(m_conn, QStringLiteral("select tipo_boleto from bancos where codigo= :id"));
    tipo.setParam(QStringLiteral("id"), idBanco);
    tipo.open();
    // The bank is never asked while a rollback could still take back the number it registered.
    if (m_conn.inTransaction() && tipo.fieldByName(QStringLiteral("tipo_boleto")).asString().trimmed() == QLatin1String("API")) {
        if (m_ui.mensagem)
            m_ui.mensagem(QStringLiteral("O boleto não pode ser registrado dentro de outra transação"));
        return true;
    }
    // Each title has its own try: a failure is shown and the loop goes on, so the e-mail carries
    // the slips that were written. For invoice 123 the second file is nfe_123-2.pdf.
    for (int n = 1; n <= titulos.size(); ++n) {
        try {
            if (m_boletos)
                m_boletos->configuraBoleto(idBanco);
            // Numbered before the slip is made, since the slip is generated from the title's id
            // alone and needs the number on record.
            numeraTitulo(titulos[n - 1], idBanco);
            // Without a slip component the titles are still numbered at the bank, but no PDF is
            // made.
            if (!m_boletos)
                continue;
            m_boletos->geraBoleto(titulos[n - 1]);
            const QString arquivo = m_config.caminhoDfe + QStringLiteral("boletos/nfe_") + nnf + QLatin1Char('-')
                                    + QString::number(n) + QStringLiteral(".pdf");
            m_boletos->gravaPDF(arquivo, cobranca == QLatin1String("BOLETO_TELA"));
            m_anexos << arquivo;
        } catch (const std::exception& e) {
            if (m_ui.mensagem)
                m_ui.mensagem(mensagemDe(e));
        }
    }
    return true;
}

// The recipient is the order's customer for a customer invoice, and otherwise the supplier of the
// warranty that the return number points to. A failed send is shown to the operator and undoes
// nothing.
void FinalizaNFe::enviaEmail(const QString& nnf, const QString& tipoFaturamento, int numPedido, int numPedidoDevolucao,
                             bool comBoletos)
{
    const bool cliente = tipoFaturamento == QLatin1String("CLIENTE");
    int parceiro = 0;
    if (cliente) {
        const QList<int> c = inteiros(m_conn, QStringLiteral("select codigo_cliente from pedidos where num_pedido = :num"),
                                      QStringLiteral("num"), numPedido);
        // When the order is not found the partner is 0, and the contact search runs with that id.
        parceiro = c.value(0);
    } else {
        const QList<int> f = inteiros(m_conn, QStringLiteral("select id_fornecedor from garantias where id_garantia = :id"),
                                      QStringLiteral("id"), numPedidoDevolucao);
        parceiro = f.value(0);
    }
    const auto contatos = [&]() {
        Query q(m_conn, cliente ? QStringLiteral("select email, setor from clientes_contatos where id_cliente = :id"
                                                 " order by id_clientes_contatos")
                                : QStringLiteral("select email, setor from fornecedores_contatos where"
                                                 " codigo_fornecedores = :id order by codigo"));
        q.setParam(QStringLiteral("id"), parceiro);
        q.open();
        QList<std::pair<QString, QString>> r;
        for (q.first(); !q.eof(); q.next())
            r << std::pair {q.field(0).asString().trimmed().toLower(), q.field(1).asString().trimmed()};
        return r;
    };
    // Read once, and again after the contacts window when nothing was found, so an address added
    // there is used in this same run.
    auto lista = contatos();
    if (lista.isEmpty()) {
        if (cliente && m_ui.contatosCliente)
            m_ui.contatosCliente(parceiro);
        else if (!cliente && m_ui.contatosFornecedor)
            m_ui.contatosFornecedor(parceiro);
        lista = contatos();
    }
    // The first contact is the recipient. If its address is blank nothing is sent, even when later
    // contacts have one; a blank mail server also ends here, without a message.
    if (lista.isEmpty() || lista.first().first.isEmpty() || m_config.smtp.trimmed().isEmpty())
        return;
    const QString para = lista.first().first;
    QStringList copias;
    if (!m_config.emailCopia.trimmed().isEmpty())
        copias << m_config.emailCopia.trimmed();
    // Starts at 1 because the first contact is already the recipient. The others are copied only
    // when their sector is exactly "NFE" and they have an address.
    for (qsizetype i = 1; i < lista.size(); ++i)
        if (lista[i].second == QLatin1String("NFE") && !lista[i].first.isEmpty())
            copias << lista[i].first;
    const QString fantasia = empresa(m_conn).fantasia;
    const QStringList corpo {QStringLiteral("NFE enviada por ") + fantasia};
    try {
        // The slips are handed over only when a bank was chosen in this run; otherwise a null
        // pointer is passed in place of the list.
        m_emissor.nota().EnviarEmail(para, QStringLiteral("NFE nº ") + nnf + QStringLiteral(" enviada por ") + fantasia,
                                     &corpo, true, &copias, comBoletos ? &m_anexos : nullptr, nullptr, true);
    } catch (const std::exception& e) {
        if (m_ui.mensagem)
            m_ui.mensagem(mensagemDe(e));
    }
}

} // namespace kiv::invoicing::transmissao
