// The incoming-invoice conference window and the incoming-invoice look-up.
#pragma once

#include "purchasing/pedidos/ConferenciaNf.h"
#include "purchasing/pedidos/ConsultaNfEntrada.h"
#include "purchasing/pedidos/ui/ServicosPedidos.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace kiv::purchasing::pedidos::ui {

class TfrmNF_Entrada_Conferencia : public QDialog {
    Q_OBJECT
public:
    TfrmNF_Entrada_Conferencia(ServicosPedidos servicos, ConferenciaNf::RegistraLog registraLog, std::function<int()> usuario,
                               QWidget* parent = nullptr);

    void habilita(bool navegacao);
    void btnAbrirClick();
    void btnConfirmarClick();
    void btnGravarClick();
    void btnCancelaClick();
    void btnConsultarClick();
    void btnGuardarClick();

    QTabWidget* pgc = nullptr;
    QTableWidget* dbgrd3 = nullptr;
    QTableWidget* dbgrd1 = nullptr;
    QTableWidget* dbgrd2 = nullptr;
    QLineEdit *edt1 = nullptr, *edt3 = nullptr, *edt4 = nullptr, *edt5 = nullptr, *edt6 = nullptr, *edt7 = nullptr, *edt8 = nullptr,
              *edt9 = nullptr, *edt2 = nullptr;
    QComboBox* dblkcbbResponsavel = nullptr;
    QComboBox* cbb1 = nullptr;
    QPushButton *btnAbrir = nullptr, *btnConfirmar = nullptr, *btnSalvar = nullptr, *btnCancela = nullptr, *btnSair = nullptr;
    QList<ItemConferencia> itens;
    int nfAberta = 0;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void carregaPendentes();
    void mostraItens();
    void limpa();
    ServicosPedidos m_s;
    ConferenciaNf m_conf;
    std::function<int()> m_usuario;
    bool m_contando = false;
    bool m_preenchendo = false;
};

class TfrmConsulta_NF_Entrada : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConsulta_NF_Entrada(ServicosPedidos servicos, QWidget* parent = nullptr);

    void btnPesquisaClick();
    // The selected invoice's column, empty when there is none.
    [[nodiscard]] QString valorAtual(const QString& coluna) const;
    // While the warranty item dialog is open: only invoices holding its product.
    std::function<int()> produtoDaGarantia;

    QLineEdit* edtPesquisa = nullptr;
    QComboBox* dblkcbb1 = nullptr;
    QTableWidget* dbgrd1 = nullptr;
    QTableWidget* dbgrd2 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void mostraItens();
    ServicosPedidos m_s;
    QList<LinhaNf> m_notas;
};

} // namespace kiv::purchasing::pedidos::ui
