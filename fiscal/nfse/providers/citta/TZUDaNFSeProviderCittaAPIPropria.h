// Citta's API: the national flow where each note goes as the whole national NFS-e (signed, gzip + Base64) in
// a "LoteXmlGZipB64" list, the query by DPS key under the service address itself and the event wrapped in
// an "evento" document.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderPadraoNacional.h"

#include <QJsonArray>
#include <QStringList>

#include <optional>

namespace kiv::fiscal::nfse {

class TZUDaNFSeXWebserviceCittaAPIPropria : public TZUDaNFSeXWebservicePadraoNacional {
public:
    using TZUDaNFSeXWebservicePadraoNacional::TZUDaNFSeXWebservicePadraoNacional;

protected:
    QString TratarXmlRetornado(const QString& aXML) override;
};

class TZUDaNFSeProviderCittaAPIPropria : public TZUDaNFSeProviderPadraoNacional {
public:
    using TZUDaNFSeProviderPadraoNacional::TZUDaNFSeProviderPadraoNacional;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    QString AjustarMensagemEnvio(const QString& AMensagem, TMetodo aMetodo) override;

    void PrepararEmitir(TNFSeEmiteResponse& Response) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void PrepararEnviarEvento(TNFSeEnviarEventoResponse& Response) override;
    void TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& Response) override;

private:
    // A reply with the "Lote" list: its time, the messages of the reply and of each entry; none when empty.
    std::optional<QJsonArray> LerLote(TNFSeWebserviceResponse& Response);

    // Each note of the emission, compressed and coded, one entry of the list sent.
    QStringList FLote;
};

} // namespace kiv::fiscal::nfse
