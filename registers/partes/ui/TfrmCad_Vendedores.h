// The seller register: sales staff with their login, commission tables, percentages,
// permissions, sales origin and bank data.
#pragma once

#include "platform/db/Query.h"
#include "registers/partes/ui/TfrmCad_Partes.h"

class QPushButton;
class QTabWidget;

namespace kiv::platform::ui {
class DataSource;
class DbLookupComboBox;
}

namespace kiv::registers::partes::ui {

// The widgets are created in the constructor and are null before it. The queries behind dsUsuarios
// and dsComissaoServ belong to the data module and are shared with other windows.
class TfrmCad_Vendedores : public TfrmCad_Partes {
    Q_OBJECT
public:
    explicit TfrmCad_Vendedores(shell::ui::CadastroContext context, QWidget* parent = nullptr);
    ~TfrmCad_Vendedores() override;

    void FormShow() override;
    void btnNovoClick() override;
    void btnModificarClick() override;
    void edtPesquisaChange() override;
    // Not an override: the constructor connects it to the grid.
    void dbgrdDBGrd1DblClick();
    void btnTabComissaoClick();
    void btn1Click();
    void btnCepDadosPessoaisClick() { btnCepClick(); }

    QWidget* tsDadosPessoais = nullptr;
    // Shows the user's name but stores idusuario in nome_de_usuario.
    platform::ui::DbLookupComboBox* dblkcbbUsuario = nullptr;
    platform::ui::DbEdit* dbedtNUMERO = nullptr;
    platform::ui::DbEdit* dbedtTELEFONE = nullptr;
    platform::ui::DbEdit* dbedtCELULAR = nullptr;
    platform::ui::DbEdit* dbedtANIVERSARIO = nullptr;
    platform::ui::DbComboBox* dbcbbORIGEM = nullptr;
    platform::ui::DbLookupComboBox* dblkcbbTabComissao = nullptr;
    platform::ui::DbLookupComboBox* dblkcbbTabComissaoServ = nullptr;
    QPushButton* btnTabComissao = nullptr;
    // Opens the register of service commission tables, next to dblkcbbTabComissaoServ.
    QPushButton* btn1 = nullptr;
    QPushButton* btnCepDadosPessoais = nullptr;
    platform::ui::DataSource* dsUsuarios = nullptr;
    // Must be detached from qryComissao_prod in the destructor, since it lives longer than that
    // member.
    platform::ui::DataSource* dsComissao = nullptr;
    // The product commission tables to choose from, read again at show and after their register.
    platform::db::Query qryComissao_prod;
    platform::ui::DataSource* dsComissaoServ = nullptr;

protected:
    void aposAbrir() override;
    bool validaGravacao() override;
    // Goes together with criaNovo: a new seller is created by that routine.
    [[nodiscard]] bool criaPorRotina() const override { return true; }
    [[nodiscard]] Criado criaNovo(const QVariantMap& campos) override;
    // Receives the seller's recorded values and may change the linked user's active state after
    // asking.
    void ativoMudou(const QVariantMap& gravado) override;
};

} // namespace kiv::registers::partes::ui
