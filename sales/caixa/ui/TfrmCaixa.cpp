// The cash desk: the order called up, its payment lines, the discount, and the windows it opens.
#include "sales/caixa/ui/TfrmCaixa.h"

#include "platform/db/Connection.h"
#include "sales/caixa/BancoCaixa.h"
#include "sales/caixa/ui/ControlesCaixa.h"
#include "sales/caixa/LancamentosCaixa.h"
#include "sales/caixa/ModalidadesCaixa.h"
#include "sales/caixa/RelatoriosFechamento.h"
#include "sales/caixa/ui/TfrmCaixa_Cartoes.h"
#include "sales/caixa/Vales.h"
#include "shell/Valores.h"

#include <utility>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace kiv::sales::caixa::ui {

namespace {

const QString kAlerta = QStringLiteral("Alerta");

QString fmt(const Decimal& v, const char16_t* padrao = u"#,##0.00") { return v.format(padrao); }

} // namespace

TfrmCaixa::TfrmCaixa(ServicosCaixa servicos, QWidget* parent) : QDialog(parent), m_s(std::move(servicos))
{
    setWindowTitle(QStringLiteral("Caixa"));
    buildUi();
}

// Code lists and preferences are read again at each show. The lists must be filled before limpa(),
// which then leaves both combos without a choice.
void TfrmCaixa::showEvent(QShowEvent* e)
{
    auto& c = *m_s.conn;
    carregaCodigos(dblkcbbModalidade, c, QStringLiteral("select codigo, descricao from modalidadepag where ativo = 'SIM' order by descricao"));
    carregaCodigos(dblkcbbcondicao, c, QStringLiteral("select codigo, descricao from condicaopag order by descricao"));
    const PreferenciasCaixa pref = preferenciasCaixa(c);
    // When the preference is off, both combos are locked and the order's own modality and
    // condition stand. adiciona() tests the same locked state before it asks for the next method.
    const bool altera = pref.alteraModalidade;
    m_vendeSemNota = pref.vendeSemNota;
    dblkcbbModalidade->setEnabled(altera);
    dblkcbbcondicao->setEnabled(altera);
    // The text of this label is the fiscal state itself: alternaFiscal() changes it and confirma()
    // compares it with "Conectado". Where sales without a note are not allowed it starts as
    // "Conectado"; otherwise it follows aberturaCaixa, and without that service it starts as
    // "Desconectado".
    painel[3]->setText(!m_vendeSemNota ? QStringLiteral("Conectado")
                                       : (m_s.aberturaCaixa && m_s.aberturaCaixa() == QLatin1String("Conectado") ? QStringLiteral("Conectado")
                                                                                                                  : QStringLiteral("Desconectado")));
    limpa();
    atualizaStatus();
    QDialog::showEvent(e);
    conectaTef();
    // The PIX charges a stop left open: removed at the provider or taken into the journal as paid.
    if (m_s.liquidaPix) {
        try {
            m_s.liquidaPix();
        } catch (const std::exception& e) {
            m_s.alerta(kAlerta, detalhe::mensagemDe(e));
        }
    }
}

// At the first active modality that goes through TEF the component is started and the pin-pad
// greets; a failure is only reported, the desk still opens.
void TfrmCaixa::conectaTef()
{
    if (!m_s.tef)
        return;
    if (!temModalidadeTef(*m_s.conn))
        return;
    if (m_s.ocupado)
        m_s.ocupado(true);
    // The failure is kept in a flag so that the busy state is switched off before the alert waits
    // for the cashier.
    bool falhou = false;
    try {
        // A component already started is not started again at a later show; only the greeting is
        // repeated.
        if (!m_s.tef->tef->Inicializado())
            inicializa_tef(*m_s.tef);
        m_s.tef->tef->ExibirMensagemPinPad(QStringLiteral("Sistema KIV"));
    } catch (const std::exception&) {
        falhou = true;
    }
    if (m_s.ocupado)
        m_s.ocupado(false);
    if (falhou)
        m_s.alerta(kAlerta, QStringLiteral("Erro ao conectar com TEF"));
}

// Fills the first three labels from the database, at each show and after the opening and closing
// windows. The fourth label belongs to the fiscal state and is left alone.
void TfrmCaixa::atualizaStatus()
{
    const auto u = m_s.usuario();
    const auto st = verificaCaixaAberto(*m_s.conn, u.idusuario, u.nome);
    painel[0]->setText(st.estado);
    painel[1]->setText(st.usuario);
    painel[2]->setText(st.numero);
}

