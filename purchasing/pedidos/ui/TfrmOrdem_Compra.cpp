/*
 * Runs the purchase-order window, which is either browsing stored orders or editing one;
 * habilita_navegacao switches the mode and keeps it in m_editando. The order on screen lives in
 * m_ordem and m_linhas, while m_numeros and m_pos say where browsing stands. Edits change those
 * two in memory, calcula_total then renews the totals and the mostra methods redraw. Nothing of an
 * edit reaches the database until btnGravarClick has read the header with leTela, checked it and
 * passed both to RepositorioOrdens. m_pendente keeps showEvent from loading a stored order over
 * one that was just prepared.
 */
#include "purchasing/pedidos/ui/TfrmOrdem_Compra.h"
#include "purchasing/pedidos/ui/TfrmOrdem_Compra_p.h"

#include "platform/decimal/Decimal.h"
#include "platform/report/ReportError.h"
#include "purchasing/pedidos/ImpressaoOrdem.h"
#include "purchasing/pedidos/Sql_p.h"
#include "purchasing/pedidos/ui/TfrmOrdem_Compra_Desmembramento.h"
#include "shell/Valores.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>

namespace kiv::purchasing::pedidos::ui {

using namespace detalhe;
using namespace ordem;
using platform::ui::DialogButton;
using platform::ui::DialogButtons;
using platform::ui::MessageIcon;

namespace {

// A code the box lacks selects entry 0, which carregaListas fills with a blank name and code 0, so
// it reads as no choice.
void escolhe(QComboBox* c, int codigo)
{
    const int i = c->findData(codigo);
    c->setCurrentIndex(i >= 0 ? i : 0);
}

} // namespace



// A code chosen in a look-up that the box's active list does not hold is added with its name, so the
// choice is shown and stored rather than lost.
void TfrmOrdem_Compra::poeCodigo(QComboBox* c, int codigo, const QString& sqlNome)
{
    if (c->findData(codigo) < 0) {
        const QString nome = valor(*m_s.conexao, sqlNome, parametros({{"c", codigo}}));
        // When the query gives no name, the box keeps the choice it had.
        if (nome.isEmpty())
            return;
        c->addItem(nome, codigo);
    }
    escolhe(c, codigo);
}

void TfrmOrdem_Compra::btnBuscaFornecedorClick()
{
    // The look-up is an optional service, and outside editing the order's supplier must not
    // change.
    if (!m_editando || !m_s.escolhe)
        return;
    const Escolhido e = m_s.escolhe(QStringLiteral("TfrmConsulta_fornecedor"), this);
    if (e.ok && e.chave.isValid() && e.chave.toInt() > 0)
        poeCodigo(dblkcbbFornecedor, e.chave.toInt(), QStringLiteral("select razao_social from fornecedores where codigo = :c"));
}

void TfrmOrdem_Compra::btnBuscaTransportadoraClick()
{
    if (!m_editando || !m_s.escolhe)
        return;
    const Escolhido e = m_s.escolhe(QStringLiteral("TfrmConsulta_Transportadoras"), this);
    if (e.chave.isValid() && e.chave.toInt() > 0)
        poeCodigo(dblkcbbTransportadora, e.chave.toInt(), QStringLiteral("select razao_social from transportadoras where codigo = :c"));
}

void TfrmOrdem_Compra::btnTabelaFreteClick()
{
    if (!m_editando || !m_s.escolhe)
        return;
    const Escolhido e = m_s.escolhe(QStringLiteral("TfrmCad_Frete"), this);
    // The key is an amount here and not a code, so zero is accepted as a freight.
    if (!e.chave.isValid())
        return;
    edtFrete->setValue(e.chave.toDouble()); // its change handler stores the freight and recomputes
    // Taken from the box and not from the key, so the order holds the amount as the box rounded
    // and limited it.
    m_ordem.frete = deCaixa(edtFrete);
    calcula_total();
    edtFrete->setFocus();
}

// Works while browsing too, because this box only filters the grid and is no part of the order.
void TfrmOrdem_Compra::btnBuscaFiltroFornecedorClick()
{
    if (!m_s.escolhe)
        return;
    const Escolhido e = m_s.escolhe(QStringLiteral("TfrmConsulta_fornecedor"), this);
    if (e.chave.isValid() && e.chave.toInt() > 0)
        poeCodigo(cbbFiltroFornecedor, e.chave.toInt(), QStringLiteral("select razao_social from fornecedores where codigo = :c"));
}

// Fixed two-place format for the amounts that do not follow the shop's masks, such as the line
// discount and the totals in the search grid.
QString TfrmOrdem_Compra::formata(const Decimal& v) const { return v.format(u"#,##0.00"); }

// With two decimals, a double that lies a hair below 12.35 comes back as exactly 12.35, so no
// binary remainder enters the totals.
Decimal TfrmOrdem_Compra::deCaixa(const QDoubleSpinBox* caixa)
{
    // the box holds its value to its own places: exact once rounded there
    return Decimal::fromDouble(caixa->value(), caixa->decimals());
}

namespace {

// An empty or refused mask falls back to the value rounded to casas; 3 gets the three-place
// pattern and any other number the two-place one.
QString comMascara(const Decimal& v, const QString& mascara, int casas)
{
    if (!mascara.isEmpty()) {
        try {
            return v.format(mascara);
        } catch (const std::exception&) {
            // a mask the formatter refuses shows the plain number
        }
    }
    return v.round(casas).format(casas == 3 ? u"#,##0.000" : u"#,##0.00");
}

// Places after the mask's decimal point, for the edit boxes that show money.
int casasDaMascara(const QString& mascara, int padrao)
{
    // Only the section before the first semicolon counts: "#,##0.000;-#,##0.000" is cut to
    // "#,##0.000", whose point is at index 5, and the three zeros after it give 3.
    const QString primeira = mascara.section(QLatin1Char(';'), 0, 0);
    const qsizetype ponto = primeira.indexOf(QLatin1Char('.'));
    if (primeira.isEmpty())
        return padrao;
    int casas = 0;
    // A mask without a point, such as "#,##0", leaves ponto at -1, so the loop does not run and
    // the result is 0. The default applies only to an empty mask.
    for (qsizetype i = ponto + 1; ponto >= 0 && i < primeira.size(); ++i)
        if (primeira[i] == u'0' || primeira[i] == u'#')
            ++casas;
    return casas;
}

} // namespace

QString TfrmOrdem_Compra::formataQtd(const Decimal& v) const { return comMascara(v, m_mascaraQtd, 3); }

QString TfrmOrdem_Compra::formataValor(const Decimal& v) const { return comMascara(v, m_mascaraValor, 2); }

// Has to run before rows or totals are drawn, since formataQtd and formataValor read the masks
// stored here.
void TfrmOrdem_Compra::aplicaMascaras()
{
    const Linha e = detalhe::linhas(*m_s.conexao, QStringLiteral("select mascara_qtd, mascara_valor_entrada from empresa limit 1")).value(0);
    m_mascaraQtd = texto(e, "mascara_qtd").trimmed();
    m_mascaraValor = texto(e, "mascara_valor_entrada").trimmed();
    // Thousands are grouped when there is no mask or when its first section contains a comma.
    const bool milhar = m_mascaraValor.isEmpty() || m_mascaraValor.section(QLatin1Char(';'), 0, 0).contains(QLatin1Char(','));
    for (QDoubleSpinBox* b : {edtDesconto, edtFrete}) {
        // Changing the decimals can alter the box's value; with signals blocked, that does not
        // pass for an edit of the discount or freight.
        const QSignalBlocker bloqueio(b);
        const double v = b->value();
        b->setDecimals(casasDaMascara(m_mascaraValor, 2));
        b->setGroupSeparatorShown(milhar);
        b->setValue(v);
    }
}

// Any answer other than OK counts as a refusal. Only a save, with grava set, proposes OK as the
// default button; the deleting and cancelling questions propose none.
bool TfrmOrdem_Compra::confirma(const QString& texto, bool grava)
{
    return m_s.dialogs->ask(QStringLiteral("Alerta"), texto, MessageIcon::Question, DialogButtons(DialogButton::Ok) | DialogButton::Cancel,
                            grava ? DialogButton::Ok : DialogButton::None)
           == DialogButton::Ok;
}

void TfrmOrdem_Compra::alerta(const QString& texto, const QString& titulo) { m_s.dialogs->alert(titulo, texto); }

// Refilling a box drops its current choice, so a code has to be selected with escolhe after this
// has run, not before.
void TfrmOrdem_Compra::carregaListas()
{
    auto& c = *m_s.conexao;
    const auto enche = [&c](QComboBox* combo, const QString& sql) {
        const QSignalBlocker b(combo);
        combo->clear();
        // The blank entry with code 0 must stay first, because escolhe falls back to index 0 for
        // "none".
        combo->addItem(QString(), 0);
        for (const Linha& l : detalhe::linhas(c, sql))
            combo->addItem(texto(l, "nome").trimmed(), rowInt(l, "codigo"));
    };
    enche(dblkcbbFornecedor, QStringLiteral("select codigo, razao_social as nome from fornecedores where ativo = 'SIM' order by razao_social"));
    enche(cbbFiltroFornecedor, QStringLiteral("select codigo, razao_social as nome from fornecedores where ativo = 'SIM' order by razao_social"));
    enche(dblkcbbTransportadora,
          QStringLiteral("select codigo, razao_social as nome from transportadoras where ativo = 'SIM' order by razao_social"));
    enche(dblkcbbCondicao, QStringLiteral("select codigo, descricao as nome from condicaopag_fornec where ativo = 'SIM' order by descricao"));
    enche(dblkcbbEndereco, QStringLiteral("select id_empresa_endereco as codigo, razaosocial as nome from empresa_endereco"));
}

void TfrmOrdem_Compra::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    aplicaMascaras();
    carregaListas();
    carregaGrade();
    // Without a pending order the window starts in browsing mode at position 0, the newest order,
    // or at -1 when there are none.
    if (!m_pendente) {
        recarregaNumeros();
        m_pos = m_numeros.isEmpty() ? -1 : 0;
        pgcFicha->setCurrentIndex(0);
        habilita(false);
        habilita_navegacao(true);
    }
    pgcPrincipal->setCurrentIndex(0);
    pgcFicha->setCurrentIndex(0);
    {
        const QSignalBlocker b(chkMostrarExcluidos);
        chkMostrarExcluidos->setChecked(false);
    }
    if (m_pendente) {
        // A pending order is drawn from memory, since mostraOrdem would replace m_ordem and
        // m_linhas with stored data.
        mostraLinhas();
        mostraTotais();
    } else {
        mostraOrdem();
    }    // Browsing opens on the order's items, editing on its first field: not on the tool bar's first button.
    if (cbbTipo->isEnabled())
        cbbTipo->setFocus();
    else
        grdItens->setFocus();
}

