// The stock reports' rows and variables on a fixed catalogue, and where their layouts are read from.
#include "registers/estoque/tests/BancoEstoque.h"

#include "platform/report/MemoryDataSource.h"
#include "registers/estoque/RelatoriosEstoque.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kiv::registers::estoque::testing {
namespace {

using kiv::platform::report::MemoryDataSource;

// Column `campo` of every row, "|"-joined.
QString coluna(const DadosRelatorio& d, const char* campo)
{
    // The column is found by name, so the tests do not depend on the order in which a report lays
    // out its fields.
    const int c = d.dados->fieldNames().indexOf(QLatin1String(campo));
    EXPECT_GE(c, 0) << campo;
    QStringList out;
    for (int i = 0; i < d.dados->rowCount(); ++i) {
        const QVariant v = d.dados->value(i, c);
        // A Decimal inside a QVariant is a custom type, which QVariant::toString cannot be relied
        // on to convert, so it is unpacked first.
        QString t = v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().toString() : v.toString();
        // Decimals without their trailing zeros: 3.0000 reads 3.
        if (v.metaType() == QMetaType::fromType<Decimal>() && t.contains(QLatin1Char('.'))) {
            // Zeros are cut only from text that has a point, otherwise 20 would become 2. For
            // 3.0000 the loop stops at "3." and the point goes next.
            while (t.endsWith(QLatin1Char('0')))
                t.chop(1);
            if (t.endsWith(QLatin1Char('.')))
                t.chop(1);
        }
        // Empty cells are kept as empty parts, so the number of bars still shows the number of
        // rows: "|F-77|" is three rows with only the middle one filled.
        out << t;
    }
    return out.join(QLatin1Char('|'));
}

// A catalogue of three products that the expected strings below are worked out from. B1 has two
// stock rows, 4 under brand 1 and -1 under brand 2; A2 has one at 0 and C3 one at 2. B1 and A2
// belong to first-level groups 1 and 2, while C3 is given none.
class Relatorios : public BancoEstoque {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, as the inserts and the company lookup below use its
        // connection.
        BancoEstoque::SetUp();
        sql("insert into nivel_grupo2 (codigo_grupo2, grupo2, codigo_grupo1) values (1, 'AR', 1)");
        produto(1, "B1", "FILTRO DE AR COM DESCRICAO MUITO LONGA PARA CABER", {{1, "4"}, {2, "-1"}}, 1);
        produto(2, "A2", "OLEO", {{1, "0"}}, 2);
        produto(3, "C3", "VELA", {{1, "2"}});
        // C3 becomes inactive, A2 gets a cost of its own, and only brand 1 of B1 gets a supplier
        // code. The word GOL is put in the application text alone, which the two-word search below
        // depends on.
        sql("update produtos set codigo_grupo2 = 1, aplicacao = 'MOTOR GOL' where id_produto = 1;"
            "update estoque set ativo = 'NAO' where codigo = 3;"
            "update estoque set preco_custo = 3, custo_medio = 2 where codigo = 2;"
            "insert into fornec_itens_estoque (codigo, codigo_marca, codigo_fornecedor, codigo_prod_fornec)"
            " values (1, 1, 1, 'F-77')");
        empresa = leEmpresaRelatorio(*m_conn);
    }
    EmpresaRelatorio empresa;
};

