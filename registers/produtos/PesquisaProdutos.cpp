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

// Every column of a result row, as the search selects it; the grid shows the ones the opener's layout names.
struct ColunaPesquisa {
    const char* nome;
    const char* expressao;
    const char* juncao = nullptr;   // the joined table the expression reads besides the product and the stock row
};
const ColunaPesquisa kColunasPesquisa[] = {
    {"id_produto", "p.id_produto"}, {"codigo_produto", "p.codigo_produto"}, {"descricao", "p.descricao"},
    {"descricao_reduzida", "p.descricao_reduzida"}, {"codigo_original", "p.codigo_original"},
    {"local_estoque", "p.local_estoque"}, {"multiplo_entrada", "p.multiplo_entrada"},
    {"tabela_sit_tributaria", "p.tabela_sit_tributaria"}, {"ncm", "p.ncm"}, {"largura", "p.largura"},
    {"altura", "p.altura"}, {"comprimento", "p.comprimento"}, {"peso_liquido", "p.peso_liquido"},
    {"peso_bruto", "p.peso_bruto"}, {"codigo_reduzido", "p.codigo_reduzido"}, {"paga_comissao", "p.paga_comissao"},
    {"diametro", "p.diametro"}, {"aplicacao", "p.aplicacao"},
    {"codigo_marca", "e.codigo_marca"}, {"estoque", "e.estoque"}, {"est_deposito", "e.est_deposito"},
    {"estoque_oferta", "e.estoque_oferta"}, {"preco_custo", "e.preco_custo"}, {"preco_varejo", "e.preco_varejo"},
    {"preco_atacado", "e.preco_atacado"}, {"custo_medio", "e.custo_medio"}, {"codigo_fabrica", "e.codigo_fabrica"},
    {"desconto_varejo", "e.desconto_varejo"}, {"desconto_atacado", "e.desconto_atacado"},
    {"qtde_desconto", "e.qtde_desconto"}, {"ponto_reposicao", "e.ponto_reposicao"},
    {"markup_atacado", "e.markup_atacado"}, {"markup_varejo", "e.markup_varejo"},
    {"data_ultima_compra", "e.data_ultima_compra"}, {"qtd_comprada", "e.qtd_comprada"},
    {"preco_compra", "e.preco_compra"}, {"disposicao", "e.disposicao"}, {"tipo_produto", "e.tipo_produto"},
    {"origem", "e.origem"}, {"tributa_ipi", "e.tributa_ipi"}, {"atualizadoa", "e.atualizadoa"},
    {"atualizadov", "e.atualizadov"}, {"atualizadoc", "e.atualizadoc"}, {"atualizado_site", "e.atualizado_site"},
    {"ativo", "e.ativo"}, {"ativo_1", "e.ativo"}, {"est_minimo", "coalesce(e.est_minimo, 0)"},
    {"codigo_fornecedor", "e.codigo_fornec_ult_compra"}, {"fornecedor", "f.fantasia", "f"}, {"marca", "m.marca", "m"},
    {"unidade_entrada", "ue.abreviatura", "ue"}, {"unidade_saida", "us.abreviatura", "us"},
    {"tabela_icm", "icm.descricao", "icm"},
    {"tabela_red_base_calc", "red.descricao", "red"}, {"tabela_clas_fiscal", "cf.classificacao", "cf"},
    {"codigo_grupo1", "p.codigo_grupo1"}, {"grupo1", "g1.grupo1", "g1"}, {"grupo2", "g2.grupo2", "g2"},
    {"grupo3", "g3.grupo3", "g3"},
    {"ipi", "case when e.tributa_ipi = 'SIM' then cf.saida_aliq_ipi else 0 end", "cf"},
    {"dias_defasado_varejo", "round(extract(epoch from age(localtimestamp, e.atualizadov::timestamp)) / 86400) - 1"},
    {"dias_defasado_atacado", "round(extract(epoch from age(localtimestamp, e.atualizadoa::timestamp)) / 86400) - 1"},
    {"preco_liquido_varejo", "case when coalesce(e.desconto_varejo, 0) = 0 then 0"
                             " else e.preco_varejo - e.preco_varejo * e.desconto_varejo / 100 end"},
    {"preco_liquido_atacado", "case when coalesce(e.desconto_atacado, 0) = 0 then 0"
                              " else e.preco_atacado - e.preco_atacado * e.desconto_atacado / 100 end"},
    {"markup_oferta_varejo", "case when coalesce(e.desconto_varejo, 0) = 0 or coalesce(e.preco_custo, 0) = 0 then 0"
                             " else ((e.preco_varejo - e.preco_varejo * e.desconto_varejo / 100) / e.preco_custo - 1) * 100 end"},
    {"markup_oferta_atacado", "case when coalesce(e.desconto_atacado, 0) = 0 or coalesce(e.preco_custo, 0) = 0 then 0"
                              " else ((e.preco_atacado - e.preco_atacado * e.desconto_atacado / 100) / e.preco_custo - 1) * 100 end"},
    {"imagens", "(select count(*) from produtos_imagem pi where pi.id_produto = p.id_produto)"},
    {"status", "(select n.status from nf_entrada_itens ni join nf_entrada n on n.id_nf_entrada = ni.id_nf_entrada"
               " where ni.id_produto = p.id_produto and ni.id_marca = e.codigo_marca"
               " order by n.id_nf_entrada desc limit 1)"},
};

