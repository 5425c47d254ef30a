// The customer register: the customer with its credit and collection data, billing address,
// delivery addresses, contacts, authorised buyers, purchase credits and attachments, the checks of
// its save, the customer search grid and the tool bar of the customer's other windows.
#pragma once

#include "platform/db/Query.h"
#include "registers/clientes/ClientesEdicao.h"
#include "registers/clientes/DadosClientes.h"
#include "registers/clientes/ClientesRegras.h"
#include "shell/uPermissoes.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace kiv::platform::ui {
class DbComboBox;
class DbEdit;
class DbGrid;
class DbLookupComboBox;
class DbMemo;
class DbRadioGroup;
class Edit;
}

namespace kiv::registers::clientes::ui {

// What the register needs besides the register context; every member may stay empty.
struct ServicosClientes {
    // The supervisor dialog of the release check; empty: only the user's own right counts.
    shell::SolicitaLiberacao solicitaLiberacao;
    // The desktop's "open" for an attachment; empty: QDesktopServices.
    std::function<bool(const QString& caminho)> abreArquivo;
    // The store push; empty: envia_cliente_loja.
    std::function<QStringList(int id_cliente, bool enviaSenha)> enviaLoja;
    // The postal-code look-up: true when a row was chosen (then current in qryCep).
    std::function<bool()> consultaCep;
    // The server's date; empty: data_servidor.
    std::function<QDate()> hoje;
};

class TfrmCad_Clientes : public shell::ui::TfrmCad_Modelo {
    Q_OBJECT
public:
    explicit TfrmCad_Clientes(shell::ui::CadastroContext context, ServicosClientes servicos = {},
                              QWidget* parent = nullptr);
    ~TfrmCad_Clientes() override;

    // "novo" or "modifica": the last edit started (kept after it ends).
    [[nodiscard]] const QString& operacao() const { return m_operacao; }
    // The edit transaction's connection (its own, not the main one).
    [[nodiscard]] ClientesEdicao& edicao() { return m_edicao; }

    // The host of the maker's help site (a setting); empty: the help address stays as it is.
    static inline QString siteAjuda;

    void FormShow() override;
    void habilita(bool valor) override;
    void FormClose(platform::ui::CloseAction& action) override;
    void pgcOpcoesChange() override;
    void btnNovoClick() override;
    void btnModificarClick() override;
    void btnSalvarClick() override;
    void btnCancelaClick() override;
    void btnExcluirClick() override;
    void btnPrimeiroClick() override;
    void btnAnteriorClick() override;
    void btnProximoClick() override;
    void btnUltimoClick() override;
    void edtPesquisaChange() override {}
    void dbgrdDBGrd1TitleClick(int column) override { (void)column; }

    void pesq();
    void configura_grid();
    void dsTabelaDataChange();
    void dbcbbTipo_ClienteChange();
    void dbcbbindicador_ieChange();
    void chk1Click();

    // Field exits.
    void dbedtNOMEExit();
    void dbedtCEPExit();
    void dbedtObrigatorioExit(platform::ui::DbEdit* editor);
    void dbedtCIDADEExit();
    void mostraFaltasNfe(const QStringList& faltas);
    void dbedtCPFExit();
    void dbedtCGCExit();
    void dbedtINSCRICAOExit();
    void dbedtTelefoneExit(platform::ui::DbEdit* editor, bool principal);
    void dbedtTelefoneEnter(platform::ui::DbEdit* editor);
    void comboObrigatorioExit(platform::ui::DbComboBox* box, const QString& mensagem);
    void btnCepIndetificacaoClick();
    void btn1Click();

    // Credit page.
    void dblkcbbSTATUSClick();
    void dbedtLIMITEExit();
    void dbedtDescontoExit(platform::ui::DbEdit* editor);
    void btn18Click();
    void btn19Click();
    void dbedtCEP2Exit();
    void dbedtEMPRESAExit();
    void dbedtCEP_EMPRESAExit();
    void dbedtNOME_CONJUGEExit();
    void dbedtCPF_CONJUGEExit();
    void dbedtEMPRESA_CONJUGEExit();
    void dbedtCEP_CONJUGEExit();
    void dbedtReferenciaExit(int referencia);

    // Satellite pages and tool bar.
    void btn6Click();
    void btn5Click();
    void btn2Click();
    void btnNovoContatoClick();
    void btnModificarContatoClick();
    void btnExcluirContatoClick();
    void btn8Click();
    void btn7Click();
    void btn9Click();
    void SpeedButton3Click();
    void btnModificar_CreditoClick();
    void btnExclui_CreditoClick();
    void SpeedButton5Click();
    void SpeedButton4Click();
    void SpeedButton2Click();
    void btn14Click();
    void btn15Click();
    void btn16Click();
    void btn10Click();
    void btn17Click();

    // Search grid.
    void btn12Click();
    void dbgrdDBGrd1DblClick();
    void abreDaGrade();

