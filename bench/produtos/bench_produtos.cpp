// Product look-up with two words over 100,000 products (p50/p95 per search), and stock postings
// per second on one connection and on four at once.
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/schema/DdlParser.h"
#include "platform/schema/SchemaApplier.h"
#include "platform/testing/PgTestServer.h"
#include "registers/produtos/MovimentoEstoque.h"
#include "registers/produtos/PesquisaProdutos.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

using namespace kiv::registers::produtos;
using kiv::platform::Decimal;
using kiv::platform::db::Connection;
using kiv::platform::db::Transaction;

namespace {

constexpr int kProdutos = 100000;
constexpr int kPesquisas = 20;
constexpr int kRepeticoes = 15;
constexpr int kPostagens = 2000;

QString g_banco;

std::unique_ptr<Connection> conecta()
{
    auto& pg = kiv::testing::PgTestServer::instance();
    auto c = std::make_unique<Connection>();
    c->setServer(pg.host());
    c->setPort(pg.port());
    c->setUsername(pg.user());
    c->setDatabase(g_banco);
    c->connect();
    return c;
}

// Made-up words of three syllables (some thousands of them): descriptions of three or four
// words and an application text of two more, so a two-word search finds a handful of products.
void semeia(Connection& conn)
{
    conn.execSql(QStringLiteral(
        "create function pg_temp.palavra(n int) returns text language sql immutable as $$"
        " select s[1 + abs(hashint4(n)) % 30] || s[1 + abs(hashint4(n + 1)) % 30] || s[1 + abs(hashint4(n + 2)) % 30]"
        " from (select array['PA','RA','FU','SO','SEX','TA','VA','DO','POR','CA','AR','RU','E','LA','COR','REI',"
        " 'MO','TOR','FIL','TRO','BOM','BA','VEL','LAS','TI','CO','JUN','TAS','ROL','MAN'] s) t $$"));
    conn.execSql(QStringLiteral(
        "insert into marca (codigo, marca) select b, 'MARCA ' || b from generate_series(1, 10) b;"
        "insert into produtos (id_produto, codigo_produto, descricao, aplicacao)"
        " select i, i::text,"
        "  pg_temp.palavra(i * 7) || ' ' || pg_temp.palavra(i * 13 + 1) || ' ' || pg_temp.palavra(i * 31 + 2)"
        "   || case when i % 3 = 0 then ' ' || pg_temp.palavra(i * 17) else '' end || ' ' || (i % 97) || 'MM',"
        "  pg_temp.palavra(i * 3 + 5) || ' ' || pg_temp.palavra(i * 11 + 7)"
        " from generate_series(1, %1) i;"
        "insert into estoque (codigo, codigo_marca, ativo, estoque, preco_custo, preco_varejo, desconto_varejo,"
        " desconto_atacado)"
        " select id_produto, 1, case when id_produto % 20 = 0 then 'NAO' else 'SIM' end, 100000, 10, 15, 0, 0"
        " from produtos;"
        "insert into estoque (codigo, codigo_marca, ativo, estoque, preco_custo, preco_varejo, desconto_varejo,"
        " desconto_atacado)"
        " select id_produto, 2 + id_produto % 9, 'SIM', 50, 10, 15, 0, 0 from produtos where id_produto % 3 = 0")
                     .arg(kProdutos));
}

double percentil(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const auto i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

void benchPesquisa(Connection& conn)
{
    // two words of existing descriptions, far apart in the text
    const auto amostra = conn.exec(QStringLiteral("select split_part(descricao, ' ', 1), split_part(descricao, ' ', 3)"
                                                  " from produtos where id_produto % %1 = 7 limit %2")
                                       .arg(kProdutos / kPesquisas)
                                       .arg(kPesquisas),
                                   {}, kiv::platform::db::Repeat::IfSafe);
    std::vector<double> todas;
    std::printf("look-up, %d products, two words with \"Contido\" and \"Inluir Aplicação\" (ms)\n", kProdutos);
    std::printf("%-28s %6s %8s %8s\n", "search", "rows", "p50", "p95");
    QStringList buscas;
    for (int s = 0; s < amostra.rows(); ++s)
        buscas << amostra.text(s, 1) + QLatin1Char(' ') + amostra.text(s, 0);
    // broad searches: thousands of products match, the database sorts and keeps the first 1000
    buscas << QStringLiteral("SEX PA") << QStringLiteral("10MM RA") << QStringLiteral("COR TA");
    for (const QString& busca : buscas) {
        FiltroPesquisa f;
        f.pesquisa = busca;
        std::vector<double> tempos;
        int linhas = 0;
        for (int r = 0; r < kRepeticoes; ++r) {
            QElapsedTimer t;
            t.start();
            const auto res = pesquisaProdutos(conn, f, OrdemPesquisa::Descricao);
            tempos.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
            linhas = res.quantidade();
        }
        todas.insert(todas.end(), tempos.begin(), tempos.end());
        std::printf("%-28s %6d %8.2f %8.2f\n", qPrintable(f.pesquisa), linhas, percentil(tempos, 0.5),
                    percentil(tempos, 0.95));
    }
    std::printf("%-28s %6s %8.2f %8.2f   (goal p95 <= 30 ms)\n\n", "all searches", "", percentil(todas, 0.5),
                percentil(todas, 0.95));
}

double postagensPorSegundo(int estacoes)
{
    std::vector<std::unique_ptr<Connection>> conns;
    for (int i = 0; i < estacoes; ++i)
        conns.push_back(conecta());
    std::atomic<int> falhas{0};
    QElapsedTimer t;
    t.start();
    std::vector<std::thread> threads;
    for (int e = 0; e < estacoes; ++e) {
        threads.emplace_back([&falhas, conn = conns[static_cast<size_t>(e)].get(), e] {
            QRandomGenerator rnd(static_cast<quint32>(e + 1));
            try {
                for (int i = 0; i < kPostagens; ++i) {
                    MovimentoEstoque m;
                    // one in ten postings on the same busy item, the rest spread over the catalogue
                    m.idProduto = i % 10 == 0 ? 1 : 1 + static_cast<int>(rnd.bounded(kProdutos));
                    m.codigoMarca = 1;
                    m.codigoMovimento = QStringLiteral("5102");
                    m.tipoDcto = QStringLiteral("PE");
                    m.numDocumento = QString::number(i);
                    m.qtde = 1;
                    m.preco = 10;
                    Transaction tx(*conn);
                    movimenta_estoque(*conn, m);
                    tx.commit();
                }
            } catch (const std::exception& ex) {
                std::fprintf(stderr, "posting failed: %s\n", ex.what());
                ++falhas;
            }
        });
    }
    for (auto& th : threads)
        th.join();
    const double s = static_cast<double>(t.nsecsElapsed()) / 1e9;
    return falhas ? 0.0 : estacoes * kPostagens / s;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    auto& pg = kiv::testing::PgTestServer::instance();
    g_banco = pg.createDatabase(QStringLiteral("bench_produtos"));
    auto conn = conecta();
    const QString fonte = qEnvironmentVariable("KIV_SOURCE_DIR", QStringLiteral(KIV_SOURCE_DIR));
    const auto model = kiv::platform::schema::DdlParser::fromFolder(fonte + QStringLiteral("/schema"));
    if (!kiv::platform::schema::SchemaApplier(conn->native()).apply(model).ok()) {
        std::fprintf(stderr, "structure not applied\n");
        return 1;
    }
    QElapsedTimer carga;
    carga.start();
    semeia(*conn);
    preparaIndicesPesquisa(*conn);
    conn->execSql(QStringLiteral("analyze"));
    std::printf("catalogue of %d products loaded and indexed in %.1f s\n\n", kProdutos,
                static_cast<double>(carga.elapsed()) / 1000.0);

    benchPesquisa(*conn);

    std::printf("stock postings (each in its own transaction, %d per connection)\n", kPostagens);
    std::printf("  one connection:   %8.0f postings/s\n", postagensPorSegundo(1));
    std::printf("  four connections: %8.0f postings/s\n", postagensPorSegundo(4));
    pg.dropDatabase(g_banco);
    return 0;
}
