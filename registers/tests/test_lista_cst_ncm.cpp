// "Lista CST e NCM": its rows, the code filter, the order, and the shipped template prepared.
#include "platform/report/Report.h"
#include "platform/ui/UnhandledError.h"
#include "registers/ui/TfrmLista_CST_NCM.h"
#include "shell/DataModules.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/TfrmLoading.h"
#include "shell/testing/BancoTeste.h"

#include <QComboBox>
#include <gtest/gtest.h>

using namespace kiv::registers;
using namespace kiv::registers::ui;

namespace {

TEST(ListaCstNcm, LinhasFiltroOrdemEModelo)
{
    kiv::shell::testing::BancoTeste banco(QStringLiteral("lista_cst_ncm"));
    // P2 has two active stock rows and one inactive, P3 only an inactive one and P1 none, which
    // covers the ways a product can end up without a cost or a quantity.
    banco.sql("insert into empresa (fantasia) values ('LOJA DO ZE');"
              "insert into codsituacaotrib (codigo, descricao) values ('000', 'TRIBUTADA'), ('060', 'COBRADO ST');"
              "insert into produtos (id_produto, codigo_produto, descricao, ncm, tabela_sit_tributaria, cclasstrib)"
              " values (1, 'P2', 'ALICATE', '82032000', '000', '000001'), (2, 'P1', 'MARTELO', '82052000', '060', null),"
              " (3, 'P3', 'BROCA', '82075011', '000', '000001');"
              "insert into estoque (codigo, codigo_marca, estoque, preco_custo, ativo) values"
              " (1, 1, 4, 10, 'SIM'), (1, 2, 6, 20, 'SIM'), (1, 3, 100, 1000, 'NAO'), (3, 1, 5, 7, 'NAO')");
    kiv::shell::ui::TfrmLoading loading;
    // The report template is read from the source tree, so KIV_SOURCE_DIR must be set when the
    // test runs.
    TfrmLista_CST_NCM w(*banco.dm->dmgeral, qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources"),
                        &loading);
    QStringList errors;
    kiv::platform::ui::setUnhandledErrorHandler(
        [&](QObject*, const std::exception& e) { errors << QString::fromUtf8(e.what()); });
    int paginas = 0;
    // Takes the place of the preview and keeps only the page count.
    w.mostraRelatorio = [&](kiv::platform::report::Report& r) {
        EXPECT_FALSE(loading.isBusy());   // the overlay is gone before the preview
        paginas = r.pageCount();
    };
    w.FormShow();
    EXPECT_EQ(w.cbxCST->count(), 2);

    auto linhas = [&]() -> QString {
        QStringList out;
        for (w.qryRelatorio.first(); !w.qryRelatorio.eof(); w.qryRelatorio.next())
            out << w.qryRelatorio.fieldByName(QStringLiteral("codigo_produto")).asString() + QLatin1Char('=')
                       + w.qryRelatorio.fieldByName(QStringLiteral("preco_custo")).asDecimal().toFixed(2)
                       + QLatin1Char('/')
                       + w.qryRelatorio.fieldByName(QStringLiteral("estoque_total")).asDecimal().toFixed(0);
        return out.join(QLatin1Char(' '));
    };
    struct Linha {
        const char* nome;
        const char* cst;
        const char* ordem;
        const char* esperado;
    };
    // For P2 the cost is the plain average (10 + 20) / 2 = 15.00, not weighted by quantity, which
    // would give 16.00, and the stock is 4 + 6 = 10. The inactive row of 100 pieces at 1000 enters
    // neither figure. Products without active stock are still listed, with zeros.
    const Linha casos[] = {
        {"every product by code; inactive stock rows do not count", "", "Código Produto",
         "P1=0.00/0 P2=15.00/10 P3=0.00/0"},
        {"one code, by description", "000", "Descrição", "P2=15.00/10 P3=0.00/0"},
        {"by NCM", "", "NCM", "P2=15.00/10 P1=0.00/0 P3=0.00/0"},
    };
    for (const Linha& c : casos) {
        SCOPED_TRACE(c.nome);
        // The box holds only the two codes, so findText("") gives -1 and clears the selection,
        // which means no filter.
        w.cbxCST->setCurrentIndex(w.cbxCST->findText(QString::fromLatin1(c.cst)));
        w.cbxOrdem->setCurrentText(QString::fromUtf8(c.ordem));
        // Reset for each case, so that a page count left by the previous preview cannot satisfy
        // the check below.
        paginas = 0;
        w.btnVisualizarClick();
        EXPECT_EQ(linhas(), QString::fromLatin1(c.esperado));
        EXPECT_EQ(paginas, 1);
    }
    // The choice of code stays between showings.
    w.FormShow();
    EXPECT_EQ(w.cbxCST->currentText(), QStringLiteral(""));
    w.cbxCST->setCurrentIndex(w.cbxCST->findText(QStringLiteral("060")));
    w.FormShow();
    EXPECT_EQ(w.cbxCST->currentText(), QStringLiteral("060"));
    // The handler refers to the local errors list, so it is removed before that list goes out of
    // scope.
    kiv::platform::ui::setUnhandledErrorHandler({});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace
