// The register reports on a small database: each filter's rows, the mended birthday span and order
// by time, the site products, the record card, and the built-in layouts printed.
#include "reports/RelatoriosCadastros.h"
#include "reports/ui/JanelaRelatorio.h"

#include "platform/report/MemoryDataSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"
#include "shell/DataModules.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// gtest finds PrintTo by argument-dependent lookup, so the overload has to sit in the namespace
// QString belongs to, which depends on how Qt was built. Without it a failed comparison would
// print a string character by character as a container.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace kiv::reports {
namespace {

// Reads one field of the frxDBRel_Tabelas dataset as trimmed text, one entry per row in report
// order. A missing dataset or unknown field comes back as a single marker entry, so the caller's
// list comparison fails with a readable reason instead of reading column -1.
QStringList coluna(const Relatorio& r, const char* campo)
{
    const auto d = r.dados.conjunto(QStringLiteral("frxDBRel_Tabelas"));
    if (!d)
        return {QStringLiteral("<sem linhas>")};
    const int c = static_cast<int>(d->fieldNames().indexOf(QLatin1String(campo)));
    if (c < 0)
        return {QStringLiteral("<sem campo %1>").arg(QLatin1String(campo))};
    QStringList out;
    for (int i = 0; i < d->rowCount(); ++i)
        out << d->value(i, c).toString().trimmed();
    return out;
}

// Seeds the database and owns the folder for the exported PDF. gtest constructs the fixture anew
// for each test, so the inserts run before every one, and the expected lists further down are
// worked out from exactly these rows. A changed row can move several of them.
class RelatoriosCadastros : public ::testing::Test {
protected:
    RelatoriosCadastros() : banco(QStringLiteral("reports_cadastros"))
    {
        // The doubled quote is SQL's escape: the stored city is SANTA BÁRBARA D'OESTE, the form
        // the filters pass. One registration date per month lets a date filter single out one row.
        banco.sql("insert into representacoes (codigo, razao_social, cidade, uf, ativo, tipo, data_cadastro) values"
                  " (1, 'REP OESTE', 'SANTA BÁRBARA D''OESTE', 'SP', 'SIM', 'JURIDICA', '2026-01-10'),"
                  " (2, 'REP CENTRO', 'CAMPINAS', 'SP', 'NAO', 'FISICA', '2026-02-10'),"
                  " (3, 'ALFA REP', 'CURITIBA', 'PR', 'SIM', 'FISICA', '2026-03-10')");
        // The times are 1:30, 0:45 and 1:10, chosen so that hours and minutes must be sorted
        // together: by minutes alone CAMBAGEM (10) would come first, while by whole time it is
        // BALANCEAMENTO (45 minutes).
        banco.sql("insert into servicos (codigo, descricao, preco, horas, minutos, ativo, data_cadastro) values"
                  " (1, 'ALINHAMENTO', 80, 1, 30, 'SIM', '2026-01-05'), (2, 'BALANCEAMENTO', 60, 0, 45, 'SIM', '2026-01-06'),"
                  " (3, 'CAMBAGEM', 90, 1, 10, 'NAO', '2026-01-07')");
        banco.sql("insert into vendedores (codigo, nome, ativo) values (1, 'VERA', 'SIM')");
        banco.sql("insert into segmercado (codigo, descricao) values (4, 'VAREJO')");
        // Customers 1 to 3 share the quoted city, ANA and CAIO share seller 1, and ANA alone has a
        // segment, so each added condition narrows the list visibly.
        banco.sql("insert into clientes (id_cliente, nome, cidade, uf, ativo, vendedor, segmento, tipo_cliente, endereco, numero,"
                  " telefone1, observacao) values"
                  " (1, 'ANA', 'SANTA BÁRBARA D''OESTE', 'SP', 'SIM', 1, 4, 'FISICA', 'RUA A', '10', '1999', 'BOA PAGADORA'),"
                  " (2, 'BRUNO', 'SANTA BÁRBARA D''OESTE', 'SP', 'SIM', null, null, 'JURIDICA', null, null, null, null),"
                  " (3, 'CAIO', 'SANTA BÁRBARA D''OESTE', 'SP', 'NAO', 1, null, 'FISICA', null, null, null, null),"
                  " (4, 'DANI', 'CAMPINAS', 'SP', 'SIM', null, null, 'FISICA', null, null, null, null)");
        // Three states of the credit limit are needed: above zero for 1 and 4, zero for 2, and no
        // row at all for 3. An inner join on this table would lose CAIO.
        banco.sql("insert into clientes_valor_credito (id_cliente, limite) values (1, 500), (2, 0), (4, 300)");
        banco.sql("insert into clientes_credito (id_cliente, nome_pai, nome_mae, empresa) values (1, 'JOSE', 'MARIA', 'FABRICA X')");
        // Birth years lie decades before the periods asked for, so a match can rest on day and
        // month alone. CONTATO FORA belongs to the customer in CAMPINAS, which the city filter has
        // to drop.
        banco.sql("insert into clientes_contatos (id_cliente, nome, data_nascimento) values"
                  " (1, 'CONTATO JAN', '1980-01-26'), (2, 'CONTATO FEV', '1990-02-03'), (4, 'CONTATO FORA', '1985-02-10'),"
                  " (1, 'CONTATO DEZ', '1975-12-30')");
        banco.sql("insert into marca (codigo, marca) values (1, 'ACME'), (2, 'BETA')");
        banco.sql("insert into produtos (id_produto, codigo_produto, descricao, tabela_sit_tributaria, local_estoque) values"
                  " (1, 'P1', 'PARAFUSO', '00', 'LOJA'), (2, 'P2', 'PORCA', '060', 'DEPOSITO'), (3, 'P3', 'ARRUELA', '00', 'LOJA')");
        // Stock rows are keyed by product and brand, and PARAFUSO exists in both brands. The two
        // rows marked for the site carry no discount, while the two with a discount, one retail
        // and one wholesale, are off the site, so the two product lists cannot be mistaken for
        // each other.
        banco.sql("insert into estoque (codigo, codigo_marca, estoque, preco_custo, desconto_varejo, desconto_atacado, site, ativo) values"
                  " (1, 1, 10, 2.50, 0, 0, 'SIM', 'SIM'), (1, 2, 0, 3.00, 5, 0, 'NAO', 'SIM'),"
                  " (2, 1, 4, 1.00, 0, 0, 'SIM', 'SIM'), (3, 2, 3, 1.10, 0, 2, 'NAO', 'SIM')");
        // The rows of brand 2 get no kind here, which gives the own-production filter a third
        // state besides own and NORMAL.
        banco.sql("update estoque set tipo_produto = 'PRODUÇÃO PRÓPRIA' where codigo = 1 and codigo_marca = 1;"
                  "update estoque set tipo_produto = 'NORMAL' where codigo = 2");
        banco.sql("insert into fornecedores (codigo, razao_social) values (9, 'FORNECEDOR')");
        banco.sql("insert into fornec_itens_estoque (codigo, codigo_marca, codigo_fornecedor) values (1, 2, 9), (3, 2, 9)");
    }
    platform::db::Connection& conn() { return banco.dm->dmgeral->UniConnection1; }

