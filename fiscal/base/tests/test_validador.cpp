// Document checks of the validator and its free wrappers.
#include "fiscal/base/TZUDaValidador.h"

#include "fiscal/base/tests/ImprimeQString.h"

#include <gtest/gtest.h>

using namespace kiv::fiscal;
using enum TZUDaValTipoDocto;

namespace {

// Each row pairs a document as a user might type it with the exact message that must come back.
// The texts are UTF-8 literals and are read with fromUtf8, which keeps the accents of the messages
// intact.
struct Caso {
    const char* nome;
    TZUDaValTipoDocto tipo;
    // Mask characters are dropped before the length is checked, so 987.654.321-00 counts as 11
    // digits, while 9876543210 is refused as too short.
    const char* documento;
    // The state a CEP must belong to; rows of other kinds leave it empty. Case and surrounding
    // blanks don't matter, as " sp" is reported as SP. When it is empty, the CEP only has to fall
    // in some state's range.
    const char* complemento;
    // Compared whole, so punctuation counts: a CPF of repeated digits ends in " !" and one with a
    // wrong check digit ends in a full stop.
    const char* mensagem; // "" when valid
};

// Several wrong-digit rows are a valid row with its last digit raised by one, so only the digit
// check can refuse them. The CNS rows can be traced by hand: the digits are weighted 15 down to 1
// and the sum must be a multiple of 11. 100000000060018 gives 15 + 30 + 2 + 8 = 55, and
// 700000000000005 gives 105 + 5 = 110.
const Caso kCasos[] = {
    // CPF
    {"cpf com mascara", docCPF, "987.654.321-00", "", ""},
    {"cpf sem mascara", docCPF, "01234567890", "", ""},
    {"cpf zeros: o validador recusa, as telas nem chamam", docCPF, "000.000.000-00", "", "CPF inválido !"},
    {"cpf repetido", docCPF, "111.111.111-11", "", "CPF inválido !"},
    {"cpf digito errado", docCPF, "987.654.321-01", "", "CPF inválido."},
    {"cpf curto", docCPF, "9876543210", "", "CPF deve ter 11 dígitos. (Apenas números)"},
    {"cpf com letra", docCPF, "9876543210A", "", "CPF deve ter 11 dígitos. (Apenas números)"},
    {"cpf vazio", docCPF, "..-", "", "CPF não pode ser vazio."},
    // CNPJ
    {"cnpj numerico", docCNPJ, "11.222.333/0001-81", "", ""},
    {"cnpj alfanumerico", docCNPJ, "12.ABC.345/01DE-35", "", ""},
    {"cnpj alfanumerico minusculo", docCNPJ, "12.abc.345/01de-35", "", ""},
    {"cnpj digitos em letra", docCNPJ, "12.ABC.345/01DE-AB", "", "CNPJ inválido."},
    {"cnpj digito errado", docCNPJ, "11.222.333/0001-82", "", "CNPJ inválido."},
    {"cnpj zeros", docCNPJ, "00.000.000/0000-00", "", "CNPJ inválido."},
    {"cnpj curto", docCNPJ, "1122233300018", "", "CNPJ deve ter 14 dígitos. (Apenas letras e números)"},
    {"cnpj simbolo", docCNPJ, "11*222333000181", "", "CNPJ deve ter 14 dígitos. (Apenas letras e números)"},
    // UF
    {"uf minuscula", docUF, "sp", "", ""},
    {"uf exterior", docUF, "EX", "", ""},
    {"uf desconhecida", docUF, "XX", "", "UF inválido: XX"},
    {"uf duas juntas", docUF, "RS,RO", "", "UF inválido: RS,RO"},
    // cheque, PIS
    {"cheque", docNumCheque, "1234560", "", ""},
    {"cheque digito errado", docNumCheque, "1234561", "", "Número de Cheque inválido."},
    {"cheque letra", docNumCheque, "12345A0", "", "Digite apenas os números do Cheque"},
    {"pis", docPIS, "120.45678.90-5", "", ""},
    {"pis digito errado", docPIS, "12045678906", "", "PIS inválido."},
    {"pis curto", docPIS, "1204567890", "", "PIS deve ter 11 dígitos. (Apenas números)"},
    // CEP
    {"cep sem uf", docCEP, "01310-100", "", ""},
    {"cep da uf", docCEP, "01310-100", "SP", ""},
    {"cep de outra uf", docCEP, "20040-020", "SP", "CEP inválido para SP !"},
    {"cep de outra uf sem uf", docCEP, "20040-020", "", ""},
    {"cep uf minuscula", docCEP, "01310-100", "sp", ""},
    {"cep uf minuscula de outra uf", docCEP, "20040-020", " sp", "CEP inválido para SP !"},
    {"cep uf com brancos", docCEP, "01310-100", " SP ", ""},
    {"cep abaixo da primeira faixa", docCEP, "00999-999", "", "CEP inválido !"},
    {"cep primeira faixa", docCEP, "01000-000", "SP", ""},
    {"cep fim de RJ", docCEP, "28999-999", "RJ", ""},
    {"cep inicio de ES", docCEP, "29000-000", "RJ", "CEP inválido para RJ !"},
    {"cep fim de MT", docCEP, "78899-999", "MT", ""},
    {"cep lacuna MT-MS", docCEP, "78900-000", "", "CEP inválido !"},
    {"cep RO depois de MT", docCEP, "76800-000", "RO", ""},
    {"cep GO entre faixas do DF", docCEP, "72800-000", "GO", ""},
    {"cep DF segunda faixa", docCEP, "73000-000", "DF", ""},
    {"cep ultima", docCEP, "99999-999", "RS", ""},
    {"cep curto", docCEP, "0131010", "", "CEP deve ter 8 dígitos. (Apenas números)"},
    {"cep vazio", docCEP, "", "", "CEP não pode ser vazio."},
    // card
    {"cartao", docCartaoCredito, "4111111111111111", "", ""},
    {"cartao master", docCartaoCredito, "5555555555554444", "", ""},
    {"cartao digito errado", docCartaoCredito, "4111111111111112", "", "Numero do Cartão Inválido."},
    {"cartao letra", docCartaoCredito, "41111111111X1111", "", "Cartão deve ter apenas Números"},
    // SUFRAMA
    {"suframa", docSuframa, "101000103", "", ""},
    {"suframa extra ignorado", docSuframa, "1010001039", "", ""},
    {"suframa digito errado", docSuframa, "101000104", "", "Número SUFRAMA inválido."},
    {"suframa curto", docSuframa, "10100010", "", "Código SUFRAMA deve ter no mínimo 9 dígitos. (Apenas números)"},
    // GTIN
    {"gtin13", docGTIN, "7891000315507", "", ""},
    {"gtin8", docGTIN, "96385074", "", ""},
    {"gtin12", docGTIN, "036000291452", "", ""},
    {"gtin14", docGTIN, "17891000315504", "", ""},
    {"gtin digito errado", docGTIN, "7891000315508", "", "Código GTIN inválido."},
    {"gtin letra", docGTIN, "789100031550X", "", "Código GTIN inválido, o código GTIN deve conter somente números."},
    {"gtin tamanho", docGTIN, "78910003155", "", "Código GTIN inválido, o código GTIN deve ter 8, 12, 13 ou 14 caracteres."},
    // RENAVAM
    {"renavam", docRenavam, "00639884962", "", ""},
    {"renavam digito 10 vira 0", docRenavam, "12345678900", "", ""},
    {"renavam digito errado", docRenavam, "00639884963", "", "RENAVAM inválido."},
    {"renavam curto", docRenavam, "0639884962", "", "RENAVAM deve ter 11 dígitos. (Apenas números)"},
    // e-mail
    {"email", docEmail, "fulano@loja.com.br", "", ""},
    {"email curto", docEmail, "a@b.com", "", "e-mail não pode conter menos do que 8 caracteres!"},
    {"email dois arrobas", docEmail, "fulano@loja@x.com", "", "e-mail inválido!"},
    {"email sem ponto depois do arroba", docEmail, "fulano.silva@loja", "", "e-mail inválido!"},
    {"email ponto antes do arroba", docEmail, "fulano.@loja.com", "", "e-mail inválido!"},
    {"email ponto depois do arroba", docEmail, "fulano@.loja.com", "", "e-mail inválido!"},
    {"email dois pontos", docEmail, "fulano@loja..com", "", "e-mail inválido!"},
    {"email termina em ponto", docEmail, "fulano@loja.com.", "", "e-mail inválido!"},
    {"email acento", docEmail, "joão@loja.com.br", "", "e-mail inválido!"},
    {"email branco em volta", docEmail, " fulano@loja.com", "", "e-mail inválido!"},
    {"email vazio", docEmail, "  ", "", "E-Mail não pode ser vazio."},
    // CNH
    {"cnh", docCNH, "02650306461", "", ""},
    {"cnh primeiro digito 10", docCNH, "10000000108", "", ""},
    {"cnh invalida", docCNH, "02650306462", "", "C.N.H. Inválida !!"},
    {"cnh repetida", docCNH, "22222222222", "", "C.N.H. não deve conter números repetidos !"},
    {"cnh curta", docCNH, "2650306461", "", "C.N.H. deve ter 11 dígitos. (Apenas números)"},
    // GTIN prefix
    {"prefixo gtin13 brasil", docPrefixoGTIN, "7891000315507", "", ""},
    {"prefixo gtin8 dos proprios digitos", docPrefixoGTIN, "96385074", "", ""},
    {"prefixo gtin12", docPrefixoGTIN, "036000291452", "", ""},
    {"prefixo nao atribuido", docPrefixoGTIN, "1400000000007", "",
     "Prefixo \"140\" do GTIN \"1400000000007\" informado inválido"},
    {"prefixo gtin8 nao atribuido", docPrefixoGTIN, "14000003", "",
     "Prefixo \"140\" do GTIN \"14000003\" informado inválido"},
    {"prefixo 381 entre faixas", docPrefixoGTIN, "3810000000002", "",
     "Prefixo \"381\" do GTIN \"3810000000002\" informado inválido"},
    {"prefixo herda erro do gtin", docPrefixoGTIN, "7891000315508", "", "Código GTIN inválido."},
    // CAEPF
    {"caepf", docCAEPF, "123.456.789/012-42", "", ""},
    {"caepf digito errado", docCAEPF, "12345678901243", "", "CAEPF inválido."},
    {"caepf zeros", docCAEPF, "00000000000000", "", "CAEPF inválido."},
    {"caepf curto", docCAEPF, "1234567890124", "", "CAEPF deve ter 14 dígitos. (Apenas números)"},
    // plate
    {"placa mercosul", docPlacaMercosul, "BRA2E19", "", ""},
    {"placa antiga com hifen", docPlacaMercosul, "ABC-1234", "", ""},
    {"placa curta", docPlacaMercosul, "BRA2E1", "", "Placa deve ter 7 dígitos. (Somente letras e números)"},
    // CNS
    {"cns definitivo", docCNS, "123456789010000", "", ""},
    {"cns definitivo resto 1", docCNS, "100000000060018", "", ""},
    {"cns definitivo errado", docCNS, "123456789010001", "", "O número do Cartão Nacional do SUS informado é inválido!"},
    {"cns provisorio", docCNS, "700000000000005", "", ""},
    {"cns provisorio errado", docCNS, "700000000000006", "", "O número do Cartão Nacional do SUS informado é inválido!"},
    {"cns comeca com 3", docCNS, "300000000000005", "", "O número do Cartão Nacional do SUS informado é inválido!"},
    {"cns curto", docCNS, "70000000000005", "", "O número do Cartão Nacional do SUS deve ter 15 dígitos"},
};

} // namespace

