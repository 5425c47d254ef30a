// The older NFS-e generation's batch (the component of stored municipal notes) for ABRASF v1, ABRASF v2 and
// Ginfes: 50 notes, each RPS signed and then the batch (51 signatures), generated and saved as the program does
// before sending (GerarLote), in turn round by round with as many bare RSA signatures (51) of a digest with the
// same key.
// With --sem-arquivos the files are not saved, to tell what saving them costs.
// Goal: each layout's batch at most 1.5 times its bare signatures at the median.
#include "fiscal/base/tests/TransporteTestPki.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSe.h"

#include "platform/crypto/Digest.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace kiv;
using namespace kiv::fiscal;
using namespace kiv::fiscal::nfselegado;

namespace {

constexpr int kNotas = 50;
// Serves two purposes: the number of bare signatures in nuas and the number of SignatureValue
// elements umLote demands, so 50 notes give 51 in both places and the two timings stay comparable.
constexpr int kAssinaturas = kNotas + 1;  // each RPS and the batch
constexpr double kGoal = 1.5;

struct Layout {
    const char* nome;
    int municipio;
    // Names both the provider's ini file and the Provedor entry of the city's section, so the two
    // files written in main agree with each other.
    const char* provedor;
    const char* versao;
    const char* ns;
};

const Layout kLayouts[] = {
    {"ABRASF v1", 3550308, "Lexsom", "1.00", "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd"},
    {"ABRASF v2", 3136702, "fintelISS", "2.00", "http://www.abrasf.org.br/nfse.xsd"},
    {"Ginfes", 3300200, "Ginfes", "1.00", "http://www.ginfes.com.br"},
};

// Counts the files at every depth below the folder; the directories themselves are not counted.
// The loop's own step moves the iterator on, so the body only adds one.
int arquivos(const QString& pasta)
{
    int n = 0;
    for (QDirIterator it(pasta, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++n;
    return n;
}

// Takes its own copy, so the sort leaves the caller's round order alone. An even count gives the
// upper of the two middle values: 15 values give index 7, 16 give index 8. An empty list gives 0.
double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void grava(const QString& arquivo, const QString& texto)
{
    // Opening a file for writing does not create missing folders, so ArqINI has to be made first.
    QDir().mkpath(QFileInfo(arquivo).path());
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(arquivo));
        std::exit(1);
    }
    f.write(texto.toUtf8());
}

QString arquivoProvedor(const Layout& l)
{
    // Both values are filled in by a single arg call. Only a percent sign followed by a digit is a
    // place marker for Qt, so %NameSpace% and %DadosMsg% stay in the text as they are.
    return QStringLiteral(
               "[Geral]\nVersaoSoap=1.1\nIdentificador=Id\n\n"
               "[NameSpace]\nProducao=http://nfse.abrasf.org.br\nHomologacao=http://nfse.abrasf.org.br\n\n"
               "[Assinar]\nRPS=1\nLote=1\nURI=1\n\n"
               "[XML]\nLayout=ABRASF\nVersaoXML=%1\nNameSpace=%2\nVersaoDados=2.02\n\n"
               "[Schemas]\nValidar=0\nServicoEnviar=servico_enviar_lote_rps_envio.xsd\n\n"
               "[SoapAction]\nRecepcionar=http://nfse.abrasf.org.br/RecepcionarLoteRps\n\n"
               "[URL_H]\nRecepcaoLoteRPS=http://127.0.0.1:9/lote\n\n[URL_P]\nRecepcaoLoteRPS=http://127.0.0.1:9/lote\n\n"
               "[Recepcionar]\nTagGrupo=EnviarLoteRpsEnvio\nTagElemento=LoteRps\nDadosStr=1\n"
               "Texto1=<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
               "<RecepcionarLoteRps xmlns=\"%NameSpace%\"><nfseDadosMsg>%DadosMsg%</nfseDadosMsg></RecepcionarLoteRps>"
               "</s:Body></s:Envelope>\n")
        .arg(QLatin1String(l.versao), QLatin1String(l.ns));
}

void nota(TZUDaNFSe& nfse, int numero)
{
    TNFSe& n = nfse.NotasFiscais().Add().NFSe();
    n.IdentificacaoRps.Numero = QString::number(numero);
    n.IdentificacaoRps.Serie = QStringLiteral("A");
    // The number varies the date, value and description, so the notes of a batch differ. The
    // remainder keeps the day between 45300 and 45599: note 301 gets 45301.
    n.DataEmissao = 45300 + numero % 300;
    n.Competencia = QStringLiteral("2024-01-08");
    n.Prestador.Cnpj = QStringLiteral("11222333000181");
    n.Prestador.InscricaoMunicipal = QStringLiteral("998877");
    n.Servico.ItemListaServico = QStringLiteral("14.01");
    // The ampersand has to be escaped in XML and the accents take more than one byte in UTF-8, so
    // the text exercises both.
    n.Servico.Discriminacao = QStringLiteral("Revisão completa %1 & troca de óleo").arg(numero);
    n.Servico.CodigoMunicipio = QStringLiteral("3136702");
    // Stays between 100 and 999: note 950 gets 150.
    n.Servico.Valores.ValorServicos = Moeda(100 + numero % 900);
    n.Tomador.RazaoSocial = QStringLiteral("Cliente D'Ávila SA");
    n.Tomador.IdentificacaoTomador.CpfCnpj = QStringLiteral("98765432000198");
    n.Servico.CodigoCnae = QStringLiteral("4520001");
    n.Servico.CodigoTributacaoMunicipio = QStringLiteral("1401");
    n.Tomador.Contato.Email = QStringLiteral("cliente@exemplo.com.br");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // [rounds] [--sem-arquivos: the RPS and batch files not saved, to see what saving them costs]
    const QStringList args = QCoreApplication::arguments();
    const bool salvar = !args.contains(QStringLiteral("--sem-arquivos"));
    // Only the first argument is read as the count, so it must come before the switch. Text or
    // zero gives 15 rounds, and 1 or 2 is raised to 3.
    const int rodadas = args.size() > 1 && args[1].toInt() > 0 ? std::max(3, args[1].toInt()) : 15;
    QTemporaryDir pasta;
    QString cidades;
    for (const Layout& l : kLayouts) {
        // The first arg call replaces both %1 markers with the city code, the second fills %2 with
        // the provider.
        cidades += QStringLiteral("[%1]\nProvedor=%2\nNome=Cidade %1\nUF=SP\n\n").arg(l.municipio).arg(QLatin1String(l.provedor));
        grava(pasta.filePath(QStringLiteral("ArqINI/%1.ini").arg(QLatin1String(l.provedor))), arquivoProvedor(l));
    }
    grava(pasta.filePath(QStringLiteral("ArqINI/Cidades.ini")), cidades);

    const auto& chave = fiscal::testing::pki().a1.key;
    // Computed once, outside the timing, so nuas measures signing alone.
    const QByteArray digesto = platform::crypto::digest(platform::crypto::DigestAlgorithm::Sha1, "SignedInfo");
    std::printf("older NFS-e batch of %d notes generated and signed (%d signatures, %s) against %d bare "
                "signatures, in turn, %d rounds\n", kNotas, kAssinaturas, salvar ? "the files saved" : "no file saved",
                kAssinaturas, rodadas);
    bool todos = true;
    // Shared by all layouts and never reset, so no note number comes back during the run.
    int numero = 1;
    for (const Layout& l : kLayouts) {
        TZUDaNFSe nfse;
        TConfiguracoesNFSe& c = nfse.Configuracoes();
        c.Geral().setSSLLib(TSSLLib::libOpenSSL);
        c.Certificados().setDadosPFX(fiscal::testing::pki().pfx);
        c.Certificados().setSenha(fiscal::testing::TransportePki::kSenha);
        c.WebServices().Ambiente = TZUDaTipoAmbiente::taHomologacao;
        c.WebServices().Salvar = salvar;
        c.Geral().Salvar = salvar;
        c.Arquivos().Salvar = salvar;
        c.Arquivos().setPathSalvar(pasta.filePath(QStringLiteral("salvos")));
        TGeralConfNFSe& g = c.Geral();
        g.PathIniCidades = pasta.filePath(QStringLiteral("ArqINI"));
        g.PathIniProvedor = pasta.filePath(QStringLiteral("ArqINI"));
        g.Emitente.CNPJ = QStringLiteral("11.222.333/0001-81");
        g.Emitente.InscMun = QStringLiteral("998877");
        g.Emitente.RazSocial = QStringLiteral("Oficina Modelo Ltda");
        nfse.PastaNFSe = pasta.filePath(QStringLiteral("nfse"));
        // Set once the ini files exist and both folders are given, so a lookup made by this call
        // already finds them.
        g.setCodigoMunicipio(l.municipio);
        // Both switches are needed for the 51 signatures: Lote for the batch, RPS for its 50
        // notes.
        g.ConfigAssinar.Lote = true;
        g.ConfigAssinar.RPS = true;

        // Clearing and filling the notes happens before the timer starts, so only GerarLote is
        // timed. The first batch holds notes 1 to 50 and gets the number 51, the next one holds 51
        // to 100 and gets 101.
        const auto umLote = [&] {
            nfse.NotasFiscais().Clear();
            for (int i = 0; i < kNotas; ++i)
                nota(nfse, numero++);
            QElapsedTimer t;
            t.start();
            const bool ok = nfse.GerarLote(QString::number(numero), kNotas);
            const qint64 ns = t.nsecsElapsed();
            const QString lote = nfse.NotasFiscais().XMLLoteAssinado;
            // A batch short of signatures would look fast, so it ends the run instead of being
            // counted. The tag is searched without its closing bracket so that one carrying
            // attributes also counts.
            if (!ok || lote.count(QLatin1String("<SignatureValue")) != kAssinaturas) {
                std::fprintf(stderr, "%s: the batch was not generated and signed (%lld signatures)\n", l.nome,
                             static_cast<long long>(lote.count(QLatin1String("<SignatureValue"))));
                std::exit(1);
            }
            return ns;
        };
        const auto nuas = [&] {
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < kAssinaturas; ++i)
                (void)chave.signDigest(platform::crypto::DigestAlgorithm::Sha1, digesto);
            return t.nsecsElapsed();
        };
        // Taken before the warm-up, because the folder already holds the ini files and what
        // earlier layouts saved.
        const int antes = arquivos(pasta.path());
        // One unrecorded pair runs first, so first-use costs stay out of the figures. An exception
        // ends the whole run with 1, without trying the remaining layouts.
        try {
            (void)umLote();
            (void)nuas();
            std::vector<double> lotes, assinaturas, razao;
            for (int r = 0; r < rodadas; ++r) {
                qint64 a = 0, b = 0;
                // The order alternates, so neither side always gains or loses by running second.
                if (r % 2 == 0) {
                    a = umLote();
                    b = nuas();
                } else {
                    b = nuas();
                    a = umLote();
                }
                lotes.push_back(double(a) / 1e6);
                assinaturas.push_back(double(b) / 1e6);
                // Divided within the round, so a slow spell of the machine weighs on both sides:
                // 60 ms against 50 ms gives 1.2. The goal is judged on the median of these ratios,
                // not on the ratio of the medians.
                razao.push_back(double(a) / double(b));
            }
            const double m = mediana(razao);
            todos = todos && m <= kGoal;
            // The new files are shared over the rounds plus the warm-up batch: with 15 rounds, 816
            // files over 16 batches print as 51.
            std::printf("  %-10s batch %7.1f ms (%d files), bare signatures %7.1f ms, ratio median %.2f (range %.2f-%.2f) "
                        "(goal: at most %.1f, %s)\n",
                        l.nome, mediana(lotes), (arquivos(pasta.path()) - antes) / (rodadas + 1), mediana(assinaturas), m, *std::min_element(razao.begin(), razao.end()),
                        *std::max_element(razao.begin(), razao.end()), kGoal, m <= kGoal ? "met" : "NOT met");
            std::fflush(stdout);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", l.nome, e.what());
            return 1;
        }
    }
    // One layout over the goal is enough for exit code 1, though all of them are still measured
    // and printed.
    return todos ? 0 : 1;
}
