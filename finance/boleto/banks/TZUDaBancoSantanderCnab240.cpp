// Santander CNAB 240: the bank's own headers and trailers, the segments P, Q, R, Y and S, and
// the return reader.

#include "TZUDaBancoSantander.h"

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
using platform::Decimal;
using payments::pix::TZUDaPIXTipoChave;

// The standard headers with the transmission code where the agreement and account go, the
// registration one position early, the bank's name as registered and no time nor density.
constexpr auto kHeaderArquivo = sobrepor(cnab240::headerArquivo(""), std::array{
                                                                         CnabField{9, 8, F::AlphaConst, ""},
                                                                         CnabField{17, 1, F::Numeric, "TipoInscricao"},
                                                                         CnabField{18, 15, F::ZeroText, "CNPJCPF"},
                                                                         CnabField{33, 15, F::BlankPadded, "CodigoTransmissao"},
                                                                         CnabField{48, 25, F::AlphaConst, ""},
                                                                         CnabField{103, 30, F::Alpha, "NomeBanco"},
                                                                         CnabField{152, 6, F::AlphaConst, ""},
                                                                         CnabField{167, 74, F::AlphaConst, ""},
                                                                     });
// The check runs while compiling, so a field moved or resized out of agreement with the 240
// positions stops the build before a file can be written with it. The same holds for each layout
// below.
static_assert(checkCnabLayout(kHeaderArquivo, 240).check == CnabLayoutCheck::Ok);

// Positions 34 to 73 are replaced as a block, 20 blanks, 15 of transmission code and 5 blanks, so
// the three widths have to change together.
constexpr auto kHeaderLote = sobrepor(cnab240::kHeaderLote, std::array{
                                                                 CnabField{34, 20, F::AlphaConst, ""},
                                                                 CnabField{54, 15, F::BlankPadded, "CodigoTransmissao"},
                                                                 CnabField{69, 5, F::AlphaConst, ""},
                                                                 CnabField{200, 41, F::AlphaConst, ""},
                                                             });
static_assert(checkCnabLayout(kHeaderLote, 240).check == CnabLayoutCheck::Ok);

// The standard segments with branch and account in four and nine digits, each with its digit,
// the account twice, protest and write-off as one instruction, and the CEP in two parts.
constexpr auto kSegmentoP = sobrepor(cnab240::kSegmentoP, std::array{
                                                              CnabField{18, 4, F::Numeric, "Agencia"},
                                                              CnabField{22, 1, F::Numeric, "AgenciaDigito"},
                                                              CnabField{23, 9, F::Numeric, "Conta"},
                                                              CnabField{32, 1, F::Numeric, "ContaDigito"},
                                                              CnabField{33, 9, F::Numeric, "Conta"},
                                                              CnabField{42, 1, F::Numeric, "ContaDigito"},
                                                              CnabField{43, 2, F::AlphaConst, ""},
                                                              CnabField{45, 13, F::Numeric, "NossoNumero"},
                                                              CnabField{61, 2, F::AlphaConst, ""},
                                                              CnabField{107, 2, F::ZeroText, "Especie"},
                                                              CnabField{118, 1, F::ZeroText, "CodigoJuros"},
                                                              CnabField{221, 4, F::Numeric, "ProtestoBaixa"},
                                                              CnabField{225, 1, F::NumericConst, "0"},
                                                              CnabField{226, 2, F::Numeric, "DiasBaixa"},
                                                              CnabField{228, 2, F::NumericConst, "00"},
                                                              CnabField{230, 11, F::AlphaConst, ""},
                                                          });
// The 13 positions at 45 hold the number and its digit. The four at 221 take the text of
// DefineInstrucaoProtestoBaixa whole: one for the protest code, two for the days and one for the
// write-off code.
static_assert(checkCnabLayout(kSegmentoP, 240).check == CnabLayoutCheck::Ok);

// The two CEP parts fill 129 to 136, five digits and three; both are cut from one eight-digit text
// in GerarRegistroTransacao240.
constexpr auto kSegmentoQ = sobrepor(cnab240::kSegmentoQ, std::array{
                                                              CnabField{129, 5, F::Numeric, "CEP"},
                                                              CnabField{134, 3, F::Numeric, "SufixoCEP"},
                                                              CnabField{210, 12, F::NumericConst, "000000000000"},
                                                              CnabField{222, 19, F::AlphaConst, ""},
                                                          });
