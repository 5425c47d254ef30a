#pragma once

// What a CNAB 240 batch holds, counted from the lines written: the trailers write these
// counts, never a bank writer's own tally. And the parts of the remittance segments the banks
// lay out alike.

#include "CamposCnab_p.h"
#include "CnabRecord.h"
#include "TextoCnab_p.h"
#include "TZUDaCedente.h"
#include "TZUDaTitulo.h"
#include "platform/decimal/Decimal.h"

#include <QDateTime>
#include <QStringList>

#include <array>
#include <span>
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

// The standard tables below are what a bank lays its own fields over (cnab::sobrepor): each
// bank's file then names only the positions, fills and constants where it parts from them.

// File header: the beneficiary's registration at 18-32, agreement, branch and account at
// 33-72, its name, the bank's name (`nomeBanco`), date, time, number, version and density.
constexpr std::array<CnabField, 22> headerArquivo(std::string_view nomeBanco)
{
    return {{
        CnabField{1, 3, CnabFill::Numeric, "Banco"},
        CnabField{4, 4, CnabFill::NumericConst, "0000"},
        CnabField{8, 1, CnabFill::NumericConst, "0"},
        CnabField{9, 9, CnabFill::AlphaConst, ""},
        CnabField{18, 1, CnabFill::Numeric, "TipoInscricao"},
        CnabField{19, 14, CnabFill::ZeroText, "CNPJCPF"},
        CnabField{33, 20, CnabFill::Alpha, "Convenio"},
        CnabField{53, 5, CnabFill::Numeric, "Agencia"},
        CnabField{58, 1, CnabFill::Alpha, "AgenciaDigito"},
        CnabField{59, 12, CnabFill::Numeric, "Conta"},
        CnabField{71, 1, CnabFill::Alpha, "ContaDigito"},
        CnabField{72, 1, CnabFill::Alpha, "DigitoAgenciaConta"},
        CnabField{73, 30, CnabFill::Alpha, "Nome"},
        CnabField{103, 30, CnabFill::AlphaConst, nomeBanco},
        CnabField{133, 10, CnabFill::AlphaConst, ""},
        CnabField{143, 1, CnabFill::NumericConst, "1"},
        CnabField{144, 8, CnabFill::Numeric, "Data"},
        CnabField{152, 6, CnabFill::Numeric, "Hora"},
        CnabField{158, 6, CnabFill::Numeric, "NumeroRemessa"},
        CnabField{164, 3, CnabFill::Numeric, "Versao"},
        CnabField{167, 5, CnabFill::NumericConst, "00000"},
        CnabField{172, 69, CnabFill::AlphaConst, ""},
    }};
}

// 172-240 of a file header that says whether it is a test ("Literal", see literalRemessa).
inline constexpr std::array kLiteralHeaderArquivo{
    CnabField{172, 20, CnabFill::AlphaConst, ""},
    CnabField{192, 20, CnabFill::Alpha, "Literal"},
    CnabField{212, 29, CnabFill::AlphaConst, ""},
};

inline QString literalRemessa(bool homologacao)
{
    return homologacao ? QStringLiteral("REMESSA-TESTE") : QStringLiteral("REMESSA-PRODUCAO");
}

