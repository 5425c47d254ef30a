/*
 * Builds and runs the quantity dialog for one product and brand of an order session. The
 * constructor loads prices, stock, default discount and last sale, connects the signals and only
 * then calculates once; it stops early when there is no price, so callers must test pronto before
 * exec. Changes to quantity, state or discount lead to calcula, which simulates the item and adds
 * the taxes without touching the order. adicionar validates the boxes again and asks the session
 * to add the item.
 */
#include "sales/ui/TfrmPedido_Add_Produto_Qtd.h"

#include "shell/Valores.h"

#include "platform/db/Connection.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kiv::sales::ui {

using platform::db::Params;
using platform::db::Repeat;

namespace {

// The combo box places a blank row before these, so a state's row is its index here plus one.
const QStringList kUfs = {u"AC"_qs, u"AL"_qs, u"AM"_qs, u"AP"_qs, u"BA"_qs, u"CE"_qs, u"DF"_qs, u"ES"_qs, u"GO"_qs,
                          u"MA"_qs, u"MG"_qs, u"MS"_qs, u"MT"_qs, u"PA"_qs, u"PB"_qs, u"PE"_qs, u"PI"_qs, u"PR"_qs,
                          u"RJ"_qs, u"RN"_qs, u"RO"_qs, u"RR"_qs, u"RS"_qs, u"SC"_qs, u"SE"_qs, u"SP"_qs, u"TO"_qs};

// Reads a number typed in Brazilian form: "1.234,5" loses its dots, becomes "1234,5" and is parsed
// with the comma as decimal separator. Blank text gives no value, which callers can tell apart
// from a zero.
std::optional<Decimal> numero(const QString& texto)
{
    QString t = texto.trimmed();
    t.remove(QLatin1Char('.'));
    if (t.isEmpty())
        return std::nullopt;
    return Decimal::tryParse(t, QLatin1Char(','));
}

// Boxes are read-only unless asked otherwise; of those created here, only quantity and discount
// are editable.
QLineEdit* caixa(QWidget* pai, bool editavel = false)
{
    auto* e = new QLineEdit(pai);
    e->setReadOnly(!editavel);
    return e;
}

QString br(const Decimal& d, const char16_t* formato) { return d.format(formato); }

} // namespace

