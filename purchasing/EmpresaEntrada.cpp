/*
 * Copies the company row into a plain struct, trimming its texts and turning the tax flags and
 * rates into cost rules through RegrasCusto::daEmpresa.
 */
#include "purchasing/EmpresaEntrada.h"

#include "purchasing/Registro.h"

#include "platform/db/SqlParams.h"

namespace kiv::purchasing {

EmpresaEntrada EmpresaEntrada::le(platform::db::Connection& conexao)
{
    const auto linhas = carrega(conexao, QStringLiteral("select * from empresa limit 1"), {});
    EmpresaEntrada e;
    // Without a row the defaults stand: empty texts, zero ids and cost rules that count all four
    // taxes, so confere() and completa() both return false.
    if (linhas.isEmpty())
        return e;
    const Registro& r = linhas.first();
    e.uf = r.texto(QStringLiteral("uf")).trimmed().toUpper();
    // Stray blanks have to go, because confere() and completa() compare the whole text.
    e.confereEntradaNf = r.texto(QStringLiteral("confere_entrada_nf")).trimmed();
    e.atualizaCpEntrada = r.texto(QStringLiteral("atualiza_cp_entrada")).trimmed();
    e.tipoEntrada = r.texto(QStringLiteral("tipo_entrada")).trimmed();
    // Four texts of one type follow each other, so swapped arguments would still compile and
    // credit the wrong tax.
    e.regras = RegrasCusto::daEmpresa(r.texto(QStringLiteral("icms_entrada")), r.texto(QStringLiteral("ipi_entrada")),
                                      r.texto(QStringLiteral("st_entrada")),
                                      r.texto(QStringLiteral("piscofins_entrada")),
                                      r.decimal(QStringLiteral("aliqpispasep")), r.decimal(QStringLiteral("aliqcofins")));
    e.cpLocalizacao = r.inteiro(QStringLiteral("cp_localizacao"));
    e.cpOperacaoCobranca = r.inteiro(QStringLiteral("cp_operacao_cobranca"));
    e.cpTipoTitulo = r.inteiro(QStringLiteral("cp_tipo_titulo"));
    e.planoContaDespesa = r.texto(QStringLiteral("planocontadespesa")).trimmed();
    return e;
}

} // namespace kiv::purchasing