TEST_F(Relatorios, PosicaoFisicoFinanceira)
{
    // An untouched filter takes active stock rows ordered by code, one line per product and brand,
    // so B1 appears twice.
    FiltroPosicao f;
    auto d = relatorioPosicao(*m_conn, f, empresa);
    EXPECT_EQ(d.alias, QStringLiteral("frxDBPosicao_Estoque"));
    EXPECT_EQ(d.modelo, QStringLiteral("rel_posicao_estoque.fr3"));
    EXPECT_EQ(coluna(d, "codigo"), QStringLiteral("A2|B1|B1"));   // inactive C3 left out
    // Section 1 is the second row, the first B1. Its description is cut to 40 characters, ending
    // at the P of PARA.
    EXPECT_EQ(coluna(d, "descricao").section(QLatin1Char('|'), 1, 1), QStringLiteral("FILTRO DE AR COM DESCRICAO MUITO LONGA P"));
    EXPECT_EQ(d.textos.value(QStringLiteral("memo5")), QStringLiteral("LOJA KIV"));
    EXPECT_EQ(d.textos.value(QStringLiteral("memo12")),
              QStringLiteral("RELAÇÃO DA POSIÇÃO FISICA-FINANCEIRA DO ESTOQUE          ORDEM: CODIGO"));
    EXPECT_EQ(d.formatos.value(QStringLiteral("SysMemo8")), QStringLiteral("%2.3n"));
    EXPECT_EQ(d.formatos.value(QStringLiteral("memo43")), QStringLiteral("%2.2n"));

    struct Caso {
        const char* nome;
        std::function<void(FiltroPosicao&)> ajusta;
        const char* campo;
        const char* esperado;
    };
    // Each case changes one setting of a fresh filter and looks at one column. In the two-word
    // case FILTRO is found in the description and GOL only in the application, so both texts are
    // searched, and the extra blanks do no harm.
    const Caso casos[] = {
        {"SEM ESTOQUE inclui negativo", [](FiltroPosicao& x) { x.mostrar = QStringLiteral("SEM ESTOQUE"); }, "qtde", "0|-1"},
        {"COM ESTOQUE", [](FiltroPosicao& x) { x.mostrar = QStringLiteral("COM ESTOQUE"); }, "codigo", "B1"},
        {"FORNECEDOR: codigo do fornecedor ou vazio", [](FiltroPosicao& x) { x.codigoUsado = QStringLiteral("FORNECEDOR"); },
         "codigo", "|F-77|"},
        {"Contido, duas palavras em qualquer ordem com brancos",
         [](FiltroPosicao& x) { x.descricao = QStringLiteral("  GOL   FILTRO "); }, "codigo", "B1|B1"},
        {"Inicia exige o texto como digitado", [](FiltroPosicao& x) {
             // With inicia set the text must match from the first character. The leading blank is
             // not trimmed, so no description qualifies and the report has no rows.
             x.descricao = QStringLiteral(" FILTRO");
             x.inicia = true;
         }, "codigo", ""},
        {"ordem por descricao", [](FiltroPosicao& x) { x.ordem = QStringLiteral("DESCRICAO"); }, "codigo", "B1|B1|A2"},
        {"grupo", [](FiltroPosicao& x) { x.grupos.grupo1 = 2; }, "codigo", "A2"},
    };
    for (const auto& c : casos) {
        FiltroPosicao x;
        c.ajusta(x);
        EXPECT_EQ(coluna(relatorioPosicao(*m_conn, x, empresa), c.campo), QLatin1String(c.esperado)) << c.nome;
    }

    FiltroPosicao lev;
    lev.tipo = TipoPosicao::LevantamentoFisico;
    // Groups are given by level, and 0 leaves a level open. The two memos carry the same names but
    // only memo7 puts a dash between them.
    lev.grupos = {1, 1, 0};
    const auto l = relatorioPosicao(*m_conn, lev, empresa);
    EXPECT_EQ(l.alias, QStringLiteral("frxDBRelatorios"));
    EXPECT_EQ(l.textos.value(QStringLiteral("memo7")), QStringLiteral("Nivel grupo 1: FILTROS  -  Nivel grupo 2: AR"));
    EXPECT_EQ(l.textos.value(QStringLiteral("memo14")), QStringLiteral("Nivel grupo 1: FILTROS Nivel grupo 2: AR"));
    // With the groups cleared the physical count lists every stock row, the inactive C3 included,
    // unlike the position report above.
    lev.grupos = {};
    EXPECT_EQ(coluna(relatorioPosicao(*m_conn, lev, empresa), "codigo_produto"), QStringLiteral("A2|B1|B1|C3"));
}

