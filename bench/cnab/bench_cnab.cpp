// CNAB files at the size a large shop's bank sends, 100,000 titles in a 40 MB CNAB 400 return.
// 1. The return window as a user opening that file meets it, its titles in the database (a throwaway server):
//    the window itself (offscreen) made and opened, "Ler Arquivo" pressed and its list painted, then what
//    "Importar" runs before it asks to apply the file (the account's layout configured, confereRetorno through
//    it, the settlements at 0,00 and below the title's value), in turn with the bare baseline: the file read in
//    blocks, split into lines and its fields taken by position into integers, and one statement through plain
//    libpq that looks up all the document numbers at once. 5 rounds; the memory the window takes above the
//    loaded program (peak resident set while it is open, less the resident set before it was made).
//    Goals: at most 3 times the baseline; under 50 MB.
//    The listing as it was before (the file read whole, one select per line) is timed once, for the figure before.
// 2. The stream reader (LeitorRetorno400) in turn with the bare loop alone; the layout's reader in batches and the
//    component's whole-file reader on the same file, once each; a 10,000-title CNAB 240 remittance written.
#include "finance/boleto/LeitorRetorno.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/cobranca/RetornoBoletos.h"
#include "finance/cobranca/ui/TfrmBoleto_Retorno.h"
#include "finance/receber/TDMFinanceiro.h"
#include "platform/db/Connection.h"
#include "platform/db/LocalZone.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/testing/BancoTeste.h"

#include <libpq-fe.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
using kiv::platform::db::Connection;
namespace cobranca = kiv::finance::cobranca;

namespace {

constexpr int kTitulos = 100000;
// The shop's receivables hold years of titles besides the file's (which are the newest), and its customers.
constexpr int kTitulosGuardados = 400000;
constexpr int kPrimeiroDoArquivo = kTitulosGuardados - kTitulos + 1;  // the file's titles: ids from here
constexpr int kClientes = 20000;
constexpr int kRemessa = 10000;
constexpr int kRodadas = 5;
constexpr int kConta = 2;  // bancos.codigo of the account the file is of

// Resident set figures of this process, MB: now, and the peak since the last reset.
double statusMb(const char* campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(campo))
            return l.mid(int(std::strlen(campo))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}
double rssMb() { return statusMb("VmRSS:"); }
double picoMb() { return statusMb("VmHWM:"); }
// The peak from here on (Linux: clear_refs 5 resets the peak resident set).
void zeraPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

double ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void poe(QByteArray& l, int pos, const QByteArray& texto) { l.replace(pos - 1, texto.size(), texto); }

// A CNAB 400 return of kTitulos details: the header with `header`'s texts at their positions, each detail as
// `detalhe` fills its blank line, and the trailer, whose first positions are `trailer`; every record numbered.
void escreve400(const QString& caminho, std::initializer_list<std::pair<int, const char*>> header,
                const std::function<void(QByteArray&, int)>& detalhe, const char* trailer)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the return file");
    QByteArray h(400, ' ');
    poe(h, 1, "02RETORNO01COBRANCA");
    for (const auto& [pos, texto] : header)
        poe(h, pos, texto);
    poe(h, 395, "000001");
    f.write(h + "\r\n");
    for (int i = 1; i <= kTitulos; ++i) {
        QByteArray l(400, ' ');
        detalhe(l, i);
        poe(l, 395, QByteArray::number(i + 1).rightJustified(6, '0'));
        f.write(l + "\r\n");
    }
    QByteArray t(400, ' ');
    poe(t, 1, trailer);
    poe(t, 395, QByteArray::number(kTitulos + 2).rightJustified(6, '0'));
    f.write(t + "\r\n");
}

