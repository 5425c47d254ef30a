// The supplier register on a real PostgreSQL: save checks and duplicate questions, required
// fields, warnings on leaving fields, keys, rights, deletion with its log row, contacts, brands.
#include "platform/ui/Controls.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Edit.h"
#include "registers/partes/ui/Partes.h"
#include "registers/partes/ui/TfrmCad_Fornecedores.h"
#include "registers/partes/ui/TfrmCad_Fornecedores_Contatos.h"
#include "registers/partes/tests/PartesTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace kiv::registers::partes;
using namespace kiv::registers::partes::ui;
using kiv::platform::db::DatasetState;
using kiv::platform::ui::DialogButton;
using kiv::platform::ui::testing::DialogKind;

namespace {

// Valid check digits, and the same number that SetUp gives to supplier 2, who is inactive. A test
// can therefore use it both as a good CNPJ and as a duplicate; ending it in 2 instead of 1 makes
// it invalid.
constexpr const char* kCnpj = "11222333000181";
// Valid, and held by supplier 3, who is active, so entering it for a new supplier raises the
// duplicate warning without the INATIVO wording.
constexpr const char* kCpf = "52998224725";
// Valid for SP; the same number ending in 5 is the failing case of the document test.
constexpr const char* kIeSp = "110042490114";

// Base of the supplier tests: three known suppliers, one active legal person, one inactive legal
// person and one active natural person. SetUp does not open the window; each test calls abre()
// itself, so it can first change the rights, the globals or the rows that the window will read.
class Fornecedores : public teste::PartesTeste {
protected:
    void SetUp() override
    {
        // The base opens the database that the inserts below need, and clears codigo_localizar so
        // that no earlier test decides where the window starts.
        PartesTeste::SetUp();
        // Rows inserted with explicit codes do not advance a PostgreSQL sequence, so setval puts
        // it at 3 and the next code drawn from it is 4. Without that it would start again among
        // the codes already in use. The cep row is stored with its punctuation, while the tests
        // type bare digits.
        sql("insert into fornecedores (codigo, tipo_fornecedor, ativo, razao_social, fantasia, cgc, cpf, cep, endereco,"
            " numero, bairro, cidade, uf, telefone1) values"
            " (1, 'JURIDICA', 'SIM', 'ALFA DISTRIBUIDORA LTDA', 'ALFA', '11444777000161', null, '90000000', 'RUA A',"
            "  '10', 'CENTRO', 'PORTO ALEGRE', 'RS', '5133334444'),"
            " (2, 'JURIDICA', 'NAO', 'BETA COMERCIO LTDA', 'BETA', '11222333000181', null, '90000000', 'RUA B', '20',"
            "  'CENTRO', 'PORTO ALEGRE', 'RS', '5133335555'),"
            " (3, 'FISICA', 'SIM', 'CARLOS SOUZA', 'CARLOS', null, '52998224725', '90000000', 'RUA C', '30',"
            "  'CENTRO', 'CANOAS', 'RS', '51999998888');"
            "select setval('fornecedores_codigo_seq', 3);"
            "insert into uf_ibge (id_uf_ibge, uf, sigla, codigo) values (43, 'RIO GRANDE DO SUL', 'RS', '43');"
            "insert into municipio_ibge (id_uf_ibge, municipio, codigo) values (43, 'PORTO ALEGRE', '4314902');"
            "insert into cep (cep, endereco, bairro, cidade, uf) values"
            " ('90.010-000', 'RUA DOS ANDRADAS', 'CENTRO HISTORICO', 'PORTO ALEGRE', 'RS')");
    }
    void TearDown() override
    {
        // A test may end in the middle of an insert or edit, and the window refuses to close in
        // that state, so the record is dropped first.
        if (w && w->Tabela().isEditing())
            w->Tabela().cancel();
        // The window works on the datasets of the database, so it has to go before the base closes
        // that database.
        w.reset();
        PartesTeste::TearDown();
    }
    void abre(const char* acesso = "SIM", const char* inclui = "SIM", const char* altera = "SIM",
              const char* exclui = "SIM")
    {
        // The rights row must exist before the window is built and shown, as it decides whether
        // the window stays open and which buttons are enabled.
        direitos("A0300", acesso, inclui, altera, exclui);
        w = std::make_unique<TfrmCad_Fornecedores>(contexto());
        w->show();
        if (QLatin1String(acesso) != QLatin1String("SIM"))
            return;  // the window asked to be closed
        // Qt reports no focus widget while no window is active, so the key tests need this wait
        // before chave() can reach the focused editor.
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    kiv::platform::db::Field& campo(const char* nome) { return w->Tabela().fieldByName(QString::fromLatin1(nome)); }
    // Writes straight to the field, without passing through an editor or its exit handler. A null
    // QString sets the field to NULL, while an empty but non-null string would be stored as text,
    // so the tests pass QString() when they mean "not filled".
    void poe(const char* nome, const QString& valor)
    {
        if (valor.isNull())
            campo(nome).clear();
        else
            campo(nome).setValue(valor);
    }
    // A new legal-person supplier with every required field filled.
    void novoCompleto()
    {
        // The CNPJ is not among the values filled here. As a new record starts as JURIDICA and an
        // empty CNPJ is refused on saving, a test that wants the save to succeed sets cgc, or
        // changes the type and sets cpf.
        w->btnNovoClick();
        ASSERT_EQ(w->Tabela().state(), DatasetState::Insert);
        poe("razao_social", QStringLiteral("GAMA FERRAGENS LTDA"));
        poe("fantasia", QStringLiteral("GAMA"));
        poe("cep", QStringLiteral("90010000"));
        poe("endereco", QStringLiteral("RUA DOS ANDRADAS"));
        poe("numero", QStringLiteral("100"));
        poe("bairro", QStringLiteral("CENTRO"));
        poe("cidade", QStringLiteral("PORTO ALEGRE"));
        poe("uf", QStringLiteral("RS"));
        poe("telefone1", QStringLiteral("5132221111"));
    }
    QString contagem(const char* sqlText) { return value(sqlText); }
    void chave(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Keys go to the focused editor, as they would for a user, and to the window itself when
        // nothing has the focus.
        QWidget* alvo = QApplication::focusWidget() ? QApplication::focusWidget() : w.get();
        QTest::keyClick(alvo, static_cast<Qt::Key>(k), mods);
    }

    // Null until abre() runs, which is why TearDown checks it before asking for the dataset.
    std::unique_ptr<TfrmCad_Fornecedores> w;
};

// Needs neither database nor window. Zeros count as a valid CPF or CNPJ while an empty text does
// not, and the save tests below rely on that to store suppliers without a real number. The wrong
// numbers differ from the valid ones in the last digit alone, so it is the check digit that fails
// and not the length.
TEST(DocumentosPartes, ZerosPassAndRealChecksRun)
{
    struct Caso {
        const char* nome;
        Documento tipo;
        const char* texto;
        const char* uf;
        bool valido;
    } casos[] = {
        {"cpf zeros", Documento::CPF, "00000000000", "", true},
        {"cnpj zeros", Documento::CNPJ, "00000000000000", "", true},
        {"cpf valid", Documento::CPF, kCpf, "", true},
        {"cpf wrong digit", Documento::CPF, "52998224726", "", false},
        {"cpf empty", Documento::CPF, "", "", false},
        {"cnpj valid", Documento::CNPJ, kCnpj, "", true},
        {"cnpj empty", Documento::CNPJ, "", "", false},
        {"ie valid SP", Documento::IE, kIeSp, "SP", true},
        {"ie isento", Documento::IE, "ISENTO", "RS", true},
        {"ie wrong for SP", Documento::IE, "110042490115", "SP", false},
        {"cep", Documento::CEP, "90010000", "", true},
        {"cep short", Documento::CEP, "9001", "", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(valida_documento(QString::fromLatin1(c.texto), c.tipo, QString::fromLatin1(c.uf)), c.valido) << c.nome;
}

// The code to find is handed over through a global that the window reads when shown and then
// empties, so a later opening does not jump again. It is set after SetUp, which clears it, and
// before abre(), which uses it.
TEST_F(Fornecedores, ShowingListsAllAndPositionsOnTheKeyOnce)
{
    kiv::shell::globals().codigo_localizar = QStringLiteral("2");
    abre();
    EXPECT_EQ(w->Tabela().recordCount(), 3);
    EXPECT_EQ(campo("codigo").asInteger(), 2);  // inactive, found all the same
    EXPECT_TRUE(kiv::shell::globals().codigo_localizar.isEmpty());
    EXPECT_EQ(w->lblRegistro->text(), QStringLiteral("2  -  BETA"));
    EXPECT_EQ(w->lblSituacao->text(), QStringLiteral("INATIVO"));
    EXPECT_EQ(w->lblModo->text(), QStringLiteral("CONSULTANDO"));
    EXPECT_EQ(w->stbPosicao->text(), QStringLiteral(" Registro 2 de 3"));
    EXPECT_EQ(w->pgcPaginas->currentWidget(), w->tsDadosGerais);
}

TEST_F(Fornecedores, AccessRefusedClosesWithTheMessage)
{
    abre("NAO");
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Acesso negado para seu usuário!")});
    // The close takes effect through the event loop, so the events have to run before the window
    // is seen as hidden.
    QApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
}

TEST_F(Fornecedores, RightsEnableTheButtons)
{
    // Including and deleting are refused while altering is allowed, so the test can tell the three
    // rights apart.
    abre("SIM", "NAO", "SIM", "NAO");
    EXPECT_FALSE(w->btnNovo->isEnabled());
    EXPECT_TRUE(w->btnModificar->isEnabled());
    EXPECT_FALSE(w->btnExcluir->isEnabled());
    // F2 without the right does nothing.
    chave(Qt::Key_F2);
    EXPECT_EQ(w->Tabela().state(), DatasetState::Browse);
    chave(Qt::Key_F3);
    EXPECT_EQ(w->Tabela().state(), DatasetState::Edit);
    EXPECT_EQ(w->lblModo->text(), QStringLiteral("EDITANDO"));
    // While a record is being edited the list is locked, so the current row cannot be changed
    // under it, and leaving is disabled until the record is saved or cancelled.
    EXPECT_FALSE(w->pnlLista->isEnabled());
    EXPECT_FALSE(w->btnSair->isEnabled());
}

// Walks through insert, cancel, edit and save by keyboard alone. Each answer is queued before the
// key that raises the question, because the fake dialog replies at once from that queue.
TEST_F(Fornecedores, KeysDriveTheCycle)
{
    abre();
    chave(Qt::Key_F2);
    ASSERT_EQ(w->Tabela().state(), DatasetState::Insert);
    // A new record starts with these three values already filled, which is why novoCompleto() does
    // not set them.
    EXPECT_EQ(campo("tipo_fornecedor").asString(), QStringLiteral("JURIDICA"));
    EXPECT_EQ(campo("ativo").asString(), QStringLiteral("SIM"));
    EXPECT_EQ(campo("contribuinte").asString(), QStringLiteral("SIM"));
    EXPECT_EQ(w->lblRegistro->text(), QStringLiteral("Novo fornecedor"));
    EXPECT_EQ(w->stbPosicao->text(), QStringLiteral(" Novo registro"));
    // Esc asks; No keeps the new record, Yes drops it.
    dialogs.answer(DialogButton::No);
    chave(Qt::Key_Escape);
    EXPECT_EQ(w->Tabela().state(), DatasetState::Insert);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Confirmação"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Deseja realmente cancelar?"));
    dialogs.answer(DialogButton::Yes);
    chave(Qt::Key_Escape);
    EXPECT_EQ(w->Tabela().state(), DatasetState::Browse);
    // Closing is refused while editing.
    chave(Qt::Key_F3);
    ASSERT_EQ(w->Tabela().state(), DatasetState::Edit);
    // close() is called directly because the exit button is disabled in this state; the refusal
    // has to hold for other ways of closing too.
    w->close();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Grave ou cancele a operação atual"));
    // Ctrl+S saves after the question.
    dialogs.answer(DialogButton::Yes);
    chave(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(w->Tabela().state(), DatasetState::Browse);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Deseja realmente salvar?"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Saving asks in a fixed order: the document is checked first, then a duplicate or a doubtful
// state registration is offered for confirmation, and the general save question comes last.
// Accepting the duplicate CNPJ therefore takes two answers, and declining it takes one and leaves
// the record in editing. An invalid document is refused without a question. Zeros are not compared
// with other suppliers: the first case stores a record with them, and the later ones with the same
// zeros get no duplicate question.
TEST_F(Fornecedores, SaveChecksDocumentsAndAsksAboutDuplicates)
{
    struct Caso {
        const char* nome;
        const char* tipo;
        const char* cgc;
        const char* cpf;
        const char* ie;
        const char* uf;
        // Queued in this order and used up one per question; empty where the save is refused
        // outright.
        QList<DialogButton> respostas;
        QStringList esperado;  // dialogs in order
        // When false, the record must still be open for editing after the button, with nothing
        // written.
        bool gravado;
    } casos[] = {
        {"cnpj of zeros, no question", "JURIDICA", "00000000000000", nullptr, nullptr, "RS", {DialogButton::Yes},
         {QStringLiteral("Deseja realmente salvar?")}, true},
        {"empty cnpj refused", "JURIDICA", nullptr, nullptr, nullptr, "RS", {}, {QStringLiteral("Campo CNPJ inválido")},
         false},
        {"cpf of zeros", "FISICA", nullptr, "00000000000", nullptr, "RS", {DialogButton::Yes},
         {QStringLiteral("Deseja realmente salvar?")}, true},
        {"empty cpf refused", "FISICA", nullptr, nullptr, nullptr, "RS", {}, {QStringLiteral("Número do CPF inválido")},
         false},
        {"cnpj of an inactive supplier, declined", "JURIDICA", kCnpj, nullptr, nullptr, "RS", {DialogButton::No},
         {QStringLiteral("CNPJ já cadastrado (fornecedor INATIVO).\r\nDeseja salvar mesmo assim?")}, false},
        {"cnpj of an inactive supplier, accepted", "JURIDICA", kCnpj, nullptr, nullptr, "RS",
         {DialogButton::Yes, DialogButton::Yes},
         {QStringLiteral("CNPJ já cadastrado (fornecedor INATIVO).\r\nDeseja salvar mesmo assim?"),
          QStringLiteral("Deseja realmente salvar?")},
         true},
        {"cpf of an active supplier", "FISICA", nullptr, kCpf, nullptr, "RS", {DialogButton::No},
         {QStringLiteral("CPF já cadastrado em outro fornecedor.\r\nDeseja salvar mesmo assim?")}, false},
        {"state registration wrong for the state", "JURIDICA", "00000000000000", nullptr, "123", "SP",
         {DialogButton::No}, {QStringLiteral("Inscrição estadual inválida para a UF SP.\r\nDeseja salvar mesmo assim?")},
         false},
        {"state registration valid", "JURIDICA", "00000000000000", nullptr, kIeSp, "SP", {DialogButton::Yes},
         {QStringLiteral("Deseja realmente salvar?")}, true},
        {"isento passes", "JURIDICA", "00000000000000", nullptr, "ISENTO", "RS", {DialogButton::Yes},
         {QStringLiteral("Deseja realmente salvar?")}, true},
    };
    abre();
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        novoCompleto();
        // A name of its own, so that leaving the field on a refusal warns of nothing.
        poe("razao_social", QStringLiteral("GAMA %1").arg(++n));
        poe("tipo_fornecedor", QString::fromLatin1(c.tipo));
        // A null in the table becomes a NULL field, so no case keeps a document from the defaults
        // or from another case.
        poe("cgc", c.cgc ? QString::fromLatin1(c.cgc) : QString());
        poe("cpf", c.cpf ? QString::fromLatin1(c.cpf) : QString());
        poe("inscricao", c.ie ? QString::fromLatin1(c.ie) : QString());
        poe("uf", QString::fromLatin1(c.uf));
        // Cleared after the record is filled, so that the comparison below sees just the dialogs
        // raised by the save.
        dialogs.clear();
        for (DialogButton b : c.respostas)
            dialogs.answer(b);
        w->btnSalvarClick();
        EXPECT_EQ(textos(), c.esperado);
        // One comparison covers both outcomes: a saved record must be back in Browse, and a
        // refused one must not be.
        EXPECT_EQ(w->Tabela().state() == DatasetState::Browse, c.gravado);
        // A refused record is dropped, so that the next case starts a new one from Browse.
        if (w->Tabela().isEditing())
            w->Tabela().cancel();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// "Gravar" of a new supplier writes through the register's routine (the one the first day's set-up
// uses: names in capitals however they reached the record), the window's other columns with it.
TEST_F(Fornecedores, ANewSupplierIsWrittenByTheRegistersRoutine)
{
    abre();
    const QString antes = contagem("select count(*) from fornecedores");
    novoCompleto();
    poe("cgc", QStringLiteral("00000000000000"));
    // Written in small letters directly to the field, so the capitals expected in the database
    // must come from the save itself. The e-mail must keep its small letters.
    poe("razao_social", QStringLiteral("gama ferragens ltda"));
    poe("email", QStringLiteral("vendas@gama.com.br"));
    poe("compra_minima", QStringLiteral("150.5"));
    dialogs.clear();
    dialogs.answer(DialogButton::Yes);
    w->btnSalvarClick();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Deseja realmente salvar?")});
    ASSERT_EQ(w->Tabela().state(), DatasetState::Browse);
    // The row is found by the highest code, which works because the sequence continues after the
    // three fixed suppliers. The separators keep neighbouring values apart, and a NULL in any
    // column would make the whole text NULL and fail the test. 150.5 comes back as 150.50, with
    // two decimals, and the last two values are the defaults of a new record.
    EXPECT_EQ(contagem("select razao_social || '|' || email || '|' || compra_minima || '|' || ativo || '|' || contribuinte"
                       " from fornecedores where codigo = (select max(codigo) from fornecedores)"),
              QStringLiteral("GAMA FERRAGENS LTDA|vendas@gama.com.br|150.50|SIM|SIM"));
    // Exactly one more row, which shows that the routine and the dataset do not both insert the
    // supplier.
    EXPECT_EQ(contagem("select count(*) from fornecedores"), QString::number(antes.toInt() + 1));
    EXPECT_EQ(campo("razao_social").asString(), QStringLiteral("GAMA FERRAGENS LTDA")) << "the list shows the new one";
}

// A supplier keeps the documents of its own person type and loses the others when saved. The test
// goes both ways: first a natural person who was also given a CNPJ and a state registration, then
// a legal person who still has natural person's data in the database.
TEST_F(Fornecedores, SavingClearsTheOtherPersonTypesDocuments)
{
    abre();
    novoCompleto();
    poe("tipo_fornecedor", QStringLiteral("FISICA"));
    poe("cpf", QStringLiteral("00000000000"));
    // This CNPJ belongs to supplier 2, but a single answer is queued: for a natural person it is
    // cleared, not questioned as a duplicate.
    poe("cgc", QString::fromLatin1(kCnpj));
    poe("inscricao", QStringLiteral("ISENTO"));
    dialogs.answer(DialogButton::Yes);
    w->btnSalvarClick();
    ASSERT_EQ(w->Tabela().state(), DatasetState::Browse);
    // coalesce turns each cleared column into a dash, so two dashes mean that both are NULL.
    EXPECT_EQ(value("select coalesce(cgc, '-') || coalesce(inscricao, '-') from fornecedores where fantasia = 'GAMA'"),
              QStringLiteral("--"));
    // Back to JURIDICA: the natural person's data go, even without touching the type.
    sql("update fornecedores set tipo_fornecedor = 'JURIDICA', cgc = '00000000000000', identidade = '123',"
        " emissor = 'SSP', data_emissao = '2020-01-02' where fantasia = 'GAMA'");
    // The row was changed by SQL behind the window's back, so the list has to be read again before
    // the record is edited.
    w->CarregaLista();
    ASSERT_TRUE(w->Tabela().locate(QStringLiteral("fantasia"), QStringLiteral("GAMA")));
    w->btnModificarClick();
    // Typed without the tilde; saving replaces it with the accented form, which follows the four
    // dashes of the cleared columns in the expected text.
    poe("inscricao", QStringLiteral("NAO CONTRIBUINTE"));
    dialogs.answer(DialogButton::Yes);
    w->btnSalvarClick();
    ASSERT_EQ(w->Tabela().state(), DatasetState::Browse);
    EXPECT_EQ(value("select coalesce(cpf, '-') || coalesce(identidade, '-') || coalesce(emissor, '-') ||"
                    " coalesce(data_emissao::text, '-') || inscricao from fornecedores where fantasia = 'GAMA'"),
              QStringLiteral("----NÃO CONTRIBUINTE"));
    // The list is still on the saved supplier and has not gone back to the first row.
    EXPECT_EQ(campo("codigo").asString(), value("select codigo from fornecedores where fantasia = 'GAMA'"));
}

// Each case starts from a complete record and spoils one field, so the message must name that
// field and no other. Blanks alone count as empty. A phone of five digits passes here, although
// leaving its editor gives a warning: the save asks for some digits, not for a full number.
TEST_F(Fornecedores, RequiredFieldsInOrderWithTheFieldName)
{
    abre();
    struct Caso {
        const char* nome;
        const char* campo;
        const char* valor;
        const char* mensagem;  // null: passes the required check
    } casos[] = {
        {"name", "razao_social", "   ", "O campo RAZAO_SOCIAL é obrigatório"},
        {"trade name", "fantasia", nullptr, "O campo FANTASIA é obrigatório"},
        {"postal code", "cep", nullptr, "O campo CEP é obrigatório"},
        {"city", "cidade", nullptr, "O campo CIDADE é obrigatório"},
        {"phone without digits", "telefone1", nullptr, "O campo TELEFONE1 é obrigatório"},
        {"phone with five digits", "telefone1", "51333", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        novoCompleto();
        poe("cgc", QStringLiteral("00000000000000"));
        poe(c.campo, c.valor ? QString::fromLatin1(c.valor) : QString());
        dialogs.clear();
        // Declining keeps the record in editing, so the passing case can be checked and cancelled
        // just like the refused ones, without storing anything.
        dialogs.answer(DialogButton::No);  // the save question, when it comes
        w->btnSalvarClick();
        // In the refused cases exactly one dialog appears: the check stops at the missing field
        // and never gets to the save question.
        if (c.mensagem) {
            ASSERT_EQ(textos().size(), 1);
            EXPECT_EQ(dialogs.last().title, QStringLiteral("Erro"));
            EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.mensagem));
            dialogs.clear();
        } else {
            EXPECT_EQ(textos(), QStringList{QStringLiteral("Deseja realmente salvar?")});
        }
        EXPECT_TRUE(w->Tabela().isEditing());
        w->Tabela().cancel();
    }
    // The required field's page comes to the front.
    novoCompleto();
    poe("cep", QString());
    w->btnSalvarClick();
    EXPECT_EQ(w->pgcPaginas->currentWidget(), w->tsEndereco);
}

// Calls the exit handlers directly through member pointers, so no real focus change is needed. All
// cases share one new record, and each overwrites the field it tests. The texts depend on who
// already holds the value: an active supplier, or an inactive one with its own wording. An empty
// CNPJ is silent here, although saving refuses it.
TEST_F(Fornecedores, WarningsWhenFieldsAreLeft)
{
    abre();
    novoCompleto();
    struct Caso {
        const char* nome;
        const char* campo;
        QString valor;
        void (TfrmCad_Fornecedores::*sai)();
        QStringList esperado;
    } casos[] = {
        {"name of an active supplier", "razao_social", QStringLiteral("ALFA DISTRIBUIDORA LTDA"),
         &TfrmCad_Fornecedores::dbeRazaoExit, {QStringLiteral("Razão social já cadastrada")}},
        {"name of an inactive supplier", "razao_social", QStringLiteral("BETA COMERCIO LTDA"),
         &TfrmCad_Fornecedores::dbeRazaoExit, {QStringLiteral("Razão social já cadastrada, porém está nos INATIVOS")}},
        {"new name", "razao_social", QStringLiteral("DELTA"), &TfrmCad_Fornecedores::dbeRazaoExit, {}},
        {"invalid cnpj", "cgc", QStringLiteral("11222333000182"), &TfrmCad_Fornecedores::dbeCNPJExit,
         {QStringLiteral("Campo CNPJ inválido")}},
        {"cnpj of an inactive supplier", "cgc", QString::fromLatin1(kCnpj), &TfrmCad_Fornecedores::dbeCNPJExit,
         {QStringLiteral("CNPJ já cadastrado, porém está nos INATIVOS")}},
        {"empty cnpj says nothing", "cgc", QString(), &TfrmCad_Fornecedores::dbeCNPJExit, {}},
        {"cpf of an active supplier", "cpf", QString::fromLatin1(kCpf), &TfrmCad_Fornecedores::dbeCPFExit,
         {QStringLiteral("CPF já cadastrado")}},
        {"invalid cpf", "cpf", QStringLiteral("12345678900"), &TfrmCad_Fornecedores::dbeCPFExit,
         {QStringLiteral("Campo CPF inválido")}},
        {"cep not valid", "cep", QStringLiteral("9001"), &TfrmCad_Fornecedores::dbeCEPExit,
         {QStringLiteral("Campo CEP inválido")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        poe(c.campo, c.valor);
        dialogs.clear();
        (w.get()->*c.sai)();
        EXPECT_EQ(textos(), c.esperado);
        // These are warnings and not errors, so each dialog must carry the Alerta title.
        for (const auto& call : dialogs.calls())
            EXPECT_EQ(call.title, QStringLiteral("Alerta"));
    }
    // The state registration needs the state.
    poe("uf", QString());
    poe("inscricao", QStringLiteral("123"));
    dialogs.clear();
    w->dbeIEExit();
    EXPECT_EQ(textos(),
              QStringList{QStringLiteral("Informe a UF (aba Endereço e contato) para validar a inscrição estadual")});
    poe("uf", QStringLiteral("SP"));
    dialogs.clear();
    w->dbeIEExit();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Campo inscrição estadual inválido para a UF SP")});
    // This wording is accepted in place of a number, and leaving the field already corrects the
    // accent, as saving does.
    poe("inscricao", QStringLiteral("NAO CONTRIBUINTE"));
    dialogs.clear();
    w->dbeIEExit();
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(campo("inscricao").asString().trimmed(), QStringLiteral("NÃO CONTRIBUINTE"));
}

TEST_F(Fornecedores, PhonesAndTheDateOfIssue)
{
    abre();
    w->btnNovoClick();
    // Five digits cannot hold an area code and a number, so leaving the editor warns.
    poe("telefone1", QStringLiteral("51333"));
    dialogs.clear();
    w->TelefoneExit(w->dbeTelefone1);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Telefone 1 é obrigatório e deve ter DDD + número")});
    // Eleven digits, two for the area code and nine for the number, get the mask with five digits
    // before the dash, shown as (51)99999-4444.
    poe("telefone1", QStringLiteral("51999994444"));
    dialogs.clear();
    w->TelefoneExit(w->dbeTelefone1);
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(campo("telefone1").editMask(), QStringLiteral("(99)99999-9999;0;_"));
    // Entering the editor removes the mask, so that a number of another length can be typed;
    // leaving it chooses the mask again.
    w->TelefoneEnter(w->dbeTelefone1);
    EXPECT_TRUE(campo("telefone1").editMask().isEmpty());
    // The date picker and its box write the date of issue, and clear it.
    poe("tipo_fornecedor", QStringLiteral("FISICA"));
    w->dbcTipoFornecedorChange();
    // isHidden() tells whether the panel itself was hidden. isVisible() would also be false when
    // the panel's page is not the current one.
    EXPECT_FALSE(w->pnlFisica->isHidden());
    EXPECT_TRUE(w->pnlJuridica->isHidden());
    // The date is chosen before the box is ticked, so ticking has to write the date already in the
    // picker. Unticking sets the field to NULL and does not leave an old date behind.
    w->dtpDataEmissao->setDate(QDate(2020, 5, 17));
    w->chkDataEmissao->setChecked(true);
    EXPECT_EQ(campo("data_emissao").asDate(), QDate(2020, 5, 17));
    w->chkDataEmissao->setChecked(false);
    EXPECT_TRUE(campo("data_emissao").isNull());
    // Back to JURIDICA clears the natural person's data.
    poe("cpf", QString::fromLatin1(kCpf));
    poe("tipo_fornecedor", QStringLiteral("JURIDICA"));
    // Here the CPF goes as soon as the type changes, before any save.
    w->dbcTipoFornecedorChange();
    EXPECT_TRUE(campo("cpf").isNull());
    EXPECT_FALSE(w->pnlJuridica->isHidden());
}

TEST_F(Fornecedores, DigitEditorsRefuseOtherKeysAndPastes)
{
    abre();
    // The texts are those the platform gives: a Ctrl combination types a control character.
    struct Caso {
        const char* nome;
        // A pointer to member, so one table can cover several editors although the window does not
        // exist when the type is declared.
        kiv::platform::ui::DbEdit* TfrmCad_Fornecedores::*editor;
        int tecla;
        Qt::KeyboardModifiers mods;
        const char* texto;
        // True when the key must be swallowed. In these editors copying and the arrows pass while
        // pasting does not, as it could bring in other characters. The minimum purchase takes a
        // comma as decimal separator but refuses the dot.
        bool recusada;
    } casos[] = {
        {"cpf digit", &TfrmCad_Fornecedores::dbeCPF, Qt::Key_5, Qt::NoModifier, "5", false},
        {"cpf letter", &TfrmCad_Fornecedores::dbeCPF, Qt::Key_A, Qt::NoModifier, "a", true},
        {"cpf comma", &TfrmCad_Fornecedores::dbeCPF, Qt::Key_Comma, Qt::NoModifier, ",", true},
        {"cpf backspace", &TfrmCad_Fornecedores::dbeCPF, Qt::Key_Backspace, Qt::NoModifier, "\b", false},
        {"cpf ctrl+c", &TfrmCad_Fornecedores::dbeCPF, Qt::Key_C, Qt::ControlModifier, "\x03", false},
        {"cpf ctrl+v", &TfrmCad_Fornecedores::dbeCPF, Qt::Key_V, Qt::ControlModifier, "\x16", true},
        {"cpf arrow", &TfrmCad_Fornecedores::dbeCPF, Qt::Key_Left, Qt::NoModifier, "", false},
        {"rg dot", &TfrmCad_Fornecedores::dbeRG, Qt::Key_Period, Qt::NoModifier, ".", true},
        {"rg ctrl+v", &TfrmCad_Fornecedores::dbeRG, Qt::Key_V, Qt::ControlModifier, "\x16", true},
        {"minimum comma", &TfrmCad_Fornecedores::dbeCompraMinima, Qt::Key_Comma, Qt::NoModifier, ",", false},
        {"minimum dot", &TfrmCad_Fornecedores::dbeCompraMinima, Qt::Key_Period, Qt::NoModifier, ".", true},
        {"minimum ctrl+x", &TfrmCad_Fornecedores::dbeCompraMinima, Qt::Key_X, Qt::ControlModifier, "\x18", true},
    };
    for (const Caso& c : casos) {
        // The event is built by hand and given to the key check directly, so the result does not
        // depend on the focus or on the clipboard.
        QKeyEvent e(QEvent::KeyPress, c.tecla, c.mods, QString::fromLatin1(c.texto));
        // The member pointer is read from the case first and then applied to the window, which
        // gives the editor to test.
        EXPECT_EQ(kiv::platform::ui::controlKeyDown((*w).*c.editor, e), c.recusada) << c.nome;
    }
}

TEST_F(Fornecedores, LeavingTheNameFillsTheTradeNameOnlyWhenBlank)
{
    abre();
    w->btnNovoClick();
    // Forty characters, longer than the trade name takes: 25 are copied, which is the alphabet
    // from A to Y.
    const QString nome = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD");
    poe("razao_social", nome);
    w->dbeRazaoExit();
    EXPECT_EQ(campo("fantasia").asString(), nome.left(25));
    // The trade name is no longer blank, so a second change of the name must not overwrite it.
    poe("razao_social", QStringLiteral("OUTRA"));
    w->dbeRazaoExit();
    EXPECT_EQ(campo("fantasia").asString(), nome.left(25));
}

// The eight digits typed match the stored 90.010-000, so the look-up has to ignore the
// punctuation. The city and state found there then lead to the IBGE code through the two tables
// filled in SetUp, giving 4314902.
TEST_F(Fornecedores, AddressFromThePostalCodeAndTheIbgeCode)
{
    abre();
    w->btnNovoClick();
    poe("cep", QStringLiteral("90010000"));
    w->dbeCEPExit();
    EXPECT_EQ(campo("endereco").asString(), QStringLiteral("RUA DOS ANDRADAS"));
    EXPECT_EQ(campo("cidade").asString(), QStringLiteral("PORTO ALEGRE"));
    EXPECT_EQ(campo("uf").asString(), QStringLiteral("RS"));
    EXPECT_EQ(campo("codigo_municipio_ibge").asString(), QStringLiteral("4314902"));
    // The look-up brings the state too.
    sql("insert into cep (cep, endereco, bairro, cidade, uf) values ('88.010-000', 'RUA FELIPE SCHMIDT', 'CENTRO',"
        " 'FLORIANOPOLIS', 'SC')");
    // Takes the place of showing the search window: it leaves the shared qryCep open on the row of
    // SC, as if the user had picked it there.
    w->mostraModal = [this](QDialog&) {
        auto& q = geral().qryCep;
        q.close();
        q.setSql(QStringLiteral("select * from cep where uf = 'SC'"));
        q.open();
    };
    w->btnBuscaCepClick();
    // Three fields joined: the postal code without punctuation, the state, and an IBGE code that
    // must be empty. Florianópolis is not in municipio_ibge, and the code of Porto Alegre from the
    // first look-up must not survive the change of city.
    EXPECT_EQ(campo("cep").asString() + campo("uf").asString() + campo("codigo_municipio_ibge").asString(),
              QStringLiteral("88010000SC"));
    poe("cidade", QStringLiteral("LUGAR NENHUM"));
    dialogs.clear();
    w->btnBuscaIBGEClick();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Município não encontrado. Confira a cidade e a UF.")});
}

// Column 0 is the name, 1 the trade name and 9 the city. The trailing blank is part of the search:
// "ALFA " matches the start of ALFA DISTRIBUIDORA LTDA but not the trade name ALFA, which ends
// there. A text of blanks alone removes the filter, and a quote is searched for as a character
// without breaking the query.
TEST_F(Fornecedores, SearchStartsWithOrContainsCaseBlind)
{
    abre();
    struct Caso {
        const char* nome;
        int coluna;
        bool contem;
        QString texto;
        int linhas;
    } casos[] = {
        {"starts with", 0, false, QStringLiteral("ALFA"), 1},
        {"contains", 0, true, QStringLiteral("LTDA"), 2},
        {"trailing blank kept", 0, false, QStringLiteral("ALFA "), 1},
        {"trailing blank kept, no match", 1, false, QStringLiteral("ALFA "), 0},
        {"blanks only remove the filter", 0, false, QStringLiteral("   "), 3},
        {"city", 9, false, QStringLiteral("CANOAS"), 1},
        {"quote is only text", 0, true, QStringLiteral("'"), 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        w->cbbPesquisarPor->setCurrentIndex(c.coluna);
        (c.contem ? w->rbContem : w->rbIniciaCom)->setChecked(true);
        // Set last, because changing the text applies the filter with the column and the kind of
        // match chosen above.
        w->edtPesquisa->setText(c.texto);
        EXPECT_EQ(w->Tabela().recordCount(), c.linhas);
    }
    // Small letters still find the supplier stored in capitals.
    w->edtPesquisa->setText(QStringLiteral("alfa"));
    EXPECT_EQ(w->Tabela().recordCount(), 1);
    // "Situação".
    w->edtPesquisa->clear();
    // Index 2 lists the inactive suppliers. The search text was cleared before, since both
    // conditions narrow the list together.
    w->cbbSituacao->setCurrentIndex(2);
    w->cbbSituacaoChange();
    EXPECT_EQ(w->Tabela().recordCount(), 1);
    EXPECT_EQ(campo("codigo").asInteger(), 2);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Fornecedores, DeletingWritesOneLogRowAfterTheDeletion)
{
    abre();
    ASSERT_TRUE(w->Tabela().locate(QStringLiteral("codigo"), 1));
    // Declining must leave all three rows in place.
    dialogs.answer(DialogButton::No);
    w->btnExcluirClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Deseja realmente excluir o fornecedor ALFA DISTRIBUIDORA LTDA?"));
    EXPECT_EQ(value("select count(*) from fornecedores"), QStringLiteral("3"));
    dialogs.answer(DialogButton::Yes);
    w->btnExcluirClick();
    EXPECT_EQ(value("select count(*) from fornecedores where codigo = 1"), QStringLiteral("0"));
    // The columns are joined behind the row count, so the leading 1 means one single log row. Then
    // come the kind, the user ANA, the register, the description with code, name and trade name,
    // and the reason.
    EXPECT_EQ(value("select count(*) || tipo || usuario || tabela || descricao || motivo from logs"
                    " group by tipo, usuario, tabela, descricao, motivo"),
              QStringLiteral("1ALERTAANACADASTRO DE FORNECEDORESEXCLUIDO O REGISTRO 1 - ALFA DISTRIBUIDORA LTDA - "
                             "ALFAEXCLUSÃO"));
    // A refused deletion says why and logs nothing.
    sql("alter table fornecedores_contatos add constraint contato_fornecedor foreign key (codigo_fornecedores)"
        " references fornecedores (codigo);"
        "insert into fornecedores_contatos (codigo_fornecedores, nome, setor) values (3, 'JOAO', 'NFE')");
    // The foreign key added just above makes the server reject this deletion, as supplier 3 now
    // has a contact.
    ASSERT_TRUE(w->Tabela().locate(QStringLiteral("codigo"), 3));
    dialogs.clear();
    dialogs.answer(DialogButton::Yes);
    w->btnExcluirClick();
    // First the question, then the refusal with its reason. The log still has one row, the one
    // from the earlier deletion.
    ASSERT_EQ(textos().size(), 2);
    EXPECT_TRUE(textos().at(1).startsWith(QStringLiteral("Este registro não pode ser excluído.\r\n")));
    EXPECT_EQ(value("select count(*) from logs"), QStringLiteral("1"));
    EXPECT_EQ(value("select count(*) from fornecedores where codigo = 3"), QStringLiteral("1"));
}

TEST_F(Fornecedores, ContactsNeedAStoredSupplierAndASector)
{
    abre();
    w->btnNovoClick();
    dialogs.clear();
    // A supplier still being inserted is not stored, so there is no supplier row for a contact to
    // belong to.
    w->btnNovoContatoClick();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Grave o fornecedor antes de incluir contatos")});
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Atenção"));
    w->Tabela().cancel();
    ASSERT_TRUE(w->Tabela().locate(QStringLiteral("codigo"), 1));
    int mostrado = 0;
    // Runs in place of the modal loop, while the contact window is open on a record already in
    // Insert. It works on the same shared dataset as the window, so values set here are what the
    // window saves.
    w->mostraModal = [&](QDialog& d) {
        auto& janela = dynamic_cast<TfrmCad_Fornecedores_Contatos&>(d);
        ++mostrado;
        auto& c = geral().qryFornecedores_Contatos;
        ASSERT_EQ(c.state(), DatasetState::Insert);
        c.fieldByName(QStringLiteral("nome")).setValue(QStringLiteral("MARIA"));
        // Without a sector it stays open in editing.
        janela.dbedtEMAILExit();
        EXPECT_EQ(dialogs.last().text, QStringLiteral("O campo Setor é obrigatório"));
        EXPECT_TRUE(c.isEditing());
        c.fieldByName(QStringLiteral("setor")).setValue(QStringLiteral("COMPRAS"));
        // The save question comes once the sector is filled, so the answer is queued now and not
        // before the refusal above.
        dialogs.answer(DialogButton::Yes);
        janela.dbedtEMAILExit();
        EXPECT_FALSE(c.isEditing());
    };
    w->btnNovoContatoClick();
    EXPECT_EQ(mostrado, 1);
    // The leading 1 is the supplier's code, which the window filled in itself; the lambda sets
    // just the name and the sector.
    EXPECT_EQ(value("select codigo_fornecedores || nome || setor from fornecedores_contatos"),
              QStringLiteral("1MARIACOMPRAS"));
    EXPECT_TRUE(w->btnModificarContato->isEnabled());
    dialogs.clear();
    dialogs.answer(DialogButton::Yes);
    w->btnExcluirContatoClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Deseja realmente excluir o contato MARIA?"));
    EXPECT_EQ(value("select count(*) from fornecedores_contatos"), QStringLiteral("0"));
    dialogs.clear();
    // With no contact left, the button says so and asks nothing.
    w->btnExcluirContatoClick();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Sem contato para excluir")});
}

// Adds brands and groups to the supplier tests. A link joins a supplier, a brand and a group, so
// one brand may appear once in each group. ALFA starts with a link to ANTIGA, an inactive brand,
// in JARDIM.
class FornecedoresMarcas : public Fornecedores {
protected:
    void SetUp() override
    {
        Fornecedores::SetUp();
        sql("insert into marca (codigo, marca, ativo) values (1, 'TRAMONTINA', 'SIM'), (2, 'VONDER', 'SIM'),"
            " (3, 'ANTIGA', 'NAO');"
            "insert into nivel_grupo1 (codigo_grupo1, grupo1) values (10, 'FERRAMENTAS'), (20, 'JARDIM');"
            "insert into fornecedores_marcas (id_fornecedores, id_marcas, id_grupos) values (1, 3, 20)");
    }
    // Picks a group and a brand and presses the link button. Zero stands for nothing chosen and
    // becomes a null key. Pass confirma as false where the link is refused before the question, so
    // that no answer is left waiting.
    void vincula(int marca, int grupo, bool confirma = true)
    {
        w->dblcGrupo->setKeyValue(grupo ? QVariant(grupo) : QVariant());
        w->dblcMarca->setKeyValue(marca ? QVariant(marca) : QVariant());
        dialogs.clear();
        if (confirma)
            dialogs.answer(DialogButton::Yes);
        w->btnVincularClick();
    }
    QString grupos()
    {
        QStringList out;
        // Moves the dataset's own cursor, so a test that needs a certain row has to go to it after
        // calling this.
        for (w->qryGrupo1.first(); !w->qryGrupo1.eof(); w->qryGrupo1.next())
            out << w->qryGrupo1.fieldByName(QStringLiteral("grupo1")).asString();
        return out.join(QLatin1Char(','));
    }
    QString marcas()
    {
        QStringList out;
        // Reads the rows as the window has them filtered: every link of the supplier at first, and
        // those of one group after a click in the group list. It moves the cursor as well.
        for (w->qryMarca.first(); !w->qryMarca.eof(); w->qryMarca.next())
            out << w->qryMarca.fieldByName(QStringLiteral("marca")).asString().trimmed();
        return out.join(QLatin1Char(','));
    }
};

// The cases build on each other, so their order matters: TRAMONTINA is linked in FERRAMENTAS, then
// in JARDIM, and the last case is refused because the first link exists.
TEST_F(FornecedoresMarcas, LinksPerGroupAndTheirRefusals)
{
    abre();
    ASSERT_TRUE(w->Tabela().locate(QStringLiteral("codigo"), 1));
    EXPECT_EQ(grupos(), QStringLiteral("JARDIM"));
    EXPECT_EQ(marcas(), QStringLiteral("ANTIGA"));  // inactive, but linked
    EXPECT_FALSE(w->qryLista_Marca.locate(QStringLiteral("codigo"), 3));  // not offered for a new link

    struct Caso {
        const char* nome;
        int marca;
        int grupo;
        bool confirma;
        QStringList esperado;
    } casos[] = {
        {"no group", 1, 0, false, {QStringLiteral("Selecione o grupo")}},
        {"no brand", 0, 10, false, {QStringLiteral("Selecione a marca")}},
        {"first link", 1, 10, true, {QStringLiteral("Vincular a marca TRAMONTINA (grupo FERRAMENTAS) a este fornecedor?")}},
        {"same brand, other group", 1, 20, true, {QStringLiteral("Vincular a marca TRAMONTINA (grupo JARDIM) a este fornecedor?")}},
        {"twice in one group", 1, 10, false, {QStringLiteral("Marca já vinculada ao fornecedor neste grupo")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        vincula(c.marca, c.grupo, c.confirma);
        EXPECT_EQ(textos(), c.esperado);
        if (c.confirma) {
            // After a link the brand box is emptied, ready for the next choice.
            EXPECT_TRUE(w->dblcMarca->keyValue().isNull());
        }
    }
    EXPECT_EQ(value("select count(*) from fornecedores_marcas where id_fornecedores = 1 and id_marcas = 1"),
              QStringLiteral("2"));
    EXPECT_EQ(grupos(), QStringLiteral("FERRAMENTAS,JARDIM"));
    // TRAMONTINA appears twice, once for each group, as no group has been clicked yet.
    EXPECT_EQ(marcas(), QStringLiteral("ANTIGA,TRAMONTINA,TRAMONTINA"));

    // Unlinking the last brand of a group takes the group away.
    ASSERT_TRUE(w->qryGrupo1.locate(QStringLiteral("grupo1"), QStringLiteral("FERRAMENTAS")));
    // The click limits the brands to the group located above. It does not choose a brand, so the
    // unlink button first asks for one.
    w->dbllGruposClick();
    EXPECT_EQ(marcas(), QStringLiteral("TRAMONTINA"));
    dialogs.clear();
    w->btnDesvincularClick();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Selecione a marca na lista da direita")});
    w->qryMarca.first();
    w->dbllMarcasClick();
    dialogs.clear();
    dialogs.answer(DialogButton::Yes);
    w->btnDesvincularClick();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Desvincular a marca selecionada deste fornecedor?")});
    EXPECT_EQ(grupos(), QStringLiteral("JARDIM"));
    EXPECT_EQ(marcas(), QStringLiteral("ANTIGA,TRAMONTINA"));
    dialogs.clear();
    // Unlinking also dropped the choice of group, so pressing the button again asks for the group
    // and removes nothing.
    w->btnDesvincularClick();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Selecione o grupo na lista da esquerda")});

    // A supplier being inserted cannot be linked.
    w->btnNovoClick();
    vincula(2, 10, false);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Grave o fornecedor antes de vincular marcas")});
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Atenção"));
}

// The brand and the group must match in the same link. CARLOS has VONDER in FERRAMENTAS and
// TRAMONTINA in JARDIM, so VONDER with JARDIM finds nobody, although he has each of them in
// separate links. With no criteria each linked supplier is listed once, CARLOS too with his two
// links.
TEST_F(FornecedoresMarcas, SearchByBrandOrGroupAndJumpToTheSupplier)
{
    sql("insert into fornecedores_marcas (id_fornecedores, id_marcas, id_grupos) values (2, 1, 10), (3, 1, 20),"
        " (3, 2, 10)");
    abre();
    auto resultado = [this] {
        QStringList out;
        for (w->qryConsulta.first(); !w->qryConsulta.eof(); w->qryConsulta.next())
            out << w->qryConsulta.fieldByName(QStringLiteral("fantasia")).asString();
        return out.join(QLatin1Char(','));
    };
    struct Caso {
        const char* nome;
        int marca;
        int grupo;
        const char* esperado;
    } casos[] = {
        {"any link", 0, 0, "ALFA,BETA,CARLOS"},
        {"brand", 1, 0, "BETA,CARLOS"},
        {"group", 0, 10, "BETA,CARLOS"},
        {"brand and group", 1, 20, "CARLOS"},
        {"nothing", 2, 20, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Zero becomes a null key, which leaves that criterion out of the search.
        w->dblcConsultaMarca->setKeyValue(c.marca ? QVariant(c.marca) : QVariant());
        w->dblcConsultaGrupo->setKeyValue(c.grupo ? QVariant(c.grupo) : QVariant());
        w->btnPesquisarMarcaClick();
        EXPECT_EQ(resultado(), QString::fromLatin1(c.esperado));
    }
    // Jumping to an inactive supplier while the list shows only active ones.
    w->cbbSituacao->setCurrentIndex(1);
    w->cbbSituacaoChange();
    w->edtPesquisa->setText(QStringLiteral("CARLOS"));
    ASSERT_EQ(w->Tabela().recordCount(), 1);
    w->dblcConsultaMarca->setKeyValue(1);
    w->dblcConsultaGrupo->setKeyValue(10);
    w->btnPesquisarMarcaClick();
    ASSERT_EQ(resultado(), QStringLiteral("BETA"));
    w->pgcPaginas->setCurrentWidget(w->tsConsultaMarca);
    w->dbgConsultaDblClick();
    EXPECT_EQ(campo("codigo").asInteger(), 2);
    // To reach BETA the jump has to remove both filters, and it then shows the general data page
    // in place of the search page.
    EXPECT_EQ(w->cbbSituacao->currentIndex(), 0);
    EXPECT_TRUE(w->edtPesquisa->text().isEmpty());
    EXPECT_EQ(w->pgcPaginas->currentWidget(), w->tsDadosGerais);
    // Not while editing.
    w->btnModificarClick();
    dialogs.clear();
    // Jumping would move the list away from the record being edited, so it is refused with a
    // message.
    w->dbgConsultaDblClick();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Saia do modo de edição ou inclusão")});
    w->btnLimparConsultaClick();
    EXPECT_FALSE(w->qryConsulta.isActive());
    EXPECT_TRUE(w->dblcConsultaMarca->keyValue().isNull());
}

TEST_F(FornecedoresMarcas, BrandLookUpMissingSaysSo)
{
    abre();
    // No window is registered in janelas, so the look-up by class name gives a null dialog, and
    // the button must report that instead of opening it.
    w->btnCadMarcasClick();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Esta tela não está disponível nesta versão do sistema.")});
}

} // namespace
