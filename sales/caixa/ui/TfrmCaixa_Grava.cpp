// A sale's recording at the desk (its document, cheques, card and PIX charges, the commit and what follows it)
// and the desk's discount.
#include "sales/caixa/ui/TfrmCaixa.h"

#include "platform/db/Connection.h"
#include "sales/caixa/BancoCaixa.h"
#include "sales/caixa/ui/ControlesCaixa.h"
#include "sales/caixa/ui/TfrmCaixa_Cartoes.h"
#include "shell/Valores.h"

#include <QEventLoop>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QTime>
#include <QTimer>

namespace kiv::sales::caixa::ui {

namespace {

// Takes a sale from the desk's final question to its recording, and reads the discount typed for
// it. grava runs in a fixed order: document, cheques, card and PIX charges, the save, then
// vouchers, boletos, NFC-e and receipts. What is typed comes before money is taken where possible,
// and what follows the save works from the rows it wrote. Progress is kept in m_venda, whose lines
// hold their cheques and their "SIM" or "NAO" mark, so a second press goes on from where the first
// one stopped. The discount window hands back its result in desconto, which is empty unless a
// value was accepted.
const QString kAlerta = QStringLiteral("Alerta");

QString fmt(const Decimal& v, const char16_t* padrao = u"#,##0.00") { return v.format(padrao); }

} // namespace

// ---- recording

TfrmCaixa_Grava::TfrmCaixa_Grava(ServicosCaixa servicos, VendaCaixa& venda, PedidoCaixa pedido, bool conectado, QWidget* parent)
    : QDialog(parent), m_s(std::move(servicos)), m_venda(venda), m_pedido(std::move(pedido)), m_conectado(conectado)
{
    // Waits in a local event loop, not a sleep, so the window keeps repainting during the pause.
    // It is held in a member that grava tests before calling, so it can be replaced or left empty.
    aguarda = [](int ms) {
        QEventLoop espera;
        QTimer::singleShot(ms, &espera, &QEventLoop::quit);
        espera.exec();
    };
    setWindowTitle(QStringLiteral("Gravar Caixa"));
    auto* f = new QFormLayout(this);
    cbb1 = new QComboBox(this);
    cbb1->addItems({QStringLiteral("Não se aplica"), QStringLiteral("Operação presencial"),
                    QStringLiteral("Operação não presencial, pela Internet"), QStringLiteral("Operação não presencial, Teleatendimento"),
                    QStringLiteral("NFC-e em operação com entrega a domicílio"), QStringLiteral("Operação presencial, fora do estabelecimento"),
                    QStringLiteral("Operação não presencial, outros")});
    // The position in this list, not its text, goes to the document check and to the NFC-e. Adding
    // or moving an item therefore changes what the later positions mean to both of them.
    cbb1->setCurrentIndex(1);
    edt1 = campoTexto(this);
    edt1->setText(m_pedido.documento);
    f->addRow(QStringLiteral("Ind. Presença"), cbb1);
    f->addRow(QStringLiteral("CPF/ CNPJ"), edt1);
    // The amounts are copied into the fields once, here; a change to the sale while the window is
    // open would not show.
    const std::pair<const char*, Decimal> valores[] = {{"Total Pedido", venda.totalPedido}, {"Desconto", venda.desconto},
                                                       {"Total Líquido", venda.totalLiquido}, {"Total Parcial", venda.totalParcial},
                                                       {"Troco", venda.troco}};
    for (const auto& [rotulo, v] : valores) {
        auto* e = campoTexto(this, true);
        e->setText(fmt(v));
        e->setAlignment(Qt::AlignRight);
        // The labels are narrow strings, so fromUtf8 is what keeps the accent in "Total Líquido".
        f->addRow(QString::fromUtf8(rotulo), e);
    }
    lblMsg = new QLabel(QStringLiteral("Deseja realmente gravar?"), this);
    f->addRow(lblMsg);
    auto* l = new QHBoxLayout;
    btn1 = botao(QStringLiteral("Gravar"), this, [this] { grava(); });
    btn2 = botao(QStringLiteral("Cancelar"), this, [this] { reject(); });
    l->addWidget(btn1);
    l->addWidget(btn2);
    f->addRow(l);
}

// Runs the whole recording in one press. A failure before the save returns with nothing written.
// Once the save has succeeded gravada is true, and later failures are only reported.
void TfrmCaixa_Grava::grava()
{
    const DocumentoVenda conferido = confereDocumentoVenda(*m_s.conn, cbb1->currentIndex(), edt1->text());
    const QString doc = conferido.documento;
    // The field gets the document as the check returned it, even when refused, so the cashier sees
    // the text that was judged and that the cheques and the NFC-e will use.
    edt1->setText(doc);
    if (!conferido.erro.isEmpty()) {
        m_s.alerta(kAlerta, conferido.erro);
        return;
    }
    // The waits below run event loops, and a click during one of them could start a second
    // recording of the same sale.
    btn1->setEnabled(false);
    btn2->setEnabled(false);
    lblMsg->setText(QStringLiteral("Aguarde..."));
    const auto paraDeNovo = [this] {
        btn1->setEnabled(true);
        btn2->setEnabled(true);
        lblMsg->setText(QStringLiteral("Deseja realmente gravar?"));
    };
    bool okGravar = true;
    // The cheques are typed before anything is charged or written; a line keeps its cheques for a retry.
    for (auto& linha : m_venda.linhas) {
        // Cheques already held are tested first, so a retry neither asks for them again nor
        // queries the modality.
        if (!linha.cheques.isEmpty() || !cobrancaModalidade(*m_s.conn, linha.idModalidade).cheque)
            continue;
        m_s.alerta(kAlerta, QStringLiteral("A modalidade de pagamento escolhida exige o cadastro do cheque que será utilizado como pagamento!"));
        TfrmCaixa_Cheque cheque(m_s, this);
        cheque.prepara(m_pedido.idCliente, doc, linha.valor);
        // Closing the cheque window only shows it again: the loop ends on acceptance alone, so
        // grava does not reach the charges while a cheque line is unanswered.
        while (cheque.exec() != QDialog::Accepted) {
        }
        linha.cheques = cheque.cheques();
    }
    // Created once and then kept in the sale, so a retry charges the remaining lines under the
    // same identifier as those already approved.
    if (m_venda.identificadorTef.isEmpty())
        m_venda.identificadorTef = identificadorVendaTef(QStringLiteral("CAIXA"), m_venda.idUsuario);
    // Card and PIX lines first; a line already taken is never sent again.
    bool cobrou = false;
    // With three card lines where the first is approved and the second refused, the marks are
    // "SIM", "NAO" and untouched. The next press skips the first, sends the second again and only
    // then reaches the third.
    for (auto& linha : m_venda.linhas) {
        if (linha.ok == QLatin1String("SIM"))
            continue;
        const CobrancaModalidade m = cobrancaModalidade(*m_s.conn, linha.idModalidade);
        const bool pix = m.pix;
        const bool cartao = m.cartao;
        // Asked before the charge because the instalments chosen here are an argument of the card
        // payment below. A line not yet marked "SIM" is asked again on a retry.
        if (m.controlaRecebiveis) {
            const auto escolha = escolheCartao(m_s, m.descricao, linha.valor, m_venda.numPedido, this);
            if (!escolha) {
                okGravar = false;
                if (m_s.gravaLog)
                    m_s.gravaLog(QStringLiteral("PDV"), QStringLiteral("Pedido %1 cancelado no pdv").arg(m_venda.numPedido),
                                 QString());
                // Both buttons stay off: the cashier leaves by closing the window.
                return;
            }
            linha.parcelas = escolha->first;
            linha.idClienteCartao = escolha->second;
        }
        // Other modalities need no approval, so their ok mark is left as it was.
        if (!cartao && !pix)
            continue;
        // Only between charges: the first one of a press goes out at once, and each later one
        // waits 1.5 seconds after an approval.
        if (cobrou && aguarda)
            aguarda(1500);
        bool aprovado = false;
        if (cartao) {
            // Without a TEF service the condition is false, so a card line counts as refused, not
            // as paid. A PIX line without tomaPagamento is treated the same way.
            if (m_s.tef && pagamento_tef(*m_s.tef, linha.idModalidade, linha.parcelas, linha.valor, m_venda.identificadorTef,
                                        ContextoPix{QStringLiteral("CAIXA"), m_venda.identificadorTef, m_venda.numPedido,
                                                    m_venda.caixa.numCaixa, m_venda.idUsuario})) {
                // Copied into the line before the loop goes on to another card, since what is read
                // is the last response only. The receipts printed at the end come from these
                // copies.
                const DadosTef d = dadosUltimaResposta(*m_s.tef->tef);
                linha.bandeira = d.bandeira;
                linha.cnpj = d.cnpj;
                linha.comprovante = d.comprovante;
                linha.comprovante2 = d.comprovante2;
                linha.nsu = d.nsu;
                linha.autorizacao = d.autorizacao;
                // The stored responses stay until the sale is committed: a stop before that
                // undoes the charge at the next start.
                aprovado = true;
            }
        } else {
            aprovado = m_s.tomaPagamento
                       && m_s.tomaPagamento(linha,
                                            ContextoPix{QStringLiteral("CAIXA"), m_venda.identificadorTef, m_venda.numPedido,
                                                        m_venda.caixa.numCaixa, m_venda.idUsuario},
                                            this);
        }
        if (!aprovado) {
            linha.ok = QStringLiteral("NAO");
            m_s.alerta(kAlerta, QStringLiteral("Não foi processado todos os pagamentos"));
            paraDeNovo();
            return;
        }
        linha.ok = QStringLiteral("SIM");
        cobrou = true;
    }
    // Set after the charges, so the sale carries the time of its save and not the time the window
    // opened.
    m_venda.hora = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    GeradorTitulosBanco titulos;
    ServicosGravacao sg;
    // The save receives a pointer to this local, which lives until grava returns.
    sg.titulos = &titulos;
    const auto r = gravaVenda(*m_s.conn, m_venda, sg);
    if (!r.erro.isEmpty()) {
        // Nothing was recorded: the operator may try again; the charges already taken stay taken.
        m_s.alerta(kAlerta, r.erro);
        paraDeNovo();
        return;
    }
    okGravar = okGravar && r.okGravar;
    // Set before the steps that can still fail, so a sale whose NFC-e was refused is known as
    // recorded even though the window was not accepted.
    gravada = true;
    // Must stay after the save: it closes the card operation, and until then the stored responses
    // are what allows the charges to be undone.
    if (m_s.tef)
        concluiVendaTef(*m_s.tef);
    for (const auto& [num, seq] : r.contraVales)
        if (m_s.imprimeVale)
            m_s.imprimeVale(num, seq);
    // After the commit: the bank's answer cannot undo a recorded sale, and no bank call holds its locks.
    if (m_s.boletos)
        for (const int id : r.boletos) {
            // Caught for each boleto, so one failure is reported and the next is still tried.
            try {
                m_s.boletos->geraBoleto(id, false);
                m_s.boletos->imprime(true);
            } catch (const std::exception& e) {
                m_s.alerta(kAlerta, detalhe::mensagemDe(e));
            }
        }
    if (m_conectado && m_s.nfce) {
        const QString erro = emiteNfce(*m_s.nfce, m_venda.numPedido, doc, cbb1->currentIndex());
        if (!erro.isEmpty()) {
            m_s.alerta(kAlerta, erro);
            // The window stays open with both buttons off, so the sale just recorded cannot be
            // saved again from it. Receipts are not printed on this path.
            return;
        }
    }
    if (okGravar) {
        // The callback is tested first, so the setting is read only when there is something to
        // print with.
        if (m_s.imprimeComprovanteParcelas
            && m_s.conn->selectValue(QStringLiteral("select coalesce(imprimi_comp_cartao, '') from empresa limit 1")).toString().trimmed()
                   == QLatin1String("SIM"))
            m_s.imprimeComprovanteParcelas(m_venda.numPedido, m_conectado ? QStringLiteral("CONECTADO") : QStringLiteral("DESCONECTADO"));
        if (m_s.tef)
            for (const auto& l : m_venda.linhas)
                if (!l.comprovante.isEmpty()) {
                    imprime_comprovante_tef(*m_s.tef, l.comprovante);
                    imprime_comprovante_tef(*m_s.tef, l.comprovante2);
                }
    }
    btn1->setEnabled(true);
    btn2->setEnabled(true);
    if (m_s.tef && m_s.tef->tef->Inicializado()) {
        try {
            m_s.tef->tef->ExibirMensagemPinPad(QStringLiteral("Sistema KIV"));
        } catch (const std::exception&) {
            // The pin-pad text is a courtesy.
        }
    }
    accept();
}

// ---- discount

TfrmCaixa_Desconto::TfrmCaixa_Desconto(ServicosCaixa servicos, Decimal totalPedido, Decimal valorCaixa, QWidget* parent)
    : QDialog(parent), m_s(std::move(servicos)), m_total(std::move(totalPedido)), m_valorCaixa(std::move(valorCaixa))
{
    setWindowTitle(QStringLiteral("Desconto"));
    auto* f = new QFormLayout(this);
    cbb1 = new QComboBox(this);
    cbb1->addItems({QStringLiteral("Valor"), QStringLiteral("Percentual")});
    edt1 = campoTexto(this);
    f->addRow(QStringLiteral("Tipo Desconto"), cbb1);
    f->addRow(QStringLiteral("Desconto"), edt1);
    auto* l = new QHBoxLayout;
    btnConfirma = botao(QStringLiteral("&Confirma"), this, [this] { confirma(); });
    btnCancela = botao(QStringLiteral("C&ancela"), this, [this] { cancela(); });
    l->addWidget(btnConfirma);
    l->addWidget(btnCancela);
    f->addRow(l);
    connect(edt1, &QLineEdit::editingFinished, this, [this] { saiDesconto(); });
}

// Starts each showing afresh, so a window used again does not bring back the earlier discount or
// type.
void TfrmCaixa_Desconto::showEvent(QShowEvent* e)
{
    cbb1->setCurrentIndex(0);
    edt1->setText(QStringLiteral("0,00"));
    desconto.reset();
    cbb1->setFocus();
    QDialog::showEvent(e);
}

void TfrmCaixa_Desconto::saiDesconto()
{
    if (edt1->text().trimmed().isEmpty()) {
        edt1->setText(QStringLiteral("0,00"));
        return;
    }
    // A number is shown in the shop's form; anything else stays as typed for "&Confirma" to refuse.
    if (const auto n = shell::leNumero(edt1->text()); n.ok())
        edt1->setText(fmt(*n.valor, u"##0.00"));
}

// Has two ways to accept: an empty field leaves desconto unset, meaning no discount was given,
// while a valid one fills it. The caller must test desconto and not only the dialog's result.
void TfrmCaixa_Desconto::confirma()
{
    if (edt1->text().trimmed().isEmpty()) {
        accept();
        return;
    }
    // Position 1 is "Percentual". Both totals go along because the typed value is judged against
    // them; a refusal keeps the window open on the field.
    const auto d = leDesconto(cbb1->currentIndex() == 1, edt1->text(), m_total, m_valorCaixa);
    if (!d.erro.isEmpty()) {
        m_s.alerta(kAlerta, d.erro);
        edt1->setFocus();
        return;
    }
    desconto = d.valor;
    accept();
}

void TfrmCaixa_Desconto::cancela()
{
    edt1->setText(QStringLiteral("0"));
    desconto.reset();
    reject();
}

} // namespace kiv::sales::caixa::ui
