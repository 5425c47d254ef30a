/*
 * Brings a sales order into the service orders and runs two read-only look-ups. The import parses
 * the typed number, then makes its checks and updates in a single transaction callback. A refusal
 * leaves the callback as a Recusa exception, thrown before the first update, and is turned into a
 * title and a message outside. The search builds its condition from the filters that are filled
 * in, while the list of latest orders is a fixed query.
 */
#include "services/os/ImportaPedidoOS.h"

#include "platform/db/Connection.h"
#include "platform/db/RowValues.h"
#include "shell/Gravacao.h"

namespace kiv::services::os {

using platform::db::Connection;
using platform::db::Params;
using platform::db::TextRow;
using platform::db::textRows;
using platform::db::intOfText;
using platform::db::rowDecimal;
using platform::db::rowInt;
using platform::db::rowText;

namespace {

const QString kErro = QStringLiteral("Erro");

Params parametros(const QList<std::pair<QString, QVariant>>& lista)
{
    Params p;
    for (const auto& [nome, valor] : lista)
        p.add(nome).setValue(valor);
    return p;
}

// Only the first ten characters count, so "2024-03-05 14:20:00" gives 5 March 2024; empty text
// gives an invalid date.
QDate data(const QString& texto) { return QDate::fromString(texto.left(10), Qt::ISODate); }

// Thrown to leave the transaction callback with a refusal. It does not derive from std::exception,
// so it needs its own catch.
struct Recusa {
    QString titulo;
    QString mensagem;
};

// A whole number above zero that fits the key, or nothing.
std::optional<int> numero(const QString& texto)
{
    // toInt also fails on text beyond the range of int: "", "12a" and "99999999999" give nothing,
    // as do "0" and "-5", while " 42 " gives 42.
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok && n > 0 ? std::optional<int>(n) : std::nullopt;
}

} // namespace

ResultadoImportacao importaPedido(Connection& conn, const QString& numeroDigitado, const QString& opcao, int idOsAtual,
                                  const QString& versaoOs, bool osAtualTemPecas)
{
    ResultadoImportacao r;
    const auto num = numero(numeroDigitado);
    if (!num) {
        r.titulo = kErro;
        r.mensagem = QStringLiteral("Não existe pedido com esse número");
        return r;
    }
    const int produtoServico = intOfText(conn.selectValue(QStringLiteral("select id_produto_os from empresa limit 1")).toString());
    try {
        // The result is assigned only if the whole call returns without throwing, so ok() is true
        // only after a completed import.
        r.importacao = shell::gravaEmTransacao(conn, [&]() -> ImportacaoPedido {
            // The sales order's row is held, so two workstations cannot link it to two service orders.
            const auto pedidos = textRows(conn, QStringLiteral("select * from pedidos where num_pedido=:num_ped for update"),
                                          parametros({{QStringLiteral("num_ped"), *num}}));
            if (pedidos.isEmpty())
                throw Recusa {kErro, QStringLiteral("Não existe pedido com esse número")};
            const TextRow& p = pedidos.first();
            if (rowText(p, "situacao") == QLatin1String("EXCLUIDO"))
                throw Recusa {kErro, QStringLiteral("Pedido excluido não pode ser importado")};
            if (rowDecimal(p, "valor_frete") > Decimal())
                throw Recusa {kErro, QStringLiteral("Pedidos com frete não podem ser importados")};
            // This refusal has an empty title on purpose: the screen then shows a plain message
            // box.
            if (!textRows(conn, QStringLiteral("select num_pedido from caixa where num_pedido=:pedido"),
                          parametros({{QStringLiteral("pedido"), *num}}))
                     .isEmpty())
                throw Recusa {QString(), QStringLiteral("Pedido já passou pelo caixa, não pode ser importado")};
            // Both link columns are searched over all service orders, so an order already linked
            // to the one on the screen is refused too.
            if (!textRows(conn, QStringLiteral("select id_os from os where num_pedido_pecas=:num_ped or num_pedido_consumo=:num_ped"),
                          parametros({{QStringLiteral("num_ped"), *num}}))
                     .isEmpty())
                throw Recusa {kErro, QStringLiteral("Esse pedido já está ligado a uma OS e não pode ser usado em outra OS")};
            ImportacaoPedido i;
            // Any option other than kAtualizarOs counts as a new order; in that case nothing is
            // written to the table os here.
            i.opcao = opcao == kAtualizarOs ? kAtualizarOs : kNovaOs;
            i.numPedido = *num;
            if (i.opcao == kAtualizarOs) {
                // The sales order is locked first and the service order second. Code that locks
                // the same two rows the other way round could deadlock with this.
                const auto os = shell::travaDocumento(conn, QStringLiteral("os"), QStringLiteral("id_os"), idOsAtual, versaoOs);
                if (rowInt(os, "num_pedido_pecas") > 0)
                    throw Recusa {kErro, QStringLiteral("Essa OS já possui pedido vinculado")};
                // This flag comes from the caller, whereas the check above reads the locked row.
                if (osAtualTemPecas)
                    throw Recusa {kErro, QStringLiteral("Essa OS já possui itens no pedido")};
                conn.execSql(QStringLiteral("update os set num_pedido_pecas = :p where id_os = :id"),
                             parametros({{QStringLiteral("p"), *num}, {QStringLiteral("id"), idOsAtual}}));
            }
            // Done for both options, and after every check, so a refused order keeps its origin.
            conn.execSql(QStringLiteral("update pedidos set origem = 'OS' where num_pedido = :p"),
                         parametros({{QStringLiteral("p"), *num}}));
            i.idCliente = rowInt(p, "codigo_cliente");
            i.idVendedor = rowInt(p, "codigo_vendedor");
            i.totalPecas = rowDecimal(p, "total_liquido");
            // The parts total is the net one, so the discount is what separates it from the gross:
            // 500.00 gross and 450.00 net give 50.00.
            i.descontoProduto = rowDecimal(p, "total_bruto") - i.totalPecas;
            i.idCondicao = rowInt(p, "codigo_cond_pag");
            i.idModalidade = rowInt(p, "codigo_modalidade");
            // The item that carries the services is left out by its product id, because the list
            // receives parts only.
            for (const auto& l : textRows(conn, QStringLiteral("select * from itens_pedido where num_pedido=:pedido and id_produto<>:emp"
                                                               " order by item_pedido"),
                                          parametros({{QStringLiteral("pedido"), *num}, {QStringLiteral("emp"), produtoServico}})))
                i.itens.append({rowInt(l, "id_produto"), rowInt(l, "codigo_marca"), rowDecimal(l, "quantidade")});
            return i;
        });
    } catch (const Recusa& e) {
        // A refusal keeps its own title; any other standard exception is shown under "Erro" with
        // the text mensagemErro makes of it.
        r.titulo = e.titulo;
        r.mensagem = e.mensagem;
    } catch (const std::exception& e) {
        r.titulo = kErro;
        r.mensagem = shell::mensagemErro(e);
    }
    return r;
}

// The filters are joined with "and", and a blank one adds nothing: with all four blank, every
// service order is listed, newest first.
ResultadoPesquisaOS pesquisaOS(Connection& conn, const FiltroPesquisaOS& f)
{
    ResultadoPesquisaOS r;
    QString sql = QStringLiteral("select os.*, v.placa, c.nome from os"
                                 " left join veiculos as v on v.id_veiculo=os.id_veiculo"
                                 " left join clientes as c on c.id_cliente=os.id_cliente"
                                 " where 1=1");
    Params p;
    // Column names come from this fixed list; what the user typed reaches the query only as
    // parameter values.
    const struct {
        const QString& texto;
        const char* coluna;
    } numeros[] = {{f.os, "id_os"}, {f.pedidoPecas, "num_pedido_pecas"}, {f.pedidoConsumo, "num_pedido_consumo"}};
    for (const auto& n : numeros) {
        const QString t = n.texto.trimmed();
        if (t.isEmpty())
            continue;
        // The first filter that is not an integer ends the search before any query runs, with the
        // typed text in the message.
        bool ok = false;
        const int v = t.toInt(&ok);
        if (!ok) {
            r.erro = QStringLiteral("'%1' não é um número inteiro válido").arg(t);
            return r;
        }
        const QString c = QString::fromLatin1(n.coluna);
        // Both marks take the column name, so "id_os" gives " and os.id_os= :id_os" and the
        // parameter must be added under that same name.
        sql += QStringLiteral(" and os.%1= :%1").arg(c);
        p.add(c).setValue(v);
    }
    if (!f.placa.trimmed().isEmpty()) {
        sql += QStringLiteral(" and placa like :placa");
        // "abc1" becomes "%ABC1%" and matches anywhere in the plate. "like" is case-sensitive,
        // hence the upper case.
        p.add(QStringLiteral("placa")).setValue(QString(QLatin1Char('%') + f.placa.trimmed().toUpper() + QLatin1Char('%')));
    }
    sql += QStringLiteral(" order by os.id_os desc");
    for (const auto& l : textRows(conn, sql, p))
        r.linhas.append({rowInt(l, "id_os"), rowText(l, "nome"), rowText(l, "placa"), data(rowText(l, "data_os")),
                         data(rowText(l, "data_fechamento")), rowDecimal(l, "bruto"), rowDecimal(l, "liquido"), rowText(l, "situacao"),
                         rowInt(l, "num_pedido_consumo"), rowInt(l, "num_pedido_pecas")});
    return r;
}

// The limit counts joined rows, so an order with two invoices takes two of the 50. The unquoted
// alias Cliente is folded to lower case by PostgreSQL, which is why it is read as "cliente".
QList<LinhaConsultaOS> consultaOS(Connection& conn)
{
    QList<LinhaConsultaOS> r;
    for (const auto& l : textRows(conn, QStringLiteral("select os.id_os, data_os, c.nome as Cliente, liquido_geral,"
                                                       " os.situacao, ns.id_nf_servico as numero_nota from os"
                                                       " left join clientes as c on os.id_cliente=c.id_cliente"
                                                       " left join nf_servico as ns on ns.id_os =os.id_os"
                                                       " order by id_os desc limit 50")))
        r.append({rowInt(l, "id_os"), data(rowText(l, "data_os")), rowText(l, "cliente"), rowDecimal(l, "liquido_geral"),
                  rowText(l, "situacao"), rowText(l, "numero_nota")});
    return r;
}

} // namespace kiv::services::os
