/*
 * Counts the goods of an incoming invoice against the quantities on it, releases the invoice into
 * stock when they agree, and later marks it as put away. Counting with leCodigo and somaParcial
 * changes only the list in memory; grava stores it. The version read with versao goes back into
 * grava, so that a save can be checked against the row as it is then. The status moves from
 * ENTRADA or DIVERGENTE to LIBERADA in grava, and from there to GUARDADA in guarda. Both writers
 * lock the invoice before judging its status, and log only after the transaction has ended.
 */
#include "purchasing/pedidos/ConferenciaNf.h"

#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "shell/Gravacao.h"
#include "shell/Valores.h"
#include "purchasing/ConfirmaEntradaNf.h"
#include "purchasing/pedidos/Sql_p.h"

namespace kiv::purchasing::pedidos {

using namespace detalhe;
using platform::Decimal;

// The left joins keep an item in the list even when its product, brand or unit is missing; those
// texts then come from nulls. The item id breaks ties, so the order stays the same between reads.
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
        r << ItemConferencia{rowInt(l, "id_nf_entrada_itens"),
                             texto(l, "codigo_produto").trimmed(),
                             texto(l, "descricao").trimmed().left(40),
                             texto(l, "marca").trimmed().left(20),
                             texto(l, "unidade").trimmed(),
                             texto(l, "ceantrib").trimmed(),
                             rowDecimal(l, "qtde_conferida"),
                             rowDecimal(l, "qtde_real")};
    return r;
}

// Adds one unit to the item with this barcode and returns false if there is none. The comparison
// is exact, so the caller must pass the code without spaces, as itens trims its own side.
bool ConferenciaNf::leCodigo(QList<ItemConferencia>& itens, const QString& codigo)
{
    // Items without a barcode have an empty one, so an empty reading would otherwise count towards
    // the first of them.
    if (codigo.isEmpty())
        return false;
    // When two items share a barcode, the first in the list takes every reading; somaParcial can
    // adjust the other.
    for (ItemConferencia& i : itens)
        if (i.cean == codigo) {
            i.qtd += Decimal(1);
            return true;
        }
    return false;
}

// The partial may be negative, to correct a count: 5 with -2 gives 3, while 5 with -6 would give
// -1 and is refused with the item unchanged. Exactly zero is allowed. An empty result means
// success.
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

QString ConferenciaNf::versao(int idNf)
{
    return valor(m_c, QStringLiteral("select ") + shell::versaoRegistro() + QStringLiteral(" from nf_entrada where id_nf_entrada = :id"),
                 parametros({{"id", idNf}}));
}

