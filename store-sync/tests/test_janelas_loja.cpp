// The store's windows as registered: the product list and its "Atualizar", the product register behind its
// right, the sync history of a product, the summary, and the customer push's missing-settings alert.
#include "store-sync/ui/JanelasLoja.h"
#include "store-sync/ui/TfrmSincronizacao_Resumo.h"
#include "store-sync/ui/TfrmVarnel.h"

#include "platform/ui/DbGrid.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/DataModules.h"
#include "shell/Globals.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>

// Lets GoogleTest print a QString as text in failure messages; the overload must share the type's
// namespace to be found.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace kiv::store_sync::ui {
namespace {

// Stands for the product register: remembers what it was handed.
class CadastroFalso : public QDialog {
public:
    // Returns at once instead of running a modal loop, so the click that opens the register does
    // not block the test. The product arrives through the shared global codigo_localizar, which
    // must be set before this call.
    int exec() override
    {
        abertoCom = shell::globals().codigo_localizar.toInt();
        return Accepted;
    }
    // Stays 0 until the register is opened, which is how the test sees a refused access.
    int abertoCom = 0;
};

// Turns the grid into one text per row, with cells joined by "|". It reads the displayed values,
// so dates appear as the user sees them, such as 28/12/2026.
QStringList grade(platform::ui::DbGrid* g)
{
    QStringList out;
    auto* m = g->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList l;
        for (int c = 0; c < m->columnCount(); ++c)
            l << m->index(r, c).data().toString().trimmed();
        out << l.join(QLatin1Char('|'));
    }
    return out;
}

class JanelasLoja : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every stock row starts with a date in atualizado_site, so the default filter for rows
        // not yet updated would list none of them. Product 1 has two brands on the site; product 2
        // has one that is off it.
        banco.sql("insert into nivel_grupo1 (codigo_grupo1, grupo1) values (1, 'FERRAGENS');"
                  "insert into marca (codigo, marca) values (1, 'ACME'), (2, 'BETA');"
                  "insert into produtos (id_produto, codigo_produto, descricao, codigo_grupo1) values (1, 'X401', 'PARAFUSO', 1),"
                  " (2, 'Y7', 'PORCA', null);"
                  "insert into estoque (codigo, codigo_marca, site, ativo, atualizado_site) values"
                  " (1, 1, 'SIM', 'SIM', '2026-12-27'), (1, 2, 'SIM', 'SIM', '2026-12-28'), (2, 1, 'NAO', 'SIM', '2026-12-20');"
                  "insert into logs_sincronizacao (id, tipo, data, status, erro) values"
                  " ('1', 'PRODUTO', '2026-12-27 10:00', 'ERRO', 'Sem peso'), ('1', 'PRODUTO', '2026-12-28 09:00', 'OK', 'Enviado'),"
                  " ('2', 'PRODUTO', '2026-12-28 09:00', 'OK', 'Enviado')");
        // The first callback collects the window factories by class name; the second supplies a
        // context when a window needs one. Both capture the fixture, so neither may be used after
        // it is gone.
        registraJanelasLoja(
            [this](const QString& classe, std::function<std::unique_ptr<QDialog>()> f) { fabricas.insert(classe, std::move(f)); },
            [this] { return contexto(); });
    }
    shell::ui::CadastroContext contexto()
    {
        shell::ui::CadastroContext c {dialogs, *banco.dm->dmgeral, *banco.dm->DMSeparado, *banco.dm->DMExtra, {}, {}, {}};
        // Looks into direitos at the time of the call and grants only the "ACESSO" column.
        c.tem_permissao = [this](const QString& codigo, const QString& coluna) {
            return coluna == QLatin1String("ACESSO") && direitos.contains(codigo);
        };
        c.janela = [this](const QString& classe) -> QDialog* {
            if (classe == u"TfrmCad_Produtos")
                return &cadastro;
            // A window is made on its first request and kept, so the test can reach the instance
            // that the code under test opened. A class with no factory gives null.
            if (!instancias.contains(classe) && fabricas.contains(classe))
                instancias.insert(classe, fabricas.value(classe)().release());
            return instancias.value(classe);
        };
        return c;
    }
    template <class T>
    std::unique_ptr<T> abre(const char* classe)
    {
        auto w = fabricas.value(QLatin1String(classe))();
        return std::unique_ptr<T>(dynamic_cast<T*>(w.release()));
    }
    // The map owns its windows through the released pointers. They go here, while the database and
    // the dialogs they refer to still exist; cadastro is a member and never enters the map.
    void TearDown() override { qDeleteAll(instancias); }

    shell::testing::BancoTeste banco {QStringLiteral("loja_janelas")};
    platform::ui::testing::FakeDialogService dialogs;
    QMap<QString, std::function<std::unique_ptr<QDialog>()>> fabricas;
    QMap<QString, QDialog*> instancias;
    QSet<QString> direitos;
    CadastroFalso cadastro;
};

