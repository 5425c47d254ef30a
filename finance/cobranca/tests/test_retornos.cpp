// Every return fixture of every bank (the folder retornos/, each file beside its account's settings), read as the
// return window reads it: its listing against the file read whole with a select per line, its check through the
// account's layout against the component's whole-file reader, title by title; and the same files with the
// trailing blanks of every line removed, which must read as the files they came from; and each with a detail longer
// by data or a letter in its value, refused by both naming the line.
#include "finance/boleto/CodecCnab_p.h"
#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/cobranca/RetornoBoletos.h"
#include "finance/cobranca/tests/BaseCobranca.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

using namespace kiv::finance::cobranca;
using kiv::finance::boleto::TZUDaBoleto;
using kiv::finance::cobranca::testes::BaseCobranca;
using kiv::platform::Decimal;

namespace {

struct Fixture {
    QString nome;
    QByteArray conteudo;
    QString configuracao;  // the account's settings, as the component writes them
    bool cnab240 = false;
};

QList<Fixture> fixturesDaPasta()
{
    const QDir pasta(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/finance/cobranca/tests/retornos"));
    QList<Fixture> r;
    for (const QString& nome : pasta.entryList({QStringLiteral("*.ret")}, QDir::Files, QDir::Name)) {
        QFile f(pasta.filePath(nome));
        QFile ini(pasta.filePath(QString(nome).replace(QStringLiteral(".ret"), QStringLiteral(".ini"))));
        if (!f.open(QIODevice::ReadOnly) || !ini.open(QIODevice::ReadOnly))
            continue;
        const QString configuracao = QString::fromUtf8(ini.readAll());
        r << Fixture{nome, f.readAll(), configuracao, configuracao.contains(QLatin1String("CNAB=0"))};
    }
    return r;
}

// Every line without the blanks at its end, as a download or an editor leaves it.
QByteArray semBrancosNoFim(const QByteArray& conteudo)
{
    QByteArray r;
    for (QByteArray linha : conteudo.split('\n')) {
        const bool cr = linha.endsWith('\r');
        if (cr)
            linha.chop(1);
        while (linha.endsWith(' '))
            linha.chop(1);
        r += linha + (cr ? "\r\n" : "\n");
    }
    r.chop(1);   // the split's last piece had no line end
    return r;
}

QString digitos(const QString& texto)
{
    QString d;
    for (const QChar c : texto)
        if (c.isDigit())
            d += c;
    while (d.startsWith(u'0'))
        d.remove(0, 1);
    return d;
}

// One line of the list as text to compare: every field the window shows or processes.
QString comoTexto(const LinhaRetorno& l)
{
    return QStringList{l.documento, l.cliente, l.vencimento.toString(Qt::ISODate), l.emissao.toString(Qt::ISODate),
                       l.valor.toString(), l.valorInvalido ? QStringLiteral("inválido") : QString(), l.ocorrencia, l.retorno,
                       l.motivo, QString::number(l.id_contas_receber), l.data_pagamento.toString(Qt::ISODate), l.numeroDocumento}
        .join(QStringLiteral(" | "));
}

QStringList comoTexto(const ArquivoRetorno& a)
{
    QStringList r;
    for (const LinhaRetorno& l : a.linhas)
        r << comoTexto(l);
    if (!a.erro.isEmpty())
        r << QStringLiteral("erro: ") + a.erro;
    return r;
}

class Retornos : public BaseCobranca {
protected:
    // The listing as the file read whole gives it: each line made as long as its record, every field taken by its
    // column, and a select for each line.
    ArquivoRetorno listagemInteira(const QByteArray& conteudo)
    {
        ArquivoRetorno a;
        a.hash = QString::fromLatin1(QCryptographicHash::hash(conteudo, QCryptographicHash::Sha256).toHex());
        for (QString l : kiv::finance::boleto::cnabFileLines(kiv::finance::boleto::cp1252::decodificar(conteudo))) {
            while (l.size() > 400 && (l.endsWith(u' ') || l.endsWith(u'\r')))
                l.chop(1);
            l = l.leftJustified(400);
            if (l.startsWith(QLatin1String("02RETORNO01COBRANCA")) || l.mid(108, 2).trimmed().isEmpty())
                continue;
            LinhaRetorno r;
            r.ocorrencia = l.mid(108, 2).trimmed();
            r.numeroDocumento = l.mid(116, 10).trimmed();
            r.documento = r.numeroDocumento;
            bool numero = false;
            const int id = r.numeroDocumento.toInt(&numero);
            if (!r.numeroDocumento.isEmpty() && r.numeroDocumento != QLatin1String("0000000000") && numero) {
                kiv::platform::db::Params p;
                p.add(QStringLiteral("id")).setValue(id);
                const auto t = conn.exec(QStringLiteral("select cr.id_contas_receber, cr.titulo, cr.data_vencimento,"
                                                        " cr.data_emissao, c.nome from contas_receber as cr left join clientes"
                                                        " as c on c.id_cliente=cr.id_cliente where cr.id_contas_receber= :id"),
                                         p, kiv::platform::db::Repeat::Never);
                if (t.rows() == 1) {
                    r.id_contas_receber = id;
                    r.documento = t.text(0, 1);
                    r.vencimento = QDate::fromString(t.text(0, 2), Qt::ISODate);
                    r.emissao = QDate::fromString(t.text(0, 3), Qt::ISODate);
                    r.cliente = t.text(0, 4);
                    const QString valor = l.mid(152, 13);
                    const bool digitos = std::all_of(valor.begin(), valor.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
                    r.valorInvalido = !digitos;
                    r.valor = digitos ? *Decimal::tryParse(QString(valor.left(11) + u',' + valor.mid(11)), u',') : Decimal();
                    bool d = false, m = false, aa = false;
                    const int dia = l.mid(110, 2).toInt(&d), mes = l.mid(112, 2).toInt(&m), ano = l.mid(114, 2).toInt(&aa);
                    r.data_pagamento = d && m && aa ? QDate(2000 + ano, mes, dia) : QDate();
                }
            }
            r.retorno = kiv::finance::receber::TDMFinanceiro::descricao_ocorrencia_retorno(r.ocorrencia);
            if (r.retorno != QLatin1String("Entrada aceita"))
                r.motivo = kiv::finance::receber::TDMFinanceiro::descricao_rejeicao_retorno(l.mid(382, 2).trimmed());
            if (r.valorInvalido && r.ocorrencia == QLatin1String("06"))
                r.motivo = kRetornoValorInvalido;
            a.linhas << r;
        }
        return a;
    }

    // Titles for the numbered documents the file names, every other one of them, of two customers and of none.
    void titulosDoArquivo(const ArquivoRetorno& a)
    {
        for (const LinhaRetorno& l : a.linhas) {
            bool numero = false;
            const int id = l.numeroDocumento.toInt(&numero);
            if (!numero || id <= 106 || id % 2 || vistos.contains(id))
                continue;
            vistos << id;
            sql(QStringLiteral("insert into contas_receber (id_contas_receber, id_cliente, titulo, valor, despesa_bancaria,"
                               " data_emissao, data_vencimento, status, boleto, numero_no_banco, id_banco, valor_pago) values"
                               " (%1, %2, 'F%1', 10.00, 0, '2026-11-%3', '2027-01-%3', 'NORMAL', 'REMESSA', '%1', 2, 0)"
                               " on conflict do nothing")
                    .arg(id)
                    .arg(id % 3 == 0 ? QStringLiteral("null") : QString::number(1 + id % 2))
                    .arg(1 + id % 28, 2, 10, QLatin1Char('0')));
        }
    }

    // The check through the account's layout, and what the whole-file reader gives of the same file: its refusal,
    // or for each document the nosso número of its first title. Checked title by title.
    void confereComoOArquivoInteiro(const Fixture& f, const QByteArray& conteudo, const QByteArray& referencia)
    {
        TZUDaBoleto b;
        ASSERT_TRUE(b.LerArqIni(f.configuracao));
        b.LeCedenteRetorno = false;
        QString erroInteiro;
        QList<QStringList> titulos;   // document, seu número, nosso número
        QByteArray r = referencia;
        QBuffer origem(&r);
        origem.open(QIODevice::ReadOnly);
        try {
            b.LerRetorno(&origem);
            for (int i = 0; i < b.ListadeBoletos().Count(); ++i) {
                const auto& t = b.ListadeBoletos().Objects(i);
                titulos << QStringList{t.NumeroDocumento, t.SeuNumero, t.NossoNumero};
            }
        } catch (const kiv::finance::boleto::EZUDaBoleto& e) {
            erroInteiro = e.message();
        }
        TZUDaBoleto conta;
        ASSERT_TRUE(conta.LerArqIni(f.configuracao));
        const ConferenciaRetorno c = confereRetorno(conta, 2, conteudo);
        EXPECT_EQ(c.erro, erroInteiro);
        QSet<QString> vistos;
        for (const QStringList& t : titulos)
            for (const QString& documento : {t[0], t[1]}) {
                const QString chave = digitos(documento);
                if (chave.isEmpty() || vistos.contains(chave))
                    continue;
                vistos << chave;
                SCOPED_TRACE(documento.toStdString());
                EXPECT_EQ(c.nossoNumero.valor(documento).value_or(QStringLiteral("(none)")), digitos(t[2]));
            }
        EXPECT_FALSE(c.nossoNumero.valor(QStringLiteral("987654321987")).has_value()) << "a document the file does not name";
    }

    QSet<int> vistos;
};

TEST_F(Retornos, ListagemEConferenciaComoOArquivoInteiroEmCadaFixture)
{
    const QList<Fixture> fixtures = fixturesDaPasta();
    ASSERT_FALSE(fixtures.isEmpty());
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.nome.toStdString());
        const QByteArray aparado = semBrancosNoFim(f.conteudo);
        if (f.cnab240) {
            // The window reads no CNAB 240 file, whole or with its blanks cut.
            for (const QByteArray& c : {f.conteudo, aparado}) {
                const ArquivoRetorno a = leRetorno(conn, f.nome, c);
                EXPECT_TRUE(a.linhas.isEmpty());
                EXPECT_EQ(a.erro, kRetorno240);
            }
        } else {
            const ArquivoRetorno inteira = listagemInteira(f.conteudo);
            titulosDoArquivo(inteira);
            const ArquivoRetorno esperada = listagemInteira(f.conteudo);
            const ArquivoRetorno lida = leRetorno(conn, f.nome, f.conteudo);
            EXPECT_EQ(comoTexto(lida).join(u'\n').toStdString(), comoTexto(esperada).join(u'\n').toStdString());
            EXPECT_EQ(lida.hash, esperada.hash);
            const ArquivoRetorno semBrancos = leRetorno(conn, f.nome, aparado);
            EXPECT_EQ(comoTexto(semBrancos).join(u'\n').toStdString(), comoTexto(esperada).join(u'\n').toStdString())
                << "without its trailing blanks";
            // Read from a file, as the window opens it: the same, and the content kept is the file's.
            QTemporaryDir pasta;
            QFile arquivo(pasta.filePath(QStringLiteral("r.ret")));
            ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
            arquivo.write(f.conteudo);
            arquivo.close();
            ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
            const ArquivoRetorno doArquivo = leRetorno(conn, f.nome, arquivo);
            EXPECT_EQ(comoTexto(doArquivo), comoTexto(lida));
            EXPECT_EQ(doArquivo.hash, lida.hash);
            EXPECT_EQ(doArquivo.bytes(), f.conteudo);
            EXPECT_TRUE(doArquivo.conteudo.isEmpty()) << "the window keeps a copy on disk, not the file in memory";
        }
        {
            SCOPED_TRACE("check");
            confereComoOArquivoInteiro(f, f.conteudo, f.conteudo);
        }
        {
            SCOPED_TRACE("check without the trailing blanks");
            confereComoOArquivoInteiro(f, aparado, f.conteudo);
        }
        // Saved by an editor in Unicode with its byte-order mark, or with CR alone ending the lines: the check reads
        // it a batch at a time as the whole-file reader reads it whole.
        const QString texto = kiv::finance::boleto::cp1252::decodificar(f.conteudo);
        const struct {
            const char* nome;
            QByteArray conteudo;
        } formas[] = {
            {"UTF-8 with its mark", "\xEF\xBB\xBF" + texto.toUtf8()},
            {"UTF-16 with its mark", "\xFF\xFE" + QByteArray(reinterpret_cast<const char*>(texto.utf16()), texto.size() * 2)},
            {"lines ended by CR", QByteArray(f.conteudo).replace("\r\n", "\r")},
        };
        for (const auto& forma : formas) {
            SCOPED_TRACE(forma.nome);
            confereComoOArquivoInteiro(f, forma.conteudo, forma.conteudo);
            confereComoOArquivoInteiro(f, forma.conteudo, f.conteudo);
        }
        // A detail longer by data, or with a letter in its value: refused, naming the line (and the field), as the
        // whole-file reader refuses it; the trimmed file too. The value's column is where the first title's value
        // stands in its detail (the banks place it differently); files refused as they are, or without a title
        // of some value, keep their own refusal.
        TZUDaBoleto inteiro;
        ASSERT_TRUE(inteiro.LerArqIni(f.configuracao));
        inteiro.LeCedenteRetorno = false;
        QByteArray copia = f.conteudo;
        QBuffer origem(&copia);
        origem.open(QIODevice::ReadOnly);
        bool lido = true;
        try {
            inteiro.LerRetorno(&origem);
        } catch (const kiv::finance::boleto::EZUDaBoleto&) {
            lido = false;
        }
        if (!lido || inteiro.ListadeBoletos().Count() == 0)
            continue;
        const QByteArray centavos = inteiro.ListadeBoletos().Objects(0).ValorDocumento().toFixed(2).remove(u'.').toLatin1();
        if (centavos.toLongLong() == 0)
            continue;   // a title without a value shows no column
        QList<QByteArray> linhas = f.conteudo.split('\n');
        const int tamanho = f.cnab240 ? 240 : 400;
        int detalhe = 1, coluna = -1;
        for (; detalhe < linhas.size() && coluna < 0; ++detalhe)
            for (const int largura : {15, 13, 10})   // zeros to the field's width, or blanks before some
                if (const int i = int(linhas[detalhe].indexOf(centavos.rightJustified(largura, '0'))); coluna < 0 && i >= 0)
                    coluna = i + largura - 3;
        --detalhe;
        ASSERT_GE(coluna, 0) << "the first title's value " << centavos.constData() << " is in no line";
        const QByteArray original = linhas[detalhe];
        const QByteArray registro = QByteArray(original).replace('\r', "").leftJustified(tamanho, ' ', true);
        const QByteArray cr = original.endsWith('\r') ? "\r" : "";
        const struct {
            const char* nome;
            QByteArray linha;
            QString erro;
        } recusas[] = {
            {"a detail longer by data", registro + " X" + cr,
             QStringLiteral("Linha %1: %2 caracteres, o registro tem %3").arg(detalhe + 1).arg(tamanho + 2).arg(tamanho)},
            {"a letter in the value", QByteArray(registro).replace(coluna, 1, "X") + cr,
             QStringLiteral("Linha %1: campo \\w+ não numérico").arg(detalhe + 1)},
        };
        for (const auto& recusa : recusas) {
            SCOPED_TRACE(recusa.nome);
            linhas[detalhe] = recusa.linha;
            const QByteArray conteudo = linhas.join('\n');
            for (const QByteArray& c : {conteudo, semBrancosNoFim(conteudo)}) {
                TZUDaBoleto conta;
                ASSERT_TRUE(conta.LerArqIni(f.configuracao));
                const QString erro = confereRetorno(conta, 2, c).erro;
                EXPECT_TRUE(erro.contains(QRegularExpression(recusa.erro))) << erro.toStdString();
                confereComoOArquivoInteiro(f, c, c);
            }
            if (!f.cnab240 && recusa.erro.contains(QLatin1String("caracteres"))) {
                const ArquivoRetorno a = leRetorno(conn, f.nome, conteudo);
                EXPECT_EQ(a.erro, recusa.erro);
                EXPECT_TRUE(a.linhas.isEmpty());
            }
        }
    }
}

// A file long enough to be read in many blocks, saved in Unicode with its mark or with CR alone ending its lines:
// lines and characters cut across blocks read as the whole file read at once.
TEST_F(Retornos, ArquivoLongoEmUnicodeOuComCrComoOArquivoInteiro)
{
    Fixture f;
    for (const Fixture& g : fixturesDaPasta())
        if (g.nome == QLatin1String("banco001-01-cnab400-1.ret"))
            f = g;
    ASSERT_FALSE(f.conteudo.isEmpty());
    QList<QByteArray> linhas = f.conteudo.split('\n');
    const QByteArray detalhe = linhas.at(1);
    for (int i = 0; i < 700; ++i)
        linhas.insert(2, detalhe);
    const QByteArray longo = linhas.join('\n');
    const QString texto = kiv::finance::boleto::cp1252::decodificar(longo) + QStringLiteral("\r\n");
    const struct {
        const char* nome;
        QByteArray conteudo;
    } formas[] = {
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + texto.toUtf8()},
        {"UTF-16 with its mark", "\xFF\xFE" + QByteArray(reinterpret_cast<const char*>(texto.utf16()), texto.size() * 2)},
        {"lines ended by CR", QByteArray(longo).replace("\r\n", "\r")},
    };
    for (const auto& forma : formas) {
        SCOPED_TRACE(forma.nome);
        ASSERT_GT(forma.conteudo.size(), 4 * 64 * 1024);
        TZUDaBoleto conta;
        ASSERT_TRUE(conta.LerArqIni(f.configuracao));
        EXPECT_EQ(confereRetorno(conta, 2, forma.conteudo).erro, QString());
        confereComoOArquivoInteiro(f, forma.conteudo, longo);
    }
}

} // namespace

