// "Gera Etiqueta Transportadora": one shipping label per volume of a shipment, for a customer's order or a
// supplier's warranty, through the label template.
#pragma once

#include "invoicing/telas/ui/JanelasFerramentasNF.h"
#include "platform/db/Query.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace kiv::invoicing::telas::ui {

// The label rows of a customer shipment (by order) or a supplier shipment (by warranty): one per transmission row
// of the shipment's NF-e, one with the NF-e columns empty when it has none.
[[nodiscard]] QString sqlEtiqueta(bool cliente);

class TfrmEtiqueta_Transportadora : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEtiqueta_Transportadora(ServicosFerramentasNF s, QWidget* parent = nullptr);

    void btnVisualizarClick();
    void btnConsultaClick();

    // Set by the outgoing-invoice screen with the two edits before it shows the window: its billing kind
    // ("CLIENTE" reads an order, any other a warranty). Opened from the menu, an order is read.
    QString tipoFaturamento = QStringLiteral("CLIENTE");
    bool abertaPelaNota = false;

    platform::db::Query qryRel_Tabelas;
    QLineEdit* edtPedido = nullptr;
    QPushButton* btnConsulta = nullptr;
    QLineEdit* edtVolumes = nullptr;
    QPushButton* btnVisualizar = nullptr;
    QPushButton* btnCancelar = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    ServicosFerramentasNF m_s;
};

} // namespace kiv::invoicing::telas::ui
