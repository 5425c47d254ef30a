// The service order on a real PostgreSQL: a new order's defaults, the plate checks, the totals, the
// parts through the linked sales order with stock moving once, save, delete and recovery, a stale
// window, absurd input and a failure half-way.
#include "services/os/SessaoOS.h"

#include "platform/db/Connection.h"
#include "shell/Gravacao.h"
#include "shell/testing/BancoTeste.h"
#include "shell/testing/ModulosTeste.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace kiv::services::os;
using kiv::platform::Decimal;

namespace {

// The clock is fixed so that defaults and day counts give the same result on each run. The dates
// in the plate test are measured from it: 2026-11-29 lies 29 days back and 2026-11-27 lies 31 days
// back, one on each side of the 30-day window.
const QDate kHoje(2026, 12, 28);

// Fixture for the tests below: it seeds the tables, builds a session and plays the user. The
// session reaches the user only through callbacks that read the fields at the end of this class,
// so a test changes rights or answers between two calls without building a new session.
class Os : public kiv::shell::testing::ModulosTeste {
protected:
    Os() : ModulosTeste(QStringLiteral("os")) {}

    void SetUp() override
    {
        // The base set-up has to come first: the seeding and the session below already use its
        // database and its dm.
        ModulosTeste::SetUp();
        // The tests count on these numbers. Stock starts at 20 for each of three products, hence
        // the 60 in later sums. Vehicles 1 and 3 belong to customer 1 and vehicle 2 to customer 2.
        // Condition 1 has no instalments and condition 2 has three, while modality 1 has titulos
        // NAO and modality 2 SIM, which the payment checks play against each other. Status 27 is
        // the inactive one.
        sql("insert into clientes (id_cliente, nome, ativo) values (1, 'JOAO', 'SIM'), (2, 'MARIA', 'SIM');"
            "insert into veiculos (id_veiculo, placa, modelo, fabricante, cor, ano, id_cliente, ativo) values"
            " (1, 'ABC1234', 'GOL', 'VW', 'PRATA', '2010/2011', 1, 'SIM'),"
            " (2, 'XYZ9876', 'UNO', 'FIAT', 'AZUL', '2015', 2, 'SIM'), (3, 'KKK1111', 'KA', 'FORD', 'BRANCO', '2012', 1, 'SIM');"
            "insert into vendedores (codigo, nome, ativo) values (1, 'PEDRO', 'SIM');"
            "insert into condicaopag (codigo, descricao, parcelas, ativo) values (1, 'A VISTA', 0, 'SIM'), (2, '3X', 3, 'SIM');"
            "insert into modalidadepag (codigo, descricao, titulos, ativo) values (1, 'DINHEIRO', 'NAO', 'SIM'),"
            " (2, 'BOLETO', 'SIM', 'SIM');"
            "insert into servicos (codigo, descricao, preco, ativo) values (1, 'TROCA DE OLEO', 50, 'SIM'),"
            " (2, 'ALINHAMENTO', 30, 'SIM'), (3, 'PINTURA', 99, 'SIM');"
            "insert into os_status (id_os_status, descricao, ativo, ordem) values (17, 'ORCAMENTO', 'SIM', 1),"
            " (18, 'AG APROVACAO', 'SIM', 2), (19, 'EM SERVICO', 'SIM', 3), (20, 'GARANTIA', 'SIM', 4), (21, 'BOX', 'SIM', 5),"
            " (22, 'AG RETIRADA', 'SIM', 6), (25, 'ENTREGUE', 'SIM', 7), (26, 'REABERTA', 'SIM', 8), (27, 'INATIVO', 'NAO', 9);"
            "insert into empresa (condicao_pagamento_default, modalidade_pagamento_default, id_produto_os, permite_mesmo_produto)"
            " values (1, 1, 99, 'NAO');"
            "insert into marca (codigo, marca) values (1, 'ACME');"
            "insert into produtos (id_produto, codigo_produto, descricao) values (10, 'P10', 'FILTRO'), (11, 'P11', 'PASTILHA'),"
            " (12, 'P12', 'ESTOPA');"
            "insert into estoque (codigo, codigo_marca, estoque, estoque_oferta, preco_varejo) values (10, 1, 20, 0, 80),"
            " (11, 1, 20, 0, 40), (12, 1, 20, 0, 5);");
        // MASTER is left out on purpose: tests that need it insert it, and the others show what
        // happens without it.
        direitos = {QStringLiteral("inclui"), QStringLiteral("altera"), QStringLiteral("exclui")};
        os = sessao(dm->dmgeral->UniConnection1);
    }

    // Builds a session on the connection it is given, so that a second one can act as another
    // workstation. Sessions built here share the fixture's rights, answers and list of questions,
    // because their callbacks capture the fixture and not copies of its fields.
    std::unique_ptr<SessaoOS> sessao(kiv::platform::db::Connection& c)
    {
        ServicosOs s;
        // A right is granted only for this program's own name. Asking with the right column under
        // another program is refused, so a wrong program name in the session shows up as a denied
        // access.
        s.temPermissao = [this](const QString& programa, const QString& coluna) {
            return programa == QLatin1String(kProgramaOs) && direitos.contains(coluna);
        };
        // Stands in for the release dialog: the request is logged with its column and reason, and
        // the outcome is whatever libera holds at that moment.
        s.liberacao = [this](const QString&, const QString& coluna, const QString& motivo) {
            perguntas << QStringLiteral("liberação ") + coluna + QStringLiteral(": ") + motivo;
            return libera;
        };
        // The text is logged first, then aoPerguntar runs, and only then is the answer returned. A
        // test can therefore change the database while the question is open, between the checks
        // made before it and the work done after it.
        s.confirma = [this](const QString&, const QString& texto) {
            perguntas << texto;
            if (aoPerguntar)
                aoPerguntar();
            return resposta;
        };
        // Warnings go into the same list as questions and release requests, so perguntas.last() is
        // the latest text of any of the three kinds.
        s.alerta = [this](const QString&, const QString& texto) { perguntas << texto; };
        s.hoje = [] { return kHoje; };
        s.agora = [] { return QTime(10, 0); };
        return std::make_unique<SessaoOS>(c, *dm->DMSeparado, UsuarioOs {1, QStringLiteral("ANA")}, s);
    }

