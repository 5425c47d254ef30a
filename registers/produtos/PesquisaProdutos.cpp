#include "registers/produtos/PesquisaProdutos.h"

namespace kiv::registers::produtos {

using kiv::platform::db::Connection;
using kiv::platform::db::Params;
using kiv::platform::db::PgResult;
using kiv::platform::db::Repeat;

namespace {

// The two texts the description words are sought in; the trigram indexes are on these very
// expressions, so they must stay written exactly alike.
const QString kDescricao = QStringLiteral("coalesce(p.descricao, '')");
const QString kDescricaoAplicacao = QStringLiteral("(coalesce(p.descricao, '') || coalesce(p.aplicacao, ''))");

QString escapaLike(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            r += QLatin1Char('\\');
        r += c;
    }
    return r;
}

QString semBrancosIniciais(const QString& texto)
{
    qsizetype i = 0;
    while (i < texto.size() && texto.at(i).isSpace())
        ++i;
    return texto.mid(i);
}

QString listaInteiros(const QList<int>& valores)
{
    QStringList partes;
    partes.reserve(valores.size());
    for (int v : valores)
        partes << QString::number(v);
    return QLatin1Char('{') + partes.join(QLatin1Char(',')) + QLatin1Char('}');
}

const QString kColunas = QStringLiteral(
    "select p.id_produto, p.codigo_produto, p.descricao, p.descricao_reduzida, p.codigo_original,"
    " p.local_estoque, p.multiplo_entrada, p.tabela_sit_tributaria, p.ncm, p.largura, p.altura,"
    " p.comprimento, p.peso_liquido, p.peso_bruto, p.codigo_reduzido, p.paga_comissao, p.diametro,"
    " p.aplicacao,"
    " e.codigo_marca, e.estoque, e.est_deposito, e.estoque_oferta, e.preco_custo, e.preco_varejo,"
    " e.preco_atacado, e.custo_medio, e.codigo_fabrica, e.desconto_varejo, e.desconto_atacado,"
    " e.qtde_desconto, e.ponto_reposicao, e.markup_atacado, e.markup_varejo, e.data_ultima_compra,"
    " e.qtd_comprada, e.preco_compra, e.disposicao, e.tipo_produto, e.origem, e.tributa_ipi,"
    " e.atualizadoa, e.atualizadov, e.atualizadoc, e.atualizado_site,"
    " e.ativo, e.ativo as ativo_1, coalesce(e.est_minimo, 0) as est_minimo,"
    " e.codigo_fornec_ult_compra as codigo_fornecedor, f.fantasia as fornecedor, m.marca,"
    " ue.abreviatura as unidade_entrada, us.abreviatura as unidade_saida,"
    " icm.descricao as tabela_icm, red.descricao as tabela_red_base_calc,"
    " cf.classificacao as tabela_clas_fiscal,"
    " p.codigo_grupo1, g1.grupo1, g2.grupo2, g3.grupo3,"
    " case when e.tributa_ipi = 'SIM' then cf.saida_aliq_ipi else 0 end as ipi,"
    " round(extract(epoch from age(localtimestamp, e.atualizadov::timestamp)) / 86400) - 1"
    "   as dias_defasado_varejo,"
    " round(extract(epoch from age(localtimestamp, e.atualizadoa::timestamp)) / 86400) - 1"
    "   as dias_defasado_atacado,"
    " case when coalesce(e.desconto_varejo, 0) = 0 then 0"
    "   else e.preco_varejo - e.preco_varejo * e.desconto_varejo / 100 end as preco_liquido_varejo,"
    " case when coalesce(e.desconto_atacado, 0) = 0 then 0"
    "   else e.preco_atacado - e.preco_atacado * e.desconto_atacado / 100 end as preco_liquido_atacado,"
    " case when coalesce(e.desconto_varejo, 0) = 0 or coalesce(e.preco_custo, 0) = 0 then 0"
    "   else ((e.preco_varejo - e.preco_varejo * e.desconto_varejo / 100) / e.preco_custo - 1) * 100"
    "   end as markup_oferta_varejo,"
    " case when coalesce(e.desconto_atacado, 0) = 0 or coalesce(e.preco_custo, 0) = 0 then 0"
    "   else ((e.preco_atacado - e.preco_atacado * e.desconto_atacado / 100) / e.preco_custo - 1) * 100"
    "   end as markup_oferta_atacado,"
    " (select count(*) from produtos_imagem pi where pi.id_produto = p.id_produto) as imagens,"
    " (select n.status from nf_entrada_itens ni join nf_entrada n on n.id_nf_entrada = ni.id_nf_entrada"
    "   where ni.id_produto = p.id_produto and ni.id_marca = e.codigo_marca"
    "   order by n.id_nf_entrada desc limit 1) as status"
    " from produtos p"
    " left join estoque e on e.codigo = p.id_produto"
    " left join marca m on m.codigo = e.codigo_marca"
    " left join fornecedores f on f.codigo = e.codigo_fornec_ult_compra"
    " left join unidadeprod ue on ue.codigo = p.unidade_entrada"
    " left join unidadeprod us on us.codigo = p.unidade_saida"
    " left join icminterno icm on icm.codigo = p.tabela_icm"
    " left join reducao red on red.codigo = p.tabela_red_base_calc"
    // one classification row per NCM, so a repeated NCM cannot repeat the product
    " left join lateral (select c.classificacao, c.saida_aliq_ipi from classificacao_fiscal c"
    "   where c.classificacao = p.ncm order by c.codigo limit 1) cf on true"
    " left join nivel_grupo1 g1 on g1.codigo_grupo1 = p.codigo_grupo1"
    " left join nivel_grupo2 g2 on g2.codigo_grupo2 = p.codigo_grupo2"
    " left join nivel_grupo3 g3 on g3.codigo_grupo3 = p.codigo_grupo3");

} // namespace

