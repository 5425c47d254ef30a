// The spreadsheet import on a real database: the product and tax sheets read from both file formats
// (fixtures written by tests/dados/gera_planilhas.py), the conversions of the cells, values a shop could
// not mean refused with their line, and a failure half-way that leaves nothing of the file.
#include "conf-tool/importa/testing/LeitorDeTeste.h"
#include "conf-tool/importa/ImportaPlanilha.h"
#include "platform/db/Connection.h"
#include "shell/testing/BancoTeste.h"

#include <QDir>
#include <QFileInfo>
#include <QTcpServer>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <zip.h>

using namespace kiv::conf_tool::importa;
using kiv::platform::Decimal;
using kiv::platform::db::Repeat;

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to sit in QString's own
// namespace, which the two Qt macros open when Qt is built inside one. Without it a failed
// comparison would not show the strings as readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

QString dados(const char* nome)
{
    // With KIV_SOURCE_DIR unset the variable reads as empty and QDir falls back to the current
    // directory, so the fixtures are then found only when the tests run from the source root.
    return QDir(qEnvironmentVariable("KIV_SOURCE_DIR")).filePath(QStringLiteral("conf-tool/importa/tests/dados/") + QLatin1String(nome));
}

// A fixed moment handed to each product import, so that no result depends on the machine's clock.
const QDateTime kAgora(QDate(2026, 3, 2), QTime(10, 30));

// One database serves the whole suite, while each test gets a new fixture object with its own
// connections and starts from emptied tables. The tests may therefore run in any order, as long as
// each one undoes what a truncate does not, such as a changed constraint.
class Planilhas : public ::testing::Test {
protected:
    // Runs once for each suite built on this fixture, the derived parameterised one included, so
    // the pointer is filled again after the previous suite's teardown has deleted its string.
    static void SetUpTestSuite() { s_banco = new QString(kiv::shell::testing::bancoComEstrutura(QStringLiteral("planilha"))); }
    static void TearDownTestSuite() { delete s_banco; }

    void SetUp() override
    {
        // Both connections must be open before the first sql() call, which goes through admin.
        conn = kiv::shell::testing::conexaoTeste(*s_banco);
        admin = kiv::shell::testing::conexaoSuperusuario(*s_banco);
        // "restart identity" sets the sequences of these tables back to their start, and "cascade"
        // also empties the tables whose foreign keys point at them. Leftover rows would upset the
        // exact counts and would turn new product codes into already stored ones.
        sql("truncate produtos, estoque, estoque_movimentacao, marca, nivel_grupo1, unidadeprod, classificacao_fiscal,"
            " classificacao_fiscal_uf restart identity cascade");
        // "UN" is not the first unit: the products must get it, not the first.
        sql("insert into unidadeprod (descricao, abreviatura) values ('PECA', 'PC'), ('UNIDADE', 'UN')");
    }

    // The test's own rows, as the superuser (the program's login truncates nothing).
    void sql(const char* texto) { (void)admin->exec(QString::fromUtf8(texto), {}, Repeat::Never); }
    // Each row becomes one string with its columns joined by '|', for example "A|500", so a whole
    // result compares with a QStringList in one assertion. A null prints as "<nulo>" to keep it
    // apart from an empty text, and every value is trimmed, so padding in a column does not show
    // here.
    QStringList linhas(const char* texto)
    {
        const auto r = conn->exec(QString::fromUtf8(texto), {}, Repeat::Never);
        QStringList out;
        for (int i = 0; i < r.rows(); ++i) {
            QStringList l;
            for (int j = 0; j < r.columns(); ++j)
                l << (r.isNull(i, j) ? QStringLiteral("<nulo>") : r.text(i, j).trimmed());
            out << l.join(QLatin1Char('|'));
        }
        return out;
    }
    // For queries of one row. "<nenhuma>" marks an empty result, so a query that found nothing
    // cannot pass for a count of "0" or an empty value.
    QString valor(const char* texto)
    {
        const QStringList l = linhas(texto);
        return l.isEmpty() ? QStringLiteral("<nenhuma>") : l.first();
    }
    // Nothing of any sheet stayed.
    void nadaGravado()
    {
        // Counts are never negative, so the sum is 0 only when each of the five tables is empty.
        // The classification tables are not in it; the tests of the NCM sheet query those
        // themselves.
        EXPECT_EQ(valor("select (select count(*) from produtos) + (select count(*) from estoque) + (select count(*) from marca)"
                        " + (select count(*) from nivel_grupo1) + (select count(*) from estoque_movimentacao)"),
                  QStringLiteral("0"));
    }

