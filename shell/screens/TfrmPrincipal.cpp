/*
 * Builds the main window and turns clicks into checked actions: modal windows, table reports, an
 * external reports program or special cases. Menu entries come from a table, and toolbar buttons
 * with an entry name run that same entry through executa. Outside services arrive in m_ctx, where
 * the constructor fills several empty hooks with defaults. Each activation queues FormActivate,
 * which refreshes the layout and, while no login row exists, loads the configuration and company
 * and asks for the login. Windows are opened through abreJanela, which settles their ownership
 * around the modal run.
 */
#include "shell/screens/TfrmPrincipal.h"
#include "shell/screens/TfrmAjustes.h"
#include "shell/screens/TfrmSQL.h"

#include "platform/report/ui/ReportPreview.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/TypedWindow.h"
#include "platform/ui/UnhandledError.h"
#include "shell/DataModules.h"
#include "shell/Globals.h"
#include "shell/screens/RelatoriosTabelas.h"
#include "platform/ui/AlertFunction.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QProxyStyle>
#include <QScreen>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <cmath>

namespace kiv::shell {

namespace {

// Menu entries measure one and a half times their default width (half goes to the even side).
class EstiloMenu : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    // Only the width of menu items changes. A width of 101 gives 151.5 and becomes 152, while 103
    // gives 154.5 and becomes 154.
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_MenuItem)
            s.setWidth(static_cast<int>(std::nearbyint(s.width() * 1.5)));
        return s;
    }
};

// One toolbar button: nome becomes its object name, item selects the menu entry to run, and cor
// with sigla make up the drawn icon.
struct BotaoAtalho {
    const char* nome;
    QStringView legenda;
    QStringView item; // empty: the reports application
    QColor cor;
    QStringView sigla;
};

// Row order is the order on the toolbar, whatever the number in nome. The item column is a lookup
// key and must match the menu table letter for letter, odd spellings included; click does nothing
// for a name it cannot find.
const BotaoAtalho kAtalhos[] = {
    {"btn1", u"Clientes", u"Clientes2", QColor(0x1e, 0x6f, 0xb8), u"CL"},
    {"btn2", u"Produtos", u"Produtos2", QColor(0x2f, 0x85, 0x5a), u"PR"},
    {"btn3", u"Balcão", u"Balco1", QColor(0xd9, 0x7a, 0x1e), u"BA"},
    {"btn5", u"Tele MKT", u"eleMarketing1", QColor(0x8e, 0x44, 0xad), u"TM"},
    {"btn6", u"OS", u"ManutenodeOS1", QColor(0x5d, 0x6d, 0x7e), u"OS"},
    {"btn7", u"Ord Compra", u"OrdemdeCompra3", QColor(0x16, 0xa0, 0x85), u"OC"},
    {"btn8", u"NF Entrada", u"EntradadeNF2", QColor(0x27, 0x60, 0x9e), u"NE"},
    {"btn9", u"Ctas Receber", u"ContasaReceber2", QColor(0x27, 0xae, 0x60), u"CR"},
    {"btn10", u"Ctas a Pagar", u"ContasaPagar2", QColor(0xc0, 0x39, 0x2b), u"CP"},
    {"btn11", u"Caixa", u"Lanamentos2", QColor(0xb7, 0x95, 0x0b), u"CX"},
    {"btn12", u"NFe", u"ProdutosNFe1", QColor(0x34, 0x49, 0x5e), u"NF"},
    {"btn4", u"Relatórios", u"", QColor(0x6c, 0x5c, 0xe7), u"RL"},
    {"btn13", u"Suporte", u"PedirSuporte2", QColor(0xe6, 0x7e, 0x22), u"SP"},
};

// Paints a rounded tile with the letters centred on it, running from a lighter shade at the top to
// the given colour at the bottom.
QIcon iconeAtalho(const QColor& cor, QStringView sigla)
{
    // Drawn at 64 pixels for a 30-pixel toolbar icon, so it is scaled down rather than up. A new
    // pixmap has undefined content, hence the transparent fill before painting.
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 64);
    g.setColorAt(0, cor.lighter(125));
    g.setColorAt(1, cor);
    QPainterPath path;
    path.addRoundedRect(QRectF(4, 4, 56, 56), 12, 12);
    p.fillPath(path, g);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(22);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(4, 4, 56, 56), Qt::AlignCenter, sigla.toString());
    return QIcon(pm);
}

QPixmap faixa(int largura, int altura)
{
    // A pixmap with a zero side is null and cannot be painted on, so each side is at least 1.
    QPixmap pm(std::max(1, largura), std::max(1, altura));
    QPainter p(&pm);
    QLinearGradient g(0, 0, pm.width(), 0);
    g.setColorAt(0, QColor(0x1e, 0x6f, 0xb8));
    g.setColorAt(0.5, QColor(0x16, 0xa0, 0x85));
    g.setColorAt(1, QColor(0xd9, 0x7a, 0x1e));
    p.fillRect(pm.rect(), g);
    return pm;
}

} // namespace