    // A new order filled as the screen would, ready to save.
    void preenche(SessaoOS& s, const char* status = "ORCAMENTO")
    {
        // An empty Resultado means success, hence ASSERT_FALSE throughout. In a helper such as
        // this one a failed ASSERT leaves only the helper, and the calling test goes on.
        ASSERT_FALSE(s.novo());
        ASSERT_FALSE(s.defineCliente(1));
        ASSERT_FALSE(s.defineVeiculo(1));
        s.osEditavel().id_vendedor = 1;
        // The status is looked up by its description, so that callers can name it as seeded and
        // need not know its id.
        s.osEditavel().id_os_status = value(QStringLiteral("select id_os_status from os_status where descricao = '%1'")
                                                .arg(QLatin1String(status)).toUtf8().constData())
                                          .toInt();
    }
    // Two service lines and three parts lines (two parts, one consumable).
    void linhas(SessaoOS& s)
    {
        // These lines give the sums that later tests expect: services 50 + 30 = 80, parts 1 × 80 +
        // 2 × 40 = 160, consumables 3 × 5 = 15. Once posted they take 1 + 2 + 3 = 6 from stock,
        // which goes from 60 to 54.
        ASSERT_FALSE(s.adicionaServico(1));
        ASSERT_FALSE(s.adicionaServico(2));
        ASSERT_FALSE(s.adicionaProduto(Grade::Pecas, {10, 1, QStringLiteral("P10"), Decimal(80)}));
        ASSERT_FALSE(s.adicionaProduto(Grade::Pecas, {11, 1, QStringLiteral("P11"), Decimal(40)}));
        ASSERT_FALSE(s.alteraQuantidade(Grade::Pecas, 1, QStringLiteral("2")));
        ASSERT_FALSE(s.adicionaProduto(Grade::Consumo, {12, 1, QStringLiteral("P12"), Decimal(5)}));
        ASSERT_FALSE(s.alteraQuantidade(Grade::Consumo, 0, QStringLiteral("3")));
    }
    // A one-line picture of what is stored: orders, service lines, events, sales orders, their
    // items, stock movements and the stock sum. An untouched database reads 0/0/0/0/0/0/60.0000,
    // and an order filled by linhas and saved in service reads 1/2/0/2/3/3/54.0000. Comparing the
    // whole string also catches writes to a table the test was not thinking of.
    QString escrito()
    {
        return value("select (select count(*) from os) || '/' || (select count(*) from os_servicos) || '/' ||"
                     " (select count(*) from os_eventos) || '/' || (select count(*) from pedidos) || '/' ||"
                     " (select count(*) from itens_pedido) || '/' || (select count(*) from estoque_movimentacao) || '/' ||"
                     " (select sum(estoque) from estoque)");
    }
    // Turns a success into a null QString, so that a single comparison covers both the accepted
    // and the refused cases without dereferencing an empty Resultado.
    QString mensagem(const Resultado& r) { return r ? r->mensagem : QString(); }

    QSet<QString> direitos;
    bool resposta = true;
    bool libera = false;
    // Runs inside confirma while the question is open; left unset, nothing happens there.
    std::function<void()> aoPerguntar;
    QStringList perguntas;
    // Declared last and therefore destroyed first, while the fields that its callbacks read still
    // exist.
    std::unique_ptr<SessaoOS> os;
};

} // namespace

// The right to include is checked when the order is started, and a refusal leaves the session out
// of editing. The right is then given back to the same session, which accepts the next attempt.
TEST_F(Os, NovaOsComPadroesEDireito)
{
    direitos.remove(QStringLiteral("inclui"));
    EXPECT_EQ(mensagem(os->novo()), QStringLiteral("Acesso negado para seu usuário!"));
    EXPECT_FALSE(os->editando());
    direitos.insert(QStringLiteral("inclui"));

    ASSERT_FALSE(os->novo());
    const RegistroOs& o = os->os();
    // The order already has its number here, although the row is written only by the save.
    EXPECT_GT(o.id_os, 0);
    EXPECT_EQ(o.id_os_status, 17);
    EXPECT_EQ(o.situacao, QStringLiteral("ABERTA"));
    EXPECT_EQ(o.data_os, kHoje);
    EXPECT_EQ(o.previsao_entrega, kHoje);
    // Condition 1 and modality 1 come from the company's row in the seed, not from constants in
    // the session.
    EXPECT_EQ(o.id_condicao_pagto, 1);
    EXPECT_EQ(o.id_modalidadepag, 1);
    EXPECT_EQ(o.kilometragem, 0);
    EXPECT_TRUE(o.bruto.isZero() && o.desconto.isZero() && o.liquido.isZero() && o.liquido_geral.isZero());
    QStringList oferecidos;
    for (const auto& [id, descricao] : os->statusOferecidos())
        oferecidos << descricao;
    // Of the nine seeded statuses an open order is offered five. The two delivery ones (22 and
    // 25), the reopened one (26) and the inactive one (27) are left out.
    EXPECT_EQ(oferecidos.join(u','), QStringLiteral("ORCAMENTO,AG APROVACAO,EM SERVICO,GARANTIA,BOX"));
    // Nothing is stored until the save, not even the sales order of a first part: a cancelled edit leaves none.
    ASSERT_FALSE(os->defineCliente(1));
    ASSERT_FALSE(os->adicionaProduto(Grade::Pecas, {10, 1, QStringLiteral("P10"), Decimal(80)}));
    ASSERT_FALSE(os->adicionaProduto(Grade::Consumo, {12, 1, QStringLiteral("P12"), Decimal(5)}));
    EXPECT_EQ(value("select (select count(*) from os) || '/' || (select count(*) from pedidos)"), QStringLiteral("0/0"));
    os->cancela();
    EXPECT_FALSE(os->temOrdem());
    EXPECT_EQ(value("select count(*) from pedidos"), QStringLiteral("0"));
}

// With consumables alone there is no parts sales order, so its number stays empty or zero and the
// order's total is 0.00. The consumables' own sales order must still post its stock: 20 − 2 = 18.
TEST_F(Os, ConsumoSemPecasTambemSaiDoEstoque)
{
    preenche(*os, "EM SERVICO");
    ASSERT_FALSE(os->adicionaProduto(Grade::Consumo, {12, 1, QStringLiteral("P12"), Decimal(5)}));
    ASSERT_FALSE(os->alteraQuantidade(Grade::Consumo, 0, QStringLiteral("2")));
    ASSERT_FALSE(os->grava());
    EXPECT_EQ(value("select coalesce(num_pedido_pecas, 0) || '/' || liquido_geral from os"), QStringLiteral("0/0.00"));
    // string_agg joins all movements, so a second posting would show up as another entry after a
    // comma. The document number must be that of the consumables' sales order.
    EXPECT_EQ(value("select string_agg(id_produto || '×' || qtde || ' ' || num_documento, ',') from estoque_movimentacao"),
              QStringLiteral("12×2.0000 ") + value("select num_pedido_consumo from os"));
    EXPECT_EQ(value("select estoque from estoque where codigo = 12"), QStringLiteral("18.0000"));
}

