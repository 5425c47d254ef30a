// The outgoing-invoice screen's refusals and its deletion, on a throwaway database with the shipped structure.
#include "invoicing/telas/AcoesNfSaida.h"
#include "invoicing/telas/RegrasNfSaida.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"

#include <gtest/gtest.h>

using namespace kiv;
using namespace kiv::invoicing::telas;

namespace {

// Each test makes its own Banco, so the ids and row counts below can be fixed numbers. conn is a
// reference into the data module that banco holds, and members are initialised in the order they
// are declared, so banco must stay above conn.
struct Banco {
    shell::testing::BancoTeste banco {QStringLiteral("regras_nf_saida")};
    platform::db::Connection& conn = banco.dm->dmgeral->UniConnection1;
    void sql(const char* texto) { (void)conn.execSql(QString::fromUtf8(texto)); }
    qint64 conta(const char* texto) { return conn.selectValue(QString::fromUtf8(texto)).toLongLong(); }
};

} // namespace

TEST(RegrasNfSaida, NewInvoiceBlockedByFourErrorsAndItsStartingValues)
{
    Banco b;
    b.sql("insert into nf_saida (id_nf_saida, modelo) values (1, '55'), (2, '65')");
    // That makes three ERRO rows over two invoices, one of model 55 and one of model 65, and a new
    // invoice is still allowed. The AUTORIZADA row on invoice 2 is not counted as an error.
    b.sql("insert into nf_saida_envios (id_nf_saida, status) values (1, 'ERRO'), (1, 'ERRO'), (2, 'ERRO'), (2, 'AUTORIZADA')");
    EXPECT_FALSE(recusaNovaNfSaida(b.conn));
    // The fourth ERRO row brings the refusal. Only two invoices exist, so the 4 in the message
    // counts transmission rows, not distinct invoices, and the later authorisation of invoice 2
    // does not take its errors out of the count.
    b.sql("insert into nf_saida_envios (id_nf_saida, status) values (2, 'ERRO')");
    EXPECT_EQ(recusaNovaNfSaida(b.conn), QStringLiteral("Existem 4 notas com erro, corrija os erros antes de continuar"));

    const auto n = novaNfSaida(QStringLiteral("3"), 7, QDate(2026, 3, 2));
    EXPECT_EQ(n.idUsuario, 7);
    EXPECT_EQ(n.demi, QDate(2026, 3, 2));
    EXPECT_EQ(n.indpres, QStringLiteral("1"));
    EXPECT_EQ(n.modfrete, QStringLiteral("Sem ocorrência de transporte"));
    EXPECT_EQ(n.nvol, QStringLiteral("001/001"));
    EXPECT_EQ(n.modelo, QStringLiteral("55"));
    EXPECT_EQ(n.diferimento, QStringLiteral("SIM"));
    // Only the first argument differs from the call above, so it alone turns diferimento from SIM
    // to NAO.
    EXPECT_EQ(novaNfSaida(QStringLiteral("1"), 7, QDate(2026, 3, 2)).diferimento, QStringLiteral("NAO"));
}

// What the window prints and sends is the authorisation's own row, whatever a database written before its guard holds
// after it (a second authorisation, a later row with the key).
TEST(RegrasNfSaida, TheAuthorisedRowIsTheAuthorisationsNotTheNewest)
{
    Banco b;
    // The rows carry no id of their own, so their order in the text is the order they are written
    // in. For invoice 1 the first AUTORIZADA row, with key AJUSTE and no xml, must be passed over,
    // K1 must be taken, and the later K2 and the ERRO row that repeats key K1 must change nothing.
    b.banco.sql("insert into nf_saida (id_nf_saida, modelo) values (1, '65'), (2, '65');"
                "insert into nf_saida_envios (id_nf_saida, status, chave, xml) values (1, 'ERRO', null, null),"
                " (1, 'AUTORIZADA', 'AJUSTE', null), (1, 'AUTORIZADA', 'K1', '<nfeProc>A</nfeProc>'),"
                " (1, 'AUTORIZADA', 'K2', '<nfeProc>forjada</nfeProc>'), (1, 'ERRO', 'K1', '<forjada/>'), (2, 'ERRO', 'K3', '<x/>')");
    const auto a = envioAutorizado(b.conn, 1);
    // ASSERT ends the test here when no row was found, because the next line dereferences the
    // result.
    ASSERT_TRUE(a);
    // Key and xml are joined so that one comparison proves both come from the same row: the ERRO
    // row also has key K1, but its xml is different.
    EXPECT_EQ(a->chave + u'|' + a->xml, QStringLiteral("K1|<nfeProc>A</nfeProc>"));
    // Invoice 2 has a key and an xml, but on an ERRO row, which is not enough.
    EXPECT_FALSE(envioAutorizado(b.conn, 2));
}

