// The fields that the events of every document family carry, as their layouts name them: the event of a request,
// the authority's result for one event and the opening of an event batch's reply, and the texts of each event
// type. Each family's records derive from these and add their document's key and their own groups.
#pragma once

#include "fiscal/base/DFeEnums.h"

#include <QDateTime>
#include <QString>
#include <cstdint>

namespace kiv::fiscal {

// What descEvento carries for a type (empty for a type of no table), and what is shown for it ("Não Definido"
// for a type of no table); the cancellation is shown as the family's `cancelamento` ("CANCELAMENTO DE NF-e").
[[nodiscard]] QString DescEventoDFe(TZUDaTipoEvento tipo);
[[nodiscard]] QString DescricaoTipoEventoDFe(TZUDaTipoEvento tipo, const QString& cancelamento);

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
