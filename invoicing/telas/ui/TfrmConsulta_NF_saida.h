// "frmConsulta_NF_saida": an issued invoice picked by its access key; the caller reads `chave` of the current row.
#pragma once

#include "platform/db/Query.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace kiv::invoicing::telas::ui {

class TfrmConsulta_NF_saida : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConsulta_NF_saida(platform::db::Connection& conn, QWidget* parent = nullptr);

    [[nodiscard]] static QString sqlLista();
    void lista();
    // The key of the current row, empty when the list holds none.
    [[nodiscard]] QString chave() const;

    platform::db::Query qryNf;
    QTableWidget* grdNf = nullptr;
    QPushButton* btnSelecionar = nullptr;
    QPushButton* btnFechar = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

} // namespace kiv::invoicing::telas::ui
