// The product look-up every screen uses: filters, the result list in the opener's column layout,
// the current row's similar items, supplier codes, photo and application, and the toolbar.
#pragma once

#include "platform/db/MemDataset.h"
#include "platform/db/Query.h"
#include "platform/ui/BaseWindow.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Timer.h"
#include "platform/decimal/Decimal.h"
#include "registers/produtos/PesquisaProdutos.h"
#include "registers/produtos/ui/EscolhaProduto.h"
#include "shell/ui/TfrmCad_Modelo.h"
#include "shell/ui/Telas.h"

#include <QSet>
#include <QString>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace kiv::platform::ui {
class DbGrid;
class Edit;
}

namespace kiv::shell::ui {
class TfrmLoading;
}

namespace kiv::registers::produtos::ui {

using kiv::platform::Decimal;

// What the look-up needs from outside the registers.
struct ServicosConsultaProdutos {
    shell::ui::TfrmLoading* loading = nullptr;       // the busy window; none: no overlay
    std::function<void(const QString& texto)> copia;  // the clipboard; empty: the system's
    std::function<QString()> pastaFotos;              // CAMINHO_FOTOS, ends with a separator
    OrdemPesquisa ordem = OrdemPesquisa::Banco;       // from the company when left at Banco
};

// The colours of a result row: yellow at or under the minimum, green with an incoming invoice
// being entered or divergent, red without stock; later rules win.
enum class CorLinha { Normal, Amarelo, Verde, Vermelho };
[[nodiscard]] CorLinha corLinhaPesquisa(const Decimal& estoque, const Decimal& estMinimo, const QString& status);

class TfrmConsulta_Produtos : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmConsulta_Produtos(shell::ui::CadastroContext context, ServicosConsultaProdutos servicos = {},
                                   QWidget* parent = nullptr);
    ~TfrmConsulta_Produtos() override;

    // The opener's entry: sets `tela_origem` when given (empty keeps the last opener's), shows the
    // window modally and returns the chosen row, or nothing when the user left without choosing.
    [[nodiscard]] std::optional<ProdutoEscolhido> escolhe(const QString& telaOrigem = {});
    // The current row of the result list, when there is one.
    [[nodiscard]] std::optional<ProdutoEscolhido> linhaAtual() const;
    // Rows of a screen of the result list: what a search as typed reads.
    [[nodiscard]] int linhasDaTela() const;

    // Key of the column layout and of the sales context; kept from one opening to the next.
    QString tela_origem;

    // The sales-order context, given by the order-entry area: whether the order-entry window is
    // showing with its items grid editable, and "Simulação" (the add-product dialog) on the
    // current row. Left empty, the look-up is outside any order.
    std::function<bool()> emPedido;
    std::function<void(platform::db::Dataset& linha)> simulacao;

    // Handlers.
    void FormShow();
    void btnPesquisaClick();
    // Each change of the description as typed: the first screen of rows, read without waiting, so the next
    // key is taken meanwhile; a newer key cancels the read in flight.
    void edtPesquisaChange();
    void btnSelecionarClick();
    void btnCancelarClick();
    void btnFecharClick();
    void btnSimulacaoClick();
    void btnImagemClick();
    void btnSimilaresClick();
    void btnCotacaoClick();
    void btnCadastroClick();
    void btnEm_CompraClick();
    void btnHistoricoClick();
    void btnCad_TempClick();
    void JvDBLookupCombo1Change();
    void JvDBLookupCombo2Change();
    void cdsPesquisa_ProdutoAfterScroll();
    void dbgrdProdutosTitleClick(int column);
    bool dbgrdSimilaresKeyDown(QKeyEvent& event);
    void limpaFiltros();   // F9

    [[nodiscard]] FiltroPesquisa filtro() const;

    platform::db::Query qryPesquisa_Produto;
    platform::db::MemDataset cdsPesquisa_Produto;
    platform::db::MemDataset cdsSimilares;
    platform::db::MemDataset cdsFornecedores;
    platform::db::Query qryGrupo1, qryGrupo2, qryGrupo3, qryMarca;

