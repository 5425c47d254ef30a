/*
 * Runs four queries while the object is being constructed and keeps each result as an in-memory
 * data source. monta then picks a template and binds those sources to it under the dataset names
 * the template knows. The code here queries the database only in the constructor, so every print
 * from one object shows the data as first read. monta hands over the addresses of the members, so
 * keep the object alive and in place while a report made from it is in use.
 */
#include "sales/ImpressaoPedido.h"

#include "platform/db/Connection.h"
#include "platform/db/ResultRows.h"
#include "platform/decimal/Decimal.h"
#include "platform/report/TemplateLocator.h"
#include "platform/report/DadosResultado.h"

#include <QSet>

namespace kiv::sales {

using platform::db::Params;
using platform::db::PgResult;
using platform::db::Repeat;
using platform::report::MemoryDataSource;

namespace {

MemoryDataSource fonte(const PgResult& r) { return platform::report::dadosDoResultado(r); }

// Binds the one parameter, `:n`, that the order queries share. The callers pass only selects,
// which change nothing, so running one twice does no harm.
PgResult consulta(platform::db::Connection& conn, const QString& sql, int num)
{
    Params p;
    p.add(QStringLiteral("n")).setValue(num);
    return conn.exec(sql, p, Repeat::IfSafe);
}

} // namespace

// The order is left-joined to its look-up tables, so a missing client, seller or carrier leaves
// null columns instead of losing the order. The two cash subselects take the entry with the lowest
// id_caixa; a plain join would repeat the order row for each entry. Items need a product row, and
// are kept only while something is still held: 10 sold with 3 returned leaves 7 and prints, 10
// with 10 returned is dropped, and a null quantity counts as 0.
ImpressaoPedido::ImpressaoPedido(platform::db::Connection& conn, int numPedido)
    : pedido(fonte(consulta(
          conn,
          QStringLiteral("select p.*, c.*, v.nome as nome_vendedor, m.descricao as nome_modalidade,"
                         " s.descricao as nome_segmento, cp.descricao as nome_condicao,"
                         " r.razao_social as nome_representante, t.razao_social as nome_transportadora,"
                         " c.fantasia as clentei_fantasia, c.nome as cliente_nome,"
                         " (select cx.total_recebido from caixa cx where cx.num_pedido = p.num_pedido"
                         "  order by cx.id_caixa limit 1) as recebido,"
                         " (select cx.troco from caixa cx where cx.num_pedido = p.num_pedido"
                         "  order by cx.id_caixa limit 1) as troco"
                         " from pedidos p left join clientes c on c.id_cliente = p.codigo_cliente"
                         " left join vendedores v on v.codigo = p.codigo_vendedor"
                         " left join modalidadepag m on m.codigo = p.codigo_modalidade"
                         " left join segmercado s on s.codigo = c.segmento"
                         " left join condicaopag cp on cp.codigo = p.codigo_cond_pag"
                         " left join representacoes r on r.codigo = p.codigo_representante"
                         " left join transportadoras t on t.codigo = p.codigo_transportadora"
                         " where p.num_pedido = :n"),
          numPedido))),
      itens(fonte(consulta(
          conn,
          QStringLiteral("select pr.*, i.*, e.*, ma.*, u.abreviatura from itens_pedido i"
                         " join produtos pr on pr.id_produto = i.id_produto"
                         " left join estoque e on e.codigo = i.id_produto and e.codigo_marca = i.codigo_marca"
                         " left join marca ma on ma.codigo = i.codigo_marca"
                         " left join unidadeprod u on u.codigo = pr.unidade_saida"
                         " where i.num_pedido = :n"
                         " and coalesce(i.quantidade, 0) - coalesce(i.quantidade_devolvida, 0) > 0"
                         " order by i.item_pedido"),
          numPedido))),
      receber(fonte(consulta(conn,
                             QStringLiteral("select * from contas_receber where num_pedido = :n order by titulo"),
                             numPedido))),
      empresa(fonte(consulta(conn, QStringLiteral("select * from empresa limit 1"), numPedido)))
{
}

platform::report::Report ImpressaoPedido::monta(const QString& pastaBase) const
{
    const platform::report::TemplateLocator locator(pastaBase);
    // The template is looked up on each call and the choice is not stored in the object, so the
    // same data can be printed from different base folders.
    auto report = platform::report::Report::fromFile(
        locator.choose(QStringLiteral("relatorios/personalizados/pedido.fr3"), QStringLiteral("relatorios/atendimento/pedido.fr3")));
    // These names are the keys between code and templates: renaming one here means renaming it in
    // both the custom and the standard template.
    report.setDataSource(QStringLiteral("frxDBImpressao_pedido"), &pedido);
    report.setDataSource(QStringLiteral("frxDBRel_Itens"), &itens);
    report.setDataSource(QStringLiteral("frxDBImpressao_Pedido_CR"), &receber);
    report.setDataSource(QStringLiteral("frxDBEmpresa"), &empresa);
    return report;
}

} // namespace kiv::sales
