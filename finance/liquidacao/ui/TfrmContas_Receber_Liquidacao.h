// The settlement window of receivable titles: the titles of one customer with their fine and
// interest, the totals, the payments and the cash register, then the posting. The receivables
// screen hands it its list with preparaLiquidacao and reloads on `liquidado`.
#pragma once

#include "finance/liquidacao/Liquidacao.h"
#include "finance/liquidacao/ui/ServicosLiquidacao.h"
#include "platform/ui/BaseWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <memory>

namespace kiv::finance::liquidacao::ui {

// "Data Vencimento": the due date of a balance title.
class TfrmData_Vencimento : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmData_Vencimento(QWidget* parent = nullptr);
    QDateEdit* edtData;
    QPushButton* btnConfirmar;

protected:
    void onShow() override;
};

class TfrmContas_Receber_Liquidacao : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmContas_Receber_Liquidacao(ServicosLiquidacao servicos, QWidget* parent = nullptr);
    ~TfrmContas_Receber_Liquidacao() override;

    // The receivables screen's list (its titles in order) and the customer of its current row,
    // before the window is shown.
    Q_INVOKABLE void preparaLiquidacao(const QList<int>& titulos, int idCliente);

    void btnCalcularClick();
    void btnZerarClick();
    void btnMarcarClick();
    void btnModalidadesClick();
    void btnVoltarClick();
    void btnAdicionarClick();
    void btnDeletarClick();
    void btnLiquidarClick();
    void btnDespesasClick();
    void marcaAtual();          // the space bar in the titles grid
    void saiGrade();            // leaving the titles grid
    void saiValor(QLineEdit* campo);
    void saiDataReferencia();
    void chkPeloVencimentoClick();

    [[nodiscard]] LiquidacaoReceber* liquidacao() const { return m_liq.get(); }

    QTabWidget* pgcPaginas;
    QLineEdit* edtDataReferencia;
    QPushButton* btnDespesas;
    QPushButton* btnCalcular;
    QPushButton* btnZerar;
    QPushButton* btnMarcar;
    QTableWidget* grdTitulos;
    QLineEdit* edtTotalTitulos;
    QLineEdit* edtMulta;
    QLineEdit* edtJuros;
    QLineEdit* edtDespesa;
    QLineEdit* edtDesconto;
    QPushButton* btnModalidades;
    QPushButton* btnCancelar;
    QLineEdit* edtTotalLiquido;
    QLineEdit* edtTotalRecebido;
    QCheckBox* chkPeloVencimento;
    QLineEdit* edtDataPagamento;
    QComboBox* cbbCaixa;
    QComboBox* cbbModalidade;
    QLineEdit* edtValor;
    QPushButton* btnAdicionar;
    QTableWidget* grdModalidades;
    QPushButton* btnDeletar;
    QPushButton* btnLiquidar;
    QPushButton* btnVoltar;
    QLabel* lblCredito;

Q_SIGNALS:
    // A posting was completed: the receivables screen reloads its list.
    void liquidado();

protected:
    void onShow() override;
    bool onKeyDown(QKeyEvent& event) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void alerta(const QString& texto);
    void refrescaA();
    void refrescaB();
    void mostraTitulos();
    void mostraPagamentos();
    [[nodiscard]] Decimal campo(const QLineEdit* e) const;
    void mostraPagina(int pagina);

    ServicosLiquidacao m_s;
    std::unique_ptr<LiquidacaoReceber> m_liq;
    QList<int> m_titulosOrigem;
    int m_idCliente = 0;
    std::unique_ptr<TfrmData_Vencimento> m_dataVencimento;
};

} // namespace kiv::finance::liquidacao::ui
