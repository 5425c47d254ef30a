/*
 * Builds one check box per entry of gruposLimpeza() and empties the tables of the ticked groups in
 * one go. btn1Click turns the ticks into indices, planejaLimpeza() turns these into a plan, and
 * executaLimpeza() carries it out after the user has agreed. The list caixas must keep the order
 * of gruposLimpeza(), since an index means the same group in both. Apart from that, btn2Click
 * changes the numbering of the orders, and FormShow turns away users without the "MASTER" right.
 */
#include "conf-tool/ui/TfrmLimpa_Tabela.h"

#include "conf-tool/LimpezaTabelas.h"
#include "conf-tool/RotinasConf.h"
#include "conf-tool/TDMDados.h"
#include "conf-tool/ui/Botoes.h"
#include "conf-tool/ui/ContextoConf.h"
#include "platform/db/DbError.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "shell/MenuConfigurador.h"
#include "shell/MenuPrincipal.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kiv::conf_tool::ui {

using platform::ui::DialogButton;

namespace {

// Object names, not captions, of the boxes that chkTodosClick sets. They must match the caixa
// field of the groups letter for letter; a name without a box is passed over silently.
const QStringList kCadastros {QStringLiteral("chkClientes"),     QStringLiteral("chkRepresentantes"),
                              QStringLiteral("chkFornecedores"), QStringLiteral("chkVendedores"),
                              QStringLiteral("chkProdutos"),     QStringLiteral("chkTransportadoras"),
                              QStringLiteral("chkTecnicos")};

} // namespace