// Gives an empty entry, then the files found in relatorios/nfse under the working folder, then the
// national default. With files a and b the list is "", "a", "b", "Padrão nacional"; without the
// folder just the two fixed entries remain.
QStringList modelosImpressaoNfse(const QString& pastaTrabalho)
{
    QStringList out{QString()};
    const QDir dir(QDir(pastaTrabalho).filePath(QStringLiteral("relatorios/nfse")));
    if (dir.exists())
        out += dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    out << QStringLiteral("Padrão nacional");
    return out;
}

// Returns false only for an empty path; a folder that could not be made still gives true. Names
// are appended directly, so the path must end with a separator: "C:/dfe/" leads to "C:/dfe/nfe".
bool criaPastasDocumentos(const QString& caminhoDfe)
{
    if (caminhoDfe.isEmpty())
        return false;
    for (const char* nome : {"nfe", "nfce", "nfse", "downloads", "boletos", "mdfe"}) {
        const QString caminho = caminhoDfe + QLatin1String(nome);
        // One level only; a failure shows later, where a document is written.
        if (!QFileInfo(caminho).isDir())
            (void)QDir().mkdir(caminho);
    }
    return true;
}

// Hooks the caller left empty get defaults before buildUi runs, because building the window
// already reads m_ctx for the logo. The default lambdas look at m_ctx when called, not when
// created.
TfrmPrincipal::TfrmPrincipal(PrincipalContexto contexto, QWidget* parent)
    : QMainWindow(parent), m_ctx(std::move(contexto))
{
    // A registry passed in stays the caller's; otherwise the window owns one, and m_ctx.janelas is
    // set either way.
    if (!m_ctx.janelas) {
        m_janelasProprias = std::make_unique<ui::MenuJanelas>();
        m_ctx.janelas = m_janelasProprias.get();
    }
    // With neither a function nor a data module this stays empty, and permite then refuses every
    // entry that has a code.
    if (!m_ctx.tem_permissao && m_ctx.dm)
        m_ctx.tem_permissao = ui::permissaoDe(m_ctx.dm->dmgeral->qryPermissao);
    if (m_ctx.pastaTrabalho.isEmpty())
        m_ctx.pastaTrabalho = QDir::currentPath();
    // exec returns only when the dialog closes. abreJanela relies on that, since it detaches or
    // frees the window right after this call.
    if (!m_ctx.mostraModal)
        m_ctx.mostraModal = [](QDialog& janela) { (void)janela.exec(); };
    // nullopt means no dialog service or a cancelled prompt, which callers can tell from an empty
    // password that was confirmed.
    if (!m_ctx.pedeSenha) {
        // The dialog service's masked prompt: the typed code is never echoed.
        m_ctx.pedeSenha = [this](const QString& titulo, const QString& prompt) -> std::optional<QString> {
            if (!m_ctx.dialogs)
                return std::nullopt;
            QString texto;
            if (!m_ctx.dialogs->inputPassword(titulo, prompt, texto))
                return std::nullopt;
            return texto;
        };
    }
    // The preview blocks until it is closed, so a report that lives on the caller's stack remains
    // valid for as long as it is shown.
    if (!m_ctx.mostraRelatorio) {
        m_ctx.mostraRelatorio = [this](platform::report::ReportDocument& doc) {
            platform::report::ReportPreview preview(doc, this);
            preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
            (void)preview.exec();
        };
    }
    // The program is started detached and keeps running when this window closes; a failed start is
    // not reported.
    if (!m_ctx.iniciaPrograma) {
        m_ctx.iniciaPrograma = [](const ProgramaRelatorios& p) {
            // Started without a shell, so the settings cannot add commands to the line.
            (void)QProcess::startDetached(p.programa, p.argumentos, p.pasta);
        };
    }
    if (!m_ctx.abreEndereco)
        m_ctx.abreEndereco = [](const QUrl& url) { (void)QDesktopServices::openUrl(url); };

    setObjectName(QStringLiteral("frmPrincipal"));
    buildUi();
}

TfrmPrincipal::~TfrmPrincipal() = default;

