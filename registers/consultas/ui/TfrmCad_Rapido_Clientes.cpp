/*
 * Registers a customer from a short form, filling what the user leaves blank from the company's
 * own record. FormShow resets the fields, leaving the CEP field looks up the address, and
 * btnSalvarClick fills defaults, checks the input and calls grava. Two members link these steps:
 * m_codigoIbge, handed to the municipality search and read on saving, and m_idNovo, which stays
 * invalid until a customer has been inserted. After saving, the shared scratch query is also left
 * on the new row.
 */
#include "registers/consultas/ui/TfrmCad_Rapido_Clientes.h"
#include "registers/consultas/CadastroRapido.h"
#include "shell/Cep.h"
#include "shell/Estados.h"

#include "fiscal/base/TZUDaValidador.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"
#include "shell/rotinas/uFuncoes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>

namespace kiv::registers::consultas::ui {

using namespace platform::ui;
using platform::db::Query;

namespace {

// Eleven zeros stand for "not given" both as a CPF and as a phone, whose mask also takes eleven
// digits.
const QString kSemDocumento = QStringLiteral("00000000000");

void alerta(DialogService& dialogs, const QString& texto)
{
    shell::exibe_alerta(dialogs, QStringLiteral("Alerta"), texto, false);
}

} // namespace

// True when there is nothing but zeros, dots, dashes, slashes and spaces. "000.000.000-00" and an
// empty text count as absent; "00012" does not, because of the 1, and neither does "ABC", since a
// letter is something the user typed.
bool documentoAusente(const QString& documento)
{
    for (const QChar c : documento) {
        if (c.isDigit() && c != QLatin1Char('0'))
            return false;
        if (!c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('/')
            && !c.isSpace())
            return false;
    }
    return true;
}

TfrmCad_Rapido_Clientes::TfrmCad_Rapido_Clientes(shell::ui::CadastroContext context, QWidget* parent)
    : JanelaConsulta(std::move(context), QStringLiteral("frmCad_Rapido_Clientes"),
                     QStringLiteral("Cadastro Rápido de Clientes"), parent)
{
    resize(720, 470);
    setEnterAsTab(true);

    auto* box = new QGroupBox(QStringLiteral("Dados do cliente"), this);
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);
    // Takes the member pointer by reference, so the call both creates the edit and assigns the
    // field. It must run before the field is configured or placed in the grid.
    auto edit = [box](Edit*& e, const char* nome, bool maiusculas = true) {
        e = new Edit(box);
        e->setObjectName(QString::fromLatin1(nome));
        if (maiusculas)
            e->setCharCase(CharCase::Upper);
    };
    auto rotulo = [box](const QString& texto) { return new QLabel(texto, box); };
    edit(edtNome, "edtNome");
    edtNome->setMaxLength(65);
    edit(medtCep, "medtCep", false);
    medtCep->setEditMask(QStringLiteral("99999-999;0;_"));
    medtCep->setDigitsOnly(true);
    cbbUF = new QComboBox(box);
    cbbUF->setObjectName(QStringLiteral("cbbUF"));
    // The blank first item means no state chosen; index 0 is the fallback wherever a state is not
    // in the list.
    cbbUF->addItem(QString());
    cbbUF->addItems(shell::ufs());
    edit(edtCidade, "edtCidade");
    edtCidade->setMaxLength(30);
    edit(edtBairro, "edtBairro");
    edtBairro->setMaxLength(30);
    edit(edtEndereco, "edtEndereco");
    edtEndereco->setMaxLength(40);
    edit(edtNumero, "edtNumero", false);
    edtNumero->setDigitsOnly(true);
    edtNumero->setMaxLength(6);
    edit(edtComplemento, "edtComplemento");
    edtComplemento->setMaxLength(10);
    edit(medtTelefone, "medtTelefone", false);
    medtTelefone->setEditMask(QStringLiteral("(99)99999-9999;0;_"));
    medtTelefone->setDigitsOnly(true);
    edit(edtEmail, "edtEmail");
    edtEmail->setMaxLength(40);
    mmoObservacao = new QPlainTextEdit(box);
    mmoObservacao->setObjectName(QStringLiteral("mmoObservacao"));
    mmoObservacao->setTabChangesFocus(true);
    mmoObservacao->setFixedHeight(70);
    // Upper case as typed, like the other text fields.
    connect(mmoObservacao, &QPlainTextEdit::textChanged, this, [this] {
        // toPlainText is compared first, so text already in upper case is left alone and the
        // cursor and undo history survive.
        const QString texto = mmoObservacao->toPlainText();
        const QString maiusculo = texto.toUpper();
        if (texto == maiusculo)
            return;
        // setPlainText moves the cursor to the start, so the position is saved now and put back
        // below. Typing "c" after "AB" gives "ABc" at 3, then "ABC" again at 3.
        const int posicao = mmoObservacao->textCursor().position();
        // Without the blocker, setPlainText would emit textChanged and enter this handler again.
        const QSignalBlocker bloqueio(mmoObservacao);
        mmoObservacao->setPlainText(maiusculo);
        QTextCursor cursor = mmoObservacao->textCursor();
        // Upper-casing can change the length of a text, so the position is capped at the new end.
        cursor.setPosition(qMin(posicao, int(maiusculo.size())));
        mmoObservacao->setTextCursor(cursor);
    });
    edit(edtCpf_Cnpj, "edtCpf_Cnpj");
    // Fourteen characters hold a CNPJ as bare digits, without its punctuation.
    edtCpf_Cnpj->setMaxLength(14);

