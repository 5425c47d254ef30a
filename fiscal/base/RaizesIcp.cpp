/*
 * Gathers certification authority certificates from a folder or a zip and installs them as PEM
 * files in a target folder. The bundle is first read into memory as a list of `Lido`, within
 * limits on file size, file count and total bytes; each entry is then parsed, filtered and named,
 * and the disk is touched only after that. Failures have two levels: a text in `erro` ends the
 * run, while a bad file is recorded as refused and the rest go on. The path of the trusted
 * authorities is resolved separately, from the program folder and the configured value.
 */
#include "fiscal/base/RaizesIcp.h"

#include "platform/crypto/Certificate.h"
#include "platform/crypto/CryptoError.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <zip.h>

namespace kiv::fiscal {

namespace crypto = platform::crypto;

namespace {

// The ITI's bundle holds a few hundred certificates of a few kilobytes each.
constexpr qint64 kTamanhoMaximoArquivo = 1024 * 1024;
// Used for the size of the zip itself and, apart from that, for the sum of the contents kept after
// unpacking, since a small zip can unpack to far more.
constexpr qint64 kTamanhoMaximoPacote = 64 * 1024 * 1024;
// Counts files of whatever kind, not just certificates; for a zip, its folder entries count too.
constexpr int kArquivosMaximos = 5000;

// One file of the bundle. When `erro` is set, `dados` is empty and the installer reports the file
// as refused without parsing it.
struct Lido {
    QString nome;       // as the bundle names it
    QByteArray dados;
    QString erro;       // why it was not read
};

QString tamanhoExcedido() { return QStringLiteral("arquivo maior que %1 bytes").arg(kTamanhoMaximoArquivo); }

// Appends the files under `pasta` to `lidos` and returns an empty text on success. On a returned
// error `lidos` may be partly filled, and the caller drops it.
QString lePasta(const QString& pasta, QList<Lido>& lidos)
{
    // Links are neither listed nor followed, so the walk stays inside the chosen tree and can't
    // loop.
    QDirIterator it(pasta, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    qint64 total = 0;
    while (it.hasNext()) {
        const QString caminho = it.next();
        // Tested before the append: 5000 files pass, and finding one more ends the reading.
        if (lidos.size() >= kArquivosMaximos)
            return QStringLiteral("A pasta tem mais de %1 arquivos").arg(kArquivosMaximos);
        Lido l;
        l.nome = QDir(pasta).relativeFilePath(caminho);
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly))
            l.erro = QStringLiteral("não foi possível ler o arquivo");
        else if (f.size() > kTamanhoMaximoArquivo)
            l.erro = tamanhoExcedido();
        else
            l.dados = f.read(kTamanhoMaximoArquivo);
        total += l.dados.size();
        if (total > kTamanhoMaximoPacote)
            return QStringLiteral("A pasta tem mais de %1 bytes de certificados").arg(kTamanhoMaximoPacote);
        lidos.append(l);
    }
    return {};
}

// Same contract as `lePasta`: an empty text means success. Each path that returns after the zip is
// opened closes it with `zip_discard`, which writes nothing back.
QString leZip(const QString& arquivo, QList<Lido>& lidos)
{
    if (QFileInfo(arquivo).size() > kTamanhoMaximoPacote)
        return QStringLiteral("O arquivo tem mais de %1 bytes").arg(kTamanhoMaximoPacote);
    int codigo = 0;
    zip_t* zip = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY, &codigo);
    if (!zip)
        return QStringLiteral("O arquivo não é um .zip legível");
    const zip_int64_t n = zip_get_num_entries(zip, 0);
    if (n > kArquivosMaximos) {
        zip_discard(zip);
        return QStringLiteral("O .zip tem mais de %1 arquivos").arg(kArquivosMaximos);
    }
    qint64 total = 0;
    QString erro;
    for (zip_int64_t i = 0; i < n && erro.isEmpty(); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            continue;
        Lido l;
        l.nome = QString::fromUtf8(st.name);
        if (l.nome.endsWith(u'/'))
            continue;   // a folder
        // The sizes the directory gives are not trusted: the read itself stops at the limit.
        zip_file_t* f = zip_fopen_index(zip, zip_uint64_t(i), 0);
        if (!f) {
            l.erro = QStringLiteral("não foi possível ler o arquivo (protegido ou de compressão desconhecida)");
        } else {
            char buf[16384];
            zip_int64_t lidosAgora = 0;
            // The size test runs after each read, so a file of exactly 1048576 bytes (64 full
            // buffers) is kept, and a larger one is held only up to one buffer past the limit.
            while ((lidosAgora = zip_fread(f, buf, sizeof buf)) > 0 && l.dados.size() <= kTamanhoMaximoArquivo)
                l.dados.append(buf, qsizetype(lidosAgora));
            if (lidosAgora < 0)
                l.erro = QStringLiteral("arquivo corrompido no .zip");
            zip_fclose(f);
            if (l.dados.size() > kTamanhoMaximoArquivo)
                l.erro = tamanhoExcedido();
            // A partial content must neither be parsed nor count towards the total.
            if (!l.erro.isEmpty())
                l.dados.clear();
        }
        total += l.dados.size();
        if (total > kTamanhoMaximoPacote)
            erro = QStringLiteral("O .zip tem mais de %1 bytes de certificados").arg(kTamanhoMaximoPacote);
        lidos.append(l);
    }
    zip_discard(zip);
    return erro;
}

