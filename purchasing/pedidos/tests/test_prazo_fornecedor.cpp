/*
 * Drives the supplier payment terms form as a user would, by clicking its buttons, and checks the
 * stored row. The fixture opens a database, grants access to the program and builds the generic
 * form from a descriptor.
 */
#include "purchasing/pedidos/ui/TfrmCad_Prazo_Faturamento_fornec.h"
#include "shell/ui/testing/TesteCadastro.h"

#include <QPushButton>

using namespace kiv::purchasing::pedidos;
using kiv::platform::ui::DialogButton;
using kiv::shell::ui::CadastroContext;

namespace {

class PrazoFornecedor : public kiv::shell::ui::testing::TesteCadastro {
protected:
    void SetUp() override
    {
        abreBanco(QStringLiteral("prazo_fornec"));
        sql("insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui, master) values"
            " (1, 'A1700', 'SIM', 'SIM', 'SIM', 'SIM', 'NAO')");
        banco->abreAcessos();
        CadastroContext ctx{dialogs, *dm->dmgeral, *dm->DMSeparado, *dm->DMExtra, {}, {}, {}};
        w = std::make_unique<kiv::shell::ui::TfrmCad_Auxiliar>(ui::descritorPrazoFornecedor(), std::move(ctx));
        w->show();
    }
    void TearDown() override
    {
        // A test that stops halfway can leave a record in edit, so it is cancelled before closing.
        // The form is destroyed before the database it works on is closed.
        if (w->query().isEditing())
            w->query().cancel();
        w->close();
        w.reset();
        fechaBanco();
    }
    std::unique_ptr<kiv::shell::ui::TfrmCad_Auxiliar> w;
};

} // namespace

TEST_F(PrazoFornecedor, NewTermStartsActiveWithNoDiscount)
{
    w->btnNovo->click();
    w->query().fieldByName(QStringLiteral("descricao")).setAsString(QStringLiteral("30/60 DIAS"));
    // The answer must be queued before the click, because saving asks for confirmation.
    dialogs.answer(DialogButton::Yes);
    w->btnSalvar->click();
    // The float8 cast prints zero as 0 whatever the column's scale.
    EXPECT_EQ(value("select descricao || ' ' || desconto::float8 || ' ' || ativo from condicaopag_fornec"), QStringLiteral("30/60 DIAS 0 SIM"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}
