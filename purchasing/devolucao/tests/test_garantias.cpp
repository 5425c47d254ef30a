// Warranty and supplier-return orders on a real database: the save's checks and numbering, the
// states that refuse a change, the item dialog's checks, the look-ups, and the order sheet printed
// to PDF and mailed to the marked contacts through a local SMTP server.
#include "purchasing/devolucao/Garantias.h"
#include "shell/Gravacao.h"

#include "platform/net/SmtpClient.h"
#include "platform/net/testing/FakeSmtpServer.h"
#include "platform/report/ReportExport.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace kiv::purchasing::devolucao;
using kiv::platform::Decimal;

namespace {

// Accented Portuguese literals go through UTF-8 here, because the expected messages hold
// characters such as "ã" and "º" that must compare equal to what the code returns.
QString s(const char* t) { return QString::fromUtf8(t); }
// Takes a dot as the decimal mark, as in d("5.5"), unlike the dialog's typed strings, which use a
// comma, as in "5,50".
Decimal d(const char* t) { return Decimal::parse(QString::fromLatin1(t)); }
// The resource folder comes from the KIV_SOURCE_DIR environment variable. When it is unset the
// path becomes "/resources/", so the variable must be set for the test that prints the sheet.
QString recursos() { return qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/"); }

// Extracts the text of a PDF by running the external pdftotext tool, which must be on the PATH.
// The "-" argument sends the text to standard output, and simplified() turns each run of spaces
// and line breaks into one space, so callers can search for phrases whatever the page layout. If
// the tool cannot start, the result is empty and the caller's searches fail.
QString pdfTexto(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// Fixture that googletest builds anew for each test, so the seeded rows and drawn order numbers of
// one test object are not carried over in memory to the next. The helpers build an order that the
// save accepts; a test then changes the one thing it wants refused.
class Garantias : public ::testing::Test {
protected:
    kiv::shell::testing::BancoTeste banco {QStringLiteral("garantia")};

    void SetUp() override
    {
        // The tests rely on these exact rows: supplier 8, carrier 3, brand 1 and products 10, 11
        // and 12 with costs 10, 5.5 and 0.25. The three-decimal mask of the company decides how
        // prices look on the printed sheet, and the second address is the one the sheet is
        // expected to show for the depot.
        banco.sql("insert into empresa (razaosocial, fantasia, cnpj, inscest, endereco, numero, bairro, cidade, uf, cep,"
                  " telefone1, email, mascara_valor_entrada) values ('LOJA LTDA', 'LOJA', '11222333000181', '123456',"
                  " 'RUA A', '10', 'CENTRO', 'PORTO ALEGRE', 'RS', '90000000', '5133334444', 'loja@loja.com.br', '###,##0.000');"
                  "insert into empresa_endereco (endereco, numero, cidade, uf, telefone1, email)"
                  " values ('AV DEPOSITO', '500', 'CANOAS', 'RS', '5132221111', 'deposito@loja.com.br');"
                  "insert into fornecedores (codigo, razao_social, endereco, numero, cidade, uf, telefone1, email, ativo)"
                  " values (8, 'DISTRIBUIDORA ABC', 'RUA DO PORTO', '5', 'CAMPINAS', 'SP', '1933330000', 'abc@abc.com', 'SIM');"
                  "insert into transportadoras (codigo, razao_social) values (3, 'TRANSPORTES RAPIDO');"
                  "insert into marca (codigo, marca) values (1, 'GERAL');"
                  "insert into produtos (id_produto, codigo_produto, descricao, ncm) values"
                  " (10, 'P10', 'FILTRO DE AR', '84213990'), (11, 'P11', 'CORREIA', '40103900'), (12, 'P12', 'VELA', '85111000');"
                  "insert into estoque (codigo, codigo_marca, preco_custo) values (10, 1, 10), (11, 1, 5.5), (12, 1, 0.25)");
    }

    // The connection belongs to the test database, so the reference is good only while the fixture
    // lives.
    Connection& conn() { return banco.dm->dmgeral->UniConnection1; }
    QString valor(const char* sql) { return banco.value(sql); }

    // Builds a complete header on top of novaGarantia, which draws an order number from the
    // database on each call, saved or not. The buyer is in lower case on purpose: the numbering
    // test expects it stored as "ANA".
    Garantia cabecalho(const char* tipo = "GARANTIA")
    {
        Garantia g = novaGarantia(conn());
        g.tipo = QString::fromLatin1(tipo);
        g.comprador = QStringLiteral("ana");
        g.idFornecedor = 8;
        g.idTransportadora = 3;
        // Takes the first freight option the code offers rather than a fixed text, so the header
        // stays valid if the wording of the options changes.
        g.frete = fretes().first();
        g.obs = QStringLiteral("PEÇAS COM DEFEITO DE FÁBRICA");
        return g;
    }

    // Builds an item the way the dialog does, from typed strings passed through itemDe, with the
    // comma as decimal mark. A non-empty key switches to the return form and brings a reason with
    // it; without a key the item is a plain warranty one.
    ItemGarantia item(int produto, const char* qtde, const char* preco, const char* perc = "0", const QString& chave = {})
    {
        NovoItem n;
        n.idProduto = produto;
        n.codigoMarca = 1;
        n.codigo = QStringLiteral("P%1").arg(produto);
        n.produto = QStringLiteral("X");
        n.marca = QStringLiteral("GERAL");
        n.qtde = QString::fromLatin1(qtde);
        n.preco = QString::fromLatin1(preco);
        n.perc = QString::fromLatin1(perc);
        n.chave = chave;
        n.motivo = chave.isEmpty() ? QString() : QStringLiteral("AVARIA");
        ItemGarantia i = itemDe(n, !chave.isEmpty());
        // value() yields a single text, so the two columns are joined with '|' and split again.
        // Reading the real description replaces the "X" given above, and the save's messages that
        // start with "FILTRO DE AR:" depend on it.
        const auto nomes = valor(QStringLiteral("select descricao || '|' || codigo_produto from produtos where id_produto = %1")
                                     .arg(produto).toUtf8().constData()).split(u'|');
        // QStringList::value gives an empty string for a missing index, so an unknown product
        // yields blank names instead of an out-of-range access.
        i.descricao = nomes.value(0);
        i.codigoProduto = nomes.value(1);
        i.marca = QStringLiteral("GERAL");
        i.ncm = valor(QStringLiteral("select ncm from produtos where id_produto = %1").arg(produto).toUtf8().constData());
        return i;
    }
};

// Each row starts from a valid order and alters it so that one rule is broken, which ties the
// message to that rule. The first row alters nothing and expects an empty message, proving that
// the starting order passes.
TEST_F(Garantias, ConferenciasDaGravacao)
{
    const QString chave44(44, u'3');
    struct Caso {
        const char* nome;
        std::function<void(Garantia&, QList<ItemGarantia>&)> muda;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"datas padrão de hoje passam", [](Garantia&, QList<ItemGarantia>&) {}, ""},
        {"sem responsável", [](Garantia& g, QList<ItemGarantia>&) { g.comprador.clear(); }, "O campo responsável é obrigatório"},
        {"sem fornecedor", [](Garantia& g, QList<ItemGarantia>&) { g.idFornecedor = 0; }, "O campo fornecedor é obrigatório"},
        {"sem frete", [](Garantia& g, QList<ItemGarantia>&) { g.frete.clear(); }, "O campo frete é obrigatório"},
        {"sem itens", [](Garantia&, QList<ItemGarantia>& i) { i.clear(); }, "Adicione pelo menos um item a garantia"},
        {"previsão antes da data", [](Garantia& g, QList<ItemGarantia>&) { g.previsaoRecebimento = g.data.addDays(-1); },
         "Previsão de recebimento precisa ser maior que a data"},
        {"devolução com chave de 43 dígitos",
         [](Garantia& g, QList<ItemGarantia>& i) {
             g.tipo = QStringLiteral("DEVOLUCAO");
             // The percentage is filled in as well, so the key's length is the one thing wrong in
             // this row. The message reports the actual count, 43.
             i[0].chave = QString(43, u'3');
             i[0].perc = 10;
         },
         "A chave é composta por 44 digitos. Não aceitando letras.  Nº de caracteres atual:43"},
        {"devolução sem percentual",
         [chave44](Garantia& g, QList<ItemGarantia>& i) {
             g.tipo = QStringLiteral("DEVOLUCAO");
             // The key is valid and the percentage stays at the 0 that item() gives by default, so
             // the missing percentage is what gets refused.
             i[0].chave = chave44;
         },
         "Devolução precisa ter percentual de devolução e a chave da NFe"},
        {"garantia com chave", [chave44](Garantia&, QList<ItemGarantia>& i) { i[0].chave = chave44; },
         "Garantia não pode ter percentual de devolução e a chave da NFe"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Garantia g = cabecalho();
        QList<ItemGarantia> itens {item(10, "2", "10,00")};
        c.muda(g, itens);
        const Recusa r = confereGarantia(g, itens);
        EXPECT_EQ(r.mensagem, s(c.mensagem));
        // The details flag is expected for the short-key row alone, recognised by the "43" in its
        // name. Renaming that row, or putting 43 in another name, changes what this line expects.
        EXPECT_EQ(r.detalhes, QString::fromUtf8(c.nome).contains(QStringLiteral("43")));
    }
}

// Follows one order through two saves: the totals of three items, then the renumbering and new
// total after one is removed.
TEST_F(Garantias, GravaTotalENumeracaoDosItens)
{
    Garantia g = cabecalho();
    QList<ItemGarantia> itens {item(10, "2", "10,00"), item(11, "1", "5,50"), item(12, "4", "0,25")};
    // Quantities add up to 2 + 1 + 4 = 7, and values to 20,00 + 5,50 + 1,00 = 26,50.
    EXPECT_EQ(qtdTotal(itens), d("7"));
    EXPECT_EQ(valorTotal(itens).format(u"#,##0.00"), QStringLiteral("26,50"));
    ASSERT_EQ(gravaGarantia(conn(), g, itens, {}), QString());
    EXPECT_EQ(valor("select total::numeric(15,2) || ' ' || comprador || ' ' || situacao from garantias"),
              QStringLiteral("26.50 ANA GERADA"));

    // The header g goes into the second save without being read again, so the first save must
    // leave it fit for another one.
    QList<ItemGarantia> lidos = itensGarantia(conn(), g.idGarantia);
    const ItemGarantia primeiro = lidos.takeFirst();
    // A removed item is handed over in the last argument, apart from the list that stays. Leaving
    // it out of the list is not the whole contract.
    ASSERT_EQ(gravaGarantia(conn(), g, lidos, {primeiro}), QString());
    // Product 10 held sequence 1; once it is gone, products 11 and 12 move up to 1 and 2 with no
    // gap. The total falls to 5,50 + 1,00 = 6,50.
    EXPECT_EQ(valor("select string_agg(sequencia || ':' || id_produto, ',' order by sequencia) from itens_garantia"),
              QStringLiteral("1:11,2:12"));
    EXPECT_EQ(valor("select total::numeric(15,2) from garantias"), QStringLiteral("6.50"));

    // The next new order takes the following number even when one was drawn and never saved.
    const int descartada = novaGarantia(conn()).idGarantia;
    EXPECT_EQ(novaGarantia(conn()).idGarantia, descartada + 1);
}

// Walks one order through its states, where the order of the steps matters: saved, invoiced, sent,
// back to generated and finally excluded.
TEST_F(Garantias, EstadosQueRecusamMudancas)
{
    Garantia g = cabecalho();
    QList<ItemGarantia> itens {item(10, "2", "10,00")};
    ASSERT_EQ(gravaGarantia(conn(), g, itens, {}), QString());
    EXPECT_TRUE(bloqueioModificacao(conn(), g).vazia());
    // The select has no filter because the table holds a single order. The linked invoice is a
    // cancelled one, and it still counts as invoiced when a change is asked for.
    banco.sql("insert into nf_saida (id_nf_saida, num_pedido_devolucao) select 70, id_garantia from garantias;"
              "insert into nf_saida_envios (id_nf_saida, status, nnf) values (70, 'CANCELADA', 12)");
    EXPECT_EQ(bloqueioModificacao(conn(), g).mensagem, s("Garantia faturada não pode ser alterada."));
    EXPECT_EQ(nfeGarantia(conn(), g.idGarantia).status, QStringLiteral("CANCELADA"));
    // Changed in memory only; the stored row stays GERADA. With both reasons present, the sent
    // state is reported ahead of the invoice.
    g.situacao = QStringLiteral("ENVIADA");
    EXPECT_EQ(bloqueioModificacao(conn(), g).mensagem, s("Garantia atualizada não pode ser alterada, para isso é necessário recuperá-la."));
    EXPECT_EQ(bloqueioExclusao(g).mensagem, s("Garantia atualizada não pode ser excluída."));
    g.situacao = QStringLiteral("GERADA");
    // The linked invoice blocks changes but not exclusion. On success the call also updates
    // g.situacao, which the next check reads without a new query.
    EXPECT_EQ(excluiGarantia(conn(), g), QString());
    EXPECT_EQ(bloqueioExclusao(g).mensagem, s("Garantia já está excluída."));
    // Exclusion marks the order and keeps its row and its item, so the order can still be listed
    // when the second argument of listaGarantias is true.
    EXPECT_EQ(valor("select situacao || ' ' || (select count(*) from itens_garantia) from garantias"), s("EXCLUÍDA 1"));
    EXPECT_TRUE(listaGarantias(conn(), false).isEmpty());
    EXPECT_EQ(listaGarantias(conn(), true).size(), 1);
    // The message repeats the report type passed in, not the order's own type, which is GARANTIA
    // here.
    EXPECT_EQ(bloqueioImpressao(g, QStringLiteral("DEVOLUCAO")), s("Relatório de DEVOLUCAO excluída não pode ser gerado"));
}

// Two desks: this window read the order; the other desk excludes, sends or changes it; then "Gravar"
// or "Excluir Pedido" runs here. Each row: the message and the order as the other desk left it.
TEST_F(Garantias, JanelaDesatualizadaNaoGravaPorCima)
{
    const QString alterado = kiv::shell::kRegistroAlterado;
    // A change of state made at the other desk is answered with the message for that state;
    // another change, or a deleted order, gets the general changed-record message. The typed
    // quantity is 5, so finding 2.0000 afterwards shows that the refused save wrote nothing. The
    // deleted order leaves no row to read, hence the empty text.
    const struct {
        const char* nome;
        const char* outraMesa;
        bool exclui;
        QString mensagem;
        const char* depois;   // situacao|comprador|items|quantity of the first
    } casos[] = {
        {"gravar uma ordem excluída noutra mesa", "update garantias set situacao = 'EXCLUÍDA'", false,
         s("Garantias excluídas não podem ser editadas"), "EXCLUÍDA|ANA|1|2.0000"},
        {"gravar uma ordem enviada noutra mesa", "update garantias set situacao = 'ENVIADA'", false,
         s("Garantia atualizada não pode ser alterada, para isso é necessário recuperá-la."), "ENVIADA|ANA|1|2.0000"},
        {"gravar uma ordem alterada noutra mesa", "update garantias set comprador = 'BRUNO'", false, alterado,
         "GERADA|BRUNO|1|2.0000"},
        {"gravar uma ordem apagada noutra mesa", "delete from itens_garantia; delete from garantias", false, alterado, ""},
        {"excluir uma ordem enviada noutra mesa", "update garantias set situacao = 'ENVIADA'", true,
         s("Garantia atualizada não pode ser excluída."), "ENVIADA|ANA|1|2.0000"},
        {"excluir uma ordem alterada noutra mesa", "update garantias set comprador = 'BRUNO'", true, alterado,
         "GERADA|BRUNO|1|2.0000"},
    };
    // A second connection to the same database plays the other desk, so its updates reach the
    // first window's order from outside that window's session.
    auto outra = kiv::shell::testing::conexaoTeste(banco.db);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each row starts with empty tables, which lets the unfiltered updates and selects refer
        // to the one order created below.
        banco.sql("delete from itens_garantia; delete from garantias");
        Garantia nova = cabecalho();
        QList<ItemGarantia> itens {item(10, "2", "10,00")};
        ASSERT_EQ(gravaGarantia(conn(), nova, itens, {}), QString());
        const QList<Garantia> lidas = listaGarantias(conn(), false);   // the window's read
        ASSERT_EQ(lidas.size(), 1);
        Garantia g = lidas.first();
        // An empty version would leave the rows without the value that a stale read is recognised
        // by, so the test stops here if the listing did not bring one.
        ASSERT_FALSE(g.versao.isEmpty());
        outra->execSql(QString::fromUtf8(c.outraMesa));
        QString erro;
        if (c.exclui) {
            erro = excluiGarantia(conn(), g);
        } else {
            QList<ItemGarantia> mudados = itensGarantia(conn(), g.idGarantia);
            // In the row where the other desk deleted the order, no items come back, and indexing
            // the empty list would be out of range.
            if (!mudados.isEmpty())
                mudados[0].quantidade = d("5");
            erro = gravaGarantia(conn(), g, mudados, {});
        }
        EXPECT_EQ(erro, c.mensagem);
        // Joins the header and item state into one text, so a single comparison shows whether the
        // other desk's data survived.
        EXPECT_EQ(valor("select concat_ws('|', situacao, comprador, (select count(*) from itens_garantia),"
                        " (select quantidade from itens_garantia limit 1)) from garantias"),
                  QString::fromUtf8(c.depois));
        // A refusal must also close its transaction; one left open would carry over to the next
        // row on this same connection.
        EXPECT_FALSE(conn().inTransaction());
    }
}

// What the item dialog and the save take: each absurd value refused by name, nothing written.
TEST_F(Garantias, ValoresAbsurdosNaoGravam)
{
    const QString naoNumero = s("\"%1\" não é um número: use algarismos, a vírgula para os decimais e o ponto para os milhares.");
    // The values are matched to the fields by position, and most are of the same string type, so
    // reordering the members of NovoItem would shift them with no compile error. Quantity and
    // price are replaced for each row below.
    NovoItem n {10, 1, QStringLiteral("P10"), QStringLiteral("FILTRO"), QStringLiteral("GERAL"), QString(), QStringLiteral("2"),
                QStringLiteral("10,00"), QStringLiteral("0"), {}};
    // The limit is four decimals, so "1,00001" and "10,12345" with five are refused. "1e3" is
    // refused too, although many number parsers would read it as 1000.
    const struct {
        const char* qtde;
        const char* preco;
        QString erro;
    } digitados[] = {
        {"2", "10,00", {}},
        {"-3", "10,00", s("A quantidade precisa ser maior que zero")},
        {"1e3", "10,00", s("O campo Quantidade: ") + naoNumero.arg(s("1e3"))},
        {"abc", "10,00", s("O campo Quantidade: ") + naoNumero.arg(s("abc"))},
        {"1,00001", "10,00", s("O campo Quantidade aceita no máximo 4 casas decimais.")},
        {"2", "-1", s("O campo Preço não pode ser negativo.")},
        {"2", "1e3", s("O campo Preço: ") + naoNumero.arg(s("1e3"))},
        {"2", "10,12345", s("O campo Preço aceita no máximo 4 casas decimais.")},
    };
    for (const auto& c : digitados) {
        SCOPED_TRACE(std::string(c.qtde) + " / " + c.preco);
        n.qtde = QString::fromLatin1(c.qtde);
        n.preco = QString::fromLatin1(c.preco);
        // The empty list rules out the duplicate-product refusal, and false selects the warranty
        // form, which asks for no key or reason.
        EXPECT_EQ(confereItem(conn(), 1, false, n, {}), c.erro);
    }

    // These values are set straight on the item, past the dialog's checks, so it is the save
    // itself that must refuse them and name the product.
    const struct {
        const char* nome;
        std::function<void(ItemGarantia&)> muda;
        const char* erro;
    } gravados[] = {
        {"quantidade zero", [](ItemGarantia& i) { i.quantidade = d("0"); }, "FILTRO DE AR: O campo Quantidade precisa ser maior que zero."},
        {"preço negativo", [](ItemGarantia& i) { i.preco = d("-10"); }, "FILTRO DE AR: O campo Preço não pode ser negativo."},
        {"percentual acima de 100", [](ItemGarantia& i) { i.perc = d("150"); }, "FILTRO DE AR: O campo Perc.Dev% não pode passar de 100%."},
        {"recebido negativo", [](ItemGarantia& i) { i.qtdeRecebida = d("-1"); },
         "FILTRO DE AR: O campo Qtde Recebida não pode ser negativo."},
    };
    for (const auto& c : gravados) {
        SCOPED_TRACE(c.nome);
        Garantia g = cabecalho();
        QList<ItemGarantia> itens {item(10, "2", "10,00")};
        c.muda(itens[0]);
        EXPECT_EQ(gravaGarantia(conn(), g, itens, {}), s(c.erro));
        // Both tables are counted because a header written before its item was refused would be a
        // half-saved order. The empty result also means the next row needs no clean-up.
        EXPECT_EQ(valor("select count(*) from garantias"), QStringLiteral("0"));
        EXPECT_EQ(valor("select count(*) from itens_garantia"), QStringLiteral("0"));
    }
}

// One item is corrected step by step, and each correction uncovers the next refusal, so the
// sequence of assertions follows the order in which the checks answer. The list already holds
// product 11 for the duplicate check at the end.
TEST_F(Garantias, ConferenciasDoItem)
{
    QList<ItemGarantia> itens {item(11, "1", "5,50")};
    NovoItem n;
    EXPECT_EQ(confereItem(conn(), 1, false, n, itens), s("Escolha um produto para adicionar"));
    n = {10, 1, QStringLiteral("P10"), QStringLiteral("FILTRO"), QStringLiteral("GERAL"), QString(), QStringLiteral("10,00"), {}, QStringLiteral("0"), {}};
    EXPECT_EQ(confereItem(conn(), 1, false, n, itens), s("Preencha todos os campos"));
    n.qtde = QStringLiteral("0");
    EXPECT_EQ(confereItem(conn(), 1, false, n, itens), s("A quantidade precisa ser maior que zero"));
    n.qtde = QStringLiteral("2");
    // The price left empty on its way by Tab is asked for here, a zero one too.
    n.preco = QStringLiteral("0,00");
    EXPECT_EQ(confereItem(conn(), 1, false, n, itens), s("Preço precisa ser maior que 0"));
    n.preco = QStringLiteral("10,00");
    // Passing true selects the return form, which asks first for the key of the original invoice
    // and then for the reason.
    EXPECT_EQ(confereItem(conn(), 1, true, n, itens), s("Para geração de nota de devolução será necessário a chave da nota original."));
    n.chave = QString(44, u'1');
    EXPECT_EQ(confereItem(conn(), 1, true, n, itens), s("Para geração de nota de devolução será necessário o motivo."));
    n.motivo = QStringLiteral("AVARIA");
    EXPECT_EQ(confereItem(conn(), 1, true, n, itens), QString());   // a percentage of 0 passes here
    // The upper limit is 100, so 101 is the first whole number refused. The lower end is left to
    // confereGarantia, which refuses a return whose percentage is 0.
    n.perc = QStringLiteral("101");
    EXPECT_EQ(confereItem(conn(), 1, true, n, itens), s("Para devolução é necessário um percentual de devolução válido"));
    // Product 11 with brand 1 is already in the list. The warranty form is used here, so the
    // percentage of 101 left over from the previous step does not answer first.
    n.idProduto = 11;
    EXPECT_EQ(confereItem(conn(), 1, false, n, itens), s("Produto ja se encontra na lista, altere sua quantidade"));
    EXPECT_EQ(custoProduto(conn(), 11), d("5.5"));
}

TEST_F(Garantias, ConsultasDePedidos)
{
    Garantia g = cabecalho();
    QList<ItemGarantia> itens {item(10, "2", "10,00")};
    ASSERT_EQ(gravaGarantia(conn(), g, itens, {}), QString());
    // Two purchase orders that differ in state: the look-up must return order 1, still NAO
    // ATUALIZADA, and leave out order 2.
    banco.sql("insert into ordem_compra (id_ordem_compra, tipo, situacao, id_fornecedor, data) values"
              " (1, 'ORDEM COMPRA', 'NAO ATUALIZADA', 8, '2026-11-01'), (2, 'ORDEM COMPRA', 'ATUALIZADA', 8, '2026-11-02')");
    const auto ordens = consultaOrdensCompra(conn());
    ASSERT_EQ(ordens.size(), 1);
    EXPECT_EQ(ordens.first().value(QStringLiteral("id")), QStringLiteral("1"));
    EXPECT_EQ(consultaOG(conn()).first().value(QStringLiteral("fornecedor")), QStringLiteral("DISTRIBUIDORA ABC"));
    EXPECT_EQ(itensOG(conn(), g.idGarantia).first().value(QStringLiteral("codigo_produto")), QStringLiteral("P10"));
    // No incoming invoice points at the order: found by number, supplier and last orders, not by product.
    EXPECT_EQ(consultaGarantias(conn(), BuscaGarantia::Numero, g.idGarantia).size(), 1);
    EXPECT_EQ(consultaGarantias(conn(), BuscaGarantia::Fornecedor, 8).size(), 1);
    EXPECT_EQ(consultaGarantias(conn(), BuscaGarantia::Ultimos).size(), 1);
    EXPECT_TRUE(consultaGarantias(conn(), BuscaGarantia::Produto, 10).isEmpty());
}

// Runs the whole path: the order is saved, printed to a PDF in a temporary folder and mailed over
// a real SMTP exchange with a local server. The text of the PDF and the received messages are then
// checked.
TEST_F(Garantias, FichaEmPdfEnviadaAosContatosMarcados)
{
    Garantia g = cabecalho("DEVOLUCAO");
    QList<ItemGarantia> itens {item(10, "2", "10,00"), item(12, "4", "0,25")};
    // These return items have neither key nor percentage, yet the save takes them. That rule lives
    // in confereGarantia, so a caller that needs it must run that check before saving.
    ASSERT_EQ(gravaGarantia(conn(), g, itens, {}), QString());

    kiv::platform::net::testing::FakeSmtpServer servidor;
    kiv::platform::net::SmtpSettings config;
    config.host = QStringLiteral("127.0.0.1");
    config.port = servidor.port();
    config.timeoutMs = 5000;
    config.fromAddress = QStringLiteral("loja@loja.com.br");
    const kiv::platform::net::SmtpClient cliente(config);
    // The sender is passed in as a function, which keeps enviaGarantia independent of the mail
    // client. Each call builds its own client from the shared settings; cliente is captured by
    // reference and must outlive the function.
    const EnviaEmail envia = [&cliente](const QString& para, const QString& assunto, const QString& corpo, const QStringList& anexos) {
        kiv::platform::net::SmtpClient mail(cliente.settings());
        kiv::platform::net::SmtpMessage m;
        m.to = {para};
        m.subject = assunto;
        m.body = corpo;
        m.attachments = anexos;
        mail.send(m);
    };
    // The folder and the PDF in it are deleted when this object goes out of scope, so the text has
    // to be read within the test.
    QTemporaryDir pasta;
    // The unmarked contact sits between two marked ones, so a loop that stopped at the first
    // unmarked entry would be caught as well as one that ignored the mark.
    const QList<Contato> contatos {{QStringLiteral("compras@abc.com"), true}, {QStringLiteral("outro@abc.com"), false},
                                   {QStringLiteral("fiscal@abc.com"), true}};
    ASSERT_EQ(enviaGarantia(conn(), recursos(), pasta.path(), g, itens, QStringLiteral("DEVOLUCAO"), contatos, envia), QString());

    const QString texto = pdfTexto(pasta.filePath(QStringLiteral("DEVOLUCAO.pdf")));
    // The line totals come from 2 × 10,00 = 20,000 and 4 × 0,25 = 1,000. Company, supplier,
    // carrier and depot texts come from the rows inserted in SetUp.
    for (const QString& parte : {s("ORDEM DE DEVOLUÇÃO DE PEÇAS Nº"), QString::number(g.idGarantia), s("LOJA LTDA"),
                                 s("11222333000181 123456"), s("DISTRIBUIDORA ABC"), s("CAMPINAS/ SP"), s("TRANSP.: TRANSPORTES RAPIDO"),
                                 s("AV DEPOSITO 500"), s("CANOAS/ RS"), s("FILTRO DE AR"), s("84213990"),
                                 // the company's mask "###,##0.000": prices and line totals with three decimals
                                 s("10,000"), s("20,000"), s("0,250"), s("1,000"), s("PEÇAS COM DEFEITO DE FÁBRICA"),
                                 s("Conferente"), s("Responsável")})
        EXPECT_TRUE(texto.contains(parte)) << parte.toStdString() << " in " << texto.toStdString();

    const auto mails = servidor.mails();
    // Stops the test on a wrong count, since the next lines index both messages.
    ASSERT_EQ(mails.size(), 2);
    // Each message has a single recipient, so one contact does not see the address of the other.
    // The angle brackets are part of the address as the server records it.
    EXPECT_EQ(mails[0].rcptTo, QList<QByteArray> {"<compras@abc.com>"});
    EXPECT_EQ(mails[1].rcptTo, QList<QByteArray> {"<fiscal@abc.com>"});
    for (const auto& m : mails) {
        // The report type serves as subject, body text and file name. It is plain ASCII, so it can
        // be searched for in the raw message without decoding a header.
        EXPECT_TRUE(m.data.contains("Subject: DEVOLUCAO"));
        EXPECT_TRUE(m.data.contains("DEVOLUCAO em anexo"));
        EXPECT_TRUE(m.data.contains("DEVOLUCAO.pdf"));
    }
}

} // namespace
