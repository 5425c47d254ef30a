// The import of the old system's dBase tables on a real database: small tables written as the old system
// left them, each routine's mapping (the "S" rule, the phone rule "51", the links by old code), a second run
// that adds nothing, a run stopped half-way that leaves nothing of its routine, and where the numbering of
// orders ends.
#include "conf-tool/importa/testing/LeitorDeTeste.h"
#include "conf-tool/importa/ImportaKiv.h"
#include "conf-tool/importa/testing/EscritorDbf.h"
#include "platform/db/Connection.h"
#include "shell/testing/BancoTeste.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace kiv::conf_tool::importa;
namespace fx = kiv::conf_tool::importa::testing;
using fx::Coluna;
using kiv::platform::db::Repeat;

// Runs the import's routines against a scratch PostgreSQL database and compares the resulting rows
// as texts. A test queues old tables with tabela, roda writes them to a temporary folder and runs
// the chosen routines, and linhas or valor reads back what arrived. The suite shares one database,
// so SetUp empties the tables and puts back one company row before each test. The importer's log
// and refusals are collected in log and caixas through callbacks. PrintTo sits in QString's own
// namespace because GoogleTest finds it by argument-dependent lookup.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

Coluna C(const char* nome, int tamanho = 20) { return {QString::fromLatin1(nome), 'C', tamanho}; }
Coluna N(const char* nome, int tamanho = 10, int decimais = 0) { return {QString::fromLatin1(nome), 'N', tamanho, decimais}; }
// Eight bytes is the width of a yyyymmdd date; a blank date is written as eight spaces.
Coluna D(const char* nome) { return {QString::fromLatin1(nome), 'D', 8}; }

// GoogleTest makes a new fixture object for each test, so the folder, the log, the refusals and
// the queued tables start empty. Only the database behind s_banco carries over. The import and the
// readings go through conn, the preparation of rows through admin.
class Importa : public ::testing::Test {
protected:
    // Building the database once saves doing it per test, at the price that anything SetUp does
    // not reset reaches the next test. Deleting s_banco at the end frees only the string that
    // holds the name.
    static void SetUpTestSuite() { s_banco = new QString(kiv::shell::testing::bancoComEstrutura(QStringLiteral("importa"))); }
    static void TearDownTestSuite() { delete s_banco; }

    void SetUp() override
    {
        conn = kiv::shell::testing::conexaoTeste(*s_banco);
        admin = kiv::shell::testing::conexaoSuperusuario(*s_banco);
        // Every test starts from the tables the import fills being empty.
        sql("truncate clientes, clientes_contatos, clientes_entrega, clientes_telemarketing, clientes_valor_credito,"
            " clientes_condicao, clientes_cobranca, clientes_credito, segmercado, condicaopag, localizatitulo, vendedores,"
            " representacoes, fornecedores, fornecedores_contatos, operacaocobranca, tipostitulo, planocontadespesa,"
            " modalidadepag, cartao_credito, classificacao_fiscal, classificacao_fiscal_uf, icminterno, icmexterno,"
            " msg_nota_fiscal, msgfechaorc, produtos, estoque, marca, nivel_grupo1, fornec_itens_estoque,"
            " produtos_codigo_barras, pedidos, itens_pedido, contas_receber, contas_pagar, vale, pedido_devolucao, caixa,"
            " caixa_modalidades, transportadoras, estoque_movimentacao, bancos restart identity cascade");
        // A plain delete touches just this table. A truncate with cascade would also empty the
        // tables that refer to it.
        sql("delete from movimentoestoque");
        sql("delete from empresa");
        // Several tests rest on these values: RS is the origin state of the interstate tax rows, 7
        // is the type given to a title that has none, and autonumera shows that the company import
        // leaves an unnamed column alone.
        sql("insert into empresa (id_empresa, razaosocial, uf, autonumera, regime_fed, tipo_titulo_default)"
            " values (1, 'LOJA', 'RS', 'NAO', 'NORMAL', 7)");
    }

    // The test's own rows, as the superuser (the program's login truncates nothing).
    void sql(const char* texto) { (void)admin->exec(QString::fromUtf8(texto), {}, Repeat::Never); }
    // Only the first column of the first row is read. A query without rows and a null value both
    // give "<nulo>", so a test that must tell them apart has to count rows instead.
    QString valor(const char* texto)
    {
        const auto r = conn->exec(QString::fromUtf8(texto), {}, Repeat::Never);
        return r.rows() > 0 && !r.isNull(0, 0) ? r.text(0, 0) : QStringLiteral("<nulo>");
    }
    // Every row of a query, columns joined by "|".
    QStringList linhas(const char* texto)
    {
        // The rows come in the query's order and are compared as a list, so a query that can
        // return several rows needs an "order by" to give a stable result.
        const auto r = conn->exec(QString::fromUtf8(texto), {}, Repeat::Never);
        QStringList out;
        for (int i = 0; i < r.rows(); ++i) {
            QStringList l;
            // Null is shown as "<nulo>" and an empty text as nothing between the bars, a
            // difference many expectations rely on. Trimming applies to every value, so outer
            // blanks do not show in a comparison.
            for (int j = 0; j < r.columns(); ++j)
                l << (r.isNull(i, j) ? QStringLiteral("<nulo>") : r.text(i, j).trimmed()); // char(n) pads
            out << l.join(QLatin1Char('|'));
        }
        return out;
    }

    // Each writer lives on the heap, so the returned reference stays good while further tables are
    // queued and the vector grows. It ends with grava, which destroys the writers: add all rows
    // before that.
    fx::EscritorDbf& tabela(const char* nome, std::vector<Coluna> colunas)
    {
        m_tabelas.push_back(std::make_unique<fx::EscritorDbf>(QString::fromLatin1(nome), std::move(colunas)));
        return *m_tabelas.back();
    }
    // Forgetting the writers does not remove their files. A second roda with nothing queued
    // therefore imports the same tables again, which is how the repeat-run tests work.
    void grava()
    {
        for (auto& t : m_tabelas)
            t->grava(pasta.path());
        m_tabelas.clear();
    }

    // The folder in op is always replaced by the test's own. The callbacks hold the fixture's
    // address and the importer works on conn, so the returned object must not outlive the test.
    Importacao importacao(OpcoesImportacao op = {})
    {
        op.pasta = pasta.path();
        SaidaImportacao saida;
        saida.log = [this](const QString& l) { log << l; };
        saida.erros = [this](const QString&, const QStringList& e) { caixas << e; };
        return Importacao(*conn, op, saida);
    }
    // The routines go into a QSet, which keeps no order: the order written in a test has no effect
    // on the order they run in. A test that needs the aposLinha hook cannot use this method and
    // calls grava and importacao itself.
    void roda(std::initializer_list<Rotina> rotinas, OpcoesImportacao op = {})
    {
        grava();
        auto imp = importacao(op);
        imp.executa(QSet<Rotina>(rotinas));
    }

    // A pointer, so that no QString is built before main; it is set when the suite starts.
    static QString* s_banco;
    std::unique_ptr<kiv::platform::db::Connection> conn;
    std::unique_ptr<kiv::platform::db::Connection> admin;
    QTemporaryDir pasta;
    QStringList log, caixas;
    std::vector<std::unique_ptr<fx::EscritorDbf>> m_tabelas;
};
QString* Importa::s_banco = nullptr;

// The customer test fills these columns by position, so moving or inserting one shifts its values.
// Its first row ends at FCONDI, the 26th of 33 columns, and the last seven stay blank.
std::vector<Coluna> colunasClientes()
{
    return {C("FEMPRE", 2), C("FCLIEN", 6), C("FNOMEC", 40), D("FABERT"), C("FCGCCL", 18), C("FINSCC", 16), C("FENDER"),
            C("FBAIRR"), C("FCIDAD"), C("FCEPCL", 8), C("FUFCLI", 2), C("FMALAD", 1), C("FTELEF"), C("FTELEX"),
            C("FNOMEP", 40), C("FSUBST", 1), C("FATIVO", 1), C("FSEGME", 3), C("FVENDE", 4), C("FREPRE", 4), C("FCONTA"),
            D("FDATAC"), N("FLIMIT", 10, 2), C("FTABDE", 3), C("FLOCAL", 3), C("FCONDI", 3), C("FOBSER"), C("FIDENT"),
            C("FCODMU", 7), C("FDESTA", 1), C("FOPTAN", 1), C("FHABIL"), D("FDATAN")};
}

// The supplier test fills all 16 columns by position, while the product test names the few it
// needs. A new column belongs at the end, or the positional rows must change with it.
std::vector<Coluna> colunasFornecedores()
{
    return {C("FEMPRE", 2), C("FFORNE", 6), C("FNOMEF", 40), C("FENDER"), C("FCIDAD"), C("FCEPFO", 8), C("FUFFOR", 2),
            C("FCGCFO", 18), C("FINSCF"), C("FTELEF"), C("FTELEX"), C("FBAIRR"), C("FCODMU", 7), C("FOBSER"), C("FOBSE2"),
            C("FCONTA")};
}

// The place of a routine in the list that caixasImportacao returns, counted from 0, or -1 when the
// list does not have it.
int posicao(Rotina r)
{
    int i = 0;
    for (const CaixaImportacao& c : caixasImportacao()) {
        if (c.rotina == r)
            return i;
        ++i;
    }
    return -1;
}

} // namespace

// Checks the list itself and needs no database, hence TEST without the fixture. A routine finds
// its links among rows that earlier routines stored, so moving one above a routine it depends on
// would lose links or refuse rows.
TEST(OrdemDaImportacao, WhatARoutineLooksUpComesBeforeIt)
{
    // Each entry is a routine followed by those that must stand before it. When a routine starts
    // to look up another table, its source belongs here too.
    const std::pair<Rotina, std::vector<Rotina>> dependencias[] = {
        {Rotina::Clientes, {Rotina::Segmento, Rotina::Condicao, Rotina::Localizacao, Rotina::Vendedores, Rotina::Operacoes}},
        {Rotina::Cartao, {Rotina::Clientes}},
        {Rotina::IcmExterno, {Rotina::ClassificacaoFiscal, Rotina::Empresa}},
        {Rotina::Produtos, {Rotina::Fornecedores, Rotina::ClassificacaoFiscal, Rotina::IcmInterno}},
        {Rotina::EstoqueMovimentacao, {Rotina::Produtos, Rotina::Fornecedores, Rotina::Clientes}},
        {Rotina::Pedidos2, {Rotina::Pedidos1, Rotina::Clientes, Rotina::Vendedores, Rotina::Condicao, Rotina::Modalidade,
                            Rotina::Transportadoras, Rotina::Produtos}},
        {Rotina::TudoOS, {Rotina::Pedidos1, Rotina::Pedidos2, Rotina::Clientes, Rotina::Vendedores}},
        {Rotina::ContasReceber, {Rotina::Clientes, Rotina::TiposTitulo, Rotina::Localizacao, Rotina::Operacoes}},
        {Rotina::ContasPagar, {Rotina::Fornecedores, Rotina::TiposTitulo, Rotina::PlanoDespesas}},
        {Rotina::Cheques, {Rotina::Clientes, Rotina::TiposTitulo}},
        {Rotina::Caixa, {Rotina::Pedidos1, Rotina::Pedidos2, Rotina::Vales, Rotina::ContasReceber}},
    };
    // The message carries both captions, since two bare positions would not tell which pair is out
    // of order.
    for (const auto& [rotina, antes] : dependencias)
        for (Rotina a : antes)
            EXPECT_LT(posicao(a), posicao(rotina)) << caixa(a).legenda.toString().toStdString() << " before "
                                                   << caixa(rotina).legenda.toString().toStdString();
    // Disabled concerns the box shown to the user. The routine can still be run by code, as the
    // tax test does with MensagemFechamento.
    for (Rotina desabilitada : {Rotina::Despesas, Rotina::MensagemFechamento, Rotina::MensagemServicos, Rotina::Servicos})
        EXPECT_TRUE(caixa(desabilitada).desabilitada);
    EXPECT_EQ(caixa(Rotina::Caixa).progresso, u"Importando caixa");
}