// Resets the screen and the sale held in memory, nothing else. Charges, the reservation and
// m_identificadorTef are not touched, so callers deal with these first: once m_linhas is empty,
// desfazCobrancas() has nothing left from which to undo a charge.
void TfrmCaixa::limpa()
{
    m_pedido = PedidoCaixa();
    m_linhas.clear();
    m_parcial = Decimal();
    m_desconto = Decimal();
    edt1->clear();
    Edit2->clear();
    edt2->setText(QStringLiteral("-"));
    Edit5->clear();
    Edit3->setText(QStringLiteral("0,00"));
    Edit4->setText(QStringLiteral("0,00"));
    Edit6->setText(QStringLiteral("0,00"));
    edtDesconto->setText(QStringLiteral("0,00"));
    edtTotal_Liquido->clear();
    dblkcbbModalidade->setCurrentIndex(-1);
    dblkcbbcondicao->setCurrentIndex(-1);
    mostraLinhas();
    edt1->setFocus();
}

// Rebuilds the whole grid from m_linhas, so grid row i is line i of the list. exclui() relies on
// this to turn the selected row into an index. The table owns the items and deletes those it
// replaces.
void TfrmCaixa::mostraLinhas()
{
    grdPagamentos->setRowCount(static_cast<int>(m_linhas.size()));
    for (int i = 0; i < m_linhas.size(); ++i) {
        grdPagamentos->setItem(i, 0, new QTableWidgetItem(m_linhas.at(i).modalidade));
        auto* it = new QTableWidgetItem(fmt(m_linhas.at(i).valor));
        it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdPagamentos->setItem(i, 1, it);
    }
}

// Runs when the cashier picks a modality. A voucher is worth what it was issued for, so its amount
// box is locked at zero and adiciona() takes the value from the voucher. For other modalities the
// rest is proposed: with a total of 100, a discount of 10 and 30 already in the list, that is 60.
void TfrmCaixa::proposta()
{
    const Decimal liquido = m_pedido.totalLiquido - m_desconto;
    const bool vale = cobrancaModalidade(*m_s.conn, dblkcbbModalidade->currentData().toInt()).vale;
    Edit5->setEnabled(!vale);
    Edit5->setText(vale ? QStringLiteral("0,00") : fmt(saldoVenda(liquido, m_parcial).restante, u"0.00"));
}

// Expects the net total, with the discount already taken off, and sets it against m_parcial. With
// a net of 90 and 100 paid, the change is 10.
void TfrmCaixa::mostraSaldo(const Decimal& liquido)
{
    const SaldoVenda saldo = saldoVenda(liquido, m_parcial);
    Edit6->setText(fmt(saldo.troco));
    Edit5->setText(fmt(saldo.restante));
}

// Calls an order up in an order of steps that never leaves the till between two orders: the new
// one is reserved, the charges of the old one are undone, the old reservation is released, and
// only then is the screen replaced. A refusal at one of the first steps leaves the previous order,
// its lines and its reservation as they were.
void TfrmCaixa::pesquisaPedido()
{
    if (edt1->text().trimmed().isEmpty())
        return;
    const auto r = caixa::pesquisaPedido(*m_s.conn, m_s.usuario().idusuario, edt1->text().toInt());
    if (!r.erro.isEmpty()) {
        m_s.alerta(kAlerta, r.erro);
        return;
    }
    // Kept here because limpa() empties the order box before the number is put back.
    const QString numero = edt1->text();
    const int num = r.pedido.numPedido;
    // Taken for this till before any payment, so a second till is refused here.
    if (num != m_reservado && !reservaPedido(*m_s.conn, num)) {
        m_s.alerta(kAlerta, kPedidoEmOutroCaixa);
        return;
    }
    // If a charge of the old order cannot be undone, that order stays on the screen and the
    // reservation just taken for the new one is given back. When the same order is called up again
    // there is only one reservation, and it must stay.
    if (!desfazCobrancas()) {
        if (num != m_reservado)
            liberaPedido(*m_s.conn, num);
        return;
    }
    // For the same order the reservation is kept, as releasing it here would leave m_reservado
    // naming an order this till no longer holds.
    if (num != m_reservado)
        liberaReserva();
    m_reservado = num;
    m_identificadorTef.clear();
    limpa();
    m_pedido = r.pedido;
    edt1->setText(numero);
    // Only for viewing: the order on the screen stays.
    if (m_pedido.outrosPedidos > 1
        && m_s.confirma(kAlerta, QStringLiteral("Este cliente tem outros pedidos em aberto, deseja ver os pedidos?"))
        && m_s.consultaPedido)
        (void)m_s.consultaPedido(m_pedido.idCliente);
    Edit2->setText(m_pedido.nomeCliente);
    edt2->setText(QString::number(m_pedido.idCliente));
    const QString total = fmt(m_pedido.totalLiquido, u"###0.00");
    Edit3->setText(total);
    Edit5->setText(total);
    edtTotal_Liquido->setText(total);
    // A code that is not in the list gives -1, which leaves the combo empty. Setting the index
    // from code does not emit activated, so proposta() does not run and the amount box keeps the
    // order total.
    dblkcbbcondicao->setCurrentIndex(dblkcbbcondicao->findData(QString::number(m_pedido.idCondicao)));
    dblkcbbModalidade->setCurrentIndex(dblkcbbModalidade->findData(QString::number(m_pedido.idModalidade)));
    dblkcbbModalidade->setFocus();
}

