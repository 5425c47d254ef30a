// NF-e events: the record of one event, the request batch (envEvento) and the authority's reply (retEnvEvento).
#pragma once

#include "fiscal/base/DFeEnums.h"
#include "fiscal/base/TSignature.h"
#include "fiscal/base/TTimeZoneConf.h"
#include "fiscal/nfe/NFeLayouts.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>

namespace kiv::fiscal::nfe {

class TDetEvento {
public:
    QString xCorrecao;
    QString nProt;
    QString xJust;
    [[nodiscard]] const QString& xCondUso() const { return m_xCondUso; }
    // An empty text stores the standard conditions of use of a correction letter.
    void setxCondUso(const QString& value);

private:
    QString m_xCondUso;
};

class TInfEvento {
public:
    QString id;
    TZUDaTipoAmbiente tpAmb = TZUDaTipoAmbiente::taHomologacao;
    QString CNPJ;
    QString chNFe;
    QDateTime dhEvento;
    TZUDaTipoEvento tpEvento = TZUDaTipoEvento::teNaoMapeado;
    int nSeqEvento = 0;
    QString versaoEvento;
    TDetEvento detEvento;

    // The stored body, else the key's UF.
    [[nodiscard]] int cOrgao() const;
    void setcOrgao(int v) { m_cOrgao = v; }
    [[nodiscard]] QString TipoEvento() const;
    [[nodiscard]] QString DescEvento() const;

private:
    int m_cOrgao = 0;
};

class TRetInfEvento {
public:
    QString Id;
    QString NomeArquivo;
    TZUDaTipoAmbiente tpAmb = TZUDaTipoAmbiente::taHomologacao;
    QString verAplic;
    int cOrgao = 0;
    int cStat = 0;
    QString xMotivo;
    QString chNFe;
    QString tpEvento;  // the six-digit code as the reply gives it
    QString xEvento;
    int nSeqEvento = 0;
    QDateTime dhRegEvento;
    QString nProt;
    QString XML;  // the result's infEvento; for a registered event the sending service puts the procEventoNFe here
};

struct TInfEventoCollectionItem {
    TInfEvento InfEvento;
    TSignature signature;
    TRetInfEvento RetInfEvento;
};

class TEventoNFe {
public:
    std::int64_t idLote = 0;
    QString Versao = QStringLiteral("1.00");
    QList<TInfEventoCollectionItem> Evento;
    TTimeZoneConf TimeZoneConf;
    QString XmlEnvio;
    QStringList Alertas;

    TInfEventoCollectionItem& New();
    // Builds XmlEnvio and each event's id; false when an alert was raised.
    bool GerarXML();
};

// The reply to an event batch.
class TRetEventoNFe {
public:
    QString XmlRetorno;
    QString versao;
    TZUDaTipoAmbiente tpAmb = TZUDaTipoAmbiente::taHomologacao;
    QString verAplic;
    int cOrgao = 0;
    int cStat = 0;
    QString xMotivo;
    QList<TRetInfEvento> retEvento;
    bool LerXml();
};

// Where an event goes: the layout of the service and the authority's section of the services table.
struct RotaEvento {
    TLayOut layout;
    QString autorizador;
};
// `modeloNFCe`: the configured model is NFC-e; `ufChave`: the abbreviation of the key's UF.
RotaEvento RotearEvento(TZUDaTipoEvento tipo, TZUDaTipoEmissao formaEmissao, bool modeloNFCe, int ufConfigurada,
                        const QString& ufChave);

} // namespace kiv::fiscal::nfe