// Keeps m_pos valid after the list has changed. At index 4 of five orders, losing one moves it to
// 3; an empty list gives -1; and when orders turn up after an empty list, -1 becomes 0.
void TfrmOrdem_Compra::recarregaNumeros()
{
    m_numeros = RepositorioOrdens(*m_s.conexao).numeros(chkMostrarExcluidos->isChecked());
    if (m_pos >= m_numeros.size())
        m_pos = m_numeros.size() - 1;
    if (m_pos < 0 && !m_numeros.isEmpty())
        m_pos = 0;
}

void TfrmOrdem_Compra::mostraOrdem()
{
    if (m_pos >= 0 && m_pos < m_numeros.size()) {
        if (const auto o = RepositorioOrdens(*m_s.conexao).carrega(m_numeros[m_pos]))
            m_ordem = *o;
    } else {
        // With nothing to browse, a blank order is shown. It is marked as not new because
        // btnCancelarClick hands new orders to cancelaNova.
        m_ordem = Ordem();
        m_ordem.nova = false;
    }
    // Raised while the boxes are filled, so a change signal arriving meanwhile can be told from
    // the user's own input.
    m_mostrando = true;
    edtNumero->setText(m_ordem.id > 0 ? QString::number(m_ordem.id) : QString());
    lblSituacao->setText(m_ordem.situacao);
    cbbTipo->setCurrentText(m_ordem.tipo.isEmpty() ? QString::fromUtf16(kOrdemCompra) : m_ordem.tipo);
    dtpData->setDate(m_ordem.data);
    dtpPrevisao->setDate(m_ordem.previsao);
    edtDataRecebimento->setText(m_ordem.data_recebimento.toString(QStringLiteral("dd/MM/yyyy")));
    escolhe(dblkcbbFornecedor, m_ordem.id_fornecedor);
    edtComprador->setText(m_ordem.comprador);
    escolhe(dblkcbbEndereco, m_ordem.id_empresa_endereco);
    edtNumDcto->setText(m_ordem.num_dcto);
    edtMensagem->setText(m_ordem.menagem);
    mmoObs->setPlainText(m_ordem.obs);
    escolhe(dblkcbbTransportadora, m_ordem.id_transportadora);
    escolhe(dblkcbbCondicao, m_ordem.codigo_cond_pag_fornec);
    edtDesconto->setValue(m_ordem.desconto.toDouble());
    edtFrete->setValue(m_ordem.frete.toDouble());
    m_mostrando = false;
    atualiza();
}

