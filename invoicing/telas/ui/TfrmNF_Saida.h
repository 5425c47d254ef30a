// "NF Saida": the outgoing NF-e invoices prepared, browsed and acted on: the header over the invoicing module's
// invoice query, its values, items, instalments, payments, returned and referenced keys, linked orders and
// transmissions; the order or warranty it invoices, issuing the NF-e and the actions on its transmissions.
#pragma once

#include "invoicing/transmissao/PosAutorizacao.h"
#include "invoicing/ConfiguracaoFaturamento.h"
#include "invoicing/telas/EdicaoNfSaida.h"
#include "invoicing/telas/RoteiroNfe.h"
#include "platform/db/Query.h"
#include "platform/ui/BaseWindow.h"

#include <QDialog>
#include <QHash>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kiv::platform::ui {
class DataSource;
class DbComboBox;
class DbDateEdit;
class DbEdit;
class DbGrid;
class DbLookupComboBox;
class DbMemo;
class DialogService;
}
namespace kiv::invoicing::transmissao::ui {
class TDMFaturamento;
}
namespace kiv::fiscal::nfe {
class TZUDaNFe;
}

namespace kiv::invoicing::telas::ui {

inline constexpr const char* kProgramaNfSaida = "N0100";

struct ServicosNfSaida {
    platform::ui::DialogService* dialogs = nullptr;
    transmissao::ui::TDMFaturamento* dm = nullptr;
    AvisosFaturamento* avisos = nullptr;
    std::function<ConfiguracaoFaturamento()> configuracao;
    std::function<int()> idUsuario;
    // The logged user's rights row of the screen's program ("inclui", "altera", "exclui").
    std::function<bool(const QString& coluna)> direito;
    // verifica_permissao_liberacao: the right, or a supervisor's release.
    std::function<bool(const QString& programa, const QString& coluna, const QString& motivo)> liberacao;
    // The program's windows by class: the kept instance, or a new one freed after use.
    std::function<QDialog*(const QString& classe)> instancia;
    std::function<std::unique_ptr<QDialog>(const QString& classe)> nova;
    // The searches beside the fields: the chosen key, none when closed without a choice.
    std::function<std::optional<int>(QWidget* pai)> consultaPedido;
    std::function<std::optional<int>(QWidget* pai)> consultaGarantia;
    std::function<std::optional<int>(QWidget* pai)> consultaTransportadora;
    std::function<std::optional<QString>(QWidget* pai)> consultaCfop;
    // The generic list window over a statement, for looking only.
    std::function<void(const QString& titulo, const QString& sql, const platform::db::Params& params)> mostraConsultas;
    // A register shown on one record (the shared record to open).
    std::function<void(const QString& classe, const QVariant& codigo)> abreCadastro;
    // The customer's contacts window, so one can be registered.
    std::function<void(int idCliente)> contatosCliente;
    // The work after an NF-e's authorisation (receivables, boletos, e-mail) over the transmission windows.
    transmissao::PassoPosAutorizacao posAutorizacao;
    // Where the distribution service's answer is written (a file of the program's data folder).
    std::function<QString()> arquivoDownload;
};

class TfrmNF_Saida : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    TfrmNF_Saida(platform::db::Connection& conn, ServicosNfSaida s, QWidget* parent = nullptr);
    ~TfrmNF_Saida() override;

    void FormShow();
    void atualiza_itens();
    void habilita(bool flag);
    void habilita_navegacao(bool flag);
    void liberar_grid(bool flag);
    void pesq_pedido(int numPedido);
    void pesq_devolucao(int idGarantia);

    void btnNovoClick();
    void btnGravarClick();
    void btnModificarClick();
    void btnExcluirClick();
    void btnCancelarClick();
    void btnPrimeiroClick();
    void btnAnteriorClick();
    void btnProximoClick();
    void btnUltimoClick();
    void btnFiltroClick();
    void btnNFeClick();
    void btn2ViaClick();
    void btnDownloadClick();
    void btnImprimirClick();
    void btnCancelarNFClick();
    void btnCartaCClick();
    void btnEnviarClick();
    void btnIncNumClick();
    void btnInuNumClick();
    void btnDevRessClick();
    void btnEtiquetaClick();
    void btnDeletarEnvioClick();
    void grdEnviosDblClick();
    void btnPesquisaPedidoClick();
    void btnAdicionarPedidoClick();
    // "Gerar" of the items page: the items and values built again from the linked orders.
    void btnGerarClick();
    // The "Itens" and "Valores" pages of a saved invoice not built from its orders yet build it.
    void pgcCadastroChange();
    void btnPesquisaAgruparClick();
    void btnDeletarPedidoClick();
    void btnAdicionarDevolucaoClick();
    void btnDeletarDevolucaoClick();
    void btnAdicionarReferenciadaClick();
    void btnPesquisaReferenciadaClick();
    void btnDeletarReferenciadaClick();
    void cbbTipoFaturamentoChange();
    void cbbModFreteClick();
    void edtCfopExit();
    void edtPedidoEnter();
    void grdListaSelect();
    bool teclaF10();