    // Owned by the suite: created in SetUpTestSuite, deleted in TearDownTestSuite, and read by
    // SetUp in between.
    static QString* s_banco;
    // The imports under test and the checking queries run on this connection; admin only prepares
    // and alters the tables.
    std::unique_ptr<kiv::platform::db::Connection> conn;
    std::unique_ptr<kiv::platform::db::Connection> admin;
};
QString* Planilhas::s_banco = nullptr;

// The parameter is the file's extension, so each TEST_P below runs once per format against the
// same expected values. A difference between the two readers shows up as a failure of one format
// only.
class AmbosFormatos : public Planilhas, public ::testing::WithParamInterface<const char*> {
protected:
    // With ".xls" as the parameter, arquivo("produtos") gives the path of dados/produtos.xls.
    QString arquivo(const char* base) const { return dados(base) + QLatin1String(GetParam()); }
};

TEST_P(AmbosFormatos, LeAPrimeiraPlanilhaComoTexto)
{
    const Grade g = lePlanilha(arquivo("produtos"));
    // Fatal on a mismatch, because the lines below index up to g[6]. The seven rows are the
    // titles, five rows of data and one empty row, which keeps its place so that grid positions
    // still match the sheet's line numbers.
    ASSERT_EQ(g.size(), 7);
    EXPECT_EQ(g[0].size(), 11);
    EXPECT_TRUE(g[5].isEmpty()) << "an empty row holds no cell";
    EXPECT_EQ(g[0][0], QStringLiteral("P000"));               // the titles row is read, never imported
    EXPECT_EQ(g[1][3], QStringLiteral("1,5"));                // number cells with the decimal comma
    EXPECT_EQ(g[2][5], QStringLiteral("0,45"));
    EXPECT_EQ(g[2][2], QString());                            // empty cells empty
    EXPECT_EQ(g[1][8], QStringLiteral("060"));                // a text keeps its leading zero
    EXPECT_EQ(g[6][9], QStringLiteral("84672999"));           // a whole number shows no decimals
    // The reader hands over the spaces as they are. Trimming belongs to the import, and the next
    // test finds this same code stored as "P003".
    EXPECT_EQ(g[6][0], QStringLiteral("  P003  "));
    EXPECT_EQ(g[6][3], QStringLiteral("1.234,56"));           // a text that reads as a number stays text
}

