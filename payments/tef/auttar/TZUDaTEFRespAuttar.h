// An Auttar response: one numbered line per subfield the library answered, and the properties
// read from them.
#pragma once

#include "payments/tef/TZUDaTEFResp.h"

namespace kiv::payments::tef::auttar {

class TZUDaTEFRespAuttar : public TZUDaTEFResp {
public:
    void ConteudoToProperty() override;
    void ProcessarTipoInterno(const TZUDaTEFLinha& linha) override;
    [[nodiscard]] QList<CampoProtegido> CamposProtegidos() const override;
};

// "\x" and two hexadecimal digits replaced by that byte.
[[nodiscard]] QString DesescaparAuttar(const QString& valor);

} // namespace kiv::payments::tef::auttar
