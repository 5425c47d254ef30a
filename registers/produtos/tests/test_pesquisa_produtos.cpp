// The product look-up's search on a small seeded catalogue.
#include "platform/decimal/Decimal.h"
#include "registers/produtos/PesquisaProdutos.h"
#include "registers/produtos/tests/BancoProdutos.h"

#include <QFile>
#include <libpq-fe.h>

using namespace kiv::registers::produtos;

namespace {

TEST(PesquisaTexto, WordsAndPatterns)
{
    // Leading, trailing and repeated blanks yield no empty words. An empty word would become the
    // pattern %%, which matches any text that is not null.
    EXPECT_EQ(palavras(QStringLiteral("  PARAFUSO   SEXTAVADO ")),
              (QStringList{QStringLiteral("PARAFUSO"), QStringLiteral("SEXTAVADO")}));
    EXPECT_TRUE(palavras(QStringLiteral("   ")).isEmpty());
    // The wildcards of LIKE are escaped before the pattern gets its own percent signs, so a typed
    // % or _ stands for itself. The C++ literal doubles each backslash: the pattern really is
    // %10\%\_A%.
    EXPECT_EQ(padraoContido(QStringLiteral("10%_A")), QStringLiteral("%10\\%\\_A%"));
    EXPECT_EQ(padraoInicia(QStringLiteral("PAR")), QStringLiteral("PAR%"));
}

// Checks the named parameters without running the statement. Words are numbered from 0 in typing
// order, and each is bound as its own pattern, which is what lets them match in any order.
TEST(PesquisaTexto, EachFilterBindsItsValues)
{
    FiltroPesquisa f;
    f.pesquisa = QStringLiteral("PARAFUSO SEXTAVADO");
    f.menos = QStringLiteral("ALLEN");
    f.produto = QStringLiteral(" P1 ");
    f.marca = 2;
    f.grupo1 = 10;
    const ComandoSql c = consultaProdutos(f, {}, OrdemPesquisa::Descricao, 50);
    EXPECT_EQ(c.params.byName(QStringLiteral("palavra0")).value().toString(), QStringLiteral("%PARAFUSO%"));
    EXPECT_EQ(c.params.byName(QStringLiteral("palavra1")).value().toString(), QStringLiteral("%SEXTAVADO%"));
    EXPECT_EQ(c.params.byName(QStringLiteral("menos0")).value().toString(), QStringLiteral("%ALLEN%"));
    // The code is trimmed before it is wrapped: " P1 " becomes %P1%. With the blanks kept it would
    // miss P100.
    EXPECT_EQ(c.params.byName(QStringLiteral("produto")).value().toString(), QStringLiteral("%P1%"));
    EXPECT_EQ(c.params.byName(QStringLiteral("marca")).value().toInt(), 2);
    EXPECT_EQ(c.params.byName(QStringLiteral("grupo1")).value().toInt(), 10);
    EXPECT_EQ(c.params.byName(QStringLiteral("limite")).value().toInt(), 50);
    // typed text never reaches the statement itself
    EXPECT_FALSE(c.sql.contains(QLatin1String("PARAFUSO")));
    EXPECT_FALSE(c.sql.contains(QLatin1String("ALLEN")));

    // With inicia set, the text is no longer split. It goes whole into one parameter, pesquisa,
    // with a wildcard at its end only, and the product code becomes a prefix in the same way.
    f.inicia = true;
    const ComandoSql i = consultaProdutos(f, {}, OrdemPesquisa::Banco, 50);
    EXPECT_EQ(i.params.byName(QStringLiteral("pesquisa")).value().toString(), QStringLiteral("PARAFUSO SEXTAVADO%"));
    EXPECT_EQ(i.params.byName(QStringLiteral("produto")).value().toString(), QStringLiteral("P1%"));

    // The pair filters have a statement of their own, whose single pattern is bound as texto.
    const ComandoSql b = consultaPares(FiltroPares::CodigoBarras, QStringLiteral("789"));
    EXPECT_EQ(b.params.byName(QStringLiteral("texto")).value().toString(), QStringLiteral("%789%"));
}

class PesquisaTest : public kiv::registers::produtos::testing::BancoProdutos {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: the inserts below need its connection and tables.
        BancoProdutos::SetUp();
        // Each row serves certain cases. Product 1 has a photo, a retail discount and two entry
        // invoices; 2 lacks group 2 and has a supplier code; 3 holds PARAFUSO only in its
        // application and has a wholesale discount; 4 is inactive; 5 has no stock row; 6 is
        // stocked in two brands, with barcode, factory code and a second shelf position on brand 2
        // alone. Changing a value here can shift the expected keys of several tests.
        sql(QStringLiteral(
            "insert into marca (codigo, marca) values (1, 'ACME'), (2, 'BETA');"
            "insert into nivel_grupo1 (codigo_grupo1, grupo1) values (10, 'FIXACAO');"
            "insert into nivel_grupo2 (codigo_grupo2, grupo2, codigo_grupo1) values (20, 'PARAFUSOS', 10);"
            "insert into produtos (id_produto, codigo_produto, descricao, aplicacao, codigo_grupo1, codigo_grupo2)"
            " values (1, 'P100', 'PARAFUSO SEXTAVADO 10MM', 'MOTOR', 10, 20),"
            " (2, 'P200', 'SEXTAVADO CHAVE PARAFUSO', null, 10, null),"
            " (3, 'X300', 'PORCA SEXTAVADA', 'PARAFUSO M10', 10, 20),"
            " (4, 'P400', 'ARRUELA', null, 10, 20),"
            " (5, 'P500', 'CORREIA', null, 10, 20),"
            " (6, 'Q600', 'PARAFUSO ALLEN', null, 10, 20);"
            "insert into estoque (codigo, codigo_marca, ativo, estoque, est_minimo, preco_custo, preco_varejo,"
            " desconto_varejo, desconto_atacado, codigo_fabrica, disposicao) values"
            " (1, 1, 'SIM', 3, 5, 60, 100, 10, 0, null, '001.002.003'),"
            " (2, 1, 'SIM', 1, 0, 10, 20, 0, 0, null, null),"
            " (3, 2, 'SIM', 1, 0, 10, 20, 0, 5, null, null),"
            " (4, 1, 'NAO', 0, 0, 10, 20, 0, 0, null, null),"
            " (6, 1, 'SIM', 1, 0, 10, 20, 0, 0, null, null),"
            " (6, 2, 'SIM', 1, 0, 10, 20, 0, 0, 'FAB-P1', '009.009.009');"
            "insert into produtos_codigo_barras (id_produto, id_marca, codigo_barras) values (6, 2, '7891000');"
            "insert into fornec_itens_estoque (codigo, codigo_marca, codigo_fornecedor, codigo_prod_fornec)"
            " values (2, 1, 1, 'SUP-77');"
            "insert into produtos_imagem (id_produto, imagem) values (1, 'a.JPG');"
            "insert into nf_entrada (id_nf_entrada, status) values (1, 'ENTRADA'), (2, 'DIVERGENTE');"
            "insert into nf_entrada_itens (id_nf_entrada, id_produto, id_marca) values (1, 1, 1), (2, 1, 1)"));
    }

