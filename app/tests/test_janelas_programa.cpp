// The program's own window registry on a test database: every window any code asks for is there
// or waits for a named later area, every built menu entry opens and closes, every button does
// something, and the menu page's list of missing entries is the registry's.
#include "app/JanelasPrograma.h"
#include "app/PreparacaoBanco.h"
#include "app/tests/ProgramaTeste.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/ui/UnhandledError.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"
#include "shell/MenuPrincipal.h"
#include "shell/uPermissoes.h"
#include "shell/testing/BancoTeste.h"
#include "platform/report/ui/ReportPreview.h"
#include "sales/ui/TfrmVisualiza_Relatorio.h"
#include "sales/caixa/ui/TfrmCaixa_Visualiza.h"
#include "sales/caixa/ui/TfrmCaixa_Cartoes.h"
#include "platform/ui/DbGrid.h"
#include "sales/caixa/ui/TfrmVales.h"
#include "registers/consultas/ui/TfrmConsulta_Clientes.h"
#include "registers/consultas/ui/TfrmConsulta_Transportadoras.h"
#include "registers/consultas/ui/TfrmConsulta_fornecedor.h"
#include "shell/ui/TfrmCad_Auxiliar.h"
#include "purchasing/pedidos/ui/TfrmOrdem_Compra.h"
#include "purchasing/pedidos/ui/TfrmOrdem_Compra_Geracao2.h"
#include "purchasing/pedidos/ui/TfrmOrdem_Compra_Desmembramento.h"
#include "purchasing/pedidos/ui/TfrmNF_Entrada_Conferencia.h"
#include "registers/consultas/ui/TfrmConsulta_Marcas.h"
#include "invoicing/nfse/ui/DialogosNfse.h"
#include "invoicing/nfse/ui/TfrmNFSe.h"
#include "services/ui/TfrmConsulta_Os.h"
#include <QTest>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include "sales/caixa/ui/TfrmCaixa.h"
#include "sales/caixa/ui/TfrmCaixa_Visualiza.h"
#include "finance/liquidacao/ui/TfrmCaixa_Vale.h"
#include <QKeyEvent>
#include "payments/tef/paygo/PGWebLibC.h"
#include "payments/tef/paygo/ZUDaPayGoConstantes.h"
#include "payments/tef/ui/TfrmMenutef.h"
#include <QLibrary>
#include <cstring>

#include <QAbstractButton>
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QMetaMethod>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kiv;

