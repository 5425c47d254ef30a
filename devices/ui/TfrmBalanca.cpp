/*
 * Builds the scale export window and turns products with a barcode under seven characters into
 * load files for the chosen model. The constructor creates and wires the widgets, then FormCreate
 * fills the model list. btnGerarArquivoClick sets m_gerando, disables the buttons and runs gera(),
 * which queries the rows, fills the product list of ZUDaCargaBal1 and has it write the files.
 * Progress comes back through OnProgresso, which updates the label and bar and repaints. While
 * m_gerando is set, onClose refuses to close.
 */
#include "devices/ui/TfrmBalanca.h"

#include "platform/db/Query.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/FolderDialog.h"
#include "platform/ui/UnhandledError.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kiv::devices::ui {

namespace {

// The parent owns the new widget and deletes it. The object name repeats the member's name, so
// findChild can reach a control by it.
template <class W>
W* novo(QWidget* pai, const char* nome)
{
    auto* w = new W(pai);
    w->setObjectName(QLatin1String(nome));
    return w;
}

} // namespace

TfrmBalanca::TfrmBalanca(ServicosBalanca servicos, QWidget* parent) : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmBalanca"));
    setWindowTitle(QStringLiteral("Balança"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* v = new QVBoxLayout(this);
    pgc1 = novo<QTabWidget>(this, "pgc1");
    v->addWidget(pgc1);

    ts1 = novo<QWidget>(pgc1, "ts1");
    pgc1->addTab(ts1, QStringLiteral("Opções"));
    auto* f = new QVBoxLayout(ts1);
    lbl1 = novo<QLabel>(ts1, "lbl1");
    lbl1->setText(QStringLiteral("Modelo"));
    cbbModelo = novo<QComboBox>(ts1, "cbbModelo");
    cbbModelo->setEditable(false);
    lbl2 = novo<QLabel>(ts1, "lbl2");
    lbl2->setText(QStringLiteral("Diretório onde serão gerados os arquivos"));
    // This row and the button row have no parent until f->addLayout takes them over.
    auto* pasta = new QHBoxLayout;
    edtDiretorio = novo<QLineEdit>(ts1, "edtDiretorio");
    btnEscolherDiretorio = novo<QPushButton>(ts1, "btnEscolherDiretorio");
    btnEscolherDiretorio->setText(QStringLiteral("..."));
    btnEscolherDiretorio->setFixedWidth(32);
    pasta->addWidget(edtDiretorio);
    pasta->addWidget(btnEscolherDiretorio);
    lblStatus = novo<QLabel>(ts1, "lblStatus");
    lblStatus->setText(QStringLiteral("Status"));
    pb1 = novo<QProgressBar>(ts1, "pb1");
    pb1->setValue(0);
    auto* botoes = new QHBoxLayout;
    btnGerarArquivo = novo<QPushButton>(ts1, "btnGerarArquivo");
    btnGerarArquivo->setText(QStringLiteral("Gerar arquivo"));
    btn4 = novo<QPushButton>(ts1, "btn4");
    btn4->setText(QStringLiteral("Fechar"));
    btn4->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    botoes->addStretch();
    botoes->addWidget(btnGerarArquivo);
    botoes->addWidget(btn4);
    f->addWidget(lbl1);
    f->addWidget(cbbModelo);
    f->addWidget(lbl2);
    f->addLayout(pasta);
    f->addWidget(lblStatus);
    f->addWidget(pb1);
    f->addStretch();
    f->addLayout(botoes);

    ts2 = novo<QWidget>(pgc1, "ts2");
    pgc1->addTab(ts2, QStringLiteral("Logs"));
    auto* l = new QVBoxLayout(ts2);
    mmo1 = novo<QPlainTextEdit>(ts2, "mmo1");
    mmo1->setReadOnly(true);
    l->addWidget(mmo1);
    resize(520, 300);

    connect(btnEscolherDiretorio, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [this] { btnEscolherDiretorioClick(); }); });
    connect(btnGerarArquivo, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [this] { btnGerarArquivoClick(); }); });
    connect(btn4, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [this] { btn4Click(); }); });
    // The window shows where the generation is.
    ZUDaCargaBal1.OnProgresso = [this](const QString& m, int atual, int total) { ZUDaCargaBal1Progresso(m, atual, total); };
    // Comes last because it clears and fills widgets that must already exist.
    FormCreate();
}

TfrmBalanca::~TfrmBalanca() = default;

void TfrmBalanca::FormCreate()
{
    edtDiretorio->clear();
    cbbModelo->clear();
    // The position in the list is the enum value: gera() casts currentIndex() straight back to the
    // model. Sorting the list or inserting an entry would select the wrong model.
    for (int i = 0; i < kModelosCarga; ++i)
        cbbModelo->addItem(nomeModeloCarga(static_cast<TZUDaCargaBalModelo>(i)));
    cbbModelo->setCurrentIndex(0);
}

void TfrmBalanca::onShow()
{
    FormShow();
}

void TfrmBalanca::FormShow()
{
    mmo1->clear();
}

// Disabling btn4 is not enough during a generation, since a close can also come from elsewhere,
// such as the title bar.
void TfrmBalanca::onClose(platform::ui::CloseAction& action)
{
    // The generation lets the window repaint; it is not left half way.
    if (m_gerando)
        action = platform::ui::CloseAction::None;
}

