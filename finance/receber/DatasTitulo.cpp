/*
 * Turns the text typed into a masked date field into a date, falling back to the previous one; the
 * untouched mask leaves early, so it raises no message.
 */
#include "finance/receber/DatasTitulo.h"

#include "platform/text/TypedDate.h"

namespace kiv::finance::receber {

QDate dataDigitada(const QString& texto, const QDate& atual, const QString& campo,
                   const std::function<void(const QString&)>& mensagem)
{
    if (texto == QLatin1String("  /  /    "))
        return atual;
    const QDate d = platform::typedDate(texto);
    if (!d.isValid()) {
        if (mensagem)
            mensagem(platform::notADateText(campo, texto));
        return atual;
    }
    return d;
}

} // namespace kiv::finance::receber