// Every certificate of a file: the PEM blocks it holds, or the file as DER.
QList<crypto::Certificate> certificados(const QByteArray& dados)
{
    static const QByteArray inicio("-----BEGIN CERTIFICATE-----");
    static const QByteArray fim("-----END CERTIFICATE-----");
    QList<crypto::Certificate> r;
    if (!dados.contains(inicio)) {
        r.append(crypto::Certificate::fromDer(dados));
        return r;
    }
    // One broken block throws out of the function, so the good blocks of the same file are lost
    // with it.
    for (qsizetype de = dados.indexOf(inicio); de >= 0; de = dados.indexOf(inicio, de + 1)) {
        const qsizetype ate = dados.indexOf(fim, de);
        if (ate < 0)
            throw crypto::CryptoError(QStringLiteral("bloco PEM sem fim"));
        r.append(crypto::Certificate::fromPem(dados.mid(de, ate + fim.size() - de)));
    }
    return r;
}

// The file's last name part, kept to letters, digits, "-", "_" and ".", without its extension.
QString nomeBase(const QString& nome)
{
    // Backslashes become slashes first, so that a Windows path also loses its folders: "ac\Raiz
    // v5.crt" gives "Raiz_v5".
    QString base = QFileInfo(QString(nome).replace(u'\\', u'/')).completeBaseName();
    base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    while (base.startsWith(u'.'))
        base.remove(0, 1);
    return base.isEmpty() ? QStringLiteral("autoridade") : base.left(80);
}

} // namespace

// An absolute configured value is kept as it is; a relative one is joined to the program folder,
// and a blank one means the default folder.
QString certificadosConfiaveis(const QString& pastaPrograma, const QString& valorConfIni)
{
    const QString valor = valorConfIni.trimmed().isEmpty() ? QString::fromLatin1(kPastaCertificadosPadrao)
                                                            : valorConfIni.trimmed();
    return QDir::cleanPath(QDir(pastaPrograma).absoluteFilePath(valor));
}

QString InstalacaoRaizes::relatorio() const
{
    QStringList linhas;
    // The error doesn't replace the lists: after a write failure halfway, the files already
    // written are still reported.
    if (!erro.isEmpty())
        linhas << erro;
    for (const QString& nome : instalados)
        linhas << QStringLiteral("Instalado: %1").arg(nome);
    for (const Recusa& r : recusados)
        linhas << QStringLiteral("Recusado: %1 (%2)").arg(r.arquivo, r.motivo);
    linhas << QStringLiteral("%1 certificado(s) de autoridade instalado(s), %2 arquivo(s) recusado(s).")
                  .arg(instalados.size())
                  .arg(recusados.size());
    return linhas.join(u'\n');
}