void TfrmCaixa::pesquisaOuConsulta()
{
    if (edt1->text().trimmed().isEmpty())
        consultaPedidos();
    else
        pesquisaPedido();
}

void TfrmCaixa::consultaPedidos()
{
    if (!caixaAberto(*m_s.conn, m_s.usuario().idusuario)) {
        m_s.alerta(kAlerta, QStringLiteral("Caixa não está aberto"));
        return;
    }
    // The current order is given up before the look-up opens, so closing the look-up without a
    // choice leaves an empty desk.
    if (!desfazCobrancas())
        return;
    liberaReserva();
    m_identificadorTef.clear();
    limpa();
    if (!m_s.consultaPedido)
        return;
    const auto escolhido = m_s.consultaPedido(std::nullopt);
    if (!escolhido)
        return;
    edt1->setText(QString::number(*escolhido));
    // The desk holds no lines and no reservation at this point, so the undo and release steps of
    // the search find nothing to do.
    pesquisaPedido();
}

// Turns the amount box and the chosen modality into a payment line. The line goes into m_linhas
// and its value into m_parcial together, since the balance, the change and the end of the sale are
// worked out from m_parcial alone. No charge is made here: a line counts as charged once its ok is
// "SIM".
void TfrmCaixa::adiciona()
{
    if (Edit2->text().isEmpty() && m_pedido.numPedido == 0) {
        m_s.alerta(kAlerta, QStringLiteral("Pesquise um pedido antes de adicionar uma modalidade"));
        return;
    }
    if (Edit5->text().isEmpty()) {
        m_s.alerta(kAlerta, QStringLiteral("Valor Obrigatório"));
        return;
    }
    const int modalidade = dblkcbbModalidade->currentData().toInt();
    const auto lido = leValorLinha(Edit5->text());
    if (!lido.erro.isEmpty()) {
        m_s.alerta(kAlerta, lido.erro);
        Edit5->setFocus();
        return;
    }
    Decimal valor = lido.valor;
    const QString erro = confereLinha(*m_s.conn, m_pedido, dblkcbbcondicao->currentData().toInt(), modalidade, valor);
    if (!erro.isEmpty()) {
        m_s.alerta(kAlerta, erro);
        return;
    }
    LinhaPagamento l;
    l.idModalidade = modalidade;
    l.modalidade = dblkcbbModalidade->currentText();
    const bool vale = cobrancaModalidade(*m_s.conn, modalidade).vale;
    if (vale) {
        // The voucher window: number and security code; checked again here, as it may have been spent meanwhile.
        const auto resgate = m_s.resgataVale ? m_s.resgataVale(valor, this) : std::nullopt;
        if (!resgate)
            return;
        const auto c = consultaValeResgate(*m_s.conn, QString::number(resgate->first), resgate->second);
        if (!c.erro.isEmpty()) {
            m_s.alerta(kAlerta, c.erro);
            return;
        }
        l.vale = c.vale.numVale;
        l.codigoSeguranca = c.vale.codigoSeguranca;
        // The line takes the full value of the voucher, whatever was in the amount box, so a
        // voucher worth more than the rest produces change.
        valor = c.vale.valor;
    } else if (valor <= Decimal()) {
        return;
    }
    l.valor = valor;
    m_linhas.append(l);
    m_parcial += valor;
    const Decimal liquido = m_pedido.totalLiquido - m_desconto;
    Edit4->setText(fmt(m_parcial, u"0.00"));
    mostraSaldo(liquido);
    mostraLinhas();
    // Paid in full, the method paid stays in view while the sale is recorded; otherwise the next one is chosen.
    if (m_parcial >= liquido) {
        confirma();
        return;
    }
    // A locked combo keeps the order's modality, because the cashier could not choose it again
    // once it was cleared.
    if (dblkcbbModalidade->isEnabled()) {
        dblkcbbModalidade->setCurrentIndex(-1);
        dblkcbbModalidade->setFocus();
    }
}

