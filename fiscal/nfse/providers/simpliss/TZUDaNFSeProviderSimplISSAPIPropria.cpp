#include "fiscal/nfse/providers/simpliss/TZUDaNFSeProviderSimplISSAPIPropria.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeW_PadraoNacional.h"
#include "fiscal/nfse/providers/pronim/TZUDaNFSeProviderPronimAPIPropria.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace kiv::fiscal::nfse {

using namespace abrasf;

namespace {

// The series written with at least five digits.
class TNFSeW_SimplISSAPIPropria : public TNFSeW_PadraoNacional {
public:
    using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;

    void Configuracao() override
    {
        TNFSeW_PadraoNacional::Configuracao();
        TamMinimo = 5;
    }
};

// The reply as the JSON readers take it. A PDF stays as it came; anything that is not JSON (an XML or HTML page
// among them: the readers cannot take it for a success) becomes one error of the national shape.
class TZUDaNFSeXWebserviceSimplISSAPIPropria : public TZUDaNFSeXWebservicePadraoNacional {
public:
    using TZUDaNFSeXWebservicePadraoNacional::TZUDaNFSeXWebservicePadraoNacional;

protected:
    QString TratarXmlRetornado(const QString& aXML) override
    {
        if (aXML.contains(QLatin1String("%PDF-")))
            return aXML;
        return TZUDaNFSeXWebservicePadraoNacional::TratarXmlRetornado(aXML);
    }
};

QString jsonTexto(const QJsonObject& o, const char* nome) { return o.value(QLatin1String(nome)).toString(); }

} // namespace

void TZUDaNFSeProviderSimplISSAPIPropria::Configuracao()
{
    TZUDaNFSeProviderPadraoNacional::Configuracao();
    FConsultaPelaDps = true;
    FConfigSchemas.Validar = false;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderSimplISSAPIPropria::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_SimplISSAPIPropria>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderSimplISSAPIPropria::CriarClienteWebService(TMetodo AMetodo)
{
    return std::make_unique<TZUDaNFSeXWebserviceSimplISSAPIPropria>(&Componente(), AMetodo, UrlDoServico(*this, AMetodo) + FPath,
                                                                    FMethod, QStringLiteral("application/json"));
}

// A reply that neither refused the DPS nor named the NFS-e made of it leaves the note's fate open.
void TZUDaNFSeProviderSimplISSAPIPropria::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    TZUDaNFSeProviderPadraoNacional::TratarRetornoEmitir(Response);
    if (Response.Erros.Count() == 0 && Response.Link.isEmpty() && Response.NumeroNota.isEmpty())
        semNfse(Response);
}

void TZUDaNFSeProviderSimplISSAPIPropria::PrepararEnviarEvento(TNFSeEnviarEventoResponse& Response)
{
    TpedRegEvento& p = Response.InfEvento.pedRegEvento;
    if (!informado(Response, p.chNFSe, "X004", QStringLiteral("Nenhum Evento adicionado ao componente")))
        return;
    const QString xml = soap::Montar(PedidoRegistroEventoPronim(Componente(), p, FConfigMsgDados.EnviarEvento.xmlns,
                                                                FConfigWebServices.VersaoAtrib, true));
    Response.ArquivoEnvio = semQuebras(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + xml);
    FChave = p.chNFSe;
    Response.PathNome = SalvarXmlEvento(p.ID + QStringLiteral("-pedRegEvento"), Response.ArquivoEnvio);
    FMethod = QStringLiteral("POST");
}

void TZUDaNFSeProviderSimplISSAPIPropria::TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& Response)
{
    if (Response.ArquivoRetorno.trimmed().isEmpty()) {
        erro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
        return;
    }
    QJsonParseError falha{};
    const QJsonDocument d = QJsonDocument::fromJson(Response.ArquivoRetorno.toUtf8(), &falha);
    if (!d.isObject()) {
        erro(Response, "X999", QStringLiteral("Erro de Conexão: ") + falha.errorString());
        return;
    }
    const QJsonObject json = d.object();
    ProcessarMensagemErros(json, Response, QStringLiteral("Erros"));
    Response.Data = QDateTime::fromString(jsonTexto(json, "dataHoraProcessamento").left(19), Qt::ISODate);
    if (Response.Erros.Count() > 0)
        return;
    // The event the API recorded, when it returns it.
    const QString b64 = jsonTexto(json, "eventoXmlGZipB64");
    if (!b64.isEmpty()) {
        const QString xml = DecodificarDocumentoNacional(b64);
        if (xml.trimmed().isEmpty()) {
            erro(Response, "X211", QStringLiteral("Não foi retornado nenhum Evento."));
            return;
        }
        try {
            const EventoLido e = lerEvento(xml);
            Response.idEvento = e.idEvento;
            Response.nSeqEvento = e.nSeqEvento;
            Response.idNota = e.idNota;
            Response.ArquivoRetorno = xml;
            Response.PathNome = SalvarXmlEvento(e.idEvento + QStringLiteral("-procEveNFSe"), xml);
        } catch (const std::exception& e) {
            erro(Response, "X999", QStringLiteral("Erro de Conexão: ") + textoDoErro(e));
            return;
        }
    }
    // Only a cancellation (plain or by substitution) cancels the note.
    const TtpEvento t = Response.InfEvento.pedRegEvento.tpEvento;
    Response.SucessoCanc = t == TtpEvento::teCancelamento || t == TtpEvento::teCancelamentoSubstituicao;
    Response.DescSituacao = Response.SucessoCanc ? QStringLiteral("Nota Cancelada") : QString();
}

} // namespace kiv::fiscal::nfse
