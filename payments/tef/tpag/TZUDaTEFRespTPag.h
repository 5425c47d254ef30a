// A TPag operation's answer: the library object's name=value lines, read into the properties.
#pragma once

#include "payments/tef/TZUDaTEFResp.h"

#include <QStringList>

namespace kiv::payments::tef::tpag {

class TZUDaTEFRespTPag : public TZUDaTEFResp {
public:
    void SetStrings(const QStringList& linhas);
    void ConteudoToProperty() override;
    [[nodiscard]] bool ChaveLivreValida(const QString& chave) const override;
};

} // namespace kiv::payments::tef::tpag