TEST_F(Relatorios, ListaPorGrupos)
{
    // The list nests three levels, indenting the second by 10 blanks and the third by 15. A level
    // without a group gets a SEM GRUPO line of its own.
    FiltroPosicao f;
    f.tipo = TipoPosicao::ListarPorGrupos;
    const auto d = relatorioPosicao(*m_conn, f, empresa);
    EXPECT_EQ(d.alias, QStringLiteral("frxDBPosicao_Grupos"));
    // Sums of unit costs, not values: FILTROS has two stock rows at cost 10.
    EXPECT_EQ(coluna(d, "grupo"), QStringLiteral("FILTROS|          AR|               SEM GRUPO 3|OLEOS|          SEM GRUPO 2|"
                                                 "               SEM GRUPO 3|SEM GRUPO|          SEM GRUPO 2|"
                                                 "               SEM GRUPO 3"));
    // The total is 10 + 10 = 20. Weighting by stock would give 4 × 10 - 1 × 10 = 30. The column is
    // already formatted text, so the comma and both zeros survive coluna.
    EXPECT_EQ(coluna(d, "preco_custo_total").section(QLatin1Char('|'), 0, 0), QStringLiteral("20,00"));
}

TEST_F(Relatorios, FichaDeMovimento)
{
    // Brand 1 receives 5 and then gives out 2, brand 2 receives 1. The balances come from these
    // movements, not from the stock rows, which hold 4 and -1.
    sql("insert into estoque_movimentacao (id_produto, codigo_marca, qtde, codigo_movimento_estoque, preco, preco_custo, data, hora)"
        " values (1, 1, 5, '4890', 0, 7, '2026-12-01', '10:00'), (1, 1, 2, '5152', 20, 7.5, '2026-12-02', '09:00'),"
        " (1, 2, 1, '1102', 8, 8, '2026-12-03', '08:00')");
    FiltroFicha f;
    f.codigoProduto = QStringLiteral("B1");
    f.inicio = QDate(2026, 12, 1);
    f.fim = QDate(2027, 1, 31);
    const auto d = relatorioFichaMovimento(*m_conn, f, empresa);
    // Each brand starts with a head line carrying the code, followed by its movements with the
    // code left empty.
    EXPECT_EQ(coluna(d, "codigo"), QStringLiteral("B1|||B1|"));
    // Head lines show the closing balance: 5 - 2 = 3 for brand 1 and 1 for brand 2. The other
    // figures are the movement quantities, unsigned.
    EXPECT_EQ(coluna(d, "qtd"), QStringLiteral("3|5|2|1|1"));
    // The running balance is filled on movement lines only: 5, then 5 - 2 = 3, and it starts again
    // at 1 for the next brand.
    EXPECT_EQ(coluna(d, "qtd_parc"), QStringLiteral("|5|3||1"));
    // The head price is the cost stored with the brand's latest movement, 7.5, rather than the
    // first cost 7 or the selling price 20.
    EXPECT_EQ(coluna(d, "preco").section(QLatin1Char('|'), 0, 0), QStringLiteral("7.5"));
    EXPECT_EQ(coluna(d, "descricao").section(QLatin1Char('|'), 1, 1), QStringLiteral("01/12/2026   4890 ACERTO ENTRADA"));
    EXPECT_EQ(d.textos.value(QStringLiteral("memo12")),
              QStringLiteral("FICHA DE MOVIMENTAÇÃO DOS PRODUTOS - PERIODO: 01/12/2026 A 31/01/2027"));
    // Without stock rows: one head line at zero.
    f.codigoProduto = QStringLiteral("ZZ");
    sql("insert into produtos (id_produto, codigo_produto, descricao) values (9, 'ZZ', 'SEM ESTOQUE')");
    const auto z = relatorioFichaMovimento(*m_conn, f, empresa);
    // The match also proves there is a single row, since a second one would add a bar to either
    // half.
    EXPECT_EQ(coluna(z, "qtd") + QLatin1Char('/') + coluna(z, "preco_total"), QStringLiteral("0/0"));
}

