// The NF-e status query by key; the request messages every family shares are the base's.
#pragma once

#include "fiscal/base/DFeEnums.h"
#include "fiscal/base/DFeMensagens.h"

#include <QString>

namespace kiv::fiscal::nfe {

using fiscal::TConsReciDFe;
using fiscal::TConsStatServ;

class TConsSitNFe {
public:
    TZUDaTipoAmbiente tpAmb = TZUDaTipoAmbiente::taProducao;
    QString chNFe;
    QString Versao;
    [[nodiscard]] QString GerarXML() const;
    [[nodiscard]] QString ObterNomeArquivo() const;
};

} // namespace kiv::fiscal::nfe
