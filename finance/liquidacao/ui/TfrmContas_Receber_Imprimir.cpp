/*
 * Prints the receipt of a settlement on the paper chosen, then marks the titles as printed and
 * closes. The settlement window hands over titles, customer and payments before running it; titles
 * pile up across settlements until a print is confirmed, while customer and payments are those of
 * the latest one.
 */
#include "finance/liquidacao/ui/TfrmContas_Receber_Imprimir.h"

#include "finance/liquidacao/ReciboLiquidacao.h"
#include "platform/ui/UnhandledError.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kiv::finance::liquidacao::ui {

TfrmContas_Receber_Imprimir::TfrmContas_Receber_Imprimir(ServicosLiquidacao servicos, QWidget* parent)
    : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmContas_Receber_Imprimir"));
    setWindowTitle(QStringLiteral("Imprimir"));
    auto* layout = new QVBoxLayout(this);
    auto* grupo = new QGroupBox(QStringLiteral("Tamanho do papel"), this);
    auto* g = new QHBoxLayout(grupo);
    rbA4 = new QRadioButton(QStringLiteral("A4"), grupo);
    rbA4->setObjectName(QStringLiteral("rbA4"));
    rbFita = new QRadioButton(QStringLiteral("Fita"), grupo);
    rbFita->setObjectName(QStringLiteral("rbFita"));
    // A4 starts checked, so one of the two layouts is chosen from the start; the button group
    // keeps them exclusive.
    rbA4->setChecked(true);
    g->addWidget(rbA4);
    g->addWidget(rbFita);
    layout->addWidget(grupo);
    auto* botoes = new QHBoxLayout;
    btnConfirma = new QPushButton(QStringLiteral("Confirma"), this);
    btnConfirma->setObjectName(QStringLiteral("btnConfirma"));
    btnConfirma->setDefault(true);
    btnCancela = new QPushButton(QStringLiteral("Cancela"), this);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));
    botoes->addStretch();
    botoes->addWidget(btnConfirma);
    botoes->addWidget(btnCancela);
    layout->addLayout(botoes);
    setDefaultButton(btnConfirma);
    setCancelButton(btnCancela);
    // A report error reaches the program's error handler and marks nothing.
    connect(btnConfirma, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [this] { btnConfirmaClick(); }); });
    connect(btnCancela, &QPushButton::clicked, this, &QDialog::reject);
}

// Replaces what the settlement before left, unlike adicionaLiquidados, which appends. After titles
// 10 and 11 are settled without a confirmed print and then title 12, the list holds all three but
// the payments are those of title 12.
void TfrmContas_Receber_Imprimir::defineLiquidacao(int idCliente, const QList<PagamentoLiquidacao>& pagamentos)
{
    m_idCliente = idCliente;
    m_pagamentos = pagamentos;
}

void TfrmContas_Receber_Imprimir::btnConfirmaClick()
{
    // The tape receipt is built from the customer and the payments, the A4 summary from the
    // accumulated titles and the payments.
    auto montado = rbFita->isChecked() ? montaReciboFita(*m_s.conn, m_s.pastaPrograma, m_idCliente, m_pagamentos)
                                       : montaResumoLiquidacoes(*m_s.conn, m_s.pastaPrograma, m_liquidados, m_pagamentos);
    montado.report.prepare();
    if (m_s.mostraRelatorio)
        m_s.mostraRelatorio(montado.report, this);
    marcaImpressos(*m_s.conn);
    // Cleared only after the print and the marking have gone through: an exception in any step
    // before leaves the list for another try, and so does cancelling.
    m_liquidados.clear();
    accept();
}

} // namespace kiv::finance::liquidacao::ui
