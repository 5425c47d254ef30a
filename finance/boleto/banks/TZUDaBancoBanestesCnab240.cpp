// Banestes CNAB 240: headers, segments P, Q, R and S, trailers and the return reader.

#include "TZUDaBancoBanestes.h"

#include "TipoDocumentoCnab_p.h"

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/Remessa240_p.h"
#include "finance/boleto/RetornoCnab240_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;
using D = TZUDaTipoDesconto;
using platform::Decimal;

// The standard headers with the account alone: no agreement, branch nor digits.
constexpr auto kHeaderArquivo = sobrepor(cnab240::headerArquivo("BANESTES"), std::array{
                                                                                 CnabField{33, 20, F::AlphaConst, ""},
                                                                                 CnabField{53, 5, F::NumericConst, "00000"},
                                                                                 CnabField{58, 1, F::AlphaConst, ""},
                                                                                 CnabField{71, 2, F::NumericConst, "00"},
                                                                                 CnabField{172, 7, F::AlphaConst, "REMESSA"},
                                                                                 CnabField{179, 62, F::AlphaConst, ""},
                                                                             });
// Any result but Ok stops the build, so a changed column or width that breaks the 240-column
// layout is caught before a file is ever written.
static_assert(checkCnabLayout(kHeaderArquivo, 240).check == CnabLayoutCheck::Ok);

// The batch header repeats the file header's blanks one column further right: 34 against 33, 54
// against 53 and 59 against 58. Columns cannot be copied from one table to the other.
constexpr auto kHeaderLote = sobrepor(cnab240::kHeaderLote, std::array{
                                                                 CnabField{34, 20, F::AlphaConst, ""},
                                                                 CnabField{54, 5, F::NumericConst, "00000"},
                                                                 CnabField{59, 1, F::AlphaConst, ""},
                                                                 CnabField{72, 1, F::NumericConst, "0"},
                                                                 CnabField{73, 1, F::AlphaConst, ""},
                                                             });
static_assert(checkCnabLayout(kHeaderLote, 240).check == CnabLayoutCheck::Ok);

// The standard segments with the account alone, the number and its digit in ten, a second
// discount in the R and printing fixed in the S.
constexpr auto kSegmentoP = sobrepor(cnab240::kSegmentoP, std::array{
                                                              CnabField{18, 5, F::NumericConst, "00000"},
                                                              CnabField{23, 1, F::AlphaConst, ""},
                                                              CnabField{36, 1, F::NumericConst, "0"},
                                                              CnabField{37, 1, F::AlphaConst, ""},
                                                              CnabField{38, 10, F::ZeroText, "NossoNumero"},
                                                              CnabField{48, 10, F::AlphaConst, ""},
                                                              CnabField{58, 1, F::Alpha, "Carteira"},
                                                              CnabField{59, 1, F::NumericConst, "1"},
                                                              CnabField{60, 1, F::AlphaConst, ""},
                                                              CnabField{101, 6, F::NumericConst, "000000"},
                                                              CnabField{107, 2, F::Numeric, "Especie"},
                                                              CnabField{118, 1, F::Alpha, "CodigoJuros"},
                                                          });
static_assert(checkCnabLayout(kSegmentoP, 240).check == CnabLayoutCheck::Ok);

// The three constants cover the end of the record without a gap: 213 to 218 blank, 219 to 222
// zero, 223 to 240 blank. Nothing from the title is written there.
constexpr auto kSegmentoQ = sobrepor(cnab240::kSegmentoQ, std::array{
                                                              CnabField{213, 6, F::AlphaConst, ""},
                                                              CnabField{219, 4, F::NumericConst, "0000"},
                                                              CnabField{223, 18, F::AlphaConst, ""},
                                                          });
static_assert(checkCnabLayout(kSegmentoQ, 240).check == CnabLayoutCheck::Ok);

