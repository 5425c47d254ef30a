/*
 * Turns a customer's return into a garantias order whose supplier is the company itself, then has
 * the invoice written for that order. Control runs in two stages: look-ups that can refuse with a
 * message while nothing has been written, then one transaction for the order, its items and the
 * invoice. pedido_devolucao.id_garantia carries the state between tries, so a later call finds the
 * earlier order and rewrites it. Two small helpers work on the invoice's transmission row: one
 * creates it when absent, the other asks whether the invoice is authorised.
 */
#include "purchasing/devolucao/NfeDevolucao.h"

#include "invoicing/Linhas.h"
#include "invoicing/NotaDevolucaoFornecedor.h"
#include "invoicing/transmissao/RegistroEnvios.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace kiv::purchasing::devolucao {

using invoicing::Linha;
using invoicing::primeira;
using invoicing::talvez;
using platform::db::Params;

namespace {
// Decodes as UTF-8 because several of the texts, such as the freight text stored in the order,
// carry accents.
QString S(const char* t) { return QString::fromUtf8(t); }
} // namespace

bool chaveValida(const QString& chave)
{
    // The length goes first: 43 digits are refused here, and an empty key never reaches the loop,
    // which would let it pass.
    if (chave.size() != 44)
        return false;
    // Compares with '0' to '9' directly; QChar::isDigit would also accept decimal digits of other
    // scripts.
    for (const QChar c : chave)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

PreparoNfe preparaNfeDevolucao(Connection& conn, const PedidoNfeDevolucao& p)
{
    // The refusals below return before the transaction opens, with erro filled and both ids still
    // 0.
    PreparoNfe r;
    // The company's cnpj is the search key among the suppliers' cgc, so the company must have its
    // own supplier row. With duplicates the lowest codigo wins.
    const Linha empresa = primeira(conn, QStringLiteral("select cnpj, uf from empresa limit 1"));
    const auto fornecedor = talvez(conn, QStringLiteral("select codigo, uf from fornecedores where cgc = :c order by codigo limit 1"),
                                   {{QStringLiteral("c"), empresa.txt(QStringLiteral("cnpj"))}});
    if (!fornecedor) {
        r.erro = S("A EMPRESA EMITENTE DA NOTA PRECISA ESTAR CADASTRADA COMO FORNECEDORA.");
        return r;
    }
    // Every finalidade other than "DEVOLUCAO" takes "OUTROS". The row is matched by its exact
    // description, so renaming it in the table makes the preparation stop here.
    const QString modalidade = p.finalidade == u"DEVOLUCAO" ? S("SEM PAGAMENTO") : S("OUTROS");
    const auto mod = talvez(conn, QStringLiteral("select codigo from modalidadepag where descricao = :d order by codigo limit 1"),
                            {{QStringLiteral("d"), modalidade}});
    if (!mod) {
        r.erro = S("Modalidade ") + modalidade + S(" não encontrada, nota cancelada");
        return r;
    }
    // Paying at once is recognised by zero instalments, not by the description.
    const auto cond = talvez(conn, QStringLiteral("select codigo from condicaopag where parcelas = 0 order by codigo limit 1"));
    if (!cond) {
        r.erro = S("Condição a vista não encontrada, nota cancelada");
        return r;
    }
    // The goods come back from the customer: his state against the company's decides whether the
    // operation is interstate (the supplier here is the company itself, always of its own state).
    const QString ufCliente = primeira(conn,
                                       QStringLiteral("select c.uf from pedidos p join clientes c on c.id_cliente = p.codigo_cliente"
                                                      " where p.num_pedido = :p"),
                                       {{QStringLiteral("p"), p.dev.numPedido}})
                                  .txt(QStringLiteral("uf"));
    // An unknown customer state counts as the company's own state, which leads to the codes
    // starting with 5 and 1.
    const bool interestadual = !ufCliente.isEmpty() && ufCliente != empresa.txt(QStringLiteral("uf"));

    platform::db::Transaction t(conn);
    const Params chave {{QStringLiteral("p"), p.dev.numPedido}, {QStringLiteral("s"), p.dev.sequencia}};
    // The join decides, not the bare link: when id_garantia points to an order that no longer
    // exists nothing is found, and a new order is inserted and linked.
    int idGarantia = primeira(conn,
                              QStringLiteral("select g.id_garantia from pedido_devolucao d join garantias g on g.id_garantia = d.id_garantia"
                                             " where d.num_pedido = :p and d.sequencia = :s"),
                              chave)
                         .inteiro(QStringLiteral("id_garantia"));
    // The order has a single type but the lines have a reason each, so the last line's reason
    // names it. The empty check is needed because last() must not be called on an empty list.
    const QString tipo = p.linhas.isEmpty()
                             ? QString()
                             : primeira(conn, QStringLiteral("select descricao from motivodevolucao where codigo = :c"),
                                        {{QStringLiteral("c"), p.linhas.last().motivo}})
                                   .txt(QStringLiteral("descricao"));
    // These parameters serve both the update and the insert; the id is added for the update alone.
    // The user's name is cut to 40 characters.
    Params g {{QStringLiteral("f"), fornecedor->inteiro(QStringLiteral("codigo"))},
              {QStringLiteral("c"), p.nomeUsuario.left(40)},
              {QStringLiteral("t"), tipo},
              {QStringLiteral("v"), QVariant::fromValue(p.dev.total)},
              {QStringLiteral("d"), p.agora.date()},
              {QStringLiteral("h"), p.agora.time()},
              {QStringLiteral("fr"), S("SEM OCORRÊNCIA DE TRANSPORTE")}};
    if (idGarantia > 0) {
        g.add(QStringLiteral("id")).setAsInteger(idGarantia);
        conn.execSql(QStringLiteral("update garantias set data = :d, hora = :h, id_fornecedor = :f, id_transportadora = null,"
                                    " comprador = :c, tipo = :t, situacao = 'ABERTA', frete = :fr, total = :v"
                                    " where id_garantia = :id"),
                     g);
        // Old items are dropped and inserted again below, so a second try neither doubles them nor
        // keeps lines that have left the return.
        conn.execSql(QStringLiteral("delete from itens_garantia where id_garantia = :id"), {{QStringLiteral("id"), idGarantia}});
    } else {
        idGarantia = primeira(conn,
                              QStringLiteral("insert into garantias (data, hora, id_fornecedor, comprador, tipo, situacao, frete, total)"
                                             " values (:d, :h, :f, :c, :t, 'ABERTA', :fr, :v) returning id_garantia"),
                              g)
                         .inteiro(QStringLiteral("id_garantia"));
        // This link is what the next try looks up; without it a second order would be created for
        // the same return.
        Params c = chave;
        c.add(QStringLiteral("g")).setAsInteger(idGarantia);
        conn.execSql(QStringLiteral("update pedido_devolucao set id_garantia = :g where num_pedido = :p and sequencia = :s"), c);
    }
    // Items are numbered 1, 2, 3 in list order, starting over on every rewrite.
    int sequencia = 0;
    for (const auto& l : p.linhas) {
        const QString motivo = primeira(conn, QStringLiteral("select descricao from motivodevolucao where codigo = :c"),
                                        {{QStringLiteral("c"), l.motivo}})
                                   .txt(QStringLiteral("descricao"));
        Params i {{QStringLiteral("g"), idGarantia},
                  {QStringLiteral("ip"), l.idProduto},
                  {QStringLiteral("cm"), l.codigoMarca},
                  {QStringLiteral("q"), QVariant::fromValue(l.qtdDevolvida)},
                  {QStringLiteral("pr"), QVariant::fromValue(l.precoUnitario)},
                  {QStringLiteral("sq"), ++sequencia},
                  {QStringLiteral("t"), QVariant::fromValue(l.qtdDevolvida * l.precoUnitario)}};
        // The line's own reason text decides its treatment: one containing "DEVO" in capitals,
        // such as "DEVOLUCAO", gets percentage, key, reason and a return code; the others get
        // nulls there.
        if (motivo.contains(QStringLiteral("DEVO"))) {
            const Decimal qcom = primeira(conn,
                                          QStringLiteral("select qcom from nf_saida_itens where id_produto = :i and id_marca = :m"
                                                         " and id_nf_saida = :n"),
                                          {{QStringLiteral("i"), l.idProduto}, {QStringLiteral("m"), l.codigoMarca},
                                           {QStringLiteral("n"), p.idNfSaidaVenda}})
                                     .dec(QStringLiteral("qcom"));
            // Without the item on the sale's invoice there is nothing to measure against: 0, which
            // the invoicing check then reports.
            const Decimal perc = qcom.isZero() ? Decimal(0) : (l.qtdDevolvida / qcom * Decimal(100)).round(0);
            // The share of the invoiced quantity, in whole percent: 3 returned of 10 invoiced
            // gives 30, and 1 of 3 gives 33.
            i.add(QStringLiteral("pc")).setAsDecimal(perc);
            i.add(QStringLiteral("ch")).setAsString(p.chave);
            i.add(QStringLiteral("mo")).setAsString(p.motivo.left(60));
            i.add(QStringLiteral("cf")).setAsString(interestadual ? QStringLiteral("6202") : QStringLiteral("5202"));
        } else {
            // An empty QVariant is stored as null. The names must still be bound, because both
            // branches share the insert below.
            i.add(QStringLiteral("pc")).setValue(QVariant());
            i.add(QStringLiteral("ch")).setValue(QVariant());
            i.add(QStringLiteral("mo")).setValue(QVariant());
            i.add(QStringLiteral("cf")).setAsString(interestadual ? QStringLiteral("6915") : QStringLiteral("5915"));
        }
        conn.execSql(QStringLiteral("insert into itens_garantia (id_garantia, id_produto, codigo_marca, quantidade, preco,"
                                    " sequencia, total, cfop, perc, chave, motivo, num_nfe, emissao, serie)"
                                    " values (:g, :ip, :cm, :q, :pr, :sq, :t, :cf, :pc, :ch, :mo, null, null, null)"),
                     i);
    }
    // The header's operation follows finalidade, while the items' codes above follow each line's
    // reason.
    const QString natop = p.finalidade == u"GARANTIA" ? (interestadual ? QStringLiteral("2915") : QStringLiteral("1915"))
                                                      : (interestadual ? QStringLiteral("2202") : QStringLiteral("1202"));
    // The call receives the order's number and not the lines, so the order and its items are
    // written first. It uses the same connection and therefore belongs to the open transaction.
    const int idNf = invoicing::gravaNotaDevolucaoFornecedor(
        conn, {.idGarantia = idGarantia,
               .idUsuario = p.idUsuario,
               .emissao = p.agora.date(),
               .finalidade = p.finalidade,
               .natop = natop,
               .idModalidade = mod->inteiro(QStringLiteral("codigo")),
               .idCondicao = cond->inteiro(QStringLiteral("codigo")),
               .infCpl = S("Garantia/ Devoluçõe: ") + QString::number(idGarantia)});
    t.commit();
    // The ids are handed out after the commit, so a result carrying them refers to stored rows.
    r.idGarantia = idGarantia;
    r.idNfSaida = idNf;
    return r;
}

void garanteEnvio(Connection& conn, int idNfSaida, int nnf)
{
    // An existing row is left as it is, even under another number; nnf counts just when there is
    // none.
    if (!talvez(conn, QStringLiteral("select 1 as x from nf_saida_envios where id_nf_saida = :n"), {{QStringLiteral("n"), idNfSaida}}))
        invoicing::transmissao::RegistroEnvios(conn).insereNumero(idNfSaida, nnf);
}

bool nfeAutorizada(Connection& conn, int idNfSaida)
{
    // One authorised row is enough, whatever other rows the invoice has.
    return talvez(conn, QStringLiteral("select 1 as x from nf_saida_envios where id_nf_saida = :n and status = 'AUTORIZADA'"),
                  {{QStringLiteral("n"), idNfSaida}})
        .has_value();
}

} // namespace kiv::purchasing::devolucao