    // The editor of a field ("clientes.nome", "credito.empresa"); null when there is none.
    [[nodiscard]] QWidget* editor(const QString& campo) const { return m_editores.value(campo); }
    // The record as the save chain reads it.
    [[nodiscard]] Ficha ficha() const;
    // The register's own satellites, shared with its detail windows.
    [[nodiscard]] DadosClientes& dados() const { return DadosClientes::de(context().dmgeral); }

    platform::db::Query qryConsultaCliente;
    platform::db::Query& qryClientes_Condicao;
    platform::db::Query& qryTrib_Nfse;
    platform::db::Query& qryClientes_TeleMarketing;
    platform::db::Query& qryClientes_Credito;
    platform::db::Query& qryClientes_Cobranca;
    platform::db::Query& qryClientes_Anexo;

    // Tool bar.
    QWidget* pnlBarra = nullptr;
    QToolButton* btn14 = nullptr;
    QToolButton* btn15 = nullptr;
    QToolButton* btn16 = nullptr;
    QToolButton* btn10 = nullptr;
    QToolButton* btn17 = nullptr;
    QToolButton* btnAjudaBarra = nullptr;
    QCheckBox* chk1 = nullptr;

    // Pages and tabs.
    QTabWidget* pgcFicha = nullptr;
    QWidget* tsIdentificacao = nullptr;
    QWidget* tsObservacao = nullptr;
    QWidget* tsLoja = nullptr;
    QWidget* tsAnexo = nullptr;
    QWidget* tsEntrega = nullptr;
    QWidget* tsContatos = nullptr;
    QWidget* tsCredito = nullptr;
    QTabWidget* pgcCredito = nullptr;
    QWidget* tsLiberacao = nullptr;
    QWidget* tsEmpregador = nullptr;
    QWidget* tsConjuge = nullptr;
    QWidget* tsReferencias = nullptr;
    QWidget* tsAutorizados = nullptr;
    QWidget* tsCredito_Compras = nullptr;

    // Identification.
    platform::ui::DbComboBox* dbcbbTipo_Cliente = nullptr;
    QLabel* lblNome = nullptr;
    QLabel* lblFaltasNfe = nullptr;   // "Para emitir NF-e falta: ..."
    QLabel* lblData = nullptr;
    platform::ui::DbEdit* dbedtNOME = nullptr;
    platform::ui::DbEdit* dbedtCEP = nullptr;
    platform::ui::DbEdit* dbedtCPF = nullptr;
    platform::ui::DbEdit* dbedtCGC = nullptr;
    platform::ui::DbEdit* dbedtSUFRAMA = nullptr;
    platform::ui::DbEdit* dbedtIDENTIDADE = nullptr;
    platform::ui::DbEdit* dbedtEMISSOR = nullptr;
    platform::ui::DbEdit* dbedtDATA_EMISSAO = nullptr;
    platform::ui::DbEdit* dbedtINSCRICAO = nullptr;
    platform::ui::DbEdit* dbedtTELEFONE1 = nullptr;
    platform::ui::DbEdit* dbedtTELEFONE2 = nullptr;
    platform::ui::DbEdit* dbedtFAX = nullptr;
    platform::ui::DbComboBox* dbcbbindicador_ie = nullptr;
    platform::ui::DbComboBox* dbcbbAtivo = nullptr;
    platform::ui::DbLookupComboBox* dblkcbbVENDEDOR = nullptr;
    platform::ui::DbLookupComboBox* dblkcbbREPRESENTANTE = nullptr;
    QToolButton* btnVendedore = nullptr;
    QToolButton* btn3 = nullptr;
    QToolButton* btnCepIndetificacao = nullptr;
    QToolButton* btn1 = nullptr;
    platform::ui::DbMemo* dbmmoOBSERVACAO = nullptr;
    platform::ui::Edit* edtSENHA = nullptr;

    // Credit page.
    platform::ui::DbLookupComboBox* dblkcbbSTATUS = nullptr;
    QLineEdit* edtVenda = nullptr;
    platform::ui::DbEdit* dbedtLIMITE = nullptr;
    platform::ui::DbLookupComboBox* dblkcbbCONDICAO = nullptr;
    platform::ui::Edit* edt1 = nullptr;
    platform::ui::Edit* edt3 = nullptr;
    QPushButton* btn18 = nullptr;
    QPushButton* btn19 = nullptr;
    platform::ui::DbGrid* dbgrdCondicao = nullptr;

    // Satellite pages.
    QPushButton* btn6 = nullptr;
    QPushButton* btn5 = nullptr;
    QPushButton* btn2 = nullptr;
    QPushButton* btnNovoContato = nullptr;
    QPushButton* btnModificarContato = nullptr;
    QPushButton* btnExcluirContato = nullptr;
    QPushButton* btn8 = nullptr;
    QPushButton* btn7 = nullptr;
    QPushButton* btn9 = nullptr;
    QPushButton* SpeedButton3 = nullptr;
    QPushButton* btnModificar_Credito = nullptr;
    QPushButton* btnExclui_Credito = nullptr;
    QPushButton* SpeedButton5 = nullptr;
    QPushButton* SpeedButton4 = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    platform::ui::DbGrid* dbgrdEntrega = nullptr;
    platform::ui::DbGrid* dbgrdContatos = nullptr;
    platform::ui::DbGrid* dbgrd4 = nullptr;
    platform::ui::DbGrid* DBGrid1 = nullptr;
    platform::ui::DbGrid* dbgrdAnexo = nullptr;

