// A service the provider's web service does not offer: nothing was sent, and no connection failed.
#pragma once

#include "fiscal/base/ZADOdUVuDuriduvor.h"

namespace kiv::fiscal::nfse {

class EServicoNaoImplementado : public ZADOdUVuDuriduvor {
public:
    explicit EServicoNaoImplementado(const QString& servico)
        : ZADOdUVuDuriduvor(QStringLiteral("Serviço %1 não implementado para este provedor.").arg(servico)),
          Servico(servico)
    {
    }
    QString Servico;
};

} // namespace kiv::fiscal::nfse
