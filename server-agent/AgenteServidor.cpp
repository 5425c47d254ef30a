/*
 * Runs the agent's two timed jobs and the database work behind them. An hourly timer calls
 * processa for the export and the release notice; a ten-minute timer reads the backup settings,
 * asks AgendaBackup whether the day's copy is due and passes it to executa_backup, which starts
 * the shop's program or pg_dump as a child process. How that process ended comes back through a
 * callback, so the thread needs a running Qt event loop. The maintenance in vacuumReindex stands
 * apart: it blocks until done and returns its messages.
 */
#include "server-agent/AgenteServidor.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/MySqlConnection.h"
#include "platform/ini/IniFile.h"
#include "shell/AtualizacaoEstrutura.h"
#include "shell/CentralDb.h"
#include "shell/Gravacao.h"
#include "shell/PapelPrograma.h"

#include <QDir>
#include <QTime>

namespace kiv::server_agent {

// Values stay text as read; trimming and parsing happen where they are used, in decide and
// backupPgDump. Only BANCO and RETENCAO name a default here.
ConfigBackup leBackup(const QString& arquivoIni)
{
    const platform::IniFile ini(arquivoIni);
    ConfigBackup c;
    c.ativo = ini.readString(u"BACKUP", u"ATIVO");
    c.caminho = ini.readString(u"BACKUP", u"CAMINHO");
    c.caminhoPgDump = ini.readString(u"BACKUP", u"CAMINHO_PG_DUMP");
    c.hora = ini.readString(u"BACKUP", u"HORA");
    c.ultimo = ini.readString(u"BACKUP", u"ULTIMO");
    c.banco = ini.readString(u"BACKUP", u"BANCO", QStringLiteral("kiv"));
    c.retencao = ini.readString(u"BACKUP", u"RETENCAO", QStringLiteral("7"));
    return c;
}

// Mirrors leBackup key by key: a field added to ConfigBackup has to be added in both, or its value
// does not survive a write and a read.
void gravaBackup(const QString& arquivoIni, const ConfigBackup& c)
{
    platform::IniFile ini(arquivoIni);
    ini.writeString(u"BACKUP", u"ATIVO", c.ativo);
    ini.writeString(u"BACKUP", u"CAMINHO", c.caminho);
    ini.writeString(u"BACKUP", u"CAMINHO_PG_DUMP", c.caminhoPgDump);
    ini.writeString(u"BACKUP", u"HORA", c.hora);
    ini.writeString(u"BACKUP", u"ULTIMO", c.ultimo);
    ini.writeString(u"BACKUP", u"BANCO", c.banco);
    ini.writeString(u"BACKUP", u"RETENCAO", c.retencao);
    ini.save();
}

// The answer depends only on the arguments and the last bad hour reported. With HORA "22:00" and
// ULTIMO on yesterday, the check at 21:55 gives Nada and the one at 22:05 Executar. A missed hour
// can be caught up only until midnight: at 00:05 the time is before 22:00 again.
AgendaBackup::Decisao AgendaBackup::decide(const ConfigBackup& c, const QDateTime& agora)
{
    // An exact, case-sensitive match: "sim" or "SIM " leaves the backup off.
    if (c.ativo != u"SIM")
        return Decisao::Nada;
    // "22:30" fits the first pattern; "22:30:00" fails it and is tried with seconds.
    QTime hora = QTime::fromString(c.hora.trimmed(), QStringLiteral("H:mm"));
    if (!hora.isValid())
        hora = QTime::fromString(c.hora.trimmed(), QStringLiteral("H:mm:ss"));
    if (!hora.isValid()) {
        // The raw text is compared, so a different bad text is reported anew. An empty HORA equals
        // the initial m_horaAvisada and gives Nada without a warning.
        if (m_horaAvisada == c.hora)
            return Decisao::Nada;
        m_horaAvisada = c.hora;
        return Decisao::HoraInvalida;
    }
    // A valid hour forgets the warning, so the same bad text entered again later is reported
    // again.
    m_horaAvisada.clear();
    if (agora.time() < hora)
        return Decisao::Nada;
    // Compared as text: a date in another form than dd/MM/yyyy reads as "not done today".
    // tmr_10minTimer writes this same form.
    if (c.ultimo == agora.date().toString(QStringLiteral("dd/MM/yyyy")))
        return Decisao::Nada;
    return Decisao::Executar;
}

QString ProgramaBackup::caminho(const QString& pastaAgente)
{
    return QDir(pastaAgente).filePath(QStringLiteral("bin/backup"));
}

QString mensagemBackupAusente(const QString& caminho)
{
    return QStringLiteral("O executável de backup não foi encontrado em: ") + QDir::toNativeSeparators(caminho);
}

// Messages are gathered in the order of the steps. A DbError while getting the session, or a
// failure of either command, becomes a message instead of an exception; without a session the
// function returns with that one message.
ResultadoManutencao vacuumReindex(platform::db::Connection& local, const shell::PedeAdministrador& pede)
{
    ResultadoManutencao r;
    // Only an owner rebuilds a table: where they are the owner role's, on the database administrator's session
    // (the everyday login's vacuum would skip every table and say it went well).
    shell::SessaoEstrutura sessao;
    try {
        sessao = shell::sessaoDaEstrutura(local, pede);
    } catch (const platform::db::DbError& e) {
        r.mensagens << e.message();
        return r;
    }
    if (sessao.desistiu) {
        r.mensagens << QStringLiteral("Vacuum e reindex não realizados: as tabelas deste banco são do kiv_dono, e só o "
                                      "administrador do banco de dados (superusuário) faz a sua manutenção.");
        return r;
    }
    // conexao may refer to what sessao holds, so sessao has to stay in scope until the last
    // command.
    platform::db::Connection& conexao = sessao.administrador ? *sessao.administrador : local;
    // The agent's own sessions are left out of the count: the local one and, when opened, the
    // administrator's. Otherwise the agent would count itself as a connected program and refuse.
    QList<int> proprias {local.backendPid()};
    if (sessao.administrador)
        proprias << conexao.backendPid();
    // Rebuilding every table locks it whole: never under a workstation that is working.
    if (const int abertas = shell::AtualizacaoEstrutura::outrasSessoes(conexao, proprias, true);
        abertas > 0) {
        r.mensagens << QStringLiteral("Vacuum não realizado: há %1 conexão(ões) de programas do sistema abertas no banco."
                                      " Feche os programas e tente de novo.")
                           .arg(abertas);
    } else {
        try {
            // PostgreSQL refuses VACUUM inside a transaction block, so conexao must have none open
            // here.
            conexao.execSql(QStringLiteral("VACUUM FULL ANALYZE"));
            r.mensagens << QStringLiteral("Vacuum realizado com  sucesso");
        } catch (const std::exception& e) {
            r.mensagens << QStringLiteral("Erro ao fazer vacuum: ") + shell::mensagemErro(e);
        }
    }
    try {
        // REINDEX DATABASE works only on the database the session is connected to, so the name is
        // asked of the server. It is quoted because an unquoted name with capitals or a hyphen
        // would be folded or rejected.
        const QString banco = conexao.selectValue(QStringLiteral("select current_database()")).toString();
        conexao.execSql(QStringLiteral("REINDEX DATABASE ") + conexao.quoteIdentifier(banco));
        r.mensagens << QStringLiteral("Reindex realizado com  sucesso");
    } catch (const std::exception&) {
        r.mensagens << QStringLiteral("Erro ao fazer reindex");
    }
    return r;
}

} // namespace kiv::server_agent