    // "id_produto/codigo_marca" of every row, in the order returned.
    QStringList achados(const FiltroPesquisa& f, OrdemPesquisa ordem = OrdemPesquisa::Banco, int limite = 1000)
    {
        // Reads columns 0 and 18 by position, so a column added before them in the search's select
        // list would silently change the keys. A product without a stock row has no brand and
        // comes out as "5/".
        const auto r = pesquisaProdutos(*m_conn, f, ordem, limite);
        QStringList linhas;
        for (int i = 0; i < r.quantidade(); ++i)
            linhas << r.linhas.text(i, 0) + QLatin1Char('/') + r.linhas.text(i, 18);
        return linhas;
    }

    // The same keys from the search as typed; `primeira` gets where its first row lies in the order.
    QStringList digitados(const FiltroPesquisa& f, OrdemPesquisa ordem, int linhas,
                          const std::optional<InicioTela>& inicio = std::nullopt,
                          std::optional<InicioTela>* primeira = nullptr)
    {
        // Builds the statement of the search as typed directly, asking for one extra column,
        // preco_varejo. The key columns are then found by name, since their positions need not be
        // those of the search on Enter.
        const ComandoSql c = consultaTela(f, ordem, {QStringLiteral("preco_varejo")}, linhas, inicio);
        const auto r = m_conn->exec(c.sql, c.params, kiv::platform::db::Repeat::IfSafe);
        const int produto = PQfnumber(r.get(), "id_produto");
        const int marca = PQfnumber(r.get(), "codigo_marca");
        QStringList chaves;
        for (int i = 0; i < r.rows(); ++i)
            chaves << r.text(i, produto) + QLatin1Char('/') + r.text(i, marca);
        // With no rows, `primeira` is left untouched. Callers pass an empty optional, so a text
        // that finds nothing gives the next one no starting point.
        if (primeira && r.rows() > 0) {
            // The starting point is the first row's sort text plus its id, the id telling apart
            // rows with equal texts. Only the internal code order uses the code; the other three
            // use the description. A null is kept as an empty QVariant, distinct from an empty
            // text.
            const int coluna = PQfnumber(r.get(), ordem == OrdemPesquisa::CodInterno ? "codigo_produto" : "descricao");
            *primeira = InicioTela {r.isNull(0, coluna) ? QVariant() : QVariant(r.text(0, coluna)), r.text(0, produto).toInt()};
        }
        return chaves;
    }
};

