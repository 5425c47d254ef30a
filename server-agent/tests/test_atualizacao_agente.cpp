// The agent's updates against a central database on MariaDB, a local PostgreSQL with the shipped structure
// and the maker's site as a local HTTPS server: the update window reached from "Opções", the release notice
// (newer than installed, once a day, postponed by "Adiar"; a clock the test sets) and the update start,
// which never starts what the maker did not sign.
#include "server-agent/AgenteServidor.h"
#include "server-agent/AtualizacaoAgente.h"
#include "server-agent/ui/TfrmAlerta_Atualizacao.h"
#include "server-agent/ui/TfrmAtualizacao.h"
#include "server-agent/ui/TfrmPrincipal.h"
#include "shell/testing/BancoTeste.h"
#include "shell/tests/OutsideFixture.h"

#include "platform/crypto/Digest.h"
#include "platform/crypto/testing/TestPki.h"
#include "platform/ini/IniFile.h"
#include "platform/net/testing/FakeHttpsServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

using namespace kiv::server_agent;
using kiv::platform::crypto::DigestAlgorithm;
using kiv::platform::crypto::testing::CertificateProfile;
using kiv::platform::crypto::testing::TestCa;
using kiv::platform::db::Connection;
using kiv::platform::net::testing::FakeHttpsServer;
using kiv::platform::net::testing::ScriptedReply;

namespace {

// Joins the agent's two connections to test databases, the local one on PostgreSQL and the central
// one on MariaDB. The helpers below put in what each side holds: releases and commands in the
// central database, the installed version in the local one.
class AtualizacaoAgente : public kiv::shell::testing::OutsideFixture {
protected:
    void SetUp() override
    {
        OutsideFixture::SetUp();
        // A skip in the base's SetUp only returns from that function, so each derived SetUp has to
        // ask before it uses what was not set up.
        if (IsSkipped())
            return;
        banco = kiv::shell::testing::bancoComEstrutura(QStringLiteral("agente"));
        configureLocal(dm.conLocal, banco);
        // Set before connecting, so the agent's session carries its own name from the start.
        dm.conLocal.setApplicationName(QStringLiteral("KIV_Servidor"));
        dm.conLocal.connect();
        kiv::testing::MariaDbTestServer::instance().configure(dm.conServidor, centralDb);
        dm.conServidor.connect();
        dm.relogio = [this] { return agora; };
        dm.avisa = [this](const QString& m) { avisos << m; };
    }
    // A main program on this database.
    std::unique_ptr<Connection> estacao()
    {
        auto c = std::make_unique<Connection>();
        configureLocal(*c, banco);
        c->connect();
        return c;
    }
    // Adds a release without removing the earlier ones; a test that needs a clean table deletes
    // them itself.
    void liberada(const QString& versao, const QString& notas = {})
    {
        central.execSql(QStringLiteral("insert into atualizacoes (projeto, versao, data, alteracoes) values "
                                       "('KIV', :v, '2026-12-01', :n)"),
                        {{QStringLiteral("v"), versao}, {QStringLiteral("n"), notas}});
    }
    // Replaces whatever version was recorded. An empty text leaves no row, which stands for an
    // installation that never stored one.
    void instalada(const QString& versao)
    {
        dm.conLocal.execSql(QStringLiteral("delete from liberacao"));
        if (!versao.isEmpty())
            kiv::shell::gravaVersaoInstalada(dm.conLocal, versao);
    }
    // Queues a command that the structure update will find in the central database.
    void comando(const QString& sql)
    {
        central.execSql(QStringLiteral("insert into atualizacoes_banco (banco, comando) values ('KIV', :c)"),
                        {{QStringLiteral("c"), sql}});
    }
    // Opens conf.ini again at each call, so it gives what is on disk now and not an earlier copy.
    QString ini(const char* chave) const
    {
        return kiv::platform::IniFile(dm.arquivoIni()).readString(u"ATUALIZACAO", QString::fromLatin1(chave));
    }
    // Finds a button by the text the user sees, for those the window has no public member for;
    // null when none matches.
    QPushButton* botao(QWidget& w, const QString& texto)
    {
        for (auto* b : w.findChildren<QPushButton*>())
            if (b->text() == texto)
                return b;
        return nullptr;
    }

