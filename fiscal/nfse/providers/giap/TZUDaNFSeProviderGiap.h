// Giap: the "notaFiscal" documents side by side in "nfe", posted as plain XML with the issuer's registration and
// authorisation key in the headers; the NFS-e query by verification code and the cancellation. Intertec is Giap
// with one more reply rule.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderProprio.h"
#include "platform/xml/XmlDocument.h"

#include <functional>

namespace kiv::fiscal::nfse {

class TNotaFiscal;
class TNotasFiscais;

// The Giap client (plain XML posted with the issuer's registration and key in the headers), for the providers
// that talk to the service as Giap does.
[[nodiscard]] std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteGiap(TZUDaNFSeXProvider& p, TMetodo m);

// The reply's "notaFiscal", or the root itself when it is that note.
[[nodiscard]] platform::xml::XmlNode NoDaNotaGiap(const platform::xml::XmlNode& raiz);
// A date as Giap writes it (day first); no date when it does not read.
[[nodiscard]] QDateTime DataGiap(const QString& texto);

// What a Giap query reply says of the note: authorised, cancelled (with the day) or not found; its number and link.
void LerSituacaoGiap(const platform::xml::XmlNode& r, TNFSeConsultaNFSeporRpsResponse& Response);

// The notes a Giap reply to a batch holds ("notaFiscal", the root itself or its children), for both Giap layouts: each
// one without messages of its own (`mensagens` reads them) gives the reply its numbers and a summary, and the note of
// its RPS its NFS-e, saved by `salvar`; `semNota` takes one whose RPS is not in the batch. A reply without notes is its
// messages, else X203. Success when no error was read.
void LerNotasGiap(TNFSeEmiteResponse& Response, const platform::xml::XmlNode& raiz, TNotasFiscais& notas,
                  const std::function<void(const platform::xml::XmlNode&)>& mensagens,
                  const std::function<void(TNotaFiscal&)>& salvar,
                  const std::function<void(const platform::xml::XmlNode&)>& semNota);

class TZUDaNFSeProviderGiap : public TZUDaNFSeProviderProprio {
public:
    using TZUDaNFSeProviderProprio::TZUDaNFSeProviderProprio;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    QString AjustarTagRps(const QString& AXml) override { return AXml; }

    void GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void ProcessarMensagemErros(const platform::xml::XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                const QString& AListTag, const QString& AMessageTag) override;

    platform::xml::XmlNode Ler(TNFSeWebserviceResponse& Response, platform::xml::XmlDocument& doc);
};

// Intertec's one more rule (a 401 reported once more) is already Giap's: every status but 200 is one error.
class TZUDaNFSeProviderIntertec : public TZUDaNFSeProviderGiap {
public:
    using TZUDaNFSeProviderGiap::TZUDaNFSeProviderGiap;
};

} // namespace kiv::fiscal::nfse