// The CEP rows sit on the edges of the state ranges: 28999-999 still belongs to RJ and 29000-000
// does not, while 78900-000 falls in a gap and is refused even without a state. DF has two ranges
// with GO between them, so a lookup must not take a state for one unbroken block.
TEST(TZUDaValidador, CasosPorTipo)
{
    // The prefix rows build on the GTIN digit check. 1400000000007 has a correct check digit (1 +
    // 4 x 3 = 13, so 7) and fails only for its prefix 140, whereas 7891000315508 comes back with
    // the plain GTIN message.
    for (const Caso& c : kCasos) {
        // Names the row in a failure report. EXPECT failures don't end the loop, so one run shows
        // all the broken rows.
        SCOPED_TRACE(c.nome);
        // A new validator for each row keeps the message, document and complement of one row from
        // reaching the next.
        TZUDaValidador v;
        v.TipoDocto = c.tipo;
        v.Complemento = QString::fromUtf8(c.complemento);
        v.setDocumento(QString::fromUtf8(c.documento));
        const QString esperado = QString::fromUtf8(c.mensagem);
        // Validar has to run before MsgErro is read, because until then the message only says that
        // Validar was not called. An empty expected message stands for a valid document, so both
        // checks draw on the same field.
        EXPECT_EQ(v.Validar(), esperado.isEmpty());
        EXPECT_EQ(v.MsgErro(), esperado);
    }
}

