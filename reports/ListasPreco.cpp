/*
 * Builds the SQL for two printable price lists, reads the rows and packs them with a layout name
 * into a Relatorio. listaPrecos turns a filter into one flat statement in which the chosen price,
 * the margin and the discount become computed columns, then sets the title and the visibility of
 * the stock fields. listaPrecoGrupos takes no filter and returns three row sets, two group levels
 * and the products, related by the group codes they carry.
 */
#include "reports/ListasPreco.h"

#include "platform/db/Connection.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/report/ReportError.h"

namespace kiv::reports {

using finance::relatorios::Conjunto;
using finance::relatorios::Ligacao;
using finance::relatorios::leLinhas;

Relatorio listaPrecos(platform::db::Connection& conn, const FiltroListaPreco& f)
{
    // The range is checked for a net list too, where the margin goes unused; 0 and 999 are both
    // accepted.
    if (f.margem < 0 || f.margem > 999)
        throw platform::report::ReportError(QStringLiteral("O campo Margem de Lista Bruta: informe de 0 a 999%."));
    // A column name cannot be a bound value, so the suffix is pasted into the SQL; it can only be
    // one of these three literals.
    const QString sufixo = f.preco == PrecoLista::Varejo ? QStringLiteral("varejo") : f.preco == PrecoLista::Site ? QStringLiteral("site")
                                                                                                                 : QStringLiteral("atacado");
    const QString p = QStringLiteral("coalesce(e.preco_%1, 0)").arg(sufixo);
    const QString d = QStringLiteral("coalesce(e.desconto_%1, 0)").arg(sufixo);
    // The gross price puts the margin on top of the stored one: 50 with a margin of 30 gives 50 *
    // 30 / 100 + 50 = 65. Only this form contains :margem, so the value is bound only when bruto
    // is set.
    const QString base = f.bruto ? QStringLiteral("(%1 * :margem / 100 + %1)").arg(p) : p;
    Sentenca s;
    s.linha(QStringLiteral("select p.codigo_produto, p.descricao, m.marca, e.ativo, p.local_estoque, p.aplicacao, u.abreviatura,"
                           " case when coalesce(e.estoque, 0) <= 0 then 0 else e.estoque end as estoque, e.est_minimo, e.ponto_reposicao,"));
    // The desconto column returns the reduced price, not the percentage, and 0 when there is no
    // discount. A base of 65 with a discount of 10 gives 65 - 65 * 10 / 100 = 58.5.
    s.linha(QStringLiteral(" %1 as preco, case when %2 = 0 then 0 else %1 - %1 * %2 / 100 end as desconto").arg(base, d));
    if (f.bruto)
        s.valor(QStringLiteral("margem"), f.margem);
    s.linha(QStringLiteral("from produtos as p"));
    s.linha(QStringLiteral("left join estoque as e on e.codigo = p.id_produto"));
    s.linha(QStringLiteral("left join marca as m on m.codigo = e.codigo_marca"));
    s.linha(QStringLiteral("left join unidadeprod as u on u.codigo = p.unidade_saida"));
    // Products without an estoque row drop out here despite the left join, because their ativo is
    // null.
    s.linha(QStringLiteral("where e.ativo = :ativo"));
    s.valor(QStringLiteral("ativo"), QStringLiteral("SIM"));
    // Each name serves as both the column and its placeholder. A negative code means no filter,
    // while 0 is matched like any other code.
    const std::pair<const char*, int> grupos[] = {{"codigo_grupo1", f.grupo1}, {"codigo_grupo2", f.grupo2}, {"codigo_grupo3", f.grupo3}};
    for (const auto& [coluna, valor] : grupos)
        if (valor >= 0) {
            s.linha(QStringLiteral("and p.%1 = :%1").arg(QLatin1String(coluna)));
            s.valor(QLatin1String(coluna), valor);
        }
    if (f.marca >= 0) {
        s.linha(QStringLiteral("and e.codigo_marca = :marca"));
        s.valor(QStringLiteral("marca"), f.marca);
    }
    // A null discount fails this test, in line with the coalesce to 0 above.
    if (f.ofertas)
        s.linha(QStringLiteral("and e.desconto_%1 > 0").arg(sufixo));
    // The order is one of the list's items, never the typed text.
    const QString ordem = f.ordem == QLatin1String("MARCA")            ? QStringLiteral("m.marca, p.descricao")
                          : f.ordem == QLatin1String("CODIGO_PRODUTO") ? QStringLiteral("p.codigo_produto")
                                                                       : QStringLiteral("p.descricao");
    s.linha(QStringLiteral("order by ") + ordem);

    Relatorio r;
    r.dados.modelo = QStringLiteral("frxProdutosCusto");
    r.embutido = QStringLiteral(":/relatorios/embutidos/frxProdutosCusto.fr3");
    r.dados.conjuntos << Conjunto {QStringLiteral("frxDBDataset1"), leLinhas(conn, s)};
    // The group names are printed as the filter brings them, not looked up from the codes, so the
    // caller must set both together.
    QString titulo = f.bruto ? QStringLiteral("LISTA DE PREÇO BRUTA   ") : QStringLiteral("LISTA DE PREÇO LÍQUIDA   ");
    if (f.grupo1 >= 0)
        titulo += QStringLiteral("Nivel grupo 1: ") + f.nomeGrupo1;
    if (f.grupo2 >= 0)
        titulo += QStringLiteral("  -  Nivel grupo 2: ") + f.nomeGrupo2;
    if (f.grupo3 >= 0)
        titulo += QStringLiteral("  -  Nivel grupo 3: ") + f.nomeGrupo3;
    r.dados.textos.insert(QStringLiteral("memo12"), titulo);
    r.dados.textos.insert(QStringLiteral("memo22"), f.fantasia);
    r.dados.visiveis.insert(QStringLiteral("memo2"), f.mostraEstoque);
    r.dados.visiveis.insert(QStringLiteral("memo19"), f.mostraEstoque);
    return r;
}

Relatorio listaPrecoGrupos(platform::db::Connection& conn)
{
    Sentenca g1;
    g1.linha(QStringLiteral("select codigo_grupo1, grupo1, cod_ant from nivel_grupo1 order by codigo_grupo1"));
    Sentenca g2;
    g2.linha(QStringLiteral("select codigo_grupo2, grupo2, cod_ant, codigo_grupo1 from nivel_grupo2 order by codigo_grupo2"));
    Sentenca pr;
    // The full unit description travels under the alias abreviatura. A null retail price stays
    // null here, unlike in listaPrecos.
    pr.linha(QStringLiteral("select p.codigo_produto, e.preco_varejo as preco, e.codigo_fabrica, u.descricao as abreviatura, p.descricao,"
                            " p.codigo_grupo1, p.codigo_grupo2"));
    pr.linha(QStringLiteral("from produtos as p"));
    pr.linha(QStringLiteral("left join estoque as e on e.codigo = p.id_produto"));
    pr.linha(QStringLiteral("left join unidadeprod as u on u.codigo = p.unidade_saida"));
    pr.linha(QStringLiteral("where e.ativo = :ativo"));
    pr.valor(QStringLiteral("ativo"), QStringLiteral("SIM"));
    pr.linha(QStringLiteral("order by p.codigo_produto"));
    Relatorio r;
    r.area = QStringLiteral("arquivo");
    r.dados.modelo = QStringLiteral("lista_preco");
    r.dados.conjuntos << Conjunto {QStringLiteral("frxDBDataset1"), leLinhas(conn, g1)} << Conjunto {QStringLiteral("frxDBDataset3"), leLinhas(conn, g2)}
                      << Conjunto {QStringLiteral("frxdbProdutos"), leLinhas(conn, pr)};
    return r;
}

} // namespace kiv::reports
