// A typed item of an incoming invoice, and a new product registered from an item.
#include "platform/db/Transaction.h"
#include "purchasing/custos/ItemManualNf.h"
#include "purchasing/custos/NovoProdutoNf.h"
#include "purchasing/custos/tests/BancoCustos.h"

#include <QSet>
#include <atomic>
#include <mutex>
#include <thread>

using namespace kiv::purchasing::custos;
using kiv::platform::Decimal;
using kiv::platform::db::Transaction;

namespace {

// A column that is absent comes back as an invalid QVariant, so a test can use isValid() to tell a
// value that was never written from one written as zero.
QVariant coluna(const ResultadoItemManual& r, const char* nome)
{
    for (const auto& [c, v] : r.colunas)
        if (c == QLatin1String(nome))
            return v;
    return {};
}

// Goes through the text form, so the expectations can be written as plain numbers whatever type
// the QVariant holds.
Decimal dec(const QVariant& v) { return Decimal::parse(v.toString()); }

// The valid item the cases start from: product 7, brand 2, entry multiple 12. Only the fields
// under test are arguments. The default empty natop stands for an invoice that has no nature of
// operation yet, the state in which an accepted item decides it.
EntradaItemManual item(const char* cfop, const char* qtde, const char* preco, bool comPreco, const char* natop = "")
{
    EntradaItemManual e;
    e.cfop = QString::fromLatin1(cfop);
    e.qtde = QString::fromLatin1(qtde);
    e.preco = QString::fromLatin1(preco);
    // The movement type is optional. A held value says whether the movement carries a price; the
    // refusal test empties it to stand for a code that belongs to no movement type.
    e.movimento = TipoMovimento {comPreco};
    e.idProduto = QStringLiteral("7");
    e.idMarca = QStringLiteral("2");
    e.multiploEntrada = 12;
    e.precoVarejo = QStringLiteral("9.90");
    e.natopNota = QString::fromLatin1(natop);
    e.tipoEntradaNota = QStringLiteral("MANUAL");
    return e;
}

// Stands in for the code conversion that montaItemManual takes as a callback, so these tests need
// no conversion table. Only 5102 changes, to 1102; any other code comes back as it went in.
QString converte(const QString& cfop) { return cfop == QLatin1String("5102") ? QStringLiteral("1102") : cfop; }

TEST(ItemManual, RefusalsAndTheNatureOfOperation)
{
    // One row holds the input and the whole expected outcome. An empty natop is expected both for
    // a refused item and for an accepted one on an invoice that already has its nature of
    // operation.
    struct Caso {
        const char* nome;
        EntradaItemManual entrada;
        QString mensagem;    // empty: accepted
        FocoItem foco;
        QString natop;
    };
    // The code, quantity and price are all filled in, so the missing movement type is the only
    // thing left to refuse.
    EntradaItemManual semMovimento = item("1999", "1", "1,00", true);
    semMovimento.movimento.reset();
    // The price rule works both ways: a priced movement refuses 0,00, while an unpriced one
    // refuses 10,00 but accepts an empty price. On an invoice without natop, 1102 makes it ENTRADA
    // and 8000 makes it AJUSTE; after that an item of the other kind is refused, and with no field
    // to focus, because no single field is at fault.
    const Caso casos[] = {
        {"empty code", item("", "1", "1,00", true), QStringLiteral("Próduto inválido CFOP vazio"), FocoItem::Cfop, {}},
        {"zero quantity", item("1102", "0,00", "1,00", true), QStringLiteral("Campo qtde obrigatorio"), FocoItem::Qtde, {}},
        {"empty quantity", item("1102", "", "1,00", true), QStringLiteral("Campo qtde obrigatorio"), FocoItem::Qtde, {}},
        {"priced movement without price", item("1102", "2", "0,00", true), QStringLiteral("Campo preço obrigatorio"),
         FocoItem::Preco, {}},
        {"price on an unpriced movement", item("1949", "2", "10,00", false),
         QStringLiteral("Campo preço não pode ser informado"), FocoItem::Preco, {}},
        {"code of no movement type", semMovimento, QStringLiteral("CFOP não localizado"), FocoItem::Cfop, {}},
        {"first entry item", item("1102", "2", "60,00", true), {}, FocoItem::Nenhum, QStringLiteral("ENTRADA")},
        {"first adjustment item", item("8000", "2", "", false), {}, FocoItem::Nenhum, QStringLiteral("AJUSTE")},
        {"adjustment on an entry invoice", item("4101", "2", "", false, "ENTRADA"),
         QStringLiteral("CFOP de entrada não pode ser lançado junto com CFOP de ajuste"), FocoItem::Nenhum, {}},
        {"entry on an adjustment invoice", item("1102", "2", "1,00", true, "AJUSTE"),
         QStringLiteral("CFOP de entrada não pode ser lançado junto com CFOP de ajuste"), FocoItem::Nenhum, {}},
        {"entry on an entry invoice leaves natop", item("1102", "2", "1,00", true, "ENTRADA"), {}, FocoItem::Nenhum, {}},
    };
    for (const Caso& c : casos) {
        // The cases share the same expectation lines, so the name is what tells which row failed.
        SCOPED_TRACE(c.nome);
        const ResultadoItemManual r = montaItemManual(c.entrada, converte);
        // Acceptance and an empty message must go together: a refusal without text would leave the
        // user with no reason.
        EXPECT_EQ(r.ok, c.mensagem.isEmpty());
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_EQ(r.foco, c.foco);
        EXPECT_EQ(r.natop, c.natop);
    }
}

TEST(ItemManual, ColumnsOfTheItem)
{
    // Multiple 12, quantity 2, price 60,00 on a priced movement.
    const ResultadoItemManual r = montaItemManual(item("5102", "2", "60,00", true), converte);
    // Stops here on a refusal, since the column checks below would then only report missing
    // values.
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(coluna(r, "cfop").toString(), QStringLiteral("1102"));
    // Two packs of 12 give 24 units, 2 x 60,00 gives a total of 120, and 60,00 / 12 gives 5 for
    // one unit. qtde_conferida further down keeps the 2 as typed, not the 24.
    EXPECT_EQ(dec(coluna(r, "qtde_real")), Decimal(24));
    EXPECT_EQ(dec(coluna(r, "vprod")), Decimal(120));
    EXPECT_EQ(dec(coluna(r, "valor_real")), Decimal(5));
    EXPECT_EQ(coluna(r, "multiplo").toInt(), 12);
    EXPECT_EQ(dec(coluna(r, "qtde_conferida")), Decimal(2));
    EXPECT_EQ(coluna(r, "id_produto").toInt(), 7);

    // A code below 5000 is stored as typed.
    EXPECT_EQ(coluna(montaItemManual(item("2102", "1", "1,00", true), converte), "cfop").toString(), QStringLiteral("2102"));

    // An unpriced movement with 0,00: every value 0, multiple 0.
    const ResultadoItemManual z = montaItemManual(item("1949", "3", "0,00", false), converte);
    ASSERT_TRUE(z.ok);
    for (const char* c : {"vuncom", "vuntrib", "vprod", "valor_real", "vfrete", "vseg", "vdesc", "i_vipi", "vicmsst", "voutro"})
        EXPECT_TRUE(dec(coluna(z, c)).isZero()) << c;
    // The item still carries a multiple of 12, but the unpriced movement stores 0 and does not
    // multiply: quantity 3 stays 3 in qtde_real, not 36.
    EXPECT_EQ(coluna(z, "multiplo").toInt(), 0);
    EXPECT_EQ(dec(coluna(z, "qtde_real")), Decimal(3));
    // The sale price is left without a value here, unlike the amounts above, which are written as
    // zero.
    EXPECT_FALSE(coluna(z, "preco_venda").isValid());

    // Pads to two decimals and keeps the thousands point; text that is not a number becomes 0,00
    // instead of an error.
    EXPECT_EQ(formataValor(QStringLiteral("1.234,5")), QStringLiteral("1.234,50"));
    EXPECT_EQ(formataValor(QStringLiteral("x")), QStringLiteral("0,00"));
    // The second argument says whether the code was found. The three-digit 110 gets the notice
    // about its form, a complete code that was not found gets the other notice, and a code that
    // was found gets none.
    EXPECT_EQ(avisoCfop(QStringLiteral("110"), false), QStringLiteral("CFOP Inválido"));
    EXPECT_EQ(avisoCfop(QStringLiteral("1102"), false), QStringLiteral("CFOP não localizado"));
    EXPECT_TRUE(avisoCfop(QStringLiteral("1102"), true).isEmpty());
}

// Markup is (sale / cost - 1) x 100 with three decimals: 1875 / 1250 = 1.5 gives 50, and 4 / 3
// gives 33.333. The pair 3 and 5 gives 66.667, which shows rounding and not truncation. A cost of
// zero would divide by zero and a price of zero would give -100; both give 0 instead.
TEST(NovoProduto, MarkupOfTheNewStockRow)
{
    struct Caso {
        const char* custo;
        const char* venda;
        const char* markup;
    } const casos[] = {{"1250", "1875", "50"}, {"3", "4", "33.333"}, {"0", "10", "0"}, {"10", "0", "0"}, {"3", "5", "66.667"}};
    for (const Caso& c : casos)
        EXPECT_EQ(markupCadastro(Decimal::parse(QString::fromLatin1(c.custo)), Decimal::parse(QString::fromLatin1(c.venda))),
                  Decimal::parse(QString::fromLatin1(c.markup)))
            << c.custo << " " << c.venda;
}

// Runs the registration against the test database of BancoCustos, which brings the connection,
// sql() for setup and valor() to read one value back. Each test takes the valid form from dados(),
// changes what it is about and passes it to cadastraProdutoNf.
class NovoProdutoBanco : public kiv::purchasing::custos::testing::BancoCustos {
protected:
    // A form that passes the checks once a code is added: codigoProduto and codigoSugerido are
    // left empty for each test to set. Prices are text as typed, with thousands point and decimal
    // comma. The wholesale price is "0,00" and not empty, because a zero counts as filled in.
    DadosNovoProduto dados()
    {
        DadosNovoProduto d;
        d.marca = 3;
        d.cclasstrib = QStringLiteral("000001");
        // Lower case and longer than 20 characters, so the stored row shows both the change to
        // upper case and the cut of the short description.
        d.descricao = QStringLiteral("parafuso sextavado 10mm");
        d.codigoBarras = QStringLiteral("7891234567895");
        d.precoCusto = QStringLiteral("1.250,00");
        d.precoVarejo = QStringLiteral("1.875,00");
        d.precoAtacado = QStringLiteral("0,00");
        d.precoSite = QStringLiteral("1.500,00");
        d.icmsInterno = 1;
        d.ncm = QStringLiteral("73181500");
        d.cest = QStringLiteral("0100100");
        d.unidade = QStringLiteral("UNID");
        d.codigoProdFornec = QStringLiteral("PX-10");
        d.fornecedor = 44;
        d.cst = QStringLiteral("000");
        return d;
    }
};

TEST_F(NovoProdutoBanco, RegistersProductStockBarcodeAndSupplierLink)
{
    // The one existing code, 41, is what makes the suggestion 42.
    sql(QStringLiteral("insert into produtos (codigo_produto) values ('41')"));
    // The product stores the converted tax situation, not the item's own: 000 is expected to come
    // out as 010, the value of conversao_normal.
    sql(QStringLiteral("insert into codsituacaotrib (codigo, conversao_normal, conversao_simples) values ('000', '010', '102')"));
    DadosNovoProduto d = dados();
    d.codigoSugerido = sugereCodigoProduto(*m_conn);
    EXPECT_EQ(d.codigoSugerido, QStringLiteral("42"));
    // Typed code equal to suggested code is how a kept suggestion reaches the registration. Nobody
    // has taken 42 in the meantime, so it is used as it stands.
    d.codigoProduto = d.codigoSugerido;
    const ProdutoCadastrado r = cadastraProdutoNf(*m_conn, d);
    // The queries below look the rows up by the new id, so nothing after this point makes sense
    // without a registered product.
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_EQ(r.codigoProduto, QStringLiteral("42"));
    const QString id = QString::number(r.idProduto);
    // The short description is the first 20 characters, "PARAFUSO SEXTAVADO 1". LOJA comes back
    // padded with blanks, and the expected text has to keep them.
    EXPECT_EQ(valor(QStringLiteral("select concat_ws('|', codigo_produto, codigo_reduzido, descricao, descricao_reduzida,"
                                   " multiplo_entrada, local_estoque, gera_nf, paga_comissao, ncm, tabela_sit_tributaria)"
                                   " from produtos where id_produto = ")
                    + id),
              QStringLiteral("42|42|PARAFUSO SEXTAVADO 10MM|PARAFUSO SEXTAVADO 1|1|LOJA       |SIM|SIM|73181500|010"));
    // Markups follow from the cost of 1250: 1875 gives 50, 1500 gives 20, and the wholesale price
    // of 0 gives 0. The float8 casts drop trailing zeros, so the text does not depend on the scale
    // of the columns. concat_ws skips nulls, so a column left null would shorten the text and fail
    // the comparison.
    EXPECT_EQ(valor(QStringLiteral("select concat_ws('|', preco_custo::float8, preco_varejo::float8, preco_atacado::float8,"
                                   " preco_site::float8, markup_varejo::float8, markup_atacado::float8, markup_site::float8,"
                                   " estoque::float8, ativo, comprar, tipo_produto) from estoque where codigo = ")
                    + id + QStringLiteral(" and codigo_marca = 3")),
              QStringLiteral("1250|1875|0|1500|50|0|20|0|SIM|SIM|NORMAL"));
    EXPECT_EQ(valor(QStringLiteral("select codigo_barras from produtos_codigo_barras where id_produto = ") + id),
              QStringLiteral("7891234567895"));
    EXPECT_EQ(valor(QStringLiteral("select btrim(codigo_prod_fornec) || '|' || codigo_fornecedor from fornec_itens_estoque"
                                   " where codigo = ")
                    + id),
              QStringLiteral("PX-10|44"));
    // UNID finds or makes the unit UN; a new NCM gets its classification with the item's CEST.
    EXPECT_EQ(valor(QStringLiteral("select u.abreviatura || '|' || u.descricao from produtos p join unidadeprod u"
                                   " on u.codigo = p.unidade_entrada where p.id_produto = ")
                    + id),
              QStringLiteral("UN|UNID"));
    EXPECT_EQ(valor(QStringLiteral("select cest from classificacao_fiscal where classificacao = '73181500'")),
              QStringLiteral("0100100"));

    // A second product of the same unit and NCM reuses both.
    DadosNovoProduto outro = dados();
    // No suggestion is set this time, so the code counts as typed by the user and is stored as it
    // is, letters included.
    outro.codigoProduto = QStringLiteral("ABC");
    outro.descricao = QStringLiteral("porca");
    // Needs its own barcode, because one that the first product already holds would be refused.
    outro.codigoBarras = QStringLiteral("7891234567901");
    const ProdutoCadastrado r2 = cadastraProdutoNf(*m_conn, outro);
    ASSERT_TRUE(r2.ok);
    EXPECT_EQ(r2.codigoProduto, QStringLiteral("ABC"));
    // Still one row each after two registrations: the second product found the unit and the
    // classification instead of adding them again.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from unidadeprod where abreviatura = 'UN'")), QStringLiteral("1"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from classificacao_fiscal where classificacao = '73181500'")),
              QStringLiteral("1"));
}

