// The fiscal classifications' rules without a window or a database.
#include "registers/ClassificacaoFiscal.h"

#include <gtest/gtest.h>

using namespace kiv::registers;

namespace {

TEST(DecodificaUtf8, DesfazOsBytesLidosComoCaracteres)
{
    struct Caso {
        const char16_t* entrada;
        const char16_t* saida;
    };
    const Caso casos[] = {
        {u"A\u00C3\u2021\u00C3\u0161CAR", u"A\u00C7\u00DACAR"},   // "AÇÚCAR", Ç and Ú through the 0x80s
        {u"FEIJ\u00C3\u0192O", u"FEIJ\u00C3O"},                   // "FEIJÃO"
        {u"M\u00C1QUINAS", u"M\u00C1QUINAS"},                     // already text: no UTF-8 sequence
        {u"\u00C3", u"\u00C3"},                                     // a lone lead byte stays
        {u"BEBIDAS", u"BEBIDAS"},
        {u"\u201CA\u201D", u"\u201CA\u201D"},                       // only continuation bytes
        {u"", u""},
    };
    for (const Caso& c : casos) {
        const QString entrada = QString::fromUtf16(c.entrada);
        SCOPED_TRACE(entrada.toStdString());
        EXPECT_EQ(decodificaUtf8(entrada), QString::fromUtf16(c.saida));
    }
}

} // namespace
