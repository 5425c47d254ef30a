// The customer register's controls, built in code page by page.
#include "registers/clientes/DadosClientes.h"
#include "registers/clientes/ui/TfrmCad_Clientes.h"

#include "platform/ui/ColorText.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DbMemo.h"
#include "platform/ui/DbRadioGroup.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "platform/ui/TypedWindow.h"
#include "platform/ui/UnhandledError.h"
#include "registers/ui/GradeRotulada.h"
#include "registers/consultas/ui/TfrmConsulta_Vendedores.h"
#include "shell/Cep.h"
#include "shell/Tdmgeral.h"
#include "shell/rotinas/uFuncoes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kiv::registers::clientes::ui {

using namespace platform::ui;

namespace {

// These texts are data as well as captions: the code compares ativo with exactly SIM, so the
// spelling, with NAO unaccented, must stay as it is.
const QStringList kSimNao = {QStringLiteral("SIM"), QStringLiteral("NAO")};

// NoFocus keeps these buttons out of the Tab order. It also means that a click doesn't take the
// focus from the editor being filled, so that editor's exit handler doesn't run because of the
// click.
QToolButton* reticencias(QWidget* parent, const char* name)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QStringLiteral("..."));
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedWidth(26);
    return b;
}

// With TabFocus the button is reached by the keyboard, but a mouse click leaves the focus where it
// was, so clicking doesn't fire the exit handler of the current editor.
QPushButton* botao(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFocusPolicy(Qt::TabFocus);
    b->setMinimumWidth(92);
    return b;
}

// A row of buttons at the left, added below what `v` already holds.
void linhaBotoes(QVBoxLayout* v, std::initializer_list<QPushButton*> lista)
{
    // The layout is created without a parent and passes to v at the end. The buttons already
    // belong to their page, so the layout merely places them, and the stretch keeps them at the
    // left.
    auto* linha = new QHBoxLayout;
    for (QPushButton* b : lista)
        linha->addWidget(b);
    linha->addStretch(1);
    v->addLayout(linha);
}