TEST_F(Os, NumeroDeControleGravadoEmOutraEstacaoDuranteAPergunta)
{
    preenche(*os);
    linhas(*os);
    os->osEditavel().numero_controle = QStringLiteral("SIN-1");
    // The checks before the question pass; meanwhile another workstation stores the same customer's number.
    aoPerguntar = [this] {
        // The other row uses vehicle 3 while the order being edited uses vehicle 1, so the clash
        // is over the control number and not over the plate.
        sql("insert into os (id_cliente, id_veiculo, situacao, numero_controle) values (1, 3, 'ABERTA', 'SIN-1')");
    };
    // The number was free before the question and is taken after it, so the save has to check
    // again once the user has answered. The refusal keeps the edit open.
    EXPECT_EQ(mensagem(os->grava()),
              QStringLiteral("Esse nº de Controle/Sinistro já está cadastrado em outra OS desse cliente"));
    EXPECT_TRUE(os->editando());
    // The single order counted here is the one inserted by the other workstation; nothing of this
    // edit was stored.
    EXPECT_EQ(escrito(), QStringLiteral("1/0/0/0/0/0/60.0000"));
    // The hook is cleared, or the next save would insert the other workstation's row a second
    // time.
    aoPerguntar = {};
    // Another customer's order may carry the same number.
    os->osEditavel().id_cliente = 2;
    os->osEditavel().id_veiculo = 2;
    EXPECT_FALSE(os->grava());
}

