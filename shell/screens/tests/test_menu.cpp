// The main menu: every entry's program code and right check, the window registry and the
// program codes written to the database.
#include "platform/crypto/PasswordHash.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/MenuPrincipal.h"
#include "shell/screens/TfrmPrincipal.h"
#include "shell/uPermissoes.h"
#include "platform/testing/PgTestServer.h"
#include "shell/testing/BancoTeste.h"

#include <QDirIterator>
#include <QFile>
#include <QMenuBar>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace kiv::shell;
using kiv::shell::ui::MenuJanelas;
using kiv::platform::ui::testing::DialogKind;
using kiv::platform::ui::testing::FakeDialogService;

namespace {

// Checks the main menu from its entry table through the click to the window that opens, then the
// program codes and passwords kept in the database. The Menu tests need no database: they build a
// main window from callbacks that decide rights, answer password prompts and record modal shows
// instead of blocking. A click passes the right check, then a password where the entry asks for
// one, then the window registry. The MenuBanco tests run the code that writes program codes, and
// the set-up tool, against a real test database, and compare the stored rows with what the sources
// check.
struct Mostrada {
    QPointer<QDialog> janela;
    QWidget* dono = nullptr;
};

// A main window without a database: rights from a set of codes, modal shows recorded.
struct MenuFixture {
    // The window keeps the addresses of the dialog service and the registry. Both are declared
    // before it, so they are destroyed after it.
    FakeDialogService dialogs;
    MenuJanelas janelas;
    // Read at the moment of the click, so a test can grant or withdraw a right between two clicks
    // on the same window.
    QSet<QString> direitos;
    QList<Mostrada> mostradas;
    std::unique_ptr<TfrmPrincipal> principal;

    // The callbacks capture this and the context holds addresses of members, so a fixture has to
    // stay where it was built.
    MenuFixture()
    {
        PrincipalContexto ctx;
        ctx.dialogs = &dialogs;
        ctx.janelas = &janelas;
        // Grants nothing but the "acesso" column: an entry that asks for another column, such as
        // "master", is refused whatever the set contains.
        ctx.tem_permissao = [this](const QString& codigo, const QString& coluna) {
            return coluna == u"acesso" && direitos.contains(codigo);
        };
        // The parent is noted during the show because the window may lose it, or be deleted, as
        // soon as this returns. The QPointer then tells which of the two happened.
        ctx.mostraModal = [this](QDialog& j) { mostradas.append({&j, j.parentWidget()}); };
        principal = std::make_unique<TfrmPrincipal>(std::move(ctx));
    }
    // Keeps plain messages and drops other kinds of dialog, so an empty list does not mean that no
    // dialog was shown; tests that need that look at dialogs.calls().
    QStringList mensagens() const
    {
        QStringList out;
        for (const auto& c : dialogs.calls()) {
            if (c.kind == DialogKind::Message)
                out << c.text;
        }
        return out;
    }
};

TEST(Menu, EveryEntryHasItsCodeAndIsInTheMenuBar)
{
    MenuFixture f;
    // Anchored at both ends: "A0100" matches, while "R440" has a digit too few and "1700" has no
    // letter, hence the two exceptions below.
    const QRegularExpression forma(QStringLiteral("^[A-Z][0-9]{4}$"));
    QSet<QString> nomes;
    for (const ItemMenu& i : itensMenu()) {
        SCOPED_TRACE(i.item.toString().toStdString());
        EXPECT_FALSE(nomes.contains(i.item.toString())) << "component names are unique";
        nomes.insert(i.item.toString());
        ASSERT_NE(f.principal->acao(i.item), nullptr);
        // The action shows the last part of the entry's path, the parts before it being the menus
        // that lead there.
        EXPECT_EQ(f.principal->acao(i.item)->text(), caminhoItem(i).constLast());
        // Two codes are used as they stand; every other one is a letter and four digits.
        if (!i.codigo.isEmpty() && i.codigo != u"1700" && i.codigo != u"R440") {
            EXPECT_TRUE(forma.match(i.codigo.toString()).hasMatch());
        }
        if (i.acao == Acao::Janela) {
            EXPECT_TRUE(i.janela.startsWith(u"Tfrm"));
        }
    }
    // Pins the size of the entry table. Adding or removing an entry means changing this number
    // too.
    EXPECT_EQ(nomes.size(), 227);

    struct Caso {
        const char16_t* item;
        const char16_t* codigo;
        const char16_t* janela;
    };
    const Caso casos[] = {
        {u"Clientes2", u"A0100", u"TfrmCad_Clientes"},
        {u"PlanodeContasCCusto1", u"A1600", u"TfrmCad_Plano_Conta_Despesa"},
        {u"ProdutosemEstoqueMnimo1", u"R440", u"TfrmRel_Estoque_Minimo"},
        {u"AlquotasICMSInternas2", u"1700", u""},
        {u"ManutenoBalana1", u"A0500", u"TfrmBalanca"},
        {u"MDFe1", u"N0200", u"TfrmMdfe"},
        {u"testye1", u"A2600", u"Tfrmpython"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString::fromUtf16(c.item).toStdString());
        const ItemMenu* i = itemMenu(c.item);
        // An assertion that stops the test, because the next lines dereference the entry.
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->codigo, QStringView(c.codigo));
        EXPECT_EQ(i->janela, QStringView(c.janela));
    }

