// Tolerant reader of NF-e / NFC-e XML (our own documents and suppliers' invoices, prefixes or not).
#pragma once

#include "fiscal/base/TZUDaXmlReader.h"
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
    void LerProtNFe(const XmlNode& no);
    void LerInfNFe(const XmlNode& no);
    void LerIde(const XmlNode& no);
    void LerNFref(const XmlNode& no);
    void LerGCompraGov(const XmlNode& no);
    void LerGPagAntecipado(const XmlNode& no);
    void LerEmit(const XmlNode& no);
    void LerEnderEmit(const XmlNode& no, TenderEmit& e);
    void LerAvulsa(const XmlNode& no);
    void LerDest(const XmlNode& no);
    void LerLocal(const XmlNode& no, TLocal& l);
    void LerInfNFeSupl(const XmlNode& no);
    void LerInfPAA(const XmlNode& no);

    void LerDet(const XmlNode& no);
    void LerProd(const XmlNode& no, TProd& p);
    void LerDI(const XmlNode& no, TProd& p);
    void LerVeicProd(const XmlNode& no, TveicProd& v);
    void LerComb(const XmlNode& no, TComb& c);
    void LerObsItem(const XmlNode& no, TDetCollectionItem& item);

    void LerImposto(const XmlNode& no, TDetCollectionItem& item);
    void LerICMS(const XmlNode& no, TICMS& icms);
    void LerIS(const XmlNode& no, TgIS& g);
    void LerIBSCBS(const XmlNode& no, TIBSCBS& g);
    void LerGIBSCBS(const XmlNode& no, TgIBSCBS& g);
    void LerGDif(const XmlNode& no, TgDif& g);
    void LerGDevTrib(const XmlNode& no, TgDevTrib& g);
    void LerGRed(const XmlNode& no, TgRed& g);
    void LerGIBSCBSMono(const XmlNode& no, TgIBSCBSMono& g);
    void LerGEstornoCred(const XmlNode& no, TgEstornoCred& g);
    void LerGCredPres(const XmlNode& no, TgIBSCBSCredPres& g);

    void LerTotal(const XmlNode& no);
    void LerIBSCBSTot(const XmlNode& no, TIBSCBSTot& t);
    void LerTransp(const XmlNode& no);
    void LerCobrPag(const XmlNode& infNFe);
    void LerPagamento(const XmlNode& no);
    void LerInfAdic(const XmlNode& no);
    void LerCana(const XmlNode& no);
    void LerAgropecuario(const XmlNode& no);

    TNFe* FNFe = nullptr;
};

} // namespace kiv::fiscal::nfe
