#include "shell/BaixaAtualizador.h"

#include "platform/crypto/Certificate.h"
#include "platform/crypto/CryptoError.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/LocalTextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kiv::shell {

OpcoesAtualizador le_opcoes_atualizador(const platform::IniFile& conf, const QString& pastaPrograma)
{
    OpcoesAtualizador o;
    o.site = conf.readString(u"ATUALIZACAO", u"SITE").trimmed();
    const QString caminho = conf.readString(u"ATUALIZACAO", u"CERTIFICADO").trimmed();
    if (!caminho.isEmpty()) {
        QFile f(QDir(pastaPrograma).filePath(caminho));
        if (f.open(QIODevice::ReadOnly))
            o.certificadoPem = QString::fromLatin1(f.readAll());
    }
    return o;
}

namespace {

QByteArray baixa(platform::net::HttpsClient& http, const QString& url)
{
    try {
        platform::net::HttpRequest r;
        r.method = "GET";
        r.url = url;
        return http.send(r).body;
    } catch (const platform::net::HttpError& e) {
        throw AtualizadorError(QStringLiteral("Erro ao baixar: ") + e.message());
    }
}

} // namespace

void baixa_atualizador(const OpcoesAtualizador& opcoes, const QString& destino)
{
    if (!opcoes.site.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        throw AtualizadorError(QStringLiteral("Endereço de atualização não configurado"));
    if (opcoes.certificadoPem.trimmed().isEmpty())
        throw AtualizadorError(QStringLiteral("Certificado do atualizador não configurado: o arquivo não é executado"));
    std::optional<platform::crypto::Certificate> certificado;
    try {
        certificado = platform::crypto::Certificate::fromPem(opcoes.certificadoPem.toLatin1());
    } catch (const platform::crypto::CryptoError& e) {
        throw AtualizadorError(QStringLiteral("Certificado do atualizador inválido: ") + e.message());
    }

    QString base = opcoes.site;
    while (base.endsWith(u'/'))
        base.chop(1);
    const QString url = base + QString::fromLatin1(OpcoesAtualizador::kCaminho);
    platform::net::HttpsClient http(opcoes.http);
    const QByteArray arquivo = baixa(http, url);
    const QByteArray assinatura = baixa(http, url + QStringLiteral(".sig"));
    if (arquivo.isEmpty() || assinatura.isEmpty()
        || !certificado->verify(platform::crypto::DigestAlgorithm::Sha256, arquivo, assinatura))
        throw AtualizadorError(QStringLiteral("Assinatura do atualizador inválida: o arquivo não é executado"));

    QDir().mkpath(QFileInfo(destino).absolutePath());
    try {
        platform::writeFileAtomically(destino, arquivo);
    } catch (const platform::IniError& e) {
        throw AtualizadorError(QStringLiteral("Erro ao baixar: ") + e.message());
    }
    QFile::setPermissions(destino, QFile::permissions(destino) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

} // namespace kiv::shell
