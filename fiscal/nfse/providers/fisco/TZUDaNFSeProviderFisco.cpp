/*
 * Adapts the ABRASF 2 provider to a service whose differences lie in its envelope, its field
 * layout and its dates. One table of operations feeds both the client's calls and the list of
 * elements to be opened in a reply, and forma adds the address and action of the environment. The
 * provider supplies the writer, reader and client built on these, and after validation strips the
 * namespace from the message that is sent.
 */
#include "fiscal/nfse/providers/fisco/TZUDaNFSeProviderFisco.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/LeitorDatasAbrasf2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;

namespace {

// One row per operation, its name serving twice and then as the stem of the result element:
// "gerarNfse" gives "gerarNfseResult", with "GerarNfseResposta" inside. The name must be a string
// literal, because the suffix is joined to it by literal concatenation.
#define KIV_FISCO(op, nome, resposta) {O::op, nome, nome, {nome "Result", resposta}}
constexpr LinhaOperacaoWS kOperacoes[] = {
    KIV_FISCO(Recepcionar, "recepcionarLoteRps", "EnviarLoteRpsResposta"),
    KIV_FISCO(RecepcionarSincrono, "recepcionarLoteRpsSincrono", "EnviarLoteRpsResposta"),
    KIV_FISCO(GerarNFSe, "gerarNfse", "GerarNfseResposta"),
    KIV_FISCO(ConsultarLote, "consultarLoteRps", "ConsultarLoteRpsResposta"),
    KIV_FISCO(ConsultarNFSePorFaixa, "consultarNfsePorFaixa", "ConsultarNfseFaixaResposta"),
    KIV_FISCO(ConsultarNFSePorRps, "consultarNfsePorRps", "ConsultarNfseRpsResposta"),
    KIV_FISCO(ConsultarNFSeServicoPrestado, "consultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResposta"),
    KIV_FISCO(ConsultarNFSeServicoTomado, "consultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta"),
    KIV_FISCO(Cancelar, "cancelarNfse", "CancelarNfseResposta"),
    KIV_FISCO(SubstituirNFSe, "substituirNfse", "SubstituirNfseResposta"),
};
#undef KIV_FISCO

// The service's address of the environment (the municipality's table gives it); the path is the
// town's own.
FormaChamada forma(TZUDaNFSeX* o)
{
    // Code 1 selects the production path; any other value selects the homologation one.
    const bool producao = o->Configuracoes().WebServices().AmbienteCodigo() == 1;
    QString endereco = DoAmbiente(*o->Provider(), &TWebserviceInfo::NameSpace);
    // Every trailing slash is dropped, so an entry ending in "//" does not leave a double slash
    // before the path. The result is used in the namespace and in the action, where an extra slash
    // would make a different name.
    while (endereco.endsWith(QLatin1Char('/')))
        endereco.chop(1);
    FormaChamada f;
    f.prefixo = QStringLiteral("nfse");
    f.uri = endereco + (producao ? QStringLiteral("/wsnfseabrasf/ServicosNFSEAbrasf.asmx")
                                 : QStringLiteral("/wsnfseabrasf/ServicosNFSEAbrasfHomologacao.asmx"));
    f.acao = f.uri + QLatin1Char('/');
    f.tagCabecalho.clear();
    f.tagDados = QStringLiteral("nfse:xml");
    f.forma = soap::Forma::CData;
    f.documentoInterno.clear();
    // Taken from the table, so a new row is also recognised in replies without a change here.
    for (const LinhaOperacaoWS& l : kOperacoes)
        f.documentoInterno << QString::fromLatin1(l.resposta[0]);
    return f;
}

} // namespace

class TZUDaNFSeXWebserviceFisco203 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap12> {
public:
    TZUDaNFSeXWebserviceFisco203(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(forma(o), kOperacoes, o, m, url, metodo)
    {
    }
};

class TNFSeW_Fisco203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        // The base settings are loaded first, as they would otherwise overwrite these. The
        // description and the municipality code move from their first position in the layout to
        // the second: -1 turns a position off and 1 turns it on.
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliq = TZUDaTipoCampo::tcDe2;
        NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
        NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 1;
    }
};

// Reads numeric dates day first, so "03/04" is the third of April.
class TNFSeR_Fisco203 : public TNFSeR_ABRASFv2DatasNaOrdem<OrdemData::DiaMesAno> {
public:
    using TNFSeR_ABRASFv2DatasNaOrdem::TNFSeR_ABRASFv2DatasNaOrdem;
};

void TZUDaNFSeProviderFisco203::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FpFormatoDataRecebimento = FpFormatoDataEmissao = FpFormatoDataHora = TZUDaTipoCampo::tcDatVcto;
    FConfigGeral.ConsultaPorFaixaPreencherNumNfseFinal = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.03");
    FConfigWebServices.AtribVerLote = QStringLiteral("versao");
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderFisco203::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_Fisco203>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderFisco203::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_Fisco203>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderFisco203::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceFisco203>(*this, AMetodo);
}

// Validated with the ABRASF namespace, sent without it.
void TZUDaNFSeProviderFisco203::ValidarSchema(TNFSeWebserviceResponse& Response, TMetodo aMetodo)
{
    // Validation needs the namespace, so it comes before the removal. If it reports errors, the
    // message is left as it was validated.
    TZUDaNFSeProviderABRASFv2::ValidarSchema(Response, aMetodo);
    if (Response.Erros.Count() > 0)
        return;
    try {
        // A failure while the tree is rewritten becomes error X999 in the response instead of
        // leaving this method as an exception.
        Response.ArquivoEnvio = arvore::SemNamespacePadrao(Response.ArquivoEnvio, QString::fromLatin1(kNamespace), true);
    } catch (const std::exception& e) {
        abrasf::erro(Response, "X999", QStringLiteral("Erro de Conexão: ") + abrasf::textoDoErro(e));
    }
}

} // namespace kiv::fiscal::nfse
