// The tool's work on the local database: rights completed and changed in bulk, the grid layouts, the
// table clean-up, and the company row's checks and save (which the main program then reads again).
#include "conf-tool/AcessosUsuarios.h"
#include "conf-tool/EmpresaRegras.h"
#include "conf-tool/LayoutsTelas.h"
#include "conf-tool/LimpezaTabelas.h"
#include "conf-tool/tests/BancoConf.h"
#include "platform/db/DbError.h"
#include "shell/Tdmgeral.h"

#include <gtest/gtest.h>

using namespace kiv::conf_tool;
using kiv::conf_tool::testing::BancoConf;

namespace {

// Sets up a catalogue of three codes and three users: 1 and 2 are the ones acted upon, 9 is the
// one acting. The functions under test run on `b.conn`, logged in as user 9, while `b.sql`,
// `b.usuario` and `b.acesso` write as the superuser. Googletest builds a new fixture object for
// each test, so `b` starts over with its own database.
class AcessosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The codes already in the table go first, because the tests compare exact row counts and
        // whole row lists that must come from these three codes alone.
        b.sql(QStringLiteral("delete from programas;"
                             "insert into programas (codigo, descricao) values ('A0100', 'CLIENTES'), ('B0100', 'PEDIDOS'),"
                             " ('C0100', 'CAIXA')"));
        b.usuario(1, QStringLiteral("ADMIN"), QStringLiteral("x"));
        b.usuario(2, QStringLiteral("ANA"), QStringLiteral("x"));
        // The tool's session, logged in with the database as a user who may change users and rights and give the
        // supervisor right on these codes.
        b.usuario(9, QStringLiteral("CHEFE"), QStringLiteral("chefe"));
        // Z9999 is granted although the catalogue lacks it: the tests give user 1 a row with that
        // code, and `habilitaTodos`, running as user 9, has to remove it.
        for (const char* codigo : {"Y5040", "A0100", "B0100", "C0100", "Z9999"})
            b.acesso(9, QString::fromLatin1(codigo), QStringLiteral("SIM"), QStringLiteral("SIM"));
        // This logs in `b.conn`, not the data module's connection that `BancoConf::entra` uses. A
        // failed ASSERT in SetUp keeps the test body from running, so a refused login shows here
        // and not as a string of odd row differences.
        ASSERT_EQ(kiv::shell::entraNoServidor(*b.conn, 9, QStringLiteral("chefe")), kiv::shell::RespostaDireitos::Liberado);
    }
    // "codigo:acesso/master" of the user's rows, by code
    QString linhas(int id)
    {
        // Sorting by code makes the result a fixed string to compare. After the colon come acesso,
        // inclui, exclui, altera and master, in that order; a user without rows gives an empty
        // string.
        const auto r = b.conn->exec(QStringLiteral("select programa, acesso, inclui, exclui, altera, master from acesso "
                                                   "where usuarioid = :id order by programa"),
                                    {{QStringLiteral("id"), id}}, kiv::platform::db::Repeat::Never);
        QStringList out;
        for (int i = 0; i < r.rows(); ++i)
            out << r.text(i, 0) + u':' + r.text(i, 1) + u'/' + r.text(i, 2) + u'/' + r.text(i, 3) + u'/' + r.text(i, 4)
                       + u'/' + r.text(i, 5);
        return out.join(u' ');
    }
    BancoConf b {QStringLiteral("conf_acessos")};
};

TEST_F(AcessosTest, SavingOrShowingAUserGrantsNothing)
{
    // The return value is the number of rows added: user 2 has none and the catalogue has three
    // codes, so 3. The rows come with NAO in all five columns.
    EXPECT_EQ(completaAcessosGravacao(*b.conn, 2), 3);
    EXPECT_EQ(linhas(2), QStringLiteral("A0100:NAO/NAO/NAO/NAO/NAO B0100:NAO/NAO/NAO/NAO/NAO C0100:NAO/NAO/NAO/NAO/NAO"));
    // a code added later gets its row, with no right, at the next save
    b.sql(QStringLiteral("insert into programas (codigo, descricao) values ('D0100', 'NOVO')"));
    // Now just D0100 lacks a row, so 1. That makes four rows for four codes, and showing the user
    // right after adds 0.
    EXPECT_EQ(completaAcessosGravacao(*b.conn, 2), 1);
    EXPECT_EQ(completaAcessosExibicao(*b.conn, 2), 0);

    // as many rows as codes, one of a code no longer there: showing adds nothing
    b.acesso(1, QStringLiteral("A0100"), QStringLiteral("SIM"));
    b.acesso(1, QStringLiteral("B0100"), QStringLiteral("SIM"));
    b.acesso(1, QStringLiteral("C0100"), QStringLiteral("SIM"));
    // User 1 now has four rows (A0100, B0100, C0100, Z9999) against four codes (A0100 to D0100).
    // The totals agree although D0100 has no row, which is the case where showing and saving must
    // differ: 0 rows added by the first, 1 by the second.
    b.acesso(1, QStringLiteral("Z9999"), QStringLiteral("SIM"));
    EXPECT_EQ(completaAcessosExibicao(*b.conn, 1), 0);
    EXPECT_EQ(completaAcessosGravacao(*b.conn, 1), 1) << "saving fills the missing code";
}

