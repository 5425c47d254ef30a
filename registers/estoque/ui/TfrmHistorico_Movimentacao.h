// "Historico de Movimentações": every stock movement of one product and brand with the balance
// before and after it, the summary and the printed list.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "registers/estoque/HistoricoMovimentacao.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <functional>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kiv::platform::report {
class Report;
}
namespace kiv::registers::produtos::ui {
class TfrmConsulta_Produtos;
}

namespace kiv::registers::estoque::ui {

class TfrmHistorico_Movimentacao : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    TfrmHistorico_Movimentacao(shell::ui::CadastroContext contexto, QString pastaPrograma, QWidget* parent = nullptr);
    ~TfrmHistorico_Movimentacao() override;

    struct Produto {
        int idProduto = 0;
        int codigoMarca = 0;
        QString codigo;
        QString descricao;
        QString marca;
        Decimal estoque;
    };
    // Loads the history of the product (the look-up's current row).
    void atualiza(const Produto& p);
    void FormShow();
    void btn1Click();
    void btnReimprimeClick();

    std::function<void(platform::report::Report&)> mostra;

    QLineEdit* edtCodigo = nullptr;
    QLineEdit* edtDescricao = nullptr;
    QLineEdit* edtMarca = nullptr;
    QLineEdit* edtEstoque = nullptr;
    QLineEdit* edtSaldoAnterior = nullptr;
    QLineEdit* edtEntradas = nullptr;
    QLineEdit* edtSaidas = nullptr;
    QLineEdit* edtSaldoFinal = nullptr;
    QTableWidget* dbgrd1 = nullptr;
    QPushButton* btn1 = nullptr;
    QPushButton* btnReimprime = nullptr;
    QPushButton* btnSair = nullptr;
    HistoricoMovimentacao historico;

protected:
    void onShow() override { FormShow(); }
    bool onKeyDown(QKeyEvent& event) override;

private:
    shell::ui::CadastroContext m_ctx;
    [[nodiscard]] produtos::ui::TfrmConsulta_Produtos* consulta() const;
    QString m_pasta;
};

} // namespace kiv::registers::estoque::ui