TEST_P(AmbosFormatos, ImportaOsProdutosNovos)
{
    // A stored product is never changed, and the group and brand of its row are not created.
    sql("insert into produtos (codigo_produto, descricao) values ('EXISTE', 'ANTIGO')");
    const Grade g = lePlanilha(arquivo("produtos"));
    // The 7 is the user's id, which comes back as the last column of the ledger rows checked
    // further down.
    const ResultadoPlanilha r = importaProdutos(*conn, g, 7, kAgora);
    // Three saved and two ignored make up the five data rows: the titles and the empty row are
    // counted in neither number.
    EXPECT_EQ(r.gravadas, 3);
    EXPECT_EQ(r.ignoradas, 2);   // the second "P001" and "EXISTE"

    // The left joins keep "EXISTE" in the result although it has neither group nor units. Its
    // nulls show that the import filled in nothing on the stored product, while the new ones get
    // "UN" for both units and a situation of 500 or 102 converted from their cell.
    EXPECT_EQ(linhas("select p.codigo_produto, p.descricao, coalesce(p.aplicacao, ''), g.grupo1, ue.abreviatura,"
                     " us.abreviatura, p.tabela_sit_tributaria, p.ncm, p.paga_comissao, p.multiplo_entrada, p.tabela_icm,"
                     " p.peso_liquido, p.peso_bruto, p.gera_nf"
                     " from produtos p left join nivel_grupo1 g using (codigo_grupo1) left join unidadeprod ue on ue.codigo = p.unidade_entrada"
                     " left join unidadeprod us on us.codigo = p.unidade_saida order by p.id_produto"),
              (QStringList{
                  QStringLiteral("EXISTE|ANTIGO||<nulo>|<nulo>|<nulo>|<nulo>|<nulo>|<nulo>|<nulo>|<nulo>|<nulo>|<nulo>|<nulo>"),
                  QStringLiteral("P001|PARAFUSO 6MM|MOTOR|FIXACAO|UN|UN|500|73181500|SIM|1|1|0.0000|0.0000|SIM"),
                  QStringLiteral("P002|PORCA SEXTAVADA||FIXACAO|UN|UN|102|73181600|SIM|1|1|0.0000|0.0000|SIM"),
                  QStringLiteral("P003|ALICATE|BANCADA|FERRAMENTAS|UN|UN|102|84672999|SIM|1|1|0.0000|0.0000|SIM"),
              }));
    // "EXISTE" must be missing here, since it never got a stock row. P003's cost of 1234.5600
    // comes from the text cell "1.234,56", so the dot was taken as a thousands separator and the
    // comma as the decimal one. The prices agree with cost and markup: 1.5 plus 100% is 3, 0.25
    // plus 80% is 0.45, and 1234.56 plus 50% is 1851.84.
    EXPECT_EQ(linhas("select p.codigo_produto, m.marca, e.estoque, e.preco_custo, e.markup_varejo, e.preco_varejo, e.origem,"
                     " e.custo_medio, e.desconto_atacado, e.desconto_varejo, e.desconto_varejo_max, e.desconto_atacado_max,"
                     " e.tipo_produto, e.est_minimo, e.site"
                     " from estoque e join produtos p on p.id_produto = e.codigo join marca m on m.codigo = e.codigo_marca"
                     " order by p.id_produto"),
              (QStringList{
                  QStringLiteral("P001|CIS|10.0000|1.5000|100.0000|3.0000|0|0.0000|0.0000|0.0000|0.0000|0.0000|NORMAL|2.0000|NAO"),
                  QStringLiteral("P002|CIS|0.0000|0.2500|80.0000|0.4500|0|0.0000|0.0000|0.0000|0.0000|0.0000|NORMAL|2.0000|NAO"),
                  QStringLiteral("P003|VONDER|2.5000|1234.5600|50.0000|1851.8400|0|0.0000|0.0000|0.0000|0.0000|0.0000|NORMAL|2.0000|NAO"),
              }));
    // Each group and brand once; none of the skipped rows'.
    EXPECT_EQ(linhas("select grupo1 from nivel_grupo1 order by codigo_grupo1"),
              (QStringList{QStringLiteral("FIXACAO"), QStringLiteral("FERRAMENTAS")}));
    // P001 and P002 share the brand CIS and must not create it twice. Ordering by code gives the
    // order of creation, so CIS, met first, precedes VONDER.
    EXPECT_EQ(linhas("select marca from marca order by codigo"), (QStringList{QStringLiteral("CIS"), QStringLiteral("VONDER")}));
    // The quantities came in through the stock routine: one ledger row each, none for a zero.
    EXPECT_EQ(linhas("select p.codigo_produto, m.qtde, m.tipo_dcto, m.id_usuario from estoque_movimentacao m"
                     " join produtos p on p.id_produto = m.id_produto order by m.id_estoque_movimentacao"),
              (QStringList{QStringLiteral("P001|10.0000|CI|7"), QStringLiteral("P003|2.5000|CI|7")}));

    // The same list again adds nothing.
    const ResultadoPlanilha outra = importaProdutos(*conn, g, 7, kAgora);
    // By now every code of the sheet is stored, so each row is ignored, and the total stays at
    // "EXISTE" plus the three products of the first run.
    EXPECT_EQ(outra.gravadas, 0);
    EXPECT_EQ(valor("select count(*) from produtos"), QStringLiteral("4"));
}

TEST_P(AmbosFormatos, ImportaATabelaPorNcm)
{
    // 84672999 and 99999999 have no classification.
    sql("insert into classificacao_fiscal (codigo, classificacao, cest) values (1, '73181500', null), (2, '73181600', '1234567')");
    // 73181600 has its "RS" row already (changed in place) and one of another state (untouched).
    sql("insert into classificacao_fiscal_uf (classificacao_fiscal, uf, saida_original, saida_4, saida_7, saida_12)"
        " values (2, 'RS', 1, 1, 1, 1), (2, 'SC', 9, 9, 9, 9)");
    // The starting situations are the opposite of what the sheet brings, 102 where 500 is expected
    // and the other way round, so a row left unchanged cannot look like an updated one. 999 is
    // neither of the two results and marks the products that must stay as they are.
    sql("insert into produtos (codigo_produto, ncm, tabela_sit_tributaria) values ('A', '73181500', '102'),"
        " ('B', '73181500', '102'), ('C', '73181600', '500'), ('D', '84672999', '999'), ('E', '99999999', '999')");

    const ResultadoPlanilha r = importaNcm(*conn, lePlanilha(arquivo("ncm")));
    // Only two classifications exist, so only two rows of the sheet have a place to be saved in.
    EXPECT_EQ(r.gravadas, 2);
    EXPECT_EQ(r.ignoradas, 2);
    // A and B share one NCM and both change, so one row of the sheet reaches every product with
    // its code. D and E keep 999 because an NCM without a classification changes no product
    // either.
    EXPECT_EQ(linhas("select codigo_produto, tabela_sit_tributaria from produtos order by codigo_produto"),
              (QStringList{QStringLiteral("A|500"), QStringLiteral("B|500"), QStringLiteral("C|102"),
                           QStringLiteral("D|999"), QStringLiteral("E|999")}));
    // An empty CEST leaves the stored one.
    EXPECT_EQ(linhas("select codigo, coalesce(cest, '') from classificacao_fiscal order by codigo"),
              (QStringList{QStringLiteral("1|0100100"), QStringLiteral("2|1234567")}));
    // The three rows cover the three outcomes: 1|RS did not exist and is inserted, 2|RS goes from
    // 1 to the sheet's rates, and 2|SC keeps its 9s because the import writes only the "RS" row.
    EXPECT_EQ(linhas("select classificacao_fiscal, uf, saida_original, saida_4, saida_7, saida_12 from classificacao_fiscal_uf"
                     " order by classificacao_fiscal, uf"),
              (QStringList{QStringLiteral("1|RS|12.5000|4.0000|7.0000|12.0000"),
                           QStringLiteral("2|RS|18.0000|4.0000|7.0000|12.0000"),
                           QStringLiteral("2|SC|9.0000|9.0000|9.0000|9.0000")}));
    // A second "RS" row for classification 2, inserted where an update was due, would make this 4.
    EXPECT_EQ(valor("select count(*) from classificacao_fiscal_uf"), QStringLiteral("3"));
}

