// SpeedGov's RPS and NFS-e: the ABRASF version 1 layout with the national and IBS/CBS groups ("DadosDPS",
// "Destinatario", "ControleIBSCBS", "IBSCBS", "DataCompetencia"), the national service codes in "Servico" and the
// PIS/COFINS and tax totals in "Valores"; the reader takes the same groups back from the NFS-e.
#pragma once

#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"

namespace kiv::fiscal::nfse {

class TNFSeW_SpeedGov : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    void Configuracao() override;
    XmlNode GerarInfRps() override;
    XmlNode GerarServico() override;
    XmlNode GerarValores() override;
    XmlNode GerarDadosDPS();
    XmlNode GerarDestinatarioInfRps();
    XmlNode GerarControleIBSCBS();
    XmlNode GerarIBSCBS();
    XmlNode GerarPisCofins();
    [[nodiscard]] QString DataEmissaoComFuso();

    // The INI form's additions: the IBS/CBS rates and values, the issuing town and application, the ISSQN taxation.
    void GerarIniValoresIBSCBS(platform::IniFile& Ini, const Tvalorestrib& valores) override;
    void GerarINIIdentificacaoNFSe(platform::IniFile& Ini) override;
    void GerarINIValores(platform::IniFile& Ini) override;
};

class TNFSeR_SpeedGov : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
    void LerInfNfse(const XmlNode& no) override;
    void LerDadosDPS(const XmlNode& no);
    void LerDestinatarioInfNfse(const XmlNode& no);
    void LerControleIBSCBS(const XmlNode& no);
    void LerIBSCBS(const XmlNode& no);

    void LerIniValoresIBSCBS(const platform::IniFile& Ini, Tvalorestrib& valores) override;
    void LerINIIdentificacaoNFSe(const platform::IniFile& Ini) override;
    void LerINIValores(const platform::IniFile& Ini) override;
    // The version 1 INI form reads no IBS/CBS values of its own: this layout's are read here.
    void LerINIExtra14(const platform::IniFile& Ini) override;
};

} // namespace kiv::fiscal::nfse
