/*
 * Leads the user through three pages: filter products, choose a branch, and copy the prices into
 * that branch's database. btn1Click fills selecao, which btn3Click requires before moving on and
 * btn5Click later transfers. FormShow fills filiais and the visible branch list together, and
 * btn2Click uses the chosen row to connect ConPreco, so the last page is entered only with a
 * connection made. Separately, btn8Click starts an external updater with the values of the first
 * page and the chosen branch, without using selecao or ConPreco.
 */
#include "registers/estoque/ui/TfrmPreco_Filial.h"

#include "platform/crypto/SecretProtector.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "registers/estoque/ui/UiEstoque.h"
#include "shell/Tdmgeral.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTime>
#include <QVBoxLayout>

namespace kiv::registers::estoque::ui {

using namespace platform::ui;

// segredos is kept as a plain pointer and may be null, in which case btn2Click refuses to connect;
// otherwise it must outlive the window. pastaPrograma is used to build the conf.ini path given to
// the external updater.
TfrmPreco_Filial::TfrmPreco_Filial(shell::ui::CadastroContext contexto, const platform::crypto::SecretProtector* segredos,
                                   QString pastaPrograma, QWidget* parent)
    : BaseWindow(parent), m_ctx(std::move(contexto)), m_segredos(segredos), m_pasta(std::move(pastaPrograma))
{
    setObjectName(QStringLiteral("frmPreco_Filial"));
    setWindowTitle(QStringLiteral("Atualização de Preços da Filial"));
    setFont(uiFont(QStringLiteral("Tahoma"), 12));
    resize(760, 520);
    auto* layout = new QVBoxLayout(this);
    // Pages are known by index, in the order they are added below: 0 products, 1 branch, 2
    // transfer. The setCurrentIndex calls depend on that order.
    paginas = new QStackedWidget(this);
    layout->addWidget(paginas);

    auto* produtos = new QWidget(paginas);
    auto* lp = new QVBoxLayout(produtos);
    auto* form = new QFormLayout;
    JvDBLookupCombo1 = comboConsulta(produtos, "JvDBLookupCombo1");
    JvDBLookupCombo2 = comboConsulta(produtos, "JvDBLookupCombo2");
    dblkcbb2 = comboConsulta(produtos, "dblkcbb2");
    edt1 = new QLineEdit(produtos);
    edt1->setObjectName(QStringLiteral("edt1"));
    edt2 = new QLineEdit(produtos);
    edt2->setObjectName(QStringLiteral("edt2"));
    rb1 = new QRadioButton(QStringLiteral("Inicia"), produtos);
    rb2 = new QRadioButton(QStringLiteral("Contido"), produtos);
    // Both radios share one parent, so Qt makes them exclusive. Checking this one first means a
    // filter always has a match mode, and btn1Click needs to read only rb1.
    rb2->setChecked(true);
    chkAtualizados = new QCheckBox(QStringLiteral("Produtos atualizados ultimos 7 dias"), produtos);
    chkAtualizados->setObjectName(QStringLiteral("chkAtualizados"));
    edtInicio = new QLineEdit(produtos);
    edtInicio->setObjectName(QStringLiteral("edtInicio"));
    form->addRow(QStringLiteral("Grupo 1"), JvDBLookupCombo1);
    form->addRow(QStringLiteral("Grupo 2"), JvDBLookupCombo2);
    form->addRow(QStringLiteral("Marca"), dblkcbb2);
    form->addRow(QStringLiteral("Cód Produto"), edt1);
    auto* descricao = new QHBoxLayout;
    descricao->addWidget(edt2, 1);
    descricao->addWidget(rb1);
    descricao->addWidget(rb2);
    form->addRow(QStringLiteral("Descrição"), descricao);
    form->addRow(QString(), chkAtualizados);
    form->addRow(QStringLiteral("Inicio"), edtInicio);
    lp->addLayout(form);
    grade = new QTableWidget(0, 3, produtos);
    grade->setObjectName(QStringLiteral("grade"));
    grade->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Marca")});
    grade->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lp->addWidget(grade, 1);
    auto* bp = new QHBoxLayout;
    btn1 = botao(produtos, "btn1", QStringLiteral("Filtrar"));
    btn8 = botao(produtos, "btn8", QStringLiteral("btn8"));
    btn3 = botao(produtos, "btn3", QStringLiteral("Avançar"));
    btn7 = botao(produtos, "btn7", QStringLiteral("Fechar"));
    bp->addWidget(btn1);
    bp->addWidget(btn8);
    bp->addStretch(1);
    bp->addWidget(btn3);
    bp->addWidget(btn7);
    lp->addLayout(bp);
    paginas->addWidget(produtos);

    auto* filial = new QWidget(paginas);
    auto* lf = new QVBoxLayout(filial);
    lf->addWidget(new QLabel(QStringLiteral("Escolha a filial"), filial));
    dblklst1 = new QListWidget(filial);
    dblklst1->setObjectName(QStringLiteral("dblklst1"));
    lf->addWidget(dblklst1, 1);
    auto* bf = new QHBoxLayout;
    btn4 = botao(filial, "btn4", QStringLiteral("Voltar"));
    btn2 = botao(filial, "btn2", QStringLiteral("Avançar"));
    bf->addStretch(1);
    bf->addWidget(btn4);
    bf->addWidget(btn2);
    lf->addLayout(bf);
    paginas->addWidget(filial);

    auto* atualizacao = new QWidget(paginas);
    auto* la = new QVBoxLayout(atualizacao);
    mmo1 = new QPlainTextEdit(atualizacao);
    mmo1->setObjectName(QStringLiteral("mmo1"));
    mmo1->setReadOnly(true);
    la->addWidget(mmo1, 1);
    progresso = new QProgressBar(atualizacao);
    la->addWidget(progresso);
    status = new QLabel(atualizacao);
    la->addWidget(status);
    auto* ba = new QHBoxLayout;
    btn6 = botao(atualizacao, "btn6", QStringLiteral("Voltar"));
    btn5 = botao(atualizacao, "btn5", QStringLiteral("Atualizar"));
    ba->addStretch(1);
    ba->addWidget(btn6);
    ba->addWidget(btn5);
    la->addLayout(ba);
    paginas->addWidget(atualizacao);

    // The buttons backed by a method go through guarded, while those that only change page or
    // close the window act directly.
    connect(btn1, &QPushButton::clicked, this, [this] { guarded(this, [this] { btn1Click(); }); });
    connect(btn3, &QPushButton::clicked, this, [this] { guarded(this, [this] { btn3Click(); }); });
    connect(btn2, &QPushButton::clicked, this, [this] { guarded(this, [this] { btn2Click(); }); });
    connect(btn5, &QPushButton::clicked, this, [this] { guarded(this, [this] { btn5Click(); }); });
    connect(btn8, &QPushButton::clicked, this, [this] { guarded(this, [this] { btn8Click(); }); });
    // Going back only changes the page: selecao and ConPreco stay as they are. Advancing again
    // runs btn2Click, which calls conectaFilial once more with the row then chosen.
    connect(btn4, &QPushButton::clicked, this, [this] { paginas->setCurrentIndex(0); });
    connect(btn6, &QPushButton::clicked, this, [this] { paginas->setCurrentIndex(1); });
    connect(btn7, &QPushButton::clicked, this, [this] { close(); });
}

// Runs at every showing through onShow. It reloads the branches and the lookup lists, empties the
// log, returns to the first page and puts "1" in the start box. The result of an earlier filter
// stays in selecao and in the grid.
void TfrmPreco_Filial::FormShow()
{
    auto& conn = m_ctx.dmgeral.UniConnection1;
    // The list gets one item per element of filiais in the same order, so a row number in dblklst1
    // is also an index into the vector. Sorting or filtering the list alone would pick the wrong
    // branch.
    filiais = listaFiliais(conn);
    dblklst1->clear();
    for (const auto& f : filiais)
        dblklst1->addItem(f.filial);
    recarrega(JvDBLookupCombo1, conn, QStringLiteral("select codigo_grupo1, grupo1 from nivel_grupo1 order by grupo1"));
    recarrega(JvDBLookupCombo2, conn, QStringLiteral("select codigo_grupo2, grupo2 from nivel_grupo2 order by grupo2"));
    recarrega(dblkcbb2, conn, QStringLiteral("select codigo, marca from marca order by marca"));
    mmo1->clear();
    paginas->setCurrentIndex(0);
    edtInicio->setText(QStringLiteral("1"));
}

// Gathers the filter from the widgets, runs the query on the main connection and shows the result.
// Box texts are passed as typed. If the query throws, the assignment to selecao does not happen,
// so the vector and the grid both keep the previous result.
void TfrmPreco_Filial::btn1Click()
{
    FiltroFilial f;
    f.grupo1 = chave(JvDBLookupCombo1);
    f.grupo2 = chave(JvDBLookupCombo2);
    f.marca = chave(dblkcbb2);
    f.codigoProduto = edt1->text();
    f.descricao = edt2->text();
    f.inicia = rb1->isChecked();
    f.atualizadosSeteDias = chkAtualizados->isChecked();
    f.inicio = edtInicio->text();
    selecao = selecionaParaFilial(m_ctx.dmgeral.UniConnection1, f);
    // Shrinking removes the surplus rows: after a result of 50, one of 12 drops rows 12 to 49. In
    // the rows that remain, setItem takes ownership of the new item and deletes the one it
    // replaces.
    grade->setRowCount(static_cast<int>(selecao.size()));
    for (int i = 0; i < static_cast<int>(selecao.size()); ++i) {
        const auto& l = selecao[static_cast<size_t>(i)];
        grade->setItem(i, 0, new QTableWidgetItem(l.codigoProduto()));
        grade->setItem(i, 1, new QTableWidgetItem(l.produto.value(QStringLiteral("descricao"))));
        grade->setItem(i, 2, new QTableWidgetItem(l.marca));
    }
}

// An empty selecao means either that no filter has run or that the last one found nothing; both
// are stopped here. Rows highlighted in the grid play no part, since the whole filter result goes
// forward.
void TfrmPreco_Filial::btn3Click()
{
    if (selecao.empty()) {
        m_ctx.dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Filtre os produtos antes de avançar"));
        return;
    }
    paginas->setCurrentIndex(1);
}

void TfrmPreco_Filial::btn2Click()
{
    // This test also protects the code below, which indexes filiais and dereferences m_segredos.
    // Both causes show the same message.
    if (filiais.empty() || !m_segredos) {
        m_ctx.dialogs.alert(QStringLiteral("Alerta"), QString::fromUtf8(kErroConexaoFilial));
        return;
    }
    // currentRow is -1 when no branch is highlighted; it becomes 0, so the first branch of the
    // list is used.
    const int linha = std::max(0, dblklst1->currentRow());
    try {
        conectaFilial(ConPreco, filiais[static_cast<size_t>(linha)], *m_segredos);
    } catch (const AcaoRecusada& e) {
        // Only a refusal is reported here, and the page does not change. Any other exception
        // passes on to guarded, also before the page change.
        m_ctx.dialogs.alert(QStringLiteral("Alerta"), QString::fromUtf8(e.what()));
        return;
    }
    paginas->setCurrentIndex(2);
}

// Sends every row of selecao through ConPreco, so it relies on btn2Click having connected it. The
// transfer runs on the window thread, and the log text appears only after it has returned.
void TfrmPreco_Filial::btn5Click()
{
    mmo1->clear();
    progresso->setMaximum(static_cast<int>(selecao.size()));
    progresso->setValue(1);
    const int total = static_cast<int>(selecao.size());
    // The time is passed as a function rather than a value, so each call made during a long
    // transfer gets the current hour and minute.
    const auto r = transfereParaFilial(
        ConPreco, selecao, [] { return QTime::currentTime().toString(QStringLiteral("hh:mm")); },
        [this, total](int feitos) {
            status->setText(QStringLiteral("%1 de %2").arg(feitos).arg(total));
            progresso->setValue(feitos);
            // The window thread is busy inside the transfer, so pending events are processed here
            // for the label and the bar to repaint. With 40 products, the third report shows "3 de
            // 40".
            QApplication::processEvents();
        });
    mmo1->setPlainText(r.memo.join(QLatin1Char('\n')));
}

// The order is fixed: branch id, path of conf.ini, group 1, group 2, product code, brand,
// recent-only flag, start. A missing choice yields an empty string instead of being left out, so
// the later values keep their positions. The flag is "-1" when checked and "0" when not. The
// description and its match mode are not among the values.
QStringList TfrmPreco_Filial::valoresAtualizador() const
{
    // Unlike btn2Click, no highlighted row does not fall back to the first branch here; the id is
    // left empty.
    const int linha = dblklst1->currentRow();
    const auto chaveTexto = [](const QComboBox* c) { return c->currentIndex() < 0 ? QString() : c->currentData().toString(); };
    return {linha >= 0 && linha < static_cast<int>(filiais.size()) ? QString::number(filiais[static_cast<size_t>(linha)].id)
                                                                    : QString(),
            QDir(m_pasta).filePath(QStringLiteral("conf.ini")),
            chaveTexto(JvDBLookupCombo1),
            chaveTexto(JvDBLookupCombo2),
            edt1->text(),
            chaveTexto(dblkcbb2),
            chkAtualizados->isChecked() ? QStringLiteral("-1") : QStringLiteral("0"),
            edtInicio->text()};
}

// Joins the same values into one text, each in double quotes, so that empty ones stay visible.
// Branch 3 with no filter gives "3", the conf.ini path, four empty pairs of quotes, then "0" and
// "1". btn8Click passes the list itself, not this text.
QString TfrmPreco_Filial::parametrosAtualizador() const
{
    QStringList cotados;
    for (const QString& v : valoresAtualizador())
        cotados << QLatin1Char('"') + v + QLatin1Char('"');
    return cotados.join(QLatin1Char(' '));
}

void TfrmPreco_Filial::btn8Click()
{
    // Looked up under the process's current directory, whereas conf.ini is placed under m_pasta;
    // the two can differ.
    const QString programa = QDir::current().filePath(QStringLiteral("bin/atualiza_filial.exe"));
    if (!QFileInfo::exists(programa)) {
        m_ctx.dialogs.showMessage(QStringLiteral("Atualizador não encontrado"));
        return;
    }
    // Each value its own argument: nothing typed in the boxes reaches a command line to be split.
    QProcess::startDetached(programa, valoresAtualizador());
}

} // namespace kiv::registers::estoque::ui
