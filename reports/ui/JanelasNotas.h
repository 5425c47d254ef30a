// The issued-invoices list (NF-e and NFC-e), the NF-e by CFOP, and the freight per carrier.
#pragma once

#include "reports/NotasEmitidas.h"
#include "reports/ui/JanelaRelatorio.h"

class QRadioButton;

namespace kiv::reports::ui {

// Dialog for the issued-invoice report, filtered by period, note type, status, customer, product
// and supplier.
class TfrmRel_Notas_Fiscais_Emitidas_Nfe_Nfce : public JanelaRelatorio {
    Q_OBJECT
public:
    TfrmRel_Notas_Fiscais_Emitidas_Nfe_Nfce(shell::ui::CadastroContext ctx, QString pastaPrograma,
                                            shell::ui::TfrmLoading* loading = nullptr, QWidget* parent = nullptr);

    // Customer, product and supplier are -1 when their field is blank. The fantasia is left for
    // monta() to add.
    [[nodiscard]] FiltroNotasEmitidas filtro();

    QDateEdit* Mdt1 = nullptr;
    QDateEdit* Mdt2 = nullptr;
    // Editable, so its text is not limited to the listed items.
    QComboBox* cbb1 = nullptr;
    QRadioButton* rb1 = nullptr;
    QRadioButton* rb2 = nullptr;
    QRadioButton* rb3 = nullptr;
    // Exactly "SIM" includes the products.
    QComboBox* cbb2 = nullptr;
    QComboBox* dblkcbbCliente = nullptr;
    QComboBox* dblkcbbID_PRODUTO = nullptr;
    QComboBox* dblkcbbFornecedores = nullptr;
    // Found by object name at the end of the constructor; the layout helpers create the buttons.
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* btn1 = nullptr;
    QPushButton* btn5 = nullptr;

protected:
    void aoMostrar() override;
    [[nodiscard]] Relatorio monta() override;
};

// Dialog for the notes by CFOP. It keeps the chosen code when the list is reloaded, provided the
// code still exists.
class TfrmRel_Notas_Cfop : public JanelaRelatorio {
    Q_OBJECT
public:
    TfrmRel_Notas_Cfop(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
                       QWidget* parent = nullptr);

    QDateEdit* dtp1 = nullptr;
    QDateEdit* dtp2 = nullptr;
    // Holds codes as plain text without item data, so read currentText() and not a key.
    QComboBox* dblkcbbCFOP = nullptr;

protected:
    void aoMostrar() override;
    [[nodiscard]] Relatorio monta() override;
};

// Dialog for the freight report, where leaving the carrier blank sends 0 as its code.
class TfrmRel_Transportadora_Fretes : public JanelaRelatorio {
    Q_OBJECT
public:
    TfrmRel_Transportadora_Fretes(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
                                  QWidget* parent = nullptr);

    QComboBox* dblkcbbTransportadora = nullptr;
    QPushButton* btnCadTransportadora = nullptr;
    // Start of the period; JvDateEdit2 is the end.
    QDateEdit* JvDateEdit1 = nullptr;
    QDateEdit* JvDateEdit2 = nullptr;

protected:
    void aoMostrar() override;
    [[nodiscard]] Relatorio monta() override;
};

} // namespace kiv::reports::ui
