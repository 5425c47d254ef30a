/*
 * Hands the menu a factory for each window class, so a window is built only when its factory runs,
 * with a context fetched from `contexto` at that moment. The two runners also receive callbacks
 * that reach the database through a restricted login only when a run needs it, with the password
 * read by senhaDaConsulta. What must outlive a factory's return is held by shared pointers inside
 * the lambdas: one connection holder for each report window, and one Python executor for all
 * script windows. The executor's surroundings are read once, at registration, so a later edit of
 * the time limit waits for the next start.
 */
#include "reports/personalizados/ui/JanelasPersonalizadas.h"

#include "platform/db/DbError.h"
#include "platform/ui/TypedWindow.h"
#include "reports/personalizados/ConsultaPersonalizada.h"
#include "reports/personalizados/ui/CadastrosPersonalizados.h"
#include "reports/personalizados/ui/TfrmRel_Personalizado.h"
#include "reports/personalizados/ui/Tfrmpython.h"
#include "shell/PapelPrograma.h"
#include "shell/Tdmgeral.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace kiv::reports::personalizados::ui {

namespace {

// The runner windows catch only DbError around their database work, so other standard exceptions
// from the password reader are turned into a ConnectionError, which they can show. Reports use the
// default reader; the Python runner passes senhaScriptsGuardada.
QString senhaDaConsulta(const QString& pasta, QString (*guardada)(const QString&) = senhaConsultaGuardada)
{
    try {
        return guardada(pasta);
    } catch (const platform::db::DbError&) {
        // Rethrown unchanged to keep its concrete type; the handler below would keep only the
        // text.
        throw;
    } catch (const std::exception& e) {
        throw platform::db::ConnectionError(QString::fromUtf8(e.what()));
    }
}

} // namespace

AmbienteScript ambienteDosScripts(const QString& pastaPrograma)
{
    AmbienteScript a;
    const QDir pasta(pastaPrograma);
    // Absolute paths, so a later change of the current directory cannot alter which files are
    // meant.
    a.ocultos << pasta.absolutePath() << pasta.absoluteFilePath(QStringLiteral("conf.ini"))
              << pasta.absoluteFilePath(QStringLiteral("kiv-secret.key")) << pasta.absoluteFilePath(QStringLiteral("kiv-site.key"));
    const platform::IniFile ini(pasta.filePath(QStringLiteral("conf.ini")));
    const QString chaveSite = ini.readString(QStringLiteral("GERAL"), QStringLiteral("CHAVE_SITE"), QString()).trimmed();
    // A relative CHAVE_SITE is taken from the program folder and an absolute one stands as it is:
    // with /opt/kiv, "chaves/a.key" becomes /opt/kiv/chaves/a.key.
    if (!chaveSite.isEmpty())
        a.ocultos << QFileInfo(pasta, chaveSite).absoluteFilePath();
    bool ok = false;
    const int minutos = ini.readString(QStringLiteral("GERAL"), QStringLiteral("PYTHON_TEMPO_LIMITE"), QString()).trimmed().toInt(&ok);
    // Absent, non-numeric, zero and negative entries keep the default. The cap of 1440 minutes
    // comes before the multiplication, so the result is at most 86400 seconds and cannot overflow;
    // "10" gives 600.
    if (ok && minutos > 0)
        a.limites.segundos = std::min(minutos, 24 * 60) * 60;
    return a;
}

