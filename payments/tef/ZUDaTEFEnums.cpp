#include "payments/tef/ZUDaTEFEnums.h"

namespace kiv::tef {

QString nomeStatus(TZUDaTEFStatusTransacao s)
{
    switch (s) {
    case TZUDaTEFStatusTransacao::tefstsSucessoAutomatico: return QStringLiteral("tefstsSucessoAutomatico");
    case TZUDaTEFStatusTransacao::tefstsSucessoManual: return QStringLiteral("tefstsSucessoManual");
    case TZUDaTEFStatusTransacao::tefstsErroImpressao: return QStringLiteral("tefstsErroImpressao");
    case TZUDaTEFStatusTransacao::tefstsErroDispesador: return QStringLiteral("tefstsErroDispesador");
    case TZUDaTEFStatusTransacao::tefstsErroEnergia: return QStringLiteral("tefstsErroEnergia");
    case TZUDaTEFStatusTransacao::tefstsErroDiverso: return QStringLiteral("tefstsErroDiverso");
    }
    return {};
}

} // namespace kiv::tef
