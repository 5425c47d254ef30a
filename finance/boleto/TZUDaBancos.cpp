// Which layout each collection type creates. A bank joins by adding its factory here.

#include "TZUDaBanco.h"

namespace kiv::finance {

namespace {

std::unique_ptr<TZUDaBancoClass> neutro(TZUDaBanco* banco)
{
    return std::make_unique<TZUDaBancoClass>(banco);
}

struct Entrada {
    TZUDaTipoCobranca tipo;
    FabricaLayout fabrica;
};

const Entrada kLayouts[] = {
    {TZUDaTipoCobranca::cobNenhum, &neutro},
};

} // namespace

FabricaLayout FabricaDoLayout(TZUDaTipoCobranca tipo)
{
    for (const Entrada& e : kLayouts)
        if (e.tipo == tipo)
            return e.fabrica;
    return nullptr;
}

} // namespace kiv::finance
