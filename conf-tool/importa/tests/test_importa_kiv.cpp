// The import of the old system's dBase tables on a real database: small tables written as the old system
// left them, each routine's mapping (the "S" rule, the phone rule "51", the links by old code), a second run
// that adds nothing, a run stopped half-way that leaves nothing of its routine, and where the numbering of
// orders ends.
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

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

Coluna C(const char* nome, int tamanho = 20) { return {QString::fromLatin1(nome), 'C', tamanho}; }
Coluna N(const char* nome, int tamanho = 10, int decimais = 0) { return {QString::fromLatin1(nome), 'N', tamanho, decimais}; }
Coluna D(const char* nome) { return {QString::fromLatin1(nome), 'D', 8}; }

class Importa : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_banco = new QString(kiv::shell::testing::bancoComEstrutura(QStringLiteral("importa"))); }
    static void TearDownTestSuite() { delete s_banco; }

    void SetUp() override
    {
        conn = kiv::shell::testing::conexaoTeste(*s_banco);
        // Every test starts from the tables the import fills being empty.
        sql("truncate clientes, clientes_contatos, clientes_entrega, clientes_telemarketing, clientes_valor_credito,"
            " clientes_condicao, clientes_cobranca, clientes_credito, segmercado, condicaopag, localizatitulo, vendedores,"
            " representacoes, fornecedores, fornecedores_contatos, operacaocobranca, tipostitulo, planocontadespesa,"
            " modalidadepag, cartao_credito, classificacao_fiscal, classificacao_fiscal_uf, icminterno, icmexterno,"
            " msg_nota_fiscal, msgfechaorc, produtos, estoque, marca, nivel_grupo1, fornec_itens_estoque,"
            " produtos_codigo_barras, pedidos, itens_pedido, contas_receber, contas_pagar, vale, pedido_devolucao, caixa,"
            " caixa_modalidades, transportadoras, estoque_movimentacao, bancos restart identity cascade");
        sql("delete from movimentoestoque");
        sql("delete from empresa");
        sql("insert into empresa (id_empresa, razaosocial, uf, autonumera, regime_fed, tipo_titulo_default)"
            " values (1, 'LOJA', 'RS', 'NAO', 'NORMAL', 7)");
    }

    void sql(const char* texto) { (void)conn->exec(QString::fromUtf8(texto), {}, Repeat::Never); }
    QString valor(const char* texto)
    {
        const auto r = conn->exec(QString::fromUtf8(texto), {}, Repeat::Never);
        return r.rows() > 0 && !r.isNull(0, 0) ? r.text(0, 0) : QStringLiteral("<nulo>");
    }
    // Every row of a query, columns joined by "|".
    QStringList linhas(const char* texto)
    {
        const auto r = conn->exec(QString::fromUtf8(texto), {}, Repeat::Never);
        QStringList out;
        for (int i = 0; i < r.rows(); ++i) {
            QStringList l;
            for (int j = 0; j < r.columns(); ++j)
                l << (r.isNull(i, j) ? QStringLiteral("<nulo>") : r.text(i, j).trimmed()); // char(n) pads
            out << l.join(QLatin1Char('|'));
        }
        return out;
    }

    fx::EscritorDbf& tabela(const char* nome, std::vector<Coluna> colunas)
    {
        m_tabelas.push_back(std::make_unique<fx::EscritorDbf>(QString::fromLatin1(nome), std::move(colunas)));
        return *m_tabelas.back();
    }
    void grava()
    {
        for (auto& t : m_tabelas)
            t->grava(pasta.path());
        m_tabelas.clear();
    }

    Importacao importacao(OpcoesImportacao op = {})
    {
        op.pasta = pasta.path();
        SaidaImportacao saida;
        saida.log = [this](const QString& l) { log << l; };
        saida.erros = [this](const QString&, const QStringList& e) { caixas << e; };
        return Importacao(*conn, op, saida);
    }
    void roda(std::initializer_list<Rotina> rotinas, OpcoesImportacao op = {})
    {
        grava();
        auto imp = importacao(op);
        imp.executa(QSet<Rotina>(rotinas));
    }

    static QString* s_banco;
    std::unique_ptr<kiv::platform::db::Connection> conn;
    QTemporaryDir pasta;
    QStringList log, caixas;
    std::vector<std::unique_ptr<fx::EscritorDbf>> m_tabelas;
};
QString* Importa::s_banco = nullptr;

