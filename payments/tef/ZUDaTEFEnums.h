// The enumerations every TEF client shares; their order is stored and compared.
#pragma once

#include <QString>

namespace kiv::payments::tef {

enum class TZUDaTEFTipoCartao {
    teftcNaoDefinido, teftcCredito, teftcDebito, teftcVoucher, teftcFrota, teftcPrivateLabel, teftcOutros
};

enum class TZUDaTEFModalidadePagamento {
    tefmpNaoDefinido, tefmpCartao, tefmpDinheiro, tefmpCheque, tefmpCarteiraVirtual
};

enum class TZUDaTEFModalidadeFinanciamento {
    tefmfNaoDefinido, tefmfAVista, tefmfParceladoEmissor, tefmfParceladoEstabelecimento, tefmfPredatado,
    tefmfCreditoEmissor
};

enum class TZUDaTEFStatusTransacao {
    tefstsSucessoAutomatico, tefstsSucessoManual, tefstsErroImpressao, tefstsErroDispesador,
    tefstsErroEnergia, tefstsErroDiverso
};

enum class TZUDaTEFOperacao {
    tefopNenhuma, tefopPagamento, tefopAdministrativo, tefopTesteComunicacao, tefopVersao, tefopFechamento,
    tefopCancelamento, tefopReimpressao, tefopPrePago, tefopPreAutorizacao, tefopConsultaSaldo,
    tefopConsultaCheque, tefopPagamentoConta, tefopRelatResumido, tefopRelatSintetico, tefopRelatDetalhado
};

enum class TZUDaTEFTratamentoTransacaoPendente { tefpenConfirmar, tefpenEstornar, tefpenPerguntar };

enum class TZUDaTEFTratamentoTransacaoInicializacao {
    tefopiNenhum, tefopiProcessarPendentes, tefopiCancelarOuEstornar
};

enum class TZUDaTEFRespParceladoPor { parcNenhum, parcADM, parcLoja };

enum class TZUDaTEFRespTipoOperacao { opOutras, opAvista, opParcelado, opPreDatado };

// The first two statuses confirm a transaction; every other one undoes it.
[[nodiscard]] constexpr bool statusConfirma(TZUDaTEFStatusTransacao s)
{
    return s == TZUDaTEFStatusTransacao::tefstsSucessoAutomatico
        || s == TZUDaTEFStatusTransacao::tefstsSucessoManual;
}

// The status's own name, as the log lines show it.
[[nodiscard]] QString nomeStatus(TZUDaTEFStatusTransacao s);

} // namespace kiv::payments::tef

namespace kiv::payments::tef {

// The value's own name, as the log lines show it (tefmpCartao, tefmfAVista, teftcCredito...).
[[nodiscard]] QString nomeEnum(TZUDaTEFModalidadePagamento v);
[[nodiscard]] QString nomeEnum(TZUDaTEFModalidadeFinanciamento v);
[[nodiscard]] QString nomeEnum(TZUDaTEFTipoCartao v);
[[nodiscard]] QString nomeEnum(TZUDaTEFOperacao v);

} // namespace kiv::payments::tef
