#pragma once

// What a CNAB 240 batch holds, counted from the lines written: the trailers write these
// counts, never a bank writer's own tally.

#include "platform/decimal/Decimal.h"

#include <QStringList>

namespace kiv::finance::boleto::cnab240 {

struct ResumoLote {
    int registrosLote = 0;    // batch header, detail segments and batch trailer
    int registrosArquivo = 0; // the same and the file header and trailer
    int titulos = 0;          // segments P
    platform::Decimal total;  // the face values of the segments P (positions 86-100)
};

// The lines so far: file header, batch header and every detail segment. With a filter, the
// titles and total count only the segments P it accepts (a bank's count by wallet or kind).
template <typename Filtro>
inline ResumoLote resumirLote(const QStringList& linhas, Filtro aceita)
{
    ResumoLote r;
    const int detalhes = std::max<int>(int(linhas.size()) - 2, 0);
    r.registrosLote = detalhes + 2;
    r.registrosArquivo = detalhes + 4;
    for (const QString& l : linhas) {
        if (l.size() < 100 || l.at(7) != u'3' || l.at(13) != u'P' || !aceita(l))
            continue;
        ++r.titulos;
        bool ok = false;
        const qlonglong centavos = l.mid(85, 15).toLongLong(&ok);
        if (ok)
            r.total = r.total + platform::Decimal(centavos) / platform::Decimal(100);
    }
    return r;
}

inline ResumoLote resumirLote(const QStringList& linhas)
{
    return resumirLote(linhas, [](const QString&) { return true; });
}

} // namespace kiv::finance::boleto::cnab240
