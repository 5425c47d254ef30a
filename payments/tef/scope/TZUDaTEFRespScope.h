// A Scope transaction's answer: the library object's name=value lines, read into the properties.
#pragma once

#include "payments/tef/TZUDaTEFResp.h"

namespace kiv::payments::tef::scope {

class TZUDaTEFRespScope : public TZUDaTEFResp {
public:
    void ConteudoToProperty() override;
    [[nodiscard]] bool ChaveLivreValida(const QString& chave) const override;

    // \xHH sequences back into bytes, read as ANSI.
    [[nodiscard]] static QString Desescapar(const QString& texto);
};

} // namespace kiv::payments::tef::scope
