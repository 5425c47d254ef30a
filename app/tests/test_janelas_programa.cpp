// The program's own window registry on a test database: every window any code asks for is there
// or waits for a named later area, every built menu entry opens and closes, every button does
// something, and the menu page's list of missing entries is the registry's.
#include "app/JanelasPrograma.h"
#include "app/PreparacaoBanco.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/ui/UnhandledError.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"
#include "shell/MenuPrincipal.h"
#include "shell/uPermissoes.h"
#include "shell/testing/BancoTeste.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QMetaMethod>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kiv;

namespace {

// A program set up as app/main.cpp sets it up, on a test database where user 1 holds every code.
struct Programa {
    shell::testing::BancoTeste banco {QStringLiteral("programa")};
    platform::ui::testing::FakeDialogService dialogs;
    platform::crypto::SecretProtector protector {banco.dir.path() + QLatin1Char('/')};
    shell::MenuJanelas janelas;
    QStringList erros;
    std::unique_ptr<programa::ContextoJanelas> contexto;

    Programa()
    {
        banco.sql("insert into usuarios (idusuario, nome, ativo) values (1, 'ANA', 'SIM')");
        (void)shell::garanteProgramas(banco.dm->dmgeral->UniConnection1);
        banco.sql("insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui, master) "
                  "select 1, codigo, 'SIM', 'SIM', 'SIM', 'SIM', 'SIM' from programas");
        banco.abreLogin();
        banco.abreAcessos();
        banco.dm->DMExtra->qryProgramas.open();
        auto& dm = *banco.dm->dmgeral;
        contexto = std::make_unique<programa::ContextoJanelas>(programa::ContextoJanelas {
            *banco.dm, dialogs, protector, banco.dir.path() + QLatin1Char('/'), banco.dir.path(),
            [&dm](const QString& codigo, const QString& coluna) { return shell::tem_permissao(dm.qryPermissao, codigo, coluna); },
            {}, {}, {}, {}, {}});
        programa::registraJanelasPrograma(janelas, *contexto);
        platform::ui::setUnhandledErrorHandler([this](QObject*, const std::exception& e) { erros << QString::fromUtf8(e.what()); });
    }
    ~Programa() { platform::ui::setUnhandledErrorHandler({}); }
};

QString fonte(const QString& relativo)
{
    QFile f(qEnvironmentVariable("KIV_SOURCE_DIR") + QLatin1Char('/') + relativo);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The window classes the sources ask the registry for, with the first file asking.
QMap<QString, QString> janelasPedidas()
{
    const QString raiz = qEnvironmentVariable("KIV_SOURCE_DIR");
    static const QRegularExpression pedido(QStringLiteral(
        "\\b(?:janela|instancia|abreJanela|abreJanelaEdicao|mostraDoCliente|escolheTabela|abreCadastro|administrador|nova)"
        "\\(QStringLiteral\\(\"(Tfrm\\w+)\"\\)|ligaRegistro\\(\\w+, QStringLiteral\\(\"(Tfrm\\w+)\"\\)|"
        "\\? QStringLiteral\\(\"(Tfrm\\w+)\"\\)|: QStringLiteral\\(\"(Tfrm\\w+)\"\\)\\)"));
    static const QRegularExpression fora(QStringLiteral("/(tests|testing|build[^/]*|bench|\\.[^/]*)/"));
    QMap<QString, QString> out;
    QDirIterator it(raiz, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        if (fora.match(arquivo.mid(raiz.size())).hasMatch())
            continue;
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString texto = QString::fromUtf8(f.readAll());
        for (auto m = pedido.globalMatch(texto); m.hasNext();) {
            const auto r = m.next();
            for (int g = 1; g <= 4; ++g)
                if (!r.captured(g).isEmpty() && !out.contains(r.captured(g)))
                    out.insert(r.captured(g), arquivo.mid(raiz.size()));
        }
    }
    return out;
}

bool registrada(const shell::MenuJanelas& janelas, const shell::ItemMenu& i)
{
    return janelas.registrada(i.janela.toString()) || (!i.codigo.isEmpty() && janelas.registrada(i.codigo.toString()));
}

} // namespace

TEST(Programa, EveryWindowAskedForIsRegisteredOrWaitsForALaterArea)
{
    Programa p;
    QSet<QString> futuras;
    for (QStringView j : programa::janelasAreasFuturas())
        futuras.insert(j.toString());
    const auto pedidas = janelasPedidas();
    // The scan itself finds windows known to be asked for.
    for (const char* c : {"TfrmConsulta_CEP", "TfrmCad_Rapido_Clientes", "TfrmConsulta_Municipio_Ibge", "TfrmSQL"})
        EXPECT_TRUE(pedidas.contains(QString::fromLatin1(c))) << c;
    for (auto i = pedidas.cbegin(); i != pedidas.cend(); ++i) {
        SCOPED_TRACE(i.key().toStdString() + " asked for in " + i.value().toStdString());
        EXPECT_TRUE(p.janelas.registrada(i.key()) != futuras.contains(i.key()))
            << (p.janelas.registrada(i.key()) ? "registered and also on the later-areas list"
                                               : "neither registered nor on the later-areas list");
    }
    // The list names only what code asks for and nothing built.
    for (const QString& f : futuras)
        EXPECT_TRUE(pedidas.contains(f)) << f.toStdString() << " is asked for nowhere";
}

TEST(Programa, EveryBuiltMenuEntryOpensAndCloses)
{
    Programa p;
    QSet<QString> vistas;
    for (const shell::ItemMenu& i : shell::itensMenu()) {
        if (i.janela.isEmpty() || !registrada(p.janelas, i) || vistas.contains(i.janela.toString()))
            continue;
        vistas.insert(i.janela.toString());
        SCOPED_TRACE(i.item.toString().toStdString());
        QDialog* w = p.janelas.instancia(i.janela.toString());
        ASSERT_NE(w, nullptr);
        w->show();
        QApplication::processEvents();
        EXPECT_TRUE(w->isVisible());
        w->close();
        QApplication::processEvents();
        EXPECT_FALSE(w->isVisible());
    }
    EXPECT_TRUE(vistas.contains(QStringLiteral("TfrmDashboard")));
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(QLatin1Char('\n')).toStdString();
}

namespace {

// Whether anything listens to the button. QObject keeps that question protected; a member
// pointer named through a derived class reaches it on any button without casting the button.
struct Botao : QAbstractButton {
    static bool ligado(const QAbstractButton* b)
    {
        const auto conectado = &Botao::isSignalConnected;
        return (b->*conectado)(QMetaMethod::fromSignal(&QAbstractButton::clicked))
            || (b->*conectado)(QMetaMethod::fromSignal(&QAbstractButton::pressed))
            || (b->*conectado)(QMetaMethod::fromSignal(&QAbstractButton::released))
            || (b->*conectado)(QMetaMethod::fromSignal(&QAbstractButton::toggled));
    }
};

// Buttons reviewed to do nothing on purpose: {window, button}.
constexpr std::pair<const char*, const char*> kBotoesSemAcao[] = {
    // "Ajuda" on the customer register's tool bar has no action; the base window's one opens the help page
    {"TfrmCad_Clientes", "btnAjudaCliente"},
    // "NFC-e" and "Ajuda" on the order-entry tool bar have no action
    {"TfrmTela_Atendimento", "btnNFCe"},
    {"TfrmTela_Atendimento", "btnAjuda"},
    // "Ajuda" of the telephone sales has no action; the full telemarketing screen's layout connects
    // neither its "Filtro" nor its "Ajuda"; the simple screen's "Ajuda" has none either
    {"TfrmAtendimento_Tele", "btnAjuda"},
    {"TfrmTele_Marketing", "btnFiltro"},
    {"TfrmTele_Marketing", "btnAjuda"},
    {"TfrmTele_Marketing_simples", "btnAjuda"},
    // "Ajuda" on the NF-e transmission window's tool bar has no action
    {"TfrmGera_NFe", "btnAjuda"},
};

} // namespace

TEST(Programa, EveryButtonOfEveryWindowHasAHandler)
{
    Programa p;
    QSet<QString> revisados;
    for (const auto& [janela, botao] : kBotoesSemAcao)
        revisados.insert(QString::fromLatin1(janela) + u'.' + QString::fromLatin1(botao));
    for (const QString& nome : p.janelas.nomes()) {
        QDialog* w = p.janelas.instancia(nome);
        ASSERT_NE(w, nullptr) << nome.toStdString();
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            const bool comando = qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b);
            if (!comando || b->objectName().startsWith(QLatin1String("qt_")))
                continue; // check boxes and radio buttons hold values; Qt's own inner buttons
            const auto* tb = qobject_cast<QToolButton*>(b);
            const auto* pb = qobject_cast<QPushButton*>(b);
            if ((tb && (tb->defaultAction() || tb->menu())) || (pb && pb->menu()))
                continue;
            const QString chave = nome + u'.' + b->objectName();
            EXPECT_TRUE(Botao::ligado(b) || revisados.contains(chave))
                << chave.toStdString() << " (\"" << b->text().toStdString() << "\") does nothing";
        }
    }
}

