/*
 * Adapts the Pefisa bank class to Fibra: its own wallet codes, check digit, barcode free field and
 * 400-column records. When writing, a title yields a detail, then any invoice records, then a
 * guarantor record if there is a registration number for one, numbered by the growing remessa
 * list. When reading, the inherited LerDetalhesRetorno drives the detail lines and a lambda fills
 * the title, taking two fields from positions of its own. Wallets are converted in both
 * directions, since the barcode uses three digits and the file a single character.
 */
#include "TZUDaBancoFibra.h"

#include "TipoDocumentoCnab_p.h"

#include "Registros400_p.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using namespace ocorrencias;
using F = CnabFill;
using O = TZUDaTipoOcorrencia;

// Wording for return occurrences, looked up by number in TipoOcorrenciaToDescricao. The texts are
// UTF-8, so they must go through fromUtf8.
constexpr Texto kTexto[] = {
    {2, "02-Entrada Confirmada"}, {3, "03-Entrada Rejeitada"}, {5, "05-Campo Livre Alterado"},
    {6, "06-Liquidação Normal"}, {8, "08-Liquidação em Cartório"}, {9, "09-Baixa Automática"},
    {10, "10-Baixa por ter sido liquidado"}, {12, "12-Abatimento Concedido"}, {13, "13-Abatimento Cancelado"},
    {14, "14-Vencimento Alterado"}, {15, "15-Baixa Rejeitada"}, {16, "16-Instrução Rejeitada"},
    {19, "19-Confirma instrução de protesto"}, {20, "20-Confirma instruão de sustação de protesto"},
    {22, "22-Confirma recebimento de ordem de não protestar"}, {23, "23-Protesto enviado a cartório"},
    {24, "24-Confirma recebimento de ordem de não protestar"}, {28, "28-Débito de Tarifas/Custas – Correspondentes"},
    {40, "40-Tarifa de Entrada (debitada na Liquidação)"}, {43, "43-Baixado por ter sido protestado"},
    {96, "96-Tarifa Sobre Instruções - Mês Anterior"}, {97, "97-Tarifa de Baixas - Mês Anterior"},
    {98, "98-Tarifa de Entradas - Mês Anterior"}, {99, "99-Custas de protesto - Mês Anterior"},
};

// Used in both directions: code to kind in CodOcorrenciaToTipoRemessa and kind to code in
// TipoOcorrenciaToCodRemessa. One row here keeps the two in step.
constexpr CodigoTipo kRemessa[] = {
    {1, O::toRemessaRegistrar}, {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento},
    {6, O::toRemessaAlterarVencimento}, {9, O::toRemessaProtestar}, {18, O::toRemessaCancelarInstrucaoProtestoBaixa},
};

// The sequence number is the literal "000001", so the header has to be the first line of the file;
// later records count from the list size.
constexpr std::array kHeader{
    CnabField{1, 11, F::AlphaConst, "01REMESSA01"},
    CnabField{12, 15, F::AlphaConst, "COBRANCA"},
    CnabField{27, 20, F::Alpha, "CodigoCedente"},
    CnabField{47, 30, F::Alpha, "Nome"},
    CnabField{77, 3, F::NumericConst, "224"},
    CnabField{80, 15, F::Alpha, "NomeBanco"},
    CnabField{95, 6, F::Numeric, "Data"},
    CnabField{101, 294, F::AlphaConst, ""},
    CnabField{395, 6, F::NumericConst, "000001"},
};
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

