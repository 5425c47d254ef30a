// "Consulta NFCe": an authorised NFC-e picked by its order or its number, for an NF-e to reference; and the
// referenced keys of an invoice.
#pragma once

#include "platform/db/Query.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kiv::invoicing::telas::ui {


class TfrmNF_Saida_Referenciadas : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNF_Saida_Referenciadas(platform::db::Connection& conn, QWidget* parent = nullptr);

    void btnPesquisarClick();
    void btnCancelarClick();
    // What the caller takes after the modal call: the current row's key whenever the list holds a row.
    [[nodiscard]] QString chaveEscolhida() const;

    platform::db::Query qryNfce;
    QLineEdit* edtPesquisa = nullptr;
    QPushButton* btnPesquisar = nullptr;
    QTableWidget* grdNfce = nullptr;
    QPushButton* btnSelecionar = nullptr;
    QPushButton* btnCancelar = nullptr;
};

} // namespace kiv::invoicing::telas::ui
