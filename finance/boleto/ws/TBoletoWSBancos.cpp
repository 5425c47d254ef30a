// The bank clients of the dispatcher, in the order they are tried: a bank type with a version
// test comes before the same type's row for any other version. A bank type with no row gets the
// base writer and reader, which raise their not-implemented errors.
#include "TBoletoW_Asaas.h"
#include "TBoletoW_BTGPactual.h"
#include "TBoletoW_BancoBrasil.h"
#include "TBoletoW_BancoBrasil_API.h"
#include "TBoletoW_Banrisul.h"
#include "TBoletoW_Bradesco.h"
#include "TBoletoW_C6.h"
#include "TBoletoW_Caixa.h"
#include "TBoletoW_Cora.h"
#include "TBoletoW_Credisis.h"
#include "TBoletoW_Cresol.h"
#include "TBoletoW_Inter_API.h"
#include "TBoletoW_Itau_API.h"
#include "TBoletoW_Kobana.h"
#include "TBoletoW_PenseBank_API.h"
#include "TBoletoW_Safra.h"
#include "TBoletoW_Santander.h"
#include "TBoletoW_Santander_API.h"
#include "TBoletoW_Sicoob.h"
#include "TBoletoW_Sicoob_V3.h"
#include "TBoletoW_Sicredi_APIECOMM.h"
#include "TBoletoW_Sicredi_APIV2.h"

namespace kiv::finance::boleto {

namespace {

using T = TZUDaTipoCobranca;

// The version chosen as "V<n>" or by its number.
template <int N>
bool versao(const QString& texto, int numero)
{
    return texto == QLatin1Char('V') + QString::number(N) || numero == N;
}
constexpr auto v1 = versao<1>;
constexpr auto v2 = versao<2>;
constexpr auto v3 = versao<3>;
bool naoV1(const QString& texto, int numero) { return !v1(texto, numero); }

} // namespace

const QList<TBoletoWSBanco>& BancosBoletoWS()
{
    static const QList<TBoletoWSBanco> bancos{
        LinhaBoletoWS<TBoletoW_BancoBrasil_API, TRetornoEnvio_BancoBrasil_API>(T::cobBancoDoBrasilAPI),
        // The program keeps its Banco do Brasil accounts on the plain type and sends only those
        // whose boletos are API ones.
        LinhaBoletoWS<TBoletoW_BancoBrasil_API, TRetornoEnvio_BancoBrasil_API>(T::cobBancoDoBrasil),
        LinhaBoletoWS<TBoletoW_Caixa, TRetornoEnvio_Caixa>(T::cobCaixaEconomica),
        // Version V1 is the REST client, further down.
        LinhaBoletoWS<TBoletoW_Santander, TRetornoEnvio_Santander>(T::cobSantander, naoV1),
        LinhaBoletoWS<TBoletoW_Credisis, TRetornoEnvio_Credisis>(T::cobCrediSIS),
        LinhaBoletoWS<TBoletoW_BancoBrasil, TRetornoEnvio_BancoBrasil>(T::cobBancoDoBrasilWS),
        LinhaBoletoWS<TBoletoW_Sicredi_APIV2, TRetornoEnvio_Sicredi_APIV2>(T::cobSicred, v2),
        LinhaBoletoWS<TBoletoW_Sicredi_APIECOMM, TRetornoEnvio_Sicredi_APIECOMM>(T::cobSicred),
        LinhaBoletoWS<TBoletoW_Banrisul, TRetornoEnvio_Banrisul>(T::cobBanrisul),
        LinhaBoletoWS<TBoletoW_Sicoob_V3, TRetornoEnvio_Sicoob_V3>(T::cobBancoob, v3),
        LinhaBoletoWS<TBoletoW_Sicoob, TRetornoEnvio_Sicoob>(T::cobBancoob),
        LinhaBoletoWS<TBoletoW_Sicoob_V3, TRetornoEnvio_Sicoob_V3>(T::cobBancoSicoob, v3),
        LinhaBoletoWS<TBoletoW_Sicoob, TRetornoEnvio_Sicoob>(T::cobBancoSicoob),
        LinhaBoletoWS<TBoletoW_Asaas, TRetornoEnvio_Asaas>(T::cobBancoAsaas),
        LinhaBoletoWS<TBoletoW_Itau_API, TRetornoEnvio_Itau_API>(T::cobItau, VersaoItauAPI),
        LinhaBoletoWS<TBoletoW_Itau_VersaoAntiga, TRetornoEnvioClass>(T::cobItau),
        LinhaBoletoWS<TBoletoW_Bradesco, TRetornoEnvio_Bradesco>(T::cobBradesco),
        LinhaBoletoWS<TBoletoW_Safra, TRetornoEnvio_Safra>(T::cobBancoSafra),
        LinhaBoletoWS<TBoletoW_Cresol, TRetornoEnvio_Cresol>(T::cobBancoCresol),
        LinhaBoletoWS<TBoletoW_Cora, TRetornoEnvio_Cora>(T::cobBancoCora),
        LinhaBoletoWS<TBoletoW_BTGPactual, TRetornoEnvio_BTGPactual>(T::cobBTGPactual),
        LinhaBoletoWS<TBoletoW_C6, TRetornoEnvio_C6>(T::cobBancoC6),
        LinhaBoletoWS<TBoletoW_PenseBank_API, TRetornoEnvio_PenseBank_API>(T::cobPenseBankAPI),
        LinhaBoletoWS<TBoletoW_Inter_API, TRetornoEnvio_Inter_API>(T::cobBancoInter),
        LinhaBoletoWS<TBoletoW_Santander_API, TRetornoEnvio_Santander_API>(T::cobSantander, v1),
    };
    return bancos;
}

const TBoletoWSBanco* IntegradoraBoletoWS(TZUDaIntegradoraBoleto AIntegradora)
{
    static const TBoletoWSBanco kobana = LinhaBoletoWS<TBoletoW_Kobana, TRetornoEnvio_Kobana>(TZUDaTipoCobranca::cobNenhum);
    return AIntegradora == TZUDaIntegradoraBoleto::tibKobana ? &kobana : nullptr;
}

} // namespace kiv::finance::boleto
