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

// What a return reader gave of a title, every field a bank fills, as text to compare.
inline QString lido(const kiv::finance::boleto::TZUDaTitulo& t)
{
    const auto v = [](const kiv::platform::Decimal& d) { return d.toString(); };
    const auto d = [](const QDate& x) { return x.toString(Qt::ISODate); };
    return QStringList{t.Carteira, t.NossoNumero, t.NumeroDocumento, t.SeuNumero, QString::number(int(t.OcorrenciaOriginal.Tipo)),
                       d(t.DataOcorrencia), d(t.Vencimento()), d(t.DataCredito), d(t.DataBaixa), v(t.ValorDocumento()),
                       v(t.ValorRecebido), v(t.ValorPago), v(t.ValorDesconto), v(t.ValorAbatimento), v(t.ValorMoraJuros), v(t.ValorIOF),
                       v(t.ValorDespesaCobranca), v(t.ValorOutrasDespesas), v(t.ValorOutrosCreditos), QString::number(t.Liquidacao.Banco),
                       t.Liquidacao.Agencia, t.Liquidacao.Origem, t.CodigoLiquidacao, t.MotivoRejeicaoComando.join(u'|'),
                       t.DescricaoMotivoRejeicaoComando.join(u'|'), t.Sacado.NomeSacado, t.Sacado.CNPJCPF}
        .join(QStringLiteral(" ; "));
}

// The same file read a title at a time (each title its own batch through the layout's reader): the titles
// it gives, or the failure; the component is left as it was.
inline QStringList lidoEmLotes(kiv::finance::boleto::TZUDaBoleto& b, QByteArray dados, QString* erro = nullptr)
{
    QBuffer buf(&dados);
    buf.open(QIODevice::ReadOnly);
    QStringList titulos;
    QString m;
    try {
        b.LerRetornoEmLotes(buf, [&] {
            for (int i = 0; i < b.ListadeBoletos().Count(); ++i)
                titulos << lido(b.ListadeBoletos().Objects(i));
        }, 1);
    } catch (const std::exception& e) {
        m = QString::fromUtf8(e.what());
        if (m.isEmpty())
            m = QStringLiteral("?");
    }
    if (erro)
        *erro = m;
    return m.isEmpty() ? titulos : QStringList{};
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
    // The whole-file reader, and the same file read a title at a time before it: the two give the same
    // titles, or both refuse the file.
    void ler(const QStringList& ls)
    {
        QByteArray dados = arquivo(ls);
        QString erroLotes;
        const QStringList emLotes = lidoEmLotes(b, dados, &erroLotes);
        QBuffer buf(&dados);
        buf.open(QIODevice::ReadOnly);
        try {
            b.LerRetorno(&buf);
        } catch (...) {
            EXPECT_FALSE(erroLotes.isEmpty()) << "read a title at a time, the file was taken";
            throw;
        }
        EXPECT_EQ(erroLotes.toStdString(), std::string());
        QStringList inteiro;
        for (int i = 0; i < b.ListadeBoletos().Count(); ++i)
            inteiro << lido(b.ListadeBoletos().Objects(i));
        EXPECT_EQ(emLotes.join(u'\n').toStdString(), inteiro.join(u'\n').toStdString());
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
