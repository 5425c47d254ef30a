// Similar items of a main product in one brand, and the merge of a duplicate product into it.
#pragma once

#include "platform/db/MemDataset.h"
#include "platform/db/Query.h"
#include "platform/ui/BaseWindow.h"
#include "platform/ui/DataSource.h"
#include "shell/ui/TfrmCad_Modelo.h"

// These types appear in this header only as pointers or references, so forward declarations are
// enough. The query and in-memory dataset members are held by value, so their full headers have to
// stay included above.
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace kiv::platform::ui {
class DbGrid;
class Edit;
}

namespace kiv::registers::produtos::ui {

// The window keeps its queries, datasets and widgets public, so code outside the class can reach
// them directly. The constructor and FormShow are separate steps, and onShow runs the second one
// at each showing.
class TfrmConversoes : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmConversoes(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    // Handlers.
    void FormShow();
    void pesquisa(int idProduto, int idMarca);
    void Button1Click();          // "Pesquisar Produto"
    void btn1Click();             // "Pesquisar"
    void dbgrd2CellClick();       // the "OK" mark of the current row
    void btn2Click();             // "Criar Similares"
    void btn5Click();             // "Criar Unificação"
    void btn4Click();             // "Gravar" (unregistered code)
    void btnExcluirClick();       // "Excluir Item"
    void btnConsultaMarcaClick();
    void SpeedButton1Click();
    void btn3Click();             // "Fechar"

    // The main product, as openers pass it (hidden).
    QLabel* lblid_produto = nullptr;
    // A label carries text, so an id passed through these two labels must be written as text and
    // converted before it can serve as a number.
    QLabel* lblid_marca = nullptr;

    // This is a reference, not an owned query, so it must be bound in the constructor's
    // initializer list and its target must outlive the window. Members initialise in declaration
    // order, so it is bound before m_context exists.
    platform::db::Query& qryConversoes;
    platform::db::Query qryPesquisa;
    platform::db::Query qryMarca;
    platform::db::MemDataset cdsPesquisa;

    // The widget pointers from here down start null and are usable only once the interface has
    // been built.
    platform::ui::Edit* edtCodigo_Principal = nullptr;
    platform::ui::Edit* edtDescricao_Principal = nullptr;
    platform::ui::Edit* edtMarca_Principal = nullptr;
    QPushButton* Button1 = nullptr;
    platform::ui::Edit* edtCodigo = nullptr;
    platform::ui::Edit* edtDescricao = nullptr;
    QComboBox* dblkcbbMarca = nullptr;
    QToolButton* btnConsultaMarca = nullptr;
    QRadioButton* rbInicia = nullptr;
    QRadioButton* rbContido = nullptr;
    QPushButton* btn1 = nullptr;
    QPushButton* btn2 = nullptr;
    QPushButton* btn5 = nullptr;
    QTabWidget* pgc1 = nullptr;
    platform::ui::Edit* edtCodigo_Nao_Cadastrado = nullptr;
    QComboBox* dblkcbbMarca_Nao_Cadastrado = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QPushButton* btn4 = nullptr;
    QPushButton* btnExcluir = nullptr;
    QPushButton* btn3 = nullptr;
    platform::ui::DbGrid* dbgrd1 = nullptr;   // current similars
    platform::ui::DbGrid* dbgrd2 = nullptr;   // search result
    platform::ui::DataSource* dsConversoes = nullptr;
    platform::ui::DataSource* dsPesquisa = nullptr;

protected:
    void onShow() override { FormShow(); }
    bool onKeyPress(QKeyEvent& event) override;

private:
    void buildUi();
    void carregaSimilares();
    void marcas(QComboBox& combo);
    void escolheMarca(QComboBox& combo);
    [[nodiscard]] bool temPrincipal();
    [[nodiscard]] int idProduto() const;
    [[nodiscard]] int idMarca() const;

    // Declared last, so it is initialised after the query members. Their initializers can't read
    // from it.
    shell::ui::CadastroContext m_context;
};

} // namespace kiv::registers::produtos::ui
