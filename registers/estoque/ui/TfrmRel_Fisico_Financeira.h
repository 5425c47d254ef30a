// "Relatório de Posição Físico Financeira": the position, the count sheet or the group summary
// of the stock from one set of filters.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "registers/estoque/RelatoriosEstoque.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kiv::platform::report {
class Report;
}
namespace kiv::shell::ui {
class TfrmLoading;
}

namespace kiv::registers::estoque::ui {

// Unlike the sibling report windows, this one derives from BaseWindow directly and runs query,
// layout and preview itself in btn3Click.
class TfrmRel_Fisico_Financeira : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    TfrmRel_Fisico_Financeira(shell::ui::CadastroContext contexto, QString pastaPrograma,
                              shell::ui::TfrmLoading* loading = nullptr, QWidget* parent = nullptr);
    ~TfrmRel_Fisico_Financeira() override;

    // Optional hook that btn3Click hands to mostraRelatorio along with the finished report; it is
    // empty until a caller assigns it.
    std::function<void(platform::report::Report&)> mostra;

    void FormShow();
    void btn3Click();
    [[nodiscard]] FiltroPosicao filtro() const;

    // Evaluated by index, while cbb2, ComboBox2, ComboBox1 and cbb1 are evaluated by their text.
    QComboBox* ComboBox3 = nullptr;
    // The four pickers have no items until FormShow has run, so before that filtro gives 0 for the
    // groups and the brand.
    QComboBox* dblkcbb1 = nullptr;
    QComboBox* dblkcbb2 = nullptr;
    QComboBox* dblkcbb3 = nullptr;
    QComboBox* dblkcbb4 = nullptr;
    QLineEdit* edtDescricao = nullptr;
    QRadioButton* rb1 = nullptr;
    QRadioButton* rb2 = nullptr;
    QComboBox* cbb2 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* cbb1 = nullptr;
    QLineEdit* edtDisposicao = nullptr;
    QPushButton* btn3 = nullptr;
    QPushButton* btn4 = nullptr;

protected:
    void onShow() override { FormShow(); }
    bool onKeyDown(QKeyEvent& event) override;

private:
    shell::ui::CadastroContext m_ctx;
    QString m_pasta;
    // Not owned and may be null. When set, it must outlive the window, because btn3Click uses it
    // on each run.
    shell::ui::TfrmLoading* m_loading = nullptr;
};

} // namespace kiv::registers::estoque::ui