// Five old customers cover the rules: one with all its links, one whose links mostly find nothing,
// one with a twelve-digit document, one with an unknown payment term and one of another company.
// Three are expected in the database. The same import then runs again over the same files and must
// leave the counts unchanged.
TEST_F(Importa, CustomersWithTheirRulesAndLinksComeOnceAndAFailingOneLeavesNothing)
{
    // The trailing blank in the description is deliberate: the stored text is later compared
    // inside the query as 'VAREJO', where the trimming done by linhas does not help.
    tabela("dkiv176", {C("FCODIG", 3), C("FDESCR")}).linha({"01", "VAREJO "});
    tabela("dkiv135", {C("FCODIG", 3), C("FDESCR"), N("FNUMPA"), N("FPERPR"), N("FDIASP"), N("FPERDM"), N("FDIASD"),
                       N("FDESCO"), N("FACRES"), C("FGERAC", 1), C("FDESC2", 1)})
        .linha({"30", "30 DIAS", "1", "100", "30", "0", "0", "0", "0", "S", "N"});
    tabela("dkiv175", {C("FCODIG", 3), C("FDESCR")}).linha({"C", "CARTEIRA"});
    tabela("dkiv190", {C("FCODIG", 3), C("FDESCR")}).linha({"01", "SIMPLES"});
    // One old table feeds two new ones, by FTIPOV. "V" gives a seller and "E" a representative,
    // while " E" with a leading blank is expected among the sellers. The comparison must therefore
    // not trim the left side.
    tabela("dkiv220", {C("FCODIG", 4), C("FREPRE", 4), C("FTIPOV", 2), C("FNOMER", 30), C("FENDER"), C("FCEPRE", 8),
                       C("FCIDAD"), C("FUFREP", 2), C("FCGCRE", 14), C("FINSCR"), C("FTELEF"), C("FTELEX"), D("FADMIS"),
                       C("FNIVER", 5)})
        .linha({"1", "V1", "V", "ANA", "R A", "90000000", "POA", "RS", "12345678909", "", "3333-4444", "", "20200110", "01/02"})
        .linha({"2", "R1", "E", "REPRES LTDA", "R B", "90000000", "POA", "RS", "12345678909", "ISENTO", "(51) 3333-4444", "", "", ""})
        .linha({"3", "V2", " E", "BETO", "", "", "", "", "", "", "", "", "", ""});
    // The customer's FTABDE points here: T1 is expected to give customer 1 discounts of 5.0000 on
    // products and 2.5000 on services.
    tabela("dkiv189", {C("FCODIG", 3), N("FDESPV", 6, 2), N("FDESSV", 6, 2)}).linha({"T1", "5.00", "2.50"});
    auto& cl = tabela("dkiv210", colunasClientes());
    cl.linha({"01", "1", " MARIA ", "20190301", "12345678909", "", "RUA X", "CENTRO", "POA", "90000000", "RS", "S",
              "3333-4444", "", "maria@x.com", "N", "S", "01", "V1", "R1", "", "20230105", "500.00", "T1", "C", "30"});
    // Several odd inputs in one row: a registration text cut short at "NAO CONTRIBUINT", a
    // lower-case "s" for the mailing flag, a phone that already has its area code, an e-mail
    // without "@", and segment and seller codes that no table has.
    cl.linha({"01", "2", "EMPRESA SA", "", "11.222.333/0001-81", "NAO CONTRIBUINT", "", "", "", "", "", "s",
              "(51) 3333-4444", "", "semarroba", "S", "N", "99", "X", "", "JOAO", "", "0", "", "", ""});
    // Twelve digits: one more than a person's CPF, so the customer must come out as JURIDICA with
    // the number in cgc as it stands.
    cl.linha({"01", "3", "DOZE", "", "123456789012", "ISENTO", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
              "", "0", "", "", ""});
    // Payment term 77 is in no table. Unlike an unknown seller or segment, which only leaves the
    // link at 0 or empty, this refuses the customer.
    cl.linha({"01", "4", "SEM CONDICAO", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "0",
              "", "C", "77"});
    cl.linha({"02", "5", "OUTRA EMPRESA", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "0",
              "", "", ""});
    const auto tudo = {Rotina::Segmento, Rotina::Condicao, Rotina::Localizacao, Rotina::Operacoes, Rotina::Vendedores,
                       Rotina::Clientes};
    roda(tudo);

    // The phone rule in numbers: "3333-4444" becomes 5133334444, "(51) 3333-4444" becomes the same
    // without a second 51, and a blank phone is stored as just 51. The lower-case "s" of customer
    // 2 counts as NAO. Customer 1 has no registration text, so inscricao is null, while customer 2
    // gets an empty text.
    EXPECT_EQ(linhas("select cod_ant, nome, tipo_cliente, cpf, cgc, indicador_ie, inscricao, mala_direta, telefone1,"
                     " telefone2, email, ativo from clientes order by cod_ant"),
              (QStringList{"1|MARIA|FISICA|12345678909|<nulo>|<nulo>|<nulo>|SIM|5133334444|51|maria@x.com|SIM",
                           "2|EMPRESA SA|JURIDICA|<nulo>|11.222.333/0001-81|NAO CONTRIBUINTE||NAO|5133334444|51|<nulo>|NAO",
                           "3|DOZE|JURIDICA|<nulo>|123456789012|ISENTO|ISENTO|NAO|51|51|<nulo>|NAO"}))
        << "a customer whose payment term was never imported is left out whole; another company's is not read";
    EXPECT_EQ(valor("select s.descricao = 'VAREJO' and c.vendedor = v.codigo and c.representante = r.codigo"
                    " from clientes c, segmercado s, vendedores v, representacoes r where c.cod_ant = '1'"),
              QStringLiteral("t"));
    // Joining a null with || would make the whole text null, so the two optional links go through
    // coalesce. The expected "0//" is seller 0, then two empty links.
    EXPECT_EQ(valor("select vendedor::text || '/' || coalesce(segmento::text, '') || '/' || coalesce(representante::text, '')"
                    " from clientes where cod_ant = '2'"),
              QStringLiteral("0//")) << "links that find nothing: seller 0, the others empty";
    // Without a contact name the customer's own name is used, as for MARIA and DOZE. The e-mail
    // without "@" is kept here although the customer's own e-mail column stayed null.
    EXPECT_EQ(linhas("select k.nome, k.email, k.setor from clientes_contatos k join clientes c using (id_cliente) order by c.cod_ant"),
              (QStringList{"MARIA|maria@x.com|NFE", "JOAO|semarroba|NFE", "DOZE||NFE"}));
    // Only customer 1 has a date in FDATAC, and only one history row is expected, dated by it.
    EXPECT_EQ(linhas("select t.historico, t.data from clientes_telemarketing t"),
              (QStringList{"historico vindo da importação|2023-01-05"}));
    EXPECT_EQ(linhas("select v.limite, v.desconto_produto, v.desconto_servico, v.localizacao = l.codigo,"
                     " v.id_operacao_cobranca = o.codigo, v.status from clientes_valor_credito v join clientes c using (id_cliente),"
                     " localizatitulo l, operacaocobranca o where c.cod_ant = '1'"),
              (QStringList{"500.00|5.0000|2.5000|t|t|1"}));
    EXPECT_EQ(valor("select count(*) from clientes_condicao"), QStringLiteral("1"));
    // The two counts are joined as texts, not added: "33" means three rows in each table.
    EXPECT_EQ(valor("select count(*) from clientes_cobranca") + valor("select count(*) from clientes_credito"), QStringLiteral("33"));
    // The satellites every road that makes a customer makes, one each, the delivery row the customer's address.
    EXPECT_EQ(linhas("select c.cod_ant, (select count(*) from clientes_cobranca s where s.id_cliente = c.id_cliente),"
                     " (select count(*) from clientes_contatos s where s.id_cliente = c.id_cliente),"
                     " (select count(*) from clientes_credito s where s.id_cliente = c.id_cliente),"
                     " (select count(*) from clientes_entrega s where s.id_cliente = c.id_cliente),"
                     " (select count(*) from clientes_valor_credito s where s.id_cliente = c.id_cliente),"
                     " e.endereco, e.numero, e.cidade, e.cep, v.num_max_dias from clientes c join clientes_entrega e using (id_cliente)"
                     " join clientes_valor_credito v using (id_cliente) order by c.cod_ant"),
              (QStringList{"1|1|1|1|1|1|RUA X|0|POA|90000000|0", "2|1|1|1|1|1||0|||0", "3|1|1|1|1|1||0|||0"}));
    EXPECT_TRUE(log.contains(QStringLiteral("clientes:"))) << log.join(QLatin1Char('\n')).toStdString();
    // The refused customer must be named once in the log, by its old code. The closing " - " keeps
    // the filter from matching a longer code that begins with 4.
    EXPECT_TRUE(log.filter(QStringLiteral("erro no cliente: 4 - ")).size() == 1) << log.join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(linhas("select nome, cpf, telefone, celular, cad_cliente, admissao, aniversario, cod_ant from vendedores order by cod_ant"),
              (QStringList{"ANA|12345678909|5133334444|51|SIM|2020-01-10|01/02|V1", "BETO||51|51|SIM|<nulo>||V2"}))
        << "\" E\" is a seller, not a representative";
    // The eleven-digit document makes the representative FISICA, and the number is expected in
    // both cpf and cgc. The customers differ here: they fill one of the two and leave the other
    // null.
    EXPECT_EQ(linhas("select razao_social, tipo, cpf, cgc, inscricao, telefone1 from representacoes"),
              (QStringList{"REPRES LTDA|FISICA|12345678909|12345678909|ISENTO|5133334444"}));
    EXPECT_EQ(linhas("select descricao, parcelas, diasprimparc, cobranca, perm_desconto, cod_ant from condicaopag"),
              (QStringList{"30 DIAS|1|30|SIM|NAO|30"}));

    // A second run adds nothing anywhere.
    const QString antes = valor("select (select count(*) from clientes) || '/' || (select count(*) from segmercado) || '/' ||"
                                " (select count(*) from vendedores) || '/' || (select count(*) from clientes_contatos) || '/' ||"
                                " (select count(*) from condicaopag)");
    log.clear();
    // No table is queued now, so this reads the files the first run left in the folder. The
    // refused customer is tried again and must still leave no row.
    roda(tudo);
    EXPECT_EQ(valor("select (select count(*) from clientes) || '/' || (select count(*) from segmercado) || '/' ||"
                    " (select count(*) from vendedores) || '/' || (select count(*) from clientes_contatos) || '/' ||"
                    " (select count(*) from condicaopag)"),
              antes);
}

