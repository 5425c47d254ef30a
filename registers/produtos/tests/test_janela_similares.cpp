// The similar-items window reached through the program's registry: linking marked products,
// unregistered codes, deleting one direction, and the merge with its refusals and result.
#include "platform/ui/Edit.h"
#include "registers/produtos/ui/TfrmConversoes.h"
#include "registers/produtos/tests/JanelasProdutosTeste.h"

#include <QComboBox>
#include <QLabel>

using namespace kiv::registers::produtos;
using namespace kiv::registers::produtos::ui;
using kiv::platform::ui::DialogButton;

namespace {

// A fixture that opens the window on a small seeded database, with product 1 of brand 1 as the
// main product. The tests call the window's handlers directly, then compare the recorded alerts
// and the rows left in the tables.
class SimilaresJanela : public kiv::registers::produtos::testing::JanelasProdutosTeste {
protected:
    void SetUp() override
    {
        abreJanelas(QStringLiteral("similares_janela"));
        // Five products give six stock rows, because product 4 has a row for brand 2 and one for
        // brand 3. Its barcode hangs on brand 2 and its movement on brand 3, so the merge must
        // carry both across. Product 5 shares brand 1 with the main product, which the merge
        // refuses.
        sql("insert into marca (codigo, marca, ativo) values (1, 'ACME', 'SIM'), (2, 'BETA', 'SIM'), (3, 'GAMA', 'SIM');"
            "insert into produtos (id_produto, codigo_produto, descricao) values (1, 'P1', 'PARAFUSO PRINCIPAL'),"
            " (2, 'A2', 'PARAFUSO A'), (3, 'B3', 'PARAFUSO B'), (4, 'X4', 'PARAFUSO DUPLICADO'),"
            " (5, 'Y5', 'PARAFUSO MESMA MARCA');"
            "insert into estoque (codigo, codigo_marca, ativo, estoque) values (1, 1, 'SIM', 1), (2, 2, 'SIM', 1),"
            " (3, 3, 'SIM', 1), (4, 2, 'SIM', 4), (4, 3, 'SIM', 5), (5, 1, 'SIM', 1);"
            "insert into produtos_codigo_barras (id_produto, id_marca, codigo_barras) values (4, 2, '7894');"
            "insert into estoque_movimentacao (id_produto, codigo_marca, qtde, tipo_dcto, codigo_movimento_estoque)"
            " values (4, 3, 5, 'CI', '4890')");
        w = janela<TfrmConversoes>("TfrmConversoes");
        // A fatal failure here keeps the test body from running with a null window.
        ASSERT_NE(w, nullptr);
        // The two labels tell the window which product and brand is the main one. They are filled
        // before FormShow, and the main code and brand name can be read right after it.
        w->lblid_produto->setText(QStringLiteral("1"));
        w->lblid_marca->setText(QStringLiteral("1"));
        w->FormShow();
        // Dialogs recorded while opening are dropped, so each test sees only its own.
        dialogs.clear();
    }
    void TearDown() override { fechaJanelas(); }

    void pesquisa(const char* descricao)
    {
        w->edtDescricao->setText(QString::fromLatin1(descricao));
        w->btn1Click();
    }
    // Clicks the result row of one product and brand, which toggles its mark: a second call on the
    // same row takes the mark off again. The search must have run first. A failed ASSERT leaves
    // this helper only, not the calling test.
    void marca(int produto, int marca)
    {
        ASSERT_TRUE(w->cdsPesquisa.locate(QStringLiteral("id_produto;id_marca"), QVariantList{produto, marca}));
        w->dbgrd2CellClick();
    }
    // Returns the links as "from>to" in a fixed order, such as "1>2 2>1". An unregistered code has
    // no product id, so the code itself stands after the sign, as in "1>XYZ-1". The outer coalesce
    // turns an empty table into an empty string.
    QString links()
    {
        return value("select coalesce(string_agg(id_produto || '>' || coalesce(id_produto_conversao::text,"
                     " codigo_produto), ' ' order by id_produto, id_produto_conversao, codigo_produto), '')"
                     " from convert_itens_estoque");
    }

