#include "platform/text/Json.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using kiv::platform::jsonText;

// Each member of one reply, as the peer wrote it, and the text it reads as.
TEST(Json, EachTypeReadsAsText)
{
    const QJsonObject o = QJsonDocument::fromJson(R"({
        "texto": " 0042 ", "inteiro": 42, "negativo": -2, "zero": 0, "fracao": 12.5, "pequeno": 0.00001,
        "dezessete": 0.30000000000000004, "grande": 202400000000000, "enorme": 1e20, "menosEnorme": -1e300,
        "sim": true, "nao": false, "nulo": null, "objeto": {"a": 1}, "lista": [1, "b"]
    })").object();
    const struct {
        const char* chave;
        const char* texto;
    } casos[] = {
        {"texto", " 0042 "},                 // as it came: blanks and zeros are the peer's
        {"inteiro", "42"},
        {"negativo", "-2"},
        {"zero", "0"},
        {"fracao", "12.5"},
        {"pequeno", "1e-05"},
        {"dezessete", "0.30000000000000004"}, // every digit the peer sent
        {"grande", "202400000000000"},        // a note's number, never "2.024e+14"
        {"enorme", "1e+20"},                  // beyond a 64-bit integer: no undefined cast
        {"menosEnorme", "-1e+300"},
        {"sim", "true"},
        {"nao", "false"},
        {"nulo", ""},
        {"ausente", ""},
        {"objeto", "{\"a\":1}"},
        {"lista", "[1,\"b\"]"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(jsonText(o, c.chave), QString::fromLatin1(c.texto)) << c.chave;
}
