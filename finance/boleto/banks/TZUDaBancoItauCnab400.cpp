// Itaú CNAB 400: header, the title's records (detail, fine, PIX, e-mail and guarantor; or the
// direct-wallet detail and messages), and the return reader. The trailer is the generic one.

#include "TZUDaBancoItau.h"

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "fiscal/base/DFeTexto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;
using platform::Decimal;

// Writes and reads Itaú's 400-column files, with constant tables that fix the columns in both
// directions. For a remittance, the header line is appended first and then one title at a time
// adds either a direct-wallet detail with its messages or the common detail with its optional
// records. The list of lines is the shared state: its size gives the next sequence number, so
// lines must be appended in file order. For a return, the reader checks the header, empties the
// list of titles and fills it again from the detail lines, joining the QR text that follows a
// detail to that title.
constexpr std::array kHeader{
    CnabField{1, 11, F::AlphaConst, "01REMESSA01"},
    CnabField{12, 15, F::AlphaConst, "COBRANCA"},
    CnabField{27, 4, F::Numeric, "Agencia"},
    CnabField{31, 2, F::NumericConst, "00"},
    CnabField{33, 5, F::ZeroText, "Conta"},
    CnabField{38, 1, F::ZeroText, "ContaDigito"},
    CnabField{39, 8, F::AlphaConst, ""},
    CnabField{47, 30, F::Alpha, "Nome"},
    CnabField{77, 3, F::NumericConst, "341"},
    CnabField{80, 15, F::Alpha, "NomeBanco"},
    CnabField{95, 6, F::Numeric, "Data"},
    CnabField{101, 294, F::AlphaConst, ""},
    CnabField{395, 6, F::NumericConst, "000001"},
};
// The build stops if the table fails the 400-column check. The sequence number in it is the
// constant 000001, so this record is right only as the first line of the list.
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

