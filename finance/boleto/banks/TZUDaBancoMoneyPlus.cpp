/*
 * Serves bank 274 by handing the check digit, the barcode's free field and the occurrence codes to
 * a Bradesco object it owns, and stepping in where this bank differs. Rejection reasons are first
 * checked against this bank's own lists, and only listed ones get Bradesco's wording. Returns are
 * read in two passes: the generic reader creates the titles, then a second walk over the same
 * lines stores the raw code on titles whose occurrence is unknown.
 */
#include "TZUDaBancoMoneyPlus.h"

#include "TipoDocumentoCnab_p.h"

#include "TZUDaBancoBradesco.h"

#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBanco.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <algorithm>
#include <span>

namespace kiv::finance::boleto {

namespace bradesco {
// Bradesco's reason texts (TZUDaBancoBradescoMotivos.cpp).
QString motivo(TZUDaTipoOcorrencia tipo, const QString& codigo);
} // namespace bradesco

namespace {

using namespace cnab;
using O = TZUDaTipoOcorrencia;
using platform::Decimal;

// The reasons this bank gives under each kind; their words are Bradesco's.
constexpr int kOutrosDados[] = {1, 4, 5, 8, 15, 16, 17, 18, 24, 26, 27, 28, 29, 30, 31, 32, 33, 34,
                                38, 39, 40, 42, 46, 48, 53, 54, 57, 58, 60, 79, 80, 85, 88, 91};
constexpr int kInstAgencia[] = {0, 14, 15, 16, 20};
constexpr int kViaArquivo[] = {0, 10};
constexpr int kBaixaRejeitada[] = {4, 7, 8, 10, 15, 40, 42, 60, 77, 85};
constexpr int kComandoRecusado[] = {1, 2, 4, 5, 7, 8, 10, 15, 16, 17, 18, 20, 21, 22, 24, 28, 29, 30, 31,
                                    33, 34, 36, 38, 39, 40, 41, 42, 45, 46, 47, 48, 50, 53, 60, 85, 86, 94};
constexpr int kDesagendamento[] = {81, 82, 83, 84};
constexpr int kCep[] = {48};
constexpr int kLiquidado[] = {0, 15, 42};
// Shared by two kinds in kGrupos, so an edit here changes both.
constexpr int kLiquidadoCartorio[] = {0, 15};
constexpr int kSacado[] = {78, 116};
// Zero is listed so that it passes the check in CodMotivoRejeicaoToDescricao, which then answers
// it with a text of its own.
constexpr int kConfirmado[] = {0, 1, 4, 15, 17, 21, 24, 38, 39, 43, 45, 46, 47, 48, 50, 53, 54, 67, 68, 69, 70, 71, 72, 73, 75, 76, 86, 89, 90};
constexpr int kRecusado[] = {2, 3, 4, 5, 7, 8, 9, 10, 13, 16, 18, 20, 21, 22, 24, 28, 38,
                             44, 45, 46, 47, 48, 50, 63, 65, 66, 68, 69, 70, 71, 72, 73, 74, 75};

// The span only points at a code list and does not own it, so the list must live as long as the
// table; the constexpr arrays above do.
struct Grupo {
    O tipo;
    std::span<const int> codigos;
};
// Keep one row per kind. The search does not stop at a match, so a second row for the same kind
// would replace the first one's answer rather than add to it.
constexpr Grupo kGrupos[] = {
    {O::toRetornoAlteracaoOutrosDadosRejeitada, kOutrosDados}, {O::toRetornoBaixadoInstAgencia, kInstAgencia},
    {O::toRetornoBaixadoViaArquivo, kViaArquivo}, {O::toRetornoBaixaRejeitada, kBaixaRejeitada},
    {O::toRetornoComandoRecusado, kComandoRecusado}, {O::toRetornoDesagendamentoDebitoAutomatico, kDesagendamento},
    {O::toRetornoEntradaRejeitaCEPIrregular, kCep}, {O::toRetornoLiquidado, kLiquidado},
    {O::toRetornoLiquidadoAposBaixaOuNaoRegistro, kLiquidadoCartorio}, {O::toRetornoLiquidadoEmCartorio, kLiquidadoCartorio},
    {O::toRetornoOcorrenciasDoSacado, kSacado}, {O::toRetornoRegistroConfirmado, kConfirmado},
    {O::toRetornoRegistroRecusado, kRecusado},
};

// Tariff reasons are mostly one long run, so they are tested as ranges and not listed in kGrupos.
// 7, 9 to 11, 108 and 109 fall in the gaps.
bool tarifaListada(int codigo) { return (codigo >= 2 && codigo <= 6) || codigo == 8 || (codigo >= 12 && codigo <= 107) || codigo == 110; }

QString outrosMotivos(int codigo)
{
    const QString n = QString::number(codigo);
    // Shows two digits: 7 becomes "07 - Outros Motivos", and a longer code keeps its first two.
    return (n.size() >= 2 ? n.left(2) : n.rightJustified(2, QLatin1Char('0'))) + QStringLiteral(" - Outros Motivos");
}

} // namespace

TZUDaBancoBradescoMoneyPlus::TZUDaBancoBradescoMoneyPlus(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
    , m_bradesco(std::make_unique<TZUDaBancoBradesco>(banco))
{
    // These are set after the base and m_bradesco are built, so Bradesco's constructor runs before
    // any of them has its value here.
    Numero = 274;
    Digito = 7;
    Nome = QStringLiteral("MONEYPLUS");
    TamanhoMaximoNossoNum = 11;
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 2;
    // DefineEspecieDoc compares this with 2, so at 84 a CNAB 400 title uses this bank's own
    // species table.
    LayoutVersaoArquivo = 84;
    LayoutVersaoLote = 42;
    DensidadeGravacao = QStringLiteral("06250");
    ModuloMultiplicadorInicial = 2;
    ModuloMultiplicadorFinal = 7;
    CodParametroMovimento = QStringLiteral("MX");
    DigitosSequencialArquivoRemessa = 7;
}

// Defined here because the header only forward-declares TZUDaBancoBradesco, and unique_ptr needs
// the complete type to delete it.
TZUDaBancoBradescoMoneyPlus::~TZUDaBancoBradescoMoneyPlus() = default;

QString TZUDaBancoBradescoMoneyPlus::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    // Stays text all the way, since Bradesco's digit can be the letter P.
    return m_bradesco->CalcularDigitoVerificador(titulo);
}

QString TZUDaBancoBradescoMoneyPlus::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    return m_bradesco->DefineCampoLivreCodigoBarras(titulo);
}