    // Lays out the report, exports it and reads the PDF back through the pdftotext program, which
    // must be on the path. KIV_SOURCE_DIR has to name the source tree, because the resources
    // folder is looked up below it. The result is the page text for contains() checks.
    QString pdf(const Relatorio& r)
    {
        auto rep = ui::montaRelatorio(r, qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources"));
        rep.prepare();
        const QString arquivo = dir.path() + QStringLiteral("/r.pdf");
        platform::report::exportPdf(rep, arquivo);
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        // A program that cannot start, runs over a minute or exits with an error gives an empty
        // string, so the caller's contains() check fails rather than the test hanging.
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return {};
        // With -layout the columns are padded with blanks; runs of blanks and tabs shrink to one
        // so the expected texts need not know the spacing. Line breaks stay.
        return QString::fromUtf8(p.readAllStandardOutput()).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    }

    shell::testing::BancoTeste banco;
    QTemporaryDir dir;
};

TEST_F(RelatoriosCadastros, Familia)
{
    // One run of a register report: the register's class name, the change made to the starting
    // filter, the field read back and its expected rows in order.
    struct Caso {
        const char* classe;
        std::function<void(FiltroCadastro&)> ajusta;
        const char* campo;
        QStringList linhas;
    };
    const QList<Caso> casos {
        {"TfrmRel_Representantes", [](FiltroCadastro&) {}, "razao_social", {"ALFA REP", "REP CENTRO", "REP OESTE"}},
        {"TfrmRel_Representantes", [](FiltroCadastro& f) { f.cidade = QStringLiteral("SANTA BÁRBARA D'OESTE"); }, "razao_social",
         {"REP OESTE"}},
        {"TfrmRel_Representantes", [](FiltroCadastro& f) { f.uf = QStringLiteral("SP"); f.ordem = QStringLiteral("CIDADE"); },
         "razao_social", {"REP CENTRO", "REP OESTE"}},
        {"TfrmRel_Representantes", [](FiltroCadastro& f) { f.ativo = QStringLiteral("SIM"); f.tipoPessoa = QStringLiteral("FISICA"); },
         "razao_social", {"ALFA REP"}},
        {"TfrmRel_Representantes",
         [](FiltroCadastro& f) {
             // Of the registration dates 10/01, 10/02 and 10/03, the period from 31/01 to 01/03
             // holds just the second.
             f.porData = true;
             f.inicio = QDate(2026, 1, 31);
             f.fim = QDate(2026, 3, 1);
         },
         "razao_social", {"REP CENTRO"}},
        {"TfrmRel_Servicos", [](FiltroCadastro& f) { f.ordem = QStringLiteral("TEMPO"); }, "descricao",
         {"BALANCEAMENTO", "CAMBAGEM", "ALINHAMENTO"}},
        {"TfrmRel_Servicos", [](FiltroCadastro& f) { f.ordem = QStringLiteral("PRECO"); f.ativo = QStringLiteral("SIM"); }, "descricao",
         {"BALANCEAMENTO", "ALINHAMENTO"}},
    };
    for (const auto& c : casos) {
        const Cadastro* cad = cadastro(QLatin1String(c.classe));
        // An assertion rather than an expectation, since the pointer is dereferenced in the next
        // lines.
        ASSERT_NE(cad, nullptr) << c.classe;
        FiltroCadastro f;
        // The register's first order is set before the case's own change, so that a case naming
        // TEMPO or PRECO overrides it and the others still have a valid order.
        f.ordem = cad->ordens.first();
        c.ajusta(f);
        EXPECT_EQ(coluna(relatorioCadastro(conn(), *cad, f), c.campo), c.linhas) << c.classe << " " << f.ordem.toStdString();
    }
    // An order text the register does not list has to raise ReportError, here one with a second
    // SQL statement behind a field name.
    FiltroCadastro f;
    f.ordem = QStringLiteral("codigo; drop table servicos");
    EXPECT_THROW((void)relatorioCadastro(conn(), *cadastro(QStringLiteral("TfrmRel_Servicos")), f), platform::report::ReportError);
}

TEST_F(RelatoriosCadastros, CadaListaDaFamiliaImprimeSeuTitulo)
{
    // Walks the whole list of registers in both types, so a register added later is printed and
    // checked here without a new case.
    for (const Cadastro& c : cadastros())
        for (const char* tipo : {"SINTETICO", "COMPLETO"}) {
            FiltroCadastro f;
            f.tipo = QLatin1String(tipo);
            f.ordem = c.ordens.first();
            const QString texto = pdf(relatorioCadastro(conn(), c, f));
            // The printed heading is the register's title followed directly by the order. Its
            // blanks are collapsed the same way as in pdf(), otherwise a title with padding would
            // not be found.
            QString titulo = c.titulo + f.ordem;
            titulo.replace(QRegularExpression(QStringLiteral(" +")), QStringLiteral(" "));
            EXPECT_TRUE(texto.contains(titulo)) << c.classe.toStdString() << " " << tipo << "\n" << texto.toStdString();
        }
}

TEST_F(RelatoriosCadastros, Clientes)
{
    using L = FiltroClientes::Limite;
    struct Caso {
        const char* nome;
        std::function<void(FiltroClientes&)> ajusta;
        QStringList linhas;
    };
    // The cases start from a default filter and state just what they change. For "active and
    // type", CAIO falls out as inactive and BRUNO as JURIDICA, leaving ANA and DANI; for seller
    // and segment, seller 1 alone would also keep CAIO.
    const QList<Caso> casos {
        {"all", [](FiltroClientes&) {}, {"ANA", "BRUNO", "CAIO", "DANI"}},
        {"city with a quote", [](FiltroClientes& f) { f.cidade = QStringLiteral("SANTA BÁRBARA D'OESTE"); }, {"ANA", "BRUNO", "CAIO"}},
        {"without limit in that city: none, zero or no row",
         [](FiltroClientes& f) { f.cidade = QStringLiteral("SANTA BÁRBARA D'OESTE"); f.limite = L::Sem; }, {"BRUNO", "CAIO"}},
        {"with limit", [](FiltroClientes& f) { f.limite = L::Com; f.tipo = QStringLiteral("COMPLETO"); }, {"ANA", "DANI"}},
        {"active and type", [](FiltroClientes& f) { f.ativo = QStringLiteral("SIM"); f.tipoCliente = QStringLiteral("FISICA"); },
         {"ANA", "DANI"}},
        {"seller and segment", [](FiltroClientes& f) { f.vendedor = 1; f.segmento = 4; }, {"ANA"}},
        {"a customer chosen for the card stays in the synthetic list", [](FiltroClientes& f) { f.cliente = 4; }, {"DANI"}},
        {"a customer is no filter of the complete list", [](FiltroClientes& f) { f.cliente = 4; f.tipo = QStringLiteral("COMPLETO"); },
         {"ANA", "BRUNO", "CAIO", "DANI"}},
    };
    for (const auto& c : casos) {
        FiltroClientes f;
        c.ajusta(f);
        EXPECT_EQ(coluna(relatorioClientes(conn(), f), "nome"), c.linhas) << c.nome;
    }
}

TEST_F(RelatoriosCadastros, FichaDoCliente)
{
    FiltroClientes f;
    f.tipo = QStringLiteral("FICHA");
    // A try block instead of EXPECT_THROW, because the message shown to the user is checked too.
    // ADD_FAILURE is reached when the call returns without throwing.
    try {
        (void)relatorioClientes(conn(), f);
        ADD_FAILURE() << "no customer accepted";
    } catch (const platform::report::ReportError& e) {
        EXPECT_STREQ(e.what(), "Campo Cliente não pode estar em branco");
    }
    f.cliente = 1;
    const Relatorio r = relatorioClientes(conn(), f);
    // The whole card is one text under memo1, with a line feed between its lines; the indexes
    // below are positions in that text.
    const QStringList linhas = r.dados.textos.value(QStringLiteral("memo1")).split(QLatin1Char('\n'));
    // Stops the test on a wrong count, since the checks read up to index 24.
    ASSERT_EQ(linhas.size(), 25);
    // Labels are padded on the left so that the colon falls on the 18th character, and the leading
    // blanks are part of the comparison. Street and number are joined without a blank: RUA A and
    // 10 give RUA A10. The observation stands last without a label.
    EXPECT_EQ(linhas[0], QStringLiteral(" Ident do Cliente: 1 ANA"));
    EXPECT_EQ(linhas[1], QStringLiteral("         Endereço: RUA A10"));
    EXPECT_EQ(linhas[5], QStringLiteral("  Nome do Contato: CONTATO JAN"));
    EXPECT_EQ(linhas[7], QStringLiteral("   Seg de Mercado: VAREJO"));
    EXPECT_EQ(linhas[8], QStringLiteral("     FILIAÇÃO Pai: JOSE"));
    EXPECT_EQ(linhas[9], QStringLiteral("              Mãe: MARIA"));
    EXPECT_EQ(linhas[11], QStringLiteral("       Empregador: FABRICA X"));
    EXPECT_EQ(linhas[24], QStringLiteral("BOA PAGADORA"));
    EXPECT_TRUE(pdf(r).contains(QStringLiteral("FICHA DE CLIENTES ORDEM: CLIENTE")));
}

TEST_F(RelatoriosCadastros, AniversariantesEntreMeses)
{
    struct Caso {
        const char* nome;
        QDate de, ate;
        QStringList contatos;
    };
    // Both ends count, as the one-day case shows. From 25/01 to 05/02 day and month must be
    // compared together: 26/01 is inside although 26 is greater than 5, and 10/02 is outside. Over
    // the year's end the rows still come in calendar order, so January precedes December.
    const QList<Caso> casos {
        {"25/01 to 05/02 keeps both months' days", {2026, 1, 25}, {2026, 2, 5}, {"CONTATO JAN", "CONTATO FEV"}},
        {"within one month", {2026, 2, 1}, {2026, 2, 28}, {"CONTATO FEV", "CONTATO FORA"}},
        {"over the year's end", {2026, 12, 20}, {2027, 1, 31}, {"CONTATO JAN", "CONTATO DEZ"}},
        {"one day", {2026, 2, 3}, {2026, 2, 3}, {"CONTATO FEV"}},
    };
    for (const auto& c : casos) {
        FiltroAniversariantes f;
        f.inicio = c.de;
        f.fim = c.ate;
        EXPECT_EQ(coluna(relatorioAniversariantes(conn(), f), "contato"), c.contatos) << c.nome;
    }
    // The city is passed in lower case and still finds the upper-case rows. NOME sorts by the
    // customer, not the contact: ANA's two contacts come before BRUNO's CONTATO FEV, which would
    // be second by contact name.
    FiltroAniversariantes f;
    f.inicio = QDate(2026, 1, 1);
    f.fim = QDate(2026, 12, 31);
    f.cidade = QStringLiteral("santa bárbara d'oeste");
    f.ordem = QStringLiteral("NOME");
    const Relatorio r = relatorioAniversariantes(conn(), f);
    EXPECT_EQ(coluna(r, "contato"), (QStringList {"CONTATO DEZ", "CONTATO JAN", "CONTATO FEV"}));
    EXPECT_TRUE(pdf(r).contains(QStringLiteral("RELAÇÃO DE ANIVERSARIANTES ORDEM: NOME")));
}

TEST_F(RelatoriosCadastros, Produtos)
{
    struct Caso {
        const char* nome;
        std::function<void(FiltroProdutos&)> ajusta;
        QStringList linhas;   // description/brand
    };
    // Supplier 9 delivers products 1 and 3 in brand 2, so PARAFUSO/ACME must not appear for him:
    // the supplier link is by product and brand, not by product alone.
    const QList<Caso> casos {
        {"every product and brand", [](FiltroProdutos&) {}, {"ARRUELA/BETA", "PARAFUSO/ACME", "PARAFUSO/BETA", "PORCA/ACME"}},
        {"a supplier's products per brand, in every kind", [](FiltroProdutos& f) { f.fornecedor = 9; },
         {"ARRUELA/BETA", "PARAFUSO/BETA"}},
        {"supplier, complete", [](FiltroProdutos& f) { f.fornecedor = 9; f.tipo = QStringLiteral("COMPLETO"); },
         {"ARRUELA/BETA", "PARAFUSO/BETA"}},
        {"with a discount", [](FiltroProdutos& f) { f.tipo = QStringLiteral("COM DESCONTO"); }, {"ARRUELA/BETA", "PARAFUSO/BETA"}},
        {"the site's products, discount or not", [](FiltroProdutos& f) { f.tipo = QStringLiteral("DO SITE"); },
         {"PARAFUSO/ACME", "PORCA/ACME"}},
        {"brand", [](FiltroProdutos& f) { f.marca = 1; }, {"PARAFUSO/ACME", "PORCA/ACME"}},
        {"stock place", [](FiltroProdutos& f) { f.localEstoque = QStringLiteral("DEPOSITO"); }, {"PORCA/ACME"}},
        {"own production", [](FiltroProdutos& f) { f.producaoPropria = QStringLiteral("SIM"); }, {"PARAFUSO/ACME"}},
        {"not own production, kind unset included", [](FiltroProdutos& f) { f.producaoPropria = QStringLiteral("NAO"); },
         {"ARRUELA/BETA", "PARAFUSO/BETA", "PORCA/ACME"}},
        {"brand order", [](FiltroProdutos& f) { f.ordem = QStringLiteral("MARCA"); },
         {"PARAFUSO/ACME", "PORCA/ACME", "ARRUELA/BETA", "PARAFUSO/BETA"}},
    };
    for (const auto& c : casos) {
        FiltroProdutos f;
        c.ajusta(f);
        const Relatorio r = relatorioProdutos(conn(), f);
        // Two columns of the same dataset are paired by row, as a description alone would not tell
        // PARAFUSO in ACME from PARAFUSO in BETA.
        const QStringList d = coluna(r, "descricao"), m = coluna(r, "marca");
        QStringList linhas;
        for (int i = 0; i < d.size(); ++i)
            linhas << d[i] + QLatin1Char('/') + m.value(i);
        EXPECT_EQ(linhas, c.linhas) << c.nome;
    }
    // The heading is the same for the four types, so this loop proves that each type's layout
    // prints, not which rows it holds.
    for (const char* tipo : {"SINTETICO", "COMPLETO", "COM DESCONTO", "DO SITE"}) {
        FiltroProdutos f;
        f.tipo = QLatin1String(tipo);
        EXPECT_TRUE(pdf(relatorioProdutos(conn(), f)).contains(QStringLiteral("RELAÇÃO DE PRODUTOS ORDEM: DESCRICAO"))) << tipo;
    }
}

TEST_F(RelatoriosCadastros, ProdutosCst00EmEstoque)
{
    const Relatorio r = relatorioProdutosCst00(conn(), QStringLiteral("LOJA TESTE"));
    // PARAFUSO appears once, for its ACME row; the BETA row has no stock. PORCA has stock but
    // another tax code.
    EXPECT_EQ(coluna(r, "descricao"), (QStringList {"ARRUELA", "PARAFUSO"}));
    const QString texto = pdf(r);
    EXPECT_TRUE(texto.contains(QStringLiteral("RELAÇÃO DE PRODUTOS COM CST 00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("LOJA TESTE")));
    // 10 × 2,50 + 3 × 1,10.
    EXPECT_TRUE(texto.contains(QStringLiteral("28,30")));
}

} // namespace
} // namespace kiv::reports
