// The service order's prints against a real PostgreSQL: the order's data sets and its PDF read back by
// pdftotext, the customised template, the checklist forms, the purchase analysis and the photo's name.
#include "platform/db/Connection.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"
#include "services/os/ImpressaoOS.h"
#include "shell/testing/BancoTeste.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using kiv::platform::report::Report;
using kiv::services::os::AnaliseCompras;
using kiv::services::os::Checklist;
using kiv::services::os::ImpressaoChecklist;
using kiv::services::os::ImpressaoOS;
using kiv::services::os::OpcoesImpressao;
using kiv::shell::testing::BancoTeste;

namespace {

// Exports the report into a temporary folder and returns what pdftotext writes to standard output,
// which the final '-' asks for. The -layout option keeps the columns of a printed row on one text
// line, on which the purchase analysis test relies. The tool must be on the PATH; if it cannot
// start or needs more than a minute, the expectation fails and the caller gets whatever was read,
// possibly nothing.
QString textoPdf(Report& r)
{
    QTemporaryDir dir;
    const QString arquivo = dir.path() + QStringLiteral("/os.pdf");
    kiv::platform::report::exportPdf(r, arquivo);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(60000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Gives every test its own database and its own program folder with the report templates. A print
// object takes its data sets from the connection when constructed, and monta() then combines them
// with a template into a Report that textoPdf() can read back. Rows must therefore be in place
// before the object is built.
class ImpressaoOSTest : public ::testing::Test {
public:
    void SetUp() override
    {
        b = std::make_unique<BancoTeste>(QStringLiteral("imprimeos"));
        // The money in service order 512 hangs together: approved services 2 × 50 + 1 × 30 = 130,
        // less 10 % = 117, plus parts 5 × 16 = 80 gives 197. Order 40 also holds the services
        // product 90 at 125, which its net total of 80 leaves out. The rejected service, the
        // inactive checklist item and the four events of service 70 are there for the tests that
        // count rows and search the PDF.
        b->sql("insert into empresa (razaosocial, fantasia, cnpj, inscest, endereco, numero, bairro, cidade, uf, cep, telefone1,"
               " id_produto_os) values ('OFICINA KIV LTDA', 'Oficina Kiv', '12345678000195', '123456', 'RUA DAS FLORES', '100',"
               " 'CENTRO', 'CAMPINAS', 'SP', '13010000', '1933334444', 90);"
               "insert into marca (codigo, marca) values (1, 'ACME');"
               "insert into produtos (id_produto, codigo_produto, descricao) values"
               " (10, 'P10', 'FILTRO DE AR'), (11, 'P11', 'OLEO 5W30'), (12, 'P12', 'ESTOPA'), (90, 'SERV', 'SERVICO');"
               "insert into estoque (codigo, codigo_marca, estoque, preco_custo) values (10, 1, 2, 10), (11, 1, 9, 4), (12, 1, 5, 1);"
               "insert into fornecedores (codigo, razao_social) values (3, 'DISTRIBUIDORA SUL');"
               "insert into estoque_movimentacao (id_produto, codigo_marca, qtde, tipo_dcto, data, hora, codigo_fornecedor)"
               " values (10, 1, 4, 'NF', '2025-01-10', '10:00', 3);"
               "insert into clientes (id_cliente, nome, cpf, endereco, numero, bairro, cidade, uf, cep) values"
               " (5, 'MARIA DA SILVA', '12345678901', 'AV BRASIL', '12', 'JARDIM', 'CAMPINAS', 'SP', '13020000');"
               "insert into veiculos (id_veiculo, placa, modelo, id_cliente, ativo) values (3, 'ABC1D23', 'GOL', 5, 'SIM');"
               "insert into tecnicos (codigo, nome, ativo) values (4, 'CARLOS', 'SIM');"
               "insert into vendedores (codigo, nome, ativo) values (6, 'JOAO', 'SIM');"
               "insert into msggarantiaos (id_msggarantiaos, nome, mensagem, ativo) values (1, 'G90', 'Garantia de 90 dias', 'SIM');"
               "insert into pedidos (num_pedido, codigo_cliente, situacao, total_liquido) values (40, 5, 'NAO ATENDIDO', 80),"
               " (41, 5, 'NAO ATENDIDO', 3);"
               "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, preco, preco_original,"
               " desconto, total) values (40, 1, 10, 1, 5, 16, 16, 0, 80), (40, 2, 90, 1, 1, 125, 125, 0, 125),"
               " (41, 1, 12, 1, 3, 1, 1, 0, 3);"
               "insert into os (id_os, id_cliente, id_veiculo, situacao, id_os_status, data_os, desconto, bruto, liquido,"
               " total_pecas, desconto_produto, liquido_geral, num_pedido_pecas, num_pedido_consumo, id_mens_garantia, id_vendedor,"
               " observacao, laudo_tecnico, ocorrencia) values (512, 5, 3, 'ABERTA', 19, '2025-03-01', 10, 130, 117, 80, 0,"
               " 197, 40, 41, 1, 6, 'CLIENTE AGUARDA', 'PASTILHAS GASTAS', 'BARULHO AO FREAR');"
               "insert into os_servicos (id_os_servico, id_os, item_os, descricao, quantidade, preco, id_tecnico, status, box)"
               " values (70, 512, 1, 'ALINHAMENTO', 2, 50, 4, 'APROVADO', '01'), (71, 512, 2, 'BALANCEAMENTO', 1, 30, 4, 'APROVADO', '02'),"
               " (72, 512, 3, 'PINTURA', 1, 99, 4, 'REJEITADO', '03');"
               "insert into os_eventos (id_os_servico, item_os, evento, data, horas) values"
               " (70, 1, 'INICIO', '2025-03-02', '08:00'), (70, 1, 'PARADA', '2025-03-02', '09:00'),"
               " (70, 1, 'REINICIO', '2025-03-02', '10:00'), (70, 1, 'FINALIZADO', '2025-03-02', '11:30');"
               "insert into servicos_checklist (nome, ativo) values ('VERIFICAR FREIOS', 'SIM'), ('ANTIGO', 'NAO'),"
               " ('CALIBRAR PNEUS', 'SIM');"
               "insert into checklist_entrada (nome, ativo) values ('RISCOS NA PORTA', 'SIM'), ('ESTEPE', 'SIM');"
               "insert into os_status (id_os_status, descricao, ativo, ordem) values (19, 'EM SERVICO', 'SIM', 3)"
               " on conflict (id_os_status) do nothing;");
        // The standard templates as the program folder holds them.
        ASSERT_TRUE(QDir(pasta.path()).mkpath(QStringLiteral("relatorios/os")));
        // Both folders must exist before files go in, since neither QFile::copy nor opening a file
        // for writing creates directories.
        ASSERT_TRUE(QDir(pasta.path()).mkpath(QStringLiteral("relatorios/personalizados")));
        // Copies are used so that a test can add customised templates without touching the source
        // tree. KIV_SOURCE_DIR must point to that tree; otherwise the copy fails, and a fatal
        // failure in SetUp keeps the test body from running.
        for (const char* n : {"os.fr3", "os_interna.fr3"})
            ASSERT_TRUE(QFile::copy(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/relatorios/os/") + QLatin1String(n),
                                    pasta.path() + QStringLiteral("/relatorios/os/") + QLatin1String(n)));
    }

    kiv::platform::db::Connection& conn() { return b->dm->dmgeral->UniConnection1; }

    std::unique_ptr<BancoTeste> b;
    // Removed together with the fixture, so a customised template written by one test is not
    // picked up by another.
    QTemporaryDir pasta;
};

// Joining services with their events repeats a service once per event. The data set has to keep
// the event rows and yet show and count the service once.
TEST_F(ImpressaoOSTest, LinhaComQuatroEventosContaUmaVez)
{
    const ImpressaoOS d(conn(), 512, {});
    const auto& s = d.servicos;
    // 4 + 1 + 1. The rejected PINTURA still has its row; it is the total that leaves it out.
    ASSERT_EQ(s.rowCount(), 6) << "four event rows of the first line, one row each for the others";
    const int fEvento = s.fieldIndex(QStringLiteral("evento"));
    const int fDescricao = s.fieldIndex(QStringLiteral("descricao"));
    const int fStatus = s.fieldIndex(QStringLiteral("status"));
    const QStringList eventos {QStringLiteral("INICIO"), QStringLiteral("PARADA"), QStringLiteral("REINICIO"), QStringLiteral("FINALIZADO")};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.value(i, fEvento).toString(), eventos.at(i));
        // Description and status are null from the second event on. A repeated service would print
        // four times, and summing it per row would give 4 × 100 + 30 = 430 instead of 130.
        EXPECT_EQ(s.value(i, fDescricao).isNull(), i > 0) << "only the INICIO row carries the line";
        EXPECT_EQ(s.value(i, fStatus).isNull(), i > 0);
    }
    EXPECT_EQ(s.value(4, fDescricao).toString(), QStringLiteral("BALANCEAMENTO"));
    EXPECT_TRUE(s.value(4, fEvento).isNull());
    // 2 × 50,00 + 1 × 30,00; the rejected line counts nothing.
    EXPECT_EQ(d.totalServicos, kiv::platform::Decimal(130));
    EXPECT_EQ(d.pedidos.rowCount(), 1) << "the services item is not a part";
    EXPECT_EQ(d.checklist.rowCount(), 2);
    // The switch works on the data set itself, which comes back empty although consumables order
    // 41 has a line.
    EXPECT_EQ(ImpressaoOS(conn(), 512, OpcoesImpressao {.materiais = QStringLiteral("NÃO")}).materiais.rowCount(), 0);
}

TEST_F(ImpressaoOSTest, OsImpressaLidaDeVoltaNoPdf)
{
    OpcoesImpressao o;
    // AMBOS asks for the additional services checklist and the entry checklist together; both
    // headings are looked for below.
    o.checklist = QStringLiteral("AMBOS");
    o.laudo = QStringLiteral("SIM");
    const ImpressaoOS d(conn(), 512, o);
    // The date is passed in rather than taken from the clock, so the place and date line searched
    // for below stays the same on any day.
    Report r = d.monta(pasta.path(), {}, QDate(2025, 3, 5));
    const QString t = textoPdf(r);
    for (const char* esperado :
         {"OFICINA KIV", "RUA DAS FLORES, 100", "CENTRO - CAMPINAS - SP - CEP: 13010-000", "Tel: 1933334444",
          "CNPJ: 12.345.678/0001-95- INSC.EST: 123456", "Nº OS: 512 (ABERTA - EM SERVICO)", "MARIA DA SILVA", "123.456.789-01",
          "ABC1D23", "Consultor: JOAO", "ALINHAMENTO", "CARLOS", "INICIO", "PARADA", "REINICIO", "FINALIZADO", "11:30", "FILTRO DE AR", "Nº: 40",
          "ESTOPA", "Nº: 41", "PASTILHAS GASTAS", "Garantia de 90 dias", "CAMPINAS, 5 de MARCO de 2025",
          "CHECKLIST DE SERVIÇOS ADICIONAIS", "CALIBRAR PNEUS", "VERIFICAR FREIOS", "CHECKLIST DE ENTRADA", "RISCOS NA PORTA",
          "Ciente dos itens apontados.",
          // services discount 10 % of 130,00; net services; gross without "Mostra Desc." is the order total
          "13,00", "117,00", "197,00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("ANTIGO"))) << "an inactive item is not listed";
    EXPECT_FALSE(t.contains(QStringLiteral("CLIENTE AGUARDA"))) << "the notes only with \"Mostra OBS\"";
    // The trailing blank matters: the heading contains 'EM SERVICO)', where a bracket follows the
    // word. A printed parts row would have blanks after the description, before its next column.
    EXPECT_FALSE(t.contains(QStringLiteral("SERVICO "))) << "the services item is not printed as a part";
    // The service has four event rows, yet its description may appear just once on paper.
    EXPECT_EQ(t.count(QStringLiteral("ALINHAMENTO")), 1);

    // Without events and consumables, and the internal copy without the money block.
    o = {};
    o.tipo = QStringLiteral("INTERNA");
    o.eventos = QStringLiteral("NÃO");
    o.materiais = QStringLiteral("NÃO");
    const ImpressaoOS i(conn(), 512, o);
    Report ri = i.monta(pasta.path(), {}, QDate(2025, 3, 5));
    const QString ti = textoPdf(ri);
    // Also guards the absence checks that follow, which would pass on an empty text if the PDF
    // could not be read.
    EXPECT_TRUE(ti.contains(QStringLiteral("ALINHAMENTO")));
    EXPECT_FALSE(ti.contains(QStringLiteral("REINICIO")));
    EXPECT_FALSE(ti.contains(QStringLiteral("ESTOPA")));
    EXPECT_FALSE(ti.contains(QStringLiteral("CHECKLIST DE ENTRADA")));
    // 197,00 is the order's grand total, found in the customer print above.
    EXPECT_FALSE(ti.contains(QStringLiteral("197,00")));
}

// A template in relatorios/personalizados goes before the standard one of the same name. If it
// lacks an object the code fills, monta() throws a ReportError naming that object instead of
// printing without it.
TEST_F(ImpressaoOSTest, ModeloPersonalizadoVenceEObjetoQueFaltaPara)
{
    QFile padrao(pasta.path() + QStringLiteral("/relatorios/os/os.fr3"));
    ASSERT_TRUE(padrao.open(QIODevice::ReadOnly));
    QString texto = QString::fromUtf8(padrao.readAll());
    QFile meu(pasta.path() + QStringLiteral("/relatorios/personalizados/os.fr3"));
    ASSERT_TRUE(meu.open(QIODevice::WriteOnly));
    // replace() changes texto itself, so the second template below starts from this already
    // altered text. The angle brackets limit the match to places where the word is the whole
    // content between two tags.
    meu.write(texto.replace(QStringLiteral(">Serviços<"), QStringLiteral(">MÃO DE OBRA<")).toUtf8());
    // Closing flushes the text to disk; monta() opens the file by itself and could otherwise read
    // an incomplete template.
    meu.close();
    const ImpressaoOS d(conn(), 512, {});
    Report r = d.monta(pasta.path(), {}, QDate(2025, 3, 5));
    EXPECT_TRUE(textoPdf(r).contains(QStringLiteral("MÃO DE OBRA")));

    ASSERT_TRUE(meu.open(QIODevice::WriteOnly | QIODevice::Truncate));
    meu.write(texto.replace(QStringLiteral("name=\"memo21\""), QStringLiteral("name=\"memoLugar\"")).toUtf8());
    meu.close();
    // The same object d is used again. As it printed a moment ago and has to fail now, monta()
    // must read the template anew on each call rather than keep the first one.
    try {
        (void)d.monta(pasta.path(), {}, QDate(2025, 3, 5));
        // Reached when no exception came; without it the test would pass even if the missing
        // object went unnoticed.
        ADD_FAILURE() << "a template without memo21 prints";
    } catch (const kiv::platform::report::ReportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("memo21"))) << e.message().toStdString();
    }
}

TEST_F(ImpressaoOSTest, TextosDaImpressao)
{
    // The day has no leading zero, and the month is in capitals without the cedilla.
    EXPECT_EQ(kiv::services::os::lugarEData(QStringLiteral("CAMPINAS"), QDate(2025, 3, 5)), QStringLiteral("CAMPINAS, 5 de MARCO de 2025"));
    EXPECT_EQ(kiv::services::os::lugarEData(QStringLiteral("X"), QDate(2025, 12, 25)), QStringLiteral("X, 25 de DEZEMBRO de 2025"));
    struct Caso {
        const char* tel;
        const char* email;
        const char* esperado;
    };
    // The blanks around the colon after 'Email' differ between the four combinations, and the
    // comparison is exact. Building the text from two independent halves would change the last two
    // results.
    for (const Caso& c : {Caso {"1933334444", "a@b.com", "Tel: 1933334444 - Email: a@b.com"},
                          Caso {"1933334444", "", "Tel: 1933334444 - Email: NÃO POSSUE EMAIL"},
                          Caso {"", "a@b.com", "Tel: NÃO POSSUE TELEFONE - Email:a@b.com"},
                          Caso {"", "", "Tel: NÃO POSSUE TELEFONE - Email :NÃO POSSUE EMAIL"}})
        EXPECT_EQ(ImpressaoChecklist::contato(QString::fromLatin1(c.tel), QString::fromLatin1(c.email)), QString::fromUtf8(c.esperado));
    // The name starts with two digits each for day, month, year, hour and minute, here 03 03 25 09
    // 41. The service order number 512 and the photo's file name without its folder follow, with
    // no separators.
    EXPECT_EQ(kiv::services::os::nomeFoto(QDateTime(QDate(2025, 3, 3), QTime(9, 41)), 512, QStringLiteral("/fotos/frente.jpg")),
              QStringLiteral("0303250941512frente.jpg"));
}

TEST_F(ImpressaoOSTest, ChecklistsEAnaliseDeCompras)
{
    ImpressaoChecklist c(conn(), 512, Checklist::Entrada);
    Report rc = c.monta({});
    const QString tc = textoPdf(rc);
    // Unlike the service order print, which shows 123.456.789-01, this form gives the customer's
    // CPF as stored. The company is seeded with a telephone but no e-mail address, hence the
    // wording of the contact line.
    for (const char* esperado : {"OFICINA KIV", "Tel: 1933334444 - Email: NÃO POSSUE EMAIL", "Nº OS: 512 (ABERTA - EM SERVICO)",
                                 "Checklist de Entrada", "MARIA DA SILVA", "Comp.:", "Telefone 1:", "12345678901", "ESTEPE",
                                 "RISCOS NA PORTA", "Ciente dos itens apontados."})
        EXPECT_TRUE(tc.contains(QString::fromUtf8(esperado))) << esperado << "\n" << tc.toStdString();
    // The seed inserts RISCOS NA PORTA before ESTEPE, so insertion order would fail here.
    EXPECT_LT(tc.indexOf(QStringLiteral("ESTEPE")), tc.indexOf(QStringLiteral("RISCOS"))) << "items in name order";

    // recusaAnaliseCompras returns the reason for a refusal, and an empty text means the analysis
    // may run. With true the user is told to save or cancel first; with false the status decides,
    // 19 being refused and 18 accepted.
    EXPECT_EQ(kiv::services::os::recusaAnaliseCompras(true, 17), QStringLiteral("Grave ou cancele a operação para gerar o relatório"));
    EXPECT_EQ(kiv::services::os::recusaAnaliseCompras(false, 19),
              QStringLiteral("Essa OS não está em orçamento nem aguardando aprovação, portanto não é possível fazer a avalição"));
    EXPECT_TRUE(kiv::services::os::recusaAnaliseCompras(false, 18).isEmpty());
    // 5 filters on the order and 2 in stock at cost 10,00: 3 to buy for 30,00, from the last supplier.
    b->sql("insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, preco, total) values"
           " (40, 3, 11, 1, 1, 20, 20)");
    // The refusal is the caller's to ask for: service order 512 itself has status 19, and the
    // analysis is still built. It has to come after the insert above to include the oil.
    AnaliseCompras a(conn(), 512);
    // The filter and the oil. The services product on the same sales order is left out, and so is
    // ESTOPA from consumables order 41.
    ASSERT_EQ(a.linhas.rowCount(), 2);
    Report ra = a.monta();
    const QString ta = textoPdf(ra);
    // Stock 2,000, wanted 5,000 at a total cost of 5 × 10 = 50,00, missing 3,000 for 30,00. The
    // supplier comes from the stock movement seeded for the filter.
    for (const char* esperado : {"Analise para Compras", "OFICINA KIV", "MARIA DA SILVA", "ABC1D23", "FILTRO DE AR", "2,000", "5,000",
                                 "50,00", "3,000", "30,00", "DISTRIBUIDORA SUL", "OLEO 5W30"})
        EXPECT_TRUE(ta.contains(QString::fromUtf8(esperado))) << esperado << "\n" << ta.toStdString();
    // Cuts the text from the product's name to the end of that line and folds the column padding
    // into single blanks, so the whole row can be compared.
    const QString oleo = ta.mid(ta.indexOf(QStringLiteral("OLEO 5W30"))).section(QLatin1Char('\n'), 0, 0).simplified();
    // 9 in stock cover the 1 wanted, so the row ends after its cost, 1 × 4,00, with no quantity to
    // buy and no supplier. The value uses the cost price of 4, not the sales price of 20.
    EXPECT_EQ(oleo, QStringLiteral("OLEO 5W30 ACME 9,000 4,00 1,000 4,00")) << "a part fully in stock: nothing to buy";
}

} // namespace
