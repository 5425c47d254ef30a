/*
 * Builds the main window's menu from the shell's item table and sends menu and toolbar choices
 * down one path. A menu action calls executa() directly, while a toolbar button goes through
 * click(), which looks the item up by name. executa() first asks libera() whether the user may
 * open the item and then shows the window that the context supplies. Activating the window starts
 * the login from changeEvent() by way of FormActivate(), with m_logado and m_ativando keeping it
 * from starting again while it runs or after it succeeded.
 */
#include "conf-tool/ui/TfrmPrincipal.h"

#include "conf-tool/RotinasConf.h"
#include "conf-tool/TDMDados.h"
#include "conf-tool/ui/ContextoConf.h"
#include "platform/ui/BaseWindow.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "shell/MenuConfigurador.h"
#include "shell/MenuPrincipal.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace kiv::conf_tool::ui {

using platform::ui::DialogButton;
using shell::ItemConfigurador;

namespace {

// A toolbar picture drawn in code: a rounded square of the button's colour with its letter.
QIcon icone(const QColor& cor, const QString& letra)
{
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(cor);
    g.setPen(Qt::NoPen);
    // The shape is inset by 2 pixels in the 32 by 32 pixmap, which leaves room for its smoothed
    // edge.
    g.drawRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
    g.setPen(Qt::white);
    QFont f = g.font();
    f.setBold(true);
    f.setPixelSize(16);
    g.setFont(f);
    g.drawText(p.rect(), Qt::AlignCenter, letra);
    return QIcon(p);
}

} // namespace

TfrmPrincipal::TfrmPrincipal(ContextoConf& contexto, std::function<bool()> login, QWidget* parent)
    : QMainWindow(parent), m_ctx(contexto), m_login(std::move(login))
{
    buildUi();
}

void TfrmPrincipal::buildUi()
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(QString::fromLatin1(kTitulo));
    resize(960, 600);

    auto* menu = menuBar();
    menu->setObjectName(QStringLiteral("MenuPrincipal"));
    // Menus follow the order of menusConfigurador() and entries keep the order of the item table.
    // An item whose menu matches none of the titles gets no entry here.
    for (const QString& titulo : shell::menusConfigurador()) {
        QMenu* m = menu->addMenu(titulo);
        for (const ItemConfigurador& item : shell::itensConfigurador()) {
            if (item.menu != titulo)
                continue;
            QAction* a = m->addAction(item.item.toString());
            // This object name is the key by which acao() finds the entry later.
            a->setObjectName(item.nome.toString());
            if (!item.atalho.isEmpty())
                a->setShortcut(QKeySequence(item.atalho.toString()));
            // The action keeps a pointer to the table entry and uses it at each click, so
            // itensConfigurador() must refer to entries that outlive this window, not to a
            // temporary list.
            const ItemConfigurador* i = &item;
            connect(a, &QAction::triggered, this, [this, i] { platform::ui::guarded(this, [&] { (void)executa(*i); }); });
        }
    }

    auto* barra = addToolBar(QStringLiteral("Ferramentas"));
    barra->setObjectName(QStringLiteral("ToolBar1"));
    barra->setMovable(false);
    barra->setIconSize(QSize(32, 32));
    barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Makes one toolbar button; the icon letter is the first character of its text, so
    // "Parâmetros" shows a P. An empty `acao` leaves the button visible but unconnected.
    const auto botao = [&](const char* nome, const QString& texto, const QString& dica, const QColor& cor,
                           std::function<void()> acao) {
        auto* b = new QToolButton(barra);
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(texto);
        b->setToolTip(dica);
        b->setIcon(icone(cor, texto.left(1)));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        if (acao)
            connect(b, &QToolButton::clicked, this, [this, acao] { platform::ui::guarded(this, acao); });
        barra->addWidget(b);
        return b;
    };
    BtnParametros = botao("BtnParametros", QStringLiteral("Parâmetros"), QStringLiteral("Gerenciar Parâmetros da Empresa"),
                          QColor(0x1e, 0x6f, 0xb8), [this] { (void)click(u"Gerais1"); });
    BtnUsuarios = botao("BtnUsuarios", QStringLiteral("Usuários"), QStringLiteral("Exibe as opções de manutenção de usuários"),
                        QColor(0x2e, 0x8b, 0x57), [this] { (void)click(u"Usurios1"); });
    // no action of its own in this system
    BtnDefAcessos = botao("BtnDefAcessos", QStringLiteral("Acessos"), QStringLiteral("Gerenciar Controle de Acesso ao Usuário"),
                          QColor(0x8a, 0x6d, 0x3b), {});
    BtnSair = botao("BtnSair", QStringLiteral("Sair"), QStringLiteral("Sai do sistema voltando para o Windows"),
                    QColor(0xb0, 0x3a, 0x2e), [this] { close(); });

    auto* stat1 = statusBar();
    stat1->setObjectName(QStringLiteral("stat1"));
    // Minimum widths of the four status panels, in pixels. setBemVindo() writes to the first two,
    // which are the ones kept as members.
    const int larguras[] = {250, 100, 50, 150};
    QList<QLabel*> paineis;
    for (int i = 0; i < 4; ++i) {
        auto* p = new QLabel(stat1);
        p->setObjectName(QStringLiteral("stat1Painel%1").arg(i));
        p->setMinimumWidth(larguras[i]);
        stat1->addWidget(p);
        paineis << p;
    }
    stat1Painel0 = paineis.at(0);
    stat1Painel1 = paineis.at(1);

    auto* fundo = new QLabel(this);
    fundo->setObjectName(QStringLiteral("imgFundo"));
    fundo->setAlignment(Qt::AlignCenter);
    fundo->setText(QStringLiteral("<div style='color:#1e6fb8;font-size:34px;font-weight:bold'>KIV</div>"
                                  "<div style='color:#5b6b7b;font-size:15px'>Configuração e administração</div>"));
    fundo->setStyleSheet(QStringLiteral("QLabel#imgFundo { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                        "stop:0 #f4f7fb, stop:1 #dde6f0); }"));
    setCentralWidget(fundo);
}

void TfrmPrincipal::setBemVindo(const QString& saudacao, const QString& data)
{
    stat1Painel0->setText(saudacao);
    stat1Painel1->setText(data);
}

QAction* TfrmPrincipal::acao(QStringView nome) const
{
    return findChild<QAction*>(nome.toString());
}

// The activation event arrives on losing focus as well as on gaining it, hence the
// isActiveWindow() test. The login is put off with a zero timer so that its modal loop does not
// run inside this event handler.
void TfrmPrincipal::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_logado && !m_ativando)
        QTimer::singleShot(0, this, [this] { platform::ui::guarded(this, [&] { FormActivate(); }); });
}