TEST_F(Relatorios, AvaliacaoEMovimentos)
{
    // Only B1's 4 units count: the -1 does not reduce them and the inactive C3 is left out. At
    // cost 10 they are worth 40, and at a retail price of 15 they are worth 60.
    const auto a = avaliaEstoque(*m_conn, {}, 0, 0);
    EXPECT_FALSE(a.vazio);
    EXPECT_EQ(a.estoque, Decimal(4));
    EXPECT_EQ(a.precoCusto, Decimal(40));
    EXPECT_EQ(a.precoVarejo, Decimal(60));
    // Zero as the last argument sets no condition. A value that matches nothing reports vazio, so
    // the caller can tell "no rows" from a total of zero.
    EXPECT_TRUE(avaliaEstoque(*m_conn, {}, 0, 9).vazio);
    EXPECT_EQ(avaliaEstoque(*m_conn, {}, 0, 1).estoque, Decimal(4));

    // Of these six, 5910 and 1152 are left out for their codes and the last 5102 for its date,
    // which leaves 4, 10 and 3.
    sql("insert into estoque_movimentacao (id_produto, codigo_marca, qtde, codigo_movimento_estoque, preco, data) values"
        " (1, 1, 1, '5102', 10, '2026-12-05'), (1, 1, 1, '1102', 4, '2026-12-05'), (1, 1, 1, '5405', 3, '2026-12-06'),"
        " (1, 1, 1, '5910', 9, '2026-12-06'), (1, 1, 1, '1152', 9, '2026-12-06'), (1, 1, 1, '5102', 1, '2027-01-01')");
    const auto cfop = relatorioMovimentoCfop(*m_conn, QDate(2026, 12, 1), QDate(2026, 12, 31), empresa);
    EXPECT_EQ(coluna(cfop, "cfop"), QStringLiteral("1102|5102|5405"));
    EXPECT_EQ(coluna(cfop, "preco"), QStringLiteral("4|10|3"));
    const auto cst = relatorioMovimentoCst(*m_conn, QDate(2026, 12, 1), QDate(2026, 12, 31), empresa);
    EXPECT_EQ(cst.textos.value(QStringLiteral("memo12")),
              QStringLiteral("RELAÇÃO DE MOVIMENTO POR CST         Período:01/12/2026 até 31/12/2026"));

    // No movement for N days. B1/ACME last moved in the future; A2 exactly 30 days ago at
    // midnight, which lies before the cut-off of 30 × 24 hours; C3 a day later.
    sql("insert into estoque_movimentacao (id_produto, codigo_marca, qtde, codigo_movimento_estoque, data) values"
        " (2, 1, 1, '1152', '2026-11-06'), (3, 1, 1, '1152', '2026-11-07')");
    // The current time is passed in, so the result does not depend on the day the test runs.
    // Thirty days before 15:00 on 6 December is 15:00 on 6 November: A2 moved at midnight that day
    // and qualifies, C3 moved on the 7th and does not.
    const QDateTime agora(QDate(2026, 12, 6), QTime(15, 0));
    const auto sem = relatorioSemMovimento(*m_conn, QStringLiteral("0"), {}, agora, empresa);
    EXPECT_EQ(coluna(sem, "codigo"), QStringLiteral("B1|A2|C3"));
    // The B1 row is the BOSCH one, which has no movement at all. It counts as idle for any number
    // of days and shows an empty date.
    EXPECT_EQ(coluna(sem, "marca"), QStringLiteral("BOSCH|ACME|ACME"));
    EXPECT_EQ(coluna(sem, "ult_venda"), QStringLiteral("|06/11/2026|07/11/2026"));
    EXPECT_EQ(coluna(relatorioSemMovimento(*m_conn, QStringLiteral("30"), {}, agora, empresa), "codigo"),
              QStringLiteral("B1|A2"));
    // An empty number of days is refused, not read as 0, which would be a valid request listing
    // nearly everything.
    EXPECT_THROW(relatorioSemMovimento(*m_conn, QString(), {}, agora, empresa), AcaoRecusada);
}

