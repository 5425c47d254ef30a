#include "purchasing/pedidos/ConferenciaNf.h"

#include "platform/db/Transaction.h"
#include "purchasing/ConfirmaEntradaNf.h"
#include "purchasing/pedidos/Sql_p.h"

namespace kiv::purchasing::pedidos {

using namespace detalhe;
using platform::Decimal;

namespace {

Decimal dec(const QString& t) { return t.isEmpty() ? Decimal() : Decimal::parse(t, QLatin1Char('.')); }

} // namespace

QList<ItemConferencia> ConferenciaNf::itens(int idNf)
{
    QList<ItemConferencia> r;
    for (const Linha& l : linhas(m_c,
                                 QStringLiteral("select i.id_nf_entrada_itens, p.codigo_produto, p.descricao, m.marca, u.descricao as"
                                                " unidade, i.ceantrib, i.qtde_conferida, i.qtde_real from nf_entrada_itens i"
                                                " left join produtos p on p.id_produto = i.id_produto left join marca m"
                                                " on m.codigo = i.id_marca left join unidadeprod u on u.codigo = p.unidade_entrada"
                                                " where i.id_nf_entrada = :id order by p.codigo_produto, i.id_nf_entrada_itens"),
                                 parametros({{"id", idNf}})))
        r << ItemConferencia{inteiro(l, "id_nf_entrada_itens"),
                             texto(l, "codigo_produto").trimmed(),
                             texto(l, "descricao").trimmed().left(40),
                             texto(l, "marca").trimmed().left(20),
                             texto(l, "unidade").trimmed(),
                             texto(l, "ceantrib").trimmed(),
                             dec(texto(l, "qtde_conferida")),
                             dec(texto(l, "qtde_real"))};
    return r;
}

bool ConferenciaNf::leCodigo(QList<ItemConferencia>& itens, const QString& codigo)
{
    if (codigo.isEmpty())
        return false;
    for (ItemConferencia& i : itens)
        if (i.cean == codigo) {
            i.qtd += Decimal(1);
            return true;
        }
    return false;
}

std::optional<QString> ConferenciaNf::somaParcial(ItemConferencia& item, const Decimal& parcial)
{
    const Decimal novo = item.qtd + parcial;
    if (novo < Decimal())
        return QStringLiteral("Quantidade inválida");
    item.qtd = novo;
    return std::nullopt;
}

Decimal ConferenciaNf::total(const QList<ItemConferencia>& itens)
{
    Decimal t;
    for (const ItemConferencia& i : itens)
        t += i.qtd;
    return t;
}

ConferenciaNf::Resultado ConferenciaNf::grava(int idNf, const QList<ItemConferencia>& itens, bool finaliza, int idResponsavel,
                                              const QString& nomeResponsavel, int idUsuario)
{
    Resultado r;
    if (itens.isEmpty())
        return r;
    bool divergente = false;
    {
        platform::db::Transaction t(m_c);
        for (const ItemConferencia& i : itens) {
            m_c.execSql(QStringLiteral("update nf_entrada_itens set qtde_conferida = :q where id_nf_entrada_itens = :id"
                                       " and id_nf_entrada = :nf"),
                        parametros({{"q", i.qtd.toString()}, {"id", i.id_nf_entrada_itens}, {"nf", idNf}}));
            // compared as stored, exactly
            divergente = divergente || dec(valor(m_c, QStringLiteral("select qtde_conferida from nf_entrada_itens where id_nf_entrada_itens = :id"),
                                                 parametros({{"id", i.id_nf_entrada_itens}})))
                                           != dec(valor(m_c, QStringLiteral("select qtde_real from nf_entrada_itens where id_nf_entrada_itens = :id"),
                                                        parametros({{"id", i.id_nf_entrada_itens}})));
        }
        t.commit();
    }
    if (!finaliza)
        return r;
    const QString numero = valor(m_c, QStringLiteral("select numero_nf from nf_entrada where id_nf_entrada = :id"), parametros({{"id", idNf}}));
    m_c.execSql(QStringLiteral("update nf_entrada set id_conferencia = :u, data_conferencia = current_date, hora_conferencia = localtime(0)"
                               " where id_nf_entrada = :id"),
                parametros({{"u", idResponsavel > 0 ? QVariant(idResponsavel) : QVariant()}, {"id", idNf}}));
    if (m_log)
        m_log({QStringLiteral("CONFERENCIA NF ENTRADA"),
               QStringLiteral("NOTA DE ENTRADA ") + numero + QStringLiteral(" CONFERIDA POR ") + nomeResponsavel,
               QStringLiteral("CONFERENCIA DE NOTA"), QStringLiteral("ALERTA")});
    if (divergente) {
        m_c.execSql(QStringLiteral("update nf_entrada set status = 'DIVERGENTE' where id_nf_entrada = :id and status in ('ENTRADA', 'DIVERGENTE')"),
                    parametros({{"id", idNf}}));
        r.divergente = true;
        r.mensagem = QStringLiteral("Conferência com divergência, informa o responsável");
        return r;
    }
    platform::db::Transaction t(m_c);
    try {
        // the row lock makes a second workstation's release wait and then find the invoice released
        const QString status = valor(m_c, QStringLiteral("select status from nf_entrada where id_nf_entrada = :id for update"),
                                     parametros({{"id", idNf}}));
        if (status != u"ENTRADA" && status != u"DIVERGENTE") {
            t.rollback();
            r.falhou = true;
            r.mensagem = QStringLiteral("A nota não está pendente de conferência (situação %1); o estoque não foi lançado de novo.").arg(status);
            return r;
        }
        kiv::purchasing::confirma_entrada_nf(m_c, idNf, idUsuario);
        m_c.execSql(QStringLiteral("update nf_entrada set status = 'LIBERADA' where id_nf_entrada = :id"), parametros({{"id", idNf}}));
        t.commit();
    } catch (const std::exception& e) {
        if (t.isActive())
            t.rollback();
        r.falhou = true;
        r.mensagem = QString::fromUtf8(e.what());
        return r;
    }
    r.liberada = true;
    r.mensagem = QStringLiteral("Conferência correta, nota liberada");
    return r;
}

QString ConferenciaNf::guarda(int idNf, int idGuardador, const QString& nomeGuardador)
{
    platform::db::Transaction t(m_c);
    const QString status = valor(m_c, QStringLiteral("select status from nf_entrada where id_nf_entrada = :id for update"),
                                 parametros({{"id", idNf}}));
    if (status != u"LIBERADA") {
        t.rollback();
        return QStringLiteral("Somente notas liberadas podem ser guardadas");
    }
    m_c.execSql(QStringLiteral("update nf_entrada set status = 'GUARDADA', id_guardador = :g where id_nf_entrada = :id"),
                parametros({{"g", idGuardador > 0 ? QVariant(idGuardador) : QVariant()}, {"id", idNf}}));
    t.commit();
    if (m_log)
        m_log({QStringLiteral("CONFERENCIA NF ENTRADA"),
               QStringLiteral("NOTA DE ENTRADA ")
                   + valor(m_c, QStringLiteral("select numero_nf from nf_entrada where id_nf_entrada = :id"), parametros({{"id", idNf}}))
                   + QStringLiteral(" GUARDADA POR ") + nomeGuardador,
               QStringLiteral("GUARDA DE NOTA"), QStringLiteral("ALERTA")});
    return {};
}

} // namespace kiv::purchasing::pedidos
