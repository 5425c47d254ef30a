// An NFS-e batch of 50 notes built and signed as the program makes it before sending (each RPS signed, then
// the batch: 51 signatures, every RPS file saved), against as many bare RSA signatures (51) of a digest with
// the same key, the two in turn round by round; then the DANFSe written as PDF, its time per page and per
// service line.
// Goals: the batch at most 1.5 times its bare signatures, at the median and in the slowest tenth of the
// rounds alike (steady from round to round).
#include "fiscal/base/tests/TransporteTestPki.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/danfse/TZUDaNFSeXDANFSeFR.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/testing/FakeServidorMunicipal.h"
#include "platform/crypto/Digest.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace kiv;
using namespace kiv::fiscal;
using namespace kiv::fiscal::nfse;

namespace {

constexpr int kNotas = 50;
// Also the count the signed batch is checked against, so the bare signatures and the batch always
// do the same number of RSA operations.
constexpr int kAssinaturas = kNotas + 1; // each RPS and the batch
constexpr double kGoal = 1.5;

// Sorts its own copy and picks an existing value, without interpolating. With 40 values, 0.5 gives
// index 20 and 0.9 index 36; 1 would give 40 and is held at 39, the largest, while 0 gives the
// smallest. An empty list gives 0.
double quantil(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * double(v.size())))];
}

double ms(qint64 ns) { return double(ns) / 1e6; }