// Runs each filter on the seeded rows and compares the keys in order, so both a wrong row and a
// wrong sequence fail.
TEST_F(PesquisaTest, FiltersCombineAsTheLookUpSays)
{
    // `monta` sets only the fields its case is about on a fresh filter, so the defaults (active
    // rows, application included) hold unless a case changes them.
    struct Caso {
        const char* nome;
        std::function<void(FiltroPesquisa&)> monta;
        QStringList esperado;
    };
    const std::vector<Caso> casos{
        {"two words in any order, each anywhere",
         [](FiltroPesquisa& f) { f.pesquisa = QStringLiteral("PARAFUSO SEXTAVADO"); }, {"1/1", "2/1"}},
        {"application text joins the description",
         [](FiltroPesquisa& f) { f.pesquisa = QStringLiteral("PARAFUSO"); },
         {"1/1", "2/1", "3/2", "6/1", "6/2"}},
        {"without the application",
         [](FiltroPesquisa& f) {
             // Product 3 drops out: its description is PORCA SEXTAVADA, and PARAFUSO stands only
             // in its application.
             f.pesquisa = QStringLiteral("PARAFUSO");
             f.incluirAplicacao = false;
         },
         {"1/1", "2/1", "6/1", "6/2"}},
        {"start of the whole text, blank included",
         [](FiltroPesquisa& f) {
             // Product 2 holds both words but in the other order, so it fails once the text has to
             // match as a whole from the start.
             f.pesquisa = QStringLiteral("PARAFUSO SEXTAVADO");
             f.inicia = true;
         },
         {"1/1"}},
        {"leading blanks dropped at the start",
         [](FiltroPesquisa& f) {
             // Only the blanks in front go; the one inside still counts. The pattern PARAFUSO S%
             // takes product 1 and leaves out 6, PARAFUSO ALLEN.
             f.pesquisa = QStringLiteral("  PARAFUSO S");
             f.inicia = true;
         },
         {"1/1"}},
        {"excluded words",
         [](FiltroPesquisa& f) {
             // One excluded word is enough to drop a row, and the application is searched too:
             // ALLEN removes both rows of product 6, MOTOR removes product 1.
             f.pesquisa = QStringLiteral("PARAFUSO");
             f.menos = QStringLiteral("ALLEN MOTOR");
         },
         {"2/1", "3/2"}},
        {"excluded words alone have no effect",
         [](FiltroPesquisa& f) { f.menos = QStringLiteral("ALLEN"); }, {"1/1", "2/1", "3/2", "6/1", "6/2"}},
        {"inactive rows and products without stock rows",
         [](FiltroPesquisa& f) { f.inativo = true; }, {"4/1", "5/"}},
        {"promotions", [](FiltroPesquisa& f) { f.promocoes = true; }, {"1/1", "3/2"}},
        {"without photo",
         [](FiltroPesquisa& f) {
             // SEXTAVAD is in products 1, 2 and 3, and only product 1 has an image row.
             f.semFoto = true;
             f.pesquisa = QStringLiteral("SEXTAVAD");
         },
         {"2/1", "3/2"}},
        {"without group 1 or 2", [](FiltroPesquisa& f) { f.semGrupo = true; }, {"2/1"}},
        {"brand", [](FiltroPesquisa& f) { f.marca = 2; }, {"3/2", "6/2"}},
        {"group", [](FiltroPesquisa& f) { f.grupo2 = 20; }, {"1/1", "3/2", "6/1", "6/2"}},
        {"code contained, factory code included",
         [](FiltroPesquisa& f) { f.produto = QStringLiteral("P1"); }, {"1/1", "6/2"}},
        {"code at the start", [](FiltroPesquisa& f) {
             // Without inicia, P1 also finds 6/2 through its factory code FAB-P1. That code does
             // not begin with P1, so here only P100 is left.
             f.produto = QStringLiteral("P1");
             f.inicia = true;
         },
         {"1/1"}},
        {"barcode restricts to its product and brand",
         [](FiltroPesquisa& f) { f.codBarras = QStringLiteral("1000"); }, {"6/2"}},
        {"barcode matching nothing empties the result whatever else is asked",
         [](FiltroPesquisa& f) {
             // A barcode that finds no pair must mean "no rows" and not "no barcode filter";
             // otherwise the five PARAFUSO rows would come back.
             f.codBarras = QStringLiteral("555");
             f.pesquisa = QStringLiteral("PARAFUSO");
         },
         {}},
        {"supplier code", [](FiltroPesquisa& f) { f.codFornecedor = QStringLiteral("P-7"); }, {"2/1"}},
        {"shelf position", [](FiltroPesquisa& f) { f.disposicao = QStringLiteral(".009."); }, {"6/2"}},
        {"two pair filters intersect",
         [](FiltroPesquisa& f) {
             // The shelf text 00 fits 1/1 (001.002.003) and 6/2 (009.009.009), while barcode 789
             // fits only 6/2. The pairs must be in both sets, so a union would wrongly bring in
             // 1/1.
             f.disposicao = QStringLiteral("00");
             f.codBarras = QStringLiteral("789");
         },
         {"6/2"}},
        {"typed percent sign is a plain character",
         [](FiltroPesquisa& f) { f.pesquisa = QStringLiteral("10%"); }, {}},
    };
    for (const auto& c : casos) {
        // Names the case in a failure message, since the assertion is the same line for each of
        // them.
        SCOPED_TRACE(c.nome);
        FiltroPesquisa f;
        c.monta(f);
        EXPECT_EQ(achados(f), c.esperado);
    }
}