TfrmLimpa_Tabela::TfrmLimpa_Tabela(ContextoConf& contexto, QWidget* parent) : BaseWindow(parent), m_ctx(contexto)
{
    setObjectName(QStringLiteral("frmLimpa_Tabela"));
    setWindowTitle(QStringLiteral("Limpeza de Tabelas"));
    resize(720, 460);
    pgc1 = new QTabWidget(this);
    pgc1->setObjectName(QStringLiteral("pgc1"));
    // The caption aba is the key by which groups find their page and grid; nome only becomes the
    // page's object name.
    const struct {
        const char* aba;
        const char* nome;
    } abas[] = {{"Tabelas", "ts1"},     {"Cadastros", "ts2"}, {"Atendimento", "ts3"}, {"Financeiro", "ts4"},
                {"Materiais", "ts5"},   {"Faturamento", "ts6"}, {"Caixa", "ts7"},     {"Outros", "Outros"},
                {"OS", "TabSheet1"}};
    QHash<QString, QGridLayout*> grades;
    QHash<QString, QWidget*> paginas;
    for (const auto& a : abas) {
        auto* p = new QWidget(pgc1);
        p->setObjectName(QString::fromLatin1(a.nome));
        paginas.insert(QString::fromLatin1(a.aba), p);
        // "Outros" gets no grid of its own because it holds a second tab widget. Its two inner
        // pages are entered below under the combined keys "Outros/Estoque" and "Outros/Loja".
        if (QString::fromLatin1(a.aba) != u"Outros")
            grades.insert(QString::fromLatin1(a.aba), new QGridLayout);
        pgc1->addTab(p, QString::fromLatin1(a.aba));
    }
    pageControl1 = new QTabWidget(paginas.value(QStringLiteral("Outros")));
    pageControl1->setObjectName(QStringLiteral("pageControl1"));
    auto* estoque = new QWidget(pageControl1);
    auto* loja = new QWidget(pageControl1);
    // These two grids are attached to their pages at once, unlike the others. Whether
    // parentWidget() is null tells the two kinds apart further down.
    grades.insert(QStringLiteral("Outros/Estoque"), new QGridLayout(estoque));
    grades.insert(QStringLiteral("Outros/Loja"), new QGridLayout(loja));
    pageControl1->addTab(estoque, QStringLiteral("Estoque"));
    pageControl1->addTab(loja, QStringLiteral("Conexão Loja Virtual"));
    (new QVBoxLayout(paginas.value(QStringLiteral("Outros"))))->addWidget(pageControl1);

    QHash<QString, int> contagem;
    for (const GrupoLimpeza& g : gruposLimpeza()) {
        QString aba = g.aba.toString();
        // The groups say only "Outros", so the inner page is chosen here: chkConecao_loja goes to
        // "Outros/Loja", the rest of that tab to "Outros/Estoque".
        if (aba == u"Outros")
            aba = g.caixa == u"chkConecao_loja" ? QStringLiteral("Outros/Loja") : QStringLiteral("Outros/Estoque");
        QGridLayout* grade = grades.value(aba);
        // A grid that is already attached names the page itself; for the others the page is looked
        // up by the caption.
        QWidget* pai = grade->parentWidget() ? grade->parentWidget() : paginas.value(aba);
        auto* c = new QCheckBox(g.legenda.toString(), pai);
        c->setObjectName(g.caixa.toString());
        c->setEnabled(!g.desabilitada);
        // Counted per final key, so each inner page starts at its own top left. Columns hold ten
        // boxes: n = 12 gives row 2, column 1. Row 10 stays free for the mark-all box or the
        // numbering group.
        const int n = contagem[aba]++;
        grade->addWidget(c, n % 10, n / 10);
        caixas << c;
    }
    // Adds a mark-all box below the groups of a tab. It is not appended to caixas, as it stands
    // for no group. The click handler outlives the constructor, so it copies acao, while the outer
    // lambda may use references because it is called only in here.
    const auto marcaTodos = [&](const char* aba, const char* nome, const char* legenda, auto acao) {
        auto* c = new QCheckBox(QString::fromUtf8(legenda), paginas.value(QString::fromLatin1(aba)));
        c->setObjectName(QString::fromLatin1(nome));
        connect(c, &QCheckBox::clicked, this, [this, acao] { platform::ui::guarded(this, acao); });
        QGridLayout* g = grades.value(QString::fromLatin1(aba));
        g->addWidget(c, 10, 0, 1, 3);
        return c;
    };
    chk10 = marcaTodos("Tabelas", "chk10", "Marcar/Desmarcar todos", [this] { chk10Click(); });
    chkTodos = marcaTodos("Cadastros", "chkTodos", "Marcar/Desmarcar todos", [this] { chkTodosClick(); });
    CheckBox1 = marcaTodos("OS", "CheckBox1", "Marcar/Desmarcar Todos", [this] { CheckBox1Click(); });

    // "Atendimento": the numbering of the orders
    QWidget* atendimento = paginas.value(QStringLiteral("Atendimento"));
    auto* grp1 = new QGroupBox(QStringLiteral("Opção para alterar numeração inicial dos pedidos"), atendimento);
    grp1->setObjectName(QStringLiteral("grp1"));
    edt1 = new platform::ui::Edit(grp1);
    edt1->setObjectName(QStringLiteral("edt1"));
    btn2 = botao(grp1, QStringLiteral("btn2"), QStringLiteral("Alterar"), [this] { btn2Click(); });
    auto* lg = new QHBoxLayout(grp1);
    lg->addWidget(new QLabel(QStringLiteral("Novo número"), grp1));
    lg->addWidget(edt1);
    lg->addWidget(btn2);
    grades.value(QStringLiteral("Atendimento"))->addWidget(grp1, 10, 0, 1, 3);

    for (auto it = grades.cbegin(); it != grades.cend(); ++it) {
        // The two grids of "Outros" already have their pages; only the unattached ones are placed,
        // with a stretch that keeps their boxes at the top.
        if (it.value()->parentWidget())
            continue;
        auto* v = new QVBoxLayout(paginas.value(it.key()));
        v->addLayout(it.value());
        v->addStretch();
    }
    btn1 = botao(this, QStringLiteral("btn1"), QStringLiteral("Limpar"), [this] { btn1Click(); });
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(pgc1, 1);
    lay->addWidget(btn1, 0, Qt::AlignRight);
}