TEST_F(AcessosTest, BulkChangesAndTheCopyNeverHandOnTheMasterRight)
{
    // User 1 starts with the master right on A0100, one row for a code outside the catalogue, and
    // no row for B0100 or C0100. Enabling everything must therefore keep, drop and create rows in
    // a single call.
    b.acesso(1, QStringLiteral("A0100"), QStringLiteral("SIM"), QStringLiteral("SIM"));
    b.acesso(1, QStringLiteral("Z9999"), QStringLiteral("SIM"));
    habilitaTodos(*b.conn, 1);
    EXPECT_EQ(linhas(1), QStringLiteral("A0100:SIM/SIM/SIM/SIM/SIM B0100:SIM/SIM/SIM/SIM/NAO C0100:SIM/SIM/SIM/SIM/NAO"))
        << "the master right stays with the code that had it; a code gone from the catalogue goes";

    // ANA copies ADMIN: the four rights, never the master
    (void)completaAcessosGravacao(*b.conn, 2);
    // Each row of user 2 is prepared for one rule of the copy. C0100 has a master right of his own
    // that must survive; B0100 has a right that must go, since the source no longer has that row;
    // A0100 has nothing, while the source holds it with master.
    b.sql(QStringLiteral("update acesso set master = 'SIM' where usuarioid = 2 and programa = 'C0100'"));
    b.sql(QStringLiteral("delete from acesso where usuarioid = 1 and programa = 'B0100'"));
    b.sql(QStringLiteral("update acesso set acesso = 'SIM' where usuarioid = 2 and programa = 'B0100'"));
    // The user who receives the rights comes first, the source second. A0100 arrives as four SIM
    // with master still NAO, although the source's master there is SIM.
    copiaAcessos(*b.conn, 2, 1);
    EXPECT_EQ(linhas(2), QStringLiteral("A0100:SIM/SIM/SIM/SIM/NAO B0100:NAO/NAO/NAO/NAO/NAO C0100:SIM/SIM/SIM/SIM/SIM"))
        << "a code the source lacks is left with nothing; ANA's own master stays";

    // Unlike the copy, disabling takes the master right too: C0100 had SIM in all five columns and
    // ends with NAO in all five.
    desabilitaTodos(*b.conn, 2);
    EXPECT_EQ(linhas(2), QStringLiteral("A0100:NAO/NAO/NAO/NAO/NAO B0100:NAO/NAO/NAO/NAO/NAO C0100:NAO/NAO/NAO/NAO/NAO"));
}

TEST_F(AcessosTest, AdminIsNeverDeletedAndAUserGoesWithHisRows)
{
    (void)completaAcessosGravacao(*b.conn, 1);
    (void)completaAcessosGravacao(*b.conn, 2);
    // A refused deletion is reported by false, not by an exception, and leaves both the user and
    // his three right rows in place, as the counts below check.
    EXPECT_FALSE(excluiUsuario(*b.conn, 1, QStringLiteral("ADMIN")));
    EXPECT_TRUE(excluiUsuario(*b.conn, 2, QStringLiteral("ANA")));
    // The count is limited to ids 1 and 2 because user 9, whose session does the deleting, is in
    // the table as well.
    EXPECT_EQ(b.value(QStringLiteral("select count(*) from usuarios where idusuario in (1, 2)")), QStringLiteral("1"));
    EXPECT_EQ(b.value(QStringLiteral("select count(*) from acesso where usuarioid = 2")), QStringLiteral("0"));
    EXPECT_EQ(b.value(QStringLiteral("select count(*) from acesso where usuarioid = 1")), QStringLiteral("3"));

    // An empty result means the password is accepted. Two empty entries match each other, so they
    // get past the comparison and are refused as missing instead. With false as the first
    // argument, the differing second entry is ignored.
    EXPECT_EQ(confereSenhaUsuario(true, QStringLiteral("A"), QStringLiteral("B")), QStringLiteral("As senhas não conferem!"));
    EXPECT_EQ(confereSenhaUsuario(true, QString(), QString()), QStringLiteral("Informe a senha do usuário"));
    EXPECT_EQ(confereSenhaUsuario(false, QStringLiteral("A"), QString()), QString()) << "a change needs no repetition";
}

