// The support window: the support chat and the remote-support program.
#pragma once

#include "platform/ui/BaseWindow.h"

#include <functional>

class QLabel;
class QPushButton;

namespace kiv::platform::ui {
class DialogService;
}

namespace kiv::shell {

struct ServicosSuporte {
    QString enderecoChat;                                   // the support chat's address (a setting)
    std::function<void(const QString& url)> abre_link;      // default browser
    std::function<bool()> existe_programa;                  // "suporte.exe" in the program folder
    std::function<void()> baixa_programa;                   // throws; a partial file is removed by the caller
    std::function<void()> apaga_programa;
    // True when the program is signed by the remote-support program's publisher.
    std::function<bool()> assinatura_valida;
    std::function<void()> executa_programa;
};

class TfrmSuporte : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    TfrmSuporte(platform::ui::DialogService& dialogs, ServicosSuporte servicos, QWidget* parent = nullptr);

    void img3Click();
    void btn1Click();   // "Abrir Anydesk"

    static constexpr const char* kTextoChat = "Preciso+de+ajuda+com+o+Kiv";

    QLabel* img3 = nullptr;
    QPushButton* btn1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    platform::ui::DialogService& m_dialogs;
    ServicosSuporte m_servicos;
};

} // namespace kiv::shell