void TfrmBalanca::btn4Click()
{
    close();
}

// When nothing is picked the directory field keeps its text. chooseFolder signals that with an
// empty string, which is turned into an empty optional here; an injected escolhePasta returns the
// optional itself.
void TfrmBalanca::btnEscolherDiretorioClick()
{
    const QString titulo = QStringLiteral("Selecione o diretório onde serão gerados os arquivos:");
    std::optional<QString> pasta;
    if (m_s.escolhePasta) {
        pasta = m_s.escolhePasta(this, titulo);
    } else {
        const QString escolhida = platform::ui::chooseFolder(this, titulo);
        if (!escolhida.isEmpty())
            pasta = escolhida;
    }
    if (pasta)
        edtDiretorio->setText(*pasta);
}

void TfrmBalanca::ZUDaCargaBal1Progresso(const QString& Mensagem, int ProgressoAtual, int ProgressoTotal)
{
    lblStatus->setText(Mensagem);
    // The maximum goes first because QProgressBar ignores a value outside its range: after a run
    // of 2 items, step 5 of 10 would be dropped. A total of 0 shows the busy indicator.
    pb1->setMaximum(ProgressoTotal);
    pb1->setValue(ProgressoAtual);
    // Repaints only: no click reaches the window before the generation ends.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmBalanca::btnGerarArquivoClick()
{
    if (m_gerando)
        return;
    m_gerando = true;
    btnGerarArquivo->setEnabled(false);
    btn4->setEnabled(false);
    btnEscolherDiretorio->setEnabled(false);
    // Restores the window however gera() ends, including its early return for an empty result and
    // an exception from opening the query, which its try block does not cover.
    const auto fim = qScopeGuard([this] {
        m_gerando = false;
        btnGerarArquivo->setEnabled(true);
        btn4->setEnabled(true);
        btnEscolherDiretorio->setEnabled(true);
    });
    gera();
}

void TfrmBalanca::gera()
{
    mmo1->clear();
    // With no entry selected currentIndex() is -1, which becomes model 0.
    ZUDaCargaBal1.Modelo = static_cast<TZUDaCargaBalModelo>(std::max(cbbModelo->currentIndex(), 0));
    // The list outlives a run; without this the items of the previous one would be exported again.
    ZUDaCargaBal1.Produtos().Clear();

    platform::db::Query& q = m_s.qryConsultas;
    // The query is shared, so a result set left open by another user is closed before the SQL
    // changes.
    q.close();
    // The condition on pcb undoes the effect of the left joins: a product without a stock row, or
    // without a code for that row's brand, drops out. Each short code of the stock's brand gives
    // one row, so a product with two of them is exported twice. A 13-digit code is filtered out
    // here.
    q.setSql(QStringLiteral("select * from produtos as p\n"
                            "left join estoque as e on e.codigo=p.id_produto\n"
                            "left join produtos_codigo_barras as pcb on pcb.id_produto=p.id_produto and pcb.id_marca=e.codigo_marca\n"
                            "where pcb.codigo_barras <> :cb and pcb.codigo_barras is not null  and length(pcb.codigo_barras) <7 "));
    q.setParam(QStringLiteral("cb"), QString());
    q.open();
    if (q.isEmpty()) {
        m_s.dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Nenhum produto para gerar o arquivo"));
        return;
    }
    // Errors while filling the items or writing the files end up in a message. GerarArquivos runs
    // once, after the last row, so a failure while reading the rows writes no file.
    try {
        for (q.first(); !q.eof(); q.next()) {
            const QString descricao = q.fieldByName(QStringLiteral("descricao")).asString();
            bool ok = false;
            // The query lets through six characters at most, so the number fits an int. Leading
            // zeros are lost: "0123" becomes 123.
            const int codigo = q.fieldByName(QStringLiteral("codigo_barras")).asString().toInt(&ok);
            // A code that is not a whole number would reach the scale as code 0: the row is left out.
            if (!ok) {
                mmo1->appendPlainText(descricao);
                continue;
            }
            TZUDaCargaBalItem& item = ZUDaCargaBal1.Produtos().New();
            item.ModeloEtiqueta = 1;
            item.Tipo = TZUDaCargaBalTipoVenda::tpvPeso;
            item.Codigo = codigo;
            item.Descricao = descricao;
            // Fitting the price into the field of the model's file is left to GerarArquivos, which
            // raises an error when it is too large.
            item.ValorVenda = q.fieldByName(QStringLiteral("preco_varejo")).asDecimal().round(4);
            item.Validade = q.fieldByName(QStringLiteral("validade")).asInteger();
            // All items share sector 1, so the files describe a single department.
            item.Setor.Codigo = 1;
            item.Setor.Descricao = QStringLiteral("GERAL");
        }
        ZUDaCargaBal1.GerarArquivos(edtDiretorio->text());
        m_s.dialogs.showMessage(QStringLiteral("Arquivo gerado com sucesso!"));
    } catch (const std::exception& e) {
        m_s.dialogs.showMessage(QStringLiteral("Ocorreu o seguinte erro:\r\n") + QString::fromUtf8(e.what()));
    }
}

} // namespace kiv::devices::ui
