// The representative, seller and carrier registers on a real PostgreSQL: their shared handling
// as one table over the three, then what each register adds.
#include "platform/ui/Controls.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Edit.h"
#include "registers/partes/ui/JanelasPartes.h"
#include "registers/partes/ui/TfrmCad_Fornecedores.h"
#include "registers/partes/ui/TfrmCad_Representacoes.h"
#include "registers/partes/ui/TfrmCad_Representacoes_Contatos.h"
#include "registers/partes/ui/TfrmCad_Transportadoras.h"
#include "registers/partes/ui/TfrmCad_Vendedores.h"
#include "registers/partes/tests/PartesTeste.h"
#include "shell/ui/TfrmConsulta_CEP.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace kiv::registers::partes;
using namespace kiv::registers::partes::ui;
using kiv::platform::db::DatasetState;
using kiv::platform::ui::DialogButton;
using kiv::platform::ui::DbEdit;

namespace {

// What the table of cases needs to know of each register.
struct Registro {
    // Label for SCOPED_TRACE, so a failure inside a loop over the table says which register it
    // came from.
    const char* nome;
    // Code of the program whose access right abre() sets. The deletion test also looks up its
    // description in programas.
    const char* programa;
    const char* tabela;
    // Column that holds the register's name. The duplicate-name check is driven through it.
    const char* campoNome;
    // Builds the window as the base type the fixture stores. The matching primeiroTelefone casts
    // back to the concrete class, so both lambdas of a row must name the same class.
    std::function<std::unique_ptr<TfrmCad_Partes>(kiv::shell::ui::CadastroContext)> cria;
    // Returns the edit handed to telefoneExit(). The static_cast has no runtime check, so it must
    // only be given a window built by cria of the same row.
    std::function<DbEdit*(TfrmCad_Partes&)> primeiroTelefone;
    const char* campoTelefone;
    // True when leaving the phone with too few digits brings the "obrigatório" message. Carriers
    // have false and expect no message for the same input.
    bool telefoneConferido;
    const char* msgNome;
    // Column of clientes that points to this register, also pasted into the SQL of the customers
    // test.
    const char* colunaClientes;  // empty: none
    // Full text of the question, with its count written in. The 3 must match the number of
    // customers the test ties to code 1.
    const char* perguntaClientes;
};

// Other tests pick rows by position: 0 is representatives, 1 sellers, 2 carriers. Reordering the
// table would make their static_cast go to the wrong window class.
const Registro kRegistros[] = {
    {"representatives", "A0200", "representacoes", "razao_social",
     [](kiv::shell::ui::CadastroContext c) -> std::unique_ptr<TfrmCad_Partes> {
         return std::make_unique<TfrmCad_Representacoes>(std::move(c));
     },
     [](TfrmCad_Partes& w) { return static_cast<TfrmCad_Representacoes&>(w).dbedtTELEFONE1; }, "telefone1", true,
     "Razão social já cadastrada", "representante",
     "Existe(m) 3 clientes(s) vinculado(s) a esta representação, Deseja limpar os clientes dessa representação?"},
    {"sellers", "A0400", "vendedores", "nome",
     [](kiv::shell::ui::CadastroContext c) -> std::unique_ptr<TfrmCad_Partes> {
         return std::make_unique<TfrmCad_Vendedores>(std::move(c));
     },
     [](TfrmCad_Partes& w) { return static_cast<TfrmCad_Vendedores&>(w).dbedtTELEFONE; }, "telefone", true,
     "Nome já cadastrado", "vendedor",
     "Existe(m) 3 clientes(s) vinculado(s) a este vendedor, deseja limpar os clientes desse vendedor?"},
    {"carriers", "A0600", "transportadoras", "razao_social",
     [](kiv::shell::ui::CadastroContext c) -> std::unique_ptr<TfrmCad_Partes> {
         return std::make_unique<TfrmCad_Transportadoras>(std::move(c));
     },
     [](TfrmCad_Partes& w) { return static_cast<TfrmCad_Transportadoras&>(w).dbedtTELEFONE1; }, "telefone1", false,
     "Razão social já cadastrada", "", ""},
};

// Fixture with one window at a time. Tests open it with abre(), write to its current record with
// poe(), call the handlers directly and then read the captured dialogs or the database.
class Partes : public teste::PartesTeste {
protected:
    void SetUp() override
    {
        PartesTeste::SetUp();
        // Each register gets code 1 active and code 2 inactive, which the filter, duplicate and
        // locate checks count on. Explicit codes do not advance a PostgreSQL sequence, so
        // setval(..., 2) makes the next generated code 3 instead of one already taken. The cep
        // rows are punctuated while the records hold digits only, so the look-up has to match
        // across the two forms.
        sql("insert into representacoes (codigo, razao_social, tipo, ativo, cep, endereco, numero, bairro, cidade, uf,"
            " telefone1, cpf) values (1, 'REPRESENTA UM', 'FISICA', 'SIM', '90000000', 'RUA A', '1', 'CENTRO',"
            " 'PORTO ALEGRE', 'RS', '5133334444', '00000000000'), (2, 'REPRESENTA DOIS', 'FISICA', 'NAO', '90000000',"
            " 'RUA A', '2', 'CENTRO', 'PORTO ALEGRE', 'RS', '5133334444', '00000000000');"
            "select setval('representacoes_codigo_seq', 2);"
            "insert into vendedores (codigo, nome, ativo, cep, endereco, numero, bairro, cidade, uf, cpf, telefone,"
            " cad_cliente, cad_produto, interno, admissao, origem) values (1, 'VENDEDOR UM', 'SIM', '90000000', 'RUA A',"
            " '1', 'CENTRO', 'PORTO ALEGRE', 'RS', '00000000000', '5133334444', 'SIM', 'NAO', 'SIM', '2020-01-01',"
            " 'BALCÃO'), (2, 'VENDEDOR DOIS', 'NAO', '90000000', 'RUA A', '2', 'CENTRO', 'PORTO ALEGRE', 'RS',"
            " '00000000000', '5133334444', 'SIM', 'NAO', 'SIM', '2020-01-01', 'BALCÃO');"
            "select setval('vendedores_codigo_seq', 2);"
            "insert into transportadoras (codigo, razao_social, nome_fantasia, ativo, cep, endereco, numero, bairro,"
            " cidade, uf, cgc, telefone1) values (1, 'TRANSPORTA UM', 'RAPIDO', 'SIM', '90000000', 'RUA A', '1',"
            " 'CENTRO', 'PORTO ALEGRE', 'RS', '11222333000181', '5133334444'), (2, 'TRANSPORTA DOIS', 'LENTO ABC',"
            " 'NAO', '90000000', 'RUA A', '2', 'CENTRO', 'PORTO ALEGRE', 'RS', '11444777000161', '5133334444');"
            "select setval('transportadoras_codigo_seq', 2);"
            "insert into cep (cep, endereco, bairro, cidade, uf) values"
            " ('90.010-000', 'RUA DOS ANDRADAS', 'CENTRO HISTORICO', 'PORTO ALEGRE', 'RS'),"
            " ('01.310-100', 'AVENIDA PAULISTA', 'BELA VISTA', 'SAO PAULO', 'SP')");
    }
    // A failed ASSERT can leave the record in Insert or Edit, so the edit is cancelled before the
    // window is destroyed. The window goes before the base fixture is torn down, since it was
    // built from that fixture's context.
    void TearDown() override
    {
        if (w && w->tabela() && w->tabela()->isEditing())
            w->tabela()->cancel();
        w.reset();
        PartesTeste::TearDown();
    }
    // Sets the right first, because the window judges access while opening. An ASSERT here only
    // returns from abre(), not from the calling test.
    void abre(const Registro& r, const char* acesso = "SIM")
    {
        direitos(r.programa, acesso);
        w = r.cria(contexto());
        w->show();
        if (QLatin1String(acesso) != QLatin1String("SIM"))
            return;  // the window asked to be closed
        // Focus moves and key events in the tests need an active window, so this waits until the
        // platform reports it.
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // Field of the window's current record. It needs an open window, so it must not be called
    // after w.reset().
    kiv::platform::db::Field& campo(const char* nome) { return w->query().fieldByName(QString::fromLatin1(nome)); }
    // A null QString clears the field to NULL, while an empty but non-null string would be stored
    // as a value. Tests pass QString() when they mean "not filled in".
    void poe(const char* nome, const QString& valor)
    {
        if (valor.isNull())
            campo(nome).clear();
        else
            campo(nome).setValue(valor);
    }
    // Joins the address in a fixed order so that one comparison covers five fields. Blank fields
    // keep their separators: a record with only code and street reads "91999999|VELHO|||".
    QString endereco()
    {
        return QStringList{campo("cep").asString(), campo("endereco").asString(), campo("bairro").asString(),
                           campo("cidade").asString(), campo("uf").asString()}
            .join(QLatin1Char('|'));
    }

    std::unique_ptr<TfrmCad_Partes> w;
};

// Runs the handlers for leaving a field on a new record, then the name check again on an existing
// one. The steps build on each other, as the address left by one is the starting point of the
// next.
TEST_F(Partes, AddressPhoneAndNameOnLeavingFields)
{
    for (const Registro& r : kRegistros) {
        SCOPED_TRACE(r.nome);
        abre(r);
        w->btnNovoClick();
        ASSERT_EQ(w->query().state(), DatasetState::Insert);
        // Postal code.
        poe("cep", QString());
        dialogs.clear();
        w->dbedtCEPExit();
        EXPECT_EQ(textos(), QStringList{QStringLiteral("Campo CEP inválido")});
        EXPECT_EQ(dialogs.last().title, QStringLiteral("Alerta"));
        // A marker value: a postal code that is not in the cep table must leave the address
        // already typed as it was.
        poe("endereco", QStringLiteral("VELHO"));
        poe("cep", QStringLiteral("91999999"));
        w->dbedtCEPExit();
        EXPECT_EQ(endereco(), QStringLiteral("91999999|VELHO|||"));
        poe("cep", QStringLiteral("90010000"));
        // A deliberately wrong state, to show that a known postal code overwrites it too: SC
        // becomes RS, as in the row for 90.010-000.
        poe("uf", QStringLiteral("SC"));
        w->dbedtCEPExit();
        EXPECT_EQ(endereco(), QStringLiteral("90010000|RUA DOS ANDRADAS|CENTRO HISTORICO|PORTO ALEGRE|RS"));
        // The look-up fills the address and keeps the state.
        w->mostraModal = [this](QDialog& d) {
            // The hook takes the place of running the dialog. Narrowing the shared query to one
            // row acts as the user's choice. The ASSERT leaves only this lambda, and btnCepClick()
            // then carries on.
            ASSERT_NE(dynamic_cast<kiv::shell::ui::TfrmConsulta_CEP*>(&d), nullptr);
            auto& q = geral().qryCep;
            q.close();
            q.setSql(QStringLiteral("select * from cep where cep = '01.310-100'"));
            q.open();
        };
        w->btnCepClick();
        // The chosen row has SP, yet RS from the previous step is expected to stay. This differs
        // from typing the code, which does replace the state.
        EXPECT_EQ(endereco(), QStringLiteral("01310100|AVENIDA PAULISTA|BELA VISTA|SAO PAULO|RS"));
        // First phone.
        DbEdit* fone = r.primeiroTelefone(*w);
        // Five digits are too few for a phone. Whether that is reported depends on
        // telefoneConferido.
        poe(r.campoTelefone, QStringLiteral("51333"));
        dialogs.clear();
        w->telefoneExit(fone);
        EXPECT_EQ(textos(), r.telefoneConferido ? QStringList{QStringLiteral("O preenchimento deste campo é obrigatório")}
                                                 : QStringList{});
        // A mobile number is complete.
        poe(r.campoTelefone, QStringLiteral("51999994444"));
        dialogs.clear();
        w->telefoneExit(fone);
        EXPECT_TRUE(textos().isEmpty());
        // Eleven digits switch the field to the mobile mask, so 51999994444 shows as
        // (51)99999-4444.
        EXPECT_EQ(campo(r.campoTelefone).editMask(), QStringLiteral("(99)99999-9999;0;_"));
        // Duplicate name: a warning in a plain box.
        const QString tabela = QString::fromLatin1(r.tabela);
        // The name of record 2, so the new record collides with one that is inactive and not in
        // the opening list of representatives and sellers. The check therefore cannot look only at
        // the rows shown.
        poe(r.campoNome, tabela == QLatin1String("vendedores")       ? QStringLiteral("VENDEDOR DOIS")
                             : tabela == QLatin1String("representacoes") ? QStringLiteral("REPRESENTA DOIS")
                                                                         : QStringLiteral("TRANSPORTA DOIS"));
        dialogs.clear();
        w->dbedtNomeExit();
        EXPECT_EQ(textos(), QStringList{QString::fromUtf8(r.msgNome)});
        EXPECT_EQ(dialogs.last().kind, kiv::platform::ui::testing::DialogKind::Message);
        w->query().cancel();
        // Editing a record with its own name says nothing.
        w->btnModificarClick();
        dialogs.clear();
        w->dbedtNomeExit();
        EXPECT_TRUE(textos().isEmpty());
        w->query().cancel();
        // Destroys the window so that the next register starts from a fresh one and not from this
        // one's state.
        w.reset();
    }
    // Checked once after the loop, so it covers the errors collected over the three registers.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// The box switches between two lists, inactive only and active only. It does not add the inactive
// rows to the active ones.
TEST_F(Partes, MostrarInativosListsTheInactiveOnly)
{
    for (const Registro& r : kRegistros) {
        SCOPED_TRACE(r.nome);
        abre(r);
        // Carriers open with every row, the others with the active ones.
        EXPECT_EQ(w->query().recordCount(), r.tabela == QLatin1String("transportadoras") ? 2 : 1);
        w->chk1->setChecked(true);
        // setChecked() does not emit clicked(), so the handler is called by hand after each change
        // of the box.
        w->chk1Click();
        ASSERT_EQ(w->query().recordCount(), 1);
        EXPECT_EQ(campo("codigo").asInteger(), 2);
        w->chk1->setChecked(false);
        w->chk1Click();
        // Carriers also come back with one row here. Unchecking gives the active ones, not the
        // full list they opened with.
        ASSERT_EQ(w->query().recordCount(), 1);
        EXPECT_EQ(campo("codigo").asInteger(), 1);
        // While editing the box is cleared again and the list stays.
        w->btnModificarClick();
        w->chk1->setChecked(true);
        w->chk1Click();
        EXPECT_FALSE(w->chk1->isChecked());
        EXPECT_EQ(w->query().state(), DatasetState::Edit);
        w->query().cancel();
        w.reset();
    }
}

// Changing the active flag of a record with customers brings a second question after the save
// question. The test goes through both answers and both directions of the flag.
TEST_F(Partes, CustomersFollowTheActiveFlag)
{
    // Three customers hang on code 1 in both columns, which gives the 3 in the questions. Customer
    // D hangs on code 2 and must never be touched.
    sql("insert into clientes (nome, representante, vendedor) values ('A', 1, 1), ('B', 1, 1), ('C', 1, 1),"
        " ('D', 2, 2)");
    for (const Registro& r : kRegistros) {
        SCOPED_TRACE(r.nome);
        abre(r);
        // No has to come first: it leaves the three links in place, so the second round still
        // finds customers to ask about. Yes first would empty the column and no question would
        // follow.
        for (const DialogButton resposta : {DialogButton::No, DialogButton::Yes}) {
            w->btnModificarClick();
            ASSERT_EQ(w->query().state(), DatasetState::Edit);
            // The flag is flipped from its stored value: the first round goes SIM to NAO, the
            // second NAO to SIM. The question is expected both times.
            poe("ativo", campo("ativo").asString() == QLatin1String("SIM") ? QStringLiteral("NAO")
                                                                           : QStringLiteral("SIM"));
            dialogs.clear();
            dialogs.answer(DialogButton::Yes);  // save
            // Answers are used in the order they are given, save first and customers second.
            // Carriers ask only the first, so only one is prepared for them.
            if (*r.colunaClientes)
                dialogs.answer(resposta);
            w->btnSalvarClick();
            ASSERT_EQ(w->query().state(), DatasetState::Browse);
            QStringList esperado{QStringLiteral("Deseja realmente salvar?")};
            if (*r.colunaClientes)
                esperado << QString::fromUtf8(r.perguntaClientes);
            EXPECT_EQ(textos(), esperado);
            if (*r.colunaClientes) {
                // Counts the customers still tied to code 1: three after No, none after Yes.
                EXPECT_EQ(value(QStringLiteral("select count(*) from clientes where %1 = 1")
                                    .arg(QLatin1String(r.colunaClientes))),
                          resposta == DialogButton::Yes ? QStringLiteral("0") : QStringLiteral("3"));
            }
            // Back to the same record: it may have left the list of active ones.
            w->query().close();
            w->query().setSql(QStringLiteral("select * from ") + QLatin1String(r.tabela)
                              + QStringLiteral(" where codigo = 1"));
            w->query().open();
        }
        // Customer D keeps both links whichever register is being saved. coalesce turns cleared
        // links into 0 so that they compare as plain numbers.
        EXPECT_EQ(value(QStringLiteral("select count(*) from clientes where coalesce(representante, 0) = 2 and"
                                       " coalesce(vendedor, 0) = 2")),
                  QStringLiteral("1"));
        w.reset();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Denied access is tried first, then the same register is opened with the right and a record is
// deleted. The deletion must leave one row in logs.
TEST_F(Partes, RightsAndDeletionWithItsLogRow)
{
    for (const Registro& r : kRegistros) {
        SCOPED_TRACE(r.nome);
        // Empties what the previous register left behind. The log query below expects a single
        // group, and an older log row would add another.
        sql("delete from acesso; delete from logs");
        dialogs.clear();
        abre(r, "NAO");
        EXPECT_EQ(textos(), QStringList{QStringLiteral("Acesso negado para seu usuário!")});
        w.reset();
        dialogs.clear();
        // Removes the refusal just set, so that the SIM given by the next abre() is the only right
        // on record.
        sql("delete from acesso");
        abre(r);
        ASSERT_TRUE(w->query().locate(QStringLiteral("codigo"), 1));
        // The log text quotes the first three fields of the query, so they are read before the
        // deletion takes the record away.
        QStringList tres;
        for (int i = 0; i < 3; ++i)
            tres << w->query().field(i).asString();
        dialogs.answer(DialogButton::Yes);
        w->btnExcluirClick();
        EXPECT_EQ(value(QStringLiteral("select count(*) from %1 where codigo = 1").arg(QLatin1String(r.tabela))),
                  QStringLiteral("0"));
        // One string checks the count and three columns at once. The log's tabela column is
        // expected to hold the program's description from programas, not the name of the database
        // table.
        EXPECT_EQ(value("select count(*) || tabela || descricao || motivo from logs group by tabela, descricao, motivo"),
                  QStringLiteral("1") + value(QStringLiteral("select descricao from programas where codigo = '%1'")
                                                  .arg(QLatin1String(r.programa)))
                      + QStringLiteral("EXCLUIDO O REGISTRO ") + tres.join(QStringLiteral(" - "))
                      + QStringLiteral("EXCLUSÃO"));
        w.reset();
    }
}

// The type decides which documents a representative needs. FISICA asks for a CPF; JURIDICA asks
// for a CNPJ and a state registration.
TEST_F(Partes, RepresentativeTypeAndDocumentsOnSaving)
{
    abre(kRegistros[0]);
    auto& rep = static_cast<TfrmCad_Representacoes&>(*w);
    w->btnNovoClick();
    EXPECT_EQ(campo("tipo").asString(), QStringLiteral("FISICA"));
    EXPECT_FALSE(rep.dbedtCGC->isEnabled());
    EXPECT_TRUE(rep.dbedtCPF->isEnabled());
    // Fills the remaining fields with any text, so that only the documents decide whether a save
    // goes through.
    for (const char* c : {"razao_social", "endereco", "numero", "bairro", "cidade"})
        poe(c, QStringLiteral("X"));
    poe("cep", QStringLiteral("90010000"));
    poe("uf", QStringLiteral("SP"));
    poe("telefone1", QStringLiteral("5133334444"));
    // nullptr means the field is left NULL. The cases run in order on one record, and only the
    // last is saved. 11222333000181 is valid: its first twelve digits give a weighted sum of 102,
    // remainder 3 modulo 11 and so digit 8; the second sum, 120, leaves 10 and so digit 1. Ending
    // in 00 fails that test.
    struct Caso {
        const char* nome;
        const char* tipo;
        const char* cgc;
        const char* ie;
        const char* cpf;
        QStringList esperado;
        bool gravado;
    } casos[] = {
        {"natural person without cpf", "FISICA", nullptr, nullptr, nullptr, {QStringLiteral("Número do CPF inválido")},
         false},
        {"legal person with a bad cnpj", "JURIDICA", "11222333000100", "ISENTO", nullptr,
         {QStringLiteral("Número do CNPJ inválido")}, false},
        {"legal person without registration", "JURIDICA", "11222333000181", nullptr, nullptr,
         {QStringLiteral("Número da incrição estadual inválido")}, false},
        {"legal person, nao contribuinte", "JURIDICA", "11222333000181", "NÃO CONTRIBUINTE", nullptr,
         {QStringLiteral("Deseja realmente salvar?")}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A refused save leaves the record in editing, so "Modificar" is pressed only when an
        // earlier case has closed the edit.
        if (!w->query().isEditing())
            w->btnModificarClick();
        // The handler is called directly, so combo and field are both set first. It then finds
        // them in agreement whichever of the two it reads.
        rep.dbcbbTIPO->setCurrentText(QString::fromLatin1(c.tipo));
        poe("tipo", QString::fromLatin1(c.tipo));
        rep.dbcbbTIPOChange();
        poe("cgc", c.cgc ? QString::fromLatin1(c.cgc) : QString());
        // Read as UTF-8 because "NÃO CONTRIBUINTE" has an accented letter. The type and the
        // numbers are plain ASCII, so Latin-1 is enough for them.
        poe("inscricao", c.ie ? QString::fromUtf8(c.ie) : QString());
        poe("cpf", c.cpf ? QString::fromLatin1(c.cpf) : QString());
        dialogs.clear();
        // Yes is prepared in each case, but a refused save stops at its own message and never
        // reaches the question.
        dialogs.answer(DialogButton::Yes);
        w->btnSalvarClick();
        EXPECT_EQ(textos(), c.esperado);
        EXPECT_EQ(w->query().state() == DatasetState::Browse, c.gravado);
        if (!c.gravado)
            dialogs.clear();
    }
    // Switching back to FISICA clears the company's documents at once.
    w->btnModificarClick();
    rep.dbcbbTIPO->setCurrentText(QStringLiteral("FISICA"));
    poe("tipo", QStringLiteral("FISICA"));
    rep.dbcbbTIPOChange();
    EXPECT_TRUE(campo("cgc").isNull());
    EXPECT_TRUE(campo("inscricao").isNull());
    EXPECT_FALSE(rep.dbedtINSCRICAO->isEnabled());
}

// The contacts page has its own set of buttons, which take the place of the main ones while it is
// shown. Contacts are edited in a modal window over a query shared through geral().
TEST_F(Partes, RepresentativeContactsAndThePageButtons)
{
    abre(kRegistros[0]);
    auto& rep = static_cast<TfrmCad_Representacoes&>(*w);
    w->pgcOpcoes->setCurrentWidget(rep.tsContatos);
    EXPECT_FALSE(w->btnSalvar->isVisible());
    EXPECT_TRUE(rep.btnNovoContato->isVisible());
    w->mostraModal = [this](QDialog& d) {
        // Casting to a reference throws std::bad_cast if another dialog is opened, so a wrong
        // window cannot pass unnoticed.
        auto& janela = dynamic_cast<TfrmCad_Representacoes_Contatos&>(d);
        auto& c = geral().qryRepresentacoes_Contatos;
        ASSERT_EQ(c.state(), DatasetState::Insert);
        c.fieldByName(QStringLiteral("nome")).setValue(QStringLiteral("PEDRO"));
        dialogs.clear();
        // Leaving the e-mail acts as the contact's save. Without the first phone it stops at the
        // message; with it, it asks and then posts the record.
        janela.dbedtEMAILExit();
        EXPECT_EQ(textos(), QStringList{QStringLiteral("O campo Fone 1 é obrigatório")});
        c.fieldByName(QStringLiteral("telefone1")).setValue(QStringLiteral("5133334444"));
        dialogs.answer(DialogButton::Yes);
        janela.dbedtEMAILExit();
        EXPECT_FALSE(c.isEditing());
    };
    rep.btnNovoContatoClick();
    // The test never sets the owner. The 1 in "1PEDRO" is the code of the representative open
    // behind the contact window.
    EXPECT_EQ(value("select codigo_representacoes || nome from representacoes_contatos"), QStringLiteral("1PEDRO"));
    EXPECT_EQ(geral().qryRepresentacoes_Contatos.recordCount(), 1);
    // Cancelling in the contact window: declined keeps it editing (the close is refused), accepted closes.
    w->mostraModal = [this](QDialog& d) {
        auto& janela = dynamic_cast<TfrmCad_Representacoes_Contatos&>(d);
        // Shown by hand because the hook replaces the normal modal run, and the checks below look
        // at whether the window is still visible.
        janela.show();
        auto& c = geral().qryRepresentacoes_Contatos;
        dialogs.clear();
        dialogs.answer(DialogButton::No);
        janela.btnCancelaClick();
        // Two messages after one No: the cancel question, then the refusal to close because the
        // contact is still being edited.
        EXPECT_EQ(textos(), (QStringList{QStringLiteral("Deseja realmente cancelar?"),
                                         QStringLiteral("Grave ou cancele a operação atual")}));
        EXPECT_TRUE(janela.isVisible());
        dialogs.answer(DialogButton::Yes);
        janela.btnCancelaClick();
        EXPECT_FALSE(c.isEditing());
        EXPECT_FALSE(janela.isVisible());
    };
    rep.btnModificarContatoClick();
    dialogs.clear();
    // This question is answered with Ok, unlike the save and cancel questions, which take Yes.
    dialogs.answer(DialogButton::Ok);
    rep.btnExcluirContatoClick();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Deseja realmente deletar")});
    EXPECT_EQ(value("select count(*) from representacoes_contatos"), QStringLiteral("0"));
    w->pgcOpcoes->setCurrentWidget(w->tsDetalhe);
    EXPECT_TRUE(w->btnSalvar->isVisible());
    EXPECT_FALSE(rep.btnNovoContato->isVisible());
}

// Follows one seller through refused saves, deactivation together with his login, and key
// handling, and ends with the defaults of a new record.
TEST_F(Partes, SellerCpfOriginAndItsLogin)
{
    // nome_de_usuario holds the number of the user, not the name. The link is made before the
    // window opens so that the combo can show it.
    sql("insert into usuarios (idusuario, nome, ativo) values (7, 'JOSE', 'SIM');"
        "update vendedores set nome_de_usuario = 7 where codigo = 1");
    abre(kRegistros[1]);
    auto& v = static_cast<TfrmCad_Vendedores&>(*w);
    w->btnModificarClick();
    poe("cpf", QString());
    dialogs.clear();
    w->dbedtCPFExit();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Campo com preenchimento obrigatório")});
    // The right ending for 123456789 is 09. The first sum, 210, leaves 1 modulo 11 and gives 0;
    // the second, 255, leaves 2 and gives 9, so 00 fails on its last digit.
    poe("cpf", QStringLiteral("12345678900"));
    dialogs.clear();
    w->dbedtCPFExit();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Campo CPF inválido")});
    dialogs.clear();
    // The save repeats the check made on leaving the field, so moving past the message does not
    // get a bad CPF stored.
    w->btnSalvarClick();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Campo CPF inválido")});
    // Eleven zeros are accepted as a CPF, so the next refusal can come only from the empty origin.
    poe("cpf", QStringLiteral("00000000000"));
    poe("origem", QString());
    dialogs.clear();
    w->btnSalvarClick();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Campo origem inválido")});
    poe("origem", QStringLiteral("PDV"));
    // Deactivating: no customers, yet the login question comes; Yes deactivates the login.
    poe("ativo", QStringLiteral("NAO"));
    // The combo must show a user before the save, since the question below is about the login tied
    // to this seller.
    EXPECT_FALSE(v.dblkcbbUsuario->currentText().isEmpty());
    dialogs.clear();
    // The first Yes is for the save, the second for the login. No customers are tied to this
    // seller, so no question comes between them.
    dialogs.answer(DialogButton::Yes);
    dialogs.answer(DialogButton::Yes);
    w->btnSalvarClick();
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("Deseja realmente salvar?"),
                                     QStringLiteral("Deseja alterar o estado de ativo do usuário deste vendedor também?")}));
    EXPECT_EQ(value("select ativo from usuarios where idusuario = 7"), QStringLiteral("NAO"));
    // "Nº" takes digits only (the seller is now among the inactive ones).
    w->chk1->setChecked(true);
    w->chk1Click();
    w->btnModificarClick();
    ASSERT_EQ(w->query().state(), DatasetState::Edit);
    QApplication::setActiveWindow(w.get());
    // A field on a hidden page cannot take the focus, so its page is brought forward before keys
    // are sent.
    v.pgcOpcoes->setCurrentWidget(v.tsDetalhe);
    v.dbedtNUMERO->setFocus();
    // Selecting the old number lets the typed keys replace it. Of "1a2" the letter is dropped,
    // which leaves 12.
    v.dbedtNUMERO->selectAll();
    QTest::keyClicks(v.dbedtNUMERO, QStringLiteral("1a2"));
    EXPECT_EQ(v.dbedtNUMERO->text(), QStringLiteral("12"));
    // A paste would bring letters in: the platform types Ctrl+V as a control character.
    QKeyEvent cola(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    // Both keys arrive as control characters, 22 for Ctrl+V and 8 for Backspace. The expected
    // results differ: true for the paste, false for Backspace, which has to go on working.
    EXPECT_TRUE(kiv::platform::ui::controlKeyDown(v.dbedtNUMERO, cola));
    QKeyEvent apaga(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    EXPECT_FALSE(kiv::platform::ui::controlKeyDown(v.dbedtNUMERO, apaga));
    // Delete empties the user.
    v.dblkcbbUsuario->setFocus();
    // Delete must write NULL to the field, not just blank the text of the combo.
    QTest::keyClick(v.dblkcbbUsuario, Qt::Key_Delete);
    EXPECT_TRUE(campo("nome_de_usuario").isNull());
    w->query().cancel();
    // A new seller's defaults.
    w->btnNovoClick();
    EXPECT_EQ(QStringList({campo("cad_cliente").asString(), campo("cad_produto").asString(),
                           campo("interno").asString(), campo("ativo").asString(), campo("origem").asString()})
                  .join(QLatin1Char(',')),
              QStringLiteral("SIM,NAO,SIM,SIM,BALCÃO"));
}

// "Gravar" of a new seller writes through the register's routine (the one the first day's set-up
// uses: the name in capitals however it reached the record), with the window's other columns.
TEST_F(Partes, ANewSellerIsWrittenByTheRegistersRoutine)
{
    abre(kRegistros[1]);
    w->btnNovoClick();
    ASSERT_EQ(w->query().state(), DatasetState::Insert);
    poe("cpf", QStringLiteral("00000000000"));
    // Comes back as 2.5000 when read from the table, because the column keeps four decimals.
    poe("perc_pago_faturamento", QStringLiteral("2.5"));
    for (auto [coluna, valor] : {std::pair{"cep", "90000000"}, std::pair{"endereco", "RUA A"}, std::pair{"numero", "3"},
                                 std::pair{"bairro", "CENTRO"}, std::pair{"cidade", "CANOAS"}, std::pair{"uf", "RS"},
                                 std::pair{"telefone", "5133334444"}})
        poe(coluna, QString::fromLatin1(valor));
    campo("admissao").setAsDate(QDate(2026, 12, 1));
    // Written straight to the record in small letters, so no edit can have turned it into
    // capitals. The ANA SOUZA found later must come from the writing itself.
    poe("nome", QStringLiteral("ana souza"));
    // Counted beforehand to prove that the save adds exactly one row. Posting the record once by
    // the routine and once by the dataset would add two.
    const QString antes = value("select count(*) from vendedores");
    dialogs.clear();
    dialogs.answer(DialogButton::Yes);
    w->btnSalvarClick();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Deseja realmente salvar?")});
    ASSERT_EQ(w->query().state(), DatasetState::Browse);
    // The test does not set origem and cad_cliente, so BALCÃO and SIM show that the defaults of a
    // new record reach the table as well.
    EXPECT_EQ(value("select nome || '|' || cpf || '|' || perc_pago_faturamento || '|' || cidade || '|' || origem || '|'"
                    " || cad_cliente || '|' || admissao from vendedores where nome = 'ANA SOUZA'"),
              QStringLiteral("ANA SOUZA|00000000000|2.5000|CANOAS|BALCÃO|SIM|2026-12-01"));
    EXPECT_EQ(value("select count(*) from vendedores"), QString::number(antes.toInt() + 1));
    EXPECT_EQ(campo("nome").asString(), QStringLiteral("ANA SOUZA")) << "the list shows the new one";
}

// Covers what only carriers have: the CNPJ check with its duplicate warning, and a search by a
// chosen column.
TEST_F(Partes, CarrierCnpjWarningsAndSearchColumns)
{
    // Inserted before the window opens, because the mask is expected on taxa_minima as soon as it
    // is open.
    sql("insert into empresa (mascara_valor_entrada) values ('#,##0.000')");
    abre(kRegistros[2]);
    EXPECT_EQ(campo("taxa_minima").displayFormat(), QStringLiteral("#,##0.000"));
    auto& t = static_cast<TfrmCad_Transportadoras&>(*w);
    w->btnNovoClick();
    // This CNPJ belongs to carrier 1. On a new record the duplicate is titled "Alerta"; when
    // editing carrier 2 the same text is titled "Erro".
    poe("cgc", QStringLiteral("11222333000181"));
    dialogs.clear();
    w->dbedtCGCExit();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("CNPJ já cadastrado")});
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Alerta"));
    poe("cgc", QStringLiteral("11222333000100"));
    dialogs.clear();
    w->dbedtCGCExit();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Campo CNPJ inválido")});
    // Fourteen zeros pass with neither message, neither invalid nor already registered.
    poe("cgc", QStringLiteral("00000000000000"));
    dialogs.clear();
    w->dbedtCGCExit();
    EXPECT_TRUE(textos().isEmpty());
    w->query().cancel();
    // Code 2 is inactive, but it can be located because carriers open with both rows.
    ASSERT_TRUE(w->query().locate(QStringLiteral("codigo"), 2));
    w->btnModificarClick();
    poe("cgc", QStringLiteral("11222333000181"));
    dialogs.clear();
    w->dbedtCGCExit();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("CNPJ já cadastrado")});
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Erro"));
    w->query().cancel();
    // coluna is the index in the combo, with -1 for none chosen; inicia picks "starts with" over
    // "contains". "UM" starts no name, so 0 rows, but is contained in TRANSPORTA UM, so 1. "ABC"
    // is found at the end of LENTO ABC even with "starts" set, and "444" is found inside
    // 11444777000161.
    struct Caso {
        const char* nome;
        int coluna;
        bool inicia;
        const char* texto;
        int linhas;
    } casos[] = {
        {"no column: name contains", -1, true, "DOIS", 1},
        {"name starts", 0, true, "UM", 0},
        {"name contained", 0, false, "UM", 1},
        {"trade name contains whatever the radio", 1, true, "ABC", 1},
        {"cnpj", 2, true, "444", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        t.cbbColuna->setCurrentIndex(c.coluna);
        (c.inicia ? t.rbInicia : t.rbContido)->setChecked(true);
        w->edtPesquisa->setText(QString::fromLatin1(c.texto));
        w->edtPesquisaChange();
        EXPECT_EQ(w->query().recordCount(), c.linhas);
    }
}

// "Insc Estadual" is judged without holding the focus: with the state still empty the user goes on to
// it; a number wrong for the state is said and outlined while the focus goes where it was sent; the
// save refuses it (and marks the state when none is chosen).
TEST_F(Partes, CarrierStateRegistrationNeverHoldsTheFocus)
{
    abre(kRegistros[2]);
    w->btnNovoClick();
    poe("uf", QString());
    w->dbedtINSCRICAO->setFocus(Qt::OtherFocusReason);
    // Typed as a user would, so the number is still in the edit when the focus moves on. With no
    // state chosen there is nothing to judge it by, and no message is expected.
    QTest::keyClicks(w->dbedtINSCRICAO, QStringLiteral("123"));
    dialogs.clear();
    w->dbcbbUF->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), w->dbcbbUF);
    EXPECT_TRUE(textos().isEmpty());