TfrmPedido_Add_Produto_Qtd::TfrmPedido_Add_Produto_Qtd(SessaoPedido& sessao, int idProduto, int codigoMarca,
                                                       std::function<void(const QString&, const QString&)> alerta,
                                                       QWidget* parent)
    : QDialog(parent), m_sessao(sessao), m_idProduto(idProduto), m_codigoMarca(codigoMarca), m_alerta(std::move(alerta))
{
    setObjectName(QStringLiteral("frmPedido_Add_Produto_Qtd"));
    setWindowTitle(QStringLiteral("Quantidade/Simulação"));
    auto* raiz = new QVBoxLayout(this);
    auto* produto = new QFormLayout;
    edtProduto = caixa(this);
    edtCodigo = caixa(this);
    edtMarca = caixa(this);
    edtPreco_Varejo = caixa(this);
    edtPreco_Atacado = caixa(this);
    edtEstoque = caixa(this);
    produto->addRow(QStringLiteral("Nome"), edtProduto);
    produto->addRow(QStringLiteral("Cód.Produto"), edtCodigo);
    produto->addRow(QStringLiteral("Marca"), edtMarca);
    produto->addRow(QStringLiteral("Preço Varejo"), edtPreco_Varejo);
    produto->addRow(QStringLiteral("Preço Atacado"), edtPreco_Atacado);
    produto->addRow(QStringLiteral("Estoque"), edtEstoque);
    raiz->addLayout(produto);
    auto* ultima = new QGroupBox(QStringLiteral("Ultima Venda"), this);
    auto* fu = new QFormLayout(ultima);
    edtultqtd = caixa(ultima);
    edtultpreco = caixa(ultima);
    edtultdesconto = caixa(ultima);
    edtultprecoliq = caixa(ultima);
    edtData = caixa(ultima);
    fu->addRow(QStringLiteral("Qtde."), edtultqtd);
    fu->addRow(QStringLiteral("Preço Bruto"), edtultpreco);
    fu->addRow(QStringLiteral("Desconto"), edtultdesconto);
    fu->addRow(QStringLiteral("Preço Liquido"), edtultprecoliq);
    fu->addRow(QStringLiteral("Data"), edtData);
    raiz->addWidget(ultima);
    auto* venda = new QFormLayout;
    edtQtde = caixa(this, true);
    edtQtde->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), edtQtde));
    cbb1 = new QComboBox(this);
    cbb1->addItem(QString());
    cbb1->addItems(kUfs);
    edtDesconto = caixa(this, true);
    edtqtddesconto = caixa(this);
    edtBruto = caixa(this);
    edtIpi = caixa(this);
    edtST = caixa(this);
    edtValor_Venda = caixa(this);
    edtTotal = caixa(this);
    venda->addRow(QStringLiteral("Qtde"), edtQtde);
    venda->addRow(QStringLiteral("UF"), cbb1);
    venda->addRow(QStringLiteral("Desconto (%)"), edtDesconto);
    venda->addRow(QStringLiteral("Quantidade para desconto"), edtqtddesconto);
    venda->addRow(QStringLiteral("Valor Bruto"), edtBruto);
    venda->addRow(QStringLiteral("IPI"), edtIpi);
    venda->addRow(QStringLiteral("ST"), edtST);
    venda->addRow(QStringLiteral("Valor Liquido"), edtValor_Venda);
    venda->addRow(QStringLiteral("Valor Total"), edtTotal);
    raiz->addLayout(venda);
    btnAdicionar = new QPushButton(QStringLiteral("Adicionar"), this);
    // Enter in "Qtde" adds through its own handler; the dialog must not press the button with the same key.
    btnAdicionar->setAutoDefault(false);
    raiz->addWidget(btnAdicionar);

    // 1. Filling, from the product's stock row.
    Params p;
    p.add(QStringLiteral("p")).setValue(idProduto);
    p.add(QStringLiteral("m")).setValue(codigoMarca);
    const auto r = sessao.conexao().exec(
        QStringLiteral("select p.descricao, p.codigo_produto, m.marca, e.preco_varejo, e.preco_atacado, e.estoque,"
                       " e.qtde_desconto, e.desconto_varejo, e.desconto_atacado"
                       " from estoque e join produtos p on p.id_produto = e.codigo left join marca m on m.codigo = e.codigo_marca"
                       " where e.codigo = :p and e.codigo_marca = :m"),
        p, Repeat::IfSafe);
    // Reads a numeric column of the first row; no row, a null or an unreadable number all give 0.
    // That lets the price test below treat a missing product and an empty price alike.
    auto col = [&r](int c) {
        const auto v = r.rows() > 0 && !r.isNull(0, c) ? Decimal::tryParse(r.text(0, c)) : std::nullopt;
        return v.value_or(Decimal());
    };
    const bool atacado = sessao.cliente().preco_padrao == QLatin1String("ATACADO");
    // The simulation starts from the wholesale price for an "ATACADO" customer and from the retail
    // price for any other value. Both prices are also kept for descontoDoValor, which makes its
    // own choice.
    m_bruto = col(atacado ? 4 : 3);
    m_varejo = col(3);
    m_atacado = col(4);
    if (r.rows() == 0 || m_bruto <= 0) {
        if (m_alerta)
            m_alerta(QStringLiteral("Alerta"), QStringLiteral("Produto sem preço"));
        // Leaves before any signal is connected and with m_pronto still false; the caller must not
        // run the dialog in this state.
        return;
    }
    edtProduto->setText(r.text(0, 0).trimmed());
    edtCodigo->setText(r.text(0, 1).trimmed());
    edtMarca->setText(r.isNull(0, 2) ? QString() : r.text(0, 2).trimmed());
    edtPreco_Varejo->setText(br(col(3), u"#,##0.00"));
    edtPreco_Atacado->setText(br(col(4), u"#,##0.00"));
    edtEstoque->setText(br(col(5), u"0.###"));
    // Columns 7 and 8 hold the retail and wholesale default discounts. The minimum quantity in
    // column 6 counts only if the chosen discount is above zero: with a discount of 0 and a
    // minimum of 10, m_qtdeDesconto stays 0.
    const Decimal padrao = col(atacado ? 8 : 7);
    m_qtdeDesconto = padrao > 0 ? col(6) : Decimal();
    edtDesconto->setText(padrao > 0 ? br(padrao, u"#0.0000") : QStringLiteral("0,00"));
    edtqtddesconto->setText(padrao > 0 ? br(m_qtdeDesconto, u"0.###") : QStringLiteral("0,00"));
    edtBruto->setText(br(m_bruto, u"#,##0.00"));
    edtQtde->setText(QStringLiteral("1"));
    if (const auto u = sessao.ultimaVenda(idProduto)) {
        edtultqtd->setText(br(u->quantidade, u"0.###"));
        edtultpreco->setText(br(u->precoOriginal, u"#,##0.00"));
        edtultdesconto->setText(br(u->desconto, u"###0.0000"));
        edtultprecoliq->setText(br(u->preco, u"###0.00"));
        edtData->setText(u->data.toString(QStringLiteral("dd/MM/yyyy")));
        m_ultimoDesconto = u->desconto;
    } else {
        for (QLineEdit* e : {edtultqtd, edtultpreco, edtultdesconto, edtultprecoliq})
            e->setText(QStringLiteral("0"));
    }
    // Row 0 is the blank state. indexOf gives -1 for an unknown state, so -1 + 1 selects the blank
    // row, while "AC" at index 0 selects row 1 and "SP" at index 25 selects row 26.
    cbb1->setCurrentIndex(std::max(0, static_cast<int>(kUfs.indexOf(sessao.cliente().uf)) + 1));
    // Connected after the boxes are filled, so the initial texts do not set off partial
    // calculations; the single calcula below covers them.
    connect(edtQtde, &QLineEdit::textChanged, this, [this] { calcula(); });
    connect(cbb1, &QComboBox::currentIndexChanged, this, [this] { calcula(); });
    // The discount recalculates when its editing ends, not on each key. This also matters to
    // descontoDoValor: its setText does not emit editingFinished, so the discount it writes starts
    // no new calculation.
    connect(edtDesconto, &QLineEdit::editingFinished, this, [this] { calcula(); });
    connect(edtQtde, &QLineEdit::returnPressed, this, [this] { adicionar(); });
    connect(btnAdicionar, &QPushButton::clicked, this, [this] { adicionar(); });
    for (QLineEdit* e : {edtValor_Venda, edtTotal, edtBruto, edtqtddesconto, edtIpi})
        e->installEventFilter(this);
    calcula();
    edtQtde->selectAll();
    edtQtde->setFocus();
    // Set last, because eventFilter ignores focus changes until the dialog is complete.
    m_pronto = true;
}

