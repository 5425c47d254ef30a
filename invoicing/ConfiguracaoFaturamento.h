// The local settings and screen choices the invoicing routines read, passed in by their callers.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QString>
#include <optional>

namespace kiv::invoicing {

// From "conf.ini" (the local settings window).
struct ConfiguracaoFaturamento {
    int ambienteNfe = 1;        // [NFE] AMBIENTE: 0 "Produção", 1 "Homologação", 2 "Sandbox"
    int ambienteNfce = 1;       // [NFCE] AMBIENTE
    QString serieNfce = QStringLiteral("001");   // [NFCE] SERIE
    bool reforma = false;       // [NFE] REFORMA "SIM"
    QString caminhoDfe;         // [GERAL] CAMINHO_DFE, ending with a separator
    bool nfcePreview = false;   // [NFCE] PREVIEW "Sim"
    QString nfceImpressora;     // [NFCE] IMPRESSORA
    QString pastaPrograma;      // the program's folder, ending with a separator
    // ICMS rate of special-situation goods on deferral invoices with CFOP 5202 or 5949.
    platform::Decimal aliquotaDiferimentoFixa;
};

// The choices the builder takes from the windows that called it, when they are open.
struct EntradasTela {
    std::optional<int> presencaCaixa;   // presence entry chosen at the cash desk (index 0..6)
    std::optional<int> presencaNfce;    // presence entry of the NFC-e screen's identification dialog
    std::optional<int> condicaoNfe;     // payment condition chosen on the outgoing-invoice screen
    std::optional<int> presencaNfe;     // presence entry of the outgoing-invoice screen
};

// What the routines show: the alert box (title, text) and a plain message box.
class AvisosFaturamento {
public:
    virtual ~AvisosFaturamento() = default;
    virtual void alerta(const QString& titulo, const QString& mensagem) = 0;
    virtual void mensagem(const QString& texto) = 0;
};

// The NF-e code of a presence entry: the first six entries give "0" to "5", the seventh "9".
[[nodiscard]] inline QString codigoPresenca(int indice)
{
    if (indice < 0 || indice > 6)
        return {};
    return indice == 6 ? QStringLiteral("9") : QString::number(indice);
}

} // namespace kiv::invoicing