// The shared second-discount fields and the two zero blocks are joined first and laid over the
// standard segment in one step. GerarRegistroTransacao240 must therefore supply CodigoDesconto2,
// DataDesconto2 and Desconto2, while columns 42 to 65 and 217 to 231 need no value.
constexpr auto kSegmentoR = sobrepor(cnab240::kSegmentoR,
                                     cnab::juntarCampos(cnab240::kDesconto2SegmentoR,
                                                        std::array{
                                                            CnabField{42, 24, F::NumericConst, "000000000000000000000000"},
                                                            CnabField{217, 15, F::NumericConst, "000000000000000"},
                                                        }));
static_assert(checkCnabLayout(kSegmentoR, 240).check == CnabLayoutCheck::Ok);

// With column 18 fixed here, GerarRegistroTransacao240 adds only the message text to the common
// start of the segment.
constexpr auto kSegmentoS = sobrepor(cnab240::kSegmentoS, std::array{CnabField{18, 1, F::NumericConst, "3"}});
static_assert(checkCnabLayout(kSegmentoS, 240).check == CnabLayoutCheck::Ok);

// Each wallet group is a count of 6 columns followed by a total of 17, so the simple group runs
// from 24 to 46, the pledged one from 76 to 98 and the discount one from 102 to 124. The columns
// between the groups stay zero. The names must match the keys that GerarRegistroTrailler240
// writes.
constexpr std::array kTrailerLote{
    CnabField{1, 8, F::NumericConst, "02100015"},
    CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 6, F::Numeric, "Registros"},
    CnabField{24, 6, F::Numeric, "QtdSimples"},
    CnabField{30, 17, F::Numeric, "TotalSimples"},
    CnabField{47, 29, F::NumericConst, "00000000000000000000000000000"},
    CnabField{76, 6, F::Numeric, "QtdCaucionada"},
    CnabField{82, 17, F::Numeric, "TotalCaucionada"},
    CnabField{99, 3, F::NumericConst, "000"},
    CnabField{102, 6, F::Numeric, "QtdDesconto"},
    CnabField{108, 17, F::Numeric, "TotalDesconto"},
    CnabField{125, 3, F::NumericConst, "000"},
    CnabField{128, 113, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kTrailerLote, 240).check == CnabLayoutCheck::Ok);

constexpr auto kTrailerArquivo = cnab240::trailerArquivo("02199999");
static_assert(checkCnabLayout(kTrailerArquivo, 240).check == CnabLayoutCheck::Ok);

// The n-th kind is code n.
constexpr auto kEspecies = std::span(cnab::kEspecies240).first<24>();

// Only the first 24 entries of the shared table are searched, the same range that especieLida
// reads back, so both directions agree on the codes 1 to 24.
QString especie240(const QString& e) { return cnab::codigoDaEspecie(kEspecies, e, cnab::Sigla::Aparada, {.codigo = "99"}); }

// The way back from a code in the return file to the text of the kind. An unknown code gives an
// empty text, and so does 0, which LerRetorno240 passes when the field cannot be read.
QString especieLida(int codigo)
{
    // Codes count from 1 and the table from 0: code 1 takes entry 0 and code 24 takes entry 23.
    // The range test must come before the index, because the code comes from the file.
    if (codigo >= 1 && codigo <= int(std::size(kEspecies)))
        return QLatin1String(kEspecies[codigo - 1].first);
    // Code 32 lies outside the 24 entries and needs its own case; without it the kind would come
    // back empty.
    return codigo == 32 ? QStringLiteral("BDP") : QString();
}

// Segments P and R write zeros as the discount date for these two types, even when the title still
// carries a date.
bool semDesconto(TZUDaTipoDesconto t) { return t == D::tdNaoConcederDesconto || t == D::tdCancelamentoDesconto; }

// The result is exactly 40 characters whatever the title holds: longer text is cut, shorter text
// is padded and an index past the last message gives blanks. Joined lines thus start at 0, 40, 80
// and so on, and a missing line does not pull the next one forward.
QString linhaMensagem(const TZUDaTitulo& t, int i) { return t.Mensagem.value(i).left(40).leftJustified(40); }

// An invalid date becomes a single "0", which the numeric field fills up with zeros.
QString dataOuZeros(const QDate& d) { return d.isValid() ? ddmmaaaa(d) : QStringLiteral("0"); }

} // namespace

