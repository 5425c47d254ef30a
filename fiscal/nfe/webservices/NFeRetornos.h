// Readers of the authority's replies to the NF-e consultation; the readers every family shares are the base's.
#pragma once

#include "fiscal/base/DFeEnums.h"
#include "fiscal/base/DFeRetornos.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace kiv::fiscal::nfe {

using fiscal::ExtrairResultadoSoap;
using fiscal::TProtDFe;
using fiscal::TRetConsReciDFe;
using fiscal::TRetConsStatServ;
using fiscal::TRetornoDFe;
using fiscal::TretEnvDFe;

struct TRetCancNFe {
    TZUDaTipoAmbiente tpAmb = TZUDaTipoAmbiente::taHomologacao;
    QDateTime dhRecbto;
    int cStat = 0;
    int cUF = 0;
    QString chNFE;
    QString verAplic;
    QString nProt;
    QString xMotivo;
};

// One registered event of a consultation answer and the authority's result for it.
struct TEventoConsultado {
    QString XML;  // the procEventoNFe element
    QString Id;
    QString tpEvento;
    QString chNFe;
    QString CNPJ;
    int nSeqEvento = 0;
    QDateTime dhEvento;
    int cStat = 0;
    QString xMotivo;
    QString nProt;
    QDateTime dhRegEvento;
};

class TRetConsSitNFe : public TRetornoDFe {
public:
    QDateTime dhRecbto;
    QString chNfe;
    QString nRec;
    TProtDFe protNFe;
    QString XMLprotNFe;
    TRetCancNFe retCancNFe;
    QList<TEventoConsultado> procEventoNFe;
    // Never raises: an unreadable answer gives false and empty fields.
    bool LerXml();
};

} // namespace kiv::fiscal::nfe