TEST_F(Os, ChecagensDaPlaca)
{
    // The rows are inserted with fixed ids, which do not advance the sequence. Setting it to 10
    // makes the next order number 11, clear of ids 1 to 3.
    sql("insert into os (id_os, id_cliente, id_veiculo, situacao, data_fechamento) values"
        " (1, 1, 1, 'FECHADA', '2026-11-29'), (2, 1, 3, 'FECHADA', '2026-11-27'), (3, 2, 2, 'ABERTA', null);"
        "select setval('os_id_os_seq', 10)");
    struct Caso {
        const char* nome;
        int veiculo;
        bool master;
        bool libera;
        const char* recusa;   // the refusal, or "" when the plate is taken
        const char* aviso;    // the warning given, or ""
    };
    // A recently closed order only warns, and one closed 31 days ago says nothing. An open order
    // stops a user without MASTER unless the release is granted, in which case no warning follows,
    // while a MASTER user passes with a warning.
    const Caso casos[] = {
        {"fechada há 29 dias", 1, false, false, "", "Existe uma OS fechada a menos de 30 dias com essa placa"},
        {"fechada há 31 dias", 3, false, false, "", ""},
        {"aberta, sem master, liberação negada", 2, false, false,
         "Já existe OS aberta para esta placa. Exige permição de master para continuar", ""},
        {"aberta, sem master, liberada", 2, false, true, "", ""},
        {"aberta, com master", 2, true, false, "", "Já existe OS aberta para esta placa, verifique"},
        {"vazia", 0, false, false, "O campo placa não pode ser vazio", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The rights are rebuilt for each case, or MASTER from an earlier case would carry over to
        // the next.
        direitos = {QStringLiteral("inclui")};
        if (c.master)
            direitos.insert(QStringLiteral("MASTER"));
        libera = c.libera;
        ASSERT_FALSE(os->novo());
        ASSERT_FALSE(os->defineCliente(1));
        QList<Aviso> avisos;
        // Warnings come back through the list and refusals through the result, so a plate can be
        // accepted and still carry a warning.
        const Resultado r = os->defineVeiculo(c.veiculo, &avisos);
        EXPECT_EQ(mensagem(r), QString::fromUtf8(c.recusa));
        EXPECT_EQ(avisos.isEmpty() ? QString() : avisos.first().mensagem, QString::fromUtf8(c.aviso));
        // A refused plate must not stay in the order: the vehicle is 0 afterwards, and otherwise
        // it is the one asked for.
        EXPECT_EQ(os->os().id_veiculo, r ? 0 : c.veiculo);
        os->cancela();
    }
}

TEST_F(Os, CamposAoSairEVinculoDoNumeroDeControle)
{
    // The number belongs to a closed order of customer 1. A closed order still blocks the number
    // for the same customer.
    sql("insert into os (id_os, id_cliente, id_veiculo, situacao, numero_controle) values (1, 1, 1, 'FECHADA', 'SIN-9');"
        "select setval('os_id_os_seq', 10)");
    ASSERT_FALSE(os->novo());
    os->osEditavel().numero_controle = QStringLiteral("SIN-9");
    EXPECT_EQ(mensagem(os->defineCliente(1)), QStringLiteral("Esse nº de Controle/Sinistro já está cadastrado na OS de nº 1"));
    EXPECT_FALSE(os->defineCliente(2));   // another customer may use the same number
    // The number is cleared first, so that the next refusal can only be about the missing
    // customer.
    os->osEditavel().numero_controle.clear();
    EXPECT_EQ(mensagem(os->defineCliente(0)), QStringLiteral("O campo cliente não pode ser vazio"));
    os->osEditavel().data_os = kHoje.addDays(1);
    EXPECT_EQ(mensagem(os->confereDataOs()), QStringLiteral("Campo Data OS não pode ser maior do que a data atual"));
    // The order date goes back to today before the forecast is tested, because the forecast is
    // compared with it: yesterday against today is refused.
    os->osEditavel().data_os = kHoje;
    os->osEditavel().previsao_entrega = kHoje.addDays(-1);
    EXPECT_EQ(mensagem(os->conferePrevisao()), QStringLiteral("Prev. de Entrega não pode ser menor que Data OS"));
    EXPECT_EQ(mensagem(os->confereVendedor()), QStringLiteral("Campo Consultor é obrigatório"));
}

TEST_F(Os, TotaisDeServicosEPecas)
{
    preenche(*os);
    ASSERT_FALSE(os->adicionaServico(1));
    ASSERT_FALSE(os->adicionaServico(2));
    ASSERT_FALSE(os->adicionaServico(3));
    ASSERT_FALSE(os->alteraQuantidadeServico(0, QStringLiteral("2")));
    // Rejecting the third service takes it out of the totals but leaves it in the list with its
    // number and its price of 99.
    ASSERT_FALSE(os->alteraStatusServico(2, QStringLiteral("REJEITADO")));
    // A rejected line keeps its values: they cannot be typed over.
    ASSERT_FALSE(os->alteraPrecoServico(2, QStringLiteral("10")));
    EXPECT_EQ(os->servicos()[2].preco, Decimal(99));
    ASSERT_FALSE(os->defineDesconto(QStringLiteral("10")));
    EXPECT_EQ(QList<int>({os->servicos()[0].item_os, os->servicos()[1].item_os, os->servicos()[2].item_os}),
              QList<int>({1, 2, 3}));

    // Parts: list price 80 with 12,5 % gives 70, three of them 210; a typed price gives the discount back.
    ASSERT_FALSE(os->adicionaProduto(Grade::Pecas, {10, 1, QStringLiteral("P10"), Decimal(80)}));
    ASSERT_FALSE(os->alteraQuantidade(Grade::Pecas, 0, QStringLiteral("3")));
    // The percentage is taken off the list price: 80 − 12,5 % = 70, and 3 × 70 = 210.
    ASSERT_FALSE(os->alteraDescontoItem(Grade::Pecas, 0, QStringLiteral("12,5")));
    EXPECT_EQ(os->linhas(Grade::Pecas)[0].preco, Decimal(70));
    EXPECT_EQ(os->linhas(Grade::Pecas)[0].total, Decimal(210));
    ASSERT_FALSE(os->alteraQuantidade(Grade::Pecas, 0, QStringLiteral("2")));
    // A typed price works the other way round: 72 against the list price of 80 is 8 off, so the
    // discount becomes 10 % and the total 2 × 72 = 144.
    ASSERT_FALSE(os->alteraPrecoItem(Grade::Pecas, 0, QStringLiteral("72,00")));
    EXPECT_EQ(os->linhas(Grade::Pecas)[0].total, Decimal(144));
    EXPECT_EQ(os->linhas(Grade::Pecas)[0].desconto, Decimal(10));
    // A price above the list price does not become a negative discount: the discount is 0 and the
    // price stays 90.
    ASSERT_FALSE(os->alteraPrecoItem(Grade::Pecas, 0, QStringLiteral("90")));
    EXPECT_TRUE(os->linhas(Grade::Pecas)[0].desconto.isZero());
    EXPECT_EQ(os->linhas(Grade::Pecas)[0].preco, Decimal(90));
    // A line already in the grid may be set to price 0, with the discount at 0 and not at 100 %.
    // Adding a product whose price is 0 is refused further down.
    ASSERT_FALSE(os->alteraPrecoItem(Grade::Pecas, 0, QStringLiteral("0")));
    EXPECT_TRUE(os->linhas(Grade::Pecas)[0].total.isZero() && os->linhas(Grade::Pecas)[0].desconto.isZero());
    // Parts worth 45,50.
    ASSERT_FALSE(os->alteraQuantidade(Grade::Pecas, 0, QStringLiteral("1")));
    ASSERT_FALSE(os->alteraPrecoItem(Grade::Pecas, 0, QStringLiteral("45,5")));
    // A consumable never enters the order's totals.
    ASSERT_FALSE(os->adicionaProduto(Grade::Consumo, {12, 1, QStringLiteral("P12"), Decimal(5)}));
    // The totals are recalculated explicitly before they are read. Services give 2 × 50 + 30 =
    // 130, without the rejected 99; 10 % off leaves 117; the parts add 45,50, which makes 162,50.
    // The discount touches the services only, and the consumable's 5 is missing from the sum.
    os->atualizaTotal();
    EXPECT_EQ(os->os().bruto, Decimal(130));
    EXPECT_EQ(os->os().liquido, Decimal(117));
    EXPECT_EQ(os->os().liquido_geral, Decimal::parse(u"162.50"));

    // The same product and brand is refused twice where the company forbids it; a zero price always.
    EXPECT_EQ(mensagem(os->adicionaProduto(Grade::Pecas, {10, 1, QStringLiteral("P10"), Decimal(80)})),
              QStringLiteral("Item já está nas peças"));
    // The duplicate check looks across both grids: product 12 is among the consumables, so it
    // cannot be added as a part, and the message names the grid that holds it.
    EXPECT_EQ(mensagem(os->adicionaProduto(Grade::Pecas, {12, 1, QStringLiteral("P12"), Decimal(5)})),
              QStringLiteral("Item já está nos materiais"));
    EXPECT_EQ(mensagem(os->adicionaProduto(Grade::Pecas, {11, 1, QStringLiteral("P11"), Decimal(0)})),
              QStringLiteral("Produto com valor 0 não pode ser selecionado"));
    // The session takes up the changed company setting at the next addition, without being
    // reopened.
    sql("update empresa set permite_mesmo_produto = 'SIM'");
    EXPECT_FALSE(os->adicionaProduto(Grade::Pecas, {10, 1, QStringLiteral("P10"), Decimal(80)}));
}

TEST_F(Os, LinhasExcluidasRenumeramComSeusEventos)
{
    preenche(*os, "EM SERVICO");
    for (int s : {1, 2, 3})
        ASSERT_FALSE(os->adicionaServico(s));
    // The event is typed in lower case and kept in upper case.
    os->adicionaEvento(2, QStringLiteral("inicio"), kHoje, QTime(9, 0));
    EXPECT_EQ(os->eventoAtual(2), QStringLiteral("INICIO"));
    // A line with a started event can only be approved. Trying to reject it reports no refusal but
    // changes nothing, as the next two checks show.
    EXPECT_EQ(os->statusPossiveis(2), QStringList {QStringLiteral("APROVADO")});
    EXPECT_FALSE(os->alteraStatusServico(2, QStringLiteral("REJEITADO")));
    EXPECT_EQ(os->servicos()[2].status, QStringLiteral("APROVADO"));
    // Removing the middle line moves service 3 from index 2 to index 1 and renumbers it from 3 to
    // 2. Its event has to move with it, or it would point to a line that is gone.
    ASSERT_FALSE(os->excluiServico(1));
    ASSERT_EQ(os->servicos().size(), 2);
    EXPECT_EQ(os->servicos()[1].item_os, 2);
    EXPECT_EQ(os->servicos()[1].id_servico, 3);
    EXPECT_EQ(os->eventoAtual(1), QStringLiteral("INICIO"));   // the event followed its line

    // Saved, the event is stored under its line's new key.
    ASSERT_FALSE(os->grava()) << perguntas.join(u'\n').toStdString();
    // The join goes through the line's database key, so it returns a row only if the event was
    // stored with the key its line received in this save.
    EXPECT_EQ(value("select s.id_servico || '/' || e.item_os || '/' || e.evento from os_eventos e"
                    " join os_servicos s on s.id_os_servico = e.id_os_servico"),
              QStringLiteral("3/2/INICIO"));
    EXPECT_EQ(os->eventoAtual(1), QStringLiteral("INICIO"));
    // Events only while the order is past the estimate.
    EXPECT_TRUE(os->eventosPermitidos(1));
    // The status is changed behind the session's back, so recarrega is needed before the session
    // sees it. Status 17 is the estimate.
    sql("update os set id_os_status = 17");
    os->recarrega();
    EXPECT_FALSE(os->eventosPermitidos(1));
}

// Follows one order through its whole life: saved in service, saved again, closed, recovered,
// saved once more and deleted. After each step the stock must agree with the movements that are
// stored.
TEST_F(Os, EmServicoOEstoqueSaiUmaVezEExclusaoERecuperacaoDesfazem)
{
    preenche(*os, "EM SERVICO");
    linhas(*os);
    ASSERT_FALSE(os->alteraPrecoItem(Grade::Pecas, 1, QStringLiteral("20")));   // 2 × 40 listed, 2 × 20 sold
    const int id = os->os().id_os;
    ASSERT_FALSE(os->grava()) << perguntas.join(u'\n').toStdString();
    EXPECT_FALSE(os->editando());
    EXPECT_EQ(perguntas.last(), QStringLiteral("Deseja realmente salvar?"));

    // The two readers are functions and not stored strings, because the same query is run again
    // after the second save and compared with the same expected text.
    const auto pedidos = [this] {
        return value("select string_agg(num_pedido || ':' || trim(situacao) || ':' || tipo_venda || ':' || origem || ':' ||"
                     " total_bruto || ':' || desconto_produtos || ':' || total_liquido, ' ' order by num_pedido) from pedidos");
    };
    const auto movimentos = [this] {
        return value("select string_agg(id_produto || '×' || qtde || '@' || preco || ' ' || tipo_dcto || num_documento"
                     " || ' ' || codigo_movimento_estoque || ' c' || codigo_cliente, ', ' order by id_produto)"
                     " from estoque_movimentacao");
    };
    const QString pecas = value("select num_pedido_pecas from os");
    const QString consumo = value("select num_pedido_consumo from os");
    // Parts and consumables must have a sales order each. The checks below depend on the two
    // numbers being present and different.
    ASSERT_FALSE(pecas.isEmpty() || consumo.isEmpty() || pecas == consumo);
    // The parts order shows the reduced price as a discount: 80 + 2 × 40 = 160 gross, 2 × 20 = 40
    // off, 120 net. The consumables' order is fulfilled as well but stays of type ORÇAMENTO.
    const QString esperadoPedidos = pecas + QStringLiteral(":ATENDIDO:VENDA:OS:160.00:40.00:120.00 ") + consumo
                                    + QStringLiteral(":ATENDIDO:ORÇAMENTO:OS:15.00:0.00:15.00");
    // A movement carries the price sold, not the list price: product 11 leaves at 20 although it
    // is listed at 40. The multi-argument arg fills both uses of %1 with the parts order and %2
    // with the consumables' one.
    const QString esperadoMovimentos = QStringLiteral("10×1.0000@80.0000 PE%1 5102 c1, 11×2.0000@20.0000 PE%1 5102 c1,"
                                                      " 12×3.0000@5.0000 PE%2 5102 c1")
                                           .arg(pecas, consumo);
    EXPECT_EQ(pedidos(), esperadoPedidos);
    EXPECT_EQ(movimentos(), esperadoMovimentos);
    EXPECT_EQ(value("select string_agg(codigo || '=' || estoque, ' ' order by codigo) from estoque"),
              QStringLiteral("10=19.0000 11=18.0000 12=17.0000"));
    // The gross value covers the services only, 80. Parts are kept apart at 120, and the general
    // total is 80 + 120 = 200.
    EXPECT_EQ(value("select bruto || '/' || liquido || '/' || total_pecas || '/' || liquido_geral || '/' || trim(situacao)"
                    " from os"),
              QStringLiteral("80.00/80.00/120.00/200.00/ABERTA"));
    EXPECT_EQ(value("select count(*) from os_servicos"), QStringLiteral("2"));

    // Saved again: the stock moves once, one movement per line.
    ASSERT_FALSE(os->modifica());
    ASSERT_FALSE(os->grava());
    EXPECT_EQ(movimentos(), esperadoMovimentos);
    EXPECT_EQ(value("select sum(estoque) from estoque"), QStringLiteral("54.0000"));
    EXPECT_EQ(pedidos(), esperadoPedidos);

    // The closing (another window) leaves it closed with its titles; recovery undoes exactly this order's.
    sql(QStringLiteral("update os set situacao = 'FECHADA', id_os_status = 25, data_fechamento = '2026-12-28';"
                       "insert into itens_pedido (num_pedido, item_pedido, id_produto, quantidade, total) values (%1, 3, 99, 1, 80);"
                       "insert into contas_receber (num_pedido, titulo, valor) values (%1, '%1-1', 200);"
                       "insert into estoque_movimentacao (id_produto, codigo_marca, qtde, tipo_dcto, num_documento, data)"
                       " values (10, 1, 1, 'PE', '999', '2026-12-28')")
            .arg(pecas).toUtf8().constData());
    ASSERT_TRUE(os->abre(id));
    EXPECT_FALSE(os->podeModificar());
    // Recovery asks for MASTER. The rights from the set-up are not enough, although they allow
    // changing and deleting.
    EXPECT_EQ(mensagem(os->recupera()), QStringLiteral("Acesso negado para seu usuário!"));
    direitos.insert(QStringLiteral("MASTER"));
    ASSERT_FALSE(os->recupera()) << perguntas.join(u'\n').toStdString();
    EXPECT_EQ(value("select trim(situacao) || '/' || id_os_status from os"), QStringLiteral("ABERTA/26"));
    EXPECT_EQ(value("select count(*) from contas_receber"), QStringLiteral("0"));
    // The order's three movements are gone and the foreign one remains. Giving back 1, 2 and 3
    // brings each product to 20 again.
    EXPECT_EQ(value("select string_agg(num_documento, ',') from estoque_movimentacao"), QStringLiteral("999"));
    EXPECT_EQ(value("select string_agg(codigo || '=' || estoque, ' ' order by codigo) from estoque"),
              QStringLiteral("10=20.0000 11=20.0000 12=20.0000"));
    // Of the three items the two real parts are left, since the item for product 99 from the
    // closing is removed again. The net value stays 120.
    EXPECT_EQ(value(QStringLiteral("select trim(situacao) || ':' || total_liquido || ':' || (select count(*) from itens_pedido i"
                                   " where i.num_pedido = p.num_pedido) from pedidos p where num_pedido = %1")
                        .arg(pecas).toUtf8().constData()),
              QStringLiteral("RECUPERADO:120.00:2"));
    EXPECT_EQ(value("select descricao || '|' || motivo || '|' || usuario from logs"),
              QStringLiteral("OS %1 RECUPERADA|RECUPERAÇÃO DE OS|ANA").arg(id));
    EXPECT_TRUE(os->podeModificar());

    // Deleted: the sales orders retired, the stock back, the lines and the row gone, both logged.
    sql("delete from logs; delete from estoque_movimentacao where num_documento = '999'");
    ASSERT_FALSE(os->modifica());
    // Recovery left the order in status 26. Putting it back in service makes the save post the
    // three movements again, so the deletion has stock to return.
    os->osEditavel().id_os_status = 19;
    ASSERT_FALSE(os->grava());
    EXPECT_EQ(value("select count(*) from estoque_movimentacao"), QStringLiteral("3"));
    // Answering "No" gives a refusal without a message of its own, and the order stays stored.
    resposta = false;
    EXPECT_EQ(os->exclui(), Recusa {});
    EXPECT_EQ(value("select count(*) from os"), QStringLiteral("1"));
    resposta = true;
    ASSERT_FALSE(os->exclui());
    // The order, its lines and the movements are gone and the stock is back at 60, but the two
    // sales orders and their three items are kept, marked as deleted.
    EXPECT_EQ(escrito(), QStringLiteral("0/0/0/2/3/0/60.0000"));
    EXPECT_EQ(value("select string_agg(trim(situacao) || ':' || mensagem, ' ' order by num_pedido) from pedidos"),
              QStringLiteral("EXCLUIDO: MOTIVO EXCLUSÃO: EXCLUSÃO DA OS EXCLUIDO: MOTIVO EXCLUSÃO: EXCLUSÃO DA OS"));
    // The first arg call fills %1 and %2 together, and the second then fills the lowest marker
    // left, %3, with the order number. The log lists both sales orders before the order itself.
    EXPECT_EQ(value("select string_agg(tabela || '|' || descricao, ',' order by id_log) from logs"),
              QStringLiteral("TELA DE OS|PEDIDO %1 FOI EXCLUIDO ,TELA DE OS|PEDIDO %2 FOI EXCLUIDO ,TELA DE OS|OS %3 FOI EXCLUIDA ")
                  .arg(pecas, consumo)
                  .arg(id));
    EXPECT_FALSE(os->temOrdem());
}

TEST_F(Os, OrcamentoNaoMexeNoEstoqueEPecasEsvaziadasRetiramOPedido)
{
    preenche(*os);
    linhas(*os);
    ASSERT_FALSE(os->grava());
    EXPECT_EQ(value("select string_agg(trim(situacao) || ':' || tipo_venda, ' ') from pedidos"),
              QStringLiteral("NAO ATENDIDO:ORÇAMENTO NAO ATENDIDO:ORÇAMENTO"));
    EXPECT_EQ(value("select count(*) from estoque_movimentacao"), QStringLiteral("0"));

    const QString pecas = value("select num_pedido_pecas from os");
    ASSERT_FALSE(os->modifica());
    ASSERT_FALSE(os->excluiProduto(Grade::Pecas, 1));
    ASSERT_FALSE(os->excluiProduto(Grade::Pecas, 0));
    ASSERT_FALSE(os->grava());
    // Once the last part is gone the link to the sales order is dropped. That sales order is not
    // erased but marked EXCLUIDO with its items removed, and the order's total falls to the
    // services' 80.
    EXPECT_EQ(value("select coalesce(num_pedido_pecas, 0) from os"), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("select trim(situacao) || ':' || mensagem || ':' || (select count(*) from itens_pedido i"
                                   " where i.num_pedido = p.num_pedido) from pedidos p where num_pedido = %1")
                        .arg(pecas).toUtf8().constData()),
              QStringLiteral("EXCLUIDO:EXCLUSAO/ALTERACAO DE OS:0"));
    EXPECT_EQ(os->os().liquido_geral, Decimal(80));

    // An order whose sales order passed the cash register is neither changed nor deleted.
    sql("insert into caixa (num_pedido) select num_pedido_consumo from os");
    EXPECT_EQ(mensagem(os->modifica()), QStringLiteral("Pedido vinculado a OS já passou pelo caixa, não pode ser alterado"));
    EXPECT_EQ(mensagem(os->exclui()), QStringLiteral("Pedido vinculado a OS já passou pelo caixa, não pode ser excluído"));
    EXPECT_EQ(value("select count(*) from os"), QStringLiteral("1"));
}