    QStringList titulos;
    for (QAction* a : f.principal->menuBar()->actions())
        titulos << a->text();
    // The trailing spaces belong to the title and are compared as well.
    EXPECT_EQ(titulos.first(), QStringLiteral("Arquivos     "));
    EXPECT_EQ(titulos.size(), 10);
    // Clientes2 sits two levels down: the first entry of the first menu is itself a submenu, and
    // the action must be in that one.
    EXPECT_TRUE(f.principal->menuPrincipal(0)->actions().first()->menu()->actions().contains(
        f.principal->acao(u"Clientes2")));
}

TEST(Menu, RightCheckRefusesAndGrantsEveryEntry)
{
    // With no rights every entry with a code is refused; with them, a window entry without a
    // registered window says it is not available.
    MenuFixture f;
    for (const ItemMenu& i : itensMenu()) {
        // Entries without a code have nothing to refuse, and those that are not windows would
        // start work of their own once the right is granted.
        if (i.codigo.isEmpty() || i.acao != Acao::Janela)
            continue;
        SCOPED_TRACE(i.item.toString().toStdString());
        f.dialogs.clear();
        f.direitos.clear();
        f.principal->click(i.item);
        // The whole list is compared, so a second message after the refusal would fail as well.
        EXPECT_EQ(f.mensagens(), QStringList{kAcessoNegado.toString()});
        f.dialogs.clear();
        f.direitos.insert(i.codigo.toString());
        f.principal->click(i.item);
        // The registry of this fixture is empty, so getting this message proves that the click
        // passed the right check and went on to look for the window.
        EXPECT_EQ(f.mensagens(), QStringList{kTelaIndisponivel.toString()});
    }
    // The refusal comes before any work of its own (a table report, the receipt prompt).
    for (const char16_t* item : {u"StatusdoCliente4", u"RelaoparaCarga1", u"PDV2", u"eleMarketing1"}) {
        f.dialogs.clear();
        f.direitos.clear();
        f.principal->click(item);
        EXPECT_EQ(f.mensagens(), QStringList{kAcessoNegado.toString()});
    }
}

