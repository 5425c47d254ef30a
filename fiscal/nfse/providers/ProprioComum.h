// What the own layouts without queries share: their settings, their requests' text elements, the reading
// of an XML reply, and the reader that only tells the layout's own document from a returned note and
// takes the note's link.
#pragma once

#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/webservice/CorpoSoap.h"
#include "platform/xml/XmlDocument.h"

namespace kiv::fiscal::nfse {

// A text element named by the layout's literal: the requests of these towns are built of them.
[[nodiscard]] inline soap::Elemento Campo(const char* nome, const QString& valor)
{
    return soap::Elemento::Com(QString::fromLatin1(nome), valor);
}

// No certificate on the connection and no query after the sending: the town offers none.
inline void SemCertificadoNemConsultas(TConfigGeral& g, TmodoEnvio modo)
{
    g.UseCertificateHTTP = false;
    g.ModoEnvio = modo;
    g.DetalharServico = true;
    g.ConsultaLote = g.ConsultaSitLote = false;
    g.ConsultaNFSe = false;
    g.Autenticacao.RequerCertificado = false;
}

// The reply parsed and its root given to `ler`: X201 when empty, X999 when it cannot be read.
template <class F>
void LerRespostaXml(TNFSeWebserviceResponse& Response, F&& ler)
{
    if (Response.ArquivoRetorno.trimmed().isEmpty()) {
        abrasf::erro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
        return;
    }
    try {
        const platform::xml::XmlDocument d = platform::xml::XmlDocument::parse(Response.ArquivoRetorno);
        ler(d.root());
    } catch (const std::exception& e) {
        const auto* z = dynamic_cast<const EZUDaException*>(&e);
        abrasf::erro(Response, "X999", QStringLiteral("Erro de Conexão: ") + (z ? z->message() : QString::fromUtf8(e.what())));
    }
    Response.Sucesso = Response.Erros.Count() == 0;
}

// A document rooted in the layout's own element is the RPS; any other is a returned note, whose link is taken.
class TNFSeRLinkDaNota : public TNFSeRClass {
public:
    TNFSeRLinkDaNota(TNFSe& ANFSe, IZUDaNFSeXProvider& AProvider, const char* raizRps)
        : TNFSeRClass(ANFSe, AProvider), FRaizRps(raizRps)
    {
    }
    bool LerXml() override
    {
        const XmlNode raiz = CarregarRaiz();
        tpXML = raiz.hasLocalName(FRaizRps) ? TtpXML::txmlRPS : TtpXML::txmlNFSe;
        FNFSe.tpXML = tpXML;
        if (tpXML == TtpXML::txmlNFSe)
            LerCampoLink();
        TratarDiscriminacao(FNFSe.Servico.Discriminacao);
        FDocument.reset();
        return true;
    }

private:
    const char* FRaizRps;
};

} // namespace kiv::fiscal::nfse
