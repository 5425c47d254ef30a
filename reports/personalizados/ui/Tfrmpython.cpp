/*
 * Leads the user through three tabs: pick a script, fill in its parameters, read its output. The
 * layout stored with the script decides which inputs are built, and their values go with the code
 * and a connection to the executor. A run is asynchronous: text arrives through saidaParcial and
 * the end through terminou, while emExecucao keeps the buttons in step. The executor is shared and
 * can outlive this window, so closing stops a run still under way.
 */
#include "reports/personalizados/ui/Tfrmpython.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/DialogService.h"
#include "reports/personalizados/LayoutParametros.h"
#include "shell/Gravacao.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/JanelaRegistrada.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

namespace kiv::reports::personalizados::ui {

// Members are initialised in the order of their declaration, so m_context must stay declared
// before qryPython, which takes its connection from it. The parameter `context` has already been
// moved from by then.
Tfrmpython::Tfrmpython(shell::ui::CadastroContext context, ConexaoDosScripts conexao,
                       std::shared_ptr<ExecutorPython> executor, LiberacaoScripts liberacao, QWidget* parent)
    : BaseWindow(parent), m_context(std::move(context)), qryPython(m_context.dmgeral.UniConnection1), m_conexao(std::move(conexao)),
      m_executor(std::move(executor)), m_liberacao(std::move(liberacao))
{
    setObjectName(QStringLiteral("frmpython"));
    setWindowTitle(QStringLiteral("Python"));
    resize(800, 600);
    auto* raiz = new QVBoxLayout(this);
    btnScripts = new QPushButton(QStringLiteral("Scripts"), this);
    btnScripts->setObjectName(QStringLiteral("btnScripts"));
    raiz->addWidget(btnScripts, 0, Qt::AlignLeft);
    pgcPython = new QTabWidget(this);
    pgcPython->setObjectName(QStringLiteral("pgcPython"));
    raiz->addWidget(pgcPython);

    auto* pagina1 = new QWidget(pgcPython);
    auto* l1 = new QVBoxLayout(pagina1);
    lstScripts = new QListWidget(pagina1);
    lstScripts->setObjectName(QStringLiteral("lstScripts"));
    btnAvancar = new QPushButton(QStringLiteral("Avançar"), pagina1);
    btnAvancar->setObjectName(QStringLiteral("btnAvancar"));
    l1->addWidget(lstScripts);
    l1->addWidget(btnAvancar, 0, Qt::AlignRight);
    pgcPython->addTab(pagina1, QStringLiteral("Scripts"));

    auto* pagina2 = new QWidget(pgcPython);
    auto* l2 = new QVBoxLayout(pagina2);
    scrlParametros = new QScrollArea(pagina2);
    scrlParametros->setObjectName(QStringLiteral("scrlParametros"));
    scrlParametros->setWidgetResizable(true);
    pnlParametros = new QWidget;
    auto* colunas = new QVBoxLayout(pnlParametros);
    // This stretch keeps the panels at the top and must remain the last item;
    // GerarInterfaceParametros relies on it when clearing and inserting.
    colunas->addStretch(1);
    // The scroll area takes ownership here, which is why the panel was created without a parent.
    scrlParametros->setWidget(pnlParametros);
    btnExecutar = new QPushButton(QStringLiteral("Executar"), pagina2);
    btnExecutar->setObjectName(QStringLiteral("btnExecutar"));
    l2->addWidget(scrlParametros);
    l2->addWidget(btnExecutar, 0, Qt::AlignRight);
    pgcPython->addTab(pagina2, QStringLiteral("Parâmetros"));

    auto* pagina3 = new QWidget(pgcPython);
    auto* l3 = new QVBoxLayout(pagina3);
    mmoSaida = new QPlainTextEdit(pagina3);
    mmoSaida->setObjectName(QStringLiteral("mmoSaida"));
    mmoSaida->setReadOnly(true);
    l3->addWidget(mmoSaida);
    btnParar = new QPushButton(QStringLiteral("Parar"), pagina3);
    btnParar->setObjectName(QStringLiteral("btnParar"));
    btnParar->setEnabled(false);
    l3->addWidget(btnParar, 0, Qt::AlignRight);
    pgcPython->addTab(pagina3, QStringLiteral("Saída"));

    connect(btnAvancar, &QPushButton::clicked, this, [this] { btnAvancarClick(); });
    connect(btnExecutar, &QPushButton::clicked, this, [this] { btnExecutarClick(); });
    connect(btnScripts, &QPushButton::clicked, this, [this] { btnScriptsClick(); });
    connect(btnParar, &QPushButton::clicked, this, [this] { btnPararClick(); });
    // The run goes on in its own process; what it prints arrives while the window stays usable.
    connect(m_executor.get(), &ExecutorPython::saidaParcial, this, [this](const QString& texto) {
        // Text is inserted at the cursor, and the user may have clicked or selected elsewhere in
        // the output, so it is moved to the end first.
        mmoSaida->moveCursor(QTextCursor::End);
        mmoSaida->insertPlainText(texto);
    });
    // With `this` as context the connection ends with the window, so the longer-lived executor
    // never calls into a destroyed one.
    connect(m_executor.get(), &ExecutorPython::terminou, this, [this](const ExecutorPython::Resultado& r) { terminou(r); });
}

void Tfrmpython::FormShow()
{
    // Also asked when btnScriptsClick reloads the list. An empty function asks nothing.
    if (m_liberacao && !m_liberacao()) {
        // Queued because this runs while the window is still being shown; the close happens once
        // control is back in the event loop.
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
        return;
    }
    auto& q = qryPython;
    lstScripts->clear();
    try {
        q.close();
        q.setSql(QStringLiteral("select * from python"));
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            auto* item = new QListWidgetItem(q.fieldByName(QStringLiteral("nome")).asString(), lstScripts);
            item->setData(Qt::UserRole, q.fieldByName(QStringLiteral("id_python")).asInteger());
        }
        q.first();
    } catch (const platform::db::DbError& e) {
        m_context.dialogs.showMessage(shell::mensagemErro(e));
    }
    // Preselects a script so that btnAvancar has one to work on; an empty list has no row to
    // select.
    if (lstScripts->count() > 0)
        lstScripts->setCurrentRow(0);
    pgcPython->setCurrentIndex(0);
}

