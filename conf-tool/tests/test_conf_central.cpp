// The tool's work with the maker's central database, on a throwaway MariaDB server: the structure update
// from a seeded structure table, and the copy of the standard tables into a database with the shipped
// structure.
#include "conf-tool/AtualizaEstrutura.h"
#include "conf-tool/TabelasPadrao.h"
#include "conf-tool/tests/BancoConf.h"
#include "platform/db/DbError.h"
#include "platform/db/MySqlConnection.h"
#include "platform/testing/MariaDbTestServer.h"
#include "shell/tests/OutsideFixture.h"

#include <gtest/gtest.h>

using namespace kiv::conf_tool;
using kiv::conf_tool::testing::BancoConf;

namespace {

// Structure rows are seeded through estrutura(), roda() applies them, and the tests then read the
// local database back through valor(), colunas(), chave() and existe(). Seeding comes first,
// because the update works from the rows it finds when roda() runs.
class EstruturaConf : public kiv::shell::testing::OutsideFixture {
protected:
    // Passes the fixture's own backend pid as a session to leave out of the check for other
    // sessions. Without it the connection doing the update would count as somebody else's and the
    // run would be refused.
    AtualizacaoConf roda()
    {
        // Some tests call roda() twice; clearing here keeps the messages of the first run out of
        // the failure text of the second.
        memo.clear();
        return atualizaEstruturaConf(local, central, {local.backendPid()}, [this](const QString& l) { memo << l; });
    }
    QString valor(const QString& sql) { return local.selectValue(sql).toString(); }
    // Messages of the latest run, one entry per callback call. They serve as failure text and are
    // also searched for the column that could not be built.
    QStringList memo;
};

// Four rows describe one table, and the insert below fills a single column, so the other values
// can come from nothing but the defaults and the serial.
TEST_F(EstruturaConf, NewTablesGetEveryColumnWithItsDefaultAndASecondRunAddsNothing)
{
    // the first row of a table names a column with a default; a default holds a quote
    estrutura(QStringLiteral("recados"), QStringLiteral("lido"), QStringLiteral("character varying(3)"), false,
              QStringLiteral("CONF"), QStringLiteral("NAO"));
    // The one row flagged as key. It is seeded second, so the key must follow the flag and not the
    // position in the list.
    estrutura(QStringLiteral("recados"), QStringLiteral("id"), QStringLiteral("serial"), true, QStringLiteral("CONF"));
    estrutura(QStringLiteral("recados"), QStringLiteral("texto"), QStringLiteral("character varying(20)"), false,
              QStringLiteral("KIV"), QStringLiteral("d'água"));
    // The table name has a capital here and none in the rows above, yet valor must land in the
    // same table: the insert and the select below use it beside lido and texto.
    estrutura(QStringLiteral("Recados"), QStringLiteral("valor"), QStringLiteral("numeric(15,2)"), false,
              QStringLiteral("KIV"));
    const AtualizacaoConf r = roda();
    // A refused run builds nothing, so this is settled before the result of the update is looked
    // at.
    ASSERT_FALSE(r.recusada());
    ASSERT_TRUE(r.resultado.ok) << memo.join(u'\n').toStdString();
    local.execSql(QStringLiteral("insert into recados (valor) values (1.5)"));
    // In SQL a null operand makes the whole || chain null, so one missing default would empty the
    // entire text. The id is 1 from the serial, and 1.5 reads back as 1.50 because the column has
    // two decimals.
    EXPECT_EQ(valor(QStringLiteral("select lido || '|' || texto || '|' || id || '|' || valor from recados")),
              QStringLiteral("NAO|d'água|1|1.50"));
    EXPECT_EQ(chave(QStringLiteral("recados")), QStringList {QStringLiteral("id")});

    // The same structure rows are still there. An empty aplicados means the comparison recognises
    // what the first run created, including the default with a quote and the table spelled in two
    // ways.
    const AtualizacaoConf de_novo = roda();
    EXPECT_TRUE(de_novo.resultado.ok);
    EXPECT_TRUE(de_novo.resultado.aplicados.isEmpty()) << de_novo.resultado.aplicados.join(u'\n').toStdString();
}

// Two of the four rows are refused: the array type, and the column name that carries a second
// statement. The good rows stand on both sides of them.
TEST_F(EstruturaConf, ARowThatCannotBeBuiltIsReportedAndTheRestOfItsTableGoesOn)
{
    // Exists to be missed: if the text of the odd column name ever ran as SQL, this table would be
    // gone and the existe() check below would fail.
    local.execSql(QStringLiteral("create table sentinela (id integer)"));
    estrutura(QStringLiteral("pagamentos"), QStringLiteral("id"), QStringLiteral("integer"), true);
    estrutura(QStringLiteral("pagamentos"), QStringLiteral("dias"), QStringLiteral("integer[]"));
    estrutura(QStringLiteral("pagamentos"), QStringLiteral("x; drop table sentinela"), QStringLiteral("integer"));
    estrutura(QStringLiteral("pagamentos"), QStringLiteral("obs"), QStringLiteral("text"));
    const AtualizacaoConf r = roda();
    EXPECT_FALSE(r.resultado.ok);
    // One error for dias and one for the name with the semicolon; id and obs must add none.
    EXPECT_EQ(r.resultado.erros, 2);
    const auto c = colunas(QStringLiteral("pagamentos"));
    // obs is seeded after both refused rows, so finding it shows that a failure does not end the
    // work on the table.
    EXPECT_TRUE(c.contains(QStringLiteral("obs")));
    EXPECT_FALSE(c.contains(QStringLiteral("dias")));
    EXPECT_TRUE(existe(QStringLiteral("sentinela")));
    EXPECT_TRUE(memo.join(u'\n').contains(QStringLiteral("pagamentos - dias"))) << memo.join(u'\n').toStdString();
}

// Adding columns and creating the key succeed or fail apart: obs must stay although the key cannot
// be made.
TEST_F(EstruturaConf, RowsThatDoNotFitTheKeyKeepTheNewColumnsAndTheFailureIsReported)
{
    // Two rows with the same id make a primary key on id impossible, while adding a column to the
    // table remains possible.
    local.execSql(QStringLiteral("create table itens (id integer); insert into itens values (1), (1)"));
    estrutura(QStringLiteral("itens"), QStringLiteral("id"), QStringLiteral("integer"), true);
    estrutura(QStringLiteral("itens"), QStringLiteral("obs"), QStringLiteral("text"));
    const AtualizacaoConf r = roda();
    EXPECT_FALSE(r.resultado.ok);
    // A lower bound, since the test does not depend on how many errors one failed key is counted
    // as.
    EXPECT_GE(r.resultado.erros, 1);
    EXPECT_TRUE(colunas(QStringLiteral("itens")).contains(QStringLiteral("obs")));
    EXPECT_TRUE(chave(QStringLiteral("itens")).isEmpty());
}

TEST_F(EstruturaConf, NothingRunsWhileAnotherSessionIsOpenAndTheRefusalNamesIt)
{
    estrutura(QStringLiteral("novos"), QStringLiteral("id"), QStringLiteral("integer"), true);
    // A second session on the local database, open while roda() runs. Its pid is not in the list
    // that roda() passes, so it must cause the refusal.
    kiv::platform::db::Connection outra;
    configureLocal(outra);
    // Set before connect() so that the session already carries the name when it opens; the refusal
    // text is expected to show it.
    outra.setApplicationName(QStringLiteral("KIV"));
    outra.connect();
    const AtualizacaoConf r = roda();
    ASSERT_TRUE(r.recusada());
    // Exactly one: the fixture's own connection is open too and must not be listed.
    EXPECT_EQ(r.outras.size(), 1);
    EXPECT_EQ(r.outras.first().pid, outra.backendPid());
    EXPECT_TRUE(mensagemSessoesAbertas(r.outras).contains(QStringLiteral("KIV")));
    // The refusal has to come before the first change, so the seeded table must not exist yet.
    EXPECT_FALSE(existe(QStringLiteral("novos")));
    // gone for the server too, not only for this side
    ASSERT_TRUE(local.selectValue(QStringLiteral("select pg_terminate_backend(:pid, 10000)"),
                                  {{QStringLiteral("pid"), outra.backendPid()}})
                    .toBool());
    // With a timeout, here 10000 ms, pg_terminate_backend returns true only once the backend has
    // ended. This run therefore cannot still find the old session, and the same seeded row now
    // gets built.
    EXPECT_FALSE(roda().recusada());
    EXPECT_TRUE(existe(QStringLiteral("novos")));
}

// The central side is a MariaDB database that each test fills with its own underscore tables, and
// the local side is b. copia() runs the copy between them and returns one entry per table step,
// with the counts of rows inserted and already present.
class PadraoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& maria = kiv::testing::MariaDbTestServer::instance();
        // GTEST_SKIP returns from SetUp, so without a server neither the connection nor the test
        // body is reached.
        if (!maria.available())
            GTEST_SKIP() << maria.why().toStdString();
        maria.configure(central, maria.createDatabase(QStringLiteral("padrao")));
        central.connect();
    }
    // The literals hold accented text such as AÇÃO, so they are decoded as UTF-8 before they go to
    // the server.
    void centralSql(const char* sql) { central.execSql(QString::fromUtf8(sql)); }
    // Turns the name of a check box into its index in tabelasPadrao(), which is what executa()
    // takes. The comparison is exact, capitals included, and an unknown name gives -1.
    int posicao(const char* caixa)
    {
        const auto t = tabelasPadrao();
        for (int i = 0; i < int(t.size()); ++i)
            if (t[size_t(i)].caixa == QString::fromLatin1(caixa))
                return i;
        return -1;
    }
    // Builds a new CopiaTabelasPadrao for each call, so a repeated copy starts with no state from
    // the last one and can rely on nothing but the two databases.
    QList<PassoCopiado> copia(std::initializer_list<const char*> caixas, const QString& regime = {},
                              FiltroTelas filtro = {})
    {
        CopiaTabelasPadrao c(*b.conn, central, regime);
        // Stands in for the question put to the user: it records the groups offered and answers
        // with the filter the test chose. It captures locals by reference, which holds because
        // executa() finishes before copia() returns.
        c.escolheTelas = [&](const QStringList& filtros) {
            grupos = filtros;
            return filtro;
        };
        QList<int> marcadas;
        for (const char* x : caixas)
            marcadas << posicao(x);
        return c.executa(marcadas);
    }
    BancoConf b {QStringLiteral("conf_padrao")};
    kiv::platform::db::MySqlConnection central;
    // Groups offered the last time the question was asked; copia() does not clear it.
    QStringList grupos;
};

