// The local help pages.
#pragma once

#include "platform/ui/BaseWindow.h"

class QTextBrowser;

namespace kiv::shell {

class TfrmAjuda : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmAjuda(QWidget* parent = nullptr);

    // The caller loads a page ("ajuda/geral_atalhos.htm") before showing the window.
    void carrega(const QString& arquivo);

    QTextBrowser* WebBrowser1 = nullptr;

protected:
    bool onKeyDown(QKeyEvent& event) override;
};

} // namespace kiv::shell
