// The supplier register: a window of its own with a searchable list, the supplier's record on
// pages, its contacts, and its brands per product group with the search of suppliers by brand.
#pragma once

#include "platform/db/Query.h"
#include "platform/ui/BaseWindow.h"
#include "platform/ui/DataSource.h"
#include "registers/partes/ui/Partes.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <memory>

// The Qt and control classes are named here only for pointer members and parameters, so forward
// declarations are enough and their headers are needed just where the members are used.
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace kiv::platform::ui {
class DbComboBox;
class DbEdit;
class DbGrid;
class DbLookupComboBox;
class DbMemo;
class Edit;
}

namespace kiv::shell::ui {
class TfrmConsulta_CEP;
}

namespace kiv::registers::partes::ui {

// Held below through a unique_ptr, so the code that creates or destroys it needs the full class,
// not this declaration.
class TfrmCad_Fornecedores_Contatos;

// Two kinds of data meet in this window. Contacts are read and written through a query of the
// shared data module reached by m_context, while the brand, group and search queries are members
// and live as long as the window. The handlers are public and take no sender, so each can be
// called directly without a real click, and the controls they read are public too.
class TfrmCad_Fornecedores : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    // The context is kept in m_context. Handlers reach the data module, the dialogs and the
    // factory for other windows through it.
    explicit TfrmCad_Fornecedores(shell::ui::CadastroContext context, QWidget* parent = nullptr);
    // Declared here and defined elsewhere because the unique_ptr members point to classes that are
    // incomplete in this header, and deleting them needs the full types.
    ~TfrmCad_Fornecedores() override;

    // Shows another window modally; tests put their own here.
    MostraModal mostraModal = mostraModalPadrao;

    void FormShow();
    void FormClose(platform::ui::CloseAction& action);
    bool FormKeyDown(QKeyEvent& event);
    void btnNovoClick();
    void btnModificarClick();
    void btnSalvarClick();
    void btnCancelaClick();
    void btnExcluirClick();
    void btnPrimeiroClick();
    void btnAnteriorClick();
    void btnProximoClick();
    void btnUltimoClick();
    void btnSairClick();
    void FiltroChange();
    void cbbSituacaoChange();
    void dbgListaDblClick();
    void dbgListaTitleClick(int column);
    void dbcTipoFornecedorChange();
    void dbeRazaoExit();
    void dbeFantasiaEnter();
    void dbeCNPJExit();
    void dbeCPFExit();
    void dbeIEExit();
    void dtpDataEmissaoChange();
    void dbeCEPExit();
    void btnBuscaCepClick();
    void btnBuscaIBGEClick();
    void TelefoneEnter(platform::ui::DbEdit* editor);
    void TelefoneExit(platform::ui::DbEdit* editor);
    void btnPlanoContasClick();
    void btnNovoContatoClick();
    void btnModificarContatoClick();
    void btnExcluirContatoClick();
    // Brands and groups.
    void btnCadMarcasClick();
    // Links the pair chosen in dblcGrupo and dblcMarca, not the rows clicked in the two lists. It
    // needs a saved supplier.
    void btnVincularClick();
    // Works on the rows last clicked in the two lists, kept in m_grupoSelecionado and
    // m_marcaSelecionada. The combos for a new link play no part.
    void btnDesvincularClick();
    // Takes the group under the cursor as the selection and reloads the brands for it, which also
    // drops the brand selected before.
    void dbllGruposClick();
    void dbllMarcasClick();
    void btnPesquisarMarcaClick();
    void btnLimparConsultaClick();
    // Goes from a search result to that supplier in the main list, loosening the list's filters
    // step by step when the supplier is not among the rows shown. Refused while a record is being
    // edited.
    void dbgConsultaDblClick();

    [[nodiscard]] platform::db::Query& Tabela() const;
    [[nodiscard]] bool EmEdicao() const;
    // Asked before adding a contact or a brand link, because both store the supplier's code and so
    // need a supplier that is already recorded.
    [[nodiscard]] bool TemRegistroGravado() const;
    void CarregaLista();
    void AplicaFiltro();
    void AtualizaTela(bool forca);
    // Reopens qryMarca for the current supplier and the given group, with 0 standing for no group.
    // The selected brand is emptied on every call, so a caller that wants one must select it
    // afterwards.
    void CarregaMarcas(int grupo);