TEST(TZUDaValidador, AjustarTamanhoCompletaComZeros)
{
    TZUDaValidador v;
    // TipoDocto is not set, so this relies on a new validator checking a CPF.
    v.setDocumento(QStringLiteral("1234567890")); // 01234567890 is a valid CPF
    EXPECT_FALSE(v.Validar());
    EXPECT_EQ(v.MsgErro(), QStringLiteral("CPF deve ter 11 dígitos. (Apenas números)"));
    // The document is not set again after the flag changes, so the padding has to take effect
    // within the next Validar call. With a zero in front, the first nine digits sum to 156, which
    // leaves 2 modulo 11 and gives the digit 9; the second sum is 210, which leaves 1 and gives 0.
    v.AjustarTamanho = true;
    EXPECT_TRUE(v.Validar());
    // DoctoValidado returns the padded number, not the ten digits that were passed in.
    EXPECT_EQ(v.DoctoValidado(), QStringLiteral("01234567890"));

    v.TipoDocto = docCEP;
    // The flag is still on, and the target length follows the kind: seven digits are filled up to
    // the eight of a CEP.
    v.setDocumento(QStringLiteral("1310100"));
    EXPECT_TRUE(v.Validar());
    EXPECT_EQ(v.DoctoValidado(), QStringLiteral("01310100"));
}