// Batch header of a collection batch ("R", operation "01"), the same blocks one position on.
inline constexpr std::array kHeaderLote{
    CnabField{1, 3, CnabFill::Numeric, "Banco"},
    CnabField{4, 4, CnabFill::NumericConst, "0001"},
    CnabField{8, 1, CnabFill::NumericConst, "1"},
    CnabField{9, 1, CnabFill::AlphaConst, "R"},
    CnabField{10, 2, CnabFill::NumericConst, "01"},
    CnabField{12, 2, CnabFill::AlphaConst, ""},
    CnabField{14, 3, CnabFill::Numeric, "Versao"},
    CnabField{17, 1, CnabFill::AlphaConst, ""},
    CnabField{18, 1, CnabFill::Numeric, "TipoInscricao"},
    CnabField{19, 15, CnabFill::ZeroText, "CNPJCPF"},
    CnabField{34, 20, CnabFill::Alpha, "Convenio"},
    CnabField{54, 5, CnabFill::Numeric, "Agencia"},
    CnabField{59, 1, CnabFill::Alpha, "AgenciaDigito"},
    CnabField{60, 12, CnabFill::Numeric, "Conta"},
    CnabField{72, 1, CnabFill::Alpha, "ContaDigito"},
    CnabField{73, 1, CnabFill::Alpha, "DigitoAgenciaConta"},
    CnabField{74, 30, CnabFill::Alpha, "Nome"},
    CnabField{104, 80, CnabFill::AlphaConst, ""},
    CnabField{184, 8, CnabFill::Numeric, "NumeroRemessa"},
    CnabField{192, 8, CnabFill::Numeric, "Data"},
    CnabField{200, 8, CnabFill::NumericConst, "00000000"},
    CnabField{208, 33, CnabFill::AlphaConst, ""},
};

// What both headers of every bank take alike; a bank inserts what it writes otherwise.
inline CnabValues valoresCabecalho(int banco, const TZUDaCedente& c, const QDateTime& agora, int numeroRemessa)
{
    return {
        {QStringLiteral("Banco"), QString::number(banco)},
        {QStringLiteral("TipoInscricao"), c.TipoInscricao == TZUDaPessoa::pFisica ? QStringLiteral("1") : QStringLiteral("2")},
        {QStringLiteral("CNPJCPF"), cnab::letrasEDigitos(c.CNPJCPF())},
        {QStringLiteral("Nome"), c.Nome},
        {QStringLiteral("Data"), cnab::ddmmaaaa(agora.date())},
        {QStringLiteral("Hora"), agora.time().toString(QStringLiteral("HHmmss"))},
        {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
    };
}

// A bank's file and batch headers, "header de arquivo 240 <banco>" and "header de lote 240 <banco>",
// each written from the common values and its own.
class Cabecalhos {
public:
    Cabecalhos(const QString& banco, std::span<const CnabField> arquivo, std::span<const CnabField> lote)
        : m_arquivo(QStringLiteral("header de arquivo 240 ") + banco, arquivo, 240),
          m_lote(QStringLiteral("header de lote 240 ") + banco, lote, 240)
    {
    }

    [[nodiscard]] QString escrever(const CnabValues& comuns, const CnabValues& doArquivo = {}, const CnabValues& doLote = {}) const
    {
        CnabValues a = comuns;
        a.insert(doArquivo);
        CnabValues l = comuns;
        l.insert(doLote);
        return m_arquivo.write(a) + QStringLiteral("\r\n") + m_lote.write(l);
    }

private:
    CnabRecord m_arquivo;
    CnabRecord m_lote;
};

// Segment P: the beneficiary's account, the title's number and kind, due date and face value,
// interest, discount, IOF, rebate, the payer's own number, protest and write-off, currency.
inline constexpr std::array kSegmentoP{
    KIV_CNAB240_INICIO_SEGMENTO("P", "Movimento"),
    CnabField{18, 5, CnabFill::Numeric, "Agencia"},
    CnabField{23, 1, CnabFill::Alpha, "AgenciaDigito"},
    CnabField{24, 12, CnabFill::Numeric, "Conta"},
    CnabField{36, 1, CnabFill::Alpha, "ContaDigito"},
    CnabField{37, 1, CnabFill::Alpha, "DigitoAgenciaConta"},
    CnabField{38, 20, CnabFill::Alpha, "NossoNumero"},
    CnabField{58, 1, CnabFill::Numeric, "Carteira"},
    CnabField{59, 1, CnabFill::Numeric, "Cadastramento"},
    CnabField{60, 1, CnabFill::Numeric, "TipoDocumento"},
    CnabField{61, 1, CnabFill::Numeric, "Emissao"},
    CnabField{62, 1, CnabFill::Numeric, "Distribuicao"},
    CnabField{63, 15, CnabFill::Alpha, "NumeroDocumento"},
    CnabField{78, 8, CnabFill::Numeric, "Vencimento"},
    CnabField{86, 15, CnabFill::Numeric, "Valor"},
    CnabField{101, 5, CnabFill::NumericConst, "00000"},
    CnabField{106, 1, CnabFill::AlphaConst, ""},
    CnabField{107, 2, CnabFill::Alpha, "Especie"},
    CnabField{109, 1, CnabFill::Alpha, "Aceite"},
    CnabField{110, 8, CnabFill::Numeric, "DataDocumento"},
    CnabField{118, 1, CnabFill::Numeric, "CodigoJuros"},
    CnabField{119, 8, CnabFill::Numeric, "DataJuros"},
    CnabField{127, 15, CnabFill::Numeric, "Juros"},
    CnabField{142, 1, CnabFill::Numeric, "CodigoDesconto"},
    CnabField{143, 8, CnabFill::Numeric, "DataDesconto"},
    CnabField{151, 15, CnabFill::Numeric, "Desconto"},
    CnabField{166, 15, CnabFill::Numeric, "IOF"},
    CnabField{181, 15, CnabFill::Numeric, "Abatimento"},
    CnabField{196, 25, CnabFill::Alpha, "SeuNumero"},
    CnabField{221, 1, CnabFill::Numeric, "CodigoProtesto"},
    CnabField{222, 2, CnabFill::Numeric, "DiasProtesto"},
    CnabField{224, 1, CnabFill::Numeric, "CodigoBaixa"},
    CnabField{225, 3, CnabFill::Numeric, "DiasBaixa"},
    CnabField{228, 2, CnabFill::NumericConst, "09"},
    CnabField{230, 10, CnabFill::NumericConst, "0000000000"},
    CnabField{240, 1, CnabFill::AlphaConst, ""},
};

// The values of a segment P every bank takes alike; `mais` holds the rest.
inline CnabValues valoresTituloP(const TZUDaTitulo& t, CnabValues mais)
{
    mais.insert({
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), cnab::ddmmaaaa(t.Vencimento())},
        {QStringLiteral("Valor"), cnab::centavos(t.ValorDocumento())},
        {QStringLiteral("Aceite"), t.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N")},
        {QStringLiteral("DataDocumento"), cnab::ddmmaaaa(t.DataDocumento)},
        {QStringLiteral("IOF"), cnab::centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), cnab::centavos(t.ValorAbatimento)},
    });
    return mais;
}

