// Base of the municipal providers of ABRASF version 1: the batch send, batch situation and batch
// query, the NFS-e queries and the cancellation, with their messages and replies, where they differ
// from version 2 (what both share is TZUDaNFSeProviderABRASF's). The client is each city's.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASF.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderABRASFv1 : public TZUDaNFSeProviderABRASF {
public:
    using TZUDaNFSeProviderABRASF::TZUDaNFSeProviderABRASF;

    // The target namespace of the published ABRASF version 1 schema.
    static constexpr const char* kNamespace = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";

protected:
    // The layout's own writer and reader (a city with its own layout replaces them) and the steps of
    // its services; version 1 has no substitution: each of its steps raises.
    KIV_NFSE_ABRASF_VERSAO
    // The issuer in version 1's form: Cnpj.
    [[nodiscard]] QString DocumentoEmitente(const QString& p2) const override;
    // The unit call of the cities that offer one: X002 and X003 only, each RPS checked (X800) and signed
    // when RpsGerarNFSe is on; its reply's NFS-e list into the notes of their RPS.
    bool ChecarUnitario(TNFSeEmiteResponse& Response);
    [[nodiscard]] QString ListaRpsUnitaria(TNFSeEmiteResponse& Response, const QString& prefixo2);
    // The unit call of the cities whose "GerarNfseEnvio" holds the RPS themselves (under `raiz` when the
    // signed document element is another).
    void PrepararEmitirUnitario(TNFSeEmiteResponse& Response, const QString& raiz = {});
    // Where a unit call's reply lists its NFS-e.
    [[nodiscard]] virtual platform::xml::XmlNode ListaUnitaria(const platform::xml::XmlNode& raiz) const;
    // Both message lists, the reception data, then each CompNfse of `lista` (null: X202) loaded into the
    // note of its RPS; an entry without the RPS number is reported (X203) and the others still read.
    void LerRetornoUnitario(const platform::xml::XmlNode& raiz, const platform::xml::XmlNode& lista,
                            TNFSeEmiteResponse& Response);
    // The reply of a unit call (a batch send's is read in every other mode).
    void TratarRetornoUnitario(TNFSeEmiteResponse& Response);
    [[nodiscard]] int TamanhoRazaoSocial() const override { return 115; }
    // The service of an NFS-e query by its kind; false, with X001, for the kinds version 1 does not serve
    // (all but by number and by period).
    bool ConsultaPorNumeroOuPeriodo(TNFSeConsultaNFSeResponse& Response);
    // Version 1 writes the RPS identification straight in InfNfse.
    platform::xml::XmlNode IdentificacaoRpsDe(const platform::xml::XmlNode& inf, bool idNaInfNfse,
                                              bool& achou) const override;

private:
    // The NFS-e list of a batch or NFS-e query reply.
    template <typename R>
    void LerLista(const platform::xml::XmlNode& raiz, R& Response);
};

} // namespace kiv::fiscal::nfse
