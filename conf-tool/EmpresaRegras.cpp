/*
 * Decides whether the company's settings row may be saved, and then saves it.
 * confereGravacaoEmpresa reads the row through small lookup helpers and stops at the first rule
 * that fails, while the box checks work on plain strings and take no connection. gravaEmpresa
 * calls none of these checks itself, so its caller runs them first. The text versaoEmpresa gives
 * for the row at the start of an edit comes back to gravaEmpresa as `versao`, which ties the save
 * to the row that was read.
 */
#include "conf-tool/EmpresaRegras.h"

#include "fiscal/base/TZUDaValidador.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "shell/Gravacao.h"

namespace kiv::conf_tool {

namespace {

// A column the row lacks reads as empty text, so a rule that compares it with "SIM" or "NAO" does
// not fire.
QString texto(const platform::db::Dataset& d, const char* coluna)
{
    const platform::db::Field* f = d.findField(QString::fromLatin1(coluna));
    return f ? f->asString().trimmed() : QString();
}

// Empty or 0 counts as not chosen.
bool semCodigo(const platform::db::Dataset& d, const char* coluna)
{
    const platform::db::Field* f = d.findField(QString::fromLatin1(coluna));
    // A missing column counts as not chosen too, so the mandatory checks refuse it.
    return !f || f->isNull() || f->asString().trimmed().isEmpty() || f->asInt64() == 0;
}

// `sql` must take the one parameter :cod and select a constant, as "select 1" does, so that a null
// result can only mean no row. A missing or null column gives false without a query.
bool existe(platform::db::Connection& conn, const QString& sql, const platform::db::Dataset& d, const char* coluna)
{
    const platform::db::Field* f = d.findField(QString::fromLatin1(coluna));
    if (!f || f->isNull())
        return false;
    return !conn.selectValue(sql, {{QStringLiteral("cod"), QVariant::fromValue(f->asInt64())}}).isNull();
}

const QString kZeros = QStringLiteral("00000000000000");

} // namespace

QString confereGravacaoEmpresa(platform::db::Connection& conn, const platform::db::Dataset& empresa)
{
    if (texto(empresa, "GERATITAPGVENDA") == u"SIM" && texto(empresa, "exige_condicao") == u"NAO")
        return QStringLiteral("Se parâmetro de \"gerar títulos na venda\" for SIM parâmetro \"exíge condição\" "
                              "também precisa ser SIM");
    // The product is looked up only when the fee is on; a null product then fails like an unknown
    // one.
    if (texto(empresa, "taxa") == u"SIM"
        && !existe(conn, QStringLiteral("select 1 from produtos where id_produto= :cod"), empresa, "taxa_id_produto"))
        return QStringLiteral("Produto não vinculado para taxa de serviços");
    // Tested apart from the lookup below, so that a code of 0 is reported as mandatory and not as
    // invalid.
    if (semCodigo(empresa, "modalidade_pagamento_default"))
        return QStringLiteral("Campo modalidade de pagamento obrigatório");
    if (texto(empresa, "VENDE_SEM_ESTOQUE") == u"NAO" && texto(empresa, "PERMITE_MESMO_PRODUTO") == u"SIM")
        return QStringLiteral("Não pode permitir mesmo produto no pedido se não puder vender sem estoque");
    if (!existe(conn, QStringLiteral("select 1 from modalidadepag where codigo= :cod"), empresa,
                "modalidade_pagamento_default"))
        return QStringLiteral("Modalidade de pagamento inválida");
    if (semCodigo(empresa, "condicao_pagamento_default"))
        return QStringLiteral("Campo condição de pagamento obrigatório");
    if (!existe(conn, QStringLiteral("select 1 from condicaopag where codigo= :cod"), empresa,
                "condicao_pagamento_default"))
        return QStringLiteral("Condição de pagamento inválida");
    return {};
}

bool cnpjEmpresaValido(const QString& cnpj)
{
    // Only the bare digits match here; zeros with punctuation go on to the validator.
    if (cnpj == kZeros)
        return true;
    fiscal::TZUDaValidador v;
    v.TipoDocto = fiscal::TZUDaValTipoDocto::docCNPJ;
    v.PermiteVazio = false;
    v.setDocumento(cnpj);
    return v.Validar();
}

InscricaoEstadual confereInscricaoEstadual(const QString& ie, const QString& uf)
{
    const QString naoContribuinte = QStringLiteral("NÃO CONTRIBUINTE");
    if (ie == kZeros || ie == naoContribuinte)
        return {true, ie};
    if (ie == u"NAO CONTRIBUINTE")
        return {true, naoContribuinte};
    fiscal::TZUDaValidador v;
    v.TipoDocto = fiscal::TZUDaValTipoDocto::docInscEst;
    v.Complemento = uf;
    v.PermiteVazio = false;
    v.setDocumento(ie);
    // `valor` carries the typed text even when the check fails, so `valida` has to be read first.
    return {v.Validar(), ie};
}

QString confereTelefone(const QString& digitos, const QString& qual)
{
    // The length counts characters, so the caller passes digits without a mask: 9 of them are
    // refused, 10 pass, and a blank phone passes as not given.
    const QString t = digitos.trimmed();
    if (!t.isEmpty() && t.size() < 10)
        return QStringLiteral("Termine de digitar o ") + qual;
    return {};
}

QString nomeRegime(const QString& codigo)
{
    const QString c = codigo.trimmed();
    if (c == u"1")
        return QStringLiteral("Simples Nacional");
    if (c == u"2")
        return QStringLiteral("Simples Nacional excesso de Sublime de Receita Bruta");
    if (c == u"3")
        return QStringLiteral("Regime Normal");
    if (c == u"4")
        return QStringLiteral("MEI");
    return {};
}

QString versaoEmpresa(platform::db::Connection& conn, int id)
{
    // The version is an SQL expression and so is joined into the text; only the id can be bound.
    return conn.selectValue(QStringLiteral("select ") + shell::versaoRegistro() + QStringLiteral(" from empresa where id_empresa = :id"),
                            {{QStringLiteral("id"), id}})
        .toString();
}

QString gravaEmpresa(platform::db::Connection& conn, platform::db::Query& empresa, const QString& versao)
{
    try {
        // The lock and the post share one transaction, so the row cannot change between the
        // version check and the write.
        shell::gravaEmTransacao(conn, [&] {
            // the stored row as the edit found it, or the save is refused
            if (empresa.state() == platform::db::DatasetState::Edit)
                (void)shell::travaDocumento(conn, QStringLiteral("empresa"), QStringLiteral("id_empresa"),
                                            empresa.fieldByName(QStringLiteral("id_empresa")).asInteger(),
                                            versao.isEmpty() ? QStringLiteral("-") : versao);
            // A row being inserted comes straight here, since it has no stored version to compare.
            empresa.post();
        });
    } catch (const shell::GravacaoRecusada& e) {
        // Only a refusal and a changed record become messages; other exceptions pass on to the
        // caller.
        return e.mensagem();
    } catch (const platform::db::RecordChangedError&) {
        return shell::kRegistroAlterado;
    }
    return {};
}

} // namespace kiv::conf_tool
