// A sales order brought into a service order, and the two service-order look-ups, on a real PostgreSQL.
#include "platform/db/Connection.h"
#include "services/os/ImportaPedidoOS.h"
#include "shell/Gravacao.h"
#include "shell/testing/BancoTeste.h"

#include <gtest/gtest.h>
#include <memory>

using kiv::services::os::kAtualizarOs;
using kiv::services::os::kNovaOs;
using kiv::shell::testing::BancoTeste;

// GoogleTest finds PrintTo by argument-dependent lookup, so the overload must sit in the namespace
// that holds QString. The Qt macros open that namespace when Qt was built with one and expand to
// nothing otherwise. With it, a failed comparison shows the quoted text instead of a dump of
// single characters.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// GoogleTest builds a new fixture and calls SetUp for every test, so a test may change the seeded
// rows without upsetting the next one. The tests call the service functions on conn() and read the
// outcome back with v(), versao() and escrito().
class ImportaPedidoOS : public ::testing::Test {
public:
    void SetUp() override
    {
        b = std::make_unique<BancoTeste>(QStringLiteral("importaos"));
        b->sql("insert into empresa (razaosocial, id_produto_os) values ('OFICINA', 90);"
               "insert into clientes (id_cliente, nome) values (5, 'MARIA'), (6, 'JOSE');"
               "insert into veiculos (id_veiculo, placa, id_cliente) values (1, 'ABC1D23', 5), (2, 'XYZ9A87', 6);"
               "insert into pedidos (num_pedido, codigo_cliente, codigo_vendedor, situacao, valor_frete, total_bruto,"
               " total_liquido, codigo_cond_pag, codigo_modalidade, origem) values"
               " (60, 5, 3, 'NAO ATENDIDO', 0, 110, 100, 4, 2, 'BALCÃO'), (61, 5, 3, 'EXCLUIDO', 0, 10, 10, 1, 1, 'BALCÃO'),"
               " (62, 5, 3, 'NAO ATENDIDO', 15, 10, 10, 1, 1, 'BALCÃO'), (63, 5, 3, 'ATENDIDO', 0, 10, 10, 1, 1, 'BALCÃO'),"
               " (64, 5, 3, 'NAO ATENDIDO', 0, 10, 10, 1, 1, 'OS'), (65, 5, 3, 'NAO ATENDIDO', 0, 10, 10, 1, 1, 'OS');"
               "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, total) values"
               " (60, 1, 10, 1, 2.5, 50), (60, 2, 11, 2, 1, 50), (60, 3, 90, 1, 1, 10);"
               "insert into caixa (num_pedido, tipo_registro) values (63, 'VENDA');"
               "insert into os (id_os, id_cliente, id_veiculo, situacao, num_pedido_pecas, num_pedido_consumo, data_os, bruto,"
               " liquido, liquido_geral) values (500, 5, 1, 'ABERTA', 64, null, '2025-03-01', 10, 10, 20),"
               " (501, 6, 2, 'ABERTA', null, 65, '2025-03-02', 0, 0, 0), (502, 5, 1, 'FECHADA', null, null, '2025-03-03', 5, 5, 5);"
               "insert into nf_servico (id_nf_servico, id_os) values (900, 502), (901, 502);");
    }
    kiv::platform::db::Connection& conn() { return b->dm->dmgeral->UniConnection1; }
    QString v(const char* sql) { return b->value(sql); }
    // xmin is PostgreSQL's id of the transaction that wrote the current row version, so it changes
    // with an update of the row. The tests hand it over as the state the window last read.
    QString versao(int id)
    {
        return conn().selectValue(QStringLiteral("select xmin::text from os where id_os = %1").arg(id)).toString();
    }
    // Puts what an import could write into one string: the parts order of every service order, the
    // origin of every sales order and the number of order lines. Comparing it before and after
    // shows that a refused import left these alone.
    QString escrito()
    {
        // The coalesce is needed because null joined with || gives null, which string_agg skips.
        // Service orders without a parts order would drop out of the text instead of showing as
        // '501:-'.
        return v("select concat_ws('|', (select string_agg(id_os || ':' || coalesce(num_pedido_pecas::text, '-'), ',' order by id_os)"
                 " from os), (select string_agg(num_pedido || origem, ',' order by num_pedido) from pedidos),"
                 " (select count(*) from itens_pedido))");
    }
    std::unique_ptr<BancoTeste> b;
};