void registraJanelasPersonalizadas(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<shell::ui::CadastroContext()> contexto, const QString& pastaPrograma,
    std::function<bool(platform::ui::DialogService& dialogs)> liberaAdministrador)
{
    registra(QStringLiteral("TfrmCad_Campo_Personalizado"), [contexto]() -> std::unique_ptr<QDialog> {
        return platform::ui::makeWindow<TfrmCad_Campo_Personalizado>(contexto());
    });
    registra(QStringLiteral("TfrmCad_Relatorios_Personalizados"), [contexto]() -> std::unique_ptr<QDialog> {
        return platform::ui::makeWindow<TfrmCad_Relatorios_Personalizados>(contexto());
    });
    registra(QStringLiteral("TfrmCad_Scripts"), [contexto, liberaAdministrador]() -> std::unique_ptr<QDialog> {
        auto c = contexto();
        // Taken before `c` is moved from. The release callback keeps only this pointer, so the
        // service must outlive the window.
        platform::ui::DialogService* dialogs = &c.dialogs;
        auto w = platform::ui::makeWindow<TfrmCad_Scripts>(std::move(c));
        // Wrapping an empty function would give a callback that looks set but throws when called.
        if (liberaAdministrador)
            w->liberacao = [liberaAdministrador, dialogs] { return liberaAdministrador(*dialogs); };
        return w;
    });
    const QString papel = QString::fromLatin1(shell::kPapelConsulta);
    registra(QStringLiteral("TfrmRel_Personalizado"), [contexto, pastaPrograma, papel]() -> std::unique_ptr<QDialog> {
        auto c = contexto();
        // std::function needs a copyable callable and a unique_ptr is not one, hence the shared
        // holder. Copies of `abre` use the same connection, which goes away with the last of them.
        auto leitura = std::make_shared<std::unique_ptr<platform::db::Connection>>();
        platform::db::Connection* principal = &c.dmgeral.UniConnection1;
        AbreConsulta abre = [leitura, principal, pastaPrograma, papel]() -> platform::db::Connection& {
            // Connects at the first run and again after a loss, reading the password anew. A
            // reconnection destroys the old object, so callers must not keep the reference from
            // one run to the next.
            if (!*leitura || !(*leitura)->isConnected())
                *leitura = conectaConsulta(*principal, papel, senhaDaConsulta(pastaPrograma),
                                           QStringLiteral("Kiv relatorio personalizado"));
            return **leitura;
        };
        return platform::ui::makeWindow<TfrmRel_Personalizado>(std::move(c), std::move(abre));
    });
    // One interpreter for the whole run: names a script defines stay for the next.
    auto executor = std::make_shared<ExecutorPython>(ambienteDosScripts(pastaPrograma));
    registra(QStringLiteral("Tfrmpython"), [contexto, pastaPrograma, executor, liberaAdministrador]() -> std::unique_ptr<QDialog> {
        auto c = contexto();
        platform::db::Connection* principal = &c.dmgeral.UniConnection1;
        platform::ui::DialogService* dialogs = &c.dialogs;
        // Runs at each start of a script. The order matters: a missing password stops it first,
        // then the check of the login, and concedeConsulta is reached only when that check found
        // no difference.
        ConexaoDosScripts conexao = [principal, pastaPrograma]() {
            const QString senha = senhaDaConsulta(pastaPrograma, senhaScriptsGuardada);
            if (senha.isEmpty())
                throw platform::db::ConnectionError(
                    QStringLiteral("O acesso dos scripts ao banco não foi preparado nesta instalação (%1 no conf.ini).")
                        .arg(QString::fromLatin1(shell::kEntradaSenhaScripts)));
            // What the set-up made, checked at each run: a script may have changed its own login.
            if (const QString diferenca = shell::confereAcessoScripts(*principal); !diferenca.isEmpty())
                throw platform::db::ConnectionError(
                    QStringLiteral("O acesso dos scripts ao banco (%1) não está como a preparação o deixou: %2. "
                                   "Nenhum script roda até a preparação do banco ser feita de novo (scripts/run.sh).")
                        .arg(QString::fromLatin1(shell::kPapelScripts), diferenca));
            concedeConsulta(*principal, QString::fromLatin1(shell::kPapelScripts));
            // Everything but login and password follows the main connection, so scripts reach the
            // same database.
            return ConexaoScript {principal->server(), principal->port(), principal->database(),
                                  QString::fromLatin1(shell::kPapelScripts), senha, principal->sslRootCert()};
        };
        // Stays empty when no release was supplied; Tfrmpython tests for that before calling it.
        LiberacaoScripts liberacao;
        if (liberaAdministrador)
            liberacao = [liberaAdministrador, dialogs] { return liberaAdministrador(*dialogs); };
        return platform::ui::makeWindow<Tfrmpython>(std::move(c), std::move(conexao), executor, std::move(liberacao));
    });
}

} // namespace kiv::reports::personalizados::ui
