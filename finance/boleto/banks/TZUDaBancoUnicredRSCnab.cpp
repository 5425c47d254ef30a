// Unicred (091) remittance details: the CNAB 400 record and the CNAB 240 segments P, Q and R.

#include "TZUDaBancoUnicredRS.h"
#include "TZUDaBancoUnicredRS_p.h"

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/Remessa240_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;
using platform::Decimal;

// Turns a title into fixed-width remittance text in two layouts. Each layout is a table of
// positions and field names; the methods fill a map under those names and a CnabRecord writes the
// map out at the positions. The CNAB 400 path appends to the caller's list and takes its sequence
// number from the list's size, so values must be gathered before the append. The CNAB 240 path
// returns its segments as one text and draws their numbers from the batch counter. Virtual methods
// supply the segment P values and the fine, so a derived layout can change them and keep the
// writing loop.
constexpr auto kDetalhe400 = cnab::juntarCampos(unicred::kInicio400, std::array{
    CnabField{25, 5, F::Numeric, "Agencia"},
    CnabField{30, 7, F::Numeric, "Conta"},
    CnabField{37, 1, F::ZeroText, "ContaDigito"},
    CnabField{38, 25, F::Alpha, "SeuNumero"},
    CnabField{63, 3, F::Numeric, "Banco"},
    CnabField{66, 2, F::NumericConst, "00"},
    CnabField{68, 15, F::Numeric, "NossoNumeroDigito"},
    CnabField{83, 10, F::Numeric, "DescontoAntecipado"},
    CnabField{93, 1, F::NumericConst, "0"},
    CnabField{94, 12, F::AlphaConst, ""},
    CnabField{106, 1, F::NumericConst, "0"},
    CnabField{107, 2, F::AlphaConst, ""},
    CnabField{109, 2, F::Numeric, "Ocorrencia"},
    CnabField{111, 10, F::Alpha, "NumeroDocumento"},
    CnabField{121, 6, F::Numeric, "Vencimento"},
    CnabField{127, 13, F::Numeric, "Valor"},
    CnabField{140, 11, F::NumericConst, "00000000000"},
    CnabField{151, 6, F::Numeric, "DataDocumento"},
    CnabField{157, 4, F::ZeroText, "Instrucoes"},
    CnabField{161, 13, F::Numeric, "Mora"},
    CnabField{174, 6, F::Numeric, "DataDesconto"},
    CnabField{180, 13, F::Numeric, "Desconto"},
    CnabField{193, 10, F::Numeric, "NossoNumero"},
    CnabField{203, 1, F::ZeroText, "Digito"},
    CnabField{204, 2, F::NumericConst, "00"},
    CnabField{206, 13, F::Numeric, "Abatimento"},
}, unicred::kPagador400);
// Checked at compile time: a changed start or width that no longer passes for 400 places stops the
// build, not a remittance run. The joined pieces are checked as one record, so an edit to the
// shared start or payer block is caught here too.
static_assert(checkCnabLayout(kDetalhe400, 400).check == CnabLayoutCheck::Ok);

// Positions count from 1, so a field at 38 with 11 places ends at 48 and the next starts at 49.
// Banco, Registro and Movimento are not among the values of valoresSegmentoP; the writing loop
// adds them. A renamed field must be renamed in the method that fills it as well.
constexpr std::array kSegmentoP{
    CnabField{1, 3, F::Numeric, "Banco"},
    CnabField{4, 5, F::NumericConst, "00013"},
    CnabField{9, 5, F::Numeric, "Registro"},
    CnabField{14, 1, F::AlphaConst, "P"},
    CnabField{15, 1, F::AlphaConst, ""},
    CnabField{16, 2, F::Numeric, "Movimento"},
    CnabField{18, 5, F::Numeric, "Agencia"},
    CnabField{23, 1, F::Alpha, "AgenciaDigito"},
    CnabField{24, 12, F::Numeric, "Conta"},
    CnabField{36, 1, F::ZeroText, "ContaDigito"},
    CnabField{37, 1, F::NumericConst, "0"},
    CnabField{38, 11, F::Alpha, "NossoNumero"},
    CnabField{49, 8, F::AlphaConst, ""},
    CnabField{57, 2, F::Numeric, "Carteira"},
    CnabField{59, 4, F::AlphaConst, ""},
    CnabField{63, 15, F::Alpha, "NumeroDocumento"},
    CnabField{78, 8, F::Numeric, "Vencimento"},
    CnabField{86, 15, F::Numeric, "Valor"},
    CnabField{101, 6, F::AlphaConst, ""},
    CnabField{107, 1, F::AlphaConst, "N"},
    CnabField{108, 1, F::Alpha, "Caucionada"},
    CnabField{109, 1, F::Alpha, "Aceite"},
    CnabField{110, 8, F::Numeric, "DataDocumento"},
    CnabField{118, 1, F::Numeric, "CodigoJuros"},
    CnabField{119, 8, F::AlphaConst, ""},
    CnabField{127, 15, F::Numeric, "Juros"},
    CnabField{142, 1, F::Numeric, "CodigoDesconto"},
    CnabField{143, 8, F::Numeric, "DataDesconto"},
    CnabField{151, 15, F::Numeric, "Desconto"},
    CnabField{166, 15, F::AlphaConst, ""},
    CnabField{181, 15, F::Numeric, "Abatimento"},
    CnabField{196, 25, F::Alpha, "SeuNumero"},
    CnabField{221, 1, F::Numeric, "CodigoProtesto"},
    CnabField{222, 2, F::Numeric, "DiasProtesto"},
    CnabField{224, 4, F::AlphaConst, ""},
    CnabField{228, 12, F::NumericConst, "090000000000"},
    CnabField{240, 1, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoP, 240).check == CnabLayoutCheck::Ok);

