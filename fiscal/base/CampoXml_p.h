// Routines the XML writers and readers of this layer share; not part of the public interface.
#pragma once

#include "fiscal/base/DFeEnums.h"
#include "platform/decimal/Decimal.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace kiv::fiscal::detail {

// A field's value as text; a Decimal gives its own text.
QString textoDoValor(const QVariant& v);
// A number's value, or none when the value is not a number.
std::optional<platform::Decimal> decimalDoValor(const QVariant& v);
// Date-time of a value; a null value is the empty date. Raises EConvertError when not a date.
QDateTime dataHoraDoValor(const QVariant& v);
// No date at all, or the zero date 30/12/1899.
bool dataHoraZero(const QDateTime& dt);
// The decimal places a decimal field kind writes; -1 for other kinds (inline: asked for every field).
inline int casasDecimais(TZUDaTipoCampo t)
{
    using T = TZUDaTipoCampo;
    switch (t) {
    case T::tcDe1: return 1;
    case T::tcDe2: return 2;
    case T::tcDe3: return 3;
    case T::tcDe4: return 4;
    case T::tcDe5: return 5;
    case T::tcDe6: return 6;
    case T::tcDe7: return 7;
    case T::tcDe8: return 8;
    case T::tcDe10: return 10;
    default: return -1;
    }
}
// Text file read whole, each line ending in "\r\n". Raises EZUDaException when it cannot be opened.
QString lerArquivoXml(const QString& caminho);
// Runs of blanks folded to one; line breaks made "\n" and then the separator.
QString ajustarEspacosEQuebras(QString s, bool removerEspacos, bool substituirQuebras,
                               const QString& separador);

} // namespace kiv::fiscal::detail
