// Pronim's REST API on the national layout: the signed DPS, gzip + Base64, in a JSON batch posted to
// "/EnviarSincrono", events in the same batch, the queries by DPS, by key and of events as GET paths, replies
// in JSON that carry the NFS-e or event compressed.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderPadraoNacional.h"
#include "fiscal/nfse/webservice/CorpoSoap.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderPronimAPIPropria : public TZUDaNFSeProviderPadraoNacional {
public:
    using TZUDaNFSeProviderPadraoNacional::TZUDaNFSeProviderPadraoNacional;

protected:
    void Configuracao() override;
    QString AjustarMensagemEnvio(const QString& AMensagem, TMetodo aMetodo) override;

    void PrepararEmitir(TNFSeEmiteResponse& Response) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void PrepararEnviarEvento(TNFSeEnviarEventoResponse& Response) override;
    void TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& Response) override;
    void PrepararConsultarEvento(TNFSeConsultarEventoResponse& Response) override;
    void TratarRetornoConsultarEvento(TNFSeConsultarEventoResponse& Response) override;
    void PrepararConsultaNFSeporChave(TNFSeConsultaNFSeResponse& Response) override;
    void TratarRetornoConsultaNFSeporChave(TNFSeConsultaNFSeResponse& Response) override;
};


// The national event request ("pedRegEvento" in `xmlns`, version `versao`) as Pronim and the vendors on its
// layout write it: the author by the issuer's document, the reason by the event's kind (a rejection's reason in
// "infRej" when `rejeicaoEmInfRej`). Sets the event's ID (the key and the event code's digits).
[[nodiscard]] soap::Elemento PedidoRegistroEventoPronim(TZUDaNFSeX& componente, TpedRegEvento& p, const QString& xmlns,
                                                       const QString& versao, bool rejeicaoEmInfRej);
// The event time with the offset of the issuer's state.
[[nodiscard]] QString DataHoraEventoNacional(TZUDaNFSeX& componente, const QDateTime& d);
// The event's author: the issuer's document, its letters and digits only.
[[nodiscard]] QString AutorEventoNacional(TZUDaNFSeX& componente);
// The event's reason by its kind: code and text, a substitution's code in two digits and the substitute's key, a
// rejection's in "infRej" when `rejeicaoEmInfRej`; none for any other kind.
[[nodiscard]] QList<soap::Elemento> MotivoEventoNacional(const TpedRegEvento& p, bool rejeicaoEmInfRej);

} // namespace kiv::fiscal::nfse
