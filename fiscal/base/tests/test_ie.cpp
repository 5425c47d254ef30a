// State registration rules, one row per form of each UF's registration.
#include "fiscal/base/TZUDaValidador.h"

#include "fiscal/base/tests/ImprimeQString.h"

#include <gtest/gtest.h>

using namespace kiv::fiscal;

namespace {

// `uf` and `ie` reach ValidarIE just as written here, so the rows with dots, hyphens, blanks or a
// lower-case state also check the clean-up that comes before the state's rule. `nota` takes part
// in no check and shows up only in the trace of a failing row.
struct CasoIE {
    const char* uf;
    const char* ie;
    const char* nota;
};

// Registrations whose check digits follow each state's published routine.
const CasoIE kValidas[] = {
    {"AC", "01.004.823/001-12", "13 digitos, dois verificadores"},
    {"AC", "010048235", "9 digitos"},
    {"AL", "240000048", ""},
    {"AP", "030123459", "faixa inicial, soma 5"},
    {"AP", "030000020", "faixa inicial, digito 11 vira 0"},
    {"AP", "030170071", "faixa do meio, digito 11 vira 1"},
    {"AP", "030190240", "a partir de 030190230 sem parcela"},
    {"AM", "04.210.018-6", ""},
    {"BA", "100000306", "9 digitos modulo 10"},
    {"BA", "12345663", "8 digitos ganha zero a esquerda"},
    {"BA", "060000032", "segundo caractere 6: modulo 11"},
    {"BA", "170000059", "segundo caractere 7: modulo 11"},
    {"CE", "06000001-5", ""},
    {"DF", "07300001001-09", ""},
    {"ES", "082351007", ""},
    {"GO", "10.987.654-7", ""},
    {"GO", "101031051", "faixa em que o digito 10 vira 1"},
    {"GO", "150000006", "prefixo 15"},
    {"MA", "120000385", ""},
    {"MT", "0013000001-9", "11 digitos"},
    {"MT", "130000019", "9 digitos ganham dois zeros"},
    {"MS", "283115947", ""},
    {"MS", "500000000", ""},
    {"MG", "062.307.904/0081", ""},
    {"MG", "0623079040405", "primeiro digito 10 vira 0"},
    {"PA", "15-999999-5", ""},
    {"PA", "750000007", ""},
    {"PB", "160000017", ""},
    {"PB", "06000001-5", "exemplo do estado, sem prefixo fixo"},
    {"PR", "123.45678-50", ""},
    {"PE", "0321418-40", "9 digitos"},
    {"PE", "18.1.001.0000004-9", "14 digitos"},
    {"PE", "18100100000031", "14 digitos, digito 11 vira 1"},
    {"PI", "193016567", ""},
    {"PI", "01234567-9", "sem prefixo fixo"},
    {"RJ", "99.999.99-3", ""},
    {"RN", "20.040.040-1", "9 digitos"},
    {"RN", "20.0.040.040-0", "10 digitos"},
    {"RN", "2004004002", "10 digitos"},
    {"RS", "224/3658792", ""},
    {"RO", "101.62521-3", "9 digitos"},
    {"RO", "101625281", "9 digitos, digito 11 vira 1"},
    {"RO", "0000000062521-3", "14 digitos"},
    {"RR", "24006628-1", "modulo 9"},
    {"RR", "240000010", "modulo 9"},
    {"SC", "251.040.852", ""},
    {"SE", "27123456-3", ""},
    {"SP", "110.042.490.114", "12 digitos, resto 10 vira 0"},
    {"SP", "P-01100424.3/002", "produtor rural"},
    {"TO", "29.01.022783-6", "11 digitos"},
    {"TO", "29.02.022783-6", "11 digitos, tipo 02"},
    {"TO", "29.03.022783-6", "11 digitos, tipo 03"},
    {"TO", "29.99.022783-6", "11 digitos, tipo 99"},
    {"TO", "290227836", "9 digitos"},
    {"sp", "110.042.490.114", "uf em minusculas"},
    {" Sp ", "110.042.490.114", "uf com brancos"},
};

// `mensagem` is the whole text ValidarIE must return, compared character for character: the blank
// that ends "deveria ser 0-9 " belongs to it. `nome` is just the label in the trace.
struct CasoErro {
    const char* nome;
    const char* uf;
    const char* ie;
    const char* mensagem;
};

// Several rows fix which complaint wins. A lone "1" is refused for its characters, not its length.
// GO 123456789 has a right check digit and gets the prefix message, while 123456780 breaks both
// rules and gets the check digit message, so the digit is reported ahead of the prefix. AC with 10
// digits is told 13, although a form of 9 is accepted too. In TO the fourth digit depends on the
// third: after 0 it may be 1, 2 or 3, after 9 just 9.
const CasoErro kErros[] = {
    {"uf vazia", "", "110042490114", "Informe a UF no campo Complemento"},
    {"uf desconhecida", "XX", "110042490114", "UF inválido: XX"},
    {"uf minuscula desconhecida", " xx", "110042490114", "UF inválido: XX"},
    {"uf minuscula no prefixo", "mg", "P011004243002", "Insc.Estadual inválida para MG Dígito 1 deveria ser 0-9 "},
    {"letra no meio", "SP", "1100424A0114", "Caracteres inválidos na Inscrição Estadual"},
    {"letra inicial que nao e P", "SP", "X10042490114", "Caracteres inválidos na Inscrição Estadual"},
    {"um caractere so", "SP", "1", "Caracteres inválidos na Inscrição Estadual"},
    {"P fora de SP", "MG", "P011004243002", "Insc.Estadual inválida para MG Dígito 1 deveria ser 0-9 "},
    {"AC com 10", "AC", "0100482300",
     "Insc.Estadual inválida para AC Tamanho inválido: Esperado 13 caracteres, mas foram digitados somente 10 caracteres."},
    {"EX sem regra", "EX", "110042490114",
     "Insc.Estadual inválida para EX Tamanho inválido: Esperado 0 caracteres, mas foram digitados somente 12 caracteres."},
    {"CE curto", "CE", "60000015",
     "Insc.Estadual inválida para CE Tamanho inválido: Esperado 9 caracteres, mas foram digitados somente 8 caracteres."},
    {"segunda posicao", "AL", "250000048", "Insc.Estadual inválida para AL Dígito 2 deveria ser 4 "},
    {"terceira posicao", "TO", "29510227836", "Insc.Estadual inválida para TO Dígito 3 deveria ser 0,9 "},
    {"TO tipo 09", "TO", "29090227836", "Insc.Estadual inválida para TO Dígito 4 deveria ser 1,2,3 "},
    {"TO tipo 91", "TO", "29910227836", "Insc.Estadual inválida para TO Dígito 4 deveria ser 9 "},
    {"TO tipo 00", "TO", "29000227836", "Insc.Estadual inválida para TO Dígito 4 deveria ser 1,2,3 "},
    {"primeira posicao lista", "RJ", "29999993", "Insc.Estadual inválida para RJ Dígito 1 deveria ser 1,7,8,9 "},
    {"primeira posicao faixa", "RO", "001625213", "Insc.Estadual inválida para RO Dígito 1 deveria ser 1-9 "},
    {"SP primeiro digito", "SP", "110042491114", "Insc.Estadual inválida para SP Dígito verificador inválido."},
    {"SP segundo digito", "SP", "110042490115", "Insc.Estadual inválida para SP Dígito verificador inválido."},
    {"SP rural digito", "SP", "P011004244002", "Insc.Estadual inválida para SP Dígito verificador inválido."},
    {"BA digito", "BA", "100000307", "Insc.Estadual inválida para BA Dígito verificador inválido."},
    {"MG digito", "MG", "0623079040082", "Insc.Estadual inválida para MG Dígito verificador inválido."},
    {"RR digito", "RR", "240066282", "Insc.Estadual inválida para RR Dígito verificador inválido."},
    {"GO prefixo", "GO", "123456789", "Insc.Estadual inválida para GO Prefixo IE Inválido 10 ou 11 / 20 a 29"},
    {"GO prefixo e digito", "GO", "123456780", "Insc.Estadual inválida para GO Dígito verificador inválido."},
    {"vazia", "SP", "", "Inscrição Estadual não pode ser vazio."},
};

} // namespace

