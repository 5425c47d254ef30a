/*
 * Builds the filter window for three stock reports and runs the chosen one. Showing the window
 * reloads the four group and brand pickers from the database and keeps what was picked. The
 * Visualizar button then takes a snapshot of the widgets with filtro, queries the report data with
 * it, loads the layout that the data names and opens the preview. Picker items carry their
 * database key as item data, and filtro reads that key rather than the caption.
 */
#include "registers/estoque/ui/TfrmRel_Fisico_Financeira.h"

#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UnhandledError.h"
#include "registers/estoque/ui/RelatorioEstoqueUi.h"
#include "registers/estoque/ui/UiEstoque.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/TfrmLoading.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <optional>

namespace kiv::registers::estoque::ui {

using namespace platform::ui;

namespace {

// The combo belongs to pai, and nome also becomes its object name. Without itens it starts empty,
// which suits the pickers that FormShow fills later.
QComboBox* escolha(QWidget* pai, const char* nome, const QStringList& itens = {})
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    c->addItems(itens);
    c->setMinimumWidth(220);
    return c;
}

} // namespace

TfrmRel_Fisico_Financeira::TfrmRel_Fisico_Financeira(shell::ui::CadastroContext contexto, QString pastaPrograma,
                                                     shell::ui::TfrmLoading* loading, QWidget* parent)
    : BaseWindow(parent), m_ctx(std::move(contexto)), m_pasta(std::move(pastaPrograma)), m_loading(loading)
{
    setObjectName(QStringLiteral("frmRel_Fisico_Financeira"));
    setWindowTitle(QStringLiteral("Relatório de Posição Físico Financeira"));
    setFont(uiFont(QStringLiteral("Tahoma"), 12));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // The order of these items matters: filtro casts the index straight to TipoPosicao, so
    // LEVANTAMENTO FISICO at index 1 becomes the enumerator of value 1. Reordering or inserting an
    // item needs the same change in the enum.
    ComboBox3 = escolha(this, "ComboBox3",
                        {QStringLiteral("POSICAO FISICA FINANCEIRA"), QStringLiteral("LEVANTAMENTO FISICO"),
                         QStringLiteral("LISTAR POR GRUPOS")});
    dblkcbb1 = escolha(this, "dblkcbb1");
    dblkcbb2 = escolha(this, "dblkcbb2");
    dblkcbb3 = escolha(this, "dblkcbb3");
    dblkcbb4 = escolha(this, "dblkcbb4");
    edtDescricao = new QLineEdit(this);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    // textEdited fires for user input but not for setText, so this handler does not call itself.
    // setText moves the cursor to the end, hence the saved position: without it, a letter typed in
    // the middle of a word would throw the cursor behind the last one.
    connect(edtDescricao, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = edtDescricao->cursorPosition();
        edtDescricao->setText(t.toUpper());
        edtDescricao->setCursorPosition(pos);
    });
    rb1 = new QRadioButton(QStringLiteral("Inicia"), this);
    rb1->setObjectName(QStringLiteral("rb1"));
    rb2 = new QRadioButton(QStringLiteral("Contido"), this);
    rb2->setObjectName(QStringLiteral("rb2"));
    // Radio buttons with the same parent exclude each other, so one of the two is checked from
    // here on and filtro needs to read just rb1.
    rb2->setChecked(true);
    // filtro passes on the text of this combo and of the next three, not the index, so their
    // captions are also filter values. Rewording one changes what the report query receives.
    cbb2 = escolha(this, "cbb2", {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("LOCAL")});
    ComboBox2 = escolha(this, "ComboBox2", {QStringLiteral("TODOS"), QStringLiteral("COM ESTOQUE"), QStringLiteral("SEM ESTOQUE")});
    ComboBox1 = escolha(this, "ComboBox1", {QStringLiteral("INTERNO"), QStringLiteral("FORNECEDOR")});
    cbb1 = escolha(this, "cbb1",
                   {QStringLiteral("TODOS"), QStringLiteral("LOJA"), QStringLiteral("DEPOSITO"), QStringLiteral("OUTROS")});
    edtDisposicao = new QLineEdit(this);
    edtDisposicao->setObjectName(QStringLiteral("edtDisposicao"));
    form->addRow(QStringLiteral("Tipo Relatório"), ComboBox3);
    // The register buttons beside the pickers take the group or brand the user last stood on.
    struct Picker {
        QComboBox* combo;
        const char* botao;
        const char* rotulo;
        const char* classe;
        // Not owned: it points at a dataset of dmgeral, which must stay alive for as long as the
        // button can be clicked.
        platform::db::Dataset* lista;
        const char* campo;
    };
    auto& dm = m_ctx.dmgeral;
    for (const Picker& p : {Picker{dblkcbb1, "btn8", "Grupo 1", "TfrmCad_Grupo_Produtos", &dm.qryGrupo1, "codigo_grupo1"},
                            Picker{dblkcbb2, "btn9", "Grupo 2", "TfrmCad_Grupo_Produtos", &dm.qryGrupo2, "codigo_grupo2"},
                            Picker{dblkcbb3, "btn10", "Grupo 3", "TfrmCad_Grupo_Produtos", &dm.qryGrupo3, "codigo_grupo3"},
                            Picker{dblkcbb4, "btnClientes", "Marca", "TfrmCad_Marca", &dm.qryMarca, "codigo"}}) {
        auto* b = botao(this, p.botao, QStringLiteral("..."));
        form->addRow(QLatin1String(p.rotulo), comBotao(this, p.combo, b));
        // p is captured by value because the loop variable and its list are gone by the time of a
        // click. The copy holds pointers to literals, widgets and datasets, which all outlast the
        // loop.
        connect(b, &QPushButton::clicked, this, [this, p] {
            guarded(this, [this, p] {
                escolheNoCadastro(m_ctx, QLatin1String(p.classe), p.combo, *p.lista, QLatin1String(p.campo));
            });
        });
    }
    auto* descricao = new QHBoxLayout;
    descricao->addWidget(edtDescricao, 1);
    descricao->addWidget(rb1);
    descricao->addWidget(rb2);
    form->addRow(QStringLiteral("Descrição"), descricao);
    form->addRow(QStringLiteral("Ordem do Relatório"), cbb2);
    form->addRow(QStringLiteral("Mostrar"), ComboBox2);
    form->addRow(QStringLiteral("Codigo Usado"), ComboBox1);
    form->addRow(QStringLiteral("Local Estoque"), cbb1);
    form->addRow(QStringLiteral("Disposição"), edtDisposicao);
    layout->addLayout(form);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btn3 = new QPushButton(QStringLiteral("Visualizar"), this);
    btn3->setObjectName(QStringLiteral("btn3"));
    btn4 = new QPushButton(QStringLiteral("Cancelar"), this);
    btn4->setObjectName(QStringLiteral("btn4"));
    botoes->addWidget(btn3);
    botoes->addWidget(btn4);
    layout->addLayout(botoes);
    connect(btn3, &QPushButton::clicked, this, [this] { guarded(this, [this] { btn3Click(); }); });
    connect(btn4, &QPushButton::clicked, this, [this] { close(); });
    // onKeyDown checks which picker has the focus, so the window has to see keys that are meant
    // for its children.
    setKeyPreview(true);
}

