// The service register over its qryServicos: description, group, price, cost, standard time,
// type and active flag, and on "Comissão e Desconto" the service's commission tables with their bands.
#pragma once

#include "platform/db/Query.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <functional>

class QPushButton;
class QTabWidget;

namespace kiv::platform::ui {
class DbComboBox;
class DbDateEdit;
class DbEdit;
class DbGrid;
class DbLookupComboBox;
}

namespace kiv::platform::report {
class Report;
}

namespace kiv::services::ui {

class TfrmCad_Servicos : public shell::ui::TfrmCad_Modelo {
    Q_OBJECT
public:
    explicit TfrmCad_Servicos(shell::ui::CadastroContext context, QWidget* parent = nullptr);
    ~TfrmCad_Servicos() override;

    void FormShow() override;
    void FormClose(platform::ui::CloseAction& action) override;
    void btnNovoClick() override;
    void btnModificarClick() override;
    void btnSalvarClick() override;
    void btnPrimeiroClick() override;
    void btnAnteriorClick() override;
    void btnProximoClick() override;
    void btnUltimoClick() override;
    void edtPesquisaChange() override;

    // The service's tables and the bands of the first one.
    void pesq();
    // The price, hours, minutes and cost (only `campo`'s when given): a refusal shown at the field.
    bool confereValores(platform::ui::DbEdit* campo);
    // A click on a table of the service: its bands.
    void dbgrd5CellClick();
    // The group register, beside the group combo.
    void btn1Click();
    // "&Novo" and "&Excluir" of "Comissão e Desconto".
    void btnNovoFaixaClick();
    void btnExcluirFaixaClick();
    // "Imprimir": the services by group in the print preview.
    void btnReimprimeClick();

    // Shows the prepared list; empty: the print preview (tests look at the report instead).
    std::function<void(platform::report::Report&)> mostraRelatorio;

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
    QPushButton* btnReimprime = nullptr;

    platform::db::Query qryTabelas;
    // The services, and the link row of a service to a commission table being written.
    platform::db::Query qryServicos;
    platform::db::Query qryComissao_Servico;

private:
    void buildUi();
    void faixasDe(const QVariant& idComissaoServ);
    void zeraSeVazio(platform::ui::DbEdit* editor, const char* campo);
};

} // namespace kiv::services::ui