namespace {

// The program on its test database; the payables screen works on the branch its menu entry chose.
struct Programa : programa::testing::ProgramaTeste {
    // The branch is inserted and `qryFiliais` opened inside `prepara`, which the base runs before
    // it registers the windows. The branch row is therefore current from the first window on.
    Programa()
        : ProgramaTeste(QStringLiteral("programa"), [](shell::testing::BancoTeste& b) {
              b.sql("insert into filiais (id_filial, filial) values (1, 'MATRIZ')");
              auto& dm = *b.dm->dmgeral;
              dm.qryFiliais.setSql(QStringLiteral("select * from filiais"));
              dm.qryFiliais.open();
          })
    {
    }
};

// Reads a file of the source tree by its path under KIV_SOURCE_DIR. A file that cannot be opened
// gives an empty string and no error, so a caller has to check for something it expects in the
// text.
QString fonte(const QString& relativo)
{
    QFile f(qEnvironmentVariable("KIV_SOURCE_DIR") + QLatin1Char('/') + relativo);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The window classes the sources ask the registry for, with the first file asking.
QMap<QString, QString> janelasPedidas()
{
    // Paths are reported and filtered relative to this root, so it is also the prefix cut off
    // below.
    const QString raiz = qEnvironmentVariable("KIV_SOURCE_DIR");
    // Four alternatives, each with its own capture group: a call of one of the listed functions
    // with the class as first argument, `ligaRegistro` with the class as second argument, and the
    // two arms of a conditional expression. The second arm counts only when a closing parenthesis
    // follows it. A new function that opens windows by class name has to be added to the first
    // alternative, or the windows it asks for go unseen here.
    static const QRegularExpression pedido(QStringLiteral(
        "\\b(?:janela|instancia|abreJanela|abreJanelaEdicao|mostraDoCliente|escolheTabela|abreCadastro|administrador|nova)"
        "\\(QStringLiteral\\(\"(Tfrm\\w+)\"\\)|ligaRegistro\\(\\w+, QStringLiteral\\(\"(Tfrm\\w+)\"\\)|"
        "\\? QStringLiteral\\(\"(Tfrm\\w+)\"\\)|: QStringLiteral\\(\"(Tfrm\\w+)\"\\)\\)"));
    // the configuration tool asks its own registry for its windows
    static const QRegularExpression fora(QStringLiteral("/(tests|testing|build[^/]*|bench|conf-tool|\\.[^/]*)/"));
    // Keyed by window class, so a class asked for in ten files is still checked once.
    QMap<QString, QString> out;
    QDirIterator it(raiz, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        // The match is made on the path below the root, so a checkout that itself lies in a folder
        // named `build` is still scanned. `/app/tests/x.cpp` is left out through its `/tests/`
        // part.
        if (fora.match(arquivo.mid(raiz.size())).hasMatch())
            continue;
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString texto = QString::fromUtf8(f.readAll());
        for (auto m = pedido.globalMatch(texto); m.hasNext();) {
            const auto r = m.next();
            // A match fills one of the four groups and leaves the others empty. `contains` keeps
            // the first file met for a class; QDirIterator promises no order, so the file named in
            // a failure may differ between machines while the set of classes does not.
            for (int g = 1; g <= 4; ++g)
                if (!r.captured(g).isEmpty() && !out.contains(r.captured(g)))
                    out.insert(r.captured(g), arquivo.mid(raiz.size()));
        }
    }
    return out;
}

bool registrada(const shell::ui::MenuJanelas& janelas, const shell::ItemMenu& i)
{
    // An entry is available when the registry knows its window class or, failing that, its program
    // code. The code is tried only when it is not empty. The opening test and the menu page test
    // share this answer, so they cannot disagree on which entries exist.
    return janelas.registrada(i.janela.toString()) || (!i.codigo.isEmpty() && janelas.registrada(i.codigo.toString()));
}

} // namespace

TEST(Programa, EveryWindowAskedForIsRegisteredOrWaitsForALaterArea)
{
    // The registry under test is filled by the fixture's constructor; nothing is opened here, the
    // check works on names alone.
    Programa p;
    QSet<QString> futuras;
    for (QStringView j : programa::janelasAreasFuturas())
        futuras.insert(j.toString());
    // If the pattern stopped matching, this map would be empty and the loop over it would pass
    // without checking anything. The four known names below turn that case into a failure.
    const auto pedidas = janelasPedidas();
    // The scan itself finds windows known to be asked for.
    for (const char* c : {"TfrmConsulta_CEP", "TfrmCad_Rapido_Clientes", "TfrmConsulta_Municipio_Ibge", "TfrmSQL"})
        EXPECT_TRUE(pedidas.contains(QString::fromLatin1(c))) << c;
    for (auto i = pedidas.cbegin(); i != pedidas.cend(); ++i) {
        SCOPED_TRACE(i.key().toStdString() + " asked for in " + i.value().toStdString());
        // Between two bools `!=` is an exclusive or, so exactly one side must hold. Registered and
        // also listed (true, true) fails, and so does neither (false, false); the message tells
        // the two apart.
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
    // One program serves the whole walk, so a window opened early stays in the registry while the
    // later ones open, as in a working day.
    Programa p;
    // The windows that write or run scripts ask the administrator password as they open.
    p.banco.sql(QStringLiteral("insert into kiv_direitos.senha_administrador (senha) values ('%1')")
                    .arg(platform::crypto::hashPassword(QStringLiteral("raiz")))
                    .toUtf8()
                    .constData());
    // An input answer is queued for these windows alone. Queued for the others as well, it could
    // stay unused and be taken by a later window's question.
    const QSet<QString> pedemAdministrador {QStringLiteral("TfrmCad_Scripts"), QStringLiteral("Tfrmpython")};
    QSet<QString> vistas;
    for (const shell::ItemMenu& i : shell::itensMenu()) {
        // Three kinds of entry are passed over: those without a window class, those not
        // registered, and those whose window was already opened through another entry. The last
        // keeps a window shared by several entries from being opened again.
        if (i.janela.isEmpty() || !registrada(p.janelas, i) || vistas.contains(i.janela.toString()))
            continue;
        vistas.insert(i.janela.toString());
        // Names the menu entry in the failure messages inside the loop, which otherwise would give
        // the same line for each window.
        SCOPED_TRACE(i.item.toString().toStdString());
        // Queued before `instancia`, so the answer is waiting whether the password is asked while
        // the window is built or while it is shown.
        if (pedemAdministrador.contains(i.janela.toString()))
            p.dialogs.answerInput(QStringLiteral("raiz"));
        QDialog* w = p.janelas.instancia(i.janela.toString());
        // ASSERT and not EXPECT, since the next line would dereference a null pointer.
        ASSERT_NE(w, nullptr);
        w->show();
        // Runs what showing the window left in the event queue, so that its errors are collected
        // while this window is still the one in hand. The same is done after the close.
        QApplication::processEvents();
        EXPECT_TRUE(w->isVisible());
        w->close();
        QApplication::processEvents();
        EXPECT_FALSE(w->isVisible());
    }
    // Proves that the loop did open windows: had each entry been skipped, the checks inside it
    // would never have run and the test would pass empty.
    EXPECT_TRUE(vistas.contains(QStringLiteral("TfrmDashboard")));
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(QLatin1Char('\n')).toStdString();
}

namespace {

// Whether anything listens to the button. QObject keeps that question protected; a member
// pointer named through a derived class reaches it on any button without casting the button.
struct Botao : QAbstractButton {
    // True when at least one of the four signals has a receiver. Looking at `clicked` alone would
    // report buttons that work on press, release or toggle. It tells that something is connected,
    // not that the receiver does anything useful.
    static bool ligado(const QAbstractButton* b)
    {
        // QObject declares the function, so the pointer is a member pointer of QObject even though
        // it is named through Botao. That is why `b->*` accepts a plain QAbstractButton below.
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
    // "Ajuda" on the goods-return and warranty screens' tool bars has no action
    {"TfrmDevolucao_Mercadoria", "btnAjuda"},
    {"TfrmDevolucao_Garantia", "btnAjuda"},
    // "Ajuda" of the telephone sales has no action; the full telemarketing screen's layout connects
    // neither its "Filtro" nor its "Ajuda"; the simple screen's "Ajuda" has none either
    {"TfrmAtendimento_Tele", "btnAjuda"},
    {"TfrmTele_Marketing", "btnFiltro"},
    {"TfrmTele_Marketing", "btnAjuda"},
    {"TfrmTele_Marketing_simples", "btnAjuda"},
    // "Ajuda" on the NF-e transmission window's tool bar has no action
    {"TfrmGera_NFe", "btnAjuda"},
    // "Ajuda" (bottom and tool bar) and the items page's "Gerar" on the outgoing-invoice screen have no action
    {"TfrmNF_Saida", "btnAjuda"},
    {"TfrmNF_Saida", "btnAjudaBarra"},
    {"TfrmNF_Saida", "btnGerar"},
    // "Ajuda" of the NFC-e screen has no action
    {"TfrmNfce", "btnAjuda"},
    // "Ajuda" on the payables tool bar has no action
    {"TfrmContas_Pagar", "btnAjuda"},
    // The new incoming invoice's order link is shown disabled: its look-ups are not wired
    {"TfrmNF_Entrada_Novo", "btnOrdem_Compra"},
    {"TfrmNF_Entrada_Novo", "btnOrdem_Garantia"},
    {"TfrmOrdem_Compra", "btnAjuda"},
    // "Filtro" and both "Ajuda" buttons of the MDF-e screen have no action
    {"TfrmMdfe", "btnFiltro"},
    {"TfrmMdfe", "btnAjudaBarra"},
    {"TfrmMdfe", "btnAjuda"},
    // "Enviar" and both "Ajuda" buttons of the NFS-e screen have no action
    {"TfrmNFSe", "btnEnviar"},
    {"TfrmNFSe", "btnAjudaBarra"},
    {"TfrmNFSe", "btnAjuda"},
    // "Ajuda" of the service-order screen has no action
    {"TfrmOS", "SpeedButton6"},
};

} // namespace

TEST(Programa, EveryButtonOfEveryWindowHasAHandler)
{
    // The windows are built but not shown, so a button connected only when its window is shown
    // would be reported here.
    Programa p;
    // The keys have the form `window.button`, for example `TfrmMdfe.btnFiltro`, and must be built
    // exactly like `chave` below. A button renamed in its window no longer matches its entry and
    // is reported until the table follows.
    QSet<QString> revisados;
    for (const auto& [janela, botao] : kBotoesSemAcao)
        revisados.insert(QString::fromLatin1(janela) + u'.' + QString::fromLatin1(botao));
    // Goes by the registry's names and not by the menu, so windows that only other windows open
    // are checked too.
    for (const QString& nome : p.janelas.nomes()) {
        QDialog* w = p.janelas.instancia(nome);
        ASSERT_NE(w, nullptr) << nome.toStdString();
        // `findChildren` searches the whole tree, so buttons on tab pages and nested panels are
        // included.
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            const bool comando = qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b);
            if (!comando || b->objectName().startsWith(QLatin1String("qt_")))
                continue; // check boxes and radio buttons hold values; Qt's own inner buttons
            const auto* tb = qobject_cast<QToolButton*>(b);
            const auto* pb = qobject_cast<QPushButton*>(b);
            // A tool button with a default action or a menu, and a push button with a menu, act
            // through these and need no connection of their own.
            if ((tb && (tb->defaultAction() || tb->menu())) || (pb && pb->menu()))
                continue;
            // A button without an object name gives a key ending in the dot, which matches no
            // entry of the table; it passes only by having a handler.
            const QString chave = nome + u'.' + b->objectName();
            EXPECT_TRUE(Botao::ligado(b) || revisados.contains(chave))
                << chave.toStdString() << " (\"" << b->text().toStdString() << "\") does nothing";
        }
    }
}

// The windows the payables and finance report windows open by class name are in the program.
TEST(Programa, JanelasQueContasAPagarAbrePorNomeEstaoRegistradas)
{
    // These classes are named in strings, so the compiler cannot notice one that is missing from
    // the registry; it would come to light only when somebody pressed the button.
    Programa p;
    for (const char* c : {"TfrmConsulta_fornecedor", "TfrmCad_Tipos_Titulo", "TfrmCad_Localizacao_Titulos",
                          "TfrmCad_Operacao_Cobranca", "TfrmCad_Plano_Conta_Despesa", "TfrmCad_Modalidade_Pagamento",
                          "TfrmCad_Clientes", "TfrmEscolhe_Filial"})
        EXPECT_TRUE(p.janelas.registrada(QLatin1String(c))) << c;
}

// The register list's "Reimprime": an entry reprints its own receipt through the invoicing data module;
// a sale entry reprints its order's sale receipt instead, never the entry receipt.
TEST(Programa, ListaDeCaixasReimprimeOComprovanteDoLancamento)
{
    Programa p;
    {
        // The cash desk's papers to the preview, not to a printer.
        QFile ini(p.banco.dir.path() + QStringLiteral("/conf.ini"));
        // `ini` lives in this inner block so that its destructor closes and flushes the file. The
        // setting is then on disk before the windows below are asked for.
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[NFCE]\r\nPREVIEW=0\r\n");
    }
    p.banco.sql("insert into modalidadepag (codigo, descricao) values (1, 'DINHEIRO')");
    // The opening row and the movements share user 1, today's date and desk 4, which ties the
    // movements to this opening.
    p.banco.sql("insert into caixa (id_usuario, tipo_registro, data, hora_abertura, num_caixa, obs)"
                " values (1, 'ABERTURA', current_date, '08:00', 4, 'Abertura de Caixa')");
    // The two rows differ in what the test is about: the withdrawal of 30 has no order, while the
    // sale of 50 names order 77.
    p.banco.sql("insert into caixa (id_usuario, tipo_registro, data, hora, num_caixa, num_pedido, total, operacao, obs)"
                " values (1, 'RETIRADA', current_date, '09:00:00', 4, null, 30, '-', 'TROCO DO BANCO'),"
                " (1, 'VENDA', current_date, '10:00:00', 4, 77, 50, '+', null)");
    // Gives a payment row to the withdrawal alone, copying its total of 30. Its modality 1 is
    // where the receipt's DINHEIRO comes from.
    p.banco.sql("insert into caixa_modalidades (id_caixa, id_modalidade_pagamento, valor)"
                " select id_caixa, 1, total from caixa where tipo_registro = 'RETIRADA'");
    auto* w = dynamic_cast<sales::caixa::ui::TfrmCaixa_Visualiza*>(p.janelas.instancia(QStringLiteral("TfrmCaixa_Visualiza")));
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    // Taken from the registry before any click, because the check below compares this pointer with
    // the open modal to tell the text preview from a report.
    auto* previa = dynamic_cast<sales::ui::TfrmVisualiza_Relatorio*>(p.janelas.instancia(QStringLiteral("TfrmVisualiza_Relatorio")));
    ASSERT_NE(previa, nullptr);
    QPushButton* reimprime = nullptr;
    for (auto* b : w->findChildren<QPushButton*>())
        if (b->text() == QLatin1String("Reimprime"))
            reimprime = b;
    ASSERT_NE(reimprime, nullptr);
    // Gives the row whose type, in column 1, equals `tipo`, or -1 when there is none. The
    // ASSERT_GE before each `selectRow` stops the test on -1.
    const auto linha = [w](const char* tipo) {
        for (int i = 0; i < w->grdMovimentos->rowCount(); ++i)
            if (w->grdMovimentos->item(i, 1)->text() == QLatin1String(tipo))
                return i;
        return -1;
    };
    // Whatever modal the button opens is closed at once and named.
    QStringList abertas;
    // The timer is queued before the click because a modal window holds up `click()` until it
    // closes. The zero timer then fires in the modal's own event loop and closes it from there;
    // queued after the click, it would never be reached. If no modal opens, `processEvents` runs
    // the timer and it does nothing.
    const auto pressiona = [&] {
        QTimer::singleShot(0, [&abertas, previa] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                // The pointer test comes first, for the text preview is one known window; the
                // report preview is recognised by its type. Anything else becomes `outra` and
                // fails the comparison with a readable name.
                abertas << (m == previa                                              ? QStringLiteral("texto")
                            : dynamic_cast<platform::report::ReportPreview*>(m) ? QStringLiteral("relatorio")
                                                                                  : QStringLiteral("outra"));
                m->close();
            }
        });
        reimprime->click();
        QApplication::processEvents();
    };
    ASSERT_GE(linha("RETIRADA"), 0);
    w->grdMovimentos->selectRow(linha("RETIRADA"));
    pressiona();
    EXPECT_EQ(abertas, QStringList {QStringLiteral("texto")});
    // The preview keeps its lines after it is closed, so they can still be read here.
    const QStringList texto = previa->linhas();
    EXPECT_TRUE(texto.contains(QStringLiteral("  COMPROVANTE DE LANÇAMENTO DE CAIXA   "))) << texto.join(u'\n').toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("      Tipo: RETIRADA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Modalidade: DINHEIRO")));
    // The movement stores just `id_usuario` 1; the receipt has to show that user's name.
    EXPECT_TRUE(texto.contains(QStringLiteral("   Usuário: ANA")));

    // Without this the withdrawal's lines would still be in the preview, and the last check could
    // not tell whether the sale had written a receipt there.
    previa->limpa();
    ASSERT_GE(linha("VENDA"), 0);
    w->grdMovimentos->selectRow(linha("VENDA"));
    pressiona();
    // `abertas` is not cleared between the two presses, so it holds both windows in order: the
    // text for the withdrawal, then the report for the sale.
    EXPECT_EQ(abertas, (QStringList {QStringLiteral("texto"), QStringLiteral("relatorio")}));
    EXPECT_TRUE(previa->linhas().isEmpty()) << previa->linhas().join(u'\n').toStdString();
    w->close();
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(QLatin1Char('\n')).toStdString();
}