void TfrmCaixa::exclui()
{
    // Without a selected row the last line is taken; an empty list gives -1 and ends here.
    const int i = grdPagamentos->currentRow() >= 0 ? grdPagamentos->currentRow() : static_cast<int>(m_linhas.size()) - 1;
    if (i < 0 || !m_s.confirma(kAlerta, QStringLiteral("Deseja realmente deletar?")))
        return;
    // The charge is undone before the line goes, since the line holds the codes needed for it. If
    // that fails, the line and the partial total stay.
    if (!desfazCobrancas(i))
        return;
    m_parcial -= m_linhas.at(i).valor;
    m_linhas.removeAt(i);
    const Decimal liquido = m_pedido.totalLiquido - m_desconto;
    Edit4->setText(fmt(m_parcial, u"###0.00"));
    mostraSaldo(liquido);
    mostraLinhas();
}

// The discount passes three gates: the check against the order and the number of lines, the
// "P0100" release, and the window itself. Without a release service it is refused. A new discount
// replaces the former one, as both net and percentage start from the order total.
void TfrmCaixa::desconto()
{
    const QString erro = podeDarDesconto(*m_s.conn, m_pedido.numPedido, static_cast<int>(m_linhas.size()), m_pedido.totalLiquido);
    if (!erro.isEmpty()) {
        m_s.alerta(kAlerta, erro);
        return;
    }
    if (!m_s.liberacao || !m_s.liberacao(QStringLiteral("P0100"), QStringLiteral("master"), QStringLiteral("Desconto no caixa")))
        return;
    TfrmCaixa_Desconto janela(m_s, m_pedido.totalLiquido, valorDigitado(Edit5->text()), this);
    if (abreDesconto)
        abreDesconto(janela);
    else
        janela.exec();
    // An empty result means the window was closed without a discount, so the one in force stays. A
    // confirmed zero would be taken as a new value.
    if (!janela.desconto)
        return;
    m_desconto = *janela.desconto;
    edtDesconto->setText(fmt(m_desconto, u"#0.00"));
    edtTotal_Liquido->setText(fmt(m_pedido.totalLiquido - m_desconto, u"#0.00"));
    Edit5->setText(edtTotal_Liquido->text());
    Edit5->setFocus();
}

