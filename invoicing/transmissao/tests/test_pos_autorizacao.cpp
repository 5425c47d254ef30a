// After an authorisation: the invoice's titles from its instalments on each road, reruns that change nothing,
// paid titles that are never deleted, boletos numbered under a lock, and the e-mail as the customer receives it.
#include "TransmissaoTeste.h"

#include "invoicing/transmissao/PosAutorizacao.h"

#include "finance/boleto/ws/TZUDaBoletoWebServiceURL.h"
#include "invoicing/transmissao/BoletosFinanceiro.h"
#include "finance/receber/TDMFinanceiro.h"
#include "fiscal/nfe/danfe/TZUDaNFeDANFEFR.h"
#include "invoicing/tests/AssuntoEmail.h"
#include "invoicing/transmissao/FinalizaNFe.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/crypto/testing/TestPki.h"
#include "platform/net/testing/FakeHttpsServer.h"
#include "shell/ChaveSite.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <atomic>
#include <mutex>
#include <thread>

using namespace kiv::invoicing::transmissao;
using namespace kiv::invoicing::transmissao::testing;
using kiv::platform::net::testing::FakeHttpsServer;
using kiv::platform::net::testing::RecordedRequest;
using kiv::platform::net::testing::ScriptedReply;

namespace {

// Fake of the boleto component that writes each call down as one line of text, in order, so a test
// can compare both the sequence and the arguments. It is handed to FinalizaNFe by pointer and must
// outlive it.
class BoletosFalsos final : public BoletosNota {
public:
    QStringList chamadas;
    void configuraBoleto(int idBanco) override { chamadas << QStringLiteral("configura %1").arg(idBanco); }
    // The call is noted before the refusal, so a refused title still appears in chamadas. With
    // recusa at 0, a title with a positive id is not refused.
    void geraBoleto(int id) override
    {
        chamadas << QStringLiteral("gera %1").arg(id);
        if (recusa == id)
            throw std::runtime_error("Título não encontrado");
    }
    // A small file is really written, because the routine attaches the boleto to the e-mail from
    // disk. The list keeps the base name without the temporary folder, and the flag turns into 1
    // or 0, as in "pdf nfe_123-1.pdf 1".
    void gravaPDF(const QString& arquivo, bool mostrar) override
    {
        chamadas << QStringLiteral("pdf %1 %2").arg(QFileInfo(arquivo).fileName()).arg(mostrar);
        QFile f(arquivo);
        if (f.open(QIODevice::WriteOnly))
            f.write("%PDF-1.4 boleto");
    }
    int recusa = 0;
};

// Fixture with one authorised invoice, number 123, of two instalments (60.00 and 40.00), and a
// customer with two orders. The database outlives a single test, so SetUp clears the tables it
// depends on before filling them.
class PosAutorizacaoTeste : public TransmissaoEmailTeste {
protected:
    TZUDaNFeDANFEFR danfe;
    BoletosFalsos boletos;
    // Filled by the callbacks that Finaliza installs. SetUp does not empty them, so a test that
    // runs the routine several times clears the list itself before comparing.
    QStringList alertas, mensagens, perguntas;
    // The answer given to a question of the routine, such as whether to generate and attach the
    // boletos.
    bool respostaPergunta = true;
    int id = 0;

    // Also called by hand from the table-driven test, once per case. Each call makes a new
    // invoice, so id changes and expected texts must be built after it.
    void SetUp() override
    {
        TransmissaoEmailTeste::SetUp();
        danfe.Sistema = QStringLiteral("KIV");
        danfe.PastaModelos() = qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources");
        danfe.FastFile() = QStringLiteral("dfe/DANFeRetrato.fr3");
        danfe.setPathPDF(pasta.filePath(QStringLiteral("pdf")));
        danfe.SetZUDaNFe(&nfe);
        // The invoice comes before the deletes, which empty nf_saida_faturas completely. The two
        // instalments inserted at the end are therefore the only ones in the table.
        id = NovaNota(QStringLiteral("55"), NormalComSTeIPI);
        // The earlier tests' invoices were authorised: their rows are cleared past the database's guard of
        // authorised documents, as only the superuser's maintenance can.
        sql(QStringLiteral("delete from clientes; delete from clientes_contatos; delete from pedidos; delete from"
                           " contas_receber; delete from contas_receber_liquidacao; delete from contas_receber_agrupador;"
                           " delete from bancos; delete from garantias; delete from fornecedores_contatos;"
                           " set session_replication_role = replica;"
                           " delete from nf_saida_pedidos; delete from nf_saida_faturas;"
                           " set session_replication_role = origin"));
        sql(QStringLiteral("insert into clientes (id_cliente, nome) values (5, 'MARIA')"));
        // This table is not among those cleared above, so the row of an earlier SetUp may still be
        // there; the conflict clause lets the insert pass over it.
        sql(QStringLiteral("insert into clientes_valor_credito (id_cliente, localizacao, id_operacao_cobranca) values (5, 3, 4)"
                           " on conflict do nothing"));
        // Three sectors and mixed-case addresses: the mail test expects the first contact and the
        // NFE one, in lower case, and nothing for VENDAS.
        sql(QStringLiteral("insert into clientes_contatos (id_cliente, nome, email, setor) values"
                           " (5, 'MARIA', 'Maria@Cliente.com', 'COMPRAS'), (5, 'JOSE', 'Jose@Cliente.com', 'NFE'),"
                           " (5, 'ANA', 'ana@cliente.com', 'VENDAS')"));
        // Both orders carry payment condition 4, the same one the invoice receives next. Order 802
        // serves the cases in which an invoice gathers two orders.
        sql(QStringLiteral("insert into pedidos (num_pedido, codigo_cliente, codigo_cond_pag) values (801, 5, 4), (802, 5, 4)"));
        sql(QStringLiteral("update nf_saida set num_pedido = 801, id_condicao_pagamento = 4 where id_nf_saida = %1").arg(id));
        // The AUTORIZADA row is what makes the invoice count as authorised; the tests that turn it
        // to ERRO see the routine refuse. Its number 123 returns in the expected texts as
        // NF-123-001 and 123-01.
        sql(QStringLiteral("insert into nf_saida_envios (id_nf_saida, nnf, status) values (%1, 123, 'AUTORIZADA')").arg(id));
        // A single arg(id) fills every %1, including those inside the quotes: for id 7 the
        // instalments are '7-1' and '7-2'.
        sql(QStringLiteral("insert into nf_saida_faturas (id_nf_saida, ndup, dvenc, vdup) values"
                           " (%1, '%1-1', '2026-04-10', 60.00), (%1, '%1-2', '2026-05-10', 40.00)").arg(id));
    }