// Opens a batch, so it has to run before the first title: GerarRegistroTransacao240 numbers its
// segments from the counters reset here, and GerarRegistroTrailler240 reports what they have
// gathered since. Calling it again in mid-batch would lose the totals so far.
QString TZUDaBancoBanestes::GerarRegistroHeader240(int numeroRemessa)
{
    // Built once, on the first call, and reused after that; only constants go into it, nothing
    // from the current holder.
    static const cnab240::Cabecalhos cabecalhos(QStringLiteral("Banestes"), kHeaderArquivo, kHeaderLote);
    zerarContadores();
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    CnabValues comuns = cnab240::valoresCabecalho(Numero, c, b.Relogio(), numeroRemessa);
    // A company is "2", anything else a person.
    comuns.insert({
        {QStringLiteral("TipoInscricao"), c.TipoInscricao == TZUDaPessoa::pJuridica ? QStringLiteral("2") : QStringLiteral("1")},
        {QStringLiteral("Conta"), digitosDe(c.Conta())},
    });
    // Both headers share the values above but carry different versions under the same key,
    // "Versao". That is why each version travels in a map of its own.
    return cabecalhos.escrever(comuns, {{QStringLiteral("Versao"), QString::number(LayoutVersaoArquivo)}},
                               {{QStringLiteral("Versao"), QString::number(LayoutVersaoLote)}});
}

