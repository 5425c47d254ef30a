// The IPM note: a document of its own rooted in "nfse" (the RPS, the invoice values, the issuer, the
// customer, the item list, free fields and the payment), decimals with a comma and dates "dd/mm/yyyy";
// generation 1.01 adds the root's Id, the activity code on request and the payment group.
#pragma once

#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/TNFSeWClass.h"

#include <functional>

namespace kiv::fiscal::nfse {

struct TIBSCBSNfse;

namespace ipm {
// The invoice's IBS/CBS group of the layout ("IBSCBS": pRedutor, valores, totCIBS), every value with two
// places and always written; `grupo` makes an element, `campo` appends a decimal leaf of that maximum length.
XmlNode GrupoIBSCBSNota(const TIBSCBSNfse& g, const std::function<XmlNode(const char*)>& grupo,
                        const std::function<void(XmlNode&, const char*, int, const Decimal&)>& campo);
} // namespace ipm

class TNFSeW_IPM : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;

    bool GerarXml() override;
    void Configuracao() override;

protected:
    XmlNode GerarRps();
    XmlNode GerarNF();
    XmlNode GerarPisCofins();
    XmlNode GerarPrestador();
    XmlNode GerarTomador();
    XmlNode GerarItens();
    XmlNode GerarGenericos();
    XmlNode GerarFormaPagamento();
    // The invoice's IBS/CBS group when the note has a CST and a classification.
    XmlNode GerarIBSCBSNota();
    // More than ten elements of a list: one alert, every element still written.
    void LimiteLista(int quantos, const QString& tag);

    bool FpGerarID = false;
    int FpNrOcorrTagsTomador = 1;
    int FpNrOcorrCodigoAtividade = -1;
    bool FpNaoGerarGrupoRps = false;
};

class TNFSeW_IPM101 : public TNFSeW_IPM {
public:
    using TNFSeW_IPM::TNFSeW_IPM;
    void Configuracao() override;
};

class TNFSeR_IPM : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;

    bool LerXml() override;
    bool LerXmlNfse(const XmlNode& no);

protected:
    void LerRps(const XmlNode& no);
    void LerTomador(const XmlNode& no);
    void LerPrestador(const XmlNode& no);
    void LerItens(const XmlNode& no);
    void LerNF(const XmlNode& no);
    void LerFormaPagamento(const XmlNode& no);
    // A decimal of the layout (a comma as separator); an empty or absent element reads as zero.
    [[nodiscard]] Decimal DecIPM(const XmlNode& pai, const char* nome);
    // A date "dd/mm/yyyy" and a time "hh:mm:ss" (an offset after a hyphen dropped); no date when either is unreadable.
    [[nodiscard]] static QDateTime DataHora(const QString& data, const QString& hora);
};

} // namespace kiv::fiscal::nfse
