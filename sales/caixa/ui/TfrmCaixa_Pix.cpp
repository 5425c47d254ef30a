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

namespace kiv::sales::caixa::ui {

namespace {

// The amount as the caller wrote it, in the workstation's own format ("12,50" here).
platform::Decimal valorDigitado(const QString& texto)
{
    const QLocale local;
    QString t = texto.trimmed();
    t.remove(local.groupSeparator());
    t.replace(local.decimalPoint(), QStringLiteral("."));
    if (const auto d = platform::Decimal::tryParse(t, QLatin1Char('.')))
        return *d;
    t = texto.trimmed();
    t.replace(u',', u'.');
    return platform::Decimal::tryParse(t, QLatin1Char('.')).value_or(platform::Decimal());
}

} // namespace

TfrmCaixa_Pix::TfrmCaixa_Pix(payments::pix::TDMPix& dmPix, platform::ui::DialogService& dialogs, QString pastaPrograma,
                             QWidget* parent)
    : BaseWindow(parent), qryPsp(dmPix.conexao()), m_dmPix(dmPix), m_dialogs(dialogs), m_pasta(std::move(pastaPrograma))
{
    setObjectName(QStringLiteral("frmCaixa_Pix"));
    setWindowTitle(QStringLiteral("Pix"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setEnterAsTab(true);
    qryPsp.setName(QStringLiteral("qryPsp"));

    auto* raiz = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cbbPsp = new QComboBox(this);
    cbbPsp->setObjectName(QStringLiteral("cbbPsp"));
    form->addRow(QStringLiteral("PSP"), cbbPsp);
    edtValor = new QLineEdit(this);
    edtValor->setObjectName(QStringLiteral("edtValor"));
    edtValor->setReadOnly(true);
    form->addRow(QStringLiteral("Valor PIX"), edtValor);
    edtStatus = new QLineEdit(this);
    edtStatus->setObjectName(QStringLiteral("edtStatus"));
    edtStatus->setReadOnly(true);
    form->addRow(QStringLiteral("Status"), edtStatus);
    edtTxid = new QLineEdit(this);
    edtTxid->setObjectName(QStringLiteral("edtTxid"));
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
    tmrConsulta.onTimer = [this] { platform::ui::guarded(this, [this] { tmrConsultaTimer(); }); };
    tmrConsulta.setEnabled(true);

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

void TfrmCaixa_Pix::FormShow()
{
    qryPsp.close();
    qryPsp.setSql(QStringLiteral("select * from pix order by id_pix"));
    qryPsp.open();
    cbbPsp->clear();
    for (qryPsp.first(); !qryPsp.eof(); qryPsp.next())
        cbbPsp->addItem(qryPsp.fieldByName(QStringLiteral("nome")).asString(),
                        qryPsp.fieldByName(QStringLiteral("id_pix")).asInteger());
    qryPsp.first();
    m_dmPix.configura_recebedor_pix();
    mmCopiaECola->clear();
    edtTxid->clear();
    edtStatus->clear();
    cbbPsp->setCurrentIndex(cbbPsp->count() > 0 ? 0 : -1);
    cbbPsp->setFocus();
    imgQrCode->setVisible(false);
}

void TfrmCaixa_Pix::btnGerarClick()
{
    if (cbbPsp->currentIndex() < 0)
        return;
    // A second "Gerar" never leaves the first charge payable.
    if (edtStatus->text() == u"Gerado" && encerraCobranca())
        return;
    const int id = cbbPsp->currentData().toInt();
    (void)qryPsp.locate(QStringLiteral("id_pix"), id);
    m_dmPix.configura_psp_pix(id);
    payments::pix::TZUDaPSP* psp = m_dmPix.ZUDaPixCD1.PSP();
    payments::pix::TZUDaPixEndPointCob& cob = psp->epCob();
    const platform::Decimal valor = valorDigitado(edtValor->text()).round(2);
    cob.CobSolicitada.Clear();
    cob.CobSolicitada.setText("chave", psp->ChavePIX());
    cob.CobSolicitada.object("calendario").setInteger("expiracao", 3600);
    cob.CobSolicitada.object("valor").setAmount("original", valor);
    cob.CobSolicitada.object("valor").setBoolean("modalidadeAlteracao", false);
    QString erro;
    try {
        if (!cob.CriarCobrancaImediata())
            erro = caixa::problemaPix(*psp);
    } catch (const std::exception& e) {
        erro = caixa::detalhe::mensagemDe(e);
    }
    if (!erro.isEmpty()) {
        m_dialogs.showMessage(QStringLiteral("Não foi possível gerar a cobrança PIX\n") + erro);
        return;
    }
    const QString txid = cob.CobGerada.text("txId").trimmed();
    QString copia = cob.CobGerada.text("pixCopiaECola").trimmed();
    try {
        if (copia.isEmpty())
            copia = m_dmPix.ZUDaPixCD1.GerarQRCodeDinamico(cob.CobGerada.text("location"), {}, {});
        // In the journal before the customer can see the code: a stop from here on is settled at the next start.
        caixa::registraCobrancaPix(m_dmPix.conexao(), txid, id, valor, contexto);
    } catch (...) {
        QString ignorado;
        (void)caixa::removeCobrancaPix(*psp, txid, ignorado);
        throw;
    }
    // A BR Code is plain ASCII: the payload goes into the code as it is, with one module of quiet zone.
    m_qr = platform::report::qrCodeImage(copia, 1);
    imgQrCode->setPixmap(QPixmap::fromImage(m_qr).scaled(imgQrCode->size(), Qt::KeepAspectRatio));
    mmCopiaECola->setPlainText(copia);
    edtTxid->setText(txid);
    edtStatus->setText(QStringLiteral("Gerado"));
    imgQrCode->setVisible(true);
    if (qryPsp.fieldByName(QStringLiteral("exibicao")).asString() == u"IMPRESSORA")
        imprimeQrCode();
}

bool TfrmCaixa_Pix::encerraCobranca()
{
    payments::pix::TZUDaPSP* psp = m_dmPix.ZUDaPixCD1.PSP();
    const QString txid = edtTxid->text().trimmed();
    if (!psp || txid.isEmpty() || edtStatus->text() != u"Gerado")
        return false;
    caixa::ConsultaPix c = caixa::consultaCobrancaPix(*psp, txid);
    QString erro = c.erro;
    if (c.estado == caixa::EstadoCobrancaPix::Ativa) {
        if (caixa::removeCobrancaPix(*psp, txid, erro)) {
            c.estado = caixa::EstadoCobrancaPix::Removida;
        } else {
            // Refused: paid in between?
            c = caixa::consultaCobrancaPix(*psp, txid);
            if (c.estado != caixa::EstadoCobrancaPix::Paga)
                c.estado = caixa::EstadoCobrancaPix::Erro;
        }
    }
    switch (c.estado) {
    case caixa::EstadoCobrancaPix::Paga:
        aprova(c);
        m_dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("O pagamento PIX desta cobrança já foi recebido"));
        return true;
    case caixa::EstadoCobrancaPix::Removida:
        caixa::registraCancelamentoPix(m_dmPix.conexao(), txid);
        break;
    default:
        // Still in the journal as open: the next start removes it or takes its payment.
        m_dialogs.showMessage(QStringLiteral("Não foi possível cancelar a cobrança PIX no provedor\n") + erro
                              + QStringLiteral("\nEla será conferida na próxima abertura do programa."));
        break;
    }
    edtStatus->clear();
    edtTxid->clear();
    mmCopiaECola->clear();
    imgQrCode->setVisible(false);
    return false;
}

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
    report.setText(QStringLiteral("memo1"),
                   QStringLiteral("R$ ") + local.toString(valorDigitado(edtValor->text()).toDouble(), 'f', 2));
    const platform::IniFile conf(m_pasta + QStringLiteral("conf.ini"));
    const bool preview = conf.readString(u"NFCE", u"PREVIEW", QStringLiteral("1")).trimmed() == u"0";
    if (imprime)
        imprime(report, preview, conf.readString(u"NFCE", u"IMPRESSORA"));
}

void TfrmCaixa_Pix::tmrConsultaTimer()
{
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
        return;
    }
    if (cob.CobCompleta.ordinal("status") == static_cast<int>(payments::pix::TZUDaPIXStatusCobranca::stcCONCLUIDA)) {
        caixa::ConsultaPix c;
        c.estado = caixa::EstadoCobrancaPix::Paga;
        const auto& pagos = cob.CobCompleta.array("pix");
        if (pagos.Count() > 0) {
            c.endToEnd = pagos[0].text("endToEndId").trimmed();
            c.valorPago = pagos[0].amount("valor");
        }
        aprova(c);
        btnContinuarClick();
    }
}

void TfrmCaixa_Pix::btnContinuarClick()
{
    if (edtStatus->text() != u"Aprovado") {
        m_dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Pagamento ainda não foi efetuado"));
        return;
    }
    setModalResult(platform::ui::ModalResult::Ok);
}

void TfrmCaixa_Pix::btnCancelarClick()
{
    // Paid before the cancel reached the provider: the payment is the caller's to record.
    setModalResult(encerraCobranca() ? platform::ui::ModalResult::Ok : platform::ui::ModalResult::Cancel);
}

void TfrmCaixa_Pix::onClose(platform::ui::CloseAction& action)
{
    if (modalResult() == platform::ui::ModalResult::Ok || edtStatus->text() != u"Gerado")
        return;
    // The close box or the caller closing the window: the same as "Cancelar".
    if (encerraCobranca()) {
        action = platform::ui::CloseAction::None;
        QMetaObject::invokeMethod(this, [this] { setModalResult(platform::ui::ModalResult::Ok); }, Qt::QueuedConnection);
    }
}

} // namespace kiv::sales::caixa::ui
