// Banco da Amazônia CNAB 240 remittance, and the 240 and 400 return readers.

#include "TZUDaBancoAmazonia.h"

#include "LayoutConvenio400_p.h"
#include "TipoDocumentoCnab_p.h"

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/Remessa240_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "fiscal/base/DFeTexto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;
using O = TZUDaTipoOcorrencia;
using platform::Decimal;

// The standard headers with the account as a code, a fixed version and the test literal.
constexpr auto kHeaderArquivo = sobrepor(cnab240::headerArquivo("BANCO DA AMAZONIA"),
                                         cnab::juntarCampos(
                                             std::array{
                                                 CnabField{59, 12, F::ZeroText, "Conta"},
                                                 CnabField{71, 1, F::ZeroText, "ContaDigito"},
                                                 CnabField{72, 1, F::AlphaConst, ""},
                                                 CnabField{164, 8, F::NumericConst, "09000000"},
                                             },
                                             cnab240::kLiteralHeaderArquivo));
// Checks the overlaid layout while compiling, so a field replaced with a wrong position or width
// stops the build instead of producing a bad record. The account takes positions 59 to 70 and its
// digit 71, where LerRetorno240 also looks for them.
static_assert(checkCnabLayout(kHeaderArquivo, 240).check == CnabLayoutCheck::Ok);

// The account begins one position later than in the file header, at 60 and not 59, so the two
// overlays cannot share their fields.
constexpr auto kHeaderLote = sobrepor(cnab240::kHeaderLote, std::array{
                                                                 CnabField{14, 3, F::NumericConst, "047"},
                                                                 CnabField{60, 12, F::ZeroText, "Conta"},
                                                                 CnabField{73, 1, F::AlphaConst, ""},
                                                             });
static_assert(checkCnabLayout(kHeaderLote, 240).check == CnabLayoutCheck::Ok);

// The standard segments with the branch and account as codes, the branch again where the
// collecting one goes, and the payer's text padded on the left.
constexpr auto kSegmentoP = sobrepor(cnab240::kSegmentoP, std::array{
                                                              CnabField{18, 5, F::ZeroText, "Agencia"},
                                                              CnabField{24, 12, F::ZeroText, "Conta"},
                                                              CnabField{37, 1, F::AlphaConst, ""},
                                                              CnabField{59, 1, F::NumericConst, "1"},
                                                              CnabField{61, 2, F::Numeric, "Emissao"},
                                                              CnabField{101, 5, F::ZeroText, "Agencia"},
                                                              CnabField{106, 1, F::Alpha, "AgenciaDigito"},
                                                          });
static_assert(checkCnabLayout(kSegmentoP, 240).check == CnabLayoutCheck::Ok);

// Put together from the common parts so that the payer's fields can be given the BlankPadded fill.
// The CEP is then laid over them as one field of eight, positions 129 to 136.
constexpr auto kSegmentoQ = sobrepor(cnab::juntarCampos(std::array{KIV_CNAB240_INICIO_SEGMENTO("Q", "Movimento")},
                                                        cnab240::sacadoSegmentoQ(F::BlankPadded), cnab240::kSemAvalistaSegmentoQ),
                                     std::array{CnabField{129, 8, F::BlankPadded, "CEP"}});
static_assert(checkCnabLayout(kSegmentoQ, 240).check == CnabLayoutCheck::Ok);

// Positions 90 to 199 are blank and 216 to 231 are zeros whatever the title holds.
constexpr auto kSegmentoR = sobrepor(cnab240::kSegmentoR, std::array{
                                                              CnabField{90, 110, F::AlphaConst, ""},
                                                              CnabField{216, 1, F::NumericConst, "0"},
                                                              CnabField{217, 15, F::NumericConst, "000000000000000"},
                                                          });
static_assert(checkCnabLayout(kSegmentoR, 240).check == CnabLayoutCheck::Ok);

// Positions 24 to 115 are constant zeros, so no totals of the titles are sent there.
constexpr auto kTrailerLote = sobrepor(cnab240::kTrailerLote,
                                       std::array{CnabField{24, 92, F::NumericConst,
                                                            "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"}});
static_assert(checkCnabLayout(kTrailerLote, 240).check == CnabLayoutCheck::Ok);

