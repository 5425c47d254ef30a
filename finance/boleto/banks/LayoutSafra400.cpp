#include "LayoutSafra400_p.h"

#include "LayoutBradesco.h"

#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

namespace kiv::finance::boleto::safra {

using namespace cnab;

static_assert(checkCnabLayout(kTrailer400, 400).check == CnabLayoutCheck::Ok);

void trailer400(const CnabRecord& registro, int quantidade, const platform::Decimal& total, int numeroRemessa, QStringList& remessa)
{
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
    const auto pessoa = [](TZUDaPessoa p) {
        return p == TZUDaPessoa::pFisica ? QStringLiteral("01") : p == TZUDaPessoa::pJuridica ? QStringLiteral("02") : QStringLiteral("03");
    };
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

Cabecalho400 lerCabecalho400(TZUDaBoleto& b, const QString& header, bool dataPrimeiro)
{
    const CnabValues vh = layoutbradesco::camposDe(header, {{"NumeroArquivo", 392, 3}, {"DataArquivo", 95, 6}});
    const LeitorCamposCnab lh(vh, 1, b.ErrosRetorno);
    if (dataPrimeiro)
        b.DataArquivo = lh.data("DataArquivo");
    b.NumeroArquivo = int(lh.inteiro("NumeroArquivo").value_or(0));
    if (!dataPrimeiro)
        b.DataArquivo = lh.data("DataArquivo");
    return {header.mid(26, 14).trimmed(), header.mid(46, 30).trimmed()};
}

void conferirCodigoEmpresa(const TZUDaBoleto& b, const QString& codigoEmpresa, const char* recusa)
{
    if (!b.LeCedenteRetorno && codigoEmpresa != esquerda(b.Cedente().CodigoCedente, 14))
        throw EZUDaBoleto(QString::fromUtf8(recusa));
}

} // namespace kiv::finance::boleto::safra