// Layout tests over the `telas` table, where each row places one field of one grid. No user logs
// in here: `b.conn` works with just the program's own login.
class LayoutsTest : public ::testing::Test {
protected:
    // Gives a grid as "campo@posicao" pairs in the order `linhasTela` returns them, so one
    // comparison checks both the order and the stored positions.
    QString colunas(const QString& grade)
    {
        QStringList out;
        for (const LinhaTela& l : linhasTela(*b.conn, grade))
            out << QStringLiteral("%1@%2").arg(l.campo).arg(l.posicao);
        return out.join(u' ');
    }
    BancoConf b {QStringLiteral("conf_layouts")};
};

TEST_F(LayoutsTest, AddingNumbersAfterTheRowsThereAndOnlyTheCustomersHaveADefault)
{
    b.sql(QStringLiteral("delete from telas"));
    // On an empty grid the numbering starts at 0. The second call goes on from the last row there,
    // so b gets 1 and c gets 2.
    adicionaCampos(*b.conn, u"FORNECEDORES", {QStringLiteral("a")});
    adicionaCampos(*b.conn, u"FORNECEDORES", {QStringLiteral("b"), QStringLiteral("c")});
    EXPECT_EQ(colunas(QStringLiteral("FORNECEDORES")), QStringLiteral("a@0 b@1 c@2"));
    // If the lowest and the highest `ok` are both SIM, no other value lies between them. The
    // filter counts rows whose display name equals the field name, so a count of 3 shows that
    // added fields start out with their own name as label.
    EXPECT_EQ(b.value(QStringLiteral("select min(ok) || max(ok) || count(*) from telas where tabela = 'FORNECEDORES' "
                                     "and campo_exibicao = campo")),
              QStringLiteral("SIMSIM3"));

    layoutPadrao(*b.conn, u"PRODUTOS");
    EXPECT_EQ(colunas(QStringLiteral("PRODUTOS")), QString());
    // The x row is there to be replaced: applying the default clears what the grid had, so x is
    // missing from the list below. Position 2 is unused in the default, so positions are not
    // always consecutive.
    adicionaCampos(*b.conn, u"CLIENTES", {QStringLiteral("x")});
    layoutPadrao(*b.conn, u"CLIENTES");
    EXPECT_EQ(colunas(QStringLiteral("CLIENTES")),
              QStringLiteral("nome@0 fantasia@1 endereco@3 cidade@4 uf@5 telefone@6 cpf@7 cgc@8 vendedor@9 segmento@10"));
    EXPECT_EQ(b.value(QStringLiteral("select campo_exibicao || largura from telas where tabela = 'CLIENTES' and campo = 'telefone'")),
              QStringLiteral("Telefone120"));
    EXPECT_EQ(colunas(QStringLiteral("FORNECEDORES")), QStringLiteral("a@0 b@1 c@2")) << "other grids keep theirs";
}

TEST_F(LayoutsTest, UpAndDownMoveByOnePositionEvenWhenPositionsHaveGaps)
{
    // The ids are set by hand because `sobe` and `desce` take the row's id, not its position. The
    // gap between 0 and 5 is there to tell a step of one from a swap of positions.
    b.sql(QStringLiteral("delete from telas;"
                         "insert into telas (id_tela, tabela, campo, posicao) values (1, 'G', 'a', 0), (2, 'G', 'b', 5), "
                         "(3, 'G', 'c', 6)"));
    sobe(*b.conn, u"G", 1);   // the first has no "up"
    desce(*b.conn, u"G", 3);  // the last has no "down"
    EXPECT_EQ(colunas(QStringLiteral("G")), QStringLiteral("a@0 b@5 c@6"));
    // Row b goes from 5 to 4 and its neighbour above from 0 to 1. Each moves by one towards the
    // other, so across a gap the order on screen stays the same after one step.
    sobe(*b.conn, u"G", 2);
    EXPECT_EQ(colunas(QStringLiteral("G")), QStringLiteral("a@1 b@4 c@6"));
    // Row b goes from 4 to 5 while c goes from 6 to 5, so they meet. Code that reads positions
    // can't take them as unique within a grid.
    desce(*b.conn, u"G", 2);
    EXPECT_EQ(colunas(QStringLiteral("G")), QStringLiteral("a@1 b@5 c@5")) << "two rows may end on one position";
}

