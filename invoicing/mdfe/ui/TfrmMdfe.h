// "MDF-e": the manifests of the company's own loads, their NF-e keys and route, and what goes to the authority
// (send, close, print, second copy, cancel). Every write is the MDF-e routines'; the window reads to show.
#pragma once

#include <QDialog>
#include <QList>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace kiv::platform::db {
class Connection;
}
namespace kiv::platform::ui {
class DialogService;
}
namespace kiv::fiscal::mdfe {
class TZUDaMDFe;
}

namespace kiv::invoicing::mdfe {
struct Resposta;
}

namespace kiv::invoicing::mdfe::ui {

// The program code whose rights govern the screen and its entry.
inline constexpr const char* kCodigoMdfe = "N0200";

struct ServicosMdfe {
    platform::db::Connection* conn = nullptr;
    platform::ui::DialogService* dialogs = nullptr;
    // The user's right in a column ("inclui", "altera", "exclui") of the MDF-e program code.
    std::function<bool(const QString& coluna)> direito;
    std::function<int()> usuario;
    // The program's MDF-e component, configured from the local settings.
    std::function<fiscal::mdfe::TZUDaMDFe&()> componente;
    // The invoice key picker: the chosen key, empty when closed without one.
    std::function<QString(QWidget* pai)> escolheChave;
};

class TfrmMdfe : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMdfe(ServicosMdfe servicos, QWidget* parent = nullptr);

    void FormShow();
    void btnNovoClick();
    void btnModificarClick();
    void btnSalvarClick();
    void btnCancelaClick();
    void btnExcluirClick();
    void move(int para);  // 0 first, -1 back, 1 on, 2 last
    void btnClientesClick();
    void btn32Click();  // add key
    void btn37Click();  // delete key
    void btn33Click();  // add state
    void btn38Click();  // delete state
    void SpeedButton3Click();      // send
    void btnNFeClick();            // close
    void btnreimpressaoClick();    // print
    void btnsegundavia1Click();    // second copy
    void btnCancelamentoClick();   // cancel at the authority

    [[nodiscard]] int idAtual() const;
    [[nodiscard]] bool editando() const { return m_editando; }

    QToolButton *btnFiltro = nullptr, *SpeedButton3 = nullptr, *btnNFe = nullptr, *btnreimpressao = nullptr,
                *btnsegundavia1 = nullptr, *btnCancelamento = nullptr, *btnAjudaBarra = nullptr;
    QTabWidget *pgcPrincipal = nullptr, *pgcDetalhes = nullptr;
    QWidget *tsDetalhes = nullptr, *tsVisualiza = nullptr, *tsDados = nullptr, *tsNfe = nullptr, *tsPercurso = nullptr;
    QLineEdit *edtId = nullptr, *edtData = nullptr, *edtHora = nullptr;
    QComboBox *cbbVeiculo = nullptr, *cbbCondutor = nullptr, *cbbUfIni = nullptr, *cbbUfFim = nullptr;
    QTableWidget* grdEnvios = nullptr;
    QLineEdit* edtChave = nullptr;
    QToolButton* btnClientes = nullptr;
    QPushButton *btn32 = nullptr, *btn37 = nullptr;
    QTableWidget* grdNfe = nullptr;
    QLineEdit* edtUF = nullptr;
    QPushButton *btn33 = nullptr, *btn38 = nullptr;
    QTableWidget* grdPercurso = nullptr;
    QTableWidget* grdVisualiza = nullptr;
    QToolButton *btnNovo = nullptr, *btnModificar = nullptr, *btnExcluir = nullptr, *btnSalvar = nullptr,
                *btnCancela = nullptr, *btnPrimeiro = nullptr, *btnAnterior = nullptr, *btnProximo = nullptr,
                *btnUltimo = nullptr, *btnAjuda = nullptr, *btnSair = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void lista(int idMostrar);
    // The current manifest; `cabecalho` false keeps its fields as being edited and reloads only its lists.
    void atualiza(bool cabecalho = true);
    void habilita(bool edicao);
    void mostra(const Resposta& r);
    bool autorizado() const;
    bool permite(const char* coluna);
    int idSelecionado(QTableWidget* grade) const;
    void emissao(const std::function<Resposta()>& passo);

    ServicosMdfe m_s;
    QList<int> m_ids;
    int m_pos = -1;
    bool m_editando = false;
    int m_novo = 0;        // the manifest "Novo" made, until it is saved or dropped
    QString m_versao;
};

} // namespace kiv::invoicing::mdfe::ui
