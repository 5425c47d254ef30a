/*
 * Answers the outgoing-invoice screen's questions with queries on the caller's connection and
 * gives back refusal texts, where an empty optional means the action may go on. Deleting is the
 * one part that writes; it asks none of the questions itself, so recusaExcluirNfSaida and
 * nfSaidaTemContasReceber are for the caller to ask before excluiNfSaida. The save check runs its
 * tests in a fixed order and stops at the first refusal, while a warning can only come out of a
 * check that passed.
 */
#include "invoicing/telas/RegrasNfSaida.h"

#include "invoicing/transmissao/RegistroEnvios.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace kiv::invoicing::telas {

using platform::db::Params;

namespace {

Params id(int idNfSaida) { return Params {{QStringLiteral("id"), idNfSaida}}; }

} // namespace

std::optional<QString> recusaNovaNfSaida(platform::db::Connection& conn)
{
    const qint64 erros = conn.selectValue(QStringLiteral("select count(*) from nf_saida_envios where status= :status"),
                                          Params {{QStringLiteral("status"), QStringLiteral("ERRO")}})
                             .toLongLong();
    if (erros >= 4)
        return QStringLiteral("Existem ") + QString::number(erros)
               + QStringLiteral(" notas com erro, corrija os erros antes de continuar");
    return std::nullopt;
}

NovaNfSaida novaNfSaida(const QString& regimeIcms, int idUsuario, const QDate& hoje)
{
    NovaNfSaida n;
    n.idUsuario = idUsuario;
    n.demi = hoje;
    // The regime is trimmed before it is compared, so " 1 " gives NAO; another value, an empty one
    // included, gives SIM.
    n.diferimento = regimeIcms.trimmed() != QLatin1String("1") ? QStringLiteral("SIM") : QStringLiteral("NAO");
    return n;
}

std::optional<QString> recusaModificarNfSaida(platform::db::Connection& conn, int idNfSaida)
{
    // The select yields a constant, so a null value can only mean that no row matched. The other
    // checks here test existence the same way.
    if (!conn.selectValue(QStringLiteral("select 1 from nf_saida_envios where id_nf_saida= :id and status='AUTORIZADA'"),
                          id(idNfSaida))
             .isNull())
        return QStringLiteral("Esse pedido já foi faturado, não é possivel editar");
    return std::nullopt;
}

std::optional<QString> recusaExcluirNfSaida(platform::db::Connection& conn, int idNfSaida)
{
    // A null or blank status counts as none: an invoice whose transmission rows were never given a
    // status can still be deleted.
    if (!conn.selectValue(QStringLiteral("select 1 from nf_saida_envios where id_nf_saida= :id"
                                         " and coalesce(trim(status), '') <> ''"),
                          id(idNfSaida))
             .isNull())
        return QStringLiteral("Essa nota não pode ser deletada");
    return std::nullopt;
}

bool nfSaidaTemContasReceber(platform::db::Connection& conn, int idNfSaida)
{
    return !conn.selectValue(QStringLiteral("select 1 from contas_receber where id_nf_saida= :id limit 1"), id(idNfSaida))
                .isNull();
}

void excluiNfSaida(platform::db::Connection& conn, int idNfSaida)
{
    // Declared outside the `if` so that an own transaction lives until the function ends. When a
    // delete throws, the commit is not reached and the guard undoes the earlier deletes; under a
    // caller's transaction that decision stays with the caller.
    std::optional<platform::db::Transaction> propria;
    if (!conn.inTransaction())
        propria.emplace(conn);
    // The invoice itself goes last, after the rows that carry its id. Table names cannot be bound
    // as parameters, so they come from this fixed list, while the id is bound.
    for (const char* tabela : {"nf_saida_itens", "nf_saida_faturas", "nf_saida_devolucao", "nf_saida_pedidos",
                               "nf_saida_modalidades", "nf_saida_envios", "nf_saida_referenciadas", "nf_saida"})
        conn.execSql(QStringLiteral("delete from %1 where id_nf_saida= :id").arg(QLatin1String(tabela)), id(idNfSaida));
    if (propria)
        propria->commit();
}

