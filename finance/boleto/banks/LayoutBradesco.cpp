#include "LayoutBradesco.h"

#include "finance/boleto/TextoCnab_p.h"

#include <algorithm>

namespace kiv::finance::boleto::layoutbradesco {

using namespace cnab;

QString digitoPDoResultado(const fiscal::TZUDaCalcDigito& modulo)
{
    return modulo.ModuloFinal() == 1 ? QStringLiteral("P") : QString::number(modulo.DigitoFinal());
}

QString digitoP(fiscal::TZUDaCalcDigito& modulo, const QString& documento)
{
    if (documento.isEmpty() || digitosDe(documento) != documento)
        throw EZUDaBoleto(QStringLiteral("Nosso número \"%1\" tem caracteres que não são dígitos").arg(documento));
    modulo.CalculoPadrao();
    modulo.MultiplicadorFinal = 7;
    modulo.Documento = documento;
    modulo.Calcular();
    return digitoPDoResultado(modulo);
}

QString campoLivre(const QString& agencia, const QString& carteira, const QString& nossoNumero11, const QString& conta)
{
    return exato(digitosDe(agencia), 4, "Agência") + exato(carteira, 2, "Carteira") + exato(nossoNumero11, 11, "Nosso número")
        + exato(ultimos(conta, 7), 7, "Conta") + QLatin1Char('0');
}

} // namespace kiv::finance::boleto::layoutbradesco

namespace kiv::finance::boleto::bradesco {
QString motivo(TZUDaTipoOcorrencia tipo, const QString& codigo);
} // namespace kiv::finance::boleto::bradesco

namespace kiv::finance::boleto::layoutbradesco {

CnabValues camposDe(const QString& linha, std::initializer_list<CampoLido> campos)
{
    CnabValues v;
    for (const CampoLido& c : campos)
        v.insert(QLatin1String(c.nome), linha.mid(c.pos - 1, c.tamanho).leftJustified(c.tamanho, QLatin1Char(' ')));
    return v;
}

QString motivo(std::span<const GrupoMotivos> grupos, TZUDaTipoOcorrencia tipo, int codigo, int digitos)
{
    const QString codigoTexto = QString::number(codigo).rightJustified(digitos, QLatin1Char('0'));
    for (const GrupoMotivos& g : grupos) {
        if (g.tipo != tipo)
            continue;
        if (const char* t = ocorrencias::textoDe(g.textos, codigo))
            return QString::fromUtf8(t);
        if (std::find(g.codigos.begin(), g.codigos.end(), codigo) == g.codigos.end())
            break;
        const QString deBradesco = bradesco::motivo(tipo, QString::number(codigo).rightJustified(2, QLatin1Char('0')));
        if (!deBradesco.endsWith(QLatin1String(" - Outros Motivos")))
            return deBradesco;
        return codigoTexto + QStringLiteral("-Motivo ") + codigoTexto;
    }
    return codigoTexto + QStringLiteral(" - Outros Motivos");
}

} // namespace kiv::finance::boleto::layoutbradesco