TEST(TZUDaValidador, IgnorarChar)
{
    TZUDaValidador v;
    // With no characters to ignore, the dots and the hyphen stay in the text, so 14 characters
    // reach a length check that wants 11.
    v.IgnorarChar = QString();
    v.setDocumento(QStringLiteral("987.654.321-00"));
    EXPECT_FALSE(v.Validar());
    EXPECT_EQ(v.MsgErro(), QStringLiteral("CPF deve ter 11 dígitos. (Apenas números)"));
    // The string is a set of single characters, not a sequence to search for: the blanks and the
    // hyphen below are dropped one by one.
    v.IgnorarChar = QStringLiteral(". -");
    v.setDocumento(QStringLiteral("987 654 321-00"));
    EXPECT_TRUE(v.Validar());
    EXPECT_EQ(v.DoctoValidado(), QStringLiteral("98765432100"));
}

TEST(TZUDaValidador, VazioPermitido)
{
    TZUDaValidador v;
    v.TipoDocto = docCEP;
    v.PermiteVazio = true;
    // A lone blank counts as empty. Without PermiteVazio a CEP like this would be refused with
    // "CEP não pode ser vazio."
    v.setDocumento(QStringLiteral(" "));
    EXPECT_TRUE(v.Validar());
    EXPECT_TRUE(v.MsgErro().isEmpty());
}

