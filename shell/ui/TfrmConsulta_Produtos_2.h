// Product search by description words, exclusion words, code or barcode, brand and groups; the
// caller reads the chosen product from the current row of the result set.
#pragma once

#include "platform/db/MemDataset.h"
#include "platform/db/Query.h"
#include "platform/ui/BaseWindow.h"
#include "platform/ui/DataSource.h"

class QComboBox;
class QPushButton;
class QRadioButton;

namespace kiv::platform::ui {
class DbGrid;
class DialogService;
class Edit;
}

namespace kiv::shell {
class Tdmgeral;
}

namespace kiv::shell::ui {

class TfrmLoading;

// The filled search fields, as the statement is built from them.
struct FiltroProdutos {
    QString descricao;
    QString menos;
    bool inicia = false;        // "Inicia"; else "Contido"
    QString codigo;             // "Cód.Produto"
    QString marca;              // empty: any brand
    QVariant grupo1, grupo2, grupo3;   // null: any group
};

class TfrmConsulta_Produtos_2 : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    // `loading` may be null (no busy overlay).
    TfrmConsulta_Produtos_2(platform::ui::DialogService& dialogs, Tdmgeral& dmgeral, TfrmLoading* loading,
                            QWidget* parent = nullptr);

    void FormShow();
    void btnPesquisaClick();
    void btnSelecionarClick();
    void btnCancelarClick();
    bool dbgrdProdutosKeyDown(QKeyEvent& event);

    [[nodiscard]] FiltroProdutos filtro() const;
    // Runs the search of the fields into the result set; false when a barcode was not found.
    bool pesquisa(const FiltroProdutos& filtro);

    platform::db::Query qryPesquisa_Produto;
    platform::db::MemDataset cdsPesquisa_Produto;
    platform::db::Query qryGrupo1;
    platform::db::Query qryGrupo2;
    platform::db::Query qryGrupo3;
    platform::db::Query qryMarca;

    platform::ui::Edit* edtDescricao = nullptr;
    platform::ui::Edit* edtMenos = nullptr;
    QRadioButton* rbInicia = nullptr;
    QRadioButton* rbContido = nullptr;
    platform::ui::Edit* edtCodigo = nullptr;
    QComboBox* cbbMarca = nullptr;
    QComboBox* cbbGrupo1 = nullptr;
    QComboBox* cbbGrupo2 = nullptr;
    QComboBox* cbbGrupo3 = nullptr;
    QPushButton* btnPesquisa = nullptr;
    QPushButton* btnSelecionar = nullptr;
    QPushButton* btnCancelar = nullptr;
    platform::ui::DbGrid* dbgrdProdutos = nullptr;
    platform::ui::DataSource* dsPesquisa_Produto = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    void buildUi();
    static void enche(QComboBox& combo, platform::db::Query& query, const QString& codigo, const QString& nome);

    platform::ui::DialogService& m_dialogs;
    Tdmgeral& m_dmgeral;
    TfrmLoading* m_loading;
};

} // namespace kiv::shell::ui