// The order matters at the end: mostraLogo and ajustaLayout use the labels and panels, so these
// must all exist by then. The central area has no layout object; ajustaLayout places its children
// by hand.
void TfrmPrincipal::buildUi()
{
    setWindowTitle(QStringLiteral("Sistema KIV"));
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPointSize(8);
    setFont(fonte);
    setStyleSheet(QStringLiteral(
        "QMainWindow { background: #eef1f5; }"
        "QMenuBar { background: #ffffff; border-bottom: 1px solid #d5dbe3; padding: 2px; }"
        "QMenuBar::item { padding: 5px 8px; color: #1f2933; }"
        "QMenuBar::item:selected { background: #e3edf7; color: #1e6fb8; border-radius: 3px; }"
        "QToolBar#tb1 { background: #ffffff; border: none; border-bottom: 1px solid #d5dbe3; spacing: 2px; padding: 3px; }"
        "QToolBar#tb1 QToolButton { color: #3e4c59; border: 1px solid transparent; border-radius: 4px; }"
        "QToolBar#tb1 QToolButton:hover { background: #e3edf7; border-color: #b7cde3; }"
        "QStatusBar { background: #ffffff; border-top: 1px solid #d5dbe3; color: #3e4c59; }"
        "QStatusBar QLabel { padding: 0 6px; }"));

    buildMenu();
    buildToolBar();

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlFundo"));
    central->setStyleSheet(QStringLiteral("#pnlFundo { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                                          " stop:0 #f7f9fb, stop:1 #e3e8ee); }"));
    setCentralWidget(central);

    img1 = new QLabel(central);
    img1->setObjectName(QStringLiteral("img1"));
    img1->setScaledContents(true);
    img1->setFixedHeight(3);

    dbimglogo = new QLabel(central);
    dbimglogo->setObjectName(QStringLiteral("dbimglogo"));
    dbimglogo->setFixedSize(516, 275);
    dbimglogo->setAlignment(Qt::AlignCenter);
    dbimglogo->setFocusPolicy(Qt::NoFocus);

    pnl1 = new QWidget(central);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    pnl1->setFixedHeight(123);
    pnl1->setStyleSheet(QStringLiteral("#pnl1 { background: #ffffff; border-top: 1px solid #d5dbe3; }"));
    pnl2 = new QWidget(pnl1);
    pnl2->setObjectName(QStringLiteral("pnl2"));
    const QString gothic = QStringLiteral("font-family: 'Century Gothic', 'URW Gothic', sans-serif;");
    lbl1 = new QLabel(QStringLiteral("KIV"), pnl2);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl1->setStyleSheet(gothic + QStringLiteral("font-size: 34px; font-weight: bold; color: #1e6fb8;"));
    lbl3 = new QLabel(QStringLiteral("Simples, Completo e Econômico!"), pnl2);
    lbl3->setObjectName(QStringLiteral("lbl3"));
    lbl3->setStyleSheet(gothic + QStringLiteral("font-size: 15px; color: #3e4c59;"));
    // Read once while building, so a version stored in globals() later does not reach this label.
    lbl2 = new QLabel(globals().versao.isEmpty() ? QStringLiteral("Versão: 1.57.10122024")
                                                 : QStringLiteral("Versão: ") + globals().versao,
                      pnl2);
    lbl2->setObjectName(QStringLiteral("lbl2"));
    lbl2->setStyleSheet(gothic + QStringLiteral("font-size: 11px; color: #7b8794;"));
    lbl1->setGeometry(24, 14, 400, 44);
    lbl3->setGeometry(26, 60, 500, 24);
    lbl2->setGeometry(26, 88, 400, 20);

    Panel1 = new QWidget(pnl1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    img2 = new QLabel(Panel1);
    img2->setObjectName(QStringLiteral("img2"));
    img2->setGeometry(0, 0, 121, 76);
    img2->setScaledContents(true);
    {
        // The frame is inset by 2 pixels so that its 2-pixel pen is not cut off: the stroke covers
        // 1 to 120 of the 121 pixels across.
        QPixmap selo(121, 76);
        selo.fill(Qt::transparent);
        QPainter p(&selo);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0xe3, 0xed, 0xf7));
        p.setPen(QPen(QColor(0x1e, 0x6f, 0xb8), 2));
        p.drawRoundedRect(QRectF(2, 2, 117, 72), 10, 10);
        p.setPen(QColor(0x1e, 0x6f, 0xb8));
        QFont f(QStringLiteral("Tahoma"));
        f.setPixelSize(26);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(2, 2, 117, 72), Qt::AlignCenter, QStringLiteral("KIV"));
        img2->setPixmap(selo);
    }

    // Three panels: the user (written by the login), two kept empty.
    stat1Usuario = new QLabel(QStringLiteral("Usuário: "), this);
    stat1Usuario->setObjectName(QStringLiteral("stat1Usuario"));
    stat1Usuario->setMinimumWidth(200);
    auto* p1 = new QLabel(this);
    p1->setMinimumWidth(120);
    auto* p2 = new QLabel(this);
    p2->setMinimumWidth(500);
    statusBar()->setObjectName(QStringLiteral("stat1"));
    statusBar()->addWidget(stat1Usuario);
    statusBar()->addWidget(p1);
    // The stretch factor gives this last panel whatever width the other two leave free.
    statusBar()->addWidget(p2, 1);

    mostraLogo();
    // screen() can be null, so the primary screen is tried next and a width of 1280 is assumed if
    // there is none.
    const QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen();
    ajustaLayout(tela ? tela->geometry().width() : 1280);
    // This is the size the window returns to when the user leaves the maximized state set on the
    // next line.
    resize(1280, 760);
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Creates the bar menus first, then hangs each table entry below them. The submenus map is keyed
// by path, so entries that share a path share one submenu instead of creating it twice.
void TfrmPrincipal::buildMenu()
{
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    // The proxy is built from the style's name because, given the style object, it would take
    // ownership of the application's own style. setStyle takes no ownership either, so the window
    // is made parent and frees it.
    auto* estilo = new EstiloMenu(QApplication::style()->name());
    estilo->setParent(this);
    // Menus take their look from the palette: a style sheet would measure the entries itself.
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, Qt::white);
    paleta.setColor(QPalette::Base, Qt::white);
    paleta.setColor(QPalette::Highlight, QColor(0x1e, 0x6f, 0xb8));
    paleta.setColor(QPalette::HighlightedText, Qt::white);
    const QStringList titulos = menusPrincipais();
    QHash<QString, QMenu*> submenus;
    for (int i = 0; i < titulos.size(); ++i) {
        // The bar would show a picture instead of the caption: the captions stay.
        QMenu* m = menuBar()->addMenu(titulos[i]);
        m->setStyle(estilo);
        m->setPalette(paleta);
        m_menus << m;
        // Keys are trimmed titles, so each item.menu has to equal a title without its outer spaces
        // for the lookup below to find its parent.
        submenus.insert(titulos[i].trimmed(), m);
    }
    for (const ItemMenu& item : itensMenu()) {
        const QStringList partes = caminhoItem(item);
        QString chave = item.menu.toString();
        QMenu* pai = submenus.value(chave);
        // Walks every part but the last, making missing levels on the way. For menu A with parts
        // B, C, D it finds or creates "A > B" and "A > B > C", and D becomes the action in the
        // latter.
        for (int i = 0; i + 1 < partes.size(); ++i) {
            chave += QStringLiteral(" > ") + partes[i];
            QMenu* sub = submenus.value(chave);
            if (!sub) {
                sub = pai->addMenu(partes[i]);
                sub->setStyle(estilo);
                sub->setPalette(paleta);
                submenus.insert(chave, sub);
            }
            pai = sub;
        }
        QAction* a = pai->addAction(partes.constLast());
        a->setObjectName(item.item.toString());
        m_acoes.insert(item.item.toString(), a);
        // The lambda keeps this pointer for as long as the action exists, so the table behind
        // itensMenu() must stay in place for the life of the window.
        const ItemMenu* p = &item;
        connect(a, &QAction::triggered, this, [this, p] { platform::ui::guarded(this, [&] { executa(*p); }); });
    }
}

