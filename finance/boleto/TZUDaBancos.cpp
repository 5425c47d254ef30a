// Which layout each collection type creates. A bank joins by adding its factory here.

#include "TZUDaBanco.h"
#include "TZUDaBancoBrasil.h"
#include "TZUDaBancoPenseBank.h"
#include "TZUDaBancoSicredi.h"
#include "TZUDaBanrisul.h"

namespace kiv::finance::boleto {

namespace {

std::unique_ptr<TZUDaBancoClass> neutro(TZUDaBanco* banco)
{
    return std::make_unique<TZUDaBancoClass>(banco);
}

std::unique_ptr<TZUDaBancoClass> bancoBrasil(TZUDaBanco* banco)
{
    return std::make_unique<TZUDaBancoBrasil>(banco);
}

std::unique_ptr<TZUDaBancoClass> penseBank(TZUDaBanco* banco)
{
    return std::make_unique<TZUDaBancoPenseBank>(banco);
}

std::unique_ptr<TZUDaBancoClass> sicredi(TZUDaBanco* banco)
{
    return std::make_unique<TZUDaBancoSicredi>(banco);
}

std::unique_ptr<TZUDaBancoClass> banrisul(TZUDaBanco* banco)
{
    return std::make_unique<TZUDaBanrisul>(banco);
}

struct Entrada {
    TZUDaTipoCobranca tipo;
    FabricaLayout fabrica;
};

const Entrada kLayouts[] = {
    {TZUDaTipoCobranca::cobNenhum, &neutro},
    {TZUDaTipoCobranca::cobBancoDoBrasil, &bancoBrasil},
    {TZUDaTipoCobranca::cobBancoDoBrasilAPI, &bancoBrasil},
    {TZUDaTipoCobranca::cobBancoDoBrasilWS, &bancoBrasil},
    {TZUDaTipoCobranca::cobPenseBankAPI, &penseBank},
    {TZUDaTipoCobranca::cobSicred, &sicredi},
    {TZUDaTipoCobranca::cobBanrisul, &banrisul},
};

} // namespace

FabricaLayout FabricaDoLayout(TZUDaTipoCobranca tipo)
{
    for (const Entrada& e : kLayouts)
        if (e.tipo == tipo)
            return e.fabrica;
    return nullptr;
}

} // namespace kiv::finance::boleto
