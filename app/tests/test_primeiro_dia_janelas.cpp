// A shop's first day through the program's own windows, on a database as the set-up leaves it: every step is
// opened from the main menu with the first user's rights and done with keys and clicks on the window's
// controls; each step checks what the user sees and what the database then holds, and leaves a picture of
// the window.
#include "app/JanelasPrograma.h"
#include "app/PreparacaoBanco.h"
#include "conf-tool/EmpresaInicial.h"
#include "conf-tool/TDMDados.h"
#include "conf-tool/ui/ContextoConf.h"
#include "conf-tool/ui/JanelasConf.h"
#include "conf-tool/ui/TfrmLogin.h"
#include "conf-tool/ui/TfrmPrincipal.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/crypto/XmlSigner.h"
#include "platform/crypto/testing/TestPki.h"
#include "NFeFixtures.h"
#include "platform/schema/ReferenceData.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "purchasing/pedidos/ui/TfrmOrdem_Compra.h"
#include "sales/pdv/ui/TfrmPDV.h"
#include "sales/pdv/ui/TfrmPdv_Fecha_Venda.h"
#include "sales/ui/TfrmPedido_Add_Produto_Qtd.h"
#include "sales/ui/TfrmTela_Atendimento.h"
#include "shell/ChaveSite.h"
#include "shell/DireitosServidor.h"
#include "shell/MenuPrincipal.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"
#include "fiscal/base/RaizesIcp.h"
#include "finance/boleto/ws/testing/FakeBankApi.h"
#include "fiscal/base/tests/TransporteTestPki.h"
#include "fiscal/nfe/danfe/TZUDaNFeDANFEFR.h"
#include "fiscal/nfe/testing/FakeSefaz.h"
#include "fiscal/nfe/webservices/TNotasFiscais.h"
#include "fiscal/nfe/webservices/TZUDaNFe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/testing/FakeApiNacional.h"
#include "fiscal/nfse/testing/FakeServidorMunicipal.h"
#include "platform/testing/PgTestServer.h"
#include "server-agent/AgenteServidor.h"
#include "server-agent/ui/TfrmPrincipal.h"
#include "shell/PapelPrograma.h"
#include "platform/ini/IniFile.h"
#include "sales/telefone/ui/TfrmConsulta_Pedidos.h"
#include "shell/ConfiguraComponentes.h"
#include "shell/screens/TfrmConfiguracao_Local.h"
#include "shell/screens/TfrmLogin.h"
#include "shell/screens/TfrmPrincipal.h"
#include "shell/testing/BancoTeste.h"
#include "shell/uPermissoes.h"
#include "shell/ui/MenuJanelas.h"
#include "shell/ui/TfrmLoading.h"

#include <algorithm>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFileDialog>
#include <QMenu>
#include <QToolButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QFile>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>

using namespace kiv;
using platform::ui::DialogButton;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }
QT_END_NAMESPACE

namespace {

// What the set-up asked for: the first user's password and the company's answers.
constexpr const char* kSenha = "Primeiro1";
const conf_tool::DadosEmpresaInicial kEmpresa {QStringLiteral("Mercadinho Bom Preço"), QStringLiteral("11.222.333/0001-81"),
                                               QStringLiteral("SP"), QStringLiteral("SIMPLES")};

// ---- the user's hands ----

// Whether the focus of its window is in `w` (or in its own edit box, as in an editable list).
bool temFoco(QWidget* w)
{
    QWidget* f = w->window()->focusWidget();
    return f && (f == w || w->isAncestorOf(f));
}

// Where the keyboard types: an open pop-up list first (a completion list passes keys on), else the focus.
QWidget* foco()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    if (QWidget* f = QApplication::focusWidget())
        return f;
    return QApplication::activeWindow();
}

// The window manager's part: the window that opens, or that is clicked, becomes the active one and its focus takes
// the keys.
void ativa(QWidget* janela)
{
    // Offscreen, an activation asked for earlier may still arrive after this one: asked again until it holds.
    for (int i = 0; i < 5 && QApplication::activeWindow() != janela; ++i) {
        janela->activateWindow();
        if (!QTest::qWaitForWindowActive(janela, 1000))
            QApplication::setActiveWindow(janela);
        QApplication::processEvents();
    }
}

// A click on `w` where it is drawn: the window's own control at that point takes it, so a control covered by
// another, or outside its window, is not clicked.
void clica(QWidget* w)
{
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString() << " is not on screen";
    ASSERT_TRUE(w->isEnabled()) << w->objectName().toStdString() << " is disabled";
    // A click into a window makes it the active one (a window manager's job; offscreen nobody does it after a
    // dialog over it closes).
    if (QApplication::activeWindow() != w->window())
        ativa(w->window());
    // A click outside an open pop-up list closes it first, as it does on screen.
    if (QWidget* popup = QApplication::activePopupWidget(); popup && popup != w && !popup->isAncestorOf(w)) {
        popup->close();
        QApplication::processEvents();
    }
    // A control below the visible part of a page that scrolls is scrolled to first, as the user does.
    for (QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (auto* rolagem = qobject_cast<QScrollArea*>(p))
            rolagem->ensureWidgetVisible(w);
    QWidget* janela = w->window();
    QWidget* alvo = w;
    QPoint onde = w->rect().center();
    if (janela != w) {
        const QPoint naJanela = w->mapTo(janela, onde);
        ASSERT_TRUE(janela->rect().contains(naJanela))
            << w->objectName().toStdString() << " lies outside its window: at " << naJanela.x() << ',' << naJanela.y()
            << " of a window " << janela->width() << 'x' << janela->height();
        alvo = janela->childAt(naJanela);
        ASSERT_TRUE(alvo && (alvo == w || w->isAncestorOf(alvo)))
            << w->objectName().toStdString() << " is covered by " << (alvo ? alvo->objectName().toStdString() : "nothing");
        onde = alvo->mapFrom(janela, naJanela);
    }
    QTest::mouseClick(alvo, Qt::LeftButton, {}, onde);
    // The user looks before the next key: what the click started runs.
    QApplication::processEvents();
}

// A key as the keyboard sends it, to whatever holds the focus.
void tecla(Qt::Key k, Qt::KeyboardModifiers m = {})
{
    QWidget* f = foco();
    ASSERT_NE(f, nullptr) << "no window takes the keys";
    QTest::keyClick(f, k, m);
}

// Whether the keys typed now reach `w` (or its own edit box, or the list it opened).
bool recebeTeclas(QWidget* w)
{
    QWidget* f = foco();
    if (auto* c = qobject_cast<QComboBox*>(w); c && f && c->view()->isVisible()
                                               && (f == c->view() || f->isAncestorOf(c->view()) || c->view()->isAncestorOf(f)))
        return true;
    return f && (f == w || w->isAncestorOf(f));
}

std::string ondeEstaOFoco()
{
    QWidget* f = foco();
    return f ? QString(f->objectName() + QStringLiteral(" in ") + f->window()->objectName()).toStdString() : std::string("nothing");
}

// The same, where the user sees the cursor in `w`: the test stops when the keys would go elsewhere.
void tecla(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = {})
{
    ASSERT_NE(w, nullptr);
    if (!QApplication::activePopupWidget()) {
        ASSERT_TRUE(recebeTeclas(w)) << "the keys would not reach " << w->objectName().toStdString() << ": the focus is on "
                                     << ondeEstaOFoco();
    }
    tecla(k, m);
}

// Text typed key by key into whatever holds the focus; a letter the keyboard types with a dead key (ã, é) comes as
// its text.
void teclas(const QString& texto)
{
    for (const QChar c : texto) {
        QWidget* f = foco();
        ASSERT_NE(f, nullptr) << "no window takes the keys";
        if (c.unicode() < 0x80)
            QTest::keyClick(f, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, f, Qt::Key_unknown, QString(c), {});
    }
}

// The same, where the user sees the cursor in `w`.
void teclas(QWidget* w, const QString& texto)
{
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(recebeTeclas(w)) << "the text would not reach " << w->objectName().toStdString() << ": the focus is on "
                                 << ondeEstaOFoco();
    teclas(texto);
}

// A click into the box, then the text typed.
void digita(QWidget* w, const QString& texto)
{
    clica(w);
    teclas(w, texto);
}

// The list opened with a click, and a click on its entry `texto`.
void escolheNaLista(QComboBox* c, const QString& texto)
{
    clica(c);
    QAbstractItemView* v = c->view();
    ASSERT_TRUE(v->isVisible()) << c->objectName().toStdString() << ": the list did not open";
    const int i = c->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString() << " is not in " << c->objectName().toStdString();
    const QModelIndex m = c->model()->index(i, c->modelColumn(), c->rootModelIndex());
    v->scrollTo(m);
    const QPoint onde = v->visualRect(m).center();
    // The pointer comes from the box onto the entry, as a hand moves it (also where it was left on the last pick).
    QTest::mouseMove(c);
    QTest::mouseMove(v->viewport(), onde);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, onde);
    QApplication::processEvents();
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(c->currentText(), texto) << c->objectName().toStdString();
}

// The page of a tab widget, by a click on its tab where it is drawn.
void aba(QTabWidget* t, const QString& titulo)
{
    ASSERT_NE(t, nullptr);
    for (int i = 0; i < t->count(); ++i) {
        if (t->tabText(i).remove(u'&') != titulo)
            continue;
        QTabBar* barra = t->tabBar();
        ASSERT_TRUE(barra->isVisible()) << titulo.toStdString();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
        ASSERT_EQ(t->currentIndex(), i) << titulo.toStdString();
        return;
    }
    FAIL() << "no tab " << titulo.toStdString() << " in " << t->objectName().toStdString();
}

// What the box holds (a zero, a default) replaced by the text typed: a click, Ctrl+A, the keys.
void substitui(QWidget* w, const QString& texto)
{
    clica(w);
    ASSERT_TRUE(recebeTeclas(w)) << w->objectName().toStdString() << " did not take the focus: it is on " << ondeEstaOFoco();
    // as a keyboard sends Ctrl+A: its text is the control character
    QTest::sendKeyEvent(QTest::Click, foco(), Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
    teclas(w, texto);
}

// A window fits a 1024×768 screen with its title bar (about 30 pixels the window manager adds).
void cabeNaTela(QWidget& janela, const char* nome)
{
    // A maximised window takes the screen it is on, whatever its size; what it holds must fit a small one.
    if ((janela.windowState() & Qt::WindowMaximized)
        || (janela.screen() && janela.geometry() == janela.screen()->availableGeometry())) {
        EXPECT_LE(janela.minimumSizeHint().width(), 1024) << nome;
        EXPECT_LE(janela.minimumSizeHint().height(), 768) << nome;
        return;
    }
    EXPECT_LE(janela.frameGeometry().width(), 1024) << nome;
    EXPECT_LE(janela.geometry().height() + 30, 768) << nome;
    // Where it opens: its title bar on the screen and nothing below the bottom edge.
    if (const QScreen* tela = janela.screen()) {
        const QRect area = tela->availableGeometry();
        EXPECT_GE(janela.geometry().left(), area.left()) << nome;
        EXPECT_LE(janela.geometry().right(), area.right()) << nome;
        EXPECT_GE(janela.geometry().top(), area.top()) << nome;
        EXPECT_LE(janela.geometry().bottom(), area.bottom()) << nome << " opens past the bottom of the screen";
    }
}

// Runs `faz` on the modal window that opens next, as soon as it is the active one and `e` says it is the one
// wanted; `feito` tells afterwards whether it ran.
struct QuandoAbrir {
    QuandoAbrir(std::function<bool(QWidget*)> e, std::function<void(QWidget*)> faz) : m_e(std::move(e)), m_faz(std::move(faz))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* m = QApplication::activeModalWidget();
            if (m && !m_e(m)) {
                // Another window waits for the user longer than any step takes: say which, and close it.
                if (m != m_outra) {
                    m_outra = m;
                    m_desde.start();
                } else if (m_desde.elapsed() > 30000) {
                    ADD_FAILURE() << "an unexpected window is open: " << m->objectName().toStdString() << " \""
                                  << m->windowTitle().toStdString() << '"';
                    m->close();
                    m_outra = nullptr;
                }
                return;
            }
            if (!m)
                return;
            m_timer.stop();
            feito = true;
            ativa(m);
            const QPointer<QWidget> janela = m;
            m_faz(m);
            // A step that stopped half-way leaves its window open: closed, so the day does not wait for nobody.
            if (::testing::Test::HasFatalFailure() && janela && janela->isVisible()) {
                if (auto* d = qobject_cast<QDialog*>(janela.data()))
                    d->reject();
                else
                    janela->close();
                // a window that refuses to close (a login) is hidden, which ends its wait too
                if (janela && janela->isVisible())
                    janela->hide();
            }
        });
        m_timer.start();
    }
    bool feito = false;

private:
    std::function<bool(QWidget*)> m_e;
    std::function<void(QWidget*)> m_faz;
    QTimer m_timer;
    QPointer<QWidget> m_outra;
    QElapsedTimer m_desde;
};

