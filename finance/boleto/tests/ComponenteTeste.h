#pragma once

// A boleto component for one bank with a fixed clock, and the ways the bank tests drive it:
// a remittance written to memory, its records, and a return file read from records.

#include "Febraban.h"
#include "TituloTeste.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <QBuffer>

namespace febraban {

inline QString campo(const QString& linha, int pos, int tam) { return linha.mid(pos - 1, tam); }
inline QString brancos(int n) { return QString(n, QLatin1Char(' ')); }

template <typename F>
QString mensagemDe(F&& f)
{
    try {
        f();
    } catch (const kiv::finance::boleto::EZUDaBoleto& e) {
        return e.message();
    }
    return {};
}

struct Componente {
    kiv::finance::boleto::TZUDaBoleto b;
    explicit Componente(kiv::finance::boleto::TZUDaTipoCobranca tipo,
                        kiv::finance::boleto::TZUDaLayoutRemessa layout = kiv::finance::boleto::TZUDaLayoutRemessa::c400)
    {
        b.Banco().setTipoCobranca(tipo);
        b.LayoutRemessa = layout;
        b.Relogio = [] { return QDateTime(QDate(2025, 3, 1), QTime(9, 30, 15)); };
    }
    QByteArray remessa(int numero = 7, const QString& nome = QStringLiteral("teste.rem"))
    {
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        b.NomeArqRemessa = nome;
        b.GerarRemessaStream(numero, buf);
        return buf.data();
    }
    QStringList linhas(int numero = 7, const QString& nome = QStringLiteral("teste.rem"))
    {
        QStringList ls = QString::fromLatin1(remessa(numero, nome)).split(QStringLiteral("\r\n"));
        EXPECT_TRUE(ls.last().isEmpty()) << "the last record ends in CR LF";
        ls.removeLast();
        return ls;
    }
    void ler(const QStringList& ls)
    {
        QByteArray dados = arquivo(ls);
        QBuffer buf(&dados);
        buf.open(QIODevice::ReadOnly);
        b.LerRetorno(&buf);
    }
    template <typename Layout>
    Layout& layout()
    {
        return dynamic_cast<Layout&>(b.Banco().BancoClass());
    }
};

// Two records compared as text, so a failure prints them.
inline void mesmaLinha(const QString& obtida, const QString& esperada, int linha = 0)
{
    EXPECT_EQ(obtida.toStdString(), esperada.toStdString()) << "record " << linha;
}

// The Bradesco "P" digit by the rule: weights 2 to 7 from the right, remainder 1 gives P.
inline QString digitoP(const QString& documento)
{
    const int r = resto11(documento, 7);
    return r == 1 ? QStringLiteral("P") : r == 0 ? QStringLiteral("0") : QString::number(11 - r);
}

// A return line broken at a 1-based position; without a text, one character past its record.
struct Quebra {
    int linha; // index in the file, from 0
    int pos;
    const char* texto;
};

inline QStringList quebrar(QStringList linhas, const Quebra& q)
{
    QString& l = linhas[q.linha];
    if (q.texto)
        l.replace(q.pos - 1, int(qstrlen(q.texto)), QString::fromLatin1(q.texto));
    else
        l += QLatin1Char('X');
    return linhas;
}

// A file with a broken line is refused naming that line, and the titles held before stay.
inline void conferirNadaLido(Componente& c, const QStringList& linhas, const Quebra& q)
{
    QStringList antes;
    for (int i = 0; i < c.b.ListadeBoletos().Count(); ++i)
        antes << c.b.ListadeBoletos().Objects(i).NossoNumero;
    const QString m = mensagemDe([&] { c.ler(quebrar(linhas, q)); });
    EXPECT_TRUE(m.contains(QStringLiteral("Linha %1").arg(q.linha + 1))) << m.toStdString();
    QStringList depois;
    for (int i = 0; i < c.b.ListadeBoletos().Count(); ++i)
        depois << c.b.ListadeBoletos().Objects(i).NossoNumero;
    EXPECT_EQ(depois, antes);
}

} // namespace febraban