void TfrmPrincipal::buildToolBar()
{
    tb1 = addToolBar(QStringLiteral("tb1"));
    tb1->setObjectName(QStringLiteral("tb1"));
    tb1->setMovable(false);
    tb1->setFloatable(false);
    tb1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tb1->setIconSize(QSize(30, 30));
    for (const BotaoAtalho& b : kAtalhos) {
        auto* botao = new QToolButton(tb1);
        botao->setObjectName(QLatin1String(b.nome));
        botao->setText(b.legenda.toString());
        botao->setIcon(iconeAtalho(b.cor, b.sigla));
        botao->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        botao->setFixedSize(84, 52);
        botao->setAutoRaise(true);
        tb1->addWidget(botao);
        // Copied into the lambda by value, since the click comes long after this loop has ended.
        const QString item = b.item.toString();
        // Each button is the click of its menu entry, so the entry's check applies unchanged.
        connect(botao, &QToolButton::clicked, this, [this, item] {
            platform::ui::guarded(this, [&] {
                if (item.isEmpty())
                    btn4Click();
                else
                    click(item);
            });
        });
    }
}

// An index out of range gives a null pointer, not an error.
QMenu* TfrmPrincipal::menuPrincipal(int index) const
{
    return m_menus.value(index);
}

// Positions follow the screen width, not the window's. For a width of 1920 and a central height of
// 900, pnl1 starts at y 777, Panel1 at x 1570 and pnl2 is 1620 wide. The logo lands at x 960 - 258
// = 702 and y 3 + (774 - 275) / 2 = 252.
void TfrmPrincipal::ajustaLayout(int larguraTela)
{
    auto* central = centralWidget();
    // The strip and the bottom panel are at least as wide as the central widget; the screen's
    // share is capped at 4096 pixels and a negative width counts as 0.
    const int w = std::max(central->width(), larguraTela > 0 ? std::min(larguraTela, 4096) : 0);
    img1->setGeometry(0, 0, std::max(central->width(), w), 3);
    img1->setPixmap(faixa(img1->width(), 3));
    // Before the first real layout the central widget can be very low. The floor of 500 keeps pnl1
    // at y 377 or below it, leaving 374 pixels for the 275-pixel logo.
    const int alturaCentral = std::max(central->height(), 500);
    pnl1->setGeometry(0, alturaCentral - 123, std::max(central->width(), w), 123);
    Panel1->setGeometry(larguraTela - 350, 24, 121, 76);
    pnl2->setGeometry(0, 0, larguraTela - 300, 123);
    const int esquerda = static_cast<int>(larguraTela / 2 - dbimglogo->width() / 2);
    const int livre = alturaCentral - 123 - 3;
    dbimglogo->move(esquerda, 3 + std::max(0, (livre - dbimglogo->height()) / 2));
}

