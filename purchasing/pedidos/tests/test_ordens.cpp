/*
 * Exercises purchase order rules against a database, from numbering and saving to cancelling,
 * deleting and splitting a quotation. The usual path is novaOrdem, filling in the header, grava
 * with lines from quatroLinhas, then a read back through carrega, linhas or a plain query. grava
 * answers with a ResultadoGravacao, whose mensagem explains a refusal and whose aviso accompanies
 * a save that went through. Expected totals and sequences depend on the exact rows of
 * quatroLinhas, so a change there reaches into many of the tests.
 */
#include "purchasing/pedidos/OrdensCompra.h"
#include "purchasing/pedidos/tests/BasePedidos.h"

#include <functional>

using namespace kiv::purchasing::pedidos;
using kiv::purchasing::pedidos::testes::BasePedidos;

namespace {

// Builds a line whose total already agrees with its price, quantity and discount: price 10,
// quantity 2 and discount 10 give 18. Changing a field afterwards leaves that total as it was.
LinhaOrdem linha(int produto, int marca, const char* codigo, const char* descricao, const char* nomeMarca, Decimal qtd,
                 Decimal preco, Decimal desconto = 0)
{
    LinhaOrdem l;
    l.id_produto = produto;
    l.codigo_marca = marca;
    l.codigo_produto = QString::fromUtf8(codigo);
    l.descricao = QString::fromUtf8(descricao);
    l.marca = QString::fromUtf8(nomeMarca);
    l.quantidade = qtd;
    l.preco = preco;
    l.desconto = desconto;
    l.total = totalLinha(preco, qtd, desconto);
    return l;
}

// The codes, descriptions and brands are arranged so that sorting by each one gives a different
// sequence, and products 1 and 4 share a brand to produce a tie. Gross is 20 + 5 + 45 + 100 = 170,
// and the 10 % on the first line takes off 2.
QList<LinhaOrdem> quatroLinhas()
{
    return {linha(1, 1, "P300", "VELA IGNICAO", "BOSCH", 2, 10, 10), linha(2, 2, "P100", "FILTRO OLEO", "ACME", 1, 5),
            linha(3, 3, "P200", "CORREIA DENTADA", "ZETA", 3, 15), linha(4, 1, "P400", "AMORTECEDOR", "BOSCH", 1, 100)};
}

class Ordens : public BasePedidos {
protected:
    // "produto:seq" of the stored lines, by sequence.
    QString linhasGravadas(int ordem)
    {
        QStringList r;
        // Reads through a repository of its own, not the one that did the save, so the result
        // reflects what the connection finds stored.
        for (const LinhaOrdem& l : RepositorioOrdens(conn).linhas(ordem))
            r << QStringLiteral("%1:%2").arg(l.id_produto).arg(l.sequencia);
        return r.join(u' ');
    }
};

} // namespace

TEST(TotaisOrdem, LinesDiscountsOrderDiscountAndFreight)
{
    Ordem o;
    o.desconto = 4;
    o.frete = 3;
    const QList<LinhaOrdem> ls{linha(1, 1, "A", "A", "M", 2, 10, 10), linha(2, 1, "B", "B", "M", 1, 5)};
    // Gross is 20 + 5 = 25 before any discount, and the first line's 10 % gives 2. The order
    // discount is a percentage of the gross, 4 % of 25 = 1, so the net is 25 - 2 - 1 + 3 = 25.
    // Taken on the 23 left after line discounts, it would give 25.08 instead.
    calculaTotal(o, ls);
    EXPECT_EQ(o.total_bruto, kiv::platform::Decimal::parse(u"25"));
    EXPECT_EQ(o.desconto_produtos, kiv::platform::Decimal::parse(u"2"));
    EXPECT_EQ(o.total_liquido, kiv::platform::Decimal::parse(u"25"));
    // a quantity change keeps the line's discount in its total
    EXPECT_EQ(totalLinha(10, 3, 10), kiv::platform::Decimal(27));
}

