// Banestes CNAB 400: header, detail and the return reader; the trailer is the generic one.

#include "TZUDaBancoBanestes.h"

#include "TipoDocumentoCnab_p.h"
#include "TZUDaBancoBanestes_p.h"

#include "finance/boleto/CamposCnab_p.h"
#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;
using platform::Decimal;

// The sequence number is fixed at 000001, so this record has to be the first of the file; the
// details number themselves from the list and continue at 2.
constexpr std::array kHeader{
    CnabField{1, 11, F::AlphaConst, "01REMESSA01"},
    CnabField{12, 15, F::AlphaConst, "COBRANCA"},
    CnabField{27, 11, F::Numeric, "Conta"},
    CnabField{38, 9, F::AlphaConst, ""},
    CnabField{47, 30, F::Alpha, "Nome"},
    CnabField{77, 3, F::NumericConst, "021"},
    CnabField{80, 15, F::AlphaConst, "BANESTES"},
    CnabField{95, 6, F::Numeric, "Data"},
    CnabField{101, 294, F::AlphaConst, ""},
    CnabField{395, 6, F::NumericConst, "000001"},
};
// Widths and positions are verified while compiling, so a field moved by mistake does not produce
// a misaligned file.
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

// Two blocks come from the shared Banestes tables. The fields written out here cover 140 to 173
// and 235 to 400, which leaves 1 to 139 and 174 to 234 to those blocks; a change on either side
// must keep these borders.
constexpr auto kDetalhe = juntarCampos(
    banestes::kInicioDetalhe400,
    std::array{
        CnabField{140, 3, F::NumericConst, "021"},
        CnabField{143, 5, F::Numeric, "Emissor"},
        CnabField{148, 2, F::Numeric, "Especie"},
        CnabField{150, 1, F::Alpha, "Aceite"},
        CnabField{151, 6, F::Numeric, "DataDocumento"},
        CnabField{157, 4, F::ZeroText, "Instrucao"},
        CnabField{161, 1, F::Numeric, "CodigoMora"},
        CnabField{162, 12, F::Numeric, "Mora"},
    },
    banestes::kDescontosDetalhe400,
    std::array{
        CnabField{235, 40, F::Alpha, "Nome"},
        CnabField{275, 40, F::Alpha, "Endereco"},
        CnabField{315, 12, F::Alpha, "Bairro"},
        CnabField{327, 8, F::Alpha, "CEP"},
        CnabField{335, 15, F::Alpha, "Cidade"},
        CnabField{350, 2, F::Alpha, "UF"},
        CnabField{352, 40, F::Alpha, "Mensagem"},
        CnabField{392, 3, F::NumericConst, "000"},
        CnabField{395, 6, F::Numeric, "Sequencial"},
    });
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);


// The account from its second digit, then its digit; 11 characters.
QString contaDoArquivo(const TZUDaCedente& c)
{
    // The first character is dropped before the digit is appended, and punctuation goes last.
    // Account "01234567890" with digit "5" gives "1234567890" and then "12345678905". The header
    // and the details both use this form.
    return digitosDe(c.Conta().trimmed().mid(1, 11) + c.ContaDigito.trimmed());
}

} // namespace

// The remittance number is accepted but not used, as this layout has no field for it. The record
// is appended to the list, which should be empty at this point for the fixed sequence number to be
// true.
void TZUDaBancoBanestes::GerarRegistroHeader400(int, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("header 400 Banestes"), kHeader, 400);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    // Upper case is applied to the finished record, so it covers the holder's name as well as the
    // constants.
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("Conta"), contaDoArquivo(c)},
        {QStringLiteral("Nome"), c.Nome},
        {QStringLiteral("Data"), ddmmaa(b.Relogio().date())},
    }));
}