// A bound on a step: past `ms` the window still waiting for the user is named as a failure and closed, and so is
// each one after it, so the step fails instead of waiting for nobody.
struct Prazo {
    explicit Prazo(int ms)
    {
        m_timer.setInterval(ms);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_timer.setInterval(100);
            QWidget* m = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::activeModalWidget();
            if (!m)
                return;
            ADD_FAILURE() << "the step ran out of time on " << m->objectName().toStdString() << " \""
                          << m->windowTitle().toStdString() << '"';
            if (auto* d = qobject_cast<QDialog*>(m))
                d->reject();
            else
                m->close();
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

bool porNome(QWidget* w, const char* nome)
{
    return w->objectName() == QLatin1String(nome);
}

// The control of that name in the window; the test stops when there is none.
template <typename T = QWidget>
T* controle(QWidget& janela, const char* nome)
{
    T* c = janela.findChild<T*>(QString::fromLatin1(nome));
    if (!c)
        throw std::runtime_error(std::string("no control ") + nome + " in " + janela.objectName().toStdString());
    return c;
}

// The button of the window captioned `texto` (its "&" aside).
QAbstractButton* botao(QWidget& janela, const QString& texto)
{
    // The one drawn, where a hidden page holds another of the same caption.
    for (bool soVisiveis : {true, false})
        for (QAbstractButton* b : janela.findChildren<QAbstractButton*>())
            if (b->text().remove(u'&') == texto && b->window() == janela.window() && (!soVisiveis || b->isVisible()))
                return b;
    throw std::runtime_error("no button " + texto.toStdString() + " in " + janela.objectName().toStdString());
}

bool porTitulo(QWidget* w, const char* titulo)
{
    return w->windowTitle() == QString::fromUtf8(titulo);
}

// The text of a grid's cell as it is shown.
QString celula(platform::ui::DbGrid* g, int linha, int coluna)
{
    const QModelIndex i = g->model()->index(linha, coluna);
    return g->model()->data(i, Qt::DisplayRole).toString();
}

// The titles of a grid's columns.
QStringList titulos(QAbstractItemView* g)
{
    QStringList r;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        r << g->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return r;
}

// The tab titled `titulo` of whichever tab widget of the window holds it.
void abaDe(QWidget& janela, const char* titulo)
{
    const QString t = QString::fromUtf8(titulo);
    for (QTabWidget* w : janela.findChildren<QTabWidget*>())
        for (int i = 0; i < w->count(); ++i)
            if (w->tabText(i).remove(u'&') == t) {
                aba(w, t);
                return;
            }
    FAIL() << "no tab " << titulo;
}

// ---- the first day's database and program ----

struct Dia {
    Dia();
    ~Dia();

    // Runs `naJanela` on the window the menu entry opens (the menu shows it modally; here it shows and the
    // user's work runs in it), then closes it.
    void menu(const char* item, std::function<void(QDialog&)> naJanela);
    // The window as the user sees it now, into the pictures folder.
    void retrato(QWidget& janela, const char* nome);
    QString valor(const QString& sql) { return banco.value(sql.toUtf8().constData()); }
    QStringList textos() const { return dialogs.texts(); }
    // What the program runs after each login and each save of "Configurações Locais".
    void configuraComponentes();

    shell::testing::BancoTeste banco {QStringLiteral("primeiro_dia_janelas")};
    platform::ui::testing::FakeDialogService dialogs;
    platform::crypto::SecretProtector protector {banco.dir.path() + QLatin1Char('/')};
    shell::ComponentesPrograma componentes;
    // The local tax authority the shop's NF-e go to.
    fiscal::nfe::testing::FakeSefaz sefaz;
    // The national NFS-e API the shop's service invoices go to.
    fiscal::nfse::testing::FakeServidorMunicipal servidorNfse;
    fiscal::nfse::testing::FakeApiNacional apiNfse {servidorNfse};
    shell::ui::MenuJanelas janelas;
    // The busy overlay the program shows over its windows during long work.
    shell::ui::TfrmLoading carregando;
    std::unique_ptr<programa::ContextoJanelas> contexto;
    shell::TfrmConfiguracao_Local* configuracao = nullptr;
    std::function<void()> aposLogin;
    std::unique_ptr<shell::TfrmPrincipal> principal;
    bool loginEfetuado = false;
    QStringList erros;
    // What the user does in the login window the main window shows.
    std::function<void(shell::screens::TfrmLogin&)> noLogin;
    std::function<void(QDialog&)> naJanela;
    QDir retratos;
    QString m_pastaAntes;
    std::optional<QByteArray> m_autoridadesAntes;
};

Dia::Dia()
{
    auto& dm = *banco.dm->dmgeral;
    auto& conn = dm.UniConnection1;
    const QString dados = qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/schema/data");
    // kiv-estrutura: the structure (the template) and its public tables.
    const auto referencia = platform::schema::loadReferenceData(banco.conn, dados);
    if (!referencia.ok())
        throw std::runtime_error(referencia.error.toStdString());
    // kiv-primeiro-usuario: the program codes, then the first user through the database's function, as the superuser.
    (void)shell::garanteProgramas(conn, true);
    if (shell::criaPrimeiroUsuario(banco.admin(), QStringLiteral("ADMIN"),
                                   platform::crypto::hashPassword(QString::fromLatin1(kSenha).toUpper(),
                                                                  platform::crypto::kMinimumPasswordIterations))
        == 0)
        throw std::runtime_error("the first user was not made");
    // and the site key the database's secrets are kept under, its file in the program folder
    (void)shell::garanteChaveSite(conn, protector);
    // kiv-primeira-empresa: the company from the answers, and the public tables again for its regime.
    (void)conf_tool::criaEmpresaInicial(conn, kEmpresa);
    (void)platform::schema::loadReferenceData(banco.conn, dados);
    // The program's start.
    programa::preparaBancoPrograma(conn);
    dm.qryFiliais.setSql(QStringLiteral("select * from filiais"));
    dm.qryFiliais.open();

    // The DANFE and boleto templates the program folder holds.
    QDir(banco.dir.path()).mkpath(QStringLiteral("dfe"));
    for (const char* modelo : {"DANFeRetrato.fr3", "boleto.fr3"})
        QFile::copy(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/dfe/") + QLatin1String(modelo),
                    banco.dir.filePath(QStringLiteral("dfe/") + QLatin1String(modelo)));
    // The report templates, as the build puts them beside the program.
    {
        const QDir fonte(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources"));
        QDirIterator i(fonte.filePath(QStringLiteral("relatorios")), QDir::Files, QDirIterator::Subdirectories);
        while (i.hasNext()) {
            const QString de = i.next();
            const QString para = banco.dir.filePath(fonte.relativeFilePath(de));
            QDir().mkpath(QFileInfo(para).path());
            QFile::copy(de, para);
        }
    }
    // The run script's conf.ini names the documents folder.
    {
        platform::IniFile ini(banco.dir.filePath(QStringLiteral("conf.ini")));
        ini.writeString(u"GERAL", u"CAMINHO_DFE", QString(banco.dir.filePath(QStringLiteral("dfe")) + QLatin1Char('/')));
        // Service invoices in the test environment.
        ini.writeString(u"NFSE", u"AMBIENTE", QStringLiteral("1"));
        ini.save();
    }
    // The official schemas, where the build puts them beside the program.
    if (!QFile::link(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/schemas"), banco.dir.filePath(QStringLiteral("schemas"))))
        throw std::runtime_error("the schemas were not put beside the program");
    // The shop points the program at the authorities' test services as it would at their homologation: the
    // services' addresses in the files beside the program, their TLS authority added to the machine's trust for
    // the session (SSL_CERT_FILE, as OpenSSL programs take it), and its A1 certificate file, which the user
    // registers in "Configurações Locais".
    const auto escreve = [this](const char* nome, const QByteArray& conteudo) {
        QFile f(banco.dir.filePath(QString::fromLatin1(nome)));
        if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size())
            throw std::runtime_error(std::string("not written: ") + nome);
    };
    escreve("ZUDaNFeServicos.ini", sefaz.tabelaServicos({QStringLiteral("SP"), QStringLiteral("RS")}).join(u'\n').toUtf8());
    escreve("ZUDaNFSeXServicos.ini", servidorNfse.tabelaNacional(3550308, QStringLiteral("São Paulo"), QStringLiteral("SP")).toUtf8());
    escreve("certificado-a1.pfx", fiscal::testing::pki().pfx);
    if (qEnvironmentVariableIsSet("SSL_CERT_FILE"))
        m_autoridadesAntes = qgetenv("SSL_CERT_FILE");
    qputenv("SSL_CERT_FILE", QFile::encodeName(fiscal::testing::pki().caFile));
    contexto = std::make_unique<programa::ContextoJanelas>(programa::ContextoJanelas {
        *banco.dm, dialogs, protector, banco.dir.path() + QLatin1Char('/'), banco.dir.path(),
        [&dm](const QString& codigo, const QString& coluna) { return shell::tem_permissao(dm.qryPermissao, codigo, coluna); },
        {}, [this] { return &carregando; }, {}, {}, {}});
    contexto->componentes = &componentes;
    // As the program's start wires them: the components set up from the settings window, and its status query.
    contexto->servicosConfiguracao.configura_componentes = [this] { configuraComponentes(); };
    contexto->servicosConfiguracao.verifica_sefaz = [this] { return shell::verificaSefaz(componentes); };
    // The printed forms come from the program folder.
    componentes.danfe->PastaModelos() = banco.dir.path();
    aposLogin = programa::registraJanelasPrograma(janelas, *contexto);
    configuracao = dynamic_cast<shell::TfrmConfiguracao_Local*>(janelas.instancia(QStringLiteral("TfrmConfiguracao_Local")));
    if (!configuracao)
        throw std::runtime_error("the local settings window is not registered");
    platform::ui::setUnhandledErrorHandler([this](QObject*, const std::exception& e) { erros << QString::fromUtf8(e.what()); });

    shell::PrincipalContexto ctx;
    ctx.dm = banco.dm.get();
    ctx.dialogs = &dialogs;
    ctx.janelas = &janelas;
    ctx.pastaTrabalho = banco.dir.path();
    ctx.tem_permissao = contexto->temPermissao;
    ctx.carregaConfiguracao = [this] { configuracao->carrega(); };
    ctx.caminhoDfe = [this] { return configuracao->texto(QStringLiteral("edtCaminho_Dfe")); };
    ctx.mostraModal = [this](QDialog& j) {
        j.show();
        ativa(&j);
        QApplication::processEvents();
        if (naJanela) {
            const auto faz = std::move(naJanela);
            naJanela = {};
            faz(j);
        }
        j.close();
        QApplication::processEvents();
    };
    ctx.login = [this] {
        shell::screens::LoginContext login {dialogs, *banco.dm->dmgeral, *banco.dm->DMExtra, principal->login_efetuado};
        login.mostra_usuario = [this](const QString& t) { principal->setUsuario(t); };
        login.verifica_atualizacao = [this] { aposLogin(); };
        login.configura_componentes = [this] { configuraComponentes(); };
        shell::screens::TfrmLogin frmLogin(std::move(login), principal.get());
        QuandoAbrir entra([&](QWidget* w) { return w == &frmLogin; },
                          [this](QWidget* w) { noLogin(*static_cast<shell::screens::TfrmLogin*>(w)); });
        return frmLogin.showModal() == platform::ui::ModalResult::Ok;
    };
    principal = std::make_unique<shell::TfrmPrincipal>(std::move(ctx));

    // The run script starts the program in its own folder, where the templates are found.
    m_pastaAntes = QDir::currentPath();
    QDir::setCurrent(banco.dir.path());
    const QString pasta = qEnvironmentVariable("KIV_RETRATOS_PRIMEIRO_DIA");
    retratos = QDir(pasta.isEmpty() ? banco.dir.filePath(QStringLiteral("retratos")) : pasta);
    (void)retratos.mkpath(QStringLiteral("."));
}

Dia::~Dia()
{
    if (m_autoridadesAntes)
        qputenv("SSL_CERT_FILE", *m_autoridadesAntes);
    else
        qunsetenv("SSL_CERT_FILE");
    QDir::setCurrent(m_pastaAntes);
    platform::ui::setUnhandledErrorHandler({});
}

void Dia::configuraComponentes()
{
    shell::ValoresComponentes v = shell::valoresComponentes(*configuracao);
    v.pastaPrograma = banco.dir.path() + QLatin1Char('/');
    (void)shell::configura_componentes(componentes, banco.dm->dmgeral->cdsCertificados, banco.dir.filePath(QStringLiteral("certificados.ini")),
                                       v, protector, QDate::currentDate(),
                                       [this](const QString& titulo, const QString& m) { dialogs.alert(titulo, m); });
}

void Dia::menu(const char* item, std::function<void(QDialog&)> fazer)
{
    QAction* a = principal->acao(QString::fromLatin1(item));
    ASSERT_NE(a, nullptr) << item;
    ASSERT_TRUE(a->isEnabled()) << item;
    naJanela = std::move(fazer);
    a->trigger();
    EXPECT_FALSE(naJanela) << item << ": no window opened";
    naJanela = {};
}

void Dia::retrato(QWidget& janela, const char* nome)
{
    QApplication::processEvents();
    cabeNaTela(*janela.window(), nome);
    const QPixmap p = janela.window()->grab();
    // Small pictures: the window at most 1024 wide, in few colours.
    QImage img = p.toImage();
    if (img.width() > 1024)
        img = img.scaledToWidth(1024, Qt::SmoothTransformation);
    img = img.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    EXPECT_TRUE(img.save(retratos.filePath(QString::fromLatin1(nome) + QStringLiteral(".png")))) << nome;
}

// ---- the steps ----

struct Passo {
    const char* nome;
    void (*faz)(Dia&);
};

void login(Dia& d)
{
    bool visto = false;
    d.noLogin = [&](shell::screens::TfrmLogin& w) {
        visto = true;
        auto* filial = w.findChild<QComboBox*>(QStringLiteral("cbb1"));
        auto* usuario = w.findChild<platform::ui::DbLookupComboBox*>(QStringLiteral("cbbUsuario"));
        auto* senha = w.findChild<platform::ui::Edit*>(QStringLiteral("edtSenha"));
        auto* entrar = w.findChild<QAbstractButton*>(QStringLiteral("btnBtnEntrar"));
        ASSERT_TRUE(filial && usuario && senha && entrar);
        // The set-up made the shop's branch: the list names it.
        EXPECT_EQ(filial->currentText(), QStringLiteral("MERCADINHO BOM PREÇO"));
        // The password with no user chosen: the message says what is missing, and the user box takes the focus.
        digita(senha, QString::fromLatin1(kSenha));
        tecla(senha, Qt::Key_Return);
        EXPECT_EQ(d.textos(), QStringList {QStringLiteral("Selecione o usuário")});
        EXPECT_EQ(QApplication::focusWidget(), usuario);
        EXPECT_EQ(senha->text(), QString::fromLatin1(kSenha).toUpper()) << "what was typed stays";
        // The user's name typed into the box; Enter goes to the password, Enter again logs in.
        d.dialogs.clear();
        teclas(usuario, QStringLiteral("adm"));
        tecla(usuario, Qt::Key_Return);
        EXPECT_EQ(usuario->currentText(), QStringLiteral("ADMIN"));
        EXPECT_EQ(QApplication::focusWidget(), senha);
        d.retrato(w, "01-login");
        tecla(senha, Qt::Key_Return);
        EXPECT_EQ(d.textos(), QStringList {});
    };
    d.principal->show();
    d.principal->FormActivate();
    EXPECT_TRUE(visto);
    EXPECT_TRUE(d.principal->login_efetuado);
    EXPECT_EQ(d.principal->stat1Usuario->text(), QStringLiteral("Usuário: ADMIN"));
    EXPECT_EQ(d.banco.dm->dmgeral->qryLogin.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("ADMIN"));
}

// "Configurações Locais" as a shop sets a workstation up for the authority's test service: the NF-e goes to
// homologation ("Homologação" is chosen), the shop's A1 certificate file with its password added on
// "Certificados" and "Gravar" (which sets the components up again from the window), then "Verificar Sefaz" asks
// the service's status, presenting that certificate.
void configuracaoLocal(Dia& d)
{
    d.sefaz.responder(QStringLiteral("NfeStatusServico"),
                      fiscal::nfe::testing::FakeSefaz::retConsStatServ(107, QStringLiteral("Serviço em Operação")));
    d.menu("ConfiguraesLocais1", [&](QDialog& w) {
        abaDe(w, "DFe");
        abaDe(w, "NFe");
        EXPECT_TRUE(controle<QAbstractButton>(w, "rgAmbiente_NFE1")->isChecked()) << "Homologação";
        EXPECT_EQ(controle<QAbstractButton>(w, "rgAmbiente_NFE1")->text(), QStringLiteral("Homologação"));
        d.retrato(w, "01-configuracao-ambiente");
        abaDe(w, "Certificados");
        digita(controle(w, "edtCaminho"), d.banco.dir.filePath(QStringLiteral("certificado-a1.pfx")));
        digita(controle(w, "Edit2"), QString::fromLatin1(fiscal::testing::TransportePki::kSenha));
        digita(controle(w, "Edit3"), QStringLiteral("Mercadinho A1"));
        clica(botao(w, QStringLiteral("Adicionar")));
        EXPECT_EQ(controle<platform::ui::DbGrid>(w, "dbgrdCertificados")->model()->rowCount(), 1) << d.textos().join(u'|').toStdString();
        d.retrato(w, "01-configuracao-certificado");
        clica(botao(w, QStringLiteral("Gravar")));
        EXPECT_EQ(d.textos(), QStringList {}) << "the components take the settings without a word";
        clica(botao(w, QStringLiteral("Verificar Sefaz")));
        EXPECT_EQ(d.textos(), QStringList {QStringLiteral("Serviço em Operação")}) << d.erros.join(u'|').toStdString();
        clica(botao(w, QStringLiteral("Fechar")));
    });
    const auto status = d.sefaz.pedidos(QStringLiteral("NfeStatusServico"));
    ASSERT_EQ(status.size(), 1);
    EXPECT_EQ(status.first().certificadoCliente, fiscal::testing::pki().a1.certificate.der()) << "the shop's certificate";
    // The password of the certificate kept protected, not as typed.
    QFile lista(d.banco.dir.filePath(QStringLiteral("certificados.ini")));
    ASSERT_TRUE(lista.open(QIODevice::ReadOnly));
    const QByteArray conteudo = lista.readAll();
    EXPECT_TRUE(conteudo.contains(QByteArray(QByteArray("CAMINHO=") + QFile::encodeName(d.banco.dir.filePath(QStringLiteral("certificado-a1.pfx"))))));
    EXPECT_FALSE(conteudo.contains(fiscal::testing::TransportePki::kSenha));
}

// The configuration program, on the same database: its own login, then "Parâmetros" > "Gerais", where the
// shop's address and registration go.
void empresa(Dia& d)
{
    conf_tool::TDMDados dados(d.banco.dir.path() + QLatin1Char('/'));
    dados.DataModuleCreate();
    conf_tool::ui::ContextoConf ctx {dados, d.dialogs};
    conf_tool::ui::JanelasConf janelas(ctx);
    conf_tool::ui::TfrmPrincipal* principal = nullptr;
    const auto login = [&] {
        conf_tool::ui::TfrmLogin w(ctx, [&](const QString& s, const QString& data) { principal->setBemVindo(s, data); }, principal);
        QuandoAbrir entra([&](QWidget* m) { return m == &w; }, [&](QWidget*) {
            teclas(w.dblkcbb1, QStringLiteral("ADMIN"));
            tecla(w.dblkcbb1, Qt::Key_Tab);
            digita(w.Edit2, QString::fromLatin1(kSenha));
            tecla(w.Edit2, Qt::Key_Return);
        });
        return w.showModal() == platform::ui::ModalResult::Ok;
    };
    conf_tool::ui::TfrmPrincipal janela(ctx, login);
    principal = &janela;
    janelas.setDono(&janela);
    janela.show();
    janela.FormActivate();
    ASSERT_TRUE(janela.logado()) << d.textos().join(u'|').toStdString();
    cabeNaTela(janela, "KIV Configurador");

    QuandoAbrir gerais([](QWidget* m) { return porNome(m, "frmConf_Empresa"); }, [&](QWidget* w) {
        clica(controle(*w, "btnModificar"));
        const std::pair<const char*, const char*> campos[] = {
            {"edtendereco", "Rua das Flores"}, {"edtnumero", "100"},      {"edtbairro", "Centro"},
            {"edtcep", "01001000"},            {"edtcidade", "São Paulo"}, {"edttelefone1", "1133334444"},
            {"edtinscest", "110042490114"}, {"edtinscmun", "12345678"},
        };
        for (const auto& [nome, texto] : campos)
            digita(controle(*w, nome), QString::fromUtf8(texto));
        // The service invoices go to the national system.
        abaDe(*w, "Parâmetros Tributários");
        digita(controle(*w, "edtprovedor_nfse"), QStringLiteral("PROPADRAONACIONAL"));
        // No service invoice yet: the last one is 0.
        abaDe(*w, "Parâmetros");
        abaDe(*w, "Faturamento");
        substitui(controle(*w, "edtnfse_inicial"), QStringLiteral("0"));
        abaDe(*w, "Empresa");
        abaDe(*w, "Identificação");
        // The municipality picked from the IBGE list by its name.
        QuandoAbrir municipio([](QWidget* m) { return porNome(m, "frmCons_Municipio_IBGE"); }, [&](QWidget* m) {
            EXPECT_EQ(m->windowTitle(), QStringLiteral("Consulta Município IBGE"));
            escolheNaLista(controle<QComboBox>(*m, "cbbUF"), QStringLiteral("São Paulo"));
            digita(controle(*m, "edtCidade"), QStringLiteral("sao paulo"));
            clica(controle(*m, "btnPesquisar"));
            auto* grade = controle<platform::ui::DbGrid>(*m, "dbgrd1");
            EXPECT_EQ(celula(grade, grade->currentIndex().row(), 0), QStringLiteral("São Paulo"));
            d.retrato(*m, "02-empresa-municipio");
            clica(controle(*m, "btnSelecionar"));
        });
        clica(controle(*w, "btnid_municipio_ibge"));
        EXPECT_TRUE(municipio.feito);
        d.retrato(*w, "02-empresa");
        d.dialogs.answerEnter();
        clica(controle(*w, "btnSalvar"));
        EXPECT_EQ(d.textos(), QStringList {QStringLiteral("Deseja realmente salvar?")});
        clica(controle(*w, "btnFechar"));
    });
    EXPECT_TRUE(janela.click(u"Gerais1"));
    EXPECT_TRUE(gerais.feito);
    EXPECT_EQ(d.valor(QStringLiteral("select concat_ws('|', endereco, numero, bairro, cep, cidade, inscest, id_municipio_ibge,"
                                     " id_uf_ibge, inscmun, provedor_nfse, nfse_inicial) from empresa")),
              QStringLiteral("RUA DAS FLORES|100|CENTRO|01001000|SÃO PAULO|110042490114|3550308|35|12345678|PROPADRAONACIONAL|0"));
    janela.close();
}

// A customer who takes an NF-e: the register's fields typed in, the CEP looked up (the new database has no
// postal codes: the look-up opens on the typed code and the shop's state), the district typed and the
// municipality picked from the IBGE list by its name.
void cliente(Dia& d)
{
    QString codigoNaTela;
    d.menu("Clientes2", [&](QDialog& w) {
        clica(controle(w, "btnNovo"));
        codigoNaTela = controle<QLineEdit>(w, "dbedtCODIGO")->text();
        EXPECT_FALSE(codigoNaTela.isEmpty()) << "the new customer's code shows";
        digita(controle(w, "dbedtNOME"), QStringLiteral("Maria da Silva"));
        digita(controle(w, "dbedtCPF"), QStringLiteral("52998224725"));
        digita(controle(w, "dbedtCEP"), QStringLiteral("01310100"));
        // The new database has no postal codes: the search opened on the typed code says it found nothing.
        QuandoAbrir cep([](QWidget* m) { return porNome(m, "frmConsulta_CEP"); }, [&](QWidget* m) {
            EXPECT_EQ(controle<QComboBox>(*m, "cbbUf")->currentText(), QStringLiteral("SP"));
            EXPECT_EQ(controle<QLineEdit>(*m, "edtCep")->text(), QStringLiteral("01310-100"));
            EXPECT_EQ(controle<QLabel>(*m, "lblResultado")->text(),
                      QStringLiteral("Nenhum CEP encontrado nesta pesquisa: digite o endereço no cadastro."));
            d.retrato(*m, "03-cliente-cep");
            tecla(m, Qt::Key_Escape);
        });
        clica(controle(w, "btnCepIndetificacao"));
        EXPECT_TRUE(cep.feito);
        digita(controle(w, "dbedtENDERECO"), QStringLiteral("Avenida Paulista"));
        digita(controle(w, "dbedtNUMERO"), QStringLiteral("1000"));
        digita(controle(w, "dbedtBAIRRO"), QStringLiteral("Bela Vista"));
        // The city as typed, without its accent: its IBGE code comes on leaving the box.
        digita(controle(w, "dbedtCIDADE"), QStringLiteral("Sao Paulo"));
        tecla(controle(w, "dbedtCIDADE"), Qt::Key_Tab);
        EXPECT_EQ(controle<QLineEdit>(w, "dbedtCOD_MUN_IBGE")->text(), QStringLiteral("3550308"));
        digita(controle(w, "dbedtTELEFONE1"), QStringLiteral("1133334444"));
        d.retrato(w, "03-cliente");
        d.dialogs.answerEnter();
        clica(controle(w, "btnSalvar"));
        EXPECT_EQ(d.textos(), QStringList {QStringLiteral("Deseja realmente salvar?")});
        EXPECT_EQ(controle<QLineEdit>(w, "dbedtCODIGO")->text(), codigoNaTela) << "the code shown is the one saved";
        EXPECT_FALSE(controle(w, "btnSalvar")->isEnabled());
        EXPECT_EQ(controle<QLabel>(w, "lblFaltasNfe")->text(), QString()) << "nothing lacks for an NF-e";
        // The boxes with a mask show what was stored.
        EXPECT_EQ(controle<QLineEdit>(w, "dbedtCEP")->text().remove(QRegularExpression(QStringLiteral("\\D"))),
                  QStringLiteral("01310100"));
        EXPECT_EQ(controle<QLineEdit>(w, "dbedtCPF")->text().remove(QRegularExpression(QStringLiteral("\\D"))),
                  QStringLiteral("52998224725"));
        EXPECT_EQ(controle<QLineEdit>(w, "dbedtTELEFONE1")->text().remove(QRegularExpression(QStringLiteral("\\D"))),
                  QStringLiteral("1133334444"));
    });
    EXPECT_EQ(d.valor(QStringLiteral("select concat_ws('|', id_cliente, nome, trim(cpf), trim(cep), endereco, numero, bairro,"
                                     " cidade, uf, codigo_municipio_ibge) from clientes where nome like 'MARIA%'")),
              codigoNaTela + QStringLiteral("|MARIA DA SILVA|52998224725|01310100|AVENIDA PAULISTA|1000|BELA VISTA|SAO PAULO|SP|3550308"))
        << "kept as typed, without the boxes' padding";
}

// The supplier of the first delivery: the trade name the register copies from the company name is replaced
// by what is typed; "Buscar CEP" opens on the typed code and the shop's state.
void fornecedor(Dia& d)
{
    QString codigoNaTela;
    d.menu("Fornecedores2", [&](QDialog& w) {
        clica(controle(w, "btnNovo"));
        codigoNaTela = controle<QLineEdit>(w, "dbeCodigo")->text();
        EXPECT_FALSE(codigoNaTela.isEmpty());
        digita(controle(w, "dbeRazao"), QStringLiteral("Distribuidora de Bebidas Ltda"));
        digita(controle(w, "dbeFantasia"), QStringLiteral("Distribuidora"));
        EXPECT_EQ(controle<QLineEdit>(w, "dbeFantasia")->text(), QStringLiteral("DISTRIBUIDORA"));
        digita(controle(w, "dbeCNPJ"), QStringLiteral("11444777000161"));
        digita(controle(w, "dbeIE"), QStringLiteral("ISENTO"));
        aba(controle<QTabWidget>(w, "pgcPaginas"), QStringLiteral("Endereço e contato"));
        digita(controle(w, "dbeCEP"), QStringLiteral("01001000"));
        QuandoAbrir cep([](QWidget* m) { return porNome(m, "frmConsulta_CEP"); }, [&](QWidget* m) {
            EXPECT_EQ(controle<QComboBox>(*m, "cbbUf")->currentText(), QStringLiteral("SP"));
            EXPECT_EQ(controle<QLineEdit>(*m, "edtCep")->text(), QStringLiteral("01001-000"));
            tecla(m, Qt::Key_Escape);
        });
        clica(controle(w, "btnBuscaCep"));
        EXPECT_TRUE(cep.feito);
        digita(controle(w, "dbeEndereco"), QStringLiteral("Praça da Sé"));
        digita(controle(w, "dbeNumero"), QStringLiteral("100"));
        digita(controle(w, "dbeBairro"), QStringLiteral("Sé Centro"));
        digita(controle(w, "dbeCidade"), QStringLiteral("São Paulo"));
        clica(controle(w, "btnBuscaIBGE"));
        EXPECT_EQ(controle<QLineEdit>(w, "dbeIBGE")->text(), QStringLiteral("3550308"));
        digita(controle(w, "dbeTelefone1"), QStringLiteral("1133334444"));
        d.retrato(w, "04-fornecedor");
        d.dialogs.answerEnter();
        clica(controle(w, "btnSalvar"));
        EXPECT_EQ(controle<QLineEdit>(w, "dbeCodigo")->text(), codigoNaTela) << "the code shown is the one saved";
    });
    EXPECT_EQ(d.textos(), QStringList {QStringLiteral("Deseja realmente salvar?")});
    EXPECT_EQ(d.valor(QStringLiteral("select concat_ws('|', codigo, razao_social, fantasia, trim(cgc), bairro, codigo_municipio_ibge)"
                                     " from fornecedores")),
              codigoNaTela + QStringLiteral("|DISTRIBUIDORA DE BEBIDAS LTDA|DISTRIBUIDORA|11444777000161|SÉ CENTRO|3550308"));
}

// A list box: what is typed names the choice, Tab leaves it.
void escolheDigitando(QWidget* lista, const QString& texto)
{
    digita(lista, texto);
    // A list that opened on the click takes the entry found by what was typed with Enter.
    if (auto* c = qobject_cast<QComboBox*>(lista); c && c->view()->isVisible())
        tecla(Qt::Key_Return);
    tecla(lista, Qt::Key_Tab);
}

// The product with its CST, NCM and unit from the public tables, the shop's first internal ICMS rate registered
// from the product's own "...", and its first stock row with prices, barcode and the morning's count.
void produto(Dia& d)
{
    d.menu("Produtos2", [&](QDialog& w) {
        clica(controle(w, "btnNovo"));
        const QString codigo = controle<QLineEdit>(w, "edtCodigo")->text();
        EXPECT_EQ(codigo, QStringLiteral("1")) << "the automatic code";
        digita(controle(w, "edtDescricao"), QStringLiteral("Agua com gas 500ml"));
        EXPECT_EQ(controle<QComboBox>(w, "cbbUnidadeSaida")->currentText(), QStringLiteral("UNIDADE"));
        escolheDigitando(controle(w, "cbbCST"), QStringLiteral("102"));
        escolheDigitando(controle(w, "cbbNCM"), QStringLiteral("22021000"));
        EXPECT_EQ(controle<QComboBox>(w, "cbbNCM")->currentText(), QStringLiteral("22021000"));
        EXPECT_TRUE(d.textos().isEmpty()) << "nothing is said on leaving a list";
        // The first internal rate, registered where the empty list is.
        QuandoAbrir icms([](QWidget* m) { return porNome(m, "frmCad_Icms_Interno"); }, [&](QWidget* m) {
            clica(controle(*m, "btnNovo"));
            digita(controle(*m, "edtdescricao"), QStringLiteral("Simples Nacional"));
            digita(controle(*m, "edtaliquota"), QStringLiteral("0"));
            // the special situation's fields, which the register requires: none here
            digita(controle(*m, "edtp_red_base"), QStringLiteral("0"));
            digita(controle(*m, "edtp_diferido"), QStringLiteral("0"));
            digita(controle(*m, "edtcst_diferido"), QStringLiteral("102"));
            digita(controle(*m, "edtuf_diferido"), QStringLiteral("SP"));
            digita(controle(*m, "edtmensagem_diferido"), QStringLiteral("Sem diferimento"));
            d.dialogs.answerEnter();
            clica(controle(*m, "btnSalvar"));
            EXPECT_EQ(d.textos().value(0), QStringLiteral("Deseja realmente salvar?"));
            d.retrato(*m, "05-produto-icms");
            clica(controle(*m, "btnSair"));
        });
        clica(controle(w, "btnIcmsInterno"));
        EXPECT_TRUE(icms.feito);
        EXPECT_FALSE(controle<QComboBox>(w, "cbbIcmsInterno")->currentText().isEmpty()) << "the rate registered is chosen";
        d.retrato(w, "05-produto");
        d.dialogs.clear();
        // Saved, the product asks for its first stock row.
        QuandoAbrir estoque([](QWidget* m) { return porNome(m, "frmCad_Estoque"); }, [&](QWidget* m) {
            // A new database has no brand: the first one is registered from the "..." beside the list.
            QuandoAbrir marca([](QWidget* j) { return porNome(j, "frmCad_Marca"); }, [&](QWidget* j) {
                clica(controle(*j, "btnNovo"));
                digita(controle(*j, "edtmarca"), QStringLiteral("Crystal"));
                d.dialogs.answerEnter();
                clica(controle(*j, "btnSalvar"));
                clica(controle(*j, "btnSair"));
            });
            clica(controle(*m, "btnMarca"));
            EXPECT_TRUE(marca.feito);
            EXPECT_EQ(controle<QComboBox>(*m, "dblkcbbMarca")->currentText(), QStringLiteral("CRYSTAL"));
            substitui(controle(*m, "dbedtPRECO_CUSTO"), QStringLiteral("1,25"));

            substitui(controle(*m, "dbedtPRECO_VAREJO"), QStringLiteral("2,50"));

            substitui(controle(*m, "dbedtPRECO_ATACADO"), QStringLiteral("2,50"));
            substitui(controle(*m, "dbedtESTOQUE"), QStringLiteral("24"));
            digita(controle(*m, "edtCodigo_Barras"), QStringLiteral("7891000100103"));
            d.retrato(*m, "05-produto-estoque");
            d.dialogs.answerEnter();
            clica(controle(*m, "btnSalvar"));
            EXPECT_EQ(d.textos().value(d.textos().size() - 1), QStringLiteral("Deseja realmente salvar?"))
                << d.textos().join(u'|').toStdString();
            EXPECT_FALSE(m->isVisible()) << "saved, the sheet closes";
        });
        d.dialogs.answerEnter();
        clica(controle(w, "btnSalvar"));
        EXPECT_TRUE(estoque.feito);
        auto* grade = controle<platform::ui::DbGrid>(w, "grdEstoque");
        ASSERT_EQ(grade->model()->rowCount(), 1);
        EXPECT_EQ(celula(grade, 0, 0).trimmed(), QStringLiteral("CRYSTAL"));
        EXPECT_EQ(celula(grade, 0, 2), QStringLiteral("24,000"));
        EXPECT_EQ(celula(grade, 0, 5), QStringLiteral("1,250")) << "the cost with its decimals";
        EXPECT_EQ(celula(grade, 0, 7), QStringLiteral("2,500")) << "the price with its decimals";
    });
    EXPECT_EQ(d.textos(), (QStringList {QStringLiteral("Deseja realmente salvar?"), QStringLiteral("Deseja realmente salvar?"),
                                        QStringLiteral("Deseja realmente salvar?")}));
    EXPECT_EQ(d.valor(QStringLiteral("select concat_ws('|', p.codigo_produto, p.descricao, trim(p.tabela_sit_tributaria), p.ncm,"
                                     " u.abreviatura, i.aliquota::numeric(5, 2), trim(m.marca), e.preco_custo::numeric(12, 2),"
                                     " e.preco_varejo::numeric(12, 2), e.estoque::numeric(12, 0))"
                                     " from produtos p join unidadeprod u on u.codigo = p.unidade_saida"
                                     " join icminterno i on i.codigo = p.tabela_icm join estoque e on e.codigo = p.id_produto"
                                     " join marca m on m.codigo = e.codigo_marca")),
              QStringLiteral("1|AGUA COM GAS 500ML|102|22021000|UN|0.00|CRYSTAL|1.25|2.50|24"));
    EXPECT_EQ(d.valor(QStringLiteral("select count(*) from estoque_movimentacao where qtde = 24")), QStringLiteral("1"))
        << "the morning's count posted as a stock movement";
}

// The second product as a person enters it: its prices and the morning's count typed first, then its brand, a new
// one, registered from the "..." beside the brand list (which leaves the cursor in the count), and "Salvar": the
// count typed is the one kept.
void segundoProduto(Dia& d)
{
    d.menu("Produtos2", [&](QDialog& w) {
        clica(controle(w, "btnNovo"));
        EXPECT_EQ(controle<QLineEdit>(w, "edtCodigo")->text(), QStringLiteral("2")) << "the automatic code";
        digita(controle(w, "edtDescricao"), QStringLiteral("Suco de uva 1l"));
        escolheDigitando(controle(w, "cbbCST"), QStringLiteral("102"));
        escolheDigitando(controle(w, "cbbNCM"), QStringLiteral("22021000"));
        EXPECT_FALSE(controle<QComboBox>(w, "cbbIcmsInterno")->currentText().isEmpty()) << "the shop's rate of 0 comes chosen";
        d.dialogs.clear();
        QuandoAbrir estoque([](QWidget* m) { return porNome(m, "frmCad_Estoque"); }, [&](QWidget* m) {
            substitui(controle(*m, "dbedtPRECO_CUSTO"), QStringLiteral("4,00"));
            substitui(controle(*m, "dbedtPRECO_VAREJO"), QStringLiteral("7,90"));
            substitui(controle(*m, "dbedtPRECO_ATACADO"), QStringLiteral("7,50"));
            substitui(controle(*m, "dbedtESTOQUE"), QStringLiteral("12"));
            QuandoAbrir marca([](QWidget* j) { return porNome(j, "frmCad_Marca"); }, [&](QWidget* j) {
                clica(controle(*j, "btnNovo"));
                digita(controle(*j, "edtmarca"), QStringLiteral("Aurora"));
                d.dialogs.answerEnter();
                clica(controle(*j, "btnSalvar"));
                clica(controle(*j, "btnSair"));
            });
            clica(controle(*m, "btnMarca"));
            EXPECT_TRUE(marca.feito);
            EXPECT_EQ(controle<QComboBox>(*m, "dblkcbbMarca")->currentText(), QStringLiteral("AURORA"));
            d.retrato(*m, "05-produto2-estoque");
            d.dialogs.answerEnter();
            clica(controle(*m, "btnSalvar"));
            EXPECT_FALSE(m->isVisible()) << "saved, the sheet closes: " << d.textos().join(u'|').toStdString();
        });
        d.dialogs.answerEnter();
        clica(controle(w, "btnSalvar"));
        EXPECT_TRUE(estoque.feito);
        auto* grade = controle<platform::ui::DbGrid>(w, "grdEstoque");
        ASSERT_EQ(grade->model()->rowCount(), 1);
        EXPECT_EQ(celula(grade, 0, 2), QStringLiteral("12,000")) << "the count typed before the brand";
        d.retrato(w, "05-produto2");
    });
    EXPECT_EQ(d.valor(QStringLiteral("select concat_ws('|', trim(m.marca), e.estoque::numeric(12, 0), e.preco_varejo::numeric(12, 2))"
                                     " from estoque e join produtos p on p.id_produto = e.codigo"
                                     " join marca m on m.codigo = e.codigo_marca where p.codigo_produto = '2'")),
              QStringLiteral("AURORA|12|7.90"));
}

// The cash register opened with the operator's password and no change.
void caixa(Dia& d)
{
    d.menu("Lanamentos2", [&](QDialog& w) {
        QuandoAbrir abertura([](QWidget* m) { return porTitulo(m, "Abertura de Caixa"); }, [&](QWidget* m) {
            const auto caixas = m->findChildren<QLineEdit*>();
            ASSERT_GE(caixas.size(), 2);
            digita(caixas.at(0), QString::fromLatin1(kSenha));
            EXPECT_EQ(caixas.at(1)->text(), QStringLiteral("0,00"));
            d.retrato(*m, "06-caixa-abertura");
            clica(botao(*m, QStringLiteral("Confirma")));
        });
        clica(botao(w, QStringLiteral("Abertura")));
        EXPECT_TRUE(abertura.feito);
        d.retrato(w, "06-caixa");
    });
    EXPECT_TRUE(d.textos().isEmpty()) << d.textos().join(u'|').toStdString();
    EXPECT_EQ(d.valor(QStringLiteral("select count(*) from caixa where id_usuario = 1 and hora_abertura is not null"
                                     " and hora_fechamento is null and num_pedido is null")),
              QStringLiteral("1"));
}

// The counter order: "Novo", the product found by its name in the look-up, four of it, and "Gravar".
void pedido(Dia& d)
{
    d.menu("Balco1", [&](QDialog& w) {
        clica(botao(w, QStringLiteral("Novo")));
        auto* tela = dynamic_cast<sales::ui::TfrmTela_Atendimento*>(&w);
        ASSERT_NE(tela, nullptr);
        QComboBox* clientes = tela->cbbCliente;
        EXPECT_EQ(clientes->currentText(), QStringLiteral("CONSUMIDOR")) << "the company's default customer";
        escolheNaLista(clientes, QStringLiteral("MARIA DA SILVA"));
        QuandoAbrir consulta([](QWidget* m) { return porNome(m, "frmConsulta_Produtos"); }, [&](QWidget* m) {
            digita(controle(*m, "edtPesquisa"), QStringLiteral("agua"));
            tecla(controle(*m, "edtPesquisa"), Qt::Key_Return);
            auto* grade = m->findChild<platform::ui::DbGrid*>(QStringLiteral("dbgrdProdutos"));
            ASSERT_NE(grade, nullptr);
            ASSERT_EQ(grade->model()->rowCount(), 1);
            d.retrato(*m, "07-pedido-consulta");
            clica(controle(*m, "btnSelecionar"));
        });
        QuandoAbrir quantidade([](QWidget* m) { return porNome(m, "frmPedido_Add_Produto_Qtd"); }, [&](QWidget* m) {
            auto* janela = dynamic_cast<sales::ui::TfrmPedido_Add_Produto_Qtd*>(m);
            ASSERT_NE(janela, nullptr);
            substitui(janela->edtQtde, QStringLiteral("4"));
            clica(botao(*m, QStringLiteral("Adicionar")));
        });
        clica(controle(w, "btnProduto"));
        EXPECT_TRUE(consulta.feito);
        EXPECT_TRUE(quantidade.feito);
        // The Markup page keeps the window, and "Gravar", on the screen.
        aba(tela->pgcFicha, QStringLiteral("Markup"));
        d.retrato(w, "07-pedido-markup");
        aba(tela->pgcFicha, QStringLiteral("Pedido"));
        d.retrato(w, "07-pedido");
        QuandoAbrir grava([](QWidget* m) { return porNome(m, "frmGrava_Pedido"); },
                          [&](QWidget* m) { clica(botao(*m, QStringLiteral("Grava"))); });
        clica(botao(w, QStringLiteral("Gravar")));
        EXPECT_TRUE(grava.feito) << d.textos().join(u'|').toStdString();
    });
    EXPECT_EQ(d.valor(QStringLiteral("select concat_ws('|', trim(p.situacao), p.total_liquido, v.nome, c.nome,"
                                     " i.quantidade::numeric(9, 0)) from pedidos p join vendedores v on v.codigo = p.codigo_vendedor"
                                     " join clientes c on c.id_cliente = p.codigo_cliente"
                                     " join itens_pedido i on i.num_pedido = p.num_pedido")),
              QStringLiteral("ATENDIDO|10.00|ADMIN|MARIA DA SILVA|4"));
}

// The cash desk takes the order by its number, in cash with change.
void recebimento(Dia& d)
{
    const QString numero = d.valor(QStringLiteral("select max(num_pedido) from pedidos"));
    d.menu("Lanamentos2", [&](QDialog& w) {
        auto* pedido = w.findChildren<QLineEdit*>().value(0);
        digita(pedido, numero);
        tecla(pedido, Qt::Key_Return);
        auto* modalidade = w.findChild<QComboBox*>();
        ASSERT_NE(modalidade, nullptr);
        EXPECT_EQ(modalidade->currentText(), QStringLiteral("DINHEIRO")) << "the order's payment method";
        QLineEdit* valor = nullptr;
        for (QLineEdit* e : w.findChildren<QLineEdit*>())
            if (e->maxLength() == 8)
                valor = e;
        ASSERT_NE(valor, nullptr);
        EXPECT_EQ(valor->text(), QStringLiteral("10.00").replace(u'.', u','));
        substitui(valor, QStringLiteral("20"));
        QuandoAbrir grava([](QWidget* m) { return porTitulo(m, "Gravar Caixa"); },
                          [&](QWidget* m) {
                              EXPECT_EQ(modalidade->currentText(), QStringLiteral("DINHEIRO")) << "the method paid stays in view";
                              d.retrato(*m, "08-caixa-grava");
                              clica(botao(*m, QStringLiteral("Gravar")));
                          });
        clica(botao(w, QStringLiteral("Adicionar")));
        EXPECT_TRUE(grava.feito);
    });
    EXPECT_EQ(d.valor(QStringLiteral("select concat_ws('|', c.num_pedido, c.troco, m.valor) from caixa c"
                                     " join caixa_modalidades m on m.id_caixa = c.id_caixa where c.num_pedido is not null")),
              numero + QStringLiteral("|10.00|20.00"));
}

// The row of the table grid whose column `coluna` shows `texto` clicked.
void clicaLinha(QTableWidget* grade, int coluna, const QString& texto)
{
    ASSERT_NE(grade, nullptr);
    for (int r = 0; r < grade->rowCount(); ++r) {
        if (!grade->item(r, coluna) || grade->item(r, coluna)->text().trimmed() != texto)
            continue;
        const QRect onde = grade->visualItemRect(grade->item(r, coluna));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, onde.center());
        ASSERT_EQ(grade->currentRow(), r);
        return;
    }
    FAIL() << "no row " << texto.toStdString() << " in " << grade->objectName().toStdString();
}

// The counter order's NF-e on the invoice screen: the order added under "Agrupar pedidos" after picking it in
// "Consulta Pedidos", saved with its items and values shown, then "NF-e" and "Transmitir" to the local tax
// authority, which authorises it; the document sent is valid against the official schema.
void nfe(Dia& d)
{
    d.sefaz.responder(QStringLiteral("NfeAutorizacao"), [](const fiscal::nfe::testing::PedidoSefaz& p) {
        return fiscal::nfe::testing::FakeSefaz::retEnviNFe(
            104, QStringLiteral("Lote processado"),
            fiscal::nfe::testing::FakeSefaz::protNFe(p.chavesNFe().value(0), 100, QStringLiteral("Autorizado o uso da NF-e"),
                                                     QStringLiteral("135260000012345"), p.valor(QStringLiteral("DigestValue"))));
    });
    QStringList danfes;
    d.componentes.danfe->Saida().previsualizar = [&danfes](platform::report::ReportDocument&, const QString& t) { danfes << t; };
    const QString numero = d.valor(QStringLiteral("select max(num_pedido) from pedidos"));

    d.menu("ProdutosNFe1", [&](QDialog& w) {
        // A new invoice cancelled before anything was taken is simply dropped.
        clica(controle(w, "btnNovo"));
        EXPECT_TRUE(controle<QLineEdit>(w, "edtMarca")->text().isEmpty()) << "no brand of volumes is made up";
        d.dialogs.answer(DialogButton::Ok);
        clica(controle(w, "btnCancelar"));
        EXPECT_EQ(d.textos(), QStringList {QStringLiteral("Deseja realmente cancelar?")});
        d.dialogs.clear();

        clica(controle(w, "btnNovo"));
        QuandoAbrir consulta([](QWidget* m) { return porNome(m, "frmConsulta_Pedidos"); }, [&](QWidget* m) {
            auto* grade = dynamic_cast<sales::telefone::ui::TfrmConsulta_Pedidos*>(m)->grdPedidos;
            clicaLinha(grade, 0, numero);
            d.retrato(*m, "09-nfe-consulta-pedidos");
            clica(botao(*m, QStringLiteral("Selecionar")));
        });
        clica(controle(w, "btnPesquisaAgrupar"));
        EXPECT_TRUE(consulta.feito);
        EXPECT_EQ(controle<QLineEdit>(w, "edtAgrupar")->text(), numero);
        clica(controle(w, "btnAdicionarPedido"));
        EXPECT_EQ(controle<QLineEdit>(w, "edtCliente")->text(), QStringLiteral("MARIA DA SILVA"));
        auto* pedidos = controle<platform::ui::DbGrid>(w, "grdPedidos");
        ASSERT_EQ(pedidos->model()->rowCount(), 1);
        EXPECT_EQ(celula(pedidos, 0, 0), numero);
        EXPECT_EQ(celula(pedidos, 0, 9), QStringLiteral("10,00")) << "money with its decimals";
        for (const QString& t : titulos(pedidos))
            EXPECT_GE(pedidos->horizontalHeader()->sectionSize(titulos(pedidos).indexOf(t)),
                      pedidos->horizontalHeader()->fontMetrics().horizontalAdvance(t))
                << t.toStdString() << " is cut";
        d.retrato(w, "09-nfe");
        d.dialogs.answerEnter();
        clica(controle(w, "btnGravar"));
        EXPECT_EQ(d.textos().value(0), QStringLiteral("Deseja realmente gravar?"));
        // Saved: its items and values are there to see.
        aba(controle<QTabWidget>(w, "pgcCadastro"), QStringLiteral("Itens"));
        auto* itens = controle<platform::ui::DbGrid>(w, "grdItens");
        ASSERT_EQ(itens->model()->rowCount(), 1);
        const QStringList colunas = titulos(itens);
        EXPECT_EQ(colunas.mid(0, 7), (QStringList {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Marca"),
                                                   QStringLiteral("NCM"), QStringLiteral("CFOP"), QStringLiteral("Vl. Unitário"),
                                                   QStringLiteral("Qtde")}));
        EXPECT_EQ(celula(itens, 0, colunas.indexOf(QStringLiteral("CFOP"))), QStringLiteral("5102"));
        EXPECT_EQ(celula(itens, 0, colunas.indexOf(QStringLiteral("Vl. Produtos"))), QStringLiteral("10,00"));
        d.retrato(w, "09-nfe-itens");
        // Money with its cents on the "Valores" page.
        aba(controle<QTabWidget>(w, "pgcCadastro"), QStringLiteral("Valores"));
        EXPECT_EQ(controle<QLineEdit>(w, "edt_vnf")->text(), QStringLiteral("10,00"));
        EXPECT_EQ(controle<QLineEdit>(w, "edt_vprod")->text(), QStringLiteral("10,00"));
        aba(controle<QTabWidget>(w, "pgcCadastro"), QStringLiteral("NF Saída"));

        d.dialogs.clear();
        d.dialogs.answerEnter();   // recalculated from the order
        QuandoAbrir transmissao([](QWidget* m) { return porNome(m, "frmGera_NFe"); }, [&](QWidget* m) {
            d.retrato(*m, "09-nfe-transmissao");
            clica(controle(*m, "btnTransmitir"));
        });
        clica(controle(w, "btnNFe"));
        EXPECT_TRUE(transmissao.feito) << d.textos().join(u'|').toStdString();
    });
    EXPECT_EQ(d.sefaz.pedidos(QStringLiteral("NfeAutorizacao")).size(), 1);
    EXPECT_EQ(d.valor(QStringLiteral("select concat_ws('|', e.status, e.cstat, n.natop, n.vnf) from nf_saida_envios e"
                                     " join nf_saida n on n.id_nf_saida = e.id_nf_saida")),
              QStringLiteral("AUTORIZADA|100|5102|10.00"));
    EXPECT_EQ(danfes.size(), 1) << "the DANFE is shown";
    // The document as authorised, against the official schema.
    const QString xml = d.valor(QStringLiteral("select xml from nf_saida_envios"));
    QFile arquivo(d.banco.dir.filePath(QStringLiteral("nfe-primeiro-dia.xml")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(xml.toUtf8());
    arquivo.close();
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"),
                  {QStringLiteral("--noout"), QStringLiteral("--schema"),
                   qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/schemas/nfe/PL_010_V1.30/procNFe_v4.00.xsd"),
                   arquivo.fileName()});
    ASSERT_TRUE(xmllint.waitForFinished(60000));
    EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().toStdString();
    EXPECT_TRUE(xml.contains(QLatin1String("<natOp>Venda de mercadoria adquirida ou recebida de terceiros</natOp>")))
        << "the operation's nature, from the movement type of its CFOP: "
        << xml.mid(xml.indexOf(QLatin1String("<natOp>")), 90).toStdString();
    EXPECT_TRUE(xml.contains(QLatin1String("<CFOP>5102</CFOP>")));
    // Made in homologation, as "Configurações Locais" shows its environment with no choice in conf.ini.
    EXPECT_TRUE(xml.contains(QLatin1String("<tpAmb>2</tpAmb>")));
    EXPECT_EQ(d.configuracao->indice(QStringLiteral("rgAmbiente_NFE")), 1) << "Homologação";
}

// A PDV sale in cash with no printer: the product by its own code, F11, the cash received and Enter; the
// receipt the shop has no printer for is kept as a PDF and the screen is free again; then the next sale by keys
// alone.
void pdv(Dia& d)
{
    d.menu("PDV2", [&](QDialog& w) {
        auto* tela = dynamic_cast<sales::pdv::ui::TfrmPDV*>(&w);
        ASSERT_NE(tela, nullptr) << d.textos().join(u'|').toStdString();
        EXPECT_EQ(tela->edtDescricao->text(), QStringLiteral("Caixa Livre"));
        EXPECT_EQ(tela->Label10->text(), QStringLiteral("ADMIN"));
        teclas(&w, QStringLiteral("1"));
        tecla(&w, Qt::Key_Return);
        EXPECT_EQ(tela->edtDescricao->text(), QStringLiteral("AGUA COM GAS 500ML")) << d.textos().join(u'|').toStdString();
        EXPECT_EQ(tela->edtTotal_Venda->text(), QStringLiteral("2,50"));
        ASSERT_EQ(tela->dbgrd1->rowCount(), 1);
        d.retrato(w, "10-pdv");
        d.dialogs.answerEnter();   // "Confirma o lançamento?"
        // No printer: the receipt kept as a PDF.
        d.dialogs.answer(DialogButton::Ok);
        QuandoAbrir fecha([](QWidget* m) { return dynamic_cast<sales::pdv::ui::TfrmPdv_Fecha_Venda*>(m) != nullptr; }, [&](QWidget* m) {
            auto* f = dynamic_cast<sales::pdv::ui::TfrmPdv_Fecha_Venda*>(m);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->edt1->text(), QStringLiteral("2,50"));
            EXPECT_EQ(f->dblkcbb3->currentText(), QStringLiteral("ADMIN")) << "the user's seller";
            escolheNaLista(f->dblkcbb2, QStringLiteral("DINHEIRO"));
            substitui(f->Edit5, QStringLiteral("5"));
            d.retrato(*m, "10-pdv-fechamento");
            tecla(f->Edit5, Qt::Key_Return);
            if (m->isVisible()) {
                ADD_FAILURE() << "the sale did not close: " << f->lblMsg->text().toStdString() << " | "
                              << d.textos().join(u'|').toStdString();
                f->reject();
            }
        });
        tecla(&w, Qt::Key_F11);
        EXPECT_TRUE(fecha.feito) << d.textos().join(u'|').toStdString();
        EXPECT_EQ(tela->edtDescricao->text(), QStringLiteral("Caixa Livre")) << d.textos().join(u'|').toStdString();
        EXPECT_EQ(tela->dbgrd1->rowCount(), 0);
        // The receipt goes to the documents folder of the settings, which the program's account writes.
        const QString documentos = d.banco.dir.filePath(QStringLiteral("dfe")) + QLatin1Char('/');
        EXPECT_TRUE(d.textos().value(d.textos().size() - 1).startsWith(QStringLiteral("Comprovante salvo em ") + documentos))
            << d.textos().join(u'|').toStdString();

        // The next customer by keys alone, into whatever holds the focus: the code and Enter, F11; in the closing, Tab
        // to the payment list, "D" for DINHEIRO, Tab to the amount (the sale's total) and Enter.
        d.dialogs.clear();
        d.dialogs.answerEnter();   // "Confirma o lançamento?"
        d.dialogs.answer(DialogButton::Ok);
        QuandoAbrir outra([](QWidget* m) { return dynamic_cast<sales::pdv::ui::TfrmPdv_Fecha_Venda*>(m) != nullptr; }, [&](QWidget* m) {
            auto* f = dynamic_cast<sales::pdv::ui::TfrmPdv_Fecha_Venda*>(m);
            ASSERT_NE(f, nullptr);
            tecla(Qt::Key_Tab);
            EXPECT_TRUE(temFoco(f->dblkcbb2)) << "Tab goes to " << (foco() ? foco()->objectName().toStdString() : "nothing");
            teclas(QStringLiteral("D"));
            EXPECT_EQ(f->dblkcbb2->currentText(), QStringLiteral("DINHEIRO"));
            tecla(Qt::Key_Tab);
            EXPECT_TRUE(temFoco(f->Edit5)) << "Tab goes to " << (foco() ? foco()->objectName().toStdString() : "nothing");
            EXPECT_EQ(f->Edit5->text(), QStringLiteral("2,50"));
            d.retrato(*m, "10-pdv-teclado-fechamento");
            tecla(Qt::Key_Return);
            if (m->isVisible()) {
                ADD_FAILURE() << "the sale did not close: " << f->lblMsg->text().toStdString() << " | "
                              << d.textos().join(u'|').toStdString();
                f->reject();
            }
        });
        QApplication::processEvents();
        teclas(QStringLiteral("1"));
        tecla(Qt::Key_Return);
        EXPECT_EQ(tela->edtDescricao->text(), QStringLiteral("AGUA COM GAS 500ML")) << "the keys reach the PDV after a sale";
        tecla(Qt::Key_F11);
        EXPECT_TRUE(outra.feito) << d.textos().join(u'|').toStdString();
        EXPECT_EQ(tela->edtDescricao->text(), QStringLiteral("Caixa Livre")) << d.textos().join(u'|').toStdString();
    });
    EXPECT_EQ(d.valor(QStringLiteral("select string_agg(concat_ws('|', p.total_liquido, v.nome, c.total_recebido, c.troco), ' '"
                                     " order by p.num_pedido) from pedidos p join vendedores v on v.codigo = p.codigo_vendedor"
                                     " join caixa c on c.num_pedido = p.num_pedido where p.origem = 'PDV'")),
              QStringLiteral("2.50|ADMIN|5.00|2.50 2.50|ADMIN|2.50"));
    EXPECT_EQ(d.valor(QStringLiteral("select e.estoque::numeric(12, 0) from estoque e join produtos p on p.id_produto = e.codigo"
                                                          " where p.codigo_produto = '1'")), QStringLiteral("18"))
        << "24 counted, 4 at the counter, 2 at the PDV";
}

// The supplier's payable: "Novo Título" with the company's title type, location and operation already chosen,
// the supplier and the expense account picked from their lists; then "Liquidação" pays it today.
void pagar(Dia& d)
{
    d.menu("ContasaPagar2", [&](QDialog& w) {
        QuandoAbrir novo([](QWidget* m) { return porNome(m, "frmContas_Pagar_Novo"); }, [&](QWidget* m) {
            EXPECT_EQ(controle<QComboBox>(*m, "dblkcbbTipo")->currentText(), QStringLiteral("CARTEIRA"));
            EXPECT_EQ(controle<QComboBox>(*m, "dblkcbbLocalizacao")->currentText(), QStringLiteral("CARTEIRA"));
            EXPECT_EQ(controle<QComboBox>(*m, "dblkcbbOperacao")->currentText(), QStringLiteral("SIMPLES"));
            // Saved without a supplier: the message names the field and the focus goes there.
            d.dialogs.clear();
            clica(controle(*m, "btnSalvar"));
            EXPECT_EQ(d.textos(), QStringList {QStringLiteral("Campo Fornecedor é obrigatório")});
            EXPECT_TRUE(temFoco(controle(*m, "dblkcbbFornecedor")));
            d.dialogs.clear();
            escolheNaLista(controle<QComboBox>(*m, "dblkcbbFornecedor"), QStringLiteral("DISTRIBUIDORA DE BEBIDAS LTDA"));
            digita(controle(*m, "edtTitulo"), QStringLiteral("NF 123"));
            substitui(controle(*m, "edtValor"), QStringLiteral("150,00"));
            escolheNaLista(controle<QComboBox>(*m, "dblkcbbPlano"), QStringLiteral("DESPESAS GERAIS"));
            d.retrato(*m, "11-pagar-novo");
            d.dialogs.answerEnter();
            clica(controle(*m, "btnSalvar"));
            EXPECT_EQ(d.textos(), QStringList {QStringLiteral("Deseja realmente incluir esses títulos?")});
        });
        clica(controle(w, "btnNovo"));
        EXPECT_TRUE(novo.feito);
        auto* grade = controle<QTableWidget>(w, "dbgrd1");
        ASSERT_EQ(grade->rowCount(), 1) << d.textos().join(u'|').toStdString();
        d.retrato(w, "11-pagar");
        d.dialogs.clear();
        QuandoAbrir liquidacao([](QWidget* m) { return porNome(m, "frmContas_Pagar_Liquidacao"); }, [&](QWidget* m) {
            EXPECT_EQ(controle<QLineEdit>(*m, "edtTotalTitulos")->text(), QStringLiteral("150,00"));
            EXPECT_EQ(controle<QLineEdit>(*m, "edtTotalLiquido")->text(), QStringLiteral("150,00"));
            d.retrato(*m, "11-pagar-liquidacao");
            d.dialogs.answerEnter();
            clica(controle(*m, "btnLiquidar"));
            EXPECT_EQ(d.textos(), QStringList {QStringLiteral("Deseja realmente liquidar esses títulos?")});
        });
        clica(controle(w, "btnLiquidacao"));
        EXPECT_TRUE(liquidacao.feito) << d.textos().join(u'|').toStdString();
        EXPECT_EQ(grade->rowCount(), 0) << "paid, it leaves the open titles";
    });
    // Paid on the shop's day (São Paulo), whatever day the machine running the test is on.
    EXPECT_EQ(d.valor(QStringLiteral("select concat_ws('|', p.titulo, f.razao_social, p.valor, p.valor_pago, p.data_pagamento = (now() at time zone 'America/Sao_Paulo')::date,"
                                     " trim(p.planocontadespesa)) from contas_pagar p join fornecedores f on f.codigo = p.id_fornecedor")),
              QStringLiteral("NF 123-001/001|DISTRIBUIDORA DE BEBIDAS LTDA|150.00|150.00|t|00001"));
}

// The preview exported as a PDF to `pdf`: "Exportar" opens its menu, where "PDF" is clicked once it shows, and the
// file's name typed into the box that asks for it.
void exportaPdf(QWidget& previa, const QString& pdf)
{
    QuandoAbrir arquivo([](QWidget* j) { return dynamic_cast<QFileDialog*>(j) != nullptr; }, [&](QWidget* j) {
        auto* nome = j->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(nome, nullptr);
        substitui(nome, pdf);
        tecla(nome, Qt::Key_Return);
    });
    bool escolhido = false;
    QTimer menuAberto;
    menuAberto.setInterval(0);
    QObject::connect(&menuAberto, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        menuAberto.stop();
        for (QAction* a : menu->actions())
            if (a->text() == QLatin1String("PDF")) {
                escolhido = true;
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
            }
    });
    menuAberto.start();
    clica(controle<QToolButton>(previa, "btnExportar"));
    QApplication::processEvents();
    EXPECT_TRUE(escolhido);
    EXPECT_TRUE(arquivo.feito);
}

// The text of a PDF written by the program, on one line; empty (and a failure) when there is no PDF.
QString textoDoPdf(const QString& pdf)
{
    QFile arquivo(pdf);
    if (!arquivo.open(QIODevice::ReadOnly) || arquivo.read(5) != QByteArray("%PDF-")) {
        ADD_FAILURE() << "no PDF written at " << pdf.toStdString();
        return {};
    }
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(texto.waitForFinished(60000));
    return QString::fromUtf8(texto.readAllStandardOutput()).simplified();
}

// The new receivable's value and note typed, and "Salvar" confirmed: the window closes with the title saved.
void salvaTitulo(Dia& d, QWidget& m, const QString& valor, const char* retrato)
{
    substitui(controle(m, "edtValor"), valor);
    digita(controle(m, "mmoObs"), QStringLiteral("Venda a prazo"));
    if (retrato)
        d.retrato(m, retrato);
    d.dialogs.answerEnter();
    clica(controle(m, "btnSalvar"));
    if (m.isVisible()) {
        ADD_FAILURE() << "not saved: " << (d.textos() + d.erros).join(u'|').toStdString();
        m.close();
    }
}

// The boleto window of the customer's receivable, opened with "Boleto" on the receivables list: the bank picked from
// its list (none: its list as it opens) and "Gerar"; `previa` is whether the boleto was shown.
void geraBoleto(Dia& d, const char* banco, bool& previa, const char* retrato, const std::function<void(QWidget&)>& naPrevia = {},
                const char* titulo = "")
{
    previa = false;
    d.menu("ContasaReceber2", [&](QDialog& w) {
        auto* grade = controle<platform::ui::DbGrid>(w, "grdContas");
        ASSERT_GE(grade->model()->rowCount(), 1);
        // The title's row clicked, where the list holds more than one.
        if (*titulo) {
            int linha = -1;
            for (int r = 0; r < grade->model()->rowCount() && linha < 0; ++r)
                for (int c = 0; c < grade->model()->columnCount(); ++c)
                    if (celula(grade, r, c) == QString::fromUtf8(titulo))
                        linha = r;
            ASSERT_GE(linha, 0) << titulo << " is not in the list";
            const QModelIndex m = grade->model()->index(linha, 0);
            grade->scrollTo(m);
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(m).center());
            QApplication::processEvents();
            ASSERT_EQ(grade->currentIndex().row(), linha);
        }
        QuandoAbrir boleto([](QWidget* m) { return porNome(m, "frmContas_Receber_boleto"); }, [&](QWidget* m) {
            auto* lista = controle<QComboBox>(*m, "cmbBanco");
            if (*banco)
                escolheNaLista(lista, QString::fromUtf8(banco));
            d.retrato(*m, retrato);
            QuandoAbrir mostra([](QWidget* j) { return dynamic_cast<platform::report::ReportPreview*>(j) != nullptr; },
                               [&](QWidget* j) {
                                   previa = true;
                                   d.retrato(*j, "12-receber-boleto-previa");
                                   if (naPrevia)
                                       naPrevia(*j);
                                   j->close();
                               });
            clica(controle(*m, "btnGerar"));
            // Left by its close box when it stays.
            if (m->isVisible())
                m->close();
        });
        clica(controle(w, "btnBoleto"));
        EXPECT_TRUE(boleto.feito) << d.textos().join(u'|').toStdString();
    });
}

// The customer's receivable with a boleto, as the shop's first one goes: the title first; "Boleto" before any bank
// account is registered says where they are; the account at Banco do Brasil registered ("Cadastros" > "Bancos", the
// bank picked from the public list by its code) without its "Convênio": "Gerar" is refused and the title stays as it
// was; the "Convênio" typed into the account, and the boleto is made and shown; then the remittance file of
// "Cobrança Bancária" > "Remessa/Manutenção", with the boleto unticked by the space bar (no file: nothing ticked)
// and ticked again with a click.
void receber(Dia& d)
{
    const QString titulo = QStringLiteral("select concat_ws('|', coalesce(nullif(trim(boleto), ''), '-'), coalesce(nullif(numero_no_banco, ''), '-'),"
                                          " coalesce(id_banco::text, '-')) from contas_receber where titulo like 'A1%'");
    d.menu("ContasaReceber2", [&](QDialog& w) {
        QuandoAbrir novo([](QWidget* m) { return porNome(m, "frmContas_Receber_Novo"); }, [&](QWidget* m) {
            escolheNaLista(controle<QComboBox>(*m, "dblkcbbCliente"), QStringLiteral("MARIA DA SILVA"));
            digita(controle(*m, "edtTitulo"), QStringLiteral("A1"));
            clica(controle(*m, "btnSalvar"));
            EXPECT_EQ(d.textos(), QStringList {QStringLiteral("Campo valor é obrigatório")});
            d.dialogs.clear();
            salvaTitulo(d, *m, QStringLiteral("80,00"), "12-receber-novo");
        });
        clica(controle(w, "btnNovo"));
        EXPECT_TRUE(novo.feito);
        auto* grade = controle<platform::ui::DbGrid>(w, "grdContas");
        ASSERT_GE(grade->model()->rowCount(), 1) << d.textos().join(u'|').toStdString();
        d.retrato(w, "12-receber");
    });
    const QString semBancos = QStringLiteral("Nenhum banco cadastrado. Cadastre a conta do banco em \"Arquivos\" > \"Cadastros\" > \"Bancos\".");

    // No bank account yet: the empty list and "Gerar" say where accounts are registered; the title is untouched.
    bool previa = false;
    d.dialogs.clear();
    geraBoleto(d, "", previa, "12-receber-boleto-sem-banco");
    EXPECT_FALSE(previa);
    EXPECT_EQ(d.textos(), QStringList {semBancos});
    EXPECT_EQ(d.valor(titulo), QStringLiteral("-|-|-"));

    d.dialogs.clear();
    d.menu("Bancos1", [&](QDialog& w) {
        clica(controle(w, "btnNovo"));
        digita(controle(w, "edtbanco"), QStringLiteral("Banco do Brasil"));
        aba(controle<QTabWidget>(w, "pgcBanco"), QStringLiteral("Boleto"));
        escolheDigitando(controle(w, "cbxcod_banco"), QStringLiteral("001"));
        const std::pair<const char*, const char*> campos[] = {
            {"edtagencia", "1234"}, {"edtagencia_digito", "3"}, {"edtconta", "56789"}, {"edtconta_digito", "0"},
            {"edtcedente", "56789"}, {"edtcarteira", "17"},     {"edtespecie_dcto", "DM"},
        };
        for (const auto& [nome, texto] : campos)
            digita(controle(w, nome), QString::fromUtf8(texto));
        escolheNaLista(controle<QComboBox>(w, "cbxtipo_boleto"), QStringLiteral("CNAB_400"));
        // The boleto options in words, not the names the boleto code reads.
        for (QComboBox* c : w.findChildren<QComboBox*>())
            for (int i = 0; i < c->count(); ++i)
                EXPECT_FALSE(QRegularExpression(QStringLiteral("^(tb|tc|tct|http)[A-Z]")).match(c->itemText(i)).hasMatch())
                    << c->objectName().toStdString() << ": " << c->itemText(i).toStdString();
        escolheNaLista(controle<QComboBox>(w, "cbxtipo_carteira"), QStringLiteral("Registrada"));
        escolheNaLista(controle<QComboBox>(w, "cbxtipo_distribuicao"), QStringLiteral("Banco distribui"));
        // The shop numbers its boletos, so the one made today is printed at once.
        escolheNaLista(controle<QComboBox>(w, "cbxresp_emissao"), QStringLiteral("Cliente emite"));
        d.retrato(w, "12-receber-banco");
        d.dialogs.answerEnter();
        clica(controle(w, "btnSalvar"));
        // Saved, the record shown again names its choices the same way.
        EXPECT_EQ(controle<QComboBox>(w, "cbxtipo_carteira")->currentText(), QStringLiteral("Registrada"));
    });
    EXPECT_EQ(d.valor(QStringLiteral("select concat_ws('|', banco, cod_banco, agencia, conta, tipo_boleto, tipo_carteira,"
                                     " tipo_distribuicao, coalesce(convenio, '')) from bancos")),
              QStringLiteral("BANCO DO BRASIL|001|1234|56789|CNAB_400|tctRegistrada|tbBancoDistribui|"))
        << d.textos().join(u'|').toStdString();

    // The account without its "Convênio": refused, and the title stays as it was.
    d.dialogs.clear();
    geraBoleto(d, "BANCO DO BRASIL", previa, "12-receber-boleto-sem-convenio");
    EXPECT_FALSE(previa);
    EXPECT_TRUE(d.textos().value(0).contains(QStringLiteral("Convênio"))) << d.textos().join(u'|').toStdString();
    EXPECT_EQ(d.valor(titulo), QStringLiteral("-|-|-"));

    // The "Convênio" typed into the account ("Modificar", the field, "Salvar"), and the boleto is made.
    d.dialogs.clear();
    d.menu("Bancos1", [&](QDialog& w) {
        clica(controle(w, "btnModificar"));
        aba(controle<QTabWidget>(w, "pgcBanco"), QStringLiteral("Boleto"));
        digita(controle(w, "edtconvenio"), QStringLiteral("1234567"));
        d.dialogs.answerEnter();
        clica(controle(w, "btnSalvar"));
    });
    EXPECT_EQ(d.valor(QStringLiteral("select convenio from bancos")), QStringLiteral("1234567")) << d.textos().join(u'|').toStdString();
    d.dialogs.clear();
    geraBoleto(d, "BANCO DO BRASIL", previa, "12-receber-boleto");
    EXPECT_TRUE(previa) << d.textos().join(u'|').toStdString();
    EXPECT_EQ(d.valor(QStringLiteral("select concat_ws('|', r.titulo, c.nome, r.valor, trim(r.boleto), r.numero_no_banco <> '',"
                                     " r.id_banco is not null) from contas_receber r join clientes c on c.id_cliente = r.id_cliente"
                                     " where r.titulo like 'A1%'")),
              QStringLiteral("A1-1|MARIA DA SILVA|80.00|GERADO|t|t"))
        << d.textos().join(u'|').toStdString();

    // The remittance: the boleto generated comes ticked; the space bar on its row unticks it, and the file has
    // nothing to take; a click on its tick takes it again, and "Gerar Arquivo" with the bank writes the file.
    d.dialogs.clear();
    d.menu("RemessaManuteno1", [&](QDialog& w) {
        clica(controle(w, "btnFiltrar"));
        auto* grade = controle<QTableWidget>(w, "grdBoletos");
        ASSERT_EQ(grade->rowCount(), 1) << d.textos().join(u'|').toStdString();
        EXPECT_EQ(grade->item(0, 0)->checkState(), Qt::Checked);
        clica(grade);
        tecla(grade, Qt::Key_Space);
        EXPECT_EQ(grade->item(0, 0)->checkState(), Qt::Unchecked) << "the space bar unticks the row";
        const auto remessa = [&](const char* retrato) {
            QuandoAbrir janela([](QWidget* m) { return porNome(m, "frmBoleto_Remessa"); }, [&](QWidget* m) {
                escolheNaLista(controle<QComboBox>(*m, "cmbBanco"), QStringLiteral("BANCO DO BRASIL"));
                d.retrato(*m, retrato);
                clica(controle(*m, "btnGerar"));
                if (m->isVisible())
                    m->close();
            });
            clica(controle(w, "btnGerarArquivo"));
            EXPECT_TRUE(janela.feito);
        };
        remessa("12-receber-remessa-nada");
        EXPECT_EQ(d.textos().value(0).left(31), QStringLiteral("Nenhum boleto para gerar remess")) << d.textos().join(u'|').toStdString();
        d.dialogs.clear();
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualItemRect(grade->item(0, 0)).center());
        QApplication::processEvents();
        EXPECT_EQ(grade->item(0, 0)->checkState(), Qt::Checked) << "a click on the tick takes the row again";
        d.retrato(w, "12-receber-remessa");
        remessa("12-receber-remessa-banco");
        ASSERT_EQ(d.textos().size(), 1) << d.textos().join(u'|').toStdString();
        // The message says where the file to send to the bank is.
        EXPECT_TRUE(d.textos()[0].startsWith(QStringLiteral("Arquivo gerado com sucesso\n")
                                             + QDir::toNativeSeparators(d.banco.dir.filePath(QStringLiteral("remessa/")))))
            << d.textos()[0].toStdString();
    });
    EXPECT_EQ(d.valor(QStringLiteral("select trim(boleto) from contas_receber where titulo like 'A1%'")), QStringLiteral("REMESSA"));
    const QStringList arquivos = QDir(d.banco.dir.filePath(QStringLiteral("remessa"))).entryList(QDir::Files);
    EXPECT_EQ(arquivos.size(), 1) << arquivos.join(u'|').toStdString();
}