// NossoNumero is 11 wide for ten digits plus the check digit, and Carteira is a single character,
// which is why the wallet is converted before writing. Const entries hold literals; the other
// names must be supplied by GerarRegistroTransacao400.
constexpr std::array kDetalhe{
    CnabField{1, 1, F::NumericConst, "1"},
    CnabField{2, 2, F::Numeric, "TipoInscricao"},
    CnabField{4, 14, F::ZeroText, "CNPJCPF"},
    CnabField{18, 20, F::Alpha, "CodigoCedente"},
    CnabField{38, 25, F::Alpha, "NumeroDocumento"},
    CnabField{63, 11, F::Alpha, "NossoNumero"},
    CnabField{74, 13, F::NumericConst, "0000000000000"},
    CnabField{87, 3, F::AlphaConst, ""},
    CnabField{90, 1, F::Numeric, "TipoMulta"},
    CnabField{91, 13, F::Numeric, "Multa"},
    CnabField{104, 2, F::Numeric, "DiasMulta"},
    CnabField{106, 2, F::AlphaConst, ""},
    CnabField{108, 1, F::ZeroText, "Carteira"},
    CnabField{109, 2, F::Numeric, "Ocorrencia"},
    CnabField{111, 10, F::Alpha, "SeuNumero"},
    CnabField{121, 6, F::Numeric, "Vencimento"},
    CnabField{127, 13, F::Numeric, "Valor"},
    CnabField{140, 3, F::NumericConst, "224"},
    CnabField{143, 4, F::NumericConst, "0000"},
    CnabField{147, 1, F::NumericConst, "0"},
    CnabField{148, 2, F::Alpha, "Especie"},
    CnabField{150, 1, F::Alpha, "Aceite"},
    CnabField{151, 6, F::Numeric, "DataDocumento"},
    CnabField{157, 4, F::ZeroText, "Instrucoes"},
    CnabField{161, 13, F::Numeric, "Juros"},
    CnabField{174, 6, F::Numeric, "DataDesconto"},
    CnabField{180, 13, F::Numeric, "Desconto"},
    CnabField{193, 13, F::Numeric, "IOF"},
    CnabField{206, 13, F::Numeric, "Abatimento"},
    CnabField{219, 2, F::Numeric, "TipoSacado"},
    CnabField{221, 14, F::ZeroText, "CNPJCPFSacado"},
    CnabField{235, 30, F::Alpha, "NomeSacado"},
    CnabField{265, 10, F::AlphaConst, ""},
    CnabField{275, 40, F::Alpha, "Endereco"},
    CnabField{315, 12, F::Alpha, "Bairro"},
    CnabField{327, 8, F::Alpha, "CEP"},
    CnabField{335, 15, F::Alpha, "Cidade"},
    CnabField{350, 2, F::Alpha, "UF"},
    CnabField{352, 30, F::Alpha, "Avalista"},
    CnabField{382, 10, F::AlphaConst, ""},
    CnabField{392, 2, F::Numeric, "DiasProtesto"},
    CnabField{394, 1, F::NumericConst, "0"},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
// Fails the build if the table does not pass the 400-column check. Widening a field means shifting
// each later start by the same amount.
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);

// The guarantor's name is not in this record; it travels in the Avalista field of the detail. CEP
// is a numeric field here, unlike the payer's in the detail, so it is given digits only.
constexpr std::array kAvalista{
    CnabField{1, 1, F::NumericConst, "5"},
    CnabField{2, 120, F::AlphaConst, ""},
    CnabField{122, 2, F::ZeroText, "TipoAvalista"},
    CnabField{124, 14, F::ZeroText, "CNPJCPF"},
    CnabField{138, 40, F::Alpha, "Endereco"},
    CnabField{178, 12, F::Alpha, "Bairro"},
    CnabField{190, 8, F::Numeric, "CEP"},
    CnabField{198, 15, F::Alpha, "Cidade"},
    CnabField{213, 2, F::Alpha, "UF"},
    CnabField{215, 180, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kAvalista, 400).check == CnabLayoutCheck::Ok);

} // namespace

// The Pefisa constructor runs first, so these assignments replace whatever it set for the same
// members. OrientacoesBanco is appended to instead, which keeps any lines already there.
TZUDaBancoFibra::TZUDaBancoFibra(TZUDaBanco* banco)
    : TZUDaBancoPefisa(banco)
{
    Nome = QStringLiteral("FIBRA");
    Numero = 224;
    TamanhoConta = 9;
    TamanhoCarteira = 3;
    ModuloMultiplicadorInicial = 0;
    ModuloMultiplicadorFinal = 0;
    OrientacoesBanco << QStringLiteral("TÍTULO CEDIDO AO BANCO FIBRA SA A SER PAGO APENAS POR ESTE BOLETO.");
}

// Wallet 6 is the bank's 121 however it was typed: stored "006" by the setter it is still 6.
QString TZUDaBancoFibra::DefineCodigoCarteira(const TZUDaTitulo& titulo) const
{
    if (titulo.Carteira == QLatin1String("D"))
        return QStringLiteral("110");
    // Comparing with the digits alone keeps mixed text out of the numeric test: "6A" reduces to
    // "6", differs from what was typed and is returned as it stands.
    if (!titulo.Carteira.isEmpty() && digitosDe(titulo.Carteira) == titulo.Carteira && platform::longOrZero(titulo.Carteira) == 6)
        return QStringLiteral("121");
    return titulo.Carteira;
}

