// CNAB files at the size a large shop's bank sends: a 100,000-title CNAB 400 return read as a stream
// (LeitorRetorno400: a line at a time into small typed records) in turn with a bare loop that splits the
// same file into lines and reads each field by position into integers, in one run; the process's peak
// memory after them; then the layout's own reader in batches of titles, as the return window checks a file,
// with the peak memory after it; then the component's whole-file reader on the same file, once; and a 10,000-title
// CNAB 240 remittance written by the component.
// Goals: the stream at most 3 times the bare loop; peak memory under 50 MB.
#include "finance/boleto/LeitorRetorno.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;

namespace {

constexpr int kTitulos = 100000;
constexpr int kRemessa = 10000;
constexpr int kRodadas = 5;

double mb() // the process's peak resident memory so far
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

double ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

void beneficiario(TZUDaBoleto& b)
{
    b.Cedente().Nome = QStringLiteral("Oficina do Bairro");
    b.Cedente().CodigoCedente = QStringLiteral("4567");
    b.Banco().BancoClass().TamanhoConta = 7;
    b.Cedente().setAgencia(QStringLiteral("1234"));
    b.Cedente().AgenciaDigito = QStringLiteral("5");
    b.Cedente().setConta(QStringLiteral("98765"));
    b.Cedente().ContaDigito = QStringLiteral("0");
}

void poe(QByteArray& l, int pos, const QByteArray& texto) { l.replace(pos - 1, texto.size(), texto); }

// The return of the general 400 layout for the beneficiary above, written line by line.
void escreveRetorno(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the return file");
    QByteArray h(400, ' ');
    poe(h, 1, "02RETORNO01COBRANCA");
    poe(h, 27, "00000000000000004567");
    poe(h, 47, "OFICINA DO BAIRRO");
    poe(h, 77, "000");
    poe(h, 95, "150325");
    poe(h, 109, "00042");
    poe(h, 380, "170325");
    poe(h, 395, "000001");
    f.write(h + "\r\n");
    const char* ocorrencias[] = {"02", "06", "06", "06", "09", "10", "17"};
    for (int i = 1; i <= kTitulos; ++i) {
        QByteArray l(400, ' ');
        poe(l, 1, "102111444777000135");
        poe(l, 26, "1234");
        poe(l, 30, "0098765");
        poe(l, 37, "0");
        poe(l, 38, "PED-" + QByteArray::number(i));
        poe(l, 71, QByteArray::number(1000000000 + i));
        poe(l, 109, ocorrencias[i % 7]);
        // One day's return: the occurrence and credit dates are the day's, the due dates spread over two months.
        const QDate vence = QDate(2025, 2, 1).addDays(i % 60);
        poe(l, 111, "140325");
        poe(l, 117, "NF-" + QByteArray::number(i));
        poe(l, 147, vence.toString(QStringLiteral("ddMMyy")).toLatin1());
        poe(l, 153, QByteArray::number(1000 + i % 900000).rightJustified(13, '0'));
        poe(l, 166, "237");
        poe(l, 169, "0101");
        poe(l, 176, "0000000000250");
        poe(l, 254, QByteArray::number(990 + i % 900000).rightJustified(13, '0'));
        poe(l, 267, "0000000000010");
        poe(l, 296, "170325");
        poe(l, 395, QByteArray::number(i + 1).rightJustified(6, '0'));
        f.write(l + "\r\n");
    }
    QByteArray t(400, ' ');
    poe(t, 1, "9");
    poe(t, 395, QByteArray::number(kTitulos + 2).rightJustified(6, '0'));
    f.write(t + "\r\n");
}

struct Soma {
    qint64 titulos = 0;
    qint64 total = 0;   // a sum of what was read, kept in sumidouro so nothing is optimised away
};

// Where each loop's sum goes: without it the compiler drops the field reads of the bare loop it inlines.
volatile qint64 sumidouro = 0;

// The floor: the file read in blocks and split into lines, and each field the stream reads taken by
// position into integers.
Soma nua(const QString& caminho)
{
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    std::vector<char> bloco(64 * 1024);
    std::vector<char> linha;
    Soma s;
    const auto numero = [&linha](int pos, int largura) {
        qint64 v = 0;
        for (int i = pos - 1; i < pos - 1 + largura; ++i)
            if (linha[size_t(i)] >= '0' && linha[size_t(i)] <= '9')
                v = v * 10 + (linha[size_t(i)] - '0');
        return v;
    };
    const auto titulo = [&] {
        if (linha.size() < 400 || linha[0] != '1')
            return;
        ++s.titulos;
        // wallet, seu número, nosso número, occurrence, its date, document, due date, value, liquidating bank and
        // agency, the eight amounts, credit date, reasons
        s.total += numero(108, 1) + numero(38, 25) + numero(71, 10) + numero(109, 2) + numero(111, 6) + numero(117, 10)
            + numero(147, 6) + numero(153, 13) + numero(166, 3) + numero(169, 4) + numero(176, 13) + numero(189, 13)
            + numero(215, 13) + numero(228, 13) + numero(241, 13) + numero(254, 13) + numero(267, 13) + numero(280, 13)
            + numero(296, 6) + numero(319, 10);
    };
    for (;;) {
        const qint64 n = f.read(bloco.data(), qint64(bloco.size()));
        if (n <= 0)
            break;
        const char* p = bloco.data();
        const char* fim = p + n;
        while (p < fim) {
            const auto* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(fim - p)));
            linha.insert(linha.end(), p, lf ? lf : fim);
            if (!lf)
                break;
            titulo();
            linha.clear();
            p = lf + 1;
        }
    }
    return s;
}

