/*
 * Asks for a document number, a date and a supplier, and prints the cost analysis that matches
 * them. onShow fills the supplier list, filtro() turns the fields into a filter, and
 * btnImprimirClick builds the report from it, shows it and closes the dialog.
 */
#include "purchasing/custos/ui/TfrmAnalise_Custos_Imprime.h"

#include "platform/ui/UnhandledError.h"
#include "purchasing/custos/ui/CamposCustos.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace kiv::purchasing::custos::ui {

using platform::ui::guarded;

TfrmAnalise_Custos_Imprime::TfrmAnalise_Custos_Imprime(ServicosCustos servicos, QWidget* parent)
    : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmAnalise_Custos_Imprime"));
    setWindowTitle(QStringLiteral("Impressão de análise de custos"));
    setEnterAsTab(true);
    auto* layout = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    edtNum_Doc = new QLineEdit(this);
    edtNum_Doc->setObjectName(QStringLiteral("edtNum_Doc"));
    edtNum_Doc->setMaxLength(9);
    edtData_Movimento = campoData(this, "edtData_Movimento");
    cbbFornecedor = new QComboBox(this);
    cbbFornecedor->setObjectName(QStringLiteral("cbbFornecedor"));
    // Lets eventFilter below see the combo's keys before the combo does.
    cbbFornecedor->installEventFilter(this);
    f->addRow(QStringLiteral("Num. Doc"), edtNum_Doc);
    f->addRow(QStringLiteral("Data Movimento"), edtData_Movimento);
    f->addRow(QStringLiteral("Fornecedor"), cbbFornecedor);
    layout->addLayout(f);
    auto* botoes = new QHBoxLayout;
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnVoltar = new QPushButton(QStringLiteral("Voltar"), this);
    btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    botoes->addStretch();
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnVoltar);
    layout->addLayout(botoes);
    setDefaultButton(btnImprimir);
    setCancelButton(btnVoltar);
    connect(btnImprimir, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnImprimirClick(); }); });
    connect(btnVoltar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmAnalise_Custos_Imprime::onShow() { carregaFornecedores(m_s, cbbFornecedor, "fantasia"); }

// With no supplier selected, the id is 0 and the name empty; both depend on the same test, so they
// cannot disagree.
FiltroAnaliseImpressa TfrmAnalise_Custos_Imprime::filtro() const
{
    const bool escolhido = cbbFornecedor->currentIndex() >= 0;
    return FiltroAnaliseImpressa {.documento = edtNum_Doc->text().trimmed(),
                                  .data = dataDoCampo(edtData_Movimento),
                                  .fornecedor = escolhido ? cbbFornecedor->currentData().toInt() : 0,
                                  .nomeFornecedor = escolhido ? cbbFornecedor->currentText() : QString()};
}

void TfrmAnalise_Custos_Imprime::btnImprimirClick()
{
    // The report lives in this local variable and ends with the function, so mostraRelatorio must
    // be finished with it when it returns. It is prepared before being shown, and the dialog
    // closes as accepted even when no preview is set.
    auto m = montaImpressaoAnalise(*m_s.conn, m_s.pastaPrograma, filtro());
    m.report.prepare();
    if (m_s.mostraRelatorio)
        m_s.mostraRelatorio(m.report, this);
    accept();
}

// Delete on the supplier combo clears the selection, which filtro() then reads as supplier 0.
// Returning true keeps the key from the combo; other events go on to BaseWindow.
bool TfrmAnalise_Custos_Imprime::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == cbbFornecedor && evento->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete) {
        cbbFornecedor->setCurrentIndex(-1);
        return true;
    }
    return BaseWindow::eventFilter(objeto, evento);
}

} // namespace kiv::purchasing::custos::ui