    TfrmConversoes* w = nullptr;
};

TEST_F(SimilaresJanela, MarkedProductsBecomeSimilarToEachOtherOnce)
{
    EXPECT_EQ(w->edtCodigo_Principal->text(), QStringLiteral("P1"));
    EXPECT_EQ(w->edtMarca_Principal->text(), QStringLiteral("ACME"));
    pesquisa("PARAFUSO");
    // Each seeded description starts with the word, and product 4 counts once per brand: 1 + 1 + 1
    // + 2 + 1 = 6.
    EXPECT_EQ(w->cdsPesquisa.recordCount(), 6);
    marca(1, 1);   // the main product itself is passed over
    marca(2, 2);
    marca(3, 3);
    w->btn2Click();
    // Three products linked in both directions make 3 x 2 = 6 rows. The second click must add
    // none.
    const QString esperado = QStringLiteral("1>2 1>3 2>1 2>3 3>1 3>2");
    EXPECT_EQ(links(), esperado);
    w->btn2Click();
    EXPECT_EQ(links(), esperado);
    // The window lists the main product's own links, 1>2 and 1>3.
    EXPECT_EQ(w->qryConversoes.recordCount(), 2);

    // Deleting A from P's list leaves P in A's list.
    ASSERT_TRUE(w->qryConversoes.locate(QStringLiteral("codigo"), QStringLiteral("A2")));
    dialogs.answer(DialogButton::No);
    w->btnExcluirClick();
    EXPECT_EQ(links(), esperado);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Confirmação"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Tem certeza que deseja excluir o registro selecionado?"));
    ASSERT_TRUE(w->qryConversoes.locate(QStringLiteral("codigo"), QStringLiteral("A2")));
    dialogs.answer(DialogButton::Yes);
    w->btnExcluirClick();
    EXPECT_EQ(links(), QStringLiteral("1>3 2>1 2>3 3>1 3>2"));
    EXPECT_EQ(w->qryConversoes.recordCount(), 1);
}

TEST_F(SimilaresJanela, UnregisteredCodesAreAddedOnce)
{
    // Clears the dialogs first, so the returned alerts belong to this one save.
    const auto grava = [this](const char* codigo, int marca) {
        dialogs.clear();
        w->edtCodigo_Nao_Cadastrado->setText(QString::fromLatin1(codigo));
        w->dblkcbbMarca_Nao_Cadastrado->setCurrentIndex(w->dblkcbbMarca_Nao_Cadastrado->findData(marca));
        w->btn4Click();
        return avisos();
    };
    EXPECT_TRUE(grava("XYZ-1", 3).isEmpty());
    EXPECT_TRUE(w->edtCodigo_Nao_Cadastrado->text().isEmpty());
    // The brand differs from the first save, yet the code alone counts as the duplicate.
    EXPECT_EQ(grava("XYZ-1", 2), QStringList{QStringLiteral("Alerta|Este código já foi cadastrado")});
    EXPECT_EQ(grava("", 2), QStringList{QStringLiteral("Alerta|Preencha todos os campos")});
    EXPECT_EQ(links(), QStringLiteral("1>XYZ-1"));
    // A code without a product behind it is listed as not available.
    EXPECT_EQ(w->qryConversoes.fieldByName(QStringLiteral("disponivel")).asString(), QStringLiteral("NAO"));
}

