// A PayGo Web response: the transaction's result fields kept as numbered lines, and the
// properties, receipts and instalments derived from them.
#pragma once

#include "payments/tef/TZUDaTEFArquivo.h"
#include "payments/tef/TZUDaTEFResp.h"

namespace kiv::payments::tef::paygo {

class TZUDaTEFRespPayGoWeb : public TZUDaTEFResp {
public:
    void ConteudoToProperty() override;
    [[nodiscard]] QList<CampoProtegido> CamposProtegidos() const override;
};

// Derives every property of a response from PayGo Web numbered fields.
void ConteudoToPropertyPayGoWeb(TZUDaTEFResp& aResp);
// Writes the number=value result lines into the response's content (not cleared first), then
// derives its properties.
void DadosDaTransacaoToTEFResp(const TZUDaTEFParametros& aDadosDaTransacao, TZUDaTEFResp& aResp);
// A result value with the library's "\xHH" escapes undone.
[[nodiscard]] QString DesescaparValor(const QString& valor);

} // namespace kiv::payments::tef::paygo