    grid->addWidget(rotulo(QStringLiteral("Nome")), 0, 0, 1, 4);
    grid->addWidget(edtNome, 1, 0, 1, 4);
    grid->addWidget(rotulo(QStringLiteral("CEP")), 2, 0);
    grid->addWidget(rotulo(QStringLiteral("UF")), 2, 1);
    grid->addWidget(rotulo(QStringLiteral("Cidade")), 2, 2, 1, 2);
    grid->addWidget(medtCep, 3, 0);
    grid->addWidget(cbbUF, 3, 1);
    grid->addWidget(edtCidade, 3, 2, 1, 2);
    grid->addWidget(rotulo(QStringLiteral("Bairro")), 4, 0, 1, 2);
    grid->addWidget(rotulo(QStringLiteral("Endereço")), 4, 2, 1, 2);
    grid->addWidget(edtBairro, 5, 0, 1, 2);
    grid->addWidget(edtEndereco, 5, 2, 1, 2);
    grid->addWidget(rotulo(QStringLiteral("Número")), 6, 0);
    grid->addWidget(rotulo(QStringLiteral("Complemento")), 6, 1);
    grid->addWidget(rotulo(QStringLiteral("Telefone")), 6, 2);
    grid->addWidget(rotulo(QStringLiteral("CPF/ CNPJ")), 6, 3);
    grid->addWidget(edtNumero, 7, 0);
    grid->addWidget(edtComplemento, 7, 1);
    grid->addWidget(medtTelefone, 7, 2);
    grid->addWidget(edtCpf_Cnpj, 7, 3);
    grid->addWidget(rotulo(QStringLiteral("E-mail")), 8, 0, 1, 4);
    grid->addWidget(edtEmail, 9, 0, 1, 4);
    grid->addWidget(rotulo(QStringLiteral("Observação")), 10, 0, 1, 4);
    grid->addWidget(mmoObservacao, 11, 0, 1, 4);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);
    m_layout->addWidget(box, 1);

    // Created here, ahead of the first botao call, so that the stretch comes first and the buttons
    // sit at the right.
    m_barra = new QHBoxLayout;
    m_barra->addStretch(1);
    btnSalvar = botao("btnSalvar", QStringLiteral("Gravar"), true);
    btnFechar = botao("btnFechar", QStringLiteral("Fechar"));
    fimBarra();

    onExit(medtCep, [this] { medtCepExit(); });
    onExit(medtTelefone, [this] { medtTelefoneExit(); });
    aoClicar(btnSalvar, [this] { btnSalvarClick(); });
    aoClicar(btnFechar, [this] { btnFecharClick(); });
}

// Opens the company query on first need and leaves it open for later calls. An empty table or an
// unknown column gives an empty string, which callers treat as no default.
QString TfrmCad_Rapido_Clientes::empresa(const char* campo) const
{
    auto& q = context().dmgeral.qryEmpresa;
    if (!q.isActive())
        q.open();
    if (q.isEmpty())
        return {};
    const platform::db::Field* f = q.findField(QString::fromLatin1(campo));
    return f ? f->asString().trimmed() : QString();
}

void TfrmCad_Rapido_Clientes::FormShow()
{
    // Cleared first so that a window shown again does not report the customer saved last time, nor
    // reuse the municipality code of an earlier address.
    m_idNovo = QVariant();
    m_codigoIbge.clear();
    for (Edit* e : {edtNome, medtCep, edtCidade, edtBairro, edtEndereco, edtNumero, edtComplemento, medtTelefone,
                    edtEmail, edtCpf_Cnpj})
        e->clear();
    mmoObservacao->clear();
    // Comes after the loop, which would otherwise wipe the document handed in beforehand.
    edtCpf_Cnpj->setText(m_documentoInformado);
    // Starts at the company's state; findText gives -1 for an unlisted one, which becomes the
    // blank item.
    const int uf = cbbUF->findText(empresa("UF"));
    cbbUF->setCurrentIndex(uf < 0 ? 0 : uf);
    edtNome->setFocus();
}

