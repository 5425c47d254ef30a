// Cora and Asaas: barcode free fields, printed fields and the refused CNAB entry points.

#include "TZUDaBancoCoraAsaas.h"

#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

namespace kiv::finance::boleto {

using namespace cnab;

namespace {

// Builds the barcode free field and printed fields of two banks and turns their CNAB entry points
// into exceptions. Each constructor sets the number and wallet widths; the Asaas free field reads
// TamanhoMaximoNossoNum back to size both its run of zeros and its number. Both free fields take
// their last two characters from carteiraDeDois, which throws on any other length. The refusing
// overrides pass through naoImplementado, which joins the class name from the virtual NomeDaClasse
// to the operation.
QString naoImplementado(const QString& classe, const char* operacao)
{
    return QStringLiteral("ESSE METODO %1 %2 NÃO ESTÁ IMPLEMENTADO NESSA CLASSE").arg(classe, QString::fromUtf8(operacao));
}

// Both barcodes end in a two-character wallet; another length would move every digit after it.
QString carteiraDeDois(const TZUDaTitulo& titulo)
{
    if (titulo.Carteira.size() != 2)
        throw EZUDaBoleto(QStringLiteral("Carteira \"%1\" deve ter 2 caracteres").arg(titulo.Carteira));
    return titulo.Carteira;
}

} // namespace

TZUDaBancoCora::TZUDaBancoCora(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 9;
    Nome = QStringLiteral("CORA");
    Numero = 403;
    TamanhoMaximoNossoNum = 10;
    TamanhoCarteira = 2;
}

QString TZUDaBancoCora::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    // Punctuation goes before the cut: 12.345.678/0001-90 gives 12345678, while cutting first
    // would leave 12.345.6.
    return letrasEDigitos(cedente().CNPJCPF()).left(8) + titulo.NossoNumero;
}

QString TZUDaBancoCora::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    // With a 10-character number this makes 5 + 8 + 10 + 2 = 25, the length of a boleto free
    // field; the number is joined as it stands.
    return QStringLiteral("00000") + MontarCampoNossoNumero(titulo) + carteiraDeDois(titulo);
}

QString TZUDaBancoCora::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    return cedente().Agencia();
}

void TZUDaBancoCora::GerarRegistroHeader400(int, QStringList&)
{
    throw EZUDaBoletoCoraException(naoImplementado(NomeDaClasse(), "Remessa 400"));
}

QString TZUDaBancoCora::GerarRegistroHeader240(int)
{
    throw EZUDaBoletoCoraException(naoImplementado(NomeDaClasse(), "Remessa 240"));
}

void TZUDaBancoCora::LerRetorno400(const QStringList&)
{
    throw EZUDaBoletoCoraException(naoImplementado(NomeDaClasse(), "Retorno 400"));
}

void TZUDaBancoCora::LerRetorno240(const QStringList&)
{
    throw EZUDaBoletoCoraException(naoImplementado(NomeDaClasse(), "Retorno 240"));
}

TZUDaBancoAsaas::TZUDaBancoAsaas(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 8;
    Nome = QStringLiteral("ASAAS");
    Numero = 461;
    TamanhoMaximoNossoNum = 9;
    TamanhoCarteira = 2;
    TamanhoConta = 7;
}

QString TZUDaBancoAsaas::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    // 3 + (20 - 9) zeros + 9 + 2 = 25 characters. The zeros shrink as TamanhoMaximoNossoNum grows,
    // so the total holds if that width changes.
    return QStringLiteral("111") + QString(20 - TamanhoMaximoNossoNum, QLatin1Char('0'))
        + exato(titulo.NossoNumero.trimmed(), TamanhoMaximoNossoNum, "Nosso número") + carteiraDeDois(titulo);
}

QString TZUDaBancoAsaas::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    QString conta = c.Conta();
    // Stops at the last character, so "0012345" prints as 12345 and an account of zeros still
    // prints one 0. Only the local copy is shortened.
    while (conta.size() > 1 && conta.startsWith(QLatin1Char('0')))
        conta.remove(0, 1);
    return c.Agencia() + QStringLiteral(" / ") + conta + QLatin1Char('-') + c.ContaDigito;
}

void TZUDaBancoAsaas::GerarRegistroHeader400(int, QStringList&)
{
    throw EZUDaBoletoAsaasException(naoImplementado(NomeDaClasse(), "Remessa CNAB400"));
}

QString TZUDaBancoAsaas::GerarRegistroHeader240(int)
{
    throw EZUDaBoletoAsaasException(naoImplementado(NomeDaClasse(), "Remessa CNAB240"));
}

void TZUDaBancoAsaas::LerRetorno400(const QStringList&)
{
    throw EZUDaBoletoAsaasException(naoImplementado(NomeDaClasse(), "Retorno CNAB400"));
}

void TZUDaBancoAsaas::LerRetorno240(const QStringList&)
{
    throw EZUDaBoletoAsaasException(naoImplementado(NomeDaClasse(), "Retorno CNAB240"));
}

} // namespace kiv::finance::boleto