// Reads the rows and the quotation's suppliers again from the database, which discards row changes
// held only in m_linhas. An order without a positive id gets empty lists and no query.
void TfrmOrdem_Compra::atualiza()
{
    m_linhas = m_ordem.id > 0 ? RepositorioOrdens(*m_s.conexao).linhas(m_ordem.id) : QList<LinhaOrdem>();
    lstFornecedoresCotacao->clear();
    if (m_ordem.id > 0)
        for (const Linha& l : detalhe::linhas(*m_s.conexao,
                                     QStringLiteral("select f.fantasia from ordem_compra_fornecedor o left join fornecedores f"
                                                    " on f.codigo = o.id_fornecedor where o.id_ordem_compra = :id"),
                                     parametros({{"id", m_ordem.id}})))
            lstFornecedoresCotacao->addItem(texto(l, "fantasia").trimmed());
    mostraLinhas();
    mostraTotais();
}

void TfrmOrdem_Compra::mostraLinhas()
{
    // Placing items emits change signals; unblocked, they could lead back into linhaEditada, which
    // itself calls this method.
    const QSignalBlocker b(grdItens);
    grdItens->setRowCount(static_cast<int>(m_linhas.size()));
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    for (int i = 0; i < m_linhas.size(); ++i) {
        const LinhaOrdem& l = m_linhas[i];
        // The texts stand in column order and the loop below indexes them up to NColunas, so a new
        // column needs its text at the same position. A suggested quantity that was never set
        // shows as blank, not as zero.
        const QStringList textos{QString::number(l.sequencia),
                                 l.codigo_produto,
                                 l.descricao,
                                 l.marca,
                                 l.quantidade_sugerida ? l.quantidade_sugerida->round(3).format(u"#,##0.000") : QString(),
                                 formataQtd(l.quantidade),
                                 formataQtd(l.quantidade_recebida),
                                 formataValor(l.preco),
                                 formata(l.desconto),
                                 formataValor(l.total)};
        for (int c = 0; c < NColunas; ++c) {
            auto* item = new QTableWidgetItem(textos[c]);
            // The columns from Sugerida onwards hold numbers and are aligned to the right.
            if (c >= Sugerida)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (l.status_estoque == u"M") {
                item->setBackground(Qt::yellow);
                item->setForeground(Qt::black);
            } else if (l.status_estoque == u"Z") {
                item->setBackground(Qt::red);
                item->setForeground(Qt::white);
            }
            grdItens->setItem(i, c, item);
        }
    }
    // A quotation hides ordered quantity, received quantity and price. The type comes from the box
    // because m_ordem.tipo lags behind it until leTela runs.
    const bool cotacao = cbbTipo->currentText() == QString::fromUtf16(kCotacao);
    for (int c : {Qtd, Recebida, Preco})
        grdItens->setColumnHidden(c, cotacao);
}

