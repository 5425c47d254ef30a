/*
 * Runs the ABRASF 2 operations over the standard call, with the outer element of each answer named
 * by a parameter of the municipality instead of by the table. That one parameter is read twice:
 * when the client is constructed, for the call format, and again for each reply path. Configuracao
 * adds the batch signature and the line-break marker to the base setup.
 */
#include "fiscal/nfse/providers/sh3/TZUDaNFSeProviderSH3.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Limpo.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

namespace {

QString elementoDaResposta(IZUDaNFSeXProvider& p)
{
    // Trimmed, so a value made only of spaces counts as empty in the test below.
    return p.ConfigGeral().Params.ValorParametro(QStringLiteral("ResponseTag")).trimmed();
}

FormaChamada forma(IZUDaNFSeXProvider& p)
{
    FormaChamada f = FormaAbrasfPadrao(p);
    const QString elemento = elementoDaResposta(p);
    // With no name configured the list stays empty instead of holding one empty name.
    f.documentoInterno = elemento.isEmpty() ? QStringList() : QStringList{elemento};
    return f;
}

} // namespace

// The standard call; the answer under the municipality's element, then the response element.
class TZUDaNFSeXWebserviceSH3200 : public TZUDaNFSeXWebserviceAbrasf2Limpo<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceSH3200(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2Limpo("SH3200", forma(*o->Provider()), kOperacoesAbrasf2, o, m, url, metodo)
    {
    }

protected:
    QStringList Resposta(const LinhaOperacaoWS& l) override
    {
        // The municipality's name replaces the first step of the path and the row's second name is
        // kept, so each row used here needs at least two reply names.
        return {elementoDaResposta(*Componente().Provider()), QString::fromLatin1(l.resposta[1])};
    }
};

class TNFSeW_SH3200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        NrOcorrValorIss = NrOcorrAliquota = 1;
    }
};

class TNFSeR_SH3200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderSH3200::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.QuebradeLinha = QStringLiteral("&lt;br&gt");
    FConfigAssinar.LoteRps = true;
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderSH3200, TNFSeW_SH3200, TNFSeR_SH3200)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderSH3200::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceSH3200>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
