/*
 * Puts Bradesco's own rules into the Pine bank class for boletos that Bradesco collects. The
 * constructor sets the sizes and numbers the inherited code works with, and the overrides replace
 * the parts where the two banks differ. The check digit from CalcularDigitoVerificador goes both
 * into the printed number and into the number sent in the remittance file. The inherited CNAB 400
 * writer and reader reach these methods through virtual calls.
 */
#include "TZUDaBancoPineBradesco.h"

#include "LayoutBradesco.h"

#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

namespace kiv::finance::boleto {

using namespace cnab;

TZUDaBancoPineBradesco::TZUDaBancoPineBradesco(TZUDaBanco* banco)
    : TZUDaBancoPine(banco)
{
    Nome = QStringLiteral("Bradesco");
    Numero = 237;
    TamanhoMaximoNossoNum = 11;
    TamanhoAgencia = 4;
    TamanhoConta = 6;
    TamanhoCarteira = 2;
    // With this set, the CNAB 400 writer leaves out the guarantor record.
    fCorrespondente = true;
    NumeroCorrespondente = 643;
}

QString TZUDaBancoPineBradesco::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    return layoutbradesco::digitoP(Modulo, titulo.Carteira + titulo.NossoNumero);
}

QString TZUDaBancoPineBradesco::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    return layoutbradesco::campoLivre(c.Agencia(), titulo.Carteira, titulo.NossoNumero, c.Conta());
}

QString TZUDaBancoPineBradesco::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    return titulo.Carteira + QLatin1Char('/') + titulo.NossoNumero + QLatin1Char('-') + CalcularDigitoVerificador(titulo);
}

QString TZUDaBancoPineBradesco::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    return c.Agencia() + QLatin1Char('-') + c.AgenciaDigito + QLatin1Char('/') + c.Conta() + QLatin1Char('-') + c.ContaDigito;
}

QString TZUDaBancoPineBradesco::MontarNossoNumeroRemessa(const TZUDaTitulo& titulo) const
{
    // When the bank issues the boleto, the number is not known yet and goes as 13 zeros.
    const QString correspondente = cedente().ResponEmissao == TZUDaResponEmissao::tbCliEmite
        ? exato(titulo.NossoNumero + CalcularDigitoVerificador(titulo), 13, "Nosso número no correspondente")
        : QString(13, QLatin1Char('0'));
    // 11 + 13 + 3 makes the 27 characters that GerarRegistroTransacao400 insists on.
    return QString(11, QLatin1Char('0')) + correspondente + QString(3, QLatin1Char(' '));
}

QString TZUDaBancoPineBradesco::DefineCodigoEmissaoBoleto(const TZUDaTitulo&) const
{
    return cedente().ResponEmissao == TZUDaResponEmissao::tbCliEmite ? QStringLiteral("4") : QStringLiteral("7");
}

void TZUDaBancoPineBradesco::LerNossoNumeroRetorno(const QString& linha, TZUDaTitulo& titulo) const
{
    TZUDaBancoPine::LerNossoNumeroRetorno(linha, titulo);
    // Zero-based 94 is column 95, so this reads columns 95 to 105.
    titulo.NossoNumeroCorrespondente = linha.mid(94, TamanhoMaximoNossoNum);
}

} // namespace kiv::finance::boleto
