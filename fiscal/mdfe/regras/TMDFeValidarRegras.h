// The authority's rejection rules that can be checked on a manifest before it is sent, with the authority's codes.
#pragma once

#include "fiscal/mdfe/document/TMDFe.h"

#include <QDateTime>
#include <QString>

namespace kiv::fiscal::mdfe {

class TMDFeValidarRegras {
public:
    // The record is not owned.
    explicit TMDFeValidarRegras(const TMDFe& AOwner) : FMDFe(AOwner) {}

    TVersaoMDFe VersaoDF = TVersaoMDFe::ve300;
    TZUDaTipoAmbiente Ambiente = TZUDaTipoAmbiente::taHomologacao;
    int tpEmis = 1;
    int CodigoUF = 0;
    QString UF;
    // The failed rules, one per line, under a heading with the manifest's number; empty when all hold.
    QString Erros;

    // `Agora` is when the caller started; the rules do not depend on it.
    bool Validar(const QDateTime& Agora = {});

private:
    const TMDFe& FMDFe;
};

} // namespace kiv::fiscal::mdfe
