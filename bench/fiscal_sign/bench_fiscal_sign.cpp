// Signatures per second through the whole sign step of a document component (TDFeSSL.Assinar with the OpenSSL
// back-end and the libxml2 signer, the certificate loaded once from its PFX), and a bare RSA-SHA1 signature of a
// 20-byte digest with the same key, apart and in turn in one loop; the whole issue step, record -> XML ->
// canonical form -> signature, in turn with the bare signature; and the program's own signing path, the one
// sending takes (NotaFiscal::Assinar: the record written, signed through TDFeSSL.Assinar, the signature's values
// kept in the record), in turn with the bare signature. Goals: each costs at most twice the bare signature, the
// writer alone at most once.
#include "bench/BenchCertificate.h"
#include "bench/NFeBenchDocumento.h"
#include "fiscal/nfe/document/TNFeXmlWriter.h"
#include "fiscal/base/ssl/TDFeSSL.h"
#include "fiscal/nfe/webservices/TNotasFiscais.h"
#include "fiscal/nfe/webservices/TZUDaNFe.h"
#include "platform/crypto/Digest.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

using namespace kiv::fiscal;
namespace crypto = kiv::platform::crypto;
using kiv::bench::benchCertificate;

namespace {

QString nfeComItens(int itens)
{
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
        "<infNFe Id=\"NFe35190611222333000181550010000000011000000010\" versao=\"4.00\">"
        "<ide><cUF>35</cUF><cNF>00000001</cNF><natOp>VENDA DE MERCADORIA</natOp><mod>55</mod>"
        "<serie>1</serie><nNF>1</nNF><dhEmi>2019-06-01T10:00:00-03:00</dhEmi><tpNF>1</tpNF></ide>"
        "<emit><CNPJ>11222333000181</CNPJ><xNome>EMPRESA TESTE LTDA</xNome><enderEmit><xLgr>RUA A</xLgr>"
        "<nro>1</nro><xBairro>CENTRO</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF>"
        "</enderEmit><IE>111111111111</IE><CRT>3</CRT></emit>");
    for (int i = 1; i <= itens; ++i) {
        const QString n = QString::number(i);
        xml += QStringLiteral("<det nItem=\"") + n + QStringLiteral("\"><prod><cProd>") + n
               + QStringLiteral("</cProd><cEAN>SEM GTIN</cEAN><xProd>PRODUTO DE TESTE NUMERO ") + n
               + QStringLiteral(" COM DESCRIÇÃO LONGA</xProd><NCM>84713012</NCM><CFOP>5102</CFOP><uCom>UN</uCom>"
                                "<qCom>1.0000</qCom><vUnCom>10.0000000000</vUnCom><vProd>10.00</vProd>"
                                "<cEANTrib>SEM GTIN</cEANTrib><uTrib>UN</uTrib><qTrib>1.0000</qTrib>"
                                "<vUnTrib>10.0000000000</vUnTrib><indTot>1</indTot></prod><imposto><ICMS><ICMS00>"
                                "<orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>10.00</vBC><pICMS>18.00</pICMS>"
                                "<vICMS>1.80</vICMS></ICMS00></ICMS><PIS><PISAliq><CST>01</CST><vBC>10.00</vBC>"
                                "<pPIS>1.65</pPIS><vPIS>0.17</vPIS></PISAliq></PIS><COFINS><COFINSAliq><CST>01</CST>"
                                "<vBC>10.00</vBC><pCOFINS>7.60</pCOFINS><vCOFINS>0.76</vCOFINS></COFINSAliq>"
                                "</COFINS></imposto></det>");
    }
    xml += QStringLiteral("<total><ICMSTot><vBC>500.00</vBC><vICMS>90.00</vICMS><vNF>500.00</vNF></ICMSTot></total>"
                          "<transp><modFrete>9</modFrete></transp><pag><detPag><tPag>01</tPag><vPag>500.00</vPag>"
                          "</detPag></pag></infNFe></NFe>");
    return xml;
}

// The component as a shop sets it up: OpenSSL, the libxml2 signer, the certificate loaded from its PFX.
void carregarComponente(TDFeSSL& ssl)
{
    ssl.setSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    ssl.setSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    ssl.setDadosPFX(benchCertificate().pfx("bench"));
    ssl.setSenha("bench");
    ssl.CarregarCertificado();
}

