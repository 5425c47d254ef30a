// "NFCe": the back-office list of consumer receipts with their transmissions; issues an NFC-e for an order that
// passed the cash desk, re-sends a failed one, recovers one the authority holds as authorised from the document
// folder, reprints, mails and cancels authorised ones and consumes a number of the series. "Nfce Gera" asks, before
// each issue, for the buyer's CPF or CNPJ and presence.
#pragma once

#include "invoicing/telas/ui/JanelasFerramentasNF.h"
#include "platform/db/Query.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace kiv::invoicing::telas::ui {

class TfrmNfce_gera : public QDialog {
    Q_OBJECT
public:
    TfrmNfce_gera(platform::db::Connection& conn, platform::ui::DialogService& dialogs, QWidget* parent = nullptr);

    void btnGravarClick();

    QLineEdit* edtCpfCnpj = nullptr;
    QComboBox* cbbPresenca = nullptr;
    QPushButton* btnGravar = nullptr;
    QPushButton* btnCancelar = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    platform::db::Connection& m_conn;
    platform::ui::DialogService& m_dialogs;
};

// The seven presence entries, indexed from 0.
[[nodiscard]] QStringList entradasPresenca();


class TfrmNfce : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNfce(ServicosFerramentasNF s, QWidget* parent = nullptr);
    ~TfrmNfce() override;

    // The list, positioned on its first row; `idNfSaida` > 0 lists that invoice alone (any model).
    void lista(int idNfSaida = 0);
    // Issues an NFC-e for the order; always false, the callers refresh the list themselves.
    bool faz_nfce(int numPedido);

    void btnNovoClick();
    void btnRetransmitirClick();
    void btnExcluirClick();
    void btnIncNumClick();
    void btn2ViaClick();
    void btnImprimirClick();
    void btnFiltroClick();
    void btnCancelarClick();
    void btnEmailClick();
    void btnInuNumClick();
    // Orders the rows shown by a column of the grid and goes to the first row.
    void ordena(int coluna);

    [[nodiscard]] TfrmNfce_gera* gera() const { return m_gera.get(); }

    platform::db::Query qryNfce;
    QCheckBox* chkErros = nullptr;
    QToolButton* btnFiltro = nullptr;
    QToolButton* btnRetransmitir = nullptr;
    QToolButton* btn2Via = nullptr;
    QToolButton* btnCancelar = nullptr;
    QToolButton* btnImprimir = nullptr;
    QToolButton* btnEmail = nullptr;
    QToolButton* btnIncNum = nullptr;
    QToolButton* btnInuNum = nullptr;
    QTableWidget* grdNfce = nullptr;
    QPushButton* btnNovo = nullptr;
    QPushButton* btnExcluir = nullptr;
    QPushButton* btnAjuda = nullptr;
    QPushButton* btnFechar = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void alerta(const QString& texto, const QString& titulo = QStringLiteral("Alerta"));
    [[nodiscard]] bool confirma(const QString& titulo, const QString& pergunta);
    [[nodiscard]] QString pastaNfce();
    // The component pointed at the NFC-e services of the configured environment.
    void preparaConsultaNfce();
    // Whether the invoice may be deleted (asking the authority when a send was attempted); says why not.
    bool liberaRemocao(int idNfSaida, const QString& recusaAutorizada);
    [[nodiscard]] QString arquivoDaChave(const QString& chave);
    // The key of the selected invoice's authorised transmission, empty when it has none.
    [[nodiscard]] QString chaveAutorizada(int idNfSaida);
    // Clears the component's list and loads the file; false when it cannot be read.
    bool carregaArquivo(const QString& arquivo);
    void imprimeDanfce();
    [[nodiscard]] int idAtual() const;
    [[nodiscard]] QString campoAtual(const char* campo) const;

    ServicosFerramentasNF m_s;
    std::unique_ptr<TfrmNfce_gera> m_gera;
    int m_filtro = 0;
    QString m_ordem;
};

} // namespace kiv::invoicing::telas::ui
