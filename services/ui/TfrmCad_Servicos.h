// The service register over the shared qryServicos: description, group, price, cost, standard time,
// type and active flag, and on "Comissão e Desconto" the service's commission tables with their bands.
#pragma once

#include "platform/db/Query.h"
#include "shell/ui/TfrmCad_Modelo.h"

class QPushButton;
class QTabWidget;

namespace kiv::platform::ui {
class DbComboBox;
class DbDateEdit;
class DbEdit;
class DbGrid;
class DbLookupComboBox;
}

namespace kiv::services::ui {

class TfrmCad_Servicos : public shell::ui::TfrmCad_Modelo {
    Q_OBJECT
public:
    explicit TfrmCad_Servicos(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    void FormShow() override;
    void FormClose(platform::ui::CloseAction& action) override;
    void btnNovoClick() override;
    void btnModificarClick() override;
    void btnPrimeiroClick() override;
    void btnAnteriorClick() override;
    void btnProximoClick() override;
    void btnUltimoClick() override;
    void edtPesquisaChange() override;

    // The service's tables and the bands of the first one.
    void pesq();
    // A click on a table of the service: its bands.
    void dbgrd5CellClick();
    // The group register, beside the group combo.
    void btn1Click();
    // "&Novo" and "&Excluir" of "Comissão e Desconto".
    void btnNovoFaixaClick();
    void btnExcluirFaixaClick();

    QTabWidget* pgcServico = nullptr;
    QWidget* tsServico = nullptr;
    QWidget* tsComissao = nullptr;
    platform::ui::DbLookupComboBox* dblkcbbGrupo = nullptr;
    platform::ui::DbEdit* dbedtCodigo = nullptr;
    platform::ui::DbEdit* dbedtDescricao = nullptr;
    platform::ui::DbEdit* dbedtPreco = nullptr;
    platform::ui::DbEdit* dbedtHoras = nullptr;
    platform::ui::DbEdit* dbedtMinutos = nullptr;
    platform::ui::DbEdit* dbedtCusto = nullptr;
    platform::ui::DbComboBox* dbcbbTipo = nullptr;
    platform::ui::DbDateEdit* dbdtCadastro = nullptr;
    platform::ui::DbComboBox* dbcbbAtivo = nullptr;
    QPushButton* btn1 = nullptr;
    platform::ui::DbGrid* dbgrd5 = nullptr;   // the service's tables
    platform::ui::DbGrid* dbgrdFaixas = nullptr;
    QPushButton* btnNovoFaixa = nullptr;
    QPushButton* btnExcluirFaixa = nullptr;

    platform::db::Query qryTabelas;

private:
    void buildUi();
    void faixasDe(const QVariant& idComissaoServ);
    void zeraSeVazio(platform::ui::DbEdit* editor, const char* campo);
};

} // namespace kiv::services::ui
