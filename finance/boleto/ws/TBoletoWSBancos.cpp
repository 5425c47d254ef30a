// The bank clients of the dispatcher, in the order they are tried: a bank type with a version
// test comes before the same type's row for any other version. A bank type with no row gets the
// base writer and reader, which raise their not-implemented errors.
#include "TBoletoW_BancoBrasil_API.h"
#include "TBoletoW_Caixa.h"
#include "TBoletoW_Inter_API.h"
#include "TBoletoW_Santander.h"
#include "TBoletoW_Santander_API.h"

namespace kiv::finance::boleto {

namespace {

using T = TZUDaTipoCobranca;

bool v1(const QString& texto, int numero) { return texto == QLatin1String("V1") || numero == 1; }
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
        // Version V1 is the REST client, not built here: it gets the bases.
        LinhaBoletoWS<TBoletoW_Santander, TRetornoEnvio_Santander>(T::cobSantander, naoV1),
        LinhaBoletoWS<TBoletoW_Inter_API, TRetornoEnvio_Inter_API>(T::cobBancoInter),
        LinhaBoletoWS<TBoletoW_Santander_API, TRetornoEnvio_Santander_API>(T::cobSantander, v1),
    };
    return bancos;
}

} // namespace kiv::finance::boleto