// The shop's account moved to the bank's online registration (its API, here the bank's stand-in on 127.0.0.1), where
// the bank gives the nosso número: a new title's boleto made in "Gerar Boleto" is registered at once, ACEITO with the
// number the bank answered, and the boleto shown, exported as a PDF, carries the digitable line of that number.
void boletoNoBanco(Dia& d)
{
    const Prazo prazo(60000);
    using finance::boleto::testing::FakeBankApi;
    FakeBankApi api;
    api.rotaToken("/oauth/token");
    api.aceitarCliente(QStringLiteral("cli"), QStringLiteral("s3gr3d0"));
    // The bank keeps the title by the number it was sent under, and answers it.
    api.responder("POST", "/cobrancas/v2/boletos", [](const platform::net::testing::RecordedRequest& r) {
        const QByteArray numero = QJsonDocument::fromJson(r.body).object().value(QStringLiteral("numeroTituloCliente")).toString().toUtf8();
        return FakeBankApi::json(201, R"({"numero":")" + numero + R"(","linhaDigitavel":"registrada"})");
    });

    d.dialogs.clear();
    d.menu("Bancos1", [&](QDialog& w) {
        clica(controle(w, "btnModificar"));
        aba(controle<QTabWidget>(w, "pgcBanco"), QStringLiteral("Boleto"));
        escolheNaLista(controle<QComboBox>(w, "cbxtipo_boleto"), QStringLiteral("API"));
        escolheNaLista(controle<QComboBox>(w, "cbxambiente"), QStringLiteral("SANDBOX"));
        const std::pair<const char*, const char*> campos[] = {
            {"edtmodalidade", "19"}, {"edtapi_clientid", "cli"}, {"edtapi_clientsecret", "s3gr3d0"},
            {"edtapi_keyuser", "app-key"}, {"edtapi_scope", "cobrancas.boletos-requisicao"},
        };
        for (const auto& [nome, texto] : campos)
            digita(controle(w, nome), QString::fromUtf8(texto));
        d.retrato(w, "12-receber-banco-api");
        d.dialogs.answerEnter();
        clica(controle(w, "btnSalvar"));
    });
    ASSERT_EQ(d.valor(QStringLiteral("select concat_ws('|', tipo_boleto, ambiente, api_clientid) from bancos")), QStringLiteral("API|SANDBOX|cli"))
        << (d.textos() + d.erros).join(u'|').toStdString();

    d.dialogs.clear();
    d.menu("ContasaReceber2", [&](QDialog& w) {
        QuandoAbrir novo([](QWidget* m) { return porNome(m, "frmContas_Receber_Novo"); }, [&](QWidget* m) {
            escolheNaLista(controle<QComboBox>(*m, "dblkcbbCliente"), QStringLiteral("MARIA DA SILVA"));
            digita(controle(*m, "edtTitulo"), QStringLiteral("A2"));
            salvaTitulo(d, *m, QStringLiteral("120,50"), nullptr);
        });
        clica(controle(w, "btnNovo"));
        EXPECT_TRUE(novo.feito);
    });

    const QString pdf = d.banco.dir.filePath(QStringLiteral("boleto-no-banco.pdf"));
    bool previa = false;
    d.dialogs.clear();
    geraBoleto(d, "BANCO DO BRASIL", previa, "12-receber-boleto-api", [&](QWidget& j) { exportaPdf(j, pdf); }, "A2-1");
    EXPECT_TRUE(previa) << (d.textos() + d.erros).join(u'|').toStdString();
    ASSERT_EQ(api.pedidos("POST", "/cobrancas/v2/boletos").size(), 1);
    const QString numero = d.valor(QStringLiteral("select e.id_no_banco from boletos_envios e join contas_receber r"
                                                  " on r.id_contas_receber = e.id_contas_receber where r.titulo like 'A2%'"));
    EXPECT_EQ(numero.size(), 20) << numero.toStdString();
    EXPECT_EQ(d.valor(QStringLiteral("select concat_ws('|', trim(boleto), valor) from contas_receber where titulo like 'A2%'")),
              QStringLiteral("ACEITO|120.50"));
    // The printed line: bank, currency, then the free field (six zeros, the 17-digit number the bank keeps, the
    // wallet) spread over the first three groups, each with its check digit, and the value last.
    const QString texto = textoDoPdf(pdf);
    const QRegularExpressionMatch linha = QRegularExpression(QStringLiteral(
        R"((\d{5})\.(\d{5}) (\d{5})\.(\d{6}) (\d{5})\.(\d{6}) (\d) (\d{14}))")).match(texto);
    ASSERT_TRUE(linha.hasMatch()) << texto.toStdString();
    const QString grupos = linha.captured(1) + linha.captured(2) + linha.captured(3) + linha.captured(4) + linha.captured(5)
                           + linha.captured(6);
    const QString livre = grupos.mid(4, 5) + grupos.mid(10, 10) + grupos.mid(21, 10);
    EXPECT_EQ(grupos.left(4), QStringLiteral("0019"));
    EXPECT_EQ(livre, QStringLiteral("000000") + numero.right(17) + QStringLiteral("17")) << linha.captured(0).toStdString();
    EXPECT_EQ(linha.captured(8).right(10), QStringLiteral("0000012050"));
}

