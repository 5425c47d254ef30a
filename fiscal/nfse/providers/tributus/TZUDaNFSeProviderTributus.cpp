#include "fiscal/nfse/providers/tributus/TZUDaNFSeProviderTributus.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

#include <QUrl>

namespace kiv::fiscal::nfse {

namespace {

constexpr const char* kXmlDSig = "http://www.w3.org/2000/09/xmldsig#";
const QString kToken = QStringLiteral("?tokenAuth=");

FormaChamada forma(TZUDaNFSeX* o)
{
    FormaChamada f;
    f.prefixo = QStringLiteral("api");
    // the vendor's service namespace, as the municipality's table gives it
    f.uri = NamespaceDoServico(*o->Provider());
    f.acao = f.uri;
    f.forma = soap::Forma::CData;
    return f;
}

bool envia(OperacaoWS op)
{
    return op == OperacaoWS::Recepcionar || op == OperacaoWS::RecepcionarSincrono || op == OperacaoWS::GerarNFSe;
}

} // namespace

class TZUDaNFSeXWebserviceTributus204 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceTributus204(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(forma(o), kOperacoesAbrasf2, o, m, url, metodo)
    {
    }

protected:
    // The queries and the cancellation also declare the signature's namespace.
    QStringList Namespaces(const LinhaOperacaoWS& l) override
    {
        QStringList r = TZUDaNFSeXWebserviceAbrasf2::Namespaces(l);
        if (!envia(l.operacao))
            r << DeclaracaoNamespace(QStringLiteral("xd"), QString::fromLatin1(kXmlDSig));
        return r;
    }
    // The token is the town's credential: never shown.
    QString URLSemCredenciais() const override
    {
        const qsizetype p = FPURL.indexOf(kToken);
        return p < 0 ? FPURL : FPURL.left(p + kToken.size()) + QStringLiteral("****");
    }
};

class TNFSeW_Tributus204 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliq = TZUDaTipoCampo::tcDe2;
        NrOcorrCodigoPaisTomador = -1;
        TagTomador = QStringLiteral("TomadorServico");
        GerarIDRps = true;
    }
};

class TNFSeR_Tributus204 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderTributus204::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.Identificador = QStringLiteral("id");
    // the core refuses a call without the key before anything is sent
    FConfigGeral.Autenticacao.RequerChaveAutorizacao = true;
    TConfigAssinar& a = FConfigAssinar;
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.04");
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
    FConfigMsgDados.GerarPrestadorLoteRps = true;
}

// The operations and the action are the town's own namespace: without it nothing can be addressed, so
// nothing goes.
void TZUDaNFSeProviderTributus204::ChecarCredenciais(TNFSeWebserviceResponse& resposta)
{
    TZUDaNFSeProviderABRASFv2::ChecarCredenciais(resposta);
    if (NamespaceDoServico(*this).isEmpty())
        abrasf::erro(resposta, "X138",
                     QStringLiteral("O provedor %1 necessita que o NameSpace do serviço seja informado na tabela de municípios "
                                    "(%2NameSpace).")
                         .arg(Componente().Configuracoes().Geral().xProvedor(),
                              FConfigGeral.Ambiente == TZUDaTipoAmbiente::taHomologacao ? QStringLiteral("Hom")
                                                                                         : QStringLiteral("Pro")));
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderTributus204, TNFSeW_Tributus204, TNFSeR_Tributus204)

// The key goes as the address's token (the town reads it there), encoded as a query value.
std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderTributus204::CriarClienteWebService(TMetodo AMetodo)
{
    const QString chave = Componente().Configuracoes().Geral().Emitente.WSChaveAutoriz.trimmed();
    return std::make_unique<TZUDaNFSeXWebserviceTributus204>(
        &Componente(), AMetodo, UrlDoServico(*this, AMetodo) + kToken + QString::fromLatin1(QUrl::toPercentEncoding(chave)),
        QStringLiteral("POST"));
}

} // namespace kiv::fiscal::nfse