// The search as typed gives the first rows the search on Enter gives, in the same order, for every filter.
TEST_F(PesquisaTest, TheSearchAsTypedGivesTheFirstRowsOfTheSearch)
{
    // The filters are not paired with expected keys: the search on Enter is the reference. A new
    // filter can be added here without working out its rows by hand.
    const std::vector<std::function<void(FiltroPesquisa&)>> filtros{
        [](FiltroPesquisa& f) { f.pesquisa = QStringLiteral("PARAFUSO SEXTAVADO"); },
        [](FiltroPesquisa& f) { f.pesquisa = QStringLiteral("PARAFUSO"); },
        // words too short for the trigram index, among them the characters of an array literal
        [](FiltroPesquisa& f) { f.pesquisa = QStringLiteral("PARAFUSO 10 M"); },
        [](FiltroPesquisa& f) { f.pesquisa = QStringLiteral("P A"); },
        [](FiltroPesquisa& f) { f.pesquisa = QStringLiteral("PARAFUSO 1\" \\ {M,"); },
        [](FiltroPesquisa& f) {
            // Excluded words must look at the same text as the wanted ones, here the description
            // without the application.
            f.pesquisa = QStringLiteral("PARAFUSO");
            f.incluirAplicacao = false;
            f.menos = QStringLiteral("ALLEN");
        },
        [](FiltroPesquisa& f) {
            f.pesquisa = QStringLiteral("  PARAFUSO S");
            f.inicia = true;
        },
        [](FiltroPesquisa& f) { f.inativo = true; },
        [](FiltroPesquisa& f) { f.promocoes = true; },
        [](FiltroPesquisa& f) {
            f.semFoto = true;
            f.pesquisa = QStringLiteral("SEXTAVAD");
        },
        [](FiltroPesquisa& f) { f.grupo2 = 20; },
        [](FiltroPesquisa& f) {
            // A single letter combined with a brand: the word alone narrows little, and the brand
            // is decided on the stock row.
            f.marca = 2;
            f.pesquisa = QStringLiteral("P");
        },
        [](FiltroPesquisa& f) { f.produto = QStringLiteral("P1"); },
        [](FiltroPesquisa& f) { f.codBarras = QStringLiteral("1000"); },
        [](FiltroPesquisa& f) {
            // Both searches must agree on the empty result as well.
            f.codBarras = QStringLiteral("555");
            f.pesquisa = QStringLiteral("PARAFUSO");
        },
        [](FiltroPesquisa& f) { f.codFornecedor = QStringLiteral("P-7"); },
        [](FiltroPesquisa& f) {
            f.disposicao = QStringLiteral("00");
            f.codBarras = QStringLiteral("789");
        },
    };
    const OrdemPesquisa ordens[] = {OrdemPesquisa::Descricao, OrdemPesquisa::CodInterno, OrdemPesquisa::Marca,
                                    OrdemPesquisa::Banco};
    for (size_t i = 0; i < filtros.size(); ++i) {
        FiltroPesquisa f;
        filtros[i](f);
        for (const OrdemPesquisa ordem : ordens) {
            SCOPED_TRACE(::testing::Message() << "filter " << i << ", order " << static_cast<int>(ordem));
            // A limit of 3 cuts through the longer results, so which rows make the cut is checked
            // along with their order. The larger limit below exceeds the seeded rows and compares
            // complete results.
            EXPECT_EQ(digitados(f, ordem, 3), achados(f, ordem, 3));
            EXPECT_EQ(digitados(f, ordem, 30), achados(f, ordem));
        }
    }
}

