/*
 * Settles the ICMS situation code and the CFOP of one invoice item, and answers what the group of
 * a code carries. ajustaCst comes first; the caller looks its result up in the reference table and
 * hands it over in EntradaCfop, where cfopDaOperacao chooses the CFOP and paraODestino then
 * rewrites its first digit for the destination. The functions work from their arguments and keep
 * no changing state, so items can be handled in any order.
 */
#include "invoicing/CstCfop.h"

#include "fiscal/nfe/regras/TNFeValidarRegras.h"

#include <QStringList>
#include <initializer_list>

namespace kiv::invoicing {

QString ajustaCst(const EntradaCst& e, const QString& cstInicial)
{
    QString cst = cstInicial;
    // Leaves before the state and customer rules, so on an NFC-e 101 becomes 102 and another code,
    // 60 for example, stays even for a customer of another state.
    if (e.nfce)
        return cst == QLatin1String("101") ? QStringLiteral("102") : cst;
    if (!e.cstDiferenciado.isEmpty())
        return cst;
    // For a supplier the single rule is 60 to 10 across states; the margin and final-consumer
    // rules below are for customers.
    if (!e.cliente) {
        if (e.interestadual && cst == QLatin1String("60"))
            cst = QStringLiteral("10");
        return cst;
    }
    // The interstate rate picks the margin column: 12 reads saida12, 7 reads saida7, and any other
    // rate, zero included, reads saida4.
    if (e.interestadual && e.substTributario == QLatin1String("NAO")) {
        const Decimal margem = e.aliquotaInterestadual == Decimal(12) ? e.saida12
                             : e.aliquotaInterestadual == Decimal(7) ? e.saida7
                                                                     : e.saida4;
        // The length tells the two code families apart: a zero margin turns 60 into 00 and 201
        // into 102. A 60 changed here no longer meets the next test.
        if (margem.isZero())
            cst = cst.size() == 2 ? QStringLiteral("00") : QStringLiteral("102");
    }
    if (e.interestadual && cst == QLatin1String("60") && e.subsTributarioCliente == QLatin1String("SIM"))
        cst = QStringLiteral("10");
    if (cst == QLatin1String("101") && e.consumidorFinal == QLatin1String("SIM"))
        cst = QStringLiteral("102");
    return cst;
}

namespace {

// The operation's CFOP with the first digit of the destination; a text that is no CFOP stays.
QString paraODestino(const QString& cfop, bool interestadual, bool exterior)
{
    if (cfop.size() != 4)
        return cfop;
    const QChar d = cfop.at(0);
    int primeiro = 0;
    if (d >= QLatin1Char('1') && d <= QLatin1Char('3'))
        primeiro = 1;
    else if (d >= QLatin1Char('5') && d <= QLatin1Char('7'))
        primeiro = 5;
    else
        return cfop;
    // Working from 1 or 5 undoes a digit already moved: 6102 sold inside the state gives 5102,
    // 1202 from another state gives 2202. Abroad wins over interstate.
    return QString::number(primeiro + (exterior ? 2 : interestadual ? 1 : 0)) + cfop.mid(1);
}

QString cfopDaOperacao(const EntradaCfop& e)
{
    const QString& op = e.operacao;
    if (!e.cstDiferenciado.isEmpty() || op.size() < 4)
        return op;
    const QString d = op.left(1);
    const QString s = op.mid(1, 3);
    static const QStringList devolucoes = {QStringLiteral("410"), QStringLiteral("411"), QStringLiteral("412"),
                                           QStringLiteral("413"), QStringLiteral("201"), QStringLiteral("202")};
    // Returns look at the product's own code, not the adjusted one: 5202 gives 5411 for a product
    // coded 60 and 5202 for one coded 00.
    if (devolucoes.contains(s))
        return d + ((e.cstProduto == QLatin1String("60") || e.cstProduto == QLatin1String("500")) ? QStringLiteral("411")
                                                                                                 : QStringLiteral("202"));
    if (op.at(1) == QLatin1Char('9') || s == QLatin1String("556") || s == QLatin1String("116") || op == QLatin1String("6110"))
        return op;

    const bool propria = e.tipoProduto == QStringLiteral("PRODUÇÃO PRÓPRIA");
    const bool combustivel = e.tipoProduto == QStringLiteral("COMBUSTÍVEL");
    // Fuel to a final consumer (or at the cash desk) is 656, to a reseller 655.
    const auto combustivelCfop = [&]() -> QString {
        return d + ((e.nfce || e.consumidorFinal != QLatin1String("NAO")) ? QStringLiteral("656") : QStringLiteral("655"));
    };
    static const QStringList tributadas = {QStringLiteral("00"), QStringLiteral("40"), QStringLiteral("41"),
                                           QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103")};
    static const QStringList stCobrado = {QStringLiteral("10"), QStringLiteral("30"), QStringLiteral("70"),
                                          QStringLiteral("201"), QStringLiteral("202"), QStringLiteral("203")};
    const QString& c = e.codigo;
    if (tributadas.contains(c)) {
        if (propria)
            return d + QStringLiteral("101");
        if (combustivel)
            return combustivelCfop();
        // An interstate operation to these two registrations stays as typed: 6108 is kept instead
        // of becoming 6102.
        if (!e.nfce && op.startsWith(QLatin1Char('6'))
            && (e.inscricaoDestino == QLatin1String("ISENTO") || e.inscricaoDestino == QLatin1String("NAO CONTRIBUINTE")))
            return op;
        return d + QStringLiteral("102");
    }
    // The NFC-e takes goods under substitution as 5405 (fuel as 5656); a producer's own goods under its own
    // substitution have no CFOP the NFC-e takes.
    if (e.nfce && (stCobrado.contains(c) || c == QLatin1String("60") || c == QLatin1String("500"))) {
        if (propria && stCobrado.contains(c))
            return d + QStringLiteral("401");
        return combustivel ? combustivelCfop() : QStringLiteral("5405");
    }
    if (c == QLatin1String("10") || c == QLatin1String("30"))
        return d + (propria ? QStringLiteral("401") : QStringLiteral("403"));
    if (c == QLatin1String("60") || c == QLatin1String("500")) {
        if (e.interestadual)
            return QStringLiteral("6404");
        if (!combustivel)
            return d + QStringLiteral("405");
        return combustivelCfop();
    }
    // Codes with no rule above, such as 20, 51 or 90, and an empty code keep the operation's CFOP.
    return op;
}

bool umDe(const QString& codigo, std::initializer_list<const char*> codigos)
{
    for (const char* c : codigos)
        if (codigo == QLatin1String(c))
            return true;
    return false;
}

} // namespace

QString escolheCfop(const EntradaCfop& e)
{
    // Both flags are false for an NFC-e, so 5102 stays 5102 whatever the customer's state.
    return e.nfce ? paraODestino(cfopDaOperacao(e), false, false) : paraODestino(cfopDaOperacao(e), e.interestadual, e.exterior);
}

bool cfopDaNfce(const QString& cfop) { return fiscal::nfe::cfopAceitoNaNfce(cfop); }

QString recusaItemNfce(const QString& cfop, const QString& codigoProduto, const QString& descricao)
{
    if (cfopDaNfce(cfop))
        return {};
    return QStringLiteral("O item %1 - %2 não pode sair em NFC-e: o CFOP %3 não é aceito na NFC-e. Emita uma NF-e para ele.")
        .arg(codigoProduto, descricao, cfop);
}

bool grupoTemIcmsProprio(const QString& codigo) { return umDe(codigo, {"00", "10", "20", "51", "70", "90", "900"}); }
bool grupoTemReducao(const QString& codigo) { return umDe(codigo, {"20", "51", "70", "90", "900"}); }
bool grupoTemSt(const QString& codigo) { return umDe(codigo, {"10", "30", "70", "90", "201", "202", "203", "900"}); }
bool grupoTemCreditoSimples(const QString& codigo) { return umDe(codigo, {"101", "201", "900"}); }

bool destinoNaoContribuinte(bool cliente, const QString& indicadorIe, const QString& inscricao)
{
    if (!cliente)
        return inscricao == QStringLiteral("NÃO CONTRIBUINTE");
    // An empty indicator also counts as a non-contributor.
    return indicadorIe != QLatin1String("CONTRIBUINTE") && indicadorIe != QLatin1String("ISENTO");
}

} // namespace kiv::invoicing