std::vector<Coluna> colunasClientes()
{
    return {C("FEMPRE", 2), C("FCLIEN", 6), C("FNOMEC", 40), D("FABERT"), C("FCGCCL", 18), C("FINSCC", 16), C("FENDER"),
            C("FBAIRR"), C("FCIDAD"), C("FCEPCL", 8), C("FUFCLI", 2), C("FMALAD", 1), C("FTELEF"), C("FTELEX"),
            C("FNOMEP", 40), C("FSUBST", 1), C("FATIVO", 1), C("FSEGME", 3), C("FVENDE", 4), C("FREPRE", 4), C("FCONTA"),
            D("FDATAC"), N("FLIMIT", 10, 2), C("FTABDE", 3), C("FLOCAL", 3), C("FCONDI", 3), C("FOBSER"), C("FIDENT"),
            C("FCODMU", 7), C("FDESTA", 1), C("FOPTAN", 1), C("FHABIL"), D("FDATAN")};
}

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

TEST(OrdemDaImportacao, WhatARoutineLooksUpComesBeforeIt)
{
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
    for (const auto& [rotina, antes] : dependencias)
        for (Rotina a : antes)
            EXPECT_LT(posicao(a), posicao(rotina)) << caixa(a).legenda.toString().toStdString() << " before "
                                                   << caixa(rotina).legenda.toString().toStdString();
    for (Rotina desabilitada : {Rotina::Despesas, Rotina::MensagemFechamento, Rotina::MensagemServicos, Rotina::Servicos})
        EXPECT_TRUE(caixa(desabilitada).desabilitada);
    EXPECT_EQ(caixa(Rotina::Caixa).progresso, u"Importando caixa");
}

