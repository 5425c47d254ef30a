#include "services/CadastrosOficina.h"

#include "platform/db/Connection.h"

namespace kiv::services {

namespace {

// Fixed texts only: the caller picks a register, never a column name.
QString colunaOs(UsadoPelaOs registro)
{
    switch (registro) {
    case UsadoPelaOs::Seguradora: return QStringLiteral("id_seguradora");
    case UsadoPelaOs::Status: return QStringLiteral("id_os_status");
    case UsadoPelaOs::MensagemGarantia: return QStringLiteral("id_mens_garantia");
    case UsadoPelaOs::Veiculo: return QStringLiteral("id_veiculo");
    }
    return {};
}

} // namespace

bool usadoPorOs(platform::db::Connection& conn, UsadoPelaOs registro, const QVariant& id)
{
    if (!id.isValid() || id.isNull())
        return false;
    return !conn.selectValue(QStringLiteral("select 1 from os where %1 = :id limit 1").arg(colunaOs(registro)),
                             {{QStringLiteral("id"), id}})
                .isNull();
}

bool nomeEmUso(platform::db::Connection& conn, NomeUnico registro, const QString& nome, const QVariant& idAtual)
{
    const bool seguradora = registro == NomeUnico::Seguradora;
    const QString tabela = seguradora ? QStringLiteral("seguradoras") : QStringLiteral("msggarantiaos");
    const QString chave = seguradora ? QStringLiteral("id_seguradora") : QStringLiteral("id_msggarantiaos");
    const bool inserindo = !idAtual.isValid() || idAtual.isNull();
    QString sql = QStringLiteral("select 1 from %1 where nome = :nome").arg(tabela);
    platform::db::Params p {{QStringLiteral("nome"), nome}};
    if (!inserindo) {
        sql += QStringLiteral(" and %1 <> :id").arg(chave);
        p.add(QStringLiteral("id")).setValue(idAtual);
    }
    return !conn.selectValue(sql + QStringLiteral(" limit 1"), p).isNull();
}

int placasIguais(platform::db::Connection& conn, const QString& placa)
{
    return conn.selectValue(QStringLiteral("select count(*) from veiculos where placa = :placa"),
                            {{QStringLiteral("placa"), placa}})
        .toInt();
}

bool clienteAtivo(platform::db::Connection& conn, const QVariant& id)
{
    return !conn.selectValue(QStringLiteral("select 1 from clientes where id_cliente = :id and trim(ativo) = 'SIM'"),
                             {{QStringLiteral("id"), id}})
                .isNull();
}

} // namespace kiv::services
