// The report windows as the program registers them: the enable rules of their filters and the
// report "Visualizar" hands the preview.
#include "finance/relatorios/ui/JanelasRelatoriosFinanceiros.h"
#include "finance/relatorios/ui/TfrmRel_Contas_Pagar.h"
#include "finance/relatorios/ui/TfrmRel_Contas_Receber.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/DataModules.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QDateEdit>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <gtest/gtest.h>

// The printer stands in Qt's namespace, where QString lives, so that GoogleTest finds it by
// argument-dependent lookup and failed comparisons show readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace kiv::finance::relatorios::ui {
namespace {

// The report as plain text, the way a roll printer gets it.
QString texto(platform::report::Report& r)
{
    // The folder is deleted when this object goes out of scope, so the file has to be read before
    // the function returns.
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("r.txt"));
    platform::report::exportText(r, arquivo);
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Registers the windows against a test database and keeps their factories by class name, so that a
// test opens a window through the same registration as the program. Both lambdas given to the
// registration capture the fixture, so a factory is usable only while the fixture lives.
class JanelasRelatorios : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The payable NF-1 of supplier ALFA is the row the payables test looks for in the report's
        // text.
        banco.sql("insert into empresa (fantasia) values ('LOJA KIV');"
                  "insert into fornecedores (codigo, razao_social, ativo) values (1, 'ALFA', 'SIM');"
                  "insert into contas_pagar (id_fornecedor, titulo, valor, data_emissao, data_vencimento, status)"
                  " values (1, 'NF-1', 10, current_date, current_date, 'NORMAL')");
        registraJanelasRelatoriosFinanceiros(
            [this](const QString& classe, std::function<std::unique_ptr<QDialog>()> f) { fabricas.insert(classe, std::move(f)); },
            [this] {
                return kiv::shell::ui::CadastroContext {dialogs, *banco.dm->dmgeral, *banco.dm->DMSeparado, *banco.dm->DMExtra, {},
                                                        {}, {}};
            },
            qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources"));
    }
    template <class T>
    std::unique_ptr<T> abre(const char* classe)
    {
        // A name that was not registered yields an empty std::function, and calling it throws
        // std::bad_function_call.
        auto w = fabricas.value(QLatin1String(classe))();
        // Ownership passes from the QDialog pointer to one of the concrete type. A window of
        // another class gives null, hence the ASSERT_TRUE in each test before the window is used.
        return std::unique_ptr<T>(dynamic_cast<T*>(w.release()));
    }

    // Declared first and so destroyed last, after the dialogs and the factories.
    shell::testing::BancoTeste banco {QStringLiteral("relatorios_janelas")};
    platform::ui::testing::FakeDialogService dialogs;
    QMap<QString, std::function<std::unique_ptr<QDialog>()>> fabricas;
};