    // Header, buttons, list pane, pages, status bar.
    QLabel* lblTitulo = nullptr;
    QLabel* lblRegistro = nullptr;
    QLabel* lblSituacao = nullptr;
    QLabel* lblModo = nullptr;
    QToolButton* btnNovo = nullptr;
    QToolButton* btnModificar = nullptr;
    QToolButton* btnSalvar = nullptr;
    QToolButton* btnCancela = nullptr;
    QToolButton* btnExcluir = nullptr;
    QToolButton* btnPrimeiro = nullptr;
    QToolButton* btnAnterior = nullptr;
    QToolButton* btnProximo = nullptr;
    QToolButton* btnUltimo = nullptr;
    QToolButton* btnSair = nullptr;
    QSplitter* splPrincipal = nullptr;
    QWidget* pnlLista = nullptr;
    QComboBox* cbbPesquisarPor = nullptr;
    QRadioButton* rbIniciaCom = nullptr;
    QRadioButton* rbContem = nullptr;
    // Cleared by dbgConsultaDblClick when the supplier searched for is not in the list. The next
    // lookup follows at once with no reload between, so it relies on the list following the change
    // of text.
    platform::ui::Edit* edtPesquisa = nullptr;
    // Index 0 is the entry dbgConsultaDblClick falls back to before its last lookup, so keep the
    // least restrictive choice in that place.
    QComboBox* cbbSituacao = nullptr;
    platform::ui::DbGrid* dbgLista = nullptr;
    QTabWidget* pgcPaginas = nullptr;
    QWidget* tsDadosGerais = nullptr;
    QWidget* tsEndereco = nullptr;
    QWidget* tsFiscal = nullptr;
    QWidget* tsObservacoes = nullptr;
    QWidget* tsContatos = nullptr;
    QWidget* tsMarcas = nullptr;
    QWidget* tsConsultaMarca = nullptr;
    QLabel* stbModo = nullptr;
    QLabel* stbPosicao = nullptr;
    QLabel* stbAtalhos = nullptr;
    // Record editors.
    platform::ui::DbEdit* dbeCodigo = nullptr;
    platform::ui::DbComboBox* dbcTipoFornecedor = nullptr;
    platform::ui::DbComboBox* dbcAtivo = nullptr;
    platform::ui::DbEdit* dbeDataCadastro = nullptr;
    QLabel* lblRazao = nullptr;
    platform::ui::DbEdit* dbeRazao = nullptr;
    platform::ui::DbEdit* dbeFantasia = nullptr;
    QWidget* pnlJuridica = nullptr;
    QWidget* pnlFisica = nullptr;
    platform::ui::DbEdit* dbeCNPJ = nullptr;
    platform::ui::DbEdit* dbeIE = nullptr;
    platform::ui::DbEdit* dbeCPF = nullptr;
    platform::ui::DbEdit* dbeRG = nullptr;
    platform::ui::DbEdit* dbeEmissor = nullptr;
    QCheckBox* chkDataEmissao = nullptr;
    QDateEdit* dtpDataEmissao = nullptr;
    platform::ui::DbEdit* dbeCEP = nullptr;
    QPushButton* btnBuscaCep = nullptr;
    platform::ui::DbEdit* dbeEndereco = nullptr;
    platform::ui::DbEdit* dbeNumero = nullptr;
    platform::ui::DbEdit* dbeComplemento = nullptr;
    platform::ui::DbEdit* dbeBairro = nullptr;
    platform::ui::DbEdit* dbeCidade = nullptr;
    platform::ui::DbComboBox* dbcUF = nullptr;
    platform::ui::DbEdit* dbeIBGE = nullptr;
    QPushButton* btnBuscaIBGE = nullptr;
    platform::ui::DbEdit* dbeTelefone1 = nullptr;
    platform::ui::DbEdit* dbeTelefone2 = nullptr;
    platform::ui::DbEdit* dbeFax = nullptr;
    platform::ui::DbEdit* dbeEmail = nullptr;
    platform::ui::DbEdit* dbeSite = nullptr;
    platform::ui::DbComboBox* dbcContribuinte = nullptr;
    platform::ui::DbComboBox* dbcOptanteSimples = nullptr;
    platform::ui::DbLookupComboBox* dblPlanoContas = nullptr;
    QPushButton* btnPlanoContas = nullptr;
    platform::ui::DbEdit* dbeCompraMinima = nullptr;
    platform::ui::DbEdit* dbeListaPrecos = nullptr;
    platform::ui::DbMemo* dbmObservacao = nullptr;
    platform::ui::DbGrid* dbgContatos = nullptr;
    QPushButton* btnNovoContato = nullptr;
    QPushButton* btnModificarContato = nullptr;
    QPushButton* btnExcluirContato = nullptr;
    // "Marcas e grupos" and "Consulta por marca/grupo".
    platform::ui::DbLookupComboBox* dblcGrupo = nullptr;
    platform::ui::DbLookupComboBox* dblcMarca = nullptr;
    QPushButton* btnCadMarcas = nullptr;
    QPushButton* btnVincular = nullptr;
    // Shows the groups of the existing links. A click here decides which brands dbllMarcas shows
    // and which group an unlink applies to.
    platform::ui::DbGrid* dbllGrupos = nullptr;
    platform::ui::DbGrid* dbllMarcas = nullptr;
    QPushButton* btnDesvincular = nullptr;
    // Criteria of the search by brand only, independent of the pair used for linking. Either may
    // be empty when the search runs.
    platform::ui::DbLookupComboBox* dblcConsultaGrupo = nullptr;
    platform::ui::DbLookupComboBox* dblcConsultaMarca = nullptr;
    QPushButton* btnPesquisarMarca = nullptr;
    QPushButton* btnLimparConsulta = nullptr;
    platform::ui::DbGrid* dbgConsulta = nullptr;