// Turns one title into the segments P, Q, R and S, in that order, and returns them as one text
// with CRLF between the records and none at the end. The header must have been generated first,
// and each title should pass once, since every successful call adds to the batch counters.
QString TZUDaBancoBanestes::GerarRegistroTransacao240(const TZUDaTitulo& t)
{
    static const CnabRecord segP(QStringLiteral("segmento P 240 Banestes"), kSegmentoP, 240);
    static const CnabRecord segQ(QStringLiteral("segmento Q 240 Banestes"), kSegmentoQ, 240);
    static const CnabRecord segR(QStringLiteral("segmento R 240 Banestes"), kSegmentoR, 240);
    static const CnabRecord segS(QStringLiteral("segmento S 240 Banestes"), kSegmentoS, 240);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    const TZUDaSacadoAvalista& g = s.SacadoAvalista;
    const QDate venc = t.Vencimento();
    // The same movement code goes into all four segments through inicio.
    const QString movimento = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
    bool numerica = false;
    const int carteira = t.Carteira.toInt(&numerica);
    // A wallet that none of the cases below names keeps its first character, so "3" stays "3".
    QString codigoCarteira = t.Carteira.left(1);
    // Comparing the number and not the text lets "1", "01" and "11" all become "1"; the first
    // character of "01" alone would give "0".
    if (numerica && (carteira == 1 || carteira == 11))
        codigoCarteira = QStringLiteral("1");
    else if (numerica && carteira == 13)
        codigoCarteira = QStringLiteral("3");
    QString protesto;
    // Values outside the four cases are written as "0". The days come from DiasDeProtesto in a
    // separate field and do not influence this choice.
    switch (t.CodigoNegativacao) {
    case TZUDaCodigoNegativacao::cnProtestarCorrido: protesto = QStringLiteral("1"); break;
    case TZUDaCodigoNegativacao::cnProtestarUteis: protesto = QStringLiteral("2"); break;
    case TZUDaCodigoNegativacao::cnNaoProtestar: protesto = QStringLiteral("3"); break;
    case TZUDaCodigoNegativacao::cnCancelamento: protesto = QStringLiteral("9"); break;
    default: protesto = QStringLiteral("0");
    }
    // Write-off is requested only for a date strictly after the due date. Due on 10 March with
    // write-off on 25 March gives code "1" and 15 days; the same day, an earlier day or a missing
    // date gives code "2" and 0 days. The strict comparison keeps daysTo from yielding zero or a
    // negative number.
    const bool baixa = t.DataBaixa.isValid() && venc.isValid() && t.DataBaixa > venc;
    // "4" stands for any issuing choice other than the client's or the bank's.
    QString emissao = QStringLiteral("4");
    if (c.ResponEmissao == TZUDaResponEmissao::tbCliEmite)
        emissao = QStringLiteral("2");
    else if (c.ResponEmissao == TZUDaResponEmissao::tbBancoEmite)
        emissao = QStringLiteral("1");

    // Every segment is built before any counter moves: a refused title leaves the batch as it was.
    QStringList segmentos;
    // The lambda holds segmentos by reference and derives the number from its current size, so
    // each call has to come after the previous segment was appended. With SequencialRegistro at 4,
    // the segments get 5, 6, 7 and 8.
    const auto inicio = [&] {
        return cnab240::inicioSegmento(Numero, SequencialRegistro + int(segmentos.size()) + 1, movimento);
    };
    CnabValues p = inicio();
    // NossoNumero is a ten-column text: eight characters of number followed by the two calculated
    // digits. Interest code "3" forces a zero interest date, just as a type without discount
    // forces a zero discount date, so a leftover date on the title does not reach the file.
    // CodigoBaixa and DiasBaixa both depend on baixa and must change together.
    p.insert({
        {QStringLiteral("Conta"), digitosDe(c.Conta())},
        {QStringLiteral("NossoNumero"), t.NossoNumero + CalcularDigitoVerificador(t)},
        {QStringLiteral("Carteira"), codigoCarteira},
        {QStringLiteral("Emissao"), emissao},
        {QStringLiteral("Distribuicao"), t.CarteiraEnvio == TZUDaCarteiraEnvio::tceCedente ? QStringLiteral("2") : QStringLiteral("1")},
        {QStringLiteral("Especie"), especie240(t.EspecieDoc)},
        {QStringLiteral("CodigoJuros"), t.CodigoMora.left(1)},
        {QStringLiteral("DataJuros"), t.CodigoMora == QLatin1String("3") ? QStringLiteral("0") : dataOuZeros(t.DataMoraJuros)},
        {QStringLiteral("Juros"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("CodigoDesconto"), TipoDescontoToString(t.TipoDesconto)},
        {QStringLiteral("DataDesconto"), semDesconto(t.TipoDesconto) ? QStringLiteral("0") : dataOuZeros(t.DataDesconto)},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("CodigoProtesto"), protesto},
        {QStringLiteral("DiasProtesto"), QString::number(t.DiasDeProtesto())},
        {QStringLiteral("CodigoBaixa"), baixa ? QStringLiteral("1") : QStringLiteral("2")},
        {QStringLiteral("DiasBaixa"), baixa ? QString::number(venc.daysTo(t.DataBaixa)) : QStringLiteral("0")},
    });
    // P is the one segment whose values pass through a shared helper together with the title; Q, R
    // and S write their maps directly.
    segmentos << segP.write(cnab240::valoresTituloP(t, p));

    CnabValues q = inicio();
    // The payer is either a company, "2", or else "1"; only the guarantor has a third code. A
    // guarantor counts as present when either the name or the document is filled in.
    q.insert({
        {QStringLiteral("TipoSacado"), s.Pessoa == TZUDaPessoa::pJuridica ? QStringLiteral("2") : QStringLiteral("1")},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("Nome"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro},
        {QStringLiteral("Bairro"), s.Bairro},
        {QStringLiteral("CEP"), digitosDe(s.CEP)},
        {QStringLiteral("Cidade"), s.Cidade},
        {QStringLiteral("UF"), s.UF},
        // No guarantor is "0": a person's type over a blank name and zero document is refused.
        {QStringLiteral("TipoAvalista"), g.NomeAvalista.isEmpty() && g.CNPJCPF.isEmpty() ? QStringLiteral("0")
                                         : g.Pessoa == TZUDaPessoa::pFisica               ? QStringLiteral("1")
                                         : g.Pessoa == TZUDaPessoa::pJuridica             ? QStringLiteral("2")
                                                                                          : QStringLiteral("0")},
        {QStringLiteral("CNPJCPFAvalista"), letrasEDigitos(g.CNPJCPF)},
        {QStringLiteral("NomeAvalista"), g.NomeAvalista},
    });
    segmentos << segQ.write(q);

    CnabValues r = inicio();
    // Any fine code other than the fixed amount is written as "2". The message field takes the
    // first two lines, 80 characters together, and the same two lines open the text of segment S
    // as well.
    r.insert({
        {QStringLiteral("CodigoDesconto2"), TipoDescontoToString(t.TipoDesconto2)},
        {QStringLiteral("DataDesconto2"), semDesconto(t.TipoDesconto2) ? QStringLiteral("0") : dataOuZeros(t.DataDesconto2)},
        {QStringLiteral("Desconto2"), centavos(t.ValorDesconto2)},
        {QStringLiteral("CodigoMulta"), t.CodigoMulta == TZUDaCodigoMulta::cmValorFixo ? QStringLiteral("1") : QStringLiteral("2")},
        {QStringLiteral("DataMulta"), dataOuZeros(t.DataMulta)},
        {QStringLiteral("Multa"), escalado(t.PercentualMulta)},
        {QStringLiteral("Mensagem"), linhaMensagem(t, 0) + linhaMensagem(t, 1)},
    });
    segmentos << segR.write(r);

    CnabValues sS = inicio();
    QString texto;
    // Five lines of 40 characters make 200, with line i starting at position 40 * i.
    for (int i = 0; i < 5; ++i)
        texto += linhaMensagem(t, i);
    sS.insert(QStringLiteral("Mensagem"), texto);
    segmentos << segS.write(sS);

    // All four writes have succeeded at this point, so the counter moves by 4 and the next title's
    // P continues right after this S.
    SequencialRegistro += int(segmentos.size());
    // The totals go by the wallet as the title states it, not by the digit written in P. "01"
    // counts as discount, while "1" and "11" count as simple although all three are written as
    // "1". "13", "3" and "03" count as pledged, and everything else is simple. Each title adds one
    // to a single count, not one per segment.
    if (t.Carteira == QLatin1String("01")) {
        ++QuantidadeDesconto;
        TotalCobrancaDesconto += t.ValorDocumento();
    } else if (t.Carteira == QLatin1String("13") || (numerica && carteira == 3)) {
        ++QuantidadeCaucionada;
        TotalCobrancaCaucionada += t.ValorDocumento();
    } else {
        ++QuantidadeSimples;
        TotalCobrancaSimples += t.ValorDocumento();
    }
    return segmentos.join(QStringLiteral("\r\n"));
}

