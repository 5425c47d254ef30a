#include "fiscal/nfse/providers/mitra/TZUDaNFSeProviderMitra.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

#include <array>

namespace kiv::fiscal::nfse {

namespace {

// The ten operations with their results one element deeper, under "return".
constexpr std::array<LinhaOperacaoWS, std::size(kOperacoesAbrasf2)> operacoes()
{
    std::array<LinhaOperacaoWS, std::size(kOperacoesAbrasf2)> r{};
    for (std::size_t i = 0; i < r.size(); ++i) {
        r[i] = kOperacoesAbrasf2[i];
        r[i].resposta = {"return", "outputXML", r[i].resposta[1]};
        if (r[i].operacao == OperacaoWS::ConsultarNFSePorFaixa)
            r[i].resposta[2] = "ConsultarNfsePorFaixaResposta";
    }
    return r;
}
constexpr auto kOperacoes = operacoes();

// Its schema namespace, as the municipality's table gives it (the ABRASF one when it gives none).
QString namespaceMitra(IZUDaNFSeXProvider& p)
{
    return DoAmbiente(p, &TWebserviceInfo::XMLNameSpace, QString::fromLatin1(TZUDaNFSeProviderABRASFv2::kNamespace));
}

FormaChamada forma(TZUDaNFSeX* o)
{
    FormaChamada f;
    f.prefixo = QStringLiteral("ns2");
    f.uri = namespaceMitra(*o->Provider());
    f.semAcao = true;
    return f;
}

} // namespace

class TZUDaNFSeXWebserviceMitra200 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceMitra200(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(forma(o), kOperacoes, o, m, url, metodo)
    {
    }
};

class TNFSeW_Mitra200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
};

class TNFSeR_Mitra200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderMitra200::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.UseCertificateHTTP = false;
    SetXmlNameSpace(namespaceMitra(*this));
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
    SetSchema(QStringLiteral("rps_importacao_manual.xsd"));
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderMitra200, TNFSeW_Mitra200, TNFSeR_Mitra200)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderMitra200::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceMitra200>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