QString colunaSql(const ColunaPesquisa& c)
{
    const QString expressao = QString::fromLatin1(c.expressao);
    const QString nome = QString::fromLatin1(c.nome);
    // a plain column keeps its own name
    return expressao.endsWith(QLatin1Char('.') + nome) ? expressao : expressao + QStringLiteral(" as ") + nome;
}

// The tables the columns read besides the product and its stock row, by the alias the columns use.
struct Juncao {
    const char* tabela;
    const char* sql;
};
const Juncao kJuncoesTabelas[] = {
    {"m", " left join marca m on m.codigo = e.codigo_marca"},
    {"f", " left join fornecedores f on f.codigo = e.codigo_fornec_ult_compra"},
    {"ue", " left join unidadeprod ue on ue.codigo = p.unidade_entrada"},
    {"us", " left join unidadeprod us on us.codigo = p.unidade_saida"},
    {"icm", " left join icminterno icm on icm.codigo = p.tabela_icm"},
    {"red", " left join reducao red on red.codigo = p.tabela_red_base_calc"},
    // one classification row per NCM, so a repeated NCM cannot repeat the product
    {"cf", " left join lateral (select c.classificacao, c.saida_aliq_ipi from classificacao_fiscal c"
           "   where c.classificacao = p.ncm order by c.codigo limit 1) cf on true"},
    {"g1", " left join nivel_grupo1 g1 on g1.codigo_grupo1 = p.codigo_grupo1"},
    {"g2", " left join nivel_grupo2 g2 on g2.codigo_grupo2 = p.codigo_grupo2"},
    {"g3", " left join nivel_grupo3 g3 on g3.codigo_grupo3 = p.codigo_grupo3"},
};

QString juncoes(const QStringList& tabelas)
{
    QString r;
    for (const Juncao& j : kJuncoesTabelas)
        if (tabelas.contains(QLatin1String(j.tabela)))
            r += QString::fromLatin1(j.sql);
    return r;
}

const QString kJuncoes = []() -> QString {
    QStringList todas;
    for (const Juncao& j : kJuncoesTabelas)
        todas << QString::fromLatin1(j.tabela);
    return QStringLiteral(" from produtos p left join estoque e on e.codigo = p.id_produto") + juncoes(todas);
}();

const QString kColunas = []() -> QString {
    QStringList partes;
    for (const ColunaPesquisa& c : kColunasPesquisa)
        partes << colunaSql(c);
    return QStringLiteral("select ") + partes.join(QStringLiteral(", ")) + kJuncoes;
}();

// The conditions of a filter: those on the product row alone and those that read its stock row too.
struct Condicoes {
    QStringList todas;     // in the order of the filters
    QStringList produto;   // those on the product row alone
    QStringList estoque;   // those that read the stock row too
    bool trigrama = false; // a contained word the trigram index serves
};

