// What the stock report windows share: a form of filters, "Visualizar" that builds the rows and
// previews them over the layout, and "Cancelar" (also Esc).
#pragma once

#include "platform/ui/BaseWindow.h"
#include "registers/estoque/RelatoriosEstoque.h"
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

namespace kiv::registers::estoque::ui {

class JanelaRelatorioEstoque : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    JanelaRelatorioEstoque(shell::ui::CadastroContext contexto, QString pastaPrograma, shell::ui::TfrmLoading* loading,
                           const QString& objeto, const QString& titulo, QWidget* parent = nullptr);

    void btn3Click();
    std::function<void(platform::report::Report&)> mostra;

    QPushButton* btn3 = nullptr;
    QPushButton* btn4 = nullptr;

protected:
    // The rows of the report and the file name of its layout.
    [[nodiscard]] virtual DadosRelatorio monta(const EmpresaRelatorio& empresa) = 0;
    [[nodiscard]] virtual QString modelo() const = 0;
    // The busy overlay while the rows are gathered: none, up to the preview, or until it closes.
    enum class Ocupado { Nao, AtePrevia, AteFechar };
    [[nodiscard]] virtual Ocupado ocupado() const { return Ocupado::AteFechar; }
    bool onKeyDown(QKeyEvent& event) override;

    QComboBox* grupo(const char* nome, int nivel);
    QDateEdit* data(const char* nome);
    void carregaGrupos();
    [[nodiscard]] FiltroGrupos grupos() const;
    [[nodiscard]] GruposEscolhidos gruposEscolhidos() const;

    shell::ui::CadastroContext m_ctx;
    QFormLayout* m_form = nullptr;
    QComboBox* m_grupos[3] = {nullptr, nullptr, nullptr};

private:
    QString m_pasta;
    shell::ui::TfrmLoading* m_loading = nullptr;
};

} // namespace kiv::registers::estoque::ui
