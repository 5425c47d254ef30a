// "Manutenção Tele Marketing ": customers selected by seller, place, segment and age of the last
// contact or sale, marked and transferred to another seller ("Transferência de Clientes") or exported.
#pragma once

#include "sales/telemarketing/ui/TDMTeleMarketing.h"

#include <QDialog>

// Declares a dialog that keeps a list of customer rows beside the filter fields used to choose
// them, and a smaller dialog that yields the seller for a transfer. The filter widgets are public
// and criterios() hands them out as one FiltroManutencao, while the rows live in m_linhas, apart
// from the table that displays them.
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace kiv::sales::telemarketing::ui {

class TfrmManutencao_tele_marketing_transfere : public QDialog {
public:
    TfrmManutencao_tele_marketing_transfere(const ServicosTelemarketing& s, QWidget* parent = nullptr);
    void transferir();
    // Returns 0 for as long as nothing has assigned m_vendedor.
    [[nodiscard]] int vendedor() const { return m_vendedor; }
    QComboBox* cbbVendedor;
    QPushButton* btnTransferir;
    QPushButton* btnCancela;

private:
    // A reference, so the services object must outlive this dialog; TfrmManutencao_Tele_Marketing
    // keeps its own copy instead.
    const ServicosTelemarketing& m_s;
    int m_vendedor = 0;
};

class TfrmManutencao_Tele_Marketing : public QDialog {
public:
    explicit TfrmManutencao_Tele_Marketing(ServicosTelemarketing s, QWidget* parent = nullptr);
    void prepara();
    void filtrar();
    void marcarTodos();
    void transferir();
    void exportar();
    [[nodiscard]] FiltroManutencao criterios() const;
    // Hands out the dialog's own list: a change made through it alters m_linhas at once, while the
    // items in grdClientes stay as they were until the table is refilled.
    [[nodiscard]] QList<LinhaManutencao>& linhas() { return m_linhas; }
    void mostra();

    QComboBox* cbbVendedor;
    QComboBox* cbbRepresentante;
    QComboBox* cbbTipo;
    QComboBox* cbbUf;
    QLineEdit* edtBairro;
    QLineEdit* edtCidade;
    QComboBox* cbbSegmento;
    QLineEdit* edtNomeCliente;
    QPushButton* btnCliente;
    QRadioButton* rdbSemFiltro;
    QRadioButton* rdbPorData;
    QRadioButton* rdbPorDias;
    QDateEdit* dtpInicial;
    QDateEdit* dtpFinal;
    QLineEdit* edtDiasDe;
    QLineEdit* edtDiasAte;
    QLineEdit* edtDiasSemCompra;
    QCheckBox* chkMostrarPedidos;
    QPushButton* btnFiltrar;
    QPushButton* btnMarcar;
    QTableWidget* grdClientes;
    QPushButton* btnFechar;
    QPushButton* btnTransferir;
    QPushButton* btnExportar;
    QLabel* lblTotal;

private:
    void showEvent(QShowEvent* e) override;
    void contato();
    ServicosTelemarketing m_s;
    QList<LinhaManutencao> m_linhas;
};

} // namespace kiv::sales::telemarketing::ui
