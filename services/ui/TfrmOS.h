// The service-order screen "Manutenção de OS": one order at a time over its record object, the
// order's header on "Ficha", its texts, its labour, parts and consumables, its totals and the list.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "services/os/SessaoOS.h"
#include "services/ui/DialogosOS.h"

#include <memory>

// Puts one service order on screen: a window that owns a single session object and offers public
// routines and click or exit handlers for the controls around it. Because those routines are
// public, the dialogs it hosts can drive the same code paths as its own buttons. They return
// nothing, so their outcome has to be read from the session or the controls, while the private
// helpers carry the shared loading and display work. The control pointers start null and must be
// assigned before any routine uses them.
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace kiv::services::ui {

// The handlers are ordinary members, not declared slots, so connect them by member pointer or
// lambda; the string-based SLOT() form would not find them at run time.
class TfrmOS : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmOS(ContextoOS contexto, QWidget* parent = nullptr);
    ~TfrmOS() override;

    // Dereferences the owning pointer without a check, so call it only while a session exists. The
    // reference dies with the window; callers must not store it beyond that or delete it.
    [[nodiscard]] os::SessaoOS& sessao() { return *m_sessao; }

    // The screen's routines, as the dialogs it hosts call them.
    void placa();
    void atualiza_status();
    void atualizagrid();
    void libera();
    // Separate from habilita_navegacao, so the two states can differ; a change of mode has to
    // consider both calls.
    void habilita(bool valor);
    void habilita_navegacao(bool valor);
    void atualiza_total();

    // Handlers.
    void btnNovoClick();
    void btnModificarClick();
    void btnExcluirClick();
    void btnSalvarClick();
    void btnCancelaClick();
    void btnExclui_itemClick();
    void btnPrimeiroClick();
    void btnAnteriorClick();
    void btnproximoClick();
    void btnUltimoClick();
    void SpeedButton2Click();    // "Serviços"
    void SpeedButton4Click();    // "Produtos"
    void SpeedButton3Click();    // "Clientes"
    void SpeedButton5Click();    // "Técnicos"
    void SpeedButton10Click();   // "Recupera"
    void SpeedButton9Click();    // "Alterar Sts"
    void btnNFeClick();          // "NF-e"
    void SpeedButton8Click();    // "NFS-e"
    void btnPesquisarClick();
    void SpeedButton1Click();    // "Impressão"
    void SpeedButton7Click();    // "Fecha OS"
    void SpeedButton11Click();   // "Estoque"
    void SpeedButton12Click();   // "Imp Pedido"
    void SpeedButton14Click();   // "Check Entr."
    void SpeedButton13Click();   // "Check Serv."
    void btnAdicionaFotoClick();
    void btnExcluiFotoClick();
    // The event dialog of service line `linha`, when the line may take events.
    void eventosDaLinha(int linha);
    void btnCepIndetificacaoClick();
    void btn1Click();
    void btnVendedorClick();
    void btnSeguradorasClick();
    void btnMensagemClick();
    void btn3Click();
    void btn10Click();
    void btnnumpecasClick();
    void btnnumconsumoClick();
    void btn4Click();            // "Excluir" of the parts
    void BitBtn3Click();         // "Excluir" of the materials
    // The exit handlers take no argument and return nothing: they must read the value from the
    // control itself and cannot veto the loss of focus through a result.
    void dblkcbbid_clienteExit();
    void dblkcbbPlacaExit();
    void dbedtNumero_controleExit();
    void dblkcbbid_vendedorExit();
    void dbedtData_osExit();
    void dbedtPrevisao_entregaExit();
    void dbedtdescontoExit();
    void dbedtKilometragemExit();
    void dbedtnum_pedido_pecasExit();
    void dbedtnum_pedido_consumoExit();
    // Adding a line: the look-up of its kind, then the line.
    void adicionaServico();
    // The caller names the grid, so one routine serves more than one product table; celulaProduto
    // is told its grid in the same way.
    void adicionaProduto(os::Grade grade);

    QTabWidget* pgcPrincipal = nullptr;
    QTabWidget* pgcFicha = nullptr;
    QTabWidget* pgc1 = nullptr;
    QLineEdit* dbedtId_os = nullptr;
    QComboBox* dblkcbbid_cliente = nullptr;
    QComboBox* dblkcbbStatus = nullptr;
    QLineEdit* dbedtSituacao = nullptr;
    QLineEdit* dbedtnum_pedido_pecas = nullptr;
    QLineEdit* dbedtnum_pedido_consumo = nullptr;
    QLineEdit* edtNfe = nullptr;
    QLineEdit* edtNfse = nullptr;
    // A QDateEdit cannot hold an empty date and ignores an invalid one passed to setDate, so the
    // date shown before would stay.
    QDateEdit* dbedtData_os = nullptr;
    QComboBox* dblkcbbPlaca = nullptr;
    QLineEdit* edtfabricante = nullptr;
    QLineEdit* edtModelo = nullptr;
    QLineEdit* edtCor = nullptr;
    QLineEdit* edtAno = nullptr;
    QLineEdit* dbedtKilometragem = nullptr;
    QDateEdit* dbedtPrevisao_entrega = nullptr;
    QComboBox* dblkcbbid_vendedor = nullptr;
    QComboBox* dblkcbbSeguradora = nullptr;
    QLineEdit* dbedtNumero_controle = nullptr;
    QComboBox* dblkcbbMensagem = nullptr;
    // Being a line edit, this can stay blank when there is no date, which a QDateEdit could not
    // show.
    QLineEdit* dbedtData_fechamento = nullptr;
    QPlainTextEdit* dbmmoOcorrencia = nullptr;
    QPlainTextEdit* dbmmoLaudo = nullptr;
    QPlainTextEdit* dbmmoObservacao = nullptr;
    QTableWidget* grdImagens = nullptr;
    // Rows in these tables are zero-based positions, not keys: once row 2 is removed, the former
    // row 3 answers to 2, so an index kept across a removal points at another line.
    QTableWidget* dbgrd1 = nullptr;
    QTableWidget* dbgrd2 = nullptr;
    QTableWidget* dbgrd3 = nullptr;
    QLineEdit* dbedtBruto = nullptr;
    QLineEdit* dbedtdesconto = nullptr;
    QLineEdit* edtPeca = nullptr;
    QLineEdit* dbedtLiquido_geral = nullptr;
    QComboBox* dblkcbbCondicao = nullptr;
    QComboBox* dblkcbbModalidade = nullptr;
    QTableWidget* grdLista = nullptr;

    QPushButton* btnPesquisar = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QPushButton* SpeedButton4 = nullptr;
    QPushButton* SpeedButton3 = nullptr;
    QPushButton* SpeedButton5 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* SpeedButton7 = nullptr;
    QPushButton* SpeedButton10 = nullptr;
    QPushButton* SpeedButton9 = nullptr;
    QPushButton* btnNFe = nullptr;
    QPushButton* SpeedButton8 = nullptr;
    QPushButton* SpeedButton11 = nullptr;
    QPushButton* SpeedButton12 = nullptr;
    QPushButton* SpeedButton14 = nullptr;
    QPushButton* SpeedButton13 = nullptr;
    QPushButton* SpeedButton6 = nullptr;
    QPushButton* btnCepIndetificacao = nullptr;
    QPushButton* btn1 = nullptr;
    QPushButton* btnVendedor = nullptr;
    QPushButton* btnSeguradoras = nullptr;
    QPushButton* btnMensagem = nullptr;
    QPushButton* btnnumpecas = nullptr;
    QPushButton* btnnumconsumo = nullptr;
    QPushButton* btn3 = nullptr;
    QPushButton* btn10 = nullptr;
    QPushButton* btn4 = nullptr;
    QPushButton* btn7 = nullptr;
    QPushButton* btnNovo = nullptr;
    QPushButton* btnModificar = nullptr;
    QPushButton* btnExcluir = nullptr;
    QPushButton* btnSalvar = nullptr;
    QPushButton* btnCancela = nullptr;
    QPushButton* btnExclui_item = nullptr;
    QPushButton* btnPrimeiro = nullptr;
    QPushButton* btnAnterior = nullptr;
    QPushButton* btnproximo = nullptr;
    QPushButton* btnUltimo = nullptr;
    QPushButton* btnSair = nullptr;
    QPushButton* btnAdicionaFoto = nullptr;
    QPushButton* btnExcluiFoto = nullptr;

protected:
    void onShow() override;
    // The decision travels back through the reference, as there is no return value.
    void onClose(platform::ui::CloseAction& action) override;
    bool onKeyDown(QKeyEvent& event) override;
    // Sees only objects on which the filter was installed. Returning true swallows the event
    // before the watched control gets it, so a focus event should normally be passed on.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    // Only answers for the given pair of strings; the caller must act on the result, hence
    // nodiscard.
    [[nodiscard]] bool direito(const QString& programa, const QString& coluna) const;
    // Shows a refusal (a plain box when it has no title); false when there was one.
    bool mostra(const os::Resultado& r);
    void carregaListas();
    void mostraOrdem();
    void mostraGrades();
    void mostraTotais();
    void coleta();
    void listaVeiculos(bool doClienteEOrdem);
    // The last three parameters share one type, so swapping chave and texto compiles without
    // complaint.
    void enche(QComboBox* combo, const QString& sql, const QString& chave, const QString& texto);
    [[nodiscard]] int chaveDe(QComboBox* combo) const;
    void escolhe(QComboBox* combo, int chave);
    // The class is chosen by a string, so a misspelt name is not caught at compile time.
    [[nodiscard]] QDialog* janela(const QString& classe);
    void abreRegistro(const QString& classe);
    void celulaServico(int linha, int coluna);
    void celulaProduto(os::Grade grade, int linha, int coluna);

    ContextoOS m_os;
    // Not owned: the referenced context must outlive the window. It is bound after m_os, following
    // declaration order, so its initializer may rely on m_os but not the reverse.
    shell::ui::CadastroContext& m_context;
    QList<FotoOS> m_fotos;
    // Declared after the contexts and photos, so it is destroyed before them. Child controls go
    // later still, in the base destructor, when their signals must no longer reach the session.
    std::unique_ptr<os::SessaoOS> m_sessao;
    // A plain flag does not count nesting: an inner routine that clears it also clears it for the
    // outer one, and an early return can leave it set.
    bool m_mostrando = false;
    bool m_saindoPlaca = false;
};

} // namespace kiv::services::ui
