/*
 * Sets up ABRASF version 2 for GestaoISS, changing the base only where this service differs. The
 * provider fixes the version, the signed messages and the header, then creates the writer, the
 * reader and the SOAP client. The client shares the common ABRASF 2 operation table and differs by
 * the call format built in forma(). The writer adjusts its settings to the note in hand and
 * extends the declaration group; the reader is the base one unchanged.
 */
#include "fiscal/nfse/providers/gestaoiss/TZUDaNFSeProviderGestaoISS.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

namespace {

// Runs while the client's base is still being constructed, so it works from the owner alone, which
// must already have its provider. The action prefix is the service namespace plus a slash.
FormaChamada forma(TZUDaNFSeX* o)
{
    FormaChamada f;
    f.prefixo = QStringLiteral("nfse");
    f.uri = NamespaceDoServico(*o->Provider(), QString::fromLatin1(kServicoAbrasf));
    f.acao = f.uri + QLatin1Char('/');
    return f;
}

} // namespace

class TZUDaNFSeXWebserviceGestaoISS202 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceGestaoISS202(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(forma(o), kOperacoesAbrasf2, o, m, url, metodo)
    {
    }
};

class TNFSeW_GestaoISS202 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    // Run first thing of every writing: a Simples Nacional provider writes its rate always.
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
        NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
        NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 1;
        // Depends on the note being written; for other providers the base's value stands.
        if (FNFSe.OptanteSimplesNacional == TnfseSimNao::snSim)
            NrOcorrAliquota = 1;
    }
    XmlNode GerarInfDeclaracaoPrestacaoServico() override
    {
        XmlNode r = TNFSeW_ABRASFv2::GerarInfDeclaracaoPrestacaoServico();
        // Appended after the base has filled the declaration, so the group comes last among its
        // children.
        if (TemIBSCBS())
            r.appendChild(GerarIBSCBSDPS(FNFSe.IBSCBS));
        return r;
    }
};

class TNFSeR_GestaoISS202 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderGestaoISS202::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigAssinar& a = FConfigAssinar;
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.02");
    // Built once both versions hold 2.02, so anything the header takes from them is already the
    // final value.
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderGestaoISS202::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_GestaoISS202>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderGestaoISS202::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_GestaoISS202>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderGestaoISS202::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceGestaoISS202>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