// The saved sequence follows the company's preferred order, not the order of the list, except
// under INCLUSAO. Under MARCA, product 2 (ACME) comes first, the two BOSCH lines follow as 1 then
// 4, and product 3 (ZETA) closes.
TEST_F(Ordens, NewOrderIsRenumberedByEachPreferredOrder)
{
    struct Caso {
        const char* ordem;
        const char* esperado;
    };
    const Caso casos[] = {
        {"INCLUSAO", "1:1 2:2 3:3 4:4"},
        {"DESCRICAO", "4:1 3:2 2:3 1:4"},
        {"COD INTERNO", "2:1 3:2 1:3 4:4"},
        {"MARCA", "2:1 1:2 4:3 3:4"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ordem);
        // There is no where clause, so the setting changes on whatever company rows exist. It is
        // written before the order is created and saved, because the save has to see it.
        conn.execSql(QStringLiteral("update empresa set ordem_preferencial_impressao = :o"),
                     kiv::platform::db::Params{{QStringLiteral("o"), QString::fromUtf8(c.ordem)}});
        RepositorioOrdens repo(conn);
        Ordem o = repo.novaOrdem();
        o.id_fornecedor = 2;
        o.comprador = QStringLiteral("joao");
        o.frete = 10;
        QList<LinhaOrdem> ls = quatroLinhas();
        const ResultadoGravacao r = repo.grava(o, ls);
        ASSERT_TRUE(r.gravado) << r.mensagem.toStdString();
        EXPECT_EQ(linhasGravadas(o.id), QString::fromUtf8(c.esperado));
        const auto lida = repo.carrega(o.id);
        ASSERT_TRUE(lida);
        EXPECT_EQ(lida->comprador, QStringLiteral("JOAO"));
        EXPECT_EQ(lida->situacao, QStringLiteral("NAO ATUALIZADA"));
        EXPECT_EQ(lida->total_bruto, kiv::platform::Decimal::parse(u"170"));
        EXPECT_EQ(lida->desconto_produtos, kiv::platform::Decimal::parse(u"2"));
        // 170 gross, less 2 of line discount, plus 10 of freight.
        EXPECT_EQ(lida->total_liquido, kiv::platform::Decimal::parse(u"178"));
        EXPECT_FALSE(lida->hora.isNull());
        // Compared with the database's own date rather than the test machine's clock, which may
        // stand on another day or time zone.
        EXPECT_EQ(lida->data, QDate::fromString(valor("select current_date"), Qt::ISODate));
        EXPECT_EQ(lida->previsao, lida->data.addDays(10));
    }
}

// The setting is matched against a fixed list of four names. Looking like a column is not enough:
// quantidade is a real column of itens_ordem_compra and is refused as well. The message repeats
// the rejected value and lists the accepted ones.
TEST_F(Ordens, UnknownPreferredOrderIsRefusedAndNothingWritten)
{
    for (const char* ordem : {"descricao; drop table produtos", "PRECO", "quantidade"}) {
        SCOPED_TRACE(ordem);
        conn.execSql(QStringLiteral("update empresa set ordem_preferencial_impressao = :o"),
                     kiv::platform::db::Params{{QStringLiteral("o"), QString::fromUtf8(ordem)}});
        RepositorioOrdens repo(conn);
        Ordem o = repo.novaOrdem();
        o.id_fornecedor = 2;
        o.comprador = QStringLiteral("ANA");
        QList<LinhaOrdem> ls = quatroLinhas();
        const ResultadoGravacao r = repo.grava(o, ls);
        EXPECT_FALSE(r.gravado);
        EXPECT_TRUE(r.mensagem.contains(QString::fromUtf8(ordem))) << r.mensagem.toStdString();
        EXPECT_TRUE(r.mensagem.contains(QStringLiteral("INCLUSAO, DESCRICAO, COD INTERNO ou MARCA")));
        // novaOrdem hands out a number without leaving an order that carrega can find, so a
        // refused save leaves nothing under that number.
        EXPECT_FALSE(repo.carrega(o.id));
    }
    EXPECT_EQ(valor("select count(*) from itens_ordem_compra"), QStringLiteral("0"));
}