TEST(Menu, RegisteredWindowsOpenAsTheEntrySays)
{
    MenuFixture f;
    int criadas = 0;
    // One factory serves the windows registered below, so the counter adds up creations across
    // them.
    const auto fabrica = [&criadas] {
        ++criadas;
        return std::make_unique<QDialog>();
    };
    f.janelas.registra(QStringLiteral("TfrmCad_Clientes"), fabrica);
    f.janelas.registra(QStringLiteral("TfrmCaixa"), fabrica);
    f.janelas.registra(QStringLiteral("TfrmSuporte"), fabrica);
    f.janelas.registra(QStringLiteral("TfrmConversoes"), fabrica);
    // A0100 is the right for Clientes2 and C0100 the one for Lanamentos2; the later steps clear or
    // replace this set.
    f.direitos = {QStringLiteral("A0100"), QStringLiteral("C0100")};

    // Kept for the run, the main window its owner only while it shows.
    f.principal->click(u"Clientes2");
    f.principal->click(u"Clientes2");
    // Stops the test on a wrong count, since the following lines index into the list.
    ASSERT_EQ(f.mostradas.size(), 2);
    EXPECT_EQ(criadas, 1);
    EXPECT_EQ(f.mostradas[0].janela, f.mostradas[1].janela);
    EXPECT_EQ(f.mostradas[0].dono, f.principal.get());
    // The owner recorded during the show was the main window; afterwards the kept window has no
    // parent again, so it is not tied to the main window's lifetime.
    EXPECT_EQ(f.mostradas[0].janela->parentWidget(), nullptr);

    // Created anew at each click and freed after it closes.
    f.principal->click(u"Lanamentos2");
    f.principal->click(u"Lanamentos2");
    // One creation for the two clicks on Clientes2 plus one for each click on Lanamentos2 makes
    // three.
    EXPECT_EQ(criadas, 3);
    // Index 2 is the first show of Lanamentos2. A QPointer turns null when its object is deleted,
    // so this proves that the window was freed and not just hidden.
    EXPECT_TRUE(f.mostradas[2].janela.isNull());
    EXPECT_EQ(f.mostradas[2].dono, f.principal.get());

    // No owner window; no code: open for a user without any right.
    f.direitos.clear();
    f.principal->click(u"PedirSuporte2");
    f.principal->click(u"ManutenodeSimilares1");
    ASSERT_EQ(f.mostradas.size(), 6);
    // Shows 4 and 5 are the two clicks above: the support window opens without an owner, the other
    // one with the main window.
    EXPECT_EQ(f.mostradas[4].dono, nullptr);
    EXPECT_EQ(f.mostradas[5].dono, f.principal.get());
    EXPECT_TRUE(f.mensagens().isEmpty());

    // A window of the whole run, owned by whoever created it.
    QDialog configuracao;
    // Registers an existing object where the others register a factory, so the click must show
    // this very address.
    f.janelas.registraInstancia(QStringLiteral("TfrmConfiguracao_Local"), &configuracao);
    f.direitos = {QStringLiteral("Y0050")};
    f.principal->click(u"ConfiguraesLocais1");
    ASSERT_EQ(f.mostradas.size(), 7);
    EXPECT_EQ(f.mostradas[6].janela, &configuracao);
    EXPECT_EQ(configuracao.parentWidget(), nullptr);
    f.direitos.clear();

    // The synchronisation summary keeps the main window as its owner and shows the summary.
    f.janelas.registra(QStringLiteral("TfrmSincronizacao_Resumo"), fabrica);
    // The rights were cleared just before, so this entry opens without any.
    f.principal->click(u"Sincronizao1");
    ASSERT_EQ(f.mostradas.size(), 8);
    // Reads the window after its show has returned, so this one must still exist then, unlike the
    // windows of Lanamentos2.
    EXPECT_EQ(f.mostradas[7].janela->property("tipo").toString(), QStringLiteral("RESUMO"));
    EXPECT_EQ(f.mostradas[7].janela->parentWidget(), f.principal.get());

    // The toolbar button is the menu entry's click, check included.
    f.principal->findChild<QToolButton*>(QStringLiteral("btn1"))->click();
    // The list has not been cleared since the test began, so a single refusal also proves that
    // none of the earlier clicks produced a message.
    EXPECT_EQ(f.mensagens(), QStringList{kAcessoNegado.toString()});
}

