// Sofisa through Santander: Santander's digit and barcode, Sofisa's detail with the
// correspondent's number, and the differences of its return.

#include "TZUDaBancoSofisaSantander.h"

#include "TZUDaBancoSofisa_p.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

namespace kiv::finance::boleto {

using namespace cnab;

namespace {

// The table that GerarRegistroTransacao400 searches for the title's EspecieDoc. The codes are not
// a plain sequence: 04 is absent and BCC is 19, so a new species needs its own code and not the
// next number.
constexpr sofisa::Especie kEspecies[] = {
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"DS", "06"}, {"LC", "07"}, {"BDP", "08"}, {"BCC", "19"}};

// 102, 201 and 101 are the bank's 5, 6 and 4; any other wallet is written as its number.
QString codigoCarteira(const QString& carteira)
{
    // The wallet is compared as a number, so leading zeros make no difference: "0102" and "102"
    // both give "5".
    const qlonglong n = platform::longOrZero(carteira);
    switch (n) {
    case 102: return QStringLiteral("5");
    case 201: return QStringLiteral("6");
    case 101: return QStringLiteral("4");
    default: return exato(QString::number(n), 1, "Código da carteira");
    }
}

} // namespace

TZUDaBancoSofisaSantander::TZUDaBancoSofisaSantander(TZUDaBanco* banco)
    : TZUDaBancoSofisa(banco)
{
    // The base constructor has already run, so these values replace whatever it set.
    // BancoDoRetorno later accepts either of the two bank numbers given here, 33 or 637.
    Numero = 33;
    Digito = 7;
    TamanhoMaximoNossoNum = 12;
    TamanhoCarteira = 4;
    NumeroCorrespondente = 637;
}

// Skips TZUDaBancoSofisa and calls TZUDaBancoClass directly, as does
// DefinePosicaoNossoNumeroRetorno. Keep both on the same class, since one gives the number and the
// other its position.
QString TZUDaBancoSofisaSantander::DefineNossoNumeroRetorno(const QString& linha) const
{
    return TZUDaBancoClass::DefineNossoNumeroRetorno(linha);
}

int TZUDaBancoSofisaSantander::DefinePosicaoNossoNumeroRetorno() const
{
    return TZUDaBancoClass::DefinePosicaoNossoNumeroRetorno();
}

QString TZUDaBancoSofisaSantander::NossoNumeroDoRetorno(const QString& linha) const
{
    // mid counts from 0, so offset 62 with length 11 is columns 63 to 73. A line that ends earlier
    // gives a shorter or empty text, not an error.
    return linha.mid(62, 11);
}

bool TZUDaBancoSofisaSantander::BancoDoRetorno(int numero) const
{
    return numero == Numero || numero == int(NumeroCorrespondente);
}

QString TZUDaBancoSofisaSantander::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    // Modulo outlives the call, so the standard setup comes first and the upper weight 9 is set on
    // top of it. ModuloFinal has to be read after Calcular.
    Modulo.CalculoPadrao();
    Modulo.MultiplicadorFinal = 9;
    Modulo.Documento = titulo.NossoNumero;
    Modulo.Calcular();
    const int r = Modulo.ModuloFinal();
    // Remainders 0 and 1 would give 11 and 10, which do not fit one digit, so both become 0. A
    // remainder of 2 gives 9, and 10 gives 1.
    return QString::number(r <= 1 ? 0 : 11 - r);
}

TZUDaTipoOcorrencia TZUDaBancoSofisaSantander::CodOcorrenciaToTipo(int codOcorrencia) const
{
    // The table below serves the 400-column return, so the 240 layout is refused before any
    // lookup.
    if (layoutRemessa() == TZUDaLayoutRemessa::c240)
        throw EZUDaBoleto(QStringLiteral("Código de ocorrência não implementado para c240!"));
    return sofisa::tipoRetorno(codOcorrencia, true);
}