// The checks run in a fixed order and stop at the first failure: supplier, buyer, then at least
// one line. The same Ordem is corrected step by step, which shows that a refused save leaves it
// usable for another attempt.
TEST_F(Ordens, RequiredFieldsAndMinimumPurchaseWarning)
{
    RepositorioOrdens repo(conn);
    Ordem o = repo.novaOrdem();
    QList<LinhaOrdem> ls = quatroLinhas();
    EXPECT_EQ(repo.grava(o, ls).mensagem, QStringLiteral("Campo Fornecedor é obrigatório"));
    o.id_fornecedor = 1;
    EXPECT_EQ(repo.grava(o, ls).mensagem, QStringLiteral("Campo Comprador é obrigatório"));
    o.comprador = QStringLiteral("ANA");
    QList<LinhaOrdem> vazia;
    EXPECT_EQ(repo.grava(o, vazia).mensagem, QStringLiteral("Pelo menos um produto é obrigatório"));
    EXPECT_FALSE(repo.carrega(o.id));
    const ResultadoGravacao r = repo.grava(o, ls);
    EXPECT_TRUE(r.gravado);
    // The order is worth 168, below the supplier's minimum of 1.500,00. That is only a warning:
    // the save has already gone through, and aviso carries the text.
    EXPECT_EQ(r.aviso, QStringLiteral("Este fornecedor exige uma compra mínima de R$ 1.500,00"));
}

TEST_F(Ordens, ModifyRewritesLinesAndTotalsInOneSave)
{
    RepositorioOrdens repo(conn);
    Ordem o = repo.novaOrdem();
    o.id_fornecedor = 2;
    o.comprador = QStringLiteral("ANA");
    QList<LinhaOrdem> ls = quatroLinhas();
    ASSERT_TRUE(repo.grava(o, ls).gravado);

    Ordem m = *repo.carrega(o.id);
    // The edits below address lines by position, so they rely on the first save having kept the
    // order of quatroLinhas.
    QList<LinhaOrdem> editadas = repo.linhas(o.id);
    ASSERT_EQ(editadas.size(), 4);
    editadas[0].quantidade = 4; // 4 × 10 less 10 %
    editadas[0].total = totalLinha(editadas[0].preco, editadas[0].quantidade, editadas[0].desconto);
    editadas.removeAt(1);       // product 2 out
    editadas << linha(2, 1, "P100", "FILTRO OLEO", "BOSCH", 2, 7);
    m.desconto = 10;
    ASSERT_TRUE(repo.grava(m, editadas).gravado);
    // Sequences are handed out again without gaps: the removed line's place closes up and the
    // added line goes last.
    EXPECT_EQ(linhasGravadas(o.id), QStringLiteral("1:1 3:2 4:3 2:4"));
    // Product 2 came back under brand 1, so looking for the product alone would not show that the
    // old brand 2 line is gone.
    EXPECT_EQ(valor("select count(*) from itens_ordem_compra where id_produto = 2 and codigo_marca = 2"), QStringLiteral("0"));
    const Ordem lida = *repo.carrega(o.id);
    // Gross is 40 + 45 + 100 + 14 = 199 and the line discount is 10 % of 40 = 4. The order
    // discount is 10 % of the gross, 19.9, which leaves 175.1.
    EXPECT_EQ(lida.total_bruto, kiv::platform::Decimal::parse(u"199"));
    EXPECT_EQ(lida.desconto_produtos, kiv::platform::Decimal::parse(u"4"));
    EXPECT_EQ(lida.total_liquido, kiv::platform::Decimal::parse(u"175.1"));
}