TEST_F(LayoutsTest, TheCounterItemsAndTheCustomersOfferEveryFieldOfTheirSource)
{
    const QStringList campos = camposFonte(*b.conn, u"ATENDIMENTO_ITENS");
    for (const char* c : {"num_pedido", "codigo_produto", "descricao", "id_produto", "inf_adicionais"})
        EXPECT_TRUE(campos.contains(QString::fromLatin1(c))) << c;
    // The exact count also catches a field that was added to or lost from the source without being
    // named in the loop above.
    EXPECT_EQ(campos.size(), 17);
    // the customers keep the customer's default price beside his limit
    const QStringList clientes = camposFonte(*b.conn, u"CLIENTES");
    EXPECT_TRUE(clientes.contains(QStringLiteral("preco_padrao")));
    EXPECT_TRUE(clientes.contains(QStringLiteral("limite")));
}

class LimpezaTest : public ::testing::Test {
protected:
    // Turns checkbox names into indexes of `gruposLimpeza()`, the form `planejaLimpeza` takes, so
    // the tests don't depend on the order of the groups. A name that matches no group adds nothing
    // and raises no error here.
    QList<int> grupos(std::initializer_list<const char*> caixas)
    {
        QList<int> out;
        const auto todos = gruposLimpeza();
        for (const char* c : caixas)
            for (int i = 0; i < int(todos.size()); ++i)
                if (todos[size_t(i)].caixa == QString::fromLatin1(c))
                    out << i;
        return out;
    }
    BancoConf b {QStringLiteral("conf_limpeza")};
};

TEST_F(LimpezaTest, TheConfirmationNamesEveryTableTheReferencesReach)
{
    // Builds a chain of references: etiqueta points to produtos, and etiqueta_linha points to
    // etiqueta. The last is reached only through the middle one, so a plan that looked one step
    // ahead would miss it. The comissao_serv row is the control that must survive.
    b.sql(QStringLiteral("create table etiqueta (id integer primary key, id_produto integer references produtos (id_produto));"
                         "create table etiqueta_linha (id integer references etiqueta (id));"
                         "insert into produtos (id_produto, descricao) values (1, 'P');"
                         "insert into etiqueta values (1, 1); insert into etiqueta_linha values (1);"
                         "insert into comissao_prod (id_comissao_prod, descricao) values (1, 'C');"
                         "insert into comissao_serv (id_comissao_serv) values (1)"));
    const PlanoLimpeza plano = planejaLimpeza(*b.conn, grupos({"chkProdutos", "chkComissaoProduto", "chkMensagemOS",
                                                               "chkMsggarantiaos", "chkConecao_loja", "chkZera_Estoque"}));
    // The list comparison checks order as well as content. Tables reached through references are
    // not mixed in here; they are reported apart in `alcancadas`.
    EXPECT_EQ(plano.tabelas, (QStringList {QStringLiteral("msggarantiaos"), QStringLiteral("estoque"),
                                           QStringLiteral("produtos_imagem"), QStringLiteral("produtos"),
                                           QStringLiteral("comissao_prod_faixas"), QStringLiteral("comissao_prod"),
                                           QStringLiteral("comissao_produto")}));
    EXPECT_EQ(plano.alcancadas, (QStringList {QStringLiteral("etiqueta"), QStringLiteral("etiqueta_linha")}));
    // A ticked table that the database lacks is reported in the plan instead of making it fail,
    // and the confirmation text still names it.
    EXPECT_TRUE(plano.ausentes.contains(QStringLiteral("loja_virtual")));
    // Zeroing the stock is an UPDATE, so it travels in `comandos` beside the list of tables to
    // empty.
    EXPECT_EQ(plano.comandos, QStringList {QStringLiteral("UPDATE estoque SET estoque = 0")});
    for (const char* t : {"produtos", "etiqueta", "etiqueta_linha", "loja_virtual"})
        EXPECT_TRUE(plano.confirmacao().contains(QString::fromLatin1(t))) << t;

    executaLimpeza(*b.conn, plano);
    for (const char* t : {"produtos", "etiqueta", "etiqueta_linha", "comissao_prod"})
        EXPECT_EQ(b.value(QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(t))), QStringLiteral("0")) << t;
    EXPECT_EQ(b.value(QStringLiteral("select count(*) from comissao_serv")), QStringLiteral("1"))
        << "the service commissions are another box";
}