TEST_F(Importa, CustomersWithTheirRulesAndLinksComeOnceAndAFailingOneLeavesNothing)
{
    tabela("dkiv176", {C("FCODIG", 3), C("FDESCR")}).linha({"01", "VAREJO "});
    tabela("dkiv135", {C("FCODIG", 3), C("FDESCR"), N("FNUMPA"), N("FPERPR"), N("FDIASP"), N("FPERDM"), N("FDIASD"),
                       N("FDESCO"), N("FACRES"), C("FGERAC", 1), C("FDESC2", 1)})
        .linha({"30", "30 DIAS", "1", "100", "30", "0", "0", "0", "0", "S", "N"});
    tabela("dkiv175", {C("FCODIG", 3), C("FDESCR")}).linha({"C", "CARTEIRA"});
    tabela("dkiv190", {C("FCODIG", 3), C("FDESCR")}).linha({"01", "SIMPLES"});
    tabela("dkiv220", {C("FCODIG", 4), C("FREPRE", 4), C("FTIPOV", 2), C("FNOMER", 30), C("FENDER"), C("FCEPRE", 8),
                       C("FCIDAD"), C("FUFREP", 2), C("FCGCRE", 14), C("FINSCR"), C("FTELEF"), C("FTELEX"), D("FADMIS"),
                       C("FNIVER", 5)})
        .linha({"1", "V1", "V", "ANA", "R A", "90000000", "POA", "RS", "12345678909", "", "3333-4444", "", "20200110", "01/02"})
        .linha({"2", "R1", "E", "REPRES LTDA", "R B", "90000000", "POA", "RS", "12345678909", "ISENTO", "(51) 3333-4444", "", "", ""})
        .linha({"3", "V2", " E", "BETO", "", "", "", "", "", "", "", "", "", ""});
    tabela("dkiv189", {C("FCODIG", 3), N("FDESPV", 6, 2), N("FDESSV", 6, 2)}).linha({"T1", "5.00", "2.50"});
    auto& cl = tabela("dkiv210", colunasClientes());
    cl.linha({"01", "1", " MARIA ", "20190301", "12345678909", "", "RUA X", "CENTRO", "POA", "90000000", "RS", "S",
              "3333-4444", "", "maria@x.com", "N", "S", "01", "V1", "R1", "", "20230105", "500.00", "T1", "C", "30"});
    cl.linha({"01", "2", "EMPRESA SA", "", "11.222.333/0001-81", "NAO CONTRIBUINT", "", "", "", "", "", "s",
              "(51) 3333-4444", "", "semarroba", "S", "N", "99", "X", "", "JOAO", "", "0", "", "", ""});
    cl.linha({"01", "3", "DOZE", "", "123456789012", "ISENTO", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
              "", "0", "", "", ""});
    cl.linha({"01", "4", "SEM CONDICAO", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "0",
              "", "C", "77"});
    cl.linha({"02", "5", "OUTRA EMPRESA", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "0",
              "", "", ""});
    const auto tudo = {Rotina::Segmento, Rotina::Condicao, Rotina::Localizacao, Rotina::Operacoes, Rotina::Vendedores,
                       Rotina::Clientes};
    roda(tudo);

    EXPECT_EQ(linhas("select cod_ant, nome, tipo_cliente, cpf, cgc, indicador_ie, inscricao, mala_direta, telefone1,"
                     " telefone2, email, ativo from clientes order by cod_ant"),
              (QStringList{"1|MARIA|FISICA|12345678909|<nulo>|<nulo>|<nulo>|SIM|5133334444|51|maria@x.com|SIM",
                           "2|EMPRESA SA|JURIDICA|<nulo>|11.222.333/0001-81|NAO CONTRIBUINTE||NAO|5133334444|51|<nulo>|NAO",
                           "3|DOZE|JURIDICA|<nulo>|123456789012|ISENTO|ISENTO|NAO|51|51|<nulo>|NAO"}))
        << "a customer whose payment term was never imported is left out whole; another company's is not read";
    EXPECT_EQ(valor("select s.descricao = 'VAREJO' and c.vendedor = v.codigo and c.representante = r.codigo"
                    " from clientes c, segmercado s, vendedores v, representacoes r where c.cod_ant = '1'"),
              QStringLiteral("t"));
    EXPECT_EQ(valor("select vendedor::text || '/' || coalesce(segmento::text, '') || '/' || coalesce(representante::text, '')"
                    " from clientes where cod_ant = '2'"),
              QStringLiteral("0//")) << "links that find nothing: seller 0, the others empty";
    EXPECT_EQ(linhas("select k.nome, k.email, k.setor from clientes_contatos k join clientes c using (id_cliente) order by c.cod_ant"),
              (QStringList{"MARIA|maria@x.com|NFE", "JOAO|semarroba|NFE", "DOZE||NFE"}));
    EXPECT_EQ(linhas("select t.historico, t.data from clientes_telemarketing t"),
              (QStringList{"historico vindo da importação|2023-01-05"}));
    EXPECT_EQ(linhas("select v.limite, v.desconto_produto, v.desconto_servico, v.localizacao = l.codigo,"
                     " v.id_operacao_cobranca = o.codigo, v.status from clientes_valor_credito v join clientes c using (id_cliente),"
                     " localizatitulo l, operacaocobranca o where c.cod_ant = '1'"),
              (QStringList{"500.00|5.0000|2.5000|t|t|1"}));
    EXPECT_EQ(valor("select count(*) from clientes_condicao"), QStringLiteral("1"));
    EXPECT_EQ(valor("select count(*) from clientes_cobranca") + valor("select count(*) from clientes_credito"), QStringLiteral("33"));
    EXPECT_TRUE(log.contains(QStringLiteral("clientes:"))) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log.filter(QStringLiteral("erro no cliente: 4 - ")).size() == 1) << log.join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(linhas("select nome, cpf, telefone, celular, cad_cliente, admissao, aniversario, cod_ant from vendedores order by cod_ant"),
              (QStringList{"ANA|12345678909|5133334444|51|SIM|2020-01-10|01/02|V1", "BETO||51|51|SIM|<nulo>||V2"}))
        << "\" E\" is a seller, not a representative";
    EXPECT_EQ(linhas("select razao_social, tipo, cpf, cgc, inscricao, telefone1 from representacoes"),
              (QStringList{"REPRES LTDA|FISICA|12345678909|12345678909|ISENTO|5133334444"}));
    EXPECT_EQ(linhas("select descricao, parcelas, diasprimparc, cobranca, perm_desconto, cod_ant from condicaopag"),
              (QStringList{"30 DIAS|1|30|SIM|NAO|30"}));

    // A second run adds nothing anywhere.
    const QString antes = valor("select (select count(*) from clientes) || '/' || (select count(*) from segmercado) || '/' ||"
                                " (select count(*) from vendedores) || '/' || (select count(*) from clientes_contatos) || '/' ||"
                                " (select count(*) from condicaopag)");
    log.clear();
    roda(tudo);
    EXPECT_EQ(valor("select (select count(*) from clientes) || '/' || (select count(*) from segmercado) || '/' ||"
                    " (select count(*) from vendedores) || '/' || (select count(*) from clientes_contatos) || '/' ||"
                    " (select count(*) from condicaopag)"),
              antes);
}

