#include "registers/partes/PartesRegras.h"

#include "fiscal/base/TZUDaValidador.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "shell/Globals.h"

namespace kiv::registers::partes {

bool valor_vazio(const QVariant& valor)
{
    return !valor.isValid() || valor.isNull();
}

QString apenas_digitos(const QString& texto)
{
    QString out;
    for (QChar c : texto) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    }
    return out;
}

bool valida_documento(const QString& texto, Documento tipo, const QString& complemento)
{
    using fiscal::TZUDaValTipoDocto;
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
    v.Complemento = tipo == Documento::IE ? complemento : QString();
    v.setDocumento(texto);
    return v.Validar();
}

void reabre(platform::db::Query& q, const QString& sql)
{
    q.close();
    q.setSql(sql);
    q.open();
}

void localizaCodigo(platform::db::Dataset& ds)
{
    QString& localizar = shell::globals().codigo_localizar;
    if (!localizar.isEmpty()) {
        bool ok = false;
        const int codigo = localizar.toInt(&ok);
        if (ok)
            ds.locate(QStringLiteral("codigo"), codigo);
    }
    localizar.clear();
}

void desvinculaClientes(platform::db::Connection& conn, const QString& coluna, int codigo)
{
    conn.execSql(QStringLiteral("update clientes set ") + coluna + QStringLiteral(" = null where ") + coluna
                     + QStringLiteral(" = :codigo"),
                 {{QStringLiteral("codigo"), codigo}});
}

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

void vinculaMarca(platform::db::Connection& conn, const QVariant& idFornecedor, const QVariant& idMarca,
                  const QVariant& idGrupo)
{
    conn.execSql(QStringLiteral("insert into fornecedores_marcas (id_marcas, id_fornecedores, id_grupos)"
                                " values (:marca, :fornecedor, :grupo)"),
                 {{QStringLiteral("fornecedor"), idFornecedor}, {QStringLiteral("marca"), idMarca},
                  {QStringLiteral("grupo"), idGrupo}});
}

void desvinculaMarca(platform::db::Connection& conn, const QVariant& idFornecedor, const QVariant& idMarca,
                     const QVariant& idGrupo)
{
    conn.execSql(QStringLiteral("delete from fornecedores_marcas where id_fornecedores = :fornecedor and id_marcas = :marca"
                                " and id_grupos = :grupo"),
                 {{QStringLiteral("fornecedor"), idFornecedor}, {QStringLiteral("marca"), idMarca},
                  {QStringLiteral("grupo"), idGrupo}});
}

void defineAtivoUsuario(platform::db::Connection& conn, int idUsuario, const QString& ativo)
{
    conn.execSql(QStringLiteral("update usuarios set ativo = :ativo where idusuario = :id"),
                 {{QStringLiteral("ativo"), ativo}, {QStringLiteral("id"), idUsuario}});
}

} // namespace kiv::registers::partes