TEST_F(LimpezaTest, AFailureAnywhereUndoesTheWholeClickAndNothingUnconfirmedIsEmptied)
{
    // The trigger fires for each deleted row, so itens_garantia needs at least one row for the
    // failure to happen. The two telas rows are there to show whether the other ticked group was
    // undone with it.
    b.sql(QStringLiteral("insert into telas (tabela, campo) values ('A', 'a'), ('A', 'b');"
                         "insert into itens_garantia (id_garantia) values (1);"
                         "create function recusa() returns trigger language plpgsql as $$ begin raise exception 'sem apagar'; end $$;"
                         "create trigger recusa before delete on itens_garantia for each row execute function recusa()"));
    const PlanoLimpeza plano = planejaLimpeza(*b.conn, grupos({"chkTelasAJuda", "chkGarantias_Devolucao"}));
    EXPECT_THROW(executaLimpeza(*b.conn, plano), kiv::platform::db::DbError);
    EXPECT_EQ(b.value(QStringLiteral("select count(*) from telas")), QStringLiteral("2")) << "rolled back";

    // a reference made after the confirmation stops the emptying instead of reaching a table nobody confirmed
    b.sql(QStringLiteral("drop trigger recusa on itens_garantia"));
    // A plan is a snapshot of the references at the time it is made. This one is made before
    // guardada exists, so it cannot list that table, and running it must fail while guardada keeps
    // its row.
    const PlanoLimpeza soTelas = planejaLimpeza(*b.conn, grupos({"chkTelasAJuda"}));
    b.sql(QStringLiteral("create table guardada (id_tela integer references telas (id_tela)); insert into guardada select min(id_tela) from telas"));
    EXPECT_THROW(executaLimpeza(*b.conn, soTelas), kiv::platform::db::DbError);
    EXPECT_EQ(b.value(QStringLiteral("select count(*) from guardada")), QStringLiteral("1"));
    b.sql(QStringLiteral("drop table guardada"));

    // With guardada dropped, a new plan empties telas. Its id sequence restarts too, so the next
    // row inserted gets id 1.
    executaLimpeza(*b.conn, planejaLimpeza(*b.conn, grupos({"chkTelasAJuda"})));
    b.sql(QStringLiteral("insert into telas (tabela, campo) values ('B', 'b')"));
    EXPECT_EQ(b.value(QStringLiteral("select id_tela from telas")), QStringLiteral("1")) << "the numbering starts again";

    EXPECT_TRUE(planejaLimpeza(*b.conn, {}).vazio());
    // The check is that this doesn't throw: an empty plan is valid input and callers need not test
    // `vazio()` first.
    executaLimpeza(*b.conn, planejaLimpeza(*b.conn, {}));   // nothing ticked: an empty transaction
}

TEST_F(LimpezaTest, OrderNumbersRestartAtAWholeNumberOnly)
{
    EXPECT_FALSE(numeroPedido(QStringLiteral("abc")));
    EXPECT_FALSE(numeroPedido(QStringLiteral("5.5")));
    // Spaces around the number are accepted; letters and fractions give an empty optional, so test
    // it before dereferencing, as done here.
    ASSERT_TRUE(numeroPedido(QStringLiteral(" 500 ")));
    EXPECT_EQ(alteraNumeracaoPedidos(*b.conn, *numeroPedido(QStringLiteral("500"))), QString());
    // The number given is the next one handed out, not the last one used: after setting 500, the
    // sequence returns 500 and not 501.
    EXPECT_EQ(b.value(QStringLiteral("select nextval('pedidos_num_pedido_seq')")), QStringLiteral("500"));
}

