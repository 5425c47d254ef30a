// The product register inside the whole program's window registry: the pickers beside the tax
// and unit lists open the program's own registers and bring their chosen row back.
#include "app/JanelasPrograma.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/ui/BaseWindow.h"
#include "platform/ui/UnhandledError.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "registers/ui/TfrmCad_Grupos2.h"
#include "registers/produtos/ui/TfrmCad_Produtos.h"
#include "shell/MenuPrincipal.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"
#include "shell/uPermissoes.h"
#include "shell/ui/JanelaRegistrada.h"

#include <QApplication>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kiv;

namespace {

// Opens the product window from the program's registry, puts the product into edit, and presses
// the pickers beside its lists as a user would. Each press blocks in a modal window, so the answer
// is queued beforehand with a zero timer. The result is read from the fields of qryProdutos, not
// from the boxes on the screen.
TEST(ProdutosNoPrograma, EscolhaNoCadastroVoltaParaOProduto)
{
    shell::testing::BancoTeste banco {QStringLiteral("produtos_programa")};
    platform::ui::testing::FakeDialogService dialogs;
    platform::crypto::SecretProtector protector {banco.dir.path() + QLatin1Char('/')};
    banco.usuarioComTodosOsAcessos();
    banco.sql("insert into empresa (razaosocial, uf, regime_icms) values ('LOJA', 'SP', '3');"
              "insert into unidadeprod (codigo, descricao, abreviatura) values (1, 'UNIDADE', 'UN'), (2, 'CAIXA', 'CX');"
              "insert into icminterno (codigo, descricao, aliquota) values (1, 'ISENTO', 0);"
              "insert into codsituacaotrib (codigo, descricao, simples) values ('000', 'TRIBUTADA', 'NAO'),"
              " ('060', 'ST', 'NAO');"
              "insert into nivel_grupo1 (codigo_grupo1, grupo1) values (1, 'FERRAGENS'), (2, 'ELETRICA');"
              "insert into nivel_grupo2 (codigo_grupo2, grupo2, codigo_grupo1) values (10, 'PREGOS', 1), (20, 'FIOS', 2);"
              "insert into produtos (id_produto, codigo_produto, descricao, tabela_sit_tributaria, tabela_icm,"
              " unidade_entrada, unidade_saida, multiplo_entrada) values (1, '500', 'MARTELO', '000', 1, 1, 1, 1)");
    banco.abreLogin();
    banco.abreAcessos();
    banco.dm->DMExtra->qryProgramas.open();
    auto& dm = *banco.dm->dmgeral;
    QStringList erros;
    // Errors that reach the program-wide handler are kept as text here and expected to be empty at
    // the end, so one raised behind a click still fails the test. The handler holds `erros` by
    // reference and therefore has to be taken out before the list goes.
    platform::ui::setUnhandledErrorHandler([&erros](QObject*, const std::exception& e) { erros << QString::fromUtf8(e.what()); });
    // The context refers to the database, the dialogs and the protector declared above it, so
    // those must live longer than the windows built from it. Rights are answered from
    // qryPermissao.
    programa::ContextoJanelas contexto {
        *banco.dm, dialogs, protector, banco.dir.path() + QLatin1Char('/'), banco.dir.path(),
        [&dm](const QString& codigo, const QString& coluna) { return shell::tem_permissao(dm.qryPermissao, codigo, coluna); },
        {}, {}, {}, {}, {}};
    {
        // The inner block destroys the registry and its windows while the database and the error
        // handler are still in place.
        shell::ui::MenuJanelas janelas;
        programa::registraJanelasPrograma(janelas, contexto);
        auto* w = dynamic_cast<registers::produtos::ui::TfrmCad_Produtos*>(janelas.instancia(QStringLiteral("TfrmCad_Produtos")));
        ASSERT_NE(w, nullptr);
        w->FormShow();
        w->btnModificarClick();
        // The product must be in edit before a picker is pressed, because the chosen code is
        // written into its field.
        ASSERT_TRUE(dm.qryProdutos.isEditing());

        // One picker: the button to press, the column and value to stop on in the opened register,
        // and the product field with the text it must then hold.
        struct Caso {
            const char* botao;
            const char* lista;     // the register's rows are these; the user stops on `escolhe`
            QVariant escolhe;
            const char* campo;
            const char* esperado;
        };
        const Caso casos[] = {
            {"btnCST", "codigo", QStringLiteral("060"), "tabela_sit_tributaria", "060"},
            {"btnUnidadeSaida", "codigo", 2, "unidade_saida", "2"},
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.botao);
            // Queued before the click: the click does not return until the opened window closes,
            // and the timer fires inside that window's event loop. That is also why capturing the
            // loop's locals by reference works.
            QTimer::singleShot(0, [&] {
                auto* aberta = dynamic_cast<platform::ui::BaseWindow*>(QApplication::activeModalWidget());
                ASSERT_NE(aberta, nullptr);
                // The active modal window has to be the register just opened, not the product
                // window itself.
                EXPECT_NE(aberta, w);
                platform::db::Dataset* lista = shell::ui::tabelaCadastro(*aberta);
                ASSERT_NE(lista, nullptr);
                // The user settles on a row of the register and closes it.
                for (lista->first(); !lista->eof(); lista->next())
                    if (lista->fieldByName(QString::fromLatin1(c.lista)).asString().trimmed() == c.escolhe.toString())
                        break;
                // Closing leaves the cursor where the loop stopped, and that row is the choice.
                // For btnUnidadeSaida the loop stops on codigo 2, so unidade_saida goes from 1 to
                // 2.
                aberta->close();
            });
            w->findChild<QToolButton*>(QString::fromLatin1(c.botao))->click();
            EXPECT_EQ(dm.qryProdutos.fieldByName(QString::fromLatin1(c.campo)).asString().trimmed(),
                      QString::fromLatin1(c.esperado));
        }

        // The group register: the chosen level-1 and level-2 groups come back, level 3 is emptied
        // when none is chosen there.
        QTimer::singleShot(0, [&] {
            // Level-1 group 2 (ELETRICA) is located and its grid clicked, which leaves 20 (FIOS)
            // as the level-2 row, the only one seeded under group 2. Level 3 has no rows at all.
            auto* grupos = dynamic_cast<registers::ui::TfrmCad_Grupos2*>(QApplication::activeModalWidget());
            ASSERT_NE(grupos, nullptr);
            ASSERT_TRUE(grupos->niveis[0].qry.locate(QStringLiteral("codigo_grupo1"), 2));
            grupos->gradeClick(1);
            grupos->btnEscolherClick();
        });
        // A leftover value is planted first; without it the null check below would pass even if
        // the picker never touched level 3.
        dm.qryProdutos.fieldByName(QStringLiteral("codigo_grupo3")).setAsInteger(9);
        w->btnGrupos->click();
        EXPECT_EQ(dm.qryProdutos.fieldByName(QStringLiteral("codigo_grupo1")).asString(), QStringLiteral("2"));
        EXPECT_EQ(dm.qryProdutos.fieldByName(QStringLiteral("codigo_grupo2")).asString(), QStringLiteral("20"));
        EXPECT_TRUE(dm.qryProdutos.fieldByName(QStringLiteral("codigo_grupo3")).isNull());
        EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
        // The edit is dropped, so the window is destroyed with no change pending on the product.
        dm.qryProdutos.cancel();
    }
    // The handler still points at `erros`, which ends with this function.
    platform::ui::setUnhandledErrorHandler({});
}

} // namespace