// The supplier's NF-e of the day's water for the shop, as its file comes: signed with the supplier's own
// certificate (its CNPJ in the ICP-Brasil other name) under an authority the shop's conf.ini trusts.
QString notaDoFornecedor(Dia& d)
{
    namespace pki = platform::crypto::testing;
    using platform::crypto::XmlSignOptions;
    using platform::crypto::XmlSigner;
    const pki::TestCa ca(QStringLiteral("AC TESTE DO PRIMEIRO DIA"));
    pki::CertificateProfile perfil;
    perfil.subject = {{QStringLiteral("C"), QStringLiteral("BR")}, {QStringLiteral("O"), QStringLiteral("ICP-Brasil")},
                      {QStringLiteral("CN"), QStringLiteral("DISTRIBUIDORA DE BEBIDAS LTDA:11444777000161")}};
    perfil.extensions = {{QStringLiteral("subjectAltName"), QStringLiteral("otherName:2.16.76.1.3.3;UTF8:11444777000161")}};
    const pki::IssuedCertificate fornecedor = ca.issue(perfil);
    const QString raiz = d.banco.dir.filePath(QStringLiteral("autoridades.pem"));
    ca.writePem(raiz);
    {
        platform::IniFile ini(d.banco.dir.filePath(QStringLiteral("conf.ini")));
        ini.writeString(u"NFE", QString::fromLatin1(fiscal::kEntradaCertificadosConfiaveis), raiz);
        ini.save();
    }
    auto& lista = d.componentes.ZUDaNFe1->NotasFiscais();
    lista.Clear();
    auto& n = lista.Add();
    fiscal::nfe::testing::NormalComSTeIPI(n.NFe);
    n.NFe.Ide.tpAmb = fiscal::TZUDaTipoAmbiente::taHomologacao;
    n.NFe.Ide.nNF = 555;
    n.NFe.Emit.CNPJCPF = QStringLiteral("11444777000161");
    n.NFe.Emit.xNome = QStringLiteral("DISTRIBUIDORA DE BEBIDAS LTDA");
    n.NFe.Dest.CNPJCPF = QStringLiteral("11222333000181");
    n.NFe.Dest.xNome = kEmpresa.razaoSocial;
    // The supplier's own delivery: no carrier.
    n.NFe.Transp.Transporta = decltype(n.NFe.Transp.Transporta) {};
    // Two items: the shop's water, and a water the shop has not sold yet.
    n.NFe.Det.resize(2);
    auto& prod = n.NFe.Det[0].Prod;
    prod.cProd = QStringLiteral("AG500");
    prod.xProd = QStringLiteral("AGUA COM GAS 500ML");
    prod.NCM = QStringLiteral("22021000");
    prod.cEAN = prod.cEANTrib = QStringLiteral("SEM GTIN");
    auto& nova = n.NFe.Det[1].Prod;
    nova.cProd = QStringLiteral("AG1500");
    nova.xProd = QStringLiteral("AGUA SEM GAS 1,5L");
    nova.NCM = QStringLiteral("22011000");
    nova.cEAN = nova.cEANTrib = QStringLiteral("SEM GTIN");
    const QByteArray xml = n.GerarXML().toUtf8();
    lista.Clear();
    XmlSignOptions o;
    o.docElement = QStringLiteral("NFe");
    o.infElement = QStringLiteral("infNFe");
    const QString caminho = d.banco.dir.filePath(QStringLiteral("NF-fornecedor.xml"));
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(XmlSigner(fornecedor.certificate, fornecedor.key).sign(xml, o)) <= 0)
        throw std::runtime_error("the supplier's file was not written");
    return caminho;
}