// GoogleTest allows only letters, digits and underscores in the name of a parameterised test, so
// substr(1) drops the dot: ".xlsx" becomes the suffix "xlsx".
INSTANTIATE_TEST_SUITE_P(Formatos, AmbosFormatos, ::testing::Values(".xlsx", ".xls"),
                         [](const auto& info) { return std::string(info.param).substr(1); });

TEST(ConversoesPlanilha, SituacaoOrigemEPercentual)
{
    // Spaces around the code do not matter, and "160" gives the same result as "060", so the first
    // digit does not decide. An empty cell is not refused but gives 102, as does the short "06".
    const struct {
        const char* celula;
        const char* situacao;
    } situacoes[] = {{"060", "500"}, {" 060 ", "500"}, {"160", "500"}, {"000", "102"}, {"0", "102"}, {"", "102"},
                     {"06", "102"}, {"0600", "500"}};
    for (const auto& c : situacoes)
        EXPECT_EQ(situacaoTributaria(QString::fromUtf8(c.celula)), QString::fromUtf8(c.situacao)) << c.celula;

    // One percent sign is accepted before or after the number, with spaces around it, but two are
    // refused. An empty cell or a lone "%" counts as zero instead of an error. "1.234,5" reads as
    // 1234.5, while exponents and a second decimal part are refused.
    const struct {
        const char* celula;
        const char* valor;   // nullptr: refused
    } percentuais[] = {{"12,5%", "12.5"}, {"12,5", "12.5"}, {" 12,5 % ", "12.5"}, {"%7", "7"}, {"", "0"}, {"%", "0"},
                       {"1.234,5", "1234.5"}, {"0,0001", "0.0001"}, {"12,5%%", nullptr}, {"abc", nullptr},
                       {"1e3", nullptr}, {"12.5.1", nullptr}};
    for (const auto& c : percentuais) {
        const auto v = percentualDaCelula(QString::fromUtf8(c.celula));
        if (!c.valor)
            EXPECT_FALSE(v.has_value()) << c.celula;
        else {
            // Fatal, because the next line dereferences the optional, which is undefined when it
            // is empty.
            ASSERT_TRUE(v.has_value()) << c.celula;
            EXPECT_EQ(v->toString(), QString::fromUtf8(c.valor)) << c.celula;
        }
    }
    // A number cell as the grid shows it.
    const struct {
        // Neither large nor small numbers may come out in exponent form: 84672999 has to stay
        // usable as an NCM and 1e-5 must read "0,00001". 0.1 must not show the digits of its
        // binary approximation, and there is no thousands separator.
        double numero;
        const char* texto;
    } numeros[] = {{1.5, "1,5"}, {0.1, "0,1"}, {84672999, "84672999"}, {-2.25, "-2,25"}, {0, "0"}, {1e-5, "0,00001"},
                   {123456789.123, "123456789,123"}};
    for (const auto& c : numeros)
        EXPECT_EQ(textoDoNumero(c.numero), QString::fromUtf8(c.texto)) << c.numero;
}

// A product grid: titles, then the given rows (each filled up to 11 columns).
Grade gradeProdutos(std::initializer_list<QStringList> linhas)
{
    Grade g{QStringList(11, QStringLiteral("TITULO"))};
    // Taken by value, because the rows of an initializer_list are const and each one may have to
    // be padded.
    for (QStringList l : linhas) {
        while (l.size() < 11)
            l << QString();
        g << l;
    }
    return g;
}

