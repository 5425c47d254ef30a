// "Lançamento De Histórico" (a contact with the agenda's customer and the next one planned) and
// "Modificar Histórico" (a history row changed).
#pragma once

#include "sales/telemarketing/ui/TDMTeleMarketing.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;

namespace kiv::sales::telemarketing::ui {

class TfrmTele_Marketing_Novo : public QDialog {
public:
    TfrmTele_Marketing_Novo(const ServicosTelemarketing& s, int idVendedor, QWidget* parent = nullptr);
    void saiTipo();
    void grava();
    // The dialog also ends as Accepted when the user answers no to the question, so this flag, not
    // the dialog's result, tells whether a write was made.
    [[nodiscard]] bool gravou() const { return m_gravou; }
    QComboBox* cbbTipo;
    QPlainTextEdit* mmoHistorico;
    QDateEdit* dtpAgendamento;
    QCheckBox* chkHora;
    QTimeEdit* dtpHora;
    QPushButton* btnGravar;
    QPushButton* btnCancelar;

protected:
    // Held by reference: the services object must outlive the dialog.
    const ServicosTelemarketing& m_s;
    int m_vendedor;
    QList<TipoHistorico> m_tipos;
    bool m_gravou = false;
    void montaControles(const QString& titulo);
};

// grava is not virtual: the one here hides the base's, so the constructor has to reconnect the
// button, and a call through a base pointer would run the insert.
class TfrmTele_Marketing_Modifica_Historico : public TfrmTele_Marketing_Novo {
public:
    TfrmTele_Marketing_Modifica_Historico(const ServicosTelemarketing& s, int idVendedor, int idClientesTelemarketing,
                                          QWidget* parent = nullptr);
    void grava();

private:
    int m_id;
};

} // namespace kiv::sales::telemarketing::ui
