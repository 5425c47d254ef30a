// The issued-invoices reports on a small database: the state of the last decisive transmission, the
// model and the filters, the lines of a chosen product, the CFOP report counting an invoice once,
// and the freight of the period's orders.
#include "reports/NotasEmitidas.h"
#include "reports/ui/JanelaRelatorio.h"

#include "platform/report/MemoryDataSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "shell/DataModules.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The fixture loads a handful of invoices, transmissions, item lines and orders chosen so that
// each filter gives a different, hand-checkable result. Tests run a report function for January
// 2026 and check it at two levels: coluna() reads one field of a named dataset, which shows the
// rows the query chose, and pdf() renders the whole report and returns its text, which shows the
// printed totals. Titles and the visibility of bands or memos are read straight from the result's
// data. The rendering checks need pdftotext on the path.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace kiv::reports {
namespace {

// A missing dataset returns a marker row such as "<sem frxDBNF>" instead of an empty list, so a
// failed comparison names the alias that was not found.
QStringList coluna(const Relatorio& r, const char* alias, const char* campo)
{
    const auto d = r.dados.conjunto(QLatin1String(alias));
    if (!d)
        return {QStringLiteral("<sem %1>").arg(QLatin1String(alias))};
    QStringList out;
    const int c = d->fieldIndex(QLatin1String(campo));
    for (int i = 0; i < d->rowCount(); ++i) {
        const QVariant v = d->value(i, c);
        // Two fixed places make decimal amounts comparable as text, as in 83.00; integers such as
        // invoice numbers keep their plain form.
        out << (v.metaType() == QMetaType::fromType<platform::Decimal>() ? v.value<platform::Decimal>().toFixed(2) : v.toString());
    }
    return out;
}

class NotasEmitidasTest : public ::testing::Test {
protected:
    NotasEmitidasTest() : banco(QStringLiteral("reports_notas"))
    {
        banco.sql("insert into empresa (fantasia) values ('LOJA NOTAS')");
        banco.sql("insert into clientes (id_cliente, nome) values (1, 'ANA'), (2, 'BRUNO')");
        banco.sql("insert into fornecedores (codigo, razao_social, fantasia) values (1, 'FORNECEDOR UM', 'FORN1')");
        // Warranty 7 is what ties invoice 5 to supplier 1: that invoice has no order, only
        // num_pedido_devolucao 7, so its party is found through this row.
        banco.sql("insert into garantias (id_garantia, id_fornecedor) values (7, 1)");
        banco.sql("insert into produtos (id_produto, codigo_produto, descricao) values (1, 'P1', 'PARAFUSO'), (2, 'P2', 'PORCA')");
        banco.sql("insert into transportadoras (codigo, razao_social, ativo) values (1, 'TRANSA', 'SIM'), (2, 'TRANSB', 'SIM')");
        // Order 71 has no freight and order 73 falls in February; both must stay out of the
        // January freight report, which leaves 15 + 30.
        banco.sql("insert into pedidos (num_pedido, data_pedido, codigo_cliente, codigo_transportadora, valor_frete) values"
                  " (70, '2026-01-05', 1, 1, 15), (71, '2026-01-06', 2, 1, 0), (72, '2026-01-07', 1, 2, 30), (73, '2026-02-01', 1, 2, 99)");
        // Invoice 3 is the only one of model 65 (NFC-e). Invoices 2 and 4 share order 71 and so
        // the same client, which lets the client filter show that the refused one is still left
        // out.
        banco.sql("insert into nf_saida (id_nf_saida, modelo, demi, num_pedido, num_pedido_devolucao, vnf, vipi, vst) values"
                  " (1, '55', '2026-01-05', 70, null, 100, 5, 3), (2, '55', '2026-01-06', 71, null, 200, 10, 0),"
                  " (3, '65', '2026-01-07', 70, null, 50, 0, 0), (4, '55', '2026-01-08', 71, null, 70, 0, 0),"
                  " (5, '55', '2026-01-09', null, 7, 30, 0, 0)");
        // 1: authorised, then cancelled; 2: authorised twice, then a refused try; 4: refused only.
        banco.sql("insert into nf_saida_envios (id_nf_saida, status, nnf) values"
                  " (1, 'AUTORIZADA', 501), (1, 'CANCELADA', 501), (2, 'AUTORIZADA', 502), (2, 'AUTORIZADA', 502), (2, 'REJEITADA', 502),"
                  " (3, 'AUTORIZADA', 10), (4, 'REJEITADA', 504), (5, 'AUTORIZADA', 503)");
        // Invoice 2 carries two CFOPs, so it can reveal an invoice listed twice or a CFOP total
        // that takes in the other line. Most lines have null tax and freight, which the sums must
        // take as nothing.
        banco.sql("insert into nf_saida_itens (id_nf_saida, id_produto, cfop, qcom, vprod, vicmsst, vfrete) values"
                  " (1, 1, '5102', 1, 100, null, null), (2, 1, '5102', 1, 120, null, null), (2, 2, '5405', 1, 80, 2, 1),"
                  " (3, 2, '5102', 1, 50, null, null), (4, 1, '5102', 1, 70, null, null), (5, 2, '5202', 1, 30, null, null)");
    }