// Stores the counts and, when finaliza is set, also closes the conference. There are three
// outcomes then: divergent, released, or counted with the stock posting failed. In the last case
// falhou is true although the counts are stored, so it doesn't mean that nothing was saved.
ConferenciaNf::Resultado ConferenciaNf::grava(int idNf, const QList<ItemConferencia>& itens, bool finaliza, int idResponsavel,
                                              const QString& nomeResponsavel, int idUsuario, const QString& versaoLida)
{
    Resultado r;
    if (itens.isEmpty())
        return r;
    // Every quantity is checked before the transaction opens, so one bad value prevents the whole
    // save rather than part of it.
    for (const ItemConferencia& i : itens) {
        if (const auto m = shell::checaValor(shell::TipoValor::QuantidadeContada, QStringLiteral("Quantidade"), i.qtd)) {
            r.falhou = true;
            r.mensagem = *m;
            r.versao = versaoLida;   // nothing written: the window keeps counting
            return r;
        }
    }
    QString numero;
    QString falhaLiberacao;
    try {
        shell::gravaEmTransacao(m_c, [&] {
            // Clears what an earlier run of this body may have left, so that a repeated run starts
            // clean.
            r = Resultado();
            falhaLiberacao.clear();
            // Decided from the invoice read under its lock: one released or put away at another
            // desk keeps its counts and its log, and its stock is never posted twice.
            const auto nf = shell::travaDocumento(m_c, QStringLiteral("nf_entrada"), QStringLiteral("id_nf_entrada"), idNf);
            const QString status = nf.value(QStringLiteral("status")).trimmed();
            if (status != u"ENTRADA" && status != u"DIVERGENTE")
                throw shell::GravacaoRecusada(
                    QStringLiteral("A nota não está pendente de conferência (situação %1); o estoque não foi lançado de novo.").arg(status));
            // Compared after the lock is taken; before it, another desk could still change the
            // invoice between the check and the writes.
            shell::confereVersao(nf, versaoLida);
            numero = nf.value(QStringLiteral("numero_nf"));
            bool divergente = false;
            for (const ItemConferencia& i : itens) {
                // The invoice id in the condition keeps an item id from another invoice from being
                // updated. The update also returns the expected quantity, which saves a second
                // query.
                const QString real = valor(m_c,
                                           QStringLiteral("update nf_entrada_itens set qtde_conferida = :q where id_nf_entrada_itens = :id"
                                                          " and id_nf_entrada = :nf returning qtde_real"),
                                           parametros({{"q", i.qtd.toString()}, {"id", i.id_nf_entrada_itens}, {"nf", idNf}}));
                // compared as stored, exactly
                divergente = divergente || i.qtd != decimalOfText(real);
            }
            // A partial save ends here: the counts are committed, and the status stays as it was
            // so counting can go on.
            if (!finaliza)
                return;
            // Date and time come from the database, so desks with different clocks agree. A person
            // id of zero or less is stored as null.
            m_c.execSql(QStringLiteral("update nf_entrada set id_conferencia = :u, data_conferencia = current_date,"
                                       " hora_conferencia = localtime(0) where id_nf_entrada = :id"),
                        parametros({{"u", idResponsavel > 0 ? QVariant(idResponsavel) : QVariant()}, {"id", idNf}}));
            if (divergente) {
                // No stock is posted. The status check above accepts DIVERGENTE, so the invoice
                // can be counted and finished again.
                m_c.execSql(QStringLiteral("update nf_entrada set status = 'DIVERGENTE' where id_nf_entrada = :id"),
                            parametros({{"id", idNf}}));
                r.divergente = true;
                r.mensagem = QStringLiteral("Conferência com divergência, informa o responsável");
                return;
            }
            // A failed posting takes back only itself: the counts and the conference stay stored.
            platform::db::Savepoint sp(m_c);
            try {
                // The posting and the status change share the savepoint: stock can't be posted
                // with the invoice still open, nor the invoice released without its stock.
                kiv::purchasing::confirma_entrada_nf(m_c, idNf, idUsuario);
                m_c.execSql(QStringLiteral("update nf_entrada set status = 'LIBERADA' where id_nf_entrada = :id"),
                            parametros({{"id", idNf}}));
                sp.commit();
            } catch (const platform::db::DbError& e) {
                // Serialization failure and deadlock concern the whole transaction, so undoing the
                // savepoint isn't enough; they are passed on to gravaEmTransacao.
                if (e.sqlState() == QLatin1String("40001") || e.sqlState() == QLatin1String("40P01"))
                    throw;
                // PostgreSQL refuses further statements after an error until the savepoint is
                // rolled back; without this the counts could not be committed.
                sp.rollback();
                // A function of the database (class P0: a rule of the stock book) raises its own
                // text: shown as it is; other errors translated.
                falhaLiberacao = e.sqlState().startsWith(QLatin1String("P0")) ? e.primaryMessage() : shell::mensagemErro(e);
                return;
            } catch (const std::exception& e) {
                sp.rollback();
                falhaLiberacao = shell::mensagemErro(e);
                return;
            }
            r.liberada = true;
            r.mensagem = QStringLiteral("Conferência correta, nota liberada");
        });
    } catch (const std::exception& e) {
        // Built fresh because r may already say released or divergent for work that was rolled
        // back.
        Resultado recusa;
        recusa.falhou = true;
        recusa.mensagem = shell::mensagemErro(e);
        return recusa;
    }
    // Read again after the save, so the caller has the current value for its next call.
    r.versao = versao(idNf);
    // This failure was kept outside the body because the transaction itself succeeded.
    if (!falhaLiberacao.isEmpty()) {
        r.falhou = true;
        r.mensagem = falhaLiberacao;
    }
    // A finished conference is logged even if it was divergent or its posting failed; a partial
    // save isn't.
    if (finaliza && m_log)
        m_log({QStringLiteral("CONFERENCIA NF ENTRADA"),
               QStringLiteral("NOTA DE ENTRADA ") + numero + QStringLiteral(" CONFERIDA POR ") + nomeResponsavel,
               QStringLiteral("CONFERENCIA DE NOTA"), QStringLiteral("ALERTA")});
    return r;
}

// Marks a released invoice as put away and returns an empty text on success, or the message to
// show.
QString ConferenciaNf::guarda(int idNf, int idGuardador, const QString& nomeGuardador)
{
    try {
        shell::gravaEmTransacao(m_c, [&] {
            const auto nf = shell::travaDocumento(m_c, QStringLiteral("nf_entrada"), QStringLiteral("id_nf_entrada"), idNf);
            // Tested under the lock, so of two desks storing the same invoice the second finds
            // GUARDADA and is refused.
            if (nf.value(QStringLiteral("status")).trimmed() != u"LIBERADA")
                throw shell::GravacaoRecusada(QStringLiteral("Somente notas liberadas podem ser guardadas"));
            m_c.execSql(QStringLiteral("update nf_entrada set status = 'GUARDADA', id_guardador = :g where id_nf_entrada = :id"),
                        parametros({{"g", idGuardador > 0 ? QVariant(idGuardador) : QVariant()}, {"id", idNf}}));
        });
    } catch (const std::exception& e) {
        return shell::mensagemErro(e);
    }
    if (m_log)
        m_log({QStringLiteral("CONFERENCIA NF ENTRADA"),
               QStringLiteral("NOTA DE ENTRADA ")
                   + valor(m_c, QStringLiteral("select numero_nf from nf_entrada where id_nf_entrada = :id"), parametros({{"id", idNf}}))
                   + QStringLiteral(" GUARDADA POR ") + nomeGuardador,
               QStringLiteral("GUARDA DE NOTA"), QStringLiteral("ALERTA")});
    return {};
}

} // namespace kiv::purchasing::pedidos
