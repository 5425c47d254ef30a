#include "finance/receber/DatasTitulo.h"

namespace kiv::finance::receber {

QDate dataDigitada(const QString& texto, const QDate& atual, const QString& campo,
                   const std::function<void(const QString&)>& mensagem)
{
    if (texto == QLatin1String("  /  /    "))
        return atual;
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) {
        if (mensagem)
            mensagem(QStringLiteral("O campo %1: \"%2\" não é uma data (dia/mês/ano).").arg(campo, texto.trimmed()));
        return atual;
    }
    return d;
}

} // namespace kiv::finance::receber
