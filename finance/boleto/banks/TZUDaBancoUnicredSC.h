#pragma once

// Unicred boletos of SC issued under Bradesco (237): the Unicred digit, printed nosso número,
// CNAB 240 segments and code tables, with Bradesco's barcode free field, its species codes and
// a CNAB 400 detail of their own. Headers, trailers and readers are the generic ones.

#include "TZUDaBancoUnicredRS.h"

namespace kiv::finance::boleto {

class TZUDaBancoUnicredSC : public TZUDaBancoUnicredRS {
public:
    explicit TZUDaBancoUnicredSC(TZUDaBanco* banco);

    [[nodiscard]] QString DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString DefineEspecieDoc(const TZUDaTitulo& titulo) const override;
    // The detail and, with two message lines or more, the message record. A title with more
    // lines than the two records hold is refused, never cut short.
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
};

} // namespace kiv::finance::boleto