// The first case leaves out both the brand and the classification and must name the brand, which
// only holds if the brand is checked first. The other cases break a single field of a valid form.
TEST_F(NovoProdutoBanco, ChecksInOrder)
{
    struct Caso {
        const char* nome;
        std::function<void(DadosNovoProduto&)> muda;
        QString mensagem;
    };
    const Caso casos[] = {
        {"brand", [](DadosNovoProduto& d) { d.marca = 0; d.cclasstrib.clear(); }, QStringLiteral("Campo marca obrigatório")},
        {"classification", [](DadosNovoProduto& d) { d.cclasstrib.clear(); },
         QStringLiteral("Campo Cclasstrib obrigatório: escolha na lista ou cadastre a classificação pelo botão \"...\" ao lado"
                        " (ou em \"Arquivos\" > \"Tabelas\" > \"Tributário\" > \"Cclasstrib\").")},
        {"code", [](DadosNovoProduto& d) { d.codigoProduto.clear(); }, QStringLiteral("Campo código do produto obrigatório")},
        {"description", [](DadosNovoProduto& d) { d.descricao.clear(); }, QStringLiteral("Campo descrição obrigatório")},
        {"a price", [](DadosNovoProduto& d) { d.precoSite.clear(); }, QStringLiteral("Campos de preço são obrigatórios")},
        {"ICMS", [](DadosNovoProduto& d) { d.icmsInterno = 0; }, QStringLiteral("Campo ICMS obrigatório")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        DadosNovoProduto d = dados();
        // Set before the case makes its change, so that the case about the code can clear it
        // again.
        d.codigoProduto = QStringLiteral("9");
        c.muda(d);
        const ProdutoCadastrado r = cadastraProdutoNf(*m_conn, d);
        EXPECT_FALSE(r.ok);
        // alerta marks a refusal by the form's own checks. An error from the database also gives
        // ok false, but leaves alerta false.
        EXPECT_TRUE(r.alerta);
        EXPECT_EQ(r.mensagem, c.mensagem);
    }
    // Counted once after the loop: no refused case may have left a product behind.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from produtos")), QStringLiteral("0"));
}

TEST_F(NovoProdutoBanco, SuggestedCodeIsNotGivenTwiceByTwoWorkstations)
{
    // Both workstations open the dialog at once and see the same suggestion; each keeps it.
    auto a = conecta();
    auto b = conecta();
    const QString sugerido = sugereCodigoProduto(*a);
    // Without the same suggestion on both sides there would be no collision to test.
    ASSERT_EQ(sugereCodigoProduto(*b), sugerido);
    // Guards codigos, which both threads append to; falhas is atomic for the same reason. The
    // threads only collect results, and the expectations run after the join.
    std::mutex guarda;
    QStringList codigos;
    std::atomic<int> falhas {0};
    std::vector<std::thread> estacoes;
    for (auto* conn : {a.get(), b.get()}) {
        // conn is captured by value because the loop variable changes with the next workstation.
        // The rest is captured by reference and outlives the threads, which are joined before the
        // test ends.
        estacoes.emplace_back([&, conn] {
            // Two workstations with 10 products each send the same stale suggestion 20 times. It
            // can be used once, so the other 19 registrations must move on to a free code.
            for (int i = 0; i < 10; ++i) {
                DadosNovoProduto d = dados();
                d.codigoSugerido = sugerido;
                d.codigoProduto = sugerido;
                // Gives 1000 to 1009 on one connection and 2000 to 2009 on the other. A repeated
                // barcode would be refused and counted as a failure that has nothing to do with
                // the product code.
                d.codigoBarras = QStringLiteral("%1%2").arg(conn == a.get() ? 100 : 200).arg(i);   // each its own
                const ProdutoCadastrado r = cadastraProdutoNf(*conn, d);
                if (!r.ok) {
                    ++falhas;
                    continue;
                }
                // Held for the append only. Taking it before the registration would run the
                // workstations one after the other and hide the collision.
                std::lock_guard lock(guarda);
                codigos << r.codigoProduto;
            }
        });
    }
    // Both threads must be done before codigos is read and before the connections go out of scope.
    for (auto& t : estacoes)
        t.join();
    EXPECT_EQ(falhas.load(), 0);
    // Checks the codes reported to the callers; the query after it checks the codes stored. Both
    // must show 20 different ones.
    EXPECT_EQ(QSet<QString>(codigos.begin(), codigos.end()).size(), 20);
    EXPECT_EQ(valor(QStringLiteral("select count(distinct codigo_produto) from produtos")), QStringLiteral("20"));
}

// Inside the caller's transaction the registration is a savepoint: its failure takes back its own
// rows only, and the caller goes on and commits what it had written (it never carries on outside a
// transaction, statement by statement).
// The barcode goes through the products area's check: one another product holds is refused and the
// product is not made; the placeholder and an empty code may repeat.
TEST_F(NovoProdutoBanco, ABarcodeAnotherProductHoldsIsRefused)
{
    // Product 900 holds a real barcode, the placeholder and an empty code, so all the cases except
    // the last repeat a value that is already stored.
    sql(QStringLiteral("insert into produtos (id_produto, codigo_produto) values (900, '900');"
                       "insert into produtos_codigo_barras (id_produto, id_marca, codigo_barras) values"
                       " (900, 1, '7891234567895'), (900, 1, 'SEM GTIN'), (900, 1, '')"));
    // The second case has blanks around the number and must still be recognised as the same
    // barcode.
    const struct {
        const char* codigo;
        bool aceito;
    } casos[] = {{"7891234567895", false}, {" 7891234567895 ", false}, {"SEM GTIN", true}, {"", true}, {"7890000000017", true}};
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        DadosNovoProduto d = dados();
        // A new code each time, N1 to N5, so a refusal can only come from the barcode.
        d.codigoProduto = QStringLiteral("N%1").arg(++n);
        d.codigoBarras = QString::fromLatin1(c.codigo);
        // Products, stock rows and barcodes are counted into one text; the same text after a
        // refusal shows that none of the three tables kept a row.
        const QString antes = valor(QStringLiteral("select count(*) || '/' || (select count(*) from estoque) || '/'"
                                                   " || (select count(*) from produtos_codigo_barras) from produtos"));
        const ProdutoCadastrado r = cadastraProdutoNf(*m_conn, d);
        EXPECT_EQ(r.ok, c.aceito) << r.mensagem.toStdString();
        if (!c.aceito) {
            EXPECT_EQ(r.mensagem, QStringLiteral("Código de barras informado já existe cadastrado"));
            EXPECT_EQ(valor(QStringLiteral("select count(*) || '/' || (select count(*) from estoque) || '/'"
                                           " || (select count(*) from produtos_codigo_barras) from produtos")),
                      antes);
        }
    }
}

