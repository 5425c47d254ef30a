#include "fiscal/nfse/providers/fiorilli/TZUDaNFSeProviderFiorilli200.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;
using E = soap::Elemento;

namespace {

#define KIV_FIORILLI(op, nome, resposta) {O::op, nome, nome, {resposta}}
constexpr LinhaOperacaoWS kOperacoes[] = {
    KIV_FIORILLI(Recepcionar, "recepcionarLoteRps", "EnviarLoteRpsResposta"),
    KIV_FIORILLI(RecepcionarSincrono, "recepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"),
    KIV_FIORILLI(GerarNFSe, "gerarNfse", "GerarNfseResposta"),
    KIV_FIORILLI(ConsultarLote, "consultarLoteRps", "ConsultarLoteRpsResposta"),
    KIV_FIORILLI(ConsultarNFSePorFaixa, "consultarNfsePorFaixa", "ConsultarNfseFaixaResposta"),
    KIV_FIORILLI(ConsultarNFSePorRps, "consultarNfsePorRps", "ConsultarNfseRpsResposta"),
    KIV_FIORILLI(ConsultarNFSeServicoPrestado, "consultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResposta"),
    KIV_FIORILLI(ConsultarNFSeServicoTomado, "consultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta"),
    KIV_FIORILLI(Cancelar, "cancelarNfse", "CancelarNfseResposta"),
    KIV_FIORILLI(SubstituirNFSe, "substituirNfse", "SubstituirNfseResposta"),
};
#undef KIV_FIORILLI

} // namespace

class TZUDaNFSeXWebserviceFiorilli200 : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceFiorilli200(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, o, m, url, metodo)
    {
    }

protected:
    // The message as markup, the user and the password after it.
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
        return soap::Montar(E::Grupo(QStringLiteral("ws:") + QString::fromLatin1(l.elemento),
                                     {Trecho(AMSG), E::Com(QStringLiteral("username"), e.WSUser),
                                      E::Com(QStringLiteral("password"), e.WSSenha)}));
    }
    QString Acao(const LinhaOperacaoWS& l) override { return QString::fromLatin1(l.acao); }
    QStringList Namespaces(const LinhaOperacaoWS&) override
    {
        return {DeclaracaoNamespace(QStringLiteral("ws"),
                                    NamespaceDoServico(*Componente().Provider(), QString::fromLatin1(kServicoAbrasf)))};
    }
};

class TNFSeW_Fiorilli200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoCompetencia = TZUDaTipoCampo::tcDat;
        FormatoItemListaServico = TFormatoItemListaServico::filsNaoSeAplica;
        NrOcorrCodigoPaisTomador = 0;
        NrOcorrCodigoNBS = -1;
        NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
        NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 1;
    }
};

class TNFSeR_Fiorilli200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderFiorilli200::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.QuebradeLinha = QStringLiteral("\\s\\n");
    FConfigGeral.ConsultaPorFaixaPreencherNumNfseFinal = true;
    FConfigGeral.Autenticacao.RequerLogin = true;
    const bool naoAssinar =
        FConfigGeral.Params.ParamTemValor(QStringLiteral("Assinar"), QStringLiteral("NaoAssinar"));
    if (FConfigAssinar.Assinaturas == TAssinaturas::taConfigProvedor && !naoAssinar) {
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
    }
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderFiorilli200::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_Fiorilli200>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderFiorilli200::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_Fiorilli200>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderFiorilli200::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceFiorilli200>(*this, AMetodo);
}

// The batch number as the town takes it: the digits without leading zeros ("0042" is 42, a text that
// is no number is 0).
void TZUDaNFSeProviderFiorilli200::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    const QString lote = Response.NumeroLote.trimmed();
    bool numero = !lote.isEmpty();
    for (const QChar c : lote)
        numero = numero && c.isDigit() && c.unicode() < 128;
    QString n = numero ? lote : QStringLiteral("0");
    while (n.size() > 1 && n.startsWith(QLatin1Char('0')))
        n.remove(0, 1);
    Response.NumeroLote = n;
    TZUDaNFSeProviderABRASFv2::PrepararEmitir(Response);
}

} // namespace kiv::fiscal::nfse
