/*
 * Drives one Pix charge from request to payment in a dialog, with edtStatus as the state: empty,
 * "Gerado" once a charge is shown, "Aprovado" once it is paid. "Gerar" holds the sale, settles
 * charges left open, creates a new one and shows its QR code; a timer then polls the provider
 * until the payment closes the window with Ok. edtTxid names the charge being worked on, and
 * m_semResposta one whose creation got no clear answer. The PSP object is shared through the data
 * module, so the charge's account has to be configured before PSP() is used for it.
 */
#include "sales/caixa/ui/TfrmCaixa_Pix.h"

#include "payments/pix/TDMPix.h"
#include "payments/pix/TZUDaPixEndPoint.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Barcode.h"
#include "platform/report/Report.h"
#include "platform/report/TemplateLocator.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/report/ui/ReportPrinter.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "sales/caixa/BancoCaixa.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>
#include <utility>

namespace kiv::sales::caixa::ui {

namespace {

// The amount as the caller wrote it, in the workstation's own format ("12,50" here); nothing when it is no number.
std::optional<platform::Decimal> valorDigitado(const QString& texto)
{
    // Grouping marks go before the decimal mark is turned into a dot. Where "." groups and "," is
    // decimal, "1.234,50" becomes "1234,50" and then "1234.50"; in the other order the new dot
    // would be removed as grouping.
    const QLocale local;
    QString t = texto.trimmed();
    t.remove(local.groupSeparator());
    t.replace(local.decimalPoint(), QStringLiteral("."));
    if (const auto d = platform::Decimal::tryParse(t, QLatin1Char('.')))
        return d;
    // Second attempt, reached when the local format did not parse: it starts again from the
    // untouched text and takes a comma as the decimal mark whatever the locale.
    t = texto.trimmed();
    t.replace(u',', u'.');
    return platform::Decimal::tryParse(t, QLatin1Char('.'));
}

} // namespace

TfrmCaixa_Pix::TfrmCaixa_Pix(payments::pix::TDMPix& dmPix, platform::ui::DialogService& dialogs, QString pastaPrograma,
                             QWidget* parent)
    : BaseWindow(parent), qryPsp(dmPix.conexao()), m_dmPix(dmPix), m_dialogs(dialogs), m_pasta(std::move(pastaPrograma))
{
    setObjectName(QStringLiteral("frmCaixa_Pix"));
    setWindowTitle(QStringLiteral("Pix"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Enter moves between the fields, so the buttons below give up auto-default, which in a Qt
    // dialog would let them answer Enter.
    setEnterAsTab(true);
    qryPsp.setName(QStringLiteral("qryPsp"));

    auto* raiz = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cbbPsp = new QComboBox(this);
    cbbPsp->setObjectName(QStringLiteral("cbbPsp"));
    form->addRow(QStringLiteral("PSP"), cbbPsp);
    edtValor = new QLineEdit(this);
    edtValor->setObjectName(QStringLiteral("edtValor"));
    // The window reads this field but does not fill it, so the amount has to be put in before
    // "Gerar" is pressed.
    edtValor->setReadOnly(true);
    form->addRow(QStringLiteral("Valor PIX"), edtValor);
    edtStatus = new QLineEdit(this);
    edtStatus->setObjectName(QStringLiteral("edtStatus"));
    // The text is compared literally with "Gerado" and "Aprovado" throughout the class; rewording
    // it in one place breaks polling, closing and cancelling.
    edtStatus->setReadOnly(true);
    form->addRow(QStringLiteral("Status"), edtStatus);
    edtTxid = new QLineEdit(this);
    edtTxid->setObjectName(QStringLiteral("edtTxid"));
    // Hidden, yet part of the working state: the timer, aprova and encerraCobranca take the txid
    // from here.
    edtTxid->setVisible(false);
    raiz->addLayout(form);
    imgQrCode = new QLabel(this);
    imgQrCode->setObjectName(QStringLiteral("imgQrCode"));
    imgQrCode->setFixedSize(201, 172);
    imgQrCode->setAlignment(Qt::AlignCenter);
    imgQrCode->setVisible(false);
    raiz->addWidget(imgQrCode, 0, Qt::AlignHCenter);
    mmCopiaECola = new QPlainTextEdit(this);
    mmCopiaECola->setObjectName(QStringLiteral("mmCopiaECola"));
    mmCopiaECola->setFixedSize(201, 60);
    mmCopiaECola->setReadOnly(true);
    raiz->addWidget(mmCopiaECola, 0, Qt::AlignHCenter);
    auto* botoes = new QHBoxLayout;
    btnGerar = new QPushButton(QStringLiteral("Gerar"), this);
    btnGerar->setObjectName(QStringLiteral("btnGerar"));
    btnContinuar = new QPushButton(QStringLiteral("Continuar"), this);
    btnContinuar->setObjectName(QStringLiteral("btnContinuar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    for (QPushButton* b : {btnGerar, btnContinuar, btnCancelar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    raiz->addLayout(botoes);
    setCancelButton(btnCancelar);

    connect(btnGerar, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [this] { btnGerarClick(); }); });
    connect(btnContinuar, &QPushButton::clicked, this,
            [this] { platform::ui::guarded(this, [this] { btnContinuarClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this,
            [this] { platform::ui::guarded(this, [this] { btnCancelarClick(); }); });
    tmrConsulta.setInterval(10000);
    // Ticks start with the window, every 10 seconds, and return at once until a charge is in
    // "Gerado".
    tmrConsulta.onTimer = [this] { platform::ui::guarded(this, [this] { tmrConsultaTimer(); }); };
    tmrConsulta.setEnabled(true);

    // Default output, which the owner of the window can replace. The report is passed by reference
    // and belongs to imprimeQrCode, so a replacement must finish with it before returning.
    imprime = [this](platform::report::Report& report, bool preview, const QString& impressora) {
        if (preview) {
            platform::report::ReportPreview janela(report, this);
            janela.exec();
        } else {
            platform::report::PrintOptions opcoes;
            opcoes.printerName = impressora;
            (void)platform::report::printReport(report, opcoes, this);
        }
    };
}

// Runs at each showing through onShow and puts the window back to its starting state, so an
// instance can be shown again.
void TfrmCaixa_Pix::FormShow()
{
    qryPsp.close();
    qryPsp.setSql(QStringLiteral("select * from pix order by id_pix"));
    qryPsp.open();
    // Each entry carries its id_pix as item data; later code selects accounts by that id and not
    // by position.
    cbbPsp->clear();
    for (qryPsp.first(); !qryPsp.eof(); qryPsp.next())
        cbbPsp->addItem(qryPsp.fieldByName(QStringLiteral("nome")).asString(),
                        qryPsp.fieldByName(QStringLiteral("id_pix")).asInteger());
    qryPsp.first();
    m_dmPix.configura_recebedor_pix();
    mmCopiaECola->clear();
    edtTxid->clear();
    edtStatus->clear();
    // An unanswered charge from an earlier showing is forgotten here; if the journal still has it
    // open, liquidaAbertasDaVenda picks it up at the next "Gerar".
    m_semResposta.clear();
    // m_venda may still hold the sale of the previous showing, which need not be the one now in
    // contexto.
    soltaVenda();
    // With no accounts the index is -1, and btnGerarClick then returns without doing anything.
    cbbPsp->setCurrentIndex(cbbPsp->count() > 0 ? 0 : -1);
    cbbPsp->setFocus();
    imgQrCode->setVisible(false);
}

// The order matters: check the amount, end the charge on screen, hold the sale, settle what is
// still open, and then create. Each step can stop the method, so a new charge is requested after
// the earlier ones have been dealt with.
void TfrmCaixa_Pix::btnGerarClick()
{
    if (cbbPsp->currentIndex() < 0)
        return;
    // A careless amount is refused before anything is sent or journaled.
    const auto digitado = valorDigitado(edtValor->text());
    // confereValorPix also gets the raw text, and an empty answer means the amount is accepted.
    const QString recusa = digitado ? caixa::confereValorPix(*digitado, edtValor->text())
                                    : QStringLiteral("O valor \"%1\" não é um número: a cobrança PIX não foi gerada.")
                                          .arg(edtValor->text().trimmed());
    if (!recusa.isEmpty()) {
        m_dialogs.showMessage(recusa);
        return;
    }
    // digitado has a value here, because a text that did not parse produced a refusal and returned
    // above.
    const platform::Decimal valor = *digitado;
    // A second "Gerar" never leaves the first charge payable.
    if (edtStatus->text() == u"Gerado" && encerraCobranca())
        return;
    // One station at a time charges a sale.
    if (!m_venda) {
        if (!caixa::tomaVendaPix(m_dmPix.conexao(), contexto)) {
            // The hold was refused. Without an open charge in the journal there is no txid to
            // quote, so the two messages tell a charge still being made from one already open.
            const auto abertas = caixa::cobrancasAbertasDaVenda(m_dmPix.conexao(), contexto);
            m_dialogs.showMessage(abertas.isEmpty()
                                      ? QStringLiteral("A cobrança PIX desta venda está sendo gerada em outra estação; nenhuma"
                                                       " outra foi criada.")
                                      : QStringLiteral("A cobrança PIX %1 desta venda está aberta em outra estação; conclua-a ou"
                                                       " cancele-a lá. Nenhuma outra foi criada.")
                                            .arg(abertas.last().txid));
            return;
        }
        // A copy of the context is kept, so soltaVenda releases the sale that was taken even if
        // contexto changes later. Further clicks on "Gerar" reuse the hold.
        m_venda = contexto;
    }
    QString txid = novoTxid ? novoTxid() : caixa::novoTxidPix();
    // Becomes true just when the txid about to be sent is the one already journaled by the
    // unanswered attempt.
    bool jaNoDiario = false;
    int id = cbbPsp->currentData().toInt();
    // A charge whose answer was lost is settled first, at its own account: what the provider holds is
    // adopted, and only a txid the provider never created is sent again (the same one).
    if (!m_semResposta.isEmpty()) {
        // The operator may have picked another account since then, but the lost charge can be
        // found only at the one it was sent to. That account also replaces the selection for
        // whatever is created below.
        id = m_idPixSemResposta;
        if (const int i = cbbPsp->findData(id); i >= 0)
            cbbPsp->setCurrentIndex(i);
        m_dmPix.configura_psp_pix(id);
        const caixa::ConsultaPix c = caixa::consultaCobrancaPix(*m_dmPix.ZUDaPixCD1.PSP(), m_semResposta);
        switch (c.estado) {
        case caixa::EstadoCobrancaPix::Ativa:
            // The exchange hands over the txid and empties m_semResposta in one step, so the
            // adopted charge is no longer treated as unanswered.
            mostraCobranca(std::exchange(m_semResposta, {}), c.copiaECola, c.location);
            return;
        case caixa::EstadoCobrancaPix::Paga:
            // The field is filled before aprova, which reads the txid from it to journal the
            // payment.
            edtTxid->setText(std::exchange(m_semResposta, {}));
            aprova(c);
            m_dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("O pagamento PIX desta cobrança já foi recebido"));
            return;
        // The old charge is gone at the provider: the journal is told, and the flow goes on with
        // the fresh txid drawn above.
        case caixa::EstadoCobrancaPix::Removida:
            caixa::registraCancelamentoPix(m_dmPix.conexao(), m_semResposta);
            m_semResposta.clear();
            break;
        case caixa::EstadoCobrancaPix::Inexistente:
            txid = m_semResposta;
            jaNoDiario = true;
            break;
        // m_semResposta is kept, so the next "Gerar" asks about the same charge again.
        case caixa::EstadoCobrancaPix::Erro:
            m_dialogs.showMessage(QStringLiteral("Não foi possível consultar no provedor a cobrança PIX %1, enviada antes sem"
                                                 " resposta; nenhuma outra foi criada.\n")
                                      .arg(m_semResposta)
                                  + c.erro);
            return;
        }
    } else if (!liquidaAbertasDaVenda()) {
        return;
    }
    (void)qryPsp.locate(QStringLiteral("id_pix"), id);
    // Configured again because liquidaAbertasDaVenda may have switched the module to the account
    // of an older charge.
    m_dmPix.configura_psp_pix(id);
    payments::pix::TZUDaPSP* psp = m_dmPix.ZUDaPixCD1.PSP();
    payments::pix::TZUDaPixEndPointCob& cob = psp->epCob();
    // The endpoint's request object is reused, so fields from an earlier charge are cleared before
    // filling it.
    cob.CobSolicitada.Clear();
    cob.CobSolicitada.setText("chave", psp->ChavePIX());
    // The Pix API counts this in seconds: 3600 gives the customer one hour to pay.
    cob.CobSolicitada.object("calendario").setInteger("expiracao", 3600);
    cob.CobSolicitada.object("valor").setAmount("original", valor);
    cob.CobSolicitada.object("valor").setBoolean("modalidadeAlteracao", false);
    const caixa::CriacaoPix r = caixa::criaCobrancaPix(m_dmPix.conexao(), *psp, txid, id, valor, contexto, jaNoDiario);
    switch (r.desfecho) {
    case caixa::DesfechoCriacaoPix::Criada:
        m_semResposta.clear();
        // A creation can come back already paid, for instance when a resent txid had reached the
        // provider after all; there is then no QR code to show.
        if (r.consulta.estado == caixa::EstadoCobrancaPix::Paga) {
            edtTxid->setText(txid);
            aprova(r.consulta);
            m_dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("O pagamento PIX desta cobrança já foi recebido"));
            return;
        }
        mostraCobranca(txid, r.copiaECola, r.location);
        return;
    case caixa::DesfechoCriacaoPix::Recusada:
        // A refusal is a definite answer, so nothing is left to ask about and the next "Gerar"
        // draws a new txid.
        m_semResposta.clear();
        m_dialogs.showMessage(QStringLiteral("Não foi possível gerar a cobrança PIX\n") + r.erro);
        return;
    case caixa::DesfechoCriacaoPix::Incerta:
        // The charge may or may not exist. Txid and account are remembered together, since the
        // next "Gerar", "Cancelar" or closing the window needs both to settle it.
        m_semResposta = txid;
        m_idPixSemResposta = id;
        m_dialogs.showMessage(QStringLiteral("Não foi possível gerar a cobrança PIX\n") + r.erro
                              + QStringLiteral("\nA cobrança %1 será consultada no provedor antes de outra ser criada.").arg(txid));
        return;
    }
}

bool TfrmCaixa_Pix::liquidaAbertasDaVenda()
{
    // Left open by an earlier window of the sale (its cancel unanswered): removed, or its payment taken, first.
    for (const caixa::CobrancaAberta& a : caixa::cobrancasAbertasDaVenda(m_dmPix.conexao(), contexto)) {
        // Open charges of one sale can belong to different accounts, so the module is switched for
        // each before PSP() is read.
        m_dmPix.configura_psp_pix(a.idPix);
        const caixa::ConsultaPix c = caixa::encerraCobrancaPix(*m_dmPix.ZUDaPixCD1.PSP(), a.txid);
        switch (c.estado) {
        case caixa::EstadoCobrancaPix::Removida:
            caixa::registraCancelamentoPix(m_dmPix.conexao(), a.txid);
            break;
        case caixa::EstadoCobrancaPix::Inexistente:
            // Not created (yet): left for the next start, which asks again, as a cancel leaves it.
            break;
        // A payment ends the search: the window becomes "Aprovado", and false keeps btnGerarClick
        // from creating another charge.
        case caixa::EstadoCobrancaPix::Paga:
            edtTxid->setText(a.txid);
            aprova(c);
            m_dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("O pagamento PIX desta cobrança já foi recebido"));
            return false;
        // Takes the remaining states, Ativa and Erro among them. The journal entry is left as it
        // is, so a new "Gerar" tries this charge again.
        default:
            m_dialogs.showMessage(QStringLiteral("A cobrança PIX %1 desta venda pode estar ativa no provedor e não foi cancelada;"
                                                 " nenhuma outra foi criada.\n")
                                      .arg(a.txid)
                                  + c.erro);
            return false;
        }
    }
    return true;
}

// Can be called repeatedly: m_venda is emptied before the release, so FormShow, onClose and the
// destructor may each call it without releasing twice.
void TfrmCaixa_Pix::soltaVenda()
{
    if (m_venda)
        caixa::liberaVendaPix(m_dmPix.conexao(), *std::exchange(m_venda, std::nullopt));
}

TfrmCaixa_Pix::~TfrmCaixa_Pix()
{
    // After an Ok close the sale is still held and is released here. An exception leaving a
    // destructor would end the program, so it is swallowed.
    try {
        soltaVenda();
    } catch (...) {
        // The session lets go of it when it ends.
    }
}

// The PSP of this charge must be the configured one, both for building the payload from location
// and for removing the charge on failure.
void TfrmCaixa_Pix::mostraCobranca(const QString& txid, QString copia, const QString& location)
{
    try {
        if (copia.isEmpty())
            copia = m_dmPix.ZUDaPixCD1.GerarQRCodeDinamico(location, {}, {});
    } catch (...) {
        // Without a payload the customer could not be shown a charge that is nevertheless payable,
        // so it is removed and the first exception passed on. The removal's own error text is
        // dropped, and the journal is marked cancelled only if the removal succeeded.
        QString ignorado;
        if (caixa::removeCobrancaPix(*m_dmPix.ZUDaPixCD1.PSP(), txid, ignorado))
            caixa::registraCancelamentoPix(m_dmPix.conexao(), txid);
        throw;
    }
    // A BR Code is plain ASCII: the payload goes into the code as it is, with one module of quiet zone.
    m_qr = platform::report::qrCodeImage(copia, 1);
    // Scaled for the screen only; m_qr keeps the original for printing. In the 201 by 172 label a
    // square code comes out at 172 by 172.
    imgQrCode->setPixmap(QPixmap::fromImage(m_qr).scaled(imgQrCode->size(), Qt::KeepAspectRatio));
    mmCopiaECola->setPlainText(copia);
    edtTxid->setText(txid);
    // From here on the timer polls this txid, and leaving the window has to end the charge.
    edtStatus->setText(QStringLiteral("Gerado"));
    imgQrCode->setVisible(true);
    if (qryPsp.fieldByName(QStringLiteral("exibicao")).asString() == u"IMPRESSORA")
        imprimeQrCode();
}

// Covers two cases: the charge on screen, whose account is taken as still configured, and an
// unanswered one, whose account is configured first. False means that no payment was found, not
// that the removal succeeded.
bool TfrmCaixa_Pix::encerraCobranca()
{
    payments::pix::TZUDaPSP* psp = m_dmPix.ZUDaPixCD1.PSP();
    const bool gerada = edtStatus->text() == u"Gerado";
    // A charge whose answer was lost is left as a shown one is: removed, or taken when paid.
    if (!gerada && !m_semResposta.isEmpty()) {
        m_dmPix.configura_psp_pix(m_idPixSemResposta);
        psp = m_dmPix.ZUDaPixCD1.PSP();
        edtTxid->setText(m_semResposta);
    }
    const QString txid = edtTxid->text().trimmed();
    // Nothing to end: no PSP, no txid, or neither a shown nor an unanswered charge. An "Aprovado"
    // charge falls here too, so a paid one is not sent for removal.
    if (!psp || txid.isEmpty() || (!gerada && m_semResposta.isEmpty()))
        return false;
    // Cleared before the provider is asked, as txid already has the value. If the removal fails,
    // the journal and not this window keeps track of the charge.
    m_semResposta.clear();
    const caixa::ConsultaPix c = caixa::encerraCobrancaPix(*psp, txid);
    switch (c.estado) {
    case caixa::EstadoCobrancaPix::Paga:
        aprova(c);
        m_dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("O pagamento PIX desta cobrança já foi recebido"));
        return true;
    case caixa::EstadoCobrancaPix::Removida:
        caixa::registraCancelamentoPix(m_dmPix.conexao(), txid);
        break;
    case caixa::EstadoCobrancaPix::Inexistente:
        // Not created (yet): a request that reached the provider late is found by the next start, which asks again.
        break;
    default:
        // Still in the journal as open: the next start removes it or takes its payment.
        m_dialogs.showMessage(QStringLiteral("Não foi possível cancelar a cobrança PIX no provedor\n") + c.erro
                              + QStringLiteral("\nEla será conferida na próxima abertura do programa."));
        break;
    }
    // Reached for outcomes other than paid, failures included. When "Gerar" was the caller,
    // liquidaAbertasDaVenda then meets a charge still open in the journal and tries once more.
    edtStatus->clear();
    edtTxid->clear();
    mmCopiaECola->clear();
    imgQrCode->setVisible(false);
    return false;
}

// edtTxid must already name the paid charge. The journal is written before the status changes, so
// if that write throws, the window does not reach "Aprovado" and "Continuar" still refuses to
// close it.
void TfrmCaixa_Pix::aprova(const caixa::ConsultaPix& consulta)
{
    m_endToEnd = consulta.endToEnd;
    caixa::registraPagamentoPix(m_dmPix.conexao(), edtTxid->text().trimmed(), consulta.endToEnd, consulta.valorPago);
    edtStatus->setText(QStringLiteral("Aprovado"));
}

void TfrmCaixa_Pix::imprimeQrCode()
{
    platform::report::TemplateLocator locator(m_pasta);
    platform::report::Report report =
        platform::report::Report::fromFile(locator.choose({}, QStringLiteral("relatorios\\caixa\\pix.fr3")));
    report.setPicture(QStringLiteral("picture1"), m_qr);
    const QLocale local;
    // Formatted with two decimals in the local style, for example "R$ 12,50" where the comma is
    // decimal.
    report.setText(QStringLiteral("memo1"),
                   QStringLiteral("R$ ") + local.toString(valorDigitado(edtValor->text()).value_or(platform::Decimal()).toDouble(), 'f', 2));
    // The file name is appended directly, so m_pasta has to end with a path separator.
    const platform::IniFile conf(m_pasta + QStringLiteral("conf.ini"));
    // The value "0" opens the preview; "1", or a missing key, which reads as "1", goes straight to
    // the printer.
    const bool preview = conf.readString(u"NFCE", u"PREVIEW", QStringLiteral("1")).trimmed() == u"0";
    if (imprime)
        imprime(report, preview, conf.readString(u"NFCE", u"IMPRESSORA"));
}

void TfrmCaixa_Pix::tmrConsultaTimer()
{
    // The error message below can stay open longer than 10 seconds while events keep running, so
    // ticks are stopped to keep them from piling up. Religa restarts the timer on each way out,
    // exceptions included.
    tmrConsulta.setEnabled(false);
    struct Religa {
        platform::ui::Timer& t;
        ~Religa() { t.setEnabled(true); }
    } religa{tmrConsulta};
    if (edtStatus->text() != u"Gerado")
        return;
    payments::pix::TZUDaPSP* psp = m_dmPix.ZUDaPixCD1.PSP();
    payments::pix::TZUDaPixEndPointCob& cob = psp->epCob();
    if (!cob.ConsultarCobrancaImediata(edtTxid->text(), 0)) {
        m_dialogs.showMessage(QStringLiteral("Erro ao consultar cobrança\n") + cob.Problema().text("title") +
                              u'\n' + cob.Problema().text("detail"));
        // The status stays "Gerado", so a failed query is simply repeated at the next tick.
        return;
    }
    if (cob.CobCompleta.ordinal("status") == static_cast<int>(payments::pix::TZUDaPIXStatusCobranca::stcCONCLUIDA)) {
        caixa::ConsultaPix c;
        c.estado = caixa::EstadoCobrancaPix::Paga;
        const auto& pagos = cob.CobCompleta.array("pix");
        // The payment details come from the first entry. When the list is empty the charge is
        // still approved, with the end-to-end id left blank.
        if (pagos.Count() > 0) {
            c.endToEnd = pagos[0].text("endToEndId").trimmed();
            c.valorPago = pagos[0].amount("valor");
        }
        aprova(c);
        // The status is "Aprovado" by now, so this closes the window with Ok without waiting for
        // the operator.
        btnContinuarClick();
    }
}

// The gate to an Ok result for both the button and the timer.
void TfrmCaixa_Pix::btnContinuarClick()
{
    if (edtStatus->text() != u"Aprovado") {
        m_dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Pagamento ainda não foi efetuado"));
        return;
    }
    setModalResult(platform::ui::ModalResult::Ok);
}

// encerraCobranca empties the status and m_semResposta unless the charge was paid, so onClose does
// not end the same charge a second time.
void TfrmCaixa_Pix::btnCancelarClick()
{
    // Paid before the cancel reached the provider: the payment is the caller's to record.
    setModalResult(encerraCobranca() ? platform::ui::ModalResult::Ok : platform::ui::ModalResult::Cancel);
}

void TfrmCaixa_Pix::onClose(platform::ui::CloseAction& action)
{
    // Paid: the sale stays held while the window lives; the caller records it next.
    if (modalResult() == platform::ui::ModalResult::Ok)
        return;
    // The close box or the caller closing the window: the same as "Cancelar".
    if ((edtStatus->text() == u"Gerado" || !m_semResposta.isEmpty()) && encerraCobranca()) {
        // A payment was found while closing, so this close is refused and Ok is set from the event
        // queue, once the current close has returned. onClose then sees Ok and leaves the sale
        // held.
        action = platform::ui::CloseAction::None;
        QMetaObject::invokeMethod(this, [this] { setModalResult(platform::ui::ModalResult::Ok); }, Qt::QueuedConnection);
        return;
    }
    // What is left open in the journal is the next holder's or the next start's to settle.
    soltaVenda();
}

} // namespace kiv::sales::caixa::ui
