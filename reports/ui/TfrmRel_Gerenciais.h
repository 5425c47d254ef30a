// "Relatórios Gerenciais": the five ABC curves over a period of order dates, with the client,
// product and brand look-ups the clients/products curve chooses from.
#pragma once

#include "reports/CurvasAbc.h"
#include "reports/ui/JanelaRelatorio.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace kiv::reports::ui {

class TfrmRel_Gerenciais : public JanelaRelatorio {
    Q_OBJECT
public:
    TfrmRel_Gerenciais(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
                       QWidget* parent = nullptr);

    void cbb1Change();
    void btn2Click();   // "Visualizar"
    void btn3Click();   // client look-up
    void btn1Click();   // product look-up
    void btn5Click();   // brand register
    [[nodiscard]] FiltroAbc filtro();

    QComboBox* cbb1 = nullptr;
    QDateEdit* medt1 = nullptr;
    QDateEdit* medt2 = nullptr;
    QComboBox* cbbTIPO_VENDA = nullptr;
    QComboBox* dblkcbbCliente = nullptr;
    QComboBox* dblkcbbProduto = nullptr;
    QComboBox* dblkcbbMarca = nullptr;
    QLineEdit* edtPesquisa = nullptr;
    QRadioButton* rbInicia = nullptr;
    QRadioButton* rbContido = nullptr;
    QPushButton* btn3 = nullptr;
    QPushButton* btn1 = nullptr;
    QPushButton* btn5 = nullptr;

protected:
    void aoMostrar() override;
    [[nodiscard]] Relatorio monta() override;

private:
    // The clients/products curve takes one of the three: a chosen one empties the other two.
    void soUmaConsulta(QComboBox* escolhida);
    void escolhe(QComboBox* combo, const QVariant& chave);

    QLabel* lblCliente = nullptr;
    QLabel* lblProduto = nullptr;
    QLabel* lblMarca = nullptr;
};

} // namespace kiv::reports::ui