    // Builds the routine with the fake boletos and with callbacks that record what the user would
    // have seen. The configuration is taken by value, so the defaults filled in here do not reach
    // the caller's copy.
    FinalizaNFe Finaliza(ConfiguracaoFinaliza c = {})
    {
        // Empty means that the test did not choose a server, and the local one is used. A test
        // that wants no server at all passes a single blank, which is not empty and goes through
        // unchanged.
        if (c.smtp.isEmpty())
            c.smtp = QStringLiteral("127.0.0.1");
        c.caminhoDfe = caminhoDfe;
        InteracaoFinaliza ui;
        ui.alerta = [this](const QString& t, const QString& m) { alertas << t + QStringLiteral(": ") + m; };
        ui.mensagem = [this](const QString& m) { mensagens << m; };
        ui.pergunta = [this](const QString&, const QString& m) {
            perguntas << m;
            return respostaPergunta;
        };
        return FinalizaNFe(*conn, *emissor, &boletos, c, ui);
    }
    // All titles of the table, not just this invoice's, in order of creation, so that leftovers
    // and duplicates show up too. A row reads like "P801-1|801|7|123-01|10/04/2026|60|NORMAL",
    // with nothing between the bars for a missing order or invoice.
    QStringList Titulos()
    {
        return linhas(QStringLiteral("select coalesce(titulo, ''), coalesce(num_pedido::text, ''),"
                                     " coalesce(id_nf_saida::text, ''), boleto_dcto, data_vencimento, valor, status"
                                     " from contas_receber order by id_contas_receber"));
    }
};

// The road depends on how many orders the invoice gathers, whether they already have titles and
// whether one of those is paid. Each case starts from a fresh SetUp and runs twice against the
// same expectation.
TEST_F(PosAutorizacaoTeste, TitlesOnEachRoadAndAgainWithoutDuplicates)
{
    struct Caso {
        const char* nome;
        // SQL run after SetUp, with %1 standing for the id of the invoice just made.
        const char* preparo;
        const char* dataBase;   // company's data_base_duplicata
        // The letter N between bars holds the place of the invoice id, which is not known until
        // SetUp has run.
        QStringList titulos;    // title|order|invoice|dcto|due|value|status
        // The complete text of the alerts, with its "Alerta: " prefix; empty means that the run
        // must raise none.
        const char* alerta;
    };
    // The first two cases differ in the date base alone: with NF the order's 01/04 moves to the
    // instalment's 10/04, with PEDIDO it stays. With two orders, titles of 50 and 50 are replaced
    // by the instalments' 60 and 40. If one of them is paid, even the unpaid title of the other
    // order is left as it was.
    const Caso casos[] = {
        {"one order, same condition, with titles: tied to the invoice, due dates follow the instalments",
         "insert into nf_saida_pedidos values (%1, 801);"
         "insert into contas_receber (num_pedido, titulo, valor, data_vencimento, status) values"
         " (801, 'P801-1', 60, '2026-04-01', 'NORMAL'), (801, 'P801-2', 40, '2026-05-01', 'NORMAL')",
         "NF",
         {"P801-1|801|N|123-01|10/04/2026|60|NORMAL", "P801-2|801|N|123-02|10/05/2026|40|NORMAL"}, ""},
        {"the same with due dates of the order", 
         "insert into nf_saida_pedidos values (%1, 801);"
         "insert into contas_receber (num_pedido, titulo, valor, data_vencimento, status) values"
         " (801, 'P801-1', 60, '2026-04-01', 'NORMAL'), (801, 'P801-2', 40, '2026-05-01', 'NORMAL')",
         "PEDIDO",
         {"P801-1|801|N|123-01|01/04/2026|60|NORMAL", "P801-2|801|N|123-02|01/05/2026|40|NORMAL"}, ""},
        {"one order without titles: made from the instalments, nothing deleted",
         "insert into nf_saida_pedidos values (%1, 801);"
         "insert into contas_receber (num_pedido, titulo, valor, status) values (802, 'OUTRO', 5, 'NORMAL')",
         "NF",
         {"OUTRO|802||||5|NORMAL", "NF-123-001||N|123-01|10/04/2026|60|NORMAL",
          "NF-123-002||N|123-02|10/05/2026|40|NORMAL"}, ""},
        {"two orders: their titles and groupings give way to the invoice's",
         "insert into nf_saida_pedidos values (%1, 801), (%1, 802);"
         "insert into contas_receber_agrupador (id_contas_receber_agrupador) values (77);"
         "insert into contas_receber (num_pedido, titulo, valor, status, id_contas_receber_agrupador) values"
         " (801, 'P801-1', 50, 'NORMAL', 77), (802, 'P802-1', 50, 'NORMAL', null)",
         "NF",
         {"NF-123-001||N|123-01|10/04/2026|60|NORMAL", "NF-123-002||N|123-02|10/05/2026|40|NORMAL"}, ""},
        {"two orders, one title paid: nothing is deleted or made",
         "insert into nf_saida_pedidos values (%1, 801), (%1, 802);"
         "insert into contas_receber (num_pedido, titulo, valor, status, valor_pago) values"
         " (801, 'P801-1', 50, 'PAGO', 50), (802, 'P802-1', 50, 'NORMAL', null);"
         "insert into contas_receber_liquidacao (id_contas_receber, valor) select id_contas_receber, 50 from"
         " contas_receber where titulo = 'P801-1'",
         "NF",
         {"P801-1|801||||50|PAGO", "P802-1|802||||50|NORMAL"},
         "Alerta: Existem títulos ja pagos no contas a receber, os títulos não serão recriados."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The framework has already run SetUp once; it is repeated so that no case sees the
        // titles, groupings or order links of the case before.
        SetUp();
        sql(QStringLiteral("update empresa set data_base_duplicata = '%1'").arg(QString::fromLatin1(c.dataBase)));
        sql(QString::fromUtf8(c.preparo).arg(id));
        QStringList esperados;
        // The bars are part of the search, so the N of NORMAL or of NF-123 is left alone. With id
        // 7, "P801-1|801|N|123-01" becomes "P801-1|801|7|123-01".
        for (const QString& t : c.titulos)
            esperados << QString(t).replace(QLatin1String("|N|"), QLatin1Char('|') + QString::number(id) + QLatin1Char('|'));
        // The second run finds the titles made or tied by the first and must leave the same rows.
        // Alerts are cleared in between, so the paid case has to raise its alert again by itself.
        for (int vez = 1; vez <= 2; ++vez) {
            SCOPED_TRACE(vez == 1 ? "first run" : "run again");
            alertas.clear();
            Finaliza().finaliza_nfe_autorizada(id, QStringLiteral("CARTEIRA"));
            EXPECT_EQ(Titulos(), esperados);
            EXPECT_EQ(alertas.join(QLatin1Char('\n')), QString::fromUtf8(c.alerta));
        }
        // The word in the case's name selects this extra check, so a renamed case must keep it.
        // The settlement of the paid title has to survive along with the title.
        if (QByteArray(c.nome).contains("paid")) {
            EXPECT_EQ(valor(QStringLiteral("select count(*) from contas_receber_liquidacao")), QStringLiteral("1"));
        }
        // Grouping 77 was used by a deleted title alone, and must not stay behind without titles.
        if (QByteArray(c.nome).contains("groupings")) {
            EXPECT_EQ(valor(QStringLiteral("select count(*) from contas_receber_agrupador")), QStringLiteral("0"));
        }
    }
}

// A stop between the authorisation and its titles: the step stays pending, and the restart makes the titles once.
TEST_F(PosAutorizacaoTeste, AStopBeforeTheTitlesIsTakenUpAgainOnce)
{
    // The mark is cleared on all invoices, because the pending list is read from the whole table
    // and is compared below with this single id.
    sql(QStringLiteral("insert into nf_saida_pedidos values (%1, 801);"
                       "update nf_saida set pos_autorizacao_pendente = false").arg(id));  // the database is shared
    // What the authorisation's transaction leaves.
    sql(QStringLiteral("update nf_saida set pos_autorizacao_pendente = true where id_nf_saida = %1").arg(id));
    // The step throws in place of a program that stops halfway. The exception must reach the
    // caller and the mark must remain, otherwise the invoice would be left without titles and
    // nothing would take it up again.
    EXPECT_THROW(executaPosAutorizacao(*conn, id, [](int, const QString&) { throw std::runtime_error("parou"); }),
                 std::runtime_error);
    EXPECT_TRUE(Titulos().isEmpty());
    EXPECT_EQ(posAutorizacaoPendentes(*conn), QList<int> {id});

    // The restart runs what is pending, with the collection of the invoice's condition.
    sql(QStringLiteral("insert into condicaopag (codigo, descricao, parcelas, cobranca) values (4, 'CARTEIRA 30', 2,"
                       " 'CARTEIRA') on conflict (codigo) do update set cobranca = 'CARTEIRA'"));
    // Notes the collection of each run, so the list shows how often the step ran as well as what
    // it was given.
    QStringList passos;
    // The collection is not chosen here: it arrives from the payment condition of the invoice, set
    // to CARTEIRA just above.
    const PassoPosAutorizacao passo = [this, &passos](int nf, const QString& cobranca) {
        passos << cobranca;
        Finaliza().finaliza_nfe_autorizada(nf, cobranca);
    };
    // The returned list holds the failures, so empty means that each pending step went through.
    EXPECT_TRUE(retomaPosAutorizacao(*conn, passo).isEmpty());
    const QStringList esperados {QStringLiteral("NF-123-001||%1|123-01|10/04/2026|60|NORMAL").arg(id),
                                 QStringLiteral("NF-123-002||%1|123-02|10/05/2026|40|NORMAL").arg(id)};
    EXPECT_EQ(Titulos(), esperados);
    EXPECT_EQ(passos, QStringList {QStringLiteral("CARTEIRA")});
    EXPECT_TRUE(posAutorizacaoPendentes(*conn).isEmpty());
    // Done: another start-up, or "2° Via", runs nothing; a step run again by hand still makes no second set.
    EXPECT_TRUE(retomaPosAutorizacao(*conn, passo).isEmpty());
    // False means that nothing was run: without the mark, the call does not reach the step.
    EXPECT_FALSE(executaPosAutorizacao(*conn, id, passo));
    EXPECT_EQ(passos.size(), 1);
    // Setting the mark again forces a real second run. The titles still do not double, so the
    // protection lies in the routine itself and not just in the mark.
    sql(QStringLiteral("update nf_saida set pos_autorizacao_pendente = true where id_nf_saida = %1").arg(id));
    EXPECT_TRUE(executaPosAutorizacao(*conn, id, passo));
    EXPECT_EQ(Titulos(), esperados);

    // A pending mark on an invoice that holds no authorisation is dropped without running anything.
    // (the fixture turns the authorised row back, past the database's guard, as only maintenance can)
    sql(QStringLiteral("set session_replication_role = replica;"
                       "update nf_saida_envios set status = 'ERRO' where id_nf_saida = %1;"
                       "set session_replication_role = origin;"
                       "update nf_saida set pos_autorizacao_pendente = true where id_nf_saida = %1").arg(id));
    // The count stays at 2, one run from the restart and one from the mark set by hand; the
    // invoice without authorisation adds none.
    EXPECT_FALSE(executaPosAutorizacao(*conn, id, passo));
    EXPECT_EQ(passos.size(), 2);
    EXPECT_TRUE(posAutorizacaoPendentes(*conn).isEmpty());
}

// The authorisation is checked before anything else takes effect: even with BOLETO asked for and
// instalments at hand, one alert is the whole result.
TEST_F(PosAutorizacaoTeste, NotAuthorisedWritesNothing)
{
    // (the fixture's authorised row turned back past the database's guard, as only maintenance can)
    sql(QStringLiteral("set session_replication_role = replica;"
                       "update nf_saida_envios set status = 'ERRO' where id_nf_saida = %1;"
                       "set session_replication_role = origin").arg(id));
    Finaliza().finaliza_nfe_autorizada(id, QStringLiteral("BOLETO"));
    EXPECT_EQ(alertas, QStringList {QStringLiteral("Alerta: Nota não autorizada")});
    EXPECT_TRUE(Titulos().isEmpty());
    EXPECT_TRUE(smtp.mails().isEmpty());
}

// The full road with boletos: the titles are made from the instalments, numbered in the bank
// account, written as PDF and attached to the customer's mail.
TEST_F(PosAutorizacaoTeste, BoletosNumberedAndAttachedToTheCustomersMail)
{
    sql(QStringLiteral("insert into nf_saida_pedidos values (%1, 801)").arg(id));
    sql(QStringLiteral("insert into bancos (codigo, banco) values (3, 'SICREDI')"));
    // The account's numbers follow its own titles; another account's higher number is not its concern.
    sql(QStringLiteral("insert into contas_receber (num_pedido, titulo, valor, status, numero_no_banco, id_banco) values"
                       " (900, 'ANTIGO', 1, 'NORMAL', '41', 3), (901, 'OUTRO BANCO', 1, 'NORMAL', '99', 5)"));
    boletos.recusa = 0;
    ConfiguracaoFinaliza c;
    // The default bank is given by name and looked up in bancos, where SICREDI has code 3; that
    // code appears in the titles and in the call to configuraBoleto.
    c.bancoPadrao = QStringLiteral("SICREDI");
    c.emailCopia = QStringLiteral("copia@loja.com.br");
    FinalizaNFe f = Finaliza(c);
    // With this collection the PDFs are expected with the show flag on, the 1 that ends each pdf
    // line below.
    f.finaliza_nfe_autorizada(id, QStringLiteral("BOLETO_TELA"));

    EXPECT_EQ(perguntas, QStringList {QStringLiteral("Deseja gerar e anexar os boletos ao email")});
    // The highest number of account 3 is 41, so the two titles get 42 and 43. Counting over all
    // accounts would have given 100 and 101, because of the 99 in account 5.
    EXPECT_EQ(linhas(QStringLiteral("select titulo, numero_no_banco, id_banco, boleto, despesa_bancaria from contas_receber"
                                    " where id_nf_saida is not null order by id_contas_receber")),
              (QStringList {QStringLiteral("NF-123-001|42|3|GERADO|0"), QStringLiteral("NF-123-002|43|3|GERADO|0")}));
    // Three calls for each of the two titles. The size is asserted first, since the indexes below
    // would be out of range on a shorter list. The generation calls carry database ids and are not
    // compared.
    ASSERT_EQ(boletos.chamadas.size(), 6);
    EXPECT_EQ(boletos.chamadas[0], QStringLiteral("configura 3"));
    EXPECT_EQ(boletos.chamadas[2], QStringLiteral("pdf nfe_123-1.pdf 1"));
    EXPECT_EQ(boletos.chamadas[5], QStringLiteral("pdf nfe_123-2.pdf 1"));

    ASSERT_EQ(smtp.mails().size(), 1);
    const auto m = smtp.mails().first();
    EXPECT_EQ(m.rcptTo, (QList<QByteArray> {"<maria@cliente.com>", "<copia@loja.com.br>", "<jose@cliente.com>"}))
        << "the first contact whatever its sector, then the copy address and the NFE sector";
    const QByteArray d = m.data;
    EXPECT_EQ(kiv::invoicing::teste::assuntoEmail(d), QStringLiteral("NFE nº 123 enviada por LOJA MODELO")) << d.left(600).toStdString();
    // The names of the XML and of the DANFE begin with the invoice's own identifier, so it is
    // taken from the loaded document rather than written out here.
    const NotaFiscal& nota = nfe.NotasFiscais().Items(0);
    for (const QString& anexo : QStringList {nota.NumID() + QStringLiteral("-nfe.xml"), nota.NumID() + QStringLiteral("-nfe.pdf"),
                                 QStringLiteral("nfe_123-1.pdf"), QStringLiteral("nfe_123-2.pdf")})
        EXPECT_TRUE(d.contains(anexo.toLatin1())) << anexo.toStdString();
}

// The titles are made before the bank is looked up, so a wrong or missing bank stops the boletos
// and the e-mail but not the titles.
TEST_F(PosAutorizacaoTeste, BanksThatEndTheRoutine)
{
    sql(QStringLiteral("insert into nf_saida_pedidos values (%1, 801)").arg(id));
    struct Caso {
        const char* nome;
        const char* bancoPadrao;
        std::optional<QString> escolhido;
        const char* alerta;
    };
    // A default name that is not in bancos and an empty default end in different alerts. In the
    // second case no bank is chosen, since Finaliza installs no callback that would supply one.
    const Caso casos[] = {
        {"default bank not registered", "BANCO X", {}, "Alerta: Banco padrão nas configurações locais inválido"},
        {"picker cancelled", "", std::nullopt, "Alerta: Banco inválido para geração do boleto"},
    };
    // SetUp is not repeated here: the second case finds the two titles of the first, and the count
    // of 2 also shows that they were not made again.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        alertas.clear();
        ConfiguracaoFinaliza conf;
        conf.bancoPadrao = QString::fromLatin1(c.bancoPadrao);
        FinalizaNFe f = Finaliza(conf);
        f.finaliza_nfe_autorizada(id, QStringLiteral("BOLETO"));
        EXPECT_EQ(alertas, QStringList {QString::fromUtf8(c.alerta)});
        EXPECT_EQ(valor(QStringLiteral("select count(*) from contas_receber where id_nf_saida = %1").arg(id)),
                  QStringLiteral("2")) << "the titles stay";
        EXPECT_TRUE(smtp.mails().isEmpty()) << "the routine ends before the e-mail";
    }
}

// For a supplier invoice the recipient is found through the warranty: num_pedido_devolucao 31
// leads to warranty 31, its supplier 8 and that supplier's contact. The customer's contacts, still
// in the database, must receive nothing.
TEST_F(PosAutorizacaoTeste, AWarrantyInvoiceMailsTheSupplierOnly)
{
    sql(QStringLiteral("insert into garantias (id_garantia, id_fornecedor, tipo) values (31, 8, 'DEVOLUÇÃO')"));
    sql(QStringLiteral("insert into fornecedores_contatos (codigo_fornecedores, nome, email, setor) values"
                       " (8, 'LUIZ', 'Luiz@Fornecedor.com', 'NFE')"));
    sql(QStringLiteral("update nf_saida set tipo_faturamento = 'FORNECEDOR', num_pedido_devolucao = 31 where"
                       " id_nf_saida = %1").arg(id));
    // BOLETO is asked for and the invoice has instalments, yet this type of invoicing makes
    // neither titles nor boletos.
    Finaliza().finaliza_nfe_autorizada(id, QStringLiteral("BOLETO"));
    EXPECT_TRUE(Titulos().isEmpty());
    EXPECT_TRUE(boletos.chamadas.isEmpty());
    ASSERT_EQ(smtp.mails().size(), 1);
    EXPECT_EQ(smtp.mails().first().rcptTo, QList<QByteArray> {"<luiz@fornecedor.com>"});

    ConfiguracaoFinaliza semServidor;
    // A blank and not an empty text, because Finaliza replaces an empty server with the local one.
    semServidor.smtp = QStringLiteral(" ");
    Finaliza(semServidor).finaliza_nfe_autorizada(id, QString());
    // The one mail counted is that of the first run; the run without a server adds nothing and
    // does not bother the user.
    EXPECT_EQ(smtp.mails().size(), 1) << "no SMTP server: no e-mail, no message";
    EXPECT_TRUE(mensagens.isEmpty());
}

// Two and then eight workstations start at the same moment and each takes up the pending step of one
// authorised invoice: its titles are made once, and the step is left done.
TEST_F(PosAutorizacaoTeste, WorkstationsStartingAtOnceMakeTheTitlesOnce)
{
    // The condition must name a collection, because each workstation's step receives it from
    // there.
    sql(QStringLiteral("insert into nf_saida_pedidos values (%1, 801);"
                       "insert into condicaopag (codigo, descricao, parcelas, cobranca) values (4, 'CARTEIRA 30', 2,"
                       " 'CARTEIRA') on conflict (codigo) do update set cobranca = 'CARTEIRA'").arg(id));
    const QStringList esperados {QStringLiteral("NF-123-001||%1|123-01|10/04/2026|60|NORMAL").arg(id),
                                 QStringLiteral("NF-123-002||%1|123-02|10/05/2026|40|NORMAL").arg(id)};
    ConfiguracaoFinaliza semServidor;   // no e-mail: the workstations share no mailer
    semServidor.smtp = QStringLiteral(" ");
    // This configuration goes straight to FinalizaNFe without passing through Finaliza, so the
    // folder has to be filled in here.
    semServidor.caminhoDfe = caminhoDfe;
    for (const int estacoes : {2, 8}) {
        // The outcome of a race varies from one run to the next, so each number of workstations is
        // tried three times.
        for (int rodada = 0; rodada < 3; ++rodada) {
            SCOPED_TRACE(QStringLiteral("%1 workstations, round %2").arg(estacoes).arg(rodada).toStdString());
            // Each round starts without titles and with the step pending again; otherwise the
            // later rounds would have nothing to compete for.
            sql(QStringLiteral("delete from contas_receber;"
                               "update nf_saida set pos_autorizacao_pendente = true where id_nf_saida = %1").arg(id));
            // Guards falhas, the list that the threads share for writing.
            std::mutex guarda;
            QStringList falhas;
            // Counts the workstations that are connected and ready, as the starting gate for all
            // of them.
            std::atomic<int> prontas {0};
            std::vector<std::thread> fila;
            for (int i = 0; i < estacoes; ++i)
                fila.emplace_back([&] {
                    // Each thread opens its own connection, as a separate workstation would.
                    // Sharing one would put all the work in a single database session, and locks
                    // between sessions would not be tested.
                    auto c = kiv::shell::testing::conexaoTeste(banco);
                    // No boleto component is passed, as CARTEIRA needs none, and no callbacks
                    // either, so the threads do not write to the fixture's lists.
                    const PassoPosAutorizacao passo = [&](int nf, const QString& cobranca) {
                        FinalizaNFe(*c, *emissor, nullptr, semServidor, {}).finaliza_nfe_autorizada(nf, cobranca);
                    };
                    // Counted after the connection is open, so the time spent connecting does not
                    // spread out the starts.
                    ++prontas;
                    // Spins until the last thread has arrived, so that the calls below overlap
                    // instead of running one after the other.
                    while (prontas < estacoes) {
                    }
                    const QStringList f = retomaPosAutorizacao(*c, passo);
                    // Taken after the step has finished; holding it earlier would line the
                    // workstations up and remove the race.
                    std::lock_guard g(guarda);
                    falhas << f;
                });
            // All threads must be joined before falhas and the table are read, and before the
            // locals they hold by reference go away.
            for (auto& t : fila)
                t.join();
            EXPECT_TRUE(falhas.isEmpty()) << falhas.join(QLatin1Char('\n')).toStdString();
            // Exactly two rows: a workstation that repeated the work would add a third, and one
            // that deleted and remade the titles halfway could leave fewer.
            EXPECT_EQ(Titulos(), esperados);
            EXPECT_TRUE(posAutorizacaoPendentes(*conn).isEmpty());
        }
    }
}

// The finance area's own boleto services: the bank's API is a local HTTPS bank, the boleto PDFs are the real ones.
class BoletosNoBancoTeste : public PosAutorizacaoTeste {
protected:
    // Built on the first call and kept for the rest of the process, so the tests share one
    // authority and one server certificate.
    static const kiv::platform::crypto::testing::TlsTestPki& pki()
    {
        static const kiv::platform::crypto::testing::TlsTestPki instancia(QStringLiteral("AC BANCO TESTE"),
                                                                         QStringLiteral("LOJA MODELO LTDA:11222333000181"));
        return instancia;
    }
    static ScriptedReply json(int codigo, const QByteArray& corpo)
    {
        return {codigo, corpo, {{"Content-Type", "application/json"}}, 0, false};
    }