// The cash desk opens the receivables, outgoing-invoice and NFC-e screens of the registry under
// their program codes' "acesso", its help pages under the help site, and the voucher list prints
// through the settlement's voucher print.
TEST(Programa, CaixaAbreTelasDeOutrasAreasAjudaEImprimeVale)
{
    Programa p;
    QStringList enderecos;
    // Help addresses go into a list and no browser is started. Both this hook and the help site
    // further down are set after the windows were registered, so the windows have to read them
    // from the shared context at the moment of use; a copy taken at registration would miss them.
    p.contexto->abreEndereco = [&enderecos](const QUrl& u) { enderecos << u.toString(); };
    // Whatever modal a click opens is closed at once and kept.
    QList<QWidget*> abertas;
    int previas = 0;
    // Takes the action as a function, so that a click and a key press go through the same closing
    // of modals. The timer is queued before `acao()` runs, since a modal opened there would block
    // it.
    const auto pressiona = [&abertas, &previas](const std::function<void()>& acao) {
        QTimer::singleShot(0, [&abertas, &previas] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                abertas << m;
                // Report previews are counted apart because they are checked by type, while the
                // registry's screens are checked by pointer.
                previas += dynamic_cast<platform::report::ReportPreview*>(m) ? 1 : 0;
                m->close();
            }
        });
        acao();
        QApplication::processEvents();
    };
    auto* caixa = p.janelas.instancia(QStringLiteral("TfrmCaixa"));
    ASSERT_NE(caixa, nullptr);
    caixa->show();
    QApplication::processEvents();
    // Finds a button of the desk by its exact caption, or gives null. A caption with an `&`
    // mnemonic would not match its plain text.
    const auto botao = [caixa](const char* texto) {
        for (auto* b : caixa->findChildren<QPushButton*>())
            if (b->text() == QLatin1String(texto))
                return b;
        return static_cast<QPushButton*>(nullptr);
    };
    // Sends the key straight to the window, so the result does not depend on which control has the
    // focus.
    const auto tecla = [caixa](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, k, m);
        QApplication::sendEvent(caixa, &e);
    };
    // Each row describes one screen by its two ways in, the button's caption and the shortcut,
    // then by the class expected and the program code that guards it. The code is used in the
    // second loop alone.
    const struct {
        const char* botao;
        Qt::Key tecla;
        Qt::KeyboardModifiers modificador;
        const char* classe;
        const char* programa;
    } telas[] = {
        {"C. Receber", Qt::Key_F5, Qt::NoModifier, "TfrmContas_Receber", "F0100"},
        {"NF-e", Qt::Key_F8, Qt::NoModifier, "TfrmNF_Saida", "N0100"},
        {"NFC-e", Qt::Key_N, Qt::ControlModifier, "TfrmNfce", "C0100"},
    };
    for (const auto& t : telas) {
        SCOPED_TRACE(t.classe);
        QPushButton* b = botao(t.botao);
        ASSERT_NE(b, nullptr);
        abertas.clear();
        pressiona([b] { b->click(); });
        pressiona([&] { tecla(t.tecla, t.modificador); });
        QWidget* esperada = p.janelas.instancia(QString::fromLatin1(t.classe));
        ASSERT_NE(esperada, nullptr);
        // The same window is expected twice, once from the button and once from the key. Comparing
        // pointers works because the registry hands out the same object each time it is asked for
        // the class.
        EXPECT_EQ(abertas, (QList<QWidget*> {esperada, esperada}));
    }
    // Without the right: the message and no screen. The desk itself stays open (its own C0100 is kept).
    p.banco.sql("update acesso set acesso = 'NAO' where programa in ('F0100', 'N0100')");
    // The rights come from a query that was opened when the fixture was built, so the update is
    // not seen until it is opened again.
    p.banco.abreAcessos();
    for (const auto& t : telas) {
        SCOPED_TRACE(t.classe);
        if (QLatin1String(t.programa) == QLatin1String("C0100"))
            continue;
        abertas.clear();
        // The message list is compared whole, so what earlier steps said has to go first.
        p.dialogs.clear();
        pressiona([&] { botao(t.botao)->click(); });
        EXPECT_TRUE(abertas.isEmpty());
        EXPECT_EQ(p.dialogs.texts(), QStringList {QStringLiteral("Acesso negado para seu usuário!")});
    }

    p.dialogs.clear();
    // First press with no help site set: the user gets the message that names the missing setting,
    // and no address is opened.
    pressiona([&] { botao("Ajuda")->click(); });
    EXPECT_EQ(p.dialogs.texts(), QStringList {QStringLiteral("A ajuda não está disponível: o endereço do site de ajuda não foi informado (conf.ini, seção [SUPORTE], SITE_AJUDA).")});
    EXPECT_TRUE(enderecos.isEmpty());
    p.contexto->enderecos.siteAjuda = QStringLiteral("https://ajuda.example");
    pressiona([&] { botao("Ajuda")->click(); });
    pressiona([&] { tecla(Qt::Key_F10); });
    pressiona([&] { tecla(Qt::Key_F1); });
    // Three presses, three addresses in order: the button and F10 lead to `caixa`, F1 to
    // `caixa_pdv`. The path is added to the site set just above.
    EXPECT_EQ(enderecos, (QStringList {QStringLiteral("https://ajuda.example/ajuda/caixa"), QStringLiteral("https://ajuda.example/ajuda/caixa"),
                                       QStringLiteral("https://ajuda.example/ajuda/caixa_pdv")}));
    caixa->close();

    // The voucher list's "Imprimir": the voucher template in the report preview.
    const QString pasta = p.banco.dir.path() + QStringLiteral("/relatorios/atendimento");
    // The print looks for its template under the test folder, so the source tree's own is copied
    // there. QFile::copy creates no folders, hence `mkpath` first.
    ASSERT_TRUE(QDir().mkpath(pasta));
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/relatorios/atendimento/vale.fr3"),
                            pasta + QStringLiteral("/vale.fr3")));
    p.banco.sql("insert into vale (num_vale, codigo_seguranca, valor, data, sequencia) values (61, '6161', 25, current_date, 1)");
    auto* vales = dynamic_cast<sales::caixa::ui::TfrmVales*>(p.janelas.instancia(QStringLiteral("TfrmVales")));
    ASSERT_NE(vales, nullptr);
    vales->show();
    QApplication::processEvents();
    ASSERT_GE(vales->dbgrdDBGrd1->model()->rowCount(), 1);
    // Puts the cursor on the voucher inserted above, the row the print works on.
    vales->qryVales.first();
    QAbstractButton* imprimir = nullptr;
    for (auto* b : vales->findChildren<QAbstractButton*>())
        if (b->text() == QLatin1String("Imprimir"))
            imprimir = b;
    ASSERT_NE(imprimir, nullptr);
    // Both start again here, so that the two checks below speak of this print alone: one modal
    // opened, and that one was a report preview.
    abertas.clear();
    previas = 0;
    pressiona([imprimir] { imprimir->click(); });
    EXPECT_EQ(abertas.size(), 1);
    EXPECT_EQ(previas, 1);
    // The mnemonic mark is removed before comparing, so `&Ajuda` matches as well. `text()` returns
    // a copy, and the button keeps its caption.
    for (auto* b : vales->findChildren<QAbstractButton*>())
        if (b->text().remove(u'&') == QLatin1String("Ajuda"))
            b->click();
    EXPECT_EQ(enderecos.last(), QStringLiteral("https://ajuda.example/ajuda/vales"));
    vales->close();

    // The cash reports' NFC-e and NF-e listings: their templates in the report preview.
    const QString caixaModelos = p.banco.dir.path() + QStringLiteral("/relatorios/caixa");
    ASSERT_TRUE(QDir().mkpath(caixaModelos));
    // The two listings use different templates, so both files have to be in place before the loop
    // below.
    for (const char* nome : {"rel_nfce.fr3", "rel_nfc.fr3"})
        ASSERT_TRUE(QFile::copy(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/relatorios/caixa/") + QLatin1String(nome),
                                caixaModelos + QLatin1Char('/') + QLatin1String(nome)));
    auto* relatorios = dynamic_cast<sales::caixa::ui::TfrmCaixa_Relatorios*>(p.janelas.instancia(QStringLiteral("TfrmCaixa_Relatorios")));
    ASSERT_NE(relatorios, nullptr);
    relatorios->show();
    QApplication::processEvents();
    QPushButton* visualizar = nullptr;
    for (auto* b : relatorios->findChildren<QPushButton*>())
        if (b->text() == QLatin1String("Visualizar"))
            visualizar = b;
    ASSERT_NE(visualizar, nullptr);
    // Combo indexes start at 0, so these are the second and third reports of the box.
    for (const int item : {1, 2}) {
        relatorios->cbb1->setCurrentIndex(item);
        previas = 0;
        // Cleared in each pass: a listing that failed with a message in the first pass would
        // otherwise be reported in the second as well.
        p.dialogs.clear();
        pressiona([visualizar] { visualizar->click(); });
        EXPECT_EQ(previas, 1) << item;
        EXPECT_TRUE(p.dialogs.texts().isEmpty()) << p.dialogs.texts().join(u'|').toStdString();
    }
    relatorios->close();
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(QLatin1Char('\n')).toStdString();
}

// A voucher line at the cash desk goes through the registry's voucher window, whose check is the
// settlement's: a voucher spent in a settlement (date of use, no order) adds no line; an open one
// adds its value.
TEST(Programa, CaixaTomaValePelaJanelaDeVale)
{
    Programa p;
    // The parts hang together by their keys: order 5807 of 65 belongs to customer 5 and uses
    // modality 3, whose `tipo_modalidade` is VALE. Vouchers 71 and 72 start out alike apart from
    // number, code and value; the closing update gives 71 a date of use, and that alone is what
    // makes it refused.
    p.banco.sql("insert into empresa (razaosocial, fantasia, uf, tipo_titulo_default, vende_sem_nota) values ('LOJA', 'LOJA', 'SP', 1, 'NAO');"
                "insert into modalidadepag (codigo, descricao, caixa, estoque, titulos, cheque, controla_recebiveis, tipo_modalidade, tef, ativo)"
                " values (3, 'VALE', 'SIM', 'SIM', 'NAO', 'NAO', 'NAO', 'VALE', 'NAO', 'SIM');"
                "insert into condicaopag (codigo, descricao, parcelas, diasprimparc, diasdemaisparc, cobranca, ativo)"
                " values (1, 'A VISTA', 0, 0, 0, 'NAO', 'SIM');"
                "insert into clientes (id_cliente, nome, ativo) values (5, 'MARIA', 'SIM');"
                "insert into pedidos (num_pedido, data_pedido, codigo_cliente, codigo_cond_pag, codigo_modalidade, situacao, total_bruto,"
                " total_liquido, valor_frete, tipo_venda) values (5807, current_date, 5, 1, 3, 'NAO ATENDIDO', 65, 65, 0, 'PEDIDO');"
                "insert into caixa (id_usuario, tipo_registro, data, hora_abertura, num_caixa, obs)"
                " values (1, 'ABERTURA', current_date, '08:00', 1, 'Abertura de Caixa');"
                "insert into vale (num_vale, codigo_seguranca, valor, data, sequencia) values"
                " (71, '7171', 30, current_date, 1), (72, '7272', 20, current_date, 1);"
                "update vale set data_utilizado = current_date where num_vale = 71");
    auto* caixa = dynamic_cast<sales::caixa::ui::TfrmCaixa*>(p.janelas.instancia(QStringLiteral("TfrmCaixa")));
    ASSERT_NE(caixa, nullptr);
    caixa->show();
    QApplication::processEvents();
    caixa->edt1->setText(QStringLiteral("5807"));
    caixa->pesquisaPedido();
    // The customer's name shows that the order was found and loaded. If it was not, the failure
    // prints what the desk told the user.
    ASSERT_EQ(caixa->Edit2->text(), QStringLiteral("MARIA")) << p.dialogs.texts().join(u'|').toStdString();
    // Chosen by the key 3 and not by position, so further modalities in the table would not change
    // the choice.
    caixa->dblkcbbModalidade->setCurrentIndex(caixa->dblkcbbModalidade->findData(QStringLiteral("3")));
    QPushButton* adicionar = nullptr;
    for (auto* b : caixa->findChildren<QPushButton*>())
        if (b->text() == QLatin1String("Adicionar"))
            adicionar = b;
    ASSERT_NE(adicionar, nullptr);
    // Presses "Adicionar", types the voucher into the window that opens and saves it. The result
    // tells whether the voucher window appeared at all; whether the voucher was taken is read from
    // the messages and the desk's lines.
    const auto digita = [&](const char* numero, const char* codigo) {
        bool visto = false;
        QTimer::singleShot(0, [&visto, numero, codigo] {
            auto* w = dynamic_cast<finance::liquidacao::ui::TfrmCaixa_Vale*>(QApplication::activeModalWidget());
            if (!w)
                return;
            visto = true;
            w->edtNumVale->setText(QString::fromLatin1(numero));
            w->edtCodigo->setText(QString::fromLatin1(codigo));
            w->btnGravarClick();
            // A refused voucher leaves the window open. It is closed here, or its modal loop would
            // never end and `click()` would not return.
            if (w->isVisible())
                w->close();
        });
        p.dialogs.clear();
        adicionar->click();
        // If no modal opened, the timer is still waiting. It has to run before this lambda
        // returns, because it writes to `visto` by reference.
        QApplication::processEvents();
        return visto;
    };
    EXPECT_TRUE(digita("71", "7171"));
    EXPECT_EQ(p.dialogs.texts(), QStringList {QStringLiteral("Esse vale já foi utilizado")});
    // The refusal has to leave the sale as it was, so the message alone is not enough.
    EXPECT_TRUE(caixa->linhas().isEmpty());
    EXPECT_TRUE(digita("72", "7272"));
    EXPECT_TRUE(p.dialogs.texts().isEmpty()) << p.dialogs.texts().join(u'|').toStdString();
    // ASSERT, since `first()` on an empty list is not allowed. One line and not two also shows
    // that voucher 71 left nothing behind.
    ASSERT_EQ(caixa->linhas().size(), 1);
    EXPECT_EQ(caixa->linhas().first().vale, 72);
    // Compared as Decimal with Decimal, so no rounding of a floating-point value comes in.
    EXPECT_EQ(caixa->linhas().first().valor, platform::Decimal::parse(QStringLiteral("20")));
    caixa->cancela();
    caixa->close();
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(QLatin1Char('\n')).toStdString();
}

