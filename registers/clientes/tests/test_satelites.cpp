// The customer's satellite registers, lists, credit limit and attachments, offscreen on a real PostgreSQL.
#include "platform/ui/ColorText.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbDateEdit.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "registers/clientes/DadosClientes.h"
#include "registers/clientes/ui/TfrmCad_Clientes_Autorizados.h"
#include "registers/clientes/ui/TfrmCad_Clientes_Contatos.h"
#include "registers/clientes/ui/TfrmCad_Clientes_Credito_Compra.h"
#include "registers/clientes/ui/TfrmCad_Clientes_Entrega.h"
#include "registers/clientes/ui/TfrmCad_Status_Cliente.h"
#include "registers/clientes/ui/TfrmConsulta_PedidosClientes.h"
#include "registers/clientes/ui/TfrmHistorico_Clientes_Credito.h"
#include "registers/clientes/ui/TfrmLimite_Credito.h"
#include "registers/clientes/ui/TfrmNovo_Anexo.h"
#include "shell/TDMExtra.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"
#include "shell/uPermissoes.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kiv::registers::clientes;
using namespace kiv::registers::clientes::ui;
using kiv::platform::db::Dataset;
using kiv::platform::db::DatasetState;
using kiv::platform::ui::BaseWindow;
using kiv::platform::ui::DialogButton;
using kiv::platform::ui::testing::DialogKind;
using kiv::platform::ui::testing::FakeDialogService;
using kiv::shell::ui::CadastroContext;
using kiv::shell::ui::TfrmCad_Modelo;
using kiv::shell::testing::BancoTeste;

void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Shared ground for the window tests: a database of its own, a logged-in user, two customers, and
// a context whose dialogs, rights and neighbouring windows are controlled by the test.
class Satelites : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The database and its data modules come first, because everything below goes through
        // geral().
        banco = std::make_unique<BancoTeste>(QStringLiteral("satelites"));
        sql("insert into usuarios (idusuario, nome) values (1, 'ANA'), (2, 'BETO');"
            "insert into clientes (id_cliente, nome, ativo) values (87, 'CLIENTE UM', 'SIM'), (88, 'OUTRO', 'SIM')");
        auto& login = geral().qryLogin;
        login.close();
        // Narrows the login query to user 1, who becomes the current user; the credit history and
        // attachment tests expect that id in the rows they store.
        login.setSql(QString::fromLatin1(kiv::shell::kSelectUsuarios) + QStringLiteral(" where idusuario = 1"));
        login.open();
        auto& clientes = geral().qryClientes;
        clientes.close();
        // Ordered by key, so customer 87 is the current row after opening.
        clientes.setSql(QStringLiteral("select * from clientes order by id_cliente"));
        clientes.open();
        // These are static members of the base window and would keep what an earlier test left in
        // them; the status and credit windows, for example, change the access code.
        TfrmCad_Modelo::codigo_acesso = QStringLiteral("A0100");
        TfrmCad_Modelo::filtro_pesquisa.clear();
        direitos << QStringLiteral("A0100/ACESSO") << QStringLiteral("A0100/INCLUI") << QStringLiteral("A0100/ALTERA");
        // Collects exceptions that reach the toolkit's handler, so a test can assert that none
        // occurred. A handler method called directly by a test still throws to that test.
        kiv::platform::ui::setUnhandledErrorHandler(
            [this](QObject*, const std::exception& e) { erros << QString::fromUtf8(e.what()); });
    }
    void TearDown() override
    {
        // The installed handler captures this fixture, so it has to be detached before the fixture
        // goes away.
        kiv::platform::ui::setUnhandledErrorHandler({});
        banco.reset();
    }

    kiv::shell::Tdmgeral& geral() { return *banco->dm->dmgeral; }
    void sql(const char* text) { banco->sql(text); }
    void sql(const QString& text) { banco->sql(text.toUtf8().constData()); }
    QString value(const char* text) { return banco->value(text); }

    CadastroContext contexto()
    {
        CadastroContext c{dialogs, geral(), *banco->dm->DMSeparado, *banco->dm->DMExtra, {}, {}, {}};
        // Rights are looked up at the moment of the question as "code/COLUMN" in upper case. A
        // test may therefore add one after the window was built, as long as the window has not
        // asked yet.
        c.tem_permissao = [this](const QString& codigo, const QString& coluna) {
            return direitos.contains(codigo + QLatin1Char('/') + coluna.toUpper());
        };
        // Gives back the window registered under a class name, or null when the test registered
        // none. The map holds plain pointers and the test keeps ownership.
        c.janela = [this](const QString& classe) -> QDialog* { return janelas.value(classe, nullptr); };
        return c;
    }
    // Shows and activates the window, then waits for the activation. The result of the wait is
    // discarded, so a platform slow to activate does not fail a test by itself.
    static void mostra(QWidget* w)
    {
        w->show();
        QApplication::setActiveWindow(w);
        (void)QTest::qWaitForWindowActive(w);
    }
    // The shared satellite dataset open on the customer's rows, as the customer register keeps it.
    static void abre(Dataset& ds, const char* tabela)
    {
        // The cast is to a reference, so a dataset that is not a query throws std::bad_cast here
        // instead of failing later.
        auto& q = dynamic_cast<kiv::platform::db::Query&>(ds);
        q.close();
        q.setSql(QStringLiteral("select * from %1 where id_cliente = 87").arg(QLatin1String(tabela)));
        q.open();
    }
    // Reads a column as the grid would show it, trimmed, in dataset order. Comparisons therefore
    // see formatted text such as "R$ 200,00" and not the stored number.
    static QStringList coluna(Dataset& ds, const char* nome)
    {
        QStringList out;
        const int i = ds.fieldByName(QString::fromLatin1(nome)).index();
        for (int row = 0; row < ds.recordCount(); ++row)
            out << ds.displayTextAt(row, i).trimmed();
        return out;
    }

    // Owned here but released in TearDown; windows built on its datasets have to be gone by then.
    std::unique_ptr<BancoTeste> banco;
    FakeDialogService dialogs;
    QSet<QString> direitos;
    QHash<QString, QDialog*> janelas;
    QStringList erros;
};

