// The windows of invoice transmission and its events, and what they need of the program.
#pragma once

#include "invoicing/transmissao/EventosNF.h"
#include "invoicing/transmissao/FinalizaNFe.h"
#include "invoicing/transmissao/PosAutorizacao.h"
#include "invoicing/transmissao/ServicosNotaSaida.h"
#include "invoicing/transmissao/TransmissaoNFCe.h"
#include "invoicing/transmissao/TransmissaoNFe.h"
#include "platform/report/PreparedReport.h"
#include "platform/ui/BaseWindow.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

namespace kiv::platform::report {
class ReportDocument;
}
namespace kiv::platform::ui {
class DialogService;
}

namespace kiv::invoicing::transmissao::ui {

class TDMFaturamento;

struct ServicosJanelasTransmissao {
    platform::ui::DialogService* dialogs = nullptr;
    TDMFaturamento* dm = nullptr;
    std::function<UsuarioLogado()> usuario;
    std::function<int()> quantidadeCertificados;
    std::function<std::optional<shell::CertificadoComponentes>()> escolheCertificado;
    // The customer's contacts and the picker over them: the picked address.
    std::function<std::optional<QString>(int idCliente)> escolheContato;
    // The report preview of the program (the operator prints from it).
    std::function<void(platform::report::ReportDocument& relatorio)> previsualiza;
    // A row of the log table on the second connection.
    std::function<void(const QString& tipo, const QString& tabela, const QString& descricao)> registraLog;
    // The finance area's boleto services; none: titles get no boletos.
    BoletosNota* boletos = nullptr;
    // The bank picker and the contact windows the work after an authorisation opens.
    std::function<std::optional<QString>()> escolheBanco;
    std::function<void(int idCliente)> contatosCliente;
    std::function<void(int idFornecedor)> contatosFornecedor;
    ServicosNotaSaida notaSaida;
    // A balloon of the program's tray icon; none, or no tray: nothing is shown.
    std::function<void(const QString& texto)> dica;
};

// "Gera NFe": the DANFE's preview of the loaded document and its transmission.
class TfrmGera_NFe : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    TfrmGera_NFe(ServicosJanelasTransmissao servicos, QWidget* parent = nullptr);

    void FormShow();
    void btnTransmitirClick();
    void btnExportarClick();

    // The invoice transmitted; by default the current row of the invoice query.
    int idNfSaida = 0;
    int idCondicaoPagamento = 0;
    std::optional<DesfechoNFe> ultimoDesfecho;

    QLabel* lblPergunta = nullptr;
    QPushButton* btnTransmitir = nullptr;
    QPushButton* btnExportar = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnAjuda = nullptr;
    QScrollArea* frxPreview1 = nullptr;
    QLabel* imgPagina = nullptr;

    // The save-file dialog of the export: the chosen name, empty when cancelled.
    std::function<QString()> escolheArquivo;
    // The preview's zoom (1: the page's size at 96 dots per inch); the mouse wheel steps it by 0.05.
    [[nodiscard]] double zoom() const { return m_zoom; }
    // The window's own report: the DANFE pages as the preview shows them, watermark included.
    [[nodiscard]] platform::report::PreparedReport& relatorio() { return m_relatorio; }

protected:
    void onShow() override { FormShow(); }
    void wheelEvent(QWheelEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void mostraPaginas();
    void rodaRoda(QWheelEvent* evento);

    ServicosJanelasTransmissao m_s;
    platform::report::PreparedReport m_relatorio;
    double m_zoom = 1.0;
};

// "Cancelamento": the cancellation event of the loaded authorised document.
class TfrmNF_Cancelamento : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    TfrmNF_Cancelamento(ServicosJanelasTransmissao servicos, QWidget* parent = nullptr);
    void btnEnviarClick();

    int CodCliente = 0;
    int idNfSaida = 0;
    QPlainTextEdit* mmoMotivo = nullptr;
    QPushButton* btnEnviar = nullptr;
    QPushButton* btnFechar = nullptr;

private:
    ServicosJanelasTransmissao m_s;
};

// "Carta de Correcao": the correction letter of the loaded authorised NF-e.
class TfrmCarta_Correcao : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    TfrmCarta_Correcao(ServicosJanelasTransmissao servicos, QWidget* parent = nullptr);
    void btnEnviarClick();
    // Fills the letter, previews it and writes its PDF; returns the file written.
    QString imprime();

    int idNfSaida = 0;
    QPlainTextEdit* mmoMotivo = nullptr;
    QPushButton* btnEnviar = nullptr;
    QPushButton* btnFechar = nullptr;

private:
    ServicosJanelasTransmissao m_s;
};

// "Inutilização de Numeração".
class TfrmInutilizacao_Num : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    TfrmInutilizacao_Num(ServicosJanelasTransmissao servicos, QWidget* parent = nullptr);
    void btnEnviarClick();

    QLineEdit* edtModelo = nullptr;
    QLineEdit* edtAno = nullptr;
    QLineEdit* edtSerie = nullptr;
    QLineEdit* edtNumIni = nullptr;
    QLineEdit* edtNumFim = nullptr;
    QPlainTextEdit* mmoMotivo = nullptr;
    QPushButton* btnEnviar = nullptr;
    QPushButton* btnFechar = nullptr;

private:
    ServicosJanelasTransmissao m_s;
};

// The interactions of the NFC-e road through the program's windows and dialogs.
[[nodiscard]] InteracaoNFCe interacaoNFCe(const ServicosJanelasTransmissao& s, QWidget* parent);

// The NFC-e road of a sale (the cash desk, the PDV closing, the NFC-e screen): the invoice's document loaded and,
// when it was filled completely, transmitted; the ticket fallback prints the order's sale receipt.
void emiteNfce(const ServicosJanelasTransmissao& s, int idNfSaida, int numPedido, QWidget* parent);
// "Gera NFe" shown on an invoice already loaded into the component, with the screen's payment condition (0: the
// invoice's own); `janela` is what the window registry holds for "TfrmGera_NFe". False when it holds none.
bool transmiteNfe(QDialog* janela, int idNfSaida, int idCondicaoPagamento = 0);
// The work after an NF-e's authorisation over the windows: receivables, boletos and e-mail.
[[nodiscard]] PassoPosAutorizacao passoPosAutorizacao(const ServicosJanelasTransmissao& s);

void registraJanelasTransmissao(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<ServicosJanelasTransmissao()> servicos);

} // namespace kiv::invoicing::transmissao::ui
