// "Balança": the product register exported to the load files of a chosen scale model.
#pragma once

#include "devices/TZUDaCargaBal.h"
#include "platform/ui/BaseWindow.h"

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QWidget;

namespace kiv::platform::db {
class Query;
}
namespace kiv::platform::ui {
class DialogService;
}

namespace kiv::devices::ui {

struct ServicosBalanca {
    platform::ui::DialogService& dialogs;
    // The shared scratch query of the auxiliary data module, on the main connection.
    platform::db::Query& qryConsultas;
    // The folder browser; none when the user picked nothing. Unset: the system's own.
    std::function<std::optional<QString>(QWidget* pai, const QString& titulo)> escolhePasta = {};
};

class TfrmBalanca : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmBalanca(ServicosBalanca servicos, QWidget* parent = nullptr);
    ~TfrmBalanca() override;

    void FormShow();
    void btnEscolherDiretorioClick();
    void btnGerarArquivoClick();
    void btn4Click();
    void ZUDaCargaBal1Progresso(const QString& Mensagem, int ProgressoAtual, int ProgressoTotal);
    [[nodiscard]] bool gerando() const { return m_gerando; }

    QTabWidget* pgc1 = nullptr;
    QWidget* ts1 = nullptr;
    QWidget* ts2 = nullptr;
    QLabel* lbl1 = nullptr;
    QComboBox* cbbModelo = nullptr;
    QLabel* lbl2 = nullptr;
    QLineEdit* edtDiretorio = nullptr;
    QPushButton* btnEscolherDiretorio = nullptr;
    QLabel* lblStatus = nullptr;
    QProgressBar* pb1 = nullptr;
    QPushButton* btnGerarArquivo = nullptr;
    QPushButton* btn4 = nullptr;
    QPlainTextEdit* mmo1 = nullptr;
    TZUDaCargaBal ZUDaCargaBal1;

protected:
    void onShow() override;
    void onClose(platform::ui::CloseAction& action) override;

private:
    void FormCreate();
    void gera();

    ServicosBalanca m_s;
    bool m_gerando = false;
};

} // namespace kiv::devices::ui
