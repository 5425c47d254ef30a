/*
 * Opens the test database, its login and access data, lets the caller add rows, and only then
 * registers the windows, so registration finds those rows. Exceptions reaching the unhandled-error
 * handler are gathered in `erros` until the destructor removes that handler, whose lambda holds
 * `this`.
 */
#include "app/tests/ProgramaTeste.h"

#include "platform/ui/UnhandledError.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"
#include "shell/uPermissoes.h"

namespace kiv::programa::testing {

ProgramaTeste::ProgramaTeste(const QString& nomeBanco, const std::function<void(shell::testing::BancoTeste&)>& prepara)
    : banco(nomeBanco), protector(banco.dir.path() + QLatin1Char('/'))
{
    banco.usuarioComTodosOsAcessos();
    banco.abreLogin();
    banco.abreAcessos();
    banco.dm->DMExtra->qryProgramas.open();
    if (prepara)
        prepara(banco);
    // The permission lambda keeps this reference, so `banco` must outlive `contexto`.
    auto& dm = *banco.dm->dmgeral;
    contexto = std::make_unique<ContextoJanelas>(ContextoJanelas {
        *banco.dm, dialogs, protector, banco.dir.path() + QLatin1Char('/'), banco.dir.path(),
        [&dm](const QString& codigo, const QString& coluna) { return shell::tem_permissao(dm.qryPermissao, codigo, coluna); },
        {}, {}, {}, {}, {}});
    aposLogin = registraJanelasPrograma(janelas, *contexto);
    platform::ui::setUnhandledErrorHandler([this](QObject*, const std::exception& e) { erros << QString::fromUtf8(e.what()); });
}

ProgramaTeste::~ProgramaTeste()
{
    platform::ui::setUnhandledErrorHandler({});
}

} // namespace kiv::programa::testing
