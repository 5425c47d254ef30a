// The consultation messages of the MDF-e: the situation of one manifest and the carrier's manifests not yet closed,
// their requests and the readers of their replies.
#pragma once

#include "fiscal/base/DFeRetornos.h"
#include "fiscal/base/TProcDFe.h"
#include "fiscal/base/TZUDaColecao.h"
#include "fiscal/mdfe/document/TMDFe.h"
#include "fiscal/mdfe/webservices/TEventoMDFe.h"

#include <QDateTime>
#include <QString>

namespace kiv::fiscal::mdfe {

class TConsMDFeNaoEnc {
public:
    TZUDaTipoAmbiente tpAmb = TZUDaTipoAmbiente::taProducao;
    QString CNPJCPF;
    QString Versao;
    [[nodiscard]] QString GerarXML() const;
};

// The protocol of an infrastructure authority that a consultation may carry.
struct TProcInfraSA {
    QString nProtDTe;
    QDateTime dhProt;
};

using TRetEventoMDFeCollection = TZUDaColecao<TRetEventoMDFe>;

class TRetConsSitMDFe : public TRetornoDFe {
public:
    explicit TRetConsSitMDFe(const QString& AVersao);

    QString chMDFe;
    TProcDFe protMDFe;
    TRetEventoMDFeCollection procEventoMDFe;
    QString XMLprotMDFe;  // the protocol element as received
    TProcInfraSA procInfraSA;

    // False for an empty or unreadable text; never raises.
    bool LerXml();
};

struct TRetInfMDFeCollectionItem {
    QString chMDFe;
    QString nProt;
};
using TRetInfMDFeCollection = TZUDaColecao<TRetInfMDFeCollectionItem>;

class TRetConsMDFeNaoEnc : public TRetornoDFe {
public:
    TRetInfMDFeCollection InfMDFe;

    // False for an empty or unreadable text; never raises.
    bool LerXml();
};

} // namespace kiv::fiscal::mdfe