// The voucher list's customer filter through the registry's customer look-up: an inactive customer
// is refused, an active one filters the search to its returns' vouchers.
// "Novo", "Modificar" and "Excluir" of the voucher register follow the user's "F0300" rights.
TEST(Programa, ValesHabilitaBotoesPelosDireitosDoPrograma)
{
    Programa p;
    p.banco.sql("insert into vale (num_vale, codigo_seguranca, valor, data, sequencia) values (71, '7171', 5, current_date, 1)");
    auto* vales = dynamic_cast<sales::caixa::ui::TfrmVales*>(p.janelas.instancia(QStringLiteral("TfrmVales")));
    ASSERT_NE(vales, nullptr);
    // The same window instance goes through both passes. "NAO" comes first, so the second pass
    // also shows that the buttons come back on when the right is given.
    for (const char* direito : {"NAO", "SIM"}) {
        SCOPED_TRACE(direito);
        p.banco.sql(QStringLiteral("update acesso set inclui = '%1', altera = '%1', exclui = '%1' where programa = 'F0300'")
                        .arg(QLatin1String(direito))
                        .toUtf8()
                        .constData());
        // Reloads the rights before the window is shown; the button states are read after that.
        p.banco.abreAcessos();
        vales->show();
        QApplication::processEvents();
        const bool tem = QLatin1String(direito) == QLatin1String("SIM");
        EXPECT_EQ(vales->btnNovo->isEnabled(), tem);
        EXPECT_EQ(vales->btnModificar->isEnabled(), tem);
        EXPECT_EQ(vales->btnExcluir->isEnabled(), tem);
        // Off in both passes: with no edit under way there is nothing to save, whatever the user's
        // rights.
        EXPECT_FALSE(vales->btnSalvar->isEnabled());
        if (tem) {
            // "Modificar" enters the edit: "Gravar"/"Cancelar" on, the rest of the cycle off.
            vales->btnModificar->click();
            EXPECT_TRUE(vales->btnSalvar->isEnabled());
            EXPECT_TRUE(vales->btnCancela->isEnabled());
            EXPECT_FALSE(vales->btnNovo->isEnabled());
            EXPECT_FALSE(vales->btnLiquida->isEnabled());
            // Leaves the edit without saving, which has to bring back the browsing state, and lets
            // the window close with nothing pending.
            vales->cancelar();
            EXPECT_TRUE(vales->btnNovo->isEnabled());
        }
        vales->close();
    }
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(QLatin1Char('\n')).toStdString();
}

// A voucher made through the base window's buttons: "Novo" with the return look-up, the value
// checked against the return's total on "Gravar", then a soft delete with its reason and log.
TEST(Programa, ValeNovoGravaEExcluiPelosBotoesDaJanela)
{
    Programa p;
    // The return of 50 on order 800 is the one offered by the look-up, and it sets the limit for
    // the voucher's value.
    p.banco.sql("insert into clientes (id_cliente, nome, ativo) values (5, 'MARIA', 'SIM');"
                "insert into pedidos (num_pedido, data_pedido, codigo_cliente, situacao, total_liquido) values"
                " (800, current_date, 5, 'ATENDIDO', 50);"
                "insert into pedido_devolucao (num_pedido, sequencia, total, data, usuario) values (800, 1, 50, current_date, 1)");
    auto* vales = dynamic_cast<sales::caixa::ui::TfrmVales*>(p.janelas.instancia(QStringLiteral("TfrmVales")));
    ASSERT_NE(vales, nullptr);
    vales->show();
    QApplication::processEvents();
    bool escolhida = false;
    // Queued before "Novo" is pressed, because the look-up opens as a modal within that click.
    // `escolhida` becomes true only if the look-up lists exactly one return; `accept` then takes
    // it.
    QTimer::singleShot(0, [&] {
        auto* w = dynamic_cast<sales::caixa::ui::TfrmConsulta_Devolucao_Mercadoria*>(QApplication::activeModalWidget());
        if (!w)
            return;
        escolhida = w->grdDevolucoes->rowCount() == 1;
        w->accept();
    });
    vales->btnNovo->click();
    ASSERT_TRUE(escolhida);
    EXPECT_EQ(vales->edtDevolucao->text(), QStringLiteral("800"));
    EXPECT_EQ(vales->edtSequencia->text(), QStringLiteral("1"));
    EXPECT_TRUE(vales->btnSalvar->isEnabled());
    // The general tab is closed to the user for as long as the new voucher is being entered.
    EXPECT_FALSE(vales->tsGeral->isEnabled());
    p.dialogs.clear();
    // One cent above the return's 50, the smallest value that must be refused.
    vales->edtValor->setText(QStringLiteral("50,01"));
    vales->btnSalvar->click();
    EXPECT_EQ(p.dialogs.texts(), QStringList {QStringLiteral("Campo valor deve ser menor que o valor total do pedido de devolução")});
    // The refusal keeps the edit open, so the user can correct the value and save again.
    EXPECT_TRUE(vales->btnSalvar->isEnabled());
    p.dialogs.clear();
    // Equal to the return's total and accepted: the check refuses only what lies above it.
    vales->edtValor->setText(QStringLiteral("50,00"));
    // The answer has to be waiting before the click, since the question is asked and answered
    // within it.
    p.dialogs.answer(platform::ui::DialogButton::Yes);
    vales->btnSalvar->click();
    EXPECT_EQ(p.dialogs.texts(), QStringList {QStringLiteral("Deseja realmente salvar?")});
    EXPECT_FALSE(vales->btnSalvar->isEnabled());
    EXPECT_TRUE(vales->btnNovo->isEnabled());
    // Reads the table itself, to check what was stored and not what the window shows.
    const auto gravado = p.banco.dm->dmgeral->UniConnection1.exec(
        QStringLiteral("select num_vale, valor, num_pedido_devolucao from vale"), {}, platform::db::Repeat::IfSafe);
    ASSERT_EQ(gravado.rows(), 1);
    EXPECT_EQ(gravado.text(0, 1).toDouble(), 50.0);
    EXPECT_EQ(gravado.text(0, 2), QStringLiteral("800"));
    // The number is given when the voucher is saved, so it is kept here for the log text expected
    // below.
    const QString numero = gravado.text(0, 0);
    ASSERT_EQ(vales->dbgrdDBGrd1->model()->rowCount(), 1);

    // An empty reason asks again; the given one is kept in the notes and the log.
    p.dialogs.answerInput(QString());
    p.dialogs.answerInput(QStringLiteral("ERRO"));
    vales->btnExcluir->click();
    const auto excluido = p.banco.dm->dmgeral->UniConnection1.exec(
        QStringLiteral("select deletado, obs from vale"), {}, platform::db::Repeat::IfSafe);
    // Trimmed so that padding from a fixed-width column does not decide the comparison.
    EXPECT_EQ(excluido.text(0, 0).trimmed(), QStringLiteral("SIM"));
    // Only the end is compared: the reason is added after whatever the notes already held.
    EXPECT_TRUE(excluido.text(0, 1).endsWith(QStringLiteral(" | Motivo Exclusão: ERRO |"))) << excluido.text(0, 1).toStdString();
    const auto log = p.banco.dm->dmgeral->UniConnection1.exec(
        QStringLiteral("select descricao, motivo from logs where tabela = 'VALES'"), {}, platform::db::Repeat::IfSafe);
    ASSERT_EQ(log.rows(), 1);
    EXPECT_EQ(log.text(0, 0), QStringLiteral("VALE ") + numero + QStringLiteral(" EXCLUÍDO"));
    EXPECT_EQ(log.text(0, 1), QStringLiteral("EXCLUSÃO DE VALE"));
    // The row is still in the table but leaves the list; ticking the box for deleted vouchers
    // brings it back, without a search being asked for.
    EXPECT_EQ(vales->dbgrdDBGrd1->model()->rowCount(), 0);
    vales->chkExcluidos->setChecked(true);
    EXPECT_EQ(vales->dbgrdDBGrd1->model()->rowCount(), 1);
    vales->close();
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(QLatin1Char('\n')).toStdString();
}

