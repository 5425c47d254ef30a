// The representative register: representatives with their documents, bank data, commission
// table, percentages and contact persons.
#pragma once

#include "platform/db/Query.h"
#include "registers/partes/ui/TfrmCad_Partes.h"

#include <memory>

class QPushButton;
class QTabWidget;
class QToolButton;

namespace kiv::platform::ui {
class DataSource;
class DbGrid;
class DbLookupComboBox;
}

namespace kiv::registers::partes::ui {

class TfrmCad_Representacoes_Contatos;

// Adds a contacts page with its own three buttons and the rules that tie the documents to the
// type. The contacts live in the data module's query, the commission tables in a query owned by
// the window.
class TfrmCad_Representacoes : public TfrmCad_Partes {
    Q_OBJECT
public:
    explicit TfrmCad_Representacoes(shell::ui::CadastroContext context, QWidget* parent = nullptr);
    // Defined in the .cpp, where the contact window's type is complete, as the unique_ptr below
    // needs that to delete it.
    ~TfrmCad_Representacoes() override;

    void FormShow() override;
    void btnNovoClick() override;
    void btnModificarClick() override;
    void pgcOpcoesChange() override;
    void edtPesquisaChange() override;
    void dbcbbTIPOChange();
    void dbgrdDBGrd1DblClick();
    void btnTabComissaoClick();
    void btnCepDadosGeraisClick() { btnCepClick(); }
    void btnNovoContatoClick();
    void btnModificarContatoClick();
    void btnExcluirContatoClick();
    // Re-reads the contacts of the current representative.
    void carregaContatos();

    QWidget* tsDadosGerais = nullptr;
    QWidget* tsContatos = nullptr;
    // The rules for the type read this combo's text and not the field, so a value written to the
    // field needs a reload first.
    platform::ui::DbComboBox* dbcbbTIPO = nullptr;
    platform::ui::DbEdit* dbedtRG = nullptr;
    platform::ui::DbEdit* dbedtTELEFONE1 = nullptr;
    platform::ui::DbEdit* dbedtTELEFONE2 = nullptr;
    platform::ui::DbEdit* dbedtFAX = nullptr;
    platform::ui::DbEdit* dbedtCONTA = nullptr;
    platform::ui::DbLookupComboBox* dblkcbbTabComissao = nullptr;
    QPushButton* btnTabComissao = nullptr;
    QPushButton* btnCepDadosGerais = nullptr;
    platform::ui::DataSource* dsContatos = nullptr;
    platform::ui::DataSource* dsComissao = nullptr;
    // The product commission tables to choose from, read again at show and after their register.
    platform::db::Query qryComissao_prod;
    platform::ui::DbGrid* dbgrdContatos = nullptr;
    QToolButton* btnNovoContato = nullptr;
    QToolButton* btnModificarContato = nullptr;
    QToolButton* btnExcluirContato = nullptr;

protected:
    bool validaGravacao() override;
    void aposAbrir() override;

private:
    void regraTipo();
    // The contacts query must already be in insert or edit.
    void editaContato();

    // Empty until first used. The window is also given this one as parent, but members are
    // destroyed before QObject deletes its children, so it is deleted once.
    std::unique_ptr<TfrmCad_Representacoes_Contatos> m_contatos;
};

} // namespace kiv::registers::partes::ui