TEST_F(Importa, ARunStoppedHalfWayLeavesNothingOfItsRoutineAndKeepsTheOnesBefore)
{
    tabela("dkiv176", {C("FCODIG", 3), C("FDESCR")}).linha({"01", "A"}).linha({"02", "B"});
    tabela("dkiv210", colunasClientes())
        .com({{"FEMPRE", "01"}, {"FCLIEN", "1"}, {"FNOMEC", "UM"}})
        .com({{"FEMPRE", "01"}, {"FCLIEN", "2"}, {"FNOMEC", "DOIS"}})
        .com({{"FEMPRE", "01"}, {"FCLIEN", "3"}, {"FNOMEC", "TRES"}});
    grava();
    auto imp = importacao();
    imp.aposLinha = [](Rotina r, int linha) {
        if (r == Rotina::Clientes && linha == 9)
            throw std::runtime_error("queda de energia");
    };
    try {
        imp.executa(QSet<Rotina>{Rotina::Segmento, Rotina::Clientes});
        FAIL() << "the run should end";
    } catch (const ErroImportacao& e) {
        EXPECT_EQ(e.rotina(), QStringLiteral("Clientes"));
    }
    EXPECT_EQ(valor("select count(*) from segmercado"), QStringLiteral("2")) << "the routine before stays";
    EXPECT_EQ(valor("select (select count(*) from clientes) + (select count(*) from clientes_contatos)"), QStringLiteral("0"));
}

TEST_F(Importa, SuppliersWithTheCatchAllOnceAndTheirContacts)
{
    auto& f = tabela("dkiv230", {C("FEMPRE", 2), C("FFORNE", 6), C("FNOMEF", 40), C("FENDER"), C("FCIDAD"), C("FCEPFO", 8),
                                 C("FUFFOR", 2), C("FCGCFO", 18), C("FINSCF"), C("FTELEF"), C("FTELEX"), C("FBAIRR"),
                                 C("FCODMU", 7), C("FOBSER"), C("FOBSE2"), C("FCONTA")});
    f.linha({"01", "10", "FORNECEDOR DE NOME COM QUARENTA LETRAS 1", "R", "POA", "90000", "RS", "11.222.333/0001-81", "1",
             "3333-4444", "(51) 3333-4444", "B", "4314902", "OBS ", "DOIS", "CARLOS"});
    f.linha({"01", "10", "REPETIDO", "", "", "", "", "", "", "", "", "", "", "", "", ""});
    f.linha({"01", "11", "SEM CONTATO", "", "", "", "", "", "", "", "", "", "", "", "", ""});
    roda({Rotina::Fornecedores});
    roda({Rotina::Fornecedores});
    EXPECT_EQ(linhas("select razao_social, fantasia, cgc, telefone1, telefone2, observacao from fornecedores order by codigo"),
              (QStringList{"DIVERSOS|DIVERSOS|<nulo>|<nulo>|<nulo>|<nulo>",
                           "FORNECEDOR DE NOME COM QUARENTA LETRAS 1|FORNECEDOR DE NOME COM QU|11222333000181|5133334444|5133334444|OBSDOIS",
                           "SEM CONTATO|SEM CONTATO||51|51|"}));
    EXPECT_EQ(linhas("select nome from fornecedores_contatos"), QStringList{"CARLOS"});
}

