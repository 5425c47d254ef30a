/*
 * Offers five ABC curves in one form and runs the chosen one through curvaAbc. The index of cbb1
 * drives everything: cbb1Change enables the filters that curve uses, and filtro casts the same
 * index to CurvaAbc and reads only those filters. For clients/products, exactly one of client,
 * product and brand is meant to be set: soUmaConsulta clears the other two after a choice, and
 * btn2Click refuses to run with none. The confirm button goes through btn2Click to visualizar, and
 * monta reads the form afresh.
 */
#include "reports/ui/TfrmRel_Gerenciais.h"

#include "platform/db/Dataset.h"
#include "platform/report/ReportError.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "registers/consultas/ui/EscolhasCadastros.h"
#include "registers/produtos/ui/EscolhaProduto.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/JanelaRegistrada.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kiv::reports::ui {

using platform::ui::guarded;

TfrmRel_Gerenciais::TfrmRel_Gerenciais(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading,
                                       QWidget* parent)
    : JanelaRelatorio(std::move(ctx), std::move(pastaPrograma), loading, QStringLiteral("frmRel_Gerenciais"),
                      QStringLiteral("Relatórios Gerenciais"), QString(), parent)
{
    btnCancelar->setText(QStringLiteral("Fechar"));
    // The order is fixed: filtro casts the index to CurvaAbc and cbb1Change compares it with 2, 3
    // and 4, so a new entry in the middle would shift all of them.
    cbb1 = lista("cbb1", {QStringLiteral("ABC Vendas Vendedor"), QStringLiteral("ABC De Clientes"), QStringLiteral("ABC Produtos Financeiro"),
                          QStringLiteral("ABC Produtos Fisico"), QStringLiteral("ABC Clientes/Produtos")});
    m_form->addRow(QStringLiteral("Relatório"), cbb1);
    medt1 = data("medt1");
    medt2 = data("medt2");
    auto* datas = new QHBoxLayout;
    datas->addWidget(medt1);
    datas->addWidget(new QLabel(QStringLiteral("até"), this));
    datas->addWidget(medt2);
    m_form->addRow(QStringLiteral("Período"), datas);
    cbbTIPO_VENDA = lista("cbbTIPO_VENDA", {QStringLiteral("VENDA"), QStringLiteral("ORÇAMENTO"), QStringLiteral("INDUSTRIALIZACAO"),
                                            QStringLiteral("GARANTIA"), QStringLiteral("BRINDE"), QStringLiteral("TRANSFERENCIA"),
                                            QStringLiteral("TODOS")});
    // Editable, so the user may type a type of sale that is not listed; filtro takes the text as
    // it is.
    cbbTIPO_VENDA->setEditable(true);
    cbbTIPO_VENDA->setCurrentText(QStringLiteral("VENDA"));
    m_form->addRow(QStringLiteral("Tipo de Venda"), cbbTIPO_VENDA);

    // Builds one look-up row and stores button and label in the members passed by reference. The
    // label is kept because cbb1Change greys it out along with its combo and button; the clicks
    // are connected further down, once the buttons exist.
    auto linhaConsulta = [this](QComboBox* combo, QPushButton*& botao, const char* nomeBotao, QLabel*& rotulo, const QString& texto) {
        botao = new QPushButton(QStringLiteral("..."), this);
        botao->setObjectName(QLatin1String(nomeBotao));
        botao->setFixedWidth(32);
        auto* l = new QHBoxLayout;
        l->addWidget(combo, 1);
        l->addWidget(botao);
        rotulo = new QLabel(texto, this);
        m_form->addRow(rotulo, l);
    };
    dblkcbbCliente = consulta("dblkcbbCliente");
    dblkcbbProduto = consulta("dblkcbbProduto");
    dblkcbbMarca = consulta("dblkcbbMarca");
    linhaConsulta(dblkcbbCliente, btn3, "btn3", lblCliente, QStringLiteral("Cliente"));
    linhaConsulta(dblkcbbProduto, btn1, "btn1", lblProduto, QStringLiteral("Produto"));
    linhaConsulta(dblkcbbMarca, btn5, "btn5", lblMarca, QStringLiteral("Marca"));

    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    // Same capitals as typed, with the cursor put back because setText moves it to the end.
    connect(edtPesquisa, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = edtPesquisa->cursorPosition();
        edtPesquisa->setText(t.toUpper());
        edtPesquisa->setCursorPosition(pos);
    });
    rbInicia = new QRadioButton(QStringLiteral("Inicia"), this);
    rbInicia->setObjectName(QStringLiteral("rbInicia"));
    rbContido = new QRadioButton(QStringLiteral("Contido"), this);
    rbContido->setObjectName(QStringLiteral("rbContido"));
    rbContido->setChecked(true);
    auto* pesquisa = new QHBoxLayout;
    pesquisa->addWidget(edtPesquisa, 1);
    pesquisa->addWidget(rbInicia);
    pesquisa->addWidget(rbContido);
    m_form->addRow(QStringLiteral("Descrição"), pesquisa);

    // The filter check comes before the frame's run.
    disconnect(btnVisualizar, &QPushButton::clicked, this, nullptr);
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btn2Click(); }); });
    connect(cbb1, &QComboBox::currentIndexChanged, this, [this] { cbb1Change(); });
    connect(btn3, &QPushButton::clicked, this, [this] { guarded(this, [this] { btn3Click(); }); });
    connect(btn1, &QPushButton::clicked, this, [this] { guarded(this, [this] { btn1Click(); }); });
    connect(btn5, &QPushButton::clicked, this, [this] { guarded(this, [this] { btn5Click(); }); });
    // activated fires only when the user picks an entry, not when code sets one. Clearing the
    // other combos in soUmaConsulta therefore does not call it again, and escolhe has to call it
    // by itself.
    for (QComboBox* c : {dblkcbbCliente, dblkcbbProduto, dblkcbbMarca})
        connect(c, &QComboBox::activated, this, [this, c] { soUmaConsulta(c); });
    // The index was set before the connection existed, so the first enabling is done by hand.
    cbb1Change();
}

