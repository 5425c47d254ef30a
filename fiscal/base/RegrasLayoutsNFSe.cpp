/*
 * Converts between program values and the codes and texts of the DSF, Equiplano and Giap layouts.
 * The functions keep no state; the two DSF ones share a table, which keeps writing and reading in
 * step.
 */
#include "fiscal/base/RegrasLayoutsNFSe.h"

#include "platform/text/Digits.h"

namespace kiv::fiscal {

namespace {

struct Linha {
    TipoDeducaoDSF tipo;
    const char* texto;
};

// Row order matters: moving the hyphenated row up would change the text written for
// `SubEmpreitada`.
constexpr Linha kTiposDeducaoDSF[] = {
    {TipoDeducaoDSF::Materiais, "Despesas com Materiais"},
    {TipoDeducaoDSF::SubEmpreitada, "Despesas com Subempreitada"},
    {TipoDeducaoDSF::SubEmpreitada, "Despesas com Sub-empreitada"},
    {TipoDeducaoDSF::Valor, "Deducao de Valor"},
    {TipoDeducaoDSF::Veiculacao, "Servicos de Veiculacao e Divulgacao"},
};

} // namespace

QString TextoTipoDeducaoDSF(TipoDeducaoDSF tipo)
{
    // The first text of a kind is the one written.
    for (const Linha& l : kTiposDeducaoDSF)
        if (l.tipo == tipo)
            return QString::fromLatin1(l.texto);
    return {};
}

TipoDeducaoDSF TipoDeducaoDSFDe(const QString& texto)
{
    for (const Linha& l : kTiposDeducaoDSF)
        if (texto.compare(QLatin1String(l.texto), Qt::CaseInsensitive) == 0)
            return l.tipo;
    return TipoDeducaoDSF::Nenhum;
}

// Leading zeros vanish in the number, so "07.02" becomes 702 and gives 7 and 2. Digits past the
// sub-item are ignored, and a lone "7", if the minimum allows it, gives sub-item 0.
std::optional<std::pair<int, int>> ItemESubItemEquiplano(const QString& codigo, int minimoDigitos)
{
    QString digitos = platform::digitsOf(codigo);
    bool ok = false;
    const int n = digitos.toInt(&ok);
    if (!ok)
        return std::nullopt;
    const QString s = QString::number(n);
    if (s.size() < minimoDigitos)
        return std::nullopt;
    const int item = n <= 999 ? 1 : 2;
    return std::make_pair(s.left(item).toInt(), s.mid(item, 2).toInt());
}

QString TipoDocumentoEquiplano(const QString& digitos, const QString& estrangeiro)
{
    if (!estrangeiro.trimmed().isEmpty())
        return QStringLiteral("3");
    // Any length other than 14 counts as a CPF, an empty text included.
    return digitos.size() == 14 ? QStringLiteral("2") : QStringLiteral("1");
}

QString TipoDocumentoGiap(const QString& digitos) { return digitos.size() == 11 ? QStringLiteral("F") : QStringLiteral("J"); }

} // namespace kiv::fiscal