// Whether the trigram index can serve a contained word: it needs three letters or digits in a row.
bool temTrigrama(const QString& palavra)
{
    int seguidos = 0;
    for (const QChar ch : palavra) {
        seguidos = ch.isLetterOrNumber() ? seguidos + 1 : 0;
        if (seguidos == 3)
            return true;
    }
    return false;
}

// An array literal of texts, each quoted.
QString listaTextos(const QStringList& textos)
{
    QStringList partes;
    for (QString t : textos)
        partes << QLatin1Char('"') + t.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""))
                      + QLatin1Char('"');
    return QLatin1Char('{') + partes.join(QLatin1Char(',')) + QLatin1Char('}');
}

// How the contained words are written: each one its own condition, or (the search as typed) a statement
// text that varies little with them, so the session's prepared statement is reused: the words the trigram
// index serves in a few fixed numbers of conditions (the spare ones match everything), the others in one
// array; or (the search as typed through the words' table) all of them in one array no index serves, since the
// table finds the rows.
enum class Palavras { CadaUma, PoucasFormas, PelaTabela };

// Every filter of `f` as conditions; pair filters come as lists found before (`restricoes`) or, without
// them, as conditions on the stock row.
Condicoes condicoes(const FiltroPesquisa& f, const QList<Pares>* restricoes, ComandoSql& c,
                    Palavras palavrasComo = Palavras::CadaUma)
{
    Condicoes onde;
    auto deProduto = [&onde](const QString& condicao) {
        onde.todas << condicao;
        onde.produto << condicao;
    };
    auto deEstoque = [&onde](const QString& condicao) {
        onde.todas << condicao;
        onde.estoque << condicao;
    };
    auto param = [&c](const QString& nome, const QString& valor) -> QString {
        c.params.add(nome).setAsString(valor);
        return QLatin1Char(':') + nome;
    };
    auto inteiro = [&c](const QString& nome, int valor) -> QString {
        c.params.add(nome).setAsInteger(valor);
        return QLatin1Char(':') + nome;
    };

    deEstoque(f.inativo ? QStringLiteral("coalesce(e.ativo, '') in ('NAO', '')")
                        : QStringLiteral("e.ativo <> 'NAO' and e.ativo <> ''"));
    if (f.promocoes)
        deEstoque(QStringLiteral("(e.desconto_varejo > 0 or e.desconto_atacado > 0)"));
    if (f.semFoto)
        deProduto(QStringLiteral("not exists (select 1 from produtos_imagem sf where sf.id_produto = p.id_produto)"));
    if (f.semGrupo)
        deProduto(QStringLiteral("(p.codigo_grupo1 is null or p.codigo_grupo2 is null)"));
    if (restricoes) {
        for (int i = 0; i < restricoes->size(); ++i) {
            const QString n = QString::number(i);
            deEstoque(QStringLiteral("(e.codigo, e.codigo_marca) in (select * from unnest(%1::int[], %2::int[]))")
                          .arg(param(QStringLiteral("pares_produto") + n, listaInteiros(restricoes->at(i).produtos)),
                               param(QStringLiteral("pares_marca") + n, listaInteiros(restricoes->at(i).marcas))));
        }
    } else {
        // the same product-and-brand pairs the lists would hold
        if (!f.codBarras.isEmpty())
            deEstoque(QStringLiteral("exists (select 1 from produtos_codigo_barras pb where pb.id_produto = e.codigo"
                                     " and pb.id_marca = e.codigo_marca and pb.codigo_barras like %1)")
                          .arg(param(QStringLiteral("cod_barras"), padraoContido(f.codBarras))));
        if (!f.codFornecedor.isEmpty())
            deEstoque(QStringLiteral("exists (select 1 from fornec_itens_estoque pf where pf.codigo = e.codigo"
                                     " and pf.codigo_marca = e.codigo_marca and pf.codigo_prod_fornec like %1)")
                          .arg(param(QStringLiteral("cod_fornecedor"), padraoContido(f.codFornecedor))));
        if (!f.disposicao.isEmpty())
            deEstoque(QStringLiteral("e.disposicao like ") + param(QStringLiteral("disposicao"), padraoContido(f.disposicao)));
    }
    if (f.grupo1 > 0)
        deProduto(QStringLiteral("p.codigo_grupo1 = ") + inteiro(QStringLiteral("grupo1"), f.grupo1));
    if (f.grupo2 > 0)
        deProduto(QStringLiteral("p.codigo_grupo2 = ") + inteiro(QStringLiteral("grupo2"), f.grupo2));
    if (f.grupo3 > 0)
        deProduto(QStringLiteral("p.codigo_grupo3 = ") + inteiro(QStringLiteral("grupo3"), f.grupo3));
    const QString produto = f.produto.trimmed();
    if (!produto.isEmpty()) {
        const QString v = param(QStringLiteral("produto"), f.inicia ? padraoInicia(produto) : padraoContido(produto));
        deEstoque(QStringLiteral("(p.codigo_produto like %1 or p.diametro like %1 or p.codigo_original like %1"
                                 " or e.codigo_fabrica like %1)")
                      .arg(v));
    }
    if (f.marca > 0)
        deEstoque(QStringLiteral("e.codigo_marca = ") + inteiro(QStringLiteral("marca"), f.marca));
    if (!f.pesquisa.isEmpty()) {
        const QString texto = f.incluirAplicacao ? kDescricaoAplicacao : kDescricao;
        if (f.inicia) {
            const QString v = param(QStringLiteral("pesquisa"), padraoInicia(semBrancosIniciais(f.pesquisa)));
            deProduto(texto + QStringLiteral(" like ") + v);
        } else if (palavrasComo == Palavras::CadaUma) {
            const QStringList ps = palavras(f.pesquisa);
            for (int i = 0; i < ps.size(); ++i)
                deProduto(texto + QStringLiteral(" like ")
                          + param(QStringLiteral("palavra") + QString::number(i), padraoContido(ps[i])));
        } else if (palavrasComo == Palavras::PelaTabela) {
            QStringList todas;
            for (const QString& p : palavras(f.pesquisa))
                todas << padraoContido(p);
            deProduto(texto + QStringLiteral(" || '' like all (cast(") + param(QStringLiteral("palavras"), listaTextos(todas))
                      + QStringLiteral(" as text[]))"));
        } else {
            QStringList comIndice, semIndice;
            for (const QString& p : palavras(f.pesquisa))
                (temTrigrama(p) ? comIndice : semIndice) << padraoContido(p);
            // with no word the index serves, no index condition: one matching everything reads the whole index
            qsizetype n = comIndice.size();
            for (const qsizetype forma : {1, 2, 4, 8})
                if (n > 0 && n < forma) {
                    n = forma;
                    break;
                }
            onde.trigrama = n > 0;
            for (qsizetype i = 0; i < n; ++i)
                deProduto(texto + QStringLiteral(" like ")
                          + param(QStringLiteral("palavra") + QString::number(i),
                                  i < comIndice.size() ? comIndice[i] : QStringLiteral("%")));
            // not the trigram index's expression: a word it cannot serve would make it read every entry
            deProduto(texto + QStringLiteral(" || '' like all (cast(")
                      + param(QStringLiteral("palavras_curtas"), listaTextos(semIndice)) + QStringLiteral(" as text[]))"));
        }
        // the application text always takes part in the excluded words
        const QStringList menos = palavras(f.menos);
        for (int i = 0; i < menos.size(); ++i)
            deProduto(kDescricaoAplicacao + QStringLiteral(" not like ")
                          + param(QStringLiteral("menos") + QString::number(i), padraoContido(menos[i])));
    }
    return onde;
}

