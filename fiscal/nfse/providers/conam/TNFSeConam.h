// Conam: the RPS register "Reg20Item" (no namespace) with its tax items (Reg30), additional fields (Reg40),
// addresses (Reg50) and the tax-reform block (Reg60_RTC); the counters the batch trailer totals are left in
// the note. The reader takes a returned note (a "Reg20" holding its "Reg20Item") or the register itself.
#pragma once

#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/TNFSeWClass.h"

namespace kiv::fiscal::nfse {

class TNFSeW_Conam : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    bool GerarXml() override;

    // The layout's amounts: a comma before the two decimals, no integer digit below one (0.5 is ",50").
    [[nodiscard]] static QString Valor(const Decimal& d, QChar separador = QLatin1Char(','));

private:
    XmlNode GerarReg30();
    XmlNode GerarReg30Item(const QString& sigla, const Decimal& valor, const Decimal& aliquota);
    XmlNode GerarReg40();
    XmlNode GerarReg40Item(const QString& sigla, const QString& conteudo);
    XmlNode GerarReg50();
    XmlNode GerarReg50Item(int tipoEnd);
    XmlNode GerarDestinatarioConam(const TDadosdaPessoa& dest);
    XmlNode GerarEnderecoConam(const Tender& ender);
    XmlNode GerarObra(const TDadosConstrucaoCivil& obra);
    XmlNode GerarBensImov(const TDadosimovel& imovel);
    XmlNode GerarReg60RTC(const TIBSCBSDPS& ibscbs);

    int FQtdReg30 = 0;
    Decimal FValReg30;
    int FQtdReg40 = 0;
    int FQtdReg50 = 0;
    const Tender* FEnder = nullptr;
};

class TNFSeR_Conam : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    bool LerXml() override;
    // The general form of the core with the layout's own keys: the place of service, the annex and national
    // codes of the service, the e-mail copies ("Email2" on) and, for "NFSE", the returned note's values.
    bool LerIni() override;

private:
    void LerXmlNfse(const XmlNode& a);
    void LerXmlRps(const XmlNode& a);
    void LerReg30(const XmlNode& a);
    [[nodiscard]] Decimal Valor(const XmlNode& pai, const char* nome);
    [[nodiscard]] QDateTime DataBr(const XmlNode& pai, const char* nome);
};

} // namespace kiv::fiscal::nfse