// Called while building and again once the company row is loaded. No data module, no row, a null
// field or bytes that are not an image all leave logo null and lead to the drawn mark.
void TfrmPrincipal::mostraLogo()
{
    QImage logo;
    if (m_ctx.dm) {
        auto& empresa = m_ctx.dm->dmgeral->qryEmpresa;
        if (empresa.isActive() && !empresa.isEmpty()) {
            if (const auto* f = empresa.findField(QStringLiteral("logo")); f && !f->isNull())
                logo = QImage::fromData(f->value().toByteArray());
        }
    }
    if (!logo.isNull()) {
        // The proportions are kept within 516 by 275, so a square picture of 1000 pixels becomes
        // 275 by 275 and is centred by the label.
        dbimglogo->setPixmap(QPixmap::fromImage(logo.scaled(dbimglogo->size(), Qt::KeepAspectRatio,
                                                            Qt::SmoothTransformation)));
        return;
    }
    // No logo yet: the product's mark in its place.
    QPixmap marca(dbimglogo->size());
    marca.fill(Qt::transparent);
    QPainter p(&marca);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(120);
    f.setBold(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 14);
    p.setFont(f);
    p.setPen(QColor(0xb4, 0xc0, 0xcc));
    p.drawText(QRect(0, 0, marca.width(), 200), Qt::AlignCenter, QStringLiteral("KIV"));
    QFont g(QStringLiteral("Tahoma"));
    g.setPixelSize(18);
    p.setFont(g);
    p.setPen(QColor(0x9a, 0xa7, 0xb5));
    p.drawText(QRect(0, 190, marca.width(), 40), Qt::AlignCenter, QStringLiteral("Simples, Completo e Econômico!"));
    dbimglogo->setPixmap(marca);
}

// Replaces the whole panel text, so the caller must include the "Usuário: " prefix if it is to
// stay.
void TfrmPrincipal::setUsuario(const QString& text)
{
    stat1Usuario->setText(text);
}

// While FormActivate runs, its modal windows take and return the activation; m_ativando stops
// those changes from queuing another run.
void TfrmPrincipal::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_ativando) {
        // After the event: the first activation shows modal windows.
        QTimer::singleShot(0, this, [this] { platform::ui::guarded(this, [&] { FormActivate(); }); });
    }
}

void TfrmPrincipal::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The bottom panel stays at the bottom; the widths follow the screen as at activation.
    const QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen();
    ajustaLayout(tela ? tela->geometry().width() : width());
}

