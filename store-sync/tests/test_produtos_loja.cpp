// The store's product list, the "not yet sent" marks and the sync log on a throwaway database.
#include "store-sync/ProdutosLoja.h"

#include "platform/db/Connection.h"
#include "shell/DataModules.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"

#include <gtest/gtest.h>
#include <stdexcept>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace kiv::store_sync {
namespace {

const QDate kHoje(2026, 12, 28);

class ProdutosLoja : public ::testing::Test {
protected:
    ProdutosLoja()
    {
        banco.sql("insert into nivel_grupo1 (codigo_grupo1, grupo1) values (1, 'FERRAGENS'), (2, 'TINTAS');"
                  "insert into nivel_grupo2 (codigo_grupo2, grupo2, codigo_grupo1) values (1, 'PARAFUSOS', 1);"
                  "insert into marca (codigo, marca) values (1, 'ACME'), (2, 'BETA');"
                  "insert into produtos (id_produto, codigo_produto, descricao, codigo_grupo1, codigo_grupo2, local_estoque) values"
                  " (1, 'X401', 'PARAFUSO', 1, 1, 'LOJA'), (2, '40A', 'TINTA', 2, null, 'DEPOSITO'),"
                  " (3, 'Z9', 'PORCA', 1, null, 'OUTROS'), (4, 'K_1', 'SEM ESTOQUE', null, null, 'LOJA'),"
                  " (5, 'KX1', 'ARRUELA', null, null, 'LOJA');"
                  "insert into estoque (codigo, codigo_marca, site, ativo, desconto_varejo, atualizado_site) values"
                  " (1, 1, 'SIM', 'SIM', 0, null), (1, 2, 'SIM', 'SIM', 5, '2026-12-28'),"
                  " (2, 1, 'NAO', 'SIM', 0, '2026-12-27'), (3, 2, 'SIM', 'SIM', 3, '2026-12-27'),"
                  " (5, 1, 'SIM', 'SIM', 0, null)");
    }
    platform::db::Connection& conn() { return banco.dm->dmgeral->UniConnection1; }

    // "code/brand" of each listed row, "-" for a product without a stock row.
    QStringList linhas(const FiltroProdutosLoja& f)
    {
        const ConsultaLoja c = consultaProdutosLoja(f, kHoje);
        const auto r = conn().exec(QStringLiteral("select codigo_produto, codigo_marca from (") + c.sql + QStringLiteral(") l"),
                                   c.params, platform::db::Repeat::IfSafe);
        QStringList out;
        for (int i = 0; i < r.rows(); ++i)
            out << r.text(i, 0) + QLatin1Char('/') + (r.isNull(i, 1) ? QStringLiteral("-") : r.text(i, 1));
        out.sort();
        return out;
    }
    QString marcas() { return banco.value("select string_agg(codigo || '/' || codigo_marca || '=' || coalesce(atualizado_site::text, ''), ' ' order by codigo, codigo_marca) from estoque"); }

