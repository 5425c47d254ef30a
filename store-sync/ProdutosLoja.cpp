/*
 * Builds the SQL and bound parameters for the store's product list and its sync log, and clears
 * the sent mark of stock rows. The two query builders touch no database: they return text and
 * parameters for the caller to run. Filter values travel as named parameters, while the SQL pieces
 * joined to the text are fixed in the code. Clearing atualizado_site is what brings a row back
 * into the list when it is filtered for products not yet updated.
 */
#include "store-sync/ProdutosLoja.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <stdexcept>

namespace kiv::store_sync {

ConsultaLoja consultaProdutosLoja(const FiltroProdutosLoja& f, const QDate& hoje)
{
    static const QStringList sites {QStringLiteral("SIM"), QStringLiteral("NAO"), QStringLiteral("TODOS")};
    static const QStringList locais {QStringLiteral("TODOS"), QStringLiteral("LOJA"), QStringLiteral("DEPOSITO"),
                                     QStringLiteral("OUTROS")};
    if (!sites.contains(f.site) || !locais.contains(f.localEstoque))
        throw std::invalid_argument("site or stock place outside its list");
    ConsultaLoja c;
    // Left joins keep a product that has no stock, group, brand or unit row, with nulls in those
    // columns; a condition on e.* then drops the ones without stock, as the default site "SIM"
    // does. The "where 1=1" lets each condition below begin with "and".
    c.sql = QStringLiteral("select g1.grupo1, g2.grupo2, p.*, e.*, m.marca, u.abreviatura from produtos as p"
                           " left join estoque as e on e.codigo=p.id_produto"
                           " left join nivel_grupo1 as g1 on g1.codigo_grupo1=p.codigo_grupo1"
                           " left join nivel_grupo2 as g2 on g2.codigo_grupo2=p.codigo_grupo2"
                           " left join marca as m on m.codigo=e.codigo_marca"
                           " left join unidadeprod as u on u.codigo=p.unidade_saida"
                           " where 1=1");
    const auto cond = [&c](const char* texto, const char* nome = nullptr, const QVariant& valor = {}) {
        c.sql += QLatin1Char(' ') + QLatin1String(texto);
        if (nome)
            c.params.add(QLatin1String(nome)).setValue(valor);
    };
    if (f.site != u"TODOS")
        cond("and e.site = :site", "site", f.site);
    if (f.grupo1 > 0)
        cond("and p.codigo_grupo1 = :grupo1", "grupo1", f.grupo1);
    if (f.grupo2 > 0)
        cond("and p.codigo_grupo2 = :grupo2", "grupo2", f.grupo2);
    if (f.ofertas)
        cond("and e.desconto_varejo > 0");
    if (f.localEstoque != u"TODOS")
        cond("and trim(p.local_estoque) = :local_estoque", "local_estoque", f.localEstoque);
    if (!f.codigoProduto.isEmpty()) {
        QString t = f.codigoProduto;
        // The backslash is escaped first, or the ones added before % and _ would be doubled in
        // turn. Typing A_1% binds %A\_1\%%, which finds codes containing exactly A_1%.
        t.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(QLatin1String("%"), QLatin1String("\\%"))
            .replace(QLatin1String("_"), QLatin1String("\\_"));
        cond("and p.codigo_produto like :codigo_produto escape '\\'", "codigo_produto", QString(QLatin1Char('%') + t + QLatin1Char('%')));
    }
    // Brand 0 is a filter value here, unlike group 0, so "no brand filter" has to be negative.
    if (f.codigoMarca >= 0)
        cond("and e.codigo_marca = :codigo_marca", "codigo_marca", f.codigoMarca);
    // Dates with dates; a row never sent was not sent today either.
    if (f.ignorarAtualizadosHoje)
        cond("and (e.atualizado_site is null or e.atualizado_site::date <> :data)", "data", hoje);
    if (f.somenteNaoAtualizados)
        cond("and e.atualizado_site is null");
    c.sql += QStringLiteral(" order by codigo_produto, e.codigo_marca");
    return c;
}

void marcaNaoEnviados(platform::db::Connection& conn, const QList<LinhaLoja>& linhas)
{
    // Leaving this scope before the commit, as when an update throws, undoes the rows already
    // cleared.
    platform::db::Savepoint sp(conn);
    for (const LinhaLoja& l : linhas)
        conn.execSql(QStringLiteral("update estoque set atualizado_site = null"
                                    " where codigo = :codigo and codigo_marca = :codigo_marca and atualizado_site is not null"),
                     {{QStringLiteral("codigo"), l.idProduto}, {QStringLiteral("codigo_marca"), l.codigoMarca}});
    sp.commit();
}

ConsultaLoja consultaLogSincronizacao(const QString& tipo, const QString& id)
{
    ConsultaLoja c;
    if (tipo == u"RESUMO") {
        c.sql = QStringLiteral("select date(data), tipo, status, count(*) from logs_sincronizacao ls"
                               " group by tipo, date(data), status order by date(data) desc, tipo asc, status");
        return c;
    }
    // Sorting by data itself, not by date(data), keeps several entries of one day in time order.
    c.sql = QStringLiteral("select date(data), status, erro from logs_sincronizacao"
                           " where id = :id and tipo = :tipo order by data desc");
    c.params.add(QStringLiteral("id")).setValue(id);
    c.params.add(QStringLiteral("tipo")).setValue(tipo);
    return c;
}

} // namespace kiv::store_sync
