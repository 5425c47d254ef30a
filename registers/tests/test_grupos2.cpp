// The product group tree on a real PostgreSQL: scopes of names, refusals of deletion, the chosen path.
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "registers/ui/TfrmCad_Grupos2.h"
#include "shell/DataModules.h"
#include "shell/Globals.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"

#include <QPushButton>
#include <gtest/gtest.h>

using namespace kiv::registers;
using namespace kiv::registers::ui;
using kiv::platform::ui::DialogButton;
using kiv::platform::ui::ModalResult;
using kiv::platform::ui::testing::DialogKind;
using kiv::platform::ui::testing::FakeDialogService;

namespace {

// Each test gets its own seeded PostgreSQL database and a fake dialog service that records what
// was shown and replays queued answers. Tests open the window with abre(), move through the tree
// with nivel() and compare nomes(), ultimo() and direct SQL values. Exceptions that reach the
// unhandled error handler land in errors, which each test expects to be empty at its end.
class GrupoArvore : public ::testing::Test {
protected:
    void SetUp() override
    {
        banco = std::make_unique<kiv::shell::testing::BancoTeste>(QStringLiteral("grupos2"));
        // The codes are given explicitly, so the sequences do not move by themselves. Each setval
        // puts its sequence at the highest seeded code, so the next level-1 group gets 4 instead
        // of colliding with 1.
        banco->sql("insert into nivel_grupo1 (codigo_grupo1, grupo1) values (1, 'FERRAMENTAS'), (2, 'ELETRICA'),"
                   " (3, 'VAZIO');"
                   "select setval('nivel_grupo1_codigo_grupo1_seq', 3);"
                   "insert into nivel_grupo2 (codigo_grupo2, grupo2, codigo_grupo1) values (10, 'MANUAIS', 1),"
                   " (11, 'ELETRICAS', 1), (20, 'FIOS', 2);"
                   "select setval('nivel_grupo2_codigo_grupo2_seq', 20);"
                   "insert into nivel_grupo3 (codigo_grupo3, grupo3, codigo_grupo2) values (100, 'ALICATES', 10),"
                   " (101, 'CHAVES', 10);"
                   "select setval('nivel_grupo3_codigo_grupo3_seq', 101);"
                   "insert into produtos (descricao, codigo_grupo1, codigo_grupo2, codigo_grupo3) values"
                   " ('ALICATE UNIVERSAL', 1, 10, 100), ('CABO 2,5MM', 2, 20, null)");
        kiv::platform::ui::setUnhandledErrorHandler(
            [this](QObject*, const std::exception& e) { errors << QString::fromUtf8(e.what()); });
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it goes first. The window then goes before the
        // database, because it was built on references to the data modules that banco owns.
        kiv::platform::ui::setUnhandledErrorHandler({});
        w.reset();
        banco.reset();
    }
    // The rights check gives the same answer for whatever it is asked, so false stands for a user
    // with no rights at all.
    void abre(bool direitos = true)
    {
        auto& dm = *banco->dm;
        w = std::make_unique<TfrmCad_Grupos2>(dialogs, *dm.dmgeral, *dm.DMExtra,
                                              [direitos](const QString&, const QString&) { return direitos; });
        w->show();
    }
    // Imitates a click on a named row: moves the query of level n to that row, then calls
    // gradeClick. Levels count from 1 while niveis counts from 0. The name must match exactly,
    // case included.
    void nivel(int n, const char* nome)
    {
        auto& q = w->niveis[static_cast<size_t>(n - 1)].qry;
        for (q.first(); !q.eof(); q.next()) {
            if (q.field(1).asString() == QLatin1String(nome))
                break;
        }
        // A failed ASSERT leaves only this helper; the calling test goes on with no row clicked.
        ASSERT_FALSE(q.eof()) << nome;
        w->gradeClick(n);
    }
    // Gives the rows of a level as "name:count" joined by commas, or "closed" when its query is
    // not open, which keeps that case apart from an open but empty list. It ends on the first row,
    // so call nivel() afterwards if the current row matters.
    QString nomes(int n)
    {
        auto& q = w->niveis[static_cast<size_t>(n - 1)].qry;
        if (!q.isActive())
            return QStringLiteral("closed");
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field(1).asString() + QLatin1Char(':') + q.field(2).asString();
        q.first();
        return out.join(QLatin1Char(','));
    }
    // Empty when no dialog was shown, so comparing it with "" asserts silence.
    QString ultimo() const { return dialogs.calls().isEmpty() ? QString() : dialogs.last().text; }