TEST(RegrasNfSaida, EditAndDeleteRefusalsByTransmissionRows)
{
    Banco b;
    // 1 authorised, 2 denied, 3 only an error, 4 one row with no status, 5 authorised once and later a row
    // without status, 6 never sent.
    b.sql("insert into nf_saida (id_nf_saida, modelo) values (1,'55'),(2,'55'),(3,'55'),(4,'55'),(5,'55'),(6,'55')");
    // Invoice 5 gets its row with an empty status after the authorisation, so a check that looked
    // at the latest row alone would wrongly let it be edited.
    b.sql("insert into nf_saida_envios (id_nf_saida, status) values (1,'AUTORIZADA'),(2,'DENEGADA'),(3,'ERRO'),"
          "(4,null),(5,'AUTORIZADA'),(5,'')");
    const QString faturado = QStringLiteral("Esse pedido já foi faturado, não é possivel editar");
    const QString naoDeleta = QStringLiteral("Essa nota não pode ser deletada");
    struct Caso {
        int id;
        std::optional<QString> modificar;
        std::optional<QString> excluir;
    };
    // The two refusals follow different rules. Editing is refused when an AUTORIZADA row exists,
    // so the denied invoice 2 and the failed invoice 3 stay editable. Deleting is refused for all
    // three statuses used here, ERRO included. Invoice 4 behaves like the never sent invoice 6, so
    // a row with a null status does not count as a transmission.
    const Caso casos[] = {
        {1, faturado, naoDeleta}, {2, std::nullopt, naoDeleta}, {3, std::nullopt, naoDeleta},
        {4, std::nullopt, std::nullopt}, {5, faturado, naoDeleta}, {6, std::nullopt, std::nullopt},
    };
    for (const auto& c : casos) {
        // The expectations are shared by all the cases, so the trace adds the invoice id to a
        // failure message.
        SCOPED_TRACE(c.id);
        EXPECT_EQ(recusaModificarNfSaida(b.conn, c.id), c.modificar);
        EXPECT_EQ(recusaExcluirNfSaida(b.conn, c.id), c.excluir);
    }
}

TEST(RegrasNfSaida, DeleteRemovesEveryRowOfThatInvoiceOnly)
{
    Banco b;
    // Invoice 2 is the control: it gets the same rows as invoice 1, and a delete that forgot its
    // filter would show up in its counts.
    b.sql("insert into nf_saida (id_nf_saida, modelo) values (1, '55'), (2, '55')");
    for (const char* tabela : {"nf_saida_itens", "nf_saida_faturas", "nf_saida_devolucao", "nf_saida_pedidos",
                               "nf_saida_modalidades", "nf_saida_envios", "nf_saida_referenciadas"})
        b.sql(QStringLiteral("insert into %1 (id_nf_saida) values (1), (2)").arg(QLatin1String(tabela)).toUtf8().constData());
    // Only invoice 1 has a receivable, so the check must filter by invoice and not just find the
    // table filled.
    b.sql("insert into contas_receber (id_nf_saida) values (1)");
    EXPECT_TRUE(nfSaidaTemContasReceber(b.conn, 1));
    EXPECT_FALSE(nfSaidaTemContasReceber(b.conn, 2));
    excluiNfSaida(b.conn, 1);
    // nf_saida is added to the list here because its own rows were inserted separately above. A
    // table that excluiNfSaida newly has to clear belongs in both lists.
    for (const char* tabela : {"nf_saida_itens", "nf_saida_faturas", "nf_saida_devolucao", "nf_saida_pedidos",
                               "nf_saida_modalidades", "nf_saida_envios", "nf_saida_referenciadas", "nf_saida"}) {
        SCOPED_TRACE(tabela);
        // The text ends after the equals sign so that the id of either invoice can be appended.
        const QString base = QStringLiteral("select count(*) from %1 where id_nf_saida = ").arg(QLatin1String(tabela));
        EXPECT_EQ(b.conn.selectValue(base + QStringLiteral("1")).toLongLong(), 0);
        EXPECT_EQ(b.conn.selectValue(base + QStringLiteral("2")).toLongLong(), 1);
    }
    // The receivables stay: the operator deletes them by hand.
    EXPECT_EQ(b.conta("select count(*) from contas_receber where id_nf_saida = 1"), 1);
}

