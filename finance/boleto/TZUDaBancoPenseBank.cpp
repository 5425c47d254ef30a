/*
 * Derives a bank from the Banco do Brasil class by resetting its constants once the base
 * constructor has run and by rewording a few printed fields; whatever is not overridden here runs
 * in the base class.
 */
#include "TZUDaBancoPenseBank.h"

#include "TZUDaBoleto.h"
#include "platform/text/Numbers.h"

namespace kiv::finance::boleto {

TZUDaBancoPenseBank::TZUDaBancoPenseBank(TZUDaBanco* banco)
    : TZUDaBancoBrasil(banco)
{
    Digito = 9;
    Nome = QStringLiteral("Pense Bank");
    Numero = 1;
    TamanhoMaximoNossoNum = 0;
    TamanhoConta = 12;
    TamanhoAgencia = 4;
    TamanhoCarteira = 2;
    CodigosMoraAceitos = QStringLiteral("0123");
}

QString TZUDaBancoPenseBank::MontarNossoNumeroCompleto(const TZUDaTitulo& titulo) const
{
    return QStringLiteral("000") + TZUDaBancoBrasil::MontarNossoNumeroCompleto(titulo);
}

QString TZUDaBancoPenseBank::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    return QStringLiteral("000") + TZUDaBancoBrasil::MontarCampoNossoNumero(titulo);
}

QString TZUDaBancoPenseBank::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    // The account passes through a number conversion, which drops its leading zeros, while the
    // agency is only trimmed and keeps its own.
    return c.Agencia().trimmed() + QLatin1Char('/') + platform::wholeNumberText(c.Conta());
}

QString TZUDaBancoPenseBank::MontarCampoCarteira(const TZUDaTitulo& titulo) const { return titulo.Carteira; }

} // namespace kiv::finance::boleto