static_assert(checkCnabLayout(kSegmentoQ, 240).check == CnabLayoutCheck::Ok);

// A second and a third discount, no debit account.
constexpr auto kSegmentoR = sobrepor(cnab240::kSegmentoR, cnab::juntarCampos(cnab240::kDesconto2SegmentoR,
                                                                              std::array{
                                                                                  CnabField{42, 1, F::Numeric, "TipoDesconto3"},
                                                                                  CnabField{43, 8, F::Numeric, "DataDesconto3"},
                                                                                  CnabField{51, 15, F::Numeric, "Desconto3"},
                                                                                  CnabField{180, 61, F::AlphaConst, ""},
                                                                              }));
// The third discount takes 24 positions, 42 to 65, as kind, date and value.
static_assert(checkCnabLayout(kSegmentoR, 240).check == CnabLayoutCheck::Ok);

// Written out in full instead of laid over a standard segment. LerRetorno240 reads its PIX data at
// these same positions, kind at 18, text at 82 and identifier at 159, but with its own numbers, so
// a change here does not reach the reader.
constexpr std::array kSegmentoY{
    KIV_CNAB240_INICIO_SEGMENTO("Y", "Movimento"),
    CnabField{18, 2, F::NumericConst, "03"},
    CnabField{20, 61, F::AlphaConst, ""},
    CnabField{81, 1, F::Numeric, "TipoChave"},
    CnabField{82, 77, F::Alpha, "Chave"},
    CnabField{159, 35, F::Alpha, "TxId"},
    CnabField{194, 47, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoY, 240).check == CnabLayoutCheck::Ok);

// Printed as given: no choice of front or back.
constexpr auto kSegmentoS = sobrepor(cnab240::kSegmentoS, std::array{CnabField{18, 1, F::NumericConst, "2"}});
static_assert(checkCnabLayout(kSegmentoS, 240).check == CnabLayoutCheck::Ok);

// Only the records are counted.
constexpr auto kTrailerLote = sobrepor(cnab240::kTrailerLote, std::array{CnabField{24, 217, F::AlphaConst, ""}});
static_assert(checkCnabLayout(kTrailerLote, 240).check == CnabLayoutCheck::Ok);

// Blank from position 30 to the end, as the batch trailer is from 24.
constexpr auto kTrailerArquivo = sobrepor(cnab240::trailerArquivo("03399999"), std::array{CnabField{30, 211, F::AlphaConst, ""}});
static_assert(checkCnabLayout(kTrailerArquivo, 240).check == CnabLayoutCheck::Ok);

// Read side: segments T (with the payer) and U.
constexpr std::array kSegmentoTRetorno{
    CnabField{1, 15, F::Alpha, "_"},
    CnabField{16, 2, F::Alpha, "Ocorrencia"},
    CnabField{18, 23, F::Alpha, "_"},
    CnabField{41, 13, F::Alpha, "_"},
    CnabField{54, 1, F::Alpha, "Carteira"},
    CnabField{55, 15, F::Alpha, "NumeroDocumento"},
    CnabField{70, 8, F::Alpha, "Vencimento"},
    CnabField{78, 15, F::Alpha, "ValorDocumento"},
    CnabField{93, 8, F::Alpha, "_"},
    CnabField{101, 25, F::Alpha, "SeuNumero"},
    CnabField{126, 2, F::Alpha, "_"},
    CnabField{128, 1, F::Alpha, "TipoSacado"},
    CnabField{129, 15, F::Alpha, "CNPJCPF"},
    CnabField{144, 40, F::Alpha, "NomeSacado"},
    CnabField{184, 10, F::Alpha, "_"},
    CnabField{194, 15, F::Alpha, "ValorDespesaCobranca"},
    CnabField{209, 2, F::Alpha, "Motivo1"},
    CnabField{211, 2, F::Alpha, "Motivo2"},
    CnabField{213, 2, F::Alpha, "Motivo3"},
    CnabField{215, 2, F::Alpha, "Motivo4"},
    CnabField{217, 2, F::Alpha, "Motivo5"},
    CnabField{219, 22, F::Alpha, "_"},
};
// Fields named "_" are not read by name. The number at 41 is one of them, because lerT takes it
// from the line through DefineNossoNumeroRetorno, which decides between 12 and 13 characters.
static_assert(checkCnabLayout(kSegmentoTRetorno, 240).check == CnabLayoutCheck::Ok);

