/*
 * Brings the local fiscal classifications up to date from a central MySQL server and maintains
 * their rows per state. The update matches central rows to local ones by NCM, then either
 * refreshes the descriptive and tax-burden columns or inserts a new classification, with sales
 * rates taken from the tax regime, and adds its state rows. A second pass zeroes the sales rates
 * for listed NCM prefixes, and runs last so that it also reaches the rows just inserted. One
 * result object gathers the counts and, when a central query fails, the stage and the error text.
 */
#include "registers/ClassificacaoFiscal.h"

#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/MySqlQuery.h"
#include "platform/db/Query.h"

#include <QHash>
#include <QStringDecoder>

namespace kiv::registers {

using platform::Decimal;
using platform::db::Connection;
using platform::db::Field;
using platform::db::FieldType;
using platform::db::Params;
using platform::db::Repeat;

namespace {

// Windows-1252 characters of the bytes 0x80 to 0x9F (0 where the code page leaves a byte undefined:
// the server hands those back as the control character of the same number).
constexpr char16_t kCp1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0};

// Finds the byte that the code page would have shown as this character, or nothing if there is
// none. U+2019 stands at index 18 of the table, so it gives 0x92.
std::optional<char> byteCp1252(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    // A control character is accepted only where the table holds 0: U+0081 gives 0x81. U+0080
    // gives nothing, because byte 0x80 would have arrived as the euro sign.
    if (u >= 0x80 && u <= 0x9F)
        return kCp1252[u - 0x80] == 0 ? std::optional<char>(static_cast<char>(u)) : std::nullopt;
    for (int i = 0; i < 32; ++i) {
        if (kCp1252[i] == u && u != 0)
            return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

// Cuts only spaces at the end, as rtrim does in the SQL; unlike trimmed(), it keeps leading blanks
// and tabs. NCM keys must pass through here on both sides of a comparison.
QString semBrancosFinais(QString texto)
{
    while (texto.endsWith(QLatin1Char(' ')))
        texto.chop(1);
    return texto;
}

// Keeps null apart from empty text: null gives an invalid QVariant, while an empty string stays a
// string.
QVariant texto(const Field& f)
{
    return f.isNull() ? QVariant() : QVariant(f.asString());
}

// Rates and burdens exactly as the central side holds them; a text that is no number is empty.
QVariant numero(const Field& f)
{
    if (f.isNull())
        return {};
    if (f.dataType() == FieldType::String || f.dataType() == FieldType::Memo) {
        const auto d = Decimal::tryParse(f.asString().trimmed());
        return d ? QVariant::fromValue(*d) : QVariant();
    }
    return QVariant::fromValue(f.asDecimal());
}

// The update reads fields by these names, so a column it uses must be in this list.
const char* const kSqlClassificacoes =
    "select classificacao, descricao, aliquota_importacao, mod_det_bc_st, entrada_aliq_ipi, entrada_aliq_pis,"
    " entrada_aliq_cofins, entrada_cst_ipi, entrada_cst_pis, entrada_cst_cofins, cest, imposto_federal,"
    " imposto_importado, imposto_estadual, imposto_municipal from _classificacao_fiscal";

// The sales IPI rate and CST are fixed here at 0 and '53', so they have no placeholder. The other
// values are bound in atualizaNcm, and the returned codigo is needed to create the state rows.
const char* const kSqlInsere =
    "insert into classificacao_fiscal (classificacao, aliquota_importacao, mod_det_bc_st, entrada_aliq_ipi,"
    " entrada_aliq_pis, entrada_aliq_cofins, entrada_cst_ipi, entrada_cst_pis, entrada_cst_cofins,"
    " saida_aliq_pis, saida_aliq_cofins, saida_cst_pis, saida_cst_cofins, saida_aliq_ipi, saida_cst_ipi,"
    " imposto_municipal, cest, descricao, imposto_estadual, imposto_federal, imposto_importado)"
    " values (:classificacao, :aliquota_importacao, :mod_det_bc_st, :entrada_aliq_ipi, :entrada_aliq_pis,"
    " :entrada_aliq_cofins, :entrada_cst_ipi, :entrada_cst_pis, :entrada_cst_cofins, :saida_aliq_pis,"
    " :saida_aliq_cofins, :saida_cst_pis, :saida_cst_cofins, 0, '53', :imposto_municipal, :cest, :descricao,"
    " :imposto_estadual, :imposto_federal, :imposto_importado) returning codigo";

// Leaves the entry and sales rates and CSTs of an existing classification as they are locally;
// only a new row receives those from the update.
const char* const kSqlAtualiza =
    "update classificacao_fiscal set imposto_municipal = :imposto_municipal, cest = :cest, descricao = :descricao,"
    " imposto_estadual = :imposto_estadual, imposto_federal = :imposto_federal,"
    " imposto_importado = :imposto_importado where codigo = :codigo";

} // namespace

// The comparison is exact, including case, and any other regime gives no value. The single CST
// serves both PIS and COFINS.
std::optional<SaidaPisCofins> saidaPisCofins(const QString& regime)
{
    if (regime == QLatin1String("SIMPLES"))
        return SaidaPisCofins {Decimal(0), Decimal(0), QStringLiteral("49")};
    if (regime == QLatin1String("LUCRO PRESUMIDO"))
        return SaidaPisCofins {Decimal::parse(u"0.65"), Decimal::parse(u"3.00"), QStringLiteral("01")};
    if (regime == QLatin1String("LUCRO GERAL"))
        return SaidaPisCofins {Decimal::parse(u"1.65"), Decimal::parse(u"7.60"), QStringLiteral("01")};
    return std::nullopt;
}

// Repairs UTF-8 text that was read one byte per character. "Ã§" becomes the bytes C3 A7 and
// decodes to "ç". A correct "ção" becomes E7 E3 6F, which is not valid UTF-8, so it comes back
// unchanged.
QString decodificaUtf8(const QString& texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    bool alto = false;
    for (QChar c : texto) {
        const std::optional<char> b = byteCp1252(c);
        if (!b)
            return texto;   // a character no single byte stands for: the text is already decoded
        alto = alto || static_cast<unsigned char>(*b) >= 0x80;
        bytes.append(*b);
    }
    // Pure ASCII reads the same either way, so there is nothing to decode.
    if (!alto)
        return texto;
    // Stateless makes a sequence cut off at the end of the text count as an error instead of
    // waiting for more bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decodificado = utf8.decode(bytes);
    return utf8.hasError() ? texto : decodificado;
}

// Adds the missing state rows of one classification and returns how many were added, so a repeated
// call returns 0. If icmexterno lists "SP", "SP " and "RJ", and RJ already has its row, only SP is
// inserted and the result is 1.
int garanteLinhasUf(Connection& conexao, int codigo)
{
    const platform::db::PgResult r = conexao.exec(
        QStringLiteral("insert into classificacao_fiscal_uf (classificacao_fiscal, uf)"
                       " select :codigo, d.uf from (select distinct rtrim(ufdestino) as uf from icmexterno) d"
                       " where d.uf <> '' and not exists (select 1 from classificacao_fiscal_uf u"
                       " where u.classificacao_fiscal = :codigo and u.uf = d.uf) order by d.uf"),
        Params {{QStringLiteral("codigo"), codigo}}, Repeat::Never);
    return static_cast<int>(r.affectedRows());
}

// Trailing blanks are ignored on both sides, but any other difference, such as dots, makes it
// another NCM.
bool ncmCadastrado(Connection& conexao, const QString& classificacao)
{
    return conexao
               .selectValue(QStringLiteral("select count(*) from classificacao_fiscal"
                                           " where rtrim(classificacao) = :classificacao"),
                            {{QStringLiteral("classificacao"), semBrancosFinais(classificacao)}})
               .toInt()
        > 0;
}

// If the first central query fails, the function returns before touching any local row. Failures
// of single local statements inside the loops are only counted in ignoradas.
ResultadoAtualizacaoNcm atualizaNcm(Connection& local, platform::db::MySqlQuery& servidor, const QString& regime)
{
    using Etapa = ResultadoAtualizacaoNcm::Etapa;
    ResultadoAtualizacaoNcm resultado;

    try {
        servidor.close();
        servidor.setSql(QString::fromLatin1(kSqlClassificacoes));
        servidor.open();
    } catch (const std::exception& e) {
        resultado.etapa = Etapa::FalhaClassificacoes;
        resultado.erro = QString::fromUtf8(e.what());
        return resultado;
    }

    // The local codes by NCM, read once; rows added here join it, so a repeated central NCM is
    // updated rather than added twice.
    QHash<QString, int> codigos;
    {
        // This read is outside the try blocks, so an exception from it reaches the caller.
        const platform::db::PgResult r =
            local.exec(QStringLiteral("select codigo, classificacao from classificacao_fiscal order by codigo"), {},
                       Repeat::IfSafe);
        for (int i = 0; i < r.rows(); ++i) {
            const QString ncm = semBrancosFinais(r.text(i, 1));
            // With the rows in codigo order, the lowest code wins when an NCM is stored twice: of
            // codes 7 and 12, only 7 is updated.
            if (!codigos.contains(ncm))
                codigos.insert(ncm, r.text(i, 0).toInt());
        }
    }
    const std::optional<SaidaPisCofins> saida = saidaPisCofins(regime);
    auto campo = [&servidor](const char* nome) -> const Field& {
        return servidor.fieldByName(QString::fromLatin1(nome));
    };

    for (servidor.first(); !servidor.eof(); servidor.next()) {
        try {
            // Kept as received for the insert; the form without trailing blanks serves only as the
            // lookup key.
            const QString ncm = campo("classificacao").asString();
            Params comuns {{QStringLiteral("imposto_municipal"), numero(campo("imposto_municipal"))},
                           {QStringLiteral("cest"), texto(campo("cest"))},
                           {QStringLiteral("descricao"),
                            campo("descricao").isNull() ? QVariant() : QVariant(decodificaUtf8(campo("descricao").asString()))},
                           {QStringLiteral("imposto_estadual"), numero(campo("imposto_estadual"))},
                           {QStringLiteral("imposto_federal"), numero(campo("imposto_federal"))},
                           {QStringLiteral("imposto_importado"), numero(campo("imposto_importado"))}};
            const auto existente = codigos.constFind(semBrancosFinais(ncm));
            if (existente != codigos.constEnd()) {
                // Added only on this path, since the insert statement, which starts from a copy of
                // comuns, has no codigo placeholder.
                comuns.add(QStringLiteral("codigo")).setValue(*existente);
                (void)local.exec(QString::fromLatin1(kSqlAtualiza), comuns, Repeat::Never);
                // Counted after the statement, so a row that throws is counted as ignored and not
                // as updated.
                ++resultado.atualizadas;
                continue;
            }
            Params p = comuns;
            p.add(QStringLiteral("classificacao")).setValue(ncm);
            for (const char* nome : {"aliquota_importacao", "entrada_aliq_ipi", "entrada_aliq_pis", "entrada_aliq_cofins"})
                p.add(QString::fromLatin1(nome)).setValue(numero(campo(nome)));
            for (const char* nome : {"mod_det_bc_st", "entrada_cst_ipi", "entrada_cst_pis", "entrada_cst_cofins"})
                p.add(QString::fromLatin1(nome)).setValue(texto(campo(nome)));
            // Outside the regime table the sales rates and CSTs stay empty, not zero.
            p.add(QStringLiteral("saida_aliq_pis")).setValue(saida ? QVariant::fromValue(saida->aliquotaPis) : QVariant());
            p.add(QStringLiteral("saida_aliq_cofins"))
                .setValue(saida ? QVariant::fromValue(saida->aliquotaCofins) : QVariant());
            p.add(QStringLiteral("saida_cst_pis")).setValue(saida ? QVariant(saida->cst) : QVariant());
            p.add(QStringLiteral("saida_cst_cofins")).setValue(saida ? QVariant(saida->cst) : QVariant());
            const platform::db::PgResult r = local.exec(QString::fromLatin1(kSqlInsere), p, Repeat::Never);
            const int codigo = r.text(0, 0).toInt();
            // Joins the map before the state rows are made, so a repeated NCM is found even if
            // that next step throws.
            codigos.insert(semBrancosFinais(ncm), codigo);
            // Every classification has its row per destination state.
            (void)garanteLinhasUf(local, codigo);
            ++resultado.novas;
        } catch (const std::exception&) {
            ++resultado.ignoradas;   // one bad row does not stop the update
        }
    }

    try {
        // The same query object serves both central reads, so the classification loop must be
        // finished before this point.
        servidor.close();
        servidor.setSql(QStringLiteral("select ncm from _classificacao_fiscal_monofasicos"));
        servidor.open();
    } catch (const std::exception& e) {
        // The first pass is already done here, so the result carries its counts along with the
        // failure.
        resultado.etapa = Etapa::FalhaMonofasicos;
        resultado.erro = QString::fromUtf8(e.what());
        return resultado;
    }
    for (servidor.first(); !servidor.eof(); servidor.next()) {
        const QString prefixo = servidor.fieldByName(QStringLiteral("ncm")).asString().trimmed();
        // An empty prefix would take every classification.
        if (prefixo.isEmpty())
            continue;
        try {
            // Comparing the leading characters avoids LIKE, where % and _ in a prefix would act as
            // wildcards. The prefix "3004" matches "30049099" but not "30039099".
            const platform::db::PgResult r = local.exec(
                QStringLiteral("update classificacao_fiscal set saida_aliq_pis = 0, saida_aliq_cofins = 0,"
                               " saida_cst_pis = '04', saida_cst_cofins = '04'"
                               " where substr(classificacao, 1, char_length(cast(:prefixo as text))) = cast(:prefixo as text)"),
                Params {{QStringLiteral("prefixo"), prefixo}}, Repeat::Never);
            // Counts updates rather than distinct classifications: one that matches both "30" and
            // "3004" adds 2.
            resultado.monofasicas += static_cast<int>(r.affectedRows());
        } catch (const std::exception&) {
            ++resultado.ignoradas;
        }
    }
    servidor.close();
    return resultado;
}

// Removes only the state rows; the classification itself stays, and garanteLinhasUf can create
// them again.
void apagaLinhasUf(platform::db::Connection& conexao, int codigo)
{
    conexao.execSql(QStringLiteral("delete from classificacao_fiscal_uf where classificacao_fiscal = :codigo"),
                    {{QStringLiteral("codigo"), codigo}});
}

// Gives a state that has no rows yet one row for each classification.
void garanteClassificacoesDaUf(platform::db::Connection& conexao, const QString& uf)
{
    platform::db::Query tem(conexao, QStringLiteral("select count(*) from classificacao_fiscal_uf where uf = :uf"));
    tem.setParam(QStringLiteral("uf"), uf);
    tem.open();
    // A single existing row for the state is enough to stop. The insert below does not look for
    // existing rows, so this check is what keeps a second call from adding duplicates.
    if (tem.field(0).asInteger() != 0)
        return;
    platform::db::Query insere(conexao, QStringLiteral("insert into classificacao_fiscal_uf (classificacao_fiscal, uf)"
                                                       " select codigo, :uf from classificacao_fiscal"));
    insere.setParam(QStringLiteral("uf"), uf);
    insere.execSql();
}

} // namespace kiv::registers