    // The period and company name are set before ajusta runs, so a case may override them. Unlike
    // an optional callback, ajusta is called without a test and must not be empty; the default
    // case passes a lambda that does nothing.
    Relatorio notas(const std::function<void(FiltroNotasEmitidas&)>& ajusta)
    {
        FiltroNotasEmitidas f;
        f.inicio = QDate(2026, 1, 1);
        f.fim = QDate(2026, 1, 31);
        f.fantasia = QStringLiteral("LOJA NOTAS");
        ajusta(f);
        return notasEmitidas(banco.dm->dmgeral->UniConnection1, f);
    }
    QString pdf(const Relatorio& r)
    {
        auto rep = ui::montaRelatorio(r, QString());
        rep.prepare();
        // The name is the same on each call, so a test that renders two reports uses one path; the
        // text is already extracted when the function returns.
        const QString arquivo = dir.path() + QStringLiteral("/n.pdf");
        platform::report::exportPdf(rep, arquivo);
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        // A tool that does not start, takes over 60 seconds or exits with an error gives an empty
        // string, and the searches for expected text then fail.
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return {};
        // Runs of spaces and tabs shrink to one space, so the column gaps kept by -layout do not
        // matter. Line breaks stay, so a phrase must be found within one printed line.
        return QString::fromUtf8(p.readAllStandardOutput()).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    }

