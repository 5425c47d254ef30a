/*
 * Writes the closing line and the shared detail values of a CNAB 400 remittance, and opens a
 * return file by checking whose it is before its beneficiary is taken. On the way out, the list of
 * lines written so far is the only counter: a line's sequence number is the list's size plus one,
 * so lines must be appended one at a time, in file order. On the way in, `abrirRetorno400` joins
 * what the header says with the agency and account that the caller's `cedente` function reads, and
 * a refusal leaves as an exception.
 */
#include "LayoutSafra400_p.h"

#include "LayoutBradesco.h"

#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBancoClass.h"
#include "finance/boleto/TZUDaBoleto.h"

namespace kiv::finance::boleto::safra {

using namespace cnab;

// Stops the build if a changed width breaks the 400-column line: 1 + 367 + 8 + 15 + 3 + 6 = 400.
static_assert(checkCnabLayout(kTrailer400, 400).check == CnabLayoutCheck::Ok);

void trailer400(const CnabRecord& registro, int quantidade, const platform::Decimal& total, int numeroRemessa, QStringList& remessa)
{
    // The size is read before the line is appended: after a header and three details it is 4, so
    // the trailer gets 5.
    remessa << registro.write({
        {QStringLiteral("Quantidade"), QString::number(quantidade)},
        {QStringLiteral("Total"), centavos(total)},
        {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    });
}

CnabValues valoresDetalhe400(const TZUDaCedente& c, const TZUDaTitulo& t, int numeroRemessa, const QStringList& remessa)
{
    const TZUDaSacado& s = t.Sacado;
    // A payer that is neither person nor company is written "03", while the beneficiary below has
    // just two outcomes, "02" being whatever is not a person.
    const auto pessoa = [](TZUDaPessoa p) {
        return p == TZUDaPessoa::pFisica ? QStringLiteral("01") : p == TZUDaPessoa::pJuridica ? QStringLiteral("02") : QStringLiteral("03");
    };
    // `remessa` is only read here, so the caller must append this detail before asking for the
    // next one's values, or both would carry the same sequence number.
    return {
        {QStringLiteral("TipoCedente"), c.TipoInscricao == TZUDaPessoa::pFisica ? QStringLiteral("01") : QStringLiteral("02")},
        {QStringLiteral("CNPJCedente"), letrasEDigitos(c.CNPJCPF())},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Aceite"), t.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N")},
        {QStringLiteral("DataDocumento"), ddmmaa(t.DataDocumento)},
        {QStringLiteral("Mora"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("DataDesconto"), ddmmaa(t.DataDesconto)},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("TipoSacado"), pessoa(s.Pessoa)},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("NomeSacado"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro + QLatin1Char(' ') + s.Numero},
        {QStringLiteral("Bairro"), s.Bairro},
        {QStringLiteral("Cidade"), s.Cidade},
        {QStringLiteral("UF"), s.UF},
        {QStringLiteral("Avalista"), s.SacadoAvalista.NomeAvalista},
        {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    };
}

namespace {

// The return header's file number (392) and date (95), read in the bank's order (the order the
// header's faults are listed in), its company code (27-40) and name.
struct Cabecalho400 {
    // Kept without its padding, since it is compared with our own code as text.
    QString codigoEmpresa;
    QString nome;
};
Cabecalho400 lerCabecalho400(TZUDaBoleto& b, const QString& header, bool dataPrimeiro)
{
    // These starts count from 1, as the layout tables do.
    const CnabValues vh = layoutbradesco::camposDe(header, {{"NumeroArquivo", 392, 3}, {"DataArquivo", 95, 6}});
    const LeitorCamposCnab lh(vh, 1, b.ErrosRetorno);
    if (dataPrimeiro)
        b.DataArquivo = lh.data("DataArquivo");
    // A file number that cannot be read becomes 0.
    b.NumeroArquivo = int(lh.inteiro("NumeroArquivo").value_or(0));
    if (!dataPrimeiro)
        b.DataArquivo = lh.data("DataArquivo");
    // `mid` counts from 0, so 26 and 46 are columns 27 and 47; a header too short for them gives
    // empty texts.
    return {header.mid(26, 14).trimmed(), header.mid(46, 30).trimmed()};
}

// A file of another company code is refused when the beneficiary is not read from it.
void conferirCodigoEmpresa(const TZUDaBoleto& b, const QString& codigoEmpresa, const char* recusa)
{
    // Our code is cut to 14 because the header has just 14 places for it.
    if (!b.LeCedenteRetorno && codigoEmpresa != esquerda(b.Cedente().CodigoCedente, 14))
        throw EZUDaBoleto(QString::fromUtf8(recusa));
}

} // namespace

const QString& abrirRetorno400(TZUDaBancoClass& banco, TZUDaBoleto& b, const QStringList& retorno, const Abertura400& a,
                               const CedenteDoRetorno& cedente)
{
    const QString& header = layoutbradesco::abrirRetorno400(b, retorno, a.numeroBanco, banco.Nome, a.outroBanco);
    const Cabecalho400 h = lerCabecalho400(b, header, a.dataPrimeiro);
    // The function given by the bank supplies the agency and account; a code or name it sets is
    // overwritten below.
    layoutbradesco::CedenteLido lido = cedente(header, retorno.at(1));
    (void)banco.ValidarDadosRetorno(lido.agencia, lido.conta, QString(), false);
    // Must come before `tomarCedente`, so that another company's file throws with our beneficiary
    // untouched; the file's number and date are already set in `b` by then.
    conferirCodigoEmpresa(b, h.codigoEmpresa, a.outraEmpresa);
    lido.codigoCedente = h.codigoEmpresa;
    lido.nome = h.nome;
    layoutbradesco::tomarCedente(b, lido);
    return header;
}

} // namespace kiv::finance::boleto::safra