TfrmRel_Fisico_Financeira::~TfrmRel_Fisico_Financeira() = default;

// Returns true when the key is used up. Delete empties the focused picker, whose key filtro then
// reads as 0. With the focus elsewhere Delete returns false, so it can still edit the text fields.
bool TfrmRel_Fisico_Financeira::onKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Delete)
        for (auto* c : {dblkcbb1, dblkcbb2, dblkcbb3, dblkcbb4})
            if (c->hasFocus()) {
                c->setCurrentIndex(-1);
                return true;
            }
    if (event.key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return false;
}

// Runs on each show, so groups and brands registered in the meantime appear. Apart from the
// pickers, it resets just the disposition text; the other filters keep their last values.
void TfrmRel_Fisico_Financeira::FormShow()
{
    auto& conn = m_ctx.dmgeral.UniConnection1;
    // Expects the key in column 0 and the caption in column 1. The choice is restored by key, not
    // by position: if key 7 stood at index 2 and now sorts to index 5, index 5 is selected. If its
    // row is gone, findData gives -1 and the picker ends up empty.
    const auto carrega = [&conn](QComboBox* c, const char* sql) {
        // Has to be read before clear, which drops the items together with their keys.
        const QVariant antes = c->currentData();
        c->clear();
        platform::db::Query q(conn, QString::fromLatin1(sql));
        q.open();
        for (q.first(); !q.eof(); q.next())
            c->addItem(q.field(1).asString().trimmed(), q.field(0).value());
        // Qt selects the first item added to an empty combo, so the index is set even when nothing
        // was picked before. Otherwise the first group in the list would filter the report
        // unasked.
        c->setCurrentIndex(antes.isValid() ? c->findData(antes) : -1);
    };
    carrega(dblkcbb1, "select codigo_grupo1, grupo1 from nivel_grupo1 order by grupo1");
    carrega(dblkcbb2, "select codigo_grupo2, grupo2 from nivel_grupo2 order by grupo2");
    carrega(dblkcbb3, "select codigo_grupo3, grupo3 from nivel_grupo3 order by grupo3");
    carrega(dblkcbb4, "select codigo, marca from marca order by marca");
    edtDisposicao->clear();
}

// Reads the widgets as they stand and changes nothing, so each call reflects the current input.
FiltroPosicao TfrmRel_Fisico_Financeira::filtro() const
{
    FiltroPosicao f;
    // An empty selection has index -1, which max lifts to 0, the first report type, so the cast
    // does not see a negative value.
    f.tipo = static_cast<TipoPosicao>(std::max(0, ComboBox3->currentIndex()));
    // With nothing picked, currentData is an invalid QVariant and toInt gives 0, so 0 stands for
    // no choice here and in marca.
    f.grupos = {dblkcbb1->currentData().toInt(), dblkcbb2->currentData().toInt(), dblkcbb3->currentData().toInt()};
    f.marca = dblkcbb4->currentData().toInt();
    f.descricao = edtDescricao->text();
    f.inicia = rb1->isChecked();
    f.ordem = cbb2->currentText();
    f.mostrar = ComboBox2->currentText();
    f.codigoUsado = ComboBox1->currentText();
    f.localEstoque = cbb1->currentText();
    f.disposicao = edtDisposicao->text();
    return f;
}

void TfrmRel_Fisico_Financeira::btn3Click()
{
    // The overlay stays up until the preview closes, and goes on every path.
    std::optional<shell::ui::LoadingScope> ocupado;
    // Without a loading window the optional stays empty and the report runs with no overlay.
    if (m_loading)
        ocupado.emplace(*m_loading);
    auto& conn = m_ctx.dmgeral.UniConnection1;
    // The filters are read once, here. The layout comes from d.modelo, so the report type picked
    // in ComboBox3 reaches the layout by way of relatorioPosicao.
    const DadosRelatorio d = relatorioPosicao(conn, filtro(), leEmpresaRelatorio(conn));
    auto report = montaRelatorio(d, localizaModelo(m_pasta, d.modelo));
    mostraRelatorio(report, this, mostra);
}

} // namespace kiv::registers::estoque::ui
