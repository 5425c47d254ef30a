#include "TZUDaBancoClass.h"

#include "fiscal/base/TZUDaCalcDigito.h"

namespace kiv::finance {

namespace {

const QDate kBaseFator(2000, 7, 3);
constexpr int kCicloFator = 9000;

QString zeroPadded(const QString& text, int width)
{
    return text.size() >= width ? text.left(width) : text.rightJustified(width, QLatin1Char('0'));
}

} // namespace

QString TZUDaBancoClass::GetLocalPagamento() const
{
    return QStringLiteral("Pagar preferencialmente nas agencias do %1").arg(Nome);
}

QString TZUDaBancoClass::CalcularDigitoCodigoBarras(const QString& codigoBarras43) const
{
    fiscal::TZUDaCalcDigito modulo;
    modulo.CalculoPadrao();
    modulo.Documento = codigoBarras43;
    modulo.Calcular();
    const int digito = modulo.DigitoFinal();
    return (digito == 0 || digito >= 10) ? QStringLiteral("1") : QString::number(digito);
}

QString TZUDaBancoClass::CalcularFatorVencimento(const QDate& data) const
{
    if (!data.isValid())
        return QStringLiteral("0000");
    const qint64 dias = kBaseFator.daysTo(data);
    const qint64 resto = dias % kCicloFator; // keeps the sign: dates before the base fall to 0
    const qint64 fator = std::max<qint64>(resto + 1000, 0);
    return zeroPadded(QString::number(fator), 4);
}

QDate DataDoFatorVencimento(int fator, int ciclo)
{
    if (fator <= 0 || fator > 9999 || ciclo < 0)
        return {};
    return kBaseFator.addDays(qint64(fator) - 1000 + qint64(ciclo) * kCicloFator);
}

QString TZUDaBancoClass::DefineCampoLivreCodigoBarras(const TZUDaTitulo&) const { return {}; }

QString TZUDaBancoClass::DefineAceite(const TZUDaTitulo& titulo) const
{
    return titulo.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N");
}

QString TZUDaBancoClass::DefineAceiteSimNao(const TZUDaTitulo& titulo) const
{
    return titulo.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("S") : QStringLiteral("N");
}

QString TZUDaBancoClass::DefineCodigoMulta(const TZUDaTitulo& titulo) const
{
    return titulo.PercentualMulta <= 0 ? QStringLiteral("0") : QStringLiteral("2");
}

QString TZUDaBancoClass::DefineCarteiraNossoNumero(const TZUDaTitulo& titulo) const
{
    return titulo.Carteira + titulo.NossoNumero;
}

QString TZUDaBancoClass::TipoDescontoToString(TZUDaTipoDesconto value) const
{
    return QString::number(static_cast<int>(value));
}

int TZUDaBancoClass::CalcularTamMaximoNossoNumero(const QString&, const QString&, const QString&) const
{
    return TamanhoMaximoNossoNum;
}

QString TZUDaBancoClass::MontarCodigoBarras(const TZUDaTitulo& titulo) const
{
    const QString fator = CalcularFatorVencimento(titulo.Vencimento);
    const auto centavos = (titulo.ValorDocumento * platform::Decimal(100))
                              .round(0, platform::RoundingMode::HalfEven);
    const QString valor = zeroPadded(centavos.toString(), 10);
    const QString codigo = zeroPadded(QString::number(Numero), 3) + QLatin1Char('9') + fator + valor
        + DefineCampoLivreCodigoBarras(titulo);
    return QString(codigo.left(4)) + CalcularDigitoCodigoBarras(codigo) + codigo.mid(4);
}

QString TZUDaBancoClass::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    return titulo.NossoNumero;
}

QString TZUDaBancoClass::MontarCampoCarteira(const TZUDaTitulo& titulo) const
{
    return titulo.Carteira;
}

QString TZUDaBancoClass::MontarLinhaDigitavel(const QString& codigoBarras, const TZUDaTitulo&) const
{
    fiscal::TZUDaCalcDigito modulo;
    modulo.FormulaDigito = fiscal::TZUDaCalcDigFormula::frModulo10;
    modulo.MultiplicadorInicial = 1;
    modulo.MultiplicadorFinal = 2;
    modulo.MultiplicadorAtual = 2;
    auto digito = [&modulo](const QString& documento) -> QString {
        modulo.Documento = documento;
        modulo.Calcular();
        return QString::number(modulo.DigitoFinal());
    };
    // The fourth digit of the first group is always the currency "9", not position 4.
    const QString doc1 = codigoBarras.left(3) + QLatin1Char('9') + codigoBarras.mid(19, 5);
    const QString grupo1 = doc1.left(5) + QLatin1Char('.') + doc1.mid(5, 4) + digito(doc1);
    auto grupoDe10 = [&](qsizetype inicio) -> QString {
        const QString doc = codigoBarras.mid(inicio, 10);
        return doc.left(5) + QLatin1Char('.') + doc.mid(5, 5) + digito(doc);
    };
    return grupo1 + QLatin1Char(' ') + grupoDe10(24) + QLatin1Char(' ') + grupoDe10(34)
        + QLatin1Char(' ') + codigoBarras.mid(4, 1) + QLatin1Char(' ') + codigoBarras.mid(5, 14);
}

} // namespace kiv::finance
