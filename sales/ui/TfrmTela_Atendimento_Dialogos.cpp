// The order's closing, reprint and list-filter dialogs, and the order's print.
#include "sales/ui/TfrmTela_Atendimento.h"

#include "platform/report/ui/ReportPreview.h"
#include "platform/report/ui/ReportPrinter.h"
#include "sales/ImpressaoPedido.h"
#include "shell/Gravacao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>

namespace kiv::sales::ui {

// Builds the report for one stored order and sends it where tipo says: a modal preview for VIDEO,
// the printer for IMPRESSORA. Nothing is caught here, so an error while reading, building or
// printing reaches the caller; both dialogs below wrap the call in a try and show the message
// themselves.
void imprimePedido(platform::db::Connection& conn, int numPedido, const QString& tipo, const QString& impressora,
                   QWidget* pai)
{
    // The print-type combos start with a blank row, and this test is what makes that row mean
    // "print nothing". It returns before the order's print data is even built.
    if (tipo != QLatin1String("VIDEO") && tipo != QLatin1String("IMPRESSORA"))
        return;
    const ImpressaoPedido dados(conn, numPedido);
    // monta() gets the process's current directory, the same one that enviaEmail() passes on for
    // the mail, so both depend on the folder the program is running in.
    auto report = dados.monta(QDir::currentPath());
    report.prepare();
    if (tipo == QLatin1String("VIDEO")) {
        // exec() blocks until the preview is closed, so the local report outlives the preview that
        // shows it.
        platform::report::ReportPreview previa(report, pai);
        previa.exec();
        return;
    }
    platform::report::PrintOptions opcoes;
    opcoes.printerName = impressora;
    // Without a configured printer the print dialog opens for the user to choose one; with a name
    // the job goes there directly.
    opcoes.showDialog = impressora.isEmpty();
    opcoes.documentName = QStringLiteral("Pedido %1").arg(numPedido);
    (void)platform::report::printReport(report, opcoes, pai);
}

// Offers the print type for an order that already exists and leaves the work to confirma().
// Nothing in this dialog closes or changes the order.
TfrmReimprime_Pedido::TfrmReimprime_Pedido(platform::db::Connection& conn, int numPedido, const ServicosVendas& servicos,
                                           const QString& impressaoPadrao, QWidget* parent)
    : QDialog(parent), m_conn(conn), m_num(numPedido), m_servicos(servicos)
{
    setObjectName(QStringLiteral("frmReimprime_Pedido"));
    setWindowTitle(QStringLiteral("Reimprimir Pedido"));
    auto* form = new QFormLayout(this);
    cbbTipo = new QComboBox(this);
    cbbTipo->addItems({QString(), QStringLiteral("IMPRESSORA"), QStringLiteral("VIDEO")});
    // findText() gives -1 for a default that is not listed, and max() turns that into row 0, the
    // blank one. "VIDEO" selects row 2, while an unknown or empty setting selects row 0, so
    // nothing prints until the user picks a type.
    cbbTipo->setCurrentIndex(std::max(0, static_cast<int>(cbbTipo->findText(impressaoPadrao))));
    form->addRow(QStringLiteral("Tipo"), cbbTipo);
    auto* botoes = new QHBoxLayout;
    btnConfirma = new QPushButton(QStringLiteral("Confirma"), this);
    btnConfirma->setDefault(true);
    btnCancela = new QPushButton(QStringLiteral("Cancela"), this);
    botoes->addWidget(btnConfirma);
    botoes->addWidget(btnCancela);
    form->addRow(botoes);
    connect(btnConfirma, &QPushButton::clicked, this, [this] { confirma(); });
    connect(btnCancela, &QPushButton::clicked, this, &QDialog::reject);
    cbbTipo->setFocus();
}

// Prints through imprimePedido() and decides how the dialog ends: accepted after IMPRESSORA,
// rejected after an error, still open after VIDEO. The blank type also leaves it open, since
// nothing was printed.
void TfrmReimprime_Pedido::confirma()
{
    const QString tipo = cbbTipo->currentText();
    try {
        // An unset impressoraPedido service counts as an empty printer name, which makes
        // imprimePedido() ask with the print dialog.
        imprimePedido(m_conn, m_num, tipo, m_servicos.impressoraPedido ? m_servicos.impressoraPedido() : QString(), this);
    } catch (const std::exception& e) {
        if (m_servicos.alerta)
            m_servicos.alerta(QStringLiteral("Alerta"), QStringLiteral("Erro ao imprimir o pedido.") + shell::mensagemErro(e));
        reject();
        return;
    }
    // The preview leaves the dialog open; a print closes it.
    if (tipo == QLatin1String("IMPRESSORA"))
        accept();
}

// Collects the criteria for the order list but does not run the search itself; the caller reads
// them from filtro(). The sellers are queried once, here, so a seller registered while the dialog
// is open does not appear.
TfrmTela_Atendimento_Filltro::TfrmTela_Atendimento_Filltro(platform::db::Connection& conn, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTela_Atendimento_Filltro"));
    setWindowTitle(QStringLiteral("Tela Atendimento Filtro"));
    auto* form = new QFormLayout(this);
    cbbOrigem = new QComboBox(this);
    cbbOrigem->addItems({QStringLiteral("TODOS"), QStringLiteral("BALCÃO"), QStringLiteral("PDV"), QStringLiteral("SITE"),
                         QStringLiteral("TELEMARKETING"), QStringLiteral("OS")});
    cbbTipo = new QComboBox(this);
    cbbTipo->addItem(QStringLiteral("TODOS"));
    cbbTipo->addItems(tiposVenda());
    cbbStatus = new QComboBox(this);
    cbbStatus->addItems({QStringLiteral("TODOS"), QStringLiteral("ATENDIDO"), QStringLiteral("NAO ATENDIDO"),
                         QStringLiteral("RECUPERADO"), QStringLiteral("EXCLUIDO")});
    cbbVendedor = new QComboBox(this);
    // The blank first row carries code 0, so filtro() returns 0 when no seller was picked.
    cbbVendedor->addItem(QString(), 0);
    // The code travels as item data and the name is just the label, so two sellers with the same
    // name stay distinct.
    for (const auto& [codigo, nome] : opcoesFicha(conn, ListaFicha::Vendedores))
        cbbVendedor->addItem(nome, codigo);
    form->addRow(QStringLiteral("Origem"), cbbOrigem);
    form->addRow(QStringLiteral("Tipo"), cbbTipo);
    form->addRow(QStringLiteral("Status"), cbbStatus);
    form->addRow(QStringLiteral("Vendedor"), cbbVendedor);
    auto* botoes = new QHBoxLayout;
    btnFiltrar = new QPushButton(QStringLiteral("Filtrar"), this);
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    botoes->addWidget(btnFiltrar);
    botoes->addWidget(btnFechar);
    form->addRow(botoes);
    connect(btnFiltrar, &QPushButton::clicked, this, [this] {
        // Set before accept(), so the flag already holds when exec() returns to the caller.
        m_filtrou = true;
        accept();
    });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    cbbTipo->setFocus();
}

FiltroPedidos TfrmTela_Atendimento_Filltro::filtro() const
{
    return {cbbStatus->currentText(), cbbTipo->currentText(), cbbOrigem->currentText(), cbbVendedor->currentData().toInt()};
}

// Last step of an order: asks how to print it and whether to mail it, then grava() does the rest.
// The print type starts at the company's impressao_padrao setting, or at the blank row when that
// text is not in the list.
TfrmGrava_Pedido::TfrmGrava_Pedido(SessaoPedido& sessao, const ServicosVendas& servicos, QWidget* parent)
    : QDialog(parent), m_sessao(sessao), m_servicos(servicos)
{
    setObjectName(QStringLiteral("frmGrava_Pedido"));
    setWindowTitle(QStringLiteral("Grava Pedido"));
    // Wide enough for its title beside the title bar's buttons.
    setMinimumWidth(280);
    auto* form = new QFormLayout(this);
    cbb1 = new QComboBox(this);
    cbb1->addItems({QString(), QStringLiteral("IMPRESSORA"), QStringLiteral("VIDEO")});
    const QString padrao = sessao.empresa("impressao_padrao");
    cbb1->setCurrentIndex(std::max(0, static_cast<int>(cbb1->findText(padrao))));
    form->addRow(QStringLiteral("Tipo"), cbb1);
    CheckBox1 = new QCheckBox(QStringLiteral("Envia por Email?"), this);
    form->addRow(CheckBox1);
    auto* botoes = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("Grava"), this);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancela"), this);
    botoes->addWidget(BitBtn1);
    botoes->addWidget(BitBtn2);
    form->addRow(botoes);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { grava(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    cbb1->setFocus();
}

// Closes the order, then prints it, then mails it if asked. Only a refusal from fecha() rejects
// the dialog; later errors are reported and it still ends accepted, because the order is stored by
// then.
void TfrmGrava_Pedido::grava()
{
    // Printing and the contact choice can open further windows, so the button is disabled first to
    // keep a second click from closing the order again. It is not re-enabled because the refusal
    // and the success path both close the dialog.
    BitBtn1->setEnabled(false);
    // A value here is a refusal with its title and message; an empty result means the order was
    // stored.
    if (const auto r = m_sessao.fecha()) {
        if (m_servicos.alerta)
            m_servicos.alerta(r->titulo, r->mensagem);
        reject();
        return;
    }
    // Set as soon as fecha() succeeds, so it stays true whatever printing or mailing does next.
    m_gravou = true;
    // Printing comes after the commit: a print error leaves the order stored.
    const QString impressora = m_servicos.impressoraPedido ? m_servicos.impressoraPedido() : QString();
    try {
        // A blank type returns at once, which is how an order is stored without printing. The
        // printer name was fetched before the try because the error message below needs it.
        imprimePedido(m_sessao.conexao(), m_sessao.cabecalho().num_pedido, cbb1->currentText(), impressora, this);
    } catch (const std::exception& e) {
        if (m_servicos.alerta)
            m_servicos.alerta(QStringLiteral("Alerta"), QStringLiteral("Erro ao imprimir o pedido! Impressora ") + impressora
                                                            + QStringLiteral(" não funcionou! \r") + shell::mensagemErro(e));
    }
    // Reached after a print error too, so a broken printer does not hold back the mail.
    if (CheckBox1->isChecked())
        enviaEmail();
    accept();
}

void TfrmGrava_Pedido::enviaEmail()
{
    // Only a stored order is mailed; a mail error leaves it stored.
    const int cliente = m_sessao.cabecalho().codigo_cliente;
    // Without the look-up service no contact is chosen, and the empty optional goes on to
    // enviaPedidoPorEmail().
    const auto contato = m_servicos.escolheContato ? m_servicos.escolheContato(cliente, this) : std::nullopt;
    // The folder and its files are deleted when this function returns, so the mail service must be
    // done with any attachment in it by then. Being declared outside the try, it also outlives the
    // catch.
    QTemporaryDir pasta;
    try {
        (void)enviaPedidoPorEmail(m_sessao.conexao(), m_sessao.cabecalho().num_pedido, cliente, contato,
                                  QDir::currentPath(), pasta.path(), m_servicos.enviaEmail);
    } catch (const std::exception& e) {
        // The error ends here, so grava() goes on to accept().
        if (m_servicos.alerta)
            m_servicos.alerta(QStringLiteral("Alerta"), shell::mensagemErro(e));
    }
}

} // namespace kiv::sales::ui