// The caller leaves the segment out when there is no key, so "0" serves only a kind not listed
// here.
QString tipoChave(TZUDaPIXTipoChave t)
{
    switch (t) {
    case TZUDaPIXTipoChave::tchEmail: return QStringLiteral("4");
    case TZUDaPIXTipoChave::tchCPF: return QStringLiteral("1");
    case TZUDaPIXTipoChave::tchCNPJ: return QStringLiteral("2");
    case TZUDaPIXTipoChave::tchCelular: return QStringLiteral("3");
    case TZUDaPIXTipoChave::tchAleatoria: return QStringLiteral("5");
    default: return QStringLiteral("0");
    }
}

// A text that must fit its field whole.
QString cabe(const QString& v, int n, const char* campo)
{
    // Refuses instead of cutting: a shortened key or transmission code would still fill its field
    // but would name something else. A text of exactly n characters passes.
    if (v.size() > n)
        throw EZUDaBoleto(QStringLiteral("%1 \"%2\" não cabe em %3 posições").arg(QString::fromUtf8(campo), v).arg(n));
    return v;
}

} // namespace

QString TZUDaBancoSantander::GerarRegistroHeader240(int numeroRemessa)
{
    // Built on the first call and kept for later ones; it holds only the layouts, and the values
    // arrive with each call.
    static const cnab240::Cabecalhos cabecalhos(QStringLiteral("Santander"), kHeaderArquivo, kHeaderLote);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    // Values that both headers use are gathered once, and those that belong to one record are
    // passed separately below.
    CnabValues comuns = cnab240::valoresCabecalho(Numero, c, b.Relogio(), numeroRemessa);
    comuns.insert({
        {QStringLiteral("TipoInscricao"), DefineTipoInscricao()},
        {QStringLiteral("CodigoTransmissao"), cabe(c.CodigoTransmissao, 15, "Código de transmissão")},
    });
    // Versao is needed by both records with different contents, 40 for the file and 30 for the
    // batch, so it cannot go among the common values.
    return cabecalhos.escrever(comuns,
        {{QStringLiteral("NomeBanco"), Nome}, {QStringLiteral("Versao"), QString::number(LayoutVersaoArquivo)}},
        {{QStringLiteral("Versao"), QString::number(LayoutVersaoLote)}});
}

