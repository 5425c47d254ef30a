// Stock windows inside the whole program's registry, where they reach the product look-up.
#include "registers/estoque/ui/TfrmExcluir_Produtos.h"
#include "registers/estoque/ui/TfrmManutencao_Cadastros.h"
#include "shell/Tdmgeral.h"

#include <QComboBox>
#include <QPushButton>
#include "registers/produtos/ui/TfrmConsulta_Produtos.h"
#include "registers/produtos/tests/JanelasProdutosTeste.h"
#include "platform/ui/Edit.h"

#include <QLineEdit>
#include <QTimer>

using namespace kiv::registers;

namespace {

// Tests two stock windows that take a value from a window of another area. The fixture seeds two
// products, brand 1 and their stock before opening the company. Each test queues the user's choice
// on a zero timer and then clicks the look-up button, so the choice runs while that click is still
// waiting on the other window. When the click returns, the chosen value must already be in the
// stock window.
class EstoquePrograma : public produtos::testing::JanelasProdutosTeste {
protected:
    void SetUp() override
    {
        abreJanelas(QStringLiteral("estoque_programa"));
        sql("insert into empresa (razaosocial, uf, ordem_preferencial_impressao) values ('LOJA', 'SP', 'DESCRICAO');"
            "insert into marca (codigo, marca, ativo) values (1, 'ACME', 'SIM');"
            "insert into produtos (id_produto, codigo_produto, descricao) values (1, 'P100', 'FILTRO DE OLEO'),"
            " (2, 'P200', 'VELA DE IGNICAO');"
            "insert into estoque (codigo, codigo_marca, ativo, estoque) values (1, 1, 'SIM', 3), (2, 1, 'SIM', 5)");
        abreEmpresa();
    }
    void TearDown() override { fechaJanelas(); }
};

} // namespace

TEST_F(EstoquePrograma, ExclusaoTomaOsCodigosDaPesquisaDeProdutos)
{
    auto* w = janela<estoque::ui::TfrmExcluir_Produtos>("TfrmExcluir_Produtos");
    ASSERT_NE(w, nullptr);
    auto* consulta = janela<produtos::ui::TfrmConsulta_Produtos>("TfrmConsulta_Produtos");
    ASSERT_NE(consulta, nullptr);
    // Must be called before the button's click: the click does not return until the look-up is
    // finished, so the search and the selection have to be waiting in the event queue by then.
    const auto escolhe = [consulta](const char* texto) {
        QTimer::singleShot(0, consulta, [consulta, texto] {
            consulta->edtPesquisa->setText(QString::fromLatin1(texto));
            consulta->btnPesquisaClick();
            consulta->btnSelecionarClick();
        });
    };
    // The second button goes first and picks the other product, so P200 in edt2 and P100 in edt1
    // show that the buttons do not share a target.
    escolhe("VELA");
    w->btn2->click();
    EXPECT_EQ(w->edt2->text(), QStringLiteral("P200"));
    escolhe("FILTRO");
    w->btn1->click();
    EXPECT_EQ(w->edt1->text(), QStringLiteral("P100"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(EstoquePrograma, ManutencaoTomaAMarcaDoCadastroDeMarcas)
{
    // Brand 2 joins the seeded brand 1, so ending on 2 needs a real choice.
    sql("insert into marca (codigo, marca, ativo) values (2, 'BETA', 'SIM');"
        "insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui) values (1, 'A1170', 'SIM', 'SIM', 'SIM', 'SIM'),"
        " (1, 'A3200', 'SIM', 'SIM', 'SIM', 'SIM')");
    // Reads the rights again after the insert and before the window is shown.
    banco->abreAcessos();
    auto* w = janela<estoque::ui::TfrmManutencao_Cadastros>("TfrmManutencao_Cadastros");
    ASSERT_NE(w, nullptr);
    w->FormShow();
    auto* botao = w->findChild<QPushButton*>(QStringLiteral("btnConsultaMarca"));
    ASSERT_NE(botao, nullptr);
    auto* marcas = janelas->instancia(QStringLiteral("TfrmCad_Marca"));
    ASSERT_NE(marcas, nullptr);
    // Stands in for the user: it moves the shared brand query to code 2 and closes the window, and
    // the combo box must then follow the query's current row.
    QTimer::singleShot(0, marcas, [this, marcas] {
        auto& lista = dm->dmgeral->qryMarca;
        EXPECT_TRUE(lista.locate(QStringLiteral("codigo"), 2));
        marcas->close();
    });
    botao->click();
    EXPECT_EQ(w->dblkcbbMarca->currentData().toInt(), 2);
}
