// The purchase order and quotation register.
#pragma once

#include "purchasing/pedidos/OrdensCompra.h"
#include "purchasing/pedidos/ui/ServicosPedidos.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QListWidget;

namespace kiv::purchasing::pedidos::ui {

// One order is held at a time, its header in m_ordem and its lines in m_linhas, and the window is
// either browsing or editing. While browsing, m_pos picks an entry of m_numeros and mostraOrdem
// puts that order on the screen. While editing, the number search, the grid's double click and the
// deleted-orders box do nothing, so the order being changed is not replaced under the user.
class TfrmOrdem_Compra : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOrdem_Compra(ServicosPedidos servicos, QWidget* parent = nullptr);

    void habilita(bool valor);
    void habilita_navegacao(bool valor);
    // The discount and freight handlers store both boxes in m_ordem before calling this, so the
    // new values arrive through the member and not as arguments.
    void calcula_total();
    void atualiza();
    // Reached by F9, and by Enter on the line grid when it stands on the product code column or
    // has no lines yet.
    void pesquisa_produto();
    void imprime(bool exporta, int fornecedor = 0);
    // An unsaved order prepared elsewhere, kept when the window opens.
    void preparaOrdem(const Ordem& ordem, const QList<LinhaOrdem>& linhas);

    void btnNovoClick();
    void btnModificarClick();
    void btnExcluirClick();
    void btnExcluirItemClick();
    void btnGravarClick();
    void btnCancelarClick();
    void btnLimparClick();
    void btnDesmembrarClick();
    void btnEnviarClick();
    void navega(int passo); // -2 first (lowest), -1 lower, +1 higher, +2 last (highest)
    void btnPesquisarGradeClick();
    void btnBuscaFornecedorClick();
    void btnBuscaTransportadoraClick();
    void btnTabelaFreteClick();
    void btnBuscaFiltroFornecedorClick();

    // These return references to the live members, so what a caller sees can change as the user
    // edits or moves to another order. Copy them to keep a snapshot.
    [[nodiscard]] const Ordem& ordem() const { return m_ordem; }
    [[nodiscard]] const QList<LinhaOrdem>& linhas() const { return m_linhas; }
    [[nodiscard]] bool editando() const { return m_editando; }

    // The controls are null until the constructor has built them. The layouts and tabs give them
    // Qt parents, so Qt frees them with the window.
    QTabWidget* pgcPrincipal = nullptr;
    QTabWidget* pgcFicha = nullptr;
    QCheckBox* chkMostrarExcluidos = nullptr;
    QLineEdit* edtNumero = nullptr;
    QLabel* lblSituacao = nullptr;
    // How a line is added, said under the line grid.
    QLabel* lblDicaItens = nullptr;
    QComboBox* cbbTipo = nullptr;
    QDateEdit* dtpData = nullptr;
    QDateEdit* dtpPrevisao = nullptr;
    QLineEdit* edtDataRecebimento = nullptr;
    QComboBox* dblkcbbFornecedor = nullptr;
    QLineEdit* edtComprador = nullptr;
    QComboBox* dblkcbbEndereco = nullptr;
    QLineEdit* edtNumDcto = nullptr;
    QLineEdit* edtMensagem = nullptr;
    QPlainTextEdit* mmoObs = nullptr;
    QListWidget* lstFornecedoresCotacao = nullptr;
    QTableWidget* grdItens = nullptr;
    QComboBox* dblkcbbTransportadora = nullptr;
    QComboBox* dblkcbbCondicao = nullptr;
    QLineEdit* edtCompraMinima = nullptr;
    QLineEdit* edtTotalBruto = nullptr;
    QLineEdit* edtDescProdutos = nullptr;
    QDoubleSpinBox* edtDesconto = nullptr;
    QDoubleSpinBox* edtFrete = nullptr;
    QLineEdit* edtTotalLiquido = nullptr;
    QComboBox* cbbFiltroFornecedor = nullptr;
    QLineEdit* edtFiltroNumero = nullptr;
    QComboBox* cbbFiltroStatus = nullptr;
    QTableWidget* grdGrade = nullptr;
    QPushButton *btnNovo = nullptr, *btnModificar = nullptr, *btnExcluir = nullptr, *btnExcluirItem = nullptr,
                *btnGravar = nullptr, *btnCancelar = nullptr, *btnPrimeiro = nullptr, *btnAnterior = nullptr,
                *btnProximo = nullptr, *btnUltimo = nullptr, *btnFechar = nullptr, *btnImprimir = nullptr,
                *btnDesmembrar = nullptr, *btnLimpar = nullptr, *btnEnviar = nullptr, *btnBuscaFornecedor = nullptr,
                *btnBuscaTransportadora = nullptr, *btnTabelaFrete = nullptr, *btnBuscaFiltroFornecedor = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Sees only the objects the constructor installs it on: the two supplier boxes, the net total
    // and the line grid.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // `grava`: a save, which Enter confirms.
    bool confirma(const QString& texto, bool grava = false);
    void alerta(const QString& texto, const QString& titulo = QStringLiteral("Alerta"));
    void carregaListas();
    void recarregaNumeros();
    void mostraOrdem();
    void leTela();
    void mostraLinhas();
    void mostraTotais();
    void linhaEditada(int linha, int coluna);
    void carregaGrade();
    void poeCodigo(QComboBox* c, int codigo, const QString& sqlNome);
    [[nodiscard]] QString formata(const Decimal& v) const;
    [[nodiscard]] static Decimal deCaixa(const QDoubleSpinBox* caixa);
    // The company's quantity and value masks; the fixed three and two places when a mask is empty or unusable.
    [[nodiscard]] QString formataQtd(const Decimal& v) const;
    [[nodiscard]] QString formataValor(const Decimal& v) const;
    void aplicaMascaras();

    ServicosPedidos m_s;
    QList<int> m_numeros;
    // Index into m_numeros of the order shown, -1 before one is chosen. With numbers 10, 12 and
    // 15, searching for 12 sets it to 1.
    int m_pos = -1;
    Ordem m_ordem;
    QList<LinhaOrdem> m_linhas;
    bool m_editando = false;
    bool m_pendente = false;
    // While true, value changes in the discount and freight boxes are ignored, so filling those
    // boxes does not write back into m_ordem.
    bool m_mostrando = false;
    QString m_mascaraQtd;
    QString m_mascaraValor;
};

} // namespace kiv::purchasing::pedidos::ui
