// The vehicle register over its qryVeiculos: plate, model, maker, colour, year, chassis, fuel,
// power, owner and active flag on "Veículo", and the vehicle's parts list on "Manutenção".
#pragma once

#include "platform/db/Query.h"
#include "shell/ui/TfrmCad_Modelo.h"

class QComboBox;
class QPushButton;
class QTabWidget;

namespace kiv::platform::ui {
class DbComboBox;
class DbEdit;
class DbGrid;
class DbLookupComboBox;
class Edit;
}

namespace kiv::services::ui {

class TfrmVeiculos : public shell::ui::TfrmCad_Modelo {
    Q_OBJECT
public:
    explicit TfrmVeiculos(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    void FormShow() override;
    void FormClose(platform::ui::CloseAction& action) override;
    void btnNovoClick() override;
    void btnModificarClick() override;
    void btnSalvarClick() override;
    void btnExcluirClick() override;
    void btnPrimeiroClick() override;
    void btnAnteriorClick() override;
    void btnProximoClick() override;
    void btnUltimoClick() override;
    void edtPesquisaChange() override;

    // The vehicle's parts list.
    void atualiza();
    // Leaving the plate (either box): empty, not seven characters, already another vehicle's.
    void dbedtPlacaExit();
    // The owner button beside "Cliente".
    void btnCepIndetificacaoClick();
    // The product button, "Adicionar" and "Excluir" of the page "Manutenção".
    void SpeedButton2Click();
    void Button3Click();
    void Button2Click();

    QTabWidget* pgcVeiculo = nullptr;
    QWidget* tsVeiculo = nullptr;
    QWidget* tsManutencao = nullptr;
    platform::ui::DbEdit* dbedtPlaca = nullptr;
    platform::ui::DbEdit* dbedtModelo = nullptr;
    platform::ui::DbEdit* dbedtFabricante = nullptr;
    platform::ui::DbEdit* dbedtCor = nullptr;
    platform::ui::DbEdit* dbedtAno = nullptr;
    platform::ui::DbEdit* dbedtChassi = nullptr;
    platform::ui::DbEdit* dbedtPotencia = nullptr;
    platform::ui::DbComboBox* dbcbbCombustivel = nullptr;
    platform::ui::DbComboBox* dbcbbAtivo = nullptr;
    platform::ui::DbLookupComboBox* dblkcbbCliente = nullptr;
    QPushButton* btnCepIndetificacao = nullptr;
    QComboBox* cbbPesquisa = nullptr;
    platform::ui::DbEdit* dbedtPlacaManutencao = nullptr;
    platform::ui::DbGrid* dbgrdPecas = nullptr;
    platform::ui::Edit* edtCodigo_Prod = nullptr;
    platform::ui::Edit* edtDescricao = nullptr;
    platform::ui::Edit* edtMarca = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button2 = nullptr;

    platform::db::Query qryVeiculos_Pecas;
    // The service orders of the vehicle shown.
    platform::db::Query qryOS;
    // The vehicles.
    platform::db::Query qryVeiculos;

private:
    void buildUi();
    void reabre(platform::db::Query& q, const QString& sql, const platform::db::Params& params = {});
    [[nodiscard]] bool editando() const;
    // "Esse campo é obrigatório" when `editor` is enabled and empty.
    void obrigatorioExit(platform::ui::DbEdit* editor);
    void limpaCaixas();
};

} // namespace kiv::services::ui