// A window of another area that runs a step when shown and closes at once.
class JanelaFalsa : public BaseWindow {
public:
    std::function<void()> aoMostrar;

protected:
    void onShow() override
    {
        // The step runs before the close is posted, so whatever it changes is in place when the
        // caller gets control back.
        if (aoMostrar)
            aoMostrar();
        postClose();
    }
};

} // namespace

TEST_F(Satelites, StatusRegisterColourAndRequiredFields)
{
    sql("insert into statuscliente (descricao, venda, cor) values ('BLOQUEADO', 'NAO', 'clRed'),"
        " ('ATIVO', 'SIM', 'nada disso')");
    // Granted before the window is built, since this register has its own access code and the
    // rights of A0100 do not cover it.
    direitos << QStringLiteral("A2500/ACESSO") << QStringLiteral("A2500/INCLUI") << QStringLiteral("A2500/ALTERA");
    TfrmCad_Status_Cliente w(contexto());
    mostra(&w);
    EXPECT_EQ(TfrmCad_Modelo::codigo_acesso, QStringLiteral("A2500"));
    auto& q = kiv::registers::clientes::DadosClientes::de(geral()).qryStatus_Cliente;
    // Sorted by description, so ATIVO, the row with the unreadable colour, is the current one for
    // the checks below.
    EXPECT_EQ(coluna(q, "descricao"), QStringList({"ATIVO", "BLOQUEADO"}));
    // A colour text that names no colour shows the window colour; saving replaces it by the box's colour.
    const QString janela = kiv::platform::ui::colorToText(w.palette().color(QPalette::Window));
    EXPECT_EQ(w.cbbCor->currentText(), kiv::platform::ui::colorDisplayName(janela));
    QTest::mouseClick(w.btnModificar, Qt::LeftButton);
    // The answer is queued before the click because the confirmation is asked and answered inside
    // it.
    dialogs.answer(DialogButton::Yes);
    QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
    EXPECT_EQ(value("select cor from statuscliente where descricao = 'ATIVO'"), janela);
    // Moves to BLOQUEADO, stored as clRed, to compare the shown name with the stored one.
    q.last();
    // The list and the grid read colours by their names; the table keeps the stored form.
    EXPECT_EQ(w.cbbCor->currentText(), QStringLiteral("Vermelho"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("cor")).displayText(), QStringLiteral("Vermelho"));
    // Only display names are in the list, so a stored name such as clBlue finds nothing; the new
    // status below is chosen as "Azul" and stored as clBlue.
    EXPECT_EQ(w.cbbCor->findText(QStringLiteral("clBlue")), -1);

    // A new status: description and "Permite Venda Prazo" are required; the colour chosen is stored.
    QTest::mouseClick(w.btnNovo, Qt::LeftButton);
    EXPECT_EQ(w.pgcOpcoes->currentWidget(), w.tsDetalhe);
    // Saving with everything empty names the description, and once that is filled the next save
    // names the credit-sale field. This pins the order of the required fields.
    QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("O campo Descrição é obrigatório"));
    q.fieldByName(QStringLiteral("descricao")).setAsString(QStringLiteral("PREMIUM"));
    // The value was written to the field and not typed, so the editor has to read it again before
    // the save looks at it.
    w.cbbVenda->reload();
    QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("O campo Permite Venda Prazo é obrigatório"));
    q.fieldByName(QStringLiteral("venda")).setAsString(QStringLiteral("SIM"));
    w.cbbVenda->reload();
    w.cbbCor->setCurrentIndex(w.cbbCor->findText(QStringLiteral("Azul")));
    dialogs.answer(DialogButton::Yes);
    QTest::mouseClick(w.btnSalvar, Qt::LeftButton);
    EXPECT_EQ(value("select venda || '/' || cor from statuscliente where descricao = 'PREMIUM'"),
              QStringLiteral("SIM/clBlue"));

    // The search: description contains the text, as one quoted literal.
    w.pgcOpcoes->setCurrentWidget(w.tsGeral);
    // Setting the text is enough to filter, with no button pressed. "QUEA" sits in the middle of
    // BLOQUEADO, which proves a contains search and not a prefix one.
    w.edtPesquisa->setText(QStringLiteral("QUEA"));
    EXPECT_EQ(coluna(q, "descricao"), QStringList({"BLOQUEADO"}));
    // A lone quote would break the statement if it were pasted in unescaped, and the failure would
    // land in the error list. It has to be an ordinary text that matches nothing.
    w.edtPesquisa->setText(QStringLiteral("'"));
    EXPECT_TRUE(erros.isEmpty());
    EXPECT_EQ(q.recordCount(), 0);
}