// A routine is all or nothing: when it breaks, its own rows go, while a routine finished earlier
// in the same run keeps its rows.
TEST_F(Importa, ARunStoppedHalfWayLeavesNothingOfItsRoutineAndKeepsTheOnesBefore)
{
    tabela("dkiv176", {C("FCODIG", 3), C("FDESCR")}).linha({"01", "A"}).linha({"02", "B"});
    tabela("dkiv210", colunasClientes())
        .com({{"FEMPRE", "01"}, {"FCLIEN", "1"}, {"FNOMEC", "UM"}})
        .com({{"FEMPRE", "01"}, {"FCLIEN", "2"}, {"FNOMEC", "DOIS"}})
        .com({{"FEMPRE", "01"}, {"FCLIEN", "3"}, {"FNOMEC", "TRES"}});
    grava();
    // The hook must be set between building the importer and running it, so the steps of roda are
    // written out here.
    auto imp = importacao();
    // The exception stands for a crash in the middle of Clientes. The table holds three records,
    // yet the count is expected to reach 9, so do not read it as a record number when adapting
    // this test.
    imp.aposLinha = [](Rotina r, int linha) {
        if (r == Rotina::Clientes && linha == 9)
            throw std::runtime_error("queda de energia");
    };
    // The hook throws a plain runtime_error, but the catch accepts just ErroImportacao: the
    // importer has to wrap the failure and name its routine. An unwrapped one would leave the test
    // body and fail it. FAIL covers a run that ends normally.
    try {
        imp.executa(QSet<Rotina>{Rotina::Segmento, Rotina::Clientes});
        FAIL() << "the run should end";
    } catch (const ErroImportacao& e) {
        EXPECT_EQ(e.rotina(), QStringLiteral("Clientes"));
    }
    EXPECT_EQ(valor("select count(*) from segmercado"), QStringLiteral("2")) << "the routine before stays";
    // The sum is 0 only when both tables are empty, so a contact left behind without its customer
    // would show too.
    EXPECT_EQ(valor("select (select count(*) from clientes) + (select count(*) from clientes_contatos)"), QStringLiteral("0"));
}

// Two runs over a table with a repeated code must give each supplier once, along with the one
// catch-all DIVERSOS that other routines fall back on.
TEST_F(Importa, SuppliersWithTheCatchAllOnceAndTheirContacts)
{
    auto& f = tabela("dkiv230", colunasFornecedores());
    // The name fills its 40-character column exactly, which shows the trade name being cut at 25:
    // "FORNECEDOR DE NOME COM QU".
    f.linha({"01", "10", "FORNECEDOR DE NOME COM QUARENTA LETRAS 1", "R", "POA", "90000", "RS", "11.222.333/0001-81", "1",
             "3333-4444", "(51) 3333-4444", "B", "4314902", "OBS ", "DOIS", "CARLOS"});
    // The same code 10 again within one file: the first record is kept and this one must not
    // replace or double it.
    f.linha({"01", "10", "REPETIDO", "", "", "", "", "", "", "", "", "", "", "", "", ""});
    f.linha({"01", "11", "SEM CONTATO", "", "", "", "", "", "", "", "", "", "", "", "", ""});
    roda({Rotina::Fornecedores});
    roda({Rotina::Fornecedores});
    // The document loses its signs here, whereas customers keep theirs. The two remark fields are
    // joined with no blank between them, so "OBS " and "DOIS" give "OBSDOIS". The catch-all has
    // nulls where supplier 11, read from a blank record, has an empty document and phones of just
    // 51.
    EXPECT_EQ(linhas("select razao_social, fantasia, cgc, telefone1, telefone2, observacao from fornecedores order by codigo"),
              (QStringList{"DIVERSOS|DIVERSOS|<nulo>|<nulo>|<nulo>|<nulo>",
                           "FORNECEDOR DE NOME COM QUARENTA LETRAS 1|FORNECEDOR DE NOME COM QU|11222333000181|5133334444|5133334444|OBSDOIS",
                           "SEM CONTATO|SEM CONTATO||51|51|"}));
    EXPECT_EQ(linhas("select nome from fornecedores_contatos"), QStringList{"CARLOS"});
}

// Runs the tax and message routines twice before comparing, so the expected lists prove the
// mapping and the absence of repeated rows together.
TEST_F(Importa, TaxTablesAndMessages)
{
    tabela("dkiv197", {C("FCLASF", 10), N("FPERCI", 6, 2), N("FALIQT", 6, 2), C("FCSTIP", 2), C("FCSTPI", 2), N("FALQPI", 6, 2),
                       N("FALQCO", 6, 2), C("FCESTP", 7)})
        .linha({"84713012", "10", "5", "50", "01", "1.65", "7.60", "1234567"})
        .linha({"22021000", "31.5", "0", "99", "04", "0", "0", ""});
    tabela("dkiv188", {C("FCODIG", 10), N("FALIQT", 6, 2)}).linha({"T17", "17"});
    // The two states differ in FSUBST: the capital S of SC is expected as SIM, the small s of PR
    // as NAO. Tax rows per state need both this table and the NCM list.
    tabela("dkiv125", {C("FESTAD", 2), C("FSUBST", 1), N("FICMIN", 6, 2), N("FMVAEN", 6, 2), N("FMVASA", 6, 2), N("FMVASI", 6, 2)})
        .linha({"SC", "S", "17", "0", "40", "30"})
        .linha({"PR", "s", "18", "0", "35", "25"});
    auto& mov = tabela("dkiv115", {C("FCODIG", 8), C("FDESCR"), C("FTIPOD", 2), C("FTRICM", 1), C("FTRIPI", 1), C("FESTOQ", 1),
                                   C("FQTDMO", 1), C("FPRCUS", 1), C("FCTMED", 1), C("FFORNE", 1), C("FALTCM", 1), C("FIMPLA", 1),
                                   C("FSUBST", 1), C("FTRPIS", 1)});
    // The dot in the code must go, so "5.102" is stored as 5102. The small s in FQTDMO is there to
    // show that it does not count as a yes.
    mov.linha({"5.102", "VENDA", "NF", "S", "N", "S", "s", "", "", "", "", "", "", ""});
    mov.linha({"1.102", "COMPRA", "NF", "", "", "", "", "", "", "", "", "", "", ""});
    tabela("dkiv199", {C("FDESC1"), C("FDESC2"), C("FOBSER"), C("FOBSE2"), C("FOBSE3")}).linha({"UM", "DOIS", "", "TRES", ""});
    tabela("dkiv183", {C("FMENSAG", 40)}).linha({"VOLTE SEMPRE"});
    const auto rotinas = {Rotina::ClassificacaoFiscal, Rotina::IcmInterno, Rotina::IcmExterno, Rotina::MovimentoEstoque,
                          Rotina::MensagemNF, Rotina::MensagemFechamento};
    roda(rotinas);
    roda(rotinas);

    // FPERCI is split into 47, 34 and 19 percent: 31.5 gives 14.8050, 10.7100 and 5.9850, and 10
    // gives 4.7000, 3.4000 and 1.9000. The single code in FCSTPI is expected for both PIS and
    // COFINS.
    EXPECT_EQ(linhas("select trim(classificacao), imposto_estadual, imposto_importado, imposto_federal, saida_cst_pis,"
                     " saida_cst_cofins, entrada_aliq_ipi, mod_det_bc_st from classificacao_fiscal order by 1"),
              (QStringList{"22021000|14.8050|10.7100|5.9850|04|04|0.0000|4", "84713012|4.7000|3.4000|1.9000|01|01|0.0000|4"}));
    EXPECT_EQ(linhas("select uforigem, ufdestino, substtributario, aliquota_interna, incentivo from icmexterno order by 2"),
              (QStringList{"RS|PR|NAO|18.0000|NAO", "RS|SC|SIM|17.0000|NAO"}));
    EXPECT_EQ(valor("select count(*) from classificacao_fiscal_uf"), QStringLiteral("4")) << "two states × two NCM, once";
    // Both NCM rows of a state carry the same figures, so one is enough. SC has 40 in FMVASA,
    // expected in the three saida columns, and 30 in FMVASI for the simples one.
    EXPECT_EQ(linhas("select u.saida_original, u.saida_4, u.saida_12, u.saida_perc_simples from classificacao_fiscal_uf u"
                     " where u.uf = 'SC' order by classificacao_fiscal limit 1"),
              QStringList{"40.0000|40.0000|40.0000|30.0000"});
    EXPECT_EQ(linhas("select trim(codigo), tributaicm, tributaipi, informaqtd from movimentoestoque order by 1"),
              (QStringList{"1102|NAO|NAO|NAO", "5102|SIM|NAO|NAO"}));
    // One old record holds two messages: the two description fields make "UM DOIS" and the three
    // remark fields make "TRES". The blank parts must add nothing.
    EXPECT_EQ(linhas("select mensagem from msg_nota_fiscal order by codigo"), (QStringList{"UM DOIS", "TRES"}));
    EXPECT_EQ(linhas("select descricao1 from msgfechaorc"), QStringList{"VOLTE SEMPRE"});
}

namespace {
// Shared by the product test and the repairs test, which both fill it by name, so the order of the
// columns does not matter to them.
std::vector<Coluna> colunasProdutos()
{
    return {C("FEMPRE", 2), C("FCODIG", 14), C("FLOCAL", 8), C("FDESCR", 40), C("FDIAME"), C("FOBSER", 60), C("FCODFA"),
            C("FUNIDA", 4), C("FCODTR", 10), C("FCLASF", 10), C("FCODST", 3), C("FCOMIS", 1), C("FPESOL"), C("FMARCA"),
            C("FFAMIL", 2), C("FSALDO"), N("FPRCUS", 10, 2), N("FCTMED", 10, 2), N("FDESCO", 6, 2), N("FBRUTO", 10, 2),
            C("FMINIM"), D("FDATAA"), C("FESTMI"), C("FULTFO", 6), D("FULTCO"), N("FQTDCO"), N("FULTPR", 10, 2),
            N("FMARGE", 6, 2), C("FSITEX", 1), C("FREFE1"), C("FFORN1", 6), C("FREFE2"), C("FFORN2", 6), C("FREFE3"),
            C("FFORN3", 6), C("FREFE4"), C("FFORN4", 6), C("FCODBA", 14)};
}
} // namespace