TEST_F(SimilaresJanela, MergeRefusalsAndResult)
{
    pesquisa("PARAFUSO");
    marca(2, 2);
    marca(3, 3);
    w->btn5Click();
    EXPECT_EQ(avisos(), QStringList{QStringLiteral("Alerta|Unificação deve ser feita com apenas um item")});
    // These clicks unmark 2 and 3, leaving product 5 as the single marked item. The count check
    // then passes and the equal brand is what refuses.
    marca(2, 2);
    marca(3, 3);
    marca(5, 1);
    dialogs.clear();
    dialogs.answer(DialogButton::Yes);
    w->btn5Click();
    EXPECT_EQ(avisos(), QStringList{QStringLiteral("Atenção|Produtos com marcas iguais não podem se unir")});
    EXPECT_EQ(value("select count(*) from produtos"), QStringLiteral("5"));

    marca(5, 1);
    marca(4, 2);   // either brand row names the duplicate product
    // The merge deletes the duplicate: without the product register's delete right, or answered No,
    // nothing changes.
    const struct {
        // direito is the delete right on the product register, resposta the answer queued (None
        // queues nothing), and an empty aviso means that no alert is expected.
        bool direito;
        DialogButton resposta;
        const char* aviso;
    } recusas[] = {{false, DialogButton::None, "Alerta|Sem permissão para o seu usuário"},
                   {true, DialogButton::No, ""}};
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.aviso);
        sql(QStringLiteral("update acesso set exclui = '%1' where programa = 'A0500'")
                .arg(r.direito ? QStringLiteral("SIM") : QStringLiteral("NAO")));
        // The access rows are reopened after the update, so the window works with the changed
        // right.
        banco->abreAcessos();
        dialogs.clear();
        if (r.resposta != DialogButton::None)
            dialogs.answer(r.resposta);
        w->btn5Click();
        EXPECT_EQ(avisos(), *r.aviso ? QStringList{QString::fromUtf8(r.aviso)} : QStringList());
        EXPECT_EQ(value("select count(*) from produtos where id_produto = 4"), QStringLiteral("1"));
        EXPECT_EQ(value("select count(*) from estoque where codigo = 4"), QStringLiteral("2"));
    }
    // The last dialog comes from the second round, where the right was granted and the question
    // answered No.
    EXPECT_EQ(dialogs.last().text.endsWith(QStringLiteral("Deseja realmente fazer a unificação?")), true);
    dialogs.clear();
    dialogs.answer(DialogButton::Yes);
    w->btn5Click();
    EXPECT_EQ(avisos(), QStringList{QStringLiteral("|Unificação realizada com sucesso!")});
    EXPECT_EQ(value("select count(*) from produtos where id_produto = 4"), QStringLiteral("0"));
    // Brand 1 is the main product's own row. Brands 2 and 3, with quantities 4 and 5, came from
    // product 4. The cast to float8 drops trailing zeros.
    EXPECT_EQ(value("select string_agg(codigo_marca || ':' || estoque::float8, ' ' order by codigo_marca)"
                    " from estoque where codigo = 1"),
              QStringLiteral("1:1 2:4 3:5"));
    EXPECT_EQ(value("select id_produto from produtos_codigo_barras where codigo_barras = '7894'"), QStringLiteral("1"));
    EXPECT_EQ(value("select id_produto from estoque_movimentacao"), QStringLiteral("1"));
    EXPECT_TRUE(w->cdsPesquisa.isEmpty());
    EXPECT_TRUE(w->edtDescricao->text().isEmpty());

    // With nothing marked nothing changes, and the same message follows.
    dialogs.clear();
    w->btn5Click();
    EXPECT_EQ(avisos(), QStringList{QStringLiteral("|Unificação realizada com sucesso!")});
    // Five products less the merged one.
    EXPECT_EQ(value("select count(*) from produtos"), QStringLiteral("4"));
}

// With both labels empty, each of the four handlers must stop at the same alert, so the list holds
// four copies of it.
TEST_F(SimilaresJanela, EveryActionNeedsAMainProduct)
{
    w->lblid_produto->clear();
    w->lblid_marca->clear();
    w->btn1Click();
    w->btn2Click();
    w->btn5Click();
    w->btn4Click();
    EXPECT_EQ(avisos(), QStringList(4, QStringLiteral("Alerta|Escolha um produto principal")));
}

} // namespace