    std::unique_ptr<kiv::shell::testing::BancoTeste> banco;
    FakeDialogService dialogs;
    std::unique_ptr<TfrmCad_Grupos2> w;
    QStringList errors;
};

TEST_F(GrupoArvore, AbreNoCodigoPedidoEEscolheOCaminho)
{
    struct Linha {
        const char* nome;
        const char* localizar;
        int grupo1;
    };
    // Code 77 matches no group and an empty request names none; both leave the window on the first
    // row by name, ELETRICA, whose code is 2.
    const Linha linhas[] = {{"existing code", "1", 1}, {"unknown code", "77", 2}, {"none", "", 2}};
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.nome);
        kiv::shell::globals().codigo_localizar = QString::fromLatin1(l.localizar);
        abre();
        EXPECT_EQ(w->codigoGrupo(1), l.grupo1);
        // Opening uses up the request, otherwise the next window would jump to the same group
        // again.
        EXPECT_TRUE(kiv::shell::globals().codigo_localizar.isEmpty());
        w.reset();
    }
    abre();
    // The number is the count of products in the group, not of subgroups: FERRAMENTAS has two
    // level-2 children but one product.
    EXPECT_EQ(nomes(1), QStringLiteral("ELETRICA:1,FERRAMENTAS:1,VAZIO:0"));
    nivel(1, "FERRAMENTAS");
    EXPECT_EQ(nomes(2), QStringLiteral("ELETRICAS:0,MANUAIS:1"));
    EXPECT_EQ(nomes(3), QStringLiteral("closed"));
    EXPECT_EQ(w->codigoGrupo(3), 0);
    // Level 3 stays closed until a level-2 row is clicked: adding there does nothing.
    w->niveis[2].edt->setText(QStringLiteral("martelos"));
    w->adicionarClick(3);
    // Still the two seeded rows, so the ignored click inserted nothing.
    EXPECT_EQ(banco->value("select count(*) from nivel_grupo3"), QStringLiteral("2"));
    w->niveis[2].edt->clear();
    nivel(2, "MANUAIS");
    EXPECT_EQ(nomes(3), QStringLiteral("ALICATES:1,CHAVES:0"));
    w->niveis[2].edt->setText(QStringLiteral("martelos"));
    w->adicionarClick(3);
    // The name typed in lower case is stored in upper case and takes its place in the sorted list
    // without a new click on the parent.
    EXPECT_EQ(nomes(3), QStringLiteral("ALICATES:1,CHAVES:0,MARTELOS:0"));
    EXPECT_TRUE(w->niveis[2].edt->text().isEmpty());

    // The search of level 1 ignores case; of the others it does not.
    w->niveis[0].edt->setText(QStringLiteral("ferr"));
    EXPECT_EQ(w->niveis[0].qry.recordCount(), 1);
    w->niveis[0].edt->clear();
    EXPECT_EQ(w->niveis[0].qry.recordCount(), 3);

    w->btnEscolherClick();
    EXPECT_EQ(w->modalResult(), ModalResult::Ok);
    // Filtering level 1 and clearing the filter did not disturb the level-2 choice: MANUAIS, code
    // 10, is still the chosen one.
    EXPECT_EQ(w->codigoGrupo(2), 10);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(GrupoArvore, NomesUnicosNoEscopoDoNivel)
{
    abre();
    struct Linha {
        const char* nome;
        const char* grupo1;
        int nivelAdicionado;
        const char* texto;
        const char* mensagem;   // "" accepted
    };
    // Typed text is compared after conversion to upper case, so "manuais" meets MANUAIS. The
    // accepted case really inserts a row, which the query after the loop counts on.
    const Linha linhas[] = {
        {"empty name", "FERRAMENTAS", 2, "", "Nome do grupo é obrigatório"},
        {"same level-2 name under the same parent", "FERRAMENTAS", 2, "manuais", "Grupo já Cadastrado!"},
        {"same level-2 name under another parent", "ELETRICA", 2, "manuais", ""},
        {"level-1 names across the table", "ELETRICA", 1, "Ferramentas", "Grupo já Cadastrado!"},
        {"level 2 without a level-1 group", "", 2, "NOVO", "Selecione o grupo 1"},
    };
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.nome);
        dialogs.clear();
        if (qstrlen(l.grupo1)) {
            w->FormShow();
            nivel(1, l.grupo1);
        } else {
            w->niveis[0].edt->setText(QStringLiteral("NADA"));   // filters level 1 to no row
            w->gradeClick(1);
        }
        w->niveis[static_cast<size_t>(l.nivelAdicionado - 1)].edt->setText(QString::fromUtf8(l.texto));
        w->adicionarClick(l.nivelAdicionado);
        EXPECT_EQ(ultimo(), QString::fromUtf8(l.mensagem));
        // The level-1 box holds the new name and filters the list as well, so text left in it
        // would hide the row that the next case has to click.
        w->niveis[0].edt->clear();
    }
    // One MANUAIS under each parent: the refused duplicate under group 1 left no second row there.
    EXPECT_EQ(banco->value("select string_agg(grupo2 || '/' || codigo_grupo1, ',' order by codigo_grupo2)"
                           " from nivel_grupo2 where grupo2 = 'MANUAIS'"),
              QStringLiteral("MANUAIS/1,MANUAIS/2"));

    // Renaming to the current name is a duplicate too; a cancelled prompt changes nothing.
    w->FormShow();
    nivel(1, "FERRAMENTAS");
    dialogs.clear();
    // Input answers are queued before the click, because the prompt takes its answer while
    // modificarClick runs.
    dialogs.answerInput(QStringLiteral("ferramentas"));
    w->modificarClick(1);
    EXPECT_EQ(ultimo(), QStringLiteral("Grupo já Cadastrado!"));
    dialogs.cancelInput();
    w->modificarClick(1);
    dialogs.answerInput(QStringLiteral("ferragens"));
    w->modificarClick(1);
    EXPECT_EQ(banco->value("select grupo1 from nivel_grupo1 where codigo_grupo1 = 1"), QStringLiteral("FERRAGENS"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(GrupoArvore, DelecaoRecusadaComUso)
{
    abre();
    struct Linha {
        const char* nome;
        int nivel;
        const char* grupo;
        const char* mensagem;
    };
    // An empty message means the text is not checked; the queries after the loop tell the result.
    // VAZIO stays because of its child, while CHAVES and SERRAS disappear.
    const Linha linhas[] = {
        {"level 3 of a product", 3, "ALICATES",
         "Este grupo não pode ser deletado por haver produtos ativos ou inativos com esse grupo"},
        {"level 1 with a level-2 child and no products", 1, "VAZIO", ""},
        {"level 2 with a level-3 child", 2, "ELETRICAS",
         "Este grupo não pode ser deletado por have outro grupo ligado ao mesmo por favor exclua"},
        {"unused level 3", 3, "CHAVES", ""},
        {"unused level 2", 2, "SERRAS", ""},
    };
    // Gives VAZIO the child X and ELETRICAS the child FURADEIRAS, so that both have something
    // below them but no products. SERRAS stays free of children and products.
    banco->sql("insert into nivel_grupo2 (grupo2, codigo_grupo1) values ('X', 3), ('SERRAS', 1);"
               "insert into nivel_grupo3 (grupo3, codigo_grupo2) values ('FURADEIRAS', 11)");
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.nome);
        w->FormShow();
        // Clicks down from the top, since a level lists only the children of the row chosen above
        // it. The level-3 groups under test are both in MANUAIS.
        nivel(1, l.nivel == 1 ? l.grupo : "FERRAMENTAS");
        if (l.nivel == 3)
            nivel(2, "MANUAIS");
        if (l.nivel >= 2)
            nivel(l.nivel, l.grupo);
        dialogs.clear();
        dialogs.answer(DialogButton::Yes);
        w->deletarClick(l.nivel);
        ASSERT_GE(dialogs.calls().size(), 1);
        // The question comes before the check for use, so a refusal is the last dialog and not the
        // first.
        EXPECT_EQ(dialogs.calls().first().text, QStringLiteral("Deseja realmente deletar?"));
        if (qstrlen(l.mensagem)) {
            EXPECT_EQ(ultimo(), QString::fromUtf8(l.mensagem));
            EXPECT_EQ(dialogs.last().kind, DialogKind::Alert);
        }
    }
    EXPECT_EQ(banco->value("select count(*) from nivel_grupo1 where grupo1 = 'VAZIO'"), QStringLiteral("1"));
    EXPECT_EQ(banco->value("select string_agg(grupo3, ',' order by grupo3) from nivel_grupo3"),
              QStringLiteral("ALICATES,FURADEIRAS"));
    EXPECT_EQ(banco->value("select string_agg(grupo2, ',' order by grupo2) from nivel_grupo2"),
              QStringLiteral("ELETRICAS,FIOS,MANUAIS,X"));

    // Without the rights, nothing is asked.
    w.reset();
    abre(false);
    dialogs.clear();
    w->deletarClick(1);
    // No Yes was queued here: the denial has to come without a confirmation.
    EXPECT_EQ(ultimo(), QStringLiteral("Acesso negado para seu usuário!"));
    w->niveis[0].edt->setText(QStringLiteral("NOVO"));
    w->adicionarClick(1);
    EXPECT_EQ(ultimo(), QStringLiteral("Acesso negado para seu usuário!"));
    EXPECT_EQ(banco->value("select count(*) from nivel_grupo1"), QStringLiteral("3"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace
