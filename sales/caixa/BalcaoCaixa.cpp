/*
 * Decides whether an order may go through the cash desk and whether its payment may be recorded. A
 * call-up fills a PedidoCaixa, which the later checks of payment lines and of the whole sale take
 * as their input, while the discount and balance functions work on amounts handed to them.
 * Refusals come back as a Portuguese text, empty when the step may go on. Apart from the advisory
 * lock that reserves an order, nothing is written here: the database is only read, so a check
 * holds for the moment it ran.
 */
#include "sales/caixa/BalcaoCaixa.h"

#include "sales/CreditoCliente.h"
#include "sales/caixa/BancoCaixa.h"
#include "shell/Gravacao.h"
#include "shell/Valores.h"

namespace kiv::sales::caixa {

using namespace detalhe;

// Fills r.pedido only when no refusal was found; with erro set the order stays at its default
// values. The left joins keep an order whose customer or cash row is missing, and the absence of
// id_caixa is what shows that it has not been paid yet.
ResultadoPesquisa pesquisaPedido(Connection& conn, int idUsuario, int numPedido)
{
    ResultadoPesquisa r;
    if (!caixaAberto(conn, idUsuario)) {
        r.erro = QStringLiteral("Caixa não está aberto");
        return r;
    }
    const auto l = umaLinha(conn,
                            QStringLiteral("select p.*, ") + shell::versaoRegistro(QStringLiteral("p"))
                                + QStringLiteral(", c.nome, c.cgc, c.cpf, cx.id_caixa from pedidos as p"
                                           " left join clientes as c on c.id_cliente = p.codigo_cliente"
                                           " left join caixa as cx on cx.num_pedido = p.num_pedido"
                                           " where p.num_pedido = :n limit 1"),
                            {{QStringLiteral("n"), numPedido}});
    const QString situacao = rowText(l, "situacao");
    // The situation is tested before the empty row: an order that does not exist has an empty
    // situation, matches none of the three texts and falls through to "não encontrado".
    if (situacao == QLatin1String("RECUPERADO"))
        r.erro = QStringLiteral("Pedido com status recuperado não pode passar no caixa, regrave ele no balcão");
    else if (situacao == QLatin1String("EXCLUIDO"))
        r.erro = QStringLiteral("Pedido excluido não pode passar no caixa");
    else if (situacao == QLatin1String("CANCELADO"))
        r.erro = QStringLiteral("Pedido cancelado não pode passar no caixa");
    else if (l.isEmpty())
        r.erro = QStringLiteral("Pedido não encontrado");
    else if (!rowText(l, "id_caixa").isEmpty())
        r.erro = QStringLiteral("Pedido já passou pelo caixa");
    if (!r.erro.isEmpty())
        return r;
    auto& p = r.pedido;
    p.numPedido = numPedido;
    p.versao = l.value(shell::kColunaVersao);
    p.idCliente = rowInt(l, QStringLiteral("codigo_cliente"));
    p.nomeCliente = rowText(l, "nome");
    p.documento = rowText(l, "cgc").isEmpty() ? rowText(l, "cpf") : rowText(l, "cgc");
    // Eleven leading zeros cover a CPF of zeros as well as a longer CNPJ of zeros; both count as
    // no document.
    if (p.documento.startsWith(QLatin1String("00000000000")))
        p.documento.clear();
    p.situacao = situacao;
    p.tipoVenda = rowText(l, "tipo_venda");
    p.totalLiquido = rowDecimal(l, QStringLiteral("total_liquido"));
    p.idCondicao = rowInt(l, QStringLiteral("codigo_cond_pag"));
    p.idModalidade = rowInt(l, QStringLiteral("codigo_modalidade"));
    const auto empresa = umaLinha(conn, QStringLiteral("select * from empresa limit 1"));
    // An order without its own modality takes the company's default by the installments of its
    // condition: 0 gives codigo_modalidade_avista, 3 gives codigo_modalidade_aprazo.
    if (p.idModalidade < 1) {
        const auto cond = umaLinha(conn, QStringLiteral("select parcelas from condicaopag where codigo = :c"), {{QStringLiteral("c"), p.idCondicao}});
        p.idModalidade = rowDecimal(cond, QStringLiteral("parcelas")) < Decimal(1) ? rowInt(empresa, QStringLiteral("codigo_modalidade_avista"))
                                                                                 : rowInt(empresa, QStringLiteral("codigo_modalidade_aprazo"));
    }
    // The count is made only when the company asks for it; otherwise outrosPedidos stays 0, which
    // then does not mean that no such order exists.
    if (rowText(empresa, "caixa_verifica_pedido") == QLatin1String("SIM"))
        p.outrosPedidos = conn
                              .selectValue(QStringLiteral("select count(*) from pedidos p left join caixa c on c.num_pedido = p.num_pedido"
                                                          " where p.codigo_cliente = :id and c.id_caixa is null and trim(p.situacao) = 'ATENDIDO'"),
                                           {{QStringLiteral("id"), p.idCliente}})
                              .toInt();
    return r;
}

// The try form returns at once instead of waiting for the other till. The key is a pair, a hash of
// a fixed name and the order number, so order 15 here does not clash with a lock on 15 under
// another name. The cast to int turns the answer into 1 or 0.
bool reservaPedido(Connection& conn, int numPedido)
{
    return conn.selectValue(QStringLiteral("select pg_try_advisory_lock(hashtext('caixa.pedido'), :n)::int"),
                            {{QStringLiteral("n"), numPedido}})
               .toInt()
        == 1;
}

// The key must be the same pair as in reservaPedido. PostgreSQL counts session locks, so an order
// taken twice needs two calls before another till can have it.
void liberaPedido(Connection& conn, int numPedido)
{
    (void)conn.selectValue(QStringLiteral("select pg_advisory_unlock(hashtext('caixa.pedido'), :n)"),
                           {{QStringLiteral("n"), numPedido}});
}

// Checks one payment line before it is added. The modality must agree with the condition: 3
// installments with a modality whose titulos is not SIM is refused, and so is 0 installments with
// one whose titulos is SIM.
QString confereLinha(Connection& conn, const PedidoCaixa& pedido, int idCondicao, int idModalidade, const Decimal& valor)
{
    if (pedido.nomeCliente.isEmpty() && pedido.numPedido == 0)
        return QStringLiteral("Pesquise um pedido antes de adicionar uma modalidade");
    if (idCondicao == 0 || idModalidade == 0)
        return QStringLiteral("Modalidade é um campo obrigatório");
    const auto cond = umaLinha(conn, QStringLiteral("select parcelas from condicaopag where codigo = :c"), {{QStringLiteral("c"), idCondicao}});
    const auto m = umaLinha(conn, QStringLiteral("select * from modalidadepag where codigo = :c"), {{QStringLiteral("c"), idModalidade}});
    const bool aPrazo = rowDecimal(cond, QStringLiteral("parcelas")) > Decimal();
    const bool titulos = rowText(m, "titulos") == QLatin1String("SIM");
    if (aPrazo && !titulos)
        return QStringLiteral("Essa venda exige uma modalidade a prazo");
    if (!aPrazo && titulos)
        return QStringLiteral("Essa venda exige uma modalidade a vista");
    // The line's amount alone is held against the credit; an amount equal to it passes. The credit
    // is looked up only for a CREDITO modality, because the type is tested first.
    if (rowText(m, "tipo_modalidade") == QLatin1String("CREDITO") && valor > creditoDisponivel(conn, pedido.idCliente))
        return QStringLiteral("Crédito maior que o disponível no cliente");
    return {};
}

// Reads the order again by its number, so a discount already stored on it, by product or by
// percentage, rules out a second one. One payment line is enough to refuse, so the discount has to
// come before the lines.
QString podeDarDesconto(Connection& conn, int numPedido, int linhasPagamento, const Decimal& totalPedido)
{
    const auto p = umaLinha(conn, QStringLiteral("select * from pedidos as p where p.num_pedido = :n"), {{QStringLiteral("n"), numPedido}});
    if (rowDecimal(p, QStringLiteral("desconto_produtos")) > Decimal() || rowDecimal(p, QStringLiteral("perc_desconto")) > Decimal())
        return QStringLiteral("Não pode ser dado desconto a pedidos com desconto.");
    if (linhasPagamento > 0)
        return QStringLiteral("Venda com modalidades não pode dar desconto.");
    if (totalPedido.isZero())
        return QStringLiteral("Não é possivel dar desconto sem iniciar a avenda");
    return {};
}

// A percentage is taken of totalPedido, but the limit is valorCaixa: 10 on 200.00 gives 20.00,
// which passes against 150.00 and is refused against 20.00, since an equal amount counts as too
// much. On refusal the value goes back to zero, so a caller that misses erro applies no discount.
Desconto calculaDesconto(bool percentual, const Decimal& digitado, const Decimal& totalPedido, const Decimal& valorCaixa)
{
    Desconto d;
    d.valor = percentual ? Decimal::divide(totalPedido * digitado, Decimal(100), 2) : digitado;
    if (d.valor >= valorCaixa) {
        d.erro = QStringLiteral("Valor do desconto não pode ser maior que o valor do pedido");
        d.valor = Decimal();
    }
    return d;
}

Desconto leDesconto(bool percentual, const QString& texto, const Decimal& totalPedido, const Decimal& valorCaixa)
{
    // Only a discount typed as a value gets the order's total as its upper bound here; for a
    // percentage the bound is left to the type passed to leValor.
    const auto lido = shell::leValor(percentual ? shell::TipoValor::DescontoPercentual : shell::TipoValor::DescontoValor,
                                     QStringLiteral("Desconto"), texto,
                                     percentual ? std::nullopt : std::optional<Decimal>(totalPedido));
    if (!lido.ok())
        return {lido.mensagem, Decimal()};
    return calculaDesconto(percentual, *lido.valor, totalPedido, valorCaixa);
}

// Borrows Desconto as a pair of refusal text and amount; no discount is computed.
Desconto leValorLinha(const QString& texto)
{
    const auto lido = shell::leValor(shell::TipoValor::Valor, QStringLiteral("Valor"), texto);
    if (!lido.ok())
        return {lido.mensagem, Decimal()};
    return {QString(), *lido.valor};
}

// The checks run from cheap to costly and stop at the first refusal. The supervisor's release
// comes last, so nobody is called for a sale that another rule would refuse anyway.
Conferencia confereVenda(Connection& conn, const PedidoCaixa& pedido, const VendaCaixa& venda, const QString& atudemcaixa,
                         const std::function<bool()>& liberaVencidos)
{
    Conferencia c;
    if (pedido.numPedido == 0) {
        c.erro = QStringLiteral("Pesquise um pedido antes");
        return c;
    }
    // Asked again although the call-up tested it, because the order may have been recorded in the
    // meantime.
    if (!conn.selectValue(QStringLiteral("select id_caixa from caixa where num_pedido = :n limit 1"), {{QStringLiteral("n"), pedido.numPedido}})
             .isNull()) {
        c.erro = QStringLiteral("Pedido já passou pelo caixa");
        return c;
    }
    if (venda.totalLiquido <= Decimal()) {
        c.erro = QStringLiteral("Pesquise um pedido antes");
        return c;
    }
    // Paying more than the total passes here and becomes change; paying less does not. With 100.00
    // due, 99.99 is refused and 120.00 goes on.
    if (venda.totalParcial < venda.totalLiquido) {
        c.erro = QStringLiteral("Adicione modalidades de pagamento até zerar o saldo");
        return c;
    }
    // Modalities that do not move stock or cash are refused only in a mix: a single line with
    // estoque or caixa at NAO passes. All lines are read before deciding, so the stock refusal
    // wins when both apply, whatever the order of the lines.
    if (venda.linhas.size() > 1) {
        bool semEstoque = false, semCaixa = false;
        for (const auto& l : venda.linhas) {
            const auto m = umaLinha(conn, QStringLiteral("select estoque, caixa from modalidadepag where codigo = :c"),
                                    {{QStringLiteral("c"), l.idModalidade}});
            semEstoque |= rowText(m, "estoque") == QLatin1String("NAO");
            semCaixa |= rowText(m, "caixa") == QLatin1String("NAO");
        }
        if (semEstoque) {
            c.erro = QStringLiteral("Modalidades de pagamento incompatíveis com movimento de estoque.");
            return c;
        }
        if (semCaixa) {
            c.erro = QStringLiteral("Modalidades de pagamento incompatíveis com movimento de caixa.");
            return c;
        }
    }
    if (venda.idCondicao == 0) {
        c.erro = QStringLiteral("Escolha uma condição de pagamento");
        return c;
    }
    const auto cond = umaLinha(conn, QStringLiteral("select * from condicaopag where codigo = :c"), {{QStringLiteral("c"), venda.idCondicao}});
    const bool aPrazo = rowDecimal(cond, QStringLiteral("parcelas")) > Decimal();
    if (aPrazo && venda.totalParcial > venda.totalLiquido) {
        c.erro = QStringLiteral("Condição a prazo não pode gerar troco");
        return c;
    }
    // The credit check is left for term sales of type ORÇAMENTO by a user who is not AUTOMATICO;
    // each other sale is accepted at this point.
    if (atudemcaixa == QLatin1String("AUTOMATICO") || pedido.tipoVenda != QStringLiteral("ORÇAMENTO") || !aPrazo)
        return c;

    c.titulo = QStringLiteral("Erro");
    const auto credito = confereCreditoPrazo(conn, pedido.idCliente, venda.idCondicao, pedido.totalLiquido);
    // Short-circuiting keeps the release from being asked for when the credit check has already
    // refused. Without a liberaVencidos callback, a sale that needs release is refused.
    if (!credito.erro.isEmpty() || (credito.exigeLiberacao && (!liberaVencidos || !liberaVencidos()))) {
        c.erro = credito.erro.isEmpty() ? kTitulosVencidos : credito.erro;
        return c;
    }
    // Puts back the title changed above, so an accepted sale carries the default one.
    c.titulo = QStringLiteral("Alerta");
    return c;
}

// At most one of the two is above zero: 80.00 due and 100.00 paid gives 20.00 change and 0 left,
// 50.00 paid gives 0 and 30.00, and equal amounts give zero for both.
SaldoVenda saldoVenda(const Decimal& liquido, const Decimal& pago)
{
    return {pago > liquido ? pago - liquido : Decimal(), liquido > pago ? liquido - pago : Decimal()};
}

DocumentoVenda confereDocumentoVenda(Connection& conn, int indicadorPresenca, const QString& digitado)
{
    DocumentoVenda d {digitado.trimmed(), {}};
    // Six zeros in a row anywhere in the text clear it, not only at the start.
    if (d.documento.contains(QLatin1String("000000")))
        d.documento.clear();
    // For an in-person sale the document is optional and is returned without a look at the
    // register.
    if (indicadorPresenca == 1)
        return d;
    if (d.documento.isEmpty()) {
        d.erro = QStringLiteral("Esta venda exige CFP/ CNPJ");
        return d;
    }
    // Eleven characters are searched as a CPF, any other length as a CNPJ. The text is compared as
    // typed apart from the outer blanks.
    const auto achado = conn.selectValue(d.documento.size() == 11 ? QStringLiteral("select id_cliente from clientes where cpf = :d")
                                                                  : QStringLiteral("select id_cliente from clientes where cgc = :d"),
                                         {{QStringLiteral("d"), d.documento}});
    if (achado.isNull())
        d.erro = QStringLiteral("Este cliente precisa estar no cadastro de clientes");
    return d;
}

} // namespace kiv::sales::caixa