TEST_F(Importa, TaxTablesAndMessages)
{
    tabela("dkiv197", {C("FCLASF", 10), N("FPERCI", 6, 2), N("FALIQT", 6, 2), C("FCSTIP", 2), C("FCSTPI", 2), N("FALQPI", 6, 2),
                       N("FALQCO", 6, 2), C("FCESTP", 7)})
        .linha({"84713012", "10", "5", "50", "01", "1.65", "7.60", "1234567"})
        .linha({"22021000", "31.5", "0", "99", "04", "0", "0", ""});
    tabela("dkiv188", {C("FCODIG", 10), N("FALIQT", 6, 2)}).linha({"T17", "17"});
    tabela("dkiv125", {C("FESTAD", 2), C("FSUBST", 1), N("FICMIN", 6, 2), N("FMVAEN", 6, 2), N("FMVASA", 6, 2), N("FMVASI", 6, 2)})
        .linha({"SC", "S", "17", "0", "40", "30"})
        .linha({"PR", "s", "18", "0", "35", "25"});
    auto& mov = tabela("dkiv115", {C("FCODIG", 8), C("FDESCR"), C("FTIPOD", 2), C("FTRICM", 1), C("FTRIPI", 1), C("FESTOQ", 1),
                                   C("FQTDMO", 1), C("FPRCUS", 1), C("FCTMED", 1), C("FFORNE", 1), C("FALTCM", 1), C("FIMPLA", 1),
                                   C("FSUBST", 1), C("FTRPIS", 1)});
    mov.linha({"5.102", "VENDA", "NF", "S", "N", "S", "s", "", "", "", "", "", "", ""});
    mov.linha({"1.102", "COMPRA", "NF", "", "", "", "", "", "", "", "", "", "", ""});
    tabela("dkiv199", {C("FDESC1"), C("FDESC2"), C("FOBSER"), C("FOBSE2"), C("FOBSE3")}).linha({"UM", "DOIS", "", "TRES", ""});
    tabela("dkiv183", {C("FMENSAG", 40)}).linha({"VOLTE SEMPRE"});
    const auto rotinas = {Rotina::ClassificacaoFiscal, Rotina::IcmInterno, Rotina::IcmExterno, Rotina::MovimentoEstoque,
                          Rotina::MensagemNF, Rotina::MensagemFechamento};
    roda(rotinas);
    roda(rotinas);

    EXPECT_EQ(linhas("select trim(classificacao), imposto_estadual, imposto_importado, imposto_federal, saida_cst_pis,"
                     " saida_cst_cofins, entrada_aliq_ipi, mod_det_bc_st from classificacao_fiscal order by 1"),
              (QStringList{"22021000|14.8050|10.7100|5.9850|04|04|0.0000|4", "84713012|4.7000|3.4000|1.9000|01|01|0.0000|4"}));
    EXPECT_EQ(linhas("select uforigem, ufdestino, substtributario, aliquota_interna, incentivo from icmexterno order by 2"),
              (QStringList{"RS|PR|NAO|18.0000|NAO", "RS|SC|SIM|17.0000|NAO"}));
    EXPECT_EQ(valor("select count(*) from classificacao_fiscal_uf"), QStringLiteral("4")) << "two states × two NCM, once";
    EXPECT_EQ(linhas("select u.saida_original, u.saida_4, u.saida_12, u.saida_perc_simples from classificacao_fiscal_uf u"
                     " where u.uf = 'SC' order by classificacao_fiscal limit 1"),
              QStringList{"40.0000|40.0000|40.0000|30.0000"});
    EXPECT_EQ(linhas("select trim(codigo), tributaicm, tributaipi, informaqtd from movimentoestoque order by 1"),
              (QStringList{"1102|NAO|NAO|NAO", "5102|SIM|NAO|NAO"}));
    EXPECT_EQ(linhas("select mensagem from msg_nota_fiscal order by codigo"), (QStringList{"UM DOIS", "TRES"}));
    EXPECT_EQ(linhas("select descricao1 from msgfechaorc"), QStringList{"VOLTE SEMPRE"});
}