// The number as given must pass, and the same number with another last digit must fail. Without
// the second half, a rule that accepted anything of the right length would go unnoticed.
TEST(InscricaoEstadual, ValidasPorUF)
{
    for (const CasoIE& c : kValidas) {
        SCOPED_TRACE(std::string(c.uf) + " " + c.ie + " " + c.nota);
        const QString ie = QString::fromUtf8(c.ie);
        // Success is an empty text. QString() is null, but Qt compares null and empty strings as
        // equal, so either one counts as acceptance.
        EXPECT_EQ(ValidarIE(ie, QString::fromUtf8(c.uf)), QString());
        // the last character is a check digit everywhere but in the rural form
        if (!ie.startsWith(u'P')) {
            // In P-01100424.3/002 the check digit is the 3 before the slash, so changing the last
            // character would prove nothing there. The row "SP rural digito" of kErros covers that
            // form by turning the 3 into a 4.
            QString outra = ie;
            // Adds one and wraps 9 to 0: 240000048 becomes 240000049, and 0013000001-9 ends in 0.
            // Rows outside the rural form should end in a digit, because digitValue() gives -1 for
            // other characters and the sum would then put a 0 in their place.
            outra.back() = QChar(u'0' + (outra.back().digitValue() + 1) % 10);
            EXPECT_NE(ValidarIE(outra, QString::fromUtf8(c.uf)), QString()) << outra.toStdString();
        }
    }
}

