// Bauhaus: its RPS as one JSON object "DadosNota" (every key written, in the layout's order); the returned note
// ("DadosNfse") and the RPS read back as eISS's, whose service describes a note alike.
#pragma once

#include "fiscal/nfse/TNFSeWClass.h"
#include "fiscal/nfse/providers/eiss/TNFSeeISS.h"

namespace kiv::fiscal::nfse {

class TNFSeW_Bauhaus : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    // Raises EZUDaException naming the field when a number the layout needs is not a whole number.
    bool GerarXml() override;
    // The layout's own INI form: the sections and keys its reader takes back.
    QString GerarIni() override;
};

class TNFSeR_Bauhaus : public TNFSeR_eISS {
public:
    using TNFSeR_eISS::TNFSeR_eISS;
    // The layout's own INI form; "NFSE" (exactly) the returned note's, without its items.
    bool LerIni() override;

protected:
    // The RPS's date is the note's too, replacing the NFS-e's own where both come.
    void LerRps(const QJsonObject& d) override;

private:
    void LerIniNfse(const platform::IniFile& Ini);
    void LerIniRps(const platform::IniFile& Ini);
    void LerINIIdentificacaoNFSe(const platform::IniFile& Ini);
    void LerINIPrestador(const platform::IniFile& Ini);
    void LerINITomador(const platform::IniFile& Ini);
    void LerINIIdentificacaoRps(const platform::IniFile& Ini);
    void LerINIServico(const platform::IniFile& Ini);
    void LerINIValores(const platform::IniFile& Ini);
    void LerINIItensServico(const platform::IniFile& Ini);
    void LerINIDadosPrestador(const platform::IniFile& Ini);
    void LerININFSeCancelamento(const platform::IniFile& Ini);
    [[nodiscard]] bool Nfse() const { return tpXML == TtpXML::txmlNFSe; }

    QString FpTipoXML;
};

} // namespace kiv::fiscal::nfse