// Products arrive with the rows around them: group, brand, stock, supplier references and barcode.
// The second run has to update these in place, and a value it cannot read must not overwrite what
// the shop has typed since.
TEST_F(Importa, ProductsWithGroupsBrandsStockAndReferencesAreRefreshedByASecondRun)
{
    // Unit, NCM and tax code must exist beforehand, as the products only link to them. The file
    // has "pc" in small letters, which must still find PC. The normal and simples conversions
    // differ, so the expected 010 also shows which of them was taken.
    sql("insert into unidadeprod (descricao, abreviatura) values ('PECA', 'PC')");
    sql("insert into classificacao_fiscal (classificacao) values ('87083090')");
    sql("insert into codsituacaotrib (codigo, conversao_normal, conversao_simples) values ('10', '010', '201')");
    tabela("dkiv230", colunasFornecedores()).com({{"FEMPRE", "01"}, {"FFORNE", "F1"}, {"FNOMEF", "AUTOPECAS"}});
    auto& p = tabela("dkiv250", colunasProdutos());
    // This product stands before any group heading, so its group is expected to be 0. Its stock
    // "abc" is no number and becomes 0, while the minimum "7" is read.
    p.com({{"FEMPRE", "01"}, {"FCODIG", "0001"}, {"FDESCR", "SEM GRUPO"}, {"FSALDO", "abc"}, {"FESTMI", "7"}});
    // TITULO in FLOCAL marks a heading, not a product: FREIOS becomes a group, and the products
    // after it belong to it. The order of the records in the file therefore matters.
    p.com({{"FEMPRE", "01"}, {"FCODIG", "0100"}, {"FLOCAL", "TITULO"}, {"FDESCR", "FREIOS"}});
    // The fullest row: outer blanks in the description, a line break that must become one blank, a
    // minimum stock "x", and a second reference with no supplier. The small "s" for commission
    // counts as SIM here, unlike the flags of other routines.
    p.com({{"FEMPRE", "01"}, {"FCODIG", "0101"}, {"FLOCAL", "A1"}, {"FDESCR", " PASTILHA "}, {"FOBSER", "linha 1\r\nlinha 2"},
           {"FUNIDA", "pc"}, {"FCLASF", "87083090"}, {"FCODST", "010"}, {"FCOMIS", "s"}, {"FPESOL", "1.5"},
           {"FMARCA", "BOSCH"}, {"FSALDO", "12"}, {"FPRCUS", "10.00"}, {"FBRUTO", "25.00"}, {"FESTMI", "x"},
           {"FULTFO", "F1"}, {"FSITEX", "S"}, {"FREFE1", "PB-1"}, {"FFORN1", "F1"}, {"FREFE2", "X-2"}, {"FCODBA", "7891234567895"}});
    // The labour row, with FFAMIL 99, is expected not to go on invoices and to be of type PRODUÇÃO
    // PRÓPRIA. The next row, with code 99/999999999, also stays off invoices but is a NORMAL
    // product.
    p.com({{"FEMPRE", "01"}, {"FCODIG", "0102"}, {"FDESCR", "Mao-de-obra troca"}, {"FFAMIL", "99"}});
    p.com({{"FEMPRE", "01"}, {"FCODIG", "99/999999999"}, {"FDESCR", "DIVERSOS"}});
    const auto rotinas = {Rotina::Fornecedores, Rotina::Produtos, Rotina::CodBarras};
    roda(rotinas);

    // Four products from five records, since the heading is not one of them. codigo_reduzido runs
    // from 0 to 3 in the order of the file.
    EXPECT_EQ(linhas("select cod_ant, descricao, codigo_grupo1 = 0, codigo_reduzido, codigo_produto, aplicacao, unidade_saida is not null,"
                     " coalesce(ncm, '-'), coalesce(tabela_sit_tributaria, '-'), paga_comissao, peso_bruto, gera_nf"
                     " from produtos order by cod_ant"),
              (QStringList{"0001|SEM GRUPO|t|0|0001||f|-|-|NAO|0.0000|SIM",
                           "0101|PASTILHA|f|1|0101|linha 1 linha 2|t|87083090|010|SIM|1.5000|SIM",
                           "0102|Mao-de-obra troca|f|2|0102||f|-|-|NAO|0.0000|NAO",
                           "99/999999999|DIVERSOS|f|3|99/999999999||f|-|-|NAO|0.0000|NAO"}));
    EXPECT_EQ(linhas("select g.grupo1, g.cod_ant from nivel_grupo1 g"), QStringList{"FREIOS|0100"});
    EXPECT_EQ(linhas("select m.marca, count(*) from estoque e join marca m on m.codigo = e.codigo_marca group by 1 order by 1"),
              (QStringList{"BOSCH|1", "DIVERSOS|3"})) << "products without brand share the one brand DIVERSOS";
    EXPECT_EQ(linhas("select p.cod_ant, e.origem, e.estoque, e.preco_varejo, coalesce(e.est_minimo::text, '-'), e.tipo_produto, e.site,"
                     " e.codigo_fornec_ult_compra is not null from estoque e join produtos p on p.id_produto = e.codigo"
                     " order by 1"),
              (QStringList{"0001||0.0000|0.0000|7.0000|NORMAL|NAO|f", "0101|0|12.0000|25.0000|-|NORMAL|SIM|t",
                           "0102||0.0000|0.0000|-|PRODUÇÃO PRÓPRIA|NAO|f", "99/999999999||0.0000|0.0000|-|NORMAL|NAO|f"}))
        << "a stock that is not a number is 0; a minimum that is not a number stays as it was";
    EXPECT_EQ(linhas("select f.razao_social, i.codigo_prod_fornec from fornec_itens_estoque i join fornecedores f on f.codigo = i.codigo_fornecedor"
                     " order by 2"),
              (QStringList{"AUTOPECAS|PB-1", "DIVERSOS|X-2"})) << "a reference without supplier goes to the catch-all";
    EXPECT_EQ(linhas("select b.codigo_barras, p.cod_ant from produtos_codigo_barras b join produtos p on p.id_produto = b.id_produto"),
              QStringList{"7891234567895|0101"});

    // The second run updates what is there: same products, stock rows, references and barcodes.
    sql("update estoque set est_minimo = 3 where codigo = (select id_produto from produtos where cod_ant = '0101')");
    // Emptied so that the total checked at the end can come only from the second run.
    log.clear();
    roda(rotinas);
    // In order: 4 products, 4 stock rows, 2 brands, 2 supplier references, 1 barcode and 1 group,
    // the same as after the first run.
    EXPECT_EQ(valor("select (select count(*) from produtos) || '/' || (select count(*) from estoque) || '/' ||"
                    " (select count(*) from marca) || '/' || (select count(*) from fornec_itens_estoque) || '/' ||"
                    " (select count(*) from produtos_codigo_barras) || '/' || (select count(*) from nivel_grupo1)"),
              QStringLiteral("4/4/2/2/1/1"));
    // The file's minimum for this product is "x", which is no number, so the 3 set by hand between
    // the runs must survive.
    EXPECT_EQ(valor("select est_minimo from estoque where codigo = (select id_produto from produtos where cod_ant = '0101')"),
              QStringLiteral("3.0000"));
    // Products that were merely updated count as imported too, so the second run reports 4 and not
    // 0.
    EXPECT_TRUE(log.contains(QStringLiteral("Total importado: 4"))) << log.join(QLatin1Char('\n')).toStdString();
}

// Follows two orders through header and items, with the rounding of half cents, a product that
// occurs twice, one that does not exist, and the number the next new order gets.
TEST_F(Importa, OrdersKeepTheirNumbersAndTheirItemsTotalsToTheEvenCent)
{
    sql("insert into produtos (id_produto, cod_ant, descricao) values (1, 'P1', 'UM'), (2, 'P2', 'DOIS')");
    sql("insert into marca (codigo, marca) values (5, 'M')");
    // Items reach a product through its stock row and brand, so each product gets one of each
    // here.
    sql("insert into estoque (codigo, codigo_marca) values (1, 5), (2, 5)");
    sql("insert into modalidadepag (descricao, cod_ant) values ('DINHEIRO', 'D')");
    auto& h = tabela("dkiv350", {C("FEMPRE", 2), C("FNUMPE", 8), D("FDATAP"), C("FVENDE", 4), C("FMODAL", 3), C("FCLIEN", 6),
                                 N("FDESCO", 6, 2), C("FMENSA"), C("FSITUA", 1), C("FOBSER"), C("FTRANS", 4), C("FSITU3", 1),
                                 D("FDATAE"), C("FENTRE", 1)});
    // Orders 57 and 58 differ in their codes: "A" is expected as ATENDIDO and the small "a" as NAO
    // ATENDIDO, while R in FENTRE gives RETIRA and a blank gives ENTREGA.
    h.com({{"FEMPRE", "01"}, {"FNUMPE", "57"}, {"FDATAP", "20240105"}, {"FMODAL", "D"}, {"FDESCO", "10"}, {"FSITUA", "A"},
           {"FMENSA", "OLA"}, {"FOBSER", "OBS"}, {"FENTRE", "R"}, {"FSITU3", "F"}});
    h.com({{"FEMPRE", "01"}, {"FNUMPE", "58"}, {"FDATAP", "20240301"}, {"FSITUA", "a"}});
    auto& it = tabela("dkiv355", {C("FNUMPE", 8), C("FPRODU", 6), N("FQTDPE", 8, 3), N("FPRECO", 10, 2), N("FDESC1", 6, 2), C("FDESCR")});
    it.com({{"FNUMPE", "57"}, {"FPRODU", "P1"}, {"FQTDPE", "3"}, {"FPRECO", "10.00"}, {"FDESC1", "5"}});
    // Half of 0.25 is 0.125 and half of 0.75 is 0.375: ties that show the rounding. To the even
    // cent they become 0.12 and 0.38, whereas rounding halves up would give 0.13 and 0.38 and
    // change the order's totals by a cent.
    it.com({{"FNUMPE", "57"}, {"FPRODU", "P2"}, {"FQTDPE", "1"}, {"FPRECO", "0.25"}, {"FDESC1", "50"}});
    it.com({{"FNUMPE", "57"}, {"FPRODU", "P2"}, {"FQTDPE", "1"}, {"FPRECO", "0.75"}, {"FDESC1", "50"}});
    // No product has this code. The line must be logged and left out of the items and the totals
    // alike.
    it.com({{"FNUMPE", "57"}, {"FPRODU", "NADA"}, {"FQTDPE", "1"}, {"FPRECO", "1"}});
    it.com({{"FNUMPE", "58"}, {"FPRODU", "P1"}, {"FQTDPE", "1"}, {"FPRECO", "100.00"}, {"FDESC1", "5"}});
    const auto rotinas = {Rotina::Pedidos1, Rotina::Pedidos2};
    roda(rotinas);

    // Order 57: gross 30.00 + 0.25 + 0.75 = 31.00. The lines after their own discounts are 28.50 +
    // 0.12 + 0.38 = 29.00, so the product discount is 2.00. The order's 10 percent is taken from
    // 29.00, giving 2.90 and a net of 26.10.
    EXPECT_EQ(linhas("select num_pedido, situacao, tipo_venda, mensagem, tipo_entrega, obra_encerrada, codigo_modalidade is not null,"
                     " total_bruto, desconto_produtos, desconto, total_liquido from pedidos order by 1"),
              (QStringList{"57|ATENDIDO|VENDA|OLA OBS|RETIRA|SIM|t|31.00|2.00|2.90|26.10",
                           "58|NAO ATENDIDO|ORÇAMENTO||ENTREGA|NAO|f|100.00|5.00|0.00|95.00"}))
        << "two lines of one product end in one item whose values are the later line's, the totals count both";
    // Item 2 is absent because the third line has the same product as the second and took its
    // place under its own number, 3.
    EXPECT_EQ(linhas("select num_pedido, item_pedido, id_produto, quantidade, preco, total from itens_pedido order by 1, 2"),
              (QStringList{"57|1|1|3.0000|9.5000|28.50", "57|3|2|1.0000|0.3800|0.38", "58|1|1|1.0000|95.0000|95.00"}))
        << "0.25 and 0.75 at half go to the even cent (0.12, 0.38); the later line of a product takes its item's place";
    EXPECT_TRUE(log.filter(QStringLiteral("erro no registro: NADA - ")).size() == 1);
    // Numbers typed from now on never meet an imported one, even after a second run.
    roda(rotinas);
    sql("insert into pedidos (data_pedido) values (current_date)");
    // The highest imported number is 58, yet the new order gets 100000: numbers below that are
    // left to the old system's orders.
    EXPECT_EQ(valor("select max(num_pedido) from pedidos"), QStringLiteral("100000"));
    EXPECT_EQ(valor("select count(*) from itens_pedido"), QStringLiteral("3"));
}