ResultadoGravacao verificaGravacaoNfSaida(platform::db::Connection& conn, const GravacaoNfSaida& g)
{
    ResultadoGravacao r;
    // Each refusal leaves through here with its text and, for the two about the order number, the
    // request to put the cursor back in that field.
    const auto recusa = [&r](const QString& texto, bool focaPedido = false) {
        r.recusa = texto;
        r.focaPedido = focaPedido;
        return r;
    };
    const QString pedido = g.pedido.trimmed();
    if (pedido.isEmpty())
        return recusa(QStringLiteral("Número do pedido não pode ser vazio"), true);
    // An order already sold on an authorised NFC-e may only be invoiced again as its referenced NF-e.
    if (transmissao::RegistroEnvios(conn).pedidoAutorizado(g.numPedido, QStringLiteral("65"))
        && g.natop.trimmed() != QLatin1String("5929") && g.natop.trimmed() != QLatin1String("6929"))
        return recusa(QStringLiteral("Este pedido gerou NFC-e\r\n\r\nA NF-e Referenciada precisa ter o \"CFOP 5.929 ou 6.929\""));
    bool numero = false;
    const qint64 n = pedido.toLongLong(&numero);
    // The combo's text decides which table the typed number is looked up in; the linked-order
    // check further down goes by the invoice's column instead.
    const bool garantia = g.tipoCombo != QLatin1String("CLIENTE");
    // Text that is not a whole number, such as "12A", or one too large leaves `numero` false and
    // the database is not asked. The inner joins also make an order without its customer, or a
    // warranty without its supplier, count as not found.
    const bool existe = numero
                        && !conn.selectValue(garantia ? QStringLiteral("select 1 from garantias g join fornecedores f"
                                                                       " on f.codigo=g.id_fornecedor where id_garantia= :id")
                                                      : QStringLiteral("select 1 from pedidos p join clientes c"
                                                                       " on c.id_cliente=p.codigo_cliente where p.num_pedido= :id"),
                                             Params {{QStringLiteral("id"), n}})
                                .isNull();
    if (!existe)
        return recusa(QStringLiteral("Pedido não encontrado"), true);
    if (g.tipoFaturamento == QLatin1String("CLIENTE")
        && conn.selectValue(QStringLiteral("select 1 from nf_saida_pedidos where id_nf_saida= :id limit 1"), id(g.idNfSaida))
               .isNull())
        return recusa(QStringLiteral("Adicione pelo menos um pedido para gravar a preparação"));
    // The state is asked for only when a plate was typed; an invoice without a vehicle passes with
    // both blank.
    if (!g.placa.trimmed().isEmpty() && g.ufVeiculo.trimmed().isEmpty())
        return recusa(QStringLiteral("Campo UF do veículo obrigatório"));
    if (!g.temModalidade || !g.temCondicao)
        return recusa(QStringLiteral("Campo modalidade obrigatório"));
    // A saved condition of 0 means there was none to differ from. Going from 3 instalments to 0
    // gives the warning; 3 to 2, or 0 to 3, gives none. A condition that is not in the table reads
    // as 0 instalments.
    if (g.condicaoNova != g.condicaoSalva && g.condicaoSalva != 0) {
        const auto parcelas = [&conn](int codigo) {
            return conn.selectValue(QStringLiteral("select coalesce(parcelas, 0) from condicaopag where codigo= :c"),
                                    Params {{QStringLiteral("c"), codigo}})
                .toDouble();
        };
        if (parcelas(g.condicaoSalva) > 0 && parcelas(g.condicaoNova) == 0)
            r.aviso = QStringLiteral("Pedido e nota com condições diferente, é preciso deletar o contas a receber manualmente");
    }
    return r;
}

} // namespace kiv::invoicing::telas
