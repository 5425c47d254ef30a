// The purchase-order and warranty-order look-ups of the new-incoming-invoice dialog, and the
// warranty order look-up of the warranty screen and the outgoing-invoice window.
#pragma once

#include "purchasing/devolucao/ui/ServicosDevolucao.h"
#include "platform/ui/BaseWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace kiv::purchasing::devolucao::ui {

// Orders above, the current order's items below; the caller reads `escolhido()`.
class TfrmConsulta_Ordem_Compra : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmConsulta_Ordem_Compra(ServicosDevolucao servicos, QWidget* parent = nullptr);
    void FormShow();
    void btnPesquisarClick();
    [[nodiscard]] int id_ordem_compra() const;

    QLineEdit* edtPesquisa;
    QComboBox* cbbCampo;
    QPushButton *btnPesquisar, *btnSelecionar, *btnCancelar;
    QTableWidget *grdOrdens, *grdItens;

protected:
    void onShow() override { FormShow(); }

private:
    void mostra();
    ServicosDevolucao m_s;
    QList<Registro> m_ordens, m_filtradas;
    QString m_campo, m_texto;   // the filter stays for later uses
};

class TfrmConsulta_OG : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmConsulta_OG(ServicosDevolucao servicos, QWidget* parent = nullptr);
    void FormShow();
    [[nodiscard]] int id_garantia() const;

    QLineEdit* edtPesquisa;
    QComboBox* cbbCampo;
    QTableWidget *grdOrdens, *grdItens;

protected:
    void onShow() override { FormShow(); }

private:
    void mostra();
    ServicosDevolucao m_s;
    QList<Registro> m_ordens, m_filtradas;
};

// "Consulta Garantias/Devolução": by number, supplier, product or among the last orders.
class TfrmConsulta_Garantias : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmConsulta_Garantias(ServicosDevolucao servicos, QWidget* parent = nullptr);
    void FormShow();
    void pesquisaNumero();
    void pesquisaFornecedor();
    void pesquisaProduto();
    void ultimos();
    void btnAjudaFornecedorClick();
    // The chosen order, or 0 when the result set was closed (Esc) or is empty.
    [[nodiscard]] int id_garantia() const;

    QTabWidget* pgcConsulta;
    QLineEdit* edtNumero;
    QComboBox* cbbFornecedor;
    QComboBox* cbbProduto;
    QPushButton *btnPesquisarNumero, *btnPesquisarFornecedor, *btnPesquisarProduto, *btnAjudaFornecedor, *btnAjudaProduto;
    QPushButton *btnSelecionar, *btnCancelar;
    QTableWidget* grdResultado;

protected:
    void onShow() override { FormShow(); }
    bool onKeyDown(QKeyEvent& event) override;

private:
    void mostra(const QList<Registro>& r);
    ServicosDevolucao m_s;
    QList<Registro> m_resultado;
    bool m_aberto = false;
};

} // namespace kiv::purchasing::devolucao::ui
