/*
 * Lets the user generate a boleto for the current title from a bank, a fee and a remark, then
 * previews it. Showing the window fills the bank list and resets the fee; the button checks both,
 * stores the boleto through geraBoletoTitulo and prints from the component's list. The fee field
 * is text throughout: edtTaxaExit normalises it and btnGerarClick parses the normalised text. Once
 * generation has been attempted the window closes with Ok, even after an error.
 */
#include "finance/cobranca/ui/TfrmContas_Receber_boleto.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/cobranca/BoletosTitulo.h"
#include "finance/cobranca/ui/ComumCobranca_p.h"
#include "finance/cobranca/ui/JanelaLista_p.h"
#include "finance/receber/TDMFinanceiro.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/DialogService.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace kiv::finance::cobranca::ui {

using platform::Decimal;
using platform::ui::ModalResult;
using namespace ui;

TfrmContas_Receber_boleto::TfrmContas_Receber_boleto(ServicosCobranca servicos, QWidget* parent)
    : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmContas_Receber_boleto"));
    setWindowTitle(QStringLiteral("Gerar Boleto"));
    auto* f = new QFormLayout(this);
    cmbBanco = new QComboBox(this);
    cmbBanco->setObjectName(QStringLiteral("cmbBanco"));
    edtTaxa = new QLineEdit(this);
    edtTaxa->setObjectName(QStringLiteral("edtTaxa"));
    // Digits, the comma and backspace.
    edtTaxa->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), edtTaxa));
    memObs = new QPlainTextEdit(this);
    memObs->setObjectName(QStringLiteral("memObs"));
    btnGerar = new QPushButton(QStringLiteral("Gerar"), this);
    btnGerar->setObjectName(QStringLiteral("btnGerar"));
    f->addRow(QStringLiteral("Banco"), cmbBanco);
    f->addRow(QStringLiteral("Taxa do boleto"), edtTaxa);
    f->addRow(QStringLiteral("Observação"), memObs);
    f->addRow(btnGerar);
    connect(btnGerar, &QPushButton::clicked, this, [this] { btnGerarClick(); });
    connect(edtTaxa, &QLineEdit::editingFinished, this, [this] { (void)edtTaxaExit(); });
    setKeyPreview(true);
    resize(420, 280);
}

bool TfrmContas_Receber_boleto::onKeyDown(QKeyEvent& event)
{
    // The keypad flag is masked out, so only Esc with no Ctrl, Shift or Alt held counts as
    // cancelling.
    if (event.key() != Qt::Key_Escape || (event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    setModalResult(ModalResult::Cancel);
    return true;
}

void TfrmContas_Receber_boleto::FormShow()
{
    carregaBancos(*m_s.conexao, cmbBanco);
    edtTaxa->setText(QStringLiteral("0,00"));
}

bool TfrmContas_Receber_boleto::edtTaxaExit()
{
    QString t = edtTaxa->text().trimmed();
    // Dots are taken as thousands separators and dropped, the comma marks the decimals: "1.234,5"
    // becomes "1234,5" and reads as 1234.5. An empty field counts as zero.
    t.remove(QLatin1Char('.'));
    const auto v = Decimal::tryParse(t.isEmpty() ? QStringLiteral("0") : t, QLatin1Char(','));
    if (!v) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), QStringLiteral("Valor inválido"));
        edtTaxa->setFocus();
        return false;
    }
    edtTaxa->setText(v->format(u"#,##0.00"));
    return true;
}

void TfrmContas_Receber_boleto::btnGerarClick()
{
    const int banco = bancoEscolhido(cmbBanco);
    if (banco <= 0) {
        m_s.dialogs->alert(QStringLiteral("Atenção"), cmbBanco->count() == 0 ? kSemBancos : QStringLiteral("Escolha o banco"));
        cmbBanco->setFocus();
        return;
    }
    // Leaving the field runs this check too, but its result is discarded there, so it is repeated
    // here before anything is generated.
    if (!edtTaxaExit())
        return;
    // The text was just rewritten with two decimals by edtTaxaExit, so its thousands dots have to
    // be removed again before parsing.
    QString t = edtTaxa->text();
    t.remove(QLatin1Char('.'));
    const Decimal taxa = Decimal::parse(t, QLatin1Char(','));
    auto& fin = m_s.financeiro();
    try {
        geraBoletoTitulo(*m_s.conexao, fin, tituloDe(*this), banco, taxa, memObs->toPlainText());
        // The bank numbers this account's boletos: printed before the remittance's return it would carry a number
        // the bank does not know (one registered online already has the bank's).
        const auto estado = m_s.conexao->exec(QStringLiteral("select trim(boleto) from contas_receber where id_contas_receber = :id"),
                                              {{QStringLiteral("id"), tituloDe(*this)}}, platform::db::Repeat::IfSafe);
        // Only a title whose stored status is exactly GERADO is held back; with no row found the
        // flag stays false and the boleto is printed.
        const bool aguardaRemessa = estado.rows() > 0 && estado.text(0, 0) == QLatin1String("GERADO");
        bool bancoNumera = false;
        // One boleto numbered by the bank is enough to withhold the printing of the whole list.
        // The status is tested first, so the bank class is not asked when it does not matter.
        for (int i = 0; i < fin.ZUDaBoleto1.ListadeBoletos().Count(); ++i)
            bancoNumera = bancoNumera || (aguardaRemessa && fin.ZUDaBoleto1.Banco().BancoClass().BancoNumera(fin.ZUDaBoleto1.ListadeBoletos().Objects(i)));
        if (bancoNumera) {
            m_s.dialogs->alert(QStringLiteral("Atenção"), kBancoNumera);
        } else {
            fin.ZUDaBoletoFCFR1.MostrarPreview = true;
            fin.ZUDaBoleto1.Imprimir();
        }
    } catch (const boleto::EZUDaBoleto& e) {
        // A failure is shown and the method carries on to the closing line below, because the
        // title may have been changed before the exception came.
        m_s.dialogs->alert(QStringLiteral("Alerta"), e.message());
    } catch (const platform::db::DbError& e) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), e.message());
    }
    // The title's status changed whatever the bank answered: the list is reloaded.
    setModalResult(ModalResult::Ok);
}

} // namespace kiv::finance::cobranca::ui
