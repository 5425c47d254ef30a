// Reading and writing the library's fixed-size text fields (ANSI, zero-filled).
#pragma once

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstring>

namespace kiv::payments::tef::scope {

// Up to the first zero byte, trailing blanks removed.
inline QString textoCampo(const char* campo, std::size_t tamanho)
{
    std::size_t n = 0;
    while (n < tamanho && campo[n] != '\0')
        ++n;
    QString t = QString::fromLatin1(campo, static_cast<qsizetype>(n));
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    return t;
}

template <std::size_t N>
QString textoCampo(const char (&campo)[N])
{
    return textoCampo(campo, N);
}

// Cut to the field and padded with zero bytes.
template <std::size_t N>
void copiarCampo(char (&campo)[N], const QByteArray& texto)
{
    std::memset(campo, 0, N);
    std::memcpy(campo, texto.constData(), std::min<std::size_t>(N, static_cast<std::size_t>(texto.size())));
}

} // namespace kiv::payments::tef::scope