// How many rows of the order's index a typed search looks at first. A text with a word the trigram index serves has
// quick ways to rows that lie further on; one without (words of one or two letters, common in names) is mostly found
// here, where the words' table would read the rows of the thousands of words holding its letters.
constexpr int kJanelaIndice = 500;
constexpr int kJanelaSemTrigrama = 4000;

QString ordenacao(OrdemPesquisa ordem, const QString& p, const QString& e, const QString& m)
{
    QString r;
    switch (ordem) {
    case OrdemPesquisa::Descricao: r = p + QStringLiteral("descricao, "); break;
    case OrdemPesquisa::CodInterno: r = p + QStringLiteral("codigo_produto, "); break;
    case OrdemPesquisa::Marca: r = m + QStringLiteral("marca, "); break;
    case OrdemPesquisa::Banco: break;
    }
    return r + p + QStringLiteral("id_produto, ") + e + QStringLiteral("codigo_marca");
}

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
    const QStringList onde = condicoes(f, &restricoes, c).todas;
    c.params.add(QStringLiteral("limite")).setAsInteger(limite);
    c.sql = kColunas + QStringLiteral(" where ") + onde.join(QStringLiteral(" and ")) + QStringLiteral(" order by ")
          + ordenacao(ordem, QStringLiteral("p."), QStringLiteral("e."), QStringLiteral("m."))
          + QStringLiteral(" limit :limite");
    return c;
}