TEST(RegrasNfSaida, SaveChecksInOrder)
{
    Banco b;
    b.sql("insert into clientes (id_cliente, nome) values (1, 'Ana')");
    b.sql("insert into fornecedores (codigo) values (1)");
    b.sql("insert into pedidos (num_pedido, codigo_cliente) values (10, 1), (20, 1)");
    b.sql("insert into garantias (id_garantia, id_fornecedor) values (7, 1)");
    b.sql("insert into condicaopag (codigo, descricao, parcelas) values (1, 'A vista', 0), (2, '30/60', 2)");
    // Invoice 1 links order 10; order 20 was sold on an authorised NFC-e (invoice 9).
    b.sql("insert into nf_saida (id_nf_saida, modelo, num_pedido) values (1, '55', 10), (2, '55', 20), (3, '55', null),"
          " (9, '65', 20)");
    // Invoice 3 gets no link on purpose: the supplier case and the case without orders both depend
    // on that.
    b.sql("insert into nf_saida_pedidos (id_nf_saida, num_pedido) values (1, 10), (2, 20)");
    // Invoice 9 failed once before it was authorised, so the NFC-e check has to find the
    // authorisation among several rows.
    b.sql("insert into nf_saida_envios (id_nf_saida, status) values (9, 'ERRO'), (9, 'AUTORIZADA')");

    // A record that passes every check. Each case below spoils a copy of it in one respect, so the
    // refusal can be traced to that change.
    GravacaoNfSaida base;
    base.idNfSaida = 1;
    base.tipoCombo = base.tipoFaturamento = QStringLiteral("CLIENTE");
    base.pedido = QStringLiteral("10");
    base.numPedido = 10;
    base.natop = QStringLiteral("5102");
    base.temModalidade = base.temCondicao = true;
    // Saved and new condition are equal, which keeps the warning about differing conditions out of
    // the whole loop.
    base.condicaoSalva = base.condicaoNova = 2;

    struct Caso {
        const char* nome;
        std::function<void(GravacaoNfSaida&)> muda;
        std::optional<QString> recusa;
        // Expected true where the order text itself is at fault, that is empty or not found, and
        // false for the other refusals.
        bool focaPedido;
    };
    // A single blank counts as an empty order. The unknown order changes only the text to 99 and
    // leaves numPedido at 10, so the look-up goes by the text. With FORNECEDOR the text is a
    // warranty number: 10 exists in pedidos but garantias holds only 7, hence not found. A missing
    // payment condition gives the modalidade message even though temModalidade is still true.
    const Caso casos[] = {
        {"valid", [](GravacaoNfSaida&) {}, std::nullopt, false},
        {"empty order", [](GravacaoNfSaida& g) { g.pedido = QStringLiteral(" "); },
         QStringLiteral("Número do pedido não pode ser vazio"), true},
        {"order of an authorised NFC-e",
         [](GravacaoNfSaida& g) { g.idNfSaida = 2; g.pedido = QStringLiteral("20"); g.numPedido = 20; },
         QStringLiteral("Este pedido gerou NFC-e\r\n\r\nA NF-e Referenciada precisa ter o \"CFOP 5.929 ou 6.929\""), false},
        {"order of an authorised NFC-e, CFOP 6929",
         [](GravacaoNfSaida& g) { g.idNfSaida = 2; g.pedido = QStringLiteral("20"); g.numPedido = 20; g.natop = QStringLiteral("6929"); },
         std::nullopt, false},
        {"unknown order", [](GravacaoNfSaida& g) { g.pedido = QStringLiteral("99"); },
         QStringLiteral("Pedido não encontrado"), true},
        {"warranty as an order", [](GravacaoNfSaida& g) { g.tipoCombo = QStringLiteral("FORNECEDOR"); g.pedido = QStringLiteral("10"); },
         QStringLiteral("Pedido não encontrado"), true},
        {"warranty",
         [](GravacaoNfSaida& g) {
             // Invoice 3 has no linked order, yet a supplier invoice passes with warranty 7. The
             // next case uses the same invoice as a customer one and is refused.
             g.idNfSaida = 3;
             g.tipoCombo = g.tipoFaturamento = QStringLiteral("FORNECEDOR");
             g.pedido = QStringLiteral("7");
             g.numPedido = 0;
         },
         std::nullopt, false},
        {"customer invoice without orders", [](GravacaoNfSaida& g) { g.idNfSaida = 3; },
         QStringLiteral("Adicione pelo menos um pedido para gravar a preparação"), false},
        {"plate without state", [](GravacaoNfSaida& g) { g.placa = QStringLiteral("ABC1D23"); },
         QStringLiteral("Campo UF do veículo obrigatório"), false},
        {"no payment condition", [](GravacaoNfSaida& g) { g.temCondicao = false; },
         QStringLiteral("Campo modalidade obrigatório"), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // A fresh copy for each case, so that no change leaks into the next one.
        GravacaoNfSaida g = base;
        c.muda(g);
        const auto r = verificaGravacaoNfSaida(b.conn, g);
        EXPECT_EQ(r.recusa, c.recusa);
        EXPECT_EQ(r.focaPedido, c.focaPedido);
        EXPECT_FALSE(r.aviso);
    }
    // From instalments to cash: a warning, and saving goes on; the other way round says nothing.
    GravacaoNfSaida g = base;
    // Condition 2 has 2 parcelas and condition 1 has 0, so this goes from instalments to cash.
    g.condicaoNova = 1;
    auto r = verificaGravacaoNfSaida(b.conn, g);
    // A warning comes back in aviso with recusa left empty, so a caller has to look at both.
    EXPECT_FALSE(r.recusa);
    EXPECT_EQ(r.aviso, QStringLiteral("Pedido e nota com condições diferente, é preciso deletar o contas a receber manualmente"));
    // The same two conditions swapped, from 0 parcelas to 2: the conditions still differ, but no
    // warning is due.
    g.condicaoSalva = 1;
    g.condicaoNova = 2;
    EXPECT_FALSE(verificaGravacaoNfSaida(b.conn, g).aviso);
}
