// A PayKit response: the library's transaction log (JSON) and the receipt text, kept as two
// numbered lines, and the properties read from them.
#pragma once

#include "payments/tef/TZUDaTEFResp.h"

namespace kiv::payments::tef::paykit {

class TZUDaTEFRespPayKit : public TZUDaTEFResp {
public:
    void ConteudoToProperty() override;
};

// Every byte below 32 or above 127 as "\x" and two upper-case hexadecimal digits, and back.
[[nodiscard]] QString EscaparTexto(const QString& texto);
[[nodiscard]] QString DesescaparTexto(const QString& texto);

} // namespace kiv::payments::tef::paykit