TEST_F(Os, GravarRecusaSemEscrever)
{
    struct Caso {
        const char* nome;
        // Spoils one thing in an order that is otherwise ready to save, so the message can only
        // come from that change.
        std::function<void(RegistroOs&)> muda;
        const char* mensagem;
    };
    // Condition 2 has three instalments and modality 1 has titulos NAO, so the pair is refused;
    // condition 1 with modality 2 is the reverse. The discount of 99,9999 % is accepted and has to
    // stay last: its stored order would hold the plate and break the zero counts expected after a
    // refusal.
    const Caso casos[] = {
        {"sem cliente", [](RegistroOs& o) { o.id_cliente = 0; }, "Campo Cliente é obrigatório"},
        {"sem placa", [](RegistroOs& o) { o.id_veiculo = 0; }, "Campo Placa é obrigatório"},
        {"sem data", [](RegistroOs& o) { o.data_os = {}; }, "Campo Data OS é obrigatório"},
        {"sem previsão", [](RegistroOs& o) { o.previsao_entrega = {}; }, "Campo Prev. de Entrega é obrigatório"},
        {"sem consultor", [](RegistroOs& o) { o.id_vendedor = 0; }, "Campo Consultor é obrigatório"},
        {"sem condição", [](RegistroOs& o) { o.id_condicao_pagto = 0; }, "Campo Condição de Pagamento é obrigatório"},
        {"sem modalidade", [](RegistroOs& o) { o.id_modalidadepag = 0; }, "Campo Modalidade de Pagamento é obrigatório"},
        {"previsão antes", [](RegistroOs& o) { o.previsao_entrega = o.data_os.addDays(-1); },
         "Prev. de Entrega não pode ser menor que Data OS"},
        {"desconto de 100 %", [](RegistroOs& o) { o.desconto = Decimal(100); }, "Desconto não pode ser maior do que 99,9999%"},
        {"a prazo em dinheiro", [](RegistroOs& o) { o.id_condicao_pagto = 2; }, "Essa OS exige uma modalidade a prazo"},
        {"à vista em boleto", [](RegistroOs& o) { o.id_modalidadepag = 2; },
         "Essa OS exige uma modalidade que tenha um número de parcelas maior que 1"},
        {"desconto de 99,9999 %", [](RegistroOs& o) { o.desconto = Decimal::parse(u"99.9999"); }, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        preenche(*os);
        linhas(*os);
        // The values are written straight into the record, past the checks made when a field is
        // left, so the save has to find them by itself.
        c.muda(os->osEditavel());
        // The list is cleared after the filling, so that what it holds afterwards comes from the
        // save alone.
        perguntas.clear();
        const Resultado r = os->grava();
        EXPECT_EQ(mensagem(r), QString::fromUtf8(c.mensagem));
        if (r) {
            EXPECT_TRUE(os->editando());
            EXPECT_EQ(escrito(), QStringLiteral("0/0/0/0/0/0/60.0000"));
            EXPECT_TRUE(perguntas.isEmpty());   // refused before the question
            os->cancela();
        }
    }
    // The highest discount accepted leaves 80 × 0,000001 = 0,00008, which is stored as 0.00.
    EXPECT_EQ(value("select desconto || '/' || liquido from os"), QStringLiteral("99.9999/0.00"));

    // "No" to the question writes nothing and keeps the edit.
    resposta = false;
    // The stored open order uses vehicle 1 as well and this user has no MASTER, so without the
    // release preenche would stop at the plate.
    libera = true;   // the saved order holds the plate
    preenche(*os);
    EXPECT_EQ(os->grava(), Recusa {});
    EXPECT_TRUE(os->editando());
    EXPECT_EQ(value("select count(*) from os"), QStringLiteral("1"));
}

TEST_F(Os, EntradasAbsurdasNaoPassam)
{
    preenche(*os);
    linhas(*os);
    struct Caso {
        const char* campo;
        const char* texto;
        const char* mensagem;
    };
    const char* naoNumero = "\" não é um número: use algarismos, a vírgula para os decimais e o ponto para os milhares.";
    const QString nn = QString::fromUtf8(naoNumero);
    // The field key picks the setter in the loop below. The limits differ between them: a service
    // quantity takes no decimals and up to 9 digits before the comma, a price up to 13, and the
    // discount up to 4 decimals.
    const Caso casos[] = {
        {"desconto", "-5", "O campo % Desconto não pode ser negativo."},
        {"desconto", "100,5", "O campo % Desconto não pode passar de 100%."},
        {"desconto", "100", "Desconto não pode ser maior do que 99,9999%"},   // as "Gravar" refuses it
        {"desconto", "1e3", ""},
        {"desconto", "abc", ""},
        {"desconto", "10,12345", "O campo % Desconto aceita no máximo 4 casas decimais."},
        {"qtd", "0", "A quantidade tem que ser maior do que 0"},
        {"qtd", "-2", "A quantidade tem que ser maior do que 0"},
        {"qtd", "1,5", "O campo Qtd não aceita casas decimais."},
        {"qtd", "99999999999", "O campo Qtd aceita no máximo 9 dígitos antes da vírgula."},
        {"qtd", "1e3", ""},
        {"preco", "-1", "O preço tem que ser maior do que 0"},
        {"preco", "1e3", ""},
        {"preco", "99999999999999", "O campo Pr Unitário aceita no máximo 13 dígitos antes da vírgula."},
        {"peca_qtd", "0", "O campo Quantidade precisa ser maior que zero."},
        {"peca_qtd", "-1", "O campo Quantidade não pode ser negativo."},
        {"peca_qtd", "xyz", ""},
        {"peca_preco", "-3", "O campo Preco Unitário não pode ser negativo."},
        {"peca_preco", "1e3", ""},
        {"peca_desconto", "101", "O campo Desc(%) não pode passar de 100%."},
        {"km", "12a", "O campo Quilometragem aceita apenas algarismos, até 9."},
        {"km", "-1", "O campo Quilometragem aceita apenas algarismos, até 9."},
        {"km", "1234567890", "O campo Quilometragem aceita apenas algarismos, até 9."},
    };
    // Copies, not references: they keep the values from before the loop, to compare with after
    // each refused input.
    const RegistroOs antes = os->os();
    const LinhaServico servico = os->servicos()[0];
    const LinhaProduto peca = os->linhas(Grade::Pecas)[0];
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.texto);
        const QString campo = QString::fromLatin1(c.campo);
        const QString texto = QString::fromUtf8(c.texto);
        Resultado r;
        if (campo == u"desconto")
            r = os->defineDesconto(texto);
        else if (campo == u"qtd")
            r = os->alteraQuantidadeServico(0, texto);
        else if (campo == u"preco")
            r = os->alteraPrecoServico(0, texto);
        else if (campo == u"peca_qtd")
            r = os->alteraQuantidade(Grade::Pecas, 0, texto);
        else if (campo == u"peca_preco")
            r = os->alteraPrecoItem(Grade::Pecas, 0, texto);
        else if (campo == u"peca_desconto")
            r = os->alteraDescontoItem(Grade::Pecas, 0, texto);
        else
            r = os->defineKilometragem(texto);
        // Asserted, because the message is read through r just below and an accepted input would
        // leave nothing to read.
        ASSERT_TRUE(r.has_value());
        // Letters and exponents are not numbers: the message names the field and quotes the text.
        const QString esperado = QString::fromUtf8(c.mensagem);
        if (esperado.isEmpty())
            EXPECT_TRUE(r->mensagem.endsWith(QLatin1Char('"') + texto + nn)) << r->mensagem.toStdString();
        else
            EXPECT_EQ(r->mensagem, esperado);
        // Refused input leaves the value it had; the corrected ones become 1 and 0.
        EXPECT_EQ(os->os().desconto, antes.desconto);
        EXPECT_EQ(os->os().kilometragem, antes.kilometragem);
        // A service quantity corrected to 1 equals the starting quantity of 1, so a single
        // comparison serves both the corrected and the untouched cases.
        EXPECT_EQ(os->servicos()[0].quantidade, servico.quantidade);
        // A price of -1 is refused, yet the line is left at 0. The other refused prices keep the
        // 50 it had.
        EXPECT_EQ(os->servicos()[0].preco, campo == u"preco" && texto == u"-1" ? Decimal() : servico.preco);
        // The price is put back after each case, so that the 0 left by the corrected one does not
        // reach the next. It is written with a comma, the decimal mark these inputs use.
        os->alteraPrecoServico(0, servico.preco.toString(QLatin1Char(',')));
        EXPECT_EQ(os->linhas(Grade::Pecas)[0].quantidade, peca.quantidade);
        EXPECT_EQ(os->linhas(Grade::Pecas)[0].preco, peca.preco);
        EXPECT_EQ(os->linhas(Grade::Pecas)[0].desconto, peca.desconto);
    }
    EXPECT_EQ(escrito(), QStringLiteral("0/0/0/0/0/0/60.0000"));
}