TEST_F(ImportaPedidoOS, RecusasNaOrdemSemGravarNada)
{
    struct Caso {
        const char* numero;
        QString opcao;
        // Passed as the last argument: whether the parts list on screen already has lines.
        bool temPecas;
        const char* titulo;
        const char* mensagem;
    };
    // The first seven numbers end in the same message, whether the text is no whole number, not
    // positive, too large for a 32-bit integer (99999999999) or just unknown (77). So '-60' must
    // not be taken for 60. In the last case order 60 itself is fine, but service order 500 already
    // holds parts order 64.
    const Caso casos[] = {
        {"", kNovaOs, false, "Erro", "Não existe pedido com esse número"},
        {"abc", kNovaOs, false, "Erro", "Não existe pedido com esse número"},
        {"1e3", kNovaOs, false, "Erro", "Não existe pedido com esse número"},
        {"-60", kNovaOs, false, "Erro", "Não existe pedido com esse número"},
        {"0", kNovaOs, false, "Erro", "Não existe pedido com esse número"},
        {"99999999999", kNovaOs, false, "Erro", "Não existe pedido com esse número"},
        {"77", kNovaOs, false, "Erro", "Não existe pedido com esse número"},
        {"61", kNovaOs, false, "Erro", "Pedido excluido não pode ser importado"},
        {"62", kNovaOs, false, "Erro", "Pedidos com frete não podem ser importados"},
        {"63", kNovaOs, false, "", "Pedido já passou pelo caixa, não pode ser importado"},
        {"64", kNovaOs, false, "Erro", "Esse pedido já está ligado a uma OS e não pode ser usado em outra OS"},
        {"65", kNovaOs, false, "Erro", "Esse pedido já está ligado a uma OS e não pode ser usado em outra OS"},
        {"60", kAtualizarOs, false, "Erro", "Essa OS já possui pedido vinculado"},
    };
    const QString antes = escrito();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        // The version is read afresh for each case, so no refusal here can come from an outdated
        // row.
        const auto r = kiv::services::os::importaPedido(conn(), QString::fromLatin1(c.numero), c.opcao, 500, versao(500), c.temPecas);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.titulo, QString::fromLatin1(c.titulo));
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(escrito(), antes);
    }
    // An order without a parts order whose parts list already has lines.
    const auto r = kiv::services::os::importaPedido(conn(), QStringLiteral("60"), kAtualizarOs, 501, versao(501), true);
    // Service order 501 has no parts order, so the flag alone brings this refusal:
    // NovaOsEAtualizarOs makes the same import with false and it goes through.
    EXPECT_EQ(r.mensagem, QStringLiteral("Essa OS já possui itens no pedido"));
    EXPECT_EQ(escrito(), antes);
}

TEST_F(ImportaPedidoOS, NovaOsEAtualizarOs)
{
    // The blanks around the number are accepted. With kNovaOs neither the parts order 500 already
    // has nor the true flag stands in the way, as nothing goes into the order shown.
    auto r = kiv::services::os::importaPedido(conn(), QStringLiteral(" 60 "), kNovaOs, 500, versao(500), true);
    // Must stop the test here, because the next line dereferences importacao, which a refusal need
    // not fill.
    ASSERT_TRUE(r.ok()) << r.mensagem.toStdString();
    const auto& i = *r.importacao;
    EXPECT_EQ(i.opcao, kNovaOs);
    EXPECT_EQ(i.idCliente, 5);
    EXPECT_EQ(i.idVendedor, 3);
    EXPECT_EQ(i.totalPecas, kiv::platform::Decimal(100));
    // In the seed, gross 110 less net 100 gives 10.
    EXPECT_EQ(i.descontoProduto, kiv::platform::Decimal(10));
    EXPECT_EQ(i.idCondicao, 4);
    EXPECT_EQ(i.idModalidade, 2);
    ASSERT_EQ(i.itens.size(), 2) << "without the services product";
    EXPECT_EQ(i.itens[0].quantidade, kiv::platform::Decimal::parse(u"2.5"));
    EXPECT_EQ(i.itens[1].codigoMarca, 2);
    // The sales order is marked at import, before the new service order exists.
    EXPECT_EQ(v("select origem from pedidos where num_pedido = 60"), QStringLiteral("OS"));
    EXPECT_EQ(v("select string_agg(coalesce(num_pedido_pecas::text, '-'), ',' order by id_os) from os"), QStringLiteral("64,-,-"))
        << "a new order is the screen's to save";
    // Puts the origin back, so that the check after the refused import below can tell whether
    // anything was written.
    b->sql("update pedidos set origem = 'BALCÃO' where num_pedido = 60");

    // Into the order shown: a window older than the row is refused.
    const QString velha = versao(501);
    b->sql("update os set liquido = 1 where id_os = 501");
    r = kiv::services::os::importaPedido(conn(), QStringLiteral("60"), kAtualizarOs, 501, velha, false);
    EXPECT_EQ(r.mensagem, kiv::shell::kRegistroAlterado);
    EXPECT_EQ(v("select origem from pedidos where num_pedido = 60"), QStringLiteral("BALCÃO"));
    r = kiv::services::os::importaPedido(conn(), QStringLiteral("60"), kAtualizarOs, 501, versao(501), false);
    ASSERT_TRUE(r.ok()) << r.mensagem.toStdString();
    EXPECT_EQ(v("select num_pedido_pecas from os where id_os = 501"), QStringLiteral("60"));
    EXPECT_EQ(v("select count(*) from itens_pedido where num_pedido = 60"), QStringLiteral("3")) << "the order's lines stay its own";
    // The services product is left out of the returned items, though its line stays in the sales
    // order.
    EXPECT_EQ(r.importacao->itens.size(), 2);
    // Now linked, it cannot go into a second order.
    r = kiv::services::os::importaPedido(conn(), QStringLiteral("60"), kNovaOs, 500, versao(500), false);
    EXPECT_EQ(r.mensagem, QStringLiteral("Esse pedido já está ligado a uma OS e não pode ser usado em outra OS"));
}