TEST_F(Satelites, ContactsRules)
{
    auto& q = geral().qryClientes_Contatos;
    abre(q, "clientes_contatos");
    TfrmCad_Clientes_Contatos w(contexto());
    mostra(&w);
    // The contact takes its customer from the current row of the shared customer dataset, so the
    // position must be set before the new record begins.
    geral().qryClientes.locate(QStringLiteral("id_cliente"), 87);
    QTest::mouseClick(w.btnNovo, Qt::LeftButton);
    EXPECT_EQ(q.state(), DatasetState::Insert);
    EXPECT_EQ(q.fieldByName(QStringLiteral("id_cliente")).asInteger(), 87);

    // A phone begun and not finished is refused when left; an empty one is accepted.
    struct Telefone {
        const char* texto;
        bool aceito;
    };
    // Nine digits are an unfinished number and ten are a complete one. The empty text is tried
    // between them to show that clearing the field is a way out of the refusal.
    for (const Telefone& t : {Telefone{"519999999", false}, Telefone{"", true}, Telefone{"5199999999", true}}) {
        SCOPED_TRACE(t.texto);
        dialogs.clear();
        w.edtTelefone->setText(QString::fromLatin1(t.texto));
        // The exit method reports acceptance through its return value, and a dialog appears
        // exactly when it refuses.
        EXPECT_EQ(w.edtTelefoneExit(), t.aceito);
        EXPECT_EQ(dialogs.calls().isEmpty(), t.aceito);
        if (!t.aceito) {
            EXPECT_EQ(dialogs.last().text, QStringLiteral("Termine de digitar o telefone"));
        }
    }

    // Name and sector are required; a save that leaves the dataset browsing closes the window.
    w.btnSalvarClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("O campo Nome é obrigatório"));
    q.fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("JOAO"));
    w.edtNome->reload();
    w.btnSalvarClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("O campo Setor é obrigatório"));
    q.fieldByName(QStringLiteral("setor")).setAsString(QStringLiteral("NFE"));
    q.fieldByName(QStringLiteral("email")).setAsString(QStringLiteral("joao@x.com"));
    w.cbbSetor->reload();
    // Queued now because leaving the sector, two lines down, triggers the save and its
    // confirmation.
    dialogs.answer(DialogButton::Yes);
    w.cbbSetorExit();   // leaving the sector stores
    EXPECT_EQ(value("select id_cliente || '/' || nome || '/' || setor from clientes_contatos"),
              QStringLiteral("87/JOAO/NFE"));
    // A successful save leaves the dataset browsing, and the window closes itself.
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Satelites, AuthorisedBuyersNeedOneValidDocument)
{
    struct Caso {
        const char* nome;
        const char* cpf;
        const char* rg;
        bool gravado;
    };
    // One valid document is enough, and an RG counts when it is a number other than zero. The
    // invalid CPF with RG 1234567 is therefore stored, while "0" and "12.345-X" do not make up for
    // a bad or missing CPF. The two stored rows come first and give the final count of 2.
    const Caso casos[] = {
        {"valid CPF", "39053344705", "", true},
        {"invalid CPF, numeric RG", "11111111112", "1234567", true},
        {"invalid CPF, empty RG", "11111111112", "", false},
        {"no CPF, RG zero", "", "0", false},
        {"no CPF, RG with letters", "", "12.345-X", false},
    };
    auto& q = kiv::registers::clientes::DadosClientes::de(geral()).qryClientes_Autorizados;
    abre(q, "clientes_autorizados");
    TfrmCad_Clientes_Autorizados w(contexto());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogs.clear();
        // A stored case leaves the dataset browsing and needs a new row. A refused one leaves its
        // row in editing, and the next case reuses it with new values.
        if (!q.isEditing()) {
            q.append();
            q.fieldByName(QStringLiteral("id_cliente")).setAsInteger(87);
        }
        w.habilita_navegacao(false);
        w.habilita(true);
        // Needed on every pass, since a stored case has closed the window.
        mostra(&w);
        q.fieldByName(QStringLiteral("nome")).setAsString(QString::fromUtf8(c.nome).toUpper());
        q.fieldByName(QStringLiteral("cpf")).setAsString(QString::fromLatin1(c.cpf));
        q.fieldByName(QStringLiteral("rg")).setAsString(QString::fromLatin1(c.rg));
        // An answer is queued only when a confirmation is expected, so a refused case does not
        // leave one behind for later.
        if (c.gravado)
            dialogs.answer(DialogButton::Yes);
        w.edtCpfExit();   // leaving the CPF stores
        EXPECT_TRUE(erros.isEmpty());
        if (c.gravado) {
            EXPECT_FALSE(q.isEditing());
            EXPECT_FALSE(w.isVisible());
        } else {
            EXPECT_EQ(dialogs.last().text, QStringLiteral("Pelo menos um documento precisa ser válido"));
            EXPECT_TRUE(q.isEditing());
        }
    }
    // Drops the row left open by the refused cases before counting, so the total covers stored
    // rows only.
    q.cancel();
    EXPECT_EQ(value("select count(*) from clientes_autorizados where id_cliente = 87"), QStringLiteral("2"));
}