// Appends one 400-character record for the title. The header must already be in the list, since
// the sequence number is taken from the list's length. No batch counters are involved, unlike in
// the 240 file.
void TZUDaBancoBanestes::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("detalhe 400 Banestes"), kDetalhe, 400);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    const TZUDaSacadoAvalista& g = s.SacadoAvalista;
    const QDate venc = t.Vencimento();
    const QString instrucao = banestes::instrucoes400(t);
    // Who issues the slip decides two fields together: "00501" with kind "01" for the client, "0"
    // with kind "21" otherwise.
    const bool clienteEmite = banestes::clienteEmite(c);
    // Only a document makes a guarantor here: a name without one still gives "0". With a document,
    // a type that is neither person nor company gives "9".
    QString tipoAvalista = QStringLiteral("0");
    if (!g.CNPJCPF.isEmpty())
        tipoAvalista = g.Pessoa == TZUDaPessoa::pFisica ? QStringLiteral("1") : g.Pessoa == TZUDaPessoa::pJuridica ? QStringLiteral("2") : QStringLiteral("9");
    // The wallet codes of the 240 file: 1 and 11 are "1", 13 is "3"; any other must fit one digit.
    const qlonglong numeroCarteira = platform::longOrZero(t.Carteira);
    // The number is compared and not the text, so "01" is written as "1".
    const QString carteira = numeroCarteira == 11 ? QStringLiteral("1") : numeroCarteira == 13 ? QStringLiteral("3") : QString::number(numeroCarteira);
    // The payer's type has two digits and falls back to "99", where the guarantor's has one digit
    // and falls back to "9".
    QString tipoSacado = QStringLiteral("99");
    if (s.Pessoa == TZUDaPessoa::pFisica)
        tipoSacado = QStringLiteral("01");
    else if (s.Pessoa == TZUDaPessoa::pJuridica)
        tipoSacado = QStringLiteral("02");
    // NossoNumero takes at most eight characters plus the two digits; a shorter number gets zeros
    // behind it up to ten. A discount date before 2000 is written as zero, because the six-digit
    // date carries no century. Sequencial is the list's length plus one: with only the header
    // present, the first title gets 2. This holds as long as each list entry is a single record.
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("TipoInscricao"), c.TipoInscricao == TZUDaPessoa::pFisica ? QStringLiteral("01") : QStringLiteral("02")},
        // Padded on the left like every number: zeros behind a CPF make another number.
        {QStringLiteral("CNPJCPF"), letrasEDigitos(c.CNPJCPF())},
        {QStringLiteral("Conta"), contaDoArquivo(c)},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("NossoNumero"), QString(t.NossoNumero.left(8) + CalcularDigitoVerificador(t)).leftJustified(10, QLatin1Char('0'))},
        {QStringLiteral("CodigoMulta"), t.PercentualMulta > 0 ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("Multa"), escalado(t.PercentualMulta)},
        {QStringLiteral("TipoAvalista"), tipoAvalista},
        {QStringLiteral("CNPJCPFAvalista"), letrasEDigitos(g.CNPJCPF)},
        {QStringLiteral("Carteira"), carteira},
        {QStringLiteral("Ocorrencia"), TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo)},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaa(venc)},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Emissor"), clienteEmite ? QStringLiteral("00501") : QStringLiteral("0")},
        {QStringLiteral("Especie"), clienteEmite ? QStringLiteral("01") : QStringLiteral("21")},
        {QStringLiteral("Aceite"), t.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N")},
        {QStringLiteral("DataDocumento"), ddmmaa(t.DataDocumento)},
        {QStringLiteral("Instrucao"), instrucao},
        {QStringLiteral("CodigoMora"), t.CodigoMoraJuros == TZUDaCodigoJuros::cjValorDia ? QStringLiteral("0") : QStringLiteral("1")},
        {QStringLiteral("Mora"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("DataDesconto"), t.DataDesconto.isValid() && t.DataDesconto >= QDate(2000, 1, 1) ? ddmmaa(t.DataDesconto) : QStringLiteral("0")},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("TipoSacado"), tipoSacado},
        {QStringLiteral("CNPJCPFSacado"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("Nome"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro + s.Numero},
        {QStringLiteral("Bairro"), s.Bairro},
        // Digits only: with its hyphen a CEP does not fit eight places.
        {QStringLiteral("CEP"), digitosDe(s.CEP)},
        {QStringLiteral("Cidade"), s.Cidade},
        {QStringLiteral("UF"), s.UF},
        {QStringLiteral("Mensagem"), t.Mensagem.value(0)},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    }));
}