TEST_F(Relatorios, ListasDeEstado)
{
    FiltroEstoqueNegativo n;
    auto neg = relatorioEstoqueNegativo(*m_conn, n, empresa);
    // The default situation takes zero as well as negative balances, so A2 at 0 is listed;
    // NEGATIVO leaves just the -1.
    EXPECT_EQ(coluna(neg, "codigo"), QStringLiteral("A2|B1"));
    n.situacao = QStringLiteral("NEGATIVO");
    EXPECT_EQ(coluna(relatorioEstoqueNegativo(*m_conn, n, empresa), "saldo"), QStringLiteral("-1"));
    EXPECT_EQ(neg.textos.value(QStringLiteral("memo12")), QStringLiteral("RELAÇÃO ESTOQUE NEGATIVO/ZERADO               Per: Todos"));
    EXPECT_FALSE(neg.visiveis.value(QStringLiteral("memo17")));

    FiltroEstoqueMinimo m;
    const auto min = relatorioEstoqueMinimo(*m_conn, m, empresa);
    // Measured against a minimum of 2, stocks of 4, -1, 0 and 2 lack 0, 3, 2 and 0. A surplus
    // shows as 0, not as a negative difference.
    EXPECT_EQ(coluna(min, "diferenca"), QStringLiteral("0|3|2|0"));
    // Only rows with a shortage remain, so B1 appears once, for the brand at -1.
    m.abaixoMinimo = true;
    EXPECT_EQ(coluna(relatorioEstoqueMinimo(*m_conn, m, empresa), "codigo_produto"), QStringLiteral("B1|A2"));

    FiltroEstoqueSimples s;
    s.codigoInicial = QStringLiteral("A");   // one code alone sets no condition
    EXPECT_EQ(coluna(relatorioEstoqueSimples(*m_conn, s, empresa), "codigo_produto"), QStringLiteral("A2|B1|B1"));
    // With both ends set the codes are compared as text, and A2 lies between A and A9.
    s.codigoFinal = QStringLiteral("A9");
    EXPECT_EQ(coluna(relatorioEstoqueSimples(*m_conn, s, empresa), "codigo_produto"), QStringLiteral("A2"));
}

TEST_F(Relatorios, FormatosEModelos)
{
    struct Caso {
        const char* mascara;
        bool semMilhar;
        const char* formato;
    };
    // The zeros after the point give the number of decimals. An empty result means the mask has no
    // matching format: a mask without a thousands separator is accepted here only with the flag
    // set.
    const Caso casos[] = {{"###,##0.000", false, "%2.3n"}, {"###,##0.00", false, "%2.2n"}, {"###,##0.0", false, "%2.1n"},
                          {"###,##0", false, "%2.0n"},     {"#####0.000", true, "%2.3n"},  {"#####0.00", false, ""},
                          {"0.00", false, ""}};
    for (const auto& c : casos)
        EXPECT_EQ(formatoMascara(QLatin1String(c.mascara), c.semMilhar), QLatin1String(c.formato)) << c.mascara;
    EXPECT_EQ(padraoDeFormato(QStringLiteral("%2.3n")), QStringLiteral("#,##0.000"));

    GruposEscolhidos g;
    // With level 1 unset the label still begins with the separator, because each level brings its
    // own.
    g.codigos.grupo2 = 4;
    g.nome2 = QStringLiteral("AR");
    EXPECT_EQ(rotuloGrupos(g), QStringLiteral("  -  Nivel grupo 2: AR"));

    // The customised layout wins; without it the standard one; without both an error.
    QTemporaryDir dir;
    // Both folders exist from the start, so the lookups below depend only on which files are in
    // them.
    QDir(dir.path()).mkpath(QStringLiteral("relatorios/estoque"));
    QDir(dir.path()).mkpath(QStringLiteral("relatorios/personalizados"));
    // The file is closed when the lambda returns, so it is complete before the next lookup. A
    // failed ASSERT leaves only the lambda, not the test.
    const auto cria = [&](const QString& rel) {
        QFile f(dir.filePath(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<report/>");
    };
    EXPECT_ANY_THROW({ [[maybe_unused]] auto x = localizaModelo(dir.path(), QStringLiteral("rel_posicao_estoque.fr3")); });
    // The standard file is created first so that the fallback is seen on its own; once the
    // customised one exists too, it takes precedence.
    cria(QStringLiteral("relatorios/estoque/rel_posicao_estoque.fr3"));
    EXPECT_TRUE(localizaModelo(dir.path(), QStringLiteral("rel_posicao_estoque.fr3")).contains(QLatin1String("/estoque/")));
    cria(QStringLiteral("relatorios/personalizados/rel_posicao_estoque.fr3"));
    EXPECT_TRUE(localizaModelo(dir.path(), QStringLiteral("rel_posicao_estoque.fr3")).contains(QLatin1String("/personalizados/")));
}

} // namespace
} // namespace kiv::registers::estoque::testing
