/*
 * Shows a plain-text report on screen and sends it to a printer, a raw device, a PDF or a
 * spreadsheet. Callers fill it line by line through limpa() and adiciona(). The text box is the
 * only store: each output takes its content from linhas(), so what is exported is what is shown.
 * The printer and PDF paths build a RelatorioTexto from those lines, which must be prepared before
 * it is printed or exported.
 */
#include "sales/ui/TfrmVisualiza_Relatorio.h"

#include "platform/report/ReportExport.h"
#include "platform/report/ui/ReportPrinter.h"
#include "sales/RelatorioTexto.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace kiv::sales::ui {

TfrmVisualiza_Relatorio::TfrmVisualiza_Relatorio(Servicos servicos, QWidget* parent)
    : QDialog(parent), m_servicos(std::move(servicos))
{
    setObjectName(QStringLiteral("frmVisualiza_Relatorio"));
    setWindowTitle(QStringLiteral("Visualização de Relatorio"));
    auto* raiz = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    const auto botao = [this, barra](const QString& texto) {
        auto* b = new QPushButton(texto, this);
        // Push buttons in a dialog are auto-default in Qt, so without this Enter would press one
        // of them and could start a print.
        b->setAutoDefault(false);
        barra->addWidget(b);
        return b;
    };
    btnImprimirUsb = botao(QStringLiteral("Imprimir USB"));
    btnImprimirMatricial = botao(QStringLiteral("Imprimir Matricial"));
    btnPdf = botao(QStringLiteral("PDF"));
    btnExcel = botao(QStringLiteral("Excel"));
    btnFechar = botao(QStringLiteral("Fechar"));
    barra->addStretch();
    raiz->addLayout(barra);
    redt1 = new QPlainTextEdit(this);
    redt1->setReadOnly(true);
    // Text reports align their columns with spaces, so lines must not wrap and the font must be
    // fixed-pitch. Long lines scroll sideways instead.
    redt1->setLineWrapMode(QPlainTextEdit::NoWrap);
    redt1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont fixa(QStringLiteral("Courier New"));
    // If Courier New is not installed, the hint asks Qt for another monospaced font.
    fixa.setStyleHint(QFont::Monospace);
    redt1->setFont(fixa);
    raiz->addWidget(redt1);
    connect(btnImprimirUsb, &QPushButton::clicked, this, [this] { imprimeUsb(); });
    connect(btnImprimirMatricial, &QPushButton::clicked, this, [this] { imprimeMatricial(); });
    connect(btnPdf, &QPushButton::clicked, this, [this] { pdf(); });
    connect(btnExcel, &QPushButton::clicked, this, [this] { excel(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    resize(800, 600);
}

void TfrmVisualiza_Relatorio::limpa() { redt1->clear(); }

void TfrmVisualiza_Relatorio::adiciona(const QString& linha) { redt1->appendPlainText(linha); }

// Splits the text back into the lines that were added; a line added with a line break inside comes
// back as two.
QStringList TfrmVisualiza_Relatorio::linhas() const
{
    const QString texto = redt1->toPlainText();
    // split() on an empty text would give one empty line, so an empty report is answered with an
    // empty list instead.
    return texto.isEmpty() ? QStringList() : texto.split(QLatin1Char('\n'));
}

void TfrmVisualiza_Relatorio::imprimeUsb()
{
    const RelatorioTexto relatorio(linhas());
    auto report = relatorio.monta();
    report.prepare();
    platform::report::PrintOptions opcoes;
    opcoes.showDialog = true;
    (void)platform::report::printReport(report, opcoes, this);
}

// Writes the report as plain bytes to the configured port, by way of a file in the temp folder.
// With no port configured nothing is written and the dialog just closes.
void TfrmVisualiza_Relatorio::imprimeMatricial()
{
    const QString porta = m_servicos.portaMatricial ? m_servicos.portaMatricial() : QString();
    if (!porta.isEmpty()) {
        // No command line: the bytes go straight from the file to the device.
        m_arquivoMatricial = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                                 .filePath(QStringLiteral("relatorio_matricial.txt"));
        QFile arquivo(m_arquivoMatricial);
        if (arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            // Each line ends in CR LF, the last one included: "A" and "B" become "A\r\nB\r\n".
            // Latin-1 gives one byte per character, so characters outside it do not survive.
            arquivo.write(linhas().join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
            // Closing flushes the text to disk and lets the same QFile be opened again for
            // reading.
            arquivo.close();
            QFile saida(porta);
            // WriteOnly on its own would truncate the target; Append writes after whatever is
            // there, which matters when the port is set to an ordinary file.
            if (arquivo.open(QIODevice::ReadOnly) && saida.open(QIODevice::WriteOnly | QIODevice::Append))
                saida.write(arquivo.readAll());
        }
    }
    // The raw print gives no feedback: the preview closes whatever happened.
    reject();
}

// Asks for the file name before building anything, so a cancelled choice costs nothing. The dialog
// stays open afterwards.
void TfrmVisualiza_Relatorio::pdf()
{
    if (!m_servicos.salvaComo)
        return;
    const auto escolhido = m_servicos.salvaComo(this);
    if (!escolhido)
        return;
    const RelatorioTexto relatorio(linhas());
    auto report = relatorio.monta();
    report.prepare();
    platform::report::exportPdf(report, nomeArquivoPdf(*escolhido));
}

// Exports the lines prepared by linhasPlanilha() as a single column, one row per line.
void TfrmVisualiza_Relatorio::excel()
{
    const QStringList linhasCopia = linhasPlanilha(linhas());
    platform::report::MemoryDataSource planilha({QStringLiteral("linha")}, {QString()});
    for (const QString& l : linhasCopia)
        planilha.addRow({l});
    // The name is fixed, so every export goes to the same path in the temp folder.
    const QString arquivo = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                                .filePath(QStringLiteral("Planilha de Teste.xlsx"));
    platform::report::exportDataSourceXlsx(planilha, arquivo);
    // Opening is optional: without the service the file has still been written.
    if (m_servicos.abrePlanilha)
        m_servicos.abrePlanilha(arquivo);
}

} // namespace kiv::sales::ui