// Only displays what m_ordem already holds; after an edit, calcula_total must have run first.
void TfrmOrdem_Compra::mostraTotais()
{
    edtTotalBruto->setText(formataValor(m_ordem.total_bruto));
    edtDescProdutos->setText(formataValor(m_ordem.desconto_produtos));
    edtTotalLiquido->setText(formataValor(m_ordem.total_liquido));
}

// Takes a typed cell into m_linhas, renews the totals and redraws the grid, so the number
// reappears in the shop's format. Grid row and list index are the same number, which is why the
// row is checked against m_linhas.
void TfrmOrdem_Compra::linhaEditada(int linha, int coluna)
{
    if (!m_editando || linha < 0 || linha >= m_linhas.size())
        return;
    LinhaOrdem& l = m_linhas[linha];
    // The shop's format; what is no number ("1e3", letters) is told at the cell and changes nothing,
    // a sign is kept for the save's bounds to refuse by name.
    const auto lido = shell::leNumero(grdItens->item(linha, coluna)->text(), true);
    if (!lido.ok()) {
        alerta(lido.motivo, QStringLiteral("Atenção"));
        // Redrawing puts the stored value back over the refused text.
        mostraLinhas();
        return;
    }
    const Decimal n = *lido.valor;
    switch (coluna) {
    case Sugerida: l.quantidade_sugerida = n; break;
    case Qtd: l.quantidade = n; break;
    case Recebida: l.quantidade_recebida = n; break;
    case Preco: l.preco = n; break;
    case Desconto: l.desconto = n; break;
    case Total: l.total = n; break;
    default: return;
    }
    // Only quantity, price and discount renew the line total. A total typed by hand is not
    // overwritten at this step, but a later change to one of the three replaces it.
    if (coluna == Qtd || coluna == Preco || coluna == Desconto)
        l.total = totalLinha(l.preco, l.quantidade, l.desconto);
    calcula_total();
    mostraLinhas();
}

// Covers the header fields only; the buttons and the grid belong to habilita_navegacao. The two
// are called together with opposite values: true here goes with false there.
void TfrmOrdem_Compra::habilita(bool valor)
{
    for (QWidget* w : std::initializer_list<QWidget*>{cbbTipo, dtpData, dtpPrevisao, dblkcbbFornecedor, edtComprador, dblkcbbEndereco,
                                                      edtMensagem, mmoObs, lstFornecedoresCotacao, dblkcbbTransportadora,
                                                      dblkcbbCondicao, edtDesconto, edtFrete})
        w->setEnabled(valor);
    for (QPushButton* b : {btnBuscaFornecedor, btnBuscaTransportadora, btnTabelaFrete})
        b->setEnabled(valor);
    // These two stay locked in both modes and leTela does not read them back, while the search
    // filter stays usable in both.
    edtDataRecebimento->setEnabled(false);
    edtNumDcto->setEnabled(false);
    cbbFiltroFornecedor->setEnabled(true);
}