TEST_F(PadraoTest, OnlyRowsWhoseKeyIsMissingAreInsertedAndLocalRowsKeepTheirValues)
{
    centralSql("create table _unidadeprod (codigo int auto_increment primary key, descricao varchar(25), abreviatura char(2),"
               " extra varchar(5)) character set utf8mb4");
    // Unit rows are matched by descricao. CAIXA is already local and the second UNIDADE repeats
    // the first, so of four rows two are inserted and two count as existing.
    centralSql("insert into _unidadeprod (codigo, descricao, abreviatura, extra) values (50, 'UNIDADE', 'UN', 'x'),"
               " (51, 'CAIXA', 'CX', 'x'), (52, 'UNIDADE', 'ZZ', 'x'), (53, 'AÇÃO', 'AC', 'x')");
    centralSql("create table _icmexterno (uforigem char(2), ufdestino char(2), aliquota_interna decimal(9,4))");
    // Here the key is the pair of states. RS to SC comes twice, so two rows go in and the first
    // rate, 12, wins over 7.
    centralSql("insert into _icmexterno values ('RS', 'SC', 12), ('RS', 'SP', 12), ('RS', 'SC', 7)");
    // Same descricao as central's CAIXA but another abbreviation, CA against CX, which shows
    // whether the copy overwrites local values.
    b.sql(QStringLiteral("insert into unidadeprod (descricao, abreviatura) values ('CAIXA', 'CA')"));

    const QList<PassoCopiado> r = copia({"chkICM_Externo", "chkUnidade_prod"});
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.at(0).tabela, QStringLiteral("icmexterno")) << "the fixed order, not the order asked";
    EXPECT_EQ(r.at(0).inseridas, 2);
    EXPECT_EQ(r.at(1).inseridas, 2);
    EXPECT_EQ(r.at(1).existentes, 2);
    EXPECT_EQ(b.value(QStringLiteral("select string_agg(descricao || '=' || abreviatura, ',' order by codigo) from unidadeprod")),
              QStringLiteral("CAIXA=CA,UNIDADE=UN,AÇÃO=AC"))
        << "the local row kept its value, the repeated key went in once, the text stayed as written";
    EXPECT_NE(b.value(QStringLiteral("select codigo from unidadeprod where descricao = 'UNIDADE'")), QStringLiteral("50"))
        << "the local database numbers its own rows";
    EXPECT_EQ(b.value(QStringLiteral("select string_agg(ufdestino || aliquota_interna, ',' order by ufdestino) from icmexterno")),
              QStringLiteral("SC12.0000,SP12.0000"));

    const QList<PassoCopiado> de_novo = copia({"chkUnidade_prod", "chkICM_Externo"});
    // The boxes are asked in the other order this time; adding both counts keeps the check
    // independent of which step comes first.
    EXPECT_EQ(de_novo.at(0).inseridas + de_novo.at(1).inseridas, 0);
}

