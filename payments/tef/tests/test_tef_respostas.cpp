// The stored responses of a sale: the files of the work folder and what they may hold.
#include "payments/tef/EZUDaTEFErro.h"
#include "payments/tef/TZUDaTEFAPIRespostas.h"

#include "payments/tef/tests/ImprimeQString.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kiv::payments::tef;

namespace {

// A client response whose field 2 holds the card number, 3 the expiry and 4 a typed password.
class RespComCartao : public TZUDaTEFResp {
public:
    // Gives the list the fields it must not store as they came: the PAN type is masked, the
    // Remover type drops the whole line. CardDataNeverReachesTheFile checks both in the written
    // file.
    QList<CampoProtegido> CamposProtegidos() const override
    {
        return {{2, 0, CampoProtegido::Tipo::PAN}, {3, 0, CampoProtegido::Tipo::Remover},
                {4, 0, CampoProtegido::Tipo::Remover}};
    }
    // Walks the stored lines and copies them into properties: field 10 becomes NSU, everything
    // else goes to the base class. It has to run after the content is filled, since it reads
    // nothing but that content.
    void ConteudoToProperty() override
    {
        for (int i = 0; i < Conteudo().Count(); ++i) {
            const TZUDaTEFLinha& l = Conteudo().Linha(i);
            if (l.Identificacao() == 10)
                NSU = l.Informacao().AsString();
            else
                ProcessarTipoInterno(l);
        }
    }
};

// The list receives a factory instead of an object, because loading a folder needs a new response
// for each file it accepts.
TZUDaTEFRespClass classeComCartao()
{
    return [] { return std::make_unique<RespComCartao>(); };
}

// Builds a response that still waits for confirmation (899-105 is True) and belongs to sale V1
// unless another identifier is given. ConteudoToProperty comes last because the properties are
// taken from the lines written before it.
RespComCartao aprovada(const QString& rede, const QString& nsu, const QString& documento = QStringLiteral("V1"))
{
    RespComCartao r;
    r.Conteudo().GravaInformacao(899, 100, QStringLiteral("CRT"));
    r.Conteudo().GravaInformacao(899, 102, documento);
    r.Conteudo().GravaInformacao(899, 104, rede);
    r.Conteudo().GravaInformacao(899, 105, QStringLiteral("True"));
    r.Conteudo().GravaInformacao(10, 0, nsu);
    r.ConteudoToProperty();
    return r;
}

// Sorted by name, so tests can compare the whole list without depending on the file system's
// order.
QStringList arquivos(const QString& pasta)
{
    return QDir(pasta).entryList(QDir::Files, QDir::Name);
}

// A file that cannot be opened reads as empty, the same as an empty one.
QByteArray conteudo(const QString& arq)
{
    QFile f(arq);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(TefRespostas, SameNetworkAndNsuIsStoredOnce)
{
    QTemporaryDir dir;
    TZUDaTEFAPIRespostas lista(classeComCartao(), dir.path(), true, true);
    EXPECT_EQ(lista.AdicionarRespostaTEF(aprovada(QStringLiteral("REDE"), QStringLiteral("1"))), 0);
    struct Caso {
        const char* nome;
        const char* rede;
        const char* nsu;
        // The index AdicionarRespostaTEF must return. An index already in use means the response
        // was recognised as a repeat and not added.
        int indice;
    };
    // The cases share one list and depend on their order: the repeat returns 0 and adds nothing,
    // then the next three take 1, 2 and 3. Five additions therefore leave four entries and four
    // files.
    const Caso casos[] = {
        {"network differing in case and blanks", " rede ", "1", 0},
        {"another NSU", "REDE", "2", 1},
        {"empty network is always appended", "", "1", 2},
        {"empty NSU is always appended", "REDE", "", 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(lista.AdicionarRespostaTEF(aprovada(QString::fromLatin1(c.rede), QString::fromLatin1(c.nsu))),
                  c.indice);
    }
    EXPECT_EQ(lista.Count(), 4);
    EXPECT_EQ(arquivos(dir.path()), (QStringList{QStringLiteral("ZUDa_000.tef"), QStringLiteral("ZUDa_001.tef"),
                                                  QStringLiteral("ZUDa_002.tef"), QStringLiteral("ZUDa_003.tef")}));
}

TEST(TefRespostas, WhatIsWrittenToDisk)
{
    struct Caso {
        const char* nome;
        bool gravar;
        bool confirmar;
        bool comprovante;
        bool arquivo;
    };
    const Caso casos[] = {
        {"approved, waiting for confirmation", true, true, false, true},
        {"declined with no receipt", true, false, false, false},
        {"declined that printed a receipt", true, false, true, true},
        {"storing switched off", false, true, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        TZUDaTEFAPIRespostas lista(classeComCartao(), dir.path(), c.gravar, true);
        RespComCartao r = aprovada(QStringLiteral("REDE"), QStringLiteral("1"));
        // Replaces the True that aprovada wrote, which makes the response one that needs no
        // confirmation.
        if (!c.confirmar)
            r.Conteudo().GravaInformacao(899, 105, QStringLiteral("False"));
        if (c.comprovante)
            r.ImagemComprovante1aVia << QStringLiteral("COMPROVANTE");
        EXPECT_EQ(lista.AdicionarRespostaTEF(r), 0);
        // The list in memory takes the response in each case; the rules tested here concern just
        // the file.
        EXPECT_EQ(lista.Count(), 1);
        EXPECT_EQ(QFile::exists(dir.filePath(QStringLiteral("ZUDa_000.tef"))), c.arquivo);
        // A second list on the same folder stands for a restart of the program. It can find
        // nothing but what was written to disk.
        TZUDaTEFAPIRespostas lida(classeComCartao(), dir.path(), true, true);
        lida.CarregarRespostasDoDiretorioTrabalho();
        EXPECT_EQ(lida.Count(), c.arquivo ? 1 : 0);
    }
}

TEST(TefRespostas, CardDataNeverReachesTheFile)
{
    QTemporaryDir dir;
    TZUDaTEFAPIRespostas lista(classeComCartao(), dir.path(), true, true);
    RespComCartao r = aprovada(QStringLiteral("REDE"), QStringLiteral("1"));
    r.Conteudo().GravaInformacao(2, 0, QStringLiteral("4111111111111111"));
    r.Conteudo().GravaInformacao(3, 0, QStringLiteral("1229"));
    r.Conteudo().GravaInformacao(4, 0, QStringLiteral("SENHA123"));
    // The card number is set as a property too, besides field 2, since either could carry it to
    // the file or stay readable in memory.
    r.setPAN(QStringLiteral("4111111111111111"));
    lista.AdicionarRespostaTEF(r);
    // Marks the response as confirmed and writes its file again, adding 899-001 = S. The checks
    // below therefore look at the result of the second write as well as the masking.
    lista.AtualizarTransacaoComTerceiraPerna(QStringLiteral("REDE"), QStringLiteral("1"), QString());

    const QByteArray texto = conteudo(dir.filePath(QStringLiteral("ZUDa_000.tef")));
    // The first six and last four of the 16 digits stay and the six between become asterisks.
    // Finding this line also shows that the file was read, without which the absence checks after
    // it would prove nothing.
    EXPECT_TRUE(texto.contains("002-000 = 411111******1111\r\n")) << texto.constData();
    EXPECT_FALSE(texto.contains("4111111111111111"));
    EXPECT_FALSE(texto.contains("003-000"));
    EXPECT_FALSE(texto.contains("SENHA123"));
    EXPECT_TRUE(texto.contains("899-001 = S\r\n"));
    EXPECT_EQ(lista.Items(0).PAN(), QStringLiteral("411111******1111"));
}

TEST(TefRespostas, SaleIdentifierClearsThePreviousSale)
{
    QTemporaryDir dir;
    TZUDaTEFAPIRespostas lista(classeComCartao(), dir.path(), true, true);
    lista.setIdentificadorTransacao(QStringLiteral("V1"));
    RespComCartao confirmada = aprovada(QStringLiteral("REDE"), QStringLiteral("1"));
    lista.AdicionarRespostaTEF(confirmada);
    // Settles NSU 1 and leaves NSU 2 waiting; that difference decides which file survives the
    // change of sale.
    lista.AtualizarTransacaoComTerceiraPerna(QStringLiteral("REDE"), QStringLiteral("1"), QString());
    lista.AdicionarRespostaTEF(aprovada(QStringLiteral("REDE"), QStringLiteral("2")));

    // The blanks are trimmed before the comparison, so this is still sale V1.
    lista.setIdentificadorTransacao(QStringLiteral(" V1 "));
    EXPECT_EQ(lista.Count(), 2) << "the same identifier clears nothing";

    const QDateTime agora(QDate(2026, 12, 27), QTime(3, 4, 5));
    // With no identifier given, one is made from the date and time: 27 December 2026, 03:04:05
    // becomes 20261227030405.
    lista.setIdentificadorTransacao(QString(), agora);
    EXPECT_EQ(lista.IdentificadorTransacao(), QStringLiteral("20261227030405"));
    EXPECT_EQ(lista.DataHoraIdentificador(), agora);
    EXPECT_EQ(lista.Count(), 0);
    // The confirmed one is settled and goes; the one still waiting keeps its file.
    EXPECT_EQ(arquivos(dir.path()), QStringList{QStringLiteral("ZUDa_001.tef")});

    // The next sale's first response does not overwrite the file left behind.
    lista.AdicionarRespostaTEF(aprovada(QStringLiteral("REDE"), QStringLiteral("3"), QStringLiteral("V2")));
    // Number 000 is free again because the confirmed response's file was deleted. The next
    // response would take 001, but the waiting one still holds that name, so it gets 002.
    EXPECT_EQ(lista.Items(0).ArqBackup(), dir.filePath(QStringLiteral("ZUDa_000.tef")));
    lista.AdicionarRespostaTEF(aprovada(QStringLiteral("REDE"), QStringLiteral("4"), QStringLiteral("V2")));
    EXPECT_EQ(lista.Items(1).ArqBackup(), dir.filePath(QStringLiteral("ZUDa_002.tef")));
    EXPECT_TRUE(conteudo(dir.filePath(QStringLiteral("ZUDa_001.tef"))).contains("010-000 = 2\r\n"));
}

TEST(TefRespostas, ClearKeepsFilesAndLimparDeletesThem)
{
    QTemporaryDir dir;
    // The last argument is false here, unlike in the other tests, and LimparRespostasTEF deletes
    // the file although its response is still marked as waiting for confirmation.
    TZUDaTEFAPIRespostas lista(classeComCartao(), dir.path(), true, false);
    lista.AdicionarRespostaTEF(aprovada(QStringLiteral("REDE"), QStringLiteral("1")));
    lista.Clear();
    EXPECT_EQ(arquivos(dir.path()).size(), 1);
    // Loading again proves that Clear emptied just the memory and left a file that can still be
    // read.
    lista.CarregarRespostasDoDiretorioTrabalho();
    ASSERT_EQ(lista.Count(), 1);
    lista.LimparRespostasTEF();
    EXPECT_TRUE(arquivos(dir.path()).isEmpty());
}

TEST(TefRespostas, LoadingInNameOrderAndLeavingMalformedFiles)
{
    QTemporaryDir dir;
    // The file is closed when the lambda ends, so its bytes are on disk before the list reads
    // them. A failed ASSERT leaves the lambda alone, not the test.
    auto gravar = [&](const char* nome, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // Written before ZUDa_000 on purpose: the loading must follow the names, not the order of
    // creation.
    gravar("ZUDa_002.tef", "899-100 = CRT\r\n899-102 = SEGUNDA\r\n899-105 = True\r\n010-000 = 2\r\n");
    gravar("ZUDa_000.tef", "899-100 = CRT\r\n899-102 = PRIMEIRA\r\n899-105 = True\r\n010-000 = 1\r\n");
    gravar("ZUDa_001.tef", "\x01\x02lixo sem campos\r\n");
    // Its name does not follow the pattern, so it is neither loaded nor listed as invalid.
    gravar("outro.tef", "899-100 = CRT\r\n");

    TZUDaTEFAPIRespostas lista(classeComCartao(), dir.path(), true, true);
    lista.CarregarRespostasDoDiretorioTrabalho();
    ASSERT_EQ(lista.Count(), 2);
    EXPECT_EQ(lista.Items(0).NSU, QStringLiteral("1"));
    EXPECT_EQ(lista.Items(1).NSU, QStringLiteral("2"));
    // A loaded response keeps its own file name, 002, although its index is 1 because the
    // malformed 001 was left out. The sale identifier comes from the last response loaded.
    EXPECT_EQ(lista.Items(1).ArqBackup(), dir.filePath(QStringLiteral("ZUDa_002.tef")));
    EXPECT_EQ(lista.IdentificadorTransacao(), QStringLiteral("SEGUNDA"));
    ASSERT_EQ(lista.ArquivosInvalidos().size(), 1);
    EXPECT_TRUE(lista.ArquivosInvalidos().at(0).contains(dir.filePath(QStringLiteral("ZUDa_001.tef"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("ZUDa_001.tef"))));
}

TEST(TefRespostas, WorkFolderThatCannotBeMade)
{
    QTemporaryDir dir;
    // A plain file where a parent folder would be needed: no folder can be made below it, whatever
    // rights the test runs with.
    QFile arquivo(dir.filePath(QStringLiteral("arquivo")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    TZUDaTEFAPIRespostas lista(classeComCartao(), dir.filePath(QStringLiteral("arquivo/tef")), true, true);
    try {
        lista.AdicionarRespostaTEF(aprovada(QStringLiteral("REDE"), QStringLiteral("1")));
        FAIL() << "no error";
    } catch (const EZUDaTEFAPIErro& e) {
        // The message names the folder with the closing slash the list added to the path it was
        // given.
        EXPECT_EQ(e.mensagem(), QStringLiteral("Diretorio %1 não existe").arg(dir.filePath(QStringLiteral("arquivo/tef/"))));
    }
    EXPECT_EQ(lista.Count(), 0) << "a response that could not be stored is not kept as if it were";
}

TEST(TefDados, DefaultsAndTrimming)
{
    TZUDaTEFAPIDadosAutomacao a;
    a.CNPJSoftwareHouse = QStringLiteral("123");
    // Trimmed first and then cut: the two blanks go and the 200 letters become 128.
    a.setNomeAplicacao(QStringLiteral("  ") + QString(200, QLatin1Char('x')));
    EXPECT_EQ(a.NomeAplicacao().size(), 128);
    a.MoedaISO4217 = 1;
    a.SuportaViasDiferenciadas = false;
    a.Clear();
    EXPECT_EQ(a.MoedaISO4217, 986);
    EXPECT_TRUE(a.SuportaViasDiferenciadas);
    EXPECT_TRUE(a.NomeAplicacao().isEmpty());
    // Clear brings back the defaults of the other fields checked here but leaves the software
    // house's number as it was set.
    EXPECT_EQ(a.CNPJSoftwareHouse, QStringLiteral("123"));

    TZUDaTEFAPIDadosEstabelecimento e;
    e.setRazaoSocial(QStringLiteral("  Loja  "));
    EXPECT_EQ(e.RazaoSocial(), QStringLiteral("Loja"));
}