// Closes the batch and the file in one text, two records with CRLF between them. It reads the
// wallet counters without clearing them, so it belongs after the last title and before the next
// header.
QString TZUDaBancoBanestes::GerarRegistroTrailler240(const QStringList& remessa)
{
    static const CnabRecord lote(QStringLiteral("trailer de lote 240 Banestes"), kTrailerLote, 240);
    static const CnabRecord arquivo(QStringLiteral("trailer de arquivo 240 Banestes"), kTrailerArquivo, 240);
    // The summary yields two different counts from the same list: registrosLote for the batch
    // trailer and registrosArquivo for the file trailer. Swapping them would make both trailers
    // wrong.
    const cnab240::ResumoLote r = cnab240::resumirLote(remessa);
    // The groups count titles and the record field counts records, so with four segments per title
    // these numbers are not meant to agree.
    return lote.write({{QStringLiteral("Registros"), QString::number(r.registrosLote)},
                       {QStringLiteral("QtdSimples"), QString::number(QuantidadeSimples)},
                       {QStringLiteral("TotalSimples"), centavos(TotalCobrancaSimples)},
                       {QStringLiteral("QtdCaucionada"), QString::number(QuantidadeCaucionada)},
                       {QStringLiteral("TotalCaucionada"), centavos(TotalCobrancaCaucionada)},
                       {QStringLiteral("QtdDesconto"), QString::number(QuantidadeDesconto)},
                       {QStringLiteral("TotalDesconto"), centavos(TotalCobrancaDesconto)}})
        + QStringLiteral("\r\n")
        // The file's own count: a trailer of zeros would tell the bank the file is empty.
        + arquivo.write({{QStringLiteral("Registros"), QString::number(r.registrosArquivo)}});
}

