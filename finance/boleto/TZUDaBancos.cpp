// Which layout each collection type creates, and the banks an account can be given. A bank
// joins by its lines here; nothing registers itself.

#include "TZUDaBanco.h"
#include "TZUDaBancoBrasil.h"
#include "TZUDaBancoPenseBank.h"
#include "TZUDaBancoSicredi.h"
#include "TZUDaBanrisul.h"
#include "banks/TZUDaBancoBS2.h"
#include "banks/TZUDaBancoBTG.h"
#include "banks/TZUDaBancoBradesco.h"
#include "banks/TZUDaBancoCresol.h"
#include "banks/TZUDaBancoDaycoval.h"
#include "banks/TZUDaBancoInter.h"
#include "banks/TZUDaBancoItau.h"
#include "banks/TZUDaBancoMoneyPlus.h"
#include "banks/TZUDaBancoSantander.h"
#include "banks/TZUDaBancoSicoob.h"
#include "banks/TZUDaBancoSulcredi.h"
#include "banks/TZUDaBancoVortx.h"
#include "fiscal/base/DFeTexto.h"

namespace kiv::finance::boleto {

namespace {

template <typename Layout>
std::unique_ptr<TZUDaBancoClass> criar(TZUDaBanco* banco)
{
    return std::make_unique<Layout>(banco);
}

struct Entrada {
    TZUDaTipoCobranca tipo;
    FabricaLayout fabrica;
};

using T = TZUDaTipoCobranca;

const Entrada kLayouts[] = {
    {T::cobNenhum, &criar<TZUDaBancoClass>},
    {T::cobBancoDoBrasil, &criar<TZUDaBancoBrasil>},
    {T::cobBancoDoBrasilAPI, &criar<TZUDaBancoBrasil>},
    {T::cobBancoDoBrasilWS, &criar<TZUDaBancoBrasil>},
    {T::cobPenseBankAPI, &criar<TZUDaBancoPenseBank>},
    {T::cobSicred, &criar<TZUDaBancoSicredi>},
    {T::cobBanrisul, &criar<TZUDaBanrisul>},
    {T::cobBradesco, &criar<TZUDaBancoBradesco>},
    {T::cobItau, &criar<TZUDaBancoItau>},
    {T::cobSantander, &criar<TZUDaBancoSantander>},
    {T::cobBancoob, &criar<TZUDaBancoSicoob>},
    {T::cobBancoSicoob, &criar<TZUDaBancoSicoob>},
    {T::cobDaycoval, &criar<TZUDaBancoDaycoval>},
    {T::cobBancoInter, &criar<TZUDaBancoInter>},
    {T::cobBS2, &criar<TZUDaBancoBS2>},
    {T::cobBancoVortx, &criar<TZUDaBancoVortx>},
    {T::cobMoneyPlus, &criar<TZUDaBancoBradescoMoneyPlus>},
    {T::cobBTGPactual, &criar<TZUDaBancoBTGPactual>},
    {T::cobBancoSulcredi, &criar<TZUDaBancoSulcredi>},
    {T::cobBancoCresol, &criar<TZUDaBancoCresol>},
};

constexpr BancoSelecionavel kSelecionaveis[] = {
    {"BANCO DO BRASIL", T::cobBancoDoBrasil, 1},
    {"BANRISUL", T::cobBanrisul, 41},
    {"BRADESCO", T::cobBradesco, 237},
    {"BS2", T::cobBS2, 218},
    {"BTG PACTUAL", T::cobBTGPactual, 208},
    {"CRESOL", T::cobBancoCresol, 133},
    {"DAYCOVAL", T::cobDaycoval, 707},
    {"INTER", T::cobBancoInter, 77},
    {"ITAU", T::cobItau, 341},
    {"MONEY PLUS", T::cobMoneyPlus, 274},
    {"SANTANDER", T::cobSantander, 33},
    {"SICOOB", T::cobBancoob, 756},
    {"SICREDI", T::cobSicred, 748},
    {"SULCREDI", T::cobBancoSulcredi, 322},
    {"VORTX", T::cobBancoVortx, 310},
};

} // namespace

FabricaLayout FabricaDoLayout(TZUDaTipoCobranca tipo)
{
    for (const Entrada& e : kLayouts)
        if (e.tipo == tipo)
            return e.fabrica;
    return nullptr;
}

std::span<const BancoSelecionavel> BancosSelecionaveis() { return kSelecionaveis; }

TZUDaTipoCobranca TipoCobrancaDoNome(const QString& nome)
{
    // "Itaú" and "ITAU" are the same bank to whoever types it.
    const QString chave = fiscal::RemoverAcentos(nome).trimmed().toUpper();
    for (const BancoSelecionavel& b : kSelecionaveis)
        if (chave == QLatin1String(b.nome))
            return b.tipo;
    return T::cobNenhum;
}

} // namespace kiv::finance::boleto
