// "Garantias e Devoluções à Fornecedores": warranty claims and returns of goods to suppliers, with
// their items, the order sheet printed or mailed, and the look-up of orders.
#pragma once

#include "purchasing/devolucao/ui/ServicosDevolucao.h"
#include "platform/ui/BaseWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace kiv::purchasing::devolucao::ui {

// The order window keeps the shown order and its items in its own members, and the item dialog
// works against it through a few accessors. The dialog reads the type, the order and the items
// from here, then hands back one finished item through acrescentaItem. It holds a reference to
// this window, so the window must outlive the dialog.
class TfrmDevolucao_Garantia : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmDevolucao_Garantia(ServicosDevolucao servicos, QWidget* parent = nullptr);

    void FormShow();
    void atualiza_itens();
    void habilita(bool valor);
    void habilita_navegacao(bool valor);
    void imprime(bool exporta);

    void btnNovoClick();
    void btnModificarClick();
    void btnExcluirPedidoClick();
    void btnExcluirItemClick();
    void btnGravarClick();
    void btnCancelarClick();
    void btnPrimeiroClick();
    void btnAnteriorClick();
    void btnProximoClick();
    void btnUltimoClick();
    void btnImprimirClick() { imprime(false); }
    void btnNfeClick();
    void btnEnviarClick();
    void btnPesquisaClick();
    void btnConsultaClick();
    // The help buttons beside "Fornecedor" and "Transportadora" (editing only) and beside the
    // "Grade" tab's supplier filter: the look-up's choice goes into the box.
    void btnFornecedorClick();
    void btnTransportadoraClick();
    void btnFiltroFornecedorClick();
    void chkExcluidosClick();
    void adicionaItem();

    // What the item dialog reads and writes.
    [[nodiscard]] QString tipoMostrado() const { return cbbTipo->currentText(); }
    // This and itens() return references to members, not copies, so what the caller sees changes
    // along with the window. Take a copy if a value has to survive a later change.
    [[nodiscard]] const Garantia& atual() const { return m_g; }
    [[nodiscard]] const QList<ItemGarantia>& itens() const { return m_itens; }
    // The item dialog calls this only after confereItem has returned an empty message for the new
    // item.
    void acrescentaItem(const ItemGarantia& item);
    [[nodiscard]] bool editando() const { return m_editando; }

    QTabWidget *pgcPrincipal, *pgcItens;
    QLineEdit *edtNumero, *edtResponsavel, *edtStatus, *edtNfe, *edtStatusNfe, *edtChave, *edtMotivo, *edtFiltroNumero;
    QDateEdit *edtData, *edtPrevisao;
    // The item data of cbbFornecedor carries the supplier id. The item dialog reads it with toInt,
    // so an empty selection comes out as 0.
    QComboBox *cbbFornecedor, *cbbTransportadora, *cbbTipo, *cbbFrete, *cbbFiltroFornecedor;
    QPlainTextEdit* mmoObs;
    QLabel *lblCaracteres, *lblQtdTotal, *lblValorTotal;
    QCheckBox* chkExcluidos;
    QTableWidget *grdItens, *grdLista;
    QPushButton *btnConsulta, *btnImprimir, *btnNfe, *btnEnviar, *btnAjuda, *btnFechar, *btnExcluirItem, *btnNovo, *btnModificar,
        *btnExcluirPedido, *btnGravar, *btnCancelar, *btnAnterior, *btnProximo, *btnUltimo, *btnPrimeiro, *btnPesquisa;
    // These three start as null, while the pointers above have no value until they are assigned
    // and must not be read before that.
    QPushButton *btnFornecedor = nullptr, *btnTransportadora = nullptr, *btnFiltroFornecedor = nullptr;

protected:
    void onShow() override { FormShow(); }
    bool onKeyDown(QKeyEvent& event) override;
    void onClose(platform::ui::CloseAction& action) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void carregaConjunto(int manter);
    void vaiPara(int indice);
    void mostra();
    void mostraItens();
    void leTela();
    void leItem(int linha);
    void carregaLista(bool pesquisa, const QString& numero, int fornecedor);
    void alerta(const Recusa& r);

    ServicosDevolucao m_s;
    QList<Garantia> m_conjunto;
    // The starting -1 is outside every list, so test it before using it as an index.
    int m_indice = -1;
    Garantia m_g;
    QList<ItemGarantia> m_itens;
    QList<ItemGarantia> m_removidos;
    bool m_editando = false;
    bool m_mostrando = false;
};

} // namespace kiv::purchasing::devolucao::ui