// The account's return (Sicredi, CNAB 400: the beneficiary's code in the header, the nosso número at 48): each
// title's document is its id, settlements mostly for the title's value, one in ten below it.
void escreveRetorno(const QString& caminho)
{
    escreve400(caminho, {{27, "45"}, {77, "748"}, {80, "SICREDI"}}, [](QByteArray& l, int i) {
        static const char* ocorrencias[] = {"02", "06", "06", "06", "03", "10", "44"};
        poe(l, 1, "1");
        poe(l, 48, QByteArray::number(i).rightJustified(9, '0'));
        const char* o = ocorrencias[i % 7];
        poe(l, 109, o);
        poe(l, 111, "140325");
        poe(l, 117, QByteArray::number(kPrimeiroDoArquivo - 1 + i).rightJustified(10, '0'));
        const qint64 valor = 10000 + i % 90000;   // the title's, in cents
        poe(l, 153, QByteArray::number(std::strcmp(o, "06") == 0 && i % 10 == 0 ? valor - 100 : valor).rightJustified(13, '0'));
        if (std::strcmp(o, "03") == 0)
            poe(l, 383, "09");
    }, "9201");
}

// The shop: its company row, the Sicredi account, customers, its older titles (settled), and one open title per line
// of the file.
void semeia(kiv::shell::testing::BancoTeste& banco)
{
    banco.sql(QStringLiteral(
                  "insert into empresa (razaosocial, fantasia, cnpj, endereco, numero, bairro, cidade, uf, cep,"
                  " liquidacao_gera_caixa) values ('LOJA LTDA', 'LOJA', '11222333000181', 'RUA A', '10', 'CENTRO',"
                  " 'PORTO ALEGRE', 'RS', '90000-000', 'SIM');"
                  "insert into bancos (codigo, banco, cod_banco, agencia, agencia_digito, conta, conta_digito, convenio,"
                  " cedente, carteira, especie_dcto, multa, juros, dias_protesto, dias_negativacao, tipo_boleto, ambiente,"
                  " local, api_clientid, api_clientsecret, api_keyuser, modalidade, api_scope) values"
                  " (%1, 'SICREDI', '748', '0100', '5', '12345', '1', '', '45', '1', 'DMI', 1, 6, 0, 0, 'CNAB_400', '',"
                  " '', '', '', '', '', '');"
                  "insert into clientes (id_cliente, nome, cgc, cpf, endereco, numero, bairro, cidade, uf, cep)"
                  " select i, 'CLIENTE ' || i || ' DA SILVA', '', '', 'RUA B', '5', 'BAIRRO', 'CANOAS', 'RS', '92000-000'"
                  " from generate_series(1, %2) i;"
                  "insert into contas_receber (id_contas_receber, id_cliente, titulo, valor, despesa_bancaria, data_emissao,"
                  " data_vencimento, status, boleto, numero_no_banco, id_banco, valor_pago, data_pagamento)"
                  " select i, 1 + i % %2, 'T' || i, 100.00, 0, date '2021-01-04' + i / 300, date '2021-02-04' + i / 300,"
                  " 'NORMAL', 'PAGO', (1000000 + i)::text, %1, 100.00, date '2021-02-04' + i / 300 from generate_series(1, %3 - 1) i;"
                  "insert into contas_receber (id_contas_receber, id_cliente, titulo, valor, despesa_bancaria, data_emissao,"
                  " data_vencimento, status, boleto, numero_no_banco, id_banco, valor_pago)"
                  " select %3 - 1 + i, 1 + i % %2, 'T' || i, (10000 + i % 90000) / 100.0, 0, date '2025-01-02',"
                  " date '2025-02-01' + i % 60, 'NORMAL', 'REMESSA', i::text, %1, 0 from generate_series(1, %4) i;")
                  .arg(kConta)
                  .arg(kClientes)
                  .arg(kPrimeiroDoArquivo)
                  .arg(kTitulos)
                  .toUtf8()
                  .constData());
    banco.sql("vacuum analyze");
}

struct Soma {
    qint64 titulos = 0;
    qint64 total = 0;   // a sum of what was read, kept in sumidouro so nothing is optimised away
};

// Where each loop's sum goes: without it the compiler drops the field reads of the bare loop it inlines.
volatile qint64 sumidouro = 0;

// The floor: the file read in blocks and split into lines, and each field the readers take read by position
// into integers; the document numbers kept when `documentos` is given.
Soma nua(const QString& caminho, std::vector<int>* documentos = nullptr)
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
        const qint64 documento = numero(117, 10);
        s.total += numero(108, 1) + numero(38, 25) + numero(71, 10) + numero(109, 2) + numero(111, 6) + documento
            + numero(147, 6) + numero(153, 13) + numero(166, 3) + numero(169, 4) + numero(176, 13) + numero(189, 13)
            + numero(215, 13) + numero(228, 13) + numero(241, 13) + numero(254, 13) + numero(267, 13) + numero(280, 13)
            + numero(296, 6) + numero(319, 10);
        if (documentos)
            documentos->push_back(int(documento));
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