    QTemporaryDir pasta;
    // Needs pasta, declared just above, to exist already.
    TDMServidor dm {pasta.path()};
    QString banco;
    QDateTime agora {QDate(2026, 12, 10), QTime(15, 0)};
    QStringList avisos;
};

// Opens the same window twice. The first visit updates twice to show that a command is not
// repeated; the second meets a connected workstation, a refused command and an updater that is
// there.
TEST_F(AtualizacaoAgente, TheUpdateWindowOfTheOptionsTabBringsTheStructureUpAndRunsEachCommandOnce)
{
    // Describes in the central database a table that the local one is to get; the command below
    // can only work once the update has made it.
    estrutura(QStringLiteral("msg_nota_fiscal"), QStringLiteral("id_msg_nota_fiscal"), QStringLiteral("serial"), true);
    estrutura(QStringLiteral("msg_nota_fiscal"), QStringLiteral("texto"), QStringLiteral("varchar(60)"));
    comando(QStringLiteral("insert into msg_nota_fiscal (texto) values ('primeira')"));

    ui::TfrmPrincipal w(dm);
    QPushButton* atualizar = botao(w, QStringLiteral("Atualizar"));
    ASSERT_NE(atualizar, nullptr);
    QStringList memos;
    // What to do inside the window, changed between visits; the lambda below reads it by reference
    // when its timer fires.
    std::function<void(ui::TfrmAtualizacao&)> dentro;
    const auto abre = [&] {
        // The click does not return while the window is open, so the visit is queued first and
        // runs in the window's own event loop.
        QTimer::singleShot(0, &w, [&] {
            dentro(*w.atualizacao);
            // Ends that loop; without it the click below would never come back.
            w.atualizacao->reject();
        });
        atualizar->click();
    };
    QStringList mensagens;
    QStringList iniciados;
    dentro = [&](ui::TfrmAtualizacao& a) {
        EXPECT_TRUE(a.isModal() || a.isVisible());
        EXPECT_EQ(a.windowTitle(), QStringLiteral("Atualização"));
        // These two hooks stay on the window for the second visit too, since the same object is
        // shown again.
        a.avisa = [&](const QString& m) { mensagens << m; };
        a.inicia = [&](const QString& p) {
            iniciados << p;
            return true;
        };
        // The second update finds the structure in place and the command already done, and must
        // still end as a success.
        for (int vez = 0; vez < 2; ++vez) {
            a.btnEstrutura->click();
            memos << a.mmo1->toPlainText();
        }
        // "Atualizar programa" with no updater beside the agent: nothing is started, nothing said.
        a.btnAtualizarPrograma->click();
    };
    abre();
    ASSERT_NE(w.atualizacao, nullptr);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    EXPECT_TRUE(iniciados.isEmpty());
    ASSERT_EQ(memos.size(), 2);
    for (const QString& memo : memos) {
        EXPECT_TRUE(memo.startsWith(QStringLiteral("Atualização iniciada..."))) << memo.toStdString();
        EXPECT_TRUE(memo.endsWith(QStringLiteral("Atualização realizada com sucesso"))) << memo.toStdString();
    }
    EXPECT_EQ(dm.conLocal.selectValue(QStringLiteral("select string_agg(texto, ',') from msg_nota_fiscal")).toString(),
              QStringLiteral("primeira"))
        << "the command ran once for two updates";

    // Kept between showings; a connected workstation stops the update before anything changes; a command
    // outside the allowed forms never runs; the updater starts when it is there.
    ui::TfrmAtualizacao* primeira = w.atualizacao;
    // A new column, to tell later whether the structure was still brought up although a command
    // was refused.
    estrutura(QStringLiteral("msg_nota_fiscal"), QStringLiteral("autor"), QStringLiteral("varchar(30)"));
    comando(QStringLiteral("drop table msg_nota_fiscal"));
    // An open session of another program, which must make the first click of this visit give up.
    auto outra = estacao();
    QDir().mkpath(pasta.filePath(QStringLiteral("bin")));
    // An empty file is enough, as the inicia hook only notes the path and runs nothing.
    QFile(caminhoAtualizador(pasta.path())).open(QIODevice::WriteOnly);
    memos.clear();
    dentro = [&](ui::TfrmAtualizacao& a) {
        a.btnEstrutura->click();
        // Closes the other session in the middle of the visit, so that the second click can go
        // ahead.
        outra.reset();
        // the server drops the session just after the close: count until it is gone
        const QDeadlineTimer prazo(10000);
        // Leaves out the agent's own session by its process id, or the count would never reach 0.
        while (!prazo.hasExpired()
               && kiv::shell::AtualizacaoEstrutura::outrasSessoes(dm.conLocal, {dm.conLocal.backendPid()}) > 0) {
        }
        a.btnEstrutura->click();
        memos << a.mmo1->toPlainText();
        a.btnAtualizarPrograma->click();
    };
    abre();
    EXPECT_EQ(w.atualizacao, primeira);
    ASSERT_FALSE(mensagens.isEmpty());
    EXPECT_EQ(mensagens.first(), QStringLiteral("Existe(m) 1 computadores com o KIV aberto"));
    ASSERT_EQ(memos.size(), 1);
    // The refusal is written in the memo and counted as an error, but the update goes on to its
    // end.
    EXPECT_TRUE(memos[0].contains(QStringLiteral("Comando drop table msg_nota_fiscal - comando recusado"))) << memos[0].toStdString();
    EXPECT_TRUE(memos[0].endsWith(QStringLiteral("Ocorreram 1 erros(s) na atualização"))) << memos[0].toStdString();
    // Two things in one number: the table was not dropped, and the first command did not insert
    // its row again.
    EXPECT_EQ(dm.conLocal.selectValue(QStringLiteral("select count(*) from msg_nota_fiscal")).toInt(), 1);
    // The new column arrived, so a refused command does not take the structure's changes with it.
    EXPECT_EQ(dm.conLocal
                  .selectValue(QStringLiteral("select count(*) from information_schema.columns where table_name = "
                                              "'msg_nota_fiscal' and column_name = 'autor'"))
                  .toInt(),
              1);
    EXPECT_EQ(iniciados, QStringList {caminhoAtualizador(pasta.path())});
}

// Two tables: the first gives release, installed version, stored dates and clock and asks whether
// the notice is due; the second checks which texts adia() takes as days and the date it writes.
TEST_F(AtualizacaoAgente, TheNoticeIsDueOnlyForANewerReleaseOnceADayAndNotWhilePostponed)
{
    struct Caso {
        const char* nome;
        const char* liberada;     // null: no release row
        const char* instalada;
        const char* adiado;
        const char* avisado;
        QDateTime agora;
        bool mostra;
    };
    // The day most cases happen on; the stored dates are read against it.
    const QDateTime dia10(QDate(2026, 12, 10), QTime(15, 0));
    const Caso casos[] = {
        {"newer", "3.1", "3.0", "", "", dia10, true},
        {"nothing installed yet", "3.1", "", "", "", dia10, true},
        {"same version", "3.1", "3.1", "", "", dia10, false},
        {"older than installed", "3.1", "3.2", "", "", dia10, false},
        {"numbers, not text", "3.10", "3.9", "", "", dia10, true},
        {"no release", nullptr, "3.0", "", "", dia10, false},
        {"postponed to tomorrow", "3.1", "3.0", "11/12/2026", "", dia10, false},
        {"postponed to today", "3.1", "3.0", "10/12/2026", "", dia10, true},
        {"postponed to yesterday", "3.1", "3.0", "09/12/2026", "", dia10, true},
        {"postponement unreadable", "3.1", "3.0", "amanhã", "", dia10, true},
        {"shown today already", "3.1", "3.0", "", "10/12/2026", dia10, false},
        {"shown yesterday", "3.1", "3.0", "", "09/12/2026", dia10, true},
        {"postponed on the 10th by 7: the 16th late", "3.1", "3.0", "17/12/2026", "10/12/2026",
         QDateTime(QDate(2026, 12, 16), QTime(23, 59)), false},
        {"postponed on the 10th by 7: the 17th at midnight", "3.1", "3.0", "17/12/2026", "10/12/2026",
         QDateTime(QDate(2026, 12, 17), QTime(0, 0)), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        central.execSql(QStringLiteral("delete from atualizacoes"));
        // An older 2.0 goes in first, so that a notice that took any row other than the last one
        // would show the wrong version.
        if (c.liberada)
            liberada(QStringLiteral("2.0")), liberada(QString::fromLatin1(c.liberada));
        instalada(QString::fromLatin1(c.instalada));
        // Both keys are written in each case, even when empty, because the file is shared and
        // would keep the dates of the case before.
        kiv::platform::IniFile f(dm.arquivoIni());
        f.writeString(u"ATUALIZACAO", u"ADIADO", QString::fromUtf8(c.adiado));
        f.writeString(u"ATUALIZACAO", u"AVISADO", QString::fromUtf8(c.avisado));
        f.save();
        // The date of postponement is the first day the notice may return: with 17/12 stored, the
        // 16th at 23:59 gives nothing and the 17th at 00:00 gives the notice.
        const AlertaDevido d = alertaDevido(dm.arquivoIni(), c.agora, dm.conLocal, dm.conServidor);
        EXPECT_EQ(d.mostrar, c.mostra);
        if (c.mostra) {
            EXPECT_EQ(d.versao.versao, QString::fromLatin1(c.liberada)) << "the highest id";
        }
    }

    struct Adiar {
        const char* dias;
        bool aceito;
        const char* gravado;
    } adiamentos[] = {
        {"7", true, "17/12/2026"}, {" 2 ", true, "12/12/2026"}, {"0", true, "10/12/2026"},
        {"-3", true, "07/12/2026"}, {"abc", false, "x"}, {"1.5", false, "x"}, {"", false, "x"},
        {"99999999", false, "x"},
    };
    for (const Adiar& a : adiamentos) {
        SCOPED_TRACE(a.dias);
        kiv::platform::IniFile f(dm.arquivoIni());
        // A mark to recognise: if it is still there afterwards, a refused text wrote nothing.
        f.writeString(u"ATUALIZACAO", u"ADIADO", u"x");
        f.save();
        EXPECT_EQ(adia(dm.arquivoIni(), dia10, QString::fromLatin1(a.dias)), a.aceito);
        EXPECT_EQ(ini("ADIADO"), QString::fromLatin1(a.gravado));
    }
}

// Moves the clock through ten days and counts how often the hourly timer opens the notice. The
// first time it is closed without an answer, the second time it is postponed, and in the end the
// version is installed.
TEST_F(AtualizacaoAgente, TheHourlyCycleShowsTheNoticeOnceAndAdiarPostponesIt)
{
    liberada(QStringLiteral("3.1"), QStringLiteral("<B>Novo</B> caixa"));
    instalada(QStringLiteral("3.0"));
    ui::TfrmPrincipal w(dm);
    w.avisa = [this](const QString& m) { avisos << m; };
    dm.em_bandeja = true;
    int mostrado = 0;
    QStringList mensagens;
    std::function<void(ui::TfrmAlerta_Atualizacao&)> dentro;
    // One turn of the timer, with a look queued before it. If the notice opens, the look runs
    // inside its event loop; if not, the call to processEvents runs it and it finds nothing
    // visible.
    const auto ciclo = [&] {
        QTimer::singleShot(0, &w, [&] {
            // Both are asked because the window may still exist, hidden, from an earlier showing.
            if (!w.alerta || !w.alerta->isVisible())
                return;
            ++mostrado;
            w.alerta->avisa = [&](const QString& m) { mensagens << m; };
            // While it is open the timers go on: a second notice never opens over it.
            dm.tmr_1hrTimer();
            // Has to close the notice, or the timer call that opened it would not return.
            dentro(*w.alerta);
        });
        dm.tmr_1hrTimer();
        // the queued look at the window when none was shown
        QCoreApplication::processEvents();
    };

    dentro = [&](ui::TfrmAlerta_Atualizacao& a) {
        EXPECT_EQ(a.windowTitle(), QStringLiteral("Atualização Disponível"));
        EXPECT_EQ(a.lblVersao->text(), QStringLiteral("Versão 3.1 liberada."));
        EXPECT_EQ(a.redAlteracoes->toPlainText(), QStringLiteral("Novo caixa"));
        EXPECT_EQ(a.edtDias->text(), QStringLiteral("7"));
        a.reject();   // the close box: no postponement
    };
    ciclo();
    EXPECT_EQ(mostrado, 1);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    // 16:00 on the same day: closing the notice did not postpone it, but it counts as shown today.
    agora = agora.addSecs(3600);
    ciclo();
    EXPECT_EQ(mostrado, 1) << "once a day";

    // The next morning the notice is due again, as the day before left no postponement.
    agora = QDateTime(QDate(2026, 12, 11), QTime(9, 0));
    dentro = [&](ui::TfrmAlerta_Atualizacao& a) {
        a.edtDias->setText(QStringLiteral("dois"));
        a.btnAdiar->click();
        EXPECT_TRUE(a.isVisible()) << "a days text that is no number leaves the notice open";
        a.edtDias->setText(QStringLiteral("2"));
        a.btnAdiar->click();
        EXPECT_FALSE(a.isVisible());
    };
    ciclo();
    EXPECT_EQ(mostrado, 2);
    // One message for the two clicks: only the text that is no number is complained about.
    EXPECT_EQ(mensagens, QStringList {QStringLiteral("'dois' não é um número inteiro válido")});
    // Two days counted from the 11th, the day of the click.
    EXPECT_EQ(ini("ADIADO"), QStringLiteral("13/12/2026"));
    // The notice was last shown on the 11th, so only the postponement to the 13th can hold it back
    // here.
    agora = QDateTime(QDate(2026, 12, 12), QTime(23, 0));
    ciclo();
    EXPECT_EQ(mostrado, 2) << "postponed";

    // The installation got the version: no notice however long.
    instalada(QStringLiteral("3.1"));
    // Well past the postponement, so it is the equal version alone that keeps the notice away.
    agora = QDateTime(QDate(2026, 12, 20), QTime(9, 0));
    ciclo();
    EXPECT_EQ(mostrado, 2);
}

// The maker's site with its signing certificate, and the start of what it serves.
class Atualizar : public AtualizacaoAgente {
protected:
    void SetUp() override
    {
        AtualizacaoAgente::SetUp();
        if (IsSkipped())
            return;
        // Written to a file because the HTTP options take the authority by path; it makes the
        // local server's certificate acceptable.
        ca.writePem(pasta.filePath(QStringLiteral("ca.pem")));
        opcoes.site = servidor.url(QStringLiteral("/"));
        // The certificate the signature is checked against, separate from the one the site uses
        // for HTTPS.
        opcoes.certificadoPem = QString::fromLatin1(fabricante.certificate.pem());
        opcoes.http.caFile = pasta.filePath(QStringLiteral("ca.pem"));
        g.titulosJanelas = [this] { return titulos; };
        g.fechaJanela = [this](const QString& t) { fechadas << t; };
        // Runs the real download against the local server. opcoes is read at the time of the call,
        // so a test may change it without setting the hook again. The two paths come in the
        // opposite order from baixaAtualizador's.
        g.baixa = [this](const QString& caminho, const QString& destino) {
            kiv::shell::baixaAtualizador(opcoes, destino, caminho);
        };
        // Only notes the path, so nothing is executed; iniciaOk decides what the caller is told.
        g.inicia = [this](const QString& p) {
            iniciados << p;
            return iniciaOk;
        };
        g.avisa = [this](const QString& m) { mensagens << m; };
    }
    // Queues the three answers of one download in the order they are asked for: the manifest, its
    // signature made with chave, and the program. The manifest carries the program's SHA-256, so
    // signing the manifest covers the program as well.
    void serve(const kiv::platform::crypto::PrivateKey& chave)
    {
        const QByteArray m = "versao=3.1\nsha256=" + kiv::platform::crypto::digest(DigestAlgorithm::Sha256, programa).toHex() + "\n";
        servidor.enqueue(ScriptedReply {200, m, {}, 0, false});
        // Signs the very bytes sent above; any difference between the two would make the signature
        // fail.
        servidor.enqueue(ScriptedReply {200, chave.sign(DigestAlgorithm::Sha256, m), {}, 0, false});
        servidor.enqueue(ScriptedReply {200, programa, {}, 0, false});
    }
    QString destino() const { return pasta.filePath(QStringLiteral("Descompactar.exe")); }

    // Declared before the certificates it issues and the server that uses them, since members are
    // built in this order.
    TestCa ca {QStringLiteral("Kiv Test CA")};
    // The address is in the subjectAltName because the client checks the certificate against the
    // host it connects to, here 127.0.0.1.
    kiv::platform::crypto::testing::IssuedCertificate site {ca.issue(CertificateProfile {
        {{QStringLiteral("CN"), QStringLiteral("127.0.0.1")}},
        {{QStringLiteral("subjectAltName"), QStringLiteral("IP:127.0.0.1")}}})};
    kiv::platform::crypto::testing::IssuedCertificate fabricante {
        ca.issue(CertificateProfile {{{QStringLiteral("CN"), QStringLiteral("Fabricante")}}, {}})};
    // A certificate of the same authority but with another key: being issued by it is not enough
    // to sign for the maker.
    kiv::platform::crypto::testing::IssuedCertificate outro {
        ca.issue(CertificateProfile {{{QStringLiteral("CN"), QStringLiteral("Outro")}}, {}})};
    FakeHttpsServer servidor {site.certificate, site.key};
    kiv::shell::OpcoesAtualizador opcoes;
    GanchosAtualizar g;
    // The agent's own two windows, which must not count as an open program.
    QStringList titulos {QStringLiteral("Servidor KIV"), QStringLiteral("Atualização Disponível")};
    QStringList fechadas, iniciados, mensagens;
    bool iniciaOk = true;
    const QByteArray programa {"ELF descompactar"};
};

// Each reason to stop is tried alone, and the end checks that none of them reached the download,
// the start or the closing of a window.
TEST_F(Atualizar, OpenProgramsOrConnectedWorkstationsStopItBeforeAnythingIsFetched)
{
    struct Caso {
        const char* titulo;
        ResultadoAtualizar esperado;
        const char* mensagem;
    } casos[] = {
        {"Sistema KIV - Loja Centro", ResultadoAtualizar::SistemaAberto, "KIV aberto, feche para continuar atualização"},
        {"relatório do sIsTeMa kiv", ResultadoAtualizar::SistemaAberto, "KIV aberto, feche para continuar atualização"},
        {"KIV CONFIGURADOR", ResultadoAtualizar::ConfAberto, "KIV Conf aberto, feche para continuar atualização"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo);
        titulos = {QStringLiteral("Servidor KIV"), QString::fromUtf8(c.titulo)};
        mensagens.clear();
        EXPECT_EQ(atualizar(dm.conLocal, pasta.path(), g), c.esperado);
        EXPECT_EQ(mensagens, QStringList {QString::fromUtf8(c.mensagem)});
    }
    // Back to the agent's own title, so that the connected session is the only reason left.
    titulos = {QStringLiteral("Servidor KIV")};
    auto outra = estacao();
    mensagens.clear();
    EXPECT_EQ(atualizar(dm.conLocal, pasta.path(), g), ResultadoAtualizar::Conectados);
    EXPECT_EQ(mensagens, QStringList {QStringLiteral("Existe(m) 1 computadores com o KIV aberto")});
    // No request reached the site in any of the four tries.
    EXPECT_TRUE(servidor.requests().isEmpty());
    EXPECT_TRUE(iniciados.isEmpty());
    EXPECT_TRUE(fechadas.isEmpty());
}

// Four downloads that must be refused with nothing left on disk, then a signed one whose start
// fails, then one that goes through.
TEST_F(Atualizar, OnlyTheUnpackerTheMakerSignedIsStarted)
{
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
    };
    const Caso recusados[] = {
        {"signed by another", [this] { serve(outro.key); }},
        {"site not found", [this] { servidor.enqueue(ScriptedReply {404, "não há", {}, 0, false}); }},
        {"site's certificate of another authority",
         [this] {
             // The client trusts only this other authority, so the connection to the site's
             // certificate fails before any content counts.
             TestCa outra(QStringLiteral("Outra CA"));
             outra.writePem(pasta.filePath(QStringLiteral("outra.pem")));
             opcoes.http.caFile = pasta.filePath(QStringLiteral("outra.pem"));
         }},
        {"no certificate to check it with", [this] { opcoes.certificadoPem.clear(); }},
    };
    for (const Caso& c : recusados) {
        SCOPED_TRACE(c.nome);
        // The cases change the authority file or the certificate; this copy puts them back for the
        // next one.
        const auto antes = opcoes;
        c.prepara();
        mensagens.clear();
        EXPECT_EQ(atualizar(dm.conLocal, pasta.path(), g), ResultadoAtualizar::NaoBaixou);
        ASSERT_EQ(mensagens.size(), 1);
        EXPECT_TRUE(mensagens[0].startsWith(QStringLiteral("Não foi possível baixar o atualizador"))) << mensagens[0].toStdString();
        // A refused program must not stay at the path from which it would be started.
        EXPECT_FALSE(QFile::exists(destino()));
        EXPECT_TRUE(iniciados.isEmpty());
        opcoes = antes;
    }

    // It did not start: the agent stays.
    serve(fabricante.key);
    // The download is good this time, so the result depends on the start alone.
    iniciaOk = false;
    mensagens.clear();
    EXPECT_EQ(atualizar(dm.conLocal, pasta.path(), g), ResultadoAtualizar::NaoIniciou);
    EXPECT_EQ(mensagens, QStringList {QStringLiteral("Não foi possível iniciar o atualizador")});
    // The agent's window is closed only after a start that worked, so a failed one leaves the
    // agent running.
    EXPECT_TRUE(fechadas.isEmpty());

    // Queued again, because the try before this one used up its answers.
    serve(fabricante.key);
    iniciaOk = true;
    iniciados.clear();
    mensagens.clear();
    // The server's list also holds the requests of the earlier tries, so the three of this one are
    // counted from here.
    const qsizetype pedidos = servidor.requests().size();
    EXPECT_EQ(atualizar(dm.conLocal, pasta.path(), g), ResultadoAtualizar::Iniciado);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(iniciados, QStringList {destino()});
    QFile f(destino());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // What was started is byte for byte what the signed manifest's digest was made from.
    EXPECT_EQ(f.readAll(), programa);
    EXPECT_EQ(fechadas, QStringList {QStringLiteral("KIV Servidor 2")});
    const auto feitos = servidor.requests();
    // Manifest, signature and program, with the program asked for last.
    ASSERT_EQ(feitos.size() - pedidos, 3);
    EXPECT_EQ(feitos.last().path, QByteArray("/atualizacoes/kiv/Descompactar.exe"));
}

// Presses the notice's button twice in one showing, first with a KIV program open and then
// without, and counts how often the agent is told to end.
TEST_F(Atualizar, TheNoticesAtualizarEndsTheAgentOnlyOnceTheUpdateStarted)
{
    liberada(QStringLiteral("3.1"));
    instalada(QStringLiteral("3.0"));
    ui::TfrmPrincipal w(dm);
    w.ganchosAtualizar = g;
    dm.em_bandeja = true;
    int encerrado = 0;
    QStringList vistas;
    // Queued before the timer call below, which opens the notice and stays in it until it closes;
    // w.alerta exists by the time this runs.
    QTimer::singleShot(0, &w, [&] {
        ui::TfrmAlerta_Atualizacao& a = *w.alerta;
        // Sends the download to the test's folder, where destino() looks for it.
        a.pasta = pasta.path();
        a.avisa = [&](const QString& m) { vistas << m; };
        // Counts instead of ending the program, which here would be the test itself.
        a.encerra = [&] { ++encerrado; };
        // A title that stops the update, removed again before the second click.
        titulos << QStringLiteral("Sistema KIV");
        w.ganchosAtualizar = g;
        a.btnAtualizar->click();
        EXPECT_TRUE(a.isVisible()) << "refused: the notice stays";
        titulos.removeLast();
        w.ganchosAtualizar = g;
        // Only now, since the refused click asks the site for nothing and would have left these
        // answers waiting.
        serve(fabricante.key);
        a.btnAtualizar->click();
        EXPECT_FALSE(a.isVisible());
    });
    dm.tmr_1hrTimer();
    EXPECT_EQ(vistas, QStringList {QStringLiteral("KIV aberto, feche para continuar atualização")});
    EXPECT_EQ(encerrado, 1);
    // One start for two clicks: the refused one did not get as far as the updater.
    EXPECT_EQ(iniciados, QStringList {destino()});
}

} // namespace

