/*
 * Holds the Vortx rules that do not depend on a record layout: check digits, barcode free field,
 * printed fields, remittance file names and code lookups. The digits all come from one remainder
 * routine, which works through the inherited Modulo object, so every call sets that object up
 * again before calculating. Numbers pass through comoNumero first, which makes the digit and the
 * barcode use the same eleven-digit form. Occurrence and reason lookups are handed to the Inter
 * tables, and both 240 entry points throw because only the 400 layout is supported.
 */
#include "TZUDaBancoVortx.h"

#include "TZUDaBancoInterTabelas_p.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBanco.h"
#include "finance/boleto/TZUDaBoleto.h"

namespace kiv::finance::boleto {

namespace {

using namespace cnab;

// A field taken as a number: its digits without the leading zeros, zero-filled to n. Any
// length of digits is kept whole (a number past 32 bits is itself), a letter is refused.
QString comoNumero(const QString& v, int n, const char* campo)
{
    const QString t = v.trimmed();
    if (t.isEmpty() || digitosDe(t) != t)
        throw EZUDaBoleto(QStringLiteral("%1 \"%2\" deve ser numérico").arg(QString::fromUtf8(campo), v));
    QString s = t;
    // Stops at one character, so "0000" becomes "0" and not an empty text, while "0001234" becomes
    // "1234" and fits a field of four.
    while (s.size() > 1 && s.startsWith(QLatin1Char('0')))
        s.remove(0, 1);
    return exato(s, n, campo);
}

} // namespace

TZUDaBancoVortx::TZUDaBancoVortx(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 7;
    Nome = QStringLiteral("VORTX");
    Numero = 310;
    // The same width is written as a literal 11 where the digit and the free field are built, so
    // the two have to change together.
    TamanhoMaximoNossoNum = 11;
    TamanhoAgencia = 4;
    TamanhoConta = 9;
    TamanhoCarteira = 3;
    CodigosMoraAceitos = QStringLiteral("012");
}

QString TZUDaBancoVortx::CalcularDigitoRestoModulo11(const QString& texto) const
{
    if (digitosDe(texto) != texto)
        throw EZUDaBoleto(QStringLiteral("\"%1\" deve ser numérico para o dígito").arg(texto));
    // The weights are set after CalculoPadrao so that they replace its defaults. For "12" the sum
    // is 2 x 9 + 1 x 8 = 26, and 26 mod 11 gives the digit 4.
    Modulo.CalculoPadrao();
    Modulo.MultiplicadorInicial = 9;
    Modulo.MultiplicadorFinal = 2;
    Modulo.Documento = texto;
    Modulo.Calcular();
    const int resto = Modulo.ModuloFinal();
    return QString::number(resto == 10 ? 0 : resto);
}

QString TZUDaBancoVortx::CalcularDigitoCodigoBarras(const QString& codigoBarras43) const
{
    const QString d = CalcularDigitoRestoModulo11(codigoBarras43);
    // A barcode digit is never 0: remainders 0 and 10 both arrive here as "0" and leave as "1".
    return d == QLatin1String("0") ? QStringLiteral("1") : d;
}

QString TZUDaBancoVortx::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    return CalcularDigitoRestoModulo11(comoNumero(titulo.NossoNumero, 11, "Nosso número"));
}

QString TZUDaBancoVortx::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    // The widths 4, 10 and 11 make the 25 positions of the free field. Account and its digit are
    // joined first and filled as one number.
    return comoNumero(c.Agencia(), 4, "Agência") + comoNumero(c.Conta() + c.ContaDigito, 10, "Conta")
        + comoNumero(titulo.NossoNumero, 11, "Nosso número");
}

QString TZUDaBancoVortx::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    return titulo.NossoNumero + QLatin1Char('-') + CalcularDigitoVerificador(titulo);
}

QString TZUDaBancoVortx::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    const QString& codigo = c.CodigoCedente;
    // The last character of the code is printed as its digit, so "123456" gives "12345-6". The min
    // keeps chopped within range when the code is empty.
    return comoNumero(c.Agencia(), 4, "Agência") + QLatin1Char('/') + codigo.chopped(std::min<qsizetype>(1, codigo.size()))
        + QLatin1Char('-') + codigo.right(1);
}

TZUDaBancoClass::NossoNumeroEDigito TZUDaBancoVortx::DefineNossoNumeroEDigito(const TZUDaTitulo& titulo) const
{
    // Zeros are sent only when the bank issues and the title has no number yet. A real number is
    // kept and gets its own digit even then.
    if (cedente().ResponEmissao == TZUDaResponEmissao::tbBancoEmite
        && (titulo.NossoNumero.isEmpty() || titulo.NossoNumero == QString(TamanhoMaximoNossoNum, QLatin1Char('0'))))
        return {QString(CalcularTamMaximoNossoNumero(titulo.Carteira, titulo.NossoNumero, QString()), QLatin1Char('0')),
                QStringLiteral("0")};
    return {titulo.NossoNumero, CalcularDigitoVerificador(titulo)};
}

QString TZUDaBancoVortx::NomeArquivoRemessaDaSequencia(int n) const
{
    // The name shows n + 1, so 0 gives "01" and 98 gives "99". Beyond that two digits would not
    // do, and the empty name says there is none.
    if (n < 0 || n >= 99)
        return {};
    const TZUDaBoleto& b = boleto();
    const QString prefixo = b.PrefixArqRemessa.isEmpty() ? QStringLiteral("CVX") : b.PrefixArqRemessa;
    return b.DirArqRemessa + QLatin1Char('/') + prefixo + b.Relogio().date().toString(QStringLiteral("ddMMyy"))
        + esquerda(b.Cedente().Conta(), 9) + QString::number(n + 1).rightJustified(2, QLatin1Char('0'))
        + (b.Homologacao ? QStringLiteral(".TST") : QStringLiteral(".REM"));
}

TZUDaTipoOcorrencia TZUDaBancoVortx::CodOcorrenciaToTipo(int codOcorrencia) const { return inter::tipoRetorno(codOcorrencia); }
QString TZUDaBancoVortx::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const { return inter::codigoRetorno(tipo); }
QString TZUDaBancoVortx::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const { return inter::descricao(tipo); }
TZUDaTipoOcorrencia TZUDaBancoVortx::CodOcorrenciaToTipoRemessa(int codOcorrencia) const { return inter::tipoRemessa(codOcorrencia); }

QString TZUDaBancoVortx::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    return inter::motivo(tipo, codMotivo, true);
}

QString TZUDaBancoVortx::GerarRegistroHeader240(int)
{
    throw EZUDaBoleto(QStringLiteral("CNAB240 não permitido para o layout deste banco."));
}

void TZUDaBancoVortx::LerRetorno240(const QStringList&)
{
    throw EZUDaBoleto(QStringLiteral("CNAB240 não permitido para o layout deste banco."));
}

} // namespace kiv::finance::boleto