void TfrmPrincipal::FormActivate()
{
    // Tested again here because several activations may queue a timer each before the first one
    // runs.
    if (m_logado || m_ativando)
        return;
    m_ativando = true;
    // Resets the flag on every way out, exceptions included, so that a login that threw can be
    // tried again at the next activation.
    const auto fim = qScopeGuard([this] { m_ativando = false; });
    // Lets the window paint before the login blocks. m_ativando is already set, so an activation
    // handled in here cannot start a second login.
    QCoreApplication::processEvents();
    // A missing login function counts as a login that was left. The exit is queued rather than
    // called here, because exit() acts on a running event loop.
    if (!m_login || !m_login()) {
        // the login was left: the program ends
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        return;
    }
    // Set before the window is maximised, since that may change the activation again and must not
    // bring the login back.
    m_logado = true;
    showMaximized();
}

bool TfrmPrincipal::FormKeyPress(int key)
{
    if (key != Qt::Key_Escape)
        return false;
    // Any answer other than Ok, closing the question included, keeps the window open.
    if (m_ctx.dialogs.ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente fechar o sistema?"),
                          platform::ui::MessageIcon::Question, DialogButton::Ok | DialogButton::Cancel,
                          DialogButton::Cancel)
        != DialogButton::Ok)
        return false;
    close();
    return true;
}

void TfrmPrincipal::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        platform::ui::guarded(this, [&] { (void)FormKeyPress(event->key()); });
        // Esc is consumed even when the user decides to stay, so it does not travel on to the
        // default handling.
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool TfrmPrincipal::click(QStringView nome)
{
    // An unknown name gives a null item and so false, without any message.
    const ItemConfigurador* item = shell::itemConfigurador(nome);
    return item && executa(*item);
}

// Decides whether an item may open: first the user's ACESSO right on the item's program code, then
// the root password if the item asks for one. A user without the right is told so and is not asked
// for the password.
bool TfrmPrincipal::libera(const ItemConfigurador& item)
{
    if (!HasProgramRight(m_ctx.dm, item.codigo.toString(), QStringLiteral("ACESSO"))) {
        m_ctx.dialogs.alert(QStringLiteral("Alerta"), shell::kAcessoNegado.toString());
        return false;
    }
    if (!item.senha)
        return true;
    // A wrong or cancelled password says nothing.
    QString senha;
    if (!m_ctx.dialogs.inputPassword(QStringLiteral("Senha"), QStringLiteral("Digite a senha root"), senha))
        return false;
    // An empty entry counts as a refusal and is not passed to CheckRootPassword().
    return !senha.isEmpty() && CheckRootPassword(m_ctx.dm, senha);
}

// Returns true once the window has been shown, whatever the user then did in it; the result of a
// modal window is dropped. For a modal item the call returns after the window closes, otherwise at
// once.
bool TfrmPrincipal::executa(const ItemConfigurador& item)
{
    if (!libera(item))
        return false;
    // Both an unset factory and a factory that returns null end in the "unavailable" message.
    QDialog* janela = m_ctx.janela ? m_ctx.janela(item.janela.toString()) : nullptr;
    if (!janela) {
        m_ctx.dialogs.showMessage(shell::kTelaIndisponivel.toString());
        return false;
    }
    if (item.modal) {
        // A BaseWindow is run through its own showModal(); a plain QDialog has only exec().
        if (auto* base = dynamic_cast<platform::ui::BaseWindow*>(janela))
            (void)base->showModal();
        else
            (void)janela->exec();
    } else {
        janela->show();
        // show() does nothing for a window that is already open, so it is also raised and
        // activated to bring it to the front.
        janela->raise();
        janela->activateWindow();
    }
    return true;
}

} // namespace kiv::conf_tool::ui
