// The card-operator register: twelve instalment counts, each fee editable only while its count is
// accepted, and the customer record that stands for the operator.
#pragma once

#include "registers/ui/TfrmCad_Auxiliar.h"

#include <QVariant>
#include <functional>

class QToolButton;

namespace kiv::registers::ui {

class TfrmCad_Cartao_Credito final : public TfrmCad_Auxiliar {
    Q_OBJECT
public:
    explicit TfrmCad_Cartao_Credito(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    // The customer look-up shown by the search button: the chosen `id_cliente`, or null when it
    // was cancelled or its row has none. Set by the opener.
    std::function<QVariant(QWidget* parent)> consultaClientes;
    // The help web site; the register's page is below it.
    static inline QString siteAjuda;

    void FormShow() override;
    void btnNovoClick() override;
    void btnModificarClick() override;
    void btnCepIndetificacaoClick();
    // The accept list of count `n` (1 to 12) changed.
    void aceitaParcelaChange(int n);

    QToolButton* btnCepIndetificacao = nullptr;

private:
    void ajustaTaxas();
};

} // namespace kiv::registers::ui
