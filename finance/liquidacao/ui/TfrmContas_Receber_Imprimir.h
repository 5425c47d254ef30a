// The receipt print after a settlement: A4 summary or tape receipt, then the titles marked printed.
// It keeps the titles settled since the last confirmed print.
#pragma once

#include "finance/liquidacao/ui/ServicosLiquidacao.h"
#include "platform/ui/BaseWindow.h"

#include <QPushButton>
#include <QRadioButton>

namespace kiv::finance::liquidacao::ui {

class TfrmContas_Receber_Imprimir : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmContas_Receber_Imprimir(ServicosLiquidacao servicos, QWidget* parent = nullptr);

    // What a settlement hands over: the titles it settled, its customer and its payments.
    void adicionaLiquidados(const QList<int>& titulos) { m_liquidados += titulos; }
    void defineLiquidacao(int idCliente, const QList<PagamentoLiquidacao>& pagamentos);
    [[nodiscard]] const QList<int>& liquidados() const { return m_liquidados; }

    void btnConfirmaClick();

    QRadioButton* rbA4;
    QRadioButton* rbFita;
    QPushButton* btnConfirma;
    QPushButton* btnCancela;

private:
    ServicosLiquidacao m_s;
    QList<int> m_liquidados;
    int m_idCliente = 0;
    QList<PagamentoLiquidacao> m_pagamentos;
};

} // namespace kiv::finance::liquidacao::ui