// On a catalogue longer than the part of the order's index looked at first, and with runs of equal
// descriptions across its end, the screen is the same whether the words are common or rare.
TEST_F(PesquisaTest, TheScreenIsTheSameWhereverTheRowsLieInTheOrder)
{
    // Adds 1400 products. Codes run from C2900 down to C1501, so code order is the reverse of id
    // order. Letter and digit give 26 * 7 = 182 descriptions, each shared by 7 or 8 products,
    // which makes the tie-breaks matter. RARO is in 280 applications and POUCO in 35. The second
    // stock insert gives even ids in steps of three a brand 2 row as well; odd ids already have
    // one and are skipped. Analyze gives the planner statistics for the new size.
    sql(QStringLiteral(
        "insert into produtos (id_produto, codigo_produto, descricao, aplicacao)"
        " select i, 'C' || (3000 - i), 'ITEM ' || chr(65 + i % 26) || ' ' || (i % 7), case when i % 5 = 0 then 'RARO' when i % 40 = 1 then 'POUCO' end"
        " from generate_series(100, 1499) i;"
        "insert into estoque (codigo, codigo_marca, ativo) select i, 1 + i % 2, case when i % 11 = 0 then 'NAO' else 'SIM' end"
        " from generate_series(100, 1499) i;"
        "insert into estoque (codigo, codigo_marca, ativo) select i, 2, 'SIM' from generate_series(100, 1499, 3) i"
        " on conflict do nothing;"
        "analyze produtos; analyze estoque"));
    // Runs from texts that fit every added product (ITEM, I, E) through scarce ones to NADA, which
    // fits none, so both a screen filled at once and one that never fills are covered.
    const char* textos[] = {"ITEM", "I", "ITEM B", "ITEM Z 6", "RARO", "POUCO", "Z RARO", "ITEM Q 3", "E", "NADA"};
    const OrdemPesquisa ordens[] = {OrdemPesquisa::Descricao, OrdemPesquisa::CodInterno, OrdemPesquisa::Marca,
                                    OrdemPesquisa::Banco};
    for (const char* texto : textos) {
        for (const bool inativo : {false, true}) {
            FiltroPesquisa f;
            f.pesquisa = QString::fromLatin1(texto);
            f.inativo = inativo;
            for (const OrdemPesquisa ordem : ordens) {
                SCOPED_TRACE(::testing::Message() << texto << (inativo ? ", inactive" : "") << ", order "
                                                  << static_cast<int>(ordem));
                const QStringList esperado = achados(f, ordem, 30);
                EXPECT_EQ(digitados(f, ordem, 30), esperado);
                // The inactive rows are compared for the full text only; typing key by key is
                // checked on the active ones.
                if (inativo)
                    continue;
                // typed key by key, each text starting where the one before it found its first row
                std::optional<InicioTela> inicio;
                // The first key has no predecessor: `inicio` is empty then, so this value is not
                // consulted until the loop has set it.
                FiltroPesquisa antes = f;
                for (qsizetype n = 1; n <= f.pesquisa.size(); ++n) {
                    FiltroPesquisa g = f;
                    g.pesquisa = f.pesquisa.left(n);
                    // A start may be carried over only while the text is typed on. A longer text
                    // can only narrow the result, so no match lies before the previous first row.
                    // After an erased key or a changed filter an earlier row could match and would
                    // be skipped.
                    if (!inicio || !continuaTexto(antes, g))
                        inicio.reset();
                    std::optional<InicioTela> primeira;
                    // The reference search gets no starting point, so a row lost by starting too
                    // late shows up as a difference.
                    const QStringList linhas = digitados(g, ordem, 30, inicio, &primeira);
                    EXPECT_EQ(linhas, achados(g, ordem, 30)) << "typed: " << g.pesquisa.toStdString();
                    // Copied even when empty: a text without rows makes the next one start from
                    // the beginning.
                    inicio = primeira;
                    antes = g;
                }
            }
        }
    }
}

// Texts whose rows lie past the part of the order's index looked at first: a first word of one or two letters (read
// from the order's index further on, then from the words' table) and a three-letter word in thousands of names (read
// from the words' table, the word found in the vocabulary among thousands that hold its letters), typed key by key.
TEST_F(PesquisaTest, ShortAndCommonWordsFindTheSameRowsPastTheFirstRowsOfTheOrder)
{
    // Adds 9000 products in blocks that follow description order: 4600 ARRUELA, 2400 BOMBA DAGUA,
    // 1500 BOMBA DE COMBUSTIVEL and 500 JUNTA, so JUNTA comes after 8500 of them. The id inside
    // the application makes each glued word distinct: product 1008 has ARRUELA 8 and CO1008BOM,
    // giving the word 8CO1008BOM. The case branches are tried in order, so a multiple of both 97
    // and 13 gets JETTA.
    sql(QStringLiteral(
        "insert into produtos (id_produto, codigo_produto, descricao, aplicacao)"
        " select i, 'M' || i,"
        "  case when i < 5600 then 'ARRUELA ' || (i % 50) when i < 8000 then 'BOMBA DAGUA ' || chr(65 + i % 26)"
        "   when i < 9500 then 'BOMBA DE COMBUSTIVEL ' || (i % 9) else 'JUNTA ' || (i % 4) end,"
        // the application glued to the description's last word: thousands of words in the vocabulary
        "  case when i % 97 = 0 then 'JETTA' when i % 13 = 0 then 'COROLLA ' || i when i % 7 = 0 then 'CO' || i || 'BOM' end"
        " from generate_series(1000, 9999) i;"
        "insert into estoque (codigo, codigo_marca, ativo) select i, 1 + i % 2, case when i % 11 = 0 then 'NAO' else 'SIM' end"
        " from generate_series(1000, 9999) i;"
        "insert into estoque (codigo, codigo_marca, ativo) select i, 2, 'SIM' from generate_series(1000, 9999, 3) i"
        " on conflict do nothing;"
        "analyze produtos; analyze estoque; analyze produtos_palavras; analyze produtos_vocabulario"));
    // Guards the premise of the test. If the seed stopped producing many words with BOM, the
    // comparisons below could still pass without reaching the crowded vocabulary.
    ASSERT_GT(m_conn->selectValue(QStringLiteral("select count(*) from produtos_vocabulario where palavra like '%BOM%'")).toInt(),
              500);
    // Typing these passes through every shorter text as well: JUNTA 2 starts with J and JU, DE CO
    // adds a second short word, and "A9 " ends with a blank that adds no word.
    const char* textos[] = {"JUNTA 2", "BOMBA DE COMB", "DE CO", "COMBU", "BOM J", "A9 "};
    for (const char* texto : textos) {
        for (const bool aplicacao : {true, false}) {
            FiltroPesquisa f;
            f.pesquisa = QString::fromLatin1(texto);
            f.incluirAplicacao = aplicacao;
            std::optional<InicioTela> inicio;
            FiltroPesquisa antes = f;
            for (qsizetype n = 1; n <= f.pesquisa.size(); ++n) {
                FiltroPesquisa g = f;
                g.pesquisa = f.pesquisa.left(n);
                SCOPED_TRACE(::testing::Message() << "typed: " << g.pesquisa.toStdString() << (aplicacao ? "" : ", without the application"));
                if (!inicio || !continuaTexto(antes, g))
                    inicio.reset();
                std::optional<InicioTela> primeira;
                // The same text is searched twice, once from the carried start and once from the
                // beginning of the order. If only the first fails, the carried start is at fault,
                // not the word search.
                EXPECT_EQ(digitados(g, OrdemPesquisa::Descricao, 30, inicio, &primeira), achados(g, OrdemPesquisa::Descricao, 30));
                EXPECT_EQ(digitados(g, OrdemPesquisa::Descricao, 30), achados(g, OrdemPesquisa::Descricao, 30));
                inicio = primeira;
                antes = g;
            }
        }
    }
}

