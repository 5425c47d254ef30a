/*
 * Builds a tabbed window from the table importa::caixasImportacao() and runs the ticked entries
 * through an importa::Importacao object. The folder chosen in btn2Click is kept in m_pasta;
 * conectadoOuAvisa() tests it before btn3Click or a repair run by ajuste() does any work. The list
 * caixas runs parallel to the table, so index i in one is entry i in the other, and both marking
 * and running depend on that. Text comes back from the routines through callbacks, which end in
 * the log mmo1, the first panel of stat1 or an error dialog.
 */
#include "conf-tool/ui/TfrmImportar_Kiv.h"

#include "conf-tool/TDMDados.h"
#include "conf-tool/importa/ImportaKiv.h"
#include "conf-tool/importa/TabelaDbf.h"
#include "conf-tool/ui/Botoes.h"
#include "conf-tool/ui/ContextoConf.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FolderDialog.h"
#include "shell/Gravacao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QTime>
#include <QVBoxLayout>

namespace kiv::conf_tool::ui {

using importa::CaixaImportacao;
using importa::Rotina;
using platform::ui::DialogButton;

namespace {
QString agora() { return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")); }
} // namespace

TfrmImportar_Kiv::TfrmImportar_Kiv(ContextoConf& contexto, QWidget* parent) : BaseWindow(parent), m_ctx(contexto)
{
    setObjectName(QStringLiteral("frmImportar_Kiv"));
    setWindowTitle(QStringLiteral("Importar KIV"));
    resize(980, 560);
    escolhePasta = [this] { return platform::ui::chooseFolder(this, QStringLiteral("Pasta das tabelas do KIV")); };

    auto* grpEmpresa = new QGroupBox(QStringLiteral("Empresa"), this);
    edtEmpresa = new platform::ui::Edit(grpEmpresa);
    edtEmpresa->setObjectName(QStringLiteral("edtEmpresa"));
    edtEmpresa->setText(QStringLiteral("01"));
    auto* le = new QHBoxLayout(grpEmpresa);
    le->addWidget(new QLabel(QStringLiteral("Empresa"), grpEmpresa));
    le->addWidget(edtEmpresa);
    le->addStretch();

    pgc1 = new QTabWidget(this);
    pgc1->setObjectName(QStringLiteral("pgc1"));
    // Both maps are keyed by the tab's caption, which is also what a table entry names in its aba.
    // The grids start without a parent and are attached to their pages near the end of the
    // constructor, once they are filled.
    QHash<QString, QGridLayout*> grades;
    QHash<QString, QWidget*> paginas;
    for (const char* aba : {"Cadastro", "Tabelas", "Financeiro", "Atendimento", "Materiais", "Caixa", "OS", "Outros"}) {
        auto* p = new QWidget(pgc1);
        p->setObjectName(QString::fromLatin1(aba));
        paginas.insert(QString::fromLatin1(aba), p);
        grades.insert(QString::fromLatin1(aba), new QGridLayout);
        pgc1->addTab(p, QString::fromLatin1(aba));
    }
    QHash<QString, int> contagem;
    for (const CaixaImportacao& c : importa::caixasImportacao()) {
        // The entry's aba has to be one of the eight captions above: for another text value()
        // gives a null grid, and the addWidget below would dereference it.
        const QString aba = c.aba.toString();
        auto* cb = new QCheckBox(c.legenda.toString(), paginas.value(aba));
        cb->setObjectName(c.legenda.toString());
        cb->setEnabled(!c.desabilitada);
        // A new key starts at 0, and the boxes fill columns of twelve: the fourteenth box of a tab
        // has n = 13 and lands in row 1, column 1. Rows from 12 on stay free for the extra
        // controls.
        const int n = contagem[aba]++;
        grades.value(aba)->addWidget(cb, n % 12, n / 12);
        // Disabled boxes are appended too; leaving one out would shift each later index against
        // caixasImportacao().
        caixas << cb;
        if (c.rotina == Rotina::TudoOS) {
            chk7 = cb;
            // clicked comes from the user's action and not from setChecked(), so marking boxes
            // from code does not start this handler again.
            connect(cb, &QCheckBox::clicked, this, [this] { platform::ui::guarded(this, [&] { chk7Click(); }); });
        }
    }
    // This box stays out of caixas: it stands for no routine, and adding it would break the match
    // with the table. Row 12 is the first one below the columns of boxes.
    chk5 = new QCheckBox(QStringLiteral("Todos"), paginas.value(QStringLiteral("Tabelas")));
    chk5->setObjectName(QStringLiteral("chk5"));
    connect(chk5, &QCheckBox::clicked, this, [this] { platform::ui::guarded(this, [&] { chk5Click(); }); });
    grades.value(QStringLiteral("Tabelas"))->addWidget(chk5, 12, 0);

    // "Cadastro": where the factory code goes, and the company's own numbering of products.
    auto* cad = grades.value(QStringLiteral("Cadastro"));
    cbb1 = new QComboBox(paginas.value(QStringLiteral("Cadastro")));
    cbb1->setObjectName(QStringLiteral("cbb1"));
    cbb1->addItems({QStringLiteral("CODIGO_ORIGINAL"), QStringLiteral("CODIGO_FABRICA"), QStringLiteral("CODIGO_REDUZIDO"),
                    QStringLiteral("CODIGO_PRODUTO")});
    // With no choice made currentText() is empty, and btn3Click passes that empty text on as
    // fcodfaPara. cbb2 below differs: its first item, "NENHUM", is current from the start.
    cbb1->setCurrentIndex(-1);
    edtAutoNumera = new platform::ui::Edit(paginas.value(QStringLiteral("Cadastro")));
    edtAutoNumera->setObjectName(QStringLiteral("edtAutoNumera"));
    edtAutoNumera->setMaxLength(3);
    connect(edtAutoNumera, &QLineEdit::editingFinished, this, [this] {
        platform::ui::guarded(this, [&] {
            // editingFinished also comes when the field merely loses focus, so the value is
            // compared with the stored one and written only on a change. Typing " ab" gives "AB";
            // if "AB" is already stored, nothing is written.
            const QString v = edtAutoNumera->text().trimmed().toUpper();
            if (v != importa::autoNumera(m_ctx.dm.con1_config))
                importa::gravaAutoNumera(m_ctx.dm.con1_config, v);
        });
    });
    cad->addWidget(new QLabel(QStringLiteral("FCODFA -> para"), cbb1->parentWidget()), 13, 0);
    cad->addWidget(cbb1, 13, 1);
    cad->addWidget(new QLabel(QStringLiteral("Auto Numera"), cbb1->parentWidget()), 14, 0);
    cad->addWidget(edtAutoNumera, 14, 1);

    // "Atendimento": how the orders' payment code is read, and the orders' dates.
    QWidget* atendimento = paginas.value(QStringLiteral("Atendimento"));
    auto* atd = grades.value(QStringLiteral("Atendimento"));
    cbb2 = new QComboBox(atendimento);
    cbb2->setObjectName(QStringLiteral("cbb2"));
    cbb2->addItems({QStringLiteral("NENHUM"), QStringLiteral("PRAZO"), QStringLiteral("MODALIDADE")});
    edt1 = new platform::ui::Edit(atendimento);
    edt1->setObjectName(QStringLiteral("edt1"));
    edt2 = new platform::ui::Edit(atendimento);
    edt2->setObjectName(QStringLiteral("edt2"));
    atd->addWidget(new QLabel(QStringLiteral("Na imp dos pedidos fmodal é prazo ou modalidade de pagto?"), atendimento), 13, 0, 1, 2);
    atd->addWidget(cbb2, 14, 0, 1, 2);
    atd->addWidget(new QLabel(QStringLiteral("Data inicial (aaaa-mm-dd)"), atendimento), 15, 0);
    atd->addWidget(edt1, 15, 1);
    atd->addWidget(new QLabel(QStringLiteral("Data final"), atendimento), 16, 0);
    atd->addWidget(edt2, 16, 1);

    // "Outros": the repairs of data imported earlier.
    QWidget* outros = paginas.value(QStringLiteral("Outros"));
    auto* out = grades.value(QStringLiteral("Outros"));
    out->addWidget(botao(outros, QStringLiteral("btn4"), QStringLiteral("Ajuste MV"), [this] { btn4Click(); }), 0, 0);
    out->addWidget(botao(outros, QStringLiteral("btn1"), QStringLiteral("Ajuste RTO"), [this] { btn1Click(); }), 1, 0);
    out->addWidget(botao(outros, QStringLiteral("btn5"), QStringLiteral("ajuste caixa"), [this] { btn5Click(); }), 2, 0);
    out->addWidget(botao(outros, QStringLiteral("btn6"), QStringLiteral("Ajuste NCM"), [this] { btn6Click(); }), 3, 0);
    out->addWidget(botao(outros, QStringLiteral("btn7"), QStringLiteral("Ajuste RTO2"), [this] { btn7Click(); }), 4, 0);
    mmoNota = new QPlainTextEdit(outros);
    mmoNota->setObjectName(QStringLiteral("mmoNota"));
    mmoNota->setPlainText(QStringLiteral("Atencao: na MV primeiro importar os produtos e não importar os grupos pelo \n"
                                         "checkbox tradicional, apos deve ser usado o botao ao lado para isso =>"));
    out->addWidget(mmoNota, 0, 1, 5, 1);

    // Here each grid gets its page. The stretch below it takes up the spare height, so the boxes
    // stay together at the top.
    for (auto it = grades.cbegin(); it != grades.cend(); ++it) {
        auto* v = new QVBoxLayout(paginas.value(it.key()));
        v->addLayout(it.value());
        v->addStretch();
    }

    dbgrdOrigem = new QTableWidget(this);
    dbgrdOrigem->setObjectName(QStringLiteral("dbgrdOrigem"));
    dbgrdOrigem->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mmo1 = new QPlainTextEdit(this);
    mmo1->setObjectName(QStringLiteral("mmo1"));
    mmo1->setReadOnly(true);

    auto* barra = new QHBoxLayout;
    // The panels share the width in their proportions: at their full widths they pass a 1024-pixel screen.
    for (int largura : {300, 200, 100, 140, 150, 200}) {
        auto* painel = new QLabel(this);
        // The minimum is two thirds of the nominal width, in whole pixels: 300 gives 200 and 100
        // gives 66. The six minimums add up to 725 instead of 1090.
        painel->setMinimumWidth(largura * 2 / 3);
        // Ignored keeps a long text, such as a folder path, from widening its panel; the stretch
        // factor given to addWidget decides the share instead.
        painel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        painel->setFrameShape(QFrame::StyledPanel);
        barra->addWidget(painel, largura);
        // The panels are addressed by position: 0 shows the connection or the progress, 1 the
        // start time and 2 the end time. The other three are not written in this file.
        stat1 << painel;
    }

    btn3 = botao(this, QStringLiteral("btn3"), QStringLiteral("Importar"), [this] { btn3Click(); });
    btn2 = botao(this, QStringLiteral("btn2"), QStringLiteral("Conexao"), [this] { btn2Click(); });

    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(grpEmpresa);
    esquerda->addWidget(pgc1, 2);
    esquerda->addWidget(dbgrdOrigem, 1);
    auto* corpo = new QHBoxLayout;
    corpo->addLayout(esquerda, 3);
    corpo->addWidget(mmo1, 2);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btn3);
    botoes->addWidget(btn2);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(corpo, 1);
    lay->addLayout(botoes);
    lay->addLayout(barra);
}

// Searches by the visible caption and returns the first match, or null when no box has it, so a
// caller must test the result. chk5 is not found this way, as it is not in caixas.
QCheckBox* TfrmImportar_Kiv::caixa(const QString& legenda) const
{
    for (QCheckBox* c : caixas)
        if (c->text() == legenda)
            return c;
    return nullptr;
}

void TfrmImportar_Kiv::FormShow()
{
    // Read again at each showing, so an edit that was not stored gives way to the stored value.
    // The tab, in contrast, is set on the first showing only and later stays where the user left
    // it.
    edtAutoNumera->setText(importa::autoNumera(m_ctx.dm.con1_config));
    if (m_primeira) {
        m_primeira = false;
        pgc1->setCurrentIndex(0);
    }
}

// Sets the boxes whose table entry names this tab, matching box and entry by index. A disabled box
// keeps its state, as the user could not change it by hand either.
void TfrmImportar_Kiv::marcaAba(const QString& aba, bool estado)
{
    const auto lista = importa::caixasImportacao();
    for (int i = 0; i < caixas.size(); ++i)
        if (lista[std::size_t(i)].aba == aba && caixas.at(i)->isEnabled())
            caixas.at(i)->setChecked(estado);
}

void TfrmImportar_Kiv::chk5Click() { marcaAba(QStringLiteral("Tabelas"), chk5->isChecked()); }
void TfrmImportar_Kiv::chk7Click() { marcaAba(QStringLiteral("OS"), chk7->isChecked()); }

void TfrmImportar_Kiv::btn2Click()
{
    // The old folder is dropped before the question, so cancelling or picking a folder that does
    // not exist leaves the window unconnected with an empty first panel. Only the folder's
    // existence is tested here, not what it contains.
    m_pasta.clear();
    const QString pasta = escolhePasta ? escolhePasta() : QString();
    if (!pasta.isEmpty() && QDir(pasta).exists())
        m_pasta = pasta;
    stat1.at(0)->setText(m_pasta.isEmpty() ? QString() : QStringLiteral("Conectado a %1").arg(QDir::toNativeSeparators(m_pasta)));
}

void TfrmImportar_Kiv::registra(const QString& linha) { mmo1->appendPlainText(linha); }

// Shares the first panel with the "Conectado a" text and overwrites it. The state of the
// connection must therefore be read from m_pasta through conectado(), not from the panel.
void TfrmImportar_Kiv::progresso(const QString& texto)
{
    stat1.at(0)->setText(texto);
    // The window repaints during long routines; nothing typed reaches it meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TfrmImportar_Kiv::conectadoOuAvisa()
{
    if (conectado())
        return true;
    m_ctx.dialogs.showMessage(QStringLiteral("Conecte antes"));
    return false;
}

// Stamps the start, checks the folder, collects the ticked routines, asks its question, and only
// then hands options and callbacks to the importer. The end time is also stamped when the folder
// is missing.
void TfrmImportar_Kiv::btn3Click()
{
    stat1.at(0)->clear();
    stat1.at(2)->clear();
    stat1.at(1)->setText(QStringLiteral("Inicio: ") + agora());
    const auto fim = [this] { stat1.at(2)->setText(QStringLiteral("Fim: ") + agora()); };
    if (!conectadoOuAvisa()) {
        fim();
        return;
    }
    // A set carries no order, so the sequence of the routines is up to executa(), not to the order
    // of insertion here. Two boxes with the same routine would count once.
    QSet<Rotina> marcadas;
    const auto lista = importa::caixasImportacao();
    for (int i = 0; i < caixas.size(); ++i)
        if (caixas.at(i)->isChecked() && caixas.at(i)->isEnabled())
            marcadas.insert(lista[std::size_t(i)].rotina);
    // Every question before the first routine starts.
    if (marcadas.contains(Rotina::Clientes)
        && m_ctx.dialogs.ask(QStringLiteral("Alerta"), importa::kPerguntaClientes.toString(), platform::ui::MessageIcon::Warning,
                             DialogButton::Ok | DialogButton::Cancel, DialogButton::Ok)
               != DialogButton::Ok)
        marcadas.remove(Rotina::Clientes);

    importa::OpcoesImportacao op;
    op.pasta = m_pasta;
    op.empresa = edtEmpresa->text();
    op.fcodfaPara = cbb1->currentText();
    op.modalPedidos = cbb2->currentText();
    op.dataInicial = edt1->text();
    op.dataFinal = edt2->text();
    importa::SaidaImportacao saida;
    saida.log = [this](const QString& l) { registra(l); };
    saida.progresso = [this](const QString& t) { progresso(t); };
    // Called with the rows a routine could not import: the count goes into the heading and the
    // messages, one per line, into the details. With three messages the heading ends in "3
    // linha(s) não importada(s)".
    saida.erros = [this](const QString& rotina, const QStringList& erros) {
        m_ctx.dialogs.showError(QStringLiteral("%1: %2 linha(s) não importada(s)").arg(rotina).arg(erros.size()),
                                erros.join(QLatin1Char('\n')));
    };
    importa::Importacao importacao(m_ctx.dm.con1_config, op, saida);
    dbgrdOrigem->setEnabled(false);
    btn3->setEnabled(false);
    // The guard runs on each way out: normal end, the return in the catch, or an exception that is
    // not caught here. Without it a failed run would leave the button and the grid disabled. It
    // needs a name to live until the method ends.
    const auto reabilita = qScopeGuard([this] {
        dbgrdOrigem->setEnabled(true);
        btn3->setEnabled(true);
    });
    try {
        importacao.executa(marcadas);
    } catch (const importa::ErroImportacao& e) {
        // The routine that stopped left nothing; those before it stay.
        m_ctx.dialogs.showError(QStringLiteral("A importação parou em \"%1\"; nada dessa etapa foi gravado.").arg(e.rotina()),
                                e.mensagem());
        return;
    }
    stat1.at(0)->setText(QStringLiteral("Importação finalizada"));
    fim();
}

// Common frame of the repairs that need the legacy folder: it checks the connection, builds an
// importer with folder, company and the two text callbacks, and lets corpo call the wanted method
// on it. The options of cbb1, cbb2 and the date fields are not passed. As a template it must be
// defined before its uses, and they all follow in this file.
template <class F>
void TfrmImportar_Kiv::ajuste(F&& corpo)
{
    if (!conectadoOuAvisa())
        return;
    importa::OpcoesImportacao op;
    op.pasta = m_pasta;
    op.empresa = edtEmpresa->text();
    importa::SaidaImportacao saida;
    saida.log = [this](const QString& l) { registra(l); };
    saida.progresso = [this](const QString& t) { progresso(t); };
    importa::Importacao importacao(m_ctx.dm.con1_config, op, saida);
    // Handlers are tried in order, so the dBase error comes first and shows its own mensagem();
    // other standard exceptions have their text made by shell::mensagemErro().
    try {
        corpo(importacao);
    } catch (const importa::ErroDbf& e) {
        m_ctx.dialogs.showMessage(e.mensagem());
    } catch (const std::exception& e) {
        m_ctx.dialogs.showMessage(shell::mensagemErro(e));
    }
}

void TfrmImportar_Kiv::btn4Click()
{
    ajuste([this](importa::Importacao& imp) {
        QStringList colunas;
        // The rows are fetched before the grid is touched, so a failure here leaves the previous
        // contents on screen.
        const QList<QStringList> linhas = imp.produtosAmor(colunas);
        dbgrdOrigem->clear();
        // clear() removes headers and cells but keeps the dimensions. Both counts must be set
        // before setItem(), which needs an existing cell position; the table then owns the items.
        dbgrdOrigem->setColumnCount(int(colunas.size()));
        dbgrdOrigem->setHorizontalHeaderLabels(colunas);
        dbgrdOrigem->setRowCount(int(linhas.size()));
        for (int i = 0; i < linhas.size(); ++i)
            for (int j = 0; j < linhas[i].size(); ++j)
                dbgrdOrigem->setItem(i, j, new QTableWidgetItem(linhas[i][j]));
    });
}

void TfrmImportar_Kiv::btn1Click() { ajuste([](importa::Importacao& imp) { imp.ajusteRto(); }); }
void TfrmImportar_Kiv::btn7Click() { ajuste([](importa::Importacao& imp) { imp.ajusteRto2(); }); }
void TfrmImportar_Kiv::btn6Click() { ajuste([](importa::Importacao& imp) { imp.ajusteNcm(); }); }

void TfrmImportar_Kiv::btn5Click()
{
    // Works on this database's orders alone: no legacy folder needed.
    importa::Importacao importacao(m_ctx.dm.con1_config, {}, {});
    // This repair does not pass through ajuste(), so it catches its own errors. With default
    // options and no callbacks it adds nothing to the log or the progress panel.
    try {
        importacao.ajusteCaixa();
    } catch (const std::exception& e) {
        m_ctx.dialogs.showMessage(shell::mensagemErro(e));
    }
}

} // namespace kiv::conf_tool::ui