// The reverse of DefineCodigoCarteira, for the one-column wallet field of the detail. "110"
// becomes "D", and "121", "6" or "006" become "6". A wallet already typed as "D" is not numeric,
// counts as 0 and comes back unchanged.
QString TZUDaBancoFibra::DefineCarteiraRemessa(const TZUDaTitulo& titulo) const
{
    const qlonglong n = digitosDe(titulo.Carteira) == titulo.Carteira ? platform::longOrZero(titulo.Carteira) : 0;
    if (n == 110)
        return QStringLiteral("D");
    if (n == 121 || n == 6)
        return QStringLiteral("6");
    return titulo.Carteira;
}

// "0" means no fine, "1" a percentage and "2" a fixed amount. PercentualMulta carries the figure
// in both cases, so zero or less always gives "0", whatever MultaValorFixo says.
QString TZUDaBancoFibra::DefineTipoMulta(const TZUDaTitulo& titulo) const
{
    if (titulo.PercentualMulta <= 0)
        return QStringLiteral("0");
    return titulo.MultaValorFixo ? QStringLiteral("2") : QStringLiteral("1");
}

// Modulo 10 over 17 digits: agency (4), wallet (3) and title number (10). Agency "0001", wallet
// "D" and number "0000000123" give "00011100000000123". The converted wallet is used, so "6" and
// "121" lead to the same digit.
QString TZUDaBancoFibra::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    // Modulo is a member that keeps its state between calls, so the formula, the multipliers and
    // the document are all set again before Calcular. DigitoFinal is valid only after that.
    Modulo.FormulaDigito = fiscal::TZUDaCalcDigFormula::frModulo10;
    Modulo.MultiplicadorInicial = 2;
    Modulo.MultiplicadorFinal = 1;
    Modulo.MultiplicadorAtual = 2;
    Modulo.Documento = Numerico(cedente().Agencia(), 4, "Agência") + Numerico(DefineCodigoCarteira(titulo), 3, "Carteira")
        + Numerico(titulo.NossoNumero, 10, "Nosso número");
    Modulo.Calcular();
    return QString::number(Modulo.DigitoFinal());
}

// Makes up the 25 digits a Brazilian bank barcode reserves for the bank: 4 + 3 + 7 + 10 + 1. The
// seven in the middle come from the cedente's Operacao, which takes no part in the check digit.
QString TZUDaBancoFibra::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    return Numerico(c.Agencia(), 4, "Agência") + Numerico(DefineCodigoCarteira(titulo), 3, "Carteira")
        + Numerico(c.Operacao, 7, "Operação") + Numerico(titulo.NossoNumero, 10, "Nosso número")
        + CalcularDigitoVerificador(titulo);
}

// Shows the three-digit wallet, not the one typed: wallet "D" with number "0000000123" prints as
// "110/0000000123-" followed by the check digit.
QString TZUDaBancoFibra::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    return DefineCodigoCarteira(titulo) + QLatin1Char('/') + titulo.NossoNumero + QLatin1Char('-') + CalcularDigitoVerificador(titulo);
}

// Limits agency and account to 4 and 9 characters, the latter matching the TamanhoConta set in the
// constructor.
QString TZUDaBancoFibra::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    return esquerda(c.Agencia(), 4) + QLatin1Char('/') + esquerda(c.Conta(), 9);
}

// Works from the title's EspecieDoc, so LerRetorno400 has to store the text from the file there
// before calling it.
QString TZUDaBancoFibra::DefineEspecieDoc(const TZUDaTitulo& titulo) const
{
    static constexpr cnab::EspecieCodigo kEspecies[] = {{"DM", "01"}, {"NP", "02"}, {"CQ", "03"}, {"LC", "04"}, {"REC", "05"},
                                            {"AS", "08"}, {"DS", "12"}, {"CC", "31"}, {"OUT", "99"}};
    return cnab::codigoDaEspecie(kEspecies, titulo.EspecieDoc, cnab::Sigla::QualquerCaixa, {.recusaLonga = false});
}

