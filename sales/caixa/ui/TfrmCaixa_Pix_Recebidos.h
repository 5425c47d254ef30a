// The PIX charges of one register's day as the journal holds them, for reconciling with the bank:
// each charge with its account, order, amount, state and end-to-end id, and the total received.
#pragma once

#include <QDate>
#include <QDialog>

class QLabel;
class QTableWidget;

namespace kiv::platform::db {
class Connection;
}

namespace kiv::sales::caixa::ui {

class TfrmCaixa_Pix_Recebidos : public QDialog {
public:
    TfrmCaixa_Pix_Recebidos(platform::db::Connection& conn, QWidget* parent = nullptr);
    // Fills the list for the register `numCaixa` of `data` (0: every register of the day).
    void mostra(const QDate& data, int numCaixa);

    QLabel* lblCaixa = nullptr;
    QTableWidget* grdPix = nullptr;
    QLabel* lblTotal = nullptr;

private:
    platform::db::Connection& m_conn;
};

} // namespace kiv::sales::caixa::ui