    dialogs.clear();
    // No is prepared in case the save gets as far as its question, so that nothing is written.
    dialogs.answer(DialogButton::No);
    w->btnSalvarClick();
    // value(0) gives an empty string when there was no message, so the check fails cleanly instead
    // of reading past the end of the list.
    EXPECT_EQ(textos().value(0), QStringLiteral("Campo inscrição estadual inválido"));
    EXPECT_EQ(QApplication::focusWidget(), w->dbcbbUF) << "no state: the state is what to fill";
    EXPECT_TRUE(w->query().isEditing());

    // With a state chosen, 123 can be judged, and it is not a valid number for SP.
    poe("uf", QStringLiteral("SP"));
    w->dbedtINSCRICAO->setFocus(Qt::OtherFocusReason);
    dialogs.clear();
    w->dbedtNome->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Campo inscrição estadual inválido")});
    EXPECT_EQ(QApplication::focusWidget(), w->dbedtNome);
    // The keys go to the name, which now has the focus. The registration must still read 123, so
    // nothing typed there leaks back into it.
    QTest::keyClicks(w->dbedtNome, QStringLiteral("ISENTO"));
    EXPECT_EQ(campo("inscricao").asString().trimmed(), QStringLiteral("123")) << "what is typed elsewhere stays there";