TEST_F(Ordens, SecondWorkstationSaveIsDetected)
{
    RepositorioOrdens repo(conn);
    Ordem o = repo.novaOrdem();
    o.id_fornecedor = 2;
    o.comprador = QStringLiteral("ANA");
    QList<LinhaOrdem> ls = quatroLinhas();
    ASSERT_TRUE(repo.grava(o, ls).gravado);

    Ordem a = *repo.carrega(o.id);
    // Both copies are read before either is saved, so b is out of date once a has been written.
    Ordem b = *repo.carrega(o.id);
    QList<LinhaOrdem> la = repo.linhas(o.id);
    QList<LinhaOrdem> lb = repo.linhas(o.id);
    a.comprador = QStringLiteral("PRIMEIRO");
    ASSERT_TRUE(repo.grava(a, la).gravado);
    b.comprador = QStringLiteral("SEGUNDO");
    // Dropping a line makes a partial write visible: had the refused save touched the lines, the
    // count at the end would not be 4.
    lb.removeFirst();
    const ResultadoGravacao r = repo.grava(b, lb);
    EXPECT_FALSE(r.gravado);
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("outra estação")));
    EXPECT_EQ(repo.carrega(o.id)->comprador, QStringLiteral("PRIMEIRO"));
    EXPECT_EQ(repo.linhas(o.id).size(), 4);
}

TEST_F(Ordens, CancelledNewOrderKeepsItsNumberAndDeleteKeepsLines)
{
    RepositorioOrdens repo(conn);
    Ordem nova = repo.novaOrdem();
    // Cancelling does not free the number. It leaves an order marked EXCLUIDA with a message and
    // no lines, and the next novaOrdem gets a higher number.
    repo.cancelaNova(nova);
    const auto c = repo.carrega(nova.id);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->situacao, QStringLiteral("EXCLUIDA"));
    EXPECT_EQ(c->menagem, QStringLiteral("OC CANCELADA PELO USUÁRIO"));
    EXPECT_EQ(valor("select count(*) from itens_ordem_compra"), QStringLiteral("0"));

    Ordem o = repo.novaOrdem();
    EXPECT_GT(o.id, nova.id);
    o.id_fornecedor = 2;
    o.comprador = QStringLiteral("ANA");
    QList<LinhaOrdem> ls = quatroLinhas();
    ASSERT_TRUE(repo.grava(o, ls).gravado);
    // Deleted orders are left out unless the argument is true; the list then runs from the highest
    // number down.
    EXPECT_EQ(repo.numeros(false), QList<int>{o.id});
    EXPECT_EQ(repo.numeros(true), (QList<int>{o.id, nova.id}));

    // Deletion here only changes the status. The header and its four lines stay readable, while
    // the number leaves the normal list.
    repo.exclui(o.id);
    EXPECT_EQ(repo.carrega(o.id)->situacao, QStringLiteral("EXCLUIDA"));
    EXPECT_EQ(repo.linhas(o.id).size(), 4);
    EXPECT_TRUE(repo.numeros(false).isEmpty());
}

