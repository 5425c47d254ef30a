// A new database as the first set-up leaves it: the public tax tables loaded beside the structure (the
// counts and codes are those of the published files), the company asked at the first run with the
// registers its first sale needs, and both steps safe to run again.
#include "conf-tool/EmpresaInicial.h"
#include "conf-tool/TabelasPadrao.h"
#include "platform/db/Connection.h"
#include "platform/schema/ReferenceData.h"
#include "shell/testing/BancoTeste.h"

#include <gtest/gtest.h>

using namespace kiv;

namespace {

// Depends on KIV_SOURCE_DIR; when it is unset the path becomes /schema/data at the root and the
// load has to find its files there.
QString pastaDados()
{
    return qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/schema/data");
}

// Each test starts from a database with the public tables already loaded and no company. The loads
// go through banco->conn and the configuration tool through conn, so what one writes must be
// committed before the other sees it.
class DadosIniciais : public ::testing::Test {
protected:
    void SetUp() override
    {
        banco = std::make_unique<shell::testing::BancoTeste>(QStringLiteral("dados_iniciais"));
        carrega();
        conn = shell::testing::conexaoTeste(banco->db);
    }
    // Also called inside the tests to repeat the load. It returns void because the ASSERT macros
    // need that.
    void carrega()
    {
        const auto r = platform::schema::loadReferenceData(banco->conn, pastaDados());
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
    }
    QString v(const char* sql) { return banco->value(sql); }