// Runs on every activation. The first part, up to the layout, is repeated each time; the part from
// the configuration to the login is skipped once qryLogin has a row.
void TfrmPrincipal::FormActivate()
{
    // Two activations can be queued before the first one runs, and modal windows keep processing
    // events, so the flag is tested here as well as in changeEvent.
    if (m_ativando)
        return;
    m_ativando = true;
    // Clears the flag on every way out, early returns and exceptions included; left set, it would
    // block all later activations.
    const auto fim = qScopeGuard([this] { m_ativando = false; });

    // The list is filled only while the caller reports it empty, so repeated activations do not
    // add the entries again.
    if (m_ctx.modelosNfseVazios && m_ctx.preencheModelosNfse && m_ctx.modelosNfseVazios())
        m_ctx.preencheModelosNfse(modelosImpressaoNfse(m_ctx.pastaTrabalho));

    if (m_ctx.dm) {
        auto& api = m_ctx.dm->dmgeral->cdsApi;
        // The dataset is created just once and before carregaApi, so that hook finds it active.
        if (!api.isActive())
            api.createDataset();
    }
    if (m_ctx.carregaApi)
        m_ctx.carregaApi();

    const QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen();
    ajustaLayout(tela ? tela->geometry().width() : width());

    if (!m_ctx.dm)
        return;
    auto& geral = *m_ctx.dm->dmgeral;
    // Someone is already logged in, so this is a plain return to the window and nothing is loaded
    // or asked again.
    if (geral.qryLogin.isActive() && !geral.qryLogin.isEmpty())
        return;

    if (m_ctx.carregaConfiguracao)
        m_ctx.carregaConfiguracao();
    // Asked for after carregaConfiguracao, so a path set by that hook is seen. An empty path
    // brings a warning but does not stop the login.
    const QString dfe = m_ctx.caminhoDfe ? m_ctx.caminhoDfe() : QString();
    if (!criaPastasDocumentos(dfe) && m_ctx.dialogs)
        m_ctx.dialogs->alert(QStringLiteral("Alerta"), QStringLiteral("Caminho para salvar notas inválido, contate o suporte"));

    // A path that is already set wins. The slash is added because absolutePath returns none at the
    // end; btn4Click later passes this value on.
    if (globals().caminho_sistema.isEmpty())
        globals().caminho_sistema = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');
    login_efetuado = false;

    // The company is read before the login so that its logo is already in place when the login is
    // asked for.
    geral.qryEmpresa.close();
    geral.qryEmpresa.setSql(QStringLiteral("select * from empresa"));
    geral.qryEmpresa.open();
    mostraLogo();

    // Without a successful login the window stays open, and the next activation goes through these
    // steps again as long as qryLogin has no row.
    if (!m_ctx.login || !m_ctx.login())
        return;
    if (geral.qryLogin.isActive() && !geral.qryLogin.isEmpty()) {
        // A user whose OPERADOR_CAIXA is exactly SIM is taken straight to the TfrmPDV window; a
        // missing field counts as no.
        const auto* caixa = geral.qryLogin.findField(QStringLiteral("OPERADOR_CAIXA"));
        if (caixa && caixa->asString() == u"SIM")
            (void)abreJanela(QStringLiteral("TfrmPDV"));
    }
}

// Returns true only after a confirmed Escape has called close. Without a dialog service nothing
// can be confirmed, so the window stays open.
bool TfrmPrincipal::FormKeyPress(int key)
{
    if (key != Qt::Key_Escape || !m_ctx.dialogs)
        return false;
    using platform::ui::DialogButton;
    if (m_ctx.dialogs->ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente fechar o sistema?"),
                           platform::ui::MessageIcon::Question, DialogButton::Ok | DialogButton::Cancel,
                           DialogButton::Cancel)
        != DialogButton::Ok)
        return false;
    close();
    return true;
}

// Escape is accepted whatever the answer was, so it goes no further; other keys take the normal
// route.
void TfrmPrincipal::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        platform::ui::guarded(this, [&] { (void)FormKeyPress(event->key()); });
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// A missing permission function means no, never yes.
bool TfrmPrincipal::permite(QStringView codigo) const
{
    return m_ctx.tem_permissao && m_ctx.tem_permissao(codigo.toString(), QStringLiteral("acesso"));
}

// An unknown name is ignored without a message.
void TfrmPrincipal::click(QStringView item)
{
    if (const ItemMenu* i = itemMenu(item))
        executa(*i);
}

// The permission is checked before the kind of action is looked at, so it covers windows, reports
// and special entries alike. An entry with an empty code passes this point unchecked.
void TfrmPrincipal::executa(const ItemMenu& item)
{
    if (!item.codigo.isEmpty() && !permite(item.codigo)) {
        if (m_ctx.dialogs)
            m_ctx.dialogs->showMessage(kAcessoNegado.toString());
        return;
    }
    switch (item.acao) {
    case Acao::Nada:
        return;
    case Acao::Janela:
        (void)abreItem(item);
        return;
    case Acao::RelatorioTabela:
        relatorioTabela(item);
        return;
    case Acao::Especial:
        especial(item);
        return;
    }
}

// The code is used as window name only when it is registered and janela is not. If neither is
// registered, janela is passed on and abreJanela reports the screen as unavailable.
bool TfrmPrincipal::abreItem(const ItemMenu& item)
{
    const QString janela = item.janela.toString();
    const QString codigo = item.codigo.toString();
    const QString nome = janelas().registrada(janela) || !janelas().registrada(codigo) ? janela : codigo;
    return abreJanela(nome, item.libera, item.semDono);
}