// True means browsing, false means editing. Since m_editando is set here, this has to be called
// before any method that returns early outside editing, such as calcula_total.
void TfrmOrdem_Compra::habilita_navegacao(bool valor)
{
    m_editando = !valor;
    // When no permission service is supplied, every right asked for here counts as denied.
    const auto tem = [this](const char* coluna) {
        return m_s.temPermissao && m_s.temPermissao(QStringLiteral("E1300"), QString::fromLatin1(coluna));
    };
    btnNovo->setEnabled(valor && tem("inclui"));
    btnModificar->setEnabled(valor && tem("altera"));
    btnExcluir->setEnabled(valor && tem("exclui"));
    // Removing a row needs the same right as deleting an order, but is offered only while editing.
    btnExcluirItem->setEnabled(!valor && tem("exclui"));
    btnGravar->setEnabled(!valor);
    btnCancelar->setEnabled(!valor);
    for (QPushButton* b : {btnPrimeiro, btnAnterior, btnProximo, btnUltimo, btnFechar})
        b->setEnabled(valor);
    grdItens->setEditTriggers(valor ? QAbstractItemView::NoEditTriggers : QAbstractItemView::AllEditTriggers);
}

// Copies the editable header boxes into m_ordem, with buyer and message in capitals and the notes
// as typed. Situation, receipt date and document number are not copied and keep the values they
// had in m_ordem.
void TfrmOrdem_Compra::leTela()
{
    m_ordem.tipo = cbbTipo->currentText();
    m_ordem.data = dtpData->date();
    m_ordem.previsao = dtpPrevisao->date();
    m_ordem.id_fornecedor = codigoDe(dblkcbbFornecedor);
    m_ordem.comprador = edtComprador->text().toUpper();
    m_ordem.id_empresa_endereco = codigoDe(dblkcbbEndereco);
    m_ordem.menagem = edtMensagem->text().toUpper();
    m_ordem.obs = mmoObs->toPlainText();
    m_ordem.id_transportadora = codigoDe(dblkcbbTransportadora);
    m_ordem.codigo_cond_pag_fornec = codigoDe(dblkcbbCondicao);
    m_ordem.desconto = deCaixa(edtDesconto);
    m_ordem.frete = deCaixa(edtFrete);
}

// Works from m_ordem and m_linhas, not from the boxes, so a new discount or freight must be stored
// in m_ordem first. While browsing it does nothing, and the totals stay as they were loaded.
void TfrmOrdem_Compra::calcula_total()
{
    if (!m_editando)
        return;
    pedidos::calculaTotal(m_ordem, m_linhas);
    mostraTotais();
}

// Opens the window's state on an order made elsewhere, already in editing mode. Going into editing
// first matters, because calcula_total near the end would otherwise return without computing.
void TfrmOrdem_Compra::preparaOrdem(const Ordem& ordem, const QList<LinhaOrdem>& linhas)
{
    m_ordem = ordem;
    m_linhas = linhas;
    habilita(true);
    habilita_navegacao(false);
    m_pendente = true;
    m_mostrando = true;
    edtNumero->setText(QString::number(ordem.id));
    lblSituacao->setText(ordem.situacao);
    cbbTipo->setCurrentText(ordem.tipo);
    dtpData->setDate(ordem.data);
    dtpPrevisao->setDate(ordem.previsao);
    // The supplier can be selected only once its list is loaded.
    carregaListas();
    escolhe(dblkcbbFornecedor, ordem.id_fornecedor);
    edtComprador->clear();
    edtMensagem->clear();
    mmoObs->clear();
    edtDesconto->setValue(0);
    edtFrete->setValue(0);
    m_mostrando = false;
    calcula_total();
    mostraLinhas();
}