TEST_F(ImportaPedidoOS, PesquisaELista)
{
    struct Caso {
        kiv::services::os::FiltroPesquisaOS filtro;
        QList<int> esperado;
        const char* erro;
    };
    // The filter's fields are, in order, service order, parts order, consumables order and plate;
    // an empty one does not narrow the search. Plates match on any part and in either case, so
    // '1d2' finds ABC1D23. A lone % returns all three orders, though no plate contains it. Text
    // that is no whole number gives an error quoting it and no rows.
    const Caso casos[] = {
        {{}, {502, 501, 500}, ""},
        {{QStringLiteral("500"), {}, {}, {}}, {500}, ""},
        {{{}, QStringLiteral("64"), {}, {}}, {500}, ""},
        {{{}, {}, QStringLiteral("65"), {}}, {501}, ""},
        {{{}, {}, {}, QStringLiteral("1d2")}, {502, 500}, ""},
        {{{}, {}, {}, QStringLiteral("9a")}, {501}, ""},
        {{{}, {}, {}, QStringLiteral("%")}, {502, 501, 500}, ""},
        {{QStringLiteral("50x"), {}, {}, {}}, {}, "'50x' não é um número inteiro válido"},
        {{{}, QStringLiteral("1e3"), {}, {}}, {}, "'1e3' não é um número inteiro válido"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.erro);
        const auto r = kiv::services::os::pesquisaOS(conn(), c.filtro);
        QList<int> ids;
        for (const auto& l : r.linhas)
            ids << l.idOs;
        EXPECT_EQ(ids, c.esperado);
        EXPECT_EQ(r.erro, QString::fromUtf8(c.erro));
    }
    // value(0) returns a default row if the list is empty, so a failed search shows up as a wrong
    // name rather than an index out of range.
    const auto primeira = kiv::services::os::pesquisaOS(conn(), {QStringLiteral("500"), {}, {}, {}}).linhas.value(0);
    EXPECT_EQ(primeira.nome, QStringLiteral("MARIA"));
    EXPECT_EQ(primeira.placa, QStringLiteral("ABC1D23"));

    // These 60 have neither customer nor vehicle, and l[4] below shows that they are listed all
    // the same. With the three seeded orders there are more rows than the 50 the list stops at.
    b->sql("insert into os (id_os, data_os) select g, '2025-01-01' from generate_series(1, 60) g");
    const auto l = kiv::services::os::consultaOS(conn());
    ASSERT_EQ(l.size(), 50);
    EXPECT_EQ(l[0].idOs, 502);
    EXPECT_EQ(l[1].idOs, 502) << "an order with two service invoices is listed twice";
    // Two three-digit invoice numbers and a comma make 7 characters, as in '900,901'. Either order
    // of the two passes.
    EXPECT_EQ(QStringList({l[0].numeroNota, l[1].numeroNota}).join(QLatin1Char(',')).size(), 7);
    EXPECT_EQ(l[2].idOs, 501);
    EXPECT_EQ(l[4].idOs, 60);
}

} // namespace