// Mensagem at column 352 is one 40-column area that GerarRegistroTransacao400 lays out itself.
// When it carries the interest date, the date takes columns 386 to 391, after 30 columns of text
// and 4 blanks.
constexpr std::array kDetalhe{
    CnabField{1, 1, F::NumericConst, "1"},
    CnabField{2, 2, F::Numeric, "CodigoInscricao"},
    CnabField{4, 14, F::ZeroText, "Inscricao"},
    CnabField{18, 4, F::Numeric, "Agencia"},
    CnabField{22, 2, F::NumericConst, "00"},
    CnabField{24, 5, F::Numeric, "Conta"},
    CnabField{29, 1, F::Alpha, "ContaDigito"},
    CnabField{30, 4, F::AlphaConst, ""},
    CnabField{34, 4, F::NumericConst, "0000"},
    CnabField{38, 25, F::Alpha, "SeuNumero"},
    CnabField{63, 8, F::ZeroText, "NossoNumero"},
    CnabField{71, 13, F::NumericConst, "0000000000000"},
    CnabField{84, 3, F::BlankPadded, "Carteira"},
    CnabField{87, 21, F::AlphaConst, ""},
    CnabField{108, 1, F::AlphaConst, "I"},
    CnabField{109, 2, F::Numeric, "Comando"},
    CnabField{111, 10, F::Alpha, "NumeroDocumento"},
    CnabField{121, 6, F::Numeric, "Vencimento"},
    CnabField{127, 13, F::Numeric, "Valor"},
    CnabField{140, 3, F::NumericConst, "341"},
    CnabField{143, 5, F::NumericConst, "00000"},
    CnabField{148, 2, F::ZeroText, "Especie"},
    CnabField{150, 1, F::Alpha, "Aceite"},
    CnabField{151, 6, F::Numeric, "DataDocumento"},
    CnabField{157, 2, F::ZeroText, "Instrucao1"},
    CnabField{159, 2, F::ZeroText, "Instrucao2"},
    CnabField{161, 13, F::Numeric, "Juros"},
    CnabField{174, 6, F::Numeric, "DataDesconto"},
    CnabField{180, 13, F::Numeric, "Desconto"},
    CnabField{193, 13, F::Numeric, "IOF"},
    CnabField{206, 13, F::Numeric, "Abatimento"},
    CnabField{219, 2, F::Numeric, "TipoSacado"},
    CnabField{221, 14, F::ZeroText, "CNPJCPF"},
    CnabField{235, 30, F::Alpha, "Nome"},
    CnabField{265, 10, F::AlphaConst, ""},
    CnabField{275, 40, F::Alpha, "Endereco"},
    CnabField{315, 12, F::Alpha, "Bairro"},
    CnabField{327, 8, F::Numeric, "CEP"},
    CnabField{335, 15, F::Alpha, "Cidade"},
    CnabField{350, 2, F::Alpha, "UF"},
    CnabField{352, 40, F::Alpha, "Mensagem"},
    CnabField{392, 2, F::Numeric, "DiasProtesto"},
    CnabField{394, 1, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);

// The date here has eight digits, with the full year, unlike the six-digit dates of the other 400
// records.
constexpr std::array kMulta{
    CnabField{1, 1, F::NumericConst, "2"},
    CnabField{2, 1, F::Numeric, "Tipo"},
    CnabField{3, 8, F::Numeric, "Data"},
    CnabField{11, 13, F::Numeric, "Multa"},
    CnabField{24, 371, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kMulta, 400).check == CnabLayoutCheck::Ok);

// The key and the transaction id exclude each other. When the title has an id, the key's 77
// columns are given an empty value and the id goes at column 79; without one, the key is sent and
// the id is empty.
constexpr std::array kPix{
    CnabField{1, 1, F::NumericConst, "3"},
    CnabField{2, 77, F::Alpha, "Chave"},
    CnabField{79, 64, F::Alpha, "TxId"},
    CnabField{143, 252, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kPix, 400).check == CnabLayoutCheck::Ok);

// One record serves the payer's e-mail, the guarantor's data and the second and third discounts.
// The discount fields are Alpha, not Numeric, so a missing discount is left blank instead of being
// written as zeros.
constexpr std::array kEmailAvalista{
    CnabField{1, 1, F::NumericConst, "5"},
    CnabField{2, 120, F::Alpha, "Email"},
    CnabField{122, 2, F::Numeric, "TipoAvalista"},
    CnabField{124, 14, F::ZeroText, "CNPJCPF"},
    CnabField{138, 40, F::Alpha, "Endereco"},
    CnabField{178, 12, F::Alpha, "Bairro"},
    CnabField{190, 8, F::Numeric, "CEP"},
    CnabField{198, 15, F::Alpha, "Cidade"},
    CnabField{213, 2, F::Alpha, "UF"},
    CnabField{215, 139, F::AlphaConst, ""},
    CnabField{354, 6, F::Alpha, "DataDesconto2"},
    CnabField{360, 13, F::Alpha, "Desconto2"},
    CnabField{373, 6, F::Alpha, "DataDesconto3"},
    CnabField{379, 13, F::Alpha, "Desconto3"},
    CnabField{392, 3, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kEmailAvalista, 400).check == CnabLayoutCheck::Ok);

// The direct wallet has a layout of its own: the document takes 15 columns instead of 14, the
// nosso-número digit has its own column at 26, and the guarantor's name and document are in the
// detail itself.
constexpr std::array kDireta{
    CnabField{1, 2, F::NumericConst, "61"},
    CnabField{3, 4, F::Numeric, "Agencia"},
    CnabField{7, 2, F::NumericConst, "00"},
    CnabField{9, 5, F::Numeric, "Conta"},
    CnabField{14, 1, F::Alpha, "ContaDigito"},
    CnabField{15, 3, F::BlankPadded, "Carteira"},
    CnabField{18, 8, F::ZeroText, "NossoNumero"},
    CnabField{26, 1, F::Alpha, "Digito"},
    CnabField{27, 1, F::NumericConst, "0"},
    CnabField{28, 4, F::AlphaConst, "R$"},
    CnabField{32, 13, F::Numeric, "Valor"},
    CnabField{45, 10, F::Alpha, "SeuNumero"},
    CnabField{55, 6, F::Numeric, "Vencimento"},
    CnabField{61, 2, F::ZeroText, "Especie"},
    CnabField{63, 1, F::Alpha, "Aceite"},
    CnabField{64, 6, F::Numeric, "DataDocumento"},
    CnabField{70, 2, F::Numeric, "TipoSacado"},
    CnabField{72, 15, F::ZeroText, "CNPJCPF"},
    CnabField{87, 30, F::Alpha, "Nome"},
    CnabField{117, 9, F::AlphaConst, ""},
    CnabField{126, 40, F::Alpha, "Endereco"},
    CnabField{166, 12, F::Alpha, "Bairro"},
    CnabField{178, 8, F::Numeric, "CEP"},
    CnabField{186, 15, F::Alpha, "Cidade"},
    CnabField{201, 2, F::Alpha, "UF"},
    CnabField{203, 30, F::Alpha, "Avalista"},
    CnabField{233, 4, F::AlphaConst, ""},
    CnabField{237, 55, F::Alpha, "LocalPagamento"},
    CnabField{292, 55, F::AlphaConst, ""},
    CnabField{347, 2, F::NumericConst, "01"},
    CnabField{349, 15, F::ZeroText, "CNPJCPFAvalista"},
    CnabField{364, 31, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kDireta, 400).check == CnabLayoutCheck::Ok);

// Five messages of 69 columns start at column 3 and end at 347, since 3 + 5 × 69 = 348 is where
// the blanks begin. A sixth message would not fit before the sequence number at 395.
constexpr std::array kMensagensDireta{
    CnabField{1, 2, F::NumericConst, "62"},
    CnabField{3, 69, F::Alpha, "Mensagem1"},
    CnabField{72, 69, F::Alpha, "Mensagem2"},
    CnabField{141, 69, F::Alpha, "Mensagem3"},
    CnabField{210, 69, F::Alpha, "Mensagem4"},
    CnabField{279, 69, F::Alpha, "Mensagem5"},
    CnabField{348, 47, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kMensagensDireta, 400).check == CnabLayoutCheck::Ok);

// Read side.
constexpr std::array kHeaderRetorno{
    CnabField{1, 26, F::Alpha, "_"},
    CnabField{27, 4, F::Alpha, "Agencia"},
    CnabField{31, 2, F::Alpha, "_"},
    CnabField{33, 5, F::Alpha, "Conta"},
    CnabField{38, 1, F::Alpha, "ContaDigito"},
    CnabField{39, 8, F::Alpha, "_"},
    CnabField{47, 30, F::Alpha, "Nome"},
    CnabField{77, 3, F::Alpha, "Banco"},
    CnabField{80, 15, F::Alpha, "_"},
    CnabField{95, 6, F::Alpha, "DataArquivo"},
    CnabField{101, 8, F::Alpha, "_"},
    CnabField{109, 5, F::Alpha, "NumeroArquivo"},
    CnabField{114, 6, F::Alpha, "DataCredito"},
    CnabField{120, 281, F::Alpha, "_"},
};
// Fields named "_" cover columns the reader does not use, so that the table still spans the whole
// line. All of them are read as Alpha, and turning text into numbers, dates and amounts is left to
// LeitorCamposCnab.
static_assert(checkCnabLayout(kHeaderRetorno, 400).check == CnabLayoutCheck::Ok);

// Reasons have two places: one four-column code at 302, and four two-column codes from 378. The
// occurrence decides which of them LerRetorno400 reads.
constexpr std::array kDetalheRetorno{
    CnabField{1, 1, F::Alpha, "Tipo"},
    CnabField{2, 2, F::Alpha, "TipoInscricao"},
    CnabField{4, 34, F::Alpha, "_"},
    CnabField{38, 25, F::Alpha, "SeuNumero"},
    CnabField{63, 20, F::Alpha, "_"},
    CnabField{83, 3, F::Alpha, "Carteira"},
    CnabField{86, 9, F::Alpha, "_"},
    CnabField{95, 14, F::Alpha, "_"},
    CnabField{109, 2, F::Alpha, "Ocorrencia"},
    CnabField{111, 6, F::Alpha, "DataOcorrencia"},
    CnabField{117, 10, F::Alpha, "NumeroDocumento"},
    CnabField{127, 20, F::Alpha, "_"},
    CnabField{147, 6, F::Alpha, "Vencimento"},
    CnabField{153, 13, F::Alpha, "ValorDocumento"},
    CnabField{166, 3, F::Alpha, "BancoLiquidacao"},
    CnabField{169, 4, F::Alpha, "AgenciaLiquidacao"},
    CnabField{173, 1, F::Alpha, "_"},
    CnabField{174, 2, F::Alpha, "Especie"},
    CnabField{176, 13, F::Alpha, "ValorDespesaCobranca"},
    CnabField{189, 26, F::Alpha, "_"},
    CnabField{215, 13, F::Alpha, "ValorIOF"},
    CnabField{228, 13, F::Alpha, "ValorAbatimento"},
    CnabField{241, 13, F::Alpha, "ValorDesconto"},
    CnabField{254, 13, F::Alpha, "ValorRecebido"},
    CnabField{267, 13, F::Alpha, "ValorMoraJuros"},
    CnabField{280, 13, F::Alpha, "ValorOutrosCreditos"},
    CnabField{293, 3, F::Alpha, "_"},
    CnabField{296, 6, F::Alpha, "DataCredito"},
    CnabField{302, 4, F::Alpha, "Motivo"},
    CnabField{306, 19, F::Alpha, "_"},
    CnabField{325, 30, F::Alpha, "NomeSacado"},
    CnabField{355, 23, F::Alpha, "_"},
    CnabField{378, 2, F::Alpha, "Motivo1"},
    CnabField{380, 2, F::Alpha, "Motivo2"},
    CnabField{382, 2, F::Alpha, "Motivo3"},
    CnabField{384, 2, F::Alpha, "Motivo4"},
    CnabField{386, 7, F::Alpha, "_"},
    CnabField{393, 2, F::Alpha, "CodigoLiquidacao"},
    CnabField{395, 6, F::Alpha, "_"},
};
static_assert(checkCnabLayout(kDetalheRetorno, 400).check == CnabLayoutCheck::Ok);

// The separators are added even when a part is empty: "Rua A", "10" and no complement give "Rua A
// 10 " with a space at the end.
QString endereco(const QString& logradouro, const QString& numero, const QString& complemento)
{
    return logradouro + QLatin1Char(' ') + numero + QLatin1Char(' ') + complemento;
}

// An amount the record writes as cents, or blanks without one.
QString centavosOuBrancos(const Decimal& v, int largura)
{
    // Zero and negative amounts give blanks for the whole width. The fields this goes to are
    // Alpha, so the width is settled here and not left to a numeric fill.
    return v > Decimal(0) ? exato(centavos(v), largura, "Valor") : QString(largura, QLatin1Char(' '));
}

} // namespace