// Works in two passes, since the taxes depend on the item's discounted base: simulaItem yields the
// base, the session calculates IPI and ST on it for the chosen state, and comImpostos puts both
// into the net and total values. A blank or unreadable discount counts as 0, while the quantity is
// passed on as absent.
void TfrmPedido_Add_Produto_Qtd::calcula()
{
    const Decimal d = numero(edtDesconto->text()).value_or(Decimal());
    const auto q = numero(edtQtde->text());
    auto s = simulaItem(m_bruto, d, m_qtdeDesconto, q, m_sessao.empresa("tipo_desconto_produto"));
    const auto imp = m_sessao.impostos(cbb1->currentText(), m_idProduto, m_codigoMarca, s.base);
    edtIpi->setText(br(imp.ipi, u"#0.00"));
    edtST->setText(br(imp.icms_st, u"#0.00"));
    s = comImpostos(s, imp.ipi, imp.icms_st);
    edtValor_Venda->setText(br(s.valorLiquido, u"#0.00"));
    edtTotal->setText(br(s.total, u"###,##0.00"));
}

bool TfrmPedido_Add_Produto_Qtd::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut && m_pronto
        && (objeto == edtValor_Venda || objeto == edtTotal || objeto == edtBruto || objeto == edtqtddesconto
            || objeto == edtIpi))
        descontoDoValor();
    // The event is passed on in all cases, so the box still handles its own loss of focus.
    return QDialog::eventFilter(objeto, evento);
}

void TfrmPedido_Add_Produto_Qtd::descontoDoValor()
{
    // Here the list price is the retail one only for a "VAREJO" customer, the wholesale one otherwise.
    const Decimal lista = m_sessao.cliente().preco_padrao == QLatin1String("VAREJO") ? m_varejo : m_atacado;
    const auto valor = numero(edtValor_Venda->text());
    // A list price of 0 gives no discount to show: the boxes stay as they are.
    if (lista == 0 || !valor)
        return;
    // With a list price of 200 and a net value of 180, (200 - 180) * 100 / 200 gives a discount of
    // 10 percent. A value above the list price gives a negative one.
    edtDesconto->setText(br((lista - *valor) * 100 / lista, u"#.0000"));
    edtValor_Venda->setText(br(*valor, u"#,##0.00"));
}

// Checks the quantity, then both boxes within their limits, then adds. Closing with accept does
// not prove that an item was added, because it also happens outside editing and after an "Erro"
// refusal; the caller compares the number of items instead.
void TfrmPedido_Add_Produto_Qtd::adicionar()
{
    const auto q = numero(edtQtde->text());
    if (!q) {
        if (m_alerta)
            m_alerta(QString(), QStringLiteral("Quantidade inválida"));
        edtQtde->setFocus();
        return;
    }
    // Read again in the shop's format and bounded, each message naming its box.
    const auto qtde = shell::leValor(shell::TipoValor::Quantidade, QStringLiteral("Qtde"), edtQtde->text());
    const QString textoDesconto = edtDesconto->text().trimmed();
    // A blank discount is allowed and passed to the session as the empty value, so it must not be
    // tested as a failed reading.
    const auto desconto = textoDesconto.isEmpty()
        ? shell::ValorLido {}
        : shell::leValor(shell::TipoValor::DescontoPercentual, QStringLiteral("Desconto (%)"), textoDesconto);
    if (!qtde.ok() || (!textoDesconto.isEmpty() && !desconto.ok())) {
        if (m_alerta)
            m_alerta(QStringLiteral("Alerta"), qtde.ok() ? desconto.mensagem : qtde.mensagem);
        (qtde.ok() ? edtDesconto : edtQtde)->setFocus();
        return;
    }
    // Outside editing the dialog serves as a simulation only and closes without changing the
    // order.
    if (!m_sessao.editando()) {
        accept();
        return;
    }
    // A returned value is a refusal and an empty one means success.
    const auto r = m_sessao.adicionaItem(m_idProduto, m_codigoMarca, *qtde.valor, desconto.valor);
    if (r) {
        if (m_alerta)
            m_alerta(r->titulo, r->mensagem);
        // Permission and price errors drop the item and close; stock refusals keep the dialog open.
        if (r->titulo == QLatin1String("Erro"))
            accept();
        return;
    }
    accept();
}

} // namespace kiv::sales::ui