// The numbers the check keeps for many documents: each document's first nosso número, the forms of one number
// meeting, and a number too long for the short form turning every entry to text without losing any.
TEST(NossosNumerosDaConferencia, PrimeiroDeCadaDocumentoEntreMuitosEAposUmNumeroLongo)
{
    ConferenciaRetorno::NossosNumeros n;
    constexpr int kDocumentos = 5000;   // past the table's first size, so it grows while filled
    for (int i = 1; i <= kDocumentos; ++i)
        n.insere(QString::number(i).rightJustified(10, u'0'), QString::number(700000 + i));
    n.insere(QStringLiteral("17"), QStringLiteral("999"));         // a second number for a document: the first stays
    n.insere(QStringLiteral("0000000000"), QStringLiteral("1"));   // no document number
    n.insere(QStringLiteral("ABC-20001"), QStringLiteral(""));     // a document with no nosso número
    const auto confere = [&n](const char* onde) {
        SCOPED_TRACE(onde);
        for (int i = 1; i <= kDocumentos; ++i)
            ASSERT_EQ(n.valor(QString::number(i)), QString::number(700000 + i)) << i;
        EXPECT_EQ(n.valor(QStringLiteral("0000000017")), QStringLiteral("700017"));
        EXPECT_EQ(n.valor(QStringLiteral("20001")), QString());
        EXPECT_EQ(n.valor(QStringLiteral("0")), std::nullopt);
        EXPECT_EQ(n.valor(QStringLiteral("5001")), std::nullopt);
    };
    confere("short numbers");
    n.insere(QStringLiteral("1234567890123456789012"), QStringLiteral("42"));
    confere("after a long one");
    EXPECT_EQ(n.valor(QStringLiteral("001234567890123456789012")), QStringLiteral("42"));
}