TEST_F(JanelasLoja, ListaFiltradaEAtualizarDesmarcaOsListados)
{
    auto w = abre<TfrmVarnel>("TfrmVarnel");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Varnel"));
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->dblkcbb2->count(), 2);
    EXPECT_EQ(w->JvDBLookupCombo1->itemText(0), QStringLiteral("FERRAGENS"));
    EXPECT_EQ(w->dbgrd1->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Codigo"));
    // "Atualizar" before any list does nothing.
    w->btn7->click();
    EXPECT_EQ(banco.value("select count(*) from estoque where atualizado_site is null"), QStringLiteral("0"));

    // Without this the list would be empty, as no seeded row is waiting to be sent.
    w->chk1->setChecked(false);
    w->btn1->click();
    EXPECT_EQ(w->qryProdutos.recordCount(), 2);  // site "SIM": both brands of X401
    w->btn7->click();
    // Only the listed rows lose their date: 2/1 is off the site, was not in the list and keeps its
    // own.
    EXPECT_EQ(banco.value("select string_agg(codigo || '/' || codigo_marca, ' ' order by codigo, codigo_marca)"
                          " from estoque where atualizado_site is null"),
              QStringLiteral("1/1 1/2"));
    // The list stays as it was; filtered again it shows the rows now waiting to be sent.
    w->chk1->setChecked(true);
    w->btn1->click();
    EXPECT_EQ(w->qryProdutos.recordCount(), 2);
    w->close();
}

TEST_F(JanelasLoja, CadastroPeloDireitoESincDoProduto)
{
    auto w = abre<TfrmVarnel>("TfrmVarnel");
    w->show();
    QApplication::processEvents();
    w->chk1->setChecked(false);
    // Y7 is marked "NAO", so the default "SIM" would hide it.
    w->cbbSite->setCurrentText(QStringLiteral("TODOS"));
    w->edt1->setText(QStringLiteral("Y7"));
    w->btn1->click();
    ASSERT_EQ(w->qryProdutos.recordCount(), 1);

    w->btnCadastro->click();
    EXPECT_EQ(dialogs.texts(), QStringList {QStringLiteral("Acesso negado para seu usuário!")});
    EXPECT_EQ(cadastro.abertoCom, 0);
    direitos.insert(QStringLiteral("A0500"));
    // Assigning the new window destroys the first one, which still held the context without the
    // right.
    w = abre<TfrmVarnel>("TfrmVarnel");  // the context is read when the window is made
    w->show();
    QApplication::processEvents();
    w->chk1->setChecked(false);
    w->cbbSite->setCurrentText(QStringLiteral("TODOS"));
    w->edt1->setText(QStringLiteral("Y7"));
    w->btn1->click();
    w->btnCadastro->click();
    // The id_produto of Y7, not its code.
    EXPECT_EQ(cadastro.abertoCom, 2);
    EXPECT_EQ(w->qryProdutos.recordCount(), 1);

    QStringList historico;
    // Queued before the click because the history window runs its own event loop inside it. The
    // timer fires in that loop, reads the grid and closes the window, which lets the click return.
    QTimer::singleShot(0, [&] {
        auto* log = dynamic_cast<TfrmSincronizacao_Resumo*>(instancias.value(QStringLiteral("TfrmSincronizacao_Resumo")));
        ASSERT_TRUE(log);
        historico = grade(log->dbgrd1);
        log->close();
    });
    w->btn18->click();
    // Product 1 also has entries in the log, so a single row shows that the history is limited to
    // the selected product.
    EXPECT_EQ(historico, QStringList {QStringLiteral("28/12/2026|OK|Enviado")});
}

TEST_F(JanelasLoja, ResumoPorDiaTipoEStatus)
{
    auto w = abre<TfrmSincronizacao_Resumo>("TfrmSincronizacao_Resumo");
    ASSERT_TRUE(w);
    // Set before show(), since the window picks its query and title from it.
    w->setProperty("tipo", QStringLiteral("RESUMO"));
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Resumo de sincronizacao"));
    QStringList titulos;
    for (int c = 0; c < w->dbgrd1->model()->columnCount(); ++c)
        titulos << w->dbgrd1->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList {"Data", "Tipo", "Status", "Contagem"}));
    // The two "OK" entries of the 28th belong to different products and are counted together; the
    // newest day comes first.
    EXPECT_EQ(grade(w->dbgrd1), (QStringList {"28/12/2026|PRODUTO|OK|2", "27/12/2026|PRODUTO|ERRO|1"}));
    w->close();
}

TEST_F(JanelasLoja, EnvioSemApiConfiguradaAvisaEDevolveOErro)
{
    // SetUp adds no API settings, so the push stops at the configuration. The alert and the
    // returned message are separate texts, and both are checked.
    auto c = contexto();
    EXPECT_EQ(enviaClienteLoja(c, 1, false), (QStringList {QStringLiteral("ERRO"), QStringLiteral("API não configurada")}));
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("Nenhuma API configurada")));
}

} // namespace
} // namespace kiv::store_sync::ui