TEST_F(JanelasRelatorios, ContasPagarSituacaoDatasEVisualizar)
{
    // These windows are only checked for being registered; none of them is opened here.
    for (const char* c : {"TfrmRel_Fluxo_Financeiro", "TfrmRel_Contas_Pagar_Atraso", "TfrmRel_Cobranca_Banco", "TfrmRel_Modalidades",
                          "TfrmRelatorio_Resumo_Financeiro_das_Vendas", "TfrmRel_Contas_Receber_Atraso"})
        EXPECT_TRUE(fabricas.contains(QLatin1String(c))) << c;
    auto w = abre<TfrmRel_Contas_Pagar>("TfrmRel_Contas_Pagar");
    ASSERT_TRUE(w);
    w->FormShow();
    EXPECT_EQ(w->cbb1->currentText(), QStringLiteral("TÍTULOS CADASTRADOS"));
    EXPECT_FALSE(w->cbbOrigem->isEnabled());
    // Choosing a report also moves the situation in cbb2: open titles for this one, all of them
    // for the report by supplier.
    w->cbb1->setCurrentText(QStringLiteral("TÍTULOS A PAGAR"));
    EXPECT_EQ(w->cbb2->currentText(), QStringLiteral("ABERTOS"));
    w->cbb1->setCurrentText(QStringLiteral("TÍTULOS POR FORNECEDOR"));
    EXPECT_EQ(w->cbb2->currentText(), QStringLiteral("TODOS"));
    // One date filter at a time.
    w->chk[1]->click();
    // chk[1] is now ticked: it opens its date field and locks the other date filters.
    EXPECT_TRUE(w->dtp[2]->isEnabled());
    EXPECT_FALSE(w->chk[0]->isEnabled());
    EXPECT_FALSE(w->chk[3]->isEnabled());
    // The second click unticks chk[1], which frees chk[0] again.
    w->chk[1]->click();
    EXPECT_TRUE(w->chk[0]->isEnabled());
    w->cbb1->setCurrentText(QStringLiteral("TÍTULOS P/ P. DE CONTAS/DESPESAS"));
    EXPECT_TRUE(w->cbbOrigem->isEnabled());
    // No date filter is ticked at this point, so it is the chosen report that locks chk[3].
    EXPECT_FALSE(w->chk[3]->isEnabled());

    QString titulo;
    // Takes the place of the preview. The report is turned into text inside the call, so no
    // reference to it is kept.
    w->mostra = [&titulo](platform::report::Report& r) { titulo = texto(r); };
    w->cbb1->setCurrentText(QStringLiteral("TÍTULOS POR FORNECEDOR"));
    w->btnVisualizar->click();
    EXPECT_TRUE(titulo.contains(QStringLiteral("RELAÇÃO DE TÍTULOS POR FORNECEDOR"))) << titulo.toStdString();
    EXPECT_TRUE(titulo.contains(QStringLiteral("NF-1")));
    // Delete on the report list: nothing to show.
    titulo.clear();
    // titulo was emptied just before, so text left over from the previous click cannot decide the
    // check below.
    w->cbb1->setCurrentIndex(-1);
    w->btnVisualizar->click();
    EXPECT_TRUE(titulo.isEmpty());
}

// Follows cbb5 through its two conditions: it opens only when the settled titles report is chosen
// and chk[3] is ticked, and it closes again when the tick goes.
TEST_F(JanelasRelatorios, ContasReceberCaixaSoComLiquidadosELiquidacao)
{
    auto w = abre<TfrmRel_Contas_Receber>("TfrmRel_Contas_Receber");
    ASSERT_TRUE(w);
    // Ticked before FormShow so that the next checks prove the showing resets the filters to
    // chk[0] instead of keeping what was there.
    w->chk[2]->setChecked(true);
    w->FormShow();
    EXPECT_TRUE(w->chk[0]->isChecked());
    EXPECT_FALSE(w->chk[2]->isChecked());
    EXPECT_EQ(w->dtp[0]->date().day(), 1);
    EXPECT_FALSE(w->cbb5->isEnabled());
    w->cbb1->setCurrentText(QStringLiteral("TÍTULOS LIQUIDADOS"));
    EXPECT_TRUE(w->cbb3->isEnabled());
    EXPECT_EQ(w->cbb3->currentText(), QStringLiteral("RESUMO"));
    // The settled titles report alone opens cbb3 but not yet cbb5.
    EXPECT_FALSE(w->cbb5->isEnabled());
    w->chk[3]->setChecked(true);
    EXPECT_TRUE(w->cbb5->isEnabled());
    EXPECT_EQ(w->cbb5->currentText(), QStringLiteral("TODOS"));
    w->chk[3]->setChecked(false);
    EXPECT_FALSE(w->cbb5->isEnabled());
    EXPECT_TRUE(w->cbb5->currentText().isEmpty());
    w->cbb1->setCurrentText(QStringLiteral("ABC P/ CLIENTE"));
    EXPECT_FALSE(w->cbb3->isEnabled());
    QString titulo;
    // SetUp inserts no receivable, so the check rests on the report's heading and not on a row.
    w->mostra = [&titulo](platform::report::Report& r) { titulo = texto(r); };
    w->btnVisualizar->click();
    EXPECT_TRUE(titulo.contains(QStringLiteral("CURVA ABC - CLIENTE"))) << titulo.toStdString();
}

} // namespace
} // namespace kiv::finance::relatorios::ui