// Reads the file in one pass, steered by the record type. The file header checks or fills the
// holder and empties the list, each segment T adds a title, and the segment U after it completes
// that title. A file that does not belong here throws, while the field readers receive
// ErrosRetorno and the line number to report single values. The header has to come first because
// its date serves as the fallback for later records.
void TZUDaBancoBanestes::LerRetorno240(const QStringList& retorno)
{
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    if (retorno.isEmpty())
        throw EZUDaBoleto(b.NomeArqRetorno + QStringLiteral(" está vazio."));
    // The title that the next segment U belongs to. It is null until a T has been read, and a U
    // arriving before that is passed over.
    TZUDaTitulo* atual = nullptr;
    for (int i = 0; i < retorno.size(); ++i) {
        // Lines may arrive right-trimmed; a longer one is the component's to refuse.
        const QString linha = retorno.at(i).leftJustified(240);
        const int numeroLinha = i + 1;
        // Offsets count from 0, so index 7 is column 8 of the layouts. The padding above makes
        // this access valid even for an empty line, whose blank type then matches no branch.
        const QChar tipo = linha.at(7);
        if (tipo == u'0') {
            bool ok = false;
            if (linha.left(3).toInt(&ok) != 21 || !ok)
                throw EZUDaBoleto(b.NomeArqRetorno + QStringLiteral(" não é um arquivo do ") + Nome);
            // The document field is 14 columns wide and a CPF fills its last 11. Both cuts end at
            // the same place: 18 + 14 and 21 + 11 are 32.
            const bool fisica = linha.mid(17, 1) == QLatin1String("1");
            const QString documento = fisica ? linha.mid(21, 11) : linha.mid(18, 14);
            // Reading the account as a number drops its leading zeros: "000000012345" becomes
            // 12345.
            const qlonglong conta = platform::longOrZero(linha.mid(58, 12));
            // Either the file supplies the holder's data, or the holder already configured must
            // match the file in document and account.
            if (b.LeCedenteRetorno) {
                c.setConta(QString::number(conta));
                c.Nome = linha.mid(72, 30);
                c.TipoInscricao = fisica ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
                c.setCNPJCPF(documento);
            } else {
                bool okDoc = false;
                // Numbers are compared, so leading zeros make no difference. A holder's document
                // that does not convert becomes -1 and not 0, since 0 is what longOrZero gives for
                // unreadable text and two unreadable documents would then match.
                const qlonglong nosso = letrasEDigitos(c.CNPJCPF()).toLongLong(&okDoc);
                if (platform::longOrZero(linha.mid(18, 14)) != (okDoc ? nosso : -1))
                    throw EZUDaBoleto(QStringLiteral("CNPJ\\CPF do arquivo inválido."));
                bool okConta = false;
                // The same rule for the account, after its punctuation is removed: "1234-5" is
                // compared as 12345.
                const qlonglong nossaConta = digitosDe(c.Conta()).toLongLong(&okConta);
                if (conta != (okConta ? nossaConta : -1))
                    throw EZUDaBoleto(QStringLiteral("Conta do arquivo inválida."));
            }
            const CnabValues h{{QStringLiteral("Data"), linha.mid(143, 8)}};
            const LeitorCamposCnab lh(h, numeroLinha, b.ErrosRetorno);
            const QDate data = lh.data("Data");
            // The date is settled before any title is read, because a missing due date or
            // occurrence date falls back to it.
            b.DataArquivo = data.isValid() ? data : b.Relogio().date();
            // Reached only after the checks above, so a refused header leaves the earlier titles
            // in place. The pointer is reset together with the list, as it would otherwise refer
            // to a title no longer there.
            b.ListadeBoletos().Clear();
            atual = nullptr;
        } else if (tipo == u'1') {
            if (linha.at(8) != u'T')
                throw EZUDaBoleto(b.NomeArqRetorno + QStringLiteral(" não é um arquivo de retorno."));
        } else if (tipo == u'3' && linha.at(13) == u'T') {
            // Only values that need converting go through the map and the reader; plain texts are
            // cut directly from the line further down.
            const CnabValues v{{QStringLiteral("Ocorrencia"), linha.mid(15, 2)},
                               {QStringLiteral("Vencimento"), linha.mid(73, 8)},
                               {QStringLiteral("ValorDocumento"), linha.mid(81, 15)},
                               {QStringLiteral("ValorDespesaCobranca"), linha.mid(198, 15)},
                               {QStringLiteral("Especie"), linha.mid(221, 2)}};
            const LeitorCamposCnab l(v, numeroLinha, b.ErrosRetorno);
            TZUDaTitulo& t = b.CriarTituloNaLista();
            atual = &t;
            // The occurrence must be set before the reasons are read, since the text of a reason
            // code depends on it.
            t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(l.codigo("Ocorrencia"));
            // Index 37 is column 38, where segment P puts the number; eight characters are taken,
            // leaving out the two check digits.
            t.NossoNumero = linha.mid(37, 8);
            t.Carteira = linha.mid(57, 1);
            t.NumeroDocumento = linha.mid(58, 15);
            const QDate venc = l.data("Vencimento");
            t.setVencimento(venc.isValid() ? venc : b.DataArquivo);
            t.setValorDocumento(l.valor("ValorDocumento"));
            t.SeuNumero = linha.mid(105, 25);
            t.ValorDespesaCobranca = l.valor("ValorDespesaCobranca");
            const QString pessoa = linha.mid(132, 1);
            // All three cuts end at index 148: 137 + 11, 134 + 14 and 133 + 15. The first two drop
            // the padding in front of a shorter document, while an unknown type keeps the whole
            // field, trimmed.
            if (pessoa == QLatin1String("1")) {
                t.Sacado.Pessoa = TZUDaPessoa::pFisica;
                t.Sacado.CNPJCPF = linha.mid(137, 11);
            } else if (pessoa == QLatin1String("2")) {
                t.Sacado.Pessoa = TZUDaPessoa::pJuridica;
                t.Sacado.CNPJCPF = linha.mid(134, 14);
            } else {
                t.Sacado.Pessoa = TZUDaPessoa::pOutras;
                t.Sacado.CNPJCPF = linha.mid(133, 15).trimmed();
            }
            t.Sacado.NomeSacado = linha.mid(148, 40);
            // Four codes of two characters start at 213, 215, 217 and 219 and end just before the
            // kind at 221.
            for (int k = 0; k < 4; ++k) {
                const QString motivo = linha.mid(213 + 2 * k, 2);
                // A blank pair is skipped for both lists, so code and description stay at the same
                // index.
                if (motivo.trimmed().isEmpty())
                    continue;
                const CnabValues m{{QStringLiteral("Motivo"), motivo}};
                const LeitorCamposCnab lm(m, numeroLinha, b.ErrosRetorno);
                t.MotivoRejeicaoComando << motivo;
                // The code is kept as it came; one that cannot be read is described as reason 0.
                t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, int(lm.inteiro("Motivo").value_or(0)));
            }
            t.EspecieDoc = especieLida(int(l.inteiro("Especie").value_or(0)));
        } else if (tipo == u'3' && linha.at(13) == u'U' && atual) {
            // This segment is read through the shared layout, not by offsets. Its reading errors
            // are added to the return's list before the values are used, and the amounts land in
            // the title of the last T.
            static const CnabRecord segU(QStringLiteral("segmento U de retorno Banestes"), cnab240::kSegmentoURetorno, 240);
            const CnabRecord::Read r = segU.read(linha);
            b.ErrosRetorno << r.errors;
            const LeitorCamposCnab l(r.values, numeroLinha, b.ErrosRetorno);
            cnab240::lerValoresSegmentoU(l, *atual);
            const QDate ocorrencia = l.data("DataOcorrencia");
            atual->DataOcorrencia = ocorrencia.isValid() ? ocorrencia : b.DataArquivo;
        }
    }
}

} // namespace kiv::finance::boleto
