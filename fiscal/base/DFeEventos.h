// The fields that the events of every document family carry, as their layouts name them: the event of a request,
// the authority's result for one event and the opening of an event batch's reply. Each family's records derive
// from these and add their document's key and their own groups.
#pragma once

#include "fiscal/base/DFeEnums.h"

#include <QDateTime>
#include <QString>
#include <cstdint>

namespace kiv::fiscal {

struct TCamposInfEvento {
    TZUDaTipoAmbiente tpAmb = TZUDaTipoAmbiente::taProducao;
    QDateTime dhEvento;
    TZUDaTipoEvento tpEvento = TZUDaTipoEvento::teNaoMapeado;
    int nSeqEvento = 0;
    QString versaoEvento;

    void setcOrgao(int v) { m_cOrgao = v; }

protected:
    int m_cOrgao = 0;
};

struct TCamposRetInfEvento {
    QString Id;
    TZUDaTipoAmbiente tpAmb = TZUDaTipoAmbiente::taProducao;
    QString verAplic;
    int cOrgao = 0;
    int cStat = 0;
    QString xMotivo;
    TZUDaTipoEvento tpEvento = TZUDaTipoEvento::teNaoMapeado;
    QString xEvento;
    int nSeqEvento = 0;
    QString CNPJDest;
    QString emailDest;
    QDateTime dhRegEvento;
    QString nProt;
    QString XML;
    QString NomeArquivo;
};

struct TCamposRetEvento {
    std::int64_t idLote = 0;
    QString versao;
    TZUDaTipoAmbiente tpAmb = TZUDaTipoAmbiente::taProducao;
    QString verAplic;
    int cStat = 0;
    int cOrgao = 0;
    QString xMotivo;
};

} // namespace kiv::fiscal