    void SetUp() override
    {
        PosAutorizacaoTeste::SetUp();
        // The keys live in the test's temporary folder. The same protector encrypts the bank's
        // credentials below and is given to the finance module, which could not read them with
        // other keys.
        segredos = std::make_unique<kiv::platform::crypto::SecretProtector>(pasta.path() + QLatin1Char('/'));
        // The database outlives each test's key folder.
        sql(QStringLiteral("delete from chave_site"));
        (void)kiv::shell::garanteChaveSite(*conn, *segredos);
        sql(QStringLiteral("update empresa set cep = '01000-000', cnpj = '11222333000181'"));
        sql(QStringLiteral("update clientes set cpf = '123.456.789-09', cgc = '', endereco = 'RUA B', numero = '5',"
                           " bairro = 'CENTRO', cidade = 'CANOAS', uf = 'RS', cep = '92000-000' where id_cliente = 5"));
        // The credentials are stored encrypted, as the boleto services expect to find them, and go
        // in as parameters rather than in the SQL text.
        kiv::platform::db::Params p;
        p.add(QStringLiteral("segredo"))
            .setValue(segredos->protect(QStringLiteral("s3gr3d0"), kiv::platform::crypto::SecretKind::DatabaseValue));
        p.add(QStringLiteral("chave"))
            .setValue(segredos->protect(QStringLiteral("app-key"), kiv::platform::crypto::SecretKind::DatabaseValue));
        // Two accounts that differ in the way a boleto is issued: code 1 registers through the
        // bank's API, code 2 (CNAB_400) is issued without contacting the bank. The base SetUp has
        // emptied bancos, so both codes are free.
        conn->execSql(QStringLiteral(
                          "insert into bancos (codigo, banco, cod_banco, agencia, agencia_digito, conta, conta_digito,"
                          " convenio, cedente, carteira, especie_dcto, multa, juros, dias_protesto, dias_negativacao,"
                          " tipo_boleto, ambiente, local, api_clientid, api_clientsecret, api_keyuser, modalidade, api_scope) values"
                          " (1, 'Banco do Brasil', '001', '1234', '3', '56789', '0', '1234567', '999', '17', 'DM', 2, 3,"
                          " 0, 0, 'API', 'SANDBOX', 'Pagável em qualquer banco', 'cli', :segredo, :chave, '19',"
                          " 'cobrancas.boletos-requisicao'),"
                          " (2, 'SICREDI', '748', '0100', '5', '12345', '1', '', '45', '1', 'DMI', 1, 6, 0, 0,"
                          " 'CNAB_400', '', '', '', '', '', '', '')"),
                      p);
        // The counters would otherwise carry on from an earlier test, and the expected numbers 1,
        // 2 and 3 would not hold.
        sql(QStringLiteral("delete from boletos_contadores"));
        sql(QStringLiteral("insert into nf_saida_pedidos values (%1, 801)").arg(id));
        financeiro = std::make_unique<kiv::finance::receber::TDMFinanceiro>(*conn, segredos.get());
        financeiro->ZUDaBoletoFCFR1.PastaModelos = qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources");
        // The local server's certificate comes from the test authority, so the client has to be
        // told to accept that authority for the TLS connection to succeed.
        financeiro->ZUDaBoleto1.Configuracoes().WebService.ArquivoCA = pki().caFile;
        nota = std::make_unique<kiv::invoicing::transmissao::BoletosNotaFinanceiro>(*financeiro);
        banco = std::make_unique<FakeHttpsServer>(pki().server.certificate, pki().server.key);
        const QString base = banco->url(QStringLiteral("/")).chopped(1);
        // The asterisk sends the requests of the boleto services to the local server, whichever
        // host they were meant for.
        kiv::finance::boleto::TZUDaBoletoWebServiceURL::Hosts().insert(QStringLiteral("*"), base);
        // Answers the token request first; what follows is treated as a registration and is
        // accepted or rejected by its position.
        banco->setResponder([this](const RecordedRequest& r) {
            if (r.path.startsWith("/oauth/token"))
                return json(200, R"({"access_token":"tok-1","token_type":"Bearer","expires_in":600})");
            // The registrations already recorded give the index of the current one: 0 for the
            // first and 1 for the second. With recusar holding 1, the first title is accepted and
            // the second rejected.
            const int n = static_cast<int>(registros().size());
            return recusar.contains(n) ? json(400, kRejeitado.toByteArray()) : json(201, kAceito.toByteArray());
        });
    }
    // The host table is shared by the whole process; left filled, it would send later tests to a
    // server that no longer exists.
    void TearDown() override { kiv::finance::boleto::TZUDaBoletoWebServiceURL::Hosts().clear(); }