TEST_F(LimpezaTest, AnOrderNumberAtOrBelowTheHighestOrderIsRefusedAndTheNumberingStays)
{
    // `setval` with two arguments marks 700 as already used, so the next value is 701. The rows
    // 120 and 700 make 700 the highest order.
    b.sql(QStringLiteral("select setval('pedidos_num_pedido_seq', 700)"));
    b.sql(QStringLiteral("insert into pedidos (num_pedido) values (120), (700)"));
    struct Caso {
        qint64 numero;
        bool aceito;
    } casos[] = {{0, false}, {-5, false}, {120, false}, {699, false}, {700, false}, {qint64(1) << 40, false}, {701, true}};
    // 699 is free but below the highest order, so it is refused like 120 and 700. 0 and -5 are not
    // positive, and 2 to the 40th is far beyond a 32-bit integer. The accepted 701 comes last,
    // after each refusal has had its chance to disturb the numbering.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        const QString recusa = alteraNumeracaoPedidos(*b.conn, c.numero);
        EXPECT_EQ(recusa.isEmpty(), c.aceito) << recusa.toStdString();
        // The refusals for 120, 699 and 700 must tell the user the highest order number, 700.
        // Zero, negative and huge numbers are left out of this check on the wording.
        if (!c.aceito && c.numero > 0 && c.numero < 1000) {
            EXPECT_TRUE(recusa.contains(QStringLiteral("700"))) << recusa.toStdString();
        }
    }
    EXPECT_EQ(b.value(QStringLiteral("select nextval('pedidos_num_pedido_seq')")), QStringLiteral("701"));
    // Refusals must also end the transaction; one left open would carry over to the next
    // statements on this connection.
    EXPECT_FALSE(b.conn->inTransaction());
}

class EmpresaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The row passes every check of the save as it stands, so each case needs to change just
        // the columns it is about. Payment method 1, condition 1 and product 7 exist; the cases
        // use 9 as a code that does not.
        b.sql(QStringLiteral("insert into modalidadepag (codigo, descricao, ativo) values (1, 'DINHEIRO', 'SIM');"
                             "insert into condicaopag (codigo, descricao, ativo) values (1, 'A VISTA', 'SIM');"
                             "insert into produtos (id_produto, descricao) values (7, 'TAXA');"
                             "insert into empresa (razaosocial, geratitapgvenda, exige_condicao, taxa, taxa_id_produto,"
                             " modalidade_pagamento_default, vende_sem_estoque, permite_mesmo_produto, condicao_pagamento_default)"
                             " values ('LOJA', 'NÃO', 'SIM', 'NAO', null, 1, 'SIM', 'SIM', 1)"));
        // Opened after the insert so that it finds the row. The id is read back because the
        // database assigns it.
        auto& q = b.dm->qryEmpresa;
        q.open();
        id = q.fieldByName(QStringLiteral("id_empresa")).asInteger();
    }
    BancoConf b {QStringLiteral("conf_empresa")};
    int id = 0;
};

