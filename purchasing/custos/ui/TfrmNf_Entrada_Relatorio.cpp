/*
 * Collects the filters of the incoming-invoice report and shows the result. onShow loads the
 * suppliers and sets the period; on "Confirmar" filtro turns the fields into a FiltroNfEntrada,
 * montaRelatorioNfEntrada builds the report from it, and the prepared report goes to
 * mostraRelatorio. The event filter guards what filtro will read: Delete empties the supplier or
 * the status, and a date field with an invalid date takes the focus back.
 */
#include "purchasing/custos/ui/TfrmNf_Entrada_Relatorio.h"

#include "platform/text/TypedDate.h"

#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "purchasing/custos/ui/CamposCustos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace kiv::purchasing::custos::ui {

using platform::ui::guarded;

TfrmNf_Entrada_Relatorio::TfrmNf_Entrada_Relatorio(ServicosCustos servicos, QWidget* parent)
    : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmNf_Entrada_Relatorio"));
    setWindowTitle(QStringLiteral("NF Entrada Relatório"));
    setEnterAsTab(true);
    auto* layout = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    cbbFornecedor = new QComboBox(this);
    cbbFornecedor->setObjectName(QStringLiteral("cbbFornecedor"));
    cbbFornecedor->installEventFilter(this);
    btnFornecedor = new QPushButton(QStringLiteral("..."), this);
    btnFornecedor->setObjectName(QStringLiteral("btnFornecedor"));
    edtNum_Doc = new QLineEdit(this);
    edtNum_Doc->setObjectName(QStringLiteral("edtNum_Doc"));
    soNumeros(edtNum_Doc, false, 9);
    edtData_Inicial = campoData(this, "edtData_Inicial");
    btnData_Inicial = new QPushButton(QStringLiteral("..."), this);
    btnData_Inicial->setObjectName(QStringLiteral("btnData_Inicial"));
    edtData_Final = campoData(this, "edtData_Final");
    btnData_Final = new QPushButton(QStringLiteral("..."), this);
    btnData_Final->setObjectName(QStringLiteral("btnData_Final"));
    edtData_Inicial->installEventFilter(this);
    edtData_Final->installEventFilter(this);
    cbbTipo_Entrada = new QComboBox(this);
    cbbTipo_Entrada->setObjectName(QStringLiteral("cbbTipo_Entrada"));
    // The first item added to an empty combo box becomes current, so the type starts at "AMBOS".
    // filtro passes the text itself, so a changed label is also a changed filter value.
    cbbTipo_Entrada->addItems({QStringLiteral("AMBOS"), QStringLiteral("XML"), QStringLiteral("MANUAL")});
    cbbStatus = new QComboBox(this);
    cbbStatus->setObjectName(QStringLiteral("cbbStatus"));
    cbbStatus->addItems({QStringLiteral("ENTRADA"), QStringLiteral("CONFERIDA"), QStringLiteral("DIVERGENTE"),
                         QStringLiteral("LIBERADA"), QStringLiteral("AUTORIZADA"), QStringLiteral("GUARDADA")});
    // Adding the items made "ENTRADA" current; -1 takes that back, so currentText is empty and the
    // filter carries no status. The list has no entry for this, which is why Delete in eventFilter
    // leads back to it.
    cbbStatus->setCurrentIndex(-1);
    cbbStatus->installEventFilter(this);
    g->addWidget(new QLabel(QStringLiteral("Fornecedor"), this), 0, 0);
    g->addWidget(cbbFornecedor, 0, 1, 1, 3);
    g->addWidget(btnFornecedor, 0, 4);
    g->addWidget(new QLabel(QStringLiteral("Num. Doc"), this), 1, 0);
    g->addWidget(edtNum_Doc, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Data Inicial"), this), 2, 0);
    g->addWidget(edtData_Inicial, 2, 1);
    g->addWidget(btnData_Inicial, 2, 2);
    g->addWidget(new QLabel(QStringLiteral("Data Final"), this), 3, 0);
    g->addWidget(edtData_Final, 3, 1);
    g->addWidget(btnData_Final, 3, 2);
    g->addWidget(new QLabel(QStringLiteral("Tipo de Entrada"), this), 4, 0);
    g->addWidget(cbbTipo_Entrada, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Status"), this), 5, 0);
    g->addWidget(cbbStatus, 5, 1);
    layout->addLayout(g);
    auto* botoes = new QHBoxLayout;
    btnConfirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    botoes->addStretch();
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    setCancelButton(btnFechar);
    connect(btnConfirmar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnConfirmarClick(); }); });
    connect(btnFornecedor, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnFornecedorClick(); }); });
    connect(btnData_Inicial, &QPushButton::clicked, this, [this] { escolheData(m_s, edtData_Inicial); });
    connect(btnData_Final, &QPushButton::clicked, this, [this] { escolheData(m_s, edtData_Final); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmNf_Entrada_Relatorio::onShow()
{
    carregaFornecedores(m_s, cbbFornecedor, "razao_social");
    const QDate hoje = QDate::currentDate();
    // The period runs from the first of the current month to today: opened on the 17th, it covers
    // the 1st to the 17th. The number, the type and the status are not reset here and keep what
    // they held when the window was last shown.
    poeData(edtData_Inicial, QDate(hoje.year(), hoje.month(), 1));
    poeData(edtData_Final, hoje);
}

FiltroNfEntrada TfrmNf_Entrada_Relatorio::filtro() const
{
    // A supplier of 0 and an empty status stand for no choice. The supplier id comes from the data
    // of the combo's item, not from its text, and is read only when an item is current.
    return FiltroNfEntrada {.inicial = dataDoCampo(edtData_Inicial),
                            .final = dataDoCampo(edtData_Final),
                            .numero = edtNum_Doc->text().trimmed(),
                            .tipoEntrada = cbbTipo_Entrada->currentText(),
                            .fornecedor = cbbFornecedor->currentIndex() >= 0 ? cbbFornecedor->currentData().toInt() : 0,
                            .status = cbbStatus->currentText()};
}

void TfrmNf_Entrada_Relatorio::btnConfirmarClick()
{
    // m is local, so the report and whatever it holds end with this method; the viewer has to be
    // done with them when it returns.
    auto m = montaRelatorioNfEntrada(*m_s.conn, m_s.pastaPrograma, filtro());
    // Prepared before the viewer is tested, so a failure in preparing shows up even where no
    // viewer is set.
    m.report.prepare();
    if (m_s.mostraRelatorio)
        m_s.mostraRelatorio(m.report, this);
}

void TfrmNf_Entrada_Relatorio::btnFornecedorClick() { escolheFornecedor(m_s, cbbFornecedor); }

bool TfrmNf_Entrada_Relatorio::eventFilter(QObject* objeto, QEvent* evento)
{
    // The comparison with the two combos is also what makes the cast to QComboBox valid. Returning
    // true keeps the key from the combo itself.
    if ((objeto == cbbFornecedor || objeto == cbbStatus) && evento->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete) {
        static_cast<QComboBox*>(objeto)->setCurrentIndex(-1);
        return true;
    }
    // Leaving a date that is not one sends the user back to it.
    if ((objeto == edtData_Inicial || objeto == edtData_Final) && evento->type() == QEvent::FocusOut) {
        auto* e = static_cast<QLineEdit*>(objeto);
        // Uses the same dataDoCampo as filtro, so a date accepted here is read the same way for
        // the report.
        if (!dataDoCampo(e).isValid()) {
            m_s.dialogs->showMessage(platform::notADateText(
                e == edtData_Inicial ? QStringLiteral("Data Inicial") : QStringLiteral("Data Final"), e->text()));
            e->setFocus();
            return true;
        }
    }
    return BaseWindow::eventFilter(objeto, evento);
}

} // namespace kiv::purchasing::custos::ui
