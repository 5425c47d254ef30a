// Printed forms of documents, telephones and masks.
#include "fiscal/base/TZUDaValidador.h"
#include "fiscal/base/ZUDaFormatacao.h"

#include "fiscal/base/tests/ImprimeQString.h"

#include <gtest/gtest.h>

using namespace kiv::fiscal;

// Each result is computed while the table is being filled, so a formatter that throws ends the
// test before the loop, without the row name that SCOPED_TRACE adds.
TEST(Formatacao, Documentos)
{
    struct Linha {
        const char* nome;
        QString obtido;
        const char* esperado;
    };
    // Short numbers are padded with zeros on the left and long ones lose their tail: "456" becomes
    // 00000000456, and the 13-digit CPF keeps its first 11 digits. A CEP has two rules. Up to five
    // digits are taken as its first part, so "5432" gives 05432 plus 000, while six digits are
    // padded to eight, so "654321" gives 00654-321. FormatarCNPJouCPF chooses by length and
    // returns text of another length, such as "1234-5", as it came.
    const Linha linhas[] = {
        {"cpf curto", FormatarCPF(QStringLiteral("456")), "000.000.004-56"},
        {"cpf", FormatarCPF(QStringLiteral("98765432100")), "987.654.321-00"},
        {"cpf longo corta", FormatarCPF(QStringLiteral("9876543210099")), "987.654.321-00"},
        {"cnpj", FormatarCNPJ(QStringLiteral("11222333000181")), "11.222.333/0001-81"},
        {"cnpj alfanumerico", FormatarCNPJ(QStringLiteral("12ABC34501DE35")), "12.ABC.345/01DE-35"},
        {"cnpj ja mascarado", FormatarCNPJ(QStringLiteral("11.222.333/0001-81")), "11.222.333/0001-81"},
        {"caepf", FormatarCAEPF(QStringLiteral("12345678901242")), "123.456.789/012-42"},
        {"cnpj ou cpf 11", FormatarCNPJouCPF(QStringLiteral("98765432100")), "987.654.321-00"},
        {"cnpj ou cpf 14", FormatarCNPJouCPF(QStringLiteral("11222333000181")), "11.222.333/0001-81"},
        {"cnpj ou cpf outro", FormatarCNPJouCPF(QStringLiteral("1234-5")), "1234-5"},
        {"placa", FormatarPlaca(QStringLiteral(" bra2e19 ")), "BRA-2E19"},
        {"cheque", FormatarCheque(QStringLiteral("1234")), "000123-4"},
        {"pis", FormatarPIS(QStringLiteral("12045678905")), "12.04567.890.5"},
        {"cep 5 digitos", FormatarCEP(QStringLiteral("54321")), "54321-000"},
        {"cep 4 digitos", FormatarCEP(QStringLiteral("5432")), "05432-000"},
        {"cep 6 digitos", FormatarCEP(QStringLiteral("654321")), "00654-321"},
        {"cep mascarado", FormatarCEP(QStringLiteral("01310-100")), "01310-100"},
        {"cep numero zero", FormatarCEPNumero(0), "00000-000"},
        {"cep numero", FormatarCEPNumero(1310100), "01310-100"},
        {"suframa", FormatarSUFRAMA(QStringLiteral(" 1010-00103")), " 1010-00103"},
    };
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.nome);
        EXPECT_EQ(l.obtido, QString::fromUtf8(l.esperado));
    }
}

TEST(Formatacao, InscricaoEstadual)
{
    struct Linha {
        const char* uf;
        const char* ie;
        const char* esperado;
    };
    // The state selects the mask, in either letter case, and for some states the length selects
    // between two: PE has one for 14 digits and one for 9, RN for 10 and 9, TO for 11 and 9. Text
    // that already carries its mask must come back unchanged, so formatting twice is harmless.
    // With an empty state no mask applies and only the punctuation is removed.
    const Linha linhas[] = {
        {"SP", "110042490114", "110.042.490.114"},
        {"SP", "P011004243002", "P-01100424.3/002"},
        {"sp", "110042490114", "110.042.490.114"},
        {"MG", "0623079040081", "062.307.904/0081"},
        {"AC", "0100482300112", "01.004.823/001-12"},
        {"BA", "12345663", "0123456-63"},
        {"PE", "18100100000049", "18.1.001.0000004-9"},
        {"PE", "032141840", "0321418-40"},
        {"RN", "2000400400", "20.0.040.040-0"},
        {"RN", "200400401", "20.040.040-1"},
        {"TO", "29010227836", "29.01.022783-6"},
        {"TO", "290227836", "29.022.783-6"},
        {"RS", "2243658792", "224/3658792"},
        {"SP", "Isento", "Isento"},
        {"TO", "29.01.022783-6", "29.01.022783-6"},
        {"PE", "0321418-40", "0321418-40"},
        {"RN", "20.040.040-1", "20.040.040-1"},
        {"SP", "P-01100424.3/002", "P-01100424.3/002"},
        {"", "12.34", "1234"},
        {"XX", "123", "123"},
    };
    for (const Linha& l : linhas) {
        SCOPED_TRACE(std::string(l.uf) + " " + l.ie);
        EXPECT_EQ(FormatarIE(QString::fromUtf8(l.ie), QString::fromUtf8(l.uf)), QString::fromUtf8(l.esperado));
    }
    // A leading P is not enough to select the mask with the extra letter place: "P1" gets it,
    // while "P" alone still gets the plain twelve-place mask.
    EXPECT_EQ(MascaraIE(QStringLiteral("P1"), QStringLiteral("SP")), QStringLiteral("*-********.*/***"));
    EXPECT_EQ(MascaraIE(QStringLiteral("P"), QStringLiteral("SP")), QStringLiteral("***.***.***.***"));
}