// Searches by object name, not by caption, and returns null when no group box has that name. The
// mark-all boxes are not found, as they are not in caixas.
QCheckBox* TfrmLimpa_Tabela::caixa(const QString& nome) const
{
    for (QCheckBox* c : caixas)
        if (c->objectName() == nome)
            return c;
    return nullptr;
}

void TfrmLimpa_Tabela::FormShow()
{
    if (m_primeira) {
        m_primeira = false;
        pgc1->setCurrentIndex(0);
        pageControl1->setCurrentIndex(0);
    }
    // The supervisor right on the tool's own code; a user without that row is refused too.
    if (!HasProgramRight(m_ctx.dm, shell::kProgramaConfigurador.toString(), QStringLiteral("MASTER"))) {
        // The check stands outside the first-showing block, so it is repeated each time the window
        // is shown.
        m_ctx.dialogs.alert(QStringLiteral("Alerta"), shell::kAcessoNegado.toString());
        postClose();
    }
}

// Compares with the group's own aba and matches box to group by index. Disabled boxes are left as
// they are.
void TfrmLimpa_Tabela::marcaAba(const QString& aba, bool estado)
{
    const auto grupos = gruposLimpeza();
    for (int i = 0; i < caixas.size(); ++i)
        if (grupos[size_t(i)].aba == aba && caixas.at(i)->isEnabled())
            caixas.at(i)->setChecked(estado);
}

void TfrmLimpa_Tabela::chk10Click()
{
    marcaAba(QStringLiteral("Tabelas"), chk10->isChecked());
}

void TfrmLimpa_Tabela::CheckBox1Click()
{
    marcaAba(QStringLiteral("OS"), CheckBox1->isChecked());
}

void TfrmLimpa_Tabela::chkTodosClick()
{
    // Goes by the names in kCadastros instead of the tab, so a group box missing from that list is
    // not touched. A disabled box may get a tick here, but btn1Click leaves disabled boxes out.
    for (const QString& nome : kCadastros)
        if (QCheckBox* c = caixa(nome))
            c->setChecked(chkTodos->isChecked());
}

void TfrmLimpa_Tabela::btn1Click()
{
    // The plan takes positions in gruposLimpeza(), not names: with the first and fourth boxes
    // ticked the list is 0, 3.
    QList<int> marcados;
    for (int i = 0; i < caixas.size(); ++i)
        if (caixas.at(i)->isChecked() && caixas.at(i)->isEnabled())
            marcados << i;
    platform::db::Connection& conn = m_ctx.dm.con1_config;
    // Made before the question because the confirmation text comes from the plan; the same object
    // is then executed, so what runs is what was confirmed.
    const PlanoLimpeza plano = planejaLimpeza(conn, marcados);
    // An empty plan skips the question. "No" is the default button, and any answer other than
    // "Yes" leaves with nothing emptied.
    if (!plano.vazio()
        && m_ctx.dialogs.ask(QStringLiteral("Alerta"), plano.confirmacao(), platform::ui::MessageIcon::Warning,
                             DialogButton::Yes | DialogButton::No, DialogButton::No)
               != DialogButton::Yes)
        return;
    try {
        executaLimpeza(conn, plano);
    } catch (const platform::db::DbError& e) {
        // everything this click emptied is back; the boxes stay as they are
        m_ctx.dialogs.showMessage(e.primaryMessage());
        return;
    }
    m_ctx.dialogs.showMessage(QStringLiteral("Tarefa concluída com Sucesso!"));
}

void TfrmLimpa_Tabela::btn2Click()
{
    const std::optional<qint64> numero = numeroPedido(edt1->text());
    if (!numero) {
        m_ctx.dialogs.showMessage(QStringLiteral("Número inválido"));
        return;
    }
    // The returned text is the reason for a refusal; an empty one means the number was taken, and
    // then no message appears.
    if (const QString recusa = alteraNumeracaoPedidos(m_ctx.dm.con1_config, *numero); !recusa.isEmpty())
        m_ctx.dialogs.showMessage(recusa);
}

} // namespace kiv::conf_tool::ui