// Goes through the look-up twice. The first choice is refused because the customer became inactive
// and must leave the filter empty; the second sets it, and the search then shrinks from two
// vouchers to one.
TEST(Programa, ValesFiltramPeloClienteDaConsulta)
{
    Programa p;
    // A voucher has no customer of its own here: it leads to one through its return's order.
    // Voucher 91 goes to order 700 and customer 5, voucher 92 to order 701 and customer 6, so a
    // filter on MARIA must leave 91 alone.
    p.banco.sql("insert into clientes (id_cliente, nome, ativo) values (5, 'MARIA', 'SIM'), (6, 'JOSE', 'SIM');"
                "insert into pedidos (num_pedido, data_pedido, codigo_cliente, situacao, total_liquido) values"
                " (700, current_date, 5, 'ATENDIDO', 40), (701, current_date, 6, 'ATENDIDO', 10);"
                "insert into pedido_devolucao (num_pedido, sequencia, total, data, usuario) values (700, 1, 40, current_date, 1),"
                " (701, 1, 10, current_date, 1);"
                "insert into vale (num_vale, codigo_seguranca, valor, data, sequencia, num_pedido_devolucao) values"
                " (91, '9191', 40, current_date, 1, 700), (92, '9292', 10, current_date, 1, 701)");
    auto* vales = dynamic_cast<sales::caixa::ui::TfrmVales*>(p.janelas.instancia(QStringLiteral("TfrmVales")));
    ASSERT_NE(vales, nullptr);
    vales->show();
    QApplication::processEvents();
    ASSERT_EQ(vales->dbgrdDBGrd1->model()->rowCount(), 2);
    // Fixes the meaning of column 10, which is read by number at the end of the test.
    EXPECT_EQ(vales->dbgrdDBGrd1->model()->headerData(10, Qt::Horizontal).toString(), QStringLiteral("Cliente"));
    auto* btnCliente = vales->findChild<QPushButton*>(QStringLiteral("btnCliente"));
    ASSERT_NE(btnCliente, nullptr);
    // `inativa`: the customer is made inactive while the look-up shows it.
    const auto escolhe = [&](int id, bool inativa) {
        bool visto = false;
        // `id` and `inativa` are copied and the rest is taken by reference, which holds because
        // `processEvents` below runs the timer before the lambda returns.
        QTimer::singleShot(0, [&, id, inativa] {
            auto* w = dynamic_cast<registers::consultas::ui::TfrmConsulta_Clientes*>(QApplication::activeModalWidget());
            if (!w)
                return;
            visto = true;
            // Updated after the look-up has read its rows, so the customer can still be picked and
            // the refusal must come from a check made at the time of choosing.
            if (inativa)
                p.banco.sql("update clientes set ativo = 'NAO' where id_cliente = 5");
            // `isActive` comes first, so that `locate` is not tried on a closed query. If the
            // customer is not found the look-up is closed, which lets the click return and the
            // later checks report the failure.
            if (w->qryConsulta_Clientes.isActive() && w->qryConsulta_Clientes.locate(QStringLiteral("id_cliente"), id))
                w->BitBtn1->click();
            else
                w->close();
        });
        p.dialogs.clear();
        btnCliente->click();
        QApplication::processEvents();
        return visto;
    };
    EXPECT_TRUE(escolhe(5, true));
    EXPECT_EQ(p.dialogs.texts(), QStringList {QStringLiteral("Este cliente não está ativo")});
    // An empty choice also converts to 0, so this stands for no customer taken.
    EXPECT_EQ(vales->dblkcbbCliente->currentData().toInt(), 0);
    p.banco.sql("update clientes set ativo = 'SIM' where id_cliente = 5");
    EXPECT_TRUE(escolhe(5, false));
    EXPECT_TRUE(p.dialogs.texts().isEmpty()) << p.dialogs.texts().join(u'|').toStdString();
    ASSERT_EQ(vales->dblkcbbCliente->currentText(), QStringLiteral("MARIA"));
    // Choosing the customer only fills the filter; the list changes with the search.
    vales->pesquisar();
    const auto* grade = vales->dbgrdDBGrd1->model();
    ASSERT_EQ(grade->rowCount(), 1);
    // The cells are read as the user sees them: number in column 0, value with a decimal comma in
    // 5, user name in 9 and customer in 10.
    EXPECT_EQ(grade->index(0, 0).data().toString(), QStringLiteral("91"));
    EXPECT_EQ(grade->index(0, 5).data().toString(), QStringLiteral("40,00"));
    EXPECT_EQ(grade->index(0, 9).data().toString(), QStringLiteral("ANA"));
    EXPECT_EQ(grade->index(0, 10).data().toString(), QStringLiteral("MARIA"));
    vales->close();
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(QLatin1Char('\n')).toStdString();
}

// The purchase order's supplier, carrier and freight buttons open the program's look-ups and freight table.
// The service-order report menu entries open their windows under "O0200", refuse without it, and
// the customer search button takes the look-up's row.
TEST(Programa, OsReportsOpenUnderTheirRightAndTakeTheLookUpsCustomer)
{
    // The customers are there for the last part, where the look-up must bring back JOSE and not
    // simply the first row.
    Programa p;
    p.banco.sql("insert into clientes (id_cliente, nome, ativo) values (5, 'MARIA', 'SIM'), (6, 'JOSE', 'SIM')");
    QStringList entradas;
    for (const shell::ItemMenu& i : shell::itensMenu())
        if (i.codigo == u"O0200")
            entradas << i.janela.toString();
    // A fixed count, so that an entry added to or taken from this code makes somebody look at the
    // test. It also keeps the loop from running over an empty list.
    ASSERT_EQ(entradas.size(), 14);
    // With the right first, then without it. The right is withdrawn once, on entering the second
    // pass, and the query reopened so that it takes effect.
    for (const bool comDireito : {true, false}) {
        if (!comDireito) {
            p.banco.sql("update acesso set acesso = 'NAO' where programa = 'O0200'");
            p.banco.abreAcessos();
        }
        for (const QString& classe : entradas) {
            SCOPED_TRACE(classe.toStdString());
            QDialog* w = p.janelas.instancia(classe);
            ASSERT_NE(w, nullptr);
            p.dialogs.clear();
            // The window is shown directly and not through the menu, so in the second pass the
            // refusal has to come from the window itself: the message appears and it does not stay
            // visible.
            w->show();
            QApplication::processEvents();
            EXPECT_EQ(p.dialogs.texts(), comDireito ? QStringList {} : QStringList {QStringLiteral("Acesso negado para seu usuário!")});
            EXPECT_EQ(w->isVisible(), comDireito);
            w->close();
            QApplication::processEvents();
        }
    }
    // Gives the right back, as the search button can be tried only in a window that opens.
    p.banco.sql("update acesso set acesso = 'SIM' where programa = 'O0200'");
    p.banco.abreAcessos();
    QDialog* w = p.janelas.instancia(QStringLiteral("TfrmRel_OS"));
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    auto* btnClientes = w->findChild<QPushButton*>(QStringLiteral("btnClientes"));
    auto* combo = w->findChild<QComboBox*>(QStringLiteral("dblkcbbCODIGO_CLIENTE"));
    ASSERT_NE(btnClientes, nullptr);
    ASSERT_NE(combo, nullptr);
    bool visto = false;
    QTimer::singleShot(0, [&] {
        auto* c = dynamic_cast<registers::consultas::ui::TfrmConsulta_Clientes*>(QApplication::activeModalWidget());
        if (!c)
            return;
        visto = true;
        if (c->qryConsulta_Clientes.isActive() && c->qryConsulta_Clientes.locate(QStringLiteral("id_cliente"), 6))
            c->BitBtn1->click();
        else
            c->close();
    });
    btnClientes->click();
    QApplication::processEvents();
    EXPECT_TRUE(visto);
    // The combo must show the look-up's row. Customer 6 is the second one inserted, so a window
    // that took the first row would show MARIA.
    EXPECT_EQ(combo->currentText(), QStringLiteral("JOSE"));
    w->close();
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(QLatin1Char('\n')).toStdString();
}

// The search buttons follow two rules. The order's supplier is taken only through Selecionar,
// while the carrier, the freight and the list filter's supplier take the row under the cursor
// however the window closes. Both rules are tried, so changing one look-up to the other's manner
// fails here.
TEST(Programa, PurchaseOrderSearchButtonsTakeTheLookUpsRow)
{
    Programa p;
    p.banco.sql("insert into fornecedores (codigo, razao_social, fantasia, ativo) values (2, 'ALFA PECAS', 'ALFA', 'SIM'),"
                " (3, 'BETA DISTRIBUIDORA', 'BETA', 'SIM');"
                "insert into transportadoras (codigo, razao_social, ativo) values (4, 'RAPIDO SUL', 'SIM');"
                "insert into frete (codigo, descricao, valor) values (6, 'CAPITAL', 12.50), (7, 'INTERIOR', 30.00)");
    auto* w = dynamic_cast<purchasing::pedidos::ui::TfrmOrdem_Compra*>(p.janelas.instancia(QStringLiteral("TfrmOrdem_Compra")));
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    // While browsing the buttons open nothing.
    bool aberta = false;
    // Watches for a window that should not open. If one does, it is closed as well as noted, so
    // the test fails and does not hang.
    QTimer::singleShot(0, [&aberta] {
        if (auto* m = QApplication::activeModalWidget()) {
            aberta = true;
            m->close();
        }
    });
    // The slot is called directly: `click()` does nothing on a disabled button and would say
    // nothing about the slot's own check.
    w->btnTabelaFreteClick();
    QApplication::processEvents();
    EXPECT_FALSE(aberta);

    w->btnNovoClick();
    ASSERT_TRUE(w->editando());
    // `seleciona`: Selecionar after moving to the row; otherwise the window is closed with the row current.
    const auto fornecedor = [&](int codigo, bool seleciona) {
        bool visto = false;
        QTimer::singleShot(0, [&, codigo, seleciona] {
            auto* l = dynamic_cast<registers::consultas::ui::TfrmConsulta_fornecedor*>(QApplication::activeModalWidget());
            if (!l)
                return;
            // `visto` also covers finding the supplier, so a false result means either that the
            // look-up did not open or that the row was missing.
            visto = l->qryConsulta_Fornecedor.isActive() && l->qryConsulta_Fornecedor.locate(QStringLiteral("codigo"), codigo);
            if (seleciona)
                l->btnSelecionarClick();
            else
                l->close();
        });
        w->btnBuscaFornecedor->click();
        QApplication::processEvents();
        return visto;
    };
    EXPECT_TRUE(fornecedor(3, false)); // closed without Selecionar: nothing taken
    // The cursor stood on supplier 3 when the window closed, and still nothing may be taken.
    EXPECT_EQ(w->dblkcbbFornecedor->currentData().toInt(), 0);
    EXPECT_TRUE(fornecedor(3, true));
    EXPECT_EQ(w->dblkcbbFornecedor->currentText(), QStringLiteral("BETA DISTRIBUIDORA"));

    bool vista = false;
    QTimer::singleShot(0, [&vista] {
        auto* l = dynamic_cast<registers::consultas::ui::TfrmConsulta_Transportadoras*>(QApplication::activeModalWidget());
        if (!l)
            return;
        vista = l->qryConsulta_Transportadoras.isActive() && l->qryConsulta_Transportadoras.locate(QStringLiteral("codigo"), 4);
        l->close(); // the carrier under the cursor is taken however the look-up closes
    });
    w->btnBuscaTransportadora->click();
    QApplication::processEvents();
    EXPECT_TRUE(vista);
    EXPECT_EQ(w->dblkcbbTransportadora->currentText(), QStringLiteral("RAPIDO SUL"));

    bool tabela = false;
    QTimer::singleShot(0, [&tabela, &p] {
        auto* t = dynamic_cast<shell::ui::TfrmCad_Auxiliar*>(QApplication::activeModalWidget());
        if (!t)
            return;
        // The freight window is the general register form, so the row is moved in the data
        // module's `qryFrete`. Freight 7, worth 30.00, is the second row and cannot be mistaken
        // for the default.
        auto& q = p.banco.dm->dmgeral->qryFrete;
        tabela = q.isActive() && q.locate(QStringLiteral("codigo"), 7);
        t->close();
    });
    w->btnTabelaFrete->click();
    QApplication::processEvents();
    EXPECT_TRUE(tabela);
    EXPECT_EQ(w->ordem().frete, kiv::platform::Decimal(30));
    EXPECT_EQ(w->ordem().total_liquido, kiv::platform::Decimal(30)); // no lines: the freight alone
    // `focusWidget` gives the window's own focus child, which holds even when the window is not
    // the active one.
    EXPECT_EQ(w->focusWidget(), w->edtFrete);

    // The Grade's filter box takes the supplier under the look-up's cursor.
    bool filtro = false;
    QTimer::singleShot(0, [&filtro] {
        auto* l = dynamic_cast<registers::consultas::ui::TfrmConsulta_fornecedor*>(QApplication::activeModalWidget());
        if (!l)
            return;
        // Supplier 2 here, where the order above took 3, so a filter filled from the order's field
        // would be noticed.
        filtro = l->qryConsulta_Fornecedor.isActive() && l->qryConsulta_Fornecedor.locate(QStringLiteral("codigo"), 2);
        l->close();
    });
    w->btnBuscaFiltroFornecedor->click();
    QApplication::processEvents();
    EXPECT_TRUE(filtro);
    EXPECT_EQ(w->cbbFiltroFornecedor->currentText(), QStringLiteral("ALFA PECAS"));

    // Queued ahead, so that a question asked while the order is cancelled finds its answer.
    p.dialogs.answer(platform::ui::DialogButton::Ok);
    w->btnCancelarClick();
    w->hide();
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(QLatin1Char('\n')).toStdString();
}

