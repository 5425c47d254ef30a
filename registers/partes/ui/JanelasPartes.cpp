/*
 * Pairs four window class names with factories that build the matching windows and hands the pairs
 * to a callback. One template makes the factories, so the callback sees a single function type
 * whatever the window class. The name string and the template argument are written separately and
 * have to agree.
 */
#include "registers/partes/ui/JanelasPartes.h"

#include "platform/ui/TypedWindow.h"
#include "registers/partes/ui/TfrmCad_Fornecedores.h"
#include "registers/partes/ui/TfrmCad_Representacoes.h"
#include "registers/partes/ui/TfrmCad_Transportadoras.h"
#include "registers/partes/ui/TfrmCad_Vendedores.h"

namespace kiv::registers::partes::ui {

namespace {

template <class Janela>
std::function<std::unique_ptr<QDialog>()> fabrica(const std::function<shell::ui::CadastroContext()>& contexto)
{
    // The context provider is captured by value because the factory may be kept after
    // registration: a reference would point to the parameter of registraJanelasPartes, gone once
    // that function returns.
    return [contexto]() -> std::unique_ptr<QDialog> { return platform::ui::makeWindow<Janela>(contexto()); };
}

} // namespace

void registraJanelasPartes(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<kiv::shell::ui::CadastroContext()> contexto)
{
    registra(QStringLiteral("TfrmCad_Representacoes"), fabrica<TfrmCad_Representacoes>(contexto));
    registra(QStringLiteral("TfrmCad_Fornecedores"), fabrica<TfrmCad_Fornecedores>(contexto));
    registra(QStringLiteral("TfrmCad_Vendedores"), fabrica<TfrmCad_Vendedores>(contexto));
    registra(QStringLiteral("TfrmCad_Transportadoras"), fabrica<TfrmCad_Transportadoras>(contexto));
}

} // namespace kiv::registers::partes::ui
