// "Tele Marketing": the full telemarketing screen over the due agenda, with the customer's data,
// credit, contacts, orders and items, most-bought products and history.
#pragma once

#include "sales/telemarketing/ui/TDMTeleMarketing.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace kiv::sales::telemarketing::ui {

class TfrmTele_Marketing : public QDialog {
public:
    explicit TfrmTele_Marketing(ServicosTelemarketing s, QWidget* parent = nullptr);

    // Every showing: the user's seller, the due agenda, its first row's panels, the counters.
    void prepara();
    void contaregistro();
    void atualizaPaineis();
    void historico();
    void primeiro();
    void anterior();
    void proximo();
    void ultimo();
    void atualizar();
    void limparFiltros();
    void ofertas();
    [[nodiscard]] const VendedorUsuario& vendedor() const { return m_vendedor; }

    QTabWidget* pgcPrincipal;   // "Detalhe" and "Grade"
    QLineEdit* edtNome;
    QLineEdit* edtEmail;
    QLineEdit* edtTelefone;
    QLineEdit* edtTelefone2;
    QLineEdit* edtCelular;
    QLineEdit* edtEndereco;
    QLineEdit* edtNumero;
    QLineEdit* edtBairro;
    QLineEdit* edtCidade;
    QLineEdit* edtDataAg;
    QLineEdit* edtHoraAg;
    QLineEdit* edtTipoCliente;
    QLineEdit* edtVendedor;
    QLineEdit* edtSegmento;
    QLineEdit* edtRepresentante;
    QLineEdit* edtLimiteTotal;
    QLineEdit* edtLimiteRestante;
    QTableWidget* grdContatos;
    QTableWidget* grdPedidos;
    QTableWidget* grdItens;
    QTableWidget* grdMaisVendidos;
    QTableWidget* grdHistorico;
    QLineEdit* mmoDetalhes;
    QTableWidget* grdGrade;
    QPushButton* btnHistorico;
    QPushButton* btnFechar;
    QPushButton* btnPrimeiro;
    QPushButton* btnAnterior;
    QPushButton* btnProximo;
    QPushButton* btnUltimo;
    QPushButton* btnProdutos;
    QPushButton* btnPedidos;
    QPushButton* btnFiltro;
    QPushButton* btnAtualizar;
    QPushButton* btnClientes;
    QPushButton* btnPedidos2;
    QPushButton* btnAjuda;
    QPushButton* btnMaisPedidos;     // the next page of the customer's orders
    QPushButton* btnMaisHistorico;   // the next page of the customer's contacts
    QPushButton* lblLimparFiltros;
    QLabel* lblCodigoVendedor;
    QLabel* lblNomeVendedor;
    QLabel* stbPainel1;
    QLabel* stbPainel2;

private:
    void showEvent(QShowEvent* e) override;
    void mostraAgenda();
    void mostraItensPedido();
    void maisPedidos();
    void maisHistorico();
    ServicosTelemarketing m_s;
    VendedorUsuario m_vendedor;
    QList<Linha> m_pedidos;
    QList<Linha> m_maisVendidos;
    QList<Linha> m_historico;
    OrdemTitulo m_ordemMaisVendidos;
};

} // namespace kiv::sales::telemarketing::ui
