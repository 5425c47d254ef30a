// Authorisation protocol of one NF-e and the builder of the processed document (nfeProc).
#pragma once

#include "fiscal/base/DFeEnums.h"
#include "fiscal/base/TGerador.h"
#include "fiscal/base/TTimeZoneConf.h"

#include <QDateTime>
#include <QString>

namespace kiv::fiscal::nfe {

class TProcNFe {
public:
    TProcNFe() = default;
    TProcNFe(const TProcNFe&) = delete;
    TProcNFe& operator=(const TProcNFe&) = delete;

    [[nodiscard]] TGerador& Gerador() { return m_gerador; }
    QString PathNFe;
    QString PathRetConsReciNFe;
    QString PathRetConsSitNFe;
    TZUDaTipoAmbiente tpAmb = TZUDaTipoAmbiente::taProducao;
    QString verAplic;
    QString chNFe;
    QDateTime dhRecbto;
    QString nProt;
    QString digVal;
    int cStat = 0;
    QString xMotivo;
    QString Versao;
    int cMsg = 0;
    QString xMsg;
    QString XML_NFe;
    QString XML_prot;

    // The offsets written in dhRecbto follow the owning component's setting; without one, the machine's.
    void setTimeZoneConf(const TTimeZoneConf* conf) { m_timeZone = conf; }

    // Copies every property but the generator.
    void Assign(const TProcNFe& source);
    // Builds the processed document into Gerador().ArquivoFormatoXML; true when no alert was raised.
    bool GerarXML();

private:
    QString protocoloDosCampos();
    QString lerArquivo(const QString& path);

    TGerador m_gerador;
    const TTimeZoneConf* m_timeZone = nullptr;
};

} // namespace kiv::fiscal::nfe
