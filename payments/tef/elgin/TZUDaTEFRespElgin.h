// An Elgin response: the library's final JSON answer, kept whole in one numbered field so that
// the stored file stays a numbered-field file, and the properties read from it.
#pragma once

#include "payments/tef/TZUDaTEFResp.h"

namespace kiv::payments::tef::elgin {

class TZUDaTEFRespElgin : public TZUDaTEFResp {
public:
    static constexpr qint32 kCampoResposta = 1;
    [[nodiscard]] QString Resposta() const;
    void setResposta(const QString& json);
    void ConteudoToProperty() override;
};

} // namespace kiv::payments::tef::elgin