// Only the values the tests spoil are parameters; the defaults form a row the import accepts. The
// parameters come as cost, stock, markup, retail price, which is not the order of the columns.
QStringList produto(const QString& codigo, const QString& custo = QStringLiteral("1"), const QString& estoque = QStringLiteral("1"),
                    const QString& markup = QStringLiteral("10"), const QString& varejo = QStringLiteral("2"))
{
    // The sheet's column order: code, description, application, cost, markup, retail price, stock,
    // group, tax situation, NCM, brand. The import finds the values by position, so a cell moved
    // here would test another field.
    return {codigo, QStringLiteral("DESC"), QString(), custo, markup, varejo, estoque, QStringLiteral("G"),
            QStringLiteral("060"), QStringLiteral("73181500"), QStringLiteral("M")};
}

TEST_F(Planilhas, ValoresAbsurdosRecusamAPlanilhaInteira)
{
    // The good row goes ahead of each bad one, so a sheet saved up to its first error would leave
    // this product behind for nadaGravado() to find.
    const QString bom = QStringLiteral("BOM");
    const struct {
        QStringList linha;
        // Compared as the start of the message, and the case of the letter counts: "o campo" opens
        // the messages for text that is no number, a code that is too long and so on, "O campo"
        // those for a number outside what the field takes. That is why "1e3" and "-1" in the same
        // cost column expect different openings, and why "1,23456" is a number with too many
        // decimals.
        const char* mensagem;   // the message of the sheet's line 3 (the good row is line 2)
    } casos[] = {
        {produto(QStringLiteral("X"), QStringLiteral("-1")), "Linha 3: O campo Preço de custo"},
        {produto(QStringLiteral("X"), QStringLiteral("1e3")), "Linha 3: o campo Preço de custo não é um número (\"1e3\")."},
        {produto(QStringLiteral("X"), QStringLiteral("1,23456")), "Linha 3: O campo Preço de custo"},
        {produto(QStringLiteral("X"), QStringLiteral("100000000000")), "Linha 3: O campo Preço de custo"},
        {produto(QStringLiteral("X"), QStringLiteral("1"), QStringLiteral("abc")), "Linha 3: o campo Estoque não é um número"},
        {produto(QStringLiteral("X"), QStringLiteral("1"), QStringLiteral("-5")), "Linha 3: O campo Estoque"},
        {produto(QStringLiteral("X"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("-10")), "Linha 3: O campo Markup"},
        {produto(QStringLiteral("X"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("100000")), "Linha 3: O campo Markup"},
        {produto(QStringLiteral("X"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("R$ 2")),
         "Linha 3: o campo Preço de varejo não é um número"},
        {produto(QStringLiteral("CODIGO-COM-MAIS-DE-20")), "Linha 3: o campo Código passa de 20 caracteres."},
        {produto(QString()), "Linha 3: falta o código do produto."},
    };
    for (const auto& c : casos) {
        try {
            (void)importaProdutos(*conn, gradeProdutos({produto(bom), c.linha}), 1, kAgora);
            // Not fatal, so one accepted value does not hide the cases after it.
            ADD_FAILURE() << c.mensagem << ": accepted";
        } catch (const ErroImportacaoPlanilha& e) {
            ASSERT_EQ(e.linhas().size(), 1) << e.mensagem().toStdString();
            EXPECT_TRUE(e.linhas().first().startsWith(QString::fromUtf8(c.mensagem))) << e.mensagem().toStdString();
        }
        // Checked after each case, also because a "BOM" left behind would be an already stored
        // code for the next one.
        nadaGravado();
    }
    // Every refused row is named at once.
    try {
        (void)importaProdutos(*conn, gradeProdutos({produto(QStringLiteral("A"), QStringLiteral("x")), produto(bom),
                                                    produto(QStringLiteral("C"), QStringLiteral("1"), QStringLiteral("-1"))}),
                              1, kAgora);
        ADD_FAILURE() << "accepted";
    } catch (const ErroImportacaoPlanilha& e) {
        ASSERT_EQ(e.linhas().size(), 2) << e.mensagem().toStdString();
        EXPECT_TRUE(e.linhas()[0].startsWith(QStringLiteral("Linha 2:")));
        EXPECT_TRUE(e.linhas()[1].startsWith(QStringLiteral("Linha 4:")));
    }
    nadaGravado();

    const struct {
        // The NCM sheet follows the same two forms of message: 101%, a negative rate and five
        // decimals are numbers out of bounds, while "12,5x" is no number.
        const char* celula;
        const char* mensagem;
    } taxas[] = {{"101%", "Linha 2: O campo Saída"}, {"-5", "Linha 2: O campo Saída"}, {"12,5x", "Linha 2: o campo Saída não é um número"},
                 {"12,34567", "Linha 2: O campo Saída"}};
    // The classification must exist, or the row would be passed over as unknown before its rate
    // mattered. Its CEST is left null for the check at the end of the loop.
    sql("insert into classificacao_fiscal (classificacao) values ('73181500')");
    for (const auto& c : taxas) {
        // Eight columns, with the NCM in the first, the rate under test in the third, three valid
        // rates after it and the CEST in the last. Everything but the tested cell is acceptable,
        // so the refusal can only come from that cell.
        const Grade g{QStringList(8, QStringLiteral("T")),
                      {QStringLiteral("73181500"), {}, QString::fromUtf8(c.celula), QStringLiteral("4"), QStringLiteral("7"),
                       QStringLiteral("12"), {}, QStringLiteral("0100100")}};
        try {
            (void)importaNcm(*conn, g);
            ADD_FAILURE() << c.celula << ": accepted";
        } catch (const ErroImportacaoPlanilha& e) {
            EXPECT_TRUE(e.mensagem().startsWith(QString::fromUtf8(c.mensagem))) << e.mensagem().toStdString();
        }
        EXPECT_EQ(valor("select count(*) from classificacao_fiscal_uf"), QStringLiteral("0"));
        // "-" stands for null. The sheet's CEST was valid, so finding it here would mean that part
        // of a refused row had been written.
        EXPECT_EQ(valor("select coalesce(cest, '-') from classificacao_fiscal"), QStringLiteral("-"));
    }
}

TEST_F(Planilhas, UmaFalhaNoMeioNaoDeixaNadaDaPlanilha)
{
    // The database refuses the third line's stock row: the rows before it, their groups, brands and
    // ledger rows, go back with it, and the message names the line.
    sql("alter table estoque add constraint recusa_teste check (preco_custo <> 777)");
    try {
        (void)importaProdutos(*conn, gradeProdutos({produto(QStringLiteral("A")), produto(QStringLiteral("B"), QStringLiteral("777"))}),
                              1, kAgora);
        ADD_FAILURE() << "accepted";
    } catch (const ErroImportacaoPlanilha& e) {
        EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("Linha 3: "))) << e.mensagem().toStdString();
    }
    // The database outlives the test and a truncate does not remove constraints, so this one has
    // to be dropped before another test uses the table.
    sql("alter table estoque drop constraint recusa_teste");
    nadaGravado();
}

TEST(LeituraPlanilha, ArquivosQueNaoSaoPlanilhas)
{
    QTemporaryDir pasta;
    // The file is closed, and so flushed, when f goes out of scope on return. Inside the lambda
    // the parameter hides the function dados(), which the list of cases below still calls.
    const auto escreve = [&](const char* nome, const QByteArray& dados) {
        QFile f(pasta.filePath(QLatin1String(nome)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
        return f.fileName();
    };
    // Two files whose content does not match their extension, an empty one, two with extensions
    // that are no spreadsheet's, and one that does not exist. All must fail with the same opening
    // words, whichever step of the reading gives up.
    const QString casos[] = {
        escreve("texto.xlsx", "isto não é um zip"),
        escreve("texto.xls", QByteArray(4096, 'x')),
        escreve("vazio.xls", QByteArray()),
        escreve("planilha.csv", "a;b"),
        pasta.filePath(QStringLiteral("falta.xlsx")),
        dados("produtos.xls").replace(QStringLiteral(".xls"), QStringLiteral(".dbf")),
    };
    for (const QString& c : casos) {
        try {
            (void)lePlanilha(c);
            ADD_FAILURE() << c.toStdString() << ": read";
        } catch (const ErroPlanilha& e) {
            EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("Não foi possível ler a planilha "))) << e.mensagem().toStdString();
        }
    }
}

} // namespace