TEST(Formatacao, Mascaras)
{
    // The mask is filled from the left and output stops when the text runs out, so the closing
    // parenthesis is missing here.
    EXPECT_EQ(FormatarMascara(QStringLiteral("12"), QStringLiteral("(**)")), QStringLiteral("(12"));
    EXPECT_EQ(FormatarMascara(QStringLiteral(" 1234567 "), QStringLiteral("**-**")), QStringLiteral("12-34"));
    EXPECT_EQ(FormatarMascara(QString(), QStringLiteral("(**)")), QString());
    // The right-hand variant fills from the last place: a short text gains zeros in front, and a
    // long one loses its first characters, so 123456 keeps 3456.
    EXPECT_EQ(FormatarMascaraDireita(QStringLiteral("123"), QStringLiteral("**-**")), QStringLiteral("01-23"));
    EXPECT_EQ(FormatarMascaraDireita(QStringLiteral("123456"), QStringLiteral("**-**")), QStringLiteral("34-56"));
    EXPECT_EQ(RemoverMascara(QStringLiteral("(11)3333-4444"), QStringLiteral("(**)****-****")),
              QStringLiteral("1133334444"));
    // a character that differs from the mask's literal is kept; text past the mask is dropped
    EXPECT_EQ(RemoverMascara(QStringLiteral("12/34x"), QStringLiteral("**-**")), QStringLiteral("12/34"));
}

TEST(Formatacao, Fone)
{
    struct Linha {
        const char* fone;
        const char* ddd;
        const char* esperado;
    };
    // Zeros before an area code inside the number are dropped, so (011) gives 11, but the separate
    // ddd argument is cut to its first two digits, so "011" gives 01. That argument is used only
    // when the number brings no area code, and a number of zeros alone gives empty text instead of
    // a lone "(11)".
    const Linha linhas[] = {
        {"0800 555 9876", "", "0800-555-9876"},
        {"11 3333 4444", "", "(11)3333-4444"},
        {"98765 4321", "11", "(11)98765-4321"},
        {"98765 4321", "", "98765-4321"},
        {"3333-4444", "", "3333-4444"},
        {"333-4444", "", "0333-4444"},
        {"3333-4444", "011", "(01)3333-4444"},
        {"(011) 3333-4444", "", "(11)3333-4444"},
        {"55 11 3333 4444", "", "+55(11)3333-4444"},
        {"55 11 98765 4321", "", "+55(11)98765-4321"},
        {"55 0011 98765 4321", "", "+55(11)98765-4321"},
        {"000", "11", ""},
        {"", "11", ""},
    };
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.fone);
        EXPECT_EQ(FormatarFone(QString::fromUtf8(l.fone), QString::fromUtf8(l.ddd)), QString::fromUtf8(l.esperado));
    }
}

TEST(Formatacao, PeloValidador)
{
    using enum TZUDaValTipoDocto;
    EXPECT_EQ(FormatarDocumento(docCPF, QStringLiteral("987.654.32100")), QStringLiteral("987.654.321-00"));
    EXPECT_EQ(FormatarDocumento(docCNPJ, QStringLiteral("12.abc.345/01de-35")), QStringLiteral("12.ABC.345/01DE-35"));
    // No state is passed here, so no state mask can be chosen and the result is the bare digits.
    EXPECT_EQ(FormatarDocumento(docInscEst, QStringLiteral("110.042.490.114")), QStringLiteral("110042490114"));
    EXPECT_EQ(FormatarDocumento(docPlacaMercosul, QStringLiteral("bra2e19")), QStringLiteral("BRA-2E19"));
    EXPECT_EQ(FormatarDocumento(docGTIN, QStringLiteral("7891000315507")), QStringLiteral("7891000315507"));

    TZUDaValidador v;
    v.TipoDocto = docInscEst;
    // The validator object takes the state from Complemento, which is what lets the same document
    // type come out with the MG mask.
    v.Complemento = QStringLiteral("MG");
    v.setDocumento(QStringLiteral("0623079040081"));
    EXPECT_EQ(v.Formatar(), QStringLiteral("062.307.904/0081"));
}