// The position counts from 1, so a caller using mid() must subtract one. In the 400 layout, 63 is
// the same column where the detail sent to the bank has its NossoNumero.
int TZUDaBancoFibra::DefinePosicaoNossoNumeroRetorno() const
{
    return layoutRemessa() == TZUDaLayoutRemessa::c240 ? 38 : 63;
}

// The qualified call goes directly to TZUDaBancoClass, so a version in the Pefisa class is not
// used for Fibra.
int TZUDaBancoFibra::TamanhoDoRegistroRemessa(int linha, const QString& registro) const
{
    return TZUDaBancoClass::TamanhoDoRegistroRemessa(linha, registro);
}

// The text of the return code the kind is read from; a kind the bank does not send is unknown.
QString TZUDaBancoFibra::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    // The kind is turned into a code and back, and the text is used only if the same kind returns.
    // Without that step, a kind that shares or falls back to some code would show another
    // occurrence's words. A code missing from kTexto also ends as unknown.
    const int codigo = int(platform::longOrZero(TipoOcorrenciaToCod(tipo)));
    const char* texto = CodOcorrenciaToTipo(codigo) == tipo ? textoDe(kTexto, codigo) : nullptr;
    return texto ? QString::fromUtf8(texto) : QStringLiteral("Ocorrência desconhecida");
}

// Both overloads name TZUDaBancoClass explicitly, so rejection reasons do not pass through the
// Pefisa class in between.
QString TZUDaBancoFibra::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    return TZUDaBancoClass::CodMotivoRejeicaoToDescricao(tipo, codMotivo);
}

QString TZUDaBancoFibra::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, const QString& codMotivo) const
{
    return TZUDaBancoClass::CodMotivoRejeicaoToDescricao(tipo, codMotivo);
}

TZUDaTipoOcorrencia TZUDaBancoFibra::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    return tipoRemessa(kRemessa, codOcorrencia);
}

// A kind that is not in kRemessa is sent as 1, the code of toRemessaRegistrar. A further
// instruction needs a row in the table before it can go out under its own code.
QString TZUDaBancoFibra::TipoOcorrenciaToCodRemessa(TZUDaTipoOcorrencia tipo) const
{
    const CodigoTipo* e = porTipo(kRemessa, tipo);
    return esquerda(QString::number(e ? e->codigo : 1), 2);
}

// Always empty, as the layout has no message record; GerarRegistroTransacao400 refuses titles that
// carry a message.
QString TZUDaBancoFibra::MontaInstrucoesCNAB400(const TZUDaTitulo&, int) const { return {}; }

// The record number argument is ignored, because the sequence is fixed in the layout. The date
// comes from the boleto's Relogio, and the bank name is the one set in the constructor.
void TZUDaBancoFibra::GerarRegistroHeader400(int, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("header 400"), kHeader, 400);
    const TZUDaBoleto& b = boleto();
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("CodigoCedente"), b.Cedente().CodigoCedente},
        {QStringLiteral("Nome"), b.Cedente().Nome},
        {QStringLiteral("NomeBanco"), Nome},
        {QStringLiteral("Data"), ddmmaa(b.Relogio().date())},
    }));
}