TEST_F(Satelites, DeliveryAddressLookUpsAndRequiredFields)
{
    // The CEP table keeps the masked form 90.010-000 while the field holds 90010000, so the lookup
    // has to match them in spite of the mask. The state and municipality tables supply the IBGE
    // code.
    sql("insert into cep (cep, endereco, bairro, cidade, uf) values"
        " ('90.010-000', 'RUA DOS ANDRADAS', 'CENTRO', 'PORTO ALEGRE', 'RS'),"
        " ('88.010-000', 'RUA FELIPE SCHMIDT', 'CENTRO', 'FLORIANOPOLIS', 'SC');"
        "insert into uf_ibge (id_uf_ibge, uf, sigla, codigo) values (1, 'RIO GRANDE DO SUL', 'RS', '43'),"
        " (2, 'SANTA CATARINA', 'SC', '42');"
        "insert into municipio_ibge (id_uf_ibge, municipio, codigo) values (1, 'PORTO ALEGRE', '4314902'),"
        " (2, 'FLORIANOPOLIS', '4205407')");
    auto& q = kiv::registers::clientes::DadosClientes::de(geral()).qryClientes_entrega;
    abre(q, "clientes_entrega");
    q.append();
    q.fieldByName(QStringLiteral("ID_CLIENTE")).setAsInteger(87);
    TfrmCad_Clientes_Entrega w(contexto());
    w.habilita_navegacao(false);
    w.habilita(true);
    mostra(&w);

    // A CEP found fills address, district, city, UF and the IBGE code.
    q.fieldByName(QStringLiteral("CEP")).setAsString(QStringLiteral("90010000"));
    w.edtCepExit();
    EXPECT_EQ(q.fieldByName(QStringLiteral("ENDERECO")).asString(), QStringLiteral("RUA DOS ANDRADAS"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("CIDADE")).asString(), QStringLiteral("PORTO ALEGRE"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("UF")).asString(), QStringLiteral("RS"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("CODIGO_MUNICIPIO_IBGE")).asString(), QStringLiteral("4314902"));

    // The CEP search picking a row of another UF keeps the window's UF.
    JanelaFalsa cep;
    janelas.insert(QStringLiteral("TfrmConsulta_CEP"), &cep);
    cep.aoMostrar = [&] {
        auto& c = geral().qryCep;
        c.close();
        c.setSql(QStringLiteral("select * from cep where uf = 'SC'"));
        c.open();
    };
    w.btnCepClick();
    // The chosen CEP arrives without its mask. City and CEP change but the UF stays RS, which
    // leaves Florianópolis paired with the wrong state.
    EXPECT_EQ(q.fieldByName(QStringLiteral("CEP")).asString(), QStringLiteral("88010000"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("CIDADE")).asString(), QStringLiteral("FLORIANOPOLIS"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("UF")).asString(), QStringLiteral("RS"));

    // The IBGE button without a municipality of that name.
    w.btnIbgeClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Município não cadastrado"));

    // The fields are checked in order before the base save.
    struct Passo {
        const char* campo;
        const char* valor;
        QWidget* editor;
    };
    // The earlier lookup filled the address, so it is emptied to make the first required check
    // fail.
    q.fieldByName(QStringLiteral("ENDERECO")).clear();
    const Passo passos[] = {{"ENDERECO", "RUA NOVA", w.edtEndereco}, {"NUMERO", "12", w.edtNumero},
                            {"BAIRRO", "CENTRO", w.edtBairro}, {"CODIGO_MUNICIPIO_IBGE", "4314902",
                                                                w.edtCodigo_Municipio_Ibge}};
    // Every pass expects a refusal and then fills one more field. The message is the same for all
    // four, so the loop cannot tell which field was meant. The last pass does show that the
    // municipality code was empty by then, with the other three already filled.
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.campo);
        dialogs.clear();
        w.btnSalvarClick();
        EXPECT_EQ(dialogs.last().text, QStringLiteral("O preenchimento deste campo é obrigatório"));
        EXPECT_EQ(w.pgcOpcoes->currentWidget(), w.tsDetalhe);
        q.fieldByName(QString::fromLatin1(p.campo)).setAsString(QString::fromLatin1(p.valor));
    }
    // Then the base's own required field, the reference.
    w.btnSalvarClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("O campo PONTO DE REFERÊNCIA é obrigatório"));
    q.fieldByName(QStringLiteral("referencia")).setAsString(QStringLiteral("PERTO DO MERCADO"));
    w.edtReferencia->reload();
    dialogs.answer(DialogButton::Yes);
    // Leaving the reference, the last field, starts the save; the answer queued above confirms it.
    w.edtReferenciaExit();
    // The stored row mixes the steps above: the CEP of the second search, the UF kept from the
    // first, and the address and code entered in the loop.
    EXPECT_EQ(value("select endereco || '/' || numero || '/' || cep || '/' || uf || '/' || codigo_municipio_ibge"
                    " from clientes_entrega"),
              QStringLiteral("RUA NOVA/12/88010000/RS/4314902"));
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Satelites, PurchaseCreditWindow)
{
    auto& q = kiv::registers::clientes::DadosClientes::de(geral()).qryClientes_Credito_Compra;
    abre(q, "clientes_credito_compra");
    direitos << QStringLiteral("A3100/ACESSO");
    q.append();
    q.fieldByName(QStringLiteral("ID_CLIENTE")).setAsInteger(87);
    TfrmCad_Clientes_Credito_Compra w(contexto());
    w.habilita_navegacao(false);
    w.habilita(true);
    mostra(&w);
    EXPECT_EQ(TfrmCad_Modelo::codigo_acesso, QStringLiteral("A3100"));
    // The date of use stays disabled even while the record is being edited, unlike the value.
    EXPECT_FALSE(w.dtData_Utilizacao->isEnabled());
    EXPECT_TRUE(w.edtValor->isEnabled());
    q.fieldByName(QStringLiteral("DATA")).setAsDate(QDate(2026, 12, 1));
    q.fieldByName(QStringLiteral("VALOR")).setAsString(QStringLiteral("150,5"));
    q.fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("DEVOLUCAO"));
    // Answered No: the row stays in editing and the window refuses to close.
    dialogs.answer(DialogButton::No);
    w.edtDescricaoExit();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Grave ou cancele a operação atual"));
    EXPECT_TRUE(w.isVisible());
    dialogs.answer(DialogButton::Yes);
    w.btnSalvarClick();
    EXPECT_FALSE(w.isVisible());
    // "150,5" typed with a decimal comma is stored as 150.50.
    EXPECT_EQ(value("select valor || '/' || descricao from clientes_credito_compra"), QStringLiteral("150.50/DEVOLUCAO"));
}

