// "Consulta Pedidos": the order search through which the program picks an order.
#pragma once

#include "sales/telefone/ConsultaPedidos.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kiv::sales::telefone::ui {

class TfrmConsulta_Pedidos : public QDialog {
public:
    struct Servicos {
        std::function<bool()> acesso;   // the access flag of "B0100"
        std::function<void(const QString&)> mensagem;
        std::function<int(QWidget*)> consultaCliente;   // the customer look-up: its current id, 0 for none
        std::function<int(QWidget*)> consultaProduto;   // the product look-up: its current id, 0 for none
        std::function<void(const std::function<void()>&)> ocupado;   // the busy overlay around a load
    };
    TfrmConsulta_Pedidos(platform::db::Connection& conn, Servicos s, QWidget* parent = nullptr);

    // The window's filters as they stand.
    [[nodiscard]] FiltroConsultaPedidos filtro() const;
    // "Pesquisar" (no limit) or the showing's 50 newest.
    void pesquisa(int limite = 0);
    // Showing: the rights, the lists, the search with the filters held, then the boxes reset.
    void prepara();
    // The chosen order: the result list's current row, none after "Cancelar" or Esc.
    [[nodiscard]] std::optional<Linha> selecionado() const;
    [[nodiscard]] const QList<Linha>& resultado() const { return m_linhas; }
    // The result grid's columns from `telas` ("PEDIDOS"); a column without a row stays hidden.
    void aplicaLayout();

    QString tela_origem = QStringLiteral("PEDIDOS");
    QLineEdit* edtNumero;
    QLineEdit* edtNota;
    QComboBox* cbbCliente;
    QPushButton* btnCliente;
    QCheckBox* chkEmissao;
    QLineEdit* edtDe;
    QLineEdit* edtAte;
    QComboBox* cbbProduto;
    QPushButton* btnProduto;
    QComboBox* cbbTipo;
    QComboBox* cbbModelo;
    QComboBox* cbbCaixa;
    QComboBox* cbbVendedor;
    QComboBox* cbbRepresentante;
    QComboBox* cbbTransportadora;
    QComboBox* cbbModalidade;
    QComboBox* cbbCondicao;
    QComboBox* cbbOrigem;
    QComboBox* cbbSituacao;
    QPushButton* btnPesquisar;
    QPushButton* btnSelecionar;
    QPushButton* btnCancelar;
    QTableWidget* grdPedidos;
    QTableWidget* grdItens;

private:
    void showEvent(QShowEvent* e) override;
    void reject() override;
    void mostraItens();
    platform::db::Connection& m_conn;
    Servicos m_s;
    QList<Linha> m_linhas;
    bool m_aberto = false;
};

} // namespace kiv::sales::telefone::ui
