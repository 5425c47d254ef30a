// Groups that the NF-e and the MDF-e layouts give with the same elements: one record for both.
#pragma once

#include "fiscal/base/TZUDaColecao.h"

#include <QString>

namespace kiv::fiscal {

// The street address of the issuer's and the places' groups; each document adds what its layout adds.
struct TEnderecoDFe {
    QString xLgr;
    QString nro;
    QString xCpl;
    QString xBairro;
    int cMun = 0;
    QString xMun;
    int CEP = 0;
    QString UF;
    QString fone;
};

// Who else may download the document.
struct TautXMLCollectionItem {
    QString CNPJCPF;
};
using TautXMLCollection = TZUDaColecao<TautXMLCollectionItem>;

struct TLacresCollectionItem {
    QString nLacre;
};
using TLacresCollection = TZUDaColecao<TLacresCollectionItem>;

// The additional texts for the tax office and for the taxpayer.
struct TinfAdic {
    QString infAdFisco;
    QString infCpl;
};

} // namespace kiv::fiscal
