// "Varnel": the shop's products per brand with their store marks; marks the listed rows as not yet sent
// (the store's own program then sends them), opens the product register and a product's sync log.
#pragma once

#include "platform/db/Query.h"
#include "platform/ui/BaseWindow.h"
#include "shell/ui/TfrmCad_Modelo.h"
#include "store-sync/ProdutosLoja.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace kiv::platform::ui {
class DataSource;
class DbGrid;
}

namespace kiv::store_sync::ui {

class TfrmVarnel : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmVarnel(shell::ui::CadastroContext ctx, QWidget* parent = nullptr);
    ~TfrmVarnel() override;

    void btn1Click();         // "Filtrar"
    void btn7Click();         // "Atualizar"
    void btnCadastroClick();  // "Cadastro"
    void btn18Click();        // "Sinc"

    // The day "Ignorar produtos atualizados hoje" compares with; empty: today.
    std::function<QDate()> hoje;

    QComboBox* JvDBLookupCombo1 = nullptr;
    QComboBox* JvDBLookupCombo2 = nullptr;
    QComboBox* dblkcbb2 = nullptr;
    QComboBox* cbb2 = nullptr;
    QLineEdit* edt1 = nullptr;
    QComboBox* cbbSite = nullptr;
    QCheckBox* chkAtualizados = nullptr;
    QCheckBox* chk1 = nullptr;
    QCheckBox* chk4 = nullptr;
    QPushButton* btnCadastro = nullptr;
    QPushButton* btn18 = nullptr;
    QPushButton* btn1 = nullptr;
    QPushButton* btn7 = nullptr;
    platform::ui::DbGrid* dbgrd1 = nullptr;
    platform::db::Query qryProdutos;

    [[nodiscard]] FiltroProdutosLoja filtro() const;

protected:
    void onShow() override;
    bool onKeyDown(QKeyEvent& event) override;

private:
    void carrega(QComboBox* combo, const QString& sql);
    void abreLista();
    [[nodiscard]] int idSelecionado() const;

    shell::ui::CadastroContext m_ctx;
    platform::ui::DataSource* m_ds = nullptr;
    bool m_filtrado = false;
};

} // namespace kiv::store_sync::ui