// Written out in full, not overlaid. The first eight characters are bank 003, batch 9999 and
// record type 9 of the CNAB standard. The batch count at 18 is a constant 1, so the trailer is
// right only for a file with a single batch.
constexpr std::array kTrailerArquivo{
    CnabField{1, 8, F::NumericConst, "00399999"},
    CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 6, F::NumericConst, "000001"},
    CnabField{24, 6, F::Numeric, "Registros"},
    CnabField{30, 6, F::Alpha, "Contas"},
    CnabField{36, 205, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kTrailerArquivo, 240).check == CnabLayoutCheck::Ok);

// The common codes and "12" for a change of the payer's name or address.
QString comando(TZUDaTipoOcorrencia tipo)
{
    // The result goes into all three segments of a title, and GerarRegistroTransacao240 also
    // compares it with "31" when choosing the write-off code.
    return tipo == O::toRemessaAlterarNomeEnderecoSacado ? QStringLiteral("12") : cnab240::movimento(tipo);
}

// Turns the species letters into the two digits segment P carries: "DM" becomes "02" and "NP"
// becomes "12".
QString especie(const QString& e)
{
    static constexpr cnab::EspecieCodigo kEspecies[] = {{"DM", "02"}, {"RC", "17"}, {"NP", "12"}, {"NS", "16"}, {"ND", "19"}, {"DS", "04"}};
    return cnab::codigoDaEspecie(kEspecies, e, cnab::Sigla::Aparada, {.recusaLonga = false});
}

QString semAcentos(const QString& t) { return fiscal::RemoverAcentos(t); }

// A date goes out only when its condition holds and the date itself is valid, so a charge that is
// switched off cannot leave its date behind in the record.
QString dataOuZeros(bool condicao, const QDate& d) { return condicao && d.isValid() ? ddmmaaaa(d) : QStringLiteral("0"); }

} // namespace