// Shows the order of the two discounts: 5 percent on the line leaves 95.00, and the order's 10
// percent is then taken from that, 9.50, leaving 85.50. Taken from the gross 100.00 it would be
// 10.00.
TEST_F(Importa, AnOrderDiscountOfTenOnAHundredGivesTheFigures)
{
    sql("insert into produtos (id_produto, cod_ant, descricao) values (1, 'P1', 'UM')");
    sql("insert into marca (codigo, marca) values (5, 'M')");
    sql("insert into estoque (codigo, codigo_marca) values (1, 5)");
    tabela("dkiv350", {C("FEMPRE", 2), C("FNUMPE", 8), D("FDATAP"), C("FVENDE", 4), C("FMODAL", 3), C("FCLIEN", 6), N("FDESCO", 6, 2),
                       C("FMENSA"), C("FSITUA", 1), C("FOBSER"), C("FTRANS", 4), C("FSITU3", 1), D("FDATAE"), C("FENTRE", 1)})
        .com({{"FEMPRE", "01"}, {"FNUMPE", "9"}, {"FDESCO", "10"}});
    tabela("dkiv355", {C("FNUMPE", 8), C("FPRODU", 6), N("FQTDPE", 8, 3), N("FPRECO", 10, 2), N("FDESC1", 6, 2)})
        .com({{"FNUMPE", "9"}, {"FPRODU", "P1"}, {"FQTDPE", "1"}, {"FPRECO", "100.00"}, {"FDESC1", "5"}});
    // Pedidos1 is not asked for, and the order with its totals is expected all the same.
    roda({Rotina::Pedidos2});
    EXPECT_EQ(linhas("select total_bruto, desconto_produtos, desconto, total_liquido from pedidos"),
              QStringList{"100.00|5.00|9.50|85.50"});
}

// Receivables, payables, cheques and vouchers are imported twice over links with keys fixed by
// hand, so the expected rows can name the keys directly.
TEST_F(Importa, TitlesChequesAndVouchers)
{
    // The keys differ from one another on purpose: a link that went to the wrong table would show
    // as a wrong number in the result.
    sql("insert into clientes (id_cliente, nome, cod_ant) values (3, 'ANA', 'C1')");
    sql("insert into fornecedores (codigo, razao_social, cod_ant) values (4, 'FORN', 'F1')");
    sql("insert into localizatitulo (codigo, descricao, cod_ant) values (6, 'CARTEIRA', 'L1')");
    sql("insert into operacaocobranca (codigo, descricao, cod_ant) values (8, 'SIMPLES', '01')");
    sql("insert into tipostitulo (codigo, descricao, cod_ant) values (9, 'CHEQUE PRE', 'T1')");
    auto& r = tabela("dkiv730", {C("FEMPRE", 2), C("FNUMER", 10), C("FCLIEN", 6), D("FEMISS"), D("FVENCI"), D("FPAGTO"),
                                 N("FVALOR", 10, 2), N("FDESCO", 10, 2), N("FACRES", 10, 2), N("FVALPG", 10, 2),
                                 N("FDESPE", 10, 2), C("FTIPOT", 3), C("FLOCAL", 3), C("FOPERA", 3), D("FDATAL"), C("FNUMBA")});
    // The type is left blank, so the title must take 7, the default of the company row made in
    // SetUp.
    r.com({{"FEMPRE", "01"}, {"FNUMER", "100/1"}, {"FCLIEN", "C1"}, {"FVENCI", "20240210"}, {"FVALOR", "50.00"},
           {"FLOCAL", "L1"}, {"FOPERA", "01"}});
    // Location ZZ is in no table. A blank location would be a missing link, but an unknown code
    // refuses the title.
    r.com({{"FEMPRE", "01"}, {"FNUMER", "100/2"}, {"FCLIEN", "C1"}, {"FVALOR", "50.00"}, {"FTIPOT", "T1"}, {"FLOCAL", "ZZ"}, {"FOPERA", "01"}});
    tabela("dkiv710", {C("FEMPRE", 2), C("FNUMER", 10), C("FCREDO", 6), D("FEMISS"), D("FVENCI"), D("FPAGTO"), N("FVALOR", 10, 2),
                       N("FDESCO", 10, 2), N("FACRES", 10, 2), N("FVALPG", 10, 2), C("FTIPOT", 3), C("FTIPOD", 3),
                       C("FLOCAL", 3), C("FOPERA", 3), C("FOBSER")})
        .com({{"FEMPRE", "01"}, {"FNUMER", "NF9"}, {"FCREDO", "F1"}, {"FVALOR", "80.00"}, {"FTIPOT", "T1"}});
    auto& ch = tabela("dkiv900", {C("FEMPRE", 2), C("FCLIEN", 6), C("FNUMCH", 8), D("FEMISS"), N("FVALOR", 10, 2), D("FVENCI"),
                                  C("FDESCR"), C("FFORNE", 6), D("FDATAR"), C("FBANCO", 3), C("FAGENC", 5), C("FCGCNU", 14),
                                  C("FNOMEC"), C("FENDER"), C("FSEQUE"), C("FBAIRR"), C("FCIDAD"), C("FUFCLI", 2),
                                  C("FCEPCL", 8), C("FTELEF"), C("FLOCAL", 3)});
    ch.com({{"FEMPRE", "01"}, {"FCLIEN", "C1"}, {"FNUMCH", "000123"}, {"FVALOR", "70.00"}, {"FBANCO", "001"}, {"FAGENC", "1234"}});
    // A cheque needs its customer: XX is unknown, so no receivable may come from this row.
    ch.com({{"FEMPRE", "01"}, {"FCLIEN", "XX"}, {"FNUMCH", "000999"}, {"FVALOR", "10.00"}});
    auto& v = tabela("dkiv737", {C("FEMPRE", 2), C("FNUMER", 8), C("FNUMPE", 8), D("FDATAV"), N("FVALOR", 10, 2), C("FCODIS", 6),
                                 C("FNUMOR", 8), D("FDATAU"), C("FOBSER")});
    // Two vouchers on one order must not share a return, so they are expected with sequences 1 and
    // 2. The third has no order number and is left out.
    v.com({{"FEMPRE", "01"}, {"FNUMER", "501"}, {"FNUMPE", "57"}, {"FVALOR", "20.00"}, {"FDATAV", "20240110"}});
    v.com({{"FEMPRE", "01"}, {"FNUMER", "502"}, {"FNUMPE", "57"}, {"FVALOR", "30.00"}, {"FDATAV", "20240111"}});
    v.com({{"FEMPRE", "01"}, {"FNUMER", "503"}, {"FNUMPE", ""}, {"FVALOR", "30.00"}});
    const auto rotinas = {Rotina::ContasReceber, Rotina::ContasPagar, Rotina::Cheques, Rotina::Vales};
    roda(rotinas);
    roda(rotinas);

    // The cheque becomes a receivable with its number as the title. Its table has no type field,
    // and the type expected is 9, the row inserted above as CHEQUE PRE.
    EXPECT_EQ(linhas("select titulo, id_cliente, codigo_tipo_titulo, localizacao, operacao_cobranca, valor, status,"
                     " coalesce(data_liquidacao::text, '-'), coalesce(chq_banco, '-') from contas_receber order by titulo"),
              (QStringList{"000123|3|9|<nulo>|8|70.00|<nulo>|-|001", "100/1|3|7|6|8|50.00|NORMAL|-|-"}))
        << "an empty type takes the company's default; an unknown location refuses the title; a cheque of an unknown"
           " customer is left out; nothing twice";
    // Two entries because the title is refused in both runs; the log is not emptied between them.
    EXPECT_TRUE(log.filter(QStringLiteral("erro ao importar titulo 100/2 ")).size() == 2) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(linhas("select titulo, id_fornecedor, codigo_tipo_titulo, id_filial, status from contas_pagar"),
              QStringList{"NF9|4|9|1|NORMAL"});
    EXPECT_EQ(linhas("select num_pedido, sequencia, total from pedido_devolucao order by sequencia"),
              (QStringList{"57|1|20.00", "57|2|30.00"}));
    EXPECT_EQ(linhas("select num_vale, num_pedido_devolucao, sequencia, valor from vale order by num_vale"),
              (QStringList{"501|57|1|20.00", "502|57|2|30.00"}))
        << "each voucher belongs to its own return, so both stay live";
    // The last voucher imported is 502, so the next one made here is 503. The old record with that
    // number was left out and does not hold its place.
    sql("insert into vale (valor) values (1)");
    EXPECT_EQ(valor("select max(num_vale) from vale"), QStringLiteral("503")) << "new vouchers follow the old numbers";
}