#ifdef KIV_COM_XCB
#include "server-agent/ui/JanelasDesktop.h"

#include <QProcess>
#include <QStandardPaths>
#include <xcb/xcb.h>

namespace {

// A virtual X screen of its own, with no window manager: the titles come from the root's children.
TEST(JanelasDesktop, TheTitlesOfTheDesktopsWindowsAreReadInEitherEncoding)
{
    // Without the virtual screen's program the test is skipped and does not fail.
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    QProcess servidor;
    // With -displayfd 1 the server picks a free display and writes its number to its standard
    // output, so tests running side by side do not collide.
    servidor.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                          QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("320x240x24")});
    ASSERT_TRUE(servidor.waitForStarted(10000));
    QByteArray tela;
    // The number may come in pieces, so it is read until the line ends; a wait of 20 seconds with
    // no output gives up.
    while (!tela.contains('\n') && servidor.waitForReadyRead(20000))
        tela += servidor.readAllStandardOutput();
    ASSERT_TRUE(tela.contains('\n')) << "the virtual screen did not say its number";
    // Kept to be put back at the end, as the variable belongs to the whole test process.
    const QByteArray antes = qgetenv("DISPLAY");
    // An output of "99" and a line break becomes ":99". It must be set before the connection
    // below, which takes its display from the environment.
    qputenv("DISPLAY", ":" + tela.trimmed());

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(c));
    const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // Makes a window whose title is stored in one of the two ways programs use: WM_NAME as STRING,
    // or _NET_WM_NAME as UTF8_STRING.
    const auto janela = [&](const QByteArray& titulo, bool utf8) {
        const xcb_window_t j = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, j, s->root, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          s->root_visual, 0, nullptr);
        xcb_atom_t nome = XCB_ATOM_WM_NAME;
        xcb_atom_t tipo = XCB_ATOM_STRING;
        if (utf8) {
            // The numbers 12 and 11 are the lengths of the atom names, which are passed without a
            // terminator, and the 0 lets the server create an atom it does not have yet.
            xcb_intern_atom_reply_t* a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 12, "_NET_WM_NAME"), nullptr);
            xcb_intern_atom_reply_t* u = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 11, "UTF8_STRING"), nullptr);
            nome = a->atom;
            tipo = u->atom;
            // The replies are allocated by xcb and belong to the caller.
            free(a);
            free(u);
        }
        // The format is 8 bits, so the length is in bytes; an accented letter in UTF-8 counts as
        // two.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, j, nome, tipo, 8, uint32_t(titulo.size()), titulo.constData());
        xcb_map_window(c, j);
    };
    janela("Sistema KIV - Loja", false);
    // The accent shows whether the UTF-8 title is decoded as such.
    janela("Relatório do KIV Configurador", true);
    // A round trip: the server has made both before the agent looks.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    const QStringList titulos = ui::titulosJanelasDesktop();
    EXPECT_TRUE(titulos.contains(QStringLiteral("Sistema KIV - Loja"))) << titulos.join(u'|').toStdString();
    EXPECT_TRUE(titulos.contains(QStringLiteral("Relatório do KIV Configurador"))) << titulos.join(u'|').toStdString();
    // The titles read from the screen go through the comparison that ignores case, as the update
    // does with them.
    EXPECT_TRUE(janela_aberta(titulos, QStringLiteral("sistema kiv")));

    xcb_disconnect(c);
    // A variable that was not set is removed again; setting it to an empty text would not be the
    // same.
    if (antes.isNull())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", antes);
    servidor.terminate();
    servidor.waitForFinished(10000);
}

} // namespace
#endif
