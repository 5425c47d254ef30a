/*
 * Checks a party's documents and runs the SQL behind supplier duplicates, brand links and the
 * seller's user. The database functions work on the connection, dataset or query their caller
 * passes in, and the queries they open are left open for that caller. Document text goes through
 * valida_documento, whose verdict the supplier checks turn into a message or, for the save, into
 * findings that name the column to focus. The one piece of shared state is the shell's
 * codigo_localizar, which localizaCodigo uses up.
 */
#include "registers/partes/PartesRegras.h"

#include "fiscal/base/TZUDaValidador.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "shell/Globals.h"
#include "platform/text/Digits.h"

namespace kiv::registers::partes {

// The number 0 and an empty text that is not null count as values, so abreFornecedoresDaMarca
// still filters by them.
bool valor_vazio(const QVariant& valor)
{
    return !valor.isValid() || valor.isNull();
}

QString apenas_digitos(const QString& texto) { return platform::digitsOf(texto); }

bool valida_documento(const QString& texto, Documento tipo, const QString& complemento)
{
    using fiscal::TZUDaValTipoDocto;
    // Only the outer spaces go: "000.000.000-00" does not match the eleven zeros and is sent to
    // the validator. The supplier checks reduce a CPF or CNPJ to digits before calling.
    const QString digitos = texto.trimmed();
    if ((tipo == Documento::CPF && digitos == QLatin1String("00000000000"))
        || (tipo == Documento::CNPJ && digitos == QLatin1String("00000000000000")))
        return true;
    fiscal::TZUDaValidador v;
    switch (tipo) {
    case Documento::CPF: v.TipoDocto = TZUDaValTipoDocto::docCPF; break;
    case Documento::CNPJ: v.TipoDocto = TZUDaValTipoDocto::docCNPJ; break;
    case Documento::IE: v.TipoDocto = TZUDaValTipoDocto::docInscEst; break;
    case Documento::CEP: v.TipoDocto = TZUDaValTipoDocto::docCEP; break;
    }
    // Only a state registration depends on the state, so a complement passed with another kind is
    // dropped.
    v.Complemento = tipo == Documento::IE ? complemento : QString();
    v.setDocumento(texto);
    return v.Validar();
}

// Nothing is bound between setSql and open, so the text must be complete without parameters.
void reabre(platform::db::Query& q, const QString& sql)
{
    q.close();
    q.setSql(sql);
    q.open();
}

void localizaCodigo(platform::db::Dataset& ds)
{
    // A reference, so the clear at the end empties the global itself.
    QString& localizar = shell::globals().codigo_localizar;
    if (!localizar.isEmpty()) {
        bool ok = false;
        const int codigo = localizar.toInt(&ok);
        // Text that is not a number moves nothing, yet the request is still cleared and cannot act
        // on a later opening.
        if (ok)
            ds.locate(QStringLiteral("codigo"), codigo);
    }
    localizar.clear();
}

void desvinculaClientes(platform::db::Connection& conn, const QString& coluna, int codigo)
{
    // A column name cannot be a bound parameter, so it is joined into the text; only the code is
    // bound.
    conn.execSql(QStringLiteral("update clientes set ") + coluna + QStringLiteral(" = null where ") + coluna
                     + QStringLiteral(" = :codigo"),
                 {{QStringLiteral("codigo"), codigo}});
}

// The link is identified by all three ids. In SQL nothing equals null, so a null id finds no link.
bool marcaVinculada(platform::db::Connection& conn, const QVariant& idFornecedor, const QVariant& idMarca,
                    const QVariant& idGrupo)
{
    return conn.selectValue(QStringLiteral("select count(*) from fornecedores_marcas where id_fornecedores = :fornecedor"
                                           " and id_marcas = :marca and id_grupos = :grupo"),
                            {{QStringLiteral("fornecedor"), idFornecedor}, {QStringLiteral("marca"), idMarca},
                             {QStringLiteral("grupo"), idGrupo}})
               .toInt()
        > 0;
}

// Inserts without looking for an existing link; marcaVinculada answers that question beforehand.
void vinculaMarca(platform::db::Connection& conn, const QVariant& idFornecedor, const QVariant& idMarca,
                  const QVariant& idGrupo)
{
    conn.execSql(QStringLiteral("insert into fornecedores_marcas (id_marcas, id_fornecedores, id_grupos)"
                                " values (:marca, :fornecedor, :grupo)"),
                 {{QStringLiteral("fornecedor"), idFornecedor}, {QStringLiteral("marca"), idMarca},
                  {QStringLiteral("grupo"), idGrupo}});
}

// Removes the brand from this group only: the same brand linked to the supplier in another group
// stays.
void desvinculaMarca(platform::db::Connection& conn, const QVariant& idFornecedor, const QVariant& idMarca,
                     const QVariant& idGrupo)
{
    conn.execSql(QStringLiteral("delete from fornecedores_marcas where id_fornecedores = :fornecedor and id_marcas = :marca"
                                " and id_grupos = :grupo"),
                 {{QStringLiteral("fornecedor"), idFornecedor}, {QStringLiteral("marca"), idMarca},
                  {QStringLiteral("grupo"), idGrupo}});
}

void abreVinculos(platform::db::Query& vinculos, platform::db::Query& grupos, int idFornecedor)
{
    // Both queries are reopened for the same supplier, so the links and the groups shown agree
    // with each other.
    vinculos.close();
    vinculos.setSql(QStringLiteral("select fm.*, m.marca from fornecedores_marcas fm join marca m on m.codigo = fm.id_marcas"
                                   " where fm.id_fornecedores = :codigo"));
    vinculos.setParam(QStringLiteral("codigo"), idFornecedor);
    vinculos.open();
    grupos.close();
    // One row per group however many brands it has: three brands linked in group 5 give group 5
    // once.
    grupos.setSql(QStringLiteral("select distinct fm.id_grupos, g.grupo1, g.codigo_grupo1 from nivel_grupo1 g"
                                 " join fornecedores_marcas fm on fm.id_grupos = g.codigo_grupo1"
                                 " where fm.id_fornecedores = :codigo order by g.grupo1"));
    grupos.setParam(QStringLiteral("codigo"), idFornecedor);
    grupos.open();
}

void abreMarcasDoGrupo(platform::db::Query& marcas, int idFornecedor, int idGrupo)
{
    marcas.close();
    QString sql = QStringLiteral("select fm.id_fornecedores_marcas, fm.id_marcas, fm.id_grupos, m.marca"
                                 " from fornecedores_marcas fm join marca m on m.codigo = fm.id_marcas"
                                 " where fm.id_fornecedores = :codigo");
    // The same test guards the placeholder here and its binding below; the two must change
    // together, or a parameter is bound that the text does not have, or the reverse.
    if (idGrupo > 0)
        sql += QStringLiteral(" and fm.id_grupos = :grupo");
    marcas.setSql(sql + QStringLiteral(" order by m.marca"));
    marcas.setParam(QStringLiteral("codigo"), idFornecedor);
    if (idGrupo > 0)
        marcas.setParam(QStringLiteral("grupo"), idGrupo);
    marcas.open();
}

void abreFornecedoresDaMarca(platform::db::Query& fornecedores, const QVariant& idMarca, const QVariant& idGrupo)
{
    // "1 = 1" lets either filter be appended with "and". With both empty, every supplier that has
    // at least one link is listed, and distinct keeps one linked to several brands from repeating.
    QString sql = QStringLiteral("select distinct f.codigo, f.razao_social, f.fantasia, f.telefone1 from fornecedores f"
                                 " join fornecedores_marcas fm on fm.id_fornecedores = f.codigo where 1 = 1");
    if (!valor_vazio(idMarca))
        sql += QStringLiteral(" and fm.id_marcas = :marca");
    if (!valor_vazio(idGrupo))
        sql += QStringLiteral(" and fm.id_grupos = :grupo");
    fornecedores.close();
    fornecedores.setSql(sql + QStringLiteral(" order by f.fantasia"));
    if (!valor_vazio(idMarca))
        fornecedores.setParam(QStringLiteral("marca"), idMarca);
    if (!valor_vazio(idGrupo))
        fornecedores.setParam(QStringLiteral("grupo"), idGrupo);
    fornecedores.open();
}

void defineAtivoUsuario(platform::db::Connection& conn, int idUsuario, const QString& ativo)
{
    conn.execSql(QStringLiteral("update usuarios set ativo = :ativo where idusuario = :id"),
                 {{QStringLiteral("ativo"), ativo}, {QStringLiteral("id"), idUsuario}});
}

Duplicado fornecedorDuplicado(platform::db::Connection& conn, const QString& coluna, const QString& valor, int codigoAtual)
{
    // The column is joined into the SQL, so only these names may reach it; any other returns "not
    // found" without a query.
    static const QStringList permitidas = {QStringLiteral("razao_social"), QStringLiteral("cgc"), QStringLiteral("cpf")};
    if (!permitidas.contains(coluna))
        return {};
    // the column is one of the list above; the values are bound
    const auto r = conn.exec(QStringLiteral("select ativo from fornecedores where ") + coluna
                                 + QStringLiteral(" = :valor and codigo <> :codigo order by codigo limit 1"),
                             {{QStringLiteral("valor"), valor}, {QStringLiteral("codigo"), codigoAtual}},
                             platform::db::Repeat::IfSafe);
    if (r.rows() == 0)
        return {};
    // The lowest code decides: if suppliers 4 (NAO) and 9 (SIM) hold the value, the result is
    // existing and inactive.
    return {true, r.text(0, 0) == QLatin1String("NAO")};
}

QString inscricaoDigitada(const QString& inscricao)
{
    const QString t = inscricao.trimmed();
    return t == QLatin1String("NAO CONTRIBUINTE") ? QStringLiteral("NÃO CONTRIBUINTE") : t;
}

QString saidaInscricaoFornecedor(const QString& inscricao, const QString& uf)
{
    const QString texto = inscricaoDigitada(inscricao);
    if (texto.isEmpty() || texto == QStringLiteral("NÃO CONTRIBUINTE") || texto == QLatin1String("ISENTO"))
        return {};
    // A registration can only be judged against a state, so a missing one produces a request for
    // it instead of a verdict.
    if (uf.trimmed().isEmpty())
        return QStringLiteral("Informe a UF (aba Endereço e contato) para validar a inscrição estadual");
    if (!valida_documento(texto, Documento::IE, uf.trimmed()))
        return QStringLiteral("Campo inscrição estadual inválido para a UF ") + uf.trimmed();
    return {};
}

QList<AvisoDocumento> confereDocumentosFornecedor(platform::db::Connection& conn, bool fisica, const QString& cpf,
                                                  const QString& cnpj, const QString& inscricao, const QString& uf,
                                                  int codigoAtual)
{
    QList<AvisoDocumento> avisos;
    // A natural person is judged by the CPF alone; this branch returns before the CNPJ and the
    // state registration.
    if (fisica) {
        const QString digitos = apenas_digitos(cpf);
        // Zeros mean no CPF, and many suppliers may carry them, so the duplicate search is skipped
        // as well.
        if (digitos == QLatin1String("00000000000"))
            return avisos;
        // A refusal is returned alone, before the duplicate query.
        if (!valida_documento(digitos, Documento::CPF))
            return {{QStringLiteral("Número do CPF inválido"), QStringLiteral("cpf"), true}};
        // A duplicate leaves `recusa` false, so it is a question to the user and does not stop the
        // save by itself.
        if (const Duplicado d = fornecedorDuplicado(conn, QStringLiteral("cpf"), digitos, codigoAtual); d.existe)
            avisos.append({d.inativo ? QStringLiteral("CPF já cadastrado (fornecedor INATIVO).")
                                     : QStringLiteral("CPF já cadastrado em outro fornecedor."),
                           QStringLiteral("cpf")});
        return avisos;
    }
    const QString digitos = apenas_digitos(cnpj);
    // Fourteen zeros skip both CNPJ checks but not the state registration below.
    if (digitos != QLatin1String("00000000000000")) {
        if (!valida_documento(digitos, Documento::CNPJ))
            return {{QStringLiteral("Campo CNPJ inválido"), QStringLiteral("cgc"), true}};
        if (const Duplicado d = fornecedorDuplicado(conn, QStringLiteral("cgc"), digitos, codigoAtual); d.existe)
            avisos.append({d.inativo ? QStringLiteral("CNPJ já cadastrado (fornecedor INATIVO).")
                                     : QStringLiteral("CNPJ já cadastrado em outro fornecedor."),
                           QStringLiteral("cgc")});
    }
    // Normalised first, so that the form typed without the accent is recognised as exempt from the
    // check.
    const QString ie = inscricaoDigitada(inscricao);
    if (ie.isEmpty() || ie == QLatin1String("ISENTO") || ie == QStringLiteral("NÃO CONTRIBUINTE"))
        return avisos;
    // Without a state the registration passes unchecked here, whereas saidaInscricaoFornecedor
    // asks for the state. A failure is a question, not a refusal.
    if (!uf.trimmed().isEmpty() && !valida_documento(ie, Documento::IE, uf.trimmed()))
        avisos.append({QStringLiteral("Inscrição estadual inválida para a UF ") + uf.trimmed() + QLatin1Char('.'),
                       QStringLiteral("inscricao")});
    return avisos;
}

} // namespace kiv::registers::partes