TEST(TZUDaValidador, MensagemAteValidarDeNovo)
{
    TZUDaValidador v;
    v.setDocumento(QStringLiteral("111.111.111-11"));
    EXPECT_FALSE(v.Validar());
    // Setting the same text again is not a change, so the result of the last check and its message
    // are kept.
    v.setDocumento(QStringLiteral("111.111.111-11"));
    EXPECT_EQ(v.MsgErro(), QStringLiteral("CPF inválido !"));
    v.setDocumento(QStringLiteral("987.654.321-00"));
    // A different document makes the old message stale. Until Validar runs again, MsgErro gives
    // this notice instead of the verdict on the previous number.
    EXPECT_EQ(v.MsgErro(), QStringLiteral("Função Validar não foi chamada"));
    EXPECT_TRUE(v.Validar());
    EXPECT_TRUE(v.MsgErro().isEmpty());
}

TEST(TZUDaValidador, ExibeDigitoCorreto)
{
    struct Linha {
        TZUDaValTipoDocto tipo;
        const char* documento;
        const char* mensagem;
    };
    // Kinds with two check digits report both, as in 00, 81 and 42. The endings differ from kind
    // to kind, so the texts don't follow one template, and the CNH message stays the same with the
    // flag on. For the PIS, 1204567890 weighted 3, 2, 9 down to 2 sums to 204, which leaves 6
    // modulo 11, and 11 - 6 = 5.
    const Linha linhas[] = {
        {docCPF, "98765432101", "CPF inválido... Dígito calculado: 00"},
        {docCNPJ, "11222333000182", "CNPJ inválido... Digito calculado: 81"},
        {docPIS, "12045678906", "PIS inválido... Dígito calculado: 5"},
        {docNumCheque, "1234561", "Número de Cheque inválido... Dígito correto: 0"},
        {docSuframa, "101000104", "Número SUFRAMA inválido. Dígito calculado: 3"},
        {docGTIN, "7891000315508", "Código GTIN inválido. Dígito calculado: 7"},
        {docRenavam, "00639884963", "RENAVAM inválido... Dígito calculado: 2"},
        {docCAEPF, "12345678901243", "CAEPF inválido... Digito calculado: 42"},
        {docCartaoCredito, "4111111111111112", "Numero do Cartão Inválido... Dígito calculado: 1"},
        {docCNH, "02650306462", "C.N.H. Inválida !!"},
    };
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.documento);
        TZUDaValidador v;
        v.TipoDocto = l.tipo;
        // The flag changes only the wording of the message; the document is refused just the same.
        v.ExibeDigitoCorreto = true;
        v.setDocumento(QString::fromUtf8(l.documento));
        EXPECT_FALSE(v.Validar());
        EXPECT_EQ(v.MsgErro(), QString::fromUtf8(l.mensagem));
    }
}

TEST(TZUDaValidador, EventoEExcecao)
{
    TZUDaValidador v;
    QString recebida;
    // The handler holds a reference to the local string, so it may only be called while that
    // string exists.
    v.OnMsgErro = [&](const QString& m) { recebida = m; };
    v.setDocumento(QStringLiteral("111.111.111-11"));
    EXPECT_FALSE(v.Validar());
    EXPECT_EQ(recebida, QStringLiteral("CPF inválido !"));

    // In this mode the failure leaves Validar as an exception carrying the same text, so the
    // caller gets no return value. The document set above is checked a second time.
    v.RaiseExcept = true;
    try {
        (void)v.Validar();
        // Reached only if Validar returns, which would otherwise let the test pass without a
        // check.
        ADD_FAILURE() << "no exception";
    } catch (const EZUDaException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("CPF inválido !"));
    }

    TZUDaValidador fora;
    // A value that names no known kind. RaiseExcept is left alone on this object, yet Validar
    // throws: an unknown kind is not reported as an ordinary refusal.
    fora.TipoDocto = static_cast<TZUDaValTipoDocto>(42);
    fora.setDocumento(QStringLiteral("123"));
    try {
        (void)fora.Validar();
        ADD_FAILURE() << "no exception";
    } catch (const EZUDaException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Tipo de documento informado inválido!"));
    }
    // Emptiness is tested before the kind, so the same unknown kind now gives a plain false and a
    // message that names no particular document.
    fora.setDocumento(QString());
    EXPECT_FALSE(fora.Validar());
    EXPECT_EQ(fora.MsgErro(), QStringLiteral("Documento não pode ser vazio."));
}