// A column name cannot be bound as a parameter, so it is put into the SQL text. Callers must keep
// passing fixed literals, as they do with "layout" and "codigo"; the id is bound.
QString Tfrmpython::colunaAtual(const char* coluna) const
{
    // The picked entry's row, as the database holds it now.
    const QListWidgetItem* item = lstScripts->currentItem();
    if (!item)
        return {};
    return m_context.dmgeral.UniConnection1
        .selectValue(QStringLiteral("select %1 from python where id_python = :id").arg(QLatin1String(coluna)),
                     {{QStringLiteral("id"), item->data(Qt::UserRole).toInt()}})
        .toString();
}

bool Tfrmpython::GerarInterfaceParametros(const QString& AJsonStr)
{
    auto* colunas = static_cast<QVBoxLayout*>(pnlParametros->layout());
    // Nothing of an earlier build survives.
    while (colunas->count() > 1) {
        // takeAt only detaches the item, so the widget and the item are deleted separately. The
        // deletion is immediate, so valoresParametros cannot find inputs of an earlier script.
        QLayoutItem* item = colunas->takeAt(0);
        delete item->widget();
        delete item;
    }
    // The page has already been emptied, so a refused layout leaves no inputs behind.
    const LayoutLido lido = leLayout(AJsonStr);
    if (!lido.erro.isEmpty()) {
        m_context.dialogs.showMessage(lido.erro);
        return false;
    }
    int posicao = 0;
    for (const CampoLayout& c : lido.campos) {
        auto* painel = new QFrame(pnlParametros);
        painel->setFixedHeight(55);
        auto* l = new QVBoxLayout(painel);
        l->setContentsMargins(5, 2, 5, 2);
        auto* rotulo = new QLabel(c.label, painel);
        QFont negrito = rotulo->font();
        negrito.setBold(true);
        rotulo->setFont(negrito);
        l->addWidget(rotulo);
        QWidget* entrada = nullptr;
        if (c.tipo == u"data") {
            auto* d = new QDateTimeEdit(QDateTime::currentDateTime(), painel);
            d->setCalendarPopup(true);
            entrada = d;
        } else if (c.tipo == u"inteiro") {
            auto* e = new QLineEdit(c.padrao, painel);
            // Typing is limited to digits: "12" and an empty text pass, "-3" and "1.5" do not.
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
            entrada = e;
        } else if (c.tipo == u"string") {
            auto* e = new QLineEdit(painel);
            e->setPlaceholderText(c.placeholder);
            entrada = e;
        } else if (c.tipo == u"combo") {
            auto* cb = new QComboBox(painel);
            cb->setEditable(false);
            cb->addItems(c.opcoes);
            // Without options there is no selection, and the value read later is an empty text.
            cb->setCurrentIndex(c.opcoes.isEmpty() ? -1 : 0);
            entrada = cb;
        }
        // A type not handled above leaves only the label, and the field yields no value.
        if (entrada) {
            entrada->setObjectName(QStringLiteral("py_") + c.nomeCampo);
            // This property is what marks a widget as an input for valoresParametros.
            entrada->setProperty("nome_campo", c.nomeCampo);
            l->addWidget(entrada);
        }
        // Counting up from 0 keeps the layout's order and pushes the stretch down: after two
        // fields they stand at 0 and 1, the stretch at 2.
        colunas->insertWidget(posicao++, painel);
    }
    return true;
}

