/*
 * Fills a registry that maps window class names to factories, so a window can be opened by its
 * name. Registration builds no window: each entry is a closure that asks `contexto` for a context
 * and passes it to `makeWindow` when the factory is called. Most windows take just that context
 * and go through the small template helper; the customer register also receives `servicos`.
 */
#include "registers/clientes/ui/JanelasClientes.h"

#include "platform/ui/TypedWindow.h"
#include "registers/clientes/ui/TfrmCad_Clientes_Autorizados.h"
#include "registers/clientes/ui/TfrmCad_Clientes_Contatos.h"
#include "registers/clientes/ui/TfrmCad_Clientes_Credito_Compra.h"
#include "registers/clientes/ui/TfrmCad_Clientes_Entrega.h"
#include "registers/clientes/ui/TfrmCad_Status_Cliente.h"
#include "registers/clientes/ui/TfrmConsulta_PedidosClientes.h"
#include "registers/clientes/ui/TfrmHistorico_Clientes_Credito.h"
#include "registers/clientes/ui/TfrmLimite_Credito.h"
#include "registers/clientes/ui/TfrmNovo_Anexo.h"

namespace kiv::registers::clientes::ui {

namespace {

// Needs a `Janela` that can be built from a context alone. The closure holds its own copy of
// `contexto`, so the factory stays usable after the registration call has returned.
template <class Janela>
void janela(const std::function<void(const QString&, std::function<std::unique_ptr<QDialog>()>)>& registra,
            const char* classe, const std::function<kiv::shell::ui::CadastroContext()>& contexto)
{
    registra(QString::fromLatin1(classe), [contexto] { return platform::ui::makeWindow<Janela>(contexto()); });
}

} // namespace

void registraJanelasClientes(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<kiv::shell::ui::CadastroContext()> contexto, ServicosClientes servicos)
{
    // Registered without the helper because its constructor takes `servicos` too. An empty
    // `servicos` is accepted: the window then supplies its own postal code search and date.
    registra(QStringLiteral("TfrmCad_Clientes"), [contexto, servicos] {
        return platform::ui::makeWindow<TfrmCad_Clientes>(contexto(), servicos);
    });
    // The string is the lookup key and the template argument the window built; the compiler does
    // not check that they agree.
    janela<TfrmCad_Status_Cliente>(registra, "TfrmCad_Status_Cliente", contexto);
    janela<TfrmCad_Clientes_Contatos>(registra, "TfrmCad_Clientes_Contatos", contexto);
    janela<TfrmCad_Clientes_Autorizados>(registra, "TfrmCad_Clientes_Autorizados", contexto);
    janela<TfrmCad_Clientes_Entrega>(registra, "TfrmCad_Clientes_Entrega", contexto);
    janela<TfrmCad_Clientes_Credito_Compra>(registra, "TfrmCad_Clientes_Credito_Compra", contexto);
    janela<TfrmConsulta_PedidosClientes>(registra, "TfrmConsulta_PedidosClientes", contexto);
    janela<TfrmHistorico_Clientes_Credito>(registra, "TfrmHistorico_Clientes_Credito", contexto);
    janela<TfrmLimite_Credito>(registra, "TfrmLimite_Credito", contexto);
    janela<TfrmNovo_Anexo>(registra, "TfrmNovo_Anexo", contexto);
}

} // namespace kiv::registers::clientes::ui