    shell::testing::BancoTeste banco {QStringLiteral("loja_produtos")};
};

TEST_F(ProdutosLoja, CadaFiltroDaLista)
{
    FiltroProdutosLoja todos;
    todos.site = QStringLiteral("TODOS");
    todos.somenteNaoAtualizados = false;
    struct Caso {
        const char* nome;
        std::function<void(FiltroProdutosLoja&)> ajusta;
        QStringList esperado;
    };
    const Caso casos[] = {
        {"every product and brand", {}, {"40A/1", "KX1/1", "K_1/-", "X401/1", "X401/2", "Z9/2"}},
        {"the window's defaults", [](FiltroProdutosLoja& f) { f = {}; }, {"KX1/1", "X401/1"}},
        {"site NAO", [](FiltroProdutosLoja& f) { f.site = QStringLiteral("NAO"); }, {"40A/1"}},
        {"group 1", [](FiltroProdutosLoja& f) { f.grupo1 = 1; }, {"X401/1", "X401/2", "Z9/2"}},
        {"group 2", [](FiltroProdutosLoja& f) { f.grupo2 = 1; }, {"X401/1", "X401/2"}},
        {"offers", [](FiltroProdutosLoja& f) { f.ofertas = true; }, {"X401/2", "Z9/2"}},
        {"stock place", [](FiltroProdutosLoja& f) { f.localEstoque = QStringLiteral("DEPOSITO"); }, {"40A/1"}},
        {"code anywhere", [](FiltroProdutosLoja& f) { f.codigoProduto = QStringLiteral("40"); }, {"40A/1", "X401/1", "X401/2"}},
        {"underscore taken literally", [](FiltroProdutosLoja& f) { f.codigoProduto = QStringLiteral("_"); }, {"K_1/-"}},
        {"a quote finds nothing", [](FiltroProdutosLoja& f) { f.codigoProduto = QStringLiteral("X' or '1'='1"); }, {}},
        {"brand", [](FiltroProdutosLoja& f) { f.codigoMarca = 2; }, {"X401/2", "Z9/2"}},
        {"brand key 0 is a brand", [](FiltroProdutosLoja& f) { f.codigoMarca = 0; }, {}},
        // Dates with dates; rows never sent are not "sent today".
        {"skip sent today", [](FiltroProdutosLoja& f) { f.ignorarAtualizadosHoje = true; }, {"40A/1", "KX1/1", "K_1/-", "X401/1", "Z9/2"}},
        {"only not sent", [](FiltroProdutosLoja& f) { f.somenteNaoAtualizados = true; }, {"KX1/1", "K_1/-", "X401/1"}},
        {"skip today and only not sent",
         [](FiltroProdutosLoja& f) { f.ignorarAtualizadosHoje = f.somenteNaoAtualizados = true; }, {"KX1/1", "K_1/-", "X401/1"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        FiltroProdutosLoja f = todos;
        if (c.ajusta)
            c.ajusta(f);
        EXPECT_EQ(linhas(f), c.esperado);
    }
    for (const auto& ajusta : {std::function<void(FiltroProdutosLoja&)>([](auto& f) { f.site = QStringLiteral("sim' or 1=1 --"); }),
                               std::function<void(FiltroProdutosLoja&)>([](auto& f) { f.localEstoque = QStringLiteral("X"); })}) {
        FiltroProdutosLoja f;
        ajusta(f);
        EXPECT_THROW((void)consultaProdutosLoja(f, kHoje), std::invalid_argument);
    }
}

TEST_F(ProdutosLoja, MarcaNaoEnviadosTudoOuNada)
{
    // Both brands of a product, a row already unmarked, and nothing else touched.
    marcaNaoEnviados(conn(), {{1, 1}, {1, 2}, {3, 2}});
    EXPECT_EQ(marcas(), QStringLiteral("1/1= 1/2= 2/1=2026-12-27 3/2= 5/1="));
    marcaNaoEnviados(conn(), {});
    EXPECT_EQ(marcas(), QStringLiteral("1/1= 1/2= 2/1=2026-12-27 3/2= 5/1="));

    banco.sql("update estoque set atualizado_site = '2026-12-27';"
              "create function recusa_estoque() returns trigger language plpgsql as $$"
              " begin raise exception 'linha recusada'; end $$;"
              "create trigger recusa before update on estoque for each row when (old.codigo = 3) execute function recusa_estoque()");
    EXPECT_ANY_THROW(marcaNaoEnviados(conn(), {{1, 1}, {1, 2}, {3, 2}, {5, 1}}));
    EXPECT_EQ(marcas(), QStringLiteral("1/1=2026-12-27 1/2=2026-12-27 2/1=2026-12-27 3/2=2026-12-27 5/1=2026-12-27"));
}

TEST_F(ProdutosLoja, LogResumoEHistorico)
{
    banco.sql("insert into logs_sincronizacao (id, tipo, data, status, erro) values"
              " ('1', 'PRODUTO', '2026-12-27 10:00', 'ERRO', 'Sem peso'),"
              " ('1', 'PRODUTO', '2026-12-28 09:00', 'OK', 'Enviado'),"
              " ('1', 'CLIENTE', '2026-12-28 09:30', 'OK', 'Outro tipo'),"
              " ('3', 'PRODUTO', '2026-12-28 08:00', 'OK', 'Enviado'),"
              " ('3', 'PRODUTO', '2026-12-28 08:30', 'OK', 'Enviado')");
    const auto rows = [this](const QString& tipo, const QString& id) {
        const ConsultaLoja c = consultaLogSincronizacao(tipo, id);
        const auto r = conn().exec(c.sql, c.params, platform::db::Repeat::IfSafe);
        QStringList out;
        for (int i = 0; i < r.rows(); ++i) {
            QStringList l;
            for (int j = 0; j < r.columns(); ++j)
                l << r.text(i, j);
            out << l.join(QLatin1Char('|'));
        }
        return out;
    };
    EXPECT_EQ(rows(QStringLiteral("RESUMO"), {}),
              (QStringList {"2026-12-28|CLIENTE|OK|1", "2026-12-28|PRODUTO|OK|3", "2026-12-27|PRODUTO|ERRO|1"}));
    EXPECT_EQ(rows(QStringLiteral("PRODUTO"), QStringLiteral("1")), (QStringList {"2026-12-28|OK|Enviado", "2026-12-27|ERRO|Sem peso"}));
    EXPECT_TRUE(rows(QStringLiteral("PRODUTO"), QStringLiteral("5")).isEmpty());
    EXPECT_TRUE(rows(QStringLiteral("PRODUTO"), QStringLiteral("1' or '1'='1")).isEmpty());
}

} // namespace
} // namespace kiv::store_sync