    std::unique_ptr<shell::testing::BancoTeste> banco;
    // Declared after banco, so it is destroyed first and the connection closes before the test
    // database goes away.
    std::unique_ptr<platform::db::Connection> conn;
};

// Valid answers as a person might type them, with a punctuated CNPJ and a lowercase state, so the
// tests also see them normalised. The refusal test spoils one field at a time.
conf_tool::DadosEmpresaInicial loja()
{
    return {QStringLiteral("Ferragens Sul Ltda"), QStringLiteral("11.222.333/0001-81"), QStringLiteral("rs"),
            QStringLiteral("LUCRO PRESUMIDO")};
}

// Every query gives a single text, so one table of cases can check counts, flags and descriptions
// alike.
TEST_F(DadosIniciais, TabelasFiscaisDosArquivosPublicados)
{
    struct Caso {
        const char* sql;
        const char* esperado;
    };
    // Flags are joined without a separator: SIMNAO is icms SIM and st NAO. trim removes the
    // padding of fixed-width codes, and the order inside string_agg keeps the text stable. The
    // description ending in açúca is cut at 80 characters, accented letters counting as one each.
    const Caso casos[] = {
        // 15 ICMS situation codes and 10 CSOSN; 619 CFOP; 10,515 eight-digit NCM codes
        {"select count(*) from codsituacaotrib where simples = 'NAO'", "15"},
        {"select count(*) from codsituacaotrib where simples = 'SIM'", "10"},
        {"select count(*) from movimentoestoque", "619"},
        {"select count(*) from classificacao_fiscal", "10515"},
        // the units whose code fits the register's two letters, each once
        {"select string_agg(trim(abreviatura), ' ' order by abreviatura) from unidadeprod",
         "CJ CM CT CX GF K KG M M2 M3 MI ML PC RL UN"},
        {"select descricao from unidadeprod where abreviatura = 'UN'", "UNIDADE"},
        {"select descricao from codsituacaotrib where codigo = '102'", "TRIBUTADA SEM PERMISSÃO DE CRÉDITO"},
        {"select icms || st from codsituacaotrib where codigo = '00'", "SIMNAO"},
        {"select icms || st from codsituacaotrib where codigo = '10'", "SIMSIM"},
        {"select icms || st from codsituacaotrib where codigo = '201'", "NAOSIM"},
        {"select descricao from movimentoestoque where codigo = '5102'",
         "Venda de mercadoria adquirida ou recebida de terceiros"},
        {"select informaforn || alteracustom from movimentoestoque where codigo = '1403'", "SIMSIM"},
        {"select informaforn from movimentoestoque where codigo = '5405'", "NAO"},
        {"select char_length(descricao) from movimentoestoque where codigo = '5929'", "70"},
        // a CFOP carries ICMS of the company's own unless its goods bear none: ICMS retained earlier, exports
        {"select string_agg(trim(codigo) || tributaicm, ' ' order by codigo) from movimentoestoque"
         " where codigo in ('5102', '5403', '5405', '6404', '7102', '5501')",
         "5102SIM 5403SIM 5405NAO 5501NAO 6404NAO 7102NAO"},
        {"select count(*) from movimentoestoque where tributaicm = 'NAO'", "42"},
        // a leaf's "- Outros" says what the goods are
        {"select descricao from classificacao_fiscal where classificacao = '22021000'",
         "Águas, incluindo as águas minerais e as águas gaseificadas, adicionadas de açúca"},
        {"select descricao from classificacao_fiscal where classificacao = '01019000'",
         "Cavalos, asininos e muares, vivos. - Outros"},
        {"select descricao from classificacao_fiscal where classificacao = '04011010'",
         "Leite UHT (Ultra High Temperature)"},
        {"select count(*) from classificacao_fiscal where descricao ~* '^(outr[oa]s?[.:]?$|-)|<'", "0"},
        {"select saida_cst_ipi from classificacao_fiscal where classificacao = '84713012'", "53"},
        // no regime yet: the output PIS and COFINS wait for the company
        {"select count(*) from classificacao_fiscal where saida_cst_pis is not null", "0"},
        // 513 banks by COMPE code; the nine origins of goods, 0 to 8
        {"select count(*) from bancos_compe", "513"},
        {"select string_agg(compe, ' ' order by compe) from bancos_compe where compe in ('001', '104', '341', '748', '756')",
         "001 104 341 748 756"},
        {"select ispb || ' ' || nome from bancos_compe where compe = '001'", "00000000 Banco do Brasil S.A."},
        {"select count(*) from bancos", "0"},
        {"select string_agg(codigo, '' order by codigo) from origens_mercadoria", "012345678"},
        {"select descricao from origens_mercadoria where codigo = '0'", "Nacional, exceto as indicadas nos códigos 3, 4, 5 e 8"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(v(c.sql), QString::fromUtf8(c.esperado)) << c.sql;
}

// A repeated load restores missing rows and corrects the ICMS flag of rows the shop left alone,
// but does not touch a row the shop has changed.
TEST_F(DadosIniciais, SegundaCargaNaoDuplicaNemDesfazOQueALojaMudou)
{
    // 5405 and 6404 as an older load left them; the shop has changed 6404's stock flag
    banco->sql("update movimentoestoque set descricao = 'VENDA BALCAO' where codigo = '5102';"
               "update movimentoestoque set tributaicm = 'SIM' where codigo in ('5405', '6404');"
               "update movimentoestoque set estoque = 'NAO' where codigo = '6404';"
               "delete from classificacao_fiscal where classificacao = '04011010';"
               "insert into bancos (banco, cod_banco) values ('CONTA DA LOJA', '001')");
    carrega();
    // the shop's bank accounts share a name with the banks' file: they stay as they were
    EXPECT_EQ(v("select count(*) || ' ' || banco from bancos group by banco"), "1 CONTA DA LOJA");
    // These counts equal those of the first load, so nothing was doubled.
    EXPECT_EQ(v("select count(*) from bancos_compe"), "513");
    EXPECT_EQ(v("select count(*) from origens_mercadoria"), "9");
    EXPECT_EQ(v("select count(*) from movimentoestoque"), "619");
    EXPECT_EQ(v("select descricao from movimentoestoque where codigo = '5102'"), "VENDA BALCAO");
    // 5405 goes back to NAO because the rest of its row is as loaded. 6404 had the same old flag,
    // but its changed stock flag marks it as the shop's, so it keeps SIM.
    EXPECT_EQ(v("select string_agg(trim(codigo) || tributaicm, ' ' order by codigo) from movimentoestoque"
                " where codigo in ('5102', '5405', '6404')"),
              "5102SIM 5405NAO 6404SIM");
    // Back to the full number, so the deleted 04011010 was put in again.
    EXPECT_EQ(v("select count(*) from classificacao_fiscal"), "10515");
    EXPECT_EQ(v("select count(*) from codsituacaotrib"), "25");
    EXPECT_EQ(v("select count(*) from unidadeprod"), "15");
}

// "Tabelas Padrão" of the configuration tool loads them from the program folder, with no central database.
TEST_F(DadosIniciais, TabelasPadraoCarregaAsTabelasPublicasDaPastaDoPrograma)
{
    // Removes one table's rows entirely and a single code of another, so the load has to deal with
    // both an empty and a partly filled table.
    banco->sql("delete from movimentoestoque; delete from codsituacaotrib where codigo = '500'");
    // Takes the program folder, not the data folder, and returns an empty text on success or the
    // message to show.
    EXPECT_EQ(conf_tool::carregaTabelasPublicas(*conn, qEnvironmentVariable("KIV_SOURCE_DIR")), QString());
    EXPECT_EQ(v("select count(*) from movimentoestoque"), "619");
    EXPECT_EQ(v("select simples from codsituacaotrib where codigo = '500'"), "SIM");
    // The test database's own folder has no public tables. Only the start of the message is
    // compared, leaving the rest free to vary.
    EXPECT_TRUE(conf_tool::carregaTabelasPublicas(*conn, banco->dir.path())
                    .startsWith(QStringLiteral("Pasta das tabelas públicas não encontrada: ")));
}

// Goes through the first set-up, a later load that depends on the company, and a second set-up on
// the same database.
TEST_F(DadosIniciais, EmpresaDoPrimeiroUsoComOsPadroesDoCaixaEDoPdv)
{
    const auto r = conf_tool::criaEmpresaInicial(*conn, loja());
    EXPECT_TRUE(r.criada);
    // The typed answers come out normalised: capitals in the name, digits only in the CNPJ, rs as
    // RS with code 43. regime_icms is 3 for LUCRO PRESUMIDO.
    EXPECT_EQ(v("select razaosocial || '|' || cnpj || '|' || uf || '|' || id_uf_ibge || '|' || regime_fed || '|' || regime_icms"
                " from empresa"),
              "FERRAGENS SUL LTDA|11222333000181|RS|43|LUCRO PRESUMIDO|3");
    EXPECT_EQ(v("select count(*) from filiais"), "1");
    // The join proves that the company's default points to an existing customer, not merely that
    // one was created.
    EXPECT_EQ(v("select c.nome from clientes c join empresa e on e.codigoclientedefault = c.id_cliente"), "CONSUMIDOR");
    EXPECT_EQ(v("select count(*) from clientes_cobranca"), "1");
    EXPECT_EQ(v("select trim(t.descricao) || t.ativo from tipostitulo t join empresa e on e.tipo_titulo_default = t.codigo"),
              "CARTEIRASIM");
    // Counts companies with any of these defaults missing. An empty table would also give 0, so
    // this relies on the company row read above.
    EXPECT_EQ(v("select count(*) from empresa where cr_tipo_titulo is null or cr_localizacao is null"
                " or cr_operacao_cobranca is null or cp_tipo_titulo is null or cp_localizacao is null"
                " or cp_operacao_cobranca is null or codigo_modalidade_avista is null or planocontadespesa is null"
                " or condicao_pagamento_default is null or modalidade_pagamento_default is null"),
              "0");
    EXPECT_EQ(v("select razao_social from transportadoras where cgc = '11222333000181'"), "FERRAGENS SUL LTDA");

    // The regime's output taxes reach the classifications at the next load.
    carrega();
    // The load runs on the other connection, so it sees the regime only because the set-up has
    // committed. These are the PIS and COFINS values of LUCRO PRESUMIDO, in fields that were null
    // after the first load.
    EXPECT_EQ(v("select saida_cst_pis || ' ' || saida_aliq_pis || ' ' || saida_cst_cofins || ' ' || saida_aliq_cofins"
                " from classificacao_fiscal where classificacao = '22021000'"),
              "01 0.6500 01 3.0000");

    // Run again: nothing new, even with other answers; a removed default is filled again.
    banco->sql("update empresa set codigoclientedefault = null");
    // A different company name, so that an overwrite by the second set-up would show.
    auto outra = loja();
    outra.razaoSocial = QStringLiteral("OUTRA");
    EXPECT_FALSE(conf_tool::criaEmpresaInicial(*conn, outra).criada);
    EXPECT_EQ(v("select count(*) || razaosocial from empresa group by razaosocial"), "1FERRAGENS SUL LTDA");
    // The default customer was cleared above; filling it again must reuse CONSUMIDOR and not add a
    // second one.
    EXPECT_EQ(v("select count(*) from clientes"), "1");
    EXPECT_EQ(v("select count(*) from transportadoras"), "1");
    EXPECT_EQ(v("select count(*) from modalidadepag"), "1");
    EXPECT_EQ(v("select count(*) from condicaopag"), "1");
    EXPECT_EQ(v("select count(*) from empresa e join clientes c on c.id_cliente = e.codigoclientedefault"), "1");
}

// Each case is tried on both functions: confereEmpresaInicial returns the message, and
// criaEmpresaInicial throws for the same answers.
TEST_F(DadosIniciais, RespostasRecusadasNaoGravamNada)
{
    struct Caso {
        const char* campo;
        const char* valor;
        const char* mensagem;
    };
    // The two CNPJ cases fail for different reasons, a wrong check digit and a missing digit, but
    // share a message. LUCRO REAL is refused because the accepted name is LUCRO GERAL.
    const Caso casos[] = {
        {"razao", "", "Informe a razão social da empresa."},
        {"cnpj", "11.222.333/0001-82", "CNPJ inválido: informe os 14 dígitos do CNPJ da empresa."},
        {"cnpj", "1122233300018", "CNPJ inválido: informe os 14 dígitos do CNPJ da empresa."},
        {"uf", "XX", "UF inválida: informe a sigla do estado (SP, MG, RS...)."},
        {"regime", "LUCRO REAL", "Regime inválido: informe SIMPLES, LUCRO PRESUMIDO ou LUCRO GERAL."},
    };
    for (const Caso& c : casos) {
        // A fresh set of valid answers on each pass, so the message can come from the one spoiled
        // field alone.
        auto d = loja();
        const QString valor = QString::fromUtf8(c.valor);
        // Both sides are C strings, so qstrcmp compares their text where == would compare
        // addresses.
        if (qstrcmp(c.campo, "razao") == 0) d.razaoSocial = valor;
        if (qstrcmp(c.campo, "cnpj") == 0) d.cnpj = valor;
        if (qstrcmp(c.campo, "uf") == 0) d.uf = valor;
        if (qstrcmp(c.campo, "regime") == 0) d.regimeFed = valor;
        EXPECT_EQ(conf_tool::confereEmpresaInicial(*conn, d), QString::fromUtf8(c.mensagem)) << c.valor;
        EXPECT_THROW(conf_tool::criaEmpresaInicial(*conn, d), std::runtime_error) << c.valor;
    }
    // Checked once after every case, so a trace left by any refused attempt would show, in the
    // company or in the registers created with it.
    EXPECT_EQ(v("select count(*) from empresa"), "0");
    EXPECT_EQ(v("select count(*) from clientes"), "0");
    EXPECT_EQ(v("select count(*) from tipostitulo"), "0");
}

} // namespace