    dialogs.clear();
    dialogs.answer(DialogButton::No);
    w->btnSalvarClick();
    EXPECT_EQ(textos().value(0), QStringLiteral("Campo inscrição estadual inválido"));
    // The same refusal as before, but the state is now filled in, so the focus goes to the number
    // itself.
    EXPECT_EQ(QApplication::focusWidget(), w->dbedtINSCRICAO);

    poe("inscricao", QStringLiteral("ISENTO"));
    dialogs.clear();
    dialogs.answer(DialogButton::No);
    w->btnSalvarClick();
    // Only the absence of this one message is checked. Other fields of the record are still empty
    // and may bring messages of their own.
    EXPECT_FALSE(textos().contains(QStringLiteral("Campo inscrição estadual inválido"))) << textos().join(u'|').toStdString();
}

// The deposit's bank is picked from the public list by its clearing code; the record keeps the code.
TEST_F(Partes, DepositBankFromThePublicList)
{
    sql("insert into bancos_compe (compe, nome_reduzido) values ('001', 'BCO DO BRASIL S.A.'), ('341', 'ITAÚ UNIBANCO S.A.')");
    // Representatives and sellers only. The braces make copies of the two rows, which live as long
    // as the loop does.
    for (const Registro& r : {kRegistros[0], kRegistros[1]}) {
        SCOPED_TRACE(r.nome);
        abre(r);
        // Found by object name because the loop handles both windows through their common base.
        // findChild returns null when there is no such widget, hence the ASSERT.
        auto* banco = w->findChild<kiv::platform::ui::DbLookupComboBox*>(QStringLiteral("dblkcbbBANCO"));
        ASSERT_NE(banco, nullptr);
        w->btnModificarClick();
        poe("banco", QStringLiteral("001"));
        // The field was set behind the combo's back, so the combo is reloaded to show code and
        // name together.
        banco->reload();
        EXPECT_EQ(banco->currentText(), QStringLiteral("001 - BCO DO BRASIL S.A."));
        banco->setFocus(Qt::OtherFocusReason);
        // One step down from 001 reaches 341. The field must receive only the clearing code, not
        // the text shown.
        QTest::keyClick(banco, Qt::Key_Down);
        EXPECT_EQ(campo("banco").asString(), QStringLiteral("341"));
        w->query().cancel();
        w.reset();
    }
}

