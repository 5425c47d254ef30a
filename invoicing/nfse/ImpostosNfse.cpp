/*
 * Turns a service-tax profile row into the tax amounts of a note. The profile's rates are
 * percentages, read from the database once; the calculation itself touches no database and works
 * on the profile and the total it is given.
 */
#include "invoicing/nfse/ImpostosNfse.h"

#include "platform/db/Connection.h"

namespace kiv::invoicing::nfse {

namespace {

// An empty column counts as a zero rate, so an unfilled tax yields a zero amount instead of
// reaching the parser.
Decimal valor(const platform::db::TextRow& r, const char* coluna)
{
    const QString t = r.value(QString::fromLatin1(coluna));
    return t.isEmpty() ? Decimal() : Decimal::parse(t);
}

// Rounded to cents with halves going up: 2.5 percent of 33.00 is 0.825, giving 0.83.
Decimal imposto(const Decimal& taxa, const Decimal& total)
{
    return (taxa * total / Decimal(100)).round(2, platform::RoundingMode::HalfUp);
}

} // namespace

std::optional<PerfilTributacao> lePerfil(platform::db::Connection& conn, int idTribNfse)
{
    const auto linhas = platform::db::textRows(conn, QStringLiteral("select * from trib_nfse where id_trib_nfse = :id"),
                                               {{QStringLiteral("id"), idTribNfse}});
    // An unknown id gives no profile, which callers must tell apart from a profile whose rates are
    // all zero.
    if (linhas.isEmpty())
        return std::nullopt;
    const auto& r = linhas.first();
    PerfilTributacao p;
    p.id = idTribNfse;
    p.nome = r.value(QStringLiteral("nome"));
    p.irpj = valor(r, "irpj");
    p.csll = valor(r, "csll");
    p.pis = valor(r, "pis");
    p.cofins = valor(r, "cofins");
    p.issqn = valor(r, "issqn");
    p.inss = valor(r, "inss");
    // The withholding flags stay as the stored text; they are not interpreted here.
    p.irpjRetem = r.value(QStringLiteral("irpj_retem"));
    p.csllRetem = r.value(QStringLiteral("csll_retem"));
    p.pisRetem = r.value(QStringLiteral("pis_retem"));
    p.cofinsRetem = r.value(QStringLiteral("cofins_retem"));
    p.inssRetem = r.value(QStringLiteral("inss_retem"));
    p.issqnRetem = r.value(QStringLiteral("issqn_retem"));
    return p;
}

// Each tax is taken on the full total and rounded on its own, whatever its withholding flag says;
// nothing is deducted from the total.
ImpostosNota calcula_imposto_nfse(const PerfilTributacao& p, const Decimal& t)
{
    ImpostosNota n;
    n.pcsll = p.csll;
    n.csll = imposto(p.csll, t);
    n.pcofins = p.cofins;
    n.cofins = imposto(p.cofins, t);
    n.ppis = p.pis;
    n.pis = imposto(p.pis, t);
    n.pir = p.irpj;
    n.ir = imposto(p.irpj, t);
    n.aliquota = p.issqn;
    n.issqn = imposto(p.issqn, t);
    n.pinss = p.inss;
    n.inss = imposto(p.inss, t);
    return n;
}

} // namespace kiv::invoicing::nfse