#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <memory>
#include <utility>

namespace kiv::server_agent {

namespace {
// Returns a reference to a heap object: ownership goes to the caller, and ~TDMServidor deletes it.
platform::db::Connection& novaConexao()
{
    auto* c = new platform::db::Connection();
    c->setApplicationName(QStringLiteral("KIV_Servidor"));
    return *c;
}
} // namespace

// Both timers start here, but the first ticks come only after a full interval, and they do nothing
// while em_bandeja is false.
TDMServidor::TDMServidor(QString pastaAgente, QObject* parent)
    : QObject(parent), conLocal(novaConexao()), conServidor(*new platform::db::MySqlConnection()),
      m_pasta(std::move(pastaAgente))
{
    tmr_1hr = new QTimer(this);
    tmr_1hr->setInterval(3'600'000);
    connect(tmr_1hr, &QTimer::timeout, this, &TDMServidor::tmr_1hrTimer);
    tmr_10min = new QTimer(this);
    tmr_10min->setInterval(600'000);
    connect(tmr_10min, &QTimer::timeout, this, &TDMServidor::tmr_10minTimer);
    tmr_1hr->start();
    tmr_10min->start();
    // The program ends while the backup may still run: it is started on its own, never waited for.
    backup.inicia = [](const QString& programa, std::function<void(bool, const QString&)> fim) {
        // Has no parent on purpose of its lifetime: destroying a QProcess kills its program, so a
        // child object would take the backup down with the agent's objects. The handlers below
        // delete it instead.
        auto* p = new QProcess();
        QObject::connect(p, &QProcess::finished, p, [p, fim](int codigo, QProcess::ExitStatus status) {
            fim(status == QProcess::NormalExit && codigo == 0,
                status == QProcess::NormalExit ? QStringLiteral("O backup terminou com o código %1.").arg(codigo)
                                               : QStringLiteral("O backup foi interrompido."));
            p->deleteLater();
        });
        // A program that failed to start never emits finished, so this is the only report of that
        // case. A crash is followed by finished; reporting it here too would call fim twice.
        QObject::connect(p, &QProcess::errorOccurred, p, [p, fim](QProcess::ProcessError e) {
            if (e == QProcess::FailedToStart) {
                fim(false, QStringLiteral("O backup não pôde ser iniciado: ") + p->errorString());
                p->deleteLater();
            }
        });
        p->start(programa, {});
    };
}

// The two connections are references to objects allocated in the constructor, so they are deleted
// by hand. The timers have this object as parent and go with it.
TDMServidor::~TDMServidor()
{
    delete &conServidor;
    delete &conLocal;
}

QString TDMServidor::abreServidor() { return shell::abreCentral(conServidor, m_pasta + u'/'); }

QString TDMServidor::arquivoIni() const { return QDir(m_pasta).filePath(QStringLiteral("conf.ini")); }

void TDMServidor::tmr_1hrTimer()
{
    if (em_bandeja)
        processa();
}

// em_bandeja is tested before each job, so when the window is brought up during the export the
// notice is left out of this cycle. A job that is not set is skipped.
void TDMServidor::processa()
{
    try {
        if (em_bandeja && exporta_ftp)
            exporta_ftp();
        if (em_bandeja && mostra_alerta_atualizacao)
            mostra_alerta_atualizacao();
    } catch (const std::exception& e) {
        avisa(QString::fromUtf8(e.what()));
    }
}

// The shop's program wins whenever its file exists, and it is started without arguments. Otherwise
// both conexaoBackup and backupAtual must be set; if not, this throws and never calls fim, so a
// caller has to handle the exception as well as the callback.
void TDMServidor::executa_backup(std::function<void(bool, const QString&)> fim)
{
    const QString programa = ProgramaBackup::caminho(m_pasta);
    if (QFileInfo::exists(programa)) {
        backup.inicia(programa, std::move(fim));
        return;
    }
    if (!conexaoBackup || !backupAtual)
        throw std::runtime_error(mensagemBackupAusente(programa).toStdString());
    backupPgDump(conexaoBackup(), backupAtual(), relogio(), std::move(fim));
}

// User and password change as a pair: with senhaBackup given, usuario and senha are ignored. The
// braces follow the field order of ConexaoBackup, which is not the order of these parameters.
ConexaoBackup conexaoDoBackup(const QString& servidor, int porta, const QString& banco, const QString& raizTls,
                              const QString& usuario, const QString& senha, const QString& senhaBackup)
{
    if (!senhaBackup.isEmpty())
        return {servidor, porta, QString::fromLatin1(shell::kPapelBackup), senhaBackup, banco, raizTls};
    return {servidor, porta, usuario, senha, banco, raizTls};
}

// A missing or uncreatable folder calls fim before this function returns; once pg_dump has been
// started, fim comes from the process handlers. Callers must be ready for both.
void backupPgDump(const ConexaoBackup& conexao, const ConfigBackup& config, const QDateTime& agora,
                  std::function<void(bool, const QString&)> fim)
{
    const QString pasta = config.caminho.trimmed();
    if (pasta.isEmpty()) {
        fim(false, QStringLiteral("a pasta do backup não foi configurada (\"Caminha para salvar\", BACKUP CAMINHO)."));
        return;
    }
    if (!QDir().mkpath(pasta)) {
        fim(false, QStringLiteral("não foi possível criar a pasta do backup %1.").arg(pasta));
        return;
    }
    // Empty means the system's pg_dump, and a folder gets the program name appended. Anything else
    // is used as it stands, so a wrong path shows up as a failed start.
    QString pgDump = config.caminhoPgDump.trimmed();
    if (pgDump.isEmpty())
        pgDump = QStringLiteral("/usr/bin/pg_dump");
    else if (QFileInfo(pgDump).isDir())
        pgDump = QDir(pgDump).filePath(QStringLiteral("pg_dump"));
    const QString banco = conexao.banco;
    const QString nome = QStringLiteral("%1-%2.dump").arg(banco, agora.toString(QStringLiteral("yyyyMMdd-HHmmss")));
    const QString final = QDir(pasta).filePath(nome);
    // The extra suffix keeps an unfinished dump out of the "-*.dump" filter below, so it is never
    // counted as a copy. Staying in the same folder lets the final step be a plain rename.
    const QString parcial = final + QStringLiteral(".parcial");
    bool ok = false;
    // "10" keeps ten copies, "0" or "-3" keeps one, and "abc" or an empty text keeps seven,
    // because toInt then clears ok.
    const int retencao = std::max(1, config.retencao.trimmed().toInt(&ok));
    const int manter = ok ? retencao : 7;

    auto* p = new QProcess();
    // The password only in the child's environment, never on its command line.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // pg_dump takes its connection from these libpq variables. Where one is not set, as for port 0
    // or an empty password, an inherited value or libpq's default applies.
    env.insert(QStringLiteral("PGHOST"), conexao.servidor);
    if (conexao.porta > 0)
        env.insert(QStringLiteral("PGPORT"), QString::number(conexao.porta));
    env.insert(QStringLiteral("PGUSER"), conexao.usuario);
    env.insert(QStringLiteral("PGDATABASE"), banco);
    env.insert(QStringLiteral("PGAPPNAME"), QStringLiteral("KIV_Servidor backup"));
    if (!conexao.senha.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), conexao.senha);
    // verify-full checks the certificate against raizTls and also its name against servidor, so a
    // host alias missing from the certificate makes the backup fail.
    if (!platform::db::Connection::isLocalHost(conexao.servidor)) {
        env.insert(QStringLiteral("PGSSLMODE"), QStringLiteral("verify-full"));
        env.insert(QStringLiteral("PGSSLROOTCERT"), conexao.raizTls);
    }
    p->setProcessEnvironment(env);
    // The dump goes to the file given by --file, so only the error output is left to be read.
    p->setStandardInputFile(QProcess::nullDevice());
    p->setStandardOutputFile(QProcess::nullDevice());
    // Shared by the copies of acaba in both handlers: the first call sets it and later ones
    // return, so fim runs once.
    auto terminou = std::make_shared<bool>(false);
    const auto acaba = [p, terminou, fim, final, parcial, pasta, banco, manter](bool bem, const QString& erro) {
        if (std::exchange(*terminou, true))
            return;
        // QFile::rename does not overwrite, so an existing file of that name counts as a failure.
        // Old copies are removed only past this point: a failed backup costs none of them.
        if (!bem || !QFile::rename(parcial, final)) {
            QFile::remove(parcial);
            fim(false, bem ? QStringLiteral("não foi possível gravar %1.").arg(final) : erro);
            p->deleteLater();
            return;
        }
        // The newest first: what is past the retention goes.
        QStringList copias = QDir(pasta).entryList({banco + QStringLiteral("-*.dump")}, QDir::Files, QDir::Name | QDir::Reversed);
        // The time in the name makes descending name order run from new to old. With manter 7 and
        // nine copies, indexes 7 and 8 are removed. A removal that fails does not fail the backup.
        for (qsizetype i = manter; i < copias.size(); ++i)
            QFile::remove(QDir(pasta).filePath(copias[i]));
        fim(true, {});
        p->deleteLater();
    };
    QObject::connect(p, &QProcess::finished, p, [p, acaba](int codigo, QProcess::ExitStatus status) {
        const QString detalhe = QString::fromLocal8Bit(p->readAllStandardError().left(600)).trimmed();
        acaba(status == QProcess::NormalExit && codigo == 0,
              (status == QProcess::NormalExit ? QStringLiteral("o pg_dump terminou com o código %1").arg(codigo)
                                              : QStringLiteral("o pg_dump foi interrompido"))
                  + (detalhe.isEmpty() ? QString() : QStringLiteral(": ") + detalhe));
    });
    QObject::connect(p, &QProcess::errorOccurred, p, [p, acaba, pgDump](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            acaba(false, QStringLiteral("o pg_dump (%1) não pôde ser iniciado: %2").arg(pgDump, p->errorString()));
    });
    // With --no-password a missing password ends pg_dump with an error instead of a prompt nobody
    // could answer.
    p->start(pgDump, {QStringLiteral("--format=custom"), QStringLiteral("--no-password"), QStringLiteral("--file"), parcial});
}

// m_backupRodando covers the time from start to callback. Without it, a dump longer than ten
// minutes would be started again at the next tick, since ULTIMO is not yet today.
void TDMServidor::tmr_10minTimer()
{
    if (!em_bandeja || m_backupRodando || !backupAtual)
        return;
    const ConfigBackup c = backupAtual();
    switch (m_agenda.decide(c, relogio())) {
    case AgendaBackup::Decisao::Nada: return;
    case AgendaBackup::Decisao::HoraInvalida:
        avisa(QStringLiteral("A hora do backup \"%1\" não é uma hora válida (hh:mm); o backup agendado não será feito.").arg(c.hora));
        return;
    case AgendaBackup::Decisao::Executar: break;
    }
    // Taken before the start: a backup begun at 23:55 and ended at 00:10 counts for the day it
    // began, and the new day's stays due.
    const QString hoje = relogio().date().toString(QStringLiteral("dd/MM/yyyy"));
    try {
        // Set before the call because the callback can run inside it; set afterwards, it would
        // stay true and block later backups.
        m_backupRodando = true;
        // The day counts as backed up only when the program ended well.
        executa_backup([this, hoje](bool ok, const QString& erro) {
            m_backupRodando = false;
            // ULTIMO stays unchanged on failure, so the next tick tries again.
            if (!ok) {
                avisa(QStringLiteral("O backup agendado falhou: ") + erro);
                return;
            }
            // Read again instead of reusing c: settings changed while the backup ran are kept, and
            // only ultimo is replaced.
            ConfigBackup feito = backupAtual();
            feito.ultimo = hoje;
            gravaBackupAtual(feito);
        });
    } catch (const std::exception& e) {
        // When executa_backup throws for want of a program, the callback does not run, so the flag
        // is released here.
        m_backupRodando = false;
        avisa(QString::fromUtf8(e.what()));
    }
}

} // namespace kiv::server_agent
