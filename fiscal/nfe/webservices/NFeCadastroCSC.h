// Messages of the taxpayer registry consultation (ConsCad / retConsCad) and of the NFC-e security-code
// administration (admCscNFCe / its reply).
#pragma once

#include "fiscal/base/DFeEnums.h"
#include "fiscal/nfe/NFeConversao.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace kiv::fiscal::nfe {

// Request for the registry data of one taxpayer in the state UF.
class TConsCad {
public:
    QString UF;
    QString IE;
    QString CNPJ;
    QString CPF;
    QString Versao;
    // One identifier: IE, else CNPJ, else CPF (written even when empty).
    [[nodiscard]] QString GerarXML() const;
};

// One infCad entry of the reply. The address fields, xLgr to CEP, come from its ender child but
// are kept flat here.
struct TInfCadCollectionItem {
    QString IE;
    QString CNPJ;
    QString CPF;
    QString UF;
    int cSit = 0;
    int indCredNFe = 0;
    int indCredCTe = 0;
    QString xNome;
    QString xFant;
    QString xRegApur;
    int CNAE = 0;
    // The three dates are null when the reply leaves them out.
    QDate dIniAtiv;
    QDate dUltSit;
    QDate dBaixa;
    QString IEUnica;
    QString IEAtual;
    QString xLgr;
    QString nro;
    QString xCpl;
    QString xBairro;
    int cMun = 0;
    QString xMun;
    QString CEP;
};

// Set XmlRetorno, then call LerXML, which fills the other fields from it.
class TRetConsCad {
public:
    QString versao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    QString UF;
    QString IE;
    QString CNPJ;
    QString CPF;
    QDateTime dhCons;
    int cUF = 0;
    // One item for each infCad, in the order of the reply; one query can bring several.
    QList<TInfCadCollectionItem> InfCad;
    QString XmlRetorno;
    // Never raises: an unreadable reply gives false.
    bool LerXML();
};

// Request to consult or change the security codes of the taxpayer given by raizCNPJ.
class TAdmCSCNFCe {
public:
    QString Versao;
    TZUDaTipoAmbiente tpAmb = TZUDaTipoAmbiente::taProducao;
    TpcnIndOperacao indOP = TpcnIndOperacao::ioConsultaCSC;
    QString raizCNPJ;
    // This and codigoCsc are written only when indOP is ioRevogaCSC; otherwise their values are
    // ignored.
    int idCsc = 0;
    QString codigoCsc;
    [[nodiscard]] QString GerarXML() const;
    [[nodiscard]] static QString ObterNomeArquivo();
};

struct TRetdadosCscCollectionItem {
    int idCsc = 0;
    QString codigoCsc;
};

// Reply to TAdmCSCNFCe; LerXml reads it from XmlRetorno and rebuilds dadosCsc each time.
class TRetAdmCSCNFCe {
public:
    QString versao;
    TZUDaTipoAmbiente tpAmb = TZUDaTipoAmbiente::taProducao;
    TpcnIndOperacao indOP = TpcnIndOperacao::ioConsultaCSC;
    int cStat = 0;
    QString xMotivo;
    QList<TRetdadosCscCollectionItem> dadosCsc;
    QString XmlRetorno;
    // False when the text is empty or cannot be parsed; a refusal by the authority still gives
    // true, with its reason in cStat and xMotivo.
    bool LerXml();
};

} // namespace kiv::fiscal::nfe
