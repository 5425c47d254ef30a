/*
 * Builds the window for the transportadoras table on top of TfrmCad_Partes and adds the steps that
 * only carriers need. The constructor binds the editors and the grid to the qryTransportadoras
 * dataset of the data module, and the handlers then work on that dataset through query(). Showing
 * the window reloads the list and finds the current row before the base FormShow runs. A change in
 * the search text becomes an SQL condition in filtro_pesquisa, which has to be ready when the base
 * handler is called. New and edit go through the base first and carry on only when the dataset
 * really is in edit mode.
 */
#include "registers/partes/ui/TfrmCad_Transportadoras.h"

#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Tdmgeral.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kiv::registers::partes::ui {

using namespace platform::ui;

namespace {

// These settings are built while the base constructor's arguments are evaluated, before this
// window's members exist. That is why it is a free function that touches no window state.
VariantePartes varianteRegistro()
{
    // The settings name the table and its name column, give the message for a repeated name, and
    // turn on the CNPJ and state registration options. Fields not set here keep the defaults of
    // VariantePartes.
    VariantePartes v;
    v.tabela = QStringLiteral("transportadoras");
    v.campoNome = QStringLiteral("razao_social");
    v.msgNomeDuplicado = QStringLiteral("Razão social já cadastrada");
    v.cnpjValida = true;
    v.cnpjDuplicado = true;
    v.inscricao = true;
    return v;
}

// "Coluna para pesquisa": the column of each entry.
const char* const kColunas[] = {"razao_social", "nome_fantasia", "cgc", "endereco", "numero", "bairro", "uf", "cidade"};

} // namespace