// Writes the segments of one title as a single text. P goes out for every movement. Only movement
// "01" adds Q, then R if there is a fine, Y if the beneficiary has a PIX key, and S at the end.
// The order of the code is the order of the records, because each segment takes its number when it
// is built.
QString TZUDaBancoSantander::GerarRegistroTransacao240(const TZUDaTitulo& t)
{
    static const CnabRecord segP(QStringLiteral("segmento P 240 Santander"), kSegmentoP, 240);
    static const CnabRecord segQ(QStringLiteral("segmento Q 240 Santander"), kSegmentoQ, 240);
    static const CnabRecord segR(QStringLiteral("segmento R 240 Santander"), kSegmentoR, 240);
    static const CnabRecord segY(QStringLiteral("segmento Y 240 Santander"), kSegmentoY, 240);
    static const CnabRecord segS(QStringLiteral("segmento S 240 Santander"), kSegmentoS, 240);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    const Decimal zero(0);
    const QString movimento = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
    // Four digits of branch and one of check digit, asked for as exactly five because they are
    // split by position further down.
    const QString agencia = exato(digitosDe(c.Agencia()) + c.AgenciaDigito, 5, "Agência e dígito");
    // Only the last nine digits of the account are kept, so one stored with 11 positions loses its
    // first two; the check digit makes the tenth.
    const QString conta = ultimos(digitosDe(c.Conta()), 9) + digitosDe(c.ContaDigito);
    // The account is later split at the ninth character, and a missing or double digit would put
    // the wrong figure in ContaDigito.
    if (conta.size() != 10)
        throw EZUDaBoleto(QStringLiteral("Conta e dígito \"%1\" devem ter 10 dígitos").arg(conta));
    QString nossoNumero = t.NossoNumero + CalcularDigitoVerificador(t);
    // Removes leading zeros so that a number stored with more places than usual still fits the 13
    // positions: "000000000123" with digit 4 becomes "1234". The size test keeps one character
    // when all are zeros.
    while (nossoNumero.size() > 1 && nossoNumero.startsWith(QLatin1Char('0')))
        nossoNumero.remove(0, 1);
    const QString especie = DefineEspecieDoc(t);

    QString codigoJuros = DefineCodigoMoraJuros(t);
    QString dataJuros = DefineDataMoraJuros(t, QStringLiteral("ddmmyyyy"));
    // The amount is truncated to the decimals that would be written before it is tested, so
    // interest that would appear as zero is declared as none, with code "3" and an empty date.
    // With two decimals, 0.004 falls here.
    if (t.ValorMoraJuros.truncate(int(CasasDecimaisMoraJuros)) <= zero) {
        codigoJuros = QStringLiteral("3");
        dataJuros = QStringLiteral("00000000");
    }
    // Code "2" is scaled by the configured number of decimals; the other codes use the default
    // scale.
    const QString juros = codigoJuros == QLatin1String("2") ? escalado(t.ValorMoraJuros, int(CasasDecimaisMoraJuros))
                                                            : escalado(t.ValorMoraJuros);
    // The count runs from the write-off date to the due date and is negative when the write-off
    // comes later, so its absolute value is used: 15 days after the due date gives "15".
    const QString diasBaixa = t.DataBaixa.isValid() ? QString::number(std::abs(t.DataBaixa.daysTo(t.Vencimento())))
                                                    : QStringLiteral("0");

    // Each call takes the next record number of the batch. It must be called once for each
    // segment, in the order they are written, and not for a segment that may be left out.
    const auto inicio = [&] {
        QtdRegsLote = proximoRegistroLote();
        return cnab240::inicioSegmento(Numero, QtdRegsLote, movimento);
    };

    CnabValues p = cnab240::valoresTituloP(t, inicio());
    // The cuts at 4 and 9 rely on the lengths checked above. Species "31" goes out with a due date
    // of eight zeros, whatever date the title holds.
    p.insert({
        {QStringLiteral("Agencia"), agencia.left(4)},
        {QStringLiteral("AgenciaDigito"), agencia.mid(4, 1)},
        {QStringLiteral("Conta"), conta.left(9)},
        {QStringLiteral("ContaDigito"), conta.mid(9, 1)},
        {QStringLiteral("NossoNumero"), nossoNumero},
        {QStringLiteral("Carteira"), DefineCaracTitulo(t)},
        {QStringLiteral("Cadastramento"), DefineFormaCadastramento(t)},
        {QStringLiteral("TipoDocumento"), DefineTipoDocumento()},
        {QStringLiteral("Vencimento"), especie == QLatin1String("31") ? QStringLiteral("00000000") : ddmmaaaa(t.Vencimento())},
        {QStringLiteral("Especie"), especie},
        {QStringLiteral("Aceite"), DefineAceite(t)},
        {QStringLiteral("CodigoJuros"), codigoJuros},
        {QStringLiteral("DataJuros"), dataJuros},
        {QStringLiteral("Juros"), juros},
        {QStringLiteral("CodigoDesconto"), DefineCodigoDesconto(t)},
        {QStringLiteral("DataDesconto"), DefineDataDesconto(t, QStringLiteral("ddmmyyyy"))},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("ProtestoBaixa"), DefineInstrucaoProtestoBaixa(t)},
        {QStringLiteral("DiasBaixa"), diasBaixa},
    });
    QStringList segmentos{segP.write(p)};
    // An instruction on a title already sent, a write-off with "02" for instance, needs only
    // segment P. Leaving here also means that such a title is not asked for the payer's CEP.
    if (movimento != QLatin1String("01"))
        return segmentos.join(QStringLiteral("\r\n"));

    const QString cep = exato(digitosDe(s.CEP), 8, "CEP do pagador");
    // The calls are nested so that the payer's values are laid on the start of the segment and the
    // guarantor's on top; the record number is taken once, in the innermost call.
    CnabValues q = cnab240::valoresAvalistaQ(s.SacadoAvalista, cnab240::valoresSacadoQ(s, inicio()));
    // The field has one position and DefineTipoSacado gives two characters, so the second is
    // taken: "01" becomes "1".
    q.insert({
        {QStringLiteral("TipoSacado"), DefineTipoSacado(t).mid(1, 1)},
        {QStringLiteral("Nome"), s.NomeSacado.trimmed()},
        {QStringLiteral("Bairro"), s.Bairro.trimmed()},
        {QStringLiteral("CEP"), cep.left(5)},
        {QStringLiteral("SufixoCEP"), cep.mid(5, 3)},
        {QStringLiteral("Cidade"), s.Cidade.trimmed()},
        {QStringLiteral("TipoAvalista"), DefineTipoSacadoAvalista(t)},
        {QStringLiteral("CNPJCPFAvalista"), s.SacadoAvalista.CNPJCPF},
    });
    segmentos << segQ.write(q);

    // The second and third discounts travel in the same segment as the fine, so this condition
    // decides about them too.
    if (t.PercentualMulta > 0) {
        const auto semDesconto = TZUDaTipoDesconto::tdNaoConcederDesconto;
        // Date and value are written only for a discount that is granted; otherwise a leftover
        // date or value in the title is replaced by "0", in agreement with its kind.
        const auto data = [&](TZUDaTipoDesconto tipo, const QDate& d) {
            return tipo != semDesconto && d.isValid() ? ddmmaaaa(d) : QStringLiteral("0");
        };
        const auto valor = [&](TZUDaTipoDesconto tipo, const Decimal& v) {
            return tipo != semDesconto && v > zero ? centavos(v) : QStringLiteral("0");
        };
        // The number is taken inside the condition, so a title without a fine leaves no gap in the
        // sequence.
        CnabValues r = inicio();
        // PercentualMulta carries the fine in both cases; the code before it tells whether it is a
        // fixed amount, "1", or a percentage, "2".
        r.insert({
            {QStringLiteral("CodigoDesconto2"), TipoDescontoToString(t.TipoDesconto2)},
            {QStringLiteral("DataDesconto2"), data(t.TipoDesconto2, t.DataDesconto2)},
            {QStringLiteral("Desconto2"), valor(t.TipoDesconto2, t.ValorDesconto2)},
            {QStringLiteral("TipoDesconto3"), TipoDescontoToString(t.TipoDesconto3)},
            {QStringLiteral("DataDesconto3"), data(t.TipoDesconto3, t.DataDesconto3)},
            {QStringLiteral("Desconto3"), valor(t.TipoDesconto3, t.ValorDesconto3)},
            {QStringLiteral("CodigoMulta"), t.MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2")},
            {QStringLiteral("DataMulta"), ddmmaaaa(t.DataMulta)},
            {QStringLiteral("Multa"), escalado(t.PercentualMulta)},
            {QStringLiteral("Mensagem"), DefineMensagensSegmentoR(t)},
        });
        segmentos << segR.write(r);
    }
    // The key belongs to the beneficiary, so with one registered each new title gets this segment,
    // with its own identifier.
    if (c.PIX.TipoChavePIX != TZUDaPIXTipoChave::tchNenhuma) {
        CnabValues y = inicio();
        y.insert({
            {QStringLiteral("TipoChave"), tipoChave(c.PIX.TipoChavePIX)},
            {QStringLiteral("Chave"), cabe(c.PIX.Chave, 77, "Chave PIX")},
            {QStringLiteral("TxId"), cabe(t.QrCodeEfetivo().txId, 35, "Identificador PIX")},
        });
        segmentos << segY.write(y);
    }
    // Written even when the title has no messages for it; the text is then 200 blanks.
    CnabValues sS = inicio();
    sS.insert(QStringLiteral("Mensagem"), DefineMensagensSegmentoS(t));
    segmentos << segS.write(sS);
    // The segments are parted by line breaks, with none after the last.
    return segmentos.join(QStringLiteral("\r\n"));
}

