/*
 * Turns the shared TEF enumerations into their own names for the log. The status goes through a
 * switch, while the other four enumerations index a table of names by their numeric value. A value
 * outside its enumeration gives an empty text instead of an error.
 */
#include "payments/tef/ZUDaTEFEnums.h"

namespace kiv::payments::tef {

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
    // Reached only by a number cast to the type from outside its values. With no default branch
    // above, a compiler that warns about unhandled enumerators can point at a new status left out.
    return {};
}

} // namespace kiv::payments::tef

namespace kiv::payments::tef {

namespace {

// N comes from the table itself, so the bound follows its length: with five names, index 4 is the
// last one valid and 5 gives an empty text.
template <std::size_t N>
QString nomeDe(const char* const (&nomes)[N], int i)
{
    return i >= 0 && static_cast<std::size_t>(i) < N ? QString::fromLatin1(nomes[i]) : QString();
}

} // namespace

QString nomeEnum(TZUDaTEFModalidadePagamento v)
{
    // Names stand in the order of the enumeration, and nothing checks that at build time:
    // tefmpCartao is 1 and reads n[1].
    static const char* const n[] = {"tefmpNaoDefinido", "tefmpCartao", "tefmpDinheiro", "tefmpCheque",
                                    "tefmpCarteiraVirtual"};
    return nomeDe(n, static_cast<int>(v));
}

QString nomeEnum(TZUDaTEFModalidadeFinanciamento v)
{
    static const char* const n[] = {"tefmfNaoDefinido", "tefmfAVista", "tefmfParceladoEmissor",
                                    "tefmfParceladoEstabelecimento", "tefmfPredatado", "tefmfCreditoEmissor"};
    return nomeDe(n, static_cast<int>(v));
}

QString nomeEnum(TZUDaTEFTipoCartao v)
{
    static const char* const n[] = {"teftcNaoDefinido", "teftcCredito", "teftcDebito", "teftcVoucher",
                                    "teftcFrota", "teftcPrivateLabel", "teftcOutros"};
    return nomeDe(n, static_cast<int>(v));
}

QString nomeEnum(TZUDaTEFOperacao v)
{
    // Sixteen names for values 0 to 15; an operation inserted in the middle of the enumeration
    // must be inserted at the same place here.
    static const char* const n[] = {"tefopNenhuma", "tefopPagamento", "tefopAdministrativo",
                                    "tefopTesteComunicacao", "tefopVersao", "tefopFechamento",
                                    "tefopCancelamento", "tefopReimpressao", "tefopPrePago",
                                    "tefopPreAutorizacao", "tefopConsultaSaldo", "tefopConsultaCheque",
                                    "tefopPagamentoConta", "tefopRelatResumido", "tefopRelatSintetico",
                                    "tefopRelatDetalhado"};
    return nomeDe(n, static_cast<int>(v));
}

} // namespace kiv::payments::tef
