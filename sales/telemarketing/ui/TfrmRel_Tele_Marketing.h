// "Relatório TeleMarketing": the latest calls, the productivity and the sales-and-calls reports.
#pragma once

#include "sales/telemarketing/ui/TDMTeleMarketing.h"

#include <QDialog>

// Declares a dialog whose public widgets hold the report choices, which tipoRelatorio and filtro
// turn into a report number and a filter without changing anything.
class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;
class QRadioButton;

namespace kiv::sales::telemarketing::ui {

class TfrmRel_Tele_Marketing : public QDialog {
public:
    explicit TfrmRel_Tele_Marketing(ServicosTelemarketing s, QWidget* parent = nullptr);
    void prepara();
    void visualizar();
    // 0, 1 or 2, in the order of the three radio buttons below.
    [[nodiscard]] int tipoRelatorio() const;
    [[nodiscard]] FiltroRelatorio filtro() const;
    QComboBox* cbbVendedor;
    QComboBox* cbbClientes;
    QComboBox* cbbTipo;
    QRadioButton* rdbUltimas;
    QRadioButton* rdbProdutividade;
    QRadioButton* rdbVendasLigacoes;
    QCheckBox* chkFiltrarData;
    QDateEdit* dtpDe;
    QDateEdit* dtpAte;
    QPushButton* btnVisualizar;
    QPushButton* btnFechar;

private:
    void showEvent(QShowEvent* e) override;
    [[nodiscard]] bool master() const;
    // A copy, so the dialog does not depend on the lifetime of the object the caller passed.
    ServicosTelemarketing m_s;
};

} // namespace kiv::sales::telemarketing::ui