// Only 001-017 and the closing blanks from 210 are laid down here; the shared payer and guarantor
// blocks have to fill 018-209 between them.
constexpr auto kSegmentoQ = cnab::juntarCampos(
    std::array{
        CnabField{1, 3, F::Numeric, "Banco"},
        CnabField{4, 5, F::NumericConst, "00013"},
        CnabField{9, 5, F::Numeric, "Registro"},
        CnabField{14, 1, F::AlphaConst, "Q"},
        CnabField{15, 1, F::AlphaConst, ""},
        CnabField{16, 2, F::Numeric, "Movimento"},
    },
    cnab240::sacadoSegmentoQ(),
    cnab240::avalistaSegmentoQ(),
    std::array{
        CnabField{210, 31, F::AlphaConst, ""},
    });
static_assert(checkCnabLayout(kSegmentoQ, 240).check == CnabLayoutCheck::Ok);

// Carries nothing but the fine: its code at 066 and its value at 075-089. The places between them
// stay blank, so no date goes with the fine.
constexpr std::array kSegmentoR{
    CnabField{1, 3, F::Numeric, "Banco"},
    CnabField{4, 5, F::NumericConst, "00013"},
    CnabField{9, 5, F::Numeric, "Registro"},
    CnabField{14, 1, F::AlphaConst, "R"},
    CnabField{15, 1, F::AlphaConst, ""},
    CnabField{16, 2, F::Numeric, "Movimento"},
    CnabField{18, 48, F::AlphaConst, ""},
    CnabField{66, 1, F::Numeric, "CodigoMulta"},
    CnabField{67, 8, F::AlphaConst, ""},
    CnabField{75, 15, F::Numeric, "Multa"},
    CnabField{90, 151, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoR, 240).check == CnabLayoutCheck::Ok);

// A one-character field is never cut: another digit would be read in its place.
QString umCaractere(const QString& v, const char* campo)
{
    // An empty value passes, since only a second character is refused; the exception carries the
    // field's name and the value, so the user can find the wrong entry.
    if (v.size() > 1)
        throw EZUDaBoleto(QStringLiteral("%1 \"%2\" não cabe em 1 posição").arg(QString::fromUtf8(campo), v));
    return v;
}

} // namespace