TEST_F(PadraoTest, NcmCopyRefreshesExistingRowsSetsTheRegimesTaxesAndTheMonophasicPrefixes)
{
    centralSql("create table _classificacao_fiscal (classificacao varchar(11), descricao varchar(80) character set utf8mb4,"
               " aliquota_importacao decimal(9,4), mod_det_bc_st varchar(1), cest varchar(7), imposto_federal double,"
               " imposto_estadual decimal(9,4), imposto_municipal decimal(9,4), imposto_importado decimal(9,4),"
               " entrada_aliq_pis decimal(9,4), entrada_cst_pis varchar(2))");
    // The first classification is new to the local table and the second is already there, so each
    // pass of the loop below inserts one and finds one.
    centralSql("insert into _classificacao_fiscal values"
               " ('84713012', 'Máquinas de processamento — portáteis', 12.5, '3', '2100100', 13.45, 18, 0, 15.1, 1.65, '50'),"
               " ('27101259', 'Gasolina', 0, '0', '0600100', 9.1, 25, 0, 9, 0, '70')");
    centralSql("create table _classificacao_fiscal_monofasicos (ncm varchar(8))");
    // 2710 covers 27101259 and 27109999 but not 30049099. The empty and null prefixes are there
    // because an empty prefix, taken literally, would match every code.
    centralSql("insert into _classificacao_fiscal_monofasicos values ('2710'), (''), (null)");
    // Local values differ from central's on purpose: ANTIGA must be replaced, while the import
    // rate of 3 must survive central's 0.
    b.sql(QStringLiteral("insert into classificacao_fiscal (classificacao, descricao, cest, saida_aliq_pis, saida_cst_pis, "
                         "saida_cst_cofins, aliquota_importacao) values ('27101259', 'ANTIGA', '0000000', 1.65, '01', '01', 3),"
                         " ('27109999', 'OUTRA', null, 1.65, '01', '01', 0), ('30049099', 'REMEDIO', null, 1.65, '01', '01', 0)"));

    struct Caso {
        const char* regime;
        const char* saida;   // pis|cofins|cst pis|cst cofins|aliq ipi|cst ipi of the new classification
    };
    // The regime decides the output PIS and COFINS; IPI is 0.0000 and 53 in every case. Lowercase
    // simples is not recognised as a regime, so its four tax fields stay null.
    const Caso casos[] = {
        {"SIMPLES", "0.0000|0.0000|49|49|0.0000|53"},
        {"LUCRO PRESUMIDO", "0.6500|3.0000|01|01|0.0000|53"},
        {"LUCRO GERAL", "1.6500|7.6000|01|01|0.0000|53"},
        {"simples", "|||    |0.0000|53"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regime);
        // Regime taxes are checked on a newly inserted row, so the row is removed before each
        // pass; otherwise the second regime would meet it as existing.
        b.sql(QStringLiteral("delete from classificacao_fiscal where classificacao = '84713012'"));
        const QList<PassoCopiado> r = copia({"chkNCM"}, QString::fromLatin1(c.regime));
        EXPECT_EQ(r.at(0).inseridas, 1);
        EXPECT_EQ(r.at(0).existentes, 1);
        // coalesce keeps a null from wiping out the joined text. A null COFINS code is shown as
        // four blanks, which explains the gap in the last expected value.
        EXPECT_EQ(b.value(QStringLiteral("select coalesce(saida_aliq_pis::text, '') || '|' || coalesce(saida_aliq_cofins::text, '')"
                                         " || '|' || coalesce(saida_cst_pis, '') || '|' || coalesce(saida_cst_cofins, '    ')"
                                         " || '|' || saida_aliq_ipi || '|' || saida_cst_ipi from classificacao_fiscal"
                                         " where classificacao = '84713012'")),
                  QString::fromLatin1(c.saida));
    }
    // Reads the row left by the last pass. Its end, 1.650050, is the input rate 1.6500 followed by
    // the code 50, so input taxes are copied even when the regime is not recognised.
    EXPECT_EQ(b.value(QStringLiteral("select descricao || '|' || aliquota_importacao || '|' || imposto_federal || '|' || cest"
                                     " || '|' || entrada_aliq_pis || entrada_cst_pis from classificacao_fiscal"
                                     " where classificacao = '84713012'")),
              QStringLiteral("Máquinas de processamento — portáteis|12.5000|13.4500|2100100|1.650050"))
        << "numbers exact whatever the workstation's format, the text as it was written";
    // an existing row: the six columns refreshed, the rest its own; the monophasic prefix on every matching row
    EXPECT_EQ(b.value(QStringLiteral("select descricao || '|' || cest || '|' || imposto_estadual || '|' || aliquota_importacao"
                                     " from classificacao_fiscal where classificacao = '27101259'")),
              QStringLiteral("Gasolina|0600100|25.0000|3.0000"));
    // Each entry joins rate and two codes: 0.0000, 04 and 04 give 0.00000404. The row 84713012 is
    // absent because its output taxes are null after the last pass, which makes its text null, and
    // string_agg skips nulls.
    EXPECT_EQ(b.value(QStringLiteral("select string_agg(classificacao || '=' || saida_aliq_pis || saida_cst_pis || "
                                     "saida_cst_cofins, ',' order by classificacao) from classificacao_fiscal")),
              QStringLiteral("27101259=0.00000404,27109999=0.00000404,30049099=1.65000101"))
        << "every classification under the prefix, and a blank prefix reaches nothing";
}