// The message check throws before anything is appended, so a refused title leaves no partial
// records in the list. After it, the order is detail, invoices, guarantor.
void TZUDaBancoFibra::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("detalhe 400"), kDetalhe, 400);
    static const CnabRecord avalista(QStringLiteral("sacador avalista 400"), kAvalista, 400);
    // The bank's file has no place for a message: refused rather than lost.
    if (!t.Mensagem.isEmpty())
        throw EZUDaBoleto(QStringLiteral("Mensagem não cabe na remessa: o layout do banco não leva mensagens"));
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    // Days from the due date to the fine date: due on the 10th with a fine from the 12th gives 2.
    // A missing date gives 0, and a fine date before the due date is brought up to 0 further down,
    // as the field has no room for a sign.
    const qint64 diasMulta = t.DataMulta.isValid() && t.Vencimento().isValid() ? t.Vencimento().daysTo(t.DataMulta) : 0;
    // Multa and TipoMulta both depend on PercentualMulta being above zero, so type "0" goes with
    // amount 0. A discount date that is invalid or earlier than 2000 is sent as six zeros, which
    // means no date.
    CnabValues v{
        {QStringLiteral("TipoInscricao"), DefineTipoInscricao()},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(c.CNPJCPF())},
        {QStringLiteral("CodigoCedente"), c.CodigoCedente},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("NossoNumero"), t.NossoNumero + CalcularDigitoVerificador(t)},
        {QStringLiteral("TipoMulta"), DefineTipoMulta(t)},
        {QStringLiteral("Multa"), t.PercentualMulta > 0 ? escalado(t.PercentualMulta) : QStringLiteral("0")},
        {QStringLiteral("DiasMulta"), QString::number(diasMulta > 0 ? diasMulta : 0)},
        {QStringLiteral("Carteira"), DefineCarteiraRemessa(t)},
        {QStringLiteral("Ocorrencia"), TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo)},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Especie"), DefineEspecieDoc(t)},
        {QStringLiteral("Aceite"), DefineAceite(t)},
        {QStringLiteral("DataDocumento"), ddmmaa(t.DataDocumento)},
        {QStringLiteral("Instrucoes"), DefineInstrucaoProtestoBaixa(t)},
        {QStringLiteral("Juros"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("DataDesconto"), t.DataDesconto.isValid() && t.DataDesconto >= QDate(2000, 1, 1) ? ddmmaa(t.DataDesconto) : QStringLiteral("000000")},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("CEP"), s.CEP},
        {QStringLiteral("Avalista"), s.SacadoAvalista.NomeAvalista},
        {QStringLiteral("DiasProtesto"), QString::number(t.DiasDeProtesto())},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    };
    // The list above has no TipoSacado, CNPJCPFSacado, NomeSacado, Endereco, Bairro, Cidade or UF,
    // though the layout names them. They have to be merged in before the record is written.
    v.insert(ValoresSacado(t));
    remessa << maiusculasAscii(registro.write(v));
    if (t.ListaDadosNFe.Count() > 0)
        GerarRegistroNFe400(t, remessa);
    const TZUDaSacadoAvalista& a = s.SacadoAvalista;
    // Depends on the registration number, not the name: a guarantor with a name alone appears only
    // in the detail. The sequence number is read after the invoices are in, so with a detail
    // numbered 2 and one invoice record numbered 3, this one gets 4.
    if (!a.CNPJCPF.trimmed().isEmpty())
        remessa << maiusculasAscii(avalista.write({
            {QStringLiteral("TipoAvalista"), DefineTipoSacadoAvalista(t)},
            {QStringLiteral("CNPJCPF"), letrasEDigitos(a.CNPJCPF)},
            {QStringLiteral("Endereco"), a.Logradouro + QLatin1Char(' ') + a.Numero + QLatin1Char(' ') + a.Complemento},
            {QStringLiteral("Bairro"), a.Bairro},
            {QStringLiteral("CEP"), digitosDe(a.CEP)},
            {QStringLiteral("Cidade"), a.Cidade},
            {QStringLiteral("UF"), a.UF},
            {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
        }));
}

// Three invoices a record, in list order; the last record's missing ones are empty slots.
void TZUDaBancoFibra::GerarRegistroNFe400(const TZUDaTitulo& t, QStringList& remessa) const
{
    static const CnabRecord registro(QStringLiteral("NF-e 400"), cnab400::kNFe, 400);
    // The invoice key is only trimmed, so inner characters go out as typed, unlike at Daycoval,
    // where it is reduced to digits.
    cnab400::gravarNFes(registro, t.ListaDadosNFe, [](const QString& chave) { return chave.trimmed(); }, remessa);
}