// The incoming-invoice look-up serves the incoming-invoice screen (moves to the chosen invoice) and the
// warranty item dialog (takes its key; only invoices holding the item's product, from the warranty's supplier).
TEST(Programa, IncomingInvoiceLookUpServesTheInvoiceAndWarrantyScreens)
{
    Programa p;
    // Written again in the insert below for invoice 20; the two must stay the same, as the last
    // comparison uses this one.
    const QString chave20 = QStringLiteral("35261211222333000181550010000007001000007001"); // 44 digits
    // The rows separate the two conditions: invoice 700 is from supplier 2 and holds product 10 in
    // two items, 702 is from supplier 2 but holds product 11, 703 holds product 10 but is from
    // supplier 3, and 701 has no items at all.
    p.banco.sql("insert into fornecedores (codigo, razao_social, fantasia, ativo) values (2, 'ALFA PECAS', 'ALFA', 'SIM'),"
                " (3, 'BETA DISTRIBUIDORA', 'BETA', 'SIM');"
                "insert into marca (codigo, marca, ativo) values (1, 'ACME', 'SIM');"
                "insert into produtos (id_produto, codigo_produto, descricao) values (10, 'P10', 'PARAFUSO'), (11, 'P11', 'PORCA');"
                "insert into nf_entrada (id_nf_entrada, numero_nf, id_fornecedor, chave, status) values"
                " (20, 700, 2, '35261211222333000181550010000007001000007001', 'LIBERADA'), (21, 701, 3, 'K701', 'LIBERADA'),"
                " (22, 702, 2, 'K702', 'LIBERADA'), (23, 703, 3, 'K703', 'LIBERADA');"
                "insert into nf_entrada_itens (id_nf_entrada_itens, id_nf_entrada, id_produto, id_marca, qcom) values"
                " (201, 20, 10, 1, 1), (202, 20, 10, 1, 2), (203, 22, 11, 1, 1), (204, 23, 10, 1, 1)");
    using purchasing::pedidos::ui::TfrmConsulta_NF_Entrada;
    // Collects the invoice numbers, column 1 of the look-up's grid, in the order shown, so one
    // comparison covers both content and order.
    const auto numeros = [](const TfrmConsulta_NF_Entrada* l) {
        QStringList t;
        for (int r = 0; r < l->dbgrd1->rowCount(); ++r)
            t << l->dbgrd1->item(r, 1)->text();
        return t;
    };

    // The other areas' screens are reached through the registry and their controls' names.
    const auto filho = [](QWidget* janela, const char* nome) {
        // EXPECT is used because an ASSERT makes a bare `return`, which does not compile in a
        // lambda that returns a value. A missing control is therefore reported by name and null is
        // passed on.
        auto* w = janela->findChild<QWidget*>(QString::fromLatin1(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    };
    QDialog* nf = p.janelas.instancia(QStringLiteral("TfrmNF_Entrada"));
    ASSERT_NE(nf, nullptr);
    nf->show();
    QApplication::processEvents();
    auto* numeroNf = qobject_cast<QLineEdit*>(filho(nf, "edtNumero_NF"));
    auto* btnPesquisa_NF = qobject_cast<QPushButton*>(filho(nf, "btnPesquisa_NF"));
    ASSERT_TRUE(numeroNf && btnPesquisa_NF);
    ASSERT_EQ(numeroNf->text(), QStringLiteral("703")); // opens on the last invoice
    QStringList todas;
    // Two searches in one opening: the empty one records the full list, the second narrows it to
    // 700, which is then the current row when the look-up closes.
    QTimer::singleShot(0, [&] {
        auto* l = dynamic_cast<TfrmConsulta_NF_Entrada*>(QApplication::activeModalWidget());
        if (!l)
            return;
        l->btnPesquisaClick(); // no condition: every invoice, highest number first
        todas = numeros(l);
        l->edtPesquisa->setText(QStringLiteral("700"));
        l->btnPesquisaClick();
        l->reject(); // "Fechar": the row is read however the look-up closed
    });
    btnPesquisa_NF->click();
    QApplication::processEvents();
    EXPECT_EQ(todas, (QStringList{QStringLiteral("703"), QStringLiteral("702"), QStringLiteral("701"), QStringLiteral("700")}));
    // The screen stood on 703, so showing 700 proves that it moved to the look-up's row.
    EXPECT_EQ(numeroNf->text(), QStringLiteral("700"));
    nf->close();

    QDialog* g = p.janelas.instancia(QStringLiteral("TfrmDevolucao_Garantia"));
    // The item dialog is fetched from the registry and never shown; its fields and its button work
    // without that.
    QDialog* item = p.janelas.instancia(QStringLiteral("TfrmDevolucao_Garantia_Insere"));
    ASSERT_NE(g, nullptr);
    ASSERT_NE(item, nullptr);
    g->show();
    QApplication::processEvents();
    qobject_cast<QPushButton*>(filho(g, "btnNovo"))->click();
    auto* fornecedorGarantia = qobject_cast<QComboBox*>(filho(g, "cbbFornecedor"));
    ASSERT_NE(fornecedorGarantia, nullptr);
    // Supplier 2 is chosen in the warranty, and the look-up must start with it although the button
    // belongs to the item dialog.
    fornecedorGarantia->setCurrentIndex(fornecedorGarantia->findData(2));
    qobject_cast<QLineEdit*>(filho(item, "edtId_produto"))->setText(QStringLiteral("10"));
    int fornecedor = -1;
    QStringList doFornecedor, doProduto;
    QTimer::singleShot(0, [&] {
        auto* l = dynamic_cast<TfrmConsulta_NF_Entrada*>(QApplication::activeModalWidget());
        if (!l)
            return;
        fornecedor = l->dblkcbb1->currentData().toInt();
        // The look-up may still hold the `700` typed in the first part, which would narrow this
        // search too.
        l->edtPesquisa->clear();
        l->btnPesquisaClick();
        doFornecedor = numeros(l);
        // The Delete key is sent to the supplier box itself, whose handling of it empties the
        // choice. The product condition stays, so the second search widens by 703 and nothing
        // else.
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(l->dblkcbb1, &del); // the supplier condition removed
        l->btnPesquisaClick();
        doProduto = numeros(l);
        // Takes the first row numbered 700. With the list 703, 700, 700 that is row 1, so a dialog
        // that read the first row would return the key of 703.
        l->dbgrd1->setCurrentCell(static_cast<int>(doProduto.indexOf(QStringLiteral("700"))), 0);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(l->dbgrd1, &enter); // "Selecionar"
    });
    auto* btnChave = qobject_cast<QPushButton*>(filho(item, "btnChave"));
    ASSERT_NE(btnChave, nullptr);
    // Enabled by hand, since `click()` has no effect on a disabled button.
    btnChave->setEnabled(true);
    btnChave->click();
    QApplication::processEvents();
    EXPECT_EQ(fornecedor, 2);
    // Invoice 700 holds the product in two items, so it is listed twice; 702 lacks it, 703 is another supplier's.
    EXPECT_EQ(doFornecedor, (QStringList{QStringLiteral("700"), QStringLiteral("700")}));
    EXPECT_EQ(doProduto, (QStringList{QStringLiteral("703"), QStringLiteral("700"), QStringLiteral("700")}));
    EXPECT_EQ(qobject_cast<QLineEdit*>(filho(item, "edt2"))->text(), chave20);

    // The answer waits for the question that cancelling the warranty asks; without it the new
    // warranty could not be left.
    p.dialogs.answer(platform::ui::DialogButton::Yes);
    qobject_cast<QPushButton*>(filho(g, "btnCancelar"))->click();
    g->close();
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(QLatin1Char('\n')).toStdString();
}

// The replenishment window's supplier and brand buttons take the look-ups' row; the calendar buttons
// write the date picked with OK.
TEST(Programa, ReplenishmentPickButtonsTakeTheLookUpsRow)
{
    Programa p;
    p.banco.sql("insert into fornecedores (codigo, razao_social, fantasia, ativo) values (2, 'ALFA PECAS', 'ALFA', 'SIM'),"
                " (3, 'BETA DISTRIBUIDORA', 'BETA', 'SIM');"
                "insert into marca (codigo, marca, ativo) values (1, 'ACME', 'SIM'), (5, 'BOSCH', 'SIM')");
    // Unlike the purchase order's supplier button, this window takes the row under the cursor even
    // when the look-up is just closed, so the look-ups below are closed without selecting.
    auto* w = dynamic_cast<purchasing::pedidos::ui::TfrmOrdem_Compra_Geracao2*>(p.janelas.instancia(QStringLiteral("TfrmOrdem_Compra_Geracao2")));
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    bool visto = false;
    QTimer::singleShot(0, [&visto] {
        auto* l = dynamic_cast<registers::consultas::ui::TfrmConsulta_fornecedor*>(QApplication::activeModalWidget());
        if (!l)
            return;
        // Supplier 3 is the second row, so the result cannot come from a cursor left at the start.
        visto = l->qryConsulta_Fornecedor.isActive() && l->qryConsulta_Fornecedor.locate(QStringLiteral("codigo"), 3);
        l->close();
    });
    w->btn2->click();
    QApplication::processEvents();
    EXPECT_TRUE(visto);
    EXPECT_EQ(w->dblkcbbFornecedor->currentData().toInt(), 3);

    bool marca = false;
    QTimer::singleShot(0, [&marca] {
        auto* l = dynamic_cast<registers::consultas::ui::TfrmConsulta_Marcas*>(QApplication::activeModalWidget());
        if (!l)
            return;
        // Brand 5 is likewise not the first row, and it is checked by its text to show that the
        // box really displays it.
        marca = l->qryMarcas.isActive() && l->qryMarcas.locate(QStringLiteral("codigo"), 5);
        l->close();
    });
    w->btn1->click();
    QApplication::processEvents();
    EXPECT_TRUE(marca);
    EXPECT_EQ(w->dblkcbbMarca->currentText(), QStringLiteral("BOSCH"));

    // The program's calendar dialog, by its controls' names.
    const auto calendario = [](const QDate& data, bool ok) {
        // Date and choice are copied into the timer, because this lambda has returned by the time
        // it fires. If a control is not found under its name, nothing is pressed.
        QTimer::singleShot(0, [data, ok] {
            QWidget* c = QApplication::activeModalWidget();
            auto* mes = c ? c->findChild<QCalendarWidget*>(QStringLiteral("mcCalendario")) : nullptr;
            auto* botao = c ? c->findChild<QPushButton*>(ok ? QStringLiteral("btnOk") : QStringLiteral("btnCancelar")) : nullptr;
            if (!mes || !botao)
                return;
            mes->setSelectedDate(data);
            botao->click();
        });
    };
    // Kept before any calendar opens, to compare with after the cancelled one.
    const QDate fim = w->dtp2->date();
    calendario(QDate(2026, 3, 5), true);
    w->SpeedButton1->click();
    QApplication::processEvents();
    EXPECT_EQ(w->dtp1->date(), QDate(2026, 3, 5));
    // Another date is marked before cancelling; the box must ignore it, which an unchanged
    // calendar could not show.
    calendario(QDate(2026, 4, 9), false);
    w->btn9->click();
    QApplication::processEvents();
    EXPECT_EQ(w->dtp2->date(), fim); // cancelled: the box keeps its date
    w->hide();
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(QLatin1Char('\n')).toStdString();
}

// The quotation-supplier dialog's search button makes the supplier under the look-up's cursor the recipient choice.
TEST(Programa, QuotationRecipientSearchTakesTheLookUpsRow)
{
    // The dialog under test is itself modal, so the test has to run its steps from inside the
    // dialog's own loop.
    Programa p;
    p.banco.sql("insert into fornecedores (codigo, razao_social, fantasia, email, ativo) values"
                " (2, 'ALFA PECAS', 'ALFA', 'compras@alfa.test', 'SIM'), (3, 'BETA DISTRIBUIDORA', 'BETA', 'vendas@beta.test', 'SIM')");
    auto* d = dynamic_cast<purchasing::pedidos::ui::TfrmOrdem_Compra_Fornecedores*>(
        p.janelas.instancia(QStringLiteral("TfrmOrdem_Compra_Fornecedores")));
    ASSERT_NE(d, nullptr);
    bool visto = false;
    QStringList recebidos;
    // Two timers, one inside the other. The outer fires within `d->exec()` and drives the dialog;
    // there it queues the inner one before pressing the search button, so that the inner fires
    // within the look-up. Queued side by side, both could fire before the look-up existed.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&visto] {
            auto* l = dynamic_cast<registers::consultas::ui::TfrmConsulta_fornecedor*>(QApplication::activeModalWidget());
            if (!l)
                return;
            visto = l->qryConsulta_Fornecedor.isActive() && l->qryConsulta_Fornecedor.locate(QStringLiteral("codigo"), 3);
            l->close(); // taken however the look-up closes
        });
        d->btnBuscaFornecedor->click();
        d->btnAdicionaClick();
        // Reads row 0 across the columns: code, `fantasia` and e-mail of the supplier just added.
        for (int c = 0; c < d->grdDestinatarios->columnCount(); ++c)
            recebidos << d->grdDestinatarios->item(0, c)->text();
        // Ends `exec()`, without which the test would not go on.
        d->reject();
    });
    d->exec();
    EXPECT_TRUE(visto);
    EXPECT_EQ(recebidos, (QStringList{QStringLiteral("3"), QStringLiteral("BETA"), QStringLiteral("vendas@beta.test")}));
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(QLatin1Char('\n')).toStdString();
}