// Splitting takes the quotation's lines with a supplier chosen for each, and creates one order per
// distinct supplier. The new orders copy the buyer, message, terms, carrier and delivery address.
// The quotation itself remains until excluiCotacao is called.
TEST_F(Ordens, QuotationSplitIntoOneOrderPerSupplier)
{
    sql("insert into empresa_endereco (id_empresa_endereco, razaosocial) values (7, 'DEPOSITO');"
        "insert into transportadoras (codigo, razao_social, ativo) values (5, 'TRANS', 'SIM')");
    RepositorioOrdens repo(conn);
    Ordem cot = repo.novaOrdem();
    cot.tipo = QStringLiteral("COTAÇÃO");
    cot.id_fornecedor = 1;
    cot.comprador = QStringLiteral("ANA");
    cot.menagem = QStringLiteral("urgente");
    cot.condicao = QStringLiteral("30 DIAS");
    cot.id_transportadora = 5;
    cot.id_empresa_endereco = 7;
    QList<LinhaOrdem> ls = quatroLinhas();
    ASSERT_TRUE(repo.grava(cot, ls).gravado);

    QList<LinhaDesmembramento> d = linhasDesmembramento(conn, cot.id);
    ASSERT_EQ(d.size(), 4);
    // No line has a supplier yet, so the split is refused as a whole and the quotation stays the
    // only order in the table.
    EXPECT_EQ(desmembra(conn, cot.id, d).mensagem, QStringLiteral("Campo fornecedor obrigátório"));
    EXPECT_EQ(valor("select count(*) from ordem_compra"), QStringLiteral("1"));
    d[0].id_fornecedor = 2;
    d[1].id_fornecedor = 1;
    d[2].id_fornecedor = 2;
    d[3].id_fornecedor = 1;
    // Quantity and price may be changed during the split, and these values replace the quotation's
    // 1 at 100.
    d[3].qtde = 6;
    d[3].preco = 90;
    const ResultadoDesmembramento r = desmembra(conn, cot.id, d);
    ASSERT_TRUE(r.mensagem.isEmpty());
    ASSERT_EQ(r.ordens.size(), 2);
    const QString hoje = valor("select current_date");
    for (int i = 0; i < 2; ++i) {
        const Ordem o = *repo.carrega(r.ordens[i]);
        // The orders come back by ascending supplier number, though the first line belongs to
        // supplier 2.
        EXPECT_EQ(o.id_fornecedor, i + 1);
        EXPECT_EQ(o.tipo, QStringLiteral("ORDEM COMPRA"));
        EXPECT_EQ(o.situacao, QStringLiteral("NAO ATUALIZADA"));
        EXPECT_EQ(o.data.toString(Qt::ISODate), hoje);
        // Unlike an order begun with novaOrdem, whose forecast lies ten days ahead, a split order
        // is due on its own date.
        EXPECT_EQ(o.previsao, o.data);
        EXPECT_EQ(o.comprador, QStringLiteral("ANA"));
        EXPECT_EQ(o.menagem, QStringLiteral("URGENTE"));
        EXPECT_EQ(o.condicao, QStringLiteral("30 DIAS"));
        EXPECT_EQ(o.id_transportadora, 5);
        EXPECT_EQ(o.id_empresa_endereco, 7);
        // The split fills in line totals but leaves the order's net total at zero, and the line
        // checked below still has sequence 0.
        EXPECT_EQ(o.total_liquido, kiv::platform::Decimal::parse(u"0"));
        EXPECT_EQ(repo.linhas(o.id).size(), 2);
    }
    const QList<LinhaOrdem> alfa = repo.linhas(r.ordens[0]);
    EXPECT_EQ(alfa[1].id_produto, 4);
    EXPECT_EQ(alfa[1].quantidade, kiv::platform::Decimal::parse(u"6"));
    // 6 × 90, from the values edited before the split.
    EXPECT_EQ(alfa[1].total, kiv::platform::Decimal::parse(u"540"));
    EXPECT_EQ(alfa[1].sequencia, 0);
    // This removes the quotation's rows for good, unlike exclui. The four lines left belong to the
    // two new orders, two in each.
    excluiCotacao(conn, cot.id);
    EXPECT_FALSE(repo.carrega(cot.id));
    EXPECT_EQ(valor("select count(*) from itens_ordem_compra"), QStringLiteral("4"));
}

TEST_F(Ordens, QuotationSuppliersAreRecorded)
{
    RepositorioOrdens repo(conn);
    // This test saves no order 40 beforehand; the suppliers are recorded under the number alone.
    repo.registraFornecedores(40, {1, 2});
    EXPECT_EQ(repo.fornecedoresCotacao(40), (QList<int>{1, 2}));
}

