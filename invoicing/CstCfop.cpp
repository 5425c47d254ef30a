#include "invoicing/CstCfop.h"

namespace kiv::invoicing {

QString ajustaCst(const EntradaCst& e, const QString& cstInicial)
{
    QString cst = cstInicial;
    if (e.nfce)
        return cst == QLatin1String("101") ? QStringLiteral("102") : cst;
    if (!e.cstDiferenciado.isEmpty())
        return cst;
    if (!e.cliente) {
        if (e.interestadual && cst == QLatin1String("60"))
            cst = QStringLiteral("10");
        return cst;
    }
    if (e.interestadual && e.substTributario == QLatin1String("NAO")) {
        const Decimal margem = e.aliquotaInterestadual == Decimal(12) ? e.saida12
                             : e.aliquotaInterestadual == Decimal(7) ? e.saida7
                                                                     : e.saida4;
        if (margem.isZero())
            cst = cst.size() == 2 ? QStringLiteral("00") : QStringLiteral("102");
    }
    if (e.interestadual && cst == QLatin1String("60") && e.subsTributarioCliente == QLatin1String("SIM"))
        cst = QStringLiteral("10");
    if (cst == QLatin1String("101") && e.consumidorFinal == QLatin1String("SIM"))
        cst = QStringLiteral("102");
    return cst;
}

QString escolheCfop(const EntradaCfop& e)
{
    const QString& op = e.operacao;
    if (!e.cstDiferenciado.isEmpty() || op.size() < 4)
        return op;
    const QString d = op.left(1);
    const QString s = op.mid(1, 3);
    static const QStringList devolucoes = {QStringLiteral("410"), QStringLiteral("411"), QStringLiteral("412"),
                                           QStringLiteral("413"), QStringLiteral("201"), QStringLiteral("202")};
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
    const QString& c = e.codigo;
    if (tributadas.contains(c)) {
        if (propria)
            return d + QStringLiteral("101");
        if (combustivel)
            return combustivelCfop();
        if (!e.nfce && op.startsWith(QLatin1Char('6'))
            && (e.inscricaoDestino == QLatin1String("ISENTO") || e.inscricaoDestino == QLatin1String("NAO CONTRIBUINTE")))
            return op;
        return d + QStringLiteral("102");
    }
    if (c == QLatin1String("10") || c == QLatin1String("30"))
        return d + (propria ? QStringLiteral("401") : QStringLiteral("403"));
    if (c == QLatin1String("60") || c == QLatin1String("500")) {
        if (e.interestadual)
            return e.nfce ? QStringLiteral("5405") : QStringLiteral("6404");
        if (!combustivel)
            return d + QStringLiteral("405");
        return combustivelCfop();
    }
    return op;
}

} // namespace kiv::invoicing