TEST_F(Os, JanelaDesatualizadaERecarregada)
{
    // Each case: the other workstation does something to order 1 after this one opened it.
    struct Caso {
        const char* nome;
        const char* situacao;   // of the order when this workstation opens it
        bool edita;             // this workstation is editing when the other acts
        std::function<void(SessaoOS& outra)> outra;
        std::function<Resultado(SessaoOS& esta)> esta;
    };
    // The other workstation gets its own connection to the same database, as a real second window
    // would have.
    auto segunda = kiv::shell::testing::conexaoTeste(db);
    const auto gravaObservacao = [](SessaoOS& s) {
        s.osEditavel().observacao = QStringLiteral("DESTA");
        return s.grava();
    };
    // The cases cover saving, deleting, recovering and switching the status on a row that has
    // since been changed, closed, reopened or deleted. Some changes go through a second session
    // and others through plain SQL, so the session must notice both.
    const Caso casos[] = {
        {"alterada e gravada na outra", "ABERTA", true,
         [](SessaoOS& o) {
             ASSERT_FALSE(o.modifica());
             o.osEditavel().observacao = QStringLiteral("DA OUTRA");
             ASSERT_FALSE(o.grava());
         },
         gravaObservacao},
        {"fechada durante a alteração", "ABERTA", true, [this](SessaoOS&) { sql("update os set situacao = 'FECHADA'"); },
         gravaObservacao},
        {"excluída durante a alteração", "ABERTA", true,
         [](SessaoOS& o) { ASSERT_FALSE(o.exclui()); }, gravaObservacao},
        {"alterada antes da exclusão", "ABERTA", false, [this](SessaoOS&) { sql("update os set observacao = 'DA OUTRA'"); },
         [](SessaoOS& s) { return s.exclui(); }},
        {"reaberta antes da recuperação", "FECHADA", false, [this](SessaoOS&) { sql("update os set situacao = 'ABERTA'"); },
         [](SessaoOS& s) { return s.recupera(); }},
        {"status trocado antes do outro", "FECHADA", false,
         [](SessaoOS& o) { ASSERT_FALSE(o.alternaStatus()); }, [](SessaoOS& s) { return s.alternaStatus(); }},
    };
    // MASTER is needed by the recovery case; without it the call would be refused for the missing
    // right before showing anything about the stale row.
    direitos.insert(QStringLiteral("MASTER"));
    // Falls back to a fixed text when the order has been deleted, because joining a null would
    // make the whole string null and hide the other figures.
    const auto estado = [this] {
        return value("select coalesce((select observacao || '/' || trim(situacao) || '/' || id_os_status from os), 'sem OS')"
                     " || '/' || (select count(*) from estoque_movimentacao) || '/' || (select sum(estoque) from estoque)"
                     " || '/' || (select count(*) from pedidos where situacao = 'EXCLUIDO')");
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from empty tables and a stock of 20. The plain deletes give no stock
        // back, so the stock is set by hand.
        sql("delete from os; delete from pedidos; delete from itens_pedido; delete from estoque_movimentacao;"
            "update estoque set estoque = 20");
        preenche(*os, "EM SERVICO");
        linhas(*os);
        os->osEditavel().observacao = QStringLiteral("PRIMEIRA");
        ASSERT_FALSE(os->grava());
        const int id = os->os().id_os;
        sql(QStringLiteral("update os set situacao = '%1'").arg(QLatin1String(c.situacao)).toUtf8().constData());
        // Opened again after the SQL change of situacao, so that both sessions start from the same
        // row and only the other one's action makes this copy stale.
        ASSERT_TRUE(os->abre(id));
        // Editing starts before the other workstation acts, so the conflict appears at the save
        // and not when the edit is opened.
        if (c.edita)
            ASSERT_FALSE(os->modifica());
        auto outra = sessao(*segunda);
        ASSERT_TRUE(outra->abre(id));
        c.outra(*outra);
        // Taken after the other workstation has acted: equality further down shows that this
        // session's refused attempt wrote nothing on top of it.
        const QString antes = estado();
        EXPECT_EQ(mensagem(c.esta(*os)), QStringLiteral("O registro foi alterado em outra estação. Os dados serão recarregados."));
        EXPECT_EQ(estado(), antes);
        // Unlike an ordinary refusal, which keeps the edit open, a stale row ends it and the
        // session shows the stored values.
        EXPECT_FALSE(os->editando());
        EXPECT_EQ(os->os().observacao, value("select observacao from os"));
    }
}