    // Hides the inherited Finaliza and, unlike it, runs the routine at once, with the real boleto
    // services, the BOLETO collection and a yes to each question, which is not recorded.
    void Finaliza(const QString& bancoPadrao)
    {
        ConfiguracaoFinaliza c;
        c.bancoPadrao = bancoPadrao;
        c.smtp = QStringLiteral("127.0.0.1");
        c.caminhoDfe = caminhoDfe;
        InteracaoFinaliza ui;
        ui.alerta = [this](const QString& t, const QString& m) { alertas << t + QStringLiteral(": ") + m; };
        ui.mensagem = [this](const QString& m) { mensagens << m; };
        ui.pergunta = [](const QString&, const QString&) { return true; };
        FinalizaNFe(*conn, *emissor, nota.get(), c, ui).finaliza_nfe_autorizada(id, QStringLiteral("BOLETO"));
    }
    // Keeps the registrations alone: token requests and calls to other paths are left out, so the
    // size counts the boletos sent to the bank.
    QList<RecordedRequest> registros() const
    {
        QList<RecordedRequest> r;
        for (const RecordedRequest& x : banco->requests())
            if (x.method == "POST" && x.path.startsWith("/cobrancas/v2/boletos?"))
                r << x;
        return r;
    }
    // The boleto side of this invoice's titles. A title not yet numbered shows empty fields, as in
    // "NF-123-001|123-01|||".
    QStringList Boletos()
    {
        return linhas(QStringLiteral("select titulo, boleto_dcto, numero_no_banco, id_banco, boleto from contas_receber"
                                     " where id_nf_saida = %1 order by id_contas_receber").arg(id));
    }
    // The attachments of a sent message, by file name.
    static QStringList Anexos(const QByteArray& dados)
    {
        // Accepts the name with or without quotes and stops at a quote, a semicolon or the end of
        // the line, so filename="a.pdf" and filename=a.pdf both give a.pdf.
        static const QRegularExpression nome(QStringLiteral("filename=\"?([^\"\\r\\n;]+)"));
        QStringList r;
        for (auto it = nome.globalMatch(QString::fromLatin1(dados)); it.hasNext();)
            r << it.next().captured(1);
        return r;
    }