// Leaving the last field must start the same save as the button. The No keeps the record unsaved,
// so the edit can be cancelled afterwards.
TEST_F(Partes, LeavingTheLastFieldSaves)
{
    for (const Registro& r : kRegistros) {
        SCOPED_TRACE(r.nome);
        abre(r);
        w->btnModificarClick();
        dialogs.clear();
        dialogs.answer(DialogButton::No);
        w->ultimoCampoExit();
        EXPECT_EQ(textos().value(0), QStringLiteral("Deseja realmente salvar?"));
        w->query().cancel();
        w.reset();
    }
}

} // namespace

namespace {

// Checks the link between menu and windows: each factory is stored under a class name and must
// build a window of just that class.
TEST_F(Partes, MenuWindowsAreRegisteredByClass)
{
    // QMap keeps its keys sorted, so the list expected below is alphabetical whatever the order of
    // registration.
    QMap<QString, std::function<std::unique_ptr<QDialog>()>> fabricas;
    registraJanelasPartes([&](const QString& classe, std::function<std::unique_ptr<QDialog>()> f) {
        fabricas.insert(classe, std::move(f));
    }, [this] { return contexto(); });
    EXPECT_EQ(fabricas.keys(), (QStringList{QStringLiteral("TfrmCad_Fornecedores"), QStringLiteral("TfrmCad_Representacoes"),
                                            QStringLiteral("TfrmCad_Transportadoras"), QStringLiteral("TfrmCad_Vendedores")}));
    for (auto it = fabricas.cbegin(); it != fabricas.cend(); ++it) {
        const std::unique_ptr<QDialog> janela = it.value()();
        // className() carries the namespaces, as in
        // kiv::registers::partes::ui::TfrmCad_Vendedores. The last section after "::" is what has
        // to equal the key.
        EXPECT_EQ(QString::fromLatin1(janela->metaObject()->className()).section(QStringLiteral("::"), -1), it.key());
    }
}

} // namespace
