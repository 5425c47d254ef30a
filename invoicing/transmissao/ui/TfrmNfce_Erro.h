// The NFC-e transmission error dialog: the message and the operator's choice between retrying and the ticket.
#pragma once

#include "platform/ui/BaseWindow.h"

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kiv::invoicing::transmissao::ui {

class TfrmNfce_Erro : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmNfce_Erro(QWidget* parent = nullptr);

    void FormShow();
    void btn1Click();  // "Tentar novamente"
    void btn2Click();  // "Imprimir ticket"
    // Shows the message modally and returns the choice; closing with the close box leaves it empty.
    QString escolha(const QString& mensagem);

    QLabel* lblTitulo = nullptr;
    QPlainTextEdit* mmo1 = nullptr;
    QPushButton* btn1 = nullptr;
    QPushButton* btn2 = nullptr;
    QLabel* lbl1 = nullptr;  // hidden: carries the choice

protected:
    void onShow() override { FormShow(); }
};

// The sandbox's stand-in for the tax authority.
class TfrmNf_Status : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmNf_Status(QWidget* parent = nullptr);
    // The chosen status, none when not closed with OK.
    std::optional<QString> escolha();

    class QComboBox* cbb1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancelar = nullptr;
};

} // namespace kiv::invoicing::transmissao::ui
