#pragma once

// The web-service log of one call of the boleto component: the file, the level rule, the line
// format; every line is masked (platform/text/Secrets.h) before it leaves the program.

#include "finance/boleto/TZUDaCedente.h"

#include <QString>
#include <QStringList>

namespace kiv::finance::boleto {

class TZUDaBoleto;

class TBoletoWSLog {
public:
    // Makes the log folder when logging is on and it is missing; NomeArquivoLog becomes
    // "ArqBoletoWS.log" when empty.
    explicit TBoletoWSLog(TZUDaBoleto& boleto);

    [[nodiscard]] const QString& ArquivoLog() const { return FArqLOG; }
    // Dropped at logNenhum; handed to OnGravarLog, then written when the handler asks for it or
    // the configured level reaches the message's. Every line is masked first.
    void DoLog(const QString& AMessage, TNivelLog ANivel) const;
    // A value of this exchange never to be written (a client secret, a token, a password).
    void Segredo(const QString& valor);

private:
    TZUDaBoleto& m_boleto;
    QString FArqLOG;
    QStringList m_segredos;
};

} // namespace kiv::finance::boleto