// The supplier's invoice entered from its XML: "Entrada de NF" > "Novo", "XML Local", the path typed, "Ok"; its
// first item linked to the shop's product from the product look-up (Enter on "Código"); the second, a product the
// shop does not have yet, left unlinked: "Gravar" asks about it while the other windows wait, "Cadastrar" registers
// it (its tax classification from the "..." beside the list) and links it; the invoice goes into stock and payables.
void entrada(Dia& d)
{
    const QString caminho = notaDoFornecedor(d);
    const QString estoqueAntes = d.valor(QStringLiteral("select e.estoque::numeric(12, 0) from estoque e join produtos p on p.id_produto = e.codigo"
                                                          " where p.codigo_produto = '1'"));
    d.menu("EntradadeNF2", [&](QDialog& w) {
        QuandoAbrir novo([](QWidget* m) { return porNome(m, "frmNF_Entrada_Novo"); }, [&](QWidget* m) {
            clica(controle(*m, "rbXml_Local"));
            digita(controle(*m, "edtCaminho"), caminho);
            d.retrato(*m, "14-entrada-novo");
            clica(controle(*m, "btnOk"));
            if (m->isVisible()) {
                ADD_FAILURE() << "the file was refused: " << d.textos().join(u'|').toStdString();
                clica(controle(*m, "btnCancelar"));
            }
        });
        clica(botao(w, QStringLiteral("Novo")));
        ASSERT_TRUE(novo.feito);
        EXPECT_EQ(d.textos(), QStringList {}) << "a verified file from a registered supplier asks nothing";
        d.dialogs.clear();
        auto* itens = controle<QTableWidget>(w, "dbgItens");
        ASSERT_EQ(itens->rowCount(), 2);
        int codigo = -1;
        for (int c = 0; c < itens->columnCount(); ++c)
            if (itens->horizontalHeaderItem(c) && itens->horizontalHeaderItem(c)->text() == QStringLiteral("Código Produto"))
                codigo = c;
        ASSERT_GE(codigo, 0) << titulos(itens).join(u'|').toStdString();
        QuandoAbrir consulta([](QWidget* m) { return porNome(m, "frmConsulta_Produtos"); }, [&](QWidget* m) {
            substitui(controle(*m, "edtPesquisa"), QStringLiteral("agua"));
            tecla(controle(*m, "edtPesquisa"), Qt::Key_Return);
            clica(controle(*m, "btnSelecionar"));
        });
        clica(itens);
        QTest::mouseClick(itens->viewport(), Qt::LeftButton, {}, itens->visualItemRect(itens->item(0, codigo)).center());
        ASSERT_EQ(itens->currentColumn(), codigo);
        tecla(itens, Qt::Key_Return);
        EXPECT_TRUE(consulta.feito);
        EXPECT_EQ(itens->item(0, codigo)->text(), QStringLiteral("1")) << d.textos().join(u'|').toStdString();
        d.retrato(w, "14-entrada");
        // The unlinked item is asked about while the save keeps the other windows waiting: the question takes the
        // click, and the new product's sheet its keys and clicks.
        QuandoAbrir pergunta([](QWidget* m) { return porNome(m, "frmNF_Entrada_Confirma"); }, [&](QWidget* m) {
            EXPECT_EQ(controle<QLabel>(*m, "lblMensagem")->text(),
                      QStringLiteral("Produto AG1500 não vinculado no KIV, deseja cadastrar o produto?"));
            d.retrato(*m, "14-entrada-pergunta");
            clica(controle(*m, "btnCadastrar"));
        });
        // The new product's sheet opens once the question has closed.
        QuandoAbrir cadastro([](QWidget* j) { return porNome(j, "frmEstoque_Lancamento_Dcto_Cad_Prod"); }, [&](QWidget* j) {
                EXPECT_EQ(controle<QLineEdit>(*j, "edtDescricao")->text(), QStringLiteral("AGUA SEM GAS 1,5L"));
                escolheNaLista(controle<QComboBox>(*j, "cbbMarca"), QStringLiteral("CRYSTAL"));
                // A new database has no tax classification: the first one registered from the "..." beside the list.
                QuandoAbrir classificacao([](QWidget* k) { return k->findChild<QWidget*>(QStringLiteral("edtcclasstrib")) != nullptr; },
                                          [&](QWidget* k) {
                                              clica(controle(*k, "btnNovo"));
                                              substitui(controle(*k, "edtcclasstrib"), QStringLiteral("000001"));
                                              substitui(controle(*k, "edtdescricao"), QStringLiteral("Tributação integral"));
                                              d.dialogs.answerEnter();
                                              clica(controle(*k, "btnSalvar"));
                                              clica(controle(*k, "btnSair"));
                                          });
                clica(controle(*j, "btnCclasstrib"));
                EXPECT_TRUE(classificacao.feito);
                EXPECT_TRUE(controle<QComboBox>(*j, "cbbCclasstrib")->currentText().startsWith(QLatin1String("000001")))
                    << controle<QComboBox>(*j, "cbbCclasstrib")->currentText().toStdString();
                substitui(controle(*j, "edtPreco_Varejo"), QStringLiteral("3,90"));
                d.retrato(*j, "14-entrada-novo-produto");
                clica(controle(*j, "btnCadastrar"));
                if (j->isVisible()) {
                    ADD_FAILURE() << "the product was not registered: " << d.textos().join(u'|').toStdString();
                    j->close();
                }
            });
        d.dialogs.answerEnter();
        clica(botao(w, QStringLiteral("Gravar")));
        EXPECT_TRUE(pergunta.feito);
        EXPECT_TRUE(cadastro.feito);
        // The classification's save, then the stock entry, each answered with Enter.
        EXPECT_EQ(d.textos(), (QStringList {QStringLiteral("Deseja realmente salvar?"),
                                            QStringLiteral("Deseja dar entrada dessa nota no estoque.")}));
        EXPECT_FALSE(d.carregando.isVisible()) << "the busy overlay is gone";
    });
    EXPECT_EQ(d.valor(QStringLiteral("select concat_ws('|', f.razao_social, n.numero_nf, n.status) from nf_entrada n"
                                     " join fornecedores f on f.codigo = n.id_fornecedor")),
              QStringLiteral("DISTRIBUIDORA DE BEBIDAS LTDA|555|LIBERADA"));
    EXPECT_EQ(d.valor(QStringLiteral("select e.estoque::numeric(12, 0) - ") + estoqueAntes
                          + QStringLiteral(" from estoque e join produtos p on p.id_produto = e.codigo where p.codigo_produto = '1'")),
              QStringLiteral("2"));
    // The product registered from the question, linked, in stock with the invoice's quantity.
    EXPECT_EQ(d.valor(QStringLiteral("select concat_ws('|', p.descricao, trim(m.marca), e.estoque::numeric(12, 0), e.preco_varejo::numeric(12, 2),"
                                     " trim(p.cclasstrib), (select count(*) from nf_entrada_itens i where i.id_produto is null))"
                                     " from produtos p join estoque e on e.codigo = p.id_produto join marca m on m.codigo = e.codigo_marca"
                                     " where p.descricao like 'AGUA SEM GAS%'")),
              QStringLiteral("AGUA SEM GAS 1,5L|CRYSTAL|1|3.90|000001|0"));
    // The set-up leaves "Atualiza contas a pagar com NF entrada" to the company's payables defaults, so the
    // invoice's payable is made without the question the "PERGUNTA" setting brings: one title for the supplier's
    // one instalment, at its value.
    EXPECT_EQ(d.valor(QStringLiteral("select concat_ws('|', p.titulo, p.valor, n.vnf, p.status, trim(p.planocontadespesa))"
                                     " from contas_pagar p join nf_entrada n on n.id_nf_entrada = p.id_nf_entrada")),
              QStringLiteral("555001|413.95|413.95|NORMAL|00001"));
}


