/*
 * Translates between the codes written in fiscal documents and the program's enumerations, using
 * tables that are built at compile time and scanned from start to end. The lenient pairs share one
 * shape: a table goes into the macro and comes out as a writer and a reader that reports through
 * ok. Events and schemas instead use the enumerator's value as an index, so their lists must
 * follow the order of the enumeration. Event codes are read through a registry that the document
 * models must fill first, because each family has its own reader.
 */
#include "fiscal/base/DFeCodigos.h"

#include "fiscal/base/CodeTables.h"
#include "fiscal/base/DFeTabelas_p.h"

#include <stdexcept>
#include <vector>

namespace kiv::fiscal {

using detail::lenientFrom;
using detail::lenientToStr;
using detail::Row;
using detail::rowsOf;

namespace {

constexpr auto kTipoImpressaoRows = rowsOf<TZUDaTipoImpressao>(detail::kTipoImpressao);
constexpr auto kTipoEmissaoRows = rowsOf<TZUDaTipoEmissao, 9>({"1", "2", "3", "4", "5", "6", "7", "8", "9"});
constexpr auto kTipoAmbienteRows = rowsOf<TZUDaTipoAmbiente>(detail::kTipoAmbiente);
constexpr auto kProcessoEmissaoRows = rowsOf<TZUDaProcessoEmissao>(detail::kProcessoEmissao);
constexpr auto kOrigemRows = rowsOf<TOrigemMercadoria>(detail::kOrigem);
constexpr auto kCSOSNRows = rowsOf<TCSOSNIcms>(detail::kCSOSN);
// PIS and COFINS are separate enumerations built from the same code list, so a change to that list
// reaches both.
constexpr auto kCSTPisRows = rowsOf<TCSTPis>(detail::kCSTPisCofins);
constexpr auto kCSTCofinsRows = rowsOf<TCSTCofins>(detail::kCSTPisCofins);
constexpr auto kTipoRodadoRows = rowsOf<TTipoRodado, 7>({"00", "01", "02", "03", "04", "05", "06"});
constexpr auto kTipoCarroceriaRows = rowsOf<TTipoCarroceria, 6>({"00", "01", "02", "03", "04", "05"});
// Each code is paired with its enumerator by name, so this table does not depend on the order in
// which TRegTribISSQN is declared.
constexpr std::array<Row<TRegTribISSQN>, 7> kRegTribISSQNRows{{
    {"0", TRegTribISSQN::RTISSNenhum},
    {"1", TRegTribISSQN::RTISSMicroempresaMunicipal},
    {"2", TRegTribISSQN::RTISSEstimativa},
    {"3", TRegTribISSQN::RTISSSociedadeProfissionais},
    {"4", TRegTribISSQN::RTISSCooperativa},
    {"5", TRegTribISSQN::RTISSMEI},
    {"6", TRegTribISSQN::RTISSMEEPP},
}};
constexpr auto kUnidTranspRows = rowsOf<TUnidTransp, 7>({"1", "2", "3", "4", "5", "6", "7"});
constexpr auto kUnidCargaRows = rowsOf<TUnidCarga, 4>({"1", "2", "3", "4"});
constexpr auto kIndIEDestRows = rowsOf<TindIEDest>(detail::kIndIEDest);
constexpr auto kIndIncentivoRows = rowsOf<TindIncentivo>(detail::kIndIncentivo);
constexpr auto kTpPropRows = rowsOf<TtpProp, 3>({"0", "1", "2"});
constexpr auto kUnidMedRows = rowsOf<TUnidMed, 6>({"00", "01", "02", "03", "04", "05"});
constexpr auto kSituacaoRows = rowsOf<TSituacaoDFe, 4>({"1", "2", "3", "4"});
constexpr auto kModalRows = rowsOf<TModal, 6>({"01", "02", "03", "04", "05", "06"});
constexpr auto kTipoNavegacaoRows = rowsOf<TTipoNavegacao, 2>({"0", "1"});
constexpr auto kTpIntegraRows = rowsOf<TtpIntegra>(detail::kTpIntegra);
constexpr auto kIndicadorRows = rowsOf<TIndicador>(detail::kIndicador);
constexpr auto kIndicadorExRows = rowsOf<TIndicadorEx>(detail::kIndicadorEx);
constexpr auto kTipoNFeRows = rowsOf<TTipoNFe>(detail::kTipoNFe);

// The older CST table has no rows for the newest situations (01, 12, 13, 14, 21, 72, 73, 74).
template <const std::array<std::string_view, 34>& codes>
constexpr std::array<Row<TCSTIcms>, 26> cstIcmsRows()
{
    std::array<Row<TCSTIcms>, 26> rows{};
    // The loop uses the enumerator's value as its index into codes, up to and including cst61. Row
    // 25 is kept for cstPart20, so cst61 must stay below 25 or its row is overwritten.
    const auto last = static_cast<std::size_t>(TCSTIcms::cst61);
    for (std::size_t i = 0; i <= last; ++i)
        rows[i] = {codes[i], static_cast<TCSTIcms>(i)};
    // cstPart20 lies beyond the skipped situations in codes. It is read at its own index there but
    // stored in the last row here, which keeps the table at 26 rows out of 34 codes.
    rows[25] = {codes[static_cast<std::size_t>(TCSTIcms::cstPart20)], TCSTIcms::cstPart20};
    return rows;
}
// Writing and reading have separate code lists over the same enumerators: CSTIcmsToCodigo uses
// this one and CodigoToCSTIcms the next. A new situation has to be considered in both.
constexpr auto kCSTIcmsEscritaRows = cstIcmsRows<detail::kCSTIcmsEscrita>();
constexpr auto kCSTIcmsLeituraRows = cstIcmsRows<detail::kCSTIcmsLeitura>();

struct UfRow {
    int codigo;
    const char* sigla;
};
// Both directions search this list linearly, so its order is free. Each code and each abbreviation
// occurs once, and no state has code 0, which lets 0 stand for "not found".
constexpr std::array<UfRow, 27> kUFs{{
    {12, "AC"}, {27, "AL"}, {16, "AP"}, {13, "AM"}, {29, "BA"}, {23, "CE"}, {53, "DF"}, {32, "ES"}, {52, "GO"},
    {21, "MA"}, {51, "MT"}, {50, "MS"}, {31, "MG"}, {15, "PA"}, {25, "PB"}, {41, "PR"}, {26, "PE"}, {22, "PI"},
    {33, "RJ"}, {24, "RN"}, {43, "RS"}, {11, "RO"}, {14, "RR"}, {42, "SC"}, {35, "SP"}, {28, "SE"}, {17, "TO"},
}};

// KIV_TIPO_EVENTO applies the macro it is given to each event. Codes and names are expanded from
// that same list, so one index refers to the same event in both arrays.
#define KIV_EVENTO_CODIGO(m, code, name) std::string_view(code),
constexpr std::array kEventoCodigos{KIV_TIPO_EVENTO(KIV_EVENTO_CODIGO)};
#undef KIV_EVENTO_CODIGO
#define KIV_EVENTO_NOME(m, code, name) std::string_view(name),
constexpr std::array kEventoNomes{KIV_TIPO_EVENTO(KIV_EVENTO_NOME)};
#undef KIV_EVENTO_NOME
// Stops the build when the event list changes length, so the count here has to be updated together
// with the list.
static_assert(kEventoCodigos.size() == 96, "one code per fiscal event");

// The position of a name is cast straight to TSchemaDFe in NomeSchemaToSchemaDFe, so the order
// must match the enumeration. Insert a new schema at the same place in both.
constexpr std::array<std::string_view, 16> kSchemaDFeNomes{
    "schresNFe", "schresEvento", "schprocNFe", "schprocEventoNFe", "schresCTe", "schprocCTe", "schprocCTeOS",
    "schprocEventoCTe", "schresMDFe", "schprocMDFe", "schprocEventoMDFe", "schresBPe", "schprocBPe",
    "schprocEventoBPe", "schprocGTVe", "schprocCTeSimp"};

std::vector<TStrToTpEventoDFe>& registry()
{
    // A local static is built on first use, so a registration made by a static initialiser in
    // another source file finds a constructed vector.
    static std::vector<TStrToTpEventoDFe> r;
    return r;
}

} // namespace

// The loop does not stop at a match, which is why the last one wins: texts A, B, A with values 1,
// 2, 3 give 3 for "a". Extra entries in the longer list are ignored, and an empty values list
// gives an invalid QVariant.
QVariant StrToEnumeradoLista(bool& ok, const QString& text, const QStringList& texts, const QVariantList& values)
{
    ok = false;
    QVariant out = values.isEmpty() ? QVariant() : values.first();
    for (qsizetype i = 0; i < texts.size() && i < values.size(); ++i)
        if (QString::compare(text, texts.at(i), Qt::CaseInsensitive) == 0) {
            out = values.at(i);
            ok = true;
        }
    return out;
}

// Here a value without a row gives a null string, not the first text. Duplicates again resolve to
// the last row.
QString EnumeradoListaToStr(const QVariant& value, const QStringList& texts, const QVariantList& values)
{
    QString out;
    for (qsizetype i = 0; i < texts.size() && i < values.size(); ++i)
        if (values.at(i) == value)
            out = texts.at(i);
    return out;
}

// Each line defines both directions for one enumeration over its table. The ICMS situation is
// written out by hand below because its two directions use different tables; TSituacaoDFe and
// TModal have only a reader.
KIV_CONVERSAO_LENIENTE(TipoImpressaoToCodigo, CodigoToTipoImpressao, TZUDaTipoImpressao, kTipoImpressaoRows)
KIV_CONVERSAO_LENIENTE(TipoEmissaoToCodigo, CodigoToTipoEmissao, TZUDaTipoEmissao, kTipoEmissaoRows)
KIV_CONVERSAO_LENIENTE(TipoAmbienteToCodigo, CodigoToTipoAmbiente, TZUDaTipoAmbiente, kTipoAmbienteRows)
KIV_CONVERSAO_LENIENTE(ProcessoEmissaoToCodigo, CodigoToProcessoEmissao, TZUDaProcessoEmissao, kProcessoEmissaoRows)
KIV_CONVERSAO_LENIENTE(OrigemMercadoriaToCodigo, CodigoToOrigemMercadoria, TOrigemMercadoria, kOrigemRows)
KIV_CONVERSAO_LENIENTE(CSOSNIcmsToCodigo, CodigoToCSOSNIcms, TCSOSNIcms, kCSOSNRows)
KIV_CONVERSAO_LENIENTE(CSTPisToCodigo, CodigoToCSTPis, TCSTPis, kCSTPisRows)
KIV_CONVERSAO_LENIENTE(CSTCofinsToCodigo, CodigoToCSTCofins, TCSTCofins, kCSTCofinsRows)
KIV_CONVERSAO_LENIENTE(TipoRodadoToCodigo, CodigoToTipoRodado, TTipoRodado, kTipoRodadoRows)
KIV_CONVERSAO_LENIENTE(TipoCarroceriaToCodigo, CodigoToTipoCarroceria, TTipoCarroceria, kTipoCarroceriaRows)
KIV_CONVERSAO_LENIENTE(RegTribISSQNToCodigo, CodigoToRegTribISSQN, TRegTribISSQN, kRegTribISSQNRows)
KIV_CONVERSAO_LENIENTE(UnidTranspToCodigo, CodigoToUnidTransp, TUnidTransp, kUnidTranspRows)
KIV_CONVERSAO_LENIENTE(UnidCargaToCodigo, CodigoToUnidCarga, TUnidCarga, kUnidCargaRows)
KIV_CONVERSAO_LENIENTE(IndIEDestToCodigo, CodigoToIndIEDest, TindIEDest, kIndIEDestRows)
KIV_CONVERSAO_LENIENTE(IndIncentivoToCodigo, CodigoToIndIncentivo, TindIncentivo, kIndIncentivoRows)
KIV_CONVERSAO_LENIENTE(TpPropToCodigo, CodigoToTpProp, TtpProp, kTpPropRows)
KIV_CONVERSAO_LENIENTE(UnidMedToCodigo, CodigoToUnidMed, TUnidMed, kUnidMedRows)
KIV_CONVERSAO_LENIENTE(TipoNavegacaoToCodigo, CodigoToTipoNavegacao, TTipoNavegacao, kTipoNavegacaoRows)
KIV_CONVERSAO_LENIENTE(TpIntegraToCodigo, CodigoToTpIntegra, TtpIntegra, kTpIntegraRows)
KIV_CONVERSAO_LENIENTE(IndicadorToCodigo, CodigoToIndicador, TIndicador, kIndicadorRows)
KIV_CONVERSAO_LENIENTE(IndicadorExToCodigo, CodigoToIndicadorEx, TIndicadorEx, kIndicadorExRows)
KIV_CONVERSAO_LENIENTE(TipoNFeToCodigo, CodigoToTipoNFe, TTipoNFe, kTipoNFeRows)

QString CSTIcmsToCodigo(TCSTIcms v) { return lenientToStr(v, kCSTIcmsEscritaRows); }
TCSTIcms CodigoToCSTIcms(bool& ok, const QString& s) { return lenientFrom(ok, s, kCSTIcmsLeituraRows); }
TSituacaoDFe CodigoToSituacaoDFe(bool& ok, const QString& s) { return lenientFrom(ok, s, kSituacaoRows); }
TModal CodigoToModal(bool& ok, const QString& s) { return lenientFrom(ok, s, kModalRows); }

// An unknown code gives a null string.
QString CodigoUFToSigla(int codigo)
{
    for (const auto& uf : kUFs)
        if (uf.codigo == codigo)
            return QString::fromLatin1(uf.sigla);
    return {};
}

// Surrounding blanks are dropped first, so " sp " gives 35.
int SiglaUFToCodigo(const QString& sigla)
{
    const QString s = sigla.trimmed();
    for (const auto& uf : kUFs)
        if (s.compare(QLatin1String(uf.sigla), Qt::CaseInsensitive) == 0)
            return uf.codigo;
    return 0;
}

QString TipoEventoToCodigo(TZUDaTipoEvento v)
{
    // The cast to an unsigned type turns a negative value into a huge one, so the single upper
    // bound check covers both ends and gives an empty string.
    const auto i = static_cast<std::size_t>(v);
    return i < kEventoCodigos.size() ? detail::latin(kEventoCodigos[i]) : QString();
}

QString TipoEventoToDescricao(TZUDaTipoEvento v)
{
    const auto i = static_cast<std::size_t>(v);
    return i < kEventoNomes.size() ? detail::latin(kEventoNomes[i]) : QString();
}

// The name is reduced to its stem before the search: "procNFe_v4.00.xsd" is cut at the underscore
// to "procNFe", gets the prefix "schprocNFe" and matches index 2. A name without a match throws
// std::invalid_argument, which TRetDistDFeInt::LerXml catches.
TSchemaDFe NomeSchemaToSchemaDFe(const QString& schema)
{
    QString nome = schema;
    const qsizetype underscore = nome.indexOf(QLatin1Char('_'));
    if (underscore >= 0)
        nome.truncate(underscore);
    if (!nome.startsWith(QLatin1String("sch")))
        nome.prepend(QLatin1String("sch"));
    for (std::size_t i = 0; i < kSchemaDFeNomes.size(); ++i)
        if (QString::compare(nome, detail::latin(kSchemaDFeNomes[i]), Qt::CaseInsensitive) == 0)
            return static_cast<TSchemaDFe>(i);
    throw std::invalid_argument(
        QString(QLatin1Char('"') + nome + QStringLiteral("\" não é um valor TSchemaDFe válido.")).toStdString());
}

void RegistrarConversaoTipoEvento(TStrToTpEvento conversor, const QString& nomeDFe)
{
    // Names are stored in upper case, and the lookup converts its argument the same way, so the
    // two meet whatever case the callers use.
    const QString nome = nomeDFe.toUpper();
    for (const auto& r : registry())
        if (r.NomeDFe == nome)
            return;
    registry().push_back({conversor, nome});
}

// An unregistered family, or one registered with a null reader, leaves ok false and gives
// teNaoMapeado. Otherwise both the result and ok are what the reader sets. Names are unique in the
// registry, so at most one reader runs.
TZUDaTipoEvento CodigoToTipoEventoPorDFe(bool& ok, const QString& codigo, const QString& nomeDFe)
{
    const QString nome = nomeDFe.toUpper();
    ok = false;
    TZUDaTipoEvento out = TZUDaTipoEvento::teNaoMapeado;
    for (const auto& r : registry())
        if (r.NomeDFe == nome && r.StrToTpEventoMethod)
            out = r.StrToTpEventoMethod(ok, codigo);
    return out;
}

// After this every code reads as teNaoMapeado until a family registers again.
void LimparConversoesTipoEvento()
{
    registry().clear();
}

} // namespace kiv::fiscal