QString TZUDaBancoBradescoMoneyPlus::DefineEspecieDoc(const TZUDaTitulo& titulo) const
{
    // CNAB 240 and file version 2 use the generic species codes; the table below serves the other
    // CNAB 400 versions, where "DM" is 02.
    if (layoutRemessa() == TZUDaLayoutRemessa::c240 || LayoutVersaoArquivo == 2)
        return TZUDaBancoClass::DefineEspecieDoc(titulo);
    static constexpr cnab::EspecieCodigo kEspecies[] = {
        {"CH", "01"}, {"DM", "02"}, {"DMI", "03"}, {"DS", "04"}, {"DSI", "05"}, {"DR", "06"}, {"LC", "07"}, {"NCC", "08"},
        {"NCE", "09"}, {"NCI", "10"}, {"NCR", "11"}, {"NP", "12"}, {"NPR", "13"}, {"TM", "14"}, {"TS", "15"}, {"NS", "16"},
        {"RC", "17"}, {"FAT", "18"}, {"ND", "19"}, {"AP", "20"}, {"ME", "21"}, {"PC", "22"}, {"PF", "23"}, {"DD", "24"},
        {"CPR", "25"}, {"WT", "26"}, {"DAE", "27"}, {"DAM", "28"}, {"DAU", "29"}, {"EC", "30"}, {"CC", "31"}, {"BP", "32"},
        {"OU", "99"}};
    return cnab::codigoDaEspecie(kEspecies, titulo.EspecieDoc, cnab::Sigla::QualquerCaixa, {.codigo = ""});
}