    // The same answer serves each acceptance. The numbers expected in the titles are 1, 2 and 3,
    // so they come from the account's own count and not from the numero sent back here.
    static constexpr QByteArrayView kAceito = R"({"numero":"00012345670000000001","codigoBarraNumerico":"0019","linhaDigitavel":"0019"})";
    static constexpr QByteArrayView kRejeitado =
        R"({"erros":[{"campo":"pagador.cep","codigo":"4874915","versao":"1","mensagem":"CEP do pagador invalido","ocorrencia":"CBR-01","valor":"92000000"}]})";

    // The order of these members matters: they are destroyed from last to first, so nota goes
    // before the financeiro it refers to, and financeiro before the protector it points to.
    std::unique_ptr<kiv::platform::crypto::SecretProtector> segredos;
    std::unique_ptr<kiv::finance::receber::TDMFinanceiro> financeiro;
    std::unique_ptr<kiv::invoicing::transmissao::BoletosNotaFinanceiro> nota;
    // Hides the banco that the workstation test passes to conexaoTeste; in this fixture the name
    // means the HTTPS server.
    std::unique_ptr<FakeHttpsServer> banco;
    QList<int> recusar;  // the registrations (0, 1, ...) the bank rejects
};

// One boleto is accepted and the other rejected, then a second run repairs the rejected one
// without touching the first.
TEST_F(BoletosNoBancoTeste, RegisteredAtTheBankOutsideATransactionWrittenAsPdfAndMailed)
{
    recusar = {1};
    Finaliza(QStringLiteral("Banco do Brasil"));
    EXPECT_FALSE(conn->inTransaction());
    // The rejected title keeps its number 2 and the mark REJEITADO, by which the next run knows
    // that it must be sent again.
    EXPECT_EQ(Boletos(), (QStringList {QStringLiteral("NF-123-001|123-01|1|1|ACEITO"),
                                       QStringLiteral("NF-123-002|123-02|2|1|REJEITADO")}));
    const QList<RecordedRequest> r = registros();
    ASSERT_EQ(r.size(), 2);
    // The bank knows each boleto by the invoice's document number.
    EXPECT_EQ(QJsonDocument::fromJson(r[0].body).object().value(QStringLiteral("numeroTituloBeneficiario")).toString(),
              QStringLiteral("123-01"));
    EXPECT_EQ(QJsonDocument::fromJson(r[1].body).object().value(QStringLiteral("valorOriginal")).toDouble(), 40.0);
    // One rejection does not end the routine: the user is told, and the invoice is still mailed
    // with the boleto that was accepted.
    ASSERT_EQ(mensagens.size(), 1) << "the rejected boleto's message, then the next title";
    EXPECT_TRUE(mensagens[0].contains(QStringLiteral("Mensagem=CEP do pagador invalido"))) << mensagens[0].toStdString();

    const QString pdf = caminhoDfe + QStringLiteral("boletos/nfe_123-1.pdf");
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << pdf.toStdString();
    EXPECT_TRUE(f.read(5).startsWith("%PDF-"));
    // A rejected boleto must leave no PDF, as the customer could not pay it and the mail would
    // attach it.
    EXPECT_FALSE(QFileInfo::exists(caminhoDfe + QStringLiteral("boletos/nfe_123-2.pdf")));
    ASSERT_EQ(smtp.mails().size(), 1);
    const QStringList anexos = Anexos(smtp.mails().first().data);
    EXPECT_TRUE(anexos.contains(QStringLiteral("nfe_123-1.pdf"))) << anexos.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(anexos.contains(QStringLiteral("nfe_123-2.pdf"))) << anexos.join(QLatin1Char(' ')).toStdString();

    // Run again: the accepted boleto keeps its number and is not sent twice; the rejected one is sent anew.
    recusar.clear();
    mensagens.clear();
    Finaliza(QStringLiteral("Banco do Brasil"));
    // The rejected title receives a new number, 3, instead of using 2 again, while the accepted
    // one stays at 1.
    EXPECT_EQ(Boletos(), (QStringList {QStringLiteral("NF-123-001|123-01|1|1|ACEITO"),
                                       QStringLiteral("NF-123-002|123-02|3|1|ACEITO")}));
    // Two registrations from the first run and one from the second; a fourth would mean that the
    // accepted boleto was sent again.
    EXPECT_EQ(registros().size(), 3);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(smtp.mails().size(), 2);
    const QStringList segundos = Anexos(smtp.mails().last().data);
    // The accepted boleto is attached again although it was not registered again, so the second
    // mail is complete.
    EXPECT_TRUE(segundos.contains(QStringLiteral("nfe_123-1.pdf")) && segundos.contains(QStringLiteral("nfe_123-2.pdf")))
        << segundos.join(QLatin1Char(' ')).toStdString();
}

// A registration at the bank cannot be rolled back with the database, so it is refused while the
// caller has a transaction open. A bank without an API has no such outside effect and may issue.
TEST_F(BoletosNoBancoTeste, InsideTheCallersTransactionOnlyABankWithoutApiIssues)
{
    conn->startTransaction();
    Finaliza(QStringLiteral("Banco do Brasil"));
    // One message for the whole invoice, not one for each of its two titles.
    EXPECT_EQ(mensagens, QStringList {QStringLiteral("O boleto não pode ser registrado dentro de outra transação")});
    EXPECT_TRUE(registros().isEmpty());
    // The titles are made inside the caller's transaction, but without bank number, account or
    // state, so the next attempt finds them untouched.
    EXPECT_EQ(Boletos(), (QStringList {QStringLiteral("NF-123-001|123-01|||"), QStringLiteral("NF-123-002|123-02|||")}));
    ASSERT_EQ(smtp.mails().size(), 1) << "the invoice is mailed without boletos";
    EXPECT_FALSE(Anexos(smtp.mails().first().data).join(QLatin1Char(' ')).contains(QLatin1String("nfe_123-")));

    mensagens.clear();
    // Still in the same transaction: the titles left without a boleto by the first attempt are now
    // issued through the other account.
    Finaliza(QStringLiteral("SICREDI"));
    EXPECT_TRUE(conn->inTransaction()) << "the caller's transaction is left to the caller";
    conn->commit();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(QLatin1Char('|')).toStdString();
    // Account 2 starts its own count at 1, and the state is GERADO instead of ACEITO because no
    // bank has answered.
    EXPECT_EQ(Boletos(), (QStringList {QStringLiteral("NF-123-001|123-01|1|2|GERADO"),
                                       QStringLiteral("NF-123-002|123-02|2|2|GERADO")}));
    // The size of a missing file is 0, so this check also covers its existence.
    EXPECT_TRUE(QFileInfo(caminhoDfe + QStringLiteral("boletos/nfe_123-2.pdf")).size() > 0);
    ASSERT_EQ(smtp.mails().size(), 2);
    EXPECT_TRUE(Anexos(smtp.mails().last().data).contains(QStringLiteral("nfe_123-2.pdf")));
}

} // namespace
