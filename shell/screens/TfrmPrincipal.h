// Main window of Kiv: the menu into every screen, the shortcut bar, the company logo and the
// status bar; its first activation loads the local settings and logs the user in.
#pragma once

#include "shell/screens/ComandosMenu.h"
#include "shell/ui/MenuJanelas.h"
#include "shell/MenuPrincipal.h"
#include "shell/ui/TemPermissao.h"

#include <QAction>
#include <QHash>
#include <QMainWindow>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QToolBar;
class QWidget;
class QDialog;

namespace kiv::platform::ui {
class DialogService;
}
namespace kiv::platform::report {
class ReportDocument;
}

namespace kiv::shell {

class DataModules;

// What the main window works with. Hooks left empty fall back to the behaviour noted beside them.
struct PrincipalContexto {
    DataModules* dm = nullptr;
    platform::ui::DialogService* dialogs = nullptr;
    ui::MenuJanelas* janelas = nullptr;          // empty: a registry of the window's own (nothing registered)
    ui::TemPermissao tem_permissao;          // empty: the user's rows in qryPermissao
    QString pastaTrabalho;                   // working folder: "relatorios\nfse", "api.xml", report templates

    // The local-settings window: "conf.ini" into its controls; the document folder it holds;
    // its NFS-e print-template list (empty test and filling).
    std::function<void()> carregaConfiguracao;
    std::function<QString()> caminhoDfe;
    std::function<bool()> modelosNfseVazios;
    std::function<void(const QStringList&)> preencheModelosNfse;
    // "api.xml" into cdsApi of Tdmgeral (empty: cdsApi is only created).
    std::function<void()> carregaApi;
    // The login window, shown modally: true after a good login.
    std::function<bool()> login;
    // The administrator code check; empty: the administrator tools stay closed.
    std::function<bool(const QString& senha)> confere_senha_root;
    // Settings read by the special commands.
    std::function<QString()> caminhoKivRel;
    std::function<QString()> enderecoSuporte;

    // Platform: masked input (nullopt when cancelled), modal show, report preview, starting a
    // program, opening an address in the browser.
    std::function<std::optional<QString>(const QString& titulo, const QString& prompt)> pedeSenha;
    std::function<void(QDialog&)> mostraModal;
    std::function<void(platform::report::ReportDocument&)> mostraRelatorio;
    std::function<void(const ProgramaRelatorios&)> iniciaPrograma;
    std::function<void(const QUrl&)> abreEndereco;
};

class TfrmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmPrincipal(PrincipalContexto contexto, QWidget* parent = nullptr);
    ~TfrmPrincipal() override;

    void FormActivate();
    // Esc: asks before ending the program; true when the key was consumed.
    bool FormKeyPress(int key);

    // The click of a menu entry by its component name (the entry's "…Click" handler).
    void click(QStringView item);
    void executa(const ItemMenu& item);
    // The toolbar's "Relatórios": the reports application for the logged user.
    void btn4Click();

    // Panel 0 of the status bar: the logged-in user.
    void setUsuario(const QString& text);
    [[nodiscard]] QAction* acao(QStringView item) const { return m_acoes.value(item.toString()); }
    [[nodiscard]] QMenu* menuPrincipal(int index) const;
    [[nodiscard]] ui::MenuJanelas& janelas() { return *m_ctx.janelas; }

    // Layout by the screen width (also run at every activation).
    void ajustaLayout(int larguraTela);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildUi();
    void buildMenu();
    void buildToolBar();
    void mostraLogo();
    [[nodiscard]] bool permite(QStringView codigo) const;
    // Opens a registered window as the menu does; the not-available message otherwise.
    bool abreJanela(const QString& nome, bool libera = false, bool semDono = false,
                    const std::function<void(QDialog&)>& antes = {}, bool mantemDono = false);
    bool abreItem(const ItemMenu& item);
    void relatorioTabela(const ItemMenu& item);
    void especial(const ItemMenu& item);
    void administrador(const QString& janela, bool semDono);
    void relacaoParaCarga();
    void produtosCaixa();
    // Asks for the order number and prints that order; nothing when none was given.
    void imprimePedido(const std::function<void(const QString& pedido)>& imprime);
    [[nodiscard]] QString empresa(const QString& campo) const;
    [[nodiscard]] QString usuarioLogado() const;

    PrincipalContexto m_ctx;
    std::unique_ptr<ui::MenuJanelas> m_janelasProprias;
    QHash<QString, QAction*> m_acoes;
    QList<QMenu*> m_menus;
    bool m_ativando = false;

public:
    // Cleared before the login window shows; the login sets it on a good login.
    bool login_efetuado = false;

    QToolBar* tb1 = nullptr;
    QLabel* img1 = nullptr;
    QLabel* dbimglogo = nullptr;
    QWidget* pnl1 = nullptr;
    QWidget* pnl2 = nullptr;
    QWidget* Panel1 = nullptr;
    QLabel* lbl1 = nullptr;
    QLabel* lbl2 = nullptr;
    QLabel* lbl3 = nullptr;
    QLabel* img2 = nullptr;
    QLabel* stat1Usuario = nullptr;
};

// The NFS-e print templates offered by the local settings: an empty entry, the file names under
// "relatorios/nfse" of the working folder (folders skipped), then "Padrão nacional".
[[nodiscard]] QStringList modelosImpressaoNfse(const QString& pastaTrabalho);

// Creates the document folders under the setting: the names are appended to its text as it stands
// (the setting ends with a separator). False when the setting is empty.
bool criaPastasDocumentos(const QString& caminhoDfe);

} // namespace kiv::shell
