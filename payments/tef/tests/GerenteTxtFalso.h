// Plays the TEF manager program in a request folder and a response folder: takes each request
// file, answers it with a status file and, for the commands that have one, a response file, the
// way the manager does. It runs inside the exchange's pause, so no thread or clock is real.
#pragma once

#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

struct RequisicaoTxt {
    QMap<QString, QString> campos; // "003-000" -> "4567"
    QStringList linhas;            // as written, in order
    QString operator[](const char* chave) const { return campos.value(QString::fromLatin1(chave)); }
};

class GerenteTxtFalso {
public:
    GerenteTxtFalso()
    {
        QDir().mkpath(req());
        QDir().mkpath(resp());
    }
    QString req() const { return m_dir.path() + QStringLiteral("/req/"); }
    QString resp() const { return m_dir.path() + QStringLiteral("/resp/"); }

    // Response fields by command; the three of every answer are added.
    std::function<QStringList(const RequisicaoTxt&)> responder = [](const RequisicaoTxt&) {
        return QStringList{QStringLiteral("009-000 = 0")};
    };
    bool semStatus = false;   // the manager is not running
    bool semResposta = false; // it acknowledges but never answers
    QString idDoStatus;       // another identification number in the status file
    QStringList respostaBruta; // written as the response instead of a well-formed one
    QList<RequisicaoTxt> recebidas;

    QStringList cabecalhos() const
    {
        QStringList r;
        for (const RequisicaoTxt& q : recebidas)
            r << q["000-000"];
        return r;
    }

    void olhar()
    {
        QFile f(req() + QStringLiteral("IntPos.001"));
        if (semStatus || !f.exists() || !f.open(QIODevice::ReadOnly))
            return;
        RequisicaoTxt q;
        const QString texto = QString::fromLatin1(f.readAll());
        f.close();
        f.remove();
        for (const QString& l : texto.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            q.linhas << l;
            const int p = l.indexOf(QStringLiteral(" = "));
            q.campos.insert(l.left(p), l.mid(p + 3));
        }
        recebidas << q;
        const QString h = q["000-000"];
        const QStringList base{QStringLiteral("000-000 = ") + h,
                               QStringLiteral("001-000 = ") + (idDoStatus.isEmpty() ? q["001-000"] : idDoStatus),
                               QStringLiteral("999-999 = 0")};
        escrever(resp() + QStringLiteral("IntPos.sts"), base);
        if (semResposta || h == QLatin1String("ATV") || h == QLatin1String("CNF") || h == QLatin1String("NCN"))
            return;
        QStringList r = respostaBruta.isEmpty() ? base + responder(q) : respostaBruta;
        escrever(resp() + QStringLiteral("IntPos.001"), r);
    }

    static void escrever(const QString& nome, QStringList linhas)
    {
        std::sort(linhas.begin(), linhas.end());
        QFile f(nome);
        f.open(QIODevice::WriteOnly);
        f.write((linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    }

private:
    QTemporaryDir m_dir;
};