TEST(TZUDaValidador, MultiplicadorAtualDoChamador)
{
    // The CPF check sets only the outer multipliers, so a start the caller chose is kept.
    TZUDaValidador v;
    v.setDocumento(QStringLiteral("98765432100"));
    // Starting at 5, the nine base digits from the right take the weights 5 to 11 and then 2 and
    // 3. The sum is 295, which leaves 9 and gives the digit 2 instead of 0, so a valid CPF is
    // refused.
    v.Modulo().MultiplicadorAtual = 5;
    EXPECT_FALSE(v.Validar());
    // The calculation doesn't reset this value, so the caller has to. Zero lies outside the
    // multiplier range, which makes the weights begin at the initial multiplier again.
    v.Modulo().MultiplicadorAtual = 0;
    EXPECT_TRUE(v.Validar());
}

TEST(FuncoesValidar, Wrappers)
{
    // The wrappers return the message itself, so an empty string means valid; the sense is the
    // reverse of the bool from Validar.
    EXPECT_EQ(ValidarCPF(QStringLiteral("987.654.321-00")), QString());
    EXPECT_EQ(ValidarCNPJ(QString()), QStringLiteral("CNPJ não pode ser vazio."));
    EXPECT_EQ(ValidarGTIN(QStringLiteral("7891000315507")), QString());
    EXPECT_EQ(ValidarUF(QStringLiteral("XX")), QStringLiteral("UF inválido: XX"));
    EXPECT_EQ(ValidarIE(QStringLiteral("110.042.490.114"), QStringLiteral("SP")), QString());
    EXPECT_EQ(ValidarPrefixoGTIN(QStringLiteral("1400000000007")),
              QStringLiteral("Prefixo \"140\" do GTIN \"1400000000007\" informado inválido"));

    EXPECT_EQ(ValidarCNPJouCPF(QStringLiteral("987.654.321-00")), QString());
    EXPECT_EQ(ValidarCNPJouCPF(QStringLiteral("12.ABC.345/01DE-35")), QString());
    // Fourteen characters are judged as a CNPJ, and a failure is reported in the words of that
    // kind.
    EXPECT_EQ(ValidarCNPJouCPF(QStringLiteral("11.222.333/0001-82")), QStringLiteral("CNPJ inválido."));
    EXPECT_EQ(NumeroCNPJouCPFValido(QStringLiteral("11.222.333/0001-81")), QStringLiteral("11222333000181"));
    // An invalid number yields an empty string, so a caller must test for it before using the
    // result.
    EXPECT_EQ(NumeroCNPJouCPFValido(QStringLiteral("11.222.333/0001-82")), QString());

    // access key style: 2 to 9; the RECOPI style runs 1 upwards
    EXPECT_EQ(CalcularDigitoModulo11(QStringLiteral("112223330001"), 2, 9), QStringLiteral("8"));
    // Letters count as their character code minus 48, so A is 17 and E is 21. The weighted sum is
    // 459, which leaves 8 modulo 11, and 11 - 8 = 3.
    EXPECT_EQ(CalcularDigitoModulo11(QStringLiteral("12ABC34501DE"), 2, 9), QStringLiteral("3"));
}

