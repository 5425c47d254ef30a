// The main menu: every entry's program code and right check, the window registry and the
// program codes written to the database.
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/MenuPrincipal.h"
#include "shell/screens/TfrmPrincipal.h"
#include "shell/testing/BancoTeste.h"

#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace kiv::shell;
using kiv::platform::ui::testing::DialogKind;
using kiv::platform::ui::testing::FakeDialogService;

namespace {

struct Mostrada {
    QPointer<QDialog> janela;
    QWidget* dono = nullptr;
};

// A main window without a database: rights from a set of codes, modal shows recorded.
struct MenuFixture {
    FakeDialogService dialogs;
    MenuJanelas janelas;
    QSet<QString> direitos;
    QList<Mostrada> mostradas;
    std::unique_ptr<TfrmPrincipal> principal;

    MenuFixture()
    {
        PrincipalContexto ctx;
        ctx.dialogs = &dialogs;
        ctx.janelas = &janelas;
        ctx.tem_permissao = [this](const QString& codigo, const QString& coluna) {
            return coluna == u"acesso" && direitos.contains(codigo);
        };
        ctx.mostraModal = [this](QDialog& j) { mostradas.append({&j, j.parentWidget()}); };
        principal = std::make_unique<TfrmPrincipal>(std::move(ctx));
    }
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
    const QRegularExpression forma(QStringLiteral("^[A-Z][0-9]{4}$"));
    QSet<QString> nomes;
    for (const ItemMenu& i : itens_menu()) {
        SCOPED_TRACE(i.item.toString().toStdString());
        EXPECT_FALSE(nomes.contains(i.item.toString())) << "component names are unique";
        nomes.insert(i.item.toString());
        ASSERT_NE(f.principal->acao(i.item), nullptr);
        EXPECT_EQ(f.principal->acao(i.item)->text(), caminho_item(i).constLast());
        // Two codes are used as they stand; every other one is a letter and four digits.
        if (!i.codigo.isEmpty() && i.codigo != u"1700" && i.codigo != u"R440") {
            EXPECT_TRUE(forma.match(i.codigo.toString()).hasMatch());
        }
        if (i.acao == Acao::Janela) {
            EXPECT_TRUE(i.janela.startsWith(u"Tfrm"));
        }
    }
    EXPECT_EQ(nomes.size(), 226);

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
        {u"MDFe1", u"", u"TfrmMdfe"},
        {u"testye1", u"", u"Tfrmpython"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString::fromUtf16(c.item).toStdString());
        const ItemMenu* i = item_menu(c.item);
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->codigo, QStringView(c.codigo));
        EXPECT_EQ(i->janela, QStringView(c.janela));
    }

    QStringList titulos;
    for (QAction* a : f.principal->menuBar()->actions())
        titulos << a->text();
    EXPECT_EQ(titulos.first(), QStringLiteral("Arquivos     "));
    EXPECT_EQ(titulos.size(), 10);
    EXPECT_TRUE(f.principal->menuPrincipal(0)->actions().first()->menu()->actions().contains(
        f.principal->acao(u"Clientes2")));
}