ComandoSql consultaTela(const FiltroPesquisa& f, OrdemPesquisa ordem, const QStringList& colunas, int linhas,
                        const std::optional<InicioTela>& inicio)
{
    // The row's keys and what the opener and the window read, the columns named, and what colours the rows.
    QStringList nomes = {QStringLiteral("id_produto"), QStringLiteral("codigo_marca"), QStringLiteral("codigo_produto"),
                         QStringLiteral("descricao"),  QStringLiteral("marca"),        QStringLiteral("aplicacao"),
                         QStringLiteral("estoque"),    QStringLiteral("est_minimo")};
    for (const QString& n : colunas)
        if (!nomes.contains(n.trimmed().toLower()))
            nomes << n.trimmed().toLower();
    QStringList partes;
    QStringList tabelas = {QStringLiteral("m")};
    for (const ColunaPesquisa& c : kColunasPesquisa) {
        const QString nome = QString::fromLatin1(c.nome);
        // the photo count and the purchase status are read for the rows shown only
        if (!nomes.contains(nome) || nome == QLatin1String("imagens") || nome == QLatin1String("status"))
            continue;
        partes << colunaSql(c);
        if (c.juncao)
            tabelas << QString::fromLatin1(c.juncao);
    }
    ComandoSql c;
    // In the description's order the words' table gives a word's rows in order, led by the one word the trigram
    // index serves (or, with none, the longest word). Two or more such words are read by the trigram indexes, whose
    // intersection is small where a single common word (the table then reads many of its rows) is not.
    QString guia;
    if (ordem == OrdemPesquisa::Descricao && !f.inicia) {
        int comTrigrama = 0;
        for (const QString& p : palavras(f.pesquisa)) {
            const bool trigrama = temTrigrama(p);
            if (trigrama && comTrigrama++ == 0)
                guia = p;
            else if (comTrigrama == 0 && p.size() > guia.size())
                guia = p;
        }
        if (comTrigrama > 1)
            guia.clear();
    }
    const Condicoes onde = condicoes(f, nullptr, c, guia.isEmpty() ? Palavras::PoucasFormas : Palavras::PelaTabela);
    c.params.add(QStringLiteral("linhas")).setAsInteger(linhas);
    const QString ordenacaoTela = ordenacao(ordem, QStringLiteral("p."), QStringLiteral("e."), QStringLiteral("m."));
    QString chaves;
    if (ordem == OrdemPesquisa::Marca) {
        chaves = QStringLiteral("k as (select p.id_produto, e.codigo_marca from produtos p"
                                " left join estoque e on e.codigo = p.id_produto left join marca m on m.codigo = e.codigo_marca"
                                " where ")
               + onde.todas.join(QStringLiteral(" and ")) + QStringLiteral(" order by ") + ordenacaoTela
               + QStringLiteral(" limit :linhas)");
    } else {
        // A screen of rows is looked for first among the first rows of the order's index (from where the text
        // typed so far began, read in the order with its id so the reading stops there), where a common word
        // finds it at once. Otherwise, in the description's order, the words' table gives each word's rows in that
        // order; in the others the products matching the text are found by the trigram indexes and sorted by an
        // expression in the same order that the plain index cannot give, and the stock rows are read one product
        // at a time in that order until the screen is full.
        const QString coluna = ordem == OrdemPesquisa::Descricao    ? QStringLiteral("descricao")
                             : ordem == OrdemPesquisa::CodInterno ? QStringLiteral("codigo_produto")
                                                                  : QStringLiteral("id_produto");
        // Without a word the trigram index serves, the order's own index is read in order until the screen is full:
        // short words match many names, so the rows come soon, where sorting every match would read them all.
        const QString mesmaOrdem = (ordem == OrdemPesquisa::Banco ? QStringLiteral("p.id_produto") : QStringLiteral("p.") + coluna)
                                 + (!onde.trigrama ? QString() : ordem == OrdemPesquisa::Banco ? QStringLiteral(" + 0") : QStringLiteral(" || ''"));
        // Rows before the first one of a text this one continues cannot match.
        QString desde = QStringLiteral("%1 is not null").arg(coluna);
        QString depois;
        if (inicio && ordem == OrdemPesquisa::Banco) {
            c.params.add(QStringLiteral("inicio_id")).setAsInteger(inicio->idProduto);
            desde = QStringLiteral("id_produto >= :inicio_id");
            depois = QStringLiteral(" and p.id_produto >= :inicio_id");
        } else if (inicio && !inicio->valor.isNull()) {
            c.params.add(QStringLiteral("inicio")).setAsString(inicio->valor.toString());
            c.params.add(QStringLiteral("inicio_id")).setAsInteger(inicio->idProduto);
            desde = QStringLiteral("(%1, id_produto) >= (:inicio, :inicio_id)").arg(coluna);
            depois = QStringLiteral(" and p.%1 >= :inicio and (p.%1 > :inicio or p.id_produto >= :inicio_id)").arg(coluna);
        }
        const QString ordemJanela = ordem == OrdemPesquisa::Banco ? coluna : coluna + QStringLiteral(", id_produto");
        bool semTrigrama = ordem == OrdemPesquisa::Descricao && !f.inicia && !f.pesquisa.trimmed().isEmpty();
        for (const QString& p : palavras(f.pesquisa))
            semTrigrama = semTrigrama && !temTrigrama(p);
        // the window's size is written out, so a prepared plan knows how few rows it reads
        chaves = QStringLiteral("a as materialized (select p.id_produto, e.codigo_marca from"
                                " (select * from produtos where %1 order by %2 limit %3) p"
                                " left join estoque e on e.codigo = p.id_produto where ")
                     .arg(desde, ordemJanela)
                     .arg(semTrigrama ? kJanelaSemTrigrama : kJanelaIndice)
               + onde.todas.join(QStringLiteral(" and ")) + QStringLiteral(" order by ") + ordenacaoTela
               + QStringLiteral(" limit :linhas),");
        // Whether the triggers keep the words' table: without them (a structure step not run to its end, triggers
        // turned off) the table cannot be trusted and the statement below it serves.
        const QString tabelaMantida = QStringLiteral(
            "(select count(*) from pg_catalog.pg_trigger g where g.tgrelid = 'produtos'::regclass"
            " and g.tgname like 'produtos\\_palavras\\_%' and g.tgenabled <> 'D')");
        if (!guia.isEmpty()) {
            // The first rows of each word the guide lies in, read from the words' table in the description's order,
            // each checked against the whole filter; the first of them all are the screen.
            c.params.add(QStringLiteral("guia")).setAsString(padraoContido(guia));
            // a guide the trigram index cannot serve finds its words by two of its characters
            c.params.add(QStringLiteral("guia_par")).setAsString(temTrigrama(guia) ? QString() : guia.left(2));
            chaves += QStringLiteral(
                " bp as materialized (select distinct x.id_produto, x.codigo_marca, x.ordem_tela"
                " from produtos_vocabulario_contendo(:guia, :guia_par) v(palavra)"
                " cross join lateral (select p.id_produto, e.codigo_marca, pp.descricao as ordem_tela from produtos_palavras pp"
                "  join produtos p on p.id_produto = pp.id_produto left join estoque e on e.codigo = p.id_produto"
                "  where pp.palavra = v.palavra");
            if (inicio && !inicio->valor.isNull())
                chaves += QStringLiteral(" and (pp.descricao, pp.id_produto) >= (:inicio, :inicio_id)");
            // the words are in the description the table holds unless the application takes part
            if (!f.incluirAplicacao)
                chaves += QStringLiteral(" and coalesce(pp.descricao, '') like all (cast(:palavras as text[]))");
            chaves += QStringLiteral(" and ") + onde.todas.join(QStringLiteral(" and "))
                    + QStringLiteral("  order by pp.descricao, pp.id_produto, e.codigo_marca limit :linhas) x"
                                     " where (select count(*) from a) < :linhas and ")
                    + tabelaMantida
                    + QStringLiteral(" = 4 order by x.ordem_tela, x.id_produto, x.codigo_marca limit :linhas),");
        }
        chaves += QStringLiteral(" b as materialized (select p.id_produto, e.codigo_marca from"
                                " (select p.id_produto, p.codigo_produto, p.diametro, p.codigo_original, %1 as ordem_tela"
                                "  from produtos p where (select count(*) from a) < :linhas%2")
                     .arg(mesmaOrdem, depois);
        if (!guia.isEmpty())
            chaves += QStringLiteral(" and ") + tabelaMantida + QStringLiteral(" < 4");
        for (const QString& condicao : onde.produto)
            chaves += QStringLiteral(" and ") + condicao;
        // Each product's stock rows come in the brand's order, so the products' order is the screen's and the stock rows
        // are read only until the screen is full (a sort by the brand too would read them for every match first).
        chaves += QStringLiteral("  order by ordem_tela, p.id_produto offset 0) p"
                                 " left join lateral (select e.* from estoque e where e.codigo = p.id_produto"
                                 "  order by e.codigo_marca offset 0) e on true");
        if (!onde.estoque.isEmpty())
            chaves += QStringLiteral(" where ") + onde.estoque.join(QStringLiteral(" and "));
        chaves += QStringLiteral(" order by p.ordem_tela, p.id_produto limit :linhas),"
                                 // b is not read, so not run, when a holds a screen
                                 " k as (select id_produto, codigo_marca from a where (select count(*) from a) = :linhas"
                                 " union all select id_produto, codigo_marca from b where (select count(*) from a) < :linhas");
        if (!guia.isEmpty())
            chaves += QStringLiteral(" union all select id_produto, codigo_marca from bp where (select count(*) from a) < :linhas");
        chaves += QLatin1Char(')');
    }
    c.sql = QStringLiteral("with ") + chaves + QStringLiteral(" select ") + partes.join(QStringLiteral(", "))
          + QStringLiteral(", coalesce(im.imagens, 0) as imagens, st.status from k join produtos p on p.id_produto = k.id_produto"
                           " left join estoque e on e.codigo = k.id_produto and e.codigo_marca = k.codigo_marca")
          + juncoes(tabelas)
          + QStringLiteral(" left join (select pi.id_produto, count(*) as imagens from produtos_imagem pi"
                           "  where pi.id_produto in (select id_produto from k) group by pi.id_produto) im"
                           "  on im.id_produto = k.id_produto"
                           " left join (select distinct on (ni.id_produto, ni.id_marca) ni.id_produto, ni.id_marca, n.status"
                           "  from nf_entrada_itens ni join nf_entrada n on n.id_nf_entrada = ni.id_nf_entrada"
                           "  where (ni.id_produto, ni.id_marca) in (select id_produto, codigo_marca from k)"
                           "  order by ni.id_produto, ni.id_marca, n.id_nf_entrada desc) st"
                           "  on st.id_produto = k.id_produto and st.id_marca = k.codigo_marca"
                           " order by ")
          + ordenacaoTela;
    return c;
}

bool continuaTexto(const FiltroPesquisa& antes, const FiltroPesquisa& agora)
{
    FiltroPesquisa resto = antes;
    resto.pesquisa = agora.pesquisa;
    return agora.pesquisa.startsWith(antes.pesquisa) && resto == agora;
}

ComandoSql consultaLinha(int idProduto, const QVariant& codigoMarca)
{
    ComandoSql c;
    c.params.add(QStringLiteral("produto")).setAsInteger(idProduto);
    c.params.add(QStringLiteral("marca")).setValue(codigoMarca);
    c.sql = kColunas
          + QStringLiteral(" where p.id_produto = :produto and e.codigo_marca is not distinct from cast(:marca as integer)"
                           " limit 1");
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

} // namespace kiv::registers::produtos