QHash<QString, QString> Tfrmpython::valoresParametros() const
{
    QHash<QString, QString> valores;
    // The search is recursive and also returns frames, labels and the line edit inside a date
    // input. Those carry no "nome_campo" and are skipped.
    for (QWidget* w : pnlParametros->findChildren<QWidget*>()) {
        const QString nome = w->property("nome_campo").toString();
        if (nome.isEmpty())
            continue;
        // Every value leaves as text; a date takes a form such as 2025-03-04T15:30:00. Of two
        // inputs with the same name, the later one found wins.
        if (auto* d = qobject_cast<QDateTimeEdit*>(w))
            valores.insert(nome, d->dateTime().toString(Qt::ISODate));
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            valores.insert(nome, e->text());
        else if (auto* cb = qobject_cast<QComboBox*>(w))
            valores.insert(nome, cb->currentText());
    }
    return valores;
}

void Tfrmpython::btnAvancarClick()
{
    QString layout;
    try {
        layout = colunaAtual("layout");
    } catch (const platform::db::DbError& e) {
        m_context.dialogs.showMessage(shell::mensagemErro(e));
        return;
    }
    if (GerarInterfaceParametros(layout))
        pgcPython->setCurrentIndex(1);
}

void Tfrmpython::btnExecutarClick()
{
    // The executor is shared between windows, so it may be busy although this window's button is
    // enabled.
    if (m_executor->executando())
        return;
    mmoSaida->clear();
    QString codigo;
    ConexaoScript conexao;
    try {
        // Code and connection are obtained before the buttons change, so a failure here leaves the
        // window ready for another try.
        codigo = colunaAtual("codigo");
        conexao = m_conexao();
    } catch (const platform::db::DbError& e) {
        m_context.dialogs.showMessage(shell::mensagemErro(e));
        return;
    }
    // Must come before inicia: if the run ended at once, a later call would undo what terminou had
    // set and lock the buttons.
    emExecucao(true);
    pgcPython->setCurrentIndex(2);
    (void)m_executor->inicia(codigo, valoresParametros(), conexao);
}

void Tfrmpython::terminou(const ExecutorPython::Resultado& r)
{
    emExecucao(false);
    // Without an interpreter there is no output to keep, so the text is shown as a message
    // instead.
    if (r.semInterpretador) {
        m_context.dialogs.showMessage(r.saida);
        return;
    }
    // Replaces the pieces already inserted by saidaParcial, as appending would show them twice.
    mmoSaida->setPlainText(r.saida);
    mmoSaida->moveCursor(QTextCursor::End);
    pgcPython->setCurrentIndex(2);
}

// Avançar and Scripts are locked too, so the inputs and the list are not rebuilt during a run. The
// tabs stay usable.
void Tfrmpython::emExecucao(bool sim)
{
    btnExecutar->setEnabled(!sim);
    btnAvancar->setEnabled(!sim);
    btnScripts->setEnabled(!sim);
    btnParar->setEnabled(sim);
}

void Tfrmpython::btnPararClick()
{
    // The buttons are left alone here; they change when terminou arrives.
    m_executor->para();
}

void Tfrmpython::onClose(platform::ui::CloseAction& action)
{
    (void)action;
    // `action` is not changed, so a run under way does not hold the window open.
    if (m_executor->executando())
        m_executor->para();
}

void Tfrmpython::btnScriptsClick()
{
    // The context may have no window opener, or the opener may return nothing; the click then has
    // no effect.
    QDialog* cadastro = m_context.janela ? m_context.janela(QStringLiteral("TfrmCad_Scripts")) : nullptr;
    if (!cadastro)
        return;
    (void)shell::ui::mostraModal(*cadastro);
    // The register may have added, renamed or removed scripts, so the list is read again and the
    // first tab comes back.
    FormShow();
}

} // namespace kiv::reports::personalizados::ui