TEST(InscricaoEstadual, Recusas)
{
    for (const CasoErro& c : kErros) {
        SCOPED_TRACE(c.nome);
        // Decoded as UTF-8 on both sides because the expected messages carry accents, which
        // Latin-1 would split into two characters each.
        EXPECT_EQ(ValidarIE(QString::fromUtf8(c.ie), QString::fromUtf8(c.uf)), QString::fromUtf8(c.mensagem));
    }
}

TEST(InscricaoEstadual, Isento)
{
    // The empty state and XX are refused in kErros when they come with a number. Passing here
    // shows that the exemption is answered before the state is looked up.
    for (const char* uf : {"SP", "", "XX"}) {
        SCOPED_TRACE(uf);
        EXPECT_EQ(ValidarIE(QStringLiteral("isento"), QString::fromLatin1(uf)), QString());
        EXPECT_EQ(ValidarIE(QStringLiteral(" Isento "), QString::fromLatin1(uf)), QString());
    }
}

TEST(InscricaoEstadual, DocumentoAjustado)
{
    TZUDaValidador v;
    v.TipoDocto = TZUDaValTipoDocto::docInscEst;
    v.Complemento = QStringLiteral("BA");
    // The hyphen goes, and the eight digits left gain a leading zero to make the nine of
    // 012345663. AjustarTamanho is still untouched at this point, so BA does not depend on the
    // test switching it on.
    v.setDocumento(QStringLiteral("123456-63"));
    EXPECT_TRUE(v.Validar());
    EXPECT_EQ(v.DoctoValidado(), QStringLiteral("012345663"));

    v.Complemento = QStringLiteral("CE");
    // 60000015 has eight digits where CE wants nine, and that is an error until AjustarTamanho is
    // set.
    v.setDocumento(QStringLiteral("6000001-5"));
    EXPECT_FALSE(v.Validar());
    v.AjustarTamanho = true;
    // The document is not set again. Validar starts over from the stored text with the new option,
    // and the refusal before it leaves nothing behind that stops it.
    EXPECT_TRUE(v.Validar());
    EXPECT_EQ(v.DoctoValidado(), QStringLiteral("060000015"));
}

TEST(InscricaoEstadual, DigitoCalculado)
{
    TZUDaValidador v;
    v.TipoDocto = TZUDaValTipoDocto::docInscEst;
    v.Complemento = QStringLiteral("SP");
    // Changes the end of the message: the usual text closes with "inválido.", and with this option
    // it goes on to name the digit that was worked out.
    v.ExibeDigitoCorreto = true;
    v.setDocumento(QStringLiteral("110042490115"));
    EXPECT_FALSE(v.Validar());
    EXPECT_EQ(v.MsgErro(), QStringLiteral("Insc.Estadual inválida para SP Dígito verificador inválido... Calculado: 4"));
    // In 110042490115 the ninth digit, 0, is right and the twelfth is off. The valid number in
    // kValidas has 4 in that place.
    EXPECT_EQ(v.DigitoCalculado(), QStringLiteral("4"));

    // a wrong first digit stops before the second
    v.setDocumento(QStringLiteral("110042491114"));
    EXPECT_FALSE(v.Validar());
    // The ninth digit is 1 where the valid number has 0. Getting "0" also shows that the 4 left by
    // the run above was replaced.
    EXPECT_EQ(v.DigitoCalculado(), QStringLiteral("0"));
}