TEST_F(Os, FalhaNoMeioNaoDeixaNadaPelaMetade)
{
    // The third stock posting fails: the order, its lines, its sales orders and the two postings before are undone.
    sql("create function recusa() returns trigger language plpgsql as $$ begin"
        " if new.codigo = 12 then raise exception 'estoque bloqueado'; end if; return new; end $$;"
        "create trigger recusa before update on estoque for each row execute function recusa();");
    preenche(*os, "EM SERVICO");
    linhas(*os);
    const Resultado r = os->grava();
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->mensagem, QStringLiteral("Erro no banco de dados; nada foi gravado. Contate o suporte."));
    EXPECT_EQ(escrito(), QStringLiteral("0/0/0/0/0/0/60.0000"));
    EXPECT_TRUE(os->editando());
    // The number given to the sales order during the failed save must be taken back in memory too,
    // or the next attempt would refer to a row that was rolled back.
    EXPECT_EQ(os->os().num_pedido_pecas, 0);
    // A transaction left open here would catch the following statements and the second save.
    EXPECT_FALSE(dm->dmgeral->UniConnection1.inTransaction());

    // With the cause gone the same edit saves whole.
    sql("drop trigger recusa on estoque");
    ASSERT_FALSE(os->grava());
    // The retry writes one order, two service lines, two sales orders, three items and three
    // movements, and the stock drops by 6 to 54. Anything left over from the failed attempt would
    // raise these counts.
    EXPECT_EQ(escrito(), QStringLiteral("1/2/0/2/3/3/54.0000"));
}