TEST(Menu, EntriesThatDoNothing)
{
    MenuFixture f;
    for (const char16_t* item : {u"LojaVirtual2", u"ParaAniversariantes1", u"ConvitedeRetorno1"})
        f.principal->click(item);
    // Looks at dialogs of all kinds. No right is granted either, so these entries do not even give
    // the refusal.
    EXPECT_TRUE(f.dialogs.calls().isEmpty());
    EXPECT_TRUE(f.mostradas.isEmpty());
}

// "Ultimas Atualizações" opens the support page setting only when it is a web address; without
// one it says, as the menu does, that it is not available.
TEST(Menu, SupportPageOpensOnlyAWebAddress)
{
    struct Caso {
        const char* endereco;
        bool abre;
    };
    // A file address is well formed and still must not open, a bare program name has no scheme,
    // and the empty text is a setting that was not filled in.
    for (const Caso& c : {Caso {"", false}, Caso {"file:///usr/bin/xterm", false}, Caso {"suporte.exe", false},
                          Caso {"https://ajuda.exemplo.com.br/novidades", true}}) {
        SCOPED_TRACE(c.endereco);
        FakeDialogService dialogs;
        MenuJanelas janelas;
        QList<QUrl> abertos;
        PrincipalContexto ctx;
        ctx.dialogs = &dialogs;
        ctx.janelas = &janelas;
        // No right check is wired into this context, so the entry has to work without one.
        ctx.enderecoSuporte = [&c] { return QString::fromLatin1(c.endereco); };
        ctx.abreEndereco = [&abertos](const QUrl& url) { abertos << url; };
        TfrmPrincipal principal(std::move(ctx));
        principal.click(u"v1");
        EXPECT_EQ(abertos.size(), c.abre ? 1 : 0);
        // Exactly one of two things happens: the address is opened, or a dialog appears.
        EXPECT_EQ(dialogs.calls().isEmpty(), c.abre);
        // Reading the last dialog needs a non-empty list; a missing one is already reported by the
        // line above.
        if (!c.abre && !dialogs.calls().isEmpty()) {
            EXPECT_EQ(dialogs.last().text, kTelaIndisponivel.toString());
        }
    }
}

