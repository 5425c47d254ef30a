/*
 * Shows a price calculation as a grid of edits and recomputes it whenever the user leaves an
 * input. The arithmetic lives in CalculoMarketplace, which works on one text per field; this
 * window only carries texts between it and the edits. Each round goes the same way: edits into
 * m_calculo.texto, the calculation, then mostra back to the edits. The numeric value of
 * CampoMarketplace is the shared index of both arrays, so the two must stay in step.
 */
#include "reports/ui/TfrmMarketplace.h"

#include "platform/decimal/Decimal.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <stdexcept>

namespace kiv::reports::ui {

using C = CampoMarketplace;

namespace {

// One grid row: a field with its label on each side. A null rotuloDireita means the right side is
// not placed at all, so the margin row just repeats C::M there as a filler.
struct Linha {
    C esquerda, direita;
    const char* rotuloEsquerda;
    const char* rotuloDireita;
};
// Percentages on the left, reais on the right; the cost and the price share the first rows.
const Linha kLinhas[] = {
    {C::C, C::P, "Preço de Custo KIV R$", "Preço Venda Sugerida R$"},
    {C::M, C::M, "Margem Bruto %", nullptr},
    {C::Cp, C::Ca, "Comissão Mktplace %", "Comissão Mktplace R$"},
    {C::Tp, C::Ta, "Taxa Venda por Produto %", "Taxa Venda por Produto R$"},
    {C::Fp, C::Fa, "Custo Frete %", "Custo Frete R$"},
    {C::Sp, C::Sa, "Total Custo Venda Mktplace %", "Total Custo Venda Mktplace R$"},
    {C::Ip, C::Ia, "Custo NF (Imposto) %", "Custo NF (Imposto) R$"},
    {C::Ap, C::Aa, "Custo Ads (Marketing) %", "Custo Ads (Marketing) R$"},
    {C::Rp, C::Ra, "Custo Total Real %", "Custo Total Real R$"},
    {C::Lp, C::La, "Lucro Liquido %", "Lucro Liquido R$"},
};

} // namespace

TfrmMarketplace::TfrmMarketplace(shell::ui::CadastroContext ctx, QString, shell::ui::TfrmLoading*, QWidget* parent)
    : BaseWindow(parent), m_ctx(std::move(ctx))
{
    setObjectName(QStringLiteral("frmMarketplace"));
    setWindowTitle(QStringLiteral("Marketplace"));
    setFont(platform::ui::uiFont(QStringLiteral("Tahoma"), 12));
    // Every field gets its edit here, before the grid exists, because the rows below fetch the
    // edits by field and not by order of creation.
    for (int i = 0; i < kCamposMarketplace; ++i) {
        const auto c = static_cast<C>(i);
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("edt%1").arg(i));
        e->setAlignment(Qt::AlignRight);
        if (CalculoMarketplace::entrada(c)) {
            // Digits and the comma only: no negative value can be typed.
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,%]*")), e));
            connect(e, &QLineEdit::editingFinished, this, [this, c] { platform::ui::guarded(this, [this, c] { sai(c); }); });
        } else {
            // Computed fields cannot be typed in and are skipped by Tab and by the mouse.
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
        }
        m_edits[i] = e;
    }
    for (C c : {C::Rp, C::Ra})
        edit(c)->setStyleSheet(QStringLiteral("background-color: #FF9999;"));
    for (C c : {C::Lp, C::La})
        edit(c)->setStyleSheet(QStringLiteral("background-color: #99FF99;"));
    auto* g = new QGridLayout(this);
    int linha = 0;
    for (const Linha& l : kLinhas) {
        g->addWidget(new QLabel(QString::fromUtf8(l.rotuloEsquerda), this), linha, 0);
        g->addWidget(edit(l.esquerda), linha, 1);
        if (l.rotuloDireita) {
            g->addWidget(new QLabel(QString::fromUtf8(l.rotuloDireita), this), linha, 2);
            g->addWidget(edit(l.direita), linha, 3);
        }
        ++linha;
    }
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    g->addWidget(btnFechar, linha, 3);
    connect(btnFechar, &QPushButton::clicked, this, [this] { close(); });
    setCancelButton(btnFechar);
    setEnterAsTab(true);
    QWidget* anterior = nullptr;
    // Links the edits pairwise into the order of typing: cost, margin, price, then the costs row
    // by row. The order of creation would follow the enum instead.
    for (C c : {C::C, C::M, C::P, C::Cp, C::Ta, C::Fp, C::Fa, C::Ip, C::Ap, C::Aa}) {
        if (anterior)
            setTabOrder(anterior, edit(c));
        anterior = edit(c);
    }
}

// The edits are children that the QWidget base destroys after m_calculo is already gone, so a late
// editingFinished would run sai on a dead member.
TfrmMarketplace::~TfrmMarketplace()
{
    // An edit losing its focus while the window goes would still report leaving it.
    for (QLineEdit* e : m_edits)
        disconnect(e, nullptr, this, nullptr);
}

void TfrmMarketplace::onShow()
{
    // The register hands the cost as its column's text; shown without formatting.
    const auto custo = platform::Decimal::tryParse(property("preco_custo").toString());
    // A cost that does not parse counts as 0, so the calculation always starts from a number.
    m_calculo[C::C] = custo ? custo->normalized().toString(QLatin1Char(',')) : QStringLiteral("0");
    // The cost is left out because its edit still shows the old text, which would overwrite the
    // value just loaded. The other fields keep what they held at an earlier showing.
    for (int i = 0; i < kCamposMarketplace; ++i)
        if (i != static_cast<int>(C::C))
            m_calculo.texto[i] = m_edits[i]->text();
    platform::ui::guarded(this, [this] {
        m_calculo.atualiza();
        mostra();
    });
    edit(C::C)->setFocus();
}

// Takes over all the edits, not just the one left, so texts remaining in m_calculo from a failed
// calculation are replaced at the next call. Only invalid_argument is handled here; other
// exceptions go on to the guarded call in the connection.
void TfrmMarketplace::sai(CampoMarketplace c)
{
    for (int i = 0; i < kCamposMarketplace; ++i)
        m_calculo.texto[i] = m_edits[i]->text();
    try {
        m_calculo.sai(c);
    } catch (const std::invalid_argument& e) {
        // The edits keep what they showed.
        m_ctx.dialogs.showMessage(QString::fromUtf8(e.what()));
        return;
    }
    mostra();
}

// Unchanged edits are skipped because setText would move their cursor and drop their selection.
// setText does not emit editingFinished, so this cannot start another calculation.
void TfrmMarketplace::mostra()
{
    for (int i = 0; i < kCamposMarketplace; ++i)
        if (m_edits[i]->text() != m_calculo.texto[i])
            m_edits[i]->setText(m_calculo.texto[i]);
}

} // namespace kiv::reports::ui