// The window's statement for the titles, as it looks them up.
constexpr const char* kConsulta =
    "select cr.id_contas_receber, cr.titulo, cr.data_vencimento, cr.data_emissao, c.nome"
    " from contas_receber as cr left join clientes as c on c.id_cliente=cr.id_cliente"
    " where cr.id_contas_receber = any(cast($1 as integer[]))";

// The baseline: the bare loop, then all its document numbers looked up in one statement (plain libpq).
Soma base(const QString& caminho, PGconn* conn)
{
    std::vector<int> documentos;
    documentos.reserve(kTitulos);
    Soma s = nua(caminho, &documentos);
    std::string ids = "{";
    for (size_t i = 0; i < documentos.size(); ++i) {
        if (i)
            ids += ',';
        ids += std::to_string(documentos[i]);
    }
    ids += '}';
    const char* valores[1] = {ids.c_str()};
    PGresult* r = PQexecParams(conn, kConsulta, 1, nullptr, valores, nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK)
        throw std::runtime_error(PQresultErrorMessage(r));
    for (int i = 0; i < PQntuples(r); ++i)
        s.total += PQgetlength(r, i, 1) + PQgetlength(r, i, 4);
    if (PQntuples(r) != kTitulos)
        throw std::runtime_error("the baseline found " + std::to_string(PQntuples(r)) + " titles");
    PQclear(r);
    return s;
}

struct Janela {
    double listagem = 0, conferencia = 0, total = 0;
    qint64 linhas = 0, titulos = 0, abaixo = 0;
};

// What the window does: made and opened as the menu opens it, "Ler Arquivo" lists the file and the list is
// painted; then "Importar" configures the account's layout, checks the file through it and looks up the
// settlements at 0,00 and below the title's value that it asks about. The list stays while the check runs; the
// window is closed and freed after.
Janela janela(const kiv::finance::cobranca::ui::ServicosCobranca& servicos, Connection& conexao,
              kiv::finance::receber::TDMFinanceiro& financeiro, const QString& caminho)
{
    Janela j;
    QElapsedTimer t;
    t.start();
    kiv::finance::cobranca::ui::TfrmBoleto_Retorno w(servicos);
    w.show();
    w.edtArquivo->setText(caminho);
    w.btnLer->click();
    w.grdRetorno->viewport()->repaint();
    const cobranca::ArquivoRetorno& a = w.arquivo();
    j.listagem = ms(t);
    QElapsedTimer c;
    c.start();
    financeiro.configura_boleto(kConta);
    const cobranca::ConferenciaRetorno conferencia = cobranca::confereRetorno(financeiro.ZUDaBoleto1, kConta, a);
    const QStringList zerados = cobranca::liquidacoesSemValor(a);
    const QStringList abaixo = cobranca::liquidacoesAbaixoDoValor(conexao, a);
    j.conferencia = ms(c);
    j.total = ms(t);
    if (!a.erro.isEmpty() || !conferencia.erro.isEmpty())
        throw std::runtime_error(QString(a.erro + conferencia.erro).toStdString());
    if (w.grdRetorno->model()->rowCount() != a.linhas.size())
        throw std::runtime_error("the window lists another number of lines");
    j.linhas = a.linhas.size();
    for (const cobranca::LinhaRetorno& l : a.linhas)
        j.titulos += l.id_contas_receber ? 1 : 0;
    j.abaixo = abaixo.size() + zerados.size();
    w.close();
    return j;
}