TEST(Menu, RightCheckRefusesAndGrantsEveryEntry)
{
    // With no rights every entry with a code is refused; with them, a window entry without a
    // registered window says it is not available.
    MenuFixture f;
    for (const ItemMenu& i : itens_menu()) {
        if (i.codigo.isEmpty() || i.acao != Acao::Janela)
            continue;
        SCOPED_TRACE(i.item.toString().toStdString());
        f.dialogs.clear();
        f.direitos.clear();
        f.principal->click(i.item);
        EXPECT_EQ(f.mensagens(), QStringList{kAcessoNegado.toString()});
        f.dialogs.clear();
        f.direitos.insert(i.codigo.toString());
        f.principal->click(i.item);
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
    const auto fabrica = [&criadas] {
        ++criadas;
        return std::make_unique<QDialog>();
    };
    f.janelas.registra(QStringLiteral("TfrmCad_Clientes"), fabrica);
    f.janelas.registra(QStringLiteral("TfrmCaixa"), fabrica);
    f.janelas.registra(QStringLiteral("TfrmSuporte"), fabrica);
    f.janelas.registra(QStringLiteral("TfrmMdfe"), fabrica);
    f.direitos = {QStringLiteral("A0100"), QStringLiteral("C0100")};

    // Kept for the run, the main window its owner only while it shows.
    f.principal->click(u"Clientes2");
    f.principal->click(u"Clientes2");
    ASSERT_EQ(f.mostradas.size(), 2);
    EXPECT_EQ(criadas, 1);
    EXPECT_EQ(f.mostradas[0].janela, f.mostradas[1].janela);
    EXPECT_EQ(f.mostradas[0].dono, f.principal.get());
    EXPECT_EQ(f.mostradas[0].janela->parentWidget(), nullptr);

    // Created anew at each click and freed after it closes.
    f.principal->click(u"Lanamentos2");
    f.principal->click(u"Lanamentos2");
    EXPECT_EQ(criadas, 3);
    EXPECT_TRUE(f.mostradas[2].janela.isNull());
    EXPECT_EQ(f.mostradas[2].dono, f.principal.get());

    // No owner window; no code: open for a user without any right.
    f.direitos.clear();
    f.principal->click(u"PedirSuporte2");
    f.principal->click(u"MDFe1");
    ASSERT_EQ(f.mostradas.size(), 6);
    EXPECT_EQ(f.mostradas[4].dono, nullptr);
    EXPECT_EQ(f.mostradas[5].dono, f.principal.get());
    EXPECT_TRUE(f.mensagens().isEmpty());

    // A window of the whole run, owned by whoever created it.
    QDialog configuracao;
    f.janelas.registraInstancia(QStringLiteral("TfrmConfiguracao_Local"), &configuracao);
    f.direitos = {QStringLiteral("Y0050")};
    f.principal->click(u"ConfiguraesLocais1");
    ASSERT_EQ(f.mostradas.size(), 7);
    EXPECT_EQ(f.mostradas[6].janela, &configuracao);
    EXPECT_EQ(configuracao.parentWidget(), nullptr);
    f.direitos.clear();

    // The synchronisation summary keeps the main window as its owner and shows the summary.
    f.janelas.registra(QStringLiteral("TfrmSincronizacao_Resumo"), fabrica);
    f.principal->click(u"Sincronizao1");
    ASSERT_EQ(f.mostradas.size(), 8);
    EXPECT_EQ(f.mostradas[7].janela->property("tipo").toString(), QStringLiteral("RESUMO"));
    EXPECT_EQ(f.mostradas[7].janela->parentWidget(), f.principal.get());

    // The toolbar button is the menu entry's click, check included.
    f.principal->findChild<QToolButton*>(QStringLiteral("btn1"))->click();
    EXPECT_EQ(f.mensagens(), QStringList{kAcessoNegado.toString()});
}

TEST(Menu, EntriesThatDoNothing)
{
    MenuFixture f;
    for (const char16_t* item : {u"LojaVirtual2", u"ParaAniversariantes1", u"ConvitedeRetorno1"})
        f.principal->click(item);
    EXPECT_TRUE(f.dialogs.calls().isEmpty());
    EXPECT_TRUE(f.mostradas.isEmpty());
}

TEST(Menu, AdministratorToolsNeedTheRightAndThePassword)
{
    struct Caso {
        const char* nome;
        bool direito;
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
        ctx.tem_permissao = [&](const QString& codigo, const QString& coluna) {
            return c.direito && codigo == u"Y0300" && coluna == u"master";
        };
        ctx.pedeSenha = [&](const QString& titulo, const QString& prompt) {
            pedidos << titulo + QLatin1Char('|') + prompt;
            return c.senha;
        };
        ctx.confere_senha_root = [](const QString& s) { return s == u"segredo"; };
        ctx.mostraModal = [&](QDialog&) { ++abertas; };
        TfrmPrincipal principal(std::move(ctx));
        principal.click(u"SQL2");
        EXPECT_EQ(abertas, c.abre ? 1 : 0);
        EXPECT_EQ(dialogs.texts(), c.negado ? QStringList{kAcessoNegado.toString()} : QStringList{});
        EXPECT_EQ(pedidos, c.direito ? QStringList{QStringLiteral("Senha|Digite a senha root")} : QStringList{});
    }
}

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
        dialogs.answerInput(certo ? QStringLiteral("4711") : QStringLiteral("1234"));
        principal.click(u"Ajuste2");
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
    ctx.confere_senha_root = [](const QString&) { return true; };
    int abertas = 0;
    ctx.mostraModal = [&](QDialog&) { ++abertas; };
    TfrmPrincipal principal(std::move(ctx));
    dialogs.cancelInput();
    principal.click(u"SQL2");
    EXPECT_EQ(abertas, 0);
    EXPECT_EQ(dialogs.calls().size(), 1);
}

