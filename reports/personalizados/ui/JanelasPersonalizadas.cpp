#include "reports/personalizados/ui/JanelasPersonalizadas.h"

#include "platform/db/DbError.h"
#include "platform/ui/TypedWindow.h"
#include "reports/personalizados/ConsultaPersonalizada.h"
#include "reports/personalizados/ui/CadastrosPersonalizados.h"
#include "reports/personalizados/ui/TfrmRel_Personalizado.h"
#include "reports/personalizados/ui/Tfrmpython.h"
#include "shell/PapelPrograma.h"
#include "shell/Tdmgeral.h"

namespace kiv::reports::personalizados::ui {

namespace {

QString senhaDaConsulta(const QString& pasta)
{
    try {
        return senhaConsultaGuardada(pasta);
    } catch (const platform::db::DbError&) {
        throw;
    } catch (const std::exception& e) {
        throw platform::db::ConnectionError(QString::fromUtf8(e.what()));
    }
}

} // namespace

void registraJanelasPersonalizadas(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<shell::ui::CadastroContext()> contexto, const QString& pastaPrograma)
{
    registra(QStringLiteral("TfrmCad_Campo_Personalizado"), [contexto]() -> std::unique_ptr<QDialog> {
        return platform::ui::makeWindow<TfrmCad_Campo_Personalizado>(contexto());
    });
    registra(QStringLiteral("TfrmCad_Relatorios_Personalizados"), [contexto]() -> std::unique_ptr<QDialog> {
        return platform::ui::makeWindow<TfrmCad_Relatorios_Personalizados>(contexto());
    });
    registra(QStringLiteral("TfrmCad_Scripts"), [contexto]() -> std::unique_ptr<QDialog> {
        return platform::ui::makeWindow<TfrmCad_Scripts>(contexto());
    });
    const QString papel = QString::fromLatin1(shell::kPapelConsulta);
    registra(QStringLiteral("TfrmRel_Personalizado"), [contexto, pastaPrograma, papel]() -> std::unique_ptr<QDialog> {
        auto c = contexto();
        auto leitura = std::make_shared<std::unique_ptr<platform::db::Connection>>();
        platform::db::Connection* principal = &c.dmgeral.UniConnection1;
        AbreConsulta abre = [leitura, principal, pastaPrograma, papel]() -> platform::db::Connection& {
            if (!*leitura || !(*leitura)->isConnected())
                *leitura = conectaConsulta(*principal, papel, senhaDaConsulta(pastaPrograma),
                                           QStringLiteral("Kiv relatorio personalizado"));
            return **leitura;
        };
        return platform::ui::makeWindow<TfrmRel_Personalizado>(std::move(c), std::move(abre));
    });
    // One interpreter for the whole run: names a script defines stay for the next.
    auto executor = std::make_shared<ExecutorPython>();
    registra(QStringLiteral("Tfrmpython"), [contexto, pastaPrograma, papel, executor]() -> std::unique_ptr<QDialog> {
        auto c = contexto();
        platform::db::Connection* principal = &c.dmgeral.UniConnection1;
        ConexaoDosScripts conexao = [principal, pastaPrograma, papel]() {
            const QString senha = senhaDaConsulta(pastaPrograma);
            if (senha.isEmpty())
                throw platform::db::ConnectionError(
                    QStringLiteral("O acesso somente de leitura ao banco não foi preparado nesta instalação (%1 no conf.ini).")
                        .arg(QString::fromLatin1(shell::kEntradaSenhaConsulta)));
            concedeConsulta(*principal, papel);
            return ConexaoScript {principal->server(), principal->port(), principal->database(), papel, senha};
        };
        return platform::ui::makeWindow<Tfrmpython>(std::move(c), std::move(conexao), executor);
    });
}

} // namespace kiv::reports::personalizados::ui