TEST_F(Satelites, OrdersAndCreditHistoryLists)
{
    // The data is built to catch wrong joins and orders. Order 12 has no seller, carrier or
    // payment terms and must still be listed, order 11 belongs to another customer, and the items
    // of order 10 are inserted in reverse.
    sql("insert into vendedores (codigo, nome) values (1, 'PEDRO');"
        "insert into transportadoras (codigo, razao_social) values (1, 'RAPIDO');"
        "insert into condicaopag (codigo, descricao) values (1, '30 DIAS');"
        "insert into modalidadepag (codigo, descricao) values (1, 'BOLETO');"
        "insert into marca (codigo, marca) values (1, 'ACME');"
        "insert into produtos (id_produto, codigo_produto, descricao) values (1, 'P1', 'PARAFUSO'), (2, 'P2', 'PORCA');"
        "insert into pedidos (num_pedido, data_pedido, codigo_cliente, codigo_vendedor, codigo_transportadora,"
        " codigo_cond_pag, codigo_modalidade, total_bruto, total_liquido) values"
        " (10, '2026-12-01', 87, 1, 1, 1, 1, 100, 90), (12, '2026-12-05', 87, null, null, null, null, 50, 50),"
        " (11, '2026-12-02', 88, 1, null, null, null, 10, 10);"
        "insert into pedido_devolucao (num_pedido, total) values (10, 15);"
        "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, preco, total) values"
        " (10, 2, 2, 1, 3, 1, 3), (10, 1, 1, 1, 2, 5, 10), (12, 1, 1, 1, 1, 50, 50);"
        "insert into clientes_historico_credito (id_cliente, id_usuario, data, hora, valor, observacao) values"
        " (87, 1, '2026-12-01', '10:00', 100, 'A'), (87, 2, '2026-12-01', '15:00', 200, 'B'),"
        " (87, 1, '2026-11-01', '18:00', 50, 'C'), (88, 1, '2026-12-09', '10:00', 999, 'D')");
    TfrmConsulta_PedidosClientes pedidos(contexto());
    pedidos.atualiza(87);
    EXPECT_EQ(coluna(pedidos.qryPedidos, "num_pedido"), QStringList({"12", "10"}));
    // Order 10 is the older one and the one with every reference filled, so the joined names and
    // the returned value are checked on it.
    pedidos.qryPedidos.last();
    EXPECT_EQ(pedidos.qryPedidos.fieldByName(QStringLiteral("vendedor")).asString(), QStringLiteral("PEDRO"));
    EXPECT_EQ(pedidos.qryPedidos.fieldByName(QStringLiteral("transportadora")).asString(), QStringLiteral("RAPIDO"));
    EXPECT_EQ(pedidos.qryPedidos.fieldByName(QStringLiteral("condicao")).asString().trimmed(), QStringLiteral("30 DIAS"));
    EXPECT_EQ(pedidos.qryPedidos.fieldByName(QStringLiteral("valor_devolvido")).displayText(), QStringLiteral(" 15,00"));
    // The items follow the current order.
    EXPECT_EQ(coluna(pedidos.qryItens, "descricao"), QStringList({"PARAFUSO", "PORCA"}));
    // Moving to order 12 has to refresh the items without any further call.
    pedidos.qryPedidos.first();
    EXPECT_EQ(coluna(pedidos.qryItens, "codigo_produto"), QStringList({"P1"}));
    // Two orders fit in the first page, so there is nothing more to fetch.
    EXPECT_FALSE(pedidos.btnMaisPedidos->isEnabled());

    // A customer with the shop's whole history: the newest page first, the rest on demand, the row kept.
    sql("insert into pedidos (num_pedido, data_pedido, codigo_cliente) select 1000 + g, '2026-01-01', 87"
        " from generate_series(1, 70) as g");
    pedidos.atualiza(87);
    EXPECT_EQ(pedidos.qryPedidos.recordCount(), TfrmConsulta_PedidosClientes::kPagina);
    // The list runs by order number, not date: 1070 is dated January and still comes before order
    // 12 of December.
    EXPECT_EQ(pedidos.qryPedidos.fieldByName(QStringLiteral("num_pedido")).asInteger(), 1070);
    EXPECT_TRUE(pedidos.btnMaisPedidos->isEnabled());
    pedidos.qryPedidos.last();
    // The customer now has 70 + 2 = 72 orders. The first page runs from 1070 to 1021, which is 50
    // rows, and the button brings in the other 22. The cursor was on 1021 and must still be there,
    // so the user does not lose the place.
    pedidos.btnMaisPedidos->click();
    EXPECT_EQ(pedidos.qryPedidos.recordCount(), 72);
    EXPECT_EQ(pedidos.qryPedidos.fieldByName(QStringLiteral("num_pedido")).asInteger(), 1021);
    EXPECT_FALSE(pedidos.btnMaisPedidos->isEnabled());

    TfrmHistorico_Clientes_Credito historico(contexto());
    historico.atualiza(87);
    // Newest date first, then latest time within the day: B at 15:00 precedes A at 10:00, and C
    // comes last despite its 18:00 because it is a month older. Entry D belongs to customer 88.
    EXPECT_EQ(coluna(historico.qryHistorico, "observacao"), QStringList({"B", "A", "C"}));
    EXPECT_EQ(coluna(historico.qryHistorico, "usuario"), QStringList({"BETO", "ANA", "ANA"}));
    EXPECT_EQ(coluna(historico.qryHistorico, "valor").first(), QStringLiteral("R$ 200,00"));
}

