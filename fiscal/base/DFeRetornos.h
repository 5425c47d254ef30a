// Readers of the authority's replies that the document families share: the opening of every reply, a document's
// protocol, the service status, the batch answer and the receipt query; and the reading of their fields.
#pragma once

#include "fiscal/base/DFeEnums.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace kiv::platform::xml {
class XmlDocument;
class XmlNode;
}

namespace kiv::fiscal {

struct TCamposRetInfEvento;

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

// One protocol of a document (protNFe/infProt, protMDFe/infProt).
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
    QString XMLprotDFe;  // the protocol element as it stood in the reply
};

class TRetConsStatServ : public TRetornoDFe {
public:
    QDateTime dhRecbto;
    int TMed = 0;
    QDateTime dhRetorno;
    QString xObs;
    bool LerXml();
};

// Asynchronous batch answer (retEnviNFe, retEnviMDFe with infRec).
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

// The content of the first of `nomes` found in a SOAP reply (its child elements as text); empty when none is there.
QString ExtrairResultadoSoap(const QString& soap, const QStringList& nomes);

// The fields of a reply as its readers take them: trimmed text of a child, its digits as a number, an ISO date-time,
// the environment code; the parsed root of a text (false for an empty or unreadable one); a protocol element whose
// key element is "ch" + `tagGrupo`.
namespace leitura {
[[nodiscard]] QString texto(const platform::xml::XmlNode& pai, const char* nome);
[[nodiscard]] int inteiro(const platform::xml::XmlNode& pai, const char* nome);
[[nodiscard]] QDateTime dataHora(const platform::xml::XmlNode& pai, const char* nome);
[[nodiscard]] TZUDaTipoAmbiente ambiente(const platform::xml::XmlNode& pai);
[[nodiscard]] QString cnpjCpf(const platform::xml::XmlNode& pai);   // the CNPJ child, or else the CPF
[[nodiscard]] bool raiz(const QString& xml, platform::xml::XmlDocument& doc);
[[nodiscard]] TProtDFe protocolo(const platform::xml::XmlNode& prot, const QString& tagGrupo);
// The fields every family's event result (retEvento/infEvento) carries; the key, the type and the family's own
// fields are the family's to read.
void resultadoEvento(const platform::xml::XmlNode& inf, TCamposRetInfEvento& r);
} // namespace leitura

} // namespace kiv::fiscal