// The thread's own CPU time: what the round cost apart from waits and the machine's other work.
qint64 cpuNs()
{
    timespec t{};
    // Counts the calling thread only; work done on other threads shows in the elapsed time but not
    // here.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // The seconds are widened before multiplying, so the product is computed in 64 bits. Only
    // differences between two readings mean anything.
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// A service note as a workshop issues it; `linhas` service lines, for the DANFSe.
void preencher(TNFSe& r, int numero, int linhas = 0)
{
    // The number is the only field that changes from note to note.
    r.IdentificacaoRps.Numero = QString::number(numero);
    r.IdentificacaoRps.Serie = QStringLiteral("A");
    r.DataEmissao = QDateTime(QDate(2025, 3, 5), QTime(10, 0));
    r.DataEmissaoRps = r.DataEmissao;
    r.Competencia = r.DataEmissao;
    r.NaturezaOperacao = TnfseNaturezaOperacao::no1;
    r.OptanteSimplesNacional = TnfseSimNao::snNao;
    r.IncentivadorCultural = TnfseSimNao::snNao;
    r.Prestador.IdentificacaoPrestador.CpfCnpj = QStringLiteral("11222333000181");
    r.Prestador.IdentificacaoPrestador.InscricaoMunicipal = QStringLiteral("123456");
    r.Prestador.RazaoSocial = QStringLiteral("Oficina Teste Ltda");
    // The amounts are parsed from decimal text and agree with each other: 5 percent of 100.00 is
    // the 5.00 of ValorIss.
    r.Servico.Valores.ValorServicos = Decimal::parse(QStringLiteral("100.00"));
    r.Servico.Valores.Aliquota = Decimal::parse(QStringLiteral("5"));
    r.Servico.Valores.ValorIss = Decimal::parse(QStringLiteral("5.00"));
    r.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNormal;
    r.Servico.ItemListaServico = QStringLiteral("01.01");
    r.Servico.CodigoCnae = QStringLiteral("4520-0/01");
    r.Servico.Discriminacao = QStringLiteral("Revisão completa do veículo, troca de óleo & filtros");
    r.Servico.CodigoMunicipio = QStringLiteral("3106200");
    r.Tomador.IdentificacaoTomador.CpfCnpj = QStringLiteral("12345678909");
    r.Tomador.RazaoSocial = QStringLiteral("Cliente D'Ávila & Filhos");
    r.Tomador.Endereco.Endereco = QStringLiteral("Rua A");
    r.Tomador.Endereco.Numero = QStringLiteral("10");
    r.Tomador.Endereco.Bairro = QStringLiteral("Centro");
    r.Tomador.Endereco.CodigoMunicipio = QStringLiteral("3106200");
    r.Tomador.Endereco.UF = QStringLiteral("MG");
    r.Tomador.Endereco.CEP = QStringLiteral("30110-000");
    // The batch leaves linhas at 0 and adds no items; only the DANFSe measurement asks for lines.
    // Each line's total matches its quantity times its unit value, 1 x 10.
    for (int i = 0; i < linhas; ++i) {
        TItemServicoCollectionItem& it = r.Servico.ItemServico.New();
        it.Descricao = QStringLiteral("Serviço %1: mão de obra de revisão").arg(i + 1);
        it.Quantidade = Decimal(1);
        it.ValorUnitario = Decimal(10);
        it.ValorTotal = Decimal(10);
    }
}

// The component on a Belo Horizonte note (each RPS and the batch signed), files saved below `pasta`.
void configurar(TZUDaNFSeX& nfse, const fiscal::nfse::testing::FakeServidorMunicipal& servidor, const QTemporaryDir& pasta)
{
    TConfiguracoesNFSe& conf = nfse.Configuracoes();
    conf.Arquivos().setPathSalvar(pasta.filePath(QStringLiteral("salvar")));
    conf.Arquivos().PathGer = pasta.filePath(QStringLiteral("nfse"));
    // Nothing here creates this file; the city's table is handed over through servidor below.
    conf.Arquivos().setIniServicos(pasta.filePath(QStringLiteral("nenhum.ini")));
    conf.Arquivos().Salvar = true;
    conf.Geral().Salvar = true;
    conf.WebServices().Salvar = true;
    conf.WebServices().setUF(QStringLiteral("MG"));
    conf.WebServices().Ambiente = TZUDaTipoAmbiente::taHomologacao;
    TEmitenteConfNFSe& e = conf.Geral().Emitente;
    e.CNPJ = QStringLiteral("11.222.333/0001-81");
    e.InscMun = QStringLiteral("12.345-6");
    // The table is given before the city is chosen, and its code must be the one passed to
    // SetCodigoMunicipio. danfse() keeps the same order.
    servidor.configurar(nfse, servidor.tabelaMunicipio(3106200, QStringLiteral("Belo Horizonte"), QStringLiteral("MG"),
                                                        QStringLiteral("BHISS")));
    conf.Geral().SetCodigoMunicipio(3106200);
    // Reached through the provider, so it comes after the city is set. With validation off, the
    // schema check is not part of the batch's time.
    nfse.Provider()->ConfigSchemas().Validar = false;
}

void lote(int rodadas)
{
    // Locals are destroyed in reverse order, so the component goes first, then the server it was
    // configured from, and the folder holding its files last.
    QTemporaryDir pasta;
    fiscal::nfse::testing::FakeServidorMunicipal servidor;
    TZUDaNFSeX nfse;
    configurar(nfse, servidor, pasta);
    const auto& chave = fiscal::testing::pki().a1.key;
    const QByteArray digesto = platform::crypto::digest(platform::crypto::DigestAlgorithm::Sha1, "SignedInfo");

    int numero = 1;
    // Returns elapsed time first and CPU time second. Filling the notes stays outside both.
    const auto umLote = [&] {
        nfse.NotasFiscais().Clear();
        for (int i = 0; i < kNotas; ++i)
            preencher(nfse.NotasFiscais().New().NFSe(), numero++);
        QElapsedTimer t;
        // The CPU clock is read just before the timer starts and, since a braced list is evaluated
        // left to right, just after it is read. The CPU span therefore encloses the elapsed one.
        const qint64 c0 = cpuNs();
        t.start();
        nfse.GerarLote(QString::number(numero), 0, TmodoEnvio::meLoteAssincrono);
        const std::pair<qint64, qint64> ns{t.nsecsElapsed(), cpuNs() - c0};
        const TNFSeEmiteResponse& g = nfse.WebService().Gerar;
        // An error or a missing signature means less work was timed, so the run stops rather than
        // recording a flattering figure.
        if (g.Erros.Count() > 0 || g.ArquivoEnvio.count(QLatin1String("<SignatureValue>")) != kAssinaturas) {
            std::fprintf(stderr, "the batch was not built and signed: %s\n",
                         g.Erros.Count() > 0 ? qPrintable(g.Erros[0].Descricao) : "signatures missing");
            std::exit(1);
        }
        return ns;
    };
    // Reads its clocks in the same order as umLote, so the two pairs can be divided member by
    // member.
    const auto nuas = [&] {
        QElapsedTimer t;
        const qint64 c0 = cpuNs();
        t.start();
        for (int i = 0; i < kAssinaturas; ++i)
            (void)chave.signDigest(platform::crypto::DigestAlgorithm::Sha1, digesto);
        return std::pair<qint64, qint64>{t.nsecsElapsed(), cpuNs() - c0};
    };
    // Three unrecorded pairs absorb first-use costs. They also use up note numbers, so the first
    // measured batch starts at note 151.
    for (int i = 0; i < 3; ++i) {
        (void)umLote();
        (void)nuas();
    }
    std::vector<double> lotes, assinaturas, razao, razaoCpu;
    for (int r = 0; r < rodadas; ++r) {
        std::pair<qint64, qint64> l, a;
        // Alternates which side runs first, so an effect of the order does not always fall on the
        // same one.
        if (r % 2 == 0) {
            l = umLote();
            a = nuas();
        } else {
            a = nuas();
            l = umLote();
        }
        lotes.push_back(ms(l.first));
        assinaturas.push_back(ms(a.first));
        // The ratio is taken within each round, where both sides met much the same machine load;
        // the quantiles are then taken over these ratios.
        razao.push_back(double(l.first) / double(a.first));
        razaoCpu.push_back(double(l.second) / double(a.second));
    }
    const double mediana = quantil(razao, 0.5);
    // Both limits must hold: a median of 1.3 with a 90th percentile of 1.6 prints NOT met.
    const double lento = quantil(razao, 0.9);
    std::printf("NFS-e batch of %d notes built and signed (%d signatures, the RPS files saved), %d rounds:\n", kNotas,
                kAssinaturas, rodadas);
    std::printf("  batch %.1f ms (fastest %.1f, 90th percentile %.1f), %d bare signatures %.1f ms (fastest %.1f, "
                "90th percentile %.1f)\n",
                quantil(lotes, 0.5), quantil(lotes, 0), quantil(lotes, 0.9), kAssinaturas, quantil(assinaturas, 0.5),
                quantil(assinaturas, 0), quantil(assinaturas, 0.9));
    std::printf("  batch / bare signatures: median %.2f, 90th percentile %.2f, range %.2f-%.2f (goal: at most %.1f at "
                "the median and at the 90th percentile, %s)\n",
                mediana, lento, quantil(razao, 0), quantil(razao, 1), kGoal,
                mediana <= kGoal && lento <= kGoal ? "met" : "NOT met");
    // For information only: when this ratio is steady but the elapsed one spreads, the difference
    // comes from waits or other load. It does not enter the goal.
    std::printf("  the same in the thread's CPU time: median %.2f, 90th percentile %.2f\n", quantil(razaoCpu, 0.5),
                quantil(razaoCpu, 0.9));
    std::fflush(stdout);
}

// The PDF of the component's notes, the median of a few; the pages it made.
std::pair<double, int> pdf(TZUDaNFSeXDANFSeFR& danfse)
{
    std::vector<double> v;
    int paginas = 0;
    for (int i = 0; i < 5; ++i) {
        // A new buffer each time, so every PDF is written from empty and only the printing call is
        // timed.
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        QElapsedTimer t;
        t.start();
        danfse.ImprimirDANFSePDF(b);
        v.push_back(ms(t.nsecsElapsed()));
        // Keeps the count of the last prepared report; without one the result stays 0.
        if (platform::report::ReportDocument* d = danfse.PreparedReport())
            paginas = d->pageCount();
    }
    // With five runs this is index 2, the third fastest, so one slow run does not move it.
    return {quantil(v, 0.5), paginas};
}

void danfse()
{
    fiscal::nfse::testing::FakeServidorMunicipal servidor;
    TZUDaNFSeX nfse;
    servidor.configurar(nfse, servidor.tabelaNacional(3550308, QStringLiteral("São Paulo"), QStringLiteral("SP")));
    nfse.Configuracoes().WebServices().Ambiente = TZUDaTipoAmbiente::taHomologacao;
    nfse.Configuracoes().Geral().SetCodigoMunicipio(3550308);
    TZUDaNFSeXDANFSeFR d;
    // The report is given a pointer to the component, which is declared earlier and so outlives
    // it.
    d.SetZUDaNFSe(&nfse);
    d.FastFile = QStringLiteral(KIV_SOURCE_DIR "/resources/relatorios/nfse/DANFSE.fr3");
    d.Prefeitura = QStringLiteral("Prefeitura de São Paulo");

    // Replaces the notes held by nfse and measures their PDF through d. Numbers restart at 1 on
    // each call. The first call below is discarded as a warm-up.
    const auto notas = [&](int quantas, int linhas) {
        nfse.NotasFiscais().Clear();
        for (int i = 0; i < quantas; ++i)
            preencher(nfse.NotasFiscais().New().NFSe(), i + 1, linhas);
        return pdf(d);
    };
    (void)notas(1, 0);
    const auto [t1, p1] = notas(1, 0);
    const auto [t10, p10] = notas(10, 0);
    // Subtracting the single note removes the fixed cost of a PDF: 20 ms for 1 page and 65 ms for
    // 10 give 45 / 9 = 5 ms a page. If ten notes make no more pages than one, the result is 0
    // instead of a division by zero.
    const double porPagina = p10 > p1 ? (t10 - t1) / double(p10 - p1) : 0;
    constexpr int kLinhas = 200;
    const auto [tl, pl] = notas(1, kLinhas);
    // Takes off the one-note time and the extra pages, leaving the lines alone. With 20 ms for one
    // note and 5 ms a page, 70 ms over 5 pages leaves 70 - 20 - 20 = 30 ms, or 0.15 ms a line.
    const double porLinha = (tl - t1 - double(pl - p1) * porPagina) / kLinhas;
    std::printf("DANFSe as PDF: one note %.1f ms (%d page), ten notes %.1f ms (%d pages), one note of %d service lines "
                "%.1f ms (%d pages)\n",
                t1, p1, t10, p10, kLinhas, tl, pl);
    std::printf("  %.1f ms a page, %.3f ms a service line\n", porPagina, porLinha);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform when the application object is built, so this must come first. The
    // offscreen one needs no display; a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int rodadas = 40;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Matches only at the start of the argument, and 10 is the length of the prefix. Text that
        // is not a number reads as 0 and becomes 1 round; other arguments are ignored.
        if (a.rfind("--rodadas=", 0) == 0)
            rodadas = std::max(1, std::atoi(a.c_str() + 10));
    }
    QGuiApplication app(argc, argv);
    lote(rodadas);
    danfse();
    // The goal is only reported in the printed text; missing it does not change the exit code.
    return 0;
}
