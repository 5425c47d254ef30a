// "Impressão de análise de custos": the analysed products of one document, before and after.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "purchasing/custos/RelatoriosCustos.h"
#include "purchasing/custos/ui/ServicosCustos.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace kiv::purchasing::custos::ui {

// Opened modally by the cost-analysis window's report button, through the window registry. It
// keeps no result of its own: the fields are the only state.
class TfrmAnalise_Custos_Imprime : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmAnalise_Custos_Imprime(ServicosCustos servicos, QWidget* parent = nullptr);

    // Reads the fields as they stand at the call, without checking them.
    [[nodiscard]] FiltroAnaliseImpressa filtro() const;
    void btnImprimirClick();

    QLineEdit* edtNum_Doc;
    QLineEdit* edtData_Movimento;
    QComboBox* cbbFornecedor;
    QPushButton* btnImprimir;
    QPushButton* btnVoltar;

protected:
    void onShow() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // conn must be set before printing; mostraRelatorio may be empty.
    ServicosCustos m_s;
};

} // namespace kiv::purchasing::custos::ui