namespace {

// An .xlsx of its three parts, the sheet's data as given.
QString xlsx(const QTemporaryDir& pasta, const char* nome, const QByteArray& dadosDaPlanilha)
{
    const QString caminho = pasta.filePath(QLatin1String(nome));
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    EXPECT_TRUE(z);
    // The reader gets to the cells through a chain: the workbook's sheet names rId1, and the
    // relationships part maps rId1 to worksheets/sheet1.xml. The three names must stay in step or
    // the sheet is not found.
    static const QByteArray livro = "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                                    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                                    "<sheets><sheet name=\"a\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    static const QByteArray rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                   "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
    const QByteArray planilha = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                                + dadosDaPlanilha + "</sheetData></worksheet>";
    const std::pair<const char*, const QByteArray*> partes[] = {
        {"xl/workbook.xml", &livro}, {"xl/_rels/workbook.xml.rels", &rels}, {"xl/worksheets/sheet1.xml", &planilha}};
    // zip_source_buffer does not copy the bytes, and with 0 as its last argument it does not free
    // them either. libzip reads them only in zip_close, so the three byte arrays must live until
    // that call.
    for (const auto& [n, d] : partes)
        zip_file_add(z, n, zip_source_buffer(z, d->constData(), zip_uint64_t(d->size()), 0), ZIP_FL_OVERWRITE);
    EXPECT_EQ(zip_close(z), 0);
    return caminho;
}

} // namespace

