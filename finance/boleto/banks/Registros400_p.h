#pragma once

// Records several CNAB 400 layouts write in the same shape: the header that opens with
// "01REMESSA01COBRANCA" and the beneficiary's code, the message record "20" of five lines and
// the invoice record "4" of three invoices.

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/TZUDaTitulo.h"

#include <QStringList>

#include <array>
#include <string_view>

namespace kiv::finance::boleto::cnab400 {

// The beneficiary's code in the 20 places at 27, its name at 47, the bank's number and name at
// 77 and 80, the date at 95.
constexpr std::array<CnabField, 9> cabecalhoCobranca(std::string_view numeroBanco, std::string_view nomeBanco)
{
    return {{
        CnabField{1, 11, CnabFill::AlphaConst, "01REMESSA01"},
        CnabField{12, 15, CnabFill::AlphaConst, "COBRANCA"},
        CnabField{27, 20, CnabFill::Alpha, "Codigo"},
        CnabField{47, 30, CnabFill::Alpha, "Nome"},
        CnabField{77, 3, CnabFill::NumericConst, numeroBanco},
        CnabField{80, 15, CnabFill::AlphaConst, nomeBanco},
        CnabField{95, 6, CnabFill::Numeric, "Data"},
        CnabField{101, 294, CnabFill::AlphaConst, ""},
        CnabField{395, 6, CnabFill::NumericConst, "000001"},
    }};
}

// That header for the file of `b`, the code being the one the bank asks for.
inline QString escreverCabecalhoCobranca(const CnabRecord& registro, const TZUDaBoleto& b, const QString& codigo)
{
    return cnab::maiusculasAscii(registro.write({
        {QStringLiteral("Codigo"), codigo},
        {QStringLiteral("Nome"), b.Cedente().Nome},
        {QStringLiteral("Data"), cnab::ddmmaa(b.Relogio().date())},
    }));
}

inline constexpr std::array kMensagem{
    CnabField{1, 2, CnabFill::NumericConst, "20"},
    CnabField{3, 69, CnabFill::Alpha, "Linha1"},
    CnabField{72, 69, CnabFill::Alpha, "Linha2"},
    CnabField{141, 69, CnabFill::Alpha, "Linha3"},
    CnabField{210, 69, CnabFill::Alpha, "Linha4"},
    CnabField{279, 69, CnabFill::Alpha, "Linha5"},
    CnabField{348, 47, CnabFill::AlphaConst, ""},
    CnabField{395, 6, CnabFill::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kMensagem, 400).check == CnabLayoutCheck::Ok);
inline constexpr int kLinhasMensagem = 5;

// Three invoices of 80 characters: number, value, issue date and key.
inline constexpr std::array kNFe{
    CnabField{1, 1, CnabFill::NumericConst, "4"},
    CnabField{2, 15, CnabFill::Alpha, "Numero1"}, CnabField{17, 13, CnabFill::Numeric, "Valor1"},
    CnabField{30, 8, CnabFill::Numeric, "Emissao1"}, CnabField{38, 44, CnabFill::Numeric, "Chave1"},
    CnabField{82, 15, CnabFill::Alpha, "Numero2"}, CnabField{97, 13, CnabFill::Numeric, "Valor2"},
    CnabField{110, 8, CnabFill::Numeric, "Emissao2"}, CnabField{118, 44, CnabFill::Numeric, "Chave2"},
    CnabField{162, 15, CnabFill::Alpha, "Numero3"}, CnabField{177, 13, CnabFill::Numeric, "Valor3"},
    CnabField{190, 8, CnabFill::Numeric, "Emissao3"}, CnabField{198, 44, CnabFill::Numeric, "Chave3"},
    CnabField{242, 153, CnabFill::AlphaConst, ""},
    CnabField{395, 6, CnabFill::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kNFe, 400).check == CnabLayoutCheck::Ok);

// Three invoices a record, in list order; the last record's missing ones are empty slots. The
// key is written as `chave` gives it, so each bank keeps its own reading of it.
template <typename Chave>
void gravarNFes(const CnabRecord& registro, const TZUDaListadeNFes& notas, Chave chave, QStringList& remessa)
{
    for (int i = 0; i < notas.Count(); i += 3) {
        CnabValues v{{QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)}};
        for (int k = 0; k < 3; ++k) {
            const QString n = QString::number(k + 1);
            if (i + k >= notas.Count()) {
                v.insert(QStringLiteral("Valor") + n, QStringLiteral("0"));
                v.insert(QStringLiteral("Emissao") + n, QStringLiteral("0"));
                v.insert(QStringLiteral("Chave") + n, QStringLiteral("0"));
                continue;
            }
            const TZUDaDadosNFe& nf = notas.Objects(i + k);
            v.insert(QStringLiteral("Numero") + n, nf.NumNFe);
            v.insert(QStringLiteral("Valor") + n, cnab::centavos(nf.ValorNFe));
            v.insert(QStringLiteral("Emissao") + n, cnab::ddmmaaaa(nf.EmissaoNFe));
            v.insert(QStringLiteral("Chave") + n, chave(nf.ChaveNFe));
        }
        remessa << registro.write(v);
    }
}

} // namespace kiv::finance::boleto::cnab400
