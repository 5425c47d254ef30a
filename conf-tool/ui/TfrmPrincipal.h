// The tool's main window "KIV Configurador": the menu and toolbar of the tool's windows, each entry behind
// its program code (and the administrator password where it says so), and the login at first activation.
#pragma once

#include <QMainWindow>
#include <QStringView>
#include <functional>

class QLabel;
class QToolButton;

namespace kiv::shell {
struct ItemConfigurador;
}

namespace kiv::conf_tool::ui {

struct ContextoConf;

class TfrmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    // `login` shows the login window; false when the user left it (the program ends).
    TfrmPrincipal(ContextoConf& contexto, std::function<bool()> login, QWidget* parent = nullptr);

    // Other programs of the system recognise a running tool by this caption.
    static constexpr const char* kTitulo = "KIV Configurador";

    void FormActivate();
    // Esc: "Deseja realmente fechar o sistema?"; true when the window closes.
    bool FormKeyPress(int key);
    // The menu entry or toolbar button by component name; false when it opened nothing.
    bool click(QStringView nome);
    bool executa(const shell::ItemConfigurador& item);

    void setBemVindo(const QString& saudacao, const QString& data);
    [[nodiscard]] bool logado() const { return m_logado; }
    // The menu entry's action by component name (tests, pictures).
    [[nodiscard]] QAction* acao(QStringView nome) const;

    QLabel* stat1Painel0 = nullptr;
    QLabel* stat1Painel1 = nullptr;
    QToolButton* BtnParametros = nullptr;
    QToolButton* BtnUsuarios = nullptr;
    QToolButton* BtnDefAcessos = nullptr;
    QToolButton* BtnSair = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildUi();
    [[nodiscard]] bool libera(const shell::ItemConfigurador& item);

    ContextoConf& m_ctx;
    std::function<bool()> m_login;
    bool m_logado = false;
    bool m_ativando = false;
};

} // namespace kiv::conf_tool::ui
