// A SiTef response: each field the library hands over kept as an escaped numbered line, and the
// properties, receipts, bills and instalments derived from those lines.
#pragma once

#include "payments/tef/TZUDaTEFResp.h"

namespace kiv::payments::tef::clisitef {

class TZUDaTEFRespCliSiTef : public TZUDaTEFResp {
public:
    // Stores one field as the library sent it; fields that repeat take the next sequence.
    void GravaInformacao(qint32 identificacao, const QString& informacao);
    // Raises EZUDaTEFArquivo when field 161 (the payment number) is not an integer.
    void ConteudoToProperty() override;
    [[nodiscard]] QList<CampoProtegido> CamposProtegidos() const override;
};

// Bytes below 32 and from 128 up as "\xHH"; EscaparSiTef and DesescaparSiTef undo each other.
[[nodiscard]] QString EscaparSiTef(const QString& valor);
[[nodiscard]] QString DesescaparSiTef(const QString& valor);

} // namespace kiv::payments::tef::clisitef