// This position and the account's below switch on the same layout test; change them together, or
// the agency and account will be read from different layouts.
int TZUDaBancoBradescoMoneyPlus::DefinePosicaoAgenciaRetorno() const { return layoutRemessa() == TZUDaLayoutRemessa::c240 ? 53 : 24; }
int TZUDaBancoBradescoMoneyPlus::DefinePosicaoContaRetorno() const { return layoutRemessa() == TZUDaLayoutRemessa::c240 ? 59 : 28; }

TZUDaTipoOcorrencia TZUDaBancoBradescoMoneyPlus::CodOcorrenciaToTipo(int codOcorrencia) const
{
    // Bradesco settles 66 like 06; this bank does not give it.
    if (codOcorrencia == 66)
        return O::toRetornoOutrasOcorrencias;
    return m_bradesco->CodOcorrenciaToTipo(codOcorrencia);
}

// Bradesco also answers "02" for a type it has no code for, so "02" alone does not prove a
// confirmed entry; TipoOcorrenciaToDescricao makes that distinction.
QString TZUDaBancoBradescoMoneyPlus::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const { return m_bradesco->TipoOcorrenciaToCod(tipo); }

// guardarCodigosLidos compares this result with the exact text for an unknown occurrence, so a
// change to that wording must be made in both places.
QString TZUDaBancoBradescoMoneyPlus::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    // A kind without a code of its own is unknown, not a confirmed entry.
    if (tipo != O::toRetornoRegistroConfirmado && TipoOcorrenciaToCod(tipo) == QLatin1String("02"))
        return QStringLiteral("Ocorrência desconhecida");
    if (tipo == O::toRetornoAlterarSacadorAvalista && layoutRemessa() == TZUDaLayoutRemessa::c240)
        return QStringLiteral("43-Confirmação da Alteração dos Dados do Sacador/Avalista");
    return m_bradesco->TipoOcorrenciaToDescricao(tipo);
}

QString TZUDaBancoBradescoMoneyPlus::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    // Tariffs have no row in kGrupos, so the loop leaves this first answer alone for them. For a
    // kind with neither a row nor a tariff rule it stays false.
    bool listado = tipo == O::toRetornoDebitoTarifas && tarifaListada(codMotivo);
    for (const Grupo& g : kGrupos)
        if (g.tipo == tipo)
            listado = std::find(g.codigos.begin(), g.codigos.end(), codMotivo) != g.codigos.end();
    // The same code can be known under one kind and not another: 42 is listed for
    // toRetornoLiquidado, but under toRetornoLiquidadoEmCartorio it gives "42 - Outros Motivos".
    if (!listado)
        return outrosMotivos(codMotivo);
    // Only a confirmed entry has this wording for zero; under other kinds that list it, zero goes
    // to Bradesco as "00".
    if (codMotivo == 0 && tipo == O::toRetornoRegistroConfirmado)
        return QStringLiteral("00-Ocorrencia aceita");
    // Padded to at least two digits, so 4 is looked up as "04" while 116 stays "116".
    return bradesco::motivo(tipo, QString::number(codMotivo).rightJustified(2, QLatin1Char('0')));
}

TZUDaTipoOcorrencia TZUDaBancoBradescoMoneyPlus::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    return m_bradesco->CodOcorrenciaToTipoRemessa(codOcorrencia);
}

QString TZUDaBancoBradescoMoneyPlus::TipoOcorrenciaToCodRemessa(TZUDaTipoOcorrencia tipo) const
{
    return m_bradesco->TipoOcorrenciaToCodRemessa(tipo);
}