// Covers the import of cash entries with their split by means of payment, and then the repair that
// adds entries for imported orders the cash book lacks.
TEST_F(Importa, TheCashBookComesOnceWithItsPaymentRows)
{
    // Order 57 will have a cash entry, 60 will not, and 150000 has no old code and lies above the
    // range of imported numbers.
    sql("insert into pedidos (num_pedido, cod_ant) values (57, '57'), (150000, null), (60, '60')");
    auto& cx = tabela("dkiv800", {C("FTIPOR", 1), D("FDATAL"), N("FTOTAL", 10, 2), N("FTROCO", 10, 2), C("FOBSER"), C("FORCAM", 8),
                                  N("FRECE1", 10, 2), N("FRECE2", 10, 2), N("FRECE3", 10, 2)});
    // The three FRECE fields add up to the received total, 50 + 0 + 20 = 70. The zero must not
    // make a payment row, so two are expected.
    cx.com({{"FTIPOR", "7"}, {"FDATAL", "20240105"}, {"FTOTAL", "70.00"}, {"FORCAM", "57"}, {"FRECE1", "50"}, {"FRECE2", "0"}, {"FRECE3", "20"}});
    // Order 999 does not exist. The entry still comes in, with no order and nothing received.
    cx.com({{"FTIPOR", "9"}, {"FTOTAL", "5.00"}, {"FORCAM", "999"}});
    roda({Rotina::Caixa});
    roda({Rotina::Caixa});
    EXPECT_EQ(linhas("select tipo_registro, total, total_recebido, num_pedido, id_modalidade_troco from caixa order by id_caixa"),
              (QStringList{"REFOÇO|70.00|70.00|57|9", "<nulo>|5.00|0.00|<nulo>|9"}));
    EXPECT_EQ(linhas("select valor, id_modalidade_pagamento from caixa_modalidades order by valor"),
              (QStringList{"20.00|9", "50.00|9"}));

    auto imp = importacao();
    // Called twice to show that the repair finds its own entry again and does not add another.
    imp.ajusteCaixa();
    imp.ajusteCaixa();
    // The imported entry of 5.00 also has no type, so the query asks for an order number as well,
    // to leave just what the repair added.
    EXPECT_EQ(linhas("select num_pedido from caixa where tipo_registro is null and num_pedido is not null order by 1"), QStringList{"60"})
        << "an order above 100000 is never touched, and a second run adds nothing";
}

// The existing company row must be updated, not replaced: the other tables refer to its key. Two
// old tables feed it, the company and the parameters.
TEST_F(Importa, TheCompanyRowIsFilledFromTheOldCompanyAndParameters)
{
    tabela("dkiv100", {C("FEMPRE", 2), C("FNOMEE", 40), C("FCGCEM", 18), C("FTELE1"), C("FCODMU", 7), C("FIPIME", 1), C("FUFEMP", 2),
                       C("FEMAIL"), C("FENDEE"), C("FCEPEE", 8), C("FMUNIE"), C("FINSCE"), C("FTELE2"), C("FINSCM"),
                       N("FALIQT", 6, 2), C("FBAIRR"), C("FREGIM"), N("FIRPJA", 6, 2), N("FCSLLA", 6, 2), N("FCOFIA", 6, 2),
                       N("FPISAL", 6, 2), N("FINSSA", 6, 2), N("FICMSA", 6, 2), N("FSIMPA", 6, 2)})
        .com({{"FEMPRE", "01"}, {"FNOMEE", "OFICINA VELHA"}, {"FCGCEM", "11.222.333/0001-81"}, {"FTELE1", "3333-4444"},
              {"FCODMU", "9999999"}, {"FIPIME", "S"}, {"FUFEMP", "RS"}});
    // This table has a FNOMEE too, like the company table. The one here becomes the trade name
    // (VELHA), the other the legal name (OFICINA VELHA).
    const std::vector<Coluna> parametros{
        C("FDIARI"), C("FNOMEE"), C("FTPECF"), N("NUMITE"), C("FBARRA", 1), C("FGERAT", 1), N("FCOPOR"), C("FPDEMA", 1),
        C("FGERCX", 1), N("FLINHA"), N("FITENF"), N("FNMDIA"), C("FRECIB", 1), C("FSEPOR", 1), C("FGERDV", 1), C("FOSCUP", 1),
        C("FBARVP", 1), C("FVENSE", 1), C("FSUBST", 1), C("FVERNF"), C("FDEVOL", 1), C("FCAISB", 1), C("FFATPE", 1),
        C("FCOMPR", 1), C("FDIRNF"), C("FCONSO", 1), C("FCONSE", 1), C("FCONSF", 1), C("FFECHA", 1), C("FINFDB", 1),
        C("FMODDF", 1), C("FGERTR", 1), C("FOSCAX")};
    tabela("dkiv000", parametros).com({{"FNOMEE", "VELHA"}, {"FSEPOR", "B"}, {"FPDEMA", "S"}, {"FVENSE", "s"}});
    roda({Rotina::Empresa});
    // autonumera keeps the NAO set in SetUp. FSEPOR "B" is translated to BALCAO, and the small "s"
    // in FVENSE counts as NAO.
    EXPECT_EQ(linhas("select id_empresa, razaosocial, fantasia, cnpj, telefone1, id_municipio_ibge, destaca_ipi_nota, seporclojdep,"
                     " vende_sem_estoque, autonumera, cor_pago from empresa"),
              QStringList{"1|OFICINA VELHA|VELHA|11222333000181|5133334444|0|SIM|BALCAO|NAO|NAO|clblue"})
        << "the company keeps its key and the columns the import does not name; an unknown municipality is 0";
}

// The repairs are separate calls outside executa, each for products that are already imported.
// They run one after another on the same rows, so each expected list builds on the one before.
TEST_F(Importa, RepairsOfImportedProducts)
{
    // Three starting cases for the NCM repair: missing, all zeros, and missing with no old record
    // to take it from.
    sql("insert into produtos (id_produto, cod_ant, descricao, ncm) values (1, 'P1', 'UM', null), (2, 'P2', 'DOIS', '00000000'),"
        " (3, 'P3', 'TRES', null)");
    // Product 1 has stock under two brands, to show that a repair touches just the first of them.
    sql("insert into estoque (codigo, codigo_marca, origem) values (1, 1, '3'), (1, 2, '3'), (2, 1, '2')");
    // Here dkiv240 holds products, while the finance test uses that name for banks. They do not
    // clash because each test has its own folder.
    tabela("dkiv240", {C("FCODIGO", 14), C("FCODSIT", 3), N("FSALDOFIS", 10, 2), N("FCUSTMBAL", 10, 2), N("FPRECOVEN", 10, 2),
                       C("FORIGEM", 1)})
        .com({{"FCODIGO", "P1"}, {"FCODSIT", "100"}, {"FSALDOFIS", "4"}, {"FCUSTMBAL", "2.00"}, {"FPRECOVEN", "5.00"}, {"FORIGEM", "3"}})
        .com({{"FCODIGO", "P2"}, {"FCODSIT", "000"}, {"FSALDOFIS", "1"}, {"FORIGEM", "3"}});
    tabela("dkiv250", colunasProdutos())
        .com({{"FCODIG", "P1"}, {"FCLASF", "87083090"}})
        .com({{"FCODIG", "P2"}, {"FCLASF", "87083090"}});
    tabela("dkiv197", {C("FCLASF", 10), N("FPERCI", 6, 2), N("FALIQT", 6, 2), C("FCSTIP", 2), C("FCSTPI", 2), N("FALQPIEN", 6, 2),
                       N("FALQPI", 6, 2), N("FALQCOEN", 6, 2), N("FALQCO", 6, 2), C("FCESTP", 7)})
        .com({{"FCLASF", "87083090"}, {"FPERCI", "10"}});
    grava();
    auto imp = importacao();
    imp.ajusteRto();
    // The origin follows the first digit of FCODSIT, "100" giving 1 and "000" giving 0. FORIGEM is
    // 3 in both records and must not be taken.
    EXPECT_EQ(linhas("select codigo, codigo_marca, origem, tributa_ipi, situ_trib_especial, estoque from estoque order by 1, 2"),
              (QStringList{"1|1|1|SIM|SIM|4.0000", "1|2|3|<nulo>|<nulo>|<nulo>", "2|1|0|NAO|SIM|1.0000"}))
        << "only the first stock row of a product";
    // Puts origin 3 back on all stock rows, so that the result of the second repair does not
    // depend on the first.
    sql("update estoque set origem = '3'");
    imp.ajusteRto2();
    EXPECT_EQ(linhas("select codigo, codigo_marca, origem from estoque order by 1, 2"),
              (QStringList{"1|1|0", "1|2|3", "2|1|0"}));
    // The NCM comes from dkiv250, whose records here have a blank FEMPRE and must be found all the
    // same.
    imp.ajusteNcm();
    // Null and eight zeros both count as missing and are filled. Product 3 has no old record and
    // stays null.
    EXPECT_EQ(linhas("select id_produto, coalesce(ncm, '-') from produtos order by 1"),
              (QStringList{"1|87083090", "2|87083090", "3|-"}));
    EXPECT_EQ(linhas("select trim(classificacao), imposto_estadual, imposto_importado, imposto_federal from classificacao_fiscal"),
              QStringList{"87083090|4.7000|3.4000|1.9000"}) << "made once for the two products";
}

