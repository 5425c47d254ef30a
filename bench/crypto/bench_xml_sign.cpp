// Signatures per second: the whole XML sign step of an NF-e with 50 items, and a bare RSA-SHA1 signature of a
// 20-byte digest with the same 2048-bit key (the floor the sign step cannot go below).
#include "platform/crypto/Digest.h"
#include "platform/crypto/XmlSigner.h"
#include "bench/BenchCertificate.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace kiv::platform::crypto;
using kiv::bench::benchCertificate;

namespace {

// Builds an unsigned NF-e of the given item count on one line, with no whitespace between
// elements. Zero items gives a document with no det element.
QByteArray nfeWithItems(int items)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                     "<infNFe Id=\"NFe35190611222333000181550010000000011000000010\" versao=\"4.00\">"
                     "<ide><cUF>35</cUF><cNF>00000001</cNF><natOp>VENDA DE MERCADORIA</natOp><mod>55</mod>"
                     "<serie>1</serie><nNF>1</nNF><dhEmi>2019-06-01T10:00:00-03:00</dhEmi><tpNF>1</tpNF></ide>"
                     "<emit><CNPJ>11222333000181</CNPJ><xNome>EMPRESA TESTE LTDA</xNome><enderEmit><xLgr>RUA A</xLgr>"
                     "<nro>1</nro><xBairro>CENTRO</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF>"
                     "</enderEmit><IE>111111111111</IE><CRT>3</CRT></emit>";
    for (int i = 1; i <= items; ++i) {
        // The number goes into nItem, cProd and the description, so items differ and grow with
        // their digits: item 10 takes three bytes more than item 9.
        const QByteArray n = QByteArray::number(i);
        xml += "<det nItem=\"" + n + "\"><prod><cProd>" + n + "</cProd><cEAN>SEM GTIN</cEAN><xProd>PRODUTO DE TESTE "
               "NUMERO " + n + " COM DESCRICAO LONGA</xProd><NCM>84713012</NCM><CFOP>5102</CFOP><uCom>UN</uCom>"
               "<qCom>1.0000</qCom><vUnCom>10.0000000000</vUnCom><vProd>10.00</vProd><cEANTrib>SEM GTIN</cEANTrib>"
               "<uTrib>UN</uTrib><qTrib>1.0000</qTrib><vUnTrib>10.0000000000</vUnTrib><indTot>1</indTot></prod>"
               "<imposto><ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>10.00</vBC><pICMS>18.00</pICMS>"
               "<vICMS>1.80</vICMS></ICMS00></ICMS><PIS><PISAliq><CST>01</CST><vBC>10.00</vBC><pPIS>1.65</pPIS>"
               "<vPIS>0.17</vPIS></PISAliq></PIS><COFINS><COFINSAliq><CST>01</CST><vBC>10.00</vBC>"
               "<pCOFINS>7.60</pCOFINS><vCOFINS>0.76</vCOFINS></COFINSAliq></COFINS></imposto></det>";
    }
    // These totals are fixed text and agree with the items only at 50: 50 x 10.00 = 500.00 and 50
    // x 1.80 = 90.00. Another count still builds, but its sums no longer match.
    xml += "<total><ICMSTot><vBC>500.00</vBC><vICMS>90.00</vICMS><vNF>500.00</vNF></ICMSTot></total>"
           "<transp><modFrete>9</modFrete></transp><pag><detPag><tPag>01</tPag><vPag>500.00</vPag></detPag></pag>"
           "</infNFe></NFe>";
    return xml;
}

void BM_SignNfe50Items(benchmark::State& state)
{
    // The signer, document and options are made before the loop, so only sign() is timed.
    const XmlSigner s(benchCertificate().certificate, benchCertificate().key);
    const QByteArray xml = nfeWithItems(50);
    XmlSignOptions o;
    // Both names must match the elements nfeWithItems() writes; infNFe is the one that carries the
    // Id.
    o.docElement = QStringLiteral("NFe");
    o.infElement = QStringLiteral("infNFe");
    // The result is never fed back into xml, so each pass signs the same unsigned document.
    // DoNotOptimize stops the compiler from dropping the unused result.
    for (auto _ : state)
        benchmark::DoNotOptimize(s.sign(xml, o));
    // kIsRate divides the count by the measured time: 400 iterations in 2 s show as 200. It is
    // read after the loop, when the count is final.
    state.counters["signatures/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["xml_bytes"] = double(xml.size());
}
BENCHMARK(BM_SignNfe50Items)->Unit(benchmark::kMillisecond);

// The same document with a comment inside: no longer canonical text, so the parser's pass canonicalises it.
void BM_SignNfe50ItemsParsed(benchmark::State& state)
{
    const XmlSigner s(benchCertificate().certificate, benchCertificate().key);
    QByteArray xml = nfeWithItems(50);
    // The comment lands inside infNFe. The text must keep matching the builder's output: if
    // "<ide>" were not found, replace() would change nothing and this would measure the same input
    // as BM_SignNfe50Items.
    xml.replace("<ide>", "<!-- parsed --><ide>");
    XmlSignOptions o;
    o.docElement = QStringLiteral("NFe");
    o.infElement = QStringLiteral("infNFe");
    for (auto _ : state)
        benchmark::DoNotOptimize(s.sign(xml, o));
    state.counters["signatures/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SignNfe50ItemsParsed)->Unit(benchmark::kMillisecond);

void BM_BareRsaSha1OfDigest(benchmark::State& state)
{
    // Hashing happens once, outside the loop, so the timing leaves out the SHA-1 work.
    const QByteArray d = digest(DigestAlgorithm::Sha1, "SignedInfo");
    for (auto _ : state)
        benchmark::DoNotOptimize(benchCertificate().key.signDigest(DigestAlgorithm::Sha1, d));
    state.counters["signatures/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareRsaSha1OfDigest)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);  // the test PKI runs the openssl command
    // Initialize removes the flags it knows from argv, so whatever is left is reported below and
    // ends the program before a benchmark runs.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