// A purchase order to the supplier: "Novo", saved first without a buyer (the message names the field and the focus
// goes there), then the buyer typed, the product found from the item grid by Enter, twelve of it, and "Gravar".
void compra(Dia& d)
{
    d.menu("OrdemdeCompra3", [&](QDialog& w) {
        auto* oc = dynamic_cast<purchasing::pedidos::ui::TfrmOrdem_Compra*>(&w);
        ASSERT_NE(oc, nullptr);
        clica(botao(w, QStringLiteral("Novo")));
        const QString numero = oc->edtNumero->text();
        EXPECT_FALSE(numero.isEmpty()) << "the new order's number shows";
        escolheNaLista(oc->dblkcbbFornecedor, QStringLiteral("DISTRIBUIDORA DE BEBIDAS LTDA"));
        clica(botao(w, QStringLiteral("Gravar")));
        EXPECT_EQ(d.textos(), QStringList {QStringLiteral("Campo Comprador é obrigatório")});
        EXPECT_TRUE(temFoco(oc->edtComprador));
        d.dialogs.clear();
        digita(oc->edtComprador, QStringLiteral("Admin"));
        QuandoAbrir consulta([](QWidget* m) { return porNome(m, "frmConsulta_Produtos"); }, [&](QWidget* m) {
            // The look-up keeps the last search: typed over.
            substitui(controle(*m, "edtPesquisa"), QStringLiteral("agua"));
            tecla(controle(*m, "edtPesquisa"), Qt::Key_Return);
            clica(controle(*m, "btnSelecionar"));
        });
        clica(oc->grdItens);
        tecla(oc->grdItens, Qt::Key_Return);
        EXPECT_TRUE(consulta.feito);
        ASSERT_EQ(oc->grdItens->rowCount(), 1) << d.textos().join(u'|').toStdString();
        // "Qtd Compra" clicked in the grid, which stands on "Código" when entered, and typed over.
        clica(oc->grdItens);
        EXPECT_EQ(oc->grdItens->currentColumn(), 1);
        QTest::mouseClick(oc->grdItens->viewport(), Qt::LeftButton, {}, oc->grdItens->visualItemRect(oc->grdItens->item(0, 5)).center());
        ASSERT_EQ(oc->grdItens->currentColumn(), 5);
        // F2 opens the cell for typing; what it holds is replaced.
        tecla(oc->grdItens, Qt::Key_F2);
        QWidget* editor = w.focusWidget();
        ASSERT_TRUE(editor && editor != oc->grdItens && oc->grdItens->isAncestorOf(editor)) << "the cell opens for typing";
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
        teclas(editor, QStringLiteral("12"));
        tecla(editor, Qt::Key_Return);
        // The cell takes what was typed once the key is handled.
        QApplication::processEvents();
        EXPECT_EQ(oc->grdItens->item(0, 5)->text(), QStringLiteral("12,000"));
        EXPECT_EQ(oc->grdItens->item(0, 9)->text(), QStringLiteral("15,00")) << "the line's total with its decimals";
        EXPECT_EQ(oc->edtTotalLiquido->text(), QStringLiteral("15,00"));
        d.retrato(w, "13-compra");
        d.dialogs.answerEnter();
        clica(botao(w, QStringLiteral("Gravar")));
        EXPECT_EQ(d.textos(), QStringList {QStringLiteral("Deseja realmente salvar?")});
        EXPECT_EQ(oc->edtNumero->text(), numero) << "the number shown is the one saved";
    });
    EXPECT_EQ(d.valor(QStringLiteral("select concat_ws('|', f.razao_social, o.comprador, o.total_liquido::numeric(12, 2)) from ordem_compra o"
                                     " join fornecedores f on f.codigo = o.id_fornecedor")),
              QStringLiteral("DISTRIBUIDORA DE BEBIDAS LTDA|ADMIN|15.00"));
}

