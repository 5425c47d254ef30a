/*
 * Ties a database to one site key by recording the key's id in row 1 of chave_site and comparing
 * it with the key file on this workstation. garanteChaveSite records an id when there is none and
 * otherwise only checks; novaChaveSite moves the stored secrets to a fresh key. During that move
 * segredos opens the old values and novos protects them again from a temporary key file, which
 * replaces the current one only after the commit.
 */
#include "shell/ChaveSite.h"

#include "platform/crypto/SecretProtector.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QFile>
#include <cstdio>

namespace kiv::shell {

using platform::crypto::CryptoError;
using platform::crypto::SecretKind;
using platform::crypto::SecretProtector;
using platform::crypto::SiteKeyMissing;
using platform::db::Connection;
using platform::db::Params;
using platform::db::Repeat;

namespace {

QString chaveGravada(Connection& conexao)
{
    return conexao.selectValue(QStringLiteral("select chave from chave_site where id_chave_site = 1")).toString();
}

void confere(const SecretProtector& segredos, const QString& gravada)
{
    // No key at all gets the general message; a key with another id gets one naming both, which
    // tells the user which key the database expects.
    if (!segredos.hasSiteKey())
        throw SiteKeyMissing(segredos.siteKeyMissingMessage());
    const QString local = segredos.siteKeyId();
    if (local != gravada)
        throw SiteKeyMissing(segredos.siteKeyMissingMessage(
            QStringLiteral("o banco usa a chave %1 e o arquivo desta estação guarda a chave %2").arg(gravada, local)));
}

} // namespace

EstadoChaveSite garanteChaveSite(Connection& conexao, const SecretProtector& segredos)
{
    QString gravada = chaveGravada(conexao);
    if (!gravada.isEmpty()) {
        confere(segredos, gravada);
        return EstadoChaveSite::Presente;
    }
    const QString nova = segredos.createSiteKey();
    // Two set-ups at once: the first id recorded is the database's.
    conexao.execSql(QStringLiteral("insert into chave_site (id_chave_site, chave) values (1, :chave) "
                                   "on conflict (id_chave_site) do nothing"),
                    {{QStringLiteral("chave"), nova}});
    // Read again because the insert does nothing when another set-up got there first: if that one
    // recorded A and this one made B, gravada is A and confere throws.
    gravada = chaveGravada(conexao);
    confere(segredos, gravada);
    return EstadoChaveSite::Criada;
}

NovaChaveSite novaChaveSite(Connection& conexao, const SecretProtector& segredos)
{
    const QString atual = segredos.siteKeyFilePath();
    const QString proxima = atual + QStringLiteral(".nova");
    QFile::remove(proxima); // left by a change that failed before it
    const SecretProtector novos = segredos.withSiteKey(proxima);
    NovaChaveSite r;
    try {
        platform::db::Transaction t(conexao);
        // The row lock makes a second key change wait for this one to end before it reads the id.
        const QString gravada = conexao
                                    .selectValue(QStringLiteral("select chave from chave_site where "
                                                                "id_chave_site = 1 for update"))
                                    .toString();
        if (gravada.isEmpty())
            throw CryptoError(QStringLiteral("O banco não tem chave do site"));
        confere(segredos, gravada);
        r.chave = novos.createSiteKey();
        for (const SegredoDoBanco& s : kSegredosDoBanco) {
            const QString tabela = conexao.quoteIdentifier(QString::fromLatin1(s.tabela));
            const QString chave = conexao.quoteIdentifier(QString::fromLatin1(s.chave));
            const QString coluna = conexao.quoteIdentifier(QString::fromLatin1(s.coluna));
            // Null values drop out too, since null <> '' is not true. The lock keeps a row from
            // changing between this read and its update.
            const auto linhas = conexao.exec(QStringLiteral("select %1, %2 from %3 where %2 <> '' order by %1 for update")
                                                 .arg(chave, coluna, tabela),
                                             {}, Repeat::Never);
            for (int i = 0; i < linhas.rows(); ++i) {
                const QString id = linhas.text(i, 0);
                const QString guardado = linhas.text(i, 1);
                QString valor;
                // Only a value with the prefix may fail and be skipped; an exception from the
                // other branch goes to the outer catch, and the commit is never reached.
                if (guardado.startsWith(QLatin1String(SecretProtector::kPrefix))) {
                    try {
                        valor = segredos.unprotect(guardado);
                    } catch (const CryptoError&) {
                        r.deixados << QStringLiteral("%1 %2").arg(QString::fromLatin1(s.tabela), id);
                        continue;
                    }
                } else {
                    valor = segredos.unprotect(guardado);
                }
                Params p;
                p.add(QStringLiteral("valor")).setValue(novos.protect(valor, SecretKind::DatabaseValue));
                p.add(QStringLiteral("id")).setValue(id);
                // id was read as text, so the key is compared as text whatever its column type.
                conexao.execSql(QStringLiteral("update %1 set %2 = :valor where %3::text = :id").arg(tabela, coluna, chave),
                                p);
                ++r.protegidos;
            }
        }
        conexao.execSql(QStringLiteral("update chave_site set chave = :chave, data_hora = current_timestamp "
                                       "where id_chave_site = 1"),
                        {{QStringLiteral("chave"), r.chave}});
        t.commit();
    } catch (...) {
        QFile::remove(proxima);
        throw;
    }
    // rename(2) puts the new file in place in one step; the old key opens nothing of this database now.
    if (std::rename(QFile::encodeName(proxima).constData(), QFile::encodeName(atual).constData()) != 0)
        throw CryptoError(QStringLiteral("Os valores do banco estão na nova chave do site, mas o arquivo %1 não "
                                         "substituiu %2: mova-o para lá.")
                              .arg(proxima, atual));
    // Reached only with the new file in place. A failed rename throws outside the try block, so
    // the .nova file, which the committed values now need, is not removed.
    return r;
}

} // namespace kiv::shell