namespace {

class Limite : public Satelites {
protected:
    void SetUp() override
    {
        Satelites::SetUp();
        // Both customers start at a limit of 100. Customer 88 has location 0, which has to count
        // as having none.
        sql("insert into clientes_valor_credito (id_cliente, limite, localizacao, id_operacao_cobranca) values"
            " (87, 100, 1, 2), (88, 100, 0, 2)");
        auto& credito = kiv::registers::clientes::DadosClientes::de(geral()).qryClientes_Valor_Credito;
        credito.close();
        // The statement is only set here; posiciona binds the id and opens it, and does so before
        // the window is built.
        credito.setSql(QStringLiteral("select * from clientes_valor_credito where id_cliente = :id"));
        posiciona(87);
        w = std::make_unique<TfrmLimite_Credito>(contexto());
        // Fixes the clock, so the date and time written to the history can be compared exactly.
        w->agora = [] { return QDateTime(QDate(2026, 12, 20), QTime(14, 30, 5)); };
    }
    // Moves the credit query and the customer dataset together. If they pointed at different
    // customers, the limit of one could be checked against the other.
    void posiciona(int id)
    {
        auto& credito = kiv::registers::clientes::DadosClientes::de(geral()).qryClientes_Valor_Credito;
        credito.close();
        credito.setParam(QStringLiteral("id"), id);
        credito.open();
        geral().qryClientes.locate(QStringLiteral("id_cliente"), id);
    }
    void TearDown() override
    {
        // The window works on datasets that belong to the database object, so it is destroyed
        // before the base releases that.
        w.reset();
        Satelites::TearDown();
    }
    std::unique_ptr<TfrmLimite_Credito> w;
};

} // namespace