    shell::testing::BancoTeste banco;
    QTemporaryDir dir;
};

TEST_F(NotasEmitidasTest, EstadoModeloEFiltros)
{
    struct Caso {
        const char* nome;
        std::function<void(FiltroNotasEmitidas&)> ajusta;
        QStringList numeros;
    };
    // With the default filter invoice 1 drops out as cancelled, 3 as NFC-e and 4 as refused,
    // leaving numbers 502 and 503. Product 1 is also on invoices 1, 2 and 4, but only 502 among
    // them is issued.
    const QList<Caso> casos {
        {"issued NF-e: the last decisive transmission authorised them", [](FiltroNotasEmitidas&) {}, {"502", "503"}},
        {"cancelled NF-e", [](FiltroNotasEmitidas& f) { f.estado = EstadoNota::Canceladas; }, {"501"}},
        {"both states, each invoice once, none only refused", [](FiltroNotasEmitidas& f) { f.estado = EstadoNota::Ambas; }, {"501", "502", "503"}},
        {"NFC-e", [](FiltroNotasEmitidas& f) { f.modelo = QStringLiteral("NFC-e"); }, {"10"}},
        {"both models by number",
         [](FiltroNotasEmitidas& f) {
             f.modelo = QStringLiteral("Ambas");
             f.estado = EstadoNota::Ambas;
         },
         {"10", "501", "502", "503"}},
        {"the order's client", [](FiltroNotasEmitidas& f) { f.cliente = 2; }, {"502"}},
        {"the warranty's supplier", [](FiltroNotasEmitidas& f) { f.fornecedor = 1; }, {"503"}},
        {"a product: only the invoices holding it", [](FiltroNotasEmitidas& f) { f.produto = 1; }, {"502"}},
        {"a product without the lines shown filters nothing",
         [](FiltroNotasEmitidas& f) {
             f.produto = 1;
             f.mostraProdutos = false;
         },
         {"502", "503"}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(coluna(notas(c.ajusta), "frxDBNF", "nnf"), c.numeros) << c.nome;
    const auto porco = notas([](FiltroNotasEmitidas& f) { f.produto = 2; });
    // One row comes from invoice 2 and one from invoice 5. The PARAFUSO line of invoice 2 is gone,
    // so the product filter acts on the lines as well as on the invoices.
    EXPECT_EQ(coluna(porco, "frxDBNF_Itens", "descricao"), (QStringList {"PORCA", "PORCA"}));
    const auto semLinhas = notas([](FiltroNotasEmitidas& f) { f.mostraProdutos = false; });
    EXPECT_FALSE(semLinhas.dados.visiveis.value(QStringLiteral("DetailData2")));
    EXPECT_FALSE(semLinhas.dados.visiveis.value(QStringLiteral("Header3")));

    const auto todas = notas([](FiltroNotasEmitidas& f) {
        f.modelo = QStringLiteral("Ambas");
        f.estado = EstadoNota::Ambas;
    });
    EXPECT_EQ(todas.dados.textos.value(QStringLiteral("memo18")),
              QStringLiteral("RELATÓRIO DE NF-e E NFC-e EMITIDAS/CANCELADAS - PERÍODO DE 01/01/2026 À 31/01/2026"));
    const QString texto = pdf(todas);
    // The NF-e total is 100 + 200 + 30 = 330, cancelled invoice included, and the NFC-e adds 50.
    // Invoice 2 was authorised twice but counts once. The sub-total takes off ST and IPI: 330 − 3
    // − 15 = 312.
    for (const char* t : {"Valor Total das NF-e: 330,00", "Valor Total das NFC-e: 50,00", "Valor Total: 380,00", "Valor Total ST: 3,00",
                          "Valor Total IPI: 15,00", "Sub-Total das NF-e: 312,00", "BRUNO", "FORNECEDOR UM", "PORCA 1 80,00 5405"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
}

TEST_F(NotasEmitidasTest, CfopUmaVezPorNotaComSoAsLinhasDoCfop)
{
    // An empty CFOP means no CFOP filter.
    auto cfop = [&](const QString& c) {
        return notasCfop(banco.dm->dmgeral->UniConnection1, {QDate(2026, 1, 1), QDate(2026, 1, 31), c, QStringLiteral("LOJA NOTAS")});
    };
    const auto todas = cfop(QString());
    EXPECT_EQ(coluna(todas, "frxDBDatasetDATA", "nnf"), (QStringList {"502", "503"}));
    EXPECT_FALSE(todas.dados.visiveis.value(QStringLiteral("memo24")));
    const auto r = cfop(QStringLiteral("5405"));
    EXPECT_EQ(coluna(r, "frxDBDatasetDATA", "nnf"), QStringList {QStringLiteral("502")});
    // The CFOP amount is the line's product value plus ST and freight: 80 + 2 + 1 = 83.
    EXPECT_EQ(coluna(r, "frxDBDatasetNF", "totalproduto"), QStringList {QStringLiteral("83.00")});
    EXPECT_EQ(r.dados.textos.value(QStringLiteral("memo24")), QStringLiteral("Valor total do CFOP 5405 :"));
    const QString texto = pdf(r);
    // The general total keeps the full 200 of the invoice even when only one of its lines has the
    // CFOP; the 83 is printed apart.
    EXPECT_TRUE(texto.contains(QStringLiteral("Valor total: 200,00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Valor total do CFOP 5405 : 83,00"))) << texto.toStdString();
    EXPECT_TRUE(pdf(todas).contains(QStringLiteral("Valor total: 230,00")));
}

TEST_F(NotasEmitidasTest, FretesDoPeriodo)
{
    // Carrier code 0 stands for all carriers.
    auto fretes = [&](int t) {
        return fretesTransportadora(banco.dm->dmgeral->UniConnection1, {QDate(2026, 1, 1), QDate(2026, 1, 31), t, QStringLiteral("LOJA NOTAS")});
    };
    EXPECT_EQ(coluna(fretes(0), "frxDBDataset1", "num_pedido"), (QStringList {"70", "72"}));
    EXPECT_EQ(coluna(fretes(2), "frxDBDataset1", "razao_social"), QStringList {QStringLiteral("TRANSB")});
    const auto r = fretes(0);
    EXPECT_EQ(r.dados.textos.value(QStringLiteral("memo12")), QStringLiteral("RELAÇÃO DE FRETES POR TRANSPORTADORA DE 01/01/2026 ATÉ 31/01/2026"));
    EXPECT_TRUE(pdf(r).contains(QStringLiteral("Valor Total do Frete R$ 45,00")));
}

} // namespace
} // namespace kiv::reports