// Creation comes first, placement second and connections last, because the later steps use
// pointers that the earlier ones fill in.
TfrmCad_Transportadoras::TfrmCad_Transportadoras(shell::ui::CadastroContext context, QWidget* parent)
    : TfrmCad_Partes(varianteRegistro(), std::move(context), parent)
{
    setObjectName(QStringLiteral("frmCad_Transportadoras"));
    setWindowTitle(QStringLiteral("Cadastra Transportadoras"));
    // The context parameter has already been moved into the base, so the body must ask
    // this->context(). The bare name would reach the emptied parameter.
    dsTabela->setDataset(&this->context().dmgeral.qryTransportadoras);

    // montaFicha fills in tsDadosGerais, which starts as null, so p can only be copied from it
    // after this call.
    QGridLayout* g = montaFicha(tsDadosGerais, QStringLiteral("Dados Gerais"));
    QWidget* p = tsDadosGerais;
    // Puts tag 1 on an editor. The company name, the trade name and the CNPJ get it here; the
    // state registration does not and is judged in validaGravacao.
    auto obrigatorio = [](QWidget* w) {
        setTag(w, 1);
        return w;
    };
    // Creates an editor bound to a column of dsTabela. A size of 0 sets no length limit, as for
    // codigo and cgc, while 40 stops the typing at 40 characters. Text is upper case unless the
    // call says otherwise.
    auto texto = [this, p](const char* nome, const char* campo, int tamanho, CharCase caixa = CharCase::Upper) {
        DbEdit* e = editor(p, dsTabela, nome, campo, caixa);
        if (tamanho > 0)
            e->setMaxLength(tamanho);
        return e;
    };
    DbEdit* codigo = texto("dbedtCODIGO", "codigo", 0);
    codigo->setReadOnly(true);
    DbEdit* cadastro = texto("dbedtDATA_CADASTRO", "data_cadastro", 0);
    cadastro->setReadOnly(true);
    // dbedtNome, dbedtCGC and dbedtINSCRICAO are pointers inherited from the base. They must be
    // assigned here so that inherited code works on this window's editors.
    dbedtNome = texto("dbedtRAZAO_SOCIAL", "razao_social", 40);
    obrigatorio(dbedtNome);
    DbEdit* fantasia = texto("dbedtNOME_FANTASIA", "nome_fantasia", 40);
    obrigatorio(fantasia);
    dbedtCGC = texto("dbedtCGC", "cgc", 0);
    obrigatorio(dbedtCGC);
    dbedtINSCRICAO = texto("dbedtINSCRICAO", "inscricao", 20);
    // The address editors come back together in ed, and the postcode button is kept in a member
    // because it is connected at the end.
    const EnderecoPartes ed = criaEndereco(p, "btnCepDadosGerais");
    btnCepDadosGerais = ed.botaoCep;
    // The editors come back in the order of this list and are picked out by position below. A row
    // inserted before "fax", for example, would shift contatos[2] and all the pointers after it,
    // so the list and the indexes must change together.
    const auto contatos = editores(p, dsTabela,
                                   {{"dbedtTELEFONE1", "telefone1", 0, CharCase::Normal, true},
                                    {"dbedtTELEFONE2", "telefone2", 0, CharCase::Normal},
                                    {"dbedtFAX", "fax", 0, CharCase::Normal},
                                    {"dbedtEMAIL", "email", 40, CharCase::Lower},
                                    {"dbedtEMAIL_CONTATO", "email_contato", 40, CharCase::Lower},
                                    {"dbedtSITE", "site", 40, CharCase::Lower},
                                    {"dbedtCONTATO", "contato", 30}});
    dbedtTELEFONE1 = contatos[0];
    dbedtTELEFONE2 = contatos[1];
    dbedtFAX = contatos[2];
    DbEdit* email = contatos[3];
    DbEdit* emailContato = contatos[4];
    DbEdit* site = contatos[5];
    DbEdit* contato = contatos[6];
    DbComboBox* transporte =
        lista(p, dsTabela, "dbcbbTRANSPORTE", "transporte", {QStringLiteral("SIM"), QStringLiteral("NAO")});
    DbEdit* placa = texto("dbedtPLACA", "placa", 7, CharCase::Lower);
    DbEdit* taxa = texto("dbedtTAXA_MINIMA", "taxa_minima", 0, CharCase::Lower);
    // In spite of its name this combo edits the ativo column, the one btnNovoClick presets to SIM.
    dbcbbCONTRIBUINTE = lista(p, dsTabela, "dbcbbCONTRIBUINTE", "ativo", {QStringLiteral("SIM"), QStringLiteral("NAO")});

    // The postcode editor and its button are joined into one widget so that they share a single
    // cell of the form.
    QWidget* cep = comBotao(p, dbedtCEP, btnCepDadosGerais);

    // The numbers are row and column of a form four columns wide, and the optional last one is the
    // span. In row 1, two fields of span 2 start at columns 0 and 2 and fill the row.
    poe(g, 0, 0, QStringLiteral("Código"), codigo);
    poe(g, 0, 1, QStringLiteral("Data do Cadastro"), cadastro);
    poe(g, 1, 0, QStringLiteral("Razão Social"), dbedtNome, 2);
    poe(g, 1, 2, QStringLiteral("Nome Fantasia"), fantasia, 2);
    poe(g, 2, 0, QStringLiteral("Cnpj"), dbedtCGC);
    poe(g, 2, 1, QStringLiteral("Insc Estadual"), dbedtINSCRICAO);
    poe(g, 2, 2, QStringLiteral("Cep"), cep);
    poe(g, 3, 0, QStringLiteral("Endereço"), ed.endereco, 3);
    poe(g, 3, 3, QStringLiteral("Nº"), ed.numero);
    poeEndereco(g, 4, ed);
    poe(g, 5, 0, QStringLiteral("Fone 1"), dbedtTELEFONE1);
    poe(g, 5, 1, QStringLiteral("Fone 2"), dbedtTELEFONE2);
    // The fax column appears on the form as "Celular", while the grid below heads the same column
    // "FAX".
    poe(g, 5, 2, QStringLiteral("Celular"), dbedtFAX);
    poe(g, 5, 3, QStringLiteral("Contato"), contato);
    poe(g, 6, 0, QStringLiteral("E-mail"), email, 2);
    poe(g, 6, 2, QStringLiteral("E-Mail Contato"), emailContato, 2);
    poe(g, 7, 0, QStringLiteral("Site"), site, 2);
    poe(g, 7, 2, QStringLiteral("Transp Próprio"), transporte);
    poe(g, 7, 3, QStringLiteral("Placa"), placa);
    poe(g, 8, 0, QStringLiteral("Taxa Mínima"), taxa);
    poe(g, 8, 1, QStringLiteral("Ativo"), dbcbbCONTRIBUINTE);
    QVBoxLayout* obs = fechaFicha(g, 18);
    obs->setStretch(0, 1);  // the memo takes the height the note leaves
    // The invoice note gets a small grid of its own, added after the memo, so it stays below it at
    // its natural height.
    auto* nota = new QGridLayout;
    DbEdit* obsNota = editor(tsObservacoes, dsTabela, "dbedtOBS_NOTA", "obs_nota");
    obsNota->setMaxLength(40);
    poe(nota, 0, 0, QStringLiteral("Observação na NF"), obsNota);
    obs->addLayout(nota);

    // "Coluna para pesquisa" and how the text matches, beside the search box.
    auto* pesquisa = qobject_cast<QVBoxLayout*>(grpPesquisa->layout());
    auto* linha = new QHBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("Coluna para pesquisa"), grpPesquisa);
    cbbColuna = new QComboBox(grpPesquisa);
    cbbColuna->setObjectName(QStringLiteral("cbbColuna"));
    // The entries match kColunas by position only: index 2 is "CNPJ" here and "cgc" there. Adding,
    // removing or moving an entry must be done in both lists.
    cbbColuna->addItems({QStringLiteral("RAZÃO SOCIAL"), QStringLiteral("FANTASIA"), QStringLiteral("CNPJ"),
                         QStringLiteral("ENDEREÇO"), QStringLiteral("NÚMERO"), QStringLiteral("BAIRRO"),
                         QStringLiteral("UF"), QStringLiteral("CIDADE")});
    // No entry is chosen at first. edtPesquisaChange then searches razao_social through
    // filtroLike.
    cbbColuna->setCurrentIndex(-1);
    // Both radio buttons have grpPesquisa as parent, so Qt makes them exclude each other without a
    // button group.
    rbInicia = new QRadioButton(QStringLiteral("Inicia"), grpPesquisa);
    rbInicia->setObjectName(QStringLiteral("rbInicia"));
    rbContido = new QRadioButton(QStringLiteral("Contido"), grpPesquisa);
    rbContido->setObjectName(QStringLiteral("rbContido"));
    linha->addWidget(rotulo);
    linha->addWidget(cbbColuna);
    linha->addSpacing(12);
    linha->addWidget(rbInicia);
    linha->addWidget(rbContido);
    linha->addStretch(1);
    // Position 0 puts the line above what the group already holds. This relies on the base giving
    // grpPesquisa a QVBoxLayout, since the cast yields null for another kind.
    pesquisa->insertLayout(0, linha);

    // codigo must stay the first column: it is created hidden, and edtPesquisaChange hides it
    // again by its index 0.
    dbgrdDBGrd1->setColumns({
        {QStringLiteral("codigo"), QString(), 0, false},
        {QStringLiteral("razao_social"), QStringLiteral("RAZÃO SOCIAL"), 220},
        {QStringLiteral("nome_fantasia"), QStringLiteral("nome_fantasia"), 180},
        {QStringLiteral("cep"), QStringLiteral("CEP"), 80},
        {QStringLiteral("endereco"), QStringLiteral("ENDEREÇO"), 200},
        {QStringLiteral("numero"), QStringLiteral("NÚMERO"), 80},
        {QStringLiteral("complemento"), QStringLiteral("COMPLEMENTO"), 115},
        {QStringLiteral("bairro"), QStringLiteral("BAIRRO"), 120},
        {QStringLiteral("cidade"), QStringLiteral("CIDADE"), 120},
        {QStringLiteral("uf"), QStringLiteral("UF"), 40},
        {QStringLiteral("telefone1"), QStringLiteral("TELEFONE1"), 110},
        {QStringLiteral("telefone2"), QStringLiteral("TELEFONE2"), 110},
        {QStringLiteral("fax"), QStringLiteral("FAX"), 110},
        {QStringLiteral("cgc"), QStringLiteral("CNPJ"), 130},
        {QStringLiteral("inscricao"), QStringLiteral("INSCRIÇÃO"), 110},
        {QStringLiteral("transporte"), QStringLiteral("TRANSPORTE"), 90},
        {QStringLiteral("email"), QStringLiteral("EMAIL"), 160},
        {QStringLiteral("site"), QStringLiteral("SITE"), 160},
        {QStringLiteral("contato"), QStringLiteral("CONTATO"), 120},
        {QStringLiteral("email_contato"), QStringLiteral("EMAIL.CONTATO"), 160},
        {QStringLiteral("obs_nota"), QStringLiteral("OBS.NOTA"), 160},
        {QStringLiteral("data_cadastro"), QStringLiteral("Dt.CADASTRO"), 90},
        {QStringLiteral("observacao"), QStringLiteral("OBSERVAÇÃO"), 160},
        {QStringLiteral("ativo"), QStringLiteral("ATIVO"), 50},
        {QStringLiteral("placa"), QStringLiteral("PLACA"), 80},
    });

    // The connections take the pointers as they are at this moment, so they have to follow the
    // creation of the buttons and editors.
    liga(btnCepDadosGerais, this, &TfrmCad_Transportadoras::btnCepDadosGeraisClick);
    ligaGrade([this] { dbgrdDBGrd1DblClick(); });
    ligaCampos({dbedtTELEFONE1, dbedtTELEFONE2, dbedtFAX}, dbcbbCONTRIBUINTE);
}