// Writes the file header and the batch header from one set of values.
QString TZUDaBancoAmazonia::GerarRegistroHeader240(int numeroRemessa)
{
    // Built on the first call and shared by every instance, so it may hold constant layouts but
    // nothing that belongs to a beneficiary.
    static const cnab240::Cabecalhos cabecalhos(QStringLiteral("Banco da Amazônia"), kHeaderArquivo, kHeaderLote);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    CnabValues v = cnab240::valoresCabecalho(Numero, c, b.Relogio(), numeroRemessa);
    // The layouts ask for values by these names, so a key renamed here has to be renamed there
    // too. An empty check digit is sent as "0".
    v.insert({
        {QStringLiteral("Convenio"), digitosDe(c.Convenio)},
        {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
        {QStringLiteral("AgenciaDigito"), c.AgenciaDigito.isEmpty() ? QStringLiteral("0") : c.AgenciaDigito},
        {QStringLiteral("Conta"), c.Conta()},
        {QStringLiteral("ContaDigito"), c.ContaDigito.isEmpty() ? QStringLiteral("0") : c.ContaDigito},
        {QStringLiteral("Nome"), semAcentos(c.Nome)},
        {QStringLiteral("Literal"), cnab240::literalRemessa(b.Homologacao)},
    });
    return cabecalhos.escrever(v);
}

// Turns one title into segments P, Q and R. The agreement and the nosso número are checked first,
// then three batch numbers are taken, and only then are the values collected and written, so a
// title refused at those checks uses up no numbers.
QString TZUDaBancoAmazonia::GerarRegistroTransacao240(const TZUDaTitulo& t)
{
    static const CnabRecord segP(QStringLiteral("segmento P 240 Banco da Amazônia"), kSegmentoP, 240);
    static const CnabRecord segQ(QStringLiteral("segmento Q 240 Banco da Amazônia"), kSegmentoQ, 240);
    static const CnabRecord segR(QStringLiteral("segmento R 240 Banco da Amazônia"), kSegmentoR, 240);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    const Decimal zero(0);
    const QDate venc = t.Vencimento();
    const QString movimento = comando(t.OcorrenciaOriginal.Tipo);

    const int tamanho = CalcularTamMaximoNossoNumero(t.Carteira, t.NossoNumero, c.Convenio);
    // Compared as a number below, so "11" and "011" are the same wallet there, unlike the text
    // comparison with "001" in the number's formatting.
    const qlonglong carteira = platform::longOrZero(t.Carteira);
    // The bank assigns the number when three things hold: one of these wallets, a slip not issued
    // by the client, and a number that is empty or zero. The title then goes out with number 0 and
    // a blank in place of the digit.
    const bool bancoNumera = (carteira == 11 || carteira == 31 || carteira == 51 || carteira == 12 || carteira == 15 || carteira == 17)
        && c.ResponEmissao != TZUDaResponEmissao::tbCliEmite && platform::longOrZero(t.NossoNumero) == 0;
    QString numero = bancoNumera ? QString(20, QLatin1Char('0')) : FormataNossoNumero(t);
    // No digit is added for size 20, which is wallet "001", nor for a seven-character agreement.
    // The blank of a bank-numbered title is joined after the trimming below and so survives it.
    const QString digito = bancoNumera ? QStringLiteral(" ")
        : (tamanho == 20 || c.Convenio.size() == 7) ? QString()
                                                    : CalcularDigitoVerificador(t);
    // Takes off the padding of FormataNossoNumero, zeros in front here and blanks behind in the
    // next loop. With wallet "11", agreement "1234" and number "123456", the 16 characters go back
    // to "123456"; the digit comes from 9 times 1, and 11 - 9 gives 2, so "1234562" just fills the
    // seven places. One character is kept, so twenty zeros end as "0".
    while (numero.size() > 1 && numero.at(0) == u'0')
        numero.remove(0, 1);
    while (numero.endsWith(QLatin1Char(' ')))
        numero.chop(1);
    // Seven places: a longer number would lose its last digits.
    const QString nossoNumero = exato(numero + digito, 7, "Nosso número");

    // A protest date counts only when it is after the due date; on the same day or earlier it is
    // treated as none. The days then choose the code in segment P: none gives "3", one to five
    // "2", six or more "1".
    const bool protesto = t.DataProtesto().isValid() && venc.isValid() && t.DataProtesto() > venc;
    const int diasProtesto = protesto ? int(venc.daysTo(t.DataProtesto())) : 0;
    // The same rule for the write-off date; when it does not hold, DiasBaixa is sent as "0".
    const bool baixa = t.DataBaixa.isValid() && venc.isValid() && t.DataBaixa > venc;
    // The "2" survives only with a protest after the due date and no write-off date after it. The
    // test for "31" has to come first: with a write-off date, that movement would otherwise fall
    // into the next branch and get "1".
    QString codigoBaixa = QStringLiteral("2");
    if (movimento == QLatin1String("31") && baixa)
        codigoBaixa = QStringLiteral("3");
    else if (!t.DataProtesto().isValid() || !protesto || baixa)
        codigoBaixa = QStringLiteral("1");
    // Both digits go into one two-place field at position 61, so they are chosen together. "11"
    // remains for an issuer setting not tested below.
    QString emissao = QStringLiteral("11");
    if (c.ResponEmissao == TZUDaResponEmissao::tbCliEmite)
        emissao = QStringLiteral("22");
    else if (c.ResponEmissao == TZUDaResponEmissao::tbBancoReemite)
        emissao = QStringLiteral("41");
    else if (c.ResponEmissao == TZUDaResponEmissao::tbBancoNaoReemite)
        emissao = QStringLiteral("52");
    // Each of the three flags governs the code, date and value of its charge together. A charge
    // that is off sends zeros with the matching code: "3" for interest, "0" for discount and for
    // fine.
    const bool mora = t.ValorMoraJuros > 0;
    const bool desconto = t.ValorDesconto > zero;
    const bool multa = t.PercentualMulta > 0;

    // Three separate statements, because the records are numbered in the order P, Q, R and C++
    // does not fix the order of calls among function arguments.
    const int primeiro = proximoRegistroLote();
    const int segundo = proximoRegistroLote();
    const int terceiro = proximoRegistroLote();
    const auto inicio = [&](int sequencia) {
        return cnab240::inicioSegmento(Numero, sequencia, movimento);
    };
    CnabValues p = inicio(primeiro);
    // Only the first digit of the wallet goes out, so 11, 12, 15 and 17 all become "1". A document
    // type of 0 is sent as 1. A discount without a valid date gets code "3" and "0" for its date.
    p.insert({
        {QStringLiteral("Agencia"), c.Agencia()},
        {QStringLiteral("AgenciaDigito"), c.AgenciaDigito.isEmpty() ? QStringLiteral("0") : c.AgenciaDigito},
        {QStringLiteral("Conta"), c.Conta()},
        {QStringLiteral("ContaDigito"), c.ContaDigito.isEmpty() ? QStringLiteral("0") : c.ContaDigito},
        {QStringLiteral("NossoNumero"), nossoNumero},
        {QStringLiteral("Carteira"), QString::number(carteira).left(1)},
        {QStringLiteral("TipoDocumento"), QString::number(c.TipoDocumento == 0 ? 1 : c.TipoDocumento)},
        {QStringLiteral("Emissao"), emissao},
        // The species code the record carries; the title keeps its own.
        {QStringLiteral("Especie"), especie(t.EspecieDoc)},
        {QStringLiteral("CodigoJuros"), mora ? QStringLiteral("1") : QStringLiteral("3")},
        {QStringLiteral("DataJuros"), dataOuZeros(mora, t.DataMoraJuros)},
        {QStringLiteral("Juros"), mora ? escalado(t.ValorMoraJuros) : QStringLiteral("0")},
        {QStringLiteral("CodigoDesconto"), !desconto ? QStringLiteral("0") : t.DataDesconto.isValid() ? QStringLiteral("1") : QStringLiteral("3")},
        {QStringLiteral("DataDesconto"), dataOuZeros(desconto, t.DataDesconto)},
        {QStringLiteral("Desconto"), desconto ? centavos(t.ValorDesconto) : QStringLiteral("0")},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("CodigoProtesto"), !protesto ? QStringLiteral("3") : diasProtesto > 5 ? QStringLiteral("1") : QStringLiteral("2")},
        {QStringLiteral("DiasProtesto"), QString::number(diasProtesto)},
        {QStringLiteral("CodigoBaixa"), codigoBaixa},
        {QStringLiteral("DiasBaixa"), baixa ? QString::number(venc.daysTo(t.DataBaixa)) : QStringLiteral("0")},
    });
    CnabValues q = inicio(segundo);
    // A person type other than pJuridica is sent as "1". Street, number and complement share one
    // field, joined by single blanks even when one of them is empty.
    q.insert({
        {QStringLiteral("TipoSacado"), s.Pessoa == TZUDaPessoa::pJuridica ? QStringLiteral("2") : QStringLiteral("1")},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("Nome"), semAcentos(s.NomeSacado)},
        {QStringLiteral("Endereco"), semAcentos(s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento)},
        {QStringLiteral("Bairro"), semAcentos(s.Bairro)},
        // Digits only: with its hyphen a CEP does not fit eight places.
        {QStringLiteral("CEP"), digitosDe(s.CEP)},
        {QStringLiteral("Cidade"), semAcentos(s.Cidade)},
        {QStringLiteral("UF"), semAcentos(s.UF)},
    });
    CnabValues r = inicio(terceiro);
    // The fine is sent as a percentage under code "2". Its date is the title's DataMoraJuros,
    // which goes out here even when no interest is charged.
    r.insert({
        {QStringLiteral("CodigoMulta"), multa ? QStringLiteral("2") : QStringLiteral("0")},
        {QStringLiteral("DataMulta"), dataOuZeros(multa, t.DataMoraJuros)},
        {QStringLiteral("Multa"), multa ? escalado(t.PercentualMulta) : QStringLiteral("0")},
    });
    // One string holds three records, with a CRLF between them and none after the last, so it
    // stands for three when records are counted.
    return QStringList{segP.write(cnab240::valoresTituloP(t, p)), segQ.write(q), segR.write(r)}.join(QStringLiteral("\r\n"));
}

