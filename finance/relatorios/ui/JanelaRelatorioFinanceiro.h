// What the finance report windows share: a form of filters, the button that gathers the rows and
// previews them over their layout, and "Cancelar" (also Esc).
#pragma once

#include "finance/relatorios/RelatoriosFinanceiros.h"
#include "platform/ui/BaseWindow.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QPushButton;

namespace kiv::platform::db {
class Dataset;
}
namespace kiv::platform::report {
class Report;
}
namespace kiv::shell::ui {
class TfrmLoading;
}

namespace kiv::finance::relatorios::ui {

// The layout `d.modelo` found under the program folder (the customised copy first) with the
// datasets bound, the texts written into the objects it has and the detail links set.
[[nodiscard]] kiv::platform::report::Report montaRelatorio(const DadosRelatorio& d, const QString& pastaPrograma);

class JanelaRelatorioFinanceiro : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    JanelaRelatorioFinanceiro(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading,
                              const QString& objeto, const QString& titulo, const QString& botao, QWidget* parent = nullptr);

    // Gathers the rows and shows the report.
    void visualizar();
    // Tests and the picture tool hand their own preview.
    std::function<void(platform::report::Report&)> mostra;

    QPushButton* btnVisualizar = nullptr;
    QPushButton* btnCancelar = nullptr;

protected:
    [[nodiscard]] virtual DadosRelatorio monta() = 0;
    bool onKeyDown(QKeyEvent& event) override;
    QDateEdit* data(const char* nome);
    // The title reports' four date filters (issue, due, payment, settlement) as rows of the form:
    // the check "chk1".."chk4" and its dates from and to, "dtp1".."dtp8".
    void filtrosData(QCheckBox* (&chk)[4], QDateEdit* (&dtp)[8]);
    QComboBox* lista(const char* nome, const QStringList& itens);
    // A look-up combo that Delete clears.
    QComboBox* consulta(const char* nome);
    // The combo with the small button that opens a register; when the register closes, the combo
    // takes `campo` of the current row of the register's shared list, when there is one.
    QWidget* comCadastro(QComboBox* combo, const char* botao, const QString& classe, platform::db::Dataset& lista,
                         const QString& campo);
    [[nodiscard]] QString fantasia();

    shell::ui::CadastroContext m_ctx;
    QFormLayout* m_form = nullptr;
    QList<QComboBox*> m_consultas;   // cleared by Delete

private:
    QString m_pasta;
    shell::ui::TfrmLoading* m_loading = nullptr;
};

} // namespace kiv::finance::relatorios::ui
