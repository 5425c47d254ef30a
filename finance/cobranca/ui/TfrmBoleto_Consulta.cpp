/*
 * Asks a bank account's service for written-off boletos and lets the user pick which of them to
 * settle. The query fills m_boletos, and the grid is drawn from that list, one grid row for each
 * entry at the same index. The space bar changes the status in the list and redraws the row, so
 * the list and not the grid holds the user's choice. Settling passes that same list on, and a new
 * query replaces it along with any choices made.
 */
#include "finance/cobranca/ui/TfrmBoleto_Consulta.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/cobranca/ui/ComumCobranca_p.h"
#include "platform/net/HttpError.h"
#include "platform/ui/DialogService.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::finance::cobranca::ui {

using platform::Decimal;
using platform::ui::ModalResult;
using namespace ui;

TfrmBoleto_Consulta::TfrmBoleto_Consulta(ServicosCobranca servicos, QWidget* parent) : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmBoleto_Consulta"));
    setWindowTitle(QStringLiteral("Consulta de boletos liquidados"));
    setKeyPreview(true);
    auto* v = new QVBoxLayout(this);
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Escolha o banco"), this));
    cmbBanco = new QComboBox(this);
    cmbBanco->setObjectName(QStringLiteral("cmbBanco"));
    h->addWidget(cmbBanco, 1);
    h->addWidget(new QLabel(QStringLiteral("Data"), this));
    edtData = new QLineEdit(this);
    edtData->setObjectName(QStringLiteral("edtData"));
    edtData->setInputMask(QStringLiteral("99/99/9999;_"));
    h->addWidget(edtData);
    btnConsulta = botao(this, "btnConsulta", QStringLiteral("Consulta"));
    h->addWidget(btnConsulta);
    v->addLayout(h);
    grdBoletos = novaGrade(this, "grdBoletos", {QStringLiteral("Nosso Nro"), QStringLiteral("Seu Nro"), QStringLiteral("Emissão"),
                                                QStringLiteral("Vencimento"), QStringLiteral("Data Mov."), QStringLiteral("Valor"),
                                                QStringLiteral("Valor Pago"), QStringLiteral("Valor no KIV"), QStringLiteral("Status")});
    v->addWidget(grdBoletos, 1);
    grpLiquidar = new QGroupBox(QStringLiteral("Vai liquidar os títulos em verde (status = OK)"), this);
    grpLiquidar->setObjectName(QStringLiteral("grpLiquidar"));
    auto* g = new QHBoxLayout(grpLiquidar);
    btnLiquidar = botao(grpLiquidar, "btnLiquidar", QStringLiteral("Liquidar"));
    g->addStretch();
    g->addWidget(btnLiquidar);
    v->addWidget(grpLiquidar);
    memRelatorio = new QPlainTextEdit(this);
    memRelatorio->setObjectName(QStringLiteral("memRelatorio"));
    memRelatorio->setVisible(false);
    connect(btnConsulta, &QPushButton::clicked, this, [this] { btnConsultaClick(); });
    connect(btnLiquidar, &QPushButton::clicked, this, [this] { btnLiquidarClick(); });
    resize(1000, 520);
}

void TfrmBoleto_Consulta::FormShow()
{
    carregaBancos(*m_s.conexao, cmbBanco);
    for (int c = 0; c < grdBoletos->columnCount(); ++c)
        grdBoletos->setColumnWidth(c, 130);
}

// The row must already exist in the grid. Called for each row after a query and again for one row
// when its status changes, so it rewrites every cell and its colour.
void TfrmBoleto_Consulta::mostraLinha(int i)
{
    const BoletoConsultado& b = m_boletos[i];
    // Same order as the grid's nine titles. The system's value appears only for "OK" and "Não",
    // the two statuses the space bar switches between; for any other it stays blank.
    const QStringList textos{b.nossoNumero,
                             b.seuNumero,
                             dataTexto(b.emissao),
                             dataTexto(b.vencimento),
                             dataTexto(b.dataMovimento),
                             b.valor.format(u"#0.00"),
                             b.valorPago.format(u"#0.00"),
                             b.status == QLatin1String("OK") || b.status == QStringLiteral("Não") ? b.valorNoSistema.format(u"#0.00") : QString(),
                             b.status};
    // Light green for the rows "Liquidar" settles.
    const QColor cor = b.status == QLatin1String("OK") ? QColor(0xC0, 0xDC, 0xC0) : palette().color(QPalette::Base);
    for (int c = 0; c < textos.size(); ++c) {
        // Columns 5 to 7 are the three amounts, aligned to the right.
        celula(grdBoletos, i, c, textos[c], c >= 5 && c <= 7 ? Qt::AlignRight : Qt::AlignLeft);
        grdBoletos->item(i, c)->setBackground(cor);
    }
}

// An account must be chosen, but the date is not checked: text that does not parse as dd/MM/yyyy,
// such as a blank mask, goes on as an invalid QDate.
void TfrmBoleto_Consulta::btnConsultaClick()
{
    const int banco = bancoEscolhido(cmbBanco);
    if (banco <= 0) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), QStringLiteral("Escolha um banco"));
        return;
    }
    // The old result is dropped before the query, so after an error the window shows an empty list
    // and not rows of another account or date.
    grdBoletos->setRowCount(0);
    m_boletos.clear();
    memRelatorio->clear();
    QStringList relatorio;
    try {
        m_boletos = consultaBoletosBaixados(*m_s.conexao, m_s.financeiro(), banco,
                                            QDate::fromString(edtData->text(), QStringLiteral("dd/MM/yyyy")), &relatorio);
    } catch (const boleto::EZUDaBoleto& e) {
        m_s.dialogs->showError(e.message(), e.message());
        return;
    }
    // The report lines are kept in the hidden memo, not shown to the user.
    memRelatorio->setPlainText(relatorio.join(QLatin1Char('\n')));
    grdBoletos->setRowCount(static_cast<int>(m_boletos.size()));
    for (int i = 0; i < m_boletos.size(); ++i)
        mostraLinha(i);
    // Fits the columns to the new contents, then adds 12 pixels to each as breathing room: a
    // column of 80 becomes 92.
    grdBoletos->resizeColumnsToContents();
    for (int c = 0; c < grdBoletos->columnCount(); ++c)
        grdBoletos->setColumnWidth(c, grdBoletos->columnWidth(c) + 12);
}

// Space is taken only while the grid itself has the focus, so it still works as usual in the date
// field and on the buttons.
bool TfrmBoleto_Consulta::onKeyDown(QKeyEvent& event)
{
    if (event.key() != Qt::Key_Space || !grdBoletos->hasFocus())
        return false;
    alternaLinha();
    return true;
}

// The bounds check covers an empty grid, where the current row is -1. A status other than "OK" or
// "Não" is left as it is, so such a row cannot be marked for settlement by hand.
void TfrmBoleto_Consulta::alternaLinha()
{
    const int i = grdBoletos->currentRow();
    if (i < 0 || i >= m_boletos.size())
        return;
    QString& s = m_boletos[i].status;
    if (s == QLatin1String("OK"))
        s = QStringLiteral("Não");
    else if (s == QStringLiteral("Não"))
        s = QStringLiteral("OK");
    mostraLinha(i);
}

// The whole list is passed, statuses included, so rows switched to "Não" go along with that mark.
void TfrmBoleto_Consulta::btnLiquidarClick() { (void)liquidaBoletosConsultados(*m_s.conexao, m_boletos); }

} // namespace kiv::finance::cobranca::ui
