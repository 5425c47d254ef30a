// AssessorPublico: its RPS, a flat "NOTA" of upper-case elements; the reader takes it back, or a note the
// service returns (also a "NOTA", told apart by the provider's data it carries).
#pragma once

#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/TNFSeWClass.h"

namespace kiv::fiscal::nfse {

class TNFSeW_AssessorPublico : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    bool GerarXml() override;
    // The layout's own INI form: the sections and keys its reader takes back.
    QString GerarIni() override;
    static constexpr int kMaxServicos = 10;

private:
    XmlNode GerarServicos();
};

class TNFSeR_AssessorPublico : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    bool LerXml() override;
    // The layout's own INI form; "NFSE" (exactly) the returned note's.
    bool LerIni() override;

private:
    void LerIniRps(const platform::IniFile& Ini);
    void LerIniNfse(const platform::IniFile& Ini);
    void LerINIIdentificacaoNFSe(const platform::IniFile& Ini);
    void LerINIIdentificacaoRps(const platform::IniFile& Ini);
    void LerINIServico(const platform::IniFile& Ini);
    void LerINIValores(const platform::IniFile& Ini);
    void LerINITomador(const platform::IniFile& Ini);
    void LerINIItensServico(const platform::IniFile& Ini);
    void LerININFSeCancelamento(const platform::IniFile& Ini);
    void LerINIDadosPrestador(const platform::IniFile& Ini);
    [[nodiscard]] bool Nfse() const { return tpXML == TtpXML::txmlNFSe; }
    void LerXmlRps(const XmlNode& raiz);
    void LerXmlNfse(const XmlNode& raiz);
    void LerNfseCancelamento(const XmlNode& nota);
    [[nodiscard]] QString ComQuebras(QString s) const;
};

} // namespace kiv::fiscal::nfse
