// The Ginfes RPS and its reading: the ABRASF version 1 RPS under "ns4" with the NBS code and the foreign
// trade in "Servico", the federal and total tax groups and the IBS/CBS group in "Valores", and a foreign
// customer's address; the INI form reads their sections.
#pragma once

#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"

namespace kiv::fiscal::nfse {

class TNFSeW_Ginfes : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;

    void Configuracao() override;
    XmlNode GerarValoresIBSCBS(const Tvalorestrib& valores) override;
    XmlNode GerarServico() override;
    XmlNode GerarValores() override;
    XmlNode GerarEnderecoTomador() override;
};

class TNFSeR_Ginfes : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;

    void LerServico(const XmlNode& no) override;
    void LerValores(const XmlNode& no) override;
    void LerEnderecoTomador(const XmlNode& no) override;
    void LerINIValores(const platform::IniFile& Ini) override;
};

} // namespace kiv::fiscal::nfse
