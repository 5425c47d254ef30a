#pragma once

// Windows-1252, written out: the banks read and write CNAB files in this code page, and a
// line's length is its number of bytes, so the conversion must not depend on what the
// platform's converters happen to support.

#include <QByteArray>
#include <QString>

namespace kiv::finance::boleto::cp1252 {

namespace detalhe {

// 0x80 to 0x9F; the five bytes the code page leaves undefined stand for themselves.
inline constexpr char16_t kAltos[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace detalhe

// One byte per character; what the code page cannot hold becomes "?", as stored files have it.
inline QByteArray codificar(const QString& texto)
{
    QByteArray out;
    out.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += char(u);
            continue;
        }
        char b = '?';
        for (int i = 0; i < 32; ++i)
            if (detalhe::kAltos[i] == u) {
                b = char(0x80 + i);
                break;
            }
        out += b;
    }
    return out;
}

inline QString decodificar(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        out += (u >= 0x80 && u <= 0x9F) ? QChar(detalhe::kAltos[u - 0x80]) : QChar(char16_t(u));
    }
    return out;
}

} // namespace kiv::finance::boleto::cp1252
