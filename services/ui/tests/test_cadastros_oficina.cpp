// The workshop's small registers on a real PostgreSQL, opened through the area's registry: what a
// service order uses stays, names stay unique, the checklists show their inactive items apart.
#include "platform/db/Dataset.h"
#include "platform/ui/DbEdit.h"
#include "services/ui/CadastrosOficina.h"
#include "services/ui/JanelasOficina.h"
#include "shell/ui/testing/TesteCadastro.h"

#include <QApplication>
#include <QCheckBox>
#include <QMap>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using kiv::platform::db::DatasetState;
using kiv::platform::ui::DialogButton;
using kiv::services::ui::TfrmCad_Oficina;
using kiv::shell::ui::CadastroContext;

namespace {

class Oficina : public kiv::shell::ui::testing::TesteCadastro {
protected:
    void SetUp() override
    {
        abreBanco(QStringLiteral("oficina"));
        kiv::services::ui::registraJanelasOficina(
            [this](const QString& classe, std::function<std::unique_ptr<QDialog>()> f) { fabricas.insert(classe, f); },
            [this] { return CadastroContext {dialogs, *dm->dmgeral, *dm->DMSeparado, *dm->DMExtra, {}, {}, {}}; });
    }
    void TearDown() override
    {
        fecha();
        fechaBanco();
    }

