// The authority's rejection rules checked locally before a document is sent: every failure at once,
// each with the authority's code and text, in a fixed order.
#pragma once

#include "fiscal/nfe/document/TNFe.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace kiv::fiscal::nfe {

// The CFOPs an NFC-e may carry (the authority's list; any other is rejection 725).
[[nodiscard]] bool cfopAceitoNaNfce(const QString& cfop);

class TNFeValidarRegras {
public:
    explicit TNFeValidarRegras(const TNFe& AOwner) : FNFe(AOwner) {}

    [[nodiscard]] const TNFe& NFe() const { return FNFe; }
    TZUDaTipoAmbiente Ambiente = TZUDaTipoAmbiente::taProducao;
    int tpEmis = 1;     // emission-form code of the configuration (1 normal ... 9 off-line)
    int CodigoUF = 0;   // IBGE code of the configured UF
    // UFs where an NFC-e may not be delivered home; the authority publishes no such list today, so none by default.
    QStringList UFsSemEntregaDomicilio;

    [[nodiscard]] const QString& Erros() const { return FErros; }
    [[nodiscard]] const QDateTime& Agora() const { return FAgora; }

    // True when no rule failed; builds Erros.
    bool Validar(const QDateTime& Agora);

private:
    const TNFe& FNFe;
    QDateTime FAgora;
    QString FErros;
};

// -1, 0 or +1: A against B after rounding the difference to 9 places, within the tolerance.
[[nodiscard]] int CompararComTolerancia(const platform::Decimal& A, const platform::Decimal& B,
                                        const platform::Decimal& tolerancia);

} // namespace kiv::fiscal::nfe