// Expense groups, title types, payment means, banks and cards, imported twice. The lists name
// single rows, so anything added by the second run would show.
TEST_F(Importa, FinanceRegistersKeepTheirOldCodes)
{
    // The trap for the card's customer: read as a number, 00012 is the new key of the first
    // customer, but as an old code it belongs to the second, with key 40.
    sql("insert into clientes (id_cliente, nome, cod_ant) values (12, 'POR ID', 'X'), (40, 'POR CODIGO', '00012')");
    tabela("dkiv178", {C("FCODIG", 2), C("FDESCR")}).com({{"FCODIG", "01"}, {"FDESCR", "DESPESAS FIXAS"}});
    // Type 05 names expense group 01 and gets an account under it; type 06 names none and must
    // appear among the title types only.
    tabela("dkiv170", {C("FCODIG", 3), C("FDESCR"), C("FDESPE", 2), C("FCAIXA", 1), C("FEXTRA", 1), C("FPAGAR", 1), C("FTIPOD", 8)})
        .com({{"FCODIG", "05"}, {"FDESCR", "ALUGUEL"}, {"FDESPE", "01"}, {"FCAIXA", "S"}, {"FEXTRA", "s"}, {"FTIPOD", "FIXA"}})
        .com({{"FCODIG", "06"}, {"FDESCR", "DUPLICATA"}});
    tabela("dkiv182", {C("FCODIG", 3), C("FDESCR"), C("FTIPOO", 3), C("FCCHEQ", 1), C("FGCAIX", 1), C("FBESTO", 1), C("FGTITU", 1),
                       C("FPAGCO", 1), C("FVINCU", 1), C("FDESCO", 1), C("FCONTR", 1), N("FDESCN", 6, 2), N("FDESCE", 6, 2)})
        .com({{"FCODIG", "D"}, {"FDESCR", "DINHEIRO"}, {"FGCAIX", "S"}, {"FDESCN", "2.5"}});
    std::vector<Coluna> cartao{C("FCODIG", 3), C("FDESCR"), C("FCLIEN", 6)};
    // Twelve pairs of columns, a flag and a rate per number of instalments. The number is padded
    // to two digits, FPAR01 to FPAR12.
    for (int n = 1; n <= 12; ++n) {
        cartao.push_back({QStringLiteral("FPAR%1").arg(n, 2, 10, QLatin1Char('0')), 'C', 1});
        cartao.push_back({QStringLiteral("FPER%1").arg(n, 2, 10, QLatin1Char('0')), 'N', 6, 2});
    }
    tabela("dkiv194", cartao).com({{"FCODIG", "V"}, {"FDESCR", "VISA"}, {"FCLIEN", "00012"}, {"FPAR01", "S"}, {"FPER01", "3.5"}});
    std::vector<Coluna> banco;
    for (const char* f : {"FBANCO", "FAGENC", "FNOMEB", "FNOMEA", "FENDER", "FCTATO", "FCARGO", "FCONTA", "FINST1", "FINST2",
                          "FCODCT", "FDIGCT", "FLOCAL", "FNOMBA", "FCODAG", "FDIGIT", "FCEDEN", "FCARTE"})
        banco.push_back(C(f, 10));
    for (const char* f : {"FLIMIT", "FSALDO", "FMULTA", "FJUROS"})
        banco.push_back(N(f, 10, 2));
    tabela("dkiv240", banco).com({{"FBANCO", "001"}, {"FAGENC", "1234"}, {"FCONTA", "5678"}, {"FNOMEB", "BRASIL"}, {"FSALDO", "10.5"}});
    const auto rotinas = {Rotina::TiposTitulo, Rotina::PlanoDespesas, Rotina::Modalidade, Rotina::Banco, Rotina::Cartao};
    roda(rotinas);
    roda(rotinas);
    // Account codes join the two-digit group with three more digits: 000 for the group itself,
    // giving 01000, and 005 for type 05, giving 01005.
    EXPECT_EQ(linhas("select codigo, descricao, desp_proc_mov_caixa, desp_proc_extra_caixa, tipo_despesa, cod_ant"
                     " from planocontadespesa order by codigo"),
              (QStringList{"01000|DESPESAS FIXAS|NAO|NAO|FIXA|01", "01005|ALUGUEL|SIM|NAO|FIXA|05"}))
        << "a type without an expense group gets no account; a lower-case s is NAO";
    EXPECT_EQ(linhas("select descricao, ativo, soma_credito, cod_ant from tipostitulo order by cod_ant"),
              (QStringList{"ALUGUEL|SIM|SIM|05", "DUPLICATA|SIM|SIM|06"}));
    EXPECT_EQ(linhas("select descricao, caixa, cheque, desc_normal from modalidadepag"), QStringList{"DINHEIRO|SIM|NAO|2.5000"});
    EXPECT_EQ(linhas("select cod_banco, agencia, conta, banco, saldo from bancos"), QStringList{"001|1234|5678|BRASIL|10.50"});
    EXPECT_EQ(linhas("select cartao, id_cliente, aceita_parc1, aceita_parc2, taxa1 from cartao_credito"),
              QStringList{"VISA|40|SIM|NAO|3.5000"}) << "the customer by its old code, not by digits of a new id";
}

// One call to TudoOS has to bring in the whole workshop: messages, services, technicians,
// vehicles, orders and their lines. It runs twice to show that nothing doubles, and the test ends
// with the number of the next new order.
TEST_F(Importa, TheWorkshopsTablesAndServiceOrdersWithTheirTotalsAndNumbering)
{
    // SetUp does not empty the workshop's tables, so the test does it itself.
    sql("truncate os, os_servicos, veiculos, tecnicos, seguradoras, grupos_servicos, servicos, msggarantiaos, codigo_trib_mun,"
        " item_lista_servico restart identity cascade");
    // The product called SERVICOS must exist first: the import is expected to record its key, 77,
    // in the company row.
    sql("insert into produtos (id_produto, descricao) values (77, 'SERVICOS')");
    sql("insert into clientes (id_cliente, nome, cod_ant) values (3, 'ANA', 'C1')");
    sql("insert into pedidos (num_pedido, cod_ant) values (900, 'P900')");
    tabela("dkiv191", {C("FCODIG", 3), C("FMENS1"), C("FMENS2"), C("FMENS3"), C("FMENS4")})
        .com({{"FCODIG", "1"}, {"FMENS1", " A "}, {"FMENS2", "B"}, {"FMENS3", "C"}, {"FMENS4", "D"}});
    tabela("dkiv141", {C("FCODIG", 9), C("FDESCR"), N("FALIQT", 6, 2)}).com({{"FCODIG", "0107"}, {"FDESCR", "OFICINA"}, {"FALIQT", "5"}});
    tabela("dkiv143", {C("FCODIG", 5), C("FDESCR")}).com({{"FCODIG", "14.01"}, {"FDESCR", "CONSERTO"}});
    auto& sv = tabela("dkiv270", {C("FEMPRE", 2), C("FCODIG", 6), C("FDESCR", 30), C("FFAMIL", 2), N("FPRECO", 10, 2), N("FTEMPO", 6)});
    sv.com({{"FEMPRE", "01"}, {"FCODIG", "000"}, {"FDESCR", "ANTES DO GRUPO"}});
    // A record with FFAMIL 99 is a group heading, and its name comes out without the asterisks.
    // Services belong to the last heading read, so the order of the records matters.
    sv.com({{"FEMPRE", "01"}, {"FCODIG", "001"}, {"FDESCR", "***** MOTOR *****"}, {"FFAMIL", "99"}});
    sv.com({{"FEMPRE", "01"}, {"FCODIG", "002"}, {"FDESCR", "----------"}});
    sv.com({{"FEMPRE", "01"}, {"FCODIG", "003"}, {"FDESCR", "RETIFICA"}, {"FPRECO", "300.00"}, {"FTEMPO", "135"}});
    sv.com({{"FEMPRE", "01"}, {"FCODIG", "004"}, {"FDESCR", "======"}});
    tabela("dkiv290", {C("FCODIG", 3), C("FNOMET")}).com({{"FCODIG", "T1"}, {"FNOMET", "JOSE"}});
    auto& os = tabela("dkiv310", {C("FEMPRE", 2), C("FNUMOS", 8), D("FDATAO"), D("FDATAE"), C("FSITUA", 1), C("FCLIEN", 6),
                                  C("FPLACA", 7), C("FCARRO"), C("FANOCA", 4), C("FCORCA"), N("FKLMTR", 8), C("FCONDI", 3),
                                  C("FTECNI"), C("FGARAN", 3), C("FNUMPE", 8), C("FNUMSU", 8), C("FVENDE", 4), C("FSEGUR"),
                                  C("FOBSER"), C("FDEFEI"), C("FSINIS"), C("FSTATU", 14), N("FDESCO", 6, 2), C("FNUBOX", 2)});
    os.com({{"FEMPRE", "01"}, {"FNUMOS", "500"}, {"FDATAO", "20240102"}, {"FDATAE", "20240105"}, {"FSITUA", "A"}, {"FCLIEN", "C1"},
            {"FPLACA", "ABC1234"}, {"FCARRO", "GOL"}, {"FANOCA", "2010"}, {"FTECNI", "JOSE"}, {"FGARAN", "1"},
            {"FNUMPE", "P900"}, {"FSTATU", "entregue"}, {"FDESCO", "10"}, {"FNUBOX", "3"}, {"FSEGUR", ""}});
    // The same plate as order 500, with no customer and an unknown situation: it is expected as
    // ABERTA with customer 0, and must reuse the vehicle.
    os.com({{"FEMPRE", "01"}, {"FNUMOS", "501"}, {"FPLACA", "ABC1234"}, {"FCARRO", "GOL"}, {"FSITUA", "X"}});
    os.com({{"FEMPRE", "01"}, {"FNUMOS", "502"}, {"FPLACA", "ZZZ0000"}, {"FCARRO", ""}});
    auto& its = tabela("dkiv315", {C("FEMPRE", 2), C("FNUMOS", 8), C("FCODIG", 6), C("FDESCR", 30), N("FQTDPE", 6), N("FPRECO", 10, 2),
                                   N("FITEMP", 4), C("FLADOC", 4)});
    its.com({{"FEMPRE", "01"}, {"FNUMOS", "500"}, {"FCODIG", "003"}, {"FDESCR", "RETIFICA"}, {"FQTDPE", "3"}, {"FPRECO", "10.00"}, {"FITEMP", "1"}});
    // Service 999 is not in the service table, so the line must hang on a service called DIVERSOS,
    // made once for such cases.
    its.com({{"FEMPRE", "01"}, {"FNUMOS", "500"}, {"FCODIG", "999"}, {"FDESCR", "OUTRO"}, {"FQTDPE", "1"}, {"FPRECO", "0"}, {"FITEMP", "2"}});
    tabela("dkiv350", {C("FNUMPE", 8), N("FDESCO", 6, 2)}).com({{"FNUMPE", "P900"}, {"FDESCO", "10"}});
    // The parts of the order come from the sales order P900. Its SERVICOS line of 99.00 must not
    // be counted among them.
    tabela("dkiv355", {C("FNUMPE", 8), C("FDESCR"), N("FPRECO", 10, 2), N("FQTDPE", 6), N("FDESC1", 6, 2)})
        .com({{"FNUMPE", "P900"}, {"FDESCR", "PASTILHA"}, {"FPRECO", "10.00"}, {"FQTDPE", "1"}, {"FDESC1", "10"}})
        .com({{"FNUMPE", "P900"}, {"FDESCR", "SERVICOS"}, {"FPRECO", "99.00"}, {"FQTDPE", "1"}});
    tabela("dkiv216", {C("FPLACA", 7), C("FCLIEN", 6), C("FCARRO")}).com({{"FPLACA", "ABC1234"}, {"FCLIEN", "C1"}, {"FCARRO", "VW"}});
    roda({Rotina::TudoOS});
    roda({Rotina::TudoOS});

    EXPECT_EQ(valor("select id_produto_os from empresa"), QStringLiteral("77"));
    // Both ends count, so 17 to 26 is ten statuses.
    EXPECT_EQ(valor("select count(*) from os_status where id_os_status between 17 and 26"), QStringLiteral("10"))
        << "a second run over statuses already there goes on";
    EXPECT_EQ(linhas("select nome, mensagem from msggarantiaos"), QStringList{"MENSAGEM 1|A BCD"});
    EXPECT_EQ(linhas("select codigo, descricao, aliq_issqn from codigo_trib_mun"), QStringList{"0107|OFICINA|5.0000"});
    EXPECT_EQ(linhas("select codigo, cod_ant from item_lista_servico"), QStringList{"14.01|14.01"});
    // The 135 minutes of FTEMPO become 2 hours and 15 minutes, and the cost is half the price of
    // 300.00. The inner join with the groups also leaves out the DIVERSOS service made for unknown
    // codes.
    EXPECT_EQ(linhas("select g.descricao, s.descricao, s.preco, s.custo, s.horas, s.minutos from servicos s"
                     " join grupos_servicos g using (id_grupos_servicos) order by s.codigo"),
              QStringList{"MOTOR|RETIFICA|300.00|150.00|2|15"})
        << "the rows before the first group and the separator lines are no services";
    // Services: 3 × 10.00 + 0 = 30.00, less 10 percent = 27.00. Parts: 10.00 less its own 10
    // percent is 9.00, and 10 percent of that is the 0.90 in desconto_produto; total_pecas is
    // 10.00 less 0.90 = 9.10. The two together give 36.10.
    EXPECT_EQ(linhas("select id_os, situacao, coalesce(data_fechamento::text, '-'), id_cliente, liquido, bruto, total_pecas,"
                     " liquido_geral, desconto_produto, id_os_status, num_pedido_pecas from os order by id_os"),
              (QStringList{"500|FECHADA|2024-01-05|3|27.00|30.00|9.10|36.10|0.90|25|900",
                           "501|ABERTA|-|0|0.00|0.00|0.00|0.00|0.00|<nulo>|<nulo>"}))
        << "an order without a vehicle model is left out";
    EXPECT_EQ(linhas("select placa, modelo, ano, fabricante from veiculos"), QStringList{"ABC1234|GOL|2010/2010|VW"})
        << "two orders of one new plate make one vehicle";
    // No order names an insurer, and one row is still expected after both runs.
    EXPECT_EQ(valor("select count(*) from seguradoras"), QStringLiteral("1"));
    // The price is the one on the order's line, 10.00, not the 300.00 of the service table. The
    // technician is found by name, since FTECNI holds JOSE and not the code T1.
    EXPECT_EQ(linhas("select o.item_os, o.box, t.nome, s.descricao, o.quantidade, o.preco, o.status from os_servicos o"
                     " left join tecnicos t on t.codigo = o.id_tecnico join servicos s on s.codigo = o.id_servico order by 1"),
              (QStringList{"1|3|JOSE|RETIFICA|3|10.00|APROVADO", "2|3|JOSE|DIVERSOS|1|0.00|APROVADO"}));
    EXPECT_EQ(valor("select count(*) from servicos where descricao = 'DIVERSOS'"), QStringLiteral("1"));
    // Order 502 was left out for want of a vehicle model, so 501 is the last one imported and 502
    // is free.
    sql("insert into os (situacao) values ('ABERTA')");
    EXPECT_EQ(valor("select max(id_os) from os"), QStringLiteral("502")) << "new orders continue after the old numbers";
}

