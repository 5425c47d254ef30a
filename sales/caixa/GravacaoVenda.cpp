/*
 * Records a sale at the cash desk in one database transaction, and holds the helpers that split
 * amounts, name titles and post stock. gravaVenda checks the register and the order, inserts the
 * sale row, then walks the payment lines, and after them handles the change and the order itself.
 * The sale row comes first because its id is carried by the payment rows and by the payment
 * journal. A refusal is thrown as Recusa from anywhere in the transaction body and comes back as
 * text in the result. emiteNfce stands apart: it drives the invoice of a recorded sale through the
 * EmissorNfce it is given.
 */
#include "sales/caixa/GravacaoVenda.h"

#include "finance/liquidacao/ValesFinanceiro.h"
#include "registers/clientes/CreditoCompra.h"
#include "registers/produtos/MovimentoEstoque.h"
#include "sales/caixa/BancoCaixa.h"
#include "sales/caixa/DiarioPagamentos.h"
#include "shell/Gravacao.h"
#include "shell/uPermissoes.h"

#include <algorithm>
#include <stdexcept>

namespace kiv::sales::caixa {

using namespace detalhe;

namespace {

// Reads the whole row of a payment method, since its type, its cheque flag and its receivable
// settings all steer how a line is recorded.
Linha modalidade(Connection& conn, int codigo)
{
    return umaLinha(conn, QStringLiteral("select * from modalidadepag where codigo = :c"), {{QStringLiteral("c"), codigo}});
}

// Spends customer credit inside the caller's transaction. When gasta refuses, the exception undoes
// the whole sale, including payment rows already written for earlier lines.
void gastaCredito(Connection& conn, int idCliente, const Decimal& valor)
{
    // Read again under the lock: another till may have spent it since the line was added.
    if (!registers::clientes::gasta(conn, idCliente, valor,
                                    {QStringLiteral(" - Crédito utilizado em uma venda no caixa"),
                                     QStringLiteral("Crédito referente a troco de uma venda no caixa"), {}}))
        throw Recusa(QStringLiteral("Crédito maior que o disponível no cliente"));
}

} // namespace

// The instalments always add up to `total`, because the first one takes whatever the division to
// cents leaves over. Both title writers below rely on getting exactly `n` values back, as they
// index the list by instalment.
QList<Decimal> parcelas(const Decimal& total, int n)
{
    QList<Decimal> out;
    // Fewer than one instalment gives an empty list, which also keeps the division away from zero.
    if (n < 1)
        return out;
    const Decimal regular = Decimal::divide(total, Decimal(n), 2);
    // For 100.00 in 3, the regular instalment is 33.33 and three of them make 99.99, so the first
    // becomes 33.33 + 0.01 = 33.34.
    const Decimal primeira = regular + (total - regular * Decimal(n));
    out.append(primeira);
    for (int i = 1; i < n; ++i)
        out.append(regular);
    return out;
}

QString textoTitulo(int numPedido, int parcela, int total)
{
    // The widths 9, 3 and 3 are minimums: shorter numbers are padded with zeros, longer ones are
    // written in full. Order 1234, first of two, gives "000001234-001/002".
    return QStringLiteral("%1-%2/%3")
        .arg(numPedido, 9, 10, QLatin1Char('0'))
        .arg(parcela, 3, 10, QLatin1Char('0'))
        .arg(total, 3, 10, QLatin1Char('0'));
}

namespace {

// Builds one movement per item and hands them over in a single call. `ped` must come from a
// statement that returned kPedidoCarimbado, because the freight is read under its alias kiv_frete.
// That freight and the customer belong to the order, so every item's movement carries the same
// values.
void postaSaidas(Connection& conn, int numPedido, int idUsuario, const Linha& ped, const QList<Linha>& itens)
{
    QList<registers::produtos::MovimentoEstoque> saidas;
    for (const auto& it : itens) {
        registers::produtos::MovimentoEstoque m;
        m.idProduto = rowInt(it, QStringLiteral("id_produto"));
        m.codigoMarca = rowInt(it, QStringLiteral("codigo_marca"));
        m.codigoMovimento = QStringLiteral("5102");
        m.codigoCliente = rowInt(ped, QStringLiteral("codigo_cliente"));
        m.preco = rowDecimal(it, QStringLiteral("preco"));
        m.frete = rowDecimal(ped, QStringLiteral("kiv_frete"));
        m.desconto = rowDecimal(it, QStringLiteral("desconto"));
        m.tipoDcto = QStringLiteral("PE");
        m.numDocumento = QString::number(numPedido);
        m.qtde = rowDecimal(it, QStringLiteral("quantidade"));
        m.idUsuario = idUsuario;
        saidas << m;
    }
    (void)registers::produtos::movimenta_estoque(conn, saidas);
}

// The order stamped, handing back its customer and the value of its freight row.
Linha carimbaPedido(Connection& conn, int numPedido)
{
    // Stamping and reading are one statement, so the row handed back is the one just stamped. Date
    // and time are the server's, the time kept to whole seconds and without its zone.
    return umaLinha(conn,
                    QStringLiteral("update pedidos set data_pedido = current_date, hora_pedido = current_time(0)::time"
                                   " where num_pedido = :n returning ")
                        + QLatin1String(kPedidoCarimbado),
                    {{QStringLiteral("n"), numPedido}});
}

} // namespace

// The variant for an order already stored: it stamps the order, reads the items back in item order
// and posts them. The order's customer and freight come from the stamping update itself, so the
// stamp has to run first.
void atualizaEstoque(Connection& conn, int numPedido, int idUsuario)
{
    const auto ped = carimbaPedido(conn, numPedido);
    const auto itens = linhas(conn, QStringLiteral("select * from itens_pedido where num_pedido = :n order by item_pedido"),
                              {{QStringLiteral("n"), numPedido}});
    postaSaidas(conn, numPedido, idUsuario, ped, itens);
}

// The variant for a caller that already holds the stamped order and its items, so nothing is read
// again. `itens` is taken by value because it is sorted here, leaving the caller's list as it was.
void atualizaEstoque(Connection& conn, int numPedido, int idUsuario, const Linha& ped, QList<Linha> itens)
{
    // Puts the items in the order that the other variant gets from its query, so both post the
    // movements in the same sequence. Items with an equal number keep the order they came in.
    std::stable_sort(itens.begin(), itens.end(), [](const Linha& a, const Linha& b) {
        return rowInt(a, QStringLiteral("item_pedido")) < rowInt(b, QStringLiteral("item_pedido"));
    });
    postaSaidas(conn, numPedido, idUsuario, ped, itens);
}

// Creates `n` titles for each payment line, `n` being the condition's number of instalments, so
// two lines under a three-instalment condition make six titles. The customer's credit row supplies
// the collection operation and location, the company row the title type. It opens no transaction
// of its own.
void atualizaContasReceber(Connection& conn, GeradorTitulos& titulos, int numPedido, int idCondicao,
                           const QList<LinhaPagamento>& linhasPagamento, QList<int>* boletos)
{
    const auto cond = umaLinha(conn, QStringLiteral("select * from condicaopag where codigo = :c"), {{QStringLiteral("c"), idCondicao}});
    const int n = rowDecimal(cond, QStringLiteral("parcelas")).truncToInt64();
    // A condition without instalments creates no titles, and the remaining queries are skipped.
    if (n < 1)
        return;
    const auto ped = umaLinha(conn, QStringLiteral("select codigo_cliente from pedidos where num_pedido = :n"),
                              {{QStringLiteral("n"), numPedido}});
    const int idCliente = rowInt(ped, QStringLiteral("codigo_cliente"));
    const auto credito = umaLinha(conn, QStringLiteral("select * from clientes_valor_credito where id_cliente = :c"),
                                  {{QStringLiteral("c"), idCliente}});
    const int tipo = conn.selectValue(QStringLiteral("select tipo_titulo_default from empresa limit 1")).toInt();
    const bool geraBoleto = rowText(umaLinha(conn, QStringLiteral("select * from tipostitulo where codigo = :c"),
                                           {{QStringLiteral("c"), tipo}}),
                                  "gera_boleto")
                            == QLatin1String("SIM");
    // The due dates count from the database server's date, so a workstation with a wrong clock
    // does not shift them.
    const QDate hoje = conn.selectValue(QStringLiteral("select current_date")).toDate();
    const int diasPrim = rowDecimal(cond, QStringLiteral("diasprimparc")).truncToInt64();
    const int diasDemais = rowDecimal(cond, QStringLiteral("diasdemaisparc")).truncToInt64();
    for (const auto& linha : linhasPagamento) {
        const auto valores = parcelas(linha.valor, n);
        QDate vencimento = hoje.addDays(diasPrim);
        for (int i = 0; i < n; ++i) {
            // The interval is added before each title, the first included. With diasPrim 0 and
            // diasDemais 30, three titles fall due 30, 60 and 90 days from today.
            vencimento = vencimento.addDays(diasDemais);
            TituloReceber t;
            t.titulo = textoTitulo(numPedido, i + 1, n);
            t.idCliente = idCliente;
            t.numPedido = numPedido;
            t.tipoTitulo = tipo;
            t.operacaoCobranca = rowInt(credito, QStringLiteral("id_operacao_cobranca"));
            t.localizacao = rowInt(credito, QStringLiteral("localizacao"));
            t.valor = valores.at(i);
            t.vencimento = vencimento;
            const int id = titulos.geraTituloReceber(conn, t);
            // `boletos` may be null, for a caller that does not want the ids; the titles are
            // created either way.
            if (geraBoleto && boletos)
                boletos->append(id);
        }
    }
}

// Either everything is written and `erro` is empty, or nothing is kept and `erro` says why. The
// checks come before the first insert, and the order row stays locked from its reading to the end
// of the transaction. Vouchers, credit and cheques can still refuse the sale in the middle of the
// loop, which is why these all work on the same connection.
ResultadoGravacao gravaVenda(Connection& conn, const VendaCaixa& venda, const ServicosGravacao& servicos)
{
    ResultadoGravacao r;
    GeradorTitulosBanco titulosBanco;
    // Without a generator from the caller, the local database one is used. It is declared outside
    // the transaction body so that it outlives the body that refers to it.
    GeradorTitulos& titulos = servicos.titulos ? *servicos.titulos : titulosBanco;
    try {
        shell::gravaEmTransacao(conn, [&] {
            // The body fills `r` as it goes, so it starts from a blank result and carries no ids
            // or lists over from an earlier run.
            r = ResultadoGravacao();
            if (!travaCaixaAberto(conn, venda.caixa.idCaixa))
                throw Recusa(QStringLiteral("Caixa não está aberto"));
            const Params pedidoParam {{QStringLiteral("n"), venda.numPedido}};
            // `for update` makes a second till wait here for the same order. The added version
            // column is what the comparison with versaoPedido reads.
            const auto ped = umaLinha(conn, QStringLiteral("select *, ") + shell::versaoRegistro()
                                                + QStringLiteral(" from pedidos where num_pedido = :n for update"),
                                      pedidoParam);
            if (ped.isEmpty())
                throw Recusa(QStringLiteral("Pedido não encontrado"));
            // This check has to follow the lock: a till that waited for the order then finds the
            // sale row the first one committed, and is refused.
            if (!conn.selectValue(QStringLiteral("select id_caixa from caixa where num_pedido = :n limit 1"), pedidoParam).isNull())
                throw Recusa(QStringLiteral("Pedido já passou pelo caixa"));
            // The order as the cash desk called it up: changed at the counter since, it is called up again.
            if (!venda.versaoPedido.isEmpty() && ped.value(shell::kColunaVersao) != venda.versaoPedido)
                throw Recusa(shell::kRegistroAlterado);
            // Kept from before the order is written, because the update near the end sets it to
            // ATENDIDO while the stock and title step still depends on the earlier state.
            const QString situacao = rowText(ped, "situacao");
            const int idCliente = rowInt(ped, QStringLiteral("codigo_cliente"));

            // The sum of the lines as paid, change included: a sale of 80.00 paid with 100.00
            // records 100.00 as received and 80.00 as total.
            Decimal recebido;
            for (const auto& l : venda.linhas)
                recebido += l.valor;
            r.idCaixa = conn
                            .selectValue(QStringLiteral("insert into caixa (hora, tipo_registro, num_caixa, data, num_pedido,"
                                                        " id_cliente, id_usuario, total, operacao, total_recebido)"
                                                        " values (:hora, 'VENDA', :num, :data, :pedido, :cliente, :usuario,"
                                                        " :total, '+', :recebido) returning id_caixa"),
                                         {{QStringLiteral("hora"), venda.hora},
                                          {QStringLiteral("num"), venda.caixa.numCaixa},
                                          {QStringLiteral("data"), venda.caixa.data},
                                          {QStringLiteral("pedido"), venda.numPedido},
                                          {QStringLiteral("cliente"), iv(idCliente)},
                                          {QStringLiteral("usuario"), venda.idUsuario},
                                          {QStringLiteral("total"), QVariant::fromValue(venda.totalLiquido)},
                                          {QStringLiteral("recebido"), QVariant::fromValue(recebido)}})
                            .toInt();

            const auto empresa = umaLinha(conn, QStringLiteral("select * from empresa limit 1"));
            const auto cond = umaLinha(conn, QStringLiteral("select * from condicaopag where codigo = :c"),
                                       {{QStringLiteral("c"), venda.idCondicao}});
            const QString cobranca = rowText(cond, "cobranca");
            const QDate hoje = conn.selectValue(QStringLiteral("select current_date")).toDate();
            // Gathered over the voucher lines for the change step after the loop. It sums the
            // value stored with each voucher, not the amount typed on the line.
            Decimal totalVales;
            int devolucao = 0;
            bool usouVale = false;
            for (const auto& linha : venda.linhas) {
                const auto m = modalidade(conn, linha.idModalidade);
                const QString tipo = rowText(m, "tipo_modalidade");
                if (tipo == QLatin1String("CREDITO")) {
                    gastaCredito(conn, idCliente, linha.valor);
                } else if (tipo == QLatin1String("VALE")) {
                    // Spending and checking are one statement: the row is updated only if number
                    // and security code match and the voucher is still open. No row returned
                    // therefore means that it cannot be used, and the sale is refused.
                    const auto vale = linhas(conn,
                                             QStringLiteral("update vale set num_pedido_utilizado = :p, data_utilizado = current_date"
                                                            " where num_vale = :v and codigo_seguranca = :c and ")
                                                 + QString::fromLatin1(finance::liquidacao::kValeAberto)
                                                 + QStringLiteral(" returning valor, num_pedido_devolucao"),
                                             {{QStringLiteral("p"), venda.numPedido},
                                              {QStringLiteral("v"), linha.vale},
                                              {QStringLiteral("c"), linha.codigoSeguranca}});
                    if (vale.isEmpty())
                        throw Recusa(QStringLiteral("Esse vale já foi utilizado"));
                    usouVale = true;
                    totalVales += rowDecimal(vale.first(), QStringLiteral("valor"));
                    // Links a voucher issued as change to the return order the spent one came
                    // from. With several vouchers, the last one's return order is kept.
                    devolucao = rowInt(vale.first(), QStringLiteral("num_pedido_devolucao"));
                }
                // Tested on the method's cheque flag, separately from its type. An empty cheque
                // list is refused here because nothing can be asked of the operator while the
                // transaction is open.
                if (rowText(m, "cheque") == QLatin1String("SIM")) {
                    if (linha.cheques.isEmpty())
                        throw Recusa(QStringLiteral("A modalidade de pagamento escolhida exige o cadastro do cheque que será utilizado como pagamento!"));
                    // Each cheque is given the amount still to be covered. For a line of 300.00
                    // with cheques of 100.00 and 150.00, they receive 300.00 and 200.00, and 50.00
                    // remains.
                    Decimal restante = linha.valor;
                    // Copied because the order number is filled in here, while the sale passed in
                    // stays unchanged.
                    for (Cheque c : linha.cheques) {
                        c.numPedido = venda.numPedido;
                        if (const QString erro = gravaCheque(conn, titulos, c, restante); !erro.isEmpty())
                            throw Recusa(erro);
                        restante -= c.valor;
                    }
                    // A shortfall does not refuse the sale: the recording goes on, and the caller
                    // learns of it from okGravar.
                    if (restante > Decimal())
                        r.okGravar = false;
                }
                // The establishment's receipt copy goes to tef_comprovante and the customer's to
                // tef_comprovante_cli, so comprovante2 comes before comprovante in the values.
                executa(conn,
                        QStringLiteral("insert into caixa_modalidades (id_caixa, valor, id_modalidade_pagamento, id_prazo_pagamento,"
                                       " tef_cnpj, tef_bandeira, tef_nsu, tef_autorizacao, tef_comprovante, tef_comprovante_cli)"
                                       " values (:c, :v, :m, :p, :cnpj, :bandeira, :nsu, :aut, :comp, :compcli)"),
                        {{QStringLiteral("c"), r.idCaixa},
                         {QStringLiteral("v"), QVariant::fromValue(linha.valor)},
                         {QStringLiteral("m"), linha.idModalidade},
                         {QStringLiteral("p"), iv(venda.idCondicao)},
                         {QStringLiteral("cnpj"), tv(linha.cnpj)},
                         {QStringLiteral("bandeira"), tv(linha.bandeira)},
                         {QStringLiteral("nsu"), tv(linha.nsu)},
                         {QStringLiteral("aut"), tv(linha.autorizacao)},
                         {QStringLiteral("comp"), tv(linha.comprovante2)},
                         {QStringLiteral("compcli"), tv(linha.comprovante)}});
                // The journal's card or PIX line is now held by the sale.
                anexaPagamento(conn, linha.nsu, linha.bandeira, r.idCaixa, venda.numPedido);
                // Receivables need all three: the company setting, a method that controls
                // receivables, and a condition whose `cobranca` is SIM or BOLETO. The titles are
                // owed by the line's idClienteCartao, not by the order's customer.
                if (rowText(empresa, "geratitapgvenda") == QLatin1String("SIM") && rowText(m, "controla_recebiveis") == QLatin1String("SIM")
                    && (cobranca == QLatin1String("SIM") || cobranca == QLatin1String("BOLETO"))) {
                    // A line that carries no instalment count, the default being 0, still makes
                    // one title.
                    const int n = std::max(1, linha.parcelas);
                    const auto valores = parcelas(linha.valor, n);
                    for (int i = 0; i < n; ++i) {
                        TituloReceber tit;
                        tit.titulo = textoTitulo(venda.numPedido, i + 1, n);
                        tit.idCliente = linha.idClienteCartao;
                        tit.numPedido = venda.numPedido;
                        tit.tipoTitulo = rowInt(m, QStringLiteral("id_tipo_titulo"));
                        tit.operacaoCobranca = rowInt(m, QStringLiteral("id_operacao_cobranca"));
                        tit.localizacao = rowInt(m, QStringLiteral("id_localizacao_titulo"));
                        tit.valor = valores.at(i);
                        // Due every 30 days from the server's date: 100.00 in 3 gives 33.34 after
                        // 30 days, then 33.33 after 60 and after 90.
                        tit.vencimento = hoje.addDays(30 * (i + 1));
                        titulos.geraTituloReceber(conn, tit);
                    }
                }
            }

            // Change goes back as a voucher when vouchers alone exceeded the sale. With vouchers
            // worth 100.00 on a sale of 80.00, a change of 20.00 becomes a new voucher; had the
            // vouchers been worth 50.00 and cash made up the rest, the cash method would be used.
            if (venda.troco > Decimal()) {
                int modTroco = 0;
                if (usouVale && totalVales > venda.totalLiquido)
                    modTroco = conn
                                   .selectValue(QStringLiteral("select codigo from modalidadepag where ativo = 'SIM'"
                                                               " and tipo_modalidade = 'VALE' order by descricao, codigo limit 1"))
                                   .toInt();
                // Also reached when no active voucher method exists, as the empty query result
                // reads as 0.
                if (modTroco == 0)
                    modTroco = modalidadeDinheiro(conn);
                executa(conn, QStringLiteral("update caixa set troco = :t, id_modalidade_troco = :m where id_caixa = :c"),
                        {{QStringLiteral("t"), QVariant::fromValue(venda.troco)}, {QStringLiteral("m"), iv(modTroco)}, {QStringLiteral("c"), r.idCaixa}});
                // Decided by the type of the method finally chosen, so the fallback to cash issues
                // no voucher.
                const QString tipoTroco = rowText(modalidade(conn, modTroco), "tipo_modalidade");
                if (tipoTroco == QLatin1String("VALE")) {
                    const int num = conn
                                        .selectValue(QStringLiteral("insert into vale (codigo_seguranca, num_pedido_devolucao, sequencia,"
                                                                    " tipo, valor, data) values (:c, :d, 1, 'CONTRA VALE', :v,"
                                                                    " current_date) returning num_vale"),
                                                     {{QStringLiteral("c"), shell::gera_codigo_seguranca()},
                                                      {QStringLiteral("d"), iv(devolucao)},
                                                      {QStringLiteral("v"), QVariant::fromValue(venda.troco)}})
                                        .toInt();
                    // The 1 repeats the sequencia written in the insert above; the pair is what
                    // the caller needs to print the voucher.
                    r.contraVales.append({num, 1});
                } else if (tipoTroco == QLatin1String("CREDITO")) {
                    (void)registers::clientes::credita(conn, idCliente, venda.troco, QStringLiteral("CREDITO GERADO NO CAIXA"));
                }
            }

            // Stock leaves and term titles are created only for an order still NAO ATENDIDO. An
            // order in another state keeps its condition and method, and gets just the payment
            // rows, the change and the updates below.
            if (situacao == QLatin1String("NAO ATENDIDO")) {
                // The order has room for one method only, so the first payment line's is stored,
                // or null when the sale has no lines.
                executa(conn, QStringLiteral("update pedidos set codigo_cond_pag = :c, codigo_modalidade = :m where num_pedido = :n"),
                        {{QStringLiteral("c"), iv(venda.idCondicao)},
                         {QStringLiteral("m"), venda.linhas.isEmpty() ? QVariant() : QVariant(venda.linhas.first().idModalidade)},
                         {QStringLiteral("n"), venda.numPedido}});
                atualizaEstoque(conn, venda.numPedido, venda.idUsuario);
                atualizaContasReceber(conn, titulos, venda.numPedido, venda.idCondicao, venda.linhas, &r.boletos);
            }
            executa(conn, QStringLiteral("update pedidos set situacao = 'ATENDIDO', tipo_venda = 'VENDA' where num_pedido = :n"), pedidoParam);
            // The amount written is the difference between the order's total and the net total.
            // With a gross total of 200.00, a difference of 20.00 and freight of 15.00, the order
            // gets 10 percent and a net total of 195.00. A gross total that is null or zero gives
            // 0 percent instead of a division by zero.
            if (venda.desconto > Decimal())
                executa(conn,
                        QStringLiteral("update pedidos set desconto = :d,"
                                       " perc_desconto = case when coalesce(total_bruto, 0) = 0 then 0 else :d / total_bruto * 100 end,"
                                       " total_liquido = coalesce(total_bruto, 0) - :d + coalesce(valor_frete, 0)"
                                       " where num_pedido = :n"),
                        {{QStringLiteral("d"), QVariant::fromValue(venda.totalPedido - venda.totalLiquido)}, {QStringLiteral("n"), venda.numPedido}});
        });
    } catch (const Recusa& e) {
        // Cleared before the message is set, so the caller never sees the sale id, vouchers or
        // boletos of a transaction that was rolled back.
        r = ResultadoGravacao();
        r.erro = e.texto();
    } catch (const std::exception& e) {
        r = ResultadoGravacao();
        r.erro = mensagemDe(e);
    }
    return r;
}

// The invoice is built, validated and, only if valid, transmitted. An empty return means that the
// invoice was built; it does not tell whether validation passed or the transmission took place.
QString emiteNfce(EmissorNfce& emissor, int numPedido, const QString& documento, int presenca)
{
    const int id = emissor.geraNfSaidaPedido(numPedido, documento, presenca);
    if (id == 0)
        return QStringLiteral("Erro ao salvar a nota");
    if (emissor.validaNfSaida(numPedido))
        emissor.transmiteNfce(id, numPedido);
    return {};
}

} // namespace kiv::sales::caixa