void TfrmOrdem_Compra::btnNovoClick()
{
    // The order already carries its number here, before any save, so giving it up goes through
    // cancelaNova in btnCancelarClick.
    m_ordem = RepositorioOrdens(*m_s.conexao).novaOrdem();
    m_linhas.clear();
    // Tells showEvent to leave this unsaved order alone.
    m_pendente = true;
    habilita(true);
    habilita_navegacao(false);
    m_mostrando = true;
    edtNumero->setText(QString::number(m_ordem.id));
    lblSituacao->setText(m_ordem.situacao);
    cbbTipo->setCurrentText(m_ordem.tipo);
    dtpData->setDate(m_ordem.data);
    dtpPrevisao->setDate(m_ordem.previsao);
    edtDataRecebimento->clear();
    escolhe(dblkcbbFornecedor, 0);
    edtComprador->clear();
    escolhe(dblkcbbEndereco, 0);
    edtNumDcto->clear();
    edtMensagem->clear();
    mmoObs->clear();
    lstFornecedoresCotacao->clear();
    escolhe(dblkcbbTransportadora, 0);
    escolhe(dblkcbbCondicao, 0);
    edtDesconto->setValue(0);
    edtFrete->setValue(0);
    m_mostrando = false;
    mostraLinhas();
    mostraTotais();
    cbbTipo->setFocus();
}

void TfrmOrdem_Compra::btnModificarClick()
{
    // Only an order whose situation is still kNaoAtualizada can be edited; for any other the click
    // does nothing. The order is edited as it was loaded, and a change made meanwhile at another
    // workstation comes to light when grava answers.
    if (m_ordem.id <= 0 || m_ordem.situacao != QString::fromUtf16(kNaoAtualizada))
        return;
    habilita(true);
    habilita_navegacao(false);
}

void TfrmOrdem_Compra::btnExcluirClick()
{
    if (m_numeros.isEmpty())
        return;
    if (confirma(QStringLiteral("Deseja realmente excluir essa ordem de compra"))) {
        RepositorioOrdens(*m_s.conexao).exclui(m_ordem.id);
        recarregaNumeros();
        // Moves to the last index, which is the oldest order, or to -1 when none is left, and
        // mostraOrdem then shows a blank one.
        m_pos = m_numeros.size() - 1;
    }
    mostraOrdem();
}

void TfrmOrdem_Compra::btnExcluirItemClick()
{
    const int linha = grdItens->currentRow();
    if (!m_editando || linha < 0 || linha >= m_linhas.size())
        return;
    if (!confirma(QStringLiteral("Deseja realmente excluir este item?")))
        return;
    // The row leaves only the list in memory; the stored order changes when it is saved. The
    // redraw must follow, because grid rows are matched to m_linhas by index.
    m_linhas.removeAt(linha);
    calcula_total();
    mostraLinhas();
}

void TfrmOrdem_Compra::btnLimparClick()
{
    if (!confirma(QStringLiteral("Deseja realmente Limpar a tabela de Ordem de Compra?")))
        return;
    // Whatever the question's wording suggests, only rows with an ordered quantity of zero go:
    // quantities 0, 2 and 0 leave the single row with 2.
    m_linhas.removeIf([](const LinhaOrdem& l) { return l.quantidade.isZero(); });
    calcula_total();
    mostraLinhas();
    m_s.dialogs->message(QStringLiteral("Informação"), QStringLiteral("Limpeza de tabela Concluída!"));
}

void TfrmOrdem_Compra::btnGravarClick()
{
    if (!m_editando)
        return;
    // The header is read first, because the totals depend on the discount and freight it puts into
    // m_ordem.
    leTela();
    calcula_total();
    if (m_ordem.id_fornecedor <= 0) {
        alerta(QStringLiteral("Campo Fornecedor é obrigatório"));
        dblkcbbFornecedor->setFocus();
        return;
    }
    if (m_ordem.comprador.trimmed().isEmpty()) {
        alerta(QStringLiteral("Campo Comprador é obrigatório"));
        edtComprador->setFocus();
        return;
    }
    if (m_linhas.isEmpty()) {
        alerta(QStringLiteral("Pelo menos um produto é obrigatório"));
        return;
    }
    const QString minima = valor(*m_s.conexao, QStringLiteral("select compra_minima from fornecedores where codigo = :f"),
                                 parametros({{"f", m_ordem.id_fornecedor}}));
    // A returned text names a value out of bounds and stops the save, leaving the window in
    // editing mode.
    if (const auto v = confereValores(m_ordem, m_linhas)) {
        alerta(*v);
        return;
    }
    // The supplier's minimum only warns. With a minimum of 500.00 and a net total of 480.00 the
    // message appears, and the user can still save at the next question.
    if (!minima.isEmpty() && m_ordem.total_liquido < Decimal::parse(minima, QLatin1Char('.')))
        alerta(QStringLiteral("Este fornecedor exige uma compra mínima de R$ ")
               + formata(Decimal::parse(minima, QLatin1Char('.'))));
    if (!confirma(QStringLiteral("Deseja realmente salvar?"), true))
        return;
    const ResultadoGravacao r = RepositorioOrdens(*m_s.conexao).grava(m_ordem, m_linhas);
    // After a refused save the window stays in editing mode with the data intact, unless the
    // result asks for a reload.
    if (!r.gravado) {
        alerta(r.mensagem);
        if (r.recarregar) {
            // changed at another workstation: the order as it stands now
            m_pendente = false;
            habilita(false);
            habilita_navegacao(true);
            recarregaNumeros();
            if (const auto lida = RepositorioOrdens(*m_s.conexao).carrega(m_ordem.id))
                m_ordem = *lida;
            mostraOrdem();
        }
        return;
    }
    m_pendente = false;
    habilita(false);
    habilita_navegacao(true);
    recarregaNumeros();
    // A new order enters m_numeros only with the reload above, so its position is looked up
    // afterwards. If the number is not listed, indexOf gives -1, which becomes 0, the newest
    // order.
    m_pos = std::max(0, static_cast<int>(m_numeros.indexOf(m_ordem.id)));
    // A saved quotation goes on to its suppliers' window. That runs before mostraOrdem, so the
    // supplier list read there is as that window left it.
    if (m_ordem.tipo == QString::fromUtf16(kCotacao) && m_s.janela)
        if (QDialog* d = m_s.janela(QStringLiteral("TfrmOrdem_Compra_Fornecedores")))
            d->exec();
    mostraOrdem();
}