OrdemPesquisa ordemPesquisa(const QString& ordemPreferencial)
{
    if (ordemPreferencial == QLatin1String("DESCRICAO"))
        return OrdemPesquisa::Descricao;
    if (ordemPreferencial == QLatin1String("COD INTERNO"))
        return OrdemPesquisa::CodInterno;
    if (ordemPreferencial == QLatin1String("MARCA"))
        return OrdemPesquisa::Marca;
    return OrdemPesquisa::Banco;
}

bool filtroVazio(const FiltroPesquisa& f)
{
    return f.codFornecedor.isEmpty() && f.codBarras.isEmpty() && f.disposicao.isEmpty() && f.produto.isEmpty()
        && f.pesquisa.isEmpty() && f.menos.isEmpty() && f.marca <= 0 && f.grupo1 <= 0 && f.grupo2 <= 0
        && f.grupo3 <= 0 && !f.promocoes && !f.semFoto && !f.semGrupo && !f.inativo;
}

QStringList palavras(const QString& texto)
{
    QStringList r;
    for (const QString& parte : texto.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString palavra = parte.trimmed();
        if (!palavra.isEmpty())
            r << palavra;
    }
    return r;
}

QString padraoContido(const QString& texto) { return QLatin1Char('%') + escapaLike(texto) + QLatin1Char('%'); }
QString padraoInicia(const QString& texto) { return escapaLike(texto) + QLatin1Char('%'); }

ComandoSql consultaPares(FiltroPares filtro, const QString& texto)
{
    ComandoSql c;
    switch (filtro) {
    case FiltroPares::CodigoBarras:
        c.sql = QStringLiteral("select distinct id_produto, id_marca from produtos_codigo_barras"
                               " where codigo_barras like :texto");
        break;
    case FiltroPares::CodigoFornecedor:
        c.sql = QStringLiteral("select distinct codigo, codigo_marca from fornec_itens_estoque"
                               " where codigo_prod_fornec like :texto");
        break;
    case FiltroPares::Disposicao:
        c.sql = QStringLiteral("select codigo, codigo_marca from estoque where disposicao like :texto");
        break;
    }
    c.params.add(QStringLiteral("texto")).setAsString(padraoContido(texto));
    return c;
}