// docs/menu.md lists exactly the entries whose windows are not registered.
TEST(Programa, MenuPageListsTheEntriesNotAvailable)
{
    Programa p;
    // Built in the order of the menu table, and the page is compared with it as a whole, so its
    // rows must keep that order.
    QStringList esperadas;
    for (const shell::ItemMenu& i : shell::itensMenu()) {
        if (i.janela.isEmpty() || registrada(p.janelas, i))
            continue;
        // The row is written exactly as on the page, with a dash where an entry has no code.
        // Changing the page's columns means changing this pattern too.
        esperadas << QStringLiteral("| %1 | %2 | `%3` | %4 | `%5` |")
                         .arg(i.menu.toString(), i.caminho.toString(), i.item.toString(),
                              i.codigo.isEmpty() ? QStringLiteral("—") : i.codigo.toString(), i.janela.toString());
    }
    const QString pagina = fonte(QStringLiteral("docs/menu.md"));
    // Matched letter for letter. A changed heading or a page that could not be read gives -1 and
    // stops the test, as `mid` with a negative position would not start at the list.
    const qsizetype inicio = pagina.indexOf(QStringLiteral("## Entries not available in this version"));
    ASSERT_GE(inicio, 0);
    QStringList listadas;
    // Reads from the heading to the end of the page and keeps the table rows. The header row is
    // left out by its text, and a rule such as `|---|` does not begin with a bar and a space.
    for (const QString& linha : pagina.mid(inicio).split(QLatin1Char('\n')))
        if (linha.startsWith(QLatin1String("| ")) && !linha.startsWith(QLatin1String("| Menu |")))
            listadas << linha.trimmed();
    // Both lists are joined into one string, so a failure prints the differing lines and not just
    // two lengths.
    EXPECT_EQ(listadas.join(QLatin1Char('\n')).toStdString(), esperadas.join(QLatin1Char('\n')).toStdString())
        << "docs/menu.md should list the rows above, in menu order";
}

// The service-order search is made with the program, before anyone asks for it, and is the one the
// registry hands out. The new-NFS-e dialog's order search opens the workshop's list of orders and takes
// the chosen order.
TEST(Programa, PesquisaDeOsNoInicioEConsultaDeOsNaNovaNfse)
{
    Programa p;
    // Looked up among the top-level widgets, which include hidden ones, before the registry is
    // asked: asking first could create the window and hide that it was missing at the start.
    QList<QWidget*> pesquisas;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (QLatin1String(w->metaObject()->className()) == QLatin1String("kiv::services::ui::TfrmOS_Pesquisa"))
            pesquisas << w;
    ASSERT_EQ(pesquisas.size(), 1);
    // The same object and not a second one, so what the window holds is shared by whoever asks for
    // it.
    EXPECT_EQ(p.janelas.instancia(QStringLiteral("TfrmOS_Pesquisa")), pesquisas.first());

    // Both orders have today's date. The list shows the newest first, so row 0 is order 42 and row
    // 1 is order 41, which is how the cases below count.
    p.banco.sql("insert into clientes (id_cliente, nome, ativo) values (1, 'JOAO', 'SIM');"
                "insert into os (id_os, id_cliente, data_os, situacao, liquido_geral) values"
                " (41, 1, current_date, 'FECHADA', 80), (42, 1, current_date, 'ABERTA', 30)");
    auto* tela = dynamic_cast<invoicing::nfse::ui::TfrmNFSe*>(p.janelas.instancia(QStringLiteral("TfrmNFSe")));
    ASSERT_NE(tela, nullptr);
    // Declared after `p`, so it is destroyed before the program and its windows; a Qt object on
    // the stack takes itself off its parent when it goes.
    invoicing::nfse::ui::TfrmNfse_Novo novo(*tela, tela);
    novo.show();
    QApplication::processEvents();
    struct Caso {
        int linha;          // the list's row chosen, newest first
        bool seleciona;     // "Selecionar", else "Cancelar": either way the current row is taken
        const char* os;
    };
    // Each button is tried on a different row, so a dialog that kept its first choice or took a
    // fixed row would fail one of the two.
    for (const Caso c : {Caso {1, true, "41"}, Caso {0, false, "42"}}) {
        SCOPED_TRACE(c.os);
        // Emptied each time, so the second case cannot pass on text left by the first.
        novo.edtOS->clear();
        QString lista;
        QTimer::singleShot(0, tela, [&] {
            auto* d = dynamic_cast<services::ui::TfrmConsulta_Os*>(QApplication::activeModalWidget());
            // An ASSERT here leaves only this lambda. The title then stays empty and the checks
            // after the click fail as well.
            ASSERT_NE(d, nullptr);
            lista = d->windowTitle();
            d->dbgrd1->selectRow(c.linha);
            QTest::mouseClick(c.seleciona ? d->btn2 : d->btn4, Qt::LeftButton);
        });
        QTest::mouseClick(novo.btnOS, Qt::LeftButton);
        EXPECT_EQ(lista, QStringLiteral("Consulta da Os"));
        EXPECT_EQ(novo.edtOS->text(), QString::fromLatin1(c.os));
    }
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'\n').toStdString();
}

// The start-up makes sure of the stock sheet's program code, and waits on no lock another workstation holds:
// with a write transaction open on the product and stock tables, a start that asked for a table lock would
// fail at once under a 1 ms lock timeout. The look-up's trigram indexes come with the structure.
TEST(Programa, StartUpPreparesTheDatabase)
{
    Programa p;
    // The database puts the names into one sorted string, so a missing, renamed or extra trigram
    // index shows up in a single comparison.
    EXPECT_EQ(p.banco.value("select string_agg(indexname, ' ' order by indexname) from pg_indexes"
                            " where indexdef like '%gin_trgm_ops%'"),
              QStringLiteral("estoque_disposicao_trgm_idx fornec_itens_estoque_trgm_idx"
                             " produtos_codigo_barras_trgm_idx produtos_codigo_original_trgm_idx"
                             " produtos_codigo_produto_trgm_idx produtos_descricao_aplicacao_trgm_idx"
                             " produtos_descricao_trgm_idx produtos_vocabulario_trgm_idx"));
    // A second connection to the same database plays the other workstation, since a session does
    // not wait on its own locks.
    auto outraEstacao = shell::testing::conexaoTeste(p.banco.db);
    outraEstacao->startTransaction();
    // ROW EXCLUSIVE is the lock an insert, update or delete takes. It conflicts with the stronger
    // locks that changing a table or building an ordinary index needs, but not with reading or
    // writing rows.
    outraEstacao->execSql(QStringLiteral("lock table produtos, estoque, produtos_codigo_barras, fornec_itens_estoque"
                                         " in row exclusive mode"));
    auto& conexao = p.banco.dm->dmgeral->UniConnection1;
    // PostgreSQL reads a bare number here as milliseconds. A wait that would otherwise hang the
    // test becomes an error at once.
    conexao.execSql(QStringLiteral("set lock_timeout = 1"));
    // Run twice, because each workstation's start does the same work: the second run must neither
    // fail nor add the program code again, so the count stays at 1.
    for (int vez = 0; vez < 2; ++vez) {
        EXPECT_NO_THROW(programa::preparaBancoPrograma(conexao));
        EXPECT_EQ(p.banco.value("select count(*) from programas where codigo = 'A0550'"), QStringLiteral("1"));
    }
    // 0 switches the timeout off again for this connection, which the fixture goes on using until
    // it is torn down.
    conexao.execSql(QStringLiteral("set lock_timeout = 0"));
    outraEstacao->rollback();
}

