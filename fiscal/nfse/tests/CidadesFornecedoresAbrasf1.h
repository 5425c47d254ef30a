// The cities of the later ABRASF version 1 vendors (Thema, Tinus, ...), kept beside their own cases and
// listed in the table every version 1 city goes through.
#pragma once

#include "fiscal/nfse/tests/CidadesTeste.h"

namespace kiv::fiscal::nfse::teste {

const Cidade& cidadeThema();
const Cidade& cidadeTinus100();
const Cidade& cidadeTinus101();
const Cidade& cidadeTinus102();
const Cidade& cidadeTinus203();
const Cidade& cidadeSpeedGov();
const Cidade& cidadePublica();

} // namespace kiv::fiscal::nfse::teste