// docs/menu.md lists exactly the entries whose windows are not registered.
TEST(Programa, MenuPageListsTheEntriesNotAvailable)
{
    Programa p;
    QStringList esperadas;
    for (const shell::ItemMenu& i : shell::itensMenu()) {
        if (i.janela.isEmpty() || registrada(p.janelas, i))
            continue;
        esperadas << QStringLiteral("| %1 | %2 | `%3` | %4 | `%5` |")
                         .arg(i.menu.toString(), i.caminho.toString(), i.item.toString(),
                              i.codigo.isEmpty() ? QStringLiteral("—") : i.codigo.toString(), i.janela.toString());
    }
    const QString pagina = fonte(QStringLiteral("docs/menu.md"));
    const qsizetype inicio = pagina.indexOf(QStringLiteral("## Entries not available in this version"));
    ASSERT_GE(inicio, 0);
    QStringList listadas;
    for (const QString& linha : pagina.mid(inicio).split(QLatin1Char('\n')))
        if (linha.startsWith(QLatin1String("| ")) && !linha.startsWith(QLatin1String("| Menu |")))
            listadas << linha.trimmed();
    EXPECT_EQ(listadas.join(QLatin1Char('\n')).toStdString(), esperadas.join(QLatin1Char('\n')).toStdString())
        << "docs/menu.md should list the rows above, in menu order";
}

// At start-up the product look-up gets its trigram indexes and the stock sheet its program code;
// a second start finds them in place.
TEST(Programa, StartUpPreparesTheDatabase)
{
    Programa p;
    for (int vez = 0; vez < 2; ++vez) {
        programa::preparaBancoPrograma(p.banco.dm->dmgeral->UniConnection1);
        EXPECT_EQ(p.banco.value("select string_agg(indexname, ' ' order by indexname) from pg_indexes"
                                " where indexdef like '%gin_trgm_ops%'"),
                  QStringLiteral("estoque_disposicao_trgm_idx fornec_itens_estoque_trgm_idx"
                                 " produtos_codigo_barras_trgm_idx produtos_codigo_original_trgm_idx"
                                 " produtos_codigo_produto_trgm_idx produtos_descricao_aplicacao_trgm_idx"
                                 " produtos_descricao_trgm_idx"));
        EXPECT_EQ(p.banco.value("select count(*) from programas where codigo = 'A0550'"), QStringLiteral("1"));
    }
}