Soma fluxo(const QString& caminho)
{
    TZUDaBoleto b;
    beneficiario(b);
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    LeitorRetorno400 leitor(b, f);
    TituloRetorno400 t;
    Soma s;
    while (leitor.proximo(t)) {
        ++s.titulos;
        s.total += t.valorDocumento.coefficient() > 0 ? 1 : 0;
    }
    return s;
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("retorno.ret"));
    escreveRetorno(caminho);
    std::printf("CNAB 400 return, %d titles (%.1f MB)\n", kTitulos, static_cast<double>(QFile(caminho).size()) / 1e6);

    std::vector<double> tNua, tFluxo, razao;
    for (int r = 0; r < kRodadas; ++r) {
        // which one runs first alternates
        for (int k = 0; k < 2; ++k) {
            QElapsedTimer t;
            t.start();
            const Soma s = (k == r % 2) ? nua(caminho) : fluxo(caminho);
            ((k == r % 2) ? tNua : tFluxo).push_back(ms(t));
            sumidouro = sumidouro + s.total;
            if (s.titulos != kTitulos) {
                std::fprintf(stderr, "read %lld titles, not %d\n", static_cast<long long>(s.titulos), kTitulos);
                return 1;
            }
        }
        razao.push_back(tFluxo.back() / tNua.back());
    }
    const double picoFluxo = mb();
    std::printf("  %-48s %10s %12s\n", "", "ms", "us a title");
    std::printf("  %-48s %10.1f %12.2f\n", "bare loop: lines split, fields into integers", mediana(tNua),
                mediana(tNua) * 1000 / kTitulos);
    std::printf("  %-48s %10.1f %12.2f\n", "stream reader (LeitorRetorno400)", mediana(tFluxo), mediana(tFluxo) * 1000 / kTitulos);
    std::printf("  %-48s %10.2f   (goal at most 3; %d rounds, in turn)\n", "ratio stream / bare", mediana(razao), kRodadas);
    std::printf("  %-48s %10.1f   (goal under 50 MB)\n", "peak memory of the process so far, MB", picoFluxo);

    {
        // The return window's check through the bank's own layout: a batch of 500 titles at a time.
        TZUDaBoleto b;
        beneficiario(b);
        QFile f(caminho);
        f.open(QIODevice::ReadOnly);
        qint64 titulos = 0;
        QElapsedTimer t;
        t.start();
        b.LerRetornoEmLotes(f, [&] { titulos += b.ListadeBoletos().Count(); });
        std::printf("  %-48s %10.1f %12.2f   (%lld titles)\n", "layout's reader in batches (LerRetornoEmLotes)", ms(t),
                    ms(t) * 1000 / kTitulos, static_cast<long long>(titulos));
        std::printf("  %-48s %10.1f   (goal under 50 MB)\n", "peak memory of the process so far, MB", mb());
    }
    {
        TZUDaBoleto b;
        beneficiario(b);
        b.NomeArqRetorno = caminho;
        QElapsedTimer t;
        t.start();
        b.LerRetorno();
        std::printf("  %-48s %10.1f %12.2f   (%d titles)\n", "whole-file reader of the component (LerRetorno)", ms(t),
                    ms(t) * 1000 / kTitulos, b.ListadeBoletos().Count());
        std::printf("  %-48s %10.1f\n", "peak memory after it, MB", mb());
    }

    // A 10,000-title CNAB 240 remittance.
    TZUDaBoleto b;
    b.Banco().setTipoCobranca(TZUDaTipoCobranca::cobBancoDoBrasil);
    b.LayoutRemessa = TZUDaLayoutRemessa::c240;
    TZUDaCedente& c = b.Cedente();
    c.Nome = QStringLiteral("Oficina São João");
    c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    c.Convenio = QStringLiteral("7654321");
    c.setAgencia(QStringLiteral("1234"));
    c.AgenciaDigito = QStringLiteral("5");
    c.setConta(QStringLiteral("98765"));
    c.ContaDigito = QStringLiteral("0");
    c.Modalidade = QStringLiteral("19");
    for (int i = 1; i <= kRemessa; ++i) {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.Carteira = QStringLiteral("17");
        t.NossoNumero = QString::number(i);
        t.NumeroDocumento = QStringLiteral("NF%1").arg(i);
        t.SeuNumero = QStringLiteral("PED-%1").arg(i);
        t.DataDocumento = QDate(2025, 3, 1);
        t.setVencimento(QDate(2025, 3, 10).addDays(i % 60));
        t.setValorDocumento(Decimal(100 + i % 5000));
        t.Sacado.Pessoa = TZUDaPessoa::pFisica;
        t.Sacado.CNPJCPF = QStringLiteral("111.444.777-35");
        t.Sacado.NomeSacado = QStringLiteral("Maria %1").arg(i);
        t.Sacado.CEP = QStringLiteral("90000-000");
    }
    QFile remessa(dir.filePath(QStringLiteral("remessa.rem")));
    remessa.open(QIODevice::WriteOnly);
    b.NomeArqRemessa = QStringLiteral("remessa.rem");
    QElapsedTimer t;
    t.start();
    b.GerarRemessaStream(1, remessa);
    std::printf("CNAB 240 remittance, %d titles: %.1f ms (%.2f us a title), %.1f MB\n", kRemessa, ms(t),
                ms(t) * 1000 / kRemessa, static_cast<double>(remessa.size()) / 1e6);
    return 0;
}