// An auxiliary register: "Novo", each field typed over, "Salvar" answered with Enter; what was said.
QStringList registra(Dia& d, const char* item, std::initializer_list<std::pair<const char*, const char*>> campos, const char* retrato)
{
    d.dialogs.clear();
    d.menu(item, [&](QDialog& w) {
        clica(controle(w, "btnNovo"));
        for (const auto& [nome, texto] : campos)
            substitui(controle(w, nome), QString::fromUtf8(texto));
        d.retrato(w, retrato);
        d.dialogs.answerEnter();
        clica(controle(w, "btnSalvar"));
    });
    return d.textos();
}

// A service order of the day's customer, closed, and its NFS-e made on the service-invoice screen and sent to the
// national API, which authorises it. First the codes the note takes (municipal taxation code, service-list item,
// NBS, tax classification and taxation profile), the service and the customer's vehicle, each from its register.
void servico(Dia& d)
{
    // The town's service is the national API's fake, its pauses between answers not waited.
    auto& nfse = *d.componentes.nfse;
    d.servidorNfse.configurar(nfse, d.servidorNfse.tabelaNacional(3550308, QStringLiteral("São Paulo"), QStringLiteral("SP")));
    nfse.Aguardar = [](int) { return true; };
    const QStringList salvar {QStringLiteral("Deseja realmente salvar?")};
    EXPECT_EQ(registra(d, "CdigodeTributacaoMunicipal1",
                       {{"edtcodigo", "001"}, {"edtdescricao", "Manutenção de veículos"}, {"edtaliq_issqn", "2"},
                        {"edtimp_municipal", "2"}, {"edtimp_estadual", "0"}, {"edtimp_federal", "13,45"},
                        {"edtdia_vcto", "10"}, {"edtdelay_vcto", "0"}, {"edtcodigo_nacional", "140101"}},
                       "15-servico-codigo-municipal"),
              salvar);
    EXPECT_EQ(registra(d, "SubitemdaListadeServios1", {{"edtcodigo", "1401"}, {"edtdescricao", "Manutenção de veículos"}},
                       "15-servico-subitem"),
              salvar);
    EXPECT_EQ(registra(d, "NBS1", {{"edtcodigo", "120011000"}, {"edtdescricao", "Serviços de manutenção de veículos"}},
                       "15-servico-nbs"),
              salvar);
    // The tax classification "000001" was registered with the supplier's new product.
    EXPECT_EQ(registra(d, "ributaoNFSe1", {{"edtnome", "Serviços no município"}, {"edtissqn", "2"}}, "15-servico-tributacao"),
              salvar);
    EXPECT_EQ(d.valor(QStringLiteral("select concat_ws('|', (select count(*) from codigo_trib_mun), (select count(*) from"
                                     " item_lista_servico), (select count(*) from nbs), (select count(*) from cclasstribs),"
                                     " (select count(*) from trib_nfse))")),
              QStringLiteral("1|1|1|1|1"));

    // The service: a "Novo" given up first, which uses no code; the empty group list left with Tab says so and keeps
    // the cursor; its group registered from the "..." beside it, which does not leave the list and takes the group.
    d.dialogs.clear();
    d.menu("CadastrodeServios1", [&](QDialog& w) {
        clica(controle(w, "btnNovo"));
        d.dialogs.answer(platform::ui::DialogButton::Yes);
        clica(controle(w, "btnCancela"));
        EXPECT_EQ(d.textos(), QStringList {QStringLiteral("Deseja realmente cancelar?")});
        d.dialogs.clear();
        clica(controle(w, "btnNovo"));
        ASSERT_TRUE(temFoco(controle(w, "dblkcbbGrupo")));
        tecla(Qt::Key_Tab);
        EXPECT_EQ(d.textos(), QStringList {QStringLiteral("O campo grupos serviços não pode ser vazio")});
        EXPECT_TRUE(temFoco(controle(w, "dblkcbbGrupo")));
        d.dialogs.clear();
        QuandoAbrir grupo([](QWidget* m) { return porNome(m, "frmCad_grupos_servicos"); }, [&](QWidget* m) {
            clica(controle(*m, "btnNovo"));
            digita(controle(*m, "edtdescricao"), QStringLiteral("Mecânica"));
            d.dialogs.answerEnter();
            clica(controle(*m, "btnSalvar"));
            clica(controle(*m, "btnSair"));
        });
        clica(controle(w, "btn1"));
        EXPECT_TRUE(grupo.feito);
        EXPECT_EQ(d.textos(), QStringList {QStringLiteral("Deseja realmente salvar?")}) << "no alert of the empty list";
        EXPECT_EQ(controle<QComboBox>(w, "dblkcbbGrupo")->currentText(), QStringLiteral("MECÂNICA"));
        EXPECT_TRUE(temFoco(controle(w, "dblkcbbGrupo")));
        escolheNaLista(controle<QComboBox>(w, "dblkcbbGrupo"), QStringLiteral("MECÂNICA"));
        digita(controle(w, "dbedtDescricao"), QStringLiteral("Troca de óleo"));
        substitui(controle(w, "dbedtPreco"), QStringLiteral("120,00"));
        d.retrato(w, "15-servico-cadastro");
        d.dialogs.answerEnter();
        clica(controle(w, "btnSalvar"));
    });
    EXPECT_EQ(d.valor(QStringLiteral("select concat_ws('|', s.codigo, s.descricao, s.preco, g.descricao) from servicos s"
                                     " join grupos_servicos g on g.id_grupos_servicos = s.id_grupos_servicos")),
              QStringLiteral("1|TROCA DE ÓLEO|120.00|MECÂNICA"))
        << d.textos().join(u'|').toStdString();

    // The customer's car.
    d.dialogs.clear();
    d.menu("CadastrodeVeiculos1", [&](QDialog& w) {
        clica(controle(w, "btnNovo"));
        const std::pair<const char*, const char*> campos[] = {
            {"dbedtPlaca", "ABC1D23"}, {"dbedtModelo", "Onix"}, {"dbedtFabricante", "Chevrolet"}, {"dbedtCor", "Prata"},
            {"dbedtAno", "2020/2021"}};
        for (const auto& [nome, texto] : campos)
            digita(controle(w, nome), QString::fromUtf8(texto));
        escolheNaLista(controle<QComboBox>(w, "dblkcbbCliente"), QStringLiteral("MARIA DA SILVA"));
        // Saved without its fuel: the message names the field and the focus goes there.
        d.dialogs.clear();
        clica(controle(w, "btnSalvar"));
        EXPECT_EQ(d.textos(), QStringList {QStringLiteral("Campo Combustível é obrigatório")});
        EXPECT_TRUE(temFoco(controle(w, "dbcbbCombustivel")));
        escolheNaLista(controle<QComboBox>(w, "dbcbbCombustivel"), QStringLiteral("GASOLINA/ALCOOL"));
        d.retrato(w, "15-servico-veiculo");
        d.dialogs.clear();
        d.dialogs.answerEnter();
        clica(controle(w, "btnSalvar"));
    });
    EXPECT_EQ(d.valor(QStringLiteral("select concat_ws('|', v.placa, c.nome) from veiculos v join clientes c on c.id_cliente = v.id_cliente")),
              QStringLiteral("ABC1D23|MARIA DA SILVA"))
        << d.textos().join(u'|').toStdString();

    // The workshop's mechanic: "Cadastro de Técnicos", name and CPF typed, saved.
    d.dialogs.clear();
    d.menu("CadastrodeTcnicos1", [&](QDialog& w) {
        clica(controle(w, "btnNovo"));
        digita(controle(w, "dbedtNOME"), QStringLiteral("João Mecânico"));
        digita(controle(w, "dbedtCPF"), QStringLiteral("52998224725"));
        // The CEP the new database does not know opens the street search, left with "Cancelar"; the address typed.
        QuandoAbrir cep([](QWidget* m) { return porNome(m, "frmConsulta_CEP"); }, [&](QWidget* m) { m->close(); });
        digita(controle(w, "dbedtCEP"), QStringLiteral("01001000"));
        const std::pair<const char*, const char*> endereco[] = {{"dbedtENDERECO", "Rua das Flores"}, {"dbedtNUMERO", "12"},
                                                                 {"dbedtBAIRRO", "Centro"}, {"dbedtCIDADE", "São Paulo"}};
        for (const auto& [nome, texto] : endereco)
            digita(controle(w, nome), QString::fromUtf8(texto));
        escolheNaLista(controle<QComboBox>(w, "dbcbbUF"), QStringLiteral("SP"));
        digita(controle(w, "dbdtADMISSAO"), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        d.retrato(w, "15-servico-tecnico");
        d.dialogs.clear();
        d.dialogs.answerEnter();
        clica(controle(w, "btnSalvar"));
    });
    EXPECT_EQ(d.valor(QStringLiteral("select concat_ws('|', nome, cpf, ativo) from tecnicos")),
              QStringLiteral("JOÃO MECÂNICO|52998224725|SIM"))
        << d.textos().join(u'|').toStdString();

    // The order: the customer, her car, the consultant; the service from the grid by Enter, its mechanic picked in
    // the line's list; saved, then closed.
    d.dialogs.clear();
    QString os;
    d.menu("ManutenodeOS1", [&](QDialog& w) {
        clica(controle(w, "btnNovo"));
        escolheNaLista(controle<QComboBox>(w, "dblkcbbid_cliente"), QStringLiteral("MARIA DA SILVA"));
        tecla(controle(w, "dblkcbbid_cliente"), Qt::Key_Tab);
        escolheNaLista(controle<QComboBox>(w, "dblkcbbPlaca"), QStringLiteral("ABC1D23"));
        EXPECT_EQ(controle<QLineEdit>(w, "edtModelo")->text(), QStringLiteral("ONIX"));
        QuandoAbrir consulta([](QWidget* m) { return porNome(m, "frmConsulta_Servicos"); }, [&](QWidget* m) {
            auto* servicos = controle<platform::ui::DbGrid>(*m, "dbgrd1");
            EXPECT_EQ(celula(servicos, 0, titulos(servicos).indexOf(QStringLiteral("Preco"))), QStringLiteral("120,00"))
                << "the price with its cents";
            clica(controle(*m, "btnSelecionar"));
        });
        auto* grade = controle<QTableWidget>(w, "dbgrd1");
        clica(grade);
        tecla(grade, Qt::Key_Return);
        EXPECT_TRUE(consulta.feito);
        ASSERT_EQ(grade->rowCount(), 1) << d.textos().join(u'|').toStdString();
        EXPECT_EQ(controle<QLineEdit>(w, "dbedtBruto")->text(), QStringLiteral("120,00"));
        int tecnico = -1;
        for (int c = 0; c < grade->columnCount(); ++c)
            if (grade->horizontalHeaderItem(c) && grade->horizontalHeaderItem(c)->text() == QStringLiteral("Técnico"))
                tecnico = c;
        ASSERT_GE(tecnico, 0) << titulos(grade).join(u'|').toStdString();
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualItemRect(grade->item(0, tecnico)).center());
        QApplication::processEvents();
        auto* lista = grade->findChild<QComboBox*>(QStringLiteral("cbbTecnicoServico"));
        ASSERT_NE(lista, nullptr) << "a click on the line's mechanic opens its list; status "
                                  << grade->item(0, grade->columnCount() - 1)->text().toStdString() << ", editable "
                                  << bool(grade->item(0, tecnico)->flags() & Qt::ItemIsEditable);
        if (lista->view()->isVisible()) {
            const QModelIndex m = lista->model()->index(lista->findText(QStringLiteral("JOÃO MECÂNICO")), 0);
            ASSERT_TRUE(m.isValid());
            const QPoint onde = lista->view()->visualRect(m).center();
            QTest::mouseMove(lista->view()->viewport(), onde);
            QTest::mouseClick(lista->view()->viewport(), Qt::LeftButton, {}, onde);
            QApplication::processEvents();
        } else {
            escolheNaLista(lista, QStringLiteral("JOÃO MECÂNICO"));
        }
        EXPECT_EQ(grade->item(0, tecnico)->text(), QStringLiteral("JOÃO MECÂNICO"));
        // A part: on the "Peças" page Enter in the empty grid opens the product look-up.
        aba(controle<QTabWidget>(w, "pgc1"), QStringLiteral("Peças"));
        QuandoAbrir peca([](QWidget* m) { return porNome(m, "frmConsulta_Produtos"); }, [&](QWidget* m) {
            substitui(controle(*m, "edtPesquisa"), QStringLiteral("agua sem gas"));
            tecla(controle(*m, "edtPesquisa"), Qt::Key_Return);
            clica(controle(*m, "btnSelecionar"));
        });
        auto* pecas = controle<QTableWidget>(w, "dbgrd2");
        clica(pecas);
        tecla(pecas, Qt::Key_Return);
        EXPECT_TRUE(peca.feito);
        ASSERT_EQ(pecas->rowCount(), 1) << d.textos().join(u'|').toStdString();
        EXPECT_EQ(pecas->item(0, titulos(pecas).indexOf(QStringLiteral("Preço Total")))->text(), QStringLiteral("3,90"));
        // Saved without a consultant: the message names the field as labelled and the focus goes there.
        d.dialogs.clear();
        clica(controle(w, "btnSalvar"));
        EXPECT_EQ(d.textos(), QStringList {QStringLiteral("Campo Consultor é obrigatório")});
        EXPECT_TRUE(temFoco(controle(w, "dblkcbbid_vendedor")));
        escolheNaLista(controle<QComboBox>(w, "dblkcbbid_vendedor"), QStringLiteral("ADMIN"));
        d.retrato(w, "15-servico-os");
        d.dialogs.clear();
        d.dialogs.answerEnter();
        clica(controle(w, "btnSalvar"));
        EXPECT_EQ(d.textos(), salvar);
        os = controle<QLineEdit>(w, "dbedtId_os")->text();
        d.dialogs.clear();
        // The closing window opens beside the order, which stays usable.
        clica(controle(w, "SpeedButton7"));
        QWidget* fechamento = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (porNome(t, "frmOS_Fechamento") && t->isVisible())
                fechamento = t;
        ASSERT_NE(fechamento, nullptr) << d.textos().join(u'|').toStdString();
        EXPECT_EQ(controle<QLineEdit>(*fechamento, "dbedtTotal_OS")->text(), QStringLiteral("123,90")) << "labour and part";
        d.retrato(*fechamento, "15-servico-os-fechamento");
        d.dialogs.answerEnter();
        clica(controle(*fechamento, "btnSalvar"));
        EXPECT_FALSE(fechamento->isVisible()) << d.textos().join(u'|').toStdString();
    });
    EXPECT_EQ(d.valor(QStringLiteral("select concat_ws('|', id_os, trim(situacao), liquido, total_pecas, liquido_geral,"
                                     " (select count(*) from pedidos p where p.num_pedido = os.num_pedido_pecas)) from os")),
              os + QStringLiteral("|FECHADA|120.00|3.90|123.90|1"))
        << "the labour, and the part on the order's own sale"
        << d.textos().join(u'|').toStdString();
    EXPECT_EQ(d.valor(QStringLiteral("select t.nome from os_servicos s join tecnicos t on t.codigo = s.id_tecnico")),
              QStringLiteral("JOÃO MECÂNICO"))
        << d.textos().join(u'|').toStdString();

    // The NFS-e: "Novo", the order picked from the latest ones, saved with its NBS and classification, "NFS-e",
    // "Transmitir".
    d.dialogs.clear();
    d.menu("ServiosNFSe1", [&](QDialog& w) {
        QuandoAbrir novo([](QWidget* m) { return porNome(m, "frmNfse_Novo"); }, [&](QWidget* m) {
            QuandoAbrir ordens([](QWidget* j) { return porNome(j, "frmConsulta_Os"); }, [&](QWidget* j) {
                d.retrato(*j, "15-servico-nfse-os");
                clica(controle(*j, "btn2"));
            });
            // The free note's town is the shop's own.
            EXPECT_EQ(controle<QLineEdit>(*m, "edt8")->text() + QLatin1Char('|') + controle<QLineEdit>(*m, "edt10")->text(),
                      QStringLiteral("SP|3550308"));
            clica(controle(*m, "btnOS"));
            EXPECT_TRUE(ordens.feito);
            EXPECT_EQ(controle<QLineEdit>(*m, "edtOS")->text(), os);
            escolheNaLista(controle<QComboBox>(*m, "dblkcbbref_nbs"), QStringLiteral("SERVIÇOS NO MUNICÍPIO"));
            d.retrato(*m, "15-servico-nfse-novo");
            clica(controle(*m, "btn3"));
        });
        clica(controle(w, "btnNovo"));
        EXPECT_TRUE(novo.feito);
        // Saved without its NBS, then without its tax classification: each message names the field and the focus
        // goes there; each is picked from its list.
        for (const auto& [campo, lista, codigo] : {std::tuple {"NBS", "cbbref_nbs", "120011000"},
                                                   std::tuple {"Cclasstrib", "cbbref_cclasstrib", "000001"}}) {
            d.dialogs.clear();
            clica(controle(w, "btnSalvar"));
            EXPECT_EQ(d.textos(), QStringList {QStringLiteral("Campo %1 obrigatório").arg(QLatin1String(campo))});
            auto* c = controle<QComboBox>(w, lista);
            EXPECT_TRUE(temFoco(c)) << campo;
            const int i = c->findText(QLatin1String(codigo), Qt::MatchStartsWith);
            ASSERT_GE(i, 0) << codigo;
            escolheNaLista(c, c->itemText(i));
        }
        d.retrato(w, "15-servico-nfse");
        d.dialogs.clear();
        d.dialogs.answerEnter();
        clica(controle(w, "btnSalvar"));
        EXPECT_EQ(d.textos(), salvar);
        d.dialogs.clear();
        // The RPS's print preview when it is made; then, authorised in the transmission window, its DANFSe.
        QuandoAbrir previaRps([](QWidget* j) { return dynamic_cast<platform::report::ReportPreview*>(j) != nullptr; },
                              [&](QWidget* j) {
                                  EXPECT_EQ(j->windowTitle(), QStringLiteral("DANFSe"));
                                  d.retrato(*j, "15-servico-nfse-rps");
                                  j->close();
                              });
        bool danfseVisto = false;
        QuandoAbrir transmissao([](QWidget* m) { return porNome(m, "frmTransmite_Nfse"); }, [&](QWidget* m) {
            d.retrato(*m, "15-servico-nfse-transmissao");
            QuandoAbrir danfse([](QWidget* j) { return dynamic_cast<platform::report::ReportPreview*>(j) != nullptr; },
                               [&](QWidget* j) {
                                   EXPECT_EQ(j->windowTitle(), QStringLiteral("DANFSe"));
                                   d.retrato(*j, "15-servico-nfse-danfse");
                                   j->close();
                               });
            clica(controle(*m, "btn1"));
            danfseVisto = danfse.feito;
            if (m->isVisible()) {
                ADD_FAILURE() << "not sent: " << controle<QLabel>(*m, "lblErro")->text().toStdString() << " "
                              << (d.textos() + d.erros).join(u'|').toStdString();
                m->close();
            }
        });
        clica(controle(w, "btnNFSe"));
        EXPECT_TRUE(transmissao.feito) << (d.textos() + d.erros).join(u'|').toStdString();
        EXPECT_TRUE(previaRps.feito) << (d.textos() + d.erros).join(u'|').toStdString();
        EXPECT_TRUE(danfseVisto) << (d.textos() + d.erros).join(u'|').toStdString();
    });
    EXPECT_EQ(d.apiNfse.dpsRecebidas(), 1);
    // The profile was saved without "ISSQN Retém": the note retains no ISS.
    const QString nota = d.apiNfse.nfse(d.valor(QStringLiteral("select chave from nf_servico")));
    EXPECT_TRUE(nota.contains(QLatin1String("<tpRetISSQN>1</tpRetISSQN>")))
        << nota.mid(nota.indexOf(QLatin1String("<tpRetISSQN>")), 40).toStdString();
    EXPECT_EQ(d.valor(QStringLiteral("select concat_ws('|', id_os, status, length(chave), total_servicos) from nf_servico")),
              os + QStringLiteral("|AUTORIZADA|50|120.00"))
        << d.textos().join(u'|').toStdString();
}