    // Search grid.
    QComboBox* cbbColuna = nullptr;
    QRadioButton* rbInicia = nullptr;
    QRadioButton* rbContido = nullptr;
    QPushButton* btn12 = nullptr;

    platform::ui::DataSource* dsCredito = nullptr;
    platform::ui::DataSource* dsValor_Credito = nullptr;
    platform::ui::DataSource* dsCobranca = nullptr;
    platform::ui::DataSource* dsEntrega = nullptr;
    platform::ui::DataSource* dsClientes_Contatos = nullptr;
    platform::ui::DataSource* dsAutorizados = nullptr;
    platform::ui::DataSource* dsCredito_Compra = nullptr;
    platform::ui::DataSource* dsAnexo = nullptr;
    platform::ui::DataSource* dsCondicao = nullptr;
    platform::ui::DataSource* dsConsultaCliente = nullptr;

private:
    void buildCliente();
    void buildIdentificacao(QWidget* page);
    void buildCredito(QWidget* page);
    // The credit pages one by one, then their wiring, with the controls it needs in between.
    struct CreditoMontado;
    void buildCreditoLiberacao(CreditoMontado& m);
    void buildCreditoEmpregador(CreditoMontado& m);
    void buildCreditoConjuge(CreditoMontado& m);
    void buildCreditoReferencias();
    void buildCreditoAutorizados();
    void ligaCredito(const CreditoMontado& m);
    void buildSatelites();
    void buildGrade();
    // The "..." beside a box opens the register `classe`; the row it leaves current in `lista` is
    // stored in `campo` of `destino`, unless `inativo` is given and the row is not active.
    void ligaRegistro(QToolButton* b, const QString& classe, platform::db::Dataset& lista,
                      platform::ui::DataSource* destino, const QString& campo, const QString& inativo = {});
    void configuraCampos();
    void conecta(bool emEdicao);
    void reabreClientes(const QVariant& idCliente);
    void iniciaEdicao();
    void terminaEdicao();
    // The record posted after its question and the stale check; false when refused or not asked.
    bool gravaFicha(platform::db::Dataset& ds, QVariant& id);   // `id`: the new record's, once written
    void habilitaSatelites(bool valor);
    void habilitaContatos();
    void habilitaGrupos();
    void habilitaVendedor();
    void rotulosTipo();
    void guardaSenha();
    void mostraSenha();
    void mostra(const Aviso& aviso);
    void preencheMunicipio();
    void reabreReferencias();
    void preencheCep(platform::db::Dataset& destino, const QString& cep, const QStringList& campos, bool limpaSemCep);
    // The exit of a postal code of the credit row ("cep_empresa", "cep_conjuge" by `sufixo`).
    void saidaCepCredito(const QString& sufixo, bool limpaSemCep);
    // Turns the credit editors of `campos` on while `campo` is filled in an edit, the first of them
    // then focused; whether `campo` is filled.
    bool liberaCampos(const QString& campo, const QStringList& campos);
    // The duplicate warning of `coluna` ("cpf", "cgc"), `foco` focused after it.
    void avisaDuplicado(const QString& coluna, const QString& valor, QWidget* foco);
    [[nodiscard]] std::optional<Aviso> regraLimite();
    [[nodiscard]] bool contasEmAberto();
    [[nodiscard]] bool inserindoOuAlterando() const;
    [[nodiscard]] bool master(const QString& codigo) const;
    // The master right of "B0200"; without it the user is told "Acesso negado para seu usuário!".
    [[nodiscard]] bool exigeMasterB0200();
    [[nodiscard]] QVariant idCliente() const;
    [[nodiscard]] QDialog* janela(const QString& classe);
    bool abreJanelaEdicao(const QString& classe, platform::db::Dataset& ds, bool novo, const char* campoId);
    // Opens the window `classe` filled for the current customer.
    void mostraDoCliente(const QString& classe);
    [[nodiscard]] QString caminhoAnexo() const;
    [[nodiscard]] QDate hoje() const;

    ServicosClientes m_servicos;
    ClientesEdicao m_edicao;
    QString m_operacao;
    QString m_cidadeIbge;   // the city whose IBGE code was last looked up
    QString m_versaoCliente;   // the customer row's version when "Modificar" began
    QHash<QString, QWidget*> m_editores;
    QStringList m_anexosExcluidos; // files removed once the edit is committed
    bool m_emEdicao = false;
    bool m_chaveSiteAvisada = false; // "Chave do site não encontrada" is told once per window
};

} // namespace kiv::registers::clientes::ui