// The listing as it was before: the file read whole and hashed, then one select per line.
double listagemAntiga(Connection& conexao, const QString& caminho, qint64& titulos)
{
    QElapsedTimer t;
    t.start();
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    const QByteArray conteudo = f.readAll();
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(conteudo, QCryptographicHash::Sha256).toHex());
    for (const QByteArray& l : conteudo.split('\n')) {
        const QString linha = QString::fromLatin1(l);
        if (linha.startsWith(QLatin1String("02RETORNO01COBRANCA")) || linha.mid(108, 2).trimmed().isEmpty())
            continue;
        bool numero = false;
        const int id = linha.mid(116, 10).trimmed().toInt(&numero);
        if (!numero)
            continue;
        kiv::platform::db::Params p;
        p.add(QStringLiteral("id_contas_receber")).setValue(id);
        titulos += kiv::platform::db::textRows(
                       conexao,
                       QStringLiteral("select cr.id_contas_receber, cr.titulo, cr.data_vencimento, cr.data_emissao, c.nome"
                                      " from contas_receber as cr left join clientes as c on c.id_cliente=cr.id_cliente"
                                      " where cr.id_contas_receber= :id_contas_receber"),
                       p)
                       .size();
    }
    sumidouro = sumidouro + hash.size();
    return ms(t);
}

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

// The return of the general 400 layout for the beneficiary above, for the stream reader.
void escreveRetornoGeral(const QString& caminho)
{
    escreve400(caminho, {{27, "00000000000000004567"}, {47, "OFICINA DO BAIRRO"}, {77, "000"}, {95, "150325"}, {109, "00042"}, {380, "170325"}},
               [](QByteArray& l, int i) {
                   static const char* ocorrencias[] = {"02", "06", "06", "06", "09", "10", "17"};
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
               },
               "9");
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

} // namespace

