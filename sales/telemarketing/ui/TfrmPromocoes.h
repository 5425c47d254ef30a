// "Ofertas": the products on offer and the agenda seller's customers who bought them.
#pragma once

#include "sales/telemarketing/ui/TDMTeleMarketing.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace kiv::sales::telemarketing::ui {

class TfrmPromocoes : public QDialog {
public:
    TfrmPromocoes(const ServicosTelemarketing& s, QWidget* parent = nullptr);
    void carregaCompradores();
    // The agenda then holds the chosen buyer alone (none when the list is empty).
    void selecionar();
    QTableWidget* grdProdutos;
    QTableWidget* grdClientes;
    QPushButton* btnSelecionar;
    QPushButton* btnFechar;

private:
    const ServicosTelemarketing& m_s;
    QList<Linha> m_ofertas;
    QList<Linha> m_compradores;
};

} // namespace kiv::sales::telemarketing::ui
