/*
 * Builds the input forms of the register reports and turns the user's choices into filters for the
 * report functions. A constructor creates the widgets and lays them out in m_form, aoMostrar()
 * prepares dates and lookup lists, and monta() copies the widgets into a filter, adds fantasia()
 * and hands it over with the dmgeral connection. The CST 00 window has no fields, so it skips
 * straight to monta(). The simple registers share one window shaped by a Cadastro, which means
 * some of its widgets may stay null and must be tested before use.
 */
#include "reports/ui/JanelasCadastros.h"

#include "platform/db/Dataset.h"
#include "shell/Tdmgeral.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace kiv::reports::ui {

namespace {

// The 26 Brazilian states and the Federal District, in alphabetical order. The text of the chosen
// entry goes into the filter, not its position, so the order matters only on screen.
const QStringList kUFs {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                        "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
// These labels are also filter values: filtro() passes the current text on as it stands. Rewording
// one, even by adding the accent to NAO, changes what the report functions receive.
const QStringList kTodosSimNao {QStringLiteral("TODOS"), QStringLiteral("SIM"), QStringLiteral("NAO")};

// Puts two date edits side by side with "até" between them. The layout is returned without a
// parent and belongs to whoever adds it to a form; the label gets pai at once because a parentless
// layout cannot give it one yet.
QHBoxLayout* intervalo(QWidget* pai, QDateEdit* a, QDateEdit* b)
{
    auto* h = new QHBoxLayout;
    h->addWidget(a);
    h->addWidget(new QLabel(QStringLiteral("até"), pai));
    h->addWidget(b);
    return h;
}

// First day of the current month: on 17 March it gives 1 March, and on the 1st it equals today,
// making a one-day range. The date is read once so that year and month come from the same day.
QDate primeiroDoMes()
{
    const QDate hoje = QDate::currentDate();
    return {hoje.year(), hoje.month(), 1};
}

} // namespace

// --- the family ---

TfrmRel_Cadastro::TfrmRel_Cadastro(const Cadastro& c, shell::ui::CadastroContext ctx, QString pastaPrograma,
                                   shell::ui::TfrmLoading* loading, QWidget* parent)
    : JanelaRelatorio(std::move(ctx), std::move(pastaPrograma), loading, QStringLiteral("frm") + c.classe.mid(4), c.legenda, c.codigo,
                      parent),
      m_cadastro(c)
{
    // Assigned in the body because a member inherited from a base class cannot appear in this
    // class's initializer list.
    m_direitoAoRodar = c.direitoAoRodar;
    // When cidadeUf is false both widgets stay null, which filtro() relies on to know that the
    // register has no such filter.
    if (c.cidadeUf) {
        edtCidade = new QLineEdit(this);
        edtCidade->setObjectName(QStringLiteral("edtCidade"));
        cbbUF = lista("cbbUF", kUFs);
        cbbUF->setEditable(true);
        // Filling a combo selects its first entry, which would leave AC as an unasked filter.
        // Index -1 clears the editable text, so uf starts empty; being editable also lets the user
        // empty it again later.
        cbbUF->setCurrentIndex(-1);
        m_form->addRow(QStringLiteral("Cidade"), edtCidade);
        m_form->addRow(QStringLiteral("UF"), cbbUF);
    }
    cbbAtivo = lista("cbbAtivo", kTodosSimNao);
    m_form->addRow(QStringLiteral("Ativo"), cbbAtivo);
    if (c.tipoPessoa) {
        cbbTipoPessoa = lista("cbbTipoPessoa", {QStringLiteral("TODOS"), QStringLiteral("FISICA"), QStringLiteral("JURIDICA")});
        m_form->addRow(QStringLiteral("Tipo"), cbbTipoPessoa);
    }
    // A register without a complete layout offers no choice of type: cbbTipo stays null and
    // filtro() answers SINTETICO in its place.
    if (!c.modeloCompleto.isEmpty()) {
        cbbTipo = lista("cbbTipo", {QStringLiteral("SINTETICO"), QStringLiteral("COMPLETO")});
        m_form->addRow(QStringLiteral("Tipo de Relatório"), cbbTipo);
    }
    // The sort choices differ by register and come from the Cadastro; the chosen text itself
    // becomes f.ordem.
    cbbOrdem = lista("cbbOrdem", c.ordens);
    m_form->addRow(QStringLiteral("Ordem do relatório"), cbbOrdem);
    chkData = new QCheckBox(QStringLiteral("Filtrar por data de cadastro"), this);
    chkData->setObjectName(QStringLiteral("chkData"));
    dtp1 = data("dtp1");
    dtp2 = data("dtp2");
    // The check box stands where the row's label would be. The date edits exist for every
    // register, so filtro() can read them without a null test.
    m_form->addRow(chkData, intervalo(this, dtp1, dtp2));
    // Only the services register gets confereAoSair() on its dates; the names passed match the two
    // ends of the range.
    if (c.tabela == QLatin1String("servicos")) {
        confereAoSair(dtp1, QStringLiteral("Data Inicial"));
        confereAoSair(dtp2, QStringLiteral("Data Final"));
    }
}

// Chooses the starting period by table: today to today for representacoes and tecnicos, the 1st of
// the month to today for transportadoras and servicos. For another table the dates are left as
// they are. No other field is reset here, so earlier choices are not undone by this method.
void TfrmRel_Cadastro::aoMostrar()
{
    const QString t = m_cadastro.tabela;
    if (t == QLatin1String("representacoes") || t == QLatin1String("tecnicos")) {
        dtp1->setDate(QDate::currentDate());
        dtp2->setDate(QDate::currentDate());
    } else if (t == QLatin1String("transportadoras") || t == QLatin1String("servicos")) {
        dtp1->setDate(primeiroDoMes());
        dtp2->setDate(QDate::currentDate());
    }
}

// Reads the widgets into a filter without touching the database. The fantasia field is not set
// here; monta() adds it before running the report.
FiltroCadastro TfrmRel_Cadastro::filtro() const
{
    FiltroCadastro f;
    // cbbTipo is null when the register has no complete layout.
    f.tipo = cbbTipo ? cbbTipo->currentText() : QStringLiteral("SINTETICO");
    // The dates are copied even with the box clear, so porData is what tells a wanted period from
    // one that merely sits in the edits.
    f.porData = chkData->isChecked();
    f.inicio = dtp1->date();
    f.fim = dtp2->date();
    // Absent widgets leave their filter fields at the FiltroCadastro defaults. Without these
    // tests, a register lacking city, UF or person type would dereference null.
    if (edtCidade)
        f.cidade = edtCidade->text();
    if (cbbUF)
        f.uf = cbbUF->currentText();
    f.ativo = cbbAtivo->currentText();
    if (cbbTipoPessoa)
        f.tipoPessoa = cbbTipoPessoa->currentText();
    f.ordem = cbbOrdem->currentText();
    return f;
}

// Passes the stored descriptor next to the filter, so one report function can serve all the
// registers of the family.
Relatorio TfrmRel_Cadastro::monta()
{
    FiltroCadastro f = filtro();
    f.fantasia = fantasia();
    return relatorioCadastro(m_ctx.dmgeral.UniConnection1, m_cadastro, f);
}

// --- customers ---

TfrmRel_Clientes::TfrmRel_Clientes(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading,
                                   QWidget* parent)
    : JanelaRelatorio(std::move(ctx), std::move(pastaPrograma), loading, QStringLiteral("frmRel_Clientes"),
                      QStringLiteral("Relatório de Clientes"), QStringLiteral("R2700"), parent)
{
    cbbVendedor = consulta("cbbVendedor");
    cbbRepresentante = consulta("cbbRepresentante");
    cbbSegmento = consulta("cbbSegmento");
    cbbCliente = consulta("cbbCliente");
    // Starts disabled because the signal connected at the end of the constructor fires only on a
    // change of type, not for the initial one. Disabling does not clear the selection, and
    // filtro() reads the key whatever the type.
    cbbCliente->setEnabled(false);
    cbbAtivo = lista("cbbAtivo", kTodosSimNao);
    cbbOrdem = lista("cbbOrdem", {QStringLiteral("CLIENTE"), QStringLiteral("VENDEDOR"), QStringLiteral("REPRESENTANTE")});
    edtCidade = new QLineEdit(this);
    edtCidade->setObjectName(QStringLiteral("edtCidade"));
    cbbUF = lista("cbbUF", kUFs);
    cbbUF->setEditable(true);
    // Clears the entry selected by filling the list, as in the register window, so that no state
    // is filtered until one is chosen.
    cbbUF->setCurrentIndex(-1);
    cbbTipoCliente = lista("cbbTipoCliente", {QStringLiteral("TODOS"), QStringLiteral("FISICA"), QStringLiteral("JURIDICA")});
    cbbTipo = lista("cbbTipo", {QStringLiteral("SINTETICO"), QStringLiteral("COMPLETO"), QStringLiteral("FICHA")});
    // Radio buttons with the same parent exclude each other, so checking one clears the other two
    // without a button group. Another radio button added under that parent would join the same
    // set.
    rbTodos = new QRadioButton(QStringLiteral("Todos"), this);
    rbComLimite = new QRadioButton(QStringLiteral("Com Limite"), this);
    rbSemLimite = new QRadioButton(QStringLiteral("Sem Limite"), this);
    rbTodos->setChecked(true);
    chkData = new QCheckBox(QStringLiteral("Filtrar por data de cadastro"), this);
    chkData->setObjectName(QStringLiteral("chkData"));
    dtp1 = data("dtp1");
    dtp2 = data("dtp2");
    // One key reader serves the three registers whose key column is codigo; the customer register
    // below needs its own, because its key is id_cliente.
    const auto codigo = chaveCadastro("codigo");
    m_form->addRow(QStringLiteral("Vendedor"), comConsulta(cbbVendedor, "btnVendedor", QStringLiteral("TfrmCad_Vendedores"), codigo));
    m_form->addRow(QStringLiteral("Representante"),
                   comConsulta(cbbRepresentante, "btnRepresentante", QStringLiteral("TfrmCad_Representacoes"), codigo));
    m_form->addRow(QStringLiteral("Segmento"),
                   comConsulta(cbbSegmento, "btnSegmento", QStringLiteral("TfrmCad_Segmento_Mercado"), codigo));
    m_form->addRow(QStringLiteral("Cliente"),
                   comConsulta(cbbCliente, "btnCliente", QStringLiteral("TfrmCad_Clientes"), chaveCadastro("id_cliente")));
    m_form->addRow(QStringLiteral("Ativo"), cbbAtivo);
    m_form->addRow(QStringLiteral("Ordem do relatório"), cbbOrdem);
    m_form->addRow(QStringLiteral("Cidade"), edtCidade);
    m_form->addRow(QStringLiteral("UF"), cbbUF);
    m_form->addRow(QStringLiteral("Tipo Cliente"), cbbTipoCliente);
    m_form->addRow(QStringLiteral("Tipo de relatório"), cbbTipo);
    auto* limites = new QHBoxLayout;
    limites->addWidget(rbTodos);
    limites->addWidget(rbComLimite);
    limites->addWidget(rbSemLimite);
    m_form->addRow(QStringLiteral("Limite de crédito"), limites);
    // As in the register window, the check box takes the label's place and governs the period
    // beside it.
    m_form->addRow(chkData, intervalo(this, dtp1, dtp2));
    // Only FICHA lets the user pick a single customer. The comparison is with the visible text, so
    // it must match the entry in cbbTipo exactly. Passing this as context ends the connection when
    // the window is destroyed.
    connect(cbbTipo, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { cbbCliente->setEnabled(t == QLatin1String("FICHA")); });
}

void TfrmRel_Clientes::aoMostrar()
{
    dtp1->setDate(primeiroDoMes());
    dtp2->setDate(QDate::currentDate());
    rbTodos->setChecked(true);
    carrega(cbbSegmento, QStringLiteral("select codigo, descricao from segmercado order by descricao"));
    // Customers, sellers and representatives are limited to ativo='SIM', so an inactive one is not
    // offered even when cbbAtivo asks for inactive customers. Segments have no such condition.
    carrega(cbbCliente, QStringLiteral("select id_cliente, nome from clientes where ativo='SIM' order by nome"));
    carrega(cbbVendedor, QStringLiteral("select codigo, nome from vendedores where ativo='SIM' order by nome"));
    carrega(cbbRepresentante, QStringLiteral("select codigo, razao_social from representacoes where ativo='SIM' order by razao_social"));
}

// Two kinds of combo are read differently: the database lookups give a key through chave(), the
// fixed lists give their text. As in the register window, fantasia is left to monta().
FiltroClientes TfrmRel_Clientes::filtro() const
{
    FiltroClientes f;
    f.tipo = cbbTipo->currentText();
    f.vendedor = chave(cbbVendedor);
    f.representante = chave(cbbRepresentante);
    f.segmento = chave(cbbSegmento);
    f.cliente = chave(cbbCliente);
    f.ativo = cbbAtivo->currentText();
    f.ordem = cbbOrdem->currentText();
    f.cidade = edtCidade->text();
    f.uf = cbbUF->currentText();
    f.tipoCliente = cbbTipoCliente->currentText();
    f.limite = rbComLimite->isChecked()   ? FiltroClientes::Limite::Com
               : rbSemLimite->isChecked() ? FiltroClientes::Limite::Sem
                                          : FiltroClientes::Limite::Todos;
    f.porData = chkData->isChecked();
    f.inicio = dtp1->date();
    f.fim = dtp2->date();
    return f;
}

Relatorio TfrmRel_Clientes::monta()
{
    FiltroClientes f = filtro();
    f.fantasia = fantasia();
    return relatorioClientes(m_ctx.dmgeral.UniConnection1, f);
}

// --- birthdays ---

TfrmRel_Aniversariantes::TfrmRel_Aniversariantes(shell::ui::CadastroContext ctx, QString pastaPrograma,
                                                 shell::ui::TfrmLoading* loading, QWidget* parent)
    : JanelaRelatorio(std::move(ctx), std::move(pastaPrograma), loading, QStringLiteral("frmRel_Aniversariantes"),
                      QStringLiteral("Relatório de Aniversariantes"), QStringLiteral("R3700"), parent)
{
    edtCidade = new QLineEdit(this);
    edtCidade->setObjectName(QStringLiteral("edtCidade"));
    // Turns the city into capitals while the user types. textEdited is used because setText() does
    // not emit it; textChanged would call this handler again from inside itself. setText() also
    // sends the cursor to the end, hence the saved position: typing b after the A of "ACD" gives
    // "ABCD" with the cursor at 2, not at 4.
    connect(edtCidade, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = edtCidade->cursorPosition();
        edtCidade->setText(t.toUpper());
        edtCidade->setCursorPosition(pos);
    });
    dtp1 = data("dtp1");
    dtp2 = data("dtp2");
    // These entries are used as they stand for f.ordem, so their spelling has to agree with what
    // relatorioAniversariantes expects.
    cbbOrdem = lista("cbbOrdem", {QStringLiteral("DATA_NASCIMENTO"), QStringLiteral("NOME"), QStringLiteral("CIDADE"),
                                  QStringLiteral("BAIRRO")});
    m_form->addRow(QStringLiteral("Cidade"), edtCidade);
    m_form->addRow(QStringLiteral("Data Inicial"), dtp1);
    m_form->addRow(QStringLiteral("Data Final"), dtp2);
    m_form->addRow(QStringLiteral("Ordem do relatório"), cbbOrdem);
}

