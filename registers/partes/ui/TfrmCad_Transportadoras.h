// The carrier register: freight carriers with documents, address, contacts, plate, minimum fee
// and the note printed on invoices.
#pragma once

#include "registers/partes/ui/TfrmCad_Partes.h"

class QComboBox;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kiv::registers::partes::ui {

class TfrmCad_Transportadoras : public TfrmCad_Partes {
    Q_OBJECT
public:
    explicit TfrmCad_Transportadoras(shell::ui::CadastroContext context, QWidget* parent = nullptr);
    ~TfrmCad_Transportadoras() override;

    void FormShow() override;
    void btnNovoClick() override;
    void btnModificarClick() override;
    void edtPesquisaChange() override;
    // Not an override: the constructor connects it to the grid, and it passes the double click on
    // to the base.
    void dbgrdDBGrd1DblClick();
    void btnCepDadosGeraisClick() { btnCepClick(); }

    QWidget* tsDadosGerais = nullptr;
    platform::ui::DbEdit* dbedtTELEFONE1 = nullptr;
    platform::ui::DbEdit* dbedtTELEFONE2 = nullptr;
    platform::ui::DbEdit* dbedtFAX = nullptr;
    platform::ui::DbComboBox* dbcbbCONTRIBUINTE = nullptr;  // "Ativo"
    QPushButton* btnCepDadosGerais = nullptr;
    // The chosen index selects the column in kColunas, so the entries must keep that table's
    // order.
    QComboBox* cbbColuna = nullptr;
    // Changes the search only while the first entry of cbbColuna is chosen; otherwise filtroLike
    // builds the condition.
    QRadioButton* rbInicia = nullptr;
    QRadioButton* rbContido = nullptr;

protected:
    void aposAbrir() override;
    // Refuses the save when the state registration is not accepted.
    bool validaGravacao() override;
};

} // namespace kiv::registers::partes::ui
