/*
 * Builds a two-page window that applies a percentage to a price (page "Preço") or to a markup
 * (page "Markup") over the rows of a shared ListaPrecos. The radio groups give numeric ids, which
 * precoDe and baseDe turn into enum values for the validation and calculation functions. A
 * calculate button first validates, then reads the percentage, and only then hands the work to
 * comEspera. That method runs it on a worker thread behind a modal dialog, and rethrows a failure
 * on the window thread. The window closes itself after a successful run, and stays open when
 * validation or the work fails.
 */
#include "registers/estoque/ui/TfrmManutencao_Precos_Ajuste.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DialogService.h"

#include <QButtonGroup>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>
#include <exception>
#include <thread>

namespace kiv::registers::estoque::ui {

using namespace platform::ui;

namespace {

// Ids are given from 0 in the order of itens, so that order must agree with the case numbers in
// precoDe or baseDe. Reordering or inserting a caption without changing those switches would make
// a radio choose another price or base. When criados is given, it receives the radios in the same
// order.
QGroupBox* grupo(QWidget* pai, const QString& titulo, QButtonGroup* botoes, const QStringList& itens,
                 std::vector<QRadioButton*>* criados = nullptr)
{
    auto* g = new QGroupBox(titulo, pai);
    auto* l = new QVBoxLayout(g);
    int id = 0;
    for (const auto& t : itens) {
        auto* r = new QRadioButton(t, g);
        botoes->addButton(r, id++);
        l->addWidget(r);
        if (criados)
            criados->push_back(r);
    }
    botoes->setExclusive(true);
    return g;
}

// The pattern also matches an empty text and several commas, such as "1,2,3", so it limits only
// the characters. Whether the text is a usable percentage is left to validaAjustePreco and
// validaAjusteMarkup, which run before percentual.
QLineEdit* percentualBox(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    // Digits and the comma only.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), e));
    return e;
}

// Serves both rg2 and rg3, whose first three captions stand in the same order; id 3, Custo, exists
// only in rg2. QButtonGroup::checkedId returns -1 while nothing is checked, and that falls to
// Nenhum.
PrecoAjuste precoDe(int id)
{
    switch (id) {
    case 0: return PrecoAjuste::Varejo;
    case 1: return PrecoAjuste::Atacado;
    case 2: return PrecoAjuste::Site;
    case 3: return PrecoAjuste::Custo;
    default: return PrecoAjuste::Nenhum;
    }
}

// Follows the caption order of rg1. With no base checked the id is -1, which gives Nenhuma.
BaseAjuste baseDe(int id)
{
    switch (id) {
    case 0: return BaseAjuste::PrecoVenda;
    case 1: return BaseAjuste::PrecoCusto;
    case 2: return BaseAjuste::Markup;
    default: return BaseAjuste::Nenhuma;
    }
}

} // namespace

// The window keeps references to lista and dialogs, so both must outlive it. definido may be an
// empty function; habilita tests for that before calling it.
TfrmManutencao_Precos_Ajuste::TfrmManutencao_Precos_Ajuste(ListaPrecos& lista, DialogService& dialogs,
                                                           std::function<bool(PrecoAjuste)> definido, QWidget* parent)
    : BaseWindow(parent), m_lista(lista), m_dialogs(dialogs), m_definido(std::move(definido))
{
    setObjectName(QStringLiteral("frmManutencao_Precos_Ajuste"));
    setWindowTitle(QStringLiteral("Ajuste de preços"));
    setFont(uiFont(QStringLiteral("Tahoma"), 12));
    auto* layout = new QVBoxLayout(this);
    paginas = new QTabWidget(this);
    layout->addWidget(paginas);

    auto* preco = new QWidget(paginas);
    auto* lp = new QVBoxLayout(preco);
    auto* radios = new QHBoxLayout;
    rg2 = new QButtonGroup(this);
    rg2->setObjectName(QStringLiteral("rg2"));
    radios->addWidget(grupo(preco, QStringLiteral("Preço para alterar:"), rg2,
                            {QStringLiteral("Varejo"), QStringLiteral("Atacado"), QStringLiteral("Site"), QStringLiteral("Custo")}));
    rg1 = new QButtonGroup(this);
    rg1->setObjectName(QStringLiteral("rg1"));
    // grupo fills this in caption order, so indexes 0, 1 and 2 are sale price, cost price and
    // markup, the same numbering baseDe uses. The pointers are kept because habilita switches
    // these radios one by one.
    std::vector<QRadioButton*> bases;
    radios->addWidget(grupo(preco, QStringLiteral("Baseado em:"), rg1,
                            {QStringLiteral("Preço de venda"), QStringLiteral("Preço de custo"), QStringLiteral("Markup")},
                            &bases));
    rbPrecoVenda = bases[0];
    rbPrecoCusto = bases[1];
    rbMarkup = bases[2];
    lp->addLayout(radios);
    auto* fp = new QFormLayout;
    edt1 = percentualBox(preco, "edt1");
    fp->addRow(QStringLiteral("Percentual"), edt1);
    lp->addLayout(fp);
    auto* bp = new QHBoxLayout;
    bp->addStretch(1);
    btn3 = new QPushButton(QStringLiteral("Calcular"), preco);
    btn3->setObjectName(QStringLiteral("btn3"));
    btn4 = new QPushButton(QStringLiteral("Cancelar"), preco);
    btn4->setObjectName(QStringLiteral("btn4"));
    bp->addWidget(btn3);
    bp->addWidget(btn4);
    lp->addLayout(bp);
    paginas->addTab(preco, QStringLiteral("Preço"));

    auto* markup = new QWidget(paginas);
    auto* lm = new QVBoxLayout(markup);
    rg3 = new QButtonGroup(this);
    rg3->setObjectName(QStringLiteral("rg3"));
    lm->addWidget(grupo(markup, QStringLiteral("Markup para alterar:"), rg3,
                        {QStringLiteral("Varejo"), QStringLiteral("Atacado"), QStringLiteral("Site")}));
    auto* fm = new QFormLayout;
    edt2 = percentualBox(markup, "edt2");
    fm->addRow(QStringLiteral("Percentual"), edt2);
    lm->addLayout(fm);
    auto* bm = new QHBoxLayout;
    bm->addStretch(1);
    // On this page btn2 calculates and btn1 cancels, while on the first page btn3 calculates and
    // btn4 cancels.
    btn2 = new QPushButton(QStringLiteral("Calcular"), markup);
    btn2->setObjectName(QStringLiteral("btn2"));
    btn1 = new QPushButton(QStringLiteral("Cancelar"), markup);
    btn1->setObjectName(QStringLiteral("btn1"));
    bm->addWidget(btn2);
    bm->addWidget(btn1);
    lm->addLayout(bm);
    paginas->addTab(markup, QStringLiteral("Markup"));

    // idClicked reports clicks, not a setChecked made in code, so code that checks a radio itself
    // has to call habilita afterwards.
    connect(rg2, &QButtonGroup::idClicked, this, [this](int) { habilita(); });
    connect(rg1, &QButtonGroup::idClicked, this, [this](int id) {
        const bool markupBase = baseDe(id) == BaseAjuste::Markup;
        // The markup base takes no typed percentage: the box is emptied before it is disabled, so
        // a number typed for another base does not reach btn3Click. Choosing another base enables
        // the box again, still empty.
        if (markupBase)
            edt1->clear();
        edt1->setEnabled(!markupBase);
    });
    connect(btn3, &QPushButton::clicked, this, [this] { btn3Click(); });
    connect(btn2, &QPushButton::clicked, this, [this] { btn2Click(); });
    connect(btn4, &QPushButton::clicked, this, [this] { close(); });
    connect(btn1, &QPushButton::clicked, this, [this] { close(); });
}

// Enables the bases that fit the price checked in rg2. The rule itself lives in the free function
// estoque::habilita, qualified here because this method's own name would hide it.
void TfrmManutencao_Precos_Ajuste::habilita()
{
    const PrecoAjuste p = precoDe(rg2->checkedId());
    // The order of the tests matters: m_definido is not asked about Custo, and an empty
    // std::function is not called, which would throw std::bad_function_call.
    const auto h = estoque::habilita(p, p != PrecoAjuste::Custo && m_definido && m_definido(p));
    rbPrecoVenda->setEnabled(h.precoVenda);
    rbPrecoCusto->setEnabled(h.precoCusto);
    rbMarkup->setEnabled(h.markup);
}

namespace {

// The wait window: no cancel; it closes when the work ends.
class JanelaEspera : public QDialog {
public:
    using QDialog::QDialog;
    // Esc and a close request both reach QDialog through reject, so ignoring it keeps the dialog
    // up. accept is untouched and remains the way comEspera closes it.
    void reject() override {}
};

} // namespace

// Blocks the caller until trabalho has ended, though the window keeps repainting through the
// dialog's event loop. Callers may therefore let trabalho capture their locals by reference.
// trabalho itself runs off the window thread and must not touch widgets.
void TfrmManutencao_Precos_Ajuste::comEspera(const std::function<void(const Progresso&)>& trabalho)
{
    // Runs on a thread of its own while the modal wait window keeps the list away from every
    // other action; only the window thread touches the windows.
    if (!m_espera) {
        // Built on the first run and reused afterwards; as a child of this window it is destroyed
        // with it.
        m_espera = new JanelaEspera(this);
        m_espera->setObjectName(QStringLiteral("frmAguarde"));
        m_espera->setWindowTitle(QStringLiteral("Alerta"));
        m_espera->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        m_espera->setModal(true);
        auto* l = new QVBoxLayout(m_espera);
        l->addWidget(new QLabel(QStringLiteral("Aguarde enquanto atualizam os preços"), m_espera));
        m_barra = new QProgressBar(m_espera);
        l->addWidget(m_barra);
    }
    // A range of 0 to 0 makes the bar show a busy state until the first report brings a total. It
    // also resets what an earlier run left.
    m_barra->setRange(0, 0);
    QPointer<QProgressBar> barra = m_barra;
    QPointer<QDialog> espera = m_espera;
    std::exception_ptr erro;
    // erro and trabalho are captured by reference, which holds because the thread is joined before
    // this method returns. The two guarded pointers are copied, so the queued calls own theirs.
    std::thread t([&, barra, espera] {
        try {
            trabalho([barra](int feitas, int total) {
                // The work calls this on the worker thread, so the update is queued to the thread
                // that owns the bar. A report of 30 out of 120 sets the range to 0..120 and the
                // value to 30.
                QMetaObject::invokeMethod(
                    barra.data(),
                    [barra, feitas, total] {
                        if (barra) {
                            barra->setRange(0, total);
                            barra->setValue(feitas);
                        }
                    },
                    Qt::QueuedConnection);
            });
        } catch (...) {
            // An exception leaving a std::thread function would end the program, so it is stored
            // here and rethrown after the join.
            erro = std::current_exception();
        }
        // Placed after the catch so that the dialog closes on failure too. Being queued, the
        // accept waits for an event loop, so work that ends before exec has started still closes
        // the dialog.
        QMetaObject::invokeMethod(
            espera.data(),
            [barra, espera] {
                if (barra)
                    barra->setValue(barra->maximum());
                if (espera)
                    espera->accept();
            },
            Qt::QueuedConnection);
    });
    m_espera->exec();
    // Joining before erro is read guarantees that the worker has finished writing it.
    t.join();
    if (erro)
        std::rethrow_exception(erro);
}

// The choices and the percentage are read from the widgets here, on the window thread, and the
// worker sees only the resulting values. If comEspera rethrows, close is skipped and the window
// stays open.
void TfrmManutencao_Precos_Ajuste::btn3Click()
{
    const PrecoAjuste p = precoDe(rg2->checkedId());
    const BaseAjuste b = baseDe(rg1->checkedId());
    if (const QString erro = validaAjustePreco(p, b, edt1->text()); !erro.isEmpty()) {
        m_dialogs.alert(QStringLiteral("Alerta"), erro);
        return;
    }
    // Row by row, in the order a user typing would fire the rules, while the wait window shows.
    const Decimal pct = percentual(edt1->text());
    comEspera([&](const Progresso& progresso) { ajustaPrecos(m_lista, p, b, pct, progresso); });
    close();
}

// Follows the same steps as btn3Click with rg3 and edt2; there is no base to choose, so only the
// markup and the text are validated.
void TfrmManutencao_Precos_Ajuste::btn2Click()
{
    const PrecoAjuste m = precoDe(rg3->checkedId());
    if (const QString erro = validaAjusteMarkup(m, edt2->text()); !erro.isEmpty()) {
        m_dialogs.alert(QStringLiteral("Alerta"), erro);
        return;
    }
    const Decimal pct = percentual(edt2->text());
    comEspera([&](const Progresso& progresso) { ajustaMarkup(m_lista, m, pct, progresso); });
    close();
}

} // namespace kiv::registers::estoque::ui