// Completes the address from the CEP. Eight zeros stand for no CEP and end the method before
// validation and look-up; a CEP that is valid but not found leaves the typed address as it is.
void TfrmCad_Rapido_Clientes::medtCepExit()
{
    if (medtCep->value().trimmed().isEmpty())
        medtCep->setValue(QStringLiteral("00000000"));
    const QString cep = medtCep->value().trimmed();
    if (cep == QLatin1String("00000000"))
        return;
    // The validator returns its complaint as text, so an empty result means the CEP is valid.
    if (!fiscal::ValidarDocumento(fiscal::TZUDaValTipoDocto::docCEP, cep).isEmpty()) {
        alerta(dialogs(), QStringLiteral("Campo CEP inválido"));
        medtCep->setFocus();
        return;
    }
    const auto achado = shell::enderecoDoCep(context().dmgeral.UniConnection1, cep);
    if (!achado)
        return;
    // The customer's columns are shorter than the table's.
    edtEndereco->setText(achado->endereco.left(40));
    edtBairro->setText(achado->bairro.left(30));
    edtCidade->setText(achado->cidade.left(30));
    // A state missing from the list leaves the present choice alone.
    const int uf = cbbUF->findText(achado->uf);
    if (uf >= 0)
        cbbUF->setCurrentIndex(uf);
    // Runs after city and state were set, since it searches by what the form now shows.
    // consultaMunicipio may give an empty function when the context cannot open windows.
    shell::busca_codigo_ibge(context().dmgeral, cbbUF->currentText(), edtCidade->text(), m_codigoIbge,
                             consultaMunicipio(context()));
}

void TfrmCad_Rapido_Clientes::medtTelefoneExit()
{
    if (medtTelefone->value().trimmed().isEmpty())
        medtTelefone->setValue(kSemDocumento);
}

bool TfrmCad_Rapido_Clientes::FormKeyPress(QKeyEvent& event)
{
    if (event.key() != Qt::Key_Escape)
        return false;
    close();
    return true;
}

void TfrmCad_Rapido_Clientes::btnFecharClick()
{
    close();
}

// Looks for the document in both the CPF and the CNPJ column, whatever its length, and tells the
// user which one matched. True means the save must stop.
bool TfrmCad_Rapido_Clientes::duplicado(const QString& documento)
{
    // Inactive customers count: a document is never registered twice.
    const auto procura = [this, &documento](const char* coluna) -> QString {
        // A column name cannot be a bound parameter, so it is inserted into the text; it comes
        // from the two literals below, while the typed document is bound.
        Query q(context().dmgeral.UniConnection1,
                QStringLiteral("select ativo from clientes where trim(%1) = :doc limit 1").arg(QLatin1String(coluna)));
        q.setParam(QStringLiteral("doc"), documento);
        q.open();
        // "-" marks no row found. A row with a blank ativo gives an empty string instead, which
        // differs from "-" and still counts as registered.
        return q.isEmpty() ? QStringLiteral("-") : q.field(0).asString().trimmed();
    };
    const QString cpf = procura("cpf");
    if (cpf != QLatin1String("-")) {
        alerta(dialogs(), cpf == QLatin1String("NAO") ? QStringLiteral("CPF já cadastrado, porém está nos INATIVOS")
                                                      : QStringLiteral("CPF já cadastrado"));
        return true;
    }
    const QString cnpj = procura("cgc");
    if (cnpj != QLatin1String("-")) {
        alerta(dialogs(), cnpj == QLatin1String("NAO") ? QStringLiteral("CNPJ já cadastrado, porém está nos INATIVOS")
                                                       : QStringLiteral("CNPJ já cadastrado"));
        return true;
    }
    return false;
}

