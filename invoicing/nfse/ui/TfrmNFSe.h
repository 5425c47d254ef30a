// "NFSe": the service invoices, one at a time in the editors or all in the grid, and what goes to the authority
// (generate and transmit, reprint, second copy, cancel), the copy of a cancelled note and the RPS adjustment. Every
// write is the NFS-e routines'; the window reads to show.
#pragma once

#include "invoicing/nfse/EmissaoNfse.h"
#include "invoicing/nfse/NotasServico.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace kiv::platform::ui {
class DialogService;
}

namespace kiv::invoicing::nfse::ui {

// The program code whose rights govern the screen.
inline constexpr const char* kCodigoNfse = "A3200";

struct ServicosNfse {
    platform::db::Connection* conn = nullptr;
    platform::ui::DialogService* dialogs = nullptr;
    // The user's right in a column ("inclui", "altera", "exclui") of the NFS-e program code.
    std::function<bool(const QString& coluna)> direito;
    std::function<fiscal::nfse::TZUDaNFSeX&()> componente;
    // The older generation's component, for a municipal provider's stored notes; empty: none is served.
    std::function<fiscal::nfselegado::TZUDaNFSe&()> componenteLegado;
    // The wait of a window while the town is asked (InteracaoNfse::aguarda).
    std::function<void(const std::function<bool()>& pronto)> aguarda;
    std::function<ConfiguracaoNfse()> configuracao;
    std::function<void(const QString& arquivo)> abreArquivo;   // the shell's "open"
    std::function<void(const QString& texto)> copia;           // the clipboard
    std::function<void(const QString& texto)> toast;
    std::function<std::optional<QString>()> statusSandbox;     // TfrmNf_Status
    std::function<std::optional<int>(QWidget* pai)> escolheCliente;
    std::function<std::optional<int>(QWidget* pai)> escolheOs; // TfrmConsulta_Os
    std::function<void()> imprime;                             // the local DANFSe printer's preview
    std::function<void()> imprimePdf;
    std::function<std::optional<QString>()> escolheBanco;      // the bank picker: the account's `banco`
    std::function<void(int idBanco, int idContasReceber, const QString& arquivo)> geraBoleto;
    std::function<void(const QString& texto)> registraLog; // the program's log (InteracaoNfse::registraLog)
};

// A municipal provider's stored notes can be reprinted and cancelled here: the older component is given and the
// company names its provider.
[[nodiscard]] bool serveNotaMunicipal(const ServicosNfse& s);

class TfrmNFSe : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNFSe(ServicosNfse servicos, QWidget* parent = nullptr);

    void FormShow();
    void btnNovoClick();
    void btnModificarClick();
    void btnSalvarClick();
    void btnCancelaClick();
    void btnExcluirClick();
    void move(int para); // 0 first, -1 back, 1 on, 2 last
    void btnNFSeClick();
    void btnImprimirClick();
    void btnSegundaViaClick();
    void btnCancelarNotaClick();
    void btnCopiaClick();
    void btnIncNumClick();
    void btnFiltroClick();
    void btnChaveClick();

    // calcula_imposto_nfse: the rates and amounts from the profile chosen in "Tributação" and "Tot. Serviço".
    void calcula_imposto_nfse();
    void habilita(bool on);
    void habilita_navegacao(bool on);
    // Fills the editors with a new note's columns (the new-note dialog's result), editing as a new row.
    void novaNota(const CamposNota& campos);
    // Moves to the note; false when it is not in the list.
    bool localiza(int id);

    [[nodiscard]] int idAtual() const;
    [[nodiscard]] bool editando() const { return m_editando; }
    [[nodiscard]] QWidget* editor(const QString& coluna) const { return m_editores.value(coluna); }
    [[nodiscard]] QString valor(const QString& coluna) const;
    void define(const QString& coluna, const QString& valor);
    [[nodiscard]] const ServicosNfse& servicos() const { return m_s; }

    QToolButton *btnFiltro = nullptr, *btnNFSe = nullptr, *btnSegundaVia = nullptr, *btnImprimir = nullptr,
                *btnCancelarNota = nullptr, *btnCopia = nullptr, *btnIncNum = nullptr, *btnEnviar = nullptr,
                *btnAjudaBarra = nullptr, *btnChave = nullptr;
    QToolButton *btnNovo = nullptr, *btnSalvar = nullptr, *btnModificar = nullptr, *btnExcluir = nullptr,
                *btnCancela = nullptr, *btnPrimeiro = nullptr, *btnAnterior = nullptr, *btnProximo = nullptr,
                *btnUltimo = nullptr, *btnAjuda = nullptr, *btnSair = nullptr;
    QTabWidget *pgcPrincipal = nullptr, *pgcNfse = nullptr;
    QWidget *tsNfse = nullptr, *tsGrade = nullptr, *tsGeral = nullptr, *tsCliente = nullptr, *tsTributario = nullptr;
    QTableWidget* grdNotas = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void monta();
    void lista(int idMostrar);
    void mostraAtual();
    void enche(QComboBox* c, const QString& sql, bool vazio = true);
    [[nodiscard]] ConfiguracaoNfse configuracao() const;
    [[nodiscard]] InteracaoNfse interacao();
    void alerta(const QString& texto);
    bool pergunta(const QString& titulo, const QString& texto, bool okCancelar);

    ServicosNfse m_s;
    QHash<QString, QWidget*> m_editores;
    QList<QWidget*> m_valores;          // the amount editors: digits and comma only
    QList<int> m_ids;
    int m_pos = -1;
    bool m_editando = false;
    bool m_nova = false;
    QString m_versao;
    QString m_status;
};

} // namespace kiv::invoicing::nfse::ui