    QComboBox* JvDBLookupCombo1 = nullptr;
    QComboBox* JvDBLookupCombo2 = nullptr;
    QComboBox* JvDBLookupCombo3 = nullptr;
    platform::ui::Edit* edtCod_Fornecedor = nullptr;
    platform::ui::Edit* edtCod_Barras = nullptr;
    platform::ui::Edit* edtDisposicao = nullptr;
    QRadioButton* rb1 = nullptr;   // "Inicia"
    QRadioButton* rb2 = nullptr;   // "Contido"
    platform::ui::Edit* edtproduto = nullptr;
    platform::ui::Edit* edtPesquisa = nullptr;
    QComboBox* dblkcbbMarca = nullptr;
    platform::ui::Edit* edtMenos = nullptr;
    QCheckBox* chk1 = nullptr;   // "Promoções"
    QCheckBox* chk2 = nullptr;   // "Sem foto"
    QCheckBox* chk3 = nullptr;   // "Sem grupo (1 e 2)"
    QCheckBox* chk4 = nullptr;   // "Inativo"
    QCheckBox* chkAplicacao = nullptr;
    QPushButton* btnPesquisa = nullptr;
    QPushButton* btnSimulacao = nullptr;
    QPushButton* btnImagem = nullptr;
    QPushButton* btnSimilares = nullptr;
    QPushButton* btnCotacao = nullptr;
    QPushButton* btnCadastro = nullptr;
    QPushButton* btnEm_Compra = nullptr;
    QPushButton* btnHistorico = nullptr;
    QPushButton* btnCad_Temp = nullptr;
    QPushButton* btnSelecionar = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnFechar = nullptr;
    platform::ui::DbGrid* dbgrdProdutos = nullptr;
    platform::ui::DbGrid* dbgrdSimilares = nullptr;
    platform::ui::DbGrid* dbgrdFornecedores = nullptr;
    QLabel* imgFoto = nullptr;
    QPlainTextEdit* mmoAplicacao = nullptr;
    platform::ui::DataSource* dsPesquisa_Produto = nullptr;
    platform::ui::DataSource* dsSimilares = nullptr;
    platform::ui::DataSource* dsFornecedores = nullptr;
    // The detail panel (similar items, supplier codes, photo) of a search as typed is read once typing pauses:
    // a key costs the list only.
    platform::ui::Timer tmrDetalhe;

protected:
    void onShow() override { FormShow(); }
    void onClose(platform::ui::CloseAction& action) override;
    bool onKeyDown(QKeyEvent& event) override;

private:
    void buildUi();
    void aplicaLayout();
    // Enter in a text filter: search when it holds text, else the focus goes to `vazio` (or stays).
    void enterFiltro(QWidget* campo, QWidget* vazio);
    [[nodiscard]] bool emContextoPedido() const;
    [[nodiscard]] bool acessoCadastro(bool avisa) const;
    [[nodiscard]] QDialog* janela(const QString& classe) const;
    void pesquisa();
    [[nodiscard]] OrdemPesquisa ordemAtual() const;
    void garanteColunas();
    void mostraTela(platform::db::PgResult linhas);
    void lembraInicio(const FiltroPesquisa& f, OrdemPesquisa ordem);
    void completaLinha();
    void detalheEmDia();   // a panel waiting for the pause is read now, for what uses it

    shell::ui::CadastroContext m_context;
    ServicosConsultaProdutos m_servicos;
    int m_idDetalhe = -1;   // product whose detail is shown
    QList<shell::ui::TelaColuna> m_telas;   // the opener's column layout, read when the window shows
    quint64 m_digitacao = 0;                // the latest search as typed; older answers are dropped
    bool m_emVoo = false;                   // a search as typed waits for its answer
    bool m_parcial = false;                 // the list holds a screen of rows: a row is completed when used
                                            // (chosen, simulated, quoted) or when the window closes on it
    QSet<QString> m_completos;              // rows of that list already completed (product|brand)
    bool m_completando = false;
    bool m_adiaDetalhe = false;             // the row shown by a search as typed: its panel waits for the pause
    struct TelaDigitada {
        FiltroPesquisa filtro;
        OrdemPesquisa ordem;
        InicioTela inicio;
    };
    std::optional<TelaDigitada> m_telaDigitada;   // the last search as typed shown, and where its rows began
};

} // namespace kiv::registers::produtos::ui