    platform::ui::DataSource* dsTabela = nullptr;
    platform::ui::DataSource* dsContatos = nullptr;
    platform::ui::DataSource* dsPlanoContas = nullptr;
    // Closed and opened again after the brands window is shown, so that brands entered there can
    // be chosen.
    platform::db::Query qryLista_Marca;
    platform::db::Query qryLista_Grupo;
    // The current supplier's linked groups, opened together with qryFornecedores_Marcas. Its
    // id_grupos column gives the selected group.
    platform::db::Query qryGrupo1;
    // The brands of one group for the current supplier. Its id_marcas column gives the selected
    // brand.
    platform::db::Query qryMarca;
    platform::db::Query qryFornecedores_Marcas;
    // Closed again by btnLimparConsultaClick. A double click on its grid does nothing while it is
    // closed or empty.
    platform::db::Query qryConsulta;

protected:
    // The base window's events are passed on to the public Form methods, so the same code runs
    // whether the event or a direct call starts it.
    void onShow() override { FormShow(); }
    void onClose(platform::ui::CloseAction& action) override { FormClose(action); }
    bool onKeyDown(QKeyEvent& event) override { return FormKeyDown(event); }

private:
    QString m_fantasiaCopiada;   // the trade name copied from the company name, still untouched
    void buildUi();
    void buildCabecalho(QVBoxLayout* raiz);
    void buildLista(QVBoxLayout* raiz);
    QVBoxLayout* novaPagina(QWidget*& p, const char* nome, const QString& titulo);
    void buildPaginasFicha();
    void buildPaginasVinculos();
    void buildStatus(QVBoxLayout* raiz);
    void ligaHandlers();
    [[nodiscard]] bool TemDireito(const QString& coluna) const;
    void CarregaDetalhes();
    void CarregaContatos(int codigo);
    // Shows the contacts window over the contact appended or put in edit, then re-reads the contacts.
    void editaContato();
    void AtualizaDataEmissao();
    void AjustaMascarasTelefone();
    void AjustaTipoPessoa(const QString& tipo);
    void AtualizaCabecalho();
    void AtualizaBotoes();
    void HabilitaEdicao(bool on);
    [[nodiscard]] bool ControleVisivel(QWidget* controle) const;
    void FocaControle(QWidget* controle);
    [[nodiscard]] bool ValidaObrigatorios();
    [[nodiscard]] bool ExisteDuplicado(const QString& coluna, const QString& valor, bool& inativo) const;
    [[nodiscard]] bool ValidaDocumentos();
    void GravaLogExclusao(const QString& texto);
    void dsTabelaDataChange(platform::db::Field* field);
    void dsTabelaStateChange();
    void alerta(const QString& mensagem, const QString& titulo = QStringLiteral("Alerta"));
    void mascara(platform::ui::DbEdit* editor);
    void preencheIbge();
    // Reopens the link queries for the supplier in FCodigoAtual without touching the selected
    // group or brand. mostraVinculos is the one that brings those into line.
    void recarregaVinculos();
    // After a link was made or undone: the lists again, the group chosen kept while it is there.
    void mostraVinculos();
    // Leaving the CPF or the CNPJ: its check digits, then the others with it.
    void confereDocumento(const QString& coluna, Documento tipo, const QString& sigla);
    // The supplier's code as a plain number, as written to contacts and links. Callers that write
    // make sure first that there is a saved record.
    [[nodiscard]] int codigoAtual() const;
    // Answers false when the code is not among the rows the list holds at the moment, which may
    // only mean that a filter hides it.
    [[nodiscard]] bool localizaNaLista(const QVariant& codigo);

    shell::ui::CadastroContext m_context;
    // A QVariant so that it can be empty when there is no supplier. The link queries then receive
    // 0 in place of a code.
    QVariant FCodigoAtual;
    bool m_codigoCarregado = false;  // FCodigoAtual holds a load (it is unassigned before the first)
    bool FAjustandoMascara = false;
    bool FAtualizandoData = false;
    bool FPodeIncluir = false;
    bool FPodeAlterar = false;
    bool FPodeExcluir = false;
    // Key of the group last clicked, or an empty QVariant for none. It is cleared when the group
    // no longer appears among the supplier's links.
    QVariant m_grupoSelecionado;
    // Belongs to the selected group and is emptied each time the brands are reloaded, so a key
    // from one group is not used with another.
    QVariant m_marcaSelecionada;
    // Built the first time a contact is edited, then reused, so its state has to be set before
    // each showing.
    std::unique_ptr<TfrmCad_Fornecedores_Contatos> m_contatos;
    std::unique_ptr<shell::ui::TfrmConsulta_CEP> m_consultaCep;
};

} // namespace kiv::registers::partes::ui
