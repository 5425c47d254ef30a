/*
 * Registers a factory for each look-up window under its class name. The caller supplies both the
 * registering function and a source of contexts; nothing is built here, as a window comes into
 * being only when its factory is called.
 */
#include "registers/consultas/ui/JanelasConsultas.h"

#include "platform/ui/TypedWindow.h"
#include "registers/consultas/ui/TfrmCad_Rapido_Clientes.h"
#include "registers/consultas/ui/TfrmClientes_Contato.h"
#include "registers/consultas/ui/TfrmConsulta_Banco.h"
#include "registers/consultas/ui/TfrmConsulta_Clientes.h"
#include "registers/consultas/ui/TfrmConsulta_Marcas.h"
#include "registers/consultas/ui/TfrmConsulta_Representantes.h"
#include "registers/consultas/ui/TfrmConsulta_Transportadoras.h"
#include "registers/consultas/ui/TfrmConsulta_Vendedores.h"
#include "registers/consultas/ui/TfrmConsulta_fornecedor.h"
#include "registers/consultas/ui/TfrmFornecedores_Contato.h"

namespace kiv::registers::consultas::ui {

namespace {

// Binds a window type to its name. The lambda holds its own copy of contexto, so it stays usable
// after registration ends, and it calls it at creation time, giving each window the context
// current at that moment.
template <class T>
void uma(const std::function<void(const QString&, std::function<std::unique_ptr<QDialog>()>)>& registra,
         const char* classe, const std::function<shell::ui::CadastroContext()>& contexto)
{
    registra(QString::fromLatin1(classe), [contexto]() -> std::unique_ptr<QDialog> {
        return platform::ui::makeWindow<T>(contexto());
    });
}

} // namespace

void registraJanelasConsultas(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<shell::ui::CadastroContext()> contexto)
{
    // The compiler does not check that the string matches the template argument, and windows are
    // requested by string, so both must be changed together.
    uma<TfrmConsulta_Clientes>(registra, "TfrmConsulta_Clientes", contexto);
    uma<TfrmCad_Rapido_Clientes>(registra, "TfrmCad_Rapido_Clientes", contexto);
    uma<TfrmConsulta_Vendedores>(registra, "TfrmConsulta_Vendedores", contexto);
    uma<TfrmConsulta_Representantes>(registra, "TfrmConsulta_Representantes", contexto);
    uma<TfrmConsulta_Transportadoras>(registra, "TfrmConsulta_Transportadoras", contexto);
    // The lower-case f is part of the name; QString comparison is case-sensitive by default, so a
    // request must spell it the same way.
    uma<TfrmConsulta_fornecedor>(registra, "TfrmConsulta_fornecedor", contexto);
    uma<TfrmConsulta_Marcas>(registra, "TfrmConsulta_Marcas", contexto);
    uma<TfrmConsulta_Banco>(registra, "TfrmConsulta_Banco", contexto);
    uma<TfrmClientes_Contato>(registra, "TfrmClientes_Contato", contexto);
    uma<TfrmFornecedores_Contato>(registra, "TfrmFornecedores_Contato", contexto);
}

} // namespace kiv::registers::consultas::ui
