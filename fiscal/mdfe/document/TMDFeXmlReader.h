// Reader of the MDF-e XML: a bare manifest (MDFe) or one processed with its protocol (mdfeProc), into the record.
#pragma once

#include "fiscal/base/TZUDaXmlReader.h"
#include "fiscal/mdfe/document/TMDFe.h"

namespace kiv::fiscal::mdfe {

class TMDFeXmlReader : public TZUDaXmlReader {
public:
    // The record is not owned. Each read overwrites the groups the document holds and empties their lists first.
    explicit TMDFeXmlReader(TMDFe* AOwner) : FMDFe(AOwner) {}

    [[nodiscard]] TMDFe* MDFe() const { return FMDFe; }

    // True, or raises EZUDaException (a broken document or a key whose check digit is wrong) or the conversion's
    // error for a version or number that is none.
    bool LerXml() override;

private:
    void LerProtocolo(const XmlNode& proc);
    void LerIde(const XmlNode& no);
    void LerEmit(const XmlNode& no);
    void LerModal(const XmlNode& no);
    void LerRodo(const XmlNode& no);
    void LerInfANTT(const XmlNode& no);
    void LerVeiculo(const XmlNode& no, TveicTracao& v);
    void LerProp(const XmlNode& no, Tprop& p);
    void LerAereo(const XmlNode& no);
    void LerAquav(const XmlNode& no);
    void LerFerrov(const XmlNode& no);
    void LerInfDoc(const XmlNode& no);
    void LerUnidadesTransp(const XmlNode& doc, TinfUnidTranspCTeCollection& unidades);
    void LerPeri(const XmlNode& doc, TPeriCTeCollection& peri);
    void LerSeg(const XmlNode& inf);
    void LerProdPred(const XmlNode& no);
    void LerTot(const XmlNode& no);

    TMDFe* FMDFe;
};

} // namespace kiv::fiscal::mdfe
