// The remittance by the server: its files' names and dates on the shop's clock, its save settled by asking when the
// answer to its COMMIT is lost.
#include "finance/cobranca/RemessaBoletos.h"
#include "finance/cobranca/tests/BaseCobranca.h"
#include "platform/testing/PgFaultProxy.h"
#include "platform/testing/PgTestServer.h"
#include "shell/RelogioEmpresa.h"
#include "shell/testing/RelogioEstacao.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

using namespace kiv::finance::cobranca;
using kiv::finance::cobranca::testes::BaseCobranca;
using kiv::platform::db::Connection;
using kiv::testing::PgFaultProxy;

namespace {

class RemessaServidor : public BaseCobranca {
protected:
    QStringList arquivos(const QString& pasta) const
    {
        return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    static QList<QByteArray> linhasDe(const QString& caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll().split('\n') : QList<QByteArray>{};
    }
};

// A workstation on another day than the company's state (its clock read in a zone past the state's midnight, or
// before it): the file's name, its header's date and the dates the program gives its titles are the state's day by
// the server's clock, whether or not the login has set the state's zone yet; the log row says the same day.
TEST_F(RemessaServidor, NomeEDatasNoDiaDoEstadoComAEstacaoEmOutroDia)
{
    // RS keeps São Paulo's clock.
    kiv::shell::testing::EstacaoEmOutroDia relogio;
    relogio.mudaPara(-3 * 3600);
    const QDate dia = diaDaLoja();
    ASSERT_NE(QDate::currentDate(), dia) << "the workstation is on another day";

    const struct {
        const char* nome;
        int titulo;
        int banco;
        const char* tipo;
        int colunaCabecalho;  // the header's date (line 1), from 1
        int colunaSegunda;    // the date on line 2: the title's, or the batch header's
        const char* formato;
    } casos[] = {
        {"Sicredi 400", 101, 2, "CNAB_400", 95, 63, "yyyyMMdd"},
        {"Banrisul 400", 103, 3, "CNAB_400", 95, 151, "ddMMyy"},
        {"Sicredi 240", 101, 2, "CNAB_240", 144, 192, "ddMMyyyy"},
    };
    for (const bool fusoDoLogin : {false, true}) {
        ASSERT_TRUE(fusoDoLogin ? kiv::shell::usa_fuso_da_uf(QStringLiteral("RS")) : Connection::setProgramTimeZone({}));
        sql(QStringLiteral("delete from boletos_log"));  // the same bytes again are the same file
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.nome) + (fusoDoLogin ? ", zone set at login" : ", no zone set"));
            sql(QStringLiteral("update bancos set tipo_boleto='%1' where codigo=%2").arg(QLatin1String(c.tipo)).arg(c.banco));
            const QString pasta = dir.filePath(QStringLiteral("dia-%1-%2").arg(fusoDoLogin).arg(QLatin1String(c.nome)));
            const ResultadoRemessa r = geraRemessas(conn, *fin, {c.titulo}, 0, pasta, QStringLiteral("ANA"));
            ASSERT_EQ(r.situacao, SituacaoRemessa::Gerada) << r.detalhe.toStdString();
            ASSERT_EQ(r.arquivos.size(), 1);
            const QString nome = QFileInfo(r.arquivos[0].arquivo).fileName();
            EXPECT_TRUE(nome.startsWith(QStringLiteral("cb") + dia.toString(QStringLiteral("ddMM")))) << nome.toStdString();
            const QList<QByteArray> linhas = linhasDe(r.arquivos[0].arquivo);
            ASSERT_GE(linhas.size(), 3);
            const QByteArray esperado = dia.toString(QString::fromLatin1(c.formato)).toLatin1();
            EXPECT_EQ(linhas[0].mid(c.colunaCabecalho - 1, esperado.size()), esperado);
            EXPECT_EQ(linhas[1].mid(c.colunaSegunda - 1, esperado.size()), esperado);
            EXPECT_EQ(valor(QStringLiteral("select data from boletos_log where nome_arquivo='%1' order by id_boleto_log desc"
                                           " limit 1")
                                .arg(nome)),
                      dia.toString(Qt::ISODate));
        }
        sql(QStringLiteral("update bancos set tipo_boleto='CNAB_400' where codigo=2"));
    }
}

