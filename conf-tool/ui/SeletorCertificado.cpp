/*
 * Shows a modal table of certificates and returns the serial number of the selected row. The table
 * is filled once from the list in list order and is never sorted, so a row number serves directly
 * as an index back into the list.
 */
#include "conf-tool/ui/SeletorCertificado.h"

#include "fiscal/base/ssl/TDFeSSLCryptClass.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::conf_tool::ui {

// The dialog lives on the stack and owns its child widgets, so they go when the call returns.
QString SeletorCertificado::escolhe(const fiscal::TListaCertificados& lista, QWidget* pai)
{
    QDialog d(pai);
    d.setObjectName(QStringLiteral("frmSelecionaCertificado"));
    d.setWindowTitle(QStringLiteral("Selecione um Certificado"));
    auto* tabela = new QTableWidget(lista.Count(), 4, &d);
    tabela->setObjectName(QStringLiteral("grdCertificados"));
    tabela->setHorizontalHeaderLabels({QStringLiteral("Titular"), QStringLiteral("CNPJ"), QStringLiteral("Série"),
                                       QStringLiteral("Validade")});
    tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabela->setSelectionMode(QAbstractItemView::SingleSelection);
    tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < lista.Count(); ++i) {
        const fiscal::TDadosCertificado& c = lista.Objects(i);
        tabela->setItem(i, 0, new QTableWidgetItem(c.RazaoSocial));
        tabela->setItem(i, 1, new QTableWidgetItem(c.CNPJ));
        tabela->setItem(i, 2, new QTableWidgetItem(c.NumeroSerie));
        tabela->setItem(i, 3, new QTableWidgetItem(c.DataVenc.toString(QStringLiteral("dd/MM/yyyy"))));
    }
    tabela->horizontalHeader()->setStretchLastSection(true);
    // Preselecting the first row lets the user confirm at once; with an empty list no row is
    // current.
    if (lista.Count() > 0)
        tabela->selectRow(0);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    QObject::connect(botoes, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    auto* lay = new QVBoxLayout(&d);
    lay->addWidget(new QLabel(QStringLiteral("Selecione o Certificado que deseja utilizar:"), &d));
    lay->addWidget(tabela, 1);
    lay->addWidget(botoes);
    d.resize(620, 320);
    // Accepting is not enough: with an empty list, Ok leaves currentRow() at -1, which must not
    // reach Objects(). Both cases return an empty string.
    if (d.exec() != QDialog::Accepted || tabela->currentRow() < 0)
        return {};
    return lista.Objects(tabela->currentRow()).NumeroSerie;
}

} // namespace kiv::conf_tool::ui
