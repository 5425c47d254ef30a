// "Tele Marketing Simples": the call list of active customers, least recently contacted first,
// its filter dialog "Filtrar", and the current customer's data, orders, products and history.
#pragma once

#include "sales/telemarketing/ui/TDMTeleMarketing.h"

#include <QDialog>

// Forward declarations are enough here because the header only holds pointers to these widgets; a
// source file that calls their members must include the Qt headers itself.
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace kiv::sales::telemarketing::ui {

// Without Q_OBJECT, this dialog and the window below can declare no signals of their own, and at
// run time their meta-object is that of QDialog.
class TfrmTele_Marketing_Pesquisa : public QDialog {
public:
    TfrmTele_Marketing_Pesquisa(const ServicosTelemarketing& s, bool master, QWidget* parent = nullptr);
    void prepara();
    void pesquisar();
    void selecionar();
    // The filter the dialog stands for: its "Pesquisa" page picks one customer.
    [[nodiscard]] FiltroSimples filtro(bool semContato) const;
    [[nodiscard]] bool paginaPesquisa() const;
    QTabWidget* pgcFiltro;
    QLineEdit* edtArgumento;
    QRadioButton* rdbInicia;
    QRadioButton* rdbContido;
    QPushButton* btnPesquisar;
    QTableWidget* grdClientes;
    QLineEdit* edtCidade;
    QLineEdit* edtBairro;
    QLineEdit* edtRua;
    QComboBox* cbbVendedor;
    QComboBox* cbbRepresentante;
    QComboBox* cbbTipo;
    QComboBox* cbbSegmento;
    QComboBox* cbbTipoData;
    QLineEdit* edtDe;
    QLineEdit* edtAte;
    QPushButton* btnSelecionar;
    QPushButton* btnCancelar;

private:
    // Held by reference, not copied: the services object given to the constructor must outlive
    // this dialog.
    const ServicosTelemarketing& m_s;
    bool m_master;
    QList<Linha> m_clientes;
};

class TfrmTele_Marketing_simples : public QDialog {
public:
    explicit TfrmTele_Marketing_simples(ServicosTelemarketing s, QWidget* parent = nullptr);
    void prepara();
    // `lista_clientes`: plain, or filtered by the dialog.
    void listaClientes(bool filtrado);
    // `atualiza_dados`: the current customer's panels.
    void atualizaDados();
    void filtro();
    void limpar();
    void historico();
    void modificar();
    void atualizar();
    void relatorio();
    void exportar();
    void abc();
    // The sign gives the direction and a magnitude of 2 jumps to an end of the list; 0 has no
    // meaning assigned.
    void navega(int passo);   // -2 first, -1 previous, 1 next, 2 last
    // Returns a reference to the member, so a caller that needs the text after the window is gone,
    // or after the period changes, must copy it.
    [[nodiscard]] const QString& periodo() const { return m_periodo; }
    [[nodiscard]] bool semContato(int linha) const;

    QCheckBox* chkSemContato;
    QTabWidget* pgcPrincipal;   // "Lista", "Detalhes"
    QTableWidget* grdLista;
    QLineEdit* edtNome;
    QLineEdit* edtFantasia;
    QLineEdit* edtTelefone;
    QLineEdit* edtLimiteTotal;
    QLineEdit* edtLimiteRestante;
    QTableWidget* grdContatos;
    QTableWidget* grdPedidosItens;
    QTableWidget* grdMaisVendidos;
    QTableWidget* grdHistorico;
    QPushButton* btnFiltro;
    QPushButton* btnLimpar;
    QPushButton* btnClientes;
    QPushButton* btnProduto;
    QPushButton* btnPedidos;
    QPushButton* btnAbc;
    QPushButton* btnRelatorio;
    QPushButton* btnAjuda;
    QPushButton* btnModificar;
    QPushButton* btnFechar;
    QPushButton* btnAtualizar;
    QPushButton* btnHistorico;
    QPushButton* btnUltimo;
    QPushButton* btnProximo;
    QPushButton* btnAnterior;
    QPushButton* btnPrimeiro;
    QLabel* lblCodigo;
    QLabel* lblNome;
    QLabel* stbClientes;
    // Null until it is assigned, unlike the widget pointers above, which have no initial value in
    // this header.
    TfrmTele_Marketing_Pesquisa* pesquisa = nullptr;

private:
    // Qt calls this through the virtual function despite the private access, and does so at each
    // show, not just the first, so work done here can repeat.
    void showEvent(QShowEvent* e) override;
    // QDialog's own handler closes on Escape and presses the default button on Enter; a key not
    // passed on to the base class loses that behaviour.
    void keyPressEvent(QKeyEvent* e) override;
    void mostraLista();
    // The window's own instance, since the constructor takes the services by value.
    ServicosTelemarketing m_s;
    VendedorUsuario m_vendedor;
    FiltroSimples m_filtro;
    QString m_periodo;
    QDate m_corte;
    QList<Linha> m_historico;
};

} // namespace kiv::sales::telemarketing::ui