void TfrmOrdem_Compra::btnCancelarClick()
{
    if (!m_editando || !confirma(QStringLiteral("Deseja realmente cancelar?")))
        return;
    // A new order already has a number, so it is given up through the repository, with the header
    // as it stands on the screen. For a stored order it is enough to drop the changes in memory.
    if (m_ordem.nova) {
        leTela();
        RepositorioOrdens(*m_s.conexao).cancelaNova(m_ordem);
    }
    m_pendente = false;
    habilita(false);
    habilita_navegacao(true);
    recarregaNumeros();
    // Loads the order at m_pos again, which replaces the edited header and rows.
    mostraOrdem();
}

// A passo of -2 goes to the oldest order and 2 to the newest; other values are subtracted from the
// index. With five orders and index 3, passo 1 gives 2, a newer order, and -1 gives 4; a further
// -1 stays at 4, as the ends do not wrap.
void TfrmOrdem_Compra::navega(int passo)
{
    if (m_editando || m_numeros.isEmpty())
        return;
    // the list runs newest first
    if (passo == -2)
        m_pos = static_cast<int>(m_numeros.size()) - 1;
    else if (passo == 2)
        m_pos = 0;
    else
        m_pos = std::clamp(m_pos - passo, 0, static_cast<int>(m_numeros.size()) - 1);
    mostraOrdem();
}

void TfrmOrdem_Compra::pesquisa_produto()
{
    if (!m_s.pesquisaProduto)
        return;
    const auto p = m_s.pesquisaProduto(this);
    if (!p)
        return;
    // The list holds one row per product id, so a product chosen again is refused and its quantity
    // is to be raised instead.
    for (const LinhaOrdem& l : m_linhas)
        if (l.id_produto == p->idProduto) {
            alerta(QStringLiteral("Produto já está na lista: aumente sua quantidade"), QStringLiteral("Atenção"));
            return;
        }
    LinhaOrdem l;
    l.id_produto = p->idProduto;
    l.codigo_marca = p->codigoMarca;
    l.codigo_produto = p->codigoProduto;
    l.descricao = p->descricao;
    l.marca = p->marca;
    l.sequencia = 1;
    l.quantidade = 1;
    // The starting price is the stock cost of this product and brand. If there is none, the row
    // starts at zero and the price can be typed into the grid.
    const QString custo = valor(*m_s.conexao, QStringLiteral("select preco_custo from estoque where codigo = :p and codigo_marca = :m"),
                                parametros({{"p", l.id_produto}, {"m", l.codigo_marca}}));
    l.preco = custo.isEmpty() ? Decimal() : Decimal::parse(custo, QLatin1Char('.'));
    l.total = totalLinha(l.preco, l.quantidade, l.desconto);
    m_linhas << l;
    calcula_total();
    mostraLinhas();
}

// The report receives the order's number and not m_linhas, so row changes still in memory are not
// passed to it. A positive fornecedor prints the order for that supplier in place of the order's
// own.
void TfrmOrdem_Compra::imprime(bool exporta, int fornecedor)
{
    if (m_ordem.id <= 0)
        return;
    try {
        ImpressaoOrdem i(*m_s.conexao, m_s.pastaPrograma, m_ordem.id, fornecedor > 0 ? fornecedor : m_ordem.id_fornecedor);
        // The PDF has the same file name for every order; without exporta, the report goes to the
        // preview if one is supplied.
        if (exporta)
            i.exportaPdf(QDir(m_s.pastaTrabalho).filePath(QStringLiteral("ordem_compra.pdf")));
        else if (m_s.previa)
            m_s.previa(i.relatorio(), this);
    } catch (const std::exception& e) {
        // A failure while building, exporting or previewing is shown as a message and does not
        // leave this method.
        alerta(QString::fromUtf8(e.what()));
    }
}

