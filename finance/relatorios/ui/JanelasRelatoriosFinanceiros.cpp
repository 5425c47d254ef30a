/*
 * Registers a factory for each of eight financial report dialogs with a registry supplied by the
 * caller, keyed by class name. No window is built here: the registry keeps a callable, and running
 * it builds the dialog from a fresh context, the program folder and an optional loading window.
 * The context and loading providers are themselves functions, so their results are obtained when a
 * window is opened, not at registration.
 */
#include "finance/relatorios/ui/JanelasRelatoriosFinanceiros.h"

#include "finance/relatorios/ui/TfrmRel_Cobranca_Banco.h"
#include "finance/relatorios/ui/TfrmRel_Contas_Pagar.h"
#include "finance/relatorios/ui/TfrmRel_Contas_Receber.h"
#include "finance/relatorios/ui/TfrmRel_Contas_Receber_Atraso.h"
#include "finance/relatorios/ui/TfrmRel_Contas_Pagar_Atraso.h"
#include "finance/relatorios/ui/TfrmRel_Fluxo_Financeiro.h"
#include "finance/relatorios/ui/TfrmRel_Modalidades.h"
#include "finance/relatorios/ui/TfrmRelatorio_Resumo_Financeiro_das_Vendas.h"
#include "platform/ui/TypedWindow.h"

namespace kiv::finance::relatorios::ui {

namespace {
// T is the window class to build and classe the key it is registered under. The two are paired by
// hand at the call site, so a mismatch compiles and opens the wrong window.
template <class T>
void registraUma(const std::function<void(const QString&, std::function<std::unique_ptr<QDialog>()>)>& registra,
                 const QString& classe, const std::function<kiv::shell::ui::CadastroContext()>& contexto,
                 const QString& pasta, const std::function<kiv::shell::ui::TfrmLoading*()>& loading)
{
    // Captures are by value because the factory may run long after this call has returned. An
    // empty loading function is allowed and gives the window a null pointer, while contexto is
    // called unchecked and must hold a function.
    registra(classe, [contexto, pasta, loading] { return platform::ui::makeWindow<T>(contexto(), pasta, loading ? loading() : nullptr); });
}
} // namespace

void registraJanelasRelatoriosFinanceiros(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<kiv::shell::ui::CadastroContext()> contexto, QString pastaPrograma,
    std::function<kiv::shell::ui::TfrmLoading*()> loading)
{
    registraUma<TfrmRel_Fluxo_Financeiro>(registra, QStringLiteral("TfrmRel_Fluxo_Financeiro"), contexto, pastaPrograma, loading);
    registraUma<TfrmRel_Contas_Pagar_Atraso>(registra, QStringLiteral("TfrmRel_Contas_Pagar_Atraso"), contexto, pastaPrograma,
                                             loading);
    registraUma<TfrmRel_Contas_Receber>(registra, QStringLiteral("TfrmRel_Contas_Receber"), contexto, pastaPrograma, loading);
    registraUma<TfrmRel_Contas_Receber_Atraso>(registra, QStringLiteral("TfrmRel_Contas_Receber_Atraso"), contexto,
                                               pastaPrograma, loading);
    registraUma<TfrmRel_Contas_Pagar>(registra, QStringLiteral("TfrmRel_Contas_Pagar"), contexto, pastaPrograma, loading);
    registraUma<TfrmRel_Cobranca_Banco>(registra, QStringLiteral("TfrmRel_Cobranca_Banco"), contexto, pastaPrograma, loading);
    registraUma<TfrmRel_Modalidades>(registra, QStringLiteral("TfrmRel_Modalidades"), contexto, pastaPrograma, loading);
    registraUma<TfrmRelatorio_Resumo_Financeiro_das_Vendas>(
        registra, QStringLiteral("TfrmRelatorio_Resumo_Financeiro_das_Vendas"), contexto, pastaPrograma, loading);
}

} // namespace kiv::finance::relatorios::ui