ComandoSql consultaProdutos(const FiltroPesquisa& f, const QList<Pares>& restricoes, OrdemPesquisa ordem,
                            int limite)
{
    ComandoSql c;
    QStringList onde;
    auto param = [&c](const QString& nome, const QString& valor) -> QString {
        c.params.add(nome).setAsString(valor);
        return QLatin1Char(':') + nome;
    };
    auto inteiro = [&c](const QString& nome, int valor) -> QString {
        c.params.add(nome).setAsInteger(valor);
        return QLatin1Char(':') + nome;
    };

    onde << (f.inativo ? QStringLiteral("coalesce(e.ativo, '') in ('NAO', '')")
                       : QStringLiteral("e.ativo <> 'NAO' and e.ativo <> ''"));
    if (f.promocoes)
        onde << QStringLiteral("(e.desconto_varejo > 0 or e.desconto_atacado > 0)");
    if (f.semFoto)
        onde << QStringLiteral("not exists (select 1 from produtos_imagem sf where sf.id_produto = p.id_produto)");
    if (f.semGrupo)
        onde << QStringLiteral("(p.codigo_grupo1 is null or p.codigo_grupo2 is null)");
    for (int i = 0; i < restricoes.size(); ++i) {
        const QString n = QString::number(i);
        onde << QStringLiteral("(e.codigo, e.codigo_marca) in (select * from unnest(%1::int[], %2::int[]))")
                    .arg(param(QStringLiteral("pares_produto") + n, listaInteiros(restricoes[i].produtos)),
                         param(QStringLiteral("pares_marca") + n, listaInteiros(restricoes[i].marcas)));
    }
    if (f.grupo1 > 0)
        onde << QStringLiteral("p.codigo_grupo1 = ") + inteiro(QStringLiteral("grupo1"), f.grupo1);
    if (f.grupo2 > 0)
        onde << QStringLiteral("p.codigo_grupo2 = ") + inteiro(QStringLiteral("grupo2"), f.grupo2);
    if (f.grupo3 > 0)
        onde << QStringLiteral("p.codigo_grupo3 = ") + inteiro(QStringLiteral("grupo3"), f.grupo3);
    const QString produto = f.produto.trimmed();
    if (!produto.isEmpty()) {
        const QString v = param(QStringLiteral("produto"), f.inicia ? padraoInicia(produto) : padraoContido(produto));
        onde << QStringLiteral("(p.codigo_produto like %1 or p.diametro like %1 or p.codigo_original like %1"
                               " or e.codigo_fabrica like %1)")
                    .arg(v);
    }
    if (f.marca > 0)
        onde << QStringLiteral("e.codigo_marca = ") + inteiro(QStringLiteral("marca"), f.marca);
    if (!f.pesquisa.isEmpty()) {
        const QString texto = f.incluirAplicacao ? kDescricaoAplicacao : kDescricao;
        if (f.inicia) {
            onde << texto + QStringLiteral(" like ")
                        + param(QStringLiteral("pesquisa"), padraoInicia(semBrancosIniciais(f.pesquisa)));
        } else {
            const QStringList ps = palavras(f.pesquisa);
            for (int i = 0; i < ps.size(); ++i)
                onde << texto + QStringLiteral(" like ")
                            + param(QStringLiteral("palavra") + QString::number(i), padraoContido(ps[i]));
        }
        // the application text always takes part in the excluded words
        const QStringList menos = palavras(f.menos);
        for (int i = 0; i < menos.size(); ++i)
            onde << kDescricaoAplicacao + QStringLiteral(" not like ")
                        + param(QStringLiteral("menos") + QString::number(i), padraoContido(menos[i]));
    }

    QString ordenacao;
    switch (ordem) {
    case OrdemPesquisa::Descricao: ordenacao = QStringLiteral("p.descricao, "); break;
    case OrdemPesquisa::CodInterno: ordenacao = QStringLiteral("p.codigo_produto, "); break;
    case OrdemPesquisa::Marca: ordenacao = QStringLiteral("m.marca, "); break;
    case OrdemPesquisa::Banco: break;
    }
    c.sql = kColunas + QStringLiteral(" where ") + onde.join(QStringLiteral(" and ")) + QStringLiteral(" order by ")
          + ordenacao + QStringLiteral("p.id_produto, e.codigo_marca limit ")
          + inteiro(QStringLiteral("limite"), limite);
    return c;
}

ResultadoPesquisa pesquisaProdutos(Connection& conn, const FiltroPesquisa& f, OrdemPesquisa ordem, int limite)
{
    ResultadoPesquisa r;
    if (filtroVazio(f))
        return r;
    r.pesquisou = true;
    QList<Pares> restricoes;
    const std::pair<FiltroPares, QString> filtros[] = {{FiltroPares::CodigoBarras, f.codBarras},
                                                       {FiltroPares::CodigoFornecedor, f.codFornecedor},
                                                       {FiltroPares::Disposicao, f.disposicao}};
    for (const auto& [tipo, texto] : filtros) {
        if (texto.isEmpty())
            continue;
        const ComandoSql c = consultaPares(tipo, texto);
        const PgResult pares = conn.exec(c.sql, c.params, Repeat::IfSafe, QStringLiteral("pesquisa_produtos"));
        if (pares.rows() == 0)
            return r;
        Pares p;
        for (int i = 0; i < pares.rows(); ++i) {
            p.produtos << pares.text(i, 0).toInt();
            p.marcas << pares.text(i, 1).toInt();
        }
        restricoes << p;
    }
    const ComandoSql c = consultaProdutos(f, restricoes, ordem, limite);
    r.linhas = conn.exec(c.sql, c.params, Repeat::IfSafe, QStringLiteral("pesquisa_produtos"));
    return r;
}

void preparaIndicesPesquisa(Connection& conn)
{
    conn.execSql(QStringLiteral("create extension if not exists pg_trgm"));
    const QString indices[] = {
        QStringLiteral("create index if not exists produtos_descricao_trgm_idx on produtos"
                       " using gin ((coalesce(descricao, '')) gin_trgm_ops)"),
        QStringLiteral("create index if not exists produtos_descricao_aplicacao_trgm_idx on produtos"
                       " using gin ((coalesce(descricao, '') || coalesce(aplicacao, '')) gin_trgm_ops)"),
        QStringLiteral("create index if not exists produtos_codigo_produto_trgm_idx on produtos"
                       " using gin (codigo_produto gin_trgm_ops)"),
        QStringLiteral("create index if not exists produtos_codigo_original_trgm_idx on produtos"
                       " using gin ((codigo_original::text) gin_trgm_ops)"),
        QStringLiteral("create index if not exists produtos_codigo_barras_trgm_idx on produtos_codigo_barras"
                       " using gin (codigo_barras gin_trgm_ops)"),
        QStringLiteral("create index if not exists fornec_itens_estoque_trgm_idx on fornec_itens_estoque"
                       " using gin ((codigo_prod_fornec::text) gin_trgm_ops)"),
        QStringLiteral("create index if not exists estoque_disposicao_trgm_idx on estoque"
                       " using gin (disposicao gin_trgm_ops)"),
    };
    for (const QString& sql : indices)
        conn.execSql(sql);
}

} // namespace kiv::registers::produtos