QString TZUDaBancoBradescoMoneyPlus::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    // Nothing is padded here: wallet "09" and number "00000000123" print as "09/00000000123-" plus
    // the digit.
    return titulo.Carteira + QLatin1Char('/') + titulo.NossoNumero + QLatin1Char('-') + CalcularDigitoVerificador(titulo);
}

QString TZUDaBancoBradescoMoneyPlus::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    // The account prints as a number only if it holds nothing but digits, which drops leading
    // zeros: "0012345" becomes "12345". An empty one, or one with a letter or a dot, prints as
    // "0", and so does one too large for 64 bits.
    const QString conta = digitosDe(c.Conta()) == c.Conta().trimmed() && !c.Conta().trimmed().isEmpty()
        ? QString::number(c.Conta().trimmed().toULongLong())
        : QStringLiteral("0");
    return ultimos(c.Agencia(), 4) + QStringLiteral(" / ") + conta + QLatin1Char('-') + c.ContaDigito;
}

Decimal TZUDaBancoBradescoMoneyPlus::CalcularPercentualMulta(const TZUDaTitulo& titulo) const
{
    const Decimal multa = titulo.PercentualMulta;
    if (!titulo.MultaValorFixo)
        return multa;
    // A fixed fine is turned into a percentage: 5 on a title of 200 is 5 / 200 * 100 = 2.5. A face
    // value of zero or less gives 0, which avoids dividing by zero.
    return titulo.ValorDocumento() > Decimal(0) ? multa / titulo.ValorDocumento() * Decimal(100) : Decimal(0);
}

namespace {

// The title the k-th detail of a return became: the generic readers make one per detail, in order.
void guardarCodigosLidos(TZUDaBoleto& b, const QStringList& retorno, bool c240, const TZUDaBancoClass& layout)
{
    // Counts details, not lines, and so serves as the index of the matching title. This relies on
    // the list holding this return's titles from index 0.
    int k = 0;
    // Skips the first and last lines, the file's header and trailer. With an empty list the limit
    // is -1 and the loop does not run; the test on k keeps Objects within the titles there are.
    for (int i = 1; i < retorno.size() - 1 && k < b.ListadeBoletos().Count(); ++i) {
        const QString& linha = retorno.at(i);
        // mid counts from 0, so in 240 this tests column 8 for a detail and column 14 for segment
        // T. The U segment that goes with a T is passed over, so the pair counts as one title.
        const bool detalhe = c240 ? linha.mid(7, 1) == QLatin1String("3") && linha.mid(13, 1) == QLatin1String("T") : linha.startsWith(QLatin1Char('1'));
        if (!detalhe)
            continue;
        TZUDaTitulo& t = b.ListadeBoletos().Objects(k++);
        // The occurrence code is in columns 16 and 17 of a T segment, or 109 and 110 of a 400
        // detail.
        const QString lido = c240 ? linha.mid(15, 2) : linha.mid(108, 2);
        if (layout.TipoOcorrenciaToDescricao(t.OcorrenciaOriginal.Tipo) == QStringLiteral("Ocorrência desconhecida"))
            t.OcorrenciaOriginal.CodigoLido = lido;
    }
}

} // namespace

void TZUDaBancoBradescoMoneyPlus::LerRetorno400(const QStringList& retorno)
{
    // Must come first: it creates the titles that the second pass matches to the lines.
    TZUDaBancoClass::LerRetorno400(retorno);
    guardarCodigosLidos(boleto(), retorno, false, *this);
}

void TZUDaBancoBradescoMoneyPlus::LerRetorno240(const QStringList& retorno)
{
    TZUDaBancoClass::LerRetorno240(retorno);
    // The true selects the T segment test and its code position in place of the 400 ones.
    guardarCodigosLidos(boleto(), retorno, true, *this);
}

} // namespace kiv::finance::boleto
