#include "fiscal/nfse/providers/isscuritiba/TZUDaNFSeProviderISSCuritiba.h"

#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;

namespace {

constexpr const char* kServico = "http://www.e-governeapps2.com.br/";

// Each result element is of the ABRASF reply's type: it holds the reply's content itself.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "RecepcionarLoteRps", "", {"RecepcionarLoteRpsResult"}},
    {O::ConsultarLote, "ConsultarLoteRps", "", {"ConsultarLoteRpsResult"}},
    {O::ConsultarSituacao, "ConsultarSituacaoLoteRps", "", {"ConsultarSituacaoLoteRpsResult"}},
    {O::ConsultarNFSePorRps, "ConsultarNfsePorRps", "", {"ConsultarNfsePorRpsResult"}},
    {O::ConsultarNFSe, "ConsultarNfse", "", {"ConsultarNfseResult"}},
    {O::Cancelar, "CancelarNfse", "", {"CancelarNfseResult"}},
};

} // namespace

class TZUDaNFSeXWebserviceISSCuritiba : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap12> {
public:
    TZUDaNFSeXWebserviceISSCuritiba(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, AOwner, AMetodo, AURL, AMethod, QStringLiteral("application/soap+xml"))
    {
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        return CorpoMensagem(QString::fromLatin1(l.elemento), {}, AMSG, soap::Forma::Marcacao,
                             {{QStringLiteral("xmlns"), servico()}});
    }
    QString Acao(const LinhaOperacaoWS& l) override { return servico() + QString::fromLatin1(l.elemento); }

private:
    QString servico() { return NamespaceDoServico(*Componente().Provider(), QString::fromLatin1(kServico)); }
};

class TNFSeW_ISSCuritiba : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    void Configuracao() override
    {
        TNFSeW_ABRASFv1::Configuracao();
        FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
        DivAliq100 = true;
    }
};

class TNFSeR_ISSCuritiba : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

void TZUDaNFSeProviderISSCuritiba::Configuracao()
{
    TZUDaNFSeProviderABRASFv1::Configuracao();
    FConfigGeral.Identificador = QStringLiteral("id");
    SetXmlNameSpace(QString::fromLatin1(kNamespace));
    FConfigAssinar.LoteRps = true;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderISSCuritiba::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_ISSCuritiba>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderISSCuritiba::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_ISSCuritiba>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderISSCuritiba::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceISSCuritiba>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