// Proposes the 1st of the month through today; the city and the order are not reset.
void TfrmRel_Aniversariantes::aoMostrar()
{
    dtp1->setDate(primeiroDoMes());
    dtp2->setDate(QDate::currentDate());
}

// Fills the filter directly, with no separate filtro(). The period has no check box here, so both
// dates go along without a flag to switch them off.
Relatorio TfrmRel_Aniversariantes::monta()
{
    FiltroAniversariantes f;
    f.cidade = edtCidade->text();
    f.inicio = dtp1->date();
    f.fim = dtp2->date();
    f.ordem = cbbOrdem->currentText();
    f.fantasia = fantasia();
    return relatorioAniversariantes(m_ctx.dmgeral.UniConnection1, f);
}

// --- products ---

TfrmRel_Produtos::TfrmRel_Produtos(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading,
                                   QWidget* parent)
    : JanelaRelatorio(std::move(ctx), std::move(pastaPrograma), loading, QStringLiteral("frmRel_Produtos"),
                      QStringLiteral("Relatórios de Produtos"), QStringLiteral("R3100"), parent)
{
    // These five are lookups that aoMostrar() fills from the database; the lists after them are
    // fixed and complete from the start.
    cbbGrupo1 = consulta("cbbGrupo1");
    cbbGrupo2 = consulta("cbbGrupo2");
    cbbGrupo3 = consulta("cbbGrupo3");
    cbbMarca = consulta("cbbMarca");
    cbbFornecedor = consulta("cbbFornecedor");
    cbbLocalEstoque = lista("cbbLocalEstoque", {QStringLiteral("TODOS"), QStringLiteral("LOJA"), QStringLiteral("DEPOSITO"),
                                                QStringLiteral("OUTROS")});
    cbbSite = lista("cbbSite", kTodosSimNao);
    cbbProducaoPropria = lista("cbbProducaoPropria", kTodosSimNao);
    cbbOrigem = lista("cbbOrigem", {QStringLiteral("TODOS"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    cbbOrdem = lista("cbbOrdem", {QStringLiteral("DESCRICAO"), QStringLiteral("MARCA"), QStringLiteral("LOCAL_ESTOQUE")});
    cbbTipo = lista("cbbTipo", {QStringLiteral("SINTETICO"), QStringLiteral("COMPLETO"), QStringLiteral("COM DESCONTO"),
                                QStringLiteral("DO SITE")});
    // The group register leaves the shared group lists on the rows the user left.
    const auto grupo = [](platform::db::Dataset& lista, const char* campo) -> LeChave {
        // Makes a key reader for one group level. The dataset is captured by reference and must
        // outlive the window's use of it; campo is kept as a bare pointer, which works because the
        // callers pass string literals. The dialog argument is ignored, since the key comes from
        // the shared list.
        return [&lista, campo](QDialog*) -> std::optional<QVariant> {
            // A closed or empty list has no current row to read. The result is then an optional
            // that holds a null QVariant, which differs from an empty optional.
            if (!lista.isActive() || lista.isEmpty())
                return QVariant();
            return lista.fieldByName(QLatin1String(campo)).value();
        };
    };
    auto& dm = m_ctx.dmgeral;
    const QString grupos = QStringLiteral("TfrmCad_Grupo_Produtos");
    // The three levels open the same register window and differ only in which shared list and
    // which column are read afterwards. Pairing a button with another level's list would put a
    // foreign code in its combo.
    m_form->addRow(QStringLiteral("Grupo"), comConsulta(cbbGrupo1, "btnGrupo1", grupos, grupo(dm.qryGrupo1, "codigo_grupo1")));
    m_form->addRow(QStringLiteral("Sub Grupo"), comConsulta(cbbGrupo2, "btnGrupo2", grupos, grupo(dm.qryGrupo2, "codigo_grupo2")));
    m_form->addRow(QStringLiteral("Sub Grupo 2"), comConsulta(cbbGrupo3, "btnGrupo3", grupos, grupo(dm.qryGrupo3, "codigo_grupo3")));
    m_form->addRow(QStringLiteral("Marca"), comConsulta(cbbMarca, "btnMarca", QStringLiteral("TfrmCad_Marca"), chaveCadastro("codigo")));
    m_form->addRow(QStringLiteral("Fornecedor"),
                   comConsulta(cbbFornecedor, "btnFornecedor", QStringLiteral("TfrmCad_Fornecedores"), chaveCadastro("codigo")));
    m_form->addRow(QStringLiteral("Local Estoque"), cbbLocalEstoque);
    m_form->addRow(QStringLiteral("Atualiza site"), cbbSite);
    m_form->addRow(QStringLiteral("Prod Própria"), cbbProducaoPropria);
    m_form->addRow(QStringLiteral("Origem"), cbbOrigem);
    m_form->addRow(QStringLiteral("Ordem do relatório"), cbbOrdem);
    m_form->addRow(QStringLiteral("Tipo de Relatório"), cbbTipo);
}

// Reloads the five lookups, each sorted by the column shown to the user. No column here restricts
// them to active rows, and the fixed lists are left as they were.
void TfrmRel_Produtos::aoMostrar()
{
    carrega(cbbGrupo1, QStringLiteral("select codigo_grupo1, grupo1 from nivel_grupo1 order by grupo1"));
    carrega(cbbGrupo2, QStringLiteral("select codigo_grupo2, grupo2 from nivel_grupo2 order by grupo2"));
    carrega(cbbGrupo3, QStringLiteral("select codigo_grupo3, grupo3 from nivel_grupo3 order by grupo3"));
    carrega(cbbFornecedor, QStringLiteral("select codigo, razao_social from fornecedores order by razao_social"));
    carrega(cbbMarca, QStringLiteral("select codigo, marca from marca order by marca"));
}

FiltroProdutos TfrmRel_Produtos::filtro() const
{
    FiltroProdutos f;
    f.tipo = cbbTipo->currentText();
    f.grupo1 = chave(cbbGrupo1);
    f.grupo2 = chave(cbbGrupo2);
    f.grupo3 = chave(cbbGrupo3);
    f.marca = chave(cbbMarca);
    f.fornecedor = chave(cbbFornecedor);
    f.localEstoque = cbbLocalEstoque->currentText();
    f.site = cbbSite->currentText();
    f.producaoPropria = cbbProducaoPropria->currentText();
    f.origem = cbbOrigem->currentText();
    f.ordem = cbbOrdem->currentText();
    return f;
}

Relatorio TfrmRel_Produtos::monta()
{
    FiltroProdutos f = filtro();
    f.fantasia = fantasia();
    return relatorioProdutos(m_ctx.dmgeral.UniConnection1, f);
}

// --- CST 00 ---

TfrmRel_Produtos_CST_00::TfrmRel_Produtos_CST_00(shell::ui::CadastroContext ctx, QString pastaPrograma,
                                                 shell::ui::TfrmLoading* loading, QWidget* parent)
    : JanelaRelatorio(std::move(ctx), std::move(pastaPrograma), loading, QStringLiteral("frmRel_Produtos_CST_00"),
                      QStringLiteral("Relação de Produtos com CST 00"), QString(), parent)
{
}

// With no criteria to collect, the window name from fantasia() is the only thing passed besides
// the connection.
Relatorio TfrmRel_Produtos_CST_00::monta()
{
    return relatorioProdutosCst00(m_ctx.dmgeral.UniConnection1, fantasia());
}

} // namespace kiv::reports::ui
