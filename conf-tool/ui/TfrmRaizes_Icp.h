// "Certificados ICP-Brasil": the chains the ITI publishes (its .zip, or a folder of .crt/.cer files) installed in
// one step where the supplier-invoice import looks for its trusted authorities.
#pragma once

#include "platform/ui/BaseWindow.h"

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kiv::conf_tool::ui {

struct ContextoConf;

class TfrmRaizes_Icp : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmRaizes_Icp(ContextoConf& contexto, QWidget* parent = nullptr);

    // The folder the authorities go to: conf.ini [NFE] CERTIFICADOS_CONFIAVEIS, else "icp-brasil" beside the tool.
    [[nodiscard]] QString destino() const;
    void btnInstalarClick();

    QLineEdit* edtOrigem = nullptr;
    QPushButton* btnArquivo = nullptr;
    QPushButton* btnPasta = nullptr;
    QPushButton* btnInstalar = nullptr;
    QPushButton* btnFechar = nullptr;
    QPlainTextEdit* mmoRelatorio = nullptr;

    // The file and folder choosers (a test sets them).
    std::function<QString()> escolheArquivo;
    std::function<QString()> escolhePasta;

protected:
    void onShow() override;

private:
    ContextoConf& m_ctx;
};

} // namespace kiv::conf_tool::ui
