// What the management report windows share: the form of filters, the right of the window checked
// when shown, the run button that gathers the rows and previews them, and "Cancelar" (also Esc).
#pragma once

#include "platform/ui/BaseWindow.h"
#include "reports/RelatoriosPedidos.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <QHash>
#include <QVariant>
#include <functional>
#include <optional>

class QComboBox;
class QDateEdit;
class QDialog;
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
    // What a look-up button reads from the window it opened: the key of its current row (invalid or null:
    // none); nothing when the window is not the one expected.
    using LeChave = std::function<std::optional<QVariant>(QDialog*)>;
    // The look-up button beside `combo`, the two side by side for the form: opens the program's window
    // `classe` modally and, however it was closed, puts the key of its current row into the combo.
    QWidget* comConsulta(QComboBox* combo, const char* botao, const QString& classe, LeChave leChave);
    // A button beside `campo` (the two side by side) that runs `aoClicar`.
    QWidget* comBotao(QWidget* campo, const char* botao, const std::function<void()>& aoClicar);
    // The program's window `classe` (kept for the run); nullptr, after saying so, when this version has none.
    QDialog* janela(const QString& classe);
    // Reads `campo` of the row a register window's list was left on.
    [[nodiscard]] static LeChave chaveCadastro(const char* campo);
    // Puts `chave` into `combo`, reading its list again when the key is not in it (a row added meanwhile).
    void poeChave(QComboBox* combo, const QVariant& chave);
    // A date box whose text is no date when it is left says so naming it by `campo`, and takes the focus back.
    void confereAoSair(QDateEdit* d, const QString& campo);
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    [[nodiscard]] QString fantasia();
    [[nodiscard]] QString mascaraQtd();

    shell::ui::CadastroContext m_ctx;
    QFormLayout* m_form = nullptr;
    QList<QComboBox*> m_consultas;
    QHash<QComboBox*, QString> m_listas;   // the statement each look-up combo was filled from
    QHash<QDateEdit*, QString> m_datasConferidas;

private:
    QString m_pasta;
    QString m_codigo;
    shell::ui::TfrmLoading* m_loading = nullptr;
};

} // namespace kiv::reports::ui
