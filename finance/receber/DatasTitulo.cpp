#include "finance/receber/DatasTitulo.h"

namespace kiv::finance::receber {

QDate dataDigitada(const QString& texto, const QDate& atual, const std::function<void(const QString&)>& mensagem)
{
    if (texto == QLatin1String("  /  /    "))
        return atual;
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) {
        if (mensagem)
            mensagem(QStringLiteral("Data Inválida"));
        return atual;
    }
    return d;
}

} // namespace kiv::finance::receber
