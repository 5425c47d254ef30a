// The sales analysis windows: service-order revenue by group, customers without purchases, items
// below a markup, and the physical and financial summary.
#pragma once

#include "reports/AnaliseVendas.h"
#include "reports/ui/JanelaRelatorio.h"

// Forward declarations are enough because the header holds only pointers to these two; code that
// calls their methods needs the full Qt headers. QDateEdit and QComboBox are not declared here, so
// they must reach this header through the includes above.
class QCheckBox;
class QLineEdit;

namespace kiv::reports::ui {

// The one window here that declares its own preview handler; the other three add only fields and
// the two overrides.
class TfrmRel_Faturamento_Grupo : public JanelaRelatorio {
    Q_OBJECT
public:
    TfrmRel_Faturamento_Grupo(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
                              QWidget* parent = nullptr);
    // "Visualizar": a failure is told as "Erro ao gerar relatório:" with its message.
    void btnVisualizarClick();

    QDateEdit* medt1 = nullptr;
    QDateEdit* medt2 = nullptr;

protected:
    void aoMostrar() override;
    // Marked nodiscard because the returned report is the outcome of the call: dropping it draws a
    // compiler warning.
    [[nodiscard]] Relatorio monta() override;
};

// Has no date range, unlike the other three windows: its criteria are a text field, a check box
// and a combo.
class TfrmRel_Clientes_Movimento_Compra : public JanelaRelatorio {
    Q_OBJECT
public:
    TfrmRel_Clientes_Movimento_Compra(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
                                      QWidget* parent = nullptr);

    QLineEdit* edt1 = nullptr;
    QCheckBox* chkNunca = nullptr;
    QComboBox* cbb2 = nullptr;

protected:
    void aoMostrar() override;
    [[nodiscard]] Relatorio monta() override;
};

class TfrmRel_Pedidos_Abaixo_Margem_Min : public JanelaRelatorio {
    Q_OBJECT
public:
    TfrmRel_Pedidos_Abaixo_Margem_Min(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
                                      QWidget* parent = nullptr);

    QDateEdit* dtp1 = nullptr;
    QDateEdit* dtp2 = nullptr;
    // A plain line edit, so its content arrives as text and not as a number.
    QLineEdit* edt1 = nullptr;

protected:
    void aoMostrar() override;
    [[nodiscard]] Relatorio monta() override;
};

// Adds three combos to the date range, making it the window with the most criteria here.
class TfrmRel_Resumo_Fisico_Vendas : public JanelaRelatorio {
    Q_OBJECT
public:
    TfrmRel_Resumo_Fisico_Vendas(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
                                 QWidget* parent = nullptr);

    QComboBox* dblkcbb1 = nullptr;
    QComboBox* dblkcbbCliente = nullptr;
    QComboBox* cbbTIPO_VENDA = nullptr;
    QDateEdit* dtp1 = nullptr;
    QDateEdit* dtp2 = nullptr;

protected:
    void aoMostrar() override;
    [[nodiscard]] Relatorio monta() override;
};

} // namespace kiv::reports::ui
