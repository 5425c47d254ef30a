// eISS: its note as a JSON object ("NotaFiscal") written in the layout's key order and reduced to plain
// ASCII; the returned note ("DadosNfse") and the note before it becomes one ("DadosNota") read back.
#pragma once

#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/TNFSeWClass.h"

class QJsonObject;

namespace kiv::fiscal::nfse {

class TNFSeW_eISS : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    bool GerarXml() override;
};

// Also Aspec's reader: both services describe a note alike.
class TNFSeR_eISS : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    bool LerXml() override;

protected:
    void LerDadosNota(const QJsonObject& d, bool nota);
    void LerPrestador(const QJsonObject& d, bool completo);
    void LerTomador(const QJsonObject& d);
    virtual void LerRps(const QJsonObject& d);
    void LerServicos(const QJsonObject& d);
    void LerEndereco(const QJsonObject& o, TEndereco& e);
    [[nodiscard]] QString ComQuebras(QString s) const;
};

} // namespace kiv::fiscal::nfse
