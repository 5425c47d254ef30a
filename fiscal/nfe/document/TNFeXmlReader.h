// Tolerant reader of NF-e / NFC-e XML (our own documents and suppliers' invoices, prefixes or not).
#pragma once

#include "fiscal/base/TZUDaXmlReader.h"
#include "fiscal/nfe/document/LeituraXml.h"
#include "fiscal/nfe/document/TNFe.h"

namespace kiv::fiscal::nfe {

class TNFeXmlReader : public TZUDaXmlReader {
public:
    // The record is not owned. A read expects a fresh record: groups overwrite, lists append.
    explicit TNFeXmlReader(TNFe* AOwner) : FNFe(AOwner) {}

    [[nodiscard]] TNFe* NFe() const { return FNFe; }

    // True, or raises EZUDaException (broken input) / EConvertError (a value that must be a number or date).
    bool LerXml() override;

private:
    void LerProtNFe(const NoXml& no);
    void LerInfNFe(const NoXml& no);
    void LerIde(const NoXml& no);
    void LerNFref(const NoXml& no);
    void LerGCompraGov(const NoXml& no);
    void LerGPagAntecipado(const NoXml& no);
    void LerEmit(const NoXml& no);
    void LerEnderEmit(const NoXml& no, TenderEmit& e);
    void LerAvulsa(const NoXml& no);
    void LerDest(const NoXml& no);
    void LerLocal(const NoXml& no, TLocal& l);
    void LerInfNFeSupl(const NoXml& no);
    void LerInfPAA(const NoXml& no);

    void LerDet(const NoXml& no);
    void LerProd(const NoXml& no, TProd& p);
    void LerDI(const NoXml& no, TProd& p);
    void LerVeicProd(const NoXml& no, TveicProd& v);
    void LerComb(const NoXml& no, TComb& c);
    void LerObsItem(const NoXml& no, TDetCollectionItem& item);

    void LerImposto(const NoXml& no, TDetCollectionItem& item);
    void LerICMS(const NoXml& no, TICMS& icms);
    void LerIS(const NoXml& no, TgIS& g);
    void LerIBSCBS(const NoXml& no, TIBSCBS& g);
    void LerGIBSCBS(const NoXml& no, TgIBSCBS& g);
    void LerGDif(const NoXml& no, TgDif& g);
    void LerGDevTrib(const NoXml& no, TgDevTrib& g);
    void LerGRed(const NoXml& no, TgRed& g);
    void LerGIBSCBSMono(const NoXml& no, TgIBSCBSMono& g);
    void LerGEstornoCred(const NoXml& no, TgEstornoCred& g);
    void LerGCredPres(const NoXml& no, TgIBSCBSCredPres& g);

    void LerTotal(const NoXml& no);
    void LerIBSCBSTot(const NoXml& no, TIBSCBSTot& t);
    void LerTransp(const NoXml& no);
    void LerCobrPag(const NoXml& infNFe);
    void LerPagamento(const NoXml& no);
    void LerInfAdic(const NoXml& no);
    void LerCana(const NoXml& no);
    void LerAgropecuario(const NoXml& no);

    TNFe* FNFe = nullptr;
};

} // namespace kiv::fiscal::nfe