// The remittance number passed in is not used, as no field of this header carries it. The line is
// appended to the list, not put at its front, so the list must be empty at this point.
void TZUDaBancoItau::GerarRegistroHeader400(int, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("header 400 Itaú"), kHeader, 400);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    // Capitals are applied to the finished line, after the fields have been put in their columns.
    // The file date comes from the clock held by the boleto object.
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
        {QStringLiteral("Conta"), c.Conta()},
        {QStringLiteral("ContaDigito"), c.ContaDigito},
        {QStringLiteral("Nome"), c.Nome},
        {QStringLiteral("NomeBanco"), Nome},
        {QStringLiteral("Data"), ddmmaa(b.Relogio().date())},
    }));
}

// Appends one or two lines for a title of a direct wallet, and one to four for any other. The
// command and protest data stay set on the object afterwards, until the next title replaces them.
void TZUDaBancoItau::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    static const CnabRecord detalhe(QStringLiteral("detalhe 400 Itaú"), kDetalhe, 400);
    static const CnabRecord multa(QStringLiteral("multa 400 Itaú"), kMulta, 400);
    static const CnabRecord pix(QStringLiteral("PIX 400 Itaú"), kPix, 400);
    static const CnabRecord emailAvalista(QStringLiteral("e-mail e avalista 400 Itaú"), kEmailAvalista, 400);
    static const CnabRecord direta(QStringLiteral("detalhe de carteira direta 400 Itaú"), kDireta, 400);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    const TZUDaSacadoAvalista& a = s.SacadoAvalista;
    // The number comes from the size of the list before the new line joins it: with just the
    // header there, the detail gets 2 and a fine after it gets 3. Each record must therefore be
    // appended before the number of the next one is asked for.
    const auto sequencial = [&remessa] { return QString::number(remessa.size() + 1); };

    // These two steps replace the values of the previous title and must come before the records,
    // which write the command and the protest days.
    TipoOcorrenciaRemessa = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
    DefineDataProtestoNegativacao(t);
    const QString inscricao = DefineCodigoInscricao400(t);
    // With code 3 or 4 the registration columns of the common detail carry the guarantor's
    // document; with any other code they carry the assignor's.
    const bool documentoDoAvalista = inscricao == QLatin1String("3") || inscricao == QLatin1String("4");
    // Six digits, because the date is placed inside the 40-column message area, where six columns
    // are left for it.
    const QString dataJuros = DefineDataMoraJuros(t, QStringLiteral("ddmmyy"));
    // This is the instruction as it will be written, which may be the protest or negativation code
    // and not what the title holds. The tests for 93 and 94 below compare this value, trimmed so
    // that padding does not spoil the match.
    const QString instrucao1 = InstrucaoEfetiva(t).trimmed();
    const QString instrucao2 = t.Instrucao2.trimmed();

    QString texto;
    // The message lines become one text with a space between them, so " a " and "b" give "a b".
    // The trim after the loop removes the space the last line adds.
    for (const QString& l : t.Mensagem)
        texto += l.trimmed() + QLatin1Char(' ');
    texto = texto.trimmed();
    QString campoM;
    // A code counts in either of the two instruction positions.
    const auto instrucao = [&](const char* codigo) {
        return instrucao1 == QLatin1String(codigo) || instrucao2 == QLatin1String(codigo);
    };
    // The order matters: a title with both 94 and 93 gets the text alone, without the interest
    // date. With 93 the text is cut or padded to 30 columns; with neither code the guarantor's
    // name takes that place, so a name of 35 characters loses its last 5. Four blanks and the
    // six-digit date then make 30 + 4 + 6 = 40.
    if (instrucao("94"))
        campoM = texto.left(30);
    else if (instrucao("93"))
        campoM = texto.left(30).leftJustified(30, QLatin1Char(' ')) + QString(4, QLatin1Char(' ')) + dataJuros;
    else
        campoM = a.NomeAvalista.leftJustified(30, QLatin1Char(' '), true) + QString(4, QLatin1Char(' ')) + dataJuros;

    if (EhCarteiraDireta(t.Carteira)) {
        // The digit is taken as the last character of the printed field, so this record depends on
        // MontarCampoNossoNumero ending with it.
        const QString nossoNumero = MontarCampoNossoNumero(t);
        remessa << maiusculasAscii(direta.write({
            {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
            {QStringLiteral("Conta"), digitosDe(c.Conta())},
            {QStringLiteral("ContaDigito"), c.ContaDigito},
            {QStringLiteral("Carteira"), t.Carteira},
            {QStringLiteral("NossoNumero"), t.NossoNumero},
            {QStringLiteral("Digito"), nossoNumero.right(1)},
            {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
            {QStringLiteral("SeuNumero"), t.SeuNumero},
            {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
            {QStringLiteral("Especie"), DefineEspecieDoc(t)},
            {QStringLiteral("Aceite"), DefineAceite(t)},
            {QStringLiteral("DataDocumento"), ddmmaa(t.DataDocumento)},
            {QStringLiteral("TipoSacado"), DefineTipoSacado(t)},
            {QStringLiteral("CNPJCPF"), letrasEDigitos(s.CNPJCPF)},
            {QStringLiteral("Nome"), s.NomeSacado},
            {QStringLiteral("Endereco"), endereco(s.Logradouro, s.Numero, s.Complemento)},
            {QStringLiteral("Bairro"), s.Bairro},
            {QStringLiteral("CEP"), digitosDe(s.CEP)},
            {QStringLiteral("Cidade"), s.Cidade},
            {QStringLiteral("UF"), s.UF},
            {QStringLiteral("Avalista"), a.NomeAvalista},
            {QStringLiteral("LocalPagamento"), fiscal::RemoverAcentos(t.LocalPagamento)},
            {QStringLiteral("CNPJCPFAvalista"), a.CNPJCPF},
            {QStringLiteral("Sequencial"), sequencial()},
        }));
        const QString mensagens = MontaInstrucoesCNAB400(t, int(remessa.size()));
        if (!mensagens.isEmpty())
            remessa << maiusculasAscii(mensagens);
        // The direct wallet ends here; the fine, PIX and e-mail records belong to the other route.
        return;
    }

    // Instrucao1 and Mensagem use the values worked out above, so the instruction and the text
    // chosen for it agree in the same line. A zero or negative discount is given as 0.
    remessa << maiusculasAscii(detalhe.write({
        {QStringLiteral("CodigoInscricao"), inscricao},
        {QStringLiteral("Inscricao"), letrasEDigitos(documentoDoAvalista ? a.CNPJCPF : c.CNPJCPF())},
        {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
        {QStringLiteral("Conta"), digitosDe(c.Conta())},
        {QStringLiteral("ContaDigito"), c.ContaDigito},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("NossoNumero"), t.NossoNumero},
        {QStringLiteral("Carteira"), t.Carteira},
        {QStringLiteral("Comando"), TipoOcorrenciaRemessa},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Especie"), DefineEspecieDoc(t)},
        {QStringLiteral("Aceite"), DefineAceite(t)},
        {QStringLiteral("DataDocumento"), ddmmaa(t.DataDocumento)},
        {QStringLiteral("Instrucao1"), instrucao1},
        {QStringLiteral("Instrucao2"), instrucao2},
        {QStringLiteral("Juros"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("DataDesconto"), DefineDataDesconto(t, QStringLiteral("ddmmyy"))},
        {QStringLiteral("Desconto"), t.ValorDesconto > Decimal(0) ? centavos(t.ValorDesconto) : QStringLiteral("0")},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("TipoSacado"), DefineTipoSacado(t)},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("Nome"), s.NomeSacado},
        {QStringLiteral("Endereco"), endereco(s.Logradouro, s.Numero, s.Complemento)},
        {QStringLiteral("Bairro"), s.Bairro},
        {QStringLiteral("CEP"), digitosDe(s.CEP)},
        {QStringLiteral("Cidade"), s.Cidade},
        {QStringLiteral("UF"), s.UF},
        {QStringLiteral("Mensagem"), campoM},
        {QStringLiteral("DiasProtesto"), DiasProtestoEscritos(t)},
        {QStringLiteral("Sequencial"), sequencial()},
    }));
    // PercentualMulta holds the number for both types, and MultaValorFixo chooses between 1 and 2.
    // The line is not put into capitals, as it has nothing but digits and blanks.
    if (t.PercentualMulta > 0)
        remessa << multa.write({
            {QStringLiteral("Tipo"), t.MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2")},
            {QStringLiteral("Data"), ddmmaaaa(t.DataMulta)},
            {QStringLiteral("Multa"), escalado(t.PercentualMulta)},
            {QStringLiteral("Sequencial"), sequencial()},
        });
    // Not raised like the other records: a random key and a transaction id are case-sensitive.
    if (!c.PIX.Chave.isEmpty())
        remessa << pix.write({
            {QStringLiteral("Chave"), t.QrCode.txId.isEmpty() ? c.PIX.Chave : QString()},
            {QStringLiteral("TxId"), t.QrCode.txId},
            {QStringLiteral("Sequencial"), sequencial()},
        });
    if (!s.Email.isEmpty() || !a.CNPJCPF.isEmpty())
        remessa << maiusculasAscii(emailAvalista.write({
            {QStringLiteral("Email"), s.Email},
            {QStringLiteral("TipoAvalista"), DefineTipoSacadoAvalista(t)},
            {QStringLiteral("CNPJCPF"), letrasEDigitos(a.CNPJCPF)},
            {QStringLiteral("Endereco"), endereco(a.Logradouro, a.Numero, a.Complemento)},
            {QStringLiteral("Bairro"), a.Bairro},
            {QStringLiteral("CEP"), digitosDe(a.CEP)},
            {QStringLiteral("Cidade"), a.Cidade},
            {QStringLiteral("UF"), a.UF},
            {QStringLiteral("DataDesconto2"), t.ValorDesconto2 > Decimal(0) ? ddmmaa(t.DataDesconto2) : QString()},
            {QStringLiteral("Desconto2"), centavosOuBrancos(t.ValorDesconto2, 13)},
            {QStringLiteral("DataDesconto3"), t.ValorDesconto3 > Decimal(0) ? ddmmaa(t.DataDesconto3) : QString()},
            {QStringLiteral("Desconto3"), centavosOuBrancos(t.ValorDesconto3, 13)},
            {QStringLiteral("Sequencial"), sequencial()},
        }));
}

// Returns the line without appending it; the caller does that. A title with no messages gives an
// empty string, which the caller takes as no record at all.
QString TZUDaBancoItau::MontaInstrucoesCNAB400(const TZUDaTitulo& t, int nRegistro) const
{
    static const CnabRecord registro(QStringLiteral("mensagens de carteira direta 400 Itaú"), kMensagensDireta, 400);
    if (t.Mensagem.isEmpty())
        return {};
    // The record follows the direct-wallet detail on the next line, numbered as that line.
    CnabValues v{{QStringLiteral("Sequencial"), QString::number(nRegistro + 1)}};
    // Message 0 goes to Mensagem1 and so on up to Mensagem5. Messages past the fifth are left out,
    // and with fewer than five the remaining fields are not set.
    for (int i = 0; i < 5 && i < t.Mensagem.size(); ++i)
        v.insert(QStringLiteral("Mensagem%1").arg(i + 1), t.Mensagem.at(i));
    return registro.write(v);
}

// Trouble with the file as a whole throws EZUDaBoleto, while errors in single fields are collected
// in ErrosRetorno and reading goes on. The checks of the bank and of the number of lines come
// before the list of titles is emptied, so a file they refuse leaves the earlier titles in place.
void TZUDaBancoItau::LerRetorno400(const QStringList& retorno)
{
    static const CnabRecord header(QStringLiteral("header de retorno 400 Itaú"), kHeaderRetorno, 400);
    static const CnabRecord detalhe(QStringLiteral("detalhe de retorno 400 Itaú"), kDetalheRetorno, 400);
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    // Must come before the header is read, since at(0) needs a first line.
    if (retorno.isEmpty())
        throw EZUDaBoleto(QStringLiteral("%1 está vazio").arg(b.NomeArqRetorno));
    const CnabRecord::Read h = header.read(retorno.at(0));
    b.ErrosRetorno << h.errors;
    // The second argument is the line number counted from 1, and the third is the list that
    // receives the reader's errors.
    const LeitorCamposCnab lh(h.values, 1, b.ErrosRetorno);
    bool ok = false;
    // The flag is tested second because toInt sets it during the first comparison. Text that is
    // not a number converts to 0 and is refused through the flag, even if the expected number were
    // 0.
    if (lh.texto("Banco").toInt(&ok) != NumeroBancoRetorno400() || !ok)
        throw EZUDaBoleto(QStringLiteral("%1 não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, Nome));
    // The assignor's document is taken from the second line, so that line has to exist. A file of
    // another bank has already been refused under its own message.
    if (retorno.size() < 2)
        throw EZUDaBoleto(QStringLiteral("%1 não tem registros de detalhe").arg(b.NomeArqRetorno));

    const QString& primeira = retorno.at(1);
    // Columns 2 and 3 give the type of document, and any value but 1 is handled as a CNPJ. The
    // document area is the 14 columns from 4; a CPF has 11 digits at its right end, so 14 - 11 = 3
    // columns are skipped and reading starts at offset 6.
    const bool cpf = primeira.mid(1, 2).toInt() == 1;
    const QString documento = cpf ? primeira.mid(6, 11) : primeira.mid(3, 14);
    const QString agencia = lh.texto("Agencia").trimmed();
    const QString conta = lh.texto("Conta").trimmed();
    (void)ValidarDadosRetorno(agencia, conta, documento, false);
    // A file number that cannot be read becomes 0 and does not stop the reading.
    b.NumeroArquivo = int(lh.inteiro("NumeroArquivo").value_or(0));
    b.DataArquivo = lh.data("DataArquivo");
    b.DataCreditoLanc = lh.data("DataCredito");
    // The assignor's data are replaced only when the caller has asked for it through this flag.
    if (b.LeCedenteRetorno) {
        c.TipoInscricao = cpf ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
        c.Nome = lh.texto("Nome").trimmed();
        c.setCNPJCPF(documento);
        c.setAgencia(agencia);
        // The header table has no column for an agency digit, so a fixed zero takes the place of
        // any earlier digit.
        c.AgenciaDigito = QStringLiteral("0");
        c.setConta(conta);
        c.ContaDigito = lh.texto("ContaDigito");
    }

    b.ListadeBoletos().Clear();
    // Points to the title of the last detail read, for the type 3 lines that follow it. It is null
    // until the first detail, so a type 3 line before that is passed over.
    TZUDaTitulo* ultimo = nullptr;
    // Skips the header at index 0 and the last line, which is taken as the trailer without looking
    // at its type. A file of three lines gives one line to examine, and a file of two gives none.
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        if (linha.startsWith(QLatin1Char('3'))) {
            // The text is assigned, not added, so with two such lines after one detail the second
            // replaces the first.
            if (ultimo)
                ultimo->QrCode.emv = linha.mid(1, 390).trimmed();
            continue;
        }
        // Other record types are passed over without an error.
        if (!linha.startsWith(QLatin1Char('1')))
            continue;
        const CnabRecord::Read r = detalhe.read(linha);
        b.ErrosRetorno << r.errors;
        const LeitorCamposCnab l(r.values, i + 1, b.ErrosRetorno);
        TZUDaTitulo& t = b.CriarTituloNaLista();
        ultimo = &t;
        // This field, the document number, the wallet and the payer's name are cut from the raw
        // line and keep their padding blanks. Offsets count from 0, one less than the table's
        // columns: SeuNumero at column 38 is offset 37. A change to the table has to be made here
        // too.
        t.SeuNumero = linha.mid(37, 25);
        t.NumeroDocumento = linha.mid(116, 10);
        t.Carteira = linha.mid(82, 3);
        // Must be set before the reasons are read, because it decides where they are and how they
        // are described.
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(l.codigo("Ocorrencia"));
        t.Sacado.NomeSacado = linha.mid(324, 30);
        t.DataOcorrencia = l.data("DataOcorrencia");
        t.EspecieDoc = CodEspecieDocToEspecie(int(l.inteiro("Especie").value_or(0)));
        t.setVencimento(l.data("Vencimento"));
        t.setValorDocumento(l.valor("ValorDocumento"));
        t.ValorIOF = l.valor("ValorIOF");
        t.ValorAbatimento = l.valor("ValorAbatimento");
        t.ValorDesconto = l.valor("ValorDesconto");
        t.ValorMoraJuros = l.valor("ValorMoraJuros");
        t.ValorOutrosCreditos = l.valor("ValorOutrosCreditos");
        t.ValorRecebido = l.valor("ValorRecebido");
        t.NossoNumero = DefineNossoNumeroRetorno(linha);
        t.ValorDespesaCobranca = l.valor("ValorDespesaCobranca");
        t.CodigoLiquidacao = l.texto("CodigoLiquidacao");
        t.CodigoLiquidacaoDescricao = CodigoLiquidacao_Descricao(t.CodigoLiquidacao);
        // Falls back to -1, where the other numbers fall back to 0, so a bank number that could
        // not be read differs from a 0 in the file.
        t.Liquidacao.Banco = int(l.inteiro("BancoLiquidacao").value_or(-1));
        t.Liquidacao.Agencia = l.texto("AgenciaLiquidacao");
        t.Liquidacao.Origem.clear();
        t.DataCredito = l.data("DataCredito");
        // Copied for all occurrences, whatever their type.
        t.DataBaixa = t.DataOcorrencia;

        // Adds to both lists together, so a code and its description keep the same index. The code
        // stays as the file's text, with its leading zero, and the number is used for the lookup.
        const auto adicionar = [&](const QString& codigo, int numero) {
            t.MotivoRejeicaoComando << codigo;
            t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, numero);
        };
        using O = TZUDaTipoOcorrencia;
        const O tipo = t.OcorrenciaOriginal.Tipo;
        // These three occurrences have a single reason in the four-column field; the rest use the
        // four two-column fields.
        if (tipo == O::toRetornoAlegacaoDoSacado || tipo == O::toRetornoInstrucaoCancelada
            || tipo == O::toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente) {
            const int numero = int(l.inteiro("Motivo").value_or(0));
            // Zero, or a field that gives no number, means there is no reason, and nothing is
            // added.
            if (numero > 0)
                adicionar(l.texto("Motivo"), numero);
        } else {
            // The four positions are tested one by one, so an empty one does not end the search:
            // 00 in the first and 15 in the second still adds 15.
            for (const char* campo : {"Motivo1", "Motivo2", "Motivo3", "Motivo4"}) {
                const int numero = int(l.inteiro(campo).value_or(0));
                if (numero > 0)
                    adicionar(l.texto(campo), numero);
            }
        }
    }
}

} // namespace kiv::finance::boleto
