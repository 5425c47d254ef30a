// The library's 64 entry points in their binding order.
#pragma once

#include "payments/tef/paykit/DPOSDRV.h"

#include <QLibrary>

#include <array>

namespace kiv::payments::tef::paykit {

// Each name is written once, and the enum and the name table below are both expanded from this
// list, so they cannot drift apart. Position is the index: TransacaoCheque is 0,
// TransacaoCartaoCredito is 1. Inserting a name in the middle shifts the later indexes in both
// alike.
#define KIV_PAYKIT_ENTRADAS(X)                                                                                   \
    X(TransacaoCheque) X(TransacaoCartaoCredito) X(TransacaoCartaoDebito) X(TransacaoCartaoVoucher)              \
    X(TransacaoCartaoFrota) X(TransacaoQRCode) X(TransacaoCancelamentoPagamento)                                 \
    X(TransacaoPreAutorizacaoCartaoCredito) X(TransacaoConsultaParcelas) X(TransacaoResumoVendas)                \
    X(TransacaoReimpressaoCupom) X(ConfirmaCartao) X(DesfazCartao) X(FinalizaTransacao) X(ConsultaTransacao)     \
    X(VersaoDPOS) X(InicializaDPOS) X(FinalizaDPOS) X(IdentificacaoAutomacaoComercial)                          \
    X(ConfiguraModoDesfazimento) X(DefineParametroTransacao) X(ConfiguraCNPJEstabelecimento)                     \
    X(ConfiguraEmpresaLojaPDV) X(ConfiguraComunicacaoDTEF) X(BuscaCertificado) X(TransacaoEspecial)              \
    X(LeIdentificacaoPinPad) X(TransacaoFuncoesAdministrativas) X(TransacaoCartaoCreditoCompleta)               \
    X(TransacaoCartaoDebitoCompleta) X(TransacaoCartaoVoucherCompleta) X(TransacaoManualPOSCompleta)             \
    X(ObtemLogTransacaoJson) X(ForcaAtualizacaoTabelasPinpad) X(ExibeImagemPinPadPayKit)                          \
    X(ApagaImagemPinPadPayKit) X(ObtemDadosEmpresaLojaTEF) X(RegPDVDisplayTerminal) X(RegPDVDisplayErro)         \
    X(RegPDVMensagem) X(RegPDVBeep) X(RegPDVSolicitaConfirmacao) X(RegPDVEntraCartao)                            \
    X(RegPDVEntraDataValidade) X(RegPDVEntraData) X(RegPDVEntraCodigoSeguranca) X(RegPDVSelecionaOpcao)          \
    X(RegPDVEntraValor) X(RegPDVEntraNumero) X(RegPDVOperacaoCancelada) X(RegPDVSetaOperacaoCancelada)            \
    X(RegPDVProcessaMensagens) X(RegPDVEntraString) X(RegPDVConsultaAVS) X(RegPDVMensagemAdicional)              \
    X(RegPDVImagemAdicional) X(RegPDVEntraCodigoBarras) X(RegPDVEntraCodigoBarrasLido) X(RegPDVMensagemAlerta)    \
    X(RegPDVPreviewComprovante) X(RegPDVSelecionaPlanos) X(RegPDVSelecionaPlanosEx) X(RegPDVEntraValorEspecial)  \
    X(RegPDVComandos)

// Total follows the expanded names without a value of its own, so it equals their count and can
// size the pointer array.
enum class PK : int {
#define KIV_PK_ENUM(n) n,
    KIV_PAYKIT_ENTRADAS(KIV_PK_ENUM)
#undef KIV_PK_ENUM
    Total
};

// Indexed like PK: kNomesEntradas[5] is "TransacaoQRCode". The strings are the list's own
// spelling, so renaming an entry there changes its string too.
inline constexpr const char* kNomesEntradas[] = {
#define KIV_PK_NOME(n) #n,
    KIV_PAYKIT_ENTRADAS(KIV_PK_NOME)
#undef KIV_PK_NOME
};
// Stops the build when a name is added or dropped without this count being revised.
static_assert(static_cast<int>(PK::Total) == 64);

struct PayKitLib {
    // The braces set the slots to null, so an unbound entry can be told from a bound one.
    std::array<QFunctionPointer, static_cast<std::size_t>(PK::Total)> f{};
    template <class T>
    [[nodiscard]] T get(PK e) const
    {
        // The cast is unchecked: T must be the pointer type that matches entry e, since calling
        // through a different one is undefined behaviour. A null slot comes back as null.
        return reinterpret_cast<T>(f[static_cast<std::size_t>(e)]);
    }
};

} // namespace kiv::payments::tef::paykit
