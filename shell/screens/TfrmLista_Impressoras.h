// The list of installed printers the local settings pick their printers from.
#pragma once

#include "platform/ui/BaseWindow.h"

#include <QStringList>
#include <functional>

class QListWidget;
class QPushButton;

namespace kiv::shell {

class TfrmLista_Impressoras : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    // `impressoras` gives the installed printers in the system's order (QPrinterInfo by default).
    explicit TfrmLista_Impressoras(QWidget* parent = nullptr, std::function<QStringList()> impressoras = {});

    void FormShow();
    void btnOKClick();
    void btnCancelaClick();
    // The chosen printer; empty when none was chosen (the caller keeps its setting).
    [[nodiscard]] QString impressora() const;

    QListWidget* lst1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancela = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::function<QStringList()> m_impressoras;
};

} // namespace kiv::shell