TEST_F(Limite, WithoutTheMasterRightIncluirIsDisabled)
{
    mostra(w.get());
    EXPECT_FALSE(w->btnIncluir->isEnabled());
    w->edtLimite->setText(QStringLiteral("500"));
    w->edtObservacao->setText(QStringLiteral("X"));
    // Calling the handler directly gets past the disabled button, so this shows that the handler
    // stores nothing without the right either.
    w->btnIncluirClick();
    EXPECT_EQ(value("select count(*) from clientes_historico_credito"), QStringLiteral("0"));
}

TEST_F(Limite, RefusalsAndTheLimitWithItsHistory)
{
    // Granted after the fixture built the window, which works because the right is looked up when
    // the window is shown.
    direitos << QStringLiteral("A0100/MASTER");
    struct Caso {
        const char* nome;
        int cliente;
        const char* limite;
        const char* observacao;
        const char* mensagem;   // "" when stored
    };
    const Caso casos[] = {
        {"note missing", 87, "500", "", "A Observação e o valor do Limite de Credito não podem estar em branco!"},
        {"limit missing", 87, "", "AUMENTO", "A Observação e o valor do Limite de Credito não podem estar em branco!"},
        {"no location", 88, "500", "AUMENTO", "O cliente precisa ter localização e operação de cobrança para poder "
                                              "inserir limite"},
        {"stored", 87, "1500,75", "aumento", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogs.clear();
        posiciona(c.cliente);
        // Closing and showing again makes the window start afresh for the customer just selected,
        // as it would for a user.
        w->close();
        mostra(w.get());
        EXPECT_TRUE(w->btnIncluir->isEnabled());
        w->edtLimite->setText(QString::fromLatin1(c.limite));
        // Typed key by key and not set as text, so the editor's own handling applies: "aumento" is
        // stored as AUMENTO.
        QTest::keyClicks(w->edtObservacao, QString::fromLatin1(c.observacao));
        w->btnIncluirClick();
        // A text marks a refusal. The continue skips the storage checks, which hold only for the
        // last row, the one that succeeds.
        if (*c.mensagem) {
            EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.mensagem));
            continue;
        }
        EXPECT_TRUE(dialogs.calls().isEmpty());
        EXPECT_TRUE(w->edtLimite->text().isEmpty());
        EXPECT_EQ(value("select limite from clientes_valor_credito where id_cliente = 87"), QStringLiteral("1500.75"));
        // The history row carries the logged-in user 1 and the fixed clock, and its value equals
        // the new limit. The query returns a single value, so this also relies on the refused
        // cases having written no history.
        EXPECT_EQ(value("select id_cliente || '/' || id_usuario || '/' || data || '/' || hora || '/' || valor || '/'"
                        " || observacao from clientes_historico_credito"),
                  QStringLiteral("87/1/2026-12-20/14:30:05/1500.75/AUMENTO"));
        // The shared credit dataset has to show the new limit as well, since other windows read it
        // and not the table.
        EXPECT_EQ(kiv::registers::clientes::DadosClientes::de(geral()).qryClientes_Valor_Credito.fieldByName(QStringLiteral("limite")).asString(),
                  QStringLiteral("1500,75"));
        EXPECT_EQ(w->qryHistorico.recordCount(), 1);
    }
    EXPECT_EQ(value("select limite from clientes_valor_credito where id_cliente = 88"), QStringLiteral("100.00"));
}

TEST_F(Limite, AFailingHistoryRowKeepsTheOldLimit)
{
    direitos << QStringLiteral("A0100/MASTER");
    // The constraint makes the history insert fail on a chosen text, while a change of the limit
    // itself would be accepted.
    sql("alter table clientes_historico_credito add constraint sem_teste check (observacao <> 'FALHA')");
    mostra(w.get());
    w->edtLimite->setText(QStringLiteral("900"));
    w->edtObservacao->setText(QStringLiteral("FALHA"));
    // The exception reaches the test because the handler is called directly. Limit and history
    // form one transaction, so the failure undoes both, and the connection must not be left inside
    // an open transaction.
    EXPECT_ANY_THROW(w->btnIncluirClick());
    EXPECT_EQ(value("select limite from clientes_valor_credito where id_cliente = 87"), QStringLiteral("100.00"));
    EXPECT_EQ(value("select count(*) from clientes_historico_credito"), QStringLiteral("0"));
    EXPECT_FALSE(geral().UniConnection1.inTransaction());
}

