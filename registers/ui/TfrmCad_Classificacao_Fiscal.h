// The fiscal classification (NCM) register: the tax profile of each NCM, its margins per
// destination state on the "UF" tab, and the update of the table from the central database.
#pragma once

#include "platform/db/Query.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <functional>
#include <memory>

class QPushButton;
class QToolButton;

namespace kiv::platform::ui {
class DbComboBox;
class DbEdit;
class DbGrid;
}

namespace kiv::shell::ui {
class TfrmLoading;
}

namespace kiv::registers::ui {

class TfrmCad_Classificacao_Fiscal_UF;

class TfrmCad_Classificacao_Fiscal final : public shell::ui::TfrmCad_Modelo {
    Q_OBJECT
public:
    // `loading` is the program's busy overlay; without one the window keeps its own.
    explicit TfrmCad_Classificacao_Fiscal(shell::ui::CadastroContext context, QWidget* parent = nullptr,
                                          shell::ui::TfrmLoading* loading = nullptr);
    ~TfrmCad_Classificacao_Fiscal() override;

    // Shows the per-state window modally; tests drive it instead.
    std::function<void(TfrmCad_Classificacao_Fiscal_UF& janela)> mostraUF;

    void FormShow() override;
    void habilita_navegacao(bool valor) override;
    void pgcOpcoesChange() override;
    void btnNovoClick() override;
    void btnModificarClick() override;
    void btnSalvarClick() override;
    void btnExcluirClick() override;
    void btnPrimeiroClick() override;
    void btnAnteriorClick() override;
    void btnProximoClick() override;
    void btnUltimoClick() override;
    void edtPesquisaChange() override;
    // The "UF" tab came to the front.
    void tsUFShow();
    // Re-reads the per-state rows of the current classification.
    void pesqUF();
    void btnModificarUFClick();
    // "Atualizar ": the classifications from the central database.
    void btnAtualizarClick();

    [[nodiscard]] platform::db::Query& query() const;
    [[nodiscard]] platform::db::Query& queryUF() const;

    QWidget* tsUF = nullptr;
    platform::ui::DataSource* dsUF = nullptr;
    platform::ui::DbGrid* dbgrdUF = nullptr;
    QPushButton* btnModificarUF = nullptr;
    QToolButton* btnAtualizar = nullptr;
    platform::ui::DbEdit* edtClassificacao = nullptr;
    platform::ui::DbEdit* edtSaida_Aliq_Cofins = nullptr;

private:
    void buildEditors();
    void aplicaFormatos();
    void mostraFicha();
    [[nodiscard]] int codigoAtual() const;
    [[nodiscard]] QString regimeFederal() const;
    // The central connection, opened from the settings when it is not open yet; what to tell the
    // user when there is none to use ("" when it is open).
    [[nodiscard]] QString conectaCentral();

    // The register's own lists: the classifications and the margins per state of the current one.
    mutable platform::db::Query qryClassificacao_Fiscal;
    mutable platform::db::Query qryClassificacao_Fiscal_UF;
    std::unique_ptr<TfrmCad_Classificacao_Fiscal_UF> m_janelaUF;
    std::unique_ptr<shell::ui::TfrmLoading> m_loadingProprio;
    shell::ui::TfrmLoading* m_loading = nullptr;
};

} // namespace kiv::registers::ui