QString TZUDaBancoSantander::GerarRegistroTrailler240(const QStringList& remessa)
{
    static const CnabRecord lote(QStringLiteral("trailer de lote 240 Santander"), kTrailerLote, 240);
    static const CnabRecord arquivo(QStringLiteral("trailer de arquivo 240 Santander"), kTrailerArquivo, 240);
    // Clears the batch counters when the method ends, by return or by exception, so that the next
    // remittance starts numbering from the beginning. The returned text is already built when the
    // destructor runs.
    struct Zerar {
        TZUDaBancoSantander& l;
        ~Zerar() { l.QtdRegsLote = 0; l.QtdRegsCobranca = 0; l.VlrRegsCobranca = Decimal(0); }
    } zerar{*this};
    // The records the batch holds, whatever each title had.
    return cnab240::escreverTrailers(lote, arquivo, Numero, cnab240::resumirLote(remessa));
}

// Checks the header first, then takes the file's data from it, and only then clears the titles and
// reads the segments. A file that is empty or from another bank is refused before anything is
// changed. The three functions defined below fill a title from segments T, U and Y, and
// lerSegmentos receives them together with the layouts.
void TZUDaBancoSantander::LerRetorno240(const QStringList& retorno)
{
    static const CnabRecord segT(QStringLiteral("segmento T de retorno Santander"), kSegmentoTRetorno, 240);
    static const CnabRecord segU(QStringLiteral("segmento U de retorno Santander"), cnab240::kSegmentoURetorno, 240);
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    // Must come before at(0), which requires a first line.
    if (retorno.isEmpty())
        throw EZUDaBoleto(QStringLiteral("%1 está vazio").arg(b.NomeArqRetorno));
    const QString& h = retorno.at(0);
    bool ok = false;
    const int banco = h.left(3).toInt(&ok);
    // Text that is not a number is refused as well, by way of ok.
    if (!ok || banco != Numero)
        throw EZUDaBoleto(QStringLiteral("%1 não é um arquivo de retorno do banco\r\n%2").arg(b.NomeArqRetorno, Nome));

    // Type "1" is a CPF. Both numbers end at position 32 of the header: the CPF takes the last 11
    // positions and the CNPJ the last 14.
    const bool cpf = h.mid(16, 1) == QLatin1String("1");
    const QString agencia = h.mid(32, 4);
    // Branch and account are read here at positions where the remittance header carries the
    // transmission code, so the two headers cannot share a layout.
    const QString conta = digitosDe(h.mid(37, 9)).rightJustified(TamanhoConta, QLatin1Char('0'));
    const QString registro = cpf ? h.mid(21, 11) : h.mid(18, 14);
    (void)ValidarDadosRetorno(agencia, conta, registro, false);
    // The beneficiary is filled from the file only when this option is on, after the comparison
    // with the data it had before.
    if (b.LeCedenteRetorno) {
        c.Nome = h.mid(72, 30).trimmed();
        c.CodigoCedente = h.mid(52, 9);
        c.setCNPJCPF(registro);
        c.setAgencia(agencia);
        c.AgenciaDigito = h.mid(36, 1);
        c.setConta(conta);
        c.ContaDigito = h.mid(46, 1);
        c.TipoInscricao = cpf ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
    }
    const CnabValues cabecalho{{QStringLiteral("Data"), h.mid(143, 8)}, {QStringLiteral("Numero"), h.mid(157, 6)}};
    const LeitorCamposCnab lh(cabecalho, 1, b.ErrosRetorno);
    b.DataArquivo = lh.data("Data");
    // A number that cannot be read becomes 0.
    b.NumeroArquivo = int(lh.inteiro("Numero").value_or(0));
    // Titles left from an earlier reading are dropped, so the list ends with those of this file
    // alone.
    b.ListadeBoletos().Clear();

    using O = TZUDaTipoOcorrencia;
    const auto lerT = [&](const QString& linha, const LeitorCamposCnab& l, TZUDaTitulo& t) {
        // Gives 12 or 13 characters according to LerNossoNumeroCompleto, so the digit may or may
        // not be part of the number.
        t.NossoNumero = DefineNossoNumeroRetorno(linha);
        // This and the next field are cut straight from the line and keep their trailing blanks,
        // unlike the payer's name, which is trimmed.
        t.NumeroDocumento = linha.mid(54, 15);
        t.SeuNumero = linha.mid(100, 25);
        t.setCarteira(l.texto("Carteira"));
        t.setVencimento(l.data("Vencimento"));
        t.setValorDocumento(l.valor("ValorDocumento"));
        t.ValorDespesaCobranca = l.valor("ValorDespesaCobranca");
        // The registration field is right-aligned: a CPF is read from its last 11 positions and
        // anything else from all 15, both ending at position 143.
        if (l.texto("TipoSacado") == QLatin1String("1")) {
            t.Sacado.Pessoa = TZUDaPessoa::pFisica;
            t.Sacado.CNPJCPF = linha.mid(132, 11).trimmed();
        } else {
            t.Sacado.Pessoa = TZUDaPessoa::pJuridica;
            t.Sacado.CNPJCPF = linha.mid(128, 15).trimmed();
        }
        t.Sacado.NomeSacado = l.texto("NomeSacado").trimmed();
        const int codigo = l.codigo("Ocorrencia");
        // Every code gives its kind; only refusals and settlements carry reasons.
        switch (codigo) {
        // The explicit cases for 17 and 26 hold their 240 meaning even if the component is set to
        // the 400 layout, where CodOcorrenciaToTipo would give other kinds.
        case 3: t.OcorrenciaOriginal.Tipo = O::toRetornoRegistroRecusado; break;
        case 26: t.OcorrenciaOriginal.Tipo = O::toRetornoInstrucaoRejeitada; break;
        case 30: t.OcorrenciaOriginal.Tipo = O::toRetornoAlteracaoDadosRejeitados; break;
        case 17: t.OcorrenciaOriginal.Tipo = O::toRetornoLiquidadoAposBaixaOuNaoRegistro; break;
        default: t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(codigo); break;
        }
        // For the remaining codes the five positions are not read as reasons. The kind has to be
        // set before this point, because the description depends on it.
        if (codigo == 3 || codigo == 6 || codigo == 9 || codigo == 17 || codigo == 26 || codigo == 30) {
            for (const char* campo : {"Motivo1", "Motivo2", "Motivo3", "Motivo4", "Motivo5"}) {
                const int motivo = int(l.inteiro(campo).value_or(0));
                // An empty or zero reason is skipped without ending the loop, so one that comes
                // after a gap is still read.
                if (motivo <= 0)
                    continue;
                // Code and description are added together, so the same index in both lists speaks
                // of the same reason. The code keeps the text of the file, while the number is
                // used for the lookup.
                t.MotivoRejeicaoComando << l.texto(campo);
                t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo);
            }
        }
    };
    // The common reader takes the values of segment U, and the two dates are set after it.
    const auto lerU = [](const QString&, const LeitorCamposCnab& l, TZUDaTitulo& t) {
        cnab240::lerValoresSegmentoU(l, t);
        t.DataOcorrencia = l.data("DataOcorrencia");
        t.DataCredito = l.data("DataCredito");
    };
    // The Y of kind 03 carries the title's PIX QR code.
    const auto lerY = [](const QString& segmento, const QString& linha, int, TZUDaTitulo& t) {
        // Other segments, and Y records of another kind, pass through here without touching the
        // title.
        if (segmento != QLatin1String("Y") || linha.mid(17, 2) != QLatin1String("03"))
            return;
        const QString url = linha.mid(81, 77).trimmed();
        const QString txId = linha.mid(158, 35).trimmed();
        // Both parts are needed; with either one blank, the QR code the title already has is left
        // alone.
        if (!url.isEmpty() && !txId.isEmpty())
            t.QrCode.PIXQRCodeDinamico(url, txId, t);
    };
    cnab240::lerSegmentos(retorno, b, segT, segU, lerT, lerU, lerY);
}

} // namespace kiv::finance::boleto
