/*
 * Builds what a printed Inter title needs: the number, its check digit, the barcode and the agency
 * and account texts. Number, digit and barcode all rest on nossoNumero, which validates and pads
 * the title's number by wallet, so they agree on its width. Wallet 112 carries 11 digits and no
 * calculated digit; other wallets carry 10 plus the digit, so both fill 11 places. Occurrence
 * codes are looked up in the inter tables, and the 240 layout is refused by exception.
 */
#include "TZUDaBancoInter.h"

#include "TZUDaBancoInterTabelas_p.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBanco.h"
#include "finance/boleto/TZUDaBoleto.h"

namespace kiv::finance::boleto {

namespace {

using namespace cnab;

bool carteira112(const QString& carteira) { return carteira == QLatin1String("112"); }

} // namespace

TZUDaBancoInter::TZUDaBancoInter(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 9;
    Nome = QStringLiteral("INTER");
    Numero = 77;
    TamanhoMaximoNossoNum = 11;
    TamanhoAgencia = 4;
    TamanhoConta = 9;
    TamanhoCarteira = 3;
    CodigosMoraAceitos = QStringLiteral("012");
}

QString TZUDaBancoInter::GetLocalPagamento() const { return QStringLiteral("Pagavel em qualquer banco até o vencimento."); }

// Only the wallet counts; the number and the agreement are ignored.
int TZUDaBancoInter::CalcularTamMaximoNossoNumero(const QString& carteira, const QString&, const QString&) const
{
    return carteira112(carteira) ? 11 : 10;
}

QString TZUDaBancoInter::nossoNumero(const TZUDaTitulo& titulo) const
{
    const QString n = titulo.NossoNumero.trimmed();
    // Refuses dots, dashes and letters instead of dropping them. "123" becomes "00000000123" for
    // wallet 112 and "0000000123" for others.
    if (digitosDe(n) != n)
        throw EZUDaBoleto(QStringLiteral("Nosso número \"%1\" deve ser numérico").arg(titulo.NossoNumero));
    return exato(n, CalcularTamMaximoNossoNumero(titulo.Carteira, n, QString()), "Nosso número");
}

QString TZUDaBancoInter::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    const QString texto = cedente().Agencia() + titulo.Carteira + nossoNumero(titulo);
    if (digitosDe(texto) != texto)
        throw EZUDaBoleto(QStringLiteral("Agência e carteira \"%1\" devem ser numéricas para o dígito do nosso número").arg(texto));
    // Modulo is kept between calls, so every setting is written again before Calcular; one left
    // over from another calculation would change the digit.
    Modulo.FormulaDigito = fiscal::TZUDaCalcDigFormula::frModulo10;
    Modulo.MultiplicadorInicial = 2;
    Modulo.MultiplicadorFinal = 1;
    Modulo.MultiplicadorAtual = 0;
    Modulo.Documento = texto;
    Modulo.Calcular();
    return QString::number(Modulo.DigitoFinal());
}

QString TZUDaBancoInter::MontarCodigoBarras(const TZUDaTitulo& titulo) const
{
    // An empty or zero number stops here, so a wallet 112 title needs the number given by the bank
    // before it can have a barcode.
    if (platform::longOrZero(titulo.NossoNumero) == 0)
        throw EZUDaBoleto(QStringLiteral("Banco %1 Nosso Número não Informado").arg(Nome));
    const TZUDaCedente& c = cedente();
    const QString agencia = c.Agencia().trimmed();
    if (digitosDe(agencia) != agencia || digitosDe(titulo.Carteira) != titulo.Carteira)
        throw EZUDaBoleto(QStringLiteral("Agência \"%1\" e carteira \"%2\" devem ser numéricas").arg(agencia, titulo.Carteira));
    const QString numero = nossoNumero(titulo);
    // Put together without its check digit. The last four parts are 4 + 3 + 7 + 11 = 25 positions:
    // wallet 112 fills the 11 with its number, the others with ten digits and the calculated one.
    const QString codigo = esquerda(QString::number(Numero), 3) + QLatin1Char('9') + CalcularFatorVencimento(titulo.Vencimento())
        + valorCodigoBarras(titulo) + exato(agencia, 4, "Agência")
        + exato(titulo.Carteira, 3, "Carteira") + exato(c.CodigoCedente.trimmed(), 7, "Código do beneficiário")
        + (carteira112(titulo.Carteira) ? numero : numero + CalcularDigitoVerificador(titulo));
    // The check digit is worked out over the other digits and then set in as the fifth character,
    // after the first four.
    return conferirCodigoBarras(codigo.left(4) + CalcularDigitoCodigoBarras(codigo) + codigo.mid(4));
}

QString TZUDaBancoInter::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    const QString n = nossoNumero(titulo);
    // For wallet 112 the eleventh digit of the number stands after the dash: 12345678901 prints as
    // 1234567890-1.
    return c.Agencia() + c.AgenciaDigito + QLatin1Char('/') + titulo.Carteira + QLatin1Char('/') + n.left(10) + QLatin1Char('-')
        + (carteira112(titulo.Carteira) ? n.mid(10, 1) : CalcularDigitoVerificador(titulo));
}

QString TZUDaBancoInter::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    return c.Agencia() + c.AgenciaDigito + QLatin1Char('/') + c.Conta();
}

QString TZUDaBancoInter::NomeArquivoRemessaDaSequencia(int n) const
{
    // There is one name per remittance number, so any later try gets an empty string. Number 12
    // gives CI400_001_0000012.rem.
    if (n != 0)
        return {};
    const TZUDaBoleto& b = boleto();
    return b.DirArqRemessa + QStringLiteral("/CI400_001_") + QString::number(b.NumeroArquivo).rightJustified(7, QLatin1Char('0'))
        + QStringLiteral(".rem");
}

TZUDaTipoOcorrencia TZUDaBancoInter::CodOcorrenciaToTipo(int codOcorrencia) const { return inter::tipoRetorno(codOcorrencia); }
QString TZUDaBancoInter::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const { return inter::codigoRetorno(tipo); }
QString TZUDaBancoInter::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const { return inter::descricao(tipo); }
TZUDaTipoOcorrencia TZUDaBancoInter::CodOcorrenciaToTipoRemessa(int codOcorrencia) const { return inter::tipoRemessa(codOcorrencia); }

QString TZUDaBancoInter::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    return inter::motivo(tipo, codMotivo);
}

QString TZUDaBancoInter::GerarRegistroHeader240(int)
{
    throw EZUDaBoleto(QStringLiteral("Não permitido para o layout deste banco."));
}

void TZUDaBancoInter::LerRetorno240(const QStringList&)
{
    throw EZUDaBoleto(QStringLiteral("Não permitido para o layout deste banco."));
}

} // namespace kiv::finance::boleto