    [[nodiscard]] bool editando() const { return m_editando; }
    [[nodiscard]] int idNfSaida() const;

    // The invoice's own lists.
    platform::db::Query qryItens;
    platform::db::Query qryModalidades;
    platform::db::Query qryDevolucao;
    platform::db::Query qryReferenciadas;
    platform::db::Query qryPedidos;
    platform::db::Query qryLista;
    platform::db::Query qryCondicao;
    platform::db::Query qryModalidade;
    platform::db::Query qryTransportadoras;
    platform::db::Query qryCfop;
    platform::db::Query qryMensagens;

    QTabWidget* pgcPrincipal = nullptr;
    QTabWidget* pgcCadastro = nullptr;
    platform::ui::DbComboBox* cbbTipo_Faturamento = nullptr;
    platform::ui::DbComboBox* cbbFinalidade = nullptr;
    platform::ui::DbEdit* edtPedido = nullptr;
    QLabel* lblPedido = nullptr;
    QLabel* lblCliente_Titulo = nullptr;
    QLineEdit* edtCliente = nullptr;
    platform::ui::DbDateEdit* edtDemi = nullptr;
    platform::ui::DbDateEdit* edtDSaiEnt = nullptr;
    platform::ui::DbDateEdit* edtData_Duplicata = nullptr;
    platform::ui::DbEdit* edtCfop = nullptr;
    platform::ui::DbComboBox* cbbTpnf = nullptr;
    QComboBox* cbbIndPres = nullptr;
    platform::ui::DbComboBox* cbbModFrete = nullptr;
    platform::ui::DbLookupComboBox* cbbTransportadora = nullptr;
    platform::ui::DbEdit* edtQvol = nullptr;
    platform::ui::DbEdit* edtEsp = nullptr;
    platform::ui::DbEdit* edtNvol = nullptr;
    platform::ui::DbEdit* edtPesol = nullptr;
    platform::ui::DbEdit* edtPesob = nullptr;
    platform::ui::DbEdit* edtMarca = nullptr;
    platform::ui::DbEdit* edtUf_Veiculo = nullptr;
    platform::ui::DbEdit* edtPlaca = nullptr;
    platform::ui::DbLookupComboBox* cbbCondicao = nullptr;
    platform::ui::DbLookupComboBox* cbbModalidade = nullptr;
    platform::ui::DbEdit* edtCst_Diferenciado = nullptr;
    platform::ui::DbLookupComboBox* cbbMensagem_Especial = nullptr;
    platform::ui::DbComboBox* cbbDiferimento = nullptr;
    platform::ui::DbMemo* mmoInfCpl = nullptr;
    platform::ui::DbGrid* grdEnvios = nullptr;
    platform::ui::DbGrid* grdPedidos = nullptr;
    QLineEdit* edtAgrupar = nullptr;
    QPushButton* btnAdicionarPedido = nullptr;
    QPushButton* btnPesquisaAgrupar = nullptr;
    QPushButton* btnDeletarPedido = nullptr;
    QPushButton* btnPesquisaPedido = nullptr;
    QPushButton* btnDeletarEnvio = nullptr;
    platform::ui::DbGrid* grdItens = nullptr;
    platform::ui::DbGrid* grdFaturas = nullptr;
    platform::ui::DbGrid* grdModalidades = nullptr;
    platform::ui::DbGrid* grdDevolucao = nullptr;
    QLineEdit* edtChave_Devolucao = nullptr;
    QLineEdit* edtPercentual = nullptr;
    platform::ui::DbGrid* grdReferenciadas = nullptr;
    QLineEdit* edtReferenciada = nullptr;
    QPushButton* btnPesquisaReferenciada = nullptr;
    platform::ui::DbGrid* grdLista = nullptr;