// The answer to the file's COMMIT lost: the program asks the server. Saved → its file is named then, and the user is
// told which; not saved → "Gerar" again makes it; the server still down → its own message, and the next "Gerar"
// asks before it writes. In every case one file, one log row, the titles marked with its name, sequence 1; and the
// next remittance is a new one.
TEST_F(RemessaServidor, RespostaDoCommitPerdidaFazUmArquivoSo)
{
    const struct {
        const char* nome;
        PgFaultProxy::Cut corte;
        bool servidorFora;
        SituacaoRemessa primeira;
    } casos[] = {
        {"gravada, resposta perdida", PgFaultProxy::Cut::AfterCommit, false, SituacaoRemessa::Gerada},
        {"não gravada", PgFaultProxy::Cut::BeforeCommit, false, SituacaoRemessa::NaoGravada},
        {"gravada, servidor fora ao perguntar", PgFaultProxy::Cut::AfterCommit, true, SituacaoRemessa::Incerta},
    };
    const QString antes = titulos();
    int n = 0;
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        sql(QStringLiteral("delete from boletos_log; delete from boletos_contadores; delete from gravacoes_unicas;"
                           "update contas_receber set boleto='REMESSA', remessa=null where id_contas_receber in (101, 102)"));
        ASSERT_EQ(titulos(), antes);
        const QString pasta = dir.filePath(QStringLiteral("perdida-%1").arg(++n));
        PgFaultProxy proxy(kiv::testing::PgTestServer::instance().port());
        auto estacao = kiv::shell::testing::conexaoTestePela(db, proxy.port());
        kiv::finance::receber::TDMFinanceiro financeiro(*estacao, segredos.get());
        MarcasRemessa marcas;
        proxy.cutNextCommit(k.corte);
        proxy.refuseConnections(k.servidorFora);
        ResultadoRemessa r = geraRemessas(*estacao, financeiro, {101, 102}, 0, pasta, QStringLiteral("ANA"), &marcas);
        proxy.refuseConnections(false);
        EXPECT_EQ(proxy.commitsCut(), 1);
        ASSERT_EQ(r.situacao, k.primeira) << r.mensagem.toStdString();
        if (k.primeira != SituacaoRemessa::Gerada) {
            EXPECT_EQ(arquivos(pasta), QStringList()) << "nothing named before the server says";
            if (k.primeira == SituacaoRemessa::NaoGravada) {
                EXPECT_EQ(r.mensagem, QStringLiteral("A conexão com o servidor foi perdida durante a confirmação e a gravação"
                                                     " não foi concluída; nada foi gravado. Grave novamente."));
                EXPECT_EQ(titulos(), antes);
                EXPECT_EQ(valor(QStringLiteral("select count(*) from boletos_log")), QStringLiteral("0"));
            } else {
                EXPECT_TRUE(r.mensagem.contains(QStringLiteral("o servidor ainda não responde"))) << r.mensagem.toStdString();
            }
            r = geraRemessas(*estacao, financeiro, {101, 102}, 0, pasta, QStringLiteral("ANA"), &marcas);
            ASSERT_EQ(r.situacao, SituacaoRemessa::Gerada) << r.mensagem.toStdString() << r.detalhe.toStdString();
        }
        const QString nome = remessaDoDia(1);
        EXPECT_EQ(r.avisos, QStringList());
        EXPECT_EQ(r.confirmadas,
                  k.corte == PgFaultProxy::Cut::AfterCommit
                      ? QStringList{QStringLiteral("A conexão com o servidor caiu ao gravar a remessa, mas ela foi gravada:"
                                                   " o arquivo é %1 (sequência 1)")
                                        .arg(nome)}
                      : QStringList());
        ASSERT_EQ(r.arquivos.size(), 1);
        EXPECT_EQ(r.arquivos[0].arquivo, QDir(pasta).filePath(nome));
        EXPECT_EQ(r.arquivos[0].sequencia, 1);
        EXPECT_EQ(r.arquivos[0].titulos, (QList<int>{101, 102}));
        EXPECT_EQ(arquivos(pasta), QStringList{nome});
        QFile f(r.arquivos[0].arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(valor(QStringLiteral("select string_agg(nome_arquivo || '|' || status || '|' || sequencia || '|' || hash_arquivo,"
                                       " ',') from boletos_log")),
                  nome + QStringLiteral("||1|")
                      + QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex()));
        EXPECT_EQ(valor(QStringLiteral("select string_agg(id_contas_receber || '|' || boleto || '|' || remessa, ','"
                                       " order by id_contas_receber) from contas_receber where remessa is not null")),
                  QStringLiteral("101|REMESSA|%1,102|REMESSA|%1").arg(nome));
        EXPECT_EQ(valor(QStringLiteral("select ultima_remessa from boletos_contadores where id_banco=2")), QStringLiteral("1"));
        EXPECT_EQ(conferePastaRemessa(conn, pasta), QStringList());

        // The next press is the next remittance, under marks of its own.
        const ResultadoRemessa proxima = geraRemessas(*estacao, financeiro, {101}, 0, pasta, QStringLiteral("ANA"), &marcas);
        ASSERT_EQ(proxima.situacao, SituacaoRemessa::Gerada) << proxima.mensagem.toStdString();
        ASSERT_EQ(proxima.arquivos.size(), 1);
        EXPECT_EQ(proxima.arquivos[0].sequencia, 2);
        EXPECT_EQ(proxima.confirmadas, QStringList());
        EXPECT_EQ(arquivos(pasta).size(), 2);
    }
}

} // namespace
