// The goods-return window: browses the returns newest first, enters a new one from a sales order,
// saves it with its refund and NF-e of return, and undoes it to change or delete it.
#pragma once

#include "purchasing/devolucao/ui/ServicosDevolucao.h"
#include "platform/ui/BaseWindow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace kiv::purchasing::devolucao::ui {

class TfrmDevolucao_Mercadoria : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    // Takes the services by value, so the window works on its own copy of that bundle for as long
    // as it lives.
    explicit TfrmDevolucao_Mercadoria(ServicosDevolucao servicos, QWidget* parent = nullptr);

    void FormShow();
    void atualiza();
    void habilita(bool editando);
    void recupera();
    void imprime_autorizacao(int numPedido, const QString& sequencia);
    void imprime_vale(int numVale, int sequencia);

    // The click handlers are ordinary public methods, so each action can also be run by a direct
    // call, without a mouse event on its button.
    void btnNovoClick();
    void btnModificarClick();
    void btnExcluirClick();
    void btnGravarClick();
    void btnCancelarClick();
    void btnExcluirItemClick();
    void btnPrimeiroClick();
    void btnAnteriorClick();
    void btnProximoClick();
    void btnUltimoClick();
    void btnAtualizarClick();
    void btnFiltroClick();
    void btnImprimirClick();
    void btnContRecClick();
    void btnProdutoClick();
    void btnEtiquetaClick();
    // Enter in the "Código" column: the item dialog, its lines appended.
    void adicionaItens();
    // Leaving the grid: the total again; false when a line lacks its reason.
    bool calculaTotal();

    // Reports m_editando alone; m_modificando is a separate flag and isn't visible through it.
    [[nodiscard]] bool editando() const { return m_editando; }
    [[nodiscard]] const Devolucao& atual() const { return m_dev; }
    [[nodiscard]] const QList<LinhaDevolucao>& linhas() const { return m_linhas; }
    // Hands out the window's own list, not a copy. A change made through it skips the grid, and
    // the reference must not outlive the window.
    QList<LinhaDevolucao>& linhasEdicao() { return m_linhas; }

    // The widget pointers have no initialisers, so they hold nothing usable until the constructor
    // has set them; any code that runs earlier must not touch them.
    QTabWidget* pgcPrincipal;
    QLineEdit* edtNumPedido;
    QLineEdit* edtCliente;
    QLineEdit* edtDataPedido;
    QLineEdit* edtModalidade;
    QLineEdit* edtCondicao;
    QTableWidget* grdItens;
    QPlainTextEdit* mmoObs;
    QLineEdit* edtSequencia;
    QLineEdit* edtSituacao;
    QLineEdit* edtTotal;
    QDateEdit* edtData;
    QComboBox* cbbModalidade;
    QTableWidget* grdLista;
    QPushButton *btnGravar, *btnNovo, *btnModificar, *btnExcluir, *btnAnterior, *btnProximo, *btnAtualizar,
        *btnExcluirItem, *btnUltimo, *btnFechar, *btnCancelar, *btnPrimeiro;
    QPushButton *btnFiltro, *btnImprimir, *btnContRec, *btnProduto, *btnEtiqueta, *btnAjuda;

protected:
    // Showing the window and calling FormShow directly run the same code.
    void onShow() override { FormShow(); }
    bool onKeyDown(QKeyEvent& event) override;
    // By Qt's rule, returning true here stops the event before it reaches the watched widget.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mostra();
    void mostraLinhas();
    void leTela();
    void vaiPara(int indice);
    void carregaLista();
    void depoisDaGravacao(const ResultadoGravacao& r);
    [[nodiscard]] Interacao interacao();
    void alerta(const QString& titulo, const QString& mensagem);

    ServicosDevolucao m_s;
    QList<Devolucao> m_lista;
    // An index of -1 matches no position in a list, so it must be ruled out before m_lista is
    // indexed with it.
    int m_indice = -1;
    Devolucao m_dev;
    QList<LinhaDevolucao> m_linhas;
    QList<int> m_removidas;
    bool m_editando = false;
    bool m_modificando = false;
    QList<std::pair<int, QString>> m_motivos;
    // Up to three decimals, with unused ones dropped, while the value mask below has two fixed
    // ones: 1234.5 has one decimal as a quantity and two, ending in 50, as a value.
    QString m_mascaraQtd = QStringLiteral("#,##0.###");
    QString m_mascaraValor = QStringLiteral("#,##0.00");
};

} // namespace kiv::purchasing::devolucao::ui
