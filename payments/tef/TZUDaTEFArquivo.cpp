/*
 * Parses, edits and stores text lines of the form key, separator, value. TZUDaTEFArquivo keeps
 * whole lines sorted and finds a field by its key prefix; a read parses the line found into one
 * shared TZUDaTEFLinha, which the next read overwrites. Loading and writing fields both insert
 * through adicionar, which keeps the order, and GravarArquivo replaces the target only after a
 * complete temporary file exists. TZUDaTEFParametros is a separate, unsorted list of number=value
 * lines.
 */
#include "payments/tef/TZUDaTEFArquivo.h"

#include "payments/tef/EZUDaTEFErro.h"
#include "platform/text/Numbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kiv::payments::tef {

namespace {

// The blanks are part of the separator, so an "=" without them can stand inside a key or a value.
const QString kSeparador = QStringLiteral(" = ");

// A rename is an entry in the folder, so the folder needs its own sync for it to survive a power
// loss. Nothing is reported when the folder cannot be opened.
void sincronizarPasta(const QString& pasta)
{
    const int fd = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

// (1000, 1234) gives "1000-123": a long sequence loses its last digits, so 1234 and 1239 would
// share one key. Sequences must stay below 1000.
QString chaveTEF(qint32 identificacao, qint32 sequencia)
{
    QString seq = QString::number(sequencia).rightJustified(3, QLatin1Char('0'));
    if (seq.size() > 3)
        seq = seq.left(3);
    return QString::number(identificacao).rightJustified(3, QLatin1Char('0')) + QLatin1Char('-') + seq;
}

// For "007-012 = 5" the separator is at 7, so the key is "007-012" and the value starts at 10. The
// hyphen gives hifen 4, from which come identification 7 and sequence 12. A line without a
// separator clears every part.
void TZUDaTEFLinha::setLinha(const QString& linha)
{
    if (linha == m_linha && !linha.isEmpty())
        return;
    m_linha = linha;
    // " =" at the very end counts as a separator with an empty value.
    const int p = QString(linha + QLatin1Char(' ')).indexOf(kSeparador);
    if (p < 0) {
        m_chave.clear();
        m_identificacao = 0;
        m_sequencia = 0;
        m_informacao.setAsString(QString());
        return;
    }
    m_chave = linha.left(p);
    m_informacao.setAsString(linha.mid(p + kSeparador.size()));
    // The id is read from before the first "-", but never from fewer than three characters.
    int hifen = m_chave.indexOf(QLatin1Char('-')) + 1;
    if (hifen < 4)
        hifen = 4;
    m_identificacao = static_cast<qint32>(platform::longOrZero(m_chave.left(hifen - 1)));
    m_sequencia = static_cast<qint16>(platform::longOrZero(m_chave.mid(hifen, 3)));
}

QString TZUDaTEFLinha::Chave() const
{
    if (m_linha.isEmpty() && m_identificacao != 0)
        return chaveTEF(m_identificacao, m_sequencia);
    return m_chave;
}

// The binary search works only while the list is sorted, so all inserts must come through here. An
// identical line is dropped; the same key with another value is kept.
void TZUDaTEFArquivo::adicionar(const QString& linha)
{
    const auto it = std::lower_bound(m_linhas.begin(), m_linhas.end(), linha);
    if (it != m_linhas.end() && *it == linha)
        return;
    m_linhas.insert(it, linha);
}

int TZUDaTEFArquivo::AchaLinha(const QString& chave) const
{
    // With the separator in the prefix, "007-01" cannot match "007-012". If a key occurs twice,
    // the line that sorts first is found.
    const QString prefixo = chave + kSeparador;
    for (int i = 0; i < m_linhas.size(); ++i)
        if (m_linhas.at(i).startsWith(prefixo))
            return i;
    return -1;
}

int TZUDaTEFArquivo::AchaLinha(qint32 identificacao, qint32 sequencia) const
{
    return AchaLinha(chaveTEF(identificacao, sequencia));
}

void TZUDaTEFArquivo::GravaInformacao(const QString& chave, const QString& informacao)
{
    const int i = AchaLinha(chave);
    // The old line is removed rather than edited in place, because the new value may sort
    // elsewhere among lines with the same key.
    if (i >= 0)
        m_linhas.removeAt(i);
    if (!informacao.isEmpty())
        adicionar(chave + kSeparador + informacao);
}

void TZUDaTEFArquivo::GravaInformacao(const QString& chave, const TZUDaInformacao& informacao)
{
    GravaInformacao(chave, informacao.AsString());
}

void TZUDaTEFArquivo::GravaInformacao(qint32 identificacao, qint32 sequencia, const QString& informacao)
{
    GravaInformacao(chaveTEF(identificacao, sequencia), informacao);
}

void TZUDaTEFArquivo::GravaInformacao(qint32 identificacao, qint32 sequencia, const TZUDaInformacao& informacao)
{
    GravaInformacao(chaveTEF(identificacao, sequencia), informacao.AsString());
}

const TZUDaTEFLinha& TZUDaTEFArquivo::LeLinha(const QString& chave)
{
    const int i = AchaLinha(chave);
    // An absent field reads as one blank, and so as 0 in every typed reading.
    m_linha.setLinha(i >= 0 ? m_linhas.at(i) : chave + QStringLiteral(" =  "));
    return m_linha;
}

const TZUDaTEFLinha& TZUDaTEFArquivo::LeLinha(qint32 identificacao, qint32 sequencia)
{
    return LeLinha(chaveTEF(identificacao, sequencia));
}

const TZUDaInformacao& TZUDaTEFArquivo::LeInformacao(qint32 identificacao, qint32 sequencia)
{
    return LeLinha(identificacao, sequencia).Informacao();
}

const TZUDaInformacao& TZUDaTEFArquivo::LeInformacao(const QString& chave)
{
    return LeLinha(chave).Informacao();
}

const TZUDaTEFLinha& TZUDaTEFArquivo::Linha(int index)
{
    // An index out of range yields an empty line, which parses to an empty key and identification
    // 0.
    m_linha.setLinha(m_linhas.value(index));
    return m_linha;
}

QString TZUDaTEFArquivo::texto() const
{
    QString t;
    for (const QString& l : m_linhas)
        t += l + QStringLiteral("\r\n");
    return t;
}

void TZUDaTEFArquivo::LeArquivo(const QString& nomeArquivo)
{
    Clear();
    QFile f(nomeArquivo);
    if (!QFileInfo(nomeArquivo).isFile() || !f.open(QIODevice::ReadOnly))
        throw EZUDaTEFArquivo(QStringLiteral("Arquivo: %1 não encontrado").arg(nomeArquivo));
    // Latin-1 maps each byte to one character, so reading cannot fail on odd bytes and
    // GravarArquivo writes the same bytes back.
    const QString t = QString::fromLatin1(f.readAll());
    for (QString l : t.split(QLatin1Char('\n'))) {
        // Accepts both CR LF and plain LF endings. Blank lines are dropped, and the order in the
        // file does not matter because adicionar sorts.
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        if (!l.isEmpty())
            adicionar(l);
    }
}

void TZUDaTEFArquivo::GravarArquivo(const QString& nomeArquivo, bool doFlushToDisk) const
{
    const QString t = texto();
    // Empty content does not wipe an existing file; without one, an empty file is created.
    if (t.isEmpty() && QFileInfo::exists(nomeArquivo))
        return;
    const QByteArray bytes = t.toLatin1();
    // Beside the target, so the rename stays within one file system and replaces the file in a
    // single step. A leftover from a crash ends in ".grv", which the journal's "ZUDa_*.tef" search
    // skips, and the next write truncates it.
    const QString temporario = nomeArquivo + QStringLiteral(".grv");
    QFile f(temporario);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EZUDaTEFErro(QStringLiteral("Não foi possível gravar %1: %2").arg(nomeArquivo, f.errorString()));
    // The order matters: flush hands Qt's buffer to the system, and only then can fsync put all of
    // it on disk. Both come before the rename, so the final name never points to partial content.
    const bool escrito = f.write(bytes) == bytes.size() && f.flush()
                         && (!doFlushToDisk || ::fsync(f.handle()) == 0);
    // Read before close(), which resets the error text.
    const QString erro = escrito ? QString() : f.errorString();
    f.close();
    if (!escrito) {
        QFile::remove(temporario);
        throw EZUDaTEFErro(QStringLiteral("Não foi possível gravar %1: %2").arg(nomeArquivo, erro));
    }
    if (::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(nomeArquivo).constData()) != 0) {
        // Taken before the remove, which could change errno.
        const QString motivo = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temporario);
        throw EZUDaTEFErro(QStringLiteral("Não foi possível gravar %1: %2").arg(nomeArquivo, motivo));
    }
    if (doFlushToDisk)
        sincronizarPasta(QFileInfo(nomeArquivo).absolutePath());
}

int TZUDaTEFParametros::indice(quint16 info) const
{
    // The "=" keeps field 1 from matching a line of field 12.
    const QString nome = QString::number(info) + QLatin1Char('=');
    for (int i = 0; i < m_linhas.size(); ++i)
        if (m_linhas.at(i).startsWith(nome))
            return i;
    return -1;
}

QString TZUDaTEFParametros::ValueInfo(quint16 info) const
{
    const int i = indice(info);
    // Cuts at the first "=", so "5=a=b" gives "a=b". A missing field and an empty one both read as
    // empty text.
    return i < 0 ? QString() : m_linhas.at(i).mid(m_linhas.at(i).indexOf(QLatin1Char('=')) + 1);
}

void TZUDaTEFParametros::setValueInfo(quint16 info, const QString& valor)
{
    const int i = indice(info);
    const QString linha = QString::number(info) + QLatin1Char('=') + valor;
    if (valor.isEmpty()) {
        if (i >= 0)
            m_linhas.removeAt(i);
    } else if (i >= 0) {
        // Replaces in place, so the parameters keep the order in which they were added.
        m_linhas[i] = linha;
    } else {
        m_linhas.append(linha);
    }
}

} // namespace kiv::payments::tef
