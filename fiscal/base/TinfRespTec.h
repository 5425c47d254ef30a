// The technical responsible's group, the same in every document family's layout.
#pragma once

#include <QString>

namespace kiv::fiscal {

struct TinfRespTec {
    QString CNPJ;
    QString xContato;
    QString email;
    QString fone;
    int idCSRT = 0;
    QString hashCSRT;
};

} // namespace kiv::fiscal