    QPushButton* btnNovo = nullptr;
    QPushButton* btnGravar = nullptr;
    QPushButton* btnModificar = nullptr;
    QPushButton* btnExcluir = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnPrimeiro = nullptr;
    QPushButton* btnAnterior = nullptr;
    QPushButton* btnProximo = nullptr;
    QPushButton* btnUltimo = nullptr;
    QPushButton* btnAjuda = nullptr;
    QPushButton* btnFechar = nullptr;
    QPushButton* btnFiltro = nullptr;
    QPushButton* btnNFe = nullptr;
    QPushButton* btn2Via = nullptr;
    QPushButton* btnDownload = nullptr;
    QPushButton* btnImprimir = nullptr;
    QPushButton* btnCancelarNF = nullptr;
    QPushButton* btnCartaC = nullptr;
    QPushButton* btnEnviar = nullptr;
    QPushButton* btnIncNum = nullptr;
    QPushButton* btnInuNum = nullptr;
    QPushButton* btnDevRess = nullptr;
    QPushButton* btnEtiqueta = nullptr;
    QPushButton* btnAjudaBarra = nullptr;

protected:
    void onShow() override { FormShow(); }
    bool onKeyDown(QKeyEvent& event) override;
    void onClose(platform::ui::CloseAction& action) override;

private:
    void montaCabecalho(QWidget* pagina);
    void montaValores(QWidget* pagina);
    void montaPaginas();
    void abreListas();
    void reabre(platform::db::Query& q, const QString& param, const QVariant& valor);
    void ligaCampoPedido(bool cliente);
    void itensFinalidade(bool cliente);
    void posicionaNota(int id);
    void recarregaNotas();
    [[nodiscard]] QString campoTexto(const char* campo) const;
    [[nodiscard]] int campoInteiro(const char* campo) const;
    void poeCampo(const char* campo, const QVariant& valor);
    void editaNota();
    [[nodiscard]] bool tipoClienteCombo() const;
    void alerta(const QString& texto, const QString& titulo = QStringLiteral("Alerta"));
    // `enterSim`: Enter answers OK/Sim (a save, the recalculation); otherwise Cancelar/Não.
    [[nodiscard]] bool pergunta(const QString& texto, bool okCancel, const QString& titulo = QStringLiteral("Alerta"),
                                bool enterSim = false);
    [[nodiscard]] bool senhaEspecial();
    void focaPedido();
    // The items, values and instalments built from the linked orders (as "NF-e" builds them), then shown.
    void geraDosPedidos();
    // The display formats of the item and order lists (money with its decimals).
    void formataListas();
    void saiDaEdicao();
    [[nodiscard]] RoteiroNfe roteiro();
    [[nodiscard]] fiscal::nfe::TZUDaNFe& nfe();

    platform::db::Connection& m_conn;
    ServicosNfSaida m_s;
    bool m_editando = false;
    int m_pedidoSalvo = 0;
    int m_condicaoSalva = 0;
    // No transaction is held while the user types: the invoice's version when editing began (or after this
    // screen's own write), and for "Modificar" what "Cancelar" puts back.
    bool m_nova = false;
    QString m_versao;
    std::optional<CopiaNfSaida> m_copia;
    QHash<QString, QString> m_recusados;   // column → why the text typed into it was refused
    platform::ui::DataSource* dsNF_Saida = nullptr;
};

// "Faturas": the instalments of the invoice being issued, confirmed only when they add up to its total.
class TfrmNF_Saida_Faturas : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    TfrmNF_Saida_Faturas(platform::db::Connection& conn, platform::ui::DialogService& dialogs, QWidget* parent = nullptr);
    void abre(platform::db::Query& faturas, int idNfSaida);
    void btnConfirmarClick();

    platform::ui::DbGrid* grdFaturas = nullptr;
    QPushButton* btnConfirmar = nullptr;
    QPushButton* btnVoltar = nullptr;

private:
    platform::db::Connection& m_conn;
    platform::ui::DialogService& m_dialogs;
    platform::ui::DataSource* dsFaturas = nullptr;
    platform::db::Query* m_faturas = nullptr;
    int m_id = 0;
};

// "Visualização": one transmission row with its XML.
class TfrmNf_ver : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    TfrmNf_ver(platform::db::Connection& conn, QWidget* parent = nullptr);
    void abre(int idNfSaidaEnvio);

    platform::db::Query qryEnvio;
    platform::ui::DbEdit* edtNnf = nullptr;
    platform::ui::DbEdit* edtChave = nullptr;
    platform::ui::DbEdit* edtStatus = nullptr;
    platform::ui::DbEdit* edtCstat = nullptr;
    platform::ui::DbEdit* edtData = nullptr;
    platform::ui::DbEdit* edtHora = nullptr;
    platform::ui::DbEdit* edtObs = nullptr;
    platform::ui::DbMemo* mmoXml = nullptr;

private:
    platform::ui::DataSource* dsEnvio = nullptr;
};

} // namespace kiv::invoicing::telas::ui
