// The about window: the version, and the update of this workstation or of the server.
#pragma once

#include "platform/ui/BaseWindow.h"

#include <functional>

class QLabel;
class QPushButton;

namespace kiv::platform::ui {
class DialogService;
}

namespace kiv::shell {

struct ServicosSobre {
    std::function<QString()> versao;
    std::function<bool(const QString& texto)> processo_em_execucao;
    std::function<QString()> servidor_banco;       // host of the main connection
    std::function<QString()> nome_computador;
    std::function<void()> inicia_atualizador;      // "kiv_atualizador" through the shell
    // Downloads "bin/atualizador.exe" and checks its signature; throws on either failure.
    std::function<void()> baixaAtualizador;
    std::function<void()> executa_atualizador_baixado;
    std::function<void()> encerra;                 // ends the program
};

class TfrmSobre : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    TfrmSobre(platform::ui::DialogService& dialogs, ServicosSobre servicos, QWidget* parent = nullptr);

    void FormShow();
    void btnAtualizar_EstacaoClick();
    void btnAtualizar_ServidorClick();

    QLabel* lblVersao = nullptr;
    QPushButton* btnAtualizar_Servidor = nullptr;
    QPushButton* btnAtualizar_Estacao = nullptr;

protected:
    void onShow() override { FormShow(); }
    bool onKeyDown(QKeyEvent& event) override;

private:
    void buildUi();
    [[nodiscard]] bool servidorAberto();
    [[nodiscard]] bool naEstacao() const;

    platform::ui::DialogService& m_dialogs;
    ServicosSobre m_servicos;
};

} // namespace kiv::shell