TEST_F(Os, AlterarStatusDeOsFechada)
{
    sql("insert into os (id_os, id_cliente, id_veiculo, situacao, id_os_status) values (1, 1, 1, 'FECHADA', 25),"
        " (2, 1, 3, 'FECHADA', 19)");
    // Status 25 goes back to 22, and a closed order with another status, here 19, goes to 25. The
    // rights from the set-up are enough, since MASTER is not inserted.
    const struct {
        int id;
        const char* pergunta;
        int depois;
    } casos[] = {{1, "Deseja alterar o status dessa OS para Aguardando retirada?", 22},
                 {2, "Deseja alterar o status dessa OS para Entregue?", 25}};
    for (const auto& c : casos) {
        ASSERT_TRUE(os->abre(c.id));
        QStringList oferecidos;
        for (const auto& [id, descricao] : os->statusOferecidos())
            oferecidos << descricao;
        EXPECT_EQ(oferecidos.join(u','), QStringLiteral("AG RETIRADA,ENTREGUE"));
        ASSERT_FALSE(os->alternaStatus());
        EXPECT_EQ(perguntas.last(), QString::fromUtf8(c.pergunta));
        EXPECT_EQ(os->os().id_os_status, c.depois);
    }
}

TEST_F(Os, OsFechadaSoOfereceOsStatusDeEntregaAtivos)
{
    // The order itself is in status 22, so the second case also shows that its own current status
    // is not offered once it is inactive.
    sql("insert into os (id_os, id_cliente, id_veiculo, situacao, id_os_status) values (1, 1, 1, 'FECHADA', 22)");
    // Neither delivery status is offered once it is inactive, whichever of the two it is.
    const struct {
        const char* inativo;
        const char* oferecidos;
    } casos[] = {{"", "AG RETIRADA,ENTREGUE"}, {"AG RETIRADA", "ENTREGUE"}, {"ENTREGUE", "AG RETIRADA"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.inativo);
        // Both rows are written in each round, so that the status switched off in one case is
        // active again in the next.
        sql(QStringLiteral("update os_status set ativo = case when descricao = '%1' then 'NAO' else 'SIM' end"
                           " where id_os_status in (22, 25)")
                .arg(QLatin1String(c.inativo))
                .toUtf8()
                .constData());
        ASSERT_TRUE(os->abre(1));
        QStringList oferecidos;
        for (const auto& [id, descricao] : os->statusOferecidos())
            oferecidos << descricao;
        EXPECT_EQ(oferecidos.join(u','), QString::fromLatin1(c.oferecidos));
    }
}

// A hundred million fit the parts' quantity column and the services' whole number: the order saves them.
TEST_F(Os, QuantidadeGrandeGravaInteira)
{
    preenche(*os);
    linhas(*os);
    // The dots are thousands separators, so this is 99999999, eight digits and within the nine
    // allowed for a service quantity. At a price of 80 the line is worth 7999999920, beyond 32
    // bits. The order is an estimate, so the 20 in stock play no part.
    ASSERT_FALSE(os->alteraQuantidade(Grade::Pecas, 0, QStringLiteral("99.999.999")));
    ASSERT_FALSE(os->alteraQuantidadeServico(0, QStringLiteral("99.999.999")));
    ASSERT_FALSE(os->grava()) << perguntas.join(u'|').toStdString();
    // The smallest quantity is the 2 of the second part, which shows that the other lines kept
    // theirs.
    EXPECT_EQ(value("select min(quantidade) || '|' || max(quantidade) from itens_pedido"), QStringLiteral("2.0000|99999999.0000"));
    EXPECT_EQ(value("select max(quantidade) from os_servicos"), QStringLiteral("99999999"));
}
