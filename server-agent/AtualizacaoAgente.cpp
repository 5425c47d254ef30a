/*
 * Brings the local database to the central structure, decides when a new release is announced and
 * starts the program that unpacks it. Both updates first count the other sessions on the local
 * database and give up if there are any. The notice keeps its memory in the ATUALIZACAO section:
 * adia stores the day it is silent until, marcaAvisado the day it was shown. alertaDevido only
 * reads them, so whoever shows the notice has to call marcaAvisado, or it is due again at the next
 * check.
 */
#include "server-agent/AtualizacaoAgente.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/MySqlConnection.h"
#include "platform/ini/IniFile.h"

#include <QDir>

namespace kiv::server_agent {

namespace {
const QString kFormatoDia = QStringLiteral("dd/MM/yyyy");
} // namespace

// Each early return sets cancelado, which lets the caller tell an update that was not begun from
// one that ran; the reason goes to saida.avisa when that is set.
shell::ResultadoEstrutura atualiza_estrutura(platform::db::Connection& local, platform::db::MySqlConnection& central,
                                              const SaidaAtualizacao& saida)
{
    shell::ResultadoEstrutura r;
    // Tables change under the programs that use them: not while a workstation is working.
    if (const int abertos = shell::AtualizacaoEstrutura::outrasSessoes(local, {local.backendPid()}); abertos > 0) {
        if (saida.avisa)
            saida.avisa(shell::AtualizacaoEstrutura::mensagemSessoes(abertos, 1));
        r.cancelado = true;
        return r;
    }
    shell::SessaoEstrutura sessao;
    try {
        sessao = shell::sessaoDaEstrutura(local, saida.pedeAdministrador);
    } catch (const platform::db::DbError& e) {
        if (saida.avisa)
            saida.avisa(e.message());
        r.cancelado = true;
        return r;
    }
    if (sessao.desistiu) {
        if (saida.avisa)
            saida.avisa(QString::fromUtf8(shell::kEstruturaSoDoDono));
        r.cancelado = true;
        return r;
    }
    shell::OpcoesEstrutura opcoes;
    opcoes.comandosDados = true;
    // On the administrator's session the connected user is not the everyday login, so that login's
    // name is passed along.
    if (sessao.administrador)
        opcoes.papelPrograma = local.username();
    shell::AtualizacaoEstrutura atualizacao(sessao.administrador ? *sessao.administrador : local, central, opcoes);
    atualizacao.onLog = saida.log;
    atualizacao.onProgress = saida.progresso;
    return atualizacao.executa();
}

QString caminhoAtualizador(const QString& pastaAgente)
{
    return QDir(pastaAgente).filePath(QStringLiteral("bin/atualizador"));
}

// None means "not postponed": alertaDevido then goes on to compare versions.
std::optional<QDateTime> leAdiado(const QString& arquivoIni)
{
    const QDate dia = QDate::fromString(platform::IniFile(arquivoIni).readString(u"ATUALIZACAO", u"ADIADO").trimmed(),
                                        kFormatoDia);
    if (!dia.isValid())
        return std::nullopt;
    return dia.startOfDay();
}

// The time of day is dropped: "3" entered on a Monday at 15:00 stores Thursday, and the notice is
// silent until Thursday 00:00. "0" and negative numbers are accepted and give a day already begun,
// which ends a postponement.
bool adia(const QString& arquivoIni, const QDateTime& agora, const QString& dias)
{
    bool ok = false;
    const int n = dias.trimmed().toInt(&ok);
    // A date the file can hold and read back (four-digit years).
    if (!ok || n < -36500 || n > 36500)
        return false;
    platform::IniFile ini(arquivoIni);
    ini.writeString(u"ATUALIZACAO", u"ADIADO", agora.addDays(n).toString(kFormatoDia));
    ini.save();
    return true;
}

// The postponement is checked first, so a postponed notice queries neither database. versao can be
// filled while mostrar is false, so callers have to look at mostrar.
AlertaDevido alertaDevido(const QString& arquivoIni, const QDateTime& agora, platform::db::Connection& local,
                          platform::db::MySqlConnection& central)
{
    AlertaDevido a;
    if (const auto ate = leAdiado(arquivoIni); ate && agora < *ate)
        return a;
    a.versao = shell::leVersaoLiberadaProjeto(central);
    if (!a.versao.encontrada)
        return a;
    // Only a release this installation does not have yet, and once a day.
    const QString instalada = shell::leVersaoInstalada(local);
    // An installation with no recorded version skips the comparison and counts as older than
    // whatever was released.
    if (!instalada.isEmpty() && shell::comparaVersoes(a.versao.versao, instalada) <= 0)
        return a;
    if (platform::IniFile(arquivoIni).readString(u"ATUALIZACAO", u"AVISADO").trimmed() == agora.date().toString(kFormatoDia))
        return a;
    a.mostrar = true;
    return a;
}

void marcaAvisado(const QString& arquivoIni, const QDateTime& agora)
{
    platform::IniFile ini(arquivoIni);
    ini.writeString(u"ATUALIZACAO", u"AVISADO", agora.date().toString(kFormatoDia));
    ini.save();
}

// Only the first 255 characters of a title are searched.
bool janela_aberta(const QStringList& titulos, const QString& texto)
{
    for (const QString& t : titulos)
        if (t.left(255).contains(texto, Qt::CaseInsensitive))
            return true;
    return false;
}

// The refusals come before the download, so nothing is written to pasta while the system is in
// use. Without titulosJanelas the window checks find nothing and the session count alone decides.
// baixa is called untested and must be set.
ResultadoAtualizar atualizar(platform::db::Connection& local, const QString& pasta, const GanchosAtualizar& g)
{
    const auto avisa = [&](const QString& m) {
        if (g.avisa)
            g.avisa(m);
    };
    const QStringList titulos = g.titulosJanelas ? g.titulosJanelas() : QStringList();
    if (janela_aberta(titulos, QStringLiteral("Sistema KIV"))) {
        avisa(QStringLiteral("KIV aberto, feche para continuar atualização"));
        return ResultadoAtualizar::SistemaAberto;
    }
    if (janela_aberta(titulos, QStringLiteral("KIV Configurador"))) {
        avisa(QStringLiteral("KIV Conf aberto, feche para continuar atualização"));
        return ResultadoAtualizar::ConfAberto;
    }
    if (const int abertos = shell::AtualizacaoEstrutura::outrasSessoes(local, {local.backendPid()}); abertos > 0) {
        avisa(shell::AtualizacaoEstrutura::mensagemSessoes(abertos, 1));
        return ResultadoAtualizar::Conectados;
    }
    const QString destino = QDir(pasta).filePath(QStringLiteral("Descompactar.exe"));
    // Only AtualizadorError becomes NaoBaixou; another exception from baixa passes to the caller.
    try {
        // Written only once the maker's signature over it verified; nothing else is ever started.
        g.baixa(QString::fromLatin1(kCaminhoDescompactar), destino);
    } catch (const shell::AtualizadorError& e) {
        avisa(QStringLiteral("Não foi possível baixar o atualizador\n") + e.message());
        return ResultadoAtualizar::NaoBaixou;
    }
    // Ending with nothing started would leave the server without its agent and without the update.
    if (!g.inicia || !g.inicia(destino)) {
        avisa(QStringLiteral("Não foi possível iniciar o atualizador"));
        return ResultadoAtualizar::NaoIniciou;
    }
    // Reached only once the unpacking program has started, so a failed download or start leaves
    // that window open.
    if (g.fechaJanela)
        g.fechaJanela(QStringLiteral("KIV Servidor 2"));
    return ResultadoAtualizar::Iniciado;
}

} // namespace kiv::server_agent