// The order matters: the name is checked first, then blanks are filled, and only then are
// duplicates, phone and document checked, so the checks see the values that will be saved. Each
// refusal puts the focus on its field and returns before anything is written.
void TfrmCad_Rapido_Clientes::btnSalvarClick()
{
    if (edtNome->text().trimmed().isEmpty()) {
        dialogs().showMessage(QStringLiteral("Nome é obrigatório"));
        edtNome->setFocus();
        return;
    }
    // The company's CEP may be stored with punctuation, while this field works with bare digits:
    // "12.345-678" becomes "12345678".
    if (medtCep->value().trimmed().isEmpty())
        medtCep->setValue(empresa("CEP").remove(QLatin1Char('-')).remove(QLatin1Char('.')));
    if (edtEndereco->text().trimmed().isEmpty())
        edtEndereco->setText(empresa("ENDERECO"));
    // Number and complement are taken together, so that the company's number is not paired with
    // another address's complement.
    if (edtNumero->text().trimmed().isEmpty()) {
        edtNumero->setText(empresa("NUMERO"));
        edtComplemento->setText(empresa("COMPLEMENTO"));
    }
    if (edtBairro->text().trimmed().isEmpty())
        edtBairro->setText(empresa("BAIRRO"));
    if (edtCidade->text().trimmed().isEmpty())
        edtCidade->setText(empresa("CIDADE"));
    if (cbbUF->currentText().isEmpty()) {
        const int uf = cbbUF->findText(empresa("UF"));
        cbbUF->setCurrentIndex(uf < 0 ? 0 : uf);
    }
    if (edtCpf_Cnpj->text().trimmed().isEmpty())
        edtCpf_Cnpj->setText(kSemDocumento);
    // Read after the default above, so it is not empty here: a blank field has become eleven
    // zeros.
    const QString documento = edtCpf_Cnpj->text().trimmed();

    // Only a document of zeros means "none": a real CNPJ may well begin with zeros.
    if (!documentoAusente(documento) && duplicado(documento)) {
        edtCpf_Cnpj->setFocus();
        return;
    }

    // Repeats the default of medtTelefoneExit, which has not run if the focus never left the phone
    // field.
    if (medtTelefone->value().trimmed().isEmpty())
        medtTelefone->setValue(kSemDocumento);
    // The value counts digits without the mask: seven are refused, eight pass, and so do the
    // eleven zeros of the default.
    if (medtTelefone->value().trimmed().length() < 8) {
        dialogs().showMessage(QStringLiteral("Telefone inválido"));
        medtTelefone->setFocus();
        return;
    }

    // The length picks the validator: eleven characters go to the CPF check and any other length
    // to the CNPJ check, so a nine-digit entry is refused as a CNPJ. All zeros in either length
    // skip validation.
    if (documento.length() == 11) {
        if (documento != kSemDocumento && !fiscal::ValidarCPF(documento).isEmpty()) {
            alerta(dialogs(), QStringLiteral("Número do CPF inválido"));
            edtCpf_Cnpj->setFocus();
            return;
        }
    } else if (documento != QLatin1String("00000000000000") && !fiscal::ValidarCNPJ(documento).isEmpty()) {
        alerta(dialogs(), QStringLiteral("Número do CNPJ inválido"));
        edtCpf_Cnpj->setFocus();
        return;
    }

    // If the insert throws, the success message and the close are skipped, and the form stays open
    // with its data.
    grava(documento);
    dialogs().showMessage(QStringLiteral("Cliente Cadastrado com Sucesso!"));
    close();
}

// Expects input already checked by btnSalvarClick. It applies last-resort texts for what even the
// company record left blank, inserts the customer and publishes the new id.
void TfrmCad_Rapido_Clientes::grava(const QString& documento)
{
    auto& dm = context().dmgeral;
    const auto ouPadrao = [](const QString& valor, const QString& padrao) {
        return valor.trimmed().isEmpty() ? padrao : valor.trimmed();
    };
    // Reached with a blank combo when the company's state is empty or not in the list.
    const QString uf = ouPadrao(cbbUF->currentText(), QStringLiteral("RS"));
    const QString cep = ouPadrao(medtCep->value(), QStringLiteral("00000000"));
    const QString endereco = ouPadrao(edtEndereco->text(), QStringLiteral("SEM ENDEREÇO"));
    const QString numero = ouPadrao(edtNumero->text(), QStringLiteral("000"));
    // With no code found for the address, the customer gets the company's own municipality code.
    const QString ibge = m_codigoIbge.isEmpty() ? empresa("ID_MUNICIPIO_IBGE") : m_codigoIbge;

    ClienteRapido c;
    c.data = agora().date();
    c.nome = edtNome->text().trimmed().toUpper();
    c.uf = uf;
    c.telefone = medtTelefone->value().trimmed();
    c.cep = cep;
    c.endereco = endereco;
    c.numero = numero;
    c.bairro = edtBairro->text().trimmed();
    c.cidade = edtCidade->text().trimmed();
    c.complemento = edtComplemento->text().trimmed();
    c.email = edtEmail->text().trimmed();
    c.observacao = mmoObservacao->toPlainText();
    c.codigoIbge = ibge;
    c.documento = documento;
    const QVariant id = insereClienteRapido(dm.UniConnection1, c);

    // Set as soon as the insert returns, so the id is kept even if refreshing the scratch query
    // below fails.
    m_idNovo = id;
    // Older callers find the new customer as the current row of the scratch query.
    auto& scratch = context().extra.qryConsultas;
    // The query is shared, so whatever result it held is lost here. It is closed before its SQL is
    // replaced and stays open afterwards for the caller to read.
    scratch.close();
    scratch.setSql(QStringLiteral("select * from clientes where id_cliente = :id"));
    scratch.setParam(QStringLiteral("id"), id);
    scratch.open();
}

} // namespace kiv::registers::consultas::ui