TEST_F(NovoProdutoBanco, DatabaseErrorTakesBackOnlyItsOwnRows)
{
    // Plays the caller that already has a transaction open, with one row written before the
    // registration and one after it.
    Transaction tx(*m_conn);
    m_conn->execSql(QStringLiteral("insert into produtos (codigo_produto) values ('500')"));
    DadosNovoProduto d = dados();
    d.codigoProduto = QStringLiteral("9");
    // The form's checks only ask for a description, not for its length, so this one gets as far as
    // the database and fails there.
    d.descricao = QString(200, QLatin1Char('X'));   // longer than the column
    const ProdutoCadastrado r = cadastraProdutoNf(*m_conn, d);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.alerta);
    EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("O texto informado passa do tamanho do campo"))) << r.mensagem.toStdString();
    // The caller's transaction must survive the failure. PostgreSQL refuses further statements
    // after an error until the savepoint is rolled back, so the insert that follows also proves
    // the rollback took place.
    EXPECT_TRUE(m_conn->inTransaction());
    m_conn->execSql(QStringLiteral("insert into produtos (codigo_produto) values ('501')"));
    tx.commit();
    // Both rows of the caller are there, 500 from before the failure and 501 from after it, and
    // nothing of product 9.
    EXPECT_EQ(valor(QStringLiteral("select string_agg(trim(codigo_produto), ',' order by 1) from produtos")),
              QStringLiteral("500,501"));
}

// The name is day, month, two-digit year, hour and minute (16 03 26 09 05), then the 77, then the
// file name without its folder.
TEST(NovoProduto, PictureName)
{
    EXPECT_EQ(nomeImagemProduto(QDateTime(QDate(2026, 3, 16), QTime(9, 5)), 77, QStringLiteral("/tmp/fotos/peca.jpg")),
              QStringLiteral("160326090577peca.jpg"));
}

} // namespace