// What is typed into an order is bounded before its save writes anything.
TEST_F(Ordens, AbsurdInputIsRefusedByNameAndNothingIsWritten)
{
    RepositorioOrdens repo(conn);
    struct Caso {
        const char* nome;
        // Receives both the header and the lines, so one table covers order fields and line
        // fields. Line messages name the product by its code, which ties each index to a row of
        // quatroLinhas: 0 is P300, 1 is P100, 2 is P200 and 3 is P400.
        std::function<void(Ordem&, QList<LinhaOrdem>&)> muda;
        const char* mensagem;
    } casos[] = {
        {"a negative quantity", [](Ordem&, QList<LinhaOrdem>& l) { l[1].quantidade = -3; },
         "O campo Qtd do produto P100 não pode ser negativo."},
        {"a quantity of zero", [](Ordem&, QList<LinhaOrdem>& l) { l[0].quantidade = 0; },
         "O campo Qtd do produto P300 precisa ser maior que zero."},
        {"a negative price", [](Ordem&, QList<LinhaOrdem>& l) { l[2].preco = -1; },
         "O campo Preço do produto P200 não pode ser negativo."},
        {"a line discount over 100 %", [](Ordem&, QList<LinhaOrdem>& l) { l[0].desconto = 150; },
         "O campo Desconto do produto P300 não pode passar de 100%."},
        {"an order discount over 100 %", [](Ordem& o, QList<LinhaOrdem>&) { o.desconto = 101; },
         "O campo Desconto não pode passar de 100%."},
        {"a negative freight", [](Ordem& o, QList<LinhaOrdem>&) { o.frete = -10; },
         "O campo Frete não pode ser negativo."},
        {"a quantity with five places",
         [](Ordem&, QList<LinhaOrdem>& l) { l[3].quantidade = kiv::platform::Decimal::parse(u"1.00001"); },
         "O campo Qtd do produto P400 aceita no máximo 4 casas decimais."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Ordem o = repo.novaOrdem();
        o.id_fornecedor = 2;
        o.comprador = QStringLiteral("ANA");
        QList<LinhaOrdem> ls = quatroLinhas();
        c.muda(o, ls);
        const ResultadoGravacao r = repo.grava(o, ls);
        EXPECT_FALSE(r.gravado);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
        // The two counts are joined as text, so "00" means both tables are empty. It also shows
        // that novaOrdem inserts no row, since it ran in each pass.
        EXPECT_EQ(valor("select count(*) from ordem_compra") + valor("select count(*) from itens_ordem_compra"),
                  QStringLiteral("00"));
    }
}

// Money in the order is exact: 0,10 + 0,20 is stored as 0.3, never 0.30000000000000004.
TEST_F(Ordens, AmountsAreExactDecimals)
{
    RepositorioOrdens repo(conn);
    Ordem o = repo.novaOrdem();
    o.id_fornecedor = 2;
    o.comprador = QStringLiteral("ANA");
    o.frete = kiv::platform::Decimal::parse(u"0.20");
    QList<LinhaOrdem> ls{linha(1, 1, "P300", "VELA", "BOSCH", 1, kiv::platform::Decimal::parse(u"0.10"))};
    ASSERT_TRUE(repo.grava(o, ls).gravado);
    EXPECT_EQ(valor("select total_liquido::text from ordem_compra"), QStringLiteral("0.3000"));
    EXPECT_EQ(valor("select format_type(atttypid, atttypmod) from pg_attribute where attrelid = 'ordem_compra'::regclass"
                    " and attname = 'total_liquido'"),
              QStringLiteral("numeric(15,4)"));
    EXPECT_EQ(repo.carrega(o.id)->total_liquido, kiv::platform::Decimal::parse(u"0.3"));
    // A hundred million units fit the quantity column and are saved as typed.
    ls[0].quantidade = 99999999;
    // Saving the same Ordem a second time works without loading it again, so the first save must
    // leave it current for the change check.
    ASSERT_TRUE(repo.grava(o, ls).gravado);
    // The query names no order and relies on there being a single line: the second save replaced
    // the first line instead of adding one.
    EXPECT_EQ(valor("select quantidade from itens_ordem_compra"), QStringLiteral("99999999.0000"));
}
