#pragma once

// What a CNAB 240 batch holds, counted from the lines written: the trailers write these
// counts, never a bank writer's own tally. And the parts of the remittance segments the banks
// lay out alike.

#include "CamposCnab_p.h"
#include "CnabRecord.h"
#include "TextoCnab_p.h"
#include "TZUDaTitulo.h"
#include "platform/decimal/Decimal.h"

#include <QStringList>

#include <array>
#include <string_view>

namespace kiv::finance::boleto::cnab240 {

struct ResumoLote {
    int registrosLote = 0;    // batch header, detail segments and batch trailer
    int registrosArquivo = 0; // the same and the file header and trailer
    int titulos = 0;          // segments P
    platform::Decimal total;  // the face values of the segments P (positions 86-100)
};

// The lines so far: file header, batch header and every detail segment. With a filter, the
// titles and total count only the segments P it accepts (a bank's count by wallet or kind).
template <typename Filtro>
inline ResumoLote resumirLote(const QStringList& linhas, Filtro aceita)
{
    ResumoLote r;
    const int detalhes = std::max<int>(int(linhas.size()) - 2, 0);
    r.registrosLote = detalhes + 2;
    r.registrosArquivo = detalhes + 4;
    for (const QString& l : linhas) {
        if (l.size() < 100 || l.at(7) != u'3' || l.at(13) != u'P' || !aceita(l))
            continue;
        ++r.titulos;
        bool ok = false;
        const qlonglong centavos = l.mid(85, 15).toLongLong(&ok);
        if (ok)
            r.total = r.total + platform::Decimal(centavos) / platform::Decimal(100);
    }
    return r;
}

inline ResumoLote resumirLote(const QStringList& linhas)
{
    return resumirLote(linhas, [](const QString&) { return true; });
}

// The file trailer of one batch: bank and "99999" (`inicio`, eight digits), the batch count 1,
// the record count and no accounts.
constexpr std::array<CnabField, 6> trailerArquivo(std::string_view inicio)
{
    return {{
        CnabField{1, 8, CnabFill::NumericConst, inicio},
        CnabField{9, 9, CnabFill::AlphaConst, ""},
        CnabField{18, 6, CnabFill::NumericConst, "000001"},
        CnabField{24, 6, CnabFill::Numeric, "Registros"},
        CnabField{30, 6, CnabFill::NumericConst, "000000"},
        CnabField{36, 205, CnabFill::AlphaConst, ""},
    }};
}

// 1-17 of a detail segment: bank, batch 0001, record 3, the segment's number and letter, and the
// movement code under the name `movimento`. A macro, so that a segment's table stays one literal.
#define KIV_CNAB240_INICIO_SEGMENTO(letra, movimento)                                                                  \
    CnabField{1, 3, CnabFill::Numeric, "Banco"}, CnabField{4, 4, CnabFill::NumericConst, "0001"},                      \
        CnabField{8, 1, CnabFill::NumericConst, "3"}, CnabField{9, 5, CnabFill::Numeric, "Sequencial"},                \
        CnabField{14, 1, CnabFill::AlphaConst, letra}, CnabField{15, 1, CnabFill::AlphaConst, ""},                     \
        CnabField{16, 2, CnabFill::Numeric, movimento}

// The payer of a segment Q where FEBRABAN places it, 18 to 153, and its guarantor, 154 to 209;
// `texto` is the fill the bank writes their names and address in.
constexpr std::array<CnabField, 8> sacadoSegmentoQ(CnabFill texto = CnabFill::Alpha)
{
    return {{
        CnabField{18, 1, CnabFill::Numeric, "TipoSacado"},
        CnabField{19, 15, CnabFill::ZeroText, "CNPJCPF"},
        CnabField{34, 40, texto, "Nome"},
        CnabField{74, 40, texto, "Endereco"},
        CnabField{114, 15, texto, "Bairro"},
        CnabField{129, 8, CnabFill::Numeric, "CEP"},
        CnabField{137, 15, texto, "Cidade"},
        CnabField{152, 2, texto, "UF"},
    }};
}
constexpr std::array<CnabField, 3> avalistaSegmentoQ(CnabFill texto = CnabFill::Alpha)
{
    return {{
        CnabField{154, 1, CnabFill::Numeric, "TipoAvalista"},
        CnabField{155, 15, CnabFill::ZeroText, "CNPJCPFAvalista"},
        CnabField{170, 40, texto, "NomeAvalista"},
    }};
}

// 154-240 of a segment Q that carries no guarantor.
inline constexpr std::array kSemAvalistaSegmentoQ{
    CnabField{154, 16, CnabFill::NumericConst, "0000000000000000"},
    CnabField{170, 40, CnabFill::AlphaConst, ""},
    CnabField{210, 3, CnabFill::NumericConst, "000"},
    CnabField{213, 28, CnabFill::AlphaConst, ""},
};

// The payer's values of a segment Q as most banks write them: "2" for a company and "1"
// otherwise, the address as street, number and complement, the CEP's digits; with `mais`, the
// segment's other values.
inline CnabValues valoresSacadoQ(const TZUDaSacado& s, CnabValues mais = {})
{
    mais.insert({
        {QStringLiteral("TipoSacado"), s.Pessoa == TZUDaPessoa::pJuridica ? QStringLiteral("2") : QStringLiteral("1")},
        {QStringLiteral("CNPJCPF"), cnab::letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("Nome"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento},
        {QStringLiteral("Bairro"), s.Bairro},
        {QStringLiteral("CEP"), cnab::digitosDe(s.CEP)},
        {QStringLiteral("Cidade"), s.Cidade},
        {QStringLiteral("UF"), s.UF},
    });
    return mais;
}

// The guarantor's: "0" without a name, then "2" for a company and "1" otherwise.
inline CnabValues valoresAvalistaQ(const TZUDaSacadoAvalista& g, CnabValues mais = {})
{
    mais.insert({
        {QStringLiteral("TipoAvalista"), g.NomeAvalista.isEmpty()               ? QStringLiteral("0")
                                         : g.Pessoa == TZUDaPessoa::pJuridica ? QStringLiteral("2")
                                                                              : QStringLiteral("1")},
        {QStringLiteral("CNPJCPFAvalista"), cnab::letrasEDigitos(g.CNPJCPF)},
        {QStringLiteral("NomeAvalista"), g.NomeAvalista},
    });
    return mais;
}

} // namespace kiv::finance::boleto::cnab240
