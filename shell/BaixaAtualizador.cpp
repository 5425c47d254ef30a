#include "shell/BaixaAtualizador.h"

#include "platform/crypto/Certificate.h"
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Digest.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/LocalTextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace kiv::shell {

OpcoesAtualizador leOpcoesAtualizador(const platform::IniFile& conf, const QString& pastaPrograma)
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

const QRegularExpression& versaoValida()
{
    static const QRegularExpression r(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
    return r;
}

// The installed updater's version; none when no version was recorded (nothing installed yet, or a program
// placed before versions were kept). Raises when the recorded one cannot be read: an older release could then
// pass for a newer one.
std::optional<QString> versaoInstalada(const QString& destino)
{
    QFile f(destino + QStringLiteral(".versao"));
    if (!f.exists())
        return std::nullopt;
    const QString v = f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QString();
    if (!versaoValida().match(v).hasMatch())
        throw AtualizadorError(QStringLiteral("Versão instalada do atualizador ilegível (\"%1\"): o arquivo não é executado")
                                   .arg(v));
    return v;
}

} // namespace

std::optional<ManifestoAtualizador> leManifesto(const QByteArray& texto)
{
    ManifestoAtualizador m;
    for (const QByteArray& linhaBruta : texto.split('\n')) {
        const QByteArray linha = linhaBruta.trimmed();
        if (linha.startsWith("versao="))
            m.versao = QString::fromLatin1(linha.mid(7));
        else if (linha.startsWith("sha256="))
            m.sha256 = QByteArray::fromHex(linha.mid(7));
    }
    if (!versaoValida().match(m.versao).hasMatch() || m.sha256.size() != 32)
        return std::nullopt;
    return m;
}

int comparaVersoes(const QString& a, const QString& b)
{
    const QStringList pa = a.split(u'.');
    const QStringList pb = b.split(u'.');
    for (qsizetype i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        const qlonglong x = i < pa.size() ? pa[i].toLongLong() : 0;
        const qlonglong y = i < pb.size() ? pb[i].toLongLong() : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

void baixaAtualizador(const OpcoesAtualizador& opcoes, const QString& destino, const QString& caminho)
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
    const QString url = base + caminho;
    platform::net::HttpsClient http(opcoes.http);
    http.options().maxBodyBytes = OpcoesAtualizador::kMaxManifesto;
    const QByteArray manifesto = baixa(http, url + QStringLiteral(".manifest"));
    const QByteArray assinatura = baixa(http, url + QStringLiteral(".manifest.sig"));
    const std::optional<ManifestoAtualizador> m = leManifesto(manifesto);
    if (!m || assinatura.isEmpty()
        || !certificado->verify(platform::crypto::DigestAlgorithm::Sha256, manifesto, assinatura))
        throw AtualizadorError(QStringLiteral("Assinatura do atualizador inválida: o arquivo não é executado"));
    const std::optional<QString> instalada = versaoInstalada(destino);
    if (instalada && comparaVersoes(m->versao, *instalada) < 0)
        throw AtualizadorError(QStringLiteral("Versão do atualizador %1 é anterior à instalada %2: o arquivo não é executado")
                                   .arg(m->versao, *instalada));
    http.options().maxBodyBytes = OpcoesAtualizador::kMaxArquivo;
    const QByteArray arquivo = baixa(http, url);
    if (!platform::crypto::constantTimeEquals(platform::crypto::digest(platform::crypto::DigestAlgorithm::Sha256, arquivo),
                                              m->sha256))
        throw AtualizadorError(QStringLiteral("Assinatura do atualizador inválida: o arquivo não é executado"));

    QDir().mkpath(QFileInfo(destino).absolutePath());
    try {
        platform::writeFileAtomically(destino, arquivo);
        platform::writeFileAtomically(destino + QStringLiteral(".versao"), m->versao.toLatin1());
    } catch (const platform::IniError& e) {
        throw AtualizadorError(QStringLiteral("Erro ao baixar: ") + e.message());
    }
    QFile::setPermissions(destino, QFile::permissions(destino) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

} // namespace kiv::shell