    void direitos(const char* programa, const char* exclui = "SIM")
    {
        sql(QStringLiteral("delete from acesso; insert into acesso (usuarioid, programa, acesso, inclui, altera, "
                           "exclui, master) values (1, '%1', 'SIM', 'SIM', 'SIM', '%2', 'NAO')")
                .arg(QLatin1String(programa), QLatin1String(exclui)));
        banco->abreAcessos();
    }
    TfrmCad_Oficina* abre(const char* classe, const char* programa, const char* exclui = "SIM")
    {
        direitos(programa, exclui);
        const auto f = fabricas.value(QString::fromLatin1(classe));
        EXPECT_TRUE(f) << classe << " is not registered";
        if (!f)
            return nullptr;
        janela.reset(dynamic_cast<TfrmCad_Oficina*>(f().release()));
        janela->show();
        QApplication::setActiveWindow(janela.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        return janela.get();
    }
    void fecha()
    {
        if (!janela)
            return;
        if (janela->query().isEditing())
            janela->query().cancel();
        janela->close();
        janela.reset();
    }
    void click(QToolButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    QMap<QString, std::function<std::unique_ptr<QDialog>()>> fabricas;
    std::unique_ptr<TfrmCad_Oficina> janela;
};

// The registers whose rows a service order points to.
struct EmUso {
    const char* classe;
    const char* programa;
    const char* linhas;       // two rows: the first is used by an order
    const char* os;           // the order that uses the first row
    const char* tabela;
    const char* mensagem;
    DialogButton sim;
};

const EmUso kEmUso[] = {
    {"TfrmCad_Seguradoras", "A0600", "insert into seguradoras (nome, ativo) values ('ALFA', 'SIM'), ('BETA', 'SIM')",
     "insert into os (id_seguradora) select min(id_seguradora) from seguradoras", "seguradoras",
     "Essa seguradora esta ligado a uma ou mais OS", DialogButton::Yes},
    {"TfrmOs_Status", "A0300", "insert into os_status (descricao, ativo) values ('AGUARDANDO', 'SIM'), ('PRONTA', 'SIM')",
     "insert into os (id_os_status) select min(id_os_status) from os_status", "os_status",
     "Já existe uma OS com esse status", DialogButton::Yes},
    {"TfrmCad_Msg_Garantia_Servico", "A2400",
     "insert into msggarantiaos (nome, mensagem, ativo) values ('GARANTIA 90', '90 dias', 'SIM'), ('SEM', '', 'SIM')",
     "insert into os (id_mens_garantia) select min(id_msggarantiaos) from msggarantiaos", "msggarantiaos",
     "Essa mensagem de garantia de serviço esta ligado a uma ou mais OS", DialogButton::Ok},
};

class ExclusaoDoQueAOsUsa : public Oficina, public ::testing::WithParamInterface<EmUso> {};

TEST_P(ExclusaoDoQueAOsUsa, FicaComAMensagemESaiSemLog)
{
    const EmUso& c = GetParam();
    sql(c.linhas);
    sql(c.os);
    const QString contagem = QStringLiteral("select count(*) from ") + QLatin1String(c.tabela);

    // Without the right to delete, nothing is asked.
    TfrmCad_Oficina* w = abre(c.classe, c.programa, "NAO");
    ASSERT_NE(w, nullptr);
    w->btnExcluirClick();
    EXPECT_EQ(ultimo(), QStringLiteral("Acesso negado para seu usuário!"));
    fecha();

    w = abre(c.classe, c.programa);
    ASSERT_EQ(w->query().recordCount(), 2);
    const QString logs = value("select count(*) from logs");
    w->query().first();   // both orders put the used row first
    dialogs.answer(c.sim);
    click(w->btnExcluir);
    EXPECT_EQ(ultimo(), QString::fromUtf8(c.mensagem));
    EXPECT_EQ(value(contagem), QStringLiteral("2"));

    // The question's negative answer deletes nothing either.
    w->query().last();
    dialogs.answer(c.sim == DialogButton::Ok ? DialogButton::Cancel : DialogButton::No);
    click(w->btnExcluir);
    EXPECT_EQ(value(contagem), QStringLiteral("2"));

    dialogs.answer(c.sim);
    click(w->btnExcluir);
    EXPECT_EQ(value(contagem), QStringLiteral("1"));
    EXPECT_EQ(value("select count(*) from logs"), logs);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Oficina, ExclusaoDoQueAOsUsa, ::testing::ValuesIn(kEmUso),
                         [](const ::testing::TestParamInfo<EmUso>& p) { return std::string(p.param.classe); });

TEST_F(Oficina, NomesDeSeguradoraEDeMensagemNaoSeRepetem)
{
    sql("insert into seguradoras (nome, ativo) values ('ALFA', 'SIM'), ('BETA', 'NÃO')");
    TfrmCad_Oficina* w = abre("TfrmCad_Seguradoras", "A0600");
    ASSERT_NE(w, nullptr);
    click(w->btnNovo);
    ASSERT_EQ(w->query().state(), DatasetState::Insert);
    EXPECT_EQ(w->query().fieldByName(QStringLiteral("ativo")).asString(), QStringLiteral("SIM"));
    struct Linha {
        const char* nome;
        const char* mensagem;   // "" when the name passes
    };
    for (const Linha& l : {Linha {"", "O campo nome da seguradora não pode ser vazio"},
                           Linha {"ALFA", "Já existe uma seguradora com esse nome"},
                           Linha {"BETA", "Já existe uma seguradora com esse nome"}, Linha {"GAMA", ""}}) {
        SCOPED_TRACE(l.nome);
        dialogs.clear();
        w->query().fieldByName(QStringLiteral("nome")).setAsString(QString::fromUtf8(l.nome));
        w->nomeExit();
        EXPECT_EQ(ultimo(), QString::fromUtf8(l.mensagem));
    }
    // An empty name never reaches the save question.
    w->query().fieldByName(QStringLiteral("nome")).setAsString(QString());
    dialogs.clear();
    click(w->btnSalvar);
    EXPECT_EQ(ultimo(), QStringLiteral("Nome tem que ter um valor"));
    EXPECT_EQ(w->query().state(), DatasetState::Insert);
    dialogs.answer(DialogButton::Yes);
    click(w->btnCancela);

    // Renaming a row to its own name passes; to another's does not.
    ASSERT_TRUE(w->query().locate(QStringLiteral("nome"), QStringLiteral("ALFA")));
    click(w->btnModificar);
    dialogs.clear();
    w->nomeExit();
    EXPECT_EQ(ultimo(), QString());
    w->query().fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("BETA"));
    w->nomeExit();
    EXPECT_EQ(ultimo(), QStringLiteral("Já existe uma seguradora com esse nome"));
    dialogs.answer(DialogButton::Yes);
    click(w->btnCancela);

    // Once closed, the shared list holds the active insurers only, for the service-order screen.
    w->close();
    EXPECT_EQ(dm->dmgeral->qrySeguradoras.recordCount(), 1);
    fecha();

    sql("insert into msggarantiaos (nome, mensagem, ativo) values ('GARANTIA 90', '90 dias', 'SIM')");
    w = abre("TfrmCad_Msg_Garantia_Servico", "A2400");
    click(w->btnNovo);
    w->query().fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("GARANTIA 90"));
    dialogs.clear();
    w->nomeExit();
    EXPECT_EQ(ultimo(), QStringLiteral("Já existe uma mensagem de garantia de os com esse nome"));
    w->query().fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("GARANTIA 30"));
    dialogs.answer(DialogButton::Yes);
    click(w->btnSalvar);
    EXPECT_EQ(value("select count(*) from msggarantiaos where ativo = 'SIM'"), QStringLiteral("2"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Oficina, StatusSemDescricaoNaoGrava)
{
    TfrmCad_Oficina* w = abre("TfrmOs_Status", "A0300");
    ASSERT_NE(w, nullptr);
    click(w->btnNovo);
    dialogs.clear();
    click(w->btnSalvar);
    EXPECT_EQ(ultimo(), QStringLiteral("Descrição tem que ter um valor"));
    w->query().fieldByName(QStringLiteral("descricao")).setAsString(QStringLiteral("EM SERVICO"));
    dialogs.answer(DialogButton::Yes);
    click(w->btnSalvar);
    EXPECT_EQ(value("select descricao || ativo from os_status"), QStringLiteral("EM SERVICOSIM"));
}

TEST_F(Oficina, ChecklistsMostramInativosAParte)
{
    for (const char* tabela : {"servicos_checklist", "checklist_entrada"}) {
        SCOPED_TRACE(tabela);
        sql(QStringLiteral("insert into %1 (nome, ativo) values ('PNEUS', 'SIM'), ('FREIOS', 'NAO'), ('LUZES', null)")
                .arg(QLatin1String(tabela)));
        TfrmCad_Oficina* w = abre(tabela == std::string_view("servicos_checklist") ? "TfrmServico_Checklist"
                                                                                   : "TfrmEntrada_Checklist",
                                  "A3800");
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->chk1, nullptr);
        EXPECT_EQ(w->query().recordCount(), 2) << "an empty flag counts as active";
        EXPECT_EQ(w->query().fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("LUZES"));

        QTest::mouseClick(w->chk1, Qt::LeftButton);
        EXPECT_EQ(w->query().recordCount(), 1);
        EXPECT_EQ(w->query().fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("FREIOS"));
        QTest::mouseClick(w->chk1, Qt::LeftButton);
        EXPECT_EQ(w->query().recordCount(), 2);

        // While a row is being edited the tick goes off again and the list stays.
        click(w->btnModificar);
        ASSERT_EQ(w->query().state(), DatasetState::Edit);
        QTest::mouseClick(w->chk1, Qt::LeftButton);
        EXPECT_FALSE(w->chk1->isChecked());
        EXPECT_EQ(w->query().state(), DatasetState::Edit);
        dialogs.answer(DialogButton::Yes);
        click(w->btnCancela);

        // A new item is active and needs its description.
        click(w->btnNovo);
        EXPECT_EQ(w->query().fieldByName(QStringLiteral("ativo")).asString(), QStringLiteral("SIM"));
        dialogs.clear();
        click(w->btnSalvar);
        EXPECT_EQ(ultimo(), QStringLiteral("O campo Descrição é obrigatório"));
        fecha();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