TEST(FuncoesValidar, Emails)
{
    EXPECT_EQ(ValidarEmails(QStringLiteral("fulano@loja.com.br;ciclano@loja.com.br")), QString());
    // The pieces are not trimmed after the split, so the blank stays in front of the second
    // address and makes it invalid.
    EXPECT_EQ(ValidarEmails(QStringLiteral("fulano@loja.com.br; ciclano@loja.com.br")),
              QStringLiteral("e-mail inválido!"));
    // The comma does split here; the list fails because the second address has no dot after the at
    // sign.
    EXPECT_EQ(ValidarEmails(QStringLiteral("fulano@loja.com.br,ciclano@loja")), QStringLiteral("e-mail inválido!"));
    EXPECT_EQ(ValidarEmails(QStringLiteral("fulano@loja.com.br|ciclano@loja.com.br")), QString());
    // ";" wins over ",": the comma stays inside the piece and is refused there
    EXPECT_EQ(ValidarEmails(QStringLiteral("fulano@loja.com.br;a,b@loja.com.br")), QStringLiteral("e-mail inválido!"));
    // Quotation marks around an address are removed before it is checked.
    EXPECT_EQ(ValidarEmails(QStringLiteral("\"fulano@loja.com.br\";ciclano@loja.com.br")), QString());
}

TEST(TZUDaCalcDigito, FormulasEMultiplicadores)
{
    struct Linha {
        const char* nome;
        const char* documento;
        // The weights run from this value to the final one, starting at the rightmost character,
        // and then start over. The initial value may be the larger one, in which case they count
        // down.
        int inicial;
        int final_;
        // The weight for the first character taken. It is used only if it lies within the range: 5
        // in 2 to 9 gives 5 + 6 = 11 for "11", while 12 is passed over and gives 2 + 3 = 5.
        int atual;
        TZUDaCalcDigFormula formula;
        int soma;
        int modulo;
        int digito;
    };
    using enum TZUDaCalcDigFormula;
    // Modulo 10 adds the two figures of each product: 7 x 2 = 14 counts as 1 + 4 = 5, and 10 - 5 =
    // 5. The PIS formula subtracts from 11 in spite of its name: 2 gives 9. A result of 10 or more
    // becomes 0, as for "A", where 17 x 2 = 34 leaves 1. With 3 down to 2, "1111" takes 3 + 2 + 3
    // + 2 = 10.
    const Linha linhas[] = {
        {"padrao 2 a 9", "112223330001", 2, 9, 0, frModulo11, 102, 3, 8},
        {"letra vale codigo menos 48", "A", 2, 9, 0, frModulo11, 34, 1, 0},
        {"modulo 10 soma os dois algarismos", "7", 2, 2, 0, frModulo10, 5, 5, 5},
        {"modulo 10 resto 0", "5555555555", 2, 2, 0, frModulo10, 10, 0, 0},
        {"decrescente", "11", 9, 2, 0, frModulo11, 17, 6, 5},
        {"decrescente volta ao inicial", "1111", 3, 2, 0, frModulo11, 10, 10, 1},
        {"comeca no atual", "11", 2, 9, 5, frModulo11, 11, 0, 0},
        {"atual fora da faixa", "11", 2, 9, 12, frModulo11, 5, 5, 6},
        {"pis onze menos o resto", "1", 2, 2, 0, frModulo10PIS, 2, 2, 9},
        {"pis resto 1", "111111", 2, 2, 0, frModulo10PIS, 12, 1, 0},
    };
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.nome);
        TZUDaCalcDigito c;
        c.MultiplicadorInicial = l.inicial;
        c.MultiplicadorFinal = l.final_;
        c.MultiplicadorAtual = l.atual;
        c.FormulaDigito = l.formula;
        c.Documento = QString::fromLatin1(l.documento);
        c.Calcular();
        EXPECT_EQ(c.SomaDigitos(), l.soma);
        EXPECT_EQ(c.ModuloFinal(), l.modulo);
        EXPECT_EQ(c.DigitoFinal(), l.digito);
        // Calcular must leave its inputs as they were, so that a second run on the same object
        // begins at the same weight.
        EXPECT_EQ(c.MultiplicadorAtual, l.atual);
    }
}