TEST(LeituraPlanilha, OneFarCellTakesOneCellAndTheRowsOnTheWay)
{
    QTemporaryDir pasta;
    // A 1 kB file whose one cell sits in column 256 of row 199,999: read as the rectangle up to it, 51 million
    // cells, it took 1.6 GB; sparse it fits the reader's limit many times over.
    const QString arquivo = xlsx(pasta, "longe.xlsx", "<row r=\"199999\"><c r=\"IV199999\" t=\"inlineStr\"><is><t>fim</t></is></c></row>");
    // Proves that the file is as small as claimed, so the size of the grid comes from the cell's
    // address alone.
    EXPECT_LT(QFileInfo(arquivo).size(), 2048);
    // The limits are memory in megabytes, then time in seconds: 128 MB and 60 s here.
    const Grade g = lePlanilha(arquivo, LimitesLeitor {128, 60});
    ASSERT_EQ(g.size(), 199999);
    EXPECT_TRUE(g[0].isEmpty());
    // Column IV is 9 × 26 + 22 = 256. Only the row that holds the cell is widened to it; the rows
    // before it exist but stay empty.
    ASSERT_EQ(g.last().size(), 256);
    EXPECT_EQ(g.last().last(), QStringLiteral("fim"));
}

// The reproducers of the readers' faults: each ends the reader process (or is refused by it) with a message
// for the user, and this program goes on.
TEST(LeituraPlanilha, AReaderThatFailsOrPassesItsLimitsEndsWithAMessageAndTheProgramGoesOn)
{
    QTemporaryDir pasta;
    const auto escreve = [&](const char* nome, const QByteArray& conteudo, bool executavel = false) {
        QFile f(pasta.filePath(QLatin1String(nome)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        // Closed before it is run: Linux refuses to execute a file that is still open for writing.
        f.close();
        if (executavel)
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return f.fileName();
    };
    // 100 MB of cells packed into a few hundred kB: more than a reader limited to 96 MB can hold
    QByteArray muitas;
    muitas.reserve(100 << 20);
    // 22 bytes a cell, so the loop below packs about 4.7 million of them into the 100 MB. Being
    // all alike, they compress to almost nothing.
    const QByteArray celula = "<c r=\"A1\"><v>1</v></c>";
    muitas += "<row r=\"1\">";
    while (muitas.size() < (100 << 20))
        muitas += celula;
    muitas += "</row>";
    const QString bomba = xlsx(pasta, "bomba.xlsx", muitas);
    // The archive is already written and closed, so this process need not keep the 100 MB while
    // the readers run.
    muitas.clear();
    // The content does not matter: the scripts that get this file never open it.
    const QString planilha = escreve("qualquer.xlsx", "x");
    // The fixture sheet with one byte changed (found by mutating it): the system's FreeXL reads out of its
    // bounds and dies with SIGSEGV inside freexl_open.
    QFile xls(dados("produtos.xls"));
    ASSERT_TRUE(xls.open(QIODevice::ReadOnly));
    QByteArray estragada = xls.readAll();
    // The size and the old byte are checked first because the offset means something only in this
    // exact fixture. A regenerated produtos.xls stops the test here instead of quietly testing
    // some other damage.
    ASSERT_EQ(estragada.size(), 8192);
    ASSERT_EQ(estragada[6639], '\x0e');
    estragada[6639] = '\x7b';
    const QString freexl = escreve("freexl.xls", estragada);
    struct Caso {
        const char* nome;
        QString arquivo;
        QString leitor;          // empty: the real one
        LimitesLeitor limites;
        // Looked for anywhere in the message. Each case expects its own wording, so a crash, a
        // timeout, a failed start and a cut output cannot be taken for one another. The cut one
        // comes from a script that ends normally after a few bytes, so only its output gives it
        // away.
        const char* mensagem;
    } casos[] = {
        {"a zip bomb past the memory limit", bomba, {}, {96, 60}, "limite de 96 MB de memória"},
        {"an .xls that crashes the system's FreeXL", freexl, {}, {}, "falhou: o leitor parou"},
        {"a reader that crashes", planilha, escreve("quebra.sh", "#!/bin/sh\nkill -SEGV $$\n", true), {}, "falhou: o leitor parou"},
        {"a reader that never ends", planilha, escreve("laco.sh", "#!/bin/sh\nwhile :; do :; done\n", true), {64, 1},
         "passou de 1 segundos"},
        {"a reader that cannot start", planilha, pasta.filePath(QStringLiteral("nao-existe")), {}, "não pôde ser iniciado"},
        {"a reader whose output is cut", planilha, escreve("corta.sh", "#!/bin/sh\nprintf 'KIVL1\\n\\005\\000'\n", true), {},
         "veio cortada"},
    };
    // The reader program is a setting of the whole process, so the real one is kept here and put
    // back after the loop for the tests that follow.
    const QString real = programaLeitor();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
#if defined(__SANITIZE_ADDRESS__)
        if (c.arquivo == bomba)
            continue;   // the sanitizer's reader runs without the address-space limit
#endif
        defineProgramaLeitor(c.leitor.isEmpty() ? real : c.leitor);
        try {
            (void)lePlanilha(c.arquivo, c.limites);
            ADD_FAILURE() << "read";
        } catch (const ErroPlanilha& e) {
            EXPECT_TRUE(e.mensagem().contains(QString::fromUtf8(c.mensagem))) << e.mensagem().toStdString();
            // The user may be importing several files, so the message must name the one that
            // failed.
            EXPECT_TRUE(e.mensagem().contains(QFileInfo(c.arquivo).fileName())) << e.mensagem().toStdString();
        }
    }
    defineProgramaLeitor(real);
}

namespace {

// Whether any process on this machine runs with `marca` in its command line.
bool algumProcessoCom(const QByteArray& marca)
{
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
        // Names that are not numbers, such as "self", convert to 0 and are skipped, and a process
        // that ended since the listing just fails to open. The arguments in cmdline are separated
        // by NUL bytes, hence the replacement: "/bin/sleep", "3604" then matches "sleep 3604".
        if (pid.toLongLong() > 0 && f.open(QIODevice::ReadOnly) && f.readAll().replace('\0', ' ').contains(marca))
            return true;
    }
    return false;
}

} // namespace