// The look-up's words table holds, after any change of the products, exactly the words of their texts, and the
// search as typed (which reads it) finds what the search on Enter finds.
TEST_F(PesquisaTest, TheWordsTableFollowsEveryChangeOfTheProducts)
{
    // Returns one message per discrepancy, so an empty list means the tables agree. The expected
    // words are computed afresh from the products and subtracted both ways; "except all" also
    // counts repeats, so a row stored twice is reported. Then each word must be in the vocabulary,
    // each vocabulary word must have its letter pairs, and no pair may belong to a word outside
    // it.
    auto diferencas = [this]() {
        const auto r = m_conn->exec(QStringLiteral(
            "with esperado as (select w.palavra, p.descricao, p.id_produto from produtos p"
            "  cross join produtos_palavras_de(p.descricao, p.aplicacao) w(palavra)),"
            " faltam as (select * from esperado except all select palavra, descricao, id_produto from produtos_palavras),"
            " sobram as (select palavra, descricao, id_produto from produtos_palavras except all select * from esperado)"
            " select 'falta ' || palavra || ' de ' || id_produto from faltam union all"
            " select 'sobra ' || palavra || ' de ' || id_produto from sobram union all"
            " select 'fora do vocabulário ' || palavra from produtos_palavras"
            "  where palavra not in (select palavra from produtos_vocabulario) union all"
            " select 'falta o par ' || x.par || ' de ' || v.palavra from produtos_vocabulario v"
            "  cross join produtos_vocabulario_pares_de(v.palavra) x(par)"
            "  where not exists (select 1 from produtos_vocabulario_pares p where p.par = x.par and p.palavra = v.palavra)"
            " union all select 'par fora do vocabulário ' || palavra from produtos_vocabulario_pares"
            "  where palavra not in (select palavra from produtos_vocabulario)"),
            {}, kiv::platform::db::Repeat::IfSafe);
        QStringList d;
        for (int i = 0; i < r.rows(); ++i)
            d << r.text(i, 0);
        return d;
    };
    // Compares the two searches with and without the application, because a word may exist only
    // where description and application meet.
    auto mesmaTela = [this](const char* texto) {
        for (const bool aplicacao : {true, false}) {
            FiltroPesquisa f;
            f.pesquisa = QString::fromLatin1(texto);
            f.incluirAplicacao = aplicacao;
            EXPECT_EQ(digitados(f, OrdemPesquisa::Descricao, 30), achados(f, OrdemPesquisa::Descricao, 30))
                << texto << (aplicacao ? "" : ", without the application");
        }
    };
    // The seed went in through plain inserts, so the tables must already agree before the first
    // step.
    EXPECT_EQ(diferencas(), QStringList());
    // The steps build on each other and must keep their order: product 23 is inserted before its
    // description changes, and 20 gets its new application before it is deleted. DAPAL is found
    // only across the join of FENDA and PALIO. Products 4 and 5, which swap descriptions, have no
    // active stock row, so for that step the table comparison is the real check.
    const struct {
        const char* nome;
        const char* sql;
        const char* texto;   // typed afterwards
    } passos[] = {
        {"several inserted at once, blanks repeated and a word twice",
         "insert into produtos (id_produto, descricao, aplicacao) values (20, 'CHAVE  DE  FENDA FENDA', 'GOL'),"
         " (21, null, 'SO APLICACAO'), (22, '   ', null), (23, 'LIXA', null);"
         "insert into estoque (codigo, codigo_marca, ativo) values (20, 1, 'SIM'), (21, 1, 'SIM'), (23, 1, 'SIM')",
         "FENDA"},
        {"the description changed", "update produtos set descricao = 'PARAFUSO FENDA' where id_produto = 23", "FENDA"},
        {"the application alone changed", "update produtos set aplicacao = 'PALIO' where id_produto = 20", "DAPAL"},
        {"a change that leaves the texts as they were", "update produtos set codigo_produto = 'Z' where id_produto < 5",
         "PARAFUSO"},
        {"two products swap their descriptions in one statement",
         "update produtos set descricao = case id_produto when 4 then 'CORREIA' else 'ARRUELA' end where id_produto in (4, 5)",
         "CORREIA"},
        {"a product takes a free id", "update produtos set id_produto = 30 where id_produto = 1", "SEXTAVADO"},
        {"deleted", "delete from produtos where id_produto in (2, 20)", "SEXTAVADO"},
        {"a word spanning the description's end and the application's start",
         "update produtos set descricao = 'ROLAMENTO', aplicacao = 'UNO' where id_produto = 6", "TOUN"},
    };
    for (const auto& p : passos) {
        SCOPED_TRACE(p.nome);
        sql(QString::fromLatin1(p.sql));
        // Tables first, then the screen: a screen can look right while a row that it does not show
        // is wrong.
        EXPECT_EQ(diferencas(), QStringList());
        mesmaTela(p.texto);
    }
    // the structure step again, on a table that lost rows: made whole, the rest left as it was
    sql(QStringLiteral("alter table produtos disable trigger user;"
                       "update produtos set descricao = 'ARRUELA LISA' where id_produto = 3;"
                       "insert into produtos (id_produto, descricao) values (40, 'BROCA');"
                       "insert into estoque (codigo, codigo_marca, ativo) values (40, 1, 'SIM')"));
    // With the triggers off, the new words of products 3 and 40 were not recorded. This also
    // proves that the comparison can report something, without which the empty lists above would
    // mean little.
    EXPECT_FALSE(diferencas().isEmpty());
    // the table not kept, the search as typed does without it
    mesmaTela("BROCA");
    mesmaTela("LISA");
    // The triggers go back on before the repair, so the later truncate is followed again.
    sql(QStringLiteral("alter table produtos enable trigger user"));
    // Runs the schema's own data script from the source tree, not a copy, so the test needs
    // KIV_SOURCE_DIR set. It must repair a partly filled table as well as fill an empty one.
    QFile dados(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/schema/data/0006_pesquisa_palavras.sql"));
    ASSERT_TRUE(dados.open(QIODevice::ReadOnly));
    sql(QString::fromUtf8(dados.readAll()));
    EXPECT_EQ(diferencas(), QStringList());
    mesmaTela("LISA");
    mesmaTela("BROCA");
    // Two letters only, found inside BROCA, which the script has just added, and at the start of
    // ROLAMENTO.
    mesmaTela("RO");
    // FENDA splits into the overlapping pairs FE, EN, ND and DA, listed here in alphabetical
    // order.
    EXPECT_EQ(m_conn->selectValue(QStringLiteral("select string_agg(par, ' ' order by par) from produtos_vocabulario_pares"
                                                 " where palavra = 'FENDA'")).toString(),
              QStringLiteral("DA EN FE ND"));
    // In PostgreSQL, truncate does not fire row triggers, so emptying the products is a separate
    // path from the delete above.
    sql(QStringLiteral("truncate produtos"));
    EXPECT_EQ(m_conn->selectValue(QStringLiteral("select count(*) from produtos_palavras")).toInt(), 0);
}

// This rule decides whether a starting point may be carried from one key to the next, so a wrong
// "true" would hide rows.
TEST(PesquisaTexto, ATextContinuesAnotherWhenTypedOnWithTheRestAlike)
{
    FiltroPesquisa antes;
    antes.pesquisa = QStringLiteral("JUNTA D");
    FiltroPesquisa agora = antes;
    agora.pesquisa = QStringLiteral("JUNTA DO C");
    EXPECT_TRUE(continuaTexto(antes, agora));
    // An unchanged text counts as continued: the same search has the same first row.
    EXPECT_TRUE(continuaTexto(antes, antes));
    EXPECT_FALSE(continuaTexto(agora, antes)) << "a key erased";
    agora.marca = 2;
    EXPECT_FALSE(continuaTexto(antes, agora)) << "another filter changed";
    // Takes the brand back as well, so the next check fails on the text alone.
    agora = antes;
    agora.pesquisa = QStringLiteral("JUNTO");
    // JUNTO does not begin with JUNTA D; a shared beginning is not enough.
    EXPECT_FALSE(continuaTexto(antes, agora));
}

TEST_F(PesquisaTest, EmptyFilterRunsNothing)
{
    FiltroPesquisa f;
    // `pesquisou` tells a search that was not run from one that ran and found nothing.
    EXPECT_FALSE(pesquisaProdutos(*m_conn, f, OrdemPesquisa::Banco).pesquisou);
    // These two only say how a text is matched. Without a text they are no filter and must not
    // list the whole catalogue.
    f.incluirAplicacao = false;
    f.inicia = true;
    EXPECT_FALSE(pesquisaProdutos(*m_conn, f, OrdemPesquisa::Banco).pesquisou);
}

TEST_F(PesquisaTest, OrderAndLimitComeFromTheDatabase)
{
    FiltroPesquisa f;
    f.pesquisa = QStringLiteral("PARAFUSO");
    // By description: PARAFUSO ALLEN, PARAFUSO SEXTAVADO 10MM, PORCA, SEXTAVADO. The two rows of
    // product 6 tie there and follow their brand codes.
    EXPECT_EQ(achados(f, ordemPesquisa(QStringLiteral("DESCRICAO"))),
              (QStringList{"6/1", "6/2", "1/1", "3/2", "2/1"}));
    // The first three rows are of brand ACME and are skipped; only the BETA rows after them are
    // compared.
    EXPECT_EQ(achados(f, ordemPesquisa(QStringLiteral("MARCA"))).mid(3), (QStringList{"3/2", "6/2"}));
    // The codes sort as P100, P200, Q600, X300. The limit has to apply after sorting for the first
    // two to be these.
    EXPECT_EQ(achados(f, ordemPesquisa(QStringLiteral("COD INTERNO")), 2), (QStringList{"1/1", "2/1"}));
}

TEST_F(PesquisaTest, ComputedColumnsOfARow)
{
    FiltroPesquisa f;
    f.produto = QStringLiteral("P100");
    const auto r = pesquisaProdutos(*m_conn, f, OrdemPesquisa::Banco, 10);
    // The helper below reads row 0, so the test stops here if the code does not give exactly one
    // row.
    ASSERT_EQ(r.quantidade(), 1);
    auto coluna = [&r](const char* nome) {
        const int i = PQfnumber(r.linhas.get(), nome);
        // A missing column gives a visible marker in the failure message instead of a read at
        // index -1.
        return i < 0 ? QStringLiteral("<none>") : r.linhas.text(0, i);
    };
    // Price 100 less 10% is 90, and 90 over cost 60 is a markup of 50. The seed sets no wholesale
    // price, so its net price is 0. Comparing as Decimal ignores how many places the database
    // prints.
    EXPECT_EQ(kiv::platform::Decimal::parse(coluna("preco_liquido_varejo")), kiv::platform::Decimal(90));
    EXPECT_EQ(kiv::platform::Decimal::parse(coluna("markup_oferta_varejo")), kiv::platform::Decimal(50));
    EXPECT_EQ(kiv::platform::Decimal::parse(coluna("preco_liquido_atacado")), kiv::platform::Decimal(0));
    EXPECT_EQ(coluna("imagens"), QStringLiteral("1"));
    // Product 1 is on invoice 1, ENTRADA, and on invoice 2, DIVERGENTE; the row must show the
    // second.
    EXPECT_EQ(coluna("status"), QStringLiteral("DIVERGENTE"));
    // Trimmed so that blanks padding the stored name do not matter.
    EXPECT_EQ(coluna("marca").trimmed(), QStringLiteral("ACME"));
    EXPECT_EQ(coluna("grupo2"), QStringLiteral("PARAFUSOS"));
}

TEST_F(PesquisaTest, WordSearchUsesTheTrigramIndex)
{
    FiltroPesquisa f;
    // Both words have at least three letters, which a contained pattern needs to yield a trigram
    // for the index to look up.
    f.pesquisa = QStringLiteral("PARAFUSO SEXTAVADO");
    const ComandoSql c = consultaProdutos(f, {}, OrdemPesquisa::Banco, 100);
    // the catalogue is tiny: leave the planner only the bitmap scans an index can give
    m_conn->execSql(QStringLiteral("set enable_seqscan = off; set enable_indexscan = off"));
    // A plain explain returns the plan as text, one line per row, without running the search. The
    // values are still bound, as in a real call.
    const auto plano = m_conn->exec(QStringLiteral("explain ") + c.sql, c.params, kiv::platform::db::Repeat::IfSafe);
    QString texto;
    for (int i = 0; i < plano.rows(); ++i)
        texto += plano.text(i, 0) + QLatin1Char('\n');
    // The index is looked for by name, so renaming it in the schema breaks this test. The whole
    // plan is printed on failure.
    EXPECT_TRUE(texto.contains(QLatin1String("produtos_descricao_aplicacao_trgm_idx"))) << texto.toStdString();
}

} // namespace
