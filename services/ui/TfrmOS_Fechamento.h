// "Fechamento da OS": the order's customer and totals, the closing date, condition and modality, the
// customer's other open orders; "&Fechar OS" runs the closing.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "services/os/FechamentoOS.h"
#include "services/ui/DialogosOS.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kiv::services::ui {

class TfrmOS_Fechamento : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmOS_Fechamento(ContextoOS contexto, QWidget* parent = nullptr);

    // The order to close; `fechada` runs after a closing stood, `recarrega` when the order changed elsewhere.
    void abre(int idOs, std::function<void()> fechada, std::function<void()> recarrega = {});
    void FormShow();
    void btnSalvarClick();
    void btnCancelaClick();
    void btn3Click();

    QLineEdit* dbedtid_os = nullptr;
    QLineEdit* edt1 = nullptr;
    QLineEdit* edt2 = nullptr;
    QLineEdit* dbedtliquido = nullptr;
    QLineEdit* dbedtPecas = nullptr;
    QLineEdit* dbedtTotal_OS = nullptr;
    QLineEdit* dbedtData_OS = nullptr;
    QLineEdit* dbedtPrevisao_entrega = nullptr;
    QLineEdit* medt1 = nullptr;
    QPushButton* btn3 = nullptr;
    QComboBox* dblkcbbCondicao_pagto = nullptr;
    QComboBox* dblkcbbid_condicao_pagto = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QPushButton* btnSalvar = nullptr;
    QPushButton* btnCancela = nullptr;

protected:
    bool onKeyDown(QKeyEvent& event) override;

private:
    void buildUi();
    ContextoOS m_contexto;
    int m_idOs = 0;
    std::optional<os::TelaFechamento> m_tela;
    std::function<void()> m_fechada;
    std::function<void()> m_recarrega;
};

} // namespace kiv::services::ui