// Appends one detail and, where the title has a message, the record that carries it. The list must
// already hold the records that come before this title, because its size is the only source of the
// sequence number.
void TZUDaBancoUnicredRS::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    // Static, so the record is built on the first call and reused for later titles.
    static const CnabRecord registro(QStringLiteral("detalhe 400 Unicred"), kDetalhe400, 400);
    const TZUDaCedente& c = cedente();
    const NossoNumeroEDigito nn = DefineNossoNumeroEDigito(t);
    // Conta fills two fields of different width, twelve places at 008-019 and seven at 030-036, so
    // the narrower one sets the limit. The nosso número also goes out twice: joined to its digit
    // at 068-082, and apart from it at 193-202 and 203.
    CnabValues v{
        {QStringLiteral("Agencia"), platform::wholeNumberText(digitosDe(c.Agencia()))},
        {QStringLiteral("AgenciaDigito"), c.AgenciaDigito},
        {QStringLiteral("Conta"), platform::wholeNumberText(digitosDe(c.Conta()))},
        {QStringLiteral("ContaDigito"), c.ContaDigito},
        {QStringLiteral("Carteira"), platform::wholeNumberText(t.Carteira)},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("Banco"), QString::number(Numero)},
        {QStringLiteral("NossoNumeroDigito"), nn.nossoNumero + nn.digito},
        {QStringLiteral("DescontoAntecipado"), centavos(t.ValorDescontoAntDia)},
        {QStringLiteral("Ocorrencia"), TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo)},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("DataDocumento"), ddmmaa(t.DataDocumento)},
        {QStringLiteral("Instrucoes"), DefineInstrucaoProtestoBaixa(t)},
        {QStringLiteral("Mora"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("DataDesconto"), ddmmaa(t.DataDesconto)},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("NossoNumero"), nn.nossoNumero},
        {QStringLiteral("Digito"), nn.digito},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
    };
    // The payer's names do not overlap those above, so the merge replaces nothing. It has to come
    // before the append: with one record in the list the detail is numbered 2, and after the
    // append it would be 3.
    v.insert(valoresPagador400(t, remessa));
    remessa << maiusculasAscii(registro.write(v));
    anexarMensagem400(t, remessa);
}

// Fills the fields of the shared payer block, 219-400, under the names that block uses. Sequencial
// is the list size plus one, which is right only while the detail itself is not yet in the list.
// The address here is street and number; segment Q adds the complement.
CnabValues TZUDaBancoUnicredRS::valoresPagador400(const TZUDaTitulo& t, const QStringList& remessa) const
{
    const TZUDaSacado& s = t.Sacado;
    return {
        {QStringLiteral("TipoSacado"), DefineTipoSacado(t)},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("Nome"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro + QLatin1Char(' ') + s.Numero},
        {QStringLiteral("Bairro"), s.Bairro},
        // Digits only: with its hyphen a CEP does not fit eight places.
        {QStringLiteral("CEP"), digitosDe(s.CEP)},
        {QStringLiteral("Cidade"), s.Cidade},
        {QStringLiteral("UF"), s.UF},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    };
}

// Must run after the detail has been appended, because the size passed on counts that detail. An
// empty text adds no record, so the next title's number follows the detail without a gap.
void TZUDaBancoUnicredRS::anexarMensagem400(const TZUDaTitulo& t, QStringList& remessa) const
{
    const QString mensagem = MontaInstrucoesCNAB400(t, int(remessa.size()));
    if (!mensagem.isEmpty())
        remessa << maiusculasAscii(mensagem);
}

CnabValues TZUDaBancoUnicredRS::valoresSegmentoP(const TZUDaTitulo& t) const
{
    const TZUDaCedente& c = cedente();
    const NossoNumeroEDigito nn = DefineNossoNumeroEDigito(t);
    // Both a valid date and at least one day are needed. With a date but 0 days the segment
    // carries code "3" and "0" days, as it does for a title without protest.
    const bool protesto = t.DataProtesto().isValid() && t.DiasDeProtesto() >= 1;
    // Without a discount amount the date goes out as "0" too, even if the title still holds one.
    const bool desconto = t.ValorDesconto > Decimal(0);
    return {
        {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
        {QStringLiteral("AgenciaDigito"), umCaractere(c.AgenciaDigito, "Dígito da agência")},
        {QStringLiteral("Conta"), digitosDe(c.Conta())},
        {QStringLiteral("ContaDigito"), c.ContaDigito},
        {QStringLiteral("NossoNumero"), exatoADireita(nn.nossoNumero + nn.digito, 11, "Nosso número")},
        {QStringLiteral("Carteira"), carteiraDoisDigitos(t)},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaaaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Aceite"), DefineAceite(t)},
        {QStringLiteral("DataDocumento"), ddmmaaaa(t.DataDocumento)},
        {QStringLiteral("CodigoJuros"), DefineCodigoMoraJuros(t)},
        {QStringLiteral("Juros"), t.ValorMoraJuros > 0 ? escalado(t.ValorMoraJuros) : QStringLiteral("0")},
        {QStringLiteral("CodigoDesconto"), DefineCodigoDesconto(t)},
        {QStringLiteral("DataDesconto"),
         desconto && t.DataDesconto.isValid() ? DefineDataDesconto(t, QStringLiteral("ddmmyyyy")) : QStringLiteral("0")},
        {QStringLiteral("Desconto"), desconto ? centavos(t.ValorDesconto) : QStringLiteral("0")},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("CodigoProtesto"), protesto ? DefineTipoDiasProtesto(t) : QStringLiteral("3")},
        {QStringLiteral("DiasProtesto"), protesto ? QString::number(t.DiasDeProtesto()) : QStringLiteral("0")},
    };
}