// libera asks for a fresh window that is freed on return, semDono leaves the parent alone, antes
// runs just before showing, and mantemDono keeps this window as parent afterwards. The result true
// means that the window was shown, not that the user accepted anything in it.
bool TfrmPrincipal::abreJanela(const QString& nome, bool libera, bool semDono,
                               const std::function<void(QDialog&)>& antes, bool mantemDono)
{
    if (!janelas().registrada(nome)) {
        if (m_ctx.dialogs)
            m_ctx.dialogs->showMessage(kTelaIndisponivel.toString());
        return false;
    }
    // A company saved meanwhile (here or in the configuration tool) is what the window starts from.
    if (m_ctx.dm)
        (void)m_ctx.dm->dmgeral->releEmpresaSeMudou();
    // Declared before solta, so on return the guard runs first and the window it looks at still
    // exists.
    std::unique_ptr<QDialog> propria;
    QDialog* janela = nullptr;
    if (libera) {
        // If no new window can be made, the shared instance is used; propria is then empty and the
        // instance is not freed.
        propria = janelas().nova(nome);
        janela = propria ? propria.get() : janelas().instancia(nome);
    } else {
        janela = janelas().instancia(nome);
    }
    if (!janela)
        return false;
    if (antes)
        antes(*janela);
    // setParent replaces the window flags, so the current ones are read first and handed back with
    // Qt::Dialog. Without them the window would become an embedded child of this one.
    const Qt::WindowFlags flags = janela->windowFlags() | Qt::Dialog;
    if (!semDono)
        janela->setParent(this, flags);
    // A shared instance is detached again after the modal run, because Qt would otherwise delete
    // it along with this window. The guard does so even if the run throws.
    const auto solta = qScopeGuard([&] {
        if (!semDono && !propria && !mantemDono)
            janela->setParent(nullptr, flags);
    });
    m_ctx.mostraModal(*janela);
    return true;
}

// No data module, no open row and no such field all give an empty string, so callers need no
// checks but cannot tell the cases apart.
QString TfrmPrincipal::empresa(const QString& campo) const
{
    if (!m_ctx.dm)
        return {};
    auto& q = m_ctx.dm->dmgeral->qryEmpresa;
    if (!q.isActive() || q.isEmpty())
        return {};
    const auto* f = q.findField(campo);
    return f ? f->asString() : QString();
}

QString TfrmPrincipal::usuarioLogado() const
{
    if (!m_ctx.dm)
        return {};
    auto& q = m_ctx.dm->dmgeral->qryLogin;
    if (!q.isActive() || q.isEmpty())
        return {};
    const auto* f = q.findField(QStringLiteral("NOME"));
    return f ? f->asString() : QString();
}

// The prepared report is a local object, so mostraRelatorio must be finished with it when it
// returns.
void TfrmPrincipal::relatorioTabela(const ItemMenu& item)
{
    const RelatorioTabela* r = relatorioDaTabela(item.codigo);
    if (!r || !m_ctx.dm)
        return;
    RelatorioTabelaPreparado preparado(*r, m_ctx.dm->dmgeral->UniConnection1, m_ctx.pastaTrabalho,
                                       empresa(QStringLiteral("fantasia")));
    m_ctx.mostraRelatorio(preparado.report());
}

// The user name passed on is empty when nobody is logged in, and the configured path is empty when
// no caminhoKivRel hook is set.
void TfrmPrincipal::btn4Click()
{
    m_ctx.iniciaPrograma(programaRelatorios(globals().caminho_sistema,
                                             m_ctx.caminhoKivRel ? m_ctx.caminhoKivRel() : QString(),
                                             usuarioLogado()));
}

// Two steps guard these windows: the "master" right, asked for here, and then a password. A
// missing permission function refuses, as in permite.
void TfrmPrincipal::administrador(const QString& janela, bool semDono)
{
    // Raw SQL and record edits: an administrator's right as well as the administrator code.
    if (!m_ctx.tem_permissao || !m_ctx.tem_permissao(QStringLiteral("Y0300"), QStringLiteral("master"))) {
        if (m_ctx.dialogs)
            m_ctx.dialogs->showMessage(kAcessoNegado.toString());
        return;
    }
    // The program's SQL and adjustment windows hold the password check themselves.
    if (janelas().registrada(janela)) {
        // The type of the instance decides the route: a TfrmSQL or TfrmAjustes is opened through
        // its own abre, and any other window falls through to the prompt below.
        QDialog* w = janelas().instancia(janela);
        if (auto* sql = platform::ui::windowAs<TfrmSQL>(w)) {
            (void)sql->abre();
            return;
        }
        if (auto* ajustes = platform::ui::windowAs<TfrmAjustes>(w)) {
            (void)ajustes->abre();
            return;
        }
    }
    // A cancelled prompt, a missing check function and a wrong password all end here without a
    // message.
    const auto senha = m_ctx.pedeSenha(QStringLiteral("Senha"), QStringLiteral("Digite a senha root"));
    if (!senha || !m_ctx.confere_senha_root || !m_ctx.confere_senha_root(*senha))
        return;
    (void)abreJanela(janela, false, semDono);
}