TEST(Menu, AdministratorToolsNeedTheRightAndThePassword)
{
    struct Caso {
        const char* nome;
        bool direito;
        // An empty optional is a cancelled prompt, which differs from a password typed as empty
        // text.
        std::optional<QString> senha;
        bool abre;
        bool negado;
    };
    const Caso casos[] = {
        {"sem direito", false, std::nullopt, false, true},
        {"senha errada", true, QStringLiteral("123"), false, false},
        {"cancelada", true, std::nullopt, false, false},
        {"senha certa", true, QStringLiteral("segredo"), true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        FakeDialogService dialogs;
        MenuJanelas janelas;
        janelas.registra(QStringLiteral("TfrmSQL"), [] { return std::make_unique<QDialog>(); });
        int abertas = 0;
        QStringList pedidos;
        PrincipalContexto ctx;
        ctx.dialogs = &dialogs;
        ctx.janelas = &janelas;
        // This tool asks for the "master" column of Y0300, so a user with plain access to the code
        // would not pass.
        ctx.tem_permissao = [&](const QString& codigo, const QString& coluna) {
            return c.direito && codigo == u"Y0300" && coluna == u"master";
        };
        ctx.pedeSenha = [&](const QString& titulo, const QString& prompt) {
            // Title and prompt are joined into one text so that a single comparison covers both
            // and the number of prompts.
            pedidos << titulo + QLatin1Char('|') + prompt;
            return c.senha;
        };
        ctx.confere_senha_root = [](const QString& s) { return s == u"segredo"; };
        ctx.mostraModal = [&](QDialog&) { ++abertas; };
        TfrmPrincipal principal(std::move(ctx));
        principal.click(u"SQL2");
        EXPECT_EQ(abertas, c.abre ? 1 : 0);
        // A wrong or cancelled password ends in silence. With "123" the right is there, the prompt
        // appears once, "segredo" does not match, and neither a window nor a message follows.
        EXPECT_EQ(dialogs.texts(), c.negado ? QStringList{kAcessoNegado.toString()} : QStringList{});
        // Without the right the password is not asked for at all: the right check comes first.
        EXPECT_EQ(pedidos, c.direito ? QStringList{QStringLiteral("Senha|Digite a senha root")} : QStringList{});
    }
}

// No password callback is set here, so the window has to fall back on the dialog service, and the
// recorded kind shows that the input was masked.
TEST(Menu, AdministratorCodeIsAskedInTheMaskedPrompt)
{
    for (const bool certo : {false, true}) {
        SCOPED_TRACE(certo);
        FakeDialogService dialogs;
        MenuJanelas janelas;
        janelas.registra(QStringLiteral("TfrmAjustes"), [] { return std::make_unique<QDialog>(); });
        int abertas = 0;
        PrincipalContexto ctx;
        ctx.dialogs = &dialogs;
        ctx.janelas = &janelas;
        ctx.tem_permissao = [](const QString&, const QString&) { return true; };
        ctx.confere_senha_root = [](const QString& s) { return s == u"4711"; };
        ctx.mostraModal = [&](QDialog&) { ++abertas; };
        TfrmPrincipal principal(std::move(ctx));
        // The answer is queued before the click because the prompt is raised and answered inside
        // it.
        dialogs.answerInput(certo ? QStringLiteral("4711") : QStringLiteral("1234"));
        principal.click(u"Ajuste2");
        // One call in both rounds: after the wrong "1234" no further dialog reports the failure.
        ASSERT_EQ(dialogs.calls().size(), 1);
        EXPECT_EQ(dialogs.last().kind, kiv::platform::ui::testing::DialogKind::Password);
        EXPECT_EQ(dialogs.last().title, QStringLiteral("Senha"));
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Digite a senha root"));
        EXPECT_EQ(abertas, certo ? 1 : 0);
    }
    // Cancelled: nothing opens and nothing else is asked.
    FakeDialogService dialogs;
    PrincipalContexto ctx;
    ctx.dialogs = &dialogs;
    ctx.tem_permissao = [](const QString&, const QString&) { return true; };
    // Accepts any text, so the cancelled prompt is the one thing that can keep the window from
    // opening.
    ctx.confere_senha_root = [](const QString&) { return true; };
    int abertas = 0;
    ctx.mostraModal = [&](QDialog&) { ++abertas; };
    TfrmPrincipal principal(std::move(ctx));
    dialogs.cancelInput();
    principal.click(u"SQL2");
    EXPECT_EQ(abertas, 0);
    EXPECT_EQ(dialogs.calls().size(), 1);
}

// The right check refuses throughout and yet the last case opens: the password alone decides about
// this entry.
TEST(Menu, CustomReportRegisterOpensWithTheAdministratorPasswordOnly)
{
    struct Caso {
        std::optional<QString> digitada;
        bool confere;   // the shell's administrator check is wired
        bool abre;
    };
    // Covers an empty text, a wrong password, a cancelled prompt, the right password with no check
    // wired, and the right password with one.
    const Caso casos[] = {
        {QString(), true, false},
        {QStringLiteral("orv"), true, false},
        {std::nullopt, true, false},
        {QStringLiteral("4711"), false, false},
        {QStringLiteral("4711"), true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitada.value_or(QStringLiteral("<cancel>")).toStdString());
        FakeDialogService dialogs;
        MenuJanelas janelas;
        janelas.registra(QStringLiteral("TfrmCad_Relatorios_Personalizados"), [] { return std::make_unique<QDialog>(); });
        int abertas = 0;
        PrincipalContexto ctx;
        ctx.dialogs = &dialogs;
        ctx.janelas = &janelas;
        ctx.tem_permissao = [](const QString&, const QString&) { return false; };
        ctx.pedeSenha = [&](const QString& titulo, const QString&) -> std::optional<QString> {
            EXPECT_EQ(titulo, QStringLiteral("Acesso restrito a ORV"));
            return c.digitada;
        };
        // Left unset in the fourth case. "4711" is then refused because there is nothing to
        // confirm it, so a missing check closes the window rather than opening it.
        if (c.confere)
            ctx.confere_senha_root = [](const QString& s) { return s == u"4711"; };
        ctx.mostraModal = [&](QDialog&) { ++abertas; };
        TfrmPrincipal principal(std::move(ctx));
        principal.click(u"RelatriosPersonalizados3");
        EXPECT_EQ(abertas, c.abre ? 1 : 0);
        // Refusals here show no dialog, unlike the access message of the entries guarded by a
        // right.
        EXPECT_TRUE(dialogs.calls().isEmpty());
    }
}

TEST(Menu, ReportsApplicationGetsTheAddressAndTheUserOnly)
{
    const ProgramaRelatorios p =
        programaRelatorios(QStringLiteral("/opt/kiv/"), QStringLiteral("http://127.0.0.1/kiv_rel/"), QStringLiteral("ANA"));
    // Compares the start only, so the file name may have an ending after it.
    EXPECT_TRUE(p.programa.startsWith(QStringLiteral("/opt/kiv/kiv_relatorios/Kiv_Relatorios")));
    EXPECT_EQ(p.pasta, QStringLiteral("/opt/kiv/kiv_relatorios"));
    // The whole argument list is compared: one address with the user name as its query, and
    // nothing more.
    EXPECT_EQ(p.argumentos, QStringList{QStringLiteral("http://127.0.0.1/kiv_rel/?usuario=ANA")});
}

TEST(MenuBanco, GaranteProgramasInsertsTheMissingCodesOnce)
{
    kiv::shell::testing::BancoTeste banco(QStringLiteral("menu_programas"));
    // One code is there beforehand with a description of its own, to show that existing rows are
    // neither counted nor overwritten.
    banco.sql("insert into programas (codigo, descricao) values ('A0100', 'MEU CADASTRO')");
    const QStringList codigos = codigosPrograma();
    auto& conn = banco.dm->dmgeral->UniConnection1;
    // With N codes in the program and one already stored, N - 1 are inserted and the table then
    // holds N.
    EXPECT_EQ(garanteProgramas(conn), codigos.size() - 1);
    EXPECT_EQ(banco.value("select count(*) from programas").toInt(), codigos.size());
    // A second run finds nothing missing, so calling it repeatedly leaves the table as it is.
    EXPECT_EQ(garanteProgramas(conn), 0);
    EXPECT_EQ(banco.value("select descricao from programas where codigo = 'A0100'"), QStringLiteral("MEU CADASTRO"));
    EXPECT_EQ(banco.value("select descricao from programas where codigo = 'R440'"),
              QStringLiteral("Produtos em Estoque Mínimo"));
    EXPECT_EQ(banco.value("select descricao from programas where codigo = '1700'"),
              QStringLiteral("Alíquotas ICMS Internas"));
}

// Every program code written in the program's sources (a window's own code, a right checked
// by a command) is one that garanteProgramas writes, so a user given every code can use it.
TEST(MenuBanco, EveryCodeTheSourcesCheckIsWritten)
{
    const QString raiz = qEnvironmentVariable("KIV_SOURCE_DIR");
    // Without the variable the scan would have no root to start from, so the test fails here.
    ASSERT_FALSE(raiz.isEmpty());
    // The quotes are part of the pattern: a literal holding exactly a code is found, a code inside
    // a longer text is not, and neither are "R440" and "1700".
    static const QRegularExpression codigo(QStringLiteral("\"([A-Z][0-9]{4})\""));
    // Matched against the path below the root, so a checkout that itself lies under a folder named
    // build is still scanned.
    static const QRegularExpression fora(QStringLiteral("/(tests|testing|build[^/]*|bench|\\.[^/]*)/"));
    QMap<QString, QString> usados; // code -> first file using it
    QDirIterator it(raiz, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        // The fiscal layer checks no rights; its towns' and authorities' return codes share the codes' shape.
        if (fora.match(arquivo.mid(raiz.size())).hasMatch() || arquivo.mid(raiz.size()).startsWith(QLatin1String("/fiscal/")))
            continue;
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
        const QString texto = QString::fromUtf8(f.readAll());
        for (auto m = codigo.globalMatch(texto); m.hasNext();)
            usados.insert(m.next().captured(1), arquivo.mid(raiz.size()));
    }
    // Codes known to be checked by windows, so the scan itself is known to work.
    for (const char* c : {"A1100", "A1700", "A1800", "A2750", "A0100", "L0100", "Y0300"})
        EXPECT_TRUE(usados.contains(QString::fromLatin1(c))) << c;

    kiv::shell::testing::BancoTeste banco(QStringLiteral("menu_codigos"));
    auto& conn = banco.dm->dmgeral->UniConnection1;
    (void)garanteProgramas(conn);
    // Each code found must have exactly one row; the trace names the code and a file that uses it.
    for (auto u = usados.cbegin(); u != usados.cend(); ++u) {
        SCOPED_TRACE(u.key().toStdString() + " in " + u.value().toStdString());
        EXPECT_EQ(conn.selectValue(QStringLiteral("select count(*) from programas where codigo = :c"),
                                   {{QStringLiteral("c"), u.key()}})
                      .toInt(),
                  1);
    }
}

// The set-up tool as the run script calls it: the first user gets every code the program checks,
// and the administrator password it sets is the one the adjustment and SQL windows accept; a
// later run keeps it, and the replacement option changes it.
TEST(MenuBanco, FirstUserToolSetsEveryRightAndTheAdministratorPassword)
{
    kiv::shell::testing::BancoTeste banco(QStringLiteral("primeiro_usuario"));
    // The tool runs as its own process, so it gets the connection details of the same database
    // that the test then reads.
    const QString conninfo = kiv::testing::PgTestServer::instance().conninfo(banco.db);
    // Runs the tool to its end. The password travels in the environment, not among the arguments,
    // and the extra options are appended to the fixed ones.
    const auto tool = [&](const QString& senha, const QStringList& extra = {}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KIV_ADMIN_PASSWORD"), senha);
        p.setProcessEnvironment(env);
        // With an empty standard input, a question from the tool would read end of file instead of
        // waiting for an answer.
        p.setStandardInputFile(QProcess::nullDevice());
        // the site key goes to the test's folder, not beside the programs
        p.start(qEnvironmentVariable("KIV_PRIMEIRO_USUARIO"),
                QStringList {QStringLiteral("--conninfo"), conninfo, QStringLiteral("--pasta"), banco.dir.path()} + extra);
        // Waits at most 60000 ms, one minute.
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    };
    auto& conn = banco.dm->dmgeral->UniConnection1;
    tool(QStringLiteral("Segredo-1"));
    EXPECT_EQ(banco.value("select nome from usuarios"), QStringLiteral("ADMIN"));
    for (const char* c : {"A1700", "A1800", "A1100", "A2750", "A0100", "Y0300"}) {
        SCOPED_TRACE(c);
        // Both columns are joined into one text, so "SIM" in each gives "SIMSIM" and any other
        // pair fails.
        EXPECT_EQ(conn.selectValue(QStringLiteral("select acesso || master from acesso a join usuarios u on "
                                                  "u.idusuario = a.usuarioid where programa = :c"),
                                   {{QStringLiteral("c"), QString::fromLatin1(c)}})
                      .toString(),
                  QStringLiteral("SIMSIM"));
    }
    EXPECT_TRUE(confere_senha_root(conn, QStringLiteral("segredo-1"))) << "upper-cased as typed passwords are";
    // This wrong try starts a waiting time, which is why the waits are passed over before the next
    // check that should succeed.
    EXPECT_FALSE(confere_senha_root(conn, QStringLiteral("Segredo-2")));
    EXPECT_FALSE(banco.value("select permite from configuracao").contains(QStringLiteral("Segredo")));

    tool(QStringLiteral("Outra")); // a later run: nothing changes
    EXPECT_EQ(banco.value("select count(*) from usuarios"), QStringLiteral("1"));
    // With a single user, equal counts mean one row of rights per program code and no duplicates
    // from the second run.
    EXPECT_EQ(banco.value("select count(*) from acesso"), banco.value("select count(*) from programas"));
    banco.sql(kiv::shell::testing::kPassaEsperas);  // the wrong try's wait
    // The second run was given "Outra", yet the first password still holds.
    EXPECT_TRUE(confere_senha_root(conn, QStringLiteral("Segredo-1")));

    // A database of an earlier version lacks a code: it goes to the user with every right only.
    banco.sql("delete from acesso where programa = 'A1700'; delete from programas where codigo = 'A1700';"
              "insert into usuarios (nome, ativo) values ('BETO', 'SIM');"
              "insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui, master) "
              "select idusuario, 'A0100', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM' from usuarios where nome = 'BETO'");
    tool(QStringLiteral("Outra"));
    // BETO has full rights on A0100 alone, so he does not count as a user with every right; if he
    // did, the list would read "ADMIN,BETO".
    EXPECT_EQ(banco.value("select string_agg(u.nome, ',' order by u.nome) from acesso a join usuarios u on "
                          "u.idusuario = a.usuarioid where a.programa = 'A1700' and a.acesso = 'SIM'"),
              QStringLiteral("ADMIN"));

    // With this option the new password replaces the stored one, where the plain run above kept
    // it.
    tool(QStringLiteral("Nova-3"), {QStringLiteral("--senha-administrador")});
    EXPECT_TRUE(confere_senha_root(conn, QStringLiteral("Nova-3")));
    EXPECT_FALSE(confere_senha_root(conn, QStringLiteral("Segredo-1")));
    // One row after the replacement: the old password is overwritten, not kept beside the new one.
    EXPECT_EQ(banco.value("select count(*) from kiv_direitos.senha_administrador"), QStringLiteral("1"));
    EXPECT_EQ(banco.value("select count(*) from configuracao where chave = 'SENHA_ADMINISTRADOR'"), QStringLiteral("0"));

    // The outgoing invoices' special password: a salted hash of its own, the administrator's untouched.
    for (const char* senha : {"Especial-4", "Especial-5"}) {
        tool(QString::fromLatin1(senha), {QStringLiteral("--senha-especial")});
        const QString hash = banco.value("select senha from kiv_direitos.senha_especial");
        // The hash is salted, so it is checked through the verifier and not against a fixed text.
        EXPECT_TRUE(kiv::platform::crypto::verifyPassword(QString::fromLatin1(senha), hash));
        EXPECT_FALSE(hash.contains(QLatin1String("Especial")));
    }
    // Two runs with different passwords still leave one row.
    EXPECT_EQ(banco.value("select count(*) from kiv_direitos.senha_especial"), QStringLiteral("1"));
    banco.sql(kiv::shell::testing::kPassaEsperas);  // the wrong try's wait
    EXPECT_TRUE(confere_senha_root(conn, QStringLiteral("Nova-3")));
}

} // namespace
