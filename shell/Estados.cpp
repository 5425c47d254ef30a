/*
 * Serves the fixed list of state abbreviations and reduces a place name to a plain form, so that
 * two spellings can be compared.
 */
#include "shell/Estados.h"

namespace kiv::shell {

const QStringList& ufs()
{
    static const QStringList lista = {
        QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"), QStringLiteral("BA"),
        QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
        QStringLiteral("MG"), QStringLiteral("MS"), QStringLiteral("MT"), QStringLiteral("PA"), QStringLiteral("PB"),
        QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("PR"), QStringLiteral("RJ"), QStringLiteral("RN"),
        QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"), QStringLiteral("SE"),
        QStringLiteral("SP"), QStringLiteral("TO")};
    return lista;
}

QString nomeComparavel(const QString& nome)
{
    // Form D splits an accented letter into its base and combining marks, and the loop drops the
    // marks: "ã" becomes "a" plus a tilde, and " São " ends as "SAO". Spaces inside the name stay.
    QString r;
    for (const QChar c : nome.trimmed().normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            r.append(c);
    return r.toUpper();
}

} // namespace kiv::shell
