// The editor of the local "conf.ini" "Configurador do Arquivo de Incialização": the whole file as lines,
// secret values masked, written back in its own encoding.
#pragma once

#include "conf-tool/ArquivoIni.h"
#include "platform/ui/BaseWindow.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kiv::conf_tool::ui {

struct ContextoConf;

class TfrmArquivo_Ini : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmArquivo_Ini(ContextoConf& contexto, QWidget* parent = nullptr);

    void FormShow();
    void btnModificarClick();
    void btnGravarClick();
    [[nodiscard]] QString caminho() const;

    QPlainTextEdit* mmo1 = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* btnModificar = nullptr;
    QPushButton* btnGravar = nullptr;
    QPushButton* btnFechar = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    ContextoConf& m_ctx;
    TextoIni m_lido;
};

} // namespace kiv::conf_tool::ui