void BM_AssinarNFe50Itens(benchmark::State& state)
{
    TDFeSSL ssl;
    carregarComponente(ssl);
    const QString xml = nfeComItens(50);
    // Warm-up outside the timing: first use of the parser, the key's blinding, the allocator's pools.
    for (int i = 0; i < 20; ++i)
        benchmark::DoNotOptimize(ssl.Assinar(xml, QStringLiteral("NFe"), QStringLiteral("infNFe")));
    for (auto _ : state)
        benchmark::DoNotOptimize(ssl.Assinar(xml, QStringLiteral("NFe"), QStringLiteral("infNFe")));
    state.counters["signatures/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["xml_chars"] = double(xml.size());
}
BENCHMARK(BM_AssinarNFe50Itens)->Unit(benchmark::kMillisecond);

void BM_RsaSha1DeDigestPuro(benchmark::State& state)
{
    const QByteArray d = crypto::digest(crypto::DigestAlgorithm::Sha1, "SignedInfo");
    for (int i = 0; i < 20; ++i)
        benchmark::DoNotOptimize(benchCertificate().key.signDigest(crypto::DigestAlgorithm::Sha1, d));
    for (auto _ : state)
        benchmark::DoNotOptimize(benchCertificate().key.signDigest(crypto::DigestAlgorithm::Sha1, d));
    state.counters["signatures/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RsaSha1DeDigestPuro)->Unit(benchmark::kMillisecond);

// The RSA call the XML signer makes (digest and signature of the canonical SignedInfo in one step), to tell the
// signer's crypto from its XML work.
void BM_RsaSha1DeSignedInfo(benchmark::State& state)
{
    const QByteArray signedInfo(600, 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(benchCertificate().key.sign(crypto::DigestAlgorithm::Sha1, signedInfo));
    state.counters["signatures/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RsaSha1DeSignedInfo)->Unit(benchmark::kMillisecond);

// Both in turn in one loop, so that a change of load on the machine weighs on both alike: the figure to judge.
void BM_PassoContraAssinaturaPura(benchmark::State& state)
{
    TDFeSSL ssl;
    carregarComponente(ssl);
    const QString xml = nfeComItens(50);
    const QByteArray d = crypto::digest(crypto::DigestAlgorithm::Sha1, "SignedInfo");
    for (int i = 0; i < 20; ++i) {
        benchmark::DoNotOptimize(ssl.Assinar(xml, QStringLiteral("NFe"), QStringLiteral("infNFe")));
        benchmark::DoNotOptimize(benchCertificate().key.signDigest(crypto::DigestAlgorithm::Sha1, d));
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration passo{}, pura{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(ssl.Assinar(xml, QStringLiteral("NFe"), QStringLiteral("infNFe")));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(benchCertificate().key.signDigest(crypto::DigestAlgorithm::Sha1, d));
        const auto t2 = Clock::now();
        passo += t1 - t0;
        pura += t2 - t1;
    }
    const double sPasso = std::chrono::duration<double>(passo).count();
    const double sPura = std::chrono::duration<double>(pura).count();
    state.counters["step/s"] = double(state.iterations()) / sPasso;
    state.counters["bare/s"] = double(state.iterations()) / sPura;
    state.counters["ratio"] = sPasso / sPura;
}
BENCHMARK(BM_PassoContraAssinaturaPura)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The issue step from the record: the writer builds the XML, the component canonicalises and signs it; in turn
// with the bare signature, the writer's share timed apart.
void BM_EmissaoContraAssinaturaPura(benchmark::State& state)
{
    TDFeSSL ssl;
    carregarComponente(ssl);
    nfe::TNFe documento = kiv::bench::documento50Itens();
    nfe::TNFeXmlWriter w(documento);
    w.TimeZoneConf.setModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
    const QByteArray d = crypto::digest(crypto::DigestAlgorithm::Sha1, "SignedInfo");
    const auto escrever = [&w] {
        w.GerarXml();
        return QString::fromUtf8(w.Xml());
    };
    for (int i = 0; i < 20; ++i) {
        benchmark::DoNotOptimize(ssl.Assinar(escrever(), QStringLiteral("NFe"), QStringLiteral("infNFe")));
        benchmark::DoNotOptimize(benchCertificate().key.signDigest(crypto::DigestAlgorithm::Sha1, d));
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration escrita{}, assinatura{}, pura{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const QString xml = escrever();
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(ssl.Assinar(xml, QStringLiteral("NFe"), QStringLiteral("infNFe")));
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(benchCertificate().key.signDigest(crypto::DigestAlgorithm::Sha1, d));
        const auto t3 = Clock::now();
        escrita += t1 - t0;
        assinatura += t2 - t1;
        pura += t3 - t2;
    }
    const double sPura = std::chrono::duration<double>(pura).count();
    state.counters["issue_ratio"] = std::chrono::duration<double>(escrita + assinatura).count() / sPura;
    state.counters["writer_ratio"] = std::chrono::duration<double>(escrita).count() / sPura;
    state.counters["bare/s"] = double(state.iterations()) / sPura;
}
BENCHMARK(BM_EmissaoContraAssinaturaPura)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The program's path: the component as the program sets it up (OpenSSL, the certificate from its PFX), a 50-item
// record on its document list, signed as sending signs it; in turn with the bare signature.
void BM_ProgramaContraAssinaturaPura(benchmark::State& state)
{
    nfe::TZUDaNFe componente;
    nfe::TConfiguracoesNFe& c = componente.Configuracoes();
    c.Geral().setSSLLib(TSSLLib::libOpenSSL);
    c.Certificados().setDadosPFX(benchCertificate().pfx("bench"));
    c.Certificados().setSenha("bench");
    c.Arquivos().Salvar = false;
    nfe::NotaFiscal& nota = componente.NotasFiscais().Add();
    nota.NFe = kiv::bench::documento50Itens();
    const QByteArray d = crypto::digest(crypto::DigestAlgorithm::Sha1, "SignedInfo");
    const auto assinar = [&nota] {
        nota.NFe.signature = {};   // each round signs an unsigned record
        nota.Assinar();
        return nota.XMLOriginal().size();
    };
    for (int i = 0; i < 20; ++i) {
        benchmark::DoNotOptimize(assinar());
        benchmark::DoNotOptimize(benchCertificate().key.signDigest(crypto::DigestAlgorithm::Sha1, d));
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration programa{}, pura{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(assinar());
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(benchCertificate().key.signDigest(crypto::DigestAlgorithm::Sha1, d));
        const auto t2 = Clock::now();
        programa += t1 - t0;
        pura += t2 - t1;
    }
    if (nota.NFe.signature.SignatureValue.isEmpty())
        state.SkipWithError("the record kept no signature");
    const double sPura = std::chrono::duration<double>(pura).count();
    state.counters["program_ratio"] = std::chrono::duration<double>(programa).count() / sPura;
    state.counters["program/s"] = double(state.iterations()) / std::chrono::duration<double>(programa).count();
    state.counters["bare/s"] = double(state.iterations()) / sPura;
}
BENCHMARK(BM_ProgramaContraAssinaturaPura)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Prints, after the table, how many bare signatures the whole step costs (both figures from this run).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& r : reports) {
            if (r.run_type != Run::RT_Iteration)
                continue;
            for (const char* name : {"signatures/s", "step/s", "bare/s", "ratio", "issue_ratio", "writer_ratio",
                                     "program_ratio", "program/s"}) {
                const auto c = r.counters.find(name);
                if (c != r.counters.end())
                    m_rates[r.run_name.function_name + ':' + name] = c->second.value;
            }
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto rate = [this](const std::string& key) {
            const auto i = m_rates.find(key);
            return i == m_rates.end() ? 0.0 : i->second;
        };
        const double step = rate("BM_AssinarNFe50Itens:signatures/s");
        const double bare = rate("BM_RsaSha1DeDigestPuro:signatures/s");
        if (step > 0 && bare > 0)
            std::printf("apart: whole sign step %.0f/s, bare RSA-SHA1 %.0f/s, step costs %.2f bare signatures\n", step,
                        bare, bare / step);
        const double ratio = rate("BM_PassoContraAssinaturaPura:ratio");
        if (ratio > 0)
            std::printf("in turn: whole sign step %.0f/s, bare RSA-SHA1 %.0f/s, step costs %.2f bare signatures "
                        "(goal: at most 2)\n",
                        rate("BM_PassoContraAssinaturaPura:step/s"), rate("BM_PassoContraAssinaturaPura:bare/s"),
                        ratio);
        const double emissao = rate("BM_EmissaoContraAssinaturaPura:issue_ratio");
        if (emissao > 0)
            std::printf("in turn: issue step (record -> XML -> canonical form -> signature) costs %.2f bare signatures "
                        "(goal: at most 2), the writer alone %.2f (goal: at most 1)\n",
                        emissao, rate("BM_EmissaoContraAssinaturaPura:writer_ratio"));
        const double programa = rate("BM_ProgramaContraAssinaturaPura:program_ratio");
        if (programa > 0)
            std::printf("in turn: the program's signing path (NotaFiscal::Assinar, record -> signed XML, the signature's "
                        "values kept) %.0f/s, bare RSA-SHA1 %.0f/s, costs %.2f bare signatures (goal: at most 2)\n",
                        rate("BM_ProgramaContraAssinaturaPura:program/s"),
                        rate("BM_ProgramaContraAssinaturaPura:bare/s"), programa);
    }

private:
    std::map<std::string, double> m_rates;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);  // the test PKI runs the openssl command
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchCertificate();  // the key is made before any timing
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