TfrmCad_Transportadoras::~TfrmCad_Transportadoras() = default;

// Sets up masks and formats on the dataset's fields, so it needs the fields of query() to exist.
void TfrmCad_Transportadoras::aposAbrir()
{
    mascarasComuns({QStringLiteral("telefone1"), QStringLiteral("telefone2"), QStringLiteral("fax")});
    // The company's money-entry format, whatever the field had.
    auto& empresa = context().dmgeral.qryEmpresa;
    // The company row already loaded is used when its query is open, has a row and carries the
    // column. Otherwise the value is read from the database. There "order by 1" sorts by the mask
    // text itself, so with several companies the first mask in that order is taken.
    QString formato;
    if (empresa.isActive() && !empresa.isEmpty() && empresa.findField(QStringLiteral("mascara_valor_entrada")))
        formato = empresa.fieldByName(QStringLiteral("mascara_valor_entrada")).asString();
    else
        formato = context()
                      .dmgeral.UniConnection1.selectValue(QStringLiteral("select mascara_valor_entrada from empresa "
                                                                         "order by 1 limit 1"))
                      .toString();
    // This governs how the minimum fee is shown; the stored number does not change.
    query().fieldByName(QStringLiteral("taxa_minima")).setDisplayFormat(formato);
}

// Prepares the list and the search options first and leaves the rest to the base.
void TfrmCad_Transportadoras::FormShow()
{
    // The access code is assigned before the base FormShow, so it is already in place when that
    // runs.
    codigo_acesso = QStringLiteral("A0600");
    chk1->setChecked(false);
    recarrega(QString());
    // Finding the row needs the list that recarrega has just loaded, so these two calls keep this
    // order.
    localiza();
    // The match goes back to "Inicia" each time the window is shown, while the chosen search
    // column is left as it was.
    rbInicia->setChecked(true);
    TfrmCad_Partes::FormShow();
    // Done after the base FormShow so that the sheet starts on the general data, whichever tab was
    // open last.
    pgcFicha->setCurrentWidget(tsDadosGerais);
}