void TfrmRel_Gerenciais::aoMostrar()
{
    const QDate hoje = QDate::currentDate();
    medt1->setDate(hoje);
    // The period runs from today to the last day of the month: opened on 10 February 2024 it ends
    // on 29 February, as daysInMonth allows for leap years.
    medt2->setDate(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    carrega(dblkcbbCliente, QStringLiteral("select id_cliente, nome from clientes where ativo = 'SIM' order by nome"));
    carrega(dblkcbbProduto, QStringLiteral("select p.id_produto, p.codigo_produto from produtos as p"
                                           " where exists (select 1 from estoque as e where e.codigo = p.id_produto and e.ativo = 'SIM')"
                                           " order by p.codigo_produto"));
    carrega(dblkcbbMarca, QStringLiteral("select codigo, marca from marca where ativo = 'SIM' order by marca"));
    // Going back to the first curve runs cbb1Change through the signal. When index 0 is already
    // current no signal comes, so it is called directly; either way the look-ups just reloaded end
    // up without a selection.
    if (cbb1->currentIndex() != 0)
        cbb1->setCurrentIndex(0);
    else
        cbb1Change();
    medt1->setFocus();
}

// Clears the three look-ups and enables what the curve uses. Indexes 0 and 1 use none of these
// filters, 2 the brand, 3 the brand and the description search, 4 the client, product and brand.
// Clearing comes first so that a choice made for one curve does not carry over to another.
void TfrmRel_Gerenciais::cbb1Change()
{
    for (QComboBox* c : {dblkcbbCliente, dblkcbbProduto, dblkcbbMarca})
        c->setCurrentIndex(-1);
    const int r = cbb1->currentIndex();
    const bool pesquisa = r == 3;
    const bool marca = r == 2 || r == 3 || r == 4;
    const bool clientesProdutos = r == 4;
    edtPesquisa->setEnabled(pesquisa);
    rbInicia->setEnabled(pesquisa);
    rbContido->setEnabled(pesquisa);
    for (QWidget* w : std::initializer_list<QWidget*> {dblkcbbMarca, lblMarca, btn5})
        w->setEnabled(marca);
    for (QWidget* w : std::initializer_list<QWidget*> {dblkcbbCliente, lblCliente, btn3, dblkcbbProduto, lblProduto, btn1})
        w->setEnabled(clientesProdutos);
}

// Keeps a single look-up filled for index 4. An empty text counts as no choice, so blanking one
// combo does not clear the other two. The remaining curves enable at most the brand and need no
// such rule.
void TfrmRel_Gerenciais::soUmaConsulta(QComboBox* escolhida)
{
    if (cbb1->currentIndex() != 4 || escolhida->currentText().isEmpty())
        return;
    for (QComboBox* c : {dblkcbbCliente, dblkcbbProduto, dblkcbbMarca})
        if (c != escolhida)
            c->setCurrentIndex(-1);
}

// Puts a key from a look-up window into its combo and then applies the rule of one filter. An
// invalid or null key changes nothing.
void TfrmRel_Gerenciais::escolhe(QComboBox* combo, const QVariant& chave)
{
    if (!chave.isValid() || chave.isNull())
        return;
    poeChave(combo, chave);
    soUmaConsulta(combo);
}

void TfrmRel_Gerenciais::btn3Click()
{
    QDialog* w = janela(QStringLiteral("TfrmConsulta_Clientes"));
    if (!w)
        return;
    (void)shell::ui::mostraModal(*w);
    // Without a current client the combo keeps its earlier choice.
    if (const auto id = registers::consultas::ui::clienteAtual(w))
        escolhe(dblkcbbCliente, *id);
}

void TfrmRel_Gerenciais::btn1Click()
{
    QDialog* w = janela(QStringLiteral("TfrmConsulta_Produtos"));
    if (!w || !registers::produtos::ui::mostraConsultaProdutos(w))
        return;
    if (const auto p = registers::produtos::ui::produtoAtual(w))
        escolhe(dblkcbbProduto, p->idProduto);
}

// The list is reloaded before the key is set, because a brand just registered has no entry to
// select until then.
void TfrmRel_Gerenciais::btn5Click()
{
    QDialog* w = janela(QStringLiteral("TfrmCad_Marca"));
    if (!w)
        return;
    (void)shell::ui::mostraModal(*w);
    // The brand register leaves its choice on the shared brand query; the list may have a new one.
    carrega(dblkcbbMarca, QStringLiteral("select codigo, marca from marca where ativo = 'SIM' order by marca"));
    auto& q = m_ctx.dmgeral.qryMarca;
    // Reads the key only from an open query that has rows; otherwise no brand is chosen and the
    // reloaded list stands as it is.
    if (q.isActive() && !q.isEmpty())
        escolhe(dblkcbbMarca, q.fieldValue(QStringLiteral("codigo")));
}

// The check applies to clients/products alone. With all three look-ups blank filtro leaves -1, -1
// and -1, so the warning appears and the focus goes to the client; one filled look-up is enough to
// go on.
void TfrmRel_Gerenciais::btn2Click()
{
    const FiltroAbc f = filtro();
    if (f.curva == CurvaAbc::ClientesProdutos && f.cliente < 0 && f.produto < 0 && f.marca < 0) {
        m_ctx.dialogs.alert(QStringLiteral("Aviso"), QStringLiteral("Você precisa escolher um filtro!"));
        dblkcbbCliente->setFocus();
        return;
    }
    visualizar();
}

FiltroAbc TfrmRel_Gerenciais::filtro()
{
    FiltroAbc f;
    // With nothing selected the index is -1, which max turns into 0, the first curve, so the cast
    // does not get a negative number.
    f.curva = static_cast<CurvaAbc>(std::max(0, cbb1->currentIndex()));
    f.inicio = medt1->date();
    f.fim = medt2->date();
    f.tipoVenda = cbbTIPO_VENDA->currentText();
    // A look-up holds a value when it shows a text.
    auto valor = [](QComboBox* c) { return c->currentText().isEmpty() ? -1 : chave(c); };
    // Client and product are read for this curve only; for the others they keep the defaults of
    // FiltroAbc.
    if (f.curva == CurvaAbc::ClientesProdutos) {
        f.cliente = valor(dblkcbbCliente);
        f.produto = valor(dblkcbbProduto);
    }
    if (f.curva == CurvaAbc::ProdutosFinanceiro || f.curva == CurvaAbc::ProdutosFisico || f.curva == CurvaAbc::ClientesProdutos)
        f.marca = valor(dblkcbbMarca);
    // The search text stays in its disabled edit when the curve changes, so it is read only here,
    // where it applies. Whatever is not "Inicia" counts as "Contido", the button checked at the
    // start.
    if (f.curva == CurvaAbc::ProdutosFisico) {
        f.pesquisa = edtPesquisa->text();
        f.contido = !rbInicia->isChecked();
    }
    return f;
}

// Calls filtro again instead of receiving the one btn2Click checked, and adds fantasia to its own
// copy.
Relatorio TfrmRel_Gerenciais::monta()
{
    FiltroAbc f = filtro();
    f.fantasia = fantasia();
    return curvaAbc(m_ctx.dmgeral.UniConnection1, f);
}

} // namespace kiv::reports::ui