// The grid shows what ds points at, with the columns in the order of the list; a caller that needs
// other columns changes the list it passes.
DbGrid* grade(QWidget* parent, const char* name, DataSource* ds, const QList<DbGrid::Column>& colunas)
{
    auto* g = new DbGrid(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setDataSource(ds);
    g->setColumns(colunas);
    return g;
}

// An amount typed with a decimal comma: the keys 0-9 and comma; other characters are swallowed,
// editing keys pass.
void valorComVirgula(QWidget* w)
{
    // Returning true swallows the key. "5" and "," give false and reach the editor, while "." and
    // "a" give true and are dropped.
    onKeyDown(w, [](QKeyEvent& e) {
        const QString t = e.text();
        // Backspace, Ctrl combinations and arrows carry no text or one unprintable character, so
        // they leave here untouched and editing still works.
        if (t.size() != 1 || !t[0].isPrint())
            return false;
        const QChar c = t[0];
        return !((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(','));
    });
}

// Clicking `b` runs the register's `handler`; what it throws is shown, not passed on.
void liga(TfrmCad_Clientes* janela, QAbstractButton* b, void (TfrmCad_Clientes::*handler)())
{
    // The window is the connection's context object, so the connection ends with it and the
    // handler can't run on a destroyed register. The lambda copies the member pointer and so
    // doesn't depend on this function's parameters.
    QObject::connect(b, &QAbstractButton::clicked, janela,
                     [janela, handler] { guarded(janela, [&] { (janela->*handler)(); }); });
}

// The editors bound to one data source's fields; each is filed under "<prefixo><field>" in lower
// case, the names the save chain's warnings point at.
class Campos {
public:
    // A builder creates this as a short-lived local. It keeps a reference to the window's editor
    // table and plain pointers, and the widgets it makes don't refer back to it, so it may go out
    // of scope as soon as the page is built.
    Campos(QHash<QString, QWidget*>& editores, QObject* dono, DataSource* fonte, QString prefixo)
        : m_editores(editores), m_dono(dono), m_fonte(fonte), m_prefixo(std::move(prefixo))
    {
    }

    // Makes, binds and files one editor. Typed text is turned to upper case unless the caller asks
    // for another case, as the login does, and digits limits the input to figures. The object name
    // and the column are independent of each other, and it is the column that forms the key in
    // m_editores.
    DbEdit* edit(QWidget* parent, const char* name, const char* field, bool digits = false,
                 CharCase charCase = CharCase::Upper) const
    {
        auto* e = new DbEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        e->setDataSource(m_fonte);
        e->setDataField(QString::fromLatin1(field));
        e->setCharCase(charCase);
        e->setDigitsOnly(digits);
        guarda(field, e);
        return e;
    }
    // An editor named after its column ("dbedt<field>").
    DbEdit* campo(QWidget* parent, const QByteArray& field, bool digits = false) const
    {
        // For "CEP_EMPRESA" the object is named "dbedtCEP_EMPRESA" and, under the prefix
        // "credito.", the key becomes "credito.cep_empresa". The joined name is a temporary that
        // lives until the call ends, which is enough because edit copies it into a QString.
        return edit(parent, QByteArray("dbedt" + field).constData(), field.constData(), digits);
    }
    DbComboBox* combo(QWidget* parent, const char* name, const char* field, const QStringList& items) const
    {
        auto* c = new DbComboBox(parent);
        c->setObjectName(QString::fromLatin1(name));
        // The items go in before the binding, so the list is complete by the time a field's value
        // is shown.
        c->addItems(items);
        c->setDataSource(m_fonte);
        c->setDataField(QString::fromLatin1(field));
        guarda(field, c);
        return c;
    }
    // A drop-down of `lista` keyed by `chave` showing `mostra`; bound to `field` when there is one.
    DbLookupComboBox* lookup(QWidget* parent, const char* name, const char* field, platform::db::Dataset& lista,
                             const char* chave = "codigo", const char* mostra = "descricao") const
    {
        auto* l = new DbLookupComboBox(parent);
        l->setObjectName(QString::fromLatin1(name));
        // Every look-up gets a list source of its own, with the window as its parent, while the
        // dataset behind it may serve several boxes. Moving such a dataset's current row is
        // therefore seen outside this box too.
        auto* src = new DataSource(m_dono);
        src->setDataset(&lista);
        l->setListSource(src);
        l->setKeyField(QString::fromLatin1(chave));
        l->setListField(QString::fromLatin1(mostra));
        // Without a field the box is a free chooser: it writes to no row and isn't filed in
        // m_editores, so it can't be found by name later. The payment condition on the credit page
        // is built this way.
        if (field) {
            l->setDataSource(m_fonte);
            l->setDataField(QString::fromLatin1(field));
            guarda(field, l);
        }
        return l;
    }

private:
    // The lower-casing lets the builders write column names in either case while look-ups use one
    // form. The hash keeps one widget per key, so a second editor for the same field of the same
    // source would replace the first.
    void guarda(const char* field, QWidget* w) const
    {
        m_editores.insert(m_prefixo + QString::fromLatin1(field).toLower(), w);
    }

    // This is the window's own table and not a copy, so what is filed here can be found through
    // editor() once the builder has returned.
    QHash<QString, QWidget*>& m_editores;
    QObject* m_dono;
    DataSource* m_fonte;
    QString m_prefixo;
};

// The employer rows of the customer and of the spouse: the same editors over each one's columns,
// "EMPRESA" and "DATA_ADMISSAO" with `proprio`, the address with `sufixo`.
struct Empregador {
    // These three are handed back because ligaCredito gives them handlers of their own. The other
    // editors of the block are reached by their key in m_editores.
    DbEdit* empresa = nullptr;
    DbEdit* cep = nullptr;
    QToolButton* botaoCep = nullptr;
};

// The customer passes an empty proprio and the sufixo "_EMPRESA", which gives EMPRESA,
// DATA_ADMISSAO and CEP_EMPRESA. The spouse passes "_CONJUGE" for both, which gives
// EMPRESA_CONJUGE, DATA_ADMISSAO_CONJUGE and CEP_CONJUGE. The block fills rows 0 to 2 of g, so the
// caller goes on at row 3.
Empregador empregador(const Campos& credito, registers::ui::GradeRotulada& g, QWidget* box, const QString& rotulo, const QByteArray& proprio,
                      const QByteArray& sufixo, const char* botaoCep)
{
    Empregador r;
    r.empresa = credito.campo(box, "EMPRESA" + proprio);
    g.add(0, 0, 6, rotulo, r.empresa);
    g.add(0, 6, 2, QStringLiteral("Dt Admissão"), credito.campo(box, "DATA_ADMISSAO" + proprio, true));
    r.cep = credito.campo(box, "CEP" + sufixo, true);
    r.botaoCep = reticencias(box, botaoCep);
    g.add(0, 8, 3, QStringLiteral("Cep"), r.cep, r.botaoCep);
    g.add(1, 0, 5, QStringLiteral("Endereço"), credito.campo(box, "ENDERECO" + sufixo));
    g.add(1, 5, 1, QStringLiteral("Nº"), credito.campo(box, "NUMERO" + sufixo));
    g.add(1, 6, 2, QStringLiteral("Compl."), credito.campo(box, "COMPLEMENTO" + sufixo));
    g.add(1, 8, 4, QStringLiteral("Bairro"), credito.campo(box, "BAIRRO" + sufixo));
    g.add(2, 0, 4, QStringLiteral("Cidade"), credito.campo(box, "CIDADE" + sufixo));
    g.add(2, 4, 1, QStringLiteral("UF"),
          credito.combo(box, QByteArray("dbcbbUF" + sufixo).constData(), QByteArray("UF" + sufixo).constData(),
                        ufs()));
    g.add(2, 5, 3, QStringLiteral("Telefone"), credito.campo(box, "TELEFONE" + sufixo));
    g.add(2, 8, 2, QStringLiteral("Ramal"), credito.campo(box, "RAMAL" + sufixo));
    return r;
}

} // namespace

// Puts the customer's controls into the frame the window already has: tsDetalhe, pgcOpcoes,
// grpPesquisa and the data sources must exist before this runs. The tool bar and the attachment
// buttons are made here but get their handlers in buildSatelites, so that call has to stay after
// them.
void TfrmCad_Clientes::buildCliente()
{
    setObjectName(QStringLiteral("frmCad_Clientes"));
    setWindowTitle(QStringLiteral("Cadastro de Clientes"));
    // The inherited rules name the window by its former object name. Since the name has just
    // changed, the selector has to be replaced too, or those rules would no longer match this
    // window.
    setStyleSheet(styleSheet().replace(QStringLiteral("#frmCad_Modelo"), QStringLiteral("#frmCad_Clientes"))
                  + QStringLiteral("#pnlBarra { background: #eef1f5; border-bottom: 1px solid #d5dbe3; }"
                                   "#pnlBarra QToolButton { padding: 4px 12px; border: 1px solid transparent;"
                                   "  border-radius: 4px; }"
                                   "#pnlBarra QToolButton:hover { background: #ffffff; border-color: #c8d1dc; }"
                                   "QGroupBox { font-weight: bold; color: #3e4c59; border: 1px solid #d5dbe3;"
                                   "  border-radius: 4px; margin-top: 10px; padding-top: 6px; }"
                                   "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }"
                                   "QGroupBox QLabel { font-weight: normal; }"
                                   "QLabel { color: #3e4c59; }"
                                   "QLineEdit:disabled, QComboBox:disabled { background: #f0f2f5; color: #52606d; }"));

    // Tool bar above the pages.
    pnlBarra = new QWidget(this);
    pnlBarra->setObjectName(QStringLiteral("pnlBarra"));
    // Lets the plain widget paint the background that the style sheet gives to pnlBarra.
    pnlBarra->setAttribute(Qt::WA_StyledBackground);
    auto* barra = new QHBoxLayout(pnlBarra);
    barra->setContentsMargins(8, 4, 8, 4);
    // The button is passed as a reference to the member pointer, so the member is set here and
    // buildSatelites can connect it afterwards.
    auto ferramenta = [&](QToolButton*& b, const char* name, const QString& caption) {
        b = new QToolButton(pnlBarra);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setFocusPolicy(Qt::TabFocus);
        barra->addWidget(b);
    };
    ferramenta(btn14, "btn14", QStringLiteral("Financeiro"));
    ferramenta(btn15, "btn15", QStringLiteral("Limite Cr."));
    ferramenta(btn16, "btn16", QStringLiteral("Ult Pedido"));
    ferramenta(btn10, "btn10", QStringLiteral("Histórico"));
    ferramenta(btn17, "btn17", QStringLiteral("Varnel"));
    ferramenta(btnAjudaBarra, "btnAjudaBarra", QStringLiteral("Ajuda"));
    barra->addStretch(1);
    chk1 = new QCheckBox(QStringLiteral("Mostrar Inativos"), pnlBarra);
    chk1->setObjectName(QStringLiteral("chk1"));
    chk1->setFocusPolicy(Qt::TabFocus);
    barra->addWidget(chk1);
    // The bar goes above everything the window's layout already holds. Index 0 matters: appending
    // it would put it below the pages.
    if (auto* top = qobject_cast<QVBoxLayout*>(layout()))
        top->insertWidget(0, pnlBarra);

    // "Ficha": its inner tabs.
    auto* ficha = new QVBoxLayout(tsDetalhe);
    ficha->setContentsMargins(4, 4, 4, 4);
    pgcFicha = new QTabWidget(tsDetalhe);
    pgcFicha->setObjectName(QStringLiteral("pgcFicha"));
    pgcFicha->setFocusPolicy(Qt::TabFocus);
    ficha->addWidget(pgcFicha);
    // The tab pages are created without a parent; addTab hands them to the tab widget, which owns
    // them from then on.
    tsIdentificacao = new QWidget;
    tsIdentificacao->setObjectName(QStringLiteral("tsIdentificacao"));
    tsObservacao = new QWidget;
    tsObservacao->setObjectName(QStringLiteral("tsObservacao"));
    tsLoja = new QWidget;
    tsLoja->setObjectName(QStringLiteral("tsLoja"));
    tsAnexo = new QWidget;
    tsAnexo->setObjectName(QStringLiteral("tsAnexo"));
    pgcFicha->addTab(tsIdentificacao, QStringLiteral("Identificação"));
    pgcFicha->addTab(tsObservacao, QStringLiteral("Observação"));
    pgcFicha->addTab(tsLoja, QStringLiteral("Loja Virtual"));
    pgcFicha->addTab(tsAnexo, QStringLiteral("Anexo"));
    buildIdentificacao(tsIdentificacao);

    auto* obs = new QVBoxLayout(tsObservacao);
    dbmmoOBSERVACAO = new DbMemo(tsObservacao);
    dbmmoOBSERVACAO->setObjectName(QStringLiteral("dbmmoOBSERVACAO"));
    dbmmoOBSERVACAO->setDataSource(dsTabela);
    dbmmoOBSERVACAO->setDataField(QStringLiteral("observacao"));
    // The memo isn't made through Campos, so its key is written out by hand. It has to follow the
    // same pattern, the prefix and the column in lower case, or a warning for this field couldn't
    // find it.
    m_editores.insert(QStringLiteral("clientes.observacao"), dbmmoOBSERVACAO);
    obs->addWidget(dbmmoOBSERVACAO);
    // Enter makes new lines in the memo instead of moving on.
    onEnter(dbmmoOBSERVACAO, [this] { setEnterAsTab(false); });
    // Without this the window would keep Enter as a plain key after the memo was visited, and the
    // other fields would no longer move on with it.
    onExit(dbmmoOBSERVACAO, [this] { setEnterAsTab(true); });

    const Campos cliente(m_editores, this, dsTabela, QStringLiteral("clientes."));
    registers::ui::GradeRotulada loja(tsLoja);
    // The login keeps the letters as typed; the default of Campos would turn them to upper case.
    loja.add(0, 0, 4, QStringLiteral("Digite seu login:"),
             cliente.edit(tsLoja, "dbedtLOGIN", "login", false, CharCase::Normal));
    // The password box is bound to no column, so what is typed here doesn't reach the customer's
    // row by itself, and a stored value isn't loaded into it either.
    edtSENHA = new Edit(tsLoja);
    edtSENHA->setObjectName(QStringLiteral("edtSENHA"));
    edtSENHA->setEchoMode(QLineEdit::Password);
    loja.add(1, 0, 4, QStringLiteral("Digite sua senha:"), edtSENHA);
    loja.add(2, 0, 2, QStringLiteral("Site"), cliente.combo(tsLoja, "dbcbbSITE", "site", kSimNao));
    // Made by hand and set read-only, so it shows the column of the current customer but can't be
    // typed in and has no entry in m_editores.
    auto* atualizado = new DbEdit(tsLoja);
    atualizado->setObjectName(QStringLiteral("dbedtATUALIZADO_SITE"));
    atualizado->setDataSource(dsTabela);
    atualizado->setDataField(QStringLiteral("atualizado_site"));
    atualizado->setReadOnly(true);
    loja.add(2, 2, 2, QStringLiteral("atualizado no site"), atualizado);
    loja.stretch(3);

    auto* anexo = new QVBoxLayout(tsAnexo);
    SpeedButton5 = botao(tsAnexo, "SpeedButton5", QStringLiteral("N&ovo"));
    SpeedButton4 = botao(tsAnexo, "SpeedButton4", QStringLiteral("Visualizar"));
    SpeedButton2 = botao(tsAnexo, "SpeedButton2", QStringLiteral("Exc&luir"));
    linhaBotoes(anexo, {SpeedButton5, SpeedButton4, SpeedButton2});
    dbgrdAnexo = grade(tsAnexo, "dbgrdAnexo", dsAnexo,
                       {{QStringLiteral("data"), QStringLiteral("data"), 110},
                        {QStringLiteral("nome"), QStringLiteral("nome"), 400}});
    anexo->addWidget(dbgrdAnexo, 1);

    // This comes after the tool bar and the attachment page because it connects their buttons as
    // well as its own.
    buildSatelites();
    buildGrade();
}

// Lays out the main tab on a grid of 12 columns, where add takes the row, the first column, the
// width and the caption. Row 0 shows the sum: widths 1, 2, 6 and 3 start at columns 0, 1, 3 and 9
// and fill 12. A field that is widened has to take its columns from a neighbour. The handlers are
// connected at the end, when the editors they use exist.
void TfrmCad_Clientes::buildIdentificacao(QWidget* page)
{
    registers::ui::GradeRotulada g(page);
    const Campos cliente(m_editores, this, dsTabela, QStringLiteral("clientes."));
    auto& dm = context().dmgeral;

    auto* codigo = cliente.edit(page, "dbedtCODIGO", "id_cliente");
    // The code is shown but can't be typed over; it is the id that ties the satellite rows to the
    // customer.
    codigo->setReadOnly(true);
    g.add(0, 0, 1, QStringLiteral("Código"), codigo);
    dbcbbTipo_Cliente =
        cliente.combo(page, "dbcbbTipo_Cliente", "tipo_cliente", {QStringLiteral("FISICA"), QStringLiteral("JURIDICA")});
    setTag(dbcbbTipo_Cliente, 1);
    g.add(0, 1, 2, QStringLiteral("Tipo Cliente"), dbcbbTipo_Cliente);
    dbedtNOME = cliente.edit(page, "dbedtNOME", "nome");
    dbedtNOME->setMaxLength(65);
    setTag(dbedtNOME, 1);
    // The caption's label is kept as a member, as lblData is further down, so that code outside
    // this method can reach it.
    lblNome = g.add(0, 3, 6, QStringLiteral("Nome/ Razão Social"), dbedtNOME);
    auto* fantasia = cliente.edit(page, "dbedtFANTASIA", "fantasia");
    fantasia->setMaxLength(20);
    g.add(0, 9, 3, QStringLiteral("Fantasia"), fantasia);

    dbedtCEP = cliente.edit(page, "dbedtCEP", "cep", true);
    setTag(dbedtCEP, 1);
    // The look-up button shares the editor's cell, so the two columns of this field hold both.
    btnCepIndetificacao = reticencias(page, "btnCepIndetificacao");
    g.add(1, 0, 2, QStringLiteral("Cep"), dbedtCEP, btnCepIndetificacao);
    auto* endereco = cliente.edit(page, "dbedtENDERECO", "endereco");
    endereco->setMaxLength(40);
    setTag(endereco, 1);
    g.add(1, 2, 5, QStringLiteral("Endereço"), endereco);
    auto* numero = cliente.edit(page, "dbedtNUMERO", "numero", true);
    numero->setMaxLength(6);
    setTag(numero, 1);
    g.add(1, 7, 1, QStringLiteral("Nº"), numero);
    auto* complemento = cliente.edit(page, "dbedtCOMPLEMENTO", "complemento");
    complemento->setMaxLength(10);
    g.add(1, 8, 2, QStringLiteral("Complemento"), complemento);
    auto* mala = cliente.combo(page, "dbcbbMala_Direta", "mala_direta", kSimNao);
    g.add(1, 10, 2, QStringLiteral("Newsletter"), mala);

    auto* bairro = cliente.edit(page, "dbedtBAIRRO", "bairro");
    bairro->setMaxLength(30);
    setTag(bairro, 1);
    g.add(2, 0, 3, QStringLiteral("Bairro"), bairro);
    auto* cidade = cliente.edit(page, "dbedtCIDADE", "cidade");
    cidade->setMaxLength(30);
    setTag(cidade, 1);
    g.add(2, 3, 3, QStringLiteral("Cidade"), cidade);
    auto* uf = cliente.combo(page, "dbcbbUF", "uf", ufs());
    setTag(uf, 1);
    g.add(2, 6, 1, QStringLiteral("UF"), uf);
    auto* ibge = cliente.edit(page, "dbedtCOD_MUN_IBGE", "codigo_municipio_ibge", true);
    ibge->setMaxLength(15);
    btn1 = reticencias(page, "btn1");
    g.add(2, 7, 2, QStringLiteral("Código IBGE"), ibge, btn1);
    auto* referencia = cliente.edit(page, "dbedtREFERENCIA", "referencia");
    referencia->setMaxLength(80);
    g.add(2, 9, 3, QStringLiteral("Ponto de Referência"), referencia);

    dbedtCGC = cliente.edit(page, "dbedtCGC", "cgc", true);
    g.add(3, 0, 2, QStringLiteral("Cnpj"), dbedtCGC);
    dbcbbindicador_ie = cliente.combo(page, "dbcbbindicador_ie", "indicador_ie",
                                      {QStringLiteral("CONTRIBUINTE"), QStringLiteral("ISENTO"), kNaoContribuinte});
    g.add(3, 2, 2, QStringLiteral("Indicador IE"), dbcbbindicador_ie);
    dbedtINSCRICAO = cliente.edit(page, "dbedtINSCRICAO", "inscricao");
    dbedtINSCRICAO->setMaxLength(16);
    g.add(3, 4, 2, QStringLiteral("Insc Estadual"), dbedtINSCRICAO);
    dbedtSUFRAMA = cliente.edit(page, "dbedtSUFRAMA", "suframa");
    dbedtSUFRAMA->setMaxLength(10);
    g.add(3, 6, 2, QStringLiteral("Suframa"), dbedtSUFRAMA);
    auto* municipal = cliente.edit(page, "dbedtINSC_MUNICIPAL", "insc_municipal");
    municipal->setMaxLength(20);
    g.add(3, 8, 2, QStringLiteral("Insc Municipal"), municipal);
    auto* nascimento = cliente.edit(page, "dbedtDATA_NASCIMENTO", "data_nascimento", true);
    lblData = g.add(3, 10, 2, QStringLiteral("Dt.Nascimento"), nascimento);

    dbedtCPF = cliente.edit(page, "dbedtCPF", "cpf", true);
    g.add(4, 0, 2, QStringLiteral("Cpf"), dbedtCPF);
    dbedtIDENTIDADE = cliente.edit(page, "dbedtIDENTIDADE", "identidade");
    dbedtIDENTIDADE->setMaxLength(12);
    g.add(4, 2, 2, QStringLiteral("C.Identidade"), dbedtIDENTIDADE);
    dbedtDATA_EMISSAO = cliente.edit(page, "dbedtDATA_EMISSAO", "data_emissao", true);
    g.add(4, 4, 2, QStringLiteral("Data de Emissão"), dbedtDATA_EMISSAO);
    dbedtEMISSOR = cliente.edit(page, "dbedtEMISSOR", "emissor");
    dbedtEMISSOR->setMaxLength(6);
    g.add(4, 6, 1, QStringLiteral("Or Emissor"), dbedtEMISSOR);
    auto* cnh = cliente.edit(page, "dbedtCNH", "cnh", false, CharCase::Lower);
    cnh->setMaxLength(15);
    g.add(4, 7, 2, QStringLiteral("CNH"), cnh);
    auto* preco =
        cliente.combo(page, "dbcbbPreco_Padrao", "preco_padrao", {QStringLiteral("VAREJO"), QStringLiteral("ATACADO")});
    g.add(4, 9, 3, QStringLiteral("Preço Padrão"), preco);
    // The default price runs the same handler as the customer type, so a change to
    // dbcbbTipo_ClienteChange affects both boxes.
    preco->onChange = [this] { dbcbbTipo_ClienteChange(); };

    dbedtTELEFONE1 = cliente.edit(page, "dbedtTELEFONE1", "telefone1", true);
    g.add(5, 0, 2, QStringLiteral("Fone 1"), dbedtTELEFONE1);
    dbedtTELEFONE2 = cliente.edit(page, "dbedtTELEFONE2", "telefone2", true);
    g.add(5, 2, 2, QStringLiteral("Fone 2"), dbedtTELEFONE2);
    // The name says fax, but the editor is bound to celular and is filed as "clientes.celular"; a
    // search for a key with fax finds nothing in the customer's own fields.
    dbedtFAX = cliente.edit(page, "dbedtFAX", "celular", true);
    g.add(5, 4, 2, QStringLiteral("Fone 3"), dbedtFAX);
    // The customer's row stores the codigo of the representative, and the box shows the
    // razao_social found for it in the shared list.
    dblkcbbREPRESENTANTE = cliente.lookup(page, "dblkcbbREPRESENTANTE", "representante", dm.qryRepresentacoes, "codigo",
                                          "razao_social");
    btn3 = reticencias(page, "btn3");
    g.add(5, 6, 3, QStringLiteral("Representante"), dblkcbbREPRESENTANTE, btn3);
    dblkcbbVENDEDOR = cliente.lookup(page, "dblkcbbVENDEDOR", "vendedor", dm.qryVendedores, "codigo", "nome");
    btnVendedore = reticencias(page, "btnVendedore");
    g.add(5, 9, 3, QStringLiteral("Vendedor"), dblkcbbVENDEDOR, btnVendedore);

    auto* segmento = cliente.lookup(page, "dblkcbbSEGMENTO", "segmento", dm.qrySegmento_Mercado);
    auto* btnSegMerc = reticencias(page, "btnSegMerc");
    g.add(6, 0, 3, QStringLiteral("Seg. de Mercado"), segmento, btnSegMerc);
    auto* frete =
        cliente.combo(page, "dbcbbFRETE", "frete", {QStringLiteral("DESTINATARIO"), QStringLiteral("EMITENTE")});
    g.add(6, 3, 2, QStringLiteral("Frete Por Conta"), frete);
    auto* transportadora = cliente.lookup(page, "dblkcbbTRANSPORTADORA", "transportadora", dm.qryTransportadoras,
                                          "codigo", "razao_social");
    auto* btn4 = reticencias(page, "btn4");
    g.add(6, 5, 4, QStringLiteral("Transportadora"), transportadora, btn4);
    // This list comes from a query of the window itself and not from dmgeral. Its key is
    // id_trib_nfse, so the default key codigo has to be overridden.
    auto* tribNfse = cliente.lookup(page, "dblkcbbTRIB_NFSE", "id_trib_nfse", qryTrib_Nfse, "id_trib_nfse", "nome");
    g.add(6, 9, 3, QStringLiteral("Trib. NFSe"), tribNfse);

    auto* optante = cliente.combo(page, "dbcbbOPTANTE_SIMPLES", "optante_simples", kSimNao);
    g.add(7, 0, 2, QStringLiteral("Optante Simples"), optante);
    auto* mva = cliente.combo(page, "dbcbbMVA", "mva", kSimNao);
    g.add(7, 2, 2, QStringLiteral("Adiciona MVA"), mva);
    auto* subs = cliente.combo(page, "DBComboBox2", "subs_tributario", kSimNao);
    g.add(7, 4, 2, QStringLiteral("Substituido Tributário"), subs);
    auto* destaca = cliente.combo(page, "DBComboBox3", "dest_desc_nfe", kSimNao);
    g.add(7, 6, 2, QStringLiteral("Destaca Desconto na NFE"), destaca);
    auto* consumidor = cliente.combo(page, "dbcbbCONSUMIDOR_FINAL", "consumidor_final", kSimNao);
    g.add(7, 8, 2, QStringLiteral("Consumidor Final"), consumidor);
    auto* issqn = cliente.combo(page, "dbcbbISSQN_RETIDO", "issqn_retido", kSimNao);
    g.add(7, 10, 2, QStringLiteral("ISSQN Retido"), issqn);

    // The names differ on the two sides: the customer's id_mensagem_nfse holds the list's
    // id_msg_nfse.
    auto* msgNfse = cliente.lookup(page, "dblkcbbMSG_NFSE", "id_mensagem_nfse", dm.qryMsg_Nfse, "id_msg_nfse", "nome");
    g.add(8, 0, 5, QStringLiteral("Mensagem padrão NFSe"), msgNfse);
    dbcbbAtivo = cliente.combo(page, "dbcbbAtivo", "ativo", kSimNao);
    g.add(8, 5, 2, QStringLiteral("Ativo"), dbcbbAtivo);
    auto* cadastro = cliente.edit(page, "dbedtDATA_CADASTRO", "data_cadastro");
    cadastro->setReadOnly(true);
    g.add(8, 7, 2, QStringLiteral("Dt Cadastro"), cadastro);
    // What the customer shown still lacks to receive an NF-e, said in place rather than at the invoice.
    lblFaltasNfe = new QLabel(page);
    lblFaltasNfe->setObjectName(QStringLiteral("lblFaltasNfe"));
    lblFaltasNfe->setWordWrap(true);
    lblFaltasNfe->setStyleSheet(QStringLiteral("color: #b00020;"));
    // The message takes the whole width of row 9 and wraps, and the free height goes to row 10, so
    // a long text pushes no field aside.
    g.widget(9, 0, 1, 12, lblFaltasNfe);
    g.stretch(10);

    // Wiring of this tab.
    dbcbbTipo_Cliente->onChange = [this] { dbcbbTipo_ClienteChange(); };
    // Both Enter keys are taken, the main one and the one on the keypad. Returning true ends the
    // handling here, so the usual move to the next field doesn't happen on top of the jump to the
    // name; other keys pass.
    platform::ui::onKeyDown(dbcbbTipo_Cliente, [this](QKeyEvent& e) {
        if (e.key() != Qt::Key_Return && e.key() != Qt::Key_Enter)
            return false;
        bringToFront(dbedtNOME);
        return true;
    });
    dbcbbindicador_ie->onChange = [this] { dbcbbindicador_ieChange(); };
    // Enter on this box saves the customer instead of moving on, and returning true keeps the key
    // from being handled a second time.
    platform::ui::onKeyDown(dbcbbAtivo, [this](QKeyEvent& e) {
        if (e.key() != Qt::Key_Return && e.key() != Qt::Key_Enter)
            return false;
        btnSalvarClick();
        return true;
    });
    // The checks below run when the focus leaves an editor, not on each keystroke, so they see the
    // complete value.
    onExit(dbedtNOME, [this] { dbedtNOMEExit(); });
    onExit(dbedtCEP, [this] { dbedtCEPExit(); });
    onExit(cidade, [this] { dbedtCIDADEExit(); });
    onExit(dbedtCPF, [this] { dbedtCPFExit(); });
    onExit(dbedtCGC, [this] { dbedtCGCExit(); });
    onExit(dbedtINSCRICAO, [this] { dbedtINSCRICAOExit(); });
    // The three phone editors share one pair of handlers, so the editor concerned is passed along.
    // On leaving, the flag sets the first phone apart from the other two.
    onEnter(dbedtTELEFONE1, [this] { dbedtTelefoneEnter(dbedtTELEFONE1); });
    onEnter(dbedtTELEFONE2, [this] { dbedtTelefoneEnter(dbedtTELEFONE2); });
    onEnter(dbedtFAX, [this] { dbedtTelefoneEnter(dbedtFAX); });
    onExit(dbedtTELEFONE1, [this] { dbedtTelefoneExit(dbedtTELEFONE1, true); });
    onExit(dbedtTELEFONE2, [this] { dbedtTelefoneExit(dbedtTELEFONE2, false); });
    onExit(dbedtFAX, [this] { dbedtTelefoneExit(dbedtFAX, false); });
    // These boxes are locals and not members, so their pointers are captured by value. The
    // pointers stay good because the page owns the boxes and the handlers fire from the boxes
    // themselves.
    onExit(subs, [this, subs] { comboObrigatorioExit(subs, QStringLiteral("Campo Substituido Tributário obrigatorio")); });
    onExit(destaca, [this, destaca] { comboObrigatorioExit(destaca, QStringLiteral("Campo destaca desconto obrigatorio")); });
    onExit(mva, [this, mva] { comboObrigatorioExit(mva, QStringLiteral("Campo MVA  Obrigatorio")); });
    onExit(optante, [this, optante] { comboObrigatorioExit(optante, QStringLiteral("Campo Optante Simples obrigatorio")); });
    liga(this, btnCepIndetificacao, &TfrmCad_Clientes::btnCepIndetificacaoClick);
    liga(this, btn1, &TfrmCad_Clientes::btn1Click);
    // No text for inactive rows is passed here, so ligaRegistro neither tests ativo nor reopens
    // the lists for the market segments.
    ligaRegistro(btnSegMerc, QStringLiteral("TfrmCad_Segmento_Mercado"), dm.qrySegmento_Mercado, dsTabela,
                 QStringLiteral("segmento"));
    // The last text switches on the test of ativo and is the alert shown when the row left current
    // in the register is an inactive one.
    ligaRegistro(btn3, QStringLiteral("TfrmCad_Representacoes"), dm.qryRepresentacoes, dsTabela,
                 QStringLiteral("representante"), QStringLiteral("Este representante não está ativo"));
    ligaRegistro(btn4, QStringLiteral("TfrmCad_Transportadoras"), dm.qryTransportadoras, dsTabela,
                 QStringLiteral("transportadora"), QStringLiteral("Esta Transportadora não está ativa"));
    // The salesperson has a look-up window with a query of its own, so ligaRegistro, which reads
    // the choice from a shared list, doesn't fit. The click does nothing outside an insert or
    // edit.
    connect(btnVendedore, &QToolButton::clicked, this, [this] {
        guarded(this, [this] {
            if (!inserindoOuAlterando())
                return;
            auto* w = platform::ui::windowAs<consultas::ui::TfrmConsulta_Vendedores>(janela(QStringLiteral("TfrmConsulta_Vendedores")));
            if (!w)
                return;
            w->exec();
            // The look-up leaves its choice current in its own query.
            auto& q = w->qryConsulta_Vendedores;
            // Closing the look-up with no result, or on a row without a code, leaves the
            // customer's salesperson as it was.
            if (!q.isActive() || q.isEmpty() || q.fieldByName(QStringLiteral("codigo")).isNull())
                return;
            const QVariant escolhido = q.fieldByName(QStringLiteral("codigo")).value();
            // A query without an ativo column accepts the choice. With the column, anything but
            // SIM after trimming is refused, so an empty value counts as inactive.
            platform::db::Field* ativo = q.findField(QStringLiteral("ativo"));
            if (ativo && ativo->asString().trimmed() != u"SIM") {
                dialogs().alert(QStringLiteral("Alerta"), QStringLiteral("Este vendedor não está ativo"));
                return;
            }
            // The row needs no call to edit here, because the first test has already required the
            // customer to be in insert or edit.
            tabela()->fieldByName(QStringLiteral("vendedor")).setValue(escolhido);
        });
    });
}

// The controls of the credit pages that their wiring needs.
struct TfrmCad_Clientes::CreditoMontado {
    // The struct lives for the length of buildCredito: the tab builders fill it and ligaCredito
    // reads it. It owns nothing, the widgets belong to their pages, and a pointer whose builder
    // hasn't run yet is null.
    QToolButton* btnStatusCli = nullptr;
    QToolButton* btnLocTit = nullptr;
    QToolButton* btn11 = nullptr;
    QToolButton* btnCepEnd_Cobranca = nullptr;
    QToolButton* btnPrazoFat1 = nullptr;
    DbEdit* descProd = nullptr;
    DbEdit* descServ = nullptr;
    DbEdit* cep2 = nullptr;
    DbEdit* fax2 = nullptr;
    Empregador doCliente;
    Empregador doConjuge;
    DbEdit* salario = nullptr;
    DbEdit* nomeConjuge = nullptr;
    DbEdit* cpfConjuge = nullptr;
    DbEdit* cargoConjuge = nullptr;
    DbEdit* salarioConjuge = nullptr;
};

// Works in three steps whose order matters. The tabs come first, because the builders use them as
// parents; then each tab's controls, which fill m and m_editores; and the wiring last, because
// ligaCredito uses controls from several tabs at once.
void TfrmCad_Clientes::buildCredito(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(4, 4, 4, 4);
    pgcCredito = new QTabWidget(page);
    pgcCredito->setObjectName(QStringLiteral("pgcCredito"));
    pgcCredito->setFocusPolicy(Qt::TabFocus);
    v->addWidget(pgcCredito);
    // Takes the page as a reference to the member pointer, so the tabs stay reachable for the
    // builders and for the handlers that switch between them.
    auto tab = [&](QWidget*& w, const char* name, const QString& caption) {
        w = new QWidget;
        w->setObjectName(QString::fromLatin1(name));
        pgcCredito->addTab(w, caption);
    };
    tab(tsLiberacao, "tsLiberacao", QStringLiteral("Liberação Crédito"));
    tab(tsEmpregador, "tsEmpregador", QStringLiteral("Empregador"));
    tab(tsConjuge, "tsConjuge", QStringLiteral("Cônjuge"));
    tab(tsReferencias, "tsReferencias", QStringLiteral("Referências"));
    tab(tsAutorizados, "tsAutorizados", QStringLiteral("Autorizados"));


    CreditoMontado m;
    buildCreditoLiberacao(m);
    buildCreditoEmpregador(m);
    buildCreditoConjuge(m);
    buildCreditoReferencias();
    buildCreditoAutorizados();
    ligaCredito(m);
}

// "Liberação Crédito": credit, billing address and billing terms.
void TfrmCad_Clientes::buildCreditoLiberacao(CreditoMontado& m)
{
    // Two sources feed this tab, and the prefixes keep their keys apart. The billing cep is filed
    // as "cobranca.cep" and the customer's own as "clientes.cep"; without the prefix the later one
    // would replace the earlier in m_editores.
    const Campos valor(m_editores, this, dsValor_Credito, QStringLiteral("valor."));
    const Campos cobranca(m_editores, this, dsCobranca, QStringLiteral("cobranca."));
    auto& dm = context().dmgeral;
    // The credit and the billing address are stacked at the left and take the spare width. The
    // billing terms stand at the right with no stretch, held at a minimum width so that their grid
    // stays readable.
    auto* lib = new QHBoxLayout(tsLiberacao);
    auto* esquerda = new QVBoxLayout;
    lib->addLayout(esquerda, 1);
    auto* grpCredito = new QGroupBox(QStringLiteral("Crédito"), tsLiberacao);
    grpCredito->setObjectName(QStringLiteral("grpCredito"));
    esquerda->addWidget(grpCredito);
    registers::ui::GradeRotulada cr(grpCredito);
    // The status list comes from dados(), while the other lists of this tab come from dmgeral.
    dblkcbbSTATUS = valor.lookup(grpCredito, "dblkcbbSTATUS", "status", dados().qryStatus_Cliente);
    m.btnStatusCli = reticencias(grpCredito, "m.btnStatusCli");
    cr.add(0, 0, 6, QStringLiteral("Status do Cliente"), dblkcbbSTATUS, m.btnStatusCli);
    // A plain read-only box without a binding, so it changes just when code sets its text and
    // never follows the row by itself.
    edtVenda = new QLineEdit(grpCredito);
    edtVenda->setObjectName(QStringLiteral("edtVenda"));
    edtVenda->setReadOnly(true);
    cr.add(0, 6, 3, QStringLiteral("Permite Venda Prazo"), edtVenda);
    // The digits limit is left off because the limit may carry a decimal comma; ligaCredito adds
    // the key filter that allows figures and the comma.
    dbedtLIMITE = valor.edit(grpCredito, "dbedtLIMITE", "limite");
    cr.add(0, 9, 3, QStringLiteral("Limite de Crédito"), dbedtLIMITE);
    auto* dias = valor.edit(grpCredito, "dbedtNUM_MAX_DIAS", "num_max_dias", true);
    cr.add(1, 0, 4, QStringLiteral("LiquidaTítulos Abertos em … Dias"), dias);
    auto* localizacao = valor.lookup(grpCredito, "dblkcbbLOCALIZACAO", "localizacao", dm.qryLocalizacao_Titulos);
    m.btnLocTit = reticencias(grpCredito, "m.btnLocTit");
    cr.add(1, 4, 4, QStringLiteral("Localização de Título"), localizacao, m.btnLocTit);
    auto* operacao = valor.lookup(grpCredito, "dblkcbbOPERACAO_COBRANCA", "id_operacao_cobranca", dm.qryOperacoes_Cob);
    m.btn11 = reticencias(grpCredito, "m.btn11");
    cr.add(1, 8, 4, QStringLiteral("Operação de Cobrança"), operacao, m.btn11);
    auto* despesa = valor.combo(grpCredito, "dbcbbCOBRA_DESPESA", "cobra_despesa_bancaria", kSimNao);
    cr.add(2, 0, 3, QStringLiteral("Cobra Despesa Bancária"), despesa);
    auto* prazo = valor.edit(grpCredito, "dbedtPRAZO_INATIVIDADE", "prazo_inatividade", true);
    cr.add(2, 3, 3, QStringLiteral("Prazo para Reavaliar Cadastro … Dias"), prazo);
    // The object name speaks of a purchase value, but the column is desconto_produto, so the key
    // is "valor.desconto_produto". The service discount next to it follows the same pattern.
    m.descProd = valor.edit(grpCredito, "dbedtVALOR_COMPRA4", "desconto_produto", true);
    cr.add(2, 6, 3, QStringLiteral("Desconto Especial de Produtos"), m.descProd);
    m.descServ = valor.edit(grpCredito, "dbedtVALOR_COMPRA5", "desconto_servico", true);
    cr.add(2, 9, 3, QStringLiteral("Desconto Especial de Serviços"), m.descServ);

    auto* grpCobranca = new QGroupBox(QStringLiteral("Endereço de Cobrança"), tsLiberacao);
    grpCobranca->setObjectName(QStringLiteral("grpCobranca"));
    esquerda->addWidget(grpCobranca);
    registers::ui::GradeRotulada cb(grpCobranca);
    // The 2 in these object names tells them from the editors of the main tab. The columns have no
    // such suffix, because they belong to another dataset, the one behind dsCobranca.
    m.cep2 = cobranca.edit(grpCobranca, "dbedtCEP2", "cep", true);
    m.btnCepEnd_Cobranca = reticencias(grpCobranca, "m.btnCepEnd_Cobranca");
    cb.add(0, 0, 3, QStringLiteral("Cep"), m.cep2, m.btnCepEnd_Cobranca);
    cb.add(0, 3, 6, QStringLiteral("Endereço"), cobranca.edit(grpCobranca, "dbedtENDERECO2", "endereco"));
    cb.add(0, 9, 3, QStringLiteral("Nº"), cobranca.edit(grpCobranca, "dbedtNUMERO2", "numero"));
    cb.add(1, 0, 3, QStringLiteral("Complemento"), cobranca.edit(grpCobranca, "dbedtCOMPLEMENTO2", "complemento"));
    cb.add(1, 3, 4, QStringLiteral("Bairro"), cobranca.edit(grpCobranca, "dbedtBAIRRO2", "bairro"));
    cb.add(1, 7, 4, QStringLiteral("Cidade"), cobranca.edit(grpCobranca, "dbedtCIDADE2", "cidade"));
    cb.add(1, 11, 1, QStringLiteral("UF"), cobranca.combo(grpCobranca, "dbcbbUF2", "uf", ufs()));
    cb.add(2, 0, 4, QStringLiteral("Fone 1"), cobranca.edit(grpCobranca, "dbedtTELEFONE12", "telefone1", true));
    cb.add(2, 4, 4, QStringLiteral("Fone 2"), cobranca.edit(grpCobranca, "dbedtTELEFONE22", "telefone2", true));
    m.fax2 = cobranca.edit(grpCobranca, "dbedtFAX2", "fax", true);
    cb.add(2, 8, 4, QStringLiteral("Fax"), m.fax2);
    esquerda->addStretch(1);

    auto* grpPrazos = new QGroupBox(QStringLiteral("Prazos de Faturamento"), tsLiberacao);
    grpPrazos->setObjectName(QStringLiteral("grpPrazos"));
    lib->addWidget(grpPrazos, 0);
    grpPrazos->setMinimumWidth(360);
    registers::ui::GradeRotulada pz(grpPrazos);
    // With no field given, choosing a condition changes no row; the box offers a value for the
    // buttons below it.
    dblkcbbCONDICAO = valor.lookup(grpPrazos, "dblkcbbCONDICAO", nullptr, dm.qryPrazo_Faturamento);
    m.btnPrazoFat1 = reticencias(grpPrazos, "m.btnPrazoFat1");
    pz.add(0, 0, 12, QStringLiteral("Condição de Pag"), dblkcbbCONDICAO, m.btnPrazoFat1);
    // The two ends of the value range aren't bound to a row. Stored ranges show in the grid below,
    // in the columns valori and valorf.
    edt1 = new Edit(grpPrazos);
    edt1->setObjectName(QStringLiteral("edt1"));
    edt3 = new Edit(grpPrazos);
    edt3->setObjectName(QStringLiteral("edt3"));
    pz.add(1, 0, 6, QStringLiteral("Valor Inicial"), edt1);
    pz.add(1, 6, 6, QStringLiteral("Valor Final"), edt3);
    // The buttons get a small widget of their own because the grid places one widget per cell
    // area, and this row is to span all 12 columns.
    auto* linha = new QWidget(grpPrazos);
    auto* lb = new QHBoxLayout(linha);
    lb->setContentsMargins(0, 4, 0, 4);
    btn18 = botao(linha, "btn18", QStringLiteral("Incluir"));
    btn19 = botao(linha, "btn19", QStringLiteral("Deletar"));
    lb->addWidget(btn18);
    lb->addWidget(btn19);
    lb->addStretch(1);
    pz.widget(2, 0, 1, 12, linha);
    dbgrdCondicao = grade(grpPrazos, "dbgrdCondicao", dsCondicao,
                          {{QStringLiteral("descricao"), QStringLiteral("Condição de Pag"), 130},
                           {QStringLiteral("valori"), QStringLiteral("Valor Inicial"), 88},
                           {QStringLiteral("valorf"), QStringLiteral("Valor Final"), 88}});
    pz.widget(3, 0, 3, 12, dbgrdCondicao);
    pz.stretch(4);

}

// Lets the shared employer block fill rows 0 to 2 and adds what the customer alone has in rows 3
// and 4, which leaves row 5 for the stretch. The handlers are set later, in ligaCredito.
void TfrmCad_Clientes::buildCreditoEmpregador(CreditoMontado& m)
{
    const Campos credito(m_editores, this, dsCredito, QStringLiteral("credito."));
    registers::ui::GradeRotulada em(tsEmpregador);
    m.doCliente =
        empregador(credito, em, tsEmpregador, QStringLiteral("Empresa"), QByteArray(), "_EMPRESA", "btnCepEmpregador");
    em.add(3, 0, 4, QStringLiteral("Cargo"), credito.edit(tsEmpregador, "dbedtCARGO_EMPRESA", "CARGO_EMPRESA"));
    em.add(3, 4, 4, QStringLiteral("Profissão"), credito.edit(tsEmpregador, "dbedtPROFISSAO_EMPRESA", "PROFISSAO_EMPRESA"));
    // Kept in m because leaving this editor has a handler of its own in ligaCredito.
    m.salario = credito.edit(tsEmpregador, "dbedtSALARIO_EMPRESA", "SALARIO_EMPRESA");
    em.add(3, 8, 2, QStringLiteral("Salário"), m.salario);
    em.add(4, 0, 3, QStringLiteral("Nº Cart Prof"), credito.edit(tsEmpregador, "dbedtCARTEIRA_EMPRESA", "CARTEIRA_EMPRESA"));
    em.add(4, 3, 2, QStringLiteral("Série"), credito.edit(tsEmpregador, "dbedtSERIE_EMPRESA", "SERIE_EMPRESA"));
    em.stretch(5);

}

// The spouse's own data take rows 0 and 1, and the employer goes into a group box with a second
// grid inside it. Rows in that inner grid count from 0 again, which is why the shared block and
// the cargo at row 3 fit as they do for the customer.
void TfrmCad_Clientes::buildCreditoConjuge(CreditoMontado& m)
{
    const Campos credito(m_editores, this, dsCredito, QStringLiteral("credito."));
    registers::ui::GradeRotulada cj(tsConjuge);
    m.nomeConjuge = credito.edit(tsConjuge, "dbedtNOME_CONJUGE", "NOME_CONJUGE");
    cj.add(0, 0, 6, QStringLiteral("Nome do Cônjuge"), m.nomeConjuge);
    cj.add(0, 6, 2, QStringLiteral("Dt Nasc."),
           credito.edit(tsConjuge, "dbedtDATA_NASCIMENTO_CONJUGE", "DATA_NASCIMENTO_CONJUGE", true));
    m.cpfConjuge = credito.edit(tsConjuge, "dbedtCPF_CONJUGE", "CPF_CONJUGE", true);
    cj.add(0, 8, 4, QStringLiteral("Cpf"), m.cpfConjuge);
    cj.add(1, 0, 3, QStringLiteral("Identidade"), credito.edit(tsConjuge, "dbedtIDENTIDADE_CONJUGE", "IDENTIDADE_CONJUGE"));
    cj.add(1, 3, 2, QStringLiteral("Org. Emissor"), credito.edit(tsConjuge, "dbedtEMISSOR_CONJUGE", "EMISSOR_CONJUGE"));
    cj.add(1, 5, 2, QStringLiteral("Dt Emissão"),
           credito.edit(tsConjuge, "dbedtDATA_EMISSAO_CONJUGE", "DATA_EMISSAO_CONJUGE", true));
    auto* grpEmpConj = new QGroupBox(QStringLiteral("Dados do Empregador do Cônjuge"), tsConjuge);
    grpEmpConj->setObjectName(QStringLiteral("grpEmpregadorConjuge"));
    // The box starts at row 2 and covers four rows, 2 to 5, so the stretch of the outer grid sits
    // at row 6.
    cj.widget(2, 0, 4, 12, grpEmpConj);
    registers::ui::GradeRotulada ec(grpEmpConj);
    m.doConjuge = empregador(credito, ec, grpEmpConj, QStringLiteral("Empresa em que Trabalha"), "_CONJUGE",
                                            "_CONJUGE", "btnCepConjuge");
    m.cargoConjuge = credito.edit(grpEmpConj, "dbedtCARGO_CONJUGE", "CARGO_CONJUGE");
    ec.add(3, 0, 4, QStringLiteral("Cargo"), m.cargoConjuge);
    m.salarioConjuge = credito.edit(grpEmpConj, "dbedtSALARIO_CONJUGE", "SALARIO_CONJUGE");
    ec.add(3, 4, 2, QStringLiteral("Salário"), m.salarioConjuge);
    cj.stretch(6);

}

// Four group boxes stand one below the other in rows 0 to 3, each with an inner grid of its own.
// The column names made here are the keys that ligaCredito looks up, so a renamed column has to be
// changed in both places.
void TfrmCad_Clientes::buildCreditoReferencias()
{
    const Campos credito(m_editores, this, dsCredito, QStringLiteral("credito."));
    registers::ui::GradeRotulada rf(tsReferencias);
    auto* grpFiliacao = new QGroupBox(QStringLiteral("Filiação"), tsReferencias);
    rf.widget(0, 0, 1, 12, grpFiliacao);
    registers::ui::GradeRotulada fl(grpFiliacao);
    fl.add(0, 0, 4, QStringLiteral("Nome do Pai"), credito.edit(grpFiliacao, "dbedtNOME_PAI", "NOME_PAI"));
    fl.add(0, 4, 4, QStringLiteral("Nome da Mãe"), credito.edit(grpFiliacao, "dbedtNOME_MAE", "NOME_MAE"));
    fl.add(0, 8, 2, QStringLiteral("Estado Civil"),
           credito.combo(grpFiliacao, "dbcbbESTADO_CIVIL", "ESTADO_CIVIL",
                         {QStringLiteral("CASADO"), QStringLiteral("DIVORCIADO"), QStringLiteral("SEPARADO"),
                          QStringLiteral("SOLTEIRO"), QStringLiteral("VIÚVO")}));
    // The group shows the long words and works with the letters M and F. The two lists are matched
    // by position, so a change in the order of one needs the same change in the other.
    auto* sexo = new DbRadioGroup(QString(), grpFiliacao);
    sexo->setObjectName(QStringLiteral("dbrgrpSEXO"));
    sexo->setItems({QStringLiteral("Masculino"), QStringLiteral("Feminino")});
    sexo->setValues({QStringLiteral("M"), QStringLiteral("F")});
    sexo->setDataSource(dsCredito);
    sexo->setDataField(QStringLiteral("SEXO"));
    // Campos makes no radio groups, so this control is filed by hand under the same kind of key as
    // the others.
    m_editores.insert(QStringLiteral("credito.sexo"), sexo);
    fl.add(0, 10, 2, QStringLiteral("Sexo"), sexo);
    // Builds one box with two numbered references. The commercial and the personal ones differ in
    // the stems of their columns and in the extra rating, which the commercial ones alone have.
    auto referencias = [&](const QString& titulo, int row, const char* sufixo, bool comercial) {
        auto* box = new QGroupBox(titulo, tsReferencias);
        rf.widget(row, 0, 1, 12, box);
        registers::ui::GradeRotulada r(box);
        // For i = 1 the commercial box binds REFERENCIA1, TELEFONE_R1, RAMAL_R1 and CONCEITO_R1,
        // and the personal box REFERENCIAP1, TELEFONEP1 and RAMALP1. The columns count from 1 and
        // the grid rows from 0, hence i - 1 for the row.
        for (int i = 1; i <= 2; ++i) {
            const QByteArray n = QByteArray::number(i);
            const QByteArray nome = QByteArray(comercial ? "REFERENCIA" : "REFERENCIAP") + n;
            const QByteArray fone = QByteArray(comercial ? "TELEFONE_R" : "TELEFONEP") + n;
            const QByteArray ramal = QByteArray(comercial ? "RAMAL_R" : "RAMALP") + n;
            r.add(i - 1, 0, 5, QStringLiteral("Referên. Nº") + QString::number(i), credito.campo(box, nome));
            r.add(i - 1, 5, 3, QStringLiteral("Telefone"), credito.campo(box, fone));
            r.add(i - 1, 8, 2, QStringLiteral("Ramal"), credito.campo(box, ramal));
            if (comercial)
                r.add(i - 1, 10, 2, QStringLiteral("Conceito"), credito.campo(box, QByteArray("CONCEITO_R") + n));
        }
        (void)sufixo;
    };
    referencias(QStringLiteral("Referencias Comerciais"), 1, "R", true);
    referencias(QStringLiteral("Referencias Pesoais"), 2, "P", false);
    auto* grpBanco = new QGroupBox(QStringLiteral("Referências Bancárias"), tsReferencias);
    rf.widget(3, 0, 1, 12, grpBanco);
    registers::ui::GradeRotulada bc(grpBanco);
    bc.add(0, 0, 1, QStringLiteral("Banco"), credito.edit(grpBanco, "dbedtBANCO", "BANCO"));
    bc.add(0, 1, 3, QStringLiteral("Nome do Banco"), credito.edit(grpBanco, "dbedtNOME_BANCO", "NOME_BANCO"));
    bc.add(0, 4, 2, QStringLiteral("Agência"), credito.edit(grpBanco, "dbedtAGENCIA", "AGENCIA"));
    bc.add(0, 6, 2, QStringLiteral("C.Corrente"), credito.edit(grpBanco, "dbedtCONTA", "CONTA"));
    bc.add(0, 8, 2, QStringLiteral("Tipo"), credito.edit(grpBanco, "dbedtTIPO_CONTA", "TIPO_CONTA"));
    bc.add(0, 10, 2, QStringLiteral("Tempo … Anos"), credito.edit(grpBanco, "dbedtTEMPO_CONTA", "TEMPO_CONTA", true));
    rf.stretch(4);

}

// The three buttons and the grid are made here, but their clicks are connected in buildSatelites,
// once buildCredito has returned.
void TfrmCad_Clientes::buildCreditoAutorizados()
{
    auto* au = new QVBoxLayout(tsAutorizados);
    btn8 = botao(tsAutorizados, "btn8", QStringLiteral("N&ovo"));
    btn7 = botao(tsAutorizados, "btn7", QStringLiteral("Mo&dificar"));
    btn9 = botao(tsAutorizados, "btn9", QStringLiteral("Exc&luir"));
    linhaBotoes(au, {btn8, btn7, btn9});
    dbgrd4 = grade(tsAutorizados, "dbgrd4", dsAutorizados,
                   {{QStringLiteral("nome"), QStringLiteral("Nome"), 360},
                    {QStringLiteral("rg"), QStringLiteral("Rg"), 120},
                    {QStringLiteral("cpf"), QStringLiteral("Cpf"), 140}});
    au->addWidget(dbgrd4, 1);

}

// Connects the credit tabs after all of them are built. Controls come from three places: members,
// the struct m, and m_editores by key. A key must match what the builders filed, prefix and lower
// case included.
void TfrmCad_Clientes::ligaCredito(const CreditoMontado& m)
{
    auto& dm = context().dmgeral;
    // The pointers are copied into locals because the lambdas outlive m, which is gone when
    // buildCredito returns; capturing m itself by reference would leave them dangling.
    DbEdit* descProd = m.descProd;
    DbEdit* descServ = m.descServ;
    DbEdit* salario = m.salario;
    DbEdit* cargoConjuge = m.cargoConjuge;
    DbEdit* salarioConjuge = m.salarioConjuge;
    // These are the amounts that may carry a comma. The limit is bound to a column and the two
    // range ends aren't, but the filter works on the keys and treats them alike.
    for (QWidget* w : std::initializer_list<QWidget*>{dbedtLIMITE, edt1, edt3})
        valorComVirgula(w);
    dblkcbbSTATUS->onChange = [this] { dblkcbbSTATUSClick(); };
    onExit(dbedtLIMITE, [this] { dbedtLIMITEExit(); });
    // One handler serves both discounts, so each lambda tells it which editor was left.
    onExit(descProd, [this, descProd] { dbedtDescontoExit(descProd); });
    onExit(descServ, [this, descServ] { dbedtDescontoExit(descServ); });
    liga(this, btn18, &TfrmCad_Clientes::btn18Click);
    liga(this, btn19, &TfrmCad_Clientes::btn19Click);
    onExit(m.cep2, [this] { dbedtCEP2Exit(); });
    // Leaving the fax, the last field of the billing address, saves the record without a click on
    // the save button.
    onExit(m.fax2, [this] { btnSalvarClick(); });
    onExit(m.doCliente.empresa, [this] { dbedtEMPRESAExit(); });
    onExit(m.doCliente.cep, [this] { dbedtCEP_EMPRESAExit(); });
    onExit(salario, [this, salario] {
        dbedtObrigatorioExit(salario);
        pgcCredito->setCurrentWidget(tsConjuge);
    });
    onExit(m.nomeConjuge, [this] { dbedtNOME_CONJUGEExit(); });
    onExit(m.cpfConjuge, [this] { dbedtCPF_CONJUGEExit(); });
    onExit(m.doConjuge.empresa, [this] { dbedtEMPRESA_CONJUGEExit(); });
    onExit(m.doConjuge.cep, [this] { dbedtCEP_CONJUGEExit(); });
    // An empty position brings the focus back and returns before the tab is changed, because
    // moving to the references would hide the field that still has to be filled.
    onExit(cargoConjuge, [this, cargoConjuge] {
        if (vazio(cargoConjuge->text())) {
            dialogs().alert(QStringLiteral("Alerta"), QStringLiteral("O preenchimento deste campo é obrigatório"));
            cargoConjuge->setFocus();
            return;
        }
        pgcCredito->setCurrentWidget(tsReferencias);
    });
    // The salary is checked like the position but changes no tab: an empty one gives the alert and
    // takes the focus back.
    onExit(salarioConjuge, [this, salarioConjuge] {
        if (vazio(salarioConjuge->text())) {
            dialogs().alert(QStringLiteral("Alerta"), QStringLiteral("O preenchimento deste campo é obrigatório"));
            salarioConjuge->setFocus();
        }
    });
    // The number i runs over four references, 1 and 2 commercial, 3 and 4 personal, and tells the
    // handler which was left. For i = 3 the name is "credito.referenciap1" and the phone
    // "credito.telefonep1", since the tables count from 0.
    for (int i = 1; i <= 4; ++i) {
        static const char* const nomes[] = {"credito.referencia1", "credito.referencia2", "credito.referenciap1",
                                            "credito.referenciap2"};
        static const char* const fones[] = {"credito.telefone_r1", "credito.telefone_r2", "credito.telefonep1",
                                            "credito.telefonep2"};
        onExit(editor(QString::fromLatin1(nomes[i - 1])), [this, i] { dbedtReferenciaExit(i); });
        // editor() gives a general widget, while the handler for mandatory fields wants a DbEdit,
        // hence the cast. The keys must go on naming editors of that type, because the cast gives
        // null for another one.
        auto* fone = dynamic_cast<DbEdit*>(editor(QString::fromLatin1(fones[i - 1])));
        onExit(fone, [this, fone] { dbedtObrigatorioExit(fone); });
    }
    // The keyboard path goes on from the second rating to the authorised persons, and from their
    // grid back to the first credit tab.
    onExit(editor(QStringLiteral("credito.conceito_r2")), [this] { pgcCredito->setCurrentWidget(tsAutorizados); });
    onExit(dbgrd4, [this] { pgcCredito->setCurrentWidget(tsLiberacao); });
    // These employer fields are all mandatory and share one handler. Each lambda takes e by value,
    // because the loop variable changes with every pass and is gone after the loop.
    for (DbEdit* e : {dynamic_cast<DbEdit*>(editor(QStringLiteral("credito.endereco_empresa"))),
                      dynamic_cast<DbEdit*>(editor(QStringLiteral("credito.numero_empresa"))),
                      dynamic_cast<DbEdit*>(editor(QStringLiteral("credito.bairro_empresa"))),
                      dynamic_cast<DbEdit*>(editor(QStringLiteral("credito.cidade_empresa"))),
                      dynamic_cast<DbEdit*>(editor(QStringLiteral("credito.cargo_empresa"))),
                      dynamic_cast<DbEdit*>(editor(QStringLiteral("credito.profissao_empresa")))})
        onExit(e, [this, e] { dbedtObrigatorioExit(e); });

    // The choice goes to the credit row behind dsValor_Credito and not to the customer's row, so
    // ligaRegistro may have to put that dataset in edit first.
    ligaRegistro(m.btnStatusCli, QStringLiteral("TfrmCad_Status_Cliente"), dados().qryStatus_Cliente, dsValor_Credito,
                 QStringLiteral("status"));
    ligaRegistro(m.btnLocTit, QStringLiteral("TfrmCad_Localizacao_Titulos"), dm.qryLocalizacao_Titulos, dsValor_Credito,
                 QStringLiteral("localizacao"));
    ligaRegistro(m.btn11, QStringLiteral("TfrmCad_Operacao_Cobranca"), dm.qryOperacoes_Cob, dsValor_Credito,
                 QStringLiteral("id_operacao_cobranca"));
    ligaRegistro(m.btnPrazoFat1, QStringLiteral("TfrmCad_Prazo_Faturamento"), dm.qryPrazo_Faturamento, dsValor_Credito,
                 QStringLiteral("condicao1"));
    // Connects a postcode button: on a click it opens the look-up and copies the address found
    // into the row behind ds. campos lists the target columns in a fixed order, postcode, street,
    // district and city, and the code reads positions 0 to 3, so the list needs at least four
    // entries.
    auto cepBotao = [this](QToolButton* b, DataSource* ds, QStringList campos) {
        // The outer lambda copies ds and the column list, because it runs long after this method
        // has returned. The inner one may use references, since guarded runs it during the click.
        connect(b, &QToolButton::clicked, this, [=, this] {
            guarded(this, [&] {
                // The tests run from left to right, so the look-up window isn't opened unless the
                // customer is in insert or edit and the service is set. A look-up that returns
                // false changes nothing.
                if (!inserindoOuAlterando() || !m_servicos.consultaCep || !m_servicos.consultaCep())
                    return;
                auto& cep = context().dmgeral.qryCep;
                if (!cep.isActive() || cep.isEmpty() || cep.fieldByName(QStringLiteral("cep")).isNull())
                    return;
                // The dataset is asked for at the click and not when the button is connected, so
                // the data source may be given its dataset later.
                platform::db::Dataset* alvo = ds->dataset();
                if (!alvo || !alvo->isActive())
                    return;
                // The billing address and the credit data are datasets apart from the customer's.
                // The customer being in edit doesn't put them in edit, and writing a field needs
                // that.
                if (!alvo->isEditing())
                    alvo->edit();
                (void)shell::copiaCepConsultado(cep, *alvo, {campos[0], campos[1], campos[2], campos[3], QString()},
                                                shell::ValorCep::ComoGuardado);
            });
        });
    };
    cepBotao(m.btnCepEnd_Cobranca, dsCobranca,
             {QStringLiteral("cep"), QStringLiteral("endereco"), QStringLiteral("bairro"), QStringLiteral("cidade")});
    // Both employer buttons write to the same credit row; the columns ending in _empresa or
    // _conjuge keep the two addresses apart.
    cepBotao(m.doCliente.botaoCep, dsCredito,
             {QStringLiteral("cep_empresa"), QStringLiteral("endereco_empresa"), QStringLiteral("bairro_empresa"),
              QStringLiteral("cidade_empresa")});
    cepBotao(m.doConjuge.botaoCep, dsCredito,
             {QStringLiteral("cep_conjuge"), QStringLiteral("endereco_conjuge"), QStringLiteral("bairro_conjuge"),
              QStringLiteral("cidade_conjuge")});
}

// Adds four pages to the window's tabs and connects the page buttons, the tool bar and the
// attachment buttons. Buttons made elsewhere have to exist by the time they are connected at the
// end: the attachment ones come from buildCliente, and btn8, btn7 and btn9 from buildCredito,
// which is called in the middle.
void TfrmCad_Clientes::buildSatelites()
{
    // The two editors are bound to the customer's own source, so they follow the current customer
    // on every page. They are read-only and stay out of m_editores, where they would replace the
    // real editors of id_cliente and nome.
    auto cabecalho = [this](QWidget* page, QVBoxLayout* v, const char* sufixo) {
        auto* linha = new QHBoxLayout;
        auto* id = new DbEdit(page);
        id->setObjectName(QStringLiteral("dbedtID_") + QString::fromLatin1(sufixo));
        id->setDataSource(dsTabela);
        id->setDataField(QStringLiteral("id_cliente"));
        id->setReadOnly(true);
        id->setMaximumWidth(90);
        auto* nome = new DbEdit(page);
        nome->setObjectName(QStringLiteral("dbedtNOME_") + QString::fromLatin1(sufixo));
        nome->setDataSource(dsTabela);
        nome->setDataField(QStringLiteral("nome"));
        nome->setReadOnly(true);
        linha->addWidget(new QLabel(QStringLiteral("Código")));
        linha->addWidget(id);
        linha->addWidget(new QLabel(QStringLiteral("Nome")));
        linha->addWidget(nome, 1);
        v->addLayout(linha);
        // The name editor is given back because leaving it is what takes the keyboard on to
        // another page.
        return nome;
    };
    // The page is inserted at a fixed position and not appended, so pages the window already has
    // after the first are pushed behind these four.
    auto pagina = [this](QWidget*& w, const char* name, const QString& caption, int index) {
        w = new QWidget;
        w->setObjectName(QString::fromLatin1(name));
        pgcOpcoes->insertTab(index, w, caption);
    };
    pagina(tsEntrega, "tsEntrega", QStringLiteral("Endereço Entrega"), 1);
    pagina(tsContatos, "tsContatos", QStringLiteral("Dados de Contato"), 2);
    pagina(tsCredito, "tsCredito", QStringLiteral("Crédito e Cobrança"), 3);
    pagina(tsCredito_Compras, "tsCredito_Compras", QStringLiteral("Crédito de Compras"), 4);
    // The window is to start on its first page, whatever page the insertions left current.
    pgcOpcoes->setCurrentIndex(0);

    // A satellite page: the customer's code and name, "Novo", "Modificar" and "Excluir" and the page's
    // grid; its name editor, for the keyboard path.
    using Botao = std::pair<QPushButton**, const char*>;
    // The buttons and the grid are members, so they come in as pointers to the member pointers and
    // are set here. Each button travels with its object name in a pair, in the order new, modify,
    // delete.
    auto satelite = [&](QWidget* page, const char* sufixo, Botao novo, Botao modifica, Botao exclui, DbGrid*& g,
                        const char* nomeGrade, DataSource* ds, const QList<DbGrid::Column>& colunas) {
        auto* v = new QVBoxLayout(page);
        QWidget* nome = cabecalho(page, v, sufixo);
        *novo.first = botao(page, novo.second, QStringLiteral("N&ovo"));
        *modifica.first = botao(page, modifica.second, QStringLiteral("Mo&dificar"));
        *exclui.first = botao(page, exclui.second, QStringLiteral("Exc&luir"));
        linhaBotoes(v, {*novo.first, *modifica.first, *exclui.first});
        g = grade(page, nomeGrade, ds, colunas);
        // The grid takes the spare height, while the header and the buttons keep their own.
        v->addWidget(g, 1);
        return nome;
    };

    // Delivery addresses: btn6 adds, btn5 modifies and btn2 deletes, so the numbers in the names
    // don't follow the order on the page.
    QWidget* nomeEntrega = satelite(tsEntrega, "ENTREGA", {&btn6, "btn6"}, {&btn5, "btn5"}, {&btn2, "btn2"},
                                    dbgrdEntrega, "dbgrdEntrega", dsEntrega,
                                    {{QStringLiteral("cep"), QStringLiteral("CEP"), 80},
                                     {QStringLiteral("endereco"), QStringLiteral("ENDEREÇO"), 220},
                                     {QStringLiteral("numero"), QStringLiteral("NÚMERO"), 60},
                                     {QStringLiteral("complemento"), QStringLiteral("COMPLEMENTO"), 90},
                                     {QStringLiteral("bairro"), QStringLiteral("BAIRRO"), 120},
                                     {QStringLiteral("cidade"), QStringLiteral("CIDADE"), 120},
                                     {QStringLiteral("uf"), QStringLiteral("UF"), 30},
                                     {QStringLiteral("referencia"), QStringLiteral("REFERÊNCIA"), 120},
                                     {QStringLiteral("telefone1"), QStringLiteral("TELEFONE1"), 90},
                                     {QStringLiteral("telefone2"), QStringLiteral("TELEFONE2"), 90},
                                     {QStringLiteral("fax"), QStringLiteral("FAX"), 90},
                                     {QStringLiteral("codigo_municipio_ibge"), QStringLiteral("COD.MUN.IBGE"), 90}});
    QWidget* nomeContatos =
        satelite(tsContatos, "CONTATOS", {&btnNovoContato, "btnNovoContato"},
                 {&btnModificarContato, "btnModificarContato"}, {&btnExcluirContato, "btnExcluirContato"},
                 dbgrdContatos, "dbgrdContatos", dsClientes_Contatos,
                 {{QStringLiteral("nome"), QStringLiteral("Nome"), 200},
                  {QStringLiteral("cargo"), QStringLiteral("Cargo"), 120},
                  {QStringLiteral("setor"), QStringLiteral("Setor"), 100},
                  {QStringLiteral("telefone"), QStringLiteral("Telefone"), 110},
                  {QStringLiteral("email"), QStringLiteral("Email"), 220},
                  {QStringLiteral("data_nascimento"), QStringLiteral("Data Nasc"), 90}});

    // The credit page isn't a list of rows, so satelite isn't used for it. It gets an inner widget
    // that buildCredito fills with tabs of its own.
    auto* cr = new QVBoxLayout(tsCredito);
    cr->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QWidget(tsCredito);
    cr->addWidget(inner, 1);
    // This has to run before the handlers below are connected, because btn8, btn7 and btn9 are
    // created inside it.
    buildCredito(inner);

    // The exclusao column is shown because excluded credits stay in the list; the reason in it
    // tells them from the others.
    QWidget* nomeCompras =
        satelite(tsCredito_Compras, "COMPRAS", {&SpeedButton3, "SpeedButton3"},
                 {&btnModificar_Credito, "btnModificar_Credito"}, {&btnExclui_Credito, "btnExclui_Credito"}, DBGrid1,
                 "DBGrid1", dsCredito_Compra,
                 {{QStringLiteral("DATA"), QStringLiteral("DATA"), 100},
                  {QStringLiteral("VALOR"), QStringLiteral("VALOR"), 100},
                  {QStringLiteral("DATA_UTILIZACAO"), QStringLiteral("Dt.UTILIZADO"), 110},
                  {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO"), 280},
                  {QStringLiteral("exclusao"), QStringLiteral("MOTIVO EXCLUSÃO"), 220}});

    // The keyboard path through the pages.
    onExit(nomeEntrega, [this] { pgcOpcoes->setCurrentWidget(tsContatos); });
    onExit(nomeCompras, [this] { pgcOpcoes->setCurrentWidget(tsContatos); });
    // Two tab widgets are moved: the outer one to the credit page and the inner one to the
    // employer tab, which is not the first of the credit tabs.
    onExit(nomeContatos, [this] {
        pgcOpcoes->setCurrentWidget(tsCredito);
        pgcCredito->setCurrentWidget(tsEmpregador);
    });

    // Every handler goes through liga, so an exception from a dataset or a window ends in a
    // message instead of leaving the event loop.
    liga(this, btn6, &TfrmCad_Clientes::btn6Click);
    liga(this, btn5, &TfrmCad_Clientes::btn5Click);
    liga(this, btn2, &TfrmCad_Clientes::btn2Click);
    liga(this, btnNovoContato, &TfrmCad_Clientes::btnNovoContatoClick);
    liga(this, btnModificarContato, &TfrmCad_Clientes::btnModificarContatoClick);
    liga(this, btnExcluirContato, &TfrmCad_Clientes::btnExcluirContatoClick);
    liga(this, btn8, &TfrmCad_Clientes::btn8Click);
    liga(this, btn7, &TfrmCad_Clientes::btn7Click);
    liga(this, btn9, &TfrmCad_Clientes::btn9Click);
    liga(this, SpeedButton3, &TfrmCad_Clientes::SpeedButton3Click);
    liga(this, btnModificar_Credito, &TfrmCad_Clientes::btnModificar_CreditoClick);
    liga(this, btnExclui_Credito, &TfrmCad_Clientes::btnExclui_CreditoClick);
    liga(this, SpeedButton5, &TfrmCad_Clientes::SpeedButton5Click);
    liga(this, SpeedButton4, &TfrmCad_Clientes::SpeedButton4Click);
    liga(this, SpeedButton2, &TfrmCad_Clientes::SpeedButton2Click);
    // A single click on the description already opens the credit, so no double-click action is
    // left on this grid.
    DBGrid1->onDblClick = nullptr;
    // Opens the clicked credit in its window when the click falls on the description; clicks on
    // the other columns just select.
    connect(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex& index) {
        guarded(this, [&] {
            const auto& cols = DBGrid1->columns();
            // The column is recognised by its field name and not by its position, so the columns
            // of this grid can be reordered without touching the test. The range check comes first
            // because the index is used on the list right after.
            if (index.column() < 0 || index.column() >= cols.size()
                || cols[index.column()].fieldName.compare(QStringLiteral("DESCRICAO"), Qt::CaseInsensitive) != 0)
                return;
            // The permission is tested after the column, so a click elsewhere in the grid doesn't
            // ask for it.
            if (!master(QStringLiteral("B0200")))
                return;
            auto& ds = dados().qryClientes_Credito_Compra;
            if (ds.isActive() && !ds.isEmpty())
                abreJanelaEdicao(QStringLiteral("TfrmCad_Clientes_Credito_Compra"), ds, false, nullptr);
        });
    });
    liga(this, btn14, &TfrmCad_Clientes::btn14Click);
    liga(this, btn15, &TfrmCad_Clientes::btn15Click);
    liga(this, btn16, &TfrmCad_Clientes::btn16Click);
    liga(this, btn10, &TfrmCad_Clientes::btn10Click);
    liga(this, btn17, &TfrmCad_Clientes::btn17Click);
    // The check box is an abstract button too, so the same connection serves it, and its handler
    // runs on clicks but not when code sets the mark.
    liga(this, chk1, &TfrmCad_Clientes::chk1Click);
}

// Completes the search page the window already has: adds the row with the filter options and
// connects dbgrdDBGrd1 to the customer query. The options are read again at each click on btn12,
// so no other state has to be kept in step.
void TfrmCad_Clientes::buildGrade()
{
    // Above the base's search box: the column and the kind of match, and "Filtrar".
    auto* linha = new QWidget(grpPesquisa);
    auto* h = new QHBoxLayout(linha);
    h->setContentsMargins(0, 0, 0, 0);
    auto* lbl = new QLabel(QStringLiteral("Coluna para pesquisa"), linha);
    lbl->setObjectName(QStringLiteral("lblColuna"));
    cbbColuna = new QComboBox(linha);
    cbbColuna->setObjectName(QStringLiteral("cbbColuna"));
    // btn12Click passes the chosen text itself to the query builder, so these entries act as keys,
    // accents included, and a changed caption has to be changed there as well.
    cbbColuna->addItems({QStringLiteral("NOME"), QStringLiteral("FANTASIA"), QStringLiteral("CNPJ"),
                         QStringLiteral("CPF"), QStringLiteral("TELEFONE"), QStringLiteral("VENDEDOR"),
                         QStringLiteral("REPRESENTANTES"), QStringLiteral("SEGMENTO"), QStringLiteral("ENDEREÇO"),
                         QStringLiteral("NÚMERO"), QStringLiteral("BAIRRO"), QStringLiteral("UF"),
                         QStringLiteral("CIDADE"), QStringLiteral("CODIGO")});
    rbInicia = new QRadioButton(QStringLiteral("Inicia"), linha);
    rbInicia->setObjectName(QStringLiteral("rbInicia"));
    rbContido = new QRadioButton(QStringLiteral("Contido"), linha);
    rbContido->setObjectName(QStringLiteral("rbContido"));
    // One of the two is checked from the start. They share a parent, so Qt keeps them exclusive,
    // and btn12Click needs to read rbInicia alone.
    rbInicia->setChecked(true);
    btn12 = botao(linha, "btn12", QStringLiteral("Filtrar"));
    h->addWidget(lbl);
    h->addWidget(cbbColuna);
    h->addSpacing(12);
    h->addWidget(rbInicia);
    h->addWidget(rbContido);
    h->addStretch(1);
    h->addWidget(btn12);
    // Placed at index 0, so the options stand above the search box that the group already
    // contains.
    if (auto* v = qobject_cast<QVBoxLayout*>(grpPesquisa->layout()))
        v->insertWidget(0, linha);

    liga(this, btn12, &TfrmCad_Clientes::btn12Click);
    // From here on the grid shows the search result and not the main dataset, which is why opening
    // a row has to locate the customer first.
    dbgrdDBGrd1->setDataSource(dsConsultaCliente);
    dbgrdDBGrd1->onDblClick = [this] { dbgrdDBGrd1DblClick(); };
    // Enter opens the current row and is consumed, so it doesn't also move the selection or the
    // focus. Other keys go on to DBGrd1KeyDown, which decides whether they are consumed.
    dbgrdDBGrd1->onKeyDown = [this](QKeyEvent& e) {
        if (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) {
            abreDaGrade();
            return true;
        }
        return DBGrd1KeyDown(e);
    };
    // Runs for each painted cell and gives the row the colour of the customer's status. A selected
    // cell keeps its highlight, and a closed query or one without cor_status leaves the painting
    // as it is.
    dbgrdDBGrd1->onDrawCell = [this](DbGrid::DrawCell& cell) {
        platform::db::Field* f = qryConsultaCliente.isActive() ? qryConsultaCliente.findField(QStringLiteral("cor_status")) : nullptr;
        if (cell.selected || !f)
            return;
        // The value is read by the row being painted and not from the current record; painting
        // must not move the query, and the current record would give the whole grid one colour.
        const std::optional<QColor> cor = colorFromText(qryConsultaCliente.valueAt(cell.row, f->index()).toString().trimmed());
        // An empty or unreadable colour text falls back to white.
        cell.option.backgroundBrush = QBrush(cor.value_or(QColor(Qt::white)));
    };
}

// Connects a look-up button to its register window. After the window closes, the row left current
// in lista is taken as the choice, and its codigo goes into campo of the dataset behind destino.
// inativo is both the switch and the alert: when it is empty, inactive rows are accepted without a
// test.
void TfrmCad_Clientes::ligaRegistro(QToolButton* b, const QString& classe, platform::db::Dataset& lista,
                                    DataSource* destino, const QString& campo, const QString& inativo)
{
    // The texts are copied into the lambda, because the arguments may be temporaries. lista is
    // held by reference and has to live as long as the button, which datasets of the data modules
    // are meant to do.
    connect(b, &QToolButton::clicked, this, [=, this, &lista] {
        guarded(this, [&] {
            // Outside an insert or edit the register isn't even opened from here, so nothing can
            // be chosen for a customer that is merely being viewed.
            if (!inserindoOuAlterando())
                return;
            QDialog* w = janela(classe);
            if (!w)
                return;
            w->exec();
            // The choice is a lambda of its own so that its early returns leave just this part;
            // the reopening of the lists below still runs after a refused or missing choice.
            auto escolhe = [&] {
                if (!lista.isActive() || lista.isEmpty() || lista.fieldByName(QStringLiteral("codigo")).isNull())
                    return;
                if (!inativo.isEmpty()) {
                    platform::db::Field* a = lista.findField(QStringLiteral("ativo"));
                    // A list without an ativo column passes. With one, the trimmed value has to be
                    // exactly SIM, so NAO, an empty value and a lower-case sim are all refused.
                    if (a && a->asString().trimmed() != u"SIM") {
                        dialogs().alert(QStringLiteral("Alerta"), inativo);
                        return;
                    }
                }
                // The target is looked up at the click, and a data source without an open dataset
                // drops the choice.
                platform::db::Dataset* alvo = destino->dataset();
                if (!alvo || !alvo->isActive())
                    return;
                // The target may be another dataset than the customer's, such as the credit one,
                // and then isn't in edit just because the customer is. Calling edit only when
                // needed leaves a row that is being inserted alone.
                if (!alvo->isEditing())
                    alvo->edit();
                alvo->fieldByName(campo).setValue(lista.fieldByName(QStringLiteral("codigo")).value());
            };
            escolhe();
            // The register may have shown inactive rows: the box offers the active ones only.
            if (!inativo.isEmpty())
                reabreReferencias();
        });
    });
}

} // namespace kiv::registers::clientes::ui