// Records the sale: it gathers the state of the desk into a VendaCaixa, has it checked, and hands
// it to the recording window by reference. What that window writes into the sale is what this
// method reads afterwards. It is called by the button and by adiciona() when the lines reach the
// net total.
void TfrmCaixa::confirma()
{
    if (edt1->text().trimmed().isEmpty()) {
        m_s.alerta(kAlerta, QStringLiteral("Pesquise um pedido antes"));
        edt1->setFocus();
        return;
    }
    const auto aberto = caixaAberto(*m_s.conn, m_s.usuario().idusuario);
    if (!aberto) {
        m_s.alerta(kAlerta, QStringLiteral("Caixa não está aberto"));
        return;
    }
    VendaCaixa venda;
    venda.caixa = *aberto;
    venda.idUsuario = m_s.usuario().idusuario;
    venda.numPedido = m_pedido.numPedido;
    venda.totalPedido = m_pedido.totalLiquido;
    venda.desconto = m_desconto;
    venda.totalLiquido = m_pedido.totalLiquido - m_desconto;
    venda.totalParcial = m_parcial;
    venda.troco = saldoVenda(venda.totalLiquido, m_parcial).troco;
    venda.idCondicao = dblkcbbcondicao->currentData().toInt();
    venda.linhas = m_linhas;
    venda.identificadorTef = m_identificadorTef;
    venda.versaoPedido = m_pedido.versao;
    // The release for overdue titles is passed as a callback, so it is asked for only if
    // confereVenda() calls it. Without a release service the answer is no.
    const auto c = confereVenda(*m_s.conn, m_pedido, venda, m_s.usuario().atudemcaixa, [this] {
        m_s.alerta(QStringLiteral("Erro"), QStringLiteral("Cliente com títulos vencidos, esta venda exige autorização"));
        return m_s.liberacao && m_s.liberacao(QStringLiteral("B0100"), QStringLiteral("master"), QStringLiteral("Cliente com títulos vencidos"));
    });
    if (!c.erro.isEmpty()) {
        m_s.alerta(c.titulo, c.erro);
        return;
    }
    TfrmCaixa_Grava grava(m_s, venda, m_pedido, painel[3]->text() == QLatin1String("Conectado"), this);
    if (aguardaCobrancas)
        grava.aguarda = aguardaCobrancas;
    const bool aceito = grava.exec() == QDialog::Accepted;
    // The committed flag counts as well as the result of the window: a sale already recorded must
    // not stay on the desk, where it could be recorded a second time. The charges are not undone
    // here, as they now belong to that sale.
    if (aceito || grava.gravada) {
        liberaReserva();
        m_identificadorTef.clear();
        limpa();
        return;
    }
    // Not recorded: the lines keep what was charged, so a new attempt never charges them again.
    m_linhas = venda.linhas;
    m_identificadorTef = venda.identificadorTef;
    // Changed at the counter meanwhile: read again; with the same total the lines still pay it. With
    // another total the order on the screen becomes the new one and the lines stay (a payment taken
    // cannot be taken back): the cashier adjusts the others and records, or cancels.
    const auto atual = caixa::pesquisaPedido(*m_s.conn, m_s.usuario().idusuario, m_pedido.numPedido);
    if (!atual.erro.isEmpty() || atual.pedido.versao == m_pedido.versao)
        return;
    // Taking over the new version lets the next attempt go out with the version now stored, while
    // discount and lines stay.
    if (atual.pedido.totalLiquido == m_pedido.totalLiquido) {
        m_pedido.versao = atual.pedido.versao;
        return;
    }
    const Decimal antes = m_pedido.totalLiquido;
    m_pedido = atual.pedido;
    // The discount was given on the old total, so it is dropped. For example, an order of 100 with
    // 10 off that becomes 120 is now 120 net, and 90 already in the list leaves 30 to pay.
    m_desconto = Decimal();
    edtDesconto->setText(QStringLiteral("0,00"));
    const Decimal liquido = m_pedido.totalLiquido;
    Edit3->setText(fmt(liquido, u"###0.00"));
    edtTotal_Liquido->setText(fmt(liquido, u"###0.00"));
    Edit4->setText(fmt(m_parcial, u"0.00"));
    mostraSaldo(liquido);
    m_s.alerta(kAlerta, QStringLiteral("O pedido %1 foi alterado no balcão: o total passou de R$ %2 para R$ %3. Os pagamentos"
                                       " da lista foram mantidos; ajuste os outros pagamentos e grave de novo.")
                            .arg(m_pedido.numPedido)
                            .arg(fmt(antes), fmt(liquido)));
}

// Works through the lines and stops at the first charge that cannot be undone. Lines dealt with
// before it have lost their "SIM", so a new call skips them and goes on from the one that failed.
// Lines without "SIM" were not charged and need nothing.
bool TfrmCaixa::desfazCobrancas(int indice)
{
    for (int i = 0; i < m_linhas.size(); ++i) {
        LinhaPagamento& l = m_linhas[i];
        if ((indice >= 0 && i != indice) || l.ok != QLatin1String("SIM"))
            continue;
        // Only a card charge can be undone from here (a PIX payment is returned by the receiver): a PIX
        // received is left in the journal for the operator, when the cashier says so.
        const bool pix = cobrancaModalidade(*m_s.conn, l.idModalidade).pix;
        if (pix && !l.nsu.isEmpty()) {
            if (!m_s.confirma(kAlerta, QStringLiteral("O PIX de R$ %1 já recebido não pode ser devolvido pelo caixa. Deixá-lo"
                                                      " registrado para o operador, sem venda, em PIX Recebidos?")
                                           .arg(fmt(l.valor))))
                return false;
            registraPixSemVenda(*m_s.conn, l.nsu, QStringLiteral("Venda do pedido %1 desistida no caixa").arg(m_pedido.numPedido));
            l.ok.clear();
            l.nsu.clear();
            continue;
        }
        // Without TEF, or with either of the two codes empty, the charge counts as not undone and
        // the caller must keep the line.
        const bool desfeito = m_s.tef && !l.nsu.isEmpty() && !l.autorizacao.isEmpty()
                              && desfazCobrancaTef(*m_s.tef, l.nsu, l.autorizacao, l.valor, l.bandeira);
        if (!desfeito) {
            m_s.alerta(kAlerta, QStringLiteral("Não foi possível desfazer o pagamento já aprovado (NSU %1)").arg(l.nsu));
            return false;
        }
        l.ok.clear();
        l.nsu.clear();
        l.autorizacao.clear();
    }
    return true;
}