namespace {

class Anexo : public Satelites {
protected:
    void SetUp() override
    {
        Satelites::SetUp();
        // Ends with a slash because file names are appended to it directly.
        pasta = dir.path() + QStringLiteral("/anexos/");
        QDir().mkpath(pasta);
        origem = dir.path() + QStringLiteral("/contrato.pdf");
        QFile f(origem);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("pdf");
        f.close();
        sql(QStringLiteral("insert into empresa (razaosocial, caminho_anexo) values ('LOJA', '%1')").arg(pasta));
        geral().qryClientes.locate(QStringLiteral("id_cliente"), 87);
        w = std::make_unique<TfrmNovo_Anexo>(contexto());
        // The seconds are set on purpose: they take no part in the stored name, which stops at the
        // minute.
        w->agora = [] { return QDateTime(QDate(2026, 12, 20), QTime(14, 30, 12)); };
        // Replaces the file chooser, which would otherwise wait for a user.
        w->escolheArquivo = [this](QWidget*) { return origem; };
    }
    void TearDown() override
    {
        w.reset();
        Satelites::TearDown();
    }
    // Goes through the whole path of attaching: reopen, choose the file, name it, confirm. A test
    // can repeat it, since the first close makes the window start again.
    void anexa(const QString& nome)
    {
        w->close();
        mostra(w.get());
        w->btnArquivoClick();
        w->edtNome->setText(nome);
        w->btnAnexarClick();
    }
    QTemporaryDir dir;
    QString pasta;
    QString origem;
    std::unique_ptr<TfrmNovo_Anexo> w;
};

} // namespace

TEST_F(Anexo, StoredNameRowAndCopy)
{
    mostra(w.get());
    // The file is checked before the name. Both are missing here and the message is about the
    // file; once one is chosen, the message turns to the name.
    w->btnAnexarClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Arquivo não selecionado!"));
    w->btnArquivoClick();
    EXPECT_EQ(w->edtArquivo->text(), origem);
    w->btnAnexarClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Nome do anexo não pode estar em branco!"));

    anexa(QStringLiteral("CONTRATO"));
    EXPECT_FALSE(w->isVisible());
    // The stored name is day, month and two-digit year, hour and minute, customer key and file
    // name: 201226 + 1430 + 87 + contrato.pdf.
    EXPECT_EQ(value("select nome || '/' || documento || '/' || id_cliente || '/' || data || '/' || id_usuario"
                    " from clientes_anexo"),
              QStringLiteral("CONTRATO/201226143087contrato.pdf/87/2026-12-20/1"));
    EXPECT_TRUE(QFile::exists(pasta + QStringLiteral("201226143087contrato.pdf")));

    // A second file in the same minute keeps both rows and both copies.
    anexa(QStringLiteral("CONTRATO 2"));
    // The clock stands still, so the second copy would get the same name and overwrite the first.
    // A counter goes before the extension, and the row records the changed name.
    EXPECT_EQ(value("select string_agg(documento, ';' order by id_cliente_anexo) from clientes_anexo"),
              QStringLiteral("201226143087contrato.pdf;201226143087contrato (2).pdf"));
    EXPECT_TRUE(QFile::exists(pasta + QStringLiteral("201226143087contrato (2).pdf")));
}

TEST_F(Anexo, AFailedCopyTakesTheRowBack)
{
    // Points the company at a folder that does not exist, so the copy fails while the database
    // side would succeed.
    sql(QStringLiteral("update empresa set caminho_anexo = '%1'").arg(dir.path() + QStringLiteral("/nao_existe/")));
    anexa(QStringLiteral("CONTRATO"));
    EXPECT_EQ(dialogs.last().kind, DialogKind::Message);
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("Não foi possível copiar")));
    // The window stays open so the user can try again. The row must be gone with the failed copy,
    // or the list would show an attachment without a file.
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(value("select count(*) from clientes_anexo"), QStringLiteral("0"));
    EXPECT_FALSE(geral().UniConnection1.inTransaction());
}

TEST(NomeAnexo, DateKeyAndOwnName)
{
    QTemporaryDir dir;
    const QString pasta = dir.path() + QLatin1Char('/');
    const QDateTime quando(QDate(2026, 12, 20), QTime(14, 30));
    // Only the last part of the path is used; the folder the file came from does not enter the
    // stored name.
    EXPECT_EQ(nomeAnexo(quando, QStringLiteral("87"), QStringLiteral("/tmp/x/contrato.pdf"), pasta),
              QStringLiteral("201226143087contrato.pdf"));
    (void)QFile(pasta + QStringLiteral("201226143087contrato.pdf")).open(QIODevice::WriteOnly);
    (void)QFile(pasta + QStringLiteral("201226143087contrato (2).pdf")).open(QIODevice::WriteOnly);
    // The two empty files created above occupy the plain name and the one with (2), so the next
    // free number is 3. The check looks at the files in the target folder, with no database
    // involved.
    EXPECT_EQ(nomeAnexo(quando, QStringLiteral("87"), QStringLiteral("/tmp/x/contrato.pdf"), pasta),
              QStringLiteral("201226143087contrato (3).pdf"));
    // A name with neither folder nor extension is taken whole, with no stray dot added.
    EXPECT_EQ(nomeAnexo(quando, QStringLiteral("87"), QStringLiteral("LEIAME"), pasta),
              QStringLiteral("201226143087LEIAME"));
}