// In PostgreSQL a failed statement blocks the rest of its transaction until a rollback. T1 and T3
// can both stay only if the refused row is undone by itself, not with its routine.
TEST_F(Importa, ARowTheDatabaseRefusesIsShownAfterItsRoutineAndTheOthersStay)
{
    sql("truncate tecnicos restart identity cascade");
    tabela("dkiv290", {C("FCODIG", 3), C("FNOMET", 60)})
        .com({{"FCODIG", "T1"}, {"FNOMET", "JOSE"}})
        .com({{"FCODIG", "T2"}, {"FNOMET", QString(50, QLatin1Char('X'))}})
        .com({{"FCODIG", "T3"}, {"FNOMET", "MARIA"}});
    roda({Rotina::Tecnicos});
    EXPECT_EQ(linhas("select nome from tecnicos order by codigo"), (QStringList{"JOSE", "MARIA"}));
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(caixas.first().startsWith(QStringLiteral("Erro ao importar técnicos"))) << caixas.first().toStdString();
}

// The second import is started from inside the first one's hook, which puts it in the middle of
// the routine without threads or waiting.
TEST_F(Importa, TwoWorkstationsNeverRunTheSameImportAtOnce)
{
    tabela("dkiv176", {C("FCODIG", 3), C("FDESCR")}).linha({"01", "A"}).linha({"02", "B"});
    grava();
    // It needs a connection of its own: two importers on one connection would be a single session
    // to the database and could not stand for two workstations.
    auto outra = kiv::shell::testing::conexaoTeste(*s_banco);
    OpcoesImportacao op;
    op.pasta = pasta.path();
    Importacao segunda(*outra, op);
    auto primeira = importacao();
    QString recusa;
    primeira.aposLinha = [&](Rotina, int linha) {
        // One attempt is enough, so later rows pass by. The refusal is caught inside the hook; if
        // it escaped, it would end the first import as well.
        if (linha != 1)
            return;
        try {
            segunda.executa(Rotina::Segmento);
        } catch (const ErroImportacao& e) {
            recusa = e.mensagem();
        }
    };
    primeira.executa(Rotina::Segmento);
    EXPECT_EQ(recusa, QStringLiteral("Outra estação está fazendo esta importação agora. Tente de novo quando ela terminar."));
    EXPECT_EQ(valor("select count(*) from segmercado"), QStringLiteral("2")) << "each segment once";
    // The same importer object is used again, so a refusal must not leave it unusable, and the
    // first run must have given up its hold on the import.
    segunda.executa(Rotina::Segmento);
    EXPECT_EQ(valor("select count(*) from segmercado"), QStringLiteral("2")) << "the later run finds them";
}

// Three routines in one run: carriers and cash entries each have one row refused, and vouchers
// have none. Each refusal must be logged with table, key and reason and repeated in the summary,
// and a number sequence already ahead must stay there.
TEST_F(Importa, EveryRefusedRowIsListedWithItsTableKeyAndReasonAndNumberingNeverMovesBack)
{
    auto& tr = tabela("dkiv260", {C("FTRANS", 6), C("FNOMET", 50), C("FENDER"), C("FCEPTR", 9), C("FCIDAD"), C("FUFTRA", 2),
                                  C("FTELEF"), C("FTELEX", 18), C("FCONTA"), C("FOBSER"), C("FINSCR")});
    tr.com({{"FTRANS", "T1"}, {"FNOMET", "RAPIDO"}, {"FCEPTR", "90000-000"}, {"FUFTRA", "RS"}});
    tr.com({{"FTRANS", "T2"}, {"FNOMET", "LENTO"}, {"FCEPTR", "01001000"}, {"FUFTRA", "SP"}});
    // The name has 52 letters and its column cuts it to 50; the row is still expected to be
    // refused.
    tr.com({{"FTRANS", "T3"}, {"FNOMET", "TRANSPORTADORA DE NOME MUITO MAIS LONGO QUE QUARENTA"}, {"FUFTRA", "SP"}});
    auto& cx = tabela("dkiv800", {C("FTIPOR", 1), D("FDATAL"), N("FTOTAL", 10, 2), N("FTROCO", 10, 2), C("FOBSER"), C("FORCAM", 8),
                                  N("FRECE1", 10, 2), N("FRECE2", 10, 2), N("FRECE3", 10, 2)});
    // The payment of 50 is acceptable and the one of 20 is not. Both have to go, together with the
    // entry of 70.00.
    cx.com({{"FTIPOR", "7"}, {"FTOTAL", "70.00"}, {"FRECE1", "50"}, {"FRECE3", "20"}});
    cx.com({{"FTIPOR", "7"}, {"FTOTAL", "10.00"}, {"FRECE1", "10"}});
    // the shop's payment rows refuse a value of 20: the entry that needs one must not stay with a short split
    sql("alter table caixa_modalidades add constraint recusa_teste check (valor <> 20)");
    auto& v = tabela("dkiv737", {C("FEMPRE", 2), C("FNUMER", 8), C("FNUMPE", 8), D("FDATAV"), N("FVALOR", 10, 2), C("FCODIS", 6),
                                 C("FNUMOR", 8), D("FDATAU"), C("FOBSER")});
    // The voucher has no order number, so it is not imported. Being left out this way is no
    // refusal and must not appear in a total.
    v.com({{"FEMPRE", "01"}, {"FNUMER", "501"}, {"FVALOR", "20.00"}});
    // vouchers made here already went past the old numbers
    sql("select setval('vale_num_vale_seq', 900)");
    roda({Rotina::Transportadoras, Rotina::Caixa, Rotina::Vales});
    // The database is shared by the suite and truncating keeps constraints, so one left behind
    // would refuse the 20.00 payment of the cash book test.
    sql("alter table caixa_modalidades drop constraint recusa_teste");

    EXPECT_EQ(linhas("select cod_ant, cep from transportadoras where cod_ant is not null order by cod_ant"),
              (QStringList{"T1|90000000", "T2|01001000"}))
        << "a CEP kept with its dash fits once its signs are out";
    EXPECT_EQ(linhas("select total from caixa order by total"), QStringList{"10.00"});
    EXPECT_EQ(linhas("select valor from caixa_modalidades"), QStringList{"10.00"}) << "nothing of the refused entry stays";
    const QString todo = log.join(QLatin1Char('\n'));
    struct Recusa {
        const char* linha;
    } recusas[] = {
        {"Recusado: transportadoras, chave T3: "},
        {"Recusado: caixa, chave 1: "},
    };
    // mid(10) drops "Recusado: ", leaving table and key, which the summary shows after two blanks.
    // The first form has a single blank there, so the two searches do not match each other's
    // lines.
    for (const Recusa& r : recusas) {
        SCOPED_TRACE(r.linha);
        EXPECT_EQ(log.filter(QString::fromUtf8(r.linha)).size(), 1) << todo.toStdString();
        // and again under the routine's summary
        EXPECT_EQ(log.filter(QStringLiteral("  ") + QString::fromUtf8(r.linha).mid(10)).size(), 1) << todo.toStdString();
    }
    // One total each for carriers and cash entries. A routine without refusals must not write the
    // line, which the next check confirms for the vouchers.
    EXPECT_EQ(log.filter(QStringLiteral("Total recusado: 1")).size(), 2) << todo.toStdString();
    EXPECT_TRUE(log.filter(QStringLiteral("Total recusado")).filter(QStringLiteral("vales")).isEmpty());
    sql("insert into vale (valor) values (1)");
    // The sequence stood at 900, so the next voucher is 901. Setting it from the old table's 501
    // would hand out numbers already used.
    EXPECT_EQ(valor("select max(num_vale) from vale"), QStringLiteral("901")) << "the numbering stays where it was";
}