void TfrmCaixa::liberaReserva()
{
    if (m_reservado == 0)
        return;
    // The field is zeroed before the call, so the till no longer counts itself as the holder even
    // if the release throws.
    const int num = std::exchange(m_reservado, 0);
    try {
        liberaPedido(*m_s.conn, num);
    } catch (const std::exception&) {
        // A lost connection has let go of it already.
    }
}

// The order of steps matters: if a charge cannot be undone, the order, its lines and its
// reservation all stay for another try.
void TfrmCaixa::cancela()
{
    if (!desfazCobrancas())
        return;
    liberaReserva();
    m_identificadorTef.clear();
    limpa();
}

// Qt also comes here when the window is closed from its title bar. Returning without the base call
// keeps the window open while a charge still stands.
void TfrmCaixa::reject()
{
    if (!desfazCobrancas())
        return;
    liberaReserva();
    m_identificadorTef.clear();
    limpa();
    QDialog::reject();
}

void TfrmCaixa::abertura()
{
    if (caixaAberto(*m_s.conn, m_s.usuario().idusuario)) {
        m_s.alerta(kAlerta, QStringLiteral("O caixa já está aberto"));
        return;
    }
    TfrmCaixa_abertura a(m_s, this);
    a.exec();
    atualizaStatus();
    edt1->setFocus();
}

void TfrmCaixa::lancamento()
{
    const auto aberto = caixaAberto(*m_s.conn, m_s.usuario().idusuario);
    if (!aberto) {
        m_s.alerta(kAlerta, QStringLiteral("Caixa não está aberto"));
        return;
    }
    // A positive order total is the sign of a sale in progress; limpa() brings it back to zero.
    if (m_pedido.totalLiquido > Decimal()) {
        m_s.alerta(kAlerta, QStringLiteral("Não é possivel fazer lançamento com venda iniciada"));
        return;
    }
    TfrmCaixa_Lancamentos l(m_s, *aberto, this);
    l.exec();
}

void TfrmCaixa::fechamento()
{
    // This notice does not stop the closing; the two checks after it do.
    if (const QString aviso = avisoNotasComErro(*m_s.conn); !aviso.isEmpty())
        m_s.alerta(kAlerta, aviso);
    const auto aberto = caixaAberto(*m_s.conn, m_s.usuario().idusuario);
    if (!aberto) {
        m_s.alerta(kAlerta, QStringLiteral("Caixa está fechado"));
        return;
    }
    if (m_pedido.totalLiquido > Decimal()) {
        m_s.alerta(kAlerta, QStringLiteral("Não é possivel fechar o caixa com venda iniciada"));
        return;
    }
    TfrmCaixa_Fecha f(m_s, *aberto, this);
    f.exec();
    atualizaStatus();
    edt1->setFocus();
}

// Where sales without a note are not allowed, the switch can only lead to "Conectado".
void TfrmCaixa::alternaFiscal()
{
    if (!m_vendeSemNota)
        painel[3]->setText(QStringLiteral("Conectado"));
    else
        painel[3]->setText(painel[3]->text() == QLatin1String("Conectado") ? QStringLiteral("Desconectado") : QStringLiteral("Conectado"));
}

void TfrmCaixa::abreTela(const TelaCaixa& tela)
{
    // Without a permission service access is denied, whereas a missing window service just does
    // nothing.
    if (!m_s.temPermissao || !m_s.temPermissao(QString::fromLatin1(tela.programa), QStringLiteral("acesso"))) {
        m_s.alerta(kAlerta, QStringLiteral("Acesso negado para seu usuário!"));
        return;
    }
    if (m_s.abreJanela)
        m_s.abreJanela(QString::fromLatin1(tela.classe));
}

void TfrmCaixa::ajuda(const QString& pagina)
{
    if (m_s.abreAjuda)
        m_s.abreAjuda(pagina);
}

} // namespace kiv::sales::caixa::ui