QString TZUDaBancoSofisaSantander::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    // The widths add up to 1 + 7 + 13 + 1 + 3 = 25, the size of a boleto barcode's free field. The
    // 13 are the twelve-digit number and its check digit.
    return QLatin1Char('9') + exato(c.CodigoCedente.trimmed(), 7, "Código do beneficiário")
        + exato(titulo.NossoNumero + CalcularDigitoVerificador(titulo), 13, "Nosso número") + QLatin1Char('0')
        + exato(c.Modalidade.trimmed(), 3, "Modalidade");
}

QString TZUDaBancoSofisaSantander::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    return esquerda(titulo.NossoNumero, 12) + QLatin1Char(' ') + CalcularDigitoVerificador(titulo);
}

QString TZUDaBancoSofisaSantander::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    // Without an agency digit the beneficiary code stands alone. With agency 1234, digit 5 and
    // code 7654321 the result is "1234-5/7654321".
    if (c.AgenciaDigito.isEmpty())
        return c.CodigoCedente;
    return c.Agencia() + QLatin1Char('-') + c.AgenciaDigito + QLatin1Char('/') + c.CodigoCedente;
}

QString TZUDaBancoSofisaSantander::MensagemRetorno240() const
{
    return QStringLiteral("Leitura de retorno padrão CNAB 240 não implementada para Sofisa AutBank!");
}

void TZUDaBancoSofisaSantander::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    // diasApos gives 0 when there is no later protest date, and that same 0 keeps instruction "06"
    // from being added below.
    const int diasProtesto = sofisa::diasApos(t.Vencimento(), t.DataProtesto());
    const sofisa::Instrucoes instrucoes = sofisa::instrucoesComProtesto(t, diasProtesto > 0);
    const QString carteira = codigoCarteira(t.Carteira);
    // Only wallet code "5" (wallet 102) names the real agency, with its digit. Others send five
    // zeros, so "033" and the agency fill the eight columns 140-147 either way.
    const QString agencia = carteira == QLatin1String("5")
        ? exato(digitosDe(c.Agencia()) + c.AgenciaDigito.trimmed(), 5, "Agência")
        : QStringLiteral("00000");
    // A date before 2000 counts as no discount, like an invalid one, and goes on as a null QDate.
    const QDate desconto = t.DataDesconto.isValid() && t.DataDesconto >= QDate(2000, 1, 1) ? t.DataDesconto : QDate();
    CnabValues v = sofisa::valoresDetalhe(t, c);
    v.insert(QStringLiteral("CNPJCPFCedente"), letrasEDigitos(c.CNPJCPF()));
    v.insert(QStringLiteral("NossoNumero"), QString(11, QLatin1Char('0')) + exato(ultimos(t.NossoNumero, 12), 12, "Nosso número")
                                                + CalcularDigitoVerificador(t));
    v.insert(QStringLiteral("Carteira"), carteira);
    v.insert(QStringLiteral("NumeroDocumento"), letrasEDigitos(t.NumeroDocumento));
    v.insert(QStringLiteral("BancoAgencia"), QStringLiteral("033") + agencia);
    v.insert(QStringLiteral("Especie"), cnab::codigoDaEspecie(kEspecies, t.EspecieDoc));
    v.insert(QStringLiteral("Instrucao1"), instrucoes.primeira);
    v.insert(QStringLiteral("Instrucao2"), instrucoes.segunda);
    v.insert(QStringLiteral("DataDesconto"), ddmmaa(desconto));
    v.insert(QStringLiteral("CNPJCPFSacado"), letrasEDigitos(s.CNPJCPF));
    v.insert(QStringLiteral("NomeSacado"), s.NomeSacado.left(30));
    v.insert(QStringLiteral("Endereco"), s.Logradouro + QLatin1Char(' ') + s.Numero);
    // With no guarantor named, the beneficiary's own name takes the field.
    v.insert(QStringLiteral("Avalista"), s.SacadoAvalista.NomeAvalista.isEmpty() ? c.Nome : s.SacadoAvalista.NomeAvalista);
    v.insert(QStringLiteral("DiasProtesto"), QString::number(diasProtesto));
    // remessa is first touched here. chaveNFe runs before the call, so a refused key leaves the
    // list as it was.
    sofisa::gravarDetalhe(t, v, sofisa::chaveNFe(t), remessa);
}

} // namespace kiv::finance::boleto