// Multiplies before dividing and rounds once, at the end, with ties going to the even cent: 2% of
// 150.25 is 3.005 and gives 3.00, while 2% of 150.75 is 3.015 and gives 3.02. A layout that rounds
// otherwise overrides this method alone.
platform::Decimal TZUDaBancoUnicredRS::multaPercentualEmValor(const TZUDaTitulo& t) const
{
    return (t.PercentualMulta * t.ValorDocumento() / Decimal(100)).round(2, platform::RoundingMode::HalfEven);
}

QString TZUDaBancoUnicredRS::valorMultaSegmentoR(const TZUDaTitulo& t) const
{
    const QString codigo = DefineCodigoMulta(t);
    // Code "1" means an amount. With MultaValorFixo set, PercentualMulta already holds that amount
    // and is written as it stands; otherwise the percentage is first worked out on the title's
    // value.
    if (codigo == QLatin1String("1"))
        return t.MultaValorFixo ? escalado(t.PercentualMulta) : centavos(multaPercentualEmValor(t));
    // Code "2" sends the percentage itself, so the title's value plays no part.
    if (codigo == QLatin1String("2"))
        return escalado(t.PercentualMulta);
    return QStringLiteral("0");
}

// Returns two lines, or three with a fine. The maps are complete before the loop starts, and the
// loop is the only place here that takes batch numbers.
QString TZUDaBancoUnicredRS::GerarRegistroTransacao240(const TZUDaTitulo& t)
{
    static const CnabRecord p(QStringLiteral("segmento P Unicred"), kSegmentoP, 240);
    static const CnabRecord q(QStringLiteral("segmento Q Unicred"), kSegmentoQ, 240);
    static const CnabRecord r(QStringLiteral("segmento R Unicred"), kSegmentoR, 240);
    const TZUDaSacado& s = t.Sacado;
    const TZUDaSacadoAvalista& a = s.SacadoAvalista;
    const QString banco = QString::number(Numero);
    const QString mov = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
    // Built ahead of the loop, so an agency digit that is refused throws before this title has
    // used up a batch number.
    CnabValues vp = valoresSegmentoP(t);
    const QString avalista = letrasEDigitos(a.CNPJCPF);
    // The guarantor's type is "2" for a company whatever its document holds; for anyone else a
    // document gives "1" and an empty one "0".
    CnabValues vq{
        {QStringLiteral("TipoSacado"), s.Pessoa == TZUDaPessoa::pJuridica ? QStringLiteral("2") : QStringLiteral("1")},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("Nome"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento},
        {QStringLiteral("Bairro"), s.Bairro},
        {QStringLiteral("CEP"), digitosDe(s.CEP)},
        {QStringLiteral("Cidade"), s.Cidade},
        {QStringLiteral("UF"), s.UF},
        {QStringLiteral("TipoAvalista"), a.Pessoa == TZUDaPessoa::pJuridica ? QStringLiteral("2")
                                         : !avalista.isEmpty()              ? QStringLiteral("1")
                                                                            : QStringLiteral("0")},
        {QStringLiteral("CNPJCPFAvalista"), avalista},
        {QStringLiteral("NomeAvalista"), a.NomeAvalista},
    };
    const bool comMulta = t.PercentualMulta > 0;
    CnabValues vr;
    if (comMulta)
        vr = {{QStringLiteral("CodigoMulta"), DefineCodigoMulta(t)}, {QStringLiteral("Multa"), valorMultaSegmentoR(t)}};
    QStringList segmentos;
    // The pairs hold pointers so that the common fields are inserted into the maps themselves and
    // not into copies.
    for (auto [registro, valores] : {std::pair{&p, &vp}, std::pair{&q, &vq}, std::pair{&r, &vr}}) {
        // Leaves before a number is drawn, so a title without a fine makes no hole in the batch
        // sequence. Stopping the loop is enough because R comes last.
        if (registro == &r && !comMulta)
            break;
        valores->insert(QStringLiteral("Banco"), banco);
        valores->insert(QStringLiteral("Movimento"), mov);
        // One call for each segment written, in order: if the counter next gives 7, P is 7, Q is 8
        // and R is 9; without a fine the next title's P is 9.
        valores->insert(QStringLiteral("Registro"), QString::number(proximoRegistroLote()));
        segmentos << registro->write(*valores);
    }
    // The break stands between segments only; the last one has none after it.
    return segmentos.join(QStringLiteral("\r\n"));
}

} // namespace kiv::finance::boleto