// The local settings' TEF "Menu" runs the administrative transaction of the program's TEF component
// with the library of the program folder (the stand-in), and the library's menu opens the TEF menu
// window of the registry; the component is stopped at the end.
TEST(Programa, MenuTefDasConfiguracoesLocaisAbreOMenuDoTef)
{
    Programa p;
    const QString biblioteca = p.banco.dir.path() + QStringLiteral("/PGWebLib.dll");
    // Copied under the file name the component loads, into the folder the test gives as the
    // program's.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KIV_FAKE_PGWEBLIB), biblioteca));
    QLibrary controle(biblioteca);
    // The test and the component load the same file and so share one library in memory, with the
    // steps set and the calls recorded in it. The hint keeps it loaded, so these function pointers
    // stay valid after the component has let it go.
    controle.setLoadHints(QLibrary::PreventUnloadHint);
    ASSERT_TRUE(controle.load()) << controle.errorString().toStdString();
    // The casts are not checked by the compiler: each signature must match the function the fake
    // library exports under that name.
    const auto limpar = reinterpret_cast<void (*)()>(controle.resolve("FakePGWeb_Limpar"));
    const auto chamadas = reinterpret_cast<const char* (*)()>(controle.resolve("FakePGWeb_Chamadas"));
    const auto passo = reinterpret_cast<void (*)(short, const PW_GetData*, short)>(controle.resolve("FakePGWeb_Passo"));
    ASSERT_TRUE(limpar && chamadas && passo);
    limpar();
    PW_GetData menu;
    // Zeroed before filling, so that fields not set here are 0 and the copied prompt, cut one
    // short of its array, ends in a null.
    std::memset(&menu, 0, sizeof menu);
    menu.bTipoDeDado = payments::tef::paygo::pw::DAT_MENU;
    menu.wIdentificador = payments::tef::paygo::pw::INFO_CARDTYPE;
    std::strncpy(menu.szPrompt, "ADMINISTRATIVO", sizeof menu.szPrompt - 1);
    std::strncpy(menu.vszTextoMenu[0], "1 - REIMPRESSAO", 40);
    std::strncpy(menu.vszValorMenu[0], "1", 255);
    menu.bNumOpcoesMenu = 1;
    // Sets the library's answer: it asks for more data and describes one item, the menu with its
    // single option. This has to be done before the button starts the transaction.
    passo(payments::tef::paygo::pw::RET_MOREDATA, &menu, 1);

    QDialog* w = p.janelas.instancia(QStringLiteral("TfrmConfiguracao_Local"));
    ASSERT_NE(w, nullptr);
    QPushButton* botaoMenu = w->findChild<QPushButton*>(QStringLiteral("btn13"));
    ASSERT_NE(botaoMenu, nullptr);
    QStringList abertas;
    // A repeating timer and not a single shot, as more than one window may open during the
    // transaction and each has to be closed for the click to return.
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&abertas] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            // Unexpected windows are recorded by their class name, so a failure tells what opened
            // in place of the menu.
            abertas << (dynamic_cast<payments::tef::ui::TfrmMenutef*>(m) ? QStringLiteral("TfrmMenutef") : QString::fromLatin1(m->metaObject()->className()));
            m->close();
        }
    });
    vigia.start(10);
    botaoMenu->click();
    vigia.stop();
    // Copied into a QString at once, since the pointer belongs to the library.
    const QString lidas = QString::fromLatin1(chamadas());
    EXPECT_TRUE(lidas.contains(QStringLiteral("PW_iInit("))) << lidas.toStdString();
    EXPECT_TRUE(lidas.contains(QStringLiteral("PW_iNewTransac(32);"))) << lidas.toStdString();
    // `contains` and not equality, because other windows may come before or after the menu.
    EXPECT_TRUE(abertas.contains(QStringLiteral("TfrmMenutef"))) << abertas.join(u',').toStdString();
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(QLatin1Char('\n')).toStdString();
}

// The "..." beside the local settings' PSP opens the PIX accounts register.
TEST(Programa, PspDasConfiguracoesLocaisAbreOCadastroDePix)
{
    Programa p;
    // Each insert adds its row only when it is not there yet, so the test holds whether or not the
    // database's structure already brings this code and its right.
    p.banco.sql("insert into programas (codigo, descricao) select 'A4000', 'CADASTRO DE PIX'"
                " where not exists (select 1 from programas where codigo = 'A4000');"
                "insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui)"
                " select 1, 'A4000', 'SIM', 'SIM', 'SIM', 'SIM' where not exists"
                " (select 1 from acesso where usuarioid = 1 and programa = 'A4000')");
    // The right was added after the fixture opened its queries, so they are opened again for it to
    // count.
    p.banco.abreAcessos();
    QDialog* w = p.janelas.instancia(QStringLiteral("TfrmConfiguracao_Local"));
    ASSERT_NE(w, nullptr);
    QPushButton* botao = w->findChild<QPushButton*>(QStringLiteral("btn19"));
    ASSERT_NE(botao, nullptr);
    QStringList abertas;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&abertas] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            abertas << m->windowTitle();
            m->close();
        }
    });
    // Started just before the click and stopped right after it: the click returns only when the
    // modal windows have been closed.
    vigia.start(10);
    botao->click();
    vigia.stop();
    // The whole list is compared, so exactly one window may open. If it was refused, the failure
    // prints what the user was told.
    EXPECT_EQ(abertas, QStringList{QStringLiteral("Cadastro de PIX")}) << p.dialogs.texts().join(u'\n').toStdString();
    EXPECT_FALSE(p.dialogs.texts().join(u'\n').contains(QStringLiteral("não disponível")));
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(QLatin1Char('\n')).toStdString();
}

// The register list from the registry: "&Modificar Modalidade" opens the modality edit for the
// payment row under the user's master right, and the "Consulta/Pedido" tab shows an order's rows.
TEST(Programa, ListaDeCaixasModificaModalidadeEConsultaPedido)
{
    Programa p;
    p.banco.sql("insert into modalidadepag (codigo, descricao) values (1, 'DINHEIRO'), (2, 'PIX')");
    p.banco.sql("insert into clientes (id_cliente, nome) values (5, 'MARIA')");
    // The order leads to the customer, and its number 77 is what the sale row below refers to; the
    // lookup of the second half depends on both.
    p.banco.sql("insert into pedidos (num_pedido, codigo_cliente, total_liquido) values (77, 5, 50)");
    p.banco.sql("insert into caixa (id_usuario, tipo_registro, data, hora_abertura, num_caixa, obs)"
                " values (1, 'ABERTURA', current_date, '08:00', 4, 'Abertura de Caixa')");
    p.banco.sql("insert into caixa (id_usuario, tipo_registro, data, hora, num_caixa, num_pedido, total, operacao, troco)"
                " values (1, 'VENDA', current_date, '10:00:00', 4, 77, 50, '+', 0)");
    // Copies the sale's total, so the one payment row is worth 50 and agrees with the movement it
    // belongs to.
    p.banco.sql("insert into caixa_modalidades (id_caixa, id_modalidade_pagamento, valor)"
                " select id_caixa, 1, total from caixa where tipo_registro = 'VENDA'");
    auto* w = dynamic_cast<sales::caixa::ui::TfrmCaixa_Visualiza*>(p.janelas.instancia(QStringLiteral("TfrmCaixa_Visualiza")));
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    ASSERT_EQ(w->grdModalidades->rowCount(), 1);
    // The button works on the selected payment row, so the selection has to be made before it is
    // pressed.
    w->grdModalidades->selectRow(0);
    QStringList abertas;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&abertas] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            // Closing the edit window without saving leaves the modality as it was, which the last
            // lines of the test rely on when they expect DINHEIRO.
            abertas << QString::fromLatin1(dynamic_cast<sales::caixa::ui::TfrmEditaModalidade*>(m) ? "TfrmEditaModalidade" : "outra");
            m->close();
        }
    });
    vigia.start(10);
    w->btnModificarModalidade->click();
    vigia.stop();
    EXPECT_EQ(abertas, QStringList {QStringLiteral("TfrmEditaModalidade")});
    w->edtPedido->setText(QStringLiteral("77"));
    w->consultar();
    EXPECT_EQ(w->lblCliente->text(), QStringLiteral("MARIA"));
    // No invoice was inserted for order 77, so the tab has to say that none was issued.
    EXPECT_EQ(w->lblModelo->text(), QStringLiteral("Sem Nota Emitida"));
    EXPECT_EQ(w->lblTotal->text(), QStringLiteral("50,00"));
    ASSERT_EQ(w->grdConsultaModalidades->rowCount(), 1);
    EXPECT_EQ(w->grdConsultaModalidades->item(0, 0)->text(), QStringLiteral("DINHEIRO"));
    w->close();
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(QLatin1Char('\n')).toStdString();
}

// The sources are UTF-8: a Latin-1 literal with an accented letter holds other characters and never
// equals the text it was written as (a setting or a message compared with it never matches).
TEST(Fontes, NoLatin1LiteralHoldsAccentedText)
{
    const QString raiz = qEnvironmentVariable("KIV_SOURCE_DIR");
    // Looks for a Latin-1 literal with at least one character outside ASCII. In UTF-8 the `ã` of
    // `não` takes two bytes, and read as Latin-1 they become two characters, so the literal has
    // four where the text has three.
    static const QRegularExpression latin1(QStringLiteral("QLatin1(?:String|StringView)\\(\"[^\"]*[^\\x{0}-\\x{7f}][^\"]*\"\\)"));
    // Unlike the window scan above, this one keeps the test folders, and so reads this file too.
    // Even a comment that wrote out such a literal would be reported.
    static const QRegularExpression fora(QStringLiteral("/(build[^/]*|\\.[^/]*)/"));
    QStringList achados;
    QDirIterator it(raiz, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        if (fora.match(arquivo.mid(raiz.size())).hasMatch())
            continue;
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // Decoded as UTF-8, so an accented letter is one character to the pattern, above the ASCII
        // range it allows.
        const QString texto = QString::fromUtf8(f.readAll());
        for (auto m = latin1.globalMatch(texto); m.hasNext();)
            achados << arquivo.mid(raiz.size()) + QStringLiteral(": ") + m.next().captured(0);
    }
    // All finds are gathered before this check, so one run names each file and literal to be
    // changed.
    EXPECT_TRUE(achados.isEmpty()) << achados.join(u'\n').toStdString();
}