// Closes the batch and then the file. The counts are taken from the list passed in, so the titles
// must already be in it when this runs.
QString TZUDaBancoAmazonia::GerarRegistroTrailler240(const QStringList& remessa)
{
    static const CnabRecord lote(QStringLiteral("trailer de lote 240 Banco da Amazônia"), kTrailerLote, 240);
    static const CnabRecord arquivo(QStringLiteral("trailer de arquivo 240 Banco da Amazônia"), kTrailerArquivo, 240);
    const cnab240::ResumoLote r = cnab240::resumirLote(remessa);
    return lote.write({{QStringLiteral("Banco"), QString::number(Numero)}, {QStringLiteral("Registros"), QString::number(r.registrosLote)}})
        + QStringLiteral("\r\n")
        + arquivo.write({{QStringLiteral("Registros"), QString::number(r.registrosArquivo)},
                         {QStringLiteral("Contas"), TamanhoMaximoNossoNum == 20 ? QStringLiteral("000003") : QString()}});
}

// Checks the header, takes the beneficiary from it if asked to, then makes one title per segment T
// and completes it from the segment U that follows. Offsets in mid() count from zero, so mid(58,
// 12) is positions 59 to 70 of the layout. The old titles and the beneficiary stay as they were
// until the bank and the CNPJ or CPF have been accepted.
void TZUDaBancoAmazonia::LerRetorno240(const QStringList& retorno)
{
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    bool ok = false;
    // The empty list has to be tested first, since at(0) needs an element. A header starting with
    // "003" reads as 3 and passes.
    if (retorno.isEmpty() || retorno.at(0).left(3).toInt(&ok) != Numero || !ok)
        throw EZUDaBoleto(QStringLiteral("%1 não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, Nome));
    const QString& h = retorno.at(0);
    const CnabValues cabecalho{{QStringLiteral("Data"), h.mid(143, 8)}, {QStringLiteral("Numero"), h.mid(157, 6)}};
    const LeitorCamposCnab lh(cabecalho, 1, b.ErrosRetorno);
    const QString nome = h.mid(72, 30).trimmed();
    const QString documento = letrasEDigitos(h.mid(18, 14));
    QString convenio = h.mid(32, 20);
    // The field is 20 wide and filled with zeros in front, so fourteen zeros and "123456" become
    // "123456".
    while (convenio.startsWith(QLatin1Char('0')))
        convenio.remove(0, 1);
    convenio = convenio.trimmed();
    // With LeCedenteRetorno the header fills in the beneficiary below, so there is nothing to
    // compare; without it the file must belong to the beneficiary already set. Both sides are cut
    // to letters and digits, so punctuation does not matter.
    if (!b.LeCedenteRetorno && documento != letrasEDigitos(c.CNPJCPF()))
        throw EZUDaBoleto(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    b.DataArquivo = lh.data("Data");
    // A number that cannot be read counts as 0.
    b.NumeroArquivo = int(lh.inteiro("Numero").value_or(0));
    // Has to come before the loop, since the length of c.Convenio, perhaps just replaced here,
    // decides where the nosso número starts. An inscription type other than "1" is taken as a
    // company.
    if (b.LeCedenteRetorno) {
        c.Nome = nome;
        c.setCNPJCPF(documento);
        c.Convenio = convenio;
        c.setAgencia(h.mid(52, 5).trimmed());
        c.AgenciaDigito = h.mid(57, 1).trimmed();
        c.setConta(h.mid(58, 12).trimmed());
        c.ContaDigito = h.mid(70, 1).trimmed();
        c.TipoInscricao = h.mid(17, 1) == QLatin1String("1") ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
    }
    b.ListadeBoletos().Clear();
    // The number is read at its own width; the layout's size is left as it is.
    const int inicioNossoNumero = c.Convenio.size() == 6 ? 43 : 37;
    // Ties a segment U to the last title made from a T. While this is null, a U has no title to
    // complete and is skipped.
    TZUDaTitulo* atual = nullptr;
    // Leaves out the first line, which is the header, and the last one. A list with a single line
    // gives no pass at all.
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        // Position 8 holds the record type. Segments are found in type 3, so batch headers and
        // trailers drop out here.
        if (linha.mid(7, 1) != QLatin1String("3"))
            continue;
        const QString segmento = linha.mid(13, 1);
        const int numeroLinha = i + 1;
        if (segmento == QLatin1String("T")) {
            const CnabValues v{{QStringLiteral("Ocorrencia"), linha.mid(15, 2)},
                               {QStringLiteral("Vencimento"), linha.mid(73, 8)},
                               {QStringLiteral("ValorDocumento"), linha.mid(81, 15)},
                               {QStringLiteral("Despesa"), linha.mid(198, 15)}};
            const LeitorCamposCnab l(v, numeroLinha, b.ErrosRetorno);
            TZUDaTitulo& t = b.CriarTituloNaLista();
            atual = &t;
            t.SeuNumero = linha.mid(105, 25);
            t.NumeroDocumento = linha.mid(58, 15);
            t.Carteira = linha.mid(57, 1);
            t.setVencimento(l.data("Vencimento"));
            t.setValorDocumento(l.valor("ValorDocumento"));
            t.NossoNumero = linha.mid(inicioNossoNumero, 20).trimmed();
            t.ValorDespesaCobranca = l.valor("Despesa");
            // Must be set before the reasons are read, since their descriptions depend on the
            // type.
            t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(l.codigo("Ocorrencia"));
            // Five reasons of two characters, at offsets 213, 215, 217, 219 and 221. A blank one
            // is skipped, not taken as the end, so a reason after a gap is still read.
            for (int k = 0; k < 5; ++k) {
                const QString motivo = linha.mid(213 + 2 * k, 2);
                if (motivo.trimmed().isEmpty())
                    continue;
                const CnabValues m{{QStringLiteral("Motivo"), motivo}};
                const LeitorCamposCnab lm(m, numeroLinha, b.ErrosRetorno);
                // Text and description are added in pairs, so the same index in both lists is the
                // same reason. When the text is not a number, it is kept as it came and the
                // description is the one for 0.
                t.MotivoRejeicaoComando << motivo;
                t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, int(lm.inteiro("Motivo").value_or(0)));
            }
        } else if (segmento == QLatin1String("U") && atual) {
            // The amounts are 15 places each and follow one another from offset 17; the one at 92
            // is not read. They go into the title of the last T, so a second U after the same T
            // would overwrite the first.
            const CnabValues v{{QStringLiteral("Mora"), linha.mid(17, 15)},       {QStringLiteral("Desconto"), linha.mid(32, 15)},
                               {QStringLiteral("Abatimento"), linha.mid(47, 15)}, {QStringLiteral("IOF"), linha.mid(62, 15)},
                               {QStringLiteral("Recebido"), linha.mid(77, 15)},   {QStringLiteral("OutrasDespesas"), linha.mid(107, 15)},
                               {QStringLiteral("OutrosCreditos"), linha.mid(122, 15)}, {QStringLiteral("DataOcorrencia"), linha.mid(137, 8)},
                               {QStringLiteral("DataCredito"), linha.mid(145, 8)}};
            const LeitorCamposCnab l(v, numeroLinha, b.ErrosRetorno);
            atual->ValorMoraJuros = l.valor("Mora");
            atual->ValorDesconto = l.valor("Desconto");
            atual->ValorAbatimento = l.valor("Abatimento");
            atual->ValorIOF = l.valor("IOF");
            atual->ValorRecebido = l.valor("Recebido");
            atual->ValorOutrasDespesas = l.valor("OutrasDespesas");
            atual->ValorOutrosCreditos = l.valor("OutrosCreditos");
            atual->DataOcorrencia = l.data("DataOcorrencia");
            atual->DataCredito = l.data("DataCredito");
        }
    }
}

// The choice rests on the agreement already set in the beneficiary, before the file is looked at:
// "123456" goes to the first reader and "1234567" to the second. Blanks around it do not count,
// and an empty agreement goes to the first.
void TZUDaBancoAmazonia::LerRetorno400(const QStringList& retorno)
{
    if (cedente().Convenio.trimmed().size() < 7)
        LerRetorno400Convenio6(retorno);
    else
        LerRetorno400Convenio7(retorno);
}

void TZUDaBancoAmazonia::LerRetorno400Convenio6(const QStringList& retorno) { lerRetorno400(retorno, false); }

void TZUDaBancoAmazonia::LerRetorno400Convenio7(const QStringList& retorno) { lerRetorno400(retorno, true); }

// Reads both 400 layouts in one loop. They differ in the record types accepted and in a few
// offsets: the reason at 86 or 80, SeuNumero at 38 or 37, and the nosso número with ten characters
// at 70 or eleven at 62. Unlike in the 240 return, one line is a whole title.
void TZUDaBancoAmazonia::lerRetorno400(const QStringList& retorno, bool convenio7)
{
    TZUDaBoleto& b = boleto();
    bool ok = false;
    // In CNAB 400 the bank number sits at offset 76 of the header, not at the start of the line.
    if (retorno.isEmpty() || retorno.at(0).mid(76, 3).toInt(&ok) != Numero || !ok)
        throw EZUDaBoleto(QStringLiteral("%1 não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, Nome));
    layoutconvenio::lerCabecalho400(*this, b, retorno.at(0),
                                    {convenio7 ? 150 : 41, convenio7 ? 7 : 6, true, "Numero", "Data"});
    b.ListadeBoletos().Clear();
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        // Lines starting with 1 are read in both layouts; those starting with 7 count only in the
        // layout for seven-character agreements.
        if (!linha.startsWith(QLatin1Char('1')) && !(convenio7 && linha.startsWith(QLatin1Char('7'))))
            continue;
        const int numeroLinha = i + 1;
        // Dates have six digits here, not eight as in the 240 return. The amounts are 13 places
        // wide, except Despesa with 7.
        const CnabValues v{
            {QStringLiteral("Ocorrencia"), linha.mid(108, 2)},     {QStringLiteral("Motivo"), linha.mid(convenio7 ? 86 : 80, 2)},
            {QStringLiteral("DataOcorrencia"), linha.mid(110, 6)},  {QStringLiteral("Vencimento"), linha.mid(146, 6)},
            {QStringLiteral("ValorDocumento"), linha.mid(152, 13)}, {QStringLiteral("IOF"), linha.mid(214, 13)},
            {QStringLiteral("Abatimento"), linha.mid(227, 13)},     {QStringLiteral("Desconto"), linha.mid(240, 13)},
            {QStringLiteral("Recebido"), linha.mid(253, 13)},       {QStringLiteral("Mora"), linha.mid(266, 13)},
            {QStringLiteral("OutrosCreditos"), linha.mid(279, 13)}, {QStringLiteral("Despesa"), linha.mid(181, 7)},
            {QStringLiteral("OutrasDespesas"), linha.mid(188, 13)}, {QStringLiteral("DataCredito"), linha.mid(175, 6)},
        };
        const LeitorCamposCnab l(v, numeroLinha, b.ErrosRetorno);
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.SeuNumero = linha.mid(convenio7 ? 38 : 37, 25);
        t.NumeroDocumento = linha.mid(116, 10);
        // The number is kept for the tests below, which are about the codes of this layout, while
        // the type comes from tables chosen by layoutRemessa().
        const int ocorrencia = l.codigo("Ocorrencia");
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(ocorrencia);
        // These codes are the payments. Code 6 is stored as "06" for seven-character agreements
        // and as "6" for the others, so a comparison of CodigoLiquidacao has to allow for both
        // forms.
        if (ocorrencia == 5 || ocorrencia == 6 || ocorrencia == 7 || ocorrencia == 8 || ocorrencia == 15 || ocorrencia == 46) {
            t.CodigoLiquidacao = convenio7 ? linha.mid(108, 2) : QString::number(ocorrencia);
            t.CodigoLiquidacaoDescricao = TipoOcorrenciaToDescricao(t.OcorrenciaOriginal.Tipo);
        }
        // Outside 2 to 10 the two places of the reason are ignored. Codes 5 to 8 pass this test
        // and the one above, so a payment can carry a reason as well.
        if (ocorrencia >= 2 && ocorrencia <= 10) {
            t.MotivoRejeicaoComando << linha.mid(convenio7 ? 86 : 80, 2);
            t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, int(l.inteiro("Motivo").value_or(0)));
        }
        t.DataOcorrencia = l.data("DataOcorrencia");
        t.setVencimento(l.data("Vencimento"));
        t.setValorDocumento(l.valor("ValorDocumento"));
        t.ValorIOF = l.valor("IOF");
        t.ValorAbatimento = l.valor("Abatimento");
        t.ValorDesconto = l.valor("Desconto");
        t.ValorRecebido = l.valor("Recebido");
        t.ValorMoraJuros = l.valor("Mora");
        t.ValorOutrosCreditos = l.valor("OutrosCreditos");
        t.Carteira = linha.mid(106, 2);
        t.NossoNumero = convenio7 ? linha.mid(70, 10) : linha.mid(62, 11);
        t.ValorDespesaCobranca = l.valor("Despesa");
        t.ValorOutrasDespesas = l.valor("OutrasDespesas");
        // Zeros here mean that there is no credit date. The title then keeps the DataCredito it
        // was created with, and the reader is not asked to turn zeros into a date.
        if (platform::longOrZero(linha.mid(175, 6)) != 0)
            t.DataCredito = l.data("DataCredito");
    }
}

} // namespace kiv::finance::boleto