TEST(Menu, CustomReportRegisterStaysClosedWithoutItsPassword)
{
    for (const QString& configurada : {QString(), QStringLiteral("orv")}) {
        SCOPED_TRACE(configurada.toStdString());
        FakeDialogService dialogs;
        MenuJanelas janelas;
        janelas.registra(QStringLiteral("TfrmCad_Relatorios_Personalizados"), [] { return std::make_unique<QDialog>(); });
        int abertas = 0;
        PrincipalContexto ctx;
        ctx.dialogs = &dialogs;
        ctx.janelas = &janelas;
        ctx.tem_permissao = [](const QString&, const QString&) { return false; };
        ctx.pedeSenha = [](const QString& titulo, const QString&) -> std::optional<QString> {
            EXPECT_EQ(titulo, QStringLiteral("Acesso restrito a ORV"));
            return QString();
        };
        ctx.senhaRelatoriosPersonalizados = [&] { return configurada; };
        ctx.mostraModal = [&](QDialog&) { ++abertas; };
        TfrmPrincipal principal(std::move(ctx));
        principal.click(u"RelatriosPersonalizados3"); // empty typed text
        EXPECT_EQ(abertas, 0);
        EXPECT_TRUE(dialogs.calls().isEmpty());
    }
}

TEST(Menu, ReportsApplicationGetsTheAddressAndTheUserOnly)
{
    const ProgramaRelatorios p =
        programa_relatorios(QStringLiteral("/opt/kiv/"), QStringLiteral("http://127.0.0.1/kiv_rel/"), QStringLiteral("ANA"));
    EXPECT_TRUE(p.programa.startsWith(QStringLiteral("/opt/kiv/kiv_relatorios/Kiv_Relatorios")));
    EXPECT_EQ(p.pasta, QStringLiteral("/opt/kiv/kiv_relatorios"));
    EXPECT_EQ(p.argumentos, QStringList{QStringLiteral("http://127.0.0.1/kiv_rel/?usuario=ANA")});
}

TEST(MenuBanco, GaranteProgramasInsertsTheMissingCodesOnce)
{
    kiv::shell::testing::BancoTeste banco(QStringLiteral("menu_programas"));
    banco.sql("insert into programas (codigo, descricao) values ('A0100', 'MEU CADASTRO')");
    QSet<QString> codigos;
    for (const ItemMenu& i : itens_menu()) {
        if (!i.codigo.isEmpty())
            codigos.insert(i.codigo.toString());
    }
    auto& conn = banco.dm->dmgeral->UniConnection1;
    EXPECT_EQ(garante_programas(conn), codigos.size() - 1);
    EXPECT_EQ(banco.value("select count(*) from programas").toInt(), codigos.size());
    EXPECT_EQ(garante_programas(conn), 0);
    EXPECT_EQ(banco.value("select descricao from programas where codigo = 'A0100'"), QStringLiteral("MEU CADASTRO"));
    EXPECT_EQ(banco.value("select descricao from programas where codigo = 'R440'"),
              QStringLiteral("Produtos em Estoque Mínimo"));
    EXPECT_EQ(banco.value("select descricao from programas where codigo = '1700'"),
              QStringLiteral("Alíquotas ICMS Internas"));
}

} // namespace