TEST_F(PadraoTest, EveryNewCustomerGetsItsCompanionRows)
{
    centralSql("create table _clientes (id_cliente int, nome varchar(65) character set utf8mb4, limite decimal(15,2))");
    // Customers are matched by nome, so the second JOÃO is not inserted and two of the three rows
    // go in.
    centralSql("insert into _clientes values (900, 'JOÃO', 1500.5), (901, 'MARIA', null), (902, 'JOÃO', 10)");
    const QList<PassoCopiado> r = copia({"chkClientes"});
    EXPECT_EQ(r.at(0).inseridas, 2);
    // Central's ids start at 900; none may appear locally, because the local database gives its
    // own.
    EXPECT_EQ(b.value(QStringLiteral("select count(*) from clientes where id_cliente >= 900")), QStringLiteral("0"));
    // Companion rows must carry the new local ids, not central's, so they are counted through the
    // ids present in clientes.
    for (const char* t : {"clientes_cobranca", "clientes_credito", "clientes_valor_credito"})
        EXPECT_EQ(b.value(QStringLiteral("select count(*) from %1 where id_cliente in (select id_cliente from clientes)")
                              .arg(QString::fromLatin1(t))),
                  QStringLiteral("2"))
            << t;
}

TEST_F(PadraoTest, ScreenSettingsGoByTheGroupChosenAndAnErrorStopsTheRun)
{
    centralSql("create table _telas (tabela varchar(20), campo varchar(30), campo_exibicao varchar(20), posicao int)");
    centralSql("insert into _telas values ('PRODUTOS', 'descricao', 'Descrição', 0), ('PRODUTOS', 'marca', 'Marca', 1),"
               " ('GRADE_X', 'a', 'A', 0)");
    centralSql("create table _tipostitulo (codigo int, descricao varchar(25))");
    centralSql("insert into _tipostitulo values (1, 'BOLETO')");
    centralSql("create table _marca (codigo int, marca varchar(30))");
    centralSql("insert into _marca values (1, 'XPTO')");
    // Starts from an empty table so that the counts below come from the copies alone.
    b.sql(QStringLiteral("delete from telas"));

    (void)copia({"chkTelas"}, {}, FiltroTelas {EscolhaTelas::Cancelar, {}});
    // Each group is offered once although PRODUTOS has two rows, and the question is asked even
    // when the answer is to cancel.
    EXPECT_EQ(grupos, (QStringList {QStringLiteral("PRODUTOS"), QStringLiteral("GRADE_X")}));
    EXPECT_EQ(b.value(QStringLiteral("select count(*) from telas")), QStringLiteral("0"));
    (void)copia({"chkTelas"}, {}, FiltroTelas {EscolhaTelas::Filtrar, QString()});
    // Filtering with no group named copies nothing; it is not taken as a request for every group.
    EXPECT_EQ(b.value(QStringLiteral("select count(*) from telas")), QStringLiteral("0"));
    (void)copia({"chkTelas"}, {}, FiltroTelas {EscolhaTelas::Filtrar, QStringLiteral(" PRODUTOS ")});
    // The blanks around the name are ignored, and GRADE_X stays out.
    EXPECT_EQ(b.value(QStringLiteral("select string_agg(campo, ',' order by posicao) from telas")), QStringLiteral("descricao,marca"));
    (void)copia({"chkTelas"}, {}, FiltroTelas {EscolhaTelas::Todos, {}});
    // Two PRODUTOS rows are already there, so the total of 3 means that GRADE_X was added and
    // nothing was doubled.
    EXPECT_EQ(b.value(QStringLiteral("select count(*) from telas")), QStringLiteral("3"));

    // the service-order statuses have no local table here: the run stops there, what came before stays
    b.sql(QStringLiteral("delete from telas"));
    // Asked as titles, statuses, brands, but run in the fixed order, where brands come before the
    // statuses and titles after them.
    EXPECT_THROW((void)copia({"chkTipos_Titulo", "chkstatus_os", "chkMarca"}, {}, FiltroTelas {EscolhaTelas::Todos, {}}),
                 kiv::platform::db::DbError);
    // The brand outlives the exception, so the failing step does not undo the steps completed
    // before it.
    EXPECT_EQ(b.value(QStringLiteral("select string_agg(marca, ',') from marca")), QStringLiteral("XPTO"));
    EXPECT_EQ(b.value(QStringLiteral("select count(*) from tipostitulo")), QStringLiteral("0"));
}

} // namespace