TEST_F(EmpresaTest, SaveChecksRunInOrderAndTheFirstThatFailsSpeaks)
{
    auto& q = b.dm->qryEmpresa;
    // `valores` are the columns changed on top of the good row, and `mensagem` is the exact
    // refusal expected, with an empty one meaning the save may go on.
    struct Caso {
        const char* nome;
        std::initializer_list<std::pair<const char*, QVariant>> valores;
        const char* mensagem;
    };
    // The second case breaks two rules at once, the card title and the missing payment method, and
    // expects the first message. That fixes the order of the checks. Null and 0 both count as a
    // payment method left blank, while 9 is filled in but unknown, which has its own message.
    const Caso casos[] = {
        {"tudo certo", {}, ""},
        {"título do cartão sem condição, antes de tudo",
         {{"geratitapgvenda", QStringLiteral("SIM")}, {"exige_condicao", QStringLiteral("NAO")},
          {"modalidade_pagamento_default", QVariant()}},
         "Se parâmetro de \"gerar títulos na venda\" for SIM parâmetro \"exíge condição\" também precisa ser SIM"},
        {"taxa sem produto", {{"taxa", QStringLiteral("SIM")}}, "Produto não vinculado para taxa de serviços"},
        {"taxa com produto que existe", {{"taxa", QStringLiteral("SIM")}, {"taxa_id_produto", 7}}, ""},
        {"modalidade vazia", {{"modalidade_pagamento_default", QVariant()}}, "Campo modalidade de pagamento obrigatório"},
        {"modalidade zero", {{"modalidade_pagamento_default", 0}}, "Campo modalidade de pagamento obrigatório"},
        {"mesmo produto sem estoque",
         {{"vende_sem_estoque", QStringLiteral("NAO")}, {"permite_mesmo_produto", QStringLiteral("SIM")}},
         "Não pode permitir mesmo produto no pedido se não puder vender sem estoque"},
        {"modalidade que não existe mais", {{"modalidade_pagamento_default", 9}}, "Modalidade de pagamento inválida"},
        {"condição vazia", {{"condicao_pagamento_default", 0}}, "Campo condição de pagamento obrigatório"},
        {"condição que não existe", {{"condicao_pagamento_default", 9}}, "Condição de pagamento inválida"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        q.edit();
        for (const auto& [coluna, valor] : c.valores)
            q.fieldByName(QString::fromLatin1(coluna)).setValue(valor);
        // The check reads the values being edited in `q`, before anything is written to the
        // database.
        EXPECT_EQ(confereGravacaoEmpresa(*b.conn, q), QString::fromUtf8(c.mensagem));
        // Drops the edit, so the next case starts again from the good row and not from this one's
        // values.
        q.cancel();
    }
}

TEST_F(EmpresaTest, ASaveOverAnotherStationsSaveIsRefusedAndTheMainProgramReadsTheNewRow)
{
    // the main program, logged in, on the same database
    kiv::shell::ShellHooks ganchos;
    // Empty hooks let the main program's module run without windows and without ending the test
    // process. They and `separado` are declared before `programa`, so they are destroyed after it.
    ganchos.showMessage = [](const QString&) {};
    ganchos.exibe_alerta = [](const QString&, const QString&) {};
    ganchos.terminate = [] {};
    kiv::shell::TDMSeparado separado;
    kiv::shell::Tdmgeral programa(separado, ganchos, b.dir.path());
    programa.DataModuleCreate();
    // Opening the row gives the module something to compare with, so the first look must report no
    // change.
    programa.qryEmpresa.open();
    EXPECT_FALSE(programa.releEmpresaSeMudou()) << "nothing changed yet";

    auto& q = b.dm->qryEmpresa;
    // The version is taken before the edit starts. The update below changes the row after that, so
    // the save finds another version, returns a message and leaves `fantasia` empty in the
    // database.
    const QString versao = versaoEmpresa(*b.conn, id);
    q.edit();
    q.fieldByName(QStringLiteral("fantasia")).setAsString(QStringLiteral("NOVA"));
    b.sql(QStringLiteral("update empresa set cidade = 'OUTRA'"));   // another station saved meanwhile
    EXPECT_FALSE(gravaEmpresa(b.dm->con1_config, q, versao).isEmpty());
    EXPECT_EQ(b.value(QStringLiteral("select coalesce(fantasia, '') from empresa")), QString());
    // After a refusal the edit is still pending, and it has to be dropped before the next one
    // starts.
    q.cancel();

    q.edit();
    q.fieldByName(QStringLiteral("fantasia")).setAsString(QStringLiteral("NOVA"));
    // This time the version is read just before the save, so it matches. The result NOVAOUTRA
    // shows that writing `fantasia` left the other station's `cidade` as it was.
    EXPECT_EQ(gravaEmpresa(b.dm->con1_config, q, versaoEmpresa(*b.conn, id)), QString());
    EXPECT_EQ(b.value(QStringLiteral("select fantasia || cidade from empresa")), QStringLiteral("NOVAOUTRA"));

    // The first call sees the new version, reads the row again and returns true. The call after it
    // returns false, since the change has by then been taken in.
    EXPECT_TRUE(programa.releEmpresaSeMudou());
    EXPECT_EQ(programa.qryEmpresa.fieldByName(QStringLiteral("fantasia")).asString(), QStringLiteral("NOVA"));
    EXPECT_FALSE(programa.releEmpresaSeMudou());
    // the timer's fifth tick is where it looks
    b.sql(QStringLiteral("update empresa set fantasia = 'DE NOVO'"));
    // Starting from 3, the first tick is the fourth and leaves the old name in place; the second
    // tick is the fifth and reads the row again.
    programa.setContador(3);
    programa.tmr1Timer();
    EXPECT_EQ(programa.qryEmpresa.fieldByName(QStringLiteral("fantasia")).asString(), QStringLiteral("NOVA"));
    programa.tmr1Timer();
    EXPECT_EQ(programa.qryEmpresa.fieldByName(QStringLiteral("fantasia")).asString(), QStringLiteral("DE NOVO"));
}

} // namespace
