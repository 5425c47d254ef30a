/*
 * Lets the user choose a period and, if wanted, one customer, and shows the service-invoice report
 * for them. The constructor builds the controls and wires the buttons; showing the window refills
 * the customer list and resets the period; the view button reads the three inputs, fetches the
 * rows, builds the report and hands it to the preview callback. The connection must be set before
 * the window is shown, because showing it already runs a query.
 */
#include "invoicing/nfse/ui/TfrmRel_Nota_Servico.h"

#include "invoicing/nfse/RelatorioNotaServico.h"
#include "platform/db/Connection.h"
#include "platform/ui/UnhandledError.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace kiv::invoicing::nfse::ui {

TfrmRel_Nota_Servico::TfrmRel_Nota_Servico(ServicosRelatorioNfse servicos, QWidget* parent)
    : QDialog(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmRel_Nota_Servico"));
    setWindowTitle(QStringLiteral("Relatório nota de Serviço"));
    auto* g = new QGridLayout(this);
    edtData1 = new QDateEdit(this);
    edtData1->setObjectName(QStringLiteral("edtData1"));
    edtData2 = new QDateEdit(this);
    edtData2->setObjectName(QStringLiteral("edtData2"));
    for (QDateEdit* d : {edtData1, edtData2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    g->addWidget(new QLabel(QStringLiteral("Período"), this), 0, 0);
    g->addWidget(edtData1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("até"), this), 0, 2);
    g->addWidget(edtData2, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Cliente"), this), 1, 0);
    dblkcbbCliente = new QComboBox(this);
    dblkcbbCliente->setObjectName(QStringLiteral("dblkcbbCliente"));
    g->addWidget(dblkcbbCliente, 1, 1, 1, 3);
    btnCliente = new QToolButton(this);
    btnCliente->setObjectName(QStringLiteral("btnCliente"));
    btnCliente->setText(QStringLiteral("..."));
    g->addWidget(btnCliente, 1, 4);
    auto* lb = new QHBoxLayout;
    btnVisualizar = new QPushButton(QStringLiteral("Visualizar"), this);
    btnVisualizar->setObjectName(QStringLiteral("btnVisualizar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    lb->addStretch();
    lb->addWidget(btnVisualizar);
    lb->addWidget(btnCancelar);
    g->addLayout(lb, 2, 0, 1, 5);
    // An exception must not leave a Qt slot, so the handlers that reach the database or a callback
    // run inside guarded; closing needs no such cover.
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [this] { btnVisualizarClick(); }); });
    connect(btnCliente, &QToolButton::clicked, this, [this] { platform::ui::guarded(this, [this] { btnClienteClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::close);
}

// Runs at each showing, so a reopened window starts from a fresh customer list and the default
// period, not from the last choices.
void TfrmRel_Nota_Servico::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    platform::ui::guarded(this, [this] { FormShow(); });
}

void TfrmRel_Nota_Servico::FormShow()
{
    dblkcbbCliente->clear();
    // The blank first entry carries 0, which btnVisualizarClick takes as no customer filter.
    dblkcbbCliente->addItem(QString(), 0);
    for (const auto& l : platform::db::textRows(*m_s.conn, QStringLiteral("select id_cliente, nome from clientes order by nome")))
        dblkcbbCliente->addItem(l.value(QStringLiteral("nome")).trimmed(), l.value(QStringLiteral("id_cliente")).toInt());
    const QDate hoje = QDate::currentDate();
    // The period starts 30 days back: opened on 31 March, it runs from 1 March to 31 March.
    edtData1->setDate(hoje.addDays(-30));
    edtData2->setDate(hoje);
}

void TfrmRel_Nota_Servico::btnClienteClick()
{
    if (!m_s.escolheCliente)
        return;
    // findData gives -1 for a customer missing from the list; max turns that into 0, the blank
    // entry, instead of leaving the box without a selection.
    if (const auto c = m_s.escolheCliente(this); c && *c > 0)
        dblkcbbCliente->setCurrentIndex(std::max(0, dblkcbbCliente->findData(*c)));
}

void TfrmRel_Nota_Servico::btnVisualizarClick()
{
    // The filter handed on is the customer's name as the list shows it, already trimmed, and not
    // the id.
    const QString cliente = dblkcbbCliente->currentData().toInt() > 0 ? dblkcbbCliente->currentText() : QString();
    const auto linhas = linhasNotasServico(*m_s.conn, edtData1->date(), edtData2->date(), cliente);
    const QString fantasia = m_s.conn->selectValue(QStringLiteral("select fantasia from empresa limit 1")).toString();
    platform::report::Report r = relatorioNotasServico(*linhas, edtData1->date(), edtData2->date(), cliente, fantasia);
    // The report is a local passed by reference, so the callback must be done with it before it
    // returns.
    if (m_s.mostra)
        m_s.mostra(r);
}

} // namespace kiv::invoicing::nfse::ui