int main(int argc, char** argv)
{
    kiv::platform::db::readLocalZoneOnce();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("retorno.ret"));
    escreveRetorno(caminho);
    std::printf("The return window itself (offscreen: Ler Arquivo, its list painted, Importar's check), a CNAB 400 return of %d titles (%.1f MB), its titles in the database\n", kTitulos,
                static_cast<double>(QFile(caminho).size()) / 1e6);

    kiv::shell::testing::BancoTeste banco {QStringLiteral("bench_cnab")};
    semeia(banco);
    const std::unique_ptr<Connection> conexao = kiv::shell::testing::conexaoTeste(banco.db);
    kiv::finance::receber::TDMFinanceiro financeiro(*conexao);
    kiv::platform::ui::testing::FakeDialogService dialogos;
    kiv::finance::cobranca::ui::ServicosCobranca servicos;
    servicos.dialogs = &dialogos;
    servicos.conexao = conexao.get();
    servicos.financeiro = [&financeiro]() -> kiv::finance::receber::TDMFinanceiro& { return financeiro; };

    // once each, so the server and the page cache are as the rounds find them
    (void)base(caminho, banco.conn);
    (void)janela(servicos, *conexao, financeiro, caminho);

    std::vector<double> tBase, tLista, tConfere, tJanela, razao;
    double memoria = 0, pico = 0;
    Janela ultima;
    for (int r = 0; r < kRodadas; ++r) {
        for (int k = 0; k < 2; ++k) {
            if (k == r % 2) {
                QElapsedTimer t;
                t.start();
                const Soma s = base(caminho, banco.conn);
                tBase.push_back(ms(t));
                sumidouro = sumidouro + s.total;
            } else {
                const double antes = rssMb();
                zeraPico();
                ultima = janela(servicos, *conexao, financeiro, caminho);
                memoria = std::max(memoria, picoMb() - antes);
                pico = std::max(pico, picoMb());
                tLista.push_back(ultima.listagem);
                tConfere.push_back(ultima.conferencia);
                tJanela.push_back(ultima.total);
            }
        }
        razao.push_back(tJanela.back() / tBase.back());
    }
    if (ultima.titulos != kTitulos) {
        std::fprintf(stderr, "the window found %lld titles, not %d\n", static_cast<long long>(ultima.titulos), kTitulos);
        return 1;
    }
    const double r = mediana(razao);
    std::printf("  %-58s %10s %12s\n", "", "ms", "us a title");
    std::printf("  %-58s %10.1f %12.2f\n", "baseline: bare loop and one look-up of all titles (libpq)", mediana(tBase),
                mediana(tBase) * 1000 / kTitulos);
    std::printf("  %-58s %10.1f %12.2f\n", "window: opened, Ler Arquivo, its list painted", mediana(tLista),
                mediana(tLista) * 1000 / kTitulos);
    std::printf("  %-58s %10.1f %12.2f   (%lld settlements asked about)\n",
                "window: Importar's check (confereRetorno, asks' look-ups)", mediana(tConfere), mediana(tConfere) * 1000 / kTitulos,
                static_cast<long long>(ultima.abaixo));
    std::printf("  %-58s %10.1f %12.2f\n", "window: both, list included", mediana(tJanela), mediana(tJanela) * 1000 / kTitulos);
    std::printf("  %-58s %10.2f   goal at most 3: %s (%d rounds, in turn)\n", "ratio window / baseline", r,
                r <= 3 ? "met" : "NOT MET", kRodadas);
    std::printf("  %-58s %10.1f   goal under 50 MB: %s (process peak %.1f MB)\n",
                "memory the window takes above the program, MB", memoria, memoria < 50 ? "met" : "NOT MET", pico);
    // --sem-antes: without the old listing's 25 s (for profiling the rest)
    if (!QCoreApplication::arguments().contains(QStringLiteral("--sem-antes"))) {
        qint64 titulos = 0;
        const double antes = listagemAntiga(*conexao, caminho, titulos);
        std::printf("  %-58s %10.1f %12.2f   (once, %lld titles)\n", "before: the listing read whole, a select per line", antes,
                    antes * 1000 / kTitulos, static_cast<long long>(titulos));
    }

    // The stream reader in turn with the bare loop alone.
    const QString geral = dir.filePath(QStringLiteral("geral.ret"));
    escreveRetornoGeral(geral);
    std::printf("The stream reader, a CNAB 400 return of the general layout, %d titles\n", kTitulos);
    std::vector<double> tNua, tFluxo, razaoFluxo;
    const double rssFluxo = rssMb();
    zeraPico();
    for (int k = 0; k < kRodadas; ++k) {
        for (int i = 0; i < 2; ++i) {
            QElapsedTimer t;
            t.start();
            const Soma s = (i == k % 2) ? nua(geral) : fluxo(geral);
            ((i == k % 2) ? tNua : tFluxo).push_back(ms(t));
            sumidouro = sumidouro + s.total;
            if (s.titulos != kTitulos) {
                std::fprintf(stderr, "read %lld titles, not %d\n", static_cast<long long>(s.titulos), kTitulos);
                return 1;
            }
        }
        razaoFluxo.push_back(tFluxo.back() / tNua.back());
    }
    std::printf("  %-58s %10.1f %12.2f\n", "bare loop: lines split, fields into integers", mediana(tNua), mediana(tNua) * 1000 / kTitulos);
    std::printf("  %-58s %10.1f %12.2f\n", "stream reader (LeitorRetorno400)", mediana(tFluxo), mediana(tFluxo) * 1000 / kTitulos);
    std::printf("  %-58s %10.2f   (goal at most 3; %d rounds, in turn)\n", "ratio stream / bare", mediana(razaoFluxo), kRodadas);
    std::printf("  %-58s %10.1f   (goal under 50 MB)\n", "memory they take, MB", picoMb() - rssFluxo);
    {
        TZUDaBoleto b;
        beneficiario(b);
        QFile f(geral);
        f.open(QIODevice::ReadOnly);
        qint64 titulos = 0;
        const double antes = rssMb();
        zeraPico();
        QElapsedTimer t;
        t.start();
        b.LerRetornoEmLotes(f, [&] { titulos += b.ListadeBoletos().Count(); });
        std::printf("  %-58s %10.1f %12.2f   (%lld titles)\n", "layout's reader in batches (LerRetornoEmLotes)", ms(t),
                    ms(t) * 1000 / kTitulos, static_cast<long long>(titulos));
        std::printf("  %-58s %10.1f\n", "memory it takes, MB", picoMb() - antes);
    }
    {
        TZUDaBoleto b;
        beneficiario(b);
        b.NomeArqRetorno = geral;
        const double antes = rssMb();
        zeraPico();
        QElapsedTimer t;
        t.start();
        b.LerRetorno();
        std::printf("  %-58s %10.1f %12.2f   (%d titles)\n", "whole-file reader of the component (LerRetorno)", ms(t),
                    ms(t) * 1000 / kTitulos, b.ListadeBoletos().Count());
        std::printf("  %-58s %10.1f\n", "memory it takes, MB", picoMb() - antes);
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
    return r <= 3 && memoria < 50 ? 0 : 1;
}