// The day's sales: "Relação de Pedidos" filtered by today, shown, and exported from the preview as a PDF.
void relatorio(Dia& d)
{
    const QString pdf = d.banco.dir.filePath(QStringLiteral("vendas-do-dia.pdf"));
    d.menu("RelaodePedidos2", [&](QDialog& w) {
        clica(controle(w, "chkData"));
        // The day's sales: today typed over the first of the month, as the digits come after a click in the box.
        const QDate hoje = QDate::currentDate();
        digita(controle(w, "dtp1"), hoje.toString(QStringLiteral("ddMMyyyy")));
        EXPECT_EQ(controle<QDateEdit>(w, "dtp1")->date(), hoje);
        EXPECT_EQ(controle<QDateEdit>(w, "dtp2")->date(), hoje);
        d.retrato(w, "14-relatorio");
        QuandoAbrir previa([](QWidget* m) { return dynamic_cast<platform::report::ReportPreview*>(m) != nullptr; },
                           [&](QWidget* m) {
            d.retrato(*m, "14-relatorio-previa");
            exportaPdf(*m, pdf);
            m->close();
        });
        clica(controle(w, "btnVisualizar"));
        EXPECT_TRUE(previa.feito) << (d.textos() + d.erros).join(u'|').toStdString();
    });
    // The day's period and its total, as the day's served orders add up.
    const QString conteudo = textoDoPdf(pdf);
    const QString dia = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_TRUE(conteudo.contains(QStringLiteral("PERÍODO: ") + dia + QStringLiteral(" À ") + dia)) << conteudo.toStdString();
    const QString soma = d.valor(QStringLiteral("select replace(to_char(sum(total_liquido), 'FM999990.00'), '.', ',') from pedidos"
                                                " where situacao = 'ATENDIDO' and data_pedido = (now() at time zone 'America/Sao_Paulo')::date"));
    EXPECT_TRUE(conteudo.contains(QStringLiteral("Total: ") + soma)) << soma.toStdString() << " | " << conteudo.toStdString();
}

// The day's backup from the server agent's window on a screen without a notification area: the folder typed into
// "Caminha para salvar", "Opções" > "Fazer Backup", the dump written as the backup's login (whose password conf.ini
// keeps, as the set-up writes it). Then its restore into a new database as the run script does it, which the
// program's login opens with the day in it.
void backup(Dia& d)
{
    QTemporaryDir pasta;
    shell::testing::escreveConfIni(pasta.path(), d.banco.db);
    {
        QFile conf(QDir(pasta.path()).filePath(QStringLiteral("conf.ini")));
        ASSERT_TRUE(conf.open(QIODevice::Append));
        conf.write(QString(QString::fromLatin1(shell::kEntradaSenhaBackup) + u'='
                           + platform::crypto::SecretProtector(pasta.path())
                                 .protect(QStringLiteral("senha-do-backup"), platform::crypto::SecretKind::LocalSetting)
                           + QStringLiteral("\r\n"))
                       .toUtf8());
    }
    server_agent::TDMServidor dm(pasta.path());
    server_agent::ui::TfrmPrincipal w(dm);
    w.semBandeja = [] { return true; };
    QStringList avisos;
    w.avisa = [&](const QString& m) { avisos << m; };
    ASSERT_TRUE(w.inicia()) << avisos.join(u'|').toStdString();
    ASSERT_TRUE(w.isVisible()) << "the window is on the screen";
    cabeNaTela(w, "servidor");
    const QString copias = QDir(pasta.path()).filePath(QStringLiteral("copias"));
    digita(w.edtCaminho, copias);
    abaDe(w, "Opções");
    clica(botao(w, QStringLiteral("Fazer Backup")));
    QDeadlineTimer prazo(120000);
    while (avisos.isEmpty() && !prazo.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    d.retrato(w, "18-backup");
    ASSERT_EQ(avisos, QStringList {QStringLiteral("Backup concluído.")});
    const QStringList dumps = QDir(copias).entryList({d.banco.db + QStringLiteral("-*.dump")}, QDir::Files);
    ASSERT_EQ(dumps.size(), 1) << QDir(copias).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u'|').toStdString();

    auto& pg = kiv::testing::PgTestServer::instance();
    const QString restaurado = pg.createDatabase(QStringLiteral("primeiro_dia_restaurado"));
    ASSERT_EQ(shell::testing::restauraBackup(QDir(copias).filePath(dumps.first()), restaurado), QString());
    const QString dia = QStringLiteral("select concat_ws('|', (select string_agg(descricao, ',') from servicos),"
                                       " (select count(*) from os), (select count(*) from nf_saida_envios))");
    auto programa = shell::testing::conexaoTeste(restaurado);
    EXPECT_EQ(programa->selectValue(dia).toString(), d.valor(dia));
    EXPECT_TRUE(programa->selectValue(dia).toString().startsWith(QStringLiteral("TROCA DE ÓLEO|1|")));
    programa.reset();
    pg.dropDatabase(restaurado);
}

const Passo kPassos[] = {
    {"login", login},
    {"configuracaoLocal", configuracaoLocal},
    {"empresa", empresa},
    {"cliente", cliente},
    {"fornecedor", fornecedor},
    {"produto", produto},
    {"segundoProduto", segundoProduto},
    {"caixa", caixa},
    {"pedido", pedido},
    {"recebimento", recebimento},
    {"nfe", nfe},
    {"pdv", pdv},
    {"pagar", pagar},
    {"receber", receber},
    {"boletoNoBanco", boletoNoBanco},
    {"compra", compra},
    {"entrada", entrada},
    {"servico", servico},
    {"relatorio", relatorio},
    {"backup", backup},
};

// ---- values typed: kept as typed, or refused naming the field by its caption ----

// A customer in São Paulo's "Sé": a district of two letters lacks nothing for an NF-e.
void clienteDaSe(Dia& d)
{
    d.menu("Clientes2", [&](QDialog& w) {
        clica(controle(w, "btnNovo"));
        digita(controle(w, "dbedtNOME"), QStringLiteral("José da Sé"));
        digita(controle(w, "dbedtCPF"), QStringLiteral("11144477735"));
        digita(controle(w, "dbedtCEP"), QStringLiteral("01001000"));
        QuandoAbrir cep([](QWidget* m) { return porNome(m, "frmConsulta_CEP"); }, [&](QWidget* m) { tecla(m, Qt::Key_Escape); });
        clica(controle(w, "btnCepIndetificacao"));
        digita(controle(w, "dbedtENDERECO"), QStringLiteral("Praça da Sé"));
        digita(controle(w, "dbedtNUMERO"), QStringLiteral("1"));
        digita(controle(w, "dbedtBAIRRO"), QStringLiteral("Sé"));
        digita(controle(w, "dbedtCIDADE"), QStringLiteral("Sao Paulo"));
        tecla(controle(w, "dbedtCIDADE"), Qt::Key_Tab);
        digita(controle(w, "dbedtTELEFONE1"), QStringLiteral("1133334444"));
        d.dialogs.answerEnter();
        clica(controle(w, "btnSalvar"));
        EXPECT_EQ(d.textos(), QStringList {QStringLiteral("Deseja realmente salvar?")});
        EXPECT_EQ(controle<QLabel>(w, "lblFaltasNfe")->text(), QString()) << "nothing lacks for an NF-e";
    });
    EXPECT_EQ(d.valor(QStringLiteral("select bairro from clientes where nome like 'JOS%'")), QStringLiteral("SÉ"));
}

// The receivable's value typed with a letter O for a zero, and a due date that is no day: each refused by the
// field's caption, the focus kept in the box.
void valoresDoTitulo(Dia& d)
{
    d.menu("ContasaReceber2", [&](QDialog& w) {
        QuandoAbrir novo([](QWidget* m) { return porNome(m, "frmContas_Receber_Novo"); }, [&](QWidget* m) {
            auto* valor = controle<QLineEdit>(*m, "edtValor");
            substitui(valor, QStringLiteral("15O,00"));
            EXPECT_EQ(d.textos(), QStringList {QStringLiteral("O campo Valor aceita só números: \"O\" não é um algarismo.")});
            EXPECT_TRUE(temFoco(valor)) << ondeEstaOFoco();
            d.dialogs.clear();
            auto* vencimento = controle<QLineEdit>(*m, "edtVencimento");
            substitui(vencimento, QStringLiteral("31022027"));
            tecla(vencimento, Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_EQ(d.textos(), QStringList {QStringLiteral("O campo Data de Vencimento: \"31/02/2027\" não é uma data (dia/mês/ano).")});
            EXPECT_TRUE(temFoco(vencimento)) << ondeEstaOFoco();
            d.retrato(*m, "20-receber-valor-recusado");
            static_cast<QDialog*>(m)->reject();
        });
        clica(controle(w, "btnNovo"));
        EXPECT_TRUE(novo.feito);
    });
    EXPECT_EQ(d.valor(QStringLiteral("select count(*) from contas_receber")), QStringLiteral("0"));
}

// The cash opening's change typed with letters: each one refused by "Troco", nothing opened.
void trocoComLetras(Dia& d)
{
    d.menu("Lanamentos2", [&](QDialog& w) {
        QuandoAbrir abertura([](QWidget* m) { return porTitulo(m, "Abertura de Caixa"); }, [&](QWidget* m) {
            const auto caixas = m->findChildren<QLineEdit*>();
            ASSERT_GE(caixas.size(), 2);
            substitui(caixas.at(1), QStringLiteral("1O0,x"));
            EXPECT_EQ(d.textos(), (QStringList {QStringLiteral("O campo Troco aceita só números: \"O\" não é um algarismo."),
                                                QStringLiteral("O campo Troco aceita só números: \"x\" não é um algarismo.")}));
            EXPECT_EQ(caixas.at(1)->text(), QStringLiteral("10,"));
            EXPECT_TRUE(temFoco(caixas.at(1))) << ondeEstaOFoco();
            d.dialogs.answerEnter();
            clica(botao(*m, QStringLiteral("Cancela")));
        });
        clica(botao(w, QStringLiteral("Abertura")));
        EXPECT_TRUE(abertura.feito);
    });
    EXPECT_EQ(d.valor(QStringLiteral("select count(*) from caixa")), QStringLiteral("0"));
}

// The bank account's "Cedente" typed longer than its column: the box says where it stops, and keeps the focus.
void cedenteLongo(Dia& d)
{
    d.menu("Bancos1", [&](QDialog& w) {
        clica(controle(w, "btnNovo"));
        aba(controle<QTabWidget>(w, "pgcBanco"), QStringLiteral("Boleto"));
        auto* cedente = controle<QLineEdit>(w, "edtcedente");
        digita(cedente, QStringLiteral("Mercadinho Bom Preço"));
        ASSERT_FALSE(d.textos().isEmpty()) << "the cut is said";
        EXPECT_EQ(d.textos().first(), QStringLiteral("O campo Cedente aceita no máximo 15 caracteres."));
        EXPECT_EQ(cedente->text(), QStringLiteral("MERCADINHO BOM "));
        EXPECT_TRUE(temFoco(cedente)) << ondeEstaOFoco();
        d.retrato(w, "20-banco-cedente");
        d.dialogs.answer(DialogButton::Yes);
        clica(controle(w, "btnCancela"));
    });
    EXPECT_EQ(d.valor(QStringLiteral("select count(*) from bancos")), QStringLiteral("0"));
}

// The report's start date typed as it is written, with its slashes: the box takes that day.
void dataDoRelatorio(Dia& d)
{
    d.menu("RelaodePedidos2", [&](QDialog& w) {
        clica(controle(w, "chkData"));
        const QDate dia(QDate::currentDate().year(), QDate::currentDate().month(), 15);
        digita(controle(w, "dtp1"), dia.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(controle<QDateEdit>(w, "dtp1")->date(), dia);
        clica(controle(w, "btnCancelar"));
    });
}

const Passo kPassosRecusas[] = {
    {"login", login},
    {"clienteDaSe", clienteDaSe},
    {"valoresDoTitulo", valoresDoTitulo},
    {"trocoComLetras", trocoComLetras},
    {"cedenteLongo", cedenteLongo},
    {"dataDoRelatorio", dataDoRelatorio},
};

// The steps in their order, each with the day's dialogs cleared; a step that stops ends the day.
template <std::size_t N>
void anda(Dia& d, const Passo (&passos)[N])
{
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.nome);
        d.dialogs.clear();
        p.faz(d);
        if (::testing::Test::HasFatalFailure())
            break;
        EXPECT_TRUE(d.erros.isEmpty()) << d.erros.join(QLatin1Char('\n')).toStdString();
        d.erros.clear();
    }
}

} // namespace

TEST(PrimeiroDiaNasJanelas, DoLoginANotaDeServico)
{
    const QDateTime inicio = QDateTime::currentDateTime().addSecs(-1);
    Dia d;
    anda(d, kPassos);
    // Every document of the day went to the documents folder of the settings: nothing is left beside the program.
    // Other programs' tests run beside this one from the same folder, so only this day's own keys are looked for: the
    // notes sent must have left nothing there, and whatever any note of the day left there is removed.
    const auto chavesDe = [&](const char* sql) { return d.valor(QString::fromLatin1(sql)).split(u' ', Qt::SkipEmptyParts); };
    const QStringList enviadas =
        chavesDe("select string_agg(substring(xml from 'Id=\"NFe([0-9]{44})\"'), ' ') from nf_saida_envios");
    ASSERT_FALSE(enviadas.isEmpty());
    const QStringList todas = enviadas + chavesDe("select string_agg(chave, ' ') from nf_saida where chave <> ''");
    const auto deAlguma = [](const QString& f, const QStringList& chaves) {
        return std::any_of(chaves.begin(), chaves.end(), [&](const QString& c) { return f.contains(c); });
    };
    QStringList beiraDoPrograma;
    QDirIterator i(QCoreApplication::applicationDirPath() + QStringLiteral("/Docs"), QDir::Files, QDirIterator::Subdirectories);
    while (i.hasNext()) {
        const QString f = i.next();
        if (QFileInfo(f).lastModified() < inicio || !deAlguma(f, todas))
            continue;
        if (deAlguma(f, enviadas))
            beiraDoPrograma << f;
        QFile::remove(f);
    }
    EXPECT_TRUE(beiraDoPrograma.isEmpty()) << beiraDoPrograma.join(u'|').toStdString();
}

// The error roads of typing on the same first day: every value typed is kept as typed or refused naming its field.
TEST(PrimeiroDiaNasJanelas, ValoresDigitadosGuardadosOuRecusadosPeloNome)
{
    Dia d;
    anda(d, kPassosRecusas);
}
