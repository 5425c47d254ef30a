// What the management report windows share: the form of filters, the right of the window checked
// when shown, the run button that gathers the rows and previews them, and "Cancelar" (also Esc).
#pragma once

#include "platform/ui/BaseWindow.h"
#include "reports/RelatoriosPedidos.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <functional>

class QComboBox;
class QDateEdit;
class QFormLayout;
class QPushButton;

namespace kiv::platform::report {
class Report;
}
namespace kiv::shell::ui {
class TfrmLoading;
}

namespace kiv::reports::ui {

// The layout of `r` (inside the program, or the customised copy first, else the area's file) with
// its datasets bound, texts written into the objects it has, and detail links set.
[[nodiscard]] platform::report::Report montaRelatorio(const Relatorio& r, const QString& pastaPrograma);

class JanelaRelatorio : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    JanelaRelatorio(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading, const QString& objeto,
                    const QString& titulo, QString codigo, QWidget* parent = nullptr);

    void visualizar();
    // Tests and the picture tool hand their own preview.
    std::function<void(platform::report::Report&)> mostra;

    QPushButton* btnVisualizar = nullptr;
    QPushButton* btnCancelar = nullptr;

protected:
    [[nodiscard]] virtual Relatorio monta() = 0;
    // Called after the right is checked.
    virtual void aoMostrar() {}
    void onShow() override;
    bool onKeyDown(QKeyEvent& event) override;
    // The window's right ("ACESSO" on its code; no code: none); without it the window says so and closes.
    bool confereDireito();
    bool m_direitoAoRodar = false;   // checked by the run button instead of when shown
    QDateEdit* data(const char* nome);
    QComboBox* lista(const char* nome, const QStringList& itens);
    // A look-up combo (key as data) that Delete clears; filled by `carrega`.
    QComboBox* consulta(const char* nome);
    void carrega(QComboBox* combo, const QString& sql);
    [[nodiscard]] static int chave(const QComboBox* combo);
    [[nodiscard]] QString fantasia();
    [[nodiscard]] QString mascaraQtd();

    shell::ui::CadastroContext m_ctx;
    QFormLayout* m_form = nullptr;
    QList<QComboBox*> m_consultas;

private:
    QString m_pasta;
    QString m_codigo;
    shell::ui::TfrmLoading* m_loading = nullptr;
};

} // namespace kiv::reports::ui
