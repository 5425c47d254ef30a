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
    void btnRelatorioClick();
    // A click on a column title: the list sorted by that column's field, at its first row.
    void ordenaItens(int coluna);
    void ordenaConferidas(int coluna);

    QTabWidget* pgc = nullptr;
    QPushButton* btnRelatorio = nullptr;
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
    void keyPressEvent(QKeyEvent* e) override;

private:
    void carregaPendentes();
    void mostraConferidas();
    QList<LinhaNf> m_conferidas;
    void mostraItens();
    void limpa();
    ServicosPedidos m_s;
    ConferenciaNf m_conf;
    std::function<int()> m_usuario;
    bool m_contando = false;
    bool m_preenchendo = false;
    QString m_statusAberta; // of the invoice being counted
    QString m_versaoAberta; // its row's version when opened or last saved
};

// The items of an invoice of "Conferidas", read-only and without quantities.
class TfrmNf_Entrada_Conferencia_Detalhes : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNf_Entrada_Conferencia_Detalhes(ServicosPedidos servicos, QWidget* parent = nullptr);

    int idNf = 0; // the invoice whose items the next showing loads
    QTableWidget* dbgrd1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    ServicosPedidos m_s;
};

class TfrmConsulta_NF_Entrada : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConsulta_NF_Entrada(ServicosPedidos servicos, QWidget* parent = nullptr);

    void btnPesquisaClick();
    void btn5Click(); // the supplier look-up
    // The selected invoice's column, empty when there is none.
    Q_INVOKABLE QString valorAtual(const QString& coluna) const;
    // Set by the warranty item dialog while it has this look-up open (other callers leave them
    // unset): "id_produto" keeps only invoices holding that product, "id_fornecedor" presets the
    // supplier box with the warranty's supplier.
    static constexpr const char* kProdutoGarantia = "id_produto";
    static constexpr const char* kFornecedorGarantia = "id_fornecedor";

    QLineEdit* edtPesquisa = nullptr;
    QComboBox* dblkcbb1 = nullptr;
    QPushButton* btn5 = nullptr;
    QPushButton* btn2 = nullptr;
    QTableWidget* dbgrd1 = nullptr;
    QTableWidget* dbgrd2 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void mostraItens();
    ServicosPedidos m_s;
    QList<LinhaNf> m_notas;
};

} // namespace kiv::purchasing::pedidos::ui
