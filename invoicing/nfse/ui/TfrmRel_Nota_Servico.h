// "Relatório nota de Serviço": the authorised service invoices of a period, optionally of one customer.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QDateEdit;
class QPushButton;
class QToolButton;

namespace kiv::platform::db {
class Connection;
}
namespace kiv::platform::report {
class Report;
}
namespace kiv::platform::ui {
class DialogService;
}

namespace kiv::invoicing::nfse::ui {

// The window uses conn without a null check, so it must be set and must outlive the window. Either
// callback may be left empty: the handlers test it before calling.
struct ServicosRelatorioNfse {
    platform::db::Connection* conn = nullptr;
    platform::ui::DialogService* dialogs = nullptr;
    std::function<std::optional<int>(QWidget* pai)> escolheCliente;  // the customer picker
    std::function<void(platform::report::Report&)> mostra;          // the preview
};

class TfrmRel_Nota_Servico : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRel_Nota_Servico(ServicosRelatorioNfse servicos, QWidget* parent = nullptr);

    void FormShow();
    void btnVisualizarClick();
    void btnClienteClick();

    // The controls are children of the dialog, which deletes them; do not delete them elsewhere.
    QDateEdit *edtData1 = nullptr, *edtData2 = nullptr;
    QComboBox* dblkcbbCliente = nullptr;
    QToolButton* btnCliente = nullptr;
    QPushButton *btnVisualizar = nullptr, *btnCancelar = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Held by value, so the callbacks live as long as the window, while the connection stays the
    // caller's.
    ServicosRelatorioNfse m_s;
};

} // namespace kiv::invoicing::nfse::ui