void TfrmOrdem_Compra::btnDesmembrarClick()
{
    // The splitting dialog is given only the order's number, so it is not opened over changes that
    // are still unsaved.
    if (m_editando || m_ordem.id <= 0)
        return;
    if (cbbTipo->currentText() == QString::fromUtf16(kOrdemCompra)) {
        alerta(QStringLiteral("Somente cotações podem ser desmembradas"));
        return;
    }
    TfrmOrdem_Compra_Desmembramento d(m_s, m_ordem.id, this);
    d.exec();
}

void TfrmOrdem_Compra::btnEnviarClick()
{
    if (m_ordem.id <= 0 || !m_s.escolheEmails)
        return;
    const QStringList emails = m_s.escolheEmails(this, m_ordem.id_fornecedor, dblkcbbFornecedor->currentText());
    QList<ContatoFornecedor> contatos;
    // Each chosen address becomes a contact with its first two fields blank. If none was chosen,
    // enviaOrdem is called with an empty list.
    for (const QString& e : emails)
        contatos << ContatoFornecedor{QString(), QString(), e, true};
    const QString erro = enviaOrdem(*m_s.conexao, m_s.pastaPrograma, m_s.pastaTrabalho, m_ordem.id, contatos, m_s.enviaEmail);
    // An empty text means there is nothing to report; any other is shown to the user.
    if (!erro.isEmpty())
        alerta(erro);
}

void TfrmOrdem_Compra::carregaGrade()
{
    // The coalesce keeps orders whose situation is null: in SQL, null <> 'EXCLUIDA' is not true,
    // and they would drop out of the list.
    const QList<Linha> ls = detalhe::linhas(*m_s.conexao, QStringLiteral("select o.data, o.id_ordem_compra, f.razao_social, o.situacao,"
                                                                " o.total_liquido from ordem_compra o left join fornecedores f"
                                                                " on f.codigo = o.id_fornecedor where coalesce(o.situacao, '')"
                                                                " <> 'EXCLUIDA' order by o.id_ordem_compra desc"));
    grdGrade->setProperty("linhas", QVariant::fromValue(static_cast<int>(ls.size())));
    grdGrade->setRowCount(0);
    for (const Linha& l : ls) {
        const int r = grdGrade->rowCount();
        grdGrade->insertRow(r);
        // btnPesquisarGradeClick finds number, supplier and situation at columns 1, 2 and 3, so a
        // change of order here must be made there too. A date that cannot be read shows as blank.
        const QStringList t{QDate::fromString(texto(l, "data"), Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy")),
                            texto(l, "id_ordem_compra"), texto(l, "razao_social").trimmed(), texto(l, "situacao"),
                            formata(rowDecimal(l, "total_liquido"))};
        for (int c = 0; c < t.size(); ++c) {
            auto* item = new QTableWidgetItem(t[c]);
            if (c == 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdGrade->setItem(r, c, item);
        }
    }
}

// Hides or shows the rows already loaded, without a new query; a row must pass all three filters.
// The number matches anywhere in the text: "12" keeps 12, 112 and 1203.
void TfrmOrdem_Compra::btnPesquisarGradeClick()
{
    const QString numero = edtFiltroNumero->text();
    const QString status = cbbFiltroStatus->currentText();
    const QString fornecedor = cbbFiltroFornecedor->currentText();
    for (int r = 0; r < grdGrade->rowCount(); ++r) {
        bool mostra = numero.isEmpty() || grdGrade->item(r, 1)->text().contains(numero);
        mostra = mostra && (status.isEmpty() || status == u"TODOS" || grdGrade->item(r, 3)->text() == status);
        // The grid holds no supplier code, so the names are compared; the code only tells whether
        // a supplier was chosen at all.
        mostra = mostra && (codigoDe(cbbFiltroFornecedor) <= 0 || grdGrade->item(r, 2)->text() == fornecedor);
        grdGrade->setRowHidden(r, !mostra);
    }
    grdGrade->setFocus();
}

void TfrmOrdem_Compra::closeEvent(QCloseEvent* e)
{
    // Closing while editing asks the cancel question first, so that on OK a new order still passes
    // through cancelaNova.
    if (m_editando)
        btnCancelarClick();
    QDialog::closeEvent(e);
}

} // namespace kiv::purchasing::pedidos::ui
