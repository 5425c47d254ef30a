#include "payments/tef/paygo/TZUDaTEFPayGoTabelaRedes.h"

#include "payments/tef/EZUDaTEFErro.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace kiv::payments::tef::paygo {

namespace {

QStringList linhasDe(const QByteArray& bytes)
{
    QStringList linhas;
    for (QString l : QString::fromLatin1(bytes).split(QLatin1Char('\n'))) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        linhas << l;
    }
    return linhas;
}

QString semAspas(const QString& campo)
{
    if (campo.size() >= 2 && campo.startsWith(QLatin1Char('"')) && campo.endsWith(QLatin1Char('"')))
        return campo.mid(1, campo.size() - 2);
    return campo;
}

} // namespace

TZUDaTEFPayGoTabelaRedes::TZUDaTEFPayGoTabelaRedes(const QString& aFileName, const QString& aResourceName,
                                                   const QString& pastaPrograma)
{
    if (aFileName.isEmpty()) {
        QString pasta = pastaPrograma.isEmpty() ? QCoreApplication::applicationDirPath() : pastaPrograma;
        if (!pasta.endsWith(QLatin1Char('/')))
            pasta += QLatin1Char('/');
        m_fileName = pasta + QStringLiteral("RedesPayGo.txt");
    } else {
        m_fileName = aFileName;
    }
    m_resourceName = aResourceName.isEmpty() ? QStringLiteral("RedesPayGo") : aResourceName;
}

void TZUDaTEFPayGoTabelaRedes::setFileName(const QString& nome)
{
    if (nome == m_fileName)
        return;
    if (!nome.isEmpty() && !QFileInfo::exists(nome))
        throw EZUDaTEFErro(QStringLiteral("Arquivo: %1 não encontrado").arg(nome));
    m_fileName = nome;
    m_carregada = false;
}

int TZUDaTEFPayGoTabelaRedes::Add(const TZUDaTEFPayGoRede& r)
{
    m_redes.push_back(r);
    return Count() - 1;
}

void TZUDaTEFPayGoTabelaRedes::CarregarDeLista(const QStringList& linhas)
{
    for (const QString& l : linhas) {
        if (l.startsWith(QLatin1Char('#')))
            continue;
        const QStringList campos = l.split(QLatin1Char('|'));
        if (campos.size() <= 3)
            continue;
        bool ok = false;
        TZUDaTEFPayGoRede r;
        r.Codigo = semAspas(campos.at(0)).trimmed().toInt(&ok);
        if (!ok)
            continue;
        r.NomeTrad = semAspas(campos.at(1)).trimmed();
        r.NomePGWeb = semAspas(campos.at(2)).trimmed();
        r.CodSATCFe = semAspas(campos.at(3)).trimmed().toInt(&ok);
        if (!ok)
            r.CodSATCFe = 999;
        r.CNPJ = campos.size() > 4 ? semAspas(campos.at(4)) : QString();
        Add(r);
    }
}

void TZUDaTEFPayGoTabelaRedes::Load()
{
    m_redes.clear();
    m_carregada = false;
    QFile arquivo(m_fileName);
    if (!m_fileName.isEmpty() && arquivo.exists()) {
        if (!arquivo.open(QIODevice::ReadOnly))
            throw EZUDaTEFErro(QStringLiteral("Arquivo: %1 não encontrado").arg(m_fileName));
        CarregarDeLista(linhasDe(arquivo.readAll()));
    } else {
        QFile recurso(QStringLiteral(":/tef/") + m_resourceName);
        if (!recurso.open(QIODevice::ReadOnly))
            throw EZUDaTEFErro(QStringLiteral("Recurso %1 não encontrado").arg(m_resourceName));
        CarregarDeLista(linhasDe(recurso.readAll()));
    }
    m_carregada = true;
}

const TZUDaTEFPayGoRede* TZUDaTEFPayGoTabelaRedes::Find(qint32 aCodigo)
{
    if (!m_carregada)
        Load();
    for (const TZUDaTEFPayGoRede& r : m_redes)
        if (r.Codigo == aCodigo)
            return &r;
    return nullptr;
}

const TZUDaTEFPayGoRede* TZUDaTEFPayGoTabelaRedes::FindPGWeb(const QString& aNomePGWeb)
{
    if (!m_carregada)
        Load();
    const QString nome = aNomePGWeb.trimmed();
    for (const TZUDaTEFPayGoRede& r : m_redes)
        if (r.NomePGWeb.compare(nome, Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

TZUDaTEFPayGoTabelaRedes& RedesPayGoGlobal()
{
    static TZUDaTEFPayGoTabelaRedes tabela;
    return tabela;
}

} // namespace kiv::payments::tef::paygo