// The holder is read or checked first, and only then is the list emptied and filled with one title
// per detail line. Everything about a title sits on its single line, so there is no state between
// lines as in the 240 reader.
void TZUDaBancoBanestes::LerRetorno400(const QStringList& retorno)
{
    TZUDaBoleto& b = boleto();
    // The file may hold fewer digits than the holder's account, so only that many final digits are
    // compared: "45678" from the file matches an account 12345678.
    banestes::lerCedenteRetorno400(b, retorno, Numero, Nome, [](const QString& conta, const TZUDaCedente& c) {
        return conta == ultimos(digitosDe(c.Conta()), int(conta.size()));
    });
    b.ListadeBoletos().Clear();
    // The first and last lines are header and trailer and are left out. With two lines or fewer
    // the loop does not run and the list stays empty.
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        if (!linha.startsWith(QLatin1Char('1')))
            continue;
        const int numeroLinha = i + 1;
        // Offsets count from 0. The amounts from IOF to OutrosCreditos follow each other in steps
        // of 13, from 214 to 279, but the document's value has only 10 columns.
        const CnabValues v{
            {QStringLiteral("Ocorrencia"), linha.mid(108, 2)},      {QStringLiteral("DataOcorrencia"), linha.mid(110, 6)},
            {QStringLiteral("Vencimento"), linha.mid(146, 6)},      {QStringLiteral("ValorDocumento"), linha.mid(155, 10)},
            {QStringLiteral("IOF"), linha.mid(214, 13)},            {QStringLiteral("Abatimento"), linha.mid(227, 13)},
            {QStringLiteral("Desconto"), linha.mid(240, 13)},       {QStringLiteral("Pago"), linha.mid(253, 13)},
            {QStringLiteral("Mora"), linha.mid(266, 13)},           {QStringLiteral("OutrosCreditos"), linha.mid(279, 13)},
            {QStringLiteral("Despesa"), linha.mid(175, 13)},
        };
        const LeitorCamposCnab l(v, numeroLinha, b.ErrosRetorno);
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.SeuNumero = linha.mid(37, 25);
        t.NumeroDocumento = linha.mid(116, 10);
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(l.codigo("Ocorrencia"));
        // Every title gets five codes, blanks being stored as "00", but a description only for
        // codes other than "00". Codes "03", "00" and three blanks give five entries and one
        // description, so the two lists cannot be matched by index.
        for (int k = 0; k < 5; ++k) {
            QString motivo = linha.mid(318 + 2 * k, 2);
            if (motivo == QLatin1String("  "))
                motivo = QStringLiteral("00");
            t.MotivoRejeicaoComando << motivo;
            if (motivo == QLatin1String("00"))
                continue;
            const CnabValues m{{QStringLiteral("Motivo"), motivo}};
            const LeitorCamposCnab lm(m, numeroLinha, b.ErrosRetorno);
            t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, int(lm.inteiro("Motivo").value_or(0)));
        }
        const QDate ocorrencia = l.data("DataOcorrencia");
        t.DataOcorrencia = ocorrencia;
        t.EspecieDoc = especieLidaBanestes(linha.mid(173, 2));
        t.setVencimento(l.data("Vencimento"));
        t.setValorDocumento(l.valor("ValorDocumento"));
        t.ValorIOF = l.valor("IOF");
        t.ValorAbatimento = l.valor("Abatimento");
        t.ValorDesconto = l.valor("Desconto");
        t.ValorPago = l.valor("Pago");
        t.ValorMoraJuros = l.valor("Mora");
        t.ValorOutrosCreditos = l.valor("OutrosCreditos");
        t.ValorDespesaCobranca = l.valor("Despesa");
        // Needs the paid amount and the cost assigned above: 100.00 paid with a cost of 2.50
        // leaves 97.50 received.
        t.ValorRecebido = t.ValorPago - t.ValorDespesaCobranca;
        t.NossoNumero = linha.mid(62, 8);
        t.Carteira = linha.mid(107, 1);
        // The occurrence date also serves as credit and write-off date, but only when it is valid;
        // otherwise those two keep their initial values.
        if (ocorrencia.isValid()) {
            t.DataCredito = ocorrencia;
            t.DataBaixa = ocorrencia;
        }
        t.CodigoLiquidacao = linha.mid(82, 2);
    }
}

} // namespace kiv::finance::boleto