// Header checks come first, then the cedente's type, then the details. With LeCedenteRetorno on,
// the cedente is filled from the file; with it off, the company code must match exactly or the
// file is refused.
void TZUDaBancoFibra::LerRetorno400(const QStringList& retorno)
{
    // Has to stay ahead of the at(0) below, which needs a list with at least one line.
    ConferirBancoRetorno(retorno);
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    const QString& h = retorno.at(0);
    const QString nome = h.mid(46, 30).trimmed();
    const QString codigo = h.mid(26, 20).trimmed();
    if (!b.LeCedenteRetorno && c.CodigoCedente != codigo)
        throw EZUDaBoleto(QStringLiteral("Convênio: %1 do arquivo não correspondem aos dados do Cedente!").arg(codigo));
    const CnabValues cabecalho{{QStringLiteral("Data"), h.mid(94, 6)}};
    const LeitorCamposCnab lh(cabecalho, 1, b.ErrosRetorno);
    b.DataArquivo = lh.data("Data");
    // The first detail is only trusted to exist with three lines or more: header, detail and
    // trailer. With fewer, the cedente's type stays as it was.
    if (b.LeCedenteRetorno && retorno.size() > 2)
        c.TipoInscricao = platform::longOrZero(retorno.at(1).mid(1, 2)) == 11 ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
    // LerDetalhesRetorno calls this with the raw line, a reader for the shared fields and the
    // title to fill. The captures are references to locals such as nome and b, so the lambda must
    // not be kept after this method returns.
    LerDetalhesRetorno(retorno, [&](const QString& linha, const LeitorCamposCnab& l, TZUDaTitulo& t) {
        const int n = l.linha();
        // The occurrence (columns 90 and 91) and the credit date (386 to 391) are cut from the
        // line here instead of being asked of l. The second reader takes the same line number and
        // error list, so its messages look like the others.
        const CnabValues proprios{{QStringLiteral("Ocorrencia"), linha.mid(89, 2)}, {QStringLiteral("DataCredito"), linha.mid(385, 6)}};
        const LeitorCamposCnab lp(proprios, n, b.ErrosRetorno);
        // Runs for each title, so after several details the cedente holds the agency and account
        // of the last one. The two are the first 4 and the next 16 characters of the 20-column
        // company code that starts at column 18.
        if (b.LeCedenteRetorno) {
            c.Nome = nome;
            t.setCarteira(linha.mid(82, 3));
            c.setAgencia(linha.mid(17, 4).trimmed());
            c.setConta(linha.mid(21, 16).trimmed());
        }
        t.SeuNumero = l.texto("SeuNumero");
        t.NumeroDocumento = l.texto("NumeroDocumento");
        // Stored first and converted next, because DefineEspecieDoc reads the value from the title
        // itself.
        t.EspecieDoc = l.texto("Especie");
        t.EspecieDoc = DefineEspecieDoc(t);
        const int codigoOcorrencia = lp.codigo("Ocorrencia");
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(codigoOcorrencia);
        // Keeps the code as read when its kind is the catch-all, which alone would not say what
        // the bank sent.
        if (t.OcorrenciaOriginal.Tipo == O::toRetornoOutrasOcorrencias)
            t.OcorrenciaOriginal.CodigoLido = lp.texto("Ocorrencia");
        // A refused entry carries the bank's words where a settlement carries its amounts.
        const bool recusado = t.OcorrenciaOriginal.Tipo == O::toRetornoRegistroRecusado;
        // The bank's words take up columns 241 to 380.
        if (recusado)
            t.DescricaoMotivoRejeicaoComando << linha.mid(240, 140);
        // The position counts from 1 and mid() from 0, hence the subtraction: 63 becomes index 62.
        const QString nosso = linha.mid(DefinePosicaoNossoNumeroRetorno() - 1, TamanhoMaximoNossoNum);
        // A number with other characters is reported with its line but still stored, so the title
        // stays in the list and can be found.
        if (digitosDe(nosso) != nosso)
            b.ErrosRetorno << QStringLiteral("Linha %1: nosso número não numérico: \"%2\"").arg(n).arg(nosso);
        t.NossoNumero = nosso;
        t.DataOcorrencia = l.data("DataOcorrencia");
        // An invalid date, such as a blank field, leaves the due date already in the title.
        if (const QDate d = l.data("Vencimento"); d.isValid())
            t.setVencimento(d);
        t.setValorDocumento(l.valor("ValorDocumento"));
        t.ValorIOF = l.valor("ValorIOF");
        t.ValorAbatimento = l.valor("ValorAbatimento");
        // For a refused entry these columns hold prose, and reading them as amounts would give
        // false values or errors, so the title's amounts stay as they were. For the others, the
        // amount paid is set equal to the amount received.
        if (!recusado) {
            t.ValorDesconto = l.valor("ValorDesconto");
            t.ValorMoraJuros = l.valor("ValorMoraJuros");
            t.ValorRecebido = l.valor("ValorRecebido");
            t.ValorPago = t.ValorRecebido;
        }
        t.DataCredito = lp.data("DataCredito");
        t.ValorDespesaCobranca = l.valor("ValorDespesaCobranca");
        LerLiquidacao(l, t);
    });
}

} // namespace kiv::finance::boleto