// The reader runs in the scripts' sandbox: it reads the file it was given and nothing beside it, reaches no network,
// and what it starts ends with it.
TEST(LeituraPlanilha, TheReaderSeesOnlyItsFileNoNetworkAndWhatItStartsEndsWithIt)
{
    if (!QFileInfo(QStringLiteral("/usr/bin/python3")).isExecutable())
        GTEST_SKIP() << "no /usr/bin/python3 for the probe reader";
    QTemporaryDir pasta;
    const auto escreve = [&](const char* nome, const QByteArray& conteudo) {
        QFile f(pasta.filePath(QLatin1String(nome)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return f.fileName();
    };
    const QString planilha = escreve("entrada.xlsx", "conteudo");
    escreve("segredo.txt", "senha");
    // A real listener on a port the system picks. Without it the probe's connection would fail
    // even with the network in reach, and the test would prove nothing.
    QTcpServer porta;
    ASSERT_TRUE(porta.listen(QHostAddress::LocalHost, 0));
    // in the place of the reader: it reports what it could reach as its refusal
    const QString sonda = escreve("sonda.py", QStringLiteral(
        "#!/usr/bin/python3 -I\n"
        "import os, socket, subprocess, sys\n"
        "r = [open(sys.argv[-1]).read()]\n"
        "try:\n"
        "    open(os.path.join(os.path.dirname(sys.argv[-1]), 'segredo.txt')).read()\n"
        "    r.append('leu o segredo')\n"
        "except OSError:\n"
        "    r.append('sem segredo')\n"
        "try:\n"
        "    socket.create_connection(('127.0.0.1', %1), 2)\n"
        "    r.append('conectou')\n"
        "except OSError:\n"
        "    r.append('sem rede')\n"
        "r.append(str(sorted(n for _, n in socket.if_nameindex())))\n"
        "subprocess.Popen(['/bin/sleep', '3604'], start_new_session=True)\n"
        "sys.stderr.write(' | '.join(r))\n"
        "sys.exit(2)\n").arg(porta.serverPort()).toUtf8());
    const QString real = programaLeitor();
    defineProgramaLeitor(sonda);
    try {
        (void)lePlanilha(planilha);
        ADD_FAILURE() << "read";
    } catch (const ErroPlanilha& e) {
        // The whole message is compared. "conteudo" shows that the given file could be read, and
        // the lone "lo" that the probe sees just a loopback interface, one on which the listener
        // of this test does not answer.
        EXPECT_EQ(e.mensagem(), QStringLiteral("conteudo | sem segredo | sem rede | ['lo']"));
    }
    defineProgramaLeitor(real);
    // The search covers the whole machine, so the odd duration serves to tell this sleep from any
    // other.
    EXPECT_FALSE(algumProcessoCom("sleep 3604")) << "gone with the reader";
}
