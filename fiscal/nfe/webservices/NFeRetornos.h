// Readers of the authority's replies to status, batch, receipt and consultation requests.
#pragma once

#include "fiscal/base/DFeEnums.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace kiv::platform::xml {
class XmlNode;
}

namespace kiv::fiscal::nfe {

// What every reply of these services opens with.
class TRetornoDFe {
public:
    QString XmlRetorno;
    QString versao;
    TZUDaTipoAmbiente tpAmb = TZUDaTipoAmbiente::taHomologacao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;

protected:
    void LerCabecalho(const platform::xml::XmlNode& raiz);
};

// One protocol of a document (protNFe/infProt).
struct TProtDFe {
    TZUDaTipoAmbiente tpAmb = TZUDaTipoAmbiente::taHomologacao;
    QString verAplic;
    QString chDFe;
    QDateTime dhRecbto;
    QString nProt;
    QString digVal;
    int cStat = 0;
    QString xMotivo;
    int cMsg = 0;
    QString xMsg;
    QString XMLprotDFe;  // the protNFe element as it stood in the reply
};

class TRetConsStatServ : public TRetornoDFe {
public:
    QDateTime dhRecbto;
    int TMed = 0;
    QDateTime dhRetorno;
    QString xObs;
    bool LerXml();
};

// Asynchronous batch answer (retEnviNFe with infRec).
class TretEnvDFe : public TRetornoDFe {
public:
    QDateTime dhRecbto;
    QString nRec;
    int tMed = 0;
    bool LerXml();
};

class TRetConsReciDFe : public TRetornoDFe {
public:
    // The family suffix of the protocol elements (protNFe, protMDFe) and of their keys.
    QString tagGrupoMsg = QStringLiteral("NFe");
    QString nRec;
    int cMsg = 0;
    QString xMsg;
    QList<TProtDFe> ProtDFe;
    bool LerXml();
};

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

// The content of the first of `nomes` found in a SOAP reply (its child elements as text); empty when none is there.
QString ExtrairResultadoSoap(const QString& soap, const QStringList& nomes);

} // namespace kiv::fiscal::nfe