// The movement codes of a remittance as SICOB and Banco da Amazônia give them; "01", an entry,
// for any other instruction.
inline QString movimento(TZUDaTipoOcorrencia tipo)
{
    using O = TZUDaTipoOcorrencia;
    switch (tipo) {
    case O::toRemessaBaixar: return QStringLiteral("02");
    case O::toRemessaConcederAbatimento: return QStringLiteral("04");
    case O::toRemessaCancelarAbatimento: return QStringLiteral("05");
    case O::toRemessaConcederDesconto: return QStringLiteral("07");
    case O::toRemessaCancelarDesconto: return QStringLiteral("08");
    case O::toRemessaAlterarVencimento: return QStringLiteral("06");
    case O::toRemessaProtestar: return QStringLiteral("09");
    case O::toRemessaCancelarInstrucaoProtesto: return QStringLiteral("10");
    case O::toRemessaDispensarJuros: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

// The values of 1-17 of a detail segment (KIV_CNAB240_INICIO_SEGMENTO).
inline CnabValues inicioSegmento(int banco, int sequencial, const QString& movimento)
{
    return {{QStringLiteral("Banco"), QString::number(banco)},
            {QStringLiteral("Sequencial"), QString::number(sequencial)},
            {QStringLiteral("Movimento"), movimento}};
}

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

// Segment Q: the payer and the guarantor where FEBRABAN places them, no correspondent bank.
inline constexpr auto kSegmentoQ = cnab::juntarCampos(std::array{KIV_CNAB240_INICIO_SEGMENTO("Q", "Movimento")},
                                                      sacadoSegmentoQ(), avalistaSegmentoQ(),
                                                      std::array{
                                                          CnabField{210, 3, CnabFill::NumericConst, "000"},
                                                          CnabField{213, 28, CnabFill::AlphaConst, ""},
                                                      });

// Segment R: the fine and a message of 80; no second discount or debit account.
inline constexpr std::array kSegmentoR{
    KIV_CNAB240_INICIO_SEGMENTO("R", "Movimento"),
    CnabField{18, 48, CnabFill::NumericConst, "000000000000000000000000000000000000000000000000"},
    CnabField{66, 1, CnabFill::Numeric, "CodigoMulta"},
    CnabField{67, 8, CnabFill::Numeric, "DataMulta"},
    CnabField{75, 15, CnabFill::Numeric, "Multa"},
    CnabField{90, 10, CnabFill::AlphaConst, ""},
    CnabField{100, 80, CnabFill::Alpha, "Mensagem"},
    CnabField{180, 20, CnabFill::AlphaConst, ""},
    CnabField{200, 16, CnabFill::NumericConst, "0000000000000000"},
    CnabField{216, 1, CnabFill::AlphaConst, ""},
    CnabField{217, 12, CnabFill::NumericConst, "000000000000"},
    CnabField{229, 2, CnabFill::AlphaConst, ""},
    CnabField{231, 1, CnabFill::NumericConst, "0"},
    CnabField{232, 9, CnabFill::AlphaConst, ""},
};

// 18-41 of a segment R that carries a second discount.
inline constexpr std::array kDesconto2SegmentoR{
    CnabField{18, 1, CnabFill::Numeric, "CodigoDesconto2"},
    CnabField{19, 8, CnabFill::Numeric, "DataDesconto2"},
    CnabField{27, 15, CnabFill::Numeric, "Desconto2"},
};

// Segment S: how it is printed and 200 characters of message.
inline constexpr std::array kSegmentoS{
    KIV_CNAB240_INICIO_SEGMENTO("S", "Movimento"),
    CnabField{18, 1, CnabFill::Numeric, "Impressao"},
    CnabField{19, 200, CnabFill::Alpha, "Mensagem"},
    CnabField{219, 22, CnabFill::AlphaConst, ""},
};

// Batch trailer: records, titles and their total of the simple collection, nothing for the others.
inline constexpr std::array kTrailerLote{
    CnabField{1, 3, CnabFill::Numeric, "Banco"},
    CnabField{4, 4, CnabFill::NumericConst, "0001"},
    CnabField{8, 1, CnabFill::NumericConst, "5"},
    CnabField{9, 9, CnabFill::AlphaConst, ""},
    CnabField{18, 6, CnabFill::Numeric, "Registros"},
    CnabField{24, 6, CnabFill::Numeric, "Titulos"},
    CnabField{30, 17, CnabFill::Numeric, "Total"},
    CnabField{47, 69, CnabFill::NumericConst, "000000000000000000000000000000000000000000000000000000000000000000000"},
    CnabField{116, 125, CnabFill::AlphaConst, ""},
};

// Both trailers, counted from the lines written (see resumirLote).
inline QString escreverTrailers(const CnabRecord& lote, const CnabRecord& arquivo, int banco, const ResumoLote& r)
{
    const QString b = QString::number(banco);
    return lote.write({{QStringLiteral("Banco"), b},
                       {QStringLiteral("Registros"), QString::number(r.registrosLote)},
                       {QStringLiteral("Titulos"), QString::number(r.titulos)},
                       {QStringLiteral("Total"), cnab::centavos(r.total)}})
        + QStringLiteral("\r\n")
        + arquivo.write({{QStringLiteral("Banco"), b}, {QStringLiteral("Registros"), QString::number(r.registrosArquivo)}});
}

} // namespace kiv::finance::boleto::cnab240