// Returns at the first error that concerns the whole run. Errors found before `mkpath` leave the
// target untouched.
InstalacaoRaizes instalaRaizesIcp(const QString& origem, const QString& pasta)
{
    InstalacaoRaizes r;
    const QFileInfo info(origem);
    QList<Lido> lidos;
    if (info.isDir())
        r.erro = lePasta(info.absoluteFilePath(), lidos);
    else if (info.isFile())
        r.erro = leZip(info.absoluteFilePath(), lidos);
    else
        r.erro = QStringLiteral("Arquivo ou pasta não encontrado: %1").arg(origem);
    if (!r.erro.isEmpty())
        return r;
    // The configured entry may name a single file, which can't receive an install. A path that
    // doesn't exist yet passes here and is created later.
    if (QFileInfo(pasta).exists() && !QFileInfo(pasta).isDir()) {
        r.erro = QStringLiteral("%1 não é uma pasta ([NFE] %2 do conf.ini nomeia um arquivo)")
                     .arg(pasta, QString::fromLatin1(kEntradaCertificadosConfiaveis));
        return r;
    }

    QList<std::pair<QString, QByteArray>> aGravar;   // file name, PEM
    QSet<QString> nomes;
    QSet<QByteArray> vistos;
    for (const Lido& l : std::as_const(lidos)) {
        if (!l.erro.isEmpty()) {
            r.recusados.append({l.nome, l.erro});
            continue;
        }
        QList<crypto::Certificate> lista;
        try {
            lista = certificados(l.dados);
        } catch (const crypto::CryptoError&) {
            r.recusados.append({l.nome, QStringLiteral("não é um certificado (PEM ou DER)")});
            continue;
        }
        for (qsizetype i = 0; i < lista.size(); ++i) {
            const crypto::Certificate& c = lista.at(i);
            if (!c.isCertificationAuthority()) {
                r.recusados.append({l.nome, QStringLiteral("%1 não é certificado de autoridade certificadora").arg(
                                                c.subjectName())});
                continue;
            }
            const QByteArray der = c.der();
            // The same certificate under two names is installed once, under the first; the repeat
            // is not reported as refused.
            if (vistos.contains(der))
                continue;
            vistos.insert(der);
            // The number is the position in the file, refused ones included: the second
            // certificate of "cadeia.crt" becomes "cadeia-2".
            QString nome = nomeBase(l.nome) + (i > 0 ? QStringLiteral("-%1").arg(i + 1) : QString());
            // Compared in lower case, because "AC.pem" and "ac.pem" are one file on a file system
            // that ignores case.
            if (nomes.contains(nome.toLower()))
                nome += u'-' + c.thumbprintSha1().left(8);
            nomes.insert(nome.toLower());
            aGravar.append({nome + QStringLiteral(".pem"), c.pem()});
        }
    }
    if (aGravar.isEmpty()) {
        r.erro = QStringLiteral("Nenhum certificado de autoridade certificadora em %1").arg(origem);
        return r;
    }
    if (!QDir().mkpath(pasta)) {
        r.erro = QStringLiteral("Não foi possível criar a pasta %1").arg(pasta);
        return r;
    }
    for (const auto& [nome, pem] : aGravar) {
        // `QSaveFile` replaces an existing file of that name only on `commit`, so a failed write
        // leaves the earlier one intact. Files under other names stay in the folder.
        QSaveFile f(QDir(pasta).filePath(nome));
        if (!f.open(QIODevice::WriteOnly) || f.write(pem) != pem.size() || !f.commit()) {
            r.erro = QStringLiteral("Não foi possível gravar %1: %2").arg(f.fileName(), f.errorString());
            return r;
        }
        r.instalados.append(nome);
    }
    return r;
}

} // namespace kiv::fiscal
