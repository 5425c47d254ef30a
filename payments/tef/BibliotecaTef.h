// Where a vendor's library is found in the folder the settings give: by the name the settings give
// when they name a file, else by the vendor's Windows name or its Linux forms.
#pragma once

#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace kiv::payments::tef {

// The names a library of Windows name `nome` ("ctfclient.dll") goes by: that name, then
// "libctfclient.so" and "ctfclient.so" (and their lower-case forms).
[[nodiscard]] inline QStringList nomesBiblioteca(const QString& nome)
{
    QStringList r{nome};
    QString base = nome;
    if (base.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive))
        base.chop(4);
    for (const QString& b : {base, base.toLower()}) {
        const QString comLib = b.startsWith(QLatin1String("lib")) ? b : QStringLiteral("lib") + b;
        for (const QString& n : {QString(comLib + QStringLiteral(".so")), QString(b + QStringLiteral(".so"))})
            if (!r.contains(n))
                r << n;
    }
    return r;
}

// The library in `pasta` (which ends with its separator): the configured name alone when the
// settings give one, else the first of the names of `nome` that is a file there; empty when none is.
[[nodiscard]] inline QString bibliotecaNaPasta(const QString& pasta, const QString& nomeConfigurado, const QString& nome)
{
    const QStringList nomes = nomeConfigurado.trimmed().isEmpty() ? nomesBiblioteca(nome)
                                                                  : QStringList{QFileInfo(nomeConfigurado.trimmed()).fileName()};
    for (const QString& n : nomes)
        if (QFileInfo(pasta + n).isFile())
            return pasta + n;
    return {};
}

} // namespace kiv::payments::tef