// Calls imprime at once with the number typed, and not at all if the text is empty. The data
// module is checked here, so the callbacks may use m_ctx.dm without testing it again.
void TfrmPrincipal::imprimePedido(const std::function<void(const QString& pedido)>& imprime)
{
    if (!m_ctx.dialogs || !m_ctx.dm)
        return;
    const QString pedido =
        m_ctx.dialogs->inputBox(QStringLiteral("Pesquisa"), QStringLiteral("Digite o número do pedido"), QString());
    if (!pedido.isEmpty())
        imprime(pedido);
}

void TfrmPrincipal::relacaoParaCarga()
{
    imprimePedido([this](const QString& pedido) {
        // The report object is local to the callback and has to live until mostraRelatorio
        // returns.
        ComprovanteEntrega comprovante(m_ctx.dm->dmgeral->UniConnection1, m_ctx.pastaTrabalho, pedido,
                                       empresa(QStringLiteral("razaosocial")));
        m_ctx.mostraRelatorio(comprovante.report());
    });
}

void TfrmPrincipal::produtosCaixa()
{
    imprimePedido([this](const QString& pedido) {
        ProdutosCaixa relatorio(m_ctx.dm->dmgeral->UniConnection1, m_ctx.pastaTrabalho, pedido,
                                empresa(QStringLiteral("fantasia")), empresa(QStringLiteral("TELEFONE1")));
        m_ctx.mostraRelatorio(relatorio.frxProdutos_Caixa());
    });
}

// Chooses by the entry's item name, after executa has checked its code; a name that matches no
// branch does nothing. For eleMarketing1 the simple window needs a company field of exactly
// SIMPLES, so an unloaded company leads to the full one. Sincronizao1 sets its property before
// showing and keeps this window as parent afterwards.
void TfrmPrincipal::especial(const ItemMenu& item)
{
    const QStringView i = item.item;
    if (i == u"RelatriosExternos1") {
        btn4Click();
    } else if (i == u"Ajuste2") {
        administrador(QStringLiteral("TfrmAjustes"), true);
    } else if (i == u"SQL2") {
        administrador(QStringLiteral("TfrmSQL"), false);
    } else if (i == u"RelatriosPersonalizados3") {
        // The administrator password of the shell, checked against its salted hash: none is built into the program.
        const auto senha = m_ctx.pedeSenha(QStringLiteral("Acesso restrito a ORV"), QStringLiteral("Digite a senha de acesso"));
        if (!senha || !m_ctx.confere_senha_root || !m_ctx.confere_senha_root(*senha))
            return;
        (void)abreJanela(QStringLiteral("TfrmCad_Relatorios_Personalizados"));
    } else if (i == u"PDV2") {
        // The opening check reports through the dialog service, so both it and the data module are
        // needed before TfrmPDV can open.
        if (!m_ctx.dm || !m_ctx.dialogs)
            return;
        if (!confereAberturaPdv(*m_ctx.dm->dmgeral, *m_ctx.dm->DMExtra,
                                  platform::ui::alertFunction(m_ctx.dialogs)))
            return;
        (void)abreJanela(QStringLiteral("TfrmPDV"));
    } else if (i == u"ContasaPagar2") {
        if (!m_ctx.dm)
            return;
        // The branches are read again at each click. With two or more, the choice window comes
        // first, and the payables open only if it could be shown; with none or one they open
        // directly.
        auto& filiais = m_ctx.dm->dmgeral->qryFiliais;
        filiais.close();
        filiais.setSql(QStringLiteral("select * from filiais"));
        filiais.open();
        if (filiais.recordCount() > 1 && !abreJanela(QStringLiteral("TfrmEscolhe_Filial")))
            return;
        (void)abreJanela(QStringLiteral("TfrmContas_Pagar"));
    } else if (i == u"eleMarketing1") {
        (void)abreJanela(empresa(QStringLiteral("tele_marketing")) == u"SIMPLES"
                             ? QStringLiteral("TfrmTele_Marketing_simples")
                             : QStringLiteral("TfrmTele_Marketing"));
    } else if (i == u"Sincronizao1") {
        (void)abreJanela(QStringLiteral("TfrmSincronizacao_Resumo"), false, false,
                         [](QDialog& janela) { janela.setProperty("tipo", QStringLiteral("RESUMO")); }, true);
    } else if (i == u"v1") {
        // Without a configured address the URL is empty and therefore invalid, so the message is
        // shown instead of a browser.
        const QUrl url(m_ctx.enderecoSuporte ? m_ctx.enderecoSuporte() : QString());
        // Only a web address: the setting must not open a local program.
        if (url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http") && m_ctx.abreEndereco)
            m_ctx.abreEndereco(url);
        else if (m_ctx.dialogs)
            m_ctx.dialogs->showMessage(kTelaIndisponivel.toString());
    } else if (i == u"RelaoparaCarga1") {
        relacaoParaCarga();
    } else if (i == u"ProdutosPCaixa1") {
        produtosCaixa();
    }
}

} // namespace kiv::shell
