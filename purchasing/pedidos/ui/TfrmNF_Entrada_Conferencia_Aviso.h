// The conference's warning for a read code that matches no item of the open invoice.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace kiv::purchasing::pedidos::ui {

class TfrmNF_Entrada_Conferencia_Aviso : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNF_Entrada_Conferencia_Aviso(QWidget* parent = nullptr);

    QLabel* pnlAviso = nullptr;
    QPushButton* btnOK = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
};

} // namespace kiv::purchasing::pedidos::ui