// Turns the chosen column and the typed text into the condition for the list. The column name
// comes from the fixed kColunas table and never from what the user types.
void TfrmCad_Transportadoras::edtPesquisaChange()
{
    // The index is -1 while nothing is chosen. The range check then picks razao_social instead of
    // reading outside the table.
    const int i = cbbColuna->currentIndex();
    const QString coluna = i >= 0 && i < int(std::size(kColunas)) ? QString::fromLatin1(kColunas[i])
                                                                    : QStringLiteral("razao_social");
    const QString texto = edtPesquisa->text();
    // The prefix search is built here only for the first entry with "Inicia" marked: typing TRANS
    // gives razao_social like 'TRANS%'. The other cases leave the pattern to filtroLike.
    if (i == 0 && rbInicia->isChecked()) {
        QString literal = texto + QLatin1Char('%');
        // Quotes in the text are doubled before the outer quotes are added, so D'OESTE becomes
        // 'D''OESTE%'. Doubling them afterwards would also double the delimiters and break the
        // condition.
        literal.replace(QLatin1Char('\''), QStringLiteral("''"));
        filtro_pesquisa = coluna + QStringLiteral(" like '") + literal + QLatin1Char('\'');
    } else {
        filtro_pesquisa = filtroLike(coluna, texto);
    }
    TfrmCad_Partes::edtPesquisaChange();
    // Column 0 is codigo, hidden again once the base has dealt with the new search.
    dbgrdDBGrd1->setColumnVisible(0, false);
}

void TfrmCad_Transportadoras::btnNovoClick()
{
    TfrmCad_Partes::btnNovoClick();
    // The base may return without starting a new record. The preset below must not be written to a
    // dataset that is not being edited.
    if (!editando())
        return;
    // A new carrier starts as active, and the user can still change it on the sheet before saving.
    query().fieldByName(QStringLiteral("ativo")).setValue(QStringLiteral("SIM"));
    abreFicha();
}

// Follows the same path as btnNovoClick but presets nothing, so the stored values stay as they
// are.
void TfrmCad_Transportadoras::btnModificarClick()
{
    TfrmCad_Partes::btnModificarClick();
    if (!editando())
        return;
    abreFicha();
}

void TfrmCad_Transportadoras::dbgrdDBGrd1DblClick()
{
    DBGrd1DblClick();
}

// Returns true when the record may be saved. inscricaoRecusada answers the opposite question, so
// its false is the good case.
bool TfrmCad_Transportadoras::validaGravacao()
{
    if (!inscricaoRecusada(true))
        return true;
    alerta(QStringLiteral("Campo inscrição estadual inválido"));
    // Brings the sheet to the front after the message, so the user sees the field that has to be
    // corrected.
    mostraFicha();
    return false;
}

} // namespace kiv::registers::partes::ui
