// A file attached to the customer current in qryClientes: its row in `clientes_anexo` and its copy
// in the company's attachment folder, kept together.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <QDateTime>
#include <functional>

class QPushButton;

namespace kiv::platform::ui {
class Edit;
}

namespace kiv::registers::clientes::ui {

// "ddmmyyhhmm", the customer's key and the file's own name; when that name is taken in the folder
// (a second file in the same minute) " (2)", " (3)" ... goes before the extension.
[[nodiscard]] QString nomeAnexo(const QDateTime& quando, const QString& id_cliente, const QString& arquivo,
                                const QString& pasta);

class TfrmNovo_Anexo : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmNovo_Anexo(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    void FormShow();
    void btnArquivoClick();
    void btnAnexarClick();

    // The file-open dialog; "" when cancelled.
    std::function<QString(QWidget* parent)> escolheArquivo;
    std::function<QDateTime()> agora = [] { return QDateTime::currentDateTime(); };

    platform::ui::Edit* edtArquivo = nullptr;   // "Arquivo a ser Anexado"
    platform::ui::Edit* edtNome = nullptr;      // "Nome para o Anexo"
    QPushButton* btnArquivo = nullptr;
    QPushButton* btnAnexar = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    void anexa();

    shell::ui::CadastroContext m_context;
};

} // namespace kiv::registers::clientes::ui
